// The harbor's trees as the game and the player view keep them: explosions
// in both forests, given to the game's tree container and, as the game's
// "SpawnExplosion" events, to the view, leave every tree of the view with the
// game's state in its bits 24 to 27; so do the recorded events replayed into
// a second view, and the game's "SpeedTreeStateChange" records a joining
// player (or a replay's start) receives. The view's trees never draw from
// the match's generator.
#include "PLP_Player.h"

#include "PLP_DemoRecorder.h"
#include "PLP_HarborMatchTestSupport.h"
#include "PLP_ReplayEventsTestSupport.h"

#include "Ice.h"
#include "PLG_Game.h"
#include "QC_Random.h"
#include "QI_Time.h"
#include "QR_RecordingRender.h"
#include "TV3D_SpeedTree.h"
#include "TV3D_SpeedTreeForest.h"
#include "TV3D_SpeedTreeObject.h"
#include "TVNG_SpeedTreeContainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
	struct Blast
	{
		f32 myPosition[3];
		f32 mySize;
	};

	class PLP_PlayerTreeStatesTest : public PLP_HarborMatchTest
	{
	protected:
		void SetUp() override
		{
			PLP_HarborMatchTest::SetUp();
			if (HasFatalFailure())
				return;
			QR_Render::ourRenderer = &myRender;
			ASSERT_NE(BuildHarborMatch(false), nullptr) << myLog.Joined();
		}
		void TearDown() override
		{
			myViews.clear();
			TV3D_SpeedTree::Destroy();
			QR_Render::ourRenderer = nullptr;
			PLP_HarborMatchTest::TearDown();
		}

		// The view's trees of the harbor, as the world loads them.
		void LoadViewTrees()
		{
			TV3D_SpeedTree::Destroy();
			ASSERT_TRUE(TV3D_SpeedTree::Create());
			Ice* file = Ice::Create("maps/harbor/speedtree.ice");
			ASSERT_NE(file, nullptr) << myLog.Joined();
			const Ice* forests = Ice::GetMember(file, "mySpeedTreeForests", Ice::FAIL_LOG);
			for (u32 i = 0; i < Ice::GetNumMembers(forests, true); ++i)
			{
				const Ice* forest = Ice::GetMemberAtIndex(forests, i);
				EXPECT_TRUE(TV3D_SpeedTree::ourInstance->AddForest(forest,
					Ice::GetMemberValue(forest, "myCompositeMap", Ice::FAIL_SILENT), nullptr))
					<< myLog.Joined();
			}
			Ice::Delete(file);
		}
		PLP_Player& NewView()
		{
			PLP_Player::Setup setup = HostedViewSetup(0);
			myViews.push_back(std::make_unique<PLP_Player>(setup));
			EXPECT_TRUE(myViews.back()->InitEffects()) << myLog.Joined();
			return *myViews.back();
		}
		// Every tree's state on the view against the game's: the count of
		// trees compared, or -1 when a forest's or tree's count differs.
		s32 CompareAll(const TVNG_SpeedTreeContainer& aGame, u32& aChangedOut)
		{
			const TV3D_SpeedTree* view = TV3D_SpeedTree::ourInstance;
			aChangedOut = 0;
			if (!view || view->GetForestCount() != aGame.GetForestCount())
				return -1;
			s32 compared = 0;
			for (s32 f = 0; f < aGame.GetForestCount(); ++f)
			{
				const TVNG_SpeedTreeContainer::Forest& forest = aGame.GetForest(f);
				const TV3D_SpeedTreeForest& shown = *view->GetForest(f);
				if (forest.myTrees.Count() != shown.GetTreeCount())
					return -1;
				for (const TVNG_SpeedTreeContainer::Tree& tree : forest.myTrees)
				{
					const TV3D_SpeedTreeObject* object = shown.GetTree(tree.myIndex);
					const u32 state = object ? (object->myFlags & TV3D_SpeedTreeObject::DAMAGE_STATE_MASK) >> 24 : 0u;
					EXPECT_EQ(state, u32(tree.GetState())) << "forest " << f << " tree " << tree.myIndex;
					aChangedOut += state != 0 ? 1u : 0u;
					++compared;
				}
			}
			return compared;
		}

		QR_RecordingRender myRender;
		std::vector<std::unique_ptr<PLP_Player>> myViews;
	};
}

