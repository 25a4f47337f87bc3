// The contacts panel, its profile context menu and name colours, the
// instant message windows, the clan message pop-up and the abuse report on
// the GUI file data/gui/online_contacts.zadiv (compiled without its skin,
// over the GUI tests' logging drawer) with the demo's online texts. The
// messaging service writes into a message the test reads back and hears
// what the test lays out by hand; times come from the scripted clock.
#include "PLP_MessageIndicator.h"
#include "TVNVORN_AbuseReportScreenHandler.h"
#include "TVNVORN_ClanMessagePopupScreenHandler.h"
#include "TVNVORN_ClanSearchScreenHandler.h"
#include "TVNVORN_ContactsScreenHandler.h"
#include "TVNVORN_InstantMessageHistory.h"
#include "TVNVORN_InstantMessageScreenHandler.h"
#include "TVNVORN_OnlineGuiTest.h"
#include "TVNVORN_ProfileFindScreenHandler.h"
#include "TVNVORN_VornholdMainScreenHandler.h"

#include "Ice.h"
#include "LogCapture.h"
#include "QG_Button.h"
#include "QG_CheckBox.h"
#include "QG_ContextMenu.h"
#include "QG_EditableText.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_MultiColumnTextList.h"
#include "QG_TestSupport.h"
#include "QG_TextLabel.h"
#include "QG_TextList.h"
#include "QI_Time.h"
#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"
#include "QVH_Messaging.h"
#include "QVH_OnlineOptions.h"
#include "QVH_Profile.h"
#include "QVH_TestClock.h"
#include "QVH_TestMessages.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
	using QVH_Test::Payload;

	// The players of the tests; the local player is Ada (77), a clan leader
	// of clan 500 playing on server 9.
	constexpr u32 ADA = 77;
	constexpr u32 FRIEND = 101; // Bea, online, no clan; also an acquaintance
	constexpr u32 CLANMATE = 102; // Cid, clan 500, on Ada's server
	constexpr u32 STRANGER = 103; // Dag, leader of clan 600 on server 12, ignored
	constexpr u32 ACQUAINTANCE = 104; // Eve, offline
	constexpr u32 WRITER = 105; // Fin, wrote without being a contact

	class TVNVORN_ContactsTest : public TVNVORN_OnlineGuiTest
	{
	protected:
		void SetUp() override
		{
			ASSERT_NO_FATAL_FAILURE(SetUpOnline({"DialogBack", "TitlePlate", "ButtonUp", "ButtonInside", "ButtonDown",
				"ContextBack", "ContextSelected"}));
			std::filesystem::copy_file(TVN_SOURCE_DIR "/data/types/onlinecontacts.zadiv",
				myFixture.myFolder.Path() + "/types/onlinecontacts.zadiv");
			ASSERT_NO_FATAL_FAILURE(LoadOnlineGui("online_contacts"));
			myLookFile = Ice::Create("online_contacts.ice");
			ASSERT_NE(myLookFile, nullptr);
			QVH_OnlineOptions* options = QVH_OnlineOptions::Create();
			ASSERT_NE(options, nullptr);
			options->myMessagesFromEveryone = 1;

			myOwn = QVH_Test::MakeProfile(u"Ada", ADA, 500, 9, 3, QVH_Profile::CLAN_RANK_LEADER);
			myMessaging = QVH_Messaging::Create(myOutgoing, &myOwn);
			ASSERT_NE(myMessaging, nullptr);
			for (const QVH_Profile& profile : {myOwn, QVH_Test::MakeProfile(u"Bea", FRIEND, 0, 1, 2, 0),
					 QVH_Test::MakeProfile(u"Cid", CLANMATE, 500, 9, 4, QVH_Profile::CLAN_RANK_MEMBER),
					 QVH_Test::MakeProfile(u"Dag", STRANGER, 600, 12, 5, QVH_Profile::CLAN_RANK_LEADER),
					 QVH_Test::MakeProfile(u"Eve", ACQUAINTANCE, 0, 0, 1, 0),
					 QVH_Test::MakeProfile(u"Fin", WRITER, 0, 1, 1, 0)})
				myMessaging->SetUpdatedProfileInfo(profile);
			Dispatch(Payload().U16(27).U32(1).U32(FRIEND).Ref());
			Dispatch(Payload().U16(28).U32(2).U32(FRIEND).U32(4).U32(ACQUAINTANCE).U32(2).Ref());
			Dispatch(Payload().U16(127).U32(1).U32(STRANGER).Ref());
			myOutgoing.Clear();

			myWindow = std::make_unique<TVNVORN_InstantMessageScreenHandler>(&myManager, "VornholdIMDialog_WIP", false);
			myGameWindow = std::make_unique<TVNVORN_InstantMessageScreenHandler>(&myManager, "VornholdIM_Ingame_WIP", true);
			myContacts =
				std::make_unique<TVNVORN_ContactsScreenHandler>(&myManager, "VornholdContacts_WIP", myTexts, myLookFile, false);
			myReport = std::make_unique<TVNVORN_AbuseReportScreenHandler>(&myManager);
			TVNVORN_ContactsScreenHandler::SetSoundPlayer([this](const char*) { ++mySounds; });
			ASSERT_TRUE(Activate("VornholdContacts_WIP"));
			myContacts->Hide(false);
			ASSERT_TRUE(myContacts->Update());
		}
		void TearDown() override
		{
			TVNVORN_ContactsScreenHandler::SetSoundPlayer(nullptr);
			myReport.reset();
			myContacts.reset();
			myGameWindow.reset();
			myWindow.reset();
			QVH_Messaging::Destroy();
			QVH_OnlineOptions::Destroy();
			Ice::DeleteOwned(&myLookFile);
			TearDownOnline();
		}

		void Dispatch(const Payload& aPayload)
		{
			std::unique_ptr<QN_ReadMessage> reader = aPayload.Reader();
			while (!reader->AtEnd())
			{
				u16 number = 0;
				ASSERT_TRUE(reader->ReadDelimiter(number));
				EXPECT_TRUE(myMessaging->HandleMessage(*reader, number));
			}
		}
		// Message 34 from a cached player to Ada.
		void Receive(u32 anId, u32 aSender, const std::u16string& aText)
		{
			QVH_Profile sender;
			ASSERT_TRUE(myMessaging->GetProfile(aSender, sender));
			Payload payload;
			payload.U16(34).U32(anId).Wide(sender.myName.GetText()).U32(aSender).U32(sender.myClanId);
			payload.U32(sender.myOnlineStatus).U8(sender.myRank).U8(sender.myClanRank);
			payload.U32(ADA).Wide(aText).U32(u32(myClock.mySeconds));
			Dispatch(payload);
		}
		// What was written since the last call, as payload bytes.
		std::vector<u8> TakeSent() { return Sent(myOutgoing); }
		bool Activate(const char* aName) { return myGuis.Activate(aName); }
		bool IsActive(const char* aName) { return myGuis.IsActive(aName); }
		QG_Widget* Widget(const char* aGui, const char* aName) { return myGuis.Widget(aGui, aName); }
		// A press of the widget as the GUI's input pass reports it.
		void Press(QG_Handler& aHandler, const char* aGui, const char* aName) { myGuis.Press(aHandler, aGui, aName); }
		// The list's rows as "colour|text", colour as six hexadecimal digits.
		std::vector<std::string> Rows(const QG_TextList& aList)
		{
			std::vector<std::string> rows;
			for (s32 row = 0; row < aList.GetItemCount(); ++row)
			{
				QC_Str<char16_t> text;
				(void)aList.GetItemText(row, text);
				char colour[16];
				std::snprintf(colour, sizeof(colour), "%06X|", unsigned(aList.myItemStyles[size_t(row)].myColour));
				rows.push_back(colour + TVNVORN_Narrow(text.GetText()));
			}
			return rows;
		}
		std::vector<std::string> Lines(const char* aGui, const char* aList)
		{
			return TVNVORN_Rows(static_cast<QG_TextList*>(Widget(aGui, aList)));
		}
		s32 RowOf(u32 aProfileId)
		{
			QG_MultiColumnTextList* list = myContacts->GetList();
			for (s32 row = 0; row < list->GetItemCount(); ++row)
				if (u32(list->GetItemData(row)) == aProfileId)
					return row;
			return -1;
		}
		// A right click on the profile's row: the menu's entries as
		// "text" or "text (off)".
		std::vector<std::string> MenuOf(TVNVORN_ContactsScreenHandler& aScreen, QG_ContextMenu& aMenu, u32 aProfileId)
		{
			aMenu.Close();
			QG_MultiColumnTextList* list = aScreen.GetList();
			s32 row = -1;
			for (s32 at = 0; list && at < list->GetItemCount(); ++at)
				if (u32(list->GetItemData(at)) == aProfileId)
					row = at;
			if (list)
				list->myHoverIndex = row;
			if (row < 0)
				aScreen.FillProfileContextMenu(aMenu, aProfileId, !aScreen.IsInGame());
			else
				EXPECT_TRUE(aScreen.SetupContextMenu(aMenu));
			std::vector<std::string> entries;
			for (s32 entry = 0; entry < aMenu.myEntries.Count(); ++entry)
				entries.push_back(TVNVORN_Narrow(aMenu.myEntries[entry].myText.GetText())
					+ (aMenu.myEntries[entry].myEnabledFlag ? "" : " (off)"));
			return entries;
		}
		std::u16string Name(u32 aProfileId)
		{
			QVH_Profile profile;
			(void)myMessaging->GetProfile(aProfileId, profile);
			return TVNVORN_ContactsScreenHandler::MakeColoredName(profile);
		}
		std::string Heading(const char* aGui, const char* aLabel)
		{
			auto* label = static_cast<QG_TextLabel*>(Widget(aGui, aLabel));
			return label && label->GetText() ? TVNVORN_Narrow(label->GetText()) : "";
		}
		// "HH:MM" of the scripted clock.
		std::string Now() { return TVNVORN_Narrow(TVNVORN_InstantMessageScreenHandler::FormatTime(myClock.mySeconds)); }

		LogCapture myLog;
		Ice* myLookFile = nullptr;
		QVH_Messaging* myMessaging = nullptr;
		std::unique_ptr<TVNVORN_InstantMessageScreenHandler> myWindow;
		std::unique_ptr<TVNVORN_InstantMessageScreenHandler> myGameWindow;
		std::unique_ptr<TVNVORN_ContactsScreenHandler> myContacts;
		std::unique_ptr<TVNVORN_AbuseReportScreenHandler> myReport;
		int mySounds = 0;
	};
} // namespace

