// The chat panel drawn on GL (headless, llvmpipe) over the demo's online
// GUIs, skin and texts, as a logged-in player sees it: the session logs in
// to the test service (tools/onlinesvc) on the scripted clock, the chat
// button shows the panel with the public rooms it joined, and a player's
// line "<#F00>x</>" is shown as the plain text "x" (his name in its colour).
// With TVN_GOLDEN_FOLDER set the frame goes there for check_golden_images.py.
#include "TVNVORN_OnlineGlTest.h"

#include "PLVORN_Client.h"
#include "PLVORN_TestProcessState.h"
#include "TVNVORN_TvNChatScreenHandler.h"
#include "TVNVORN_VornholdMainScreenHandler.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_DemoSources.h"
#include "PLCO_OptionList.h"
#include "QC_ImageFactory.h"
#include "QG_Event.h"
#include "QG_Factory.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_TextList.h"
#include "QN_Message.h"
#include "QVH_AccountProxy.h"
#include "QVH_Messaging.h"
#include "QVH_OnlineSettings.h"
#include "QVH_Profile.h"
#include "QVH_TestClock.h"
#include "QVH_TestService.h"

#include "LogCapture.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

namespace
{
	class PLVORN_ChatGlTest : public TVNVORN_OnlineGlTest
	{
	protected:
		void SetUp() override
		{
			ASSERT_TRUE(myService.IsRunning());
			myZone.Set("TZ", "UTC");
			tzset();
			ASSERT_NO_FATAL_FAILURE(
				OpenStage({"gui/online.ice", "gui/online_menu.ice", "gui/online_chat.ice", "gui/online_contacts.ice"}));

			// 20:15 UTC, the lines' time of day.
			myClock.mySeconds = 1767225600 + 20 * 3600 + 15 * 60;
			myProcess.Enter(myHome.Path(), myClock, myService.GetPort());
			mySession.reset(PLVORN_Client::Create(myDirectory->GetDataRoot(), myManager.get(), &myErrors, nullptr));
			ASSERT_NE(mySession, nullptr) << myLog.Joined();
			// The data's account hosts give way to the test service's.
			myProcess.PointAtService(myService.GetPort());
		}
		void TearDown() override
		{
			mySession.reset();
			myProcess.Leave();
			CloseStage();
			myZone.Restore();
			tzset();
		}
		bool Pump(const std::function<bool()>& aDone)
		{
			return QVH_TestService::PumpUntil([this] { (void)mySession->Update(); }, aDone);
		}

		QVH_TestService myService;
		TVNVORN_SavedEnv myZone;
		QVH_TestClock myClock;
		PLVORN_TestProcessState myProcess;
		PLCO_OptionList myErrors;
		std::unique_ptr<PLVORN_Client> mySession;
	};
} // namespace

TEST_F(PLVORN_ChatGlTest, ThePanelShowsAPlayersMarkupAsText)
{
	mySession->Login("player@example.org", u"hunter2-secret", 7001);
	ASSERT_TRUE(Pump([this] { return mySession->IsLoggedIn(); })) << myLog.Joined();
	ASSERT_TRUE(Pump([this] { return myService.Request(R"({"op": "journal"})").find("sent 106") != std::string::npos; }));
	(void)myService.Must(R"({"op": "social_login", "client": 1, "id": 7001, "name": "Tester"})");
	(void)myService.Must(R"({"op": "messaging_send", "client": 1, "messages": [{"number": 106}]})");
	ASSERT_TRUE(Pump([this] { return myLog.Contains("Showing vornhold GUI's"); })) << myLog.Joined();
	TVNVORN_VornholdMainScreenHandler* menu = TVNVORN_VornholdMainScreenHandler::GetInstance();
	TVNVORN_TvNChatScreenHandler* chat = TVNVORN_TvNChatScreenHandler::GetInstance();
	ASSERT_NE(menu, nullptr);
	ASSERT_NE(chat, nullptr);
	menu->ShowScreen(chat);
	ASSERT_TRUE(Pump([&] { return chat->GetRoomCount() == 3; })) << myLog.Joined();
	for (u32 index = 0; index < chat->GetRoomCount(); ++index)
		if (chat->GetRoom(index)->myName == u"Lobby")
			chat->SelectRoom(s32(index), true);
	QVH_Profile brann;
	brann.myName.Assign(u"Brann");
	brann.myProfileId = 2000;
	brann.myOnlineStatus = 1;
	QVH_Messaging::GetInstance()->AddProfileToCache(brann);
	chat->ReceiveChatUserInRoom(u"Lobby", brann);
	chat->ReceiveChatMessage(u"Lobby", brann, u"<#F00>x</>");
	chat->ReceiveChatMessage(u"Lobby", brann, u"well met");
	ASSERT_TRUE(chat->Update());

	const std::vector<u32> frame = Drawn("online_chat");
	EXPECT_GT(Lit(frame), 640 * 480 / 2);
	QG_Gui* gui = myManager->GetGuiById(s32(QC_HashString("VornholdChat_WIP")));
	QC_Str<char16_t> shown;
	ASSERT_TRUE(gui->GetWidget<QG_TextList>("myTextList_ChatText", true)->GetItemText(0, shown));
	const std::u16string line = shown.GetText();
	ASSERT_EQ(line.substr(0, 6), u"20:15 ");
	EXPECT_EQ(line.substr(line.find(u"Brann</>")), u"Brann</>: x");
}
