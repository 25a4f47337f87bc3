// The renderer owner's frame helpers: the height bands of the height
// texture and the global level-of-detail override.
#include "PL3D_RenderTestSupport.h"

namespace
{
	struct HeightCase
	{
		f32 myHeight;
		u8 myBytes[4];
	};
}

TEST(PL3D_RenderHelpersTest, HeightsFillTheir32UnitBands)
{
	const HeightCase cases[] = {{0.0f, {0, 0, 0, 0}}, {32.0f, {255, 0, 0, 0}}, {40.0f, {255, 64, 0, 0}},
		{64.0f, {255, 255, 0, 0}}, {127.0f, {255, 255, 255, 248}}, {200.0f, {255, 255, 255, 255}}};
	for (const HeightCase& c : cases)
	{
		u8 bytes[4];
		PL3D_Render::EncodeHeight(c.myHeight, bytes);
		for (u32 i = 0; i < 4; ++i)
			EXPECT_EQ(c.myBytes[i], bytes[i]) << c.myHeight << " byte " << i;
	}
}

using PL3D_RenderOwnerTest = PL3D_RenderTestBase;

// Overrides of the global level-of-detail factor nest: 2 then 3 then 0
// leaves the renderer at its value from before the first.
TEST_F(PL3D_RenderOwnerTest, TheGlobalLodOverrideRestoresTheSetUpsValue)
{
	MakeOptionsOfThisCard();
	ASSERT_TRUE(Create("-3d_nodevice"));
	PL3D_Render* render = PL3D_Render::GetInstance();
	f32& value = QR_Render::ourRenderer->mySettings.myGlobalLodFudgeValue;
	const f32 before = value;
	render->SetGlobalLodFudge(2.0f);
	EXPECT_FLOAT_EQ(2.0f, value);
	render->SetGlobalLodFudge(3.0f);
	render->SetGlobalLodFudgeRelative(0.5f);
	EXPECT_FLOAT_EQ(before * 0.5f, value);
	render->SetGlobalLodFudge(0.0f);
	EXPECT_FLOAT_EQ(before, value);
}

namespace
{
	struct BackdropNameCase
	{
		const char* myName;
		bool myMovieTriedFlag; // the movie layer was asked to open it
	};
}

// Only a name longer than ".bik" that ends in it, in any case, asks the
// movie layer for a movie backdrop; other names give none at once.
TEST_F(PL3D_RenderOwnerTest, OnlyBikNamesAskForAMovieBackdrop)
{
	const BackdropNameCase cases[] = {{"movies/none.BIK", true}, {"movies/none.bik", true}, {".bik", false},
		{"movies/none.movie", false}, {"movies/none.avi", false}, {"", false}};
	PL3D_Render render;
	for (const BackdropNameCase& c : cases)
	{
		myLog.Clear();
		EXPECT_EQ(nullptr, render.SetBackdrop(c.myName, nullptr)) << c.myName;
		EXPECT_EQ(c.myMovieTriedFlag, myLog.Contains(c.myName) && c.myName[0]) << c.myName << myLog.Joined();
	}
}
