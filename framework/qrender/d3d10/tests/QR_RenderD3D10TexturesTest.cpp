// Textures of the renderer of type 2 on llvmpipe: DDS files loaded directly
// and sampled by a small shader pair, compared with the pixels Pillow or
// numpy decode from the same files (tools/fixtures/make_gl_textures.py);
// stage views, render targets, locks, copies and a loading thread making a
// texture while the render thread draws. Every GL debug message fails the
// test (QR_GlTestContext).
#include "QR_D3D10Texture.h"
#include "QR_RenderD3D10.h"

#include "LogCapture.h"
#include "QC_ImageFactory.h"
#include "QR_D3D10TestDrawing.h"
#include "QR_GlApi.h"
#include "QR_GlTestContext.h"
#include "QR_RenderStates.h"
#include "QR_Texture.h"
#include "QR_VertexElements.h"
#include "QR_VertexShaderKey.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
	constexpr s32 theTexSize = 16; // the fixtures' top level and the screen
	const std::string theTexFolder = TVN_GL_TEXTURE_FIXTURES;

	struct TexVertex
	{
		f32 myX, myY, myZ;
		f32 myU, myV;
	};

	const QR_InputElement10 theTexElements[] = {
		{"POSITION", 0, QR_DXGI_R32G32B32_FLOAT, 0, 0, 0, 0},
		{"TEXCOORD", 0, QR_DXGI_R32G32_FLOAT, 0, 12, 0, 0},
	};

	const char* const theTexVertexSource =
		"struct VSINPUT\n"
		"{\n"
		"\tfloat4 myPos : POSITION;\n"
		"\tfloat2 myUV : TEXCOORD0;\n"
		"};\n"
		"struct VSOUT\n"
		"{\n"
		"\tfloat4 oPos : POSITION;\n"
		"\tfloat2 oT0 : TEXCOORD0;\n"
		"};\n"
		"VSOUT main(VSINPUT vsin)\n"
		"{\n"
		"\tVSOUT vsout = (VSOUT) 0;\n"
		"\tvsout.oPos = vsin.myPos;\n"
		"\tvsout.oT0 = vsin.myUV;\n"
		"\treturn vsout;\n"
		"}\n";
	const char* const theTexPixelSource =
		"sampler2D sampler0 : register(s0);\n"
		"float4 main(float2 uv : TEXCOORD0) : SV_Target0\n"
		"{\n"
		"\treturn tex2D(sampler0, uv);\n"
		"}\n";

	std::vector<u8> TexReadFile(const std::string& aPath)
	{
		std::ifstream file(aPath, std::ios::binary);
		return std::vector<u8>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
	}

	// The renderer as the global one (QR_Texture talks to it), a 16 x 16
	// screen, and the sampling shaders bound.
	class QR_RenderD3D10TexturesTest : public QR_GlTestRenderFixture
	{
	protected:
		void SetUp() override
		{
			ASSERT_TRUE(QC_ImageFactory::Create());
			ASSERT_NO_FATAL_FAILURE(StartRender(theTexSize, theTexSize, true));
			// The set-up lets DDS files load directly.
			ASSERT_TRUE(myRender->mySupportsDXT5Flag);
			ASSERT_EQ(myRender->myMaxTextureSize, 4096);
			myVertexShader = myRender->CreateShader(theTexVertexSource, false);
			myPixelShader = myRender->CreateShader(theTexPixelSource, true);
			myLayout = QR_RenderD3D10::CreateInputLayout(theTexElements, 2);
			ASSERT_TRUE(myVertexShader && myPixelShader && myLayout);
			myQuad = myRender->CreateVertexBuffer(sizeof(TexVertex), 4, true, nullptr, nullptr);
			ASSERT_NE(myQuad, nullptr);
			void* pointer = nullptr;
			ASSERT_TRUE(myRender->LockVertexBuffer(myQuad, &pointer, 0, -1, false));
			const TexVertex corners[4] = {
				{-1, 1, 0.5f, 0, 0}, {1, 1, 0.5f, 1, 0}, {-1, -1, 0.5f, 0, 1}, {1, -1, 0.5f, 1, 1}};
			std::memcpy(pointer, corners, sizeof(corners));
			myRender->UnlockVertexBuffer(myQuad);
			ASSERT_TRUE(myRender->BeginScene());
		}
		void TearDown() override
		{
			if (myRender && myQuad)
				myRender->ReleaseVertexBuffer(myQuad);
			myVertexShader.reset();
			myPixelShader.reset();
			StopRender();
		}

		QR_Texture* Load(const char* aName)
		{
			return QR_Texture::GetTexture((theTexFolder + "/" + aName).c_str(), nullptr, QR_ALPHA_OPAQUE,
				QR_TEXTURE_NO_FALLBACK, nullptr, -1);
		}

		// The quad over the whole screen sampling aTexture on stage 0.
		void DrawTextured(QR_Texture* aTexture)
		{
			myRender->SetVertexShader(myVertexShader.get(), myLayout.get());
			myRender->SetPixelShader(myPixelShader.get());
			QR_RenderStates states;
			states.myCullMode = QR_CULL_NONE;
			states.myDepthTestFlag = false;
			states.myColorWriteMask = 15; // alpha too
			myRender->SetRenderStates(states, QR_RENDERSTATES_ALL);
			myRender->SelectTexture(aTexture, 0);
			myRender->myShadow.myStageCount = 1;
			QR_VertexBuffer* streams[1] = {myQuad};
			myRender->DrawVertexBuffer(streams, 1, 4);
		}

		std::vector<u32> ReadBack()
		{
			std::vector<u32> pixels(theTexSize * theTexSize);
			EXPECT_TRUE(myRender->ReadBackBuffer(pixels.data(), false));
			return pixels;
		}

		// Pixels (ARGB) against R, G, B, A bytes, each channel within 2.
		static s32 CountOff(const std::vector<u32>& aPixels, const std::vector<u8>& anExpected)
		{
			s32 off = 0;
			for (size_t i = 0; i < aPixels.size() && i * 4 + 3 < anExpected.size(); ++i)
			{
				const u32 p = aPixels[i];
				const s32 got[4] = {s32((p >> 16) & 0xff), s32((p >> 8) & 0xff), s32(p & 0xff), s32(p >> 24)};
				for (s32 c = 0; c < 4; ++c)
					if (std::abs(got[c] - s32(anExpected[i * 4 + size_t(c)])) > 2)
					{
						if (off < 6)
							ADD_FAILURE() << "pixel " << i << ": " << got[0] << "," << got[1] << "," << got[2] << ","
										  << got[3] << " expected " << s32(anExpected[i * 4]) << ","
										  << s32(anExpected[i * 4 + 1]) << "," << s32(anExpected[i * 4 + 2]) << ","
										  << s32(anExpected[i * 4 + 3]);
						++off;
						break;
					}
			}
			return off;
		}

		std::unique_ptr<QR_D3D10Shader> myVertexShader;
		std::unique_ptr<QR_D3D10Shader> myPixelShader;
		std::unique_ptr<QR_D3D10InputLayout> myLayout;
		QR_VertexBuffer* myQuad = nullptr;
	};
}

