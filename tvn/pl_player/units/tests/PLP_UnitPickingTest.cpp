// Picking and rectangle queries of the client unit table over a frame of
// harbor units seen through the 3D world's camera, against numpy's answers
// (tools/fixtures/unit_pick_reference.py): the units' screen rectangles
// projected by the world, the unit under each cursor point of a table and
// the local player's units in each screen rectangle of a table.
#include "PLP_UnitHarborTestSupport.h"

#include "PL3D_World.h"
#include "PLCO_BitArray.h"
#include "PLCO_MissionInfo.h"
#include "QC_TaggedTable.h"
#include "QR_Camera.h"
#include "QR_RecordingRender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
	// One "unit" row of the table. myOwner indexes the test's owners array, so it must be 0 or 1;
	// myRect holds left, top, right and bottom in pixels, or -1 four times when a corner of the
	// unit's box is off screen.
	struct PickUnitEntry
	{
		s32 myId;
		std::string myType;
		s32 myTeam;
		s32 myOwner;
		f32 myPosition[3];
		f32 myRect[4];
	};
	struct PickPointEntry
	{
		f32 myMouse[2];
		s32 myOwnTeamFlag;
		// The id of the unit expected under the cursor, or -1 for none.
		s32 myAnswer;
		s32 myScreenHitFlag;
	};
	struct PickRectEntry
	{
		f32 myRect[4];
		// Compared as a whole vector, so the order of the ids counts as well as which ids they
		// are.
		std::vector<u16> myIds;
	};
	struct PickFrame
	{
		std::string myName;
		// Sixteen floats in the memory order of the camera's matrix; elements 12 to 14 are its
		// translation and serve as the eye of the picking rays.
		f32 myWorld[16];
		f32 myFieldOfView, myNear, myFar;
		s32 myViewport[4];
		s32 mySize[2];
		std::vector<PickUnitEntry> myUnits;
		std::vector<PickPointEntry> myPicks;
		std::vector<PickRectEntry> myRects;
	};

	std::vector<PickFrame> locLoadPickTable()
	{
		// The tag has already been taken off the line when the lambda runs, so each branch reads
		// only the values after it, in the order the row lists them.
		return QC_ReadTaggedTable(TVN_UNIT_PICK_TABLE, "camera", &PickFrame::myName,
			[](PickFrame& aFrame, const std::string& aTag, std::istringstream& aLine) {
				if (aTag == "world")
					QC_ReadTableValues(aLine, aFrame.myWorld, 16);
				else if (aTag == "params")
				{
					aLine >> aFrame.myFieldOfView >> aFrame.myNear >> aFrame.myFar;
					QC_ReadTableValues(aLine, aFrame.myViewport, 4);
					QC_ReadTableValues(aLine, aFrame.mySize, 2);
				}
				else if (aTag == "unit")
				{
					PickUnitEntry unit{};
					aLine >> unit.myId >> unit.myType >> unit.myTeam >> unit.myOwner;
					QC_ReadTableValues(aLine, unit.myPosition, 3);
					QC_ReadTableValues(aLine, unit.myRect, 4);
					aFrame.myUnits.push_back(unit);
				}
				else if (aTag == "pick")
				{
					PickPointEntry pick{};
					aLine >> pick.myMouse[0] >> pick.myMouse[1] >> pick.myOwnTeamFlag >> pick.myAnswer >> pick.myScreenHitFlag;
					aFrame.myPicks.push_back(pick);
				}
				else if (aTag == "rect")
				{
					PickRectEntry rect{};
					QC_ReadTableValues(aLine, rect.myRect, 4);
					// The row gives the number of ids before the ids. A count of 0 is valid and
					// means that the rectangle takes no unit.
					s32 count = 0;
					aLine >> count;
					for (s32 i = 0; i < count; ++i)
					{
						s32 id = 0;
						aLine >> id;
						rect.myIds.push_back(u16(id));
					}
					aFrame.myRects.push_back(rect);
				}
			});
	}

	class PLP_UnitPickingTest : public PLP_UnitHarborTest
	{
	protected:
		void SetUp() override
		{
			PLP_UnitHarborTest::SetUp();
			// A failed ASSERT in the base only leaves the base's own SetUp, so without this test
			// the code below would go on with a half-made fixture.
			if (HasFatalFailure())
				return;
			QR_Render::ourRenderer = &myRender;
			PLCO_MissionInfo::SetCurrent(&myBuilder->GetMission());
			myWorld = std::make_unique<PL3D_World>();
			ASSERT_TRUE(myWorld->Init(PLCO_Map::GetInstance(), nullptr, nullptr)) << myLog.Joined();
		}
		void TearDown() override
		{
			// The table is null when the base's setup stopped early. The units go while the world
			// still exists, because their models must be released before it.
			if (myTable)
				myTable->DeleteAllUnits();
			myWorld.reset();
			PLCO_MissionInfo::SetCurrent(nullptr);
			// The renderer is a member of this fixture, so the global pointer would dangle once
			// the fixture is destroyed.
			QR_Render::ourRenderer = nullptr;
			PLP_UnitHarborTest::TearDown();
		}
		void PlaceCamera(const PickFrame& aFrame)
		{
			myRender.mySettings.myWidth = aFrame.mySize[0];
			myRender.mySettings.myHeight = aFrame.mySize[1];
			QR_Camera camera;
			std::memcpy(&camera.myWorldMatrix.m[0][0], aFrame.myWorld, sizeof(aFrame.myWorld));
			camera.myFieldOfView = aFrame.myFieldOfView;
			camera.SetViewport(aFrame.myViewport[0], aFrame.myViewport[1], aFrame.myViewport[2], aFrame.myViewport[3], 0.0f);
			// The clip planes are globals of the world and not part of the camera, so they are set
			// together with the screen size before the camera is handed over.
			PL3D_World::ourGlobals.myNearPlane = aFrame.myNear;
			PL3D_World::ourGlobals.myFarPlane = aFrame.myFar;
			myWorld->SetCamera(camera);
		}
		// The pixel of a world point through the world's projection; false
		// when it is not on screen.
		bool Project(const QC_Vector3f& aPoint, f32 (&aPixel)[2], const PickFrame& aFrame) const
		{
			const f32 point[3] = { aPoint.x, aPoint.y, aPoint.z };
			f32 screen[2] = {};
			f32 depth = 0.0f;
			// On failure aPixel is left untouched, so callers must look at the result before they
			// use it.
			if (myWorld->WorldToScreen(point, screen, depth) != PL3D_World::SCREEN_ON)
				return false;
			// The world answers in fractions of the screen: 0.5 on a screen 1280 wide becomes
			// pixel 640.
			aPixel[0] = screen[0] * f32(aFrame.mySize[0]);
			aPixel[1] = screen[1] * f32(aFrame.mySize[1]);
			return true;
		}

		QR_RecordingRender myRender;
		std::unique_ptr<PL3D_World> myWorld;
	};
}