// --- the profile context menu -------------------------------------------------

TEST_F(TVNVORN_ContactsTest, TheMenuOfEachRelationHasItsEntriesInTheirStates)
{
	struct Case
	{
		const char* myName;
		u32 myProfileId;
		std::vector<std::string> myEntries;
	};
	const Case cases[] = {
		{"the local player: no friend, report or ignore entry", ADA,
			{"Show profile", "Show clan", "Invite to group (off)", "Send message (off)", "Invite to clan (off)",
				"Join on server (off)", "Invite to server (off)"}},
		{"a friend online without a clan: the leader may invite him", FRIEND,
			{"Show profile", "Show clan (off)", "Invite to group (off)", "Send message", "Remove friend", "Invite to clan",
				"Join on server (off)", "Invite to server (off)", "Report abuse", "Ignore"}},
		{"a clan mate on the local player's server: no join", CLANMATE,
			{"Show profile", "Show clan", "Invite to group (off)", "Send message", "Add friend", "Invite to clan (off)",
				"Join on server (off)", "Invite to server (off)", "Report abuse", "Ignore"}},
		{"an ignored stranger on another server: join, unignore", STRANGER,
			{"Show profile", "Show clan", "Invite to group (off)", "Send message", "Add friend", "Invite to clan (off)",
				"Join on server", "Invite to server (off)", "Report abuse", "Stop ignoring"}},
		{"a profile not cached: nothing", 999, {}},
	};
	QG_ContextMenu& menu = myContacts->GetList()->myContextMenu;
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		EXPECT_EQ(MenuOf(*myContacts, menu, c.myProfileId), c.myEntries);
		EXPECT_EQ(myContacts->GetCommands().size(), c.myEntries.size());
	}
}

