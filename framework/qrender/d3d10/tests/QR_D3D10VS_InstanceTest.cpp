// The generated shaders' instances on the GL back end: a mesh prepared
// through the normal-mesh or the normal-map instance is put into a shared
// buffer group, activated, given its constants and drawn on llvmpipe; the
// shared lists of the packed layouts.
#include "QR_D3D10VS_Instance.h"
#include "QR_D3D10VS_Normalmap.h"

#include "LogCapture.h"
#include "QR_DrawObjectRecord.h"
#include "QR_GlTestContext.h"
#include "QR_Light.h"
#include "QR_Mesh.h"
#include "QR_RenderD3D10.h"
#include "QR_RenderStates.h"
#include "QR_VertexFormat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
	constexpr s32 theInstanceSize = 32;

	const char* const theInstancePixelSource = "float4 main(float4 colour : COLOR0) : SV_Target0 { return colour; }\n";
	const char* const theInstanceWhiteSource = "float4 main() : SV_Target0 { return float4(1, 1, 1, 1); }\n";

	class QR_D3D10VSInstanceTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			ASSERT_TRUE(myContext.IsReady());
			myOldSettings = QR_VertexShaderSettings::ourSettings;
			QR_RenderD3D10::ourContext = &myContext.Get();
			QR_RenderD3D10::ourActiveStreamCount = 1;
			myRender = std::make_unique<QR_RenderD3D10>();
			myRender->mySettings.myWidth = theInstanceSize;
			myRender->mySettings.myHeight = theInstanceSize;
			myRender->mySettings.myVertexShaderVersionCap = 0x200;
			ASSERT_TRUE(myRender->SetupDevice());
			QR_Render::ourRenderer = myRender.get();
			myInstance = QR_D3D10VS_NormalMesh::Create(*myRender);
		}
		void TearDown() override
		{
			for (QR_Mesh* mesh : myMeshes)
				QR_Mesh::Release(mesh);
			myMeshes.clear();
			QR_D3D10VS_NormalMesh::Destroy();
			QR_D3D10VS_Normalmap::Destroy();
			if (myRender)
				myRender->ReleaseDX(false);
			QR_Render::ourRenderer = nullptr;
			myRender.reset();
			QR_RenderD3D10::ourContext = nullptr;
			QR_VertexShaderSettings::ourSettings = myOldSettings;
		}

		// A lit quad over the left half of the picture (x -1..0, all of y),
		// prepared through the instance in packing mode aMode (modes 1 and 2
		// are the packed skinned layouts).
		QR_Mesh* MakeQuad(const char* aName, u32 aMode, QR_VertexShader* aShader = nullptr)
		{
			QR_VertexShader* shader = aShader ? aShader : myInstance;
			const u32 format = QR_VERTEXFLAG_XYZ | QR_VERTEXFLAG_NORMAL | QR_VERTEXFLAG_UV1;
			QR_Mesh* mesh = QR_Mesh::Create(aName);
			if (!mesh)
				return nullptr;
			myMeshes.push_back(mesh);
			const f32 corners[4][3] = {{-1.0f, 1.0f, 0.5f}, {0.0f, 1.0f, 0.5f}, {-1.0f, -1.0f, 0.5f}, {0.0f, -1.0f, 0.5f}};
			const u16 indices[6] = {0, 1, 2, 2, 1, 3};
			mesh->myVertexFormat = format;
			mesh->myVertexSize = u32(QR_GetVertexSize(format));
			mesh->myVertexCount = 4;
			mesh->myVertexData = new u8[4 * mesh->myVertexSize]();
			for (u32 v = 0; v < 4; ++v)
			{
				f32* vertex = reinterpret_cast<f32*>(mesh->myVertexData + v * mesh->myVertexSize);
				std::memcpy(vertex, corners[v], sizeof(corners[v]));
				vertex[5] = 1.0f; // normal (0, 0, 1)
			}
			mesh->myIndexCount = 6;
			mesh->myIndexData = new u16[7];
			std::memcpy(mesh->myIndexData, indices, sizeof(indices));
			mesh->myLodCount = 1;
			mesh->myLods = new QR_MeshLod[1];
			mesh->myLods[0] = {0.0f, QR_MESHLOD_PLAIN, 4, 0, 6, 0};
			mesh->myRadius = 2.0f;
			shader->AddRef();
			mesh->myVertexShader = shader;
			mesh->myKey.myStreamCount = 1;
			mesh->myKey.myCompressionMode = aMode;
			mesh->myKey.myDiffuseMode = 1;
			mesh->myKey.myTexSourceCount = 1;
			return QR_Mesh::Prepare(mesh) ? mesh : nullptr;
		}

		QR_GlTestContext myContext;
		QR_VertexShaderSettings myOldSettings;
		std::unique_ptr<QR_RenderD3D10> myRender;
		QR_D3D10VS_NormalMesh* myInstance = nullptr;
		std::vector<QR_Mesh*> myMeshes;
	};
}

