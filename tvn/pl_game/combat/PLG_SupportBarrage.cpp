/*
 * Runs one use of a support weapon, advanced by repeated Update calls until one returns false. The
 * line-of-sight area and the marker are timed from myInitTime, while activation, the notice to
 * opponents and the shells wait for myStartTime. Activation sets the times that gate the shells,
 * so it comes first, and its failure ends the barrage. A shell aims at the next point of the
 * target area, or in a homing barrage at a unit not chosen before. Progress lives in registered
 * members and the chosen units in dynamic members, so both can be saved with the match.
 */
#include "PLG_SupportBarrage.h"

#include "PLCO_IPlayer.h"
#include "PLCO_Map.h"
#include "PLCO_PersistenceManager.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_SupportThing.h"
#include "PLCO_UnitTypeEnums.h"
#include "PLG_Game.h"
#include "PLG_ISupportProjectiles.h"
#include "PLG_PendingSupportReports.h"
#include "PLG_Player.h"
#include "PLG_PlayerContainer.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "QC_Debug.h"
#include "QC_Random.h"
#include "QI_Time.h"
#include "TVNG_Bridge.h"
#include "TVNG_GameObject_DestroyableContainer.h"
#include "TVNG_Python.h"
#include "TVNG_SupportMarkerManager.h"
#include "TVNO_StatsManager.h"
#include "TVNO_SupportManager.h"

#include <cfloat>
#include <cmath>
#include <cstring>

PLG_ISupportProjectiles* PLG_ISupportProjectiles::ourInstance = nullptr;

namespace
{
	constexpr f32 locTwoPi = 6.2831855f;
	constexpr f32 locPi = 3.14159265f;

	// An angle brought into [0, 2 pi).
	f32 locWrap(f32 anAngle)
	{
		// fmod keeps the sign of its dividend: -1.57 stays -1.57 and is lifted to about 4.71 here.
		f32 wrapped = std::fmod(anAngle, locTwoPi);
		return wrapped < 0.0f ? wrapped + locTwoPi : wrapped;
	}

	// The heading of a direction on the ground plane.
	f32 locHeading(const f32 aDirection[3])
	{
		// The sign is reversed: +x gives -pi/2. Callers negate the wrapped heading again before
		// turning, and a turn by that angle carries local +z onto the direction.
		return -std::atan2(aDirection[0], aDirection[2]);
	}

	// (aX, aZ) turned about the vertical by anAngle.
	void locTurn(f32 anAngle, f32& aX, f32& aZ)
	{
		const f32 c = std::cos(anAngle);
		const f32 s = std::sin(anAngle);
		// Both results are computed from the old pair before either is stored. Turning (0, 1) by
		// pi/2 gives (1, 0).
		const f32 x = aX * c + aZ * s;
		const f32 z = aZ * c - aX * s;
		aX = x;
		aZ = z;
	}

	// The dynamic member of each unit a homing shell chose.
	const char* const locUsedTargetMember = "usedTarget";

	bool locContains(const QC_GrowingArray<u32>& someIds, u32 anId)
	{
		for (const u32 id : someIds)
		{
			if (id == anId)
				return true;
		}
		return false;
	}

	PLG_PlayerContainer* locPlayers()
	{
		PLG_Game* game = PLG_Game::GetCurrent();
		return game ? &game->GetPlayers() : nullptr;
	}
}

