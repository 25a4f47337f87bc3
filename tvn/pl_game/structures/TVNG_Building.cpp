/*
 * Runs a building that infantry can occupy: its doors, residents, damage and saved state. Create
 * builds and checks the object, and PrivInit sets up doors, parasites, slots and death hulls
 * before saved values are loaded over them. Residents are tracked in the relations table, the
 * resident manager and an id list, so AddResident, RemoveResident and ForgetResident have to keep
 * these in step and refresh the team. A hit passes through TakeDamage, at once or by way of the
 * delayed list that Update works off, to PrivApplyDamage and UpdateDamageState, which calls
 * PrivOnDestroyed on the change to a ruin.
 */
#include "TVNG_Building.h"

#include "Ice.h"
#include "PLCO_DamageModel.h"
#include "PLCO_IPlayer.h"
#include "PLCO_Map.h"
#include "PLCO_MapOverlay.h"
#include "PLCO_PersistenceManager.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_SlotFile.h"
#include "PLCO_UnitType.h"
#include "PLG_Game.h"
#include "PLG_KeyBuildingParasites.h"
#include "PLG_Mover.h"
#include "PLG_MultipleShooter.h"
#include "PLG_PendingSupportReports.h"
#include "PLG_Player.h"
#include "PLG_PlayerContainer.h"
#include "PLG_Seer.h"
#include "PLG_Shooter.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "PLG_UnitRelations.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QI_Time.h"
#include "TVNG_GameObject_Destroyable_Path.h"
#include "TVNG_PathManager.h"
#include "TVNG_Python.h"
#include "TVNO_CollisionObject_AABB.h"
#include "TVNO_DebugRenderer.h"
#include "TVNO_Hull.h"
#include "TVNO_NavMeshManager.h"
#include "TVNO_PropType.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
	// Rings searched around a door for a spot on the infantry mesh.
	constexpr f32 locDoorRingStep = 2.0f;
	// Exclusive: with steps of 2 the rings searched have radii 2, 4 and so on up to 18.
	constexpr f32 locDoorRingLimit = 20.0f;
	// Radians, a little under a full turn, so that the walk round a ring ends before it reaches
	// its start again.
	constexpr f32 locFullCircle = 6.28f;
	constexpr f32 locFarAway = 1e31f;
	// Stands in a delayed hit's u8 player field when the attacking player was null or had no slot.
	constexpr u8 locNoPlayerSlot = 255;

	// Without a mesh manager or without layer 0 every point counts as free, so a map that has no
	// infantry mesh still gets its doors.
	bool locIsOnFirstMesh(const QC_Vector3f& aPoint)
	{
		const TVNO_NavMeshManager* mesh = TVNO_NavMeshManager::GetInstance();
		return !mesh || !mesh->HasLayer(0) || mesh->IsPositionFree(aPoint, 0);
	}

	bool locIsFinite(const QC_Vector3f& aVector)
	{
		return std::isfinite(aVector.x) && std::isfinite(aVector.y) && std::isfinite(aVector.z);
	}

	PLG_Game* locGame()
	{
		return PLG_Game::GetCurrent();
	}

	PLG_UnitContainer* locUnits()
	{
		return PLG_UnitContainer::ourInstance;
	}

	// Reads a number parameter of a saved record; false when it is absent
	// or not wholly a number.
	bool locReadInt(const PLCO_PersistentDynamicMember& aMember, const char* aName, s32& aValue)
	{
		return aMember.FindIntParameter(aName, aValue);
	}

	// Accepts a parameter only if the whole text is one finite number: "1.5" passes, while "",
	// "1.5x" and "inf" fail. aValue is left alone on failure.
	bool locReadFloat(const PLCO_PersistentDynamicMember& aMember, const char* aName, f32& aValue)
	{
		const char* text = aMember.GetParameter(aName);
		if (!text || !text[0])
			return false;
		char* end = nullptr;
		const double value = std::strtod(text, &end);
		if (!end || *end != '\0' || !std::isfinite(value))
			return false;
		aValue = static_cast<f32>(value);
		return true;
	}
}

// Null while there is no current game; callers have to check.
PLG_PlayerContainer* TVNG_Building::Players()
{
	PLG_Game* game = locGame();
	return game ? &game->GetPlayers() : nullptr;
}

// Returns null when PrivInit fails; the half-built object is deleted here, and its destructor
// frees whatever had been made so far.
TVNG_Building* TVNG_Building::Create(const TVNO_BuildingType& aType, PLG_BuildingRelation* aRelations, u32 anInstanceId, u32 anObjectId,
	const QC_Vector3f& aPosition, const QC_Vector3f& anAngles)
{
	// The constructor hands the collision object to the base class, so a type without one needs
	// its default box before the building is made. The box is stored in the type itself, which is
	// why the const is cast away, and later buildings of that type use it too.
	if (!aType.GetCollision().GetObject())
	{
		TVNO_BuildingType& type = const_cast<TVNO_BuildingType&>(aType);
		type.SetCollisionObject(new TVNO_CollisionObject_AABB(QC_Vector3f(7.5f, 4.0f, 7.5f), QC_Vector3f(0.0f, 4.0f, 0.0f), aType.GetMaterial()));
	}
	TVNG_Building* building = new TVNG_Building(aType, aRelations, anInstanceId, anObjectId, aPosition, anAngles);
	if (!building->PrivInit())
	{
		delete building;
		return nullptr;
	}
	return building;
}

