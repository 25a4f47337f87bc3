// Firing support weapons of the demo catalogue: paying and the placement
// limit, a barrage with a child weapon whose shells hit an enemy unit (the
// owner hears feedback kind 0 for the barrage and kind 3 for the child that
// hit nothing of its own), who hears of an activation, the support reports'
// rules, a leaving player taking only its own reports with it, the
// single-player statistics reports of a use, of a unit lost to a
// barrage and of a spawn, and a barrage in flight saved and loaded going on
// as in the run that never stopped.
#include "PLG_GameTestSupport.h"

#include "PLCO_DataDirectory.h"
#include "PLCO_Map.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_SupportThing.h"
#include "PLG_PendingSupportReports.h"
#include "PLG_RecordingStatsTracking.h"
#include "PLG_Support.h"
#include "PLG_SupportBarrage.h"
#include "QC_Hash.h"
#include "QC_ImageFactory.h"
#include "QC_Random.h"
#include "TVNO_SupportManager.h"

#include <algorithm>
#include <memory>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace
{
	// Fixture that runs real matches over the demo catalogue and judges them by what the recording
	// players heard. SetUp builds map and catalogue, StartMatch makes the game and fills myOwner
	// and myEnemy, and Support() then reaches the weapon entries of slot 0. The single-player
	// tests make their own game instead and set only myOwner.
	class PLG_SupportUseTest : public PLG_GameTest
	{
	protected:
		void SetUp() override
		{
			// The base fixture has to come first: the map is made from its myMission, and every
			// assertion below prints its myLog.
			PLG_GameTest::SetUp();
			LoadUnitTypes();
			// The shells fly over the harbor's ground and burst where they land.
			ASSERT_TRUE(QC_ImageFactory::Create());
			ASSERT_TRUE(PLCO_Map::Create(myMission)) << myLog.Joined();
			// The reader looks at the global clock on each call, so tests that set
			// QI_Time::ourCurrentTime by hand shift the persistence manager's time as well.
			PLCO_PersistenceManager::SetGameTimeReader([]() -> f32 { return QI_Time::ourCurrentTime; });
			const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
			ASSERT_TRUE(TVNO_SupportManager::Create(directory->GetDataRoot())) << myLog.Joined();
			// Weapons are looked up by the hash of their catalogue name, and the recorded lines
			// print that same number, which is why the tests build their expected texts from these
			// two ids.
			myBarrage = QC_HashString("harborBarrage");
			mySpotter = QC_HashString("harborSpotterRounds");
		}
		void TearDown() override
		{
			// The game is dropped first, while the catalogue and the map it was made over still
			// exist; the rest follows in the reverse order of SetUp.
			myGame.reset();
			TVNO_SupportManager::Destroy();
			PLCO_Map::Release();
			PLG_GameTest::TearDown();
		}

		// Two players on the two teams of a hosted match that has started;
		// the first may fire the barrage at once and holds anHonors.
		void StartMatch(f32 anHonors)
		{
			// One player a team is enough for the match to start, so the two joins below suffice.
			mySettings.myMinPlayersPerTeam = 1;
			ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
			myOwner = &JoinWithLines(0);
			myEnemy = &JoinWithLines(1);
			ASSERT_TRUE(myGame->PlayerJoinTeam(myOwner, 1, false, false));
			ASSERT_TRUE(myGame->PlayerJoinTeam(myEnemy, 2, false, false));
			// The step limit turns a match that fails to start into a failed assertion below
			// instead of an endless loop.
			for (s32 i = 0; i < 400 && !mySettings.myMatchReadyToStartFlag; ++i)
				Step();
			ASSERT_TRUE(mySettings.myMatchReadyToStartFlag);
			(void)myOwner->ChangeHonors(anHonors);
			// Without this the weapon's recharge time could still lie ahead, and Use would answer
			// without firing, as the end of the placement test shows.
			ASSERT_TRUE(Support().SetCooldownFinished(myBarrage));
		}
		// Looked up anew on each call, so it stays right after a load has replaced the game. Slot
		// 0 must hold a player: the slot's pointer is not checked.
		PLG_Support& Support() { return myGame->GetPlayers().GetSlot(0)->GetSupport(); }
		// An enemy unit of slot 1 standing at (aX, aZ).
		PLG_Unit* EnemyUnit(f32 aX, f32 aZ)
		{
			PLG_Unit::CreateArgs args;
			args.myOwner = myGame->GetPlayers().GetSlot(1);
			args.myType = myTypes->GetUnitTypeByName("dockEngineers");
			args.myPosition.Set(aX, 0.0f, aZ);
			args.myPlacementMode = 0;
			PLG_Unit* unit = myGame->GetUnits().CreateUnit(args);
			if (unit)
				unit->SetTeam(2);
			return unit;
		}
		// Counts the lines that contain aPrefix anywhere, not just at the start, because recorded
		// lines open with a tag such as "[slot 0] ". A text left without its closing parenthesis
		// matches whatever arguments follow.
		u32 Count(const PLG_RecordingPlayer& aPlayer, const std::string& aPrefix) const
		{
			return static_cast<u32>(std::count_if(aPlayer.myLines.begin(), aPlayer.myLines.end(),
				[&](const std::string& aLine) { return aLine.find(aPrefix) != std::string::npos; }));
		}
		// The closing parenthesis is part of the text, so only this exact id and kind match. Kind
		// 0 stands for an enemy hit, 1 for a friendly one and 3 for nothing hit.
		std::string Feedback(u32 anId, u32 aKind) const
		{
			return "SupportMarkerSuccess(" + std::to_string(anId) + ", " + std::to_string(aKind) + ")";
		}

		u32 myBarrage = 0;
		u32 mySpotter = 0;
		PLG_RecordingPlayer* myOwner = nullptr;
		PLG_RecordingPlayer* myEnemy = nullptr;
		// The homing test spells these values out in its expected marker line (600, 0, 600 and 0,
		// 0, 1), so a change here has to be made there too.
		const QC_Vector3f myTarget{ 600.0f, 0.0f, 600.0f };
		const QC_Vector3f myDirection{ 0.0f, 0.0f, 1.0f };
	};
}

