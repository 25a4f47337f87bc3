/*
 * Records the events of a running game into two streams and copies them into a replay file on
 * request. StartRecording() builds the header and the streams: key 0 takes match events and system
 * messages, key 1 the camera. Record() counts an event, then PrivWrite() finds its table row and
 * writes its fields by the row's kinds and names between BeginEvent() and EndEvent().
 * SaveReplayAs() puts the header, the length and the streams into one file and leaves the
 * recording as it was.
 */
#include "PLP_DemoRecorder.h"

#include "PLCO_AimRecord.h"
#include "PLCO_BinTagFile.h"
#include "PLCO_BitArray.h"
#include "PLCO_Directory.h"
#include "PLP_DemoEvent.h"
#include "PLP_DemoStream.h"
#include "PLP_ReplayEventTable.h"
#include "QC_Debug.h"
#include "QC_Str.h"
#include "QF_File.h"
#include "QI_Time.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
	// The working name of a recording; nothing is stored under it.
	constexpr const char* locBaseName = "recording";
	// A list field longer than this is cut: no interface list comes close.
	constexpr u32 locMaxListValues = 65536;

	f32 locNow()
	{
		// A relaxed load is enough: the clock's value stands alone and orders no other data.
		return QI_Time::ourCurrentTime.load(std::memory_order_relaxed);
	}

	// The field count of each operation's row (the hand-over's check),
	// counted once.
	u32 locFieldCount(u32 aSlot)
	{
		static const std::vector<u32> counts = [] {
			std::vector<u32> table(PLP_EventTable::NUM_OPERATIONS);
			for (u32 slot = 0; slot < PLP_EventTable::NUM_OPERATIONS; ++slot)
				table[slot] = PLP_EventTable::CountFields(slot);
			return table;
		}();
		return aSlot < counts.size() ? counts[aSlot] : 0;
	}

	// An absent field reads as 0. The kind is not checked here, as it is in locFloat().
	s64 locInt(const PLP_DemoEvent::Value* aValue)
	{
		return aValue ? aValue->myInt : 0;
	}

	f32 locFloat(const PLP_DemoEvent::Value* aValue)
	{
		return aValue && aValue->myKind == PLP_DemoEvent::KIND_FLOAT ? aValue->myFloats[0] : 0.0f;
	}

	// A list as 32-bit values (16-bit ids widened, floats by their bits) or
	// as 16-bit values, little-endian.
	void locWriteList(PLP_DemoStream& aStream, const char* aName, const PLP_DemoEvent::Value* aValue, bool aWideFlag)
	{
		// One buffer for every list (main thread only): no allocation an event.
		static std::vector<u8> bytes;
		// A missing list counts as empty: its name is still written, with no bytes behind it.
		const u32 count = aValue && aValue->myData ? std::min(aValue->myCount, locMaxListValues) : 0;
		const u32 width = aWideFlag ? 4 : 2;
		bytes.resize(size_t(count) * width);
		for (u32 index = 0; index < count; ++index)
		{
			u32 element = 0;
			switch (aValue->myKind)
			{
			case PLP_DemoEvent::KIND_U16_LIST:
				element = static_cast<const u16*>(aValue->myData)[index];
				break;
			case PLP_DemoEvent::KIND_U32_LIST:
				element = static_cast<const u32*>(aValue->myData)[index];
				break;
			case PLP_DemoEvent::KIND_F32_LIST:
				// The float's bits are kept as they are: 1.0 goes out as 0x3f800000, where a cast
				// would make it 1.
				std::memcpy(&element, static_cast<const f32*>(aValue->myData) + index, 4);
				break;
			default:
				break;
			}
			// Shifting puts the lowest byte first on any machine: 0x1234 as a 16-bit value becomes
			// 0x34, 0x12.
			for (u32 byte = 0; byte < width; ++byte)
				bytes[size_t(index) * width + byte] = u8(element >> (8 * byte));
		}
		aStream.WriteRaw(aName, bytes.data(), u32(bytes.size()));
	}

	void locWriteField(PLP_DemoStream& aStream, char aKind, const char* aName, const PLP_DemoEvent::Value* aValue)
	{
		// An absent field is written from an empty value instead of being skipped, so the event
		// keeps the fields its row names.
		static const PLP_DemoEvent::Value locNone{};
		const PLP_DemoEvent::Value& value = aValue ? *aValue : locNone;
		switch (aKind)
		{
		case 'i': aStream.WriteInt32(aName, s32(value.myInt)); break;
		case 'c': aStream.WriteInt8(aName, s8(value.myInt)); break;
		// Narrowed to signed 16 bits first, then widened with its sign: 65535 is written as -1.
		case 'h': aStream.WriteInt32(aName, s16(value.myInt)); break;
		case 'I': aStream.WriteInt32(aName, value.myInt != 0 ? 1 : 0); break;
		case 'u': aStream.WriteUInt32(aName, u32(value.myInt)); break;
		case 'b': aStream.WriteUInt8(aName, u8(value.myInt)); break;
		case 'w': aStream.WriteUInt16(aName, u16(value.myInt)); break;
		case 'F': aStream.WriteUInt32(aName, value.myInt != 0 ? 1 : 0); break;
		case 'f': aStream.WriteFloat(aName, value.myFloats[0]); break;
		case 'B': aStream.WriteBool(aName, value.myInt != 0); break;
		// The kind is checked before the cast because myData is untyped; another kind's data would
		// be read as characters.
		case 's': aStream.WriteString(aName, value.myKind == PLP_DemoEvent::KIND_TEXT ? static_cast<const char*>(value.myData) : ""); break;
		case 'W':
			aStream.WriteWideString(aName, value.myKind == PLP_DemoEvent::KIND_WIDE_TEXT ? static_cast<const char16_t*>(value.myData) : nullptr);
			break;
		case '3': aStream.WriteVector3(aName, value.myFloats[0], value.myFloats[1], value.myFloats[2]); break;
		// A map point is handed over as (x, 0, z).
		case '2': aStream.WriteVector2(aName, value.myFloats[0], value.myFloats[2]); break;
		case 'r': locWriteList(aStream, aName, aValue, true); break;
		case 't': locWriteList(aStream, aName, aValue, false); break;
		case 'L':
			if (value.myKind == PLP_DemoEvent::KIND_BIT_ARRAY && value.myData)
				aStream.WriteLOSSet(*static_cast<const PLCO_BitArray*>(value.myData));
			else
				aStream.WriteLOSSet(PLCO_BitArray());
			break;
		default:
			break;
		}
	}
}

