// The text lines of the voice chat: a line another player's voice client
// sends goes to the voice server, which relays it to every client; the
// view's frame takes what its match's voice chat received and shows each
// line as a chat line. A voice server and two players' voice chats run in
// the process over loopback, each client on its own thread with a fake
// audio device.
#include "PLP_PlayerViewTestSupport.h"

#include "PLP_ChatManager.h"
#include "PLP_VoiceChat.h"
#include "PLP_VoiceServerTestSupport.h"
#include "QS2_Engine.h"
#include "QS2_MilesEngine.h"
#include "QS2_Utility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace QN_Test;

namespace
{
	class PLP_PlayerVoiceLinesTest : public PLP_PlayerViewTest
	{
	protected:
		enum : u8
		{
			LOCAL = 0,
			OTHER = 1,
			NUM = 2,
		};
		void SetUp() override
		{
			PLP_PlayerViewTest::SetUp();
			myClock.mySleepAdvancesFlag = false;
			QS2_MilesEngine::ourRenderOnDemandFlag = true;
			ASSERT_TRUE(QS2_MilesEngine::Create("", 2, nullptr));
			myVoice.Start({ 1, 1 });
			PLP_ChatManager::ClearChatLog();
		}
		void TearDown() override
		{
			PLP_VoiceChat::SetCurrent(nullptr);
			myView.reset();
			myVoice.Stop();
			QS2_Utility::DestroyAll();
			QS2_Engine::Shutdown();
			QS2_MilesEngine::ourRenderOnDemandFlag = false;
			PLP_ChatManager::ClearChatLog();
			PLP_PlayerViewTest::TearDown();
		}
		static bool ChatLogHas(const std::u16string& aLine)
		{
			const std::vector<std::u16string>& log = PLP_ChatManager::GetChatLog();
			return std::count(log.begin(), log.end(), aLine) > 0;
		}

		ScriptedNetClock myClock;
		PLP_VoiceServerTestSupport<NUM> myVoice;
		PLP_VoiceChat (&myChats)[NUM] = myVoice.myChats;
	};
}

// The other player's line reaches the local voice chat; the view's frames
// show it once, as it was sent, and a second line after it.
TEST_F(PLP_PlayerVoiceLinesTest, ALineTheVoiceServerRelaysIsShownOnceAsAChatLine)
{
	PLP_Player& view = LoadView(true);
	view.SetLoadingDone();
	PLP_VoiceChat::SetCurrent(&myChats[LOCAL]);
	const std::u16string line = u"<Quartermaster> the pier holds";
	myChats[OTHER].SetLocalName(line.c_str());
	f32 now = 100.0f;
	ASSERT_TRUE(WaitFor([&] {
		myClock.Advance(10);
		QI_Time::ourCurrentTime = now += 0.25f;
		EXPECT_EQ(view.Update(true), PLP_Player::PLAYER_OK);
		return ChatLogHas(line);
	}));
	EXPECT_EQ(std::count(PLP_ChatManager::GetChatLog().begin(), PLP_ChatManager::GetChatLog().end(), line), 1);

	const std::u16string second = u"<Quartermaster> moving up";
	myChats[OTHER].SetLocalName(second.c_str());
	ASSERT_TRUE(WaitFor([&] {
		myClock.Advance(10);
		QI_Time::ourCurrentTime = now += 0.25f;
		EXPECT_EQ(view.Update(true), PLP_Player::PLAYER_OK);
		return ChatLogHas(second);
	}));
	const std::vector<std::u16string>& log = PLP_ChatManager::GetChatLog();
	EXPECT_EQ(std::count(log.begin(), log.end(), line), 1);
	EXPECT_EQ(log.back(), second);
}