TEST_F(TVNVORN_ContactsTest, OnlineLeadersOfTwoClansMayChallengeAndGroupButNotOverAMatch)
{
	// Ada back in the menus, online; Dag the leader of another clan online.
	myOwn.myOnlineStatus = 1;
	myMessaging->SetUpdatedProfileInfo(myOwn);
	myMessaging->SetUpdatedProfileInfo(QVH_Test::MakeProfile(u"Dag", STRANGER, 600, 1, 5, QVH_Profile::CLAN_RANK_LEADER));
	const std::vector<std::string> online = {"Show profile", "Show clan", "Challenge clan", "Invite to group",
		"Send message", "Add friend", "Invite to clan (off)", "Join on server (off)", "Invite to server (off)",
		"Report abuse", "Stop ignoring"};
	EXPECT_EQ(MenuOf(*myContacts, myContacts->GetList()->myContextMenu, STRANGER), online);
	// The in-game window offers neither, and may invite to the server.
	TVNVORN_ContactsScreenHandler inGame(&myManager, "VornholdContacts_Ingame_WIP", myTexts, myLookFile, true);
	QG_ContextMenu menu(nullptr);
	myOwn.myOnlineStatus = 9;
	myMessaging->SetUpdatedProfileInfo(myOwn);
	EXPECT_EQ(MenuOf(inGame, menu, STRANGER),
		(std::vector<std::string>{"Show profile", "Show clan", "Invite to group (off)", "Send message", "Add friend",
			"Invite to clan (off)", "Join on server (off)", "Invite to server", "Report abuse", "Stop ignoring"}));
}

TEST_F(TVNVORN_ContactsTest, AChosenEntryRunsItsCommandAndEveryRecordOfTheMenuGoes)
{
	QG_ContextMenu& menu = myContacts->GetList()->myContextMenu;
	const auto choose = [&](u32 aProfileId, const std::string& anEntry) {
		const std::vector<std::string> entries = MenuOf(*myContacts, menu, aProfileId);
		const auto at = std::find(entries.begin(), entries.end(), anEntry);
		ASSERT_NE(at, entries.end()) << anEntry;
		myContacts->HandleContextMenuSelection(menu, s32(at - entries.begin()));
		EXPECT_TRUE(myContacts->GetCommands().empty());
		for (s32 entry = 0; entry < menu.myEntries.Count(); ++entry)
			EXPECT_EQ(menu.GetEntryValue(entry), 0);
	};
	choose(FRIEND, "Ignore");
	EXPECT_EQ(TakeSent(), Payload().U16(125).U32(FRIEND).U8(1).myBytes);
	EXPECT_TRUE(myMessaging->IsIgnored(FRIEND));
	choose(STRANGER, "Stop ignoring");
	EXPECT_EQ(TakeSent(), Payload().U16(125).U32(STRANGER).U8(0).myBytes);
	choose(ACQUAINTANCE, "Add friend");
	EXPECT_EQ(TakeSent(), Payload().U16(29).U32(ACQUAINTANCE).myBytes);
	// The report opens for the profile, named in its heading.
	choose(CLANMATE, "Report abuse");
	EXPECT_TRUE(IsActive("VornholdAbuseReport"));
	EXPECT_EQ(myReport->GetProfileId(), CLANMATE);
	EXPECT_EQ(Heading("VornholdAbuseReport", "myInstantMessageWindowLabel"), "Report Cid");
	// A menu that closes unchosen leaves nothing: the next fill starts anew.
	(void)MenuOf(*myContacts, menu, CLANMATE);
	menu.Close();
	const size_t entries = MenuOf(*myContacts, menu, ADA).size();
	EXPECT_EQ(myContacts->GetCommands().size(), entries);
	// An entry whose record is gone does nothing.
	myContacts->HandleContextMenuSelection(menu, 0);
	myContacts->HandleContextMenuSelection(menu, 0);
	EXPECT_TRUE(TakeSent().empty());
}

// --- the name colours ----------------------------------------------------------

