// A player joins a host by its profile id: both are logged in to the
// loopback online service (tools/onlinesvc) as profiles of their own, the
// join's and the host's connection factories negotiate the connection
// (directly, relayed, or not at all), and the handshake runs over it. The
// negotiation's clock moves 10 ms a frame.
#include "PLR_ReplicationTestSupport.h"

#include "QVH_AuthToken.h"
#include "QVH_NATNegotiationKeepAlive.h"
#include "QVH_NATNegotiationTcpClientConnectionFactory.h"
#include "QVH_NATNegotiationTcpListener.h"
#include "QVH_TestPlayers.h"

using namespace PLR_Test;

namespace
{
	// Puts a host and a joiner, each with an online session of its own, in one process. SetUp logs
	// both players in and starts the host, JoinByPeerId starts a join, and Run moves both sides
	// until a condition holds. The host and the join factories keep raw pointers to the players'
	// sessions and to myToken, so these must outlive them.
	class TVNR_NegotiatedJoin : public HostFixture
	{
	protected:
		void SetUp() override
		{
			HostFixture::SetUp();
			ASSERT_TRUE(myService.IsRunning());
			QVH_Clock::Set(&myNegotiationClock);
			// The settings are global to the process, so they are saved before the loopback
			// address and port go in. Both must be in place before the players are made, since
			// their constructors take the settings.
			mySavedSettings = QVH_OnlineSettings::Get();
			QVH_OnlineSettings::Get().myPrimaryHost.Assign("127.0.0.1");
			QVH_OnlineSettings::Get().myPort = myService.GetPort();
			myOptions = QVH_OnlineOptions::Create();
			myHostPlayer = std::make_unique<QVH_Test::Player>(QVH_OnlineSettings::Get(), u"Harbor", 2000);
			myJoinPlayer = std::make_unique<QVH_Test::Player>(QVH_OnlineSettings::Get(), u"Joiner", 1000);
			// The order matters: the service numbers its clients as they connect, so the host's
			// player is client 1 and the joiner client 2. The test of the eight negotiations
			// addresses the host as client 1.
			LogIn(*myHostPlayer, 1);
			LogIn(*myJoinPlayer, 2);
			StartHost();
		}
		void TearDown() override
		{
			// Joiners and host go first, while the sessions they point to still exist; the players
			// follow, then the shared instances. The clock is unset last because it is a member of
			// this fixture.
			myClients.clear();
			myHost.reset();
			myHostPlayer.reset();
			myJoinPlayer.reset();
			QVH_NATNegotiationTcpListener::DeleteInstance();
			QVH_NATNegotiationKeepAlive::DeleteInstance();
			QVH_OnlineOptions::Destroy();
			QVH_OnlineSettings::Get() = mySavedSettings;
			QVH_Clock::Set(nullptr);
			HostFixture::TearDown();
		}

