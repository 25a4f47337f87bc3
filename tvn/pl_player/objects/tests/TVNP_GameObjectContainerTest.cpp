// The object container's segment queries: over the harbor (its props,
// water and ground) against an independent reference, and the rules of the
// candidate choice on a small set of boxes.
#include "TVNP_HarborObjectsTestSupport.h"

#include "QC_Hash.h"
#include "TVNO_CollisionObject_AABB.h"
#include "TVNP_GameObject_Ground.h"
#include "TVNP_VirtualProp.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
	struct SegmentCase
	{
		QC_Vector3f myStart;
		QC_Vector3f myEnd;
		std::string myLabel;
		QC_Vector3f myHit;
		u32 myMaterial = 0;
		bool myBlockedFlag = false;
	};

	std::vector<SegmentCase> locReadCases(const char* aFile)
	{
		std::vector<SegmentCase> cases;
		std::ifstream in(aFile);
		std::string line;
		while (std::getline(in, line))
		{
			if (line.empty() || line[0] == '#')
				continue;
			std::istringstream fields(line);
			SegmentCase c;
			s32 blocked = 0;
			fields >> c.myStart.x >> c.myStart.y >> c.myStart.z >> c.myEnd.x >> c.myEnd.y >> c.myEnd.z >> c.myLabel >> c.myHit.x >> c.myHit.y >>
				c.myHit.z >> c.myMaterial >> blocked;
			c.myBlockedFlag = blocked != 0;
			cases.push_back(c);
		}
		return cases;
	}

	// A plain static object on a box shape, for the rules.
	class Box : public TVNP_GameObject_Static
	{
	public:
		Box(const QC_Vector3f& aPosition, const QC_Vector3f& aHalf)
			: TVNP_GameObject_Static(new TVNO_CollisionObject_AABB(aHalf, QC_Vector3f(0.0f, 0.0f, 0.0f), 7))
		{
			SetPosition(aPosition);
		}
	};
}

class TVNP_GameObjectContainerTest : public TVNP_HarborObjectsTest
{
protected:
	// The label of a hit object: an instance name's hash for a prop's
	// double, or the ground or the water.
	std::string Label(const TVNP_GameObject* anObject, const std::string& anExpected) const
	{
		if (!anObject)
			return "none";
		if (anObject == myMain->GetGround())
			return "ground";
		if (anObject == myMain->GetWater())
			return "water";
		const TVNP_VirtualProp* prop = dynamic_cast<const TVNP_VirtualProp*>(anObject);
		if (prop && prop->GetName() == s32(QC_HashString(anExpected.c_str())))
			return anExpected;
		return prop ? "another prop" : "another object";
	}
};

TEST_F(TVNP_GameObjectContainerTest, SegmentsThroughTheHarborHitWhatTheReferenceHits)
{
	// The props' doubles (those with bounds, which the line-of-sight
	// container holds) together with the map's ground and water.
	s32 added = 0;
	for (TVNP_VirtualProp* prop : myProps->GetVirtualProps())
	{
		if (prop->GetGridCellRange(TVNP_GameObject::GRID_SLOT_OBJECTS).myLastRow < 0)
			continue;
		myMain->Add(prop);
		++added;
	}
	// The two gatehouses, the fence, the car wreck and the bridge: the props
	// with physics descriptions.
	EXPECT_EQ(added, 5);
	const std::vector<SegmentCase> cases = locReadCases(TVN_OBJECT_SEGMENT_TABLE);
	ASSERT_GE(cases.size(), 60u);
	for (const SegmentCase& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "segment (" << c.myStart.x << ", " << c.myStart.y << ", " << c.myStart.z << ") to (" << c.myEnd.x
										<< ", " << c.myEnd.y << ", " << c.myEnd.z << ")");
		QC_Vector3f hit(0.0f, 0.0f, 0.0f);
		QC_Vector3f normal;
		TVNP_GameObject* object = nullptr;
		u32 material = 0;
		const bool hitFlag = myMain->FindClosestHit(c.myStart, c.myEnd, hit, normal, object, material, 0, nullptr);
		EXPECT_EQ(hitFlag, c.myLabel != "none");
		EXPECT_EQ(Label(object, c.myLabel), c.myLabel);
		if (hitFlag)
		{
			EXPECT_NEAR(hit.x, c.myHit.x, 0.01f);
			EXPECT_NEAR(hit.y, c.myHit.y, 0.01f);
			EXPECT_NEAR(hit.z, c.myHit.z, 0.01f);
		}
		if (c.myLabel == "ground")
		{
			EXPECT_EQ(material, c.myMaterial);
		}
		EXPECT_EQ(myMain->IsSegmentObstructed(c.myStart, c.myEnd, 0, nullptr), c.myBlockedFlag);
	}
	for (TVNP_VirtualProp* prop : myProps->GetVirtualProps())
	{
		if (prop->GetGridCellRange(TVNP_GameObject::GRID_SLOT_OBJECTS).myLastRow >= 0)
			myMain->Remove(prop);
	}
}