// Sets the values of an undamaged building and registers the members that are saved by name.
// Nothing is loaded yet, since saved values can be checked only once PrivInit has built the slots.
// The bounds are the type's box moved to the position, without the building's rotation. The
// relations table is borrowed, not owned.
TVNG_Building::TVNG_Building(const TVNO_BuildingType& aType, PLG_BuildingRelation* aRelations, u32 anInstanceId, u32 anObjectId,
	const QC_Vector3f& aPosition, const QC_Vector3f& anAngles)
	: TVNG_Agent(aType.GetCollision().GetObject(), aPosition, anObjectId)
	, PLCO_Persistent<TVNG_Building>(anInstanceId)
	, myAngles(anAngles)
	, myKillerId(PLG_Unit::NO_UNIT)
	, myKillerPlayer(nullptr)
	, myType(aType)
	, myBoundsMin(aPosition + aType.GetBoundingMin())
	, myBoundsMax(aPosition + aType.GetBoundingMax())
	, myRelations(aRelations)
	, myKeyBuildingFlag(false)
	, myState(STATE_INTACT)
	, myArmour(aType.GetArmor())
	, myIsVulnerable(1)
	, myMaxHealth(aType.GetHealth())
	, myBlockingDeathHull(nullptr)
	, myOpeningDeathHull(nullptr)
	, myRuinOverlay(nullptr)
	, myResidentManager(*this, anInstanceId)
{
	// Full health is the starting value that a saved one replaces in PrivInit.
	myHealth = myMaxHealth;
	myAccessPoints.Init(2, 2);
	myAccessPointFlags.Init(2, 2);
	myParasites.Init(1, 1);
	myDelayedDamage.Init(5, 5);
	myResidentIds.Init(2, 2);
	AddMemoryMember("myHealth", &myHealth);
	AddMemoryMember("myState", &myState);
	AddMemoryMember("myIsVulnerable", &myIsVulnerable);
	AddPointerMember("myGameOwner", &myOwner);
}

// The building owns its parasites and both death hulls and deletes them. The ruin overlay is
// handed back with Release instead, as it comes from the overlay cache.
TVNG_Building::~TVNG_Building()
{
	for (s32 i = myParasites.Count() - 1; i >= 0; --i)
		delete myParasites[i];
	myParasites.Clear();
	delete myBlockingDeathHull;
	delete myOpeningDeathHull;
	if (myRuinOverlay)
		myRuinOverlay->Release();
}

// The order matters: the orientation is needed to place the doors, the slot file is checked before
// anything reads positions from it, and the slots and the ruin overlay have to be there before the
// saved state is applied. False makes Create drop the building.
bool TVNG_Building::PrivInit()
{
	SetOrientation(OrientationFromRadians(myAngles));
	const PLCO_SlotFile* slots = myType.GetSlots();
	if (!slots || slots->GetSlots().Count() == 0)
	{
		QC_ERROR("TVNG_Building::Init(): the building type '%s' has no slots", myType.GetVisualModel() ? myType.GetVisualModel() : "");
		return false;
	}
	// A slot file is outside input: a place that is not a number would put
	// residents and doors nowhere.
	for (const PLCO_SlotFile::Slot& slot : slots->GetSlots())
	{
		if (!locIsFinite(slot.myPosition) || !locIsFinite(slot.myRotation))
		{
			QC_ERROR("TVNG_Building::Init(): the slot file '%s' places a slot at no number", myType.GetSlotFile());
			return false;
		}
	}
	for (const PLCO_SlotFile::Slot& door : slots->GetDoors())
	{
		if (!locIsFinite(door.myPosition))
		{
			QC_ERROR("TVNG_Building::Init(): the slot file '%s' places a door at no number", myType.GetSlotFile());
			return false;
		}
	}
	myState = STATE_INTACT;
	if (!PrivCalcAccessPoints() || !PrivInfest())
		return false;
	myResidentManager.BuildSlots(*slots);
	if (!PrivBuildDeathHulls())
		return false;
	PrivFindRuinOverlay();
	// The saved state of the building and its residents, now that the
	// slots exist to check it against.
	(void)LoadMembers();
	// Saved values out of range don't cost the building: the failure is noted, health is cut to
	// the maximum and an unknown state becomes intact. With a maximum of 500, a saved 900 becomes
	// 500.
	if (myHealth > myMaxHealth || myState < STATE_INTACT || myState > STATE_DESTROYED)
	{
		QC_ERROR("TVNG_Building::Init(): saved health %d or state %d of building %d out of range", myHealth, myState, GetId());
		PLCO_PersistenceManager::NoteLoadFailure();
		myHealth = myHealth > myMaxHealth ? myMaxHealth : myHealth;
		myState = myState < STATE_INTACT || myState > STATE_DESTROYED ? STATE_INTACT : myState;
	}
	if (!myResidentManager.LoadSavedState())
		PLCO_PersistenceManager::NoteLoadFailure();
	// A ruin loaded from a save lies on the ground again.
	if (PLCO_PersistenceManager::IsLoading() && myState == STATE_DESTROYED)
	{
		// UpdateDamageState does this when a building falls, but a state read straight from a save
		// never passes through it, so the ruin is set up by hand here.
		SetIgnoreLineTests(true);
		PrivRegisterRuinOverlay();
	}
	// Comes last because the team depends on the residents that were just loaded.
	PrivRefreshTeam();
	return true;
}

// Leaves the overlay null when there is no map or no model name; PrivRegisterRuinOverlay then does
// nothing.
void TVNG_Building::PrivFindRuinOverlay()
{
	const PLCO_Map* map = PLCO_Map::GetInstance();
	const char* model = myType.GetVisualModel();
	if (!map || !model || !model[0])
		return;
	s32 cell[2] = {0, 0};
	(void)map->WorldToCell(*GetPosition(), cell);
	char name[320];
	// The name is the key into the overlay cache, so its format has to stay exactly as it is. A
	// model "house" in cell 12, 40 gives "house_pos(12,40)".
	std::snprintf(name, sizeof(name), "%s_pos(%d,%d)", model, cell[0], cell[1]);
	myRuinOverlay = PLCO_MapOverlay::FindCached(name);
}

void TVNG_Building::PrivRegisterRuinOverlay()
{
	if (PLCO_Map* map = myRuinOverlay ? PLCO_Map::GetInstance() : nullptr)
		map->AddOverlay(myRuinOverlay);
}

