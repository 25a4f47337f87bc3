/*
 * Creates, steps, saves and deletes the shots in flight, kept in one list per kind of mover. A
 * Create method builds a mover and a set of values, PrivAdd turns them into a numbered shot on a
 * list, and only then are the players told of it through the player container. Update steps a list
 * and drops the shots that are finished; removal by pointer, by player or by Clear also ends in
 * PrivDelete. Saving writes one record per shot, and CreateDynamicMember puts a restored shot back
 * on its list under its old id. The container also turns hit-effect names into the indices the
 * shots carry.
 */
#include "PLG_ProjectileContainer.h"

#include "Ice.h"
#include "PLCO_Map.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_ProjectileMover.h"
#include "PLCO_SupportThing.h"
#include "PLCO_UnitType.h"
#include "PLG_HomingProjectileMover.h"
#include "PLG_MultipleShooter.h"
#include "PLG_PlayerContainer.h"
#include "PLG_Shooter.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "QC_Debug.h"

#include <cstring>
#include <new>

namespace
{
	constexpr s32 locListCapacity = 75;
	constexpr s32 locListGrowth = 50;
	// The type name written with each saved shot and compared again in CreateDynamicMember.
	// Changing it makes records saved under the old name be refused.
	constexpr const char* locProjectileMember = "PLG_Projectile";

	// The loaded map seen as ground for the movers; null while there is no map, which the callers
	// take as "no shot can be made".
	const PLCO_IMapGround* locGround()
	{
		return PLCO_Map::GetInstance();
	}

	// Gives null without a map or without memory. PrivAdd accepts that null, so the Create methods
	// need only one failure check.
	template <typename MoverT>
	PLCO_ProjectileMover* locMakeMover(const QC_Vector3f& aStart, const QC_Vector3f& aVelocity)
	{
		const PLCO_IMapGround* ground = locGround();
		return ground ? new (std::nothrow) MoverT(aStart, aVelocity, *ground) : nullptr;
	}
}

// The hit-effect names are read before LoadMembers, because CreateDynamicMember refuses a shot
// whose hit-effect index is not below the number of names. Registering as the shooters' and the
// support weapons' instance comes last, when the lists and names are ready.
PLG_ProjectileContainer::PLG_ProjectileContainer(const PLG_ProjectileServices& someServices, const PLCO_MissionInfo* aMission)
	: myServices(someServices)
{
	for (QC_GrowingArray<PLG_Projectile*>& list : myLists)
		(void)list.Init(locListCapacity, locListGrowth);
	(void)myHitEffectNames.Init(16, 16);
	PrivReadHitEffects(aMission);
	// Registered by address, so myNextId must stay a member that lives as long as the container.
	AddMemoryMember("myNextProjectileId", &myNextId);
	(void)LoadMembers();
	PLG_IShooterProjectiles::ourInstance = this;
	PLG_ISupportProjectiles::ourInstance = this;
	if (myServices.myPlayers)
		myServices.myPlayers->SetListener(PLG_PlayerContainer::LISTENER_PROJECTILES, this);
}

// The shots go first, while the instances and the player listener are still in place. Each
// registration is then cleared only if it still points here, so that a container registered since
// then keeps its own.
PLG_ProjectileContainer::~PLG_ProjectileContainer()
{
	Clear();
	if (PLG_IShooterProjectiles::ourInstance == this)
		PLG_IShooterProjectiles::ourInstance = nullptr;
	if (PLG_ISupportProjectiles::ourInstance == this)
		PLG_ISupportProjectiles::ourInstance = nullptr;
	if (myServices.myPlayers && myServices.myPlayers->GetListener(PLG_PlayerContainer::LISTENER_PROJECTILES) == this)
		myServices.myPlayers->SetListener(PLG_PlayerContainer::LISTENER_PROJECTILES, nullptr);
}

