// Shots in flight on the harbor map: the blast's fall-off and wave, hit
// zones, direct hits and friendly fire, homing shots that lose their target,
// and the projectile container's lists.
#include "PLG_GameTestSupport.h"

#include "PLCO_Map.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_UnitType.h"
#include "PLG_HomingProjectileMover.h"
#include "PLG_Projectile.h"
#include "PLG_ProjectileContainer.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "QC_ImageFactory.h"
#include "QC_Matrix33.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <string>

namespace
{
	// Death parasites of the test's shots, on the game's own data types.
	const char* locShellTypes = R"(CLASS ProjectileTestShells
{
	ProjectileParasiteList myDirect
	ProjectileParasiteList myBlast
	ProjectileParasiteList mySpawner
}
)";
	// The include resolves by file name, so both texts must be on disk under the names SetUp gives
	// them before the root is loaded. The tests depend on the blast radius of 5, and the spawner
	// names a unit type that does not exist so that its death effect fails.
	const char* locShells = R"(INCLUDE types/agents.zadiv
INCLUDE projectile_shell_types.zadiv

ProjectileTestShells ProjectileTestShellData
{
	myDirect
	{
		PP_DirectDamage hit
		{
			myDamage 10
		}
	}
	myBlast
	{
		PP_BlastDamage burst
		{
			myDamage 40
			myBlastRadius 5.0
		}
	}
	mySpawner
	{
		PP_UnitSpawner drop
		{
			myUnitType noSuchUnitType
		}
	}
}
)";
}

// A match on the real map with two recording players, each on the team with its slot's number. A
// message sent to both players is therefore counted twice, which is why the expected line counts
// are 2. Shots are built by Shot(), changed where a case needs it, and handed to the container.
class PLG_ProjectileTest : public PLG_GameTest
{
protected:
	void SetUp() override
	{
		PLG_GameTest::SetUp();
		// The clock is global and the steps advance it, so it is set here to give each test the
		// same start.
		QI_Time::ourCurrentTime = 100.0f;
		LoadUnitTypes();
		ASSERT_TRUE(QC_ImageFactory::Create());
		ASSERT_TRUE(PLCO_Map::Create(myMission)) << myLog.Joined();
		// The temporary streams die at the end of their statements, which closes and flushes both
		// files before Ice::Create reads them.
		std::ofstream("projectile_shell_types.zadiv", std::ios::binary) << locShellTypes;
		std::ofstream("projectile_shells.zadiv", std::ios::binary) << locShells;
		myShells.Reset(Ice::Create("projectile_shells.ice"));
		ASSERT_NE(myShells.Get(), nullptr) << myLog.Joined();
		ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
		// Slot and team get the same number here. Spawn() and Shot() rely on that when they derive
		// one from the other.
		for (u8 slot = 1; slot <= 2; ++slot)
		{
			PLG_RecordingPlayer& player = JoinWithLines(slot);
			ASSERT_TRUE(myGame->PlayerJoinTeam(&player, slot, true, false));
		}
		PLG_Projectile::SetBlastTest(false);
	}
	// The game goes first, because its shots were given bare pointers into myShells and fly over
	// the map. Both must outlive it. The blast test switch is static and would carry over into the
	// next test if it stayed on.
	void TearDown() override
	{
		myGame.reset();
		myShells.Reset(nullptr);
		PLCO_Map::Release();
		PLG_Projectile::SetBlastTest(false);
		PLG_GameTest::TearDown();
	}