// Turns the doors of the slot file into world points that infantry can reach, and fails when not
// one door is left. Doors that are dropped leave no gap, so an access point's index need not be
// the door's index in the slot file.
bool TVNG_Building::PrivCalcAccessPoints()
{
	const QC_Matrix33& rotation = *GetOrientation();
	const QC_Vector3f& position = *GetPosition();
	for (const PLCO_SlotFile::Slot& door : myType.GetSlots()->GetDoors())
	{
		// The door is given in the building's own space: it is rotated first and then moved to the
		// building's position.
		const QC_Vector3f doorPoint = position + door.myPosition * rotation;
		QC_Vector3f chosen = doorPoint;
		bool foundFlag = false;
		// Tries the rings from the inside out and stops at the first free spot, so the chosen
		// point is on the nearest ring that has one. The door point itself is not tried here.
		for (f32 radius = locDoorRingStep; radius < locDoorRingLimit && !foundFlag; radius += locDoorRingStep)
		{
			// The angle step shrinks as the radius grows, which keeps neighbouring candidates
			// about 2 units apart along the ring. Radius 2 steps by 1 radian and tries 7 points,
			// radius 4 steps by 0.5 and tries 13.
			for (f32 angle = 0.0f; angle <= locFullCircle; angle += locDoorRingStep / radius)
			{
				const QC_Vector3f candidate(doorPoint.x + radius * std::sin(angle), doorPoint.y, doorPoint.z + radius * std::cos(angle));
				if (locIsOnFirstMesh(candidate))
				{
					chosen = candidate;
					foundFlag = true;
					break;
				}
			}
		}
		// If no ring had a free spot, this is still the door point, which gets its own test now; a
		// door that fails it is left out.
		if (locIsOnFirstMesh(chosen))
		{
			myAccessPoints.Add(chosen);
			// Runs parallel to the access points, one flag per point; MoveToBuilding skips points
			// whose flag is 0.
			myAccessPointFlags.Add(1);
		}
	}
	if (myAccessPoints.Count() > 0)
		return true;
	QC_ERROR("Building with no accesible door Name : %d , Position %f %f %f", GetId(), double(position.x), double(position.y), double(position.z));
	myAccessPoints.Add(position);
	return false;
}

// Creates the parasites named in the type's block. An empty block is fine and gives an ordinary
// building, but a missing block or an unknown kind fails the whole building. Parasites made before
// such a failure are already in the list and go with the destructor.
bool TVNG_Building::PrivInfest()
{
	const Ice* parasites = myType.GetParasites();
	if (!parasites)
	{
		QC_ERROR("TVNG_Building::Infest() 'myParasites' not found in prop type");
		return false;
	}
	const u32 count = Ice::GetNumMembers(parasites, true);
	// Counts the entries of the block, not the parasites created, so a kind that is skipped below
	// still makes this a key building.
	myKeyBuildingFlag = count > 0;
	// Kinds are compared by the hash of their name; the statics work each hash out once for all
	// buildings.
	static const u32 ourHealer = QC_HashString("KBP_Healer");
	static const u32 ourProtector = QC_HashString("KBP_Protector");
	static const u32 ourUnlocker = QC_HashString("KBP_UnitUnlocker");
	static const u32 ourSupportUnlocker = QC_HashString("KBP_SupportUnlocker");
	for (u32 i = 0; i < count; ++i)
	{
		const Ice* block = Ice::GetMemberAtIndex(parasites, i);
		const u32 kind = Ice::GetType(block);
		PLG_KeyBuildingParasite* parasite = nullptr;
		if (kind == ourProtector)
			parasite = new PLG_Protector(block, *this, myRelations);
		else if (kind == ourUnlocker)
			parasite = new PLG_UnitUnlocker(block, *this, myRelations, Players());
		else if (kind == ourHealer)
			// One healer per building keeps the building's instance id.
			parasite = new PLG_Healer(block, *this, myRelations, GetInstanceId());
		else if (kind == ourSupportUnlocker)
		{
			QC_LOG("TVNG_Building::Infest() : Parasite type 'KBP_SupportUnlocker' not yet implemented");
			continue;
		}
		else
		{
			QC_ERROR("TVNG_Building::Infest() : Invalid Key Building parasite type encountered");
			return false;
		}
		myParasites.Add(parasite);
	}
	return true;
}

// Only a failed hull file is an error. Every other result, whichever hulls it leaves set, lets the
// building be created.
bool TVNG_Building::PrivBuildDeathHulls()
{
	const TVNG_GameObject_Destroyable_Path::HullResult result =
		TVNG_GameObject_Destroyable_Path::BuildDeathHulls(myType, *GetPosition(), GetHeading(), myBlockingDeathHull, myOpeningDeathHull);
	if (result != TVNG_GameObject_Destroyable_Path::HULLS_FILE_FAILED)
		return true;
	QC_ERROR("A building is set to update path finding on death, but myPhysFile in the death effect is empty. Building name will be in the next "
			 "error message");
	QC_ERROR("%s", myType.GetVisualModel() ? myType.GetVisualModel() : "");
	return false;
}

// ---------------------------------------------------------------------------
// Game object

f32 TVNG_Building::GetRadius() const
{
	return TVNG_GameObject_Static::GetRadius();
}

f32 TVNG_Building::GetRadiusSquared() const
{
	const f32 radius = GetRadius();
	return radius * radius;
}

// Shared by the four segment tests below. The building never blocks its own queries, nor anyone's
// while the ignore flag is set or once it is a ruin.
bool TVNG_Building::PrivIgnoresSegments(const TVNO_GameObject* anAsker) const
{
	return anAsker == this || GetIgnoreLineTestsFlag() || myState == STATE_DESTROYED;
}

bool TVNG_Building::IntersectThickSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, f32 aThickness, QC_Vector3f& aHit,
	QC_Vector3f& aNormal, u32 aFlags, const TVNO_GameObject* anAsker) const
{
	return !PrivIgnoresSegments(anAsker) && TVNG_GameObject_Static::IntersectThickSegment(aStart, anEnd, aThickness, aHit, aNormal, aFlags, anAsker);
}

