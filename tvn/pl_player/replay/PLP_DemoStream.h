// PLP_DemoStream: one stream of a replay, written by the recorder or read
// back by the replay player.
//
// Stream group (a bin-tag group):
//   "StreamType"  int    0 match events, 1 camera events, 2 sound overlays
//   then one event group per event, in recording order:
//     "Event"     raw    8 bytes: time (float, seconds since the stream's
//                        first event) and the event name's QC_HashString (u32)
//     fields      as PLP_ReplayEventTable gives them
//
// Writing: BeginEvent, the field writers, EndEvent; each event group is
// built apart (its chunks laid out as the bin-tag file lays them out) and
// appended whole behind the stream's last one at EndEvent, one write an
// event. Throttles keep a replay
// small: "UpdateLOS" at most every 3 s, "CameraPosition", "CameraOrientation"
// and "SetGameModeData_Float" every 0.5 s, and "UnitFrame" every 1/3 s per
// unit; a dropped event leaves no trace. Times are the frame clock
// (QI_Time::ourCurrentTime, seconds).
//
// Reading: InitForReading copies a stream group; NextEvent(now) offers the
// next event once it is due (its time not above now minus the stream's
// start, taken at the first poll), until ReleaseEvent. The readers look the
// current event's fields up by name. Everything read is checked: an event
// whose "Event" chunk is not 8 bytes is skipped with a log line, a unit
// frame must fit the caller's room and its chunk, a line-of-sight chunk must
// hold its 64 bytes.
//
// Every live stream is on one process-wide list (GetMatchStream). Main
// thread only.
#pragma once

#include "PLP_UnitFrame.h"
#include "QC_StrFwd.h"
#include "QC_Types.h"

#include <map>
#include <vector>

class PLCO_BinTagFile;
class PLCO_BitArray;

class PLP_DemoStream
{
public:
	enum : u32
	{
		EVENT_PAYLOAD_SIZE = 8,
		// Where a chunk's size, type and extent lie in its 13-byte header
		// (the name's hash first).
		SIZE_OFFSET = 4,
		TYPE_OFFSET = 8,
		EXTENT_OFFSET = 9,
		LOS_BYTES = 64,
		// "aTargetList" lists at most this many unit ids; the caller's list
		// holds fewer.
		MAX_ARRAY_VALUES = 16,
	};

	explicit PLP_DemoStream(s32 aKey);
	~PLP_DemoStream();
	PLP_DemoStream(const PLP_DemoStream&) = delete;
	PLP_DemoStream& operator=(const PLP_DemoStream&) = delete;

	s32 GetKey() const { return myKey; }
	bool IsActive() const { return myActiveFlag; }
	void SetActive(bool anActiveFlag) { myActiveFlag = anActiveFlag; }
	f32 GetStartTime() const { return myStartTime; }
	void SetStartTime(f32 aTime) { myStartTime = aTime; }
	// The last live stream of key 0, or null.
	static PLP_DemoStream* GetMatchStream();

	// --- Writing
	[[nodiscard]] bool InitForWriting(s32 aStreamType, const char* aFileName);
	void BeginEvent(const char* anEventName);
	void EndEvent();
	// The unit a "UnitFrame" about to begin is for (its throttle entry).
	void SetCurrentUnit(u16 aUnit) { myCurrentUnit = aUnit; }
	bool IsDropped() const { return myDroppedFlag; }
	void WriteInt8(const char* aName, s8 aValue);
	void WriteUInt8(const char* aName, u8 aValue);
	void WriteUInt16(const char* aName, u16 aValue);
	void WriteUInt32(const char* aName, u32 aValue);
	void WriteInt32(const char* aName, s32 aValue);
	void WriteFloat(const char* aName, f32 aValue);
	void WriteBool(const char* aName, bool aValue);
	void WriteString(const char* aName, const char* aText);
	void WriteWideString(const char* aName, const char16_t* aText);
	void WriteVector2(const char* aName, f32 aX, f32 aY);
	void WriteVector3(const char* aName, f32 aX, f32 aY, f32 aZ);
	void WriteRaw(const char* aName, const void* someBytes, u32 aLength);
	// "aLOSSet": the first 64 bytes of the set (missing bytes zero).
	void WriteLOSSet(const PLCO_BitArray& aSet);
	void WriteUnitFrame(const PLP_UnitFrame& aFrame, const PLP_UnitFrameShooter* someShooters);
	// The stream group written so far.
	const PLCO_BinTagFile* GetStreamFile() const { return myStreamFile; }