TEST_F(TVNVORN_ContactsTest, NamesAreColouredByRelationAndPresenceWithFourBitsAChannel)
{
	struct Case
	{
		const char* myName;
		u32 myProfileId;
		u32 myColour;
		const char16_t* myColoredName;
	};
	const Case cases[] = {
		// Colours of data/gui/online_contacts.zadiv.
		{"the local player, whatever the lists say", ADA, 0xFFDC60, u"<#FD6>Ada</>"},
		{"a friend online", FRIEND, 0x60E060, u"<#6E6>Bea</>"},
		{"a clan mate online", CLANMATE, 0x60B0FF, u"<#6BF>Cid</>"},
		{"an acquaintance offline", ACQUAINTANCE, 0x808080, u"<#888>Eve</>"},
		{"anyone online", WRITER, 0xD0D0D0, u"<#DDD>Fin</>"},
		{"a profile not cached", 999, 0x707070, u"<#777></>"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		EXPECT_EQ(TVNVORN_ContactsScreenHandler::GetProfileNameColor(c.myProfileId), c.myColour);
		EXPECT_EQ(Name(c.myProfileId), c.myColoredName);
	}
	// A name's own markup and control characters are not carried along.
	myMessaging->SetUpdatedProfileInfo(QVH_Test::MakeProfile(u"<#F00>G\x01o</>", 106, 0, 1, 1, 0));
	EXPECT_EQ(Name(106), u"<#DDD>Go</>");
	// Each channel keeps its high four bits: 0x12, 0xAB, 0x56 give 1, A, 5.
	ASSERT_TRUE(myFixture.CompileSource("colours", "INCLUDE types/onlinecontacts.zadiv\nProfileColors myProfileColors\n{\n"
		"\tanyoneOnlineColor\n\t{\n\t\tmyR 18\n\t\tmyG 171\n\t\tmyB 86\n\t}\n}\n"));
	Ice* colours = Ice::Create("colours.ice");
	TVNVORN_ContactsScreenHandler::ReadColours(colours);
	Ice::DeleteOwned(&colours);
	EXPECT_EQ(TVNVORN_ContactsScreenHandler::GetProfileNameColor(WRITER), 0x12AB56u);
	EXPECT_EQ(Name(WRITER), u"<#1A5>Fin</>");
	// A colour the data leaves out is 0.
	EXPECT_EQ(TVNVORN_ContactsScreenHandler::GetProfileNameColor(FRIEND), 0u);
}

// --- the contacts list ---------------------------------------------------------

TEST_F(TVNVORN_ContactsTest, TheListHasItsSectionsAndASendersRowBlinksEvery500ms)
{
	const std::vector<std::string> quiet = {
		"000000|",
		"000000|gui/online/contacts_none.tga\\gui/online/contacts_friends.tga\\Friends",
		"60E060|gui/online/contacts_online.tga\\\\Bea",
		"000000|",
		"000000|gui/online/contacts_none.tga\\gui/online/contacts_clan.tga\\Clan members",
		"60B0FF|gui/online/contacts_playing.tga\\\\Cid (playing)",
		"000000|",
		"000000|gui/online/contacts_none.tga\\gui/online/contacts_acquaintances.tga\\Acquaintances",
		"808080|gui/online/contacts_offline.tga\\\\Eve (2)",
		"000000|",
		"000000|gui/online/contacts_none.tga\\gui/online/contacts_acquaintances.tga\\Ignored",
		"60E060|gui/online/contacts_playing.tga\\\\Dag (playing)",
	};
	// Bea, a friend and an acquaintance, is listed among the friends only;
	// the ignored Dag in the friends' colours.
	EXPECT_EQ(Rows(*myContacts->GetList()), quiet);
	// A friend's new record (online after offline) marks a rebuild; the
	// friends are listed online first, then by name.
	myMessaging->SetUpdatedProfileInfo(QVH_Test::MakeProfile(u"Bea", FRIEND, 0, 0, 2, 0));
	ASSERT_TRUE(myContacts->Update());
	std::vector<std::string> rows = quiet;
	rows[2] = "407840|gui/online/contacts_offline.tga\\\\Bea";
	EXPECT_EQ(Rows(*myContacts->GetList()), rows);

	// The clock past 2^31 ms, as a machine up for 25 days has it.
	myClock.myMilliseconds = 0x90000000u;
	// Fin writes (twice the same message, as a service delivers it again):
	// one pending message, Fin listed above the friends in the
	// acquaintances' colours, his row blinking.
	Receive(41, WRITER, u"hello");
	Receive(41, WRITER, u"hello");
	EXPECT_EQ(TVNVORN_ContactsScreenHandler::GetPendingCount(), 1u);
	const std::string on = "E0E0E0|gui/online/contacts_online.tga\\gui/online/contacts_message.tga\\Fin";
	const std::string off = "E0E0E0|gui/online/contacts_online.tga\\\\Fin";
	const std::string heading = "000000|gui/online/contacts_none.tga\\gui/online/contacts_everyone.tga\\Messages from others";
	std::vector<std::string> phases;
	for (int frame = 0; frame < 8; ++frame)
	{
		ASSERT_TRUE(myContacts->Update());
		const std::vector<std::string> now = Rows(*myContacts->GetList());
		ASSERT_GE(now.size(), 3u);
		EXPECT_EQ(now[1], heading);
		phases.push_back(now[2] == on ? "on" : now[2] == off ? "off" : now[2]);
		myClock.myMilliseconds += 250;
	}
	EXPECT_EQ(phases, (std::vector<std::string>{"on", "on", "off", "off", "on", "on", "off", "off"}));
	// With nothing selected the blinking row is selected.
	EXPECT_EQ(myContacts->GetList()->GetSelectedIndex(), 2);
	EXPECT_TRUE(TVNVORN_ContactsScreenHandler::HasPendingMessagesFrom(WRITER));
}

TEST_F(TVNVORN_ContactsTest, TheMessageSoundPlaysAtMostOnceASecondAndOnlyWhileTheContactsAreUp)
{
	struct Arrival
	{
		u32 myAfterMs;
		int mySounds;
	};
	const Arrival arrivals[] = {{0, 1}, {300, 1}, {600, 1}, {150, 2}, {999, 2}, {1, 3}};
	u32 id = 50;
	for (const Arrival& arrival : arrivals)
	{
		myClock.myMilliseconds += arrival.myAfterMs;
		Receive(++id, WRITER, u"again");
		EXPECT_EQ(mySounds, arrival.mySounds) << id;
	}
	(void)myManager.DeactivateGui(myContacts->GetGuiId());
	myClock.myMilliseconds += 5000;
	Receive(++id, WRITER, u"unheard");
	EXPECT_EQ(mySounds, 3);
}

// --- conversations -------------------------------------------------------------

TEST_F(TVNVORN_ContactsTest, ADoubleClickOpensTheConversationAndEachIdIsAcknowledgedOnce)
{
	Receive(61, WRITER, u"<#F00>red</> one");
	Receive(62, WRITER, u"two");
	ASSERT_TRUE(myContacts->Update());
	QG_MultiColumnTextList* list = myContacts->GetList();
	const auto click = [&] {
		ASSERT_TRUE(list->SetSelectedIndex(RowOf(WRITER)));
		QG_Event event(&myManager, nullptr);
		event.SetGuiId(myContacts->GetGuiId());
		event.myWidgetId = list->GetId();
		event.myFlags = QG_Event::FLAG_BUTTON_DOWN;
		EXPECT_TRUE(myContacts->HandleEvent(event));
	};
	// Two clicks 600 ms apart are two clicks; the third, 200 ms after, opens.
	click();
	myClock.myMilliseconds += 600;
	click();
	EXPECT_FALSE(IsActive("VornholdIMDialog_WIP"));
	myClock.myMilliseconds += 200;
	click();
	ASSERT_TRUE(IsActive("VornholdIMDialog_WIP"));
	EXPECT_EQ(myWindow->GetPartnerId(), WRITER);
	EXPECT_EQ(Heading("VornholdIMDialog_WIP", "myInstantMessageWindowLabel"), " Fin");
	EXPECT_EQ(TVNVORN_ContactsScreenHandler::GetPendingCount(), 0u);
	// The other player's markup is shown as plain text.
	EXPECT_EQ(Lines("VornholdIMDialog_WIP", "myInstantMessageList"),
		(std::vector<std::string>{Now() + " Fin: red one", Now() + " Fin: two"}));
	// A third arrives while the conversation is open: straight in, not
	// pending; the same id again adds no line to the history.
	Receive(63, WRITER, u"three");
	Receive(63, WRITER, u"three");
	EXPECT_EQ(TVNVORN_ContactsScreenHandler::GetPendingCount(), 0u);
	EXPECT_EQ(TVNVORN_InstantMessageHistory::GetInstance()->GetLines(WRITER)->size(), 3u);
	EXPECT_TRUE(TakeSent().empty());

	// Closing acknowledges each id once; a second close sends none.
	Press(*myWindow, "VornholdIMDialog_WIP", "myCloseButton");
	EXPECT_FALSE(IsActive("VornholdIMDialog_WIP"));
	EXPECT_EQ(TakeSent(), Payload().U16(35).U32(61).U16(35).U32(62).U16(35).U32(63).myBytes);
	myWindow->Close();
	EXPECT_TRUE(TakeSent().empty());
}

TEST_F(TVNVORN_ContactsTest, AfterNineLinesReopeningTheConversationShowsTheLastEight)
{
	myContacts->OpenConversation(FRIEND);
	ASSERT_TRUE(IsActive("VornholdIMDialog_WIP"));
	auto* input = static_cast<QG_TextInput*>(Widget("VornholdIMDialog_WIP", "myInstantMessageInput"));
	std::vector<std::string> expected;
	for (int line = 1; line <= 9; ++line)
	{
		if (line % 2)
		{
			Receive(u32(70 + line), FRIEND, u"from Bea " + std::u16string(1, char16_t(u'0' + line)));
			expected.push_back(Now() + " Bea: from Bea " + std::to_string(line));
		}
		else
		{
			// Blanks around a typed text are not sent nor shown.
			input->SetText((u"  to Bea " + std::u16string(1, char16_t(u'0' + line)) + u" ").c_str());
			Press(*myWindow, "VornholdIMDialog_WIP", "myButton_Send");
			expected.push_back(Now() + " Ada: to Bea " + std::to_string(line));
		}
		myClock.Advance(60);
	}
	// Only blanks: nothing is sent.
	input->SetText(u"   ");
	myWindow->SendTypedMessage();
	EXPECT_EQ(Lines("VornholdIMDialog_WIP", "myInstantMessageList"), expected);
	const std::vector<u8> sent = TakeSent();
	const std::vector<u8> trimmed = Payload().Wide(u"to Bea 8").myBytes;
	EXPECT_NE(std::search(sent.begin(), sent.end(), trimmed.begin(), trimmed.end()), sent.end());
	myWindow->Close();
	myContacts->OpenConversation(FRIEND);
	EXPECT_EQ(Lines("VornholdIMDialog_WIP", "myInstantMessageList"),
		std::vector<std::string>(expected.begin() + 1, expected.end()));
	// Opening it again with the same partner leaves the list as it is.
	myContacts->OpenConversation(FRIEND);
	EXPECT_EQ(Lines("VornholdIMDialog_WIP", "myInstantMessageList").size(), 8u);
	// Nobody converses with himself.
	myWindow->Close();
	myContacts->OpenConversation(ADA);
	EXPECT_FALSE(IsActive("VornholdIMDialog_WIP"));
}

// --- the abuse report -----------------------------------------------------------

TEST_F(TVNVORN_ContactsTest, AReportOf16CharactersIsSentWithoutAKickRequest)
{
	myReport->Open(STRANGER);
	ASSERT_TRUE(IsActive("VornholdAbuseReport"));
	EXPECT_EQ(Heading("VornholdAbuseReport", "myInstantMessageWindowLabel"), "Report Dag");
	// The session keeps no kick right: the box and its label stay hidden.
	EXPECT_EQ(Widget("VornholdAbuseReport", "myCheckBox_Kick")->GetState(), QG_Widget::STATE_HIDDEN);
	EXPECT_EQ(Widget("VornholdAbuseReport", "myLabelKick")->GetState(), QG_Widget::STATE_HIDDEN);
	auto* input = static_cast<QG_TextInput*>(Widget("VornholdAbuseReport", "myInstantMessageInput"));
	QG_Widget* send = Widget("VornholdAbuseReport", "myButton_Send");
	input->SetText(u"fifteen letters");
	ASSERT_TRUE(myReport->Update());
	EXPECT_EQ(send->GetState(), QG_Widget::STATE_DISABLED);
	Press(*myReport, "VornholdAbuseReport", "myButton_Send");
	EXPECT_TRUE(TakeSent().empty());
	EXPECT_TRUE(IsActive("VornholdAbuseReport"));
	input->SetText(u"sixteen letters!");
	ASSERT_TRUE(myReport->Update());
	EXPECT_EQ(send->GetState(), QG_Widget::STATE_NORMAL);
	Press(*myReport, "VornholdAbuseReport", "myButton_Send");
	EXPECT_EQ(TakeSent(), Payload().U16(113).U32(STRANGER).Wide(u"sixteen letters!").U8(0).myBytes);
	EXPECT_FALSE(IsActive("VornholdAbuseReport"));
	// A profile not cached leaves the heading empty.
	myReport->Open(999);
	EXPECT_EQ(Heading("VornholdAbuseReport", "myInstantMessageWindowLabel"), "");
}

// --- the clan message pop-up ------------------------------------------------------

TEST_F(TVNVORN_ContactsTest, TwoClanMessagesShowInOrderUntilThePopUpIsClosed)
{
	TVNVORN_ClanMessagePopupScreenHandler popup(&myManager);
	// The online main menu hears the clan-wide messages and hands them on.
	TVNVORN_VornholdMainScreenHandler menu(&myManager, myTexts);
	myMessaging->AddClanMessageListener(&menu);
	ASSERT_TRUE(Activate("Vornhold_MessageAll"));
	EXPECT_TRUE(popup.IsHidden());
	Receive(81, WRITER, u"|clms|Training at eight");
	myClock.Advance(120);
	Receive(82, WRITER, u"|clms|<#F00>War</> at nine");
	const std::string first = TVNVORN_Narrow(TVNVORN_InstantMessageScreenHandler::FormatTime(myClock.mySeconds - 120));
	EXPECT_FALSE(popup.IsHidden());
	EXPECT_EQ(Lines("Vornhold_MessageAll", "myInstantMessageList"),
		(std::vector<std::string>{first + ": Training at eight", Now() + ": War at nine"}));
	// Each was acknowledged by the service's rule for clan-wide messages.
	EXPECT_EQ(TakeSent(), Payload().U16(35).U32(81).U16(35).U32(82).myBytes);
	Press(popup, "Vornhold_MessageAll", "myCloseButton");
	EXPECT_TRUE(popup.IsHidden());
	EXPECT_TRUE(Lines("Vornhold_MessageAll", "myInstantMessageList").empty());
	popup.ShowMessage(u"|clms|Next", u32(myClock.mySeconds));
	EXPECT_EQ(Lines("Vornhold_MessageAll", "myInstantMessageList"), (std::vector<std::string>{Now() + ": Next"}));
	myMessaging->RemoveClanMessageListener(&menu);
}

// --- what others make grow --------------------------------------------------------

TEST_F(TVNVORN_ContactsTest, WhatOthersMakeGrowIsCappedWithAnErrorLine)
{
	// Unread messages.
	for (u32 id = 1; id <= TVNVORN_ContactsScreenHandler::MAX_PENDING_MESSAGES + 1; ++id)
		Receive(1000 + id, WRITER, u"spam");
	EXPECT_EQ(TVNVORN_ContactsScreenHandler::GetPendingCount(), TVNVORN_ContactsScreenHandler::MAX_PENDING_MESSAGES);
	EXPECT_TRUE(myLog.Contains("Instant message 1257 refused: 256 unread messages wait")) << myLog.Joined();
	// Conversations of the history.
	TVNVORN_InstantMessageHistory* history = TVNVORN_InstantMessageHistory::GetInstance();
	for (u32 partner = 1; partner <= TVNVORN_InstantMessageHistory::MAX_PARTNERS; ++partner)
		EXPECT_TRUE(history->AddLine(5000 + partner, 0, u"hi"));
	EXPECT_FALSE(history->AddLine(9999, 0, u"hi"));
	EXPECT_TRUE(myLog.Contains("Conversation with 9999 refused: 256 conversations kept"));
	EXPECT_TRUE(history->AddLine(5001, 0, u"an old partner still talks"));
	// Lines of the clan message pop-up: the oldest goes.
	TVNVORN_ClanMessagePopupScreenHandler popup(&myManager);
	ASSERT_TRUE(Activate("Vornhold_MessageAll"));
	for (s32 line = 0; line <= TVNVORN_ClanMessagePopupScreenHandler::MAX_LINES; ++line)
		popup.ShowMessage((u"line " + std::u16string(1, char16_t(u'A' + line % 26))).c_str(), 0);
	const std::vector<std::string> lines = Lines("Vornhold_MessageAll", "myInstantMessageList");
	EXPECT_EQ(lines.size(), size_t(TVNVORN_ClanMessagePopupScreenHandler::MAX_LINES));
	EXPECT_EQ(lines.front().substr(lines.front().size() - 6), "line B");
	EXPECT_TRUE(myLog.Contains("Clan messages: 100 lines kept, the oldest goes"));
}

// --- the service's system messages -------------------------------------------------

TEST_F(TVNVORN_ContactsTest, SystemMessagesAreAskedAndAcknowledgedWithTheAnswer)
{
	TVNVORN_GenericQuestion questions(&myManager, nullptr);
	struct Case
	{
		const char* myName;
		const char16_t* myText;
		const char* myHeadline;
		const char* myMessage;
		s32 myKinds[3];
	};
	using Q = TVNVORN_GenericQuestion;
	const Case cases[] = {
		{"recruited", u"|sysm|gs|rq", "Recruit a friend", "A friend recruited you. Go to the online main menu?",
			{Q::KIND_YES, Q::KIND_NONE, Q::KIND_NO}},
		{"recruiter", u"|sysm|gs|yrq", "Recruit a friend", "You recruited a friend. Thank you!",
			{Q::KIND_NONE, Q::KIND_NONE, Q::KIND_OK}},
		{"any other text, shown as plain text", u"|sysm|<#F00>Maintenance</> at noon", "Message from the service",
			"Maintenance at noon", {Q::KIND_NONE, Q::KIND_NONE, Q::KIND_OK}},
	};
	u32 id = 90;
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		Receive(++id, WRITER, c.myText);
		ASSERT_EQ(questions.GetQueuedCount(), 1);
		EXPECT_EQ(TVNVORN_Narrow(questions.GetFrontHeadline()), c.myHeadline);
		EXPECT_EQ(TVNVORN_Narrow(questions.GetFrontMessage()), c.myMessage);
		for (s32 button = 0; button < 3; ++button)
			EXPECT_EQ(questions.GetFrontKind(button), c.myKinds[button]);
		// Not acknowledged before it is answered, once after.
		EXPECT_TRUE(TakeSent().empty());
		questions.Answer(c.myKinds[0] == Q::KIND_YES ? Q::KIND_YES : Q::KIND_OK);
		EXPECT_EQ(TakeSent(), Payload().U16(35).U32(id).myBytes);
	}
}

