#include "PLG_UnitContainer.h"

#include "Ice.h"
#include "PLG_MatchContext.h"

#include "PLCO_BitArray.h"
#include "PLCO_IPlayer.h"
#include "PLG_AttackSubGroup.h"
#include "PLCO_Map.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_PersistenceManager.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeSet.h"
#include "PLG_FormationKeeper.h"
#include "PLG_GameStatics.h"
#include "PLG_PlacementRings.h"
#include "PLG_Player.h"
#include "PLG_PlayerContainer.h"
#include "PLG_Unit.h"
#include "PLG_UnitOwnParts.h"
#include "PLG_UnitPredictions.h"
#include "PLG_UnitRelations.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QI_Time.h"
#include "TVNG_Python.h"
#include "TVNO_DeploymentZoneManager.h"
#include "TVNO_NavMeshManager.h"
#include "TVNO_StateManager.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <string>


namespace
{
	const char* const locUnitMemberType = "PLG_Unit";
	const char* const locOrderGroupMemberType = "PLG_AttackSubGroup";

	// Life states a unit's update answers.
	enum : s32
	{
		LIFE_DEAD = 2,
		LIFE_LEAVING = 3,
		LIFE_FAILED = 4,
	};

	// The set bits of a word (without a call: the build does not assume a
	// population count instruction).
	s32 locCountBits(u64 aWord)
	{
		aWord = aWord - ((aWord >> 1) & 0x5555555555555555ull);
		aWord = (aWord & 0x3333333333333333ull) + ((aWord >> 2) & 0x3333333333333333ull);
		aWord = (aWord + (aWord >> 4)) & 0x0F0F0F0F0F0F0F0Full;
		return s32((aWord * 0x0101010101010101ull) >> 56);
	}

	// Saved units are re-created with these values before their own saved
	// members replace them.
	const s32 locLoadedSquadId = 5;
	// New units stand this far apart at least, beyond both radii.
	const f32 locPlacementMargin = 1.0f;
	const f32 locPlacementHeightLift = 0.01f;

	// Navigation layers.
	enum : s32
	{
		LAYER_NONE = -1,
		LAYER_WOOD = 0,
		LAYER_LAND = 1,
		LAYER_WATER = 2,
	};

	// The layer a unit of the path type walks on.
	s32 locLayerOfPathType(s32 aPathType)
	{
		switch (aPathType)
		{
		case PATH_INFANTRY: return LAYER_WOOD;
		case PATH_VEHICLES: return LAYER_LAND;
		case PATH_AMPHIBIANS: return LAYER_WATER;
		default: return LAYER_NONE;
		}
	}

	// The layer a mover entry of a type's part list needs.
	s32 locLayerOfMoverEntry(const Ice* anEntry)
	{
		struct MoverLayer
		{
			u32 myTypeHash;
			s32 myLayer;
		};
		static const MoverLayer ourMovers[] = {
			{QC_HashString("TankMover"), LAYER_LAND},
			{QC_HashString("WalkerMover"), LAYER_LAND},
			{QC_HashString("VehicleMover"), LAYER_LAND},
			{QC_HashString("HoverMover"), LAYER_WATER},
			{QC_HashString("InfantryMover"), LAYER_WOOD},
		};
		static const u32 ourPythonMover = QC_HashString("PythonMover");
		const u32 type = Ice::GetType(anEntry);
		for (const MoverLayer& mover : ourMovers)
		{
			if (mover.myTypeHash == type)
				return mover.myLayer;
		}
		if (type != ourPythonMover)
			return LAYER_NONE;
		const char* pathType = Ice::GetMemberValue(anEntry, "myPathType", Ice::FAIL_SILENT);
		if (!pathType)
			return LAYER_NONE;
		if (std::strcmp(pathType, "LAND_PATH") == 0)
			return LAYER_LAND;
		if (std::strcmp(pathType, "LAND_WOOD_PATH") == 0)
			return LAYER_WOOD;
		if (std::strcmp(pathType, "LAND_WATER_PATH") == 0)
			return LAYER_WATER;
		return LAYER_NONE;
	}

	bool locIsLayerFree(s32 aLayer, const QC_Vector3f& aPosition)
	{
		const TVNO_NavMeshManager* navigation = TVNO_NavMeshManager::GetInstance();
		if (aLayer == LAYER_NONE || !navigation || aLayer >= navigation->GetLayerCount())
			return true;
		return navigation->IsPositionFree(aPosition, aLayer);
	}
}

PLG_UnitContainer::PLG_UnitContainer()
	: PLG_UnitContainer(Services())
{
}

