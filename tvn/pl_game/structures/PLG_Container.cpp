/*
 * Lets a unit pick up a squad, carry it and set it down again. Who is inside, queued to board or
 * on the way out is kept as relations in the unit container's shared table; this part itself holds
 * the seat map, the boarding flags and a list of positions. Load queues a squad, and Update then
 * moves the boarding on until the queue is empty, the container drives off or the time runs out.
 * Entering creates the relation before OnEnterExit runs, while leaving runs OnEnterExit before the
 * relation is removed.
 */
#include "PLG_Container.h"

#include "Ice.h"
#include "PLCO_IPlayer.h"
#include "PLCO_Map.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_UnitType.h"
#include "PLG_Mover.h"
#include "PLG_Player.h"
#include "PLG_PlayerContainer.h"
#include "PLG_SavedPosition.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "PLG_UnitRelations.h"
#include "PL_AIPlayerContainer.h"
#include "QC_Debug.h"
#include "QF_File.h"
#include "QI_Time.h"
#include "TVNG_Python.h"
#include "TVNO_DebugRenderer.h"
#include "TVNO_SplinePath.h"

#include <cmath>
#include <cstring>

namespace
{
	// Defaults of zero settings.
	constexpr f32 locDefaultWaitTime = 100.0f;
	constexpr f32 locDefaultFollowDistance = 70.0f;
	constexpr f32 locDefaultStopDistance = 20.0f;
	// Boarders of another player follow at this distance.
	constexpr f32 locAlliedFollowDistance = 4.0f;
	// The meeting point search: metres and radians per try, and the radius
	// at which it gives up (beyond every map's extent).
	constexpr f32 locMeetingRadiusStep = 1.0f;
	constexpr f32 locMeetingAngleStep = 0.3f;
	constexpr f32 locMeetingRadiusLimit = 2100.0f;
	// A heading of 95 or more means none to the mover.
	constexpr f32 locContainerNoHeading = 100.0f;
	// The free-spot rings around an exit point.
	constexpr s32 locSpotRings = 5;
	constexpr f32 locSpotFirstRadius = 1.0f;
	constexpr f32 locSpotRadiusStep = 2.0f;
	constexpr s32 locSpotAngles = 16;
	// A sixteenth of a full turn (2 pi / 16), so locSpotAngles steps close the ring; change the
	// two together.
	constexpr f32 locSpotAngleStep = 0.3926991f;
	constexpr f32 locPi = 3.14159265f;
	// A boarder closer than this share of the stop distance stops a
	// following container.
	constexpr f32 locStopShare = 0.6f;
	// The extra reach of entering, beyond both radii, and the height band.
	constexpr f32 locEnterReach = 3.0f;
	constexpr f32 locEnterHeight = 20.0f;
	// The spacing of the computer players' exit layout.
	constexpr f32 locLayoutSpacing = 8.0f;
	// A seat's record begins with three floats.
	constexpr u32 locSeatFloats = 3;
	// The saved entry positions.
	constexpr const char* locEntryMember = "PLG_Container::EntryPosition";
	constexpr const char* locEntryParameters[3] = {"x", "y", "z"};

	// A list of units ready for appending (a caller's list may come
	// without room).
	void locReady(QC_GrowingArray<PLG_Unit*>& aList)
	{
		if (aList.GetGrowStep() == 0)
			(void)aList.Init(8, 8);
		(void)aList.SetSize(0);
	}

	f32 locFlatDistanceSquared(const QC_Vector3f& aA, const QC_Vector3f& aB)
	{
		const f32 dx = aA.x - aB.x;
		const f32 dz = aA.z - aB.z;
		return dx * dx + dz * dz;
	}

	// x' = x cos h + z sin h, z' = z cos h - x sin h.
	QC_Vector3f locRotate(const QC_Vector3f& aVector, f32 aHeading)
	{
		// The length and the height stay as they are. With a heading of pi / 2, (-10, 0, 0)
		// becomes (0, 0, 10).
		const f32 c = std::cos(aHeading);
		const f32 s = std::sin(aHeading);
		return QC_Vector3f(aVector.x * c + aVector.z * s, aVector.y, aVector.z * c - aVector.x * s);
	}

	f32 locTypeRadius(const PLG_Unit& aUnit)
	{
		return aUnit.GetType() ? aUnit.GetType()->GetRadius() : 0.0f;
	}

	// Gives an empty text in place of null, so callers may look at the first character without a
	// test.
	const char* locText(const Ice* aBlock, const char* aName)
	{
		const char* text = aBlock ? Ice::GetMemberValue(aBlock, aName, Ice::FAIL_SILENT) : nullptr;
		return text ? text : "";
	}

	// The ground under (x, z): the height field or the highest ground
	// object there, whichever is higher; 0 without a map.
	f32 locGroundHeight(f32 aX, f32 aZ)
	{
		const PLCO_Map* map = PLCO_Map::GetInstance();
		if (!map || !map->GetHeightMap())
			return 0.0f;
		return map->GetYAndNormal(map->GetHeightMap(), aX, aZ, nullptr, false, true);
	}
}

PLG_Container::Settings PLG_Container::Settings::Read(const Ice* aBlock)
{
	Settings settings;
	const s32 capacity = Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myCapacity", aBlock);
	// A negative capacity becomes 0 here; converted directly it would turn into a huge unsigned
	// number.
	settings.myCapacity = capacity > 0 ? u32(capacity) : 0u;
	settings.myClaimableFlag = Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myClaimableFlag", aBlock) != 0;
	// Stored one above the value in the data, and CanLoad compares this with the boarder's
	// myContainableType: 0 in the data matches boarders of type 1.
	settings.myContainerType = Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myContainerType", aBlock) + 1;
	settings.myHidePassengersFlag = Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myHidePassengersFlag", aBlock) != 0;
	settings.mySlotFile = locText(aBlock, "mySlotFile");
	settings.mySplinePathFile = locText(aBlock, "mySplinePathFile");
	settings.mySplineMaxTime = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "mySplineMaxTime", aBlock);
	settings.myWaitTime = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myWaitTime", aBlock);
	settings.myFollowDistance = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myFollowDistance", aBlock);
	settings.myStopDistance = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myStopDistance", aBlock);
	settings.myForceLoadDistance = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myForceLoadDistance", aBlock);
	return settings;
}

