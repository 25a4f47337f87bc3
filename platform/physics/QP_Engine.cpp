/*
 * Runs a Bullet world for the wrapper objects. Insert queues bodies, constraints, explosions and
 * actions with a reference each, and DoInserts, which Step calls first, moves them into the world.
 * During the kit step a tick callback clamps velocities and sends contact, activation and phantom
 * events; changes such as freeing fixed bodies, applying explosions and dropping broken joints
 * wait until the step is over. Ray casts share the layer filter with the broad phase, and a locked
 * table records a stack size per thread.
 */
#include "QP_Engine.h"

#include "QC_Debug.h"
#include "QP_AabbPhantom.h"
#include "QP_Action.h"
#include "QP_Constraint.h"
#include "QP_Explosion.h"
#include "QP_FPUGuard.h"
#include "QP_Kit.h"
#include "QP_Listener.h"
#include "QP_Ragdoll.h"
#include "QP_RigidBody.h"
#include "QP_Shape.h"

#include <pthread.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>
#include <unordered_set>
#include <utility>
#include <vector>

namespace
{
// Minimum x, y, z, then maximum x, y, z, the layout of myWorldBox.
constexpr float locDefaultWorldBox[6] = {-64.0f, -256.0f, -64.0f, 1600.0f, 512.0f, 1600.0f};
constexpr float locGravity = -9.82f;
constexpr s32 locQueueStep = 128;
// The solver's iteration count (a medium four-iteration solver).
constexpr int locSolverIterations = 4;
// A ray's end points keep this far inside the world box.
constexpr float locRayBorder = 64.0f;
constexpr s32 locMainThreadStack = 262144;

// The closest hit among the rigid bodies the ray's layer collides with.
struct QP_KitRay : public btCollisionWorld::ClosestRayResultCallback
{
	QP_KitRay(const btVector3& aFrom, const btVector3& aTo, const QP_GroupFilter& aFilter, u32 anInfo)
		: ClosestRayResultCallback(aFrom, aTo)
		, myFilter(aFilter)
		, myInfo(anInfo)
	{
	}
	bool needsCollision(btBroadphaseProxy* aProxy) const override
	{
		// This replaces the kit's group and mask test. Ghost objects are skipped, so phantoms and
		// explosions never stop a ray, while a kit rigid body without a wrapper can still be hit.
		const btCollisionObject* object = static_cast<const btCollisionObject*>(aProxy->m_clientObject);
		if (object->getInternalType() != btCollisionObject::CO_RIGID_BODY)
			return false;
		return myFilter.IsCollisionEnabledByInfo(myInfo, QP_FilterInfoOf(object));
	}
	const QP_GroupFilter& myFilter;
	u32 myInfo;
};

// Zero, or a normal float of magnitude at most 2^127.
bool locValidFloat(float aValue)
{
	// Denormals, infinities and NaN have classes of their own, so they fail here without a
	// separate test.
	const int kind = std::fpclassify(aValue);
	return kind == FP_ZERO || (kind == FP_NORMAL && std::fabs(aValue) <= 1.7014118e38f);
}

bool locValidPoint(const QC_Vector3f& aPoint)
{
	return locValidFloat(aPoint.x) && locValidFloat(aPoint.y) && locValidFloat(aPoint.z);
}

// The object id of a kit collision object's wrapper (a rigid body, or the
// explosion or box phantom of a ghost object), 0 for one without (a
// ragdoll's bones). The kit frees and reuses the memory of its objects and
// contact manifolds, so what is remembered from one step to the next is
// kept by these ids, never by kit addresses.
u64 locWrapperIdOf(const btCollisionObject* anObject)
{
	if (const QP_RigidBody* body = QP_BodyOf(anObject))
		return body->GetObjectId();
	if (anObject->getInternalType() == btCollisionObject::CO_GHOST_OBJECT && anObject->getUserPointer())
		return static_cast<const QP_Object*>(anObject->getUserPointer())->GetObjectId();
	return 0;
}

// A touching pair: the two wrappers' ids, the smaller first.
std::pair<u64, u64> locPairOf(const btPersistentManifold& aManifold)
{
	const u64 a = locWrapperIdOf(aManifold.getBody0());
	const u64 b = locWrapperIdOf(aManifold.getBody1());
	// The kit may give the two objects in either order; ids 12 and 7 become (7, 12) both ways, so
	// the pair is found again in the next step. Objects without a wrapper share id 0, so several
	// of them touching one body count as a single pair.
	return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
}

struct ThreadRecord
{
	u64 myThreadId;
	s32 myStackSize;
};
// Asked for from any thread that steps the world or casts rays into it (the
// application thread, the debris jobs), so kept under a lock of their own.
std::mutex locThreadRecordsLock;
std::vector<ThreadRecord> locThreadRecords;

u64 locThisThread()
{
	return u64(pthread_self());
}
}

