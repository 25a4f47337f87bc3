/*
 * Builds a unit from its type's data, writes the parts of its state that are not plain members to
 * a save, and takes them back on a load. Create runs the constructor, which sets defaults,
 * registers the saved members and loads them, and then Init, which reads the type's part list,
 * settles the squad and announces the finished unit to its parts.
 * PLCO_PersistenceManager::IsLoading() splits the path: a new unit spawns its squad and takes a
 * starting experience, while a loaded one keeps the saved values and only rebuilds what the save
 * leaves out. Saved orders and the state record come back through CreateDynamicMember before Init
 * uses them.
 */
#include "PLG_Unit.h"

#include "Ice.h"
#include "PLCO_IPlayer.h"
#include "PLCO_PersistenceManager.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeSet.h"
#include "PLG_Player.h"
#include "PLG_PlayerContainer.h"
#include "PLG_UnitOwnParts.h"
#include "PLG_UnitContainer.h"
#include "PLG_UnitParasite.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QI_Time.h"
#include "TVNG_DifficultyModifiers.h"
#include "TVNG_SquadDefinition.h"
#include "TVNG_SquadDefinitionManager.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
	// The entries of a type's part list that set values of the unit; every
	// other entry goes to the part registry.
	enum EntryKind : s32
	{
		ENTRY_SQUAD,
		ENTRY_CONTAINABLE,
		ENTRY_CPC_CONTAINABLE,
		ENTRY_ZONE_CAPTURER,
		ENTRY_ARMOR,
	};

	struct EntryName
	{
		const char* myName;
		EntryKind myKind;
	};

	// Each row carries its own kind, so the rows need not follow the order of EntryKind.
	const EntryName locEntries[] = {
		{"Squad", ENTRY_SQUAD},
		{"Containable", ENTRY_CONTAINABLE},
		{"CPC_Containable", ENTRY_CPC_CONTAINABLE},
		{"ZoneCapturer", ENTRY_ZONE_CAPTURER},
		{"Armor", ENTRY_ARMOR},
	};
	constexpr s32 locNumEntries = s32(sizeof(locEntries) / sizeof(locEntries[0]));

	// The entry names' hashes, made once.
	struct EntryHashes
	{
		// Slot i belongs to locEntries[i]; locFindEntry relies on the two sharing an index.
		u32 myHashes[locNumEntries];
		EntryHashes()
		{
			for (s32 i = 0; i < locNumEntries; ++i)
				myHashes[i] = QC_HashString(locEntries[i].myName);
		}
	};

	// Compares hashes alone and returns a pointer into the static table, or null for an entry that
	// belongs to the part registry.
	const EntryName* locFindEntry(u32 aTypeHash)
	{
		static const EntryHashes ourHashes;
		for (s32 i = 0; i < locNumEntries; ++i)
		{
			if (ourHashes.myHashes[i] == aTypeHash)
				return &locEntries[i];
		}
		return nullptr;
	}

	f32 locFloat(const Ice* aNode, const char* aName) { return Ice::GetMemberValueFloat(Ice::FAIL_SILENT, aName, aNode); }
	s32 locInt(const Ice* aNode, const char* aName) { return Ice::GetMemberValueInt(Ice::FAIL_SILENT, aName, aNode); }

	// The name hashes of the texts of a list member (missing: none).
	void locReadNameList(const Ice* aNode, const char* aName, QC_GrowingArray<u32>& aHashesOut)
	{
		const Ice* list = Ice::GetMember(aNode, aName, Ice::FAIL_SILENT);
		const u32 count = Ice::GetNumMembers(list, true);
		for (u32 i = 0; i < count; ++i)
		{
			const char* name = Ice::GetValue(Ice::GetMemberAtIndex(list, i));
			// Every list member adds one hash, with or without text, and duplicates stay: a squad
			// that names one type three times gets three members. Hashes are appended, so a caller
			// that wants a fresh list clears it first.
			aHashesOut.Add(QC_HashString(name ? name : ""));
		}
	}
}

