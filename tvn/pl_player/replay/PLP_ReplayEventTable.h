// The vocabulary of a replay: every event a replay file can hold, with its
// stream type and the kind of each field, in the order the recorder writes
// them. The recorded events are the rows of the player view's event table
// (PLP_EventTable) that a replay keeps, whose names and field names they
// share; the camera events, the sound overlays and a few names that only the
// playback knows are this table's own.
//
// Field kinds, one letter per field (the chunks each kind writes):
//   kind  chunk type   value
//   i     int          signed 32-bit
//   c     int          signed 8-bit, sign-extended
//   h     int          signed 16-bit, sign-extended
//   I     int          a flag, 0 or 1
//   u     uint         unsigned 32-bit
//   b     uint         unsigned 8-bit (player slots, small counts)
//   w     uint         unsigned 16-bit (unit ids and 16-bit counts)
//   F     uint         a flag, 0 or 1
//   f     float
//   B     bool         one byte, 0 or 1
//   s     string       narrow text and its NUL (the empty text: the NUL)
//   W     wide string  UTF-16 text and its NUL; no chunk for an empty text
//   3     float x3     "<name>.x", "<name>.y", "<name>.z"
//   2     float x2     "<name>.x", "<name>.y"
//   r     raw          32-bit values back to back, no count
//   t     raw          16-bit unit ids back to back, no count
//   L     raw          "aLOSSet": 64 bytes, one bit per unit id
//   U     raw          the unit frame ("UnitFrameDataCompact" or
//                      "UnitFrameData", PLP_UnitFrame)
//   A     raw          "aAudioData": the bytes of an MP3 file
//
// Event names are matched by their QC_HashString, computed once on first use;
// every name's hash is distinct. Constant data; the first call builds the
// hashes and must not race with another first call (the program's first
// use is on the main thread).
#pragma once

#include "QC_Types.h"

#include <string>
#include <vector>

class PLP_ReplayEventTable
{
public:
	enum StreamType : u8
	{
		STREAM_MATCH = 0,
		STREAM_CAMERA = 1,
		STREAM_OVERLAY = 2,
	};
	enum : u32
	{
		// No operation of the game-event interface carries the event.
		NO_SLOT = 0xFFFFFFFFu,
		// The most fields an event has.
		MAX_FIELDS = 16,
	};
	struct Event
	{
		const char* myName;
		u32 myHash;
		// The slot of the game-event operation the event records; NO_SLOT
		// for the camera and overlay events.
		u32 mySlot;
		StreamType myStreamType;
		// One kind letter per field (above).
		const char* myKinds;
		// Space-separated field names.
		const char* myFields;
		// Only the playback knows the name; no recorder writes it.
		bool myPlaybackOnlyFlag;
		// Kept only from a multiplayer match: unit frames and projectile
		// creations.
		bool myMultiplayerOnlyFlag;
		// The field names, one per kind letter.
		std::vector<std::string> myFieldNames;
	};

	static u32 GetCount();
	// Null past the last.
	static const Event* GetEvent(u32 anIndex);
	// The event a game-event operation records; null when replays do not
	// keep it.
	static const Event* FindBySlot(u32 aSlot);
	static const Event* FindByHash(u32 aHash);
	static const Event* FindByName(const char* aName);
	// The name of field anIndex of an event written into aBuffer (empty
	// past the last field); aBuffer.
	static const char* GetFieldName(const Event& anEvent, u32 anIndex, char* aBuffer, u32 aSize);
	static u32 CountKinds(const Event& anEvent);
};
