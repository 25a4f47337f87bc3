// The in-engine movie player on the GL renderer owner (headless) with the
// harbor's demo presentation (tools/fixtures/make_demo_presentation.py): its
// pages in their briefing room, the camera, the tank and the typed texts at
// three times (golden frames), the script calls in their order, and the end
// of the presentation by itself; the presentation clock's filter; the
// reader's defaults and the events' effects on a presentation of the test's
// own.
#include "PL3D_RenderFrameFixture.h"

#include "TV3D_BriefingRoom.h"
#include "TV3D_RAdeziPlayer.h"

#include "QC_Ascii.h"
#include "QI_Time.h"
#include "QM_Movie.h"
#include "PL3D_Rep.h"
#include "PL3D_World.h"
#include "TV3D_ShadowInstance.h"
#include "TV3D_ShadowManager.h"
#include "TV3D_ShadowTemplate.h"
#include "QR_Light.h"
#include "QR_MainObject.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace
{
	std::vector<std::string> locCalls;
	TV3D_RAdeziPlayer* locPlayer = nullptr;

	class TV3D_RAdeziPlayerTest : public PL3D_RenderFrameTest
	{
	protected:
		void SetUp() override
		{
			PL3D_RenderFrameTest::SetUp();
			locCalls.clear();
			TV3D_RAdeziPlayer::ourLinks = TV3D_RAdeziPlayer::Links();
			TV3D_RAdeziPlayer::ourLinks.myCallScript = [](const char* aFunction) { locCalls.push_back(aFunction); };
			mySavedNear = PL3D_World::ourGlobals.myNearPlane;
			mySavedFar = PL3D_World::ourGlobals.myFarPlane;
		}
		void TearDown() override
		{
			PL3D_Render::ourRenderGuiHook = nullptr;
			locPlayer = nullptr;
			TV3D_RAdeziPlayer::ourLinks = TV3D_RAdeziPlayer::Links();
			PL3D_World::ourGlobals.myNearPlane = mySavedNear;
			PL3D_World::ourGlobals.myFarPlane = mySavedFar;
			QI_Time::ourElapsedTime = 0.0f;
			PL3D_RenderFrameTest::TearDown();
		}

		f32 mySavedNear = 1.5f;
		f32 mySavedFar = 2500.0f;
	};

	// A presentation file of the test's own, compiled on load.
	void locWritePresentations()
	{
		std::string source = R"(INCLUDE types/presentation.zadiv
RAdeziPresentation Empty
{
	myMusic music/none.ogg
}
RAdeziPresentation Cases
{
	myAspectRatio 2.0
	myPresentation
	{
		RAdeziPage inmap
		{
			myMovieFile movies/demo/harbor_demo.lws
			myInMap TRUE
			myTimeInSeconds 20.0
			myEvents
			{
				RAdeziEvent far1
				{
					myType SetFarPlane
					myTimeOffset 1.0
					myParams "0.5"
				}
				RAdeziEvent far2
				{
					myType SetFarPlane
					myTimeOffset 2.0
					myParams "3000"
				}
				RAdeziEvent far3
				{
					myType SetFarPlane
					myTimeOffset 3.0
					myParams "9000"
				}
				RAdeziEvent shadows
				{
					myType ToggleShadows
					myTimeOffset 4.0
					myParams "1"
				}
				RAdeziEvent few
				{
					myType PrintText
					myTimeOffset 5.0
					myParams "0.5"
					myLocalizedText "NOT SHOWN"
				}
				RAdeziEvent long
				{
					myType PrintText
					myTimeOffset 6.0
					myParams "0.1 0.2 1 1 1 0.1 10 1 LONGFONT"
					myLocalizedText "ONE\TWO\THREE"
				}
			}
		}
		RAdeziPage room
		{
			myMovieFile movies/demo/harbor_demo.lws
			myTimeInSeconds 1.0
			myOutOfMapData
			{
				myFogSettings
				{
					myFogStart 5.0
					myFogEnd 0.5
					myFogThreshold 0.25
				}
			}
		}
	}
}
)";
		// A font name far longer than any font buffer.
		source.replace(source.find("LONGFONT"), 8, "3" + std::string(400, 'W'));
		std::ofstream("movie_cases.zadiv") << source;
	}
}