TEST_F(PLG_SupportUseTest, ThreePlacementsCostTheirLevelsAndAFourthIsRefusedBeforeThePlayerPays)
{
	StartMatch(5000.0f);
	// The price rises with each placement: 14 + 25 + 35 = 74, which leaves 4926 of the 5000. The
	// fourth use is therefore refused for the limit and not for want of honors.
	const f32 costs[] = { 14.0f, 25.0f, 35.0f };
	f32 honors = myOwner->GetHonors();
	for (f32 cost : costs)
	{
		ASSERT_TRUE(Support().Use(myBarrage, myTarget, myDirection)) << myLog.Joined();
		honors -= cost;
		EXPECT_FLOAT_EQ(myOwner->GetHonors(), honors);
	}
	EXPECT_EQ(Support().FindEntry(myBarrage)->myPlacementCount, 3);
	// Each use fires the barrage and its child weapon.
	EXPECT_EQ(Support().GetBarrages().Count(), 6);
	EXPECT_EQ(Count(*myOwner, "SupportThingUsed(" + std::to_string(myBarrage)), 3u);

	// Emptied so that the counts below cover the refused call alone.
	myOwner->myLines.clear();
	EXPECT_FALSE(Support().Use(myBarrage, myTarget, myDirection));
	EXPECT_FLOAT_EQ(myOwner->GetHonors(), honors) << "the refused placement costs nothing";
	EXPECT_EQ(Count(*myOwner, "SupportThingNotUsed(" + std::to_string(myBarrage) + ")"), 1u);
	// The refusal also closes the series: the placement count falls from 3 back to 0 and the
	// recharge begins.
	EXPECT_EQ(Support().FindEntry(myBarrage)->myPlacementCount, 0);
	EXPECT_GT(Support().FindEntry(myBarrage)->myRechargedTime, QI_Time::ourCurrentTime) << "the cooldown started";
	// Still the six from before: the match has not been stepped since the first use, so none has
	// flown or ended.
	EXPECT_EQ(Support().GetBarrages().Count(), 6);

	// While it recharges a use is answered and changes nothing.
	myOwner->myLines.clear();
	// The result alone does not tell whether anything was fired: over the limit the call gave
	// false, here it gives true, and both times the player hears SupportThingNotUsed.
	EXPECT_TRUE(Support().Use(myBarrage, myTarget, myDirection));
	EXPECT_EQ(Count(*myOwner, "SupportThingNotUsed"), 1u);
	EXPECT_FLOAT_EQ(myOwner->GetHonors(), honors);
}