// The kit's world with the lists the wrapper walks.
struct QP_KitWorld : public btDiscreteDynamicsWorld
{
	using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
	btAlignedObjectArray<btActionInterface*>& GetActions() { return m_actions; }
	btAlignedObjectArray<btRigidBody*>& GetMovingBodies() { return m_nonStaticRigidBodies; }
};

// The broad phase's pair filter once the group filter is applied: by the
// layers of the two objects' collision filter infos. Outside the anonymous
// namespace: the engine's kit, a class of the header, holds one.
struct QP_KitPairFilter : public btOverlapFilterCallback
{
	explicit QP_KitPairFilter(const QP_GroupFilter& aFilter) : myFilter(aFilter) {}
	bool needBroadphaseCollision(btBroadphaseProxy* aProxy0, btBroadphaseProxy* aProxy1) const override
	{
		const btCollisionObject* a = static_cast<const btCollisionObject*>(aProxy0->m_clientObject);
		const btCollisionObject* b = static_cast<const btCollisionObject*>(aProxy1->m_clientObject);
		// Once this callback is set, the kit asks it instead of comparing the groups and masks
		// given to addCollisionObject. The filter is held by reference, so later layer changes are
		// seen, but pairs already in the cache are not tested again by themselves.
		return myFilter.IsCollisionEnabledByInfo(QP_FilterInfoOf(a), QP_FilterInfoOf(b));
	}
	const QP_GroupFilter& myFilter;
};

struct QP_Engine::Kit
{
	btDefaultCollisionConfiguration myConfiguration;
	btCollisionDispatcher myDispatcher{&myConfiguration};
	btDbvtBroadphase myBroadphase;
	btSequentialImpulseConstraintSolver mySolver;
	// The world is built from the four members above it, so it has to be declared after them.
	QP_KitWorld myWorld{&myDispatcher, &myBroadphase, &mySolver, &myConfiguration};
	btGhostPairCallback myGhostPairs;
	QP_KitPairFilter myPairFilter;
	// The world's fixed body: static, never added to the world.
	btEmptyShape myEmptyShape;
	// The pairs in touch after the last step (see locPairOf), among those a
	// listener or a fixed-until-hit body follows.
	std::set<std::pair<u64, u64>> myTouching;
	// Filled anew by each contact report and then swapped with myTouching, so that one holds the
	// last step and the other the current one.
	std::set<std::pair<u64, u64>> myNowTouching;

	explicit Kit(const QP_GroupFilter& aFilter) : myPairFilter(aFilter) {}
};

struct QP_EngineTick
{
	static void Tick(btDynamicsWorld* aWorld, btScalar aTimeStep)
	{
		// The kit calls a plain function, so the engine is reached through the world's user info.
		// The constructor sets it together with the callback, and nothing else may overwrite it.
		static_cast<QP_Engine*>(aWorld->getWorldUserInfo())->PrivAfterTick(aTimeStep);
	}
};

QP_Engine::QP_Engine(const float* aWorldBounds, bool aDeactivationFlag)
	: myKit(new Kit(myFilter))
	, myDeactivationFlag(aDeactivationFlag)
{
	// The bounds are null for the default box or six floats, the three minima before the three
	// maxima.
	std::copy(aWorldBounds ? aWorldBounds : locDefaultWorldBox, (aWorldBounds ? aWorldBounds : locDefaultWorldBox) + 6, myWorldBox);
	btDiscreteDynamicsWorld& world = myKit->myWorld;
	world.setGravity(btVector3(0.0f, locGravity, 0.0f));
	world.getSolverInfo().m_numIterations = locSolverIterations;
	// Without this callback the kit would not fill the overlap lists of ghost objects, and both
	// explosions and phantoms would find no bodies.
	world.getPairCache()->setInternalGhostPairCallback(&myKit->myGhostPairs);
	// The last argument asks for a call at the end of the tick, after the solver has run and the
	// bodies have moved.
	world.setInternalTickCallback(&QP_EngineTick::Tick, this, false);
	// Layer 0 meets every layer; layers 1 to 31 meet only layer 0 until
	// paired.
	myFilter.DisableCollisionsUsingBitfield(0xFFFFFFFEu, 0xFFFFFFFEu);
	myBodyQueue.Init(locQueueStep, locQueueStep);
	myConstraintQueue.Init(locQueueStep, locQueueStep);
	myExplosionQueue.Init(locQueueStep, locQueueStep);
	myActionQueue.Init(locQueueStep, locQueueStep);
	myExplosions.Init(16, 16);
	myPhantoms.Init(8, 8);
	myRagdolls.Init(8, 8);
	myMadeDynamic.Init(8, 8);
}

