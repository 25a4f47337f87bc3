// The particle shadow pass: shadow-casting emitters drawn from the sun into
// a render target.
#include "QR_ParticleRender.h"

#include "QR_CustomShader.h"
#include "QR_ParticleEmittor.h"
#include "QR_Render.h"
#include "QR_RenderStates.h"
#include "QR_SharedGenericParticleData.h"
#include "QR_Surface.h"
#include "QR_Texture.h"
#include "QR_View.h"

#include <cmath>

namespace
{
	// The camera stands this far back from the centre along the sun, and
	// 2000 world units either side of the centre fill the target.
	const f32 locSunDistance = 3000.0f;
	// The reciprocal of 2000: the shaders multiply offsets from the centre by it, so 1000 units to
	// the side land at 0.5, halfway to the edge of the target.
	const f32 locShadowScale = 0.0005f;

	// A vector of length zero stays as it is, which avoids a division by zero.
	void locNormalize(f32 (&aVector)[3])
	{
		const f32 length = std::sqrt(aVector[0] * aVector[0] + aVector[1] * aVector[1] + aVector[2] * aVector[2]);
		if (length > 0.0f)
			for (f32& value : aVector)
				value /= length;
	}

	QR_Texture* locFirstTexture(const QR_SurfaceInstance* anInstance)
	{
		if (!anInstance || anInstance->mySlots.empty() || anInstance->mySlots[0].myTextures.empty())
			return nullptr;
		return anInstance->mySlots[0].myTextures[0];
	}
}

// Builds axes from the sun direction, makes a temporary view along them current, simulates the
// casters, then draws them in list order with consecutive ones of one definition merged.
void QR_ParticleRender::RenderShadows(QR_Texture* aTarget, const f32 (&aSunDirection)[3], const f32 (&aCentre)[3])
{
	QR_Render* render = QR_Render::ourRenderer;
	ourShadowPassFlag.store(true);
	const f32(&d)[3] = aSunDirection;
	// A sun straight down (or up) has no right axis of its own: world x
	// takes its place.
	f32 right[3] = {-d[2], 0.0f, d[0]};
	// For a sun of (0, -1, 0) the cross product is zero, so right becomes (1, 0, 0) and up then
	// works out as (0, 0, -1).
	if (right[0] == 0.0f && right[2] == 0.0f)
		right[0] = 1.0f;
	locNormalize(right);
	f32 up[3] = {right[1] * d[2] - right[2] * d[1], right[2] * d[0] - right[0] * d[2], right[0] * d[1] - right[1] * d[0]};
	f32 forward[3] = {d[0], d[1], d[2]};
	locNormalize(forward);

	QR_View* previous = QR_View::ourCurrentView;
	QR_View view(nullptr);
	QR_Camera& camera = view.myCamera;
	const f32* rows[3] = {right, up, forward};
	for (s32 row = 0; row < 3; ++row)
		for (s32 c = 0; c < 3; ++c)
			camera.myWorldMatrix.m[row][c] = rows[row][c];
	for (s32 c = 0; c < 3; ++c)
		camera.myWorldMatrix.m[3][c] = aCentre[c] - locSunDistance * d[c];
	camera.UpdateProjection(0.0f);
	const s32 width = aTarget ? aTarget->myWidth : 0;
	const s32 height = aTarget ? aTarget->myHeight : 0;
	camera.SetViewport(0, 0, width, height, 0.0f);
	// With the camera 3000 units back, the range 2 to 6000 puts the centre in the middle of the
	// depth.
	camera.SetNearFar(2.0f, 6000.0f);
	camera.UpdateProjection(0.0f);
	view.BeginFrame(false, 0);
	view.Activate();

	// Runs after the sun's view became current and before the first draw, so the emitters work
	// with this camera and not with the previous one.
	for (QR_ParticleEmittor* emitter : myShadowEmitters)
		emitter->Simulate();

	(void)render->SetRenderTarget(aTarget, false, false);
	render->SetViewport(0, 0, width, height, 0.0f, 1.0f);
	// One row for each of the registers c0 to c3 of the shadow shaders; the order must match their
	// declarations.
	const f32 constants[4][4] = {{aCentre[0], aCentre[1], aCentre[2], 1.0f}, {right[0], right[1], right[2], 1.0f},
		{up[0], up[1], up[2], 1.0f}, {locShadowScale, 0.0f, 0.0f, 0.0f}};
	if (myShadowShaderTwoSets)
		myShadowShaderTwoSets->Activate();
	render->SetVertexShaderConstants(0, &constants[0][0], 4);

	QR_RenderStates states;
	states.myCullMode = QR_CULL_NONE;
	states.myDepthTestFlag = false;
	states.myDepthWriteFlag = false;
	states.myColorWriteMask = 15;
	// Colours build up as source + target x (1 - source), so overlapping particles approach 1
	// without passing it: 0.5 over 0.5 gives 0.75. Alpha is simply replaced by the last particle
	// drawn.
	states.myBlendOverrideFlag = true;
	states.mySrcBlend = QR_BLEND_ONE;
	states.myDestBlend = QR_BLEND_INV_SRC_COLOR;
	states.mySeparateAlphaBlendFlag = true;
	states.myAlphaSrcBlend = QR_BLEND_ONE;
	states.myAlphaDestBlend = QR_BLEND_ZERO;
	(void)render->SetRenderStates(states, -1);

	QR_CustomShader* current = myShadowShaderTwoSets;
	std::vector<QR_ParticleEmittor*> merged;
	for (size_t i = 0; i < myShadowEmitters.size(); ++i)
	{
		QR_ParticleEmittor* emitter = myShadowEmitters[i];
		QR_CustomShader* shader = emitter->UsesNormalMappedShader() || emitter->UsesSixPointLightShader()
			? myShadowShaderTwoSets
			: myShadowShaderOneSet;
		// Activated only on a change from the emitter before, which saves state switches within a
		// run of the same kind.
		if (shader != current && shader)
			shader->Activate();
		current = shader;

		QR_SharedParticleData* shared = emitter->GetSharedData();
		// The kind is tested before the cast, as a compound definition has no surface instance of
		// its own.
		const QR_SurfaceInstance* own = shared && shared->myKind == QR_PARTICLEDATA_GENERIC
			? static_cast<QR_SharedGenericParticleData*>(shared)->mySurfaceInstance
			: nullptr;
		QR_Texture* texture = locFirstTexture(own);
		if (myShadowSurface && !myShadowSurface->mySlots.empty() && texture && texture != locFirstTexture(myShadowSurface))
		{
			// The slot of the shared shadow surface owns a reference to its texture: the new one
			// is taken before the old one is released.
			texture->AddRef();
			std::vector<QR_Texture*>& frames = myShadowSurface->mySlots[0].myTextures;
			if (frames.empty())
				frames.push_back(texture);
			else
			{
				if (frames[0])
					frames[0]->Release();
				frames[0] = texture;
			}
		}
		render->SetObjectConstants(myShadowSurface, 0xFF000000u, 0.0f, -1);

		merged.clear();
		// Moves i past the emitters it collects, so each is drawn once. Only neighbours merge:
		// definitions A, A, B, A make three draws.
		if (myMergingFlag)
			while (i + 1 < myShadowEmitters.size() && myShadowEmitters[i + 1]->GetSharedData() == shared)
				merged.push_back(myShadowEmitters[++i]);
		emitter->Draw(merged, -1, -1);
	}

	view.EndFrame(true);
	// The view that was current on entry is made current again before the flag is cleared.
	if (previous)
		previous->Activate();
	ourShadowPassFlag.store(false);
}
