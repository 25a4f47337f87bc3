// The support catalogue of the demo data and a player's support weapon
// cooldowns: rebuilt on joining a team, ready events once the match may
// start, the cooldown command and its sender checks.
#include "PLG_GameTestSupport.h"

#include "PLCO_DataDirectory.h"
#include "PLCO_SupportThing.h"
#include "PLG_Support.h"
#include "QC_Hash.h"
#include "TVNO_SupportManager.h"

#include <algorithm>

namespace
{
	// Checks the support weapon catalogue and the cooldowns that each player's PLG_Support keeps
	// from it. SetUp() creates the catalogue from the data root before a test makes its game, and
	// joining a team then fills the player's entries and sets them recharging. A cooldown is an
	// end time on the game clock; UpdateSupport() compares it with the current time, tells the
	// player and takes the weapon off the recharging list.
	class PLG_SupportTest : public PLG_GameTest
	{
	protected:
		void SetUp() override
		{
			PLG_GameTest::SetUp();
			const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
			ASSERT_NE(directory, nullptr);
			ASSERT_TRUE(TVNO_SupportManager::Create(directory->GetDataRoot())) << myLog.Joined();
			myBarrage = QC_HashString("harborBarrage");
		}
		void TearDown() override
		{
			// The game goes before the catalogue, since its players' support entries are built
			// from the weapons that Destroy() removes.
			myGame.reset();
			TVNO_SupportManager::Destroy();
			PLG_GameTest::TearDown();
		}

		u32 Count(const PLG_RecordingPlayer& aPlayer, const std::string& aLine) const
		{
			return static_cast<u32>(std::count(aPlayer.myLines.begin(), aPlayer.myLines.end(), aLine));
		}

		u32 myBarrage = 0;
	};
}

TEST_F(PLG_SupportTest, TheCatalogueHoldsTheDatabaseInFileOrderAndRefusesBadIndexes)
{
	const TVNO_SupportManager& catalogue = *TVNO_SupportManager::GetInstance();
	ASSERT_GT(catalogue.GetCount(), 0);
	const PLCO_SupportThing* barrage = catalogue.FindSupportThingById(myBarrage);
	ASSERT_NE(barrage, nullptr);
	EXPECT_EQ(catalogue.GetSupportWeaponForIndex(0), barrage);
	EXPECT_EQ(catalogue.IndexOfSupportThing(barrage), 0);
	EXPECT_EQ(catalogue.FindSupportThingById(QC_HashString("noSuchWeapon")), nullptr);
	// The count itself is the first index past the end and -1 the first below 0. Each gives null
	// and one log line, hence the 2 below; the failed search by id adds none.
	for (s32 index : { catalogue.GetCount(), -1 })
		EXPECT_EQ(catalogue.GetSupportWeaponForIndex(index), nullptr) << index;
	EXPECT_EQ(myLog.CountContaining("invalid support thing index"), 2);
}