// The kind is not among the registered members: it comes in as an argument, read by the unit from
// its own record of the order. Everything else about a loaded order arrives through LoadMembers.
PLG_Unit::QueuedOrder::QueuedOrder(u32 anId, s32 aKind)
	: PLCO_Persistent<QueuedOrder>(anId)
	, myType(aKind)
	, myPosition(0.0f, 0.0f, 0.0f)
	, myHeading(0.0f)
	, mySpeed(0.0f)
	, myMoveBackwardsFlag(false)
	, myPathTypeOverride(0)
	, myBuilding(nullptr)
	, myUnit(0)
	, myWaypoint(0)
	, myFormationKeeper(0)
	, myNeutralBuildingFlag(false)
{
	// Marks the slots as unused. Zero would not do, because 0 is a valid unit id; NO_UNIT (512)
	// lies just above the last one, 511.
	for (u16& target : myTargetList)
		target = NO_UNIT;
	AddMemoryMember("myPosition", &myPosition);
	AddMemoryMember("mySpeed", &mySpeed);
	AddMemoryMember("myHeading", &myHeading);
	AddMemoryMember("myMoveBackwardsFlag", &myMoveBackwardsFlag);
	AddMemoryMember("myPathTypeOverride", &myPathTypeOverride);
	AddMemoryMember("myTargetList", &myTargetList);
	// The building is held by address and so goes in as a pointer member; units are held by id and
	// can be saved as plain numbers.
	AddPointerMember("myBuilding", &myBuilding);
	AddMemoryMember("myUnit", &myUnit);
	AddMemoryMember("myWaypoint", &myWaypoint);
	AddMemoryMember("myFormationKeeper", &myFormationKeeper);
	// Beyond the members above, so that a loaded attack on a building keeps
	// its target's standing.
	AddMemoryMember("myNeutralBuildingFlag", &myNeutralBuildingFlag);
	// Comes last, as only members registered above can be filled.
	LoadMembers();
}

PLG_Unit* PLG_Unit::Create(u32 anInstanceId, const Services& aServices, const CreateArgs& anArgs)
{
	// Has to be tested before the constructor runs, whose initialisers read through the type
	// pointer.
	if (!anArgs.myType)
	{
		QC_ERROR("PLG_Unit::Create(): no unit type");
		return nullptr;
	}
	// The constructor hands the type's collision to the agent base, so the sphere must exist by
	// then.
	anArgs.myType->MakeCollisionSphereIfNone();
	PLG_Unit* unit = new PLG_Unit(anInstanceId, aServices, anArgs);
	if (!unit->Init())
	{
		// The destructor also frees the parts that Infest made before the failure.
		delete unit;
		return nullptr;
	}
	return unit;
}