PLG_UnitContainer::PLG_UnitContainer(const Services& aServices)
	: myDamageModel(aServices.myDamageModel)
	, myPlayers(aServices.myPlayers)
	, myMap(aServices.myMap)
	, myUnitTypes(aServices.myUnitTypes)
	, myUnitRelations(aServices.myUnitRelations)
	, myBuildingRelations(aServices.myBuildingRelations)
	, myAgents(aServices.myAgents)
	, myPredictions(new PLG_UnitPredictions(ourGridMin, ourGridMax))
{
	myQueryResult.Init(80, 80);
	myGridResult.Init(80, 80);
	(void)myUnitGrid.Init(ourGridMin, ourGridMin, ourGridMax, ourGridMax, UNIT_GRID_CELLS);
	mySquadMembers.Init(6, 6);
	// The unit ids go on after a load as they would have (the squad ids with
	// the squad index).
	myIds.RegisterMembers(*this);
	ourInstance = this;
	if (myPlayers)
		myPlayers->SetListener(PLG_PlayerContainer::LISTENER_UNITS, this);
}

PLG_UnitContainer::~PLG_UnitContainer()
{
	SetAgentContainer(nullptr);
	for (PLG_Unit*& unit : myUnitSlots)
	{
		delete unit;
		unit = nullptr;
	}
	delete myPredictions;
	if (ourInstance == this)
		ourInstance = nullptr;
	if (myPlayers && myPlayers->GetListener(PLG_PlayerContainer::LISTENER_UNITS) == this)
		myPlayers->SetListener(PLG_PlayerContainer::LISTENER_UNITS, nullptr);
}

void PLG_UnitContainer::CollectUnitIds(PLCO_BitArray& someIds) const
{
	for (const PLG_Unit* unit : myUnitSlots)
	{
		if (unit)
			someIds.SetBit(unit->GetUnitId());
	}
}

void PLG_UnitContainer::KillAllUnitsInArea(f32 aMinX, f32 aMinZ, f32 aMaxX, f32 aMaxZ)
{
	for (PLG_Unit* unit : myUnitSlots)
	{
		// A unit killed before would count its death twice.
		if (!unit || !unit->IsAlive())
			continue;
		const PLCO_UnitType& type = *unit->GetType();
		if (type.GetKind() == KIND_AIR || !type.IsSelectable())
			continue;
		const QC_Vector3f& position = *unit->GetPosition();
		if (position.x > aMinX && position.x < aMaxX && position.z > aMinZ && position.z < aMaxZ)
		{
			QC_LOG("PLG_UnitContainer::KillAllUnitsInArea() : Killing unit %d", s32(unit->GetUnitId()));
			unit->KillUnattributed();
		}
	}
}

void PLG_UnitContainer::SetAgentContainer(TVNG_AgentContainer* anAgents)
{
	for (PLG_Unit* unit : myUnitSlots)
	{
		if (!unit)
			continue;
		if (myAgents)
			myAgents->GetGrid().Remove(unit);
		if (anAgents)
			anAgents->GetGrid().Add(unit);
	}
	myAgents = anAgents;
}

bool PLG_UnitContainer::HasFreeUnitIds() const
{
	return myIds.HasFreeIds(myUnitSlots);
}

PLG_Unit* PLG_UnitContainer::CreateUnit(const PLG_Unit::CreateArgs& anArgs)
{
	u16 id = NO_UNIT;
	if (!myIds.TakeFreeId(myUnitSlots, myNumUnits, id))
		return nullptr;
	return Priv_CreateUnit(id, 0, anArgs);
}

PLG_Unit* PLG_UnitContainer::Priv_CreateUnit(u16 aUnitId, u32 aPersistentId, const PLG_Unit::CreateArgs& anArgs)
{
	if (aUnitId >= MAX_UNITS || myUnitSlots[aUnitId] || !anArgs.myType)
		return nullptr;
	PLG_Unit::Services services;
	services.myPlayerContainer = myPlayers;
	services.myDamageModel = myDamageModel;
	services.myUnitContainer = this;
	services.myUnitTypes = myUnitTypes;
	services.myMap = PrivMap();
	PLG_Unit::CreateArgs args = anArgs;
	args.myUnitId = aUnitId;
	args.myPosition.y += locPlacementHeightLift;
	PLG_Unit* unit = PLG_Unit::Create(aPersistentId, services, args);
	if (!unit)
		return nullptr;
	myUnitSlots[aUnitId] = unit;
	// A loaded unit has its saved squad id by now.
	mySquadIndex.SetUnitSquad(unit, unit->GetSquadId());

	// A loading unit takes its saved position with its members.
	if (!PLCO_PersistenceManager::IsLoading())
		unit->SetPosition(PrivFindPlacement(*unit, args.myPosition, args));

	++myNumUnits;
	if (myPlayers)
		myPlayers->ReportCreation([unit](PLCO_IPlayer& aReceiver) { return unit->SendUnitCreate(&aReceiver); });
	GridEntry& entry = myGridEntries[aUnitId];
	entry.myUnit = unit;
	entry.myPosition = unit->GetPosition();
	myUnitGrid.Add(&entry);
	PrivFileRow(aUnitId, -1, entry.myCell.myRow);
	if (myAgents)
		myAgents->GetGrid().Add(unit);

	// A unit without its default state cannot run: it leaves again at once
	// (its players are told), so that no half-made unit stays counted or
	// listed.
	const char* stateName = args.myType->GetDefaultState();
	const TVNO_StateManager* states = TVNO_StateManager::GetInstance();
	TVNO_State* state = states ? states->FindState(QC_HashString(stateName ? stateName : "")) : nullptr;
	if (!state)
	{
		QC_ERROR("DESIGNTEAM: Invalid default state %s scripted in tvn_states.zadiv", stateName ? stateName : "");
		(void)RemoveUnit(aUnitId, false);
		return nullptr;
	}
	// A loaded unit has its saved state already.
	if (!unit->GetState())
		unit->SetState(state, 0.0f);
	if (TVNG_Python* script = TVNG_Python::ourInstance)
		(void)script->CallScriptedEventArgs("OnUnitCreated", "iii", s32(aUnitId), unit->GetSquadId(), args.myScriptKey);
	// A unit made while the match is paused starts frozen; a loaded one
	// keeps its saved time.
	if (PrivIsPaused() && args.mySpawnSource != SPAWN_SOURCE_SCRIPT && !PLCO_PersistenceManager::IsLoading())
		unit->myDisabledSince = QI_Time::ourCurrentTime;
	return unit;
}

