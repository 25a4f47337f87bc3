/*
 * Runs the physics engine in small worlds built anew for each case and checks what a caller can
 * observe: positions, counts, references and log lines. Bodies and constraints given to Insert
 * wait in a queue until DoInserts, a step or a full queue takes them into the world, and several
 * tests turn on that gap. The engine holds a reference to a body only while it waits; once it is
 * in the world, the caller's last Release takes it out. Layer pairs count only after
 * ApplyCollisionFilter. Ray memory belongs to a thread, not to an engine, so it carries over from
 * one test to the next.
 */
#include "LogCapture.h"
#include "PhysicsTestBodies.h"
#include "QP_Constraint.h"

#include <cmath>
#include <limits>

using namespace PhysicsTest;

TEST(QP_Engine, FreeFallFollowsTheStepRuleAndTheFallFormula)
{
	// Null bounds choose the default world box, and true lets bodies fall asleep once they rest.
	QP_Engine engine(nullptr, true);
	QP_RigidBody* box = MakeBox(QC_Vector3f(0.5f, 0.5f, 0.5f), QC_Vector3f(800.0f, 300.0f, 800.0f), QP_RigidBodyInfo::MOTION_KIND_DYNAMIC, 2.0f, 1);
	engine.Insert(box);
	const int steps = 90;
	// The first step takes the queued body in before it simulates. Otherwise the body would move
	// only 89 times and miss the expected height.
	Steps(engine, steps);
	// Each step adds g dt to the velocity, then moves by it: after n steps
	// the body fell g dt^2 n (n + 1) / 2, within g t dt / 2 of g t^2 / 2.
	const double dt = ourStep;
	const double t = steps * dt;
	const double stepRule = 300.0 - 9.82 * dt * dt * steps * (steps + 1) / 2.0;
	const double formula = 300.0 - 9.82 * t * t / 2.0;
	EXPECT_NEAR(box->GetPosition().y, stepRule, 1e-3);
	// The two sums differ by g dt^2 n (n + 1) / 2 - g dt^2 n^2 / 2 = g dt^2 n / 2, and n dt is t.
	// That gives g t dt / 2; the added 1e-3 is room for float rounding.
	EXPECT_NEAR(box->GetPosition().y, formula, 9.82 * t * dt / 2.0 + 1e-3);
	EXPECT_NEAR(box->GetLinearVelocity().y, -9.82 * t, 1e-3);
	EXPECT_FLOAT_EQ(box->GetPosition().x, 800.0f);
	box->Release();
}

TEST(QP_Engine, TheHundredAndTwentyEighthQueuedBodyFlushesTheQueue)
{
	QP_Engine engine(nullptr, true);
	std::vector<QP_RigidBody*> bodies;
	// Boxes 1 wide stand 2 apart, from x = 100 to x = 354, so none touch and all lie inside the
	// default world box.
	for (int i = 0; i < 128; ++i)
		bodies.push_back(MakeBox(QC_Vector3f(0.5f, 0.5f, 0.5f), QC_Vector3f(100.0f + 2.0f * float(i), 50.0f, 100.0f), QP_RigidBodyInfo::MOTION_KIND_DYNAMIC, 1.0f, 1));
	for (int i = 0; i < 127; ++i)
		engine.Insert(bodies[size_t(i)]);
	EXPECT_EQ(engine.GetQueuedBodyCount(), 127);
	EXPECT_EQ(engine.GetWorldObjectCount(), 0);
	// The queue holds a reference of its own.
	EXPECT_EQ(bodies[0]->GetRefCount(), 2);
	// This insert fills the queue and flushes it without a step or DoInserts. The count drops to
	// 0, not to 1, so the 128th body enters together with the others.
	engine.Insert(bodies[127]);
	EXPECT_EQ(engine.GetQueuedBodyCount(), 0);
	EXPECT_EQ(engine.GetWorldObjectCount(), 128);
	// Back to the test's own reference: the flush drops the queue's and the world takes none. The
	// Release below is therefore the last one for each body.
	EXPECT_EQ(bodies[0]->GetRefCount(), 1);
	// The last reference of a body in the world takes it out.
	for (QP_RigidBody* body : bodies)
		body->Release();
	EXPECT_EQ(engine.GetWorldObjectCount(), 0);
}