// anArgs.myType must not be null. The initialisers hold the values of a fresh unit, which
// LoadMembers later replaces where a save has them. A requested invulnerability starts with 6
// seconds on its timer, a requested shield with 3; -1 in myDisabledSince means not frozen.
PLG_Unit::PLG_Unit(u32 anInstanceId, const Services& aServices, const CreateArgs& anArgs)
	: TVNG_Agent(anArgs.myType->GetCollision().GetObject(), anArgs.myPosition, u32(anArgs.myNameValue))
	, PLCO_Persistent<PLG_Unit>(anInstanceId)
	, myServices(aServices)
	, myPreferredCPC_SlotType(0)
	, mySquadId(anArgs.mySquadId)
	, myScriptKey(anArgs.myScriptKey)
	, myWillGiveInstantReimburse(false)
	, myAuxVector(0.0f, 0.0f, 0.0f)
	, myOrderGroup(nullptr)
	, myArmor{}
	, myMover(nullptr)
	, myShooter(nullptr)
	, myBlower(nullptr)
	, myStealth(nullptr)
	, myBridgeLayer(nullptr)
	, myResident(nullptr)
	, myPointCapturerFlag(false)
	, myContainableType(0)
	, myCPC_ContainableType(0)
	, mySeer(nullptr)
	, myContainer(nullptr)
	, myRepairer(nullptr)
	, myDirectFireMode(false)
	, myDcMovement(0)
	, myDcTurning(0)
	, myType(anArgs.myType)
	, myPosition(anArgs.myPosition)
	, myBodyHeading(anArgs.myHeading)
	, myLookHeading(anArgs.myHeading)
	, myLookPitch(0.0f)
	, myRoll(0.0f)
	, myLifeState(ALIVE)
	, myKillerId(NO_UNIT)
	, myDeathDirection(0.0f, 0.0f, 0.0f)
	, myRemovedFlag(false)
	, myDeathImpact(0.0f)
	, myKillerPlayer(nullptr)
	, myKillerSlot(NO_KILLER_SLOT)
	, myEnabledFlag(true)
	, myFireBehaviour(0)
	, myExperience(0.0f)
	, myExperienceLevel(0)
	, mySpawnSource(anArgs.mySpawnSource)
	, mySpeedModifier(1.0f)
	, myFireRateModifier(1.0f)
	, myMaxRangeModifier(1.0f)
	, myMinRangeModifier(1.0f)
	, myViewRangeModifier(1.0f)
	, myDamageModifier(1.0f)
	, myArmorModifier(1.0f)
	, myLastPosition(anArgs.myPosition)
	, myTargetAqcuireDisabledFlag(false)
	, myTargetAqcuireDisabledStack(0)
	, mySeerFactorCopy(0.0f)
	, myShooterFactorCopy(0.0f)
	, mySeerFactorFrozenFlag(false)
	, myShooterFactorFrozenFlag(false)
	, myIsPrisonerFlag(false)
	, myCreditValue(0)
	, myFriendlyFireDamage(0)
	, myLastLandingMoveTime(0.0)
	, myLoadPosition(anArgs.myPosition)
	, myIsFortificationUnitFlag(false)
	, myHoveringDownSplineEndTime(0.0f)
	, myHoveringDownSplineStartTime(0.0f)
	, myHoveringDownSplineStartPos(0.0f, 0.0f, 0.0f)
	, myPlacementMode(anArgs.myPlacementMode)
	, myCreationByte(anArgs.myCreationByte)
	, myIsDyingBecauseOfRoleChange(false)
	, myRoleChangeBasedDeathTime(0.0f)
	, myPurchaseCost(0)
	, myInvulnerableTimer(anArgs.myInvulnerableFlag ? 6.0f : 0.0f)
	, myInvulnerableFlag(anArgs.myInvulnerableFlag)
	, myShieldTimer(anArgs.myShieldFlag ? 3.0f : 0.0f)
	, myShieldFlag(anArgs.myShieldFlag)
	, myBackReference(nullptr)
	, myDisabledSince(-1.0f)
	, myAnimationState(0)
	, myNextStateHealthTime(0.0f)
	, myStopFlag(false)
	, myIsReplacementUnitFlag(anArgs.myReplacementFlag)
	, mySquadDefinitionKey(anArgs.mySquadDefinitionKey)
{
	myAgentId = anArgs.myUnitId;
	myOwner = anArgs.myOwner;
	myOwnerPlayer = anArgs.myOwner ? anArgs.myOwner->myPlayer : nullptr;
	myHealth = anArgs.myType->GetHealth();
	// PrivPriceForOwner reads myOwner and myOwnerPlayer, so both are set above.
	myCreditValue = PrivPriceForOwner();
	myPurchaseCost = PrivPriceForOwner();
	// Done before LoadMembers, so that the saved flag and counter replace this setting instead of
	// being changed by it.
	if (myType->GetUnitCategory() == CATEGORY_NONTARGETABLE)
		SetLosFlag(true);
	// A given value, 0 included, replaces the price as the unit's credit, while myPurchaseCost
	// keeps the price. Squad members get their share of the leader's credit this way.
	if (anArgs.myCreditValue >= 0)
		myCreditValue = anArgs.myCreditValue;
	const PLCO_PlayerInfo* entry = myOwnerPlayer ? myOwnerPlayer->GetPlayerInfo() : nullptr;
	myTeam = entry ? entry->myTeam : 0;

	// The arrays are readied before LoadMembers, since saved orders are appended to the queue by
	// CreateDynamicMember.
	myParasites.Init(1, 5);
	myOrderQueue.Init(10, 5);
	myDelayedDamage.Init(5, 5);
	mySpecialists.Init(1, 2);

	// Must run before LoadMembers: the modifiers are saved members, and a reset afterwards would
	// lose the loaded ones.
	ResetModifiers();
	PrivRegisterMembers();
	LoadMembers();

	// Follows LoadMembers because it works from the position and heading, which a load may just
	// have replaced.
	UpdateTransform(0.0f);
	// A loaded unit's level follows from its loaded experience.
	if (PLCO_PersistenceManager::IsLoading())
		SetExperience(myExperience, true);
}

