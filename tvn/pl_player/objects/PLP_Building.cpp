/*
 * Keeps the player view's picture of one building: its shape and model, the points by its doors,
 * its damage state, the units inside and the markers drawn above it. Create constructs and
 * initialises it, and gives null when that fails. A damage state pulls the health into its range,
 * switches the model and, on the first destroyed state, runs the destruction. Occupants are held
 * as unit ids and looked up at each use, beside a list of their squads that feeds the markers.
 * Adding or removing occupants stamps a time, and the row of markers shows its empty slots only
 * after that time has settled.
 */
#include "PLP_Building.h"

#include "PL3D_ExplosionDebris.h"
#include "PL3D_ModelDesc.h"
#include "PL3D_Primitives.h"
#include "PL3D_Rep.h"
#include "PL3D_RepDamage.h"
#include "PL3D_World.h"
#include "PLCO_IGame.h"
#include "PLCO_Map.h"
#include "PLCO_MapOverlay.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_SlotFile.h"
#include "PLP_BuildingContainer.h"
#include "PLP_MultipleShooter.h"
#include "PLP_PhysRep.h"
#include "PLP_Shooter.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "PLP_VisualRep.h"
#include "PLP_WorldTransform.h"
#include "QC_Debug.h"
#include "QC_Matrix44.h"
#include "QG_GuiDrawer.h"
#include "QI_Time.h"
#include "QR_MainObject.h"
#include "QR_View.h"
#include "QS2_Utility.h"
#include "TVNO_CollisionObject_AABB.h"
#include "TVNO_GetYObject.h"
#include "TVNO_NavMeshManager.h"
#include "TVNO_PropType.h"
#include "TVNP_DeathEffect.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
	// The navigation mesh's first layer takes the point (any point without
	// a mesh).
	bool locIsWalkable(const QC_Vector3f& aPoint)
	{
		const TVNO_NavMeshManager* mesh = TVNO_NavMeshManager::GetInstance();
		return !mesh || !mesh->HasLayer(0) || mesh->IsPositionFree(aPoint, 0);
	}
}

// The caller owns the building it gets. The links are only borrowed: they are stored before Init
// runs, and the destructor leaves them alone.
PLP_Building* PLP_Building::Create(TVNO_BuildingType& aType, const QC_Vector3f& aPosition, const QC_Vector3f& anAngles, s32 anId,
	const char* aName, const Ice* anInstance, const f32 (&aColour)[3], const GameLinks* aLinks)
{
	PLP_Building* building = new PLP_Building(anId, aType, aName, aPosition);
	building->myLinks = aLinks;
	const QC_Matrix33 rotation = TVNP_GameObject_Static::RotationFromAngles(anAngles.x, anAngles.y, anAngles.z);
	if (!building->Init(aPosition, rotation, aColour, 255, anInstance))
	{
		delete building;
		return nullptr;
	}
	return building;
}

// The type gives half extents, so mySize is the full size: half extents of 2, 3, 4 make 4, 6, 8.
PLP_Building::PLP_Building(s32 anId, TVNO_BuildingType& aType, const char* aName, const QC_Vector3f& aPosition)
	: TVNP_Prop(anId, aType, aName, aPosition)
	, myBuildingType(aType)
	, mySize(aType.GetBoundingHalfExtents() * 2.0f)
	, myPosition(aPosition)
	, myHealth(aType.GetHealth())
{
	(void)myAccessPoints.Init(4, 2);
	(void)mySquads.Init(4, 2);
	(void)myOccupants.Init(4, 2);
	// A type without a slot file has no slots, and its settled marker row is then empty.
	mySlotCount = aType.GetSlots() ? aType.GetSlots()->GetSlots().Count() : 0;
}

// The overlay came from a shared cache, so it is released and not deleted; the other three objects
// belong to this building. The physics representation was made over myRep, so it goes here, before
// the base class destructor runs.
PLP_Building::~PLP_Building()
{
	if (myMapOverlay)
		myMapOverlay->Release();
	myMapOverlay = nullptr;
	delete myPhysRep;
	myPhysRep = nullptr;
	delete myDeathEffect;
	myDeathEffect = nullptr;
	delete myDeathRep;
	myDeathRep = nullptr;
}

s32 PLP_Building::GetMaxHealth() const
{
	return myBuildingType.GetHealth();
}

