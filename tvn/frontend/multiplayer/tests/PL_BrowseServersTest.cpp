// The LAN server browser on the demo GUIs, its hosts announcing over
// loopback: the row text and the details of a host, one row per address and
// port replaced in place, a host gone ten seconds (frame clock) after its
// last announcement, a hostile announcer held to the row cap, and joining:
// a double click joins, a password host asks for the password (its field
// takes the keys whether a click on Join or a double click on the row asked
// for it, through the GUI manager's own input pass), a finder that cannot
// listen returns to the main menu with the error.
#include "PL_MultiplayerTestSupport.h"

#include "PL_BrowseServersHandler.h"
#include "PL_ConnectToIPHandler.h"
#include "PL_JoinPasswordMPScreenHandler.h"

#include "QG_EditableText.h"
#include "QG_MultiColumnTextList.h"
#include "QG_TextList.h"

namespace
{
	class PL_BrowseServersTest : public PL_MultiplayerTest
	{
	protected:
		void SetUp() override
		{
			PL_MultiplayerTest::SetUp();
			if (HasFatalFailure())
				return;
			PL_BrowseServersHandler::ourDiscoveryPort = 0;
			myBrowser = &Make<PL_BrowseServersHandler>();
			ASSERT_TRUE(Activate("BrowseServers")) << myLog.Joined();
			ASSERT_NE(myBrowser->GetBoundPort(), 0);
		}
		void TearDown() override
		{
			PL_BrowseServersHandler::ourDiscoveryPort = PLR_GameFinder::ourDiscoveryPort;
			PL_MultiplayerTest::TearDown();
		}

		PLR_GameFinder::Response Host(const char* anAddress, u16 aPort, const char16_t* aName = u"Harbor nights")
		{
			PLR_GameFinder::Response host;
			host.myServerName = aName;
			host.myHostAddress = anAddress;
			host.myPort = aPort;
			host.myMapKey = myMaps.GetMap(0)->GetContentId();
			host.myMaxPlayers = 8;
			host.myGameModeValue = 754.5f;
			for (const char16_t* name : {u"Anna", u"Bert", u"Cleo"})
			{
				PLR_GameFinder::Player player;
				player.myName = name;
				host.myPlayers.push_back(player);
			}
			host.myNumPlayers = u8(host.myPlayers.size());
			return host;
		}
		// Sends the announcement and runs one frame of the browser.
		void Announce(const PLR_GameFinder::Response& aHost)
		{
			ASSERT_TRUE(myAnnouncer.Send(aHost, myBrowser->GetBoundPort()));
			ASSERT_TRUE(myBrowser->Update());
		}
		std::vector<std::string> Rows()
		{
			std::vector<std::string> rows;
			QG_MultiColumnTextList* list = myBrowser->GetGamesList();
			for (s32 row = 0; row < list->GetItemCount(); ++row)
			{
				QC_Str<char16_t> text;
				list->GetItemText(row, text);
				rows.push_back(Utf8(text.GetText()));
			}
			return rows;
		}
		std::vector<std::string> Lines(const char* aList)
		{
			std::vector<std::string> lines;
			QG_TextList* list = Widget<QG_TextList>("BrowseServers", aList);
			for (s32 row = 0; list && row < list->GetItemCount(); ++row)
			{
				QC_Str<char16_t> text;
				list->GetItemText(row, text);
				lines.push_back(Utf8(text.GetText()));
			}
			return lines;
		}

		PL_BrowseServersHandler* myBrowser = nullptr;
		PL_TestAnnouncer myAnnouncer;
	};