// Some names differ from the field they stand for: "myState" is myLifeState and "myExcludeStack"
// is myIgnoreLineTestsCount. A field that is neither listed here nor carried by a dynamic member
// has to be rebuilt after a load, as the constructor does with the experience level.
void PLG_Unit::PrivRegisterMembers()
{
	// The order is the save format's member order.
	AddMemoryMember("myPurchaseCost", &myPurchaseCost);
	AddPointerMember("myGameOwner", &myOwner);
	AddMemoryMember("myPosition", &myPosition);
	AddMemoryMember("myBodyHeading", &myBodyHeading);
	AddMemoryMember("myLookHeading", &myLookHeading);
	AddMemoryMember("myLookPitch", &myLookPitch);
	AddMemoryMember("myHealth", &myHealth);
	AddMemoryMember("myState", &myLifeState);
	AddMemoryMember("myEnabledFlag", &myEnabledFlag);
	AddMemoryMember("myFireBehaviour", &myFireBehaviour);
	AddMemoryMember("myExperience", &myExperience);
	AddMemoryMember("myTeam", &myTeam);
	AddMemoryMember("myExcludedFlag", &myIgnoreLineTestsFlag);
	AddMemoryMember("myExcludeStack", &myIgnoreLineTestsCount);
	AddMemoryMember("myLosDisabledFlag", &myLosFlag);
	AddMemoryMember("myLosDisabledStack", &myLosCounter);
	AddMemoryMember("mySquadId", &mySquadId);
	AddMemoryMember("myTargetAqcuireDisabledStack ", &myTargetAqcuireDisabledStack);
	AddMemoryMember("myTargetAqcuireDisabledFlag", &myTargetAqcuireDisabledFlag);
	AddMemoryMember("myIsPrisonerFlag", &myIsPrisonerFlag);
	AddMemoryMember("myIsReplacementUnitFlag", &myIsReplacementUnitFlag);
	AddMemoryMember("myPointCapturerFlag", &myPointCapturerFlag);
	AddMemoryMember("myContainableType", &myContainableType);
	AddMemoryMember("myCPC_ContainableType", &myCPC_ContainableType);
	AddMemoryMember("myDirectFireMode", &myDirectFireMode);
	AddMemoryMember("myDcMovement", &myDcMovement);
	AddMemoryMember("myDcTurning", &myDcTurning);
	AddMemoryMember("mySpawnSource", &mySpawnSource);
	AddMemoryMember("myCreditValue", &myCreditValue);
	AddMemoryMember("myLoadPosition", &myLoadPosition);
	AddMemoryMember("myIsFortificationUnitFlag", &myIsFortificationUnitFlag);
	// The two hovering-down times are saved as absolute game times.
	AddMemoryMember("myHoveringDownSplineEndTime", &myHoveringDownSplineEndTime);
	AddMemoryMember("myHoveringDownSplineStartTime", &myHoveringDownSplineStartTime);
	AddMemoryMember("myHoveringDownSplineStartPos", &myHoveringDownSplineStartPos);
	AddMemoryMember("myInvulnerableFlag", &myInvulnerableFlag);
	AddMemoryMember("myInvulnerableTimer", &myInvulnerableTimer);
	AddMemoryMember("mySquadDefinitionKey", &mySquadDefinitionKey);
	AddMemoryMember("myPythonTrackingFlags", &myScriptEventMask);
	AddMemoryMember("myIsDyingBecauseOfRoleChange", &myIsDyingBecauseOfRoleChange);
	AddMemoryMember("myWillGiveInstantReimburse", &myWillGiveInstantReimburse);
	AddTimeMember("myRoleChangeBasedDeathTime", &myRoleChangeBasedDeathTime);
	// Beyond the members above: what a killed unit reports when it leaves
	// (it may be saved between its death and its removal) and the friendly
	// damage still to be healed. The delayed hits and the patrol route are
	// dynamic members.
	AddMemoryMember("myKillerId", &myKillerId);
	AddMemoryMember("myKillerSlot", &myKillerSlot);
	AddMemoryMember("myDeathDirection", &myDeathDirection);
	AddMemoryMember("myDeathImpact", &myDeathImpact);
	AddMemoryMember("myFriendlyFireDamage", &myFriendlyFireDamage);
	AddMemoryMember("myInContainerCount", &myInContainerCount);
	// The timers and factors a running unit carries: the spawn shield, the
	// modifiers scripts and buildings multiply in, the position before the
	// last move and the moment it was frozen (-1: not frozen).
	AddMemoryMember("myShieldTimer", &myShieldTimer);
	AddMemoryMember("myShieldFlag", &myShieldFlag);
	AddMemoryMember("mySpeedModifier", &mySpeedModifier);
	AddMemoryMember("myFireRateModifier", &myFireRateModifier);
	AddMemoryMember("myMaxRangeModifier", &myMaxRangeModifier);
	AddMemoryMember("myMinRangeModifier", &myMinRangeModifier);
	AddMemoryMember("myViewRangeModifier", &myViewRangeModifier);
	AddMemoryMember("myDamageModifier", &myDamageModifier);
	AddMemoryMember("myArmorModifier", &myArmorModifier);
	AddMemoryMember("myLastPosition", &myLastPosition);
	AddTimeMember("myDisabledSince", &myDisabledSince);
}