// Two clocks start here. Fired at 100 with an initial delay of 5, myInitTime is 100 and
// myStartTime 105; the line-of-sight and marker delays count from the first, activation from the
// second.
PLG_SupportBarrage::PLG_SupportBarrage(const PLCO_SupportThing& aSupport, u32 anId, const QC_Vector3f& aTarget,
	u32 aSupportId, const char* aTrackingName, PLG_ISupportProjectiles* aProjectiles, PLG_Player* anOwner,
	s32 anUpgradeLevel, const QC_Vector3f& aDirection, s32 aTacticalAidId)
	: PLCO_Persistent<PLG_SupportBarrage>(anId)
	, mySupport(aSupport)
	, myProjectiles(aProjectiles)
	, myOwner(anOwner)
	, myId(aSupportId)
	, myTrackingName(aTrackingName ? aTrackingName : "")
	, myUpgradeLevel(anUpgradeLevel)
	, myTargetPos{ aTarget.x, aTarget.y, aTarget.z }
	, myNumberOfProjectilesLeft(aSupport.GetNumberOfProjectiles())
	, myInitTime(QI_Time::ourCurrentTime)
	, myStartTime(QI_Time::ourCurrentTime + aSupport.GetInitialTimeDelay())
	, myDirection{ aDirection.x, aDirection.y, aDirection.z }
	, myTargetArea{}
	, myTacticalAidId(aTacticalAidId)
{
	myTargetArea.myLength = aSupport.GetTargetAreaLength();
	myTargetArea.myWidth = aSupport.GetTargetAreaWidth();
	// The area keeps a unit direction while myDirection keeps the length it was given. A zero
	// direction stays zero instead of being divided by zero, and its heading then comes out as +z.
	const f32 length = std::sqrt(aDirection.x * aDirection.x + aDirection.y * aDirection.y + aDirection.z * aDirection.z);
	for (u32 i = 0; i < 3; ++i)
	{
		myTargetArea.myCentre[i] = myTargetPos[i];
		myTargetArea.myDirection[i] = length > 0.0f ? myDirection[i] / length : myDirection[i];
	}
	// The full number of shells, kept fixed as the divisor for spacing them along the area while
	// myNumberOfProjectilesLeft counts down.
	myTargetArea.myCount = f32(aSupport.GetNumberOfProjectiles());
	// A loaded barrage takes its saved key.
	if (myTacticalAidId == 0 && !PLCO_PersistenceManager::IsLoading())
		myTacticalAidId = PLG_PendingSupportReports::ourInstance ? PLG_PendingSupportReports::ourInstance->TakeNextKey() : -1;
	// All members are registered before LoadMembers runs, and the start values above are already
	// in place by then. A new member that must survive a save belongs in this list.
	AddMemoryMember("myId", &myId);
	AddStringMember("myTrackingName", &myTrackingName);
	AddMemoryMember("myTargetPos", &myTargetPos);
	AddMemoryMember("myNumberOfProjectilesLeft", &myNumberOfProjectilesLeft);
	AddTimeMember("myTimeOfNextProjectile", &myTimeOfNextProjectile);
	AddTimeMember("myTimeOfActivation", &myTimeOfActivation);
	AddTimeMember("myInitTime", &myInitTime);
	AddMemoryMember("myUpgradeLevel", &myUpgradeLevel);
	AddMemoryMember("myTargetArea", &myTargetArea);
	AddMemoryMember("myDirection", &myDirection);
	AddTimeMember("myStartTime", &myStartTime);
	AddMemoryMember("myTacticalAidId", &myTacticalAidId);
	AddMemoryMember("myActivatedFlag", &myActivatedFlag);
	AddMemoryMember("myOpponentsToldFlag", &myOpponentsToldFlag);
	AddMemoryMember("myMarkerSentFlag", &myMarkerSentFlag);
	AddMemoryMember("myLOSAreaDoneFlag", &myLOSAreaDoneFlag);
	AddMemoryMember("myLOSArea", &myLOSArea);
	(void)myUsedTargets.Init(5, 5);
	(void)LoadMembers();
	// A loaded barrage was announced when it was fired; announcing it again
	// would make the loaded match's script differ from the one that ran on.
	TVNG_Python* script = TVNG_Python::ourInstance;
	if (script && !PLCO_PersistenceManager::IsLoading())
	{
		const TVNG_ScriptArgument arguments[3] = {TVNG_ScriptArgument::SupportWeapon(&mySupport), TVNG_ScriptArgument::Vector(aTarget),
			TVNG_ScriptArgument::Player(myOwner)};
		(void)script->CallObjectEvent("OnTAUsed", arguments, 3);
	}
}

