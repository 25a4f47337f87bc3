// PLP_EffectContainer_StandIn: the effect container's operations that the
// unit parts call (projectile creation for a shot, generic models for the
// ghost bridge and the enter-building marker), until the player view's
// effect container exists. It draws nothing: each request is kept as a
// record (the projectiles' muzzle, direction, ammunition data and target;
// the models' file and place) so that what the parts asked for can be
// checked. One lives with the view's presentation; GetCurrent names it.
// Main thread only.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

#include <string>
#include <vector>

class Ice;
class PLP_Unit;

class PLP_EffectContainer_StandIn
{
public:
	enum Kind : s32
	{
		STRAIGHT = 0,
		BALLISTIC = 1,
		HOMING_UNIT = 2,
		HOMING_TARGET = 3,
	};
	struct Projectile
	{
		Kind myKind = STRAIGHT;
		u32 myId = 0;
		QC_Vector3f myPosition;
		QC_Vector3f myDirection;
		const Ice* myProjectile = nullptr;
		const Ice* myParasites = nullptr;
		f32 myBlastRadius = 0.0f;
		f32 myExplosionForce = 0.0f;
		f32 myTrackFactor = 0.0f;
		u16 myTargetUnit = 0xFFFF;
		QC_Vector3f myTarget;
		// The shooting unit (0xFFFF none).
		u16 myShooterUnit = 0xFFFF;
	};
	// A generic model: it stays until deleted; its representation's shown
	// flag, alpha, animation and place are what the caller gave.
	struct GenericModel
	{
		std::string myFile;
		QC_Vector3f myPosition;
		QC_Vector3f myDirection;
		f32 myTimeToLive = 0.0f;
		s32 myId = -1;
		bool myShownFlag = true;
		u32 myAlpha = 255;
		std::string myAnimation;
		bool myFadingOutFlag = false;
	};

	PLP_EffectContainer_StandIn() { ourCurrent = this; }
	~PLP_EffectContainer_StandIn()
	{
		if (ourCurrent == this)
			ourCurrent = nullptr;
		for (GenericModel* model : myModels)
			delete model;
	}
	PLP_EffectContainer_StandIn(const PLP_EffectContainer_StandIn&) = delete;
	PLP_EffectContainer_StandIn& operator=(const PLP_EffectContainer_StandIn&) = delete;
	static PLP_EffectContainer_StandIn* GetCurrent() { return ourCurrent; }

	bool CreateProjectile(const Projectile& aProjectile)
	{
		myProjectiles.push_back(aProjectile);
		return true;
	}
	// Null for an empty file name.
	GenericModel* CreateGenericModel(const char* aFile, const QC_Vector3f& aPosition, f32 aTimeToLive,
		const QC_Vector3f& aDirection, s32 anId)
	{
		if (!aFile || !aFile[0])
			return nullptr;
		GenericModel* model = new GenericModel();
		model->myFile = aFile;
		model->myPosition = aPosition;
		model->myDirection = aDirection;
		model->myTimeToLive = aTimeToLive;
		model->myId = anId;
		myModels.push_back(model);
		return model;
	}
	void DeleteAllEffects()
	{
		myProjectiles.clear();
		for (GenericModel* model : myModels)
			delete model;
		myModels.clear();
	}

	const std::vector<Projectile>& GetProjectiles() const { return myProjectiles; }
	const std::vector<GenericModel*>& GetModels() const { return myModels; }

private:
	static inline PLP_EffectContainer_StandIn* ourCurrent = nullptr;
	std::vector<Projectile> myProjectiles;
	std::vector<GenericModel*> myModels; // owned
};