bool TVNG_Building::IntersectSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal, u32 aFlags,
	const TVNO_GameObject* anAsker) const
{
	return !PrivIgnoresSegments(anAsker) && TVNG_GameObject_Static::IntersectSegment(aStart, anEnd, aHit, aNormal, aFlags, anAsker);
}

bool TVNG_Building::TouchesThickSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, f32 aThickness, u32 aFlags,
	const TVNO_GameObject* anAsker) const
{
	return !PrivIgnoresSegments(anAsker) && TVNG_GameObject_Static::TouchesThickSegment(aStart, anEnd, aThickness, aFlags, anAsker);
}

bool TVNG_Building::TouchesSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, u32 aFlags, const TVNO_GameObject* anAsker) const
{
	return !PrivIgnoresSegments(anAsker) && TVNG_GameObject_Static::TouchesSegment(aStart, anEnd, aFlags, anAsker);
}

// Both have to hold: the game has disabled all units and the resident manager reports itself
// disabled.
bool TVNG_Building::IsDisabled() const
{
	const PLG_Game* game = locGame();
	return game && game->AreAllUnitsDisabled() && myResidentManager.IsDisabled();
}

PLCO_IPlayer* TVNG_Building::GetOwnerPlayer() const
{
	// From the owner's record, which a save keeps (the player object of a
	// loaded match is a new one).
	const PLG_Player* owner = GetBuildingOwner();
	return owner ? owner->myPlayer : nullptr;
}

// An empty building has no owner here, even though SetOwner's last value is still stored.
PLG_Player* TVNG_Building::GetBuildingOwner() const
{
	return myResidentManager.IsAnyoneInside() ? GetOwner() : nullptr;
}

// Keeps the owner record and its player object in step; null clears both.
void TVNG_Building::SetOwner(PLG_Player* anOwner)
{
	myOwner = anOwner;
	myOwnerPlayer = anOwner ? anOwner->myPlayer : nullptr;
}

// A building is seen through its residents: one visible resident is enough, and an empty building
// is visible to no team by this test.
bool TVNG_Building::IsVisibleToTeam(s32 aTeam) const
{
	QC_GrowingArray<PLG_Unit*> residents;
	CollectResidents(residents);
	for (const PLG_Unit* unit : residents)
	{
		if (unit->IsVisibleToTeam(aTeam))
			return true;
	}
	return false;
}

// Team 0 means neutral. The team follows the residents, so this has to run after each change to
// who is inside; Update calls it as well.
void TVNG_Building::PrivRefreshTeam()
{
	myTeam = myResidentManager.IsAnyoneInside() && myResidentManager.GetOwnerTeam() > 0 ? myResidentManager.GetOwnerTeam() : 0;
}

// Reads the relations table rather than the manager's list, and skips ids whose unit no longer
// exists. The array is emptied first, so a caller gets an empty list when there is no table or no
// unit container.
void TVNG_Building::CollectResidents(QC_GrowingArray<PLG_Unit*>& aUnits) const
{
	aUnits.Clear();
	aUnits.Init(4, 4);
	const PLG_UnitContainer* units = locUnits();
	if (!myRelations || !units)
		return;
	for (const PLG_BuildingRelation::Relation* relation : myRelations->GetRelations(PLG_BuildingRelation::ResidentOf))
	{
		if (relation->myBuilding != GetId())
			continue;
		if (PLG_Unit* unit = units->GetUnit(relation->myUnit))
			aUnits.Add(unit);
	}
}

// ---------------------------------------------------------------------------
// Doors

bool TVNG_Building::GetAccessPoint(const QC_Vector3f& aPosition, const PLG_Mover* aMover, QC_Vector3f& aPoint, s32* anIndex) const
{
	f32 best = locFarAway;
	s32 bestIndex = -1;
	for (s32 i = 0; i < myAccessPoints.Count(); ++i)
	{
		if (aMover && !aMover->IsPassable(myAccessPoints[i]))
			continue;
		const f32 distance = (myAccessPoints[i] - aPosition).Length2();
		if (distance < best)
		{
			best = distance;
			bestIndex = i;
		}
	}
	if (bestIndex < 0)
	{
		const QC_Vector3f& position = *GetPosition();
		QC_ERROR("Building with no accesible door Name : %d , Position %f %f %f", GetId(), double(position.x), double(position.y), double(position.z));
		return false;
	}
	aPoint = myAccessPoints[bestIndex];
	if (anIndex)
		*anIndex = bestIndex;
	return true;
}

// Falls back to the building's own position when no door is found, so the caller always gets a
// point.
QC_Vector3f TVNG_Building::GetAccessPoint(const QC_Vector3f& aPosition) const
{
	QC_Vector3f point = *GetPosition();
	(void)GetAccessPoint(aPosition, nullptr, point, nullptr);
	return point;
}

// Tests a square on x and z, not a circle, and ignores height. A unit of radius 1.5 has a reach of
// 7.5, so one standing 7 off on both axes is near, though it is about 9.9 away in a straight line.
// A unit without a type has reach 0 and is never near.
bool TVNG_Building::IsNearAccessPoint(const PLG_Unit& aUnit) const
{
	QC_Vector3f door;
	if (!GetAccessPoint(*aUnit.GetPosition(), PLG_Mover::Of(aUnit), door, nullptr))
		return false;
	const f32 reach = 5.0f * (aUnit.GetType() ? aUnit.GetType()->GetRadius() : 0.0f);
	const QC_Vector3f& position = *aUnit.GetPosition();
	return std::fabs(door.x - position.x) < reach && std::fabs(door.z - position.z) < reach;
}