TEST_F(TV3D_RAdeziPlayerTest, TheHarborsDemoPlaysItsPagesEventsAndTextsAndEndsByItself)
{
	ASSERT_NE(myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr), nullptr) << myLog.Joined();
	TV3D_RAdeziPlayer player;
	locPlayer = &player;
	// The frame's GUI step draws an out-of-map page, as the program's frame
	// does; the frame draws the texts after its overlays.
	PL3D_Render::ourRenderGuiHook = [](bool) { locPlayer->RenderOutOfMap(); };
	ASSERT_TRUE(player.Start("movies/demo/harbor_demo.ice", "HarborDemo")) << myLog.Joined();
	ASSERT_NE(player.GetBriefingRoom(), nullptr);
	EXPECT_TRUE(myRender->myWorldPassSuspended);
	ASSERT_EQ(player.GetLights().size(), 1u);
	// A script's ground-following switch reaches the movie's objects of the
	// name given, in any case, and no other.
	{
		const std::vector<QM_MovieItem*>& items = player.GetMovie()->myItems;
		const auto model = std::find_if(items.begin(), items.end(), [](const QM_MovieItem* anItem) {
			return anItem->myType == QM_ITEM_MODEL && anItem->myName[0];
		});
		ASSERT_NE(model, items.end());
		std::string upper = (*model)->myName;
		std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char aChar) { return char(std::toupper(aChar)); });
		player.SetGetY(upper.c_str(), true);
		for (const QM_MovieItem* item : items)
			EXPECT_EQ(item->myGetYFlag, QC_CompareNoCase(item->myName, upper.c_str()) == 0) << item->myName;
		player.SetGetY(upper.c_str(), false);
		EXPECT_FALSE((*model)->myGetYFlag);
	}

	const f32 step = 0.05f;
	const f32 goldens[3] = {0.6f, 2.2f, 3.6f};
	const char* const names[3] = {"movie_demo_typing", "movie_demo_late", "movie_demo_second_page"};
	s32 golden = 0;
	s32 frames = 0;
	bool lampOffSeenFlag = false;
	std::vector<s32> pages;
	while (player.GetPresentation() && frames < 200)
	{
		QI_Time::ourElapsedTime = step;
		player.Update();
		++frames;
		// The player never touches the engine's step or its filter.
		EXPECT_FLOAT_EQ(QI_Time::ourElapsedTime.load(), step);
		EXPECT_EQ(QI_FrameTimeHook.load(), nullptr);
		if (!player.GetPresentation())
			break;
		if (pages.empty() || pages.back() != player.GetCurrentPage())
			pages.push_back(player.GetCurrentPage());
		const f32 t = player.GetClock();
		if (t > 1.6f && t < 1.85f && !player.GetLights().empty())
			lampOffSeenFlag = player.GetLights()[0].myLight->myColor[0] == 0.0f;
		if (t > 0.55f && t < 0.6f)
		{
			// The caption's two lines: the second starts typing after the
			// first line's 12 characters and the separator.
			ASSERT_EQ(player.GetTexts().size(), 2u);
			EXPECT_NEAR(player.GetTexts()[1].myStartTime - player.GetTexts()[0].myStartTime, 13.0f * 0.05f, 1e-4f);
			EXPECT_NEAR(player.GetTexts()[1].myY - player.GetTexts()[0].myY, 0.02f, 1e-6f);
		}
		if (golden < 3 && t >= goldens[golden])
		{
			myRender->UpdateCamera(false);
			(void)DrawFrame(names[golden]);
			++golden;
		}
	}
	EXPECT_EQ(golden, 3);
	EXPECT_EQ(player.GetPresentation(), nullptr) << "the presentation ends by itself";
	EXPECT_LT(frames, 100);
	EXPECT_EQ(pages, (std::vector<s32>{0, 1}));
	EXPECT_TRUE(lampOffSeenFlag);
	EXPECT_EQ(locCalls, (std::vector<std::string>{"demo_event_one", "demo_event_two", "demo_event_late", "demo_page_one_done",
							"demo_event_three", "demo_page_two_done"}));
	EXPECT_NE(myLog.Joined().find("RAdezi: Unknown event type 'NoSuchEvent'"), std::string::npos);
	EXPECT_FALSE(myRender->myWorldPassSuspended);
	EXPECT_TRUE(player.GetTexts().empty());
}