PLG_SupportBarrage::~PLG_SupportBarrage() = default;

u8 PLG_SupportBarrage::PrivOwnerSlot() const
{
	// An owner can be missing at either step, the player object or its interface; slot 255 then
	// stands for nobody.
	const PLCO_IPlayer* owner = myOwner ? myOwner->myPlayer : nullptr;
	return owner ? owner->GetPlayerIndex() : 255;
}

s32 PLG_SupportBarrage::PrivOwnerTeam() const
{
	const PLCO_IPlayer* owner = myOwner ? myOwner->myPlayer : nullptr;
	const PLCO_PlayerInfo* info = owner ? owner->GetPlayerInfo() : nullptr;
	return info ? info->myTeam : 0;
}

bool PLG_SupportBarrage::Update()
{
	const f32 now = QI_Time::ourCurrentTime;
	// Neither this nor the marker waits for myStartTime, so either may happen before activation.
	// Their flags keep them from happening twice.
	if (!myLOSAreaDoneFlag && now >= myInitTime + mySupport.GetLineOfSightInitialDelay())
		PrivPlaceLOSArea();
	if (!myMarkerSentFlag && now >= myInitTime + mySupport.GetMarkerTimeDelay())
		PrivSendMarker();
	if (now < myStartTime)
		return true;
	if (!PrivUpdateShells(now))
	{
		// A failed barrage leaves no area open for good.
		PrivEndLOSArea(now, 0.0f);
		return false;
	}
	// The barrage outlives its last shell when the line-of-sight delay is longer than the firing,
	// as the area would otherwise not be placed.
	if (myNumberOfProjectilesLeft > 0 || !myLOSAreaDoneFlag)
		return true;
	PrivEndLOSArea(now, mySupport.GetLineOfSightTimeToDie());
	return false;
}

// False means that activation or a shell failed, and Update then ends the barrage. Merely having
// to wait returns true.
bool PLG_SupportBarrage::PrivUpdateShells(f32 aNow)
{
	if (!myActivatedFlag && !PrivActivate(aNow))
		return false;
	// With activation due at 110 and a visible time of 4, opponents are told once the clock passes
	// 106. A visible time longer than the wait makes it happen in the same call as the activation.
	if (!myOpponentsToldFlag && aNow > myTimeOfActivation - mySupport.GetTimeVisibleForOpponents())
	{
		myOpponentsToldFlag = 1;
		PrivTellOpponents(aNow - myStartTime);
	}
	// The tests before PrivFireShell guard it by short-circuit, so at most one shell leaves per
	// call. The next-shell time starts equal to the activation time and must be strictly passed,
	// so the first shell comes just after it.
	return !(aNow >= myTimeOfActivation && myNumberOfProjectilesLeft > 0 && aNow > myTimeOfNextProjectile && !PrivFireShell(aNow));
}

void PLG_SupportBarrage::PrivPlaceLOSArea()
{
	// Set before anything can fail: Update waits for this flag, and a barrage without players or
	// without an area kind must still be able to end.
	myLOSAreaDoneFlag = 1;
	PLG_PlayerContainer* players = locPlayers();
	if (!players)
		return;
	TVNG_LOSAreaList& areas = players->GetLOSAreas();
	const QC_Vector3f target(myTargetPos[0], myTargetPos[1], myTargetPos[2]);
	switch (mySupport.GetLineOfSightKind())
	{
	case PLCO_SupportThing::LOS_CIRCLE:
		myLOSArea = areas.AddLOSCircle(target, mySupport.GetLineOfSightCircleRadius(), PrivOwnerTeam());
		break;
	case PLCO_SupportThing::LOS_RECTANGLE:
		// The negated heading turns the rectangle to lie along the barrage's direction.
		myLOSArea = areas.AddLOSRectangle(target, mySupport.GetLineOfSightRectWidth(), mySupport.GetLineOfSightRectHeight(),
			-locWrap(locHeading(myDirection)), PrivOwnerTeam());
		break;
	default:
		break;
	}
}

