// The server list and the favourites on the GUI file
// data/gui/online_servers.zadiv (compiled without its skin, over the GUI
// tests' logging drawer) with the demo's online texts: rows from the
// tracker's answers, the filter widgets, the favourites and the filter file
// across a restart of the screens, the details of a selected row and a
// double click that joins.
#include "TVNVORN_GuiDriver.h"
#include "TVNVORN_ServerGuiTest.h"
#include "TVNVORN_ServerListScreenHandler.h"

#include "Ice.h"
#include "QC_Hash.h"
#include "QG_Button.h"
#include "QG_ComboBox.h"
#include "QG_EditableText.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_MultiColumnTextList.h"
#include "QG_TestSupport.h"
#include "QG_TextLabel.h"
#include "QN_WriteMessage.h"
#include "QVH_ServerTracker.h"
#include "QVH_TestClock.h"
#include "QVH_TrackableServerFullInfo.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace
{
	using ServerInfo = QVH_IServerTrackerListener::ServerInfo;

	// Both ports come from the id, so servers that share one address still differ: id 3 gets game
	// port 48003 and communication port 22996. The maximum is fixed at 8, so a test makes a full
	// server by passing 8 players.
	ServerInfo locServer(const char16_t* aName, u32 anId, u8 aFlags, u8 aPlayers, u32 aPing)
	{
		ServerInfo server;
		server.myServerName.Assign(aName);
		server.myServerId = anId;
		server.myFlags = aFlags;
		server.myPlayerCount = aPlayers;
		server.myMaxPlayers = 8;
		server.myPing = aPing;
		// The first octet sits in the lowest byte: 0x7F is the 127 and the top 0x01 the last 1. By
		// the same order the 0x0200007F used further down is 127.0.0.2.
		server.myAddress = 0x0100007F; // 127.0.0.1
		server.myGamePort = u16(48000 + anId);
		server.myCommunicationPort = u16(22993 + anId);
		return server;
	}

	// Holds the server list and the favourites screen side by side over one GUI manager, one text
	// file and one temporary folder. The clock, the tracker, the folder and the join function are
	// set through static calls and outlive a fixture, so TearDown has to put each of them back for
	// the next test.
	class TVNVORN_ServerListScreenTest : public TVNVORN_ServerGuiTest
	{
	protected:
		void SetUp() override
		{
			// An ASSERT inside the base's SetUp leaves only that function. The wrapper makes this
			// SetUp stop too, instead of going on with a GUI that did not load.
			ASSERT_NO_FATAL_FAILURE(TVNVORN_ServerGuiTest::SetUp());
			QVH_Clock::Set(&myClock);
			// The types go in before the text file is compiled below. copy_file makes no folders
			// and throws when the target exists, so the fixture must already have an empty types
			// folder.
			for (const char* types : {"launcher.zadiv", "onlinetext.zadiv"})
				std::filesystem::copy_file(std::string(TVN_SOURCE_DIR "/data/types/") + types,
					myFixture.myFolder.Path() + "/types/" + types);
			ASSERT_TRUE(myFixture.CompileSource("vornholdtext", TestTempFolder::Read(TVN_SOURCE_DIR "/data/launcher/vornholdtext.zadiv")));
			// myTexts is looked up inside myTextFile and handed to both screens, so the file has
			// to stay until the screens are gone.
			myTextFile = Ice::Create("vornholdtext.ice");
			myTexts = Ice::GetMember(myTextFile, "myVornholdText", Ice::FAIL_LOG);
			ASSERT_NE(myTexts, nullptr);
			// The tracker writes its requests into myOutgoing, which no test sends anywhere. The
			// tests play the network's part by calling the screens' Receive methods themselves.
			ASSERT_NE(nullptr, QVH_ServerTracker::Create(myOutgoing));
			TVNVORN_ServerListScreenHandler::SetFolder(myFiles.Path());
			// Stands in for a real join by noting the server's id. It captures the fixture, so
			// TearDown must clear it before the fixture goes.
			TVNVORN_ServerListScreenHandler::SetJoinFunction([this](const ServerInfo& aServer) {
				myJoined.push_back(aServer.myServerId);
				return true;
			});
			MakeScreens();
		}
		// The screens go first, while the join function, the tracker and the texts they were made
		// with still exist. The clock comes last, so that the static pointer does not outlive
		// myClock.
		void TearDown() override
		{
			myFavourites.reset();
			myServers.reset();
			TVNVORN_ServerListScreenHandler::SetJoinFunction(nullptr);
			TVNVORN_ServerListScreenHandler::SetFolder("");
			QVH_ServerTracker::Destroy();
			Ice::DeleteOwned(&myTextFile);
			QVH_Clock::Set(nullptr);
		}

		// Doubles as the tests' restart. Both old screens are destroyed before a new one is made,
		// because the favourites are shared through static methods and are found empty only after
		// the two are gone. The last constructor argument chooses between the server list (false)
		// and the favourites (true).
		void MakeScreens()
		{
			myFavourites.reset();
			myServers.reset();
			myServers = std::make_unique<TVNVORN_ServerListScreenHandler>(&myManager, myTexts, false);
			myFavourites = std::make_unique<TVNVORN_ServerListScreenHandler>(&myManager, myTexts, true);
			for (const char* gui : {"VornholdServersList_WIP", "VornholdServersFavorites_WIP"})
				ASSERT_TRUE(myManager.ActivateGui(s32(QC_HashString(gui)), QG_Event::NoGuiId())) << gui;
		}
		QG_Widget* Widget(const char* aGui, const char* aName) { return myGuis.Widget(aGui, aName); }
		// The cast gives null for a widget of another type, so T has to match what the GUI file
		// declares under that name.
		template <typename T>
		T* ListWidget(const char* aName)
		{
			return dynamic_cast<T*>(Widget("VornholdServersList_WIP", aName));
		}
		void Press(TVNVORN_ServerListScreenHandler& aScreen, const char* aGui, const char* aName)
		{
			myGuis.Press(aScreen, aGui, aName);
		}
		// Gives the whole row as one string with a backslash between the columns, so a test can
		// check neighbouring cells by searching for text such as "\1/8\12". The check is an EXPECT
		// because ASSERT cannot be used in a method that returns a value.
		std::u16string RowText(s32 aRow)
		{
			QC_Str<char16_t> text;
			EXPECT_TRUE(ListWidget<QG_MultiColumnTextList>("myGamesList")->GetItemText(aRow, text));
			return text.GetText();
		}
		// Every combo to "any", then a new list.
		void ClearFilters()
		{
			// Without this the settings of a first start (ranked, dedicated, rank balanced) would
			// turn away most of the servers the tests send, which carry few flags or none.
			for (const char* combo : {"myCombo_Friends", "myCombo_Password", "myCombo_Population", "myCombo_Dedicated",
					 "myCombo_Ranked", "myCombo_Mod", "myCombo_Rankbalance", "myCombo_Gamemode"})
				ASSERT_TRUE(ListWidget<QG_ComboBox>(combo)->SetSelectedIndex(0)) << combo;
			// Changing a combo does not touch the rows by itself. This press takes the widgets'
			// values over and starts an empty list.
			Press(*myServers, "VornholdServersList_WIP", "myButton_Update");
		}
		std::u16string Label(const char* aName)
		{
			// The label may hold no text at all, and a string cannot be built from a null pointer.
			const char16_t* text = ListWidget<QG_TextLabel>(aName)->GetText();
			return text ? text : u"";
		}

		QVH_TestClock myClock;
		// myManager belongs to the base class and is therefore constructed before this member uses
		// it.
		TVNVORN_GuiDriver myGuis{myManager};
		TestTempFolder myFiles;
		Ice* myTextFile = nullptr;
		const Ice* myTexts = nullptr;
		QN_WriteMessage myOutgoing{4096};
		std::unique_ptr<TVNVORN_ServerListScreenHandler> myServers;
		std::unique_ptr<TVNVORN_ServerListScreenHandler> myFavourites;
		// Ids in the order of the joins. Joining the same server twice leaves two entries, which
		// lets the tests count joins as well as name them.
		std::vector<u32> myJoined;
	};
} // namespace

