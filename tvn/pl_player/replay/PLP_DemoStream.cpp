/*
 * Records game events into a stream of tagged chunks and plays them back when their time comes.
 * Writing runs InitForWriting, then BeginEvent, the Write calls and EndEvent for each event; the
 * event grows in myEventBytes and reaches the file only in EndEvent, while a throttled event sets
 * myDroppedFlag, which turns its Write calls into no-ops. Reading runs InitForReading, then
 * NextEvent, the Read calls by field name and ReleaseEvent. Event times count in seconds from the
 * first BeginEvent or NextEvent after the Init call, which myRestartFlag arranges. Live streams
 * also stand in one shared list, where GetMatchStream looks for the newest with key 0.
 */
#include "PLP_DemoStream.h"

#include "PLCO_BinTagFile.h"
#include "PLCO_BitArray.h"
#include "QC_ByteReader.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QC_Str.h"
#include "QI_Time.h"

#include <algorithm>
#include <cstring>

namespace
{
	// Built on first use, so a stream can register itself no matter when it is constructed. The
	// list does not own its entries; the destructor takes each one out again.
	std::vector<PLP_DemoStream*>& locLiveStreams()
	{
		static std::vector<PLP_DemoStream*> streams;
		return streams;
	}

	f32 locStreamNow()
	{
		return QI_Time::ourCurrentTime.load(std::memory_order_relaxed);
	}

	// Seconds between two kept frames of the same unit, so a unit gets about three frames a
	// second.
	constexpr f32 locUnitFrameInterval = 0.33333334f;

	struct ThrottleName
	{
		const char* myName;
		f32 myInterval;
	};
	// Shortest time in seconds between two kept events of a name. A name missing here, other than
	// "UnitFrame", is never throttled.
	const ThrottleName locThrottleNames[] = {
		{ "UpdateLOS", 3.0f },
		{ "CameraPosition", 0.5f },
		{ "CameraOrientation", 0.5f },
		{ "SetGameModeData_Float", 0.5f },
	};

	// "<name><suffix>" in a buffer of the caller (cut to its size).
	const char* locComponent(char (&aBuffer)[96], const char* aName, const char* aSuffix)
	{
		// The suffix takes 3 bytes with its terminator, so at most 93 characters of the name fit
		// into the 96. Writer and reader both build names here, so a cut name still matches on
		// playback.
		const size_t length = std::min(std::strlen(aName ? aName : ""), sizeof(aBuffer) - 3);
		std::memcpy(aBuffer, aName ? aName : "", length);
		std::memcpy(aBuffer + length, aSuffix, 3);
		return aBuffer;
	}

	// The time and name hash of an "Event" chunk at the root of anEvent;
	// false unless its payload is exactly 8 bytes of raw data.
	bool locReadEventHeader(const PLCO_BinTagFile& anEvent, f32& aTime, u32& aHash)
	{
		u8 payload[PLP_DemoStream::EVENT_PAYLOAD_SIZE] = {};
		if (anEvent.GetRootType() != PLCO_BinTagFile::TYPE_DATA || anEvent.GetRootDataSize() != PLP_DemoStream::EVENT_PAYLOAD_SIZE
			|| anEvent.ReadRootData(payload) != PLP_DemoStream::EVENT_PAYLOAD_SIZE)
			return false;
		// Bytes 0 to 3 hold the time and bytes 4 to 7 the name hash, as BeginEvent lays them out.
		std::memcpy(&aTime, payload, 4);
		std::memcpy(&aHash, payload + 4, 4);
		return true;
	}
}

PLP_DemoStream::PLP_DemoStream(s32 aKey) : myKey(aKey)
{
	for (Throttle& throttle : myUnitThrottles)
		throttle = { locUnitFrameInterval, 0.0f };
	locLiveStreams().push_back(this);
}

PLP_DemoStream::~PLP_DemoStream()
{
	std::vector<PLP_DemoStream*>& streams = locLiveStreams();
	streams.erase(std::remove(streams.begin(), streams.end(), this), streams.end());
	// myCurrentEvent is not deleted, as it only ever points at myEventBuffer.
	delete myStreamFile;
	delete myEventBuffer;
	delete myStreamGroup;
}

