// Death objects over the demo crate: queueing, the life time rules, the
// requests a frame, the end of a death object, and the death-effect draw
// list that each frame fills and empties again.
#include "PL3D_WorldRepsTestSupport.h"

#include "PL3D_DeathObjects.h"
#include "PL3D_WorldConsole.h"

#include "Ice.h"
#include "QC_Hash.h"
#include "QR_Error.h"
#include "QR_MainObject.h"
#include "QR_TemplateObject.h"
#include "QS2_Engine.h"
#include "QS2_MilesEngine.h"
#include "QS2_Utility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
	class PL3D_WorldDeathTest : public PL3D_WorldRepsTest
	{
	protected:
		void SetUp() override
		{
			PL3D_WorldRepsTest::SetUp();
			mySavedTuning = PL3D_RenderTuning::ourTuning;
			std::strcpy(myDefinition.myModelFile, "models/crate.qrb");
			myDefinition.myLifeTime = 10.0f;
		}
		void TearDown() override
		{
			PL3D_RenderTuning::ourTuning = mySavedTuning;
			PL3D_WorldRepsTest::TearDown();
		}

		// A request of aKind at aPosition (in front of the camera by
		// default).
		PL3D_RenderInstance Request(s32 aKind, f32 aZ = 20.0f)
		{
			PL3D_RenderInstance request;
			request.myDefinition = &myDefinition;
			request.myDeathKind = aKind;
			request.myTransform[3][2] = aZ;
			return request;
		}

		PL3D_DeathDefinition myDefinition;
		PL3D_RenderTuning mySavedTuning;
	};
}

TEST_F(PL3D_WorldDeathTest, TheLifeTimeFollowsTheKindAndTheCameraDistance)
{
	PL3D_World& world = LoadWorld();
	struct Case
	{
		f32 myLifeTime;
		s32 myKind;
		f32 myZ;
		bool myCreatedFlag;
		f32 myExpected;
	} cases[] = {
		{3.0f, 1, 20.0f, false, 0.0f}, // kind 1 under 4 seconds: none
		{3.0f, 0, 20.0f, true, 4.0f}, // kind 0 gets at least 4
		{1.0f, 2, 20.0f, true, 1.0f}, // kind 2 keeps a short life
		{10.0f, 0, 250.0f, true, 10.0f}, // up to 250 units: whole
		// 1000 units: 1 - (1e6 - 62500) / 1440000 of it, under 4 for kind 0
		{10.0f, 0, 1000.0f, false, 0.0f},
		{10.0f, 2, 1000.0f, true, 10.0f * (1.0f - (1e6f - 62500.0f) / 1440000.0f)},
	};
	for (const Case& c : cases)
	{
		myDefinition.myLifeTime = c.myLifeTime;
		f32 life = -1.0f;
		EXPECT_EQ(world.GetDeathLifeTime(Request(c.myKind, c.myZ), life), c.myCreatedFlag)
			<< c.myLifeTime << " kind " << c.myKind << " at " << c.myZ;
		if (c.myCreatedFlag)
		{
			EXPECT_FLOAT_EQ(life, c.myExpected) << c.myLifeTime << " kind " << c.myKind << " at " << c.myZ;
		}
	}
}

TEST_F(PL3D_WorldDeathTest, ADeathObjectLivesItsLifePlusTheOverride)
{
	PL3D_World& world = LoadWorld();
	for (const f32 override : {0.0f, 10.0f})
	{
		PL3D_RenderTuning::ourTuning.myOverrideDeathEffectLifeTime = override;
		SetTime(100.0f);
		PL3D_RenderInstance request = Request(0);
		request.myPose = new QR_SavedAnimationState();
		EXPECT_TRUE(world.QueueDeathObject(request));
		EXPECT_EQ(request.myPose, nullptr) << "the queue takes the pose over";
		world.UpdateDeathObjects();
		ASSERT_EQ(world.GetDeathObjects().Count(), 1) << myLog.Joined();
		const PL3D_DeathObject& object = *world.GetDeathObjects()[0];
		EXPECT_EQ(object.myStartTime, 100.0f);
		EXPECT_EQ(object.myFadeStartTime, 108.0f);
		EXPECT_EQ(object.myEndTime, 110.0f);
		SetTime(110.0f + override - 0.01f);
		world.UpdateDeathObjects();
		EXPECT_EQ(world.GetDeathObjects().Count(), 1);
		SetTime(110.0f + override);
		world.UpdateDeathObjects();
		EXPECT_EQ(world.GetDeathObjects().Count(), 0) << "override " << override;
	}
}

