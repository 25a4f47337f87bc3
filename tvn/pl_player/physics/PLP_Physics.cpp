/*
 * Builds a physics world from a map's height grid, water level and ground objects, advances it in
 * fixed steps and takes it down again. Init creates the engine and its bodies, Update drives the
 * frame (stepping, part models, ragdolls, explosions, contacts, ageing) and Shutdown releases what
 * Init made. Stepping and the listing of active bodies go through Lock, which also waits for
 * readers that raised the busy count. Explosions are queued by AddExplosion and enter the world
 * from a later Update, while short-lived objects sit in a static list that outlasts a single
 * world.
 */
#include "PLP_Physics.h"

#include "PLCO_GameOptions.h"
#include "PLCO_Map.h"
#include "PL3D_DebrisWorld.h"
#include "PL3D_World.h"
#include "PLP_PhysPart.h"
#include "PLP_PhysRep.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QC_Matrix44.h"
#include "QI_Time.h"
#include "QP_AabbPhantom.h"
#include "QP_Engine.h"
#include "QP_Explosion.h"
#include "QP_FPUGuard.h"
#include "QP_GroupFilter.h"
#include "QP_RigidBody.h"
#include "QP_Shape.h"
#include "TVNO_GetYObject.h"
#include "TVNP_Root.h"

#include <algorithm>
#include <cmath>
#include <sched.h>
#include <vector>

namespace
{
	// The terrain's height-field shape: samples, extents (x, height divisor, z).
	constexpr s32 locTerrainSamples = 513;
	// 513 samples span 512 intervals, so 1536 units puts neighbouring samples 3 units apart.
	constexpr f32 locTerrainSize = 1536.0f;
	constexpr f32 locTerrainHeightDivisor = 512.0f;
	// The water volume: a slab 1 unit thick, its top 1.2 below the water
	// surface, over the whole map.
	constexpr f32 locWaterCentre = 768.0f;
	// This is 1.2 plus the half height of 0.5, so both change together: a water level of 10 puts
	// the centre at 8.3 and the slab from 7.8 to 8.8.
	constexpr f32 locWaterDepthBelowSurface = 1.7f;
	constexpr f32 locWaterHalfHeight = 0.5f;
	constexpr f32 locStaticFriction = 0.9f;
	constexpr f32 locMinHalfThickness = 0.05f;
	constexpr f32 locStaticRestitution = 0.5f;
	constexpr f32 locMinExplosionForce = 100.0f;
	constexpr f32 locExplosionDelay = 0.01f;
	constexpr f32 locMinRemainingTime = 0.0001f;

	// The layer pairs that collide: a layer, then the layers it meets.
	struct LayerPairs
	{
		s32 myLayer;
		std::initializer_list<s32> myOthers;
	};
	// Water (4), static (5), explosion (9) and terrain (20) stand only on the right-hand side, so
	// the table enables no pair among those four.
	const LayerPairs locLayerPairs[] = {
		{1, {1, 2, 3, 4, 5, 9, 20}},
		{8, {5, 9, 20}},
		{7, {3, 9, 20}},
		{6, {9, 20}},
		{10, {1, 3, 4, 5, 10, 20}},
		{11, {10, 7, 1, 9, 20, 3, 4, 5, 2}},
		{12, {10, 7, 1, 9, 20, 3, 4, 5, 2}},
		{13, {1, 9, 20, 3, 4, 5, 2}},
		{14, {1, 9, 20, 3, 4, 5, 2}},
		{15, {1, 9, 20, 3, 4, 5, 2}},
		{16, {1, 9, 20, 3, 4, 5, 2}},
		{17, {1, 2, 3, 5, 6, 7, 8}},
	};

	// The level the visual options give: 0 with very low quality (the
	// low-physics mode), else the physics detail option.
	s32 ConfiguredDetailLevel()
	{
		// Without options the level is 0, the same as with very low quality.
		const PLCO_GameOptions* options = PL3D_World::ourGraphicsOptions;
		if (!options || options->myVeryLowQualityFlag.myValue)
			return 0;
		return s32(options->myPhysicsDetail.myValue);
	}
}

