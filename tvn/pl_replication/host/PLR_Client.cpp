/*
 * Runs the host's end of one client's connection. Receive hands the arrived bytes to Parse, which
 * reads one command at a time and either handles it itself or passes it through PrivDispatch to
 * one of four helpers that check it and call the game. The helpers take the values in wire order
 * from one shared cursor. An order that fails a unit check is mostly dropped with true, while a
 * false from the game stops the parse and goes up to Receive's caller. Outgoing messages gather in
 * myMessage until Send empties it.
 */
#include "PLR_Client.h"

#include "PLCO_IPlayer.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_UnitTypeSet.h"
#include "PLG_Game.h"
#include "PLG_Player.h"
#include "PLG_PlayerContainer.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "PLG_UnitRelations.h"
#include "PLR_MessageTable.h"
#include "PLR_Player.h"
#include "PLR_WireMessage.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "QN_Connection.h"
#include "QN_ReadMessage.h"
#include "QVH_TrackableServer.h"
#include "TVNG_BuildingContainer.h"
#include "TVNG_GameMode.h"
#include "TVNO_GameSetup.h"
#include "TVNR_ClientFactory.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{
	// Longer lists are still read to their end, but entries beyond this number are not kept.
	constexpr u32 ourMaxListEntries = 255;
	constexpr u32 ourMaxEventNameChars = 256;

	struct FailureLine
	{
		u16 myId;
		const char* myLine;
	};
	// The line a failed command logs (the game refused it, or its own check
	// failed for 265 and 320).
	constexpr FailureLine ourFailureLines[] = {
		{232, "ParseSendChat() failed"}, {233, "PLR_Client::Parse(): ParseSendChatPrivate() failed"}, {235, "ParseStop() failed"},
		{236, "ParseStopSquad() failed"}, {237, "ParseMoveToPosition() failed"}, {238, "ParseFormationMoveToPosition() failed"},
		{239, "ParseMoveSquadToPosition() failed"}, {240, "ParseMoverFollow() failed"}, {241, "ParseSetPatrolRoute() failed"},
		{242, "PLR_Client::Parse(): ParseDivizizarLongMove() failed"}, {243, "ParseAttackPosition() failed"}, {244, "ParseAttackUnit() failed"},
		{245, "ParseAttackUnitsAsSubGroup() failed"}, {246, "ParseAttackUnitWithSquad() failed"}, {247, "ParseAttackUnits() failed"},
		{248, "ParseAttackBuilding() failed"}, {249, "ParseAttackBuildingAsSubGroup() failed"}, {250, "ParseBuildingAttackUnits() failed"},
		{251, "ParseBuildingAttackBuilding() failed"}, {252, "ParseStopAttacking() failed"}, {253, "ParseDirectAttackShoot() failed"},
		{254, "ParseDirectAttackAim() failed"}, {255, "ParseDirectAttackAimUnit() failed"}, {256, "ParseSpawnerStartSpawn() failed"},
		{257, "ParseSpawnerSetRallyPoint() failed"}, {258, "ParseSpawnerSetSpawnPosition() failed"}, {259, "ParseDirectAttackMode() failed"},
		{260, "ParseContainerLoad() failed"}, {261, "ParseContainerLoad() failed"}, {262, "ParseContainerUnload() failed"},
		{263, "ParseContainerUnloadAll() failed"}, {264, "ParseResidentEnterBuilding() failed"}, {265, "ParseSpawnerSetPayload() failed"},
		{266, "ParseBlowerBlow() failed"}, {267, "ParseRepairerRepair() failed"}, {268, "PLR_Client::Parse(): ParseLayBridge() failed"},
		{269, "ParseSetUnitFireBehaviour() failed"}, {270, "ParseSetUnitOwner() failed"}, {271, "ParseUseSupportThing() failed"},
		{272, "ParseStartSupportThingCooldown() failed"}, {273, "ParseMapSignal() failed"}, {275, "ParsePlayerHaveFinishedLoading() failed"},
		{276, "ParsePlayerEvent() failed"}, {277, "ParseMessageBoxClosed() failed"}, {278, "ParseEventStringDone() failed"},
		{279, "ParseSetPauseState() failed"}, {280, "ParseDeployStartingUnits() failed"}, {281, "ParsePlayerSetRole() failed"},
		{282, "ParsePlayerSetESLFreeRole() failed"}, {283, "ParsePlayerJoinTeam() failed"}, {284, "ParseSpectatorJoinTeam() failed"},
		{287, "ParseEnterDirectControlModeForUnit() failed"}, {288, "ParseSwitchDirectControlUnit() failed"},
		{290, "ParseCancelResupplySquad() failed"}, {291, "ParseResupplySquad() failed"}, {293, "ParseUnitClearOrderQueue() failed"},
		{296, "ParseUseSpecialAbility() failed"}, {297, "ParseUseSpecialAbilityForPosition() failed"},
		{298, "ParseUseSpecialAbilityForUnit() failed"}, {299, "ParseUseSpecialAbilityForBuilding() failed"},
		{300, "ParseUseSpecialAbilityForProp() failed"}, {301, "ParseEndProcessingSpecialAbility() failed"},
		{302, "ParseSetPlayerLANName() failed"}, {303, "ParseDisbandUnit() failed"}, {304, "ParseSendCameraStatistics() failed"},
		{320, "ParsePlayerInfo() failed"},
	};

	// Ids that are not in the table get the general line. The commands left out, such as 285 and
	// 292, return true whatever the game answers, so a new command that can fail needs its own
	// entry.
	const char* PrivFailureLine(u16 anId)
	{
		for (const FailureLine& line : ourFailureLines)
			if (line.myId == anId)
				return line.myLine;
		return "PLR_Client::Parse(): command failed";
	}

	// The values of one command in order, read off as the dispatch needs them.
	class Fields
	{
	public:
		// Keeps a reference to the command's values, so the command must outlive this object and
		// must not be read anew while it is in use.
		explicit Fields(const PLR_WireMessage& aCommand) : myValues(aCommand.myValues) {}
		// Each read moves on by one value, so a value that is not needed must still be read to
		// reach the next. At the end a read gives 0 and stays there. C++ does not fix the order in
		// which call arguments are evaluated, so two reads must not stand in one argument list;
		// the cases below read into locals first.
		s64 Int() { return myIndex < myValues.size() ? myValues[myIndex++].myInt : 0; }
		f32 Float() { return myIndex < myValues.size() ? myValues[myIndex++].myFloat[0] : 0.0f; }
		const f32* Vector()
		{
			// Past the end callers get three zeros instead of null, so they can index the result
			// without a check.
			static const f32 zero[3] = {};
			return myIndex < myValues.size() ? myValues[myIndex++].myFloat : zero;
		}
		const std::string& Text() { return myIndex < myValues.size() ? myValues[myIndex++].myText : myEmpty; }
		const std::u16string& Wide() { return myIndex < myValues.size() ? myValues[myIndex++].myWide : myEmptyWide; }

	private:
		const std::vector<PLR_WireMessage::Value>& myValues;
		size_t myIndex = 0;
		// Text and Wide return references, so the empty results have to be members and not
		// temporaries.
		std::string myEmpty;
		std::u16string myEmptyWide;
	};

	// The unit checks of the host, in the order the commands name them.
	class UnitChecks
	{
	public:
		UnitChecks(PLG_Game& aGame, PLCO_IPlayer& aSender) : myGame(aGame), mySender(aSender) {}

		// The range is checked on the wide value before it is narrowed: 65541 cut to 16 bits would
		// name unit 5. A number in range can still give null when the game has no such unit.
		PLG_Unit* Valid(s64 aUnit) const { return aUnit >= 0 && aUnit < s64(PLR_Player::ourMaxUnits) ? myGame.GetUnits().GetUnit(u16(aUnit)) : nullptr; }
		bool Owned(s64 aUnit) const
		{
			const PLG_Unit* unit = Valid(aUnit);
			return unit && unit->IsOwnedBy(&mySender);
		}
		// The second lookup needs no null check, because Owned has already found the unit.
		bool CanMove(s64 aUnit) const { return Owned(aUnit) && Valid(aUnit)->GetOrderMover(); }
		// Says nothing about the owner, so it also fits targets. Orders to the sender's own units
		// go through ArmedOwned.
		bool Armed(s64 aUnit) const
		{
			const PLG_Unit* unit = Valid(aUnit);
			return unit && unit->GetOrderShooter();
		}
		bool ArmedOwned(s64 aUnit) const { return Owned(aUnit) && Armed(aUnit); }
		// Gives the unit only if it can hold others, so one null check covers a bad id, a unit
		// that is gone and a unit that is no container.
		PLG_Unit* Container(s64 aUnit) const
		{
			PLG_Unit* unit = Valid(aUnit);
			return unit && unit->GetContainerPart() ? unit : nullptr;
		}
		// Tests that the building exists, not whose it is. A game without a building container has
		// no buildings, and the answer is then false.
		bool Building(s64 anId) const { return myGame.GetBuildings() && myGame.GetBuildings()->GetBuilding(s32(anId)); }
		// True when the sender has a unit inside this container (its
		// passenger relation names it): the unload of all is then the
		// game's to check.
		bool HasPassengerIn(const PLG_Unit& aContainer) const
		{
			const PLG_UnitRelation& relations = myGame.GetUnitRelations();
			// Walks all unit numbers because the search starts from the container and not from a
			// known passenger. The cheap owner and inside tests come first, so the relation lookup
			// runs only for the sender's own carried units.
			for (u16 id = 0; id < PLR_Player::ourMaxUnits; ++id)
			{
				const PLG_Unit* unit = myGame.GetUnits().GetUnit(id);
				s32 index = 0;
				if (unit && unit->IsOwnedBy(&mySender) && unit->IsInsideContainer()
					&& relations.FindRelation(PLG_UnitRelation::Contained, unit, &aContainer, index))
					return true;
			}
			return false;
		}

	private:
		PLG_Game& myGame;
		PLCO_IPlayer& mySender;
	};

	// Reads a unit list of a command: the count, then that many ids; keeps
	// at most 255 of those aKeep accepts.
	template <typename Keep>
	std::vector<u16> PrivUnitList(Fields& aFields, Keep aKeep)
	{
		std::vector<u16> kept;
		// The loop goes on after the list is full: with a count of 300 all 300 ids are read and at
		// most 255 kept. Stopping early would leave the cursor inside the list, and the values
		// behind it would be misread. A count of zero or less gives an empty list.
		for (s64 i = 0, count = aFields.Int(); i < count; ++i)
		{
			const s64 unit = aFields.Int();
			// Narrowing to 16 bits relies on aKeep having refused ids outside the unit range, as
			// Owned and Valid do.
			if (kept.size() < ourMaxListEntries && aKeep(unit))
				kept.push_back(u16(unit));
		}
		return kept;
	}

	// A player index of 233 and 270: 0 to 15 a record, 255 the observer;
	// anything else names no record and the command is not passed on.
	bool PrivIsPlayerIndex(s64 anIndex) { return (anIndex >= 0 && anIndex <= 15) || anIndex == 255; }

	// Chat and movement orders (232 to 242).
	bool PrivChatOrMove(PLG_Game& aGame, PLCO_IPlayer* aSender, u16 anId, UnitChecks& aUnits, Fields& aFields)
	{
		switch (anId)
		{
		case 232:
		{
			const std::u16string& text = aFields.Wide();
			return aGame.SendChat(aSender, text.c_str(), aFields.Int() != 0);
		}
		case 233:
		{
			const std::u16string& text = aFields.Wide();
			const s64 receiver = aFields.Int();
			// The index is checked before it is cut to 8 bits; 256 would otherwise become 0 and
			// the message would reach player 0.
			return PrivIsPlayerIndex(receiver) ? aGame.SendChatPrivate(aSender, text.c_str(), u8(receiver)) : true;
		}
		case 235:
		{
			const s64 unit = aFields.Int();
			// True here means the order is dropped and the rest of the message goes on. Only a
			// false from the game ends the parse. The unit checks of the other commands follow the
			// same pattern.
			return aUnits.Owned(unit) ? aGame.Stop(aSender, u16(unit)) : true;
		}
		case 236: return aGame.StopSquad(aSender, u16(aFields.Int()));
		case 237:
		{
			const s64 unit = aFields.Int();
			const f32* target = aFields.Vector();
			const f32 value1 = aFields.Float();
			const f32 value2 = aFields.Float();
			const bool queued = aFields.Int() != 0;
			const bool flag = aFields.Int() != 0;
			const s64 pathType = aFields.Int();
			// Checked after all values are read, so the reads above stay a plain picture of the
			// wire order.
			if (!aUnits.CanMove(unit))
				return true;
			return aGame.MoveToPosition(aSender, u16(unit), target[0], target[1], target[2], value1, value2, queued,
				PLCO_IGame::MakeOrderFlags(flag, false, s32(pathType)));
		}
		case 238:
		{
			const f32 value = aFields.Float();
			const bool flag1 = aFields.Int() != 0;
			const bool flag2 = aFields.Int() != 0;
			const s64 value2 = aFields.Int();
			(void)aFields.Int();
			// Three lists that run in step: one id and one heading per unit but two floats of
			// target. Three accepted units give 3 ids, 3 headings and 6 target values.
			std::vector<u16> ids;
			std::vector<f32> headings;
			std::vector<f32> targets;
			for (s64 i = 0, count = aFields.Int(); i < count; ++i)
			{
				const s64 unit = aFields.Int();
				const f32* offset = aFields.Vector();
				const f32 heading = aFields.Float();
				// A unit is skipped only after its id, offset and heading have been read,
				// otherwise the next unit would start in the middle of this one. Nothing is added
				// to any of the lists, which keeps them in step.
				if (ids.size() >= ourMaxListEntries || !aUnits.Owned(unit))
					continue;
				ids.push_back(u16(unit));
				headings.push_back(heading);
				targets.push_back(offset[0]);
				targets.push_back(offset[1]);
			}
			// If no unit is left after the checks, the game is not asked at all.
			if (ids.empty())
				return true;
			// The path type is shifted into place and then masked, so a value too large for its
			// field cannot set the bits of other flags.
			const u32 flags = (flag1 ? PLCO_IGame::ORDER_BACKWARDS : 0u) | (flag2 ? PLCO_IGame::ORDER_QUEUED : 0u)
				| ((u32(value2) << PLCO_IGame::ORDER_PATH_TYPE_SHIFT) & PLCO_IGame::ORDER_PATH_TYPE_BITS);
			return aGame.MoveFormationToPosition(aSender, u32(ids.size()), ids.data(), headings.data(), targets.data(), value, flags);
		}
		case 239:
		{
			// Two values between the floats and the last number are read and dropped; without
			// those reads the last argument would take the wrong value.
			const s64 squad = aFields.Int();
			const f32* target = aFields.Vector();
			const f32 value1 = aFields.Float();
			const f32 value2 = aFields.Float();
			(void)aFields.Int();
			(void)aFields.Int();
			return aGame.MoveSquadToPosition(aSender, u32(squad), target[0], target[1], target[2], value1, value2, u16(aFields.Int()));
		}
		case 240:
		{
			const s64 unit = aFields.Int();
			const s64 followed = aFields.Int();
			const f32 value = aFields.Float();
			return aUnits.CanMove(unit) ? aGame.MoverFollow(aSender, u16(unit), u16(followed), value) : true;
		}
		case 241:
		{
			const s64 unit = aFields.Int();
			std::vector<f32> points;
			// The points come before four more values, so the whole list is read even if the unit
			// turns out not to be the sender's.
			for (s64 i = 0, count = aFields.Int(); i < count; ++i)
			{
				const f32* point = aFields.Vector();
				points.insert(points.end(), point, point + 3);
			}
			const f32 value1 = aFields.Float();
			const f32 value2 = aFields.Float();
			const bool flag1 = aFields.Int() != 0;
			const bool flag2 = aFields.Int() != 0;
			if (!aUnits.CanMove(unit))
				return true;
			// Each point added three floats, so 12 floats are passed as 4 points.
			return aGame.SetPatrolRoute(aSender, u16(unit), u32(points.size() / 3), points.data(), value1, value2,
				PLCO_IGame::MakeOrderFlags(flag1, flag2, -1));
		}
		case 242:
		{
			const s64 unit = aFields.Int();
			const f32* target = aFields.Vector();
			// The game takes only the first two parts of the position for this order.
			return aUnits.CanMove(unit) ? aGame.DivizizarLongMove(aSender, u16(unit), target[0], target[1]) : true;
		}
		default: return true;
		}
	}

	// Attack and direct-fire orders (243 to 255, 259).
	bool PrivAttack(PLG_Game& aGame, PLCO_IPlayer* aSender, u16 anId, UnitChecks& aUnits, Fields& aFields)
	{
		switch (anId)
		{
		case 243:
		{
			const s64 unit = aFields.Int();
			const bool queued = aFields.Int() != 0;
			const f32* target = aFields.Vector();
			// The unit must belong to the sender and have a shooter; the position is passed on as
			// it came.
			return aUnits.ArmedOwned(unit) ? aGame.AttackPosition(aSender, u16(unit), queued, target[0], target[1], target[2]) : true;
		}
		case 244:
		{
			const s64 unit = aFields.Int();
			const bool queued = aFields.Int() != 0;
			const s64 target = aFields.Int();
			// The target only has to exist. Whose unit it is, is not tested here.
			return aUnits.ArmedOwned(unit) && aUnits.Valid(target) ? aGame.AttackUnit(aSender, u16(unit), queued, u16(target)) : true;
		}
		case 245:
		{
			// The attackers must be the sender's own units, not only valid ones.
			std::vector<u16> attackers = PrivUnitList(aFields, [&](s64 aUnit) { return aUnits.Owned(aUnit); });
			(void)aFields.Int();
			(void)aFields.Int();
			// The two values dropped above stand between the two lists on the wire. Targets may be
			// anyone's units, unlike the attackers.
			std::vector<u16> targets = PrivUnitList(aFields, [&](s64 aUnit) { return aUnits.Valid(aUnit) != nullptr; });
			if (attackers.empty() || targets.empty())
				return true;
			return aGame.AttackUnitsAsSubGroup(aSender, u32(attackers.size()), attackers.data(), u32(targets.size()), targets.data());
		}
		case 246:
		{
			const s64 unit = aFields.Int();
			const s64 target = aFields.Int();
			return aUnits.Valid(target) ? aGame.AttackUnitWithSquad(aSender, u16(unit), u16(target)) : true;
		}
		case 247:
		{
			const s64 unit = aFields.Int();
			const bool queued = aFields.Int() != 0;
			const bool flag = aFields.Int() != 0;
			std::vector<u16> targets = PrivUnitList(aFields, [&](s64 aUnit) { return aUnits.Valid(aUnit) != nullptr; });
			// The command needs a shooter of the sender's and at least one target that exists.
			// Targets that are gone have already been left out, so the rest are still attacked.
			if (!aUnits.ArmedOwned(unit) || targets.empty())
				return true;
			return aGame.AttackUnits(aSender, u16(unit), u32(targets.size()), targets.data(), queued, flag);
		}
		case 248:
		{
			const s64 unit = aFields.Int();
			const bool queued = aFields.Int() != 0;
			const bool flag = aFields.Int() != 0;
			// Building ids are kept in 32 bits, so PrivUnitList, which returns 16-bit ids, cannot
			// be used. The rule is the same: read all, keep at most 255 that exist.
			std::vector<u32> buildings;
			for (s64 i = 0, count = aFields.Int(); i < count; ++i)
			{
				const s64 building = aFields.Int();
				if (buildings.size() < ourMaxListEntries && aUnits.Building(building))
					buildings.push_back(u32(building));
			}
			if (!aUnits.ArmedOwned(unit) || buildings.empty())
				return true;
			return aGame.AttackBuildings(aSender, u16(unit), u32(buildings.size()), buildings.data(), queued, flag);
		}
		case 249:
		{
			std::vector<u16> attackers = PrivUnitList(aFields, [&](s64 aUnit) { return aUnits.Owned(aUnit); });
			const bool flag1 = aFields.Int() != 0;
			(void)aFields.Int();
			const s64 building = aFields.Int();
			if (attackers.empty())
				return true;
			return aGame.AttackBuildingAsSubGroup(aSender, u32(attackers.size()), attackers.data(), u32(building), flag1);
		}
		case 250:
		{
			const s64 building = aFields.Int();
			std::vector<u16> targets = PrivUnitList(aFields, [&](s64 aUnit) { return aUnits.Valid(aUnit) != nullptr; });
			if (!aUnits.Building(building) || targets.empty())
				return true;
			return aGame.BuildingAttackUnits(aSender, u32(building), u32(targets.size()), targets.data());
		}
		case 251:
		{
			const s64 building = aFields.Int();
			const s64 target = aFields.Int();
			// Both buildings must exist, or the order is dropped without asking the game.
			return aUnits.Building(building) && aUnits.Building(target) ? aGame.BuildingAttackBuilding(aSender, u32(building), u32(target)) : true;
		}
		case 252:
		{
			const s64 unit = aFields.Int();
			return aUnits.ArmedOwned(unit) ? aGame.StopAttacking(aSender, u16(unit)) : true;
		}
		case 253:
		{
			const s64 unit = aFields.Int();
			const bool flag = aFields.Int() != 0;
			return aUnits.ArmedOwned(unit) ? aGame.DirectAttackShoot(aSender, u16(unit), flag) : true;
		}
		case 254:
		{
			const s64 unit = aFields.Int();
			const f32* aim = aFields.Vector();
			return aUnits.ArmedOwned(unit) ? aGame.DirectAttackAim(aSender, u16(unit), aim[0], aim[1], aim[2]) : true;
		}
		case 255:
		{
			// The unit that aims is the aSender's; its target is any armed unit.
			const s64 unit = aFields.Int();
			const s64 target = aFields.Int();
			return aUnits.ArmedOwned(unit) && aUnits.Armed(target) ? aGame.DirectAttackAimUnit(aSender, u16(unit), u16(target)) : true;
		}
		case 259:
		{
			const s64 unit = aFields.Int();
			const s64 on = aFields.Int();
			// The mode goes on as a number cut to 8 bits, not as a yes or no like most flags here.
			return aUnits.ArmedOwned(unit) ? aGame.SetDirectFireMode(aSender, u16(unit), u8(on)) : true;
		}
		default: return true;
		}
	}

	// Containers, buildings, repairs and unit settings (260 to 270).
	bool PrivUnitCommand(PLG_Game& aGame, PLCO_IPlayer* aSender, u16 anId, UnitChecks& aUnits, Fields& aFields)
	{
		switch (anId)
		{
		case 260:
		{
			const s64 unit = aFields.Int();
			const s64 container = aFields.Int();
			const bool flag = aFields.Int() != 0;
			const PLG_Unit* box = aUnits.Container(container);
			if (!box || !aUnits.Owned(unit))
				return true;
			const PLCO_IPlayer* owner = box->GetPlayer();
			// A container may have no owner and an owner may have no record, so both are tested
			// before the team is read.
			const PLCO_PlayerInfo* ownerRecord = owner ? owner->GetPlayerInfo() : nullptr;
			// Loading is allowed into a container of the sender's team or one whose owner is on
			// team 0.
			const bool allowedFlag = aSender->IsOnSameTeam(owner) || (ownerRecord && ownerRecord->myTeam == 0);
			return allowedFlag ? aGame.SquadLoadContainer(aSender, u16(unit), u16(container), flag) : true;
		}
		case 261:
		{
			// The container comes first here and the unit second, the other way round from 260.
			// This command is also stricter: the container needs an owner on the sender's team,
			// and team 0 is no exception.
			const s64 container = aFields.Int();
			const s64 unit = aFields.Int();
			const bool flag = aFields.Int() != 0;
			const PLG_Unit* box = aUnits.Container(container);
			if (!box || !aUnits.Owned(unit) || !box->GetPlayer() || !aSender->IsOnSameTeam(box->GetPlayer()))
				return true;
			return aGame.ContainerLoad(aSender, u16(container), u16(unit), flag);
		}
		case 262:
		{
			const s64 container = aFields.Int();
			const s64 passenger = aFields.Int();
			const bool flag = aFields.Int() != 0;
			// Either side may ask: the owner of the container can put a passenger out, and the
			// owner of the passenger can take it out of someone else's container.
			if (!aUnits.Container(container) || !aUnits.Valid(passenger) || !(aUnits.Owned(container) || aUnits.Owned(passenger)))
				return true;
			return aGame.ContainerUnload(aSender, u16(container), u16(passenger), flag);
		}
		case 263:
		{
			const s64 container = aFields.Int();
			const bool flag = aFields.Int() != 0;
			const PLG_Unit* box = aUnits.Container(container);
			// A player who does not own the container may still give this order if one of the
			// player's own units is inside.
			if (!box || !(aUnits.Owned(container) || aUnits.HasPassengerIn(*box)))
				return true;
			return aGame.ContainerUnloadAll(aSender, u16(container), flag);
		}
		case 264:
		{
			const s64 unit = aFields.Int();
			const s64 building = aFields.Int();
			const bool flag1 = aFields.Int() != 0;
			const bool flag2 = aFields.Int() != 0;
			return aUnits.Owned(unit) ? aGame.ResidentEnterBuilding(aSender, u16(unit), u32(building), flag1, flag2) : true;
		}
		case 265:
		{
			std::vector<u32> types;
			// One unknown type spoils the whole payload. Once the flag is false no more types are
			// looked up, but the loop still reads them all.
			bool knownFlag = true;
			for (s64 i = 0, count = aFields.Int(); i < count; ++i)
			{
				const s64 type = aFields.Int();
				knownFlag = knownFlag && aGame.GetUnitTypes() && aGame.GetUnitTypes()->GetUnitTypeById(u32(type));
				types.push_back(u32(type));
			}
			// Unlike a failed unit check, an unknown type returns false, so the failure line of
			// 265 is logged and Parse stops.
			return knownFlag && aGame.SpawnerSetPayload(aSender, u8(types.size()), types.data());
		}
		case 266:
		{
			const s64 unit = aFields.Int();
			return aUnits.Owned(unit) ? aGame.BlowerBlow(aSender, u16(unit)) : true;
		}
		case 267:
		{
			const s64 unit = aFields.Int();
			const s64 target = aFields.Int();
			const bool flag = aFields.Int() != 0;
			// The repairer must be the sender's; the target may be any unit that exists.
			return aUnits.Owned(unit) && aUnits.Valid(target) ? aGame.RepairerRepair(aSender, u16(unit), u16(target), flag) : true;
		}
		case 268:
		{
			const s64 unit = aFields.Int();
			const f32* position = aFields.Vector();
			const f32 value = aFields.Float();
			const bool flag = aFields.Int() != 0;
			return aUnits.Owned(unit) ? aGame.LayBridge(aSender, u16(unit), position[0], position[1], position[2], value, flag) : true;
		}
		case 269:
		{
			const s64 unit = aFields.Int();
			const s64 behaviour = aFields.Int();
			return aUnits.Owned(unit) ? aGame.SetUnitFireBehaviour(aSender, u16(unit), u8(behaviour)) : true;
		}
		case 270:
		{
			const s64 unit = aFields.Int();
			const s64 owner = aFields.Int();
			// The new owner is checked before it is cut to 8 bits, as for the private chat: 256
			// would become player 0.
			return aUnits.Owned(unit) && PrivIsPlayerIndex(owner) ? aGame.SetUnitOwner(aSender, u16(unit), u8(owner)) : true;
		}
		default: return true;
		}
	}

	// Spawners, support, match flow, votes, requests and abilities.
	bool PrivMatchCommand(PLG_Game& aGame, PLCO_IPlayer* aSender, u16 anId, UnitChecks& aUnits, Fields& aFields)
	{
		switch (anId)
		{
		case 256: return aGame.SpawnerStartSpawn(aSender, aFields.Int() != 0);
		case 257:
		{
			const f32* point = aFields.Vector();
			return aGame.SpawnerSetRallyPoint(aSender, point[0], point[1], point[2]);
		}
		case 258:
		{
			const f32* point = aFields.Vector();
			return aGame.SpawnerSetSpawnPosition(aSender, point[0], point[1], point[2]);
		}
		case 271:
		{
			// Item and both positions are read one by one, since their order in the message is
			// fixed and that of call arguments is not.
			const s64 item = aFields.Int();
			const f32* position1 = aFields.Vector();
			const f32* position2 = aFields.Vector();
			return aGame.UseSupportThing(aSender, u32(item), position1[0], position1[1], position1[2], position2[0], position2[1], position2[2]);
		}
		case 272: return aGame.StartSupportThingCooldown(aSender, u32(aFields.Int()));
		case 273:
		{
			const f32* position = aFields.Vector();
			return aGame.MapSignal(aSender, position[0], position[1], position[2]);
		}
		case 277: return aGame.MessageBoxClosed(aSender, u32(aFields.Int()));
		case 278: return aGame.EventStringDone(aSender, u32(aFields.Int()));
		case 279: return aGame.SetPauseState(aSender, aFields.Int() != 0);
		case 280:
		{
			std::vector<u32> types;
			for (s64 i = 0, count = aFields.Int(); i < count; ++i)
				types.push_back(u32(aFields.Int()));
			// The types are not looked up here as they are for 265; the game's answer alone
			// decides.
			return aGame.DeployStartingUnits(aSender, u32(types.size()), types.data());
		}
		case 281: return aGame.PlayerSetRole(aSender, u32(aFields.Int()), 0);
		case 282: return aGame.PlayerSetESLFreeRole(aSender, aFields.Int() != 0);
		case 283: return aGame.PlayerJoinTeam(aSender, s32(aFields.Int()), false, true);
		case 284: return aGame.SpectatorJoinTeam(aSender, s32(aFields.Int()));
		case 285:
		{
			// The first four values need locals to keep their order. The text is the last one and
			// the only read left in the call, so it can stand there.
			const s64 value1 = aFields.Int();
			const s64 value2 = aFields.Int();
			const s64 value3 = aFields.Int();
			const f32 value4 = aFields.Float();
			(void)aGame.MakeVote(aSender, s32(value1), u32(value2), s32(value3), value4, aFields.Text().c_str());
			return true;
		}
		// Only 1 is a yes. Any other number, 2 for example, counts as a no, where other flags take
		// every value but 0 as set. The result is dropped, so a refused vote does not end the
		// parse.
		case 286: (void)aGame.Vote(aSender, aFields.Int() == 1); return true;
		case 287: return aGame.EnterDirectControlModeForUnit(aSender, u16(aFields.Int()));
		case 288: return aGame.SwitchDirectFireUnit(aSender, u16(aFields.Int()));
		case 289: (void)aGame.PlayerSetMatchReady(aSender); return true;
		case 290: return aGame.CancelResupplySquad(aSender, u16(aFields.Int()));
		case 291: return aGame.ResupplySquad(aSender, u16(aFields.Int()));
		case 292:
		{
			// The game takes an amount of 0 to 255: a negative one would take
			// points from the ally.
			const s64 amount = aFields.Int();
			const s64 ally = aFields.Int();
			// Both numbers are checked before they are cut to 8 bits: an amount of -1 would become
			// 255 and 256 would become 0. Values out of range are dropped and the parse goes on.
			if (amount >= 0 && amount <= 255 && PrivIsPlayerIndex(ally))
				(void)aGame.GiveAllyTA(aSender, u8(ally), u8(amount));
			return true;
		}
		case 293: return aGame.UnitClearOrderQueue(aSender, u16(aFields.Int()));
		case 294:
		{
			// Of the position only the first two parts are passed on. The text is the last value,
			// so it is read inside the call. A refused request does not end the parse.
			const s64 kind = aFields.Int();
			const s64 value = aFields.Int();
			const f32* position = aFields.Vector();
			const s64 target = aFields.Int();
			(void)aGame.SendRequest(aSender, s32(kind), s32(value), position[0], position[1], u32(target), aFields.Wide().c_str());
			return true;
		}
		case 295: (void)aGame.AcceptRequest(aSender, u32(aFields.Int())); return true;
		case 296:
		case 297:
		case 298:
		case 299:
		case 300:
		case 301:
		{
			// Special-ability units travel as SH: a negative id names no unit.
			const s64 unit = aFields.Int();
			// All six ability commands begin with unit and ability, so these are read and the unit
			// checked once. The inner switch then reads what differs.
			const u16 ability = u16(aFields.Int());
			if (!aUnits.Valid(unit))
				return true;
			switch (anId)
			{
		case 296: return aGame.UseSpecialAbility(aSender, ability, u32(unit));
			case 297:
			{
				const f32* position1 = aFields.Vector();
				const f32* position2 = aFields.Vector();
				return aGame.UseSpecialAbility(aSender, ability, u32(unit), position1[0], position1[1], position1[2], position2[0], position2[2], 0);
			}
			case 298:
			{
				const s64 target = aFields.Int();
				// The target needs its own check, since the one above covered only the unit that
				// uses the ability.
				return aUnits.Valid(target) ? aGame.UseSpecialAbilityOnUnit(aSender, ability, u32(unit), u16(target)) : true;
			}
			case 299: return aGame.UseSpecialAbilityOnBuilding(aSender, ability, u32(unit), u32(aFields.Int()));
			case 300: return aGame.UseSpecialAbilityOnProp(aSender, ability, u32(unit), u32(aFields.Int()));
			// Of the six ids only 301 is left for this branch.
			default: return aGame.EndProcessingSpecialAbility(aSender, ability, u32(unit));
			}
		}
		case 302: return aGame.SetPlayerLANName(aSender, aFields.Wide().c_str());
		case 303: return aGame.DisbandUnit(aSender, u16(aFields.Int()));
		case 304:
		{
			// Both arrays are indexed by the value's place in the message, so each place is filled
			// in just one of them: place 3 is n[3], and a[3] stays unset and is not used. The call
			// below must pick the same array for each place as integerFlag does, so a change to
			// one needs a change to the other.
			f32 a[14];
			s32 n[14];
			for (u32 i = 0; i < 14; ++i)
			{
				const bool integerFlag = i == 3 || i == 7 || i == 9 || i == 11 || i == 13;
				if (integerFlag)
					n[i] = s32(aFields.Int());
				else
					a[i] = aFields.Float();
			}
			return aGame.SendCameraStatistics(aSender, a[0], a[1], a[2], n[3], a[4], a[5], a[6], n[7], a[8], n[9], a[10], n[11], a[12], n[13]);
		}
		default: return true;
		}
	}
}

