// The demo scene (tools/demoscene, DS_Scene.h) at 1280 x 720 on the GL back
// end, headless on llvmpipe: its steps per second (each a frame: physics,
// GUI, particles, the movie and the drawing, up to glFinish), and in the
// same run a bare GL loop that draws, frame by frame, what the scene's
// frame drew into the same targets, cleared the same way. The scene plays
// the same every time it opens: a first pass measures each frame (its
// draws, triangles by a GL_PRIMITIVES_GENERATED query, fragments by a
// GL_SAMPLES_PASSED query, and the textures the frames selected),
// and the timed pass opens it again and after each of its frames the bare
// loop draws that frame's content: the particle detail texture's pass (one
// quad into its own 256 x 256 target, which the scene draws every frame
// while the detail is available) and then, into the back buffer, the rest
// of the frame's draws and triangles, covering as many fragments (the
// triangles are laid side by side and wrap around the screen where the
// scene draws over itself), sampling as many textures (the next one at
// each draw), blended, with a per-draw constant and the vertices uploaded
// every frame, through one simple texturing program without state
// tracking. The counters give both frame times and their ratio (the goal:
// within 1.25 of the bare loop), the part of each before its glFinish (the
// calling thread's work: the scene's step and both loops' GL calls;
// llvmpipe's threads draw what is flushed), the first and the last timed
// frame's draws, triangles and fragments (the smoke and fire build up as
// the scene runs) with the fragments the bare loop covered for each, and
// the textures.
// Then the particle simulation of the demo's smoke and fire definitions
// (data/particles) on 1, 2 and 4 workers (particles per second), and debris
// boxes on the harbor's height field in the physics world (bodies stepped
// per second).
#include "bench_ParticleFrame.h"

#include "DS_Scene.h"

#include "PLCO_Map.h"
#include "QC_ImageFactory.h"
#include "QP_Engine.h"
#include "QP_RigidBody.h"
#include "QP_Shape.h"
#include "QR_GenericParticleEmittor.h"
#include "QR_GlApi.h"
#include "QR_ParticleRender.h"
#include "QR_ParticleScheduler.h"
#include "QR_RenderD3D10.h"
#include "QR_SharedParticleData.h"
#include "QR_SurfaceTestRender.h"
#include "QR_Texture.h"
#include "QT_Supervisor.h"
#include "ZadivToIce.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <utility>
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

	// The bare loop's program: clip-space triangles, one texture times a
	// per-draw tint.
	const char* const theBareVertexSource = "#version 450\n"
											"layout(location = 0) in vec2 aPosition;\n"
											"layout(location = 1) in vec2 aUv;\n"
											"out gl_PerVertex { vec4 gl_Position; };\n"
											"layout(location = 0) out vec2 vUv;\n"
											"void main() { gl_Position = vec4(aPosition, 0.5, 1.0); vUv = aUv; }\n";
	const char* const theBareFragmentSource = "#version 450\n"
											  "layout(binding = 0) uniform sampler2D uTexture;\n"
											  "layout(location = 0) uniform vec4 uTint;\n"
											  "layout(location = 0) in vec2 vUv;\n"
											  "layout(location = 0) out vec4 oColour;\n"
											  "void main() { oColour = texture(uTexture, vUv) * uTint; }\n";

	// What one frame of the scene drew.
	struct BenchRenderFrame
	{
		s32 myDraws = 0;
		s32 myTriangles = 0;
		s64 myFragments = 0;
		s32 myTextures = 0;
	};

	// The bare loop's vertices (x, y in clip space, u, v): aFrame's
	// triangles over its draws, each of an equal share of its fragments,
	// two to a square cell, the cells side by side in rows over the screen
	// and around it again. Each draw's first vertex and vertex count go into
	// aFirstOut and aCountOut.
	std::vector<f32> BenchRenderBareVertices(const BenchRenderFrame& aFrame, s32 aWidth, s32 aHeight,
		std::vector<s32>& aFirstOut, std::vector<s32>& aCountOut)
	{
		std::vector<f32> vertices;
		const f64 area = f64(aFrame.myFragments) / f64(std::max(1, aFrame.myTriangles));
		const f64 side = std::max(1.0, std::sqrt(2.0 * area));
		const s32 columns = std::max(1, s32(f64(aWidth) / side));
		const s32 rows = std::max(1, s32(f64(aHeight) / side));
		s32 triangle = 0;
		for (s32 d = 0; d < aFrame.myDraws; ++d)
		{
			const s32 count = aFrame.myTriangles / aFrame.myDraws + (d < aFrame.myTriangles % aFrame.myDraws ? 1 : 0);
			aFirstOut.push_back(s32(vertices.size() / 4));
			aCountOut.push_back(3 * count);
			for (s32 t = 0; t < count; ++t, ++triangle)
			{
				const s32 cell = triangle / 2 % (columns * rows);
				const f64 x0 = f64(cell % columns) * side;
				const f64 y0 = f64(cell / columns) * side;
				auto clip = [&](f64 aX, f64 aY, f32 aU, f32 aV) {
					vertices.insert(vertices.end(),
						{f32(2.0 * aX / aWidth - 1.0), f32(1.0 - 2.0 * aY / aHeight), aU, aV});
				};
				if (triangle % 2 == 0)
				{
					clip(x0, y0, 0.0f, 0.0f);
					clip(x0 + side, y0, 1.0f, 0.0f);
					clip(x0, y0 + side, 0.0f, 1.0f);
				}
				else
				{
					clip(x0 + side, y0, 1.0f, 0.0f);
					clip(x0 + side, y0 + side, 1.0f, 1.0f);
					clip(x0, y0 + side, 0.0f, 1.0f);
				}
			}
		}
		return vertices;
	}
}

