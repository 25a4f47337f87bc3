// The shooter on the demo harbor: its weapon data and their errors, the
// ammunition changes, the magazine, reload and partial refill as the shots
// and the players see them, the fire offsets, the range, the turning aim,
// the idle sweep, the infantry stance choice, who may be shot at, the chase
// and follow of an ordered target and an engagement saved and loaded in its
// middle.
#include "PLG_Shooter.h"

#include "PLCO_PersistentStateDump.h"
#include "PLCO_UnitType.h"
#include "PLG_Mover.h"
#include "PLG_MovementHandler.h"
#include "QC_Hash.h"
#include "TVNO_State.h"

#include "TVNG_DirectFireMode_Parasite.h"
#include "TVNG_MultiAgentShooterTarget.h"

#include "PLG_ShooterTestSupport.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
	// Open flat ground south of the harbor basin.
	const QC_Vector3f locShooterHere(300.0f, 0.0f, 300.0f);

	// The offsets lie in the ground plane: x to the side, z along heading 0. The height stays 0,
	// so tests that care about height start from the unit's own position instead.
	QC_Vector3f locAt(f32 aDx, f32 aDz) { return QC_Vector3f(locShooterHere.x + aDx, 0.0f, locShooterHere.z + aDz); }

	// Adds nothing to the base fixture. The random share of the reload time stays on here, so
	// tests of this class check times by bounds; exact times belong in PLG_ShooterTimingTest,
	// which sets that share to 0.
	class PLG_ShooterDataTest : public PLG_ShooterTest
	{
	};
}

// ---------------------------------------------------------------------------
// Weapon data

TEST_F(PLG_ShooterDataTest, ShooterDataWithoutUsableAmmunitionIsRefusedWithItsOwnMessage)
{
	PLG_Unit* unit = Spawn("testTank", 1, locShooterHere);
	ASSERT_NE(unit, nullptr) << myLog.Joined();
	struct Case
	{
		const char* myWeapon;
		const char* myMessage;
	};
	const Case cases[] = {
		{"noAmmo", "No ammo types in shooter parasite "},
		{"emptyAmmo", "Zero ammo types scripted in shooter parasite "},
		{"noParasites", "Failed to find parasites in shooter"},
	};
	// The first and the last are blocks of classes that lack the members.
	for (const Case& test : cases)
	{
		// Without the clear, a message left by an earlier case could satisfy the search of a later
		// one.
		myLog.Clear();
		EXPECT_EQ(MakeShooter(*unit, test.myWeapon), nullptr) << test.myWeapon;
		EXPECT_NE(myLog.Joined().find(test.myMessage), std::string::npos) << test.myWeapon << ": " << myLog.Joined();
	}
}

TEST_F(PLG_ShooterDataTest, AmmunitionRecordsTakeRangesAccuracyInRadiansAndTheLargestDamage)
{
	PLG_Unit* unit = Spawn("testTank", 1, locShooterHere);
	ASSERT_NE(unit, nullptr);
	PLG_RecordingShooter* rifle = MakeShooter(*unit, "rifle");
	ASSERT_NE(rifle, nullptr) << myLog.Joined();
	ASSERT_EQ(rifle->GetAmmoTypes().Count(), 2);
	// The reference points into the rifle, which the fixture keeps alive, so making the missile
	// shooter further down does not disturb it.
	const PLG_Shooter::AmmoType& ball = rifle->GetAmmoTypes()[0];
	// 3.14 / 180 per degree, not pi / 180.
	EXPECT_FLOAT_EQ(ball.myAccuracy, 1.57f);
	// The block gives no track factor, so this is the value a record has by default.
	EXPECT_EQ(ball.myTrackFactor, 0.0f);
	// The preferred range lies 95 % of the way from the minimum to the maximum range: 2 + (60 - 2)
	// * 0.95 = 57.1.
	EXPECT_FLOAT_EQ(ball.myPreferredRange, 2.0f + 58.0f * 0.95f);
	// The parasites deal 12, 30 and 20. With the largest in the middle, a reader that took the
	// first, the last or the sum (62) would fail here.
	EXPECT_EQ(ball.myMaxDamage, 30.0f);
	EXPECT_EQ(ball.myMagazineCapacity, 10u);
	EXPECT_EQ(ball.myKey, QC_HashString("ball"));
	// The tracer's parasite list is present but empty. That is accepted and gives damage 0, unlike
	// the missing list of "noParasites", which refuses the whole shooter.
	EXPECT_EQ(rifle->GetAmmoTypes()[1].myMaxDamage, 0.0f);
	EXPECT_EQ(rifle->GetAmmoTypeIndex(), 0);
	EXPECT_EQ(rifle->GetShooterNameHash(), QC_HashString("rifle"));
	EXPECT_EQ(rifle->GetHeadingChildHash(), QC_HashString("turret"));
	EXPECT_EQ(rifle->GetPitchChildHash(), QC_HashString("gun"));

	PLG_RecordingShooter* missile = MakeShooter(*unit, "missile", 1);
	ASSERT_NE(missile, nullptr) << myLog.Joined();
	// The block scripts an accuracy of 30 beside its track factor of 0.7, yet the record must end
	// with accuracy 0 and keep the track factor.
	EXPECT_EQ(missile->GetAmmoTypes()[0].myAccuracy, 0.0f);
	EXPECT_FLOAT_EQ(missile->GetAmmoTypes()[0].myTrackFactor, 0.7f);
}

