/*
 * Checks how a manager of one unit type rates troop requests, counts what its type costs and fills
 * a payload. The fitness test feeds plain structs to the static RateRequest, one changed factor or
 * a few per case. The fixture tests build real managers from small AI files and steer them through
 * the shared commander data: own units, awaited types and the unit limit. A wrapper around a
 * recording player and game holds the budget and the payload.
 */
#include "PL_CAI_AgentManager.h"

#include "Ice.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_RecordingGame.h"
#include "PLCO_RecordingPlayer.h"
#include "PLCO_TeamPair.h"
#include "PLG_GameTestSupport.h"
#include "PL_CAI_AIFileFixture.h"
#include "PL_CAI_BaseTypeContainer.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_GameUnit.h"
#include "PL_CAI_GameWrapper.h"
#include "PL_CAI_MissionPost.h"

#include <gtest/gtest.h>

namespace
{
	// A type that engages every class, strength and fire power 1, price
	// 400, nothing special; 1000 to spend with plenty of points.
	PL_CAI_AgentManager::Profile locProfile()
	{
		PL_CAI_AgentManager::Profile profile;
		profile.myCanEngageFlags[0] = profile.myCanEngageFlags[1] = profile.myCanEngageFlags[2] = true;
		profile.myTargetingType = 1;
		profile.myStrength = 1.0f;
		profile.myFirePower = 1.0f;
		profile.myPrice = 400;
		return profile;
	}
	// The points default lies well above the budget, so the budget is what limits a purchase
	// unless a case lowers the points.
	PL_CAI_AgentManager::Money locMoney(f32 aBudget = 1000.0f, f32 aPoints = 5000.0f)
	{
		PL_CAI_AgentManager::Money money;
		money.myBudget = aBudget;
		money.myActionPoints = aPoints;
		return money;
	}
	TroopRequest locRequest()
	{
		TroopRequest request = TroopRequest();
		// A divisor of 1 leaves the whole budget to the request; the default price of 400 then
		// fits 1000 and affordability costs nothing.
		request.myBudgetDivisor = 1.0f;
		return request;
	}
}

