// Seers and stealth on the harbor's unit types: who marks whom into a
// team's visibility set, and how stealth shrinks an enemy's view.
#include "PLG_GameTestSupport.h"
#include "PLG_PlacedUnits.h"
#include "PLCO_PersistenceManager.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_UnitType.h"
#include "PLG_Seer.h"
#include "PLG_Stealth.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "PLG_UnitRelations.h"
#include "PLG_Weather.h"
#include "TVNG_GameObject_Static.h"
#include "TVNO_CollisionObject_AABB.h"
#include "TVNG_LOSAreaList.h"

#include <limits>
#include <string>
#include <vector>

namespace
{
	class PLG_SightTest : public PLG_GameTest
	{
	protected:
		void SetUp() override
		{
			PLG_GameTest::SetUp();
			LoadUnitTypes();
			ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
			for (u8 slot = 1; slot <= 2; ++slot)
			{
				PLCO_RecordingPlayer& player = Join(slot);
				ASSERT_TRUE(myGame->PlayerJoinTeam(&player, slot, true, false));
			}
		}
		void TearDown() override
		{
			PLG_Unit::ourForestMap = nullptr;
			PLG_GameTest::TearDown();
		}

		// A unit of aType for the player of aSlot (team aSlot; 0: no owner)
		// placed exactly at (aX, 0, aZ).
		PLG_Unit* Spawn(const char* aType, u32 aSlot, f32 aX, f32 aZ)
		{
			PLG_Unit* unit = PLG_SpawnPlaced(*myGame, *myTypes, aType, aSlot, aX, aZ);
			EXPECT_NE(unit, nullptr) << aType << myLog.Joined();
			return unit;
		}

		// What aSeer's unit marks into an empty set.
		PLCO_BitArray Look(PLG_Unit& aSeer)
		{
			PLCO_BitArray set;
			PLG_Seer* seer = PLG_Seer::Of(aSeer);
			EXPECT_NE(seer, nullptr);
			if (seer)
				seer->See(set);
			return set;
		}
	};
}

TEST_F(PLG_SightTest, AStealthyUnitIsSeenOnlyWithinTheViewRangeLessItsStealth)
{
	PLG_Unit* seer = Spawn("duneRifles", 2, 500.0f, 500.0f);
	ASSERT_NE(seer, nullptr);
	const f32 view = seer->GetViewRange();
	ASSERT_GT(view, 40.0f);
	// The pier squad's leader hides 35 world units of the view; a rifleman
	// without stealth does not. Both stand 1 unit beyond the shrunk range,
	// a second leader 1 unit inside it.
	const f32 reach = view - 35.0f;
	PLG_Unit* hiddenLeader = Spawn("pierSquad", 1, 500.0f + reach + 1.0f, 500.0f);
	PLG_Unit* seenLeader = Spawn("pierSquad", 1, 500.0f, 500.0f - (reach - 1.0f));
	PLG_Unit* rifleman = Spawn("pierRifles", 1, 500.0f - (reach + 1.0f), 500.0f);
	ASSERT_TRUE(hiddenLeader && seenLeader && rifleman);
	ASSERT_NE(PLG_Stealth::Of(*hiddenLeader), nullptr);
	EXPECT_EQ(PLG_Stealth::Of(*hiddenLeader)->GetStealth(), 35.0f);

	TVNG_LOSAreaList& sight = myGame->GetPlayers().GetLOSAreas();
	sight.RebuildTeamVisibility(myGame->GetUnits(), QI_Time::ourCurrentTime);
	EXPECT_FALSE(sight.IsSeenByTeam(2, hiddenLeader->GetUnitId()));
	EXPECT_TRUE(sight.IsSeenByTeam(2, seenLeader->GetUnitId()));
	EXPECT_TRUE(sight.IsSeenByTeam(2, rifleman->GetUnitId()));
	EXPECT_TRUE(hiddenLeader->IsSeenByTeam(1));

	// A shot gives the leader away for the fall-off time: 35 - 30 leaves 5.
	PLG_Stealth::Of(*hiddenLeader)->OnFired(QI_Time::ourCurrentTime);
	sight.RebuildTeamVisibility(myGame->GetUnits(), QI_Time::ourCurrentTime);
	EXPECT_TRUE(sight.IsSeenByTeam(2, hiddenLeader->GetUnitId()));
}