	TEST_F(PL_BrowseServersTest, AHostIsListedWithItsRowAndDetails)
	{
		PLR_GameFinder::Response host = Host("192.168.1.20", 48000);
		host.myPasswordFlag = 1;
		Announce(host);
		PLR_GameFinder::Response unknown = Host("192.168.1.21", 48000, u"Far away");
		unknown.myMapKey = 0x1234;
		unknown.myNumPlayers = 9; // more than the maximum: the maximum is shown
		Announce(unknown);

		const std::string harbor = Utf8(myMaps.GetMap(0)->GetName());
		EXPECT_EQ(Rows(), (std::vector<std::string>{"Harbor nights\\" + harbor + "\\gui/icons/password.tga\\3/8\\0\\",
							  "Far away\\Unknown map\\gui/icons/nopassword.tga\\8/8\\0\\"}));
		// The first host is selected and shown.
		EXPECT_EQ(myBrowser->GetGamesList()->GetSelectedIndex(), 0);
		EXPECT_EQ(Lines("myServerInfo"), (std::vector<std::string>{"Game mode:\\Domination", "Players:\\3/8",
											  "Spectators:\\0", "Ranked:\\No", "Time left:\\12:34", "Address:\\192.168.1.20"}))
			<< "a map without a game mode plays the default one";
		EXPECT_EQ(Lines("myPlayers"), (std::vector<std::string>{"Anna", "Bert", "Cleo"}));
	}

	TEST_F(PL_BrowseServersTest, NetworkNamesLoseBackslashesAndMarkup)
	{
		PLR_GameFinder::Response host = Host("10.0.0.1\\x", 48000, u"<#f00>Red</>\\ fake\\column <<#0f0></>#00f>x</>");
		host.myPlayers[0].myName = u"<#f00>Anna</>\\";
		Announce(host);
		const std::vector<std::string> rows = Rows();
		ASSERT_EQ(rows.size(), 1u);
		// A tag left over from a nested one loses its opening bracket.
		EXPECT_EQ(rows[0].substr(0, rows[0].find('\\')), "Red fakecolumn #00f>x");
		EXPECT_EQ(Lines("myPlayers")[0], "Anna");
		EXPECT_EQ(Lines("myServerInfo").back(), "Address:\\10.0.0.1x");
		// Joining copies the address and the name bounded into their fields.
		host = Host("123.123.123.123:99999", 48000, std::u16string(300, u'n').c_str());
		host.myPlayers.clear();
		host.myNumPlayers = 0;
		Announce(host);
		myBrowser->GetGamesList()->SetSelectedIndex(1);
		ASSERT_TRUE(Click(*myBrowser, "myButton_Join"));
		EXPECT_STREQ(mySettings.myJoinAddress, "123.123.123.123");
		EXPECT_EQ(std::u16string(mySettings.myGameName), std::u16string(64, u'n'));
	}

	TEST_F(PL_BrowseServersTest, OneRowPerAddressAndPortReplacedInPlace)
	{
		Announce(Host("192.168.1.20", 48000));
		Announce(Host("192.168.1.20", 48001));
		Announce(Host("192.168.1.20", 48000, u"Renamed"));
		const std::vector<std::string> rows = Rows();
		ASSERT_EQ(rows.size(), 2u);
		EXPECT_EQ(rows[0].substr(0, 8), "Renamed\\");
		EXPECT_EQ(rows[1].substr(0, 14), "Harbor nights\\");
		EXPECT_EQ(myBrowser->GetResponseCount(), 2);
	}

	TEST_F(PL_BrowseServersTest, AHostGoesTenSecondsAfterItsLastAnnouncement)
	{
		QI_Time::ourCurrentTime = 100.0f;
		Announce(Host("192.168.1.20", 48000));
		Step(5.0f);
		Announce(Host("192.168.1.21", 48000, u"Second"));
		Step(4.9f);
		ASSERT_TRUE(myBrowser->Update());
		EXPECT_EQ(Rows().size(), 2u);
		Step(0.2f);
		ASSERT_TRUE(myBrowser->Update());
		ASSERT_EQ(Rows().size(), 1u);
		EXPECT_EQ(Rows()[0].substr(0, 7), "Second\\");
		EXPECT_EQ(Lines("myServerInfo"), std::vector<std::string>{}) << "the selected host went";
		Step(5.0f);
		ASSERT_TRUE(myBrowser->Update());
		EXPECT_TRUE(Rows().empty());
		EXPECT_EQ(myBrowser->GetResponseCount(), 0);
	}

