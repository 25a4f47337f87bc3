/*
 * Drives the particle batcher on a recording renderer and checks it through the log, the uploaded
 * constants and its public counters. The drawing tests queue fake emitters in a view, whose
 * RenderObjects reaches the batcher through the registered drawer; others call Update,
 * CreateNoiseLayer, SetNormalMappedStates or RenderShadows directly. Where a test counts log lines
 * that setup could also write, it clears the log just before the measured call. The views are
 * locals, so a test that activates one sets the global current view back to null before it ends.
 */
#include "QR_CustomShader.h"
#include "QR_ParticleBatchTestSupport.h"
#include "QR_ParticleRender.h"
#include "QR_ParticleTestWorld.h"
#include "QR_SharedGenericParticleData.h"
#include "QR_Surface.h"
#include "QR_VertexShaderKey.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
	// The particle fixtures as current folder, a recording renderer and a
	// batcher set up on it.
	struct BatcherTestWorld
	{
		BatcherTestWorld()
		{
			EXPECT_TRUE(myBatcher.Setup());
			myBase = QR_SharedParticleData::GetSharedData("particles/base");
			myAtlas = QR_SharedParticleData::GetSharedData("particles/atlas4");
			myCompound = QR_SharedParticleData::GetSharedData("particles/compound");
		}
		~BatcherTestWorld()
		{
			// Each successful GetSharedData gave one reference to drop here; a definition that
			// failed to load is null and skipped. All this runs before the members go, while the
			// renderer still exists.
			for (QR_SharedParticleData* data : {myBase, myAtlas, myCompound})
				if (data)
					data->Release();
			myBatcher.Release();
		}
		QR_RecordingLog& Log() { return myWorld.myRender.myLog; }

		// The order of the members matters: the world comes first, so that the fixture folder and
		// the renderer are in place when the constructor sets up the batcher and loads
		// definitions, and it is destroyed last.
		QR_ParticleTestWorld myWorld;
		QR_ParticleRender myBatcher;
		QR_SharedParticleData* myBase = nullptr;
		QR_SharedParticleData* myAtlas = nullptr;
		QR_SharedParticleData* myCompound = nullptr;
	};

	// A custom shader that notes its activation into the renderer's log.
	class BatcherCustomShader : public QR_CustomShader
	{
	public:
		BatcherCustomShader(QR_RecordingLog* aLog, const char* aName) : myLog(aLog), myName(aName) {}
		bool Init(const char*, const char*, const QR_VertexElement*, s32, bool) override { return true; }
		void Activate() override { myLog->Add("Activate %s", myName.c_str()); }
		void Deactivate() override {}

		QR_RecordingLog* myLog;
		std::string myName;
	};

	// The default vertex shader, keeping the keys it is asked for.
	class BatcherKeyShader : public QR_RecordingVertexShader
	{
	public:
		explicit BatcherKeyShader(QR_RecordingLog* aLog) : QR_RecordingVertexShader(aLog, "NORMAL_MESH") {}
		QR_VertexShaderEntry* GetCompiledShader(const QR_VertexShaderKey& aKey) override
		{
			// Keeps a copy of the key before the base class answers, so the keys stand in the
			// order in which they were asked for.
			myKeys.push_back(aKey);
			return QR_RecordingVertexShader::GetCompiledShader(aKey);
		}
		std::vector<QR_VertexShaderKey> myKeys;
	};
}

