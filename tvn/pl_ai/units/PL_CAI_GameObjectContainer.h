// The AI's view of every unit of the match as one bot hears of them: a table
// of 512 AI units (PL_CAI_GameUnit) indexed by unit id, whoever owns the
// unit. The bot player feeds it the game's events: a created unit becomes an
// AI unit (AgentCreated), a destroyed one is recorded and dropped
// (AgentDestroyed), a removed one dropped (AgentRemove), and the sight event
// sets every unit's visibility (UpdateLOS). Once per AI step the AI root
// refreshes the seen flags and sorts the units into the commander data's
// unit lists (SortUnits). The bot never reads the simulation's units.
//
// A unit that replaces a fallen member of one of the bot's own squads takes
// over that member's order state and joins its platoon.
//
// Dropping a unit also drops, in the same call, its unit and building
// relations and every pointer the commander data holds to it (unit lists,
// assumed enemies, enemy groups, platoons with their enemy lists and
// states' targets).
//
// Ids at or above 512 are refused at every entry (null, false or nothing).
// The container owns its units. The AI data file, the type container, the
// game wrapper, the relations and the commander are borrowed and outlive
// it. Main thread only.
#pragma once

#include "PL_CAI_GameUnit.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

#include <array>
#include <memory>
#include <vector>

class Ice;
class PLCO_BitArray;
class PL_CAI_BaseTypeContainer;
class PL_CAI_CommanderAI;
class PL_CAI_CommanderAI_Data;
class PL_CAI_GameWrapper;
class PL_CAI_UnitRelation;

class PL_CAI_GameObjectContainer
{
public:
	static constexpr u32 ourNumUnitSlots = 512;

	// A unit the game destroyed, as the step after it learns of it.
	struct DestroyedUnit
	{
		QC_Vector3f myPosition;
		s32 myTypeId = -1;
		f32 myFirePower = 0.0f;
		bool myOwnTeamFlag = false;
	};

	// What a unit's creation event hands over.
	struct CreateArgs
	{
		u16 myId = 0;
		// The game's unit type index; its AI type comes from the type
		// container (-1 / null without one).
		s32 myGameType = 0;
		s32 myTypeId = -1;
		u8 myPlayer = PL_CAI_BaseUnit::ourNoOwner;
		s32 myTeam = 0;
		QC_Vector3f myPosition;
		f32 myHeading = 0.0f;
		s32 myHealth = 0;
		f32 myExperience = 0.0f;
		s32 mySquadId = -1;
		s32 myFortificationId = -1;
		bool myIsReplacementFlag = false;
	};

	struct Setup
	{
		PL_CAI_GameWrapper* myGameWrapper = nullptr;
		// The bot's AI data file (null: the units read no tuning).
		const Ice* myAIFile = nullptr;
		const PL_CAI_BaseTypeContainer* myTypes = nullptr;
		// The commander (null: no platoons, no unit lists).
		PL_CAI_CommanderAI* myCommander = nullptr;
		PL_CAI_UnitRelation* myRelations = nullptr;
		// The AI root's instance id (the units' persistent ids).
		u32 myAIInstanceId = 0;
	};

	PL_CAI_GameObjectContainer() = default;
	~PL_CAI_GameObjectContainer();
	PL_CAI_GameObjectContainer(const PL_CAI_GameObjectContainer&) = delete;
	PL_CAI_GameObjectContainer& operator=(const PL_CAI_GameObjectContainer&) = delete;

	// Binds the container to its bot; units made before keep their
	// bindings.
	void SetUp(const Setup& aSetup);

	// The unit of anId; null for an empty slot or an id out of range.
	PL_CAI_GameUnit* GetUnit(u32 anId) { return anId < ourNumUnitSlots ? myUnits[anId].get() : nullptr; }
	const PL_CAI_GameUnit* GetUnit(u32 anId) const { return anId < ourNumUnitSlots ? myUnits[anId].get() : nullptr; }
	// A hint: fetches the unit of anId (if any) into the cache, its first
	// fields and, with aSeenFlag, those of the sight flags and the frame's
	// packed speed.
	void PrefetchUnit(u32 anId, bool aSeenFlag) const
	{
		if (const PL_CAI_GameUnit* unit = GetUnit(anId))
		{
			__builtin_prefetch(unit);
			if (aSeenFlag)
				__builtin_prefetch(&unit->myHasBeenSeenFlag);
		}
	}

	// Makes the AI unit of a new game unit (a unit already in the slot is
	// dropped first); null, nothing changed, for an id out of range or a
	// unit whose Init fails.
	PL_CAI_GameUnit* AgentCreated(const CreateArgs& someArgs);
	// Records and drops the unit; false for an empty slot or an id out of
	// range (nothing changes).
	bool AgentDestroyed(u32 anId);
	// Drops the unit without a record; false as AgentDestroyed.
	bool AgentRemove(u32 anId);
	// Every unit's visible flag becomes bit (unit id) of the set.
	void UpdateLOS(const PLCO_BitArray& aVisibleSet);
	// Visible units are seen now (myInLOSFlag, myHasBeenSeenFlag, the
	// time); the others are out of sight.
	void UpdateSeenFlags();
	// Sorts the units into the commander data's unit lists (the caller
	// emptied them) and empties the destroyed-unit log.
	void SortUnits(PL_CAI_CommanderAI_Data& aData, s32 aTeam, u8 aPlayer);

	const std::vector<DestroyedUnit>& GetDestroyedUnits() const { return myDestroyedUnits; }

private:
	void PrivDrop(u32 anId);
	// Every pointer of the commander data to the unit goes.
	void PrivForget(const PL_CAI_GameUnit& aUnit);
	void PrivCheckSlots() const;
	void PrivTakeOverSquad(PL_CAI_GameUnit& aUnit);
	// A platoon that still lists anId: the unit lists are sorted again and
	// every platoon refreshes its units.
	void PrivRefreshPlatoons(u16 anId);
	// The walks over every slot ask for the unit a few slots ahead, so that
	// it is in the cache when its turn comes.
	static constexpr u32 ourPrefetchDistance = 6;

	std::array<std::unique_ptr<PL_CAI_GameUnit>, ourNumUnitSlots> myUnits;
	// The same units as the game wrapper's unit table reads them.
	std::array<void*, ourNumUnitSlots> myUnitTable = {};
	std::vector<DestroyedUnit> myDestroyedUnits;
	// Slots whose unit has another id, counted as units come and go: the
	// slot check walks the slots only when there is one.
	u32 myMisplacedSlots = 0;
	Setup mySetup;
};