QP_Engine::~QP_Engine()
{
	// Empties the queues first: each queued object gets its reference given back, and what enters
	// the world here is taken out again by the loops below.
	DoInserts();
	for (QP_Explosion* explosion : myExplosions)
		explosion->Release();
	myExplosions.SetSize(0);
	btDiscreteDynamicsWorld& world = myKit->myWorld;
	// The objects outlive the world only as wrappers: take everything out and
	// tell each wrapper that it has no world.
	for (QP_Object* object : myRagdolls)
	{
		QP_Ragdoll* ragdoll = static_cast<QP_Ragdoll*>(object);
		ragdoll->myEngine = nullptr;
		ragdoll->PrivLeaveWorld();
	}
	myRagdolls.SetSize(0);
	// Joints go before bodies because removing one also clears its entry in both bodies. The loops
	// over the kit's lists run backwards, since each removal shortens the list being walked.
	for (int i = world.getNumConstraints() - 1; i >= 0; --i)
	{
		btTypedConstraint* constraint = world.getConstraint(i);
		if (QP_Constraint* wrapper = static_cast<QP_Constraint*>(constraint->getUserConstraintPtr()))
			wrapper->myWorld = nullptr;
		world.removeConstraint(constraint);
	}
	for (QP_AabbPhantom* phantom : myPhantoms)
	{
		phantom->myEngine = nullptr;
		phantom->myWorld = nullptr;
	}
	myPhantoms.SetSize(0);
	btCollisionObjectArray& objects = world.getCollisionObjectArray();
	for (int i = objects.size() - 1; i >= 0; --i)
	{
		// Kit objects are only taken out here, not deleted; they belong to their wrappers. The
		// phantoms were cleared above, so among the ghosts just the explosions still need their
		// world pointer reset.
		btCollisionObject* object = objects[i];
		if (QP_RigidBody* body = QP_BodyOf(object))
			body->myWorld = nullptr;
		else if (object->getInternalType() == btCollisionObject::CO_GHOST_OBJECT && object->getUserPointer())
		{
			QP_Object* owner = static_cast<QP_Object*>(object->getUserPointer());
			if (owner->GetType() == QP_Object::TYPE_EXPLOSION)
				static_cast<QP_Explosion*>(owner)->myWorld = nullptr;
		}
		if (btRigidBody* body = btRigidBody::upcast(object))
			world.removeRigidBody(body);
		else
			world.removeCollisionObject(object);
	}
	btAlignedObjectArray<btActionInterface*>& actions = myKit->myWorld.GetActions();
	for (int i = actions.size() - 1; i >= 0; --i)
	{
		btActionInterface* action = actions[i];
		// The owner is null when the wrapper is gone but its kit action is still listed, so the
		// action is removed either way.
		if (QP_UnaryAction* owner = QP_UnaryAction::PrivOwnerOf(action))
			owner->myWorld = nullptr;
		world.removeAction(action);
	}
	// The fixed body is not in the world's lists, so the loops above missed it. It is released
	// before the kit, whose empty shape its kit body uses.
	if (myFixedBody)
	{
		myFixedBody->myWorld = nullptr;
		myFixedBody->Release();
	}
	delete myKit;
}

btDiscreteDynamicsWorld* QP_Engine::GetKitWorld() const
{
	return &myKit->myWorld;
}

void QP_Engine::EnableCollisionsBetween(s32 aLayerA, s32 aLayerB)
{
	myFilter.EnableCollisionsBetween(aLayerA, aLayerB);
}

// Until this call the broad phase uses the kit's own groups and masks, and the layers matter to
// ray casts alone. Refreshing the proxies drops the pairs formed so far, so that objects already
// in the world are tested again by layer.
void QP_Engine::ApplyCollisionFilter()
{
	btDiscreteDynamicsWorld& world = myKit->myWorld;
	world.getPairCache()->setOverlapFilterCallback(&myKit->myPairFilter);
	myFilterAppliedFlag = true;
	btCollisionObjectArray& objects = world.getCollisionObjectArray();
	for (int i = 0; i < objects.size(); ++i)
		world.refreshBroadphaseProxy(objects[i]);
}

