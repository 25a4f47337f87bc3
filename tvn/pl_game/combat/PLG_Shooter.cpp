/*
 * Runs one weapon of a unit: it reads the weapon data, takes attack orders, and lets Fire decide
 * by clock and magazine whether a shot goes out. Complete finishes a new shooter with LoadMembers
 * and then Reload, and in a loading match puts saved aim, ammunition and target back afterwards.
 * The Attack methods prepare one of two owned target objects and make it current; DropTarget lets
 * go of it. Orders, refills, linked shooters and Fire share myRounds, myNextShootTime and
 * myLastShotTime, so a change to one of these affects the others.
 */
#include "PLG_Shooter.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_GlobalUnitValues.h"
#include "PLCO_IPlayer.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_PersistenceManager.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_UnitType.h"
#include "PLG_MatchContext.h"
#include "PLG_MovementHandler.h"
#include "PLG_Mover.h"
#include "PLG_MultipleShooter.h"
#include "PLG_PlayerContainer.h"
#include "PLG_PositionShooterTarget.h"
#include "PLG_Stealth.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "PLG_UnitRelations.h"
#include "PLG_Weather.h"
#include "QC_Debug.h"
#include "QC_Geometry.h"
#include "QC_Hash.h"
#include "QC_Math.h"
#include "QC_Random.h"
#include "QI_Time.h"
#include "TVNG_DirectFireMode_Parasite.h"
#include "TVNG_MultiAgentShooterTarget.h"
#include "TVNO_State.h"

#include <cmath>
#include <cstring>
#include <map>


namespace
{
	// "myAccuracy" degrees to radians (3.14 / 180).
	constexpr f32 locAccuracyFactor = 0.017444445f;
	// Half of "myAngleLimit" degrees, in radians.
	constexpr f32 locHalfAngleFactor = 0.008726646f;

	// The dynamic member record with the current target's kind ("target")
	// and the ammunition index ("ammo").
	constexpr const char* locEngagementRecord = "myEngagement";

	QC_Vector3f locReadVector(const Ice* aNode, const char* aX, const char* aY, const char* aZ)
	{
		return QC_Vector3f(Ice::GetMemberValueFloat(Ice::FAIL_SILENT, aX, aNode), Ice::GetMemberValueFloat(Ice::FAIL_SILENT, aY, aNode),
			Ice::GetMemberValueFloat(Ice::FAIL_SILENT, aZ, aNode));
	}

	bool locReadFlag(const Ice* aNode, const char* aName) { return Ice::GetMemberValueInt(Ice::FAIL_SILENT, aName, aNode) != 0; }


	// Null outside a match; the experience methods then use a mission factor of 1.
	const PLCO_MissionInfo* locMission()
	{
		PLG_MatchContext* game = PLG_MatchContext::Current();
		return game ? game->GetMissionInfo() : nullptr;
	}

	// The largest "myDamage" of the direct and blast damage parasites.
	f32 locMaxDamage(const Ice* aParasites)
	{
		// Only direct members of the list are looked at, and their damages are not summed: 30
		// direct and 50 blast give 50. Without such a parasite the result is 0.
		f32 best = 0.0f;
		const u32 count = Ice::GetNumMembers(aParasites, true);
		for (u32 i = 0; i < count; ++i)
		{
			const Ice* parasite = Ice::GetMemberAtIndex(aParasites, i);
			if (!Ice::IsType(parasite, "PP_DirectDamage") && !Ice::IsType(parasite, "PP_BlastDamage"))
				continue;
			const f32 damage = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myDamage", parasite);
			if (damage > best)
				best = damage;
		}
		return best;
	}

	// The current object state's targeting modifier, null when it has none.
	const TVNO_State* locTargetingState(const PLG_Unit& aUnit)
	{
		// A state without targeting flags counts as none, so the callers fall back on the
		// shooter's own flags.
		const TVNO_State* state = aUnit.GetState();
		return state && state->GetHasTargetingFlagsFlag() ? state : nullptr;
	}

	// The map is made on first use, so a kind can be registered during static initialisation,
	// whatever order the source files are initialised in.
	std::map<u32, PLG_Shooter::KindFactory>& locKinds()
	{
		static std::map<u32, PLG_Shooter::KindFactory> ourKinds;
		return ourKinds;
	}
}

// Registering a name again replaces its factory, and a null factory takes the name out. Only the
// hash is kept, so two names with the same hash would share one entry.
void PLG_Shooter::RegisterKind(const char* aTypeName, KindFactory aFactory)
{
	const u32 hash = QC_HashString(aTypeName ? aTypeName : "");
	if (aFactory)
		locKinds()[hash] = aFactory;
	else
		locKinds().erase(hash);
}

PLG_Shooter::KindFactory PLG_Shooter::FindKind(u32 aTypeNameHash)
{
	const auto found = locKinds().find(aTypeNameHash);
	return found == locKinds().end() ? nullptr : found->second;
}

// Takes over aShooter: on failure it is deleted here and null returned, so the caller must not use
// the pointer it passed in.
PLG_Shooter* PLG_Shooter::Complete(PLG_Shooter* aShooter, const Ice* aShooterData)
{
	if (!aShooter)
		return nullptr;
	const bool loadingFlag = PLCO_PersistenceManager::IsLoading();
	if (!aShooter->LoadMembers())
	{
		delete aShooter;
		return nullptr;
	}
	// The aim and the ammunition a loaded shooter had; Reload reads the
	// data's defaults over them.
	const f32 aim[4] = {aShooter->myAimingForHeading, aShooter->myAimingForPitch, aShooter->myCurrentAimingHeading,
		aShooter->myCurrentAimingPitch};
	const s32 ammoIndex = aShooter->myLoadedAmmoTypeIndex;
	if (!aShooter->Reload(aShooterData))
	{
		delete aShooter;
		return nullptr;
	}
	// Must follow Reload, because the ammunition index can only be checked once the data has
	// filled myAmmoTypes. Outside a load the data's defaults stand.
	if (loadingFlag)
		aShooter->PrivRestoreLoaded(aim, ammoIndex);
	return aShooter;
}

