// The trees' frame walk: which trees are in view, their LOD, deformation and
// wind, and the billboard sector of the camera's heading.
#include "TV3D_SpeedTree.h"
#include "TV3D_SpeedTreeCells.h"
#include "TV3D_SpeedTreeForest.h"
#include "TV3D_SpeedTreeObject.h"
#include "TV3D_SpeedTreeTemplateData.h"

#include "QI_Time.h"
#include "QR_Render.h"

#include <algorithm>
#include <cmath>

void TV3D_SpeedTree::UpdateVisibility()
{
	for (s32 i = 0; i < myForests.Count(); ++i)
		if (myForests[i])
			myForests[i]->UpdateVisibility();
}

// The heading in eighths of a turn: 100 degrees gives 2, and -90 wraps to 270 and gives 6. The
// result runs from 0 to 8, not 7, because a positive whole turn counts as 360. A heading that is
// not finite gives 0.
s32 TV3D_SpeedTree::GetBillboardSector(f32 aHeading)
{
	if (!std::isfinite(aHeading))
		return 0;
	f32 h = std::fmod(aHeading, 360.0f);
	if (h < 0.0f)
		h += 360.0f;
	if (h == 0.0f && aHeading > 0.0f)
		h = 360.0f;
	return s32(h / 360.0f * 8.0f);
}

// The weight falls from 1 at the sector's start towards 0 at its end: at 100 degrees the start is
// 0.25 and the weight (0.375 - 0.2778) * 8 = 0.78. The wrapping must match GetBillboardSector's,
// or start and weight would belong to different sectors.
void TV3D_SpeedTree::GetBillboardSectorBlend(f32 aHeading, f32& aStartOut, f32& aWeightOut)
{
	f32 h = std::isfinite(aHeading) ? std::fmod(aHeading, 360.0f) : 0.0f;
	if (h < 0.0f)
		h += 360.0f;
	if (h == 0.0f && aHeading > 0.0f)
		h = 360.0f;
	aStartOut = f32(GetBillboardSector(aHeading)) * 0.125f;
	aWeightOut = (aStartOut + 0.125f - h / 360.0f) * 8.0f;
}

f32 TV3D_SpeedTree::GetBillboardSectorAngle(f32 aHeading)
{
	return f32(GetBillboardSector(aHeading)) * 0.125f * 360.0f;
}

// Alpha 1 gives the base and alpha 0 gives 255, so fading raises the reference: base 84 at alpha
// 0.5 gives 169.
s32 TV3D_SpeedTree::FadeAlphaReference(f32 anAlpha, f32 aBase)
{
	const f32 a = std::clamp(anAlpha, 0.0f, 1.0f);
	return std::clamp(s32(aBase + (1.0f - a) * (255.0f - aBase)), 0, 255);
}

void TV3D_SpeedTree::SetFadeAlphaReference(f32 anAlpha, f32 aBase)
{
	if (QR_Render::ourRenderer)
		QR_Render::ourRenderer->SetAlphaReference(FadeAlphaReference(anAlpha, aBase));
}

void TV3D_SpeedTreeForest::UpdateVisibility()
{
	TV3D_SpeedTree* manager = TV3D_SpeedTree::ourInstance;
	const s32 count = std::min({myTrees.Count(), myTreeStates.Count(), myTreeColorsA.Count(), myTreeColorsB.Count()});
	// The secondary view: only colour B's alpha.
	if (manager && manager->mySecondaryViewFlag)
	{
		for (s32 i = 0; i < count; ++i)
		{
			const bool hiddenFlag = myTreeStates[i] & (STATE_LEAFLESS | STATE_FALLEN | STATE_FADED);
			myTreeColorsB[i] = (myTreeColorsB[i] & 0x00FFFFFFu) | (hiddenFlag ? 0u : 0xFF000000u);
		}
		return;
	}
	const u32 frame = QI_Time::ourFrameCounter.load();
	// With a still camera an undrawn instance is walked once in five frames, staggered by index:
	// tree 7 in frames 7, 12 and 17. The signed 64-bit difference stays right while the index
	// exceeds the frame.
	const bool spreadFlag = manager && manager->myCameraStaticFlag && !manager->myForceUpdateFlag;
	TV3D_SpeedTreeTemplateData* lastOwn = nullptr;
	for (s32 i = 0; i < count; ++i)
	{
		TV3D_SpeedTreeObject* tree = myTrees[i];
		if (!tree)
			continue;
		u32& state = myTreeStates[i];
		// 1.
		if (spreadFlag && (state & STATE_INSTANCE) && !(state & STATE_DRAWN) && (s64(frame) - s64(i)) % 5 != 0)
		{
			// A skipped tree keeps its state word, so its in-view bit from the last walk still
			// counts for the template.
			if (lastOwn && (state & STATE_IN_VIEW))
				lastOwn->myVisibleThisFrameFlag = true;
			continue;
		}
		// 2.
		TV3D_SpeedTreeTemplateData* shared = tree->GetTemplate();
		// An own tree clears the flags that its instances then raise, so it must stand before them
		// in myTrees.
		if (!tree->IsInstance())
		{
			lastOwn = shared;
			if (shared)
			{
				shared->myVisibleThisFrameFlag = false;
				shared->myShadowVisibleThisFrameFlag = false;
			}
		}
		// STATE_FALLEN and STATE_INSTANCE are not recomputed here and must survive.
		state &= ~(STATE_DRAWN | STATE_IN_VIEW | STATE_NEAR | STATE_FADED | STATE_LEAFLESS);
		tree->myUpdatedThisFrameFlag = true;
		// 3. The visible flag is raised again for every walk.
		tree->myVisibleFlag = true;
		const bool inViewFlag = tree->IsVisible();
		if (inViewFlag || !tree->IsInstance())
			tree->UpdateLod();
		// 4.
		if (tree->myLod > 0.0f)
			state |= STATE_DRAWN;
		if (inViewFlag)
			state |= STATE_IN_VIEW;
		if (tree->myCell && TV3D_SpeedTreeCellCameraDistance(tree->myCell) < 600.0f)
			state |= STATE_NEAR;
		if (shared && inViewFlag)
			shared->myVisibleThisFrameFlag = true;
		// 5.
		if (inViewFlag)
		{
			// Runs before step 6 because it can change myFade, which is tested there.
			tree->UpdateDeformation(state);
			if (state & STATE_DRAWN)
				tree->UpdateWind();
			const u32 alpha = u32(std::clamp(tree->GetBillboardAlpha(), 0.0f, 1.0f) * 255.0f);
			myTreeColorsA[i] = (myTreeColorsA[i] & 0x00FFFFFFu) | (alpha << 24);
		}
		// 6.
		if (tree->myFade == 0.0f)
			state |= STATE_FADED;
		if (tree->myLeafAmount <= 0.1f)
			state |= STATE_LEAFLESS;
	}
}