PLG_UnitParasite* PLG_Container::Create(PLG_Unit& aUnit, u32 anInstanceId, const Ice* aBlock)
{
	return CreateWith(aUnit, anInstanceId, Settings::Read(aBlock));
}

// The check has to come before construction, because the constructor writes one seat per unit of
// capacity into a fixed array. Without a slot file no seats are used, so a larger capacity is
// accepted.
PLG_Container* PLG_Container::CreateWith(PLG_Unit& aUnit, u32 anInstanceId, const Settings& aSettings)
{
	// The seat map holds MAX_SEATS passengers: a slot file cannot seat more.
	if (aSettings.mySlotFile[0] && aSettings.myCapacity > u32(MAX_SEATS))
	{
		QC_ERROR("DESIGNTEAM: PLG_Container::PLG_Container(): capacity %u with slot file %s is above %d seats", aSettings.myCapacity,
			aSettings.mySlotFile, s32(MAX_SEATS));
		return nullptr;
	}
	return new PLG_Container(aUnit, anInstanceId, aSettings);
}

// Null when the unit has no container or one of another class.
PLG_Container* PLG_Container::Of(const PLG_Unit& aUnit)
{
	return dynamic_cast<PLG_Container*>(aUnit.myContainer);
}

PLG_Container::PLG_Container(PLG_Unit& aUnit, u32 anInstanceId, const Settings& aSettings)
	: PLG_Container(aUnit, anInstanceId, aSettings, false)
{
}

// Settings and files are read first and the saved members after them, so that saved values replace
// the defaults. With aDeferLoadFlag the saved members stay unread until LoadSaved is called, which
// leaves room to register more members before it.
PLG_Container::PLG_Container(PLG_Unit& aUnit, u32 anInstanceId, const Settings& aSettings, bool aDeferLoadFlag)
	: PLG_UnitParasite(&aUnit)
	, PLCO_Persistent<PLG_Container>(anInstanceId)
	, myHidePassengersFlag(aSettings.myHidePassengersFlag)
	, myCapacity(aSettings.myCapacity)
	, myClaimableFlag(aSettings.myClaimableFlag)
	, myGameOwnerSlot(NO_OWNER_SLOT)
	, myContainerType(aSettings.myContainerType)
	, mySeatCount(0)
	, myExitSpline(nullptr)
	, mySplineMaxTime(aSettings.mySplineMaxTime)
	, myLoadingStartedFlag(false)
	, myWaitTime(aSettings.myWaitTime != 0.0f ? aSettings.myWaitTime : locDefaultWaitTime)
	, myFollowDistance(aSettings.myFollowDistance != 0.0f ? aSettings.myFollowDistance : locDefaultFollowDistance)
	, myStopDistance(aSettings.myStopDistance != 0.0f ? aSettings.myStopDistance : locDefaultStopDistance)
	, myForceLoadDistance(aSettings.myForceLoadDistance)
	, myLoadDeadline(0.0f)
	, myMeetingDistance(0.0f)
	, mySquadFollowingFlag(false)
	, myAlliedLoadFlag(false)
{
	(void)myEntryPositions.Init(6, 6);
	for (s32& seat : mySeatDoorMapping)
		seat = FREE_SEAT;
	// A slot file that fails to load does not stop the construction: mySeatCount stays 0 and the
	// container works as one without seats.
	if (aSettings.mySlotFile[0])
		(void)PrivLoadSlotFile(aSettings.mySlotFile);
	if (aSettings.mySplinePathFile[0])
	{
		// The scale is the inverse of the longest time: 4 seconds give 0.25. A time of zero or
		// less leaves the scale at 1.
		myExitSpline = TVNO_SplinePath::Load(aSettings.mySplinePathFile);
		if (!myExitSpline)
			QC_ERROR("Failed to load spline path file %s", aSettings.mySplinePathFile);
		else
			myExitSpline->SetTimeScale(mySplineMaxTime > 0.0f ? 1.0f / mySplineMaxTime : 1.0f);
	}
	myGameOwnerSlot = PrivSlotOf(aUnit.GetOwner());
	AddMemoryMember("myGameOwner", &myGameOwnerSlot);
	AddMemoryMember("myUnitSlotDoorMapping", &mySeatDoorMapping);
	// The load in progress (absolute game times).
	AddMemoryMember("myLoadingStartedFlag", &myLoadingStartedFlag);
	AddMemoryMember("mySquadFollowingFlag", &mySquadFollowingFlag);
	AddMemoryMember("myAlliedLoadFlag", &myAlliedLoadFlag);
	AddMemoryMember("myLoadDeadline", &myLoadDeadline);
	AddMemoryMember("myMeetingDistance", &myMeetingDistance);
	if (!aDeferLoadFlag)
		LoadSaved();
}

void PLG_Container::LoadSaved()
{
	if (PLCO_PersistenceManager::IsLoading())
	{
		(void)LoadMembers();
		PrivValidateLoaded();
	}
}

PLG_Container::~PLG_Container()
{
	if (myExitSpline)
		myExitSpline->Release();
}

// Checks what was read before anything uses it. One bad value resets the owner, the seats and the
// load together, since a half-kept state could name seats or times that do not belong together.
// The log names just the first group that failed.
void PLG_Container::PrivValidateLoaded()
{
	const bool ownerFlag = myGameOwnerSlot == NO_OWNER_SLOT || myGameOwnerSlot == s32(PLG_PlayerContainer::SCRIPT_SLOT) ||
		(myGameOwnerSlot >= 0 && myGameOwnerSlot < s32(PLG_PlayerContainer::NUM_SLOTS));
	bool seatsFlag = true;
	for (s32 seat : mySeatDoorMapping)
		seatsFlag = seatsFlag && (seat == FREE_SEAT || (seat >= 0 && seat < s32(PLG_Unit::NO_UNIT)));
	// A deadline that is not a number would compare false with every time, so the load could not
	// run out.
	const bool loadFlag = std::isfinite(myLoadDeadline) && std::isfinite(myMeetingDistance);
	if (ownerFlag && seatsFlag && loadFlag)
		return;
	QC_ERROR("PLG_Container::PLG_Container(): unit %u: saved %s out of range, refused", u32(myUnit->GetUnitId()),
		!ownerFlag ? "game owner" : (!seatsFlag ? "seat map" : "load"));
	PLCO_PersistenceManager::NoteLoadFailure();
	myGameOwnerSlot = PrivSlotOf(myUnit->GetOwner());
	for (s32& seat : mySeatDoorMapping)
		seat = FREE_SEAT;
	PrivClearLoad();
}