// Every DDS kind the loader reads reaches the device in a format of its
// layout and samples to the decoded pixels: DXT1/3/5 compressed, 24- and
// 32-bit RGB as R8G8B8A8 (alpha 255 without alpha bits), and the 16-bit
// kinds and V8U8 with their own two-byte layouts (read as 32-bit data they
// would run past the file's levels).
TEST_F(QR_RenderD3D10TexturesTest, DdsFilesOfEveryKindSampleToTheirDecodedPixels)
{
	struct FormatCase
	{
		const char* myName;
		s32 myFormat; // stored device format
		const char* myCompression;
	};
	const FormatCase cases[] = {
		{"dxt1", 71, "dxt1a"},
		{"dxt3", 74, "dxt3"},
		{"dxt5", 77, "dxt5"},
		{"rgb24", 0, "none"},
		{"xrgb32", 0, "none"},
		{"argb32", 0, "none"},
		{"r5g6b5", 85, "none"},
		{"a1r5g5b5", 86, "none"},
		{"a4r4g4b4", 115, "none"},
		{"v8u8", 51, "none"},
	};
	for (const FormatCase& c : cases)
	{
		QR_Texture* texture = Load(c.myName);
		ASSERT_NE(texture, nullptr) << c.myName;
		EXPECT_EQ(texture->myFormat, c.myFormat) << c.myName;
		const QR_D3D10_Texture* data = QR_RenderD3D10::GetTextureData(texture);
		ASSERT_NE(data, nullptr) << c.myName;
		EXPECT_EQ(data->GetLevelCount(), 3) << c.myName;
		EXPECT_STREQ(data->GetCompressionName(), c.myCompression) << c.myName;
		EXPECT_EQ(data->myFormat, c.myFormat ? u32(c.myFormat) : 28u) << c.myName;
		const s32 all[4] = {0, 0, theTexSize, theTexSize};
		myRender->Clear(all, QR_CLEAR_COLOR, 0xff808080u, 1.0f, 0);
		DrawTextured(texture);
		const std::vector<u8> expected = TexReadFile(theTexFolder + "/" + c.myName + ".rgba");
		ASSERT_EQ(expected.size(), size_t(theTexSize * theTexSize * 4)) << c.myName;
		EXPECT_EQ(CountOff(ReadBack(), expected), 0) << c.myName;
		myRender->SelectTexture(nullptr, 0);
		texture->Release();
	}
}

