// The emitters of model instances, made through the hook this layer installs
// in the models: made with the instance, switched by the motions of their
// bone, carried along by it and deleted with the instance.
#include "QI_Time.h"
#include "QR_GenericParticleEmittor.h"
#include "QR_MainObject.h"
#include "QR_ModelEmitterHook.h"
#include "QR_ParticleScheduler.h"
#include "QR_ParticleTestWorld.h"
#include "QR_TemplateObject.h"
#include "QR_View.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
	struct ModelEmitterTestHook
	{
		ModelEmitterTestHook() { QR_ModelEmitterHook::Install(); }
		~ModelEmitterTestHook() { QR_ModelEmitterHook::Remove(); }
	};

	u32 ModelEmitterTestId(const char (&aText)[5])
	{
		return u32(u8(aText[0])) | u32(u8(aText[1])) << 8 | u32(u8(aText[2])) << 16 | u32(u8(aText[3])) << 24;
	}

	// One frame of the owner: its update, then its emitters placed (drawn
	// through a view with aView, else not drawn), the simulations finished.
	void ModelEmitterTestFrame(QR_MainObject& anObject, f32 aTime, QR_View* aView)
	{
		QI_Time::ourCurrentTime = aTime;
		QR_ParticleClock::ourTime = aTime;
		++QR_ParticleClock::ourFrame;
		++QR_MainObject::ourRenderFrame;
		anObject.Update(anObject.myMatrix, false);
		QR_View::ourCurrentView = aView;
		if (aView)
			anObject.Render(0x4);
		else
			anObject.UpdateEmitters();
		QR_View::ourCurrentView = nullptr;
		QR_ParticleScheduler::FinishSimulations();
	}
}

TEST(QR_ModelEmitterHook, InstanceMakesItsEmittersCarriesThemOnTheBoneAndDeletesThem)
{
	QR_ParticleTestWorld world;
	const std::string folder = TVN_MODEL_FIXTURES;
	const f32 savedTime = QI_Time::ourCurrentTime.load();
	const f32 savedStep = QI_Time::ourElapsedTime.load();
	QI_Time::ourCurrentTime = 20.0f;
	QI_Time::ourElapsedTime = 0.1f;
	QR_SharedParticleData* still = QR_SharedParticleData::GetSharedData("particles/still");
	ASSERT_NE(still, nullptr);
	const s32 referencesAlone = still->GetRefCount();
	{
		// Without the hook an instance has no emitters.
		QR_MainObject* bare = QR_MainObject::Create((folder + "/emitter_bone.qrb").c_str(), QR_LOADFLAG_ALL);
		ASSERT_NE(bare, nullptr);
		EXPECT_EQ(bare->myEmitters, nullptr);
		delete bare;
	}
	ModelEmitterTestHook hook;
	// A reference to a bone the file lacks refuses the file.
	EXPECT_EQ(QR_TemplateObject::GetTemplate((folder + "/emitter_bonebeyond.qrb").c_str(), QR_LOADFLAG_ALL), nullptr);

	QR_MainObject* object = QR_MainObject::Create((folder + "/emitter_bone.qrb").c_str(), QR_LOADFLAG_ALL);
	ASSERT_NE(object, nullptr);
	ASSERT_NE(object->myEmitters, nullptr);
	auto* onArm = dynamic_cast<QR_GenericParticleEmittor*>(object->myEmitters[0]);
	auto* onObject = dynamic_cast<QR_GenericParticleEmittor*>(object->myEmitters[1]);
	ASSERT_NE(onArm, nullptr);
	ASSERT_NE(onObject, nullptr);
	EXPECT_EQ(onArm->myOwner, object);
	EXPECT_EQ(onObject->myOwner, object);
	// Two references of the template and one of each emitter.
	EXPECT_EQ(still->GetRefCount(), referencesAlone + 4);
	// Bound at the first motion (STND), which is not FIRE.
	EXPECT_FALSE(onArm->IsActive());

	object->myMatrix.m[3][0] = 5.0f;
	const u32 fire = ModelEmitterTestId("FIRE");
	const u32 stand = ModelEmitterTestId("STND");
	// Without triggering effects FIRE moves the arm but starts nothing.
	EXPECT_TRUE(object->PlayAnimation(fire, -1, false, false));
	EXPECT_FALSE(onArm->IsActive());
	EXPECT_TRUE(object->PlayAnimation(stand, -1, false, true));
	EXPECT_TRUE(object->PlayAnimation(fire, -1, false, true));
	EXPECT_TRUE(onArm->IsActive());
	EXPECT_TRUE(onArm->myEmittingFlag);
	// Only the bones' motions switch emitters; the object's own stays off.
	EXPECT_FALSE(onObject->IsActive());
	onObject->Start();

	// Half a second into FIRE the arm is at x 1 under the object at x 5: the
	// emitter is there, the object's emitter at the object; the arm carries
	// an active emitter (bone flag 0x08, which its parent gets too).
	ModelEmitterTestFrame(*object, 20.5f, nullptr);
	EXPECT_NEAR(onArm->myWorldMatrix.m[3][0], 6.0f, 1e-4f);
	EXPECT_NEAR(onArm->myWorldMatrix.m[3][1], 1.0f, 1e-4f);
	EXPECT_NEAR(onObject->myWorldMatrix.m[3][0], 5.0f, 1e-4f);
	object->ComputeBoneFlags();
	EXPECT_TRUE(object->myBoneFlags[1] & QR_BONESTATE_EFFECTS);
	EXPECT_TRUE(object->myBoneFlags[0] & QR_BONESTATE_EFFECTS);

	// Drawn: the emitters follow the bone and fade with the object and the
	// bone (alpha 128 of both: 128 x 128 / 65025 on the arm).
	QR_View view{nullptr};
	view.myCamera.myWorldMatrix.m[3][2] = -10.0f;
	view.myLodScaleSquared = 1.0f;
	object->SetAlpha(128, -1);
	object->SetAlpha(128, 1);
	ModelEmitterTestFrame(*object, 20.75f, &view);
	EXPECT_NEAR(onArm->myWorldMatrix.m[3][0], 6.5f, 1e-4f);
	EXPECT_NEAR(onArm->myAlphaScale, 128.0f * 128.0f / 65025.0f, 1e-6f);
	EXPECT_NEAR(onObject->myAlphaScale, 128.0f / 255.0f, 1e-6f);

	// The cycle wraps within the frame step at 21.05: the arm's emitter,
	// stopped meanwhile, is started again where the bone was.
	onArm->StopEmitting();
	ModelEmitterTestFrame(*object, 20.95f, nullptr);
	EXPECT_FALSE(onArm->myEmittingFlag);
	ModelEmitterTestFrame(*object, 21.05f, nullptr);
	EXPECT_TRUE(onArm->myEmittingFlag);

	// Back to STND stops the arm's emission (its particles live on).
	EXPECT_TRUE(object->PlayAnimation(stand, -1, false, true));
	EXPECT_FALSE(onArm->myEmittingFlag);
	EXPECT_TRUE(onArm->IsActive());

	delete object;
	EXPECT_EQ(still->GetRefCount(), referencesAlone);
	EXPECT_EQ(QR_TemplateObject::GetTemplateCount(), 0);
	still->Release();
	QI_Time::ourCurrentTime = savedTime;
	QI_Time::ourElapsedTime = savedStep;
}
