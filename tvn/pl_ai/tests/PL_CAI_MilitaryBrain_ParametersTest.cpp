/*
 * Checks how the bot's parameters come out of an AI file and how the allowed zones survive a save.
 * For the file side each read writes a small file, compiles and opens it, and fills a new
 * parameter set, so defaults, clamps and missing keys show in the members. The zone test goes
 * without a file: it writes one set's zones into a lump of dynamic members and feeds these to a
 * second set.
 */
#include "PL_CAI_MilitaryBrain_Parameters.h"

#include "Ice.h"
#include "LogCapture.h"
#include "PLCO_DataFolder.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PL_CAI_AIFileFixture.h"

#include <gtest/gtest.h>

namespace
{
	class PL_CAI_MilitaryBrain_ParametersTest : public ::testing::Test
	{
	protected:
		// Reads a fresh parameter set from an AI file of those sections.
		void Read(const std::vector<AIFileSection>& someSections)
		{
			// Fresh names: a source rewritten within the second its compiled
			// file was made would pass for compiled.
			const std::string name = "bot" + std::to_string(++myFileCount);
			WriteAIFile(name, someSections);
			IceOwner file(Ice::Create((name + ".ice").c_str()));
			ASSERT_NE(file.Get(), nullptr) << myLog.Joined();
			// A new set for each read: members the file does not touch show the constructor's
			// defaults, not what an earlier read left behind.
			myParameters = std::make_unique<PL_CAI_MilitaryBrain_Parameters>();
			myParameters->ReadFromAIFile(file);
		}
		void TearDown() override
		{
			// The parameters go before the persistence types are shut down.
			myParameters.reset();
			PLCO_PersistenceManager::ShutdownTypes();
		}

		LogCapture myLog;
		PLCO_DataFolder myFolder;
		std::unique_ptr<PL_CAI_MilitaryBrain_Parameters> myParameters;
		s32 myFileCount = 0;
	};
}

TEST_F(PL_CAI_MilitaryBrain_ParametersTest, TheMissionSectionGivesZeroForMissingTimesWhileItsAbsenceKeepsTheDefaults)
{
	// The section is there but lacks the hold time and the area radius, so both read as 0, and the
	// slow target flag as false. Presence of the section decides this, not presence of the key.
	Read({ { "myMissionParameters", { {"myArtilleryBarrageTimeInSeconds", "60"}, {"myFireTaOnlyOnRequest", "1"}, {"myStrengthFactorCap", "0"} } } });
	EXPECT_EQ(myParameters->myHoldAreaTimeInSeconds, 0);
	EXPECT_EQ(myParameters->myArtilleryBarrageTimeInSeconds, 60);
	EXPECT_TRUE(myParameters->myFireTaOnlyOnRequest);
	EXPECT_FALSE(myParameters->myArtilleryTargetSlowTargets);
	EXPECT_FLOAT_EQ(myParameters->myArtilleryBarrageAreaRadius, 0.0f);
	// A cap of 0 is no cap: the default stays.
	EXPECT_FLOAT_EQ(myParameters->myStrengthFactorCap, 10.0f);

	// Another section keeps the file from being empty while the mission section is absent; now the
	// times stay at 180 and 120.
	Read({ { "Advanced", { {"myDefaultAwareness", "0.5"} } } });
	EXPECT_EQ(myParameters->myHoldAreaTimeInSeconds, 180);
	EXPECT_EQ(myParameters->myArtilleryBarrageTimeInSeconds, 120);
	EXPECT_FALSE(myParameters->myFireTaOnlyOnRequest);
	EXPECT_TRUE(myParameters->myArtilleryTargetSlowTargets);
}