// The ammunition index starts at -1, which lets Reload make the first choice without starting a
// reload. Aim starts along the unit's look direction, and the weapon starts armed and allowed to
// fire.
PLG_Shooter::PLG_Shooter(PLG_Unit& aUnit, u32 anInstanceId, PLG_IShooterProjectiles* aProjectiles, const PLG_Weather* aWeather,
	s32 aShooterIndex, bool aLOFRequiredFlag)
	: PLG_UnitParasite(&aUnit)
	, PLCO_Persistent<PLG_Shooter>(anInstanceId)
	, myHeadingTurnSpeed(0.0f)
	, myPitchTurnSpeed(0.0f)
	, myProjectileContainer(aProjectiles)
	, myBarrelOffset(0.0f, 0.0f, 0.0f)
	, myFireOffset(0.0f, 0.0f, 0.0f)
	, myPositionTarget(nullptr)
	, myUnitListTarget(nullptr)
	, myCurrentTarget(nullptr)
	, myTargetSpreadRadius(0.0f)
	, myAimingForHeading(aUnit.myLookHeading)
	, myAimingForPitch(aUnit.myLookPitch)
	, myCurrentAimingHeading(aUnit.myLookHeading)
	, myCurrentAimingPitch(aUnit.myLookPitch)
	, mySeekTimer(0.0f)
	, mySeekHeading(0.0f)
	, mySeekingTurretFlag(false)
	, myForceFireFlag(false)
	, myFireAllowedFlag(true)
	, myIsAimingWithBodyFlag(false)
	, myNextShootTime(0.0f)
	, myRounds(0)
	, myTurnToTargetFlag(false)
	, myWeather(aWeather)
	, myOneShotFlag(false)
	, myArmedFlag(true)
	, myShooterIndex(aShooterIndex)
	, myCurrentFireOffset(0)
	, myAttackMoveLOFOffset(0.0f)
	, myCanMoveAndFireFlag(false)
	, myCPC_SlotID(0)
	, myMovingToAttackFlag(false)
	, myLastShotTime(0.0f)
	, myLOFBlockedFlag(false)
	, myGroupID(-1)
	, myIgnoreBuildingDamageReductionFlag(false)
	, myIgnoreForestDamageReductionFlag(false)
	, myAngleLimitCos(1.0f)
	, myExtraShotDelay(0.0f)
	, myIsSpecialAbilityFlag(false)
	, myTargetMarkerSupportHash(0)
	, myFollowTargetPosition(0.0f, 0.0f, 0.0f)
	, myFollowShooterPosition(0.0f, 0.0f, 0.0f)
	, myShooterNameHash(0)
	, myLastUnitHeading(aUnit.GetBodyHeading())
	, myPendingTargetId(NO_TARGET_ID)
	, myChasingFlag(false)
	, myForcedAttackFlag(false)
	, myHeadingChildHash(0)
	, myPitchChildHash(0)
	, myHeadingBone(nullptr)
	, myPitchBone(nullptr)
	, myLOFRequiredFlag(aLOFRequiredFlag)
	, myStanceOverride(0)
	, myStanceOverrideFlag(false)
	, myPartialRefillFlag(false)
	, myLinkedShooter(nullptr)
	, myAmmoTypeIndex(-1)
	, myCanAttackGroundFlag(false)
	, myCanTargetAirFlag(false)
	, myCanTargetGroundFlag(false)
	, myCanTargetInfantryFlag(false)
	, myCanTargetHeavyArmorFlag(false)
	, myAutoAcquireFlag(false)
{
	for (f32& timer : myMarkerTimers)
		timer = -1.0f;
	for (QC_Vector3f& offset : myShooterOffsets)
		offset = QC_Vector3f(0.0f, 0.0f, 0.0f);
	myFireOffsets.Init(1, 1);
	myAmmoTypes.Init(3, 3);
	// Both target objects exist for the shooter's whole life. An order switches myCurrentTarget
	// between them and does not allocate.
	myPositionTarget = new PLG_PositionShooterTarget(this, aProjectiles, GetInstanceId(), aLOFRequiredFlag);
	myUnitListTarget = new TVNG_MultiAgentShooterTarget(this, aProjectiles, GetInstanceId(), aLOFRequiredFlag);

	// The last argument is the field's size in bytes: 4 for a float or 32-bit integer, 12 for a
	// vector of three floats, 2 for the unit id. It must change along with the field's type.
	AddMemoryMember("myAimingForHeading", &myAimingForHeading, 4);
	AddMemoryMember("myAimingForPitch", &myAimingForPitch, 4);
	AddMemoryMember("myCurrentAimingHeading", &myCurrentAimingHeading, 4);
	AddMemoryMember("myCurrentAimingPitch", &myCurrentAimingPitch, 4);
	// Points on the game clock are registered as time members. A span such as myExtraShotDelay is
	// registered as plain memory.
	AddTimeMember("myNextShootTime", &myNextShootTime);
	AddMemoryMember("myRounds", &myRounds, 4);
	AddMemoryMember("myTurnToTargetFlag", &myTurnToTargetFlag, 1);
	AddMemoryMember("myAutoAcquireFlag", &myAutoAcquireFlag, 1);
	// What a match saved in the middle of an engagement needs to go on as
	// the match that never stopped: the target in use, the magazine's
	// clock, the chase and the fire mode.
	AddTimeMember("myLastShotTime", &myLastShotTime);
	AddMemoryMember("myExtraShotDelay", &myExtraShotDelay, 4);
	AddMemoryMember("myArmedFlag", &myArmedFlag, 1);
	AddMemoryMember("myForceFireFlag", &myForceFireFlag, 1);
	AddMemoryMember("myFireAllowedFlag", &myFireAllowedFlag, 1);
	AddMemoryMember("myForcedAttackFlag", &myForcedAttackFlag, 1);
	AddMemoryMember("myChasingFlag", &myChasingFlag, 1);
	AddMemoryMember("myPendingTargetId", &myPendingTargetId, 2);
	AddMemoryMember("myMovingToAttackFlag", &myMovingToAttackFlag, 1);
	AddMemoryMember("myPartialRefillFlag", &myPartialRefillFlag, 1);
	AddMemoryMember("myCurrentFireOffset", &myCurrentFireOffset, 4);
	AddMemoryMember("mySeekTimer", &mySeekTimer, 4);
	AddMemoryMember("mySeekHeading", &mySeekHeading, 4);
	AddMemoryMember("myFollowTargetPosition", &myFollowTargetPosition, 12);
	AddMemoryMember("myFollowShooterPosition", &myFollowShooterPosition, 12);
	AddMemoryMember("myLastUnitHeading", &myLastUnitHeading, 4);
}

