// The online options page on data/gui/online_options.zadiv (without its
// skin, over the GUI tests' logging drawer) with the messaging service on
// an outgoing message of its own: what each box changes in the
// communication-options word and in the record, when message 36 goes out,
// and the options file read back, refused and cut short.
#include "TVNVORN_OnlineGuiSource.h"
#include "TVNVORN_OnlineOptionsFile.h"
#include "TVNVORN_OptionsNetworkHandler.h"
#include "TVNVORN_OptionsScreenHandler.h"

#include "LogCapture.h"
#include "QC_Hash.h"
#include "QG_Button.h"
#include "QG_CheckBox.h"
#include "QG_ComboBox.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Slider.h"
#include "QG_TestSupport.h"
#include "QN_FileStream.h"
#include "QN_Message.h"
#include "QN_WriteMessage.h"
#include "QF_File.h"
#include "QVH_Messaging.h"
#include "QVH_OnlineOptions.h"
#include "QVH_TestClock.h"
#include "QVH_TestMessages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
	constexpr u16 MSG_SET_COMMUNICATION_OPTIONS = 36;

	class TVNVORN_OptionsScreenTest : public QG_GuiTestBase
	{
	protected:
		void SetUp() override
		{
			myFactory.RegisterKind<QG_Button>("PLP_Button");
			myDrawer.myFonts = {"Small", "Big"};
			const char* documents = std::getenv("XDG_DOCUMENTS_DIR");
			mySavedDocuments = documents ? documents : "";
			setenv("XDG_DOCUMENTS_DIR", myFixture.myFolder.Path().c_str(), 1);
			QVH_Clock::Set(&myClock);
			ASSERT_TRUE(myFixture.CompileSource("options", TVNVORN_OnlineGuiSource("online_options.zadiv")));
			ASSERT_TRUE(myManager.LoadScript("options.ice", false));
			myOptions = QVH_OnlineOptions::Create();
			myOwn = QVH_Test::MakeProfile(u"Me", 1000, 0, 1, 0, 0);
			myMessaging = QVH_Messaging::Create(myOutgoing, &myOwn);
			ASSERT_NE(myMessaging, nullptr);
			myScreen = std::make_unique<TVNVORN_OptionsScreenHandler>(&myManager, nullptr, nullptr, nullptr);
			myOutgoing.Clear();
		}
		void TearDown() override
		{
			myScreen.reset();
			QVH_Messaging::Destroy();
			QVH_OnlineOptions::Destroy();
			QVH_Clock::Set(nullptr);
			if (mySavedDocuments.empty())
				unsetenv("XDG_DOCUMENTS_DIR");
			else
				setenv("XDG_DOCUMENTS_DIR", mySavedDocuments.c_str(), 1);
		}
		bool Show()
		{
			if (!myManager.ActivateGui(myScreen->GetGuiId(), QG_Event::NoGuiId()))
				return false;
			myScreen->Hide(false);
			// The network tab's request for the offered maps.
			myOutgoing.Clear();
			return myManager.FindActiveGui(s32(QC_HashString("Vornhold_Options_GENERAL_WIP")));
		}
		template <typename T> T* Widget(const char* aGui, const char* aName)
		{
			return myManager.GetGuiById(s32(QC_HashString(aGui)))->GetWidget<T>(aName, true);
		}
		// The user's change of a widget, as the GUI hands it to aHandler.
		void Change(QG_Handler& aHandler, const char* aName, u32 aFlags = QG_Event::FLAG_PRESS_TAKEN)
		{
			QG_Event event(&myManager, nullptr);
			event.myWidgetId = s32(QC_HashString(aName));
			event.myFlags = aFlags;
			(void)aHandler.HandleEvent(event);
		}
		// A click on a box: its press (nothing changes yet), then its
		// release, which turns it over.
		void Toggle(QG_Handler& aHandler, const char* aGui, const char* aName)
		{
			Change(aHandler, aName, QG_Event::FLAG_PRESS_TAKEN | QG_Event::FLAG_BUTTON_DOWN);
			QG_CheckBox* box = Widget<QG_CheckBox>(aGui, aName);
			box->SetChecked(!box->IsChecked());
			Change(aHandler, aName, QG_Event::FLAG_PRESS_TAKEN | QG_Event::FLAG_BUTTON_UP);
		}
		// The words of the messages 36 sent since the last call.
		std::vector<u32> TakeWords()
		{
			const std::vector<u8> payload = QVH_Test::PayloadsOf(QVH_Test::BytesOf(myOutgoing));
			myOutgoing.Clear();
			std::vector<u32> words;
			// Nothing but messages 36 is expected: anything else ends the list.
			for (size_t at = 0; at + 6 <= payload.size() && payload[at] == MSG_SET_COMMUNICATION_OPTIONS && payload[at + 1] == 0;
				 at += 6)
				words.push_back(payload[at + 2] | payload[at + 3] << 8 | payload[at + 4] << 16 | u32(payload[at + 5]) << 24);
			EXPECT_EQ(payload.size(), words.size() * 6);
			return words;
		}
		std::string FilePath() const { return TVNVORN_OnlineOptionsFile::GetPath(); }

		QVH_Test::BareValues myBare;
		QG_FixtureFolder myFixture;
		QG_Manager myManager{myFactory};
		QVH_TestClock myClock;
		LogCapture myLog;
		QN_WriteMessage myOutgoing{1364};
		QVH_Profile myOwn;
		QVH_Messaging* myMessaging = nullptr;
		QVH_OnlineOptions* myOptions = nullptr;
		std::unique_ptr<TVNVORN_OptionsScreenHandler> myScreen;
		std::string mySavedDocuments;
	};
} // namespace