	// --- Reading
	// False when the group has no "StreamType" or its first event is bad.
	[[nodiscard]] bool InitForReading(const PLCO_BinTagFile& aGroup);
	// True when an event is due; it is then the current event.
	bool NextEvent(f32 aNow);
	void ReleaseEvent();
	u32 GetCurrentHash() const { return myCurrentHash; }
	f32 GetCurrentTime() const { return myCurrentTime; }
	bool HasCurrentEvent() const { return myCurrentEvent != nullptr; }
	// True when an event of that name lies later than aNow (frame clock)
	// in the stream's own time. Walks forward from where the last call for
	// that name stopped, never from the start: the queries of one name come
	// with growing times. Leaves the stream's position and current event.
	bool HasUpcomingEvent(const char* anEventName, f32 aNow, PLCO_BinTagFile& aScratch);

	s8 ReadInt8(const char* aName);
	u8 ReadUInt8(const char* aName);
	u16 ReadUInt16(const char* aName);
	u32 ReadUInt32(const char* aName);
	s32 ReadInt32(const char* aName);
	f32 ReadFloat(const char* aName);
	bool ReadBool(const char* aName);
	void ReadString(const char* aName, QC_Str<char>& aText);
	void ReadWideString(const char* aName, QC_Str<char16_t>& aText);
	void ReadVector2(const char* aName, f32& aX, f32& aY);
	void ReadVector3(const char* aName, f32& aX, f32& aY, f32& aZ);
	// Copies up to aCapacity bytes of a raw field; the bytes copied, 0 when
	// missing.
	u32 ReadRaw(const char* aName, void* aBuffer, u32 aCapacity);
	// The frame, its look angles (level along the heading when the event
	// has none) and its shooter entries (at most aRoom of them); false
	// (logged) for a missing or damaged record or damaged look angles.
	[[nodiscard]] bool ReadUnitFrame(PLP_UnitFrame& aFrame, PLP_UnitFrameShooter* someShooters, u32 aRoom);
	[[nodiscard]] bool ReadLOSSet(PLCO_BitArray& aSet);
	// "aAudioData" into aData; false (logged) when missing or empty.
	[[nodiscard]] bool ReadAudio(std::vector<u8>& aData);

private:
	struct Throttle
	{
		f32 myInterval;
		f32 myLastTime;
	};

	bool PrivExtractNextEvent();
	// Writing: a chunk appended to the event being built; PrivAppend only
	// while an event is built and not dropped.
	void PrivAppendChunk(u32 aTagHash, s8 aType, const void* someBytes, u32 aLength);
	void PrivAppend(const char* aName, s8 aType, const void* someBytes, u32 aLength);
	bool PrivFindField(const char* aName, s8 aType);

	s32 myKey;
	PLCO_BinTagFile* myStreamFile = nullptr;
	// Reading: the event group being delivered.
	PLCO_BinTagFile* myEventBuffer = nullptr;
	// Writing: the stream file while an event is built. Reading: the
	// stream group the events are taken from.
	PLCO_BinTagFile* myWriteTarget = nullptr;
	// Writing: the chunks of the event being built (the capacity kept).
	std::vector<u8> myEventBytes;
	// Writing: where the stream file's data ends (only this stream writes it).
	u32 myStreamEnd = 0;
	PLCO_BinTagFile* myStreamGroup = nullptr;
	std::map<s32, Throttle> myThrottles;
	Throttle myUnitThrottles[PLP_UnitFrame::NUM_UNITS];
	bool myDroppedFlag = false;
	u16 myCurrentUnit = 0xFFFF;
	bool myActiveFlag = true;
	f32 myStartTime = 0.0f;
	bool myRestartFlag = false;
	PLCO_BinTagFile* myCurrentEvent = nullptr;
	u32 myCurrentHash = 0;
	f32 myCurrentTime = 0.0f;
	// Whether the event buffer holds an event taken from the group.
	bool myHeldFlag = false;
	// HasUpcomingEvent: per name hash, the group offset to go on from.
	std::map<u32, u32> myLookAhead;
};
