// The tactical-aid menu on the demo's "TacticalAids" GUI with aids of its
// own: the level prices against the points, the recharge bar under the
// match's recharge factor, the placements a level pays one by one and the
// one recharge they start, the tabs the keys choose, and a single-player
// game's hidden tabs.
#include "TVNP_TacticalAidHandler.h"

#include "LogCapture.h"
#include "PLCO_RecordingGame.h"
#include "PLCO_SupportThing.h"
#include "QC_Hash.h"
#include "QC_StrConvert.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_ProgressBar.h"
#include "QG_TextLabel.h"
#include "QI_Time.h"
#include "TVNP_MessagesTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
	// Three aids of the own team (the first priced 100, 50, 50 and
	// recharging 60 s; the second on the second tab) and one of the enemy.
	const char* const locAids = R"(INCLUDE types/agents.zadiv

SupportWeaponCatalogue Aids
{
	SupportWeaponCategory strikes
	{
		SupportWeapon testBarrage
		{
			myTeam US
			myGuiName "Barrage"
			myGuiIconPrefab Palette_Order
			myCategory CATEGORY_1
			myProjectileType BALLISTIC
			myCost1 100
			myCost2 50
			myCost3 50
			myRechargeTime 60.0
			myTimeBeforeActivation 3.0
			myProjectile
			{
				myModelFile models/barrage_shell.qrb
			}
		}
		SupportWeapon testSmoke
		{
			myTeam US
			myGuiName "Smoke"
			myCategory CATEGORY_2
			myProjectileType BALLISTIC
			myCost1 10
			myCost2 10
			myCost3 10
			myRechargeTime 30.0
			myProjectile
			{
				myModelFile models/smoke_shell.qrb
			}
		}
		SupportWeapon testGas
		{
			myTeam USSR
			myGuiName "Gas"
			myCategory CATEGORY_1
			myProjectileType BALLISTIC
			myCost1 5
			myCost2 5
			myCost3 5
			myRechargeTime 30.0
			myProjectile
			{
				myModelFile models/smoke_shell.qrb
			}
		}
	}
}
)";

	class TestGame : public PLCO_RecordingGame
	{
	public:
		explicit TestGame(bool aSinglePlayerFlag) : PLCO_RecordingGame(true) { mySinglePlayerFlag = aSinglePlayerFlag; }
		s32 Count(const std::string& aCall) const { return s32(std::count(myCalls.begin(), myCalls.end(), aCall)); }
	};

	class TVNP_TacticalAidHandlerTest : public TVNP_MessagesDemoTest
	{
	protected:
		void SetUp() override
		{
			QI_Time::ourCurrentTime = 100.0f;
			myRoot.reset(Ice::Create("directory.ice"));
			ASSERT_NE(myRoot, nullptr) << myLog.Joined();
			TVNP_MessagesDataFolder::Write("tacticalaidtest.zadiv", locAids);
			myAidFile.reset(Ice::Create("tacticalaidtest.ice"));
			ASSERT_NE(myAidFile, nullptr) << myLog.Joined();
			for (const char* name : { "testBarrage", "testSmoke", "testGas" })
			{
				const Ice* node = Ice::GetMember(myAidFile.get(), (std::string("Aids.strikes.") + name).c_str(), Ice::FAIL_LOG);
				myThings.emplace_back(PLCO_SupportThing::Create(node));
				ASSERT_NE(myThings.back(), nullptr) << name << myLog.Joined();
			}
			myTeam = myThings[0]->GetTeam();
			myGuis = std::make_unique<TVNP_MessagesGuis>();
			ASSERT_TRUE(myGuis->IsLoaded()) << myLog.Joined();
		}
		void TearDown() override
		{
			myScreen.reset();
			myGuis.reset();
		}
		// The menu over aGame, opened, with its slots built and the aids ready.
		void Open(TestGame& aGame, f32 aPoints = 150.0f)
		{
			TVNP_TacticalAidHandler::Links links;
			links.myGame = &aGame;
			links.myData = Ice::GetMember(myRoot.get(), "TvnData", Ice::FAIL_SILENT);
			links.myTeam = [this]() { return myTeam; };
			links.myRechargeFactor = [this]() { return myFactor; };
			links.myThingOfTeam = [this](s32 aTeam, s32 aNumber) -> const PLCO_SupportThing* {
				for (const std::unique_ptr<PLCO_SupportThing>& thing : myThings)
				{
					if (thing->GetTeam() == aTeam && aNumber-- == 0)
						return thing.get();
				}
				return nullptr;
			};
			links.myThingById = [this](u32 anId) -> const PLCO_SupportThing* {
				for (const std::unique_ptr<PLCO_SupportThing>& thing : myThings)
				{
					if (thing->GetNameHash() == anId)
						return thing.get();
				}
				return nullptr;
			};
			myScreen = std::make_unique<TVNP_TacticalAidHandler>(myGuis->GetManager(), links);
			myScreen->RebuildSlots(false);
			myScreen->SetPoints(aPoints);
			ASSERT_TRUE(myGuis->Activate("TacticalAids")) << myLog.Joined();
			ASSERT_TRUE(myScreen->AreWidgetsFound()) << myLog.Joined();
		}
		void MakeReady()
		{
			for (const std::unique_ptr<PLCO_SupportThing>& thing : myThings)
				myScreen->SetReady(thing->GetNameHash());
			ASSERT_TRUE(myScreen->Update());
		}
		void Press(QG_Widget* aWidget, u32 aFlags = QG_Event::FLAG_BUTTON_DOWN)
		{
			ASSERT_NE(aWidget, nullptr);
			QG_Event event(myGuis->GetManager(), nullptr);
			event.myWidgetId = aWidget->GetId();
			event.myFlags = aFlags;
			ASSERT_TRUE(myScreen->HandleEvent(event));
		}
		static std::string Text(const QG_TextLabel* aLabel)
		{
			QC_Str<char> narrow;
			QC_WideToUtf8(narrow, aLabel && aLabel->GetText() ? aLabel->GetText() : u"");
			return narrow.GetText() ? narrow.GetText() : "";
		}
		const TVNP_TacticalAidSlot& BarrageSlot() const { return *myScreen->GetSlot(myScreen->GetButtonSlot(0)); }
		u32 BarrageId() const { return myThings[0]->GetNameHash(); }

		LogCapture myLog;
		std::unique_ptr<Ice, void (*)(Ice*)> myRoot{ nullptr, &Ice::Delete };
		std::unique_ptr<Ice, void (*)(Ice*)> myAidFile{ nullptr, &Ice::Delete };
		std::vector<std::unique_ptr<PLCO_SupportThing>> myThings;
		std::unique_ptr<TVNP_MessagesGuis> myGuis;
		std::unique_ptr<TVNP_TacticalAidHandler> myScreen;
		s32 myTeam = 0;
		f32 myFactor = 1.0f;
	};
}