PLP_DemoStream* PLP_DemoStream::GetMatchStream()
{
	const std::vector<PLP_DemoStream*>& streams = locLiveStreams();
	// Searched from the back, so that of several live streams with key 0 the one constructed last
	// wins.
	for (auto stream = streams.rbegin(); stream != streams.rend(); ++stream)
	{
		if ((*stream)->myKey == 0)
			return *stream;
	}
	return nullptr;
}

// ------------------------------------------------------------------ writing

bool PLP_DemoStream::InitForWriting(s32 aStreamType, const char* aFileName)
{
	delete myStreamFile;
	myStreamFile = PLCO_BinTagFile::Create(aFileName);
	if (!myStreamFile || !myStreamFile->WriteInt("StreamType", aStreamType))
		return false;
	// EndEvent appends here, so the first event lands right behind the "StreamType" chunk.
	myStreamEnd = myStreamFile->GetEndOffset();
	const f32 now = locStreamNow();
	myThrottles.clear();
	// Last times start one interval in the past, so the first event of each name passes: with now
	// at 10, "UpdateLOS" gets 7, and 7 + 3 is not greater than 10.
	for (const ThrottleName& name : locThrottleNames)
		myThrottles[s32(QC_HashString(name.myName))] = { name.myInterval, now - name.myInterval };
	for (Throttle& throttle : myUnitThrottles)
		throttle = { locUnitFrameInterval, now - locUnitFrameInterval };
	myStartTime = now;
	myRestartFlag = true;
	myWriteTarget = nullptr;
	return true;
}

// Decides whether the event is kept and, if so, starts its group with the time and name hash. A
// "UnitFrame" is throttled by unit through myCurrentUnit, which must be set beforehand; other
// events are throttled by name.
void PLP_DemoStream::BeginEvent(const char* anEventName)
{
	const f32 now = locStreamNow();
	// The clock starts with the first event handed in rather than with InitForWriting, so the wait
	// before it does not show up in the replay.
	if (myRestartFlag)
	{
		myStartTime = now;
		myRestartFlag = false;
	}
	myDroppedFlag = false;
	static const u32 locUnitFrameHash = QC_HashString("UnitFrame");
	const u32 hash = QC_HashString(anEventName);
	// The hash sorts out nearly all other names cheaply; the string compare rules out a different
	// name with the same hash.
	if (hash == locUnitFrameHash && std::strcmp(anEventName, "UnitFrame") == 0)
	{
		// Keeps the index into myUnitThrottles below NUM_UNITS. The value 0xFFFF stands for no
		// unit and is caught here too.
		if (myCurrentUnit >= PLP_UnitFrame::NUM_UNITS)
		{
			myDroppedFlag = true;
			myCurrentUnit = 0xFFFF;
			return;
		}
		Throttle& throttle = myUnitThrottles[myCurrentUnit];
		// Each unit has its own limit: a unit kept at 10.0 is dropped at 10.2, since 10.33 is
		// still ahead, and kept again at 10.4. A dropped frame leaves myLastTime alone, so
		// frequent calls cannot hold a unit back for good.
		if (throttle.myLastTime + throttle.myInterval > now)
		{
			myDroppedFlag = true;
			myCurrentUnit = 0xFFFF;
			return;
		}
		throttle.myLastTime = now;
	}
	else
	{
		auto found = myThrottles.find(s32(hash));
		if (found != myThrottles.end())
		{
			if (found->second.myLastTime + found->second.myInterval > now)
			{
				myDroppedFlag = true;
				return;
			}
			found->second.myLastTime = now;
		}
	}
	myCurrentUnit = 0xFFFF;
	if (!myStreamFile)
	{
		myDroppedFlag = true;
		return;
	}
	// The event group is built apart and appended whole at its end, behind
	// the stream's last one: its "Event" chunk's extent is the group's
	// length.
	u8 payload[EVENT_PAYLOAD_SIZE];
	const f32 time = now - myStartTime;
	std::memcpy(payload, &time, 4);
	std::memcpy(payload + 4, &hash, 4);
	myEventBytes.clear();
	static const u32 locEventHash = QC_HashString("Event");
	PrivAppendChunk(locEventHash, PLCO_BinTagFile::TYPE_DATA, payload, EVENT_PAYLOAD_SIZE);
	// A set target marks an open event; without it the Write calls and EndEvent do nothing.
	myWriteTarget = myStreamFile;
}

