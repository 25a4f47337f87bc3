// The clan pop-up drawn on GL (headless, llvmpipe) over the demo's online
// GUIs, skin, texts and decoration pictures, as a clan's leader sees his own
// clan: the header with its buttons, the overview with the roster and the
// eight clan medals at every level with their stars. With TVN_GOLDEN_FOLDER
// set the frame goes there for check_golden_images.py.
#include "TVNVORN_OnlineGlTest.h"

#include "TVNVORN_ClanOverviewScreenHandler.h"
#include "TVNVORN_ClanPopUpScreenHandler.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_DemoSources.h"
#include "QC_ImageFactory.h"
#include "QG_Event.h"
#include "QG_Factory.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QN_WriteMessage.h"
#include "QVH_ClanInfo.h"
#include "QVH_Messaging.h"
#include "QVH_Profile.h"
#include "QVH_ServerTracker.h"
#include "QVH_TestMessages.h"

#include "LogCapture.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace
{
	class TVNVORN_ClanPopUpGlTest : public TVNVORN_OnlineGlTest
	{
	protected:
		void TearDown() override
		{
			QVH_ServerTracker::Destroy();
			QVH_Messaging::Destroy();
			CloseStage();
		}

		QN_WriteMessage myOutgoing{4096};
		QN_WriteMessage myTrackerOut{4096};
		QVH_Profile myOwn;
	};
} // namespace

TEST_F(TVNVORN_ClanPopUpGlTest, TheOverviewShowsTheEightMedalsWithTheirStars)
{
	ASSERT_NO_FATAL_FAILURE(OpenStage({"gui/online_clan.ice", "gui/online_profile.ice", "gui/online_guestbook.ice"}));
	ASSERT_NO_FATAL_FAILURE(LoadTexts());

	myOwn = QVH_Test::MakeProfile(u"Sturmvogel", 7001, 40, 1, 5, 1);
	ASSERT_NE(QVH_Messaging::Create(myOutgoing, &myOwn), nullptr);
	ASSERT_NE(QVH_ServerTracker::Create(myTrackerOut), nullptr);
	{
		TVNVORN_ClanPopUpScreenHandler popUp(myManager.get(), nullptr, myTexts, myTexts);
		popUp.DisplayClan(40);
		QVH_ClanInfo clan;
		clan.myClanId = 40;
		clan.myName.Assign(u"Iron Wolves");
		clan.myTag.Assign(u"IW");
		clan.myMotto.Assign(u"Hold the line");
		clan.myMessageOfTheDay.Assign(u"Practice at eight");
		const char16_t* const names[] = {u"Sturmvogel", u"Ada", u"Brann", u"Corvin"};
		const u8 ranks[] = {1, 2, 3, 4};
		for (u32 at = 0; at < 4; ++at)
		{
			QVH_Messaging::GetInstance()->AddProfileToCache(QVH_Test::MakeProfile(names[at], 7001 + at, 40, 1, 3, ranks[at]));
			clan.myMembers.Add(7001 + at);
		}
		clan.myPlayerOfTheWeek = 7002;
		popUp.OnFullClanInfoResponse(clan);
		// Medal n: level n mod 4 with n mod 4 stars (gold with three stars
		// twice).
		QVH_IDecorationListener::DecorationList medals;
		medals.myId = 40;
		for (u8 at = 0; at < 8; ++at)
			medals.myEntries.push_back({u8(at % 4), u8(at % 4)});
		auto* overview = static_cast<TVNVORN_ClanOverviewScreenHandler*>(popUp.GetPage(TVNVORN_ClanPopUpScreenHandler::PAGE_OVERVIEW));
		overview->ReceiveClanMedals(medals);
		ASSERT_FALSE(overview->IsHidden()) << myLog.Joined();
		EXPECT_GT(Lit(Drawn("online_clan_overview")), 640 * 480 / 4);
	}
}
