// The demo scene (tools/demoscene, DS_Scene.h) at 1280 x 720 on the GL back
// end, headless on llvmpipe: its steps per second (each a frame), and in the
// same run a bare GL loop drawing what the scene's frame drew (the same
// triangles, counted by a GL_PRIMITIVES_GENERATED query, in the same number
// of draws, alternating between as many textures) into the same back
// buffer; the counters give both frame times and their ratio (the goal:
// within 1.25 of the bare loop). Then the particle simulation of the demo's
// smoke and fire definitions (data/particles) on 1, 2 and 4 workers
// (particles per second), and debris boxes on the harbor's height field in
// the physics world (bodies stepped per second).
#include "bench_ParticleFrame.h"

#include "DS_Scene.h"

#include "PLCO_Map.h"
#include "QC_ImageFactory.h"
#include "QP_Engine.h"
#include "QP_RigidBody.h"
#include "QP_Shape.h"
#include "QR_GenericParticleEmittor.h"
#include "QR_GlApi.h"
#include "QR_ParticleScheduler.h"
#include "QR_RenderD3D10.h"
#include "QR_SharedParticleData.h"
#include "QR_SurfaceTestRender.h"
#include "QT_Supervisor.h"
#include "ZadivToIce.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

namespace
{
	double BenchRenderMilliseconds(std::chrono::steady_clock::time_point aStart)
	{
		return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - aStart).count();
	}

	// Enters the demo data folder for the life of the object.
	class BenchRenderDataFolder
	{
	public:
		BenchRenderDataFolder() : myOldFolder(std::filesystem::current_path())
		{
			std::filesystem::current_path(TVN_SOURCE_DIR "/data");
		}
		~BenchRenderDataFolder() { std::filesystem::current_path(myOldFolder); }
		BenchRenderDataFolder(const BenchRenderDataFolder&) = delete;
		BenchRenderDataFolder& operator=(const BenchRenderDataFolder&) = delete;

	private:
		std::filesystem::path myOldFolder;
	};

	// The bare loop: screen-space textured quads from one static buffer,
	// GLSL of its own, no state tracking.
	const char* const theBareVertexSource = "#version 450\n"
											"layout(location = 0) in vec2 aPosition;\n"
											"layout(location = 1) in vec2 aUv;\n"
											"out gl_PerVertex { vec4 gl_Position; };\n"
											"layout(location = 0) out vec2 vUv;\n"
											"void main() { gl_Position = vec4(aPosition, 0.5, 1.0); vUv = aUv; }\n";
	const char* const theBareFragmentSource = "#version 450\n"
											  "layout(binding = 0) uniform sampler2D uTexture;\n"
											  "layout(location = 0) in vec2 vUv;\n"
											  "layout(location = 0) out vec4 oColour;\n"
											  "void main() { oColour = texture(uTexture, vUv) * vec4(0.9, 0.9, 1.0, 1.0); }\n";
	constexpr s32 theBareTextureCount = 2; // the skin and the glyph set of the demo screen
}

