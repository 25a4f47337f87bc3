// Particles on the GL back end: three emitters of lit smoke puffs (the
// normal-mapped particle shader, sorted, merged into one draw) over a clear
// colour, and the particle shadow pass of the puffs and of large plain clouds
// (both shadow shaders) into a render target. Both frames are written as
// BMPs into TVN_GOLDEN_FOLDER for check_golden_images.py; run alone, the test
// checks what it can see without the goldens. Fixtures: the scene/ folder of
// tools/fixtures/make_particle_definitions.py.
#include "QR_RenderD3D10.h"

#include "QR_D3D10TestDrawing.h"

#include "LogCapture.h"
#include "QC_Image.h"
#include "QC_ImageFactory.h"
#include "QR_CustomShader.h"
#include "QR_D3D10Texture.h"
#include "QR_Error.h"
#include "QR_GenericParticleEmittor.h"
#include "QR_GlApi.h"
#include "QR_GlTestContext.h"
#include "QR_ParticleBatchTestSupport.h"
#include "QR_ParticleScheduler.h"
#include "QR_RenderFactory.h"
#include "QR_SharedGenericParticleData.h"
#include "QR_Texture.h"
#include "QR_VertexShaderKey.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
	constexpr s32 theSceneWidth = 96;
	constexpr s32 theSceneHeight = 64;
	constexpr s32 theShadowSize = 64;
	constexpr u32 theSceneBackground = 0xff203040u;

	class QR_D3D10ParticleSceneTest : public QR_GlTestFactoryFixture
	{
	protected:
		void SetUp() override
		{
			ASSERT_EQ(QR_Render::ourRenderer, nullptr);
			ResetParticleClock();
			// The TGA textures of the scene.
			myOwnFactoryFlag = !QC_ImageFactory::GetInstance();
			ASSERT_TRUE(QC_ImageFactory::Create());
			QR_RenderSettings settings;
			settings.myParticlesPerfSetting = 3;
			ASSERT_NO_FATAL_FAILURE(StartFactoryRender(theSceneWidth, theSceneHeight, settings));
			std::filesystem::current_path(std::string(TVN_PARTICLE_FIXTURES) + "/scene");
		}
		void TearDown() override
		{
			myEmitters.clear();
			for (QR_SharedParticleData* definition : myDefinitions)
				definition->Release();
			QR_View::ourCurrentView = nullptr;
			StopFactoryRender();
			if (myOwnFactoryFlag)
				QC_ImageFactory::Destroy();
			ResetParticleClock();
		}

		// Emitters start at the clock's time: each test starts from its
		// first value.
		static void ResetParticleClock()
		{
			QR_ParticleClock::ourTime = 0.0f;
			QR_ParticleClock::ourStep = 0.0f;
			QR_ParticleClock::ourFrame = 1;
		}

		// An emitter of aName at (x, y, z) with its own seed.
		QR_GenericParticleEmittor* AddEmitter(const char* aName, f32 anX, f32 aY, f32 aZ)
		{
			LogCapture log;
			QR_SharedParticleData* definition = QR_SharedParticleData::GetSharedData(aName);
			EXPECT_NE(definition, nullptr) << aName << ": error " << QR_Error::GetLastError() << " "
										   << QR_Error::GetErrorDetails() << "\n" << log.Joined();
			if (!definition)
				return nullptr;
			myDefinitions.push_back(definition);
			auto emitter = std::make_unique<QR_GenericParticleEmittor>();
			emitter->SetRandomSeed(u32(myEmitters.size() + 1));
			emitter->myPlacement.m[3][0] = anX;
			emitter->myPlacement.m[3][1] = aY;
			emitter->myPlacement.m[3][2] = aZ;
			EXPECT_TRUE(emitter->SetSharedData(definition));
			myEmitters.push_back(std::move(emitter));
			return myEmitters.back().get();
		}

		// The camera 6 units in front of the puffs, a little above them.
		static void SetUpCamera(QR_View& aView)
		{
			aView.myCamera.myWorldMatrix.m[3][1] = 1.2f;
			aView.myCamera.myWorldMatrix.m[3][2] = -6.0f;
			aView.myCamera.SetViewport(0, 0, theSceneWidth, theSceneHeight, 0.0f);
			aView.myCamera.SetNearFar(1.0f, 100.0f);
			aView.myCamera.UpdateProjection(0.0f);
			aView.myFogStart = 1000.0f;
			aView.myFogEnd = 2000.0f;
			aView.mySunDirection[0] = 0.6f;
			aView.mySunDirection[1] = -0.64f;
			aView.mySunDirection[2] = 0.48f;
		}

		// Three seconds of frames: someSeen update in aView, anUnseen (when
		// given) without a view. The last frame stays open for drawing.
		static void RunFrames(
			QR_View& aView, const std::vector<QR_GenericParticleEmittor*>& someSeen, QR_GenericParticleEmittor* anUnseen)
		{
			const s32 frames = 30;
			for (s32 frame = 1; frame <= frames; ++frame)
			{
				QR_ParticleClock::ourTime = 10.0f + 0.1f * f32(frame);
				QR_ParticleClock::ourFrame = frame;
				QR_ParticleClock::ourStep = 0.1f;
				QR_View::ourCurrentView = nullptr;
				if (anUnseen)
					anUnseen->Update(nullptr, false);
				aView.BeginFrame(false, 0);
				aView.Activate();
				for (QR_GenericParticleEmittor* emitter : someSeen)
					emitter->Update(nullptr, true);
				QR_ParticleScheduler::FinishSimulations();
				if (frame < frames)
					aView.EndFrame(false);
			}
		}

		bool myOwnFactoryFlag = false;
		std::vector<QR_SharedParticleData*> myDefinitions;
		std::vector<std::unique_ptr<QR_GenericParticleEmittor>> myEmitters;
	};
}

