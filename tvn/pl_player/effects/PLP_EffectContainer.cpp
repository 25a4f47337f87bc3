/*
 * Creates, updates, finds and deletes the effects of a player's view, which it owns in four
 * arrays: general effects, spawner markers, generic models and projectiles. Two name maps and the
 * drop zone slots hold plain pointers to some of the same objects, so a removal has to clear those
 * before the object is deleted. Shots and impacts take their looks from projectile effect data
 * that Init() prepares and that must outlive the projectiles. Update() runs the effects first and
 * then matches the drop zone markers to their enabled flags.
 */
#include "PLP_EffectContainer.h"

#include "PLP_DropZoneMarker.h"
#include "PLP_Effect.h"
#include "PLP_EffectRandom.h"
#include "PLP_EffectSound.h"
#include "PLP_EffectType.h"
#include "PLP_EffectWorld.h"
#include "PLP_Explosion.h"
#include "PLP_GenericModel.h"
#include "PLP_Projectile.h"
#include "PLP_ProjectileEffect.h"
#include "PLP_String.h"
#include "TVNP_DeathEffect.h"
#include "PLP_SupportWeaponMarker.h"

#include "Ice.h"
#include "PL3D_CableContainer.h"
#include "PL3D_DeathObjects.h"
#include "PL3D_DecalManager.h"
#include "PL3D_Render.h"
#include "PL3D_Rep.h"
#include "PL3D_World.h"
#include "PLCO_CloudType.h"
#include "PLCO_SupportThing.h"
#include "PLCO_GameOptions.h"
#include "PLCO_Map.h"
#include "PLCO_PersistenceManager.h"
#include "QC_Debug.h"
#include "QG_GuiDrawer.h"
#include "TV3D_BloomManager.h"
#include "TV3D_WarFilter.h"

namespace
{
	// A bloom burner's remaining and fading share with and without the
	// explosion debris.
	constexpr f32 locBurnerDebrisFactor = 0.3f;
	constexpr f32 locBurnerPlainFactor = 0.7f;

	// Deletes the elements of anArray whose update answers false, from the
	// last to the first, the last element taking each freed place.
	template <typename T, typename F>
	void locUpdate(QC_GrowingArray<T*>& anArray, F aBeforeDelete)
	{
		for (s32 i = anArray.Count() - 1; i >= 0; --i)
		{
			// An Update() can shrink the array it is called from, so the index is checked again
			// before each access.
			if (i >= anArray.Count())
				continue;
			T* effect = anArray[i];
			if (effect->Update())
				continue;
			// The callback runs while the effect still exists, because it reads the effect's name
			// or kind to clear other references to it.
			aBeforeDelete(effect);
			delete effect;
			// Going backwards makes this swap correct. With five elements and i = 2, element 4
			// moves to place 2; it has already had its update in this pass, so it is neither
			// skipped nor updated twice. Elements appended during the pass lie above i and wait
			// for the next call.
			anArray[i] = anArray[anArray.Count() - 1];
			(void)anArray.RemoveAtIndex(anArray.Count() - 1);
		}
	}

	// Takes an element out without deleting it; the caller keeps that duty. The last element fills
	// the gap, so the order changes and an index kept from before the call may mean another
	// element. anIndex must be valid.
	template <typename T>
	void locRemoveAt(QC_GrowingArray<T*>& anArray, s32 anIndex)
	{
		anArray[anIndex] = anArray[anArray.Count() - 1];
		(void)anArray.RemoveAtIndex(anArray.Count() - 1);
	}
}

PLP_EffectContainer::PLP_EffectContainer(PLP_Player* aCreator)
	: myCreator(aCreator)
{
	(void)myProjectiles.Init(100, 50);
	(void)myEffects.Init(100, 50);
	(void)myGenericModels.Init(20, 10);
	(void)mySpawnerMarkers.Init(20, 20);
	// The default is set before LoadMembers(), so that it cannot overwrite what that call puts
	// into the registered bytes.
	myDropZoneEnabledFlags.fill(1);
	(void)AddMemoryMember("myDropZoneEnabledFlags", myDropZoneEnabledFlags.data(), u32(myDropZoneEnabledFlags.size()));
	(void)LoadMembers();
}

PLP_EffectContainer::~PLP_EffectContainer()
{
	// Projectiles are created with pointers to entries of myProjectileEffects, so they have to go
	// before those entries do.
	DeleteAllEffects();
	for (u32 i = 0; i < myProjectileEffectCount; ++i)
		delete myProjectileEffects[i];
	delete[] myProjectileEffects;
	PrivDeleteDeathEffects();
}

