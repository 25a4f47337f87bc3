// The loading screen's chat without a connected voice-chat client: hidden,
// yet the match's chat so far fills its history, and a text left unsent
// comes back at the next loading screen.
#include "PL_FrontEndTestSupport.h"

#include "PLP_ChatManager.h"
#include "PL_LoadingScreenHandler.h"
#include "QG_EditableText.h"
#include "QG_TextList.h"

#include <string>

namespace
{
	TEST_F(PL_FrontEndTest, TheLoadingChatKeepsTheMatchsLinesAndTheUnsentTextAndHidesWithoutAVoiceClient)
	{
		PLP_ChatManager::ClearChatLog();
		PLP_ChatManager::SetUnsentChatText(nullptr);
		for (s32 i = 0; i < 120; ++i)
			PLP_ChatManager::AppendToChatLog(u"line " + std::u16string(1, char16_t(u'a' + i % 26)));
		PL_GlobalGui& screens = MakeScreens("", "");
		ASSERT_TRUE(screens.ShowLoadingScreen(nullptr, true));
		QG_Gui* gui = myManager->GetGuiById(s32(QC_HashString("Loading")));
		auto* history = gui->GetWidget<QG_TextList>("ChatHistory", true);
		auto* input = gui->GetWidget<QG_TextInput>("ChatBox", true);
		ASSERT_TRUE(history && input);
		// The log keeps its last 100 lines, all in the history.
		EXPECT_EQ(100u, PLP_ChatManager::GetChatLog().size());
		EXPECT_EQ(100, history->GetItemCount());
		EXPECT_FALSE(PL_LoadingScreenHandler::GetInstance()->IsChatShown());

		input->SetText(u"gg, see you on the pier");
		(void)myManager->DeactivateAllGuis();
		ASSERT_NE(nullptr, PLP_ChatManager::GetUnsentChatText());
		ASSERT_TRUE(screens.ShowLoadingScreen(nullptr, true));
		EXPECT_EQ(std::u16string(u"gg, see you on the pier"), input->GetText());
		input->Clear();
		(void)myManager->DeactivateAllGuis();
		EXPECT_EQ(nullptr, PLP_ChatManager::GetUnsentChatText());
		PLP_ChatManager::ClearChatLog();
	}
}
