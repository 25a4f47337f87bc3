/*
 * Runs the weapons of one unit: it makes them from the unit's data, finds or takes over their
 * targets, steps them and reports their aim. All weapons sit in one array, primaries first, then
 * secondaries, then specials, and the three counts are the only way to tell the groups apart. Of
 * the primaries one is current, and choosing a target or a ground position can switch it, so code
 * that has chosen must fetch the current shooter again. Orders only record ids and flags and start
 * an attack; Update then carries it on, with busy specials holding back the other groups. Target
 * searches share one scratch list owned by the match.
 */
#include "PLG_MultipleShooter.h"

#include "Ice.h"
#include "PLCO_AimRecord.h"
#include "PLCO_PersistenceManager.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_UnitType.h"
#include "PLG_MatchContext.h"
#include "PLG_PlayerContainer.h"
#include "PLG_PositionShooterTarget.h"
#include "PLG_Shooter.h"
#include "PLG_ShooterTarget.h"
#include "PLG_Unit.h"
#include "PLG_Weather.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QC_GrowingArray.h"
#include "QC_Random.h"
#include "QI_Time.h"
#include "TVNG_Agent.h"
#include "TVNG_AgentContainer.h"
#include "TVNG_AgentShooterTarget.h"
#include "TVNG_MultiAgentShooterTarget.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace
{
	// The data type names of the shooter kinds and the names their creation
	// failure gives.
	struct Kind
	{
		const char* myTypeName;
		const char* myFailureName;
	};
	const Kind locKinds[] = {
		{"StraightShooter", "STRAIGHTSHOOTER"},
		{"HomingShooter", "HOMINGSHOOTER"},
		{"BallisticShooter", "BALLISTICSHOOTER"},
		{"RandomShooter", "RANDOMSHOOTER"},
		{"PythonShooter", "PYTHONSHOOTER"},
	};

	constexpr f32 locTwoPi = 6.2831855f;
	// The search starts between the two negative scores: locNotAUnit (-100000) beats -100001, so
	// an agent that is no unit can still be chosen, while locRefused (-1000000) does not.
	constexpr f32 locNoScore = -100001.0f;
	constexpr f32 locRefused = -1000000.0f;
	constexpr f32 locNotAUnit = -100000.0f;
	constexpr const char* locIgnoreRecordType = "myIgnoreTargetIdList";
	constexpr const char* locOrderedRecordType = "myOrderedTargets";
	constexpr const char* locAimBoneRecordType = "myAimBones";

	// One shooter's record of the aim state, as the unit's frame event
	// carries it (the reserved bytes stay zero).
	using AimRecord = PLCO_AimRecord;
	static_assert(sizeof(AimRecord) == PLG_MultipleShooter::AIM_RECORD_SIZE, "an aim record is 12 bytes");

	// The game time modulo aPeriod seconds, in steps of 1/512 s.
	f32 locPhase(f32 aTime, s64 aPeriod)
	{
		// The remainder is taken on whole steps: time 13.25 with period 10 gives 6784 % 5120 =
		// 1664 steps, which is 3.25 s.
		return f32(s64(aTime * 512.0f) % (aPeriod * 512)) / 512.0f;
	}

	// Height is left out and the result is squared, so callers compare it with squared ranges; a
	// target straight overhead has distance 0.
	f32 locFlatDistance2(const QC_Vector3f& aA, const QC_Vector3f& aB)
	{
		const f32 dx = aA.x - aB.x;
		const f32 dz = aA.z - aB.z;
		return dx * dx + dz * dz;
	}

	// A team of 0 on either side counts as the same team.
	bool locSameTeam(s32 aTeam, s32 anOtherTeam)
	{
		return aTeam == 0 || anOtherTeam == 0 || aTeam == anOtherTeam;
	}

	s32 locFind(const QC_GrowingArray<u16>& aList, u16 anId)
	{
		for (s32 i = 0; i < aList.Count(); ++i)
		{
			if (aList[i] == anId)
				return i;
		}
		return -1;
	}

	// A block of one of the five kinds whose maker is not registered.
	bool locIsKindMissing(const Ice* aBlock)
	{
		for (const Kind& kind : locKinds)
		{
			// A block of a type outside the table gives false here, so it goes on to
			// CreateShooter, returns null there and is reported as an error by PrivCreateGroup.
			if (Ice::IsType(aBlock, kind.myTypeName))
				return !PLG_Shooter::FindKind(Ice::GetType(aBlock));
		}
		return false;
	}

	void locEmpty(QC_GrowingArray<TVNG_Agent*>* aList)
	{
		if (aList)
			(void)aList->SetSize(0);
	}
}

PLG_UnitParasite* PLG_MultipleShooter::CreatePart(PLG_Unit& aUnit, u32 anInstanceId, const Ice* aBlock)
{
	// Takes the projectiles and the weather from the running match, where Create lets the caller
	// supply them.
	return Create(aUnit, anInstanceId, GetMatchCreationValues(), aBlock);
}

PLG_MultipleShooter* PLG_MultipleShooter::Create(PLG_Unit& aUnit, u32 anInstanceId, const PLG_ShooterCreationValues& someValues,
	const Ice* aBlock)
{
	// The constructor must run before Init: it loads the saved members, and Init checks the saved
	// weapon index and counts the saved aim bones.
	PLG_MultipleShooter* weapons = new PLG_MultipleShooter(aUnit, anInstanceId, someValues);
	if (!weapons->Init(aBlock))
	{
		delete weapons;
		return nullptr;
	}
	return weapons;
}

PLG_ShooterCreationValues PLG_MultipleShooter::GetMatchCreationValues()
{
	PLG_ShooterCreationValues values;
	values.myProjectiles = PLG_IShooterProjectiles::ourInstance;
	PLG_MatchContext* game = PLG_MatchContext::Current();
	// Without a match the weather is null, and PrivRangeFactor then leaves the ranges unscaled.
	values.myWeather = game ? &game->GetWeather() : nullptr;
	return values;
}

PLG_MultipleShooter* PLG_MultipleShooter::Of(const PLG_Unit& aUnit)
{
	// Null when the unit has no shooter part or has one of another class, so callers must test the
	// result.
	return dynamic_cast<PLG_MultipleShooter*>(aUnit.myShooter);
}