// Appends one chunk: header, then payload. Size and extent are equal here, as the chunk has no
// children yet; EndEvent later raises the extent of the group's first chunk.
void PLP_DemoStream::PrivAppendChunk(u32 aTagHash, s8 aType, const void* someBytes, u32 aLength)
{
	const size_t start = myEventBytes.size();
	const u32 size = PLCO_BinTagFile::HEADER_SIZE + aLength;
	myEventBytes.resize(start + size);
	// Taken after the resize, which may move the buffer.
	u8* chunk = myEventBytes.data() + start;
	QC_StoreU32LE(chunk, aTagHash);
	QC_StoreU32LE(chunk + SIZE_OFFSET, size);
	chunk[TYPE_OFFSET] = u8(aType);
	QC_StoreU32LE(chunk + EXTENT_OFFSET, size);
	if (aLength > 0)
		std::memcpy(chunk + PLCO_BinTagFile::HEADER_SIZE, someBytes, aLength);
}

void PLP_DemoStream::PrivAppend(const char* aName, s8 aType, const void* someBytes, u32 aLength)
{
	// Null bytes with a length above zero append nothing, while an empty payload still leaves a
	// chunk with only its header.
	if (!myDroppedFlag && myWriteTarget && (someBytes || aLength == 0))
		PrivAppendChunk(QC_HashString(aName ? aName : ""), aType, someBytes, aLength);
}

// Closes the event and appends it to the file in one piece. Does nothing for a dropped event or
// when none is open.
void PLP_DemoStream::EndEvent()
{
	if (myDroppedFlag || !myWriteTarget)
		return;
	myWriteTarget = nullptr;
	myCurrentUnit = 0;
	const u32 length = u32(myEventBytes.size());
	// The "Event" chunk lies at offset 0 of the buffer, so this stretches its extent over all the
	// fields behind it.
	QC_StoreU32LE(myEventBytes.data() + EXTENT_OFFSET, length);
	const u32 end = myStreamEnd;
	// Offsets in the file are 32 bits wide; the sum is formed in 64 bits so that it cannot wrap
	// and pass the test.
	if (u64(end) + length > 0xFFFFFFFFull)
	{
		QC_LOG("Error! An event of %u bytes does not fit behind %u bytes of data", length, end);
		return;
	}
	u8 newEnd[4];
	QC_StoreU32LE(newEnd, end + length);
	PLCO_BinTagFile::DataBook& book = myStreamFile->GetDataBook();
	// The event's bytes go first and the root's extent second, so the extent never covers bytes
	// not yet written. If either write fails, myStreamEnd stays and the next event is written over
	// the same place.
	if (book.Write(end, myEventBytes.data(), length) && book.Write(EXTENT_OFFSET, newEnd, sizeof(newEnd)))
		myStreamEnd = end + length;
}

// Small integers are stored as 32-bit chunks; ReadInt8 and its like cut them back, so they must be
// read with the same signedness.
void PLP_DemoStream::WriteInt8(const char* aName, s8 aValue)
{
	WriteInt32(aName, aValue);
}

void PLP_DemoStream::WriteUInt8(const char* aName, u8 aValue)
{
	WriteUInt32(aName, aValue);
}

void PLP_DemoStream::WriteUInt16(const char* aName, u16 aValue)
{
	WriteUInt32(aName, aValue);
}

void PLP_DemoStream::WriteUInt32(const char* aName, u32 aValue)
{
	PrivAppend(aName, PLCO_BinTagFile::TYPE_UINT, &aValue, sizeof(aValue));
}