// Bodies, constraints, explosions and actions wait in a queue that holds a reference, so the
// caller may release its own at once. Ragdolls and box phantoms enter immediately, and no
// reference is taken for them here. Null, a body without a kit body and a constraint not yet
// created are ignored.
void QP_Engine::Insert(QP_Object* anObject)
{
	if (!anObject)
		return;
	switch (anObject->GetType())
	{
	case QP_Object::TYPE_RIGID_BODY:
	{
		QP_RigidBody* body = static_cast<QP_RigidBody*>(anObject);
		if (!body->GetPhysicsBody())
			return;
		body->AddRef();
		myBodyQueue.Add(body);
		// A full batch empties every queue, not just this one. A constraint queued before one of
		// its bodies can therefore be judged while that body is missing and be dropped as
		// orphaned, so insert the bodies first. The count grows by one per call and returns to
		// zero here, so the equality test cannot be skipped over.
		if (myBodyQueue.Count() == ourBodyBatch)
			DoInserts();
		break;
	}
	case QP_Object::TYPE_CONSTRAINT:
		if (!static_cast<QP_Constraint*>(anObject)->GetKitConstraint())
			return;
		anObject->AddRef();
		myConstraintQueue.Add(anObject);
		break;
	case QP_Object::TYPE_SHAPE:
		QC_ERROR("Do not add shapes directly to physics engine!");
		break;
	case QP_Object::TYPE_EXPLOSION:
		anObject->AddRef();
		myExplosionQueue.Add(static_cast<QP_Explosion*>(anObject));
		break;
	case QP_Object::TYPE_RAGDOLL:
	{
		QP_Ragdoll* ragdoll = static_cast<QP_Ragdoll*>(anObject);
		if (ragdoll->HasPhysicsSystem() && ragdoll->PrivEnterWorld(myKit->myWorld, *this))
			myRagdolls.Add(ragdoll);
		break;
	}
	case QP_Object::TYPE_ACTION:
		anObject->AddRef();
		myActionQueue.Add(anObject);
		break;
	case QP_Object::TYPE_AABB_PHANTOM:
	{
		QP_AabbPhantom* phantom = static_cast<QP_AabbPhantom*>(anObject);
		// A phantom already in a world is left alone, so inserting it twice adds it to the lists
		// once.
		if (!phantom->myPhantom || phantom->myWorld)
			return;
		// The mask leaves out other triggers, so phantoms and explosions do not pair with each
		// other under the kit's default filter.
		myKit->myWorld.addCollisionObject(phantom->myPhantom, btBroadphaseProxy::SensorTrigger,
			btBroadphaseProxy::AllFilter & ~btBroadphaseProxy::SensorTrigger);
		phantom->myWorld = &myKit->myWorld;
		phantom->myEngine = this;
		myPhantoms.Add(phantom);
		break;
	}
	default:
		break;
	}
}

void QP_Engine::PrivKeepAwake(QP_RigidBody* aBody)
{
	// Without deactivation every dynamic body stays awake, also those made
	// dynamic after they entered.
	if (!myDeactivationFlag && aBody->IsDynamic() && aBody->GetPhysicsBody()->getActivationState() != DISABLE_DEACTIVATION)
		aBody->GetPhysicsBody()->setActivationState(DISABLE_DEACTIVATION);
}

bool QP_Engine::PrivInWorld(const btRigidBody* aBody) const
{
	// The kit gives a body a broad phase handle when it is added and takes it away on removal. The
	// fixed body never gets one, so it is recognised by its address.
	return aBody->getBroadphaseHandle() != nullptr || (myFixedBody && aBody == myFixedBody->GetPhysicsBody());
}

// The order matters: bodies enter first, so that a constraint queued along with its bodies finds
// them in the world. Each queue is emptied after its loop, and its references are released, or in
// the case of explosions handed on.
void QP_Engine::DoInserts()
{
	btDiscreteDynamicsWorld& world = myKit->myWorld;
	for (QP_RigidBody* body : myBodyQueue)
	{
		btRigidBody* kitBody = body->GetPhysicsBody();
		// A body queued twice, or already in the world, is not added again; it just loses the
		// queue's reference.
		if (!kitBody->getBroadphaseHandle())
		{
			world.addRigidBody(kitBody);
			PrivKeepAwake(body);
			body->myWorld = &world;
			// Starting from the present state makes the first activation event a real change, not
			// an echo of the insertion.
			body->myReportedActiveFlag = kitBody->isActive();
		}
		body->Release();
	}
	myBodyQueue.SetSize(0);

	for (QP_Object* object : myConstraintQueue)
	{
		QP_Constraint* constraint = static_cast<QP_Constraint*>(object);
		btTypedConstraint* kitConstraint = constraint->GetKitConstraint();
		const btRigidBody& a = kitConstraint->getRigidBodyA();
		const btRigidBody& b = kitConstraint->getRigidBodyB();
		if (PrivInWorld(&a) && PrivInWorld(&b))
		{
			if (!constraint->myWorld)
			{
				// The second argument turns off collisions between the two linked bodies.
				world.addConstraint(kitConstraint, true);
				constraint->myWorld = &world;
			}
		}
		else
		{
			const QP_RigidBody* wrapperA = QP_BodyOf(&a);
			const QP_RigidBody* wrapperB = QP_BodyOf(&b);
			QC_LOG("Orphaned constraint detected at insert (%p, parents: %s, %s).", static_cast<const void*>(constraint),
				wrapperA && wrapperA->GetName() ? wrapperA->GetName() : "(null)", wrapperB && wrapperB->GetName() ? wrapperB->GetName() : "(null)");
		}
		// An orphaned constraint loses just the queue's reference. Its world pointer stays null,
		// so a caller that still holds it can insert it again once both bodies are in.
		constraint->Release();
	}
	myConstraintQueue.SetSize(0);

	for (QP_Explosion* explosion : myExplosionQueue)
	{
		if (!explosion->myWorld)
		{
			world.addCollisionObject(explosion->myPhantom, btBroadphaseProxy::SensorTrigger,
				btBroadphaseProxy::AllFilter & ~btBroadphaseProxy::SensorTrigger);
			explosion->myWorld = &world;
		}
		// The queue's reference passes to the listener's list.
		myExplosions.Add(explosion);
	}
	myExplosionQueue.SetSize(0);

	for (QP_Object* object : myActionQueue)
	{
		QP_UnaryAction* action = static_cast<QP_UnaryAction*>(object);
		if (!action->myWorld)
		{
			world.addAction(action->GetKitAction());
			action->myWorld = &world;
		}
		action->Release();
	}
	myActionQueue.SetSize(0);
}