// Takes over the connection, which the destructor closes and deletes. The factory is only borrowed
// and may be null, so each use of it is checked. A null name becomes an empty one.
PLR_Client::PLR_Client(const char16_t* aName, u8 aSlot, u32 aSerial, QN_Connection* aConnection, s32 aVoiceKey, TVNR_ClientFactory* aFactory)
	: myMessage(ourMessageSize), myConnection(aConnection), myFactory(aFactory), myName(aName ? aName : u""), mySerial(aSerial),
	  myVoiceKey(aVoiceKey), mySlot(aSlot)
{
	QC_LOG("Writing CLIENT_ID");
	(void)Send(nullptr);
}

// The order matters: Send still uses the player and the connection, so waiting messages go out
// first. The player is then released, because it refers to this client, and the connection goes
// last.
PLR_Client::~PLR_Client()
{
	(void)Send(myGame);
	ReleasePlayer();
	QN_Connection::CloseAndDelete(myConnection);
}

PLCO_IPlayer* PLR_Client::GetPlayer() const
{
	return myPlayer;
}

const char* PLR_Client::GetAddress() const
{
	return myConnection ? myConnection->GetName() : "";
}

PLCO_PlayerInfoTable* PLR_Client::PrivPlayerTable() const
{
	// Null without a factory, so callers must test the result before they look up a record.
	return myFactory ? myFactory->GetPlayerTable() : nullptr;
}