// Fills myHitEffectNames in file order; the position in "myHitEffects" is the index that shots
// carry and save. Without a file the array stays empty, so name lookups give -1.
void PLG_ProjectileContainer::PrivReadHitEffects(const PLCO_MissionInfo* aMission)
{
	const char* fileName = aMission ? aMission->GetMapText("myHitEffectsFile") : nullptr;
	Ice* root = fileName && fileName[0] ? Ice::Create(fileName) : nullptr;
	if (!root)
	{
		QC_ERROR("Missing hit effects file");
		return;
	}
	const Ice* list = Ice::GetMember(root, "myHitEffects", Ice::FAIL_SILENT);
	const u32 count = Ice::GetNumMembers(list, true);
	for (u32 i = 0; i < count; ++i)
	{
		const char* name = Ice::GetMemberValue(Ice::GetMemberAtIndex(list, i), "myName", Ice::FAIL_SILENT);
		// An entry without a name is still added, as an empty string. Skipping it would shift the
		// indices of all entries after it.
		if (!myHitEffectNames.Add(QC_Str<char>(name ? name : "")))
			QC_ERROR("PLG_ProjectileContainer::PLG_ProjectileContainer(): no room for hit effect %u", i);
	}
	Ice::Delete(root);
}

// Owns aMover from the call on, whatever the result: it is deleted here when the shot cannot be
// allocated, and by the shot's Destroy when the list has no room. Callers must not touch the mover
// after a null result.
PLG_Projectile* PLG_ProjectileContainer::PrivAdd(s32 aList, PLCO_ProjectileMover* aMover, const PLG_ProjectileValues& someValues)
{
	if (!aMover)
		return nullptr;
	PLG_Projectile* projectile = new (std::nothrow) PLG_Projectile(myNextId);
	if (!projectile)
	{
		delete aMover;
		return nullptr;
	}
	// The number is used up even if the list then refuses the shot. If shot 41 fails to get in,
	// the next one is 42, so ids may have gaps.
	++myNextId;
	projectile->Init(aMover, myServices, someValues);
	if (!myLists[aList].Add(projectile))
	{
		PrivDelete(projectile);
		return nullptr;
	}
	return projectile;
}

// The shot must already be off its list, since the pointer is dead afterwards. Destroy deletes the
// mover and may call the script; it runs once, so the destructor does not repeat it.
void PLG_ProjectileContainer::PrivDelete(PLG_Projectile* aProjectile)
{
	aProjectile->Destroy();
	delete aProjectile;
}

// Values for a unit's shot. The Create methods pass aFriendlyFireFlag as true for ballistic shots
// and false for straight and homing ones.
PLG_ProjectileValues PLG_ProjectileContainer::PrivShotValues(const Shot& aShot, bool aFriendlyFireFlag)
{
	PLG_ProjectileValues values;
	values.myOwnerSlot = aShot.myPlayerSlot;
	values.myShootingUnitId = aShot.myUnitId;
	values.myShooterIndex = aShot.myShooterIndex;
	values.myDeathParasites = aShot.myParasites;
	values.myFriendlyFireFlag = aFriendlyFireFlag;
	values.myIgnoreForestDamageReductionFlag = aShot.myIgnoreForestDamageReductionFlag;
	values.myHitEffect = GetShooterHitEffectIndex(aShot.myUnitId, aShot.myShooterIndex);
	const PLG_UnitContainer* units = PLG_UnitContainer::ourInstance;
	const PLG_Unit* unit = units ? units->GetUnit(aShot.myUnitId) : nullptr;
	// Read at launch and kept with the shot; 0 when the unit or its type cannot be found.
	values.myUnitTypeKey = unit && unit->GetType() ? unit->GetType()->GetNameHash() : 0;
	return values;
}

// Values for a support shot. The shooting unit and shooter index keep their defaults, NO_UNIT and
// -1. A null mySupport is accepted and gives no death parasites, hit effect -1 and support id 0.
PLG_ProjectileValues PLG_ProjectileContainer::PrivSupportValues(const SupportShot& aShot)
{
	PLG_ProjectileValues values;
	values.myOwnerSlot = aShot.myOwnerSlot;
	values.myTacticalAidId = aShot.myTacticalAidId;
	values.myDeathParasites = aShot.mySupport ? aShot.mySupport->GetParasites() : nullptr;
	values.myFriendlyFireFlag = true;
	values.myIgnoreForestDamageReductionFlag = aShot.myIgnoreForestDamageReductionFlag;
	values.myHeading = aShot.myHeading;
	values.myScriptName = aShot.myScriptName;
	values.myScriptValue = aShot.myScriptValue;
	values.myHitEffect = aShot.mySupport ? GetHitEffectIndex(aShot.mySupport->GetHitEffect()) : -1;
	values.mySupportId = aShot.mySupport ? aShot.mySupport->GetNameHash() : 0;
	return values;
}