		void LogIn(QVH_Test::Player& aPlayer, int aClient)
		{
			aPlayer.myConnection.Start();
			ASSERT_TRUE(QVH_TestService::PumpUntil([&] { EXPECT_TRUE(aPlayer.myConnection.Update()); },
				[&] { return aPlayer.myConnection.IsConnected(); }));
			// Checks that the service gave this connection the expected number, because the login
			// below names the client by number, not by profile.
			ASSERT_EQ(std::to_string(aClient), QVH_TestService::Field(myService.Must(R"({"op": "wait_client"})"), "client"));
			myService.Must(R"({"op": "social_login", "client": )" + std::to_string(aClient) + R"(, "id": )"
				+ std::to_string(aPlayer.myOwn.myProfileId) + "}");
			aPlayer.Begin();
		}
		// Fills in addresses, not copies, so aToken must not be a temporary.
		static TVNR_OnlineServices Services(QVH_Test::Player& aPlayer, const QVH_AuthToken& aToken)
		{
			TVNR_OnlineServices services;
			services.myMaster = &aPlayer.myConnection;
			services.myMessaging = aPlayer.myMessaging.get();
			services.myToken = &aToken;
			services.myProfileId = aPlayer.myOwn.myProfileId;
			return services;
		}
		// The host listens to its player's messaging; the joiner asks for the
		// host's profile.
		Joiner& JoinByPeerId(bool aHostListensFlag = true)
		{
			// The host has to listen before the join's request arrives. With false it gets no
			// services and the request stays unanswered.
			if (aHostListensFlag)
				myHost->SetOnlineServices(Services(*myHostPlayer, myToken));
			myClients.push_back(std::make_unique<Joiner>());
			Joiner& joiner = *myClients.back();
			joiner.myParameters.myPeerId = myHostPlayer->myOwn.myProfileId;
			joiner.myParameters.myProfileId = myJoinPlayer->myOwn.myProfileId;
			// sizeof counts bytes and includes the terminator: seven char16_t, 14 bytes.
			std::memcpy(joiner.myParameters.myPassword, u"secret", sizeof(u"secret"));
			joiner.myFactory = std::make_unique<TVNR_ServerFactory>(&joiner.myParameters, u"Joiner", nullptr, &joiner.myErrors);
			joiner.myFactory->SetOnlineServices(Services(*myJoinPlayer, myToken));
			// EXPECT rather than ASSERT, because a fatal assertion returns without a value and
			// this method returns a reference.
			EXPECT_TRUE(joiner.myFactory->Connect(&joiner.myParameters));
			return joiner;
		}
		// Frames of the host, the joiners and both players' sessions.
		bool Run(const std::function<bool()>& aDone)
		{
			return QVH_TestService::PumpUntil(
				[&] {
					// Negotiation time follows the frames, not the wall clock: 100 frames make one
					// second however fast the machine is.
					myNegotiationClock.myMilliseconds += 10;
					EXPECT_TRUE(myHostPlayer->myConnection.Update());
					EXPECT_TRUE(myJoinPlayer->myConnection.Update());
					Frame();
				},
				aDone, 5000);
		}
		// The state changes of one side's negotiation, in order.
		std::vector<std::string> States(const char* aRole)
		{
			std::vector<std::string> states;
			for (const std::string& line : myLines.Lines())
			{
				size_t at = line.find(" Changed state: ");
				// The marker is 16 characters long, so the text starts at at + 16 and runs to the
				// last character that is no newline. With at = 1 and "A -> B" at 17 to 22, the
				// length is 22 - 1 - 15 = 6.
				if (at != std::string::npos && line.find(aRole) != std::string::npos)
					states.push_back(line.substr(at + 16, line.find_last_not_of("\n") - at - 15));
			}
			return states;
		}

		QVH_Test::BareValues myBare;
		LogCapture myLines;
		QVH_TestService myService;
		QVH_TestClock myNegotiationClock;
		QVH_OnlineSettings mySavedSettings;
		QVH_OnlineOptions* myOptions = nullptr;
		QVH_AuthToken myToken;
		std::unique_ptr<QVH_Test::Player> myHostPlayer;
		std::unique_ptr<QVH_Test::Player> myJoinPlayer;
	};

	TEST_F(TVNR_NegotiatedJoin, DirectlyOrRelayedTheHandshakeRunsOverTheNegotiatedConnection)
	{
		struct Case
		{
			const char* myName;
			bool myUnreachableFlag;
			const char* myLastActiveTry;
		};
		const Case cases[] = {
			{"direct", false, "ACTIVE_TRY_PRIVATE_PUBLIC_ENDPOINTS -> CONNECTION_COMPLETED"},
			{"relayed", true, "ACTIVE_TRY_RELAYING_SERVER -> CONNECTION_COMPLETED"},
		};
		for (const Case& testCase : cases)
		{
			SCOPED_TRACE(testCase.myName);
			// Both cases share one host and one log; without this, States would also return the
			// direct case's changes in the relayed one.
			myLines.Clear();
			myService.Must(std::string(R"({"op": "natneg_mode", "unreachable": )") + (testCase.myUnreachableFlag ? "true" : "false") + "}");
			Joiner& joiner = JoinByPeerId();
			ASSERT_TRUE(Run([&] { return joiner.myFactory->GetState() == TVNR_ServerFactory::CONNECTED || joiner.myFailedFlag; }))
				<< myLines.Lines().size();
			EXPECT_FALSE(joiner.myFailedFlag) << myLines.Joined();
			EXPECT_EQ(0u, joiner.myErrors.GetCount());
			EXPECT_EQ(0u, myHost->GetNumNATAttempts());
			// The trailing space matches the role and not state names such as
			// ACTIVE_GET_ENDPOINTS, where an underscore follows.
			std::vector<std::string> active = States("ACTIVE ");
			ASSERT_FALSE(active.empty());
			EXPECT_EQ("IDLE -> ACTIVE_GET_ENDPOINTS", active.front());
			EXPECT_TRUE(std::find(active.begin(), active.end(), testCase.myLastActiveTry) != active.end());
			const std::vector<std::string> passive = States("PASSIVE");
			ASSERT_FALSE(passive.empty());
			EXPECT_EQ("CONNECTION_COMPLETED -> IDLE", passive.back());
			EXPECT_TRUE(myLines.Contains("TVNR_ServerFactory::Connect(): connecting NAT Negotiated to peer id 2000..."));
			// Destroys the joiner, so the reference above is dead from here. The wait lets the
			// host drop its client before the next case joins.
			myClients.clear();
			ASSERT_TRUE(Run([&] { return myHost->GetNumClients() == 0; }));
		}
	}

