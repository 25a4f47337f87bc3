// The frame on the GL back end as the scene objects see it: each scene of the
// main screen moves the renderer frame counter and the renderer's clock on
// (models animate from one scene to the next, a negative surface time is the
// frame clock's), a fog change of the view reaches the vertex shader's fog
// registers, and light flares are drawn through the particle batcher.
#include "QR_RenderD3D10.h"

#include "QR_D3D10TestDrawing.h"

#include "QI_Time.h"
#include "QR_Error.h"
#include "QR_GlTestContext.h"
#include "QR_Light.h"
#include "QR_MainObject.h"
#include "QR_ModelItemDrawer.h"
#include "QR_ParticleRender.h"
#include "QR_RenderFactory.h"
#include "QR_Surface.h"
#include "QR_TemplateObject.h"
#include "QR_Texture.h"
#include "QR_View.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
	constexpr s32 theFrameSize = 64;
	constexpr u32 theFrameBackground = 0xff102030u;

	class QR_D3D10FrameClockTest : public QR_GlTestFactoryFixture
	{
	protected:
		void SetUp() override
		{
			mySavedTime = QI_Time::ourCurrentTime.load();
			ASSERT_NO_FATAL_FAILURE(StartFactoryRender(theFrameSize, theFrameSize));
			QR_View::ourItemDrawer = &myDrawer;
			// A camera at the origin looking along +z.
			myView.myCamera.SetViewport(0, 0, theFrameSize, theFrameSize, 1.0f);
			myView.myCamera.SetFieldOfView(1.0f);
			myView.myCamera.SetNearFar(0.5f, 300.0f);
			myView.myCamera.UpdateProjection(1.0f);
		}
		void TearDown() override
		{
			QR_View::ourItemDrawer = nullptr;
			QR_View::ourCurrentView = nullptr;
			StopFactoryRender();
			QI_Time::ourCurrentTime = mySavedTime;
		}

		QR_ModelItemDrawer myDrawer;
		QR_Scene myScene;
		QR_View myView{&myScene};
		f32 mySavedTime = 0.0f;
	};
}

TEST_F(QR_D3D10FrameClockTest, EachSceneMovesTheFrameCounterAndTheRendererClockOn)
{
	const f32 times[] = {12.5f, 12.75f};
	for (f32 time : times)
	{
		QI_Time::ourCurrentTime = time;
		const u32 frame = QR_MainObject::ourRenderFrame;
		ASSERT_TRUE(myRender->BeginScene());
		EXPECT_EQ(QR_MainObject::ourRenderFrame, frame + 1);
		// A negative time is the renderer's: the frame clock's at the scene.
		QI_Time::ourCurrentTime = time + 100.0f;
		myRender->SetObjectConstants(nullptr, 0xff000000u, -1.0f, -1);
		EXPECT_EQ(QR_RenderD3D::ourCurrentTime, time);
		myRender->EndScene();
	}
}

// Nothing but the scenes moves the frame counter here: a walking figure
// updated once a scene takes another pose each scene.
TEST_F(QR_D3D10FrameClockTest, AWalkingFigureTakesANewPoseEachScene)
{
	QI_Time::ourCurrentTime = 0.0f;
	QR_MainObject* figure = QR_MainObject::Create("models/infantry.qrb", QR_LOADFLAG_ALL);
	ASSERT_NE(figure, nullptr) << QR_Error::GetLastError() << " " << QR_Error::GetErrorDetails();
	ASSERT_TRUE(figure->PlayAnimation(QR_MakeAnimationId("WALK"), -1, false, true));
	std::vector<std::vector<f32>> poses;
	for (f32 time : {0.6f, 0.8f, 1.0f})
	{
		QI_Time::ourCurrentTime = time;
		ASSERT_TRUE(myRender->BeginScene());
		figure->Update(figure->myMatrix, false);
		myRender->EndScene();
		std::vector<f32> pose;
		for (u32 b = 0; b < figure->myBoneCountAtBind; ++b)
			pose.insert(pose.end(), &figure->myBones[b].myMatrix.m[0][0], &figure->myBones[b].myMatrix.m[0][0] + 16);
		poses.push_back(pose);
	}
	delete figure;
	EXPECT_NE(poses[0], poses[1]);
	EXPECT_NE(poses[1], poses[2]);
}

