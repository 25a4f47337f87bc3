// The client shooters: their data, the game's shots turned into animation,
// sound, recoil and projectiles, the magazine and its reload bar, the
// ammunition, the muzzle and the range; and the weapon set that makes them
// from a type's data and routes the aim frames and shots by index.
#include "PLP_UnitPartsTestSupport.h"

#include "PLCO_BitArray.h"
#include "PLP_MultipleShooter.h"
#include "PLP_Shooter.h"
#include "PLP_VisualRep.h"
#include "PL3D_Instance.h"
#include "PL3D_PropEntries.h"
#include "PL3D_Rep.h"
#include "QC_Hash.h"
#include "QC_Matrix44.h"
#include "QR_MainObject.h"
#include "QR_RecordingRender.h"
#include "QR_TemplateObject.h"
#include "TVNO_CollisionObject_AABB.h"
#include "TVNP_GameObjectContainer.h"
#include "TVNP_GameObject_Static.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
	// The tests give a unit a shooter, or a whole weapon set, from named test weapon data, then
	// feed it what the game would send: shots, aim frames, round counts and ammunition changes.
	// Time moves only when a test sets the clock, so reload times can be compared exactly. Results
	// are read from the shooter's fields, from the unit's animation and mover, and from the
	// effects container that records projectiles. The range factor and the line-of-fire hook are
	// static and shared by all shooters, so the tests that change them put them back at their end.
	const char* const locNames[5] = { "FIR1", "CRFR", "WLFR", "STFR", "CRFR" };

	class PLP_ShooterTest : public PLP_UnitPartsTest
	{
	protected:
		// A shown tank with a shooter of the tests' weapon aName.
		PLP_Shooter* MakeShooter(const char* aName, const char* aType = "breakwaterTank")
		{
			myUnit = Make(1, aType, QC_Vector3f(300.0f, 5.0f, 300.0f));
			EXPECT_NE(myUnit, nullptr);
			if (!myUnit)
				return nullptr;
			// The bit number is the unit id, so bit 1 shows the unit made just above.
			PLCO_BitArray seen;
			seen.SetBit(1);
			myTable->ApplyVisibility(seen);
			myShooter.reset(PLP_Shooter::Create(*myUnit, myEffects.get(), Weapon(aName), locNames, PLP_Shooter::KIND_PRIMARY));
			return myShooter.get();
		}
		// The shooter was made on the fixture's unit and effects, so it goes before the base class
		// takes those down.
		void TearDown() override
		{
			myShooter.reset();
			PLP_UnitPartsTest::TearDown();
		}
		bool Fire(u32 anId = 7)
		{
			return myShooter->FireStraight(anId, myUnit->myPosition, QC_Vector3f(0.0f, 0.0f, 3.0f));
		}
		// The clock stands still until the next call. Nothing else happens here: a test that wants
		// the shooter to notice the time calls Update itself.
		void At(f32 aTime)
		{
			QI_Time::ourCurrentTime = aTime;
		}

		PLP_Unit* myUnit = nullptr;
		std::unique_ptr<PLP_Shooter> myShooter;
	};
}

TEST_F(PLP_ShooterTest, TheDataIsReadAndAShooterWithoutAmmunitionIsRefused)
{
	PLP_Shooter* shooter = MakeShooter("cannon");
	ASSERT_NE(shooter, nullptr) << myLog.Joined();
	ASSERT_EQ(shooter->myAmmoTypes.size(), 2u);
	// The expected 1.57 is 90 x 0.017444444. With pi / 180 the same 90 would give 1.5708, far
	// enough off for the float comparison to fail.
	const PLP_Shooter::AmmoType& shell = shooter->myAmmoTypes[0];
	// The factor is 0.017444444, not pi / 180.
	EXPECT_FLOAT_EQ(shell.myAccuracy, 1.56999998f);
	EXPECT_EQ(shell.myBlastRadius, 5.0f);
	EXPECT_EQ(shell.myExplosionForce, 40.0f);
	EXPECT_EQ(shell.myNameHash, QC_HashString("shell"));
	EXPECT_EQ(shooter->myFiringImpulse, 2000.0f);
	EXPECT_FLOAT_EQ(shooter->myMinVisualCannonPitch, 0.3f);
	EXPECT_EQ(shooter->myFireSounds[1], QC_HashString("shot_b"));
	EXPECT_EQ(shooter->myCurrentAmmo, 0);
	// Changing from none at load starts no reload.
	EXPECT_EQ(shooter->myReloadEndTime, 0.0f);

	// Without ammunition types Create returns null and logs the reason once, so callers have to
	// check its result.
	EXPECT_EQ(PLP_Shooter::Create(*myUnit, myEffects.get(), Weapon("noAmmo"), locNames, 1), nullptr);
	EXPECT_EQ(myLog.CountContaining("Zero ammo types scripted in shooter parasite"), 1) << myLog.Joined();
}