TEST(QP_Engine, AShapeIsRefusedWithAnErrorLineAndQueuesNothing)
{
	LogCapture log;
	QP_Engine engine(nullptr, true);
	QP_Shape* shape = QP_Shape::CreateSphere(1.0f);
	engine.Insert(shape);
	EXPECT_TRUE(log.Contains("Do not add shapes directly to physics engine!"));
	EXPECT_EQ(engine.GetQueuedBodyCount(), 0);
	// A refused shape gains no reference, so the caller still owns it alone and must release it.
	EXPECT_EQ(shape->GetRefCount(), 1);
	// A step would flush anything that had been queued after all.
	engine.Step(ourStep);
	EXPECT_EQ(engine.GetWorldObjectCount(), 0);
	shape->Release();
}

TEST(QP_Engine, ABodyRemovedWhileQueuedStillEntersAtTheNextInserts)
{
	QP_Engine engine(nullptr, true);
	QP_RigidBody* box = MakeBox(QC_Vector3f(0.5f, 0.5f, 0.5f), QC_Vector3f(800.0f, 50.0f, 800.0f), QP_RigidBodyInfo::MOTION_KIND_DYNAMIC, 1.0f, 1);
	engine.Insert(box);
	// Remove acts on the world and leaves the queue alone, so the entry made by Insert stays and
	// DoInserts still honours it. Once the body is in the world, the same call takes it out at
	// once.
	engine.Remove(box);
	EXPECT_FALSE(box->IsInWorld());
	engine.DoInserts();
	EXPECT_TRUE(box->IsInWorld());
	engine.Remove(box);
	EXPECT_FALSE(box->IsInWorld());
	box->Release();
}

TEST(QP_Engine, BodiesLeavingTheWorldBoxAreRemovedAfterTheStep)
{
	struct
	{
		const char* myName;
		// Six floats, the low corner first and then the high one. Null stands for the default box.
		const float* myBounds;
		QC_Vector3f myPosition;
		QC_Vector3f myVelocity;
		bool myInWorldFlag;
	} const cases[] = {
		{"rising through the default top at 512", nullptr, {800.0f, 511.0f, 800.0f}, {0.0f, 60.0f, 0.0f}, false},
		{"leaving past x = -64", nullptr, {-63.0f, 100.0f, 800.0f}, {-60.0f, 0.0f, 0.0f}, false},
		{"just inside the default top", nullptr, {800.0f, 509.0f, 800.0f}, {0.0f, 60.0f, 0.0f}, true},
		{"moving well inside", nullptr, {800.0f, 100.0f, 800.0f}, {10.0f, 0.0f, 0.0f}, true},
		{"inside a box of the caller's", (const float[]){0.0f, 0.0f, 0.0f, 100.0f, 100.0f, 100.0f}, {50.0f, 50.0f, 50.0f}, {0.0f, 5.0f, 0.0f}, true},
		{"leaving a box of the caller's", (const float[]){0.0f, 0.0f, 0.0f, 100.0f, 100.0f, 100.0f}, {50.0f, 50.0f, 99.0f}, {0.0f, 0.0f, 60.0f}, false},
	};
	for (const auto& c : cases)
	{
		QP_Engine engine(c.myBounds, true);
		QP_RigidBody* box = MakeBox(QC_Vector3f(0.5f, 0.5f, 0.5f), c.myPosition, QP_RigidBodyInfo::MOTION_KIND_DYNAMIC, 1.0f, 1);
		// The two cases near the top share a speed of 60 and differ only in their start, 511
		// against 509, so the distance to the border alone decides.
		box->SetLinearVelocity(c.myVelocity);
		engine.Insert(box);
		engine.Step(ourStep);
		EXPECT_EQ(box->IsInWorld(), c.myInWorldFlag) << c.myName;
		box->Release();
	}
}

