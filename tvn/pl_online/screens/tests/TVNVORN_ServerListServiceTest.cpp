// The server list against the test service's registry and its fake hosting
// servers (tools/onlinesvc/tracker.py) over the loopback: three answering
// servers give three rows, a filter setting gives the rows it names, and a
// selected row's extended ping fills its details. The GUI file is
// data/gui/online_servers.zadiv over the GUI tests' logging drawer.
#include "TVNVORN_ServerGuiTest.h"
#include "TVNVORN_ServerFilterFile.h"
#include "TVNVORN_ServerListScreenHandler.h"

#include "Ice.h"
#include "QC_Hash.h"
#include "QG_Button.h"
#include "QG_ComboBox.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_MultiColumnTextList.h"
#include "QG_TestSupport.h"
#include "QVH_MasterConnection.h"
#include "QVH_OnlineSettings.h"
#include "QVH_ServerTracker.h"
#include "QVH_TestClock.h"
#include "QVH_TestConnection.h"
#include "QVH_TestMessages.h"
#include "QVH_TestService.h"
#include "QVH_TrackerFixture.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace
{
	// Both values go into the service's map cycle and into each fake server. Because they agree,
	// the tracker can show a server's map under the name Harbor.
	constexpr u64 CYCLE = 0x5151515151515151ull;
	constexpr u64 MAP = 0x7777777777777777ull;

	// Runs the screen against a real connection to the test service. Nothing moves by itself: a
	// test registers servers with AddServer, shows the screen with MakeScreen and then calls Pump
	// until the state it waits for is reached.
	class TVNVORN_ServerListServiceTest : public TVNVORN_ServerGuiTest
	{
	protected:
		void SetUp() override
		{
			ASSERT_NO_FATAL_FAILURE(TVNVORN_ServerGuiTest::SetUp());
			ASSERT_TRUE(myService.IsRunning());
			QVH_Clock::Set(&myClock);
			// The connection comes before the tracker, because the tracker writes into the
			// connection's outgoing message. SetService then routes the tracker service's replies
			// back to it.
			ASSERT_NO_FATAL_FAILURE(QVH_Test::ConnectToService(myService, mySettings, myConnection));
			ASSERT_NE(nullptr, QVH_ServerTracker::Create(myConnection->GetOutgoingMessage()));
			myConnection->SetService(QVH_SERVICE_SERVER_TRACKER, QVH_ServerTracker::GetInstance());
			myService.Must(R"({"op": "tracker_cycle", "cycle": )" + std::to_string(CYCLE) + R"(, "maps": [[)"
				+ std::to_string(MAP) + R"(, "Harbor"]]})");
			TVNVORN_ServerListScreenHandler::SetFolder(myFiles.Path());
		}
		// The tracker is taken off the connection before it is destroyed, so the connection keeps
		// no pointer to a dead object. The connection goes after it, since the tracker was made
		// with its outgoing message. The null check covers a SetUp that stopped before connecting.
		void TearDown() override
		{
			myScreen.reset();
			if (myConnection)
				myConnection->SetService(QVH_SERVICE_SERVER_TRACKER, nullptr);
			QVH_ServerTracker::Destroy();
			myConnection.reset();
			// The map names are static and outlive the tracker, so Harbor would still be known in
			// the next test.
			QVH_ServerTracker::ForgetMapNames();
			TVNVORN_ServerListScreenHandler::SetFolder("");
			QVH_Clock::Set(nullptr);
		}

		// A fake hosting server registered with the service.
		void AddServer(u32 anId, const char* aName, bool aDedicatedFlag, bool aPasswordFlag, u32 aPlayers)
		{
			const std::string id = std::to_string(anId);
			const std::string flags = std::string(R"("dedicated": )") + (aDedicatedFlag ? "true" : "false")
				+ R"(, "password": )" + (aPasswordFlag ? "true" : "false");
			// full is left without its closing brace because it is used twice: it is passed on as
			// it is, and the last argument of AddFakeServer closes its own copy. It lists two
			// players whatever aPlayers is; that number goes into info alone.
			const std::string full = R"({"name": ")" + std::string(aName) + R"(", "server": )" + id
				+ R"(, "address": "127.0.0.1", "cycle": )" + std::to_string(CYCLE) + R"(, "map": )" + std::to_string(MAP)
				+ ", " + flags + R"(, "max_players": 8, "time": 125.7, "players": [[1, 10], [2, 20]])";
			// Without its closing brace: the registry's copy adds the port.
			const std::string info = R"({"server": )" + id + R"(, "address": "127.0.0.1", "cycle": )"
				+ std::to_string(CYCLE) + R"(, "map": )" + std::to_string(MAP) + ", " + flags + R"(, "players": )"
				+ std::to_string(aPlayers) + R"(, "max_players": 8})";
			(void)QVH_Test::AddFakeServer(
				myService, anId, "normal", info, full, R"(, "full": )" + full + R"(}, "radar": "0001020200")");
		}
		// The screen over a filter file of aSettings (every combo "any" but
		// what the case sets).
		void MakeScreen(const TVNVORN_ServerListFilter::Settings& aSettings)
		{
			myScreen.reset();
			ASSERT_TRUE(TVNVORN_ServerFilterFile::Save(
				(myFiles.Path() + "/" + TVNVORN_ServerFilterFile::FILE_NAME).c_str(), aSettings));
			// The settings file has to be written before this screen is shown, as that is when it
			// is read. No texts are given (null), which is why the labels in the details come out
			// empty.
			myScreen = std::make_unique<TVNVORN_ServerListScreenHandler>(&myManager, nullptr, false);
			const s32 gui = s32(QC_HashString("VornholdServersList_WIP"));
			// The GUI of the previous case may still be active. Taking it down first gives each
			// case a new activation.
			if (myManager.FindActiveGui(gui))
				(void)myManager.DeactivateGui(gui);
			ASSERT_TRUE(myManager.ActivateGui(gui, QG_Event::NoGuiId()));
			// No test here presses the update button: showing the screen is what starts the
			// search.
			myScreen->Hide(false);
		}
		// Each round moves the test clock by 1 ms and then updates the connection before the
		// screen, so the screen works with the messages of the same round. The clock moves nowhere
		// else in these tests.
		bool Pump(const std::function<bool()>& aDone)
		{
			return QVH_TestService::PumpUntil(
				[this] {
					myClock.myMilliseconds += 1;
					EXPECT_TRUE(myConnection->Update());
					EXPECT_TRUE(myScreen->Update());
				},
				aDone);
		}
		// All four conditions are needed. After the download, for example, servers may still wait
		// to be pinged, and an empty queue says nothing about pings sent but not yet answered.
		// Stopping on one of them could miss rows.
		bool SearchDone()
		{
			QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance();
			return !tracker->IsDownloading() && tracker->GetOutstandingPingCount() == 0
				&& tracker->GetQueuedPingCount() == 0 && tracker->GetPendingServerCount() == 0;
		}
		QG_MultiColumnTextList* List(const char* aName)
		{
			QG_Gui* gui = myManager.GetGuiById(s32(QC_HashString("VornholdServersList_WIP")));
			return dynamic_cast<QG_MultiColumnTextList*>(gui->GetBaseWidget(aName, true));
		}
		// Joins the name cells in the order shown, such as "Alpha;Bravo;". Column 3 is the name.
		// The cast to char is enough because the fake servers have plain ASCII names.
		std::string Names()
		{
			std::string names;
			QG_MultiColumnTextList* list = List("myGamesList");
			for (s32 row = 0; row < list->GetItemCount(); ++row)
			{
				QC_Str<char16_t> text;
				QC_Str<char16_t> cell;
				EXPECT_TRUE(list->GetItemText(row, text));
				EXPECT_TRUE(list->GetColumnText(text.GetText(), 3, cell));
				for (const char16_t* at = cell.GetText(); *at; ++at)
					names += char(*at);
				names += ";";
			}
			return names;
		}

		QVH_Test::BareValues myBare;
		QVH_TestService myService;
		QVH_TestClock myClock;
		QVH_OnlineSettings mySettings;
		TestTempFolder myFiles;
		std::unique_ptr<QVH_MasterConnection> myConnection;
		std::unique_ptr<TVNVORN_ServerListScreenHandler> myScreen;
	};
} // namespace

