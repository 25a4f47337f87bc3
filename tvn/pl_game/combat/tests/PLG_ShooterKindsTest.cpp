// The shooter kinds on the demo harbor: the ballistic solver against an
// independent reference and against the ballistic mover's flight, the aim
// each kind takes and its completion, the shot each kind makes, the random
// magazines, the data each kind keeps across a reload and the weapon set
// making each kind from its data type name.
#include "PLG_ShooterKinds.h"

#include "PLCO_IMapGround.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_ProjectileMover.h"
#include "PLCO_SupportThing.h"
#include "PLG_MultipleShooter.h"
#include "QC_Geometry.h"
#include "QC_Hash.h"
#include "QC_Random.h"
#include "TVNG_SupportMarkerManager.h"
#include "TVNO_SupportManager.h"

#include "PLG_ShooterTestSupport.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
	// Open flat ground south of the harbor basin.
	const QC_Vector3f locKindsHere(300.0f, 0.0f, 300.0f);

	// Every shot a kind asks the projectile container for.
	class PLG_ShotRecorder : public PLG_IShooterProjectiles
	{
	public:
		struct Record
		{
			char myKind;
			Shot myShot;
			u16 myTarget;
			f32 myHomingValue;
		};

		bool CreateStraightProjectile(const Shot& aShot) override { return Add('S', aShot, 0xFFFF, 0.0f); }
		bool CreateBallisticProjectile(const Shot& aShot) override { return Add('B', aShot, 0xFFFF, 0.0f); }
		bool CreateHomingProjectileAtUnit(const Shot& aShot, u16 aTargetId, f32 aHomingValue) override
		{
			return Add('H', aShot, aTargetId, aHomingValue);
		}
		bool CreateHomingProjectileAtPosition(const Shot& aShot, const QC_Vector3f&, f32 aHomingValue) override
		{
			return Add('P', aShot, 0xFFFF, aHomingValue);
		}

		std::vector<Record> myRecords;

	private:
		bool Add(char aKind, const Shot& aShot, u16 aTarget, f32 aHomingValue)
		{
			myRecords.push_back(Record{aKind, aShot, aTarget, aHomingValue});
			return true;
		}
	};

	// The map's ground is not asked: the flights below are integrated with
	// Move alone.
	class PLG_NoGround : public PLCO_IMapGround
	{
	public:
		bool IntersectSegment(const QC_Vector3f&, const QC_Vector3f&, u32, QC_Vector3f&) const override { return false; }
		f32 GetWaterLevel() const override { return -1000.0f; }
	};

	QC_Vector3f locDirection(const QC_Vector3f& aVector)
	{
		QC_Vector3f result = aVector;
		result.Normalize();
		return result;
	}

	class PLG_ShooterKindsTest : public PLG_ShooterTest
	{
	protected:
		void SetUp() override
		{
			PLG_ShooterTest::SetUp();
			if (HasFatalFailure())
				return;
			PLG_RegisterShooterKinds();
			std::ofstream("shooter_kind_classes.zadiv", std::ios::binary) << ourKindClasses;
			std::ofstream("shooter_kind_types.zadiv", std::ios::binary) << ourKindTypes;
			myKindData.Reset(Ice::Create("shooter_kind_types.ice"));
			ASSERT_NE(myKindData.Get(), nullptr) << myLog.Joined();
		}
		void TearDown() override
		{
			myKindShooters.clear();
			PLG_Shooter::RegisterKind("BallisticShooter", nullptr);
			PLG_Shooter::RegisterKind("RandomShooter", nullptr);
			PLG_ShooterTest::TearDown();
		}

		const Ice* KindWeapon(const char* aName) const { return Ice::GetMember(myKindData, aName, Ice::FAIL_LOG); }

		// A shooter of the kind the weapon block's type names, shooting
		// into myShots; the fixture owns it.
		template <class K>
		K* MakeKind(PLG_Unit& aUnit, const char* aWeapon)
		{
			const Ice* block = KindWeapon(aWeapon);
			const PLG_Shooter::KindFactory factory = PLG_Shooter::FindKind(Ice::GetType(block));
			PLG_ShooterCreationValues values;
			values.myProjectiles = &myRecorder;
			PLG_Shooter* shooter = factory ? factory(aUnit, aUnit.GetInstanceId() * 24 + 1, values, block, 0) : nullptr;
			if (!shooter)
				return nullptr;
			myKindShooters.emplace_back(shooter);
			return dynamic_cast<K*>(shooter);
		}

		// Aims until the kind answers that the aim is reached, turning the
		// aim as the shooter's step does; false when it never does.
		static bool AimFully(PLG_Shooter& aShooter, s32 aFrames = 400)
		{
			QI_Time::ourElapsedTime = 0.05f;
			for (s32 i = 0; i < aFrames; ++i)
			{
				if (aShooter.Aim())
					return true;
				aShooter.UpdateAiming(false);
			}
			return false;
		}

		// A weapon set of every kind, which the demo data's classes do not
		// have.
		static inline const char* ourKindClasses = R"(SCRIPTCLASS KindSlot
{
	StraightShooter
	BallisticShooter
	HomingShooter
	RandomShooter
}

CLASS KindSet
{
	KindSlot myPrimaryShooter
	KindSlot mySecondaryShooter
}
)";

		static inline const char* ourKindTypes = R"(INCLUDE types/agents.zadiv
