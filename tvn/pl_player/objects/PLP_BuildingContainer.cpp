/*
 * Makes the garrisonable buildings from the map's prop instances, owns them, and passes events,
 * queries and drawing on to them. Init walks the prop layers, and CreateBuilding2 gives an
 * instance its virtual prop and its building, applies the start damage, then enters the building
 * in the list, the main object container and a grid over x and z. An instance whose building
 * cannot be made becomes a plain prop where possible. Events find their building by id through the
 * list, while radius queries and kill zones go through the grid. The buildings share one links
 * struct held here, so the container must outlive them.
 */
#include "PLP_BuildingContainer.h"

#include "Ice.h"
#include "PL3D_World.h"
#include "PLCO_MissionInfo.h"
#include "PLP_Building.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "TVNO_PropType.h"
#include "TVNO_PropTypeSet.h"
#include "TVNP_GameObjectContainer.h"
#include "TVNP_PropContainer.h"
#include "TVNP_VirtualProp.h"

#include <algorithm>
#include <cmath>

namespace
{
	// The two constants belong together: 1000000 is 1000 squared, because picking compares squared
	// distances and needs no square root.
	constexpr f32 locPickLength = 1000.0f;
	constexpr f32 locPickDistance2 = 1000000.0f;

	f32 locDistance2(const QC_Vector3f& aFrom, const QC_Vector3f& aTo)
	{
		const QC_Vector3f d = aTo - aFrom;
		return d.x * d.x + d.y * d.y + d.z * d.z;
	}
}

PLP_BuildingContainer::PLP_BuildingContainer(TVNP_GameObjectContainer* aMain, TVNP_GameObjectContainer* aLineOfSight, TVNP_PropContainer* aProps,
	const PLCO_MissionInfo& aMission)
	: myMain(aMain)
	, myLineOfSight(aLineOfSight)
	, myProps(aProps)
	, myMission(aMission)
	, myGrid(size_t(ourGridSide * ourGridSide))
{
	(void)myBuildings.Init(200, 50);
	(void)myResults.Init(50, 10);
	for (QC_GrowingArray<PLP_Building*>& cell : myGrid)
		(void)cell.Init(2, 2);
	// The newest container becomes the current one; the destructor clears the pointer only if it
	// still refers to the container going away.
	ourInstance = this;
}

PLP_BuildingContainer::~PLP_BuildingContainer()
{
	for (PLP_Building* building : myBuildings)
	{
		// A negative first index marks a building that lies outside the grid and so has no cell to
		// leave.
		s32* cell = building->GetExclusiveCell(0);
		if (cell[0] >= 0)
			(void)myGrid[size_t(cell[0] + cell[1] * ourGridSide)].RemoveCyclic(building);
		// The main container holds a plain pointer, so the building must be taken out before it is
		// deleted. This also means the main container has to outlive this one.
		if (myMain)
			myMain->Remove(building);
		delete building;
	}
	myBuildings.Clear();
	if (ourInstance == this)
		ourInstance = nullptr;
}

// The type set is stored before the walk because CreateBuilding2 looks types up in it. Buildings
// keep a reference to their type, so the types must outlive them. On false, buildings made up to
// that point stay in the container until it is destroyed.
bool PLP_BuildingContainer::Init(TVNO_BuildingTypeSet& aTypes)
{
	myTypes = &aTypes;
	for (s32 layer = 0; layer < PLCO_MissionInfo::NUM_PROP_LAYERS; ++layer)
	{
		if (!PrivWalkInstances(myMission.GetPropInstances(layer)))
			return false;
	}
	QC_LOG("%d buildings from a set of %d different types created successfully.", myBuildings.Count(), aTypes.GetCount());
	return true;
}

