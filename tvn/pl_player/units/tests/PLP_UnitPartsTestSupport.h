// The unit parts' tests: client units of the harbor's types (as the unit
// tests make them) with an effect container that keeps what the parts ask
// of it, and weapon data of the tests' own ("unit_part_weapons.zadiv",
// compiled by the data loader) for shooters made beside the types' own.
#pragma once

#include "PLP_RecordingUnitEffects.h"
#include "PLP_UnitHarborTestSupport.h"

#include "Ice.h"

#include <fstream>
#include <memory>

// Sets up the harbor's client units with a recording effect container and hands out named weapon
// nodes to the tests. SetUp hooks the container into the table that the base fixture makes, and
// Weapon writes the two data texts to disk and loads them the first time a test asks for a node.
// Nodes belong to the loaded tree and the table has only a plain pointer to the effects, so
// TearDown runs the base first and releases both afterwards. GoogleTest makes a new fixture object
// for each test, so nothing loaded here is shared between tests.
class PLP_UnitPartsTest : public PLP_UnitHarborTest
{
protected:
	void SetUp() override
	{
		myEffects = std::make_unique<PLP_RecordingUnitEffects>();
		PLP_UnitHarborTest::SetUp();
		// The table is there only once the base SetUp has run, and it may be null if that failed.
		// Ownership of the effects stays with the fixture.
		if (myTable)
			myTable->SetEffects(myEffects.get());
	}
	void TearDown() override
	{
		// The base goes first, while the effects and the weapon data that its objects may still
		// point to are alive.
		PLP_UnitHarborTest::TearDown();
		// Every node that Weapon returned points into this tree and is invalid from here on.
		Ice::Delete(myWeapons);
		myWeapons = nullptr;
		myEffects.reset();
	}
	// The weapon node aName of the tests' weapon data.
	const Ice* Weapon(const char* aName)
	{
		// Loaded on the first call and kept for later ones, so two nodes taken in one test come
		// from the same tree. After a failed load the pointer is still null and the next call
		// tries again.
		if (!myWeapons)
		{
			// Each stream is a temporary that closes at the end of its statement, so both files
			// are complete on disk before the loader opens them. Opening truncates, so text from
			// an earlier test is replaced.
			std::ofstream("unit_part_weapon_types.zadiv", std::ios::binary) << ourWeaponTypes;
			// The INCLUDE line comes before the weapons, so the types are known when the first
			// weapon is read.
			std::ofstream("unit_part_weapons.zadiv", std::ios::binary) << "INCLUDE unit_part_weapon_types.zadiv\n" << ourWeapons;
			myWeapons = Ice::Create("unit_part_weapons.ice");
			// EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
			// function that returns one. The log's text is added to show why the load failed.
			EXPECT_NE(myWeapons, nullptr) << myLog.Joined();
		}
		const Ice* node = Ice::GetMember(myWeapons, aName, Ice::FAIL_LOG);
		// An unknown name marks the test as failed but does not stop it: the caller gets null.
		EXPECT_NE(node, nullptr) << aName;
		return node;
	}

	std::unique_ptr<PLP_RecordingUnitEffects> myEffects;
	// Owned here as a raw pointer and freed with Ice::Delete in TearDown; null until Weapon is
	// first called.
	Ice* myWeapons = nullptr;

