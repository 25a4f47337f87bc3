// Moves a projectile through the world one frame at a time and says whether it
// still flies, has hit the ground or the water, or is gone. The game and the
// player-side view use the same movers so that both see the same flight: every
// step below is plain single precision in a fixed order.
//
// Time is the frame clock: QI_Time::ourCurrentTime (game seconds) and
// QI_Time::ourElapsedTime (the frame's game seconds). A mover expires 25 game
// seconds after it was made. Velocities are world units per second.
//
// The mover keeps a reference to the map's ground queries (not owned; the map
// outlives it). One thread: the game update that owns the projectile.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

class PLCO_IMapGround;

class PLCO_ProjectileMover
{
public:
	// Results of Update.
	enum UpdateResult : s32
	{
		FLYING = 0,
		HIT_GROUND = 1,
		HIT_WATER = 2,
		GONE = 3, // expired, or left the play area moving away from it
	};

	// Position and previous position start at aStart; the expiry time is the
	// current game time + 25.
	PLCO_ProjectileMover(const QC_Vector3f& aStart, const QC_Vector3f& aVelocity, const PLCO_IMapGround& aGround);
	virtual ~PLCO_ProjectileMover();
	PLCO_ProjectileMover(const PLCO_ProjectileMover&) = delete;
	PLCO_ProjectileMover& operator=(const PLCO_ProjectileMover&) = delete;

	// Ends homing for good. Movers that never home return true and do nothing.
	virtual bool StopHoming() { return true; }
	// Advances position and velocity by one frame.
	virtual void Move() = 0;

	// One frame: Move, then the segment travelled is tested against ground
	// and water. On HIT_GROUND or HIT_WATER the hit point goes to aHitOut.
	[[nodiscard]] s32 Update(QC_Vector3f& aHitOut);

	const QC_Vector3f& GetPosition() const { return myPosition; }
	const QC_Vector3f& GetPreviousPosition() const { return myPreviousPosition; }
	const QC_Vector3f& GetVelocity() const { return myVelocity; }
	float GetExpiryTime() const { return myExpiryTime; }

	// The flight a saved match gives back: positions, velocity and expiry.
	struct Flight
	{
		QC_Vector3f myPosition;
		QC_Vector3f myPreviousPosition;
		QC_Vector3f myVelocity;
		float myExpiryTime = 0.0f;
	};
	Flight GetFlight() const { return {myPosition, myPreviousPosition, myVelocity, myExpiryTime}; }
	void SetFlight(const Flight& aFlight);

	// Lifetime in game seconds and the play area square (x and z) outside
	// which a mover that moves away from the area centre is gone.
	static constexpr float ourLifeTime = 25.0f;
	static constexpr float ourAreaMin = -500.0f;
	static constexpr float ourAreaMax = 2039.0f;
	static constexpr float ourAreaCentre = 768.0f;
	static constexpr float ourGravity = 9.81f;

protected:
	const PLCO_IMapGround& myGround;
	QC_Vector3f myPosition;
	QC_Vector3f myPreviousPosition;
	QC_Vector3f myVelocity;
	float myExpiryTime;
};

// Constant velocity.
class PLCO_StraightProjectileMover : public PLCO_ProjectileMover
{
public:
	using PLCO_ProjectileMover::PLCO_ProjectileMover;
	void Move() override;
};

// Constant velocity plus gravity (9.81 world units per second squared).
class PLCO_BallisticProjectileMover : public PLCO_ProjectileMover
{
public:
	using PLCO_ProjectileMover::PLCO_ProjectileMover;
	void Move() override;
};