// A released texture leaves no stage showing it: a later texture that gets
// the same GL name from the pool is not sampled through the old binding.
TEST_F(QR_RenderD3D10TexturesTest, ReleasedTextureLeavesNoStageViewBehind)
{
	QR_Texture* texture = Load("dxt1");
	ASSERT_NE(texture, nullptr);
	myRender->SelectTexture(texture, 3);
	const u32 view = QR_RenderD3D10::GetTextureData(texture)->myView;
	ASSERT_NE(view, 0u);
	EXPECT_EQ(myRender->myShadow.myStageViews[3], view);
	texture->Release();
	EXPECT_EQ(myRender->myShadow.myStageViews[3], 0u);
	EXPECT_EQ(myRender->myShadow.myStageTextures[3], nullptr);
	EXPECT_TRUE(myRender->myShadow.myTexturesChangedFlag);
}

// SelectTexture: the same texture twice changes nothing the second time;
// null empties the stage; a texture without device data logs and leaves the
// stage as it was.
TEST_F(QR_RenderD3D10TexturesTest, SelectTextureRecordsViewsPerStage)
{
	QR_Texture* texture = Load("dxt5");
	ASSERT_NE(texture, nullptr);
	myRender->SelectTexture(texture, 1);
	myRender->myShadow.myTexturesChangedFlag = false;
	myRender->SelectTexture(texture, 1);
	EXPECT_FALSE(myRender->myShadow.myTexturesChangedFlag);
	myRender->SelectTexture(nullptr, 1);
	EXPECT_EQ(myRender->myShadow.myStageViews[1], 0u);
	EXPECT_TRUE(myRender->myShadow.myTexturesChangedFlag);

	myRender->SelectTexture(texture, 2);
	void* saved = texture->myDeviceData;
	texture->myDeviceData = nullptr;
	LogCapture log;
	myRender->SelectTexture(nullptr, 5);
	myRender->SelectTexture(texture, 5);
	EXPECT_TRUE(log.Contains("Failed to bind texture due to missing renderspecificdata"));
	EXPECT_EQ(myRender->myShadow.myStageViews[5], 0u);
	texture->myDeviceData = saved;
	texture->Release();
}

