// The online announcer: the registration records it fills from the match,
// and the live view's bytes.
#include "PLR_KLXGameFinderServer.h"

#include "PLR_AccountHostListener.h"
#include "PLR_ReplicationTestSupport.h"
#include "QVH_TrackableServer.h"
#include "TVNO_GameSetup.h"
#include "TVNO_IGameInfo.h"

using namespace PLR_Test;

namespace
{
	// A provider that is not a PLG_Game. The announcer's casts to the running game therefore give
	// null, which leaves scores at 0 and the live view empty.
	class AnnouncedGame : public TVNO_IGameInfo
	{
	public:
		bool GetGameInfo(GameInfo& anInfo) override
		{
			anInfo.myPlayerTable = &myTable;
			anInfo.myServerName[0] = u'S';
			anInfo.myMapId = {7, 9};
			anInfo.myMaxPlayers = 10;
			anInfo.mySettingsByte = 1;
			(void)anInfo.myMapCycle.Add(MapId{2, 0});
			return true;
		}
		// With FPM and match mode both true and fixed participants false, the state is 2 until the
		// clan flag is set, then 4.
		bool IsClanMatch() override { return myClanFlag; }
		bool IsMatchMode() override { return true; }
		bool IsFPMMode() override { return true; }
		bool HasFixedParticipants() override { return false; }
		s32 PickWinner(s32, s32) override { return 0; }

		PLCO_PlayerInfoTable myTable;
		bool myClanFlag = false;
	};

	TEST(PLR_KLXGameFinderServerTest, TheFirstUpdateRegistersAndLaterOnesDescribeTheMatch)
	{
		QN_Test::ThreadedLogCapture log;
		QN_Test::ScriptedNetClock clock;
		PLR_AccountHostListener accountHost;
		AnnouncedGame game;
		TVNO_GameSetup setup;
		setup.myJoinPassword[0] = u'x';
		game.myTable.myGameSetup = &setup;
		// The gap between slots 1 and 4 shows that unready slots are skipped and the player
		// records are packed without holes.
		for (u32 slot : {1u, 4u})
		{
			game.myTable.myPlayers[slot].myReadyFlag = 1;
			game.myTable.myPlayers[slot].myProfileId = s32(100 + slot);
		}
		game.myTable.myPlayers[4].mySpectatorFlag = 1;
		// Both spectator flags are written, so the one spectator expected below does not depend on
		// the record's default.
		game.myTable.myPlayers[1].mySpectatorFlag = 0;

		std::unique_ptr<PLR_KLXGameFinderServer> announcer(PLR_KLXGameFinderServer::Create(true, "league", 48000, 77));
		ASSERT_NE(nullptr, announcer);
		// Set before the first Update, which takes the startup variables from the provider.
		announcer->myProvider = &game;
		EXPECT_TRUE(announcer->Update());
		QVH_TrackableServer* registration = QVH_TrackableServer::GetInstance();
		ASSERT_NE(nullptr, registration);
		ASSERT_TRUE(registration->IsStarted());
		const QVH_ServerStartupVariables& startup = registration->GetStartupVariables();
		EXPECT_EQ(std::u16string(u"S"), std::u16string(startup.myServerName.GetText()));
		EXPECT_EQ(0x0000000900000007ull, startup.myMapHash);
		EXPECT_EQ(34u, startup.myGameVersion);
		EXPECT_EQ(126, startup.myHostWord);
		// Ten players at most, plus the password bit: 42. The ranked and dedicated bits stay
		// clear.
		EXPECT_EQ(10 | (1 << 5), startup.myFlagsWord);
		EXPECT_EQ(48000, startup.myGamePort);
		EXPECT_NE(0, startup.myCommunicationPort) << "the ping answerer runs";
		EXPECT_EQ(registration->GetPingPort(), startup.myCommunicationPort);
		EXPECT_EQ(std::string("league"), startup.myHostText.GetText());
		EXPECT_EQ(2u, startup.myServerType);
		EXPECT_EQ(77u, startup.mySecondHostValue);
		EXPECT_EQ(1u, startup.myHostByte);
		// The key is registered although the announcer has no map list; just the file name is
		// empty then.
		ASSERT_EQ(1u, registration->GetMapCycle().size());
		EXPECT_EQ(2u, registration->GetMapCycle()[0].myHash);
		EXPECT_TRUE(registration->GetPingData().empty());

		// Changed after registration, so the new state can show up in the full description alone.
		game.myClanFlag = true;
		EXPECT_TRUE(announcer->Update());
		const QVH_TrackableServerFullInfo& full = registration->GetFullInfo();
		EXPECT_EQ(4u, full.myServerType);
		// The settings byte sets this one flag. Without a map list no game-mode flag can be set.
		EXPECT_EQ(QVH_TrackableServerFullInfo::FLAG_RANK_BALANCED, full.myFlags);
		EXPECT_EQ(2 | (10 << 5) | (1 << 10) | (1 << 15), full.myCountsWord);
		// Without a running match the clock is 0 and the live view empty.
		EXPECT_EQ(0.0f, full.myGameTime);
		EXPECT_TRUE(registration->GetPingData().empty());
		ASSERT_EQ(2u, full.GetPlayerCount());
		EXPECT_EQ(101u, full.myPlayers[0].myProfileId);
		EXPECT_EQ(104u, full.myPlayers[1].myProfileId);
		// The host's peer id, which the server list hands to a join.
		EXPECT_EQ(77u, full.myThirdServerWord);
		// An unchanged description is not taken again.
		EXPECT_TRUE(announcer->Update());
		// Of the three updates the first registers, the second brings a description and the third
		// repeats it. The game time stays 0 here, so nothing differs between the last two.
		EXPECT_EQ(1u, registration->GetInfoChanges());

		// Destroying the announcer also removes the shared registration, so it does not leak into
		// another test.
		announcer.reset();
		EXPECT_EQ(nullptr, QVH_TrackableServer::GetInstance());
	}