// The minimum ranges start huge and the maximum ranges at 0, so that the first weapon's ammo
// replaces both. The scan phases spread the target searches of different units over time: unit 6
// gets 3 * 0.1 = 0.3 s for its secondaries and 3 * 0.5 = 1.5 s for its primaries, and unit 7 gets
// the same, as the lowest bit is shifted out.
PLG_MultipleShooter::PLG_MultipleShooter(PLG_Unit& aUnit, u32 anInstanceId, const PLG_ShooterCreationValues& someValues)
	: PLG_UnitParasite(&aUnit)
	, PLCO_Persistent<PLG_MultipleShooter>(anInstanceId)
	, myCreationValues(someValues)
	, myPrimaryCount(0)
	, mySecondaryCount(0)
	, mySpecialCount(0)
	, myShooterCount(0)
	, myCurrentIndex(0)
	, mySecondaryMinRange(99999.9f)
	, mySecondaryMaxRange(0.0f)
	, mySecondaryScanPhase(f32(aUnit.GetUnitId() >> 1) * 0.1f)
	, myPrimaryMinRange(99999.9f)
	, myPrimaryMaxRange(0.0f)
	, myPrimaryScanPhase(f32(aUnit.GetUnitId() >> 1) * 0.5f)
	, myOrderActiveFlag(false)
	, myPositionAttackFlag(false)
	, myDirectFireFlag(false)
	, myLastSecondaryScan(QI_Time::ourCurrentTime)
	, myLastSecondaryPhase(0.0f)
	, mySecondaryWrappedFlag(false)
	, myLastPrimaryScan(QI_Time::ourCurrentTime)
	, myLastPrimaryPhase(0.0f)
	, myPrimaryWrappedFlag(false)
	, myIsAttackingFlag(false)
	, myTargetPosition(0.0f, 0.0f, 0.0f)
	, myTargetInRangeFlag(false)
	, mySelfAcquireTurnFlag(false)
	, myIgnoreUnitsOwnedByPlayerSlot(-1)
{
	// The lists are set up before LoadMembers at the end of the constructor, because
	// CreateDynamicMember adds the saved ids and bones to them.
	myShooters.Init(4, 4);
	myOrderedTargets.Init(1, 1);
	myCandidateTargets.Init(1, 1);
	myAimState.Init(AIM_RECORD_SIZE, AIM_RECORD_SIZE);
	myAimBones.Init(1, 1);
	myIgnoreTargetIdList.Init(16, 16);
	(void)AddMemoryMember("myIgnoreUnitsOwnedByPlayerSlot", &myIgnoreUnitsOwnedByPlayerSlot);
	// The order and scan state, so that a loaded unit goes on with its
	// attack and its search times as the run that never stopped.
	(void)AddMemoryMember("myCurrentIndex", &myCurrentIndex);
	(void)AddMemoryMember("myOrderActiveFlag", &myOrderActiveFlag);
	(void)AddMemoryMember("myPositionAttackFlag", &myPositionAttackFlag);
	(void)AddMemoryMember("myDirectFireFlag", &myDirectFireFlag);
	AddTimeMember("myLastSecondaryScan", &myLastSecondaryScan);
	(void)AddMemoryMember("myLastSecondaryPhase", &myLastSecondaryPhase);
	(void)AddMemoryMember("mySecondaryWrappedFlag", &mySecondaryWrappedFlag);
	AddTimeMember("myLastPrimaryScan", &myLastPrimaryScan);
	(void)AddMemoryMember("myLastPrimaryPhase", &myLastPrimaryPhase);
	(void)AddMemoryMember("myPrimaryWrappedFlag", &myPrimaryWrappedFlag);
	(void)LoadMembers();
}

PLG_MultipleShooter::~PLG_MultipleShooter()
{
	// This object owns both shooters and bones. The shooters go first, as they hold pointers to
	// the bones.
	for (s32 i = myShooters.Count() - 1; i >= 0; --i)
		delete myShooters[i];
	for (PLG_AimBoneRecord* bone : myAimBones)
		delete bone;
}

// Creation
// ---------------------------------------------------------------------------

bool PLG_MultipleShooter::Init(const Ice* aBlock)
{
	// Shooters made again from a save draw nothing from the match's
	// generators: the saved generator state already holds the draws of
	// their first making.
	const bool loadingFlag = PLCO_PersistenceManager::IsLoading();
	const u32 seed = QC_GetRandSeed();
	const QC_Random::State state = QC_Random::GetState();
	// The bones a save held are made already (CreateDynamicMember).
	const s32 loadedBones = myAimBones.Count();
	// One running number spans all three groups and grows only when a weapon is added, so it
	// equals the weapon's index in myShooters.
	s32 created = 0;
	// The order of these three calls fixes the layout the rest of the class relies on: with 2
	// primaries and 3 secondaries, the specials start at index 5.
	PrivCreateGroup(aBlock, GROUP_PRIMARY, myPrimaryCount, created, &myPrimaryMinRange, &myPrimaryMaxRange);
	PrivCreateGroup(aBlock, GROUP_SECONDARY, mySecondaryCount, created, &mySecondaryMinRange, &mySecondaryMaxRange);
	// Specials are not part of the target searches here, so no range is gathered for them.
	PrivCreateGroup(aBlock, GROUP_SPECIAL, mySpecialCount, created, nullptr, nullptr);
	if (loadingFlag)
	{
		QC_SeedRand(seed);
		(void)QC_Random::SetState(state);
		// A bone the save did not hold takes the aim of the loaded shooter
		// that turns it.
		const auto madeNow = [this, loadedBones](const PLG_AimBoneRecord* aBone) {
			// Saved bones fill the front of the list: with 2 loaded and 3 in all, only index 2
			// counts as new, and the saved aim of the others is not overwritten.
			for (s32 i = loadedBones; i < myAimBones.Count(); ++i)
			{
				if (myAimBones[i] == aBone)
					return true;
			}
			return false;
		};
		for (PLG_Shooter* shooter : myShooters)
		{
			PLG_AimBoneRecord* heading = shooter->GetHeadingBone();
			PLG_AimBoneRecord* pitch = shooter->GetPitchBone();
			if (heading && madeNow(heading))
				heading->myHeading = shooter->GetCurrentAimingHeading();
			if (pitch && madeNow(pitch))
				pitch->myPitch = shooter->GetCurrentAimingPitch();
		}
	}
	myShooterCount = myShooters.Count();
	// A loaded shooter fired beside the shooter it was linked to (a special
	// ability's weapon and the one it reloads): the link, saved as an index.
	for (s32 i = 0; loadingFlag && i < myShooterCount; ++i)
	{
		// This waits until every weapon exists, since a link may point to a later index. Both -1
		// and a bad index end as a null link, but only the bad one is reported.
		const s32 linked = myShooters[i]->GetLoadedLinkedIndex();
		if (linked != -1 && !GetShooter(linked))
			RefuseLoadedValue("linked");
		myShooters[i]->RestoreLinkedShooter(GetShooter(linked));
	}
	// The saved weapon in use indexes the primary weapons made just now.
	if (loadingFlag && (myCurrentIndex < 0 || myCurrentIndex >= std::max(myPrimaryCount, s32(1))))
	{
		// With no primary weapon the max with 1 still accepts index 0, which stays unused because
		// GetCurrentShooter tests the count first.
		RefuseLoadedValue("myCurrentIndex");
		myCurrentIndex = 0;
	}
	(void)myAimState.SetSize(myShooterCount * AIM_RECORD_SIZE);
	// Until BuildAimState first runs, each record says level aim, no target and no owning player.
	for (s32 i = 0; i < myShooterCount; ++i)
	{
		AimRecord record{};
		record.myTargetPlayerIndex = PLG_ShooterTarget::NO_OWNER_SLOT;
		std::memcpy(myAimState.GetData() + i * AIM_RECORD_SIZE, &record, sizeof(record));
	}
	const PLCO_UnitType* type = myUnit->GetType();
	// Infantry turn toward targets they find for themselves; the flag is handed on as the turn
	// flag by both searches and by OnMoveOrder.
	mySelfAcquireTurnFlag = type && type->GetUnitCategory() == CATEGORY_INFANTRY;
	return true;
}

