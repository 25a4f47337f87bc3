// The shadow manager's debug views: the overdraw view, the swept cylinders,
// the casters' triangles and the scissor bands' counts.
#include "TV3D_ShadowManager.h"

#include "QC_Matrix44.h"
#include "QC_Vector3.h"
#include "QR_Camera.h"
#include "QR_MainObject.h"
#include "QR_Render.h"
#include "QR_RenderStates.h"
#include "QR_Texture.h"
#include "QR_View.h"
#include "TV3D_ShadowStencilInstance.h"
#include "TV3D_ShadowStencilRenderer.h"
#include "TV3D_ShadowStencilTemplate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
	constexpr u32 locRed = 0xffff0000u;
	constexpr u32 locGreen = 0xff00ff00u;

	void locSetOverdrawConstants(QR_Render& aRenderer, f32 anAlpha, s32 aMaxLayers)
	{
		f32* c = aRenderer.myCustomConstants[TV3D_ShadowStencilRenderer::CONSTANT_OVERDRAW];
		// At least one layer is assumed, so a maximum of 0 or less cannot divide by zero. Eight
		// layers give 256 / 8 = 32.
		c[0] = 256.0f / f32(std::max(aMaxLayers, 1));
		c[1] = 0.0f;
		c[2] = 0.0f;
		c[3] = anAlpha;
	}

	// Calls aVisit with every visible entry of the render list and its
	// stencil instance.
	template <typename Visit>
	void locForVisible(const std::vector<TV3D_ShadowRenderEntry>& aList, Visit aVisit)
	{
		// The cast is unchecked: the render list must hold nothing but stencil instances.
		for (const TV3D_ShadowRenderEntry& entry : aList)
			if (auto* instance = static_cast<TV3D_ShadowStencilInstance*>(entry.myInstance);
				instance && instance->myVisibleFlag)
				aVisit(entry, *instance);
	}

	// A cylinder from aFrom to aTo of radius aRadius: rings of 20 segments
	// at its ends and every fifth of its length, and four lines along it.
	void locCylinder(QR_Render& aRenderer, const f32 (&aFrom)[3], const f32 (&aTo)[3], f32 aRadius, u32 aColor)
	{
		f32 axis[3] = {aTo[0] - aFrom[0], aTo[1] - aFrom[1], aTo[2] - aFrom[2]};
		const f32 length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
		// A segment without length has no direction, so the Y axis stands in for it; all rings
		// then fall on the same circle.
		if (length > 0.0f)
			for (f32& c : axis)
				c /= length;
		else
			axis[1] = 1.0f;
		// Two directions across the axis.
		const f32 helper[3] = {std::fabs(axis[1]) < 0.9f ? 0.0f : 1.0f, std::fabs(axis[1]) < 0.9f ? 1.0f : 0.0f, 0.0f};
		f32 u[3] = {axis[1] * helper[2] - axis[2] * helper[1], axis[2] * helper[0] - axis[0] * helper[2],
			axis[0] * helper[1] - axis[1] * helper[0]};
		// The helper is Y unless the axis is within 0.9 of it, then X. It is thus never parallel
		// to the axis, and this length stays above about 0.43, so the division holds.
		const f32 ul = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
		for (f32& c : u)
			c /= ul;
		// Already of unit length, as the axis and u are unit vectors at right angles.
		const f32 v[3] = {axis[1] * u[2] - axis[2] * u[1], axis[2] * u[0] - axis[0] * u[2], axis[0] * u[1] - axis[1] * u[0]};
		// The point at the fraction aT of the segment and at anAngle, in radians, around it.
		auto at = [&](f32 aT, f32 anAngle) {
			const f32 cu = std::cos(anAngle) * aRadius;
			const f32 sv = std::sin(anAngle) * aRadius;
			return QC_Vector3<f32>(aFrom[0] + (aTo[0] - aFrom[0]) * aT + u[0] * cu + v[0] * sv,
				aFrom[1] + (aTo[1] - aFrom[1]) * aT + u[1] * cu + v[1] * sv,
				aFrom[2] + (aTo[2] - aFrom[2]) * aT + u[2] * cu + v[2] * sv);
		};
		// A twentieth of a full turn, 2 pi / 20, so that k = 20 closes the ring.
		constexpr f32 step = 0.31415927f;
		// Six rings of 20 lines, with the four long lines below, make 124 lines for one cylinder.
		for (s32 ring = 0; ring <= 5; ++ring)
			for (s32 k = 0; k < 20; ++k)
				aRenderer.AddLine(at(0.2f * f32(ring), step * f32(k)), at(0.2f * f32(ring), step * f32(k + 1)), aColor, aColor);
		for (s32 k = 0; k < 20; k += 5)
			aRenderer.AddLine(at(0.0f, step * f32(k)), at(1.0f, step * f32(k)), aColor, aColor);
	}
}

void TV3D_ShadowManager::FormatScissorStats(char* aText, s32 aSize) const
{
	// With no room at all, not even the terminator may be written.
	if (aSize <= 0)
		return;
	aText[0] = 0;
	s32 used = 0;
	for (s32 i = 0; i < SCISSOR_BANDS && used < aSize; ++i)
		if (myScissorCounts[i] > 0)
		{
			const s32 wrote = std::snprintf(aText + used, std::size_t(aSize - used), "(%d: %d), ", i, myScissorCounts[i]);
			if (wrote < 0)
				break;
			// snprintf returns the length it wanted, which may be more than it wrote. The cap
			// keeps the position on the terminator: with a size of 10, "(0: 12), " takes 9
			// characters, and later bands get one byte, enough for the terminator alone.
			used = std::min(aSize - 1, used + wrote);
		}
}