TEST(PL_CAI_AgentManagerFitnessTest, EachFactorOfTheFitnessAsTheCasesGiveIt)
{
	typedef PL_CAI_AgentManager::Profile Profile;
	typedef PL_CAI_AgentManager::Money Money;
	struct Case
	{
		const char* myName;
		Profile myProfile;
		Money myMoney;
		TroopRequest myRequest;
		f32 myMinimumCost;
		f64 myFitness;
	};
	std::vector<Case> cases;
	// Each case starts from fresh defaults and aChange alters only its own copy, so cases cannot
	// influence one another. The expected fitness is mostly 0.66, the need factor of the default
	// type, times the factors the case brings in.
	auto add = [&cases](const char* aName, f64 aFitness, auto aChange, f32 aMinimumCost = 0.0f) {
		Case c{ aName, locProfile(), locMoney(), locRequest(), aMinimumCost, aFitness };
		aChange(c.myProfile, c.myMoney, c.myRequest);
		cases.push_back(c);
	};
	auto none = [](Profile&, Money&, TroopRequest&) {};
	// Need factor: 0.33 per class 0 and 1 without needed damages.
	add("all classes, nothing needed", 0.66, none);
	// Class 2 adds nothing to the need factor, so only class 0's 0.33 remains. Two classes are
	// still engaged, which keeps the single-class factor of 0.8 out.
	add("classes 0 and 2, nothing needed", 0.33, [](Profile& p, Money&, TroopRequest&) { p.myCanEngageFlags[1] = false; });
	add("class 2 only, nothing needed", 0.0, [](Profile& p, Money&, TroopRequest&) { p.myCanEngageFlags[0] = p.myCanEngageFlags[1] = false; });
	// An unmet need leaves a tiny 1e-7 instead of 0, so such a type still ranks above one rated 0.
	add("ground needed, ground not engaged", 1e-7, [](Profile& p, Money&, TroopRequest& r) {
		p.myCanEngageFlags[1] = false;
		r.myNeededDamageVsTargetingType[1] = 100.0f;
	});
	// Of 100 needed damage the type covers the 30 against class 2: 2 x 0.3 = 0.6, then x 0.8 for
	// engaging a single class, gives 0.48.
	add("ground and infantry needed, infantry engaged", 2.0 * 30.0 / 100.0 * 0.8, [](Profile& p, Money&, TroopRequest& r) {
		p.myCanEngageFlags[0] = p.myCanEngageFlags[1] = false;
		r.myNeededDamageVsTargetingType[1] = 70.0f;
		r.myNeededDamageVsTargetingType[2] = 30.0f;
	});
	// Opponent factor.
	add("opponent (0, 50, 50) against an air type", 0.66 * 100.0 / 0.1, [](Profile& p, Money&, TroopRequest& r) {
		// The factor is the opponent's total damage over its damage against the type's own class.
		// That is 100 over 0 here, and the 0 is raised to 0.1 before dividing, giving 660.
		p.myTargetingType = 0;
		r.myOpponentDamageVsTargetingType[1] = r.myOpponentDamageVsTargetingType[2] = 50.0f;
	});
	// The total is 20 + 50 + 30 = 100, and class 1 takes 50 of it: a factor of 2.
	add("opponent (20, 50, 30) against a ground type", 0.66 * 100.0 / 50.0, [](Profile&, Money&, TroopRequest& r) {
		r.myOpponentDamageVsTargetingType[0] = 20.0f;
		r.myOpponentDamageVsTargetingType[1] = 50.0f;
		r.myOpponentDamageVsTargetingType[2] = 30.0f;
	});
	// Mobility, strength and fire power.
	add("mobility needed", 1.32, [](Profile&, Money&, TroopRequest& r) { r.myNeededMobillity = 0.5f; });
	add("strength 3, fire power 2", 0.66 * 6.0, [](Profile& p, Money&, TroopRequest&) {
		p.myStrength = 3.0f;
		p.myFirePower = 2.0f;
	});
	add("one class engaged: fire power x 0.8", 0.33 * 0.8, [](Profile& p, Money&, TroopRequest&) { p.myCanEngageFlags[0] = p.myCanEngageFlags[2] = false; });
	// Affordability.
	add("price 1200 of 1000", 0.66 * (1000.0 / 1200.0) * 1e-5, [](Profile& p, Money&, TroopRequest&) { p.myPrice = 1200; });
	// A ninth of the budget is about 111 against a price of 400, a ratio of 0.278. The 1e-5
	// penalty stays away because the undivided 1000 still pays for the unit.
	add("budget divisor 9", 0.66 * (1000.0 / 400.0 / 9.0), [](Profile&, Money&, TroopRequest& r) { r.myBudgetDivisor = 9.0f; });
	// The smaller of budget and points counts: 300 / 400 = 0.75, and a price above what is there
	// brings the 1e-5 as well.
	add("fewer points than budget", 0.66 * 0.75 * 1e-5, [](Profile&, Money& m, TroopRequest&) { m.myActionPoints = 300.0f; });
	// 1000 less the 700 already in the payload leaves 300, the same shortfall as in the case
	// before.
	add("the payload's cost is spent", 0.66 * 0.75 * 1e-5, [](Profile&, Money& m, TroopRequest&) { m.myPayloadCost = 700.0f; });
	// After this unit 500 is left, but the two others wanted cost at least 2 x 300 = 600. The
	// price itself fits, so only the 1e-5 applies and no ratio.
	add("three wanted, cheapest 300, price 500: no room", 0.66 * 1e-5, [](Profile& p, Money&, TroopRequest& r) {
		p.myPrice = 500;
		r.myWantedUnitCount = 3;
	}, 300.0f);
	// Now the other two need 2 x 200 = 400 of the remaining 500.
	add("three wanted, cheapest 200, price 500: room", 0.66, [](Profile& p, Money&, TroopRequest& r) {
		p.myPrice = 500;
		r.myWantedUnitCount = 3;
	}, 200.0f);
	// This unit completes the three, so nothing has to be kept back for others.
	add("three wanted, two in the payload: only the price counts", 0.66, [](Profile& p, Money& m, TroopRequest& r) {
		p.myPrice = 500;
		m.myPayloadCount = 2;
		r.myWantedUnitCount = 3;
	}, 300.0f);
	// One over the budget makes the remainder negative, which must give exactly 0 and not a
	// negative fitness.
	add("no money left", 0.0, [](Profile&, Money& m, TroopRequest&) { m.myPayloadCost = 1001.0f; });
	// The price is a divisor in the affordability ratio, hence the lower bound.
	add("price 0 counts as 1", 0.66, [](Profile& p, Money&, TroopRequest&) { p.myPrice = 0; });
	// Kind factors.
	add("artillery, ballistic", 1.32, [](Profile& p, Money&, TroopRequest& r) {
		p.myBallisticFlag = true;
		r.myArtilleryFlag = 1;
	});
	// A kind mismatch multiplies by 1e-9, far harsher than the 1e-5 for missing money.
	add("artillery, not ballistic", 0.66 * 1e-9, [](Profile&, Money&, TroopRequest& r) { r.myArtilleryFlag = 1; });
	// Only the value 1 asks for the kind; with 2 the non-ballistic default type goes unpunished.
	add("a flag of 2 is no request", 0.66, [](Profile&, Money&, TroopRequest& r) { r.myArtilleryFlag = 2; });
	add("repair, repairer", 1.32, [](Profile& p, Money&, TroopRequest& r) {
		p.myRepairerFlag = true;
		r.myRepairFlag = 1;
	});
	// The threshold is 1.2 x 50 = 60, so 61 passes and earns the factor 4.
	add("anti-air, air damage above 1.2 x ground", 0.66 * 4.0, [](Profile& p, Money&, TroopRequest& r) {
		p.myAirDamage = 61.0f;
		p.myGroundDamage = 50.0f;
		r.myAntiAirFlag = 1;
	});
	// Exactly at the threshold the type gets neither the bonus nor the penalty: the comparison is
	// strict.
	add("anti-air, air damage 1.2 x ground", 0.66, [](Profile& p, Money&, TroopRequest& r) {
		p.myAirDamage = 60.0f;
		p.myGroundDamage = 50.0f;
		r.myAntiAirFlag = 1;
	});
	// Dropping class 0 also halves the need factor to 0.33.
	add("anti-air, no air class", 0.33 * 1e-9, [](Profile& p, Money&, TroopRequest& r) {
		p.myCanEngageFlags[0] = false;
		r.myAntiAirFlag = 1;
	});
	// The bonus needs targeting type 0 together with ground damage; the next case has the same
	// damage with type 1 and gets the mismatch factor.
	add("ground attack by an air type", 0.66 * 4.0, [](Profile& p, Money&, TroopRequest& r) {
		p.myTargetingType = 0;
		p.myGroundDamage = 40.0f;
		r.myGroundAttackFlag = 1;
	});
	add("ground attack by a ground type", 0.66 * 1e-9, [](Profile& p, Money&, TroopRequest& r) {
		p.myGroundDamage = 40.0f;
		r.myGroundAttackFlag = 1;
	});
	add("transport, capacity 4", 1.32, [](Profile& p, Money&, TroopRequest& r) {
		p.myCapacity = 4;
		r.myTransportFlag = 1;
	});
	// Lacking capacity costs 1e-4, milder than the other kind mismatches.
	add("transport, no capacity", 0.66 * 1e-4, [](Profile&, Money&, TroopRequest& r) { r.myTransportFlag = 1; });

	for (Case& c : cases)
	{
		// The rating may write into the request, so the loop takes its cases by non-const
		// reference and the checks below can read what was left there.
		const f32 fitness = PL_CAI_AgentManager::RateRequest(c.myProfile, c.myMoney, c.myRequest, c.myMinimumCost, "test");
		// Expected values run from 0 to 660, so the tolerance is relative; the small absolute part
		// keeps the cases expecting 0 from demanding bit equality.
		EXPECT_NEAR(fitness, c.myFitness, std::abs(c.myFitness) * 1e-5 + 1e-12) << c.myName;
	}
	// The opponent factor leaves its floor in the request for the next
	// manager.
	const Case& air = cases[5];
	// The case is picked by position, the sixth one added; inserting another before it would break
	// these checks.
	EXPECT_FLOAT_EQ(air.myRequest.myOpponentDamageVsTargetingType[0], 0.1f);
	EXPECT_FLOAT_EQ(air.myRequest.myOpponentDamageVsTargetingType[1], 50.0f);
}