TEST(QP_Engine, TheLayerFilterDecidesWhetherADroppedBoxLandsOnAnother)
{
	struct
	{
		const char* myName;
		s32 myFallingLayer;
		s32 myGroundLayer;
		std::pair<s32, s32> myPair;
		bool myApplyFlag;
		bool myLandsFlag;
	} const cases[] = {
		{"layer 0 meets every layer", 0, 5, {-1, -1}, true, true},
		{"two layer-5 bodies pass", 5, 5, {-1, -1}, true, false},
		{"paired layers meet", 1, 20, {1, 20}, true, true},
		{"unpaired layers pass", 1, 20, {2, 20}, true, false},
		{"the filter waits for ApplyCollisionFilter", 5, 5, {-1, -1}, false, true},
	};
	for (const auto& c : cases)
	{
		QP_Engine engine(nullptr, true);
		// The pair {-1, -1} means that no pair is enabled for the case.
		if (c.myPair.first >= 0)
			engine.EnableCollisionsBetween(c.myPair.first, c.myPair.second);
		QP_RigidBody* ground = MakeGround(10.0f, c.myGroundLayer);
		engine.Insert(ground);
		// Without this call the pair table has no effect yet and every layer collides, which is
		// why the last case lands although 5 and 5 are not paired.
		if (c.myApplyFlag)
			engine.ApplyCollisionFilter();
		QP_RigidBody* box = MakeBox(QC_Vector3f(0.5f, 0.5f, 0.5f), QC_Vector3f(800.0f, 12.0f, 800.0f), QP_RigidBodyInfo::MOTION_KIND_DYNAMIC, 1.0f, c.myFallingLayer);
		engine.Insert(box);
		Steps(engine, 120);
		// A box with half height 0.5 on a plane at 10 rests with its centre at 10.5. A centre
		// below 5 can only mean that it fell through.
		if (c.myLandsFlag)
			EXPECT_NEAR(box->GetPosition().y, 10.5f, 0.05f) << c.myName;
		else
			EXPECT_LT(box->GetPosition().y, 5.0f) << c.myName;
		box->Release();
		ground->Release();
	}
}

