// The heat-haze pass: distortion meshes sample a copy of the finished
// picture ("pl_3dview"). By myHeatHazeMode the copy is nothing (0), the
// screen rectangles the distortions cover, merged into a few (1), the whole
// picture when anything distorts (2) or the whole picture always (3).
#include "PL3D_World.h"
#include "PL3D_WorldConsole.h"
#include "PL3D_WorldFrame.h"

#include "PL3D_Distort_VShader.h"
#include "PL3D_WorldSpaceVertices.h"

#include "PLCO_GameOptions.h"
#include "QC_Debug.h"
#include "QR_Camera.h"
#include "QR_Mesh.h"
#include "QR_Render.h"
#include "QR_RenderStates.h"
#include "QR_Surface.h"
#include "QR_Texture.h"
#include "QR_VertexFormat.h"
#include "QR_View.h"

#include <algorithm>
#include <cstring>

namespace
{
	constexpr s32 HEAT_HAZE_MERGE_WASTE = 40000;

	s64 locArea(const PL3D_World::HeatHazeRect& aRect)
	{
		return s64(aRect.myRight - aRect.myLeft) * s64(aRect.myBottom - aRect.myTop);
	}

	bool locContains(const PL3D_World::HeatHazeRect& anOuter, const PL3D_World::HeatHazeRect& anInner)
	{
		return anOuter.myLeft <= anInner.myLeft && anOuter.myTop <= anInner.myTop && anOuter.myRight >= anInner.myRight
			&& anOuter.myBottom >= anInner.myBottom;
	}

	// Removes a rectangle by moving the last one into its place.
	void locRemove(QC_GrowingArray<PL3D_World::HeatHazeRect>& aRects, s32 anIndex)
	{
		const s32 last = aRects.Count() - 1;
		if (anIndex != last)
			aRects[anIndex] = aRects[last];
		(void)aRects.SetSize(last);
	}

	const PLCO_GameOptions& locOptions()
	{
		static const PLCO_GameOptions defaults;
		return PL3D_World::ourGraphicsOptions ? *PL3D_World::ourGraphicsOptions : defaults;
	}

	// One vertex of a drawn distortion: its place in the world, white, and
	// where it lies in the copy (0 to 1 across and down).
	struct locDistortVertex
	{
		f32 myPosition[3];
		u32 myColor;
		f32 myCopyUV[2];
	};
	static_assert(sizeof(locDistortVertex) == 24, "the world-space vertex of the default shader");

	const char* const locHeatHazeSurface = "surfaces/game/postfx_heathaze.sur";
}

PL3D_Marker::PL3D_Marker(const wchar_t* aText)
{
	if (QR_Render::ourRenderer)
		QR_Render::ourRenderer->BeginPerfEvent(0xFFFFFFFFu, aText);
}

PL3D_Marker::~PL3D_Marker()
{
	if (QR_Render::ourRenderer)
		QR_Render::ourRenderer->EndPerfEvent();
}

void PL3D_World::PrivSetUpHeatHaze()
{
	myHeatHazeWidth = 0;
	myHeatHazeHeight = 0;
	if (!myPostFXFlag || my3DViewTexture || ourScreenWidth <= 0 || ourScreenHeight <= 0 || !QR_Render::ourRenderer)
		return;
	myHeatHazeWidth = ourScreenWidth;
	myHeatHazeHeight = ourScreenHeight;
	QR_TexturePicture picture;
	picture.myWidth = myHeatHazeWidth;
	picture.myHeight = myHeatHazeHeight;
	// The screen's own size where the device allows it (the copy is then
	// a plain copy, not a filtered stretch), else the rounded size.
	my3DViewTexture = QR_Texture::GetTexture(
		"pl_3dview", nullptr, QR_ALPHA_OPAQUE, QR_TEXTURE_RENDER_TARGET | QR_TEXTURE_EXACT_SIZE, &picture, -1);
	if (!my3DViewTexture)
		my3DViewTexture =
			QR_Texture::GetTexture("pl_3dview", nullptr, QR_ALPHA_OPAQUE, QR_TEXTURE_RENDER_TARGET, &picture, -1);
	if (my3DViewTexture && !myHeatHazeSurface)
	{
		// The surface samples the copy in its first slot.
		QR_TextureOverride copy;
		copy.myFrameNames.push_back("pl_3dview");
		copy.myFrameCount = 1;
		myHeatHazeSurface = QR_Surface::GetSurfaceInstance(locHeatHazeSurface, 1, &copy);
		if (!myHeatHazeSurface)
			QC_ERROR("TECHTEAM: heat haze surface %s could not be made", locHeatHazeSurface);
	}
}

