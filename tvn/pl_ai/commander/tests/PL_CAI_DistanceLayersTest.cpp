// The opponent activity map and the influence grid against the distance
// layers scipy computes (tools/fixtures/ai_distance_layers.py), and the
// stamps' edge cases.
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_GridDistance.h"
#include "PL_CAI_OpponentActivityMap.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace
{
	struct LayerCase
	{
		std::string myName;
		s32 mySide = 0;
		std::vector<std::pair<s32, s32>> mySources;
		std::vector<s32> myExpected;
	};

	std::vector<LayerCase> locReadLayerCases()
	{
		std::vector<LayerCase> cases;
		std::ifstream file(TVN_AI_DISTANCE_LAYERS);
		std::string word;
		while (file >> word)
		{
			if (word == "case")
			{
				cases.emplace_back();
				file >> cases.back().myName >> cases.back().mySide;
			}
			else if (word == "sources")
			{
				s32 count = 0;
				file >> count;
				for (s32 i = 0; i < count; ++i)
				{
					s32 row = 0, column = 0;
					file >> row >> column;
					cases.back().mySources.emplace_back(row, column);
				}
			}
			else if (word == "expected")
			{
				LayerCase& layer = cases.back();
				layer.myExpected.resize(size_t(layer.mySide) * size_t(layer.mySide));
				for (s32& value : layer.myExpected)
					file >> value;
			}
		}
		return cases;
	}

	// Interior cells (neither the first nor the last row or column) must
	// equal scipy's layer; the last row and column hold "far" unless they
	// are sources; the first row and column are exact too.
	void locExpectLayer(const LayerCase& aCase, const std::vector<u16>& aLayer, const char* aWhat)
	{
		const s32 n = aCase.mySide;
		ASSERT_EQ(aLayer.size(), size_t(n) * size_t(n));
		s32 wrong = 0;
		for (s32 row = 0; row < n; ++row)
		{
			for (s32 column = 0; column < n; ++column)
			{
				const size_t i = size_t(row) * size_t(n) + size_t(column);
				const s32 expected = (row == n - 1 || column == n - 1) ? PL_CAI_GridDistance::ourFar : aCase.myExpected[i];
				if (s32(aLayer[i]) != expected && wrong++ < 5)
					ADD_FAILURE() << aWhat << " " << aCase.myName << " cell (" << row << ", " << column << "): " << aLayer[i] << ", scipy " << expected;
			}
		}
		EXPECT_EQ(wrong, 0) << aWhat << " " << aCase.myName;
	}
}

TEST(PL_CAI_DistanceLayers, ActivityDistanceEqualsScipyTaxicabOnEveryCaseOfTheFixture)
{
	const std::vector<LayerCase> cases = locReadLayerCases();
	ASSERT_GE(cases.size(), 5u);
	for (const LayerCase& layer : cases)
	{
		// One world unit per cell; a disc of radius 0 at a cell's centre
		// marks that cell alone.
		std::unique_ptr<PL_CAI_OpponentActivityMap> map =
			PL_CAI_OpponentActivityMap::Create(layer.mySide, 0.0f, f32(layer.mySide), f32(layer.mySide), nullptr);
		ASSERT_NE(map, nullptr);
		for (const std::pair<s32, s32>& source : layer.mySources)
			map->StampDisc(f32(source.second) + 0.5f, f32(source.first) + 0.5f, 0.0f);
		map->DecayAndRebuild();
		locExpectLayer(layer, map->GetDistance(), "activity");
	}
}

TEST(PL_CAI_DistanceLayers, InfluenceGridEqualsScipyTaxicabForOwnUnitsOnEveryCaseOfTheFixture)
{
	for (const LayerCase& layer : locReadLayerCases())
	{
		// Cells of 24 x 24 world units; each source is a unit inside its
		// cell (not at the centre).
		std::vector<f32> positions;
		for (const std::pair<s32, s32>& source : layer.mySources)
		{
			positions.push_back(f32(source.second) * 24.0f + 3.0f);
			positions.push_back(f32(source.first) * 24.0f + 20.0f);
		}
		std::vector<u16> grid;
		PL_CAI_CommanderAI_Data::BuildInfluenceGrid(grid, layer.mySide, 24.0f, 24.0f, positions, {});
		locExpectLayer(layer, grid, "influence");
	}
}

TEST(PL_CAI_DistanceLayers, InfluenceUnitsOffTheMapMarkNothingAndNeverWriteOutOfTheGrid)
{
	// Off the map on every side, and far enough to overflow an integer
	// cell index.
	const std::vector<f32> positions = { -1.0f, 50.0f, 50.0f, -30.0f, 240.0f, 50.0f, 50.0f, 241.0f, 1e20f, 1e20f, -1e20f, 3.0f };
	std::vector<u16> grid;
	PL_CAI_CommanderAI_Data::BuildInfluenceGrid(grid, 10, 24.0f, 24.0f, positions, {});
	ASSERT_EQ(grid.size(), 100u);
	for (u16 value : grid)
		EXPECT_EQ(value, PL_CAI_GridDistance::ourFar);
}

