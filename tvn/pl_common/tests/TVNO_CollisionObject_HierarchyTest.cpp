// Building collision hierarchies from physics descriptions written by an
// independent writer (tools/fixtures/collision_reference.py writes
// collision_rules.ice, one description per top-level instance).
#include "TVNO_CollisionObject_Hierarchy.h"
#include "TVNO_CollisionObject_Sphere.h"

#include "../../../framework/data/tests/DataTestSupport.h"
#include "Ice.h"
#include "QC_Hash.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
	// Looked for inside the log lines, so the wording has to stay that of the builder, with
	// 'Crate' the name in the description.
	const char* const locMovingWarning = "ARTTEAM: Physics prop 'Crate' has LOS/LOF boxes, but can move! This is not right.";

	// Loads the descriptions once per test and keeps the hierarchies built from them. The
	// destructor body runs before the members are destroyed, so the hierarchies go while the
	// descriptions and the log capture still exist.
	class TVNO_CollisionHierarchy : public testing::Test
	{
	protected:
		TVNO_CollisionHierarchy()
		{
			DataTest::WorkingFolder folder(TVN_COLLISION_FIXTURES);
			myRules.Reset(Ice::Create("collision_rules.ice"));
			EXPECT_NE(myRules.Get(), nullptr) << myLog.Joined();
			// Drops what loading logged, so that the tests count only the messages of their own
			// builds.
			myLog.Clear();
		}
		~TVNO_CollisionHierarchy() override
		{
			for (TVNO_CollisionObject_Hierarchy* hierarchy : myBuilt)
			{
				// A hierarchy starts without a reference and is deleted when a release takes the
				// last one. Taking one and giving it back moves the count from 0 to 1 to 0, which
				// deletes it.
				hierarchy->AddReference();
				hierarchy->Release();
			}
		}

		// Builds the hierarchy of one top-level description; the fixture
		// releases it.
		TVNO_CollisionObject_Hierarchy* Build(const char* aName)
		{
			TVNO_CollisionObject_Hierarchy* hierarchy = TVNO_CollisionObject_Hierarchy::Create(Ice::GetMember(myRules, aName, Ice::FAIL_LOG));
			EXPECT_NE(hierarchy, nullptr) << aName;
			// A failed build is kept out of the list, because the destructor uses the entries
			// without a null check.
			if (hierarchy)
				myBuilt.push_back(hierarchy);
			return hierarchy;
		}

		LogCapture myLog;
		IceOwner myRules;
		std::vector<TVNO_CollisionObject_Hierarchy*> myBuilt;
	};

	void ExpectNear(const QC_Vector3f& anActual, const QC_Vector3f& anExpected, const char* aWhat)
	{
		EXPECT_NEAR(anActual.x, anExpected.x, 1e-5f) << aWhat;
		EXPECT_NEAR(anActual.y, anExpected.y, 1e-5f) << aWhat;
		EXPECT_NEAR(anActual.z, anExpected.z, 1e-5f) << aWhat;
	}

	// A sphere that records the order of deletions.
	class OrderedSphere : public TVNO_CollisionObject_Sphere
	{
	public:
		// The id doubles as the x position: ids 1 to 3 give spheres of radius 0.5 that touch
		// without overlapping.
		OrderedSphere(s32 anId, std::vector<s32>* aDeleted)
			: TVNO_CollisionObject_Sphere(QC_Vector3f(float(anId), 0.0f, 0.0f), 0.5f, 0), myId(anId), myDeleted(aDeleted)
		{
		}
		~OrderedSphere() override { myDeleted->push_back(myId); }

	private:
		s32 myId;
		// Not owned: the list has to outlive the spheres, as their destructors write to it.
		std::vector<s32>* myDeleted;
	};
}

