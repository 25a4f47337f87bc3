/*
 * Keeps the table of client units and a coarse ground grid that mirrors their positions. Creation
 * fills a slot, sets the unit's default state and lists it in the grid; each later way out, single
 * or wholesale, goes through PrivRemove, which undoes those links before deleting the unit. The
 * per-frame update moves a unit's grid entry when its cell changes, and the radius query relies on
 * slots and grid agreeing. The remaining methods pass over the slots to apply visibility,
 * freezing, alerts and sums.
 */
#include "PLP_UnitContainer.h"

#include "TVNP_CNMH_Container.h"

#include "Ice.h"
#include "PLCO_BitArray.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeEnums.h"
#include "PLP_BuildingRelations.h"
#include "PLP_PredefinedSquad.h"
#include "PLP_SquadContainer.h"
#include "PLP_Unit.h"
#include "PLP_UnitRelations.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "TVNO_StateManager.h"

#include <algorithm>
#include <cmath>

namespace
{
	// The span is divided by 47, not 48, so the last cell starts exactly at ourGridMax and takes
	// everything beyond it. The side is 2076 / 47, about 44.17: coordinate 0 gives 270 / 44.17 =
	// 6.11, cell 6.
	constexpr f32 locCellSide = (PLP_UnitContainer::ourGridMax - PLP_UnitContainer::ourGridMin) / 47.0f;
	// The order is a contract: an entry's position here is its index in myIcons and myIconFlags,
	// which GetCombinedTypeIcon computes from the type number.
	const char* const locIconNames[PLP_UnitContainer::NUM_COMBINED_TYPE_ICONS] = { "myIconHeavyArmor", "myIconMediumArmor",
		"myIconArtillery", "myIconHeli", "myIconAttackHeli", "myIconInfantry", "myIconAntiAir", "myIconEngineer",
		"myIconCombinedArms", "myIconTroopTransport" };
}

PLP_UnitContainer::PLP_UnitContainer(PLP_UnitRelations& aRelations, PLP_SquadContainer& aSquads, const PLCO_PlayerInfo* aLocalPlayer)
	: myRelations(aRelations)
	, mySquads(aSquads)
	, myLocalPlayer(aLocalPlayer)
	, myGrid(GRID_SIDE * GRID_SIDE)
{
	ourCurrent = this;
	// Zero would name a real cell, so -1 has to mark the ids that are not in the grid.
	for (std::array<s32, 2>& cell : myGridCells)
		cell = { -1, -1 };
	myPickCandidates.reserve(10);
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	const Ice* root = directory ? directory->GetDataRoot() : nullptr;
	const Ice* types = root ? Ice::GetMember(root, "myPlayState.myCombinedTypes", Ice::FAIL_SILENT) : nullptr;
	if (!types)
	{
		// The table stays usable without the icons; GetCombinedTypeIcon then answers with an empty
		// string for every type.
		QC_ERROR("Could not find directory.ice: myPlayState.myCombinedTypes");
		return;
	}
	for (u32 i = 0; i < NUM_COMBINED_TYPE_ICONS; ++i)
	{
		if (const char* icon = Ice::GetMemberValue(types, locIconNames[i], Ice::FAIL_SILENT))
		{
			myIcons[i] = icon;
			myIconFlags[i] = true;
		}
	}
}

PLP_UnitContainer::~PLP_UnitContainer()
{
	DeleteAllUnits();
	// A table constructed later may have taken over as the current one, and its registration must
	// survive this destructor.
	if (ourCurrent == this)
		ourCurrent = nullptr;
}

s32 PLP_UnitContainer::GridCell(f32 aCoordinate)
{
	const f32 cell = std::floor((aCoordinate - ourGridMin) / locCellSide);
	// Clamped while still a float, so a far-off coordinate cannot overflow the conversion to s32.
	// Units outside the grid land in its edge cells.
	return cell < 0.0f ? 0 : cell > f32(GRID_SIDE - 1) ? s32(GRID_SIDE - 1) : s32(cell);
}

std::array<s32, 2> PLP_UnitContainer::GetGridCell(u16 aUnit) const
{
	return aUnit < NUM_SLOTS ? myGridCells[aUnit] : std::array<s32, 2>{ -1, -1 };
}

// The unit must not be listed already: the recorded cell is overwritten, and the old entry could
// no longer be found for removal.
void PLP_UnitContainer::PrivEnterGrid(PLP_Unit& aUnit)
{
	const std::array<s32, 2> cell = { GridCell(aUnit.myPosition.x), GridCell(aUnit.myPosition.z) };
	myGridCells[aUnit.myId] = cell;
	myGrid[size_t(cell[1] * s32(GRID_SIDE) + cell[0])].push_back(aUnit.myId);
}