// The path string lives as long as the recorder, so GetLastSavedPath() has something to point to
// before the first save.
PLP_DemoRecorder::PLP_DemoRecorder(bool anEnabledFlag) : myEnabledFlag(anEnabledFlag), myLastSavedPath(new QC_Str<char>())
{
}

PLP_DemoRecorder::~PLP_DemoRecorder()
{
	for (PLP_DemoStream* stream : myStreams)
		delete stream;
	delete myHeader;
	delete myLastSavedPath;
}

bool PLP_DemoRecorder::StartRecording(const Header& aHeader)
{
	QC_Str<char> fileName;
	fileName.Format("%s.tvndemo", locBaseName);
	delete myHeader;
	myHeader = PLCO_BinTagFile::Create();
	myHeader->WriteInt("DemoHeader", 0);
	myHeader->WriteString("MapFile", aHeader.myMapFile ? aHeader.myMapFile : "");
	// Slots 0 to 15 are stored as given; a larger one is stored as NO_SLOT.
	myHeader->WriteInt("RecordingPlayerSlot", aHeader.myRecordingSlot < 16 ? aHeader.myRecordingSlot : s32(NO_SLOT));
	myHeader->WriteUInt("myVersion", VERSION);
	myHeader->WriteInt("myFPMModeFlag", aHeader.myFPMModeFlag ? 1 : 0);
	myHeader->WriteInt("myMatchModeFlag", aHeader.myMatchModeFlag ? 1 : 0);
	myHeader->WriteInt("myIsTournamentMatchFlag", aHeader.myTournamentMatchFlag ? 1 : 0);
	myHeader->WriteInt("myIsClanMatchFlag", aHeader.myClanMatchFlag ? 1 : 0);
	myHeader->WriteWideString("myGameName", aHeader.myGameName);
	// SaveReplayAs() takes the replay's length from this moment.
	myStartTime = locNow();
	for (s32 key = 0; key < 2; ++key)
	{
		PLP_DemoStream* stream = new PLP_DemoStream(key);
		if (!stream->InitForWriting(key, fileName.GetText()))
		{
			// A stream joins myStreams, and so becomes the destructor's to free, only after its
			// setup succeeded; one that failed is freed here.
			delete stream;
			return false;
		}
		myStreams.push_back(stream);
	}
	myRecordingFlag = true;
	return true;
}