	TEST(PLR_KLXGameFinderServerTest, TheLiveViewPacksPointsAndUnitsWithTheirFlags)
	{
		PLR_KLXGameFinderServer::LiveInput input;
		input.myTeamValues[0] = 3.0f;
		input.myTeamValues[1] = 1.0f;
		// One position with three owners, so the expected pairs differ in their low bits alone.
		input.myPoints = {{768.0f, 768.0f, 0}, {768.0f, 768.0f, 1}, {768.0f, 768.0f, 2}};
		std::vector<u8> bytes = PLR_KLXGameFinderServer::BuildLiveView(input);
		// 768 m is byte 127; the view ends after the points without free
		// spectating.
		EXPECT_EQ((std::vector<u8>{191, 3, 127 & 0xFE, 127, 127, 126, 127, 127}), bytes);

		input.myFreeSpectatingFlag = true;
		input.myUnits[0] = {{0.0f, 0.0f, 50.0f, 100.0f}, {0.0f, 0.0f, 60.0f, 100.0f}, {0.0f, 0.0f, 80.0f, 100.0f}};
		// A maximum of 0 makes the health fraction huge, so both low bits are set, and the far
		// corner gives 255 for both coordinates.
		input.myUnits[1] = {{1536.0f, 1536.0f, 1.0f, 0.0f}};
		bytes = PLR_KLXGameFinderServer::BuildLiveView(input);
		// Eight bytes up to the points, then a count with three pairs and a count with one pair.
		ASSERT_EQ(8u + 1 + 6 + 1 + 2, bytes.size());
		// Health exactly 0.5: both low bits 0; 0.6: x 1, z 0; 0.8: both 1.
		EXPECT_EQ((std::vector<u8>{3, 0, 0, 1, 0, 1, 1, 1, 255, 255}), std::vector<u8>(bytes.begin() + 8, bytes.end()));

		// The unit lists stop at (481 - bytes so far) / 4 per team.
		input.myUnits[0].assign(200, {10.0f, 10.0f, 1.0f, 1.0f});
		input.myUnits[1].assign(200, {10.0f, 10.0f, 1.0f, 1.0f});
		// Both teams are cut from 200 to 118 units, which makes 8 + 2 * (1 + 236) = 482 bytes.
		bytes = PLR_KLXGameFinderServer::BuildLiveView(input);
		EXPECT_EQ((481 - 8) / 4, bytes[8]);
		EXPECT_LE(bytes.size(), PLR_KLXGameFinderServer::ourMaxLiveBytes);
	}
}