void TVNG_Building::DebugDraw()
{
	TVNO_DebugRenderer* drawer = TVNO_DebugRenderer::GetCurrent();
	if (!drawer)
		return;
	constexpr u32 locDoorColour = 0xFF00FFFFu;
	constexpr f32 locTeamTextHeight = 10.0f;
	constexpr f32 locKeyTextHeight = 4.0f;
	constexpr f32 locStateTextHeight = 2.0f;
	const QC_Vector3f& at = *GetPosition();
	char text[96];
	std::snprintf(text, sizeof(text), "MY TEAM : %d", GetTeam());
	drawer->DrawText(at + QC_Vector3f(0.0f, locTeamTextHeight, 0.0f), text);
	for (const QC_Vector3f& door : myAccessPoints)
		drawer->DrawLine(at, door, 1.0f, locDoorColour);
	if (myKeyBuildingFlag)
		drawer->DrawText(at + QC_Vector3f(0.0f, locKeyTextHeight, 0.0f), "Key building");
	for (const PLG_KeyBuildingParasite* parasite : myParasites)
		parasite->DebugDraw();
	std::snprintf(text, sizeof(text), "b(%d), h(%d), a(%d), %s", s32(GetAgentId()), GetHealth(), myArmour, GetLosFlag() ? "LOS" : "");
	drawer->DrawText(at + QC_Vector3f(0.0f, locStateTextHeight, 0.0f), text);
	myResidentManager.DebugDraw();
}

bool TVNG_Building::IsAnyAccessPointPassable(const PLG_Mover& aMover) const
{
	for (const QC_Vector3f& point : myAccessPoints)
	{
		if (aMover.IsPassable(point))
			return true;
	}
	return false;
}

// Tries ever simpler ways to get the unit moving: a searched path to the nearest door, a plain
// move to that door, then a plain move to each flagged door in turn. False means that none of them
// started, or that the unit has no mover.
bool TVNG_Building::MoveToBuilding(PLG_Unit& aUnit)
{
	PLG_OrderMover* mover = aUnit.GetOrderMover();
	if (!mover)
		return false;
	QC_Vector3f start = *aUnit.GetPosition();
	if (PLG_UnitContainer* units = locUnits())
	{
		QC_GrowingArray<PLG_Unit*> squad;
		squad.Init(8, 8);
		// Members of a squad all measure from its first unit, so that they tend to pick the same
		// door and path instead of splitting up between doors.
		if (units->GetUnitsInSquad(squad, aUnit.GetSquadId()) > 1)
			start = *squad[0]->GetPosition();
	}
	QC_Vector3f door;
	if (GetAccessPoint(start, PLG_Mover::Of(aUnit), door, nullptr))
	{
		// A path searched from the squad's start, which the mover copies.
		if (TVNG_PathManager* paths = TVNG_PathManager::ourInstance)
		{
			const s32 pathId = paths->CreatePath(QC_Vector2f(start.x, start.z), QC_Vector2f(door.x, door.z), mover->GetPathType());
			if (pathId >= 0)
			{
				const bool startedFlag = mover->MoveToPositionByPath(pathId, door, door, 100.0f, 0.0f, 0, -1);
				// The path belongs to this function and is deleted whether or not the move
				// started; otherwise each failed order would leave one behind.
				paths->DeletePath(pathId);
				if (startedFlag)
					return true;
			}
		}
		if (mover->MoveToPosition(door, 100.0f, 0.0f, false, -1))
			return true;
	}
	for (s32 i = 0; i < myAccessPoints.Count(); ++i)
	{
		if (myAccessPointFlags[i] && mover->MoveToPosition(myAccessPoints[i], 100.0f, 0.0f, false, -1))
			return true;
	}
	return false;
}

// ---------------------------------------------------------------------------
// Residents

bool TVNG_Building::CanAcceptResident(const PLG_Unit& aUnit) const
{
	if (myResidentManager.GetResidentCount() >= myResidentManager.GetSlotCount())
		return false;
	if (IsEnemyTeam(aUnit.GetTeam()))
		return false;
	return myResidentManager.ContainsSquad(aUnit.GetSquadId()) || myResidentManager.GetSquadsInside().Count() < myType.GetMaxNumSquads();
}

// Inside, the view is set with a cone cosine of -1, the cosine of 180 degrees. On leaving, the
// value comes from the unit's own seer again, or is 1 without one.
void TVNG_Building::PrivMarkInside(PLG_Unit& aUnit, bool anInsideFlag)
{
	aUnit.SetInsideBuilding(anInsideFlag);
	if (anInsideFlag)
	{
		aUnit.SetDirectionalView(true, -1.0f);
		return;
	}
	const PLG_Seer* seer = PLG_Seer::Of(aUnit);
	aUnit.SetDirectionalView(false, seer ? seer->GetViewConeCosine() : 1.0f);
}

// Tells each parasite that a unit came or went. Calls should be paired: AddResident makes the
// entering one only for a new resident, and RemoveResident and PrivOnDestroyed make the leaving
// one.
void TVNG_Building::PrivApplyProtection(PLG_Unit& aUnit, bool anEnterFlag) const
{
	for (PLG_KeyBuildingParasite* parasite : myParasites)
	{
		if (anEnterFlag)
			parasite->OnResidentEntered(aUnit);
		else
			parasite->OnResidentLeft(aUnit);
	}
}