void PLG_SupportBarrage::PrivEndLOSArea(f32 aNow, f32 aTimeToLive)
{
	PLG_PlayerContainer* players = locPlayers();
	// A negative myLOSArea means no area is open. It is set back to -1 below, so ending twice does
	// nothing the second time.
	if (myLOSArea < 0 || !players)
		return;
	// An end at clock 0 would read as "never ends".
	const f32 end = aNow + aTimeToLive;
	(void)players->GetLOSAreas().SetLOSAreaTimeToDie(myLOSArea, end > 0.0f ? end : FLT_MIN);
	myLOSArea = -1;
}

bool PLG_SupportBarrage::PrivActivate(f32 aNow)
{
	// Counted from the current update rather than from myStartTime: activated at 105 with 3
	// seconds to wait, both times become 108.
	myTimeOfActivation = myTimeOfNextProjectile = aNow + mySupport.GetTimeBeforeActivation();
	myActivatedFlag = 1;
	const u32 key = mySupport.GetNameHash();
	const s32 team = PrivOwnerTeam();
	// A failed repair leaves before the statistics are touched, so only a repair that worked is
	// recorded as a use.
	if (mySupport.IsBridgeRepairer() && !PrivRepairBridge())
		return false;
	if (PLG_PlayerContainer* players = locPlayers())
	{
		if (!mySupport.IsBridgeRepairer())
		{
			// The first of two spawn notices, sent with no elapsed time and true as last argument.
			// PrivTellOpponents later sends the other with the time since myStartTime and false.
			players->SupportThingFeedback(PrivOwnerSlot(), key, team);
			players->SupportThingSpawnedDelayed(key, myTargetPos[0], myTargetPos[1], myTargetPos[2], u32(myUpgradeLevel),
				myTargetArea.myDirection[0], myTargetArea.myDirection[1], myTargetArea.myDirection[2], 0.0f, team, true);
		}
		TVNO_StatsManager* stats = players->myStats;
		const TVNO_SupportManager* catalogue = TVNO_SupportManager::GetInstance();
		const s32 index = catalogue ? catalogue->IndexOfSupportThing(&mySupport) : -1;
		// A use is recorded only for a support thing found in the catalogue and a non-zero upgrade
		// level. Levels count from 1 and level values from 0, so level 2 reads value 1.
		TVNO_StatsManager::Stats* record = stats && index >= 0 && myUpgradeLevel != 0 ? stats->GetStatsForPlayer(PrivOwnerSlot()) : nullptr;
		if (record)
		{
			const PLCO_IPlayer* owner = myOwner ? myOwner->myPlayer : nullptr;
			const PLCO_PlayerInfo* info = owner ? owner->GetPlayerInfo() : nullptr;
			record->AddTAUse(u32(myUpgradeLevel), u32(index), mySupport.GetLevelValue(myUpgradeLevel - 1, info ? info->myRoleId : 0));
		}
	}
	TVNG_Python* script = TVNG_Python::ourInstance;
	// Scripts hear only of barrages that were given a tracking name.
	if (!mySupport.IsBridgeRepairer() && script && myTrackingName.GetText() && myTrackingName.GetText()[0])
		(void)script->CallScriptedEventArgs("OnTASpawned", "s", myTrackingName.GetText());
	return true;
}