bool PLR_Client::Receive(PLG_Game* aGame)
{
	myGame = aGame;
	// Without a connection there is nothing to receive, and false reports the client as lost.
	if (!myConnection)
		return false;
	QN_ReadMessage message(ourMessageSize);
	switch (message.ReceiveFromConnection(*myConnection))
	{
	// A client that has sent nothing new is still connected, so this counts as success.
	case QN_CONN_NODATA: return true;
	case QN_CONN_BROKEN: QC_LOG("PLR_Client::Receive(): QN_CONN_BROKEN"); return false;
	default: return Parse(aGame, message);
	}
}

// Returns true once the whole message is used up. An incomplete id, an unknown id, missing values
// or a failed command returns false, and whatever follows in the message is not read. Commands
// before that point have already taken effect.
bool PLR_Client::Parse(PLG_Game* aGame, QN_ReadMessage& aMessage)
{
	myGame = aGame;
	PLR_WireMessage command;
	while (!aMessage.AtEnd())
	{
		u16 id = 0;
		if (!aMessage.ReadDelimiter(id))
		{
			QC_LOG("Read incomplete delimiter.");
			return false;
		}
		// The id decides how the values behind it are read, so after an unknown one the start of
		// the next command cannot be found.
		if (!PLR_MessageTable::FindCommand(id))
		{
			QC_LOG("unknown command '%d'", s32(id));
			return false;
		}
		if (!command.Read(aMessage, id, true))
		{
			QC_LOG("PLR_Client::Parse(): command %d cut short", s32(id));
			return false;
		}
		// Every command but the acknowledgement counts as the sender's
		// activity.
		if (aGame && myPlayer && id != PLR_CMD_ACKNOWLEDGE)
			if (PLG_Player* record = aGame->GetPlayers().FindPlayer(myPlayer))
				record->myLastActivityTime = QI_Time::ourCurrentTime.load();
		// This command and the next are handled before the test for game and player, because a
		// client can send them while there is no game.
		if (id == PLR_CMD_PLAYER_INFO)
		{
			if (!PrivPlayerInfo(command))
			{
				QC_ERROR("%s", PrivFailureLine(id));
				return false;
			}
			continue;
		}
		if (id == PLR_CMD_PLAYER_HAVE_FINISHED_LOADING)
		{
			if (!PrivFinishedLoading(aGame))
			{
				QC_ERROR("%s", PrivFailureLine(id));
				return false;
			}
			continue;
		}
		// The command has been read in full by now, so dropping it leaves the message at the start
		// of the next one. This also covers commands that follow an exit in the same message, when
		// the player is already released.
		if (!aGame || !myPlayer)
			continue;
		if (!PrivDispatch(*aGame, command))
		{
			QC_ERROR("%s", PrivFailureLine(id));
			return false;
		}
	}
	return true;
}