// Puts the unit inside and makes its owner the building's owner. The caller is expected to have
// asked CanAcceptResident, since teams and squads are not checked here, only the slots. A
// destroyed building returns true and changes nothing.
bool TVNG_Building::AddResident(PLG_Unit& aUnit)
{
	if (myState == STATE_DESTROYED)
		return true;
	// A unit that already has the relation, such as a resident taking its place again, must not be
	// turned away by a full building nor get its protection twice.
	const bool alreadyFlag = myRelations && myRelations->HasRelation(PLG_BuildingRelation::ResidentOf, &aUnit, GetId());
	if (!alreadyFlag && myResidentManager.GetResidentCount() >= myResidentManager.GetSlotCount())
	{
		QC_ERROR("TVNG_Building::AddResident(): Agent cannot enter building since it's full. %s", myType.GetVisualModel() ? myType.GetVisualModel() : "");
		return false;
	}
	// Noted before the unit is placed in a slot, while its position is still the one it came from.
	aUnit.myLoadPosition = *aUnit.GetPosition();
	if (myRelations)
	{
		(void)myRelations->RemoveRelations(PLG_BuildingRelation::ResidentOf, &aUnit, GetId());
		(void)myRelations->CreateRelation(PLG_BuildingRelation::ResidentOf, &aUnit, GetId());
	}
	// Targets and movement from outside must not carry on once the unit is a resident.
	if (PLG_OrderShooter* shooter = aUnit.GetOrderShooter())
		shooter->ClearTargets();
	if (PLG_OrderMover* mover = aUnit.GetOrderMover())
	{
		if (aUnit.GetPlayer())
		{
			if (PLG_PlayerContainer* players = Players())
				players->UnitStopped(aUnit.GetUnitId());
			mover->StopMovement();
			mover->ResetPredictions();
		}
	}
	PrivMarkInside(aUnit, true);
	if (!alreadyFlag)
		PrivApplyProtection(aUnit, true);
	(void)myResidentManager.AddResident(aUnit);
	// Has to follow the manager's AddResident and come before the team refresh, as both owner and
	// team count only while someone is inside.
	SetOwner(aUnit.GetOwner());
	myResidentIds.Add(aUnit.GetUnitId());
	PrivRefreshTeam();
	// The last squad that fits in closes the building to the others.
	if (myResidentManager.GetSquadsInside().Count() >= myType.GetMaxNumSquads())
		StopUnitsEntering(false);
	return true;
}

// The view and the protection are undone only if the manager really held the unit, so a second
// call doesn't undo them twice. The relation is left for the caller to remove.
void TVNG_Building::RemoveResident(PLG_Unit& aUnit)
{
	if (myResidentManager.RemoveResident(aUnit.GetUnitId()))
	{
		PrivMarkInside(aUnit, false);
		PrivApplyProtection(aUnit, false);
	}
	(void)myResidentIds.RemoveInOrder(aUnit.GetUnitId());
	PrivRefreshTeam();
}

// For a unit known only by its id: it clears the lists but touches neither the unit's view nor its
// protection.
void TVNG_Building::ForgetResident(u16 aUnitId)
{
	(void)myResidentManager.RemoveResident(aUnitId);
	(void)myResidentIds.RemoveInOrder(aUnitId);
	PrivRefreshTeam();
}

// Stops units on their way to this building. With anAllFlag false, squads that already have
// someone inside may keep coming; with true, as when the building falls, nobody may.
void TVNG_Building::StopUnitsEntering(bool anAllFlag)
{
	PLG_UnitContainer* units = locUnits();
	if (!myRelations || !units)
		return;
	const QC_GrowingArray<PLG_BuildingRelation::Relation*>& entering = myRelations->GetRelations(PLG_BuildingRelation::EnteringBuilding);
	// Stopping a unit can take entries out of this very list, so the loop runs backwards and
	// checks the index against the current count on each turn.
	for (s32 i = entering.Count() - 1; i >= 0; --i)
	{
		if (i >= entering.Count() || entering[i]->myBuilding != GetId())
			continue;
		PLG_Unit* unit = units->GetUnit(entering[i]->myUnit);
		if (!unit)
			continue;
		if (!anAllFlag && myResidentManager.ContainsSquad(unit->GetSquadId()))
			continue;
		QC_LOG("BIT: stopping unit(%d) sq(%d))", unit->GetUnitId(), unit->GetSquadId());
		(void)unit->Stop();
	}
}

// ---------------------------------------------------------------------------
// Damage

bool TVNG_Building::TakeDamage(u16 anAttackerId, s32 aShooterIndex, PLCO_IPlayer* anAttackingPlayer, s32 anAmount, f32, f32 anArmourPiercing,
	s32 aHitZone, const QC_Vector3f& aToTarget, const QC_Vector3f& anOrigin, u32, s32 aTacticalAidId, bool, f32 aDelay, bool aNoWreckFlag)
{
	PLG_Game* game = locGame();
	PLCO_DamageModel* model = game ? game->GetDamageModel() : nullptr;
	s32 amount = anAmount;
	if (model)
	{
		// A building has one armour value, repeated for each side the damage model expects; a hit
		// zone out of range counts as side 0.
		const s32 armour[PLG_Unit::NUM_ARMOR_SIDES] = { myArmour, myArmour, myArmour, myArmour, myArmour, myArmour };
		const bool singlePlayerFlag = game->IsSinglePlayer();
		amount = s32(model->CalculateDamage(anAmount > 0 ? u32(anAmount) : 0u, anArmourPiercing, *GetPosition(), 0, armour,
			aHitZone >= 0 && aHitZone < PLG_Unit::NUM_ARMOR_SIDES ? aHitZone : 0, singlePlayerFlag, false, false, 1));
		(void)anOrigin;
	}
	if (aDelay != 0.0f)
	{
		DelayedDamage record{};
		record.myAmount = amount;
		record.myUnit = anAttackerId;
		record.myShooterIndex = aShooterIndex;
		record.myVector = aToTarget;
		PLG_PlayerContainer* players = Players();
		const u32 slot = players && anAttackingPlayer ? players->FindSlot(anAttackingPlayer) : PLG_PlayerContainer::NUM_SLOTS;
		// The slot number is stored instead of the player pointer, so that the record can be saved
		// and the player looked up again when the hit lands.
		record.myPlayer = slot < PLG_PlayerContainer::NUM_SLOTS ? u8(slot) : locNoPlayerSlot;
		record.myTAId = aTacticalAidId;
		// An absolute game time; the save stores the time left instead.
		record.myExplodeTime = QI_Time::ourCurrentTime + aDelay;
		record.myNoWreckKill = aNoWreckFlag ? 1 : 0;
		myDelayedDamage.Add(record);
		return true;
	}
	if (myIsVulnerable)
		PrivApplyDamage(anAttackerId, 0, amount, aShooterIndex, anAttackingPlayer, aTacticalAidId);
	return true;
}