// Appends one group's weapons to myShooters and widens the group's range to cover them. A weapon
// that cannot be made is skipped without taking a number, so one bad entry does not cost the unit
// its other weapons.
void PLG_MultipleShooter::PrivCreateGroup(const Ice* aBlock, Group aGroup, s32& aCount, s32& aShooterNumber, f32* aMinRange, f32* aMaxRange)
{
	static const char* const locMembers[] = {"myPrimaryShooter", "mySecondaryShooter", "mySpecialAbilityShooter"};
	static const s32 locIdBases[] = {PRIMARY_ID_BASE, SECONDARY_ID_BASE, SPECIAL_ID_BASE};
	const Ice* list = Ice::GetMember(aBlock, locMembers[aGroup], Ice::FAIL_SILENT);
	const u32 count = list ? Ice::GetNumMembers(list, true) : 0;
	for (u32 element = 0; element < count; ++element)
	{
		// The id depends only on this part's own id, the group and the running number, so a
		// loading run that makes the same weapons gives them the same ids, and LoadMembers can
		// find their saved values.
		const u32 id = GetInstanceId() * IDS_PER_UNIT + u32(locIdBases[aGroup]) + u32(aShooterNumber);
		const Ice* shooterBlock = Ice::GetMemberAtIndex(list, element);
		if (locIsKindMissing(shooterBlock))
		{
			// A kind this build does not make yet: the weapon is left out
			// without an error, as every unit of the type would report it.
			QC_VERBOSE("PLG_MultipleShooter::Init: no maker of shooter %d's kind in this build", s32(element));
			continue;
		}
		PLG_Shooter* shooter = CreateShooter(shooterBlock, aShooterNumber, id);
		if (!shooter || !myShooters.Add(shooter))
		{
			// Either the shooter is null, which delete accepts, or the list could not take it and
			// nothing else owns it.
			delete shooter;
			if (aGroup == GROUP_PRIMARY)
				QC_ERROR("PLG_MultipleShooter::Init: Failed to init primary shooter %d. ignoring", s32(element));
			else if (aGroup == GROUP_SECONDARY)
				QC_ERROR("PLG_MultipleShooter::Init: Failed to init secondary shooter %d. ignoring", s32(element));
			else
				QC_ERROR("PLG_MultipleShooter::Init: Failed to init special ability shooter %d. ignoring", s32(element));
			continue;
		}
		// The weapon data read after the load reset the aim and the seek
		// sweep; a loaded shooter goes on from its saved ones.
		if (PLCO_PersistenceManager::IsLoading())
			(void)shooter->LoadMembers();
		// Weapons that name the same bone get the same record, so turning one shows in the aim of
		// the other.
		shooter->SetAimBones(PrivAimBone(shooter->GetHeadingChildHash()), PrivAimBone(shooter->GetPitchChildHash()));
		++aCount;
		++aShooterNumber;
		const PLG_Shooter::AmmoType* ammo = shooter->GetCurrentAmmoType();
		// The group range spans all its weapons: ammo of 10 to 60 and of 5 to 40 gives 5 to 60. It
		// only bounds the agent query; each weapon's own range is tested later.
		if (ammo && aMinRange && aMaxRange)
		{
			if (ammo->myMinRange < *aMinRange)
				*aMinRange = ammo->myMinRange;
			if (ammo->myMaxRange > *aMaxRange)
				*aMaxRange = ammo->myMaxRange;
		}
	}
}

// Gives null without a message for a type outside locKinds, and null with an error when the kind
// is known but its maker is absent or fails.
PLG_Shooter* PLG_MultipleShooter::CreateShooter(const Ice* aShooterBlock, s32 anIndex, u32 anInstanceId)
{
	for (const Kind& kind : locKinds)
	{
		if (!Ice::IsType(aShooterBlock, kind.myTypeName))
			continue;
		const PLG_Shooter::KindFactory factory = PLG_Shooter::FindKind(Ice::GetType(aShooterBlock));
		PLG_Shooter* shooter = factory ? factory(*myUnit, anInstanceId, myCreationValues, aShooterBlock, anIndex) : nullptr;
		if (!shooter)
			QC_ERROR("PLG_Unit::Mode::Infest(): failed to create %s", kind.myFailureName);
		return shooter;
	}
	return nullptr;
}

// Finds the record of the name or makes one. Records are allocated singly, so the pointers held by
// the shooters stay good when the list grows.
PLG_AimBoneRecord* PLG_MultipleShooter::PrivAimBone(u32 aNameHash)
{
	for (PLG_AimBoneRecord* bone : myAimBones)
	{
		if (bone->myNameHash == aNameHash)
			return bone;
	}
	PLG_AimBoneRecord* bone = new PLG_AimBoneRecord();
	bone->myNameHash = aNameHash;
	if (!myAimBones.Add(bone))
	{
		delete bone;
		return nullptr;
	}
	return bone;
}

// The step
// ---------------------------------------------------------------------------

bool PLG_MultipleShooter::Update()
{
	// Ids of units that are gone leave the ignore list before any search of this step reads it.
	PrivPruneIgnoreList();
	// A busy special ends the step here: secondaries and primaries are not stepped, and the attack
	// status is the one PrivUpdateSpecials wrote.
	if (PrivUpdateSpecials())
		return true;
	// A false from a secondary weapon ends the step before the primaries and is passed on to the
	// caller.
	if (!PrivUpdateSecondaries())
		return false;
	if (myPrimaryCount > 0)
		PrivUpdatePrimaries();
	// Status comes last, because the primaries' step may have dropped a target or switched the
	// weapon.
	PrivUpdateStatus();
	return true;
}

bool PLG_MultipleShooter::PrivIsUnitActive() const
{
	// While this is false the weapons keep their targets but are not stepped.
	return myUnit->myEnabledFlag && myUnit->GetLifeState() == PLG_Unit::ALIVE;
}

bool PLG_MultipleShooter::PrivUpdateSpecials()
{
	bool busyFlag = false;
	const s32 first = myPrimaryCount + mySecondaryCount;
	for (s32 i = first; i < first + mySpecialCount; ++i)
	{
		PLG_Shooter& shooter = *myShooters[i];
		if (shooter.HasValidTarget())
		{
			// A valid target makes the special busy even when the unit is not active, so the other
			// groups are held back then too.
			busyFlag = true;
			if (PrivIsUnitActive())
				(void)shooter.Update();
			// The target may have gone in the shooter's step.
			if (shooter.GetCurrentTarget())
			{
				// With several busy specials the last one in the list determines the reported
				// position.
				myIsAttackingFlag = true;
				myTargetPosition = shooter.GetCurrentTarget()->GetPosition();
				myTargetInRangeFlag = shooter.IsInRange(myTargetPosition);
			}
		}
		else if (shooter.myIsSpecialAbilityFlag && shooter.myForcedAttackFlag && shooter.myChasingFlag)
		{
			// A special on a forced chase stays busy without a valid target, so the primaries do
			// not take over in between. The reported position is left as it was.
			shooter.ResumeChase();
			busyFlag = true;
			myIsAttackingFlag = true;
		}
		else
			shooter.UpdateAiming(false);
	}
	if (busyFlag)
	{
		// The primaries get no full step now, so only their aiming is moved on.
		for (s32 i = 0; i < myPrimaryCount; ++i)
			myShooters[i]->UpdateAiming(false);
	}
	return busyFlag;
}

bool PLG_MultipleShooter::PrivUpdateSecondaries()
{
	// Fire behaviours 1 and 2 stop the secondaries entirely, including those that already have a
	// target. True lets the primaries go on.
	if (mySecondaryCount == 0 || myUnit->myFireBehaviour == 1 || myUnit->myFireBehaviour == 2)
		return true;
	const f32 now = QI_Time::ourCurrentTime;
	bool recentFireFlag = false;
	// One secondary that fired in the last 5 seconds holds off the search for the whole group: a
	// shot at time 100 blocks it until 105.
	for (s32 i = myPrimaryCount; i < myPrimaryCount + mySecondaryCount; ++i)
		recentFireFlag = recentFireFlag || now - myShooters[i]->GetLastShotTime() < 5.0f;
	if (!recentFireFlag)
	{
		const f32 phase = locPhase(now, 10);
		// The last phase is stored only at a search, so a smaller phase means that a new period
		// has begun. After a search at phase 2.0, phase 9.9 changes nothing, 0.1 sets the flag,
		// and a unit with scan phase 0.3 searches just after 0.3. Without the flag it would search
		// again on every step past 0.3.
		if (phase < myLastSecondaryPhase)
			mySecondaryWrappedFlag = true;
		if ((phase > mySecondaryScanPhase && mySecondaryWrappedFlag) || now - myLastSecondaryScan > 10.0f)
		{
			PrivAcquireSecondaryTargets();
			myLastSecondaryScan = now;
			myLastSecondaryPhase = phase;
			mySecondaryWrappedFlag = false;
		}
	}
	// This runs after the search, so a target found just now is already used in this step.
	for (s32 i = myPrimaryCount; i < myPrimaryCount + mySecondaryCount; ++i)
	{
		if (PrivIsUnitActive() && !myShooters[i]->Update())
			return false;
	}
	return true;
}