	PLG_ProjectileContainer& Projectiles() { return myGame->GetProjectiles(); }
	const Ice* Parasites(const char* aName) const
	{
		// The inner lookup finds the shell instance, the outer one the parasite list in it. The
		// result points into the tree owned by myShells and is valid until that is reset.
		return Ice::GetMember(Ice::GetMember(myShells, "ProjectileTestShellData", Ice::FAIL_LOG), aName, Ice::FAIL_LOG);
	}
	// The ground under (aX, aZ), raised by aHeight.
	static QC_Vector3f Ground(f32 aX, f32 aZ, f32 aHeight = 0.0f)
	{
		// The height is relative to the terrain, so a shot started at 3 has the same drop wherever
		// it is placed. The map must exist before this is called.
		return QC_Vector3f(aX, PLCO_Map::GetInstance()->GetGroundY(aX, aZ, false, true) + aHeight, aZ);
	}
	// A unit of player slot aSlot standing at (aX, aZ).
	PLG_Unit* Spawn(u32 aSlot, f32 aX, f32 aZ)
	{
		PLG_Unit::CreateArgs args;
		args.myType = myTypes->GetUnitTypeByName("dockEngineers");
		args.myOwner = myGame->GetPlayers().GetSlot(aSlot);
		args.myPosition = Ground(aX, aZ);
		args.myPlacementMode = 0;
		args.mySpawnSource = PLG_UnitContainer::SPAWN_SOURCE_SCRIPT;
		PLG_Unit* unit = myGame->GetUnits().CreateUnit(args);
		// A failed creation is passed on as null for the caller to assert on. The team is set by
		// hand, equal to the slot.
		if (unit)
			unit->SetTeam(s32(aSlot));
		return unit;
	}
	// A shot of aShooter's (null: none) from aStart at aVelocity.
	PLG_IShooterProjectiles::Shot Shot(const PLG_Unit* aShooter, const QC_Vector3f& aStart, const QC_Vector3f& aVelocity,
		const char* aParasites = "myDirect") const
	{
		PLG_IShooterProjectiles::Shot shot;
		// The casts give both branches one type, so the enumerator does not widen the result to
		// int.
		shot.myUnitId = aShooter ? aShooter->GetUnitId() : u16(PLG_ProjectileValues::NO_UNIT);
		shot.myStart = aStart;
		shot.myVelocity = aVelocity;
		// The slot is read from the shooter's team, which works because the fixture keeps the two
		// equal. A shot without a shooter belongs to the game; tests that need a player as its
		// owner overwrite myPlayerSlot afterwards.
		shot.myPlayerSlot = aShooter ? u8(aShooter->GetTeam()) : u8(PLG_ProjectileValues::GAME_SLOT);
		shot.myParasites = Parasites(aParasites);
		return shot;
	}
	// Steps until no shot flies (at most aSteps steps of 0.05 s).
	void FlyOut(s32 aSteps = 40)
	{
		// The default limit is 40 * 0.05 = 2 s. Reaching it is not a failure here, so callers that
		// depend on the shot being gone check the count themselves. A failed assertion leaves only
		// this helper, not the test.
		for (s32 i = 0; i < aSteps && Projectiles().CountProjectiles() > 0; ++i)
			ASSERT_EQ(Step(0.05f), 0) << myLog.Joined();
	}
	u32 CountLines(const char* aPrefix) const
	{
		// The text may stand anywhere in a line, and the lines of all recording players are added
		// up. Nothing is cleared, so a later call counts the earlier lines again.
		u32 count = 0;
		for (const std::unique_ptr<PLG_RecordingPlayer>& player : myLinePlayers)
			for (const std::string& line : player->myLines)
				count += line.find(aPrefix) != std::string::npos ? 1u : 0u;
		return count;
	}

	// Owns the loaded root: the old one is deleted before the new one is taken. Null is a legal
	// state, both for a failed load and after TearDown, and makes the destructor do nothing.
	struct IceHolder
	{
		~IceHolder() { Reset(nullptr); }
		void Reset(Ice* aRoot)
		{
			if (myRoot)
				Ice::Delete(myRoot);
			myRoot = aRoot;
		}
		Ice* Get() const { return myRoot; }
		// Lets the holder be passed straight to Ice::GetMember.
		operator const Ice*() const { return myRoot; }
		Ice* myRoot = nullptr;
	};
	IceHolder myShells;
};