// Takes a body, a constraint or an explosion out at once, without waiting for the next step; for
// other types the call does nothing.
void QP_Engine::Remove(QP_Object* anObject)
{
	if (!anObject)
		return;
	QP_FPUGuard guard;
	btDiscreteDynamicsWorld& world = myKit->myWorld;
	switch (anObject->GetType())
	{
	case QP_Object::TYPE_RIGID_BODY:
	{
		QP_RigidBody* body = static_cast<QP_RigidBody*>(anObject);
		if (body->IsInWorld())
			world.removeRigidBody(body->GetPhysicsBody());
		// The list holds bodies that the coming PrivAfterStep would make dynamic, so a removed
		// body must not stay in it.
		myMadeDynamic.RemoveInOrder(body);
		// Its pairs end with it (as its manifolds do): in the world again,
		// it reports its contacts anew.
		const u64 id = body->GetObjectId();
		std::erase_if(myKit->myTouching, [id](const std::pair<u64, u64>& aPair) { return aPair.first == id || aPair.second == id; });
		break;
	}
	case QP_Object::TYPE_CONSTRAINT:
	{
		QP_Constraint* constraint = static_cast<QP_Constraint*>(anObject);
		if (constraint->myWorld)
		{
			world.removeConstraint(constraint->GetKitConstraint());
			constraint->myWorld = nullptr;
		}
		break;
	}
	case QP_Object::TYPE_EXPLOSION:
	{
		QP_Explosion* explosion = static_cast<QP_Explosion*>(anObject);
		if (explosion->myWorld)
		{
			world.removeCollisionObject(explosion->myPhantom);
			explosion->myWorld = nullptr;
		}
		// The list's reference is released only if the explosion was found there, so a second call
		// does not release it twice.
		if (myExplosions.RemoveInOrder(explosion))
			explosion->Release();
		break;
	}
	default:
		break;
	}
}

// The queues are emptied first, so an object inserted before this call takes part in this very
// step. An explosion lives for one step: it enters, gathers its overlaps, pushes the bodies in
// PrivAfterStep and leaves.
void QP_Engine::Step(float aTimeStep)
{
	DoInserts();
	QP_FPUGuard guard;
	// One kit step of exactly aTimeStep (no sub-steps, no interpolation).
	myKit->myWorld.stepSimulation(aTimeStep, 0, aTimeStep);
	PrivAfterStep();
}

// Runs inside the kit's step. Velocities are clamped first, so the events carry speeds within the
// limits.
void QP_Engine::PrivAfterTick(float aTimeStep)
{
	(void)aTimeStep;
	PrivClampVelocities();
	PrivReportContacts();
	PrivReportActivations();
	PrivReportPhantoms();
}

void QP_Engine::PrivClampVelocities()
{
	btAlignedObjectArray<btRigidBody*>& bodies = myKit->myWorld.GetMovingBodies();
	for (int i = 0; i < bodies.size(); ++i)
	{
		btRigidBody* body = bodies[i];
		// The limits travel in the kit body's integer user indices, so they are whole numbers, and
		// zero or less means no limit. With a limit of 200 and a speed of 250 the velocity is
		// scaled by 0.8, which keeps its direction.
		const float linearLimit = float(body->getUserIndex2());
		const float angularLimit = float(body->getUserIndex3());
		const float linear = body->getLinearVelocity().length();
		if (linearLimit > 0.0f && linear > linearLimit)
			body->setLinearVelocity(body->getLinearVelocity() * (linearLimit / linear));
		const float angular = body->getAngularVelocity().length();
		if (angularLimit > 0.0f && angular > angularLimit)
			body->setAngularVelocity(body->getAngularVelocity() * (angularLimit / angular));
	}
}