bool PLR_Client::PrivPlayerInfo(const PLR_WireMessage& aCommand)
{
	Fields fields(aCommand);
	const s64 index = fields.Int();
	const std::u16string& name = fields.Wide();
	// A client names only its own slot: another slot's record is not its
	// to rename or reset.
	if (index < 0 || index > 15 || index != s64(mySlot))
		return false;
	// A missing table or record is not the client's doing, so the command counts as handled.
	PLCO_PlayerInfoTable* table = PrivPlayerTable();
	PLCO_PlayerInfo* record = table ? table->GetPlayer(u32(index)) : nullptr;
	if (!record)
		return true;
	// The command comes right after the approval, when the factory has
	// already added the client's player to the match: its slot stays in use,
	// or the match's lists (the end screen, the server's player list) would
	// leave the player out.
	const u8 inUse = myPlayer ? record->myReadyFlag : u8(0);
	// Set writes the whole record, so the voice key and the admin right are passed back in to keep
	// them. Without that, a client sending its name would lose both.
	record->Set(inUse, 0, name.c_str(), "", 0, 0, record->myVoiceKey, record->myAdminFlag != 0);
	return true;
}

// Counts down the game starts sent by SendGameStart and acts only on the answer to the last. With
// two starts outstanding, the first answer lowers the count to 1 and returns; the second lowers it
// to 0 and tells the game.
bool PLR_Client::PrivFinishedLoading(PLG_Game* aGame)
{
	// A client that answers more game starts than it was sent does not
	// push the count below zero.
	if (myOutstandingGameStarts > 0)
		--myOutstandingGameStarts;
	if (aGame)
	{
		if (myOutstandingGameStarts != 0 || !myPlayer)
			return true;
		if (!aGame->PlayerHaveFinishedLoading(myPlayer))
			return false;
		// A player the match slot memory kept goes back into its team once
		// it is in the match.
		if (const s32 team = myFactory ? myFactory->GetMatchSlotTeam(mySlot) : -1; team > 0)
		{
			// Without a factory the team is -1, and only teams above 0 are restored. The result of
			// the join is dropped, so a player whose team cannot be restored stays in the match.
			QC_LOG("PLR_Client: slot %u keeps team %d", u32(mySlot), team);
			(void)aGame->PlayerJoinTeam(myPlayer, team, true, false);
		}
		return true;
	}
	// With no game to tell, the answer is kept in the flag, and again only the answer to the last
	// start counts.
	if (myOutstandingGameStarts == 0)
		myFinishedLoadingFlag = true;
	QC_LOG("- NO GAME!");
	return true;
}

