// PLP_EffectWorld3D: the effects' world over the player view's PL3D_World
// (not owned; it outlives the effect container). The debris pushes go to the
// world's explosion debris, the scorch marks to its decal manager. What the
// world does not offer yet (the script-model table, its explosion list)
// answers as a world without them: no model, nothing listed.
//
// A view without a visual world (a headless view that was never loaded)
// gets one over no world: every representation is made without a model, so
// the effects run their course and nothing is drawn; nothing is read from
// disk, nothing is on screen. Main thread only.
#pragma once

#include "PLP_EffectWorld.h"

class PL3D_World;

class PLP_EffectWorld3D : public PLP_EffectWorld
{
public:
	// aWorld null: no visual world.
	explicit PLP_EffectWorld3D(PL3D_World* aWorld) : myWorld(aWorld) {}

	PL3D_Rep* CreateProjectile(const char* aFile, const QC_Vector3f& aPosition) override;
	PL3D_Rep* CreateModel(const char* aFile, const QC_Vector3f& aPosition, const QC_Matrix33& aRotation, f32 aStartTime) override;
	PL3D_Rep* CreateScriptModel(const char* aName, const QC_Vector3f& aPosition, const QC_Matrix33& aRotation) override;
	PL3D_Rep* CreateProp(const char* aFile, const QC_Vector3f& aPosition, const QC_Matrix33& aRotation) override;
	[[nodiscard]] bool PrecacheQRB(const char* aFile) override;
	void ReleaseRep(PL3D_Rep* aRep, f32 aSeconds) override;
	void PlaceRep(PL3D_Rep& aRep, const QC_Vector3f& aPosition, f32 aHeading, f32 aPitch, f32 aBank) override;
	void AddCrater(const PL3D_Crater& aCrater) override;
	void AddExplosion(const QC_Vector3f& aPosition, f32 aRadius, f32 anInverseRadius, f32 aForce) override;
	void AddDebrisPush(const DebrisPush& aPush) override;
	void AddGroundDecal(u32 anImage, const QC_Vector3f& aPosition, f32 aHalfSize, f32 aLifetime) override;
	void QueueDeathModel(PL3D_RenderInstance& aRequest) override;
	// The death models a view without a visual world was handed.
	u32 GetQueuedDeathCount() const { return myQueuedDeathCount; }
	// The debris pushes and scorch marks handed to the world (or, without
	// one, that it would have been handed).
	u32 GetDebrisPushCount() const { return myDebrisPushCount; }
	u32 GetGroundDecalCount() const { return myGroundDecalCount; }
	bool WorldToScreen(const QC_Vector3f& aPosition, f32 (&aScreenOut)[2]) const override;

private:
	PL3D_World* myWorld;
	u32 myQueuedDeathCount = 0;
	u32 myDebrisPushCount = 0;
	u32 myGroundDecalCount = 0;
};