// The functions under test are static and take plain numbers, so these tests need no fixture, map
// or game.
TEST(PLG_ProjectileBlast, FallOffAndWaveDelayFollowTheTable)
{
	struct Case
	{
		f32 myDistance;
		f32 myRadius;
		bool myBlastTestFlag;
		f32 myFalloff;
	};
	// The normal rule is linear, 1 - distance / radius: 2.5 of 10 leaves 0.75. The blast test rule
	// ignores the radius, so distance 20 still gives 1 / 20 = 0.05 although the radius is 10, and
	// its cap at 1 covers distance 0.
	const Case cases[] = {
		{0.0f, 10.0f, false, 1.0f},   // at the centre: full damage
		{2.5f, 10.0f, false, 0.75f},
		{5.0f, 10.0f, false, 0.5f},
		{10.0f, 10.0f, false, 0.0f},  // at the edge: nothing
		{14.0f, 10.0f, false, 0.0f},  // beyond it: nothing, never negative
		{3.0f, 0.0f, false, 0.0f},    // no radius
		{0.0f, 10.0f, true, 1.0f},    // "blasttest": min(1, 1 / s)
		{0.5f, 10.0f, true, 1.0f},
		{1.0f, 10.0f, true, 1.0f},
		{4.0f, 10.0f, true, 0.25f},
		{20.0f, 10.0f, true, 0.05f},
	};
	for (const Case& c : cases)
		EXPECT_FLOAT_EQ(PLG_Projectile::GetBlastFalloff(c.myDistance, c.myRadius, c.myBlastTestFlag), c.myFalloff)
			<< "distance " << c.myDistance << " radius " << c.myRadius << " blasttest " << c.myBlastTestFlag;

	struct DelayCase
	{
		f32 myDistance;
		f32 mySpeed;
		f32 myDelay;
	};
	// The delay is distance / speed, as in 10 / 40 = 0.25 s. A negative speed has to give 0 too:
	// 30 / -5 would put the wave's arrival 6 s in the past.
	const DelayCase delays[] = {
		{30.0f, 15.0f, 2.0f},  // the default wave reaches 30 units in 2 s
		{0.0f, 15.0f, 0.0f},
		{10.0f, 40.0f, 0.25f},
		{30.0f, 0.0f, 0.0f},   // no speed: refused as a divisor, the wave is there at once
		{30.0f, -5.0f, 0.0f},
	};
	for (const DelayCase& c : delays)
		EXPECT_FLOAT_EQ(PLG_Projectile::GetBlastDelay(c.myDistance, c.mySpeed), c.myDelay) << "distance " << c.myDistance << " speed " << c.mySpeed;
	// Here a speed of 0 means the default of 15, while GetBlastDelay takes 0 literally and returns
	// no delay. Data values therefore have to pass through GetBlastSpeedOf first.
	EXPECT_FLOAT_EQ(PLG_Projectile::GetBlastSpeedOf(0.0f), 15.0f) << "a blast speed of 0 is the default";
	EXPECT_FLOAT_EQ(PLG_Projectile::GetBlastSpeedOf(25.0f), 25.0f);
}

TEST(PLG_ProjectileBlast, HitZonesFollowTheNormalInTheObjectsFrame)
{
	struct Case
	{
		const char* myName;
		f32 myHeading;
		QC_Vector3f myNormal;
		s32 myZone;
	};
	// A quarter turn in radians.
	const f32 quarter = 1.5707964f;
	// Normals are given in world space and need not have unit length. A side wins over the top
	// when the normal leans more sideways than up, as 1 against 0.9. On an exact diagonal front
	// and back win over right and left, and a zero normal falls to the front.
	const Case cases[] = {
		{"front", 0.0f, QC_Vector3f(0.0f, 0.0f, 1.0f), PLG_Projectile::HIT_ZONE_FRONT},
		{"back", 0.0f, QC_Vector3f(0.0f, 0.0f, -1.0f), PLG_Projectile::HIT_ZONE_BACK},
		{"right", 0.0f, QC_Vector3f(1.0f, 0.0f, 0.0f), PLG_Projectile::HIT_ZONE_RIGHT},
		{"left", 0.0f, QC_Vector3f(-1.0f, 0.0f, 0.0f), PLG_Projectile::HIT_ZONE_LEFT},
		{"top", 0.0f, QC_Vector3f(0.2f, 1.0f, 0.1f), PLG_Projectile::HIT_ZONE_TOP},
		{"bottom", 0.0f, QC_Vector3f(0.0f, -3.0f, 1.0f), PLG_Projectile::HIT_ZONE_BOTTOM},
		{"steep side, not top", 0.0f, QC_Vector3f(1.0f, 0.9f, 0.0f), PLG_Projectile::HIT_ZONE_RIGHT},
		{"diagonal, just past the front's limit", 0.0f, QC_Vector3f(1.0f, 0.0f, 1.0f), PLG_Projectile::HIT_ZONE_FRONT},
		{"diagonal behind", 0.0f, QC_Vector3f(-1.0f, 0.0f, -1.0f), PLG_Projectile::HIT_ZONE_BACK},
		{"heading a quarter: the world's x is its front", quarter, QC_Vector3f(1.0f, 0.0f, 0.0f), PLG_Projectile::HIT_ZONE_FRONT},
		{"heading a quarter: the world's z is its left", quarter, QC_Vector3f(0.0f, 0.0f, 1.0f), PLG_Projectile::HIT_ZONE_LEFT},
		{"no normal", 0.0f, QC_Vector3f(0.0f, 0.0f, 0.0f), PLG_Projectile::HIT_ZONE_FRONT},
	};
	for (const Case& c : cases)
		EXPECT_EQ(PLG_Projectile::GetHitZone(QC_Matrix33::YRotation(c.myHeading), c.myNormal), c.myZone) << c.myName;
}

