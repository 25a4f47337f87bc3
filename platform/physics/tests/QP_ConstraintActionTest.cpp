/*
 * Checks joints and force actions on bodies in small worlds. The joint tests tie a body to the
 * engine's fixed body, step the world and look at where the body went or whether the joint is
 * still there. The action tests follow a decaying drag step by step with round numbers, then draw
 * many random actions to check their ranges and that they give back their reference to the body.
 */
#include "PhysicsTestBodies.h"
#include "QP_Action.h"
#include "QP_Constraint.h"

#include <algorithm>
#include <cmath>

using namespace PhysicsTest;

TEST(QP_Constraint, HingeLimitsHoldASwingingBar)
{
	struct
	{
		const char* myName;
		float myMinDegrees;
		float myMaxDegrees;
		bool myLimitedFlag;
		float myLower;
		float myUpper;
	} const cases[] = {
		{"free hinge", 0.0f, 0.0f, false, 0.0f, 0.0f},
		{"limited to [-30, 0]", -30.0f, 0.0f, true, -0.5235988f, 0.0f},
		{"limited to [0, 45]", 0.0f, 45.0f, true, 0.0f, 0.7853982f},
	};
	for (const auto& c : cases)
	{
		QP_Engine engine(nullptr, false);
		// A bar along x from the pivot, hinged about z: gravity swings its far
		// end down.
		QP_RigidBody* bar = MakeBox(QC_Vector3f(1.0f, 0.1f, 0.1f), QC_Vector3f(801.0f, 100.0f, 800.0f), QP_RigidBodyInfo::MOTION_KIND_DYNAMIC, 1.0f, 1);
		QP_ConstraintDesc desc;
		desc.myBodyA = bar;
		// The engine's fixed body anchors the hinge to a point in the world.
		desc.myBodyB = engine.GetFixedBody();
		desc.myPivot[0] = 800.0f;
		desc.myPivot[1] = 100.0f;
		desc.myPivot[2] = 800.0f;
		// The axis is given with length 2, so the hinge must not depend on a unit axis.
		desc.myAxis[2] = 2.0f;
		// Limits go in as degrees and are read back from the kit in radians: -30 becomes
		// -0.5235988. Equal limits of 0 and 0 mean a free hinge.
		desc.myMinAngle = c.myMinDegrees;
		desc.myMaxAngle = c.myMaxDegrees;
		QP_Constraint* hinge = new QP_Constraint;
		ASSERT_TRUE(hinge->CreateHinge(desc));
		EXPECT_EQ(hinge->GetJointKind(), QP_Constraint::JOINT_HINGE);
		btHingeConstraint* kitHinge = static_cast<btHingeConstraint*>(hinge->GetKitConstraint());
		EXPECT_EQ(kitHinge->hasLimit(), c.myLimitedFlag) << c.myName;
		if (c.myLimitedFlag)
		{
			EXPECT_NEAR(kitHinge->getLowerLimit(), c.myLower, 1e-6f) << c.myName;
			EXPECT_NEAR(kitHinge->getUpperLimit(), c.myUpper, 1e-6f) << c.myName;
		}
		engine.Insert(bar);
		engine.Insert(hinge);
		float largestDrop = 0.0f;
		for (int i = 0; i < 120; ++i)
		{
			engine.Step(ourStep);
			// Keeps the lowest point of the whole swing, since the bar may have risen again by the
			// last step.
			largestDrop = std::max(largestDrop, 100.0f - bar->GetPosition().y);
		}
		// The bar's centre lies 1 from the pivot: it drops by sin of the angle.
		if (c.myLimitedFlag)
			EXPECT_LT(largestDrop, std::sin(std::max(-c.myLower, c.myUpper)) + 0.05f) << c.myName;
		else
			EXPECT_GT(largestDrop, 0.9f) << c.myName;
		// The pivot end stays at the pivot.
		const QC_Matrix44& transform = bar->GetTransform();
		// Row 0 is the bar's own x axis in the world, so the centre minus one such unit is the
		// hinged end; at the start that is 801 - 1 = 800.
		EXPECT_NEAR(transform.m[3][0] - transform.m[0][0], 800.0f, 0.02f) << c.myName;
		EXPECT_NEAR(transform.m[3][1] - transform.m[0][1], 100.0f, 0.02f) << c.myName;
		hinge->Release();
		bar->Release();
	}
}