TEST_F(PLP_ShooterTest, AShotPlaysTheFireAnimationPushesTheMoverAndAsksForTheAmmunitionsProjectile)
{
	ASSERT_NE(MakeShooter("cannon"), nullptr);
	At(100.0f);
	ASSERT_TRUE(myShooter->FireStraight(41, QC_Vector3f(1.0f, 2.0f, 3.0f), QC_Vector3f(0.0f, 0.0f, 3.0f)));
	EXPECT_EQ(myUnit->GetVisualRep()->GetAnimation(), "FIR1");
	EXPECT_EQ(myUnit->myPendingAnimation, PLP_Shooter::KIND_PRIMARY);
	EXPECT_TRUE(myUnit->myAnimationRestartFlags[0]);
	ASSERT_NE(myUnit->GetMover(), nullptr);
	EXPECT_EQ(myUnit->GetMover()->GetLastImpulse().z, 2000.0f);
	ASSERT_EQ(myEffects->GetProjectiles().size(), 1u);
	const PLP_UnitEffects::Projectile& projectile = myEffects->GetProjectiles()[0];
	EXPECT_EQ(projectile.myId, 41u);
	EXPECT_EQ(projectile.myKind, PLP_UnitEffects::PROJECTILE_STRAIGHT);
	// The projectile starts at the position the game sent with the shot, not at the unit, which
	// stands at a height of 5.
	EXPECT_EQ(projectile.myPosition.y, 2.0f);
	EXPECT_EQ(projectile.myBlastRadius, 5.0f);
	EXPECT_TRUE(Ice::HasName(projectile.myAmmo, "shell"));
	EXPECT_EQ(projectile.myShooterUnit, 1);
	EXPECT_EQ(myShooter->myCounts.myShots, 1u);
	EXPECT_EQ(myShooter->myCounts.mySounds, 1u);
}

TEST_F(PLP_ShooterTest, FireSoundsTakeTurnsAndABurstPlaysOneUntilTheReloadTimeHasPassed)
{
	ASSERT_NE(MakeShooter("cannon"), nullptr);
	At(100.0f);
	// The values are the next sound after each shot. With three sounds the index runs 0, 1, 2 and
	// wraps to 0.
	const u8 expected[] = { 1, 2, 0, 1 };
	for (u8 next : expected)
	{
		(void)Fire();
		EXPECT_EQ(myShooter->myNextFireSound, next);
	}

	myShooter.reset(PLP_Shooter::Create(*myUnit, myEffects.get(), Weapon("burster"), locNames, 1));
	ASSERT_NE(myShooter, nullptr);
	At(200.0f);
	// Shots fall at 200.0, 200.1 and 200.2, each followed by an Update a tenth later. The gaps are
	// far below the reload time, so all three belong to one burst and share a sound.
	for (s32 i = 0; i < 3; ++i)
	{
		(void)Fire();
		At(200.1f + 0.1f * f32(i));
		myShooter->Update();
	}
	EXPECT_EQ(myShooter->myCounts.mySounds, 1u);
	// The unscaled reload time (2 s) after the last shot.
	At(202.3f);
	// The last shot was at 200.2, so the burst is over from 202.2 on. Update runs at 202.3, before
	// the next shot, which then gets a sound of its own.
	myShooter->Update();
	(void)Fire();
	EXPECT_EQ(myShooter->myCounts.mySounds, 2u);
}