TEST_F(TVNVORN_ServerListScreenTest, ThreeAnsweringServersGiveThreeRowsAndTheFiltersTakeTheirShare)
{
	// Showing the screen is what registers it with the tracker. The favourites screen exists too
	// but is still hidden, so the listener count is 1 and not 2.
	myServers->Hide(false);
	ASSERT_FALSE(myServers->IsHidden());
	EXPECT_EQ(1, QVH_ServerTracker::GetInstance()->GetListenerCount());
	// A first start (no filter file) wants ranked, dedicated, balanced servers.
	const TVNVORN_ServerListFilter::Settings& settings = myServers->GetSettings();
	EXPECT_EQ(1u, settings.myCombos[TVNVORN_ServerListFilter::COMBO_RANKED]);
	EXPECT_EQ(1u, settings.myCombos[TVNVORN_ServerListFilter::COMBO_DEDICATED]);
	EXPECT_EQ(1u, settings.myCombos[TVNVORN_ServerListFilter::COMBO_RANK_BALANCE]);
	EXPECT_EQ(0u, settings.myCombos[TVNVORN_ServerListFilter::COMBO_MOD]);
	ClearFilters();
	// The three labels are fed by different calls: the total by this one, the matched count by the
	// increments, and the responding count by the answers themselves.
	myServers->ReceiveNumTotalServers(3);
	for (int i = 0; i < 3; ++i)
		myServers->IncrementMatchingServerCount();
	EXPECT_TRUE(myServers->ReceiveMatchingServer(locServer(u"<#F00>Alpha</>", 1, ServerInfo::FLAG_RANKED, 2, 40)));
	EXPECT_TRUE(myServers->ReceiveMatchingServer(locServer(u"Bra\\vo", 2, ServerInfo::FLAG_PASSWORD, 8, 90)));
	EXPECT_TRUE(myServers->ReceiveMatchingServer(locServer(u"Charlie", 3, 0, 0, 10)));
	ASSERT_EQ(3, myServers->GetRowCount());
	EXPECT_EQ(std::u16string(u"3"), Label("myText_RespondingNum"));
	EXPECT_EQ(std::u16string(u"3"), Label("myText_MatchedNum"));
	EXPECT_EQ(std::u16string(u"3"), Label("myText_TotalNum"));
	// Names of other hosts lose their markup and the column separator.
	EXPECT_EQ(std::u16string(u" \\ContextSelected\\ \\Alpha\\\\???\\2/8\\40"), RowText(0));
	// A backslash kept in the name would split it into two cells and push the later columns one
	// place to the right, so it is shown as a slash.
	EXPECT_NE(std::u16string::npos, RowText(1).find(u"\\Bra/vo\\"));
	// A second answer of a listed server refreshes its row.
	EXPECT_TRUE(myServers->ReceiveMatchingServer(locServer(u"Charlie", 3, 0, 1, 12)));
	// The answer carries id 3 again, so no fourth row appears. Its new values, 1 player instead of
	// 0 and ping 12 instead of 10, replace the old ones in row 2.
	EXPECT_EQ(3, myServers->GetRowCount());
	EXPECT_NE(std::u16string::npos, RowText(2).find(u"\\1/8\\12"));
	// The first row is selected.
	EXPECT_EQ(1u, myServers->GetSelectedServerId());

	// The filter widgets apply at the next list: not full and no password.
	ASSERT_TRUE(ListWidget<QG_ComboBox>("myCombo_Population")->SetSelectedIndex(1));
	ASSERT_TRUE(ListWidget<QG_ComboBox>("myCombo_Password")->SetSelectedIndex(1));
	Press(*myServers, "VornholdServersList_WIP", "myButton_Update");
	EXPECT_EQ(0, myServers->GetRowCount());
	for (int i = 0; i < 3; ++i)
		myServers->IncrementMatchingServerCount();
	// Alpha (2 of 8, no password) and Charlie (empty, no password) pass. Bravo fails both
	// settings, being full and locked.
	myServers->ReceiveMatchingServer(locServer(u"Alpha", 1, ServerInfo::FLAG_RANKED, 2, 40));
	myServers->ReceiveMatchingServer(locServer(u"Bravo", 2, ServerInfo::FLAG_PASSWORD, 8, 90));
	myServers->ReceiveMatchingServer(locServer(u"Charlie", 3, 0, 0, 10));
	EXPECT_EQ(2, myServers->GetRowCount());
	EXPECT_EQ(std::u16string(u"2"), Label("myText_RespondingNum"));
	// Three increments came in but the label says 2: a server the list turns away is taken off the
	// matched count again.
	EXPECT_EQ(std::u16string(u"2"), Label("myText_MatchedNum"));
}