TEST_F(TVNP_GameObjectContainerTest, TheCandidateNearestByItsPositionWinsAndExcludedOrIgnoredObjectsNeverDo)
{
	// Over the lake's water, high above it: a long thin box whose face lies
	// near the start but whose centre lies far, and a small box beyond that
	// face whose centre is nearer.
	std::unique_ptr<TVNP_GameObjectContainer> boxes = MakeContainer();
	Box longBox(QC_Vector3f(330.0f, 100.0f, 1200.0f), QC_Vector3f(25.0f, 2.0f, 2.0f));
	Box smallBox(QC_Vector3f(318.0f, 100.0f, 1200.0f), QC_Vector3f(1.0f, 1.0f, 1.0f));
	boxes->Add(&longBox);
	boxes->Add(&smallBox);
	const QC_Vector3f start(300.0f, 100.0f, 1200.0f);
	const QC_Vector3f end(400.0f, 100.0f, 1200.0f);
	QC_Vector3f hit;
	QC_Vector3f normal;
	TVNP_GameObject* object = nullptr;
	u32 material = 99;
	ASSERT_TRUE(boxes->FindClosestHit(start, end, hit, normal, object, material, 0, nullptr));
	EXPECT_EQ(object, &smallBox);
	EXPECT_NEAR(hit.x, 317.0f, 0.001f);
	EXPECT_EQ(material, 7u);

	ASSERT_TRUE(boxes->FindClosestHit(start, end, hit, normal, object, material, 0, &smallBox));
	EXPECT_EQ(object, &longBox);
	EXPECT_NEAR(hit.x, 305.0f, 0.001f);
	longBox.SetIgnoreLineTests(true);
	object = nullptr;
	EXPECT_FALSE(boxes->FindClosestHit(start, end, hit, normal, object, material, 0, &smallBox));
	EXPECT_EQ(object, nullptr);
	// Without water and ground (the line-of-sight container), nothing else
	// blocks: the segment down into the lake passes.
	EXPECT_FALSE(boxes->IsSegmentObstructed(start, end, 0, &smallBox));
	EXPECT_FALSE(boxes->IsSegmentObstructed(QC_Vector3f(360.0f, 50.0f, 1200.0f), QC_Vector3f(360.0f, -10.0f, 1200.0f), 0, nullptr));
	EXPECT_TRUE(myMain->IsSegmentObstructed(QC_Vector3f(360.0f, 50.0f, 1200.0f), QC_Vector3f(360.0f, -10.0f, 1200.0f), 0, nullptr));
	longBox.SetIgnoreLineTests(false);
	EXPECT_TRUE(boxes->IsSegmentObstructed(start, end, 0, &smallBox));
	boxes->Remove(&longBox);
	boxes->Remove(&smallBox);
}
