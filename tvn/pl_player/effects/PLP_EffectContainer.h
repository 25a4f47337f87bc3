// PLP_EffectContainer: every live effect of one player view's match, and the
// tables built once when the match loads: the projectile effects (one per
// ammunition type of every unit type's shooters and one per support weapon)
// and the cloud models precached. Once a frame Update steps every effect and
// deletes the finished ones (the last element fills the gap, so the arrays'
// order is not kept); scripts and cameras find effects by id or name.
//
// An effect lives in exactly one of four arrays: the effects (drop zone
// markers, support weapon markers of the support events, floating strings,
// explosions and clouds), the spawner markers, the generic models and the
// projectiles. The container owns them all, the projectile effects and the
// context the effects read.
//
// Persistent ("PLP_EffectContainer"): only the 16 drop zone flags are saved
// ("myDropZoneEnabledFlags"); the effects come back with the replayed or
// re-sent events. Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "PLP_EffectContext.h"
#include "PLP_SupportWeaponMarker.h"
#include "PLP_UnitEffects.h"

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

#include <array>
#include <map>
#include <vector>
#include <string>
#include <unordered_map>

class Ice;
class PL3D_CableContainer;
class PLCO_CloudType;
class PLCO_SupportThing;
class PLCO_UnitType;
class PLCO_UnitTypeSet;
class PLP_DropZoneMarker;
class PLP_Effect;
class PLP_Explosion;
class PLP_GenericModel;
class PLP_Player;
class PLP_Projectile;
class PLP_ProjectileEffect;
class TVNO_SplinePath;
class TVNP_DeathEffect;
class QR_MainObject;
struct PL3D_DeathDefinition;
struct PL3D_PhysPartDefinition;
struct PL3D_RenderInstance;

class PLP_EffectContainer : public PLCO_Persistent<PLP_EffectContainer>, public PLP_UnitEffects
{
public:
	static constexpr const char* ourPersistentTypeName = "PLP_EffectContainer";
	enum : u32
	{
		NUM_DROP_ZONES = 16,
	};

	// What a client shooter hands the unit projectile creators: its unit,
	// its current ammunition ("myProjectile" and "myParasites" are read from
	// it) and the ammunition's largest blast radius and explosion force.
	struct Shot
	{
		u16 myUnitId = 512;
		const Ice* myAmmo = nullptr;
		f32 myBlastRadius = 0.0f;
		f32 myExplosionForce = 0.0f;
	};

	explicit PLP_EffectContainer(PLP_Player* aCreator);
	~PLP_EffectContainer() override;
	PLP_EffectContainer(const PLP_EffectContainer&) = delete;
	PLP_EffectContainer& operator=(const PLP_EffectContainer&) = delete;

	// The world, units and match side the effects read; the view fills it
	// before Init.
	PLP_EffectContext& GetContext() { return myContext; }
	const PLP_EffectContext& GetContext() const { return myContext; }

	// The drawer from the skin file (none without a skin file or when it
	// cannot be made: only the overlay needs it), the cloud models
	// precached, the projectile effects built from aUnitTypes, the support
	// weapons and aHitEffectsRoot (the world's hit effects file), the unit
	// types' death effects. False at the first failing step (logged where it
	// fails).
	[[nodiscard]] bool Init(const char* aDrawerSkinFile, const QC_GrowingArray<PLCO_CloudType*>* someCloudTypes,
		const PLCO_UnitTypeSet* aUnitTypes, const Ice* aHitEffectsRoot);

	// Init has built the tables.
	bool IsInitialised() const { return myInitialisedFlag; }

	void Update();
	void DebugDraw();
	// Deletes every effect of the four arrays; the tables stay.
	void DeleteAllEffects();

