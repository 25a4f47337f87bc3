// The normal-mesh program on the GL back end: generated, adapted, compiled
// and drawn; packed layouts from the shared lists; unloading what is bound.
#include "QR_D3D10VS_NormalMesh.h"

#include "LogCapture.h"
#include "QR_GlTestContext.h"
#include "QR_RenderD3D10.h"
#include "QR_RenderStates.h"
#include "QR_VertexFormat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{
	constexpr s32 theVSSize = 32;
	constexpr u32 theVSRigidFormat = QR_VERTEXFLAG_XYZ | QR_VERTEXFLAG_NORMAL | QR_VERTEXFLAG_UV1;
	constexpr u32 theVSSkinnedFormat = QR_VERTEXFLAG_XYZ | 0x2 | QR_VERTEXFLAG_INDICES | QR_VERTEXFLAG_NORMAL
		| QR_VERTEXFLAG_COLOR | (2u << 6);

	// Outputs the interpolated colour.
	const char* const theVSPixelSource = "float4 main(float4 colour : COLOR0) : SV_Target0 { return colour; }\n";

	// Each test gets its own GL context, 32 x 32 renderer and list of records. The shader settings
	// and the context pointer are static, so TearDown restores the first and clears the second.
	class QR_D3D10VSTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			ASSERT_TRUE(myContext.IsReady());
			myOldSettings = QR_VertexShaderSettings::ourSettings;
			QR_VertexShaderSettings::ourSettings.myHLSLFlag = true;
			QR_VertexShaderSettings::ourSettings.myDeviceGeneration = 10;
			QR_VertexShaderSettings::ourSettings.myRendererType = 2;
			QR_VertexShaderSettings::ourSettings.myConstantRegisters = 256;
			QR_RenderD3D10::ourContext = &myContext.Get();
			QR_RenderD3D10::ourActiveStreamCount = 1;
			myRender = std::make_unique<QR_RenderD3D10>();
			myRender->mySettings.myWidth = theVSSize;
			myRender->mySettings.myHeight = theVSSize;
			ASSERT_TRUE(myRender->SetupDevice());
		}
		void TearDown() override
		{
			// The records were made with a reference to the renderer, and unloading one touches
			// its state, so they go while it still exists. The renderer is null here if SetUp
			// stopped early: Google Test runs TearDown after a failed SetUp too.
			myRecords.clear();
			if (myRender)
				myRender->ReleaseDX(false);
			myRender.reset();
			QR_RenderD3D10::ourContext = nullptr;
			QR_VertexShaderSettings::ourSettings = myOldSettings;
		}

		// Returns a record that has its key but no variants yet; the test calls CreateVariants
		// itself. The fixture keeps ownership.
		QR_D3D10VS_CompiledVertexShaderData& Record(u32 aFormat, u32 aMode, u32 aDiffuse, u32 aFlags)
		{
			QR_VertexShaderKey key;
			key.myStreamCount = 1;
			key.myStreamFormats[0] = aFormat;
			key.myCompressionMode = aMode;
			key.myDiffuseMode = aDiffuse;
			key.myFlags = aFlags;
			key.myTexSourceCount = 1;
			key.myTexSources[0] = 0;
			// Held by pointer, so a record keeps its address when the vector grows and references
			// returned earlier stay valid.
			myRecords.push_back(std::make_unique<QR_D3D10VS_CompiledVertexShaderData>(*myRender));
			myRecords.back()->SetKey(key);
			return *myRecords.back();
		}

		// Declared first and so destroyed last, which keeps the GL context alive past the renderer
		// and the records.
		QR_GlTestContext myContext;
		QR_VertexShaderSettings myOldSettings;
		std::unique_ptr<QR_RenderD3D10> myRender;
		std::vector<std::unique_ptr<QR_D3D10VS_CompiledVertexShaderData>> myRecords;
	};
}

