// Death effects read from their data nodes (written by
// tools/fixtures/make_debris_physics.py): the death models' members and
// their limits, the sounds, and the very-low-detail replacement.
#include "Ice.h"
#include "LogCapture.h"
#include "PL3D_World.h"
#include "PLCO_GameOptions.h"
#include "QC_Hash.h"
#include "TVNP_DeathEffect.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
	// Each test parses the fixture tree afresh and deletes it afterwards, so tests share no nodes.
	// The log capture lives as long as the fixture, so a failed load can print what was logged.
	class TVNP_DeathEffectTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			myRoot = Ice::Create((std::string(TVN_PHYSICS_TEST_FIXTURES) + "/death_effects.ice").c_str());
			ASSERT_NE(myRoot, nullptr) << myLog.Joined();
		}
		void TearDown() override
		{
			// The graphics options are a static pointer that one test aims at a local variable.
			// Clearing it here also covers a test that an ASSERT ends early, so no later test sees
			// a dangling pointer.
			PL3D_World::ourGraphicsOptions = nullptr;
			Ice::Delete(myRoot);
		}
		std::unique_ptr<TVNP_DeathEffect> Read(const char* aName)
		{
			// The 7 is the name that GetName must give back. The caller owns the effect.
			return std::unique_ptr<TVNP_DeathEffect>(TVNP_DeathEffect::Create(Ice::GetMember(myRoot, aName, Ice::FAIL_LOG), 7, false));
		}

		LogCapture myLog;
		Ice* myRoot = nullptr;
	};
}

TEST_F(TVNP_DeathEffectTest, DeathModelsAreReadWithTheirLimits)
{
	std::unique_ptr<TVNP_DeathEffect> effect = Read("read");
	ASSERT_NE(effect, nullptr);
	EXPECT_EQ(effect->GetName(), 7);
	ASSERT_EQ(effect->GetSounds().Count(), 2);
	EXPECT_EQ(effect->GetSounds()[0], QC_HashString("death_a"));
	EXPECT_EQ(effect->GetSounds()[1], QC_HashString("death_b"));
	ASSERT_EQ(effect->GetModels().Count(), 2);
	// Both references point into the effect's own list, so they hold only while the effect lives.
	const PL3D_PhysPartDefinition& wreck = effect->GetModels()[0];
	const PL3D_PhysPartDefinition& soldier = effect->GetModels()[1];
	struct
	{
		const PL3D_PhysPartDefinition& myModel;
		const char* myFile;
		f32 myLifeTime;
		f32 myVelocityScale;
		u32 myFront;
		bool myRagdollFlag;
	} const cases[] = {
		// A life time of 10 reads as 60; a velocity scale of 0.005 as 1;
		// the hit-direction states with their flag.
		{wreck, "models/wreck.qrb", 60.0f, 1.0f, QC_HashString("DIEF"), false},
		// 90 stays; a missing scale reads as 1; without the flag the
		// direction states are not read.
		{soldier, "models/infantry.qrb", 90.0f, 1.0f, 0u, true},
	};
	for (const auto& entry : cases)
	{
		EXPECT_EQ(entry.myModel.myModelFile, entry.myFile);
		EXPECT_FLOAT_EQ(entry.myModel.myLifeTime, entry.myLifeTime) << entry.myFile;
		EXPECT_FLOAT_EQ(entry.myModel.myVelocityScale, entry.myVelocityScale) << entry.myFile;
		EXPECT_EQ(entry.myModel.myFrontStateId, entry.myFront) << entry.myFile;
		EXPECT_EQ(entry.myModel.myHasRagdollFlag, entry.myRagdollFlag) << entry.myFile;
	}
	EXPECT_EQ(wreck.myRightStateId, QC_HashString("DIER"));
	EXPECT_EQ(wreck.myPhysFile, "maps/harbor/vehicle_wreck.ice");
	EXPECT_EQ(soldier.myRagdollPhysFile, "maps/harbor/infantry_ragdoll.ice");
	EXPECT_TRUE(soldier.myGibModel.empty());
	// Random choices come from the list.
	for (s32 i = 0; i < 20; ++i)
	{
		// Twenty draws show that a choice stays within the list; they do not prove that both
		// entries come up.
		const PL3D_PhysPartDefinition* model = effect->GetRandomModel();
		EXPECT_TRUE(model == &wreck || model == &soldier);
		const u32 sound = effect->GetRandomSound();
		EXPECT_TRUE(sound == QC_HashString("death_a") || sound == QC_HashString("death_b"));
	}
	// Nothing to choose from.
	std::unique_ptr<TVNP_DeathEffect> bare = Read("bare");
	ASSERT_NE(bare, nullptr);
	// An empty list yields null for the model and 0 for the sound, so callers must be ready for
	// both.
	EXPECT_EQ(bare->GetRandomModel(), nullptr);
	EXPECT_EQ(bare->GetRandomSound(), 0u);
}

TEST_F(TVNP_DeathEffectTest, VeryLowDetailTakesTheReplacementModelOnlyWhenItIsAModel)
{
	// Declared outside the loop because the static pointer refers to it across the passes.
	PLCO_GameOptions options;
	options.myVeryLowQualityFlag.myValue = true;
	struct
	{
		// The same node "cheap" gives two models without the options and a single one with the
		// flag on, and its path keeps its letter case. "cheapless" shows that the flag alone does
		// not replace the wreck.
		const char* myNode;
		bool myLowFlag;
		s32 myModels;
		const char* myFirst;
	} const cases[] = {
		{"cheap", false, 2, "models/wreck.qrb"},
		{"cheap", true, 1, "props/Cheap.QRB"},
		{"cheapless", true, 1, "models/wreck.qrb"},
	};
	for (const auto& entry : cases)
	{
		// Set before Read, since the choice of model shows in the list that Create returns. Null
		// stands for no options at all.
		PL3D_World::ourGraphicsOptions = entry.myLowFlag ? &options : nullptr;
		std::unique_ptr<TVNP_DeathEffect> effect = Read(entry.myNode);
		ASSERT_NE(effect, nullptr);
		ASSERT_EQ(effect->GetModels().Count(), entry.myModels) << entry.myNode << " low " << entry.myLowFlag;
		const PL3D_PhysPartDefinition& first = effect->GetModels()[0];
		EXPECT_EQ(first.myModelFile, entry.myFirst) << entry.myNode;
		// Only the second row gets here; the node name is needed because "cheapless" also has one
		// model with the flag on. The replacement has no physics file and carries the default life
		// time and scale.
		if (entry.myModels == 1 && entry.myLowFlag && std::string(entry.myNode) == "cheap")
		{
			EXPECT_TRUE(first.myPhysFile.empty());
			EXPECT_FLOAT_EQ(first.myLifeTime, 60.0f);
			EXPECT_FLOAT_EQ(first.myVelocityScale, 1.0f);
			EXPECT_EQ(effect->GetRandomModel(), &first);
		}
	}
}