INCLUDE shooter_kind_classes.zadiv

BallisticShooter mortar
{
	myAmmoTypes
	{
		AmmoType shell
		{
			myMinRange 10.0
			myMaxRange 900.0
			myProjectileSpeed 120.0
			myFireRate 2.0
			myMagazineCapacity 1
			myReloadTime 5.0
			myParasites
			{
				PP_BlastDamage
				{
					myDamage 50
					myBlastRadius 8.0
				}
			}
		}
	}
	myRotationSpeed 100.0
	myShooterOffsetY 2.0
}

BallisticShooter markedMortar
{
	myTargetMarkerSupportName harborBarrage
	myAmmoTypes
	{
		AmmoType shell
		{
			myMaxRange 900.0
			myProjectileSpeed 120.0
			myParasites
			{
			}
		}
	}
	myRotationSpeed 1.0
	myShooterOffsetY 2.0
}

BallisticShooter lowMortar
{
	myAmmoTypes
	{
		AmmoType shell
		{
			myMaxRange 900.0
			myProjectileSpeed 120.0
			myParasites
			{
			}
		}
	}
	myRotationSpeed 100.0
	myShooterOffsetY 2.0
	myUseLowAngleFlag 1
}

// Turns its aim at 2 radians a second.
StraightShooter cannon
{
	myAmmoTypes
	{
		AmmoType round
		{
			myMaxRange 300.0
			myProjectileSpeed 150.0
			myFireRate 1.0
			myMagazineCapacity 4
			myReloadTime 3.0
			myParasites
			{
			}
		}
	}
	myRotationSpeed 2.0
	myShooterOffsetY 2.5
}

StraightShooter stalledCannon
{
	myAmmoTypes
	{
		AmmoType round
		{
			myMaxRange 300.0
			myParasites
			{
			}
		}
	}
}

HomingShooter launcher
{
	myAmmoTypes
	{
		AmmoType missile
		{
			myMaxRange 400.0
			myProjectileSpeed 60.0
			myTrackFactor 0.7
			myParasites
			{
			}
		}
	}
	myRotationSpeed 100.0
	myTargetYAimOffsetPerMeter 0.1
}

HomingShooter flatLauncher
{
	myAmmoTypes
	{
		AmmoType missile
		{
			myMaxRange 400.0
			myProjectileSpeed 60.0
			myTrackFactor 0.7
			myParasites
			{
			}
		}
	}
	myTargetYAimOffsetPerMeter 0.0
}

RandomShooter burst
{
	myAmmoTypes
	{
		AmmoType round
		{
			myMaxRange 100.0
			myProjectileSpeed 100.0
			myFireRate 0.2
			myReloadTime 3.0
			myMagazineCapacity 30
			myParasites
			{
			}
		}
	}
	myRotationSpeed 100.0
}