void PLP_DemoStream::WriteInt32(const char* aName, s32 aValue)
{
	PrivAppend(aName, PLCO_BinTagFile::TYPE_INT, &aValue, sizeof(aValue));
}

void PLP_DemoStream::WriteFloat(const char* aName, f32 aValue)
{
	PrivAppend(aName, PLCO_BinTagFile::TYPE_FLOAT, &aValue, sizeof(aValue));
}

void PLP_DemoStream::WriteBool(const char* aName, bool aValue)
{
	const u8 value = aValue ? 1 : 0;
	PrivAppend(aName, PLCO_BinTagFile::TYPE_BOOL, &value, sizeof(value));
}

void PLP_DemoStream::WriteString(const char* aName, const char* aText)
{
	const char* text = aText ? aText : "";
	// The terminator is stored too: "ab" takes 3 bytes. A null or empty text still leaves a chunk
	// of one byte, unlike in WriteWideString.
	PrivAppend(aName, PLCO_BinTagFile::TYPE_STRING, text, u32(std::strlen(text)) + 1);
}

void PLP_DemoStream::WriteWideString(const char* aName, const char16_t* aText)
{
	// An empty text leaves no chunk.
	if (!aText || !aText[0])
		return;
	u32 length = 0;
	while (aText[length])
		++length;
	// The length is in bytes and includes the terminator: u"ab" gives (2 + 1) * 2 = 6.
	PrivAppend(aName, PLCO_BinTagFile::TYPE_WIDE_STRING, aText, (length + 1) * u32(sizeof(char16_t)));
}

// Stored as separate float chunks, so "aPos" becomes "aPos.x" and "aPos.y"; ReadVector2 looks for
// the same names.
void PLP_DemoStream::WriteVector2(const char* aName, f32 aX, f32 aY)
{
	char name[96];
	WriteFloat(locComponent(name, aName, ".x"), aX);
	WriteFloat(locComponent(name, aName, ".y"), aY);
}

void PLP_DemoStream::WriteVector3(const char* aName, f32 aX, f32 aY, f32 aZ)
{
	char name[96];
	WriteFloat(locComponent(name, aName, ".x"), aX);
	WriteFloat(locComponent(name, aName, ".y"), aY);
	WriteFloat(locComponent(name, aName, ".z"), aZ);
}

void PLP_DemoStream::WriteRaw(const char* aName, const void* someBytes, u32 aLength)
{
	PrivAppend(aName, PLCO_BinTagFile::TYPE_DATA, someBytes, someBytes ? aLength : 0);
}

void PLP_DemoStream::WriteLOSSet(const PLCO_BitArray& aSet)
{
	// The chunk always has LOS_BYTES bytes: a shorter set is filled up with zeros and a longer one
	// cut. ReadLOSSet refuses anything shorter.
	u8 bytes[LOS_BYTES] = {};
	std::memcpy(bytes, aSet.GetData(), std::min<u32>(LOS_BYTES, aSet.GetLength()));
	WriteRaw("aLOSSet", bytes, LOS_BYTES);
}

void PLP_DemoStream::WriteUnitFrame(const PLP_UnitFrame& aFrame, const PLP_UnitFrameShooter* someShooters)
{
	// Saves the encoding work for a frame that would not be written anyway.
	if (myDroppedFlag || !myWriteTarget)
		return;
	u8 record[PLP_UnitFrame::MAX_RECORD_SIZE];
	bool compact = false;
	const u32 size = aFrame.Encode(someShooters, record, compact);
	if (size == 0)
		return;
	// The chunk's name is the only record of which encoding was used; ReadUnitFrame picks the
	// decoder by it.
	WriteRaw(compact ? "UnitFrameDataCompact" : "UnitFrameData", record, size);
	u8 angles[PLP_UnitFrame::LOOK_ANGLES_SIZE];
	aFrame.EncodeLookAngles(angles);
	WriteRaw("UnitFrameAngles", angles, sizeof(angles));
}

// ------------------------------------------------------------------ reading