TEST_F(QR_D3D10ParticleSceneTest, LitSmokePuffsAndTheirShadowsMatchTheirGoldenImages)
{
	QR_ParticleRender* batcher = myRender->myParticleBatcher;
	ASSERT_NE(batcher, nullptr);
	for (QR_CustomShader* shader : {batcher->myNormalMappedShader, batcher->mySixLightShader,
			 batcher->myShadowShaderOneSet, batcher->myShadowShaderTwoSets})
		EXPECT_NE(shader, nullptr);

	std::vector<QR_GenericParticleEmittor*> puffs;
	for (f32 x : {-2.5f, 0.0f, 2.5f})
		puffs.push_back(AddEmitter("particles/puff", x, 0.0f, 0.0f));
	QR_GenericParticleEmittor* clouds = AddEmitter("particles/cloud", 0.0f, 0.0f, 0.0f);
	ASSERT_NE(clouds, nullptr);
	for (QR_GenericParticleEmittor* puff : puffs)
	{
		ASSERT_NE(puff, nullptr);
		EXPECT_TRUE(puff->UsesNormalMappedShader());
	}
	ASSERT_EQ(batcher->myShadowEmitters.size(), 4u);

	QR_View view(nullptr);
	SetUpCamera(view);
	QR_BatchTestDrawer drawer(batcher);

	// The clouds, not seen by the camera, update without a view and are not
	// drawn in it.
	RunFrames(view, puffs, clouds);
	for (QR_GenericParticleEmittor* puff : puffs)
		EXPECT_GT(puff->myNumVertices, 20);
	EXPECT_GT(clouds->myNumParticles, 5);

	ASSERT_TRUE(myRender->BeginScene());
	// The batcher's frame step draws the detail texture and puts the back
	// buffer and the view back.
	batcher->Update(0.1f);
	EXPECT_EQ(myRender->myRenderTarget, nullptr);
	EXPECT_EQ(QR_View::ourCurrentView, &view);
	EXPECT_FALSE(batcher->myDetailUnavailableFlag);

	myRender->Clear(nullptr, QR_CLEAR_COLOR | QR_CLEAR_DEPTH, theSceneBackground, 1.0f, 0);
	view.RenderObjects();
	std::vector<u32> pixels(size_t(theSceneWidth * theSceneHeight));
	EXPECT_TRUE(myRender->ReadBackBuffer(pixels.data(), false));
	QR_GlSaveForGolden(pixels, theSceneWidth, theSceneHeight, "particles");
	view.EndFrame(false);
	EXPECT_EQ(batcher->myMergedEmitters, 2); // the three puffs in one draw
	s32 litPixels = 0;
	for (u32 pixel : pixels)
		litPixels += (pixel & 0xffffff) != (theSceneBackground & 0xffffff);
	EXPECT_GT(litPixels, theSceneWidth * theSceneHeight / 8);

	// The shadow pass into a cleared target, the sun almost straight down.
	QR_TexturePicture picture;
	picture.myWidth = theShadowSize;
	picture.myHeight = theShadowSize;
	picture.myParameter = 10000;
	QR_Texture* target =
		QR_Texture::GetTexture("particle_shadow_target", nullptr, QR_ALPHA_BLEND, QR_TEXTURE_RENDER_TARGET, &picture, -1);
	ASSERT_NE(target, nullptr);
	ASSERT_TRUE(myRender->SetRenderTarget(target, false, false));
	myRender->Clear(nullptr, QR_CLEAR_COLOR, 0xff000000u, 1.0f, 0);
	const f32 sun[3] = {0.3f, -1.0f, 0.2f};
	const f32 centre[3] = {0.0f, 0.0f, 0.0f};
	batcher->RenderShadows(target, sun, centre);
	EXPECT_TRUE(myRender->SetRenderTarget(nullptr, true, false));
	myRender->EndScene();

	const QR_D3D10_Texture* data = QR_RenderD3D10::GetTextureData(target);
	ASSERT_NE(data, nullptr);
	std::vector<u32> shadow(size_t(theShadowSize * theShadowSize));
	glGetTextureImage(data->myTexture, 0, GL_BGRA, GL_UNSIGNED_BYTE, GLsizei(shadow.size() * 4), shadow.data());
	QR_GlSaveForGolden(shadow, theShadowSize, theShadowSize, "particle_shadows");
	target->Release();
	s32 shaded = 0;
	for (u32 pixel : shadow)
		shaded += ((pixel >> 16) & 0xff) > 8;
	EXPECT_GT(shaded, theShadowSize * theShadowSize / 20);
	EXPECT_LT(shaded, theShadowSize * theShadowSize);
}