namespace
{
	// Members are built in declaration order, which matters here: the player takes the table and
	// the team pair, and the wrapper takes the addresses of player and game.
	class PL_CAI_AgentManagerTest : public PLG_GameTest
	{
	protected:
		void SetUp() override
		{
			PLG_GameTest::SetUp();
			LoadUnitTypes();
			myUnitTypes = PL_CAI_BaseTypeContainer::Create(*myTypes);
			ASSERT_NE(myUnitTypes, nullptr);
			ASSERT_TRUE(myPlayer.SetMaxAP(100000));
			// A drop is charged against the pool, which the wrapper checks.
			ASSERT_TRUE(myPlayer.SetCurrentAP(100000));
			myDataOwner = std::make_unique<PL_CAI_CommanderAI_Data>(PL_CAI_CommanderAI_Data::Setup());
			myDataOwner->myMaxNrOfUnits = 10;
			myDataOwner->myCurrentAP = 100000;
		}
		void TearDown() override
		{
			// Nodes and data go before the base fixture is torn down. The managers refer to the
			// data, but as locals of the test body they are already destroyed.
			myNodes.Reset(nullptr);
			myDataOwner.reset();
			PLG_GameTest::TearDown();
		}

		// A manager of the named type, as the tree factory makes it.
		std::unique_ptr<PL_CAI_AgentManager> Make(const char* aTypeName)
		{
			// The counter gives each manager a file of its own, so a test can make several.
			WriteAIFile("node" + std::to_string(++myFileCount), { { "Node", { { "myManagedAgentType", aTypeName } } } });
			myNodes.Reset(Ice::Create(("node" + std::to_string(myFileCount) + ".ice").c_str()));
			return std::unique_ptr<PL_CAI_AgentManager>(
				PL_CAI_AgentManager::Create(*myDataOwner, myUnitTypes.get(), Ice::GetMember(myNodes, "Node", Ice::FAIL_LOG), &myWrapper));
		}