// The shooter owns only its two target objects. myCurrentTarget merely points at one of them, and
// the linked shooter and the projectile container belong to others.
PLG_Shooter::~PLG_Shooter()
{
	delete myUnitListTarget;
	delete myPositionTarget;
}

void PLG_Shooter::PrivRestoreLoaded(const f32 anAim[4], s32 anAmmoIndex)
{
	myAimingForHeading = anAim[0];
	myAimingForPitch = anAim[1];
	myCurrentAimingHeading = anAim[2];
	myCurrentAimingPitch = anAim[3];
	// -1: no ammunition chosen (or no engagement record saved).
	if (anAmmoIndex >= 0 && anAmmoIndex < myAmmoTypes.Count())
		myAmmoTypeIndex = anAmmoIndex;
	else if (anAmmoIndex != -1)
		RefuseLoadedValue("ammo");
	if (myFireOffsets.Count() > 0)
		myCurrentFireOffset %= u32(myFireOffsets.Count());
	else
		myCurrentFireOffset = 0;
	// The saved kind becomes a pointer to this shooter's own target object; an unknown kind leaves
	// it without a target.
	switch (myCurrentTargetKind)
	{
	case TARGET_POSITION:
		myCurrentTarget = myPositionTarget;
		break;
	case TARGET_UNIT_LIST:
		myCurrentTarget = myUnitListTarget;
		break;
	default:
		myCurrentTarget = nullptr;
		break;
	}
}

// Pointers cannot be saved, so the record names the target by kind, the ammunition by index and
// the linked shooter by its shooter index, -1 for none.
bool PLG_Shooter::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	PLCO_PersistentDynamicMember* record = aLump.PersistDynamicMember(locEngagementRecord, GetInstanceId());
	if (!record)
		return false;
	const s32 kind = myCurrentTarget == myPositionTarget ? TARGET_POSITION
		: myCurrentTarget == myUnitListTarget             ? TARGET_UNIT_LIST
														  : TARGET_NONE;
	record->AddIntParameter("target", kind);
	record->AddIntParameter("ammo", myAmmoTypeIndex);
	record->AddIntParameter("linked", myLinkedShooter ? myLinkedShooter->GetShooterIndex() : -1);
	return true;
}

bool PLG_Shooter::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	if (std::strcmp(aMember.GetTypeName(), locEngagementRecord) != 0)
	{
		QC_ERROR("PLG_Shooter::CreateDynamicMember(): unknown record %s", aMember.GetTypeName());
		return false;
	}
	// The values are only kept here. PrivRestoreLoaded applies target and ammunition later, when
	// Reload has read the ammunition list.
	myCurrentTargetKind = u8(aMember.GetIntParameter("target"));
	myLoadedAmmoTypeIndex = aMember.GetIntParameter("ammo");
	// Set first, so that a record without "linked" means no linked shooter.
	myLoadedLinkedIndex = -1;
	(void)aMember.FindIntParameter("linked", myLoadedLinkedIndex);
	return true;
}

// ---------------------------------------------------------------------------
// Parasite operations

void PLG_Shooter::OnUnitInit(bool /*anInitFlag*/)
{
	myCurrentAimingHeading = QC_WrapAngleOnce(myUnit->myLookHeading);
	myCurrentAimingPitch = QC_WrapAngleOnce(myUnit->myLookPitch);
}

// Moves both clock points together, so waits and elapsed times keep their length when the clock
// shifts by the same amount. With the next shot at 12 and the last at 10, a delta of 5 gives 17
// and 15.
void PLG_Shooter::ShiftTimes(f32 aDelta)
{
	myNextShootTime += aDelta;
	myLastShotTime += aDelta;
}

// ---------------------------------------------------------------------------
// Reading the weapon data