TEST_F(TVNVORN_ServerListServiceTest, ThreeHostedServersGiveThreeRowsAndEachFilterItsOwn)
{
	// The three are chosen so that each filter divides them: Alpha is dedicated, open and at 2 of
	// 8; Bravo is dedicated, locked and full; Charlie is neither dedicated nor locked, and empty.
	AddServer(11, "Alpha", true, false, 2);
	AddServer(12, "Bravo", true, true, 8);
	AddServer(13, "Charlie", false, false, 0);

	struct Case
	{
		const char* myWhat;
		TVNVORN_ServerListFilter::Combo myCombo;
		u32 myIndex;
		const char* myRows;
	};
	// A case has to name some combo, so the first one uses the friends combo at index 0, which
	// filters nothing. In the last case Bravo falls out as full and Charlie as empty.
	const Case cases[] = {
		{"no filter", TVNVORN_ServerListFilter::COMBO_FRIENDS, 0, "Alpha;Bravo;Charlie;"},
		{"dedicated", TVNVORN_ServerListFilter::COMBO_DEDICATED, 1, "Alpha;Bravo;"},
		{"not dedicated", TVNVORN_ServerListFilter::COMBO_DEDICATED, 2, "Charlie;"},
		{"password", TVNVORN_ServerListFilter::COMBO_PASSWORD, 2, "Bravo;"},
		{"not full, not empty", TVNVORN_ServerListFilter::COMBO_POPULATION, 3, "Alpha;"},
	};
	for (const Case& c : cases)
	{
		// New settings for each case, so that one filter does not add to the one before.
		TVNVORN_ServerListFilter::Settings settings;
		settings.myCombos[c.myCombo] = c.myIndex;
		MakeScreen(settings);
		ASSERT_TRUE(Pump([&] { return SearchDone(); })) << c.myWhat;
		QG_MultiColumnTextList* list = List("myGamesList");
		// The answers arrive over the network in no fixed order. Sorting by the name column gives
		// the order in which the table lists them.
		list->SortByColumn(3, false);
		EXPECT_EQ(c.myRows, Names()) << c.myWhat;
	}
}

