// QR_ParticleRender: the renderer's particle batcher. It owns the shared
// buffers the emitters write their quads into, two static index buffers of
// ready-made quads, the four noise layers of the particle detail texture and
// the particle budget (the emit rate of the next frame shrinks when more
// particles were alive than the target count). It draws the views' runs of
// particle items (RenderBatch), merging consecutive emitters of one
// definition into one draw, and the particle shadow pass (RenderShadows).
//
// Render thread only, except the active-particle count, to which the
// emitters' simulation jobs add atomically.
#pragma once

#include "QC_Random.h"
#include "QC_Types.h"

#include <atomic>
#include <vector>

class QR_CustomShader;
class QR_IndexBuffer;
class QR_ParticleEmittor;
class QR_SurfaceInstance;
class QR_Texture;
class QR_VertexBuffer;
struct QR_VertexShaderEntry;
class QR_View;

class QR_ParticleRender
{
public:
	enum : s32
	{
		VERTEX_STRIDE = 32,
		VERTEX_COUNT = 20000, // of the shared vertex buffer
		INDEX_COUNT = 20000, // of the shared index buffer
		QUAD_COUNT = 16384, // of each static quad index buffer
		QUAD_INDEX_COUNT = QUAD_COUNT * 6,
		LAYER_COUNT = 4,
		DETAIL_SIZE = 256,
	};

	// The layer origins come from the batcher's own generator.
	explicit QR_ParticleRender(u32 aRandomSeed = 1);
	~QR_ParticleRender();
	QR_ParticleRender(const QR_ParticleRender&) = delete;
	QR_ParticleRender& operator=(const QR_ParticleRender&) = delete;

	// Creates the device objects of the renderer in use. False when the
	// quad index buffers cannot be made or filled (logged "Failed to create
	// index buffers for particles") or, on renderer type 2, without the shadow
	// surface. A detail resource that fails only marks detail unavailable.
	[[nodiscard]] bool Setup();
	// Releases every device object and owned object; pointers become null.
	void Release();
	// Fills a noise layer of aSize x aSize texels (blue 0, green and red
	// random, alpha 0); a lock with another pitch than aSize x 4 copies
	// nothing and marks detail unavailable.
	void CreateNoiseLayer(QR_Texture* aTexture, s32 aSize);
	// Once a frame before the views draw: the emit rate from last frame's
	// active particles, the counters back to 0, the noise layers scrolled by
	// aFrameStep (seconds) and the detail texture drawn from them (through
	// the detail view into the detail texture; the render target and the
	// current view are put back).
	void Update(f32 aFrameStep);

	// Draws the items aFirst .. aFirst + aCount - 1 of QR_View::
	// GetSortedItems(). Always true.
	bool RenderBatch(s32 aFirst, s32 aCount);
	// Lets every unwritten particle item from aStart on write its vertices;
	// false when a buffer does not lock.
	bool FillEmitterBuffers(s32 aStart);
	void SetDefaultStates();
	// aPosition and aSun in view space.
	void SetNormalMappedStates(const f32 (&aPosition)[3], const f32 (&aSun)[3], bool aClusterLightFlag);
	void SetSixLightStates(const f32 (&aPosition)[3], const f32 (&aSun)[3], bool aClusterLightFlag);

	// The particle shadow pass into aTarget, seen from the sun along
	// aSunDirection over aCentre (the caller clears the target).
	void RenderShadows(QR_Texture* aTarget, const f32 (&aSunDirection)[3], const f32 (&aCentre)[3]);
	void AddShadowEmitter(QR_ParticleEmittor* anEmitter);
	void RemoveShadowEmitter(QR_ParticleEmittor* anEmitter);

	enum ShaderKind : s32
	{
		SHADER_NORMALMAPPED,
		SHADER_SIXLIGHT,
		SHADER_SHADOW_ONESET,
		SHADER_SHADOW_TWOSETS,
	};
	// The HLSL text of a particle vertex shader (its first line the header
	// "HLSL (vs_1_1, main)" the custom-shader factory reads).
	static const char* GetShaderSource(ShaderKind aKind);