// Takes the health off, then passes a share on to the residents. A hit that brings the building
// down ends before that share, because PrivOnDestroyed has dealt with the residents by then.
void TVNG_Building::PrivApplyDamage(u16 anAttackerId, s32 aFlag, s32 anAmount, s32 aShooterIndex, PLCO_IPlayer* aPlayer, s32 aTacticalAidId)
{
	if (myState == STATE_DESTROYED)
		return;
	myHealth -= anAmount;
	if (myHealth <= 0)
	{
		// Must be set before UpdateDamageState, which can lead straight to PrivOnDestroyed, where
		// the residents' deaths are credited to this killer.
		myKillerId = anAttackerId;
		myKillerPlayer = aPlayer;
	}
	UpdateDamageState(aFlag);
	if (myHealth <= 0)
		return;
	PLG_UnitContainer* units = locUnits();
	PLG_Unit* attacker = units ? units->GetUnit(anAttackerId) : nullptr;
	s32 residentDamage = anAmount;
	const PLG_MultipleShooter* weapons = attacker ? PLG_MultipleShooter::Of(*attacker) : nullptr;
	const PLG_Shooter* shooter = weapons ? weapons->GetShooter(aShooterIndex) : nullptr;
	if (!shooter || !shooter->IgnoresBuildingDamageReduction())
	{
		PLG_Game* game = locGame();
		PLCO_DamageModel* model = game ? game->GetDamageModel() : nullptr;
		// The walls scale what reaches the residents, and the cast drops the fraction: 15 damage
		// at a multiplier of 0.25 is 3.75 and becomes 3. Shooters that ignore the reduction pass
		// on the full amount.
		residentDamage = s32(f32(anAmount) * (model ? model->GetBuildingDamageMultiplier() : 1.0f));
	}
	if (TVNG_Python* script = TVNG_Python::ourInstance)
	{
		// The attacker is the unit, or without one the support weapon
		// whose barrage the tactical-aid id names.
		if ((GetScriptEventMask() & SCRIPT_EVENT_BUILDING_DAMAGE) && (attacker || aTacticalAidId >= 0))
		{
			const PLG_PendingSupportReports* reports = PLG_PendingSupportReports::ourInstance;
			const TVNG_ScriptArgument arguments[3] = {TVNG_ScriptArgument::Building(GetId()),
				attacker ? TVNG_ScriptArgument::Unit(anAttackerId)
						 : TVNG_ScriptArgument::SupportWeapon(reports ? reports->FindSupportOfKey(aTacticalAidId) : nullptr),
				TVNG_ScriptArgument::Integer(anAmount)};
			(void)script->CallObjectEvent("OnBuildingTakingDamage", arguments, 3);
		}
		if (attacker && (attacker->GetScriptEventMask() & SCRIPT_EVENT_MAKING_DAMAGE))
		{
			const TVNG_ScriptArgument arguments[3] = {TVNG_ScriptArgument::Unit(anAttackerId), TVNG_ScriptArgument::Building(GetId()),
				TVNG_ScriptArgument::Integer(anAmount)};
			(void)script->CallObjectEvent("OnUnitMakingDamage", arguments, 3);
		}
	}
	// Comes after the script events, which report the unreduced damage to the building.
	myResidentManager.DamageResidents(residentDamage, aPlayer, aTacticalAidId);
}

// Derives the state from the health. With a maximum of 1000, 700 is intact, 500 damaged, 200 badly
// damaged and 0 destroyed. Healing can move the state back up, but destroyed is final. The players
// are told on every call, even if the state hasn't changed.
void TVNG_Building::UpdateDamageState(s32 aFlag)
{
	const s32 before = myState;
	if (myState != STATE_DESTROYED)
	{
		const f32 health = f32(myHealth);
		const f32 maximum = f32(myMaxHealth);
		if (health > 0.66f * maximum)
			myState = STATE_INTACT;
		else if (health > 0.33f * maximum)
			myState = STATE_DAMAGED;
		else if (health > 0.0f)
			myState = STATE_BADLY_DAMAGED;
		else
			myState = STATE_DESTROYED;
		if (myState == STATE_DESTROYED && before != STATE_DESTROYED)
		{
			PrivOnDestroyed();
			SetIgnoreLineTests(true);
		}
	}
	// The last argument is true only for a destroyed building whose hit came without the no-wreck
	// flag.
	if (PLG_PlayerContainer* players = Players())
		players->BuildingDamaged(GetId(), myHealth, myState, myState == STATE_DESTROYED && aFlag == 0);
}

// Clamps to 0 up to the maximum, so -5 becomes 0 and destroys the building like a hit would, but
// without setting a killer.
void TVNG_Building::SetHealth(s32 aHealth)
{
	myHealth = aHealth < 0 ? 0 : (aHealth > myMaxHealth ? myMaxHealth : aHealth);
	UpdateDamageState(0);
}

// Reached once, on the change to destroyed. During a load the deaths, hull changes and script
// event are skipped and only the ruin itself is set up.
void TVNG_Building::PrivOnDestroyed()
{
	const bool loadingFlag = PLCO_PersistenceManager::IsLoading();
	if (!loadingFlag)
	{
		// The residents die with the building; their deaths take their
		// relations with them, the manager forgets them here.
		QC_GrowingArray<PLG_Unit*> residents;
		CollectResidents(residents);
		// Protection has to be withdrawn while the units still exist, so this goes before
		// KillResidents.
		for (PLG_Unit* unit : residents)
			PrivApplyProtection(*unit, false);
		myResidentManager.KillResidents(myKillerId, myKillerPlayer);
		myResidentIds.Clear();
		StopUnitsEntering(true);
		TVNG_GameObject_Destroyable_Path::ApplyDeathHulls(myBlockingDeathHull, myOpeningDeathHull);
		if (TVNG_Python* script = TVNG_Python::ourInstance)
			(void)script->CallScriptedEventArgs("OnBuildingDestroyed", "i", GetId());
	}
	PrivRegisterRuinOverlay();
	SetIgnoreLineTests(true);
	PrivRefreshTeam();
}

