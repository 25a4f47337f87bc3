// PL3D_DebrisSimulator: the explosion debris of the 3D world, small sprites of
// rubble, dust and smoke that the blast fronts of explosions throw off the
// outlines of buildings (houses) and the ground, that bounce on the ground
// and fade. It holds a fixed pool of particles with their prepared sprite
// vertices, the active explosions, the registered and changed houses, the
// templates of "zadiv/explosiondebris.ice" and a copy of the frame's camera.
//
// Threads. PL3D_ExplosionDebris (the world's manager) owns the simulator and
// runs the hand-over on the main thread: it waits for the idle semaphore,
// changes the inputs (explosions, houses, camera, map, frame time) and
// releases work. ThreadMain, on a pooled thread, then runs one cycle, whose
// heavy steps RunParallel spreads over the process's worker pool in 32
// chunks, and releases drawable and idle. The outputs (vertices, template
// runs, live count) are read on the main thread after drawable was taken.
// Emission jobs share only the pool, whose slots AllocParticle hands out
// under the pool's mutex. Each thread draws from its own random state
// (the thread block's particle seed).
//
// The particle system's push hook gets the explosions as a copy taken at the
// hand-over (PublishPushExplosions), never the records the cycle changes; it
// reads the current simulator under the push lock, which the destructor takes
// to stop being current, so no hook call is inside a simulator that goes.
//
// Ground and obstacles: the segment test of PL3D_DebrisWorld (the map's
// height field, and the client physics world under its read hold).
#pragma once

#include "PL3D_DebrisWorld.h"

#include "TV3D_ShadowStencilPart.h"

#include "QC_Types.h"
#include "QR_Camera.h"
#include "QT_Mutex.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class Ice;
class PL3D_Rep;
class QR_SurfaceInstance;
class QT_PooledThread;
class QT_Supervisor;
class QT_TaskGroup;

// One piece type ("myTemplates" items).
struct PL3D_DebrisTemplate
{
	enum : s32
	{
		MOVE_FREE_FLYING = 0,
		MOVE_GROUND_HUGGING = 1,
	};
	std::string myName;
	f32 myProbability = 0.0f;
	std::string mySurfaceName; // "mySurface"
	QR_SurfaceInstance* mySurface = nullptr; // owned; null without a renderer
	std::string myDiffuseTexture;
	std::string myNormalTexture;
	f32 myMinSize = 0.0f, myMaxSize = 0.0f; // half extent, world units
	f32 myMaxRotationSpeed = 0.0f; // radians a second
	f32 myMinAnimSpeed = 0.0f, myMaxAnimSpeed = 0.0f; // cycles a second
	f32 myFadeInTime = 0.0f, myFadeOutTime = 0.0f; // seconds
	f32 myMinRestitution = 0.0f, myMaxRestitution = 0.0f;
	f32 myMinWindDrag = 0.0f, myMaxWindDrag = 0.0f;
	f32 myStartSpeedMin = 0.0f, myStartSpeedMax = 0.0f; // times the spread speed
	f32 myRedMin = 0.0f, myRedMax = 0.0f, myGreenMin = 0.0f, myGreenMax = 0.0f, myBlueMin = 0.0f, myBlueMax = 0.0f;
	s32 myFullAlpha = 0;
	s32 myAnimFramesX = 0, myAnimFramesY = 0;
	// Four corners (u, v in 1/4096) per frame, frames row by row.
	std::vector<u16> myCorners;
	s32 myFirstParticle = 0, myEndParticle = 0; // the run after grouping
	s32 myMoveType = MOVE_FREE_FLYING;
	bool mySmokeFlag = false; // the surface name contains "smoke"

	s32 GetFrameCount() const { return s32(myCorners.size() / 8); }
	// The corner table of an X x Y frame grid (none when X or Y is not
	// positive).
	static std::vector<u16> MakeCorners(s32 aFramesX, s32 aFramesY);
};

// Templates referred to by name, and the sum of their probabilities.
struct PL3D_DebrisTemplateSet
{
	std::vector<s32> myTemplates; // indices into the simulator's templates
	f32 myTotalProbability = 0.0f;
};