// A render target with depth is drawn into and sampled; a CPU lock writes
// a texture's top level; a copy target reads back what was copied into it.
TEST_F(QR_RenderD3D10TexturesTest, RenderTargetsLocksAndCopyTargetsCarryTheirPixels)
{
	QR_TexturePicture picture;
	picture.myWidth = theTexSize;
	picture.myHeight = theTexSize;
	picture.myParameter = 28;
	QR_Texture* target = QR_Texture::GetTexture("gltarget", nullptr, QR_ALPHA_OPAQUE,
		QR_TEXTURE_RENDER_TARGET | QR_TEXTURE_RENDER_TARGET_DEPTH, &picture, -1);
	ASSERT_NE(target, nullptr);
	const QR_D3D10_Texture* targetData = QR_RenderD3D10::GetTextureData(target);
	ASSERT_NE(targetData, nullptr);
	EXPECT_NE(targetData->myDepthTexture, 0u);
	ASSERT_TRUE(myRender->SetRenderTarget(target, true, false));
	const s32 all[4] = {0, 0, theTexSize, theTexSize};
	myRender->Clear(all, QR_CLEAR_COLOR | QR_CLEAR_DEPTH, 0xff2040c0u, 1.0f, 0);
	ASSERT_TRUE(myRender->SetRenderTarget(nullptr, true, false));
	myRender->Clear(all, QR_CLEAR_COLOR, 0xff000000u, 1.0f, 0);
	DrawTextured(target);
	EXPECT_EQ(ReadBack()[37], 0xff2040c0u);

	// Bound as output, the target leaves the stages it was bound on.
	ASSERT_TRUE(myRender->SetRenderTarget(target, false, false));
	EXPECT_EQ(myRender->myShadow.myStageViews[0], 0u);
	ASSERT_TRUE(myRender->SetRenderTarget(nullptr, true, false));

	// Depth only: no colour texture.
	picture.myParameter = 45;
	QR_Texture* depth = QR_Texture::GetTexture("gldepth", nullptr, QR_ALPHA_OPAQUE, QR_TEXTURE_RENDER_TARGET, &picture,
		-1);
	ASSERT_NE(depth, nullptr);
	EXPECT_EQ(QR_RenderD3D10::GetTextureData(depth)->myTexture, 0u);
	EXPECT_NE(QR_RenderD3D10::GetTextureData(depth)->myDepthTexture, 0u);
	EXPECT_EQ(depth->myRenderTargetParameter, 0);
	EXPECT_TRUE(myRender->SetRenderTarget(depth, true, false));
	ASSERT_TRUE(myRender->SetRenderTarget(nullptr, true, false));

	// Lock: R8G8B8A8 bytes of the device format.
	void* pointer = nullptr;
	s32 pitch = 0;
	ASSERT_TRUE(myRender->LockTexture(target, &pointer, &pitch, 0));
	EXPECT_EQ(pitch, theTexSize * 4);
	for (s32 i = 0; i < theTexSize * theTexSize; ++i)
	{
		u8* pixel = static_cast<u8*>(pointer) + i * 4;
		pixel[0] = 0x10; // red
		pixel[1] = 0x80;
		pixel[2] = 0xf0;
		pixel[3] = 0xff;
	}
	myRender->UnlockTexture(target, 0);
	DrawTextured(target);
	EXPECT_EQ(ReadBack()[100], 0xff1080f0u);

	// A copy target holds what was copied into it for the CPU.
	picture.myParameter = 28;
	QR_Texture* copy =
		QR_Texture::GetTexture("glcopy", nullptr, QR_ALPHA_OPAQUE, QR_TEXTURE_COPY_TARGET, &picture, -1);
	ASSERT_NE(copy, nullptr);
	ASSERT_TRUE(myRender->CopyRenderTargetToTexture(target, copy));
	void* read = nullptr;
	ASSERT_TRUE(myRender->LockTextureForRead(copy, &pitch, &read));
	EXPECT_EQ(pitch, theTexSize * 4);
	const u8* bytes = static_cast<const u8*>(read);
	EXPECT_EQ(bytes[0], 0x10);
	EXPECT_EQ(bytes[1], 0x80);
	EXPECT_EQ(bytes[2], 0xf0);
	myRender->UnlockTextureForRead(copy);

	copy->Release();
	depth->Release();
	target->Release();
	EXPECT_EQ(myRender->myRenderTarget, nullptr);
}