TEST_F(PLG_ShooterDataTest, ASpecialAbilityShooterStartsDisarmedOneShotWithoutReloadTime)
{
	PLG_Unit* unit = Spawn("testTank", 1, locShooterHere);
	PLG_Unit* enemy = Spawn("testTank", 2, locAt(0.0f, 50.0f));
	ASSERT_TRUE(unit && enemy) << myLog.Joined();
	PLG_RecordingShooter* shooter = MakeShooter(*unit, "ability");
	ASSERT_NE(shooter, nullptr) << myLog.Joined();
	EXPECT_FALSE(shooter->IsArmed());
	EXPECT_TRUE(shooter->IsOneShot());
	// The block scripts a reload of 5 s; the special ability flag must override it with 0.
	EXPECT_EQ(shooter->GetAmmoTypes()[0].myReloadTime, 0.0f);

	// The order itself arms the shooter. From here on it may fire until its magazine of 2 is
	// spent, which disarms it again.
	ASSERT_TRUE(shooter->AttackPosition(locAt(0.0f, 40.0f), true, false, nullptr, false));
	EXPECT_TRUE(shooter->IsArmed());
	// The random extra delay of a shooter armed by the order is below 1.5 s.
	for (s32 i = 0; i < 40 && shooter->IsArmed(); ++i)
	{
		// Fire answers true whether or not a shot was due, so the shots are counted in myShots. 40
		// steps of 0.25 s cover 10 s, ample for the delay and two shots 0.5 s apart.
		EXPECT_TRUE(shooter->Fire());
		QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 0.25f;
	}
	EXPECT_EQ(myShots.size(), 2u);
	EXPECT_FALSE(shooter->IsArmed());
}

// ---------------------------------------------------------------------------
// Ammunition changes

TEST_F(PLG_ShooterDataTest, ChangingTheAmmunitionEmptiesTheMagazineAndTellsEveryPlayer)
{
	PLG_Unit* unit = Spawn("testTank", 1, locShooterHere);
	ASSERT_NE(unit, nullptr);
	PLG_RecordingShooter* shooter = MakeShooter(*unit, "rifle");
	ASSERT_NE(shooter, nullptr);
	// The first choice, made by the data read, told nobody.
	EXPECT_EQ(TakeLines("SetShooterAmmoType"), std::vector<std::string>());
	ASSERT_TRUE(shooter->AttackPosition(locAt(0.0f, 30.0f), true, false, nullptr, false));
	ASSERT_TRUE(shooter->Fire());
	// Makes sure there are rounds to lose; otherwise the check for an empty magazine after the
	// change would prove nothing.
	ASSERT_GT(shooter->GetRounds(), 0u);

	// Choosing the type already in use succeeds but sends no event and starts no change.
	EXPECT_TRUE(shooter->ChangeAmmoTypeByIndex(0));
	EXPECT_EQ(TakeLines("SetShooterAmmoType"), std::vector<std::string>());
	EXPECT_TRUE(shooter->ChangeAmmoTypeByKey(QC_HashString("tracer")));
	EXPECT_EQ(shooter->GetRounds(), 0u);
	// The tracer's own reload time of 2 s applies, not the 4 s of the ball. It is a lower bound
	// because a random share may be added.
	EXPECT_GE(shooter->GetNextShootTime(), QI_Time::ourCurrentTime + 2.0f);
	const std::string line = "SetShooterAmmoType(" + std::to_string(unit->GetUnitId()) + ", 0, " +
		std::to_string(QC_HashString("tracer")) + ")";
	// TakeLines gathers all of slot 1's lines before those of slot 2, which fixes the order
	// expected here.
	EXPECT_EQ(TakeLines("SetShooterAmmoType"), (std::vector<std::string>{"[slot 1] " + line, "[slot 2] " + line}));

	// An unknown key is refused by the return value; for an index out of range the log message is
	// checked as well. The rifle has two types, so 2 is the first invalid index.
	EXPECT_FALSE(shooter->ChangeAmmoTypeByKey(QC_HashString("nothing")));
	myLog.Clear();
	EXPECT_FALSE(shooter->ChangeAmmoTypeByIndex(2));
	EXPECT_NE(myLog.Joined().find("CODETEAM: Invalid ammo index 2 provided for changing ammo type"), std::string::npos) << myLog.Joined();
	// Neither refused change may touch the choice made before: the tracer stays selected.
	EXPECT_EQ(shooter->GetAmmoTypeIndex(), 1);
}