// Plain particles (the puffs without their normal map) go through the default
// vertex shader's entry for their vertices: the three puffs stand side by side
// in the middle of the frame, as the lit ones do.
TEST_F(QR_D3D10ParticleSceneTest, PlainPuffsMatchTheirGoldenImage)
{
	QR_ParticleRender* batcher = myRender->myParticleBatcher;
	ASSERT_NE(batcher, nullptr);
	std::vector<QR_GenericParticleEmittor*> puffs;
	for (f32 x : {-2.5f, 0.0f, 2.5f})
	{
		puffs.push_back(AddEmitter("particles/plainpuff", x, 0.0f, 0.0f));
		ASSERT_NE(puffs.back(), nullptr);
		EXPECT_FALSE(puffs.back()->UsesNormalMappedShader() || puffs.back()->UsesSixPointLightShader());
	}
	QR_View view(nullptr);
	SetUpCamera(view);
	QR_BatchTestDrawer drawer(batcher);
	RunFrames(view, puffs, nullptr);

	ASSERT_TRUE(myRender->BeginScene());
	myRender->Clear(nullptr, QR_CLEAR_COLOR | QR_CLEAR_DEPTH, theSceneBackground, 1.0f, 0);
	view.RenderObjects();
	std::vector<u32> pixels(size_t(theSceneWidth * theSceneHeight));
	EXPECT_TRUE(myRender->ReadBackBuffer(pixels.data(), false));
	QR_GlSaveForGolden(pixels, theSceneWidth, theSceneHeight, "particles_plain");
	view.EndFrame(false);
	myRender->EndScene();

	// Covered pixels by column thirds and row halves: the puffs fill the
	// middle band of every third and leave the frame's corners clear.
	s32 columns[3] = {};
	s32 corners = 0;
	for (s32 y = 0; y < theSceneHeight; ++y)
		for (s32 x = 0; x < theSceneWidth; ++x)
		{
			const bool coveredFlag =
				(pixels[size_t(y * theSceneWidth + x)] & 0xffffff) != (theSceneBackground & 0xffffff);
			columns[x * 3 / theSceneWidth] += coveredFlag;
			const bool cornerFlag = (x < 8 || x >= theSceneWidth - 8) && (y < 8 || y >= theSceneHeight - 8);
			corners += coveredFlag && cornerFlag;
		}
	for (s32 third : columns)
		EXPECT_GT(third, theSceneWidth * theSceneHeight / 3 / 16);
	EXPECT_EQ(corners, 0);
}

// The frame step draws the detail texture from the four noise layers through
// the detail surface. The layers' texels are written blue 0, green, red,
// alpha 0, which the device's R8G8B8A8 format reads as red 0 and random
// green and blue: red stays 0 over the whole target (the quad covers it,
// not only the screen's size), and green and blue hold the weighted blend
// of the layers, which averages half their range.
TEST_F(QR_D3D10ParticleSceneTest, DetailTextureHoldsTheBlendedNoiseLayers)
{
	QR_ParticleRender* batcher = myRender->myParticleBatcher;
	ASSERT_NE(batcher, nullptr);
	ASSERT_NE(batcher->myDetailTexture, nullptr);
	ASSERT_TRUE(myRender->BeginScene());
	batcher->Update(0.1f);
	myRender->EndScene();
	EXPECT_FALSE(batcher->myDetailUnavailableFlag);

	const QR_D3D10_Texture* data = QR_RenderD3D10::GetTextureData(batcher->myDetailTexture);
	ASSERT_NE(data, nullptr);
	const s32 size = QR_ParticleRender::DETAIL_SIZE;
	std::vector<u32> texels(size_t(size * size));
	glGetTextureImage(data->myTexture, 0, GL_BGRA, GL_UNSIGNED_BYTE, GLsizei(texels.size() * 4), texels.data());
	s32 red = 0;
	f64 sums[2] = {};
	for (u32 texel : texels)
	{
		red += ((texel >> 16) & 0xff) != 0;
		sums[0] += f64((texel >> 8) & 0xff);
		sums[1] += f64(texel & 0xff);
	}
	EXPECT_EQ(red, 0);
	for (f64 sum : sums)
	{
		EXPECT_GT(sum / f64(texels.size()), 100.0);
		EXPECT_LT(sum / f64(texels.size()), 155.0);
	}
}
