// The developer's map overlays: the choice validated against the drawers
// that exist, the drawers built from the map's "map.tga" and its path sets
// (and kept when a later map has none), the drawers each mode asks to draw
// with the command-line options looked at on every draw, and the lines
// along the borders of the path grid's blocked cells.
#include "PLP_MapDrawerContainer.h"
#include "PLP_MapOverlayDrawers_StandIn.h"

#include "LogCapture.h"
#include "QC_CommandLine.h"
#include "QC_ImageFactory.h"
#include "TVNO_NavMeshManager.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
	struct Line
	{
		f32 myX0, myZ0, myX1, myZ1;
		bool operator==(const Line& anOther) const
		{
			return myX0 == anOther.myX0 && myZ0 == anOther.myZ0 && myX1 == anOther.myX1 && myZ1 == anOther.myZ1;
		}
	};

	class RecordingContext : public PLP_MapDrawContext
	{
	public:
		void DrawColoredQuad(u32 /*aColor*/, const f32 /*someCorners*/[4][3]) override { ++myQuads; }
		void DrawGroundLine(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, f32 aWidth, u32 aColor, bool aTileFlag) override
		{
			EXPECT_EQ(aWidth, 1.0f);
			EXPECT_EQ(aColor, 0xFFFF0000u);
			EXPECT_TRUE(aTileFlag);
			myLines.push_back({ aStart.x, aStart.z, anEnd.x, anEnd.z });
		}
		u32 myQuads = 0;
		std::vector<Line> myLines;
	};

	// A 2 x 1 uncompressed 32-bit TGA, top row first: an opaque red and a
	// half-transparent blue pixel.
	void WriteMapImage(const std::string& aFile)
	{
		const unsigned char bytes[] = { 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 32, 0x28,
			0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80 };
		TestTempFolder::Write(aFile, std::string(reinterpret_cast<const char*>(bytes), sizeof(bytes)));
	}

	class PLP_MapDrawerContainerTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			if (!QC_ImageFactory::GetInstance())
			{
				ASSERT_TRUE(QC_ImageFactory::Create());
			}
			QC_CommandLine::Destroy();
			ASSERT_TRUE(QC_CommandLine::Parse("tests -dev"));
		}
		void TearDown() override
		{
			TVNO_NavMeshManager::Destroy();
			QC_CommandLine::Destroy();
		}
		// The navigation mesh of the fixture map with two path levels, with
		// a forest image of one 2 x 2 block of forest cells (blocked).
		void LoadTwoPathSets()
		{
			const std::string folder = myFolder.Path() + "/xyz/";
			std::filesystem::create_directories(folder);
			for (const char* name : { "xyz_path1.p3f", "xyz_path1.p3b", "xyz_path2.p3f" })
				std::filesystem::copy_file(std::string(TVN_NAV_FIXTURES "/maps/xyz/") + name, folder + name);
			std::string forest = { 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 8, 0x20 };
			std::string cells(size_t(512) * 512, '\0');
			for (s32 row : { 200, 201 })
				for (s32 column : { 100, 101 })
					cells[size_t(row) * 512 + size_t(column)] = char(0x80);
			TestTempFolder::Write(folder + "forestmap.tga", forest + cells);
			ASSERT_NE(TVNO_NavMeshManager::Create(folder.c_str()), nullptr) << myLog.Joined();
			ASSERT_EQ(TVNO_NavMeshManager::GetInstance()->GetLayerCount(), 2);
		}

		LogCapture myLog;
		TestTempFolder myFolder;
	};
}