void TV3D_ShadowManager::RenderOverdrawDebug(
	TV3D_ShadowManager* aManager, const TV3D_ShadowLight& aLight, f32 anAlpha, s32 aMaxLayers, QR_Texture* aTarget)
{
	QR_Render* renderer = QR_Render::ourRenderer;
	if (!aManager || !aManager->myRenderer || !renderer)
		return;
	TV3D_ShadowStencilRenderer& stencil = *aManager->myRenderer;
	// Has to be set around the whole sequence, from the clear to the drawing of the result, and
	// reset before ordinary shadows are drawn again.
	stencil.myOverdrawDebugFlag = true;
	locSetOverdrawConstants(*renderer, anAlpha, aMaxLayers);
	// The size comes from the given target, else from the renderer's current target, else from its
	// settings.
	const s32 width = aTarget ? aTarget->myWidth : renderer->myRenderTarget ? renderer->myRenderTarget->myWidth
																			 : renderer->mySettings.myWidth;
	const s32 height = aTarget ? aTarget->myHeight : renderer->myRenderTarget ? renderer->myRenderTarget->myHeight
																			   : renderer->mySettings.myHeight;
	stencil.ClearTarget(width, height);
	(void)renderer->SetRenderStates(QR_RenderStates(), QR_RENDERSTATES_ALL);
	// Builds the render list from the queue again, so the queue must still hold the frame's
	// entries at this point.
	RenderStencil_Start(aManager, aLight);
	// The volumes add up in alpha with the depth test off; no fill.
	RenderStencil(aManager, aLight, 0, false);
	// Written again right before the result is drawn, so that it does not depend on what the
	// passes left in this constant.
	locSetOverdrawConstants(*renderer, anAlpha, aMaxLayers);
	stencil.DrawOverdrawResult(aTarget);
	stencil.myOverdrawDebugFlag = false;
	// The entries were kept for this view only; left in the queue they would be started again with
	// the next frame's.
	aManager->myQueue.clear();
}

void TV3D_ShadowManager::DrawDebugBounds(TV3D_ShadowManager* aManager, const TV3D_ShadowLight& aLight)
{
	(void)aLight;
	QR_Render* renderer = QR_Render::ourRenderer;
	if (!aManager || !renderer)
		return;
	// Works on the render list and the view of the last RenderStencil_Start, so it has to run
	// after that call.
	locForVisible(aManager->myRenderList, [&](const TV3D_ShadowRenderEntry& anEntry, TV3D_ShadowStencilInstance& anInstance) {
		f32 centre[3];
		f32 end[3];
		f32 radius = 0.0f;
		if (!PrivSweep(anEntry, centre, end, radius))
			return;
		const f32 middle[3] = {0.5f * (centre[0] + end[0]), 0.5f * (centre[1] + end[1]), 0.5f * (centre[2] + end[2])};
		const f32 d[3] = {end[0] - centre[0], end[1] - centre[1], end[2] - centre[2]};
		// The smallest sphere around the whole sweep: its middle, and the radius plus half the
		// length. A radius of 2 swept over 10 gives 7.
		const f32 swept = radius + 0.5f * std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
		if (PrivCulled(aManager->myView, middle, swept))
			return;
		locCylinder(*renderer, centre, end, radius, locRed);
		// A radius of 0 means that the instance's own sphere was not measured, so there is nothing
		// to show beside the red cylinder.
		if (anInstance.mySphereRadius > 0.0f)
			locCylinder(*renderer, centre, end, anInstance.mySphereRadius, locGreen);
	});
}

void TV3D_ShadowManager::DrawDebugGeometry(TV3D_ShadowManager* aManager, const TV3D_ShadowLight& aLight)
{
	(void)aLight;
	QR_Render* renderer = QR_Render::ourRenderer;
	if (!aManager || !renderer)
		return;
	locForVisible(aManager->myRenderList, [&](const TV3D_ShadowRenderEntry& anEntry, TV3D_ShadowStencilInstance& anInstance) {
		const std::vector<TV3D_ShadowStencilPart>& parts = anInstance.GetStencilTemplate()->GetParts();
		const s32 first = anEntry.myPart >= 0 ? anEntry.myPart : 0;
		// A part of -1 covers the whole list. An index past the end gives an empty range instead
		// of a read outside the array.
		const s32 last = anEntry.myPart >= 0 ? std::min(anEntry.myPart + 1, s32(parts.size())) : s32(parts.size());
		for (s32 p = first; p < last; ++p)
		{
			const QC_Matrix44* source = anInstance.GetPartStates()[std::size_t(p)].mySource;
			if (!source)
				continue;
			const TV3D_ShadowStencilPart& part = parts[std::size_t(p)];
			// Places a part vertex in the world with the matrix's translation included, which the
			// shadow volumes' own vertices leave out.
			auto placed = [&](u16 aVertex) {
				const f32* l = &part.myPositions[std::size_t(aVertex) * 3];
				f32 w[3];
				for (s32 k = 0; k < 3; ++k)
					w[k] = l[0] * source->m[0][k] + l[1] * source->m[1][k] + l[2] * source->m[2][k] + source->m[3][k];
				return QC_Vector3<f32>(w[0], w[1], w[2]);
			};
			for (s32 f = 0; f < part.myFaceCount; ++f)
			{
				// Three indices per face. Faces are drawn on their own, so an edge shared by two
				// of them is drawn twice.
				const u16* corners = &part.myFaces[std::size_t(f) * 3];
				const QC_Vector3<f32> a = placed(corners[0]);
				const QC_Vector3<f32> b = placed(corners[1]);
				const QC_Vector3<f32> c = placed(corners[2]);
				renderer->AddLine(a, b, locRed, locRed);
				renderer->AddLine(b, c, locRed, locRed);
				renderer->AddLine(c, a, locRed, locRed);
			}
		}
	});
}