// ---------------------------------------------------------------------------
// Magazine and reload

class PLG_ShooterTimingTest : public PLG_ShooterTest
{
protected:
	void SetUp() override
	{
		PLG_ShooterTest::SetUp();
		// A failed ASSERT in the base SetUp returns from that function alone, so this one has to
		// stop by itself before it uses a match that may not exist.
		if (HasFatalFailure())
			return;
		// No random share in the reload times: the times are exact.
		myGlobals->myReloadingDelay = 0.0f;
		myUnit = Spawn("testTank", 1, locShooterHere);
		ASSERT_NE(myUnit, nullptr) << myLog.Joined();
	}

	// Calls Fire every aStep seconds until aEnd (game time offset from
	// now); the shots are in myShots.
	void FireUntil(PLG_Shooter& aShooter, f32 anEnd, f32 aStep = 0.125f)
	{
		// Times are computed from the start. The default step of 0.125 is exact in binary, so
		// shots fall on exact times, and the 0.001 in the loop's bound keeps the last step from
		// being lost to rounding.
		const f32 start = QI_Time::ourCurrentTime;
		for (f32 t = 0.0f; t <= anEnd + 0.001f; t += aStep)
		{
			QI_Time::ourCurrentTime = start + t;
			// Inside a helper a failed ASSERT leaves only the helper; the calling test goes on
			// with its own checks.
			ASSERT_TRUE(aShooter.Fire());
		}
	}

	PLG_Unit* myUnit = nullptr;
};

TEST_F(PLG_ShooterTimingTest, AMagazineEmptiesAtTheFireRateAndRefillsAfterTheReloadTime)
{
	PLG_RecordingShooter* shooter = MakeShooter(*myUnit, "rifle");
	ASSERT_NE(shooter, nullptr);
	(void)shooter->ChangeAmmoTypeByKey(QC_HashString("tracer"));
	// The ammunition change began a reload at about 100 s. Jumping to 200 s puts that well in the
	// past, so the first shot falls exactly on the start of the run.
	QI_Time::ourCurrentTime = 200.0f;
	ASSERT_TRUE(shooter->AttackPosition(locAt(0.0f, 30.0f), true, false, nullptr, false));
	FireUntil(*shooter, 7.0f);
	// Capacity 3, one shot a second, a reload of 2 s after the last round.
	const u32 id = myUnit->GetUnitId();
	// The recorded count is the one before the shot's own round is taken off, so a full magazine
	// of 3 reads 3, 2, 1.
	auto shot = [id](const char* aTime, u32 aLeft)
	{ return std::string(aTime) + " FireProjectile(" + std::to_string(id) + ", 0, " + std::to_string(aLeft) + ")"; };
	// The third round leaves at 202, the reload of 2 s ends at 204, and the second magazine is
	// spent at 206. The next shot would be due at 208, past the end of the run at 207.
	EXPECT_EQ(myShots, (std::vector<std::string>{shot("200.000", 3), shot("201.000", 2), shot("202.000", 1), shot("204.000", 3),
						   shot("205.000", 2), shot("206.000", 1)}));
}

TEST_F(PLG_ShooterTimingTest, APauseLongerThanTheReloadFillsAHalfEmptyMagazine)
{
	PLG_RecordingShooter* shooter = MakeShooter(*myUnit, "rifle");
	ASSERT_NE(shooter, nullptr);
	ASSERT_TRUE(shooter->AttackPosition(locAt(0.0f, 30.0f), true, false, nullptr, false));
	FireUntil(*shooter, 2.0f);
	// At one shot per 0.5 s, the shots fall at 0, 0.5, 1, 1.5 and 2 s: five of the ten rounds are
	// gone.
	ASSERT_EQ(shooter->GetRounds(), 5u);
	// 4.5 s is just over the rifle's reload time of 4 s, so the pause counts as a full reload
	// although the magazine was never empty.
	QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 4.5f;
	ASSERT_TRUE(shooter->Fire());
	// Full again, and one round spent.
	EXPECT_EQ(shooter->GetRounds(), 9u);
}