TEST_F(TVNO_CollisionHierarchy, OnlyAMovingBodyWithCollisionBoxesIsReportedOnceAndKeepsItsBoxes)
{
	// MovingProp expects one warning for two boxes: the report is made per body and not per box,
	// and it doesn't cost the body its boxes.
	const struct
	{
		const char* myName;
		s32 myWarnings;
		s32 myBoxes;
	} cases[] = {
		{"MovingProp", 1, 2},
		{"QuietLayer", 0, 1}, // interaction layer 2
		{"NullBody", 0, 1},
		{"StillProp", 0, 1},
	};
	for (const auto& c : cases)
	{
		// The log is shared by the cases, and the count has to be that of this build alone.
		myLog.Clear();
		const TVNO_CollisionObject_Hierarchy* hierarchy = Build(c.myName);
		ASSERT_NE(hierarchy, nullptr);
		EXPECT_EQ(myLog.CountContaining(locMovingWarning), c.myWarnings) << c.myName << "\n" << myLog.Joined();
		EXPECT_EQ(hierarchy->GetChildCount(), c.myBoxes) << c.myName;
	}
}

TEST_F(TVNO_CollisionHierarchy, TheCollisionFlagDecidesAndThePathingFlagOnlyWithoutIt)
{
	// Elements: use 0 with pathing 0 (no box), pathing 1 alone (no box),
	// pathing 0 alone at x = 1 (box), use 1 with pathing 1 at x = 2 (box).
	const TVNO_CollisionObject_Hierarchy* hierarchy = Build("Flags");
	// The children keep the order of the elements, and their different x positions tell which
	// elements became boxes. The count is asserted first because the next lines index the
	// children.
	ASSERT_EQ(hierarchy->GetChildCount(), 2);
	EXPECT_EQ(hierarchy->GetChild(0)->GetPosition(), QC_Vector3f(1.0f, 0.0f, 0.0f));
	EXPECT_EQ(hierarchy->GetChild(1)->GetPosition(), QC_Vector3f(2.0f, 0.0f, 0.0f));
}

TEST_F(TVNO_CollisionHierarchy, ElementsBecomeBoxesWithTheirSizesPositionsAndMaterials)
{
	const TVNO_CollisionObject_Hierarchy* upright = Build("Upright");
	ASSERT_EQ(upright->GetChildCount(), 1);
	EXPECT_EQ(upright->GetChild(0)->GetHalfExtents(), QC_Vector3f(1.0f, 1.0f, 3.0f)) << "type 2 takes its y half size from x";
	EXPECT_EQ(upright->GetChild(0)->GetMaterial(), QC_HashString("GLASS"));
	// The hierarchy itself answers material 0 even when its only box has one; the material belongs
	// to the child.
	EXPECT_EQ(upright->GetMaterial(), 0u);

	const TVNO_CollisionObject_Hierarchy* rooted = Build("Rooted");
	ASSERT_EQ(rooted->GetChildCount(), 1);
	EXPECT_EQ(rooted->GetChild(0)->GetPosition(), QC_Vector3f(1.5f, 2.0f, 2.0f)) << "(0.5, 0, -1) moved by the root (1, 2, 3)";
	EXPECT_EQ(rooted->GetChild(0)->GetMaterial(), 0u);
}

TEST_F(TVNO_CollisionHierarchy, TheLastAimTargetOrElseTheBoundsCentreIsTheCentre)
{
	const TVNO_CollisionObject_Hierarchy* aims = Build("TwoAims");
	ASSERT_EQ(aims->GetChildCount(), 3);
	// The centre offset and the centre agree because this hierarchy stands at the origin.
	EXPECT_EQ(aims->GetCenterOffset(), QC_Vector3f(-2.0f, 0.0f, 0.0f));
	EXPECT_EQ(aims->GetCenter(), QC_Vector3f(-2.0f, 0.0f, 0.0f));

	// Boxes at (1, 0, 0) and (5, 2, 0), half size 1: bounds (0, -1, -1) to (6, 3, 1).
	const TVNO_CollisionObject_Hierarchy* plain = Build("NoAim");
	// The middle of the bounds: (0 + 6) / 2 = 3, (-1 + 3) / 2 = 1, (-1 + 1) / 2 = 0.
	EXPECT_EQ(plain->GetCenterOffset(), QC_Vector3f(3.0f, 1.0f, 0.0f));
	// Each half extent is the largest distance from the origin along its axis, so x gives 6 and
	// not the 3 that is half the width of the bounds.
	EXPECT_EQ(plain->GetHalfExtents(), QC_Vector3f(6.0f, 3.0f, 1.0f)) << "measured from the origin";
}