TEST_F(PLG_SupportUseTest, AUseWhoseChildBarrageCannotBeMadeGivesThePaymentAndThePlacementBack)
{
	// The barrage's child renamed to a weapon the catalogue lacks, in the
	// test's copy of the data.
	TVNO_SupportManager::Destroy();
	std::stringstream text;
	text << std::ifstream("supportweapons.zadiv").rdbuf();
	std::string data = text.str();
	const std::string child = "TEXT harborSpotterRounds";
	// Checked before the replacement, since std::string::replace throws when given npos as its
	// position.
	ASSERT_NE(data.find(child), std::string::npos);
	data.replace(data.find(child), child.size(), "TEXT noSuchWeapon");
	std::error_code ignored;
	// The .ice file of the same name goes too, so that the new manager has to read the edited
	// text. The error code overload keeps a failing removal from throwing.
	std::filesystem::remove("supportweapons.ice", ignored);
	// The temporary stream closes at the end of this statement, so the text is on disk before
	// Create reads it.
	std::ofstream("supportweapons.zadiv", std::ios::binary) << data;
	ASSERT_TRUE(TVNO_SupportManager::Create(PLCO_DataDirectory::GetInstance()->GetDataRoot())) << myLog.Joined();

	// Started only now, so that the match is made over the edited catalogue.
	StartMatch(1000.0f);
	EXPECT_FALSE(Support().Use(myBarrage, myTarget, myDirection));
	EXPECT_EQ(myLog.CountContaining("Failed To create child Support Barrage"), 1);
	// A first placement costs 14, so a payment that was kept would leave 986 here. The checks
	// after it cover the other traces of a use: count, barrages, reports and the message to the
	// owner.
	EXPECT_FLOAT_EQ(myOwner->GetHonors(), 1000.0f);
	EXPECT_EQ(Support().FindEntry(myBarrage)->myPlacementCount, 0);
	EXPECT_EQ(Support().GetBarrages().Count(), 0);
	EXPECT_EQ(PLG_PendingSupportReports::ourInstance->Count(), 0);
	EXPECT_EQ(Count(*myOwner, "SupportThingUsed(" + std::to_string(myBarrage)), 0u);
	// A special ability of the weapon makes nothing either.
	EXPECT_FALSE(Support().UseAsSpecialAbility(myBarrage, myTarget, myDirection, true));
}

TEST_F(PLG_SupportUseTest, AUseThatCannotBePaidOrIsNotTheRolesIsRefused)
{
	// Ten honors lie below the 14 of the first placement.
	StartMatch(10.0f);
	EXPECT_FALSE(Support().Use(myBarrage, myTarget, myDirection));
	EXPECT_EQ(myLog.CountContaining("Cannot afford and support thing used"), 1);
	EXPECT_FLOAT_EQ(myOwner->GetHonors(), 10.0f);
	EXPECT_EQ(Support().GetBarrages().Count(), 0);

	(void)myOwner->ChangeHonors(5000.0f);
	// With 5010 honors the price no longer stands in the way, so the next refusal can only come
	// from the role.
	myOwner->GetPlayerInfo()->myRoleId = QC_HashString("ROLE_AIR");
	EXPECT_FALSE(Support().Use(myBarrage, myTarget, myDirection));
	EXPECT_EQ(myLog.CountContaining("Player tried to use a SupportThing not available to the player's role."), 1);
	// An unknown id is told apart from a wrong role by its own log line, although the player still
	// has the role that was refused above.
	EXPECT_FALSE(Support().Use(QC_HashString("noSuchWeapon"), myTarget, myDirection));
	EXPECT_EQ(myLog.CountContaining("Cant find support thing for name"), 1);
	EXPECT_EQ(Support().GetBarrages().Count(), 0);
}