// The fog registers (c2: minimum, 1 - minimum, exponent) follow a change of
// the minimum or the exponent alone, as they follow the fog's start and end.
TEST_F(QR_D3D10FrameClockTest, AFogMinimumOrExponentChangeAloneReachesTheVertexShader)
{
	ASSERT_NE(myRender->myParticleBatcher, nullptr);
	struct
	{
		f32 myMinimum;
		f32 myExponent;
	} fogs[] = {{0.2f, 2.0f}, {0.5f, 2.0f}, {0.5f, 3.0f}, {0.1f, 1.5f}};
	ASSERT_TRUE(myRender->BeginScene());
	myView.myFogStart = 10.0f;
	myView.myFogEnd = 100.0f;
	myView.BeginFrame(false, 0);
	for (const auto& fog : fogs)
	{
		myView.myFogMinimum = fog.myMinimum;
		myView.myFogExponent = fog.myExponent;
		myView.Activate();
		myRender->myParticleBatcher->SetDefaultStates();
		const f32* c2 = myRender->myShadow.myRegisters[QR_RenderD3D10::FIRST_VERTEX_REGISTER + 2];
		EXPECT_FLOAT_EQ(c2[0], fog.myMinimum) << fog.myMinimum << " " << fog.myExponent;
		EXPECT_FLOAT_EQ(c2[1], 1.0f - fog.myMinimum) << fog.myMinimum << " " << fog.myExponent;
		EXPECT_FLOAT_EQ(c2[2], fog.myExponent) << fog.myMinimum << " " << fog.myExponent;
	}
	myView.EndFrame(false);
	myRender->EndScene();
}

// A flare-only light 20 units ahead shows its flare: a camera-facing square
// of half size range / 16 in the light's colour at the middle of the frame,
// drawn through the batcher's plain-particle states with the flare's surface
// (the system alpha surface: its texture, white here, times the vertex
// colour).
TEST_F(QR_D3D10FrameClockTest, LightFlaresDrawThroughTheParticleBatcher)
{
	QR_SurfaceInstance* flare = QR_Surface::GetSurfaceInstance("surfaces/system/SystemInternalAlpha.sur", 0, nullptr);
	ASSERT_NE(flare, nullptr) << QR_Error::GetLastError() << " " << QR_Error::GetErrorDetails();
	u32 white[16];
	std::fill(std::begin(white), std::end(white), 0xffffffffu);
	QR_TexturePicture picture;
	picture.myWidth = 4;
	picture.myHeight = 4;
	picture.myPixels = white;
	QR_Texture* texture = QR_Texture::GetTexture("flare_white", nullptr, 0,
		QR_TEXTURE_FROM_PICTURE | QR_TEXTURE_NO_MIPS | QR_TEXTURE_NO_DDS, &picture, -1);
	ASSERT_NE(texture, nullptr);
	ASSERT_TRUE(flare->SetTexture(0, texture));
	// The camera away from the origin: the quads come in view space and must
	// not be moved by the view once more.
	myView.myCamera.myWorldMatrix.m[3][0] = 5.0f;
	myView.myCamera.myWorldMatrix.m[3][2] = -10.0f;
	QR_Light light;
	light.myType = QR_LIGHT_FLARE_ONLY;
	light.myPosition[0] = 5.0f;
	light.myPosition[2] = 10.0f;
	light.myDirection[2] = -1.0f;
	light.myRange = 64.0f;
	light.myColor[0] = 1.0f;
	light.myColor[1] = 0.5f;
	light.myFlare = flare;
	myScene.myLights.push_back(&light);

	std::vector<u32> pixels(size_t(theFrameSize * theFrameSize));
	ASSERT_TRUE(myRender->BeginScene());
	myView.BeginFrame(true, theFrameBackground);
	myView.Activate();
	myView.EndFrame(true);
	EXPECT_TRUE(myRender->ReadBackBuffer(pixels.data(), false));
	myRender->EndScene();
	delete flare;

	// The square, 0.1 nearer than the light, covers 4 / (19.9 tan 0.5) of the
	// frame's half height each way from the middle: 11.8 pixels. The middle is
	// the flare's, 16 pixels out the background.
	const s32 middle = theFrameSize / 2;
	EXPECT_EQ(pixels[size_t(middle * theFrameSize + middle)] & 0xffffffu, 0xff7f00u);
	EXPECT_EQ(pixels[size_t(middle * theFrameSize + middle + 8)] & 0xffffffu, 0xff7f00u);
	EXPECT_EQ(pixels[size_t(middle * theFrameSize + middle + 16)] & 0xffffffu, theFrameBackground & 0xffffffu);
	EXPECT_EQ(pixels[size_t((middle - 16) * theFrameSize + middle)] & 0xffffffu, theFrameBackground & 0xffffffu);
}
