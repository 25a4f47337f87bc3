// The weapon set and the shooter targets on the demo harbor, with shooters of
// the recording kind: opposing marksmen find and fire at each other by
// themselves, an ordered attack on a unit out of range makes the attacker
// follow it, the unit-list target keeps 8 entries and drops the invalid
// ones, the aim state's bytes, and an engagement saved in the middle goes on
// as the run that never stopped.
#include "PLG_MultipleShooter.h"

#include "PLCO_Map.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_PersistentStateDump.h"
#include "PLCO_UnitType.h"
#include "PLG_AbstractUnitMover.h"
#include "PLG_Mover.h"
#include "PLG_PositionShooterTarget.h"
#include "PLG_Shooter.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "PLG_UnitShooterTarget.h"
#include "QC_ImageFactory.h"
#include "QC_Random.h"
#include "TVNG_GameObject_Static.h"
#include "TVNG_MultiAgentShooterTarget.h"
#include "TVNO_CollisionObject_AABB.h"
#include "TVNO_NavMeshManager.h"

#include "PLG_RecordingWeaponKinds.h"
#include "PLG_ShooterTestSupport.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
	// Open ground in the south of the harbor.
	const QC_Vector3f locShootersHere(300.0f, 0.0f, 300.0f);
	const QC_Vector3f locNear(330.0f, 0.0f, 300.0f);
	// Beyond the marksmen's 50 m.
	const QC_Vector3f locFar(420.0f, 0.0f, 300.0f);

	f32 locShooterPlanarDistance(const QC_Vector3f& aA, const QC_Vector3f& aB)
	{
		return std::sqrt((aA.x - aB.x) * (aA.x - aB.x) + (aA.z - aB.z) * (aA.z - aB.z));
	}

	// The shooters' harbor match, with the recording weapon kind in place of
	// the shooters' own recording kind.
	class PLG_MultipleShooterTest : public PLG_ShooterTest
	{
	protected:
		void SetUp() override
		{
			PLG_ShooterTest::SetUp();
			PLG_Shooter::RegisterKind("StraightShooter", &PLG_RecordingWeapon::Make);
			PLG_RecordingWeapon::Shots().clear();
		}

		// A marksman of slot aSlot's side.
		PLG_Unit* Spawn(u32 aSlot, const QC_Vector3f& aPosition)
		{
			return PLG_ShooterTest::Spawn(aSlot == 1 ? "pierMarksmen" : "duneMarksmen", aSlot, aPosition);
		}

		PLG_Unit* Unit(u16 anId) const { return myGame->GetUnits().GetUnit(anId); }
		PLG_MultipleShooter& Weapons(u16 anId) const { return *PLG_MultipleShooter::Of(*Unit(anId)); }

		// Runs aSteps steps of 0.1 s; every player line and shot, each with
		// its step, joins the stream.
		void Run(std::vector<std::string>& aStream, s32 aSteps)
		{
			for (s32 i = 0; i < aSteps; ++i)
			{
				ASSERT_EQ(Step(0.1f), 0) << myLog.Joined();
				const std::string when = std::to_string(++myStepCount) + ": ";
				for (const std::unique_ptr<PLG_RecordingPlayer>& player : myLinePlayers)
				{
					for (const std::string& line : player->myLines)
						aStream.push_back(when + line);
					player->myLines.clear();
				}
				for (const std::string& shot : PLG_RecordingWeapon::Shots())
					aStream.push_back(when + shot);
				PLG_RecordingWeapon::Shots().clear();
			}
		}

		static s32 Count(const std::vector<std::string>& aStream, const std::string& aText)
		{
			s32 count = 0;
			for (const std::string& line : aStream)
				count += line.find(aText) != std::string::npos ? 1 : 0;
			return count;
		}

		s32 myStepCount = 0;
	};
}

TEST_F(PLG_MultipleShooterTest, TheMarksmensWeaponSetsAreMadeFromTheirTypesData)
{
	PLG_Unit* unit = Spawn(1, locShootersHere);
	ASSERT_NE(unit, nullptr) << myLog.Joined();
	PLG_MultipleShooter* weapons = PLG_MultipleShooter::Of(*unit);
	ASSERT_NE(weapons, nullptr) << myLog.Joined();
	EXPECT_EQ(weapons->GetShooterCount(), 1);
	EXPECT_EQ(weapons->GetPrimaryCount(), 1);
	ASSERT_NE(weapons->GetCurrentShooter(), nullptr);
	EXPECT_EQ(weapons->GetCurrentShooter()->GetInstanceId(), weapons->GetInstanceId() * 24 + 1);
	EXPECT_EQ(weapons->GetAimBones().Count(), 1);
	EXPECT_EQ(weapons->GetAimStateSize(), 12);
	EXPECT_TRUE(weapons->HasCurrentShooter());
	EXPECT_FALSE(weapons->MustStandStillToFire());
}

