// The online main menu drawn on GL (headless, llvmpipe) over the demo's
// online GUIs, skin and online texts, as a logged-in player sees it: the
// frame with its buttons, the main bar, the home page greeting the player
// with the news, the service's logo and a group invitation's notification.
// With TVN_GOLDEN_FOLDER set the frame goes there for check_golden_images.py.
#include "TVNVORN_OnlineGlTest.h"

#include "TVNVORN_HomeScreenHandler.h"
#include "TVNVORN_LogosScreenHandler.h"
#include "TVNVORN_Notification.h"
#include "TVNVORN_VornholdMainScreenHandler.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_DemoSources.h"
#include "QC_ImageFactory.h"
#include "QG_Event.h"
#include "QG_Factory.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_TextLabel.h"
#include "QG_TextList.h"
#include "QN_WriteMessage.h"
#include "QVH_Messaging.h"
#include "QVH_OnlineOptions.h"
#include "QVH_Profile.h"
#include "TVNVORN_OptionsScreenHandler.h"

#include "LogCapture.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace
{
	class TVNVORN_MainMenuGlTest : public TVNVORN_OnlineGlTest
	{
	protected:
		void SetUp() override
		{
			ASSERT_NO_FATAL_FAILURE(OpenStage({"gui/online.ice", "gui/online_menu.ice"}));
			ASSERT_NO_FATAL_FAILURE(LoadTexts());
		}
		void TearDown() override
		{
			myMenu.reset();
			myLogos.reset();
			myNotification.reset();
			QVH_Messaging::Destroy();
			CloseStage();
		}

		QN_WriteMessage myOutgoing{4096};
		QVH_Profile myOwn;
		std::unique_ptr<TVNVORN_Notification> myNotification;
		std::unique_ptr<TVNVORN_LogosScreenHandler> myLogos;
		std::unique_ptr<TVNVORN_VornholdMainScreenHandler> myMenu;
	};
} // namespace

TEST_F(TVNVORN_MainMenuGlTest, TheMenuWithTheHomePageIsDrawn)
{
	myOwn.myName.Assign(u"Sturmvogel");
	myOwn.myProfileId = 7001;
	ASSERT_NE(QVH_Messaging::Create(myOutgoing, &myOwn), nullptr);
	QVH_Profile inviter;
	inviter.myName.Assign(u"Ada");
	inviter.myProfileId = 12;
	QVH_Messaging::GetInstance()->AddProfileToCache(inviter);
	myNotification = std::make_unique<TVNVORN_Notification>(myManager.get());
	myLogos = std::make_unique<TVNVORN_LogosScreenHandler>(myManager.get(), myInfo);
	myMenu = std::make_unique<TVNVORN_VornholdMainScreenHandler>(myManager.get(), myTexts);
	ASSERT_TRUE(myManager->ActivateGui(s32(QC_HashString("Menu_and_Background_KLX")), QG_Event::NoGuiId()))
		<< myLog.Joined();
	myMenu->Hide(false);
	// The news as the web host sends it, with a tag that is not shown.
	TVNVORN_HomeScreenHandler* home = myMenu->GetHomeScreen();
	const std::string news = "Harbor tournament tonight at 20:00.\n<#F00>Server maintenance</> on Sunday.";
	ASSERT_TRUE(home->ReceiveData(news.data(), s32(news.size()), -1));
	home->RequestComplete();
	myMenu->OnGroupInvitation(12, u"group");

	const std::vector<u32> frame = Drawn("online_main_menu");
	// Something is drawn over the whole frame, the home page's news box
	// among it.
	EXPECT_GT(Lit(frame), 640 * 480 / 2);
	QG_Gui* gui = myManager->GetGuiById(s32(QC_HashString("VornholdMain_WIP")));
	EXPECT_EQ(std::u16string(gui->GetWidget<QG_TextLabel>("myText_PlayerInfo", true)->GetText()), u"Welcome, Sturmvogel");
	QC_Str<char16_t> shown;
	ASSERT_TRUE(gui->GetWidget<QG_TextList>("myTextList_News", true)->GetItemText(0, shown));
	EXPECT_EQ(std::u16string(shown.GetText()), u"Harbor tournament tonight at 20:00.\nServer maintenance on Sunday.");
}

// The online options page over the menu, its general tab in front: the
// maps, the content boxes, the automatic match's choices.
TEST_F(TVNVORN_MainMenuGlTest, TheOnlineOptionsPageIsDrawn)
{
	ASSERT_TRUE(myManager->LoadScript("gui/online_options.ice", false)) << myLog.Joined();
	myOwn.myName.Assign(u"Sturmvogel");
	myOwn.myProfileId = 7001;
	ASSERT_NE(QVH_Messaging::Create(myOutgoing, &myOwn), nullptr);
	ASSERT_NE(QVH_OnlineOptions::Create(), nullptr);
	setenv("XDG_DOCUMENTS_DIR", myHome.Path().c_str(), 1);
	myNotification = std::make_unique<TVNVORN_Notification>(myManager.get());
	myLogos = std::make_unique<TVNVORN_LogosScreenHandler>(myManager.get(), myInfo);
	auto options = std::make_unique<TVNVORN_OptionsScreenHandler>(myManager.get(), myTexts, nullptr, nullptr);
	myMenu = std::make_unique<TVNVORN_VornholdMainScreenHandler>(myManager.get(), myTexts);
	ASSERT_TRUE(myManager->ActivateGui(s32(QC_HashString("Menu_and_Background_KLX")), QG_Event::NoGuiId()))
		<< myLog.Joined();
	myMenu->Hide(false);
	ASSERT_TRUE(myManager->ActivateGui(s32(QC_HashString("Menu_VornholdOptions_WIP")), QG_Event::NoGuiId()));
	myMenu->GetBar(TVNVORN_VornholdMainScreenHandler::BAR_OPTIONS).PressPage("myButton_LOGS");
	ASSERT_TRUE(myManager->FindActiveGui(s32(QC_HashString("Vornhold_Options_GENERAL_WIP")))) << myLog.Joined();

	const std::vector<u32> frame = Drawn("online_options");
	EXPECT_GT(Lit(frame), 640 * 480 / 2);
	myMenu.reset();
	options.reset();
	QVH_OnlineOptions::Destroy();
	unsetenv("XDG_DOCUMENTS_DIR");
}
