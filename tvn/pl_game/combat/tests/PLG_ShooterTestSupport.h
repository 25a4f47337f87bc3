// A match on the demo harbor for the shooter's tests: two players (slot 1 on
// team 1, slot 2 on team 2) that write every event as a line, the map and
// its navigation, and the shooter test data ("shooter_types.zadiv", written
// into the demo folder: the unit types testRifles and testTank and the
// weapon blocks the tests give them). A recording shooter kind stands in for
// the shooter kinds: its FireProjectile writes one line per shot into the
// fixture's stream, and its Aim points the aim at the target and answers
// myAimedFlag.
#pragma once

#include "Ice.h"
#include "PLCO_GlobalUnitValues.h"
#include "PLCO_Map.h"
#include "PLCO_PersistenceManager.h"
#include "PLG_Game.h"
#include "PLG_Shooter.h"
#include "PLG_ShooterTarget.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "QC_ImageFactory.h"
#include "QI_Time.h"
#include "TVNO_NavMeshManager.h"

#include "PLG_GameTestSupport.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// Records the shooter events that the recording player leaves to their
// defaults.
class PLG_ShooterRecordingPlayer : public PLG_RecordingPlayer
{
public:
	using PLG_RecordingPlayer::PLG_RecordingPlayer;

	bool SetShooterNumRounds(u16 aUnitId, u16 aShooterIndex, u16 aNumRounds) override
	{
		return Line("SetShooterNumRounds(" + std::to_string(aUnitId) + ", " + std::to_string(aShooterIndex) + ", " +
			std::to_string(aNumRounds) + ")");
	}
	bool SetShooterAmmoType(u16 aUnitId, u16 aShooterIndex, u32 anAmmoName) override
	{
		return Line("SetShooterAmmoType(" + std::to_string(aUnitId) + ", " + std::to_string(aShooterIndex) + ", " +
			std::to_string(anAmmoName) + ")");
	}

private:
	bool Line(const std::string& aText)
	{
		myLines.push_back("[slot " + std::to_string(GetPlayerIndex()) + "] " + aText);
		return myResult;
	}
};

class PLG_RecordingShooter : public PLG_Shooter
{
public:
	using PLG_Shooter::PLG_Shooter;

	bool AcceptsFireControl() const override { return true; }
	bool IsFireAllowed() const override { return myFireAllowedFlag; }
	bool FireProjectile() override
	{
		if (ourShots)
		{
			char line[96];
			std::snprintf(line, sizeof(line), "%.3f FireProjectile(%u, %d, %u)", double(QI_Time::ourCurrentTime),
				u32(myUnit->GetUnitId()), myShooterIndex, myRounds);
			ourShots->push_back(line);
		}
		return true;
	}
	bool Aim() override
	{
		if (myCurrentTarget)
		{
			const QC_Vector3f d = myCurrentTarget->GetPosition() - *myUnit->GetPosition();
			f32 heading = std::atan2(d.x, d.z) - myUnit->GetFacing();
			myAimingForHeading = heading < 0.0f ? heading + 6.2831855f : heading;
		}
		return myAimedFlag;
	}

	static PLG_Shooter* Make(PLG_Unit& aUnit, u32 anInstanceId, const PLG_ShooterCreationValues& someValues, const Ice* aData,
		s32 anIndex)
	{
		return Complete(new PLG_RecordingShooter(aUnit, anInstanceId, someValues.myProjectiles, someValues.myWeather, anIndex, true),
			aData);
	}

	// Where the shots go (null: nowhere).
	static inline std::vector<std::string>* ourShots = nullptr;
	bool myAimedFlag = true;

	// The protected state, for the tests' checks and set-ups.
	using PLG_Shooter::myAimingForHeading;
	using PLG_Shooter::myAimingForPitch;
	using PLG_Shooter::myCurrentAimingHeading;
	using PLG_Shooter::myCurrentAimingPitch;
	using PLG_Shooter::myHeadingTurnSpeed;
	using PLG_Shooter::myLastShotTime;
	using PLG_Shooter::myMarkerTimers;
	using PLG_Shooter::myPitchTurnSpeed;
	using PLG_Shooter::mySeekHeading;
	using PLG_Shooter::mySeekTimer;
	using PLG_Shooter::mySeekingTurretFlag;
	using PLG_Shooter::SweepIdle;
};