// A name's backslash would start a column of its own: the row keeps its
// three cells and the name reads with a slash.
TEST_F(TVNVORN_ContactsTest, ABackslashInANameDoesNotShiftTheColumns)
{
	myMessaging->SetUpdatedProfileInfo(QVH_Test::MakeProfile(u"Sly\\Fox", 107, 0, 1, 1, 0));
	Receive(95, 107, u"hi");
	ASSERT_TRUE(myContacts->Update());
	QC_Str<char16_t> text;
	ASSERT_TRUE(myContacts->GetList()->GetItemText(RowOf(107), text));
	EXPECT_EQ(TVNVORN_Narrow(text.GetText()), "gui/online/contacts_online.tga\\gui/online/contacts_message.tga\\Sly/Fox");
	QC_Str<char16_t> name;
	EXPECT_TRUE(myContacts->GetList()->GetColumnText(text.GetText(), 2, name));
	EXPECT_EQ(TVNVORN_Narrow(name.GetText()), "Sly/Fox");
}

// The window over a match acknowledges what it showed when it goes, once.
TEST_F(TVNVORN_ContactsTest, TheInGameWindowAcknowledgesWhenItGoes)
{
	ASSERT_TRUE(Activate("VornholdIM_Ingame_WIP"));
	myGameWindow->SetupConversation(WRITER);
	QVH_InstantMessageListener::InstantMessage message;
	ASSERT_TRUE(myMessaging->GetProfile(WRITER, message.mySender));
	message.myMessageId = 97;
	message.myText.Assign(u"over the match");
	EXPECT_GE(myGameWindow->AddIncomingMessage(message), 0);
	EXPECT_EQ(Lines("VornholdIM_Ingame_WIP", "myTextList_IMOutput"),
		(std::vector<std::string>{TVNVORN_Narrow(TVNVORN_InstantMessageScreenHandler::FormatTime(0)) + " Fin: over the match"}));
	EXPECT_TRUE(TakeSent().empty());
	ASSERT_TRUE(myManager.DeactivateGui(myGameWindow->GetGuiId()));
	EXPECT_EQ(TakeSent(), Payload().U16(35).U32(97).myBytes);
	EXPECT_EQ(myGameWindow->GetPartnerId(), 0u);
	myGameWindow->Close();
	EXPECT_TRUE(TakeSent().empty());
}

