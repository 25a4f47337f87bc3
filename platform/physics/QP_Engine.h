// The single physics world of a match view, over Bullet. Presentation only
// (debris, wrecks, ragdolls, explosions): nothing of the match's simulation
// reads it.
//
// Callers insert physics objects (QP_Engine::Insert); rigid bodies,
// constraints, explosions and actions wait in queues and reach the world in
// one batch at the next DoInserts (the 128th queued body, the next Step, or
// the engine's destruction); ragdolls and box phantoms enter at once. A
// queued object holds one reference of the engine's until it is added.
//
// The world: gravity (0, -9.82, 0); a world box (by default (-64, -256, -64)
// to (1600, 512, 1600)) out of which bodies are removed after each step;
// continuous collision for bodies that ask for it; a collision filter of 32
// layers (QP_GroupFilter) that has no effect until ApplyCollisionFilter. A
// new engine lets layer 0 collide with every layer and no other pair.
//
// No lock of its own: one thread at a time (the player view's physics lock).
// Events reach listeners from inside Step on the stepping thread.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Vector3.h"
#include "QP_GroupFilter.h"

class btRigidBody;
class btDiscreteDynamicsWorld;
class btTypedConstraint;
class btActionInterface;
class QP_Object;
class QP_RigidBody;
class QP_Explosion;
class QP_AabbPhantom;

class QP_Engine
{
public:
	// The most bodies DoInserts adds in one batch from Insert.
	static constexpr s32 ourBodyBatch = 128;

	// aWorldBounds: minimum x, y, z then maximum x, y, z, or null for the
	// default box. aDeactivationFlag lets resting bodies sleep.
	QP_Engine(const float* aWorldBounds, bool aDeactivationFlag);
	~QP_Engine();
	QP_Engine(const QP_Engine&) = delete;
	QP_Engine& operator=(const QP_Engine&) = delete;

	void EnableCollisionsBetween(s32 aLayerA, s32 aLayerB);
	// Installs the group filter and filters every existing pair again.
	void ApplyCollisionFilter();
	[[nodiscard]] const QP_GroupFilter& GetGroupFilter() const { return myFilter; }

	// By type code; a shape is refused with an error line.
	void Insert(QP_Object* anObject);
	void DoInserts();
	// Rigid bodies, constraints and explosions leave the world; the queues
	// are not touched (a queued object still enters at the next DoInserts).
	void Remove(QP_Object* anObject);
	// DoInserts, then one step of aTimeStep seconds.
	void Step(float aTimeStep);

	// The closest hit along the segment for a ray of collision filter info
	// aFilterInfo. False for points closer than 0.00001, coordinates that are
	// not zero or normal floats of magnitude at most 2^127, points within 64
	// of the world box's border, no hit, or an invalid result.
	[[nodiscard]] bool CastRay(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHitPoint, QC_Vector3f& aHitNormal, u32 aFilterInfo);

	// The world's fixed body, the static partner of constraints (made on the
	// first call, owned by the engine).
	[[nodiscard]] QP_RigidBody* GetFixedBody();
	// Appends the wrapper of every awake body.
	void GetActiveBodies(QC_GrowingArray<QP_RigidBody*>& aBodies) const;
	// The number of awake simulation islands and of the bodies in them.
	void GetActivityStats(s32& anIslandCount, s32& aBodyCount) const;
	void DefragmentBroadPhase();

	// Queue and world contents (statistics, tests).
	[[nodiscard]] s32 GetQueuedBodyCount() const { return myBodyQueue.Count(); }
	[[nodiscard]] s32 GetWorldObjectCount() const;
	[[nodiscard]] s32 GetWorldConstraintCount() const;
	[[nodiscard]] s32 GetPendingExplosionCount() const { return myExplosions.Count(); }
	[[nodiscard]] btDiscreteDynamicsWorld* GetKitWorld() const;

	// Per-thread working memory. The kit keeps no per-thread memory of the
	// wrapper's, so these keep the records the callers rely on: which threads
	// asked and for what size. InitMemory enters the calling (main) thread
	// with 256 KB; InitThreadMemory returns the calling thread's id. Any
	// thread (the records have a lock of their own).
	static void InitMemory();
	[[nodiscard]] static bool HasThreadMemory();
	static u64 InitThreadMemory(s32 aStackSize);
	static void QuitThreadMemory(u64 aThreadId);
	static void QuitMemory();
	// The calling thread's stack size, 0 without a record.
	[[nodiscard]] static s32 GetThreadMemorySize();

private:
	struct Kit;
	friend struct QP_EngineTick;
	friend class QP_AabbPhantom;
	friend class QP_Ragdoll;

	void PrivAfterTick(float aTimeStep);
	void PrivReportContacts();
	void PrivReportActivations();
	void PrivApplyExplosions();
	void PrivReportPhantoms();
	void PrivClampVelocities();
	void PrivAfterStep();
	bool PrivInWorld(const btRigidBody* aBody) const;
	void PrivKeepAwake(QP_RigidBody* aBody);
	void PrivForgetPhantom(QP_AabbPhantom* aPhantom) { myPhantoms.RemoveInOrder(aPhantom); }
	void PrivForgetRagdoll(QP_Object* aRagdoll) { myRagdolls.RemoveInOrder(aRagdoll); }

	Kit* myKit;
	QP_GroupFilter myFilter;
	bool myDeactivationFlag;
	bool myFilterAppliedFlag = false;
	float myWorldBox[6];
	QP_RigidBody* myFixedBody = nullptr;
	QC_GrowingArray<QP_RigidBody*> myBodyQueue;
	QC_GrowingArray<QP_Object*> myConstraintQueue;
	QC_GrowingArray<QP_Explosion*> myExplosionQueue;
	QC_GrowingArray<QP_Object*> myActionQueue;
	// The explosion listener's list: added to the world, applied after the
	// next step.
	QC_GrowingArray<QP_Explosion*> myExplosions;
	QC_GrowingArray<QP_AabbPhantom*> myPhantoms;
	QC_GrowingArray<QP_Object*> myRagdolls;
	// Fixed-until-hit bodies hit during the step, made dynamic after it.
	QC_GrowingArray<QP_RigidBody*> myMadeDynamic;
};