// One row of the house table.
struct PL3D_DebrisHouseType
{
	f32 myNumParticlesMod = 0.0f;
	PL3D_DebrisTemplateSet myUpper;
	PL3D_DebrisTemplateSet myLower;
	PL3D_DebrisTemplateSet mySmoke;
};

// One blast front: 14 floats.
struct PL3D_DebrisExplosion
{
	f32 myCentre[3] = {0.0f, 0.0f, 0.0f};
	f32 myRadius = 0.0f; // R
	f32 mySpreadSpeed = 0.0f; // v
	f32 myForce = 0.0f; // F
	f32 myHoldTime = 0.0f; // T
	f32 myElapsedTime = 0.0f; // t
	f32 myLifetime = 0.0f; // L = R / v + T
	f32 myCurrentForce = 0.0f;
	f32 myInnerRadius = 0.0f;
	f32 myOuterRadius = 0.0f;
	f32 myLoadFactor = 1.01f; // above 1: not computed yet
	f32 myEmissionScale = 1.0f;
};
static_assert(sizeof(PL3D_DebrisExplosion) == 14 * 4, "fourteen floats");

// One piece.
struct PL3D_DebrisParticle
{
	s32 myTemplate = 0;
	f32 myPosition[3] = {0.0f, 0.0f, 0.0f};
	f32 myVelocity[3] = {0.0f, 0.0f, 0.0f};
	f32 myRotation = 0.0f; // radians
	f32 myAnimPhase = 0.0f;
	f32 mySpin = 0.0f; // radians a second
	f32 myAnimSpeed = 0.0f;
	f32 myFadeIn = 0.0f; // 0..1
	f32 myLife = 1.0f; // dead at 0 or below
	f32 myEnergy = 1.0f;
	f32 mySize = 0.0f;
	f32 myRestitution = 0.0f;
	f32 myWindDrag = 0.0f;
	u32 myColor = 0; // ARGB
	f32 myCollisionTimer = 0.0f; // seconds
};

// The sprite vertex, four per particle (corner order 0 to 3):
//   offset 0  3 x float32  world position
//   offset 12 uint32       colour, ARGB
//   offset 16 uint16       u, 1/4096 of the texture width
//   offset 18 uint16       v, 1/4096 of the texture height
//   offset 20 int16        trunc(32767 sin(rotation))
//   offset 22 int16        trunc(32767 cos(rotation))
struct PL3D_DebrisVertex
{
	f32 myPosition[3];
	u32 myColor;
	u16 myU, myV;
	s16 mySin, myCos;
};
static_assert(sizeof(PL3D_DebrisVertex) == 24, "the sprite vertex is 24 bytes");

// A registered house as the cycle reads it: taken from its representation on
// the main thread at the hand-over, so the cycle never reads the model.
struct PL3D_DebrisHouse
{
	const PL3D_Rep* myRep = nullptr; // identity only
	f32 myPosition[3] = {0.0f, 0.0f, 0.0f}; // the model's translation
	f32 myRadius = 0.0f; // bounding radius without lights and emitters
	f32 myRadiusWithLights = 0.0f;
	// The shadow template's meshes (read-only data of the template) and the
	// instance's placement of them, copied.
	const std::vector<TV3D_ShadowStencilPart>* myMeshes = nullptr;
	std::vector<QC_Matrix44> myMeshMatrices;
	bool myLowerSetOnlyFlag = false;
	f32 mySplitHeight = 0.0f;
	bool myStencilFlag = false; // the shadow template is a stencil shadow

	// The record of aRep (its model and shadow instance); false when it has
	// no model.
	static bool FromRep(const PL3D_Rep* aRep, PL3D_DebrisHouse& anOut);
};

class PL3D_DebrisSimulator
{
public:
	static constexpr s32 POOL_SIZE = 50000;
	static constexpr s32 CHUNK_COUNT = 32;