// 150 points against prices 100, 50, 50: the levels cost 100, 150 and 200;
// the first two are shown affordable, the third greyed; asking for level 2
// keeps level 1. The enemy's aid has no slot, the second tab's aid is not
// on the first tab.
TEST_F(TVNP_TacticalAidHandlerTest, ThePointsBuyTheLevelsTheirCumulativePricesAllow)
{
	TestGame game(false);
	Open(game);
	MakeReady();
	ASSERT_EQ(myScreen->GetVisibleButtonCount(), 1);
	EXPECT_EQ(myScreen->GetSlot(2), nullptr);
	struct Row
	{
		s32 myLevel;
		const char* myText;
		s32 myState;
		u32 myColor;
	};
	const Row rows[] = {
		{ 0, "100", QG_Widget::STATE_NORMAL, 0xFFFFFFFF },
		{ 1, "150", QG_Widget::STATE_NORMAL, 0xFFFFFFFF },
		{ 2, "200", QG_Widget::STATE_DISABLED, TVNP_TacticalAidHandler::ourDisabledColor },
	};
	for (const Row& row : rows)
	{
		EXPECT_FLOAT_EQ(myScreen->GetLevelPrice(*myThings[0], row.myLevel), std::stof(row.myText)) << row.myLevel;
		EXPECT_EQ(Text(myScreen->GetLevelText(0, row.myLevel)), row.myText) << row.myLevel;
		EXPECT_EQ(myScreen->GetLevelButton(0, row.myLevel)->GetState(), row.myState) << row.myLevel;
		EXPECT_EQ(myScreen->GetLevelText(0, row.myLevel)->GetTextColor(), row.myColor) << row.myLevel;
	}
	EXPECT_EQ(myScreen->GetAidButton(0)->GetState(), QG_Widget::STATE_NORMAL);
	EXPECT_FLOAT_EQ(myScreen->GetAidButton(0)->myAlpha, 1.0f);

	Press(myScreen->GetLevelButton(0, 2));
	EXPECT_EQ(myScreen->GetSelectedButton(), 0);
	EXPECT_EQ(BarrageSlot().myLevel, 1);
	EXPECT_EQ(BarrageSlot().mySelectedLevel, 1);
	// The same level again clears the choice; a right press at level 0 too.
	Press(myScreen->GetLevelButton(0, 1));
	EXPECT_EQ(myScreen->GetSelectedButton(), -1);
	Press(myScreen->GetAidButton(0));
	EXPECT_EQ(BarrageSlot().myLevel, 0);
	Press(myScreen->GetAidButton(0), QG_Event::FLAG_BUTTON_DOWN << 1);
	EXPECT_EQ(myScreen->GetSelectedButton(), -1);

	// Too few points for the first placement: the aid is greyed out.
	myScreen->SetPoints(99.0f);
	ASSERT_TRUE(myScreen->Update());
	EXPECT_EQ(myScreen->GetAidButton(0)->GetState(), QG_Widget::STATE_DISABLED);
	EXPECT_FLOAT_EQ(myScreen->GetAidButton(0)->myAlpha, TVNP_TacticalAidHandler::ourUnaffordableAlpha);
	// The smoke alone (10 points) stays affordable.
	EXPECT_EQ(myScreen->CountAffordable(), 1);
	EXPECT_FALSE(myScreen->StartUsingSupportThing(BarrageId()));
	EXPECT_FALSE(myScreen->StartUsingSupportThing(QC_HashString("noSuchAid")));
	EXPECT_EQ(myLog.CountContaining("Support weapon id"), 1);
}