void PL3D_World::PrivCopyWholeView()
{
	myHeatHazePixelCount = 0;
	myHeatHazeRectCount = 0;
	if (!my3DViewTexture || !QR_Render::ourRenderer)
		return;
	(void)QR_Render::ourRenderer->BackbufferToTexture(my3DViewTexture, nullptr);
	myHeatHazePixelCount = myHeatHazeWidth * myHeatHazeHeight;
	myHeatHazeRectCount = 1;
}

void PL3D_World::RenderDistortions()
{
	QC_GrowingArray<PL3D_DistortItem>& queue = PL3D_DistortionList::Items();
	// 1.
	if (myPostFXFlag && locOptions().myPostFXHeatHazeFlag.myValue)
	{
		// 2. The copy.
		PL3D_ReadyList(myHeatHazeRects, 16);
		switch (myHeatHazeMode)
		{
		case 3:
			PrivCopyWholeView();
			break;
		case 0:
			myHeatHazePixelCount = 0;
			myHeatHazeRectCount = 0;
			break;
		case 1:
			(void)myHeatHazeRects.SetSize(0);
			// The particle layer keeps no distortion emitters in the views
			// yet: the queued meshes are all that distorts.
			GatherQueuedDistortionRects();
			if (myHeatHazeRects.Count() > HEAT_HAZE_MAX_RECTS)
				PrivCopyWholeView();
			else
				CopyDistortionRects();
			break;
		case 2:
			if (queue.Count() == 0)
			{
				myHeatHazePixelCount = 0;
				myHeatHazeRectCount = 0;
			}
			else
				PrivCopyWholeView();
			break;
		default:
			break;
		}
		// 3. The distortions go into the multisampled picture.
		if (PL3D_RenderTuning::ourTuning.myNonAAPostFxFlag && QR_Render::ourRenderer)
			(void)QR_Render::ourRenderer->ResolveScreen(false, true);
		// 4.
		if (QR_Render::ourRenderer)
			(void)QR_Render::ourRenderer->SetRenderStates(QR_RenderStates(), -1);
		if (queue.Count() > 0)
		{
			PL3D_Marker marker(L"Render distortions");
			DrawQueuedDistortionMeshes();
		}
	}
	// 5.
	PL3D_DistortionList::Clear();
}

void PL3D_World::GatherQueuedDistortionRects()
{
	const QR_View* view = QR_View::ourCurrentView ? QR_View::ourCurrentView : myView;
	if (!view)
		return;
	const QC_Matrix44& viewProjection = view->myViewProjection;
	const f32 width = f32(myHeatHazeWidth);
	const f32 height = f32(myHeatHazeHeight);
	// A point's pixel in the copy; false behind the camera.
	const auto project = [&](f32 aX, f32 aY, f32 aZ, s32& aPixelX, s32& aPixelY) {
		const f32 point[4] = {aX, aY, aZ, 1.0f};
		f32 clip[4];
		viewProjection.MultiplyVector4(point, clip);
		if (clip[3] <= 0.0f)
			return false;
		aPixelX = s32(((clip[0] / clip[3]) + 1.0f) * 0.5f * width);
		aPixelY = s32((0.5f - (clip[1] / clip[3]) * 0.5f) * height);
		return true;
	};
	for (const PL3D_DistortItem& item : PL3D_DistortionList::Items())
	{
		if (!item.myMesh)
			continue;
		const f32 s = 1.15f * item.myMesh->myRadius;
		const f32* p = item.myWorldPosition;
		s32 left = 0, top = 0, right = 0, bottom = 0;
		if (project(p[0] - s, p[1] + s, p[2], left, top) && project(p[0] + s, p[1] - s, p[2], right, bottom))
			AddDistortionRect(left, top, right, bottom);
		if (myHeatHazeRects.Count() > HEAT_HAZE_MAX_RECTS)
			return;
	}
}

