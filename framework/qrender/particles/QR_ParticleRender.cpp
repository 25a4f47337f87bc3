/*
 * Creates and frees the resources that particle drawing shares, and advances the per-frame state
 * behind them. Setup builds the buffers, noise layers, shaders, surfaces and detail view; Release
 * undoes this and also runs from the destructor. Once a frame, Update turns the count of active
 * particles into an emission rate, then scrolls the noise layers and redraws the detail texture
 * from them. A failure in the detail resources only sets a flag that makes Update skip that last
 * part, while a failure in the quad indices makes Setup fail. The list of shadow emitters is kept
 * here as plain pointers.
 */
#include "QR_ParticleRender.h"

#include "QR_ParticleEmittor.h"
#include "QR_Render.h"
#include "QR_Surface.h"
#include "QR_Texture.h"
#include "QR_VertexShaderKey.h"
#include "QR_View.h"

#include "QC_Debug.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

QR_ParticleRender::QR_ParticleRender(u32 aRandomSeed) : myRandom(aRandomSeed)
{
	myShadowEmitters.reserve(256);
	for (f32(&origins)[4] : myLayerOrigins)
		for (f32& value : origins)
			value = PrivRandomOrigin();
}

QR_ParticleRender::~QR_ParticleRender()
{
	Release();
}

// Drops the low seven bits and keeps the next eight, giving a multiple of 1/256 from 0 up to
// 255/256, never 1. A random value of 0x4000 becomes 128 and yields 0.5.
f32 QR_ParticleRender::PrivRandomOrigin()
{
	return f32((myRandom.Next() >> 7) & 255) / 256.0f;
}

// Writes six indices for each quad of four vertices, so the buffer must have room for QUAD_COUNT *
// 6. The indices are 16 bits wide, which limits QUAD_COUNT to 16384 before they wrap.
bool QR_ParticleRender::PrivFillQuads(QR_IndexBuffer* aBuffer, const u16 (&aPattern)[6])
{
	u16* indices = nullptr;
	if (!aBuffer || !QR_Render::ourRenderer->LockIndexBuffer(aBuffer, &indices, 0, -1))
		return false;
	for (s32 quad = 0; quad < QUAD_COUNT; ++quad)
		for (s32 i = 0; i < 6; ++i)
			indices[quad * 6 + i] = u16(quad * 4 + aPattern[i]);
	QR_Render::ourRenderer->UnlockIndexBuffer(aBuffer);
	return true;
}

// Static with an untyped argument so that it can be handed to CreateIndexBuffer as a callback;
// Setup also calls it directly. The pattern expects corners in order around the quad and splits it
// along 1-3: quad 1 becomes 4, 5, 7, 5, 6, 7.
bool QR_ParticleRender::FillQuadIndices(void* aBatcher)
{
	static const u16 pattern[6] = {0, 1, 3, 1, 2, 3};
	return PrivFillQuads(static_cast<QR_ParticleRender*>(aBatcher)->myQuadIndices, pattern);
}

// For quads whose vertices come in pairs, as in a triangle strip, split along 1-2: quad 2 becomes
// 8, 9, 10, 9, 11, 10.
bool QR_ParticleRender::FillPairQuadIndices(void* aBatcher)
{
	static const u16 pattern[6] = {0, 1, 2, 1, 3, 2};
	return PrivFillQuads(static_cast<QR_ParticleRender*>(aBatcher)->myPairQuadIndices, pattern);
}