// The timed texts lie over the frame's overlays: under a black overlay of
// the top layer the caption's line still shows.
TEST_F(TV3D_RAdeziPlayerTest, TheTimedTextsAreDrawnOverTheTopOverlayLayer)
{
	ASSERT_NE(myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr), nullptr) << myLog.Joined();
	TV3D_RAdeziPlayer player;
	locPlayer = &player;
	PL3D_Render::ourRenderGuiHook = [](bool) { locPlayer->RenderOutOfMap(); };
	ASSERT_TRUE(player.Start("movies/demo/harbor_demo.ice", "HarborDemo")) << myLog.Joined();
	for (s32 frames = 0; player.GetPresentation() && player.GetClock() < 0.6f && frames < 100; ++frames)
	{
		QI_Time::ourElapsedTime = 0.05f;
		player.Update();
	}
	ASSERT_FALSE(player.GetTexts().empty());
	myRender->OverlayFadeIn(0x5EED, 0x00000000u, 0.0f, true);
	(void)DrawFrame();
	const std::vector<u32> frame = DrawFrame();
	const s32 row = std::clamp(s32(player.GetTexts()[0].myY * 480.0f), 0, 479);
	s32 lit = 0;
	for (s32 y = row; y < std::min(row + 16, 480); ++y)
		for (s32 x = 0; x < 640; ++x)
			lit += (frame[size_t(y) * 640 + size_t(x)] & 0xFFFFFFu) != 0 ? 1 : 0;
	EXPECT_GT(lit, 0) << "the caption's line under the black overlay";
	// Elsewhere the overlay covers the frame.
	s32 bottom = 0;
	for (s32 x = 0; x < 640; ++x)
		bottom += (frame[size_t(479) * 640 + size_t(x)] & 0xFFFFFFu) != 0 ? 1 : 0;
	EXPECT_EQ(bottom, 0);
	myRender->OverlayFadeOut(0x5EED, 0.0f);
	player.Unload();
}

TEST_F(TV3D_RAdeziPlayerTest, TheFilterKeepsTheMovieInStepWithItsNarration)
{
	// A drift within a tenth of a second scales the step; beyond it the
	// drift is added; the result stays within [0, 0.1].
	const f32 cases[][3] = {{0.05f, 0.05f, 0.05f * 1.015f}, {0.05f, 0.3f, 0.1f}, {0.05f, -0.05f, 0.05f * 0.985f},
		{0.05f, -0.3f, 0.0f}, {0.02f, 0.0f, 0.02f}};
	for (const auto& c : cases)
		EXPECT_NEAR(TV3D_RAdeziPlayer::AdjustStep(c[0], c[1]), c[2], 1e-6f) << c[0] << " " << c[1];
	// Without a presentation the step is the frame's.
	TV3D_RAdeziPlayer player;
	EXPECT_FLOAT_EQ(player.FilterFrameTime(0.04f), 0.04f);
}

