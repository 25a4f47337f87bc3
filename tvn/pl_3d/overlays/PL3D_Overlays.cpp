/*
 * Keeps a list of full-screen colour overlays, fades their alpha and draws them. FadeIn and
 * FadeOut only set a record's state and times; Update, called for one layer at a time, moves the
 * alpha, draws what is still on and drops what is off. A record that is switched off therefore
 * stays in the list until its own layer is next updated.
 */
#include "PL3D_Overlays.h"

#include "QC_Debug.h"
#include "QR_Render.h"
#include "QR_RenderStates.h"

#include <algorithm>
#include <cstring>

// Keeps one record per id. A known id is reused with its present alpha, so fading in again during
// a fade-out carries on from there without a jump.
void PL3D_Overlays::FadeIn(s32 anId, u32 aColor, f32 aFadeTime, bool aTopLayerFlag)
{
	QC_LOG("PL3D_Render::OverlayFadeIn, %d, %d", s32(aColor), anId);
	for (PL3D_Overlay& overlay : myOverlays)
		if (overlay.myId == anId)
		{
			overlay.myColor = aColor;
			overlay.myFadeInTime = overlay.myFadeOutTime = aFadeTime;
			overlay.myTopLayerFlag = aTopLayerFlag;
			overlay.myState = 1;
			if (aFadeTime <= 0.0f)
				overlay.myAlpha = 1.0f;
			return;
		}
	PL3D_Overlay overlay;
	overlay.myId = anId;
	overlay.myState = 1;
	overlay.myColor = aColor;
	overlay.myAlpha = aFadeTime <= 0.0f ? 1.0f : 0.0f;
	overlay.myFadeInTime = overlay.myFadeOutTime = aFadeTime;
	overlay.myTopLayerFlag = aTopLayerFlag;
	myOverlays.push_back(overlay);
}

// An unknown id is ignored.
void PL3D_Overlays::FadeOut(s32 anId, f32 aFadeTime)
{
	QC_LOG("PL3D_Render::OverlayFadeOut, %d", anId);
	for (PL3D_Overlay& overlay : myOverlays)
		if (overlay.myId == anId)
		{
			if (aFadeTime <= 0.0f)
			{
				overlay.myAlpha = 0.0f;
				overlay.myState = 0;
			}
			else
			{
				overlay.myState = 2;
				overlay.myFadeOutTime = aFadeTime;
			}
			return;
		}
}

void PL3D_Overlays::Update(s32 aLayer, f32 aStep)
{
	// Going from last to first makes removal safe for the loop: the record moved into the gap has
	// already been visited.
	for (size_t i = myOverlays.size(); i-- > 0;)
	{
		PL3D_Overlay& overlay = myOverlays[i];
		if (s32(overlay.myTopLayerFlag) != aLayer)
			continue;
		// With a fade time of 2 seconds and a step of 0.5, alpha moves by 0.25 per update.
		if (overlay.myState == 1)
			overlay.myAlpha = overlay.myFadeInTime > 0.0f ? std::min(overlay.myAlpha + aStep / overlay.myFadeInTime, 1.0f)
														  : 1.0f;
		else if (overlay.myState == 2)
			overlay.myAlpha = overlay.myFadeOutTime > 0.0f
				? std::max(overlay.myAlpha - aStep / overlay.myFadeOutTime, 0.0f)
				: 0.0f;
		if (overlay.myAlpha <= 0.0f)
			overlay.myState = 0;
		if (overlay.myState != 0)
			Draw(overlay);
		else
		{
			overlay = myOverlays.back();
			myOverlays.pop_back();
		}
	}
}

void PL3D_Overlays::Draw(const PL3D_Overlay& anOverlay)
{
	QR_Render* renderer = QR_Render::ourRenderer;
	if (!renderer)
		return;
	// Alpha goes into the top byte, for example 0.5 gives 127, so the colour must leave that byte
	// zero.
	const u32 color = (u32(s32(anOverlay.myAlpha * 255.0f)) << 24) | anOverlay.myColor;
	// Pre-transformed coloured vertices through the default vertex shader.
	(void)renderer->SetScreenSpaceMode(false);
	QR_RenderStates states;
	states.myDepthTestFlag = false;
	states.mySrcBlend = QR_BLEND_SRC_ALPHA;
	states.myDestBlend = QR_BLEND_INV_SRC_ALPHA;
	states.myBlendOverrideFlag = true;
	(void)renderer->SetRenderStates(states, QR_RENDERSTATES_SCREEN_MASK);
	renderer->SetObjectConstants(nullptr, color, -1.0f, -1);
	const f32 width = f32(renderer->mySettings.myWidth);
	const f32 height = f32(renderer->mySettings.myHeight);
	struct Vertex
	{
		f32 myX, myY, myZ, myW;
		u32 myColor;
	};
	// The quad reaches half a pixel past each screen edge.
	const Vertex quad[4] = {{-0.5f, -0.5f, 0.5f, 1.0f, color}, {width + 0.5f, -0.5f, 0.5f, 1.0f, color},
		{-0.5f, height + 0.5f, 0.5f, 1.0f, color}, {width + 0.5f, height + 0.5f, 0.5f, 1.0f, color}};
	void* vertices = nullptr;
	u16* indices = nullptr;
	s32 base = 0;
	if (renderer->DrawWithBaseIndex(s32(sizeof(Vertex)), &vertices, 4, &indices, 6, &base))
	{
		std::memcpy(vertices, quad, sizeof(quad));
		// Two triangles sharing the edge 1-2; base is added because the vertices need not start at
		// index 0 of the buffer.
		const u16 strip[6] = {0, 1, 2, 2, 1, 3};
		for (s32 k = 0; k < 6; ++k)
			indices[k] = u16(strip[k] + base);
		renderer->DrawIndexedBuffers(QR_PRIM_TRIANGLE_LIST, 4, 2);
	}
	// Blending goes back to the surface passes.
	(void)renderer->SetRenderStates(QR_RenderStates(), QR_RENDERSTATES_BLEND);
}