TEST_F(PLG_SupportTest, JoiningATeamRechargesEveryWeaponAndReadinessIsToldOnceTheMatchMayStart)
{
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	PLG_RecordingPlayer& player = JoinWithLines(0);
	QI_Time::ourCurrentTime = 10.0f;
	ASSERT_TRUE(myGame->PlayerJoinTeam(&player, 1, false, false));
	const PLG_Support& support = myGame->GetPlayers().GetSlot(0)->GetSupport();
	ASSERT_EQ(support.GetEntries().Count(), TVNO_SupportManager::GetInstance()->GetCount());
	const PLG_Support::Entry* barrage = support.FindEntry(myBarrage);
	ASSERT_NE(barrage, nullptr);
	EXPECT_FLOAT_EQ(barrage->myRechargedTime, 100.0f); // 90 s of recharge
	EXPECT_EQ(support.GetRecharging().Count(), support.GetEntries().Count());

	PLG_Player& record = *myGame->GetPlayers().GetSlot(0);
	player.myLines.clear();
	// 200 is past the end time of 100, so the silence of UpdateSupport(false) comes from its
	// argument and not from the clock.
	QI_Time::ourCurrentTime = 200.0f;
	EXPECT_TRUE(myGame->GetPlayers().UpdateSupport(false));
	EXPECT_TRUE(player.myLines.empty());
	EXPECT_TRUE(myGame->GetPlayers().UpdateSupport(true));
	EXPECT_TRUE(myGame->GetPlayers().UpdateSupport(true));
	// Two updates with true give one line: the first takes the weapon off the recharging list, so
	// the second has nothing left to tell.
	EXPECT_EQ(Count(player, "[slot 0] SupportThingReady(" + std::to_string(myBarrage) + ")"), 1u);
	EXPECT_EQ(support.GetRecharging().Count(), 0);

	// A cooldown started now ends 90 s later; a finished one at once.
	EXPECT_TRUE(record.StartCooldown(myBarrage));
	// Counted from the current time: 200 + 90 = 290.
	EXPECT_FLOAT_EQ(barrage->myRechargedTime, 290.0f);
	EXPECT_EQ(support.GetRecharging().Count(), 1);
	EXPECT_TRUE(record.SetCooldownFinished(myBarrage));
	EXPECT_FLOAT_EQ(barrage->myRechargedTime, 0.0f);
	// Finishing sets the end time to 0 but leaves the weapon on the recharging list, where the
	// next allowed update can find it and tell the player.
	EXPECT_EQ(support.GetRecharging().Count(), 1);
	// A weapon the player has no entry for.
	EXPECT_TRUE(record.StartCooldown(12345));
	// For an unknown weapon the two calls differ: starting a cooldown returns true, finishing one
	// returns false.
	EXPECT_FALSE(record.SetCooldownFinished(12345));
}

TEST_F(PLG_SupportTest, AnFPMMatchScalesTheCooldowns)
{
	// Set before MakeGame(), so that the game is made with the mode. The recharge of 90 s times
	// 0.5 gives the 45 s checked below.
	mySettings.myFPMModeFlag = true;
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	PLCO_RecordingPlayer& player = Join(0);
	ASSERT_TRUE(myGame->PlayerJoinTeam(&player, 1, false, false));
	PLG_Player& record = *myGame->GetPlayers().GetSlot(0);
	ASSERT_TRUE(record.StartCooldown(myBarrage));
	// The demo data's FPM recharge modifier is 0.5.
	EXPECT_FLOAT_EQ(record.GetSupport().FindEntry(myBarrage)->myRechargedTime, QI_Time::ourCurrentTime + 45.0f);
}

TEST_F(PLG_SupportTest, TheCooldownCommandRefusesStrangersAndRemovesSpectators)
{
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	PLCO_RecordingPlayer& player = Join(0);
	PLCO_RecordingPlayer& watcher = Join(1);
	PLCO_RecordingPlayer stranger(myMission.GetPlayerTable(), 6, myTeams, -1.0f);
	ASSERT_TRUE(myGame->PlayerJoinTeam(&player, 1, false, false));
	// Slot 1, the watcher, becomes a spectator after joining.
	myMission.GetPlayerTable().myPlayers[1].mySpectatorFlag = 1;

	// A sender outside the match and a null sender are ignored with true, while the spectator gets
	// false and a pending leave.
	EXPECT_TRUE(myGame->StartSupportThingCooldown(&stranger, myBarrage));
	EXPECT_TRUE(myGame->StartSupportThingCooldown(nullptr, myBarrage));
	EXPECT_FALSE(myGame->StartSupportThingCooldown(&watcher, myBarrage));
	EXPECT_TRUE(myGame->GetPlayers().IsLeavePending(1));
	EXPECT_TRUE(myGame->StartSupportThingCooldown(&player, myBarrage));
	EXPECT_FALSE(myGame->GetPlayers().IsLeavePending(0));
	// The accepted command is counted once for the sender's slot.
	EXPECT_EQ(myGame->GetPlayers().GetSlot(0)->myCommandCounts[28], 1u);
}