// Resets this part's own fields; queued relations are left alone and need PrivDropLoadTargets.
void PLG_Container::PrivClearLoad()
{
	myLoadingStartedFlag = false;
	mySquadFollowingFlag = false;
	myAlliedLoadFlag = false;
	myLoadDeadline = 0.0f;
	myMeetingDistance = 0.0f;
	(void)myEntryPositions.SetSize(0);
}

// The number of positions varies, so they are saved one by one under their index and not as a
// fixed member like the seat map.
bool PLG_Container::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	for (s32 i = 0; i < myEntryPositions.Count(); ++i)
	{
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locEntryMember, u32(i));
		if (!member)
			return false;
		PLG_AddPositionBits(*member, locEntryParameters, myEntryPositions[i]);
	}
	return true;
}

// Takes back one saved entry position. Positions are appended in the order of the calls; the key
// serves the error text and does not choose the place. A foreign name, a full list or an
// unreadable position is refused with false.
bool PLG_Container::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	const u32 unitId = u32(myUnit->GetUnitId());
	if (std::strcmp(aMember.GetTypeName(), locEntryMember) != 0 || myEntryPositions.Count() >= s32(MAX_ENTRY_POSITIONS))
	{
		QC_ERROR("PLG_Container::CreateDynamicMember(): unit %u: member %s refused", unitId, aMember.GetTypeName());
		return false;
	}
	QC_Vector3f position;
	if (!PLG_FindPositionBits(aMember, locEntryParameters, position))
	{
		QC_ERROR("PLG_Container::CreateDynamicMember(): unit %u: entry position %u is not a position, refused", unitId, aMember.GetKey());
		return false;
	}
	return myEntryPositions.Add(position);
}

bool PLG_Container::PrivLoadSlotFile(const char* aFileName)
{
	QF_File file;
	if (!file.Open(aFileName, QF_File::MODE_READ))
	{
		QC_ERROR("PLG_Container::PLG_Container(): Failed to load slot file %s", aFileName);
		return false;
	}
	const u32 count = file.GetSize() / u32(SEAT_RECORD_SIZE);
	// The file needs at least one record per unit of capacity; further records are ignored. The
	// division drops an incomplete record at the end.
	bool readFlag = count >= myCapacity && count > 0;
	for (u32 i = 0; readFlag && i < myCapacity; ++i)
	{
		u8 record[SEAT_RECORD_SIZE];
		f32 values[locSeatFloats];
		readFlag = file.Read(record, u32(SEAT_RECORD_SIZE));
		std::memcpy(values, record, sizeof(values));
		readFlag = readFlag && std::isfinite(values[0]) && std::isfinite(values[1]) && std::isfinite(values[2]);
		mySeats[i].Set(values[0], values[1], values[2]);
	}
	file.Close();
	if (!readFlag)
	{
		QC_ERROR("PLG_Container::PLG_Container(): Illegal slot file: %s", aFileName);
		return false;
	}
	// Set last, after every record was read and found finite. The seat lookups are bounded by this
	// count, so seats from a file that failed midway stay out of use.
	mySeatCount = s32(myCapacity);
	return true;
}

// Turns a player record into the slot number that can be saved, by comparing pointers. A null
// record, a missing player container and a record found in no slot all give NO_OWNER_SLOT.
s32 PLG_Container::PrivSlotOf(const PLG_Player* aRecord) const
{
	const PLG_PlayerContainer* players = myUnit->myServices.myPlayerContainer;
	if (!aRecord || !players)
		return NO_OWNER_SLOT;
	if (aRecord == players->GetPlayerRecord(PLG_PlayerContainer::SCRIPT_SLOT))
		return s32(PLG_PlayerContainer::SCRIPT_SLOT);
	for (u32 slot = 0; slot < PLG_PlayerContainer::NUM_SLOTS; ++slot)
	{
		if (players->GetSlot(slot) == aRecord)
			return s32(slot);
	}
	return NO_OWNER_SLOT;
}

PLG_UnitRelation* PLG_Container::PrivRelations() const
{
	const PLG_UnitContainer* units = myUnit->myServices.myUnitContainer;
	return units ? units->GetUnitRelations() : nullptr;
}

PLG_Unit* PLG_Container::PrivUnit(u16 anId) const
{
	const PLG_UnitContainer* units = myUnit->myServices.myUnitContainer;
	return units ? units->GetUnit(anId) : nullptr;
}

// Collects the units on the other side of this unit's relations of one kind. Contained and
// QueuedLoad are created with the container first, Exiting with it second, hence the flag. The
// result is a separate list, so callers may add and remove relations while walking it. Ids that no
// longer lead to a unit are left out.
void PLG_Container::PrivCollect(u32 aKind, bool aContainerFirstFlag, QC_GrowingArray<PLG_Unit*>& aResult) const
{
	locReady(aResult);
	const PLG_UnitRelation* relations = PrivRelations();
	if (!relations)
		return;
	const u16 self = myUnit->GetUnitId();
	for (const PLG_UnitRelation::Relation* relation : relations->GetRelations(aKind))
	{
		const u16 mine = aContainerFirstFlag ? relation->myFirstUnit : relation->mySecondUnit;
		const u16 other = aContainerFirstFlag ? relation->mySecondUnit : relation->myFirstUnit;
		PLG_Unit* unit = mine == self ? PrivUnit(other) : nullptr;
		if (unit)
			(void)aResult.Add(unit);
	}
}

void PLG_Container::GetPassengers(QC_GrowingArray<PLG_Unit*>& aResult) const
{
	PrivCollect(PLG_UnitRelation::Contained, true, aResult);
}

void PLG_Container::GetLoadTargets(QC_GrowingArray<PLG_Unit*>& aResult) const
{
	PrivCollect(PLG_UnitRelation::QueuedLoad, true, aResult);
}

// Mind the argument order: the container is passed second to CountRelations, FindRelation and
// GetRelatedUnit for Contained, but first to CreateRelation and RemoveRelations.
s32 PLG_Container::PrivPassengerCount() const
{
	const PLG_UnitRelation* relations = PrivRelations();
	return relations ? relations->CountRelations(PLG_UnitRelation::Contained, nullptr, myUnit) : 0;
}