TEST_F(PLG_ProjectileTest, AShotWaitsOneUpdateThenHitsTheUnitAheadAndNeverItsShooter)
{
	PLG_Unit* shooter = Spawn(1, 300.0f, 300.0f);
	PLG_Unit* target = Spawn(2, 312.0f, 300.0f);
	ASSERT_TRUE(shooter && target) << myLog.Joined();
	const s32 shooterHealth = shooter->GetHealth();
	const s32 targetHealth = target->GetHealth();
	// Fired from the shooter's centre, so the first segment starts inside it.
	const QC_Vector3f start = shooter->GetWorldCentre();
	// At 60 per second a step of 0.05 s covers 3 units, so the target 12 ahead is reached after
	// about four moving steps.
	ASSERT_TRUE(Projectiles().CreateStraightProjectile(Shot(shooter, start, QC_Vector3f(60.0f, 0.0f, 0.0f))));
	EXPECT_EQ(CountLines("ProjectileStraightCreate("), 2u) << "both players hear of the shot";
	ASSERT_EQ(Step(0.05f), 0);
	ASSERT_EQ(Projectiles().GetList(PLG_ProjectileContainer::LIST_STRAIGHT).Count(), 1);
	// Exact equality is meant: the waiting update must leave the position untouched, not merely
	// close.
	EXPECT_EQ(Projectiles().GetList(PLG_ProjectileContainer::LIST_STRAIGHT)[0]->GetPosition().x, start.x) << "the first update moves nothing";
	FlyOut();
	EXPECT_EQ(Projectiles().CountProjectiles(), 0);
	EXPECT_LT(target->GetHealth(), targetHealth) << myLog.Joined();
	EXPECT_EQ(shooter->GetHealth(), shooterHealth);
	// The shooter is left out of line tests by a counter, which has to return to zero however many
	// segments the flight had. A remainder would leave the unit out of later tests.
	EXPECT_EQ(shooter->GetIgnoreLineTestsCount(), 0) << "the shooter takes part in collision tests again";
}

TEST_F(PLG_ProjectileTest, DirectHitsOnTheOwnTeamLandOnlyForBallisticShotsAndShotsPassTheirShootersFriends)
{
	struct Case
	{
		const char* myName;
		bool myBallisticFlag;
		bool myShooterFlag;
		bool myDamagedFlag;
	};
	// The last two cases are both ballistic and differ in the shooter alone, so the third shows
	// that passing a friend takes precedence over the ballistic rule.
	const Case cases[] = {
		{"straight shot of the team's player", false, false, false},
		{"ballistic shot of the team's player", true, false, true},
		{"a unit's shot passes a friend", true, true, false},
	};
	// Earlier pairs stay on the map, so each case moves on by 12 (260, 272, 284) to keep them out
	// of its line of fire.
	f32 z = 260.0f;
	for (const Case& c : cases)
	{
		PLG_Unit* shooter = Spawn(1, 300.0f, z);
		PLG_Unit* friendUnit = Spawn(1, 312.0f, z);
		ASSERT_TRUE(shooter && friendUnit) << c.myName << myLog.Joined();
		z += 12.0f;
		const s32 health = friendUnit->GetHealth();
		// Straight down onto the friend.
		QC_Vector3f start = friendUnit->GetWorldCentre();
		// Four above the centre at 60 per second is at most two moving steps. The shooter stands
		// 12 to the side, so it cannot be what the shot meets.
		start.y += 4.0f;
		PLG_IShooterProjectiles::Shot shot = Shot(c.myShooterFlag ? shooter : nullptr, start, QC_Vector3f(0.0f, -60.0f, 0.0f));
		// Without a shooter the shot would belong to the game and the own-team rule would not be
		// tested. Slot 1 makes it the friend's team in all three cases.
		shot.myPlayerSlot = 1;
		ASSERT_TRUE(c.myBallisticFlag ? Projectiles().CreateBallisticProjectile(shot) : Projectiles().CreateStraightProjectile(shot)) << c.myName;
		FlyOut();
		EXPECT_EQ(friendUnit->GetHealth() < health, c.myDamagedFlag) << c.myName;
	}
}