TEST_F(PL3D_WorldDeathTest, RequestsAreCreatedAFewAFrame)
{
	PL3D_World& world = LoadWorld();
	PL3D_RenderTuning::ourTuning.myMaxCreateDeathEffectPerFrame = 5;
	for (s32 i = 0; i < 30; ++i)
	{
		PL3D_RenderInstance request = Request(0);
		(void)world.QueueDeathObject(request);
	}
	PL3D_RenderInstance noDefinition = Request(0);
	noDefinition.myDefinition = nullptr;
	noDefinition.myPose = new QR_SavedAnimationState();
	(void)world.QueueDeathObject(noDefinition);
	EXPECT_EQ(world.GetPendingDeathObjectCount(), 30);
	s32 frames = 0;
	while (world.GetPendingDeathObjectCount() != 0 && frames < 100)
	{
		world.UpdateDeathObjects();
		++frames;
		EXPECT_EQ(world.GetDeathObjects().Count(), 5 * frames);
	}
	EXPECT_EQ(frames, 6);
	// A model that cannot be had makes nothing.
	std::strcpy(myDefinition.myModelFile, "models/missing.qrb");
	PL3D_RenderInstance missing = Request(0);
	EXPECT_FALSE(world.CreateDeathObject(missing));
	EXPECT_EQ(world.GetDeathObjects().Count(), 30);
	EXPECT_EQ(myLog.CountContaining(
				  "ARTTEAM: (Template Objects) A file was missing:'models/missing.qrb' QRB:models/missing.qrb"), 1)
		<< myLog.Joined();
	EXPECT_EQ(QR_Error::GetLastError(), 0);
	// The world deletes what is left (the fixture counts the templates).
}

// The world's objects queue physics parts through the world's hook: a
// record without a part is left out, a part of under 4 seconds is not made,
// the others join the death requests' queue and are made a few a frame.
TEST_F(PL3D_WorldDeathTest, PhysicsPartsQueuedThroughTheHookAreMadeAFewAFrame)
{
	PL3D_World& world = LoadWorld();
	PL3D_RenderTuning::ourTuning.myMaxCreateDeathEffectPerFrame = 5;
	ASSERT_NE(PL3D_PhysPartQueue::ourQueue, nullptr) << "the world installs its queue";
	PL3D_RenderInstance noPart;
	noPart.myDeathKind = PL3D_RENDER_INSTANCE_PHYS_PART;
	PL3D_PhysPartQueue::ourQueue(noPart);
	EXPECT_EQ(world.GetPendingDeathObjectCount(), 0);
	PL3D_PhysPartDefinition part;
	part.myModelFile = "models/crate.qrb";
	part.myLifeTime = 3.0f;
	PL3D_RenderInstance shortLived;
	shortLived.myTransform[3][2] = 20.0f;
	shortLived.myPart = &part;
	PL3D_PhysPartQueue::ourQueue(shortLived);
	part.myLifeTime = 6.0f;
	for (s32 i = 0; i < 7; ++i)
	{
		PL3D_RenderInstance record = shortLived;
		record.myTransform[3][0] = f32(i);
		PL3D_PhysPartQueue::ourQueue(record);
	}
	EXPECT_EQ(world.GetPendingDeathObjectCount(), 8);
	world.UpdateDeathObjects();
	EXPECT_EQ(world.GetPendingDeathObjectCount(), 3);
	EXPECT_EQ(world.GetDeathObjects().Count(), 4) << "the short-lived part is not made";
	world.UpdateDeathObjects();
	EXPECT_EQ(world.GetPendingDeathObjectCount(), 0);
	ASSERT_EQ(world.GetDeathObjects().Count(), 7);
	for (const PL3D_DeathObject* object : world.GetDeathObjects())
		EXPECT_FLOAT_EQ(object->myEndTime - object->myStartTime, 6.0f);
}