// The lit rigid program's variant 0, drawn with an identity object and
// projection, colours its quad with the ambience written to vertex register
// 7 (its c7, c25 of the buffer after the adaptation).
TEST_F(QR_D3D10VSTest, GeneratedProgramCompilesBindsAndDrawsItsAmbienceRegister)
{
	QR_D3D10VS_CompiledVertexShaderData& record = Record(theVSRigidFormat, 0, 1, 0);
	ASSERT_TRUE(record.CreateVariants());
	for (s32 variant = 0; variant < 6; ++variant)
		ASSERT_NE(record.myVariants[variant].myDeviceShader, nullptr) << variant;
	ASSERT_TRUE(record.myLayout);
	EXPECT_EQ(record.myLayout->myAttributes.size(), 3u);

	std::unique_ptr<QR_D3D10Shader> pixel = myRender->CreateShader(theVSPixelSource, true);
	ASSERT_TRUE(pixel);
	ASSERT_TRUE(myRender->BeginScene());
	EXPECT_FALSE(record.SetDeviceShader(QR_D3DVS_CompiledVertexShaderData::SPECIAL_VCOL)); // not asked for
	ASSERT_TRUE(record.SetDeviceShader(0));
	myRender->SetPixelShader(pixel.get());
	QR_RenderStates states;
	// Without culling the strip's winding does not matter. Without the depth test its z of 0.5 is
	// not compared with a depth buffer that this test does not clear.
	states.myCullMode = QR_CULL_NONE;
	states.myDepthTestFlag = false;
	myRender->SetRenderStates(states, QR_RENDERSTATES_ALL);
	const f32 projection[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
	const f32 ambience[4] = {0.25f, 0.5f, 0.75f, 1.0f};
	// The identity's four rows fill registers 3 to 6, the ambience 7, and the object's three rows
	// 8 to 10, so no write overlaps another.
	myRender->SetVertexShaderConstants(3, &projection[0][0], 4);
	myRender->SetVertexShaderConstants(7, ambience, 1);
	myRender->SetVertexShaderConstants(8, &projection[0][0], 3); // the object's rows
	QR_D3D10VS_CommitClipProjection(*myRender);
	const s32 all[4] = {0, 0, theVSSize, theVSSize};
	myRender->Clear(all, QR_CLEAR_COLOR, 0xff000000u, 1.0f, 0);

	// Position, normal, one texture set: 32 bytes a vertex.
	struct Vertex
	{
		f32 myPos[3];
		f32 myNormal[3];
		f32 myUv[2];
	};
	QR_VertexBuffer* ring = myRender->CreateVertexBuffer(sizeof(Vertex), 8, false, nullptr, nullptr);
	ASSERT_NE(ring, nullptr);
	void* pointer = nullptr;
	ASSERT_TRUE(myRender->LockDynamicVertexBuffer(ring, &pointer, 4, nullptr));
	// With identity transforms these are clip coordinates: x from -1 to 0 covers the left half,
	// columns 0 to 15 of 32. Column 5 is therefore inside the quad and column 25 outside.
	const Vertex strip[4] = {{{-1, 1, 0.5f}, {0, 0, 1}, {0, 0}}, {{0, 1, 0.5f}, {0, 0, 1}, {1, 0}},
		{{-1, -1, 0.5f}, {0, 0, 1}, {0, 1}}, {{0, -1, 0.5f}, {0, 0, 1}, {1, 1}}};
	std::memcpy(pointer, strip, sizeof(strip));
	QR_VertexBuffer* streams[1] = {ring};
	myRender->DrawVertexBuffer(streams, 1, 4);
	std::vector<u32> pixels(theVSSize * theVSSize);
	ASSERT_TRUE(myRender->ReadBackBuffer(pixels.data(), false));
	const u32 inside = pixels[5 * theVSSize + 5];
	// 0.25, 0.5 and 0.75 of 255 are 63.75, 127.5 and 191.25; the tolerance of 1 allows for either
	// rounding of the half.
	EXPECT_NEAR(s32((inside >> 16) & 0xff), 64, 1);
	EXPECT_NEAR(s32((inside >> 8) & 0xff), 128, 1);
	EXPECT_NEAR(s32(inside & 0xff), 191, 1);
	EXPECT_EQ(pixels[5 * theVSSize + 25] & 0xffffffu, 0u);
	myRender->ReleaseVertexBuffer(ring);
}

// A packed record with the wind flag and a coloured first stream takes the
// shared compact list with colour; without the shared lists it cannot be
// made.
TEST_F(QR_D3D10VSTest, PackedRecordTakesTheSharedListOfItsModeAndColour)
{
	// The offsets follow from the element sizes: 8 bytes of position, then five elements of 4
	// bytes, end at 28. The colour appended below starts there and makes the vertex 32 bytes.
	const std::vector<QR_InputElement10> compact = {{"POSITION", 0, QR_DXGI_R16G16B16A16_SINT, 0, 0, 0, 0},
		{"BLENDWEIGHT", 0, QR_DXGI_R8G8B8A8_UNORM, 0, 8, 0, 0}, {"BLENDINDICES", 0, QR_DXGI_R16G16_SINT, 0, 12, 0, 0},
		{"NORMAL", 0, QR_DXGI_R8G8B8A8_UNORM, 0, 16, 0, 0}, {"TEXCOORD", 0, QR_DXGI_R16G16_SINT, 0, 20, 0, 0},
		{"TEXCOORD", 1, QR_DXGI_R16G16_SINT, 0, 24, 0, 0}};
	std::vector<QR_InputElement10> compactColour = compact;
	compactColour.push_back({"COLOR", 0, QR_DXGI_R8G8B8A8_UNORM, 0, 28, 0, 0});

	LogCapture capture;
	QR_D3D10VS_CompiledVertexShaderData& bare =
		Record(theVSSkinnedFormat, 1, 1, QR_VSKEY_PACKED_ALLOWED | QR_VSKEY_WIND);
	EXPECT_FALSE(bare.CreateVariants());

	QR_D3D10VS_CompiledVertexShaderData& record =
		Record(theVSSkinnedFormat, 1, 1, QR_VSKEY_PACKED_ALLOWED | QR_VSKEY_WIND);
	// The key equals that of the record above, so these two lists alone turn the failure into
	// success.
	record.myCompactDeclaration = &compact;
	record.myCompactColorDeclaration = &compactColour;
	EXPECT_TRUE(record.UsesVertexColor());
	ASSERT_TRUE(record.CreateVariants());
	ASSERT_TRUE(record.myLayout);
	// The plain list has 6 elements and the coloured one 7, so the count shows which was taken.
	EXPECT_EQ(record.myLayout->myAttributes.size(), compactColour.size());
	for (s32 variant = 0; variant < 6; ++variant)
		EXPECT_NE(record.myVariants[variant].myDeviceShader, nullptr) << variant;
}

// Unloading a record whose variant and layout are pending for the next draw
// takes them out of the renderer's state first.
TEST_F(QR_D3D10VSTest, UnloadingTheBoundRecordLeavesNothingPending)
{
	QR_D3D10VS_CompiledVertexShaderData& record = Record(theVSRigidFormat, 0, 1, 0);
	ASSERT_TRUE(record.CreateVariants());
	ASSERT_TRUE(record.SetDeviceShader(2));
	// Capturing starts after the variants are made and bound, so the lines counted below come from
	// Unload alone.
	LogCapture capture;
	record.Unload();
	EXPECT_EQ(myRender->myShadow.myVertexShader, nullptr);
	EXPECT_EQ(myRender->myShadow.myInputLayout, nullptr);
	s32 shaderLines = 0;
	s32 layoutLines = 0;
	for (const std::string& line : capture.Lines())
	{
		shaderLines += line.find("Deleting bound normalmesh shader") != std::string::npos;
		layoutLines += line.find("Deleting bound input layout") != std::string::npos;
	}
	// Six variants exist but one is bound, hence a single shader line.
	EXPECT_EQ(shaderLines, 1);
	EXPECT_EQ(layoutLines, 1);
	EXPECT_EQ(record.myVariants[2].myDeviceShader, nullptr);
}

TEST_F(QR_D3D10VSTest, ClipProjectionIsTheBackBuffersReciprocalSize)
{
	// Only the settings change; the device keeps the 32 x 32 buffer from SetUp, so the result must
	// come from the settings. Unequal sides would reveal swapped axes.
	myRender->mySettings.myWidth = 1280;
	myRender->mySettings.myHeight = 1024;
	QR_D3D10VS_CommitClipProjection(*myRender);
	// Vertex register 0 lands at 18 by the same shift that takes c7 to c25. The y value is
	// negative because pixel rows count downwards and clip space upwards.
	const f32* reg = myRender->myShadow.myRegisters[18];
	EXPECT_FLOAT_EQ(reg[0], 1.0f / 1280.0f);
	EXPECT_FLOAT_EQ(reg[1], -1.0f / 1024.0f);
	EXPECT_EQ(reg[2], 0.0f);
	EXPECT_EQ(reg[3], 0.0f);
}