TEST_F(PLG_ProjectileTest, ABlastDamagesOnlyWithinItsRadiusAndItsWaveArrivesAfterDistanceOverSpeed)
{
	// With the impact at x = 300 the units stand 3 and 8 away, on either side of the blast radius
	// of 5.
	PLG_Unit* near = Spawn(2, 303.0f, 300.0f);
	PLG_Unit* outside = Spawn(2, 308.0f, 300.0f);
	ASSERT_TRUE(near && outside) << myLog.Joined();
	const s32 nearHealth = near->GetHealth();
	const s32 outsideHealth = outside->GetHealth();
	// A shot of nobody's that lands beside the units (blast radius 5).
	const QC_Vector3f impact = Ground(300.0f, 300.0f, 0.5f);
	ASSERT_TRUE(Projectiles().CreateStraightProjectile(Shot(nullptr, Ground(300.0f, 300.0f, 3.0f), QC_Vector3f(0.0f, -60.0f, 0.0f), "myBlast")));
	FlyOut();
	EXPECT_EQ(CountLines("SpawnExplosion("), 2u) << myLog.Joined();
	const QC_Vector3f centre = near->GetWorldCentre();
	const f32 distance = std::sqrt((centre.x - impact.x) * (centre.x - impact.x) + (centre.z - impact.z) * (centre.z - impact.z));
	ASSERT_LT(distance, 5.0f);
	// This must be checked before any further step. FlyOut returns in the step in which the shot
	// goes, while a wave over 3 units needs 3 / 15 = 0.2 s, or four steps.
	EXPECT_EQ(near->GetHealth(), nearHealth) << "the wave needs distance / 15 seconds";
	// Ten steps are 0.5 s, longer than the 5 / 15 = 0.33 s the wave needs to the edge of its
	// radius. A unit still unharmed afterwards was not merely waiting for it.
	for (s32 i = 0; i < 10; ++i)
		ASSERT_EQ(Step(0.05f), 0);
	EXPECT_LT(near->GetHealth(), nearHealth) << myLog.Joined();
	EXPECT_EQ(outside->GetHealth(), outsideHealth) << "beyond the radius";
}

TEST_F(PLG_ProjectileTest, AHomingShotWhoseTargetIsRemovedFliesOnUnguided)
{
	PLG_Unit* target = Spawn(2, 340.0f, 300.0f);
	ASSERT_NE(target, nullptr) << myLog.Joined();
	const u16 targetId = target->GetUnitId();
	// The target is held by unit id and looked up on each query. Once the unit is removed the
	// query returns false instead of reaching for a unit that is gone.
	PLG_HomingProjectileMover::UnitTarget unitTarget(targetId);
	QC_Vector3f position;
	ASSERT_TRUE(unitTarget.GetPosition(position));
	EXPECT_FLOAT_EQ(position.x, target->GetWorldCentre().x);
	PLG_HomingProjectileMover::UnitTarget none(PLG_ProjectileValues::NO_UNIT);
	EXPECT_FALSE(none.GetPosition(position)) << "512 never resolves";

	ASSERT_TRUE(Projectiles().CreateHomingProjectileAtUnit(Shot(nullptr, Ground(300.0f, 300.0f, 20.0f), QC_Vector3f(10.0f, 0.0f, 0.0f), "myBlast"),
		targetId, 90.0f));
	// One homing shot on its way counts as 1 on its target.
	EXPECT_FLOAT_EQ(target->GetIncomingFire(), 1.0f);
	EXPECT_EQ(CountLines("ProjectileHomingUnitCreate("), 2u);
	ASSERT_TRUE(myGame->GetUnits().RemoveUnit(targetId, true));
	EXPECT_FALSE(unitTarget.GetPosition(position));
	// The pointer is taken before the steps and read after them, which is valid only while the
	// container keeps the shot. The count is asserted first for that reason.
	const PLG_Projectile* shot = Projectiles().GetList(PLG_ProjectileContainer::LIST_HOMING)[0];
	// Eight steps are 0.4 s, about 4 units at 10 per second. With the target 40 away and the start
	// 20 above the ground, the shot has nothing to hit in that time.
	for (s32 i = 0; i < 8; ++i)
		ASSERT_EQ(Step(0.05f), 0);
	ASSERT_EQ(Projectiles().GetList(PLG_ProjectileContainer::LIST_HOMING).Count(), 1) << "it flies on";
	EXPECT_GT(shot->GetPosition().x, 300.0f);
}