	// Each type stands above the types that use it. A SCRIPTCLASS lists the types its entries may
	// have, and entries may repeat, as the cannon's two PP_BlastDamage do. The repair flags are
	// TEXT, unlike the NUMBER flags of the shooters, so their exact spelling reaches the code and
	// "true" can differ from "TRUE". myZoomSteps is DECIMAL, which lets a weapon give a fraction
	// of a step.
	static inline const char* ourWeaponTypes = R"(CLASS PP_BlastDamage
{
	DECIMAL myBlastRadius
	DECIMAL myExplosionForce
}
CLASS PP_DirectDamage
{
	NUMBER myDamage
}
SCRIPTCLASS ProjectileParasites
{
	PP_BlastDamage
	PP_DirectDamage
}
CLASS Projectile
{
	TEXT myModelFile
}
CLASS AmmoType
{
	DECIMAL myMinRange
	DECIMAL myMaxRange
	DECIMAL myAccuracy
	NUMBER myMagazineCapacity
	DECIMAL myReloadTime
	ProjectileParasites myParasites
	Projectile myProjectile
}
SCRIPTCLASS AmmoTypeList
{
	AmmoType
}
CLASS FireOffset
{
	DECIMAL myX
	DECIMAL myY
	DECIMAL myZ
}
SCRIPTCLASS FireOffsetList
{
	FireOffset
}
CLASS StraightShooter
{
	AmmoTypeList myAmmoTypes
	TEXT myFireSound1
	TEXT myFireSound2
	TEXT myFireSound3
	DECIMAL myFiringImpulse
	NUMBER myUseBurstSoundFlag
	NUMBER myCanAttackGroundFlag
	NUMBER myOneShotFlag
	DECIMAL myShooterOffsetY
	DECIMAL myFireOffsetZ
	FireOffsetList myFireOffsets
	DECIMAL myMinVisualCannonPitch
	DECIMAL myAngleLimit
}
CLASS BallisticShooter
{
	AmmoTypeList myAmmoTypes
	NUMBER myCanAttackGroundFlag
}
CLASS NoShooter
{
	NUMBER myValue
}
SCRIPTCLASS ShooterSlot
{
	StraightShooter
	BallisticShooter
	NoShooter
}
CLASS AimerSoundSource
{
	TEXT myStartMovingSound
	TEXT myStopMovingSound
}
CLASS AccuracyModel
{
	DECIMAL myMinPenalty
	DECIMAL myMaxPenalty
	DECIMAL myPenaltyRate
	DECIMAL myPenaltyCooldownRate
}
CLASS CameraSettings
{
	TEXT myDFM_Type
	DECIMAL myZoomSteps
	DECIMAL myZoomedInFov
}
CLASS DirectFireMode_Parasite
{
	AccuracyModel myAccuracyModel
	CameraSettings myCameraSettings
}
CLASS Repairer
{
	TEXT myCanRepairInfantryFlag
	TEXT myCanRepairVehicleFlag
	TEXT myCanRepairAirFlag
}
SCRIPTCLASS AbilitySlot
{
	StraightShooter
	BallisticShooter
}
CLASS MultipleShooter
{
	ShooterSlot myPrimaryShooter
	ShooterSlot mySecondaryShooter
	AbilitySlot mySpecialAbilityShooter
}
)";
	// The values are picked so that a wrong rule shows in the result. The cannon's larger radius
	// (5.0) and larger force (40.0) sit in different blast entries, so taking both from one entry
	// gives a wrong pair. In handAimed a penalty of 2 plus 4 a shot passes the maximum of 20 at
	// the fifth shot, not exactly on it. Several weapons leave fields out on purpose of the case
	// they show, such as oddCamera without an accuracy model and noAmmo with an empty list.
	// Changing a number here changes what the tests must expect.
	static inline const char* ourWeapons = R"(