	// --- Adding effects (false, or null, when nothing was made) ---
	bool AddString(const char* aText, const QC_Vector3f& aPosition, u32 aColor);
	bool SetDropZoneMarker(u32 anIndex, const char* aModelFile);
	void RemoveDropZoneMarker(u32 anIndex);
	bool RemoveAllDropZoneMarkers();
	bool AddSpawnerMarker(const char* aModelFile, const QC_Vector3f& aPosition, f32 aLifetime, const QC_Vector3f& aDirection,
		const PLCO_SoundDescription* aSound, const TVNO_SplinePath* aPath, u8 anOwnerSlot, f32 aTimeOffset, bool aModelFollowsPathFlag);
	// A marker that may fly along aPath and carry a name.
	PLP_SupportWeaponMarker* AddDelayedSupportMarker(const char* aModelFile, const QC_Vector3f& aPosition, f32 aLifetime,
		const QC_Vector3f& aDirection, const PLCO_SoundDescription* aSound, const TVNO_SplinePath* aPath, f32 aTimeOffset,
		bool aModelFollowsPathFlag, const char* aName);
	// aPath is handed over (released when creation fails).
	PLP_GenericModel* CreateGenericModel(const char* aModelFile, const QC_Vector3f& aPosition, f32 aTimeToLive,
		const QC_Vector3f& aDirection, const PLCO_SoundDescription* aSound, TVNO_SplinePath* aPath, s32 anId);
	// The unit parts' models: no sound, no path.
	PLP_GenericModel* CreateGenericModel(const char* aModelFile, const QC_Vector3f& aPosition, f32 aTimeToLive,
		const QC_Vector3f& aDirection, s32 anId) override;
	PL3D_Rep* GetGenericModelRep(const PLP_GenericModel* aModel) const override;
	void EndGenericModel(PLP_GenericModel* aModel, f32 aSeconds) override;
	// The model of a cloud type at aPosition for aTimeToLive seconds; true
	// without making anything for a type without a model.
	bool CreateCloud(u32 aCloudType, const QC_Vector3f& aPosition, f32 aTimeToLive);

	// A client shooter's shot (the unit projectile events hand each shot to
	// its shooter, which calls this).
	bool CreateUnitProjectile(const Projectile& aProjectile) override;
	// Unit projectiles by kind (CreateUnitProjectile asks the one of its
	// shot's kind).
	bool CreateStraightProjectile(const Shot& aShot, u32 anId, const QC_Vector3f& aPosition, const QC_Vector3f& aVelocity);
	bool CreateBallisticProjectile(const Shot& aShot, u32 anId, const QC_Vector3f& aPosition, const QC_Vector3f& aVelocity);
	bool CreateHomingUnitProjectile(const Shot& aShot, u32 anId, const QC_Vector3f& aPosition, const QC_Vector3f& aVelocity,
		f32 aTrackFactor, u16 aTargetUnit);
	bool CreateHomingPositionProjectile(const Shot& aShot, u32 anId, const QC_Vector3f& aPosition, const QC_Vector3f& aVelocity,
		f32 aTrackFactor, const QC_Vector3f& aTarget);
	// Support projectiles; a non-empty name enters the projectile in the
	// projectile names.
	bool CreateStraightSupportProjectile(u32 anId, const PLCO_SupportThing& aWeapon, const QC_Vector3f& aPosition,
		const QC_Vector3f& aVelocity, const char* aName);
	bool CreateBallisticSupportProjectile(u32 anId, const PLCO_SupportThing& aWeapon, const QC_Vector3f& aPosition,
		const QC_Vector3f& aVelocity, const char* aName);
	bool CreateHomingSupportProjectile(u32 anId, const PLCO_SupportThing& aWeapon, const QC_Vector3f& aSource,
		const QC_Vector3f& aVelocity, f32 aTrackFactor, u16 aTargetUnit, const char* aName);
	bool CreateHomingSupportProjectile(u32 anId, const PLCO_SupportThing& aWeapon, const QC_Vector3f& aSource,
		const QC_Vector3f& aVelocity, f32 aTrackFactor, const QC_Vector3f& aTarget);

	// What an impact on aMaterial produces (the hit object's choice from the
	// projectile's effect type): a random explosion, with the post-effect
	// chance a fading post effect, which it answers (null none; the hit
	// object may have it follow its model).
	PLP_Explosion* SpawnImpactEffects(const PLP_ProjectileEffect* anEffect, u32 aMaterial, const QC_Vector3f& aPoint, const QC_Vector3f& aDirection,
		const QC_Vector3f& aNormal);

