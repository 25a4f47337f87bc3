// The fog of war's sweep and snapshots without a renderer: the worker's steps
// run on the test's thread, each after a gather of the test's unit slots.
#include "TV3D_FogOfWar.h"

#include "LogCapture.h"
#include "PL3D_ScriptVerdict.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace
{
	// 1280 x 1024 over the low quality's 128 cells: cells of 10 x 8.
	constexpr f32 locArea[4] = {0.0f, 0.0f, 1280.0f, 1024.0f};
	constexpr f32 locCellX = 10.0f;
	constexpr f32 locCellZ = 8.0f;

	class TV3D_FogOfWarTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			myFog = TV3D_FogOfWar::Create(locArea, nullptr);
			ASSERT_NE(myFog, nullptr);
			mySlots.assign(size_t(TV3D_FogOfWar::NUM_RECORDS), TV3D_FowUnitSample());
		}
		void TearDown() override
		{
			TV3D_FogOfWar::Destroy();
			EXPECT_EQ(TV3D_FogOfWar::GetInstance(), nullptr);
		}

		// A unit of the viewer's side (or not) in a slot.
		void Place(s32 aSlot, f32 aX, f32 aZ, f32 aRadius, bool aFriendlyFlag = true, s32 aTeam = 1)
		{
			TV3D_FowUnitSample& slot = mySlots[size_t(aSlot)];
			slot.myPresentFlag = true;
			slot.myUnitId = u16(aSlot);
			slot.myTeam = aTeam;
			slot.myFriendlyFlag = aFriendlyFlag;
			slot.mySightRadius = aRadius;
			slot.myPosition[0] = aX;
			slot.myPosition[1] = 0.0f;
			slot.myPosition[2] = aZ;
		}
		// Gathers and steps until aCount more sweeps have finished; each
		// packed snapshot is taken off (uploaded) unless told not to.
		void Sweep(u64 aCount, bool anUploadFlag = true)
		{
			const u64 goal = myFog->GetSweepCount() + aCount;
			for (s32 pass = 0; pass < 100000 && myFog->GetSweepCount() < goal; ++pass)
			{
				myFog->GatherUnits(mySlots.data(), myViewer, myNow);
				myFog->Step();
				if (anUploadFlag && myFog->GetSweepCount() < goal)
					myFog->UploadSnapshot();
			}
			ASSERT_GE(myFog->GetSweepCount(), goal);
		}
		s16 Cell(s32 aColumn, s32 aRow) const { return myFog->GetGrid()[size_t(aRow) * 128 + size_t(aColumn)]; }
		// The cell whose sample point (its lower corner) is (aX, aZ).
		s16 CellAt(f32 aX, f32 aZ) const { return Cell(s32(aX / locCellX), s32(aZ / locCellZ)); }

		TV3D_FogOfWar* myFog = nullptr;
		std::vector<TV3D_FowUnitSample> mySlots;
		TV3D_FowViewer myViewer;
		f32 myNow = 100.0f;
	};

	// A DDS file of DXT1 blocks (N x N), as Pillow reads it.
	void locWriteDds(const std::string& aPath, const std::vector<u8>& someBlocks, u32 aSize)
	{
		u32 header[31] = {};
		header[0] = 124;
		// Caps, height, width, pixel format, linear size.
		header[1] = 0x1 | 0x2 | 0x4 | 0x1000 | 0x80000;
		header[2] = aSize;
		header[3] = aSize;
		header[4] = u32(someBlocks.size());
		header[18] = 32;
		header[19] = 0x4;
		std::memcpy(&header[20], "DXT1", 4);
		header[26] = 0x1000;
		std::ofstream out(aPath, std::ios::binary);
		out.write("DDS ", 4);
		out.write(reinterpret_cast<const char*>(header), sizeof(header));
		out.write(reinterpret_cast<const char*>(someBlocks.data()), std::streamsize(someBlocks.size()));
	}

	// The numpy reader's verdict ("OK: ..." or "FAIL: ...").
	std::string locRunReference(const std::string& aSnapshot, const std::string& aScene)
	{
		return PL3D_ScriptVerdict(std::string(TVN_SYSTEM_PYTHON) + " " + TVN_FOW_SNAPSHOT_REFERENCE + " '" + aSnapshot + "' '" + aScene + "'");
	}
}

