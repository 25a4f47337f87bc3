/*
 * Renders a widget's one or two camera views into a frame cache of its own and later draws that
 * cache on screen with tint, flash, labels and focus button. UpdateFrameCache does the rendering
 * when the refresh countdown is out and restarts it; DrawFrame shows the cache and counts down by
 * one, so the refresh rate depends on both being called. The cameras come from GetCamera and
 * GetSecondCamera, which JumpTo also uses to send the main camera to the view shown. The player's
 * state is reached through the links.
 */
#include "TVNP_ProducerCameraWidget.h"

#include "PL3D_Render.h"
#include "PLP_CameraManager.h"
#include "PLP_TvnCamera.h"
#include "QC_Hash.h"
#include "QG_GuiDrawer.h"
#include "QR_Camera.h"
#include "TV3D_CameraHelpers.h"
#include "TVNP_ProducerCameraLinks.h"
#include "TVNP_ProducerCameraState.h"
#include "TVNP_ProducerGuiHandler.h"
#include "TVNP_ProducerViewRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
	const char* const locSmallFontName = "TVNP_ProducerCameraWidget::mySmallFontIndex";
	const char* const locNumberFontName = "VornholdPlayerNameFont";

	const TVNP_ProducerCameraLinks& locNoLinks()
	{
		// One shared set of empty hooks stands in when the creation record has no links, so
		// myLinks is not null and the methods test just the single hooks.
		static const TVNP_ProducerCameraLinks links;
		return links;
	}
}

void TVNP_ProducerCameraWidget::PlaceRenderCamera(QR_Camera& aCamera, const TVNP_ProducerCameraState& aState,
	const s32 (&aViewport)[4])
{
	const f32 position[3] = {aState.myPosition.x, aState.myPosition.y, aState.myPosition.z};
	// Heading goes before pitch here, the reverse of SetPitchAndHeading.
	PL3D_Render::PlaceCamera(aCamera, position, aState.myHeading, aState.myPitch);
	TV3D_CameraHelpers::SetViewport(aCamera, aViewport[0], aViewport[1], aViewport[2], aViewport[3]);
	// The state holds degrees and the camera takes radians: 90 becomes about 1.5708.
	TV3D_CameraHelpers::SetFieldOfView(aCamera, aState.myFov * 3.1415927f / 180.0f);
}

TVNP_ProducerCameraWidget::TVNP_ProducerCameraWidget(const CreateInfo& anInfo)
	: QG_Widget(anInfo.myId, anInfo.myGui)
	, myCreateInfoValue(anInfo.myValue)
	, myLinks(anInfo.myLinks ? anInfo.myLinks : &locNoLinks())
{
	(void)Setup(nullptr, anInfo.myRect[0], anInfo.myRect[1], anInfo.myRect[2], anInfo.myRect[3], false, QC_Str<char16_t>(),
		QC_Str<char>());
	// The font indices are shared by all widgets. The first widget built while a drawer exists
	// registers the small font; without a drawer the index stays negative and the next widget
	// tries again.
	if (ourSmallFontIndex < 0)
	{
		if (QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance())
		{
			(void)drawer->AddFont(QC_HashString(locSmallFontName), 18, 255, 255, 255, false);
			ourSmallFontIndex = FontNameToIndex(locSmallFontName);
			ourNumberFontIndex = FontNameToIndex(locNumberFontName);
		}
	}
}

TVNP_ProducerCameraWidget::~TVNP_ProducerCameraWidget()
{
	// The cache goes back to the renderer that made it, which must therefore outlive the widget.
	if (myFrameCacheOwner)
		myFrameCacheOwner->ReleaseFrameCache(myFrameCache, myFrameCacheSurface);
}

bool TVNP_ProducerCameraWidget::JumpTo(s32 aCamera)
{
	TVNP_ProducerCameraState state;
	if (!(aCamera == 0 ? GetCamera(state) : GetSecondCamera(state)))
		return false;
	// Switched before the main camera is looked up, so the strategic map follows the view even
	// when there is no main camera to move, and the jump still counts as done.
	if (myLinks->myToggleMegamap)
		myLinks->myToggleMegamap(state.myMegamapFlag != 0, 0.5f);
	PLP_TvnCamera* camera = PrivMainCamera();
	if (!camera)
		return true;
	// Stopped before the move so that a running orbit does not go on from the new place, and again
	// after it so that the camera is left without scripted motion. The state's field of view is
	// not passed on.
	camera->StopScriptedMotion(true);
	camera->SetPosition(state.myPosition, false, false, true);
	camera->SetPitchAndHeading(state.myPitch, state.myHeading);
	camera->StopScriptedMotion(true);
	return true;
}