bool PLP_EffectContainer::Init(const char* aDrawerSkinFile, const QC_GrowingArray<PLCO_CloudType*>* someCloudTypes,
	const PLCO_UnitTypeSet* aUnitTypes, const Ice* aHitEffectsRoot)
{
	// The drawer serves only the developer overlay (strings, the explosions'
	// marks): without one the overlay draws nothing and the effects run on.
	if (aDrawerSkinFile && aDrawerSkinFile[0])
	{
		myContext.myDrawer = QG_GuiDrawer::Create(aDrawerSkinFile);
		if (!myContext.myDrawer)
			QC_ERROR("PLP_EffectContainer::Init(): no drawer from %s; the effects' overlay draws nothing", aDrawerSkinFile);
	}
	// The chain stops at the first step that fails and the later ones do not run. Death physics
	// and the cable sparks below are set up only after all four have succeeded.
	myInitialisedFlag = InitCloudEffects(someCloudTypes) && AllocateProjectileEffects(aUnitTypes)
		&& CreateProjectileEffects(aUnitTypes, aHitEffectsRoot) && CreateDeathEffects(aUnitTypes);
	if (myInitialisedFlag)
	{
		PrivInstallDeathPhysics(true);
		PL3D_World* world = PL3D_World::ourInstance;
		if (PL3D_CableContainer* cables = world ? world->GetCableContainer() : nullptr)
			(void)GiveSparkEffect(PL3D_Render::GetRenderFiles(), *cables);
	}
	return myInitialisedFlag;
}

void PLP_EffectContainer::Update()
{
	// 1. - 4.
	locUpdate(myEffects, [this](PLP_Effect* anEffect) {
		// The kind check is what makes the cast valid, since myEffects mixes several classes. The
		// map entry has to go now, or a later look-up by name would return a deleted marker.
		if (anEffect->GetKind() == PLP_Effect::KIND_SUPPORT_WEAPON_MARKER)
		{
			const std::string& name = static_cast<PLP_SupportWeaponMarker*>(anEffect)->GetName();
			const auto found = myMarkerNames.find(name);
			if (!name.empty() && found != myMarkerNames.end())
				myMarkerNames.erase(found);
		}
		// PrivUpdateDropZones() reads these slots later in the same Update(), so a slot must not
		// keep pointing at a marker that is about to be deleted.
		for (PLP_DropZoneMarker*& marker : myDropZoneMarkers)
		{
			if (marker == anEffect)
				marker = nullptr;
		}
	});
	// Spawner markers and generic models are never entered in the name maps or drop zone slots, so
	// they need no clearing before deletion.
	locUpdate(mySpawnerMarkers, [](PLP_SupportWeaponMarker*) {});
	locUpdate(myGenericModels, [](PLP_GenericModel*) {});
	locUpdate(myProjectiles, [this](PLP_Projectile* aProjectile) {
		// GetName() belongs to the projectile, so the erase has to come before locUpdate() deletes
		// it.
		if (!aProjectile->GetName().empty())
			myProjectileNames.erase(aProjectile->GetName());
	});
	// 5.
	PrivUpdateDropZones();
}

void PLP_EffectContainer::PrivUpdateDropZones()
{
	for (u32 i = 0; i < NUM_DROP_ZONES; ++i)
	{
		// A slot without a marker is passed over, but its flag keeps its value and applies to the
		// next marker put there.
		PLP_DropZoneMarker* marker = myDropZoneMarkers[i];
		PL3D_Rep* rep = marker ? marker->GetRep() : nullptr;
		if (!rep)
			continue;
		bool hiddenFlag = false;
		// SetVisible() is called only when the flag and the model disagree, so an unchanged marker
		// is not shown or hidden again every frame.
		if (myDropZoneEnabledFlags[i] == 0 && rep->IsVisibleFlag())
		{
			marker->SetVisible(false);
			hiddenFlag = true;
		}
		else if (myDropZoneEnabledFlags[i] != 0 && !rep->IsVisibleFlag())
		{
			marker->SetVisible(true);
		}
		// The fade is stopped in the frame that hides the model and in every frame in which the
		// zone is enabled. A model that is disabled and already hidden is left alone.
		if (hiddenFlag || myDropZoneEnabledFlags[i] != 0)
			rep->myFadeSpeed = 0.0f;
	}
}

void PLP_EffectContainer::DebugDraw()
{
	for (PLP_Effect* effect : myEffects)
		effect->DebugDraw();
	for (PLP_SupportWeaponMarker* marker : mySpawnerMarkers)
		marker->DebugDraw();
	for (PLP_Projectile* projectile : myProjectiles)
		projectile->DebugDraw();
	for (PLP_GenericModel* model : myGenericModels)
		model->DebugDraw();
}

void PLP_EffectContainer::DeleteAllEffects()
{
	myEffects.DeleteAll();
	mySpawnerMarkers.DeleteAll();
	myGenericModels.DeleteAll();
	myProjectiles.DeleteAll();
	// The maps and slots do not own what they point to. They are emptied together with the arrays,
	// so that no look-up can return a deleted effect.
	myMarkerNames.clear();
	myProjectileNames.clear();
	myDropZoneMarkers.fill(nullptr);
}

// --- Adding effects ---

bool PLP_EffectContainer::AddString(const char* aText, const QC_Vector3f& aPosition, u32 aColor)
{
	return myEffects.Add(new PLP_String(myContext, aText, aPosition, aColor));
}

