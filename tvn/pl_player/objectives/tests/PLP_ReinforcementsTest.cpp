// Reinforcements in the player view over the harbor's unit types: where
// dropped units land (rings around the start, capped), the drop on its way
// and its drop ship, the spawner's flags and announcements, resupply
// markers, tactical-aid notices, and the line-of-sight set.
#include "PLP_Player.h"
#include "PLP_PlayerTestAccess.h"

#include "PLCO_BitArray.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLP_GeneralFeedback.h"
#include "PLP_UnitHarborTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
	class FlatGround : public PLP_DropGround
	{
	public:
		bool IsPlayable(const QC_Vector3f& aPoint) const override { return aPoint.x >= 0.0f && aPoint.z >= 0.0f; }
		bool IsUnitWithin(const QC_Vector3f& aPoint, f32 aClearance) const override
		{
			for (const QC_Vector3f& unit : myUnits)
				if ((unit.x - aPoint.x) * (unit.x - aPoint.x) + (unit.z - aPoint.z) * (unit.z - aPoint.z) < aClearance * aClearance)
					return true;
			return false;
		}
		bool IsBlocked(const PLCO_UnitType&, const QC_Vector3f&) const override { return myBlockedFlag; }
		f32 GetGroundHeight(f32, f32) const override { return 2.0f; }

		std::vector<QC_Vector3f> myUnits;
		bool myBlockedFlag = false;
	};

	class PLP_ReinforcementsTest : public PLP_UnitHarborTest
	{
	protected:
		void SetUp() override
		{
			PLP_UnitHarborTest::SetUp();
			if (HasFatalFailure())
				return;
			myView = std::make_unique<PLP_Player>(HostedViewSetup(0));
		}
		void TearDown() override
		{
			myView.reset();
			PLP_UnitHarborTest::TearDown();
		}
		u32 Index(const char* aType) const { return u32(Type(aType)->GetIndex()); }
		bool Create(u16 anId, const char* aType, s32 aSquadId, f32 aX, f32 aZ)
		{
			const PLCO_UnitType* type = Type(aType);
			return myView->UnitCreate(0, 0, 1, anId, type ? type->GetIndex() : -1, aX, 0.0f, aZ, 0.25f, 60, 2, 0.0f, 1, aSquadId, 0,
				255, false, 0);
		}

		std::unique_ptr<PLP_Player> myView;
	};
}

TEST_F(PLP_ReinforcementsTest, DroppedUnitsLandOnTheFirstFreePlaceOfTheRingsAndTheSearchEnds)
{
	const PLCO_UnitType* rifles = Type("pierRifles");
	ASSERT_NE(rifles, nullptr);
	const QC_Vector3f start(100.0f, 0.0f, 100.0f);
	const f32 step = PLP_DropPlacement::ourFullTurn / 5.0f;
	const QC_Vector3f firstRing(100.0f + 10.0f * std::cos(step), 2.0f, 100.0f + 10.0f * std::sin(step));
	struct Case
	{
		const char* myName;
		std::vector<QC_Vector3f> myUnits;
		const PLCO_UnitType* myType;
		bool myBlockedFlag;
		QC_Vector3f myStart;
		QC_Vector3f myExpected;
		bool myFoundFlag;
	};
	const Case cases[] = {
		{ "free start", {}, rifles, false, start, QC_Vector3f(100.0f, 2.0f, 100.0f), true },
		{ "a unit on the start", { start }, rifles, false, start, firstRing, true },
		{ "no pathing hull", { start }, nullptr, false, start, QC_Vector3f(100.0f, 2.0f, 100.0f), true },
		// Nowhere to stand (a deep-water type without deep water): the rings
		// end and the unit lands on its start.
		{ "blocked everywhere", {}, rifles, true, start, QC_Vector3f(100.0f, 2.0f, 100.0f), false },
		{ "off the playable area", {}, rifles, false, QC_Vector3f(-5.0f, 0.0f, 3.0f), QC_Vector3f(), true },
	};
	for (const Case& c : cases)
	{
		FlatGround ground;
		ground.myUnits = c.myUnits;
		ground.myBlockedFlag = c.myBlockedFlag;
		bool foundFlag = !c.myFoundFlag;
		const QC_Vector3f place = PLP_FindDropPosition(c.myStart, c.myType, {}, ground, &foundFlag);
		EXPECT_EQ(foundFlag, c.myFoundFlag) << c.myName;
		EXPECT_EQ(place.y, 2.0f) << c.myName;
		if (c.myExpected.y != 0.0f)
		{
			EXPECT_NEAR(place.x, c.myExpected.x, 1e-3f) << c.myName;
			EXPECT_NEAR(place.z, c.myExpected.z, 1e-3f) << c.myName;
		}
		else
		{
			EXPECT_TRUE(ground.IsPlayable(place)) << c.myName;
		}
	}
	// Units of one type dropped together keep their clearance.
	FlatGround ground;
	std::vector<QC_Vector3f> taken;
	for (s32 i = 0; i < 12; ++i)
		taken.push_back(PLP_FindDropPosition(start, rifles, taken, ground));
	const f32 clearance = rifles->GetRadius() * 2.0f + 3.0f;
	for (size_t i = 0; i < taken.size(); ++i)
		for (size_t j = i + 1; j < taken.size(); ++j)
			EXPECT_GE(std::hypot(taken[i].x - taken[j].x, taken[i].z - taken[j].z), clearance - 1e-3f) << i << " " << j;
}