TVNG_SquadContainer* PLG_UnitContainer::MoveUnitToNewSquad(PLG_Unit* aUnit)
{
	if (!aUnit)
		return &mySquadIndex;
	// A unit that has no slot yet may still fail to be made: it is entered
	// only with its slot, so the index never keeps a unit that is gone.
	if (GetUnit(aUnit->GetUnitId()) == aUnit)
		mySquadIndex.AssignNewSquad(aUnit);
	else
		aUnit->SetSquadId(mySquadIndex.TakeNextSquadId());
	return &mySquadIndex;
}

s32 PLG_UnitContainer::GetUnitsInSquad(QC_GrowingArray<PLG_Unit*>& aResult, s32 aSquadId) const
{
	(void)aResult.SetSize(0);
	(void)mySquadIndex.GetUnitsInSquad(mySquadMembers, aSquadId);
	// Only this container's units are entered in the index.
	for (TVNG_ISquadMember* member : mySquadMembers)
		(void)aResult.Add(static_cast<PLG_Unit*>(member));
	return aResult.Count();
}

void PLG_UnitContainer::AddExperienceToSquad(s32 aSquadId, f32 anAmount)
{
	(void)mySquadIndex.GetUnitsInSquad(mySquadMembers, aSquadId);
	for (TVNG_ISquadMember* member : mySquadMembers)
		static_cast<PLG_Unit*>(member)->AddExperience(anAmount);
}

void PLG_UnitContainer::PrivReportDestroy(const PLG_Unit& aUnit) const
{
	if (!myPlayers)
		return;
	const PLG_Unit* killer = GetUnit(aUnit.myKillerId);
	const u32 killerExperience = killer && killer->myExperience > 0.0f ? u32(killer->myExperience) : 0u;
	// The slot (NUM_SLOTS: none), kept by the unit also through a save.
	const u32 lastAttacker = aUnit.myKillerSlot;
	static_assert(u32(PLG_Unit::NO_KILLER_SLOT) == u32(PLG_PlayerContainer::NUM_SLOTS), "one value for no killer");
	myPlayers->UnitDestroy(aUnit.GetUnitId(), aUnit.myKillerId, killerExperience, aUnit.myDeathDirection.x, aUnit.myDeathDirection.y,
		aUnit.myDeathDirection.z, aUnit.myDeathImpact, lastAttacker, aUnit.GetTeam());
}

PLCO_Map* PLG_UnitContainer::PrivMap() const
{
	return myMap ? myMap : PLCO_Map::GetInstance();
}

QC_Vector3f PLG_UnitContainer::PrivFindPlacement(const PLG_Unit& aUnit, const QC_Vector3f& aRequested, const PLG_Unit::CreateArgs& anArgs)
{
	// The nearest walkable point of a request that lies in a blocked area
	// joins the search with the navigation mesh's polygon search.
	QC_Vector3f found(aRequested.x, 0.0f, aRequested.z);
	if (anArgs.myPlacementMode == SEARCH_PLACEMENT)
	{
		// A unit a player bought lands in a deployment zone of its side
		// while the match uses zones.
		const PLCO_IPlayer* owner = aUnit.GetOwnerPlayer();
		const PLCO_PlayerInfo* info = owner ? owner->GetPlayerInfo() : nullptr;
		const s32 side = PLG_GameStatics::SideOfTeam(info ? info->myTeam : 0);
		const TVNO_DeploymentZoneManager* zones = TVNO_DeploymentZoneManager::GetExisting();
		const s32 zoneSide = side < 2 && zones && zones->AreZonesEnabled() && anArgs.mySpawnSource == 0 ? side : -1;
		const f32 step = anArgs.mySquadDefinitionKey != -1 ? PLG_PlacementRings::ourSquadRingStep : PLG_PlacementRings::ourRingStep;
		found = PLG_SearchPlacementRings(aRequested, step, [&](const QC_Vector3f& aCandidate) {
			return PrivIsPlaceFree(aUnit, aCandidate) && (zoneSide < 0 || zones->IsInsideZone(aCandidate, zoneSide));
		});
	}
	if (const PLCO_Map* map = PrivMap())
		found.y = map->GetGroundY(found.x, found.z, false, true);
	return found;
}