TEST_F(PLG_ShooterTimingTest, APartialRefillPaysTheShareOfTheReloadThatHasPassed)
{
	struct Case
	{
		const char* myWeapon;
		f32 myElapsed;
		u32 myRounds;
		bool myToldFlag;
	};
	// Capacity 10 with a reload of 4 s; capacity 1 never refills in part.
	const Case cases[] = {
		{"rifle", 1.25f, 3, true},
		{"rifle", 0.3f, 0, false},
		{"singleShot", 2.0f, 0, false},
	};
	for (const Case& test : cases)
	{
		// Each case makes its shooter with index 0 and so with the same instance id; the previous
		// one has to go first.
		myShooters.clear();
		PLG_RecordingShooter* shooter = MakeShooter(*myUnit, test.myWeapon);
		ASSERT_NE(shooter, nullptr);
		shooter->StartReload();
		(void)TakeLines();
		QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + test.myElapsed;
		ASSERT_TRUE(shooter->AttackPosition(locAt(0.0f, 30.0f), true, true, nullptr, false));
		// Drops whatever the order itself may have fired, so that the count below covers the
		// single Fire call.
		myShots.clear();
		// The shot is due only once the refill made it so.
		ASSERT_TRUE(shooter->Fire());
		EXPECT_EQ(myShots.size(), 0u) << test.myWeapon << " " << test.myElapsed;
		EXPECT_EQ(shooter->GetRounds(), test.myRounds) << test.myWeapon << " " << test.myElapsed;
		// The round count goes to the owner's player in slot 1 alone, whereas an ammunition change
		// is told to both players.
		const std::vector<std::string> told = TakeLines("SetShooterNumRounds");
		if (test.myToldFlag)
			EXPECT_EQ(told, std::vector<std::string>{"[slot 1] SetShooterNumRounds(" + std::to_string(myUnit->GetUnitId()) + ", 0, 3)"});
		else
			EXPECT_EQ(told, std::vector<std::string>()) << test.myWeapon << " " << test.myElapsed;
		QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 10.0f;
	}
}

TEST_F(PLG_ShooterTimingTest, FireOffsetsCycleOneStepPerShot)
{
	PLG_RecordingShooter* shooter = MakeShooter(*myUnit, "rifle");
	ASSERT_NE(shooter, nullptr);
	ASSERT_TRUE(shooter->AttackPosition(locAt(0.0f, 30.0f), true, false, nullptr, false));
	std::vector<u32> offsets;
	for (s32 i = 0; i < 5; ++i)
	{
		// Read before the shot, because the index moves on with each shot. The rifle lists three
		// offsets, so the fourth shot uses index 0 again.
		offsets.push_back(shooter->GetCurrentFireOffset());
		ASSERT_TRUE(shooter->Fire());
		// The step equals the rifle's time between shots. A shorter one would make some Fire calls
		// shoot nothing, and the index would then repeat.
		QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 0.5f;
	}
	EXPECT_EQ(offsets, (std::vector<u32>{0, 1, 2, 0, 1}));
	// Without a list the single offset is used and the index stays 0.
	PLG_RecordingShooter* single = MakeShooter(*myUnit, "singleShot", 1);
	ASSERT_NE(single, nullptr);
	ASSERT_TRUE(single->AttackPosition(locAt(0.0f, 30.0f), true, false, nullptr, false));
	ASSERT_TRUE(single->Fire());
	EXPECT_EQ(single->GetCurrentFireOffset(), 0u);
}

// ---------------------------------------------------------------------------
// Range and aim

TEST_F(PLG_ShooterDataTest, TheRangeIsHorizontalWithBothBoundsOutsideAndDirectFireIsAlwaysInRange)
{
	PLG_Unit* unit = Spawn("testTank", 1, locShooterHere);
	ASSERT_NE(unit, nullptr);
	PLG_RecordingShooter* shooter = MakeShooter(*unit, "rifle");
	ASSERT_NE(shooter, nullptr);
	// The distances are added to the unit's real position, not to the spawn argument, so they hold
	// whatever height the unit stands at.
	const QC_Vector3f& at = *unit->GetPosition();
	struct Case
	{
		f32 myDistance;
		f32 myHeight;
		bool myInRangeFlag;
	};
	// The ball reaches from 2 to 60 m. Both limits are hit exactly and must fail, while a target
	// 500 m up but 30 m away on the ground must pass, as height does not count.
	const Case cases[] = {{1.0f, 0.0f, false}, {2.0f, 0.0f, false}, {30.0f, 500.0f, true}, {60.0f, 0.0f, false}, {61.0f, 0.0f, false}};
	for (const Case& test : cases)
		EXPECT_EQ(shooter->IsInRange(QC_Vector3f(at.x + test.myDistance, at.y + test.myHeight, at.z)), test.myInRangeFlag) << test.myDistance;
	// 500 m is far beyond the rifle's 60 m, so the answer can only come from the direct fire mode.
	unit->myDirectFireMode = true;
	EXPECT_TRUE(shooter->IsInRange(QC_Vector3f(at.x + 500.0f, at.y, at.z)));
}

