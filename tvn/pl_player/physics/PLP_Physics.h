// PLP_Physics: the player side's physics world (presentation only: debris,
// vehicle springs, ragdolls, death effects), with the terrain body of the
// map's height grid, the water volume, the static bodies of the map's
// ground objects and the process-wide list of short-lived physics objects.
// It steps the world at a fixed rate, moves the models of the parts the
// world reports active, fires delayed explosions and ages the parts.
//
// The match's simulation never reads this world: nothing here reaches the
// game's state, its random sequence or its events (the physics wrapper
// draws from a sequence of its own).
//
// Made by the player view's loading and shut down by the view; one instance
// at a time, reached through GetInstance (null while none exists). Update
// and everything else run on the main thread. With threading on, Step runs
// on the application's thread instead, once a frame while the main thread
// draws (between the frame's two hand-over semaphores): from the start of
// the drawing to its wait for that thread, the main thread leaves the world,
// the bodies and the parts alone, or takes the object's lock, which Step
// holds. Readers that need a still world (the renderer drawing bodies)
// raise the busy count; Lock waits, yielding, while it is not 0.
//
// Times are seconds, positions world units.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"
#include "QT_Mutex.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class PLCO_Map;
class QP_AabbPhantom;
class QP_Engine;
class QP_Object;
class QP_RigidBody;
class TVNO_GetYObject;

// A fixed body standing for one of the map's ground objects.
struct PLP_StaticBody
{
	const TVNO_GetYObject* myObject = nullptr;
	QP_RigidBody* myBody = nullptr; // one reference
};

class PLP_Physics
{
public:
	// Collision layers of the world.
	enum : s32
	{
		LAYER_WATER = 4,
		LAYER_STATIC = 5,
		LAYER_EXPLOSION = 9,
		LAYER_TERRAIN = 20,
	};
	struct ExplosionRequest
	{
		QC_Vector3f myPosition;
		f32 myRadius = 0.0f;
		f32 myForce = 0.0f;
		f32 myDelay = 0.0f;
		f32 myElapsed = 0.0f;
	};

	PLP_Physics();
	~PLP_Physics();
	PLP_Physics(const PLP_Physics&) = delete;
	PLP_Physics& operator=(const PLP_Physics&) = delete;

	// Builds the world over aMap (the current map when null); false, with
	// "Failed to init spring manager" logged, when the spring manager cannot
	// be had, or when there is no map.
	[[nodiscard]] bool Init(const PLCO_Map* aMap = nullptr);
	// Releases everything Init made and the physics cache; the instance
	// pointer is cleared. The destructor runs it when Init succeeded.
	void Shutdown();
	// Once per frame, main thread: steps (unless threaded), moves the active
	// parts' models, fires timed and pending explosions, handles the parts'
	// contacts, ages the parts and the short-lived objects.
	void Update();
	// Advances the world by the frame time in fixed steps of 0.016 s, at most
	// 6 per call, keeping at most 0.1 s of lag.
	void Step();
	// An explosion from the view's explosion events (force below 100
	// ignored; one near a pending request merges into it).
	void AddExplosion(const QC_Vector3f& aPosition, f32 aForce, f32 aRadius);
	static void SetDetailLevel(s32 aLevel);
	[[nodiscard]] static s32 GetDetailLevel() { return ourDetailLevel; }
	// 0.25 x level + 0.5 (1 before the first set-up).
	[[nodiscard]] static f32 GetDetailFactor() { return ourDetailFactor; }
	void SetSplashModel(const char* aName) { mySplashModel = aName ? aName : ""; }
	[[nodiscard]] const std::string& GetSplashModel() const { return mySplashModel; }
	// Also read by the application's thread in its pass.
	[[nodiscard]] static PLP_Physics* GetInstance() { return ourInstance.load(std::memory_order_acquire); }
	// Changes whenever a world is made or shut down: a representation that
	// outlives its world leaves it alone.
	[[nodiscard]] static u32 GetWorldSerial() { return ourWorldSerial; }
	void Insert(QP_Object* anObject);
	void Remove(QP_Object* anObject);
	void Lock();
	void Unlock();
	void BeginBusy();
	void EndBusy();
	// Threading is off with "nophysthreading", when the player side's root
	// finds the machine unfit for the physics thread, or while no thread that
	// steps this world is present (SetPhysicsThreadPresent). Init chooses
	// anew for each world.
	static void SelectThreading();
	// The application says whether its thread steps the world each frame.
	static void SetPhysicsThreadPresent(bool aPresentFlag) { ourPhysicsThreadFlag.store(aPresentFlag, std::memory_order_relaxed); }
	// Read by the application's thread in its pass.
	[[nodiscard]] static bool IsThreadingOn() { return ourThreadingFlag.load(std::memory_order_relaxed); }
	// A physics object released after aFrames more updates (one reference
	// taken over from the caller).
	static void AddShortLived(QP_Object* anObject, s32 aFrames);
	// Each entry loses a frame; those at 0 are released. aReleaseAllFlag
	// releases every entry.
	static void AgeShortLived(bool aReleaseAllFlag);
	[[nodiscard]] static s32 GetShortLivedCount() { return ourShortLived.Count(); }