TEST_F(PLG_MultipleShooterTest, TwoOpposingMarksmenAcquireEachOtherByThemselvesAndFire)
{
	PLG_Unit* pier = Spawn(1, locShootersHere);
	PLG_Unit* dune = Spawn(2, locNear);
	ASSERT_TRUE(pier && dune) << myLog.Joined();
	const u16 pierId = pier->GetUnitId();
	const u16 duneId = dune->GetUnitId();
	std::vector<std::string> stream;
	Run(stream, 60);
	for (const auto& [shooterId, targetId] : {std::pair{pierId, duneId}, std::pair{duneId, pierId}})
	{
		PLG_MultipleShooter& weapons = Weapons(shooterId);
		ASSERT_TRUE(weapons.HasTarget()) << shooterId << "\n" << myLog.Joined();
		EXPECT_EQ(weapons.GetCurrentShooter()->GetCurrentTarget()->GetTargetId(), targetId);
		EXPECT_TRUE(weapons.IsAttacking());
		EXPECT_TRUE(weapons.IsTargetInRange());
		EXPECT_GT(Count(stream, "FireProjectile(unit " + std::to_string(shooterId) + ", shooter 0, target " + std::to_string(targetId) + ")"),
			0)
			<< shooterId;
		// A self-chosen target is no order.
		EXPECT_FALSE(weapons.IsOrderActive());
	}
}

// The marksman's 50 m reach every case; only its team's sight decides. Its
// view is 60 m less the scouts' stealth: 15 m in the open (45 m left), 50 m
// in a forest (10 m left; the harbor's patch round (1000, 400), loaded with
// the map). Units are spawned at least 8 m apart: a spawn nearer to another
// unit is moved aside.
TEST_F(PLG_MultipleShooterTest, OnlyTargetsItsTeamSeesAreAcquired)
{
	const struct
	{
		const char* myName;
		QC_Vector3f myShooter;
		QC_Vector3f myTarget;
		bool myWallFlag;
		bool myAcquiredFlag;
	} cases[] = {
		{"in the open at 30 m", locShootersHere, locNear, false, true},
		{"in the open at 48 m, beyond the 45 m left of its view", locShootersHere, QC_Vector3f(348.0f, 0.0f, 300.0f), false, false},
		{"behind a wall at 30 m", locShootersHere, locNear, true, false},
		{"in the forest at 30 m", QC_Vector3f(1000.0f, 0.0f, 370.0f), QC_Vector3f(1000.0f, 0.0f, 400.0f), false, false},
		{"in the forest at 8 m", QC_Vector3f(1000.0f, 0.0f, 392.0f), QC_Vector3f(1000.0f, 0.0f, 400.0f), false, true},
	};
	for (const auto& c : cases)
	{
		ASSERT_TRUE(MakeMatch(false)) << myLog.Joined();
		PLG_Unit* pier = Spawn(1, c.myShooter);
		PLG_Unit* scouts = PLG_ShooterTest::Spawn("testScouts", 2, c.myTarget);
		ASSERT_TRUE(pier && scouts) << myLog.Joined();
		const u16 pierId = pier->GetUnitId();
		const u16 scoutsId = scouts->GetUnitId();
		// A wall across the line of sight, from below the ground to above
		// the eyes.
		TVNG_GameObject_Static wall(new TVNO_CollisionObject_AABB(QC_Vector3f(1.0f, 100.0f, 10.0f), QC_Vector3f(0.0f, 0.0f, 0.0f), 0));
		wall.SetPosition(QC_Vector3f(315.0f, 0.0f, 300.0f));
		if (c.myWallFlag)
			myGame->GetObjectGrid().Add(&wall);
		std::vector<std::string> stream;
		Run(stream, 30);
		EXPECT_EQ(Weapons(pierId).HasTarget(), c.myAcquiredFlag) << c.myName;
		EXPECT_EQ(Unit(scoutsId)->IsVisibleToTeam(1), c.myAcquiredFlag) << c.myName;
		EXPECT_EQ(Count(stream, "FireProjectile(unit " + std::to_string(pierId) + ", shooter 0, target " + std::to_string(scoutsId) + ")") > 0,
			c.myAcquiredFlag)
			<< c.myName;
		if (c.myWallFlag)
			myGame->GetObjectGrid().Remove(&wall);
	}
}