void PLG_MultipleShooter::PrivUpdatePrimaries()
{
	// Needs at least one primary weapon, which Update checks, because the current shooter is used
	// without a null test from here on. Ordered targets come before the weapon's own search, so an
	// order takes precedence over a target of opportunity.
	PrivTakeOrderedTargets();
	PLG_Shooter* current = GetCurrentShooter();
	// A target not backed by an active order is dropped once out of range, which lets the search
	// below pick another. An ordered target is kept whatever its distance.
	if (current->HasValidTarget() && !myOrderActiveFlag && current->GetCurrentTarget()->IsValid(true) &&
		!current->IsInRange(current->GetCurrentTarget()->GetPosition()))
		ClearTargets();
	PrivAcquirePrimaryTargets();
	for (s32 i = 0; i < myPrimaryCount; ++i)
	{
		if (PrivIsUnitActive())
			(void)myShooters[i]->Update();
	}
	// The weapon's heading is relative to the body, so the sum can leave the circle by one turn:
	// 6.0 + 1.0 = 7.0 becomes about 0.717.
	f32 look = myUnit->GetBodyHeading() + GetCurrentShooter()->myCurrentAimingHeading;
	if (look >= locTwoPi)
		look -= locTwoPi;
	else if (look < 0.0f)
		look += locTwoPi;
	myUnit->myLookHeading = look;
}

void PLG_MultipleShooter::PrivTakeOrderedTargets()
{
	// The remaining ordered ids wait until the current weapon has lost its target; an attack on a
	// position suspends them.
	if (myOrderedTargets.Count() == 0 || myPositionAttackFlag || GetCurrentShooter()->HasValidTarget())
		return;
	QC_GrowingArray<TVNG_Agent*>* scratch = PrivScratch();
	if (!scratch)
		return;
	// The list is shared by the whole match, so it is emptied before use and again at the end.
	locEmpty(scratch);
	// When nothing scored, the ids are dropped, so the same hopeless list is not tried again on
	// each step.
	if (!ChooseTarget(myOrderedTargets, true, *scratch))
		(void)myOrderedTargets.SetSize(0);
	// Fetched after ChooseTarget, which may have switched the weapon.
	PLG_Shooter& shooter = *GetCurrentShooter();
	PrivPrepare(shooter, true);
	if (shooter.myUnitListTarget->AddAgents(*scratch, myOrderActiveFlag, false))
	{
		shooter.myForcedAttackFlag = myOrderActiveFlag;
		shooter.myCurrentTarget = shooter.myUnitListTarget;
		PrivArm(shooter);
	}
	locEmpty(scratch);
}

void PLG_MultipleShooter::PrivAcquirePrimaryTargets()
{
	PLG_Shooter& current = *GetCurrentShooter();
	// Searching is left to a current weapon that is idle, may acquire for itself and is not under
	// direct fire; prisoners and fire behaviours 1 and 2 do not search.
	if (myUnit->IsPrisoner() || myUnit->myTargetAqcuireDisabledFlag || current.HasValidTarget() || !current.IsAutoAcquire() ||
		myDirectFireFlag || myUnit->myFireBehaviour == 1 || myUnit->myFireBehaviour == 2)
		return;
	const f32 now = QI_Time::ourCurrentTime;
	const f32 phase = locPhase(now, 2);
	if (phase < myLastPrimaryPhase)
		myPrimaryWrappedFlag = true;
	// The same phase test as for the secondaries, with a period of 2 seconds. The elapsed-time
	// test starts a search once more than 2 seconds have passed, whatever the phase.
	if (!((phase > myPrimaryScanPhase && myPrimaryWrappedFlag) || now - myLastPrimaryScan > 2.0f))
		return;
	// The timers are reset before the search, so a search that finds nothing also waits for the
	// next turn.
	myLastPrimaryScan = now;
	myLastPrimaryPhase = phase;
	myPrimaryWrappedFlag = false;
	if (myCandidateTargets.Count() == 0)
		PrivFindCandidates();
	if (myCandidateTargets.Count() == 0)
		return;
	// Taken only after PrivFindCandidates, which fills and empties the same list.
	QC_GrowingArray<TVNG_Agent*>* scratch = PrivScratch();
	if (!scratch)
		return;
	locEmpty(scratch);
	(void)ChooseTarget(myCandidateTargets, false, *scratch);
	PLG_Shooter& chosen = *GetCurrentShooter();
	// A weapon that must stand still does not start an attack on its own, but the candidates are
	// thrown away either way, so the next search begins with fresh ones.
	if (chosen.myCanMoveAndFireFlag)
		(void)chosen.AttackAgents(*scratch, false, false, mySelfAcquireTurnFlag, false);
	locEmpty(scratch);
	(void)myCandidateTargets.SetSize(0);
}

// Fills myCandidateTargets with ids, not pointers; ChooseTarget resolves them again. Nothing is
// added without an agent container or a match.
void PLG_MultipleShooter::PrivFindCandidates()
{
	const TVNG_AgentContainer* agents = TVNG_AgentContainer::ourInstance;
	QC_GrowingArray<TVNG_Agent*>* scratch = PrivScratch();
	if (!agents || !scratch)
		return;
	// The weather scales only the outer edge of the ring: a maximum of 60 with a factor of 0.5
	// searches out to 30.
	agents->QueryRing(*scratch, *myUnit->GetPosition(), myPrimaryMinRange, myPrimaryMaxRange * PrivRangeFactor());
	const s32 team = myUnit->GetTeam();
	PLG_MatchContext* game = PLG_MatchContext::Current();
	// Only a slot the player search can answer (NUM_SLOTS: no slot) ignores
	// an owner; the usual -1 spares the search for every candidate.
	const bool ignoreOwnerFlag = myIgnoreUnitsOwnedByPlayerSlot >= 0 && myIgnoreUnitsOwnedByPlayerSlot <= s32(PLG_PlayerContainer::NUM_SLOTS);
	// The query gives the agents in id order, and the candidates keep it:
	// of equal scores, the lower id wins.
	for (s32 i = 0; i < scratch->Count(); ++i)
	{
		TVNG_Agent* candidate = (*scratch)[i];
		// The tests only read; the team goes first, as it turns away about
		// half of the ring.
		if (!(candidate->IsEnemyTeam(team) || myDirectFireFlag))
			continue;
		const u16 id = candidate->GetAgentId();
		if (locFind(myIgnoreTargetIdList, id) >= 0)
			continue;
		// A null owner, from the switched-off test or an agent without a player, passes the next
		// check.
		const PLCO_IPlayer* owner = ignoreOwnerFlag ? candidate->GetOwnerPlayer() : nullptr;
		if (owner && game && s32(game->GetPlayers().FindSlot(owner)) == myIgnoreUnitsOwnedByPlayerSlot)
			continue;
		if (candidate->IsPrisoner() || !candidate->IsAvailable(team) || candidate->IsDisabled() || !candidate->IsVisibleToTeam(team))
			continue;
		// Only unit ids are looked up as units; other agents skip the invulnerability test.
		if (id < PLG_ShooterTarget::FIRST_OTHER_AGENT_ID)
		{
			const PLG_Unit* unit = PLG_ShooterTarget::FindUnit(id);
			if (!unit || unit->IsInvulnerable())
				continue;
		}
		(void)myCandidateTargets.Add(id);
	}
	locEmpty(scratch);
}