TEST(PL_CAI_DistanceLayers, InfluenceZoneDiscsStayInTheirRowsAndSmallZonesMarkNothing)
{
	struct Case
	{
		const char* myWhat;
		PL_CAI_Simple_Zone myZone;
		std::vector<s32> mySources;
	};
	// Cells of 10 units, 8 per side. A zone at the left edge of a row must
	// not mark the last cells of the row above (the flat index alone would
	// wrap there).
	const Case cases[] = {
		{ "radius below one cell", { 35.0f, 35.0f, 9.0f }, {} },
		{ "one cell of radius at a cell centre", { 35.0f, 35.0f, 10.0f }, { 2 * 8 + 3, 3 * 8 + 2, 3 * 8 + 3 } },
		{ "at the left edge", { 5.0f, 35.0f, 10.0f }, { 2 * 8 + 0, 3 * 8 + 0 } },
		{ "off the map to the left", { -5.0f, 35.0f, 10.0f }, { 3 * 8 + 0 } },
	};
	for (const Case& c : cases)
	{
		std::vector<u16> grid;
		PL_CAI_CommanderAI_Data::BuildInfluenceGrid(grid, 8, 10.0f, 10.0f, {}, { c.myZone });
		std::vector<s32> zeros;
		for (size_t i = 0; i < grid.size(); ++i)
		{
			if (grid[i] == 0)
				zeros.push_back(s32(i));
		}
		EXPECT_EQ(zeros, c.mySources) << c.myWhat;
	}
}

TEST(PL_CAI_DistanceLayers, ActivityCrossStaysInItsRowAndColumn)
{
	std::unique_ptr<PL_CAI_OpponentActivityMap> map = PL_CAI_OpponentActivityMap::Create(4, 0.0f, 40.0f, 40.0f, nullptr);
	ASSERT_NE(map, nullptr);
	// The first cell of row 2 and the last cell of row 1: neither raises a
	// cell of the neighbouring row's other end.
	map->StampCross(5.0f, 25.0f);
	map->StampCross(35.0f, 15.0f);
	const std::vector<f32> expected = {
		0, 0, 0, 1,
		1, 0, 1, 1,
		1, 1, 0, 1,
		1, 0, 0, 0,
	};
	EXPECT_EQ(map->GetActivity(), expected);
	// Off the map: nothing.
	map->StampCross(-5.0f, 25.0f);
	map->StampCross(25.0f, 40.0f);
	EXPECT_EQ(map->GetActivity(), expected);
}

TEST(PL_CAI_DistanceLayers, ActivityDiscAndDecayFollowTheirRules)
{
	std::unique_ptr<PL_CAI_OpponentActivityMap> map = PL_CAI_OpponentActivityMap::Create(6, 0.5f, 60.0f, 60.0f, nullptr);
	ASSERT_NE(map, nullptr);
	// Radius 0 away from a centre: nothing; at a centre: that cell.
	map->StampDisc(12.0f, 12.0f, 0.0f);
	EXPECT_EQ(map->GetActivityAt(12.0f, 12.0f), 0.0f);
	map->StampDisc(15.0f, 15.0f, 0.0f);
	EXPECT_FLOAT_EQ(map->GetActivityAt(15.0f, 15.0f), 0.85f);
	// A disc at the left edge of a row does not reach the row above's end.
	map->StampDisc(1.0f, 35.0f, 10.0f);
	EXPECT_EQ(map->GetActivityAt(55.0f, 25.0f), 0.0f);
	EXPECT_FLOAT_EQ(map->GetActivityAt(5.0f, 35.0f), 0.85f);

	// Decay 0.5: 0.3 becomes 0, 2.0 becomes 1.5.
	std::unique_ptr<PL_CAI_OpponentActivityMap> decay = PL_CAI_OpponentActivityMap::Create(3, 0.5f, 30.0f, 30.0f, nullptr);
	for (s32 i = 0; i < 2; ++i)
		decay->StampCross(15.0f, 15.0f);
	decay->DecayAndRebuild();
	EXPECT_FLOAT_EQ(decay->GetActivityAt(15.0f, 15.0f), 1.5f);
	decay->DecayAndRebuild();
	decay->DecayAndRebuild();
	decay->DecayAndRebuild();
	EXPECT_EQ(decay->GetActivityAt(15.0f, 15.0f), 0.0f);
	EXPECT_EQ(decay->GetDistanceAt(15.0f, 15.0f), PL_CAI_GridDistance::ourFar);
	// Sides out of range make no map.
	EXPECT_EQ(PL_CAI_OpponentActivityMap::Create(0, 0.5f, 30.0f, 30.0f, nullptr), nullptr);
	EXPECT_EQ(PL_CAI_OpponentActivityMap::Create(1025, 0.5f, 30.0f, 30.0f, nullptr), nullptr);
}