	// The fill callbacks of the two quad index buffers (user value: the
	// batcher). Quad q of A: 4q, 4q+1, 4q+3, 4q+1, 4q+2, 4q+3; of B: 4q,
	// 4q+1, 4q+2, 4q+1, 4q+3, 4q+2.
	static bool FillQuadIndices(void* aBatcher);
	static bool FillPairQuadIndices(void* aBatcher);

	// While set, the emitters' Draw takes its shadow path.
	static inline std::atomic<bool> ourShadowPassFlag = false;
	// Particles drawn by the batches (added per emitter written).
	static inline std::atomic<s32> ourParticlesDrawn = 0;

	f32 myEmitRate = 1.0f;
	f32 myTargetCount = 3500.0f;
	f32 myDetailAnimSpeed = 0.5f;
	f32 myDetailRepeatCount = 1.0f;
	f32 myDetailStrength = 1.0f;
	bool myDetailUnavailableFlag = false;
	bool myDetailDebugFlag = false;
	bool myMergingFlag = true;
	s32 myMergedEmitters = 0;
	s32 myEmittersDrawn = 0;
	std::atomic<s32> myActiveParticles = 0;
	f32 myRelativeSun[3] = {1.0f, 1.0f, 1.0f};
	f32 myRelativeAmbient[3] = {1.0f, 1.0f, 1.0f};
	bool mySoftParticlesForcedFlag = false;
	f32 myFadeScale = 1.0f;
	f32 myHaloFadeScale = 1.0f;
	f32 myAdditiveFadeScale = 1.0f;
	std::vector<QR_ParticleEmittor*> myShadowEmitters;
	QR_VertexBuffer* myVertexBuffer = nullptr;
	QR_IndexBuffer* myQuadIndices = nullptr; // A
	QR_IndexBuffer* myPairQuadIndices = nullptr; // B
	QR_IndexBuffer* myIndexBuffer = nullptr;
	f32 myLayerPositions[LAYER_COUNT] = {};
	u8 myLayerDirections[LAYER_COUNT] = {}; // 0 towards 1, 1 towards 0
	f32 myLayerOrigins[LAYER_COUNT][4] = {}; // origin A x, y, origin B x, y
	QR_Texture* myNoiseLayers[LAYER_COUNT] = {};
	QR_Texture* myDetailTexture = nullptr;
	QR_SurfaceInstance* myDetailSurface = nullptr;
	QR_VertexShaderEntry* myParticleEntry = nullptr; // of the default vertex shader
	QR_VertexShaderEntry* myQuadEntry = nullptr; // likewise, the detail texture's screen quad
	// Made by the renderer's custom-shader factory (none without one); the
	// two shadow shaders on renderer type 2 only.
	QR_CustomShader* myNormalMappedShader = nullptr;
	QR_CustomShader* mySixLightShader = nullptr;
	QR_CustomShader* myShadowShaderOneSet = nullptr;
	QR_CustomShader* myShadowShaderTwoSets = nullptr;
	QR_SurfaceInstance* myShadowSurface = nullptr;
	QR_View* myDetailView = nullptr; // owned, without scene

private:
	f32 PrivRandomOrigin();
	void PrivScrollLayers(f32 aStep);
	void PrivDrawDetail();
	void PrivCreateShaders(bool aShadowFlag);
	void PrivReleaseShaders();
	void PrivSetLitStates(QR_CustomShader* aShader, const f32 (&aPosition)[3], const f32 (&aSun)[3],
		bool aClusterLightFlag);
	static bool PrivFillQuads(QR_IndexBuffer* aBuffer, const u16 (&aPattern)[6]);

	QC_Rand15Sequence myRandom;
};
