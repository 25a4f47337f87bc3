// The support-weapon managers' bookkeeping: cooldowns, what a request may
// be answered with, and how an order is booked. The weapons are records of
// the commander data made here; no support catalogue runs, so no strike
// finds anything to hit.
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_CommanderRecords.h"
#include "PL_CAI_DropPodSupportWeaponManager.h"
#include "PL_CAI_RadarSupportWeaponManager.h"
#include "PL_CAI_SupportRequest.h"
#include "PL_CAI_SupportTargets.h"
#include "PL_CAI_SupportWeaponManager.h"
#include "PL_CAI_TerrainData.h"
#include "PL_CAI_Zone.h"

#include "LogCapture.h"
#include "QI_Time.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
	class PL_CAI_SupportWeaponManagerTest : public ::testing::Test
	{
	protected:
		void SetUp() override { QI_Time::ourCurrentTime = 100.0f; }
		void TearDown() override { QI_Time::ourCurrentTime = 0.0f; }

		PL_CAI_SupportWeaponRecord& AddRecord(const char* aName, f32 aCost, f32 aCooldown, bool aReadyFlag = true)
		{
			PL_CAI_SupportWeaponRecord record;
			record.myName = aName;
			record.myCost = aCost;
			record.myCooldown = aCooldown;
			record.myReadyFlag = aReadyFlag;
			myData.mySupportWeapons.push_back(record);
			return myData.mySupportWeapons.back();
		}

		LogCapture myLog;
		PL_CAI_CommanderAI_Data myData{ PL_CAI_CommanderAI_Data::Setup() };
	};
}

TEST_F(PL_CAI_SupportWeaponManagerTest, AWeaponWaitsOneCooldownAfterItsFirstStep)
{
	AddRecord("barrage", 12.7f, 10.0f);
	PL_CAI_SupportWeaponManager manager(myData, "barrage", nullptr);
	EXPECT_EQ(manager.GetPrice(), 12);
	struct Case
	{
		f32 myTime;
		s32 myBudget;
		bool myAffordFlag;
	};
	// The first step at 100 starts the cooldown; it ends once more than
	// 10 s have passed.
	const Case cases[] = {
		{ 100.0f, 1000, false },
		{ 110.0f, 1000, false },
		{ 110.5f, 12, true },
		{ 111.0f, 11, false },
	};
	for (const Case& c : cases)
	{
		QI_Time::ourCurrentTime = c.myTime;
		manager.Update();
		EXPECT_EQ(manager.CanAfford(c.myBudget), c.myAffordFlag) << c.myTime << " " << c.myBudget;
	}
	EXPECT_TRUE(manager.GetCooldown().myCooldownEndedFlag);
	EXPECT_FLOAT_EQ(manager.GetCost(), 0.0f);

	// A weapon without a record (one the bot's role may not use) costs 0
	// but can never be ordered, whatever the budget.
	PL_CAI_SupportWeaponManager unrecorded(myData, "notTheRolesWeapon", nullptr);
	QI_Time::ourCurrentTime = 200.0f;
	unrecorded.Update();
	QI_Time::ourCurrentTime = 201.0f;
	unrecorded.Update();
	EXPECT_FALSE(unrecorded.GetCooldown().myCoolingFlag);
	EXPECT_FALSE(unrecorded.CanAfford(1000));
}

TEST_F(PL_CAI_SupportWeaponManagerTest, ARequestIsAnsweredWithNothingUnlessTheWeaponMayFire)
{
	struct Case
	{
		const char* myName;
		f32 myLastUse;
		f32 myPoints;
		bool myReadyFlag;
		bool myCooledFlag;
		s32 myMode;
	};
	// The commander data's last use 15 s ago keeps a weapon in its first
	// cooldown out; points below the cost, a weapon not ready, an object
	// request for a weapon aimed at positions and an unknown mode answer 0.
	const Case cases[] = {
		{ "another weapon fired 15 s ago", 85.0f, 50.0f, true, false, PL_CAI_SupportRequest::MODE_GROUP },
		{ "too few points", 0.0f, 19.0f, true, true, PL_CAI_SupportRequest::MODE_GROUP },
		{ "not ready", 0.0f, 50.0f, false, true, PL_CAI_SupportRequest::MODE_GROUP },
		{ "object request", 0.0f, 50.0f, true, true, PL_CAI_SupportRequest::MODE_OBJECT },
		{ "unknown mode", 0.0f, 50.0f, true, true, 7 },
		{ "no group near", 0.0f, 50.0f, true, true, PL_CAI_SupportRequest::MODE_GROUP },
	};
	for (const Case& c : cases)
	{
		myData.mySupportWeapons.clear();
		AddRecord("barrage", 20.0f, 5.0f, c.myReadyFlag);
		PL_CAI_SupportWeaponManager manager(myData, "barrage", nullptr);
		QI_Time::ourCurrentTime = 100.0f;
		manager.Update();
		if (c.myCooledFlag)
		{
			QI_Time::ourCurrentTime = 106.0f;
			manager.Update();
		}
		myData.myLastSupportWeaponUseTime = c.myLastUse;
		myData.myHonors = c.myPoints;
		PL_CAI_SupportRequest request;
		request.myMode = c.myMode;
		request.myPosition = QC_Vector3f(300.0f, 0.0f, 400.0f);
		EXPECT_FLOAT_EQ(manager.GetFitness(&request, 0.0f), 0.0f) << c.myName;
		EXPECT_FLOAT_EQ(manager.GetStoredFitness(), 0.0f) << c.myName;
		// Nothing answered, nothing ordered or booked.
		manager.Act(50, 0);
		EXPECT_FLOAT_EQ(manager.GetSpent(), 0.0f) << c.myName;
		EXPECT_FLOAT_EQ(myData.myLastSupportWeaponUseTime, c.myLastUse) << c.myName;
	}
	EXPECT_FLOAT_EQ(PL_CAI_SupportWeaponManager(myData, "barrage", nullptr).GetFitness(nullptr, 0.0f), 0.0f);
}