// A capacity of 0 counts as full at once, so such a container refuses every load.
bool PLG_Container::IsFull() const
{
	return PrivPassengerCount() == s32(myCapacity);
}

bool PLG_Container::IsWaitingForBoarders() const
{
	const PLG_UnitRelation* relations = PrivRelations();
	return relations && relations->CountRelations(PLG_UnitRelation::QueuedLoad, nullptr, myUnit) > 0;
}

// Ends the boarding for those still outside; units that already got in stay passengers.
void PLG_Container::CancelWaitingForBoarders()
{
	PrivDropLoadTargets();
	myLoadingStartedFlag = false;
	mySquadFollowingFlag = false;
}

s32 PLG_Container::GetSeatOf(const PLG_Unit& aUnit) const
{
	for (s32 seat = 0; seat < mySeatCount; ++seat)
	{
		if (mySeatDoorMapping[seat] == s32(aUnit.GetUnitId()))
			return seat;
	}
	return -1;
}

// True without a seat map, as there is nothing to free; false when seats exist but the unit holds
// none.
bool PLG_Container::FreeSeat(const PLG_Unit& aUnit)
{
	if (mySeatCount == 0)
		return true;
	const s32 seat = GetSeatOf(aUnit);
	if (seat < 0)
		return false;
	mySeatDoorMapping[seat] = FREE_SEAT;
	return true;
}

bool PLG_Container::HasPassengerOf(const PLG_Player* aRecord) const
{
	QC_GrowingArray<PLG_Unit*> passengers;
	GetPassengers(passengers);
	for (const PLG_Unit* passenger : passengers)
	{
		if (passenger->GetOwner() == aRecord)
			return true;
	}
	return false;
}

// A container carries one squad at a time, and a squad may not be split over two containers. Room
// is not tested here; Load and Enter ask IsFull.
bool PLG_Container::CanLoad(const PLG_Unit& aUnit) const
{
	if (aUnit.myContainableType != myContainerType)
		return false;
	const PLG_UnitRelation* relations = PrivRelations();
	if (!relations)
		return true;
	const PLG_Unit* first = relations->GetRelatedUnit(PLG_UnitRelation::Contained, nullptr, myUnit);
	if (first && first->GetSquadId() != aUnit.GetSquadId())
		return false;
	const PLG_UnitContainer* units = myUnit->myServices.myUnitContainer;
	QC_GrowingArray<PLG_Unit*> squad;
	locReady(squad);
	if (units)
		(void)units->GetUnitsInSquad(squad, aUnit.GetSquadId());
	for (const PLG_Unit* member : squad)
	{
		// A member already inside this container is no obstacle, one inside another container is.
		const PLG_Unit* transport = relations->GetRelatedUnit(PLG_UnitRelation::Contained, member, nullptr);
		if (transport && transport != myUnit)
			return false;
	}
	return true;
}

void PLG_Container::PrivHalt(PLG_Unit& aUnit)
{
	if (PLG_Mover* mover = PLG_Mover::Of(aUnit))
		mover->Stop(true);
}

bool PLG_Container::PrivIsMoving() const
{
	const PLG_Mover* mover = PLG_Mover::Of(*myUnit);
	return mover && mover->IsMoving();
}

// Halts and releases each queued unit. The two removals after the loop clear entries whose unit
// could not be found and any queueing of this unit itself for another container.
void PLG_Container::PrivDropLoadTargets()
{
	PLG_UnitRelation* relations = PrivRelations();
	if (!relations)
		return;
	QC_GrowingArray<PLG_Unit*> targets;
	GetLoadTargets(targets);
	for (PLG_Unit* target : targets)
	{
		PrivHalt(*target);
		(void)relations->RemoveRelations(PLG_UnitRelation::QueuedLoad, myUnit, target);
	}
	(void)relations->RemoveRelations(PLG_UnitRelation::QueuedLoad, myUnit, nullptr);
	(void)relations->RemoveRelations(PLG_UnitRelation::QueuedLoad, nullptr, myUnit);
}

// A unit waits for one container at a time: its queue entry with another container is removed
// first. If it is queued here already, nothing changes.
void PLG_Container::PrivMakeLoadTarget(PLG_Unit& aUnit)
{
	PLG_UnitRelation* relations = PrivRelations();
	s32 index = 0;
	if (!relations || relations->FindRelation(PLG_UnitRelation::QueuedLoad, &aUnit, myUnit, index))
		return;
	(void)relations->RemoveRelations(PLG_UnitRelation::QueuedLoad, nullptr, &aUnit);
	(void)relations->CreateRelation(PLG_UnitRelation::QueuedLoad, myUnit, &aUnit);
}

// Walks a spiral outward from aReference until both movers can stand at the point; a missing mover
// sets no limit. The first try is the reference itself. The sixth has radius 5 and angle 1.5,
// about 4.99 along x and 0.35 along z. A full turn takes about 21 tries, so the windings lie some
// 21 metres apart.
bool PLG_Container::PrivFindMeetingPoint(const PLG_Unit& aSquadUnit, const QC_Vector3f& aReference, QC_Vector3f& aPoint) const
{
	const PLG_Mover* own = PLG_Mover::Of(*myUnit);
	const PLG_Mover* other = PLG_Mover::Of(aSquadUnit);
	f32 angle = 0.0f;
	for (f32 radius = 0.0f; radius <= locMeetingRadiusLimit; radius += locMeetingRadiusStep)
	{
		const QC_Vector3f point(aReference.x + radius * std::sin(angle), aReference.y, aReference.z + radius * std::cos(angle));
		if ((!own || own->IsPassable(point)) && (!other || other->IsPassable(point)))
		{
			aPoint = point;
			return true;
		}
		angle += locMeetingAngleStep;
	}
	return false;
}