void PL3D_World::AddDistortionRect(s32 aLeft, s32 aTop, s32 aRight, s32 aBottom)
{
	PL3D_ReadyList(myHeatHazeRects, 16);
	// 1. Clipped to the copy.
	HeatHazeRect rect{std::max(aLeft, 0), std::max(aTop, 0), std::min(aRight, myHeatHazeWidth),
		std::min(aBottom, myHeatHazeHeight)};
	if (rect.myLeft >= rect.myRight || rect.myTop >= rect.myBottom)
		return;
	// 2.
	for (s32 i = myHeatHazeRects.Count() - 1; i >= 0; --i)
		if (locContains(myHeatHazeRects[i], rect))
			return;
	// 3.
	for (s32 i = myHeatHazeRects.Count() - 1; i >= 0; --i)
		if (locContains(rect, myHeatHazeRects[i]))
			locRemove(myHeatHazeRects, i);
	// 4. Merging, the grown rectangle going on against the next held one.
	for (s32 i = myHeatHazeRects.Count() - 1; i >= 0; --i)
	{
		const HeatHazeRect& held = myHeatHazeRects[i];
		const HeatHazeRect both{std::min(held.myLeft, rect.myLeft), std::min(held.myTop, rect.myTop),
			std::max(held.myRight, rect.myRight), std::max(held.myBottom, rect.myBottom)};
		const bool overlapFlag = held.myLeft < rect.myRight && rect.myLeft < held.myRight && held.myTop < rect.myBottom
			&& rect.myTop < held.myBottom;
		if (overlapFlag || locArea(both) < locArea(held) + locArea(rect) + HEAT_HAZE_MERGE_WASTE)
		{
			locRemove(myHeatHazeRects, i);
			rect = both;
		}
	}
	// 5.
	(void)myHeatHazeRects.Add(rect);
}

void PL3D_World::CopyDistortionRects()
{
	myHeatHazePixelCount = 0;
	myHeatHazeRectCount = 0;
	QR_Render* renderer = QR_Render::ourRenderer;
	const QR_View* view = QR_View::ourCurrentView ? QR_View::ourCurrentView : myView;
	if (!renderer || !my3DViewTexture || !view || myHeatHazeWidth <= 0 || myHeatHazeHeight <= 0)
		return;
	const s32 viewWidth = view->myCamera.myViewportWidth;
	const s32 viewHeight = view->myCamera.myViewportHeight;
	for (s32 i = myHeatHazeRects.Count() - 1; i >= 0; --i)
	{
		const HeatHazeRect& rect = myHeatHazeRects[i];
		// The source rectangle in the view's pixels goes to the same place of
		// the copy, in the copy's pixels (where the distortion meshes sample
		// it), leaving the rest of the copy as it is.
		const s32 source[4] = {rect.myLeft * viewWidth / myHeatHazeWidth, rect.myTop * viewHeight / myHeatHazeHeight,
			rect.myRight * viewWidth / myHeatHazeWidth, rect.myBottom * viewHeight / myHeatHazeHeight};
		const s32 copyWidth = my3DViewTexture->myWidth > 0 ? my3DViewTexture->myWidth : myHeatHazeWidth;
		const s32 copyHeight = my3DViewTexture->myHeight > 0 ? my3DViewTexture->myHeight : myHeatHazeHeight;
		const s32 destination[4] = {rect.myLeft * copyWidth / myHeatHazeWidth, rect.myTop * copyHeight / myHeatHazeHeight,
			rect.myRight * copyWidth / myHeatHazeWidth, rect.myBottom * copyHeight / myHeatHazeHeight};
		(void)renderer->BackbufferToTexture(my3DViewTexture, source, destination);
		++myHeatHazeRectCount;
		myHeatHazePixelCount += (rect.myRight - rect.myLeft) * (rect.myBottom - rect.myTop);
	}
}