TEST_F(PLG_ShooterDataTest, TheAimTurnsAlongTheShorterWayAtItsSpeedAndThePitchAtHalfOfIt)
{
	PLG_Unit* unit = Spawn("testTank", 1, locShooterHere);
	ASSERT_NE(unit, nullptr);
	PLG_RecordingShooter* shooter = MakeShooter(*unit, "rifle");
	ASSERT_NE(shooter, nullptr);
	shooter->myHeadingTurnSpeed = 1.0f;
	shooter->myPitchTurnSpeed = 1.0f;
	// From 6.2 to 0.1 the way through the full circle is about 0.18, the other way 6.1. A turn
	// without the wrap would go backwards through nearly the whole circle.
	shooter->myCurrentAimingHeading = 6.2f;
	shooter->myAimingForHeading = 0.1f;
	shooter->myCurrentAimingPitch = 0.0f;
	shooter->myAimingForPitch = 1.0f;
	QI_Time::ourElapsedTime = 0.1f;
	shooter->UpdateAiming(false);
	// Through 0 into the small headings, 0.1 a step.
	EXPECT_NEAR(shooter->myCurrentAimingHeading, 6.3f - 6.2831855f, 1e-5f);
	// The pitch speed is 1 as well, but half of it applies: 1 * 0.5 * 0.1 s = 0.05 a step.
	EXPECT_NEAR(shooter->myCurrentAimingPitch, 0.05f, 1e-5f);
	// About 0.083 is left, less than a full step of 0.1, so the heading must stop on its goal and
	// not swing past it.
	shooter->UpdateAiming(false);
	EXPECT_NEAR(shooter->myCurrentAimingHeading, 0.1f, 1e-5f);
	for (s32 i = 0; i < 3; ++i)
		shooter->UpdateAiming(false);
	EXPECT_NEAR(shooter->myCurrentAimingHeading, 0.1f, 1e-5f);
	// Five updates of 0.05 each; the pitch keeps turning after the heading has arrived.
	EXPECT_NEAR(shooter->myCurrentAimingPitch, 0.25f, 1e-5f);
}

TEST_F(PLG_ShooterDataTest, ASeekingTurretPicksItsSweepAwayFromTheCurrentHeading)
{
	PLG_Unit* unit = Spawn("testTank", 1, locShooterHere);
	ASSERT_NE(unit, nullptr);
	PLG_RecordingShooter* shooter = MakeShooter(*unit, "rifle");
	ASSERT_NE(shooter, nullptr);
	myGlobals->mySeekingTurretSector = 2.0f;
	shooter->mySeekingTurretFlag = true;
	QI_Time::ourElapsedTime = 0.1f;
	// The pick is random, so many rounds are needed to meet the narrow band around the current
	// heading that is to be avoided.
	for (s32 i = 0; i < 200; ++i)
	{
		// Less than the elapsed 0.1 s, so the timer runs out in each call and a new heading is
		// picked; the current heading is also put back to 0.3 each time.
		shooter->mySeekTimer = 0.05f;
		shooter->myCurrentAimingHeading = 0.3f;
		shooter->SweepIdle();
		// Picks lie in [-1, 1); one within 0.1 of 0.3 moves by 1 away from it.
		const f32 pick = shooter->mySeekHeading >= QC_PI ? shooter->mySeekHeading - 6.2831855f : shooter->mySeekHeading;
		EXPECT_TRUE(pick >= -1.0f && pick < 1.0f) << pick;
		EXPECT_FALSE(std::fabs(pick - 0.3f) < 0.1f) << pick;
		// The pick is stored in the range from 0 to a full circle and becomes the aim unchanged,
		// with the gun level.
		EXPECT_EQ(shooter->myAimingForHeading, shooter->mySeekHeading);
		EXPECT_EQ(shooter->myAimingForPitch, 0.0f);
	}
}

// ---------------------------------------------------------------------------
// Who may be shot at

TEST_F(PLG_ShooterDataTest, FriendsAreShotOnlyInForcedFireAndNeutralsAlways)
{
	PLG_Unit* unit = Spawn("testTank", 1, locShooterHere);
	PLG_Unit* friendUnit = Spawn("testTank", 1, locAt(10.0f, 30.0f));
	PLG_Unit* enemy = Spawn("testTank", 2, locAt(-10.0f, 30.0f));
	PLG_Unit* neutral = Spawn("testTank", 2, locAt(0.0f, 40.0f));
	ASSERT_TRUE(unit && friendUnit && enemy && neutral) << myLog.Joined();
	// Team 0 is what makes a unit neutral. It is spawned for slot 2 first because Spawn needs a
	// player's slot.
	neutral->SetTeam(0);
	PLG_RecordingShooter* shooter = MakeShooter(*unit, "rifle");
	ASSERT_NE(shooter, nullptr);
	EXPECT_FALSE(shooter->CanShootAt(friendUnit, true));
	EXPECT_TRUE(shooter->CanShootAt(enemy, true));
	EXPECT_TRUE(shooter->CanShootAt(neutral, true));
	// StopAttacking(true) puts the shooter into forced fire, which is what turns the answer for
	// the friend from false to true.
	shooter->StopAttacking(true);
	EXPECT_TRUE(shooter->CanShootAt(friendUnit, true));
}