TEST_F(PLP_MapDrawerContainerTest, TheChoiceFallsBackToNothingWithoutItsDrawer)
{
	LoadTwoPathSets();
	PLP_MapDrawerContainer withDrawers;
	WriteMapImage(myFolder.File("map.tga"));
	ASSERT_TRUE(withDrawers.Init((myFolder.Path() + "/").c_str()));
	PLP_MapDrawerContainer without;
	TVNO_NavMeshManager::Destroy();
	ASSERT_TRUE(without.Init((myFolder.Path() + "/none/").c_str()));

	struct Case
	{
		s32 myChoice;
		s32 myModeWithDrawers;
		s32 myModeWithout;
	};
	const Case cases[] = {
		{ 0, 0, 0 }, { 1, 1, 1 }, { 2, 2, 0 }, { 3, 3, 0 }, { 4, 4, 0 }, { 5, 0, 0 }, { 7, 0, 0 }, { 8, 8, 8 }, { 9, 9, 9 }, { 42, 42, 42 },
	};
	for (const Case& c : cases)
	{
		withDrawers.SelectMode(c.myChoice);
		without.SelectMode(c.myChoice);
		EXPECT_EQ(withDrawers.GetMode(), c.myModeWithDrawers) << "choice " << c.myChoice;
		EXPECT_EQ(without.GetMode(), c.myModeWithout) << "choice " << c.myChoice;
	}

	// Without "dev" the choice is not taken.
	PLP_MapDrawerContainer plain;
	QC_CommandLine::Destroy();
	plain.SelectMode(8);
	EXPECT_EQ(plain.GetMode(), 0);
	RecordingContext context;
	plain.Draw(context);
	EXPECT_TRUE(context.myLines.empty());
}

TEST_F(PLP_MapDrawerContainerTest, InitBuildsTheAIMapAndOneDrawerPerPathSetAndKeepsThemWhenAMapHasNone)
{
	LoadTwoPathSets();
	const TVNO_NavMeshManager* mesh = TVNO_NavMeshManager::GetInstance();
	WriteMapImage(myFolder.File("map.tga"));
	PLP_MapDrawerContainer container;
	ASSERT_TRUE(container.Init((myFolder.Path() + "/").c_str()));
	EXPECT_TRUE(myLog.Contains("PLP_MapDrawerContainer::Init(): creating aimap drawer...")) << myLog.Joined();

	const PLP_AIMapDrawer_StandIn* aiMap = container.GetAIMapDrawer();
	ASSERT_NE(aiMap, nullptr);
	EXPECT_EQ(aiMap->myWidth, 2);
	EXPECT_EQ(aiMap->myHeight, 1);
	EXPECT_EQ(aiMap->myPixels, (std::vector<u32>{ 0xFFFF0000u, 0x800000FFu }));
	for (s32 i = 0; i < PLP_MapDrawerContainer::NUM_NAV_PATH_DRAWERS; ++i)
	{
		const TVNP_NavPathDrawer_StandIn* drawer = container.GetNavPathDrawer(i);
		ASSERT_EQ(drawer != nullptr, i < 2) << "slot " << i;
		if (!drawer)
			continue;
		EXPECT_EQ(drawer->myPathSet, i);
		EXPECT_EQ(drawer->myMainGraph, mesh->GetFreeEdges(i));
		EXPECT_EQ(drawer->mySecondaryGraph, mesh->GetBlockingEdges(i));
	}

	// The next match's map has neither: the drawers stay as they were.
	TVNO_NavMeshManager::Destroy();
	myLog.Clear();
	ASSERT_TRUE(container.Init((myFolder.Path() + "/other/").c_str()));
	EXPECT_FALSE(myLog.Contains("creating aimap drawer"));
	EXPECT_EQ(container.GetAIMapDrawer(), aiMap);
	EXPECT_NE(container.GetNavPathDrawer(1), nullptr);
}

