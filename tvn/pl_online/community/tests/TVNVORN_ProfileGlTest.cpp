// The profile pop-up on its medals page drawn on GL (headless, llvmpipe)
// over the demo's GUIs, skin, online texts and decoration pictures: a
// player with medals at every level and star count, his clan's medals below.
// With TVN_GOLDEN_FOLDER set the frame goes there for check_golden_images.py.
#include "PL3D_RenderFrameFixture.h"

#include "TVNVORN_ProfileMedalsScreenHandler.h"
#include "TVNVORN_ProfilePopUpScreenHandler.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_DemoSources.h"
#include "QC_ImageFactory.h"
#include "QG_Event.h"
#include "QG_Factory.h"
#include "QG_Manager.h"
#include "QN_WriteMessage.h"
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

TEST(TVNVORN_ProfileGlTest, TheMedalsPageIsDrawn)
{
	LogCapture log;
	TestTempFolder folder;
	TestTempFolder home;
	const std::filesystem::path oldFolder = std::filesystem::current_path();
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
	for (const char* file : {"gui/online_profile.ice", "gui/online_guestbook.ice"})
		ASSERT_TRUE(manager->LoadScript(file, false)) << file << log.Joined();
	const Ice* info = Ice::GetMember(directory->GetDataRoot(), "myVornholdInfo", Ice::FAIL_LOG);
	Ice* textFile = Ice::Create(Ice::GetMemberValue(info, "myVornholdTextFile", Ice::FAIL_LOG));
	const Ice* texts = Ice::GetMember(textFile, "myVornholdText", Ice::FAIL_LOG);
	ASSERT_NE(texts, nullptr) << log.Joined();

	QVH_Test::BareValues bare;
	QN_WriteMessage outgoing{QVH_Test::CAPACITY};
	QN_WriteMessage trackerOut{QVH_Test::CAPACITY};
	QVH_Profile own;
	own.myName.Assign(u"Sturmvogel");
	own.myProfileId = 7001;
	ASSERT_NE(QVH_Messaging::Create(outgoing, &own), nullptr);
	ASSERT_NE(QVH_ServerTracker::Create(trackerOut), nullptr);
	QVH_Profile player;
	player.myName.Assign(u"Brid");
	player.myProfileId = 88;
	player.myClanId = 45;
	player.myRank = 6;
	player.myOnlineStatus = 1;
	QVH_Messaging::GetInstance()->AddProfileToCache(player);
	auto popUp = std::make_unique<TVNVORN_ProfilePopUpScreenHandler>(manager.get(), nullptr, texts, texts);
	ASSERT_TRUE(manager->ActivateGui(popUp->GetGuiId(), QG_Event::NoGuiId())) << log.Joined();
	popUp->DisplayProfile(88);
	QVH_IDecorationListener::DecorationList medals;
	medals.myId = 88;
	for (u8 n = 0; n < 19; ++n)
		medals.myEntries.push_back({u8(n % 4), u8(n % 4 == 0 ? 0 : n / 4 % 4)});
	QVH_IDecorationListener::DecorationList clan;
	clan.myId = 45;
	for (u8 n = 0; n < 8; ++n)
		clan.myEntries.push_back({u8(3 - n % 4), u8(n % 4)});
	popUp->GetMedalsPage()->ReceiveClanMedals(clan);
	popUp->GetMedalsPage()->ReceivePlayerMedals(medals);
	QVH_IPlayerLadderListener::Page ladder;
	// The display's ladder request, the first the tracker sent.
	const std::vector<u8> sent = QVH_Test::PayloadsOf(QVH_Test::BytesOf(trackerOut));
	ASSERT_GE(sent.size(), 18u);
	ladder.myRequestId = sent[14] | (sent[15] << 8) | (sent[16] << 16) | (u32(sent[17]) << 24);
	ladder.myFirstPlace = 12;
	ladder.myEntries.resize(1);
	ladder.myEntries[0].myProfile.myProfileId = 88;
	popUp->ReceivePlayerLadder(ladder);
	QVH_ProfileEditableVariablesProtocol::Editables editables;
	editables.myMotto.Assign(u"Hold the line");
	editables.myHomepage.Assign(u"example.org/brid");
	popUp->ReceiveProfileEditables(editables);
	EXPECT_TRUE(popUp->Update());
	EXPECT_FALSE(popUp->GetMedalsPage()->IsHidden());

	manager->Draw();
	const std::vector<u32> frame =
		PL3D_RenderFrameTest::DrawFrameOf(*PL3D_Render::GetInstance(), "online_profile_medals", log);
	s32 lit = 0;
	for (const u32 pixel : frame)
		lit += (pixel & 0xFFFFFF) != 0 ? 1 : 0;
	EXPECT_GT(lit, 640 * 480 / 4);

	popUp.reset();
	QVH_ServerTracker::Destroy();
	QVH_Messaging::Destroy();
	Ice::DeleteOwned(&textFile);
	manager.reset();
	QG_GuiDrawer::Destroy();
	DestroyGlEngine();
	PLCO_DataDirectory::Destroy();
	QC_ImageFactory::Destroy();
	std::filesystem::current_path(oldFolder);
}