TEST_F(TVNVORN_ServerListServiceTest, TheSelectedRowsExtendedPingFillsItsDetailsAndPlayers)
{
	AddServer(21, "Delta", true, false, 2);
	MakeScreen(TVNVORN_ServerListFilter::Settings());
	// The row comes first and is selected without a click. That selection leads to the extended
	// ping, whose answer arrives separately, hence the second Pump below.
	ASSERT_TRUE(Pump([&] { return myScreen->GetRowCount() == 1; }));
	EXPECT_EQ(21u, myScreen->GetSelectedServerId());
	ASSERT_TRUE(Pump([&] { return List("myGameDetailsList")->GetItemCount() > 0; }));
	QC_Str<char16_t> row;
	ASSERT_TRUE(List("myGameDetailsList")->GetItemText(1, row));
	// No texts: the label is empty, the value the game time.
	EXPECT_EQ(std::u16string(u"\\"), std::u16string(row.GetText()).substr(0, 1));
	ASSERT_TRUE(List("myGameDetailsList")->GetItemText(2, row));
	EXPECT_EQ(std::u16string(u"\\127.0.0.1"), std::u16string(row.GetText()));
	// The two players come from the full answer, not from the count of 2 passed to AddServer,
	// which merely happens to be equal.
	EXPECT_EQ(2, List("myPlayersList")->GetItemCount());
	// The rotation the tracker knows follows: a blank row, its title, the
	// map that is not local in red under the tracker's name.
	ASSERT_EQ(19, List("myGameDetailsList")->GetItemCount());
	// Rows 0 to 15 are the fixed details, 16 is the blank one, 17 the title and 18 the cycle's
	// only map.
	ASSERT_TRUE(List("myGameDetailsList")->GetItemText(18, row));
	EXPECT_EQ(std::u16string(u"<#F00>Harbor</>\\ "), std::u16string(row.GetText()));
}