	// The ground was hit on aMaterial: a scorch mark of the material's
	// effect type (a random image, its half size between the type's two
	// radii) for the ground decals' lifetime; nothing for a type without
	// one.
	void AddGroundScorchMark(const PLP_ProjectileEffect* anEffect, u32 aMaterial, const QC_Vector3f& aPoint);

	// What the entries of a projectile's ammunition parasites (its
	// "myParasites", in order) leave where it struck: a "PP_Cloud" naming a
	// "myWarFilterPreset" puts a war-filter area of it at aPoint; a
	// "PP_BloomBurner" plays its "myBloomPreset" once (after
	// "myInitialDelay", up over "myFadeUpTime", its "myRemainTime" and down
	// over its "myFadeDownTime", the last two shortened to 0.3 of
	// themselves with the explosion debris on, else to 0.7) and its
	// "mySoundFile" through the context's burner sound. Other entries, a
	// missing war filter or bloom manager leave their part out.
	void ApplyImpactParasites(const Ice* aParasites, const QC_Vector3f& aPoint);

	// --- Removing and finding ---
	void DeleteEffect(PLP_Effect* anEffect);
	void DeleteSupportMarkerByName(const char* aName);
	void DeleteGenericModel(s32 anId);
	bool IsGenericModelAlive(const PLP_GenericModel* aModel) const;
	bool BindSoundToGenericModel(s32 anId, const char* aBoneName, const char* aSoundName);
	// Straight and ballistic projectiles go at once without an impact; a
	// homing one stops tracking and flies on.
	void AntiProjectile(u32 anId);
	PLP_Projectile* FindProjectile(u32 anId) const;
	PLP_Effect* FindScriptEffect(s32 anId) const;
	PLP_SupportWeaponMarker* FindSupportMarkerByName(const char* aName) const;
	PLP_Projectile* FindProjectileByName(const char* aName) const;
	const PLP_ProjectileEffect* GetProjectileEffect(const Ice* aProjectileData) const;
	s32 GetLastSupportMarkerId() const;
	u32 GetHighestProjectileId() const;

	// The drop zone flags (1 shown), saved with the match.
	void SetDropZoneEnabled(u32 anIndex, bool anEnabledFlag);
	bool IsDropZoneEnabled(u32 anIndex) const { return anIndex < NUM_DROP_ZONES && myDropZoneEnabledFlags[anIndex] != 0; }
	PLP_DropZoneMarker* GetDropZoneMarker(u32 anIndex) const { return anIndex < NUM_DROP_ZONES ? myDropZoneMarkers[anIndex] : nullptr; }

	const QC_GrowingArray<PLP_Effect*>& GetEffects() const { return myEffects; }
	const QC_GrowingArray<PLP_Projectile*>& GetProjectiles() const { return myProjectiles; }
	const QC_GrowingArray<PLP_GenericModel*>& GetGenericModels() const { return myGenericModels; }
	const QC_GrowingArray<PLP_SupportWeaponMarker*>& GetSpawnerMarkers() const { return mySpawnerMarkers; }
	u32 GetProjectileEffectCount() const { return myProjectileEffectCount; }
	const PLP_ProjectileEffect* GetProjectileEffectAt(u32 anIndex) const
	{
		return anIndex < myProjectileEffectCount ? myProjectileEffects[anIndex] : nullptr;
	}

	// --- Table building (Init) ---
	static u32 CountShooterProjectileEffects(const PLCO_UnitType& aType);
	static u32 CountSupportWeapons();
	[[nodiscard]] bool AllocateProjectileEffects(const PLCO_UnitTypeSet* aUnitTypes);
	[[nodiscard]] bool CreateShooterProjectileEffects(const PLCO_UnitType& aType, u32& anIndex, const Ice* aHitEffectsRoot);
	[[nodiscard]] bool CreateProjectileEffects(const PLCO_UnitTypeSet* aUnitTypes, const Ice* aHitEffectsRoot);
	[[nodiscard]] bool InitCloudEffects(const QC_GrowingArray<PLCO_CloudType*>* someCloudTypes);
	// One death effect per unit type, in the order of the set (precached
	// for the types of faction 0 and of the match's factions); false for an
	// empty set or a death effect that cannot be made.
	[[nodiscard]] bool CreateDeathEffects(const PLCO_UnitTypeSet* aUnitTypes);
	// The cables' spark effect (Init gives the world's cables theirs from the
	// renderer's render files): the death effect of the node "SparkEffect"
	// of the file aRenderFiles' "mySparkEffect" names, which the cables keep;
	// false, and snapped wires throw no sparks, when the name, the file or
	// the node is missing.
	static bool GiveSparkEffect(const Ice* aRenderFiles, PL3D_CableContainer& aCables);
	const TVNP_DeathEffect* FindDeathEffect(const PLCO_UnitType& aType) const;
	// A unit of aType died in view: a random death model of its type goes to
	// the world with aRecord (the unit's pose and velocity, the velocity
	// scaled by the model's), and its ground-following file, when it names
	// one, becomes a ground object of the map at the record's transform;
	// false when the type has no death model.
	bool SpawnDeathEffect(const PLCO_UnitType& aType, PL3D_RenderInstance& aRecord);