TEST_F(PLG_SupportUseTest, ABarrageWithAChildThatHitsAnEnemyGivesKindZeroAndTheChildKindThree)
{
	StartMatch(1000.0f);
	// The enemy stands 20 units past the target along myDirection, off the centre but where the
	// shells still reach it.
	ASSERT_NE(EnemyUnit(myTarget.x, myTarget.z + 20.0f), nullptr) << myLog.Joined();
	ASSERT_TRUE(Support().Use(myBarrage, myTarget, myDirection)) << myLog.Joined();
	ASSERT_EQ(Support().GetBarrages().Count(), 2);
	EXPECT_EQ(Support().GetBarrages()[1]->GetSupportId(), myBarrage) << "the child carries its parent's id";
	ASSERT_NE(PLG_PendingSupportReports::ourInstance, nullptr);
	// The child opens a report of its own beside its parent's, which is how the two can end with
	// different results.
	EXPECT_EQ(PLG_PendingSupportReports::ourInstance->Count(), 2);

	for (s32 i = 0; i < 100; ++i)
		Step();
	EXPECT_EQ(Support().GetBarrages().Count(), 0) << "both barrages spent their shells";
	// Eight is the sum over both barrages, the weapon's own shells and its child's.
	EXPECT_EQ(Count(*myOwner, "ProjectileBallisticSupportCreate("), 8u) << "each shell a projectile";
	// Kind 0 with the taunt of the enemy and as the barrage's result; no
	// later kind 2 or 3 for the barrage.
	EXPECT_EQ(Count(*myOwner, Feedback(myBarrage, 0)), 2u);
	EXPECT_EQ(Count(*myOwner, Feedback(myBarrage, 2)) + Count(*myOwner, Feedback(myBarrage, 3)), 0u);
	// The child barrage carries its parent's id, yet its report answers under the spotter's own
	// id. That keeps the child's kind 3 out of the barrage's count above.
	EXPECT_EQ(Count(*myOwner, Feedback(mySpotter, 3)), 1u);
	// The enemy was taunted once; both sides heard of the activations.
	EXPECT_EQ(Count(*myEnemy, "SendTATaunt(0, 1, 0, 1)"), 1u);
	EXPECT_EQ(Count(*myOwner, "SupportThingSpawnedDelayed(" + std::to_string(myBarrage)), 1u);
	EXPECT_EQ(Count(*myEnemy, "SupportThingSpawnedDelayed(" + std::to_string(myBarrage)), 1u);
	// This message goes to the enemy alone; the next check holds the owner to none.
	EXPECT_EQ(Count(*myEnemy, "SupportThingFeedback(" + std::to_string(myBarrage)), 1u);
	EXPECT_EQ(Count(*myOwner, "SupportThingFeedback("), 0u);
}

TEST_F(PLG_SupportUseTest, InSinglePlayerTheUseAndAUnitLostToTheBarrageAreReportedWithTheTypeKeyAndWeaponIndex)
{
	// The recorder is not handed to the game, so it is set up ahead of it and stays alive for the
	// whole test.
	PLG_RecordingStatsTracking tracking;
	// StartMatch is not used here because it makes a hosted match with two players; a
	// single-player game needs just the one.
	ASSERT_NE(MakeGame(true), nullptr) << myLog.Joined();
	myOwner = &JoinWithLines(0);
	ASSERT_TRUE(myGame->PlayerJoinTeam(myOwner, 1, false, false));
	for (s32 i = 0; i < 400 && !mySettings.myMatchReadyToStartFlag; ++i)
		Step();
	(void)myOwner->ChangeHonors(1000.0f);
	ASSERT_TRUE(Support().SetCooldownFinished(myBarrage));
	PLG_Unit::CreateArgs args;
	args.myOwner = myGame->GetPlayers().GetSlot(0);
	args.myType = myTypes->GetUnitTypeByName("dockEngineers");
	args.myPosition = myTarget;
	args.myPlacementMode = 0;
	PLG_Unit* unit = myGame->GetUnits().CreateUnit(args);
	ASSERT_NE(unit, nullptr) << myLog.Joined();
	// The player's own unit stands right on the target, so the barrage both reports a lost unit
	// and ends in feedback kind 1.
	unit->SetTeam(1);
	// Drops what the start of the match and the creation of the unit reported.
	tracking.myEvents.clear();
	ASSERT_TRUE(Support().Use(myBarrage, myTarget, myDirection)) << myLog.Joined();
	for (s32 i = 0; i < 40; ++i)
		Step();
	using Event = PLG_RecordingStatsTracking::Event;
	const std::vector<Event>& events = tracking.myEvents;
	// Searched for rather than compared as a whole list, so other events may lie in between. The
	// use carries the weapon's id, the lost unit the hash of its type name.
	EXPECT_NE(std::find(events.begin(), events.end(), Event{ 6, s32(myBarrage), 0, 0 }), events.end());
	EXPECT_NE(std::find(events.begin(), events.end(), Event{ 7, s32(QC_HashString("dockEngineers")), 1, 0 }), events.end());
	EXPECT_EQ(Count(*myOwner, Feedback(myBarrage, 1)), 1u) << "the own unit was hit";
}

