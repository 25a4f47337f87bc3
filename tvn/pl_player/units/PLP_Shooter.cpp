/*
 * Turns a unit's weapon data into aiming, firing, reloading and targeting on the client. Create
 * builds a shooter and fills it from data through Init and Reload; SetAim and SetTargetInfo then
 * feed Update, which clamps the pitch, turns the bones and refills the magazine. Each Fire method
 * first runs PrivBeforeProjectile (animation, impulse, sound, magazine) and then hands a
 * projectile to the effect container. Reload timing hangs on the time of the last shot, which
 * Update, PrivOnFired, SetNumRounds and PrivStartReload share. The range, targeting, line of fire
 * and spread queries read the same state and the current ammo type.
 */
#include "PLP_Shooter.h"

#include "Ice.h"
#include "PL3D_World.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeEnums.h"
#include "PLP_UnitEffects.h"
#include "PLP_Mover.h"
#include "PLP_Stealth.h"
#include "PLP_Unit.h"
#include "PLP_UnitParts.h"
#include "PLP_VisualRep.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QC_Random.h"
#include "QI_Time.h"
#include "QR_MainObject.h"
#include "QS2_Engine.h"
#include "QS2_Utility.h"
#include "TVNO_CollisionInstance.h"
#include "TVNO_CollisionObject.h"
#include "TVNO_GameObject.h"
#include "TVNO_State.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
	constexpr f32 locShooterPi = 3.14159265f;

	QC_Rand15Sequence locFeedbackRandom;

	f32 locFloat(const Ice* aNode, const char* aName)
	{
		return Ice::GetMemberValueFloat(Ice::FAIL_SILENT, aName, aNode);
	}
	bool locFlag(const Ice* aNode, const char* aName)
	{
		return Ice::GetMemberValueInt(Ice::FAIL_SILENT, aName, aNode) != 0;
	}
	// A missing or empty text gives 0 instead of a hash.
	u32 locSoundId(const Ice* aNode, const char* aName)
	{
		const char* text = Ice::GetMemberValue(aNode, aName, Ice::FAIL_SILENT);
		return text && text[0] ? QC_HashString(text) : 0u;
	}
	QC_Vector3f locVector(const Ice* aNode, const char* aX, const char* aY, const char* aZ)
	{
		return QC_Vector3f(locFloat(aNode, aX), locFloat(aNode, aY), locFloat(aNode, aZ));
	}
	// Rotation about the vertical axis by anAngle applied to aVector.
	QC_Vector3f locTurn(const QC_Vector3f& aVector, f32 anAngle)
	{
		// At angle 0 forward is +z: (0, 0, 1) turned by a becomes (sin a, 0, cos a), the same
		// convention as GetAimDirection.
		const f32 s = std::sin(anAngle), c = std::cos(anAngle);
		return QC_Vector3f(aVector.x * c + aVector.z * s, aVector.y, aVector.z * c - aVector.x * s);
	}
	// Rotation about the side axis by aPitch (a positive pitch lowers the
	// forward axis).
	QC_Vector3f locPitch(const QC_Vector3f& aVector, f32 aPitch)
	{
		// Forward (0, 0, 1) becomes (0, -sin p, cos p). The turn is about the x axis, so it has to
		// be applied before locTurn swings the vector to its heading.
		const f32 s = std::sin(aPitch), c = std::cos(aPitch);
		return QC_Vector3f(aVector.x, aVector.y * c - aVector.z * s, aVector.z * c + aVector.y * s);
	}
	// The largest aMember among the "PP_BlastDamage" entries of aParasites.
	f32 locBlastValue(const Ice* aParasites, const char* aMember)
	{
		// Stays 0 when no entry is a blast, so such ammo has neither radius nor force.
		f32 largest = 0.0f;
		const u32 count = Ice::GetNumMembers(aParasites, true);
		for (u32 i = 0; i < count; ++i)
		{
			const Ice* entry = Ice::GetMemberAtIndex(aParasites, i);
			if (Ice::IsType(entry, "PP_BlastDamage"))
				largest = std::max(largest, locFloat(entry, aMember));
		}
		return largest;
	}
}

// ---------------------------------------------------------------------------
// Feedback sound lists

bool PLP_PlaySoundInSlot(QS2_SoundInstance*& aSlot, const char* aFile, bool aRestartFlag)
{
	// True means that nothing failed, not that a sound started: it is also the answer without an
	// engine, during a sound hold and while the slot is still busy.
	if (!QS2_Engine::ourEngine || PLP_Shooter::ourSoundHoldFlag)
		return true;
	if (aSlot && aSlot->IsPlaying() && !aRestartFlag)
		return true;
	// The slot holds one instance at a time. The old one is destroyed and the pointer cleared
	// before the new one is made, so a failed creation leaves the slot null and not dangling.
	if (aSlot)
	{
		aSlot->Destroy();
		aSlot = nullptr;
	}
	aSlot = QS2_Engine::CreateSoundFromFile(aFile, 4, nullptr, 0);
	if (!aSlot)
		return false;
	(void)aSlot->Play(false, 0.0f, 1);
	return true;
}