void PLG_MultipleShooter::PrivAcquireSecondaryTargets()
{
	const TVNG_AgentContainer* agents = TVNG_AgentContainer::ourInstance;
	QC_GrowingArray<TVNG_Agent*>* scratch = PrivScratch();
	if (!agents || !scratch)
		return;
	bool queriedFlag = false;
	// Each weapon begins behind the agent the previous one took, which spreads the fire. With 3
	// agents, if the first weapon takes index 0, the second tries 1, 2, 0.
	s32 start = 0;
	const QC_Vector3f& position = *myUnit->GetPosition();
	for (s32 i = myPrimaryCount; i < myPrimaryCount + mySecondaryCount; ++i)
	{
		PLG_Shooter& shooter = *myShooters[i];
		if (shooter.HasValidTarget() || !shooter.IsAutoAcquire())
			continue;
		// The query runs at most once per search and only if some weapon needs a target.
		if (!queriedFlag)
		{
			agents->QueryRing(*scratch, position, mySecondaryMinRange, mySecondaryMaxRange * PrivRangeFactor());
			queriedFlag = true;
		}
		const s32 count = scratch->Count();
		const f32 minRange = shooter.GetMinRange();
		const f32 maxRange = shooter.GetMaxRange();
		for (s32 tried = 0; tried < count; ++tried)
		{
			// The start may equal the count after the last agent was taken; the remainder brings
			// it back to 0. With no agents the loop does not run, so there is no division by zero.
			const s32 index = (start + tried) % count;
			TVNG_Agent* candidate = (*scratch)[index];
			if (candidate == myUnit)
				continue;
			const f32 distance2 = locFlatDistance2(*candidate->GetPosition(), position);
			// The ring covers the whole group, so the weapon's own range is tested here. Both
			// limits are exclusive, and direct fire skips the test.
			if (!myDirectFireFlag && !(minRange * minRange < distance2 && distance2 < maxRange * maxRange))
				continue;
			if (!shooter.CanTargetClass(*candidate))
				continue;
			// The flags of an earlier attack are reset before SetAgent, and stay reset even if it
			// refuses the agent.
			PrivPrepare(shooter, mySelfAcquireTurnFlag);
			if (shooter.myUnitListTarget->SetAgent(candidate, false, false))
			{
				shooter.myForcedAttackFlag = false;
				shooter.myCurrentTarget = shooter.myUnitListTarget;
				PrivArm(shooter);
				start = index + 1;
				break;
			}
		}
	}
	locEmpty(scratch);
}

void PLG_MultipleShooter::PrivUpdateStatus()
{
	// Cleared first, so that the early return reports no attack; the target position and range
	// flag then keep their old values and mean nothing.
	myIsAttackingFlag = false;
	PLG_Shooter* current = GetCurrentShooter();
	if (!current || !current->HasValidTarget())
		return;
	myIsAttackingFlag = true;
	myTargetPosition = current->GetCurrentTarget()->GetPosition();
	if (myUnit->myDirectFireMode)
	{
		// Direct fire counts as in range at any distance.
		myTargetInRangeFlag = true;
		return;
	}
	const f32 distance2 = locFlatDistance2(*myUnit->GetPosition(), myTargetPosition);
	const f32 minRange = current->GetMinRange();
	const f32 maxRange = current->GetMaxRange();
	// Compared as squares to spare the root: a range of 5 to 50 and a squared distance of 900
	// gives 25 < 900 < 2500, in range.
	myTargetInRangeFlag = minRange * minRange < distance2 && distance2 < maxRange * maxRange;
}

// Clears what a previous attack may have left on the weapon, including a link to another shooter,
// so that a new target starts from a known state.
void PLG_MultipleShooter::PrivPrepare(PLG_Shooter& aShooter, bool aTurnToTargetFlag)
{
	aShooter.myTurnToTargetFlag = aTurnToTargetFlag;
	aShooter.myMovingToAttackFlag = false;
	aShooter.myPartialRefillFlag = false;
	aShooter.myLinkedShooter = nullptr;
}

void PLG_MultipleShooter::PrivArm(PLG_Shooter& aShooter)
{
	// A weapon already armed keeps its delay and draws nothing. An extra draw would shift the
	// sequence for everything after it that uses the generator.
	if (aShooter.myArmedFlag)
		return;
	aShooter.myExtraShotDelay = QC_Random::GetFloat() * 1.5f;
	aShooter.myArmedFlag = true;
}

void PLG_MultipleShooter::PrivPruneIgnoreList()
{
	// Walks backwards because a removal moves the last entry into the gap, and that entry has been
	// checked already: dropping 7 from 7, 9, 12 leaves 12, 9. Ids that are not unit ids are
	// dropped as well, so ignoring such an agent lasts only until the next Update.
	for (s32 i = myIgnoreTargetIdList.Count() - 1; i >= 0; --i)
	{
		const u16 id = myIgnoreTargetIdList[i];
		if (id >= PLG_ShooterTarget::FIRST_OTHER_AGENT_ID || !PLG_ShooterTarget::FindUnit(id))
		{
			const s32 last = myIgnoreTargetIdList.Count() - 1;
			myIgnoreTargetIdList[i] = myIgnoreTargetIdList[last];
			(void)myIgnoreTargetIdList.SetSize(last);
		}
	}
}

f32 PLG_MultipleShooter::PrivRangeFactor() const
{
	return myCreationValues.myWeather ? myCreationValues.myWeather->GetWeaponRangeFactor() : 1.0f;
}

QC_GrowingArray<TVNG_Agent*>* PLG_MultipleShooter::PrivScratch()
{
	// The match owns the list and every user here shares it, so its content must not be relied on
	// across a call that also uses it. Null without a match.
	PLG_MatchContext* game = PLG_MatchContext::Current();
	return game ? &game->GetTargetScratchList() : nullptr;
}

// Choosing targets
// ---------------------------------------------------------------------------

bool PLG_MultipleShooter::ChooseTarget(QC_GrowingArray<u16>& someIds, bool aForceFlag, QC_GrowingArray<TVNG_Agent*>& anOut)
{
	// The first agent that some primary weapon scores above locNoScore wins, together with the
	// first weapon to do so; later ids are not looked at and stay in someIds. If nothing wins,
	// best is still the weapon in use, so no switch takes place.
	s32 best = myCurrentIndex;
	f32 bestScore = locNoScore;
	const TVNG_Agent* chosen = nullptr;
	s32 i = 0;
	while (i < someIds.Count() && !chosen)
	{
		const u16 id = someIds[i];
		TVNG_Agent* agent = PLG_ShooterTarget::FindAgent(id);
		// After a removal the index stays, since another id now stands in its place.
		if (PrivDropsOrderedTarget(agent, id))
		{
			(void)someIds.RemoveAtIndex(i);
			continue;
		}
		bool anyFlag = false;
		for (s32 j = 0; j < myPrimaryCount; ++j)
		{
			PLG_Shooter& shooter = *myShooters[j];
			if (!shooter.CanShootAt(agent, aForceFlag))
				continue;
			anyFlag = true;
			const f32 score = PrivScoreTarget(shooter, *agent, aForceFlag);
			if (score > bestScore)
			{
				// The chosen agent goes to the front of anOut, ahead of agents found earlier that
				// a weapon could shoot at but that were refused by score.
				bestScore = score;
				best = j;
				chosen = agent;
				(void)anOut.InsertFirst(agent);
				break;
			}
			(void)anOut.Add(agent);
		}
		// No primary weapon can shoot at this agent, so its id leaves the caller's list for good.
		if (!anyFlag)
		{
			(void)someIds.RemoveAtIndex(i);
			continue;
		}
		++i;
	}
	// Only one primary weapon attacks at a time; the others lose their targets even when nothing
	// was chosen.
	for (s32 j = 0; j < myPrimaryCount; ++j)
	{
		if (j != best)
			myShooters[j]->ResetTarget();
	}
	PrivSwitchTo(best);
	// The rest would be ordered by the fire already aimed at each agent;
	// agents carry no such count yet, so the order stays as found.
	return bestScore > locNoScore;
}

