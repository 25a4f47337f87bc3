// The renderer of type 2 drawing on llvmpipe through EGL: ring-locked
// buffers, occlusion counts, constants read back by shaders, the state
// shadow's GL forms and a loading thread beside the render thread. Every GL
// debug message fails the test (QR_GlTestContext).
#include "QR_RenderD3D10.h"

#include "LogCapture.h"
#include "QC_Str.h"
#include "QR_D3D10ShaderAdapt.h"
#include "QR_D3D10TestDrawing.h"
#include "QR_GlApi.h"
#include "QR_GlTestContext.h"
#include "QR_Error.h"
#include "QR_RenderFactory.h"
#include "QR_RenderStates.h"
#include "QR_Surface.h"
#include "QR_SurfaceGlobalDefines.h"
#include "QR_SurfacePass.h"
#include "QR_VertexElements.h"
#include "QR_VertexShaderKey.h"
#include "QR_WrapperVertexShaders.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

namespace
{
	constexpr s32 theD3D10Size = 48;

	using D3D10TestVertex = QR_GlTestColourVertex;

	// Pixel register c2 scales the colour.
	const char* const theD3D10PixelSource =
		"cbuffer cb0\n"
		"{\n"
		"\tfloat4 ourScale : packoffset(c2);\n"
		"};\n"
		"float4 main(float4 colour : COLOR0) : SV_Target0\n"
		"{\n"
		"\treturn colour * ourScale;\n"
		"}\n";

	class QR_RenderD3D10Test : public QR_GlTestRenderFixture
	{
	protected:
		void SetUp() override
		{
			ASSERT_NO_FATAL_FAILURE(StartRender(theD3D10Size, theD3D10Size, false));

			QC_Str<char> vertexSource(theGlTestTintVertexSource);
			ASSERT_TRUE(QR_AdaptShaderForD3D10(vertexSource, theGlTestColourElements, 2));
			myVertexShader = myRender->CreateShader(vertexSource.GetText(), false);
			myPixelShader = myRender->CreateShader(theD3D10PixelSource, true);
			myLayout = QR_RenderD3D10::CreateInputLayout(theGlTestColourElements, 2);
			ASSERT_TRUE(myVertexShader && myPixelShader && myLayout);
			ASSERT_TRUE(myRender->BeginScene());
			UseShaders();
		}
		void TearDown() override
		{
			myVertexShader.reset();
			myPixelShader.reset();
			StopRender();
		}

		// The test's shaders with white tint and unit scale.
		void UseShaders()
		{
			myRender->SetVertexShader(myVertexShader.get(), myLayout.get());
			myRender->SetPixelShader(myPixelShader.get());
			const f32 one[4] = {1.0f, 1.0f, 1.0f, 1.0f};
			myRender->SetVertexShaderConstants(3, one, 1);
			myRender->SetPixelShaderConstant(2, one);
			QR_RenderStates states;
			states.myCullMode = QR_CULL_NONE;
			states.myDepthTestFlag = false;
			myRender->SetRenderStates(states, QR_RENDERSTATES_ALL);
		}

		// Two triangles covering columns [aLeft, aRight) of clip space's x
		// and the whole height, in aColour.
		static void Quad(D3D10TestVertex* aVertices, f32 aLeft, f32 aRight, u32 aColour, f32 aDepth = 0.5f)
		{
			const D3D10TestVertex corners[6] = {{aLeft, 1, aDepth, aColour}, {aRight, 1, aDepth, aColour},
				{aLeft, -1, aDepth, aColour}, {aLeft, -1, aDepth, aColour}, {aRight, 1, aDepth, aColour},
				{aRight, -1, aDepth, aColour}};
			std::memcpy(aVertices, corners, sizeof(corners));
		}

		std::vector<u32> ReadBack()
		{
			std::vector<u32> pixels(theD3D10Size * theD3D10Size);
			EXPECT_TRUE(myRender->ReadBackBuffer(pixels.data(), false));
			return pixels;
		}

		static u32 Pixel(const std::vector<u32>& aPixels, s32 aX, s32 aY) { return aPixels[size_t(aY * theD3D10Size + aX)]; }

		std::unique_ptr<QR_D3D10Shader> myVertexShader;
		std::unique_ptr<QR_D3D10Shader> myPixelShader;
		std::unique_ptr<QR_D3D10InputLayout> myLayout;
	};

	constexpr u32 theD3D10Red = 0xffff0000u;
	constexpr u32 theD3D10Green = 0xff00ff00u;
	constexpr u32 theD3D10Blue = 0xff0000ffu;
	constexpr u32 theD3D10White = 0xffffffffu;
	constexpr u32 theD3D10Black = 0xff000000u;
}

// Three quads through one dynamic buffer of 16 vertices: the second lock
// appends after what the first draw used, the third does not fit and wraps
// to 0 with a discard while the earlier draws still read the old contents;
// the next frame's first lock discards again.
TEST_F(QR_RenderD3D10Test, RingLockedDrawsAppendWrapAndDiscardAndReadBackTheirColours)
{
	QR_VertexBuffer* ring = myRender->CreateVertexBuffer(sizeof(D3D10TestVertex), 16, false, nullptr, nullptr);
	ASSERT_NE(ring, nullptr);
	auto& buffer = *static_cast<D3D10VertexBuffer*>(ring);
	ASSERT_TRUE(myRender->BeginScene());
	UseShaders();
	const s32 all[4] = {0, 0, theD3D10Size, theD3D10Size};
	myRender->Clear(all, QR_CLEAR_COLOR, theD3D10Black, 1.0f, 0);

	struct Step
	{
		f32 myLeft, myRight;
		u32 myColour;
		s32 myExpectedPosition;
	};
	const Step steps[] = {{-1.0f, -1.0f / 3, theD3D10Red, 0}, {-1.0f / 3, 1.0f / 3, theD3D10Green, 96},
		{1.0f / 3, 1.0f, theD3D10Blue, 0}};
	for (const Step& step : steps)
	{
		void* pointer = nullptr;
		s32 first = -1;
		ASSERT_TRUE(myRender->LockDynamicVertexBuffer(ring, &pointer, 6, &first));
		EXPECT_EQ(first, 0);
		EXPECT_EQ(buffer.myRingPosition, step.myExpectedPosition);
		Quad(static_cast<D3D10TestVertex*>(pointer), step.myLeft, step.myRight, step.myColour);
		QR_VertexBuffer* streams[1] = {ring};
		myRender->DrawVertexBuffer(streams, 0, 6);
	}
	myRender->EndScene();
	std::vector<u32> pixels = ReadBack();
	EXPECT_EQ(Pixel(pixels, 4, 4), theD3D10Red);
	EXPECT_EQ(Pixel(pixels, 24, 40), theD3D10Green);
	EXPECT_EQ(Pixel(pixels, 44, 20), theD3D10Blue);

	ASSERT_TRUE(myRender->BeginScene());
	UseShaders();
	EXPECT_EQ(buffer.myRingPosition, s32(D3D10VertexBuffer::NO_RING_POSITION));
	void* pointer = nullptr;
	ASSERT_TRUE(myRender->LockDynamicVertexBuffer(ring, &pointer, 6, nullptr));
	EXPECT_EQ(buffer.myRingPosition, 0);
	Quad(static_cast<D3D10TestVertex*>(pointer), -1.0f, 1.0f, theD3D10White);
	QR_VertexBuffer* streams[1] = {ring};
	myRender->DrawVertexBuffer(streams, 0, 6);
	myRender->EndScene();
	pixels = ReadBack();
	EXPECT_EQ(Pixel(pixels, 4, 4), theD3D10White);
	EXPECT_EQ(Pixel(pixels, 44, 44), theD3D10White);
	myRender->ReleaseVertexBuffer(ring);
}