namespace
{
	// What aScene's next step draws: its draws, triangles (a
	// GL_PRIMITIVES_GENERATED query) and fragments (GL_SAMPLES_PASSED).
	BenchRenderFrame BenchRenderMeasureStep(DS_Scene& aScene, const QR_RenderD3D10& aRender, const GLuint (&someQueries)[2])
	{
		BenchRenderFrame frame;
		const u32 drawsBefore = aRender.myDrawCallCount;
		glBeginQuery(GL_PRIMITIVES_GENERATED, someQueries[0]);
		glBeginQuery(GL_SAMPLES_PASSED, someQueries[1]);
		(void)aScene.Step();
		glEndQuery(GL_SAMPLES_PASSED);
		glEndQuery(GL_PRIMITIVES_GENERATED);
		GLuint triangles = 0;
		GLuint64 fragments = 0;
		glGetQueryObjectuiv(someQueries[0], GL_QUERY_RESULT, &triangles);
		glGetQueryObjectui64v(someQueries[1], GL_QUERY_RESULT, &fragments);
		frame.myDraws = std::max<s32>(1, s32(aRender.myDrawCallCount - drawsBefore));
		frame.myTriangles = std::max<s32>(1, s32(triangles));
		frame.myFragments = s64(fragments);
		return frame;
	}

	// Opens aScene on the GL back end and steps it past its first frames,
	// which load and warm up; null when it does not open there.
	QR_RenderD3D10* BenchRenderOpenScene(DS_Scene& aScene, const DS_SceneOptions& anOptions)
	{
		auto* render = aScene.Open(anOptions) ? dynamic_cast<QR_RenderD3D10*>(QR_Render::ourRenderer) : nullptr;
		for (s32 i = 0; render && i < 10; ++i)
			(void)aScene.Step();
		return render;
	}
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
	const s64 frameCount = std::max<s64>(1, s64(aState.max_iterations));

	// The first pass: what each frame of the scene draws. The scene plays the
	// same every time it opens, so the timed pass below draws these frames
	// again, in this order, and the bare loop draws each one's content
	// beside it. The textures the measured frames select are those whose
	// last use moves off a mark (the others get their own last use back).
	std::vector<BenchRenderFrame> frames;
	bool detailFlag = false;
	constexpr s32 detailSize = 256;
	{
		DS_Scene scene;
		QR_RenderD3D10* render = BenchRenderOpenScene(scene, options);
		if (!render)
		{
			aState.SkipWithError("the demo scene does not open on the GL back end");
			ZadivToIce::Uninstall();
			return;
		}
		GLuint queries[2] = {};
		glCreateQueries(GL_PRIMITIVES_GENERATED, 1, &queries[0]);
		glCreateQueries(GL_SAMPLES_PASSED, 1, &queries[1]);
		constexpr s32 unusedMark = -7;
		std::vector<std::pair<QR_Texture*, s32>> lastUses;
		QR_Render::EnterResourceLock();
		for (QR_Texture* texture = QR_Texture::GetFirst(); texture; texture = texture->myNext)
			lastUses.emplace_back(texture, texture->myLastUse.exchange(unusedMark));
		QR_Render::LeaveResourceLock();
		for (s64 f = 0; f < frameCount; ++f)
			frames.push_back(BenchRenderMeasureStep(scene, *render, queries));
		QR_Render::EnterResourceLock();
		for (auto& [texture, lastUse] : lastUses)
		{
			s32 expected = unusedMark;
			if (!texture->myLastUse.compare_exchange_strong(expected, lastUse))
				++frames.front().myTextures;
		}
		QR_Render::LeaveResourceLock();
		glDeleteQueries(2, queries);
		// The particle detail texture's pass is drawn into its own target:
		// one draw of two triangles covering it.
		detailFlag = render->myParticleBatcher && !render->myParticleBatcher->myDetailUnavailableFlag
			&& frames.front().myDraws > 1 && frames.front().myFragments > detailSize * detailSize;
		scene.Close();
	}
	const s32 textureCount = std::max(1, frames.front().myTextures);