bool PLG_UnitContainer::PrivIsPlaceFree(const PLG_Unit& aUnit, const QC_Vector3f& aCandidate)
{
	const PLCO_Map* map = PrivMap();
	if (map && !map->IsInsidePlayableArea(aCandidate.x, aCandidate.z))
		return false;
	// Other units keep the new one at a distance; this test ignores the
	// game's pause.
	PrivFind(aCandidate, 2.0f * (aUnit.GetRadius() + locPlacementMargin), false);
	for (s32 i = 0; i < myQueryResult.Count(); ++i)
	{
		if (myQueryResult.GetData()[i] != &aUnit)
			return false;
	}
	return locIsLayerFree(locLayerOfPathType(aUnit.GetType()->GetPathType()), aCandidate);
}

bool PLG_UnitContainer::RemoveUnit(u16 aUnitId, bool aDestroyedFlag)
{
	PLG_Unit* unit = PrivDetachUnit(aUnitId, aDestroyedFlag);
	delete unit;
	return unit != nullptr;
}

void PLG_UnitContainer::PrivRemoveDeadUnit(u16 aUnitId)
{
	PLG_Unit* unit = PrivDetachUnit(aUnitId, true);
	if (!unit)
		return;
	if (!PLG_Unit::IsMatchOver())
		(void)unit->PromoteSpecialistReplacement();
	delete unit;
}

PLG_Unit* PLG_UnitContainer::PrivDetachUnit(u16 aUnitId, bool aDestroyedFlag)
{
	if (aUnitId >= MAX_UNITS || !myUnitSlots[aUnitId])
		return nullptr;
	PLG_Unit* unit = myUnitSlots[aUnitId];
	GridEntry& entry = myGridEntries[aUnitId];
	PrivFileRow(aUnitId, entry.myCell.myRow, -1);
	myUnitGrid.Remove(&entry);
	entry = GridEntry();
	myPredictions->Forget(aUnitId);
	if (PLG_FormationKeeperContainer* keepers = PLG_FormationKeeperContainer::ourInstance)
		keepers->RemoveUnit(aUnitId);
	if (myAgents)
		(void)myAgents->RemoveAgent(aUnitId);
	mySquadIndex.RemoveFromSquad(unit);

	if (TVNG_Python* script = TVNG_Python::ourInstance)
	{
		const s32 killer = GetUnit(unit->myKillerId) ? s32(unit->myKillerId) : -1;
		(void)script->CallScriptedEventArgs("OnUnitDestroyed", "ii", s32(aUnitId), killer);
	}
	// A passenger leaves its transport's seat free.
	PLG_Unit* transport = myUnitRelations ? myUnitRelations->GetRelatedUnit(PLG_UnitRelation::Contained, unit, nullptr) : nullptr;
	if (PLG_ContainerPart* container = transport ? transport->GetContainerPart() : nullptr)
		(void)container->FreeSeat(*unit);
	if (myUnitRelations)
		(void)myUnitRelations->RemoveAllRelationsOfUnit(aUnitId);
	if (myBuildingRelations)
		(void)myBuildingRelations->RemoveAllRelationsOfUnit(aUnitId);
	if (aDestroyedFlag)
	{
		PrivReportDestroy(*unit);
		if (ourDestroyObserver)
			ourDestroyObserver->UnitDestroyed(*unit);
	}
	else if (myPlayers)
		myPlayers->UnitRemove(aUnitId, unit->myRemovedFlag);

	myUnitSlots[aUnitId] = nullptr;
	myIds.BlockRemovedId(aUnitId);
	--myNumUnits;
	return unit;
}

void PLG_UnitContainer::RemoveUnitsOfLeavingPlayer(const PLG_Player* aRecord)
{
	for (u16 id = 0; aRecord && id < MAX_UNITS; ++id)
	{
		PLG_Unit* unit = myUnitSlots[id];
		if (!unit || unit->GetOwner() != aRecord)
			continue;
		PLG_OrderContainer* carrier = unit->GetOrderContainer();
		while (carrier && myUnitRelations)
		{
			// A passenger of the same player leaves in its own turn.
			PLG_Unit* passenger = nullptr;
			for (const PLG_UnitRelation::Relation* relation : myUnitRelations->GetRelations(PLG_UnitRelation::Contained))
			{
				PLG_Unit* candidate = relation->myFirstUnit == id ? GetUnit(relation->mySecondUnit) : nullptr;
				if (candidate && candidate->GetOwner() != aRecord && !candidate->myIsDyingBecauseOfRoleChange)
				{
					passenger = candidate;
					break;
				}
			}
			if (!passenger)
				break;
			if (!carrier->Unload(passenger))
				(void)passenger->RetireForRoleChange(true);
			myUnitRelations->RemoveRelations(PLG_UnitRelation::Contained, unit, passenger);
		}
		(void)RemoveUnit(id, false);
	}
}

void PLG_UnitContainer::RemoveAllUnits()
{
	for (u16 id = 0; id < MAX_UNITS; ++id)
	{
		if (myUnitSlots[id])
			(void)RemoveUnit(id, false);
	}
}