		std::unique_ptr<PL_CAI_BaseTypeContainer> myUnitTypes;
		std::unique_ptr<PL_CAI_CommanderAI_Data> myDataOwner;
		PLCO_PlayerInfoTable myTable;
		PLCO_TeamPair myTeamPair;
		PLCO_RecordingPlayer myPlayer{ myTable, 2, myTeamPair, -1.0f };
		PLCO_RecordingGame myRecordingGame{ true };
		PL_CAI_GameWrapper myWrapper{ 0, &myPlayer, &myRecordingGame, nullptr };
		IceOwner myNodes;
		s32 myFileCount = 0;
	};
}

TEST_F(PL_CAI_AgentManagerTest, ATypeTheMatchLacksMakesNoManager)
{
	EXPECT_EQ(Make("noSuchTank"), nullptr);
	EXPECT_TRUE(myLog.Contains("AI Unit does not exist in unittypes_tvn.zadiv, unit name: noSuchTank")) << myLog.Joined();
}

TEST_F(PL_CAI_AgentManagerTest, PriceAffordabilityAndSpentFollowTheTypeAndWhatIsAwaited)
{
	std::unique_ptr<PL_CAI_AgentManager> tank = Make("quayTank");
	ASSERT_NE(tank, nullptr) << myLog.Joined();
	EXPECT_EQ(tank->GetPrice(), 800);
	EXPECT_FLOAT_EQ(tank->GetCost(), 800.0f);
	// The price itself is enough; one less is not.
	EXPECT_FALSE(tank->CanAfford(799));
	EXPECT_TRUE(tank->CanAfford(800));
	// The tank engages all three classes, its own class is ground.
	EXPECT_EQ(tank->GetProfile().myTargetingType, 1);
	EXPECT_GT(tank->GetStrength(), 0.0f);

	// Spent: the price for the type itself and for each awaited one of it.
	myDataOwner->myAwaitedUnitTypeIds = { tank->GetTypeId(), tank->GetTypeId() + 1, tank->GetTypeId() };
	// The list holds the tank's id twice and a foreign id once, so two awaited plus the type
	// itself make three prices.
	tank->Update();
	EXPECT_FLOAT_EQ(tank->GetSpent(), 3.0f * 800.0f);
	myDataOwner->myAwaitedUnitTypeIds.clear();
	tank->Update();
	EXPECT_FLOAT_EQ(tank->GetSpent(), 800.0f);

	// Two own units and one awaited of a type of price 300: 1200.
	std::unique_ptr<PL_CAI_AgentManager> mortar = Make("duneMortar");
	ASSERT_NE(mortar, nullptr) << myLog.Joined();
	ASSERT_EQ(mortar->GetPrice(), 300);
	std::vector<std::unique_ptr<PL_CAI_GameUnit>> units;
	// Unit 42 is a tank and must not count for the mortar. What remains is 300 x (1 for the type +
	// 2 own + 1 awaited) = 1200.
	for (u16 id : { 40, 41, 42 })
	{
		PL_CAI_BaseUnit::Identity identity;
		identity.myId = id;
		identity.myTypeId = id == 42 ? tank->GetTypeId() : mortar->GetTypeId();
		identity.myType = myUnitTypes->GetType(identity.myTypeId);
		units.push_back(std::make_unique<PL_CAI_GameUnit>(1000u + id, identity));
		myDataOwner->myOwnUnits.push_back(units.back().get());
	}
	myDataOwner->myAwaitedUnitTypeIds = { mortar->GetTypeId() };
	mortar->Update();
	EXPECT_FLOAT_EQ(mortar->GetSpent(), 1200.0f);
	// The data holds bare pointers to units that this test owns, so they are removed before the
	// units die.
	myDataOwner->myOwnUnits.clear();

	// Without a request the fitness is 1, and the cheapest sibling's cost
	// is kept.
	EXPECT_FLOAT_EQ(tank->GetFitness(nullptr, 140.0f), 1.0f);
	EXPECT_FLOAT_EQ(tank->mySiblingMinCost, 140.0f);
}