TEST_F(PL3D_WorldDeathTest, TheDrawListIsEmptiedAfterEveryFrameItIsDrawn)
{
	PL3D_World& world = LoadWorld();
	myDefinition.myLifeTime = 5000.0f;
	PL3D_RenderInstance request = Request(0);
	ASSERT_TRUE(world.CreateDeathObject(request));
	for (s32 frame = 0; frame < 1000; ++frame)
	{
		++QR_MainObject::ourRenderFrame;
		SetTime(100.0f + f32(frame) * 0.05f);
		world.UpdateDeathObjects();
		world.CollectDeathObjects();
		ASSERT_EQ(world.GetDeathEffectDrawList().Count(), 1) << "frame " << frame;
		world.RenderDeathEffects(0x1);
		ASSERT_EQ(world.GetDeathEffectDrawList().Count(), 0) << "frame " << frame;
	}
	EXPECT_EQ(world.GetDeathObjects().Count(), 1);
}

TEST_F(PL3D_WorldDeathTest, ADeathObjectFadesOnceAFrameAndLeavesTheListAtItsEnd)
{
	PL3D_World& world = LoadWorld();
	PL3D_RenderInstance request = Request(0);
	ASSERT_TRUE(world.CreateDeathObject(request));
	QR_MainObject* model = world.GetDeathObjects()[0]->myModel;
	// Before the fade start the alpha stays whole.
	++QR_MainObject::ourRenderFrame;
	SetTime(105.0f);
	world.CollectDeathObjects();
	EXPECT_EQ(model->myColor >> 24, 255u);
	world.RenderDeathEffects(0x1);
	// Halfway through the fade (108 .. 110).
	++QR_MainObject::ourRenderFrame;
	SetTime(109.0f);
	world.CollectDeathObjects();
	EXPECT_EQ(model->myColor >> 24, 128u);
	// The main pass after the reflection pass of the same frame keeps the
	// alpha and lists the object again.
	SetTime(109.5f);
	world.CollectDeathObjects();
	EXPECT_EQ(model->myColor >> 24, 128u);
	EXPECT_EQ(world.GetDeathEffectDrawList().Count(), 2);
	world.RenderDeathEffects(0x1);
	// In the overview nothing is listed; at the end nothing either.
	world.myMegamap3DFlag = true;
	world.CollectDeathObjects();
	EXPECT_EQ(world.GetDeathEffectDrawList().Count(), 0);
	world.myMegamap3DFlag = false;
	SetTime(110.0f);
	world.CollectDeathObjects();
	EXPECT_EQ(world.GetDeathEffectDrawList().Count(), 0);
}

TEST_F(PL3D_WorldDeathTest, ADeathEffectOfANonPhysicsDefinitionGetsItsPhysicsWhichGoesWithTheObject)
{
	PL3D_World& world = LoadWorld();
	struct Calls
	{
		std::vector<s32> myKinds;
		std::vector<f32> myDirectionLengths;
		s32 myDestroyed = 0;
	};
	static Calls calls;
	calls = Calls();
	static s32 representation = 0;
	PL3D_DeathEffectHooks::ourCreate = [](s32 aKind, QR_MainObject** aModelSlot, const PL3D_RenderInstance& aRequest) -> void* {
		EXPECT_NE(*aModelSlot, nullptr);
		EXPECT_EQ(aRequest.myPose, nullptr);
		calls.myKinds.push_back(aKind);
		const f32(&d)[3] = aRequest.myDirection;
		calls.myDirectionLengths.push_back(std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]));
		return &representation;
	};
	PL3D_DeathEffectHooks::ourDestroy = [](void* aRepresentation) {
		EXPECT_EQ(aRepresentation, &representation);
		++calls.myDestroyed;
	};
	const struct
	{
		const char* myEffect;
		bool myPhysicsFlag;
		const char* myVariant;
		f32 myStrength;
		// 0 none, else the kind plus one.
		s32 myExpected;
	} cases[] = {
		{"", false, "", 1.0f, 0}, // no death effect named
		{"physics", false, "", 1.0f, 1}, // a plain death: kind 0
		{"physics", true, "", 1.0f, 0}, // a physics death without its variant
		{"physics", true, "gib", 0.0f, 0}, // a physics definition without strength: no variant
	};
	for (const auto& c : cases)
	{
		std::strcpy(myDefinition.myDeathEffect, c.myEffect);
		myDefinition.myPhysicsFlag = c.myPhysicsFlag;
		std::strcpy(myDefinition.myVariantName, c.myVariant);
		calls.myKinds.clear();
		PL3D_RenderInstance request = Request(0);
		request.myStrength = c.myStrength;
		ASSERT_TRUE(world.CreateDeathObject(request)) << myLog.Joined();
		EXPECT_EQ(calls.myKinds, c.myExpected ? std::vector<s32>{ c.myExpected - 1 } : std::vector<s32>{}) << c.myEffect << " " << c.myVariant;
	}
	// The variant of a physics death (even draws of rand): kind 2, the
	// direction made 4 long (a zero one along z).
	myDefinition.myPhysicsFlag = true;
	std::strcpy(myDefinition.myVariantName, "gib");
	calls.myKinds.clear();
	calls.myDirectionLengths.clear();
	for (s32 i = 0; i < 20; ++i)
	{
		PL3D_RenderInstance request = Request(0);
		request.myStrength = 1.0f;
		ASSERT_TRUE(world.CreateDeathObject(request));
	}
	ASSERT_FALSE(calls.myKinds.empty());
	for (size_t i = 0; i < calls.myKinds.size(); ++i)
	{
		EXPECT_EQ(calls.myKinds[i], 2);
		EXPECT_FLOAT_EQ(calls.myDirectionLengths[i], 4.0f);
	}
	// Every physics goes with its death object.
	const s32 made = 1 + s32(calls.myKinds.size());
	SetTime(100000.0f);
	world.UpdateDeathObjects();
	EXPECT_EQ(world.GetDeathObjects().Count(), 0);
	EXPECT_EQ(calls.myDestroyed, made);
	PL3D_DeathEffectHooks::ourCreate = nullptr;
	PL3D_DeathEffectHooks::ourDestroy = nullptr;
}