// False only for an instance whose type data is missing, which ends the whole load. Other
// unsuitable instances are skipped and the walk goes on.
bool PLP_BuildingContainer::PrivWalkInstances(const Ice* anInstances)
{
	const u32 count = Ice::GetNumMembers(anInstances, true);
	for (u32 i = 0; i < count; ++i)
	{
		const Ice* instance = Ice::GetMemberAtIndex(anInstances, i);
		const char* typeName = Ice::GetMemberValue(instance, "myType", Ice::FAIL_SILENT);
		// 1.
		const Ice* typeNode = myMission.GetPropTypeByHash(QC_HashString(typeName ? typeName : ""));
		if (!typeNode)
		{
			QC_ERROR("PLP_BuildingContainer::Init(): failed to find building type data '%s'", typeName ? typeName : "");
			return false;
		}
		// 2.
		const char* slotFile = Ice::GetMemberValue(typeNode, "mySlotFile", Ice::FAIL_SILENT);
		if (!slotFile)
		{
			QC_LOG("No mySlotFile in type: %s", typeName ? typeName : "<unknown>");
			continue;
		}
		// The slot file is what marks a type as a building: a missing entry is logged, an empty
		// one is passed over silently.
		if (!slotFile[0])
			continue;
		// 3. - 4.
		QC_Vector3f position;
		QC_Vector3f degrees;
		Ice::GetPositionAndHPB(instance, position, degrees);
		if (!myMission.IsInsidePlayfield(position))
			continue;
		const QC_Vector3f angles = TVNP_GameObject_Static::MapRadians(degrees);
		const Ice* colour = Ice::GetMember(instance, "myColor", Ice::FAIL_SILENT);
		// Without myColor the tint is white. The channels stay in the range 0 to 255 as floats, so
		// 0xFF8000 becomes 255, 128, 0.
		const u32 rgb = colour ? Ice::GetColorRGB(colour) : 0xFFFFFFu;
		const f32 tint[3] = { f32((rgb >> 16) & 255), f32((rgb >> 8) & 255), f32(rgb & 255) };
		// 5.
		const Ice* lost = Ice::GetMember(instance, "myHealthLostPercentage", Ice::FAIL_SILENT);
		// Despite its name the value is a share of 1, not of 100. A loss of 1 leaves 0 and a ruin,
		// 0.75 leaves 0.25 and HURT2, 0.5 leaves HURT1, and 0.25 leaves 0.75, which keeps the
		// building intact.
		const f32 fraction = 1.0f - (lost ? Ice::GetValueFloat(lost) : 0.0f);
		const char* name = Ice::GetMemberValue(instance, "myName", Ice::FAIL_SILENT);
		// This id is what FindBuilding later compares with the building's GetName; the virtual
		// prop and the fallback prop get the same one.
		const s32 id = s32(Ice::GetName(instance));
		// 6.
		if (CreateBuilding2(typeNode, instance, id, name, position, angles, tint, fraction))
			continue;
		QC_LOG("PLG_BuildingContainer::Init(): failed to create building of type '%s' Trying for Prop", typeName ? typeName : "");
		TVNO_PropType* propType = myTypes->FindType(Ice::GetName(typeNode));
		if (myProps && propType)
			(void)myProps->CreateProp(angles, position, *propType, typeNode, id, name, false, tint, 255);
	}
	return true;
}