// The quad draws in the ambient colour of the object's light set: the left
// half coloured, the right half as cleared. A second frame with a second
// mesh of the same entry draws the same.
TEST_F(QR_D3D10VSInstanceTest, PreparedMeshDrawsInItsAmbientColour)
{
	std::unique_ptr<QR_D3D10Shader> pixel = myRender->CreateShader(theInstancePixelSource, true);
	ASSERT_TRUE(pixel);
	const f32 identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
	for (const char* name : {"quad0", "quad1"})
	{
		SCOPED_TRACE(name);
		LogCapture capture;
		QR_Mesh* mesh = MakeQuad(name, 0);
		ASSERT_NE(mesh, nullptr);
		std::string log;
		for (const std::string& line : capture.Lines())
			log += line + "\n";
		ASSERT_NE(mesh->myCompiledEntry, nullptr) << log;

		ASSERT_TRUE(myRender->BeginScene());
		const s32 all[4] = {0, 0, theInstanceSize, theInstanceSize};
		myRender->Clear(all, QR_CLEAR_COLOR, 0xff000000u, 1.0f, 0);
		QR_RenderStates states;
		states.myCullMode = QR_CULL_NONE;
		states.myDepthTestFlag = false;
		myRender->SetRenderStates(states, QR_RENDERSTATES_ALL);
		myRender->SetPixelShader(pixel.get());
		ASSERT_TRUE(myInstance->Activate(mesh->myCompiledEntry));
		EXPECT_EQ(QR_VertexShader::GetCurrentShader(), myInstance);
		myInstance->myConstantInputs.myObjectToEye = identity;
		QR_LightSet lights;
		lights.myAmbientColor = 0x4080c0u; // red 0x40, green 0x80, blue 0xc0
		QR_DrawObjectRecord object;
		object.myLightSet = &lights;
		ASSERT_TRUE(myInstance->SetConstants(&object));
		ASSERT_TRUE(myInstance->DrawMesh(mesh, 0.0f, 0));
		myRender->EndScene();

		std::vector<u32> pixels(theInstanceSize * theInstanceSize);
		ASSERT_TRUE(myRender->ReadBackBuffer(pixels.data(), false));
		const u32 inside = pixels[16 * theInstanceSize + 8];
		EXPECT_NEAR(s32((inside >> 16) & 0xff), 0x40, 2);
		EXPECT_NEAR(s32((inside >> 8) & 0xff), 0x80, 2);
		EXPECT_NEAR(s32(inside & 0xff), 0xc0, 2);
		EXPECT_EQ(pixels[16 * theInstanceSize + 24] & 0xffffffu, 0u);
		// The clip projection follows every upload.
		EXPECT_FLOAT_EQ(myRender->myShadow.myRegisters[QR_RenderD3D10::FIRST_VERTEX_REGISTER][0],
			1.0f / f32(theInstanceSize));
	}
}

// The shared lists are the packed layouts' elements at their byte offsets,
// rebuilt by the invalidation after the unload freed them.
TEST_F(QR_D3D10VSInstanceTest, SharedListsGoWithTheUnloadAndReturnWithTheInvalidation)
{
	struct Expected
	{
		const std::vector<QR_InputElement10>* myList;
		u32 myCount;
		u32 myLastOffset;
	};
	const Expected lists[] = {{&myInstance->myCompactDeclaration, 6, 28},
		{&myInstance->myCompactColorDeclaration, 7, 32}, {&myInstance->myWideDeclaration, 6, 44}};
	for (const Expected& entry : lists)
	{
		ASSERT_EQ(entry.myList->size(), entry.myCount);
		EXPECT_EQ(entry.myList->back().myAlignedByteOffset, entry.myLastOffset);
	}
	EXPECT_STREQ(myInstance->myCompactColorDeclaration[4].mySemanticName, "COLOR");
	myInstance->Unload();
	for (const Expected& entry : lists)
		EXPECT_TRUE(entry.myList->empty());
	myInstance->InvalidateState();
	for (const Expected& entry : lists)
		EXPECT_EQ(entry.myList->size(), entry.myCount);
}