// Indexed quads through the dynamic pair: indices are relative to the
// vertex block, and the index ring appends too.
TEST_F(QR_RenderD3D10Test, IndexedRingDrawsReadBackTheirColours)
{
	QR_VertexBuffer* vertices = myRender->CreateVertexBuffer(sizeof(D3D10TestVertex), 64, false, nullptr, nullptr);
	QR_IndexBuffer* indices = myRender->CreateIndexBuffer(64, false, nullptr, nullptr);
	ASSERT_TRUE(vertices && indices);
	const s32 all[4] = {0, 0, theD3D10Size, theD3D10Size};
	myRender->Clear(all, QR_CLEAR_COLOR, theD3D10Black, 1.0f, 0);
	const f32 tops[2] = {1.0f, 0.0f};
	const u32 colours[2] = {theD3D10Red, theD3D10Blue};
	for (int band = 0; band < 2; ++band)
	{
		void* vertexPointer = nullptr;
		u16* indexPointer = nullptr;
		s32 base = -1;
		ASSERT_TRUE(myRender->LockDynamicBuffers(vertices, indices, &vertexPointer, 4, &indexPointer, 6, &base));
		EXPECT_EQ(base, 0);
		const f32 top = tops[band];
		const D3D10TestVertex corners[4] = {{-1, top, 0.5f, colours[band]}, {1, top, 0.5f, colours[band]},
			{-1, top - 1.0f, 0.5f, colours[band]}, {1, top - 1.0f, 0.5f, colours[band]}};
		std::memcpy(vertexPointer, corners, sizeof(corners));
		const u16 quad[6] = {0, 1, 2, 2, 1, 3};
		std::memcpy(indexPointer, quad, sizeof(quad));
		QR_VertexBuffer* streams[1] = {vertices};
		myRender->DrawIndexedVertexBuffer(streams, indices, 0, 4, 2);
	}
	EXPECT_EQ(static_cast<D3D10IndexBuffer*>(indices)->myRingPosition, 6);
	const std::vector<u32> pixels = ReadBack();
	EXPECT_EQ(Pixel(pixels, 10, 2), theD3D10Red); // row 0 is the top: clip-space y = +1
	EXPECT_EQ(Pixel(pixels, 10, 45), theD3D10Blue);
	myRender->ReleaseVertexBuffer(vertices);
	myRender->ReleaseIndexBuffer(indices);
}

// A quad over a 12 x 48 band counts its pixels; a quad behind it, with the
// depth test on, counts none; a released query answers 0 and works again
// after the reload.
TEST_F(QR_RenderD3D10Test, OcclusionQueriesCountTheSamplesThatPass)
{
	QR_VertexBuffer* ring = myRender->CreateVertexBuffer(sizeof(D3D10TestVertex), 64, false, nullptr, nullptr);
	ASSERT_NE(ring, nullptr);
	const s32 all[4] = {0, 0, theD3D10Size, theD3D10Size};
	myRender->Clear(all, QR_CLEAR_COLOR | QR_CLEAR_DEPTH, theD3D10Black, 1.0f, 0);
	QR_RenderStates states;
	states.myCullMode = QR_CULL_NONE;
	states.myDepthFunction = QR_CMP_LESS;
	myRender->SetRenderStates(states, QR_RENDERSTATES_ALL);

	const s32 front = myRender->CreateOcclusionQuery();
	const s32 behind = myRender->CreateOcclusionQuery();
	ASSERT_GE(front, 0);
	ASSERT_GE(behind, 0);
	QR_VertexBuffer* streams[1] = {ring};
	void* pointer = nullptr;
	ASSERT_TRUE(myRender->LockDynamicVertexBuffer(ring, &pointer, 6, nullptr));
	Quad(static_cast<D3D10TestVertex*>(pointer), -1.0f, -0.5f, theD3D10Red, 0.25f);
	myRender->BeginOcclusionQuery(front);
	myRender->DrawVertexBuffer(streams, 0, 6);
	myRender->EndOcclusionQuery(front);
	ASSERT_TRUE(myRender->LockDynamicVertexBuffer(ring, &pointer, 6, nullptr));
	Quad(static_cast<D3D10TestVertex*>(pointer), -1.0f, -0.5f, theD3D10Green, 0.75f);
	myRender->BeginOcclusionQuery(behind);
	myRender->DrawVertexBuffer(streams, 0, 6);
	myRender->EndOcclusionQuery(behind);
	EXPECT_EQ(myRender->GetOcclusionQueryResult(front), 12 * theD3D10Size);
	EXPECT_EQ(myRender->GetOcclusionQueryResult(behind), 0);

	myRender->ReleaseOcclusionQuery(front);
	EXPECT_EQ(myRender->GetOcclusionQueryResult(front), 0);
	EXPECT_EQ(myRender->CreateOcclusionQuery(), front); // the empty slot is reused
	myRender->ReleaseAllOcclusionQueries();
	ASSERT_TRUE(myRender->ReloadAllOcclusionQueries());
	ASSERT_TRUE(myRender->LockDynamicVertexBuffer(ring, &pointer, 6, nullptr));
	Quad(static_cast<D3D10TestVertex*>(pointer), -1.0f, 1.0f, theD3D10Blue, 0.1f);
	myRender->BeginOcclusionQuery(behind);
	myRender->DrawVertexBuffer(streams, 0, 6);
	myRender->EndOcclusionQuery(behind);
	EXPECT_EQ(myRender->GetOcclusionQueryResult(behind), theD3D10Size * theD3D10Size);
	EXPECT_EQ(myRender->GetOcclusionQueryResult(99), 0);
	myRender->ReleaseVertexBuffer(ring);
}