TEST_F(PLG_ProjectileTest, FindInRadiusCollectsOnlyHomingShotsAndAnAntiProjectileRemovesOne)
{
	// All three shots share start and velocity, so only their kind can decide which one is found.
	// No step is run, so they stay at z = 500.
	const QC_Vector3f start = Ground(500.0f, 500.0f, 30.0f);
	const QC_Vector3f velocity(0.0f, 0.0f, 5.0f);
	ASSERT_TRUE(Projectiles().CreateStraightProjectile(Shot(nullptr, start, velocity)));
	ASSERT_TRUE(Projectiles().CreateBallisticProjectile(Shot(nullptr, start, velocity)));
	ASSERT_TRUE(Projectiles().CreateHomingProjectileAtPosition(Shot(nullptr, start, velocity), Ground(500.0f, 600.0f), 30.0f));
	QC_GrowingArray<PLG_Projectile*> found;
	ASSERT_TRUE(found.Init(4, 4));
	EXPECT_FALSE(Projectiles().FindInRadius(10.0f, 600.0f, 600.0f, found));
	// The centre is 5 away in z, inside the radius of 10. With the radius at exactly 5 the same
	// shot is no longer found, so the comparison is strict.
	ASSERT_TRUE(Projectiles().FindInRadius(10.0f, 500.0f, 505.0f, found));
	ASSERT_EQ(found.Count(), 1);
	EXPECT_EQ(found[0], Projectiles().GetList(PLG_ProjectileContainer::LIST_HOMING)[0]);
	EXPECT_FALSE(Projectiles().FindInRadius(5.0f, 500.0f, 505.0f, found)) << "the edge is outside";

	// The array still holds the shot from the successful search; the failed one after it must not
	// have emptied it. The id is read now because the shot is removed by the next call.
	const u32 id = found[0]->GetId();
	Projectiles().AntiProjectile(found[0]);
	EXPECT_EQ(CountLines(("AntiProjectile(" + std::to_string(id) + ")").c_str()), 2u);
	EXPECT_EQ(Projectiles().CountProjectiles(), 2);
	// This shot lives on the stack, so the container must not delete it. The count stays at the 2
	// lines of the first removal, which shows that nothing was announced either.
	PLG_Projectile stranger(12345);
	Projectiles().AntiProjectile(&stranger);
	EXPECT_EQ(CountLines("AntiProjectile("), 2u) << "a shot the container does not hold is left alone";
}

TEST_F(PLG_ProjectileTest, RemovingAPlayersProjectilesKeepsTheOthersAndShotsFinishingTogetherAllGo)
{
	const QC_Vector3f velocity(0.0f, 0.0f, 5.0f);
	// Owners alternate, so the removal has to take entries out from between others without
	// skipping any or stopping early.
	for (u8 slot : {u8(1), u8(2), u8(1), u8(2)})
	{
		PLG_IShooterProjectiles::Shot shot = Shot(nullptr, Ground(300.0f + 10.0f * slot, 330.0f, 30.0f), velocity);
		shot.myPlayerSlot = slot;
		ASSERT_TRUE(Projectiles().CreateStraightProjectile(shot));
	}
	Projectiles().RemovePlayerProjectiles(1);
	ASSERT_EQ(Projectiles().CountProjectiles(), 2);
	for (const PLG_Projectile* projectile : Projectiles().GetList(PLG_ProjectileContainer::LIST_STRAIGHT))
		EXPECT_TRUE(projectile->BelongsToPlayer(2));

	// A player who leaves the match takes its shots in flight with it.
	myGame->GetPlayers().RemovePlayer(2, "left", false);
	ASSERT_EQ(Projectiles().CountProjectiles(), 2) << "the leaving player's shots fly until its record goes";
	// The player's record, and with it the shots, goes in this status check and not in
	// RemovePlayer.
	ASSERT_TRUE(myGame->GetPlayers().CheckPlayerStatus());
	EXPECT_EQ(Projectiles().CountProjectiles(), 0);

	// Two that fall into the ground in the same step.
	Projectiles().Clear();
	// At 200 per second a step covers 10 units and the ground is 1 below, so both shots land in
	// their first moving step.
	for (s32 i = 0; i < 2; ++i)
		ASSERT_TRUE(Projectiles().CreateStraightProjectile(Shot(nullptr, Ground(300.0f + 5.0f * i, 330.0f, 1.0f), QC_Vector3f(0.0f, -200.0f, 0.0f))));
	ASSERT_EQ(Step(0.05f), 0);
	EXPECT_EQ(Projectiles().CountProjectiles(), 2) << "the first update moves nothing";
	// The loop stops as soon as the count is no longer 2. If one shot were left behind, the count
	// would be 1 and the check below would fail instead of waiting for the second.
	for (s32 i = 0; i < 5 && Projectiles().CountProjectiles() == 2; ++i)
		ASSERT_EQ(Step(0.05f), 0);
	EXPECT_EQ(Projectiles().CountProjectiles(), 0) << "both went in the same step";
}

