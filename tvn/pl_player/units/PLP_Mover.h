// The movers of a client unit. A mover never decides where its unit is: the
// unit frames do. It turns the unit's positions and headings into the motion
// of the model between them.
//
// - PLP_Mover: the base, with the spring vehicle that makes a vehicle body
//   pitch and roll with its acceleration (through the spring vehicle
//   manager), its velocity sampled once a frame, and the moving flag.
//   The spring mover of vehicles is TVNP_SpringMover, the helicopters' is
//   PLP_CopterMover; a mover written in the mission's client script
//   (TVNP_PythonMover) is made through ourScriptMoverFactory.
//
// Main thread only.
#pragma once

#include "PLP_UnitParasite.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class Ice;
struct PLP_Pose;

class PLP_Mover : public PLP_UnitParasite
{
public:
	explicit PLP_Mover(PLP_Unit& aUnit) : PLP_UnitParasite(aUnit) {}
	~PLP_Mover() override;

	// A hit jolts the spring vehicle (when there is one).
	virtual void ApplyHit(const QC_Vector3f& aDirection, f32 aStrength);
	// A shot's recoil: anImpulse (world units) at aPosition.
	virtual void AddImpulse(const QC_Vector3f& anImpulse, const QC_Vector3f& aPosition);
	// The last recoil handed over.
	const QC_Vector3f& GetLastImpulse() const { return myLastImpulse; }
	virtual void OnStopped() { myMovingFlag = false; }
	virtual void OnNewTarget() { myMovingFlag = true; }
	virtual void OnHalted() {}
	// The spring vehicle of the unit's main body; false (logged) without a
	// main body or when the manager refuses it. A vehicle made before is
	// given back to the manager first: a mover has one vehicle at most.
	virtual bool InitSpringVehicle(s32 aWheelPairCount, s32 aSpringConfigId);

	// The last position and heading become the unit's, the velocity the
	// step from the old position over the frame time.
	void UpdateVelocity();
	// Velocity zero, last position and heading from the unit.
	bool Reset();
	// Once a frame while the clock runs: the vehicle steps with the unit's
	// acceleration (reset instead after a jump of more than 8 m) and the
	// main part takes its pose.
	void UpdateSpringVehicle();

	// A joined network game: a halt report keeps walking 0.3 s longer.
	static inline bool ourRemoteGameFlag = false;
	// Makes the mover of a "PythonMover" entry (anEntry) from the class its
	// data names in the client script; null when that fails (logged). Set
	// while the client script host runs; without it such a unit has no
	// mover and its frames place the model.
	static inline PLP_Mover* (*ourScriptMoverFactory)(PLP_Unit& aUnit, const Ice* anEntry) = nullptr;

	bool IsMoving() const { return myMovingFlag; }
	s32 GetSpringVehicle() const { return mySpringVehicle; }
	// Times the vehicle was put at rest at a new place after a jump.
	u32 GetSpringResets() const { return mySpringResets; }
	const QC_Vector3f& GetVelocity() const { return myVelocity; }
	f32 GetSpeed() const { return mySpeed; }
	// The body's size (world units; 1, 1, 1 unless the data gives one).
	const QC_Vector3f& GetDimensions() const { return myDimensions; }

protected:
	s32 mySpringVehicle = -1;
	u32 mySpringResets = 0;
	bool myMovingFlag = false;
	QC_Vector3f myLastImpulse{ 0.0f, 0.0f, 0.0f };
	f32 myHeading = 0.0f;
	f32 mySpeed = 0.0f;
	QC_Vector3f myLastPosition;
	QC_Vector3f myVelocity;
	QC_Vector3f myVelocityCopy;
	QC_Vector3f myDimensions{ 1.0f, 1.0f, 1.0f };
};