class PLG_ShooterTest : public PLG_GameTest
{
protected:
	void SetUp() override
	{
		PLG_GameTest::SetUp();
		QI_Time::ourCurrentTime = 100.0f;
		LoadUnitTypes();
		LoadHarborMap();
		std::ofstream("shooter_bare_types.zadiv", std::ios::binary) << ourBareTypes;
		std::ofstream("shooter_types.zadiv", std::ios::binary) << ourTypes;
		myData.Reset(Ice::Create("shooter_types.ice"));
		ASSERT_NE(myData.Get(), nullptr) << myLog.Joined();
		const Ice* types = Ice::GetMember(myData, "ShooterTestTypes", Ice::FAIL_LOG);
		for (u32 i = 0; i < Ice::GetNumMembers(types, true); ++i)
			ASSERT_NE(myTypes->AddFromData(Ice::GetMemberAtIndex(types, i), 100 + s32(i)), nullptr) << myLog.Joined();
		PLG_Shooter::RegisterKind("StraightShooter", &PLG_RecordingShooter::Make);
		PLG_Shooter::RegisterKind("HomingShooter", &PLG_RecordingShooter::Make);
		PLG_RecordingShooter::ourShots = &myShots;
		ASSERT_TRUE(MakeMatch(false));
	}
	void TearDown() override
	{
		myShooters.clear();
		myGame.reset();
		PLG_RecordingShooter::ourShots = nullptr;
		PLG_Shooter::RegisterKind("StraightShooter", nullptr);
		PLG_Shooter::RegisterKind("HomingShooter", nullptr);
		TVNO_NavMeshManager::Destroy();
		PLCO_Map::Release();
		PLG_GameTest::TearDown();
	}

	// A game with the players of slots 1 and 2 on teams 1 and 2; while a
	// load runs the game takes its saved state.
	bool MakeMatch(bool aLoadFlag)
	{
		myShooters.clear();
		myGame.reset();
		myLinePlayers.clear();
		myPlayer1 = myPlayer2 = nullptr;
		if (!MakeGame(false))
			return false;
		for (u8 slot = 1; slot <= 2; ++slot)
		{
			myLinePlayers.push_back(std::make_unique<PLG_ShooterRecordingPlayer>(myMission.GetPlayerTable(), slot, myTeams, -1.0f));
			if (!myGame->AddPlayer(myLinePlayers.back().get()))
				return false;
		}
		myPlayer1 = myLinePlayers[0].get();
		myPlayer2 = myLinePlayers[1].get();
		if (aLoadFlag)
			return true;
		return myGame->PlayerHaveFinishedLoading(myPlayer1) && myGame->PlayerJoinTeam(myPlayer1, 1, true, false) &&
			myGame->PlayerHaveFinishedLoading(myPlayer2) && myGame->PlayerJoinTeam(myPlayer2, 2, true, false);
	}

	PLG_Unit* Spawn(const char* aType, u32 aSlot, const QC_Vector3f& aPosition, f32 aHeading = 0.0f)
	{
		PLG_Unit::CreateArgs args;
		args.myType = myTypes->GetUnitTypeByName(aType);
		args.myOwner = myGame->GetPlayers().GetSlot(aSlot);
		args.myPosition = aPosition;
		args.myHeading = aHeading;
		args.mySpawnSource = PLG_UnitContainer::SPAWN_SOURCE_SCRIPT;
		return myGame->GetUnits().CreateUnit(args);
	}

	// The weapon block of that name in the test data.
	const Ice* Weapon(const char* aName) const { return Ice::GetMember(myData, aName, Ice::FAIL_LOG); }

	// A recording shooter of aUnit from the weapon block aWeapon, with the
	// first primary shooter's instance id; null when it cannot be made. The
	// fixture owns it.
	PLG_RecordingShooter* MakeShooter(PLG_Unit& aUnit, const char* aWeapon, s32 anIndex = 0)
	{
		PLG_ShooterCreationValues values;
		PLG_Shooter* shooter = PLG_RecordingShooter::Make(aUnit, aUnit.GetInstanceId() * 24 + 1 + u32(anIndex), values, Weapon(aWeapon), anIndex);
		if (!shooter)
			return nullptr;
		myShooters.emplace_back(shooter);
		return static_cast<PLG_RecordingShooter*>(shooter);
	}

	// One game step of aStep seconds, then every shooter of the fixture's.
	void StepAll(f32 aStep)
	{
		ASSERT_EQ(Step(aStep), 0) << myLog.Joined();
		for (const std::unique_ptr<PLG_Shooter>& shooter : myShooters)
			ASSERT_TRUE(shooter->Update());
	}

	// The lines of both players since the last call.
	std::vector<std::string> TakeLines(const char* aFilter = nullptr)
	{
		std::vector<std::string> lines;
		for (PLG_RecordingPlayer* player : {myPlayer1, myPlayer2})
		{
			for (const std::string& line : player->myLines)
			{
				if (!aFilter || line.find(aFilter) != std::string::npos)
					lines.push_back(line);
			}
			player->myLines.clear();
		}
		return lines;
	}

	// Weapon blocks that lack the ammunition list, or the parasites of their
	// ammunition.
	static inline const char* ourBareTypes = R"(CLASS ShooterWithBareAmmo
{
	WeaponList myAmmoTypes
}
)";

	static inline const char* ourTypes = R"(INCLUDE types/agents.zadiv
