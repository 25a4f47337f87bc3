// The support weapons' markers and aircraft drawn on GL (headless, llvmpipe)
// over the harbor, as the effect container shows them: the harbor barrage's
// ground marker ahead of its target and the rocket run's aircraft (the
// weapons' "myMarkerModel" and "mySupportAnimation") flying a spline path
// across the target, drawn 1.5 s into its flight. With TVN_GOLDEN_FOLDER set
// the frame goes there for check_golden_images.py.
#include "PL3D_RenderFrameFixture.h"

#include "PL3D_World.h"
#include "PLP_EffectContainer.h"
#include "PLP_EffectRandom.h"
#include "PLP_EffectWorld3D.h"
#include "PLP_SupportWeaponMarker.h"
#include "QI_Time.h"
#include "TVNO_SplinePath.h"

#include <fstream>
#include <memory>

class PLP_SupportMarkersPictureTest : public PL3D_RenderFrameTest
{
protected:
	void SetUp() override
	{
		PL3D_RenderFrameTest::SetUp();
		if (HasFatalFailure())
			return;
		myWorld = myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr);
		ASSERT_NE(myWorld, nullptr) << myLog.Joined();
		ASSERT_TRUE(InitEnvironment()) << myLog.Joined();
		myEffectWorld = std::make_unique<PLP_EffectWorld3D>(myWorld);
		myEffects = std::make_unique<PLP_EffectContainer>(nullptr);
		myEffects->GetContext().myWorld = myEffectWorld.get();
	}
	void TearDown() override
	{
		// The effects' models go before their world.
		myEffects.reset();
		myEffectWorld.reset();
		PL3D_RenderFrameTest::TearDown();
	}

	PL3D_World* myWorld = nullptr;
	std::unique_ptr<PLP_EffectWorld3D> myEffectWorld;
	std::unique_ptr<PLP_EffectContainer> myEffects;
};

TEST_F(PLP_SupportMarkersPictureTest, TheBarragesMarkerAndTheRocketRunsAircraftAlongItsPath)
{
	const f32 eye[3] = { 600.0f, 50.0f, 450.0f };
	PL3D_Render::PlaceCamera(myRender->GetCamera(), eye, 0.0f, 0.45f);
	myRender->UpdateCamera(false);
	QC_Vector3f target;
	ASSERT_TRUE(GroundAtViewCentre(target));
	QI_Time::ourCurrentTime = 20.0f;
	QI_Time::ourElapsedTime = 0.25f;
	PLP_EffectRandom::Seed(3);
	// The marker faces back along the weapon's direction (north).
	ASSERT_NE(myEffects->AddDelayedSupportMarker("models/marker.qrb", target, 4.0f, QC_Vector3f(0.0f, 0.0f, -1.0f), nullptr, nullptr, 0.0f,
				  false, nullptr),
		nullptr);
	// The flight: 40 units a second along the path's z, from 60 before the
	// target to 60 beyond it, 12 up; turned to fly east.
	std::ofstream("rocket_run.mot") << "LWMO\n3\n\nNumChannels 3\n"
									   "Channel 0\n{ Envelope\n  1\n  Key 0 0 3 0 0 0 0 0\n  Behaviors 1 1\n}\n"
									   "Channel 1\n{ Envelope\n  1\n  Key 12 0 3 0 0 0 0 0\n  Behaviors 1 1\n}\n"
									   "Channel 2\n{ Envelope\n  2\n  Key -60 0 3 0 0 0 0 0\n  Key 60 3 3 0 0 0 0 0\n  Behaviors 1 1\n}\n";
	TVNO_SplinePath* path = TVNO_SplinePath::Load("rocket_run.mot");
	ASSERT_NE(path, nullptr) << myLog.Joined();
	PLP_SupportWeaponMarker* aircraft =
		myEffects->AddDelayedSupportMarker("models/plane.qrb", target, 8.0f, QC_Vector3f(1.0f, 0.0f, 0.0f), nullptr, path, 0.0f, true, "rocketRun");
	ASSERT_NE(aircraft, nullptr) << myLog.Joined();
	for (s32 step = 0; step < 6; ++step)
	{
		QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 0.25f;
		myEffects->Update();
	}
	ASSERT_EQ(myEffects->GetEffects().Count(), 2);
	// 1.5 s on: half way along, over the target.
	EXPECT_NEAR(aircraft->GetPosition().x, target.x, 0.01f);
	EXPECT_NEAR(aircraft->GetPosition().z, target.z, 0.01f);
	(void)DrawFrame();
	(void)DrawFrame("harbor_support_markers");
	path->Release();
}