// The recharge bar of a 60 s aid 15 s after it became available: a quarter
// full in a plain match, half full with the FPM modifier 0.5 (a 30 s bar).
TEST_F(TVNP_TacticalAidHandlerTest, TheRechargeFactorScalesTheBar)
{
	for (const f32 factor : { 1.0f, 0.5f })
	{
		myFactor = factor;
		TestGame game(false);
		Open(game);
		QI_Time::ourCurrentTime += 15.0f;
		ASSERT_TRUE(myScreen->Update());
		const QG_ProgressBar* bar = myScreen->GetBar(0);
		EXPECT_EQ(bar->GetState(), QG_Widget::STATE_NORMAL) << factor;
		EXPECT_EQ(bar->myValue, factor == 1.0f ? 25 : 50) << factor;
		EXPECT_FLOAT_EQ(BarrageSlot().myReadyTime, 100.0f + 60.0f * factor);
		// Ready: no bar.
		MakeReady();
		EXPECT_EQ(bar->GetState(), QG_Widget::STATE_HIDDEN);
		myScreen.reset();
		QI_Time::ourCurrentTime = 100.0f;
	}
}

// A level-1 choice (two placements) placed twice: the first placement pays
// placement 0 (100), the second placement 1 (50); the game's answer to the
// first leaves the choice standing, only the answer to the last starts the
// recharge (one cooldown sent).
TEST_F(TVNP_TacticalAidHandlerTest, TwoPlacementsPayOneByOneAndStartOneRecharge)
{
	TestGame game(false);
	Open(game);
	MakeReady();
	Press(myScreen->GetLevelButton(0, 1));
	ASSERT_EQ(BarrageSlot().myLevel, 1);
	const QC_Vector3f point(500.0f, 0.0f, 600.0f);
	const QC_Vector3f ahead(0.0f, 0.0f, 1.0f);

	ASSERT_TRUE(myScreen->UsePlacement(BarrageId(), point, ahead));
	EXPECT_FLOAT_EQ(myScreen->GetPoints(), 50.0f);
	EXPECT_EQ(myScreen->GetSelectedButton(), 0);
	EXPECT_EQ(BarrageSlot().myLevel, 0);
	EXPECT_TRUE(BarrageSlot().myPlacedFlag);
	myScreen->OnSupportThingUsed(BarrageId());
	EXPECT_EQ(game.Count("StartSupportThingCooldown"), 0);
	EXPECT_EQ(myScreen->GetSelectedButton(), 0);

	ASSERT_TRUE(myScreen->UsePlacement(BarrageId(), point, ahead));
	EXPECT_FLOAT_EQ(myScreen->GetPoints(), 0.0f);
	EXPECT_EQ(myScreen->GetSelectedButton(), -1);
	EXPECT_EQ(game.Count("StartSupportThingCooldown"), 0);
	myScreen->OnSupportThingUsed(BarrageId());
	EXPECT_EQ(game.Count("StartSupportThingCooldown"), 1);
	EXPECT_FALSE(BarrageSlot().myReadyFlag);
	EXPECT_FLOAT_EQ(BarrageSlot().myReadyTime, QI_Time::ourCurrentTime + 60.0f);
	// No choice stands: a further placement is refused.
	EXPECT_FALSE(myScreen->UsePlacement(BarrageId(), point, ahead));
	// The game refusing a use makes the aid ready again.
	myScreen->OnSupportThingNotUsed(BarrageId());
	EXPECT_TRUE(BarrageSlot().myReadyFlag);
}