bool PLG_SupportBarrage::PrivRepairBridge()
{
	PLG_Game* game = PLG_Game::GetCurrent();
	const TVNG_GameObject_DestroyableContainer* objects = game ? game->GetDestroyables() : nullptr;
	TVNG_Bridge* bridge = nullptr;
	// Stops at the first bridge in reach, which need not be the nearest. Height is ignored.
	for (s32 i = 0; objects && !bridge && i < objects->Count(); ++i)
	{
		TVNG_GameObject_Destroyable* object = objects->GetObject(i);
		const QC_Vector3f& position = *object->GetPosition();
		const f32 dx = position.x - myTargetPos[0];
		const f32 dz = position.z - myTargetPos[2];
		// The object type is checked before the cast below, which does no check of its own.
		// Comparing squares avoids a root.
		if (object->GetObjectType() == TVNG_Bridge::ourObjectType && dx * dx + dz * dz <= TVNG_Bridge::ourRepairReach * TVNG_Bridge::ourRepairReach)
			bridge = static_cast<TVNG_Bridge*>(object);
	}
	// The team passed is the support thing's, not the owner's.
	if (bridge && bridge->Repair(mySupport.GetTeam()))
		return true;
	// Nothing was repaired: the owner gets the weapon back.
	PLG_PlayerContainer* players = locPlayers();
	const PLCO_IPlayer* owner = myOwner ? myOwner->myPlayer : nullptr;
	const PLCO_PlayerInfo* info = owner ? owner->GetPlayerInfo() : nullptr;
	// What is given back is honors: the value of the level used, for the owner's role, or role 0
	// without player info. The false that follows ends the barrage through PrivActivate.
	if (players && myOwner)
		(void)players->ChangeHonors(*myOwner, mySupport.GetLevelValue(myUpgradeLevel - 1, info ? info->myRoleId : 0));
	return false;
}

void PLG_SupportBarrage::PrivSendMarker()
{
	// Set even when there is no marker manager, so the marker is not tried again on later updates.
	myMarkerSentFlag = 1;
	TVNG_SupportMarkerManager* markers = TVNG_SupportMarkerManager::ourInstance;
	if (!markers)
		return;
	TVNG_SupportMarkerManager::Marker marker;
	marker.myId = markers->GetNextId();
	markers->AdvanceNextId();
	// The marker's life is extended by the wait before activation: 10 seconds to live and 3 to
	// wait give 13.
	marker.myTimeLeft = mySupport.GetMarkerTimeToLive() + mySupport.GetTimeBeforeActivation();
	marker.myTeam = PrivOwnerTeam();
	marker.myPlayerSlot = PrivOwnerSlot();
	marker.mySupport = &mySupport;
	marker.myPosition.Set(myTargetPos[0], myTargetPos[1], myTargetPos[2]);
	marker.myValue = u32(myUpgradeLevel);
	marker.myDirection.Set(myTargetArea.myDirection[0], myTargetArea.myDirection[1], myTargetArea.myDirection[2]);
	markers->AddMarker(marker);
}

// Picks a random unit around the target point and remembers its id, so one barrage does not choose
// the same unit twice. Null when no unit qualifies.
const PLG_Unit* PLG_SupportBarrage::PrivChooseHomingTarget()
{
	PLG_Game* game = PLG_Game::GetCurrent();
	if (!game || game->AreAllUnitsDisabled())
		return nullptr;
	const QC_Vector3f target(myTargetPos[0], myTargetPos[1], myTargetPos[2]);
	QC_GrowingArray<const PLG_Unit*> candidates;
	(void)candidates.Init(10, 10);
	for (const PLG_Unit* unit : game->GetUnits().GetUnitsInRadius(target, f32(mySupport.GetDeviationRadius())))
		(void)candidates.Add(unit);
	const s32 ownTeam = PrivOwnerTeam();
	// Dropped entries are overwritten by the last one and the array shrinks, so the index must
	// stay put to test the entry moved in. Of four units with the second dropped, the fourth takes
	// its place and is looked at next.
	for (s32 i = 0; i < candidates.Count();)
	{
		const PLG_Unit& unit = *candidates[i];
		const s32 kind = unit.GetUnitType();
		// Leaves out the owner's team, unit kinds the weapon cannot target, and units already
		// chosen.
		const bool droppedFlag = unit.GetTeam() == ownTeam || (kind == KIND_INFANTRY && !mySupport.CanTargetInfantry()) ||
			(kind == KIND_GROUND && !mySupport.CanTargetGroundUnits()) ||
			(kind == KIND_AIR && !mySupport.CanTargetAirUnits()) || locContains(myUsedTargets, u32(unit.GetUnitId()));
		if (!droppedFlag)
		{
			++i;
			continue;
		}
		candidates[i] = candidates[candidates.Count() - 1];
		(void)candidates.SetSize(candidates.Count() - 1);
	}
	if (candidates.Count() == 0)
		return nullptr;
	s32 index = s32(QC_Random::GetFloat() * f32(candidates.Count()));
	// Guards against a random value of exactly 1: with three candidates 0.99 gives index 2, but
	// 1.0 would give 3, past the end.
	index = index >= candidates.Count() ? candidates.Count() - 1 : index;
	(void)myUsedTargets.Add(u32(candidates[index]->GetUnitId()));
	return candidates[index];
}