bool PLP_EffectContainer::SetDropZoneMarker(u32 anIndex, const char* aModelFile)
{
	if (anIndex >= NUM_DROP_ZONES)
		return false;
	// The old marker goes first, whatever happens next. If the new one cannot be made or stored,
	// the slot ends up null and the call answers false.
	RemoveDropZoneMarker(anIndex);
	PLP_DropZoneMarker* marker = PLP_DropZoneMarker::Create(myContext, u8(anIndex), aModelFile);
	if (marker && !myEffects.Add(marker))
	{
		// A marker that the array did not take has no owner, so it is deleted here; the other
		// adding methods follow the same rule.
		delete marker;
		marker = nullptr;
	}
	myDropZoneMarkers[anIndex] = marker;
	return marker != nullptr;
}

void PLP_EffectContainer::RemoveDropZoneMarker(u32 anIndex)
{
	if (anIndex >= NUM_DROP_ZONES || !myDropZoneMarkers[anIndex])
		return;
	// The marker is searched for by pointer because its place in myEffects is not fixed: each
	// removal moves the last element into the gap.
	for (s32 i = 0; i < myEffects.Count(); ++i)
	{
		if (myEffects[i] == myDropZoneMarkers[anIndex])
		{
			PrivDeleteEffectAt(i);
			break;
		}
	}
	myDropZoneMarkers[anIndex] = nullptr;
}

bool PLP_EffectContainer::RemoveAllDropZoneMarkers()
{
	for (u32 i = 0; i < NUM_DROP_ZONES; ++i)
		RemoveDropZoneMarker(i);
	return true;
}

bool PLP_EffectContainer::AddSpawnerMarker(const char* aModelFile, const QC_Vector3f& aPosition, f32 aLifetime, const QC_Vector3f& aDirection,
	const PLCO_SoundDescription* aSound, const TVNO_SplinePath* aPath, u8 anOwnerSlot, f32 aTimeOffset, bool aModelFollowsPathFlag)
{
	PLP_SupportWeaponMarker::Description description =
		PrivMarker(aModelFile, aPosition, aLifetime, aDirection, aSound, aPath, aTimeOffset, aModelFollowsPathFlag);
	// Only the owner slot is added to the shared description, and no name is set. These markers go
	// into mySpawnerMarkers, so DeleteEffect() and FindScriptEffect(), which search myEffects, do
	// not reach them.
	description.myOwnerSlot = anOwnerSlot;
	PLP_SupportWeaponMarker* marker = PLP_SupportWeaponMarker::Create(myContext, description);
	if (!marker)
		return false;
	if (!mySpawnerMarkers.Add(marker))
	{
		delete marker;
		return false;
	}
	return true;
}

PLP_SupportWeaponMarker::Description PLP_EffectContainer::PrivMarker(const char* aModelFile, const QC_Vector3f& aPosition, f32 aLifetime,
	const QC_Vector3f& aDirection, const PLCO_SoundDescription* aSound, const TVNO_SplinePath* aPath, f32 aTimeOffset,
	bool aModelFollowsPathFlag)
{
	// Fills the fields common to both kinds of marker. The owner slot and the name keep their
	// defaults until the caller sets the one it needs.
	PLP_SupportWeaponMarker::Description description;
	description.myModelFile = aModelFile;
	description.myPosition = aPosition;
	description.myLifetime = aLifetime;
	description.myDirection = aDirection;
	description.mySound = aSound;
	description.myPath = aPath;
	description.myTimeOffset = aTimeOffset;
	description.myModelFollowsPathFlag = aModelFollowsPathFlag;
	return description;
}

PLP_SupportWeaponMarker* PLP_EffectContainer::AddDelayedSupportMarker(const char* aModelFile, const QC_Vector3f& aPosition, f32 aLifetime,
	const QC_Vector3f& aDirection, const PLCO_SoundDescription* aSound, const TVNO_SplinePath* aPath, f32 aTimeOffset,
	bool aModelFollowsPathFlag, const char* aName)
{
	PLP_SupportWeaponMarker::Description description =
		PrivMarker(aModelFile, aPosition, aLifetime, aDirection, aSound, aPath, aTimeOffset, aModelFollowsPathFlag);
	description.myName = aName;
	PLP_SupportWeaponMarker* marker = PLP_SupportWeaponMarker::Create(myContext, description);
	if (!marker)
		return nullptr;
	if (!myEffects.Add(marker))
	{
		delete marker;
		return nullptr;
	}
	// The name is entered only after the array has taken the marker, so the map never refers to
	// one that was deleted on failure. A second marker with the same name takes over the entry.
	if (!marker->GetName().empty())
		myMarkerNames[marker->GetName()] = marker;
	return marker;
}

PLP_GenericModel* PLP_EffectContainer::CreateGenericModel(const char* aModelFile, const QC_Vector3f& aPosition, f32 aTimeToLive,
	const QC_Vector3f& aDirection, const PLCO_SoundDescription* aSound, TVNO_SplinePath* aPath, s32 anId)
{
	PLP_GenericModel::Description description;
	description.myModelFile = aModelFile;
	description.myPosition = aPosition;
	description.myLifetime = aTimeToLive;
	description.myDirection = aDirection;
	description.mySound = aSound;
	description.myPath = aPath;
	// The id is the key by which DeleteGenericModel() and BindSoundToGenericModel() find the model
	// later. Nothing here checks that it is unique, and both of those act on the first match.
	description.myKey = anId;
	PLP_GenericModel* model = PLP_GenericModel::Create(myContext, description);
	if (model && !myGenericModels.Add(model))
	{
		delete model;
		model = nullptr;
	}
	// The container keeps ownership of the returned model and deletes it when its Update() answers
	// false. A caller that holds on to the pointer should go through GetGenericModelRep() or
	// EndGenericModel(), which look it up first.
	return model;
}