TEST_F(PLG_ShooterDataTest, WithoutAnAngleLimitOnlyTheExactFacingIsClear)
{
	PLG_Unit* unit = Spawn("testTank", 1, locShooterHere, 0.0f);
	ASSERT_NE(unit, nullptr);
	PLG_RecordingShooter* shooter = MakeShooter(*unit, "rifle");
	ASSERT_NE(shooter, nullptr);
	// The block's angle limit of 0 has a cosine of 1, the narrowest cone there is.
	EXPECT_EQ(shooter->GetAngleLimitCos(), 1.0f);
	const QC_Vector3f& at = *unit->GetPosition();
	// The target lies 45 degrees off the facing, with a cosine of about 0.71, below the limit of
	// 1. The refusal also has to leave the blocked flag set.
	EXPECT_FALSE(shooter->HasLineOfFireToPosition(QC_Vector3f(at.x + 20.0f, at.y + 1.0f, at.z + 20.0f)));
	EXPECT_TRUE(shooter->IsLOFBlocked());
}

// ---------------------------------------------------------------------------
// Infantry stance

TEST_F(PLG_ShooterDataTest, InfantryBlockedStandingButClearLyingLiesDownAndEveryPlayerHearsItTwice)
{
	PLG_Unit* rifles = Spawn("testRifles", 1, locShooterHere);
	PLG_Unit* enemy = Spawn("testTank", 2, locAt(0.0f, 30.0f));
	ASSERT_TRUE(rifles && enemy) << myLog.Joined();
	// A target whose centre stands above the ground, as a hull's does.
	enemy->SetPosition(*enemy->GetPosition() + QC_Vector3f(0.0f, 1.5f, 0.0f));
	// The rifle's stance offsets decide the outcome: standing and crouching put the muzzle at -3,
	// below the ground, and lying puts it at +1. The target stands exactly along the facing, as
	// the rifle's angle limit of 0 demands.
	PLG_RecordingShooter* shooter = MakeShooter(*rifles, "rifle");
	ASSERT_NE(shooter, nullptr);
	(void)TakeLines();
	// The check is not a plain query: with false as second argument it may change the stance of
	// the unit, and it answers for the new stance.
	EXPECT_TRUE(shooter->CanShootAt(enemy, false)) << myLog.Joined();
	EXPECT_EQ(rifles->GetState()->GetName(), QC_HashString("InfantryProne"));
	// The event carries the state's name hash as a signed number, hence the cast before it is
	// turned into text.
	const std::string line =
		"SetState_Unit(" + std::to_string(rifles->GetUnitId()) + ", " + std::to_string(s32(QC_HashString("InfantryProne"))) + ", 0.75)";
	EXPECT_EQ(TakeLines("SetState_Unit"),
		(std::vector<std::string>{"[slot 1] " + line, "[slot 1] " + line, "[slot 2] " + line, "[slot 2] " + line}));
}

TEST_F(PLG_ShooterDataTest, MovingInfantryKeepsItsStance)
{
	PLG_Unit* rifles = Spawn("testRifles", 1, locShooterHere);
	PLG_Unit* enemy = Spawn("testTank", 2, locAt(0.0f, 30.0f));
	ASSERT_TRUE(rifles && enemy) << myLog.Joined();
	PLG_RecordingShooter* shooter = MakeShooter(*rifles, "rifle");
	ASSERT_NE(shooter, nullptr);
	// The move order has to come before the check. While the unit is moving, lying down is not
	// tried, so the muzzle stays below the ground and the target is refused.
	ASSERT_TRUE(PLG_Mover::Of(*rifles)->MoveToPosition(locAt(40.0f, 0.0f), 100.0f, 0.0f, false, -1)) << myLog.Joined();
	(void)TakeLines();
	EXPECT_FALSE(shooter->CanShootAt(enemy, false));
	EXPECT_EQ(rifles->GetState()->GetName(), QC_HashString("InfantryNormal"));
	EXPECT_EQ(TakeLines("SetState_Unit"), std::vector<std::string>());
}


// ---------------------------------------------------------------------------
// Engagements