TEST_F(TV3D_RAdeziPlayerTest, TheReaderFillsDefaultsAndTheEventsChangeWhatTheyName)
{
	locWritePresentations();
	TV3D_RAdeziPlayer player;
	s32 trackSwitches = 0;
	static s32* locSwitches = nullptr;
	locSwitches = &trackSwitches;
	TV3D_RAdeziPlayer::ourLinks.mySetTrack = [](const char*, f32) { ++*locSwitches; };
	// A member without pages does not start, and the music stays.
	EXPECT_FALSE(player.Start("movie_cases.ice", "Empty"));
	EXPECT_FALSE(player.Start("movie_cases.ice", "Missing"));
	EXPECT_FALSE(player.Start("", "Cases"));
	EXPECT_EQ(trackSwitches, 0);
	EXPECT_EQ(player.GetPresentation(), nullptr);

	PL3D_World::ourGlobals.myNearPlane = 1.25f;
	ASSERT_TRUE(player.ReadPresentation("movie_cases.ice", "Cases")) << myLog.Joined();
	const TV3D_RAdeziPresentation* presentation = player.GetPresentation();
	ASSERT_NE(presentation, nullptr);
	ASSERT_EQ(presentation->myPages.size(), 2u);
	EXPECT_FLOAT_EQ(presentation->myAspectRatio, 2.0f);
	const TV3D_RAdeziPresentationPage& inMap = presentation->myPages[0];
	EXPECT_TRUE(inMap.myInMap);
	EXPECT_FLOAT_EQ(inMap.myInMapNearPlane, 1.25f) << "the near plane at reading time";
	EXPECT_EQ(inMap.myEvents.size(), 6u);
	const TV3D_RAdeziPresentationPage& room = presentation->myPages[1];
	EXPECT_FLOAT_EQ(room.myOutOfMapNearPlane, 0.2f);
	EXPECT_FLOAT_EQ(room.myFogStart, 10000.0f);
	EXPECT_FLOAT_EQ(room.myFogEnd, 12000.0f);
	EXPECT_FLOAT_EQ(room.myFogExponent, 2.0f);
	EXPECT_FLOAT_EQ(room.myFogThreshold, 0.25f);

	// The events, one window each; an event at a window's end waits for the
	// next window.
	player.Unload();
	player.myShadowsFlag = false;
	ASSERT_TRUE(player.Start("movie_cases.ice", "Cases")) << myLog.Joined();
	player.CheckEvents(0, 0.0f, 1.0f);
	EXPECT_FLOAT_EQ(PL3D_World::ourGlobals.myFarPlane, mySavedFar);
	struct FarCase
	{
		f32 myTime;
		f32 myFar;
		f32 myNear;
	};
	for (const FarCase& c : {FarCase{1.0f, 2500.0f, 1.5f}, FarCase{2.0f, 3000.0f, 2.0f}, FarCase{3.0f, 9000.0f, 4.0f}})
	{
		player.CheckEvents(0, c.myTime, c.myTime + 0.5f);
		EXPECT_FLOAT_EQ(PL3D_World::ourGlobals.myFarPlane, c.myFar) << c.myTime;
		EXPECT_NEAR(PL3D_World::ourGlobals.myNearPlane, c.myNear, 1e-5f) << c.myTime;
	}
	// Shadows stay off when they were off as the presentation started.
	player.CheckEvents(0, 4.0f, 4.5f);
	EXPECT_FALSE(player.myShadowsFlag);
	// Fewer than two numbers: no text. A font text starting with a digit is
	// a font index, and the rest of the parameters cannot overflow it.
	player.CheckEvents(0, 5.0f, 5.5f);
	EXPECT_TRUE(player.GetTexts().empty());
	player.CheckEvents(0, 6.0f, 6.5f);
	ASSERT_EQ(player.GetTexts().size(), 3u);
	EXPECT_EQ(player.GetTexts()[0].myFont, 3);
	EXPECT_NEAR(player.GetTexts()[2].myStartTime - player.GetTexts()[0].myStartTime, 8.0f * 0.1f, 1e-5f);
	EXPECT_EQ(player.GetTexts()[2].myText, u"THREE");

	// The out-of-map page shows its movie with near plane 0.2 and far 300.
	player.ChangePage(1);
	ASSERT_NE(player.GetBriefingRoom(), nullptr);
	EXPECT_FLOAT_EQ(player.GetMovie()->myNearPlane, 0.2f);
	EXPECT_FLOAT_EQ(player.GetMovie()->myFarPlane, 300.0f);
	player.Unload();
	EXPECT_EQ(player.GetPresentation(), nullptr);
	EXPECT_FALSE(myRender->myWorldPassSuspended);
}

