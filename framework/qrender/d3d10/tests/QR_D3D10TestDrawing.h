// Shared by the GL back end's drawing tests (renderer types 1 and 2): a
// vertex of position and colour with its input elements and a vertex shader
// tinting it by register 3, one frame of a surface instance over the whole
// target, the fixture bases that set up a renderer of type 2 on the test's
// GL context or through the render factory, and frames written for the
// golden-image check.
#pragma once

#include "QC_BMPSaver.h"
#include "QC_Image.h"
#include "QR_Error.h"
#include "QR_GlContext.h"
#include "QR_GlTestContext.h"
#include "QR_RenderD3D10.h"
#include "QR_RenderFactory.h"
#include "QR_RenderStates.h"
#include "QR_VertexElements.h"
#include "QR_VertexShaderKey.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// A vertex: position in clip space and a colour stored B8G8R8A8.
struct QR_GlTestColourVertex
{
	f32 myX, myY, myZ;
	u32 myColour; // 0xAARRGGBB
};

inline const QR_InputElement10 theGlTestColourElements[] = {
	{"POSITION", 0, QR_DXGI_R32G32B32_FLOAT, 0, 0, 0, 0},
	{"COLOR", 0, QR_DXGI_B8G8R8A8_UNORM, 0, 12, 0, 0},
};

// Written for Direct3D 9 registers: the vertex colour times the tint of c3,
// which the adaptation moves to c21 (vertex register 3 of
// SetVertexShaderConstants).
inline const char* const theGlTestTintVertexSource =
	"cbuffer cb0\n"
	"{\n"
	"\tfloat4 myTint : packoffset(c3);\n"
	"};\n"
	"struct VSINPUT\n"
	"{\n"
	"\tfloat4 myPos : POSITION;\n"
	"\tfloat4 myColour : COLOR0;\n"
	"};\n"
	"struct VSOUT\n"
	"{\n"
	"\tfloat4 oPos : POSITION;\n"
	"\tfloat4 oD0 : COLOR0;\n"
	"};\n"
	"VSOUT main(VSINPUT vsin)\n"
	"{\n"
	"\tVSOUT vsout = (VSOUT) 0;\n"
	"\tvsout.oPos = vsin.myPos;\n"
	"\tvsout.oD0 = vsin.myColour * myTint;\n"
	"\treturn vsout;\n"
	"}\n";

// One frame: aBackground, then a quad over the whole target drawn with
// anInstance in aColour through the dynamic buffer aRing and aVertexShader;
// aCorner(x, y, u, v) makes each corner's vertex (u from 0 at the left to 1
// at the right). The pixels read back.
template <class MakeCorner>
std::vector<u32> QR_GlTestDrawInstanceQuad(QR_RenderD3D10& aRender, QR_D3D10Shader* aVertexShader,
	QR_D3D10InputLayout* aLayout, QR_VertexBuffer* aRing, QR_SurfaceInstance* anInstance, u32 aColour,
	u32 aBackground, MakeCorner aCorner)
{
	EXPECT_TRUE(aRender.BeginScene());
	QR_RenderStates states;
	states.myCullMode = QR_CULL_NONE;
	states.myDepthTestFlag = false;
	aRender.SetRenderStates(states, QR_RENDERSTATES_ALL);
	aRender.SetVertexShader(aVertexShader, aLayout);
	aRender.Clear(nullptr, QR_CLEAR_COLOR, aBackground, 1.0f, 0);
	aRender.SetObjectConstants(anInstance, aColour, 0.0f, -1);
	void* pointer = nullptr;
	EXPECT_TRUE(aRender.LockDynamicVertexBuffer(aRing, &pointer, 6, nullptr));
	const decltype(aCorner(0.0f, 0.0f, 0.0f, 0.0f)) corners[6] = {aCorner(-1, 1, 0, 0), aCorner(1, 1, 1, 0),
		aCorner(-1, -1, 0, 1), aCorner(-1, -1, 0, 1), aCorner(1, 1, 1, 0), aCorner(1, -1, 1, 1)};
	std::memcpy(pointer, corners, sizeof(corners));
	QR_VertexBuffer* streams[1] = {aRing};
	aRender.DrawVertexBuffer(streams, 0, 6);
	aRender.EndScene();
	std::vector<u32> pixels(size_t(aRender.mySettings.myWidth * aRender.mySettings.myHeight));
	EXPECT_TRUE(aRender.ReadBackBuffer(pixels.data(), false));
	return pixels;
}

// A fixture's renderer of type 2 on the test's headless context (every GL
// debug message fails the test). PrepareRender keeps the vertex-shader
// settings, points the back end at the context and makes the renderer, the
// global one with aGlobalFlag; StartRender also sets it up at aWidth x
// aHeight. StopRender, after the fixture has freed what it made, releases
// the renderer and puts all back.
class QR_GlTestRenderFixture : public ::testing::Test
{
protected:
	void PrepareRender(bool aGlobalFlag)
	{
		ASSERT_TRUE(myContext.IsReady());
		myOldVSSettings = QR_VertexShaderSettings::ourSettings;
		QR_RenderD3D10::ourContext = &myContext.Get();
		QR_RenderD3D10::ourActiveStreamCount = 1;
		myRender = std::make_unique<QR_RenderD3D10>();
		myGlobalFlag = aGlobalFlag;
		if (aGlobalFlag)
			QR_Render::ourRenderer = myRender.get();
	}
	void StartRender(s32 aWidth, s32 aHeight, bool aGlobalFlag)
	{
		ASSERT_NO_FATAL_FAILURE(PrepareRender(aGlobalFlag));
		myRender->mySettings.myWidth = aWidth;
		myRender->mySettings.myHeight = aHeight;
		ASSERT_TRUE(myRender->SetupDevice());
	}
	void StopRender()
	{
		QR_VertexShaderSettings::ourSettings = myOldVSSettings;
		if (myRender)
			myRender->ReleaseDX(false);
		if (myGlobalFlag)
			QR_Render::ourRenderer = nullptr;
		myRender.reset();
		QR_RenderD3D10::ourContext = nullptr;
	}