	TEST_F(TVNR_NegotiatedJoin, WithoutAnyPathTheJoinFailsWithItsConnectError)
	{
		myService.Must(R"({"op": "natneg_mode", "unreachable": true, "relay": false})");
		Joiner& joiner = JoinByPeerId();
		ASSERT_TRUE(Run([&] { return joiner.myFailedFlag; }));
		EXPECT_TRUE(myLines.Contains("Failed to connect"));
		ASSERT_EQ(1u, joiner.myErrors.GetCount());
		EXPECT_EQ(5, PLCO_OptionList::GetCurrent(&joiner.myErrors)->myCode);
		// The host's side may end some frames after the joiner's, so it gets frames of its own.
		EXPECT_TRUE(Run([&] { return myHost->GetNumNATAttempts() == 0; }));
		EXPECT_EQ(1, myLines.CountContaining("PASSIVE NATDEBUG CONNECTION FAILED"));
	}

	TEST_F(TVNR_NegotiatedJoin, AHostThatNeverAnswersEndsTheJoinAfter15Seconds)
	{
		Joiner& joiner = JoinByPeerId(false);
		ASSERT_TRUE(Run([&] {
			return joiner.myFactory->GetNATConnector()
				&& joiner.myFactory->GetNATConnector()->GetState()
				== QVH_NATNegotiationTcpClientConnectionFactory::ACTIVE_WAIT_FOR_MEDIATING_SERVER_RESPONSE;
		}));
		// The limit runs on the frame clock, which is moved by hand: 14 s is still within it, 14 +
		// 1.5 = 15.5 s is past it. Frame alone leaves the negotiation clock where it is.
		QI_Time::ourCurrentTime = QI_Time::ourCurrentTime.load() + 14.0f;
		Frame();
		EXPECT_FALSE(joiner.myFailedFlag);
		QI_Time::ourCurrentTime = QI_Time::ourCurrentTime.load() + 1.5f;
		Frame();
		EXPECT_TRUE(joiner.myFailedFlag);
		EXPECT_TRUE(myLines.Contains("the host did not answer the NAT negotiation in 15 s"));
		EXPECT_EQ(1u, joiner.myErrors.GetCount());
	}

	TEST_F(TVNR_NegotiatedJoin, NoMoreThanEightNegotiationsRunAtOnce)
	{
		myHost->SetOnlineServices(Services(*myHostPlayer, myToken));
		// Nine requests of profile 1000, each offering an endpoint.
		std::string messages;
		for (int i = 0; i < 9; ++i)
		{
			char body[80];
			// The leading byte counts from 01 to 09 and tells the requests apart. A body has 58
			// hex digits, so it fits the buffer with its terminator.
			std::snprintf(body, sizeof(body), "%02x000000" "e8030000" "01000000" "7f000001" "1f90" "000000000000" "00" "00000000", i + 1);
			messages += std::string(i ? ", " : "") + "[110, \"" + body + "\"]";
		}
		// All nine travel in one packet, so the first eight are still running when the ninth is
		// read.
		std::string packet = QVH_TestService::Field(myService.Must(R"({"op": "packet", "messages": [)" + messages + "]}"), "hex");
		myService.Must(R"({"op": "send", "client": 1, "hex": ")" + packet + "\"}");
		ASSERT_TRUE(Run([&] { return myLines.Contains("negotiations run already, request of 1000 refused"); }));
		EXPECT_EQ(8u, myHost->GetNumNATAttempts());
		// Nine responses are eight acceptances and one refusal; the messages are counted once the
		// service has them all.
		ASSERT_TRUE(Run([&] { return QVH_TestService::Field(myService.Must(R"({"op": "natneg_state"})"), "responses") == "9"; }));
		std::string count = QVH_TestService::Field(myService.Must(R"({"op": "count", "client": 1})"), "messages");
		int refused = 0;
		for (int i = 0; i < std::stoi(count); ++i)
		{
			std::string message = myService.Must(R"({"op": "message", "client": 1, "index": )" + std::to_string(i) + "}");
			// Client 1's messages may include others, so they are filtered by number and status.
			// The refusal must name request 9, the one that came last.
			if (QVH_TestService::Field(message, "number") == "111" && QVH_TestService::Field(message, "status") == "2")
			{
				++refused;
				EXPECT_EQ("9", QVH_TestService::Field(message, "request"));
			}
		}
		EXPECT_EQ(1, refused);
	}
}