void TVNP_ProducerCameraWidget::GetTint(f32 (&aColourOut)[4])
{
	aColourOut[0] = aColourOut[1] = aColourOut[2] = aColourOut[3] = 1.0f;
}

void TVNP_ProducerCameraWidget::GetFlashColour(f32 (&aColourOut)[4])
{
	// Alpha 0 makes DrawFrame leave the flash out.
	aColourOut[0] = aColourOut[1] = aColourOut[2] = 1.0f;
	aColourOut[3] = 0.0f;
}

u32 TVNP_ProducerCameraWidget::ToArgb(const f32 (&aColour)[4])
{
	// Rounds to the nearest step and clamps, so 0.5 gives 128 and 1.2 gives 255. The input order
	// is red, green, blue, alpha: {1, 0.5, 0, 1} becomes 0xFFFF8000.
	auto byte = [](f32 aValue) { return u32(std::clamp(std::floor(aValue * 255.0f + 0.5f), 0.0f, 255.0f)); };
	return byte(aColour[3]) << 24 | byte(aColour[0]) << 16 | byte(aColour[1]) << 8 | byte(aColour[2]);
}

void TVNP_ProducerCameraWidget::ToPixels(f32 aLeft, f32 aTop, f32 aRight, f32 aBottom, s32 aWidth, s32 aHeight,
	s32 (&aRectOut)[4])
{
	// The result is x, y, width and height, not right and bottom. The size is rounded from the
	// difference of the edges, not from the rounded edges: at width 1366, 0.25 to 0.5 gives x 342
	// and width 342, ending at 684 although the right edge itself is at 683.
	const f32 w = f32(aWidth);
	const f32 h = f32(aHeight);
	aRectOut[0] = s32(std::floor(w * aLeft + 0.5f));
	aRectOut[1] = s32(std::floor(h * aTop + 0.5f));
	aRectOut[2] = s32(std::floor(w * (aRight - aLeft) + 0.5f));
	aRectOut[3] = s32(std::floor(h * (aBottom - aTop) + 0.5f));
}

void TVNP_ProducerCameraWidget::GetSplitRows(s32 aHeight, s32 (&anUpperOut)[2], s32 (&aLowerOut)[2])
{
	// Leaves a gap of 5 or 6 rows between two halves of equal height. Height 100 gives rows 0 to
	// 47 and 53 to 100, height 101 gives 0 to 48 and 53 to 101. At 6 rows or fewer both halves are
	// empty.
	const s32 u = std::max((aHeight - 5) / 2, 0);
	anUpperOut[0] = 0;
	anUpperOut[1] = u;
	aLowerOut[0] = aHeight - u;
	aLowerOut[1] = aHeight;
}

void TVNP_ProducerCameraWidget::SetNumber(s32 aNumber)
{
	// The test for empty text lets the first call build the text even when the number equals the
	// initial one.
	if (aNumber == myNumber && !myNumberText.IsEmpty())
		return;
	myNumber = aNumber;
	char text[16];
	std::snprintf(text, sizeof(text), "%i", aNumber);
	char16_t wide[16];
	size_t i = 0;
	for (; text[i] && i + 1 < sizeof(wide) / sizeof(wide[0]); ++i)
		wide[i] = char16_t(text[i]);
	wide[i] = 0;
	myNumberText = wide;
}

void TVNP_ProducerCameraWidget::UpdateFrameCache()
{
	UpdateFrameCache(TVNP_ProducerViewRenderer::GetDefault());
}