// The outputs are written only on a hit; on a miss the caller's values stay as they were. aWorld
// must be the engine that Init installed with this function, since the cast is unchecked.
bool PLP_Physics::CastForDebris(void* aWorld, const f32 (&aFrom)[3], const f32 (&aTo)[3], f32 (&aHitOut)[3], f32 (&aNormalOut)[3])
{
	QC_Vector3f hit, normal;
	if (!static_cast<QP_Engine*>(aWorld)->CastRay(QC_Vector3f(aFrom[0], aFrom[1], aFrom[2]),
			QC_Vector3f(aTo[0], aTo[1], aTo[2]), hit, normal, 0))
		return false;
	aHitOut[0] = hit.x;
	aHitOut[1] = hit.y;
	aHitOut[2] = hit.z;
	aNormalOut[0] = normal.x;
	aNormalOut[1] = normal.y;
	aNormalOut[2] = normal.z;
	return true;
}

PLP_Physics::PLP_Physics()
{
	(void)myPendingExplosions.Init(4, 4);
	(void)myStaticBodies.Init(16, 16);
	(void)myActiveBodies.Init(64, 64);
}

PLP_Physics::~PLP_Physics()
{
	// An Init that found no map leaves the flag false, so there is nothing to shut down.
	if (myInitialisedFlag)
		Shutdown();
}

// The order counts. The detail level is set first because PrivMakeTerrain reads it, and the layers
// are paired before a body enters the world. The map check comes before the engine is made, so
// that failure has nothing to undo. A missing terrain body is only logged, and the world works on
// without it.
bool PLP_Physics::Init(const PLCO_Map* aMap)
{
	const PLCO_Map* map = aMap ? aMap : PLCO_Map::GetInstance();
	// Who steps this world: the application's thread, or Update.
	SelectThreading();
	// 1.
	SetDetailLevel(ConfiguredDetailLevel());
	// 2. The spring vehicles' manager (the movers' process-wide one) needs
	// the map's ground.
	if (!map)
	{
		QC_ERROR("Failed to init spring manager");
		return false;
	}
	QP_FPUGuard guard;
	// 3.
	myWorld = new QP_Engine(nullptr, true);
	PrivPairLayers();
	// 4., 5.
	if (!PrivMakeTerrain(*map))
		QC_ERROR("%s: the map has no %d x %d height grid, no terrain body", myName.c_str(), locTerrainSamples, locTerrainSamples);
	PrivMakeWater(*map);
	// 6.
	ourInstance.store(this, std::memory_order_release);
	++ourWorldSerial;
	// The explosion debris's jobs cast against the world under its read
	// hold; the steps below wait for them.
	PL3D_PhysicsReadHold::Install(myWorld, &CastForDebris);
	// 7.
	PrivMakeStaticBodies(*map);
	myAccumulatedTime = 0.0f;
	myInitialisedFlag = true;
	return true;
}

void PLP_Physics::PrivPairLayers()
{
	for (const LayerPairs& pairs : locLayerPairs)
		for (const s32 other : pairs.myOthers)
			myWorld->EnableCollisionsBetween(pairs.myLayer, other);
	// Applied once, after the whole table has been entered.
	myWorld->ApplyCollisionFilter();
}

bool PLP_Physics::PrivMakeTerrain(const PLCO_Map& aMap)
{
	// The copy below reads exactly 513 x 513 samples, so a grid of another size is refused rather
	// than read past its end.
	if (!aMap.GetHeightMap() || aMap.GetWidth() != locTerrainSamples || aMap.GetHeight() != locTerrainSamples)
		return false;
	// The shape reads the samples while it lives; it keeps a copy of its own
	// so that the map may be released first.
	auto* samples = new std::vector<u16>(aMap.GetHeightMap(), aMap.GetHeightMap() + size_t(locTerrainSamples) * locTerrainSamples);
	// Owned by the member from here on, so the early returns below leak nothing. Shutdown frees
	// the samples after the engine, because the terrain shape reads them.
	myTerrainSamples.reset(samples);
	QP_Shape* shape = QP_Shape::CreateHeightField(samples->data(), locTerrainSamples, locTerrainSamples, locTerrainSize,
		locTerrainHeightDivisor, locTerrainSize, ourDetailLevel > 0);
	if (!shape)
		return false;
	QP_RigidBodyInfo info;
	info.myShape = shape;
	info.myMotionKind = QP_RigidBodyInfo::MOTION_KIND_FIXED;
	info.myCollisionLayer = LAYER_TERRAIN;
	myTerrainBody = new QP_RigidBody();
	const bool madeFlag = myTerrainBody->CreateHavokBody(info) != nullptr;
	// The local reference ends here whether or not the body was made, so the failure path has only
	// the body to release.
	shape->Release();
	if (!madeFlag)
	{
		myTerrainBody->Release();
		myTerrainBody = nullptr;
		return false;
	}
	myTerrainBody->SetName("terrain");
	myWorld->Insert(myTerrainBody);
	return true;
}