// Each box of the two tabs changes the bit of its own flag, and the word
// goes to the service once per change.
TEST_F(TVNVORN_OptionsScreenTest, EachBoxChangesItsOwnBitOfTheWord)
{
	ASSERT_TRUE(Show()) << myLog.Joined();
	const char* general = "Vornhold_Options_GENERAL_WIP";
	const char* messaging = "Vornhold_Options_IM_WIP";
	ASSERT_TRUE(myManager.ActivateGui(s32(QC_HashString(messaging)), QG_Event::NoGuiId())) << myLog.Joined();
	EXPECT_EQ(Widget<QG_CheckBox>(messaging, "myCheckBox_IMsettings_InGame")->GetState(), QG_Widget::STATE_HIDDEN);
	struct Case
	{
		const char* myGui;
		const char* myBox;
		u32 myBit;
	};
	const Case cases[] = {
		{general, "myCheckBox_ShowMyPCC", 1},
		{general, "myCheckBox_ShowMyFriendPCC", 2},
		{general, "myCheckBox_ShowAllOthers", 3},
		{general, "myCheckBox_ActivateClanPCC", 4},
		{messaging, "myCheckBox_FriendsIM", 5},
		{messaging, "myCheckBox_ClanmembersIM", 6},
		{messaging, "myCheckBox_AcquaintanceIM", 7},
		{messaging, "myCheckBox_EveryoneIM", 8},
		{messaging, "myCheckBox_IMsettings_InGame01", 9},
		{messaging, "myCheckBox_IMsettings_Email", 10},
		{messaging, "myCheckBox_GroupInvites", 11},
		{messaging, "myCheckBox_ClanInvites", 12},
	};
	QG_Handler& generalTab = myScreen->GetGeneral();
	QG_Handler& messagingTab = myScreen->GetMessaging();
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myBox);
		const u32 before = myOptions->GetCommunicationOptions();
		Toggle(test.myGui == general ? generalTab : messagingTab, test.myGui, test.myBox);
		EXPECT_EQ(TakeWords(), std::vector<u32>{before ^ (1u << test.myBit)});
	}
	// The two invitation boxes set the flags they are named for.
	EXPECT_EQ(myOptions->myGroupInvitesFromFriendsOnly, 1u);
	EXPECT_EQ(myOptions->myClanInvitesFromFriendsOnly, 1u);

	// The master box takes the three it rules along, and leaves them
	// unchecked and disabled while it is off.
	const u32 before = myOptions->GetCommunicationOptions();
	Toggle(generalTab, general, "myCheckBox_ActivatePCC");
	EXPECT_EQ(TakeWords(), std::vector<u32>{before & ~0xFu});
	for (const char* name : {"myCheckBox_ShowMyPCC", "myCheckBox_ShowMyFriendPCC", "myCheckBox_ShowAllOthers"})
	{
		EXPECT_FALSE(Widget<QG_CheckBox>(general, name)->IsChecked()) << name;
		EXPECT_EQ(Widget<QG_CheckBox>(general, name)->GetState(), QG_Widget::STATE_DISABLED) << name;
	}
	Toggle(generalTab, general, "myCheckBox_ActivatePCC");
	EXPECT_EQ(TakeWords(), std::vector<u32>{before | 0xFu});
}