s32 PLG_Unit::PrivPriceForOwner() const
{
	const PLCO_PlayerInfo* entry = myOwnerPlayer ? myOwnerPlayer->GetPlayerInfo() : nullptr;
	// A unit without an owner costs nothing, so its purchase cost is 0, and so is its credit
	// unless one was given.
	if (!myOwner)
		return 0;
	// The last role-cost entry of the owner's role sets the price; the
	// type's cost without one.
	return entry ? myType->GetCostForRole(entry->myRoleId) : myType->GetCost();
}

PLG_Unit::~PLG_Unit()
{
	// Done first, while the unit is still whole, because the group is shared with other units and
	// must not keep a deleted member.
	LeaveOrderGroup();
	// Parts go in reverse order of their making. The array still lists the deleted ones until the
	// Clear below, so a part's destructor must not walk the unit's part list.
	for (s32 i = myParasites.Count() - 1; i >= 0; --i)
		delete myParasites[i];
	for (s32 i = myOrderQueue.Count() - 1; i >= 0; --i)
		delete myOrderQueue[i];
	myPatrolRoute.RemoveAll();
	// Whoever holds this pointer sees null from here on instead of the address of a deleted unit.
	if (myBackReference)
		*myBackReference = nullptr;
	myDelayedDamage.Clear();
	myOrderQueue.Clear();
	myParasites.Clear();
	mySpecialists.Clear();
}

bool PLG_Unit::Init()
{
	// The parts come first: the stealth time and the OnUnitInit calls below need them.
	if (!Infest(myType->GetParasites(), GetInstanceId()))
	{
		QC_ERROR("PLG_Unit::Init(): failed to infest unit %d of type %d", s32(myAgentId), s32(myType->GetNameHash()));
		return false;
	}
	// A squad leader already got its id in CreateSquad, and members and loaded units bring theirs,
	// so this serves units that still stand alone.
	if (mySquadId == 0 && myServices.myUnitContainer)
		myServices.myUnitContainer->MoveUnitToNewSquad(this);
	if (PLCO_PersistenceManager::IsLoading())
	{
		PrivReadSquadSpecialists();
		// The save holds the seconds left, not a clock time: 4 seconds left, loaded at game time
		// 20, count until 24.
		if (PLG_StealthPart* stealth = dynamic_cast<PLG_StealthPart*>(myStealth); stealth && myLoadedStealthShotLeft > 0.0f)
			stealth->SetFiredUntil(QI_Time::ourCurrentTime + myLoadedStealthShotLeft);
	}
	// A separate pass after Infest, so each part finds all the others in place, whatever their
	// order in the data.
	for (PLG_UnitParasite* part : myParasites)
		part->OnUnitInit(true);
	// A new unit starts with at least the experience of its owner's
	// difficulty; the players learn it with the unit's creation.
	const TVNG_DifficultyModifiers* modifiers = GetMatchDifficultyModifiers();
	// A loaded unit is left out, as its saved experience stands.
	if (modifiers && myOwner && !PLCO_PersistenceManager::IsLoading())
	{
		// The start value is a lower bound: with a start of 50, an experience of 0 becomes 50 and
		// one of 80 stays.
		const f32 start = modifiers->GetXPStartValue(*GetOwner());
		if (myExperience < start)
		{
			// PrivLevelOfExperience demands this output; its value is not used here.
			bool fallbackFlag = false;
			myExperience = start;
			myExperienceLevel = PrivLevelOfExperience(start, fallbackFlag);
		}
	}
	return true;
}

