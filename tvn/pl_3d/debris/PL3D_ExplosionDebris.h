// PL3D_ExplosionDebris: the 3D world's front end to the explosion debris.
// Game code on the main thread queues explosions and houses at any time;
// once a frame Update hands what was queued, the camera and the map to the
// simulator (PL3D_DebrisSimulator) and lets its thread run one cycle while
// the world draws; Render, late in the same frame, waits for that cycle and
// draws the pieces as camera-facing sprites (through the default vertex
// shader: see PrivDraw).
//
// The world owns one (made with the game option "myExplosionDebris" when the
// world is built; Start runs at once when it is on). The simulator exists
// while the manager is enabled and started; Stop (the destructor, the
// application's shutdown under the device lock, or an Update that finds the
// manager disabled) ends its thread and deletes it.
//
// Main thread only. The queues are the main thread's; the simulator's inputs
// change only between taking its idle semaphore and giving work.
#pragma once

#include "QC_Types.h"

#include <vector>

class PL3D_DebrisSimulator;
class PL3D_Rep;
class QR_CustomShader;
class QR_View;

class PL3D_ExplosionDebris
{
public:
	// Sprites of one draw call.
	static constexpr s32 BATCH_SPRITES = 2500;

	explicit PL3D_ExplosionDebris(bool anEnabledFlag);
	~PL3D_ExplosionDebris();
	PL3D_ExplosionDebris(const PL3D_ExplosionDebris&) = delete;
	PL3D_ExplosionDebris& operator=(const PL3D_ExplosionDebris&) = delete;

	// Centre, radius, spread speed, force and hold time of an explosion
	// effect (only with radius and spread speed positive).
	void AddExplosion(const f32 (&aCentre)[3], f32 aRadius, f32 aSpreadSpeed, f32 aForce, f32 aHoldTime);
	// Queues aRep as a house when it has a stencil shadow and its model's
	// bounding radius (lights and emitters included) is above 3.
	void AddHouse(const PL3D_Rep* aRep);
	void RemoveHouse(const PL3D_Rep* aRep);
	void HouseChanged(const PL3D_Rep* aRep);

	// Once a frame, early in the world's render (aView: its camera).
	void Update(const QR_View* aView);
	// Once a frame, late in the world's render; waits for the cycle.
	void Render();

	// Always true.
	bool Start();
	void Stop();

	void SetEnabled(bool anEnabledFlag) { myEnabledFlag = anEnabledFlag; }
	bool IsEnabled() const { return myEnabledFlag; }
	PL3D_DebrisSimulator* GetSimulator() const { return mySimulator; }
	s32 GetQueuedExplosionCount() const { return s32(myExplosions.size()); }
	// The houses queued by HouseChanged since the last Update.
	const std::vector<const PL3D_Rep*>& GetChangedHouses() const { return myChangedHouses; }
	// Draw calls issued by the last Render.
	s32 GetLastDrawCount() const { return myLastDrawCount; }

	// The sizes of the draws of a run of aCount sprites.
	static std::vector<s32> SplitIntoBatches(s32 aCount);

private:
	struct Request
	{
		f32 myValues[7];
	};
	void PrivHandOver(const QR_View* aView);
	void PrivCreateShaders();
	void PrivDraw();

	std::vector<Request> myExplosions;
	std::vector<const PL3D_Rep*> myHousesToAdd;
	std::vector<const PL3D_Rep*> myHousesToRemove;
	std::vector<const PL3D_Rep*> myChangedHouses;
	bool myEnabledFlag;
	QR_CustomShader* myDebrisShader = nullptr;
	QR_CustomShader* mySmokeShader = nullptr;
	PL3D_DebrisSimulator* mySimulator = nullptr;
	s32 myLastDrawCount = 0;
	// The simulator runs on its pooled thread (else, without a pool, its
	// cycles run inside Update).
	bool myThreadFlag = false;
	// A cycle was started (or the simulator made) whose drawable nobody
	// has taken yet.
	bool myCyclePendingFlag = false;
};