// ---------------------------------------------------------------------------
// Update

void TVNG_Building::Update()
{
	PrivRefreshTeam();
	const PLG_Game* game = locGame();
	if (myHealth <= 0 || (game && game->AreAllUnitsDisabled()))
		return;
	// The residents act from within the building, whose own shape would otherwise block their line
	// tests. The flag is switched back right after; a ruin never gets here, so its flag stays set.
	SetIgnoreLineTests(true);
	myResidentManager.Update();
	SetIgnoreLineTests(false);
	for (PLG_KeyBuildingParasite* parasite : myParasites)
		parasite->Update();
	const f32 now = QI_Time::ourCurrentTime;
	PLG_PlayerContainer* players = Players();
	// Runs backwards because a removed record is replaced by the last one, which has already been
	// looked at in this pass. The count is read anew since applying a hit may change the list.
	for (s32 i = myDelayedDamage.Count() - 1; i >= 0; --i)
	{
		if (i >= myDelayedDamage.Count() || myDelayedDamage[i].myExplodeTime > now)
			continue;
		// Copied and taken off the list before it is applied, so that nothing set off by the hit
		// can apply it again or move it away.
		const DelayedDamage record = myDelayedDamage[i];
		const s32 last = myDelayedDamage.Count() - 1;
		if (i != last)
			myDelayedDamage[i] = myDelayedDamage[last];
		(void)myDelayedDamage.RemoveAtIndex(last);
		// Vulnerability counts at the moment of landing; the record is already gone, so the hit is
		// lost and not kept for later.
		if (!myIsVulnerable)
			continue;
		PLG_Player* record_player = players && record.myPlayer < PLG_PlayerContainer::NUM_SLOTS ? players->GetSlot(record.myPlayer) : nullptr;
		PrivApplyDamage(record.myUnit, record.myNoWreckKill, record.myAmount, record.myShooterIndex,
			record_player ? record_player->myPlayer : nullptr, record.myTAId);
	}
	PrivRefreshTeam();
}

// ---------------------------------------------------------------------------
// Persistence

bool TVNG_Building::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	u32 key = 1;
	for (u16 id : myResidentIds)
	{
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember("TVNG_Building::ResidentsIds", key++);
		if (!member)
			return false;
		member->AddIntParameter("myResidentsIds", s32(id));
	}
	key = 1;
	const f32 now = QI_Time::ourCurrentTime;
	for (const DelayedDamage& record : myDelayedDamage)
	{
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember("TVNG_Building::TVNG_DelayedDamage", key++);
		if (!member)
			return false;
		member->AddIntParameter("myAmount", record.myAmount);
		member->AddIntParameter("myUnit", s32(record.myUnit));
		member->AddIntParameter("myShooterIndex", record.myShooterIndex);
		member->AddFloatParameter("myVector.x", record.myVector.x);
		member->AddFloatParameter("myVector.y", record.myVector.y);
		member->AddFloatParameter("myVector.z", record.myVector.z);
		member->AddIntParameter("myPlayer", s32(record.myPlayer));
		member->AddIntParameter("myTAId", record.myTAId);
		// Saved as time left, because the clock may read differently after loading: a hit due at
		// 103 and saved at 100 stores 3, and loaded at 20 it is due at 23.
		member->AddFloatParameter("myExplodeTime", record.myExplodeTime - now);
		member->AddIntParameter("myNoWreckKill", s32(record.myNoWreckKill));
	}
	return true;
}

// The counterpart of PersistDynamicMembers: type and parameter names have to match there and here.
// Saved numbers are checked before they are narrowed, and false reports a damaged or unknown
// record.
bool TVNG_Building::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	const QC_Str<char> type(aMember.GetTypeName());
	if (type == "TVNG_Building::ResidentsIds")
	{
		s32 id = 0;
		if (!locReadInt(aMember, "myResidentsIds", id) || id < 0 || id >= s32(PLG_Unit::NO_UNIT))
		{
			QC_ERROR("TVNG_Building::CreateDynamicMember(): building %d: a saved resident id is no unit id", GetId());
			return false;
		}
		return myResidentIds.Add(u16(id));
	}
	if (type == "TVNG_Building::TVNG_DelayedDamage")
	{
		DelayedDamage record{};
		s32 unit = 0;
		s32 player = 0;
		s32 noWreck = 0;
		f32 delay = 0.0f;
		const bool readFlag = locReadInt(aMember, "myAmount", record.myAmount) && locReadInt(aMember, "myUnit", unit) &&
			locReadInt(aMember, "myShooterIndex", record.myShooterIndex) && locReadFloat(aMember, "myVector.x", record.myVector.x) &&
			locReadFloat(aMember, "myVector.y", record.myVector.y) && locReadFloat(aMember, "myVector.z", record.myVector.z) &&
			locReadInt(aMember, "myPlayer", player) && locReadInt(aMember, "myTAId", record.myTAId) &&
			locReadFloat(aMember, "myExplodeTime", delay) && locReadInt(aMember, "myNoWreckKill", noWreck);
		// The ranges are those of the u16 and u8 fields below. Without the check a unit id of
		// 65541 would silently turn into 5.
		if (!readFlag || unit < 0 || unit > 65535 || player < 0 || player > 255 || (noWreck != 0 && noWreck != 1))
		{
			QC_ERROR("TVNG_Building::CreateDynamicMember(): building %d: a saved delayed hit is damaged", GetId());
			return false;
		}
		record.myUnit = u16(unit);
		record.myPlayer = u8(player);
		record.myNoWreckKill = u8(noWreck);
		record.myExplodeTime = QI_Time::ourCurrentTime + delay;
		return myDelayedDamage.Add(record);
	}
	QC_ERROR("TVNG_Building::CreateDynamicMember(): building %d: unknown saved member '%s'", GetId(), aMember.GetTypeName());
	return false;
}
