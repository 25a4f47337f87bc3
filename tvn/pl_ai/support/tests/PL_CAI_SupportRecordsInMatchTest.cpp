// The support-weapon records of a harbor bot in a real match: the managers
// of its support tree have the commander data build them from the match's
// catalogue, the game's answers mark them ready, used and not used, and an
// order through the command interface is booked when the game takes it and
// starts the cooldown when it does not.
#include "PLCO_DataDirectory.h"
#include "PLCO_PeriodicTimers.h"
#include "PLCO_SupportThing.h"
#include "PLG_HarborMatchTest.h"
#include "PL_AIPlayer.h"
#include "PL_CAI_AI.h"
#include "PL_CAI_BotContainer.h"
#include "PL_CAI_CommanderAI.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_CommanderRecords.h"
#include "PL_CAI_SupportTargets.h"
#include "PL_CAI_SupportWeaponManager.h"
#include "QC_Hash.h"
#include "TVNO_SupportManager.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
	f64 locSupportFrameClock()
	{
		return f64(QI_Time::ourCurrentTime);
	}

	constexpr const char* locBarrage = "harborBarrage";

	// The harbor's match with a bot container and the coast's armour bot in
	// slot 3 (team 1).
	class PL_CAI_SupportRecordsInMatchTest : public PLG_HarborMatchTest
	{
	protected:
		void SetUp() override
		{
			PLG_HarborMatchTest::SetUp();
			PLCO_PeriodicTimers::SetGameTimeReader(&locSupportFrameClock);
			CopyBuiltMapFiles({ "analysis.nnn" });
			if (const char* cache = std::getenv("XDG_CACHE_HOME"))
				myOldCache = cache;
			ASSERT_EQ(setenv("XDG_CACHE_HOME", (myFolder.Path() + "/cache").c_str(), 1), 0);
			ASSERT_TRUE(TVNO_SupportManager::Create(PLCO_DataDirectory::GetInstance()->GetDataRoot())) << myLog.Joined();
			myOptions = std::make_unique<TVNO_BotOptions>();
			myOptions->myBotMode = TVNO_BotOptions::BOT_MODE_NONE;
			PL_CAI_BotContainer::Setup setup;
			setup.myGame = myGame.get();
			setup.myMission = &myMission;
			setup.myTeams = &myTeams;
			setup.mySkillLevel = 1;
			setup.myBotOptions = myOptions.get();
			myBots.reset(PL_CAI_BotContainer::Create(setup));
			ASSERT_NE(myBots, nullptr) << myLog.Joined();
			myBot = myBots->CreatePlayer(3, 1, 1, "ai/coast_armor.ice", QC_HashString("ROLE_ARMOR"));
			ASSERT_NE(myBot, nullptr) << myLog.Joined();
			myData = myBot->GetAI()->GetCommander()->GetData();
			// The first frame joins the bot's team.
			(void)Step(0.0625f);
			ASSERT_TRUE(myBots->Update());
		}
		void TearDown() override
		{
			myGame.reset();
			myBots.reset();
			myOptions.reset();
			TVNO_SupportManager::Destroy();
			PLCO_PeriodicTimers::GetInstance().DisableAll();
			PLCO_PeriodicTimers::SetGameTimeReader(nullptr);
			if (myOldCache.empty())
				unsetenv("XDG_CACHE_HOME");
			else
				setenv("XDG_CACHE_HOME", myOldCache.c_str(), 1);
			PLG_HarborMatchTest::TearDown();
		}

		std::unique_ptr<TVNO_BotOptions> myOptions;
		std::unique_ptr<PL_CAI_BotContainer> myBots;
		PL_AIPlayer* myBot = nullptr;
		PL_CAI_CommanderAI_Data* myData = nullptr;
		std::string myOldCache;
	};
}