// A clear of the depth alone leaves the stencil as it was, whatever wrote
// it last: a clear of all of it, a draw that replaces it where it covers,
// a clear of the stencil alone.
TEST_F(QR_RenderD3D10Test, AClearOfTheDepthAloneKeepsTheStencil)
{
	QR_VertexBuffer* ring = myRender->CreateVertexBuffer(sizeof(D3D10TestVertex), 16, false, nullptr, nullptr);
	ASSERT_NE(ring, nullptr);
	auto readBack = [&](std::vector<u8>& aStencilOut, std::vector<f32>& aDepthOut) {
		aStencilOut.assign(theD3D10Size * theD3D10Size, 0);
		aDepthOut.assign(theD3D10Size * theD3D10Size, 0.0f);
		glBindFramebuffer(GL_READ_FRAMEBUFFER, myRender->myBackBufferFramebuffer);
		glPixelStorei(GL_PACK_ALIGNMENT, 1);
		glReadPixels(0, 0, theD3D10Size, theD3D10Size, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, aStencilOut.data());
		glReadPixels(0, 0, theD3D10Size, theD3D10Size, GL_DEPTH_COMPONENT, GL_FLOAT, aDepthOut.data());
	};
	std::vector<u8> stencil;
	std::vector<f32> depth;
	const s32 left = 2; // a column the draw covers
	const s32 right = theD3D10Size - 2; // one it does not

	myRender->Clear(nullptr, QR_CLEAR_DEPTH | QR_CLEAR_STENCIL, 0, 1.0f, 5);
	myRender->Clear(nullptr, QR_CLEAR_DEPTH, 0, 0.5f, 0);
	readBack(stencil, depth);
	EXPECT_EQ(stencil[left], 5);
	EXPECT_EQ(stencil[right], 5);
	EXPECT_NEAR(depth[right], 0.5f, 1e-5f);

	// The left quarter replaced by 9.
	QR_RenderStates states;
	states.myCullMode = QR_CULL_NONE;
	states.myDepthTestFlag = false;
	states.myStencilTestFlag = true;
	states.myStencilFunction = QR_CMP_ALWAYS;
	states.myStencilPass = QR_STENCIL_REPLACE;
	states.myStencilFail = states.myStencilDepthFail = QR_STENCIL_KEEP;
	states.myStencilRef = 9;
	states.myStencilMask = states.myStencilWriteMask = 0xff;
	myRender->SetRenderStates(states, QR_RENDERSTATES_ALL);
	void* pointer = nullptr;
	ASSERT_TRUE(myRender->LockDynamicVertexBuffer(ring, &pointer, 6, nullptr));
	Quad(static_cast<D3D10TestVertex*>(pointer), -1.0f, -0.5f, theD3D10Red);
	QR_VertexBuffer* streams[1] = {ring};
	myRender->DrawVertexBuffer(streams, 0, 6);
	states.myStencilTestFlag = false;
	myRender->SetRenderStates(states, QR_RENDERSTATES_ALL);
	myRender->Clear(nullptr, QR_CLEAR_DEPTH, 0, 0.25f, 0);
	readBack(stencil, depth);
	EXPECT_EQ(stencil[left], 9);
	EXPECT_EQ(stencil[right], 5);
	EXPECT_NEAR(depth[left], 0.25f, 1e-5f);

	myRender->Clear(nullptr, QR_CLEAR_STENCIL, 0, 1.0f, 4);
	myRender->Clear(nullptr, QR_CLEAR_DEPTH, 0, 0.75f, 0);
	readBack(stencil, depth);
	EXPECT_EQ(stencil[left], 4);
	EXPECT_EQ(stencil[right], 4);
	EXPECT_NEAR(depth[right], 0.75f, 1e-5f);
	myRender->ReleaseVertexBuffer(ring);
}

// Vertex register 3 reaches the vertex shader's c3 (c21 of the buffer after
// the adaptation) and pixel register 2 the pixel shader's c2.
TEST_F(QR_RenderD3D10Test, ConstantsWrittenToRegistersAreReadByTheShaders)
{
	QR_VertexBuffer* ring = myRender->CreateVertexBuffer(sizeof(D3D10TestVertex), 16, false, nullptr, nullptr);
	ASSERT_NE(ring, nullptr);
	const f32 tint[4] = {0.25f, 0.5f, 1.0f, 1.0f};
	const f32 scale[4] = {1.0f, 1.0f, 0.5f, 1.0f};
	myRender->SetVertexShaderConstants(3, tint, 1);
	myRender->SetPixelShaderConstant(2, scale);
	EXPECT_EQ(myRender->myShadow.myVertexRegisterCount, 4);
	// The default colour write mask leaves alpha alone: it stays as cleared.
	const s32 all[4] = {0, 0, theD3D10Size, theD3D10Size};
	myRender->Clear(all, QR_CLEAR_COLOR, theD3D10Black, 1.0f, 0);
	void* pointer = nullptr;
	ASSERT_TRUE(myRender->LockDynamicVertexBuffer(ring, &pointer, 6, nullptr));
	Quad(static_cast<D3D10TestVertex*>(pointer), -1.0f, 1.0f, theD3D10White);
	QR_VertexBuffer* streams[1] = {ring};
	myRender->DrawVertexBuffer(streams, 0, 6);
	const u32 pixel = Pixel(ReadBack(), 20, 20);
	EXPECT_NEAR(s32((pixel >> 16) & 0xff), 64, 1);
	EXPECT_NEAR(s32((pixel >> 8) & 0xff), 128, 1);
	EXPECT_NEAR(s32(pixel & 0xff), 128, 1);
	EXPECT_EQ(pixel >> 24, 0xffu);
	myRender->ReleaseVertexBuffer(ring);
}