	// Creates the semaphores (idle and drawable released once), the pool and
	// the task group on aSupervisor (null: the process's worker pool; a
	// simulator without a pool runs its jobs on the calling thread). Becomes
	// the current simulator.
	explicit PL3D_DebrisSimulator(QT_Supervisor* aSupervisor = nullptr);
	// Destroys the templates' surface instances, clears the current
	// simulator, waits until no task of its group is pending.
	~PL3D_DebrisSimulator();
	PL3D_DebrisSimulator(const PL3D_DebrisSimulator&) = delete;
	PL3D_DebrisSimulator& operator=(const PL3D_DebrisSimulator&) = delete;

	static PL3D_DebrisSimulator* GetCurrent() { return ourCurrent.load(std::memory_order_acquire); }

	// Reads "zadiv/explosiondebris.ice" (LoadDataFrom: any loaded root).
	// False when the file, "myTemplates" or "myHouses" is missing; what was
	// read before stays.
	bool LoadData();
	bool LoadDataFrom(const Ice* aRoot);

	// --- Main thread, during the hand-over ---
	void AddExplosion(f32 aX, f32 aY, f32 aZ, f32 aRadius, f32 aSpreadSpeed, f32 aForce, f32 aHoldTime);
	void AgeExplosions(f32 aFrameTime);
	void SetFrameTime(f32 aSeconds) { myFrameTime = aSeconds; }
	void SetCamera(const QR_Camera& aCamera) { myCamera = aCamera; }
	void SetWorld(const PL3D_DebrisWorld& aWorld) { myWorld = aWorld; }
	std::vector<PL3D_DebrisHouse>& GetHouses() { return myHouses; }
	std::vector<PL3D_DebrisHouse>& GetChangedHouses() { return myChangedHouses; }
	// Copies the explosions for the push hook (under its own lock).
	void PublishPushExplosions();

	// --- The debris thread ---
	// Runs on a pooled thread until quit (aSimulator is the simulator).
	static void ThreadMain(QT_PooledThread* aThread, void* aSimulator);
	// One cycle, in the order ThreadMain runs it (tests call it directly).
	void RunCycle();

	// The steps of a cycle.
	void UpdateExplosions();
	void EmitFrontSmoke();
	void RemoveDeadParticles();
	void GroupByTemplate();
	// Jobs over [aBegin, aEnd).
	static void EmitCollapseDebris(PL3D_DebrisSimulator* aSimulator, s32 aBegin, s32 anEnd);
	static void EmitEdgeDebris(PL3D_DebrisSimulator* aSimulator, s32 aBegin, s32 anEnd);
	static void SimulateParticles(PL3D_DebrisSimulator* aSimulator, s32 aBegin, s32 anEnd);
	static void BuildVertices(PL3D_DebrisSimulator* aSimulator, s32 aBegin, s32 anEnd);
	using Job = void (*)(PL3D_DebrisSimulator*, s32, s32);
	// Job over [0, aCount) in 32 chunks on the worker pool; returns when all
	// have run.
	void RunParallel(Job aJob, s32 aCount);

	// Index of a new particle slot, or -1 when n + 1 would reach the pool's
	// size. Any thread.
	s32 AllocParticle();
	void InitParticle(PL3D_DebrisParticle& aParticle, s32 aTemplate) const;
	// A template of the set (rand times the total), -1 for an empty set.
	s32 PickTemplate(const PL3D_DebrisTemplateSet& aSet) const;

	// The velocity change the fronts give a point with velocity aVelocity
	// and coupling aCoupling, over the frame time: over aExplosions.
	static void ComputePush(const std::vector<PL3D_DebrisExplosion>& someExplosions, f32 aFrameTime,
		const f32 (&aPosition)[3], const f32 (&aVelocity)[3], f32 aCoupling, f32 (&aChangeOut)[3]);
	// Over this cycle's explosions (the cycle's own jobs).
	void ExplosionPush(const f32 (&aPosition)[3], const f32 (&aVelocity)[3], f32 aCoupling, f32 (&aChangeOut)[3]) const;
	// The particle system's hook: the current simulator's copy of the
	// explosions taken at the last hand-over; zero without a simulator.
	static void ParticlePushHook(const f32 (&aPosition)[3], const f32 (&aVelocity)[3], f32 aCoupling,
		f32 (&aForceOut)[3]);

