// An explosion in the harbor camera's view throws smoke and rubble that the
// debris thread simulates and the world's frame draws on GL. (The pieces'
// random draws depend on which worker runs which chunk, so the picture is
// not the same twice: the test counts the pixels the pieces changed.)
#include "PL3D_DebrisSimulator.h"
#include "PL3D_ExplosionDebris.h"
#include "PL3D_RenderFrameFixture.h"
#include "PL3D_World.h"

#include "Ice.h"
#include "PLCO_Map.h"
#include "QC_Vector3.h"
#include "QI_Time.h"
#include "QR_Render.h"
#include "QR_Surface.h"
#include "QT_PooledThread.h"
#include "QT_Supervisor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST_F(PL3D_RenderFrameTest, AnExplosionThrowsDebrisIntoTheFrame)
{
	const bool poolFlag = QT_PooledThread::CreatePool();
	const bool supervisorFlag = QT_Supervisor::GetProcessSupervisor() == nullptr && QT_Supervisor::CreateProcessSupervisor();
	myOptions.myExplosionDebris.myValue = true;
	PL3D_World* world = myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr);
	ASSERT_NE(world, nullptr) << myLog.Joined();
	PL3D_ExplosionDebris* debris = world->GetExplosionDebris();
	ASSERT_NE(debris, nullptr);
	ASSERT_NE(debris->GetSimulator(), nullptr);
	// The scene's templates, drawn with the smoke surface.
	Ice* data = Ice::Create((std::string(TVN_DEBRIS_FIXTURES) + "/explosiondebris_scene.ice").c_str());
	ASSERT_NE(data, nullptr);
	ASSERT_TRUE(debris->GetSimulator()->LoadDataFrom(data));
	Ice::Delete(data);
	for (PL3D_DebrisTemplate& debrisTemplate : debris->GetSimulator()->GetTemplates())
	{
		delete debrisTemplate.mySurface;
		debrisTemplate.mySurface = QR_Surface::GetInstanceWithTexture("surfaces/smoke.sur", "textures/smoke.tga");
		ASSERT_NE(debrisTemplate.mySurface, nullptr);
	}
	PL3D_Render::PlaceCamera(myRender->GetCamera(), {768.0f, 160.0f, 600.0f}, 0.0f, 0.7f);
	myRender->UpdateCamera(false);
	const f32 savedStep = QI_Time::ourElapsedTime.load();
	QI_Time::ourElapsedTime = 1.0f / 30.0f;
	std::vector<u32> bare(640 * 480), frame(640 * 480);
	myRender->Render(true, false);
	ASSERT_TRUE(QR_Render::ourRenderer->ReadBackBuffer(bare.data(), false));
	// On the ground in the middle of the view.
	QC_Vector3f ground;
	ASSERT_TRUE(GroundAtViewCentre(ground));
	const f32 centre[3] = {ground.x, ground.y + 1.0f, ground.z};
	debris->AddExplosion(centre, 40.0f, 30.0f, 200.0f, 1.0f);
	for (s32 frameIndex = 0; frameIndex < 20; ++frameIndex)
		myRender->Render(true, false);
	myRender->Render(true, false);
	ASSERT_TRUE(QR_Render::ourRenderer->ReadBackBuffer(frame.data(), false));
	EXPECT_GT(debris->GetSimulator()->GetLiveCount(), 0);
	EXPECT_GT(debris->GetLastDrawCount(), 0);
	s32 changed = 0;
	for (size_t i = 0; i < frame.size(); ++i)
		changed += (frame[i] & 0xFFFFFFu) != (bare[i] & 0xFFFFFFu);
	EXPECT_GT(changed, 500) << "pixels covered by debris";
	// The shutdown stops the debris thread before the world goes.
	PL3D_Render::StopWorldThreads();
	EXPECT_EQ(debris->GetSimulator(), nullptr);
	QI_Time::ourElapsedTime = savedStep;
	myRender->DestroyWorld();
	if (supervisorFlag)
		QT_Supervisor::DestroyProcessSupervisor();
	if (poolFlag)
		QT_PooledThread::ShutdownPool();
}