// No buffer holds more than 256 vertex registers: a call past them is
// refused with a log line and changes nothing.
TEST_F(QR_RenderD3D10Test, VertexConstantsBeyondTwoHundredFiftySixRegistersAreRefused)
{
	LogCapture capture;
	std::vector<f32> values(4 * 10, 2.0f);
	const s32 count = myRender->myShadow.myVertexRegisterCount;
	myRender->SetVertexShaderConstants(250, values.data(), 10);
	EXPECT_EQ(myRender->myShadow.myVertexRegisterCount, count);
	EXPECT_EQ(myRender->myShadow.myRegisters[18 + 250][0], 0.0f);
	ASSERT_FALSE(capture.Lines().empty());
	EXPECT_NE(capture.Lines().back().find("250 + 10"), std::string::npos) << capture.Lines().back();
	myRender->SetVertexShaderConstants(246, values.data(), 10);
	EXPECT_EQ(myRender->myShadow.myVertexRegisterCount, 256);
	EXPECT_EQ(myRender->myShadow.myRegisters[18 + 255][3], 2.0f);
}

// The samplers of the stage address codes go by the U and V bits: code 3
// wraps both.
TEST_F(QR_RenderD3D10Test, AddressCodesSelectTheSamplerOfTheirUAndVBits)
{
	struct Case
	{
		s32 myCode;
		GLint myWrapU;
		GLint myWrapV;
	};
	const Case cases[] = {{7, GL_REPEAT, GL_REPEAT}, {3, GL_REPEAT, GL_REPEAT}, {1, GL_REPEAT, GL_CLAMP_TO_EDGE},
		{5, GL_REPEAT, GL_CLAMP_TO_EDGE}, {2, GL_CLAMP_TO_EDGE, GL_REPEAT}, {0, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE},
		{4, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE}};
	for (const Case& entry : cases)
	{
		QR_RenderStates states;
		states.mySamplerAddress[1] = entry.myCode;
		myRender->SetRenderStates(states, QR_RENDERSTATES_SAMPLERS);
		const u32 sampler = myRender->myShadow.myStageSamplers[1];
		GLint wrapU = 0;
		GLint wrapV = 0;
		glGetSamplerParameteriv(sampler, GL_TEXTURE_WRAP_S, &wrapU);
		glGetSamplerParameteriv(sampler, GL_TEXTURE_WRAP_T, &wrapV);
		EXPECT_EQ(wrapU, entry.myWrapU) << "code " << entry.myCode;
		EXPECT_EQ(wrapV, entry.myWrapV) << "code " << entry.myCode;
		EXPECT_EQ(myRender->myShadow.myStageAddressCodes[1], entry.myCode);
	}
}

// The block's depth bias (an integer number of depth steps) and its slope
// reach glPolygonOffset at the next commit.
TEST_F(QR_RenderD3D10Test, DepthBiasOfABlockBecomesThePolygonOffset)
{
	QR_RenderStates states;
	states.myDepthBias = 3.7f;
	states.mySlopeScaleDepthBias = 1.5f;
	myRender->SetRenderStates(states, QR_RENDERSTATES_DEPTH);
	EXPECT_EQ(myRender->myShadow.myRasterizer.myDepthBias, 3);
	myRender->CommitStates();
	GLfloat units = 0.0f;
	GLfloat factor = 0.0f;
	glGetFloatv(GL_POLYGON_OFFSET_UNITS, &units);
	glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &factor);
	EXPECT_EQ(units, 3.0f);
	EXPECT_EQ(factor, 1.5f);
	EXPECT_TRUE(glIsEnabled(GL_POLYGON_OFFSET_FILL));

	states.myDepthBias = 0.0f;
	states.mySlopeScaleDepthBias = 0.0f;
	myRender->SetRenderStates(states, QR_RENDERSTATES_DEPTH);
	myRender->CommitStates();
	EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
}

// Direct3D's conventions hold on GL: with the default culling of the back
// faces a triangle clockwise on screen is drawn and a counter-clockwise one
// is not; a colour write mask of 0 unbinds the pixel shader.
TEST_F(QR_RenderD3D10Test, DefaultCullingKeepsClockwiseTrianglesAndAZeroWriteMaskDrawsNoColour)
{
	QR_VertexBuffer* ring = myRender->CreateVertexBuffer(sizeof(D3D10TestVertex), 16, false, nullptr, nullptr);
	ASSERT_NE(ring, nullptr);
	QR_RenderStates states;
	states.myCullMode = QR_CULL_COUNTER_CLOCKWISE;
	states.myDepthTestFlag = false;
	myRender->SetRenderStates(states, QR_RENDERSTATES_ALL);
	const s32 all[4] = {0, 0, theD3D10Size, theD3D10Size};
	myRender->Clear(all, QR_CLEAR_COLOR, theD3D10Black, 1.0f, 0);
	void* pointer = nullptr;
	ASSERT_TRUE(myRender->LockDynamicVertexBuffer(ring, &pointer, 6, nullptr));
	// Left half: top-left, top-right, bottom-left (clockwise on screen);
	// right half: the same corners counter-clockwise.
	const D3D10TestVertex triangles[6] = {{-1, 1, 0.5f, theD3D10Red}, {0, 1, 0.5f, theD3D10Red},
		{-1, -1, 0.5f, theD3D10Red}, {0, 1, 0.5f, theD3D10Green}, {0, -1, 0.5f, theD3D10Green},
		{1, 1, 0.5f, theD3D10Green}};
	std::memcpy(pointer, triangles, sizeof(triangles));
	QR_VertexBuffer* streams[1] = {ring};
	myRender->DrawVertexBuffer(streams, 0, 6);
	std::vector<u32> pixels = ReadBack();
	EXPECT_EQ(Pixel(pixels, 2, 2), theD3D10Red);
	EXPECT_EQ(Pixel(pixels, 26, 2), theD3D10Black);

	states.myCullMode = QR_CULL_NONE;
	states.myColorWriteMask = 0;
	myRender->SetRenderStates(states, QR_RENDERSTATES_ALL);
	EXPECT_TRUE(myRender->myShadow.myPixelShaderChangedFlag);
	ASSERT_TRUE(myRender->LockDynamicVertexBuffer(ring, &pointer, 6, nullptr));
	Quad(static_cast<D3D10TestVertex*>(pointer), -1.0f, 1.0f, theD3D10White);
	myRender->DrawVertexBuffer(streams, 0, 6);
	GLint pixelProgram = -1;
	glGetProgramPipelineiv(myRender->myProgramPipeline, GL_FRAGMENT_SHADER, &pixelProgram);
	EXPECT_EQ(pixelProgram, 0);
	pixels = ReadBack();
	EXPECT_EQ(Pixel(pixels, 2, 2), theD3D10Red);
	myRender->ReleaseVertexBuffer(ring);
}