// The slider, the rank balance and the mode boxes are no part of the word:
// they change the record and the file but send nothing. Unchecking the last
// mode checks all four and disables the three.
TEST_F(TVNVORN_OptionsScreenTest, TheMatchPreferencesSendNoWordAndAModeIsAlwaysLeft)
{
	ASSERT_TRUE(Show()) << myLog.Joined();
	const char* general = "Vornhold_Options_GENERAL_WIP";
	QG_Handler& tab = myScreen->GetGeneral();
	// The word as the service has it.
	myScreen->SendCommunicationOptions();
	EXPECT_EQ(TakeWords().size(), 1u);
	QG_Slider* slider = Widget<QG_Slider>(general, "BrightnessSlider");
	EXPECT_EQ(slider->GetValue(), 30);
	slider->SetValue(70);
	Change(tab, "BrightnessSlider");
	EXPECT_TRUE(TakeWords().empty());
	EXPECT_FLOAT_EQ(myOptions->myPreferenceSlider, 0.7f);

	// Domination is the only mode at first.
	Toggle(tab, general, "myCheckBox_Domination");
	EXPECT_TRUE(TakeWords().empty());
	for (const char* name : {"myCheckBox_Any", "myCheckBox_Domination", "myCheckBox_Assault", "myCheckBox_Tog"})
		EXPECT_TRUE(Widget<QG_CheckBox>(general, name)->IsChecked()) << name;
	for (const char* name : {"myCheckBox_Domination", "myCheckBox_Assault", "myCheckBox_Tog"})
		EXPECT_EQ(Widget<QG_CheckBox>(general, name)->GetState(), QG_Widget::STATE_DISABLED) << name;
	EXPECT_TRUE(myOptions->myAnyGameModeFlag && myOptions->myDominationFlag && myOptions->myAssaultFlag
		&& myOptions->myTugOfWarFlag);

	// Each change was saved: a new record reads it back.
	QVH_OnlineOptions read;
	ASSERT_TRUE(TVNVORN_OnlineOptionsFile::Load(FilePath().c_str(), read));
	EXPECT_FLOAT_EQ(read.myPreferenceSlider, 0.7f);
	EXPECT_TRUE(read.myAnyGameModeFlag && read.myAssaultFlag && read.myTugOfWarFlag);
}

// Every field of the file comes back; the content and message flags are
// the service's and stay as they were.
TEST_F(TVNVORN_OptionsScreenTest, TheFileRoundTripsWhatItHolds)
{
	QVH_OnlineOptions written;
	for (u64 hash = 1; hash <= 70; ++hash)
		(void)written.myDislikedMaps.Add(hash * 0x100000001ull);
	written.myPreferenceSlider = 0.55f;
	written.myAnyGameModeFlag = true;
	written.myDominationFlag = false;
	written.myAssaultFlag = true;
	written.myTugOfWarFlag = true;
	written.myRankBalance = QVH_OnlineOptions::RANK_BALANCE_NOT;
	written.myDownloadSetting = 2;
	written.myConnectionSetting = 3;
	written.myNetworkFlag = true;
	const std::u16string server = u"Harbor \u00c5 server";
	std::copy(server.begin(), server.end(), written.myLastServerName);
	written.myMessagesByEmail = 1;
	ASSERT_TRUE(TVNVORN_OnlineOptionsFile::Save(FilePath().c_str(), written));

	QVH_OnlineOptions read;
	ASSERT_TRUE(TVNVORN_OnlineOptionsFile::Load(FilePath().c_str(), read));
	ASSERT_EQ(read.myDislikedMaps.Count(), 70);
	for (s32 index = 0; index < 70; ++index)
		EXPECT_EQ(read.myDislikedMaps[index], written.myDislikedMaps[index]);
	EXPECT_FLOAT_EQ(read.myPreferenceSlider, 0.55f);
	EXPECT_TRUE(read.myAnyGameModeFlag && !read.myDominationFlag && read.myAssaultFlag && read.myTugOfWarFlag);
	EXPECT_EQ(read.myRankBalance, QVH_OnlineOptions::RANK_BALANCE_NOT);
	EXPECT_EQ(read.myDownloadSetting, 2u);
	EXPECT_EQ(read.myConnectionSetting, 3u);
	EXPECT_TRUE(read.myNetworkFlag);
	EXPECT_EQ(std::u16string(read.myLastServerName), server);
	EXPECT_EQ(read.myMessagesByEmail, 0u);
}