TEST_F(PLG_SupportUseTest, ASinglePlayerSpawnReportsEachTypeOnceFromThePayloadsLastEntry)
{
	PLG_RecordingStatsTracking tracking;
	ASSERT_NE(MakeGame(true), nullptr) << myLog.Joined();
	myOwner = &JoinWithLines(0);
	ASSERT_TRUE(myGame->PlayerJoinTeam(myOwner, 1, false, false));
	myOwner->GetPlayerInfo()->myRoleId = QC_HashString("ROLE_INFANTRY");
	(void)myOwner->ChangeAP(5000);
	const u32 rifles = QC_HashString("pierRifles");
	const u32 runner = QC_HashString("tideRunner");
	// The three rifles stand together and the runner comes last, which makes the order of the walk
	// visible: from the back the runner is met first.
	const u32 payload[] = { rifles, rifles, rifles, runner };
	ASSERT_TRUE(myGame->SpawnerSetPayload(myOwner, 4, payload)) << myLog.Joined();
	tracking.myEvents.clear();
	ASSERT_TRUE(myGame->SpawnerStartSpawn(myOwner, true));
	using Event = PLG_RecordingStatsTracking::Event;
	// One event a type with its number in the payload: the runner once, then the rifles three
	// times. Comparing the whole list also rules out a second event for a type.
	const std::vector<Event> expected = { { 5, s32(runner), 1, 0 }, { 5, s32(rifles), 3, 0 } };
	EXPECT_EQ(tracking.myEvents, expected);
}

TEST_F(PLG_SupportUseTest, ABarrageThatHitsNothingGivesKindThreeAtItsNotificationTimeAndFriendlyHitsKindOne)
{
	StartMatch(1000.0f);
	ASSERT_TRUE(Support().UseFromScript(myBarrage, myTarget, myDirection, "salvo"));
	EXPECT_EQ(myLog.CountContaining("OnTAExecuted"), 0) << "no script host";
	// A special ability with reports opens none of its own; the player's use
	// does. A report of the same key replaces the first.
	PLG_PendingSupportReports& reports = *PLG_PendingSupportReports::ourInstance;
	// The script's use fired the barrage but opened no report, so the counts below belong to the
	// reports added by hand.
	EXPECT_EQ(reports.Count(), 0);
	const PLCO_SupportThing& barrage = *TVNO_SupportManager::GetInstance()->FindSupportThingById(myBarrage);
	reports.AddReport(barrage, 0, 77, 1);
	// This damage goes to the first report. If the second AddReport with key 77 merged instead of
	// replacing, the 5 would still be there two lines on.
	reports.AddEnemyDamage(77, 5.0f, 1);
	reports.AddReport(barrage, 0, 77, 2);
	ASSERT_EQ(reports.Count(), 1);
	EXPECT_FLOAT_EQ(reports.GetReport(0)->myEnemyDamage, 0.0f);
	EXPECT_EQ(reports.GetReport(0)->myPlacementCount, 2);
	// Time 0 + 4 (marker) + 6 x 2 (shells) + 0.5 and the child's 0 + 4 + 1 +
	// 2 + 0.5: the later one.
	EXPECT_FLOAT_EQ(reports.GetReport(0)->myNotificationTime, QI_Time::ourCurrentTime + 16.5f);

	// From here the clock is set by hand and only the reports are updated; no step runs that could
	// let the scripted barrage fly on and add hits. At 16.0 the feedback is not yet due, at
	// exactly 16.5 it is.
	const f32 opened = QI_Time::ourCurrentTime;
	QI_Time::ourCurrentTime = opened + 16.0f;
	reports.UpdateReports();
	EXPECT_EQ(Count(*myOwner, "SupportMarkerSuccess("), 0u);
	QI_Time::ourCurrentTime = opened + 16.5f;
	reports.UpdateReports();
	EXPECT_EQ(Count(*myOwner, Feedback(myBarrage, 3)), 1u);
	// The report outlives its own feedback and goes only when it expires.
	QI_Time::ourCurrentTime = opened + 45.0f;
	reports.UpdateReports();
	EXPECT_EQ(reports.Count(), 0) << "expired";

	// Friendly damage reaching the threshold gives kind 1 once.
	reports.AddReport(barrage, 0, 78, 1);
	// Together 45 points of damage, more than the threshold. Whichever call reaches it, the calls
	// after it must not send the feedback again.
	reports.AddFriendlyDamage(78, 15.0f);
	reports.AddFriendlyDamage(78, 15.0f);
	reports.AddFriendlyDamage(78, 15.0f);
	EXPECT_EQ(Count(*myOwner, Feedback(myBarrage, 1)), 1u);
	// Key 78 no longer resolves once its feedback is out and gives -1 just like a key that never
	// had a report.
	EXPECT_EQ(reports.ResolveKey(78), -1);
	EXPECT_EQ(reports.ResolveKey(12345), -1);
}