bool PLG_Unit::Infest(const Ice* aParasites, u32 anInstanceId)
{
	for (u32 i = 0; i < Ice::GetNumMembers(aParasites, true); ++i)
	{
		const Ice* entry = Ice::GetMemberAtIndex(aParasites, i);
		if (!PrivInfestEntry(entry, Ice::GetType(entry), anInstanceId))
			return false;
	}
	return true;
}

// The unit's own entry names are tried first, so a part registered under one of them would not be
// reached from here.
bool PLG_Unit::PrivInfestEntry(const Ice* anEntry, u32 aType, u32 anInstanceId)
{
	const EntryName* known = locFindEntry(aType);
	if (!known)
		return PrivInfestPart(anEntry, aType, anInstanceId);
	switch (known->myKind)
	{
	case ENTRY_SQUAD:
		// Spawning during a load would put new members beside the saved ones.
		if (!PLCO_PersistenceManager::IsLoading() && !CreateSquad(anEntry))
		{
			QC_ERROR("PLG_Unit::Infest(): failed to create infantry squad");
			return false;
		}
		return true;
	case ENTRY_CONTAINABLE:
		// Stored one higher than in the data, so that 0 can mean "not containable": a data value
		// of 0 becomes 1, and 2 becomes 3.
		myContainableType = locInt(anEntry, "myContainableType") + 1;
		return true;
	case ENTRY_CPC_CONTAINABLE:
	{
		// Shifted by one like myContainableType, with 0 left for units that have no such entry.
		myCPC_ContainableType = locInt(anEntry, "myCPC_ContainableType") + 1;
		const char* slotType = Ice::GetMemberValue(anEntry, "myPrefferedCPC_SlotType", Ice::FAIL_SILENT);
		myPreferredCPC_SlotType = QC_HashString(slotType ? slotType : "");
		return true;
	}
	case ENTRY_ZONE_CAPTURER:
		myPointCapturerFlag = true;
		return true;
	case ENTRY_ARMOR:
		ReadArmor(anEntry);
		return true;
	}
	return true;
}

// Needed because a load skips CreateSquad, which otherwise fills the list. The Squad entry is
// looked up in the leader's type, found by mySquadDefinitionKey, since a member's own type need
// not have one. With a key of -1 or an unknown type the list stays as it is.
void PLG_Unit::PrivReadSquadSpecialists()
{
	// A squad's units share the specialist list of the type that led it.
	const PLCO_UnitType* leader = myServices.myUnitTypes && mySquadDefinitionKey >= 0 ? myServices.myUnitTypes->GetUnitTypeByIndex(mySquadDefinitionKey) : nullptr;
	const Ice* parasites = leader ? leader->GetParasites() : nullptr;
	for (u32 i = 0; i < Ice::GetNumMembers(parasites, true); ++i)
	{
		const Ice* entry = Ice::GetMemberAtIndex(parasites, i);
		const EntryName* known = locFindEntry(Ice::GetType(entry));
		if (known && known->myKind == ENTRY_SQUAD)
		{
			// locReadNameList appends, so the old list is dropped first.
			mySpecialists.Clear();
			mySpecialists.Init(1, 2);
			locReadNameList(entry, "mySpecialists", mySpecialists);
			return;
		}
	}
}