void PLP_UnitContainer::PrivLeaveGrid(u16 aUnit)
{
	// Uses the recorded cell, not the unit's position, which may already have changed when Update
	// calls this.
	std::array<s32, 2>& cell = myGridCells[aUnit];
	if (cell[0] < 0)
		return;
	std::vector<u16>& list = myGrid[size_t(cell[1] * s32(GRID_SIDE) + cell[0])];
	std::erase(list, aUnit);
	cell = { -1, -1 };
}

PLP_Unit* PLP_UnitContainer::CreateUnit(const CreateInfo& anInfo)
{
	if (anInfo.myId >= NUM_SLOTS || mySlots[anInfo.myId] || !anInfo.myType)
		return nullptr;
	// Copies only the PLP_Unit part; mySpawnSource stays behind in anInfo and is read from there
	// below. The table's own pointers then replace whatever the caller had set.
	PLP_Unit::CreateInfo info = anInfo;
	info.myLocalPlayer = myLocalPlayer;
	info.myRelations = &myRelations;
	info.mySquads = &mySquads;
	info.myEffects = myEffects;
	info.myUnitFeedback = myUnitFeedback;
	// Infantry has its animation table from the start: its representation
	// then dresses it with no animations of its own.
	if (anInfo.myType->GetKind() == KIND_INFANTRY)
		info.myAnimationTable = myAnimationTable;
	PLP_Unit* unit = PLP_Unit::Create(info);
	if (!unit)
		return nullptr;
	const char* stateName = anInfo.myType->GetDefaultState();
	const TVNO_StateManager* states = TVNO_StateManager::GetInstance();
	TVNO_State* state = states ? states->FindState(QC_HashString(stateName ? stateName : "")) : nullptr;
	if (!state)
	{
		QC_ERROR("DESIGNTEAM: Invalid default state %s scripted in tvn_states.zadiv", stateName ? stateName : "");
		// Slot, grid and count are still untouched here, so deleting the unit is the whole
		// rollback.
		delete unit;
		return nullptr;
	}
	// Filled before SetState, so a lookup by id during that call already finds the unit.
	mySlots[anInfo.myId] = unit;
	unit->SetState(state, 0.0f);
	PrivEnterGrid(*unit);
	++myUnitCount;
	if (myFrozenFlag && anInfo.mySpawnSource != SPAWN_SOURCE_UNFROZEN)
		unit->SetFrozen(true);
	return unit;
}

bool PLP_UnitContainer::PrivRemove(u16 aUnit)
{
	PLP_Unit* unit = GetUnit(aUnit);
	if (!unit)
		return false;
	PrivLeaveGrid(aUnit);
	myRelations.RemoveAllRelationsOf(aUnit);
	// A unit that goes while the game still holds it in a building does not
	// stay among that building's occupants.
	if (myBuildingRelations)
		myBuildingRelations->RemoveUnitBuildingRelations(aUnit);
	// The fortification zone the unit stood at has no unit any more (a zone
	// another unit holds keeps it).
	if (const TVNP_CNMH_Container::Zone* zone = myFortifications ? myFortifications->FindZone(unit->myFortificationId) : nullptr;
		zone && zone->myUnit == s32(aUnit))
		myFortifications->SetZoneUnit(unit->myFortificationId, -1);
	if (myLastPickedBuildingUnit == unit)
		myLastPickedBuildingUnit = nullptr;
	std::erase(myPickCandidates, unit);
	// Emptied before the delete, so a lookup by id while the unit is being destroyed gives null
	// instead of a dying unit.
	mySlots[aUnit] = nullptr;
	--myUnitCount;
	delete unit;
	return true;
}

bool PLP_UnitContainer::RemoveUnit(u16 aUnit)
{
	return PrivRemove(aUnit);
}

bool PLP_UnitContainer::DestroyUnit(u16 aUnit, bool /*aDeathEffectFlag*/)
{
	return PrivRemove(aUnit);
}

void PLP_UnitContainer::Update()
{
	for (u32 slot = 0; slot < NUM_SLOTS; ++slot)
	{
		PLP_Unit* unit = mySlots[slot];
		if (!unit)
			continue;
		// The unit is read again right after this call, so it must not be removed from the table
		// during its own Update.
		unit->Update();
		const std::array<s32, 2> cell = { GridCell(unit->myPosition.x), GridCell(unit->myPosition.z) };
		if (cell != myGridCells[slot])
		{
			PrivLeaveGrid(u16(slot));
			PrivEnterGrid(*unit);
		}
	}
}