bool PLG_SupportBarrage::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	for (s32 i = 0; i < myUsedTargets.Count(); ++i)
	{
		// The dynamic members share one type name and are told apart by a number starting at 1.
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locUsedTargetMember, u32(i + 1));
		if (!member)
			return false;
		member->AddIntParameter("id", s32(myUsedTargets[i]));
	}
	return true;
}

bool PLG_SupportBarrage::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	if (std::strcmp(aMember.GetTypeName(), locUsedTargetMember) != 0)
		return false;
	const s32 id = aMember.GetIntParameter("id");
	// The id must fit the unit table, and a shell chooses at most one unit, so there cannot be
	// more saved targets than the weapon has projectiles.
	if (id < 0 || id >= s32(PLG_UnitContainer::MAX_UNITS) || myUsedTargets.Count() >= mySupport.GetNumberOfProjectiles())
	{
		QC_ERROR("PLG_SupportBarrage: saved homing target %d refused", id);
		return false;
	}
	return myUsedTargets.Add(u32(id));
}

void PLG_SupportBarrage::PrivTellOpponents(f32 anElapsed)
{
	if (PLG_PlayerContainer* players = locPlayers())
	{
		players->SupportThingSpawnedDelayed(mySupport.GetNameHash(), myTargetPos[0], myTargetPos[1], myTargetPos[2],
			u32(myUpgradeLevel), myTargetArea.myDirection[0], myTargetArea.myDirection[1], myTargetArea.myDirection[2],
			anElapsed, PrivOwnerTeam(), false);
	}
}

// Spreads shells at random across the width but in even steps along the length, and moves on to
// the next step with each call.
QC_Vector3f PLG_SupportBarrage::PrivNextAreaPoint()
{
	f32 x = myTargetArea.myWidth * QC_Random::GetFloat() - myTargetArea.myWidth * 0.5f;
	// Steps start at the area's centre and run along its direction: a length of 100 and 10 shells
	// give 0, 10, 20 and so on up to 90. Without a count the division is skipped.
	f32 z = myTargetArea.myCount > 0.0f ? myTargetArea.myLength * f32(myTargetArea.myNext) / myTargetArea.myCount : 0.0f;
	locTurn(-locWrap(locHeading(myTargetArea.myDirection)), x, z);
	x += myTargetArea.myCentre[0];
	z += myTargetArea.myCentre[2];
	// Taken before it is known whether a shell will fly, so a homing shell without a target still
	// uses up its step.
	++myTargetArea.myNext;
	const PLCO_Map* map = PLCO_Map::GetInstance();
	return QC_Vector3f(x, map ? map->GetGroundY(x, z, false, true) : 0.0f, z);
}