bool PLG_UnitContainer::Update()
{
	for (u16 id = 0; id < MAX_UNITS; ++id)
	{
		PLG_Unit* unit = myUnitSlots[id];
		if (!unit || unit->IsDisabled())
			continue;
		const PLG_Player* owner = unit->GetOwner();
		if (owner && owner->myLeavePending)
			continue;
		const QC_Vector3f previous = *unit->GetPosition();
		const s32 lifeState = unit->Update();
		if (lifeState == LIFE_DEAD)
		{
			PrivRemoveDeadUnit(id);
		}
		else if (lifeState == LIFE_LEAVING)
		{
			PrivReimburseLeaving(*unit);
			(void)RemoveUnit(id, false);
		}
		else if (lifeState == LIFE_FAILED)
		{
			QC_ERROR("PLG_UnitContainer::Update(): error updating unit %d", s32(id));
			return false;
		}
		unit = myUnitSlots[id];
		if (unit && !unit->IsDisabled())
		{
			GridEntry& entry = myGridEntries[id];
			const s32 row = entry.myCell.myRow;
			myUnitGrid.Move(&entry);
			if (entry.myCell.myRow != row)
				PrivFileRow(id, row, entry.myCell.myRow);
			if (myAgents)
				myAgents->GetGrid().Move(unit);
			unit->myLastPosition = previous;
		}
	}
	return true;
}

void PLG_UnitContainer::ReportFrames(f32 aStep)
{
	if (!myPlayers)
		return;
	for (PLG_Unit* unit : myUnitSlots)
	{
		if (!unit || unit->IsDisabled())
			continue;
		// Every unit that is not frozen, changed or not (a listener that
		// measures a unit's speed between its frames needs one each step);
		// made once, the same for every player.
		unit->ReportFrame(*myPlayers, unit->MakeFrame(aStep));
	}
}

void PLG_UnitContainer::PrivReimburseLeaving(const PLG_Unit& aUnit)
{
	// Bought units (spawn sources 0, 2 and 4) give their credit back.
	const s32 source = aUnit.mySpawnSource;
	if (source != 0 && source != 2 && source != 4)
		return;
	PLCO_IPlayer* owner = aUnit.GetOwnerPlayer();
	if (!owner)
		return;
	if (aUnit.myWillGiveInstantReimburse)
	{
		s32 amount = aUnit.myCreditValue;
		if (amount > 0)
		{
			// The maintenance still counts the leaving unit.
			PLG_MatchContext* game = PLG_MatchContext::Current();
			const PLCO_MissionInfo* mission = game ? game->GetMissionInfo() : nullptr;
			const f32 factor = mission ? mission->GetUpkeepFactor(GetMaintenanceOfPlayer(owner)) : 1.0f;
			amount = s32(f32(amount) * factor);
		}
		(void)owner->ChangeAP(amount);
	}
	else if (!aUnit.GetType()->IsDisabledWhenKilled())
	{
		(void)owner->AddApRegrowth(aUnit.myCreditValue);
	}
}

s32 PLG_UnitContainer::CountUnitsOfPlayer(const PLCO_IPlayer* aPlayer) const
{
	s32 count = 0;
	for (const PLG_Unit* unit : myUnitSlots)
	{
		if (unit && aPlayer && unit->GetOwnerPlayer() == aPlayer)
			++count;
	}
	return count;
}

s32 PLG_UnitContainer::GetMaintenanceOfPlayer(const PLCO_IPlayer* aPlayer) const
{
	s32 maintenance = 0;
	for (const PLG_Unit* unit : myUnitSlots)
	{
		if (unit && aPlayer && unit->GetOwnerPlayer() == aPlayer)
			maintenance += unit->GetType()->GetMaintenance();
	}
	return maintenance;
}

bool PLG_UnitContainer::PrivIsPaused() const
{
	PLG_MatchContext* game = PLG_MatchContext::Current();
	return game && game->IsPaused();
}

void PLG_UnitContainer::PrivFind(const QC_Vector3f& aCentre, f32 aRadius, bool aSphereFlag)
{
	(void)myQueryResult.SetSize(0);
	(void)myGridResult.SetSize(0);
	if (aSphereFlag)
		myUnitGrid.FindInSphere(myGridResult, aRadius, aCentre);
	else
		myUnitGrid.FindInCircle(myGridResult, aRadius, aCentre);
	// The cells' order comes from the moves and removals that made it, which
	// a save does not keep: callers that choose among the units, or act on
	// them one after the other, see them in the order of their ids. A unit's
	// agent id is its slot (Priv_CreateUnit), and so the index of its grid
	// entry: the ids found are marked in a bit set and read back in order,
	// which a large result (a seer's view) takes far less time for than a
	// sort. An entry found twice would be listed once; the sort keeps it.
	u64 found[MAX_UNITS / 64] = {};
	bool repeatedFlag = false;
	for (s32 i = 0; i < myGridResult.Count(); ++i)
	{
		const s32 id = s32(myGridResult.GetData()[i] - myGridEntries);
		u64& word = found[id >> 6];
		const u64 bit = u64(1) << (id & 63);
		repeatedFlag = repeatedFlag || (word & bit) != 0;
		word |= bit;
	}
	if (!repeatedFlag)
	{
		for (s32 w = 0; w < MAX_UNITS / 64; ++w)
		{
			for (u64 word = found[w]; word != 0; word &= word - 1)
				(void)myQueryResult.Add(myGridEntries[w * 64 + std::countr_zero(word)].myUnit);
		}
		return;
	}
	for (s32 i = 0; i < myGridResult.Count(); ++i)
		(void)myQueryResult.Add(myGridResult.GetData()[i]->myUnit);
	std::sort(myQueryResult.GetData(), myQueryResult.GetData() + myQueryResult.Count(),
		[](const PLG_Unit* aFirst, const PLG_Unit* aSecond) { return aFirst->GetAgentId() < aSecond->GetAgentId(); });
}