bool PLP_DemoRecorder::IsRecording() const
{
	return myRecordingFlag && myHeader && !myStreams.empty();
}

// Every writing method asks here first, so a disabled recorder or an inactive stream turns them
// all into calls that write nothing and answer false.
PLP_DemoStream* PLP_DemoRecorder::GetStream(s32 aKey) const
{
	if (!myEnabledFlag)
		return nullptr;
	for (PLP_DemoStream* stream : myStreams)
	{
		if (stream->GetKey() == aKey && stream->IsActive())
			return stream;
	}
	return nullptr;
}

bool PLP_DemoRecorder::Record(const PLP_DemoEvent& anEvent)
{
	const u32 slot = anEvent.GetOperation();
	// The bound guards myCounts. Counting comes before the stream is looked up, so events are
	// counted even when nothing is being recorded.
	if (slot < PLP_EventTable::NUM_OPERATIONS)
	{
		++myCounts[slot];
		++myTotal;
		if (anEvent.GetFieldCount() != locFieldCount(slot))
			++myFieldMismatches;
	}
	PLP_DemoStream* stream = GetStream(0);
	// Without a stream the event is described here. With one, PrivWrite() does it after its own
	// checks, so that dropped events stay out of the record.
	if (!stream && ourEventRecord && PLP_ReplayEventTable::FindBySlot(slot))
		ourEventRecord->push_back(Describe(anEvent));
	if (!stream)
	{
		// The host's shutdown is the one event whose loss is told.
		if (PLP_ReplayEventTable::FindBySlot(anEvent.GetOperation()) == PLP_ReplayEventTable::FindByName("HostShuttingDown"))
			QC_LOG("Error");
		return false;
	}
	return PrivWrite(*stream, anEvent);
}