// Spends one shell and sets the time of the next. False only when the projectile maker refused it,
// in which case neither the count nor the time changes.
bool PLG_SupportBarrage::PrivFireShell(f32 aNow)
{
	// The launch point follows the weapon's spline by the time since myStartTime, so successive
	// shells can start from different places.
	const QC_Vector3f offset = mySupport.GetSplinePosition(aNow - myStartTime);
	f32 offsetX = offset.x;
	f32 offsetZ = offset.z;
	// The added half turn makes a positive z offset lie behind the target, against the direction
	// of the barrage.
	locTurn(-locWrap(locHeading(myDirection) + locPi), offsetX, offsetZ);
	const QC_Vector3f start(myTargetPos[0] + offsetX, myTargetPos[1] + offset.y + mySupport.GetStartHeight(), myTargetPos[2] + offsetZ);
	QC_Vector3f aim = PrivNextAreaPoint();
	// For a homing weapon the same radius is the search range in PrivChooseHomingTarget, so its
	// area point gets no scatter.
	if (mySupport.GetProjectileType() != PLCO_SupportThing::PROJECTILE_HOMING)
	{
		const f32 radius = f32(mySupport.GetDeviationRadius());
		// Scatters over a square rather than a circle: with radius 10, a random value of 0.25
		// moves the aim by -5.
		aim.x = (aim.x - radius) + QC_Random::GetFloat() * 2.0f * radius;
		aim.z = (aim.z - radius) + QC_Random::GetFloat() * 2.0f * radius;
	}
	QC_Vector3f velocity(aim.x - start.x, aim.y - start.y, aim.z - start.z);
	const f32 length = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z);
	// A start that coincides with the aim gives a zero velocity instead of a division by zero.
	const f32 scale = length > 0.0f ? mySupport.GetSpeed() / length : 0.0f;
	velocity.Set(velocity.x * scale, velocity.y * scale, velocity.z * scale);

	PLG_ISupportProjectiles::Shell shell;
	shell.myKind = mySupport.GetProjectileType();
	shell.myStart = start;
	shell.myVelocity = velocity;
	shell.myAim = aim;
	shell.myOwnerSlot = PrivOwnerSlot();
	shell.myTacticalAidId = myTacticalAidId;
	shell.mySupport = &mySupport;
	shell.myBarrageValue = myUpgradeLevel;
	shell.myHeading = std::atan2(-myDirection[0], -myDirection[2]);
	shell.myScriptName = GetTrackingName();
	shell.myScriptValue = myNumberOfProjectilesLeft;
	bool fireFlag = true;
	if (shell.myKind == PLCO_SupportThing::PROJECTILE_HOMING)
	{
		// Without a unit to fly at, the shell is spent unfired.
		const PLG_Unit* target = PrivChooseHomingTarget();
		fireFlag = target != nullptr;
		if (target)
		{
			const QC_Vector3f& at = *target->GetPosition();
			QC_Vector3f toTarget(at.x - start.x, at.y - start.y, at.z - start.z);
			const f32 distance = std::sqrt(toTarget.x * toTarget.x + toTarget.y * toTarget.y + toTarget.z * toTarget.z);
			const f32 speed = distance > 0.0f ? mySupport.GetSpeed() / distance : 0.0f;
			// Replaces the velocity toward the area point with one straight at the unit's present
			// position, at the same speed.
			shell.myVelocity.Set(toTarget.x * speed, toTarget.y * speed, toTarget.z * speed);
			shell.myTargetId = target->GetUnitId();
		}
	}
	// A homing shell without a target skips the maker and counts as spent. With no maker present
	// the count also runs down, so the barrage still ends.
	if (fireFlag && myProjectiles && !myProjectiles->CreateSupportProjectile(shell))
		return false;
	TVNG_Python* script = TVNG_Python::ourInstance;
	// Called before the count drops, so the first of 5 shells reports 5. Shells spent without a
	// target are reported as well.
	if (script && shell.myScriptName[0])
		(void)script->CallScriptedEventArgs("OnTAProjectile", "si", shell.myScriptName, myNumberOfProjectilesLeft);
	--myNumberOfProjectilesLeft;
	// Counted from this update, not from the planned time: a shell due at 110 but fired at 110.2
	// with an interval of 1 puts the next at 111.2.
	myTimeOfNextProjectile = aNow + mySupport.GetRateOfFire();
	return true;
}