// Tells the target unit that a homing shot is on its way; an id without a unit is ignored. Called
// only once the shot is on its list, so a failed creation does not count against the target.
void PLG_ProjectileContainer::PrivRaiseIncoming(u16 aTargetId)
{
	const PLG_UnitContainer* units = PLG_UnitContainer::ourInstance;
	if (PLG_Unit* unit = units ? units->GetUnit(aTargetId) : nullptr)
		unit->AddIncomingProjectile();
}

// True means the shot exists. The players are told after PrivAdd because the message carries the
// id given there; without a player container the shot still flies.
bool PLG_ProjectileContainer::CreateStraightProjectile(const Shot& aShot)
{
	const PLG_Projectile* projectile =
		PrivAdd(LIST_STRAIGHT, locMakeMover<PLCO_StraightProjectileMover>(aShot.myStart, aShot.myVelocity), PrivShotValues(aShot, false));
	if (!projectile)
		return false;
	if (myServices.myPlayers)
		myServices.myPlayers->ProjectileStraightCreate(projectile->GetId(), aShot.myStart.x, aShot.myStart.y, aShot.myStart.z,
			aShot.myVelocity.x, aShot.myVelocity.y, aShot.myVelocity.z, u16(aShot.myShooterIndex), aShot.myUnitId);
	return true;
}

bool PLG_ProjectileContainer::CreateBallisticProjectile(const Shot& aShot)
{
	const PLG_Projectile* projectile =
		PrivAdd(LIST_BALLISTIC, locMakeMover<PLCO_BallisticProjectileMover>(aShot.myStart, aShot.myVelocity), PrivShotValues(aShot, true));
	if (!projectile)
		return false;
	if (myServices.myPlayers)
		myServices.myPlayers->ProjectileBallisticCreate(projectile->GetId(), aShot.myStart.x, aShot.myStart.y, aShot.myStart.z,
			aShot.myVelocity.x, aShot.myVelocity.y, aShot.myVelocity.z, u16(aShot.myShooterIndex), aShot.myUnitId);
	return true;
}

bool PLG_ProjectileContainer::CreateHomingProjectileAtUnit(const Shot& aShot, u16 aTargetId, f32 aHomingValue)
{
	const PLCO_IMapGround* ground = locGround();
	PLCO_ProjectileMover* mover =
		ground ? PLG_HomingProjectileMover::CreateAtUnit(aShot.myStart, aShot.myVelocity, aHomingValue, aTargetId, *ground) : nullptr;
	const PLG_Projectile* projectile = PrivAdd(LIST_HOMING, mover, PrivShotValues(aShot, false));
	if (!projectile)
		return false;
	PrivRaiseIncoming(aTargetId);
	if (myServices.myPlayers)
		myServices.myPlayers->ProjectileHomingUnitCreate(projectile->GetId(), aShot.myStart.x, aShot.myStart.y, aShot.myStart.z,
			aShot.myVelocity.x, aShot.myVelocity.y, aShot.myVelocity.z, u16(aShot.myShooterIndex), aHomingValue, aTargetId, aShot.myUnitId);
	return true;
}

// Homes on a fixed point, so no unit has an incoming shot raised.
bool PLG_ProjectileContainer::CreateHomingProjectileAtPosition(const Shot& aShot, const QC_Vector3f& aTarget, f32 aHomingValue)
{
	const PLCO_IMapGround* ground = locGround();
	PLCO_ProjectileMover* mover =
		ground ? PLG_HomingProjectileMover::CreateAtPosition(aTarget, aShot.myStart, aShot.myVelocity, aHomingValue, *ground) : nullptr;
	const PLG_Projectile* projectile = PrivAdd(LIST_HOMING, mover, PrivShotValues(aShot, false));
	if (!projectile)
		return false;
	if (myServices.myPlayers)
		myServices.myPlayers->ProjectileHomingTargetCreate(projectile->GetId(), aShot.myStart.x, aShot.myStart.y, aShot.myStart.z,
			aShot.myVelocity.x, aShot.myVelocity.y, aShot.myVelocity.z, u16(aShot.myShooterIndex), aHomingValue, aTarget.x, aTarget.y,
			aTarget.z, aShot.myUnitId);
	return true;
}