// Cube faces fill the cube of their own name: two cubes loaded face by face
// at once do not write into each other, and a face without its first face
// is refused.
TEST_F(QR_RenderD3D10TexturesTest, CubeFacesFillTheCubeOfTheirName)
{
	// The faces as QR_Texture::LoadCube hands them over, two cubes
	// interleaved.
	std::vector<u32> texels(4 * 4);
	QR_TexturePicture picture;
	picture.myWidth = 4;
	picture.myHeight = 4;
	picture.myPixels = texels.data();
	QR_Texture* faces[2][2] = {};
	const char* names[2][2] = {{"cubea_PX", "cubea_NX"}, {"cubeb_PX", "cubeb_NX"}};
	const u32 colours[2] = {0xffff0000u, 0xff0000ffu};
	for (s32 face = 0; face < 2; ++face)
		for (s32 cube = 0; cube < 2; ++cube)
		{
			std::fill(texels.begin(), texels.end(), colours[cube]);
			QR_Texture* texture = QR_Texture::GetTexture(names[cube][face], nullptr, QR_ALPHA_OPAQUE,
				QR_TEXTURE_FROM_PICTURE | QR_TEXTURE_NO_MIPS | QR_TEXTURE_KEEP_SIZE, &picture, -1);
			ASSERT_NE(texture, nullptr);
			// Made as a plain texture; made again as the face it is.
			texture->myCubeFace = face + 1;
			std::fill(texels.begin(), texels.end(), colours[cube]);
			const u32* levels[1] = {texels.data()};
			ASSERT_TRUE(myRender->PrepareTexture(texture, levels, 1, QR_ALPHA_OPAQUE)) << names[cube][face];
			faces[cube][face] = texture;
		}
	for (s32 cube = 0; cube < 2; ++cube)
	{
		const QR_D3D10_Texture* data = QR_RenderD3D10::GetTextureData(faces[cube][0]);
		ASSERT_NE(data, nullptr);
		ASSERT_NE(data->myCubeTexture, 0u);
		EXPECT_EQ(QR_RenderD3D10::GetTextureData(faces[cube][1]), nullptr);
		std::vector<u32> face(16);
		glGetTextureSubImage(data->myCubeTexture, 0, 0, 0, 1, 4, 4, 1, GL_BGRA, GL_UNSIGNED_BYTE,
			GLsizei(face.size() * 4), face.data());
		EXPECT_EQ(face[5], colours[cube]) << "second face of cube " << cube;
	}
	QR_Texture* lone = QR_Texture::GetTexture("cubec_PY", nullptr, QR_ALPHA_OPAQUE,
		QR_TEXTURE_FROM_PICTURE | QR_TEXTURE_NO_MIPS | QR_TEXTURE_KEEP_SIZE, &picture, -1);
	ASSERT_NE(lone, nullptr);
	lone->myCubeFace = 3;
	const u32* levels[1] = {texels.data()};
	LogCapture log;
	EXPECT_FALSE(myRender->PrepareTexture(lone, levels, 1, QR_ALPHA_OPAQUE));
	EXPECT_TRUE(log.Contains("without its first face"));
	lone->Release();
	for (auto& cube : faces)
		for (QR_Texture* texture : cube)
			texture->Release();
	EXPECT_TRUE(myRender->myCubes.empty());
}