// The tab keys: a key past either end presses the nearest tab, the cycle
// wraps; the aid added by the game shows on the first tab whatever its own.
TEST_F(TVNP_TacticalAidHandlerTest, TheTabKeysClampAndTheGamesAdditionsShowFirst)
{
	TestGame game(false);
	Open(game);
	struct Case
	{
		s32 myKey;
		s32 myCategory;
	};
	for (const Case& c : { Case{ 7, 2 }, Case{ -3, 0 }, Case{ 1, 1 } })
	{
		myScreen->SelectCategoryByKey(c.myKey);
		EXPECT_EQ(myScreen->GetCurrentCategory(), c.myCategory) << c.myKey;
	}
	EXPECT_EQ(myScreen->GetVisibleButtonCount(), 1);
	myScreen->CycleCategory(true);
	EXPECT_EQ(myScreen->GetCurrentCategory(), 0);
	myScreen->CycleCategory(true);
	EXPECT_EQ(myScreen->GetCurrentCategory(), 2);
	myScreen->CycleCategory(false);
	EXPECT_EQ(myScreen->GetCurrentCategory(), 0);

	myScreen->AddSupportThing(myThings[1]->GetNameHash());
	EXPECT_EQ(myScreen->GetCurrentCategory(), 0);
	EXPECT_EQ(myScreen->GetVisibleButtonCount(), 2);
	myScreen->RemoveSupportThing(myThings[1]->GetNameHash());
	EXPECT_EQ(myScreen->GetVisibleButtonCount(), 1);
}

// The tabs show in a match with a host and hide in a single-player game.
TEST_F(TVNP_TacticalAidHandlerTest, ASinglePlayerGameHidesTheTabs)
{
	for (const bool singleFlag : { false, true })
	{
		TestGame game(singleFlag);
		Open(game);
		ASSERT_TRUE(myScreen->Update());
		for (s32 category = 0; category < TVNP_TacticalAidHandler::NUM_CATEGORIES; ++category)
			EXPECT_EQ(myScreen->GetCategoryButton(category)->GetState(),
				singleFlag ? QG_Widget::STATE_HIDDEN : QG_Widget::STATE_NORMAL)
				<< singleFlag << category;
		EXPECT_EQ(game.Count("PlayerAction"), 1);
		myScreen.reset();
	}
}