bool PLP_DemoStream::InitForReading(const PLCO_BinTagFile& aGroup)
{
	delete myStreamFile;
	delete myStreamGroup;
	delete myEventBuffer;
	myStreamFile = PLCO_BinTagFile::Create();
	myStreamGroup = PLCO_BinTagFile::Create();
	myEventBuffer = PLCO_BinTagFile::Create();
	myCurrentEvent = nullptr;
	myCurrentHash = 0;
	myHeldFlag = false;
	// The saved positions are offsets into the previous group and would mislead searches in the
	// new one.
	myLookAhead.clear();
	if (!PLCO_BinTagFile::CopyChunkTo(aGroup, *myStreamFile))
		return false;
	myStreamFile->SetCursor(aGroup.GetCursor());
	if (!myStreamFile->GetChunkForTag("StreamType", *myStreamGroup))
	{
		// With these two null, NextEvent and HasUpcomingEvent return false instead of using a
		// half-prepared stream.
		delete myStreamGroup;
		delete myEventBuffer;
		myStreamGroup = nullptr;
		myEventBuffer = nullptr;
		return false;
	}
	myRestartFlag = true;
	bool goodFlag = true;
	// Tries the first event only, to refuse a damaged stream early. A stream without events is
	// accepted.
	if (myStreamGroup->GetChunkForTag("Event", *myEventBuffer))
	{
		f32 time = 0.0f;
		u32 hash = 0;
		goodFlag = locReadEventHeader(*myEventBuffer, time, hash);
	}
	// Undoes the trial read; otherwise playback would start with the second event.
	myStreamGroup->SetCursor(0);
	myEventBuffer->Clear();
	return goodFlag;
}

bool PLP_DemoStream::PrivExtractNextEvent()
{
	// Each pass consumes one event group; a bad one is skipped, so a damaged
	// stream ends instead of stalling.
	while (myStreamGroup && myStreamGroup->GetChunkForTag("Event", *myEventBuffer))
	{
		if (locReadEventHeader(*myEventBuffer, myCurrentTime, myCurrentHash))
		{
			myHeldFlag = true;
			return true;
		}
		QC_LOG("PLP_DemoStream: event with a damaged \"Event\" chunk skipped");
	}
	myEventBuffer->Clear();
	myHeldFlag = false;
	return false;
}

// True when an event is due, which the Read calls then see. Until ReleaseEvent is called, each
// further call offers the same event, so a caller must release it to move on.
bool PLP_DemoStream::NextEvent(f32 aNow)
{
	if (myRestartFlag)
	{
		myStartTime = locStreamNow();
		myRestartFlag = false;
	}
	if (!myStreamFile || !myStreamGroup || !myEventBuffer)
		return false;
	// An event taken from the group but not yet due stays in myEventBuffer between calls, since
	// the group's cursor has already passed it.
	if (!myHeldFlag)
	{
		myCurrentEvent = nullptr;
		if (!PrivExtractNextEvent())
		{
			myCurrentHash = 0;
			myActiveFlag = false;
			return false;
		}
	}
	// With a start at 100 and an event at 4 seconds, aNow 103 gives 3 and the event waits; at 104
	// it is handed out.
	if (myCurrentTime > aNow - myStartTime)
	{
		myCurrentEvent = nullptr;
		return false;
	}
	myEventBuffer->SetCursor(0);
	myCurrentEvent = myEventBuffer;
	return true;
}

void PLP_DemoStream::ReleaseEvent()
{
	if (myEventBuffer)
	{
		myEventBuffer->Clear();
		myEventBuffer->SetCursor(0);
	}
	myHeldFlag = false;
	myCurrentEvent = nullptr;
	myCurrentHash = 0;
}