// A death object's model takes the death objects' level of detail.
TEST_F(PL3D_WorldDeathTest, ADeathObjectsModelGetsItsLevelOfDetail)
{
	PL3D_World& world = LoadWorld();
	std::strcpy(myDefinition.myModelFile, "models/ruin.qrb");
	PL3D_RenderInstance request = Request(0);
	ASSERT_TRUE(world.CreateDeathObject(request)) << myLog.Joined();
	ASSERT_EQ(world.GetDeathObjects().Count(), 1);
	const QR_TemplateObject* model = world.GetDeathObjects()[0]->myModel->myTemplate;
	ASSERT_NE(model, nullptr);
	ASSERT_FALSE(model->myFlags & QR_TEMPLATEFLAG_OWN_LOD_DISTANCES);
	EXPECT_TRUE(model->myFlags & QR_TEMPLATEFLAG_LOD_COMPUTED);
}

// A death request with a death sound plays it where the unit died, when a
// sound engine runs; without one the death object is made all the same.
TEST_F(PL3D_WorldDeathTest, ADeathObjectPlaysItsDeathSoundWhereTheUnitDied)
{
	PL3D_World& world = LoadWorld();
	const s32 id = s32(QC_HashString("crate_falls"));
	PL3D_RenderInstance request = Request(0);
	request.myTransform[3][0] = 30.0f;
	request.myDeathSound = id;
	ASSERT_TRUE(world.CreateDeathObject(request)) << "no sound engine";
	QS2_MilesEngine::ourRenderOnDemandFlag = true;
	ASSERT_TRUE(QS2_MilesEngine::Create("", 2, nullptr)) << myLog.Joined();
	// The sound, heard up to 500 units away.
	std::filesystem::create_directories("sounds/deaths");
	std::filesystem::copy_file(std::string(TVN_SOUND_FIXTURES) + "/tone_a_44k.wav", "sounds/deaths/crate_falls.wav",
		std::filesystem::copy_options::overwrite_existing);
	std::ofstream("deaths.zadiv", std::ios::binary)
		<< "INCLUDE types/missiondata.zadiv\nSoundTypeList mySounds\n{\n\tQS_Sound crate_falls\n\t{\n"
		   "\t\tmyNumChannels 2\n\t\tmySpecs\n\t\t{\n\t\t\tQS_SoundSpec\n\t\t\t{\n"
		   "\t\t\t\tmyFileName sounds/deaths/crate_falls.wav\n\t\t\t\tmyEnvelope\n\t\t\t\t{\n"
		   "\t\t\t\t\tQS_EnvelopePoint\n\t\t\t\t\t{\n\t\t\t\t\t\tmyDistance 0.0\n\t\t\t\t\t\tmyVolume 1.0\n\t\t\t\t\t}\n"
		   "\t\t\t\t\tQS_EnvelopePoint\n\t\t\t\t\t{\n\t\t\t\t\t\tmyDistance 500.0\n\t\t\t\t\t\tmyVolume 0.0\n\t\t\t\t\t}\n"
		   "\t\t\t\t}\n\t\t\t}\n\t\t}\n\t}\n}\n";
	std::unique_ptr<Ice, void (*)(Ice*)> data(Ice::Create("deaths.ice"), &Ice::Delete);
	ASSERT_NE(data, nullptr) << myLog.Joined();
	const Ice* sounds = Ice::GetMember(data.get(), "mySounds", Ice::FAIL_LOG);
	ASSERT_TRUE(QS2_Utility::AddManagedSound(Ice::GetMemberAtIndex(sounds, 0), 0)) << myLog.Joined();
	const QS2_SoundInstance* instance = QS2_Utility::GetFirstInstance(id);
	ASSERT_NE(instance, nullptr);
	QS2_Engine::ourEngine->SetListener(35.0f, 0.0f, 20.0f, 0.0f);
	// A death without a sound plays nothing.
	PL3D_RenderInstance silent = Request(0);
	ASSERT_TRUE(world.CreateDeathObject(silent));
	EXPECT_FALSE(instance->IsPlaying());
	ASSERT_TRUE(world.CreateDeathObject(request));
	EXPECT_TRUE(instance->IsPlaying());
	EXPECT_EQ(instance->myX, 30.0f);
	EXPECT_EQ(instance->myZ, 20.0f);
	EXPECT_EQ(world.GetDeathObjects().Count(), 3);
	QS2_Utility::DestroyAll();
	QS2_Engine::Shutdown();
	QS2_MilesEngine::ourRenderOnDemandFlag = false;
}