void TVNP_ProducerCameraWidget::UpdateFrameCache(TVNP_ProducerViewRenderer& aRenderer)
{
	// Without a target size the countdown and the dirty mark are left alone, so the widget stays
	// due.
	s32 targetWidth = 0, targetHeight = 0;
	if (!aRenderer.GetTargetSize(targetWidth, targetHeight))
		return;
	// 1. The pixel rectangle.
	s32 pixels[4];
	ToPixels(myX, myY, myX + myWidth, myY + myHeight, targetWidth, targetHeight, pixels);
	// 2. Due: the broadcast picture every frame, the others when their
	// countdown is out (the schedule makes a dirty widget due first).
	if (!myDivizizarFlag && myRefreshCountdown != 0)
		return;
	// 3. and 4. The answering cameras, the second in the first's place when
	// it answers alone.
	TVNP_ProducerCameraState states[2];
	s32 count = 0;
	if (GetCamera(states[count]))
		++count;
	if (GetSecondCamera(states[count]))
		++count;
	// Either flag ends the widget's turn in step 8: doneFlag when there is nothing to render now,
	// copiedFlag when the views were rendered.
	bool doneFlag = false;
	bool copiedFlag = false;
	if (count == 0 && !myDivizizarFlag)
		doneFlag = true;
	else
	{
		// 5. A frame cache of the pixel size.
		if (pixels[2] > 0 && pixels[3] > 0 &&
			(!myFrameCache || myFrameCacheSize[0] != pixels[2] || myFrameCacheSize[1] != pixels[3]))
		{
			// The old cache is released before the new one is made, and the pointers are cleared
			// in between, so a failed creation leaves no pointer to a released cache. The size is
			// recorded on success alone.
			if (myFrameCacheOwner)
				myFrameCacheOwner->ReleaseFrameCache(myFrameCache, myFrameCacheSurface);
			myFrameCache = nullptr;
			myFrameCacheSurface = nullptr;
			myFrameCacheOwner = nullptr;
			char name[64];
			std::snprintf(name, sizeof(name), "TVNP_ProducerCameraWidget::myFrameCache: %i", GetId());
			if (aRenderer.CreateFrameCache(name, pixels[2], pixels[3], myFrameCache, myFrameCacheSurface))
			{
				myFrameCacheOwner = &aRenderer;
				myFrameCacheSize[0] = pixels[2];
				myFrameCacheSize[1] = pixels[3];
			}
		}
		// 6. The broadcast picture is copied in by the producer screen. A
		// cache that cannot be made (or a picture of no pixels) waits for the
		// widget's next turn, so that it does not hold up the others.
		if (!myFrameCache || (myFrameCache && SkipFrameCacheRender()))
			doneFlag = true;
		// 7. Each camera into its rows of the frame cache.
		else if (count > 0)
		{
			const QR_Camera* world = aRenderer.GetWorldCamera();
			// Without a world there is nothing to render until its next turn.
			doneFlag = !world;
			if (world)
			{
				s32 rows[2][2] = {{0, pixels[3]}, {0, 0}};
				if (count == 2)
					GetSplitRows(pixels[3], rows[0], rows[1]);
				const f32 lod = (myWidth + myHeight) * 0.5f;
				for (s32 i = 0; i < count; ++i)
				{
					// The viewport is in target pixels, the destination below in cache pixels. For
					// pixels {100, 200, 320, 101} and two cameras, the second view is rendered at
					// {100, 253, 320, 48} and copied to {0, 53, 320, 48}.
					const s32 viewport[4] = {pixels[0], pixels[1] + rows[i][0], pixels[2], rows[i][1] - rows[i][0]};
					if (viewport[3] <= 0)
						continue;
					// Each view starts from a fresh copy of the world camera, so nothing set for
					// the first view carries over to the second and the world's own camera is
					// unchanged.
					QR_Camera camera = *world;
					PlaceRenderCamera(camera, states[i], viewport);
					const bool megamapFlag = states[i].myMegamapFlag != 0;
					// Switches when the view needs the other map state than the one shown, and
					// when all three hooks are set. The answer is kept in a variable because the
					// end call must pair with the begin call, whatever the state reads in between.
					const bool switchFlag = myLinks->myIsMegamapShown && myLinks->myBeginMegamapRender &&
						myLinks->myEndMegamapRender && myLinks->myIsMegamapShown() != megamapFlag;
					if (switchFlag)
						myLinks->myBeginMegamapRender(megamapFlag);
					aRenderer.RenderView(camera, lod);
					if (switchFlag)
						myLinks->myEndMegamapRender();
					const s32 destination[4] = {0, rows[i][0], pixels[2], rows[i][1] - rows[i][0]};
					aRenderer.CopyToFrameCache(myFrameCache, viewport, destination);
				}
				// Neither view writes the gap between the halves, so it is cleared here; at 100
				// rows these are rows 47 to 53.
				if (count == 2 && rows[1][0] > rows[0][1])
				{
					const s32 strip[4] = {pixels[0], pixels[1] + rows[0][1], pixels[2], rows[1][0] - rows[0][1]};
					const s32 destination[4] = {0, rows[0][1], pixels[2], rows[1][0] - rows[0][1]};
					aRenderer.ClearFrameCacheRect(myFrameCache, strip, destination);
				}
				copiedFlag = true;
			}
		}
	}
	// 8.
	if (copiedFlag || doneFlag)
	{
		myRefreshCountdown = myRefreshPeriod;
		myDirtyFlag = false;
	}
}