TEST(QP_Engine, CastRayRefusesBadPointsAndHitsTheClosestPlane)
{
	const float nan = std::numeric_limits<float>::quiet_NaN();
	const float denormal = std::numeric_limits<float>::denorm_min();
	struct
	{
		const char* myName;
		QC_Vector3f myStart;
		QC_Vector3f myEnd;
		// The layer sits in the low five bits and the group above them: (3 << 5) | 1 = 97 still
		// has layer 1 and meets the plane's layer 20.
		u32 myInfo;
		bool myHitFlag;
		QC_Vector3f myPoint;
	} const cases[] = {
		{"straight down onto the plane", {800.0f, 50.0f, 800.0f}, {800.0f, -50.0f, 800.0f}, 1, true, {800.0f, 10.0f, 800.0f}},
		{"slanted onto the plane", {700.0f, 30.0f, 700.0f}, {740.0f, -10.0f, 700.0f}, 1, true, {720.0f, 10.0f, 700.0f}},
		{"a ray of a layer the plane does not meet", {800.0f, 50.0f, 800.0f}, {800.0f, -50.0f, 800.0f}, 2, false, {}},
		{"a ray of group 3, layer 1", {800.0f, 50.0f, 800.0f}, {800.0f, -50.0f, 800.0f}, (3u << 5) | 1u, true, {800.0f, 10.0f, 800.0f}},
		{"ending above the plane", {800.0f, 50.0f, 800.0f}, {800.0f, 20.0f, 800.0f}, 1, false, {}},
		{"a NaN coordinate", {800.0f, nan, 800.0f}, {800.0f, -50.0f, 800.0f}, 1, false, {}},
		{"an infinite coordinate", {800.0f, 50.0f, 800.0f}, {800.0f, -std::numeric_limits<float>::infinity(), 800.0f}, 1, false, {}},
		{"a denormal coordinate", {800.0f, 50.0f, denormal}, {800.0f, -50.0f, 800.0f}, 1, false, {}},
		{"equal points", {800.0f, 50.0f, 800.0f}, {800.0f, 50.0f, 800.0f}, 1, false, {}},
		{"a start within 64 of the border", {-1.0f, 50.0f, 800.0f}, {800.0f, -50.0f, 800.0f}, 1, false, {}},
		{"an end within 64 of the top", {800.0f, 449.0f, 800.0f}, {800.0f, -50.0f, 800.0f}, 1, false, {}},
		{"an end within 64 of the bottom", {800.0f, 50.0f, 800.0f}, {800.0f, -193.0f, 800.0f}, 1, false, {}},
	};
	QP_Engine engine(nullptr, true);
	engine.EnableCollisionsBetween(1, 20);
	QP_RigidBody* ground = MakeGround(10.0f, 20);
	engine.Insert(ground);
	engine.ApplyCollisionFilter();
	// The ground is only queued until now, and a ray finds only what is in the world.
	engine.Step(ourStep);
	for (const auto& c : cases)
	{
		// Starts far from every expected hit, so a hit that left the point unwritten would fail
		// the checks below.
		QC_Vector3f point(-7.0f, -7.0f, -7.0f);
		QC_Vector3f normal;
		// A refusal and a miss both return false. The rays starting at x = -1 or y = 449, or
		// ending at y = -193, would cross the plane at y = 10, so their false comes from the
		// border rule: 449 lies above 512 - 64 = 448, and -1 below -64 + 64 = 0.
		EXPECT_EQ(engine.CastRay(c.myStart, c.myEnd, point, normal, c.myInfo), c.myHitFlag) << c.myName;
		if (!c.myHitFlag)
			continue;
		EXPECT_NEAR(point.x, c.myPoint.x, 1e-3f) << c.myName;
		EXPECT_NEAR(point.y, c.myPoint.y, 1e-3f) << c.myName;
		EXPECT_NEAR(point.z, c.myPoint.z, 1e-3f) << c.myName;
		EXPECT_NEAR(normal.y, 1.0f, 1e-5f) << c.myName;
	}
	EXPECT_TRUE(QP_Engine::HasThreadMemory());
	ground->Release();
}

TEST(QP_Engine, ConstraintsEnterOnlyWhenBothBodiesDo)
{
	LogCapture log;
	QP_Engine engine(nullptr, true);
	QP_RigidBody* a = MakeBox(QC_Vector3f(0.5f, 0.5f, 0.5f), QC_Vector3f(800.0f, 50.0f, 800.0f), QP_RigidBodyInfo::MOTION_KIND_DYNAMIC, 1.0f, 1);
	QP_RigidBody* b = MakeBox(QC_Vector3f(0.5f, 0.5f, 0.5f), QC_Vector3f(801.0f, 50.0f, 800.0f), QP_RigidBodyInfo::MOTION_KIND_DYNAMIC, 1.0f, 1);
	QP_RigidBody* never = MakeBox(QC_Vector3f(0.5f, 0.5f, 0.5f), QC_Vector3f(802.0f, 50.0f, 800.0f), QP_RigidBodyInfo::MOTION_KIND_DYNAMIC, 1.0f, 1);
	a->SetName("crate");
	never->SetName("lid");
	QP_ConstraintDesc desc;
	// Halfway between the centres of a at x = 800 and b at x = 801.
	desc.myPivot[0] = 800.5f;
	desc.myPivot[1] = 50.0f;
	desc.myPivot[2] = 800.0f;
	desc.myBodyA = a;
	desc.myBodyB = b;
	QP_Constraint* joined = new QP_Constraint;
	ASSERT_TRUE(joined->CreateBallAndSocket(desc));
	// The desc can be reused because a constraint keeps the bodies it was created with; joined
	// stays attached to a and b.
	desc.myBodyB = never;
	QP_Constraint* orphan = new QP_Constraint;
	ASSERT_TRUE(orphan->CreateBallAndSocket(desc));
	// The engine's fixed body stands for the world, and needs no Insert of its own.
	desc.myBodyB = engine.GetFixedBody();
	QP_Constraint* toWorld = new QP_Constraint;
	ASSERT_TRUE(toWorld->CreateBallAndSocket(desc));
	// Constraints first, their bodies after: bodies enter first.
	engine.Insert(joined);
	engine.Insert(orphan);
	engine.Insert(toWorld);
	engine.Insert(a);
	engine.Insert(b);
	engine.Step(ourStep);
	EXPECT_TRUE(joined->IsInWorld());
	EXPECT_TRUE(toWorld->IsInWorld());
	EXPECT_FALSE(orphan->IsInWorld());
	EXPECT_EQ(engine.GetWorldConstraintCount(), 2);
	EXPECT_EQ(log.CountContaining("Orphaned constraint detected at insert ("), 1);
	EXPECT_TRUE(log.Contains("parents: crate, lid)."));
	EXPECT_TRUE(joined->IsAttachedTo(a));
	EXPECT_FALSE(joined->IsAttachedTo(never));
	engine.Remove(joined);
	EXPECT_EQ(engine.GetWorldConstraintCount(), 1);
	// Releasing toWorld, a and b also takes them out of the world, which brings both counts to 0.
	for (QP_Object* object : std::initializer_list<QP_Object*>{joined, orphan, toWorld, a, b, never})
		object->Release();
	EXPECT_EQ(engine.GetWorldConstraintCount(), 0);
	EXPECT_EQ(engine.GetWorldObjectCount(), 0);
}