TEST_F(PLP_ShooterTest, TheMagazineEmptiesStartsItsReloadAndTheBarCountsFromItsFirstQuery)
{
	ASSERT_NE(MakeShooter("cannon"), nullptr);
	const f32 reload = myShooter->GetScaledReloadTime();
	// Both bar queries below, 1 s and 2 s after the last shot, have to fall inside the reload.
	ASSERT_GT(reload, 2.0f);
	// Long after the match started, the first shot refills and uses one.
	const f32 start = 10.0f + reload;
	for (s32 i = 0; i < 3; ++i)
	{
		At(start + 0.1f * f32(i));
		(void)Fire();
	}
	const f32 third = start + 0.2f;
	// The magazine holds three rounds, so the third shot empties it, and the reload is timed from
	// that shot.
	EXPECT_EQ(myShooter->myRoundsLeft, 0);
	EXPECT_FLOAT_EQ(myShooter->myReloadEndTime, third + reload);
	At(third + 1.0f);
	EXPECT_FLOAT_EQ(myShooter->GetReloadFraction(), 0.0f);
	At(third + 2.0f);
	// The bar began at the first query, 1 s into the reload, so its full length is reload - 1 and
	// reload - 2 of it is left. With a reload of 3 s this would be 1 - 1 / 2 = 0.5.
	EXPECT_NEAR(myShooter->GetReloadFraction(), 1.0f - (reload - 2.0f) / (reload - 1.0f), 1e-4f);
	At(third + reload + 0.5f);
	EXPECT_EQ(myShooter->GetReloadFraction(), 1.0f);
	myShooter->Update();
	// The full magazine is read after an Update past the end of the reload.
	EXPECT_EQ(myShooter->myRoundsLeft, 3);
}

TEST_F(PLP_ShooterTest, RoundsAndAmmunitionFromTheGame)
{
	ASSERT_NE(MakeShooter("cannon"), nullptr);
	At(50.0f);
	// A count above the magazine is cut to its size, here 9 to 3, and the reload ends at the
	// current time, so there is nothing to wait for.
	myShooter->SetNumRounds(9);
	EXPECT_EQ(myShooter->myRoundsLeft, 3);
	EXPECT_EQ(myShooter->myReloadEndTime, 50.0f);
	// Zero rounds start a full scaled reload from now.
	myShooter->SetNumRounds(0);
	EXPECT_FLOAT_EQ(myShooter->myReloadEndTime, 50.0f + myShooter->GetScaledReloadTime());

	At(60.0f);
	// Changing ammunition during play throws away the rounds left and starts a reload, unlike the
	// first choice at load.
	EXPECT_TRUE(myShooter->SetAmmoTypeByName(QC_HashString("smoke")));
	EXPECT_EQ(myShooter->myCurrentAmmo, 1);
	EXPECT_EQ(myShooter->myRoundsLeft, 0);
	EXPECT_FLOAT_EQ(myShooter->myReloadEndTime, 60.0f + myShooter->GetScaledReloadTime());
	EXPECT_FALSE(myShooter->SetAmmoTypeByName(QC_HashString("grape")));
	// There are two types, so 2 is the first index past the end. Neither refused change touches
	// the current ammunition.
	EXPECT_FALSE(myShooter->ChangeAmmoTypeByIndex(2));
	EXPECT_EQ(myLog.CountContaining("CODETEAM: Invalid ammo index 2 provided for changing ammo type"), 1);
	EXPECT_EQ(myShooter->myCurrentAmmo, 1);
}

TEST_F(PLP_ShooterTest, TheMuzzleOfTwoFireOffsetsIsHalfwayAndTheBarrelPointsAlongTheAim)
{
	ASSERT_NE(MakeShooter("twin"), nullptr);
	myUnit->myHeading = 0.0f;
	// Only the aim is turned, while the unit's own heading stays 0. The muzzle moving to +x shows
	// that the fire offsets follow the aim.
	myUnit->myAimHeading = 1.5707964f;
	myShooter->SetAim(0.0f, 0.0f);
	const QC_Vector3f muzzle = myShooter->GetFirePosition();
	// Both offsets turned a quarter: (2, 0, +-1); their middle (2, 0, 0).
	EXPECT_NEAR(muzzle.x - myUnit->myPosition.x, 2.0f, 1e-5f);
	EXPECT_NEAR(muzzle.z - myUnit->myPosition.z, 0.0f, 1e-5f);
	myShooter->SetAim(0.0f, 0.5f);
	const QC_Vector3f aim = myShooter->GetAimDirection();
	// Positive pitch points down, hence the minus on y: a pitch of 0.5 gives about (0.878,
	// -0.479).
	EXPECT_NEAR(aim.x, std::cos(0.5f), 1e-5f);
	EXPECT_NEAR(aim.y, -std::sin(0.5f), 1e-5f);
	// A pitch beyond a half turn is brought back.
	myShooter->SetAim(0.0f, 4.0f);
	// 4.0 lies above pi, so one full turn is taken off: 4.0 - 6.283 = -2.283.
	EXPECT_NEAR(myShooter->myPitch, 4.0f - 6.2831853f, 1e-5f);
}

