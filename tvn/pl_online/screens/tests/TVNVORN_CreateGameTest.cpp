// The create page of the online main menu's servers bar: the online values
// the hosted game gets, the responder's port when another host on the
// machine holds 22993, the private address option and the group refusal.
#include "TVNVORN_CreateGameScreenHandler.h"

#include "PL_CreateMPScreenHandler.h"
#include "PL_FrontEndContext.h"
#include "QC_CommandLine.h"
#include "QG_Manager.h"
#include "QG_TestSupport.h"
#include "QN_WriteMessage.h"
#include "QVH_Messaging.h"
#include "QVH_Profile.h"
#include "QVH_TestMessages.h"
#include "QVH_TrackableServer.h"
#include "TVNO_GameSetup.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
	// A UDP port held as another host on the machine would hold it.
	class HeldPort
	{
	public:
		explicit HeldPort(u16 aPort)
		{
			mySocket = socket(AF_INET, SOCK_DGRAM, 0);
			sockaddr_in address = {};
			address.sin_family = AF_INET;
			address.sin_port = htons(aPort);
			address.sin_addr.s_addr = htonl(INADDR_ANY);
			myBoundFlag = mySocket >= 0 && bind(mySocket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
		}
		~HeldPort()
		{
			if (mySocket >= 0)
				close(mySocket);
		}
		HeldPort(const HeldPort&) = delete;
		HeldPort& operator=(const HeldPort&) = delete;
		bool IsBound() const { return myBoundFlag; }

	private:
		int mySocket = -1;
		bool myBoundFlag = false;
	};

	class TVNVORN_CreateGameTest : public ::testing::Test
	{
	protected:
		void TearDown() override
		{
			QVH_TrackableServer::Destroy();
			QVH_Messaging::Destroy();
			QC_CommandLine::Destroy();
		}

		TVNO_GameSetup mySettings;
	};
}

TEST_F(TVNVORN_CreateGameTest, TheHostedGameTakesThePortTheResponderBound)
{
	struct Case
	{
		const char* myName;
		bool myOtherHostFlag; // another host holds 22993
	};
	for (const Case& c : {Case{"alone on the machine", false}, Case{"a second host on the machine", true}})
	{
		SCOPED_TRACE(c.myName);
		std::unique_ptr<HeldPort> other;
		if (c.myOtherHostFlag)
		{
			// Held by this test, or already by a process beside it: taken either way.
			other = std::make_unique<HeldPort>(TVNVORN_CreateGameScreenHandler::DEFAULT_COMMUNICATION_PORT);
		}
		TVNVORN_CreateGameScreenHandler page(nullptr, &mySettings);
		EXPECT_EQ(TVNVORN_CreateGameScreenHandler::GetInstance(), &page);
		mySettings.myHostSettings = TVNO_GameSetup::HostSettings();
		mySettings.myPlayType = TVNO_GameSetup::PLAY_TYPE_MULTI_PLAYER_HOST;
		page.DoStartGame();

		const QVH_TrackableServer* registration = QVH_TrackableServer::GetInstance();
		ASSERT_NE(registration, nullptr);
		const u16 port = registration->GetPingPort();
		// Other tests running beside this one may hold 22993 too: alone, the
		// port is the first free one from 22993 on, not 22993 itself.
		if (c.myOtherHostFlag)
			EXPECT_GT(port, TVNVORN_CreateGameScreenHandler::DEFAULT_COMMUNICATION_PORT);
		else
			EXPECT_GE(port, TVNVORN_CreateGameScreenHandler::DEFAULT_COMMUNICATION_PORT);
		EXPECT_FALSE(HeldPort(port).IsBound()) << "the responder holds the port it names";
		const TVNO_GameSetup::HostSettings& host = mySettings.myHostSettings;
		EXPECT_EQ(host.myCommunicationPort, port);
		EXPECT_EQ(mySettings.myPlayType, TVNO_GameSetup::PLAY_TYPE_MULTI_PLAYER_HOST_ONLINE);
		EXPECT_FALSE(host.myFlag);
		EXPECT_TRUE(host.myFlags[0]) << "hosted online";
		EXPECT_EQ(host.myCounters[0], 0) << "no profile without a login";
		EXPECT_FALSE(host.myFlags[1]) << "no private address";
		EXPECT_EQ(page.GetPrivateAddress(), "");
		EXPECT_EQ(mySettings.myPeerId, 0u) << "joined by address";
		QVH_TrackableServer::Destroy();
	}
	EXPECT_EQ(TVNVORN_CreateGameScreenHandler::GetInstance(), nullptr);
}

TEST_F(TVNVORN_CreateGameTest, ThePrivateAddressOptionIsTheHostsPrivateAddress)
{
	ASSERT_TRUE(QC_CommandLine::Parse("tvn -privateip 10.1.2.3"));
	TVNVORN_CreateGameScreenHandler page(nullptr, &mySettings);
	mySettings.myPeerId = 99;
	page.DoStartGame();
	EXPECT_TRUE(mySettings.myHostSettings.myFlags[1]);
	EXPECT_EQ(page.GetPrivateAddress(), "10.1.2.3");
	EXPECT_EQ(mySettings.myPeerId, 0u) << "without a login no player can reach the host by its id";
}

TEST_F(TVNVORN_CreateGameTest, AMemberOfAGroupCannotHostAndTheSettingsStay)
{
	QN_WriteMessage outgoing{QVH_Test::CAPACITY};
	QVH_Profile own = QVH_Test::MakeProfile(u"Ada", 7, 0, 1, 1, 0);
	QVH_Messaging* messaging = QVH_Messaging::Create(outgoing, &own);
	ASSERT_NE(messaging, nullptr);
	messaging->AddGangMember(8);
	mySettings.myPlayType = TVNO_GameSetup::PLAY_TYPE_MULTI_PLAYER_HOST;
	TVNVORN_CreateGameScreenHandler page(nullptr, &mySettings);
	page.DoStartGame();
	EXPECT_EQ(mySettings.myPlayType, TVNO_GameSetup::PLAY_TYPE_MULTI_PLAYER_HOST);
	EXPECT_TRUE(mySettings.myHostSettings.myFlag);
	EXPECT_EQ(mySettings.myHostSettings.myCommunicationPort, TVNVORN_CreateGameScreenHandler::DEFAULT_COMMUNICATION_PORT);
	EXPECT_FALSE(mySettings.myHostSettings.myFlags[0]);
	EXPECT_EQ(QVH_TrackableServer::GetInstance(), nullptr) << "no responder started";
}

// Shown, the page is the server settings' start listener (so that its start
// is the online one); the LAN screen gets it back when the page goes.
namespace
{
	class TVNVORN_CreateGamePageTest : public QG_GuiTestBase
	{
	protected:
		QG_Manager myManager{myFactory};
		TVNO_GameSetup mySettings;
	};
}

TEST_F(TVNVORN_CreateGamePageTest, TheShownPageIsTheServerSettingsStartListener)
{
	QG_Manager& manager = myManager;
	PL_FrontEndContext context;
	context.myManager = &manager;
	PL_CreateMPScreenHandler lan(context);
	lan.myServerSettings.myStartListener = &lan;
	{
		TVNVORN_CreateGameScreenHandler page(&manager, &mySettings);
		page.Hide(false);
		EXPECT_FALSE(page.IsHidden());
		EXPECT_EQ(lan.myServerSettings.myStartListener, &page);
		page.Hide(true);
		EXPECT_TRUE(page.IsHidden());
	}
	EXPECT_EQ(lan.myServerSettings.myStartListener, &lan);
}
