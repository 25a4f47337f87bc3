// A hosted harbor match for the host's client and player objects: slot 0
// (team 1) owns rifles and a transport, slot 1 is its team mate, and a
// remote player in slot 2 (team 2), behind a PLR_Client without a
// connection, owns rifles of its own. Commands are written with the same
// table writer a joining client uses and parsed by the client object;
// what the remote player's object wrote is read back with the table reader.
#pragma once

#include "PLG_GameTestSupport.h"
#include "PLR_Client.h"
#include "PLR_Player.h"
#include "PLR_WireTestSupport.h"
#include "QN_TestSupport.h"
#include "TVNR_ClientFactory.h"

#include <memory>
#include <vector>

namespace PLR_HostTest
{
	// Every host message in aMessage, read with the table (the message is
	// emptied).
	inline std::vector<PLR_WireMessage> Decode(QN_WriteMessage& aMessage)
	{
		std::vector<PLR_WireMessage> messages;
		std::vector<u8> wire = PLR_WireTest::Bytes(aMessage);
		aMessage.Clear();
		if (wire.empty())
			return messages;
		QN_ReadMessage reader(PLR_Client::ourMessageSize);
		EXPECT_EQ(wire.size(), reader.BuildMe(wire.data(), u32(wire.size())));
		while (!reader.AtEnd())
		{
			u16 id = 0;
			EXPECT_TRUE(reader.ReadDelimiter(id));
			PLR_WireMessage message;
			EXPECT_TRUE(message.Read(reader, id, false)) << "message " << id;
			messages.push_back(std::move(message));
		}
		return messages;
	}

	inline std::vector<u16> Ids(const std::vector<PLR_WireMessage>& someMessages)
	{
		std::vector<u16> ids;
		for (const PLR_WireMessage& message : someMessages)
			ids.push_back(message.myId);
		return ids;
	}

	class HostMatchTest : public PLG_GameTest
	{
	protected:
		static constexpr u8 ourRemoteSlot = 2;

		void SetUp() override
		{
			PLG_GameTest::SetUp();
			LoadUnitTypes();
			mySettings.myBanFileName = "/nonexistent/banlist.txt";
			myFactory.reset(new TVNR_ClientFactory(&myMission.GetPlayerTable(), nullptr, &mySettings));
			ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
			myFactory->myGame = myGame.get();
			myOwner = &JoinInTeam(0, 1);
			myMate = &JoinInTeam(1, 1);
			myClient = std::make_unique<PLR_Client>(u"Remote", ourRemoteSlot, 7, nullptr, -1, myFactory.get());
			ASSERT_TRUE(myClient->CreatePlayer(myGame.get()));
			ASSERT_TRUE(myGame->PlayerHaveFinishedLoading(myClient->GetPlayer()));
			ASSERT_TRUE(myGame->PlayerJoinTeam(myClient->GetPlayer(), 2, false, false));
			myRifles = MakeUnitAt("pierRifles", 0, 300.0f)->GetUnitId();
			myRunner = MakeUnitAt("tideRunner", 0, 320.0f)->GetUnitId();
			myOwn = MakeUnitAt("duneRifles", ourRemoteSlot, 500.0f)->GetUnitId();
			Step();
			myClient->GetMessage().Clear();
			myLog.Clear();
		}
		void TearDown() override
		{
			// The game goes first (its player objects outlive it), then the
			// client and the factory with the player objects.
			if (myClient)
				(void)myClient->Send(nullptr);
			myFactory->myGame = nullptr;
			myGame.reset();
			myClient.reset();
			myFactory.reset();
			PLG_GameTest::TearDown();
		}

		// Parses the commands as one received message.
		bool ParseCommands(const std::vector<PLR_WireMessage>& someCommands)
		{
			QN_WriteMessage out(PLR_Client::ourMessageSize);
			for (const PLR_WireMessage& command : someCommands)
				EXPECT_TRUE(command.Write(out, true)) << command.myId;
			return ParseBytes(PLR_WireTest::Bytes(out));
		}
		bool ParseBytes(const std::vector<u8>& someBytes)
		{
			QN_ReadMessage in(PLR_Client::ourMessageSize);
			if (!someBytes.empty())
			{
				EXPECT_EQ(someBytes.size(), in.BuildMe(someBytes.data(), u32(someBytes.size())));
			}
			return myClient->Parse(myGame.get(), in);
		}
		PLR_Player& Remote() { return *myClient->GetRemotePlayer(); }

		TVNR_HostSettings mySettings;
		std::unique_ptr<TVNR_ClientFactory> myFactory;
		std::unique_ptr<PLR_Client> myClient;
		PLG_RecordingPlayer* myOwner = nullptr;
		PLG_RecordingPlayer* myMate = nullptr;
		u16 myRifles = 0;
		u16 myRunner = 0;
		u16 myOwn = 0;
	};
}