bool PLP_Building::Init(const QC_Vector3f& aPosition, const QC_Matrix33& aRotation, const f32 (&aColour)[3], u8 anAlpha,
	const Ice* anInstance)
{
	// 1. The prop; a view without a 3D world (a headless host or replay)
	// places the building's shape without a representation.
	const char* visual = myBuildingType.GetVisualModel();
	// A type with a null or empty visual model takes this path even when there is a 3D world. The
	// code below therefore checks myRep before each use.
	if (!PL3D_World::ourInstance || !visual || !visual[0])
		PlaceShape(aPosition, aRotation);
	else if (!TVNP_Prop::Init(aPosition, aRotation, aColour, anAlpha, anInstance))
	{
		QC_ERROR("PLP_Building::Init() - failed to init prop for building %d of type %d", GetName(), s32(myBuildingType.GetName()));
		return false;
	}
	if (myRep)
		myRep->myClass = 9;
	myPosition = aPosition;
	if (!myPhysModel.empty() && myRep)
		myPhysRep = PLP_PhysRep::Create(myPhysModel.c_str(), myRep);
	myDeathEffect = TVNP_DeathEffect::Create(myBuildingType.GetData(), GetName(), false);
	// 2.
	if (!PrivCalcAccessPoints(aPosition, aRotation))
	{
		QC_ERROR("PLP_Building::Init() - failed to calc accesspoints for building %d of type %d", GetName(), s32(myBuildingType.GetName()));
		return false;
	}
	// 3. The ground overlay of the building's place, shared with the game's
	// building of the same model and cell when it has one.
	const PLCO_Map* map = PLCO_Map::GetInstance();
	const char* model = myBuildingType.GetVisualModel();
	if (map && model && model[0])
	{
		s32 cell[2] = { 0, 0 };
		(void)map->WorldToCell(aPosition, cell);
		char name[320];
		// The key joins the model and the map cell, for example "model_pos(12,7)", so its format
		// has to stay equal to the one the overlay was cached under. When nothing is found
		// myMapOverlay stays null, and PrivDestroy uses that to decide about the ground object.
		std::snprintf(name, sizeof(name), "%s_pos(%d,%d)", model, cell[0], cell[1]);
		myMapOverlay = PLCO_MapOverlay::FindCached(name);
	}
	return true;
}

// Finds one walkable point near each door. When no door gives one, or the type has no doors at
// all, the building's own position is stored and false is returned, which makes Init fail.
bool PLP_Building::PrivCalcAccessPoints(const QC_Vector3f& aPosition, const QC_Matrix33& aRotation)
{
	const PLCO_SlotFile* slots = myBuildingType.GetSlots();
	if (slots)
	{
		for (const PLCO_SlotFile::Slot& door : slots->GetDoors())
		{
			// Door positions are stored in the building's own space, so they are rotated first and
			// then moved to its place.
			const QC_Vector3f doorPoint = aPosition + door.myPosition * aRotation;
			QC_Vector3f chosen = doorPoint;
			bool foundFlag = false;
			// Rings grow outwards from the door, and the first walkable candidate ends the search.
			// The angle step is the ring step divided by the radius, which keeps candidates
			// equally far apart along each ring: 1 radian on the first ring, half a radian on the
			// second.
			for (f32 radius = ourDoorRingStep; radius < ourDoorRingLimit && !foundFlag; radius += ourDoorRingStep)
			{
				for (f32 angle = 0.0f; angle < ourFullCircle; angle += ourDoorRingStep / radius)
				{
					const QC_Vector3f candidate(doorPoint.x + radius * std::sin(angle), doorPoint.y, doorPoint.z + radius * std::cos(angle));
					if (locIsWalkable(candidate))
					{
						chosen = candidate;
						foundFlag = true;
						break;
					}
				}
			}
			// When every ring failed, chosen is still the door point itself, which is tested here
			// for the first time. A door that fails this too adds no point.
			if (locIsWalkable(chosen))
				(void)myAccessPoints.Add(chosen);
		}
	}
	if (myAccessPoints.Count() > 0)
		return true;
	QC_ERROR("Building with no accesible door Name : %d , Position %f %f %f", GetName(), double(aPosition.x), double(aPosition.y),
		double(aPosition.z));
	(void)myAccessPoints.Add(aPosition);
	return false;
}

