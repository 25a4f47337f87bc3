// The game's one owner of projectiles in flight. It makes them for shooters
// (PLG_IShooterProjectiles) and support barrages (PLG_ISupportProjectiles),
// keeps them in three lists by kind (straight, ballistic, homing), tells
// every present player about each new one, steps them in the game's update
// and removes them: when they finish, singly, per player, all at once, or
// when an anti-projectile cloud catches one.
//
// It also holds the hit-effect names of the map's hit effects file (the
// map data's "myHitEffectsFile"; in it "myHitEffects" is an array whose
// entries' "myName" give the names, a name's index being its place in the
// file). A projectile's hit effect is such an index, -1 for none.
//
// While it lives it is the process's shooter and support projectiles
// (the interfaces' ourInstance). The game makes one per match; the services
// are borrowed. The ids shots take count on per match from 0 and are saved
// (persistent type "PLG_ProjectileContainer", member "myNextProjectileId"),
// so that a match played twice, or loaded, names its shots alike; every shot
// in flight is saved as a dynamic member "PLG_Projectile" keyed by its id + 1
// (PLG_Projectile::Persist) and made again, in its list, when a match loads.
// A bad record fails the load. Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "PLG_IPlayerContainerListener.h"
#include "PLG_ISupportProjectiles.h"
#include "PLG_Projectile.h"
#include "PLG_ShooterServices.h"
#include "QC_GrowingArray.h"
#include "QC_HashMap.h"
#include "QC_Str.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class PLCO_MissionInfo;
class PLCO_SupportThing;

class PLG_ProjectileContainer : public PLG_IShooterProjectiles,
								public PLG_ISupportProjectiles,
								public PLG_IPlayerContainerListener,
								public PLCO_Persistent<PLG_ProjectileContainer>
{
public:
	static constexpr const char* ourPersistentTypeName = "PLG_ProjectileContainer";

	enum List : s32
	{
		LIST_STRAIGHT = 0,
		LIST_BALLISTIC = 1,
		LIST_HOMING = 2,
		NUM_LISTS = 3,
	};
	// The homing value of support homing shots.
	static constexpr f32 ourSupportHomingValue = 70.0f;

	// One support shot (for the barrage's three kinds).
	struct SupportShot
	{
		QC_Vector3f myStart;
		QC_Vector3f myVelocity;
		u8 myOwnerSlot = PLG_ProjectileValues::GAME_SLOT;
		s32 myTacticalAidId = -1;
		// Gives the death parasites and the hit effect; not null.
		const PLCO_SupportThing* mySupport = nullptr;
		s32 myUpgradeLevel = 0;
		f32 myHeading = 0.0f;
		const char* myScriptName = "";
		s32 myScriptValue = 0;
		bool myIgnoreForestDamageReductionFlag = false;
	};

	// Reads the hit-effect names of aMission's map (null: none; a file that
	// cannot be loaded is logged and leaves the table empty) and publishes
	// the container. someServices go to every projectile; the services'
	// player container, when there is one, hears it first of its listeners,
	// so that a leaving player's shots go before its units.
	PLG_ProjectileContainer(const PLG_ProjectileServices& someServices, const PLCO_MissionInfo* aMission);
	// Clear, and the published pointers go.
	~PLG_ProjectileContainer() override;
	PLG_ProjectileContainer(const PLG_ProjectileContainer&) = delete;
	PLG_ProjectileContainer& operator=(const PLG_ProjectileContainer&) = delete;

	// Shots of a unit's shooter: false (nothing sent) when the projectile or
	// its mover cannot be made.
	[[nodiscard]] bool CreateStraightProjectile(const Shot& aShot) override;
	[[nodiscard]] bool CreateBallisticProjectile(const Shot& aShot) override;
	// A homing shot at unit or object aTargetId: a unit's counter of
	// incoming projectiles goes up by one.
	[[nodiscard]] bool CreateHomingProjectileAtUnit(const Shot& aShot, u16 aTargetId, f32 aHomingValue) override;
	[[nodiscard]] bool CreateHomingProjectileAtPosition(const Shot& aShot, const QC_Vector3f& aTarget, f32 aHomingValue) override;

	// Support shots: no shooting unit, shooter index -1, friendly fire.
	[[nodiscard]] bool CreateStraightSupportProjectile(const SupportShot& aShot);
	[[nodiscard]] bool CreateBallisticSupportProjectile(const SupportShot& aShot);
	[[nodiscard]] bool CreateHomingSupportProjectile(const SupportShot& aShot, u16 aTargetId);
	// A barrage's shell by its kind; false for an unknown kind or a failed
	// creation. A homing shell without a target unit makes no shot and
	// answers true (the shell is spent).
	[[nodiscard]] bool CreateSupportProjectile(const Shell& aShell) override;

	// Steps every projectile of list aList (a List); finished ones are
	// destroyed, the list's last taking the gap and stepping in the same pass.
	void Update(s32 aList);
	// The three lists in order.
	void Update();
	// Destroys and deletes aProjectile; false when no list holds it.
	bool RemoveProjectile(PLG_Projectile* aProjectile);
	// RemoveProjectile, and when it was held the players hear AntiProjectile.
	void AntiProjectile(PLG_Projectile* aProjectile);
	// Appends the homing shots whose position lies strictly within aRadius of
	// (aX, aZ) in the plane; true when any was found. Straight and ballistic
	// shots are never collected.
	bool FindInRadius(f32 aRadius, f32 aX, f32 aZ, QC_GrowingArray<PLG_Projectile*>& aResult) const;
	// Destroys every projectile of owner slot aSlot.
	void RemovePlayerProjectiles(u32 aSlot);
	// The leaving player's shots in flight go (RemovePlayerProjectiles with
	// its slot).
	void PlayerLeaving(const PLG_Player* aRecord) override;
	// Destroys every projectile, the last of each list first; no event.
	void Clear();

	// The index of a hit-effect name (exact text), -1 when absent.
	s32 GetHitEffectIndex(const char* aName);
	// The hit effect of the current ammunition of shooter aShooterIndex of
	// unit aUnitId; -1 for ids from 512, a missing unit or shooter.
	s32 GetShooterHitEffectIndex(u16 aUnitId, s32 aShooterIndex);
	s32 GetHitEffectCount() const { return myHitEffectNames.Count(); }

	const QC_GrowingArray<PLG_Projectile*>& GetList(s32 aList) const { return myLists[aList]; }
	s32 CountProjectiles() const;

	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

private:
	void PrivReadHitEffects(const PLCO_MissionInfo* aMission);
	PLG_Projectile* PrivAdd(s32 aList, PLCO_ProjectileMover* aMover, const PLG_ProjectileValues& someValues);
	PLG_ProjectileValues PrivShotValues(const Shot& aShot, bool aFriendlyFireFlag);
	PLG_ProjectileValues PrivSupportValues(const SupportShot& aShot);
	void PrivRaiseIncoming(u16 aTargetId);
	static void PrivDelete(PLG_Projectile* aProjectile);

	PLG_ProjectileServices myServices;
	// The id of the next projectile (saved).
	u32 myNextId = 0;
	QC_GrowingArray<PLG_Projectile*> myLists[NUM_LISTS];
	// Copies of the names looked up, with their indices (-1 included).
	QC_HashMap<const char*, s32> myNameCache;
	QC_GrowingArray<QC_Str<char>> myHitEffectNames;
};