// Three rounds a magazine, a reload of 4 s; accuracy 90 degrees.
StraightShooter cannon
{
	myFireSound1 shot_a
	myFireSound2 shot_b
	myFireSound3 shot_c
	myFiringImpulse 5000
	myShooterOffsetY 2.0
	myFireOffsetZ 3.0
	myMinVisualCannonPitch 0.3
	myAmmoTypes
	{
		AmmoType shell
		{
			myMinRange 10.0
			myMaxRange 100.0
			myAccuracy 90.0
			myMagazineCapacity 3
			myReloadTime 4.0
			myParasites
			{
				PP_BlastDamage
				{
					myBlastRadius 3.0
					myExplosionForce 40.0
				}
				PP_BlastDamage
				{
					myBlastRadius 5.0
					myExplosionForce 10.0
				}
			}
			myProjectile
			{
				myModelFile shell.qrb
			}
		}
		AmmoType smoke
		{
			myMaxRange 60.0
			myMagazineCapacity 1
			myReloadTime 2.0
			myParasites
			{
			}
			myProjectile
			{
			}
		}
	}
}
// One sound a burst.
StraightShooter burster
{
	myFireSound1 burst
	myUseBurstSoundFlag 1
	myAmmoTypes
	{
		AmmoType burst
		{
			myMaxRange 50.0
			myMagazineCapacity 10
			myReloadTime 2.0
			myParasites
			{
			}
			myProjectile
			{
			}
		}
	}
}
// Two muzzles side by side.
StraightShooter twin
{
	myFireOffsets
	{
		FireOffset
		{
			myX -1.0
			myZ 2.0
		}
		FireOffset
		{
			myX 1.0
			myZ 2.0
		}
	}
	myAmmoTypes
	{
		AmmoType round
		{
			myMaxRange 50.0
			myMagazineCapacity 10
			myReloadTime 1.0
			myParasites
			{
			}
			myProjectile
			{
			}
		}
	}
}
StraightShooter noAmmo
{
	myAmmoTypes
	{
	}
}
BallisticShooter mortar
{
	myCanAttackGroundFlag 1
	myAmmoTypes
	{
		AmmoType bomb
		{
			myMaxRange 200.0
			myMagazineCapacity 1
			myReloadTime 5.0
			myParasites
			{
			}
			myProjectile
			{
			}
		}
	}
}
// The first primary weapon cannot be made: the second takes index 0.
MultipleShooter brokenFirst
{
	myPrimaryShooter
	{
		StraightShooter
		{
			myAmmoTypes
			{
			}
		}
		StraightShooter
		{
			myAmmoTypes
			{
				AmmoType round
				{
					myMaxRange 50.0
					myMagazineCapacity 5
					myReloadTime 1.0
					myParasites
					{
					}
					myProjectile
					{
					}
				}
			}
		}
	}
	mySecondaryShooter
	{
		NoShooter
		{
		}
		BallisticShooter
		{
			myCanAttackGroundFlag 1
			myAmmoTypes
			{
				AmmoType bomb
				{
					myMaxRange 200.0
					myMagazineCapacity 1
					myReloadTime 5.0
					myParasites
					{
					}
					myProjectile
					{
					}
				}
			}
		}
	}
	mySpecialAbilityShooter
	{
		BallisticShooter
		{
			myAmmoTypes
			{
				AmmoType flare
				{
					myMaxRange 80.0
					myMagazineCapacity 1
					myReloadTime 9.0
					myParasites
					{
					}
					myProjectile
					{
					}
				}
			}
		}
	}
}
AimerSoundSource traverse
{
	myStartMovingSound turret_start
	myStopMovingSound turret_stop
}
DirectFireMode_Parasite handAimed
{
	myAccuracyModel
	{
		myMinPenalty 2.0
		myMaxPenalty 20.0
		myPenaltyRate 4.0
		myPenaltyCooldownRate 5.0
	}
	myCameraSettings
	{
		myDFM_Type DFM_CAM_TYPE_B
		myZoomSteps 3.7
		myZoomedInFov 20.0
	}
}
DirectFireMode_Parasite oddCamera
{
	myCameraSettings
	{
		myDFM_Type DFM_CAM_TYPE_Z
	}
}
Repairer mechanic
{
	myCanRepairInfantryFlag TRUE
	myCanRepairVehicleFlag true
	myCanRepairAirFlag TRUE
}
// Only a special ability's weapon.
MultipleShooter abilityOnly
{
	mySpecialAbilityShooter
	{
		BallisticShooter
		{
			myAmmoTypes
			{
				AmmoType flare
				{
					myMaxRange 80.0
					myMagazineCapacity 1
					myReloadTime 9.0
					myParasites
					{
					}
					myProjectile
					{
					}
				}
			}
		}
	}
}
)";
};
