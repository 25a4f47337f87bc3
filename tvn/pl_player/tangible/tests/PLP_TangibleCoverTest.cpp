// Infantry over ground near a forest: the pointer plans and previews the
// cover positions there and says so with the cover cursor.
#include "PLP_TangibleTestSupport.h"
#include "Ice.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace
{
	class PLP_TangibleCoverTest : public PLP_TangibleTest
	{
	protected:
		// The forest begins at x 1000; its distance is in cells of 3.
		void SetUp() override
		{
			PLP_TangibleTest::SetUp();
			if (HasFatalFailure())
				return;
			// Each temporary stream closes at the end of its statement, so both files are complete
			// on disk before Ice::Create reads the settings.
			std::ofstream("tangible_cover_types.zadiv") << "CLASS CoverSettings\n{\n\tDECIMAL myCoverSystemRadius\n"
														  "\tDECIMAL myCoverSystemDelay\n\tDECIMAL myCoverSystemForestRadius\n}\n";
			std::ofstream("tangible_cover.zadiv") << "INCLUDE tangible_cover_types.zadiv\nCoverSettings settings\n{\n"
													 "\tmyCoverSystemRadius 12\n\tmyCoverSystemDelay 3\n\tmyCoverSystemForestRadius 10\n}\n";
			myRoot = Ice::Create("tangible_cover.ice");
			ASSERT_NE(myRoot, nullptr);
			myUI.reset();
			PLP_TangibleUI::Links links = MakeLinks();
			// The cast drops the fraction: x 990 gives 3 cells, x 900 gives 33, and from x 1000 on
			// it is 0.
			links.myForestDistance = [](const QC_Vector3f& aPoint) { return aPoint.x >= 1000.0f ? 0 : s32((1000.0f - aPoint.x) / 3.0f); };
			myUI = PLP_TangibleUI::Create(links, nullptr, Ice::GetMemberAtIndex(myRoot, 0), "group.nif", "building.nif", 20.0f);
			ASSERT_NE(myUI, nullptr);
		}
		void TearDown() override
		{
			// The interface was created with a member of myRoot, so it goes before the tree is
			// deleted.
			myUI.reset();
			Ice::DeleteOwned(&myRoot);
			std::remove("tangible_cover.zadiv");
			std::remove("tangible_cover.ice");
			std::remove("tangible_cover_types.zadiv");
			PLP_TangibleTest::TearDown();
		}
		// Still null if SetUp stops early; TearDown runs even then.
		Ice* myRoot = nullptr;
	};
}

TEST_F(PLP_TangibleCoverTest, InfantryOverGroundNearAForestPreviewsItsCoverAndShowsTheCoverCursorOnForestCells)
{
	ASSERT_NE(Place(1, "pierRifles", 300.0f, 300.0f, 10), nullptr);
	mySelection.mySquads = { 10 };
	const struct
	{
		const char* myName;
		f32 myX;
		bool myInfantryFlag;
		// Decides only the cursor: the first two rows both preview once, but just the one with
		// targets on forest cells gets the cover cursor.
		bool myOnForestFlag;
		u32 myPreviews;
		s32 myCursor;
	} cases[] = {
		{ "infantry beside the forest, targets in it", 990.0f, true, true, 1, PLP_TangibleUI::CURSOR_COVER_POSITION },
		{ "infantry beside the forest, targets outside", 990.0f, true, false, 1, PLP_TangibleUI::CURSOR_MOVE_ALLOWED },
		{ "infantry far from the forest", 900.0f, true, true, 0, PLP_TangibleUI::CURSOR_MOVE_ALLOWED },
		{ "vehicles beside the forest", 990.0f, false, true, 0, PLP_TangibleUI::CURSOR_MOVE_ALLOWED },
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.myName);
		mySelection.myAllInfantryFlag = c.myInfantryFlag;
		mySelection.myOnForestFlag = c.myOnForestFlag;
		// The fixture is shared by all rows, so the previous row's count and flag must be cleared
		// before Step.
		mySelection.myCoverPreviews = 0;
		mySelection.myPlanCoverFlag = false;
		PointAt(c.myX, 500.0f);
		Step();
		EXPECT_EQ(mySelection.myCoverPreviews, c.myPreviews);
		EXPECT_EQ(myUI->GetCursorKind(), c.myCursor);
		if (c.myPreviews)
		{
			EXPECT_TRUE(mySelection.myPlanCoverFlag);
			EXPECT_FLOAT_EQ(mySelection.myPlanCoverRadius, 15.0f);
		}
	}
}