TEST_F(PLP_MapDrawerContainerTest, EachModeDrawsItsDrawersAndTheOptionsAreReadAtEveryDraw)
{
	LoadTwoPathSets();
	WriteMapImage(myFolder.File("map.tga"));
	PLP_MapDrawerContainer container;
	ASSERT_TRUE(container.Init((myFolder.Path() + "/").c_str()));
	RecordingContext context;

	container.SelectMode(1);
	container.Draw(context);
	EXPECT_EQ(container.GetWindVectorDrawer().myDraws, 0u) << "no \"wind\"";
	QC_CommandLine::Destroy();
	ASSERT_TRUE(QC_CommandLine::Parse("tests -dev -wind"));
	container.Draw(context);
	EXPECT_EQ(container.GetWindVectorDrawer().myDraws, 1u);

	container.SelectMode(2);
	container.Draw(context);
	EXPECT_EQ(container.GetAIMapDrawer()->myDraws, 1u);

	container.SelectMode(3);
	container.Draw(context);
	EXPECT_EQ(container.GetFluidVectorDrawer().myDraws, 0u) << "no \"fluidwind\"";
	QC_CommandLine::Destroy();
	ASSERT_TRUE(QC_CommandLine::Parse("tests -dev -fluidwind"));
	container.Draw(context);
	EXPECT_EQ(container.GetFluidVectorDrawer().myDraws, 1u);
	EXPECT_EQ(container.GetNavPathDrawer(0)->myDraws, 2u);

	container.SelectMode(4);
	container.Draw(context);
	EXPECT_EQ(container.GetNavPathDrawer(1)->myDraws, 1u);
	EXPECT_EQ(container.GetNavPathDrawer(0)->myDraws, 2u);
	EXPECT_EQ(container.GetFluidVectorDrawer().myDraws, 1u) << "set 1's mode only";

	// Mode 8 outlines the current mesh's blocked cells: the 2 x 2 forest.
	container.SelectMode(8);
	container.Draw(context);
	EXPECT_EQ(context.myLines.size(), 8u) << myLog.Joined();
	EXPECT_EQ(context.myQuads, 0u);
}

TEST(PLP_MapDrawerContainerBorders, BlockedCellsAreOutlinedOnTheEdgesTheyShareWithFreeCells)
{
	struct Case
	{
		const char* myName;
		std::vector<std::pair<s32, s32>> myBlocked; // (column, row)
		std::vector<Line> myLines;
	};
	// Cell (i, j) spans x 3i - 1.5 .. 3i + 1.5 and z 3j - 1.5 .. 3j + 1.5.
	const Case cases[] = {
		{ "a 2 x 2 block in open ground",
			{ { 10, 20 }, { 11, 20 }, { 10, 21 }, { 11, 21 } },
			{
				{ 28.5f, 58.5f, 28.5f, 61.5f }, // left of (10, 20)
				{ 28.5f, 58.5f, 31.5f, 58.5f }, // above (10, 20)
				{ 31.5f, 58.5f, 34.5f, 58.5f }, // above (11, 20)
				{ 34.5f, 58.5f, 34.5f, 61.5f }, // left of the free (12, 20)
				{ 28.5f, 61.5f, 28.5f, 64.5f }, // left of (10, 21)
				{ 34.5f, 61.5f, 34.5f, 64.5f }, // left of the free (12, 21)
				{ 28.5f, 64.5f, 31.5f, 64.5f }, // above the free (10, 22)
				{ 31.5f, 64.5f, 34.5f, 64.5f }, // above the free (11, 22)
			} },
		// The outer ring of the grid is only a neighbour: a blocked cell in
		// column 0 gives the line of column 1 and nothing of its own.
		{ "a blocked cell on the grid's edge", { { 0, 5 } }, { { 1.5f, 13.5f, 1.5f, 16.5f } } },
		{ "no blocked cell", {}, {} },
	};
	for (const Case& c : cases)
	{
		std::vector<u8> grid(size_t(PLP_MapDrawerContainer::ourGridSide) * PLP_MapDrawerContainer::ourGridSide, 0);
		for (const auto& [column, row] : c.myBlocked)
			grid[size_t(row) * PLP_MapDrawerContainer::ourGridSide + size_t(column)] = 128;
		// A byte below 128 is free ground.
		grid[size_t(300) * PLP_MapDrawerContainer::ourGridSide + 300] = 127;
		RecordingContext context;
		PLP_MapDrawerContainer::DrawBlockedCellBorders(grid.data(), context);
		EXPECT_EQ(context.myLines, c.myLines) << c.myName;
	}
}