// Starts the boarding of a squad. It is refused while anybody is inside or still on the way out.
// An instant load puts the units in on the spot; otherwise they are queued and Update does the
// rest. A squad with a unit of another player walks to the container, while for an own squad the
// container drives to the squad.
bool PLG_Container::Load(s32 aSquadId, bool anInstantFlag)
{
	PLG_UnitRelation* relations = PrivRelations();
	const PLG_UnitContainer* units = myUnit->myServices.myUnitContainer;
	if (!relations || !units || IsFull() || relations->CountRelations(PLG_UnitRelation::Exiting, myUnit, nullptr) > 0 ||
		PrivPassengerCount() > 0)
		return false;
	QC_GrowingArray<PLG_Unit*> squad;
	locReady(squad);
	if (anInstantFlag)
	{
		if (units->GetUnitsInSquad(squad, aSquadId) == 0)
			return false;
		for (PLG_Unit* unit : squad)
			Enter(*unit);
		return true;
	}
	// The earlier queue goes before the new squad is examined, so a request that fails below has
	// still ended the previous boarding.
	PrivDropLoadTargets();
	if (units->GetUnitsInSquad(squad, aSquadId) == 0)
		return false;
	for (PLG_Unit* unit : squad)
		(void)unit->PrepareForMove(*unit->GetPosition());
	if (mySquadFollowingFlag)
		PrivAbort();
	myAlliedLoadFlag = false;
	for (const PLG_Unit* unit : squad)
	{
		// One unit that cannot be loaded refuses the whole squad, before any of them is queued.
		// One unit of another owner makes the whole load an allied one.
		if (!CanLoad(*unit))
			return false;
		if (unit->GetOwner() != myUnit->GetOwner())
			myAlliedLoadFlag = true;
	}
	myLoadDeadline = QI_Time::ourCurrentTime + myWaitTime;
	if (myAlliedLoadFlag)
	{
		for (PLG_Unit* unit : squad)
		{
			PrivMakeLoadTarget(*unit);
			if (PLG_Mover* mover = PLG_Mover::Of(*unit))
				(void)mover->Follow(*myUnit, locAlliedFollowDistance, 0.0f, PLG_Unit::NO_PATH_TYPE);
		}
		return true;
	}
	// Own squad: the container drives to a meeting point near the squad.
	PLG_Unit& first = *squad[0];
	PrivHalt(first);
	// The unit's own position is the fallback for a unit without a mover.
	QC_Vector3f reference = *first.GetPosition();
	if (const PLG_Mover* mover = PLG_Mover::Of(first))
		(void)mover->GetMoveTarget(reference);
	QC_Vector3f meeting;
	bool startedFlag = PrivFindMeetingPoint(first, reference, meeting);
	if (startedFlag)
	{
		const f32 distance = std::sqrt(locFlatDistanceSquared(meeting, reference));
		// This is the radius within which PrivTestLoadTargets calls the squad over. A point 5
		// metres from the reference gives 15; a point right on it gives the follow distance, 70 by
		// default.
		myMeetingDistance = distance == 0.0f ? myFollowDistance : distance + 10.0f;
		PLG_Mover* own = PLG_Mover::Of(*myUnit);
		startedFlag = own && own->IsPassable(meeting) && own->MoveToPosition(meeting, locContainerNoHeading, 0.0f, false, PLG_Unit::NO_PATH_TYPE);
	}
	if (!startedFlag)
	{
		QC_ERROR("PLG_Container::Load(): unit %u: no meeting point for squad %d", u32(myUnit->GetUnitId()), aSquadId);
		for (PLG_Unit* unit : squad)
			PrivHalt(*unit);
		return false;
	}
	// The squad is queued after the drive has started, so a failed start leaves no queue entries
	// behind. The units then stand and wait until the container is near.
	for (PLG_Unit* unit : squad)
	{
		PrivMakeLoadTarget(*unit);
		(void)unit->ClearOrderQueue();
		PrivHalt(*unit);
	}
	PLCO_IPlayer* owner = myUnit->GetPlayer();
	return !owner || owner->ContainerWillLoad(myUnit->GetUnitId(), u16(aSquadId), meeting.x, meeting.y, meeting.z);
}

f32 PLG_Container::PrivRadii(const PLG_Unit& aUnit) const
{
	return locTypeRadius(*myUnit) + locTypeRadius(aUnit);
}

// With radii of 3 and 1 the horizontal distance must be below 7 and the height difference below
// 24.
bool PLG_Container::PrivCloseEnoughToEnter(const PLG_Unit& aUnit) const
{
	const f32 reach = PrivRadii(aUnit) + locEnterReach;
	const QC_Vector3f& own = *myUnit->GetPosition();
	const QC_Vector3f& other = *aUnit.GetPosition();
	return locFlatDistanceSquared(own, other) < reach * reach && std::fabs(own.y - other.y) < PrivRadii(aUnit) + locEnterHeight;
}

// The passengers are carried last, so that a unit which entered in this update is already moved to
// the container.
bool PLG_Container::Update()
{
	if (myClaimableFlag)
		UpdateClaimOwner();
	PrivTestLoadTargets(myAlliedLoadFlag);
	CarryPassengers();
	return true;
}

// One step of the boarding. The order of the tests matters: an empty queue ends the load, a
// container driving off after the first entry forces the end, and the deadline comes after both.
// What remains lets units in at a standstill and tells the squad when to come.
void PLG_Container::PrivTestLoadTargets(bool anAlliedFlag)
{
	QC_GrowingArray<PLG_Unit*> targets;
	GetLoadTargets(targets);
	if (targets.Count() == 0)
	{
		// Both flags are off when no load was running; the list is then left alone, because
		// UnloadAll keeps exit spots in it.
		if (myLoadingStartedFlag || mySquadFollowingFlag)
		{
			myLoadingStartedFlag = false;
			mySquadFollowingFlag = false;
			(void)myEntryPositions.SetSize(0);
		}
		return;
	}
	if (myLoadingStartedFlag && PrivIsMoving() && !IsFull())
	{
		PrivForcedFinish();
		return;
	}
	if (QI_Time::ourCurrentTime > myLoadDeadline)
	{
		PrivAbort();
		return;
	}
	// Needs no null test: without the relation table the target list would have been empty.
	PLG_UnitRelation* relations = PrivRelations();
	const QC_Vector3f& own = *myUnit->GetPosition();
	bool nearFlag = false;
	for (PLG_Unit* target : targets)
	{
		const f32 distanceSquared = locFlatDistanceSquared(own, *target->GetPosition());
		// An own squad is called once one of its units is within the meeting distance. After that,
		// a unit closer than 0.6 of the stop distance, 12 metres by default, halts the container,
		// since nobody can enter while it moves.
		if (!anAlliedFlag && !mySquadFollowingFlag && distanceSquared < myMeetingDistance * myMeetingDistance)
			nearFlag = true;
		else if (!anAlliedFlag && mySquadFollowingFlag && distanceSquared < (locStopShare * myStopDistance) * (locStopShare * myStopDistance) &&
			PrivIsMoving())
			PrivHalt(*myUnit);
		// Fullness is asked again for each target, because an entry earlier in this loop may have
		// taken the last place.
		if (PrivCloseEnoughToEnter(*target) && !PrivIsMoving() && !IsFull())
		{
			if (!myLoadingStartedFlag)
			{
				myLoadingStartedFlag = true;
				nearFlag = true;
			}
			QC_LOG("PLG_Container::TestLoadTargets(): close enough to enter!");
			(void)relations->RemoveRelations(PLG_UnitRelation::QueuedLoad, myUnit, target);
			EnterFromWhereItStands(*target);
		}
	}
	if (mySquadFollowingFlag || !nearFlag)
		return;
	mySquadFollowingFlag = true;
	// Read again, since those who just entered have left the queue and must not be told to follow.
	GetLoadTargets(targets);
	for (PLG_Unit* target : targets)
	{
		(void)target->ClearOrderQueue();
		PLG_Mover* mover = PLG_Mover::Of(*target);
		if (!mover || !mover->Follow(*myUnit, 0.0f, 0.0f, PLG_Unit::NO_PATH_TYPE))
		{
			// Clearing the flag lets a later update call an own squad again while it is within the
			// meeting distance.
			mySquadFollowingFlag = false;
			return;
		}
	}
}