// An empty list gives null, so callers need only test the pointer. The caller owns the result.
PLP_FeedbackSoundList* PLP_FeedbackSoundList::Create(const Ice* aList)
{
	const u32 count = Ice::GetNumMembers(aList, true);
	if (count == 0)
		return nullptr;
	PLP_FeedbackSoundList* list = new PLP_FeedbackSoundList();
	for (u32 i = 0; i < count; ++i)
	{
		// A null value must not reach std::string, so it is stored as an empty name and the entry
		// keeps its place in the list.
		const char* file = Ice::GetValue(Ice::GetMemberAtIndex(aList, i));
		list->myFiles.emplace_back(file ? file : "");
	}
	return list;
}

// Picks by remainder: with 3 files a draw of 10 plays index 1. The name comes back even when the
// shared feedback slot was busy and nothing new started. The pointer belongs to the list and dies
// with it.
const char* PLP_FeedbackSoundList::PlayRandom()
{
	if (myFiles.empty())
		return nullptr;
	const std::string& file = myFiles[size_t(locFeedbackRandom.Next()) % myFiles.size()];
	(void)PLP_PlaySoundInSlot(PLP_Shooter::ourFeedbackSlot, file.c_str(), false);
	return file.c_str();
}

// ---------------------------------------------------------------------------
// Creation and data

PLP_Shooter::PLP_Shooter(PLP_Unit& aUnit, PLP_UnitEffects* anEffects, s32 aKind)
	: PLP_UnitParasite(aUnit)
	, myKind(aKind)
	, myEffectContainer(anEffects)
{
	// A starting value only; Reload replaces it with the type of the data node.
	myTypeHash = QC_HashString("StraightShooter");
}

// Returns null when the data is refused, after deleting the half-built shooter; otherwise the
// caller owns it. The animation names are copied into fixed buffers and cut to fit, so the
// caller's strings need not outlive the call.
PLP_Shooter* PLP_Shooter::Create(PLP_Unit& aUnit, PLP_UnitEffects* anEffects, const Ice* aData,
	const char* const (&aFireAnimations)[NUM_FIRE_ANIMATIONS], s32 aKind)
{
	PLP_Shooter* shooter = new PLP_Shooter(aUnit, anEffects, aKind);
	for (s32 i = 0; i < NUM_FIRE_ANIMATIONS; ++i)
		std::snprintf(shooter->myFireAnimations[i], sizeof(shooter->myFireAnimations[i]), "%s", aFireAnimations[i]);
	if (!shooter->Init(aData))
	{
		delete shooter;
		return nullptr;
	}
	return shooter;
}

// The two feedback lists are owned here; the effect container is only borrowed and is left alone.
PLP_Shooter::~PLP_Shooter()
{
	delete myAcquiredTargetFeedback;
	delete myKilledEnemyFeedback;
}

// The feedback lists are made here and not in Reload, so a later Reload neither leaks nor rebuilds
// them. They come after Reload so that refused data allocates nothing.
bool PLP_Shooter::Init(const Ice* aData)
{
	myNextHeadingCheckTime = QI_Time::ourCurrentTime + 0.2f;
	if (!Reload(aData))
		return false;
	// Without a sound engine the lists would never play.
	if (QS2_Engine::ourEngine)
	{
		myAcquiredTargetFeedback = PLP_FeedbackSoundList::Create(Ice::GetMember(aData, "myAcquiredTargetFeedback", Ice::FAIL_SILENT));
		myKilledEnemyFeedback = PLP_FeedbackSoundList::Create(Ice::GetMember(aData, "myKilledEnemyFeedback", Ice::FAIL_SILENT));
	}
	return true;
}