TEST_F(PLP_ShooterTest, TheBarrelNeverPointsLowerThanTheVisualLimit)
{
	ASSERT_NE(MakeShooter("cannon"), nullptr);
	// Downward pitch is positive, so the limit of 0.3 is an upper bound: 0.8 is cut to 0.3, while
	// the upward -0.4 passes unchanged. The pitch is read after Update.
	myShooter->SetAim(0.2f, 0.8f);
	myShooter->Update();
	EXPECT_FLOAT_EQ(myShooter->myPitch, 0.3f);
	myShooter->SetAim(0.2f, -0.4f);
	myShooter->Update();
	EXPECT_FLOAT_EQ(myShooter->myPitch, -0.4f);
}

TEST_F(PLP_ShooterTest, RangeCountsTheWeatherFactorTwiceForTheFarEndAndACopterHasNoNearEnd)
{
	struct Case
	{
		const char* myType;
		f32 myFactor;
		f32 myDistance;
		bool myInRangeFlag;
	};
	// The far end is 100 and belongs to the range. At a factor of 0.5 it shrinks to 100 x 0.5 x
	// 0.5 = 25, so 25 is in and 26 is out. For the tank 9 is too near at full factor and 4 at
	// half, while the copter can fire at 2.
	const Case cases[] = {
		{ "breakwaterTank", 1.0f, 100.0f, true },
		{ "breakwaterTank", 1.0f, 100.5f, false },
		{ "breakwaterTank", 1.0f, 9.0f, false },
		{ "breakwaterTank", 0.5f, 25.0f, true },
		{ "breakwaterTank", 0.5f, 26.0f, false },
		{ "breakwaterTank", 0.5f, 4.0f, false },
		{ "gullCopter", 1.0f, 2.0f, true },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myDistance);
		// Every case makes unit 1 again, so the old shooter goes first, then the unit it was made
		// on.
		myShooter.reset();
		myTable->DeleteAllUnits();
		ASSERT_NE(MakeShooter("cannon", c.myType), nullptr);
		PLP_Shooter::ourWeaponRangeFactor = c.myFactor;
		EXPECT_EQ(myShooter->IsInRange(c.myDistance), c.myInRangeFlag);
	}
	// The factor is static and would otherwise carry over into later tests.
	PLP_Shooter::ourWeaponRangeFactor = 1.0f;
}

namespace
{
	// The world the line-of-fire test installs, as the view lends its own.
	TVNP_GameObjectContainer* locWorld = nullptr;
	// The hook is given the address of a plain function, which cannot carry a world with it. It
	// reads locWorld instead, so that pointer has to be set before the hook is installed.
	bool locWorldBlocks(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, u32 aKind)
	{
		return locWorld->IsSegmentObstructed(aStart, anEnd, aKind, nullptr);
	}

	// The height is counted from the ground below the point, not from zero.
	QC_Vector3f locOnGround(f32 anX, f32 aZ, f32 aHeight)
	{
		return QC_Vector3f(anX, PLP_MapDrawer::GetGroundHeight(anX, aZ) + aHeight, aZ);
	}
}