bool PLG_MultipleShooter::PrivDropsOrderedTarget(const TVNG_Agent* anAgent, u16 anId) const
{
	// Direct fire lifts only the team test, which agents that are not units skip anyway. The unit
	// itself is dropped in either case.
	return !anAgent || anAgent == myUnit ||
		(!myDirectFireFlag && anId < PLG_ShooterTarget::FIRST_OTHER_AGENT_ID && locSameTeam(anAgent->GetTeam(), myUnit->GetTeam())) ||
		anAgent->GetLosFlag();
}

bool PLG_MultipleShooter::CanTakeTarget(TVNG_Agent& aTarget)
{
	// Answers whether an attack order could work without changing lists, targets or the current
	// weapon. It uses the same drop test as ChooseTarget, so both turn away the same agents at
	// that stage.
	const u16 id = aTarget.GetAgentId();
	if (PrivDropsOrderedTarget(&aTarget, id))
		return false;
	for (s32 j = 0; j < myPrimaryCount; ++j)
	{
		PLG_Shooter& shooter = *myShooters[j];
		if (shooter.CanShootAt(&aTarget, true) &&
			TVNG_AgentShooterTarget::IsTargetable(shooter, aTarget, id < PLG_ShooterTarget::FIRST_OTHER_AGENT_ID, false))
			return true;
	}
	return false;
}

f32 PLG_MultipleShooter::PrivScoreTarget(PLG_Shooter& aShooter, TVNG_Agent& anAgent, bool aForceFlag) const
{
	if (aShooter.myIsSpecialAbilityFlag || !aShooter.CanTargetClass(anAgent))
		return locRefused;
	const PLG_Shooter::AmmoType* ammo = aShooter.GetCurrentAmmoType();
	// A forced target is not refused for its distance, so an order can be given on an enemy that
	// is still out of range.
	if (ammo && !aForceFlag)
	{
		const f32 distance = (*anAgent.GetPosition() - aShooter.GetFirePosition()).Length();
		if (distance < ammo->myMinRange || distance > ammo->myMaxRange)
			return locRefused;
	}
	if (!anAgent.IsAvailable(myUnit->GetTeam()))
		return locRefused;
	// Agents that are no units get a score just above locNoScore: enough to be chosen, but below
	// that of a unit.
	if (anAgent.GetAgentId() >= PLG_ShooterTarget::FIRST_OTHER_AGENT_ID)
		return locNotAUnit;
	// A weapon without ammo scores 0, which still counts as a valid choice.
	return ammo ? ammo->myMaxDamage : 0.0f;
}

void PLG_MultipleShooter::PrivSwitchTo(s32 anIndex)
{
	if (anIndex == myCurrentIndex)
		return;
	// The force-fire setting moves along with the choice of weapon. It has to be copied before
	// myCurrentIndex changes, while the old weapon can still be found.
	myShooters[anIndex]->myForceFireFlag = myShooters[myCurrentIndex]->myForceFireFlag;
	myCurrentIndex = anIndex;
	myUnit->SwitchShooter(u8(anIndex));
}

// Orders
// ---------------------------------------------------------------------------

void PLG_MultipleShooter::PrivStopMoverFor(const PLG_Shooter& aShooter, bool aResultFlag)
{
	// The unit is halted only when the attack was accepted and the weapon cannot fire on the move;
	// a refused attack leaves its movement alone.
	if (!aResultFlag || aShooter.myCanMoveAndFireFlag)
		return;
	if (PLG_OrderMover* mover = myUnit->GetOrderMover())
		mover->StopMovement();
}

bool PLG_MultipleShooter::SetTarget(TVNG_Agent* anAgent, bool aWasForceFireFlag, bool aForcedFlag, bool aTurnToTargetFlag,
	bool aPartialRefillFlag)
{
	// The flags are set before the checks, so even a call without an agent ends the position
	// attack and marks an order as active.
	myOrderActiveFlag = true;
	myPositionAttackFlag = false;
	PLG_Shooter* current = GetCurrentShooter();
	if (!current || !anAgent)
		return false;
	// AttackUnit takes the flags in another order than this method, so they must be matched by
	// name when either list changes.
	const bool resultFlag = current->AttackUnit(anAgent, aForcedFlag, aPartialRefillFlag, nullptr, aTurnToTargetFlag, aWasForceFireFlag);
	PrivStopMoverFor(*current, resultFlag);
	// Status is written at once, so a query before the next Update already sees the new target.
	if (current->HasValidTarget())
	{
		myIsAttackingFlag = true;
		myTargetPosition = current->GetCurrentTarget()->GetPosition();
		myTargetInRangeFlag = current->IsInRange(myTargetPosition);
	}
	return resultFlag;
}

bool PLG_MultipleShooter::AttackUnits(QC_GrowingArray<TVNG_Agent*>& someAgents, bool aWasForceFireFlag)
{
	if (myPrimaryCount == 0)
		return false;
	(void)myOrderedTargets.SetSize(0);
	// Moves the agents into myOrderedTargets as ids and leaves the caller's list empty for
	// ChooseTarget to fill. The gap at the front is closed with the last entry, which changes the
	// order: A, B, C, D are stored as A, D, C, B. Null entries are skipped.
	while (someAgents.Count() > 0)
	{
		const s32 last = someAgents.Count() - 1;
		if (someAgents[0])
			(void)myOrderedTargets.Add(someAgents[0]->GetAgentId());
		someAgents[0] = someAgents[last];
		(void)someAgents.SetSize(last);
	}
	myOrderActiveFlag = true;
	myPositionAttackFlag = false;
	(void)ChooseTarget(myOrderedTargets, true, someAgents);
	// The weapon may have been switched by ChooseTarget, so it is fetched only now.
	PLG_Shooter& current = *GetCurrentShooter();
	const bool resultFlag = current.AttackAgents(someAgents, true, true, true, aWasForceFireFlag);
	PrivStopMoverFor(current, resultFlag);
	if (current.HasValidTarget())
	{
		myIsAttackingFlag = true;
		myTargetPosition = current.GetCurrentTarget()->GetPosition();
		myTargetInRangeFlag = current.IsInRange(myTargetPosition);
	}
	return resultFlag;
}

bool PLG_MultipleShooter::AttackPosition(const QC_Vector3f& aPosition, bool aForcedFlag, bool aTurnToTargetFlag, bool aPartialRefillFlag)
{
	myOrderActiveFlag = true;
	myPositionAttackFlag = true;
	const bool forceFireOptionFlag = QC_CommandLine::IsPresent("forcefire");
	// Among the weapons that may fire at the ground, the one with the longest range wins, and the
	// earlier one on a tie: 40, 60, 60 picks index 1. Starting at -1 lets a weapon without ammo,
	// range 0, be picked when there is no better one.
	s32 best = -1;
	f32 bestRange = 0.0f;
	for (s32 j = 0; j < myPrimaryCount; ++j)
	{
		const PLG_Shooter& shooter = *myShooters[j];
		if (!(shooter.CanAttackGround() || shooter.myForceFireFlag || forceFireOptionFlag))
			continue;
		const PLG_Shooter::AmmoType* ammo = shooter.GetCurrentAmmoType();
		const f32 range = ammo ? ammo->myMaxRange : 0.0f;
		if (best < 0 || range > bestRange)
		{
			best = j;
			bestRange = range;
		}
	}
	if (best < 0)
		return false;
	for (s32 j = 0; j < myPrimaryCount; ++j)
	{
		if (j != best)
			myShooters[j]->ResetTarget();
	}
	PrivSwitchTo(best);
	PLG_Shooter& current = *GetCurrentShooter();
	const bool resultFlag = current.AttackPosition(aPosition, aForcedFlag, aPartialRefillFlag, nullptr, aTurnToTargetFlag);
	PrivStopMoverFor(current, resultFlag);
	// Refreshes the status for callers that ask before the next Update.
	PrivUpdateStatus();
	return resultFlag;
}

