/*
 * Passes the effects' requests on to the PL3D_World given at construction, converting vectors to
 * the plain arrays it takes. Every method must cope with a null world: creation then yields
 * representations without a model, the counters still advance, and the remaining requests are
 * dropped. The creating methods hand ownership to the caller, who gives it back through
 * ReleaseRep.
 */
#include "PLP_EffectWorld3D.h"

#include "PL3D_DeathObjects.h"
#include "PL3D_DecalManager.h"
#include "PL3D_ExplosionDebris.h"
#include "PL3D_ModelDesc.h"
#include "PL3D_Rep.h"
#include "PL3D_World.h"

#include "QC_Matrix33.h"

#include <cstdio>

namespace
{
	void locArray(const QC_Vector3f& aVector, f32 (&anOut)[3])
	{
		anOut[0] = aVector.x;
		anOut[1] = aVector.y;
		anOut[2] = aVector.z;
	}

	// What a view without a visual world makes: a representation without a
	// model, for a name that is not empty.
	PL3D_Rep* locModelless(PL3D_Rep::Kind aKind, const char* aFile)
	{
		// The empty name fails here so that effects see a missing file name as a failure without a
		// world too. The caller owns the result, and its myModel stays null, which ReleaseRep
		// relies on.
		return aFile && aFile[0] ? new PL3D_Rep(aKind) : nullptr;
	}
}

PL3D_Rep* PLP_EffectWorld3D::CreateProjectile(const char* aFile, const QC_Vector3f& aPosition)
{
	if (!myWorld)
		return locModelless(PL3D_Rep::KIND_PROJECTILE, aFile);
	f32 position[3];
	locArray(aPosition, position);
	return myWorld->CreateProjectile(aFile, position);
}

PL3D_Rep* PLP_EffectWorld3D::CreateModel(const char* aFile, const QC_Vector3f& aPosition, const QC_Matrix33& aRotation, f32 aStartTime)
{
	if (!myWorld)
		return locModelless(PL3D_Rep::KIND_MODEL, aFile);
	f32 position[3];
	locArray(aPosition, position);
	return myWorld->CreateModel(aRotation, aFile, position, aStartTime);
}

PL3D_Rep* PLP_EffectWorld3D::CreateScriptModel(const char* aName, const QC_Vector3f& aPosition, const QC_Matrix33& aRotation)
{
	if (!myWorld)
		return locModelless(PL3D_Rep::KIND_MODEL, aName);
	f32 position[3];
	locArray(aPosition, position);
	return myWorld->CreateScriptModel(aName, position, aRotation);
}

PL3D_Rep* PLP_EffectWorld3D::CreateProp(const char* aFile, const QC_Vector3f& aPosition, const QC_Matrix33& aRotation)
{
	// Tested ahead of the world, since the name is formatted with "%s" below and a null pointer
	// there is undefined.
	if (!aFile || !aFile[0])
		return nullptr;
	if (!myWorld)
		return locModelless(PL3D_Rep::KIND_PROP, aFile);
	PL3D_ModelDesc desc;
	// Bounded by the field's size and always terminated; a longer path is cut short.
	std::snprintf(desc.myModelFile, sizeof(desc.myModelFile), "%s", aFile);
	f32 position[3];
	locArray(aPosition, position);
	return myWorld->CreateProp(desc, position, aRotation, nullptr);
}

bool PLP_EffectWorld3D::PrecacheQRB(const char* aFile)
{
	// Gives the same answer as locModelless would: any name that is not empty counts as available,
	// and no file is touched.
	if (!myWorld)
		return aFile && aFile[0];
	return myWorld->PrecacheQRB(aFile);
}

// Takes aRep over in both branches. A representation without a model is already deleted on return,
// whatever aSeconds says, so the caller must drop its pointer right away.
void PLP_EffectWorld3D::ReleaseRep(PL3D_Rep* aRep, f32 aSeconds)
{
	if (!aRep)
		return;
	// Without a model there is nothing to fade: it goes at once. A
	// representation already fading out for deletion is the world's.
	if (!aRep->myModel)
	{
		delete aRep;
		return;
	}
	(void)aRep->FadeOut(true, aSeconds);
}

void PLP_EffectWorld3D::PlaceRep(PL3D_Rep& aRep, const QC_Vector3f& aPosition, f32 aHeading, f32 aPitch, f32 aBank)
{
	f32 position[3];
	locArray(aPosition, position);
	// Sets both position and orientation, so a caller with a rotation matrix of its own has to
	// write it after this call.
	aRep.SetPosition(position);
	aRep.SetOrientationHPB(aHeading, aPitch, aBank);
}

void PLP_EffectWorld3D::AddCrater(const PL3D_Crater& aCrater)
{
	if (myWorld)
		myWorld->AddCrater(aCrater);
}

void PLP_EffectWorld3D::AddExplosion(const QC_Vector3f& aPosition, f32 aRadius, f32 /*anInverseRadius*/, f32 aForce)
{
	// The wires within it are pushed (grass and props do not react yet).
	if (!myWorld)
		return;
	f32 centre[3];
	locArray(aPosition, centre);
	myWorld->AddExplosion(centre, aRadius, aForce);
}

void PLP_EffectWorld3D::AddDebrisPush(const DebrisPush& aPush)
{
	// Counted before any test, so a run without a world or without a debris object still shows how
	// many pushes the effects asked for.
	++myDebrisPushCount;
	PL3D_ExplosionDebris* debris = myWorld ? myWorld->GetExplosionDebris() : nullptr;
	if (!debris)
		return;
	f32 centre[3];
	locArray(aPush.myPosition, centre);
	debris->AddExplosion(centre, aPush.myRadius, aPush.mySpreadSpeed, aPush.myForce, aPush.myTime);
}

void PLP_EffectWorld3D::AddGroundDecal(u32 anImage, const QC_Vector3f& aPosition, f32 aHalfSize, f32 aLifetime)
{
	++myGroundDecalCount;
	// The decal manager is a global instance, not a part of myWorld. Asking for it only when there
	// is a world keeps a view without one from adding marks to it.
	PL3D_DecalManager* decals = myWorld ? PL3D_DecalManager::GetInstance() : nullptr;
	if (!decals)
		return;
	f32 position[3];
	locArray(aPosition, position);
	decals->CreateGroundDecal(anImage, position, aHalfSize, aLifetime);
}

void PLP_EffectWorld3D::QueueDeathModel(PL3D_RenderInstance& aRequest)
{
	// Counts every request, with a world or without.
	++myQueuedDeathCount;
	if (myWorld)
		(void)myWorld->QueueDeathObject(aRequest);
}

bool PLP_EffectWorld3D::WorldToScreen(const QC_Vector3f& aPosition, f32 (&aScreenOut)[2]) const
{
	// aScreenOut is left untouched here, so callers must test the result before reading it.
	if (!myWorld)
		return false;
	f32 position[3];
	locArray(aPosition, position);
	// The world's projection also delivers a depth, which the effects have no use for. Any answer
	// other than SCREEN_ON counts as not visible.
	f32 depth = 0.0f;
	return myWorld->WorldToScreen(position, aScreenOut, depth) == PL3D_World::SCREEN_ON;
}