// Pulls the health into the range of the new state and leaves it alone when it already fits. With
// a maximum of 1000, standing means at least 750, the first hurt state 500 to 750, the second 250
// to 500, and destroyed 0. A building at 900 that is set to the first hurt state drops to 750.
bool PLP_Building::ChangeBuildingVisualRep(s32 aState, s32 aKind)
{
	const s32 maximum = GetMaxHealth();
	// A state outside the known range is treated as standing.
	const s32 state = aState >= STATE_STANDING && aState <= STATE_DESTROYED ? aState : STATE_STANDING;
	switch (state)
	{
	case STATE_STANDING:
		if (myHealth < 3 * maximum / 4)
			SetHealth(3 * maximum / 4);
		break;
	case STATE_HURT1:
		if (myHealth < 2 * maximum / 4)
			SetHealth(2 * maximum / 4);
		else if (myHealth > 3 * maximum / 4)
			SetHealth(3 * maximum / 4);
		break;
	case STATE_HURT2:
		if (myHealth < maximum / 4)
			SetHealth(maximum / 4);
		else if (myHealth > 2 * maximum / 4)
			SetHealth(2 * maximum / 4);
		break;
	default:
	{
		const char* physics = myBuildingType.GetPhysModel();
		QC_LOG("Setting HUR3 state on building with phys file %s", physics ? physics : "");
		if (myHealth > 0)
			SetHealth(0);
		DetachEffects();
		StopConstantSound();
		SetIgnoreLineTests(true);
		break;
	}
	}
	myDamageState = state;
	// The physics and the animation are both driven by this one name, so they change state
	// together.
	const char* name = GetStateName(state);
	if (myPhysRep)
		myPhysRep->SetState(PLP_FourCharacterId(name));
	if (myRep)
	{
		PL3D_SetAnimationState(*myRep, name, QI_Time::ourCurrentTime);
		// The explosion debris takes the new state's outline for the
		// collapse debris.
		if (PL3D_ExplosionDebris* debris = PL3D_World::ourInstance ? PL3D_World::ourInstance->GetExplosionDebris() : nullptr)
			debris->HouseChanged(myRep);
	}
	// PrivDestroy clears myIntactFlag, so a repeated destroyed state does not bring a second death
	// model or sound.
	if (state == STATE_DESTROYED && myIntactFlag)
		PrivDestroy(aKind);
	return true;
}

void PLP_Building::PrivDestroy(s32 aKind)
{
	// The model is drawn at random once, so the wreck and the ground file used below belong to the
	// same entry.
	const PL3D_PhysPartDefinition* death = myDeathEffect ? myDeathEffect->GetRandomModel() : nullptr;
	PL3D_World* world = PL3D_World::ourInstance;
	const QC_Matrix33& rotation = *GetOrientation();
	if (death)
	{
		// Only a visible destruction gets a wreck and a sound, while the ground object below is
		// added for any kind.
		if (aKind == KIND_VISIBLE && world && !death->myModelFile.empty() && !myDeathRep)
		{
			PL3D_ModelDesc desc;
			std::strncpy(desc.myModelFile, death->myModelFile.c_str(), sizeof(desc.myModelFile) - 1);
			desc.myDataFlag = true;
			const f32 position[3] = { myPosition.x, myPosition.y, myPosition.z };
			myDeathRep = world->CreateProp(desc, position, rotation, nullptr);
		}
		PLCO_Map* map = PLCO_Map::GetInstance();
		// The ground object is added only for a building without a map overlay. The building hands
		// it to the map and keeps no pointer to it.
		if (!myMapOverlay && map && !death->myGetYFile.empty())
		{
			if (TVNO_GetYObject* ground = TVNO_GetYObject::CreateInstance(PLP_WorldTransform(myPosition, rotation), death->myGetYFile.c_str()))
				map->AddGroundObject(ground);
		}
	}
	if (aKind == KIND_VISIBLE && myDeathEffect)
	{
		if (const u32 sound = myDeathEffect->GetRandomSound())
			(void)QS2_Utility::PlayAtPosition(s32(sound), myPosition.x, myPosition.y, myPosition.z);
	}
	myOwnerPlayer = nullptr;
	myOwnerIsLocalFlag = false;
	myIntactFlag = false;
	(void)myOccupants.SetSize(0);
	myOccupiedFlag = false;
}