// A static lock of vertices 4 to 7 writes those vertices, not the first
// four, and leaves the others as they were.
TEST_F(QR_RenderD3D10Test, StaticLockWritesFromItsFirstVertex)
{
	QR_VertexBuffer* buffer = myRender->CreateVertexBuffer(4, 8, true, nullptr, nullptr);
	ASSERT_NE(buffer, nullptr);
	void* pointer = nullptr;
	ASSERT_TRUE(myRender->LockVertexBuffer(buffer, &pointer, 0, -1, false));
	const u32 first[8] = {1, 2, 3, 4, 5, 6, 7, 8};
	std::memcpy(pointer, first, sizeof(first));
	myRender->UnlockVertexBuffer(buffer);
	ASSERT_TRUE(myRender->LockVertexBuffer(buffer, &pointer, 4, 4, false));
	const u32 second[4] = {50, 60, 70, 80};
	std::memcpy(pointer, second, sizeof(second));
	myRender->UnlockVertexBuffer(buffer);
	u32 stored[8] = {};
	glGetNamedBufferSubData(static_cast<D3D10VertexBuffer*>(buffer)->myDeviceBuffer, 0, sizeof(stored), stored);
	const u32 expected[8] = {1, 2, 3, 4, 50, 60, 70, 80};
	EXPECT_EQ(std::memcmp(stored, expected, sizeof(stored)), 0);
	myRender->ReleaseVertexBuffer(buffer);
}

// A loading thread creates and fills a static mesh buffer under the device
// lock, on a context of its own, while the render thread draws frames; the
// render thread then draws the loaded buffer.
TEST_F(QR_RenderD3D10Test, LoadingThreadCreatesABufferUnderTheDeviceLockWhileTheRenderThreadDraws)
{
	QR_VertexBuffer* ring = myRender->CreateVertexBuffer(sizeof(D3D10TestVertex), 16, false, nullptr, nullptr);
	ASSERT_NE(ring, nullptr);
	std::atomic<QR_VertexBuffer*> loaded{nullptr};
	std::atomic<bool> doneFlag{false};
	std::thread loader([&] {
		QR_Render::EnterDeviceLock();
		QR_VertexBuffer* buffer = myRender->CreateVertexBuffer(sizeof(D3D10TestVertex), 6, true, nullptr, nullptr);
		void* pointer = nullptr;
		if (buffer && myRender->LockVertexBuffer(buffer, &pointer, 0, -1, false))
		{
			Quad(static_cast<D3D10TestVertex*>(pointer), -1.0f, 1.0f, theD3D10Green);
			myRender->UnlockVertexBuffer(buffer);
		}
		QR_Render::LeaveDeviceLock();
		loaded = buffer;
		doneFlag = true;
	});
	QR_VertexBuffer* streams[1] = {ring};
	const s32 all[4] = {0, 0, theD3D10Size, theD3D10Size};
	s32 frames = 0;
	while (!doneFlag || frames < 2)
	{
		QR_Render::EnterDeviceLock();
		ASSERT_TRUE(myRender->BeginScene());
		UseShaders();
		myRender->Clear(all, QR_CLEAR_COLOR, theD3D10Black, 1.0f, 0);
		void* pointer = nullptr;
		ASSERT_TRUE(myRender->LockDynamicVertexBuffer(ring, &pointer, 6, nullptr));
		Quad(static_cast<D3D10TestVertex*>(pointer), -1.0f, 1.0f, theD3D10Red);
		myRender->DrawVertexBuffer(streams, 0, 6);
		myRender->EndScene();
		QR_Render::LeaveDeviceLock();
		++frames;
	}
	loader.join();
	ASSERT_NE(loaded.load(), nullptr);
	EXPECT_EQ(Pixel(ReadBack(), 10, 10), theD3D10Red);

	QR_Render::EnterDeviceLock();
	ASSERT_TRUE(myRender->BeginScene());
	UseShaders();
	myRender->Clear(all, QR_CLEAR_COLOR, theD3D10Black, 1.0f, 0);
	QR_VertexBuffer* meshStreams[1] = {loaded.load()};
	myRender->DrawVertexBuffer(meshStreams, 0, 6);
	myRender->EndScene();
	QR_Render::LeaveDeviceLock();
	EXPECT_EQ(Pixel(ReadBack(), 10, 10), theD3D10Green);
	myRender->ReleaseVertexBuffer(loaded.load());
	myRender->ReleaseVertexBuffer(ring);
}

TEST(QR_RenderD3D10Modes, FullscreenSizeIsTheListedModeNearestTheRequest)
{
	const std::vector<QR_DisplayMode> listed = {{1280, 1024, 32}, {1280, 960, 32}, {1600, 1200, 32}, {800, 600, 16}};
	struct Case
	{
		const char* myName;
		std::vector<QR_DisplayMode> myModes;
		s32 myWidth, myHeight, myBits;
		s32 myExpectedWidth, myExpectedHeight;
	};
	const Case cases[] = {
		{"exact size", listed, 1600, 1200, 32, 1600, 1200},
		{"nearest width, then height", listed, 1300, 1000, 32, 1280, 1024},
		{"16 bits are taken as the listed 32", listed, 1300, 1000, 16, 1280, 1024},
		{"16 bits find their exact size among the 32-bit modes", listed, 1280, 960, 16, 1280, 960},
		{"nothing listed", {}, 1300, 1000, 32, 1024, 768},
		{"no mode of the depth", listed, 1300, 1000, 24, 1024, 768},
	};
	for (const Case& entry : cases)
	{
		const QR_DisplayMode mode =
			QR_RenderD3D10::ChooseFullscreenMode(entry.myModes, entry.myWidth, entry.myHeight, entry.myBits);
		EXPECT_EQ(mode.myWidth, entry.myExpectedWidth) << entry.myName;
		EXPECT_EQ(mode.myHeight, entry.myExpectedHeight) << entry.myName;
	}
}

