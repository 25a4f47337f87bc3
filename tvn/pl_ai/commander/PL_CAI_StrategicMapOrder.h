// A standing order of one computer player: a human teammate's request
// (hold or attack an area, anti-air support, an artillery barrage, tactical
// aid) or a mission script's hold order (a zone, a line of stripes, a
// command point). The commander data keeps them in its order list; the
// military brain turns them into missions, the platoon states read them.
//
// Saved: the members below by name, in the order of the constructor, and
// each move stripe and kill zone as a dynamic member:
//   "PL_CAI_AI_Movestripe"  key i + instance id x 100  "myX", "myY"
//   "PL_CAI_AI_KillZone"    key instance id x 100 + i  "myX", "myY", "radius"
// A load takes at most ourMaxAreas of each list.
// Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "PL_CAI_MilitaryBrain_Parameters.h"
#include "QC_Types.h"

#include <vector>

class PL_CAI_StrategicMap_Order : public PLCO_Persistent<PL_CAI_StrategicMap_Order>
{
public:
	static constexpr const char* ourPersistentTypeName = "PL_CAI_StrategicMap_Order";
	// The most kill zones and the most stripes an order holds.
	static constexpr size_t ourMaxAreas = 30;

	// Request types.
	enum : s32
	{
		TYPE_ATTACK_AREA = 2,
		TYPE_FORTIFY_AREA = 4,
		TYPE_DEFEND_AREA = 5,
		TYPE_ARTILLERY_BARRAGE = 7,
		TYPE_ANTI_AIR = 8,
		TYPE_HOLD_AREA = 9,
		TYPE_AIR_ESCORT = 10,
		TYPE_TACTICAL_AID = 12,
	};
	// Scripted order kinds (mySpOrderType).
	enum : s32
	{
		SP_HOLD_ZONE = 0,
		SP_HOLD_LINE = 1,
		SP_HOLD_COMMAND_POINT = 2,
		SP_NONE = 3,
	};
	static constexpr u8 ourScriptSender = 255;

	struct Point
	{
		f32 myX = 0.0f;
		f32 myZ = 0.0f;
	};

	// anId 0: the next free id.
	explicit PL_CAI_StrategicMap_Order(u32 anId = 0);

	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

	bool IsScripted() const { return mySendingPlayerId == ourScriptSender; }

	s32 myOrderType = 0;
	u8 mySendingPlayerId = 0;
	s32 myOrderId = -1;
	s32 myTargetUnitId = -1;
	f32 myPosition[2] = { -1.0f, -1.0f };
	f32 myExpireTime = -1.0f;
	s32 myWantedRoleHelp = 0;
	bool AcceptIsSent = false;
	f32 myExpireTimeForAccept = -1.0f;
	u32 myOptionalTacAidName = 0;
	bool myIHaveAccepted = false;
	f32 myHoldAreaRadius = 0.0f;
	PL_CAI_Simple_Zone myMoveAreaZone = { -1.0f, -1.0f, -1.0f };
	s32 mySpOrderType = SP_NONE;
	f32 myMoveAreaStripesWidth = 0.0f;
	bool myUseSpreadOutPositions = false;
	bool myUseHeightAdv = false;
	bool myUseFlanking = false;
	f32 myObedienceFactor = 1.0f;

	std::vector<PL_CAI_Simple_Zone> myKillZones;
	std::vector<Point> myMoveStripes;
};