// The demo's in-map page: the movie's tank stands in the harbor at the
// page's place, drawn by the world's own passes (not by a room of its own),
// and the movie's camera drives the frame's camera as it drives the scripted
// camera in the program. A golden frame at 2 s; without the player's models
// the world draws the same frame without the tank.
TEST_F(TV3D_RAdeziPlayerTest, AnInMapPagesModelsAreDrawnByTheWorldsPasses)
{
	ASSERT_NE(myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr), nullptr) << myLog.Joined();
	ASSERT_TRUE(InitEnvironment()) << myLog.Joined();
	static PL3D_Render* locRender = nullptr;
	locRender = myRender;
	TV3D_RAdeziPlayer::ourLinks.myFollowCamera = [](f32, const f32(&aPosition)[3], const f32(&aLookAt)[3], f32) {
		const f32 d[3] = {aLookAt[0] - aPosition[0], aLookAt[1] - aPosition[1], aLookAt[2] - aPosition[2]};
		const f32 heading = std::atan2(d[0], d[2]);
		const f32 pitch = -std::atan2(d[1], std::sqrt(d[0] * d[0] + d[2] * d[2]));
		PL3D_Render::PlaceCamera(locRender->GetCamera(), aPosition, heading, pitch);
	};
	TV3D_RAdeziPlayer player;
	ASSERT_EQ(PL3D_MovieObjects::ourInstance, &player);
	ASSERT_TRUE(player.Start("movies/demo/harbor_demo.ice", "HarborDemoInMap")) << myLog.Joined();
	EXPECT_TRUE(player.IsInMap());
	EXPECT_EQ(player.GetBriefingRoom(), nullptr);
	EXPECT_FALSE(myRender->myWorldPassSuspended);
	EXPECT_TRUE(player.RendersWaterReflections());
	const TV3D_RAdeziPresentationPage& page = player.GetPresentation()->myPages[0];
	EXPECT_NEAR(page.myPosition[1], myMap->GetY(myMap->GetHeightMap(), page.myPosition[0], page.myPosition[2], true, false), 0.5f)
		<< "the page stands on the ground";

	const QR_MainObject* tank = nullptr;
	for (const QM_MovieItem* item : player.GetMovie()->myItems)
		if (item->myType == QM_ITEM_MODEL && item->GetMainObject())
			tank = item->GetMainObject();
	ASSERT_NE(tank, nullptr);
	while (player.GetPresentation() && player.GetClock() < 2.0f)
	{
		QI_Time::ourElapsedTime = 0.05f;
		player.Update();
	}
	ASSERT_NE(player.GetPresentation(), nullptr);
	// Halfway, the tank has driven to the page's place (x -4 to 4 over 4 s).
	EXPECT_NEAR(tank->myMatrix.m[3][0], page.myPosition[0], 0.3f);
	EXPECT_NEAR(tank->myMatrix.m[3][2], page.myPosition[2], 0.3f);
	const std::vector<u32> shown = DrawFrame("movie_demo_in_map");

	// The same frame without the player: the tank's pixels are the ground's.
	PL3D_MovieObjects::ourInstance = nullptr;
	const std::vector<u32> bare = DrawFrame();
	PL3D_MovieObjects::ourInstance = &player;
	s32 changed = 0;
	for (size_t i = 0; i < shown.size(); ++i)
		changed += shown[i] != bare[i] ? 1 : 0;
	EXPECT_GT(changed, 2000);
	const f32 centre[3] = {tank->myMatrix.m[3][0], tank->myMatrix.m[3][1] + 0.5f, tank->myMatrix.m[3][2]};
	f32 screen[2] = {};
	f32 depth = 0.0f;
	ASSERT_EQ(PL3D_World::ourInstance->WorldToScreen(centre, screen, depth), PL3D_World::SCREEN_ON);
	const size_t at = size_t(screen[1] * 480.0f) * 640 + size_t(screen[0] * 640.0f);
	EXPECT_NE(shown[at], bare[at]);

	// It ends by itself; the world has nothing of it left to draw.
	while (player.GetPresentation())
	{
		QI_Time::ourElapsedTime = 0.05f;
		player.Update();
	}
	EXPECT_EQ(locCalls, std::vector<std::string>{"demo_in_map_done"});
	EXPECT_FALSE(player.RendersWaterReflections());
	EXPECT_EQ(player.GetMovie(), nullptr);
	locRender = nullptr;
}