// Reads the data in a fixed order: the ammo types must be in place before the first one is
// selected, and the bones are looked up on the unit's current visual representation.
bool PLP_Shooter::Reload(const Ice* aData)
{
	// 1.
	const Ice* ammoList = Ice::GetMember(aData, "myAmmoTypes", Ice::FAIL_SILENT);
	// This test and the one for an empty list come before any member is written, so data without
	// ammo leaves the shooter as it was.
	if (!ammoList)
	{
		QC_ERROR("No ammo types in shooter parasite %u", Ice::GetName(aData));
		return false;
	}
	const u32 ammoCount = Ice::GetNumMembers(ammoList, true);
	if (ammoCount == 0)
	{
		QC_ERROR("Zero ammo types scripted in shooter parasite %u, at least one is required", Ice::GetName(aData));
		return false;
	}
	// 2.
	myDataNameHash = s32(Ice::GetName(aData));
	myCanMoveAndFireFlag = locFlag(aData, "myCanMoveAndFireFlag");
	// 3.
	myAmmoTypes.clear();
	for (u32 i = 0; i < ammoCount; ++i)
	{
		const Ice* entry = Ice::GetMemberAtIndex(ammoList, i);
		AmmoType ammo;
		ammo.myMinRange = locFloat(entry, "myMinRange");
		ammo.myMaxRange = locFloat(entry, "myMaxRange");
		// Degrees to radians with pi taken as 3.14: an accuracy of 2 becomes about 0.0349.
		// GetSpread scales this value.
		ammo.myAccuracy = locFloat(entry, "myAccuracy") * 0.017444444f;
		ammo.myMagazineCapacity = Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myMagazineCapacity", entry);
		ammo.myReloadTime = locFloat(entry, "myReloadTime");
		ammo.myParasites = Ice::GetMember(entry, "myParasites", Ice::FAIL_SILENT);
		ammo.myProjectile = Ice::GetMember(entry, "myProjectile", Ice::FAIL_SILENT);
		// Both nodes are required. On the first load the failure passes through Init to Create,
		// which deletes the shooter.
		if (!ammo.myParasites || !ammo.myProjectile)
		{
			QC_ERROR("Failed to find parasites or projectiles in shooter");
			return false;
		}
		// The projectile's model is loaded with the match, not at its first
		// shot.
		const char* model = Ice::GetMemberValue(ammo.myProjectile, "myModelFile", Ice::FAIL_SILENT);
		if (model && model[0] && PL3D_World::ourInstance)
			(void)PL3D_World::ourInstance->PrecacheQRB(model);
		ammo.myBlastRadius = locBlastValue(ammo.myParasites, "myBlastRadius");
		ammo.myExplosionForce = locBlastValue(ammo.myParasites, "myExplosionForce");
		ammo.myNameHash = Ice::GetName(entry);
		// The nodes are kept as plain pointers into the data and are never freed here, so the data
		// must outlive the shooter. PrivCreate passes this one on with each projectile.
		ammo.myNode = entry;
		myAmmoTypes.push_back(ammo);
	}
	// 4.
	myShooterOffset = locVector(aData, "myShooterOffsetX", "myShooterOffsetY", "myShooterOffsetZ");
	myBarrelOffset = locVector(aData, "myBarrelOffsetX", "myBarrelOffsetY", "myBarrelOffsetZ");
	myFireOffset = locVector(aData, "myFireOffsetX", "myFireOffsetY", "myFireOffsetZ");
	if (const Ice* offsets = Ice::GetMember(aData, "myFireOffsets", Ice::FAIL_SILENT))
	{
		myFireOffsets.clear();
		const u32 count = Ice::GetNumMembers(offsets, true);
		for (u32 i = 0; i < count; ++i)
			myFireOffsets.push_back(locVector(Ice::GetMemberAtIndex(offsets, i), "myX", "myY", "myZ"));
	}
	// 5.
	myGroupId = Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myGroupID", aData);
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	const Ice* root = directory ? directory->GetDataRoot() : nullptr;
	myTurretSpeed = locFloat(aData, "myRotationSpeed")
		* Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "mySpecialSpeedModifier.myTurretSpeedModifier", root);
	myFireSounds[0] = locSoundId(aData, "myFireSound1");
	myFireSounds[1] = locSoundId(aData, "myFireSound2");
	myFireSounds[2] = locSoundId(aData, "myFireSound3");
	// Capped from above: 3500 in the data gives 2000, while 800 stays 800.
	myFiringImpulse = std::min(locFloat(aData, "myFiringImpulse"), 2000.0f);
	myCanAttackGroundFlag = locFlag(aData, "myCanAttackGroundFlag");
	myUseMovementSpecificFireAnimationFlag = locFlag(aData, "myUseMovementSpecificFireAnimationFlag");
	// 6.
	if (const PLP_VisualRep* rep = myUnit.GetVisualRep())
	{
		// Without a visual representation both bone indices keep the values they had.
		myHeadingBone = rep->GetBoneIndex(Ice::GetMemberValue(aData, "myHeadingAimingChild", Ice::FAIL_SILENT));
		myPitchBone = rep->GetBoneIndex(Ice::GetMemberValue(aData, "myPitchAimingChild", Ice::FAIL_SILENT));
	}
	myPitchOffset = locFloat(aData, "myPitchOffset") * 0.017453292f;
	myOneShotFlag = locFlag(aData, "myOneShotFlag");
	// 7.
	myTypeHash = Ice::GetType(aData);
	// For other shooter types the limit is 0. As a positive pitch points down, Update then holds
	// the barrel at level or above, apart from the model pitch it adds while there is a target.
	myMinVisualCannonPitch = myTypeHash == QC_HashString("StraightShooter") ? locFloat(aData, "myMinVisualCannonPitch") : 0.0f;
	// 8.
	myCanTarget[0] = locFlag(aData, "myCanTargetAirFlag");
	myCanTarget[1] = locFlag(aData, "myCanTargetGroundFlag");
	myCanTarget[2] = locFlag(aData, "myCanTargetInfantryFlag");
	myCanTarget[3] = locFlag(aData, "myCanTargetHeavyArmorFlag");
	myUseBurstSoundFlag = locFlag(aData, "myUseBurstSoundFlag");
	// 9.
	(void)ChangeAmmoTypeByIndex(0);
	// 10.
	myUseSmoothAimingFlag = locFlag(aData, "myUseSmoothAimingFlag");
	if (myUseSmoothAimingFlag)
		PrivBuildAimBones(aData);
	// 11.
	myAngleLimitCos = std::cos(locFloat(aData, "myAngleLimit") * 0.008726646f);
	// The factor is pi / 360, so the data gives the full opening angle and the cosine is that of
	// half of it: 90 degrees gives cos 45, about 0.707.
	return true;
}