TEST_F(PLP_ReinforcementsTest, ADropIsRecordedAndLandsOnFreeGroundBesideTheUnits)
{
	PLP_Player& view = *myView;
	PLP_PlayerTestAccess::SetDropShips(view, 6, 8, 12, "dropship.qrb");
	ASSERT_TRUE(Create(1, "pierRifles", 0, 500.0f, 500.0f)) << myLog.Joined();
	const u32 rifles = Index("pierRifles");
	const u32 copter = Index("gullCopter");
	const u32 squad = Index("pierSquad");
	const u32 payload[] = { rifles, rifles, rifles, copter, 9999, squad, rifles, rifles };
	QI_Time::ourCurrentTime = 50.0f;
	EXPECT_TRUE(view.SpawnerDeployed(0, 1, 500.0f, 0.0f, 500.0f, 0.0f, 0.0f, 1.0f, 8, payload, 12.0f, 0));
	EXPECT_EQ(myLog.CountContaining("Drop coming."), 1) << myLog.Joined();
	EXPECT_EQ(myLog.CountContaining("Invalid unit type 9999"), 1);
	const PLP_DropRecord& record = view.GetDropRecord(0);
	EXPECT_EQ(record.myArrivalTime, 62.0f);
	ASSERT_EQ(record.myTypes.size(), 7u);
	// Seven units without drop models of their own ride a size-1 ship.
	EXPECT_EQ(view.GetLastDropShipSize(), 1);
	EXPECT_TRUE(view.IsDropShipAway());
	const f32 clearance = Type("pierRifles")->GetRadius() * 2.0f + 3.0f;
	for (size_t i = 0; i < record.myPlaces.size(); ++i)
	{
		const QC_Vector3f& place = record.myPlaces[i];
		const f32 ground = PLP_Player::GetGroundHeight(place.x, place.z);
		// The helicopter hovers at its idle height; the squad stands at
		// the average of its places.
		if (record.myTypes[i] == Type("gullCopter"))
		{
			EXPECT_NEAR(place.y, ground + 15.0f, 0.01f);
		}
		else if (record.myTypes[i] != Type("pierSquad"))
		{
			EXPECT_NEAR(place.y, ground, 0.01f) << i;
		}
		if (record.myTypes[i] == Type("pierRifles"))
		{
			EXPECT_GE(std::hypot(place.x - 500.0f, place.z - 500.0f), clearance) << "beside the unit " << i;
		}
	}
	// The game's own drop and a slot past the players' records keep no
	// record, and a slot index past them is never used.
	EXPECT_TRUE(view.SpawnerDeployed(255, 1, 10.0f, 0.0f, 10.0f, 0.0f, 0.0f, 1.0f, 1, payload, 5.0f, 0));
	EXPECT_TRUE(view.SpawnerDeployed(40, 1, 10.0f, 0.0f, 10.0f, 0.0f, 0.0f, 1.0f, 1, payload, 5.0f, 0));
	EXPECT_EQ(view.GetDropRecord(0).myTypes.size(), 7u);
}

