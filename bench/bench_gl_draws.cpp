// 10,000 small meshes a frame through the GL back end (ring of constants,
// state shadow, stream bindings, one draw each) against a bare GL loop of
// the same draws with the same objects, in one run; the counters give both
// frame times and their ratio (the goal: within 1.25 of the bare loop).
// Headless on llvmpipe, so the figures are the driver's CPU path.
#include "QR_GlApi.h"
#include "QR_GlContext.h"
#include "QR_RenderD3D10.h"
#include "QR_RenderStates.h"
#include "QR_VertexElements.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
	constexpr s32 theMeshCount = 10000;
	constexpr s32 theSize = 256;

	struct BenchVertex
	{
		f32 myX, myY, myZ;
		u32 myColour;
	};

	const QR_InputElement10 theBenchElements[] = {
		{"POSITION", 0, QR_DXGI_R32G32B32_FLOAT, 0, 0, 0, 0},
		{"COLOR", 0, QR_DXGI_B8G8R8A8_UNORM, 0, 12, 0, 0},
	};

	// The tint is vertex register 0 (c18 of the buffer).
	const char* const theBenchVertexSource =
		"cbuffer cb0 { float4 myTint : packoffset(c18); };\n"
		"struct VSOUT { float4 oPos : POSITION; float4 oD0 : COLOR0; };\n"
		"VSOUT main(float4 p : POSITION, float4 c : COLOR0) { VSOUT o; o.oPos = p; o.oD0 = c * myTint; return o; }\n";
	const char* const theBenchPixelSource = "float4 main(float4 c : COLOR0) : SV_Target0 { return c; }\n";

	double BenchMilliseconds(std::chrono::steady_clock::time_point aStart)
	{
		return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - aStart).count();
	}
}

static void BM_TenThousandMeshesBackEndAgainstBareGl(benchmark::State& aState)
{
	std::unique_ptr<QR_GlContext> context = QR_GlContext::CreateHeadless(false);
	if (!context || !context->MakeCurrent())
	{
		aState.SkipWithError("no GL context");
		return;
	}
	QR_RenderD3D10::ourContext = context.get();
	auto render = std::make_unique<QR_RenderD3D10>();
	render->mySettings.myWidth = theSize;
	render->mySettings.myHeight = theSize;
	if (!render->SetupDevice())
	{
		aState.SkipWithError("no device");
		return;
	}
	auto vertexShader = render->CreateShader(theBenchVertexSource, false);
	auto pixelShader = render->CreateShader(theBenchPixelSource, true);
	auto layout = QR_RenderD3D10::CreateInputLayout(theBenchElements, 2);
	if (!vertexShader || !pixelShader || !layout)
	{
		aState.SkipWithError("no shaders");
		return;
	}

	// Each mesh a static buffer of one small quad (two triangles) on a
	// 100 x 100 grid.
	std::vector<QR_VertexBuffer*> meshes;
	for (s32 i = 0; i < theMeshCount; ++i)
	{
		QR_VertexBuffer* mesh = render->CreateVertexBuffer(sizeof(BenchVertex), 6, true, nullptr, nullptr);
		void* pointer = nullptr;
		if (!mesh || !render->LockVertexBuffer(mesh, &pointer, 0, -1, false))
		{
			aState.SkipWithError("no mesh buffer");
			return;
		}
		const f32 x = -1.0f + 0.02f * f32(i % 100);
		const f32 y = -1.0f + 0.02f * f32(i / 100);
		const f32 s = 0.015f;
		const BenchVertex quad[6] = {{x, y + s, 0.5f, 0xffffffffu}, {x + s, y + s, 0.5f, 0xffffffffu},
			{x, y, 0.5f, 0xffffffffu}, {x, y, 0.5f, 0xffffffffu}, {x + s, y + s, 0.5f, 0xffffffffu},
			{x + s, y, 0.5f, 0xffffffffu}};
		std::memcpy(pointer, quad, sizeof(quad));
		render->UnlockVertexBuffer(mesh);
		meshes.push_back(mesh);
	}

	// The bare loop's own constant buffer, as small as the register file.
	GLuint bareConstants = 0;
	glCreateBuffers(1, &bareConstants);
	glNamedBufferData(bareConstants, (18 + 256) * 16, nullptr, GL_STREAM_DRAW);

	QR_RenderStates states;
	states.myCullMode = QR_CULL_NONE;
	states.myDepthTestFlag = false;
	double backEndTotal = 0.0;
	double bareTotal = 0.0;
	s64 frames = 0;
	for (auto _ : aState)
	{
		// Through the back end: per mesh a constant and a draw.
		auto start = std::chrono::steady_clock::now();
		QR_Render::EnterDeviceLock();
		(void)render->BeginScene();
		render->SetVertexShader(vertexShader.get(), layout.get());
		render->SetPixelShader(pixelShader.get());
		render->SetRenderStates(states, QR_RENDERSTATES_ALL);
		for (s32 i = 0; i < theMeshCount; ++i)
		{
			const f32 tint[4] = {1.0f, f32(i & 255) / 255.0f, 0.5f, 1.0f};
			render->SetVertexShaderConstants(0, tint, 1);
			QR_VertexBuffer* streams[1] = {meshes[size_t(i)]};
			render->DrawVertexBuffer(streams, 0, 6);
		}
		render->EndScene();
		QR_Render::LeaveDeviceLock();
		glFinish();
		backEndTotal += BenchMilliseconds(start);

		// The bare loop: the same objects bound by hand.
		start = std::chrono::steady_clock::now();
		glBindVertexArray(render->myVertexArray);
		glUseProgramStages(render->myProgramPipeline, GL_VERTEX_SHADER_BIT, vertexShader->myProgram);
		glUseProgramStages(render->myProgramPipeline, GL_FRAGMENT_SHADER_BIT, pixelShader->myProgram);
		glBindBufferBase(GL_UNIFORM_BUFFER, 0, bareConstants);
		for (s32 i = 0; i < theMeshCount; ++i)
		{
			const f32 tint[4] = {1.0f, f32(i & 255) / 255.0f, 0.5f, 1.0f};
			glNamedBufferSubData(bareConstants, 18 * 16, 16, tint);
			glVertexArrayVertexBuffer(render->myVertexArray, 0,
				static_cast<D3D10VertexBuffer*>(meshes[size_t(i)])->myDeviceBuffer, 0, sizeof(BenchVertex));
			glDrawArrays(GL_TRIANGLES, 0, 6);
		}
		glFinish();
		bareTotal += BenchMilliseconds(start);
		++frames;
	}
	aState.counters["backend_ms"] = backEndTotal / double(frames);
	aState.counters["bare_ms"] = bareTotal / double(frames);
	aState.counters["ratio"] = bareTotal > 0.0 ? backEndTotal / bareTotal : 0.0;

	glDeleteBuffers(1, &bareConstants);
	for (QR_VertexBuffer* mesh : meshes)
		render->ReleaseVertexBuffer(mesh);
	vertexShader.reset();
	pixelShader.reset();
	render->ReleaseDX(false);
	render.reset();
	QR_RenderD3D10::ourContext = nullptr;
}
BENCHMARK(BM_TenThousandMeshesBackEndAgainstBareGl)->Unit(benchmark::kMillisecond)->Iterations(5);