// False when the type is not a building type or Create returns null; the caller then tries a plain
// prop.
bool PLP_BuildingContainer::CreateBuilding2(const Ice* aTypeNode, const Ice* anInstance, s32 anId, const char* aName,
	const QC_Vector3f& aPosition, const QC_Vector3f& anAngles, const f32 (&aColour)[3], f32 aFraction)
{
	TVNO_BuildingType* type = myTypes ? myTypes->FindBuildingType(Ice::GetName(aTypeNode)) : nullptr;
	if (!type)
		return false;
	// 1. - 2. The virtual double, which the prop container keeps.
	const QC_Matrix33 rotation = TVNP_GameObject_Static::RotationFromAngles(anAngles.x, anAngles.y, anAngles.z);
	// The double is registered before the building is made and independently of it, so it stays
	// registered even when Create returns null.
	if (TVNP_VirtualProp* virtualProp = TVNP_VirtualProp::Create(*type, rotation, anId, aPosition))
	{
		if (aFraction == 0.0f)
			virtualProp->SetCreationValue();
		if (myLineOfSight)
			myLineOfSight->AddLocked(virtualProp);
		if (myProps)
			(void)myProps->GetVirtualProps().Add(virtualProp);
		else
		{
			// Nobody would own the double without a prop container, so it is deleted here, after
			// leaving the line of sight container that would otherwise keep a dangling pointer.
			if (myLineOfSight)
				myLineOfSight->RemoveLocked(virtualProp);
			delete virtualProp;
		}
	}
	// 3.
	PLP_Building* building = PLP_Building::Create(*type, aPosition, anAngles, anId, aName, anInstance, aColour, &myGameLinks);
	if (!building)
	{
		QC_LOG("TVNO_BuildingType::Init(): failed to load slot file '%s'", type->GetSlotFile() ? type->GetSlotFile() : "");
		return false;
	}
	// 4. The start state, restored without effects.
	if (aFraction == 0.0f)
		(void)building->ChangeBuildingVisualRep(PLP_Building::STATE_DESTROYED, PLP_Building::KIND_SILENT);
	else if (aFraction < 0.33f)
		(void)building->ChangeBuildingVisualRep(PLP_Building::STATE_HURT2, PLP_Building::KIND_SILENT);
	else if (aFraction < 0.66f)
		(void)building->ChangeBuildingVisualRep(PLP_Building::STATE_HURT1, PLP_Building::KIND_SILENT);
	// 5.
	(void)myBuildings.Add(building);
	if (myMain)
		myMain->Add(building);
	// Coordinates are truncated toward zero before the cell is chosen, so 12.9 counts as 12. A
	// building off the grid is still listed and can be found by id, but radius queries and kill
	// zones do not reach it.
	s32 cellX = 0;
	s32 cellZ = 0;
	if (PrivCell(f32(s32(aPosition.x)), f32(s32(aPosition.z)), cellX, cellZ))
	{
		(void)myGrid[size_t(cellX + cellZ * ourGridSide)].Add(building);
		// The destructor reads the cell back from here to find the grid entry.
		building->GetExclusiveCell(0)[0] = cellX;
		building->GetExclusiveCell(0)[1] = cellZ;
	}
	return true;
}

bool PLP_BuildingContainer::PrivCell(f32 anX, f32 aZ, s32& aCellX, s32& aCellZ) const
{
	// Dividing by one less than the side puts a position exactly at ourGridMax into the last cell:
	// with 11 cells over 0 to 100 a cell is 10 wide, and 100 gives index 10.
	const f32 size = (ourGridMax - ourGridMin) / f32(ourGridSide - 1);
	const f32 x = (anX - ourGridMin) / size;
	const f32 z = (aZ - ourGridMin) / size;
	// Written as a negated conjunction so that NaN coordinates are refused too; the output cells
	// are then left untouched.
	if (!(x >= 0.0f && z >= 0.0f && x < f32(ourGridSide) && z < f32(ourGridSide)))
		return false;
	aCellX = s32(x);
	aCellZ = s32(z);
	return true;
}

// A linear search that returns the first match. aCount receives the number of buildings in the
// container, not of matches, and is set even when nothing is found.
PLP_Building* PLP_BuildingContainer::FindBuilding(s32 anId, s32* aCount) const
{
	if (aCount)
		*aCount = myBuildings.Count();
	for (PLP_Building* building : myBuildings)
	{
		if (building->GetName() == anId)
			return building;
	}
	return nullptr;
}