TEST_F(PL_CAI_AgentManagerTest, ActingFillsThePayloadUntilTheUnitLimitAndSubmitsAFullOne)
{
	std::unique_ptr<PL_CAI_AgentManager> tank = Make("quayTank");
	ASSERT_NE(tank, nullptr) << myLog.Joined();
	// Two tanks at 800 take 1600 of the 2000; a third would need 2400.
	myWrapper.SetBudget(2000);
	myWrapper.SetPayloadReady(true);

	// At the unit limit nothing is added and nothing submitted.
	myDataOwner->myMaxNrOfUnits = 0;
	tank->Act(10000, 3);
	EXPECT_EQ(myWrapper.GetPayloadCount(), 0);
	EXPECT_TRUE(myDataOwner->myAwaitedUnitTypeIds.empty());
	EXPECT_FALSE(myWrapper.IsPayloadSubmitted());

	myDataOwner->myMaxNrOfUnits = 10;
	tank->Act(10000, 3);
	tank->Act(10000, 3);
	EXPECT_EQ(myWrapper.GetPayloadCount(), 2);
	EXPECT_EQ(myDataOwner->myAwaitedUnitTypeIds, std::vector<s32>({ tank->GetTypeId(), tank->GetTypeId() }));
	// Two awaited tanks plus the type itself. No Update is called here, so acting has to bring the
	// sum up to date.
	EXPECT_FLOAT_EQ(tank->GetSpent(), 3.0f * 800.0f);
	// The third does not fit the budget: the payload goes and the awaited
	// types are forgotten.
	tank->Act(10000, 3);
	EXPECT_TRUE(myWrapper.IsPayloadSubmitted());
	EXPECT_TRUE(myDataOwner->myAwaitedUnitTypeIds.empty());
}