TEST_F(TVNO_CollisionHierarchy, ATurnedBoxAddsOnlyItsTwoDiagonalCornersToTheBounds)
{
	// A unit box at (0, 0, 10) turned 45 degrees: its diagonal corners end at
	// (-+sqrt 2, -+1, 10), while the corners (1, 1, -1) and (-1, -1, 1) turn
	// to 10 -+ sqrt 2 in z, beyond the half extents measured from the origin.
	const TVNO_CollisionObject_Hierarchy* turned = Build("Turned45");
	const float root2 = std::sqrt(2.0f);
	// A bound over all eight corners would reach 10 + sqrt 2 in z; this pins the value 10 that the
	// two diagonal corners give.
	ExpectNear(turned->GetHalfExtents(), QC_Vector3f(root2, 1.0f, 10.0f), "half extents");
	ExpectNear(turned->GetCenterOffset(), QC_Vector3f(0.0f, 0.0f, 10.0f), "centre");
	// The length of the half extents: 2 + 1 + 100 = 103 under the root.
	EXPECT_NEAR(turned->GetRadius(), std::sqrt(103.0f), 1e-5f);
}

TEST_F(TVNO_CollisionHierarchy, UnknownElementTypesAndMissingMembersAreLoggedAndLeaveNoBoxes)
{
	const TVNO_CollisionObject_Hierarchy* odd = Build("Unknown");
	EXPECT_EQ(odd->GetChildCount(), 0);
	EXPECT_EQ(myLog.CountContaining("Unknown element type 5, no collision object generated"), 1) << myLog.Joined();
	EXPECT_EQ(myLog.CountContaining("Unknown element type 1, no collision object generated"), 1) << myLog.Joined();

	myLog.Clear();
	const TVNO_CollisionObject_Hierarchy* empty = Build("Empty");
	EXPECT_EQ(empty->GetChildCount(), 0);
	EXPECT_EQ(myLog.CountContaining("myRigidBodies"), 1) << myLog.Joined();
	// Without boxes the radius and the centre offset are zero, not left at some start value of a
	// bounds search.
	EXPECT_EQ(empty->GetRadius(), 0.0f);
	EXPECT_EQ(empty->GetCenterOffset(), QC_Vector3f(0.0f, 0.0f, 0.0f));

	const QC_Vector3f start(-1.0f, 0.0f, 0.0f);
	const QC_Vector3f end(1.0f, 0.0f, 0.0f);
	QC_Vector3f hit;
	QC_Vector3f normal;
	u32 material = 0;
	// The segment runs through the origin, where the empty hierarchy has its centre, and the swept
	// radius of 5 covers it widely. A miss shows that only children can be hit, not the zero-sized
	// bounds.
	EXPECT_FALSE(empty->IntersectSegmentWithMaterial(start, end, hit, normal, material));
	EXPECT_FALSE(empty->IntersectSphereSweepWithMaterial(start, end, 5.0f, hit, normal, material));
	EXPECT_FALSE(empty->TestSphereSweep(start, end, 5.0f));
	EXPECT_FALSE(empty->TestSegment(start, end));
}

TEST(TVNO_CollisionHierarchyOwnership, ReleasingTheLastReferenceDeletesTheChildrenLastFirst)
{
	std::vector<s32> deleted;
	QC_GrowingArray<TVNO_CollisionObject*> children;
	ASSERT_TRUE(children.Init(3, 3));
	for (s32 id = 1; id <= 3; ++id)
		ASSERT_TRUE(children.Add(new OrderedSphere(id, &deleted)));
	TVNO_CollisionObject_Hierarchy* hierarchy = new TVNO_CollisionObject_Hierarchy(QC_Vector3f(), QC_Matrix33(), children, QC_Vector3f(), false);
	// The hierarchy works from its own list of the children: emptying this one deletes no sphere,
	// and the last release below still reaches all three.
	children.Clear();
	hierarchy->AddReference();
	hierarchy->AddReference();
	hierarchy->Release();
	// Two references were taken, so the first release leaves one and must delete nothing.
	EXPECT_TRUE(deleted.empty());
	hierarchy->Release();
	EXPECT_EQ(deleted, (std::vector<s32>{3, 2, 1}));
}