class PLG_ShooterEngagementTest : public PLG_ShooterTest
{
protected:
	// An attacker of slot 1 (aType) at locShooterHere and a tank of slot 2 anAway
	// metres north, its centre raised above the ground as a hull's is.
	void Place(f32 anAway, const char* aType = "testRifles")
	{
		myRifles = Spawn(aType, 1, locShooterHere);
		myTank = Spawn("testTank", 2, locAt(0.0f, anAway));
		ASSERT_TRUE(myRifles && myTank) << myLog.Joined();
		myTank->SetPosition(*myTank->GetPosition() + QC_Vector3f(0.0f, 1.5f, 0.0f));
		// The attacker's team sees the tank wherever it stands (the test
		// types have no eyes of their own).
		RevealTo(1, *myTank->GetPosition(), 10.0f);
		// The carbine reaches from 1 to 40 m and sets no angle limit, so distance, not facing,
		// decides when these engagements open fire.
		myShooter = MakeShooter(*myRifles, "carbine");
		ASSERT_NE(myShooter, nullptr) << myLog.Joined();
	}

	f32 Distance() const
	{
		// Measured on the ground like the weapon's range; the raised centre of the tank must not
		// count.
		const QC_Vector3f d = *myTank->GetPosition() - *myRifles->GetPosition();
		return std::sqrt(d.x * d.x + d.z * d.z);
	}

	// aSeconds of steps of 0.1 s; the shots and the players' lines meanwhile.
	std::vector<std::string> Run(f32 aSeconds)
	{
		myShots.clear();
		// Adding 0.5 rounds to the nearest step. 4.3 * 10 may come out just below 43 in floating
		// point, and plain truncation would then drop a step.
		for (s32 i = 0; i < s32(aSeconds * 10.0f + 0.5f); ++i)
		{
			StepAll(0.1f);
			// A failed ASSERT in StepAll ends only that call, so the loop has to look for it.
			if (HasFatalFailure())
				break;
		}
		// Shots come first, then the lines of slot 1 and slot 2, not sorted by time. Two runs
		// compare equal as long as each group keeps its own order. Lines from before the run are
		// included unless taken first.
		std::vector<std::string> stream = myShots;
		const std::vector<std::string> lines = TakeLines();
		stream.insert(stream.end(), lines.begin(), lines.end());
		return stream;
	}

	PLG_Unit* myRifles = nullptr;
	PLG_Unit* myTank = nullptr;
	PLG_RecordingShooter* myShooter = nullptr;
};

TEST_F(PLG_ShooterEngagementTest, AForcedAttackOnAUnitOutOfRangeMakesTheAttackerFollowIt)
{
	Place(100.0f);
	ASSERT_TRUE(myShooter->AttackUnit(myTank, true, false, nullptr, true, false)) << myLog.Joined();
	StepAll(0.1f);
	EXPECT_TRUE(myShooter->IsMovingToAttack());
	EXPECT_TRUE(PLG_Mover::Of(*myRifles)->IsMoving());
	f32 closest = Distance();
	// At most 40 s. The attacker walks 4.5 m/s and has to close about 60 m to come within 40 m,
	// which takes some 13 s.
	for (s32 i = 0; i < 400 && myShots.empty(); ++i)
	{
		StepAll(0.1f);
		closest = std::min(closest, Distance());
	}
	EXPECT_LT(closest, 40.0f);
	EXPECT_FALSE(myShots.empty()) << "closest " << closest;
	// An attack on a unit is held in the shooter's unit list target; the cast brings both pointers
	// to the base type so that they can be compared.
	EXPECT_EQ(myShooter->GetCurrentTarget(), static_cast<PLG_ShooterTarget*>(myShooter->GetUnitListTarget()));
}