	QR_GlTestContext myContext;
	QR_VertexShaderSettings myOldVSSettings;
	std::unique_ptr<QR_RenderD3D10> myRender;
	bool myGlobalFlag = false;
};

// A fixture's renderer of type 2 made by the render factory, the global one,
// on its own headless context (every GL debug message fails the test).
// MakeFactoryRender keeps the vertex-shader settings and makes the renderer;
// StartFactoryRender also sets it up at aWidth x aHeight with the other
// settings of aSettings, the data folder current (the system surfaces are
// read from it when first used) and left current. After the fixture has
// freed what it made, ReleaseFactoryRender destroys the renderer and puts
// all back; StopFactoryRender also makes the test's folder current again.
// The two halves of the factory renderer, for fixtures that cannot derive
// from QR_GlTestFactoryFixture: the renderer made (the old vertex-shader
// settings kept in anOldSettingsOut; call through ASSERT_NO_FATAL_FAILURE),
// and destroyed with all put back.
inline void QR_GlMakeFactoryRender(QR_RenderD3D10*& aRenderOut, QR_VertexShaderSettings& anOldSettingsOut)
{
	ASSERT_EQ(QR_Render::ourRenderer, nullptr);
	anOldSettingsOut = QR_VertexShaderSettings::ourSettings;
	QR_GlContext::ourDebugMessageHook = &QR_GlTestContext::FailOnMessage;
	QR_RenderD3D10::ourContext = nullptr;
	QR_RenderD3D10::Register();
	ASSERT_TRUE(QR_RenderFactory::CreateRenderer(nullptr, QR_RENDERER_D3D10));
	aRenderOut = dynamic_cast<QR_RenderD3D10*>(QR_Render::ourRenderer);
	ASSERT_NE(aRenderOut, nullptr);
	QR_VertexShaderSettings::ourSettings = QR_VertexShaderSettings();
}

inline void QR_GlReleaseFactoryRender(const QR_VertexShaderSettings& anOldSettings)
{
	QR_Render::DestroyRenderer();
	QR_RenderFactory::ourConstructors[QR_RENDERER_D3D10] = nullptr;
	QR_RenderFactory::ourDirect3D10Probe = nullptr; // registered with it
	QR_RenderFactory::ourDirect3D10ActiveFlag = false;
	QR_GlContext::ourDebugMessageHook = nullptr;
	QR_VertexShaderSettings::ourSettings = anOldSettings;
}

// Writes 0xAARRGGBB pixels, top row first, as <aName>.bmp into the folder
// TVN_GOLDEN_FOLDER names, for check_golden_images.py; nothing without one.
inline void QR_GlSaveForGolden(const std::vector<u32>& somePixels, s32 aWidth, s32 aHeight, const char* aName)
{
	const char* folder = std::getenv("TVN_GOLDEN_FOLDER");
	if (!folder || !folder[0])
		return;
	QC_Image* image = QC_Image::Create(24, aWidth, aHeight);
	ASSERT_NE(image, nullptr);
	for (size_t i = 0; i < somePixels.size(); ++i)
	{
		u8* out = image->myData + i * size_t(image->myBytesPerPixel);
		out[0] = u8(somePixels[i] >> 16);
		out[1] = u8(somePixels[i] >> 8);
		out[2] = u8(somePixels[i]);
	}
	QC_BMPSaver saver;
	const std::string path = std::string(folder) + "/" + aName + ".bmp";
	EXPECT_TRUE(image->FlipVertical() && saver.Save(path.c_str(), image, nullptr)) << path;
	QC_Image::Delete(image);
}

class QR_GlTestFactoryFixture : public ::testing::Test
{
protected:
	void MakeFactoryRender() { ASSERT_NO_FATAL_FAILURE(QR_GlMakeFactoryRender(myRender, myOldSettings)); }
	void StartFactoryRender(s32 aWidth, s32 aHeight, QR_RenderSettings aSettings = QR_RenderSettings())
	{
		ASSERT_NO_FATAL_FAILURE(MakeFactoryRender());
		aSettings.myWidth = aWidth;
		aSettings.myHeight = aHeight;
		myTestFolder = std::filesystem::current_path();
		std::filesystem::current_path(std::string(TVN_SOURCE_DIR) + "/data");
		ASSERT_TRUE(myRender->Init(aSettings)) << QR_Error::GetLastError() << " " << QR_Error::GetErrorDetails();
	}
	void ReleaseFactoryRender() { QR_GlReleaseFactoryRender(myOldSettings); }
	void StopFactoryRender()
	{
		ReleaseFactoryRender();
		std::filesystem::current_path(myTestFolder);
	}

	QR_RenderD3D10* myRender = nullptr;
	QR_VertexShaderSettings myOldSettings;
	std::filesystem::path myTestFolder;
};