TEST_F(PLG_SupportUseTest, AHomingBarrageMarksItsTargetAndFliesAtEachEnemyInReachOnceThenSpendsItsShells)
{
	std::ofstream("guided_salvo.zadiv", std::ios::binary) << R"(INCLUDE types/agents.zadiv

SupportWeapon guidedSalvo
{
	myProjectileType HOMING
	myNumberOfProjectiles 4
	myRateOfFire 0.5
	myDeviationRadius 30
	mySpeed 100.0
	myStartHeight 60.0
	myTimeBeforeActivation 1.0
	myMarkerTimeDelay 0.5
	myMarkerTimeToLive 3.0
	myCanTargetAirUnits 1
	myProjectile
	{
		myHitEffect rocket_hit
	}
}
)";
	// Asked for under the .ice name although only the .zadiv text was written; the text is the
	// source it is made from.
	Ice* root = Ice::Create("guided_salvo.ice");
	ASSERT_NE(root, nullptr) << myLog.Joined();
	std::unique_ptr<PLCO_SupportThing> salvo(PLCO_SupportThing::Create(Ice::GetMember(root, "guidedSalvo", Ice::FAIL_LOG)));
	ASSERT_NE(salvo, nullptr) << myLog.Joined();
	// No honors are needed, because the barrage below is constructed directly and passes by Use
	// and its payment.
	StartMatch(0.0f);
	// Two enemies in reach, a friend in reach and an enemy beyond it.
	const PLG_Unit* near = EnemyUnit(myTarget.x + 10.0f, myTarget.z);
	const PLG_Unit* other = EnemyUnit(myTarget.x - 10.0f, myTarget.z + 5.0f);
	PLG_Unit* friendly = EnemyUnit(myTarget.x, myTarget.z - 10.0f);
	// Sixty units away is twice the weapon's deviation radius of 30, while the other three stand
	// within 12 of the target.
	const PLG_Unit* far = EnemyUnit(myTarget.x + 60.0f, myTarget.z);
	ASSERT_TRUE(near && other && friendly && far) << myLog.Joined();
	// The unit keeps slot 1 as its owner and changes just its team, so leaving it out as a target
	// shows that the team decides.
	friendly->SetTeam(1);
	myOwner->myLines.clear();
	myEnemy->myLines.clear();

	PLG_Player* owner = myGame->GetPlayers().GetSlot(0);
	{
		PLG_SupportBarrage barrage(*salvo, 0, myTarget, salvo->GetNameHash(), nullptr, &myGame->GetProjectiles(), owner, 1, myDirection, -1);
		s32 steps = 0;
		bool goingFlag = true;
		// A second's wait and four shells half a second apart take about 3 s, some 12 steps of
		// 0.25 s. The limit of 40 steps, 10 s, ends a barrage that would go on.
		while (goingFlag && steps < 40)
		{
			QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 0.25f;
			goingFlag = barrage.Update();
			++steps;
		}
		EXPECT_FALSE(goingFlag) << "four shells, one each half second after a second's wait";
		// Shells that found no target are spent too; otherwise two would be left.
		EXPECT_EQ(barrage.GetShellsLeft(), 0);
	}

	// Only the owner's team sees the marker (no observer of the enemy's is
	// near): id 0, the weapon, the target, level 1, team 1, the unit
	// direction and the time to live plus the wait before activation.
	std::vector<std::string> markers;
	for (const std::string& line : myOwner->myLines)
		if (line.find("SupportThingMarker(") != std::string::npos)
			markers.push_back(line);
	// The last value is 3.0 to live plus 1.0 of waiting, that is 4; the marker's delay of 0.5 is
	// not added.
	EXPECT_EQ(markers, (std::vector<std::string>{ "[slot 0] SupportThingMarker(0, " + std::to_string(salvo->GetNameHash()) +
		", 600, 0, 600, 1, 1, 0, 0, 1, 4)" }));
	EXPECT_EQ(Count(*myEnemy, "SupportThingMarker("), 0u);

	// One homing shell at each enemy in reach; the other two shells found
	// nobody left and flew nowhere.
	std::vector<u32> targets;
	for (const std::string& line : myOwner->myLines)
	{
		if (line.find("ProjectileHomingSupportCreate_Unit(") == std::string::npos)
			continue;
		// The target's id is the tenth argument: ten reads up to a comma leave it in value, and
		// std::stoul skips the blank in front.
		std::stringstream values(line.substr(line.find('(') + 1));
		std::string value;
		for (s32 i = 0; i < 10; ++i)
			std::getline(values, value, ',');
		targets.push_back(u32(std::stoul(value)));
	}
	// The order in which the barrage picks its targets is not part of the rule, hence the sort.
	// The expected list relies on near, created first, having the lower id.
	std::sort(targets.begin(), targets.end());
	EXPECT_EQ(targets, (std::vector<u32>{ near->GetUnitId(), other->GetUnitId() }));
	Ice::Delete(root);
}