TEST_F(PLG_ShooterEngagementTest, AnEngagementSavedInItsMiddleGoesOnWithTheSameShotsAndLines)
{
	// A tank: the unit target's stance checks of infantry are not saved.
	Place(30.0f, "testTank");
	// The unit object goes away with the first game; its id is what finds it again in the loaded
	// one.
	const u16 riflesId = myRifles->GetUnitId();
	ASSERT_TRUE(myShooter->AttackUnit(myTank, true, false, nullptr, true, false)) << myLog.Joined();
	(void)Run(4.3f);
	ASSERT_FALSE(myShots.empty()) << myLog.Joined();
	const f32 savedTime = QI_Time::ourCurrentTime;
	const std::string path = SaveToFile();
	ASSERT_FALSE(path.empty()) << myLog.Joined();
	// After the save, which takes the generator's state into the game.
	const std::vector<std::string> saved = PLCO_PersistentStateDump::Lines();
	// The reference run starts at the saved moment, so the loaded game has to produce the same
	// stream from there.
	const std::vector<std::string> uninterrupted = Run(12.0f);
	ASSERT_GT(uninterrupted.size(), 4u);

	QI_Time::ourCurrentTime = savedTime;
	// Shooters refer to units of the game, so they are dropped before it.
	myShooters.clear();
	myGame.reset();
	ASSERT_TRUE(StartLoadFromFile(path)) << myLog.Joined();
	ASSERT_TRUE(MakeMatch(true)) << myLog.Joined();
	myRifles = myGame->GetUnits().GetUnit(riflesId);
	ASSERT_NE(myRifles, nullptr);
	// Made between the start and the end of the load, with index 0 as before. The state comparison
	// after FinishLoad then covers the shooter as well.
	myShooter = MakeShooter(*myRifles, "carbine");
	ASSERT_NE(myShooter, nullptr) << myLog.Joined();
	ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << myLog.Joined();
	EXPECT_EQ(PLCO_PersistentStateDump::Compare(saved, PLCO_PersistentStateDump::Lines()), std::vector<std::string>());
	(void)TakeLines();

	EXPECT_EQ(Run(12.0f), uninterrupted);
}

// ---------------------------------------------------------------------------
// Direct fire mode

TEST_F(PLG_ShooterTimingTest, ForcedShotsRaiseTheDirectFirePenaltyToItsMaximumAndItCoolsDownOverTime)
{
	PLG_RecordingShooter* shooter = MakeShooter(*myUnit, "rifle");
	ASSERT_NE(shooter, nullptr);
	// The part as the construction values leave it: maximum 15, rate 5,
	// cooldown 10 s.
	TVNG_DirectFireMode_Parasite part(*myUnit);
	// The unit only borrows the part, which lives on the test's stack; the pointer is reset at the
	// end, before the part goes out of scope.
	myUnit->myDirectFireModeParasite = &part;
	ASSERT_TRUE(shooter->AttackPosition(locAt(0.0f, 30.0f), true, false, nullptr, false));
	// Automatic shots leave it alone.
	ASSERT_TRUE(shooter->Fire());
	EXPECT_EQ(part.GetCurrentPenalty(), 0.0f);
	// From here on the shots are forced, which is what makes them count towards the penalty.
	shooter->StopAttacking(true);
	std::vector<f32> penalties;
	for (s32 i = 0; i < 4; ++i)
	{
		QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 0.5f;
		ASSERT_TRUE(shooter->Fire());
		penalties.push_back(part.GetCurrentPenalty());
	}
	// Each shot adds the rate of 5, and the fourth is held at the maximum of 15.
	EXPECT_EQ(penalties, (std::vector<f32>{5.0f, 10.0f, 15.0f, 15.0f}));
	QI_Time::ourElapsedTime = 1.0f;
	ASSERT_TRUE(part.Update());
	// The full 15 cools off in 10 s, so 1.5 a second: 15 - 1.5 = 13.5.
	EXPECT_FLOAT_EQ(part.GetCurrentPenalty(), 13.5f);
	for (s32 i = 0; i < 9; ++i)
		ASSERT_TRUE(part.Update());
	// Ten updates of 1 s take off the whole 15. The tolerance allows for rounding; one more update
	// must then land on the minimum of 0 exactly.
	EXPECT_NEAR(part.GetCurrentPenalty(), 0.0f, 1e-4f);
	// Nothing below the minimum.
	ASSERT_TRUE(part.Update());
	EXPECT_EQ(part.GetCurrentPenalty(), 0.0f);
	myUnit->myDirectFireModeParasite = nullptr;
}

TEST_F(PLG_ShooterDataTest, TheDirectFirePartReadsItsAccuracyModelAndANoCooldownRateDropsThePenaltyAtOnce)
{
	PLG_Unit* unit = Spawn("testTank", 1, locShooterHere);
	ASSERT_NE(unit, nullptr);
	std::unique_ptr<TVNG_DirectFireMode_Parasite> part(TVNG_DirectFireMode_Parasite::Create(*unit, Weapon("fastCooling")));
	ASSERT_NE(part, nullptr);
	EXPECT_EQ(part->GetMinPenalty(), 1.0f);
	EXPECT_EQ(part->GetMaxPenalty(), 12.0f);
	EXPECT_EQ(part->GetPenaltyRate(), 3.0f);
	EXPECT_EQ(part->GetPenaltyCooldownRate(), 0.0f);
	part->SetCurrentPenalty(12.0f);
	// A cooldown of 0 means no waiting at all: even 0.01 s takes the penalty from 12 straight to
	// its minimum, which is 1 here, not 0.
	QI_Time::ourElapsedTime = 0.01f;
	ASSERT_TRUE(part->Update());
	EXPECT_EQ(part->GetCurrentPenalty(), 1.0f);
}