TEST(QP_Constraint, ABreakableJointLeavesTheWorldWhenPulledHard)
{
	// The load per step is about 10 * 9.8 / 60 = 1.63, which lies between the two thresholds: the
	// first joint must break and the second must hold.
	for (const float threshold : {0.5f, 1000.0f})
	{
		QP_Engine engine(nullptr, false);
		QP_RigidBody* weight = MakeBox(QC_Vector3f(0.5f, 0.5f, 0.5f), QC_Vector3f(800.0f, 99.0f, 800.0f), QP_RigidBodyInfo::MOTION_KIND_DYNAMIC, 10.0f, 1);
		QP_ConstraintDesc desc;
		desc.myBodyA = weight;
		desc.myBodyB = engine.GetFixedBody();
		desc.myPivot[0] = 800.0f;
		desc.myPivot[1] = 100.0f;
		desc.myPivot[2] = 800.0f;
		desc.myBreakingThreshold = threshold;
		desc.myBreakableFlag = 1;
		QP_Constraint* joint = new QP_Constraint;
		ASSERT_TRUE(joint->CreateBallAndSocket(desc));
		engine.Insert(weight);
		engine.Insert(joint);
		Steps(engine, 30);
		// A 10 kg weight pulls with about 1.6 N s per step.
		EXPECT_EQ(joint->IsInWorld(), threshold > 100.0f) << threshold;
		EXPECT_EQ(engine.GetWorldConstraintCount(), threshold > 100.0f ? 1 : 0) << threshold;
		// A broken joint has left the world, but the test's reference kept it alive for the checks
		// above.
		joint->Release();
		weight->Release();
	}
}

TEST(QP_Action, DecayForceWaitsOutItsDelayThenBrakesWhileItsStrengthLasts)
{
	QP_Engine engine(nullptr, false);
	QP_RigidBody* body = MakeBox(QC_Vector3f(0.5f, 0.5f, 0.5f), QC_Vector3f(800.0f, 300.0f, 800.0f), QP_RigidBodyInfo::MOTION_KIND_DYNAMIC, 2.0f, 1);
	body->SetLinearVelocity(QC_Vector3f(10.0f, 0.0f, 0.0f));
	// A delay of 0.5, a duration of 10, a factor of 1 and a loss of 0.4 in strength for each
	// braking step.
	QP_DecayForceAction* action = new QP_DecayForceAction(body, 0.5f, 10.0f, 1.0f, 0.4f);
	engine.Insert(body);
	engine.Insert(action);
	// Steps of 0.25: the first two only count the delay down to 0.
	engine.Step(0.25f);
	engine.Step(0.25f);
	EXPECT_FLOAT_EQ(action->GetDelay(), 0.0f);
	EXPECT_FLOAT_EQ(body->GetLinearVelocity().x, 10.0f);
	EXPECT_FLOAT_EQ(action->GetStrength(), 1.0f);
	// Then a drag of factor * mass * strength * vx over the step.
	engine.Step(0.25f);
	// Mass cancels out: a force of 1 * 2 * 1 * 10 = 20 on 2 kg slows the body by 10 per second, so
	// by 2.5 in this step, to 7.5.
	EXPECT_NEAR(body->GetLinearVelocity().x, 10.0f - 1.0f * 1.0f * 10.0f * 0.25f, 1e-4f);
	EXPECT_NEAR(action->GetStrength(), 0.6f, 1e-6f);
	// Strength goes from 0.6 to 0.2 and then to -0.2.
	engine.Step(0.25f);
	engine.Step(0.25f);
	EXPECT_LT(action->GetStrength(), 0.0f);
	// Below zero strength nothing more, though duration remains.
	const float vx = body->GetLinearVelocity().x;
	engine.Step(0.25f);
	EXPECT_FLOAT_EQ(body->GetLinearVelocity().x, vx);
	EXPECT_GT(action->GetDuration(), 0.0f);
	action->Release();
	body->Release();
}

TEST(QP_Action, RandomRangesStayWithinTheirBounds)
{
	QP_RigidBody* body = MakeBox(QC_Vector3f(0.5f, 0.5f, 0.5f), QC_Vector3f(), QP_RigidBodyInfo::MOTION_KIND_DYNAMIC, 1.0f, 1);
	for (int i = 0; i < 200; ++i)
	{
		QP_DecayForceAction* decay = QP_DecayForceAction::Create(body, 0.5f, 1.5f, 2.0f, 3.0f, 0.1f, 0.2f, 1.0f);
		ASSERT_NE(decay, nullptr);
		EXPECT_GE(decay->GetDelay(), 0.5f);
		EXPECT_LE(decay->GetDelay(), 1.5f);
		EXPECT_GE(decay->GetDuration(), 2.0f);
		EXPECT_LE(decay->GetDuration(), 3.0f);
		EXPECT_GE(decay->GetDecay(), 0.1f);
		EXPECT_LE(decay->GetDecay(), 0.2f);
		decay->Release();
		// Both ranges are 2 wide, so one shared draw t gives x = 1 + 2t and z = -4 + 2t; t = 0.25
		// gives 1.5 and -3.5, each 0.5 above its minimum.
		QP_PositionalForceAction* push = QP_PositionalForceAction::Create(body, QC_Vector3f(), QC_Vector3f(1.0f, 0.0f, -4.0f),
			QC_Vector3f(3.0f, 0.0f, -2.0f), 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0);
		// One draw for all three components.
		EXPECT_NEAR(push->GetForce().x - 1.0f, push->GetForce().z + 4.0f, 1e-5f);
		EXPECT_GE(push->GetForce().x, 1.0f);
		EXPECT_LE(push->GetForce().x, 3.0f);
		push->Release();
	}
	// Only the test's own reference is left after 400 actions; one that failed to give its
	// reference back would show here.
	EXPECT_EQ(body->GetRefCount(), 1);
	body->Release();
}