// Builds one weight record per aiming bone, so that a chain of bones shares the turn and each bone
// goes further than the one before. The order of the names in the data therefore matters.
void PLP_Shooter::PrivBuildAimBones(const Ice* aData)
{
	myAimBones.clear();
	const PLP_VisualRep* rep = myUnit.GetVisualRep();
	const QR_MainObject* model = rep ? rep->GetMainObject() : nullptr;
	// Names that match no bone are logged and left out before the weights are worked out. Of three
	// names with one unknown, the two found get 1/2 and 1. Without a visual representation no name
	// matches and the list is empty.
	auto collect = [&](const char* aList, const char* aMessage) {
		std::vector<s32> bones;
		const Ice* list = Ice::GetMember(aData, aList, Ice::FAIL_SILENT);
		const u32 count = Ice::GetNumMembers(list, true);
		for (u32 i = 0; i < count; ++i)
		{
			const char* name = Ice::GetValue(Ice::GetMemberAtIndex(list, i));
			const s32 bone = rep ? rep->GetBoneIndex(name) : -1;
			if (bone < 0)
				QC_ERROR(aMessage, name ? name : "");
			else
				bones.push_back(bone);
		}
		return bones;
	};
	const std::vector<s32> pitchBones = collect("myPitchAimingBones", "Failed to find pitch bone : %s");
	const std::vector<s32> headingBones = collect("myHeadingAimingBones", "Failed to find heading bone : %s");
	const f32 h = f32(std::max<size_t>(headingBones.size(), 1));
	const f32 p = f32(std::max<size_t>(pitchBones.size(), 1));
	// Takes the upper 3x3 part of the bone's rest pose; without a model or a rest pose the matrix
	// stays as constructed.
	auto templateRotation = [&](s32 aBone) {
		QC_Matrix44 rest;
		QC_Matrix33 rotation;
		if (model && model->GetBoneRestPose(aBone, rest))
			rotation = QC_Matrix33(rest.m[0][0], rest.m[0][1], rest.m[0][2], rest.m[1][0], rest.m[1][1], rest.m[1][2],
				rest.m[2][0], rest.m[2][1], rest.m[2][2]);
		return rotation;
	};
	// Three heading bones get the weights 1/3, 2/3 and 1, so the last one carries the whole
	// heading.
	for (size_t i = 0; i < headingBones.size(); ++i)
	{
		AimBone record;
		record.myBone = headingBones[i];
		record.myHeadingWeight = f32(i + 1) / h;
		const auto found = std::find(pitchBones.begin(), pitchBones.end(), headingBones[i]);
		// A bone in both lists carries both weights in one record. Its pitch weight follows its
		// place in the pitch list, not in the heading list: second of four gives 0.5.
		record.myPitchWeight = found == pitchBones.end() ? 0.0f : f32(found - pitchBones.begin() + 1) / p;
		record.myTemplateRotation = templateRotation(record.myBone);
		myAimBones.push_back(record);
	}
	for (size_t i = 0; i < pitchBones.size(); ++i)
	{
		// Already recorded above with its pitch weight; a second record would make Update set the
		// same bone twice.
		if (std::any_of(myAimBones.begin(), myAimBones.end(), [&](const AimBone& aBone) { return aBone.myBone == pitchBones[i]; }))
			continue;
		AimBone record;
		record.myBone = pitchBones[i];
		record.myPitchWeight = f32(i + 1) / p;
		record.myTemplateRotation = templateRotation(record.myBone);
		myAimBones.push_back(record);
	}
}

// ---------------------------------------------------------------------------
// Per frame

void PLP_Shooter::SetAim(f32 aHeading, f32 aPitch)
{
	myHeading = aHeading;
	// One turn is added or taken away, which brings any pitch within three pi of zero into -pi to
	// pi: 6.2 becomes about -0.083. Update's clamp needs this, since 6.2 would otherwise count as
	// pointing steeply down.
	if (aPitch > locShooterPi)
		aPitch -= 2.0f * locShooterPi;
	else if (aPitch < -locShooterPi)
		aPitch += 2.0f * locShooterPi;
	myPitch = aPitch;
}

void PLP_Shooter::SetTargetInfo(bool aHasTargetFlag, u8 aTargetPlayerIndex)
{
	myHasTargetFlag = aHasTargetFlag;
	myTargetPlayerIndex = aTargetPlayerIndex;
}