PLP_GenericModel* PLP_EffectContainer::CreateGenericModel(const char* aModelFile, const QC_Vector3f& aPosition, f32 aTimeToLive,
	const QC_Vector3f& aDirection, s32 anId)
{
	return CreateGenericModel(aModelFile, aPosition, aTimeToLive, aDirection, nullptr, nullptr, anId);
}

PL3D_Rep* PLP_EffectContainer::GetGenericModelRep(const PLP_GenericModel* aModel) const
{
	// The look-up comes before any access to aModel, so a pointer that is no longer in the list
	// gives null without being read.
	return aModel && IsGenericModelAlive(aModel) ? aModel->GetRep() : nullptr;
}

void PLP_EffectContainer::EndGenericModel(PLP_GenericModel* aModel, f32 aSeconds)
{
	if (aModel && IsGenericModelAlive(aModel))
		aModel->EndIn(aSeconds);
}

bool PLP_EffectContainer::CreateCloud(u32 aCloudType, const QC_Vector3f& aPosition, f32 aTimeToLive)
{
	const PLCO_CloudType* type = nullptr;
	if (myCloudTypes && aCloudType < u32(myCloudTypes->Count()))
		type = (*myCloudTypes)[s32(aCloudType)];
	const char* file = type ? type->myModelFile.GetText() : "";
	// An unknown cloud type, or one without a model file, counts as success with nothing to show.
	// Only a cloud that should exist but cannot be made or stored answers false.
	if (!file || !file[0])
		return true;
	PLP_Explosion* cloud = PLP_Explosion::Create(myContext, file, aPosition, aTimeToLive);
	if (!cloud || !myEffects.Add(cloud))
	{
		delete cloud;
		QC_ERROR("PLP_EffectContainer::CreateCloud() - failed to create effect.");
		return false;
	}
	return true;
}

// --- Projectiles ---

bool PLP_EffectContainer::PrivAddProjectile(PLP_Projectile* aProjectile)
{
	// Takes ownership in every case: the projectile is either stored or deleted, so callers must
	// not touch it after a false. Null is accepted, which lets them pass on a failed creation
	// unchecked.
	if (!aProjectile)
		return false;
	if (!myProjectiles.Add(aProjectile))
	{
		delete aProjectile;
		return false;
	}
	if (!aProjectile->GetName().empty())
		myProjectileNames[aProjectile->GetName()] = aProjectile;
	return true;
}

bool PLP_EffectContainer::PrivCreateUnitProjectile(s32 aKind, const Shot& aShot, u32 anId, const QC_Vector3f& aPosition,
	const QC_Vector3f& aVelocity, f32 aTrackFactor, u16 aTargetUnit, const QC_Vector3f& aTarget)
{
	// The ammo's myProjectile member selects the prepared effect data. Without a match no
	// projectile is made, and only the straight kind logs it.
	const PLP_ProjectileEffect* effect = GetProjectileEffect(Ice::GetMember(aShot.myAmmo, "myProjectile", Ice::FAIL_SILENT));
	if (!effect)
	{
		if (aKind == PROJECTILE_STRAIGHT)
			QC_ERROR("PLP_EffectContainer::CreateStraightProjectile() - Failed to GetProjectileEffect()");
		return false;
	}
	PLP_Projectile::Values values;
	values.myId = anId;
	values.myShooterUnitId = aShot.myUnitId;
	values.myEffect = effect;
	values.myBlastRadius = aShot.myBlastRadius;
	values.myExplosionForce = aShot.myExplosionForce;
	values.myParasites = Ice::GetMember(aShot.myAmmo, "myParasites", Ice::FAIL_SILENT);
	PLP_Projectile* projectile = nullptr;
	switch (aKind)
	{
	case PROJECTILE_STRAIGHT:
		projectile = PLP_Projectile::CreateStraight(*this, myCreator, values, aPosition, aVelocity);
		if (!projectile)
			QC_ERROR("PLP_EffectContainer::CreateStraightProjectile() - PLP_Projectile::CreateStraight() failed");
		break;
	case PROJECTILE_BALLISTIC:
		projectile = PLP_Projectile::CreateBallistic(*this, myCreator, values, aPosition, aVelocity);
		break;
	case PROJECTILE_HOMING_UNIT:
		projectile = PLP_Projectile::CreateHomingToUnit(*this, myCreator, values, aPosition, aVelocity, aTrackFactor, aTargetUnit);
		break;
	// Any kind other than the three above is treated as homing to a position. Each kind uses only
	// its own arguments, so the public wrappers pass zeros for the rest.
	default:
		projectile = PLP_Projectile::CreateHomingToPosition(*this, myCreator, values, aPosition, aVelocity, aTrackFactor, aTarget);
		break;
	}
	return PrivAddProjectile(projectile);
}