void PLG_UnitContainer::PrivFileRow(u16 aUnitId, s32 anOldRow, s32 aNewRow)
{
	const u64 bit = u64(1) << (aUnitId & 63);
	if (anOldRow >= 0 && anOldRow < UNIT_GRID_CELLS)
		myRowUnits[anOldRow][aUnitId >> 6] &= ~bit;
	if (aNewRow >= 0 && aNewRow < UNIT_GRID_CELLS)
		myRowUnits[aNewRow][aUnitId >> 6] |= bit;
}

void PLG_UnitContainer::CollectUnitsInSphereNotIn(const QC_Vector3f& aCentre, f32 aRadius, const PLCO_BitArray& aHeld, QC_GrowingArray<PLG_Unit*>& aResult)
{
	if (PrivIsPaused())
		return;
	if (myUnitGrid.GetGlobalObjects().Count() == 0)
	{
		s32 rows[2];
		s32 columns[2];
		// No cell to walk (the search gave its error line): nothing found.
		if (!myUnitGrid.GetSphereCells(aRadius, aCentre, rows, columns))
			return;
		// The ids the set does not hold (the set's bytes hold bit n at bit
		// n mod 8 of byte n / 8; a bit beyond its length is clear).
		// Of these, those filed in the rows the search walks.
		u64 open[MAX_UNITS / 64] = {};
		const std::size_t length = std::min<std::size_t>(sizeof(open), aHeld.GetLength());
		if constexpr (std::endian::native == std::endian::little)
			std::memcpy(open, aHeld.GetData(), length);
		else
		{
			for (std::size_t i = 0; i < length; ++i)
				open[i / 8] |= u64(aHeld.GetData()[i]) << (8 * (i % 8));
		}
		u64 band[MAX_UNITS / 64] = {};
		for (s32 row = rows[0]; row <= rows[1]; ++row)
		{
			for (u32 w = 0; w < MAX_UNITS / 64; ++w)
				band[w] |= myRowUnits[row][w];
		}
		s32 openCount = 0;
		for (u32 w = 0; w < MAX_UNITS / 64; ++w)
		{
			open[w] = band[w] & ~open[w];
			openCount += locCountBits(open[w]);
		}
		// Most units measured one by one lie in columns the search does not
		// walk, and a look at their cell turns them away: a unit costs about
		// a quarter of a walked cell with the one or two units it holds.
		if (openCount <= 4 * (rows[1] - rows[0] + 1) * (columns[1] - columns[0] + 1))
		{
			for (u32 w = 0; w < MAX_UNITS / 64; ++w)
			{
				for (u64 word = open[w]; word != 0; word &= word - 1)
				{
					GridEntry& entry = myGridEntries[w * 64 + u32(std::countr_zero(word))];
					if (myUnitGrid.IsMetBySphereVisit(&entry, aRadius, aCentre, rows, columns))
						(void)aResult.Add(entry.myUnit);
				}
			}
			return;
		}
	}
	const GridEntry* entries = myGridEntries;
	myUnitGrid.VisitInSphereUnless(
		aRadius, aCentre, [entries, &aHeld](const GridEntry* anEntry) { return aHeld.IsBitSet(u16(anEntry - entries)); },
		[&aResult](GridEntry* anEntry) { (void)aResult.Add(anEntry->myUnit); });
}

s32 PLG_UnitContainer::GetIdleInfantryInRadius(const QC_Vector3f& aCentre, f32 aRadius, QC_GrowingArray<PLG_Unit*>& aResult)
{
	PrivFind(aCentre, aRadius, false);
	(void)aResult.SetSize(0);
	for (PLG_Unit* unit : myQueryResult)
		(void)aResult.Add(unit);
	s32 index = 0;
	while (index < aResult.Count())
	{
		const PLG_Unit& unit = *aResult[index];
		const PLG_WeaponSetPart* weapons = unit.GetWeaponSetPart();
		const PLG_OrderMover* mover = unit.GetOrderMover();
		if (unit.GetType()->GetKind() == KIND_INFANTRY && !(weapons && weapons->IsAttacking()) && !(mover && mover->IsMoving()))
		{
			++index;
			continue;
		}
		aResult[index] = aResult[aResult.Count() - 1];
		(void)aResult.SetSize(aResult.Count() - 1);
	}
	return aResult.Count();
}