bool PLG_ProjectileContainer::CreateStraightSupportProjectile(const SupportShot& aShot)
{
	const PLG_Projectile* projectile =
		PrivAdd(LIST_STRAIGHT, locMakeMover<PLCO_StraightProjectileMover>(aShot.myStart, aShot.myVelocity), PrivSupportValues(aShot));
	if (!projectile)
		return false;
	// The name hash is sent as a signed number; the cast keeps its 32 bits, so the receiver can
	// turn it back into the same hash.
	if (myServices.myPlayers)
		myServices.myPlayers->ProjectileStraightSupportCreate(projectile->GetId(), s32(aShot.mySupport ? aShot.mySupport->GetNameHash() : 0),
			aShot.myStart.x, aShot.myStart.y, aShot.myStart.z, aShot.myVelocity.x, aShot.myVelocity.y, aShot.myVelocity.z,
			u32(aShot.myUpgradeLevel));
	return true;
}

bool PLG_ProjectileContainer::CreateBallisticSupportProjectile(const SupportShot& aShot)
{
	const PLG_Projectile* projectile =
		PrivAdd(LIST_BALLISTIC, locMakeMover<PLCO_BallisticProjectileMover>(aShot.myStart, aShot.myVelocity), PrivSupportValues(aShot));
	if (!projectile)
		return false;
	if (myServices.myPlayers)
		myServices.myPlayers->ProjectileBallisticSupportCreate(projectile->GetId(), s32(aShot.mySupport ? aShot.mySupport->GetNameHash() : 0),
			aShot.myStart.x, aShot.myStart.y, aShot.myStart.z, aShot.myVelocity.x, aShot.myVelocity.y, aShot.myVelocity.z,
			u32(aShot.myUpgradeLevel));
	return true;
}

// Support shots have no homing value of their own: the mover and the message both use
// ourSupportHomingValue, and must go on using the same one for the two sides to agree.
bool PLG_ProjectileContainer::CreateHomingSupportProjectile(const SupportShot& aShot, u16 aTargetId)
{
	const PLCO_IMapGround* ground = locGround();
	PLCO_ProjectileMover* mover =
		ground ? PLG_HomingProjectileMover::CreateAtUnit(aShot.myStart, aShot.myVelocity, ourSupportHomingValue, aTargetId, *ground) : nullptr;
	const PLG_Projectile* projectile = PrivAdd(LIST_HOMING, mover, PrivSupportValues(aShot));
	if (!projectile)
		return false;
	PrivRaiseIncoming(aTargetId);
	if (myServices.myPlayers)
		myServices.myPlayers->ProjectileHomingSupportCreate_Unit(projectile->GetId(),
			s32(aShot.mySupport ? aShot.mySupport->GetNameHash() : 0), aShot.myStart.x, aShot.myStart.y, aShot.myStart.z,
			aShot.myVelocity.x, aShot.myVelocity.y, aShot.myVelocity.z, ourSupportHomingValue, aTargetId, u32(aShot.myUpgradeLevel));
	return true;
}

// Repacks a barrage's shell as a SupportShot and picks the Create method by its kind. Unlike those
// methods it refuses a null mySupport, which it reads for the forest flag. An unknown kind gives
// false.
bool PLG_ProjectileContainer::CreateSupportProjectile(const Shell& aShell)
{
	if (!aShell.mySupport)
		return false;
	SupportShot shot;
	shot.myStart = aShell.myStart;
	shot.myVelocity = aShell.myVelocity;
	shot.myOwnerSlot = aShell.myOwnerSlot;
	shot.myTacticalAidId = aShell.myTacticalAidId;
	shot.mySupport = aShell.mySupport;
	shot.myUpgradeLevel = aShell.myBarrageValue;
	shot.myHeading = aShell.myHeading;
	shot.myScriptName = aShell.myScriptName;
	shot.myScriptValue = aShell.myScriptValue;
	shot.myIgnoreForestDamageReductionFlag = aShell.mySupport->IgnoresForestDamageReduction();
	switch (aShell.myKind)
	{
	case PLCO_SupportThing::PROJECTILE_STRAIGHT:
		return CreateStraightSupportProjectile(shot);
	case PLCO_SupportThing::PROJECTILE_BALLISTIC:
		return CreateBallisticSupportProjectile(shot);
	case PLCO_SupportThing::PROJECTILE_HOMING:
		// A barrage that found no target spends the shell without a shot.
		return aShell.myTargetId >= PLG_UnitContainer::MAX_UNITS || CreateHomingSupportProjectile(shot, aShell.myTargetId);
	default:
		return false;
	}
}