TEST(QR_ParticleRender, EmitRateShrinksWhenLastFrameHadMoreParticlesThanTheTarget)
{
	struct RateCase
	{
		s32 myActive;
		f32 myGlobalRate;
		f32 myEmitRate;
	};
	// The expected rate is the global rate times target / active, with that quotient held at 1 or
	// below. For 7000 particles against 3500 it is 0.5, and a global rate of 0.5 halves it again
	// to 0.25. With 100 particles it stays at 1 and does not grow.
	const RateCase cases[] = {{7000, 1.0f, 0.5f}, {3500, 1.0f, 1.0f}, {100, 1.0f, 1.0f}, {7000, 0.5f, 0.25f},
		{14000, 1.0f, 0.25f}};
	QR_ParticleTestWorld world;
	for (const RateCase& c : cases)
	{
		QR_ParticleRender batcher;
		world.myRender.mySettings.myGlobalParticleEmitRate = c.myGlobalRate;
		batcher.myTargetCount = 3500.0f;
		batcher.myActiveParticles = c.myActive;
		batcher.myMergedEmitters = 3;
		// Update works out the rate from the counts of the frame before and then clears them for
		// the next one. A time step of zero keeps the noise scroll out of the test.
		batcher.Update(0.0f);
		EXPECT_FLOAT_EQ(batcher.myEmitRate, c.myEmitRate) << c.myActive << " at rate " << c.myGlobalRate;
		EXPECT_EQ(batcher.myActiveParticles.load(), 0);
		EXPECT_EQ(batcher.myMergedEmitters, 0);
	}
}

TEST(QR_ParticleRender, SetupFillsTheQuadIndicesAndTakesTheTargetFromTheSetting)
{
	const struct
	{
		s32 mySetting;
		// Setting 7 lies outside the levels 0 to 3 and shows that such a value gets a target of
		// its own, 2750.
		f32 myTarget;
	} cases[] = {{0, 1500.0f}, {1, 2000.0f}, {2, 3000.0f}, {3, 6000.0f}, {7, 2750.0f}};
	for (const auto& c : cases)
	{
		QR_ParticleTestWorld world;
		world.myRender.mySettings.myParticlesPerfSetting = c.mySetting;
		QR_ParticleRender batcher;
		ASSERT_TRUE(batcher.Setup());
		EXPECT_FLOAT_EQ(batcher.myTargetCount, c.myTarget) << c.mySetting;
		EXPECT_FLOAT_EQ(batcher.myFadeScale, 1.4f);
		const auto* a = static_cast<const QR_RecordingIndexBuffer*>(batcher.myQuadIndices);
		const auto* b = static_cast<const QR_RecordingIndexBuffer*>(batcher.myPairQuadIndices);
		ASSERT_EQ(a->myData.size(), size_t(QR_ParticleRender::QUAD_INDEX_COUNT));
		// Elements 12 to 17 are the third quad, whose vertices are 8 to 11. The first buffer takes
		// the corners in ring order and splits the quad along 9-11; the second takes them in strip
		// order and splits it along 9-10.
		EXPECT_EQ(std::vector<u16>(a->myData.begin() + 12, a->myData.begin() + 18), (std::vector<u16>{8, 9, 11, 9, 10, 11}));
		EXPECT_EQ(std::vector<u16>(b->myData.begin() + 12, b->myData.begin() + 18), (std::vector<u16>{8, 9, 10, 9, 11, 10}));
		EXPECT_EQ(a->myData.back(), u16(QR_ParticleRender::QUAD_COUNT * 4 - 1));
		batcher.Release();
	}
}