bool PLP_DemoRecorder::PrivWrite(PLP_DemoStream& aStream, const PLP_DemoEvent& anEvent)
{
	const PLP_ReplayEventTable::Event* event = PLP_ReplayEventTable::FindBySlot(anEvent.GetOperation());
	// An event that has no row, or belongs to another stream, is passed over with true: having
	// nothing to write is no failure.
	if (!event || event->myStreamType != PLP_ReplayEventTable::STREAM_MATCH)
		return true;
	if (!myMultiplayerFlag && event->myMultiplayerOnlyFlag)
		return true;
	// A first kind of 'U' marks the whole row as a unit frame, which is packed as one record
	// instead of field by field.
	if (event->myKinds[0] == 'U')
	{
		// The unit id, the position, the three packed bytes, the target
		// unit, the look heading, look pitch and roll, then the aim records,
		// as the view hands a unit frame over.
		const PLP_DemoEvent::Value* position = anEvent.GetField(1);
		const u16 unit = u16(locInt(anEvent.GetField(0)));
		// The range is checked on the full value, not on the narrowed one: 65539 cut to 16 bits is
		// 3 and would look like unit 3.
		if (locInt(anEvent.GetField(0)) < 0 || locInt(anEvent.GetField(0)) >= PLP_UnitFrame::NUM_UNITS)
			return true;
		// The unit must be set before BeginEvent(), since IsDropped() answers for that unit's
		// throttle.
		aStream.SetCurrentUnit(unit);
		aStream.BeginEvent(event->myName);
		// Most frames fall to the unit's throttle: only a kept one is encoded.
		if (aStream.IsDropped())
			return true;
		if (ourEventRecord)
			ourEventRecord->push_back(Describe(anEvent));
		PLP_UnitFrame frame = PLP_UnitFrame::FromEvent(unit, position ? position->myFloats[0] : 0.0f,
			position ? position->myFloats[1] : 0.0f, position ? position->myFloats[2] : 0.0f, u8(locInt(anEvent.GetField(2))),
			u8(locInt(anEvent.GetField(3))), u8(locInt(anEvent.GetField(4))), u16(locInt(anEvent.GetField(5))),
			locFloat(anEvent.GetField(6)), locFloat(anEvent.GetField(7)), locFloat(anEvent.GetField(8)));
		// The shooters' aim in the frame's entries.
		const PLP_DemoEvent::Value* aims = anEvent.GetField(9);
		// Room for the most aim records a frame takes; the count handed over below is capped to
		// the same number.
		PLP_UnitFrameShooter shooters[PLCO_AimRecord::MAX_PER_FRAME];
		if (aims && aims->myKind == PLP_DemoEvent::KIND_AIM_LIST && aims->myData)
			frame.myShooterCount = PLP_UnitFrame::ShootersFromAims(static_cast<const PLCO_AimRecord*>(aims->myData),
				std::min<u32>(aims->myCount, PLCO_AimRecord::MAX_PER_FRAME), shooters);
		aStream.WriteUnitFrame(frame, shooters);
		aStream.EndEvent();
		return true;
	}
	aStream.BeginEvent(event->myName);
	if (!aStream.IsDropped())
	{
		if (ourEventRecord)
			ourEventRecord->push_back(Describe(anEvent));
		// The row, not the event, decides how many fields are written. myKinds and myFieldNames
		// run in parallel, so each name needs a kind at the same index.
		const u32 count = u32(event->myFieldNames.size());
		for (u32 index = 0; index < count; ++index)
			locWriteField(aStream, event->myKinds[index], event->myFieldNames[index].c_str(), anEvent.GetField(index));
	}
	aStream.EndEvent();
	return true;
}

// Goes straight to stream 1 without the event table, so neither the counts nor ourEventRecord
// include it.
bool PLP_DemoRecorder::CameraPosition(f32 aX, f32 aY, f32 aZ)
{
	PLP_DemoStream* stream = GetStream(1);
	if (!stream)
		return false;
	stream->BeginEvent("CameraPosition");
	stream->WriteVector3("aPosition", aX, aY, aZ);
	stream->EndEvent();
	return true;
}

bool PLP_DemoRecorder::CameraOrientation(f32 aPitch, f32 aHeading)
{
	PLP_DemoStream* stream = GetStream(1);
	if (!stream)
		return false;
	stream->BeginEvent("CameraOrientation");
	// The order is pitch, then heading; a reader has to take the two components the same way.
	stream->WriteVector2("anOrientation", aPitch, aHeading);
	stream->EndEvent();
	return true;
}

bool PLP_DemoRecorder::SystemMessage(const char16_t* aMessage, bool anAppendClientFlag)
{
	PLP_DemoStream* stream = GetStream(0);
	if (!stream)
		return false;
	stream->BeginEvent("PlayerReceiveSystemMessage");
	// A null message is stored as an empty text.
	stream->WriteWideString("aMessage", aMessage ? aMessage : u"");
	stream->WriteBool("anAppendClientFlag", anAppendClientFlag);
	stream->EndEvent();
	return true;
}