void PLP_Physics::PrivMakeWater(const PLCO_Map& aMap)
{
	// Kept even when the volume below cannot be created, so GetWaterHeight still answers.
	myWaterHeight = aMap.GetWaterLevel();
	QP_AabbPhantomInfo info;
	info.myCentre = QC_Vector3f(locWaterCentre, myWaterHeight - locWaterDepthBelowSurface, locWaterCentre);
	info.myHalfExtents = QC_Vector3f(locWaterCentre, locWaterHalfHeight, locWaterCentre);
	info.myFilterInfo = QP_GroupFilter::MakeInfo(0, LAYER_WATER);
	myWaterVolume = new QP_AabbPhantom();
	if (!myWaterVolume->Create(info))
	{
		myWaterVolume->Release();
		myWaterVolume = nullptr;
		return;
	}
	myWorld->Insert(myWaterVolume);
}

void PLP_Physics::PrivMakeStaticBodies(const PLCO_Map& aMap)
{
	// Each ground object stands as a box of its model's bounds, turned and
	// placed as the object is.
	for (const PLCO_Map::PropGroundObject& entry : aMap.GetPropGroundObjects())
	{
		const TVNO_GetYObject* object = entry.myObject;
		auto* record = new PLP_StaticBody();
		record->myObject = object;
		QP_Shape* shape = nullptr;
		if (object)
		{
			// A flat surface gets a thin slab.
			const QC_Vector3f half = (object->GetLocalMax() - object->GetLocalMin()) * 0.5f;
			// A model without width or depth gets no shape. One 0.02 high has a half height of
			// 0.01, which is raised to 0.05 and gives a slab 0.1 thick.
			if (half.x > 0.0f && half.z > 0.0f)
				shape = QP_Shape::CreateBox(half.x, std::max(half.y, locMinHalfThickness), half.z);
		}
		if (shape)
		{
			// The bounds need not be centred on the object's origin, so their centre is turned by
			// the rotation's rows and added to the position. Unrotated at (10, 5, 10) with a local
			// centre of (0, 2, 0), the box stands at (10, 7, 10).
			const QC_Vector3f centre = (object->GetLocalMax() + object->GetLocalMin()) * 0.5f;
			const QC_Matrix33& rotation = object->GetRotation();
			QP_RigidBodyInfo info;
			for (s32 r = 0; r < 3; ++r)
				for (s32 c = 0; c < 3; ++c)
					info.myTransform.m[r][c] = rotation.m[r][c];
			const QC_Vector3f world = object->GetPosition() + rotation.GetRow(0) * centre.x + rotation.GetRow(1) * centre.y
				+ rotation.GetRow(2) * centre.z;
			info.myTransform.m[3][0] = world.x;
			info.myTransform.m[3][1] = world.y;
			info.myTransform.m[3][2] = world.z;
			info.myShape = shape;
			info.myFriction = locStaticFriction;
			info.myRestitution = locStaticRestitution;
			info.myCollisionLayer = LAYER_STATIC;
			record->myBody = new QP_RigidBody();
			if (!record->myBody->CreateHavokBody(info))
			{
				record->myBody->Release();
				record->myBody = nullptr;
			}
			shape->Release();
		}
		if (!record->myBody)
		{
			// A null entry takes the record's place, so an index in myStaticBodies matches the
			// same index in the map's list. Code that walks the array must expect nulls, as
			// Shutdown does.
			delete record;
			(void)myStaticBodies.Add(nullptr);
			continue;
		}
		myWorld->Insert(record->myBody);
		(void)myStaticBodies.Add(record);
	}
}