TEST_F(PLP_ReinforcementsTest, TheSpawnerAnnouncesItsDropsAndReadiness)
{
	PLP_Player& view = *myView;
	const_cast<PLCO_PlayerInfo*>(myOwner)->mySpectatorFlag = 0;
	const std::vector<PLP_GeneralFeedback::Played>& played = view.GetGeneralFeedback().GetPlayed();
	// The first ready after the view's start is not announced.
	EXPECT_TRUE(view.SpawnerAvailable(true));
	EXPECT_TRUE(view.SpawnerAvailable(true));
	EXPECT_EQ(myLog.CountContaining("Spawner ready."), 1);
	EXPECT_TRUE(played.empty());
	EXPECT_TRUE(view.SpawnerAvailable(false));
	EXPECT_TRUE(view.SpawnerAvailable(true));
	ASSERT_EQ(played.size(), 1u);
	EXPECT_EQ(played[0].myGroup, PLP_GeneralFeedback::DROPSHIP_AT_BASE);
	EXPECT_TRUE(view.SpawnerSpawning());
	const u16 units[] = { 4, 5 };
	EXPECT_TRUE(view.SpawnerSpawningDone(2, units));
	EXPECT_EQ(view.GetLastSpawnedUnits(), (std::vector<u16>{ 4, 5 }));
	EXPECT_EQ(played.back().myGroup, PLP_GeneralFeedback::DROPSHIP_DROP_COMPLETE);
	EXPECT_EQ(played.back().mySound, "sounds\\announcer\\dropshipdropcomplete.wav");
	// A drop ship that cannot be loaded makes the next one available.
	EXPECT_TRUE(view.SpawnerAvailable(false));
	EXPECT_TRUE(view.SpawnerCantSetPayload(3));
	EXPECT_TRUE(view.IsSpawnerAvailable());

	// The local player may deploy once the spawner is available and
	// enabled and its drop zone is set (single player).
	PLP_PlayerTestAccess::SetMultiplayer(view, false);
	const_cast<PLCO_PlayerInfo*>(myOwner)->myTeam = myBuilder->GetTeams().myFirstTeam;
	EXPECT_FALSE(view.CanSpawn());
	EXPECT_TRUE(view.SpawnerSetPosition(300.0f, 0.0f, 300.0f, 0));
	EXPECT_TRUE(view.CanSpawn());
	view.EnableSpawner(false);
	EXPECT_FALSE(view.IsSpawnerEnabled());
	EXPECT_FALSE(view.CanSpawn());
	view.EnableSpawner(true);
	EXPECT_TRUE(view.CanSpawn());
	// A position of a player without one of the match's teams is refused.
	EXPECT_TRUE(view.SpawnerSetPosition(1.0f, 2.0f, 3.0f, 9));
	EXPECT_EQ(myLog.CountContaining("Player 9 has no allowed team!"), 1);
	EXPECT_TRUE(view.SpawnerSetPosition(1.0f, 2.0f, 3.0f, 200));
	EXPECT_EQ(myLog.CountContaining("Player 200 has no allowed team!"), 1);
}