bool PLG_Unit::CreateSquad(const Ice* aSquadEntry)
{
	// A replacement takes a place in an existing squad and must not bring members of its own.
	if (myIsReplacementUnitFlag)
		return true;
	QC_GrowingArray<u32> members;
	members.Init(6, 6);
	locReadNameList(aSquadEntry, "mySquadMembers", members);
	// The leader counts as one sharer, hence the + 1. The division rounds down and the rest stays
	// with the leader: 1000 credits and two members give 333 to each member and leave 334.
	const s32 share = myCreditValue / (members.Count() + 1);
	s32 remaining = myCreditValue;
	locReadNameList(aSquadEntry, "mySpecialists", mySpecialists);
	// The leader's type index identifies the squad's make-up. Each member gets the same key below,
	// and the key is saved, so that a load can find the Squad entry again.
	mySquadDefinitionKey = myType->GetIndex();
	// The first squad of a leading type is its definition for the match.
	TVNG_SquadDefinitionManager* definitions = GetMatchSquadDefinitions();
	TVNG_SquadDefinition* definition = definitions ? definitions->CreateDefinition(mySquadDefinitionKey) : nullptr;
	// Must come before the loop: the members copy mySquadId, and a member created with id 0 would
	// be given a squad of its own in Init.
	if (myServices.myUnitContainer)
		myServices.myUnitContainer->MoveUnitToNewSquad(this);
	for (s32 i = 0; i < members.Count(); ++i)
	{
		PLCO_UnitType* memberType = myServices.myUnitTypes ? myServices.myUnitTypes->GetUnitTypeById(members[i]) : nullptr;
		// A skipped member's share is not taken from remaining, so it stays with the leader.
		if (!memberType)
			continue;
		// Booked before the spawn, so the definition also lists a member that then cannot be
		// created.
		if (definition)
			definition->AddMember(memberType->GetIndex(), share);
		CreateArgs args;
		args.myOwner = GetOwner();
		args.myType = memberType;
		args.myPosition = myPosition;
		args.mySpawnSource = mySpawnSource;
		args.mySquadId = mySquadId;
		args.mySquadDefinitionKey = mySquadDefinitionKey;
		args.myCreditValue = share;
		// The flags are passed on, not the time left: each member starts its own full timers.
		args.myInvulnerableFlag = myInvulnerableFlag;
		args.myShieldFlag = myShieldFlag;
		PLG_Unit* member = myServices.myUnitContainer ? myServices.myUnitContainer->CreateUnit(args) : nullptr;
		if (!member)
		{
			QC_ERROR("PLG_Unit::CreateSquad: failed to spawn squad member %d", i);
			continue;
		}
		// Brings the leader to where the first member was placed. This hangs on index 0: if that
		// member fails, the leader stays where it is.
		if (i == 0)
			SetPosition(member->myPosition);
		remaining -= share;
		// Copied after creation, because the member's own Init does not read the leader's Squad
		// entry outside a load.
		member->mySpecialists = mySpecialists;
		// A drop books a level-up for every member it brought.
		if (TVNO_StatsManager* stats = myServices.myPlayerContainer ? myServices.myPlayerContainer->myStats : nullptr)
			stats->AddPendingUnitType(memberType->GetIndex());
	}
	// Set at the end, when it is known how many members were really made.
	myCreditValue = remaining;
	return true;
}

// Four data values fill six slots in the order front, side, side, back, top, bottom. Hits use the
// same index, so the order must stay.
void PLG_Unit::ReadArmor(const Ice* anArmorEntry)
{
	myArmor[0] = locFloat(anArmorEntry, "myFrontArmor");
	myArmor[1] = locFloat(anArmorEntry, "mySideArmor");
	myArmor[2] = locFloat(anArmorEntry, "mySideArmor");
	myArmor[3] = locFloat(anArmorEntry, "myBackArmor");
	myArmor[4] = locFloat(anArmorEntry, "myTopBottomArmor");
	myArmor[5] = locFloat(anArmorEntry, "myTopBottomArmor");
}

namespace
{
	// The unit's state record: its unit state by name, with the values that
	// entering the state set.
	const char* const locStateRecordType = "PLG_Unit::State";
}