TEST_F(TV3D_FogOfWarTest, WithoutUnitsOrAreasEveryBlockIsHiddenAndTransparent)
{
	EXPECT_EQ(myFog->GetGridSize(), 128);
	ASSERT_NO_FATAL_FAILURE(Sweep(2, false));
	ASSERT_TRUE(myFog->IsSnapshotReady());
	const std::vector<u8>& snapshot = myFog->GetSnapshot();
	ASSERT_EQ(snapshot.size(), 128u * 128u / 2u);
	const u8 block[8] = {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
	size_t wrong = 0;
	for (size_t offset = 0; offset < snapshot.size(); offset += 8)
		wrong += std::memcmp(&snapshot[offset], block, 8) != 0;
	EXPECT_EQ(wrong, 0u);
	for (s16 cell : myFog->GetGrid())
		ASSERT_EQ(cell, TV3D_FogOfWar::CELL_HIDDEN);
}

TEST_F(TV3D_FogOfWarTest, TheSnapshotDecodedByPillowEqualsNumpysGrid)
{
	// Two units of the own side, one the viewer does not count, one without
	// a team, a circle and a turned rectangle.
	Place(3, 300.0f, 400.0f, 120.0f);
	Place(140, 905.0f, 703.0f, 80.0f);
	Place(200, 640.0f, 200.0f, 150.0f, false, 2);
	Place(511, 100.0f, 100.0f, 90.0f, true, 0);
	const TV3D_LOSArea circle{.myId = 1, .myShape = TV3D_LOSArea::SHAPE_CIRCLE, .myX = 1100.0f, .myZ = 203.0f, .myRadius = 91.0f};
	const TV3D_LOSArea rectangle{.myId = 2, .myShape = TV3D_LOSArea::SHAPE_RECTANGLE, .myX = 203.0f, .myZ = 805.0f,
		.myWidth = 100.0f, .myLength = 300.0f, .myAngle = 0.5f};
	myFog->AddArea(circle, myNow);
	myFog->AddArea(rectangle, myNow);
	ASSERT_NO_FATAL_FAILURE(Sweep(3));
	ASSERT_NO_FATAL_FAILURE(Sweep(1, false));
	ASSERT_TRUE(myFog->IsSnapshotReady());

	TestTempFolder folder;
	const std::string snapshot = folder.Path() + "/snapshot.dds";
	const std::string scene = folder.Path() + "/scene.txt";
	locWriteDds(snapshot, myFog->GetSnapshot(), 128);
	{
		std::ofstream out(scene);
		out << "grid 128 0 0 1280 1024\n";
		out << "unit 300 0 400 120 1\nunit 905 0 703 80 1\nunit 640 0 200 150 0\nunit 100 0 100 90 0\n";
		out << "circle 1100 203 91\n";
		out << "rectangle 203 805 100 300 0.5\n";
	}
	const std::string verdict = locRunReference(snapshot, scene);
	EXPECT_EQ(verdict.rfind("OK:", 0), 0u) << verdict;
	// The cells keep the slot of the unit that sees them.
	EXPECT_EQ(CellAt(300.0f, 400.0f), 3);
	EXPECT_EQ(CellAt(900.0f, 704.0f), 140);
	EXPECT_EQ(CellAt(1100.0f, 200.0f), TV3D_FogOfWar::CELL_AREA);
}

TEST_F(TV3D_FogOfWarTest, TheEdgeCasesOfSightAreasRecordsAndSnapshots)
{
	// A unit exactly its sight radius away does not see the point: (100, 80)
	// lies 50 from (130, 120).
	Place(0, 130.0f, 120.0f, 50.0f);
	// Two units 3 apart (below the merge distance 4): only the one with the
	// larger sight is tested, so the cells are all its own.
	Place(10, 600.0f, 500.0f, 40.0f);
	Place(11, 603.0f, 500.0f, 60.0f);
	ASSERT_NO_FATAL_FAILURE(Sweep(3));
	EXPECT_EQ(CellAt(100.0f, 80.0f), TV3D_FogOfWar::CELL_HIDDEN);
	EXPECT_EQ(CellAt(110.0f, 96.0f), 0);
	s32 ofTen = 0;
	s32 ofEleven = 0;
	for (s16 cell : myFog->GetGrid())
	{
		ofTen += cell == 10;
		ofEleven += cell == 11;
	}
	EXPECT_EQ(ofTen, 0);
	EXPECT_GT(ofEleven, 100);

	// A unit that stands still is not tested again; Invalidate marks every
	// record for a test within the next sweep.
	EXPECT_EQ(myFog->GetCurrentRecord(11).myMovedCounter, 0);
	myFog->Invalidate();
	EXPECT_EQ(myFog->GetCurrentRecord(11).myMovedCounter, 2);
	EXPECT_EQ(myFog->GetCurrentRecord(11).myMargin, 0.0f);

	// The slots emptied: their cells are hidden within a sweep; a new unit
	// in a slot starts afresh.
	mySlots[10].myPresentFlag = false;
	mySlots[11].myPresentFlag = false;
	ASSERT_NO_FATAL_FAILURE(Sweep(1));
	EXPECT_EQ(CellAt(600.0f, 496.0f), TV3D_FogOfWar::CELL_HIDDEN);
	Place(11, 900.0f, 900.0f, 30.0f);
	mySlots[11].myUnitId = 77;
	ASSERT_NO_FATAL_FAILURE(Sweep(2));
	EXPECT_EQ(CellAt(900.0f, 904.0f), 11);

	// An area reveals for 30 s and is deleted 5 s after its end; an end time
	// set after the hand-over reaches the active area.
	TV3D_LOSArea area;
	area.myId = 5;
	area.myX = 1000.0f;
	area.myZ = 300.0f;
	area.myRadius = 40.0f;
	myFog->AddArea(area, myNow);
	area.myId = 6;
	area.myZ = 600.0f;
	myFog->AddArea(area, myNow);
	ASSERT_NO_FATAL_FAILURE(Sweep(1));
	EXPECT_EQ(CellAt(1000.0f, 296.0f), TV3D_FogOfWar::CELL_AREA);
	EXPECT_EQ(CellAt(1000.0f, 600.0f), TV3D_FogOfWar::CELL_AREA);
	myFog->SetAreaEndTime(6, myNow + 1.0f);
	myNow += 29.0f;
	ASSERT_NO_FATAL_FAILURE(Sweep(1));
	EXPECT_EQ(CellAt(1000.0f, 296.0f), TV3D_FogOfWar::CELL_AREA);
	EXPECT_EQ(CellAt(1000.0f, 600.0f), TV3D_FogOfWar::CELL_HIDDEN);
	EXPECT_EQ(myFog->GetActiveAreaCount(), 1);
	myNow += 1.5f;
	ASSERT_NO_FATAL_FAILURE(Sweep(1));
	EXPECT_EQ(CellAt(1000.0f, 296.0f), TV3D_FogOfWar::CELL_HIDDEN);
	EXPECT_EQ(myFog->GetActiveAreaCount(), 1);
	myNow += 5.0f;
	ASSERT_NO_FATAL_FAILURE(Sweep(1));
	EXPECT_EQ(myFog->GetActiveAreaCount(), 0);

	// While a snapshot waits for its upload, sweeps pack none and the
	// snapshot index stays.
	ASSERT_NO_FATAL_FAILURE(Sweep(1, false));
	ASSERT_TRUE(myFog->IsSnapshotReady());
	const s32 index = myFog->GetSnapshotIndex();
	const std::vector<u8> waiting = myFog->GetSnapshot();
	Place(20, 200.0f, 900.0f, 60.0f);
	ASSERT_NO_FATAL_FAILURE(Sweep(3, false));
	EXPECT_EQ(myFog->GetSnapshotIndex(), index);
	EXPECT_EQ(myFog->GetSnapshot(), waiting);
	myFog->UploadSnapshot();
	EXPECT_FALSE(myFog->IsSnapshotReady());
	ASSERT_NO_FATAL_FAILURE(Sweep(1, false));
	EXPECT_EQ(myFog->GetSnapshotIndex(), index ^ 1);
	EXPECT_NE(myFog->GetSnapshot(), waiting);
}

TEST_F(TV3D_FogOfWarTest, TheViewersVisionModeDecidesWhichUnitsCount)
{
	struct Case
	{
		const char* myName;
		bool myVisionFlag;
		s32 myMode;
		bool myFriendlyFlag;
		s32 myTeam;
		bool mySeenFlag;
	};
	const Case cases[] = {
		{"no vision mode: the own side's unit", false, 0, true, 1, true},
		{"no vision mode: another side's unit", false, 0, false, 2, false},
		{"mode 0: not even the own side's", true, 0, true, 1, false},
		{"mode 1: the own side's", true, 1, true, 1, true},
		{"mode 1: not another side's", true, 1, false, 2, false},
		{"mode 2: every side's", true, 2, false, 2, true},
		{"a unit without a team sees nothing", true, 2, true, 0, false},
	};
	for (const Case& aCase : cases)
	{
		SCOPED_TRACE(aCase.myName);
		TearDown();
		SetUp();
		myViewer.myVisionModeFlag = aCase.myVisionFlag;
		myViewer.myVisionMode = aCase.myMode;
		Place(42, 640.0f, 512.0f, 50.0f, aCase.myFriendlyFlag, aCase.myTeam);
		ASSERT_NO_FATAL_FAILURE(Sweep(1));
		EXPECT_EQ(CellAt(640.0f, 512.0f) == 42, aCase.mySeenFlag);
	}
}

TEST(TV3D_FogOfWarCreate, APlayableAreaWithoutWidthOrDepthIsRefused)
{
	const LogCapture log;
	const f32 nan = std::nanf("");
	const f32 areas[][4] = {{0.0f, 0.0f, 0.0f, 100.0f}, {0.0f, 0.0f, 100.0f, 0.0f}, {50.0f, 0.0f, 10.0f, 100.0f},
		{0.0f, nan, 100.0f, 100.0f}};
	for (const auto& area : areas)
	{
		EXPECT_EQ(TV3D_FogOfWar::Create(area, nullptr), nullptr);
		EXPECT_EQ(TV3D_FogOfWar::GetInstance(), nullptr);
	}
	EXPECT_EQ(log.CountContaining("has no width or depth; no fog of war"), 4) << log.Joined();
}