TEST_F(PLG_MultipleShooterTest, AnOrderedAttackOnAUnitOutOfRangeMakesTheAttackerFollowIt)
{
	PLG_Unit* pier = Spawn(1, locShootersHere);
	PLG_Unit* dune = Spawn(2, locFar);
	ASSERT_TRUE(pier && dune) << myLog.Joined();
	// Beyond the marksmen's view: an area shows it to their team.
	RevealTo(1, locFar, 10.0f);
	const u16 pierId = pier->GetUnitId();
	const u16 duneId = dune->GetUnitId();
	ASSERT_TRUE(pier->AttackUnit(dune, false)) << myLog.Joined();
	std::vector<std::string> stream;
	Run(stream, 1);
	EXPECT_EQ(Count(stream, "ShooterIsAttacking_Unit(" + std::to_string(pierId) + ", " + std::to_string(duneId) + ")"), 1)
		<< ::testing::PrintToString(stream);
	PLG_MultipleShooter& weapons = Weapons(pierId);
	EXPECT_TRUE(weapons.IsOrderActive());
	EXPECT_FALSE(weapons.IsTargetInRange());
	const f32 before = locShooterPlanarDistance(*Unit(pierId)->GetPosition(), *Unit(duneId)->GetPosition());
	Run(stream, 250);
	EXPECT_GT(Count(stream, "MoverIsMoving(" + std::to_string(pierId) + ", "), 0) << ::testing::PrintToString(stream);
	const f32 after = locShooterPlanarDistance(*Unit(pierId)->GetPosition(), *Unit(duneId)->GetPosition());
	EXPECT_LT(after, before - 30.0f);
	EXPECT_LT(after, 50.0f);
	// In range it fires at its ordered target.
	EXPECT_GT(Count(stream, "FireProjectile(unit " + std::to_string(pierId) + ", shooter 0, target " + std::to_string(duneId) + ")"), 0)
		<< ::testing::PrintToString(stream);
}

TEST_F(PLG_MultipleShooterTest, AMoveOrderEndsTheOrderAndAStopDropsTheTarget)
{
	PLG_Unit* pier = Spawn(1, locShootersHere);
	PLG_Unit* dune = Spawn(2, locFar);
	ASSERT_TRUE(pier && dune) << myLog.Joined();
	RevealTo(1, locFar, 10.0f);
	ASSERT_TRUE(pier->AttackUnit(dune, false));
	PLG_MultipleShooter& weapons = Weapons(pier->GetUnitId());
	EXPECT_TRUE(weapons.HasTarget());
	const QC_Vector3f there(300.0f, 0.0f, 330.0f);
	ASSERT_TRUE(pier->MoveToPosition(there, 100.0f, 0.0f, false, -1, true, there));
	EXPECT_FALSE(weapons.IsOrderActive());
	EXPECT_FALSE(weapons.HasTarget());
	ASSERT_TRUE(pier->AttackUnit(dune, false));
	EXPECT_TRUE(weapons.HasTarget());
	ASSERT_TRUE(pier->Stop());
	EXPECT_FALSE(weapons.HasTarget());
}