TEST_F(PLP_UnitPickingTest, TheUnitUnderACursorAndTheUnitsInARectangleAreNumpysForAFrameOfUnits)
{
	const std::vector<PickFrame> frames = locLoadPickTable();
	ASSERT_EQ(frames.size(), 1u) << TVN_UNIT_PICK_TABLE;
	const PickFrame& frame = frames[0];
	PlaceCamera(frame);
	const PLCO_PlayerInfo* owners[2] = { myOwner, myOther };
	// The harbor's types have the sizes the reference took.
	EXPECT_EQ(Type("pierRifles")->GetRadius(), 1.5f);
	EXPECT_EQ(Type("pierRifles")->GetSelectionRadius(), 1.5f);
	EXPECT_EQ(Type("tideRunner")->GetRadius(), 3.0f);
	// The one type here whose two radii differ, 3 against 4; the rectangles below are built from
	// GetRadius().
	EXPECT_EQ(Type("tideRunner")->GetSelectionRadius(), 4.0f);
	EXPECT_EQ(Type("breakwaterTank")->GetRadius(), 4.0f);
	EXPECT_EQ(Type("breakwaterTank")->GetSelectionRadius(), 4.0f);
	PLCO_BitArray seen;
	// The minimum counts here and below keep a truncated table from passing with hardly anything
	// compared.
	ASSERT_GE(frame.myUnits.size(), 6u);
	for (const PickUnitEntry& entry : frame.myUnits)
	{
		SCOPED_TRACE(entry.myId);
		const QC_Vector3f position(entry.myPosition[0], entry.myPosition[1], entry.myPosition[2]);
		PLP_UnitContainer::CreateInfo info;
		info.myId = u16(entry.myId);
		info.myOwner = owners[entry.myOwner];
		info.myTeam = entry.myTeam;
		info.myType = Type(entry.myType.c_str());
		info.myPosition = position;
		info.myHealth = 100;
		PLP_Unit* unit = myTable->CreateUnit(info);
		ASSERT_NE(unit, nullptr) << myLog.Joined();
		seen.SetBit(u16(entry.myId));
		// The screen rectangle of the unit's box as the selection code
		// projects it.
		const f32 r = unit->GetRadius();
		// Inverted limits, so the first corner replaces all four.
		f32 rect[4] = { 1e9f, 1e9f, -1e9f, -1e9f };
		bool onScreenFlag = true;
		for (s32 corner = 0; corner < 8; ++corner)
		{
			// The bits of corner choose the side in x, the foot or top, and the side in z. With r
			// = 1.5, corner 6 is (-1.5, 3, 1.5) from the position.
			const QC_Vector3f point = position
				+ QC_Vector3f(corner & 1 ? r : -r, corner & 2 ? 2.0f * r : 0.0f, corner & 4 ? r : -r);
			f32 pixel[2] = {};
			// After the first corner off screen the projection is skipped and pixel stays 0; the
			// spoiled rectangle is replaced by -1 after the loop.
			onScreenFlag = onScreenFlag && Project(point, pixel, frame);
			rect[0] = std::min(rect[0], pixel[0]);
			rect[1] = std::min(rect[1], pixel[1]);
			rect[2] = std::max(rect[2], pixel[0]);
			rect[3] = std::max(rect[3], pixel[1]);
		}
		if (!onScreenFlag)
			std::fill(rect, rect + 4, -1.0f);
		for (s32 i = 0; i < 4; ++i)
		{
			EXPECT_NEAR(rect[i], entry.myRect[i], 0.05f) << i;
			// No frame runs between creation and the queries, so the test stores the rectangle on
			// the unit itself.
			unit->myScreenRect[i] = rect[i];
		}
	}
	// Units are created hidden; this shows all those whose bits were set in the loop.
	myTable->ApplyVisibility(seen);

	PLP_UnitContainer::PickContext context;
	context.myLocalTeam = 1;
	// Both callbacks hold references to the frame and the fixture, so the context must not outlive
	// this test.
	context.myProject = [&](const QC_Vector3f& aPoint, f32 (&aPixel)[2]) { return Project(aPoint, aPixel, frame); };
	context.myProjectedSize = [&](const QC_Vector3f& aPoint, f32 aLength) {
		const f32 point[3] = { aPoint.x, aPoint.y, aPoint.z };
		// The offset may be negative, and only its size matters: -0.05 on a width of 1280 gives 64
		// pixels.
		return std::fabs(myWorld->SideOffsetToScreenX(aLength, point)) * f32(frame.mySize[0]);
	};
	const QC_Vector3f eye(frame.myWorld[12], frame.myWorld[13], frame.myWorld[14]);
	ASSERT_GE(frame.myPicks.size(), 50u);
	u32 answered = 0;
	for (const PickPointEntry& pick : frame.myPicks)
	{
		context.myMouse[0] = pick.myMouse[0];
		context.myMouse[1] = pick.myMouse[1];
		f32 direction[3] = {};
		myWorld->ScreenToWorldRay(direction, pick.myMouse[0] / f32(frame.mySize[0]), pick.myMouse[1] / f32(frame.mySize[1]));
		// Starts true, so an expected false can only come from the call.
		bool screenHitFlag = true;
		const PLP_Unit* unit = myTable->PickUnitAlongRay(eye, QC_Vector3f(direction[0], direction[1], direction[2]),
			pick.myOwnTeamFlag != 0, screenHitFlag, false, -1, context);
		EXPECT_EQ(unit ? s32(unit->myId) : -1, pick.myAnswer)
			<< "cursor " << pick.myMouse[0] << " " << pick.myMouse[1] << " own team " << pick.myOwnTeamFlag;
		EXPECT_EQ(screenHitFlag, pick.myScreenHitFlag != 0) << "cursor " << pick.myMouse[0] << " " << pick.myMouse[1];
		answered += unit ? 1 : 0;
	}
	// Without this, a table whose answers were nearly all "none" would prove little.
	EXPECT_GT(answered, 20u);
	ASSERT_GE(frame.myRects.size(), 6u);
	for (const PickRectEntry& entry : frame.myRects)
	{
		std::vector<u16> taken;
		myTable->CollectUnitsInRect(entry.myRect[0], entry.myRect[1], entry.myRect[2], entry.myRect[3], taken, 64, myOwner, context);
		EXPECT_EQ(taken, entry.myIds) << entry.myRect[0] << " " << entry.myRect[1] << " " << entry.myRect[2] << " " << entry.myRect[3];
	}
	// While frozen nothing is found.
	myTable->SetFrozen(true);
	bool screenHitFlag = true;
	EXPECT_EQ(myTable->PickUnitAlongRay(eye, QC_Vector3f(0.0f, -1.0f, 0.0f), true, screenHitFlag, false, -1, context), nullptr);
	// Starts with an id in it, to show that a frozen table empties the list and does not merely
	// add nothing.
	std::vector<u16> taken = { 1 };
	myTable->CollectUnitsInRect(0.0f, 0.0f, 1280.0f, 720.0f, taken, 64, myOwner, context);
	EXPECT_TRUE(taken.empty());
}

