// The developer map drawers: the window around the cursor cell and its
// clamping at the grid's edges, the squares with their corners, heights and
// colours, the skipped low cells, the wind's greys and the byte grid's
// colour bytes.
#include "PLP_MapDrawer.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
	struct Quad
	{
		u32 myColor;
		f32 myCorners[4][3];
	};

	class RecordingQuads : public PLP_MapDrawer::QuadRenderer
	{
	public:
		void DrawColoredQuad(u32 aColor, const f32 someCorners[4][3]) override
		{
			Quad quad{ aColor, {} };
			for (s32 i = 0; i < 4; ++i)
				for (s32 k = 0; k < 3; ++k)
					quad.myCorners[i][k] = someCorners[i][k];
			myQuads.push_back(quad);
		}
		std::vector<Quad> myQuads;
	};

	// A float grid of the value's cell index, at a flat height.
	class TestFloatDrawer : public PLP_FloatMapDrawer
	{
	public:
		TestFloatDrawer()
			: myGrid(size_t(ourSide) * ourSide)
		{
			for (size_t i = 0; i < myGrid.size(); ++i)
				myGrid[i] = u32(i);
		}
		void Draw(QuadRenderer& aRenderer, const s32 aCell[2]) override { PrivDrawGrid(aRenderer, aCell); }
		const u32* GetMap() override { return myGrid.data(); }
		bool GetColor(u32 aValue, f32& aRed, f32& aGreen, f32& aBlue) override
		{
			aRed = 10.7f;
			aGreen = 20.2f;
			aBlue = f32(aValue & 0x7F);
			return true;
		}
		f32 GetHeight(f32 anX, f32 /*aZ*/) override { return anX < myLowBelowX ? myLowHeight : 5.0f; }
		std::vector<u32> myGrid;
		f32 myLowBelowX = -1.0f;
		f32 myLowHeight = -2.0f;
	};

	// A 100 x 80 byte grid of each cell's x.
	class TestByteDrawer : public PLP_ByteMapDrawer
	{
	public:
		TestByteDrawer()
			: myGrid(100 * 80)
		{
			for (s32 y = 0; y < 80; ++y)
				for (s32 x = 0; x < 100; ++x)
					myGrid[size_t(y * 100 + x)] = u8(x);
		}
		void Draw(QuadRenderer& aRenderer, const s32 aCell[2]) override { PrivDrawGrid(aRenderer, aCell); }
		const u8* GetMap(s32& aWidth, s32& aHeight) override
		{
			aWidth = 100;
			aHeight = 80;
			return myGrid.data();
		}
		bool GetColor(u32 aValue, f32& aRed, f32& aGreen, f32& aBlue) override
		{
			aRed = 1.0f;
			aGreen = 0.5f;
			aBlue = f32(aValue) / 100.0f;
			return aValue != 3;
		}
		f32 GetHeight(f32, f32) override { return 0.0f; }
		std::vector<u8> myGrid;
	};
}

// The float grid's window is the cursor cell x 2 +- 64, clamped to 0..1022
// (its far end left out): a cursor inside draws 128 x 128 squares, at an
// edge the part on the grid, far away nothing.
TEST(PLP_MapDrawer, TheFloatGridsWindowIsClampedToTheGrid)
{
	const struct
	{
		s32 myCell[2];
		size_t myQuads;
	} cases[] = {
		{ { 100, 100 }, 128u * 128u },
		{ { 0, 0 }, 64u * 64u },
		{ { 10, 500 }, 84u * 86u },
		{ { 511, 100 }, 64u * 128u },
		{ { -33, 100 }, 0u },
		{ { 100, 544 }, 0u },
		{ { -32, -32 }, 0u },
	};
	for (const auto& entry : cases)
	{
		TestFloatDrawer drawer;
		RecordingQuads quads;
		drawer.Draw(quads, entry.myCell);
		EXPECT_EQ(quads.myQuads.size(), entry.myQuads) << entry.myCell[0] << ", " << entry.myCell[1];
	}
}

