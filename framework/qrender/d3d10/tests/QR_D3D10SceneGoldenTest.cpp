// World-space drawing on the GL back end against golden images: debug
// triangles and lines (drawn with the surface of nothing, in its constant
// colour) and a ground decal showing a checker atlas through the decal
// manager's batches and the default shader's entry for decal vertices.
// Each frame is read back and written as a BMP into TVN_GOLDEN_FOLDER for
// check_golden_images.py. Run alone, the test checks what it can see
// without the goldens.
#include "QR_RenderD3D10.h"

#include "QR_D3D10TestDrawing.h"

#include "QC_Vector3.h"
#include "QR_D3DVS_NormalMesh.h"
#include "QR_DecalManager.h"
#include "QR_Error.h"
#include "QR_GlTestContext.h"
#include "QR_NormalMeshConstants.h"
#include "QR_RenderFactory.h"
#include "QR_RenderStates.h"
#include "QR_Surface.h"
#include "QR_Texture.h"
#include "QR_VertexShaderKey.h"
#include "QI_Time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
	using QR_SceneVec = QC_Vector3<f32>;
	constexpr s32 theSceneSize = 64;
	constexpr u32 theSceneClear = 0xff203050u;

	// World x and z onto the picture's x and y (a view from above, +z up the
	// picture), 0.2 of the picture's half width per unit; depth 0.5.
	const f32 theSceneFromAbove[16] = {0.2f, 0, 0, 0, 0, 0, 0, 0, 0, 0.2f, 0, 0, 0, 0, 0.5f, 1};
	const f32 theSceneIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

	class QR_D3D10SceneGoldenTest : public QR_GlTestFactoryFixture
	{
	protected:
		void SetUp() override
		{
			ASSERT_NO_FATAL_FAILURE(StartFactoryRender(theSceneSize, theSceneSize));
			myShader = dynamic_cast<QR_D3DVS_NormalMesh*>(QR_VertexShader::GetDefaultShader());
			ASSERT_NE(myShader, nullptr);
			mySavedTime = QI_Time::ourCurrentTime.load();
			QI_Time::ourCurrentTime = 10.0f;
		}
		void TearDown() override
		{
			QR_DecalManager::Destroy();
			QI_Time::ourCurrentTime = mySavedTime;
			if (myShader)
				myShader->myConstantInputs = QR_NormalMeshConstantInputs();
			StopFactoryRender();
		}

		// Reads the frame back and writes it for the golden check when a
		// folder is named.
		std::vector<u32> Finish(const char* aName)
		{
			std::vector<u32> pixels(size_t(theSceneSize * theSceneSize));
			EXPECT_TRUE(myRender->ReadBackBuffer(pixels.data(), false));
			if (const char* folder = std::getenv("TVN_GOLDEN_FOLDER"); folder && folder[0])
			{
				const std::string path = std::string(folder) + "/" + aName + ".bmp";
				EXPECT_TRUE(myRender->SaveScreenshot(path.c_str(), false, true)) << path;
			}
			myRender->EndScene();
			return pixels;
		}
		static s32 CountNot(const std::vector<u32>& aPixels, u32 aColor)
		{
			s32 count = 0;
			for (u32 pixel : aPixels)
				count += (pixel & 0xffffffu) != (aColor & 0xffffffu) ? 1 : 0;
			return count;
		}

		QR_D3DVS_NormalMesh* myShader = nullptr;
		f32 mySavedTime = 0.0f;
	};
}

