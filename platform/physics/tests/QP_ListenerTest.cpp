#include "PhysicsTestBodies.h"
#include "QP_AabbPhantom.h"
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

// The kit frees a removed body and its contacts and gives their memory to
// the next ones: a body put where a removed one rested is new to the engine
// all the same, to its listeners, to a fixed-until-hit body it lands on and
// to a box phantom around it.
TEST(QP_RigidBody, ABodyPutWhereARemovedOneRestedReportsItsContactsAndEntriesAnew)
{
	QP_Engine engine(nullptr, true);
	engine.EnableCollisionsBetween(1, 20);
	engine.EnableCollisionsBetween(1, 2);
	engine.EnableCollisionsBetween(1, 7);
	engine.ApplyCollisionFilter();
	QP_RigidBody* ground = MakeGround(0.0f, 20);
	engine.Insert(ground);
	QP_AabbPhantom* phantom = new QP_AabbPhantom;
	QP_AabbPhantomInfo info;
	info.myCentre = QC_Vector3f(800.0f, 1.0f, 800.0f);
	info.myHalfExtents = QC_Vector3f(2.0f, 2.0f, 2.0f);
	info.myFilterInfo = 7;
	ASSERT_TRUE(phantom->Create(info));
	engine.Insert(phantom);
	// A crate fixed until hit, away from the others.
	QP_RigidBody* crate = MakeBox(QC_Vector3f(0.5f, 0.5f, 0.5f), QC_Vector3f(810.0f, 0.5f, 800.0f), QP_RigidBodyInfo::MOTION_KIND_DYNAMIC, 2.0f, 2);
	crate->MakeFixedUntilHit();
	engine.Insert(crate);

	const QC_Vector3f resting(800.0f, 0.5f, 800.0f);
	QP_RigidBody* first = MakeBox(QC_Vector3f(0.5f, 0.5f, 0.5f), resting, QP_RigidBodyInfo::MOTION_KIND_DYNAMIC, 1.0f, 1);
	BodyEventLog firstLog;
	first->AddCollisionListener(&firstLog);
	engine.Insert(first);
	Steps(engine, 30);
	ASSERT_GE(firstLog.Count(QP_Event::KIND_CONTACT), 1);
	ASSERT_EQ(firstLog.Count(QP_Event::KIND_ENTERED_PHANTOM), 1);
	engine.Remove(first);
	first->Release();

	// In the same place: its contact with the ground and its entry.
	QP_RigidBody* second = MakeBox(QC_Vector3f(0.5f, 0.5f, 0.5f), resting, QP_RigidBodyInfo::MOTION_KIND_DYNAMIC, 1.0f, 1);
	BodyEventLog secondLog;
	second->AddCollisionListener(&secondLog);
	engine.Insert(second);
	engine.Step(ourStep);
	EXPECT_EQ(secondLog.Count(QP_Event::KIND_CONTACT), 1);
	EXPECT_EQ(secondLog.Count(QP_Event::KIND_ENTERED_PHANTOM), 1);
	engine.Remove(second);
	second->Release();

	// Put on the crate: the crate's first contact turns it dynamic.
	QP_RigidBody* third = MakeBox(QC_Vector3f(0.3f, 0.3f, 0.3f), QC_Vector3f(810.0f, 1.3f, 800.0f), QP_RigidBodyInfo::MOTION_KIND_DYNAMIC, 1.0f, 1);
	BodyEventLog thirdLog;
	third->AddCollisionListener(&thirdLog);
	engine.Insert(third);
	engine.Step(ourStep);
	EXPECT_EQ(thirdLog.Count(QP_Event::KIND_CONTACT), 1);
	EXPECT_TRUE(crate->IsDynamic());

	// Taken out and put back at once, a body reports its contact again.
	engine.Remove(third);
	engine.Insert(third);
	engine.Step(ourStep);
	EXPECT_EQ(thirdLog.Count(QP_Event::KIND_CONTACT), 2);
	third->Release();
	crate->Release();
	phantom->Release();
	ground->Release();
}