bool PLP_EffectContainer::CreateStraightProjectile(const Shot& aShot, u32 anId, const QC_Vector3f& aPosition, const QC_Vector3f& aVelocity)
{
	return PrivCreateUnitProjectile(PROJECTILE_STRAIGHT, aShot, anId, aPosition, aVelocity, 0.0f, 0, QC_Vector3f());
}

bool PLP_EffectContainer::CreateBallisticProjectile(const Shot& aShot, u32 anId, const QC_Vector3f& aPosition, const QC_Vector3f& aVelocity)
{
	return PrivCreateUnitProjectile(PROJECTILE_BALLISTIC, aShot, anId, aPosition, aVelocity, 0.0f, 0, QC_Vector3f());
}

bool PLP_EffectContainer::CreateHomingUnitProjectile(const Shot& aShot, u32 anId, const QC_Vector3f& aPosition, const QC_Vector3f& aVelocity,
	f32 aTrackFactor, u16 aTargetUnit)
{
	return PrivCreateUnitProjectile(PROJECTILE_HOMING_UNIT, aShot, anId, aPosition, aVelocity, aTrackFactor, aTargetUnit, QC_Vector3f());
}

bool PLP_EffectContainer::CreateHomingPositionProjectile(const Shot& aShot, u32 anId, const QC_Vector3f& aPosition,
	const QC_Vector3f& aVelocity, f32 aTrackFactor, const QC_Vector3f& aTarget)
{
	return PrivCreateUnitProjectile(PROJECTILE_HOMING_POSITION, aShot, anId, aPosition, aVelocity, aTrackFactor, 0, aTarget);
}

bool PLP_EffectContainer::CreateUnitProjectile(const Projectile& aProjectile)
{
	// Splits one projectile record into the Shot and the separate arguments of the matching Create
	// method. The record's myDirection is handed over as the velocity.
	Shot shot;
	shot.myUnitId = aProjectile.myShooterUnit;
	shot.myAmmo = aProjectile.myAmmo;
	shot.myBlastRadius = aProjectile.myBlastRadius;
	shot.myExplosionForce = aProjectile.myExplosionForce;
	const u32 id = aProjectile.myId;
	switch (aProjectile.myKind)
	{
	case PROJECTILE_STRAIGHT: return CreateStraightProjectile(shot, id, aProjectile.myPosition, aProjectile.myDirection);
	case PROJECTILE_BALLISTIC: return CreateBallisticProjectile(shot, id, aProjectile.myPosition, aProjectile.myDirection);
	case PROJECTILE_HOMING_UNIT:
		return CreateHomingUnitProjectile(shot, id, aProjectile.myPosition, aProjectile.myDirection, aProjectile.myTrackFactor,
			aProjectile.myTargetUnit);
	default:
		return CreateHomingPositionProjectile(shot, id, aProjectile.myPosition, aProjectile.myDirection, aProjectile.myTrackFactor,
			aProjectile.myTarget);
	}
}

bool PLP_EffectContainer::PrivCreateSupportProjectile(s32 aKind, u32 anId, const PLCO_SupportThing& aWeapon, const QC_Vector3f& aPosition,
	const QC_Vector3f& aVelocity, f32 aTrackFactor, u16 aTargetUnit, const QC_Vector3f& aTarget, const char* aName)
{
	const PLP_ProjectileEffect* effect = GetProjectileEffect(aWeapon.GetProjectile());
	if (!effect)
		return false;
	PLP_Projectile::Values values;
	// A support weapon has no shooting unit, blast radius or explosion force to give, so those
	// values keep their defaults. Its parasites come from the weapon itself and not from ammo
	// data.
	values.myId = anId;
	values.myEffect = effect;
	values.myParasites = aWeapon.GetParasites();
	// The homing variant with a target position passes a null name, which becomes an empty one
	// here.
	values.myName = aName ? aName : "";
	PLP_Projectile* projectile = nullptr;
	switch (aKind)
	{
	case PROJECTILE_STRAIGHT:
		projectile = PLP_Projectile::CreateStraight(*this, myCreator, values, aPosition, aVelocity);
		break;
	case PROJECTILE_BALLISTIC:
		projectile = PLP_Projectile::CreateBallistic(*this, myCreator, values, aPosition, aVelocity);
		if (projectile)
			QC_LOG("PLP_EffectContainer::CreateBallisticSupportProjectile(): created projectile using support named '%d'", s32(aWeapon.GetNameHash()));
		break;
	case PROJECTILE_HOMING_UNIT:
		projectile = PLP_Projectile::CreateHomingToUnit(*this, myCreator, values, aPosition, aVelocity, aTrackFactor, aTargetUnit);
		if (projectile)
			QC_LOG("PLP_EffectContainer::CreateHomingSupportProjectile(): created projectile using support named '%d'", s32(aWeapon.GetNameHash()));
		break;
	default:
		projectile = PLP_Projectile::CreateHomingToPosition(*this, myCreator, values, aPosition, aVelocity, aTrackFactor, aTarget);
		if (projectile)
			QC_LOG("PLP_EffectContainer::CreateHomingSupportProjectile(): created projectile using support named '%d'", s32(aWeapon.GetNameHash()));
		break;
	}
	// The launch sound depends on this result: a projectile that was not created or stored stays
	// silent.
	if (!PrivAddProjectile(projectile))
		return false;
	// The weapon's launch sound, once where the projectile starts.
	(void)PLP_EffectSound::PlayOnce(aWeapon.GetFiringSound(), aPosition);
	return true;
}