TEST_F(PL_CAI_SupportWeaponManagerTest, AnUnconfirmedOrderCoolsTheWeaponAndAUsedFlagFromBeforeIsNoConfirmation)
{
	PL_CAI_SupportWeaponRecord& record = AddRecord("sweep", 40.0f, 5.0f);
	PL_CAI_SupportWeaponCooldown cooldown;
	cooldown.Update(90.0f);
	cooldown.Update(96.0f);
	ASSERT_FALSE(cooldown.myCoolingFlag);
	f32 spent = 0.0f;
	// The game marked the weapon used before the order (as when it starts
	// every cooldown); no game answers this order (the game's confirmation
	// is the in-match test's).
	record.myInUseFlag = true;
	PL_CAI_SupportTargets::OrderAndBook(myData, nullptr, "sweep", QC_Vector3f(), 40, spent, cooldown);
	EXPECT_FLOAT_EQ(spent, 0.0f);
	EXPECT_FALSE(myData.mySupportWeapons.front().myInUseFlag);
	EXPECT_TRUE(cooldown.myCoolingFlag);
	EXPECT_FLOAT_EQ(cooldown.myLastUse, 100.0f);
}

TEST_F(PL_CAI_SupportWeaponManagerTest, MapAimedWeaponsWeighTheKnownEnemies)
{
	// 10 known enemies (visible, remembered and assumed together): 3 x cost
	// + 750; 11: 2 x cost + 750.
	myData.myVisibleEnemies.assign(4, nullptr);
	myData.myRememberedEnemies.assign(3, nullptr);
	myData.myAssumedEnemies.resize(3);
	EXPECT_FLOAT_EQ(PL_CAI_SupportTargets::GetEnemyDivisor(myData, 50), 900.0f);
	myData.myAssumedEnemies.resize(4);
	EXPECT_FLOAT_EQ(PL_CAI_SupportTargets::GetEnemyDivisor(myData, 50), 850.0f);
	myData.myVisibleEnemies.clear();
	myData.myRememberedEnemies.clear();
	myData.myAssumedEnemies.clear();

	// Points below the cost: the radar answers 0, the drop pod its stored
	// fitness over D and keeps its target.
	AddRecord("radar", 100.0f, 0.0f);
	AddRecord("pod", 100.0f, 0.0f);
	myData.myCurrentAP = 99;
	PL_CAI_RadarSupportWeaponManager radar(myData, "radar", nullptr);
	PL_CAI_DropPodSupportWeaponManager pod(myData, "pod", nullptr);
	EXPECT_FLOAT_EQ(radar.GetFitness(nullptr, 0.0f), 0.0f);
	EXPECT_FLOAT_EQ(pod.GetFitness(nullptr, 0.0f), -10.0f / 1050.0f);
	EXPECT_FALSE(pod.HasTarget());
	// No enemy victory location: the radar answers 0.
	myData.myCurrentAP = 500;
	myData.myInfluenceStepCounter = 0;
	EXPECT_FLOAT_EQ(radar.GetFitness(nullptr, 0.0f), 0.0f);
}