// Runs after SetAim has given the frame's angles: the clamp changes myPitch itself, so the bones,
// GetFirePosition and GetAimDirection all see the limited value.
void PLP_Shooter::Update()
{
	const f32 now = QI_Time::ourCurrentTime;
	PLP_VisualRep* rep = myUnit.GetVisualRep();
	// 1. The barrel never points lower than the limit.
	if (myUnit.myUnitType->GetUnitCategory() != CATEGORY_COPTERS)
	{
		// Larger pitch means lower barrel, so the limit is an upper bound: with a limit of 0.1 a
		// pitch of 0.3 becomes 0.1. While there is a target, the pitch of the model is added to
		// the bound. Copters are exempt.
		f32 limit = myMinVisualCannonPitch;
		if (myHasTargetFlag && rep)
			limit += rep->GetModelPitch();
		if (myPitch > limit)
			myPitch = limit;
	}
	// 2. and 3. The bones.
	if (rep && rep->GetMainObject())
	{
		if (myUseSmoothAimingFlag)
		{
			// With a heading of 0.9 and weights 1/3, 2/3 and 1 the bones get 0.3, 0.6 and 0.9,
			// each on top of the unit's own heading. The pitch is shared out in the same way.
			for (const AimBone& record : myAimBones)
			{
				if (record.myBone < 0)
				{
					QC_ERROR("Bone id not found");
					continue;
				}
				rep->SetBoneRotation(record.myBone, record.myHeadingWeight * myHeading + myUnit.myHeading,
					record.myPitchWeight * myPitch, 0.0f);
			}
		}
		else if (myHeadingBone == myPitchBone)
			rep->SetBoneRotation(myHeadingBone, myHeading, myPitch + myPitchOffset, 0.0f);
		else
		{
			// With separate bones this one takes the heading alone. The pitch bone, when there is
			// one, repeats the heading only while there is a target.
			rep->SetBoneRotation(myHeadingBone, myHeading, 0.0f, 0.0f);
			if (myPitchBone >= 0)
				rep->SetBoneRotation(myPitchBone, myHasTargetFlag ? myHeading : 0.0f, myPitch, 0.0f);
		}
	}
	// 4.
	if (now >= myNextHeadingCheckTime)
	{
		// The flag compares samples 0.2 s apart and not single frames, so it holds steady between
		// checks. The next check moves on by a fixed step; after a long frame the following frames
		// catch up one check each.
		myTurretMovingFlag = myHeading != myLastHeadingSample;
		myLastHeadingSample = myHeading;
		myNextHeadingCheckTime += 0.2f;
	}
	// 5.
	const AmmoType* ammo = GetCurrentAmmo();
	// Counts from the last shot, so a partly used magazine is also refilled after a long enough
	// pause. With the last shot at 100 and a scaled reload of 4, it is full again just after 104.
	// One-shot weapons get no refill.
	if (ammo && !myOneShotFlag && now > myLastShotTime + GetScaledReloadTime())
	{
		myRoundsLeft = ammo->myMagazineCapacity;
		myReloadStartTime = 0.0f;
	}
	// 6.
	if (ammo && myUseBurstSoundFlag && myBurstSoundPlayedFlag && now > myLastShotTime + ammo->myReloadTime)
		myBurstSoundPlayedFlag = false;
}

void PLP_Shooter::ShiftTimes(f32 aDuration)
{
	myNextHeadingCheckTime += aDuration;
	myReloadEndTime += aDuration;
	myReloadStartTime += aDuration;
	myLastShotTime += aDuration;
	ourNextAcquiredTargetFeedbackTime += aDuration;
}

// ---------------------------------------------------------------------------
// Firing

bool PLP_Shooter::FireStraight(u32 aProjectileId, const QC_Vector3f& aPosition, const QC_Vector3f& aDirection)
{
	// The shot's animation, sound and used round come first and stay in effect even when
	// PrivCreate then returns false.
	PrivBeforeProjectile(aPosition, aDirection, true);
	return PrivCreate(PLP_UnitEffects::PROJECTILE_STRAIGHT, aProjectileId, aPosition, aDirection, 0.0f, 0xFFFF, QC_Vector3f());
}

bool PLP_Shooter::FireBallistic(u32 aProjectileId, const QC_Vector3f& aPosition, const QC_Vector3f& aDirection)
{
	PrivBeforeProjectile(aPosition, aDirection, false);
	return PrivCreate(PLP_UnitEffects::PROJECTILE_BALLISTIC, aProjectileId, aPosition, aDirection, 0.0f, 0xFFFF, QC_Vector3f());
}

bool PLP_Shooter::FireHomingAtUnit(u32 aProjectileId, const QC_Vector3f& aPosition, const QC_Vector3f& aDirection,
	f32 aTrackFactor, u16 aTargetUnit)
{
	PrivBeforeProjectile(aPosition, aDirection, false);
	return PrivCreate(PLP_UnitEffects::PROJECTILE_HOMING_UNIT, aProjectileId, aPosition, aDirection, aTrackFactor, aTargetUnit,
		QC_Vector3f());
}

bool PLP_Shooter::FireHomingAtTarget(u32 aProjectileId, const QC_Vector3f& aPosition, const QC_Vector3f& aDirection,
	f32 aTrackFactor, const QC_Vector3f& aTarget)
{
	PrivBeforeProjectile(aPosition, aDirection, false);
	return PrivCreate(PLP_UnitEffects::PROJECTILE_HOMING_POSITION, aProjectileId, aPosition, aDirection, aTrackFactor, 0xFFFF, aTarget);
}