TEST_F(PLP_ShooterTest, TheLineOfFireIsBlockedByObjectsAndTheGroundButNotByItsOwnTarget)
{
	// The harbor's ground and water, and the tests' boxes.
	TVNP_GameObjectContainer world(TVNP_GameObjectContainer::ourWorldMin, TVNP_GameObjectContainer::ourWorldMin,
		TVNP_GameObjectContainer::ourWorldMax, TVNP_GameObjectContainer::ourWorldMax);
	world.InitGroundAndWater(nullptr, *PLCO_Map::GetInstance(), &myBuilder->GetMission());
	locWorld = &world;
	// The top of the harbor's hill.
	const QC_Vector3f hill = locOnGround(900.0f, 600.0f, 0.0f);

	enum Blocker
	{
		NOTHING,
		CRATE,
		BUILDING,
	};
	struct Case
	{
		const char* myLabel;
		Blocker myBlocker;
		bool myAtObjectFlag;
		bool myAcrossTheHillFlag;
		bool myWorldFlag;
		bool myClearFlag;
	};
	// The last row keeps the crate but installs no hook, and the line counts as clear: without a
	// world test nothing blocks a shot.
	const Case cases[] = {
		{ "open ground", NOTHING, false, false, true, true },
		{ "through a crate", CRATE, false, false, true, false },
		{ "through a building", BUILDING, false, false, true, false },
		{ "across the hill", NOTHING, false, true, true, false },
		{ "at an object", NOTHING, true, false, true, true },
		{ "at an object behind a crate", CRATE, true, false, true, false },
		{ "without a world", CRATE, false, false, false, true },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myLabel);
		myShooter.reset();
		myTable->DeleteAllUnits();
		ASSERT_NE(MakeShooter("cannon"), nullptr);
		// The muzzle 2 above the unit and 3 ahead of it along z; the shot
		// 40 along z, or over the hill from one side to the other.
		const f32 x = c.myAcrossTheHillFlag ? hill.x : 300.0f;
		// The shot starts 250 before the top and runs for 500, so the summit lies about halfway
		// along it.
		const f32 z = c.myAcrossTheHillFlag ? hill.z - 250.0f : 300.0f;
		myUnit->myPosition = locOnGround(x, z, 0.0f);
		myUnit->myHeading = 0.0f;
		myUnit->myAimHeading = 0.0f;
		myShooter->SetAim(0.0f, 0.0f);
		const QC_Vector3f muzzle = myShooter->GetFirePosition();
		ASSERT_NEAR(muzzle.z, z + 3.0f, 1e-4f);
		const f32 length = c.myAcrossTheHillFlag ? 500.0f : 40.0f;
		const QC_Vector3f target = locOnGround(muzzle.x, muzzle.z + length, 2.0f);
		if (c.myAcrossTheHillFlag)
		{
			// Both ends are more than 10 below the summit. A straight line between them therefore
			// has to pass through the hill, and the case cannot turn out clear because of flat
			// ground.
			ASSERT_GT(hill.y, std::max(muzzle.y, target.y) + 10.0f);
		}
		const QC_Vector3f middle = (muzzle + target) * 0.5f;

		std::vector<std::unique_ptr<TVNP_GameObject_Static>> boxes;
		// The world is handed a plain pointer while boxes keeps the object alive. The objects sit
		// behind unique_ptr, so the returned pointer stays valid when the vector grows.
		auto add = [&](const QC_Vector3f& aPosition, const QC_Vector3f& aHalf, const QC_Vector3f& aCentre, const QC_Matrix33& aRotation) {
			boxes.push_back(std::make_unique<TVNP_GameObject_Static>(new TVNO_CollisionObject_AABB(aHalf, aCentre, 7)));
			boxes.back()->Place(aPosition, aRotation);
			world.Add(boxes.back().get());
			return boxes.back().get();
		};
		const QC_Matrix33 upright;
		// The crate is centred on the line itself. The building stands on the ground with its
		// centre 8 up and a half height of 8, so it reaches from the ground to 16, well above a
		// shot about 2 high.
		if (c.myBlocker == CRATE)
			(void)add(middle, QC_Vector3f(0.5f, 0.5f, 0.5f), QC_Vector3f(0.0f, 0.0f, 0.0f), upright);
		else if (c.myBlocker == BUILDING)
			(void)add(locOnGround(middle.x, middle.z, 0.0f), QC_Vector3f(6.0f, 8.0f, 6.0f), QC_Vector3f(0.0f, 8.0f, 0.0f), upright);
		PLP_Shooter::ourWorldSegmentTest = c.myWorldFlag ? &locWorldBlocks : nullptr;
		if (c.myAtObjectFlag)
		{
			// The object's shape is centred 3 along its own x, which its
			// quarter turn about z raises to the target: aiming at its
			// position, or turning the centre the wrong way, aims into the
			// ground.
			const QC_Matrix33 quarter(0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
			// The centre (3, 0, 0) turns into (0, 3, 0), and from a position 3 below the target
			// that lands exactly on the target. Turned the other way it would be (0, -3, 0), 6
			// below the target and so under the ground.
			TVNP_GameObject_Static* object =
				add(target - QC_Vector3f(0.0f, 3.0f, 0.0f), QC_Vector3f(1.0f, 1.0f, 1.0f), QC_Vector3f(3.0f, 0.0f, 0.0f), quarter);
			EXPECT_EQ(myShooter->HasLineOfFireToObject(*object, object->GetCollision()), c.myClearFlag);
			// Its own collision is back on.
			EXPECT_FALSE(object->IsIgnored());
			// The target blocks the same segment again once the query is over, so it was left out
			// only for the length of that query.
			EXPECT_TRUE(world.IsSegmentObstructed(muzzle, target, PLP_Shooter::LINE_OF_FIRE_TEST, nullptr));
		}
		else
		{
			EXPECT_EQ(myShooter->HasLineOfFire(target), c.myClearFlag);
		}
		// The world holds plain pointers, and boxes deletes its objects at the end of this round,
		// so they are taken out first.
		for (const std::unique_ptr<TVNP_GameObject_Static>& box : boxes)
			world.Remove(box.get());
	}
	// The hook goes before the world pointer it reads, so it is never installed while locWorld is
	// null.
	PLP_Shooter::ourWorldSegmentTest = nullptr;
	locWorld = nullptr;
}

