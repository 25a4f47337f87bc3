// One shot in flight on the authoritative game. It owns its mover (straight,
// ballistic or homing), steps it once a frame, tests the segment flown
// against the units and world objects, and where it hits a unit or object,
// the ground or the water runs the death parasites of its ammunition (the
// game-data entries of its "myParasites" node):
//
//   "PP_DirectDamage"    "myArmorPiercing", "myDamage": damage to the object
//                        hit (none on a ground or water impact)
//   "PP_BlastDamage"     "myBlastSpeed", "myBreakCPFlag", "myExplosionForce",
//                        "myArmorPiercing", "myDamage", "myBlastRadius": an
//                        explosion at the impact point (Explode)
//   "PP_UnitSpawner"     "myUnitType": a unit of that type for the owner
//   "PP_Cloud"           the entry itself: a cloud for the owner
//   "PP_ForestDestroyer" "myDestructionRadius": forest removed around the
//                        impact; also the explosions' destruction radius
//
// An absent member reads 0; "myDamage" is truncated to an integer.
//
// The blast: objects within the radius R take k x damage with the fall-off
// k = 1 - s / R (s the 3-D distance to the object's world centre; with the
// command-line switch "blasttest" k = min(1, 1 / s)), after a delay of
// s / blast speed seconds (blast speed 15 unless the blast entry gives one).
//
// Owner team: the shooting unit's team, else the team of the owner slot's
// player; a shot with neither (the game's own player 255, an empty slot) has
// team 0, which matches no target's team, so its direct damage always lands.
//
// Persistence: the container saves each shot in flight as one record (Persist)
// and makes it again from it (Restore); the death parasites are saved as the
// support weapon's name hash, or the unit type's name hash and the path of
// member indices from the type's "myParasites" node to the ammunition's.
// The projectile container owns them; the
// game, its player container, unit types and cloud container are borrowed.
// Main thread only.
#pragma once

#include "QC_Str.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class Ice;
class PLCO_PersistentDynamicMember;
class PLCO_ProjectileMover;
class PLCO_UnitTypeSet;
class PLG_CloudContainer;
class PLG_Game;
class PLG_Player;
class PLG_PlayerContainer;
class QC_Matrix33;
class TVNG_GameObject;

// What the game hands every projectile.
struct PLG_ProjectileServices
{
	// Null: no game; the shot then hits nothing and blasts reach nothing.
	PLG_Game* myGame = nullptr;
	PLG_PlayerContainer* myPlayers = nullptr;
	const PLCO_UnitTypeSet* myUnitTypes = nullptr;
	PLG_CloudContainer* myClouds = nullptr;
};

// What the creator of a shot gives it.
struct PLG_ProjectileValues
{
	enum : u16
	{
		NO_UNIT = 512,
	};
	enum : u8
	{
		// The game's own player.
		GAME_SLOT = 255,
	};

	// 0 to 15, or GAME_SLOT.
	u8 myOwnerSlot = GAME_SLOT;
	// -1 for shots of a unit's shooter; a support barrage's key otherwise.
	s32 myTacticalAidId = -1;
	u16 myShootingUnitId = NO_UNIT;
	// The shooter's place in its unit's weapon set; -1 for support shots.
	s32 myShooterIndex = -1;
	// The ammunition's "myParasites" node (game data, borrowed); null: none.
	const Ice* myDeathParasites = nullptr;
	// Direct hits also damage the owner's team.
	bool myFriendlyFireFlag = false;
	bool myIgnoreForestDamageReductionFlag = false;
	// Radians: the heading of units the shot sets down.
	f32 myHeading = 0.0f;
	// A support shot's tracking name ("" or null: none) and its value.
	const char* myScriptName = "";
	s32 myScriptValue = 0;
	// Index into the container's hit-effect names; -1 for none.
	s32 myHitEffect = -1;
	// Where the death parasites come from, for saving: the support weapon's
	// name hash, or the shooting unit's type name hash (0: none).
	u32 mySupportId = 0;
	u32 myUnitTypeKey = 0;
};

class PLG_Projectile
{
public:
	// Hit zones for the damage model (its armour sides).
	enum : s32
	{
		HIT_ZONE_FRONT = 0,
		HIT_ZONE_LEFT = 1,
		HIT_ZONE_RIGHT = 2,
		HIT_ZONE_BACK = 3,
		HIT_ZONE_TOP = 4,
		HIT_ZONE_BOTTOM = 5,
	};
	static constexpr f32 ourDefaultBlastSpeed = 15.0f;

	// anId: the container's running number of the match's shots.
	explicit PLG_Projectile(u32 anId);
	// Destroy, when it has not run.
	~PLG_Projectile();
	PLG_Projectile(const PLG_Projectile&) = delete;
	PLG_Projectile& operator=(const PLG_Projectile&) = delete;

	// Takes ownership of aMover (not null) and keeps the values; the owner
	// team is read here.
	void Init(PLCO_ProjectileMover* aMover, const PLG_ProjectileServices& someServices, const PLG_ProjectileValues& someValues);
	// One frame; true while the shot flies, false when it is finished.
	[[nodiscard]] bool Update();
	// Runs the death parasites at anImpact; aHitObject (may be null) was hit
	// with aNormal (null without a hit object). False at the first failing
	// entry (logged).
	[[nodiscard]] bool ExecuteDeathParasites(TVNG_GameObject* aHitObject, const QC_Vector3f& anImpact, const QC_Vector3f* aNormal);
	// The blast at aPosition: damage falling off over aRadius, the trees and
	// the players' explosion event, the perimeter points' recheck when
	// aBreakFlag is set. Nothing while all units are disabled.
	void Explode(const QC_Vector3f& aPosition, f32 aRadius, s32 aDamage, f32 anArmorPiercing, f32 anExplosionForce, f32 aDestructionRadius,
		bool aBreakFlag);
	// Damage to one object; aDelay game seconds later when above 0. Without
	// anIgnoreTeamFlag an object of the owner team takes nothing.
	void ApplyDamage(TVNG_GameObject& aTarget, s32 aHitZone, s32 anAmount, f32 aForce, f32 anArmorPiercing, bool anIgnoreTeamFlag, f32 aDelay,
		bool aBreakFlag);
	// Deletes the mover and tells the script of a tracked support shot
	// ("OnTAProjectileDestroyed"); runs once.
	void Destroy();