bool PLP_BuildingContainer::ReportState(s32 anId, s32 aHealth, s32 aState, bool anEffectsFlag)
{
	PLP_Building* building = FindBuilding(anId);
	if (!building)
	{
		QC_LOG("PLP_BuildingContainer::ReportState: Failed to find building %d", anId);
		return false;
	}
	// The event's health wins over the state's band.
	(void)building->ChangeBuildingVisualRep(aState, anEffectsFlag ? PLP_Building::KIND_VISIBLE : PLP_Building::KIND_SILENT);
	building->SetHealth(aHealth);
	return true;
}

// Returns everything in the cells touched by the square around the point, without a distance test,
// so callers must check distances themselves. The result is a shared member array that the next
// call overwrites.
const QC_GrowingArray<PLP_Building*>& PLP_BuildingContainer::GetBuildingsInRadius(f32 anX, f32 aZ, f32 aRadius)
{
	(void)myResults.SetSize(0);
	const f32 size = (ourGridMax - ourGridMin) / f32(ourGridSide - 1);
	// The cell size must match PrivCell. Rounding down matters below the grid: an upper edge at
	// -0.5 gives -1 and an empty loop, where truncation would give 0 and search the first column.
	const s32 firstX = std::max(0, s32(std::floor((anX - aRadius - ourGridMin) / size)));
	const s32 lastX = std::min(ourGridSide - 1, s32(std::floor((anX + aRadius - ourGridMin) / size)));
	const s32 firstZ = std::max(0, s32(std::floor((aZ - aRadius - ourGridMin) / size)));
	const s32 lastZ = std::min(ourGridSide - 1, s32(std::floor((aZ + aRadius - ourGridMin) / size)));
	for (s32 z = firstZ; z <= lastZ; ++z)
	{
		for (s32 x = firstX; x <= lastX; ++x)
		{
			for (PLP_Building* building : myGrid[size_t(x + z * ourGridSide)])
				(void)myResults.Add(building);
		}
	}
	return myResults;
}

// Picks the nearest standing building hit; ruins are ignored. aDirection should have unit length,
// since it is scaled to the pick length: a length of 0.5 would reach only 500. aHit is written
// only when a building is picked.
PLP_Building* PLP_BuildingContainer::PickBuilding(const QC_Vector3f& aDirection, const QC_Vector3f& anOrigin, QC_Vector3f* aHit) const
{
	const QC_Vector3f end = anOrigin + aDirection * locPickLength;
	f32 best = locPickDistance2;
	PLP_Building* picked = nullptr;
	for (PLP_Building* building : myBuildings)
	{
		QC_Vector3f hit;
		QC_Vector3f normal;
		if (building->GetHealth() > 0 && building->IntersectSegment(anOrigin, end, hit, normal) && locDistance2(anOrigin, hit) < best)
		{
			best = locDistance2(anOrigin, hit);
			picked = building;
			if (aHit)
				*aHit = hit;
		}
	}
	return picked;
}

// The zones are squares, not circles. With inner 10 and outer 20, offsets of 8 and 8 destroy the
// building, while 8 and 15 leave it at HURT2.
void PLP_BuildingContainer::ApplyKillZone(const QC_Vector3f& aHit, f32 anInner, f32 anOuter)
{
	// The loop runs over the shared result array, so nothing called inside it may start another
	// radius query.
	for (PLP_Building* building : GetBuildingsInRadius(aHit.x, aHit.z, anOuter))
	{
		if (building->GetHealth() <= 0)
			continue;
		const f32 dx = std::fabs(building->GetPosition()->x - aHit.x);
		const f32 dz = std::fabs(building->GetPosition()->z - aHit.z);
		if (dx < anInner && dz < anInner)
			(void)building->ChangeBuildingVisualRep(PLP_Building::STATE_DESTROYED, PLP_Building::KIND_VISIBLE);
		else if (dx < anOuter && dz < anOuter)
			(void)building->ChangeBuildingVisualRep(PLP_Building::STATE_HURT2, PLP_Building::KIND_VISIBLE);
	}
}

