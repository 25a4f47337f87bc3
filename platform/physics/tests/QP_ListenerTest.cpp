#include "PhysicsTestBodies.h"
#include "QP_Listener.h"

#include <cmath>
#include <vector>

using namespace PhysicsTest;

namespace
{
struct BodyEventLog : public QP_Listener
{
	void OnEvent(const QP_Event& anEvent) override { myEvents.push_back(anEvent); }
	int Count(s32 aKind) const
	{
		int count = 0;
		for (const QP_Event& event : myEvents)
			count += event.myKind == aKind ? 1 : 0;
		return count;
	}
	std::vector<QP_Event> myEvents;
};
}

TEST(QP_RigidBody, ListenersHearTheLandingOnceThenTheBodyFallingAsleep)
{
	QP_Engine engine(nullptr, true);
	engine.EnableCollisionsBetween(1, 20);
	engine.ApplyCollisionFilter();
	QP_RigidBody* ground = MakeGround(0.0f, 20);
	engine.Insert(ground);
	QP_RigidBody* box = MakeBox(QC_Vector3f(0.5f, 0.5f, 0.5f), QC_Vector3f(800.0f, 2.0f, 800.0f), QP_RigidBodyInfo::MOTION_KIND_DYNAMIC, 1.0f, 1);
	BodyEventLog contacts;
	BodyEventLog activations;
	box->AddCollisionListener(&contacts);
	box->AddActivationListener(&activations);
	engine.Insert(box);
	engine.Step(ourStep);
	s32 islands = 0;
	s32 awake = 0;
	engine.GetActivityStats(islands, awake);
	EXPECT_EQ(islands, 1);
	EXPECT_EQ(awake, 1);
	Steps(engine, 299);
	engine.GetActivityStats(islands, awake);
	EXPECT_EQ(awake, 0);
	QC_GrowingArray<QP_RigidBody*> active;
	active.Init(4, 4);
	engine.GetActiveBodies(active);
	EXPECT_EQ(active.Count(), 0);
	// A landing for each touch-down (the box bounces at restitution 0.5), none
	// while the pair stays in touch.
	const int landings = contacts.Count(QP_Event::KIND_CONTACT);
	ASSERT_GE(landings, 1);
	ASSERT_LE(landings, 4);
	const QP_Event& landing = contacts.myEvents[0];
	EXPECT_TRUE((landing.myFirstBody == box && landing.mySecondObject == ground) || (landing.myFirstBody == ground && landing.mySecondObject == box));
	EXPECT_NEAR(std::fabs(landing.myDirection.y), 1.0f, 1e-3f);
	EXPECT_NEAR(landing.myPosition.y, 0.0f, 0.05f);
	EXPECT_GT(std::fabs(landing.myValue), 1.0f);
	// Resting for more than two seconds: asleep, reported once.
	EXPECT_FALSE(box->IsActive());
	EXPECT_EQ(activations.Count(QP_Event::KIND_DEACTIVATED), 1);
	EXPECT_EQ(activations.Count(QP_Event::KIND_ACTIVATED), 0);
	box->Activate();
	engine.Step(ourStep);
	EXPECT_EQ(activations.Count(QP_Event::KIND_ACTIVATED), 1);
	// A removed listener hears nothing more.
	box->RemoveActivationListener(&activations);
	box->RemoveActivationListener(&activations);
	Steps(engine, 200);
	EXPECT_EQ(activations.Count(QP_Event::KIND_DEACTIVATED), 1);
	EXPECT_EQ(contacts.Count(QP_Event::KIND_CONTACT), landings);
	box->Release();
	ground->Release();
}
