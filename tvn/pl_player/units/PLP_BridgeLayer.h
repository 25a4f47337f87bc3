// PLP_BridgeLayer: the part of a bridge-laying vehicle ("BridgeLayer" data).
// The simulation decides when; the lay and remove events start the part's
// states: it turns the unit to the laying heading, plays the laying
// animation, swings the model's "Bridge_Pitch" bone level (at most a tenth
// of a turn a second), and once the laying time has passed puts the
// bridge's ground-height object, a static body and the bridge's collision
// into the world so that units can cross; removing runs the same in
// reverse. It also owns the ghost bridge the lay preview places.
//
// States: 0 idle, 1 laying, 2 laid, 3 removing, 4 remove pending. Times are
// seconds of the frame clock, angles radians. Main thread only.
#pragma once

#include "PLP_UnitParasite.h"
#include "QC_Types.h"
#include "QC_Vector3.h"
#include "TVNO_CollisionInstance.h"

#include <string>

class Ice;
class PLP_GenericModel;
class TVNO_GetYObject;

class PLP_BridgeLayer : public PLP_UnitParasite
{
public:
	enum State : s32
	{
		STATE_IDLE = 0,
		STATE_LAYING = 1,
		STATE_LAID = 2,
		STATE_REMOVING = 3,
		STATE_REMOVE_PENDING = 4,
	};
	// The bone's top swing speed (radians a second).
	static constexpr f32 SWING_SPEED = 0.62831855f;

	// Null when the unit has no visual representation or "myBridgePath"
	// cannot be loaded.
	static PLP_BridgeLayer* Create(const Ice* aData, PLP_Unit& aUnit);
	~PLP_BridgeLayer() override;

	[[nodiscard]] bool Init(const Ice* aData);
	// Always true.
	bool WillLayBridge(const QC_Vector3f& aPosition, bool anAlreadyABridgeFlag, f32 aHeading);
	bool WillRemoveBridge();
	void Update() override;
	void ShowGhostBridge(const QC_Vector3f& aFrom, const QC_Vector3f& aTo);

	// The pitch a bone swing step gives from aCurrent toward aTarget in
	// aFrameTime seconds (the short way, wrapped into [0, 2 pi)).
	static f32 SwingStep(f32 aCurrent, f32 aTarget, f32 aFrameTime);
	// The "Bridge_Pitch" bone's pitch (its override's, else the model's).
	f32 GetBridgePitch() const;

	State GetState() const { return myState; }
	bool IsBridgeBuilt() const { return myIsBridgeBuiltFlag; }
	TVNO_GetYObject* GetGroundObject() const { return myGroundObject; }

	f32 myMaxAngle = 0.0f;
	f32 myBridgeLength = 0.0f;
	f32 myDelay = 0.0f;
	f32 myRemovePitchDelay = -5.0f;
	std::string mySound;
	std::string myBridgeGetYObject;
	PLP_GenericModel* myGhostBridgeModel = nullptr; // the effect container's
	f32 myBridgeOffset = 0.0f;
	f32 myLayHeading = 0.0f;
	f32 myTargetPitch = 0.0f;
	f32 myOriginalPitch = 0.0f;
	QC_Vector3f myGhostFrom{ 0.0f, 0.0f, 0.0f };
	QC_Vector3f myGhostTo{ 0.0f, 0.0f, 0.0f };

private:
	using PLP_UnitParasite::PLP_UnitParasite;
	void PrivBuild();
	void PrivTakeDown();
	void PrivSwing(f32 aTarget);
	s32 PrivBone() const;

	TVNO_CollisionInstance myBridgeCollision;
	State myState = STATE_IDLE;
	f64 myStateTime = 0.0;
	TVNO_GetYObject* myGroundObject = nullptr; // owned
	bool myStaticBodyFlag = false;
	bool myIsBridgeBuiltFlag = false;
	// The pitch the bone was last given (no model: the swing is kept here).
	f32 myBonePitch = 0.0f;
	bool myBoneOverrideFlag = false;
};