// The models of an in-map page that have a shadow file stand in the world's
// shadow work: each one's representation holds the movie's model, takes over
// its stencil shadow and queues it with the shadow manager; they go with the
// page, the models staying the movie's. Without the shadow quality and not
// forced, the models get no shadows.
TEST_F(TV3D_RAdeziPlayerTest, AnInMapPagesShadowedModelsQueueTheirShadowsWithTheWorlds)
{
	// The world takes the shadow manager as it loads.
	const bool ownManagerFlag = TV3D_ShadowManager::GetInstance() == nullptr;
	if (ownManagerFlag)
		ASSERT_TRUE(TV3D_ShadowManager::Create("", "", ""));
	TV3D_ShadowManager& manager = *TV3D_ShadowManager::GetInstance();
	ASSERT_NE(myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr), nullptr) << myLog.Joined();
	ASSERT_TRUE(InitEnvironment()) << myLog.Joined();
	{
		std::ifstream in(std::string(TVN_SHADOW_FIXTURES) + "/triangle_v3.sdw", std::ios::binary);
		std::ofstream("units/coast/tank.sdw", std::ios::binary) << in.rdbuf();
	}
	const s32 savedMode = TV3D_ShadowManager::ourShadowMode;
	const s32 liveReps = PL3D_Rep::ourLiveCount;
	for (const s32 mode : {1, 0})
	{
		SCOPED_TRACE(mode);
		TV3D_ShadowManager::ourShadowMode = mode;
		TV3D_RAdeziPlayer player;
		ASSERT_TRUE(player.Start("movies/demo/harbor_demo.ice", "HarborDemoInMap")) << myLog.Joined();
		ASSERT_TRUE(player.IsInMap());
		const QM_MovieItem* tank = nullptr;
		for (const QM_MovieItem* item : player.GetMovie()->myItems)
			if (item->myType == QM_ITEM_MODEL && item->GetMainObject())
				tank = item;
		ASSERT_NE(tank, nullptr);
		EXPECT_EQ(tank->myAttachment, nullptr) << "the shadow is the representation's";
		manager.ClearQueue();
		player.RenderShadowReps();
		if (mode == 0)
		{
			EXPECT_TRUE(player.GetShadowReps().empty());
			EXPECT_TRUE(manager.GetQueue().empty());
			continue;
		}
		ASSERT_EQ(player.GetShadowReps().size(), 1u);
		const PL3D_Rep* rep = player.GetShadowReps()[0];
		EXPECT_EQ(rep->myModel, tank->GetMainObject());
		ASSERT_NE(rep->myShadowInstance, nullptr);
		EXPECT_EQ(rep->myShadowInstance->GetTemplate()->GetType(), TV3D_ShadowTemplate::TYPE_STENCIL);
		ASSERT_EQ(manager.GetQueue().size(), 1u);
		EXPECT_EQ(manager.GetQueue()[0].myInstance, rep->myShadowInstance);
		while (player.GetPresentation())
		{
			QI_Time::ourElapsedTime = 0.05f;
			player.Update();
		}
		EXPECT_TRUE(player.GetShadowReps().empty());
		EXPECT_EQ(PL3D_Rep::ourLiveCount, liveReps);
	}
	EXPECT_EQ(PL3D_Rep::ourLiveCount, liveReps);
	TV3D_ShadowManager::ourShadowMode = savedMode;
	manager.ClearQueue();
	if (ownManagerFlag)
		TV3D_ShadowManager::Destroy();
	std::remove("units/coast/tank.sdw");
}
