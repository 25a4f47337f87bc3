/*
 * Parses small unit lists from text, runs PL_CAI_Type::Init on them and checks the shooter,
 * ability and target-class values it derives. The fixture builds one Ice tree per test, and each
 * test picks its top-level list from it by name. The captured log serves twice: as the failure
 * text of the assertions, and as the evidence where a test expects a certain message exactly once.
 */
#include "PL_CAI_Type.h"

#include "Ice.h"
#include "LogCapture.h"
#include "PLCO_DataFolder.h"
#include "PLCO_UnitType.h"
#include "QC_Hash.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace
{
	// Small parasite lists in the demo's unit-type language, each a top-level
	// list named for its case.
	const char* const locUnits = R"(INCLUDE types.zadiv

ParasiteList tiedShooters
{
	MultipleShooter
	{
		myPrimaryShooter
		{
			StraightShooter
			{
				myCanTargetGroundFlag 0
				myAmmoTypes
				{
					AmmoType
					{
						myMaxRange 40.0
						myParasites
						{
							PP_DirectDamage
							{
								myDamage 10
							}
						}
					}
				}
			}
			StraightShooter
			{
				myCanTargetAirFlag 0
				myCanTargetGroundFlag 0
				myAmmoTypes
				{
					AmmoType
					{
						myMaxRange 60.0
						myParasites
						{
							PP_BlastDamage
							{
								myDamage 4
								myArmorPiercing 6
								myBlastRadius 3.5
							}
							PP_BlastDamage
							{
								myBlastRadius 9.0
							}
						}
					}
				}
			}
		}
	}
}

AgentType airKind
{
	myType AIR
}

AgentType infantryKind
{
	myType INFANTRY
}

AgentType heavyKind
{
	myType HEAVYARMOR
}

AgentType defaultKind
{
}

AgentType walkerKind
{
	myType WALKER
}

ParasiteList noAmmunition
{
	MultipleShooter
	{
		myPrimaryShooter
		{
			BallisticShooter
			{
			}
		}
	}
}

ParasiteList abilities
{
	MultipleShooter
	{
		mySpecialAbilityShooter
		{
			StraightShooter flareGun
			{
				myAmmoTypes
				{
					AmmoType
					{
						myMaxRange 70.0
					}
				}
			}
		}
	}
	SpecialAbility
	{
		mySpecialAbilities
		{
			ShooterAbility lostShot
			{
				myShooterName noSuchGun
				myVisualRep
				{
					myType OFFENSIVE
				}
			}
			ModeAbility sprint
			{
				myStateName SPECIAL_InfantrySprint
			}
		}
	}
}
)";

	class PL_CAI_TypeTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// The unit text opens by including types.zadiv, so the copy has to be in the current
			// directory before Ice::Create parses. copy_file without options throws when the
			// target exists, so each test needs a folder that does not hold the file yet.
			std::filesystem::copy_file(std::string(TVN_SOURCE_DIR) + "/data/types/agents.zadiv", "types.zadiv");
			PLCO_DataFolder::Write("units.zadiv", locUnits);
			myFile.Reset(Ice::Create("units.ice"));
			ASSERT_NE(myFile.Get(), nullptr) << myLog.Joined();
			// Whatever parsing logged is dropped here, so the message counts in the tests cover
			// Init alone.
			myLog.Clear();
		}
		const Ice* List(const char* aName) const { return Ice::GetMember(myFile, aName, Ice::FAIL_LOG); }

		// Members are destroyed in reverse order: the parsed tree goes first, while the log
		// capture and the folder still exist.
		PLCO_DataFolder myFolder;
		LogCapture myLog;
		IceOwner myFile;
	};
}