// Setup takes the plain-particle and screen-quad entries of the default
// vertex shader; Release gives both back.
TEST(QR_ParticleRender, SetupTakesTheDefaultShaderEntriesAndReleaseGivesThemBack)
{
	QR_ParticleTestWorld world;
	// Must exist before Setup, which is when the batcher asks for its entries.
	BatcherKeyShader shader(&world.myRender.myLog);
	QR_ParticleRender batcher;
	ASSERT_TRUE(batcher.Setup());
	// Setup asks for the particle entry first and the screen-quad entry second; the indices below
	// rely on that order.
	ASSERT_EQ(shader.myKeys.size(), 2u);
	const QR_VertexShaderKey& particle = shader.myKeys[0];
	EXPECT_EQ(particle.myStreamCount, 1u);
	EXPECT_EQ(particle.myStreamFormats[0], 0x51u);
	ASSERT_EQ(particle.myTexSourceCount, 3u);
	EXPECT_EQ(particle.myTexSources[0], 0u);
	EXPECT_EQ(particle.myTexSources[1], 25u | QR_VSSRC_CONSTANTS);
	EXPECT_EQ(particle.myTexSources[2], 21u | QR_VSSRC_CONSTANTS);
	EXPECT_EQ(particle.myFogFlag, 1);
	const QR_VertexShaderKey& quad = shader.myKeys[1];
	EXPECT_EQ(quad.myStreamFormats[0], 0x450u);
	EXPECT_EQ(quad.myTexSourceCount, 1u);
	EXPECT_EQ(quad.myFogFlag, 0);
	EXPECT_NE(batcher.myParticleEntry, nullptr);
	EXPECT_NE(batcher.myQuadEntry, nullptr);
	// One reference for each entry is held from Setup until Release, which must bring the count
	// back to zero.
	EXPECT_EQ(shader.myEntryReferences, 2);
	batcher.Release();
	EXPECT_EQ(shader.myEntryReferences, 0);
	EXPECT_EQ(batcher.myParticleEntry, nullptr);
}

TEST(QR_ParticleRender, NoiseLayersBounceBetweenZeroAndOneWithFreshOrigins)
{
	struct ScrollCase
	{
		f32 myStart;
		f32 myStep;
		f32 myEnd;
		u8 myDirection;
		bool myNewOriginAFlag;
	};
	// A position past 1 is folded to 2 - x, one below 0 to -x: 0.9 + 0.25 = 1.15 becomes 0.85.
	// Direction 1 means that the layer is moving down after its last bounce. The third case
	// bounces at the top, the bottom and the top again.
	const ScrollCase cases[] = {
		{0.5f, 0.25f, 0.75f, 0, false},
		{0.9f, 0.25f, 0.85f, 1, false},
		{0.9f, 2.6f, 0.5f, 1, true}, // 3.5 -> -1.5 -> 1.5 -> 0.5
	};
	QR_ParticleTestWorld world;
	for (const ScrollCase& c : cases)
	{
		QR_ParticleRender batcher;
		// At speed 1, layer 0 moves by exactly the time step given to Update.
		batcher.myDetailAnimSpeed = 1.0f;
		batcher.myLayerPositions[0] = c.myStart;
		const f32 originA[2] = {batcher.myLayerOrigins[0][0], batcher.myLayerOrigins[0][1]};
		const f32 originB[2] = {batcher.myLayerOrigins[0][2], batcher.myLayerOrigins[0][3]};
		batcher.Update(c.myStep);
		EXPECT_NEAR(batcher.myLayerPositions[0], c.myEnd, 1e-5f) << c.myStart << " + " << c.myStep;
		EXPECT_EQ(batcher.myLayerDirections[0], c.myDirection);
		// A layer has two origins, A in the first two floats and B in the last two. A changes on a
		// bounce at 0 and B on a bounce at 1, so only the third case renews both.
		const bool newA = originA[0] != batcher.myLayerOrigins[0][0] || originA[1] != batcher.myLayerOrigins[0][1];
		const bool newB = originB[0] != batcher.myLayerOrigins[0][2] || originB[1] != batcher.myLayerOrigins[0][3];
		EXPECT_EQ(newA, c.myNewOriginAFlag);
		EXPECT_EQ(newB, c.myDirection == 1);
		// Layer 1 moves twice as fast: from 0 by twice the step, folded back.
		const f32 second = 2.0f * c.myStep;
		// The steps of 0.25 take layer 1 to 0.5, which needs no fold. The step of 2.6 would take
		// it to 5.2, and its folded position is not checked here.
		if (second <= 1.0f)
		{
			EXPECT_NEAR(batcher.myLayerPositions[1], second, 1e-5f);
		}
	}
}