	DS_Scene scene;
	QR_RenderD3D10* render = BenchRenderOpenScene(scene, options);
	if (!render)
	{
		aState.SkipWithError("the demo scene does not open again on the GL back end");
		ZadivToIce::Uninstall();
		return;
	}

	// The bare loop's vertices, frame by frame: the back buffer's draws and
	// then the detail pass's quad.
	struct BareFrame
	{
		std::vector<f32> myVertices;
		std::vector<s32> myFirsts;
		std::vector<s32> myCounts;
		s32 myDetailFirst = 0;
	};
	std::vector<BareFrame> bareFrames(frames.size());
	size_t largestVertices = 0;
	for (size_t f = 0; f < frames.size(); ++f)
	{
		BenchRenderFrame backBufferFrame = frames[f];
		if (detailFlag)
		{
			backBufferFrame.myDraws = std::max(1, backBufferFrame.myDraws - 1);
			backBufferFrame.myTriangles = std::max(1, backBufferFrame.myTriangles - 2);
			backBufferFrame.myFragments -= detailSize * detailSize;
		}
		BareFrame& bare = bareFrames[f];
		bare.myVertices =
			BenchRenderBareVertices(backBufferFrame, options.myWidth, options.myHeight, bare.myFirsts, bare.myCounts);
		bare.myDetailFirst = s32(bare.myVertices.size() / 4);
		for (const f32 corner : {-1.0f, -1.0f, 0.0f, 0.0f, 1.0f, -1.0f, 1.0f, 0.0f, -1.0f, 1.0f, 0.0f, 1.0f, 1.0f,
				 -1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 0.0f, 1.0f})
			bare.myVertices.push_back(corner);
		largestVertices = std::max(largestVertices, bare.myVertices.size());
	}