bool PLP_DemoRecorder::MakeFileName(QC_Str<char>& aPath) const
{
	const char* folder = PLCO_Directory::GetReplayDirectory();
	if (!folder)
	{
		QC_ERROR("PLP_DemoRecorder::MakeFileName(): Unable to find/create directory for replays");
		return false;
	}
	QC_Str<char> base(folder);
	// Trailing separators go, since the formats below add their own: "replays//" becomes
	// "replays", and "/" becomes empty, which still gives "/demo01.tvndemo".
	while (base.GetLength() > 0 && (base.GetText()[base.GetLength() - 1] == '/' || base.GetText()[base.GetLength() - 1] == '\\'))
		base.SetLength(base.GetLength() - 1);
	// This first name serves to create the folder; the search below starts again at 1.
	aPath.Format("%s/demo01.tvndemo", base.GetText());
	if (!QF_File::CreateFolderOf(aPath.GetText()))
	{
		QC_ERROR("PLP_DemoRecorder::MakeFileName(): Unable to find/create directory for replays");
		return false;
	}
	// Bounded: a folder never holds this many replays.
	for (s32 number = 1; number < 1000000; ++number)
	{
		// The first free number wins, so gaps are filled: with demo01 and demo03 present the
		// result is demo02. Two digits are the minimum width, and number 100 gives demo100.
		aPath.Format("%s/demo%.2d.tvndemo", base.GetText(), number);
		if (!QF_File::GetFileInfo(aPath.GetText()))
			return true;
	}
	QC_ERROR("PLP_DemoRecorder::MakeFileName(): Unable to find/create directory for replays");
	return false;
}

bool PLP_DemoRecorder::SaveReplay(const char16_t* aSaveName)
{
	// With no recording there is nothing to save, and the answer is true; true alone therefore
	// does not prove that a file was written.
	if (!myHeader || myStreams.empty())
		return true;
	QC_Str<char> path;
	if (!MakeFileName(path))
		return true;
	return SaveReplayAs(path.GetText(), aSaveName);
}

bool PLP_DemoRecorder::SaveReplayAs(const char* aPath, const char16_t* aSaveName)
{
	if (!myHeader || myStreams.empty())
		return true;
	PLCO_BinTagFile file(aPath);
	file.WriteInt("DemoFile", 1);
	if (!PLCO_BinTagFile::CopyChunkTo(*myHeader, file))
		return false;
	// The name is optional: without one the file gets no SaveName entry at all. With one, the
	// local date and the time to the minute are appended.
	if (aSaveName && aSaveName[0])
	{
		s32 year, month, day, hour, minute, second, millisecond;
		QF_File::GetLocalTimeParts(year, month, day, hour, minute, second, millisecond);
		QC_Str<char16_t> saveText;
		saveText.Format(u"%s - %04d-%02d-%02d - %02d:%02d", aSaveName, year, month, day, hour, minute);
		file.WriteWideString("SaveName", saveText.GetText());
	}
	// Measured up to this save, not to an end of recording: started at 12.5 and saved at 72.5, the
	// replay lasts 60 seconds.
	file.WriteFloat("TotalTime", locNow() - myStartTime);
	file.WriteInt("FileVersion", FILE_VERSION);
	for (const PLP_DemoStream* stream : myStreams)
	{
		// A stream without a file is skipped, but a failed copy gives up before Save() is reached.
		if (stream->GetStreamFile() && !PLCO_BinTagFile::CopyChunkTo(*stream->GetStreamFile(), file))
			return false;
	}
	// The path is remembered only after the save succeeded, so a failed one leaves the previous
	// path standing.
	if (!file.Save())
		return false;
	*myLastSavedPath = aPath;
	return true;
}