// The search button opens the profile search, from which the clan search's
// tab is reached; a second press while it is up opens nothing more.
TEST_F(TVNVORN_ContactsTest, TheSearchButtonOpensTheProfileSearch)
{
	const std::string source = TVNVORN_OnlineGuiSource("online_community.zadiv");
	ASSERT_FALSE(source.empty());
	ASSERT_TRUE(myFixture.CompileSource("online_community", source));
	ASSERT_TRUE(myManager.LoadScript("online_community.ice", false));
	TVNVORN_ProfileFindScreenHandler profiles(&myManager, nullptr, myTexts);
	TVNVORN_ClanSearchScreenHandler clans(&myManager, nullptr, myTexts);
	ASSERT_FALSE(IsActive("VornholdProfilesFind_WIP"));
	Press(*myContacts, "VornholdContacts_WIP", "myButton_Search");
	EXPECT_TRUE(IsActive("VornholdProfilesFind_WIP"));
	EXPECT_TRUE(profiles.IsActive());
	Press(*myContacts, "VornholdContacts_WIP", "myButton_Search");
	EXPECT_TRUE(IsActive("VornholdProfilesFind_WIP"));
	EXPECT_FALSE(IsActive("VornholdClanFind_WIP"));
	Press(profiles, "VornholdProfilesFind_WIP", "myTab_Clans");
	EXPECT_FALSE(IsActive("VornholdProfilesFind_WIP"));
	EXPECT_TRUE(IsActive("VornholdClanFind_WIP"));
	(void)myManager.DeactivateGui(clans.GetGuiId());
}