// A file of another version, one that does not split into packets and one
// whose block 2 is cut short.
TEST_F(TVNVORN_OptionsScreenTest, AFileOfAnotherVersionOrCutShortLeavesTheDefaults)
{
	auto bytesOf = [](u8 aVersion, bool aCutFlag) {
		QN_WriteMessage message(4096);
		message.WriteUChar(aVersion);
		message.WriteDelimiter(3);
		message.WriteUInt(2);
		message.WriteUInt(3);
		message.WriteUChar(1);
		message.WriteDelimiter(2);
		message.WriteFloat(0.9f);
		if (!aCutFlag)
		{
			for (u32 flag = 0; flag < 4; ++flag)
				message.WriteBool(true);
			message.WriteUChar(0);
		}
		return QVH_Test::BytesOf(message);
	};
	struct Case
	{
		const char* myName;
		std::vector<u8> myBytes;
		bool myTakenFlag;
		u32 myDownloadSetting;
		f32 mySlider;
	};
	std::vector<u8> torn = bytesOf(7, false);
	torn.pop_back();
	const Case cases[] = {
		{"version 7", bytesOf(7, false), true, 2, 0.9f},
		{"version 6", bytesOf(6, false), false, 1, 0.3f},
		{"block 2 cut short: everything reset", bytesOf(7, true), true, 1, 0.3f},
		{"a torn packet", torn, false, 1, 0.3f},
		{"nothing", {}, false, 1, 0.3f},
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myName);
		QVH_OnlineOptions options;
		EXPECT_EQ(TVNVORN_OnlineOptionsFile::Read(test.myBytes.data(), u32(test.myBytes.size()), options), test.myTakenFlag);
		EXPECT_EQ(options.myDownloadSetting, test.myDownloadSetting);
		EXPECT_FLOAT_EQ(options.myPreferenceSlider, test.mySlider);
	}
}

// The page read the file at each showing, and the network tab's GUI runs
// beside whichever tab is in front.
TEST_F(TVNVORN_OptionsScreenTest, ShowingThePageReadsTheFileAndRunsTheNetworkTab)
{
	QVH_OnlineOptions written;
	written.myDownloadSetting = 2;
	written.myConnectionSetting = 3;
	ASSERT_TRUE(TVNVORN_OnlineOptionsFile::Save(FilePath().c_str(), written));
	ASSERT_TRUE(Show()) << myLog.Joined();
	EXPECT_EQ(myOptions->myConnectionSetting, 3u);
	const s32 network = s32(QC_HashString("Vornhold_Options_NETWORK_WIP"));
	EXPECT_TRUE(myManager.FindActiveGui(network));
	EXPECT_EQ(Widget<QG_ComboBox>("Vornhold_Options_NETWORK_WIP", "myDropDown_Menu_Connection")->GetSelectedIndex(), 2);
	EXPECT_EQ(Widget<QG_ComboBox>("Vornhold_Options_NETWORK_WIP", "myDropDown_Menu_Connection")->GetState(),
		QG_Widget::STATE_HIDDEN);
	// The network tab shown, the general tab's GUI goes.
	QG_Event event(&myManager, nullptr);
	event.myWidgetId = s32(QC_HashString("myTab_NETWORK"));
	event.myFlags = QG_Event::FLAG_PRESS_TAKEN;
	(void)myScreen->HandleEvent(event);
	EXPECT_FALSE(myManager.FindActiveGui(s32(QC_HashString("Vornhold_Options_GENERAL_WIP"))));
	EXPECT_EQ(Widget<QG_ComboBox>("Vornhold_Options_NETWORK_WIP", "myDropDown_Menu_Connection")->GetState(),
		QG_Widget::STATE_NORMAL);
	EXPECT_EQ(Widget<QG_Button>("Vornhold_Options_NETWORK_WIP", "myButton_Cancel")->GetState(), QG_Widget::STATE_HIDDEN);
	// A choice is stored and saved.
	(void)Widget<QG_ComboBox>("Vornhold_Options_NETWORK_WIP", "myDropDown_Menu_Downloads")->SetSelectedIndex(0);
	QG_Event choice(&myManager, nullptr);
	choice.myWidgetId = s32(QC_HashString("myDropDown_Menu_Downloads"));
	choice.myFlags = QG_Event::FLAG_SELECTION_CHANGED;
	(void)myScreen->GetNetwork().HandleEvent(choice);
	EXPECT_EQ(myOptions->myDownloadSetting, 1u);
	QVH_OnlineOptions read;
	ASSERT_TRUE(TVNVORN_OnlineOptionsFile::Load(FilePath().c_str(), read));
	EXPECT_EQ(read.myDownloadSetting, 1u);
}