KindSet everyKind
{
	myPrimaryShooter
	{
		StraightShooter cannon
		{
			myAmmoTypes
			{
				AmmoType round
				{
					myMaxRange 300.0
					myProjectileSpeed 150.0
					myParasites
					{
					}
				}
			}
		}
		BallisticShooter mortar
		{
			myAmmoTypes
			{
				AmmoType shell
				{
					myMaxRange 300.0
					myProjectileSpeed 150.0
					myParasites
					{
					}
				}
			}
		}
	}
	mySecondaryShooter
	{
		HomingShooter launcher
		{
			myAmmoTypes
			{
				AmmoType missile
				{
					myMaxRange 300.0
					myProjectileSpeed 150.0
					myParasites
					{
					}
				}
			}
		}
		RandomShooter burst
		{
			myAmmoTypes
			{
				AmmoType round
				{
					myMaxRange 300.0
					myProjectileSpeed 150.0
					myParasites
					{
					}
				}
			}
		}
	}
}
)";

		IceOwner myKindData;
		PLG_ShotRecorder myRecorder;
		std::vector<std::unique_ptr<PLG_Shooter>> myKindShooters;
	};

	// The expected table of tools/fixtures/ballistic_reference.py.
	struct BallisticCase
	{
		f32 myMaxSpeed;
		f32 myDistance;
		f32 myHeight;
		s32 myLowArcFlag;
		f64 myElevation;
		f32 mySpeed;
	};
	const BallisticCase locBallisticCases[] = {
#include "ballistic_cases.inc"
	};
}

// ---------------------------------------------------------------------------
// Ballistic solver

TEST(PLG_BallisticArcTest, TheSpeedSearchFindsTheReferenceElevationAndSpeed)
{
	for (const BallisticCase& test : locBallisticCases)
	{
		const PLG_BallisticArc::Shot shot =
			PLG_BallisticArc::Search(test.myMaxSpeed, test.myDistance, test.myHeight, test.myLowArcFlag != 0);
		EXPECT_NEAR(shot.myElevation, test.myElevation, 2e-4) << test.myMaxSpeed << ", " << test.myDistance << ", " << test.myHeight
															 << (test.myLowArcFlag ? " low" : " high");
		EXPECT_FLOAT_EQ(shot.mySpeed, test.mySpeed) << test.myMaxSpeed << ", " << test.myDistance << ", " << test.myHeight;
	}
}

TEST(PLG_BallisticArcTest, NoSpeedOrNoDistanceHasNoArc)
{
	EXPECT_EQ(PLG_BallisticArc::Solve(0.0f, 100.0f, 0.0f, false), PLG_BallisticArc::NO_ARC);
	EXPECT_EQ(PLG_BallisticArc::Solve(50.0f, 0.0f, 0.0f, true), PLG_BallisticArc::NO_ARC);
	// A top speed of 0 tries one speed, 0, and falls back.
	const PLG_BallisticArc::Shot shot = PLG_BallisticArc::Search(0.0f, 100.0f, 0.0f, false);
	EXPECT_EQ(shot.myElevation, PLG_BallisticArc::FALLBACK_ELEVATION);
	EXPECT_EQ(shot.mySpeed, 0.0f);
}

// ---------------------------------------------------------------------------
// Ballistic kind