TEST_F(PLG_SightTest, AShotTheStealthStillCountsIsKeptByASaveAndADamagedOneRefused)
{
	// Two pier squad leaders (35 of stealth, 30 of it lost for 6 s after a
	// shot): one fired 1 s before the save, one never. Without owners, so
	// that the load needs no players.
	for (s32 i = 0; i < 8; ++i)
		ASSERT_EQ(Step(), 0);
	PLG_Unit* fired = Spawn("pierSquad", 0, 400.0f, 400.0f);
	PLG_Unit* quiet = Spawn("pierSquad", 0, 450.0f, 400.0f);
	ASSERT_TRUE(fired && quiet);
	const u16 firedId = fired->GetUnitId();
	const u16 quietId = quiet->GetUnitId();
	const f32 savedNow = QI_Time::ourCurrentTime;
	PLG_Stealth::Of(*fired)->OnFired(savedNow - 1.0f);
	const std::string path = SaveToFile();
	ASSERT_FALSE(path.empty()) << myLog.Joined();

	myGame.reset();
	ASSERT_TRUE(StartLoadFromFile(path)) << myLog.Joined();
	ASSERT_NE(MakeGame(true), nullptr) << myLog.Joined();
	ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << myLog.Joined();
	QI_Time::ourCurrentTime = savedNow;
	PLG_Unit& loaded = *myGame->GetUnits().GetUnit(firedId);
	EXPECT_EQ(PLG_Stealth::Of(loaded)->GetStealth(), 5.0f);
	EXPECT_EQ(PLG_Stealth::Of(loaded)->GetFiredUntil(), savedNow + 5.0f);
	EXPECT_EQ(PLG_Stealth::Of(*myGame->GetUnits().GetUnit(quietId))->GetFiredUntil(), 0.0f);

	for (const f32 left : {-1.0f, std::numeric_limits<f32>::quiet_NaN()})
	{
		PLCO_PersistentDynamicMember record("PLG_Unit::State", loaded.GetInstanceId());
		loaded.WriteStateRecord(record);
		record.AddFloatParameter("stealthShotLeft", left);
		EXPECT_FALSE(loaded.CreateDynamicMember(record)) << left;
	}
}

TEST_F(PLG_SightTest, PerceptionIsStrictAndAClosedConeSeesNothingBeyondIt)
{
	// The pier squad's leader perceives 20 units around it; with directional
	// view on and the cone closed (cosine 1) that is all it sees.
	PLG_Unit* seer = Spawn("pierSquad", 1, 300.0f, 300.0f);
	ASSERT_NE(seer, nullptr);
	seer->SetBodyHeading(0.0f);
	seer->SetDirectionalView(true, 1.0f);
	struct Case
	{
		f32 myAhead;
		bool mySeenFlag;
	};
	const Case cases[] = {
		{ 19.5f, true },
		// Exactly at the perception range: the view rule decides, and the
		// closed cone refuses.
		{ 20.0f, false },
		{ 40.0f, false },
	};
	for (const Case& c : cases)
	{
		PLG_Unit* target = Spawn("duneRifles", 2, 300.0f, 300.0f + c.myAhead);
		ASSERT_NE(target, nullptr);
		EXPECT_EQ(Look(*seer).IsBitSet(target->GetUnitId()), c.mySeenFlag) << c.myAhead;
		ASSERT_TRUE(myGame->GetUnits().RemoveUnit(target->GetUnitId(), false));
	}
	// The data's cone of 120 degrees sees the unit 40 ahead.
	seer->SetDirectionalView(true, PLG_Seer::Of(*seer)->GetViewConeCosine());
	EXPECT_EQ(PLG_Seer::Of(*seer)->GetViewConeCosine(), PLG_Seer::ConeCosine(120.0f));
	PLG_Unit* ahead = Spawn("duneRifles", 2, 300.0f, 340.0f);
	PLG_Unit* behind = Spawn("duneRifles", 2, 300.0f, 260.0f);
	ASSERT_TRUE(ahead && behind);
	const PLCO_BitArray set = Look(*seer);
	EXPECT_TRUE(set.IsBitSet(ahead->GetUnitId()));
	EXPECT_FALSE(set.IsBitSet(behind->GetUnitId()));
}