bool PLG_Shooter::Reload(const Ice* aShooterData)
{
	const u32 dataHash = Ice::GetName(aShooterData);
	const Ice* ammoTypes = Ice::GetMember(aShooterData, "myAmmoTypes", Ice::FAIL_SILENT);
	if (!ammoTypes)
	{
		QC_ERROR("No ammo types in shooter parasite %u", dataHash);
		return false;
	}
	const u32 ammoCount = Ice::GetNumMembers(ammoTypes, true);
	if (ammoCount == 0)
	{
		QC_ERROR("Zero ammo types scripted in shooter parasite %u, at least one is required", dataHash);
		return false;
	}
	const bool homingFlag = Ice::IsType(aShooterData, "HomingShooter");
	(void)myAmmoTypes.SetSize(0);
	// The list keeps the order of the data. Saved matches refer to ammunition by this position,
	// while messages to players use myKey.
	for (u32 i = 0; i < ammoCount; ++i)
	{
		const Ice* element = Ice::GetMemberAtIndex(ammoTypes, i);
		AmmoType ammo;
		ammo.myMinRange = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myMinRange", element);
		ammo.myMaxRange = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myMaxRange", element);
		// Homing weapons read a track factor, which later goes to the projectile as its homing
		// value; other weapons read an accuracy angle. 10 degrees become about 0.174 radians.
		if (homingFlag)
			ammo.myTrackFactor = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myTrackFactor", element);
		else
			ammo.myAccuracy = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myAccuracy", element) * locAccuracyFactor;
		ammo.myFireRate = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myFireRate", element);
		ammo.myMagazineCapacity = u32(Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myMagazineCapacity", element));
		ammo.myReloadTime = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myReloadTime", element);
		ammo.myProjectileSpeed = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myProjectileSpeed", element);
		ammo.myParasites = Ice::GetMember(element, "myParasites", Ice::FAIL_SILENT);
		ammo.myProjectile = Ice::GetMember(element, "myProjectile", Ice::FAIL_SILENT);
		ammo.myHitEffect = ammo.myProjectile ? Ice::GetMemberValue(ammo.myProjectile, "myHitEffect", Ice::FAIL_SILENT) : nullptr;
		if (!ammo.myParasites)
		{
			QC_ERROR("Failed to find parasites in shooter");
			// Leaves the shooter half read; Complete deletes it in that case.
			return false;
		}
		// 95 percent of the way from the minimum to the maximum: ranges 20 and 120 give 20 + 100 *
		// 0.95 = 115.
		ammo.myPreferredRange = ammo.myMinRange + (ammo.myMaxRange - ammo.myMinRange) * 0.95f;
		ammo.myMaxDamage = locMaxDamage(ammo.myParasites);
		ammo.myKey = Ice::GetName(element);
		myAmmoTypes.Add(ammo);
	}

	myOneShotFlag = locReadFlag(aShooterData, "myOneShotFlag");
	myIsSpecialAbilityFlag = locReadFlag(aShooterData, "myIsSpecialAbilityFlag");
	// An ability weapon waits disarmed until an attack order arms it, fires once and has no base
	// reload time, whatever the data says about these. GetReloadTime can still add its random
	// delay.
	if (myIsSpecialAbilityFlag)
	{
		myArmedFlag = false;
		myOneShotFlag = true;
		for (s32 i = 0; i < myAmmoTypes.Count(); ++i)
			myAmmoTypes[i].myReloadTime = 0.0f;
	}
	const char* markerSupport = Ice::GetMemberValue(aShooterData, "myTargetMarkerSupportName", Ice::FAIL_SILENT);
	// Without a name the hash is not set here; AttackPosition takes 0 to mean that no marker is
	// shown.
	if (markerSupport && markerSupport[0])
		myTargetMarkerSupportHash = QC_HashString(markerSupport);
	for (f32& timer : myMarkerTimers)
		timer = -1.0f;
	myShooterNameHash = dataHash;

	PrivReadShooterOffsets(aShooterData);
	myAttackMoveLOFOffset = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myAttackMoveLOFOffset", aShooterData);
	myBarrelOffset = locReadVector(aShooterData, "myBarrelOffsetX", "myBarrelOffsetY", "myBarrelOffsetZ");
	myFireOffset = locReadVector(aShooterData, "myFireOffsetX", "myFireOffsetY", "myFireOffsetZ");
	myTargetSpreadRadius = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myTargetSpreadRadius", aShooterData);
	myCanTargetAirFlag = locReadFlag(aShooterData, "myCanTargetAirFlag");
	myCanTargetGroundFlag = locReadFlag(aShooterData, "myCanTargetGroundFlag");
	myCanTargetInfantryFlag = locReadFlag(aShooterData, "myCanTargetInfantryFlag");
	myCanTargetHeavyArmorFlag = locReadFlag(aShooterData, "myCanTargetHeavyArmorFlag");
	myCanAttackGroundFlag = locReadFlag(aShooterData, "myCanAttackGroundFlag");
	myCPC_SlotID = Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myCPC_SlotID", aShooterData);
	myGroupID = Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myGroupID", aShooterData);
	myIgnoreBuildingDamageReductionFlag = locReadFlag(aShooterData, "myIgnoreBuildingDamageReductionFlag");
	myIgnoreForestDamageReductionFlag = locReadFlag(aShooterData, "myIgnoreForestDamageReductionFlag");

	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	// Without a data directory the modifier is 0, and so are both turn speeds.
	const f32 turretModifier = directory ? Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "mySpecialSpeedModifier.myTurretSpeedModifier",
											   directory->GetDataRoot())
										 : 0.0f;
	myHeadingTurnSpeed = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myRotationSpeed", aShooterData) * turretModifier;
	myPitchTurnSpeed = myHeadingTurnSpeed;

	myAutoAcquireFlag = locReadFlag(aShooterData, "myAutoAcquireFlag");
	myCanMoveAndFireFlag = locReadFlag(aShooterData, "myCanMoveAndFireFlag");
	myAimingForHeading = myUnit->myLookHeading;
	myCurrentAimingHeading = myUnit->myLookHeading;
	myAimingForPitch = myUnit->myLookPitch;
	myCurrentAimingPitch = myUnit->myLookPitch;

	mySeekingTurretFlag = locReadFlag(aShooterData, "mySeekingTurretFlag");
	// A loaded shooter keeps its stored timer; a draw here would also shift
	// the generator the loaded match goes on with.
	if (!PLCO_PersistenceManager::IsLoading())
		mySeekTimer = PrivSeekRestartTime();

	myHeadingChildHash = QC_HashString(Ice::GetMemberValue(aShooterData, "myHeadingAimingChild", Ice::FAIL_SILENT) ?: "");
	myPitchChildHash = QC_HashString(Ice::GetMemberValue(aShooterData, "myPitchAimingChild", Ice::FAIL_SILENT) ?: "");

	// The data gives the full opening angle and the cosine is taken of half of it: a limit of 90
	// degrees gives the cosine of 45, about 0.707. A limit of 0 gives 1.
	myAngleLimitCos = std::cos(Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myAngleLimit", aShooterData) * locHalfAngleFactor);
	myIsAimingWithBodyFlag = locReadFlag(aShooterData, "myIsAimingWithBodyFlag");

	(void)myFireOffsets.SetSize(0);
	const Ice* fireOffsets = Ice::GetMember(aShooterData, "myFireOffsets", Ice::FAIL_SILENT);
	const u32 offsetCount = Ice::GetNumMembers(fireOffsets, true);
	for (u32 i = 0; i < offsetCount; ++i)
		myFireOffsets.Add(Ice::GetVector3(Ice::GetMemberAtIndex(fireOffsets, i)));
	myCurrentFireOffset = 0;

	(void)ChangeAmmoTypeByIndex(0);
	return true;
}

void PLG_Shooter::PrivReadShooterOffsets(const Ice* aShooterData)
{
	const QC_Vector3f common = locReadVector(aShooterData, "myShooterOffsetX", "myShooterOffsetY", "myShooterOffsetZ");
	// Only infantry has an offset for each stance. Other units get the common one in all slots, so
	// readers can index by stance without asking for the unit's kind.
	if (myUnit->GetUnitType() != KIND_INFANTRY)
	{
		for (QC_Vector3f& offset : myShooterOffsets)
			offset = common;
		return;
	}
	static const char* const ourStanceNames[3] = {"myShooterOffsetPerStanceList.myShooterOffset_Stand",
		"myShooterOffsetPerStanceList.myShooterOffset_Crouch", "myShooterOffsetPerStanceList.myShooterOffset_Lay"};
	for (s32 stance = 0; stance < 3; ++stance)
	{
		const QC_Vector3f offset = Ice::GetVector3(Ice::GetMember(aShooterData, ourStanceNames[stance], Ice::FAIL_SILENT));
		// An offset with a squared length below 0.1, so shorter than about 0.32, counts as not
		// set. (0.2, 0.2, 0) has 0.08 and gives way to the common offset.
		myShooterOffsets[stance] = offset.Length2() < 0.1f ? common : offset;
	}
}

// ---------------------------------------------------------------------------
// Ammunition

bool PLG_Shooter::ChangeAmmoTypeByIndex(s32 anIndex)
{
	if (anIndex < 0 || anIndex >= myAmmoTypes.Count())
	{
		QC_ERROR("CODETEAM: Invalid ammo index %u provided for changing ammo type", u32(anIndex));
		return false;
	}
	// Choosing the ammunition already in use succeeds without costing a reload.
	if (anIndex == myAmmoTypeIndex)
		return true;
	const s32 previous = myAmmoTypeIndex;
	myAmmoTypeIndex = anIndex;
	// The first choice, made by Reload, loads nothing over and tells no one. A loaded shooter
	// passes here as well, so its saved rounds and times survive.
	if (previous < 0)
		return true;
	// The index has changed by now, so the wait is worked out from the new ammunition's reload
	// time. Rounds left of the old type are lost.
	StartReload();
	if (PLG_PlayerContainer* players = myUnit->myServices.myPlayerContainer)
		players->SetShooterAmmoType(myUnit->GetUnitId(), u16(myShooterIndex), myAmmoTypes[anIndex].myKey);
	return true;
}

bool PLG_Shooter::ChangeAmmoTypeByKey(u32 aKey)
{
	for (s32 i = 0; i < myAmmoTypes.Count(); ++i)
	{
		if (myAmmoTypes[i].myKey == aKey)
			return ChangeAmmoTypeByIndex(i);
	}
	return false;
}

const PLG_Shooter::AmmoType* PLG_Shooter::GetCurrentAmmoType() const
{
	// Null while nothing is chosen; callers turn that into a range of 0, a shot without parasites
	// or no shot at all.
	return myAmmoTypeIndex >= 0 && myAmmoTypeIndex < myAmmoTypes.Count() ? &myAmmoTypes[myAmmoTypeIndex] : nullptr;
}

f32 PLG_Shooter::GetPreferredRange() const
{
	const AmmoType* ammo = GetCurrentAmmoType();
	// Weather scales only the preferred range. The minimum and maximum ranges below use the unit's
	// own modifiers instead.
	const f32 factor = myWeather ? myWeather->GetWeaponRangeFactor() : 1.0f;
	return ammo ? ammo->myPreferredRange * factor : 0.0f;
}

f32 PLG_Shooter::GetMinRange() const
{
	const AmmoType* ammo = GetCurrentAmmoType();
	return ammo ? myUnit->myMinRangeModifier * ammo->myMinRange : 0.0f;
}

f32 PLG_Shooter::GetMaxRange() const
{
	const AmmoType* ammo = GetCurrentAmmoType();
	return ammo ? myUnit->myMaxRangeModifier * ammo->myMaxRange : 0.0f;
}

// ---------------------------------------------------------------------------
// Timing and experience

f32 PLG_Shooter::GetReloadTime(f32 aBaseTime) const
{
	const s32 level = myUnit->GetExperienceLevel();
	const f32 typeFactor = myUnit->GetType() ? myUnit->GetType()->GetReloadTimeMultiplier(level) : 1.0f;
	const PLCO_MissionInfo* mission = locMission();
	const f32 missionFactor = mission ? mission->GetReloadTimeMultiplier(level) : 1.0f;
	// A base of 10 with factors 0.8 and 0.5 gives 4, plus a random part of myReloadingDelay. Each
	// call draws from the generator, so two calls can differ, and an extra call shifts the random
	// numbers that follow.
	return typeFactor * missionFactor * aBaseTime + QC_Random::GetFloat() * PrivGlobals().myReloadingDelay;
}

f32 PLG_Shooter::GetTimeUntilReady() const
{
	const AmmoType* ammo = GetCurrentAmmoType();
	// The answer is the smaller of a full reload and the time to the next shot: with a reload of 8
	// and the next shot 5 away it is 5, with 20 away it is 8. It is negative once the time has
	// passed. This query draws a random number too.
	const f32 reload = GetReloadTime(ammo ? ammo->myReloadTime : 0.0f);
	const f32 untilNext = myNextShootTime - QI_Time::ourCurrentTime;
	return reload < untilNext ? reload : untilNext;
}

f32 PLG_Shooter::GetLeadFactor() const
{
	const s32 level = myUnit->GetExperienceLevel();
	const PLCO_MissionInfo* mission = locMission();
	return (mission ? mission->GetLeadPercentageMultiplier(level) : 1.0f) *
		(myUnit->GetType() ? myUnit->GetType()->GetLeadPercentageMultiplier(level) : 1.0f);
}

f32 PLG_Shooter::ToExperiencedDeviance(f32 aValue) const
{
	// Both multipliers depend on the experience level, and a missing mission or unit type counts
	// as 1. A value of 0.1 with factors 0.5 and 0.8 becomes 0.04.
	const s32 level = myUnit->GetExperienceLevel();
	const PLCO_MissionInfo* mission = locMission();
	return (mission ? mission->GetDevianceMultiplier(level) : 1.0f) *
		(myUnit->GetType() ? myUnit->GetType()->GetDevianceMultiplier(level) : 1.0f) * aValue;
}

f32 PLG_Shooter::ToExperiencedMovementPenalty(f32 aValue) const
{
	const s32 level = myUnit->GetExperienceLevel();
	const PLCO_MissionInfo* mission = locMission();
	return (mission ? mission->GetMovementPenaltyMultiplier(level) : 1.0f) *
		(myUnit->GetType() ? myUnit->GetType()->GetMovementPenaltyMultiplier(level) : 1.0f) * aValue;
}

const PLCO_GlobalUnitValues& PLG_Shooter::PrivGlobals() const
{
	// Stands in when the unit has no type or the type no global values, so callers need no null
	// check.
	static const PLCO_GlobalUnitValues ourNone;
	const PLCO_GlobalUnitValues* values = myUnit->GetType() ? myUnit->GetType()->GetGlobalValues() : nullptr;
	return values ? *values : ourNone;
}

f32 PLG_Shooter::PrivSeekRestartTime() const
{
	const PLCO_GlobalUnitValues& globals = PrivGlobals();
	return QC_Random::GetFloat() * globals.mySeekingTurretRandomTime + globals.mySeekingTurretBaseTime;
}

// ---------------------------------------------------------------------------
// Classes

bool PLG_Shooter::CanTargetClassIndex(s32 aClassIndex) const
{
	// A state with targeting flags replaces the shooter's flags entirely; the two are not
	// combined. A weapon able to hit air cannot target it while the state says no.
	if (const TVNO_State* state = locTargetingState(*myUnit))
	{
		switch (aClassIndex)
		{
		case KIND_AIR:
			return state->GetCanTargetAirFlag();
		case KIND_GROUND:
			return state->GetCanTargetGroundFlag();
		case KIND_INFANTRY:
			return state->GetCanTargetInfantryFlag();
		case KIND_HEAVYARMOR:
			return state->GetCanTargetHeavyArmorFlag();
		default:
			return false;
		}
	}
	switch (aClassIndex)
	{
	case KIND_AIR:
		return myCanTargetAirFlag;
	case KIND_GROUND:
		return myCanTargetGroundFlag;
	case KIND_INFANTRY:
		return myCanTargetInfantryFlag;
	case KIND_HEAVYARMOR:
		return myCanTargetHeavyArmorFlag;
	default:
		return false;
	}
}

bool PLG_Shooter::CanTargetClass(const TVNG_Agent& anAgent) const { return CanTargetClassIndex(anAgent.GetUnitType()); }

bool PLG_Shooter::CanAttackGround() const
{
	// The owner's record is asked first: player type 2 may attack ground whatever the state or the
	// weapon data says.
	if (const PLCO_IPlayer* player = myUnit->GetPlayer())
	{
		const PLCO_PlayerInfo* record = player->GetPlayerTable().GetPlayer(player->GetPlayerIndex());
		if (record && record->myPlayerType == 2)
			return true;
	}
	if (const TVNO_State* state = locTargetingState(*myUnit))
		return state->GetCanAttackGroundFlag();
	return myCanAttackGroundFlag;
}

bool PLG_Shooter::IsAutoAcquire() const
{
	if (const TVNO_State* state = locTargetingState(*myUnit))
		return state->GetCanAutoAcquireFlag();
	return myAutoAcquireFlag;
}

// ---------------------------------------------------------------------------
// Projectiles

u8 PLG_Shooter::GetOwnerPlayerSlot() const
{
	const PLCO_IPlayer* player = myUnit->GetPlayer();
	// 16 marks a unit without a player; it lies just past the player slots 0 to 15.
	return player ? player->GetPlayerIndex() : u8(16);
}

// Gathers what the container needs from the unit and the ammunition as they are now. The parasites
// are passed as a pointer into the weapon data, not as a copy.
PLG_IShooterProjectiles::Shot PLG_Shooter::PrivShot(const QC_Vector3f& aStart, const QC_Vector3f& aVelocity) const
{
	PLG_IShooterProjectiles::Shot shot;
	shot.myUnitId = myUnit->GetUnitId();
	shot.myStart = aStart;
	shot.myVelocity = aVelocity;
	shot.myShooterIndex = myShooterIndex;
	shot.myPlayerSlot = GetOwnerPlayerSlot();
	const AmmoType* ammo = GetCurrentAmmoType();
	shot.myParasites = ammo ? ammo->myParasites : nullptr;
	shot.myIgnoreForestDamageReductionFlag = myIgnoreForestDamageReductionFlag;
	return shot;
}

bool PLG_Shooter::CreateBallisticProjectile(const QC_Vector3f& aStart, const QC_Vector3f& aVelocity)
{
	return myProjectileContainer && myProjectileContainer->CreateBallisticProjectile(PrivShot(aStart, aVelocity));
}

bool PLG_Shooter::CreateStraightProjectile(const QC_Vector3f& aStart, const QC_Vector3f& aVelocity)
{
	return myProjectileContainer && myProjectileContainer->CreateStraightProjectile(PrivShot(aStart, aVelocity));
}

bool PLG_Shooter::CreateHomingProjectile(const QC_Vector3f& aStart, const QC_Vector3f& aVelocity)
{
	// The current target makes the shot, since it knows whether to home on a unit or on a point.
	// Without a target or ammunition nothing is created.
	const AmmoType* ammo = GetCurrentAmmoType();
	if (!myCurrentTarget || !ammo)
		return false;
	return myCurrentTarget->CreateHomingProjectile(aStart, aVelocity, myShooterIndex, GetOwnerPlayerSlot(), ammo->myParasites,
		ammo->myTrackFactor);
}

// ---------------------------------------------------------------------------
// The fire step

void PLG_Shooter::StartReload()
{
	// Empties the magazine, so that the next shot waits for a full reload and then starts a new
	// one.
	myRounds = 0;
	if (myOneShotFlag)
		myArmedFlag = false;
	const AmmoType* ammo = GetCurrentAmmoType();
	const f32 now = QI_Time::ourCurrentTime;
	myNextShootTime = now + GetReloadTime(ammo ? ammo->myReloadTime : 0.0f);
	// Counted as if a shot had just been fired, because PrivRefillMagazine measures the reload
	// from this time.
	myLastShotTime = now;
}

void PLG_Shooter::PrivSendNumRounds(s32 aShooterIndex, u32 aRounds) const
{
	if (PLCO_IPlayer* player = myUnit->GetPlayer())
		(void)player->SetShooterNumRounds(myUnit->GetUnitId(), u16(aShooterIndex), u16(aRounds));
}

void PLG_Shooter::PrivRefillMagazine(const AmmoType& anAmmo, f32 aNow)
{
	// One-shot weapons get no rounds here; Fire fills them once an order has armed them.
	if (myOneShotFlag)
		return;
	const f32 reloadTime = GetReloadTime(anAmmo.myReloadTime);
	// A full reload time without a shot fills the magazine, even one that was only partly used.
	// With the last shot at 50 and a reload of 10, it is full from 60.
	if (aNow >= myLastShotTime + reloadTime)
	{
		myRounds = anAmmo.myMagazineCapacity;
		return;
	}
	if (!myPartialRefillFlag)
		return;
	if (myRounds == 0 && anAmmo.myMagazineCapacity > 1)
	{
		// An order during the reload is paid in proportion: 4 of 10 seconds and a capacity of 8
		// give 3.2, cut to 3 rounds. This second reload time has its own random part, so the
		// quotient can exceed 1 although the check above failed; hence the clamp.
		f32 fraction = (aNow - myLastShotTime) / GetReloadTime(anAmmo.myReloadTime);
		fraction = fraction < 0.0f ? 0.0f : (fraction > 1.0f ? 1.0f : fraction);
		const u32 paid = u32(fraction * f32(anAmmo.myMagazineCapacity));
		myRounds = paid < anAmmo.myMagazineCapacity ? paid : anAmmo.myMagazineCapacity;
		if (myRounds > 0)
		{
			// The rounds paid out replace the rest of the reload wait by one firing interval. With
			// no rounds earned the old wait goes on.
			myNextShootTime = aNow + anAmmo.myFireRate;
			myLastShotTime = aNow;
			PrivSendNumRounds(myShooterIndex, myRounds);
		}
	}
	// Cleared whether or not rounds came out, so one order is granted one early refill at most.
	myPartialRefillFlag = false;
}

bool PLG_Shooter::Fire()
{
	const AmmoType* ammo = GetCurrentAmmoType();
	// Fire answers true on all its paths, so the result does not tell whether a shot went out.
	if (!myArmedFlag || !ammo)
		return true;
	const f32 now = QI_Time::ourCurrentTime;
	// Comes before the time check because a partial refill can move myNextShootTime forward.
	PrivRefillMagazine(*ammo, now);
	if (now < myExtraShotDelay + myNextShootTime)
		return true;

	myExtraShotDelay = 0.0f;
	// The wait is over with an empty magazine, so it is full again. This is also how one-shot
	// weapons get their rounds.
	if (myRounds == 0)
		myRounds = ammo->myMagazineCapacity;
	myLastShotTime = now;
	(void)FireProjectile();

	if (myForceFireFlag)
	{
		if (TVNG_DirectFireMode_Parasite* directFire = TVNG_DirectFireMode_Parasite::Of(*myUnit))
			directFire->AddShotPenalty();
	}
	// The check keeps the unsigned count from wrapping when the magazine capacity is 0. Such a
	// weapon fires one shot per reload.
	if (myRounds > 0)
		--myRounds;
	// Told after the count went down, so the listener gets the rounds left. The cast gives null
	// for no ability or one that does not listen.
	if (PLG_ShooterAbilityListener* ability = dynamic_cast<PLG_ShooterAbilityListener*>(myUnit->mySpecialAbility))
		ability->OnShooterFired(myShooterNameHash, myRounds);
	if (PLG_Stealth* stealth = PLG_Stealth::Of(*myUnit))
		stealth->OnFired(myLastShotTime);

	// myFireRate is the interval between shots, not a frequency. Capacity 3, interval 0.5 and
	// reload 6 give shots at 0, 0.5 and 1, and the next at 7 plus the random delay.
	if (myRounds > 0)
		myNextShootTime = ammo->myFireRate + now;
	else
	{
		if (myOneShotFlag)
			myArmedFlag = false;
		myNextShootTime = now + GetReloadTime(ammo->myReloadTime);
	}
	// The next shot takes the next fire offset, and after the last one the first again. With no
	// offsets the index stays 0.
	++myCurrentFireOffset;
	if (myCurrentFireOffset >= u32(myFireOffsets.Count()))
		myCurrentFireOffset = 0;

	// A shot here costs the linked weapon time as well. One with fewer than two rounds starts a
	// full reload and its player is told 0 rounds; a larger magazine only waits one more of its
	// own firing intervals.
	if (myLinkedShooter)
	{
		const AmmoType* linkedAmmo = myLinkedShooter->GetCurrentAmmoType();
		if (!linkedAmmo || linkedAmmo->myMagazineCapacity < 2)
		{
			myLinkedShooter->StartReload();
			PrivSendNumRounds(myLinkedShooter->myShooterIndex, 0);
		}
		else
			myLinkedShooter->myNextShootTime += linkedAmmo->myFireRate;
	}
	return true;
}

// ---------------------------------------------------------------------------
// Orders

void PLG_Shooter::PrivBeginAttack(bool aPartialRefill, bool aTurnToTarget)
{
	// Runs before the target object has accepted the order. A refused order has therefore already
	// dropped the link and reset these flags, while the former target stays current.
	const AmmoType* ammo = GetCurrentAmmoType();
	myTurnToTargetFlag = aTurnToTarget;
	myMovingToAttackFlag = false;
	// Early rounds are granted only to an empty magazine that holds more than one; a single round
	// has no useful fraction.
	myPartialRefillFlag = aPartialRefill && myRounds == 0 && ammo && ammo->myMagazineCapacity > 1;
	myLinkedShooter = nullptr;
}

void PLG_Shooter::PrivFinishAttack(PLG_ShooterTarget* aTarget, bool aForced)
{
	myForcedAttackFlag = aForced;
	myCurrentTarget = aTarget;
	// A weapon that was disarmed gets a random extra delay before its first shot. The check must
	// come before arming, which would hide the old state.
	if (!myArmedFlag)
		myExtraShotDelay = QC_Random::GetFloat() * 1.5f;
	myArmedFlag = true;
}

void PLG_Shooter::PrivTakeLinkedShooter(PLG_Shooter* aLinkedShooter)
{
	if (!aLinkedShooter)
		return;
	// The wait of the linked weapon carries over, so changing weapons does not gain a faster shot.
	// This must follow PrivFinishAttack, whose random delay it cancels.
	myLinkedShooter = aLinkedShooter;
	myNextShootTime = aLinkedShooter->myNextShootTime;
	myExtraShotDelay = 0.0f;
}

bool PLG_Shooter::AttackPosition(const QC_Vector3f& aPosition, bool aForced, bool aPartialRefill, PLG_Shooter* aLinkedShooter,
	bool aTurnToTarget)
{
	PrivBeginAttack(aPartialRefill, aTurnToTarget);
	if (!myPositionTarget->SetPosition(aPosition, aForced))
		return false;
	PrivFinishAttack(myPositionTarget, aForced);
	PrivTakeLinkedShooter(aLinkedShooter);
	// Shown only for an accepted position and a weapon with a marker support.
	if (myTargetMarkerSupportHash != 0)
		ShowTargetMarker(aPosition);
	return true;
}

bool PLG_Shooter::AttackUnit(TVNG_Agent* aUnit, bool aForced, bool aPartialRefill, PLG_Shooter* aLinkedShooter, bool aTurnToTarget,
	bool aWasForceFire)
{
	PrivBeginAttack(aPartialRefill, aTurnToTarget);
	if (!myUnitListTarget->SetAgent(aUnit, aForced, aWasForceFire))
		return false;
	PrivFinishAttack(myUnitListTarget, aForced);
	PrivTakeLinkedShooter(aLinkedShooter);
	return true;
}

bool PLG_Shooter::AttackAgents(const QC_GrowingArray<TVNG_Agent*>& someAgents, bool aForced, bool aPartialRefill, bool aTurnToTarget,
	bool aWasForceFire)
{
	PrivBeginAttack(aPartialRefill, aTurnToTarget);
	// Group orders take no linked shooter; PrivBeginAttack has already dropped an earlier one.
	if (!myUnitListTarget->AddAgents(someAgents, aForced, aWasForceFire))
		return false;
	PrivFinishAttack(myUnitListTarget, aForced);
	return true;
}

// Magazine and shot times are left alone, so a reload goes on without a target. With aChaseFlag
// false the pending target, the chase and the forced order survive.
void PLG_Shooter::DropTarget(bool aChaseFlag)
{
	myCurrentTarget = nullptr;
	myLinkedShooter = nullptr;
	myPartialRefillFlag = false;
	// A seeking turret starts its search from where it points now, after a newly drawn wait.
	if (mySeekingTurretFlag)
	{
		mySeekTimer = PrivSeekRestartTime();
		mySeekHeading = myCurrentAimingHeading;
	}
	if (aChaseFlag)
	{
		myPendingTargetId = NO_TARGET_ID;
		myChasingFlag = false;
		myForcedAttackFlag = false;
	}
}

void PLG_Shooter::ResetTarget() { DropTarget(true); }

void PLG_Shooter::StopAttacking(bool aForceFire)
{
	DropTarget(true);
	// Force fire and permission to fire are set as opposites here: switching one on switches the
	// other off.
	myForceFireFlag = aForceFire;
	myFireAllowedFlag = !aForceFire;
}

void PLG_Shooter::StopForMove(bool aTurnToTarget)
{
	// Unlike DropTarget this keeps the current target, so the weapon can go on engaging it during
	// the move; only following it ends.
	if (myCurrentTarget)
		myCurrentTarget->ClearFollowFlag();
	myPendingTargetId = NO_TARGET_ID;
	myChasingFlag = false;
	myLinkedShooter = nullptr;
	myPartialRefillFlag = false;
	myForcedAttackFlag = false;
	myTurnToTargetFlag = aTurnToTarget;
	// The body is held at its present facing, provided the unit has a mover.
	if (aTurnToTarget)
	{
		if (PLG_Mover* mover = PLG_Mover::Of(*myUnit))
			mover->SetStaticHeading(true, myUnit->GetFacing());
	}
}

// Forgets the pursuit and the linked weapon, but leaves the current target and the turn flag as
// they are.
void PLG_Shooter::PrivClearChase()
{
	myPendingTargetId = NO_TARGET_ID;
	myChasingFlag = false;
	myForcedAttackFlag = false;
	myLinkedShooter = nullptr;
	myPartialRefillFlag = false;
}

// ---------------------------------------------------------------------------
// Queries

bool PLG_Shooter::HasValidTarget() const { return myCurrentTarget && myCurrentTarget->Resolve(); }

// The records are only referred to: the destructor does not delete them, and both pointers are
// null until this is called.
void PLG_Shooter::SetAimBones(PLG_AimBoneRecord* aHeadingBone, PLG_AimBoneRecord* aPitchBone)
{
	myHeadingBone = aHeadingBone;
	myPitchBone = aPitchBone;
}