TEST_F(PLG_MultipleShooterTest, TheUnitListKeepsEightAgentsAndStopsAtTheFirstInvalidOne)
{
	PLG_Unit* pier = Spawn(1, locShootersHere);
	ASSERT_NE(pier, nullptr);
	QC_GrowingArray<TVNG_Agent*> enemies;
	enemies.Init(10, 1);
	for (s32 i = 0; i < 10; ++i)
	{
		PLG_Unit* enemy = Spawn(2, QC_Vector3f(320.0f + 3.0f * f32(i), 0.0f, 310.0f));
		ASSERT_NE(enemy, nullptr) << myLog.Joined();
		(void)enemies.Add(enemy);
	}
	// The marksmen see them from the first rebuild on.
	UpdateSight();
	TVNG_MultiAgentShooterTarget& list = *Weapons(pier->GetUnitId()).GetCurrentShooter()->GetUnitListTarget();
	ASSERT_TRUE(list.AddAgents(enemies, true, false));
	EXPECT_EQ(list.GetCount(), 8);
	EXPECT_EQ(list.GetTargetId(), enemies[0]->GetAgentId());
	EXPECT_FALSE(list.AddAgent(enemies[8], true, false));

	// A friend second in the list: the first stays, the rest are not added.
	PLG_Unit* friendUnit = Spawn(1, QC_Vector3f(310.0f, 0.0f, 300.0f));
	ASSERT_NE(friendUnit, nullptr);
	QC_GrowingArray<TVNG_Agent*> mixed;
	mixed.Init(3, 1);
	(void)mixed.Add(enemies[0]);
	(void)mixed.Add(friendUnit);
	(void)mixed.Add(enemies[1]);
	EXPECT_FALSE(list.AddAgents(mixed, true, false));
	EXPECT_EQ(list.GetCount(), 1);

	// When the first entry dies the list moves on in the same check.
	ASSERT_TRUE(list.AddAgents(enemies, true, false));
	static_cast<PLG_Unit*>(enemies[0])->KillUnattributed();
	EXPECT_TRUE(list.IsValid(true));
	EXPECT_EQ(list.GetCount(), 7);
	EXPECT_EQ(list.GetEntry(0)->GetTargetId(), enemies[1]->GetAgentId());
}

TEST_F(PLG_MultipleShooterTest, AUnitTargetLeadsAMovingUnitAndAimsAtAStandingOneDirectly)
{
	PLG_Unit* pier = Spawn(1, locShootersHere);
	PLG_Unit* dune = Spawn(2, QC_Vector3f(300.0f, 0.0f, 400.0f));
	ASSERT_TRUE(pier && dune) << myLog.Joined();
	PLG_UnitShooterTarget target(Weapons(pier->GetUnitId()).GetCurrentShooter(), nullptr, 0, true);
	target.SetTargetId(dune->GetUnitId());
	const QC_Vector3f centre = target.GetPosition();
	EXPECT_EQ(target.GetAimPosition(1.0f), centre);
	// Moving across the line of fire at 10 m/s.
	PLG_AbstractUnitMover* mover = PLG_Mover::Of(*dune)->GetMovementHandler().GetUnitMover();
	ASSERT_NE(mover, nullptr);
	mover->SetVelocity(QC_Vector3f(10.0f, 0.0f, 0.0f));
	const QC_Vector3f led = target.GetAimPosition(1.0f);
	// The lead multiplier of an unranked unit is 1, so the lead is the whole
	// travel scaled by the distance ratio (about 1 here).
	EXPECT_NEAR(led.x - centre.x, 10.0f, 0.2f);
	EXPECT_EQ(led.z, centre.z);
	mover->SetBrakeFlag(true);
	EXPECT_EQ(target.GetAimPosition(1.0f), centre);
}

TEST_F(PLG_MultipleShooterTest, BuildAimStateWritesTwelveBytesPerShooter)
{
	PLG_Unit* pier = Spawn(1, locShootersHere);
	PLG_Unit* dune = Spawn(2, locNear);
	ASSERT_TRUE(pier && dune) << myLog.Joined();
	PLG_MultipleShooter& weapons = Weapons(pier->GetUnitId());
	PLG_AimBoneRecord& bone = *weapons.GetAimBones()[0];
	bone.myHeading = 1.25f;
	bone.myPitch = -0.5f;
	const u8* idle = weapons.BuildAimState();
	ASSERT_NE(idle, nullptr);
	u8 expected[12] = {};
	const f32 heading = 1.25f;
	const f32 pitch = -0.5f;
	std::memcpy(expected, &heading, 4);
	std::memcpy(expected + 4, &pitch, 4);
	expected[8] = 0;
	expected[9] = 16;
	EXPECT_EQ(std::vector<u8>(idle, idle + 12), std::vector<u8>(expected, expected + 12));

	UpdateSight();
	ASSERT_TRUE(weapons.SetTarget(dune, false, true, true, true)) << myLog.Joined();
	const u8* busy = weapons.BuildAimState();
	expected[8] = 1;
	expected[9] = 2;
	EXPECT_EQ(std::vector<u8>(busy, busy + 12), std::vector<u8>(expected, expected + 12));
	// The busy flags are cleared after every call.
	EXPECT_EQ(bone.myBusyFlag, 0);
}