bool PLP_EffectContainer::CreateStraightSupportProjectile(u32 anId, const PLCO_SupportThing& aWeapon, const QC_Vector3f& aPosition,
	const QC_Vector3f& aVelocity, const char* aName)
{
	return PrivCreateSupportProjectile(PROJECTILE_STRAIGHT, anId, aWeapon, aPosition, aVelocity, 0.0f, 0, QC_Vector3f(), aName);
}

bool PLP_EffectContainer::CreateBallisticSupportProjectile(u32 anId, const PLCO_SupportThing& aWeapon, const QC_Vector3f& aPosition,
	const QC_Vector3f& aVelocity, const char* aName)
{
	return PrivCreateSupportProjectile(PROJECTILE_BALLISTIC, anId, aWeapon, aPosition, aVelocity, 0.0f, 0, QC_Vector3f(), aName);
}

bool PLP_EffectContainer::CreateHomingSupportProjectile(u32 anId, const PLCO_SupportThing& aWeapon, const QC_Vector3f& aSource,
	const QC_Vector3f& aVelocity, f32 aTrackFactor, u16 aTargetUnit, const char* aName)
{
	return PrivCreateSupportProjectile(PROJECTILE_HOMING_UNIT, anId, aWeapon, aSource, aVelocity, aTrackFactor, aTargetUnit, QC_Vector3f(), aName);
}

bool PLP_EffectContainer::CreateHomingSupportProjectile(u32 anId, const PLCO_SupportThing& aWeapon, const QC_Vector3f& aSource,
	const QC_Vector3f& aVelocity, f32 aTrackFactor, const QC_Vector3f& aTarget)
{
	return PrivCreateSupportProjectile(PROJECTILE_HOMING_POSITION, anId, aWeapon, aSource, aVelocity, aTrackFactor, 0, aTarget, nullptr);
}

PLP_Explosion* PLP_EffectContainer::SpawnImpactEffects(const PLP_ProjectileEffect* anEffect, u32 aMaterial, const QC_Vector3f& aPoint,
	const QC_Vector3f& aDirection, const QC_Vector3f& aNormal)
{
	// The ground material picks the effect type. Without one there is no explosion, post effect or
	// sound, and the answer is null.
	const PLP_EffectType* type = anEffect ? anEffect->GetEffectType(aMaterial) : nullptr;
	if (!type)
		return nullptr;
	if (const PLP_EffectType::Explosion* entry = type->GetRandomExplosion())
	{
		PLP_Explosion* explosion = PLP_Explosion::CreateFromEffectType(myContext, *entry, aPoint, aDirection, aNormal, false);
		// The first explosion is not reported to the caller. If it cannot be stored it is dropped,
		// and the post effect and the sound still follow.
		if (explosion && !myEffects.Add(explosion))
			delete explosion;
	}
	PLP_Explosion* post = nullptr;
	// The count is tested first because GetRandomPostEffect() is dereferenced below. The chance is
	// a percentage: at 30, the remainders 0 to 29 pass and 30 to 99 do not.
	if (type->GetNumPostEffects() > 0 && PLP_EffectRandom::Next() % 100 < type->GetPostEffectChance())
	{
		post = PLP_Explosion::CreateFromEffectType(myContext, *type->GetRandomPostEffect(), aPoint, aDirection, aNormal, true);
		if (post && !myEffects.Add(post))
		{
			delete post;
			post = nullptr;
		}
	}
	(void)type->PlayHitSound(aPoint);
	// Only the post effect is returned, and null is normal when the chance did not come up. It
	// belongs to myEffects, so the caller must not delete it.
	return post;
}

void PLP_EffectContainer::AddGroundScorchMark(const PLP_ProjectileEffect* anEffect, u32 aMaterial, const QC_Vector3f& aPoint)
{
	const PLP_EffectType* type = anEffect ? anEffect->GetEffectType(aMaterial) : nullptr;
	const PLP_EffectType::ScorchMark* mark = type ? type->GetRandomScorchMark() : nullptr;
	if (!mark || !mark->myImage || !myContext.myWorld)
		return;
	// Shifts the centred random number by 0.5 to use it as a share of the range. With radii 2 and
	// 6, a Centered() of -0.5 gives 2 and one of 0 gives 4.
	const f32 halfSize = mark->myMinRadius + (mark->myMaxRadius - mark->myMinRadius) * (PLP_EffectRandom::Centered() + 0.5f);
	myContext.myWorld->AddGroundDecal(mark->myImage, aPoint, halfSize, PL3D_DecalManager::ourLifeTimeGround);
}