// Counts a warning only when the health crosses a quarter of the maximum downwards. With a maximum
// of 1000, going from 300 to 200 counts, and 200 to 100 does not; after rising to 250 or more it
// can count again. The old value is needed for this, so myHealth is written last.
void PLP_Building::SetHealth(s32 aHealth)
{
	const f32 quarter = f32(GetMaxHealth()) * 0.25f;
	if (f32(myHealth) >= quarter && f32(aHealth) < quarter)
	{
		// The squad of the first occupant would call out from the building;
		// the client squads keep no sound source, so the warning is counted.
		++myHealthWarningCount;
	}
	myHealth = aHealth;
}

// Ids without a unit are skipped, and the last unit found decides the owner, the team and whether
// the building counts as the local player's. A call that finds no unit, an empty one included,
// only clears the owner fields.
void PLP_Building::AddOccupants(const u16* someUnits, u32 aCount)
{
	PLP_Unit* last = nullptr;
	for (u32 i = 0; i < aCount; ++i)
	{
		PLP_Unit* unit = PrivUnit(someUnits[i]);
		if (!unit)
			continue;
		unit->myBuildingId = GetName();
		(void)myOccupants.Add(someUnits[i]);
		// A squad is listed once however many of its members enter, because each entry becomes one
		// marker.
		if (FindSquad(unit->mySquadId) < 0)
			(void)mySquads.Add(unit->mySquadId);
		last = unit;
	}
	if (last)
		PrivOccupantsChanged();
	if (!last)
	{
		PrivClearOwners();
		return;
	}
	myOwnerPlayer = last->myOwner;
	myOwnerTeam = last->myOwner ? last->myOwner->myTeam : -1;
	myOwnerIsLocalFlag = last->IsLocalPlayers();
	myOccupiedFlag = true;
	if (myOwnerIsLocalFlag)
		PrivTell(ACTION_ENTER_BUILDING);
}

PLP_Unit* PLP_Building::PrivUnit(u16 anId) const
{
	// The table from the links comes first, and the current one serves buildings without links. An
	// id whose unit is gone gives null, so callers check the result.
	const PLP_UnitContainer* units = myLinks && myLinks->myUnits ? myLinks->myUnits : PLP_UnitContainer::GetCurrent();
	return units ? units->GetUnit(anId) : nullptr;
}

// Undoes what being inside did to the unit: its building id, its slot and the alpha that
// FadeOccupants may have lowered.
void PLP_Building::PrivRestore(PLP_Unit& aUnit)
{
	aUnit.myBuildingId = PLP_Unit::NO_BUILDING;
	aUnit.myWasInBuildingFlag = true;
	if (aUnit.GetBuildingSlot() != -1)
		aUnit.SetBuildingSlot(-1);
	if (PLP_VisualRep* visual = aUnit.GetVisualRep(); visual && visual->GetModel())
		visual->GetModel()->SetAlpha(255);
}

void PLP_Building::PrivRemove(u16 aUnit, bool aShowFlag)
{
	// An id that is not inside changes nothing, not even the marker time.
	if (std::find(myOccupants.begin(), myOccupants.end(), aUnit) == myOccupants.end())
		return;
	PLP_Unit* unit = PrivUnit(aUnit);
	if (unit)
	{
		if (aShowFlag)
			PrivRestore(*unit);
		else
			unit->myBuildingId = PLP_Unit::NO_BUILDING;
	}
	(void)myOccupants.RemoveInOrder(aUnit);
	PrivOccupantsChanged();
	if (unit)
	{
		// The unit has already left myOccupants, so it cannot count as its own squad mate. If
		// units 4 and 5 of squad 9 are inside, removing 4 keeps the squad listed and removing 5
		// then drops it.
		bool squadStaysFlag = false;
		for (u16 other : myOccupants)
		{
			const PLP_Unit* mate = PrivUnit(other);
			squadStaysFlag = squadStaysFlag || (mate && mate->mySquadId == unit->mySquadId);
		}
		if (!squadStaysFlag)
			(void)mySquads.RemoveInOrder(unit->mySquadId);
	}
	if (myOccupants.Count() == 0)
		PrivClearOwners();
}

void PLP_Building::RemoveOccupant(u16 aUnit)
{
	PrivRemove(aUnit, true);
}