void PLP_UnitContainer::ApplyVisibility(const PLCO_BitArray& aSet)
{
	for (u32 slot = 0; slot < NUM_SLOTS; ++slot)
		if (PLP_Unit* unit = mySlots[slot])
			unit->SetVisible(aSet.IsBitSet(u16(slot)));
}

void PLP_UnitContainer::SetFrozen(bool aFrozenFlag)
{
	// Repeating the same state must not reach the units, since freezing works on a hide count.
	if (aFrozenFlag == myFrozenFlag)
		return;
	myFrozenFlag = aFrozenFlag;
	// Only the units the freeze holds back resume: one made during the
	// freeze without being frozen keeps its hide count (lowering it would
	// show it through the fog of war).
	for (PLP_Unit* unit : mySlots)
		if (unit && (aFrozenFlag || unit->IsHeldBack()))
			unit->SetFrozen(aFrozenFlag);
}

void PLP_UnitContainer::AlertInfantryNear(u16 aUnit)
{
	const PLP_Unit* unit = GetUnit(aUnit);
	if (!unit || unit->IsHeldBack() || unit->myUnitType->GetUnitCategory() != CATEGORY_INFANTRY)
		return;
	// The loop also meets the alerting unit itself, at distance zero, so it is alerted too unless
	// the relation test excludes it.
	for (PLP_Unit* other : mySlots)
	{
		if (!other || other->myOwner != unit->myOwner || other->myUnitType->GetUnitCategory() != CATEGORY_INFANTRY)
			continue;
		if ((other->myPosition - unit->myPosition).Length2() < 2500.0f && !myRelations.IsFirst(2, other->myId))
			other->Alert();
	}
}

void PLP_UnitContainer::ClearHitFlags()
{
	for (PLP_Unit* unit : mySlots)
		if (unit)
			unit->myWasHitFlag = false;
}

s32 PLP_UnitContainer::GetTotalMaintenance(const PLCO_PlayerInfo* anOwner) const
{
	s32 total = 0;
	for (const PLP_Unit* unit : mySlots)
		if (unit && unit->myOwner == anOwner)
			total += unit->myMaintenance;
	return total;
}

const char* PLP_UnitContainer::GetCombinedTypeIcon(s32 aCombinedType) const
{
	if (aCombinedType < 0 || aCombinedType > 8)
		return "";
	// Types 0 to 7 map straight to their icon, while 8 skips to entry 9, "myIconTroopTransport".
	// The returned text belongs to this table and lasts as long as it does.
	const u32 index = aCombinedType == 8 ? 9u : u32(aCombinedType);
	return myIconFlags[index] ? myIcons[index].c_str() : "";
}

void PLP_UnitContainer::DeleteAllUnits()
{
	for (u32 slot = 0; slot < NUM_SLOTS; ++slot)
		if (mySlots[slot])
			(void)PrivRemove(u16(slot));
}

u32 PLP_UnitContainer::CreateWaitingScriptMovers()
{
	u32 made = 0;
	for (PLP_Unit* unit : mySlots)
		if (unit && unit->CreateWaitingScriptMover())
			++made;
	return made;
}

void PLP_UnitContainer::GetUnitsInRadius(f32 aX, f32 aZ, f32 aRadius, std::vector<PLP_Unit*>& aResult) const
{
	aResult.clear();
	// With aX = 0 and aRadius = 50 the columns run from 4 (220 / 44.17 = 4.98) to 7 (320 / 44.17 =
	// 7.24). Clamping keeps the indices valid for a circle that leaves the grid.
	const s32 x0 = GridCell(aX - aRadius);
	const s32 x1 = GridCell(aX + aRadius);
	const s32 z0 = GridCell(aZ - aRadius);
	const s32 z1 = GridCell(aZ + aRadius);
	const f32 r2 = aRadius * aRadius;
	for (s32 row = z0; row <= z1; ++row)
		for (s32 column = x0; column <= x1; ++column)
			for (u16 id : myGrid[size_t(row * s32(GRID_SIDE) + column)])
			{
				// Needs no null test because PrivRemove takes the id out of the grid before
				// emptying the slot. The position is current but the cell dates from the last grid
				// update, so a unit moved since then can be missed.
				PLP_Unit* unit = mySlots[id];
				const f32 dx = unit->myPosition.x - aX;
				const f32 dz = unit->myPosition.z - aZ;
				// Measured in the ground plane: a unit on raised ground is as near as its map position.
				if (dx * dx + dz * dz <= r2)
					aResult.push_back(unit);
			}
}