TEST_F(TVNVORN_ServerListScreenTest, FavouritesAndFiltersSurviveARestart)
{
	myServers->Hide(false);
	ClearFilters();
	// Index 2 is assault, which is why the server sent below carries FLAG_ASSAULT. Its ping of 40
	// is under the 150 typed next.
	ASSERT_TRUE(ListWidget<QG_ComboBox>("myCombo_Gamemode")->SetSelectedIndex(2));
	ListWidget<QG_TextInput>("myTextInput_MaxPing")->SetText(u"150");
	Press(*myServers, "VornholdServersList_WIP", "myButton_Update");
	myServers->ReceiveMatchingServer(locServer(u"Alpha", 1, ServerInfo::FLAG_ASSAULT, 2, 40));
	ASSERT_EQ(1u, myServers->GetSelectedServerId());
	Press(*myServers, "VornholdServersList_WIP", "myButton_AddToFavorites");
	ASSERT_EQ(1u, TVNVORN_ServerListScreenHandler::GetFavouriteServers().size());
	// The key is the hash of the name, not the server id. That lets the favourite be found again
	// later, when the server answers under id 9.
	EXPECT_EQ(QC_HashWideString(u"Alpha"), TVNVORN_ServerListScreenHandler::GetFavouriteServers()[0].myKey);
	// Adding it again keeps one entry.
	Press(*myServers, "VornholdServersList_WIP", "myButton_AddToFavorites");
	EXPECT_EQ(1u, TVNVORN_ServerListScreenHandler::GetFavouriteServers().size());
	// Both files must be on disk once the screen is hidden, since the second half of the test has
	// nothing else to restore from.
	myServers->Hide(true);
	ASSERT_TRUE(std::filesystem::exists(myFiles.Path() + "/vornhold/serverfilters.qvh"));
	ASSERT_TRUE(std::filesystem::exists(myFiles.Path() + "/vornhold/favoriteservers2.qvh"));

	// A new session: the screens made again read both files at their first
	// activation.
	myFavourites.reset();
	myServers.reset();
	// The shared list is empty here, so whatever appears after MakeScreens can only have come from
	// the file.
	EXPECT_TRUE(TVNVORN_ServerListScreenHandler::GetFavouriteServers().empty());
	MakeScreens();
	myFavourites->Hide(false);
	ASSERT_EQ(1u, TVNVORN_ServerListScreenHandler::GetFavouriteServers().size());
	EXPECT_EQ(QC_HashWideString(u"Alpha"), TVNVORN_ServerListScreenHandler::GetFavouriteServers()[0].myKey);
	// The file stores just the key. The address and the rest of the server stay unknown until an
	// answer with that name arrives.
	EXPECT_FALSE(TVNVORN_ServerListScreenHandler::GetFavouriteServers()[0].myKnownFlag);
	// The settings were made on the server list and turn up on the favourites screen: both use the
	// one filter file. Ranked is 0 and not the 1 of a first start, which shows that the file was
	// read.
	EXPECT_EQ(2u, myFavourites->GetSettings().myCombos[TVNVORN_ServerListFilter::COMBO_GAME_MODE]);
	EXPECT_EQ(0u, myFavourites->GetSettings().myCombos[TVNVORN_ServerListFilter::COMBO_RANKED]);
	EXPECT_EQ(std::u16string(u"150"), myFavourites->GetSettings().myTexts[TVNVORN_ServerListFilter::TEXT_MAX_PING]);
	// The favourites keep only their own servers, found by the name key.
	myFavourites->ReceiveMatchingServer(locServer(u"Other", 5, ServerInfo::FLAG_ASSAULT, 2, 40));
	// Other passes the filters, as it has the same mode and ping, but its key is not among the
	// favourites. Alpha is accepted under the new id 9, which then becomes the known one.
	myFavourites->ReceiveMatchingServer(locServer(u"Alpha", 9, ServerInfo::FLAG_ASSAULT, 2, 40));
	EXPECT_EQ(1, myFavourites->GetRowCount());
	EXPECT_TRUE(TVNVORN_ServerListScreenHandler::GetFavouriteServers()[0].myKnownFlag);
	EXPECT_EQ(9u, TVNVORN_ServerListScreenHandler::GetFavouriteServers()[0].myServer.myServerId);
	// Removing it empties the file's list.
	Press(*myFavourites, "VornholdServersFavorites_WIP", "myButton_RemoveFromFavorites");
	EXPECT_TRUE(TVNVORN_ServerListScreenHandler::GetFavouriteServers().empty());
	// An empty list in memory would not prove that the file changed. No Hide(true) comes in
	// between, so the removal has to be saved by the press itself or when the screens are
	// destroyed.
	MakeScreens();
	myFavourites->Hide(false);
	EXPECT_TRUE(TVNVORN_ServerListScreenHandler::GetFavouriteServers().empty());
}