static void BM_DemoSceneAt1280x720AgainstBareGl(benchmark::State& aState)
{
	BenchRenderDataFolder folder;
	ZadivToIce::Install();
	DS_SceneOptions options;
	options.myWidth = 1280;
	options.myHeight = 720;
	options.mySoundFlag = false;
	options.myStepCount = 1 << 30;
	{
		DS_Scene scene;
		auto* render = scene.Open(options) ? dynamic_cast<QR_RenderD3D10*>(QR_Render::ourRenderer) : nullptr;
		if (!render)
		{
			aState.SkipWithError("the demo scene does not open on the GL back end");
			ZadivToIce::Uninstall();
			return;
		}
		for (s32 i = 0; i < 10; ++i)
			(void)scene.Step();

		// What one frame draws.
		GLuint query = 0;
		glCreateQueries(GL_PRIMITIVES_GENERATED, 1, &query);
		const u32 drawsBefore = render->myDrawCallCount;
		glBeginQuery(GL_PRIMITIVES_GENERATED, query);
		(void)scene.Step();
		glEndQuery(GL_PRIMITIVES_GENERATED);
		GLuint triangles = 0;
		glGetQueryObjectuiv(query, GL_QUERY_RESULT, &triangles);
		glDeleteQueries(1, &query);
		const s32 draws = std::max<s32>(1, s32(render->myDrawCallCount - drawsBefore));
		const s32 perDraw = std::max<s32>(1, s32(triangles) / draws);

		// The bare loop's objects.
		std::vector<f32> vertices;
		for (s32 d = 0; d < draws; ++d)
			for (s32 t = 0; t < perDraw; ++t)
			{
				const f32 x = -0.9f + 1.8f * f32((d * perDraw + t) % 64) / 64.0f;
				const f32 y = -0.9f + 1.8f * f32((d * perDraw + t) / 64 % 64) / 64.0f;
				const f32 s = 0.02f;
				const f32 corners[3][4] = {{x, y, 0, 0}, {x + s, y, 1, 0}, {(t & 1) ? x : x + s, y + s, 1, 1}};
				for (const auto& c : corners)
					vertices.insert(vertices.end(), c, c + 4);
			}
		GLuint buffer = 0, vertexArray = 0, pipeline = 0, sampler = 0;
		GLuint textures[theBareTextureCount] = {};
		glCreateBuffers(1, &buffer);
		glNamedBufferData(buffer, GLsizeiptr(vertices.size() * sizeof(f32)), vertices.data(), GL_STATIC_DRAW);
		glCreateVertexArrays(1, &vertexArray);
		glVertexArrayVertexBuffer(vertexArray, 0, buffer, 0, 16);
		for (GLuint a = 0; a < 2; ++a)
		{
			glEnableVertexArrayAttrib(vertexArray, a);
			glVertexArrayAttribFormat(vertexArray, a, 2, GL_FLOAT, GL_FALSE, a * 8);
			glVertexArrayAttribBinding(vertexArray, a, 0);
		}
		const GLuint vertexProgram = glCreateShaderProgramv(GL_VERTEX_SHADER, 1, &theBareVertexSource);
		const GLuint fragmentProgram = glCreateShaderProgramv(GL_FRAGMENT_SHADER, 1, &theBareFragmentSource);
		glCreateProgramPipelines(1, &pipeline);
		glUseProgramStages(pipeline, GL_VERTEX_SHADER_BIT, vertexProgram);
		glUseProgramStages(pipeline, GL_FRAGMENT_SHADER_BIT, fragmentProgram);
		glCreateTextures(GL_TEXTURE_2D, theBareTextureCount, textures);
		std::vector<u32> texels(256 * 256, 0xff808080u);
		for (GLuint texture : textures)
		{
			glTextureStorage2D(texture, 1, GL_RGBA8, 256, 256);
			glTextureSubImage2D(texture, 0, 0, 0, 256, 256, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
		}
		glCreateSamplers(1, &sampler);
		glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
		glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

		double sceneTotal = 0.0;
		double bareTotal = 0.0;
		s64 frames = 0;
		for (auto _ : aState)
		{
			auto start = std::chrono::steady_clock::now();
			(void)scene.Step();
			glFinish();
			sceneTotal += BenchRenderMilliseconds(start);

			start = std::chrono::steady_clock::now();
			QR_Render::EnterDeviceLock();
			glBindFramebuffer(GL_DRAW_FRAMEBUFFER, render->myBackBufferFramebuffer);
			glViewport(0, 0, options.myWidth, options.myHeight);
			glDisable(GL_DEPTH_TEST);
			glDisable(GL_CULL_FACE);
			glEnable(GL_BLEND);
			glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
			glColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
			glDepthMask(GL_TRUE);
			glStencilMask(0xff);
			glDisable(GL_SCISSOR_TEST);
			const f32 clearColour[4] = {0.16f, 0.2f, 0.24f, 1.0f};
			glClearBufferfv(GL_COLOR, 0, clearColour);
			glClearBufferfi(GL_DEPTH_STENCIL, 0, 1.0f, 0);
			glBindProgramPipeline(pipeline);
			glBindVertexArray(vertexArray);
			glBindSampler(0, sampler);
			for (s32 d = 0; d < draws; ++d)
			{
				glBindTextureUnit(0, textures[d % theBareTextureCount]);
				glDrawArrays(GL_TRIANGLES, d * perDraw * 3, perDraw * 3);
			}
			glFinish();
			bareTotal += BenchRenderMilliseconds(start);
			// The back end's own objects again for its next frame (its state
			// shadow does not know of the bare loop).
			glBindProgramPipeline(render->myProgramPipeline);
			glBindVertexArray(render->myVertexArray);
			glBindSampler(0, 0);
			QR_Render::LeaveDeviceLock();
			++frames;
		}
		aState.counters["scene_ms"] = sceneTotal / double(frames);
		aState.counters["scene_fps"] = sceneTotal > 0.0 ? 1000.0 * double(frames) / sceneTotal : 0.0;
		aState.counters["bare_ms"] = bareTotal / double(frames);
		aState.counters["ratio"] = bareTotal > 0.0 ? sceneTotal / bareTotal : 0.0;
		aState.counters["draws"] = draws;
		aState.counters["triangles"] = triangles;

		glDeleteSamplers(1, &sampler);
		glDeleteTextures(theBareTextureCount, textures);
		glDeleteProgramPipelines(1, &pipeline);
		glDeleteProgram(vertexProgram);
		glDeleteProgram(fragmentProgram);
		glDeleteVertexArrays(1, &vertexArray);
		glDeleteBuffers(1, &buffer);
		scene.Close();
	}
	ZadivToIce::Uninstall();
}
BENCHMARK(BM_DemoSceneAt1280x720AgainstBareGl)->Unit(benchmark::kMillisecond)->Iterations(240);

namespace
{
	class BenchRenderParticleRender : public QR_SurfaceTestRender
	{
	public:
		BenchRenderParticleRender() { mySettings.mySurfacePerfSetting = 2; }
		bool LoadSurface(QR_Surface* aSurface) override
		{
			aSurface->Clear();
			return QR_Surface::Load(aSurface, nullptr);
		}
	};
}

// The demo's smoke and fire definitions, 24 emitters of each, on the given
// workers of the task supervisor (0: the render thread alone), drawn by no
// renderer (the GL back end refuses the particles' surfaces so far).
static void BM_DemoSmokeAndFireParticles(benchmark::State& aState)
{
	BenchRenderDataFolder folder;
	BenchRenderParticleRender render;
	const s32 workers = s32(aState.range(0));
	std::unique_ptr<QT_Supervisor> pool;
	if (workers > 0)
		pool = std::make_unique<QT_Supervisor>("Demo particle bench", u32(workers), 0);
	QR_ParticleScheduler::SetSupervisor(pool.get());
	std::vector<std::unique_ptr<QR_GenericParticleEmittor>> emitters;
	QR_ParticleClock::ourTime = 10.0f;
	QR_ParticleClock::ourFrame = 1;
	for (const char* name : {"particles/smoke", "particles/fire"})
	{
		QR_SharedParticleData* data = QR_SharedParticleData::GetSharedData(name);
		if (!data)
		{
			aState.SkipWithError("a demo particle definition does not load");
			QR_ParticleScheduler::SetSupervisor(nullptr);
			return;
		}
		for (u32 i = 0; i < 24; ++i)
		{
			emitters.push_back(std::make_unique<QR_GenericParticleEmittor>());
			emitters.back()->SetRandomSeed(u32(emitters.size()));
			emitters.back()->myPlacement.m[3][0] = f32(i % 6) * 4.0f - 12.0f;
			emitters.back()->myPlacement.m[3][2] = 20.0f + f32(i / 6) * 4.0f;
			if (!emitters.back()->SetSharedData(data))
			{
				aState.SkipWithError("a demo particle definition has no emitter");
				data->Release();
				QR_ParticleScheduler::SetSupervisor(nullptr);
				return;
			}
			emitters.back()->Start();
		}
		data->Release();
	}
	s64 particles = 0;
	s32 frame = 1;
	for (auto _ : aState)
	{
		++frame;
		// Every emitter starts again every four seconds.
		BenchParticleFrame(emitters, frame, 240);
		for (auto& emitter : emitters)
			particles += emitter->myNumParticles;
	}
	aState.SetItemsProcessed(particles);
	QR_ParticleScheduler::SetSupervisor(nullptr);
	emitters.clear();
}
BENCHMARK(BM_DemoSmokeAndFireParticles)->Arg(0)->Arg(1)->Arg(2)->Arg(4)->UseRealTime();

// Debris boxes dropped in a grid over the harbor's height field, stepped at
// 60 steps a second without sleeping: bodies stepped per second.
static void BM_HarborDebrisBodies(benchmark::State& aState)
{
	u16* samples = nullptr;
	s32 width = 0, height = 0;
	if (!QC_ImageFactory::Create()
		|| !PLCO_Map::LoadMapData(TVN_SOURCE_DIR "/data/maps/harbor/height.tga", samples, width, height))
	{
		aState.SkipWithError("no harbor height map");
		return;
	}
	QC_ImageFactory::Destroy();
	const s32 count = s32(aState.range(0));
	{
		QP_Engine engine(nullptr, false);
		engine.EnableCollisionsBetween(1, 20);
		engine.EnableCollisionsBetween(1, 1);
		QP_Shape* ground = QP_Shape::CreateHeightField(samples, width, height, 1536.0f, 512.0f, 1536.0f, true);
		QP_RigidBodyInfo groundInfo;
		groundInfo.myShape = ground;
		groundInfo.myMotionKind = QP_RigidBodyInfo::MOTION_KIND_FIXED;
		groundInfo.myCollisionLayer = 20;
		auto* terrain = new QP_RigidBody;
		(void)terrain->CreateHavokBody(groundInfo);
		ground->Release();
		engine.Insert(terrain);
		QP_Shape* box = QP_Shape::CreateBox(0.5f, 0.5f, 0.5f);
		std::vector<QP_RigidBody*> bodies;
		for (s32 i = 0; i < count; ++i)
		{
			QP_RigidBodyInfo info;
			info.myShape = box;
			const f32 x = 600.0f + 2.5f * f32(i % 32);
			const f32 z = 600.0f + 2.5f * f32(i / 32);
			info.myTransform.m[3][0] = x;
			info.myTransform.m[3][1] = f32(samples[s32(x / 3.0f) + s32(z / 3.0f) * width]) / 512.0f + 3.0f + f32(i % 3);
			info.myTransform.m[3][2] = z;
			info.myMotionKind = QP_RigidBodyInfo::MOTION_KIND_DYNAMIC;
			info.myMass = 5.0f;
			info.myCollisionLayer = 1;
			auto* body = new QP_RigidBody;
			(void)body->CreateHavokBody(info);
			engine.Insert(body);
			bodies.push_back(body);
		}
		box->Release();
		engine.ApplyCollisionFilter();
		for (auto _ : aState)
			engine.Step(1.0f / 60.0f);
		aState.SetItemsProcessed(s64(aState.iterations()) * count);
		for (QP_RigidBody* body : bodies)
		{
			engine.Remove(body);
			body->Release();
		}
		engine.Remove(terrain);
		terrain->Release();
	}
	delete[] samples;
}
BENCHMARK(BM_HarborDebrisBodies)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);