TEST(PL3D_WorldDeathAnimationTest, TheAnimationFollowsTheDefinitionAndTheHit)
{
	PL3D_DeathDefinition directional;
	directional.myDirectionalFlag = true;
	for (u32 i = 0; i < 4; ++i)
		directional.myDirectionAnimations[i] = 100 + i;
	PL3D_DeathDefinition physics;
	physics.myPhysicsFlag = true;
	const PL3D_DeathDefinition plain;
	const f32 facingZ[4] = {0.0f, 0.0f, 1.0f, 0.0f};
	const f32 facingX[4] = {1.0f, 0.0f, 0.0f, 0.0f}; // heading 90 degrees
	const struct
	{
		const PL3D_DeathDefinition* myDefinition;
		bool myPhysicsDeathFlag;
		bool myVariantFlag;
		f32 myVelocity[3];
		const f32 (*myZAxis)[4];
		u32 myExpected;
	} cases[] = {
		{&physics, false, false, {}, &facingZ, QR_MakeAnimationId("BODS")},
		{&physics, true, false, {}, &facingZ, QR_MakeAnimationId("BODE")},
		{&physics, true, true, {}, &facingZ, QR_MakeAnimationId("BOGI")},
		{&plain, false, false, {1.0f, 0.0f, 0.0f}, &facingZ, QR_MakeAnimationId("STND")},
		// Velocity (x, -z) seen from the model.
		{&directional, false, false, {0.0f, 0.0f, -1.0f}, &facingZ, 100},
		{&directional, false, false, {2.0f, 0.0f, 1.0f}, &facingZ, 101},
		{&directional, false, false, {0.0f, 0.0f, 1.0f}, &facingZ, 102},
		{&directional, false, false, {-2.0f, 0.0f, 1.0f}, &facingZ, 103},
		// Turned by the model's heading: a push along +x hits a model facing
		// +x as the push along -z hits one facing +z.
		{&directional, false, false, {1.0f, 0.0f, 0.0f}, &facingX, 100},
	};
	for (const auto& c : cases)
	{
		EXPECT_EQ(PL3D_DeathAnimation(*c.myDefinition, c.myPhysicsDeathFlag, c.myVariantFlag, c.myVelocity, *c.myZAxis),
			c.myExpected)
			<< c.myVelocity[0] << ", " << c.myVelocity[2];
	}
}