	// The material hash of the map's ground at (x, z) (0 without a map).
	static u32 GetGroundMaterial(const QC_Vector3f& aPoint);
	// The crater of the map's hit effect anIndex at aPoint, added to the
	// world; false when the hit effect gives none there.
	bool AddMapCrater(s32 aHitEffectIndex, const QC_Vector3f& aPoint);

private:
	static PLP_SupportWeaponMarker::Description PrivMarker(const char* aModelFile, const QC_Vector3f& aPosition, f32 aLifetime,
		const QC_Vector3f& aDirection, const PLCO_SoundDescription* aSound, const TVNO_SplinePath* aPath, f32 aTimeOffset,
		bool aModelFollowsPathFlag);
	bool PrivAddProjectile(PLP_Projectile* aProjectile);
	static void PrivCloudArea(const Ice& anEntry, const QC_Vector3f& aPoint);
	void PrivBloomBurner(const Ice& anEntry);
	bool PrivCreateUnitProjectile(s32 aKind, const Shot& aShot, u32 anId, const QC_Vector3f& aPosition, const QC_Vector3f& aVelocity,
		f32 aTrackFactor, u16 aTargetUnit, const QC_Vector3f& aTarget);
	bool PrivCreateSupportProjectile(s32 aKind, u32 anId, const PLCO_SupportThing& aWeapon, const QC_Vector3f& aPosition,
		const QC_Vector3f& aVelocity, f32 aTrackFactor, u16 aTargetUnit, const QC_Vector3f& aTarget, const char* aName);
	void PrivUpdateDropZones();
	void PrivDeleteDeathEffects();
	// The world's death objects get their physics death effect through the
	// container whose death definitions they name (the last one that loaded
	// its tables, until it goes).
	static void* PrivCreateDeathPhysics(s32 aKind, QR_MainObject** aModelSlot, const PL3D_RenderInstance& aRequest);
	void PrivInstallDeathPhysics(bool anInstallFlag);
	static inline const PLP_EffectContainer* ourDeathPhysicsOwner = nullptr;
	void PrivDeleteEffectAt(s32 anIndex);

	PLP_EffectContext myContext;
	QC_GrowingArray<PLP_Projectile*> myProjectiles;
	QC_GrowingArray<PLP_Effect*> myEffects;
	QC_GrowingArray<PLP_GenericModel*> myGenericModels;
	QC_GrowingArray<PLP_SupportWeaponMarker*> mySpawnerMarkers;
	std::unordered_map<std::string, PLP_SupportWeaponMarker*> myMarkerNames;
	std::unordered_map<std::string, PLP_Projectile*> myProjectileNames;
	u32 myProjectileEffectCount = 0;
	PLP_ProjectileEffect** myProjectileEffects = nullptr;
	const QC_GrowingArray<PLCO_CloudType*>* myCloudTypes = nullptr;
	PLP_Player* myCreator;
	std::array<PLP_DropZoneMarker*, NUM_DROP_ZONES> myDropZoneMarkers{};
	std::array<u8, NUM_DROP_ZONES> myDropZoneEnabledFlags{};
	bool myInitialisedFlag = false;
	std::vector<TVNP_DeathEffect*> myDeathEffects;
	// The world's definition of each death model.
	std::map<const PL3D_PhysPartDefinition*, PL3D_DeathDefinition> myDeathDefinitions;
};