void PLP_EffectContainer::ApplyImpactParasites(const Ice* aParasites, const QC_Vector3f& aPoint)
{
	// A null list counts as empty. Entries of a type other than the two handled below are skipped
	// without a message.
	const u32 count = aParasites ? Ice::GetNumMembers(aParasites, true) : 0;
	for (u32 i = 0; i < count; ++i)
	{
		const Ice* entry = Ice::GetMemberAtIndex(aParasites, i);
		if (Ice::IsType(entry, "PP_Cloud"))
			PrivCloudArea(*entry, aPoint);
		else if (Ice::IsType(entry, "PP_BloomBurner"))
			PrivBloomBurner(*entry);
	}
}

void PLP_EffectContainer::PrivCloudArea(const Ice& anEntry, const QC_Vector3f& aPoint)
{
	const char* preset = Ice::GetMemberValue(&anEntry, "myWarFilterPreset", Ice::FAIL_SILENT);
	TV3D_WarFilter* filter = TV3D_WarFilter::GetInstance();
	// A missing filter, or an entry without a preset, means that there is no area to add, and this
	// is not reported.
	if (!filter || !preset || !preset[0])
		return;
	const f32 position[3] = {aPoint.x, aPoint.y, aPoint.z};
	(void)filter->AddArea(position, preset);
}

void PLP_EffectContainer::PrivBloomBurner(const Ice& anEntry)
{
	const auto time = [&anEntry](const char* aName) { return Ice::GetMemberValueFloat(Ice::FAIL_SILENT, aName, &anEntry); };
	// The burn is shorter where the debris shows the blast.
	const PLCO_GameOptions* options = PL3D_World::ourGraphicsOptions;
	// Without graphics options the plain factor applies. A myRemainTime of 10 becomes 3 with
	// debris and 7 without; the fade down is scaled in the same way, while the initial delay and
	// the fade up stay as they are.
	const f32 factor = options && options->myExplosionDebris.myValue ? locBurnerDebrisFactor : locBurnerPlainFactor;
	if (TV3D_BloomManager* bloom = TV3D_BloomManager::ourInstance)
	{
		const char* preset = Ice::GetMemberValue(&anEntry, "myBloomPreset", Ice::FAIL_SILENT);
		bloom->PlayOnce(preset ? preset : "", time("myInitialDelay"), time("myFadeUpTime"), time("myRemainTime") * factor,
			time("myFadeDownTime") * factor, "");
	}
	// The sound does not depend on the bloom: it plays even without a bloom manager, provided that
	// the callback is set and the entry names a file.
	const char* sound = Ice::GetMemberValue(&anEntry, "mySoundFile", Ice::FAIL_SILENT);
	if (myContext.myPlayBurnerSound && sound && sound[0])
		myContext.myPlayBurnerSound(sound);
}

bool PLP_EffectContainer::AddMapCrater(s32 aHitEffectIndex, const QC_Vector3f& aPoint)
{
	const PLCO_Map* map = PLCO_Map::GetInstance();
	PLCO_Map::HitEffectResult result{};
	// The map decides whether this hit leaves a crater. The crater then takes its position from
	// the map's result and not directly from aPoint.
	if (!map || !myContext.myWorld || !map->GetHitEffect(aHitEffectIndex, aPoint, result))
		return false;
	PL3D_Crater crater;
	crater.myPosition[0] = result.myPosition.x;
	crater.myPosition[1] = result.myPosition.y;
	crater.myPosition[2] = result.myPosition.z;
	crater.myRadius = result.myRadius;
	crater.myOuterRadius = result.myOuterRadius;
	crater.myType = result.myBrushIndex;
	crater.myEffectKind = result.myHitEffectIndex;
	myContext.myWorld->AddCrater(crater);
	return true;
}

u32 PLP_EffectContainer::GetGroundMaterial(const QC_Vector3f& aPoint)
{
	const PLCO_Map* map = PLCO_Map::GetInstance();
	s32 cell[2] = {0, 0};
	// The answer 0 stands for no material: there is no map, the map has no materials, the point
	// has no cell, or the cell's index is not below the material count.
	if (!map || !map->GetMaterialCount() || !map->WorldToCell(aPoint, cell))
		return 0;
	const s32 index = map->GetCellMaterial(cell[0], cell[1]);
	return index < map->GetMaterialCount() ? map->GetMaterialHash(index) : 0;
}

// --- Removing and finding ---

void PLP_EffectContainer::PrivDeleteEffectAt(s32 anIndex)
{
	PLP_Effect* effect = myEffects[anIndex];
	if (effect->GetKind() == PLP_Effect::KIND_SUPPORT_WEAPON_MARKER)
	{
		// The name is a reference into the effect, so it is used up before the delete at the end.
		const std::string& name = static_cast<PLP_SupportWeaponMarker*>(effect)->GetName();
		if (!name.empty())
			myMarkerNames.erase(name);
	}
	for (PLP_DropZoneMarker*& marker : myDropZoneMarkers)
	{
		if (marker == effect)
			marker = nullptr;
	}
	// By the time the destructor runs, the effect is gone from the name map, the drop zone slots
	// and the array, so nothing in the container still leads to it.
	locRemoveAt(myEffects, anIndex);
	delete effect;
}

void PLP_EffectContainer::DeleteEffect(PLP_Effect* anEffect)
{
	// Only pointers are compared, so null or an effect that is not in myEffects is ignored without
	// being read.
	for (s32 i = 0; anEffect && i < myEffects.Count(); ++i)
	{
		if (myEffects[i] == anEffect)
		{
			PrivDeleteEffectAt(i);
			return;
		}
	}
}