// Clears only the unit's building id; its slot, its alpha and its myWasInBuildingFlag stay as they
// are.
void PLP_Building::RemoveOccupantQuiet(u16 aUnit)
{
	PrivRemove(aUnit, false);
}

void PLP_Building::EvictAll()
{
	for (u16 id : myOccupants)
	{
		if (PLP_Unit* unit = PrivUnit(id))
			PrivRestore(*unit);
	}
	if (myOccupants.Count() > 0)
		PrivOccupantsChanged();
	(void)myOccupants.SetSize(0);
	(void)mySquads.SetSize(0);
	myOccupiedFlag = false;
	// The game is told before PrivClearOwners resets the flag tested here.
	if (myOwnerIsLocalFlag)
		PrivTell(ACTION_EXIT_BUILDING);
	PrivClearOwners();
}

// Forgets the occupants without touching the units or telling the game, unlike EvictAll.
void PLP_Building::ClearOccupants()
{
	// An empty building keeps its marker time, so clearing it again does not unsettle its markers.
	if (myOccupants.Count() > 0)
		PrivOccupantsChanged();
	PrivClearOwners();
	(void)myOccupants.SetSize(0);
	(void)mySquads.SetSize(0);
}

void PLP_Building::PrivClearOwners()
{
	myOwnerPlayer = nullptr;
	myOwnerTeam = -1;
	myOwnerIsLocalFlag = false;
	myOccupiedFlag = false;
}

void PLP_Building::PrivOccupantsChanged()
{
	myMarkerChangeTime = QI_Time::ourCurrentTime;
}

void PLP_Building::PrivTell(u32 anAction) const
{
	if (myLinks && myLinks->myGame)
		(void)myLinks->myGame->PlayerAction(myLinks->myPlayer, anAction);
}

s32 PLP_Building::FindSquad(s32 aSquad) const
{
	const s32* found = std::find(mySquads.begin(), mySquads.end(), aSquad);
	return found == mySquads.end() ? -1 : s32(found - mySquads.begin());
}

bool PLP_Building::HasLocalOccupant() const
{
	for (u16 id : myOccupants)
	{
		if (const PLP_Unit* unit = PrivUnit(id); unit && unit->IsLocalPlayers())
			return true;
	}
	return false;
}

bool PLP_Building::HasVisibleOccupant() const
{
	for (u16 id : myOccupants)
	{
		if (const PLP_Unit* unit = PrivUnit(id); unit && unit->IsModelShown())
			return true;
	}
	return false;
}

// Appends to the ids already in the list and does not clear it first.
void PLP_Building::CollectOccupants(const PLCO_PlayerInfo* aPlayer, std::vector<u16>& anIdsOut) const
{
	for (u16 id : myOccupants)
	{
		if (const PLP_Unit* unit = PrivUnit(id); unit && unit->myOwner == aPlayer)
			anIdsOut.push_back(id);
	}
}

bool PLP_Building::FindOccupantInRange(const QC_Vector3f& aPoint) const
{
	// The distance is taken from the building's position, so it is the same for all occupants
	// wherever their slots are.
	const f32 distance = (aPoint - myPosition).Length();
	for (u16 id : myOccupants)
	{
		const PLP_Unit* unit = PrivUnit(id);
		if (!unit)
			continue;
		// An occupant without weapons reaches nothing.
		const PLP_MultipleShooter* shooters = unit->GetMultipleShooter();
		if (!shooters)
			continue;
		const PLP_Shooter* shooter = shooters->GetCurrentShooter();
		// An occupant that has weapons but no current one counts as in range.
		if (!shooter || shooter->IsInRange(distance))
			return true;
	}
	return false;
}

void PLP_Building::FadeOccupants(s32 aValue)
{
	// Occupants fade twice as fast as the value given: 255 gives 255, 200 gives 145, 128 gives 1,
	// and 127 or less gives 0.
	const s32 alpha = 255 - std::min(510 - 2 * aValue, 255);
	for (u16 id : myOccupants)
	{
		const PLP_Unit* unit = PrivUnit(id);
		PL3D_Rep* rep = unit && unit->GetVisualRep() ? unit->GetVisualRep()->GetModel() : nullptr;
		if (!rep)
			continue;
		rep->SetAlpha(u32(std::clamp(alpha, 0, 255)));
		// The top byte of the colour is kept; the rest is white at alpha 255 and black while the
		// occupant is faded.
		if (rep->myModel)
			rep->myModel->myColor = (rep->myModel->myColor & 0xFF000000u) | (alpha == 255 ? 0x00FFFFFFu : 0u);
	}
}