TEST_F(PL_CAI_TypeTest, EqualStrengthsGoToTheFirstShooterAndAirBeforeInfantryWithoutGround)
{
	PL_CAI_Type type;
	ASSERT_TRUE(type.Init(List("tiedShooters"))) << myLog.Joined();
	ASSERT_EQ(type.myShooters.size(), 2u);
	// 10 direct damage against 4 + 6 of blast: a tie.
	EXPECT_EQ(type.myShooters[0].GetStrength(), 10);
	EXPECT_EQ(type.myShooters[1].GetStrength(), 10);
	// On equal strength the lower index stays the best; a later shooter has to be stronger to
	// replace it.
	EXPECT_EQ(type.myBestShooterIndex, 0);
	EXPECT_EQ(type.myBestShooterForClass[PL_CAI_Type::TARGET_INFANTRY], 0);
	// The second shooter has its air flag at 0, which leaves the first as the only candidate for
	// air.
	EXPECT_EQ(type.myBestShooterForClass[PL_CAI_Type::TARGET_AIR], 0);
	// Both shooters switch ground off, so no index fits and the entry is -1.
	EXPECT_EQ(type.myBestShooterForClass[PL_CAI_Type::TARGET_GROUND], -1);
	EXPECT_FALSE(type.myCanHitClassFlags[PL_CAI_Type::TARGET_GROUND]);
	// Air and infantry tie as well, both reached with strength 10, and air is preferred.
	EXPECT_EQ(type.myPrimaryTargetClass, PL_CAI_Type::TARGET_AIR);
	// The range is that of the best shooter, 40, and not the longest one in the list, 60.
	EXPECT_EQ(type.myMaxRange, 40.0f);
	EXPECT_EQ(type.GetMaxRange(), 40.0f);
	// The first blast parasite gives the radius; both add their damage.
	EXPECT_EQ(type.myShooters[1].myBlastRadius, 3.5f);
	// The second blast parasite scripts only a radius of 9, so the sums stay at 4 and 6.
	EXPECT_EQ(type.myShooters[1].myBlastDamage, 4);
	EXPECT_EQ(type.myShooters[1].myBlastArmorPiercing, 6);
	// No mover: movement class 3; no ability: both records of no kind.
	EXPECT_FALSE(type.myHasMoverFlag);
	EXPECT_EQ(type.myMovementClass, PL_CAI_Type::MOVEMENT_OTHER);
	EXPECT_EQ(type.myOffensiveAbility.myKind, PL_CAI_SpecialAbility::KIND_NONE);
	EXPECT_EQ(type.myDefensiveAbility.myKind, PL_CAI_SpecialAbility::KIND_NONE);
}

// A shooter block without myAmmoTypes makes Init return false, and the log names the reason once.
TEST_F(PL_CAI_TypeTest, AShooterWithoutAmmunitionFailsTheType)
{
	PL_CAI_Type type;
	EXPECT_FALSE(type.Init(List("noAmmunition")));
	EXPECT_EQ(myLog.CountContaining("Zero ammo types scripted in shooter parasite"), 1) << myLog.Joined();
}

// The list has a special-ability shooter flareGun, but lostShot asks for noSuchGun. Init still
// succeeds: a bad ability costs only its own record, and the sprint ability after it is read
// normally.
TEST_F(PL_CAI_TypeTest, AnUnknownAbilityShooterIsLoggedOncePerListAndLeavesTheRecordUnset)
{
	PL_CAI_Type type;
	ASSERT_TRUE(type.Init(List("abilities"))) << myLog.Joined();
	// The message carries the hash of the shooter's name, not its text, so the expected line is
	// built with the same hash function.
	EXPECT_EQ(myLog.CountContaining("DESIGNTEAM: Invalid special ability shooter " + std::to_string(QC_HashString("noSuchGun")) + " scripted"), 1)
		<< myLog.Joined();
	EXPECT_EQ(type.myOffensiveAbility.myKind, PL_CAI_SpecialAbility::KIND_NONE);
	// The name hash is filled in even though the kind stays unset, so a set hash does not prove a
	// usable ability; the kind has to be checked.
	EXPECT_EQ(type.myOffensiveAbility.myNameHash, QC_HashString("lostShot"));
	EXPECT_EQ(type.myDefensiveAbility.myKind, PL_CAI_SpecialAbility::KIND_MODE);
	EXPECT_EQ(type.myDefensiveAbility.myMode, PL_CAI_SpecialAbility::MODE_INFANTRY_SPRINT);
	// The ability's shooter is no shooter of the type.
	EXPECT_FALSE(type.myHasShooterFlag);
	EXPECT_EQ(type.myBestShooterIndex, -1);
	// With no best shooter (index -1) the range falls back to 0.
	EXPECT_EQ(type.GetMinRange(), 0.0f);
}

TEST_F(PL_CAI_TypeTest, TheTargetClassFollowsTheUnitTypesKindTextAndAnUnknownOneIsGround)
{
	struct Case
	{
		const char* myName;
		s32 myTargetClass;
	};
	const Case cases[] = {
		{ "airKind", PL_CAI_Type::TARGET_AIR },
		{ "infantryKind", PL_CAI_Type::TARGET_INFANTRY },
		{ "heavyKind", PL_CAI_Type::TARGET_GROUND },
		{ "defaultKind", PL_CAI_Type::TARGET_GROUND },
		{ "walkerKind", PL_CAI_Type::TARGET_GROUND },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		// Declared before the type, so it is destroyed after it: the type holds only a raw pointer
		// to it.
		std::unique_ptr<PLCO_UnitType> unitType(PLCO_UnitType::Create(List(c.myName), nullptr, 0, nullptr, false));
		ASSERT_NE(unitType, nullptr) << myLog.Joined();
		PL_CAI_Type type;
		// Set before Init, because the kind text stands on the agent type and not in the parasite
		// list that Init receives.
		type.myUnitType = unitType.get();
		ASSERT_TRUE(type.Init(unitType->GetParasites())) << myLog.Joined();
		EXPECT_EQ(type.myTargetClass, c.myTargetClass);
	}
}