void PLG_MultipleShooter::ClearTargets()
{
	// Only the primaries are reset; DropAims does the same for all three groups.
	for (s32 j = 0; j < myPrimaryCount; ++j)
		myShooters[j]->ResetTarget();
	(void)myOrderedTargets.SetSize(0);
	myIsAttackingFlag = false;
}

void PLG_MultipleShooter::SetDirectFireMode(bool aFlag)
{
	if (PLG_Shooter* current = GetCurrentShooter())
		current->StopAttacking(aFlag);
	// While this is set, the primaries do not search for themselves, secondaries ignore their
	// range when searching, and the team test of ordered targets falls away.
	myDirectFireFlag = aFlag;
}

void PLG_MultipleShooter::OnMoveOrder()
{
	// From now on a current target that falls out of range is dropped by PrivUpdatePrimaries
	// instead of being kept as ordered.
	myOrderActiveFlag = false;
	for (s32 j = 0; j < myPrimaryCount; ++j)
		myShooters[j]->StopForMove(mySelfAcquireTurnFlag);
}

void PLG_MultipleShooter::IgnoreUnit(bool anIgnoreFlag, u16 aUnitId)
{
	// An id is held at most once, so a single call with false is enough to remove it; removing an
	// absent id does nothing.
	const s32 index = locFind(myIgnoreTargetIdList, aUnitId);
	if (anIgnoreFlag && index < 0)
		(void)myIgnoreTargetIdList.Add(aUnitId);
	else if (!anIgnoreFlag && index >= 0)
		(void)myIgnoreTargetIdList.RemoveAtIndex(index);
}

void PLG_MultipleShooter::NotifyShooters()
{
	for (PLG_Shooter* shooter : myShooters)
		shooter->OnNotify();
}

// Queries
// ---------------------------------------------------------------------------

PLG_Shooter* PLG_MultipleShooter::GetCurrentShooter() const
{
	// Null only for a unit without primary weapons. The index is kept valid by the check in Init
	// and by PrivSwitchTo, its only other writer besides loading.
	return myPrimaryCount > 0 ? myShooters[myCurrentIndex] : nullptr;
}

f32 PLG_MultipleShooter::GetCurrentAngleLimitCos() const
{
	const PLG_Shooter* current = GetCurrentShooter();
	// Without a weapon the result is 1, the cosine of a zero angle.
	return current ? current->GetAngleLimitCos() : 1.0f;
}

PLG_Shooter* PLG_MultipleShooter::GetShooter(s32 anIndex) const
{
	// Init depends on the null for -1, which stands for a weapon without a link.
	return anIndex >= 0 && anIndex < myShooters.Count() ? myShooters[anIndex] : nullptr;
}

PLG_Shooter* PLG_MultipleShooter::FindShooter(u32 aNameHash) const
{
	for (PLG_Shooter* shooter : myShooters)
	{
		// When several weapons share a name, the lowest index wins, so primaries come before the
		// other groups.
		if (shooter->GetShooterNameHash() == aNameHash)
			return shooter;
	}
	return nullptr;
}

bool PLG_MultipleShooter::CanAnyPrimaryTarget(s32 aClassIndex) const
{
	for (s32 j = 0; j < myPrimaryCount; ++j)
	{
		if (myShooters[j]->CanTargetClassIndex(aClassIndex))
			return true;
	}
	return false;
}

bool PLG_MultipleShooter::CanAnyPrimaryTarget(const TVNG_Agent& anAgent) const
{
	for (s32 j = 0; j < myPrimaryCount; ++j)
	{
		if (myShooters[j]->CanTargetClass(anAgent))
			return true;
	}
	return false;
}

const u8* PLG_MultipleShooter::BuildAimState()
{
	if (myShooterCount == 0)
		return nullptr;
	// The flag is collected from all weapons before any record is written, because weapons can
	// share a pitch bone. If 0 and 1 share one and only 1 has a target, both records must show the
	// flag; in a single pass record 0 would miss it.
	for (PLG_Shooter* shooter : myShooters)
	{
		if (PLG_AimBoneRecord* pitch = shooter->GetPitchBone())
			pitch->myBusyFlag |= u8(shooter->HasValidTarget() ? 1 : 0);
	}
	for (s32 i = 0; i < myShooterCount; ++i)
	{
		PLG_Shooter& shooter = *myShooters[i];
		const PLG_AimBoneRecord* heading = shooter.GetHeadingBone();
		const PLG_AimBoneRecord* pitch = shooter.GetPitchBone();
		AimRecord record{};
		record.myHeading = heading ? heading->myHeading : 0.0f;
		record.myPitch = pitch ? pitch->myPitch : 0.0f;
		record.myHasTargetFlag = pitch ? pitch->myBusyFlag : 0;
		// The owner belongs to the weapon and not to the bone, so a weapon without a target
		// reports no owner even when the shared flag is set.
		record.myTargetPlayerIndex =
			shooter.HasValidTarget() ? shooter.GetCurrentTarget()->GetOwnerPlayerSlot() : u8(PLG_ShooterTarget::NO_OWNER_SLOT);
		std::memcpy(myAimState.GetData() + i * AIM_RECORD_SIZE, &record, sizeof(record));
	}
	// Cleared for the next call, as the flag is only ever added to above; otherwise a lost target
	// would go on being reported.
	for (PLG_AimBoneRecord* bone : myAimBones)
		bone->myBusyFlag = 0;
	// The buffer belongs to this object and is overwritten by the next call, so callers must copy
	// what they keep.
	return myAimState.GetData();
}

u8 PLG_MultipleShooter::WriteFrameAims(PLCO_AimRecord* someRecords, u8 aRoom)
{
	const u8* state = BuildAimState();
	if (!state)
		return 0;
	// Too little room cuts off the end of the array: with 3 weapons and room for 2, the first two
	// are written and the last is left out.
	const u8 count = u8(std::min<s32>(myShooterCount, aRoom));
	std::memcpy(someRecords, state, size_t(count) * AIM_RECORD_SIZE);
	return count;
}

// Parasite operations
// ---------------------------------------------------------------------------

void PLG_MultipleShooter::DebugDraw()
{
	for (s32 i = 0; i < myPrimaryCount + mySecondaryCount; ++i)
		myShooters[i]->DebugDraw();
}

bool PLG_MultipleShooter::Reload()
{
	const PLCO_UnitType* type = myUnit->GetType();
	const Ice* block = type ? type->FindParasiteData("MultipleShooter") : nullptr;
	if (!block)
		return false;
	static const char* const locMembers[] = {"myPrimaryShooter", "mySecondaryShooter", "mySpecialAbilityShooter"};
	const s32 firsts[] = {0, myPrimaryCount, myPrimaryCount + mySecondaryCount};
	const s32 counts[] = {myPrimaryCount, mySecondaryCount, mySpecialCount};
	for (s32 group = 0; group < 3; ++group)
	{
		const Ice* list = Ice::GetMember(block, locMembers[group], Ice::FAIL_SILENT);
		const s32 entries = list ? s32(Ice::GetNumMembers(list, true)) : 0;
		// Stops at the shorter of the data list and the weapons made, so reloading neither adds
		// nor removes a weapon.
		for (s32 n = 0; n < entries && n < counts[group]; ++n)
		{
			// The first failure ends the reload; weapons handled before it keep their new values.
			if (!myShooters[firsts[group] + n]->Reload(Ice::GetMemberAtIndex(list, u32(n))))
				return false;
		}
	}
	return true;
}

