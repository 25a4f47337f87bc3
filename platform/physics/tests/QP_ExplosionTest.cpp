/*
 * Checks explosions as one-time impulses and the bodies that stay fixed until something hits them.
 * An explosion is inserted like a body, enters with the queue, acts after the step that follows
 * and is then gone, so each test reads velocities after one step and subtracts gravity's share.
 * Spheres of mass 1 make a velocity equal to the impulse behind it. The last test wakes a fixed
 * crate by contact instead of by explosion.
 */
#include "PhysicsTestBodies.h"
#include "QP_Explosion.h"
#include "QP_Listener.h"
#include "QP_Maths.h"

#include <cmath>

using namespace PhysicsTest;

namespace
{
// The sphere whose size measure is 1, of mass 1.
QP_RigidBody* MakeUnitMeasureSphere(const QC_Vector3f& aPosition, s32 aMotionKind)
{
	// The surface 4 pi r^2 is 1 for this radius, about 0.282.
	QP_Shape* shape = QP_Shape::CreateSphere(std::sqrt(1.0f / (4.0f * QP_PI)));
	QP_RigidBody* body = MakeBody(shape, aPosition, aMotionKind, 1.0f, 1);
	// The body keeps the shape alive from here on.
	shape->Release();
	return body;
}

struct ActivationCounter : public QP_Listener
{
	void OnEvent(const QP_Event& anEvent) override
	{
		if (anEvent.myKind == QP_Event::KIND_ACTIVATED)
			++myActivations;
	}
	int myActivations = 0;
};

// The velocity an explosion gave: what the step left minus gravity's share
// (none for a body that was fixed during the step).
QC_Vector3f ExplosionVelocity(const QP_RigidBody& aBody, bool aFallingFlag = true)
{
	// Subtracting the negative gravity step adds back the 9.82 * ourStep that the fall took from
	// y.
	return aBody.GetLinearVelocity() - QC_Vector3f(0.0f, aFallingFlag ? -9.82f * ourStep : 0.0f, 0.0f);
}
}