void TVNP_ProducerCameraWidget::DrawFrame(const f32 (&aRect)[4])
{
	DrawFrame(aRect, TVNP_ProducerViewRenderer::GetDefault());
}

void TVNP_ProducerCameraWidget::DrawFrame(const f32 (&aRect)[4], TVNP_ProducerViewRenderer& aRenderer)
{
	s32 width = 0, height = 0;
	if (myFrameCache && myFrameCacheSurface && aRenderer.GetTargetSize(width, height))
	{
		// aRect is x, y, width and height in screen fractions, while the quad below takes left,
		// top, right and bottom in pixels.
		const f32 x = std::round(aRect[0] * f32(width));
		const f32 y = std::round(aRect[1] * f32(height));
		const f32 w = std::round(aRect[2] * f32(width));
		const f32 h = std::round(aRect[3] * f32(height));
		// Whole pixels: the sprite puts the corners on the pixel grid itself.
		const f32 quad[4] = {x, y, x + w, y + h};
		f32 tint[4];
		GetTint(tint);
		aRenderer.DrawQuad(myFrameCacheSurface, quad, ToArgb(tint), myFrameCacheSize[0], myFrameCacheSize[1]);
		f32 flash[4];
		GetFlashColour(flash);
		if (flash[3] > 0.0f)
		{
			if (QR_SurfaceInstance* surface = aRenderer.GetFlashSurface())
				aRenderer.DrawQuad(surface, quad, ToArgb(flash), 1, 1);
		}
	}
	// Counts down even when there was no cache to draw. After a refresh with period 3, three calls
	// bring it to 0 and the next UpdateFrameCache renders again.
	if (myRefreshCountdown > 0)
		--myRefreshCountdown;
}

void TVNP_ProducerCameraWidget::DrawLabels()
{
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	if (!drawer)
		return;
	const f32 rect[4] = {myX, myY, myX + myWidth, myY + myHeight};
	const f32 clip[4] = {0.0f, 0.0f, 1.0f, 1.0f};
	// The lower limit of 1 keeps a screen size of zero from causing a division by zero.
	const f32 pixelX = 1.0f / f32(std::max(drawer->GetScreenWidth(), 1));
	const f32 pixelY = 1.0f / f32(std::max(drawer->GetScreenHeight(), 1));
	const f32 line = ourSmallFontIndex >= 0 ? drawer->GetFontLineHeight(ourSmallFontIndex) : 0.0f;
	auto print = [&](s32 aFont, const QC_Str<char16_t>& aText, u32 aColour, f32 anAlignX, f32 anAlignY, f32 anOffsetX,
					 f32 anOffsetY) {
		if (!aText.IsEmpty())
			TVNP_ProducerGuiHandler::PrintAligned(rect, aFont, clip, aText.GetText(), aColour, anAlignX, anAlignY, anOffsetX,
				anOffsetY);
	};
	// Both variables are reused from label to label without a reset, so a getter that answers true
	// has to set text and colour.
	QC_Str<char16_t> text;
	u32 colour = 0xFFFFFFFF;
	if (GetCornerLabel(text, colour))
		print(ourSmallFontIndex, text, colour, 0.0f, 1.0f, 4.0f * pixelX, -4.0f * pixelY);
	// This label and the next are centred and moved half a line up and down, so they stack around
	// the middle of the picture.
	if (GetUpperLabel(text, colour))
		print(ourSmallFontIndex, text, colour, 0.5f, 0.5f, 0.0f, -0.5f * line);
	if (GetLowerLabel(text, colour))
		print(ourSmallFontIndex, text, colour, 0.5f, 0.5f, 0.0f, 0.5f * line);
	// White at alpha 0x99, which is 60 percent opaque.
	if (ourShowCameraNumbersFlag)
		print(ourNumberFontIndex, myNumberText, 0x99FFFFFF, 1.0f, 1.0f, -4.0f * pixelX, 0.0f);
}