TEST_F(TVNVORN_ServerListScreenTest, ASelectedRowShowsItsDetailsAndADoubleClickJoins)
{
	myServers->Hide(false);
	ClearFilters();
	myServers->ReceiveMatchingServer(locServer(u"Alpha", 1, 0, 2, 40));
	myServers->ReceiveMatchingServer(locServer(u"Bravo", 2, 0, 2, 40));

	// Describes server 1, the first row and thus the selected one. There are more spectators (5)
	// than players (3), so the player row must stop at 0 instead of going below it. The 125.7
	// seconds are cut to 2:05, not rounded up.
	QVH_TrackableServerFullInfo info;
	info.myServerId = 1;
	info.myServerName.Assign(u"Alpha <b>bold</>");
	info.myAddress = 0x0100007F;
	info.myGameTime = 125.7f;
	info.SetPlayerCount(3);
	info.SetSpectatorCount(5);
	info.SetMaxPlayers(8);
	info.myPing = 40;
	// An answer for another server than the selected one is dropped.
	QVH_TrackableServerFullInfo other = info;
	other.myServerId = 2;
	myServers->ReceiveExtendedGameInfo(other, nullptr, 0);
	auto* details = ListWidget<QG_MultiColumnTextList>("myGameDetailsList");
	EXPECT_EQ(0, details->GetItemCount());
	myServers->ReceiveExtendedGameInfo(info, nullptr, 0);
	// Sixteen rows are the fixed details. No map rotation follows, as the tracker here has been
	// told of none.
	ASSERT_EQ(16, details->GetItemCount());
	auto row = [details](s32 anIndex) {
		QC_Str<char16_t> text;
		EXPECT_TRUE(details->GetItemText(anIndex, text));
		return std::u16string(text.GetText());
	};
	EXPECT_EQ(std::u16string(u"Server\\Alpha bold"), row(0));
	EXPECT_EQ(std::u16string(u"Game time\\2:05"), row(1));
	EXPECT_EQ(std::u16string(u"Address\\127.0.0.1"), row(2));
	EXPECT_EQ(std::u16string(u"Players\\0"), row(3));
	EXPECT_EQ(std::u16string(u"Spectators\\5"), row(4));

	// Two clicks on one row within 500 ms join it; slower ones do not.
	auto* list = ListWidget<QG_MultiColumnTextList>("myGamesList");
	// Selects Bravo in the widget. The screen learns of it from the press that follows.
	ASSERT_TRUE(list->SetSelectedIndex(1));
	Press(*myServers, "VornholdServersList_WIP", "myGamesList");
	// The pause of 600 ms is too long, so the second press joins nothing but counts as a new first
	// click. The third press comes 300 ms after it and completes the pair, which gives exactly one
	// join of server 2.
	myClock.myMilliseconds += 600;
	Press(*myServers, "VornholdServersList_WIP", "myGamesList");
	EXPECT_TRUE(myJoined.empty());
	myClock.myMilliseconds += 300;
	Press(*myServers, "VornholdServersList_WIP", "myGamesList");
	ASSERT_EQ(std::vector<u32>{2}, myJoined);
	// The join button joins the selected row.
	Press(*myServers, "VornholdServersList_WIP", "myButton_JoinServer");
	EXPECT_EQ((std::vector<u32>{2, 2}), myJoined);
}