TEST_F(PL_CAI_SupportRecordsInMatchTest, TheSupportTreesWeaponHasARecordThatFollowsTheGamesAnswers)
{
	const PL_CAI_SupportWeaponRecord* record = PL_CAI_SupportTargets::FindRecord(*myData, locBarrage);
	ASSERT_NE(record, nullptr) << myLog.Joined();
	const PLCO_SupportThing* thing = TVNO_SupportManager::GetInstance()->FindSupportThingById(QC_HashString(locBarrage));
	ASSERT_NE(thing, nullptr);
	EXPECT_EQ(record->myNameHash, thing->GetNameHash());
	EXPECT_GT(record->myCost, 0.0f);
	EXPECT_FLOAT_EQ(record->myCooldown, thing->GetRechargeTime(1.0f));
	// A second manager of the name adds no second record.
	const size_t count = myData->mySupportWeapons.size();
	PL_CAI_SupportTargets::AddRecord(*myData, locBarrage);
	EXPECT_EQ(myData->mySupportWeapons.size(), count);
	// A name the catalogue lacks adds nothing.
	PL_CAI_SupportTargets::AddRecord(*myData, "noSuchWeapon");
	EXPECT_EQ(myData->mySupportWeapons.size(), count);

	const u32 id = QC_HashString(locBarrage);
	struct Case
	{
		const char* myEvent;
		bool myReadyFlag;
		bool myInUseFlag;
	};
	const Case cases[] = {
		{ "ready", true, false },
		{ "used", false, true },
		{ "not used", false, false },
		{ "ready", true, false },
	};
	for (const Case& c : cases)
	{
		const std::string event = c.myEvent;
		if (event == "ready")
			EXPECT_TRUE(myBot->SupportThingReady(id));
		else if (event == "used")
			EXPECT_TRUE(myBot->SupportThingUsed(id, 0.0f, 0.0f, 0.0f, false));
		else
			EXPECT_TRUE(myBot->SupportThingNotUsed(id));
		EXPECT_EQ(record->myReadyFlag, c.myReadyFlag) << c.myEvent;
		EXPECT_EQ(record->myInUseFlag, c.myInUseFlag) << c.myEvent;
		EXPECT_EQ(PL_CAI_SupportTargets::IsReady(*myData, locBarrage), c.myReadyFlag) << c.myEvent;
	}
	// A weapon the catalogue does not know fails the handler.
	EXPECT_FALSE(myBot->SupportThingReady(QC_HashString("noSuchWeapon")));
}

TEST_F(PL_CAI_SupportRecordsInMatchTest, AnOrderTheGameTakesIsBookedAndOneItRefusesStartsTheCooldown)
{
	const PL_CAI_SupportWeaponRecord* record = PL_CAI_SupportTargets::FindRecord(*myData, locBarrage);
	ASSERT_NE(record, nullptr) << myLog.Joined();
	const s32 cost = s32(record->myCost);
	struct Case
	{
		const char* myName;
		f32 myHonors;
		f32 mySpent;
		bool myCoolingFlag;
	};
	const Case cases[] = {
		{ "the player cannot pay", 0.0f, 0.0f, true },
		{ "the player pays", f32(cost + 10), PL_CAI_SupportWeaponManager::ourSpentShare * f32(cost), false },
	};
	const QC_Vector3f target(600.0f, 0.0f, 600.0f);
	for (const Case& c : cases)
	{
		// The game's own recharge of the weapon has passed.
		QI_Time::ourCurrentTime += record->myCooldown + 1.0f;
		// The game charges tactical aid to the player's honors.
		ASSERT_TRUE(myBot->SetAP(0, 0, c.myHonors));
		ASSERT_TRUE(myBot->SupportThingReady(QC_HashString(locBarrage)));
		f32 spent = 0.0f;
		PL_CAI_SupportWeaponCooldown cooldown;
		cooldown.myCoolingFlag = false;
		PL_CAI_SupportTargets::OrderAndBook(*myData, &myBot->GetAI()->GetWrapper(), locBarrage, target, cost, spent, cooldown);
		EXPECT_FLOAT_EQ(spent, c.mySpent) << c.myName << "\n" << myLog.Joined();
		EXPECT_EQ(cooldown.myCoolingFlag, c.myCoolingFlag) << c.myName;
		// The booking clears the used flag; the game's answer cleared ready.
		EXPECT_FALSE(record->myInUseFlag) << c.myName;
	}
}