TEST_F(PLP_ShooterTest, TheWeaponSetNamesAnimationsByDataPositionAndIndexesTheShootersItMade)
{
	PLP_Unit* tank = Make(2, "breakwaterTank", QC_Vector3f(300.0f, 5.0f, 300.0f));
	ASSERT_NE(tank, nullptr);
	std::unique_ptr<PLP_MultipleShooter> set(PLP_MultipleShooter::Create(*tank, myEffects.get(), Weapon("brokenFirst")));
	ASSERT_NE(set, nullptr);
	EXPECT_EQ(myLog.CountContaining("Failed to init primary shooter 0. ignoring"), 1) << myLog.Joined();
	ASSERT_EQ(set->GetShooterCount(), 3);
	EXPECT_EQ(set->GetPrimaryCount(), 1);
	EXPECT_EQ(set->GetSecondaryCount(), 1);
	EXPECT_EQ(set->GetSpecialCount(), 1);
	// The first primary weapon failed, so the second one becomes shooter 0 but keeps the animation
	// number of its place in the data: FIR2, not FIR1. Shooters are indexed primaries first, then
	// secondaries, then specials.
	EXPECT_STREQ(set->GetShooter(0)->myFireAnimations[0], "FIR2");
	EXPECT_STREQ(set->GetShooter(1)->myFireAnimations[0], "SEF2");
	EXPECT_STREQ(set->GetShooter(1)->myFireAnimations[3], "STF2");
	EXPECT_STREQ(set->GetShooter(2)->myFireAnimations[0], "SFI0");
	EXPECT_EQ(set->GetShooter(2)->myKind, PLP_Shooter::KIND_SPECIAL);
	// Only primary weapons are the current one.
	EXPECT_FALSE(set->SetCurrentShooter(1));
	EXPECT_TRUE(set->SetCurrentShooter(0));
	// The ground attack comes from a secondary weapon.
	EXPECT_TRUE(set->CanAttackGround());

	// The shots by index; an index without a shooter gives false.
	const size_t before = myEffects->GetProjectiles().size();
	EXPECT_TRUE(set->FireBallistic(1, 5, tank->myPosition, QC_Vector3f(0.0f, 1.0f, 1.0f)));
	// Three shooters were made, so index 3 is the first without one. The shot adds no projectile,
	// which is why the count below grows by one only.
	EXPECT_FALSE(set->FireStraight(3, 6, tank->myPosition, QC_Vector3f(0.0f, 0.0f, 1.0f)));
	EXPECT_EQ(myEffects->GetProjectiles().size(), before + 1);
	EXPECT_EQ(myEffects->GetProjectiles().back().myKind, PLP_UnitEffects::PROJECTILE_BALLISTIC);
	EXPECT_EQ(tank->myPendingAnimation, PLP_Shooter::KIND_SECONDARY);
}