// Called by Parse only when there is a player, which is why the sender is used without a null
// check.
bool PLR_Client::PrivDispatch(PLG_Game& aGame, const PLR_WireMessage& aCommand)
{
	PLCO_IPlayer* sender = myPlayer;
	UnitChecks units(aGame, *sender);
	Fields fields(aCommand);
	const u16 id = aCommand.myId;
	switch (id)
	{
	case PLR_CMD_GAME_EXIT_GAME:
		(void)aGame.ExitGame(sender);
		// The game is told first, as it needs the player that is given up here. The sender must
		// not be used after this line. With myPlayer now null, Parse drops the remaining commands
		// of the message.
		ReleasePlayer();
		return true;
	case 276:
	{
		std::string name = fields.Text();
		if (name.size() > ourMaxEventNameChars)
			name.resize(ourMaxEventNameChars);
		// One letter per argument says how its value is read. Letters "if" with the values 5 and
		// 0.5 give the text "5,0.5". Other letters than i, f and s take no value and add nothing.
		const std::string kinds = fields.Text();
		std::string arguments;
		for (char kind : kinds)
		{
			// Made new and zeroed for each letter, so nothing of the previous argument can be left
			// in it.
			char text[32] = {};
			if (kind == 'i')
				std::snprintf(text, sizeof(text), "%d", s32(fields.Int()));
			else if (kind == 'f')
				std::snprintf(text, sizeof(text), "%g", f64(fields.Float()));
			else if (kind == 's')
				(void)fields.Text();
			else
				continue;
			arguments += arguments.empty() ? text : std::string(",") + text;
		}
		return aGame.PlayerEvent(sender, name.c_str(), arguments.c_str());
	}
	case 306:
	{
		(void)aGame.AdminPassword(sender, fields.Wide().c_str());
		// The right belongs to this connection in this slot (not to its
		// address) and carries over to the next match of the cycle.
		const PLCO_PlayerInfo* record = sender->GetPlayerInfo();
		// The right is read back from the record after the game has handled the password, so the
		// factory stores what the game decided, whether granted or not.
		if (myFactory && record)
			myFactory->SetSlotAdmin(record->myAdminFlag != 0, mySlot);
		return true;
	}
	// Both are accepted without any work; their values were already read by Parse.
	case 305:
	case PLR_CMD_ACKNOWLEDGE:
		return true;
	default:
		break;
	}
	// The tests depend on their order, and each helper returns true for an id it does not know.
	// 257 is above 255, is not 259 and is below 260, so it passes all three and ends in
	// PrivMatchCommand. A new id must be handled in the helper that its range leads to.
	if (id <= 242)
		return PrivChatOrMove(aGame, sender, id, units, fields);
	if (id <= 255 || id == 259)
		return PrivAttack(aGame, sender, id, units, fields);
	if (id >= 260 && id <= 270)
		return PrivUnitCommand(aGame, sender, id, units, fields);
	return PrivMatchCommand(aGame, sender, id, units, fields);
}