TEST_F(PLG_SupportUseTest, ABarrageInFlightSavedAndLoadedGoesOnAsInTheRunThatNeverStopped)
{
	const s32 lastStep = 80;
	// Each player's events, the shells and the step codes, in that order.
	auto play = [&](s32 aSaveStep, std::vector<std::string>& aStream) {
		QI_Time::ourCurrentTime = 0.0f;
		// Both random sources are seeded anew along with the clock, or the second run would
		// scatter its shells differently from the first.
		QC_Random::Seed(11);
		QC_SeedRand(11);
		myLinePlayers.clear();
		StartMatch(1000.0f);
		ASSERT_NE(EnemyUnit(myTarget.x, myTarget.z + 20.0f), nullptr) << myLog.Joined();
		ASSERT_TRUE(Support().Use(myBarrage, myTarget, myDirection)) << myLog.Joined();
		std::vector<std::string> steps;
		// Holds what the players heard up to the save. In the run without a save it stays empty,
		// and the stream keeps the same layout.
		std::vector<std::string> before[2];
		for (s32 step = 1; step <= lastStep; ++step)
		{
			steps.push_back("step " + std::to_string(step) + ": " + std::to_string(Step()));
			if (step != aSaveStep)
				continue;
			// Guards the meaning of the test: once the barrages had ended, a save would have
			// nothing in flight to restore.
			ASSERT_EQ(Support().GetBarrages().Count(), 2) << "the barrages are still in flight when saved";
			const std::string path = SaveToFile();
			ASSERT_FALSE(path.empty()) << myLog.Joined();
			myGame.reset();
			// The lines have to be copied before myLinePlayers is cleared, since that destroys the
			// recorders that hold them.
			before[0] = myOwner->myLines;
			before[1] = myEnemy->myLines;
			myLinePlayers.clear();
			// The load runs in two halves around the new game: it is opened first, the game is
			// made and both players are added, and only then does FinishLoad complete it.
			ASSERT_TRUE(StartLoadFromFile(path)) << myLog.Joined();
			ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
			for (u8 slot : { u8(0), u8(1) })
			{
				myLinePlayers.push_back(std::make_unique<PLG_RecordingPlayer>(myMission.GetPlayerTable(), slot, myTeams, -1.0f));
				EXPECT_TRUE(myGame->AddPlayer(myLinePlayers.back().get()));
			}
			// The old pointers led to the destroyed recorders, so both are set anew before the
			// next step.
			myOwner = myLinePlayers[0].get();
			myEnemy = myLinePlayers[1].get();
			ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << myLog.Joined();
		}
		const PLG_RecordingPlayer* players[2] = { myOwner, myEnemy };
		for (u32 i = 0; i < 2; ++i)
		{
			aStream.insert(aStream.end(), before[i].begin(), before[i].end());
			aStream.insert(aStream.end(), players[i]->myLines.begin(), players[i]->myLines.end());
		}
		aStream.insert(aStream.end(), steps.begin(), steps.end());
		myGame.reset();
	};
	std::vector<std::string> unbroken;
	// Steps count from 1, so -1 never matches and this run goes through without a save.
	play(-1, unbroken);
	// Makes sure the reference run lasts until the child's result; two streams that broke off
	// early could be equal and prove little.
	ASSERT_EQ(std::count(unbroken.begin(), unbroken.end(), "[slot 0] " + Feedback(mySpotter, 3)), 1) << myLog.Joined();
	std::vector<std::string> resumed;
	play(6, resumed);
	EXPECT_EQ(resumed, unbroken);
	// Only names the first differing entry for the reader. If one stream is merely longer, the
	// comparison above reports it and this loop finds nothing.
	for (size_t i = 0; i < std::min(resumed.size(), unbroken.size()); ++i)
	{
		if (resumed[i] != unbroken[i])
		{
			ADD_FAILURE() << "first difference at " << i << ": " << resumed[i] << " / " << unbroken[i];
			break;
		}
	}
}