// Compares the pairs touching now with those of the last step and reports just the new ones. A
// pair that parts for a step is missing from the set and counts as new when it touches again.
// Pairs that no listener or fixed-until-hit body follows are left out to keep the sets small.
void QP_Engine::PrivReportContacts()
{
	btCollisionDispatcher& dispatcher = myKit->myDispatcher;
	myKit->myNowTouching.clear();
	const int count = dispatcher.getNumManifolds();
	for (int i = 0; i < count; ++i)
	{
		btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
		// A manifold exists as soon as the boxes overlap; without contact points the shapes do not
		// touch.
		if (manifold->getNumContacts() == 0)
			continue;
		QP_RigidBody* a = QP_BodyOf(manifold->getBody0());
		QP_RigidBody* b = QP_BodyOf(manifold->getBody1());
		const bool followA = a && (a->myCollisionListeners.Count() > 0 || a->myFixedUntilHitFlag);
		const bool followB = b && (b->myCollisionListeners.Count() > 0 || b->myFixedUntilHitFlag);
		if (!followA && !followB)
			continue;
		const std::pair<u64, u64> pair = locPairOf(*manifold);
		myKit->myNowTouching.insert(pair);
		if (myKit->myTouching.count(pair))
			continue;
		const bool collideFlag = !myFilterAppliedFlag ||
			myFilter.IsCollisionEnabledByInfo(QP_FilterInfoOf(manifold->getBody0()), QP_FilterInfoOf(manifold->getBody1()));
		// The body is only noted here, because its motion type must not change while the kit is
		// still stepping; PrivAfterStep does the change. AddUnique covers a body that is hit by
		// several others in one step.
		if (a && a->myFixedUntilHitFlag && collideFlag)
			(void)myMadeDynamic.AddUnique(a);
		if (b && b->myFixedUntilHitFlag && collideFlag)
			(void)myMadeDynamic.AddUnique(b);
		// An event needs a wrapper on both sides. A hit by an object without one can still free a
		// fixed body, as it was noted above.
		if (!a || !b)
			continue;
		const btManifoldPoint& point = manifold->getContactPoint(0);
		const btRigidBody* bodyA = a->GetPhysicsBody();
		const btRigidBody* bodyB = b->GetPhysicsBody();
		const btVector3 velocityA = bodyA->getVelocityInLocalPoint(point.getPositionWorldOnA() - bodyA->getCenterOfMassPosition());
		const btVector3 velocityB = bodyB->getVelocityInLocalPoint(point.getPositionWorldOnB() - bodyB->getCenterOfMassPosition());
		QP_Event event;
		event.myKind = QP_Event::KIND_CONTACT;
		event.myPosition = QP_FromKit(point.getPositionWorldOnB());
		event.myDirection = QP_FromKit(point.m_normalWorldOnB);
		// The relative speed along the normal, which points from B towards A, so approach is
		// negative: A moving at (0, -3, 0) onto a resting B with normal (0, 1, 0) gives -3. Just
		// the first contact point is used.
		event.myValue = (velocityA - velocityB).dot(point.m_normalWorldOnB);
		event.myFirstBody = a;
		event.mySecondObject = b;
		a->PrivSendToListeners(a->myCollisionListeners, event);
		b->PrivSendToListeners(b->myCollisionListeners, event);
	}
	myKit->myTouching.swap(myKit->myNowTouching);
}

void QP_Engine::PrivReportActivations()
{
	btCollisionObjectArray& objects = myKit->myWorld.getCollisionObjectArray();
	for (int i = 0; i < objects.size(); ++i)
	{
		QP_RigidBody* body = QP_BodyOf(objects[i]);
		// The reported flag is not kept up to date without listeners. One added later may thus get
		// an event in the next step if the state has changed since the last report.
		if (!body || body->myActivationListeners.Count() == 0)
			continue;
		const bool activeFlag = objects[i]->isActive();
		if (activeFlag == body->myReportedActiveFlag)
			continue;
		body->myReportedActiveFlag = activeFlag;
		QP_Event event;
		event.myKind = activeFlag ? QP_Event::KIND_ACTIVATED : QP_Event::KIND_DEACTIVATED;
		body->PrivSendToListeners(body->myActivationListeners, event);
	}
}

// Sends one event when a body's box starts to overlap a phantom's. The ids seen in this step
// replace the old list, so a body that leaves and comes back is reported again.
void QP_Engine::PrivReportPhantoms()
{
	for (QP_AabbPhantom* phantom : myPhantoms)
	{
		btGhostObject* ghost = phantom->myPhantom;
		QC_GrowingArray<u64> inside;
		inside.Init(8, 8);
		for (int i = 0; i < ghost->getNumOverlappingObjects(); ++i)
		{
			QP_RigidBody* body = QP_BodyOf(ghost->getOverlappingObject(i));
			if (!body)
				continue;
			// Recorded before the listener check: a body that gains a listener while already
			// inside is not reported as entering.
			inside.Add(body->GetObjectId());
			const bool knownFlag = std::find(phantom->myInside.begin(), phantom->myInside.end(), body->GetObjectId()) != phantom->myInside.end();
			if (knownFlag || body->myCollisionListeners.Count() == 0)
				continue;
			const QC_Vector3f velocity = body->GetLinearVelocity();
			QP_Event event;
			event.myKind = QP_Event::KIND_ENTERED_PHANTOM;
			event.myPosition = body->GetPosition();
			event.myValue = velocity.Length();
			event.myDirection = QP_AabbPhantom::EntryDirection(velocity);
			event.myFirstBody = body;
			event.mySecondObject = phantom;
			body->PrivSendToListeners(body->myCollisionListeners, event);
		}
		phantom->myInside.Swap(inside);
	}
}

