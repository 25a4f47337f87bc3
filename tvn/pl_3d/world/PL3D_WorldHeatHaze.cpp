// The heat-haze pass: distortion meshes sample a copy of the finished
// picture ("pl_3dview"). By myHeatHazeMode the copy is nothing (0), the
// screen rectangles the distortions cover, merged into a few (1), the whole
// picture when anything distorts (2) or the whole picture always (3).
#include "PL3D_World.h"
#include "PL3D_WorldConsole.h"
#include "PL3D_WorldFrame.h"

#include "PL3D_Distort_VShader.h"

#include "PLCO_GameOptions.h"
#include "QR_Camera.h"
#include "QR_Mesh.h"
#include "QR_Render.h"
#include "QR_RenderStates.h"
#include "QR_Texture.h"
#include "QR_View.h"

#include <algorithm>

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

	const PLCO_GameOptions& locHeatHazeOptions()
	{
		static const PLCO_GameOptions defaults;
		return PL3D_World::ourGraphicsOptions ? *PL3D_World::ourGraphicsOptions : defaults;
	}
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
		myHeatHazeSurface = PL3D_DistortionList::CreateHeatHazeSurface();
}

void PL3D_World::PrivCopyWholeView()
{
	myHeatHazePixelCount = 0;
	myHeatHazeRectCount = 0;
	if (!my3DViewTexture || !QR_Render::ourRenderer)
		return;
	// A copy the post effects made of this very picture is not made again.
	if (!my3DViewFreshFlag)
		(void)QR_Render::ourRenderer->BackbufferToTexture(my3DViewTexture, nullptr);
	myHeatHazePixelCount = myHeatHazeWidth * myHeatHazeHeight;
	myHeatHazeRectCount = 1;
}

void PL3D_World::RenderDistortions()
{
	QC_GrowingArray<PL3D_DistortItem>& queue = PL3D_DistortionList::Items();
	// 1.
	if (myPostFXFlag && locHeatHazeOptions().myPostFXHeatHazeFlag.myValue)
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
	// The distortions drew over the picture: the copy is not this picture's.
	my3DViewFreshFlag = false;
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
	PL3D_DistortionList::Draw(myHeatHazeSurface, myRenderStates[2]);
}