void PLP_BuildingContainer::RecountDestroyed()
{
	myDestroyedCount = 0;
	for (PLP_Building* building : myBuildings)
	{
		// The two thresholds differ on purpose of the code below: health 0 counts as destroyed but
		// keeps its occupant lists, while -1 counts and also clears them.
		if (building->GetHealth() < 0)
			building->ClearOccupants();
		if (building->GetHealth() < 1)
			++myDestroyedCount;
	}
}

// Selects buildings that are standing, occupied and owned by the team. Only the projected position
// is tested, not the outline, and the edges are inclusive. The list is cleared first, so it comes
// back empty when there is no world.
void PLP_BuildingContainer::CollectTeamBuildingsInRect(f32 aLeft, f32 aTop, f32 aRight, f32 aBottom, std::vector<s32>& anIdsOut, s32 aTeam) const
{
	anIdsOut.clear();
	const PL3D_World* world = PL3D_World::ourInstance;
	if (!world)
		return;
	for (const PLP_Building* building : myBuildings)
	{
		if (building->GetHealth() <= 0 || !building->GetOwnerPlayer() || building->GetOwnerTeam() != aTeam || !building->IsSelectable())
			continue;
		const QC_Vector3f& position = *building->GetPosition();
		const f32 place[3] = { position.x, position.y, position.z };
		f32 screen[2] = { 0.0f, 0.0f };
		f32 depth = 0.0f;
		if (world->WorldToScreen(place, screen, depth) != PL3D_World::SCREEN_ON)
			continue;
		if (screen[0] >= aLeft && screen[0] <= aRight && screen[1] >= aTop && screen[1] <= aBottom)
			anIdsOut.push_back(building->GetName());
	}
}

// The buildings were given the address of this struct, so changing it in place reaches the
// existing ones as well as later ones.
void PLP_BuildingContainer::SetGameLinks(PLCO_IGame* aGame, PLCO_IPlayer* aPlayer, const PLP_UnitContainer* aUnits)
{
	myGameLinks.myGame = aGame;
	myGameLinks.myPlayer = aPlayer;
	myGameLinks.myUnits = aUnits;
}

// An unknown building id is ignored without a log entry, here and in the other occupant calls.
void PLP_BuildingContainer::AddOccupants(s32 aBuilding, u32 aCount, const u16* someUnits)
{
	if (PLP_Building* building = FindBuilding(aBuilding))
		building->AddOccupants(someUnits, aCount);
}

// Only notifies the registered callback; the occupant list is not changed here.
void PLP_BuildingContainer::UnitEnteredBuilding(u16 aUnit, s32 aBuilding)
{
	PLP_Building* building = FindBuilding(aBuilding);
	if (building && myUnitEntered)
		myUnitEntered(*building, aUnit);
}

void PLP_BuildingContainer::RemoveOccupant(s32 aBuilding, u16 aUnit)
{
	if (PLP_Building* building = FindBuilding(aBuilding))
		building->RemoveOccupant(aUnit);
}

void PLP_BuildingContainer::RemoveOccupantQuiet(s32 aBuilding, u16 aUnit)
{
	if (PLP_Building* building = FindBuilding(aBuilding))
		building->RemoveOccupantQuiet(aUnit);
}

void PLP_BuildingContainer::DrawDebug(PL3D_Primitives& aPrimitives) const
{
	for (const PLP_Building* building : myBuildings)
		building->DrawDebug(aPrimitives);
}

// Not const, unlike the other drawing passes, because each building keeps its own marker timing.
void PLP_BuildingContainer::DrawSlotMarkers(QG_GuiDrawer& aDrawer, const PL3D_World& aWorld, s32 aLocalTeam)
{
	for (PLP_Building* building : myBuildings)
		building->DrawSlotMarkers(aDrawer, aWorld, myMarkerLook, aLocalTeam);
}

void PLP_BuildingContainer::DrawNames(QG_GuiDrawer& aDrawer, const PL3D_World& aWorld) const
{
	for (const PLP_Building* building : myBuildings)
		building->DrawName(aDrawer, aWorld);
}