TEST_F(PLP_ReinforcementsTest, ResupplyKeepsOneMarkerPerSquadAndFlagsTheSquad)
{
	PLP_Player& view = *myView;
	ASSERT_TRUE(Create(1, "pierRifles", 9, 400.0f, 400.0f)) << myLog.Joined();
	const PLP_PredefinedSquad* squad = view.GetUnitTable().GetUnit(1)->GetSquad();
	ASSERT_NE(squad, nullptr);
	const PLP_Unit* leader = squad->GetLeader();
	ASSERT_NE(leader, nullptr);
	EXPECT_EQ(leader->myVoiceState.myStress[PLP_UnitFeedback::STRESS_MOVE], 0.0f);
	EXPECT_TRUE(view.ResupplyBegin(0, 9, 400.0f, 0.0f, 400.0f));
	EXPECT_TRUE(view.ResupplyBegin(0, 9, 400.0f, 0.0f, 400.0f));
	EXPECT_EQ(view.GetResupplyMarkers().GetCount(), 1u);
	EXPECT_EQ(squad->myIsResupplying, 1);
	EXPECT_EQ(view.GetResupplyVoiceFeedbacks(), 2u);
	// The leader answered (its resupply line raises its move stress).
	const f32 stress = leader->myVoiceState.myStress[PLP_UnitFeedback::STRESS_MOVE];
	EXPECT_GT(stress, 0.0f);
	EXPECT_TRUE(view.ResupplyFinished(9));
	EXPECT_EQ(view.GetResupplyMarkers().GetCount(), 0u);
	EXPECT_EQ(squad->myIsResupplying, 0);
	// Another player's resupply of the squad: no answer.
	EXPECT_TRUE(view.ResupplyBegin(3, 9, 400.0f, 0.0f, 400.0f));
	EXPECT_EQ(view.GetResupplyVoiceFeedbacks(), 2u);
	EXPECT_EQ(leader->myVoiceState.myStress[PLP_UnitFeedback::STRESS_MOVE], stress);
	EXPECT_TRUE(view.ResupplyCanceled(3, 9));
	EXPECT_EQ(squad->myIsResupplying, 0);
	// A squad the view does not know only gets its marker.
	EXPECT_TRUE(view.ResupplyBegin(0, 77, 1.0f, 0.0f, 1.0f));
	EXPECT_EQ(view.GetResupplyMarkers().GetCount(), 1u);
}

TEST_F(PLP_ReinforcementsTest, TacticalAidNoticesCheckTheirSlots)
{
	PLP_Player& view = *myView;
	// Slots past the player records (and aids past the database) show
	// nothing.
	EXPECT_TRUE(view.SendTATaunt(16, 0, 0, 0));
	EXPECT_TRUE(view.SendTATaunt(0, 200, 0, 0));
	EXPECT_TRUE(view.ShowPlayerGiveTANotification(0, 99, 2));
	EXPECT_TRUE(view.ShowPlayerGiveTANotification(0, 1, 0));
	EXPECT_TRUE(view.GetTacticalAidMessages().empty());
}

TEST_F(PLP_ReinforcementsTest, TheLineOfSightShowsItsUnitsOrAllWithTheCheat)
{
	PLP_Player& view = *myView;
	const_cast<PLCO_PlayerInfo*>(myOwner)->myTeam = 1;
	ASSERT_TRUE(Create(3, "pierRifles", 0, 300.0f, 300.0f));
	ASSERT_TRUE(Create(7, "pierRifles", 0, 320.0f, 300.0f));
	PLCO_BitArray set;
	set.SetBit(3);
	EXPECT_TRUE(view.UpdateLOS(set));
	EXPECT_TRUE(view.GetUnitTable().GetUnit(3)->myIsVisibleFlag);
	EXPECT_FALSE(view.GetUnitTable().GetUnit(7)->myIsVisibleFlag);
	PLP_PlayerTestAccess::SetLOSCheat(view, true);
	EXPECT_TRUE(view.UpdateLOS(set));
	EXPECT_TRUE(view.GetUnitTable().GetUnit(7)->myIsVisibleFlag);
	// The own team's copy is the set the game sent.
	EXPECT_TRUE(view.GetTeamLOSSet().IsBitSet(3));
	EXPECT_FALSE(view.GetTeamLOSSet().IsBitSet(7));
}
