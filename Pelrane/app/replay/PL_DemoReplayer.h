// PL_DemoReplayer: plays a replay file back into a player view. It opens one
// PLP_DemoStream per stream group of the file ("StreamType"; the camera
// stream is loaded but never played), and each frame (Replay) dispatches
// every event that has come due to the view: the event's name hash selects
// the game-event operation of that name, whose arguments are read from the
// event's fields by name. Unit frames go through the unit-frame buffer and
// reach the view in the per-frame smoothing (Smooth).
//
// Everything read from the file is checked before use, since replays are
// files users share: player slots outside 0 to 15 and 255 give no record,
// unit ids of 512 or more fail their event, lists are cut to the receiving
// array, and an unknown event is logged and skipped. A dispatch that fails
// ends the replay (Replay answers 1).
//
// Each poll takes at least one event out of its stream or stops the stream,
// and a stream that runs out goes inactive: a damaged file ends, never
// loops. Main thread only.
#pragma once

#include "QC_Types.h"

#include <memory>
#include <vector>

class PLCO_BinTagFile;
class PLCO_IPlayer;
class PLCO_PlayerInfoTable;
class PLP_DemoStream;
class PLP_UnitFrameBuffer_StandIn;

class PL_DemoReplayer
{
public:
	// aPlayer and aPlayerTable must outlive the replayer.
	PL_DemoReplayer(PLCO_IPlayer& aPlayer, PLCO_PlayerInfoTable& aPlayerTable);
	~PL_DemoReplayer();
	PL_DemoReplayer(const PL_DemoReplayer&) = delete;
	PL_DemoReplayer& operator=(const PL_DemoReplayer&) = delete;

	// One stream per "StreamType" group of the loaded file (at most 16);
	// false when the file has none.
	[[nodiscard]] bool LoadStreams(PLCO_BinTagFile& aFile);
	// One frame at the frame clock aNow (seconds): 0 go on, 1 the replay is
	// over (a dispatch failed).
	s32 Replay(f32 aNow);
	// The unit frames that waited to the view.
	void Smooth();
	// Dispatches the stream's current event; false ends the replay.
	bool Dispatch(PLP_DemoStream& aStream);

	// While set, projectile and script-model events are consumed without
	// effect (the benchmark's warm-up).
	void SetSkipEffects(bool aSkipFlag) { mySkipEffectsFlag = aSkipFlag; }
	bool GetSkipEffects() const { return mySkipEffectsFlag; }
	PLP_DemoStream* GetMatchStream() const;
	u32 GetStreamCount() const { return u32(myStreams.size()); }
	// Any stream still has events.
	bool IsPlaying() const;
	const PLP_UnitFrameBuffer_StandIn& GetUnitFrames() const { return *myUnitFrames; }

private:
	struct PendingOwner
	{
		u8 mySlot;
		u16 myUnit;
	};

	// The plain events: read the fields, call the operation (generated).
	bool PrivCallPlain(u32 aSlot, PLP_DemoStream& aStream, bool& aHandledFlag);
	bool PrivCallSpecial(u32 aSlot, PLP_DemoStream& aStream, bool& aHandledFlag);
	// The record a recorded player slot names: the observer for 255 (or a
	// slot mapped to 255), none for 16 to 254; null when none.
	const class PLCO_PlayerInfo* PrivResolveSlot(u8 aSlot) const;

	PLCO_IPlayer& myPlayer;
	PLCO_PlayerInfoTable& myPlayerTable;
	std::vector<std::unique_ptr<PLP_DemoStream>> myStreams;
	u8 mySlotMap[16] = {};
	std::unique_ptr<PLP_UnitFrameBuffer_StandIn> myUnitFrames;
	std::vector<PendingOwner> myPendingOwners;
	bool mySkipEffectsFlag = false;
};