void QP_Engine::PrivApplyExplosions()
{
	btDiscreteDynamicsWorld& world = myKit->myWorld;
	QC_GrowingArray<QP_RigidBody*> bodies;
	bodies.Init(16, 16);
	for (QP_Explosion* explosion : myExplosions)
	{
		btGhostObject* ghost = explosion->myPhantom;
		bodies.SetSize(0);
		// The bodies are gathered before any is pushed, so the ghost's overlap list is not being
		// walked while bodies change.
		for (int i = 0; i < ghost->getNumOverlappingObjects(); ++i)
			if (QP_RigidBody* body = QP_BodyOf(ghost->getOverlappingObject(i)))
				bodies.Add(body);
		for (QP_RigidBody* body : bodies)
		{
			QP_Explosion::ApplyToBody(explosion->myCentre, explosion->myStrength, body);
			PrivKeepAwake(body);
		}
		if (explosion->myWorld)
		{
			world.removeCollisionObject(ghost);
			explosion->myWorld = nullptr;
		}
		// Gives back the reference that came from the insert queue, so the explosion may be
		// deleted here; it must not be used afterwards.
		explosion->Release();
	}
	myExplosions.SetSize(0);
}

void QP_Engine::PrivAfterStep()
{
	btDiscreteDynamicsWorld& world = myKit->myWorld;
	// Bodies are made dynamic before the explosions are applied, so one hit in this step is
	// already dynamic when a blast reaches it.
	for (QP_RigidBody* body : myMadeDynamic)
	{
		body->PrivMakeDynamic();
		PrivKeepAwake(body);
	}
	myMadeDynamic.SetSize(0);
	PrivApplyExplosions();
	// Broken joints leave the world.
	for (int i = world.getNumConstraints() - 1; i >= 0; --i)
	{
		// The solver disables a joint whose impulse passes its breaking threshold. The wrapper
		// keeps the kit joint and loses just its place in the world.
		btTypedConstraint* constraint = world.getConstraint(i);
		if (constraint->isEnabled())
			continue;
		if (QP_Constraint* wrapper = static_cast<QP_Constraint*>(constraint->getUserConstraintPtr()))
			wrapper->myWorld = nullptr;
		world.removeConstraint(constraint);
	}
	// Bodies whose box left the world box leave the world.
	btAlignedObjectArray<btRigidBody*>& moving = myKit->myWorld.GetMovingBodies();
	for (int i = moving.size() - 1; i >= 0; --i)
	{
		btRigidBody* body = moving[i];
		const btBroadphaseProxy* proxy = body->getBroadphaseHandle();
		if (!proxy)
			continue;
		bool insideFlag = true;
		for (int axis = 0; axis < 3; ++axis)
			insideFlag = insideFlag && proxy->m_aabbMin[axis] >= myWorldBox[axis] && proxy->m_aabbMax[axis] <= myWorldBox[axis + 3];
		if (!insideFlag)
			world.removeRigidBody(body);
	}
}

// Finds the closest rigid body that the given filter info may collide with. Bad numbers, a ray
// shorter than 0.00001 or an end point too near the world's edge return false before any test. In
// the default box, x and z must lie in 0 to 1536 and y in -192 to 448. The layers apply here even
// before ApplyCollisionFilter.
bool QP_Engine::CastRay(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHitPoint, QC_Vector3f& aHitNormal, u32 aFilterInfo)
{
	if (!locValidPoint(aStart) || !locValidPoint(anEnd))
		return false;
	if ((anEnd - aStart).Length() < 0.00001f)
		return false;
	QP_FPUGuard guard;
	const QC_Vector3f points[2] = {aStart, anEnd};
	for (const QC_Vector3f& point : points)
	{
		const float coordinates[3] = {point.x, point.y, point.z};
		for (int axis = 0; axis < 3; ++axis)
			if (coordinates[axis] < myWorldBox[axis] + locRayBorder || coordinates[axis] > myWorldBox[axis + 3] - locRayBorder)
				return false;
	}
	// A thread casting its first ray is entered in the thread table here, so callers need no
	// setup.
	if (!HasThreadMemory())
		(void)InitThreadMemory(65536);
	QP_KitRay ray(QP_ToKit(aStart), QP_ToKit(anEnd), myFilter, aFilterInfo);
	myKit->myWorld.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
	if (!ray.hasHit())
		return false;
	aHitNormal = QP_FromKit(ray.m_hitNormalWorld);
	// From y = 50 down to y = -50, a hit fraction of 0.25 gives y = 25. Both results are written
	// before the last check, so they count only when the call returns true.
	aHitPoint = aStart + (anEnd - aStart) * ray.m_closestHitFraction;
	return locValidPoint(aHitPoint) && locValidPoint(aHitNormal);
}