	// The uniform [0, 1) draw of the calling thread's state.
	static f32 Rand();
	static void SeedThread(u32 aSeed);

	// House-table row for a world x.
	s32 HouseRow(f32 aX) const;

	// Semaphores of the hand-over.
	QT_Semaphore myIdle;
	QT_Semaphore myDrawable;
	QT_Semaphore myExited;
	QT_Semaphore myWork;
	std::atomic<bool> myQuitFlag{false};

	// Outputs (main thread after drawable).
	s32 GetLiveCount() const { return myLiveCount.load(std::memory_order_acquire); }
	const PL3D_DebrisParticle* GetParticles() const { return myParticles.get(); }
	PL3D_DebrisParticle* GetParticles() { return myParticles.get(); }
	const PL3D_DebrisVertex* GetVertices() const { return myVertices.get(); }
	const std::vector<PL3D_DebrisTemplate>& GetTemplates() const { return myTemplates; }
	std::vector<PL3D_DebrisTemplate>& GetTemplates() { return myTemplates; }
	const std::vector<PL3D_DebrisHouseType>& GetHouseTypes() const { return myHouseTypes; }
	const PL3D_DebrisTemplateSet& GetFrontSmokeSet() const { return myFrontSmoke; }
	const std::vector<PL3D_DebrisExplosion>& GetExplosions() const { return myExplosions; }
	s32 GetCycleCount() const { return myCycleCount.load(std::memory_order_acquire); }
	s32 GetPendingTaskCount() const;

private:
	void PrivReadTemplates(const Ice* aList);
	void PrivReadSet(const Ice* aList, PL3D_DebrisTemplateSet& aSet) const;
	f32 PrivLoadFactor(const PL3D_DebrisExplosion& anExplosion) const;
	// Allocates and places one piece from aSet at aWorld with the outward
	// velocity from anExplosion's centre.
	void PrivEmitPiece(const PL3D_DebrisTemplateSet& aSet, const PL3D_DebrisExplosion& anExplosion, const f32 (&aWorld)[3]);
	const PL3D_DebrisTemplateSet* PrivHouseSet(const PL3D_DebrisHouse& aHouse, const PL3D_DebrisHouseType& aRow,
		f32 aWorldY) const;
	void PrivCollapse(const PL3D_DebrisHouse& aHouse);
	void PrivEdges(const PL3D_DebrisHouse& aHouse);
	void PrivSimulate(PL3D_DebrisParticle& aParticle, bool& aPhysicsHoldFlag) const;
	void PrivBuildSprite(s32 anIndex);

	// Guards the current simulator while the hook reads it, and the hook's
	// copy: a simulator stops being current under it before it goes.
	static QT_Mutex& PrivPushLock();
	static std::atomic<PL3D_DebrisSimulator*> ourCurrent;

	// Inputs.
	std::vector<PL3D_DebrisExplosion> myExplosions;
	std::vector<PL3D_DebrisHouse> myHouses;
	std::vector<PL3D_DebrisHouse> myChangedHouses;
	QR_Camera myCamera;
	PL3D_DebrisWorld myWorld;
	f32 myFrameTime = 0.0f;

	// The push hook's copy (under the push lock).
	std::vector<PL3D_DebrisExplosion> myPushExplosions;
	f32 myPushFrameTime = 0.0f;

	// Data.
	std::vector<PL3D_DebrisTemplate> myTemplates;
	std::vector<PL3D_DebrisHouseType> myHouseTypes;
	PL3D_DebrisTemplateSet myFrontSmoke;

	// The pool.
	QT_Mutex myPoolLock;
	std::unique_ptr<PL3D_DebrisParticle[]> myParticles;
	std::unique_ptr<PL3D_DebrisVertex[]> myVertices;
	std::atomic<s32> myLiveCount{0};

	// The task group on the worker pool.
	std::unique_ptr<QT_TaskGroup> myTasks;
	std::atomic<s32> myCycleCount{0};
};