// After the scroll, Update draws the detail texture: the layer weights,
// positions and origins into the custom constants 1 to 6, one screen quad
// of 28-byte vertices into the detail texture, then the previous target and
// view again; with detail unavailable nothing is drawn.
TEST(QR_ParticleRender, UpdateDrawsTheDetailTextureAndPutsTheTargetAndViewBack)
{
	for (bool unavailable : {false, true})
	{
		BatcherTestWorld world;
		QR_ParticleRender& batcher = world.myBatcher;
		// The fixtures have no detail surface of their own: any instance does.
		batcher.myDetailSurface = QR_Surface::GetInstanceWithTexture("surfaces/particle.sur", "smoke.tga");
		ASSERT_NE(batcher.myDetailSurface, nullptr);
		ASSERT_NE(batcher.myDetailTexture, nullptr);
		// Set after the surface and texture are known to exist, so the flag alone decides whether
		// Update draws.
		batcher.myDetailUnavailableFlag = unavailable;
		QR_View view(nullptr);
		view.BeginFrame(false, 0);
		view.Activate();
		world.Log().myLines.clear();
		batcher.Update(0.25f);
		const std::vector<std::string> targets = QR_BatchTestLines(world.Log(), "SetRenderTarget");
		const std::vector<std::string> draws = QR_BatchTestLines(world.Log(), "DrawVertexBuffer");
		EXPECT_EQ(QR_View::ourCurrentView, &view);
		if (unavailable)
		{
			EXPECT_TRUE(targets.empty());
			EXPECT_TRUE(draws.empty());
		}
		else
		{
			// The first change selects the detail texture, the second goes back to the previous
			// target, which is null here.
			EXPECT_EQ(targets, (std::vector<std::string>{"SetRenderTarget texture 0 0", "SetRenderTarget null 1 0"}));
			ASSERT_EQ(draws.size(), 1u);
			EXPECT_NE(draws[0].find("type=1 vertices=4"), std::string::npos) << draws[0];
			EXPECT_EQ(world.myWorld.myRender.myDynamicVertexBuffer->myStride, 28);
			const f32(&custom)[16][4] = world.myWorld.myRender.myCustomConstants;
			// These are the first and last of the layer weights. Weights that halve from layer to
			// layer, 8, 4, 2 and 1 fifteenths, add up to 1.
			EXPECT_FLOAT_EQ(custom[1][0], 8.0f / 15.0f);
			EXPECT_FLOAT_EQ(custom[1][3], 1.0f / 15.0f);
			for (s32 layer = 0; layer < 4; ++layer)
			{
				// Row 2 holds the positions of all four layers, one in each component; rows 3 to 6
				// hold the origins of one layer each.
				EXPECT_FLOAT_EQ(custom[2][layer], batcher.myLayerPositions[layer]);
				EXPECT_FLOAT_EQ(custom[3 + layer][2], batcher.myLayerOrigins[layer][2]);
			}
		}
		view.EndFrame(false);
		QR_View::ourCurrentView = nullptr;
	}
}

TEST(QR_ParticleRender, NoiseAnimationStopsForTheLowestSettingAndWhenALayerDoesNotLock)
{
	QR_ParticleTestWorld world;
	world.myRender.mySettings.myParticlesPerfSetting = 0;
	QR_ParticleRender batcher;
	// Even without Setup, Update at setting 0 turns the detail off and leaves the layers where
	// they were.
	batcher.Update(0.5f);
	EXPECT_TRUE(batcher.myDetailUnavailableFlag);
	EXPECT_FLOAT_EQ(batcher.myLayerPositions[0], 0.0f);

	// A lock with the layer's pitch takes the noise: blue and alpha 0.
	world.myRender.mySettings.myParticlesPerfSetting = 3;
	QR_Texture* layer = QR_ParticleTestRender::MakeTexture("noise_probe");
	QR_ParticleRender fitting;
	// 32 texels of 4 bytes give a row of 128 bytes without padding. A pitch of 0 or more also
	// makes the test renderer's LockTexture succeed with a zeroed buffer.
	world.myRender.myTexturePitch = 32 * 4;
	fitting.CreateNoiseLayer(layer, 32);
	EXPECT_FALSE(fitting.myDetailUnavailableFlag);
	bool noise = false;
	for (size_t texel = 0; texel < 32 * 32 * 4; texel += 4)
	{
		EXPECT_EQ(world.myRender.myTextureBytes[texel], 0);
		EXPECT_EQ(world.myRender.myTextureBytes[texel + 3], 0);
		// The noise may be zero at single texels, so one green byte other than zero is enough.
		noise = noise || world.myRender.myTextureBytes[texel + 1] != 0;
	}
	EXPECT_TRUE(noise);
	// Another pitch: nothing copied and no more detail.
	QR_ParticleRender other;
	// 144 bytes a row instead of 128. The lock clears the buffer first, so the noise of the
	// previous layer is gone and a zero byte below means that nothing new was written.
	world.myRender.myTexturePitch = 32 * 4 + 16;
	other.CreateNoiseLayer(layer, 32);
	layer->Release();
	EXPECT_TRUE(other.myDetailUnavailableFlag);
	EXPECT_EQ(world.myRender.myTextureBytes[1], 0);
}