TEST(QP_Explosion, ImpulsesActOnceAfterTheStepThatFollowsTheInsert)
{
	struct
	{
		const char* myName;
		QC_Vector3f myOffset;
		s32 myMotionKind;
		bool myFixedUntilHitFlag;
		float myLinear;
		float myAngular;
		bool myDynamicAfterFlag;
	} const cases[] = {
		{"strength 10 at distance 3", {3.0f, 0.0f, 0.0f}, QP_RigidBodyInfo::MOTION_KIND_DYNAMIC, false, 5.0f, 1.0f, true},
		{"strength 10 at distance 1", {0.0f, 0.0f, -1.0f}, QP_RigidBodyInfo::MOTION_KIND_DYNAMIC, false, 10.0f, 1.0f, true},
		{"a fixed body", {3.0f, 0.0f, 0.0f}, QP_RigidBodyInfo::MOTION_KIND_FIXED, false, 0.0f, 0.0f, false},
		{"a body fixed until hit", {3.0f, 0.0f, 0.0f}, QP_RigidBodyInfo::MOTION_KIND_DYNAMIC, true, 5.0f, 1.0f, true},
		{"outside the cube", {5.5f, 0.0f, 0.0f}, QP_RigidBodyInfo::MOTION_KIND_DYNAMIC, false, 0.0f, 0.0f, true},
	};
	const QC_Vector3f centre(800.0f, 100.0f, 800.0f);
	for (const auto& c : cases)
	{
		// False keeps bodies from sleeping, which the DISABLE_DEACTIVATION check below relies on.
		QP_Engine engine(nullptr, false);
		engine.EnableCollisionsBetween(1, 9);
		engine.ApplyCollisionFilter();
		QP_RigidBody* body = MakeUnitMeasureSphere(centre + c.myOffset, c.myMotionKind);
		ActivationCounter counter;
		body->AddActivationListener(&counter);
		if (c.myFixedUntilHitFlag)
			body->MakeFixedUntilHit();
		engine.Insert(body);
		// The body has to be in the world before the explosion is queued, so that the single step
		// below only has the explosion left to take in.
		engine.DoInserts();
		QP_Explosion* explosion = new QP_Explosion(centre, 5.0f, 10.0f, 9);
		engine.Insert(explosion);
		// The queue's reference keeps the explosion alive until it has acted.
		explosion->Release();
		engine.Step(ourStep);
		EXPECT_EQ(engine.GetPendingExplosionCount(), 0) << c.myName;
		EXPECT_EQ(body->IsDynamic(), c.myDynamicAfterFlag) << c.myName;
		if (c.myFixedUntilHitFlag)
		{
			EXPECT_EQ(counter.myActivations, 1) << c.myName;
		}
		// The engine lets no body sleep: one made dynamic stays awake too.
		if (c.myDynamicAfterFlag)
		{
			EXPECT_EQ(body->GetPhysicsBody()->getActivationState(), DISABLE_DEACTIVATION) << c.myName;
		}
		const float mass = body->IsDynamic() ? 1.0f : 0.0f;
		// A body fixed until hit was still fixed while the step applied gravity, so nothing is
		// subtracted for it. The sphere at offset 5.5 reaches in to about 5.218, still outside the
		// cube's 5, and keeps only gravity's share.
		const QC_Vector3f linear = body->IsDynamic() ? ExplosionVelocity(*body, !c.myFixedUntilHitFlag) * mass : QC_Vector3f();
		EXPECT_NEAR(linear.Length(), c.myLinear, 1e-3f) << c.myName;
		const btVector3 inertia = body->GetPhysicsBody()->getLocalInertia();
		// A sphere has the same inertia about each axis, so x serves for the whole vector and the
		// product is the angular impulse.
		EXPECT_NEAR(body->GetAngularVelocity().Length() * inertia.x(), c.myAngular, 1e-4f) << c.myName;
		if (c.myLinear > 0.0f)
		{
			// A positive dot product means that the push points away from the centre.
			EXPECT_GT(linear.Dot(c.myOffset), 0.0f) << c.myName;
		}
		// Once only: the next step adds gravity alone.
		const QC_Vector3f before = body->GetLinearVelocity();
		engine.Step(ourStep);
		if (body->IsDynamic())
		{
			EXPECT_NEAR((body->GetLinearVelocity() - before).Length(), 9.82f * ourStep, 1e-4f) << c.myName;
		}
		body->Release();
	}
}

TEST(QP_Explosion, TwoInsertedInOneFrameBothActAndRemovalBeforeTheStepDoesNotStopOne)
{
	// No filter is applied in this test, so layers 1 and 9 meet without being paired.
	QP_Engine engine(nullptr, true);
	const QC_Vector3f centre(800.0f, 100.0f, 800.0f);
	QP_RigidBody* body = MakeUnitMeasureSphere(centre + QC_Vector3f(3.0f, 0.0f, 0.0f), QP_RigidBodyInfo::MOTION_KIND_DYNAMIC);
	engine.Insert(body);
	QP_Explosion* first = new QP_Explosion(centre, 5.0f, 10.0f, 9);
	QP_Explosion* second = new QP_Explosion(centre, 5.0f, 10.0f, 9);
	engine.Insert(first);
	engine.Insert(second);
	// Still queued: the removal finds nothing in the world.
	engine.Remove(second);
	first->Release();
	second->Release();
	engine.Step(ourStep);
	const float speed = ExplosionVelocity(*body).Length();
	// Two impulses of 5 along nearly the same direction.
	EXPECT_GT(speed, 9.0f);
	// One explosion gives 5 at this distance, so a speed between 9 and 10 shows that both acted,
	// the removed one included.
	EXPECT_LE(speed, 10.0f + 1e-3f);
	EXPECT_EQ(engine.GetWorldObjectCount(), 1);
	body->Release();
}