bool PLR_Client::Send(PLG_Game* aGame)
{
	myGame = aGame;
	// Scores are flushed before the buffer is looked at, so whatever this adds to the buffer
	// leaves in the same call.
	if (myPlayer)
		myPlayer->FlushPendingScores(false);
	if (!myMessage.IsEmpty() && myConnection)
	{
		if (myMessage.SendMe(*myConnection, false) == QN_CONN_BROKEN)
		{
			QC_LOG("PLR_Client::Send(): failed to send reliably");
			// The buffer is emptied after a failure too, so the lost bytes are not tried again by
			// a later Send, such as the one in the destructor.
			myMessage.Clear();
			return false;
		}
		myMessage.Clear();
	}
	const f64 now = f64(QI_Time::ourCurrentTime.load());
	// Opens the gate for at most one call per frame interval, however often Send runs. The next
	// time counts from now and not from the time that was due, so a late call moves the rhythm on
	// instead of causing several frames in a row to catch up.
	myFrameGateFlag = now > myNextFrameTime;
	if (myFrameGateFlag)
		myNextFrameTime = now + 1.0 / ourFrameRate;
	// Checked even when there was nothing to send, so a broken connection is reported by an idle
	// client as well.
	return myConnection && myConnection->GetStatus() != QN_CONN_BROKEN;
}