TEST_F(PLG_SightTest, FriendsAndTeamlessUnitsAreMarkedAndPassengersAreNot)
{
	PLG_Unit* seer = Spawn("duneRifles", 2, 800.0f, 800.0f);
	ASSERT_NE(seer, nullptr);
	// Hidden by a closed cone from everything but the team rule.
	seer->SetDirectionalView(true, 1.0f);
	PLG_Unit* friendUnit = Spawn("duneRifles", 2, 800.0f, 790.0f);
	PLG_Unit* teamless = Spawn("duneRifles", 0, 790.0f, 800.0f);
	PLG_Unit* transport = Spawn("sandCrawler", 2, 810.0f, 800.0f);
	PLG_Unit* passenger = Spawn("duneRifles", 2, 805.0f, 805.0f);
	ASSERT_TRUE(friendUnit && teamless && transport && passenger);
	ASSERT_TRUE(myGame->GetUnitRelations().CreateRelation(PLG_UnitRelation::Contained, transport, passenger));
	const PLCO_BitArray set = Look(*seer);
	EXPECT_TRUE(set.IsBitSet(friendUnit->GetUnitId()));
	EXPECT_TRUE(set.IsBitSet(teamless->GetUnitId()));
	EXPECT_TRUE(set.IsBitSet(transport->GetUnitId()));
	EXPECT_FALSE(set.IsBitSet(passenger->GetUnitId()));

	// From inside a transport the passenger senses its perception range
	// only (0 for the dune riflemen) and never other passengers.
	PLCO_BitArray inside;
	PLG_Seer::Of(*passenger)->SeeFromInside(inside);
	EXPECT_FALSE(inside.IsBitSet(friendUnit->GetUnitId()));
}

TEST_F(PLG_SightTest, OnlyInfantryGainsCoverFromForestAndBuildingsAndAShotCostsStealthUntilItFallsOff)
{
	PLG_Unit* squad = Spawn("pierSquad", 1, 200.0f, 200.0f);
	PLG_Unit* sapper = Spawn("duneSapper", 2, 900.0f, 900.0f);
	ASSERT_TRUE(squad && sapper);
	std::vector<u8> forest(512 * 512, 0x80);
	struct Case
	{
		PLG_Unit* myUnit;
		bool myForestFlag;
		bool myBuildingFlag;
		f32 myStealth;
	};
	const Case cases[] = {
		{ squad, false, false, 35.0f },
		{ squad, true, false, 60.0f },
		{ squad, false, true, 55.0f },
		{ squad, true, true, 80.0f },
		{ sapper, true, true, 30.0f },
	};
	for (const Case& c : cases)
	{
		PLG_Unit::ourForestMap = c.myForestFlag ? forest.data() : nullptr;
		PLG_BuildingRelation& buildings = myGame->GetBuildingRelations();
		(void)buildings.RemoveAllRelationsOfUnit(*c.myUnit);
		if (c.myBuildingFlag)
		{
			ASSERT_TRUE(buildings.CreateRelation(PLG_BuildingRelation::ResidentOf, c.myUnit, 7));
		}
		EXPECT_EQ(PLG_Stealth::Of(*c.myUnit)->GetStealth(), c.myStealth) << c.myUnit->GetUnitId() << c.myForestFlag << c.myBuildingFlag;
	}
	PLG_Unit::ourForestMap = nullptr;
	(void)myGame->GetBuildingRelations().RemoveAllRelationsOfUnit(*squad);

	// The penalty lasts the fall-off time of 6 s; the update forgets the
	// shot once that time is reached.
	PLG_Stealth& stealth = *PLG_Stealth::Of(*squad);
	QI_Time::ourCurrentTime = 100.0f;
	stealth.OnFired(100.0f);
	QI_Time::ourCurrentTime = 105.9f;
	EXPECT_EQ(stealth.GetStealth(), 5.0f);
	EXPECT_TRUE(stealth.Update());
	EXPECT_EQ(stealth.GetFiredUntil(), 106.0f);
	QI_Time::ourCurrentTime = 106.0f;
	EXPECT_EQ(stealth.GetStealth(), 35.0f);
	EXPECT_TRUE(stealth.Update());
	EXPECT_EQ(stealth.GetFiredUntil(), 0.0f);
}

TEST_F(PLG_SightTest, TheViewRangeFollowsTheSeerAndTheWeatherScalesOnlyTheLook)
{
	PLG_Unit* seer = Spawn("duneRifles", 2, 600.0f, 600.0f);
	ASSERT_NE(seer, nullptr);
	const f32 view = seer->GetViewRange();
	PLG_Unit* far = Spawn("pierRifles", 1, 600.0f + view * 0.75f, 600.0f);
	ASSERT_NE(far, nullptr);
	EXPECT_TRUE(Look(*seer).IsBitSet(far->GetUnitId()));

	// Fog halves the look: the rifleman at three quarters of the range is
	// lost, while the unit's own view range stays.
	PLG_Weather fog;
	fog.SetViewRangeFactor(0.5f, "fog");
	PLG_Seer seerInFog(*seer, seer->GetType()->FindParasiteData("Seer"), &fog);
	PLCO_BitArray set;
	seerInFog.See(set);
	EXPECT_FALSE(set.IsBitSet(far->GetUnitId()));
	EXPECT_EQ(seer->GetViewRange(), view);

	// Reload reads the type's block again.
	EXPECT_TRUE(PLG_Seer::Of(*seer)->Reload());
	EXPECT_EQ(seer->GetViewRange(), view);
}