// Steps the shots of one list; an index outside the lists does nothing. The count is read anew on
// each turn because a shot's effects can change the list during the pass. With A, B, C in the list
// and A finished, C moves to place 0 and i stays 0, so the order is A, C, B.
void PLG_ProjectileContainer::Update(s32 aList)
{
	if (aList < 0 || aList >= NUM_LISTS)
		return;
	QC_GrowingArray<PLG_Projectile*>& list = myLists[aList];
	s32 i = 0;
	while (i < list.Count())
	{
		PLG_Projectile* projectile = list[i];
		if (projectile->Update())
			++i;
		else if (list[i] == projectile)
		{
			// The last takes the gap and is stepped next, in this pass.
			list[i] = list[list.Count() - 1];
			(void)list.SetSize(list.Count() - 1);
			// Deleted only after the list is whole again, so a script call made by Destroy does
			// not find the dying shot in it.
			PrivDelete(projectile);
		}
		else
		{
			// Its effects removed projectiles of this list before it.
			(void)RemoveProjectile(projectile);
		}
	}
}

void PLG_ProjectileContainer::Update()
{
	for (s32 list = 0; list < NUM_LISTS; ++list)
		Update(list);
}

// Looks in each list, so the caller need not know the shot's kind. Deletes the shot and returns
// true if a list held it; otherwise returns false and deletes nothing.
bool PLG_ProjectileContainer::RemoveProjectile(PLG_Projectile* aProjectile)
{
	for (QC_GrowingArray<PLG_Projectile*>& list : myLists)
	{
		if (list.RemoveCyclic(aProjectile))
		{
			PrivDelete(aProjectile);
			return true;
		}
	}
	return false;
}

void PLG_ProjectileContainer::AntiProjectile(PLG_Projectile* aProjectile)
{
	// Read before the removal, which deletes the shot. The 0 for a null pointer is sent only if
	// RemoveProjectile reports success.
	const u32 id = aProjectile ? aProjectile->GetId() : 0;
	if (RemoveProjectile(aProjectile) && myServices.myPlayers)
		myServices.myPlayers->AntiProjectile(id);
}

// Looks at homing shots only and measures in the x-z plane, so height does not count. The limit is
// exclusive: with radius 10, a shot 6 and 8 away gives 100 < 100 and is left out. Hits are
// appended to aResult without clearing it, and the pointers hold only until the shots are removed.
bool PLG_ProjectileContainer::FindInRadius(f32 aRadius, f32 aX, f32 aZ, QC_GrowingArray<PLG_Projectile*>& aResult) const
{
	bool foundFlag = false;
	const f32 radius2 = aRadius * aRadius;
	for (PLG_Projectile* projectile : myLists[LIST_HOMING])
	{
		const QC_Vector3f position = projectile->GetPosition();
		const f32 dx = position.x - aX;
		const f32 dz = position.z - aZ;
		if (dx * dx + dz * dz < radius2 && aResult.Add(projectile))
			foundFlag = true;
	}
	return foundFlag;
}

void PLG_ProjectileContainer::RemovePlayerProjectiles(u32 aSlot)
{
	for (QC_GrowingArray<PLG_Projectile*>& list : myLists)
	{
		// Runs backwards so that the last entry, moved into the gap, is one already checked. With
		// A, B, C and B removed, C goes to place 1 and the loop goes on at 0.
		for (s32 i = list.Count() - 1; i >= 0; --i)
		{
			PLG_Projectile* projectile = list[i];
			if (!projectile->BelongsToPlayer(aSlot))
				continue;
			list[i] = list[list.Count() - 1];
			(void)list.SetSize(list.Count() - 1);
			PrivDelete(projectile);
		}
	}
}

// Listener call from the player container, registered in the constructor. A record without a
// player has no slot to match and is ignored.
void PLG_ProjectileContainer::PlayerLeaving(const PLG_Player* aRecord)
{
	if (aRecord && aRecord->myPlayer)
		RemovePlayerProjectiles(aRecord->myPlayer->GetPlayerIndex());
}