void PL3D_World::DrawQueuedDistortionMeshes()
{
	QR_Render* renderer = QR_Render::ourRenderer;
	if (!renderer)
		return;
	if (myRenderStates[2])
		(void)renderer->SetRenderStates(*myRenderStates[2], -1);
	// The meshes are drawn where they stand, in world space, through the
	// default vertex shader; the heat-haze surface samples the copy at each
	// vertex's place in it, displaced.
	QR_VertexShaderEntry* entry = PL3D_BeginWorldSpaceVertices();
	if (myHeatHazeSurface)
		renderer->SetObjectConstants(myHeatHazeSurface, 0xFFFFFFFFu, QR_Render::ourRendererTime, -1);
	for (const PL3D_DistortItem& item : PL3D_DistortionList::Items())
	{
		QR_Mesh* mesh = item.myMesh;
		const u8* source = mesh ? QR_Mesh::GetVertexData(mesh) : nullptr;
		if (!source || !mesh->myIndexData || mesh->myVertexCount == 0 || mesh->myIndexCount < 3
			|| mesh->myVertexSize < 12 || !(mesh->myVertexFormat & QR_VERTEXFLAG_XYZ))
			continue;
		void* vertexPointer = nullptr;
		u16* indices = nullptr;
		s32 baseVertex = 0;
		if (!renderer->DrawWithBaseIndex(s32(sizeof(locDistortVertex)), &vertexPointer, s32(mesh->myVertexCount),
				&indices, s32(mesh->myIndexCount), &baseVertex))
			break;
		const f32* world = item.myWorldMatrix;
		const f32* viewProjection = item.myViewProjection;
		locDistortVertex* vertices = static_cast<locDistortVertex*>(vertexPointer);
		for (u32 v = 0; v < mesh->myVertexCount; ++v)
		{
			f32 local[3];
			std::memcpy(local, source + size_t(v) * mesh->myVertexSize, sizeof(local));
			locDistortVertex& out = vertices[v];
			for (s32 c = 0; c < 3; ++c)
				out.myPosition[c] = local[0] * world[c] + local[1] * world[4 + c] + local[2] * world[8 + c] + world[12 + c];
			out.myColor = 0xFFFFFFFFu;
			f32 clip[4];
			for (s32 c = 0; c < 4; ++c)
				clip[c] = out.myPosition[0] * viewProjection[c] + out.myPosition[1] * viewProjection[4 + c]
					+ out.myPosition[2] * viewProjection[8 + c] + viewProjection[12 + c];
			const f32 w = clip[3] > 1.0e-4f ? clip[3] : 1.0e-4f;
			out.myCopyUV[0] = (clip[0] / w + 1.0f) * 0.5f;
			out.myCopyUV[1] = 0.5f - (clip[1] / w) * 0.5f;
		}
		for (u32 i = 0; i < mesh->myIndexCount; ++i)
		{
			const u32 index = mesh->myIndexData[i] < mesh->myVertexCount ? mesh->myIndexData[i] : 0;
			indices[i] = u16(u32(baseVertex) + index);
		}
		renderer->DrawIndexedBuffers(QR_PRIM_TRIANGLE_LIST, s32(mesh->myVertexCount), s32(mesh->myIndexCount) / 3);
	}
	PL3D_EndWorldSpaceVertices(entry);
}
