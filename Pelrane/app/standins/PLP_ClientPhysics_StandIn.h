// PLP_ClientPhysics_StandIn: the client physics of a match until the
// player-side game view exists: a real physics world (QP_Engine) that the
// application thread steps once a frame while the main thread draws, and
// whose results the main thread takes over after the drawing (the bodies'
// positions, as the game view would move its debris and ragdolls).
//
// Present or absent: the match creates it and deletes it with itself.
//
// Threads: created, deleted and applied on the main thread, outside a
// frame's pass; Step runs on the application thread, only between the
// release of its start semaphore and the main thread's wait on its done
// semaphore. The explosion debris's jobs cast rays against the world under
// its read hold (PL3D_PhysicsReadHold, installed with the world); Step
// takes the hold's step side, so it waits for them and they for it.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

#include <atomic>
#include <memory>
#include <vector>

class QP_Engine;
class QP_RigidBody;

class PLP_ClientPhysics_StandIn
{
public:
	// Seconds of one step.
	static constexpr float ourStepTime = 1.0f / 60.0f;

	// The match's client physics, or null.
	static PLP_ClientPhysics_StandIn* GetInstance() { return ourInstance.load(std::memory_order_acquire); }
	// The physics threading flag: the application thread steps the world
	// while it is on.
	static inline std::atomic<bool> ourThreadingFlag{true};

	// Makes the world and publishes it; null when one exists already.
	static PLP_ClientPhysics_StandIn* Create();
	~PLP_ClientPhysics_StandIn();
	PLP_ClientPhysics_StandIn(const PLP_ClientPhysics_StandIn&) = delete;
	PLP_ClientPhysics_StandIn& operator=(const PLP_ClientPhysics_StandIn&) = delete;

	// A dynamic box of 1 kg, half a unit each way, at aPosition (main
	// thread, outside a pass).
	void AddBox(const QC_Vector3f& aPosition);

	// The application thread's step.
	void Step();
	// After the drawing (main thread): the bodies' positions of the last
	// step become the presentation's.
	void ApplyStepResults();

	const std::vector<QC_Vector3f>& GetAppliedPositions() const { return myAppliedPositions; }
	s32 GetStepCount() const { return myStepCount; }
	s32 GetAppliedStepCount() const { return myAppliedStepCount; }
	// The physics working memory of the thread that made the last step.
	s32 GetStepThreadMemory() const { return myStepThreadMemory; }

private:
	PLP_ClientPhysics_StandIn();

	static inline std::atomic<PLP_ClientPhysics_StandIn*> ourInstance{nullptr};

	std::unique_ptr<QP_Engine> myWorld;
	std::vector<QP_RigidBody*> myBodies;
	// Written by Step, read by ApplyStepResults.
	std::vector<QC_Vector3f> myStepPositions;
	s32 myStepCount = 0;
	s32 myStepThreadMemory = 0;
	// Main thread only.
	std::vector<QC_Vector3f> myAppliedPositions;
	s32 myAppliedStepCount = 0;
};