TEST_F(TVNVORN_ServerListScreenTest, AClickThatChangesTheSelectionIsOneClick)
{
	myServers->Hide(false);
	ClearFilters();
	myServers->ReceiveMatchingServer(locServer(u"Alpha", 1, 0, 2, 40));
	myServers->ReceiveMatchingServer(locServer(u"Bravo", 2, 0, 2, 40));
	auto* list = ListWidget<QG_MultiColumnTextList>("myGamesList");
	// A press on another row and the selection change it brings, in either
	// order, select that row without joining it; a second press joins.
	for (const bool pressFirstFlag : {true, false})
	{
		myJoined.clear();
		// Keeps the last press of the previous pass more than 500 ms away, so that it cannot pair
		// with the first press of this one.
		myClock.myMilliseconds += 1000;
		// Row 0 is selected at the start and row 1 after the first pass, so each pass moves to the
		// row that is not selected. Otherwise there would be no change of selection to test.
		const s32 row = pressFirstFlag ? 1 : 0;
		ASSERT_TRUE(list->SetSelectedIndex(row));
		if (pressFirstFlag)
			Press(*myServers, "VornholdServersList_WIP", "myGamesList");
		// SetSelectedIndex changes the widget alone. This delivers the matching event to the
		// screen, after the press in the first pass and before it in the second.
		myGuis.Send(*myServers, "VornholdServersList_WIP", "myGamesList", QG_Event::FLAG_SELECTION_CHANGED);
		if (!pressFirstFlag)
			Press(*myServers, "VornholdServersList_WIP", "myGamesList");
		EXPECT_TRUE(myJoined.empty()) << pressFirstFlag;
		// Row 0 holds server 1 and row 1 server 2, hence row + 1.
		EXPECT_EQ(u32(row + 1), myServers->GetSelectedServerId()) << pressFirstFlag;
		myClock.myMilliseconds += 100;
		Press(*myServers, "VornholdServersList_WIP", "myGamesList");
		EXPECT_EQ(std::vector<u32>{u32(row + 1)}, myJoined) << pressFirstFlag;
	}
}