// The steps common to every kind of shot. aStraightFlag marks the straight kind, which alone
// restarts the animation and can limit its sound to one per burst.
void PLP_Shooter::PrivBeforeProjectile(const QC_Vector3f& aPosition, const QC_Vector3f& aDirection, bool aStraightFlag)
{
	++myCounts.myShots;
	// 1.
	myUnit.myPendingAnimation = myKind;
	if (aStraightFlag)
		myUnit.myAnimationRestartFlags[0] = true;
	// 2.
	PrivPlayFireAnimation();
	// 3. Recoil.
	if (PLP_Mover* mover = myUnit.GetMover())
	{
		const f32 length = aDirection.Length();
		// Brought to unit length so that the strength is myFiringImpulse alone: (0, 0, 4) with an
		// impulse of 500 gives (0, 0, 500). A zero direction is not divided and gives no impulse.
		const QC_Vector3f direction = length > 0.0f ? aDirection * (1.0f / length) : aDirection;
		mover->AddImpulse(direction * myFiringImpulse, aPosition);
	}
	// 4. The fire sound at the muzzle of a unit that shows.
	if (myUnit.IsModelShown() && !(aStraightFlag && myUseBurstSoundFlag && myBurstSoundPlayedFlag))
	{
		(void)QS2_Utility::PlayAtPosition(s32(myFireSounds[myNextFireSound]), aPosition.x, aPosition.y, aPosition.z);
		++myCounts.mySounds;
		// The three fire sounds take turns: 0, 1, 2, then 0 again. A shot that plays no sound does
		// not advance the turn.
		myNextFireSound = u8((myNextFireSound + 1) % 3);
		// Set before PrivOnFired, which clears the flag when this shot empties the magazine. In
		// the reverse order the next magazine would start with the flag set.
		if (aStraightFlag && myUseBurstSoundFlag)
			myBurstSoundPlayedFlag = true;
	}
	// 5.
	PrivOnFired();
	// 6.
	if (myUnit.myDirectControlFlag && myUnit.myDirectFireMode)
		myUnit.myDirectFireMode->AddFiringPenalty();
}

// Fails without an effect container or a current ammo type, or when the container refuses.
// myProjectiles counts successes only, while myShots counts every attempt. Kinds that home on no
// unit pass 0xFFFF as the target unit.
bool PLP_Shooter::PrivCreate(s32 aKind, u32 anId, const QC_Vector3f& aPosition, const QC_Vector3f& aDirection, f32 aTrackFactor,
	u16 aTargetUnit, const QC_Vector3f& aTarget)
{
	const AmmoType* ammo = GetCurrentAmmo();
	if (!myEffectContainer || !ammo)
		return false;
	PLP_UnitEffects::Projectile projectile;
	projectile.myKind = PLP_UnitEffects::ProjectileKind(aKind);
	projectile.myId = anId;
	projectile.myPosition = aPosition;
	projectile.myDirection = aDirection;
	projectile.myAmmo = ammo->myNode;
	projectile.myBlastRadius = ammo->myBlastRadius;
	projectile.myExplosionForce = ammo->myExplosionForce;
	projectile.myTrackFactor = aTrackFactor;
	projectile.myTargetUnit = aTargetUnit;
	projectile.myTarget = aTarget;
	projectile.myShooterUnit = myUnit.myId;
	if (!myEffectContainer->CreateUnitProjectile(projectile))
		return false;
	++myCounts.myProjectiles;
	return true;
}

void PLP_Shooter::PrivPlayFireAnimation()
{
	PLP_VisualRep* rep = myUnit.GetVisualRep();
	// Units with an animation table are not animated here; for them PrivBeforeProjectile has
	// already set the pending animation.
	if (!rep || myUnit.HasAnimationTable())
		return;
	const bool crouchedFlag = myUnit.GetState() && myUnit.GetState()->GetAnimationState() == 1;
	++myCounts.myAnimations;
	if (!myUseMovementSpecificFireAnimationFlag)
	{
		rep->PlayAnimation(myFireAnimations[0]);
		if (crouchedFlag)
			rep->PlayAnimation(myFireAnimations[1]);
		return;
	}
	// Moving takes precedence over crouching: slot 2 on the move, otherwise slot 4 crouched and
	// slot 3 standing.
	if (myUnit.GetMover() && myUnit.GetMover()->IsMoving())
		rep->PlayAnimation(myFireAnimations[2]);
	else
		rep->PlayAnimation(myFireAnimations[crouchedFlag ? 4 : 3]);
}

// ---------------------------------------------------------------------------
// Magazine and ammunition

f32 PLP_Shooter::PrivReloadMultiplier() const
{
	const s32 level = myUnit.myExperienceLevel;
	const PLCO_MissionInfo* mission = PLCO_MissionInfo::GetCurrent();
	return myUnit.myUnitType->GetReloadTimeMultiplier(level) * (mission ? mission->GetReloadTimeMultiplier(level) : 1.0f);
}

f32 PLP_Shooter::PrivMovementPenaltyMultiplier() const
{
	const s32 level = myUnit.myExperienceLevel;
	const PLCO_MissionInfo* mission = PLCO_MissionInfo::GetCurrent();
	return myUnit.myUnitType->GetMovementPenaltyMultiplier(level) * (mission ? mission->GetMovementPenaltyMultiplier(level) : 1.0f);
}

// The time that refills and reload ends are measured with; 0 without a current ammo type.
f32 PLP_Shooter::GetScaledReloadTime() const
{
	const AmmoType* ammo = GetCurrentAmmo();
	return ammo ? ammo->myReloadTime * PrivReloadMultiplier() : 0.0f;
}