TEST_F(QR_D3D10SceneGoldenTest, DebugPrimitivesAndAGroundDecalDrawInTheWorld)
{
	// Debug triangles and lines: already in the picture's coordinates.
	ASSERT_TRUE(myRender->BeginScene());
	myRender->Clear(nullptr, QR_CLEAR_COLOR | QR_CLEAR_DEPTH, theSceneClear, 1.0f, 0);
	myShader->myConstantInputs.myObjectToEye = theSceneIdentity;
	myRender->AddTriangle(QR_SceneVec(-0.8f, -0.8f, 0.5f), QR_SceneVec(-0.1f, -0.8f, 0.5f),
		QR_SceneVec(-0.45f, -0.1f, 0.5f), 0xffff0000u);
	myRender->AddTriangle(QR_SceneVec(0.1f, 0.1f, 0.5f), QR_SceneVec(0.8f, 0.1f, 0.5f), QR_SceneVec(0.8f, 0.8f, 0.5f),
		0xff00ff00u);
	myRender->AddLine(QR_SceneVec(-0.9f, 0.9f, 0.5f), QR_SceneVec(0.9f, -0.9f, 0.5f), 0xffffffffu, 0xffffffffu);
	myRender->AddLine(QR_SceneVec(-0.9f, 0.5f, 0.5f), QR_SceneVec(-0.2f, 0.5f, 0.5f), 0xffffffffu, 0xffffffffu);
	QR_RenderStates states;
	states.myCullMode = QR_CULL_NONE;
	states.myDepthTestFlag = false;
	myRender->RenderLines(&states);
	const std::vector<u32> debug = Finish("debugprimitives");
	// Two triangles of about 0.245 of the picture's area each (in quarters
	// of 4096 pixels: about 250 each) and two lines.
	EXPECT_GT(CountNot(debug, theSceneClear), 450);
	EXPECT_LT(CountNot(debug, theSceneClear), 700);

	// A ground decal of size 4 on a flat patch, showing a checker atlas of
	// 4 x 4 texels of two colours through the alpha surface.
	std::vector<u32> checker(16);
	for (s32 i = 0; i < 16; ++i)
		checker[size_t(i)] = ((i & 1) ^ ((i >> 2) & 1)) ? 0xffe0c040u : 0xff4060e0u;
	QR_TexturePicture picture;
	picture.myWidth = 4;
	picture.myHeight = 4;
	picture.myPixels = checker.data();
	QR_Texture* atlas = QR_Texture::GetTexture("goldens/decalchecker", nullptr, QR_ALPHA_OPAQUE,
		QR_TEXTURE_FROM_PICTURE, &picture, -1);
	ASSERT_NE(atlas, nullptr);
	QR_SurfaceInstance* instance = QR_Surface::GetInstanceWithTexture("INTERNAL_ALPHA", "goldens/decalchecker");
	atlas->Release();
	ASSERT_NE(instance, nullptr);
	ASSERT_TRUE(QR_DecalManager::Create());
	myShader->AddRef(); // the set's
	const s32 set = QR_DecalManager::ourManager->AddDecalSetWithInstance(instance, myShader);
	ASSERT_NE(QR_DecalManager::ourManager->FindSet(set)->myVariant, nullptr);
	const f32 patch[] = {-4, 0, -4, -4, 0, 4, 4, 0, -4, 4, 0, 4};
	const u16 patchIndices[] = {0, 1, 2, 3, 2, 1};
	const f32 start[3] = {0.5f, 10.0f, 0.3f};
	const f32 end[3] = {0.5f, -10.0f, 0.3f};
	const f32 origin[2] = {0.0f, 0.0f};
	const f32 corner[2] = {1.0f, 1.0f};
	ASSERT_TRUE(QR_DecalManager::ourManager->AddGroundDecal(set, start, end, patch, patchIndices, 6, 1, 4.0f, origin,
		corner, -1.0f));

	ASSERT_TRUE(myRender->BeginScene());
	myRender->Clear(nullptr, QR_CLEAR_COLOR | QR_CLEAR_DEPTH, theSceneClear, 1.0f, 0);
	myShader->myConstantInputs.myObjectToEye = theSceneFromAbove;
	QR_DecalManager::ourManager->Render(nullptr);
	const std::vector<u32> decal = Finish("grounddecal");
	EXPECT_GT(QR_DecalManager::ourVertexCount, 0);
	// A square of 4 units turned by the tangent: 0.8 x 0.8 of the picture's
	// half width on a side, about 655 pixels.
	EXPECT_GT(CountNot(decal, theSceneClear), 550);
	EXPECT_LT(CountNot(decal, theSceneClear), 760);
}