TEST(QP_Explosion, AnExplosionRemovedAfterItsInsertsActsNever)
{
	QP_Engine engine(nullptr, true);
	const QC_Vector3f centre(800.0f, 100.0f, 800.0f);
	QP_RigidBody* body = MakeUnitMeasureSphere(centre + QC_Vector3f(3.0f, 0.0f, 0.0f), QP_RigidBodyInfo::MOTION_KIND_DYNAMIC);
	engine.Insert(body);
	QP_Explosion* explosion = new QP_Explosion(centre, 5.0f, 10.0f, 9);
	engine.Insert(explosion);
	// Takes the explosion out of the queue and into the world, where Remove can find it. This call
	// is the difference from the test above.
	engine.DoInserts();
	engine.Remove(explosion);
	// The engine has let go, so the Release below frees the explosion.
	EXPECT_EQ(explosion->GetRefCount(), 1);
	explosion->Release();
	engine.Step(ourStep);
	EXPECT_NEAR(ExplosionVelocity(*body).Length(), 0.0f, 1e-5f);
	body->Release();
}

TEST(QP_RigidBody, FixedUntilHitTurnsDynamicOnceOnAContactItsFilterAllows)
{
	struct
	{
		const char* myName;
		bool myPairFlag;
		int myActivations;
		bool myDynamicFlag;
	} const cases[] = {
		{"paired layers", true, 1, true},
		{"unpaired layers", false, 0, false},
	};
	for (const auto& c : cases)
	{
		QP_Engine engine(nullptr, true);
		if (c.myPairFlag)
			engine.EnableCollisionsBetween(1, 2);
		// Crate and ground may collide in both cases, so the 30 quiet steps show that resting on
		// fixed ground does not count as a hit.
		engine.EnableCollisionsBetween(2, 20);
		engine.EnableCollisionsBetween(1, 20);
		engine.ApplyCollisionFilter();
		QP_RigidBody* ground = MakeGround(0.0f, 20);
		engine.Insert(ground);
		// A crate resting on the ground, fixed until something hits it.
		QP_RigidBody* crate = MakeBox(QC_Vector3f(0.5f, 0.5f, 0.5f), QC_Vector3f(800.0f, 0.5f, 800.0f), QP_RigidBodyInfo::MOTION_KIND_DYNAMIC, 2.0f, 2);
		ActivationCounter counter;
		crate->AddActivationListener(&counter);
		crate->MakeFixedUntilHit();
		EXPECT_FALSE(crate->IsDynamic());
		engine.Insert(crate);
		Steps(engine, 30);
		EXPECT_EQ(counter.myActivations, 0) << c.myName << ": the ground does not wake it";
		// The crate's top is at 1 and this box's underside at 2.7, so it falls 1.7 before they
		// meet. Without the pair of layers 1 and 2 it passes through the crate.
		QP_RigidBody* falling = MakeBox(QC_Vector3f(0.3f, 0.3f, 0.3f), QC_Vector3f(800.2f, 3.0f, 800.0f), QP_RigidBodyInfo::MOTION_KIND_DYNAMIC, 1.0f, 1);
		engine.Insert(falling);
		Steps(engine, 240);
		EXPECT_EQ(counter.myActivations, c.myActivations) << c.myName;
		EXPECT_EQ(crate->IsDynamic(), c.myDynamicFlag) << c.myName;
		EXPECT_FALSE(crate->IsFixedUntilHit() && c.myDynamicFlag) << c.myName;
		if (c.myDynamicFlag)
		{
			// The mass given at creation comes back when the crate turns dynamic.
			EXPECT_NEAR(crate->GetMass(), 2.0f, 1e-6f) << c.myName;
		}
		falling->Release();
		crate->Release();
		ground->Release();
	}
}