// SaveTexture answers what the writer did: a texture is written as a DDS
// file Pillow reads, a path that cannot be written gives false.
TEST_F(QR_RenderD3D10TexturesTest, SaveTextureReturnsItsRealResult)
{
	QR_Texture* texture = Load("argb32");
	ASSERT_NE(texture, nullptr);
	TestTempFolder folder;
	const std::string path = folder.File("saved.dds");
	EXPECT_TRUE(myRender->SaveTexture(texture, path.c_str()));
	EXPECT_GT(TexReadFile(path).size(), 128u);
	LogCapture log;
	EXPECT_FALSE(myRender->SaveTexture(texture, "/proc/no/such/folder/saved.dds"));
	texture->Release();
}

// A loading thread creates a texture from a DDS file under the device lock,
// on its own shared context, while the render thread draws frames; the
// render thread then samples it.
TEST_F(QR_RenderD3D10TexturesTest, LoadingThreadCreatesATextureUnderTheDeviceLockWhileTheRenderThreadDraws)
{
	std::atomic<QR_Texture*> loaded{nullptr};
	std::atomic<bool> doneFlag{false};
	std::thread loader([&] {
		QR_Render::EnterDeviceLock();
		loaded = Load("dxt1");
		QR_Render::LeaveDeviceLock();
		doneFlag = true;
	});
	const s32 all[4] = {0, 0, theTexSize, theTexSize};
	s32 frames = 0;
	while (!doneFlag || frames < 2)
	{
		QR_Render::EnterDeviceLock();
		ASSERT_TRUE(myRender->BeginScene());
		myRender->Clear(all, QR_CLEAR_COLOR, 0xff000000u, 1.0f, 0);
		DrawTextured(nullptr);
		myRender->EndScene();
		QR_Render::LeaveDeviceLock();
		++frames;
	}
	loader.join();
	ASSERT_NE(loaded.load(), nullptr);
	QR_Render::EnterDeviceLock();
	ASSERT_TRUE(myRender->BeginScene());
	DrawTextured(loaded.load());
	myRender->EndScene();
	QR_Render::LeaveDeviceLock();
	EXPECT_EQ(CountOff(ReadBack(), TexReadFile(theTexFolder + "/dxt1.rgba")), 0);
	loaded.load()->Release();
}

// A loading thread outlives its device, as a pool thread does: after the
// device gets another context, what the thread loads is made for the new
// one (a valid texture, a fence the render thread can wait on), not in the
// share group of the context that went.
TEST_F(QR_RenderD3D10TexturesTest, ALoadingThreadLoadsForTheNextDeviceContextToo)
{
	std::promise<QR_Texture*> firstLoaded;
	std::promise<void> secondAsked;
	std::promise<QR_Texture*> secondLoaded;
	std::thread loader([&] {
		QR_Render::EnterDeviceLock();
		firstLoaded.set_value(Load("dxt1"));
		QR_Render::LeaveDeviceLock();
		secondAsked.get_future().wait();
		QR_Render::EnterDeviceLock();
		secondLoaded.set_value(Load("dxt1"));
		QR_Render::LeaveDeviceLock();
	});
	QR_Texture* first = firstLoaded.get_future().get();
	myRender->EndScene();
	ASSERT_TRUE(myRender->BeginScene());
	myRender->EndScene();
	ASSERT_NE(first, nullptr);
	first->Release();

	// The device goes, and comes back on a context of its own.
	myRender->ReleaseVertexBuffer(myQuad);
	myQuad = nullptr;
	myVertexShader.reset();
	myPixelShader.reset();
	StopRender();
	std::unique_ptr<QR_GlContext> device = QR_GlContext::CreateHeadless(true);
	ASSERT_NE(device, nullptr);
	ASSERT_TRUE(device->MakeCurrent());
	QR_RenderD3D10::ourContext = device.get();
	myRender = std::make_unique<QR_RenderD3D10>();
	myGlobalFlag = true;
	QR_Render::ourRenderer = myRender.get();
	myRender->mySettings.myWidth = theTexSize;
	myRender->mySettings.myHeight = theTexSize;
	ASSERT_TRUE(myRender->SetupDevice());

	secondAsked.set_value();
	QR_Texture* second = secondLoaded.get_future().get();
	loader.join();
	ASSERT_NE(second, nullptr);
	ASSERT_TRUE(myRender->BeginScene());
	EXPECT_TRUE(glIsTexture(QR_RenderD3D10::GetTextureData(second)->myTexture));
	myRender->EndScene();
	second->Release();
	StopRender();
	device.reset();
	ASSERT_TRUE(myContext.Get().MakeCurrent());
}