bool PLR_Client::CreatePlayer(PLG_Game* aGame)
{
	myGame = aGame;
	// Without a match there is nothing to join, which counts as success.
	if (!aGame)
		return true;
	// A second player would overwrite the pointer to the first, which would then not be released.
	if (myPlayer)
		return false;
	PLCO_PlayerInfoTable* table = PrivPlayerTable();
	if (!table || !myFactory)
		return false;
	// The player gets a reference to this client, which is why ReleasePlayer detaches it before
	// letting it go.
	myPlayer = new PLR_Player(*table, mySlot, *this, aGame->GetBuildingTypes(), myFactory->myPlayingTeams);
	if (PLCO_PlayerInfo* record = table->GetPlayer(mySlot))
	{
		// Name and voice key go into the record before AddPlayer, so the game finds them there
		// when the player enters.
		record->SetName(myName.c_str());
		record->myVoiceKey = myVoiceKey;
	}
	QC_LOG("PLR_Client: the player of slot %u enters the match at %.2f s of game time", u32(mySlot), double(aGame->GetElapsedTime()));
	// If the game refuses the player, myPlayer stays set; ReleasePlayer frees it later, at the
	// latest from the destructor.
	return aGame->AddPlayer(myPlayer, 1);
}

bool PLR_Client::SendGameStart(PLG_Game* aGame)
{
	myGame = aGame;
	if (!aGame)
		return true;
	// Each start sent is one answer to wait for; PrivFinishedLoading takes it off again.
	++myOutstandingGameStarts;
	PLCO_PlayerInfoTable* table = PrivPlayerTable();
	const TVNO_GameSetup* setup = table ? table->myGameSetup : nullptr;
	TVNO_GameSetup defaults;
	// Without a setup the default values are sent, so the message has the same fields in either
	// case. The defaults object is declared outside the choice because s may refer to it until the
	// message is written.
	const TVNO_GameSetup& s = setup ? *setup : defaults;
	const PLCO_MissionInfo* mission = aGame->GetMissionInfo();
	// A missing mission or a mission without a name is sent as an empty name.
	const char16_t* missionName = mission && mission->GetMissionName() ? mission->GetMissionName() : u"";
	PLR_WireMessage start(PLR_MSG_GAME_START);
	// The order and kind of these values are the layout of the message, so a field added, removed
	// or moved here must change in the same way where the message is described and read.
	start.Wide(missionName)
		.Text(s.myMapName.c_str())
		.Wide(s.myGameName)
		.Int(s.myMatchModeFlag ? 1 : 0)
		.Int(s.myIsTournamentMatchFlag ? 1 : 0)
		.Int(s.myIsClanMatchFlag ? 1 : 0)
		.Int(s.myMapFlag)
		.Int(s.myFPMModeFlag ? 1 : 0)
		.Int(s.myModId)
		.Int(s.myAllowSpectatingFlag ? 1 : 0)
		.Int(s.myAllowFreeSpectatingFlag ? 1 : 0)
		.Int(s.mySpectatorVoteFlag ? 1 : 0)
		.Int(s.myTeamsAreLockedFlag ? 1 : 0)
		.Int(u32(s.myMinPlayersPerTeam))
		.Int(u32(s.myMaxPlayers))
		.Int(u32(s.myBotMode))
		.Int(s.myRoleSelectionValue)
		.Int(s.myRankedFlag ? 1 : 0)
		.Int(s.myHandicapFlag ? 1 : 0)
		.Int(s.myESLFreeRoleFlag ? 1 : 0)
		.Int(s.myTeamBalanceFlag ? 1 : 0)
		.Text(s.myLongText)
		.Int(s.myKeepTeamsFlag ? 1 : 0);
	if (!start.Write(myMessage, false))
		return false;
	// This is a copy, because CensorText below changes the characters in place; the factory's own
	// text stays as it was.
	std::u16string motd = myFactory ? myFactory->GetMessageOfTheDay() : std::u16string();
	// A registered server's message of the day carries no banned word.
	if (QVH_TrackableServer* registration = QVH_TrackableServer::GetInstance())
		registration->CensorText(motd.data());
	// Long texts are split: one of two and a half segments goes out as three messages, the last
	// one shorter, because substr stops at the end of the text. An empty text sends no segment.
	for (size_t offset = 0; offset < motd.size(); offset += ourMotdSegmentChars)
	{
		PLR_WireMessage segment(PLR_MSG_MOTD_SEGMENT);
		segment.Wide(motd.substr(offset, ourMotdSegmentChars).c_str());
		if (!segment.Write(myMessage, false))
			return false;
	}
	// A client that joins a match already over sees its end at once.
	TVNG_GameMode* mode = aGame->GetGameMode();
	// The player must already be in the game's list, so this has an effect only if CreatePlayer
	// ran before.
	if (mode && mode->IsGameOver() && myPlayer && aGame->GetPlayers().FindPlayer(myPlayer))
	{
		(void)myPlayer->SetGameModeData_Int(2, 2);
		aGame->GetPlayers().ReportPlayerStats(s32(mySlot));
		(void)myPlayer->TeamWins(mode->GetWinner(), 2);
	}
	return true;
}

void PLR_Client::ReleasePlayer()
{
	// Can be called again after the player is gone, as happens when a client that left the match
	// is destroyed.
	if (!myPlayer)
		return;
	PLR_Player* player = myPlayer;
	// The pointer is cleared first, so anything that calls back into this client during the steps
	// below finds no player.
	myPlayer = nullptr;
	// The factory may keep the player longer than this client lives, so the link back must be cut
	// before the handover.
	player->DetachClient();
	// Ownership goes to the factory, which decides when the player ends. Without a factory nobody
	// else would delete it.
	if (myFactory)
		myFactory->AdoptReleasedPlayer(player);
	else
		delete player;
}