TEST_F(PLG_MultipleShooterTest, AimBonesThatDifferFromTheirShootersAimAreLoadedAsSaved)
{
	// A shooter without a target takes up its bone's aim, and the bones of
	// a new unit differ from its shooters' aim until the first aiming writes
	// them back: a load must not set them from the shooters.
	PLG_Unit* pier = Spawn(1, locShootersHere);
	ASSERT_NE(pier, nullptr) << myLog.Joined();
	const u16 id = pier->GetUnitId();
	PLG_AimBoneRecord& bone = *Weapons(id).GetAimBones()[0];
	bone.myHeading = 1.25f;
	bone.myPitch = -0.5f;
	const f32 aim = Weapons(id).GetCurrentShooter()->GetCurrentAimingHeading();
	ASSERT_NE(aim, 1.25f);
	const std::string path = SaveToFile();
	ASSERT_FALSE(path.empty()) << myLog.Joined();

	myGame.reset();
	ASSERT_TRUE(StartLoadFromFile(path)) << myLog.Joined();
	ASSERT_TRUE(MakeMatch(true)) << myLog.Joined();
	ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << myLog.Joined();
	const PLG_MultipleShooter& loaded = Weapons(id);
	ASSERT_EQ(loaded.GetAimBones().Count(), 1);
	EXPECT_EQ(loaded.GetAimBones()[0]->myHeading, 1.25f);
	EXPECT_EQ(loaded.GetAimBones()[0]->myPitch, -0.5f);
	EXPECT_EQ(loaded.GetCurrentShooter()->GetCurrentAimingHeading(), aim);

	// A bone saved twice is refused.
	PLCO_PersistentDynamicMember twice("myAimBones", 2);
	twice.AddIntParameter("nameHash", s32(loaded.GetAimBones()[0]->myNameHash));
	twice.AddFloatParameter("heading", 0.0f);
	twice.AddFloatParameter("pitch", 0.0f);
	twice.AddIntParameter("busy", 0);
	EXPECT_FALSE(Weapons(id).CreateDynamicMember(twice));
}

TEST_F(PLG_MultipleShooterTest, IgnoredUnitsAreNeverAcquiredAndLeaveTheListWhenTheyGo)
{
	PLG_Unit* pier = Spawn(1, locShootersHere);
	PLG_Unit* dune = Spawn(2, locNear);
	ASSERT_TRUE(pier && dune) << myLog.Joined();
	PLG_MultipleShooter& weapons = Weapons(pier->GetUnitId());
	weapons.IgnoreUnit(true, dune->GetUnitId());
	weapons.IgnoreUnit(true, dune->GetUnitId());
	weapons.IgnoreUnit(true, 400);
	EXPECT_EQ(weapons.GetIgnoreTargetIdList().Count(), 2);
	std::vector<std::string> stream;
	Run(stream, 30);
	EXPECT_FALSE(weapons.HasTarget());
	// The id of no unit is gone after the first step.
	EXPECT_EQ(weapons.GetIgnoreTargetIdList().Count(), 1);
	weapons.IgnoreUnit(false, dune->GetUnitId());
	Run(stream, 30);
	EXPECT_TRUE(weapons.HasTarget());
}

TEST_F(PLG_MultipleShooterTest, UnitsOfTheIgnoredOwnersSlotAreNeverAcquired)
{
	PLG_Unit* pier = Spawn(1, locShootersHere);
	PLG_Unit* dune = Spawn(2, locNear);
	ASSERT_TRUE(pier && dune) << myLog.Joined();
	PLG_MultipleShooter& weapons = Weapons(pier->GetUnitId());
	weapons.SetIgnoreUnitsOwnedByPlayerSlot(2);
	std::vector<std::string> stream;
	Run(stream, 30);
	EXPECT_FALSE(weapons.HasTarget());
	// Another slot (here the shooter's own) leaves the enemy a target.
	weapons.SetIgnoreUnitsOwnedByPlayerSlot(1);
	Run(stream, 30);
	ASSERT_TRUE(weapons.HasTarget());
	EXPECT_EQ(weapons.GetCurrentShooter()->GetCurrentTarget()->GetTargetId(), dune->GetUnitId());
}