// The orders' view
// ---------------------------------------------------------------------------

bool PLG_MultipleShooter::HasCurrentShooter() const
{
	return GetCurrentShooter() != nullptr;
}

bool PLG_MultipleShooter::IsCurrentShooterBusyFiring() const
{
	const PLG_Shooter* current = GetCurrentShooter();
	return current && current->IsBusyFiring();
}

u16 PLG_MultipleShooter::GetCurrentTargetUnit() const
{
	const PLG_Shooter* current = GetCurrentShooter();
	PLG_ShooterTarget* target = current ? current->GetCurrentTarget() : nullptr;
	const u16 id = target ? target->GetTargetId() : u16(0xFFFF);
	// No weapon, no target and a target that is no unit all give 0xFFFF.
	return id < PLG_ShooterTarget::FIRST_OTHER_AGENT_ID ? id : u16(0xFFFF);
}

bool PLG_MultipleShooter::MustStandStillToFire() const
{
	const PLG_Shooter* current = GetCurrentShooter();
	// False without a weapon, as nothing then forces the unit to stop.
	return current && !current->CanMoveAndFire();
}

bool PLG_MultipleShooter::CurrentShooterSupportsDirectFire() const
{
	const PLG_Shooter* current = GetCurrentShooter();
	return current && current->AcceptsFireControl();
}

void PLG_MultipleShooter::SetCurrentShooterFiring(bool aFlag)
{
	if (PLG_Shooter* current = GetCurrentShooter())
		current->SetFireAllowed(aFlag);
}

void PLG_MultipleShooter::DropAims()
{
	// All groups lose their targets here, and the ordered ids go too, or the next Update would
	// take them up again.
	for (PLG_Shooter* shooter : myShooters)
		shooter->ResetTarget();
	(void)myOrderedTargets.SetSize(0);
	myIsAttackingFlag = false;
}

bool PLG_MultipleShooter::SetTarget(TVNO_GameObject* aTarget, bool aNeutralBuildingFlag, bool anAcquireFlag)
{
	// The acquire flag serves as the forced, turn and partial-refill flags together. An object
	// that is not an agent becomes null and makes the call return false.
	return SetTarget(dynamic_cast<TVNG_Agent*>(aTarget), aNeutralBuildingFlag, anAcquireFlag, anAcquireFlag, anAcquireFlag);
}

bool PLG_MultipleShooter::SetTargets(const PLG_OrderTargets& someTargets, s32 /*aMode*/)
{
	// A list of its own is needed, because AttackUnits empties the list it is given and refills it
	// with its choice.
	QC_GrowingArray<TVNG_Agent*> agents;
	(void)agents.Init(someTargets.Count() > 0 ? someTargets.Count() : 1, 1);
	for (TVNO_GameObject* target : someTargets)
	{
		if (TVNG_Agent* agent = dynamic_cast<TVNG_Agent*>(target))
			(void)agents.Add(agent);
	}
	return AttackUnits(agents, false);
}

bool PLG_MultipleShooter::SetTargetPosition(const QC_Vector3f& aPosition)
{
	// An order forces the attack and turns the unit, while AimAt passes false for the same three
	// flags.
	return AttackPosition(aPosition, true, true, true);
}

void PLG_MultipleShooter::AimAt(const QC_Vector3f& aPosition)
{
	(void)AttackPosition(aPosition, false, false, false);
}

void PLG_MultipleShooter::AimAtObject(TVNO_GameObject* aTarget)
{
	(void)SetTarget(dynamic_cast<TVNG_Agent*>(aTarget), false, false, false, false);
}

bool PLG_MultipleShooter::HasTarget() const
{
	const PLG_Shooter* current = GetCurrentShooter();
	return current && current->HasValidTarget();
}

// Persistence
// ---------------------------------------------------------------------------

namespace
{
	bool locPersistIds(PLCO_PersistenceDatabaseWriteLump& aLump, const char* aType, const char* aParameter, const QC_GrowingArray<u16>& someIds)
	{
		for (s32 i = 0; i < someIds.Count(); ++i)
		{
			// Records are numbered from 1 in list order. One that cannot be made ends the save
			// with false.
			PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(aType, u32(i + 1));
			if (!member)
				return false;
			member->AddIntParameter(aParameter, s32(someIds[i]));
		}
		return true;
	}
}

bool PLG_MultipleShooter::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	if (!locPersistIds(aLump, locIgnoreRecordType, "unitId", myIgnoreTargetIdList) ||
		!locPersistIds(aLump, locOrderedRecordType, "agentId", myOrderedTargets))
		return false;
	// The bones hold the aim the shooters take up again while they have no
	// target; a new unit's bones differ from its shooters' aim until the
	// first aiming writes them.
	for (s32 i = 0; i < myAimBones.Count(); ++i)
	{
		const PLG_AimBoneRecord& bone = *myAimBones[i];
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locAimBoneRecordType, u32(i + 1));
		if (!member)
			return false;
		// The unsigned hash is stored as a signed number and cast back in CreateDynamicMember,
		// which keeps its bits.
		member->AddIntParameter("nameHash", s32(bone.myNameHash));
		member->AddFloatParameter("heading", bone.myHeading);
		member->AddFloatParameter("pitch", bone.myPitch);
		member->AddIntParameter("busy", s32(bone.myBusyFlag));
	}
	return true;
}

bool PLG_MultipleShooter::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	if (std::strcmp(aMember.GetTypeName(), locIgnoreRecordType) == 0)
		return myIgnoreTargetIdList.Add(u16(aMember.GetIntParameter("unitId")));
	if (std::strcmp(aMember.GetTypeName(), locOrderedRecordType) == 0)
		return myOrderedTargets.Add(u16(aMember.GetIntParameter("agentId")));
	if (std::strcmp(aMember.GetTypeName(), locAimBoneRecordType) == 0)
	{
		s32 hash = 0;
		s32 busy = 0;
		f32 heading = 0.0f;
		f32 pitch = 0.0f;
		// All four values must be there and the flag must be 0 or 1 before any bone is made, so a
		// damaged record leaves no half-filled bone behind.
		if (!aMember.FindIntParameter("nameHash", hash) || !aMember.FindFloatParameter("heading", heading) ||
			!aMember.FindFloatParameter("pitch", pitch) || !aMember.FindIntParameter("busy", busy) || (busy != 0 && busy != 1))
		{
			QC_ERROR("PLG_MultipleShooter::CreateDynamicMember(): a saved aim bone is damaged");
			return false;
		}
		// Checked first because PrivAimBone would return the existing record for a repeated name,
		// and the second aim would silently overwrite the first.
		for (const PLG_AimBoneRecord* bone : myAimBones)
		{
			if (bone->myNameHash == u32(hash))
			{
				QC_ERROR("PLG_MultipleShooter::CreateDynamicMember(): aim bone %d is saved twice", hash);
				return false;
			}
		}
		PLG_AimBoneRecord* bone = PrivAimBone(u32(hash));
		if (!bone)
			return false;
		bone->myHeading = heading;
		bone->myPitch = pitch;
		bone->myBusyFlag = u8(busy);
		return true;
	}
	// A record type this class does not write is refused.
	return false;
}
