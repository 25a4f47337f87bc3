// The briefing room and the in-engine movie backdrop on the GL renderer
// owner (headless): the backdrop of the harbor's demo movie drawn by the
// renderer's frame in place of a world (golden frame), its settings change,
// the room's side light parameters and its cube map names.
#include "PL3D_RenderFrameFixture.h"

#include "PL3D_RAdeziBackdrop.h"
#include "TV3D_BriefingRoom.h"

#include "QM_Movie.h"
#include "QR_View.h"

#include <memory>

namespace
{
	using TV3D_BriefingRoomTest = PL3D_RenderFrameTest;
}

TEST_F(TV3D_BriefingRoomTest, TheDemoMovieBackdropDrawsBehindTheMenus)
{
	EXPECT_TRUE(PL3D_RAdeziBackdrop::IsInEngineMovieName("movies/demo/harbor_demo.MOVIE"));
	EXPECT_FALSE(PL3D_RAdeziBackdrop::IsInEngineMovieName("movies/intro.bik"));
	EXPECT_EQ(PL3D_RAdeziBackdrop::Create("movies/demo/no_such_movie.lws"), nullptr);

	std::unique_ptr<PL3D_RAdeziBackdrop> backdrop(PL3D_RAdeziBackdrop::Create("movies/demo/harbor_demo.lws"));
	ASSERT_NE(backdrop, nullptr) << myLog.Joined();
	EXPECT_FALSE(backdrop->IsFinished());
	QM_Movie* movie = backdrop->GetRoom()->GetMovie();
	ASSERT_NE(movie, nullptr);
	movie->myClearColor[0] = 20;
	movie->myClearColor[1] = 30;
	movie->myClearColor[2] = 40;
	(void)movie->SetTime(1.0f);
	myRender->SetBackdrop(backdrop.get());
	const std::vector<u32> pixels = DrawFrame("movie_backdrop");
	// The room's background around the model, the model in the middle.
	EXPECT_EQ(pixels[5 * 640 + 5] & 0xFFFFFF, 0x141E28u);
	EXPECT_NE(pixels[240 * 640 + 320] & 0xFFFFFF, 0x141E28u);
	// A settings change gives the movie's view the whole device.
	movie->myView->myCamera.SetViewport(0, 0, 10, 10, 0.0f);
	backdrop->OnSettingsChanged();
	EXPECT_EQ(movie->myView->myCamera.myViewportWidth, 640);
	EXPECT_EQ(movie->myView->myCamera.myViewportHeight, 480);
	myRender->SetBackdrop(nullptr);
}

TEST_F(TV3D_BriefingRoomTest, SideLightParametersAndCubeMapNames)
{
	TV3D_BriefingRoom room;
	const f32 defaults[5] = {1.0f, 1.0f, 1.0f, 1.0f, 0.0f};
	for (s32 i = 0; i < 5; ++i)
		EXPECT_FLOAT_EQ(room.mySideLight[i], defaults[i]);
	room.SetSideLightParams("255 128 0 2 30");
	EXPECT_FLOAT_EQ(room.mySideLight[0], 1.0f);
	EXPECT_NEAR(room.mySideLight[1], 0.502f, 0.001f);
	EXPECT_FLOAT_EQ(room.mySideLight[2], 0.0f);
	EXPECT_FLOAT_EQ(room.mySideLight[3], 2.0f);
	EXPECT_FLOAT_EQ(room.mySideLight[4], 30.0f);

	// Empty names load nothing and succeed; a missing map and a missing
	// default fail.
	EXPECT_TRUE(room.Init("", "", ""));
	EXPECT_EQ(room.GetCubeMap(), nullptr);
	EXPECT_FALSE(room.Init("textures/no_such_map.cube", "", ""));
	EXPECT_NE(myLog.Joined().find("Couldn't load map cubemap (file: textures/no_such_map)"), std::string::npos);
	EXPECT_FALSE(room.LoadRAdezi("movies/demo/no_such_movie.lws"));
	EXPECT_EQ(room.GetMovie(), nullptr);
}
