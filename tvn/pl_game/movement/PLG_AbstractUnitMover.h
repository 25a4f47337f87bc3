// The kinematic core of a moving unit: where it is, where it heads, how fast
// it goes. The movement handler (PLG_MovementHandler) owns exactly one unit
// mover of the unit's class and gives it move orders (destination, first
// waypoint, speed, reverse flag) and the waypoints its path handler finds;
// each Update advances the unit toward the current waypoint and the mover
// answers whether it has arrived. It never decides where to go.
//
// Conventions of every class: positions are world units (y up), planar
// distances use x and z only; a heading h points along (sin h, 0, cos h) and
// the heading of (dx, dz) is atan2(dx, dz); stored headings lie in [0, 2 pi)
// after one step of 2 pi; a heading difference is wrapped once into
// [-pi, pi); a target heading of magnitude 10 or more means none. Speeds are
// world units per second, dt is seconds.
//
// Persistence: the abstract class is not persistent itself; each concrete
// class derives from PLCO_Persistent<itself> as well and registers the
// common members (RegisterCommonMembers) before its own, in the saved
// stream's order:
//
//   member                 bytes  meaning
//   "myBrakeFlag"           1     the handler holds the unit: no position update
//   "myForceTurnFlag"       1     turn toward the waypoint without advancing
//   "myMoveBackwardsFlag"   1     drive in reverse
//   "myPitch"               4     body pitch, radians
//   "myBank"                4     body bank, radians
//   "myHeading"             4     body heading
//   "myLookHeading"         4     heading the turning steps use
//   "myDesiredSpeed"        4     speed of the current order
//   "myCurrentSpeed"        4     current speed
//   "myDestination"        12     final point of the order
//   "myCurrentWaypoint"     8     point steered to now (x, z)
//   "myPosition"           12     current position
//   "myVelocity"           12     current velocity
//   "myForwardVector"      12     the direction of the last prediction (a
//                                 predicted mover's next one starts from it)
//
// The base speed and the borrowed pointers are rebuilt, not stored. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QC_Vector2f.h"
#include "QC_Vector3.h"

class Ice;
class PLCO_PersistentBase;
class PLG_MovementHandler;
class PLG_PathHandler;
class PLG_Unit;
class TVNO_Hull;

// The heading of the planar vector (aDx, aDz).
[[nodiscard]] f32 PLG_HeadingOf(f32 aDx, f32 aDz);

class PLG_AbstractUnitMover
{
public:
	// What a unit mover is made from: its unit and path handler (both
	// borrowed; they outlive the mover), its persistent instance id, the start
	// position and the base speed (the speed modifier of the data already
	// applied, see PLG_UnitMoverBaseSpeed).
	struct Args
	{
		PLG_Unit* myUnit = nullptr;
		PLG_PathHandler* myPathHandler = nullptr;
		u32 myInstanceId = 0;
		QC_Vector3f myPosition{0.0f, 0.0f, 0.0f};
		f32 myBaseSpeed = 0.0f;
	};

	explicit PLG_AbstractUnitMover(const Args& anArgs);
	virtual ~PLG_AbstractUnitMover() = default;
	PLG_AbstractUnitMover(const PLG_AbstractUnitMover&) = delete;
	PLG_AbstractUnitMover& operator=(const PLG_AbstractUnitMover&) = delete;

	// Starts an order; the waypoint's y is ignored.
	virtual void NewMoveOrder(const QC_Vector3f& aDestination, const QC_Vector3f& aWaypoint, f32 aDesiredSpeed, bool aMoveBackwardsFlag);
	// One frame; remembers the handler. Always true.
	virtual bool Update(f32 aDt, PLG_MovementHandler* aHandler);
	// Ends motion at once; returns the position where the unit stands.
	virtual QC_Vector3f Stop();
	// Planar distance to the destination below 2 (strictly).
	virtual bool HasArrived() const;
	// Planar distance to the waypoint 2 or less.
	virtual bool IsAtWaypoint() const;
	virtual void SetForceTurn(bool aFlag) { myForceTurnFlag = aFlag; }
	virtual void SetWaypoint(f32 aX, f32 aZ) { myCurrentWaypoint = QC_Vector2f(aX, aZ); }
	virtual void SetPosition(const QC_Vector3f& aPosition) { myPosition = aPosition; }
	virtual void SetDestination(const QC_Vector3f& aDestination) { myDestination = aDestination; }
	virtual void SetHeading(f32 aHeading) { myHeading = aHeading; }
	// Takes the state of another mover of the same class (not the brake
	// flag); the predicted handlers run such copies ahead in time.
	virtual void CopyFrom(const PLG_AbstractUnitMover& anOther);
	virtual void DebugDraw() {}
	// Frames in which the handler neither moves nor turns the unit.
	virtual bool UpdateIdle(f32 /*aDt*/, PLG_MovementHandler* /*aHandler*/) { return true; }
	// The normalised velocity, or the heading's direction (reversed when
	// driving backwards) when the unit stands.
	virtual void UpdateForwardVector();
	// Whether the early arrival notice went out for the current order.
	virtual bool HasAnnouncedArrival() const { return false; }
	// While on, a mover may leave the ground height (y) of its position
	// unsampled in its sub-steps and sample it once, for the position it
	// has then, when it is turned off or before it reads y itself; x and z
	// never wait. The unit's mover (PLG_Mover) and the predicted handlers
	// turn it on around their sub-steps, where nothing reads y. Off unless
	// turned on; the movers that sample every sub-step ignore it.
	virtual void DeferGroundHeight(bool /*aFlag*/) {}
	virtual void UpdatePositionState(f32 aDt) = 0;
	virtual void UpdateHeadingState(f32 aDt) = 0;