// A multisampled target has no view: selecting it leaves the stage as it
// was; drawn to the screen it is resolved. A texture made from a picture
// takes new texels of its size through an update.
TEST_F(QR_RenderD3D10TexturesTest, MultisampledTargetsResolveAndPicturesUpdate)
{
	myRender->mySettings.myFSAA = 4;
	QR_TexturePicture picture;
	picture.myWidth = theTexSize;
	picture.myHeight = theTexSize;
	picture.myParameter = 28;
	QR_Texture* target = QR_Texture::GetTexture("glmultisampled", nullptr, QR_ALPHA_OPAQUE,
		QR_TEXTURE_RENDER_TARGET | 0x100000, &picture, -1);
	ASSERT_NE(target, nullptr);
	EXPECT_EQ(QR_RenderD3D10::GetTextureData(target)->mySamples, 4);
	QR_Texture* texture = Load("dxt1");
	ASSERT_NE(texture, nullptr);
	myRender->SelectTexture(texture, 0);
	const u32 view = myRender->myShadow.myStageViews[0];
	myRender->SelectTexture(target, 0);
	EXPECT_EQ(myRender->myShadow.myStageViews[0], view);
	myRender->SelectTexture(nullptr, 0);

	ASSERT_TRUE(myRender->SetRenderTarget(target, false, false));
	const s32 all[4] = {0, 0, theTexSize, theTexSize};
	myRender->Clear(all, QR_CLEAR_COLOR, 0xff3366ccu, 1.0f, 0);
	ASSERT_TRUE(myRender->SetRenderTarget(nullptr, true, false));
	myRender->Clear(all, QR_CLEAR_COLOR, 0xff000000u, 1.0f, 0);
	ASSERT_TRUE(myRender->TextureToBackbuffer(target, nullptr));
	EXPECT_EQ(ReadBack()[77], 0xff3366ccu);
	const s32 half[4] = {0, 0, theTexSize / 2, theTexSize / 2};
	myRender->Clear(all, QR_CLEAR_COLOR, 0xff000000u, 1.0f, 0);
	ASSERT_TRUE(myRender->TextureToBackbuffer(target, half)); // resolved, then stretched
	const std::vector<u32> pixels = ReadBack();
	EXPECT_EQ(pixels[3 * theTexSize + 3], 0xff3366ccu);
	EXPECT_EQ(pixels[12 * theTexSize + 12], 0xff000000u);
	target->Release();
	texture->Release();

	std::vector<u32> texels(size_t(theTexSize * theTexSize), 0xff102030u);
	picture.myPixels = texels.data();
	picture.myBitsPerPixel = 32;
	QR_Texture* made = QR_Texture::GetTexture("glpicture", nullptr, QR_ALPHA_OPAQUE,
		QR_TEXTURE_FROM_PICTURE | QR_TEXTURE_KEEP_SIZE | QR_TEXTURE_NO_MIPS, &picture, -1);
	ASSERT_NE(made, nullptr);
	std::fill(texels.begin(), texels.end(), 0xff405060u);
	ASSERT_TRUE(made->UpdateFromImage(&picture));
	myRender->Clear(all, QR_CLEAR_COLOR, 0xff000000u, 1.0f, 0);
	DrawTextured(made);
	EXPECT_EQ(ReadBack()[40], 0xff405060u);
	myRender->SelectTexture(nullptr, 0);
	made->Release();
}