TEST_F(PLG_ShooterKindsTest, BallisticShotsFlyThroughTheirTargetOnBothArcs)
{
	PLG_Unit* unit = Spawn("testTank", 1, locKindsHere, 0.7f);
	ASSERT_NE(unit, nullptr) << myLog.Joined();
	struct Case
	{
		const char* myWeapon;
		f32 myDx;
		f32 myDz;
		// Raised over the ground.
		f32 myLift;
	};
	const Case cases[] = {
		{"mortar", 0.0f, 200.0f, 0.0f},
		{"mortar", -350.0f, 120.0f, 40.0f},
		{"lowMortar", 0.0f, 200.0f, 0.0f},
		{"lowMortar", 250.0f, -250.0f, 25.0f},
	};
	PLG_NoGround ground;
	for (const Case& test : cases)
	{
		PLG_BallisticShooter* mortar = MakeKind<PLG_BallisticShooter>(*unit, test.myWeapon);
		ASSERT_NE(mortar, nullptr) << myLog.Joined();
		const QC_Vector3f& from = *unit->GetPosition();
		ASSERT_TRUE(mortar->AttackPosition(QC_Vector3f(from.x + test.myDx, from.y + test.myLift, from.z + test.myDz), true, false,
			nullptr, false));
		const QC_Vector3f target = mortar->GetCurrentTarget()->GetPosition();
		ASSERT_TRUE(AimFully(*mortar)) << test.myWeapon;
		const PLG_BallisticArc::Shot arc = mortar->SearchShot();
		EXPECT_NEAR(mortar->GetCurrentAimingPitch(), -arc.myElevation, 1e-5f);

		myRecorder.myRecords.clear();
		ASSERT_TRUE(mortar->FireProjectile());
		ASSERT_EQ(myRecorder.myRecords.size(), 1u);
		const PLG_ShotRecorder::Record& shot = myRecorder.myRecords[0];
		EXPECT_EQ(shot.myKind, 'B');
		EXPECT_EQ(shot.myShot.myStart, mortar->GetFirePosition());
		EXPECT_NEAR(shot.myShot.myVelocity.Length(), arc.mySpeed, 1e-3f);
		// The fired elevation is the arc's, on the side the flag chose.
		const f32 elevation = std::asin(shot.myShot.myVelocity.y / shot.myShot.myVelocity.Length());
		EXPECT_NEAR(elevation, arc.myElevation, 1e-4f) << test.myWeapon;
		EXPECT_EQ(elevation < 0.7853982f, mortar->UsesLowArc()) << test.myWeapon;

		// Flown by the ballistic mover, the shot passes the target: where it
		// has covered the target's horizontal distance it is at its height.
		QI_Time::ourElapsedTime = 0.002f;
		PLCO_BallisticProjectileMover mover(shot.myShot.myStart, shot.myShot.myVelocity, ground);
		const f32 dx = target.x - shot.myShot.myStart.x;
		const f32 dz = target.z - shot.myShot.myStart.z;
		const f32 distance = std::sqrt(dx * dx + dz * dz);
		f32 covered = 0.0f;
		for (s32 i = 0; i < 100000 && covered < distance; ++i)
		{
			mover.Move();
			const QC_Vector3f travelled = mover.GetPosition() - shot.myShot.myStart;
			covered = std::sqrt(travelled.x * travelled.x + travelled.z * travelled.z);
		}
		EXPECT_NEAR(mover.GetPosition().x, target.x, 0.5f) << test.myWeapon;
		EXPECT_NEAR(mover.GetPosition().z, target.z, 0.5f) << test.myWeapon;
		EXPECT_NEAR(mover.GetPosition().y, target.y, 0.5f) << test.myWeapon << " at " << test.myDx << ", " << test.myDz;
	}
}