TEST_F(PLP_ShooterTest, AimFramesTurnTheShootersAndAFrameWithMoreRecordsThanShootersChangesNone)
{
	PLP_Unit* tank = Make(2, "breakwaterTank", QC_Vector3f(300.0f, 5.0f, 300.0f));
	ASSERT_NE(tank, nullptr);
	std::unique_ptr<PLP_MultipleShooter> set(PLP_MultipleShooter::Create(*tank, myEffects.get(), Weapon("brokenFirst")));
	// One record more than the set has shooters. Such a frame is dropped whole rather than applied
	// to the first three.
	PLP_MultipleShooter::AimRecord records[4];
	for (s32 i = 0; i < 4; ++i)
	{
		records[i].myHeading = 0.1f * f32(i + 1);
		records[i].myPitch = -0.05f * f32(i + 1);
		records[i].myHasTargetFlag = u8(i == 1);
		records[i].myTargetPlayerIndex = u8(i);
	}
	At(33.0f);
	set->ApplyFrames(records, 4);
	EXPECT_EQ(set->GetShooter(0)->myHeading, 0.0f);
	// With the counts equal, each record goes to the shooter of the same index. Shooter 1, for
	// example, gets heading 0.2 and pitch -0.1, and is the only one with a target.
	set->ApplyFrames(records, 3);
	for (u32 i = 0; i < 3; ++i)
	{
		EXPECT_FLOAT_EQ(set->GetShooter(i)->myHeading, records[i].myHeading);
		EXPECT_FLOAT_EQ(set->GetShooter(i)->myPitch, records[i].myPitch);
		EXPECT_EQ(set->GetShooter(i)->myTargetPlayerIndex, u8(i));
	}
	EXPECT_TRUE(set->GetShooter(1)->myHasTargetFlag);
	EXPECT_EQ(tank->myLastTargetingTime, 33.0f);
}

TEST_F(PLP_ShooterTest, AUnitArmedOnlyForItsAbilitiesHasNoCurrentWeapon)
{
	PLP_Unit* tank = Make(2, "breakwaterTank", QC_Vector3f(300.0f, 5.0f, 300.0f));
	ASSERT_NE(tank, nullptr);
	std::unique_ptr<PLP_MultipleShooter> set(PLP_MultipleShooter::Create(*tank, myEffects.get(), Weapon("abilityOnly")));
	ASSERT_EQ(set->GetShooterCount(), 1);
	EXPECT_EQ(set->GetCurrentShooter(), nullptr);
	EXPECT_EQ(set->GetReloadFraction(), 0.0f);
	EXPECT_EQ(set->GetMinRange(), 0.0f);
	EXPECT_EQ(set->GetMaxRange(), 0.0f);
	// Both ranges are 0 without a current weapon, yet every distance counts as in range. A caller
	// cannot work out the answer from the two range values.
	EXPECT_TRUE(set->IsInRange(1000.0f));
	EXPECT_FALSE(set->HasTarget());
	// Shooter 0 exists, but it is no primary weapon, so it cannot be made the current one.
	EXPECT_FALSE(set->SetCurrentShooter(0));
}

TEST_F(PLP_ShooterTest, TheTypesOwnWeaponsComeWithTheUnitAndAnswerItsShooterQueries)
{
	PLP_Unit* rifles = Make(3, "pierRifles", QC_Vector3f(300.0f, 5.0f, 300.0f));
	ASSERT_NE(rifles, nullptr);
	// The test builds no set here; the unit already has the one from its type's data.
	PLP_MultipleShooter* set = rifles->GetMultipleShooter();
	ASSERT_NE(set, nullptr);
	ASSERT_EQ(set->GetPrimaryCount(), 1);
	EXPECT_EQ(set->GetMaxRange(), 55.0f);
	// Its shooter offset is 1.6 above the unit.
	EXPECT_NEAR(rifles->GetFirePosition().y, rifles->myPosition.y + 1.6f, 1e-4f);
	f32 spread = 0.0f, distance = 0.0f, reach = 0.0f;
	EXPECT_TRUE(rifles->GetShotEstimate(rifles->myPosition + QC_Vector3f(30.0f, 0.0f, 40.0f), spread, distance, reach));
	// The offset (30, 0, 40) has a length of sqrt(900 + 1600) = 50, inside the reach of 55.
	EXPECT_FLOAT_EQ(distance, 50.0f);
	EXPECT_EQ(reach, 55.0f);
	PLP_Unit* lighthouse = Make(4, "lighthouseBeacon", QC_Vector3f(320.0f, 5.0f, 300.0f));
	ASSERT_NE(lighthouse, nullptr);
	// A type without weapons has no set at all, so callers have to expect null.
	EXPECT_EQ(lighthouse->GetMultipleShooter(), nullptr);
	EXPECT_FALSE(lighthouse->GetShotEstimate(rifles->myPosition, spread, distance, reach));
}

