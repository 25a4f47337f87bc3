// Order mode 14 over the harbor's flat test ground, with a deployment zone
// of the test's own (x below 500): the cursor over the zone and elsewhere,
// and what a left or right press there does.
#include "PLP_TangibleTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
	class PLP_TangibleDropZoneTest : public PLP_TangibleTest
	{
	protected:
		void SetUp() override
		{
			PLP_TangibleTest::SetUp();
			if (HasFatalFailure())
				return;
			myUI.reset();
			PLP_TangibleUI::Links links = MakeLinks();
			links.myIsInDeploymentZone = [](const QC_Vector3f& aPoint) { return aPoint.x < 500.0f; };
			links.myPlaceDropZone = [this](const QC_Vector3f& aPoint) { myPlaced = aPoint; };
			links.myCancelDropZone = [this] { ++myCancels; };
			myUI = PLP_TangibleUI::Create(links, nullptr, nullptr, "group.nif", "building.nif", 20.0f);
			ASSERT_NE(myUI, nullptr);
			myOrderMode = PLP_TangibleUI::ORDER_MODE_DROP_ZONE;
		}

		std::optional<QC_Vector3f> myPlaced;
		s32 myCancels = 0;
	};
}

// Off the ground and outside the zone the cursor is 8 and a press sends
// nothing; inside it is 7 and a press places the drop zone at the ground
// point; a right press leaves the placing.
TEST_F(PLP_TangibleDropZoneTest, APressPlacesTheDropZoneOnlyInsideTheDeploymentZone)
{
	struct Case
	{
		const char* myName;
		f32 myX;
		s32 myCursor;
		bool myPlacedFlag;
	};
	const Case cases[] = {
		{ "off the ground", -200.0f, PLP_TangibleUI::CURSOR_SET_LZ_OOZ, false },
		{ "outside the zone", 800.0f, PLP_TangibleUI::CURSOR_SET_LZ_OOZ, false },
		{ "inside the zone", 300.0f, PLP_TangibleUI::CURSOR_SET_LZ, true },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		myPlaced.reset();
		PointAt(c.myX, 400.0f);
		Step();
		EXPECT_EQ(myUI->GetCursorKind(), c.myCursor);
		PointAt(c.myX, 400.0f);
		myPointer.Press(0);
		Step();
		myPointer.Release(0);
		EXPECT_EQ(myPlaced.has_value(), c.myPlacedFlag);
		if (myPlaced)
		{
			EXPECT_FLOAT_EQ(myPlaced->x, c.myX);
			EXPECT_FLOAT_EQ(myPlaced->z, 400.0f);
		}
	}
	EXPECT_EQ(myCancels, 0);
	Click(1, 300.0f, 400.0f);
	EXPECT_EQ(myCancels, 1);
}
