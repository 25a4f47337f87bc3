// PLP_DemoRecorder: the replay recorder of a player view. The view hands it
// every game event a replay keeps (PLP_DemoEvent, before the view acts on
// it) and, each frame, the main camera; it writes them into two streams
// (match events, camera events) and saves them as a replay file.
//
// Replay file (a bin-tag file, ".tvndemo"):
//   chunk or group         type     content
//   "DemoFile"             int      1; the first chunk, covering the file
//   header group:
//     "DemoHeader"         int      0
//     "MapFile"            string   the running match's map file
//     "RecordingPlayerSlot" int     the view's slot 0-15, 255 for none
//     "myVersion"          uint     34
//     "myFPMModeFlag", "myMatchModeFlag", "myIsTournamentMatchFlag",
//     "myIsClanMatchFlag"  int      0 or 1
//     "myGameName"         wide     the game name; absent when empty
//   "SaveName"             wide     "<name> - YYYY-MM-DD - hh:mm"; absent
//                                   when empty
//   "TotalTime"            float    seconds from the start to the save
//   "FileVersion"          int      1
//   stream group type 0, stream group type 1 (PLP_DemoStream)
//
// Each save builds the file anew from "DemoFile", the header and the
// streams recorded so far, and writes it to a temporary name that is
// renamed over the target (PLCO_BinTagFile::Save), so a second save holds
// every stream once and a failed save loses no older replay.
//
// Main thread only.
#pragma once

#include "PLP_EventTable.h"
#include "QC_StrFwd.h"
#include "QC_Types.h"

#include <array>
#include <string>
#include <vector>

class PLCO_BinTagFile;
class PLP_DemoEvent;
class PLP_DemoStream;

class PLP_DemoRecorder
{
public:
	enum : u32
	{
		VERSION = 34,
		FILE_VERSION = 1,
		NO_SLOT = 255,
	};

	// What the header tells of the match.
	struct Header
	{
		const char* myMapFile = "";
		// 0 to 15, or 255.
		u8 myRecordingSlot = NO_SLOT;
		bool myFPMModeFlag = false;
		bool myMatchModeFlag = false;
		bool myTournamentMatchFlag = false;
		bool myClanMatchFlag = false;
		const char16_t* myGameName = u"";
	};

	explicit PLP_DemoRecorder(bool anEnabledFlag);
	~PLP_DemoRecorder();
	PLP_DemoRecorder(const PLP_DemoRecorder&) = delete;
	PLP_DemoRecorder& operator=(const PLP_DemoRecorder&) = delete;

	// Starts recording: the header and the two streams. False when a
	// stream cannot be made; what was made stays.
	[[nodiscard]] bool StartRecording(const Header& aHeader);
	bool IsRecording() const;
	// The first active stream of the key; null while disabled.
	PLP_DemoStream* GetStream(s32 aKey) const;

	// Records one event handed over by the view; false when there is no
	// match stream (true also when a throttle drops it, or for an event a
	// replay does not keep). "UnitFrame" for a unit id of 512 or more is
	// dropped; so are unit frames and projectile creations outside a
	// multiplayer match (SetMultiplayer). Every event handed over is
	// counted, recording or not.
	bool Record(const PLP_DemoEvent& anEvent);
	void SetMultiplayer(bool aMultiplayerFlag) { myMultiplayerFlag = aMultiplayerFlag; }
	// Events handed over per operation slot; those whose field count
	// differs from the event table's (a fault of the hand-over).
	u32 GetCount(u32 aSlot) const { return aSlot < PLP_EventTable::NUM_OPERATIONS ? myCounts[aSlot] : 0; }
	u64 GetTotal() const { return myTotal; }
	u32 GetFieldMismatches() const { return myFieldMismatches; }
	// While set, each event a recorder writes, and each kept event handed to
	// a recorder that does not record (a view playing a replay), is appended
	// as one line: the event's name and its values as handed over (tests
	// compare a match with its playback through it).
	static inline std::vector<std::string>* ourEventRecord = nullptr;
	static std::string Describe(const PLP_DemoEvent& anEvent);
	bool CameraPosition(f32 aX, f32 aY, f32 aZ);
	// Pitch as x, heading as y.
	bool CameraOrientation(f32 aPitch, f32 aHeading);
	// A system line the view shows, into the match stream
	// ("PlayerReceiveSystemMessage"), so that a replay shows it too.
	bool SystemMessage(const char16_t* aMessage, bool anAppendClientFlag);

	// The next free "<folder>/demoNN.tvndemo" of the user's replay folder;
	// false (logged) when the folder cannot be found or made.
	[[nodiscard]] bool MakeFileName(QC_Str<char>& aPath) const;
	// Saves under MakeFileName's name; true without writing when nothing is
	// recorded or no name can be made; false when the file cannot be written.
	[[nodiscard]] bool SaveReplay(const char16_t* aSaveName);
	// Saves to aPath (the same file MakeFileName's name would get).
	[[nodiscard]] bool SaveReplayAs(const char* aPath, const char16_t* aSaveName);
	// The path of the last replay saved; empty before.
	const char* GetLastSavedPath() const;

private:
	bool PrivWrite(PLP_DemoStream& aStream, const PLP_DemoEvent& anEvent);

	std::vector<PLP_DemoStream*> myStreams;
	PLCO_BinTagFile* myHeader = nullptr;
	f32 myStartTime = 0.0f;
	bool myRecordingFlag = false;
	bool myEnabledFlag;
	bool myMultiplayerFlag = false;
	std::array<u32, PLP_EventTable::NUM_OPERATIONS> myCounts{};
	u64 myTotal = 0;
	u32 myFieldMismatches = 0;
	QC_Str<char>* myLastSavedPath;
};
