// Two views of one team in a hosted harbor match (the game calls them as
// it calls every player): a request one of them places reaches the other
// as its marker and its game event, and the other's click on the marker
// accepts it once at the host, which tells both.
#include "PLP_HarborMatchTestSupport.h"

#include "PLG_Game.h"
#include "PLP_UnitContainer.h"
#include "QG_GuiDrawer.h"
#include "TVNO_Request.h"
#include "TVNP_GameEventsHandler.h"
#include "TVNP_MessagesTestSupport.h"
#include "TVNP_Request.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
	// Records the prefabs drawn.
	class CountingDrawer : public QG_GuiDrawer
	{
	public:
		void DrawPrefab(const f32 aRect[4], s32 aPrefab, u32 aColor) override
		{
			(void)aRect;
			(void)aPrefab;
			(void)aColor;
			++myDrawn;
		}
		s32 myDrawn = 0;
	};

	class TVNP_RequestMatchTest : public PLP_HarborMatchTest
	{
	protected:
		void TearDown() override
		{
			for (std::unique_ptr<PLP_Player>* view : { &mySecond, &myFirst })
				if (*view)
					(*view)->GetUnitTable().DeleteAllUnits();
			myBuilder.reset();
			mySecond.reset();
			myFirst.reset();
			myGuis.reset();
			PLP_HarborMatchTest::TearDown();
		}
		// A view of the team in aSlot; with aGuis, over that GUI manager with
		// its game events screen shown.
		std::unique_ptr<PLP_Player> Join(u8 aSlot, TVNP_MessagesGuis* aGuis)
		{
			auto view = std::make_unique<PLP_Player>(HostedViewSetup(aSlot));
			EXPECT_TRUE(view->InitEffects()) << myLog.Joined();
			if (aGuis)
				view->SetGuiManager(aGuis->GetManager());
			EXPECT_TRUE(view->InitMessages()) << myLog.Joined();
			if (aGuis)
			{
				EXPECT_TRUE(aGuis->Activate("GameEvents")) << myLog.Joined();
			}
			PLG_Game* game = myBuilder->GetGame();
			EXPECT_TRUE(game->AddPlayer(view.get()));
			EXPECT_TRUE(game->PlayerHaveFinishedLoading(view.get()));
			EXPECT_TRUE(game->PlayerJoinTeam(view.get(), 1, false, false));
			return view;
		}

		std::unique_ptr<TVNP_MessagesGuis> myGuis;
		std::unique_ptr<PLP_Player> myFirst;
		std::unique_ptr<PLP_Player> mySecond;
	};
}

TEST_F(TVNP_RequestMatchTest, ARequestOnePlacesShowsOnTheOtherWhoseClickAcceptsItOnce)
{
	ASSERT_NE(BuildHarborMatch(false), nullptr) << myLog.Joined();
	// The second player's screens are the ones looked at.
	myGuis = std::make_unique<TVNP_MessagesGuis>();
	ASSERT_TRUE(myGuis->IsLoaded()) << myLog.Joined();
	myFirst = Join(1, nullptr);
	mySecond = Join(2, myGuis.get());
	ASSERT_FALSE(HasFailure());
	ASSERT_NE(myFirst->GetRequests(), nullptr);
	ASSERT_NE(mySecond->GetRequests(), nullptr);
	ASSERT_TRUE(TVNO_Request::IsPersisting(TVNO_Request::REQ_DEFENDHERE));

	// The first places "defend here" on the ground, as its UI handler does.
	PLG_Game* game = myBuilder->GetGame();
	ASSERT_TRUE(game->SendRequest(myFirst.get(), TVNO_Request::REQ_DEFENDHERE, -1, 520.0f, 480.0f, 0, nullptr));
	TVNP_Request& seen = *mySecond->GetRequests();
	ASSERT_EQ(seen.GetRequests().size(), 1u) << myLog.Joined();
	const u32 id = seen.GetRequests()[0]->myId;
	EXPECT_EQ(seen.GetRequests()[0]->mySender, 1u);
	EXPECT_TRUE(seen.HasMarker(id)) << myLog.Joined();
	const TVNP_GameEventsHandler& events = *mySecond->GetGameEvents();
	ASSERT_EQ(events.GetScriptEventCount(), 1u) << myLog.Joined();
	EXPECT_EQ(events.GetScriptEvent(0).myKind, u32(TVNP_GameEventsHandler::KIND_REQUEST));
	EXPECT_EQ(events.GetScriptEvent(0).myKey, id);

	// The second's pointer over the marker's icon, the left button going
	// down: accepted at the host, which tells both views once.
	bool pressedFlag = true;
	seen.GetLinks().myWorldToScreen = [](const QC_Vector3f&, f32& anX, f32& aY) {
		anX = 0.5f;
		aY = 0.5f;
		return true;
	};
	seen.GetLinks().myPointer = [&pressedFlag](f32& anX, f32& aY, bool& aPressedFlag) {
		anX = 0.5f;
		aY = 0.5f;
		aPressedFlag = pressedFlag;
	};
	CountingDrawer drawer;
	const u32 acceptedBefore = myFirst->GetArrivals(245);
	seen.DrawMarkerIcons(&drawer);
	EXPECT_EQ(drawer.myDrawn, 1);
	EXPECT_EQ(myFirst->GetArrivals(245), acceptedBefore + 1);
	EXPECT_EQ(mySecond->GetArrivals(245), acceptedBefore + 1);
	EXPECT_TRUE(seen.GetRequests()[0]->myAcceptedByMeFlag);
	// A second click sends nothing: the host hears the acceptance once.
	seen.DrawMarkerIcons(&drawer);
	EXPECT_EQ(myFirst->GetArrivals(245), acceptedBefore + 1);
	// The sender's own view never accepts its own request.
	ASSERT_EQ(myFirst->GetRequests()->GetRequests().size(), 1u);
	EXPECT_FALSE(myFirst->GetRequests()->GetRequests()[0]->myAcceptedByMeFlag);
}
