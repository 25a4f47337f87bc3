/*
 * Checks the event a body raises on entering a box phantom, and the direction that event carries.
 * The first test drops a body through a phantom in a running world and reads the event from a
 * listener; the second feeds velocities straight to EntryDirection.
 */
#include "PhysicsTestBodies.h"
#include "QP_AabbPhantom.h"
#include "QP_Listener.h"

#include <vector>

using namespace PhysicsTest;

namespace
{
struct EventLog : public QP_Listener
{
	void OnEvent(const QP_Event& anEvent) override { myEvents.push_back(anEvent); }
	std::vector<QP_Event> myEvents;
};
}

TEST(QP_AabbPhantom, ABodyFallingThroughReportsItsEntryOnce)
{
	QP_Engine engine(nullptr, true);
	// The body is on layer 1 and the phantom's filter is 7, so this pair has to be enabled for the
	// entry to be seen.
	engine.EnableCollisionsBetween(1, 7);
	engine.ApplyCollisionFilter();
	QP_AabbPhantom* phantom = new QP_AabbPhantom;
	QP_AabbPhantomInfo info;
	info.myCentre = QC_Vector3f(800.0f, 50.0f, 800.0f);
	info.myHalfExtents = QC_Vector3f(2.0f, 2.0f, 2.0f);
	info.myFilterInfo = 7;
	ASSERT_TRUE(phantom->Create(info));
	engine.Insert(phantom);
	QP_RigidBody* body = MakeBox(QC_Vector3f(0.2f, 0.2f, 0.2f), QC_Vector3f(800.0f, 55.0f, 800.0f), QP_RigidBodyInfo::MOTION_KIND_DYNAMIC, 1.0f, 1);
	EventLog log;
	body->AddCollisionListener(&log);
	engine.Insert(body);
	// Through the whole box and out below it.
	Steps(engine, 90);
	ASSERT_EQ(log.myEvents.size(), 1u);
	const QP_Event& entry = log.myEvents[0];
	EXPECT_EQ(entry.myKind, QP_Event::KIND_ENTERED_PHANTOM);
	EXPECT_EQ(entry.myFirstBody, body);
	EXPECT_EQ(entry.mySecondObject, phantom);
	// The box's top is at 52 and the body's half size is 0.2, so they first touch with the body's
	// centre near 52.2.
	EXPECT_LT(entry.myPosition.y, 52.3f);
	EXPECT_GT(entry.myValue, 0.0f);
	// Straight down: (0, -1, 0) adds up to less than 0.9, so (0, -1, 1)
	// normalised.
	EXPECT_NEAR(entry.myDirection.x, 0.0f, 1e-5f);
	EXPECT_NEAR(entry.myDirection.y, -0.70710677f, 1e-5f);
	EXPECT_NEAR(entry.myDirection.z, 0.70710677f, 1e-5f);
	EXPECT_LT(body->GetPosition().y, 47.0f);
	phantom->Release();
	// The phantom's last Release took it out of the world, leaving the body.
	EXPECT_EQ(engine.GetWorldObjectCount(), 1);
	body->Release();
}

TEST(QP_AabbPhantom, EntryDirectionKeepsForwardMotion)
{
	// (3, 0, 0) normalises to a sum of 1 and is kept; (-1, 0, 0) sums to -1, so 1 is added to z
	// before normalising again. Zero velocity stays zero.
	struct
	{
		QC_Vector3f myVelocity;
		QC_Vector3f myDirection;
	} const cases[] = {
		{{3.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
		{{0.0f, 0.0f, 2.0f}, {0.0f, 0.0f, 1.0f}},
		{{0.0f, -4.0f, 0.0f}, {0.0f, -0.70710677f, 0.70710677f}},
		{{-1.0f, 0.0f, 0.0f}, {-0.70710677f, 0.0f, 0.70710677f}},
		{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
	};
	for (const auto& c : cases)
	{
		const QC_Vector3f direction = QP_AabbPhantom::EntryDirection(c.myVelocity);
		EXPECT_NEAR(direction.x, c.myDirection.x, 1e-5f);
		EXPECT_NEAR(direction.y, c.myDirection.y, 1e-5f);
		EXPECT_NEAR(direction.z, c.myDirection.z, 1e-5f);
	}
}