	// Whether the player of aSlot and the owner player are of one team;
	// false when either slot is above 15 or holds no active player.
	bool IsSameTeam(u32 aSlot) const;
	bool BelongsToPlayer(u32 aSlot) const { return myOwnerSlot == aSlot; }
	// The mover's position and velocity (zero once destroyed).
	QC_Vector3f GetPosition() const;
	QC_Vector3f GetVelocity() const;
	// Game seconds at which the mover expires (0 once destroyed).
	f32 GetTimeToDie() const;
	u32 GetId() const { return myId; }
	s32 GetOwnerTeam() const { return myOwnerTeam; }
	u8 GetOwnerSlot() const { return myOwnerSlot; }
	u16 GetShootingUnitId() const { return myShootingUnitId; }
	s32 GetHitEffect() const { return myHitEffect; }
	f32 GetBlastSpeed() const { return myBlastSpeed; }
	const PLCO_ProjectileMover* GetMover() const { return myMover; }

	// Writes the shot's record (kind aList of the container's lists) into
	// aMember; false, logged, when its death parasites cannot be named.
	[[nodiscard]] bool Persist(PLCO_PersistentDynamicMember& aMember, s32 aList) const;
	// The shot of a saved record with its list into aListOut; null, logged,
	// for a record that is incomplete, out of range or names missing data.
	[[nodiscard]] static PLG_Projectile* Restore(const PLCO_PersistentDynamicMember& aMember, const PLG_ProjectileServices& someServices,
		s32& aListOut);

	// The hit zone of aNormal on an object turned by anOrientation.
	static s32 GetHitZone(const QC_Matrix33& anOrientation, const QC_Vector3f& aNormal);
	// The fall-off of a blast of radius aRadius at distance aDistance, and
	// the seconds until a wave of aBlastSpeed gets there.
	static f32 GetBlastFalloff(f32 aDistance, f32 aRadius, bool aBlastTestFlag);
	static f32 GetBlastDelay(f32 aDistance, f32 aBlastSpeed);
	// The blast speed an entry's "myBlastSpeed" gives (0: the default).
	static f32 GetBlastSpeedOf(f32 aValue) { return aValue == 0.0f ? ourDefaultBlastSpeed : aValue; }
	// Whether "blasttest" was given (read once from the command line).
	static bool IsBlastTest();
	// Tests set and clear it.
	static void SetBlastTest(bool aFlag);

private:
	// The first unit or world object the segment flown hits.
	bool PrivFindHit(TVNG_GameObject*& anObject, QC_Vector3f& aHit, QC_Vector3f& aNormal) const;
	bool PrivExecuteEntry(const Ice* anEntry, TVNG_GameObject* aHitObject, const QC_Vector3f& anImpact, const QC_Vector3f* aNormal,
		bool aFriendlyFireFlag, f32 aDestructionRadius);
	bool PrivSpawnUnit(const Ice* anEntry, const QC_Vector3f& anImpact);
	bool PrivSpawnCloud(const Ice* anEntry, const QC_Vector3f& anImpact);
	// The owner's record (the game's own player for GAME_SLOT); null when
	// the slot holds none.
	PLG_Player* PrivOwnerRecord() const;
	struct Blast;
	void PrivBlastUnits(const Blast& aBlast);
	void PrivBlastObjects(const Blast& aBlast);
	// Whether the map's ground and ground objects block the blast from
	// aFrom to anObject's reference point.
	static bool PrivGroundBlocks(const QC_Vector3f& aFrom, const TVNG_GameObject& anObject);
	// Steps 2 and 3 of an object's blast: distance, hit zone and damage.
	f32 PrivBlastHit(TVNG_GameObject& anObject, const Blast& aBlast, bool aBreakFlag);
	void PrivSendExplosion(const QC_Vector3f& aPosition, f32 aRadius, s32 aDamage, f32 aForce, f32 aDestructionRadius);
	void PrivBreakPerimeterPoints(const QC_Vector3f& aPosition, f32 aRadius);
	s32 PrivHitZone(const TVNG_GameObject& anObject, const QC_Vector3f& aNormal) const;
	bool PrivAllUnitsDisabled() const;

	u32 myId;
	QC_Vector3f myHitPoint;
	s32 myOwnerTeam;
	PLG_ProjectileServices myServices;
	PLCO_ProjectileMover* myMover;
	u8 myOwnerSlot;
	s32 myTacticalAidId;
	u16 myShootingUnitId;
	s32 myShooterIndex;
	QC_Vector3f myOrigin;
	const Ice* myDeathParasites;
	bool myFirstFrameFlag;
	f32 myBlastSpeed;
	bool myFriendlyFireFlag;
	bool myIgnoreForestDamageReductionFlag;
	f32 myHeading;
	QC_Str<char> myScriptName;
	s32 myScriptValue;
	s32 myHitEffect;
	u32 mySupportId;
	u32 myUnitTypeKey;
	bool myDestroyedFlag;
};