void PLP_Shooter::PrivOnFired()
{
	const f32 now = QI_Time::ourCurrentTime;
	const AmmoType* ammo = GetCurrentAmmo();
	if (!ammo)
		return;
	// The same refill as in Update, repeated because a shot can arrive before Update has run since
	// the reload ended. It has to precede the countdown, or the shot would find an empty magazine.
	if (!myOneShotFlag && now > GetScaledReloadTime() + myLastShotTime)
	{
		myRoundsLeft = ammo->myMagazineCapacity;
		myReloadStartTime = 0.0f;
	}
	// With a capacity of 2 and a reload of 5, shots at 10 and 11 leave 1 and then 0 rounds, and
	// the reload ends at 16. A shot on an empty magazine changes neither the count nor the time of
	// the last shot.
	if (myRoundsLeft > 0)
	{
		--myRoundsLeft;
		myLastShotTime = now;
		if (myRoundsLeft == 0)
		{
			myReloadEndTime = now + GetScaledReloadTime();
			myReloadStartTime = 0.0f;
			myBurstSoundPlayedFlag = false;
		}
	}
	if (myUnit.myStealth)
		myUnit.myStealth->myTimeStamp = myLastShotTime + myUnit.myStealth->myFiringDecreaseFallOffTime;
}

// Empties the magazine as if the last round had just been fired. Setting the last shot time to now
// makes the refill in Update fall due together with myReloadEndTime.
void PLP_Shooter::PrivStartReload()
{
	const f32 now = QI_Time::ourCurrentTime;
	myRoundsLeft = 0;
	myReloadEndTime = now + GetScaledReloadTime();
	myReloadStartTime = 0.0f;
	myBurstSoundPlayedFlag = false;
	myLastShotTime = now;
}

// Zero, a negative count or no ammo type starts a reload. Otherwise the count is cut to the
// capacity (50 of 30 gives 30) and the reload end is set to now, so GetReloadFraction reports 1 at
// once.
void PLP_Shooter::SetNumRounds(s32 aRounds)
{
	const AmmoType* ammo = GetCurrentAmmo();
	if (aRounds <= 0 || !ammo)
	{
		PrivStartReload();
		return;
	}
	const f32 now = QI_Time::ourCurrentTime;
	myRoundsLeft = std::min(aRounds, ammo->myMagazineCapacity);
	myReloadEndTime = now;
	myReloadStartTime = 0.0f;
	myLastShotTime = now;
}

f32 PLP_Shooter::GetReloadFraction()
{
	const f32 now = QI_Time::ourCurrentTime;
	if (!(myReloadEndTime > now))
		return 1.0f;
	// A start time of 0 means that nobody has asked yet, so progress runs from the first query of
	// a reload; this is why the method is not const. With the end at 16, a first query at 12 gives
	// 0 and one at 14 gives 0.5.
	if (myReloadStartTime == 0.0f)
		myReloadStartTime = now;
	const f32 fraction = 1.0f - (myReloadEndTime - now) / (myReloadEndTime - myReloadStartTime);
	return fraction > 1.0f ? 1.0f : fraction;
}

// Choosing the type already in use succeeds and costs nothing. The first choice, from -1, starts
// no reload; a real change empties the magazine and does. An index past the end changes nothing.
bool PLP_Shooter::ChangeAmmoTypeByIndex(u32 anIndex)
{
	if (anIndex >= myAmmoTypes.size())
	{
		QC_ERROR("CODETEAM: Invalid ammo index %u provided for changing ammo type", anIndex);
		return false;
	}
	if (s32(anIndex) != myCurrentAmmo)
	{
		const bool hadOneFlag = myCurrentAmmo != -1;
		myCurrentAmmo = s32(anIndex);
		if (hadOneFlag)
			PrivStartReload();
	}
	return true;
}

// The first type with this name wins; an unknown name returns false and keeps the current type.
bool PLP_Shooter::SetAmmoTypeByName(u32 aNameHash)
{
	for (size_t i = 0; i < myAmmoTypes.size(); ++i)
		if (myAmmoTypes[i].myNameHash == aNameHash)
			return ChangeAmmoTypeByIndex(u32(i));
	return false;
}

// Null when no valid type is selected. The pointer goes into myAmmoTypes, which Reload clears, so
// it must not be kept across a Reload.
const PLP_Shooter::AmmoType* PLP_Shooter::GetCurrentAmmo() const
{
	return myCurrentAmmo >= 0 && size_t(myCurrentAmmo) < myAmmoTypes.size() ? &myAmmoTypes[size_t(myCurrentAmmo)] : nullptr;
}

void PLP_Shooter::OnAcquiredTarget(u8 aTargetPlayerIndex)
{
	const f32 now = QI_Time::ourCurrentTime;
	// At most one acquired-target sound in 10 s. The target itself is recorded below whether or
	// not a sound was due.
	if (myAcquiredTargetFeedback && now > ourNextAcquiredTargetFeedbackTime)
	{
		(void)myAcquiredTargetFeedback->PlayRandom();
		ourNextAcquiredTargetFeedbackTime = now + 10.0f;
	}
	myTargetPlayerIndex = aTargetPlayerIndex;
	myHasTargetFlag = true;
}

// ---------------------------------------------------------------------------
// Queries

bool PLP_Shooter::IsInRange(f32 aDistance) const
{
	const AmmoType* ammo = GetCurrentAmmo();
	if (!ammo)
		return false;
	// A factor of zero or less counts as 1.
	const f32 f = ourWeaponRangeFactor > 0.0f ? ourWeaponRangeFactor : 1.0f;
	if (aDistance > ammo->myMaxRange * f * f)
		return false;
	// Copters have no minimum range: with a minimum of 20 and a factor of 1, a target at 10 is in
	// range for a copter and too close for other units.
	return myUnit.myUnitType->GetUnitCategory() == CATEGORY_COPTERS || aDistance >= ammo->myMinRange * f;
}