// Needs a live renderer. On false, whatever was already created stays in the members until Release
// frees it.
bool QR_ParticleRender::Setup()
{
	QR_Render* render = QR_Render::ourRenderer;
	myVertexBuffer = render->CreateVertexBuffer(VERTEX_STRIDE, VERTEX_COUNT, false, nullptr, nullptr);
	myIndexBuffer = render->CreateIndexBuffer(INDEX_COUNT, false, nullptr, nullptr);
	myQuadIndices = render->CreateIndexBuffer(QUAD_INDEX_COUNT, true, &FillQuadIndices, this);
	myPairQuadIndices = render->CreateIndexBuffer(QUAD_INDEX_COUNT, true, &FillPairQuadIndices, this);
	if (!myQuadIndices || !myPairQuadIndices || !FillQuadIndices(this) || !FillPairQuadIndices(this))
	{
		QC_ERROR("Failed to create index buffers for particles");
		return false;
	}

	QR_TexturePicture target;
	target.myWidth = DETAIL_SIZE;
	target.myHeight = DETAIL_SIZE;
	target.myParameter = 10000;
	myDetailTexture = QR_Texture::GetTexture("particle_detail", nullptr, QR_ALPHA_BLEND, QR_TEXTURE_RENDER_TARGET,
		&target, -1);
	if (!myDetailTexture)
		myDetailUnavailableFlag = true;
	for (s32 i = 0; i < LAYER_COUNT; ++i)
	{
		// Each layer is twice as wide as the one before and layer 3 has the full detail size: 32,
		// 64, 128 and 256 for a size of 256. The shift would turn negative beyond four layers.
		const s32 size = DETAIL_SIZE >> (3 - i);
		std::vector<u32> scratch(size_t(size * size));
		QR_TexturePicture picture;
		picture.myWidth = size;
		picture.myHeight = size;
		picture.myPixels = scratch.data();
		// Upper case: the surfaces that read the layers name them outside
		// their code, where a surface's lines are upper case, and texture
		// names keep their case.
		char name[32];
		std::snprintf(name, sizeof(name), "PARTICLE_RANDOM%d", i);
		myNoiseLayers[i] = QR_Texture::GetTexture(name, nullptr, QR_ALPHA_BLEND, 0x2806, &picture, -1);
		if (myNoiseLayers[i])
			CreateNoiseLayer(myNoiseLayers[i], size);
		else
			myDetailUnavailableFlag = true;
	}

	if (QR_VertexShader* shader = QR_VertexShader::GetDefaultShader())
	{
		// Plain particles: position, colour and one texture set, with the
		// soft-edge depth and the map coordinates as further outputs.
		QR_VertexShaderKey particle;
		particle.myStreamCount = 1;
		particle.myStreamFormats[0] = 0x51;
		particle.myTexSourceCount = 3;
		particle.myTexSources[0] = 0;
		particle.myTexSources[1] = 25 | QR_VSSRC_CONSTANTS;
		particle.myTexSources[2] = 21 | QR_VSSRC_CONSTANTS;
		particle.myFogFlag = 1;
		myParticleEntry = shader->GetCompiledShader(particle);
		QR_VertexShaderKey quad;
		quad.myStreamCount = 1;
		quad.myStreamFormats[0] = 0x450;
		quad.myTexSourceCount = 1;
		myQuadEntry = shader->GetCompiledShader(quad);
	}

	const bool d3d10 = QR_Render::ourRendererType == 2;
	PrivCreateShaders(d3d10);

	if (QR_Surface* detail = QR_Surface::GetSurface(nullptr, "surfaces/system/particledetail.sur"))
	{
		// Only the instance is kept, so the surface it was made from is released straight away.
		myDetailSurface = QR_Surface::GetInstance(detail, 0, nullptr, nullptr);
		QR_Surface::Release(detail);
	}
	if (!myDetailSurface)
		myDetailUnavailableFlag = true;
	myDetailView = new QR_View(nullptr);

	if (d3d10)
	{
		if (QR_Surface* shadow = QR_Surface::GetSurface(nullptr, "surfaces/game/particle_shadows.sur"))
		{
			myShadowSurface = QR_Surface::GetInstance(shadow, 0, nullptr, nullptr);
			QR_Surface::Release(shadow);
		}
		if (!myShadowSurface)
			return false;
	}
	myFadeScale = myHaloFadeScale = myAdditiveFadeScale = d3d10 ? 0.7f : 1.4f;

	// Particle counts above which Update starts to lower the emission rate, indexed by the
	// performance setting. Setting 2 gives 3000, and a value outside 0 to 3 gives 2750.
	static const f32 targets[4] = {1500.0f, 2000.0f, 3000.0f, 6000.0f};
	const s32 setting = render->mySettings.myParticlesPerfSetting;
	myTargetCount = setting >= 0 && setting < 4 ? targets[setting] : 2750.0f;
	return true;
}

// Every pointer is cleared after it is freed, so calling this again, as the destructor does, is
// harmless, and so is calling it after a Setup that stopped halfway.
void QR_ParticleRender::Release()
{
	QR_VertexShader* shader = QR_VertexShader::GetDefaultShader();
	for (QR_VertexShaderEntry** entry : {&myParticleEntry, &myQuadEntry})
	{
		if (*entry && shader)
			shader->ReleaseCompiledShader(*entry);
		*entry = nullptr;
	}
	PrivReleaseShaders();
	// The static current view would otherwise point at a deleted object.
	if (QR_View::ourCurrentView == myDetailView)
		QR_View::ourCurrentView = nullptr;
	delete myDetailView;
	myDetailView = nullptr;
	delete myDetailSurface;
	myDetailSurface = nullptr;
	delete myShadowSurface;
	myShadowSurface = nullptr;
	for (QR_Texture*& layer : myNoiseLayers)
	{
		if (layer)
			layer->Release();
		layer = nullptr;
	}
	if (myDetailTexture)
		myDetailTexture->Release();
	myDetailTexture = nullptr;
	QR_Render* render = QR_Render::ourRenderer;
	if (render)
	{
		if (myVertexBuffer)
			render->ReleaseVertexBuffer(myVertexBuffer);
		for (QR_IndexBuffer* buffer : {myIndexBuffer, myQuadIndices, myPairQuadIndices})
			if (buffer)
				render->ReleaseIndexBuffer(buffer);
	}
	myVertexBuffer = nullptr;
	myIndexBuffer = myQuadIndices = myPairQuadIndices = nullptr;
}

