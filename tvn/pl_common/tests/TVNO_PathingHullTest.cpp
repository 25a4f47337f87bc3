// Pathing hulls from physics descriptions written by an independent writer
// (tools/fixtures/make_nav_map.py writes pathing_hulls.ice, one description
// per top-level instance, and the demo harbor's tidebridge.ice).
#include "TVNO_PathingHull.h"

#include "../../../framework/data/tests/DataTestSupport.h"
#include "Ice.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
	// The description file is loaded anew for each test. Build turns one named member of it into a
	// hull, and myLog holds what was logged since the loading ended.
	class TVNO_PathingHullTest : public testing::Test
	{
	protected:
		TVNO_PathingHullTest()
		{
			// The file name below is relative, so the folder object has to exist before the file
			// is opened.
			DataTest::WorkingFolder folder(TVN_NAV_FIXTURES);
			myDescriptions.Reset(Ice::Create("pathing_hulls.ice"));
			// A constructor cannot use the ASSERT macros, as they return from the function. A
			// failed load is therefore recorded here and the test body still runs.
			EXPECT_NE(myDescriptions.Get(), nullptr) << myLog.Joined();
			// Messages from loading are dropped, so the counts in the tests cover what Build
			// itself logs.
			myLog.Clear();
		}

		std::unique_ptr<TVNO_PathingHull> Build(const char* aName)
		{
			// Create hands over a raw pointer that the unique_ptr then owns. Null is a valid
			// answer here and means that the description gave no hull.
			return std::unique_ptr<TVNO_PathingHull>(TVNO_PathingHull::Create(Ice::GetMember(myDescriptions, aName, Ice::FAIL_LOG)));
		}
		// Widening to int makes a failed comparison print numbers instead of characters. The array
		// reference lets the compiler reject a flag array of another length.
		static std::vector<int> Flags(const u8 (&aFlags)[TVNO_PathingHull::ourLayerFlagCount])
		{
			return std::vector<int>(aFlags, aFlags + TVNO_PathingHull::ourLayerFlagCount);
		}

		LogCapture myLog;
		IceOwner myDescriptions;
	};
}

TEST_F(TVNO_PathingHullTest, TheFirstStaticPathingBodyGivesBoxesAndCylindersWithTheirFlags)
{
	auto hull = Build("Building");
	ASSERT_NE(hull, nullptr) << myLog.Joined();
	EXPECT_EQ(myLog.CountContaining("ARTTEAM: Physics prop 'Cart' has AI Path hull! Removed from AI path."), 1) << myLog.Joined();
	ASSERT_EQ(hull->myBoxes.Count(), 2);
	ASSERT_EQ(hull->myCylinders.Count(), 1);

	const TVNO_PathingHull::Box& first = hull->myBoxes[0];
	EXPECT_EQ(first.myPosition, QC_Vector3f(1.0f, 1.0f, 0.0f)) << "the root is added";
	EXPECT_EQ(first.myHalfExtents, QC_Vector3f(2.0f, 1.0f, 3.0f));
	EXPECT_EQ(first.myIsCutting, 1);
	EXPECT_EQ(Flags(first.myLayerFlags), (std::vector<int>{1, 0, 1, 0, 1, 1}));
	// Seven entries: the first five set flags 2 to 6, the rest have no flag.
	EXPECT_EQ(Flags(hull->myBoxes[1].myLayerFlags), (std::vector<int>{1, 1, 1, 1, 1, 0}));
	EXPECT_EQ(hull->myBoxes[1].myIsCutting, 0);

	const TVNO_PathingHull::Cylinder& cylinder = hull->myCylinders[0];
	EXPECT_EQ(cylinder.myRadius, 1.5f);
	EXPECT_EQ(cylinder.myPosition, QC_Vector3f(0.0f, 1.0f, 5.0f));
	EXPECT_EQ(cylinder.myRotation.GetRow(0), QC_Vector3f(1.0f, 0.0f, 0.0f)) << "a cylinder stands upright whatever its angles";
	EXPECT_EQ(Flags(cylinder.myLayerFlags), (std::vector<int>{1, 1, 1, 1, 1, 1}));
}

TEST_F(TVNO_PathingHullTest, WithoutFlaggedElementsOneBoxOfTheRunningHalfExtentsStandsForTheModel)
{
	auto hull = Build("OddOnly");
	ASSERT_NE(hull, nullptr);
	EXPECT_EQ(hull->myCylinders.Count(), 0);
	ASSERT_EQ(hull->myBoxes.Count(), 1);
	// The one box element at x = 1 with half extents (2, 1, 3) reaches 3, 1 and 3.
	EXPECT_EQ(hull->myBoxes[0].myHalfExtents, QC_Vector3f(3.0f, 1.0f, 3.0f));
	// The box is centred on the origin, not on the element. The element covers x from -1 to 3, so
	// the farther side, 3, sets the half extent.
	EXPECT_EQ(hull->myBoxes[0].myPosition, QC_Vector3f(0.0f, 0.0f, 0.0f));
	EXPECT_EQ(hull->myBoxes[0].myIsCutting, 0);
	EXPECT_EQ(Flags(hull->myBoxes[0].myLayerFlags), (std::vector<int>{1, 1, 1, 1, 1, 1}));
}

TEST_F(TVNO_PathingHullTest, NoStaticPathingBodyOrNoSizeGivesNoHull)
{
	for (const char* name : {"MovingOnly", "NoPathing", "ZeroSize"})
		EXPECT_EQ(Build(name), nullptr) << name;
	// Counted after all three builds, so exactly one message about 'Crate' may come from them
	// together.
	EXPECT_EQ(myLog.CountContaining("ARTTEAM: Physics prop 'Crate' has AI Path hull!"), 1) << myLog.Joined();
}

TEST(TVNO_PathingHullDemo, TheTideLayersBridgeIsADeckThatCutsTheMeshBetweenTwoRails)
{
	LogCapture log;
	DataTest::WorkingFolder folder(TVN_DEMO_MAP_FOLDER);
	IceOwner description;
	description.Reset(Ice::Create("tidebridge.ice"));
	ASSERT_NE(description.Get(), nullptr) << log.Joined();
	std::unique_ptr<TVNO_PathingHull> hull(TVNO_PathingHull::Create(Ice::GetMember(description, "TideBridge", Ice::FAIL_LOG)));
	ASSERT_NE(hull, nullptr) << log.Joined();
	ASSERT_EQ(hull->myBoxes.Count(), 3);
	EXPECT_EQ(hull->myCylinders.Count(), 0);
	// The box order matters to these checks: entry 0 is the cutting deck, entries 1 and 2 are the
	// rails that do not cut.
	EXPECT_EQ(hull->myBoxes[0].myIsCutting, 1);
	EXPECT_EQ(hull->myBoxes[0].myHalfExtents, QC_Vector3f(2.5f, 0.5f, 12.0f));
	EXPECT_EQ(hull->myBoxes[1].myIsCutting, 0);
	EXPECT_EQ(hull->myBoxes[2].myIsCutting, 0);
	// The rails stand at equal distances on either side of x = 0, each 0.25 more than the deck's
	// half width of 2.5. These values have exact binary forms, so plain equality is enough.
	EXPECT_EQ(hull->myBoxes[1].myPosition.x, -2.75f);
	EXPECT_EQ(hull->myBoxes[2].myPosition.x, 2.75f);
}