TEST_F(PLP_UnitHarborTest, UnitsOfATypeNearAPointComeNearestFirstAndSquadMatesInSlotOrder)
{
	// Two at exactly the same distance: the later slot sorts first.
	ASSERT_NE(Make(5, "pierRifles", QC_Vector3f(110.0f, 0.0f, 100.0f), 0.0f, 8), nullptr);
	ASSERT_NE(Make(6, "pierRifles", QC_Vector3f(90.0f, 0.0f, 100.0f), 0.0f, 8), nullptr);
	// 4 m from the point and so the nearest, but in squad 9, which keeps it out of the squad query
	// for unit 5.
	ASSERT_NE(Make(7, "pierRifles", QC_Vector3f(100.0f, 0.0f, 104.0f), 0.0f, 9), nullptr);
	// The other player's unit in squad 8: left out of the query by owner, yet counted among the
	// squad mates.
	ASSERT_NE(Make(8, "pierRifles", QC_Vector3f(100.0f, 0.0f, 101.0f), 0.0f, 8, myOther), nullptr);
	// Stands on the very point but is of another type, and has no squad given.
	ASSERT_NE(Make(9, "breakwaterTank", QC_Vector3f(100.0f, 0.0f, 100.0f)), nullptr);
	ASSERT_NE(Make(10, "pierRifles", QC_Vector3f(100.0f, 0.0f, 200.0f)), nullptr);
	PLCO_BitArray seen;
	for (u16 id = 5; id <= 10; ++id)
		seen.SetBit(id);
	myTable->ApplyVisibility(seen);
	std::vector<u16> near;
	myTable->CollectUnitsOfTypeNear(Type("pierRifles"), myOwner, 100.0f, 100.0f, 50.0f, near, 16);
	// Unit 7 is 4 m away, 6 and 5 tie at 10 m; 8 fails on owner, 9 on type and 10 on its distance
	// of 100 m.
	EXPECT_EQ(near, (std::vector<u16>{ 7, 6, 5 }));
	// A full list takes no more.
	myTable->CollectUnitsOfTypeNear(Type("pierRifles"), myOwner, 100.0f, 100.0f, 50.0f, near, 2);
	// The list still held three ids before this call, so old contents are replaced; the limit of 2
	// drops the last in order, unit 5.
	EXPECT_EQ(near, (std::vector<u16>{ 7, 6 }));
	// Far off, the keys are too large for a float to tell 0.001 apart: the
	// two units 200 m away on either side still both come, the later first.
	ASSERT_NE(Make(11, "pierRifles", QC_Vector3f(500.0f, 0.0f, 800.0f)), nullptr);
	ASSERT_NE(Make(12, "pierRifles", QC_Vector3f(900.0f, 0.0f, 800.0f)), nullptr);
	// Units 11 and 12 were made after ApplyVisibility and are still hidden, so they are shown one
	// by one.
	myTable->GetUnit(11)->SetVisible(true);
	myTable->GetUnit(12)->SetVisible(true);
	// Both squared distances are 40000, where neighbouring floats lie about 0.004 apart, so a
	// difference of 0.001 is lost.
	myTable->CollectUnitsOfTypeNear(Type("pierRifles"), myOwner, 700.0f, 800.0f, 250.0f, near, 16);
	EXPECT_EQ(near, (std::vector<u16>{ 12, 11 }));
	// The ground point finds a unit within its radius.
	EXPECT_EQ(myTable->FindUnitAt(100.5f, 200.5f), myTable->GetUnit(10));
	EXPECT_EQ(myTable->FindUnitAt(100.0f, 150.0f), nullptr);
	std::vector<u16> mates;
	myTable->CollectSquadMates(mates, 16, *myTable->GetUnit(5));
	EXPECT_EQ(mates, (std::vector<u16>{ 5, 6, 8 }));
	mates.clear();
	myTable->CollectSquadMates(mates, 16, *myTable->GetUnit(9));
	// A unit without a squad gets only itself.
	EXPECT_EQ(mates, (std::vector<u16>{ 9 }));
	// A hidden unit is left out.
	myTable->GetUnit(6)->SetHidden(true);
	mates.clear();
	myTable->CollectSquadMates(mates, 16, *myTable->GetUnit(5));
	EXPECT_EQ(mates, (std::vector<u16>{ 5, 8 }));
}