TEST_F(PLG_MultipleShooterTest, AnEngagementSavedInTheMiddleGoesOnWithTheSameStream)
{
	PLG_Unit* pier = Spawn(1, locShootersHere);
	PLG_Unit* dune = Spawn(2, locFar);
	ASSERT_TRUE(pier && dune) << myLog.Joined();
	RevealTo(1, locFar, 10.0f);
	// One ordered attack that follows, one self-chosen answer.
	ASSERT_TRUE(pier->AttackUnit(dune, false));
	Weapons(pier->GetUnitId()).IgnoreUnit(true, 7);
	std::vector<std::string> before;
	Run(before, 100);
	ASSERT_GT(Count(before, "MoverIsMoving"), 0);
	const f32 savedTime = QI_Time::ourCurrentTime;
	const s32 savedSteps = myStepCount;
	// The save takes the generators' state: the dump follows it.
	const std::string path = SaveToFile();
	ASSERT_FALSE(path.empty()) << myLog.Joined();
	const std::vector<std::string> saved = PLCO_PersistentStateDump::Lines();

	std::vector<std::string> uninterrupted;
	Run(uninterrupted, 150);
	ASSERT_GT(Count(uninterrupted, "FireProjectile"), 0) << ::testing::PrintToString(uninterrupted);

	QI_Time::ourCurrentTime = savedTime;
	myStepCount = savedSteps;
	myGame.reset();
	ASSERT_TRUE(StartLoadFromFile(path)) << myLog.Joined();
	ASSERT_TRUE(MakeMatch(true)) << myLog.Joined();
	ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << myLog.Joined();
	const std::vector<std::string> loaded = PLCO_PersistentStateDump::Lines();
	EXPECT_EQ(PLCO_PersistentStateDump::Compare(saved, loaded), std::vector<std::string>());
	for (const std::unique_ptr<PLG_RecordingPlayer>& player : myLinePlayers)
		player->myLines.clear();
	PLG_RecordingWeapon::Shots().clear();

	std::vector<std::string> resumed;
	Run(resumed, 150);
	size_t first = 0;
	while (first < resumed.size() && first < uninterrupted.size() && resumed[first] == uninterrupted[first])
		++first;
	EXPECT_EQ(first, uninterrupted.size()) << "first difference: " << (first < resumed.size() ? resumed[first] : "(end)") << " / "
										   << (first < uninterrupted.size() ? uninterrupted[first] : "(end)");
	EXPECT_EQ(resumed.size(), uninterrupted.size());
}


TEST_F(PLG_MultipleShooterTest, TheComputerPlayersAttackTestAnswersAsTheAttackOrderItself)
{
	PLG_Unit* pier = Spawn(1, locShootersHere);
	PLG_Unit* dune = Spawn(2, locNear);
	PLG_Unit* ownerless = Spawn(2, locNear + QC_Vector3f(0.0f, 0.0f, 4.0f));
	PLG_Unit* mate = Spawn(1, locShootersHere + QC_Vector3f(0.0f, 0.0f, 4.0f));
	ASSERT_TRUE(pier && dune && ownerless && mate) << myLog.Joined();
	// A claimable container that landed: no owner, no team.
	ownerless->SetOwner(nullptr);
	ownerless->SetTeam(0);
	RevealTo(1, locNear, 20.0f);
	std::vector<std::string> stream;
	Run(stream, 2);
	const PLCO_IPlayer* owner = pier->GetPlayer();
	struct Case
	{
		const char* myName;
		PLG_Unit* myTarget;
		bool myTakenFlag;
	};
	const Case cases[] = {
		{ "a seen enemy", dune, true },
		{ "a unit of no team", ownerless, false },
		{ "a team mate's unit", mate, false },
		{ "itself", pier, false },
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(myGame->AttackTestForAI(owner, pier->GetUnitId(), c.myTarget->GetUnitId()), c.myTakenFlag) << c.myName;
		const u16 ids[] = { c.myTarget->GetUnitId() };
		stream.clear();
		ASSERT_TRUE(myGame->AttackUnits(const_cast<PLCO_IPlayer*>(owner), pier->GetUnitId(), 1, ids, false, false)) << c.myName;
		Run(stream, 1);
		EXPECT_EQ(Count(stream, "ShooterIsAttacking_UnitList"), c.myTakenFlag ? 1 : 0) << c.myName;
	}
	// Another player's unit is no unit of the player to test.
	EXPECT_FALSE(myGame->AttackTestForAI(dune->GetPlayer(), pier->GetUnitId(), dune->GetUnitId()));
}
