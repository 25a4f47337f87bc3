// The chat commands with the demo's texts through the real manager and a
// loaded view of the harbor: what each typed line shows in the chat log and
// sends to the game; registration of duplicate triggers; the chat, private
// and system lines the view shows; the vote events forwarded; and a system
// line recorded for replays.
#include "PLP_PlayerViewTestSupport.h"

#include "PLP_ChatManager.h"
#include "TVNP_VoteHandler.h"

#include "Ice.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_RecordingGame.h"
#include "QC_StrConvert.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
	std::string locNarrow(const std::u16string& aText)
	{
		QC_Str<char> narrow;
		QC_WideToUtf8(narrow, aText.c_str());
		return narrow.GetText() ? narrow.GetText() : "";
	}

	std::u16string locWide(const std::string& aText)
	{
		QC_Str<char16_t> wide;
		QC_Utf8ToWide(wide, aText.c_str());
		return wide.GetText() ? wide.GetText() : u"";
	}

	class PLP_ChatManagerTest : public PLP_PlayerViewTest
	{
	protected:
		void SetUp() override
		{
			PLP_PlayerViewTest::SetUp();
			myTextFile.Reset(Ice::Create("gametext.ice"));
			myGameText = Ice::GetMember(myTextFile, "myGameText", Ice::FAIL_SILENT);
			ASSERT_NE(myGameText, nullptr) << myLog.Joined();
			ASSERT_TRUE(PLP_ChatManager::Create(myGameText)) << myLog.Joined();
			PLP_ChatManager::ClearChatLog();
		}
		void TearDown() override
		{
			myView.reset();
			PLP_ChatManager::Destroy();
			PLP_ChatManager::ClearChatLog();
			myTextFile.Reset(nullptr);
			PLP_PlayerViewTest::TearDown();
		}
		// A loaded network view of slot 0 ("Harbor Master") with "Bob" in
		// slot 3, commanding the recording game.
		PLP_Player& ChatView()
		{
			PLP_Player& view = LoadView(true);
			PLP_PlayerTestAccess::SetGame(view, &myGame);
			myTable->GetPlayer(0)->SetName(u"Harbor Master");
			myTable->GetPlayer(3)->SetName(u"Bob");
			PLP_ChatManager::ClearChatLog();
			return view;
		}
		std::vector<std::string> ChatLog()
		{
			std::vector<std::string> lines;
			for (const std::u16string& line : PLP_ChatManager::GetChatLog())
				lines.push_back(locNarrow(line));
			return lines;
		}

		IceOwner myTextFile;
		const Ice* myGameText = nullptr;
		PLCO_RecordingGame myGame{ false };
	};
}

// Every command of the demo's data with its arguments, errors and usage:
// the lines shown (system lines with the client prefix "* ", the whisper
// echo without) and the commands sent to the game.
TEST_F(PLP_ChatManagerTest, ChatLinesRunTheirCommandsAndShowTheirFeedback)
{
	PLP_Player& view = ChatView();
	PLP_ChatManager* chat = PLP_ChatManager::GetInstance();
	ASSERT_NE(chat, nullptr);
	EXPECT_EQ(chat->GetHandlerCount(), 6);

	struct Case
	{
		const char* myLine;
		bool myCommandFlag;
		std::vector<std::string> myShown;
		std::vector<std::string> mySent;
	};
	const Case cases[] = {
		{ "hello all", false, {}, {} },
		// A space before the slash: ordinary chat.
		{ " /all hi", false, {}, {} },
		{ "/all hi there", true, {}, { "SendChat" } },
		// Another letter case still selects the command.
		{ "/TEAM push left", true, {}, { "SendChat" } },
		{ "/all", true, {}, {} },
		{ "/", true, { "* No command given. Type /help for the commands." }, {} },
		{ "/  ", true, { "* No command given. Type /help for the commands." }, {} },
		{ "/sail away", true, { "* Unknown command 'sail'. Type /help for the commands." }, {} },
		// The help word alone asks for usage; with more text it is sent.
		{ "/all help", true, { "* Usage: /all <message>: chat to every player" }, {} },
		{ "/all help me", true, {}, { "SendChat" } },
		{ "/w Bob meet at the pier", true, { "To Bob: meet at the pier" }, { "SendChatPrivate" } },
		{ "/whisper bob  quiet", true, { "To Bob: quiet" }, { "SendChatPrivate" } },
		{ "/w Nobody hi", true, { "* There is no player of that name." }, {} },
		{ "/w Bob", true, {}, {} },
		{ "/w harbor hi", true, { "* There is no player of that name." }, {} },
		{ "/w", true, { "* Could not run the command 'w'.", "* Usage: /whisper <player> <message>: a private message" }, {} },
		{ "/help", true, { "* Commands: /all, /team, /whisper, /help, /quit" }, {} },
		{ "/help whatever", true, { "* Commands: /all, /team, /whisper, /help, /quit" }, {} },
		{ "/quit now", true, { "* Could not run the command 'quit'.", "* Usage: /quit: leave the game; /quit menu: leave the match" }, {} },
		{ "/quit MENU", true, {}, { "SetPauseState", "ExitGame" } },
		{ "/harbormaster", true, {}, {} },
	};
	for (const Case& entry : cases)
	{
		PLP_ChatManager::ClearChatLog();
		myGame.myCalls.clear();
		EXPECT_EQ(chat->ProcessChatLine(locWide(entry.myLine).c_str()), entry.myCommandFlag) << entry.myLine;
		EXPECT_EQ(ChatLog(), entry.myShown) << entry.myLine;
		EXPECT_EQ(myGame.myCalls, entry.mySent) << entry.myLine;
	}
	EXPECT_EQ(view.GetExitRequest(), 0);
	EXPECT_TRUE(chat->ProcessChatLine(u"/quit"));
	EXPECT_EQ(view.GetExitRequest(), s32(PLP_Player::PLAYER_EXIT_APP));
	EXPECT_FALSE(chat->ProcessChatLine(nullptr));
}