void PLP_Physics::Shutdown()
{
	if (!myInitialisedFlag)
		return;
	// Waits until no reader is busy and keeps a threaded Step out while the world is dismantled.
	Lock();
	// No debris job casts against the world from here on.
	PL3D_PhysicsReadHold::Install(nullptr, nullptr);
	if (myWaterVolume)
	{
		myWorld->Remove(myWaterVolume);
		myWaterVolume->Release();
		myWaterVolume = nullptr;
	}
	if (myTerrainBody)
	{
		myWorld->Remove(myTerrainBody);
		myTerrainBody->Release();
		myTerrainBody = nullptr;
	}
	for (PLP_StaticBody* record : myStaticBodies)
	{
		if (!record)
			continue;
		myWorld->Remove(record->myBody);
		record->myBody->Release();
		delete record;
	}
	myStaticBodies.Clear();
	// The short-lived objects are released while the engine still exists.
	AgeShortLived(true);
	PLP_PhysRep::PurgeEmptyCacheEntries();
	PLP_PhysRep::PurgeCache();
	// Raised before the engine goes, so a representation that compares serials can tell that its
	// world has ended.
	++ourWorldSerial;
	delete myWorld;
	myWorld = nullptr;
	myTerrainSamples.reset();
	// The exchange clears the pointer only if it still names this object; another instance
	// published since then stays in place.
	PLP_Physics* self = this;
	(void)ourInstance.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
	myPendingExplosions.Clear();
	myActiveBodies.Clear();
	myInitialisedFlag = false;
	Unlock();
}

// Without threading the step comes first, so the part models and ragdolls below follow this
// frame's bodies. Explosions are inserted after it and so first take part in a later step.
void PLP_Physics::Update()
{
	if (!myWorld)
		return;
	PLP_PhysRep::AdvanceFrame();
	// 1.
	if (!IsThreadingOn())
		Step();
	// 2.
	PrivUpdateActiveParts();
	PLP_PhysRep::UpdateRagdolls();
	// 3.
	PLP_PhysRep::UpdatePendingExplosions();
	// 4.
	PrivUpdatePendingExplosions();
	// 5.
	Lock();
	PLP_PhysPart::ProcessContacts();
	Unlock();
	// 6.
	PLP_PhysPart::UpdateLifetimes(QI_Time::ourElapsedTime);
	// 7.
	AgeShortLived(false);
}

void PLP_Physics::PrivUpdateActiveParts()
{
	Lock();
	// Refilled each frame and kept afterwards, which is what GetActiveBodyCount reports. Bodies
	// whose owner is not a PLP_PhysPart are passed over in the loop below.
	myActiveBodies.SetSize(0);
	myWorld->GetActiveBodies(myActiveBodies);
	Unlock();
	for (QP_RigidBody* body : myActiveBodies)
		if (PLP_PhysPart* part = PLP_PhysPart::FromListener(body->GetOwner()))
			part->GetRep().NotifyParts();
}

void PLP_Physics::PrivUpdatePendingExplosions()
{
	const f32 frameTime = QI_Time::ourElapsedTime;
	// Runs backwards so that removing an entry does not make the loop skip another.
	for (s32 i = myPendingExplosions.Count() - 1; i >= 0; --i)
	{
		ExplosionRequest& request = myPendingExplosions[i];
		// The age is tested before the frame time is added, so a new request waits at least one
		// pass. With frames of 0.0167 s and a delay of 0.01 s it fires on the second.
		if (request.myElapsed >= request.myDelay)
		{
			auto* explosion = new QP_Explosion(request.myPosition, request.myRadius, request.myForce,
				QP_GroupFilter::MakeInfo(0, LAYER_EXPLOSION));
			Insert(explosion);
			explosion->Release();
			(void)myPendingExplosions.RemoveAtIndex(i);
		}
		else
			request.myElapsed += frameTime;
	}
}

void PLP_Physics::Step()
{
	if (!myWorld)
		return;
	Lock();
	QP_FPUGuard guard;
	// After a frame of 0.5 s the backlog is cut to 0.1 s. Six steps use 0.096 s of it and the step
	// limit below drops the rest, so a slow frame cannot pile up work for the next. A frame of
	// 0.05 s takes three steps and carries 0.002 s over.
	myAccumulatedTime = std::min(myAccumulatedTime + f32(QI_Time::ourElapsedTime), myMaxAccumulatedTime);
	s32 steps = 0;
	// Debris ray casts are held off from here to EndStep, so none reads the world in the middle of
	// a step.
	PL3D_PhysicsReadHold::BeginStep();
	while (myAccumulatedTime > locMinRemainingTime && myAccumulatedTime >= myStepLength)
	{
		myAccumulatedTime -= myStepLength;
		// The scale changes the length of a step, not their number: 0.5 gives steps of 0.008 s.
		myWorld->Step(myStepLength * myTimeScale);
		++steps;
		if (steps >= myMaxStepsPerUpdate)
		{
			myAccumulatedTime = 0.0f;
			break;
		}
	}
	PL3D_PhysicsReadHold::EndStep();
	myLastStepCount = steps;
	myTotalStepCount += u64(steps);
	Unlock();
}