// The normal-map program (float layout, ambient pass) covers the quad's
// pixels and no others; the pixel stage paints what it covers white.
TEST_F(QR_D3D10VSInstanceTest, NormalmapMeshCoversItsQuad)
{
	QR_D3D10VS_Normalmap* normalmap = QR_D3D10VS_Normalmap::Create(*myRender);
	std::unique_ptr<QR_D3D10Shader> white = myRender->CreateShader(theInstanceWhiteSource, true);
	ASSERT_TRUE(white);
	LogCapture capture;
	QR_Mesh* mesh = MakeQuad("mapped", 0, normalmap);
	ASSERT_NE(mesh, nullptr);
	std::string log;
	for (const std::string& line : capture.Lines())
		log += line + "\n";
	ASSERT_NE(mesh->myCompiledEntry, nullptr) << log;
	auto* record = static_cast<QR_D3D10VS_NM_CompiledVertexShader*>(mesh->myCompiledEntry->myData);
	ASSERT_TRUE(record->myLayout);
	EXPECT_EQ(record->myLayout->myAttributes.size(), normalmap->myFloatDeclaration.size());

	ASSERT_TRUE(myRender->BeginScene());
	const s32 all[4] = {0, 0, theInstanceSize, theInstanceSize};
	myRender->Clear(all, QR_CLEAR_COLOR, 0xff000000u, 1.0f, 0);
	QR_RenderStates states;
	states.myCullMode = QR_CULL_NONE;
	states.myDepthTestFlag = false;
	myRender->SetRenderStates(states, QR_RENDERSTATES_ALL);
	myRender->SetPixelShader(white.get());
	ASSERT_TRUE(normalmap->Activate(mesh->myCompiledEntry));
	EXPECT_EQ(myRender->myShadow.myInputLayout, record->myLayout.get());
	const f32 identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
	normalmap->myConstantInputs.myObjectToEye = identity;
	ASSERT_TRUE(normalmap->SetConstants(nullptr)) << log;
	ASSERT_TRUE(normalmap->DrawMesh(mesh, 0.0f, 0));
	myRender->EndScene();
	std::vector<u32> pixels(theInstanceSize * theInstanceSize);
	ASSERT_TRUE(myRender->ReadBackBuffer(pixels.data(), false));
	EXPECT_EQ(pixels[16 * theInstanceSize + 8] & 0xffffffu, 0xffffffu);
	EXPECT_EQ(pixels[16 * theInstanceSize + 24] & 0xffffffu, 0u);

	// Unloading the bound record takes its program out of the next draw.
	capture.Clear();
	record->Unload();
	EXPECT_EQ(myRender->myShadow.myVertexShader, nullptr);
	EXPECT_EQ(myRender->myShadow.myInputLayout, nullptr);
	s32 shaderLines = 0;
	for (const std::string& line : capture.Lines())
		shaderLines += line.find("Deleting bound normalmap shader") != std::string::npos;
	EXPECT_EQ(shaderLines, 1);
}

// The device's release takes every mesh out of its shader: no compiled entry
// and no buffer group are kept across the reset, so the reload prepares the
// mesh anew under the limits of the new device.
TEST_F(QR_D3D10VSInstanceTest, DeviceReleaseTakesMeshesOutOfTheirShader)
{
	QR_Mesh* mesh = MakeQuad("released_quad", 0);
	ASSERT_NE(mesh, nullptr);
	ASSERT_NE(mesh->myCompiledEntry, nullptr);
	ASSERT_NE(mesh->myBufferGroup, nullptr);
	myRender->ReleaseDX(false);
	EXPECT_EQ(mesh->myCompiledEntry, nullptr);
	EXPECT_EQ(mesh->myBufferGroup, nullptr);
	ASSERT_TRUE(myRender->SetupDevice());
	ASSERT_TRUE(QR_VertexShader::ReloadAll());
	ASSERT_TRUE(QR_Mesh::ReloadAll());
	EXPECT_NE(mesh->myCompiledEntry, nullptr);
	EXPECT_NE(mesh->myBufferGroup, nullptr);
}