TEST_F(PLG_ShooterKindsTest, AMarkedBallisticAttackWarnsItsTeamOfTheShellWhileOneOfThreeMarkerTimersIsFree)
{
	ASSERT_TRUE(TVNO_SupportManager::Create(PLCO_DataDirectory::GetInstance()->GetDataRoot())) << myLog.Joined();
	struct Catalogue
	{
		~Catalogue() { TVNO_SupportManager::Destroy(); }
	} catalogue;
	const PLCO_SupportThing* barrage = TVNO_SupportManager::GetInstance()->FindSupportThingById(QC_HashString("harborBarrage"));
	ASSERT_NE(barrage, nullptr);
	PLG_Unit* unit = Spawn("testTank", 1, locKindsHere);
	ASSERT_NE(unit, nullptr) << myLog.Joined();
	PLG_BallisticShooter* mortar = MakeKind<PLG_BallisticShooter>(*unit, "markedMortar");
	ASSERT_NE(mortar, nullptr) << myLog.Joined();
	TVNG_SupportMarkerManager& markers = myGame->GetSupportMarkers();
	(void)TakeLines();
	const QC_Vector3f targets[] = {{300.0f, 0.0f, 500.0f}, {450.0f, 0.0f, 300.0f}, {300.0f, 0.0f, 100.0f}, {150.0f, 0.0f, 300.0f}};
	for (const QC_Vector3f& target : targets)
	{
		const f32 estimate = mortar->EstimateTimeToImpact(target);
		const s32 before = markers.GetMarkerCount();
		ASSERT_TRUE(mortar->AttackPosition(target, true, false, nullptr, false));
		if (markers.GetMarkerCount() == before)
			continue;
		const TVNG_SupportMarkerManager::Marker& marker = markers.GetMarker(markers.GetMarkerCount() - 1);
		EXPECT_EQ(marker.myPosition, target);
		EXPECT_FLOAT_EQ(marker.myTimeLeft, barrage->GetMarkerTimeDelay() + estimate);
		EXPECT_EQ(marker.mySupport, barrage);
		EXPECT_EQ(marker.myTeam, unit->GetTeam());
		EXPECT_EQ(marker.myPlayerSlot, 1u);
	}
	// Three timers: the fourth attack shows none while the others run.
	ASSERT_EQ(markers.GetMarkerCount(), 3);
	// The estimate holds the aim's turn and the flight: at least the time
	// the shell needs over the ground at its full speed.
	const f32 distance = (targets[0] - mortar->GetFirePosition()).Length();
	EXPECT_GT(markers.GetMarker(0).myTimeLeft, barrage->GetMarkerTimeDelay() + distance / 120.0f);
	EXPECT_EQ(TakeLines("SupportThingMarker(").size(), 3u);
}

TEST_F(PLG_ShooterKindsTest, AReloadTakesTheLowArcSwitchWhileTheHomingAimRaiseKeepsItsCreationValue)
{
	PLG_Unit* unit = Spawn("testTank", 1, locKindsHere);
	ASSERT_NE(unit, nullptr) << myLog.Joined();
	PLG_BallisticShooter* mortar = MakeKind<PLG_BallisticShooter>(*unit, "mortar");
	PLG_HomingShooter* launcher = MakeKind<PLG_HomingShooter>(*unit, "launcher");
	ASSERT_NE(mortar, nullptr) << myLog.Joined();
	ASSERT_NE(launcher, nullptr) << myLog.Joined();
	EXPECT_FALSE(mortar->UsesLowArc());
	EXPECT_FLOAT_EQ(launcher->GetTargetYAimOffsetPerMeter(), 0.1f);

	ASSERT_TRUE(mortar->Reload(KindWeapon("lowMortar")));
	ASSERT_TRUE(launcher->Reload(KindWeapon("flatLauncher")));
	EXPECT_TRUE(mortar->UsesLowArc());
	EXPECT_FLOAT_EQ(launcher->GetTargetYAimOffsetPerMeter(), 0.1f);
	// The unit type carries neither block: the reload from the type fails.
	EXPECT_FALSE(static_cast<PLG_UnitParasite*>(mortar)->Reload());
	EXPECT_FALSE(static_cast<PLG_UnitParasite*>(launcher)->Reload());
}

// ---------------------------------------------------------------------------
// Straight kind