// Tells whether an event of this name lies strictly later than aNow, without disturbing playback.
// aScratch receives the events looked at, so the one held in myEventBuffer survives.
bool PLP_DemoStream::HasUpcomingEvent(const char* anEventName, f32 aNow, PLCO_BinTagFile& aScratch)
{
	if (!myStreamGroup || &aScratch == myStreamGroup)
		return false;
	const u32 hash = QC_HashString(anEventName ? anEventName : "");
	const f32 elapsed = myRestartFlag ? 0.0f : aNow - myStartTime;
	const u32 savedCursor = myStreamGroup->GetCursor();
	auto resume = myLookAhead.find(hash);
	myStreamGroup->SetCursor(resume != myLookAhead.end() ? resume->second : 0);
	bool foundFlag = false;
	for (;;)
	{
		// Noted before the search moves the cursor, so the saved position is the event's own
		// start. With events at 2 and 5 seconds, a query at 3 saves the one at 5, and a query at 4
		// finds it again at once.
		const u32 at = myStreamGroup->GetCursor();
		if (!myStreamGroup->GetChunkForTag("Event", aScratch))
		{
			// Nothing is left for this name, so later queries start at the end and fail quickly.
			myLookAhead[hash] = at;
			break;
		}
		f32 time = 0.0f;
		u32 eventHash = 0;
		if (!locReadEventHeader(aScratch, time, eventHash) || eventHash != hash || time <= elapsed)
			continue;
		// The queries of a name come with growing times: everything before
		// this event is behind every later query too.
		myLookAhead[hash] = at;
		foundFlag = true;
		break;
	}
	// NextEvent reads on from this cursor; left elsewhere, it would skip or repeat events.
	myStreamGroup->SetCursor(savedCursor);
	return foundFlag;
}

bool PLP_DemoStream::PrivFindField(const char* aName, s8 aType)
{
	if (!myCurrentEvent)
		return false;
	// Each lookup starts at the front of the event, so fields can be read in any order.
	myCurrentEvent->SetCursor(0);
	return myCurrentEvent->FindTagTyped(aName, aType);
}

s8 PLP_DemoStream::ReadInt8(const char* aName)
{
	// Cutting to the low byte restores the sign: -1 is stored as 0xFFFFFFFF, masked to 255 and
	// comes back as -1.
	return s8(ReadInt32(aName) & 0xFF);
}

u8 PLP_DemoStream::ReadUInt8(const char* aName)
{
	return u8(ReadUInt32(aName) & 0xFF);
}

u16 PLP_DemoStream::ReadUInt16(const char* aName)
{
	return u16(ReadUInt32(aName) & 0xFFFF);
}

u32 PLP_DemoStream::ReadUInt32(const char* aName)
{
	if (!myCurrentEvent)
		return 0;
	myCurrentEvent->SetCursor(0);
	return myCurrentEvent->ReadUInt(aName);
}

s32 PLP_DemoStream::ReadInt32(const char* aName)
{
	if (!myCurrentEvent)
		return 0;
	myCurrentEvent->SetCursor(0);
	return myCurrentEvent->ReadInt(aName);
}

f32 PLP_DemoStream::ReadFloat(const char* aName)
{
	if (!myCurrentEvent)
		return 0.0f;
	myCurrentEvent->SetCursor(0);
	return myCurrentEvent->ReadFloat(aName);
}

bool PLP_DemoStream::ReadBool(const char* aName)
{
	if (!myCurrentEvent)
		return false;
	myCurrentEvent->SetCursor(0);
	return myCurrentEvent->ReadBool(aName);
}

void PLP_DemoStream::ReadString(const char* aName, QC_Str<char>& aText)
{
	aText = "";
	if (PrivFindField(aName, PLCO_BinTagFile::TYPE_STRING))
		aText = myCurrentEvent->ReadString(aName);
}

void PLP_DemoStream::ReadWideString(const char* aName, QC_Str<char16_t>& aText)
{
	aText = u"";
	if (myCurrentEvent)
	{
		myCurrentEvent->SetCursor(0);
		aText = myCurrentEvent->ReadWideString(aName, u"");
	}
}

void PLP_DemoStream::ReadVector2(const char* aName, f32& aX, f32& aY)
{
	char name[96];
	aX = ReadFloat(locComponent(name, aName, ".x"));
	aY = ReadFloat(locComponent(name, aName, ".y"));
}