TEST_F(PL_CAI_MilitaryBrain_ParametersTest, AdvancedValuesAreClampedAndTakenOnlyWhenTheyMeanSomething)
{
	struct Case
	{
		const char* myMember;
		const char* myValue;
		// One of the two member pointers is set in each case, the other is null; an integer result
		// is compared as a float.
		f32 PL_CAI_MilitaryBrain_Parameters::*myFloat;
		s32 PL_CAI_MilitaryBrain_Parameters::*myInt;
		f32 myExpected;
	};
	typedef PL_CAI_MilitaryBrain_Parameters P;
	// The factors of the special abilities are held within 0 to 1 and the lead skill factor is cut
	// at 1500. An obedience of 0 gives 1, while 2.5 passes uncut. The attack behaviour maps in
	// steps: 0 and below give 1, 1 and 2 give 3, and 5 stays 5.
	const Case cases[] = {
		{ "mySpecialAbilityDefensiveFactor", "1.7", &P::mySpecialAbilityDefensiveFactor, nullptr, 1.0f },
		{ "mySpecialAbilityDefensiveFactor", "-0.2", &P::mySpecialAbilityDefensiveFactor, nullptr, 0.0f },
		{ "myLeadSkillSuckageFactor", "2000", &P::myLeadSkillSuckageFactor, nullptr, 1500.0f },
		{ "mySpecialAbilityOffensiveFactor", "0.6", &P::mySpecialAbilityOffensiveFactor, nullptr, 0.6f },
		{ "myObedienceFactor", "0", &P::myBaseObedienceFactor, nullptr, 1.0f },
		{ "myObedienceFactor", "2.5", &P::myBaseObedienceFactor, nullptr, 2.5f },
		{ "myAttackBehavior", "1", nullptr, &P::myAttackBehavior, 3.0f },
		{ "myAttackBehavior", "2", nullptr, &P::myAttackBehavior, 3.0f },
		{ "myAttackBehavior", "5", nullptr, &P::myAttackBehavior, 5.0f },
		{ "myAttackBehavior", "0", nullptr, &P::myAttackBehavior, 1.0f },
		{ "myAttackBehavior", "-4", nullptr, &P::myAttackBehavior, 1.0f },
	};
	for (const Case& test : cases)
	{
		Read({ { "Advanced", { {test.myMember, test.myValue} } } });
		const f32 value = test.myFloat ? (*myParameters).*test.myFloat : f32((*myParameters).*test.myInt);
		EXPECT_FLOAT_EQ(value, test.myExpected) << test.myMember << " " << test.myValue;
	}

	// The file's flag and the member have opposite senses: "1" alone turns blocking off, while "2"
	// and a missing key leave it on. The null entry stands for the missing key.
	const std::pair<const char*, bool> blocking[] = { {"1", false}, {"0", true}, {"2", true}, {nullptr, true} };
	for (const std::pair<const char*, bool>& test : blocking)
	{
		if (test.first)
			Read({ { "Advanced", { {"myIgnoresThreatsFlag", test.first} } } });
		else
			Read({ { "Advanced", { {"myDefaultAwareness", "1"} } } });
		EXPECT_EQ(myParameters->myShouldBlock, test.second) << (test.first ? test.first : "missing");
	}
}

TEST_F(PL_CAI_MilitaryBrain_ParametersTest, AllowedZonesAreSavedUnderTheInstanceIdTimesAHundredAndReadBack)
{
	PL_CAI_MilitaryBrain_Parameters parameters(3);
	ASSERT_EQ(parameters.GetInstanceId(), 3u);
	parameters.myAllowedTAZones = { {10.0f, 20.0f, 30.0f}, {40.0f, 50.0f, 60.0f} };
	parameters.myAllowedArtilleryZones = { {1.0f, 2.0f, 3.0f} };
	PLCO_PersistenceDatabaseWriteLump lump(parameters.GetInstanceId());
	ASSERT_TRUE(parameters.PersistDynamicMembers(lump));
	// Each zone becomes a member of its own, keyed by instance id * 100 + index: 3 * 100 + 0 = 300
	// and 3 * 100 + 1 = 301. The artillery zones start again at 300, so a key is unique only
	// together with its type name.
	ASSERT_EQ(lump.GetDynamicMemberCount(), 3);
	EXPECT_STREQ(lump.GetDynamicMember(0).GetTypeName(), "PL_CAI_AI_AllowedTAZones");
	EXPECT_EQ(lump.GetDynamicMember(0).GetKey(), 300u);
	EXPECT_EQ(lump.GetDynamicMember(1).GetKey(), 301u);
	EXPECT_STREQ(lump.GetDynamicMember(2).GetTypeName(), "PL_CAI_AI_AllowedArtilleryZones");
	EXPECT_EQ(lump.GetDynamicMember(2).GetKey(), 300u);

	// The reading set has id 4 while the keys were made from 3; the members are accepted all the
	// same and keep their order.
	PL_CAI_MilitaryBrain_Parameters loaded(4);
	for (s32 i = 0; i < lump.GetDynamicMemberCount(); ++i)
		ASSERT_TRUE(loaded.CreateDynamicMember(lump.GetDynamicMember(i)));
	ASSERT_EQ(loaded.myAllowedTAZones.size(), 2u);
	EXPECT_FLOAT_EQ(loaded.myAllowedTAZones[1].myY, 50.0f);
	EXPECT_FLOAT_EQ(loaded.myAllowedTAZones[1].myRadius, 60.0f);
	ASSERT_EQ(loaded.myAllowedArtilleryZones.size(), 1u);
	EXPECT_FLOAT_EQ(loaded.myAllowedArtilleryZones[0].myX, 1.0f);
	// A foreign type name is answered with false.
	const PLCO_PersistentDynamicMember other("PL_CAI_Other", 0);
	EXPECT_FALSE(loaded.CreateDynamicMember(other));
}