// Called when the container moves before all are in. Whoever is within reach is put in at once:
// with radii adding up to 4 and a forced distance of 10, the reach is 17 metres. One unit beyond
// it aborts the whole load, including the units put in just before.
void PLG_Container::PrivForcedFinish()
{
	if (!IsFull())
	{
		PLG_UnitRelation* relations = PrivRelations();
		QC_GrowingArray<PLG_Unit*> targets;
		GetLoadTargets(targets);
		for (PLG_Unit* target : targets)
		{
			const f32 reach = PrivRadii(*target) + myForceLoadDistance + locEnterReach;
			if (locFlatDistanceSquared(*myUnit->GetPosition(), *target->GetPosition()) > reach * reach)
			{
				PrivAbort();
				return;
			}
			Enter(*target);
			(void)relations->RemoveRelations(PLG_UnitRelation::QueuedLoad, myUnit, target);
		}
	}
	myLoadingStartedFlag = false;
	mySquadFollowingFlag = false;
}

// Undoes a boarding: the passengers are put outside, the queue is dropped and the flags are
// cleared. It goes past OnEnterExit, so there is no hovering down and no exit event for scripts.
void PLG_Container::PrivAbort()
{
	PLG_UnitRelation* relations = PrivRelations();
	QC_GrowingArray<PLG_Unit*> passengers;
	GetPassengers(passengers);
	for (PLG_Unit* passenger : passengers)
	{
		QC_Vector3f back = *myUnit->GetPosition();
		if (myEntryPositions.Count() > 0)
		{
			// Takes the first position and moves the last one into its place: from A, B, C it
			// hands out A, then C, then B. Once the list is empty, the remaining passengers get
			// the container's position.
			back = myEntryPositions[0];
			myEntryPositions[0] = myEntryPositions[myEntryPositions.Count() - 1];
			(void)myEntryPositions.SetSize(myEntryPositions.Count() - 1);
		}
		passenger->SetPosition(back);
		// Bounded by both numbers, because without a slot file the capacity may be larger than the
		// seat map.
		for (u32 seat = 0; seat < myCapacity && seat < u32(MAX_SEATS); ++seat)
		{
			if (mySeatDoorMapping[seat] == s32(passenger->GetUnitId()))
				mySeatDoorMapping[seat] = FREE_SEAT;
		}
		SetInside(*passenger, false);
		(void)passenger->Stop();
		if (relations)
			(void)relations->RemoveRelations(PLG_UnitRelation::Contained, myUnit, passenger);
	}
	PrivDropLoadTargets();
	myLoadingStartedFlag = false;
	mySquadFollowingFlag = false;
}

// Does nothing when the container is full. The relation has to exist before UpdateClaimOwner,
// which takes the owner from the first passenger. The script event comes last, when seat and owner
// are already settled.
void PLG_Container::Enter(PLG_Unit& aUnit)
{
	PLG_UnitRelation* relations = PrivRelations();
	if (!relations || IsFull())
		return;
	(void)aUnit.ClearOrderQueue();
	(void)relations->CreateRelation(PLG_UnitRelation::Contained, myUnit, &aUnit);
	OnEnterExit(aUnit, false);
	if (myClaimableFlag)
		UpdateClaimOwner();
	PrivRaiseScriptEvent("OnUnitEnterContainer", aUnit);
}

// Notes where the unit stood so that PrivAbort can put it back; CarryPassengers soon overwrites
// its position with the container's.
void PLG_Container::EnterFromWhereItStands(PLG_Unit& aUnit)
{
	const QC_Vector3f entered = *aUnit.GetPosition();
	Enter(aUnit);
	(void)myEntryPositions.Add(entered);
}

void PLG_Container::PrivRaiseScriptEvent(const char* anEvent, const PLG_Unit& aPassenger) const
{
	if (TVNG_Python* script = TVNG_Python::ourInstance)
		(void)script->CallScriptedEventArgs(anEvent, "ii", s32(aPassenger.GetUnitId()), s32(myUnit->GetUnitId()));
}

// The count goes up and down by one, so each call with true needs a matching call with false.
void PLG_Container::SetInside(PLG_Unit& aUnit, bool anInsideFlag)
{
	aUnit.SetIgnoreLineTests(anInsideFlag);
	aUnit.myInContainerCount += anInsideFlag ? 1 : -1;
}

// An index of -1, as GetSeatOf gives for a unit without a seat, yields a zero offset.
QC_Vector3f PLG_Container::PrivSeatOffset(s32 aSeat) const
{
	return aSeat >= 0 && aSeat < mySeatCount ? locRotate(mySeats[aSeat], myUnit->GetBodyHeading()) : QC_Vector3f(0.0f, 0.0f, 0.0f);
}