const QC_GrowingArray<PLG_Unit*>& PLG_UnitContainer::PrivFindUnlessPaused(const QC_Vector3f& aCentre, f32 aRadius, bool aSphereFlag)
{
	if (PrivIsPaused())
		(void)myQueryResult.SetSize(0);
	else
		PrivFind(aCentre, aRadius, aSphereFlag);
	return myQueryResult;
}

void PLG_UnitContainer::PredictAllUnits(f32 aTime)
{
	myPredictions->PredictAll(myUnitSlots, MAX_UNITS, aTime);
}

void PLG_UnitContainer::PredictUnit(u16 aUnitId, bool aUseBFlag, f32 aTime)
{
	if (PLG_Unit* unit = GetUnit(aUnitId))
		myPredictions->Predict(*unit, aUseBFlag, aTime);
}

void PLG_UnitContainer::FindPredictedNeighbours(QC_GrowingArray<const PLG_PredictedState*>& aList, const QC_Vector3f& aPosition, s32 aCategory,
	f32 aRadius, s32 aSearcherId)
{
	PLG_MatchContext* game = PLG_MatchContext::Current();
	if (game && game->AreAllUnitsDisabled())
	{
		(void)aList.SetSize(0);
		return;
	}
	myPredictions->FindNeighbours(aList, aPosition, aCategory, aRadius, aSearcherId);
}

bool PLG_UnitContainer::CanPlaceUnitTypeAt(const PLCO_UnitType& aType, const QC_Vector3f& aPosition)
{
	const Ice* parasites = aType.GetParasites();
	const u32 count = Ice::GetNumMembers(parasites, true);
	for (u32 i = 0; i < count; ++i)
	{
		if (!locIsLayerFree(locLayerOfMoverEntry(Ice::GetMemberAtIndex(parasites, i)), aPosition))
			return false;
	}
	return true;
}

bool PLG_UnitContainer::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	// Squad by squad in the order of their first unit's id, each squad's
	// units in the order they joined it: a load makes them in this order and
	// so rebuilds the squad lists as they were.
	bool writtenFlags[MAX_UNITS] = {};
	auto write = [&](const PLG_Unit& aUnit) {
		const u16 id = aUnit.GetUnitId();
		if (id >= MAX_UNITS || myUnitSlots[id] != &aUnit || writtenFlags[id])
			return true;
		writtenFlags[id] = true;
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locUnitMemberType, aUnit.GetInstanceId());
		if (!member)
			return false;
		member->AddIntParameter("id", s32(id));
		member->AddIntParameter("type", aUnit.GetType()->GetIndex());
		member->AddIntParameter("name", aUnit.GetId());
		return true;
	};
	for (u16 id = 0; id < MAX_UNITS; ++id)
	{
		const PLG_Unit* unit = myUnitSlots[id];
		if (!unit || writtenFlags[id])
			continue;
		(void)mySquadIndex.GetUnitsInSquad(mySquadMembers, unit->GetSquadId());
		for (TVNG_ISquadMember* mate : mySquadMembers)
		{
			// The squad index lists the container's units only.
			if (!write(*static_cast<const PLG_Unit*>(mate)))
				return false;
		}
		if (!write(*unit))
			return false;
	}
	return PrivPersistOrderGroups(aLump);
}

bool PLG_UnitContainer::PrivPersistOrderGroups(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	// After the units, whom they name; in the order of their lowest member
	// id, each with its members in the group's order.
	QC_GrowingArray<const PLG_AttackSubGroup*> written;
	written.Init(4, 4);
	for (u16 id = 0; id < MAX_UNITS; ++id)
	{
		const PLG_AttackSubGroup* group = myUnitSlots[id] ? myUnitSlots[id]->myOrderGroup : nullptr;
		if (!group || std::find(written.begin(), written.end(), group) != written.end())
			continue;
		(void)written.Add(group);
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locOrderGroupMemberType, u32(written.Count()));
		if (!member)
			return false;
		std::string members;
		for (u16 memberId : group->GetMemberIds())
			members += (members.empty() ? "" : " ") + std::to_string(memberId);
		member->AddStringParameter("members", members.c_str());
		member->AddIntParameter("spread", group->IsSpreadArmed() ? 1 : 0);
		member->AddIntParameter("follow", group->IsFollowMode() ? 1 : 0);
	}
	return true;
}