void TVNP_ProducerCameraWidget::GetFocusButtonRect(f32 (&aRectOut)[4])
{
	s32 width = 1024, height = 768;
	if (QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance())
	{
		width = std::max(drawer->GetScreenWidth(), 1);
		height = std::max(drawer->GetScreenHeight(), 1);
	}
	// The widget's corner is rounded to a whole pixel before the 4 pixel inset, so the icon starts
	// on the pixel grid. At width 1000 an x of 0.1004 becomes pixel 100, then 104, which is 0.104.
	const f32 x = (std::round(myX * f32(width)) + 4.0f) / f32(width);
	const f32 y = (std::round(myY * f32(height)) + 4.0f) / f32(height);
	f32 buttonWidth = 0.0f, buttonHeight = 0.0f;
	if (!myLinks->myFocusButtonSize || !myLinks->myFocusButtonSize(buttonWidth, buttonHeight))
	{
		// An empty rectangle on the widget's corner tells HandleEvent that there is no button to
		// hit.
		aRectOut[0] = aRectOut[2] = myX;
		aRectOut[1] = aRectOut[3] = myY;
		return;
	}
	aRectOut[0] = x;
	aRectOut[1] = y;
	aRectOut[2] = x + buttonWidth;
	aRectOut[3] = y + buttonHeight;
}

void TVNP_ProducerCameraWidget::DrawFocusButton()
{
	QC_Vector3f focus;
	f32 size[2];
	if (!GetFocusPoint(focus) || !myLinks->myDrawFocusButton || !myLinks->myFocusButtonSize ||
		!myLinks->myFocusButtonSize(size[0], size[1]))
		return;
	f32 rect[4];
	// The same rectangle the click test uses, so the icon drawn and the area that reacts agree.
	GetFocusButtonRect(rect);
	myLinks->myDrawFocusButton(rect, IsMainCameraOrbitingHere());
}

bool TVNP_ProducerCameraWidget::IsMainCameraOrbitingHere()
{
	const PLP_TvnCamera* camera = PrivMainCamera();
	QC_Vector3f focus;
	// The owner id tells apart widgets that share a focus point. The centre must also equal the
	// present focus point exactly; once the focus point has moved, the orbit no longer counts as
	// this widget's and a click starts a new one.
	if (!camera || !camera->IsOrbiting() || camera->GetOrbitOwner() != GetId() || !GetFocusPoint(focus))
		return false;
	const QC_Vector3f& centre = camera->GetOrbitCentre();
	return centre.x == focus.x && centre.y == focus.y && centre.z == focus.z;
}

PLP_TvnCamera* TVNP_ProducerCameraWidget::PrivMainCamera() const
{
	PLP_CameraManager* manager = myLinks->myCameraManager ? myLinks->myCameraManager() : nullptr;
	return manager ? manager->GetMainCamera() : nullptr;
}

void TVNP_ProducerCameraWidget::PrivPlaceAboveFloor(TVNP_ProducerCameraState& aState) const
{
	// Raises the camera to the floor but does not lower it: with a floor of 25, a height of 10
	// becomes 25 and 40 stays.
	if (myLinks->myCameraFloor)
		aState.myPosition.y = std::max(aState.myPosition.y, myLinks->myCameraFloor(aState.myPosition.x, aState.myPosition.z));
	// Comes after the lift because the field of view is taken from the final position. Without a
	// main camera the state keeps the value it had.
	if (const PLP_TvnCamera* camera = PrivMainCamera())
		aState.myFov = camera->GetFovForHeight(aState.myPosition, false);
}