// Does the passenger's side of entering and leaving; the Contained relation is the caller's task.
// An entering unit takes the first free seat, if there is a seat map.
void PLG_Container::OnEnterExit(PLG_Unit& aUnit, bool anExitingFlag)
{
	if (!anExitingFlag)
	{
		(void)aUnit.Stop();
		SetInside(aUnit, true);
		for (u32 seat = 0; mySeatCount > 0 && seat < myCapacity; ++seat)
		{
			if (mySeatDoorMapping[seat] == FREE_SEAT)
			{
				mySeatDoorMapping[seat] = s32(aUnit.GetUnitId());
				break;
			}
		}
		return;
	}
	QC_Vector3f offset(0.0f, 0.0f, 0.0f);
	if (mySeatCount > 0)
	{
		// The offset is read before the seat is freed; afterwards GetSeatOf would find no seat and
		// the offset would be zero.
		offset = PrivSeatOffset(GetSeatOf(aUnit));
		(void)FreeSeat(aUnit);
	}
	if (myExitSpline)
	{
		// Load refuses a new squad as long as such a relation exists.
		if (PLG_UnitRelation* relations = PrivRelations())
			(void)relations->CreateRelation(PLG_UnitRelation::Exiting, &aUnit, myUnit);
	}
	if (mySeatCount > 0 || myExitSpline)
		aUnit.StartHoveringDown(offset, mySplineMaxTime, true);
	SetInside(aUnit, false);
	PrivRaiseScriptEvent("OnUnitExitContainer", aUnit);
}

// Tries the point itself, then five rings with radii 1, 3, 5, 7 and 9, sixteen directions each. If
// all 80 are blocked it returns the point unchanged, so the caller has to test the result.
QC_Vector3f PLG_Container::PrivFreeSpotNear(const PLG_Unit& aUnit, const QC_Vector3f& aPoint) const
{
	const PLG_Mover* mover = PLG_Mover::Of(aUnit);
	if (!mover || mover->IsPassable(aPoint))
		return aPoint;
	for (s32 ring = 0; ring < locSpotRings; ++ring)
	{
		const f32 radius = locSpotFirstRadius + locSpotRadiusStep * f32(ring);
		for (s32 step = 0; step < locSpotAngles; ++step)
		{
			const f32 angle = locSpotAngleStep * f32(step);
			const QC_Vector3f point(aPoint.x + radius * std::cos(angle), aPoint.y, aPoint.z + radius * std::sin(angle));
			if (mover->IsPassable(point))
				return point;
		}
	}
	return aPoint;
}

// Works out where a passenger would stand, without moving it. With seats this is the spot under
// its seat; without seats the passengers fan out over half a circle by their index. With radii
// adding up to 4, heading 0 and capacity 4, index 0 lies at (-7, 0, 0) and index 2 at (0, 0, -7)
// from the base. The height is then taken from the ground.
bool PLG_Container::FindExitPosition(PLG_Unit& aPassenger, s32 anIndex, bool aUseDestinationFlag, QC_Vector3f& aPosition) const
{
	const f32 heading = myUnit->GetBodyHeading();
	QC_Vector3f offset = locRotate(QC_Vector3f(-(locTypeRadius(aPassenger) + locTypeRadius(*myUnit) + locEnterReach), 0.0f, 0.0f), heading);
	if (mySeatCount == 0 && myCapacity > 0)
		offset = locRotate(offset, -(locPi / f32(myCapacity)) * f32(anIndex));
	QC_Vector3f base = *myUnit->GetPosition();
	const PLG_Mover* own = PLG_Mover::Of(*myUnit);
	QC_Vector3f target;
	// Without a move target the container's present position remains the base.
	if (aUseDestinationFlag && own && own->GetMoveTarget(target))
		base = target;
	if (mySeatCount > 0)
		aPosition = base + PrivSeatOffset(GetSeatOf(aPassenger));
	else
		aPosition = PrivFreeSpotNear(aPassenger, base + offset);
	aPosition.y = locGroundHeight(aPosition.x, aPosition.z);
	const PLG_Mover* mover = PLG_Mover::Of(aPassenger);
	return !mover || mover->IsPassable(aPosition);
}

// Puts one passenger out. When no passable spot is found it stays inside and the result is false.
bool PLG_Container::Unload(PLG_Unit* aPassenger, bool aUseDestinationFlag)
{
	PLG_UnitRelation* relations = PrivRelations();
	s32 index = 0;
	if (!aPassenger || !relations || !relations->FindRelation(PLG_UnitRelation::Contained, aPassenger, myUnit, index))
		return false;
	QC_GrowingArray<PLG_Unit*> passengers;
	GetPassengers(passengers);
	// The place in the passenger list selects the direction in FindExitPosition.
	s32 order = 0;
	while (order < passengers.Count() && passengers[order] != aPassenger)
		++order;
	QC_Vector3f exit;
	if (!FindExitPosition(*aPassenger, order, aUseDestinationFlag, exit))
	{
		QC_ERROR("PLG_Container::Unload(): failed to find good exitposition");
		return false;
	}
	if (mySeatCount == 0 && !myExitSpline)
		aPassenger->SetPosition(exit);
	else
		aPassenger->SetPosition(QC_Vector3f(exit.x, myUnit->GetPosition()->y, exit.z));
	OnEnterExit(*aPassenger, true);
	(void)relations->RemoveRelations(PLG_UnitRelation::Contained, myUnit, aPassenger);
	return true;
}

