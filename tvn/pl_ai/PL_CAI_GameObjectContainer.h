// The AI's view of the match's units, as one bot hears of them: one record
// per unit id (0 to 511) that the bot player fills from the game's events
// (UnitCreate, UnitFrame, UnitHealth, the movers' and shooters' answers,
// the sight sets) and that the AI code reads. The bot never reads the
// simulation's units themselves.
//
// This is the least form the bot player needs: the fields its event handlers
// keep. The AI's own unit objects (their platoons, orders and analysis) come
// with the AI units and grow the record.
//
// Ids at or above 512 are refused at every entry (null, false or nothing).
// Saved by the AI root, one "PL_CAI_UnitState" record per unit (see
// PL_CAI_AI.h). Main thread only.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

#include <array>
#include <memory>

class PLCO_BitArray;

struct PL_CAI_GameUnit
{
	u16 myId = 0;
	// The index of the unit's AI type, -1 while the match has no AI types.
	s32 myAIType = -1;
	// The game's unit type id.
	s32 myGameType = 0;
	u8 myOwner = 0;
	s32 myTeam = 0;
	s32 myHealth = 0;
	QC_Vector3f myPosition;
	// The packed heading and speed of the last frame (0 to 255).
	u8 myPackedHeading = 0;
	u8 myPackedSpeed = 0;
	bool myOrderRefusedFlag = false;
	bool myMovingFlag = false;
	bool myHomingTargetFlag = false;
	bool myVisibleFlag = false;
	// Game seconds of its last shot, -1 before it fired.
	f32 myLastFireTime = -1.0f;
	s32 myState = 0;
	// The building it relates to, -1 for none.
	s32 myBuildingRelation = -1;
	// The zone-area key it counts in, -1 for none.
	s32 myZoneAreaKey = -1;
	// The forced objective, -1 for none.
	s32 myForcedObjective = -1;
};

class PL_CAI_GameObjectContainer
{
public:
	static constexpr u32 ourNumUnitSlots = 512;

	// The record of anId, null for an id without a unit or out of range.
	PL_CAI_GameUnit* GetUnit(u32 anId);
	const PL_CAI_GameUnit* GetUnit(u32 anId) const;
	// Makes (or makes anew) the record of anId; null for an id out of range.
	PL_CAI_GameUnit* AgentCreated(u32 anId);
	// The unit left the match (removed or destroyed); false when it had no
	// record.
	bool AgentRemove(u32 anId);
	bool AgentDestroyed(u32 anId) { return AgentRemove(anId); }
	// Every record's visible flag becomes bit (unit id) of the set.
	void UpdateLOS(const PLCO_BitArray& aVisibleSet);
	s32 GetCount() const;

private:
	std::array<std::unique_ptr<PL_CAI_GameUnit>, ourNumUnitSlots> myUnits;
};