// --- over a match ---------------------------------------------------------------

namespace
{
	// The in-game window over an online match (Ada reported as playing), the
	// HUD's indicator on a button of its own and a scripted pointer.
	class TVNVORN_InGameContactsTest : public TVNVORN_ContactsTest
	{
	protected:
		void SetUp() override
		{
			TVNVORN_ContactsTest::SetUp();
			if (HasFatalFailure())
				return;
			myInGame = std::make_unique<TVNVORN_ContactsScreenHandler>(
				&myManager, "VornholdContacts_Ingame_WIP", myTexts, myLookFile, true);
			TVNVORN_ContactsScreenHandler::SetPointer(&myPointer);
			myIndicator.Bind(&myIndicatorButton);
			ASSERT_EQ(PLP_MessageIndicator::GetInstance(), &myIndicator);
			ASSERT_TRUE(Activate("VornholdContacts_Ingame_WIP"));
			ASSERT_TRUE(myInGame->IsHidden());
			QI_Time::ourCurrentTime = 100.0f;
		}
		void TearDown() override
		{
			myIndicator.Bind(nullptr);
			TVNVORN_ContactsScreenHandler::SetPointer(nullptr);
			myInGame.reset();
			QI_Time::ourCurrentTime = 0.0f;
			TVNVORN_ContactsTest::TearDown();
		}
		void Play()
		{
			myMessaging->SetStatusPlaying(9);
			myOutgoing.Clear();
		}
		// One frame: the pointer at (x, y) in authoring units, the left
		// button held or not; the window's update.
		void Frame(f32 anX, f32 aY, bool aLeftFlag)
		{
			myPointer.Frame(anX, aY, aLeftFlag, false);
			ASSERT_TRUE(myInGame->Update());
			myIndicator.Update();
		}
		void ClickIndicator() { EXPECT_TRUE(myIndicator.HandleClick(myIndicatorButton.GetId())); }