INCLUDE shooter_bare_types.zadiv

AgentTypeList ShooterTestTypes
{
	AgentType testRifles
	{
		myTeam US
		myType INFANTRY
		myUnitCategory INFANTRY
		myCombinedType INFANTRY
		myDefaultState InfantryNormal
		myRadius 1.5
		myHealth 60
		myCost 150
		myParasites
		{
			InfantryMover
			{
				mySpeed 4.5
			}
		}
	}
	AgentType testTank
	{
		myTeam USSR
		myType HEAVYARMOR
		myUnitCategory TANKS
		myCombinedType HEAVYARMOR
		myDefaultState UnitNormal
		myRadius 4.0
		myHealth 600
		myCost 900
	}
	// Unarmed infantry that hides: an enemy sees it 15 m less far in the
	// open, 50 m less far in a forest.
	AgentType testScouts
	{
		myTeam US
		myType INFANTRY
		myUnitCategory INFANTRY
		myCombinedType INFANTRY
		myDefaultState InfantryNormal
		myRadius 1.5
		myHealth 60
		myCost 150
		myParasites
		{
			Stealth
			{
				myRange 15.0
				myForestIncrease 35.0
			}
		}
	}
}

// Capacity 10, two shots a second, a reload of 4 s.
StraightShooter rifle
{
	myAmmoTypes
	{
		AmmoType ball
		{
			myMinRange 2.0
			myMaxRange 60.0
			myAccuracy 90.0
			myFireRate 0.5
			myMagazineCapacity 10
			myReloadTime 4.0
			myParasites
			{
				PP_DirectDamage
				{
					myDamage 12
				}
				PP_BlastDamage
				{
					myDamage 30
				}
				PP_DirectDamage
				{
					myDamage 20
				}
			}
		}
		AmmoType tracer
		{
			myMinRange 2.0
			myMaxRange 80.0
			myFireRate 1.0
			myMagazineCapacity 3
			myReloadTime 2.0
			myParasites
			{
			}
		}
	}
	myFireOffsets
	{
		Position
		{
			myX 0.1
		}
		Position
		{
			myX -0.1
		}
		Position
		{
			myY 0.2
		}
	}
	myShooterOffsetPerStanceList
	{
		myShooterOffset_Stand
		{
			myY -3.0
		}
		myShooterOffset_Crouch
		{
			myY -3.0
		}
		myShooterOffset_Lay
		{
			myY 1.0
		}
	}
	myHeadingAimingChild turret
	myPitchAimingChild gun
	myAngleLimit 0
	myRotationSpeed 1.0
}

// Four rounds, two shots a second, a reload of 3 s; an open cone.
StraightShooter carbine
{
	myAmmoTypes
	{
		AmmoType round
		{
			myMinRange 1.0
			myMaxRange 40.0
			myFireRate 0.5
			myMagazineCapacity 4
			myReloadTime 3.0
			myParasites
			{
			}
		}
	}
	myShooterOffsetY 1.5
	myRotationSpeed 3.0
	myHeadingAimingChild turret
	myPitchAimingChild gun
}

// A direct fire part whose penalty cools at once.
DirectFireMode_Parasite fastCooling
{
	myAccuracyModel
	{
		myMinPenalty 1.0
		myMaxPenalty 12.0
		myPenaltyRate 3.0
		myPenaltyCooldownRate 0.0
	}
}

// One round, reloads in 3 s.
StraightShooter singleShot
{
	myAmmoTypes
	{
		AmmoType shell
		{
			myMaxRange 100.0
			myFireRate 1.0
			myMagazineCapacity 1
			myReloadTime 3.0
			myParasites
			{
			}
		}
	}
}

StraightShooter ability
{
	myIsSpecialAbilityFlag 1
	myAmmoTypes
	{
		AmmoType charge
		{
			myMaxRange 100.0
			myFireRate 0.5
			myMagazineCapacity 2
			myReloadTime 5.0
			myParasites
			{
			}
		}
	}
}

HomingShooter missile
{
	myAmmoTypes
	{
		AmmoType seeker
		{
			myMaxRange 200.0
			myAccuracy 30.0
			myTrackFactor 0.7
			myParasites
			{
			}
		}
	}
}

Weapon noAmmo
{
}

StraightShooter emptyAmmo
{
	myAmmoTypes
	{
	}
}

ShooterWithBareAmmo noParasites
{
	myAmmoTypes
	{
		Weapon bare
		{
			myRange 10.0
		}
	}
}
)";

	IceOwner myData;
	std::vector<std::string> myShots;
	std::vector<std::unique_ptr<PLG_Shooter>> myShooters;
	PLG_RecordingPlayer* myPlayer1 = nullptr;
	PLG_RecordingPlayer* myPlayer2 = nullptr;
};