void PLP_Physics::AddExplosion(const QC_Vector3f& aPosition, f32 aForce, f32 aRadius)
{
	if (aForce < locMinExplosionForce)
		return;
	for (ExplosionRequest& request : myPendingExplosions)
	{
		const QC_Vector3f d = request.myPosition - aPosition;
		// A near request absorbs the new one: forces of 200 and 300 become 350, and the position
		// moves to the midpoint. Its elapsed time is kept, so a run of merges does not put the
		// explosion off.
		if (std::fabs(d.x) <= 0.5f && std::fabs(d.y) <= 0.5f && std::fabs(d.z) <= 1.0f)
		{
			request.myPosition = (request.myPosition + aPosition) * 0.5f;
			request.myRadius += aRadius * 0.5f;
			request.myForce += aForce * 0.5f;
			return;
		}
	}
	ExplosionRequest request;
	request.myPosition = aPosition;
	request.myRadius = aRadius;
	request.myForce = aForce;
	request.myDelay = locExplosionDelay;
	(void)myPendingExplosions.Add(request);
}

void PLP_Physics::SetDetailLevel(s32 aLevel)
{
	ourDetailLevel = aLevel;
	// Level 0 gives 0.5 and level 2 gives 1.
	ourDetailFactor = f32(aLevel) * 0.25f + 0.5f;
}

void PLP_Physics::Insert(QP_Object* anObject)
{
	if (myWorld && anObject)
		myWorld->Insert(anObject);
}

void PLP_Physics::Remove(QP_Object* anObject)
{
	if (myWorld && anObject)
		myWorld->Remove(anObject);
}

// Returns with the mutex held and no reader busy. While the count is above 0 the mutex is given
// back, because EndBusy needs it to lower the count; holding on would block both sides. A thread
// must therefore not call this between its own BeginBusy and EndBusy.
void PLP_Physics::Lock()
{
	for (;;)
	{
		(void)myLock.Lock();
		if (myBusyCount.load(std::memory_order_acquire) == 0)
			return;
		myLock.Unlock();
		sched_yield();
	}
}

void PLP_Physics::Unlock() { myLock.Unlock(); }

// Passing through the mutex keeps the count from rising while another thread holds the lock.
// Several readers can be busy at once.
void PLP_Physics::BeginBusy()
{
	(void)myLock.Lock();
	myBusyCount.fetch_add(1, std::memory_order_acq_rel);
	myLock.Unlock();
}

void PLP_Physics::EndBusy()
{
	(void)myLock.Lock();
	myBusyCount.fetch_sub(1, std::memory_order_acq_rel);
	myLock.Unlock();
}

void PLP_Physics::SelectThreading()
{
	ourThreadingFlag.store(!QC_CommandLine::IsPresent("nophysthreading") && TVNP_Root::IsPhysicsThreadingOn()
			&& ourPhysicsThreadFlag.load(std::memory_order_relaxed),
		std::memory_order_relaxed);
}

void PLP_Physics::AddShortLived(QP_Object* anObject, s32 aFrames)
{
	if (anObject)
	{
		// The array is static and no constructor sets it up, so the first use does; a grow step of
		// 0 marks it as not yet initialised.
		if (ourShortLived.GetGrowStep() == 0)
			(void)ourShortLived.Init(16, 16);
		(void)ourShortLived.Add(ShortLived{anObject, aFrames});
	}
}

void PLP_Physics::AgeShortLived(bool aReleaseAllFlag)
{
	for (s32 i = ourShortLived.Count() - 1; i >= 0; --i)
	{
		ShortLived& entry = ourShortLived[i];
		// The count drops before the test: an entry added with 1 goes on the next pass, one with 3
		// on the third.
		if (!aReleaseAllFlag && --entry.myFrames > 0)
			continue;
		entry.myObject->Release();
		// The last entry fills the gap. The backward walk has already aged it, so it is neither
		// skipped nor aged twice.
		const s32 last = ourShortLived.Count() - 1;
		if (i != last)
			ourShortLived[i] = ourShortLived[last];
		(void)ourShortLived.RemoveAtIndex(last);
	}
}