	TEST_F(PL_BrowseServersTest, AHostileAnnouncerIsHeldToTheRowCap)
	{
		// 100,000 announcements from 1,000 addresses, ten ports each.
		for (u32 index = 0; index < 100000; ++index)
		{
			const u32 address = index % 1000;
			const std::string text = "10.1." + std::to_string(address / 256) + "." + std::to_string(address % 256);
			PLR_GameFinder::Response host = Host(text.c_str(), u16(40000 + index % 10), u"Flood");
			ASSERT_TRUE(myAnnouncer.Send(host, myBrowser->GetBoundPort()));
			ASSERT_TRUE(myBrowser->Update());
		}
		EXPECT_EQ(myBrowser->GetGamesList()->GetItemCount(), PL_BrowseServersHandler::ourMaxRows);
		EXPECT_EQ(myBrowser->GetResponseCount(), PL_BrowseServersHandler::ourMaxRows);
		EXPECT_EQ(myLog.CountContaining("further hosts are not listed"), 1);
		// Once the flood stops its rows go, and a real host is listed again.
		Step(11.0f);
		ASSERT_TRUE(myBrowser->Update());
		Announce(Host("192.168.1.20", 48000));
		EXPECT_EQ(Rows().size(), 1u);
	}

	TEST_F(PL_BrowseServersTest, ADoubleClickJoinsTheHost)
	{
		Announce(Host("192.168.1.20", 48000));
		Announce(Host("192.168.1.21", 48000));
		QI_Time::ourCurrentTime = 10.0f;
		QG_MultiColumnTextList* list = myBrowser->GetGamesList();
		// Two quick clicks on different rows do not join.
		list->SetSelectedIndex(0);
		ASSERT_TRUE(Send(*myBrowser, "myGamesList", QG_Event::FLAG_BUTTON_DOWN));
		Step(0.1f);
		list->SetSelectedIndex(1);
		ASSERT_TRUE(Send(*myBrowser, "myGamesList", QG_Event::FLAG_BUTTON_DOWN));
		EXPECT_EQ(myNavigator.GetEvent(), EVENT_OK);
		// A second click on the same row within 0.3 s joins it.
		Step(0.25f);
		ASSERT_TRUE(Send(*myBrowser, "myGamesList", QG_Event::FLAG_BUTTON_DOWN));
		EXPECT_EQ(myNavigator.GetEvent(), EVENT_SET_PLAY_STATE);
		EXPECT_EQ(mySettings.myPlayType, TVNO_GameSetup::PLAY_TYPE_MULTI_PLAYER_JOIN);
		EXPECT_STREQ(mySettings.myJoinAddress, "192.168.1.21");
		EXPECT_EQ(mySettings.myJoinPort, 48000);
		EXPECT_EQ(mySettings.myMapName, myMaps.GetMap(0)->GetMapFile());
		EXPECT_EQ(std::u16string(mySettings.myGameName), u"Harbor nights");
		EXPECT_TRUE(IsActive("Connecting"));
		EXPECT_TRUE(mySuspendedFlag);
	}

	TEST_F(PL_BrowseServersTest, APasswordHostAsksForThePassword)
	{
		PLR_GameFinder::Response host = Host("192.168.1.20", 48000);
		host.myPasswordFlag = 1;
		host.myMapKey = 77; // a map that is not installed
		Announce(host);
		mySettings.myMapName = "maps/old/old.ice";
		mySettings.myJoinPassword[0] = u'x';
		ASSERT_TRUE(Click(*myBrowser, "myButton_Join"));
		EXPECT_TRUE(IsActive("MP_Password"));
		EXPECT_FALSE(IsActive("Connecting"));
		EXPECT_EQ(myNavigator.GetEvent(), EVENT_OK);
		EXPECT_EQ(mySettings.myPlayType, TVNO_GameSetup::PLAY_TYPE_MULTI_PLAYER_JOIN);
		EXPECT_EQ(mySettings.myMapName, "");
		EXPECT_EQ(mySettings.myJoinPassword[0], 0);
	}