TEST_F(PLG_ShooterKindsTest, AStraightShotLeavesTheMuzzleTowardTheStandingTargetAtItsSpeed)
{
	PLG_Unit* unit = Spawn("testTank", 1, locKindsHere, 2.0f);
	PLG_Unit* enemy = Spawn("testTank", 2, QC_Vector3f(locKindsHere.x + 60.0f, 0.0f, locKindsHere.z + 90.0f));
	ASSERT_NE(unit, nullptr) << myLog.Joined();
	ASSERT_NE(enemy, nullptr) << myLog.Joined();
	PLG_StraightShooter* cannon = MakeKind<PLG_StraightShooter>(*unit, "cannon");
	ASSERT_NE(cannon, nullptr) << myLog.Joined();
	// An attack takes only a unit its team sees: the enemy stands in an
	// area shown to the attacker's team.
	RevealTo(1, *enemy->GetPosition(), 10.0f);
	// An ordered attack: its target is kept without a line of fire, which
	// never reaches a unit centre lying on the harbor's ground.
	ASSERT_TRUE(cannon->AttackUnit(enemy, true, false, nullptr, false, false));

	// 2 radians a second: the first frames turn, the aim is reached later.
	QI_Time::ourElapsedTime = 0.05f;
	EXPECT_FALSE(cannon->Aim());
	ASSERT_TRUE(AimFully(*cannon));
	EXPECT_EQ(cannon->GetCurrentAimingHeading(), cannon->GetAimingForHeading());
	EXPECT_EQ(cannon->GetCurrentAimingPitch(), cannon->GetAimingForPitch());

	// Accuracy 0: no deviation; a standing target is not led.
	ASSERT_TRUE(cannon->FireProjectile());
	ASSERT_EQ(myRecorder.myRecords.size(), 1u);
	const PLG_ShotRecorder::Record& shot = myRecorder.myRecords[0];
	EXPECT_EQ(shot.myKind, 'S');
	EXPECT_EQ(shot.myShot.myUnitId, unit->GetUnitId());
	EXPECT_EQ(shot.myShot.myPlayerSlot, 1);
	EXPECT_NEAR(shot.myShot.myVelocity.Length(), 150.0f, 1e-2f);
	const QC_Vector3f expected = locDirection(cannon->GetCurrentTarget()->GetPosition() - shot.myShot.myStart);
	EXPECT_NEAR(locDirection(shot.myShot.myVelocity).Dot(expected), 1.0f, 1e-5f);
}

TEST_F(PLG_ShooterKindsTest, AForcedStraightShotWithoutDirectFireFollowsTheAimOfATurnedUnit)
{
	PLG_Unit* unit = Spawn("testTank", 1, locKindsHere, 1.2f);
	ASSERT_NE(unit, nullptr) << myLog.Joined();
	PLG_StraightShooter* cannon = MakeKind<PLG_StraightShooter>(*unit, "cannon");
	ASSERT_NE(cannon, nullptr) << myLog.Joined();
	const QC_Vector3f aimPoint(locKindsHere.x - 80.0f, unit->GetPosition()->y + 20.0f, locKindsHere.z + 30.0f);
	ASSERT_TRUE(cannon->AttackPosition(aimPoint, true, false, nullptr, false));
	const QC_Vector3f target = cannon->GetCurrentTarget()->GetPosition();
	ASSERT_TRUE(AimFully(*cannon));
	cannon->StopAttacking(true);
	ASSERT_TRUE(cannon->IsForceFire());

	ASSERT_TRUE(cannon->FireProjectile());
	ASSERT_EQ(myRecorder.myRecords.size(), 1u);
	// Along the aim from the barrel's root, wherever the body faces.
	const QC_Vector3f root = cannon->GetPivotPosition();
	EXPECT_NEAR(locDirection(myRecorder.myRecords[0].myShot.myVelocity).Dot(locDirection(target - root)), 1.0f, 1e-5f);
}

TEST_F(PLG_ShooterKindsTest, AWeaponWithoutProjectileSpeedDoesNotFire)
{
	PLG_Unit* unit = Spawn("testTank", 1, locKindsHere);
	PLG_Unit* enemy = Spawn("testTank", 2, QC_Vector3f(locKindsHere.x, 0.0f, locKindsHere.z + 50.0f));
	ASSERT_NE(enemy, nullptr) << myLog.Joined();
	PLG_StraightShooter* cannon = MakeKind<PLG_StraightShooter>(*unit, "stalledCannon");
	ASSERT_NE(cannon, nullptr) << myLog.Joined();
	RevealTo(1, *enemy->GetPosition(), 10.0f);
	ASSERT_TRUE(cannon->AttackUnit(enemy, true, false, nullptr, false, false));
	myLog.Clear();
	EXPECT_FALSE(cannon->FireProjectile());
	EXPECT_TRUE(myRecorder.myRecords.empty());
	EXPECT_NE(myLog.Joined().find("has no projectile speed"), std::string::npos) << myLog.Joined();
}