TEST_F(PL_CAI_SupportWeaponManagerTest, TheDropPodIsOrderedOnlyAfterAnEvaluationFoundAZone)
{
	AddRecord("pod", 100.0f, 0.0f);
	PL_CAI_DropPodSupportWeaponManager pod(myData, "pod", nullptr);
	// Steps order nothing; Act without an evaluation orders nothing.
	pod.Update();
	QI_Time::ourCurrentTime = 101.0f;
	pod.Update();
	pod.Act(500, 0);
	EXPECT_FALSE(pod.HasTarget());
	EXPECT_FALSE(pod.GetCooldown().myCoolingFlag);

	// An enemy zone passes the tests: it becomes the target.
	PL_CAI_Zone zone;
	zone.myPosition = QC_Vector3f(700.0f, 0.0f, 650.0f);
	zone.myAPsPerSecond = 20.0f;
	zone.myRadius = 40.0f;
	myData.myEnemyVictoryLocations.push_back(&zone);
	myData.myCurrentAP = 500;
	myData.myInfluenceStepCounter = 0;
	(void)pod.GetFitness(nullptr, 0.0f);
	EXPECT_TRUE(pod.HasTarget());
	EXPECT_FLOAT_EQ(pod.GetTarget().x, 700.0f);
	EXPECT_FLOAT_EQ(pod.GetTarget().z, 650.0f);
	// No scout map: the zone rates 0, as one no unit has seen, the best a
	// zone can. Act orders the pod there and books the use: the weapon the
	// game did not confirm cools down.
	EXPECT_FLOAT_EQ(pod.GetStoredFitness(), 0.0f);
	pod.Act(500, 0);
	EXPECT_TRUE(pod.GetCooldown().myCoolingFlag);
	myData.myEnemyVictoryLocations.clear();
}

TEST_F(PL_CAI_SupportWeaponManagerTest, AMapAimedDropAvoidsTheCommanderDatasForbiddenCirclesOfItsClass)
{
	// Free ground for the unit without a mover; no navigation mesh.
	PL_CAI_TerrainSource source;
	source.myWidth = 1539.0f;
	source.myHeight = 1539.0f;
	source.myMaxX = 1539.0f;
	source.myMaxZ = 1539.0f;
	std::unique_ptr<PL_CAI_TerrainData> terrain(PL_CAI_TerrainData::Create(source, 2, 2, nullptr, nullptr));
	ASSERT_NE(terrain, nullptr);
	constexpr s32 locNoMover = 3;
	const QC_Vector3f drop(500.0f, 0.0f, 500.0f);
	// Without the terrain data nothing is restricted.
	myData.myForbiddenCircles.myFrameCentres[2].push_back({ 500.0f, 500.0f });
	myData.myForbiddenCircles.myFrameRadii[2].push_back(10.0f);
	EXPECT_TRUE(PL_CAI_SupportTargets::IsFreeAndUnrestricted(myData, locNoMover, drop, 2));
	myData.myForbiddenCircles = PL_CAI_ForbiddenCircles();

	PL_CAI_TerrainData::ourInstance = terrain.get();
	struct Case
	{
		const char* myName;
		bool myFirstSetFlag;
		s32 myClass;
		QC_Vector3f myCentre;
		f32 myRadius;
		bool myFreeFlag;
	};
	const Case cases[] = {
		{ "this update's circle of the class", true, 2, QC_Vector3f(505.0f, 0.0f, 500.0f), 10.0f, false },
		{ "a lasting circle of the class", false, 2, QC_Vector3f(505.0f, 0.0f, 500.0f), 10.0f, false },
		{ "its rim", true, 2, QC_Vector3f(510.0f, 0.0f, 500.0f), 10.0f, false },
		{ "a circle of another class", true, 1, QC_Vector3f(505.0f, 0.0f, 500.0f), 10.0f, true },
		{ "a circle elsewhere", false, 2, QC_Vector3f(600.0f, 0.0f, 500.0f), 10.0f, true },
	};
	for (const Case& c : cases)
	{
		myData.myForbiddenCircles = PL_CAI_ForbiddenCircles();
		PL_CAI_ForbiddenCircles& circles = myData.myForbiddenCircles;
		(c.myFirstSetFlag ? circles.myFrameCentres : circles.myLastingCentres)[c.myClass].push_back({ c.myCentre.x, c.myCentre.z });
		(c.myFirstSetFlag ? circles.myFrameRadii : circles.myLastingRadii)[c.myClass].push_back(c.myRadius);
		EXPECT_EQ(PL_CAI_SupportTargets::IsFreeAndUnrestricted(myData, locNoMover, drop, 2), c.myFreeFlag) << c.myName;
	}
	// Ground a vehicle cannot stand on (no mesh) is never free.
	myData.myForbiddenCircles = PL_CAI_ForbiddenCircles();
	EXPECT_FALSE(PL_CAI_SupportTargets::IsFreeAndUnrestricted(myData, 0, drop, 2));
	PL_CAI_TerrainData::ourInstance = nullptr;
}