	// The bare loop's objects.
	GLuint fragmentQuery = 0;
	glCreateQueries(GL_SAMPLES_PASSED, 1, &fragmentQuery);
	GLuint detailTexture = 0, detailFramebuffer = 0;
	glCreateTextures(GL_TEXTURE_2D, 1, &detailTexture);
	glTextureStorage2D(detailTexture, 1, GL_RGBA8, detailSize, detailSize);
	glCreateFramebuffers(1, &detailFramebuffer);
	glNamedFramebufferTexture(detailFramebuffer, GL_COLOR_ATTACHMENT0, detailTexture, 0);
	GLuint buffer = 0, vertexArray = 0, pipeline = 0, sampler = 0;
	std::vector<GLuint> textures(static_cast<size_t>(textureCount));
	glCreateBuffers(1, &buffer);
	glNamedBufferData(buffer, GLsizeiptr(largestVertices * sizeof(f32)), nullptr, GL_STREAM_DRAW);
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
	glCreateTextures(GL_TEXTURE_2D, GLsizei(textures.size()), textures.data());
	std::vector<u32> texels(256 * 256);
	for (size_t i = 0; i < textures.size(); ++i)
	{
		for (size_t t = 0; t < texels.size(); ++t)
			texels[t] = 0x80000000u | u32(t * 2654435761u + i * 40503u) >> 8;
		glTextureStorage2D(textures[i], 1, GL_RGBA8, 256, 256);
		glTextureSubImage2D(textures[i], 0, 0, 0, 256, 256, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
	}
	glCreateSamplers(1, &sampler);
	glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
	glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

	// One frame of the bare loop over aFrame's draws (aFragmentsOut: the
	// fragments it covered, through a query).
	auto bareFrame = [&](const BareFrame& aFrame, GLuint64* aFragmentsOut, double& aSubmitTotal, double& aTotal) {
		const auto start = std::chrono::steady_clock::now();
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
		glNamedBufferSubData(buffer, 0, GLsizeiptr(aFrame.myVertices.size() * sizeof(f32)), aFrame.myVertices.data());
		glBindProgramPipeline(pipeline);
		glBindVertexArray(vertexArray);
		glBindSampler(0, sampler);
		if (aFragmentsOut)
			glBeginQuery(GL_SAMPLES_PASSED, fragmentQuery);
		if (detailFlag)
		{
			glBindFramebuffer(GL_DRAW_FRAMEBUFFER, detailFramebuffer);
			glViewport(0, 0, detailSize, detailSize);
			const f32 black[4] = {0.0f, 0.0f, 0.0f, 0.0f};
			glClearBufferfv(GL_COLOR, 0, black);
			glBindTextureUnit(0, textures[0]);
			glProgramUniform4f(fragmentProgram, 0, 1.0f, 1.0f, 1.0f, 1.0f);
			glDrawArrays(GL_TRIANGLES, aFrame.myDetailFirst, 6);
			glBindFramebuffer(GL_DRAW_FRAMEBUFFER, render->myBackBufferFramebuffer);
			glViewport(0, 0, options.myWidth, options.myHeight);
		}
		for (size_t d = 0; d < aFrame.myFirsts.size(); ++d)
		{
			glBindTextureUnit(0, textures[d % textures.size()]);
			glProgramUniform4f(fragmentProgram, 0, 1.0f, 1.0f - 0.01f * f32(d % 32), 1.0f, 1.0f);
			glDrawArrays(GL_TRIANGLES, aFrame.myFirsts[d], aFrame.myCounts[d]);
		}
		if (aFragmentsOut)
		{
			glEndQuery(GL_SAMPLES_PASSED);
			glGetQueryObjectui64v(fragmentQuery, GL_QUERY_RESULT, aFragmentsOut);
		}
		aSubmitTotal += BenchRenderMilliseconds(start);
		glFinish();
		aTotal += BenchRenderMilliseconds(start);
		// The back end's own objects again for its next frame (its state
		// shadow does not know of the bare loop).
		glBindProgramPipeline(render->myProgramPipeline);
		glBindVertexArray(render->myVertexArray);
		glBindSampler(0, 0);
		QR_Render::LeaveDeviceLock();
	};

	double sceneTotal = 0.0;
	double bareTotal = 0.0;
	size_t frame = 0;
	GLuint64 bareFragments = 0;
	GLuint64 bareLastFragments = 0;
	double sceneSubmitTotal = 0.0;
	double bareSubmitTotal = 0.0;
	for (auto _ : aState)
	{
		auto start = std::chrono::steady_clock::now();
		(void)scene.Step();
		sceneSubmitTotal += BenchRenderMilliseconds(start);
		glFinish();
		sceneTotal += BenchRenderMilliseconds(start);

		const size_t replayed = std::min(frame, bareFrames.size() - 1);
		GLuint64* fragmentsOut = replayed == 0 ? &bareFragments
			: replayed + 1 == bareFrames.size() ? &bareLastFragments
												: nullptr;
		bareFrame(bareFrames[replayed], fragmentsOut, bareSubmitTotal, bareTotal);
		++frame;
	}
	const double timed = double(std::max<size_t>(1, frame));
	aState.counters["scene_ms"] = sceneTotal / timed;
	aState.counters["scene_fps"] = sceneTotal > 0.0 ? 1000.0 * timed / sceneTotal : 0.0;
	aState.counters["bare_ms"] = bareTotal / timed;
	aState.counters["ratio"] = bareTotal > 0.0 ? sceneTotal / bareTotal : 0.0;
	aState.counters["scene_submit_ms"] = sceneSubmitTotal / timed;
	aState.counters["bare_submit_ms"] = bareSubmitTotal / timed;
	aState.counters["draws"] = frames.front().myDraws;
	aState.counters["triangles"] = frames.front().myTriangles;
	aState.counters["fragments"] = double(frames.front().myFragments);
	aState.counters["textures"] = textureCount;
	aState.counters["bare_fragments"] = double(bareFragments);
	aState.counters["last_draws"] = frames.back().myDraws;
	aState.counters["last_triangles"] = frames.back().myTriangles;
	aState.counters["last_fragments"] = double(frames.back().myFragments);
	aState.counters["bare_last_fragments"] = double(bareLastFragments);
	aState.counters["detail_pass"] = detailFlag ? 1 : 0;

	glDeleteFramebuffers(1, &detailFramebuffer);
	glDeleteTextures(1, &detailTexture);
	glDeleteQueries(1, &fragmentQuery);
	glDeleteSamplers(1, &sampler);
	glDeleteTextures(GLsizei(textures.size()), textures.data());
	glDeleteProgramPipelines(1, &pipeline);
	glDeleteProgram(vertexProgram);
	glDeleteProgram(fragmentProgram);
	glDeleteVertexArrays(1, &vertexArray);
	glDeleteBuffers(1, &buffer);
	scene.Close();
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