void PLP_Building::SetCameraFade(u32 anAlpha, u32 aColour)
{
	if (myRep)
	{
		myRep->SetAlpha(anAlpha);
		if (myRep->myModel)
			myRep->myModel->SetColor(aColour, -1);
		myRep->SetColor(aColour);
	}
	FadeOccupants(s32(anAlpha));
}

void PLP_Building::DrawDebug(PL3D_Primitives& aPrimitives) const
{
	const TVNO_CollisionObject* shape = myCollision.GetObject();
	if (!shape)
		return;
	const QC_Matrix33& placing = myCollision.GetRotation();
	const QC_Vector3f centre = myCollision.GetPosition() + shape->GetPosition() * placing;
	// An axis-aligned box does not turn with the building, so it is drawn with a default matrix;
	// other shapes combine their own rotation with the building's.
	const QC_Matrix33 rotation = dynamic_cast<const TVNO_CollisionObject_AABB*>(shape) ? QC_Matrix33() : shape->GetRotation() * placing;
	aPrimitives.DrawBox(ourDebugBoxColor, shape->GetHalfExtents(), PLP_WorldTransform(centre, rotation), false);
}

std::string PLP_Building::GetModelName() const
{
	std::string name = myBuildingType.GetVisualModel() ? myBuildingType.GetVisualModel() : "";
	// The cast to unsigned char matters, because tolower is undefined for negative character
	// values.
	std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
	return name;
}

void PLP_Building::DrawName(QG_GuiDrawer& aDrawer, const PL3D_World& aWorld) const
{
	const std::string name = GetModelName();
	const f32 place[3] = { myPosition.x, myPosition.y, myPosition.z };
	f32 screen[2] = { 0.0f, 0.0f };
	f32 depth = 0.0f;
	if (aWorld.WorldToScreen(place, screen, depth) != PL3D_World::SCREEN_ON)
		return;
	// GetModelName returns lower case, so these patterns have to be lower case to match.
	const bool dummyFlag = name.find("props/dummy") != std::string::npos || name.find("_dummy_objects") != std::string::npos;
	const f32 rect[4] = { screen[0], screen[1], screen[0] + 0.3f, screen[1] + 0.05f };
	aDrawer.PrintTextA(0, rect, name.c_str(), dummyFlag ? ourDummyNameColor : ourNameColor, false);
}

// The markers count as settled once ourMarkerSettleTime has passed since the last change, and the
// moment they become so is stored once. A call at the very time of a change leaves the flag as it
// was; the next one before the settle time clears it.
bool PLP_Building::UpdateMarkerTiming(f32 aTime)
{
	if (aTime - myMarkerChangeTime >= ourMarkerSettleTime)
	{
		if (!myMarkerShownFlag)
			myMarkerStableSinceTime = aTime;
		myMarkerShownFlag = true;
	}
	else if (myMarkerChangeTime != aTime)
		myMarkerShownFlag = false;
	return myMarkerShownFlag;
}

f32 PLP_Building::GetMarkerScale(const PLP_BuildingMarkerLook& aLook, f32 aCameraDistance)
{
	if (aLook.myFixedSizeFlag)
		return aLook.myFixedScale;
	const f32 distance = std::clamp(aCameraDistance, 0.1f, 999.9f);
	// Blends from the close scale to the distant one as the distance grows. With base 1, close 1,
	// distant 0.5 and distance 300 this gives 0.7 * 0.5 + 0.5 = 0.85, and rounding down to 32nds
	// makes it 0.84375, so small camera moves often leave the size unchanged.
	const f32 scale = aLook.myBaseScale * ((1000.0f - distance) * 0.001f * (aLook.myCloseScale - aLook.myDistantScale) + aLook.myDistantScale);
	return std::floor(scale * 32.0f) / 32.0f;
}

u32 PLP_Building::GetMarkerColour(const PLP_BuildingMarkerLook& aLook, s32 aLocalTeam) const
{
	// This test comes first, so a building with a local unit inside shows the own colour even when
	// the last to enter was another player's unit.
	if (myOwnerIsLocalFlag || HasLocalOccupant())
		return aLook.myOwnColour;
	if (!myOwnerPlayer)
		return aLook.myNeutralColour;
	return myOwnerTeam == aLocalTeam ? aLook.myAlliedColour : aLook.myEnemyColour;
}