TEST_F(PLP_PlayerTreeStatesTest, EveryTreeOfTheViewHasTheGamesStateLiveReplayedAndJoined)
{
	TVNG_SpeedTreeContainer& game = myBuilder->GetGame()->GetSpeedTrees();
	ASSERT_EQ(game.GetForestCount(), 2);
	LoadViewTrees();
	ASSERT_EQ(TV3D_SpeedTree::ourInstance->GetForestCount(), 2);
	const u32 matchSeed = QC_GetRandSeed();

	// Blasts of every type and size through the east forest (pines around
	// (1000, 45, 420), the dry pine at (1100, 40, 420)) and the palm grove
	// (around (640, 30, 760)): near and far, the later ones on trees an
	// earlier one changed.
	const Blast blasts[] = {
		{{1100.0f, 39.4f, 421.0f}, 4.0f},   // the dry pine, a unit away: destroyed
		{{1005.0f, 47.0f, 395.0f}, 25.0f},  // the pine of the kind: destroyed
		{{1030.0f, 49.0f, 430.0f}, 30.0f},  // knocks the pine 10 away (q 0.334)
		{{1010.0f, 60.0f, 455.0f}, 20.2f},  // type 2: burns the pine 15 away
		{{940.0f, 45.0f, 370.0f}, 12.1f},   // type 1: pushes over the pine 22 away
		{{1000.0f, 47.0f, 400.0f}, 45.0f},  // over trees changed already
		{{640.0f, 32.0f, 770.0f}, 30.1f},   // destroys the palm 10 away only
		{{600.0f, 28.0f, 760.0f}, 16.0f},   // the palm 20 away is out of reach
		{{690.0f, 34.0f, 800.0f}, 0.9f},    // too small to matter
		{{660.0f, 34.0f, 790.0f}, 30.2f},   // palms do not burn
	};
	PLP_Player& live = NewView();
	PLP_DemoRecorder& recorder = live.GetDemoRecorder();
	recorder.SetMultiplayer(true);
	PLP_DemoRecorder::Header header;
	header.myMapFile = "maps/harbor/harbor.ice";
	ASSERT_TRUE(recorder.StartRecording(header));
	f32 now = 10.0f;
	for (const Blast& blast : blasts)
	{
		now += 0.5f;
		QI_Time::ourCurrentTime = now;
		QI_Time::ourElapsedTime = 0.5f;
		game.ApplyExplosion(QC_Vector3f(blast.myPosition[0], blast.myPosition[1], blast.myPosition[2]), blast.mySize);
		ASSERT_TRUE(live.SpawnExplosion(blast.myPosition[0], blast.myPosition[1], blast.myPosition[2], 5.0f, 100.0f, 300.0f,
			blast.mySize));
	}
	u32 changed = 0;
	EXPECT_EQ(CompareAll(game, changed), 8);
	// The blasts changed trees of every state (the game's count).
	EXPECT_EQ(changed, 6u);
	std::vector<u32> states;
	for (s32 f = 0; f < game.GetForestCount(); ++f)
		for (const TVNG_SpeedTreeContainer::Tree& tree : game.GetForest(f).myTrees)
			states.push_back(tree.GetState());
	for (u32 state : {1u, 2u, 4u, 8u})
		EXPECT_NE(std::find(states.begin(), states.end(), state), states.end()) << state;
	EXPECT_EQ(QC_GetRandSeed(), matchSeed);

	// The replay: the recorded explosions into a second view over trees
	// loaded anew.
	const std::string path = myFolder.Path() + "/trees.tvndemo";
	ASSERT_TRUE(recorder.SaveReplayAs(path.c_str(), u"trees")) << myLog.Joined();
	LoadViewTrees();
	PLP_Player& replayed = NewView();
	u32 played = 0;
	for (const PLP_ReplayedEvent& e : PLP_ReadMatchEvents(path))
	{
		if (e.myName != "SpawnExplosion")
			continue;
		EXPECT_TRUE(replayed.SpawnExplosion(f32(e.Get("aPosition.x")), f32(e.Get("aPosition.y")), f32(e.Get("aPosition.z")),
			f32(e.Get("aRadius")), f32(e.Get("aStrength")), f32(e.Get("anExplosionForce")), f32(e.Get("aForestDestroyRadius"))));
		++played;
	}
	EXPECT_EQ(played, std::size(blasts));
	EXPECT_EQ(CompareAll(game, changed), 8);

	// A joining player (and a replay's start) gets one record per changed
	// tree, each applied with its fall at its end.
	LoadViewTrees();
	PLP_Player& joined = NewView();
	ASSERT_TRUE(game.SendChangedDataToPlayer(joined));
	EXPECT_EQ(CompareAll(game, changed), 8);
	EXPECT_EQ(QC_GetRandSeed(), matchSeed);
}