// Fills the two middle bytes of each texel with independent noise and leaves the outer two at
// zero. Failures are not returned but turn the detail texture off.
void QR_ParticleRender::CreateNoiseLayer(QR_Texture* aTexture, s32 aSize)
{
	const size_t bytes = size_t(aSize) * size_t(aSize) * 4;
	u8* block = new (std::nothrow) u8[bytes];
	if (!block)
	{
		QC_ERROR("New returned 0 in CreateNoiseLayer trying to allocate %d bytes", s32(bytes));
		myDetailUnavailableFlag = true;
		return;
	}
	for (size_t texel = 0; texel < bytes; texel += 4)
	{
		block[texel] = 0;
		block[texel + 1] = u8(myRandom.Next() >> 7);
		block[texel + 2] = u8(myRandom.Next() >> 7);
		block[texel + 3] = 0;
	}
	void* pointer = nullptr;
	s32 pitch = 0;
	if (QR_Render::ourRenderer->LockTexture(aTexture, &pointer, &pitch, 0))
	{
		// One copy of the whole block is right only when the texture's rows are packed without
		// padding; any other pitch disables the detail.
		if (pitch == aSize * 4)
			std::memcpy(pointer, block, bytes);
		else
			myDetailUnavailableFlag = true;
		QR_Render::ourRenderer->UnlockTexture(aTexture, 0);
	}
	delete[] block;
}

void QR_ParticleRender::Update(f32 aFrameStep)
{
	const f32 globalRate = QR_Render::ourRenderer ? QR_Render::ourRenderer->mySettings.myGlobalParticleEmitRate : 1.0f;
	// The count has to be read before it is reset to zero below for the next round of counting.
	const s32 active = myActiveParticles.load();
	myEmitRate = globalRate;
	// Above the target the rate falls in proportion: 6000 active particles against a target of
	// 3000 halve the global rate.
	if (f32(active) > myTargetCount)
		myEmitRate = myTargetCount / f32(active) * globalRate;
	myMergedEmitters = 0;
	myEmittersDrawn = 0;
	myActiveParticles.store(0);
	if (QR_Render::ourRenderer && QR_Render::ourRenderer->mySettings.myParticlesPerfSetting < 1)
		myDetailUnavailableFlag = true;
	// Update sets this flag but never clears it, so one frame at the lowest setting also stops the
	// detail in later frames. The emission rate above is computed either way.
	if (myDetailUnavailableFlag)
		return;
	PrivScrollLayers(myDetailAnimSpeed * aFrameStep);
	PrivDrawDetail();
}

// Moves each position back and forth between 0 and 1, every layer twice as fast as the one before.
void QR_ParticleRender::PrivScrollLayers(f32 aStep)
{
	f32 step = aStep;
	for (s32 layer = 0; layer < LAYER_COUNT; ++layer, step *= 2.0f)
	{
		f32& position = myLayerPositions[layer];
		position += myLayerDirections[layer] == 1 ? -step : step;
		// Overshoot is reflected: 0.9 plus a step of 0.3 gives 1.2, which becomes 0.8 moving down.
		// The loop handles steps longer than the range: 0.5 plus 2.5 gives 3, then -1, then 1.
		while (position > 1.0f || position < 0.0f)
		{
			if (position > 1.0f)
			{
				position = 2.0f - position;
				// Each end renews only its own pair of origins, 2 and 3 at the top, 0 and 1 at the
				// bottom, and leaves the other pair unchanged.
				myLayerOrigins[layer][2] = PrivRandomOrigin();
				myLayerOrigins[layer][3] = PrivRandomOrigin();
				myLayerDirections[layer] = 1;
			}
			if (position < 0.0f)
			{
				position = -position;
				myLayerOrigins[layer][0] = PrivRandomOrigin();
				myLayerOrigins[layer][1] = PrivRandomOrigin();
				myLayerDirections[layer] = 0;
			}
		}
	}
}

// The emitter is not owned and duplicates are not filtered out, so it must be removed as often as
// it was added before it is deleted.
void QR_ParticleRender::AddShadowEmitter(QR_ParticleEmittor* anEmitter)
{
	myShadowEmitters.push_back(anEmitter);
}

// Removes the first match by moving the last entry into its place, so nothing else shifts but the
// order of the list is not kept. An emitter that is not in the list is ignored.
void QR_ParticleRender::RemoveShadowEmitter(QR_ParticleEmittor* anEmitter)
{
	auto found = std::find(myShadowEmitters.begin(), myShadowEmitters.end(), anEmitter);
	if (found == myShadowEmitters.end())
		return;
	*found = myShadowEmitters.back();
	myShadowEmitters.pop_back();
}