	// The explosion debris's ray cast against aWorld, a QP_Engine (layer 0
	// meets every layer): the debris's physics read hold calls it.
	static bool CastForDebris(void* aWorld, const f32 (&aFrom)[3], const f32 (&aTo)[3], f32 (&aHitOut)[3], f32 (&aNormalOut)[3]);

	[[nodiscard]] QP_Engine* GetWorld() const { return myWorld; }
	[[nodiscard]] QP_RigidBody* GetTerrainBody() const { return myTerrainBody; }
	[[nodiscard]] QP_AabbPhantom* GetWaterVolume() const { return myWaterVolume; }
	[[nodiscard]] const QC_GrowingArray<PLP_StaticBody*>& GetStaticBodies() const { return myStaticBodies; }
	[[nodiscard]] const QC_GrowingArray<ExplosionRequest>& GetPendingExplosions() const { return myPendingExplosions; }
	[[nodiscard]] f32 GetWaterHeight() const { return myWaterHeight; }
	// Steps taken by the last Step call, and in all.
	[[nodiscard]] s32 GetLastStepCount() const { return myLastStepCount; }
	// The bodies awake after the last update (the benchmark's samples).
	[[nodiscard]] s32 GetActiveBodyCount() const { return myActiveBodies.Count(); }
	[[nodiscard]] u64 GetTotalStepCount() const { return myTotalStepCount; }
	[[nodiscard]] f32 GetAccumulatedTime() const { return myAccumulatedTime; }
	void SetTimeScale(f32 aScale) { myTimeScale = aScale; }

	static constexpr s32 ourMaxStepsPerUpdate = 6;
	static constexpr f32 ourStepLength = 0.016f;
	static constexpr f32 ourMaxAccumulatedTime = 0.1f;

private:
	struct ShortLived
	{
		QP_Object* myObject;
		s32 myFrames;
	};
	void PrivPairLayers();
	bool PrivMakeTerrain(const PLCO_Map& aMap);
	void PrivMakeWater(const PLCO_Map& aMap);
	void PrivMakeStaticBodies(const PLCO_Map& aMap);
	void PrivUpdateActiveParts();
	void PrivUpdatePendingExplosions();

	std::string myName = "PLP_Physics";
	QT_Mutex myLock;
	std::atomic<s32> myBusyCount{0};
	QC_GrowingArray<ExplosionRequest> myPendingExplosions;
	QC_GrowingArray<PLP_StaticBody*> myStaticBodies;
	QC_GrowingArray<QP_RigidBody*> myActiveBodies;
	QP_Engine* myWorld = nullptr;
	QP_RigidBody* myTerrainBody = nullptr;
	QP_AabbPhantom* myWaterVolume = nullptr;
	std::unique_ptr<std::vector<u16>> myTerrainSamples; // read by the terrain shape
	std::string mySplashModel;
	s32 myMaxStepsPerUpdate = ourMaxStepsPerUpdate;
	f32 myStepLength = ourStepLength;
	f32 myMaxAccumulatedTime = ourMaxAccumulatedTime;
	f32 myTimeScale = 1.0f;
	f32 myAccumulatedTime = 0.0f;
	f32 myWaterHeight = 0.0f;
	s32 myLastStepCount = 0;
	u64 myTotalStepCount = 0;
	bool myInitialisedFlag = false;

	static inline std::atomic<PLP_Physics*> ourInstance{nullptr};
	static inline u32 ourWorldSerial = 0;
	static inline s32 ourDetailLevel = 0;
	static inline f32 ourDetailFactor = 1.0f;
	static inline std::atomic<bool> ourThreadingFlag{false};
	static inline std::atomic<bool> ourPhysicsThreadFlag{false};
	static inline QC_GrowingArray<ShortLived> ourShortLived;
};
