/*
 * Draws light shafts as one screen quad over the current view's viewport, with a surface loaded on
 * first use. The surface instance and its pass index are file-wide state: rendering fills them and
 * Release clears them, so a render after Release loads them again.
 */
#include "TV3D_PostFX_StandIn.h"

#include "TV3D_ScreenQuad.h"

#include "QR_Camera.h"
#include "QR_Render.h"
#include "QR_RenderStates.h"
#include "QR_Surface.h"
#include "QR_View.h"

#include <cstring>

namespace
{
	QR_SurfaceInstance* locShaftsSurface = nullptr;
	s32 locShaftsPass = -1;
}

void TV3D_PostFX_StandIn::RenderLightShafts(QR_Texture* aTexture, f32 anIntensity, const f32 (&aSunColor)[3])
{
	QR_Render* renderer = QR_Render::ourRenderer;
	QR_View* view = QR_View::ourCurrentView;
	if (!renderer || !view || !aTexture)
		return;
	// A failed load leaves the pointer null, so the next call tries again; a surface without the
	// pass is kept, and later calls return at the check below without a new lookup.
	if (!locShaftsSurface)
	{
		QR_TextureOverride dummy;
		(void)QR_TextureOverride::SetTexture(&dummy, "surfaces/dummy");
		locShaftsSurface = QR_Surface::GetSurfaceInstance("surfaces/game/tvn_light_shafts.sur", 1, &dummy);
		locShaftsPass = locShaftsSurface ? QR_Surface::GetPassIndex(locShaftsSurface->mySurface, "LightShaftPass") : -1;
	}
	if (!locShaftsSurface || locShaftsPass < 0)
		return;
	const QR_Camera& camera = view->myCamera;
	(void)locShaftsSurface->SetTexture(0, aTexture);
	// One four-float constant: colour in the first three, intensity in the fourth.
	const f32 constants[4] = {aSunColor[0], aSunColor[1], aSunColor[2], anIntensity};
	std::memcpy(renderer->myCustomConstants[5], constants, sizeof(constants));
	(void)renderer->SetScreenSpaceMode(true);
	QR_RenderStates states;
	states.myCullMode = QR_CULL_NONE;
	states.myDepthTestFlag = false;
	(void)renderer->SetRenderStates(states, QR_RENDERSTATES_SCREEN_MASK);
	locShaftsSurface->myPassIndex = locShaftsPass;
	renderer->SetObjectConstants(locShaftsSurface, 0xFFFFFFFFu, -1.0f, -1);
	const f32 rect[4] = {f32(camera.myViewportX), f32(camera.myViewportY), f32(camera.myViewportWidth),
		f32(camera.myViewportHeight)};
	const f32 uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
	(void)TV3D_ScreenQuad::Draw(*renderer, rect, uv);
	// The instance outlives this call, so the pass chosen for the draw is not left set on it.
	locShaftsSurface->myPassIndex = -1;
	(void)renderer->SetRenderStates(QR_RenderStates(), QR_RENDERSTATES_ALL);
	view->Activate();
}

void TV3D_PostFX_StandIn::Release()
{
	// Deleting null does nothing, so this may run before any render or twice in a row.
	delete locShaftsSurface;
	locShaftsSurface = nullptr;
	locShaftsPass = -1;
}
