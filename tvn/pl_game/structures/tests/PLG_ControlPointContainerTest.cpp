// The gun seats of an emplacement on the demo harbor: the pier gun manned by
// the pier squad; seats by preferred type, gunners carried to their seats,
// each working the gun's weapon of its number, orders to every manned
// weapon, a gunner gone frees its seat, a saved emplacement, and a manned
// gun that every team sees.
#include "PLG_ControlPointContainer.h"

#include "PLCO_PersistenceManager.h"
#include "PLCO_PersistentStateDump.h"
#include "PLG_MultipleShooter.h"
#include "PLG_Shooter.h"
#include "PLG_Unit.h"
#include "PLG_PlayerContainer.h"
#include "PLG_UnitContainer.h"
#include "QI_Time.h"
#include "TVNG_LOSAreaList.h"

#include "PLG_HarborMatchTest.h"
#include "PLG_RecordingWeaponKinds.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
	const QC_Vector3f locGunPlace(330.0f, 0.0f, 300.0f);
	const QC_Vector3f locSquadPlace(300.0f, 0.0f, 300.0f);

	class PLG_ControlPointContainerTest : public PLG_HarborMatchTest
	{
	protected:
		void SetUp() override
		{
			PLG_HarborMatchTest::SetUp();
			// Slot 2 plays the other team.
			ASSERT_TRUE(MakeMatch(false, 1, 2)) << myLog.Joined();
			// Weapons that write their shots down.
			PLG_Shooter::RegisterKind("StraightShooter", &PLG_RecordingWeapon::Make);
		}
		void TearDown() override
		{
			PLG_Shooter::RegisterKind("StraightShooter", nullptr);
			PLG_HarborMatchTest::TearDown();
		}

		// The pier gun and a pier squad of slot 1, the squad instantly in.
		bool MakeMannedGun()
		{
			myGun = Spawn("pierGun", locGunPlace, 1, false);
			PLG_Unit* leader = Spawn("pierSquad", locSquadPlace);
			if (!myGun || !leader)
				return false;
			mySeats = PLG_ControlPointContainer::Of(*myGun);
			myLeader = leader;
			(void)mySquad.Init(4, 4);
			(void)myGame->GetUnits().GetUnitsInSquad(mySquad, leader->GetSquadId());
			// The squad's men come first, its sergeant last.
			return mySeats && mySquad.Count() == 4 && mySquad[3] == leader && mySeats->Load(leader->GetSquadId(), true);
		}
		// The seat of the unit, or -1.
		s32 SeatOf(const PLG_Unit& aUnit) const
		{
			for (s32 i = 0; i < PLG_ControlPointContainer::SEAT_COUNT; ++i)
			{
				if (mySeats->GetOccupant(i) == aUnit.GetUnitId())
					return i;
			}
			return -1;
		}

		PLG_Unit* myGun = nullptr;
		PLG_Unit* myLeader = nullptr;
		PLG_ControlPointContainer* mySeats = nullptr;
		QC_GrowingArray<PLG_Unit*> mySquad;
	};
}

TEST_F(PLG_ControlPointContainerTest, GunnersTakeSeatsByTypeStandAtThemAndWorkTheWeaponOfTheirNumber)
{
	ASSERT_TRUE(MakeMannedGun()) << myLog.Joined();
	EXPECT_TRUE(mySeats->IsControlPointContainer());
	// Only units of the emplacement's seat type may man it.
	EXPECT_TRUE(mySeats->CanLoad(*myLeader));
	EXPECT_FALSE(mySeats->CanLoad(*mySquad[0]));
	// The sergeant prefers the gunner's seat (1); the others, without a
	// preference, take the last empty seats, from the back.
	EXPECT_EQ(SeatOf(*myLeader), 0);
	EXPECT_EQ(SeatOf(*mySquad[0]), 7);
	EXPECT_EQ(SeatOf(*mySquad[1]), 6);
	EXPECT_EQ(SeatOf(*mySquad[2]), 5);
	// Gunners are not hidden and not counted inside.
	EXPECT_FALSE(myLeader->IsInsideContainer());
	EXPECT_TRUE(mySeats->IsHeldInPlace());

	const f32 heading = 1.5707964f;
	myGun->SetBodyHeading(heading);
	for (s32 i = 0; i < 4; ++i)
		(void)Step();
	// Seat 1 at (-1.5, 0, -1) in the gun's frame, turned by a quarter.
	const QC_Vector3f& gun = *myGun->GetPosition();
	const QC_Vector3f& sergeant = *myLeader->GetPosition();
	EXPECT_NEAR(sergeant.x, gun.x + (-1.5f * std::cos(heading) - 1.0f * std::sin(heading)), 1e-3f);
	EXPECT_NEAR(sergeant.z, gun.z + (-1.0f * std::cos(heading) + 1.5f * std::sin(heading)), 1e-3f);
	EXPECT_FLOAT_EQ(myLeader->GetBodyHeading(), myGun->GetBodyHeading());

	// Passengers 1 and 2 work the gun's weapons of seat numbers 1 and 2;
	// the third has none of its own seat.
	const PLG_Shooter* first = mySeats->GetSeatWeapon(*mySquad[0]);
	const PLG_Shooter* second = mySeats->GetSeatWeapon(*mySquad[1]);
	ASSERT_NE(first, nullptr);
	ASSERT_NE(second, nullptr);
	EXPECT_EQ(first->GetCPCSlotId(), 1);
	EXPECT_EQ(second->GetCPCSlotId(), 2);
	EXPECT_EQ(mySeats->GetSeatWeapon(*mySquad[2]), nullptr);

	// An enemy in range: every manned seat weapon takes it; the order given
	// to a gunner goes to the emplacement.
	PLG_Unit* enemy = Spawn("duneRifles", QC_Vector3f(360.0f, 0.0f, 300.0f), 2);
	ASSERT_NE(enemy, nullptr);
	UpdateSight();
	EXPECT_TRUE(mySeats->AttackUnit(enemy));
	EXPECT_TRUE(first->HasValidTarget());
	EXPECT_TRUE(second->HasValidTarget());
	EXPECT_TRUE(mySeats->PassengerAttackPosition(*mySquad[1], QC_Vector3f(350.0f, 0.0f, 310.0f)));
	EXPECT_FALSE(mySeats->PassengerAttackPosition(*mySquad[2], QC_Vector3f(350.0f, 0.0f, 310.0f)));

	// A new fire behaviour reaches every gunner.
	EXPECT_TRUE(myGun->SetFireBehaviour(2));
	for (const PLG_Unit* unit : mySquad)
		EXPECT_EQ(unit->myFireBehaviour, 2);
}