// Gives an event as one line of text: its name, then each field after a space, in a form set by
// the field's kind.
std::string PLP_DemoRecorder::Describe(const PLP_DemoEvent& anEvent)
{
	const PLP_ReplayEventTable::Event* event = PLP_ReplayEventTable::FindBySlot(anEvent.GetOperation());
	// An operation without a replay row goes by its name in the operation table.
	std::string line = event ? event->myName : PLP_EventTable::GetRow(anEvent.GetOperation()).myOperation;
	// Large enough for the longest piece: a float in %.9g takes at most 15 characters, so a
	// position needs 3 * 15 + 4 = 49 and the final zero.
	char text[64];
	for (u32 index = 0; index < anEvent.GetFieldCount(); ++index)
	{
		const PLP_DemoEvent::Value* value = anEvent.GetField(index);
		if (!value)
			break;
		line += ' ';
		switch (value->myKind)
		{
		case PLP_DemoEvent::KIND_INT:
			line += std::to_string(value->myInt);
			break;
		case PLP_DemoEvent::KIND_FLOAT:
			// Nine significant digits tell any two different 32-bit floats apart, so equal text
			// means equal values.
			std::snprintf(text, sizeof(text), "%.9g", double(value->myFloats[0]));
			line += text;
			break;
		case PLP_DemoEvent::KIND_POSITION:
			std::snprintf(text, sizeof(text), "(%.9g,%.9g,%.9g)", double(value->myFloats[0]), double(value->myFloats[1]),
				double(value->myFloats[2]));
			line += text;
			break;
		case PLP_DemoEvent::KIND_TEXT:
			line += '"' + std::string(value->myData ? static_cast<const char*>(value->myData) : "") + '"';
			break;
		case PLP_DemoEvent::KIND_WIDE_TEXT:
			line += 'L';
			// Each UTF-16 unit becomes four hex digits, so no separator is needed: "Ab" gives
			// L00410062. A null text gives just the L.
			for (const char16_t* at = static_cast<const char16_t*>(value->myData); at && *at; ++at)
			{
				std::snprintf(text, sizeof(text), "%04x", unsigned(*at));
				line += text;
			}
			break;
		case PLP_DemoEvent::KIND_BIT_ARRAY:
		{
			const PLCO_BitArray* bits = static_cast<const PLCO_BitArray*>(value->myData);
			for (u32 byte = 0; bits && byte < bits->GetLength(); ++byte)
			{
				std::snprintf(text, sizeof(text), "%02x", unsigned(bits->GetData()[byte]));
				line += text;
			}
			break;
		}
		// The remaining kinds are treated as lists, with a comma after every element: 1 and 2 give
		// [1,2,]. Whatever is not a 16-bit, 32-bit or aim list is read as floats, so a new kind
		// needs its own branch.
		default:
		{
			line += '[';
			for (u32 element = 0; element < value->myCount && value->myData; ++element)
			{
				if (value->myKind == PLP_DemoEvent::KIND_U16_LIST)
					line += std::to_string(static_cast<const u16*>(value->myData)[element]);
				else if (value->myKind == PLP_DemoEvent::KIND_U32_LIST)
					line += std::to_string(static_cast<const u32*>(value->myData)[element]);
				else if (value->myKind == PLP_DemoEvent::KIND_AIM_LIST)
				{
					const PLCO_AimRecord& aim = static_cast<const PLCO_AimRecord*>(value->myData)[element];
					std::snprintf(text, sizeof(text), "%.9g/%.9g/%u/%u", double(aim.myHeading), double(aim.myPitch), unsigned(aim.myHasTargetFlag),
						unsigned(aim.myTargetPlayerIndex));
					line += text;
				}
				else
				{
					std::snprintf(text, sizeof(text), "%.9g", double(static_cast<const f32*>(value->myData)[element]));
					line += text;
				}
				line += ',';
			}
			line += ']';
			break;
		}
		}
	}
	return line;
}

const char* PLP_DemoRecorder::GetLastSavedPath() const
{
	// The text belongs to the recorder: copy it if it must outlast the next save or the recorder
	// itself.
	return myLastSavedPath->GetText();
}