bool PLP_Shooter::IsInRange(const QC_Vector3f& aPoint) const
{
	// Measured in three dimensions from the unit's position, so height counts and the muzzle
	// offsets do not.
	return IsInRange((aPoint - myUnit.myPosition).Length());
}

// The types are 0 air, 1 ground, 2 infantry and 3 heavy armour; the test also keeps the array
// index valid. A state with targeting flags of its own replaces the shooter's flags entirely and
// is not combined with them.
bool PLP_Shooter::CanTarget(s32 aTargetType) const
{
	if (aTargetType < 0 || aTargetType > 3)
		return false;
	if (const TVNO_State* state = myUnit.GetState(); state && state->GetHasTargetingFlagsFlag())
	{
		const bool flags[4] = { state->GetCanTargetAirFlag(), state->GetCanTargetGroundFlag(), state->GetCanTargetInfantryFlag(),
			state->GetCanTargetHeavyArmorFlag() };
		return flags[aTargetType];
	}
	return myCanTarget[aTargetType];
}

bool PLP_Shooter::CanTargetUnit(const PLP_Unit* aUnit) const
{
	return aUnit && CanTarget(s32(aUnit->myUnitType->GetKind()));
}

// The shooter and barrel offsets turn with the unit's body, the fire offset with the pitch and the
// aim heading. With several fire offsets the result is the mean of all muzzles, so two at x = -1
// and x = 1 give the point midway; the single offset is then unused.
QC_Vector3f PLP_Shooter::GetFirePosition() const
{
	const QC_Vector3f base = myUnit.myPosition + locTurn(myShooterOffset, myUnit.myHeading) + locTurn(myBarrelOffset, myUnit.myHeading);
	auto muzzle = [&](const QC_Vector3f& anOffset) { return base + locTurn(locPitch(anOffset, myPitch), myUnit.myAimHeading); };
	if (myFireOffsets.empty())
		return muzzle(myFireOffset);
	QC_Vector3f sum(0.0f, 0.0f, 0.0f);
	for (const QC_Vector3f& offset : myFireOffsets)
		sum = sum + muzzle(offset);
	return sum * (1.0f / f32(myFireOffsets.size()));
}

// A vector of length 1, in the same convention as locPitch followed by locTurn: heading 0 and
// pitch 0 give (0, 0, 1), and a positive pitch makes y negative.
QC_Vector3f PLP_Shooter::GetAimDirection() const
{
	const f32 a = myUnit.myAimHeading;
	const f32 p = myPitch;
	return QC_Vector3f(std::sin(a) * std::cos(p), -std::sin(p), std::cos(a) * std::cos(p));
}

// The segment test reports an obstacle with true. Where no test is installed, the line counts as
// clear.
bool PLP_Shooter::HasLineOfFire(const QC_Vector3f& aPoint) const
{
	// The unit's own collision would be switched off around the test; a
	// client unit has none, so there is nothing to switch.
	return !ourWorldSegmentTest || !ourWorldSegmentTest(GetFirePosition(), aPoint, LINE_OF_FIRE_TEST);
}

bool PLP_Shooter::HasLineOfFireToObject(TVNO_GameObject& anObject, const TVNO_CollisionInstance& aPlace) const
{
	const TVNO_CollisionObject* shape = aPlace.GetObject();
	const QC_Vector3f centre = shape ? aPlace.GetPosition() + shape->GetCenter() * aPlace.GetRotation() : aPlace.GetPosition();
	// The object must be left out of its own test: the line ends at its centre, so its own shape
	// would block it. The flag is cleared again before returning so that later tests can hit the
	// object.
	anObject.SetIgnoreLineTests(true);
	const bool clearFlag = HasLineOfFire(centre);
	anObject.SetIgnoreLineTests(false);
	return clearFlag;
}

f32 PLP_Shooter::GetSpread(const QC_Vector3f& aPoint) const
{
	const AmmoType* ammo = GetCurrentAmmo();
	if (!ammo)
		return 0.0f;
	f32 top = myUnit.myDirectControlFlag ? myUnit.myDirectControlSpeed : myUnit.mySpeed;
	top *= myUnit.mySpeedFactor;
	if (myUnit.GetState())
		top *= myUnit.GetState()->GetMovementSpeedMultiplier();
	const PLP_Mover* mover = myUnit.GetMover();
	// A top speed under 0.1 counts as standing still, which also avoids a division by zero.
	const f32 ratio = top < 0.1f || !mover ? 0.0f : mover->GetSpeed() / top;
	// The deviation model: the penalty grows with the speed ratio; the
	// deviation does not depend on the distance to aPoint.
	(void)aPoint;
	// At half the top speed with a multiplier of 2 the penalty is 1 + 0.5 * 2 = 2, so an accuracy
	// of 0.02 spreads to 0.04. A standing unit keeps the plain accuracy.
	const f32 penalty = 1.0f + ratio * PrivMovementPenaltyMultiplier();
	return penalty * ammo->myAccuracy;
}