bool PLG_UnitContainer::PrivLoadOrderGroup(const PLCO_PersistentDynamicMember& aMember)
{
	const char* members = aMember.GetParameter("members");
	s32 spread = 0;
	s32 follow = 0;
	if (!members || !aMember.FindIntParameter("spread", spread) || !aMember.FindIntParameter("follow", follow) || spread < 0 || spread > 1 ||
		follow < 0 || follow > 1)
	{
		QC_ERROR("PLG_UnitContainer: saved order group %u is not whole", aMember.GetKey());
		return false;
	}
	// Each member a loaded unit of no other group, named once.
	QC_GrowingArray<u16> ids;
	ids.Init(8, 8);
	for (const char* at = members; *at;)
	{
		char* end = nullptr;
		const long id = std::strtol(at, &end, 10);
		const PLG_Unit* unit = end != at && id >= 0 && id < MAX_UNITS ? myUnitSlots[id] : nullptr;
		if (!unit || unit->myOrderGroup || std::find(ids.begin(), ids.end(), u16(id)) != ids.end() || (*end != ' ' && *end != '\0'))
		{
			QC_ERROR("PLG_UnitContainer: saved order group %u names a unit that is no loaded unit of its own", aMember.GetKey());
			return false;
		}
		(void)ids.Add(u16(id));
		at = *end ? end + 1 : end;
	}
	if (ids.Count() == 0)
	{
		QC_ERROR("PLG_UnitContainer: saved order group %u has no members", aMember.GetKey());
		return false;
	}
	return PLG_AttackSubGroup::CreateLoadedGroup(*this, u32(ids.Count()), ids.GetData(), spread != 0, follow != 0) != nullptr;
}

bool PLG_UnitContainer::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	if (std::strcmp(aMember.GetTypeName(), locOrderGroupMemberType) == 0)
		return PrivLoadOrderGroup(aMember);
	if (std::strcmp(aMember.GetTypeName(), locUnitMemberType) != 0)
	{
		QC_ERROR("PLG_UnitContainer::CreateDynamicMember(): unknown member type %s", aMember.GetTypeName());
		return false;
	}
	const s32 id = aMember.GetIntParameter("id");
	const s32 typeIndex = aMember.GetIntParameter("type");
	PLCO_UnitType* type = myUnitTypes ? myUnitTypes->GetUnitTypeByIndex(typeIndex) : nullptr;
	if (id < 0 || id >= MAX_UNITS || !type)
	{
		QC_ERROR("PLG_UnitContainer::CreateDynamicMember(): unit id %d or type %d refused", id, typeIndex);
		return false;
	}
	PLG_Unit::CreateArgs args;
	args.myType = type;
	args.myNameValue = aMember.GetIntParameter("name");
	args.mySquadId = locLoadedSquadId;
	args.myInvulnerableFlag = true;
	return Priv_CreateUnit(u16(id), aMember.GetKey(), args) != nullptr;
}

PLG_UnitContainer::Iterator::Iterator(const u8* anExclusionSet)
	: myContainer(PLG_UnitContainer::ourInstance)
	, myExclusionSet(anExclusionSet)
	, myCurrentId(0)
	, myPassedCount(0)
{
}

bool PLG_UnitContainer::Iterator::PrivIsAdmitted(u16 anId) const
{
	if (!myContainer || !myContainer->myUnitSlots[anId])
		return false;
	return !myExclusionSet || !(myExclusionSet[anId / 8] & (1u << (anId % 8)));
}

bool PLG_UnitContainer::Iterator::PrivSeek(u16 aFrom)
{
	for (u16 id = aFrom; id < MAX_UNITS; ++id)
	{
		if (PrivIsAdmitted(id))
		{
			myCurrentId = id;
			return true;
		}
	}
	myCurrentId = MAX_UNITS;
	return false;
}

bool PLG_UnitContainer::Iterator::First()
{
	myPassedCount = 0;
	if (!PrivSeek(0))
		myPassedCount = myContainer ? myContainer->myNumUnits : 0;
	return true;
}

bool PLG_UnitContainer::Iterator::IsDone() const
{
	return !myContainer || myPassedCount >= myContainer->myNumUnits;
}

PLG_Unit* PLG_UnitContainer::Iterator::Get() const
{
	return myContainer && myCurrentId < MAX_UNITS ? myContainer->myUnitSlots[myCurrentId] : nullptr;
}

bool PLG_UnitContainer::Iterator::Next()
{
	if (myCurrentId < MAX_UNITS && PrivSeek(u16(myCurrentId + 1)))
		++myPassedCount;
	else
		myPassedCount = myContainer ? myContainer->myNumUnits : 0;
	return true;
}

void PLG_UnitContainer::Blast(const QC_Vector3f& aPosition, f32 aRadius, s32 aDamage, PLCO_IPlayer* anAttacker)
{
	PLG_MatchContext* game = PLG_MatchContext::Current();
	if (game && game->AreAllUnitsDisabled())
		return;
	// The hits may blast again (a blower killed by the damage): the shared
	// query result is copied first, and units are found again by id.
	QC_GrowingArray<u16> hit;
	(void)hit.Init(16, 16);
	for (const PLG_Unit* unit : GetUnitsInSphere(aPosition, aRadius))
		(void)hit.Add(unit->GetUnitId());
	for (u16 id : hit)
	{
		PLG_Unit* unit = GetUnit(id);
		if (!unit)
			continue;
		if (PLG_OrderBlower* blower = unit->GetOrderBlower())
			blower->Arm(QI_Time::ourCurrentTime + PLG_OrderBlower::ourArmDelay);
		else if (unit->GetLifeState() == PLG_Unit::ALIVE && aDamage > 0)
			unit->DamageUnit(u32(aDamage), -1, nullptr, anAttacker);
	}
}