		std::unique_ptr<TVNVORN_ContactsScreenHandler> myInGame;
		QG_ScriptedDevice myPointer;
		QG_Button myIndicatorButton{4711, nullptr};
		PLP_MessageIndicator myIndicator;
	};
} // namespace

// The indicator shows while Ada plays online; a waiting message makes it
// flash, again after each 5 s while the message waits; its click shows the
// contacts with the sender's conversation, and the message no longer waits.
TEST_F(TVNVORN_InGameContactsTest, TheIndicatorFlashesWhileAMessageWaitsAndItsClickOpensTheSendersConversation)
{
	Frame(0, 0, false);
	EXPECT_EQ(myIndicatorButton.GetState(), QG_Widget::STATE_HIDDEN);
	Receive(71, WRITER, u"psst");
	Frame(0, 0, false);
	EXPECT_FALSE(myIndicator.IsFlashing());
	Play();
	Frame(0, 0, false);
	EXPECT_EQ(myIndicatorButton.GetState(), QG_Widget::STATE_NORMAL);
	EXPECT_TRUE(myIndicator.IsFlashing());
	QI_Time::ourCurrentTime = 105.5f;
	Frame(0, 0, false);
	EXPECT_TRUE(myIndicator.IsFlashing());

	ClickIndicator();
	EXPECT_FALSE(myInGame->IsHidden());
	ASSERT_TRUE(IsActive("VornholdIM_Ingame_WIP"));
	EXPECT_EQ(myGameWindow->GetPartnerId(), WRITER);
	EXPECT_EQ(Lines("VornholdIM_Ingame_WIP", "myTextList_IMOutput"), (std::vector<std::string>{Now() + " Fin: psst"}));
	EXPECT_EQ(TVNVORN_ContactsScreenHandler::GetPendingCount(), 0u);
	QI_Time::ourCurrentTime = 111.0f;
	Frame(0, 0, false);
	EXPECT_FALSE(myIndicator.IsFlashing());
	EXPECT_FALSE(myInGame->IsHidden());
}

// Shown, the windows close on a press outside both, not on one inside
// either, not in the frame they were shown, not on a button held since
// before, not when the press chose an entry of the contacts' menu. Closed,
// a later message flashes the indicator again.
TEST_F(TVNVORN_InGameContactsTest, APressOutsideBothWindowsClosesThemAndLaterMessagesStillFlash)
{
	Play();
	Receive(72, WRITER, u"look");
	Frame(0, 0, false);
	ClickIndicator();
	ASSERT_TRUE(IsActive("VornholdIM_Ingame_WIP"));
	QG_Widget* contacts = Widget("VornholdContacts_Ingame_WIP", "myPlate_ContactsBack");
	QG_Widget* conversation = Widget("VornholdIM_Ingame_WIP", "myPlate_IMBack");
	ASSERT_TRUE(contacts && conversation);
	const auto inside = [](const QG_Widget* aWidget, f32& anX, f32& aY) {
		anX = (aWidget->myX + aWidget->myWidth * 0.5f) / QG_Widget::ToScreenX(1.0f);
		aY = (aWidget->myY + aWidget->myHeight * 0.5f) / QG_Widget::ToScreenY(1.0f);
	};
	f32 contactsX = 0, contactsY = 0, talkX = 0, talkY = 0;
	inside(contacts, contactsX, contactsY);
	inside(conversation, talkX, talkY);
	const f32 outsideX = 40.0f;
	const f32 outsideY = 600.0f;

	// Held down outside in the frame of the showing and after it.
	Frame(outsideX, outsideY, true);
	Frame(outsideX, outsideY, true);
	Frame(outsideX, outsideY, false);
	EXPECT_FALSE(myInGame->IsHidden());
	struct Press
	{
		const char* myWhere;
		f32 myX;
		f32 myY;
		bool myMenuFlag;
	};
	const Press kept[] = {
		{ "in the contacts", contactsX, contactsY, false },
		{ "in the conversation", talkX, talkY, false },
		{ "on a menu entry", outsideX, outsideY, true },
	};
	for (const Press& press : kept)
	{
		if (press.myMenuFlag)
		{
			// The menu's "send message" entry, chosen in the GUI pass.
			QG_ContextMenu menu(nullptr);
			myInGame->FillProfileContextMenu(menu, FRIEND, false);
			s32 entry = -1;
			for (s32 at = 0; at < menu.myEntries.Count(); ++at)
			{
				const s32 value = menu.GetEntryValue(at);
				if (value >= 0 && size_t(value) < myInGame->GetCommands().size()
					&& myInGame->GetCommands()[size_t(value)].myCommand == PROFILECOMMAND_SEND_IM)
					entry = at;
			}
			ASSERT_GE(entry, 0);
			myInGame->HandleContextMenuSelection(menu, entry);
		}
		Frame(press.myX, press.myY, true);
		Frame(press.myX, press.myY, false);
		EXPECT_FALSE(myInGame->IsHidden()) << press.myWhere;
		EXPECT_TRUE(IsActive("VornholdIM_Ingame_WIP")) << press.myWhere;
	}
	// Fin's message was acknowledged when the conversation went to Bea.
	EXPECT_EQ(myGameWindow->GetPartnerId(), FRIEND);
	EXPECT_EQ(TakeSent(), Payload().U16(35).U32(72).myBytes);

	Frame(outsideX, outsideY, true);
	Frame(outsideX, outsideY, false);
	EXPECT_TRUE(myInGame->IsHidden());
	EXPECT_FALSE(IsActive("VornholdIM_Ingame_WIP"));
	EXPECT_TRUE(TakeSent().empty());
	// The window's GUI stays up, hidden, and hears the next message.
	EXPECT_TRUE(IsActive("VornholdContacts_Ingame_WIP"));
	QI_Time::ourCurrentTime = 130.0f;
	Receive(73, WRITER, u"again");
	Frame(outsideX, outsideY, false);
	EXPECT_TRUE(myIndicator.IsFlashing());
}
