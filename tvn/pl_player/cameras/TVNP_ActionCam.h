// TVNP_ActionCam: the action camera's set-up, read from its set-up file:
// how units and tactical aids are scored ("UnitPriorities", "TAPriorities")
// and its motion parameters ("GlobalParams"). One instance at a time,
// published as ourInstance while it lives; the camera manager owns it.
// Nothing reads the set-up yet. Main thread only.
#pragma once

#include "QC_Types.h"

class Ice;

class TVNP_ActionCam
{
public:
	// The motion parameters, in the order of the scripted camera's base
	// motion state.
	struct MotionParameters
	{
		f32 myMaxSpeed = 0.0f;
		f32 myMaxAcceleration = 0.0f;
		f32 myAngularElasticity = 0.0f;
		f32 myAngularDrag = 0.0f;
		f32 myZoomElasticity = 0.0f;
		f32 myZoomDrag = 0.0f;
		f32 myPosElasticity = 0.0f;
		f32 myPosDrag = 0.0f;
	};

	TVNP_ActionCam();
	virtual ~TVNP_ActionCam();
	TVNP_ActionCam(const TVNP_ActionCam&) = delete;
	TVNP_ActionCam& operator=(const TVNP_ActionCam&) = delete;

	// Reads the set-up file; nothing changes when it does not load.
	void LoadSetup(const char* aFileName);
	// Each member of aNode greater than 0 replaces its motion parameter.
	static void ReadPhysics(const Ice* aNode, MotionParameters& aParameters);

	static TVNP_ActionCam* ourInstance;
	// The scripted camera's base motion state, which "GlobalParams" starts
	// from (published by the scripted camera; zeros while there is none).
	static const MotionParameters* ourScriptedBaseMotion;

	// "UnitPriorities".
	f32 myCloseUnitsBonus = 0.0f, myCloseUnitsRange = 0.0f, myLowHealthBonus = 0.0f, myMaxLowHealth = 0.0f;
	f32 myTargetedByEnemyBonus = 0.0f;
	s32 myMaxTargetedCount = 0;
	f32 myTargettingEnemyBonus = 0.0f, myMovingBonus = 0.0f, myMovingBonusMaxSpeed = 0.0f, myTypeNotSeenBeforeBonus = 0.0f;
	f32 myPlayerHighScoreBonus = 0.0f, myCloseToEnemyCPBonus = 0.0f, myMaxCloseToEnemyCPRange = 0.0f;
	f32 myCloseIncommingTABonus = 0.0f, myCloseIncommingArtyBonus = 0.0f, myMaxIncommingArtyRange = 0.0f;
	f32 myTargetedByPreviousBonus = 0.0f, myTargettingPreviousBonus = 0.0f;
	f32 myUnitZeroed[9] = {};
	f32 myUnitTypeSeenRecentlyBonus = 0.0f, myUnitSeenRecentlyHalftime = 0.0f, myUnitJustDiedBonus = 0.0f, myUnitJustDiedTime = 0.0f;
	// "TAPriorities".
	f32 myTACloseUnitsBonus = 0.0f, myTATypeNotSeenBeforeBonus = 0.0f, myTAPlayerHighScoreBonus = 0.0f;
	f32 myTAZeroed[10] = {};
	f32 myTATypeSeenRecentlyBonus = 0.0f, myTASeenRecentlyHalftime = 0.0f, myTimeToImpactBonus = 0.0f;
	// "GlobalParams".
	MotionParameters myMotion;
	f32 myNewCamDistanceBonus = 0.0f, myTargetViewedBeforeBonus = 0.0f, myTargetVievedBeforeHalftime = 0.0f;
	bool myFlag = false;
	s32 myValues[2] = {0, 0};

private:
	void PrivReadUnitPriorities(const Ice* aGroup);
	void PrivReadTAPriorities(const Ice* aGroup);
	void PrivReadGlobalParams(const Ice* aGroup);
};