TEST(QR_ParticleRender, ConsecutiveEmittersOfOneDefinitionDrawInOneCall)
{
	for (bool merging : {true, false})
	{
		BatcherTestWorld world;
		world.myBatcher.myMergingFlag = merging;
		QR_BatchTestDrawer drawer(&world.myBatcher);
		QR_BatchTestEmitter a(&world.Log(), "a", world.myBase);
		QR_BatchTestEmitter b(&world.Log(), "b", world.myBase);
		QR_BatchTestEmitter c(&world.Log(), "c", world.myBase);
		QR_BatchTestEmitter d(&world.Log(), "d", world.myAtlas);
		QR_View view(nullptr);
		view.BeginFrame(false, 0);
		view.Activate();
		QR_BatchTestQueue(view, {&a, &b, &c, &d});
		view.RenderObjects();
		const std::vector<std::string> draws = QR_BatchTestLines(world.Log(), "Draw ");
		if (merging)
		{
			// a, b and c share a definition and go in one call led by a; d has another definition
			// and starts its own.
			ASSERT_EQ(draws.size(), 2u);
			EXPECT_NE(draws[0].find("Draw a first=0 "), std::string::npos) << draws[0];
			EXPECT_NE(draws[0].find("with b c"), std::string::npos) << draws[0];
			// The position is in bytes: three emitters of two particles with four vertices of 32
			// bytes each come before d, and 3 x 2 x 4 x 32 = 768.
			EXPECT_NE(draws[1].find("Draw d first=768 "), std::string::npos) << draws[1];
			// Counts the emitters that went along in another's call, b and c, but not a, which led
			// it.
			EXPECT_EQ(world.myBatcher.myMergedEmitters, 2);
		}
		else
		{
			EXPECT_EQ(draws.size(), 4u);
			EXPECT_EQ(world.myBatcher.myMergedEmitters, 0);
		}
		// Every emitter counts as drawn, whether it had a call of its own or not.
		EXPECT_EQ(world.myBatcher.myEmittersDrawn, 4);
		view.EndFrame(false);
		QR_View::ourCurrentView = nullptr;
	}
}

TEST(QR_ParticleRender, CompoundEmittersAreNeverMerged)
{
	BatcherTestWorld world;
	// A fixture that failed to load would give both emitters a null definition, and the test would
	// no longer be about compounds.
	ASSERT_NE(world.myCompound, nullptr);
	QR_BatchTestDrawer drawer(&world.myBatcher);
	QR_BatchTestEmitter a(&world.Log(), "a", world.myCompound);
	QR_BatchTestEmitter b(&world.Log(), "b", world.myCompound);
	QR_View view(nullptr);
	view.BeginFrame(false, 0);
	view.Activate();
	// Two consecutive emitters of one definition, the case in which the generic emitters of the
	// test before share a call.
	QR_BatchTestQueue(view, {&a, &b});
	view.RenderObjects();
	EXPECT_EQ(QR_BatchTestLines(world.Log(), "Draw ").size(), 2u);
	EXPECT_EQ(world.myBatcher.myMergedEmitters, 0);
	view.EndFrame(false);
	QR_View::ourCurrentView = nullptr;
}

