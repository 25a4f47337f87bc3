// PLP_SpringManager: the spring suspension that rocks the client's vehicles
// on their axles. Every axle has two springs (one each side) that follow the
// ground plus a fixed bump pattern and are integrated in fixed sub-steps of
// their type's rate; a vehicle's frame (orientation and height) is derived
// from its springs' heights.
//
// One manager a process (Create / Destroy / GetInstance); the client physics
// creates it with the map's ground-height query, the movers add and remove
// vehicles, the player side steps it with the frame time (Update). Vehicle
// indices stay valid until RemoveVehicle; a removed vehicle's slot and points
// are reused. Heights and positions are world units, times seconds. Main
// thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"

// Spring constants of one kind of suspension. The compression limit and its
// inverse are derived: limit = rest length / (1 + gravity / push-back).
struct PLP_SpringType
{
	f32 myRate = 200.0f;          // sub-steps a second
	f32 myDamping = 0.1f;         // damping near the rest length
	f32 myGravity = -9.8f;
	f32 myPushBack = 60.0f;       // push-back strength of a compressed spring
	f32 myRestLength = 0.15f;
	f32 myLimit = 0.17928287f;    // compression limit (derived)
	f32 myInverseLimit = 5.5777774f;
	f32 myLateral = 0.3f;         // response to sideways forces

	void Derive();
};

// One spring (zeroed when allocated); a negative type marks a free slot.
struct PLP_SpringPoint
{
	s32 myType = 0;
	f32 myAccumulator = 0.0f;
	f32 myTarget = 0.0f;          // ground height (with the bump) to follow
	f32 myPreviousTarget = 0.0f;
	f32 myGround = 0.0f;          // ground at the last sub-step
	f32 myVelocity = 0.0f;
	f32 myOutput = 0.0f;          // the height shown: interpolated between sub-steps
	f32 myPreviousPosition = 0.0f;
	f32 myPosition = 0.0f;
	f32 myImpulse = 0.0f;         // pending, used up by the next step
};

// A vehicle's frame: rows side, up, forward, position (x, y, z, w).
struct PLP_SpringFrame
{
	f32 myRows[4][4];
};

struct PLP_SpringVehicle
{
	PLP_SpringFrame myFrame;
	s16 myAxles = -1;             // -1: a free slot
	s16 myFirstPoint = -1;
	f32 myHalfWidth = 0.0f;
	f32 myHalfLength = 0.0f;
	f32 myGroundParameter = 1.0f; // handed to the ground query
};

class PLP_SpringManager
{
public:
	// The ground height at (x, z); aParameter is the vehicle's.
	using GroundQuery = f32 (*)(f32 anX, f32 aZ, f32 aParameter);

	// The single manager with aQuery as its ground; false when it cannot be
	// made (a manager made before is kept).
	[[nodiscard]] static bool Create(GroundQuery aQuery);
	static void Destroy();
	static PLP_SpringManager* GetInstance() { return ourInstance; }

	explicit PLP_SpringManager(GroundQuery aQuery);
	PLP_SpringManager(const PLP_SpringManager&) = delete;
	PLP_SpringManager& operator=(const PLP_SpringManager&) = delete;

	// A vehicle of anAxleCount axles (2 springs each) with the spring type
	// aType; its index, or -1 (logged) when the type is unknown, the axle
	// count below 1 or the arrays cannot grow.
	s32 AddVehicle(s32 anAxleCount, s32 aType, f32 aGroundParameter, f32 aHalfWidth, f32 aHalfLength);
	void RemoveVehicle(s32 aVehicle);
	// Places the springs at rest on the ground at (anX, aZ) heading along
	// (aDirX, aDirZ) and gives the frame; null for an unknown vehicle.
	const PLP_SpringFrame* ComputeVehicleFrameAt(s32 aVehicle, f32 anX, f32 aZ, f32 aDirX, f32 aDirZ);
	// New ground targets at (anX, aZ), the sideways force (aForceX, aForceZ)
	// pushed into the springs, and the frame of the springs' current heights.
	const PLP_SpringFrame* ComputeVehicleFrame(s32 aVehicle, f32 anX, f32 aZ, f32 aDirX, f32 aDirZ, f32 aForceX, f32 aForceZ);
	// A turn's forces: each spring's impulse grows by its projection of the
	// force times aPositiveGain (or aNegativeGain when negative).
	void ApplyTurnForces(s32 aVehicle, f32 aPositiveGain, f32 aNegativeGain, f32 aDirX, f32 aDirZ, f32 aForceX, f32 aForceZ);
	// Steps every spring by aFrameTime seconds.
	void Update(f32 aFrameTime);

	// The bump pattern's height offset at (anX, aZ): -0.05 .. 0.05; 0 for a
	// coordinate beyond +-2^23 world units or not a number.
	static f32 Bump(f32 anX, f32 aZ);

	const PLP_SpringVehicle* GetVehicle(s32 aVehicle) const;
	const PLP_SpringPoint& GetPoint(s32 anIndex) const { return myPoints[anIndex]; }
	s32 GetPointCount() const { return myPoints.Count(); }
	s32 GetVehicleCount() const { return myVehicles.Count(); }
	PLP_SpringType& GetType(s32 anIndex) { return myTypes[anIndex]; }
	s32 GetTypeCount() const { return myTypes.Count(); }

	// Debug drawing bits (bit 4: the ground lattice ahead of the camera).
	static inline u32 ourDebugFlags = 0;

private:
	PLP_SpringVehicle* PrivVehicle(s32 aVehicle);
	void PrivSpringPosition(const PLP_SpringVehicle& aVehicle, s32 anAxle, s32 aSide, f32 anX, f32 aZ, f32 aDirX, f32 aDirZ,
		f32& aXOut, f32& aZOut) const;
	f32 PrivGround(const PLP_SpringVehicle& aVehicle, f32 anX, f32 aZ) const;
	// Calls aVisit(point, x, z) for each spring of the vehicle placed at
	// (anX, aZ) heading along (aDirX, aDirZ), axle by axle.
	template <typename Visit>
	void PrivForEachSpring(const PLP_SpringVehicle& aVehicle, f32 anX, f32 aZ, f32 aDirX, f32 aDirZ, Visit aVisit);
	const PLP_SpringFrame* PrivBuildFrame(PLP_SpringVehicle& aVehicle, f32 anX, f32 aZ, f32 aDirX, f32 aDirZ, bool aRestFlag);
	void PrivStep(PLP_SpringPoint& aPoint, const PLP_SpringType& aType, f32 aFrameTime);

	static inline PLP_SpringManager* ourInstance = nullptr;

	QC_GrowingArray<PLP_SpringType> myTypes;
	QC_GrowingArray<PLP_SpringPoint> myPoints;
	QC_GrowingArray<PLP_SpringVehicle> myVehicles;
	GroundQuery myGroundQuery;
};