TEST_F(PLG_ControlPointContainerTest, AGunnerGoneFreesItsSeatAndASavedEmplacementKeepsItsGunners)
{
	ASSERT_TRUE(MakeMannedGun()) << myLog.Joined();
	// A rifleman who leaves frees his seat at the next carry.
	ASSERT_TRUE(mySeats->Unload(mySquad[1], false)) << myLog.Joined();
	mySeats->CarryPassengers();
	EXPECT_EQ(mySeats->GetOccupant(6), PLG_ControlPointContainer::NO_OCCUPANT);
	// The next to enter takes the last empty seat again.
	mySeats->Enter(*mySquad[1]);
	EXPECT_EQ(SeatOf(*mySquad[1]), 6);

	const u16 gunId = myGun->GetUnitId();
	const u16 sergeantId = myLeader->GetUnitId();
	const u16 riflemanId = mySquad[1]->GetUnitId();
	const std::vector<std::string> saved = PLCO_PersistentStateDump::Lines();
	const std::string path = SaveToFile();
	ASSERT_FALSE(path.empty()) << myLog.Joined();
	ASSERT_TRUE(StartReload(path)) << myLog.Joined();
	ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << myLog.Joined();
	EXPECT_EQ(PLCO_PersistentStateDump::Compare(saved, PLCO_PersistentStateDump::Lines()), std::vector<std::string>());
	PLG_Unit* gun = myGame->GetUnits().GetUnit(gunId);
	ASSERT_NE(gun, nullptr);
	mySeats = PLG_ControlPointContainer::Of(*gun);
	ASSERT_NE(mySeats, nullptr);
	EXPECT_EQ(mySeats->GetOccupant(0), sergeantId);
	EXPECT_EQ(mySeats->GetOccupant(6), riflemanId);
	EXPECT_TRUE(mySeats->IsHeldInPlace());
}

TEST_F(PLG_ControlPointContainerTest, AMannedGunIsSeenByTheOtherTeamAndAnEmptyOneIsNot)
{
	ASSERT_TRUE(MakeMannedGun()) << myLog.Joined();
	TVNG_LOSAreaList& sight = myGame->GetPlayers().GetLOSAreas();
	sight.RebuildTeamVisibility(myGame->GetUnits(), QI_Time::ourCurrentTime);
	// Nothing of slot 2's team stands near: the gun held in place shows
	// itself, its gunners do not.
	EXPECT_TRUE(sight.IsSeenByTeam(2, myGun->GetUnitId()));
	EXPECT_FALSE(sight.IsSeenByTeam(2, myLeader->GetUnitId()));

	ASSERT_TRUE(mySeats->UnloadAll()) << myLog.Joined();
	for (s32 i = 0; i < 40 && mySeats->IsHeldInPlace(); ++i)
		(void)Step();
	ASSERT_FALSE(mySeats->IsHeldInPlace());
	sight.RebuildTeamVisibility(myGame->GetUnits(), QI_Time::ourCurrentTime);
	EXPECT_FALSE(sight.IsSeenByTeam(2, myGun->GetUnitId()));
}