// An emitter without fog draws with the far fog of the batch; plain states
// are set again only when the fog flag changes.
TEST(QR_ParticleRender, UnfoggedEmittersDrawWithoutFogAndTheViewKeepsItsOwn)
{
	BatcherTestWorld world;
	// With merging off, every emitter writes a Draw line of its own, so the fog can be checked for
	// each.
	world.myBatcher.myMergingFlag = false;
	QR_BatchTestDrawer drawer(&world.myBatcher);
	QR_BatchTestEmitter a(&world.Log(), "a", world.myBase);
	QR_BatchTestEmitter b(&world.Log(), "b", world.myBase);
	QR_BatchTestEmitter c(&world.Log(), "c", world.myBase);
	QR_BatchTestEmitter d(&world.Log(), "d", world.myBase);
	c.myFoggedFlag = false;
	QR_View view(nullptr);
	view.BeginFrame(false, 0);
	view.Activate();
	view.myFogStart = 100.0f;
	view.myFogEnd = 600.0f;
	QR_BatchTestQueue(view, {&a, &b, &c, &d});
	world.Log().myLines.clear();
	view.RenderObjects();
	const std::vector<std::string> draws = QR_BatchTestLines(world.Log(), "Draw ");
	ASSERT_EQ(draws.size(), 4u);
	EXPECT_NE(draws[1].find("fog=100/600"), std::string::npos) << draws[1];
	// For c the batcher puts a range far beyond the scene into the view and takes it out again
	// afterwards; the checks on the view below depend on that.
	EXPECT_NE(draws[2].find("fog=100000/200000"), std::string::npos) << draws[2];
	EXPECT_FLOAT_EQ(view.myFogStart, 100.0f);
	EXPECT_FLOAT_EQ(view.myFogEnd, 600.0f);
	// a (first), c (fog off), d (fog on again).
	EXPECT_EQ(QR_BatchTestLines(world.Log(), "SetRenderStates -21").size(), 3u);
	view.EndFrame(false);
	QR_View::ourCurrentView = nullptr;
}

TEST(QR_ParticleRender, LitStatesCarryTheViewsFogRange)
{
	const struct
	{
		f32 myStart;
		f32 myEnd;
		f32 myC4[2];
	} cases[] = {{100.0f, 600.0f, {-0.002f, 1.2f}}, {50.0f, 50.0f, {-1.0f, 50.0f}}};
	// The expected pair is -1 / (end - start) and end / (end - start). For 100 to 600 that is
	// -1/500 = -0.002 and 600/500 = 1.2, so distance x -0.002 + 1.2 runs from 1 at the start to 0
	// at the end. When start and end are equal the divisor is 1 instead of 0, which gives -1 and
	// 50.
	for (const auto& c : cases)
	{
		BatcherTestWorld world;
		QR_View view(nullptr);
		view.BeginFrame(false, 0);
		view.Activate();
		view.myFogStart = c.myStart;
		view.myFogEnd = c.myEnd;
		world.myWorld.myRender.myLog.myLines.clear();
		const f32 position[3] = {1.0f, 2.0f, 3.0f};
		const f32 sun[3] = {0.0f, -1.0f, 0.0f};
		world.myBatcher.SetNormalMappedStates(position, sun, true);
		// The values are one flat list of four floats a register: index 16 is the start of
		// register 4, 28 of register 7, 32 of register 8 and 52 of register 13.
		const std::vector<f32> constants = world.myWorld.myRender.LastConstantsFromZero();
		ASSERT_GE(constants.size(), size_t(14 * 4));
		EXPECT_FLOAT_EQ(constants[16], c.myC4[0]);
		EXPECT_FLOAT_EQ(constants[17], c.myC4[1]);
		EXPECT_FLOAT_EQ(constants[28], 1.0f); // myPePos
		EXPECT_FLOAT_EQ(constants[32], 0.5f); // cluster light
		EXPECT_FLOAT_EQ(constants[52], 1.0f / 1536.0f);
		view.EndFrame(false);
		QR_View::ourCurrentView = nullptr;
	}
}