// ---------------------------------------------------------------------------
// Homing kind

TEST_F(PLG_ShooterKindsTest, TheHomingTargetMakesTheShotAimedAboveItByTheDistance)
{
	PLG_Unit* unit = Spawn("testTank", 1, locKindsHere);
	PLG_Unit* enemy = Spawn("testTank", 2, QC_Vector3f(locKindsHere.x + 100.0f, 0.0f, locKindsHere.z));
	ASSERT_NE(enemy, nullptr) << myLog.Joined();
	PLG_HomingShooter* launcher = MakeKind<PLG_HomingShooter>(*unit, "launcher");
	ASSERT_NE(launcher, nullptr) << myLog.Joined();
	RevealTo(1, *enemy->GetPosition(), 10.0f);
	ASSERT_TRUE(launcher->AttackUnit(enemy, true, false, nullptr, false, false));
	ASSERT_TRUE(AimFully(*launcher));

	ASSERT_TRUE(launcher->FireProjectile());
	ASSERT_EQ(myRecorder.myRecords.size(), 1u);
	const PLG_ShotRecorder::Record& shot = myRecorder.myRecords[0];
	EXPECT_EQ(shot.myKind, 'H');
	EXPECT_EQ(shot.myTarget, enemy->GetUnitId());
	EXPECT_FLOAT_EQ(shot.myHomingValue, 0.7f);
	// No spread radius: the aim point is the target raised by 0.1 per metre.
	QC_Vector3f aim = launcher->GetCurrentTarget()->GetPosition();
	aim.y += (aim - shot.myShot.myStart).Length() * 0.1f;
	EXPECT_NEAR(locDirection(shot.myShot.myVelocity).Dot(locDirection(aim - shot.myShot.myStart)), 1.0f, 1e-5f);
	EXPECT_NEAR(shot.myShot.myVelocity.Length(), 60.0f, 1e-3f);
}

// ---------------------------------------------------------------------------
// Random kind

TEST_F(PLG_ShooterKindsTest, RandomMagazinesTakeTheirFourSizesAndPauseHalfASecondPerRound)
{
	PLG_Unit* unit = Spawn("testTank", 1, locKindsHere);
	ASSERT_NE(unit, nullptr) << myLog.Joined();
	PLG_RandomShooter* burst = MakeKind<PLG_RandomShooter>(*unit, "burst");
	ASSERT_NE(burst, nullptr) << myLog.Joined();
	// A created shooter has drawn its first magazine.
	EXPECT_GE(burst->GetRounds(), 1u);
	s32 counts[20] = {};
	const s32 draws = 4000;
	for (s32 i = 0; i < draws; ++i)
	{
		burst->RandomizeMagazine();
		const u32 rounds = burst->GetRounds();
		ASSERT_TRUE(rounds >= 1 && rounds <= 19) << rounds;
		EXPECT_EQ(burst->GetMagazinePause(), f32(rounds) * 0.5f);
		++counts[rounds];
	}
	// One in four plus the share of the 1-to-19 draw (1/76) for 1 and 2;
	// 5 to 9 alike often; 19 comes only from the 1-to-19 draw.
	EXPECT_NEAR(counts[1] / f64(draws), 0.25 + 1.0 / 76.0, 0.03);
	EXPECT_NEAR(counts[2] / f64(draws), 0.25 + 1.0 / 76.0, 0.03);
	for (s32 rounds = 5; rounds <= 9; ++rounds)
		EXPECT_NEAR(counts[rounds] / f64(draws), 0.05 + 1.0 / 76.0, 0.02) << rounds;
	EXPECT_NEAR(counts[19] / f64(draws), 1.0 / 76.0, 0.01);
}

