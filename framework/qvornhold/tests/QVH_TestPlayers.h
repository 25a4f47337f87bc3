// Two players on the loopback test service (tools/onlinesvc), each with a
// master connection and a messaging service of its own, logged in to one
// of the service's modules (TwoPlayers: the social module) as profiles 1000
// ("Alda", client 1) and 2000 ("Brann", client 2); and what their listeners
// and a chat's heard, as lines of text.
//
// Neither messaging service is the process-wide one; the online options
// record (the privacy switches) is the process's, so it is the receiving
// player's in each test.
#pragma once

#include "LogCapture.h"
#include "QN_ReadMessage.h"
#include "QVH_ClanListener.h"
#include "QVH_ClanMessageProtocol.h"
#include "QVH_IChatRoomListener.h"
#include "QVH_IChatRoomsListener.h"
#include "QVH_IProfileListener.h"
#include "QVH_IProfileSearchResultsListener.h"
#include "QVH_ISystemMessageListener.h"
#include "QVH_InstantMessageListener.h"
#include "QVH_MasterConnection.h"
#include "QVH_Messaging.h"
#include "QVH_OnlineOptions.h"
#include "QVH_OnlineSettings.h"
#include "QVH_Profile.h"
#include "QVH_TestClock.h"
#include "QVH_TestMessages.h"
#include "QVH_TestService.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace QVH_Test
{
	inline std::string Narrow(const char16_t* aText)
	{
		std::string text;
		for (; aText && *aText; ++aText)
			text += *aText < 128 ? char(*aText) : '?';
		return text;
	}

	inline bool HasLine(const std::vector<std::string>& aLines, const std::string& aLine)
	{
		for (const std::string& line : aLines)
		{
			if (line == aLine)
				return true;
		}
		return false;
	}

	// Everything a player's listeners heard, as "kind: details" lines.
	class Heard : public QVH_InstantMessageListener, public QVH_ISystemMessageListener,
		public QVH_ClanMessageProtocol::IClanMessageListener, public QVH_ClanListener,
		public QVH_IProfileSearchResultsListener
	{
	public:
		void ReceiveInstantMessage(const InstantMessage& aMessage) override
		{
			myLines.push_back("message " + std::to_string(aMessage.mySender.myProfileId) + ": " + Narrow(aMessage.myText));
			if (myAcknowledgeFlag && myMessaging)
				myMessaging->AcknowledgeInstantMessage(aMessage.myMessageId);
		}
		void ReceiveMessageCapReached() override { myLines.push_back("cap reached"); }
		void ReceiveSystemMessage(const InstantMessage& aMessage) override
		{
			myLines.push_back("system: " + Narrow(aMessage.myText));
		}
		void ReceiveClanMessage(const char16_t* aText, u32 aTime) override
		{
			myLines.push_back("clan message: " + Narrow(aText) + (aTime ? "" : " (no time)"));
		}
		bool OnCreateClanResponse(u8, u32) override { return true; }
		void OnFullClanInfoResponse(const QVH_ClanInfo&) override {}
		void OnBriefClanInfoResponse(const QVH_ClanBriefInfo&) override {}
		void ReceiveClanInvite(const char16_t* anInviter, const char16_t* aClanName, u32, u32 aClanId) override
		{
			myLines.push_back("clan invite " + std::to_string(aClanId) + ": " + Narrow(anInviter) + "/" + Narrow(aClanName));
		}
		void ReceiveMatchingProfile(const QVH_Profile& aProfile) override
		{
			myLines.push_back("found " + Narrow(aProfile.myName));
		}
		void NoMoreMatchingProfilesFound(bool aFoundFlag) override
		{
			myLines.push_back(aFoundFlag ? "search end: found" : "search end: none");
		}
		bool Has(const std::string& aLine) const { return HasLine(myLines, aLine); }
		// Hears aMessaging's messages, system messages and clan news.
		void Listen(QVH_Messaging& aMessaging)
		{
			myMessaging = &aMessaging;
			aMessaging.AddInstantMessageListener(this);
			aMessaging.AddSystemMessageListener(this);
			aMessaging.AddClanMessageListener(this);
			aMessaging.AddClanListener(this);
		}

		QVH_Messaging* myMessaging = nullptr;
		bool myAcknowledgeFlag = true;
		std::vector<std::string> myLines;
	};

	// What a chat's room and rooms listeners heard, as lines of text; the
	// line callback may act inside the call.
	class ChatHeard : public QVH_IChatRoomListener, public QVH_IChatRoomsListener
	{
	public:
		void OnJoinRoom(const char16_t* aRoomName, u32 aCode) override
		{
			myLines.push_back("join " + Narrow(aRoomName) + " " + std::to_string(aCode));
		}
		void OnLeaveRoom(const char16_t* aRoomName) override { myLines.push_back("leave " + Narrow(aRoomName)); }
		void ReceiveChatMessage(const char16_t* aRoomName, const QVH_Profile& aSender, const char16_t* aText) override
		{
			myLines.push_back(Narrow(aRoomName) + " " + Narrow(aSender.myName) + ": " + Narrow(aText));
			if (myOnLine)
				myOnLine();
		}
		void ReceiveChatUserLeave(const char16_t* aRoomName, const QVH_Profile& aProfile) override
		{
			myLines.push_back(Narrow(aRoomName) + " left: " + Narrow(aProfile.myName));
		}
		void ReceiveChatUserInRoom(const char16_t* aRoomName, const QVH_Profile& aProfile) override
		{
			myLines.push_back(Narrow(aRoomName) + " in: " + Narrow(aProfile.myName));
		}
		bool ReceiveRoom(const char16_t* aRoomName, u32 aUsers, u8, bool aPasswordFlag) override
		{
			myLines.push_back("room " + Narrow(aRoomName) + " " + std::to_string(aUsers) + (aPasswordFlag ? " locked" : ""));
			return myKeepListingFlag;
		}
		void NoMoreRooms() override { myLines.push_back("no more rooms"); }

		bool Has(const std::string& aLine) const { return HasLine(myLines, aLine); }

		std::function<void()> myOnLine;
		bool myKeepListingFlag = true;
		std::vector<std::string> myLines;
	};

	// A player with a master connection and, once connected, a messaging
	// service of its own that its HeardType (a recorder with a
	// Listen(QVH_Messaging&)) hears.
	template <class HeardType>
	struct PlayerOf
	{
		PlayerOf(const QVH_OnlineSettings& aSettings, const char16_t* aName, u32 anId)
			: myConnection(aSettings)
		{
			myOwn.myName.Assign(aName);
			myOwn.myProfileId = anId;
		}
		// Once connected: the messaging service on the connection.
		void Begin()
		{
			myMessaging = std::make_unique<QVH_Messaging>(myConnection.GetOutgoingMessage(), &myOwn);
			myConnection.SetService(QVH_SERVICE_MESSAGING, myMessaging.get());
			myHeard.Listen(*myMessaging);
		}
		~PlayerOf() { myConnection.SetService(QVH_SERVICE_MESSAGING, nullptr); }

		QVH_MasterConnection myConnection;
		QVH_Profile myOwn;
		std::unique_ptr<QVH_Messaging> myMessaging;
		HeardType myHeard;
	};
	using Player = PlayerOf<Heard>;

	// Alda and Brann, each a PlayerType (made from the settings, a name and
	// an id; Begin() once connected), connected in that order and logged in
	// to the module of the service request aLoginOp ("social_login",
	// "clans_login").
	template <class PlayerType>
	class TwoPlayersOf : public ::testing::Test
	{
	protected:
		explicit TwoPlayersOf(const char* aLoginOp)
			: myLoginOp(aLoginOp)
		{
		}
		void SetUp() override
		{
			ASSERT_TRUE(myService.IsRunning());
			QVH_Clock::Set(&myClock);
			mySettings.myPrimaryHost.Assign("127.0.0.1");
			mySettings.myPort = myService.GetPort();
			myOptions = QVH_OnlineOptions::Create();
			myAlda = std::make_unique<PlayerType>(mySettings, u"Alda", 1000);
			myBrann = std::make_unique<PlayerType>(mySettings, u"Brann", 2000);
			Connect(*myAlda, 1);
			Connect(*myBrann, 2);
		}
		void TearDown() override
		{
			myAlda.reset();
			myBrann.reset();
			QVH_OnlineOptions::Destroy();
			QVH_Clock::Set(nullptr);
		}

		void Connect(PlayerType& aPlayer, int aClient)
		{
			aPlayer.myConnection.Start();
			ASSERT_TRUE(QVH_TestService::PumpUntil([&] { EXPECT_TRUE(aPlayer.myConnection.Update()); },
				[&] { return aPlayer.myConnection.IsConnected(); }));
			std::string reply = myService.Must(R"({"op": "wait_client"})");
			ASSERT_EQ(QVH_TestService::Field(reply, "client"), std::to_string(aClient));
			myService.Must(R"({"op": ")" + std::string(myLoginOp) + R"(", "client": )" + std::to_string(aClient)
				+ R"(, "id": )" + std::to_string(aPlayer.myOwn.myProfileId) + R"(, "name": ")"
				+ Narrow(aPlayer.myOwn.myName) + "\"}");
			aPlayer.Begin();
		}

		// Both players' updates until aDone (at most 10 s).
		bool Pump(const std::function<bool()>& aDone)
		{
			return QVH_TestService::PumpUntil(
				[this] {
					EXPECT_TRUE(myAlda->myConnection.Update());
					EXPECT_TRUE(myBrann->myConnection.Update());
				},
				aDone);
		}

		const char* myLoginOp;
		QVH_Test::BareValues myBare;
		LogCapture myLog;
		QVH_TestService myService;
		QVH_TestClock myClock;
		QVH_OnlineSettings mySettings;
		QVH_OnlineOptions* myOptions = nullptr;
		std::unique_ptr<PlayerType> myAlda;
		std::unique_ptr<PlayerType> myBrann;
	};

	// Two players of the social module.
	class TwoPlayers : public TwoPlayersOf<Player>
	{
	protected:
		TwoPlayers()
			: TwoPlayersOf("social_login")
		{
		}
		// The service's view of a profile: one field of social_state.
		std::string State(u32 aProfileId, const char* aField)
		{
			return QVH_TestService::Field(
				myService.Must(R"({"op": "social_state", "id": )" + std::to_string(aProfileId) + "}"), aField);
		}
		size_t HeldCount(u32 aProfileId)
		{
			std::istringstream held(State(aProfileId, "held"));
			size_t count = 0;
			for (std::string id; held >> id;)
				++count;
			return count;
		}
	};
} // namespace QVH_Test