void PLG_ProjectileContainer::Clear()
{
	for (QC_GrowingArray<PLG_Projectile*>& list : myLists)
	{
		// Each shot is taken off before it is deleted and the count is read again, so the loop
		// stays right if a deletion changes the list.
		while (list.Count() > 0)
		{
			PLG_Projectile* projectile = list[list.Count() - 1];
			(void)list.SetSize(list.Count() - 1);
			PrivDelete(projectile);
		}
	}
}

// Finds a name's index, -1 for a null or unknown name. With equal names the first entry wins, as
// the search stops at the first match.
s32 PLG_ProjectileContainer::GetHitEffectIndex(const char* aName)
{
	if (!aName)
		return -1;
	s32 index = -1;
	if (myNameCache.Find(aName, index))
		return index;
	for (s32 i = 0; i < myHitEffectNames.Count() && index < 0; ++i)
		if (myHitEffectNames[i] == aName)
			index = i;
	// Misses are cached too, as -1, so an unknown name is searched for once. A name added to
	// myHitEffectNames later would not be seen by such a cached miss.
	myNameCache.GetOrAdd(aName) = index;
	return index;
}

// Follows unit, weapon set, shooter and current ammunition, and gives -1 where a link is missing.
// It reads the ammunition loaded at the time of the call, so it must run at launch, not at impact.
s32 PLG_ProjectileContainer::GetShooterHitEffectIndex(u16 aUnitId, s32 aShooterIndex)
{
	const PLG_UnitContainer* units = PLG_UnitContainer::ourInstance;
	const PLG_Unit* unit = units ? units->GetUnit(aUnitId) : nullptr;
	const PLG_MultipleShooter* weapons = unit ? PLG_MultipleShooter::Of(*unit) : nullptr;
	const PLG_Shooter* shooter = weapons ? weapons->GetShooter(aShooterIndex) : nullptr;
	const PLG_Shooter::AmmoType* ammo = shooter ? shooter->GetCurrentAmmoType() : nullptr;
	return ammo ? GetHitEffectIndex(ammo->myHitEffect) : -1;
}

s32 PLG_ProjectileContainer::CountProjectiles() const
{
	s32 count = 0;
	for (const QC_GrowingArray<PLG_Projectile*>& list : myLists)
		count += list.Count();
	return count;
}

// Stops at the first shot that gets no record or cannot write it; records written before that stay
// in aLump.
bool PLG_ProjectileContainer::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	for (s32 list = 0; list < NUM_LISTS; ++list)
	{
		for (const PLG_Projectile* projectile : myLists[list])
		{
			// The key is the id plus one: shot 0 is saved under key 1.
			PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locProjectileMember, projectile->GetId() + 1);
			if (!member || !projectile->Persist(*member, list))
				return false;
		}
	}
	return true;
}

// Puts one saved shot back. It does not go through PrivAdd: the shot keeps its saved id, myNextId
// is left alone and the players get no create message from here.
bool PLG_ProjectileContainer::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	if (std::strcmp(aMember.GetTypeName(), locProjectileMember) != 0)
	{
		QC_ERROR("PLG_ProjectileContainer::CreateDynamicMember(): unknown member type %s", aMember.GetTypeName());
		return false;
	}
	s32 list = -1;
	PLG_Projectile* projectile = PLG_Projectile::Restore(aMember, myServices, list);
	if (!projectile)
		return false;
	// An index of -1, no hit effect, passes this test. With 12 names, 11 passes and 12 is refused.
	bool badFlag = projectile->GetHitEffect() >= myHitEffectNames.Count();
	for (const QC_GrowingArray<PLG_Projectile*>& shots : myLists)
		for (const PLG_Projectile* shot : shots)
			badFlag = badFlag || shot->GetId() == projectile->GetId();
	// The id check covers all the lists, since the kinds share one numbering. Add runs only for a
	// good shot, so a refused one is on no list when it is deleted.
	if (badFlag || !myLists[list].Add(projectile))
	{
		QC_ERROR("PLG_ProjectileContainer::CreateDynamicMember(): shot %u refused: its id is taken or its hit effect unknown", aMember.GetKey());
		PrivDelete(projectile);
		return false;
	}
	return true;
}