TEST_F(PLG_SupportUseTest, APlayerWhoLeavesOrSpectatesTakesOnlyItsOwnReportsAndTheOtherStillHearsItsFeedback)
{
	for (const bool leaveFlag : { true, false })
	{
		SCOPED_TRACE(leaveFlag ? "leaving" : "spectating");
		StartMatch(1000.0f);
		PLG_Support& other = myGame->GetPlayers().GetSlot(1)->GetSupport();
		(void)myEnemy->ChangeHonors(1000.0f);
		ASSERT_TRUE(other.SetCooldownFinished(myBarrage));
		ASSERT_TRUE(Support().Use(myBarrage, myTarget, myDirection)) << myLog.Joined();
		// The second barrage lands some 424 units from the first, so the two cannot disturb each
		// other's results.
		ASSERT_TRUE(other.Use(myBarrage, QC_Vector3f(300.0f, 0.0f, 300.0f), myDirection)) << myLog.Joined();
		const PLG_PendingSupportReports& reports = *PLG_PendingSupportReports::ourInstance;
		ASSERT_EQ(reports.Count(), 4) << "a barrage and its child for each player";

		// The first player leaves, or turns spectator, before any report is
		// due.
		if (leaveFlag)
		{
			myGame->GetPlayers().RemovePlayer(myOwner, false, "gone");
			// The slot is not expected to be empty right after RemovePlayer; up to ten steps are
			// allowed for it.
			for (s32 i = 0; i < 10 && myGame->GetPlayers().GetSlot(0); ++i)
				Step();
			ASSERT_EQ(myGame->GetPlayers().GetSlot(0), nullptr);
		}
		else
		{
			// A spectator keeps its slot, so Support() can still be asked here; after a real
			// departure slot 0 is null.
			ASSERT_TRUE(myGame->SpectatorJoinTeam(myOwner, 0));
			EXPECT_EQ(Support().GetBarrages().Count(), 0);
		}
		ASSERT_EQ(reports.Count(), 2) << "the first player's reports are gone";
		for (s32 i = 0; i < reports.Count(); ++i)
			EXPECT_EQ(reports.GetReport(i)->myOwnerSlot, 1u);

		for (s32 i = 0; i < 100; ++i)
			Step();
		EXPECT_EQ(Count(*myEnemy, Feedback(myBarrage, 3)), 1u);
		EXPECT_EQ(Count(*myEnemy, Feedback(mySpotter, 3)), 1u);
		// myOwner can still be read after leaving, because the recorder belongs to the fixture and
		// not to the game.
		EXPECT_EQ(Count(*myOwner, "SupportMarkerSuccess("), 0u);
	}
}

TEST_F(PLG_SupportUseTest, ABarrageOpensItsSightCircleForItsTeamAndTheCircleEndsAfterTheLastShell)
{
	StartMatch(1000.0f);
	ASSERT_TRUE(Support().Use(myBarrage, myTarget, myDirection)) << myLog.Joined();
	const TVNG_LOSAreaList& areas = myGame->GetPlayers().GetLOSAreas();
	// Gives the first circle in the list or null. It searches again on each call, since a step may
	// add or remove areas.
	const auto circle = [&areas]() -> const TVNG_LOSAreaList::Area* {
		for (const TVNG_LOSAreaList::Area& area : areas.GetAreas())
		{
			if (area.myKind == TVNG_LOSAreaList::KIND_CIRCLE)
				return &area;
		}
		return nullptr;
	};
	f32 endedAt = -1.0f;
	for (s32 i = 0; i < 400 && endedAt < 0.0f; ++i)
	{
		ASSERT_EQ(Step(), 0) << myLog.Joined();
		const TVNG_LOSAreaList::Area* placed = circle();
		// A time to die of 0 means that the circle has not been given an end yet, so the loop
		// waits until the last shell sets one.
		if (!placed || placed->myTimeToDie == 0.0f)
			continue;
		endedAt = QI_Time::ourCurrentTime;
		EXPECT_EQ(placed->myX, myTarget.x);
		EXPECT_EQ(placed->myZ, myTarget.z);
		EXPECT_EQ(placed->myRadius, 30.0f);
		EXPECT_EQ(placed->myTeam, 1);
		// The circle lasts 8 s beyond the step in which its end was set, and the wait of 9 s below
		// passes that point.
		EXPECT_FLOAT_EQ(placed->myTimeToDie, endedAt + 8.0f);
	}
	ASSERT_GT(endedAt, 0.0f) << "the barrage's circle was never given its end";
	// The "] " ties the match to the end of the slot tag, so a message whose name merely ends in
	// AddLOSArea is not counted.
	EXPECT_GE(Count(*myOwner, "] AddLOSArea("), 1u);
	EXPECT_EQ(Count(*myEnemy, "] AddLOSArea("), 0u);
	EXPECT_GE(Count(*myOwner, "] SetLOSAreaTimeToDie("), 1u);
	while (QI_Time::ourCurrentTime < endedAt + 9.0f)
		ASSERT_EQ(Step(), 0);
	EXPECT_EQ(circle(), nullptr);
}
