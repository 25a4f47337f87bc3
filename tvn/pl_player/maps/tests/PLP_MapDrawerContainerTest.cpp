// The developer's map overlays: the choice validated against the drawers
// that exist, the drawers built from the map's "map.tga" and its path sets
// (and kept when a later map has none), the drawers each mode asks to draw
// with the command-line options looked at on every draw, and the lines
// along the borders of the path grid's blocked cells.
#include "PLP_MapDrawerContainer.h"
#include "PLP_AIMapDrawer.h"
#include "TVNP_NavPathDrawer.h"
#include "TVNP_WindVectorDrawer.h"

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
		void DrawLine(const QC_Vector3f&, const QC_Vector3f&, f32 aWidth, u32 aColor) override
		{
			// The wind vectors' style tells them from the path edges.
			++(aWidth == 0.3f && aColor == 0x800000FFu ? myVectors : myEdges);
		}
		void Clear()
		{
			myQuads = myVectors = myEdges = 0;
			myLines.clear();
		}
		u32 myQuads = 0;
		u32 myVectors = 0;
		u32 myEdges = 0;
		std::vector<Line> myLines;
	};

	// A uncompressed 32-bit TGA of aSide x aSide grey pixels.
	void WriteGreyMapImage(const std::string& aFile, s32 aSide)
	{
		std::string bytes = { 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, char(aSide), 0, char(aSide), 0, 32, 0x28 };
		bytes.append(size_t(aSide) * size_t(aSide) * 4u, char(0x80));
		TestTempFolder::Write(aFile, bytes);
	}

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

	const PLP_AIMapDrawer* aiMap = container.GetAIMapDrawer();
	ASSERT_NE(aiMap, nullptr);
	EXPECT_EQ(aiMap->GetWidth(), 2);
	EXPECT_EQ(aiMap->GetHeight(), 1);
	for (s32 i = 0; i < PLP_MapDrawerContainer::NUM_NAV_PATH_DRAWERS; ++i)
	{
		const TVNP_NavPathDrawer* drawer = container.GetNavPathDrawer(i);
		ASSERT_EQ(drawer != nullptr, i < 2) << "slot " << i;
		if (!drawer)
			continue;
		EXPECT_EQ(drawer->GetPathSet(), i);
		EXPECT_EQ(drawer->GetMainGraph(), mesh->GetFreeEdges(i));
		EXPECT_EQ(drawer->GetSecondaryGraph(), mesh->GetBlockingEdges(i));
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
	WriteGreyMapImage(myFolder.File("map.tga"), 40);
	PLP_MapDrawerContainer container;
	ASSERT_TRUE(container.Init((myFolder.Path() + "/").c_str()));
	std::vector<f32> wind(size_t(256) * 256 * 2, 1.0f);
	std::vector<f32> fluid(size_t(1024) * 1024 * 3, 1.0f);
	container.SetWindFields(wind.data(), fluid.data());
	// The focus cell (20, 20): the AI map's 32 x 32 window lies on the 40 x
	// 40 image; the wind window runs from cell 0 to 42, the fluid one from 0
	// to 104 (both clipped at the low edge).
	container.SetFocus(QC_Vector3f(60.0f, 0.0f, 60.0f));
	RecordingContext context;
	struct Step
	{
		const char* myOptions;
		s32 myMode;
		u32 myQuads;
		u32 myVectors;
		bool myEdgesFlag; // the mode's path set draws edges
	};
	const Step steps[] = {
		{"tests -dev", 1, 0, 0, false},                      // no "wind"
		{"tests -dev -wind", 1, 0, 42 * 42, false},
		{"tests -dev -wind", 2, 32 * 32, 0, false},
		{"tests -dev", 3, 0, 0, true},                       // no "fluidwind"
		{"tests -dev -fluidwind", 3, 0, 104 * 104, true},
		{"tests -dev -fluidwind", 4, 0, 0, true},            // set 1's mode only
	};
	for (const Step& step : steps)
	{
		SCOPED_TRACE(std::string(step.myOptions) + " mode " + std::to_string(step.myMode));
		QC_CommandLine::Destroy();
		ASSERT_TRUE(QC_CommandLine::Parse(step.myOptions));
		container.SelectMode(step.myMode);
		context.Clear();
		container.Draw(context);
		EXPECT_EQ(context.myQuads, step.myQuads);
		EXPECT_EQ(context.myVectors, step.myVectors);
		EXPECT_EQ(context.myEdges > 0, step.myEdgesFlag) << context.myEdges;
	}

	// Mode 8 outlines the current mesh's blocked cells: the 2 x 2 forest.
	container.SelectMode(8);
	context.Clear();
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