void PLP_DemoStream::ReadVector3(const char* aName, f32& aX, f32& aY, f32& aZ)
{
	char name[96];
	aX = ReadFloat(locComponent(name, aName, ".x"));
	aY = ReadFloat(locComponent(name, aName, ".y"));
	aZ = ReadFloat(locComponent(name, aName, ".z"));
}

// Returns the number of bytes read; 0 without a current event or a buffer, which callers here take
// as a missing field.
u32 PLP_DemoStream::ReadRaw(const char* aName, void* aBuffer, u32 aCapacity)
{
	if (!myCurrentEvent || !aBuffer)
		return 0;
	myCurrentEvent->SetCursor(0);
	return myCurrentEvent->ReadData(aName, aBuffer, aCapacity);
}

bool PLP_DemoStream::ReadUnitFrame(PLP_UnitFrame& aFrame, PLP_UnitFrameShooter* someShooters, u32 aRoom)
{
	u8 record[PLP_UnitFrame::MAX_RECORD_SIZE];
	bool compact = true;
	u32 size = ReadRaw("UnitFrameDataCompact", record, sizeof(record));
	if (size == 0)
	{
		compact = false;
		size = ReadRaw("UnitFrameData", record, sizeof(record));
	}
	if (size == 0)
	{
		QC_LOG("Expected to find UnitFrameDataCompact or UnitFrameData");
		return false;
	}
	if (!aFrame.Decode(record, size, compact, someShooters, aRoom))
	{
		QC_LOG("PLP_DemoStream::ReadUnitFrame(): damaged unit frame of %u bytes refused", size);
		return false;
	}
	// The look angles; a replay recorded before frames carried them has
	// none.
	u8 angles[PLP_UnitFrame::LOOK_ANGLES_SIZE + 4];
	// aFrame is already decoded at this point, so after a false return from here it holds a
	// changed frame that the caller must not use.
	const u32 anglesSize = ReadRaw("UnitFrameAngles", angles, sizeof(angles));
	if (anglesSize == 0)
		aFrame.SetLevelLookAngles();
	else if (!aFrame.DecodeLookAngles(angles, anglesSize))
	{
		QC_LOG("PLP_DemoStream::ReadUnitFrame(): damaged look angles of %u bytes refused", anglesSize);
		return false;
	}
	return true;
}

bool PLP_DemoStream::ReadLOSSet(PLCO_BitArray& aSet)
{
	u8 bytes[512];
	const u32 size = ReadRaw("aLOSSet", bytes, sizeof(bytes));
	if (size == 0)
	{
		QC_LOG("failed to read LOS SET");
		return false;
	}
	// Both refusals come before ClearAll, so a failed read leaves aSet as it was. Bytes beyond
	// LOS_BYTES are ignored.
	if (size < LOS_BYTES)
	{
		QC_LOG("PLP_DemoStream::ReadLOSSet(): a set of %u bytes refused", size);
		return false;
	}
	aSet.ClearAll();
	for (u32 bit = 0; bit < LOS_BYTES * 8; ++bit)
	{
		// Lowest bit first: bit 10 is bit 2 of byte 1.
		if ((bytes[bit / 8] >> (bit % 8)) & 1)
			aSet.SetBit(u16(bit));
	}
	return true;
}

bool PLP_DemoStream::ReadAudio(std::vector<u8>& aData)
{
	aData.clear();
	if (myCurrentEvent)
	{
		// A field lies inside the event behind the event's own header, so this is an upper bound
		// for its size; the vector is then cut to what was read.
		const u32 capacity = myCurrentEvent->GetEndOffset() > PLCO_BinTagFile::HEADER_SIZE
			? myCurrentEvent->GetEndOffset() - PLCO_BinTagFile::HEADER_SIZE : 0;
		aData.resize(capacity);
		const u32 size = capacity > 0 ? ReadRaw("aAudioData", aData.data(), capacity) : 0;
		aData.resize(size);
	}
	if (aData.empty())
	{
		QC_LOG("Failed to read audio stream");
		return false;
	}
	return true;
}
