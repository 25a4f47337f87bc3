// The grass wind's pass on the GL back end (llvmpipe), read back through
// the back buffer: each world wind source draws a spot 20 texels across at
// its place in "pl_grasswind_tex" (x along the columns, z up the rows), a
// source that leaves takes its spot with it the next frame, one pass a
// frame, and below surface detail 2 the target keeps its last picture.
#include "PL3D_WindSource.h"
#include "TV3D_GrassWind.h"

#include "PL3D_GlTargetTestSupport.h"
#include "QR_D3D10TestDrawing.h"
#include "QR_MainObject.h"
#include "QR_Texture.h"
#include "QR_View.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
	constexpr s32 theWindSize = TV3D_GrassWind::TARGET_SIZE;

	// The texels a picture holds that are not empty, as a box.
	struct GrassWindBox
	{
		s32 myLeft = theWindSize, myTop = theWindSize, myRight = -1, myBottom = -1;
		s32 myCount = 0;
	};

	class TV3D_GrassWindGlTest : public QR_GlTestFactoryFixture
	{
	protected:
		void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartFactoryRender(theWindSize, theWindSize)); }
		void TearDown() override
		{
			QR_View::ourCurrentView = nullptr;
			StopFactoryRender();
		}

		// One frame with the camera at (0, 60, 0): the world's wind sources
		// add their places, then the pass (twice, as the grass and the water
		// both ask for it).
		void Frame(TV3D_GrassWind& aWind)
		{
			PL3D_GlCameraFrame(*myRender, theWindSize, 0.0f, 0.0f, [&aWind] {
				PL3D_WindSource::AddAllToGrassWind();
				aWind.Render();
				aWind.Render();
			});
		}

		std::vector<u32> Read(QR_Texture* aTexture) { return PL3D_GlReadTarget(*myRender, aTexture, theWindSize); }

		// The box of the texels with any colour in the square of side 2 x
		// aHalf around (aColumn, aRow), and the marked texels outside it.
		static GrassWindBox Marked(const std::vector<u32>& somePixels, s32 aColumn, s32 aRow, s32 aHalf, s32& anOutsideOut)
		{
			GrassWindBox box;
			anOutsideOut = 0;
			for (s32 row = 0; row < theWindSize; ++row)
				for (s32 column = 0; column < theWindSize; ++column)
				{
					if ((somePixels[size_t(row * theWindSize + column)] & 0x00ffffffu) == 0)
						continue;
					if (std::abs(column - aColumn) > aHalf || std::abs(row - aRow) > aHalf)
					{
						++anOutsideOut;
						continue;
					}
					box.myLeft = std::min(box.myLeft, column);
					box.myRight = std::max(box.myRight, column);
					box.myTop = std::min(box.myTop, row);
					box.myBottom = std::max(box.myBottom, row);
					++box.myCount;
				}
			return box;
		}

		static s32 MarkedCount(const std::vector<u32>& somePixels)
		{
			s32 count = 0;
			for (u32 pixel : somePixels)
				count += (pixel & 0x00ffffffu) != 0 ? 1 : 0;
			return count;
		}
	};
}

TEST_F(TV3D_GrassWindGlTest, EachSourceDrawsASpot20TexelsAcrossAndALeavingSourceTakesItsSpotAlong)
{
	TV3D_GrassWind* wind = TV3D_GrassWind::Acquire();
	ASSERT_NE(wind->GetTarget(), nullptr);
	ASSERT_NE(wind->GetSourceTexture(), nullptr);
	ASSERT_NE(wind->GetRingTexture(), nullptr);
	ASSERT_NE(wind->GetMaterial(), nullptr) << "surfaces/game/grasswind.sur";
	EXPECT_EQ(wind->GetTarget()->myWidth, theWindSize);

	// A helicopter under the camera and one 80 units east and 40 north.
	QR_MainObject under;
	QR_MainObject east;
	east.myMatrix.m[3][0] = 80.0f;
	east.myMatrix.m[3][1] = 25.0f;
	east.myMatrix.m[3][2] = 40.0f;
	PL3D_WindSource first(&under);
	auto second = std::make_unique<PL3D_WindSource>(&east);
	const u32 passes = wind->GetPassCount();
	ASSERT_NO_FATAL_FAILURE(Frame(*wind));
	EXPECT_EQ(wind->GetPassCount(), passes + 1) << "one pass a frame";
	EXPECT_EQ(wind->GetSourceCount(), 0);

	// Under the camera: u = v = 127.5 - 0.0005, the texels 118 to 137 both
	// ways; east: 40 columns further, 20 rows up the picture.
	const std::vector<u32> both = Read(wind->GetTarget());
	s32 outside = 0;
	const GrassWindBox centre = Marked(both, 127, 127, 15, outside);
	EXPECT_EQ(centre.myLeft, 118);
	EXPECT_EQ(centre.myRight, 137);
	EXPECT_EQ(centre.myTop, 118);
	EXPECT_EQ(centre.myBottom, 137);
	const GrassWindBox moved = Marked(both, 167, 107, 15, outside);
	EXPECT_EQ(moved.myLeft, 158);
	EXPECT_EQ(moved.myRight, 177);
	EXPECT_EQ(moved.myTop, 98);
	EXPECT_EQ(moved.myBottom, 117);
	// A round spot in its square: the square's corners stay empty.
	EXPECT_GT(centre.myCount, 250);
	EXPECT_LT(centre.myCount, 400);
	EXPECT_EQ(centre.myCount + moved.myCount, MarkedCount(both));
	// Strongest at the source: the blue of the centre texel beats the rim's.
	const u32 middle = both[size_t(127 * theWindSize + 127)];
	const u32 rim = both[size_t(127 * theWindSize + 118)];
	EXPECT_GT(middle & 0xffu, rim & 0xffu);

	// The east helicopter goes: its spot goes with it.
	second.reset();
	ASSERT_NO_FATAL_FAILURE(Frame(*wind));
	const std::vector<u32> one = Read(wind->GetTarget());
	const GrassWindBox left = Marked(one, 127, 127, 15, outside);
	EXPECT_EQ(outside, 0);
	EXPECT_EQ(left.myLeft, 118);
	EXPECT_EQ(left.myRight, 137);

	// Switched off (hidden), nothing is drawn: the target is cleared.
	first.SetSwitchedOff(true);
	ASSERT_NO_FATAL_FAILURE(Frame(*wind));
	EXPECT_EQ(MarkedCount(Read(wind->GetTarget())), 0);

	// Below surface detail 2 the sources are dropped and the picture kept.
	first.SetSwitchedOff(false);
	ASSERT_NO_FATAL_FAILURE(Frame(*wind));
	const std::vector<u32> kept = Read(wind->GetTarget());
	myRender->mySettings.mySurfacePerfSetting = 1;
	auto third = std::make_unique<PL3D_WindSource>(&east);
	const u32 drawn = wind->GetPassCount();
	ASSERT_NO_FATAL_FAILURE(Frame(*wind));
	EXPECT_EQ(wind->GetPassCount(), drawn);
	EXPECT_EQ(wind->GetSourceCount(), 0);
	EXPECT_EQ(Read(wind->GetTarget()), kept);
	third.reset();
	TV3D_GrassWind::Release();
}
