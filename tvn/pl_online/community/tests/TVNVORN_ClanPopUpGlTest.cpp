// The clan pop-up drawn on GL (headless, llvmpipe) over the demo's online
// GUIs, skin, texts and decoration pictures, as a clan's leader sees his own
// clan: the header with its buttons, the overview with the roster and the
// eight clan medals at every level with their stars. With TVN_GOLDEN_FOLDER
// set the frame goes there for check_golden_images.py.
#include "PL3D_RenderFrameFixture.h"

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
	// Goes back to the test's folder however the case ends.
	class TVNVORN_ClanPopUpGlTest : public ::testing::Test
	{
	protected:
		void TearDown() override { std::filesystem::current_path(myOldFolder); }

		std::filesystem::path myOldFolder = std::filesystem::current_path();
	};
} // namespace

TEST_F(TVNVORN_ClanPopUpGlTest, TheOverviewShowsTheEightMedalsWithTheirStars)
{
	LogCapture log;
	TestTempFolder folder;
	TestTempFolder home;
	PLCO_CopyDemoSources(folder.Path());
	std::filesystem::current_path(folder.Path());
	ASSERT_TRUE(QC_ImageFactory::Create());
	PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	ASSERT_NE(nullptr, directory) << log.Joined();
	PLCO_GameOptions options;
	ASSERT_NO_FATAL_FAILURE(CreateGlEngine(options, home)) << log.Joined();
	QG_GuiDrawer::SetInstance(nullptr);
	ASSERT_NE(nullptr, QG_GuiDrawer::Create("gui/skins/demo.ice")) << log.Joined();
	QG_Factory factory;
	factory.RegisterDefaultKinds();
	auto manager = std::make_unique<QG_Manager>(factory);
	for (const char* file : {"gui/online_clan.ice", "gui/online_profile.ice", "gui/online_guestbook.ice"})
		ASSERT_TRUE(manager->LoadScript(file, false)) << file << log.Joined();
	const Ice* info = Ice::GetMember(directory->GetDataRoot(), "myVornholdInfo", Ice::FAIL_LOG);
	Ice* textFile = Ice::Create(Ice::GetMemberValue(info, "myVornholdTextFile", Ice::FAIL_LOG));
	const Ice* texts = Ice::GetMember(textFile, "myVornholdText", Ice::FAIL_LOG);
	ASSERT_NE(texts, nullptr) << log.Joined();

	QN_WriteMessage outgoing{4096};
	QN_WriteMessage trackerOut{4096};
	QVH_Profile own = QVH_Test::MakeProfile(u"Sturmvogel", 7001, 40, 1, 5, 1);
	ASSERT_NE(QVH_Messaging::Create(outgoing, &own), nullptr);
	ASSERT_NE(QVH_ServerTracker::Create(trackerOut), nullptr);
	{
		TVNVORN_ClanPopUpScreenHandler popUp(manager.get(), nullptr, texts, texts);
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
		ASSERT_FALSE(overview->IsHidden()) << log.Joined();
		manager->Draw();
		const std::vector<u32> frame = PL3D_RenderFrameTest::DrawFrameOf(*PL3D_Render::GetInstance(), "online_clan_overview", log);
		s32 lit = 0;
		for (const u32 pixel : frame)
			lit += (pixel & 0xFFFFFF) != 0 ? 1 : 0;
		EXPECT_GT(lit, 640 * 480 / 4);
	}
	QVH_ServerTracker::Destroy();
	QVH_Messaging::Destroy();
	Ice::DeleteOwned(&textFile);
	manager.reset();
	QG_GuiDrawer::Destroy();
	DestroyGlEngine();
	PLCO_DataDirectory::Destroy();
	QC_ImageFactory::Destroy();
}