TEST_F(PLG_ProjectileTest, HitEffectNamesAndOwnerTeamsAndAFailingSpawnerAreHandled)
{
	// 0 is a valid index; a missing name is -1. Callers must not take 0 for "no effect".
	EXPECT_EQ(Projectiles().GetHitEffectIndex("BIG_SHELL"), 0);
	EXPECT_GT(Projectiles().GetHitEffectIndex("NUKE"), 0);
	EXPECT_EQ(Projectiles().GetHitEffectIndex("big_shell"), -1) << "names are exact";
	EXPECT_EQ(Projectiles().GetHitEffectIndex("noSuchEffect"), -1);
	EXPECT_EQ(Projectiles().GetHitEffectIndex("noSuchEffect"), -1) << "again, from the cache";
	EXPECT_EQ(Projectiles().GetShooterHitEffectIndex(PLG_ProjectileValues::NO_UNIT, 0), -1);

	struct Case
	{
		const char* myName;
		u8 mySlot;
		s32 myTeam;
	};
	const Case cases[] = {
		{"the second player's shot", 2, 2},
		{"the game's own shot", PLG_ProjectileValues::GAME_SLOT, 0},
		{"a shot of an empty slot", 7, 0},
	};
	for (const Case& c : cases)
	{
		PLG_IShooterProjectiles::Shot shot = Shot(nullptr, Ground(320.0f, 330.0f, 1.0f), QC_Vector3f(0.0f, -200.0f, 0.0f), "mySpawner");
		shot.myPlayerSlot = c.mySlot;
		ASSERT_TRUE(Projectiles().CreateStraightProjectile(shot));
		// Index 0 is this case's shot because the one before it has already been removed.
		EXPECT_EQ(Projectiles().GetList(PLG_ProjectileContainer::LIST_STRAIGHT)[0]->GetOwnerTeam(), c.myTeam) << c.myName;
		// Cleared per case, so the counts below refer to this shot alone.
		myLog.Clear();
		FlyOut();
		EXPECT_EQ(Projectiles().CountProjectiles(), 0) << c.myName << ": removed also when its effects failed";
		EXPECT_EQ(myLog.CountContaining("PLG_Projectile::ExecuteDeathParasites(PP_UNITSPAWNER): invalid unit type 'noSuchUnitType'"), 1) << c.myName;
		// The failure is logged once by the effect and once by the update. A count of 1 also shows
		// that a failed shot is not run again in the next step.
		EXPECT_EQ(myLog.CountContaining("PLG_Projectile::Update(): ExecuteDeathParasites() failed"), 1) << c.myName;
	}
}