// A whisper to oneself sends and shows nothing; without a view the command
// words are still consumed.
TEST_F(PLP_ChatManagerTest, AWhisperToOneselfSendsNothing)
{
	ChatView();
	PLP_ChatManager* chat = PLP_ChatManager::GetInstance();
	EXPECT_TRUE(chat->ProcessChatLine(u"/w harbor master hi"));
	EXPECT_TRUE(chat->ProcessChatLine(u"/w Harbor"));
	// "Harbor Master" has a space: the first word is the name "Harbor".
	EXPECT_EQ(ChatLog(), (std::vector<std::string>{ "* There is no player of that name.", "* There is no player of that name." }));
	myTable->GetPlayer(0)->SetName(u"Skipper");
	PLP_ChatManager::ClearChatLog();
	EXPECT_TRUE(chat->ProcessChatLine(u"/w skipper hello me"));
	EXPECT_TRUE(ChatLog().empty());
	EXPECT_TRUE(myGame.myCalls.empty());
}

// Handlers whose triggers are missing in the data have empty triggers: the
// second is rejected as registered already, the first keeps the word.
TEST_F(PLP_ChatManagerTest, ADuplicateTriggerIsRejectedAtRegistration)
{
	class Probe : public PLP_ChatManager::CommandHandler
	{
	public:
		bool Init(const Ice* aTextNode) override
		{
			if (!CommandHandler::Init(aTextNode))
				return false;
			PrivAddTrigger(aTextNode, "myChatCommandTriggers.myNoSuchTrigger");
			return true;
		}
		bool Execute(const std::u16string&) override { return true; }
	};
	PLP_ChatManager* chat = PLP_ChatManager::GetInstance();
	EXPECT_TRUE(chat->RegisterStandardHandler(myGameText, new Probe));
	EXPECT_FALSE(chat->RegisterStandardHandler(myGameText, new Probe));
	EXPECT_NE(myLog.Joined().find("is already registered"), std::string::npos) << myLog.Joined();
	EXPECT_EQ(chat->GetHandlerCount(), 7);
	// A trigger of another letter case is the same word.
	class Shout : public Probe
	{
	public:
		bool Init(const Ice* aTextNode) override
		{
			myTriggers.push_back(u"ALL");
			return aTextNode != nullptr;
		}
	};
	EXPECT_FALSE(chat->RegisterStandardHandler(myGameText, new Shout));
	EXPECT_FALSE(PLP_ChatManager::Create(nullptr));
	EXPECT_EQ(PLP_ChatManager::GetInstance(), nullptr);
}

// Localised formats are data: only "%s" and "%%" are filled; any other
// conversion, or more "%s" than values, shows the text as written.
TEST_F(PLP_ChatManagerTest, FormatsFillOnlyTextConversions)
{
	struct Case
	{
		const char16_t* myFormat;
		std::vector<std::u16string> myValues;
		const char16_t* myResult;
	};
	const Case cases[] = {
		{ u"From %s: %s", { u"Bob", u"hi" }, u"From Bob: hi" },
		{ u"100%% sure: %s", { u"yes" }, u"100% sure: yes" },
		{ u"%s%n", { u"x" }, u"%s%n" },
		{ u"%d lines", { u"3" }, u"%d lines" },
		{ u"%s and %s", { u"one" }, u"%s and %s" },
		{ u"trailing %", {}, u"trailing %" },
		{ u"", { u"unused" }, u"" },
	};
	for (const Case& entry : cases)
		EXPECT_EQ(PLP_ChatManager::Format(entry.myFormat, entry.myValues), std::u16string(entry.myResult))
			<< locNarrow(entry.myFormat);
}

// The chat events of the view: team and all chat with their prefixes,
// private messages, system lines with and without the client prefix; the
// vote events reach the vote handler; a system line is recorded first.
TEST_F(PLP_ChatManagerTest, ChatEventsShowTheirLinesAndVotesReachTheVoteHandler)
{
	PLP_Player& view = ChatView();
	const PLCO_PlayerInfo* bob = myTable->GetPlayer(3);
	EXPECT_TRUE(view.PlayerReceiveChat(bob, u"hold the bridge", true));
	EXPECT_TRUE(view.PlayerReceiveChat(bob, u"gg", false));
	EXPECT_TRUE(view.PlayerReceiveChatPrivate(bob, u"psst"));
	EXPECT_TRUE(view.PlayerReceiveSystemMessage(u"Server restarts soon", false));
	EXPECT_TRUE(view.PlayerReceiveSystemMessage(u"Camera stored", true));
	EXPECT_EQ(ChatLog(), (std::vector<std::string>{ "[Team] <Bob> hold the bridge", "[All]<Bob> gg", "From Bob: psst",
							 "Server restarts soon", "* Camera stored" }));

	EXPECT_TRUE(view.MakeVote(3, 2, 0, 5, 0.0f, "kick"));
	EXPECT_TRUE(view.GetVoteHandler().IsVoteInProgress());
	EXPECT_EQ(view.GetVoteHandler().GetVoteType(), 2);
	EXPECT_TRUE(view.Vote(4, true));
	EXPECT_EQ(view.GetVoteHandler().GetYesCount(), 2u);
	EXPECT_TRUE(view.VoteEnded(2, 0, 5, 0.0f, "kick", false));
	EXPECT_FALSE(view.GetVoteHandler().IsVoteInProgress());
}