TEST_F(PLG_ShooterKindsTest, ARandomMagazineFiresAtItsRateThenPausesForTheReloadAndItsSize)
{
	PLG_Unit* unit = Spawn("testTank", 1, locKindsHere);
	PLG_Unit* enemy = Spawn("testTank", 2, QC_Vector3f(locKindsHere.x, 0.0f, locKindsHere.z + 50.0f));
	ASSERT_NE(enemy, nullptr) << myLog.Joined();
	PLG_RandomShooter* burst = MakeKind<PLG_RandomShooter>(*unit, "burst");
	ASSERT_NE(burst, nullptr) << myLog.Joined();
	RevealTo(1, *enemy->GetPosition(), 10.0f);
	ASSERT_TRUE(burst->AttackUnit(enemy, true, false, nullptr, false, false));
	QC_Random::Seed(7);
	do
		burst->RandomizeMagazine();
	while (burst->GetRounds() < 3);
	const u32 rounds = burst->GetRounds();
	const f32 pause = burst->GetMagazinePause();

	f32 now = 200.0f;
	// Busy firing from the first shot of the magazine to its last.
	EXPECT_FALSE(burst->IsBusyFiring());
	for (u32 shot = 1; shot <= rounds; ++shot)
	{
		QI_Time::ourCurrentTime = now;
		ASSERT_TRUE(burst->Fire());
		ASSERT_EQ(myRecorder.myRecords.size(), shot);
		EXPECT_EQ(burst->GetRounds(), rounds - shot);
		EXPECT_EQ(burst->IsBusyFiring(), shot < rounds) << shot;
		const f32 wait = burst->GetNextShootTime() - now;
		if (shot < rounds)
		{
			// The fire rate and up to 0.15 s more.
			EXPECT_GE(wait, 0.2f - 1e-4f);
			EXPECT_LE(wait, 0.35f + 1e-4f);
			// Not before the time has passed.
			QI_Time::ourCurrentTime = burst->GetNextShootTime();
			ASSERT_TRUE(burst->Fire());
			EXPECT_EQ(myRecorder.myRecords.size(), shot);
		}
		else
		{
			// The reload, its random delay of up to 0.3 s, then the pause.
			EXPECT_GE(wait, 3.0f + pause - 1e-3f);
			EXPECT_LE(wait, 3.3f + pause + 1e-3f);
		}
		now = burst->GetNextShootTime() + 0.01f;
	}
	// The aim toward the target's middle and the shot's speed.
	const PLG_ShotRecorder::Record& last = myRecorder.myRecords.back();
	EXPECT_EQ(last.myKind, 'S');
	EXPECT_NEAR(last.myShot.myVelocity.Length(), 100.0f, 1e-2f);
}

// ---------------------------------------------------------------------------
// The weapon set

TEST_F(PLG_ShooterKindsTest, TheWeaponSetMakesEachKindFromItsDataTypeName)
{
	PLG_Unit* unit = Spawn("testTank", 1, locKindsHere);
	ASSERT_NE(unit, nullptr) << myLog.Joined();
	PLG_ShooterCreationValues values;
	values.myProjectiles = &myRecorder;
	std::unique_ptr<PLG_MultipleShooter> weapons(PLG_MultipleShooter::Create(*unit, unit->GetInstanceId(), values, KindWeapon("everyKind")));
	ASSERT_NE(weapons, nullptr) << myLog.Joined();
	ASSERT_EQ(weapons->GetShooterCount(), 4) << myLog.Joined();
	EXPECT_NE(dynamic_cast<PLG_StraightShooter*>(weapons->GetShooter(0)), nullptr);
	EXPECT_NE(dynamic_cast<PLG_BallisticShooter*>(weapons->GetShooter(1)), nullptr);
	EXPECT_NE(dynamic_cast<PLG_HomingShooter*>(weapons->GetShooter(2)), nullptr);
	EXPECT_NE(dynamic_cast<PLG_RandomShooter*>(weapons->GetShooter(3)), nullptr);
	// Only the ballistic kind fires without a line of fire.
	for (s32 i = 0; i < 4; ++i)
		EXPECT_EQ(weapons->GetShooter(i)->IsLOFRequired(), i != 1) << i;
}