TEST(QP_Engine, ObjectsReleasedAfterTheEngineIsGoneAreFreedSafely)
{
	QP_RigidBody* box = MakeBox(QC_Vector3f(0.5f, 0.5f, 0.5f), QC_Vector3f(800.0f, 50.0f, 800.0f), QP_RigidBodyInfo::MOTION_KIND_DYNAMIC, 1.0f, 1);
	QP_Constraint* joint = new QP_Constraint;
	{
		QP_Engine engine(nullptr, true);
		QP_ConstraintDesc desc;
		desc.myBodyA = box;
		desc.myBodyB = engine.GetFixedBody();
		ASSERT_TRUE(joint->CreateBallAndSocket(desc));
		engine.Insert(box);
		engine.Insert(joint);
		engine.Step(ourStep);
		EXPECT_TRUE(box->IsInWorld());
	}
	// The engine's end has taken both objects out, so the releases below must work without an
	// engine to turn to.
	EXPECT_FALSE(box->IsInWorld());
	EXPECT_FALSE(joint->IsInWorld());
	joint->Release();
	box->Release();
}

TEST(QP_Engine, ThreadMemoryRecordsFollowTheirCallers)
{
	// Earlier tests may have left this thread a record, so the test starts by dropping it.
	QP_Engine::QuitMemory();
	EXPECT_FALSE(QP_Engine::HasThreadMemory());
	QP_Engine engine(nullptr, true);
	QC_Vector3f point;
	QC_Vector3f normal;
	// A ray from a thread without a record gives it 64 KB.
	EXPECT_FALSE(engine.CastRay(QC_Vector3f(800.0f, 50.0f, 800.0f), QC_Vector3f(800.0f, 40.0f, 800.0f), point, normal, 0));
	EXPECT_TRUE(QP_Engine::HasThreadMemory());
	EXPECT_EQ(QP_Engine::GetThreadMemorySize(), 65536);
	const u64 thread = QP_Engine::InitThreadMemory(1048576);
	EXPECT_EQ(QP_Engine::GetThreadMemorySize(), 1048576);
	// Frees the thread's memory but keeps its record: the size reads 0 while HasThreadMemory stays
	// true. Only QuitMemory drops the record.
	QP_Engine::QuitThreadMemory(thread);
	EXPECT_EQ(QP_Engine::GetThreadMemorySize(), 0);
	EXPECT_TRUE(QP_Engine::HasThreadMemory());
	QP_Engine::QuitMemory();
	QP_Engine::InitMemory();
	// InitMemory gives the calling thread 256 KB, unlike the 64 KB that a ray sets up by itself.
	EXPECT_EQ(QP_Engine::GetThreadMemorySize(), 262144);
	QP_Engine::QuitMemory();
}