void PLP_Building::DrawSlotMarkers(QG_GuiDrawer& aDrawer, const PL3D_World& aWorld, const PLP_BuildingMarkerLook& aLook, s32 aLocalTeam)
{
	const f32 place[3] = { myPosition.x, myPosition.y + mySize.y, myPosition.z };
	f32 screen[2] = { 0.0f, 0.0f };
	f32 depth = 0.0f;
	// The timing goes on while the building is off screen, so its markers can settle unseen.
	if (aWorld.WorldToScreen(place, screen, depth) != PL3D_World::SCREEN_ON)
	{
		(void)UpdateMarkerTiming(QI_Time::ourCurrentTime);
		return;
	}
	const QC_Matrix44& eye = aWorld.GetView()->myCamera.myWorldMatrix;
	// The camera's position is the fourth row of its world matrix.
	const QC_Vector3f camera(eye.m[3][0], eye.m[3][1], eye.m[3][2]);
	DrawSlotMarkersAt(aDrawer, screen, (camera - QC_Vector3f(place[0], place[1], place[2])).Length(), aLook, aLocalTeam);
}

void PLP_Building::DrawSlotMarkersAt(QG_GuiDrawer& aDrawer, const f32 (&aScreen)[2], f32 aCameraDistance, const PLP_BuildingMarkerLook& aLook,
	s32 aLocalTeam)
{
	// Updated before the early return, so hidden markers keep their timing too.
	const bool stableFlag = UpdateMarkerTiming(QI_Time::ourCurrentTime);
	if (aLook.myHiddenFlag || !myIntactFlag)
		return;
	const f32 scale = GetMarkerScale(aLook, aCameraDistance);
	const f32 width = aLook.myMarkerWidth * scale;
	const f32 height = aLook.myMarkerHeight * scale;
	const f32 step = 1.2f * width;
	// Until the row settles only the squads inside get a marker; afterwards there is one place for
	// each slot.
	const s32 count = stableFlag ? mySlotCount : mySquads.Count();
	const u32 colour = GetMarkerColour(aLook, aLocalTeam);
	for (s32 i = 0; i < count; ++i)
	{
		// Centres the row on the building: with three markers, a step of 12 and screen x 100, the
		// centres are 88, 100 and 112.
		const f32 centre = aScreen[0] + f32(i) * step - f32(count - 1) * step * 0.5f;
		// Places past the squads are empty slots. The look's own drawing function takes them when
		// it is set; otherwise they become rectangles in the empty colour.
		if (i >= mySquads.Count() && aLook.myDrawEmptySlot)
		{
			const f32 point[2] = { centre, aScreen[1] - height * 0.5f };
			aLook.myDrawEmptySlot(point, aCameraDistance);
			continue;
		}
		const f32 rect[4] = { centre - width * 0.5f, aScreen[1] - height, centre + width * 0.5f, aScreen[1] };
		aDrawer.DrawRect(rect, 1.0f, 0xFF000000u, i < mySquads.Count() ? colour : aLook.myEmptySlotColour);
	}
	// The health bar under the row, as wide as the row (one marker at least).
	const s32 maxHealth = GetMaxHealth();
	// A type without health gives an empty bar instead of a division by zero.
	const f32 fraction = maxHealth > 0 ? std::clamp(f32(myHealth) / f32(maxHealth), 0.0f, 1.0f) : 0.0f;
	const f32 barWidth = f32(std::max(count, 1)) * step;
	const f32 left = aScreen[0] - barWidth * 0.5f;
	const f32 top = aScreen[1] + height * 0.25f;
	const f32 back[4] = { left, top, left + barWidth, top + aLook.myBarHeight * scale };
	aDrawer.DrawRect(back, 1.0f, 0xFF000000u, aLook.myBarBackColour);
	// The fill grows from the left: a bar 36 wide at 250 of 1000 health is filled for 9.
	const f32 filled[4] = { left, top, left + barWidth * fraction, top + aLook.myBarHeight * scale };
	aDrawer.DrawRect(filled, 0.0f, 0u, colour);
}
