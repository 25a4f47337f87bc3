// The wireless screen over an installed ad-hoc service (this platform has
// none, so the test installs a library of its own): the labels and the
// ad-hoc button in each state, the once-a-second refresh on the frame clock,
// the failure question and the two buttons to the multiplayer screens.
#include "TVN_WirelessHandler.h"

#include "PL_FrontEndTestSupport.h"
#include "PL_NetworkText.h"
#include "QG_Button.h"
#include "QG_TextLabel.h"
#include "QN_AdHoc.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace
{
	// The answers of the fake service, set by the test. They are atomic because the service's own
	// thread reads them while it enables the network.
	struct FakeNetwork
	{
		std::atomic<bool> myStartResult{true};
		std::atomic<bool> myConnectedFlag{false};
	};

	// Stands in for a platform's library: starting succeeds or fails as the test's FakeNetwork
	// says, stopping always works and a query always finds 3 peers.
	class FakeAdHocLibrary : public QN_IAdHocLibrary
	{
	public:
		explicit FakeAdHocLibrary(FakeNetwork* aNetwork) : myNetwork(aNetwork) {}
		void Initialize() override {}
		void Shutdown() override {}
		bool StartNetwork() override { return myNetwork->myStartResult; }
		bool StopNetwork() override { return true; }
		bool IsConnected() override { return myNetwork->myConnectedFlag; }
		bool IsAvailable() override { return true; }
		bool RunQuery() override { return true; }
		s32 GetQueryResult() override { return 3; }

	private:
		FakeNetwork* myNetwork;
	};
}

class TVN_WirelessScreenTest : public PL_FrontEndTest
{
protected:
	void SetUp() override
	{
		PL_FrontEndTest::SetUp();
		// The service has to be in place before MakeScreens opens the wireless screen, whose first
		// labels and button show the service's state.
		ASSERT_TRUE(QN_AdHoc::Install(new FakeAdHocLibrary(&myNetwork)));
		MakeScreens("Menu_Multiplayer", "Wireless");
		ASSERT_TRUE(IsActive("Wireless")) << myLog.Joined();
	}
	void TearDown() override
	{
		// The library points at myNetwork, a member of this fixture, so the service is unloaded
		// while that still exists.
		QN_AdHoc::Unload();
		PL_FrontEndTest::TearDown();
	}
	// Narrows the label's text so that it compares with plain literals. A missing label fails the
	// test but reads as empty, so the rest of the test still runs.
	std::string Text(const char* aLabel)
	{
		QG_TextLabel* label = Widget<QG_TextLabel>("Wireless", aLabel);
		EXPECT_NE(nullptr, label) << aLabel;
		const char16_t* text = label ? label->GetText() : u"";
		return PL_NetworkText::Narrow(text);
	}
	// Steps the frame clock past the screen's next refresh.
	void NextRefresh()
	{
		// A step of 1.5 s is past the one-second interval, so a single Update is enough to refresh
		// the labels.
		QI_Time::ourRealCurrentTime = QI_Time::ourRealCurrentTime + 1.5;
		EXPECT_TRUE(myManager->GetHandler(Id("Wireless"))->Update());
	}
	// Waits (yielding) until the service's thread has finished enabling.
	static bool WaitWhileConnecting()
	{
		// A thread that never answers fails the test after 20 seconds instead of hanging it. The
		// limit uses the steady clock because the frame clock moves only when the test moves it.
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
		while (QN_AdHoc::Get()->GetState() == QN_AdHoc::STATE_CONNECTING)
		{
			if (std::chrono::steady_clock::now() > deadline)
				return false;
			std::this_thread::yield();
		}
		return true;
	}

	FakeNetwork myNetwork;
};

