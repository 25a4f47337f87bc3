// A part's handling of the world's contact reports: its events' speed
// threshold, count and interval, and the counting of quick bounces off
// driven parts.
#include "PLP_PhysicsTestSupport.h"

#include "PL3D_Rep.h"

#include <vector>

class PLP_PhysPartTest : public PLP_PhysicsTest
{
protected:
	void TearDown() override
	{
		myReps.clear();
		myOwners.clear();
		PLP_PhysicsTest::TearDown();
	}
	PLP_PhysRep& Make(const char* aFile, const char* aModel, bool aUnitFlag = false)
	{
		myOwners.push_back(std::make_unique<PL3D_Rep>(PL3D_Rep::KIND_PROP));
		myOwners.back()->SetModel(Model(aModel, QC_Vector3f(500.0f + 10.0f * f32(myOwners.size()), 30.0f, 500.0f)).release());
		PLP_PhysRep* rep = aUnitFlag ? PLP_PhysRep::CreateUnit(Fixture(aFile).c_str(), myOwners.back().get())
			: PLP_PhysRep::Create(Fixture(aFile).c_str(), myOwners.back().get());
		EXPECT_NE(rep, nullptr) << aFile << myLog.Joined();
		myReps.emplace_back(rep);
		return *rep;
	}
	// The world reports a contact of aPart with aBody at aSpeed at game time
	// aTime; the update handles it.
	static void Contact(PLP_PhysPart& aPart, QP_RigidBody* aBody, f32 aSpeed, f32 aTime)
	{
		QI_Time::ourCurrentTime = aTime;
		QP_Event event;
		event.myKind = QP_Event::KIND_CONTACT;
		event.myValue = aSpeed;
		event.myFirstBody = aBody;
		event.mySecondObject = aPart.GetBody();
		aPart.OnEvent(event);
		PLP_PhysPart::ProcessContacts();
	}

	std::vector<std::unique_ptr<PL3D_Rep>> myOwners;
	std::vector<std::unique_ptr<PLP_PhysRep>> myReps;
};

TEST_F(PLP_PhysPartTest, EventsFireAboveTheSpeedAtMostTheirCountAndTheirIntervalApart)
{
	PLP_PhysPart& hull = *Make("events.ice", "models/wreck.qrb").GetParts()[0];
	QP_RigidBody* ground = myPhysics->GetTerrainBody();
	ASSERT_EQ(hull.GetImpactEvents().Count(), 1);
	EXPECT_EQ(hull.GetImpactEvents()[0].myMaxCount, 2) << "a count of 0 reads as 2";
	EXPECT_FLOAT_EQ(hull.GetImpactEvents()[0].myMinInterval, 2.0f) << "a delay of 0 reads as 2 s";
	struct
	{
		f32 myTime;
		f32 mySpeed;
		u32 mySounds;
	} const contacts[] = {
		{10.0f, 4.0f, 0},   // exactly 4: too slow
		{10.0f, -4.5f, 1},  // the speed counts by its size
		{11.0f, 9.0f, 1},   // a second later: too soon
		{12.0f, 9.0f, 2},
		{20.0f, 9.0f, 2},   // the count is used up
	};
	for (const auto& contact : contacts)
	{
		Contact(hull, ground, contact.mySpeed, contact.myTime);
		EXPECT_EQ(PLP_PhysPart::ourSoundRequests, contact.mySounds) << "at " << contact.myTime;
	}
	EXPECT_EQ(PLP_PhysPart::GetQueuedContactCount(), 0);
}

TEST_F(PLP_PhysPartTest, QuickBouncesOffADrivenPartTakeDebrisOutOfItsWay)
{
	PLP_PhysRep& debris = Make("events.ice", "models/wreck.qrb");
	PLP_PhysRep& vehicle = Make("driven.ice", "models/wreck.qrb", true);
	PLP_PhysPart& hull = *debris.GetParts()[0];
	QP_RigidBody* driven = vehicle.GetMainBody();
	EXPECT_EQ(hull.GetMaxBounces(), 2);
	EXPECT_EQ(debris.GetParts()[1]->GetMaxBounces(), 10) << "11 reads as 10";
	EXPECT_EQ(Make("crate_bounces.ice", "models/crate.qrb").GetParts()[0]->GetMaxBounces(), 10) << "0 reads as 10";
	struct
	{
		f32 myTime;
		s32 myCount;
		s32 myKind;
	} const bounces[] = {
		{30.0f, 0, PLP_PhysPart::KIND_DEBRIS},   // long after the last: the count starts over
		{30.2f, 1, PLP_PhysPart::KIND_DEBRIS},
		{30.4f, 2, PLP_PhysPart::KIND_DEBRIS},
		{30.45f, 2, PLP_PhysPart::KIND_DEBRIS},  // within 0.1 s: not counted
		{30.6f, 3, PLP_PhysPart::KIND_BOUNCED_OUT},
	};
	for (const auto& bounce : bounces)
	{
		Contact(hull, driven, 0.0f, bounce.myTime);
		EXPECT_EQ(hull.GetBounceCount(), bounce.myCount) << "at " << bounce.myTime;
		EXPECT_EQ(hull.GetKind(), bounce.myKind) << "at " << bounce.myTime;
	}
	EXPECT_EQ(hull.GetBody()->GetCollisionLayer(), PLP_PhysPart::KIND_BOUNCED_OUT);
}