	TEST_F(PL_BrowseServersTest, ThePasswordScreenTakesTheKeysHoweverItWasAskedFor)
	{
		Make<PL_JoinPasswordMPScreenHandler>();
		PLR_GameFinder::Response host = Host("192.168.1.20", 48000);
		host.myPasswordFlag = 1;
		Announce(host);
		QG_Gui* browser = Gui("BrowseServers");
		ASSERT_NE(browser, nullptr);
		QG_Widget* list = browser->GetBaseWidget("myGamesList", true);
		QG_Widget* join = browser->GetBaseWidget("myButton_Join", true);
		ASSERT_TRUE(list && join);
		// The first row lies below the list's title bar (24 units).
		const f32 rowX = list->myX / QG_Widget::ToScreenX(1.0f) + 100.0f;
		const f32 rowY = list->myY / QG_Widget::ToScreenY(1.0f) + 24.0f + 12.0f;
		const f32 joinX = (join->myX + join->myWidth * 0.5f) / QG_Widget::ToScreenX(1.0f);
		const f32 joinY = (join->myY + join->myHeight * 0.5f) / QG_Widget::ToScreenY(1.0f);
		const struct
		{
			const char* myWay;
			f32 myX;
			f32 myY;
			s32 myClicks;
		} ways[] = {{"a click on Join", joinX, joinY, 1}, {"a double click on the row", rowX, rowY, 2}};
		QG_ScriptedDevice device;
		const auto frame = [&](f32 anX, f32 aY, bool aLeftFlag, std::initializer_list<s32> aKeys = {}) {
			device.Frame(anX, aY, aLeftFlag, false);
			for (s32 key : aKeys)
				myManager->AddKey(key);
			(void)myManager->Update(&device, true);
			Step(0.05f);
		};
		for (const auto& way : ways)
		{
			SCOPED_TRACE(way.myWay);
			myManager->DeactivateGui(Id("MP_Password"));
			Step(1.0f);
			frame(way.myX, way.myY, false);
			for (s32 click = 0; click < way.myClicks; ++click)
			{
				frame(way.myX, way.myY, true);
				frame(way.myX, way.myY, false);
			}
			frame(way.myX, way.myY, false);
			ASSERT_TRUE(IsActive("MP_Password"));
			QG_TextInput* input = Widget<QG_TextInput>("MP_Password", "PasswordInput");
			ASSERT_NE(input, nullptr);
			EXPECT_TRUE(myManager->IsFocusWidget(input));
			frame(way.myX, way.myY, false, {'n', 'o'});
			EXPECT_EQ(Utf8(input->GetText()), "no");
		}
	}

	TEST_F(PL_BrowseServersTest, AFinderThatCannotListenReturnsToTheMainMenu)
	{
		// The port is taken by the browser that is open.
		PL_BrowseServersHandler::ourDiscoveryPort = myBrowser->GetBoundPort();
		myManager->DeactivateGui(myBrowser->GetGuiId());
		std::unique_ptr<PLR_LANGameFinder> other(PLR_LANGameFinder::Create(nullptr, 0));
		ASSERT_NE(other, nullptr);
		PL_BrowseServersHandler::ourDiscoveryPort = other->GetBoundPort();
		ASSERT_TRUE(Activate("BrowseServers"));
		ASSERT_TRUE(myBrowser->Update());
		ASSERT_NE(PLCO_OptionList::GetCurrent(&myErrors), nullptr);
		EXPECT_EQ(PLCO_OptionList::GetCurrent(&myErrors)->myCode, 2);
		EXPECT_EQ(Utf8(PLCO_OptionList::GetCurrent(&myErrors)->myText.c_str()), "The network games could not be searched.");
		EXPECT_FALSE(IsActive("BrowseServers"));
		EXPECT_TRUE(IsActive("Menu_Main"));
	}

	TEST(PL_ConnectToIPTest, ThePortIsTheTypedNumberCutTo16Bits)
	{
		const struct
		{
			const char16_t* myText;
			u16 myPort;
		} cases[] = {{u"48000", 48000}, {u"abc", 0}, {u"70000", 4464}, {u" 123x", 123}, {u"", 0}};
		for (const auto& test : cases)
			EXPECT_EQ(PL_ConnectToIPHandler::ReadPort(test.myText), test.myPort) << PL_MultiplayerTest::Utf8(test.myText);
	}
}