TEST_F(TVN_WirelessScreenTest, EnablingShowsConnectingThenEnabledWithThePeers)
{
	EXPECT_EQ("No wireless connection", Text("myTextLabel_WirelessStatus"));
	EXPECT_EQ("Disabled", Text("myTextLabel_AdHocStatus"));
	EXPECT_EQ("0", Text("myTextLabel_Peers"));
	EXPECT_EQ(PL_FrontEndWidgets::STATE_NORMAL, State("Wireless", "myButton_Button"));
	// The button waits for the thread's answer disabled.
	Send("Wireless", "myButton_Button", PL_FrontEndWidgets::FLAG_ACTIVATED);
	// Read once into a local: the thread may finish at any moment, so the state can be CONNECTING
	// or already past it, and two reads could differ.
	const s32 stateAfterPress = QN_AdHoc::Get()->GetState();
	EXPECT_NE(QN_AdHoc::STATE_DISABLED, stateAfterPress);
	if (stateAfterPress == QN_AdHoc::STATE_CONNECTING)
	{
		EXPECT_EQ(PL_FrontEndWidgets::STATE_DISABLED, State("Wireless", "myButton_Button"));
	}
	// The thread's answer alone does not change the labels; they follow at the next refresh, so
	// both steps are needed in this order.
	ASSERT_TRUE(WaitWhileConnecting());
	NextRefresh();
	EXPECT_EQ("Connected", Text("myTextLabel_WirelessStatus"));
	EXPECT_EQ("Enabled", Text("myTextLabel_AdHocStatus"));
	EXPECT_EQ("3", Text("myTextLabel_Peers"));
	EXPECT_EQ(PL_FrontEndWidgets::STATE_NORMAL, State("Wireless", "myButton_Button"));
	// Pressed again it switches the network off.
	Send("Wireless", "myButton_Button", PL_FrontEndWidgets::FLAG_ACTIVATED);
	// Stopping does not wait for the thread: the state is DISABLED right after the press, while
	// the label changes with the refresh.
	EXPECT_EQ(QN_AdHoc::STATE_DISABLED, QN_AdHoc::Get()->GetState());
	NextRefresh();
	EXPECT_EQ("Disabled", Text("myTextLabel_AdHocStatus"));
}

TEST_F(TVN_WirelessScreenTest, AFailedEnablingIsReportedOnceAndOffersEnablingAgain)
{
	myNetwork.myStartResult = false;
	// Refreshes just before the press, so that the plain Update further down falls within the same
	// second.
	NextRefresh();
	Send("Wireless", "myButton_Button", PL_FrontEndWidgets::FLAG_ACTIVATED);
	ASSERT_TRUE(WaitWhileConnecting());
	EXPECT_EQ(QN_AdHoc::STATE_FAILED, QN_AdHoc::Get()->GetState());
	// Within the second nothing refreshes.
	EXPECT_TRUE(myManager->GetHandler(Id("Wireless"))->Update());
	EXPECT_EQ(QN_AdHoc::STATE_FAILED, QN_AdHoc::Get()->GetState());
	NextRefresh();
	// The service stays at FAILED until the screen has seen it. The refresh that asks the question
	// also brings it back to DISABLED, so the next one finds no failure to report.
	EXPECT_EQ(QN_AdHoc::STATE_DISABLED, QN_AdHoc::Get()->GetState());
	EXPECT_TRUE(IsActive("TvN_GenericQuestionDialog")) << "the failure question shows";
	EXPECT_EQ("Disabled", Text("myTextLabel_AdHocStatus"));
	EXPECT_EQ(PL_FrontEndWidgets::STATE_NORMAL, State("Wireless", "myButton_Button"));
}

TEST_F(TVN_WirelessScreenTest, TheServerButtonsLeadToTheMultiplayerScreens)
{
	Send("Wireless", "myButton_JoinServer", PL_FrontEndWidgets::FLAG_ACTIVATED);
	EXPECT_TRUE(IsActive("BrowseServers"));
	// A leftover password from joining, to check that creating a server clears it.
	mySettings.myJoinPassword[0] = u'x';
	ASSERT_TRUE(myManager->DeactivateAllGuis());
	ASSERT_TRUE(Activate("Wireless"));
	Send("Wireless", "myButton_CreateServer", PL_FrontEndWidgets::FLAG_ACTIVATED);
	EXPECT_TRUE(IsActive("Create_Multiplayer"));
	EXPECT_EQ(TVNO_GameSetup::PLAY_TYPE_MULTI_PLAYER_HOST, mySettings.myPlayType);
	EXPECT_EQ(0, mySettings.myJoinPassword[0]);
}