	// Tests the remaining route against a new obstacle hull: stops the unit
	// when the hull crosses its next legs, or cuts the route before the hull.
	// True when the mover stopped or the route was cut.
	bool CheckPathAgainstHull(const TVNO_Hull& aHull);

	f32 GetBaseSpeed() const { return myBaseSpeed; }
	bool GetBrakeFlag() const { return myBrakeFlag; }
	void SetBrakeFlag(bool aFlag) { myBrakeFlag = aFlag; }
	bool GetForceTurnFlag() const { return myForceTurnFlag; }
	bool GetMoveBackwardsFlag() const { return myMoveBackwardsFlag; }
	f32 GetPitch() const { return myPitch; }
	f32 GetBank() const { return myBank; }
	f32 GetHeading() const { return myHeading; }
	f32 GetLookHeading() const { return myLookHeading; }
	void SetLookHeading(f32 aHeading) { myLookHeading = aHeading; }
	f32 GetDesiredSpeed() const { return myDesiredSpeed; }
	void SetDesiredSpeed(f32 aSpeed) { myDesiredSpeed = aSpeed; }
	f32 GetCurrentSpeed() const { return myCurrentSpeed; }
	void SetCurrentSpeed(f32 aSpeed) { myCurrentSpeed = aSpeed; }
	const QC_Vector3f& GetDestination() const { return myDestination; }
	const QC_Vector2f& GetWaypoint() const { return myCurrentWaypoint; }
	const QC_Vector3f& GetPosition() const { return myPosition; }
	const QC_Vector3f& GetVelocity() const { return myVelocity; }
	void SetVelocity(const QC_Vector3f& aVelocity) { myVelocity = aVelocity; }
	const QC_Vector3f& GetForwardVector() const { return myForwardVector; }
	PLG_Unit* GetUnit() const { return myUnit; }
	PLG_PathHandler* GetPathHandler() const { return myPathHandler; }

protected:
	// Registers the 13 common members on aPersistent (the concrete class
	// itself), in the saved stream's order.
	void RegisterCommonMembers(PLCO_PersistentBase& aPersistent);
	// The ground height of the ground movers at (aX, aZ): the larger of the
	// ground objects' top and the height field (deformed when it exists);
	// 0 without a map.
	f32 GroundHeight(f32 aX, f32 aZ) const;
	// The unit's maximum speed (0 without a unit).
	f32 UnitMaxSpeed() const;
	f32 PlanarDistance2To(const QC_Vector3f& aPoint) const;

	f32 myBaseSpeed;
	bool myBrakeFlag;
	bool myForceTurnFlag;
	bool myMoveBackwardsFlag;
	f32 myPitch;
	f32 myBank;
	f32 myHeading;
	f32 myLookHeading;
	f32 myDesiredSpeed;
	f32 myCurrentSpeed;
	QC_Vector3f myDestination;
	QC_Vector2f myCurrentWaypoint;
	QC_Vector3f myPosition;
	QC_Vector3f myVelocity;
	QC_Vector3f myForwardVector;
	PLG_MovementHandler* myMovementHandler;
	PLG_PathHandler* myPathHandler;
	PLG_Unit* myUnit;
};

// The base speed of a unit mover: the data root's
// "mySpecialSpeedModifier.myMoverSpeedModifier" (0 when absent) times
// aSpeed.
[[nodiscard]] f32 PLG_UnitMoverBaseSpeed(f32 aSpeed);

// The maker of the script-driven unit movers ("PythonMover" blocks), set by
// the script bindings when they are linked in; null: such blocks make no
// unit mover.
using PLG_ScriptMoverFactory = PLG_AbstractUnitMover* (*)(const Ice* aBlock, const PLG_AbstractUnitMover::Args& anArgs);
void PLG_SetScriptMoverFactory(PLG_ScriptMoverFactory aFactory);

// anArgs with the base speed of a mover block: its "mySpeed" (0 when absent)
// through PLG_UnitMoverBaseSpeed.
[[nodiscard]] PLG_AbstractUnitMover::Args PLG_UnitMoverArgs(const Ice* aBlock, const PLG_AbstractUnitMover::Args& anArgs);

// Makes the unit mover of a mover data block by its type: aBlock is the
// unit's mover entry. Null (logged) for a block whose unit mover this build
// does not have. The caller owns the result.
[[nodiscard]] PLG_AbstractUnitMover* PLG_CreateUnitMover(const Ice* aBlock, const PLG_AbstractUnitMover::Args& anArgs);