// Goes over the passengers twice: first to find out whether each has a spot, then to set them
// down. Units still queued to board are released beforehand. An empty container gives true.
bool PLG_Container::UnloadAll()
{
	PLG_UnitRelation* relations = PrivRelations();
	if (!relations)
		return false;
	(void)relations->RemoveRelations(PLG_UnitRelation::QueuedLoad, myUnit, nullptr);
	(void)relations->RemoveRelations(PLG_UnitRelation::QueuedLoad, nullptr, myUnit);
	QC_GrowingArray<PLG_Unit*> passengers;
	GetPassengers(passengers);
	// With seats or a spline the passengers start from the container itself, so their exit spots
	// are kept in myEntryPositions, one for each passenger in list order.
	const bool keepFlag = mySeatCount > 0 || myExitSpline;
	if (keepFlag)
		(void)myEntryPositions.SetSize(0);
	// Nobody leaves unless everybody can.
	QC_Vector3f exit;
	for (s32 i = 0; i < passengers.Count(); ++i)
	{
		if (!FindExitPosition(*passengers[i], i, true, exit))
		{
			QC_ERROR("PLG_Container::UnloadAll(): failed to find good exitposition");
			return false;
		}
		if (keepFlag)
			(void)myEntryPositions.Add(exit);
	}
	for (s32 i = 0; i < passengers.Count(); ++i)
	{
		PLG_Unit& passenger = *passengers[i];
		// Worked out anew, since exit holds just one spot at a time; the passenger still has its
		// seat at this point.
		if (!FindExitPosition(passenger, i, true, exit))
		{
			QC_ERROR("PLG_Container::UnloadAll(): failed to find good exitposition");
			return false;
		}
		passenger.SetPosition(keepFlag ? *myUnit->GetPosition() : exit);
		OnEnterExit(passenger, true);
		(void)relations->RemoveRelations(PLG_UnitRelation::Contained, myUnit, &passenger);
	}
	// Computer players lay the exit spots of a spline out again as a
	// formation around the last one.
	const s32 count = myEntryPositions.Count();
	if (myExitSpline && PL_AIPlayerContainer::ourInstance && passengers.Count() > 0 && count > 0)
	{
		// The last passenger's path type is used for all spots, or 0 if it has no mover.
		const PLG_Mover* mover = PLG_Mover::Of(*passengers[passengers.Count() - 1]);
		const s32 pathType = mover ? mover->GetPathType() : 0;
		QC_GrowingArray<s32> pathTypes;
		QC_GrowingArray<QC_Vector3f> laidOut;
		(void)pathTypes.Init(count, 1);
		(void)laidOut.Init(count, 1);
		for (s32 i = 0; i < count; ++i)
		{
			(void)pathTypes.Add(pathType);
			(void)laidOut.Add(myEntryPositions[i]);
		}
		// The call takes the addresses of the first elements, which is why count must be above 0.
		PL_AIPlayerContainer::GetGridFormationPositions(count, myEntryPositions[count - 1], &laidOut[0], &pathTypes[0], locLayoutSpacing, 0.0f, 1.0f);
		for (s32 i = 0; i < count; ++i)
			myEntryPositions[i] = laidOut[i];
	}
	return true;
}

void PLG_Container::CarryPassengers()
{
	QC_GrowingArray<PLG_Unit*> passengers;
	GetPassengers(passengers);
	const f32 heading = myUnit->GetBodyHeading();
	for (PLG_Unit* passenger : passengers)
	{
		passenger->SetPosition(*myUnit->GetPosition());
		passenger->SetBodyHeading(heading);
		// The mover keeps a heading of its own, which is set along with the body's.
		if (PLG_Mover* mover = PLG_Mover::Of(*passenger))
			mover->SetHeading(passenger->GetBodyHeading());
	}
}

// The container belongs to the owner of its first passenger and falls back to the script player
// when empty. The slots are compared first, so SetOwner runs on a change and not in each update.
void PLG_Container::UpdateClaimOwner()
{
	const PLG_UnitRelation* relations = PrivRelations();
	const PLG_Unit* first = relations ? relations->GetRelatedUnit(PLG_UnitRelation::Contained, nullptr, myUnit) : nullptr;
	const PLG_PlayerContainer* players = myUnit->myServices.myPlayerContainer;
	PLG_Player* wanted = first ? first->GetOwner() : (players ? players->GetPlayerRecord(PLG_PlayerContainer::SCRIPT_SLOT) : nullptr);
	const s32 slot = PrivSlotOf(wanted);
	if (slot == myGameOwnerSlot)
		return;
	myGameOwnerSlot = slot;
	myUnit->SetOwner(wanted);
}

void PLG_Container::DebugDraw()
{
	TVNO_DebugRenderer* drawer = TVNO_DebugRenderer::GetCurrent();
	if (!drawer)
		return;
	constexpr u32 locStartColour = 0x88FFFF00u;
	constexpr u32 locEndColour = 0x88FF8800u;
	const QC_Vector3f up(0.0f, 5.0f, 0.0f);
	// Each target gets three lines: a post at the container, a post at the target, and a line
	// joining their tops 5 units up.
	const QC_Vector3f& own = *myUnit->GetPosition();
	QC_GrowingArray<PLG_Unit*> targets;
	GetLoadTargets(targets);
	for (const PLG_Unit* target : targets)
	{
		const QC_Vector3f& other = *target->GetPosition();
		drawer->DrawLine(own, own + up, 1.0f, locStartColour, locEndColour, false);
		drawer->DrawLine(own + up, other + up, 1.0f, locStartColour, locEndColour, false);
		drawer->DrawLine(other, other + up, 1.0f, locStartColour, locEndColour, false);
	}
}

// Decides the fate of everybody in or leaving a killed container. In a container that cannot be
// claimed, passengers of other players are unloaded first, and those without an exit spot stay and
// share its end. The deaths are credited to whoever killed the container.
void PLG_Container::OnUnitKilled()
{
	QC_GrowingArray<PLG_Unit*> passengers;
	GetPassengers(passengers);
	// Passengers of other players get out when they can.
	for (s32 i = 0; !myClaimableFlag && i < passengers.Count(); ++i)
	{
		if (passengers[i]->GetOwner() != myUnit->GetOwner())
			(void)Unload(passengers[i], false);
	}
	// Read again, so that the units just unloaded are no longer in the list.
	GetPassengers(passengers);
	for (PLG_Unit* passenger : passengers)
	{
		if (passenger->GetLifeState() == PLG_Unit::ALIVE)
			passenger->Kill(myUnit->myKillerId, PLG_RandomHorizontalDirection(), myUnit->myKillerPlayer);
	}
	QC_GrowingArray<PLG_Unit*> exiting;
	// Exiting relations name the container second, hence false. These units have left the
	// passenger list already, so they are counted as inside again and killed separately.
	PrivCollect(PLG_UnitRelation::Exiting, false, exiting);
	for (PLG_Unit* unit : exiting)
	{
		SetInside(*unit, true);
		if (unit->GetLifeState() == PLG_Unit::ALIVE)
			unit->Kill(myUnit->myKillerId, PLG_RandomHorizontalDirection(), myUnit->myKillerPlayer);
	}
	if (myClaimableFlag)
		UpdateClaimOwner();
}