// Made on first use with mass 0, which the kit treats as static. The engine keeps the creating
// reference until its destructor, so a caller that stores the pointer needs one of its own.
QP_RigidBody* QP_Engine::GetFixedBody()
{
	if (!myFixedBody)
	{
		myFixedBody = new QP_RigidBody;
		btRigidBody::btRigidBodyConstructionInfo construction(0.0f, nullptr, &myKit->myEmptyShape);
		myFixedBody->myBody = new btRigidBody(construction);
		myFixedBody->myBody->setUserPointer(myFixedBody);
		myFixedBody->myMotion = QP_RigidBody::MOTION_FIXED;
	}
	return myFixedBody;
}

// Appends to the array without clearing it and adds no references. Active kit bodies without a
// wrapper are left out, though GetActivityStats counts them.
void QP_Engine::GetActiveBodies(QC_GrowingArray<QP_RigidBody*>& aBodies) const
{
	btAlignedObjectArray<btRigidBody*>& moving = myKit->myWorld.GetMovingBodies();
	for (int i = 0; i < moving.size(); ++i)
		if (moving[i]->isActive())
			if (QP_RigidBody* body = QP_BodyOf(moving[i]))
				aBodies.Add(body);
}

void QP_Engine::GetActivityStats(s32& anIslandCount, s32& aBodyCount) const
{
	std::unordered_set<int> islands;
	aBodyCount = 0;
	btAlignedObjectArray<btRigidBody*>& moving = myKit->myWorld.GetMovingBodies();
	for (int i = 0; i < moving.size(); ++i)
		if (moving[i]->isActive() && !moving[i]->isStaticOrKinematicObject())
		{
			// Bodies in contact or joined share an island tag: five awake bodies tagged 3, 3, 3,
			// 7, 7 count as two islands.
			++aBodyCount;
			islands.insert(moving[i]->getIslandTag());
		}
	anIslandCount = s32(islands.size());
}

void QP_Engine::DefragmentBroadPhase()
{
	// Rebuilds the broad phase trees for faster queries; which pairs overlap does not change.
	myKit->myBroadphase.optimize();
}

s32 QP_Engine::GetWorldObjectCount() const
{
	return myKit->myWorld.getNumCollisionObjects();
}

s32 QP_Engine::GetWorldConstraintCount() const
{
	return myKit->myWorld.getNumConstraints();
}

void QP_Engine::InitMemory()
{
	(void)InitThreadMemory(locMainThreadStack);
}

bool QP_Engine::HasThreadMemory()
{
	const std::lock_guard<std::mutex> lock(locThreadRecordsLock);
	return std::any_of(locThreadRecords.begin(), locThreadRecords.end(),
		[](const ThreadRecord& aRecord) { return aRecord.myThreadId == locThisThread(); });
}

// Records the size for the calling thread and allocates nothing. A known id has its size
// overwritten, so a thread has one record at most, even if the system reuses the id of a finished
// thread. The lock is not recursive, so the other thread functions must not be called while it is
// held.
u64 QP_Engine::InitThreadMemory(s32 aStackSize)
{
	const u64 thread = locThisThread();
	const std::lock_guard<std::mutex> lock(locThreadRecordsLock);
	for (ThreadRecord& record : locThreadRecords)
		if (record.myThreadId == thread)
		{
			record.myStackSize = aStackSize;
			return thread;
		}
	locThreadRecords.push_back({thread, aStackSize});
	return thread;
}

// Keeps the record and sets its size to zero, so HasThreadMemory still answers true for that id;
// QuitMemory is what drops the records.
void QP_Engine::QuitThreadMemory(u64 aThreadId)
{
	const std::lock_guard<std::mutex> lock(locThreadRecordsLock);
	for (ThreadRecord& record : locThreadRecords)
		if (record.myThreadId == aThreadId)
			record.myStackSize = 0;
}

void QP_Engine::QuitMemory()
{
	const std::lock_guard<std::mutex> lock(locThreadRecordsLock);
	locThreadRecords.clear();
}

s32 QP_Engine::GetThreadMemorySize()
{
	const std::lock_guard<std::mutex> lock(locThreadRecordsLock);
	for (const ThreadRecord& record : locThreadRecords)
		if (record.myThreadId == locThisThread())
			return record.myStackSize;
	// Zero stands both for a thread without a record and for one that has quit.
	return 0;
}