// Writes the state record, then the queued orders from first to last, then the patrol route and
// delayed hits. The orders carry no position number: CreateDynamicMember appends them as they
// come, so their order here is what keeps the queue's order.
bool PLG_Unit::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	PLCO_PersistentDynamicMember* state = aLump.PersistDynamicMember(locStateRecordType, GetInstanceId());
	if (!state)
		return false;
	WriteStateRecord(*state);
	state->AddIntParameter("animation", myAnimationState);
	state->AddFloatParameter("nextHealthTime", myNextStateHealthTime);
	// The stealth part is not saved itself; a shot it still counts would
	// otherwise be forgotten, and enemies would see the unit less far.
	const PLG_StealthPart* stealth = dynamic_cast<const PLG_StealthPart*>(myStealth);
	// Written as time left, and only while it runs; a record without it leaves
	// myLoadedStealthShotLeft at 0, which Init ignores.
	if (stealth && stealth->GetFiredUntil() > QI_Time::ourCurrentTime)
		state->AddFloatParameter("stealthShotLeft", stealth->GetFiredUntil() - QI_Time::ourCurrentTime);
	for (QueuedOrder* order : myOrderQueue)
	{
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(QueuedOrder::ourPersistentTypeName, order->GetInstanceId());
		if (!member)
			return false;
		// The record needs just the kind, which the order's constructor asks for. The other values
		// are the order's own registered members, found under the same instance id.
		member->AddIntParameter("type", order->myType);
	}
	return PrivPersistOrderRecords(aLump);
}

// Tries the state record, then the patrol and delayed-hit records, then the queued orders. False
// means that the record is of an unknown type or its content was refused.
bool PLG_Unit::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	if (std::strcmp(aMember.GetTypeName(), locStateRecordType) == 0)
	{
		if (!ReadStateRecord(aMember))
			return false;
		myAnimationState = aMember.GetIntParameter("animation");
		myNextStateHealthTime = aMember.GetFloatParameter("nextHealthTime");
		if (aMember.GetParameter("stealthShotLeft"))
		{
			const f32 left = aMember.GetFloatParameter("stealthShotLeft");
			// Init adds this value to the clock, so a negative, infinite or NaN time has to be
			// stopped here.
			if (!std::isfinite(left) || left < 0.0f)
			{
				QC_ERROR("PLG_Unit::CreateDynamicMember(): unit %d: saved stealth shot time %f refused", s32(myAgentId), double(left));
				return false;
			}
			// Kept aside, because the stealth part does not exist until Init has run Infest.
			myLoadedStealthShotLeft = left;
		}
		return true;
	}
	// Three answers in one number: -1 says the record is of another type and the search goes on, 0
	// says it was refused, anything else that it was taken.
	const s32 taken = PrivCreateOrderRecord(aMember);
	if (taken >= 0)
		return taken != 0;
	if (std::strcmp(aMember.GetTypeName(), QueuedOrder::ourPersistentTypeName) != 0)
		return false;
	// Orders come from the save as they were queued; the kinds that nothing
	// in the match queues are checked like all others.
	const char* kind = aMember.GetParameter("type");
	char* end = nullptr;
	const long value = kind ? std::strtol(kind, &end, 10) : -1;
	// The null test must stay first, since end is set only when strtol ran. Text after the number
	// is refused ("4x"), as are kinds outside 0 to 14. A queue that already holds 64 orders takes
	// no more.
	if (!kind || *end != '\0' || value < 0 || value >= QueuedOrder::NUM_KINDS || myOrderQueue.Count() >= MAX_QUEUED_ORDERS)
	{
		QC_ERROR("PLG_Unit::CreateDynamicMember(): unit %d: saved order %u refused (kind %s, %d orders queued)", s32(myAgentId),
			aMember.GetKey(), kind ? kind : "none", myOrderQueue.Count());
		return false;
	}
	// The saved key makes the constructor load the order's values, which is why IsValid can judge
	// them right after.
	QueuedOrder* order = new QueuedOrder(aMember.GetKey(), s32(value));
	if (!order->IsValid() || !myOrderQueue.Add(order))
	{
		// The queue owns an order only once Add has succeeded; until then it has to be deleted
		// here.
		delete order;
		return false;
	}
	return true;
}

f32 PLG_Unit::GetRadius() const
{
	return myType->GetRadius();
}

f32 PLG_Unit::GetRadiusSquared() const
{
	const f32 radius = myType->GetRadius();
	return radius * radius;
}

// This is the type's broad kind, not its index or name hash, which are what the type set is
// searched by.
s32 PLG_Unit::GetUnitType() const
{
	return myType->GetKind();
}