TEST(QR_ParticleRender, ShadowPassDrawsEveryShadowEmitterWithItsShadowShader)
{
	BatcherTestWorld world;
	BatcherCustomShader oneSet(&world.Log(), "Shadow1UVParticleVertexShader");
	BatcherCustomShader twoSets(&world.Log(), "Shadow2UVParticleVertexShader");
	// Both shaders are locals lent to the batcher, so that their activations show up in the log.
	world.myBatcher.myShadowShaderOneSet = &oneSet;
	world.myBatcher.myShadowShaderTwoSets = &twoSets;
	QR_BatchTestEmitter lit(&world.Log(), "lit", world.myBase);
	lit.myNormalMappedFlag = true;
	QR_BatchTestEmitter plainA(&world.Log(), "plainA", world.myAtlas);
	QR_BatchTestEmitter plainB(&world.Log(), "plainB", world.myBase);
	// The order matters for the shader counts below: with lit first and the two plain emitters
	// together, one change of shader is enough.
	world.myBatcher.AddShadowEmitter(&lit);
	world.myBatcher.AddShadowEmitter(&plainA);
	world.myBatcher.AddShadowEmitter(&plainB);
	QR_Texture* target = QR_ParticleTestRender::MakeTexture("shadow_target");
	const f32 sun[3] = {1.0f, -1.0f, 0.0f};
	const f32 centre[3] = {0.0f, 0.0f, 0.0f};
	world.Log().myLines.clear();
	world.myBatcher.RenderShadows(target, sun, centre);
	target->Release();
	world.myBatcher.myShadowShaderOneSet = world.myBatcher.myShadowShaderTwoSets = nullptr; // the batcher's own go by delete

	EXPECT_EQ(QR_BatchTestLines(world.Log(), "Simulate ").size(), 3u);
	const std::vector<std::string> draws = QR_BatchTestLines(world.Log(), "Draw ");
	ASSERT_EQ(draws.size(), 3u);
	for (const std::string& draw : draws)
	{
		// A shadow draw gets -1 in place of a position in the batch buffers.
		EXPECT_NE(draw.find("first=-1"), std::string::npos) << draw;
		EXPECT_NE(draw.find("shadow=1"), std::string::npos) << draw;
	}
	// The flag was set during each draw, as the log lines show, and must be off again once the
	// pass is over.
	EXPECT_FALSE(QR_ParticleRender::ourShadowPassFlag.load());
	// The constants go through the two-set shader, then lit keeps it and the
	// two plain emitters switch to the one-set shader once.
	EXPECT_EQ(QR_BatchTestLines(world.Log(), "Activate Shadow2UV").size(), 1u);
	EXPECT_EQ(QR_BatchTestLines(world.Log(), "Activate Shadow1UV").size(), 1u);
	const std::vector<f32> constants = world.myWorld.myRender.LastConstantsFromZero();
	ASSERT_GE(constants.size(), 16u);
	// right = normalize(-D.z, 0, D.x); up = right x D.
	EXPECT_FLOAT_EQ(constants[4], 0.0f);
	// For D = (1, -1, 0) right is (0, 0, 1) and stands in register 1; up is (1, 1, 0) and stands
	// in register 2. Up is not scaled to length 1, so both of its components are exactly 1.
	EXPECT_FLOAT_EQ(constants[6], 1.0f);
	EXPECT_NEAR(constants[8], 1.0f, 1e-6f);
	EXPECT_NEAR(constants[9], 1.0f, 1e-6f);
	EXPECT_FLOAT_EQ(constants[12], 0.0005f);
}
