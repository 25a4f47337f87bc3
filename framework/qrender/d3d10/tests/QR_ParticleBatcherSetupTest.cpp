// The particle batcher on the renderer of type 2: made with the renderer,
// set up by Init (from the data folder, headless on llvmpipe) and released
// with the default resources before the device goes.
#include "QR_RenderD3D10.h"

#include "QR_Error.h"
#include "QR_GlTestContext.h"
#include "QR_ParticleRender.h"
#include "QR_RenderFactory.h"
#include "QR_VertexShaderKey.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

TEST(QR_ParticleBatcherSetup, TypeTwoInitSetsTheBatcherUpAndShutdownReleasesIt)
{
	ASSERT_EQ(QR_Render::ourRenderer, nullptr);
	const QR_VertexShaderSettings old = QR_VertexShaderSettings::ourSettings;
	const auto oldType = QR_Render::ourRendererType;
	QR_GlContext::ourDebugMessageHook = &QR_GlTestContext::FailOnMessage;
	QR_RenderD3D10::ourContext = nullptr;
	QR_RenderD3D10::Register();
	ASSERT_TRUE(QR_RenderFactory::CreateRenderer(nullptr, QR_RENDERER_D3D10));
	QR_Render* render = QR_Render::ourRenderer;
	ASSERT_NE(render, nullptr);
	QR_ParticleRender* batcher = render->myParticleBatcher;
	ASSERT_NE(batcher, nullptr);
	EXPECT_EQ(batcher->myQuadIndices, nullptr); // no device objects before Init

	QR_VertexShaderSettings::ourSettings = QR_VertexShaderSettings();
	QR_RenderSettings settings;
	settings.myWidth = 16;
	settings.myHeight = 8;
	settings.myParticlesPerfSetting = 1;
	const std::filesystem::path folder = std::filesystem::current_path();
	std::filesystem::current_path(std::string(TVN_SOURCE_DIR) + "/data");
	const bool initFlag = render->Init(settings);
	std::filesystem::current_path(folder);
	ASSERT_TRUE(initFlag) << QR_Error::GetLastError() << " " << QR_Error::GetErrorDetails();

	EXPECT_NE(batcher->myVertexBuffer, nullptr);
	EXPECT_NE(batcher->myIndexBuffer, nullptr);
	EXPECT_NE(batcher->myQuadIndices, nullptr);
	EXPECT_NE(batcher->myPairQuadIndices, nullptr);
	EXPECT_NE(batcher->myShadowSurface, nullptr);
	EXPECT_NE(batcher->myDetailTexture, nullptr);
	for (QR_Texture* layer : batcher->myNoiseLayers)
		EXPECT_NE(layer, nullptr);
	EXPECT_NE(batcher->myDetailSurface, nullptr);
	EXPECT_FALSE(batcher->myDetailUnavailableFlag);
	EXPECT_FLOAT_EQ(batcher->myFadeScale, 0.7f);
	EXPECT_FLOAT_EQ(batcher->myTargetCount, 2000.0f);

	render->ReleaseDefaultResources();
	EXPECT_EQ(batcher->myQuadIndices, nullptr);
	EXPECT_EQ(batcher->myShadowSurface, nullptr);
	EXPECT_EQ(batcher->myNoiseLayers[0], nullptr);

	QR_Render::DestroyRenderer();
	QR_RenderFactory::ourConstructors[QR_RENDERER_D3D10] = nullptr;
	QR_RenderFactory::ourDirect3D10Probe = nullptr; // registered with it
	QR_RenderFactory::ourDirect3D10ActiveFlag = false;
	QR_GlContext::ourDebugMessageHook = nullptr;
	QR_VertexShaderSettings::ourSettings = old;
	QR_Render::ourRendererType = oldType; // the recording renderers of later tests have no device type
}