TEST_F(TVNVORN_ServerListScreenTest, AFavouriteFoundByItsNameKeyIsPingedForItsRow)
{
	myServers->Hide(false);
	ClearFilters();
	myServers->ReceiveMatchingServer(locServer(u"Alpha", 1, 0, 2, 40));
	// Adds the favourite directly, without the button. GetRecord is dereferenced, so server 1 must
	// be listed at this point.
	TVNVORN_ServerListScreenHandler::AddFavourite(*myServers->GetRecord(1));
	MakeScreens();
	myFavourites->Hide(false);
	ASSERT_EQ(1u, TVNVORN_ServerListScreenHandler::GetFavouriteServers().size());
	ASSERT_FALSE(TVNVORN_ServerListScreenHandler::GetFavouriteServers()[0].myKnownFlag);
	QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance();
	// Empties the ping queue, so that the single ping counted below comes from the answer alone.
	tracker->CancelFindMatchingServers();
	// The service's answer names the server at its new address.
	QVH_TrackableServerFullInfo info;
	// Id and address are both new; only the name, and so the key, still matches the stored
	// favourite.
	info.myServerId = 7;
	info.myServerName.Assign(u"Alpha");
	info.myAddress = 0x0200007F;
	info.myCommunicationPort = 23100;
	info.SetMaxPlayers(8);
	ASSERT_TRUE(myFavourites->ReceiveExtendedGameInfo(info, nullptr, 0));
	EXPECT_TRUE(TVNVORN_ServerListScreenHandler::GetFavouriteServers()[0].myKnownFlag);
	EXPECT_EQ(0x0200007Fu, TVNVORN_ServerListScreenHandler::GetFavouriteServers()[0].myServer.myAddress);
	EXPECT_EQ(1, tracker->GetQueuedPingCount());
	// Its ping answer is its row; a new list pings it at once.
	myFavourites->ApplySettings(TVNVORN_ServerListFilter::Settings());
	myFavourites->ReceiveMatchingServer(locServer(u"Alpha", 7, 0, 2, 40));
	EXPECT_EQ(1, myFavourites->GetRowCount());
	// Emptied once more: the ping counted after the update is a new one, sent because the
	// favourite's address is known by now.
	tracker->CancelFindMatchingServers();
	Press(*myFavourites, "VornholdServersFavorites_WIP", "myButton_Update");
	EXPECT_EQ(1, tracker->GetQueuedPingCount());
}