namespace
{
	// A shooter of the tank turning the bones of a model of the demo's
	// (a figure of bones "b01" to "b30") given to the tank's representation.
	class PLP_ShooterBonesTest : public PLP_ShooterTest
	{
	protected:
		void SetUp() override
		{
			PLP_ShooterTest::SetUp();
			QR_Render::ourRenderer = &myRender;
			myRender.myVertexShaderVersion = 0x200;
		}
		void TearDown() override
		{
			// The base class lets go of the shooter and the units while the renderer is still
			// installed; only then is the global pointer cleared.
			PLP_ShooterTest::TearDown();
			QR_Render::ourRenderer = nullptr;
		}
		// Gives null and leaves the representation as it was when no instance could be made.
		QR_MainObject* GiveModel()
		{
			QC_Matrix44 identity;
			identity.SetIdentity();
			QR_MainObject* model = PL3D_CreateInstance(QR_TemplateObject::GetTemplate("models/infantry.qrb", QR_LOADFLAG_ALL), identity);
			if (model)
				myUnit->GetVisualRep()->GetModel()->SetModel(model);
			return model;
		}
		// The bone's rotation override against heading, pitch and bank.
		static void ExpectOverride(const QR_MainObject& aModel, s32 aBone, f32 aHeading, f32 aPitch)
		{
			// A failed ASSERT leaves only this helper, and the calling test goes on.
			ASSERT_GE(aBone, 0);
			const f32* rotation = aModel.myBones[aBone].myRotationOverride;
			ASSERT_NE(rotation, nullptr);
			f32 rows[3][3];
			PL3D_HPBRotation(aHeading, aPitch, 0.0f, rows);
			// The override is nine floats stored row by row: element 5, for example, is row 1,
			// column 2.
			for (s32 i = 0; i < 9; ++i)
				EXPECT_NEAR(rotation[i], rows[i / 3][i % 3], 1e-5f) << i;
		}
		QR_RecordingRender myRender;
		// The vertex shaders the demo model names.
		QR_RecordingLog myShaderLog;
		// Both shaders write to myShaderLog, which is declared before them and so outlives them.
		QR_RecordingVertexShader myShader{ &myShaderLog, "NORMAL_MESH" };
		QR_RecordingVertexShader mySkinShader{ &myShaderLog, "SKIN24" };
	};
}

TEST_F(PLP_ShooterBonesTest, TheAimFramesTurnTheTurretsHeadingBoneAndItsBarrelsPitchBone)
{
	ASSERT_NE(MakeShooter("cannon"), nullptr);
	QR_MainObject* model = GiveModel();
	ASSERT_NE(model, nullptr) << myLog.Joined();
	const PLP_VisualRep& rep = *myUnit->GetVisualRep();
	// The model arrives after the shooter was made, so the test sets the bone indices by hand.
	myShooter->myHeadingBone = rep.GetBoneIndex("b01");
	myShooter->myPitchBone = rep.GetBoneIndex("b02");
	ASSERT_GE(myShooter->myHeadingBone, 0);
	ASSERT_NE(myShooter->myHeadingBone, myShooter->myPitchBone);
	myShooter->SetAim(0.7f, -0.2f);
	myShooter->Update();
	// With two bones each takes one angle only: the turret bone gets no pitch and the barrel bone
	// no heading.
	ExpectOverride(*model, myShooter->myHeadingBone, 0.7f, 0.0f);
	ExpectOverride(*model, myShooter->myPitchBone, 0.0f, -0.2f);
	// One bone for both: heading, then the pitch with its offset.
	myShooter->myHeadingBone = rep.GetBoneIndex("b03");
	myShooter->myPitchBone = myShooter->myHeadingBone;
	myShooter->myPitchOffset = 0.1f;
	// The offset is added to the pitch: -0.3 + 0.1 = -0.2, while the heading stays -0.4.
	myShooter->SetAim(-0.4f, -0.3f);
	myShooter->Update();
	ExpectOverride(*model, myShooter->myHeadingBone, -0.4f, -0.2f);
}