// A float cell's square: inset by 0.5 in its 1.5-unit cell, corners one unit
// above the ground, the colour's components truncated to bytes under alpha
// 0xBF; a cell whose first corner lies below -1 is skipped, one at exactly
// -1 drawn.
TEST(PLP_MapDrawer, AFloatCellsSquareItsCornersAndColour)
{
	TestFloatDrawer drawer;
	RecordingQuads quads;
	const s32 cell[2] = { 0, 0 };
	drawer.Draw(quads, cell);
	ASSERT_FALSE(quads.myQuads.empty());
	// Row 1, column 2: cell index 1024 + 2.
	const Quad& quad = quads.myQuads[64 + 2];
	EXPECT_EQ(quad.myColor, 0xBF0A1400u | ((1024u + 2u) & 0x7Fu));
	const f32 expected[4][3] = { { 3.5f, 6.0f, 2.0f }, { 4.0f, 6.0f, 2.0f }, { 4.0f, 6.0f, 2.5f }, { 3.5f, 6.0f, 2.5f } };
	for (s32 i = 0; i < 4; ++i)
		for (s32 k = 0; k < 3; ++k)
			EXPECT_FLOAT_EQ(quad.myCorners[i][k], expected[i][k]) << i << ", " << k;

	const struct
	{
		f32 myLowHeight;
		size_t myQuads;
	} lows[] = { { -2.0f, 64u * 63u }, { -1.0f, 64u * 64u }, { -1.0000001f, 64u * 63u } };
	for (const auto& low : lows)
	{
		// Column 0 (first corners at x 0.5) lies low.
		drawer.myLowBelowX = 1.0f;
		drawer.myLowHeight = low.myLowHeight;
		RecordingQuads lowQuads;
		drawer.Draw(lowQuads, cell);
		EXPECT_EQ(lowQuads.myQuads.size(), low.myQuads) << low.myLowHeight;
	}
}

// The byte grid's window is the cursor cell +- 16 within 0..w-2 and 0..h-2;
// each colour fraction times 255.9 keeps its low byte; cells whose colour is
// refused are skipped.
TEST(PLP_MapDrawer, TheByteGridsWindowColoursAndSquares)
{
	const struct
	{
		s32 myCell[2];
		size_t myQuads;
	} cases[] = {
		{ { 50, 40 }, 32u * 32u },
		{ { 0, 0 }, 16u * 16u - 16u },
		{ { 95, 75 }, 19u * 19u },
		{ { 99, 40 }, 15u * 32u },
		{ { -17, 40 }, 0u },
		{ { 50, 79 }, 15u * 32u },
		{ { 200, 40 }, 0u },
	};
	for (const auto& entry : cases)
	{
		TestByteDrawer drawer;
		RecordingQuads quads;
		drawer.Draw(quads, entry.myCell);
		EXPECT_EQ(quads.myQuads.size(), entry.myQuads) << entry.myCell[0] << ", " << entry.myCell[1];
	}
	TestByteDrawer drawer;
	RecordingQuads quads;
	const s32 cell[2] = { 16, 16 };
	drawer.Draw(quads, cell);
	// Row 0, column 1: x 1; its square from (3.5, 0.5) to (5.5, 2.5).
	const Quad& quad = quads.myQuads[1];
	EXPECT_EQ(quad.myColor, 0xBF000000u | (u32(s32(1.0f * 255.9f)) & 0xFF) << 16 | (u32(s32(0.5f * 255.9f)) & 0xFF) << 8 | u32(s32(0.01f * 255.9f)));
	EXPECT_FLOAT_EQ(quad.myCorners[0][0], 3.5f);
	EXPECT_FLOAT_EQ(quad.myCorners[0][2], 0.5f);
	EXPECT_FLOAT_EQ(quad.myCorners[2][0], 5.5f);
	EXPECT_FLOAT_EQ(quad.myCorners[2][2], 2.5f);
	EXPECT_FLOAT_EQ(quad.myCorners[0][1], 1.0f);
}

// The wind drawer's grey: value x 0.01 + 128 within 0..255; the height map
// drawer's byte in all three components; neither draws without a map.
TEST(PLP_MapDrawer, TheWindsGreysTheHeightMapsBytesAndNoMapNoDrawing)
{
	PLP_FluidWindMapDrawer wind;
	const struct
	{
		s32 myValue;
		f32 myGrey;
	} greys[] = { { 0, 128.0f }, { 12700, 255.0f }, { 50000, 255.0f }, { -6400, 64.0f }, { -20000, 0.0f } };
	for (const auto& entry : greys)
	{
		f32 red = 0.0f;
		f32 green = 0.0f;
		f32 blue = 0.0f;
		EXPECT_TRUE(wind.GetColor(u32(entry.myValue), red, green, blue));
		EXPECT_FLOAT_EQ(red, entry.myGrey) << entry.myValue;
		EXPECT_EQ(red, green);
		EXPECT_EQ(red, blue);
	}
	PLP_HeightMapDrawer height;
	f32 red = 0.0f;
	f32 green = 0.0f;
	f32 blue = 0.0f;
	EXPECT_TRUE(height.GetColor(200, red, green, blue));
	EXPECT_EQ(red, 200.0f);
	EXPECT_EQ(blue, 200.0f);
	std::vector<u32> grid(size_t(PLP_FloatMapDrawer::ourSide) * PLP_FloatMapDrawer::ourSide, 0);
	wind.SetGrid(grid.data());
	RecordingQuads quads;
	const s32 cell[2] = { 100, 100 };
	wind.Draw(quads, cell);
	height.Draw(quads, cell);
	EXPECT_TRUE(quads.myQuads.empty());
}