// The same block twice sends nothing at the next draw after the first; a
// changed group is sent once.
TEST_F(QR_RenderD3D10Test, SameRenderStatesTwiceSendNoStateAtTheNextDraw)
{
	QR_VertexBuffer* ring = myRender->CreateVertexBuffer(sizeof(D3D10TestVertex), 16, false, nullptr, nullptr);
	ASSERT_NE(ring, nullptr);
	QR_VertexBuffer* streams[1] = {ring};
	auto draw = [&] {
		void* pointer = nullptr;
		ASSERT_TRUE(myRender->LockDynamicVertexBuffer(ring, &pointer, 6, nullptr));
		Quad(static_cast<D3D10TestVertex*>(pointer), -1.0f, 1.0f, theD3D10White);
		myRender->DrawVertexBuffer(streams, 0, 6);
	};
	QR_RenderStates states;
	states.myCullMode = QR_CULL_NONE;
	myRender->SetRenderStates(states, QR_RENDERSTATES_ALL);
	draw();
	const u32 sent = myRender->myStateSendCount;
	myRender->SetRenderStates(states, QR_RENDERSTATES_ALL);
	myRender->SetRenderStates(states, QR_RENDERSTATES_ALL);
	draw();
	EXPECT_EQ(myRender->myStateSendCount, sent);
	states.myDepthFunction = QR_CMP_ALWAYS;
	myRender->SetRenderStates(states, QR_RENDERSTATES_ALL);
	draw();
	EXPECT_EQ(myRender->myStateSendCount, sent + 1);
	myRender->ReleaseVertexBuffer(ring);
}

// Each draw reads its own constants from its slice of the ring, also when
// the ring fills up and starts again with a discard between two draws.
TEST_F(QR_RenderD3D10Test, DrawsOfOneFrameKeepTheirOwnConstantsAcrossTheRingsWrap)
{
	QR_VertexBuffer* ring = myRender->CreateVertexBuffer(sizeof(D3D10TestVertex), 64, false, nullptr, nullptr);
	ASSERT_NE(ring, nullptr);
	const s32 all[4] = {0, 0, theD3D10Size, theD3D10Size};
	myRender->Clear(all, QR_CLEAR_COLOR, theD3D10Black, 1.0f, 0);
	QR_VertexBuffer* streams[1] = {ring};
	struct Band
	{
		f32 myLeft, myRight;
		f32 myTint[4];
		bool myNearTheEndFlag; // the slice before this draw's is the ring's last
	};
	const Band bands[] = {{-1.0f, -0.5f, {1, 0, 0, 1}, false}, {-0.5f, 0.0f, {0, 1, 0, 1}, false},
		{0.0f, 0.5f, {0, 0, 1, 1}, true}, {0.5f, 1.0f, {1, 1, 0, 1}, false}};
	for (const Band& band : bands)
	{
		if (band.myNearTheEndFlag)
			myRender->myConstantRingPosition = QR_RenderD3D10::CONSTANT_RING_BYTES - 256;
		myRender->SetVertexShaderConstants(3, band.myTint, 1);
		void* pointer = nullptr;
		ASSERT_TRUE(myRender->LockDynamicVertexBuffer(ring, &pointer, 6, nullptr));
		Quad(static_cast<D3D10TestVertex*>(pointer), band.myLeft, band.myRight, theD3D10White);
		myRender->DrawVertexBuffer(streams, 0, 6);
		if (band.myNearTheEndFlag)
		{
			EXPECT_LT(myRender->myConstantRingPosition, 4384) << "the slice after the last one starts again at 0";
		}
	}
	const std::vector<u32> pixels = ReadBack();
	EXPECT_EQ(Pixel(pixels, 6, 20), theD3D10Red);
	EXPECT_EQ(Pixel(pixels, 18, 20), theD3D10Green);
	EXPECT_EQ(Pixel(pixels, 30, 20), theD3D10Blue);
	EXPECT_EQ(Pixel(pixels, 42, 20), 0xffffff00u);
	myRender->ReleaseVertexBuffer(ring);
}

// The set-up gives the vertex-shader generators the Direct3D 10 contract
// whatever they held before (the Direct3D 9 defaults here): HLSL of
// generation 10 for renderer type 2 with four-byte indices, and the
// constant registers and version of the offered version lowered to the cap.
TEST(QR_RenderD3D10Setup, SetupGivesTheGeneratorsTheDirect3D10Contract)
{
	struct SetupCase
	{
		s32 myCap;
		s32 myRegisters;
		s32 myVersion;
	};
	const SetupCase cases[] = {
		{0xffff, 256, QR_VertexShaderSettings::VERSION_2_0}, // no cap: 4.0 is offered
		{0x300, 256, QR_VertexShaderSettings::VERSION_2_0},
		{0x200, 256, QR_VertexShaderSettings::VERSION_2_0},
		{0x101, 96, QR_VertexShaderSettings::VERSION_1_1},
		{0x100, 77, 0x123}, // below 1.1: both stay as they were
		{0x1ff, 77, 0x123},
	};
	QR_GlTestContext context;
	ASSERT_TRUE(context.IsReady());
	const QR_VertexShaderSettings old = QR_VertexShaderSettings::ourSettings;
	QR_RenderD3D10::ourContext = &context.Get();
	for (const SetupCase& c : cases)
	{
		QR_VertexShaderSettings::ourSettings = QR_VertexShaderSettings();
		QR_VertexShaderSettings::ourSettings.myConstantRegisters = 77;
		QR_VertexShaderSettings::ourSettings.myVersion = 0x123;
		QR_VertexShaderSettings::ourSettings.myUByte4Flag = false;
		{
			QR_RenderD3D10 render;
			render.mySettings.myWidth = 8;
			render.mySettings.myHeight = 8;
			render.mySettings.myVertexShaderVersionCap = c.myCap;
			ASSERT_TRUE(render.SetupDevice()) << std::hex << c.myCap;
			render.ReleaseDX(false);
		}
		const QR_VertexShaderSettings& settings = QR_VertexShaderSettings::ourSettings;
		EXPECT_TRUE(settings.myHLSLFlag) << std::hex << c.myCap;
		EXPECT_EQ(settings.myDeviceGeneration, 10) << std::hex << c.myCap;
		EXPECT_EQ(settings.myRendererType, 2) << std::hex << c.myCap;
		EXPECT_TRUE(settings.myUByte4Flag) << std::hex << c.myCap;
		EXPECT_EQ(settings.myConstantRegisters, c.myRegisters) << std::hex << c.myCap;
		EXPECT_EQ(settings.myVersion, c.myVersion) << std::hex << c.myCap;
	}
	QR_RenderD3D10::ourContext = nullptr;
	QR_VertexShaderSettings::ourSettings = old;
}