TEST_F(PLG_SightTest, AnObjectOfTheGridBetweenSeerAndTargetHidesTheTargetButNotFromPerception)
{
	PLG_Unit* seer = Spawn("pierSquad", 1, 700.0f, 700.0f);
	PLG_Unit* near = Spawn("duneRifles", 2, 700.0f, 685.0f);
	PLG_Unit* far = Spawn("duneRifles", 2, 700.0f, 740.0f);
	ASSERT_TRUE(seer && near && far);
	EXPECT_TRUE(Look(*seer).IsBitSet(far->GetUnitId()));

	// Walls across both lines of sight, higher than the eyes.
	TVNG_GameObject_Static wallAhead(new TVNO_CollisionObject_AABB(QC_Vector3f(10.0f, 5.0f, 1.0f), QC_Vector3f(0.0f, 0.0f, 0.0f), 0));
	wallAhead.SetPosition(QC_Vector3f(700.0f, 0.0f, 720.0f));
	TVNG_GameObject_Static wallBehind(new TVNO_CollisionObject_AABB(QC_Vector3f(10.0f, 5.0f, 1.0f), QC_Vector3f(0.0f, 0.0f, 0.0f), 0));
	wallBehind.SetPosition(QC_Vector3f(700.0f, 0.0f, 692.0f));
	PLG_ObjectGrid& grid = myGame->GetObjectGrid();
	grid.Add(&wallAhead);
	grid.Add(&wallBehind);
	const PLCO_BitArray set = Look(*seer);
	EXPECT_FALSE(set.IsBitSet(far->GetUnitId()));
	// 15 away, inside the squad's perception of 20.
	EXPECT_TRUE(set.IsBitSet(near->GetUnitId()));
	EXPECT_FALSE(PLG_Seer::Of(*seer)->CanSeeTarget(*near));
	EXPECT_FALSE(seer->GetIgnoreLineTestsFlag());
	grid.Remove(&wallAhead);
	grid.Remove(&wallBehind);
	EXPECT_TRUE(Look(*seer).IsBitSet(far->GetUnitId()));
}

namespace
{
	class PLG_GroundSightTest : public PLG_GameTest
	{
	protected:
		void SetUp() override
		{
			PLG_GameTest::SetUp();
			LoadUnitTypes();
			LoadHarborMap();
		}
		void TearDown() override
		{
			ReleaseHarborMap();
			PLG_GameTest::TearDown();
		}
	};
}

// From the office window on the shore road (3 above its floor) to riflemen
// on the rising road south of it: a line to a unit's feet touches the ground
// at its very end, which must not hide the unit; ground short of the end
// does.
TEST_F(PLG_GroundSightTest, TheGroundATargetStandsOnDoesNotHideItButGroundBeforeItDoes)
{
	const PLCO_Map* map = PLCO_Map::GetInstance();
	ASSERT_NE(map, nullptr);
	const QC_Vector3f window(117.0f, 19.0f, 693.0f);
	struct Case
	{
		const char* myWhat;
		f32 myX;
		f32 myZ;
		f32 myAboveGround;
		bool myHiddenFlag;
	};
	const Case cases[] = {
		{ "feet on the road", 150.0f, 650.0f, 0.0f, false },
		{ "feet on the road further west", 118.0f, 655.0f, 0.0f, false },
		{ "a head above the road", 150.0f, 650.0f, 1.7f, false },
		{ "a point below the road", 150.0f, 650.0f, -2.0f, true },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myWhat);
		const QC_Vector3f target(c.myX, map->GetGroundY(c.myX, c.myZ, false, true) + c.myAboveGround, c.myZ);
		EXPECT_EQ(PLG_Seer::GroundHidesEnd(map, window, target), c.myHiddenFlag);
	}
	// The height field itself reports the touch at the feet.
	const QC_Vector3f feet(150.0f, map->GetGroundY(150.0f, 650.0f, false, true), 650.0f);
	QC_Vector3f hit;
	EXPECT_TRUE(map->IntersectSegment(window, feet, PLCO_IMapGround::INTERSECT_GROUND, hit));
	EXPECT_FALSE(PLG_Seer::GroundHidesEnd(nullptr, window, feet - QC_Vector3f(0.0f, 5.0f, 0.0f)));
}