TEST_F(PLG_ProjectileTest, ASavedHomingShotFliesOnAsTheOriginalAndABadRecordIsRefused)
{
	PLG_Unit* target = Spawn(2, 340.0f, 300.0f);
	ASSERT_NE(target, nullptr) << myLog.Joined();
	PLG_IShooterProjectiles::Shot shot = Shot(nullptr, Ground(300.0f, 300.0f, 20.0f), QC_Vector3f(10.0f, 0.0f, 0.0f));
	// A record names the ammunition by a path inside a unit type. The test's shells belong to
	// none, so this shot carries no parasites.
	shot.myParasites = nullptr;
	ASSERT_TRUE(Projectiles().CreateHomingProjectileAtUnit(shot, target->GetUnitId(), 90.0f));
	// One waiting step and two moving ones, so the record is taken in the middle of the flight.
	for (s32 i = 0; i < 3; ++i)
		ASSERT_EQ(Step(0.05f), 0);
	const PLG_Projectile* original = Projectiles().GetList(PLG_ProjectileContainer::LIST_HOMING)[0];
	PLCO_PersistentDynamicMember record("PLG_Projectile", original->GetId() + 1);
	ASSERT_TRUE(original->Persist(record, PLG_ProjectileContainer::LIST_HOMING));

	const PLG_ProjectileServices services{myGame.get(), &myGame->GetPlayers(), myTypes, nullptr};
	// Starts at a value that is no list, so the check below proves that Restore wrote it.
	s32 list = -1;
	std::unique_ptr<PLG_Projectile> copy(PLG_Projectile::Restore(record, services, list));
	ASSERT_NE(copy, nullptr) << myLog.Joined();
	EXPECT_EQ(list, PLG_ProjectileContainer::LIST_HOMING);
	EXPECT_EQ(copy->GetId(), original->GetId());
	EXPECT_EQ(copy->GetOwnerTeam(), original->GetOwnerTeam());
	// Only the two movers are advanced, because the copy is not in the container and a game step
	// would move the original alone. The clock is therefore set by hand, once per round for both.
	for (s32 i = 0; i < 5; ++i)
	{
		QI_Time::ourCurrentTime += 0.05f;
		QI_Time::ourElapsedTime = 0.05f;
		PLCO_ProjectileMover* movers[2] = {const_cast<PLCO_ProjectileMover*>(original->GetMover()),
			const_cast<PLCO_ProjectileMover*>(copy->GetMover())};
		for (PLCO_ProjectileMover* mover : movers)
			mover->Move();
		// Compared exactly: a value rounded while being saved would make the paths drift apart,
		// and a tolerance could hide that.
		EXPECT_EQ(movers[0]->GetPosition().x, movers[1]->GetPosition().x) << "step " << i;
		EXPECT_EQ(movers[0]->GetPosition().y, movers[1]->GetPosition().y) << "step " << i;
		EXPECT_EQ(movers[0]->GetVelocity().z, movers[1]->GetVelocity().z) << "step " << i;
	}

	// One parameter changed (null: left out) gives no shot, never a crash;
	// the ammunition's path is looked up in a real unit type.
	const std::string typeKey = std::to_string(s32(target->GetType()->GetNameHash()));
	struct Case
	{
		const char* myName;
		const char* myValue;
	};
	// The values cover a parameter left out, text that is no number, "nan", which parses but is
	// not finite, and well-formed values that are refused for what they say.
	const Case cases[] = {
		{"list", nullptr},
		{"list", "3"},
		{"owner", "16"},
		{"position.x", "nan"},
		{"expiry", "soon"},
		{"speed", nullptr},
		{"supportId", "12345"},
		{"parasites", "99.0"},
	};
	for (const Case& c : cases)
	{
		const bool pathFlag = std::string(c.myName) == "parasites";
		// The good record's key is kept, so the key cannot be the cause of a refusal.
		PLCO_PersistentDynamicMember bad("PLG_Projectile", record.GetKey());
		// The saved shot has no ammunition, so the bad path is added together with a real unit
		// type. The refusal then comes from the path and not from the type.
		if (pathFlag)
		{
			bad.AddStringParameter("parasites", c.myValue);
			bad.AddStringParameter("unitType", typeKey.c_str());
		}
		// The other parameters are copied unchanged and in order, and the bad value takes its
		// parameter's place. A parameter named "parasites" in the good record is dropped, as its
		// replacement was added above.
		for (s32 i = 0; i < record.GetParameterCount(); ++i)
		{
			const PLCO_PersistentDynamicMember::Parameter& parameter = record.GetParameterAt(i);
			if (!(parameter.myName == c.myName))
				bad.AddStringParameter(parameter.myName.GetText(), parameter.myValue.GetText());
			else if (c.myValue && !pathFlag)
				bad.AddStringParameter(c.myName, c.myValue);
		}
		// Held by a smart pointer so that a shot made against expectation is still freed when the
		// check fails.
		std::unique_ptr<PLG_Projectile> refused(PLG_Projectile::Restore(bad, services, list));
		EXPECT_EQ(refused, nullptr) << c.myName << " = " << (c.myValue ? c.myValue : "(none)");
	}
	EXPECT_NE(myLog.Joined().find("has no valid"), std::string::npos);
}