// Mesa's software rasterizers by their GL_RENDERER text; a GPU's is none.
TEST(QR_RenderD3D10Setup, SoftwareRasterizersAreKnownByTheirRendererName)
{
	struct Case
	{
		const char* myName;
		bool mySoftwareFlag;
	};
	const Case cases[] = {{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, {"softpipe", true},
		{"Mesa DRI swrast", true}, {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
		{"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false}, {"AMD Radeon RX 580 (radeonsi, polaris10)", false},
		{"", false}, {nullptr, false}};
	for (const Case& c : cases)
		EXPECT_EQ(QR_RenderD3D10::IsSoftwareRasterizer(c.myName), c.mySoftwareFlag) << (c.myName ? c.myName : "null");
}

// With anisotropic filtering asked for, the anisotropic samplers carry it on
// a GPU and leave it off on a software rasterizer, whose taps it does not
// bound (the plain samplers never carry it).
TEST(QR_RenderD3D10Setup, AnisotropicSamplersCarryTheAnisotropyButOnASoftwareRasterizer)
{
	QR_GlTestContext context;
	ASSERT_TRUE(context.IsReady());
	QR_RenderD3D10::ourContext = &context.Get();
	{
		QR_RenderD3D10 render;
		render.mySettings.myWidth = 8;
		render.mySettings.myHeight = 8;
		render.mySettings.myAnisoFilteringValue = 2;
		render.mySettings.myTextureFilterMethod = 6;
		ASSERT_TRUE(render.SetupDevice());
		const bool softwareFlag =
			QR_RenderD3D10::IsSoftwareRasterizer(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
		for (s32 code = 0; code < 4; ++code)
		{
			GLfloat plain = 0.0f;
			GLfloat anisotropic = 0.0f;
			glGetSamplerParameterfv(render.mySamplers[QR_RenderD3D10::GetSamplerIndex(code, false)], 0x84FE, &plain);
			glGetSamplerParameterfv(render.mySamplers[QR_RenderD3D10::GetSamplerIndex(code, true)], 0x84FE, &anisotropic);
			EXPECT_EQ(plain, 1.0f) << "code " << code;
			EXPECT_EQ(anisotropic, softwareFlag ? 1.0f : 2.0f) << "code " << code;
		}
		render.ReleaseDX(false);
	}
	QR_RenderD3D10::ourContext = nullptr;
}

// Type 2 through the renderer factory, with no window system and no context
// installed: Open makes a headless context, Init skips the device window and
// sets the device up with its surface of nothing (read from the data
// folder), and a frame cleared to one colour reads back in that colour.
TEST(QR_RenderD3D10Setup, FactoryMakesTypeTwoThatInitialisesHeadlessAndClearsAFrame)
{
	ASSERT_EQ(QR_Render::ourRenderer, nullptr);
	ASSERT_EQ(QR_RenderD3D::ourWindows, nullptr);
	const QR_VertexShaderSettings old = QR_VertexShaderSettings::ourSettings;
	QR_GlContext::ourDebugMessageHook = &QR_GlTestContext::FailOnMessage;
	QR_RenderD3D10::ourContext = nullptr;
	QR_RenderD3D10::Register();
	ASSERT_TRUE(QR_RenderFactory::CreateRenderer(nullptr, QR_RENDERER_D3D10));
	auto* render = dynamic_cast<QR_RenderD3D10*>(QR_Render::ourRenderer);
	ASSERT_NE(render, nullptr);
	EXPECT_NE(QR_RenderD3D10::ourContext, nullptr);

	QR_VertexShaderSettings::ourSettings = QR_VertexShaderSettings();
	QR_RenderSettings settings;
	settings.myWidth = 16;
	settings.myHeight = 8;
	const std::filesystem::path folder = std::filesystem::current_path();
	std::filesystem::current_path(std::string(TVN_SOURCE_DIR) + "/data");
	const bool initFlag = render->Init(settings);
	std::filesystem::current_path(folder);
	ASSERT_TRUE(initFlag) << QR_Error::GetLastError() << " " << QR_Error::GetErrorDetails();
	EXPECT_EQ(QR_VertexShaderSettings::ourSettings.myRendererType, 2); // the device set-up ran
	ASSERT_NE(render->myNullSurfaceInstance, nullptr);

	ASSERT_TRUE(render->BeginScene());
	render->Clear(nullptr, QR_CLEAR_COLOR | QR_CLEAR_DEPTH, 0xff336699u, 1.0f, 0);
	std::vector<u32> pixels(16 * 8);
	EXPECT_TRUE(render->ReadBackBuffer(pixels.data(), false));
	render->EndScene();
	for (size_t i = 0; i < pixels.size(); ++i)
		ASSERT_EQ(pixels[i], 0xff336699u) << i;

	QR_Render::DestroyRenderer();
	EXPECT_EQ(QR_RenderD3D10::ourContext, nullptr); // the headless context went with the renderer
	QR_RenderFactory::ourConstructors[QR_RENDERER_D3D10] = nullptr;
	QR_RenderFactory::ourDirect3D10Probe = nullptr; // registered with it
	QR_RenderFactory::ourDirect3D10ActiveFlag = false;
	QR_GlContext::ourDebugMessageHook = nullptr;
	QR_VertexShaderSettings::ourSettings = old;
}

// The set-up lists the defines of this device and of the quality settings
// (tags another device left are removed, a tag of another part stays) and
// makes the two wrappers of "NORMAL_MESH", once: a reset keeps the same
// ones. The renderer takes them with it, and "NORMAL_MESH" too.
class QR_RenderD3D10SetupDefines : public QR_GlTestFactoryFixture
{
protected:
	// What a test that stopped early left, and the global defines the
	// set-up added.
	void TearDown() override
	{
		if (myRender && QR_Render::ourRenderer == myRender)
			ReleaseFactoryRender();
		if (!myTestFolder.empty())
			std::filesystem::current_path(myTestFolder);
		for (const char* define : {"DX10_RENDER", "TEXQUAL_HIGH", "TEXQUAL_MED"})
			(void)QR_SurfaceGlobalDefines::RemoveGlobalDefine(define);
	}
};

TEST_F(QR_RenderD3D10SetupDefines, SetupListsTheDeviceAndQualityDefinesAndWrapsNormalMesh)
{
	ASSERT_NO_FATAL_FAILURE(MakeFactoryRender());
	const char* const leftTags[] = {"DESTALPHA", "2TMU", "8TMU", "16TMU", "PS1.1", "PS2.0", "PS3.0", "PS4.0",
		"PERF_HIGHEND", "HighEndWater"};
	for (const char* tag : leftTags)
		myRender->AddShaderDefine(tag);
	QR_RenderSettings settings;
	settings.myWidth = 8;
	settings.myHeight = 8;
	settings.mySurfacePerfSetting = 1;
	settings.myTextureQuality = 1;
	myTestFolder = std::filesystem::current_path();
	std::filesystem::current_path(std::string(TVN_SOURCE_DIR) + "/data");
	ASSERT_TRUE(myRender->Init(settings)) << QR_Error::GetLastError() << " " << QR_Error::GetErrorDetails();

	auto listed = [this] {
		std::vector<std::string> names;
		for (const QR_ShaderDefine& define : myRender->myShaderDefines)
			names.push_back(define.myName);
		std::sort(names.begin(), names.end());
		return names;
	};
	const std::vector<std::string> expected = {"DISABLE", "HIGHENDWATER", "PERF_VERYHIGHEND"};
	EXPECT_EQ(listed(), expected);
	EXPECT_TRUE(QR_SurfaceGlobalDefines::HasGlobalDefine("DX10_RENDER"));
	EXPECT_FALSE(QR_SurfaceGlobalDefines::HasGlobalDefine("DX9_RENDER"));
	EXPECT_TRUE(QR_SurfaceGlobalDefines::HasGlobalDefine("TEXQUAL_MED"));

	struct WrapperCase
	{
		const char* myName;
		u32 myKind;
	};
	const WrapperCase wrappers[] = {{"CAMERA_FACING", 2}, {"DEPTH_SORT", 1}};
	QR_VertexShader* normalMesh = QR_VertexShader::GetDefaultShader();
	ASSERT_NE(normalMesh, nullptr);
	EXPECT_STREQ(normalMesh->GetName(), "NORMAL_MESH");
	for (const WrapperCase& c : wrappers)
	{
		auto* wrapper = dynamic_cast<QR_WrapperVShader*>(QR_VertexShader::GetVertexShader(c.myName));
		ASSERT_NE(wrapper, nullptr) << c.myName;
		EXPECT_EQ(wrapper->GetFlags(), c.myKind) << c.myName;
		EXPECT_EQ(wrapper->GetWrappedShader(), normalMesh) << c.myName;
		wrapper->Release();
	}
	QR_CameraFacingVShader* cameraFacing = QR_CameraFacingVShader::Get();
	QR_DepthSortVShader* depthSort = QR_DepthSortVShader::Get();
	ASSERT_TRUE(myRender->Resize(0, 0, 16, 8));
	EXPECT_EQ(QR_CameraFacingVShader::Get(), cameraFacing);
	EXPECT_EQ(QR_DepthSortVShader::Get(), depthSort);
	EXPECT_EQ(listed(), expected);

	StopFactoryRender();
	EXPECT_EQ(QR_CameraFacingVShader::Get(), nullptr);
	EXPECT_EQ(QR_DepthSortVShader::Get(), nullptr);
	EXPECT_EQ(QR_VertexShader::GetDefaultShader(), nullptr);
}

// A surface chooses its configuration when it loads: the set-up of a
// settings change, which reloads every surface, makes it choose again by the
// new surface detail, while the quality defines set alone leave it as it is.
TEST_F(QR_RenderD3D10SetupDefines, ALoadedSurfaceKeepsItsConfigurationUntilTheSettingsChangeReloadsIt)
{
	TestTempFolder folder;
	// The set-up's own surfaces come from the data folder's copy.
	std::filesystem::copy(std::string(TVN_SOURCE_DIR) + "/data/surfaces", folder.File("surfaces"),
		std::filesystem::copy_options::recursive);
	const std::string code = "CODE\n{\nHLSL(ps_2_0, main)\nfloat4 main() : COLOR\n{\nreturn setConstant0;\n}\n}\n";
	TestTempFolder::Write(folder.File("surfaces/levels.sur"),
		"VERSION 2\nCONFIG PERF_VERYHIGHEND\n{\nNORMALPASS\n{\nBLEND = ADD\n" + code + "}\n}\n"
		"CONFIG\n{\nNORMALPASS\n{\nBLEND = OFF\n" + code + "}\n}\n");
	ASSERT_NO_FATAL_FAILURE(MakeFactoryRender());
	myTestFolder = std::filesystem::current_path();
	std::filesystem::current_path(folder.Path());
	QR_RenderSettings settings;
	settings.myWidth = 8;
	settings.myHeight = 8;
	settings.mySurfacePerfSetting = 3;
	ASSERT_TRUE(myRender->Init(settings)) << QR_Error::GetLastError() << " " << QR_Error::GetErrorDetails();

	QR_Surface* surface = QR_Surface::GetSurface(nullptr, "surfaces/levels.sur");
	ASSERT_NE(surface, nullptr) << QR_Error::GetLastError() << " " << QR_Error::GetErrorDetails();
	auto destinationBlend = [surface] {
		return surface->myNormalPass ? surface->myNormalPass->myDestinationBlend : -1;
	};
	EXPECT_EQ(destinationBlend(), 2); // the highest configuration: added

	settings.mySurfacePerfSetting = 2;
	ASSERT_TRUE(myRender->Update(settings));
	EXPECT_EQ(destinationBlend(), 1); // the next one: no blending

	myRender->mySettings.mySurfacePerfSetting = 3;
	myRender->SetQualityDefines();
	EXPECT_EQ(destinationBlend(), 1);

	settings.mySurfacePerfSetting = 3;
	ASSERT_TRUE(myRender->Update(settings));
	EXPECT_EQ(destinationBlend(), 2);

	QR_Surface::Release(surface);
	StopFactoryRender();
}