void PLP_EffectContainer::DeleteSupportMarkerByName(const char* aName)
{
	// DeleteEffect() also erases the map entry by way of PrivDeleteEffectAt(), so it is not erased
	// here.
	if (PLP_SupportWeaponMarker* marker = FindSupportMarkerByName(aName))
		DeleteEffect(marker);
}

void PLP_EffectContainer::DeleteGenericModel(s32 anId)
{
	for (s32 i = 0; i < myGenericModels.Count(); ++i)
	{
		if (myGenericModels[i]->GetId() == anId)
		{
			delete myGenericModels[i];
			// The slot is overwritten without its old pointer being followed, so it can come after
			// the delete.
			locRemoveAt(myGenericModels, i);
			return;
		}
	}
}

bool PLP_EffectContainer::IsGenericModelAlive(const PLP_GenericModel* aModel) const
{
	for (const PLP_GenericModel* model : myGenericModels)
	{
		// A model still in the list counts as dead once it has no rep or has ended, even though
		// Update() has not removed it yet.
		if (model == aModel)
			return model->GetRep() && !model->HasEnded();
	}
	return false;
}

bool PLP_EffectContainer::BindSoundToGenericModel(s32 anId, const char* aBoneName, const char* aSoundName)
{
	for (PLP_GenericModel* model : myGenericModels)
	{
		if (model->GetId() == anId)
			return model->BindSoundToBone(aBoneName, aSoundName);
	}
	return false;
}

void PLP_EffectContainer::AntiProjectile(u32 anId)
{
	for (s32 i = 0; i < myProjectiles.Count(); ++i)
	{
		PLP_Projectile* projectile = myProjectiles[i];
		if (projectile->GetId() != anId)
			continue;
		// StopHoming() decides what happens: on true the projectile is removed at once without an
		// impact being spawned here, on false it stays in the list and flies on.
		if (projectile->GetMover()->StopHoming())
		{
			if (!projectile->GetName().empty())
				myProjectileNames.erase(projectile->GetName());
			locRemoveAt(myProjectiles, i);
			delete projectile;
		}
		return;
	}
}

PLP_Projectile* PLP_EffectContainer::FindProjectile(u32 anId) const
{
	for (PLP_Projectile* projectile : myProjectiles)
	{
		if (projectile->GetId() == anId)
			return projectile;
	}
	return nullptr;
}

PLP_Effect* PLP_EffectContainer::FindScriptEffect(s32 anId) const
{
	for (PLP_Effect* effect : myEffects)
	{
		// Other kinds have to be skipped before the cast. Of the markers, only those that follow a
		// path are found, so an id alone is not enough.
		if (effect->GetKind() != PLP_Effect::KIND_SUPPORT_WEAPON_MARKER)
			continue;
		const PLP_SupportWeaponMarker* marker = static_cast<const PLP_SupportWeaponMarker*>(effect);
		if (marker->GetId() == anId && marker->FollowsPath())
			return effect;
	}
	return nullptr;
}

PLP_SupportWeaponMarker* PLP_EffectContainer::FindSupportMarkerByName(const char* aName) const
{
	// A null name goes straight to the end iterator, because the map's string key cannot be built
	// from null.
	const auto found = aName ? myMarkerNames.find(aName) : myMarkerNames.end();
	return found == myMarkerNames.end() ? nullptr : found->second;
}

PLP_Projectile* PLP_EffectContainer::FindProjectileByName(const char* aName) const
{
	const auto found = aName ? myProjectileNames.find(aName) : myProjectileNames.end();
	return found == myProjectileNames.end() ? nullptr : found->second;
}

const PLP_ProjectileEffect* PLP_EffectContainer::GetProjectileEffect(const Ice* aProjectileData) const
{
	if (!aProjectileData)
		return nullptr;
	// Entries are matched by the name value taken from the data, not by the address of the data.
	// Empty places in the array are passed over and the first match wins.
	const int name = PLP_ProjectileEffect::NameOf(aProjectileData);
	for (u32 i = 0; i < myProjectileEffectCount; ++i)
	{
		if (myProjectileEffects[i] && myProjectileEffects[i]->GetName() == name)
			return myProjectileEffects[i];
	}
	return nullptr;
}

s32 PLP_EffectContainer::GetLastSupportMarkerId() const
{
	// The counter holds the next id, so the last one is one less: at 8 the answer is 7.
	return PLP_SupportWeaponMarker::ourNextId - 1;
}

u32 PLP_EffectContainer::GetHighestProjectileId() const
{
	// This is a static of the projectile class, so DeleteAllEffects() does not reset it.
	return PLP_Projectile::ourHighestId;
}

void PLP_EffectContainer::SetDropZoneEnabled(u32 anIndex, bool anEnabledFlag)
{
	// Only the flag changes here; the model is shown or hidden by the next Update(). The flag may
	// be set before a marker exists, and an index out of range is ignored.
	if (anIndex < NUM_DROP_ZONES)
		myDropZoneEnabledFlags[anIndex] = anEnabledFlag ? 1 : 0;
}
