/*
 * Shows a darkened, blurred copy of the screen in place of the live view. Start and Stop only
 * record a request; PostFrame carries it out at the end of the frame, when the back buffer holds a
 * finished image to capture. While the picture is active, PreFrame steps the three fades, updates
 * the blur and draws the picture. myCapture stays unblurred, so each blur level is worked out from
 * it and only myTexture receives the result.
 */
#include "PL3D_PauseMode.h"
#include "PL3D_Overlays.h"

#include "PL3D_World.h"
#include "PL3D_WorldConsole.h"

#include "Ice.h"
#include "PLCO_GameOptions.h"
#include "QI_Time.h"
#include "QR_Camera.h"
#include "QR_Render.h"
#include "QR_RenderStates.h"
#include "QR_Surface.h"
#include "QR_Texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void PL3D_PauseMode::Fade::Step(f32 aStep)
{
	// A fade without time jumps to its target, which also keeps the division below away from zero.
	if (myRemaining <= 0.0f)
		myCurrent = myTarget;
	else if (myRemaining <= aStep)
	{
		// The last step lands exactly on the target, so no rounding remainder is left; SetBlur
		// relies on this.
		myCurrent = myTarget;
		myRemaining = 0.0f;
	}
	else
	{
		myCurrent += (myTarget - myCurrent) * aStep / myRemaining;
		myRemaining -= aStep;
	}
}

PL3D_PauseMode::PL3D_PauseMode(bool* aFreezeSwitch)
	: myFreezeSwitch(aFreezeSwitch)
{
	// The first instance keeps the place; the destructor clears it only for that one.
	if (!ourInstance)
		ourInstance = this;
}

PL3D_PauseMode::~PL3D_PauseMode()
{
	if (myActiveFlag && PL3D_World::ourInstance)
		PrivRestoreSwitches();
	delete myDisplaySurface;
	if (myTexture)
		myTexture->Release();
	if (ourInstance == this)
		ourInstance = nullptr;
}

void PL3D_PauseMode::CreateResources(const Ice* aRenderFiles)
{
	QR_Render* renderer = QR_Render::ourRenderer;
	// An existing texture marks the set-up as done, so a repeated call does not make a second
	// surface.
	if (!renderer || myTexture)
		return;
	QR_TexturePicture picture;
	picture.myWidth = renderer->mySettings.myWidth;
	picture.myHeight = renderer->mySettings.myHeight;
	picture.myBitsPerPixel = 32;
	picture.myParameter = 10000; // the back buffer's format
	// The screen's own size (not rounded), so the blurred capture goes back
	// into it pixel for pixel.
	myTexture = QR_Texture::GetTexture("Pause_Mode_Texture", nullptr, QR_ALPHA_OPAQUE,
		QR_TEXTURE_RENDER_TARGET | QR_TEXTURE_EXACT_SIZE, &picture, -1);
	const char* surface = Ice::GetMemberValue(aRenderFiles, "myAlphaBlendColorTexSurface", Ice::FAIL_SILENT);
	// The surface's first texture becomes the picture's render target (made
	// above, not a file).
	myDisplaySurface = QR_Surface::GetSurfaceInstance(surface ? surface : "INTERNAL_ALPHA", 0, nullptr);
	if (myDisplaySurface && myTexture)
		(void)myDisplaySurface->SetTexture(0, myTexture);
}

// Only stores the request, so calling it again before the next PostFrame replaces the values. The
// fade level is a brightness that starts at 1 and goes down, while the blur and the GUI fade start
// at 0.
bool PL3D_PauseMode::Start(f32 aFadeLevel, f32 aFadeTime, f32 aBlurLevel, f32 aBlurTime, f32 aGuiFade, f32 aGuiFadeTime)
{
	if (myActiveFlag)
		return false;
	myFadeLevel = {aFadeTime, 1.0f, aFadeLevel};
	myBlurLevel = {aBlurTime, 0.0f, aBlurLevel};
	myGuiFade = {aGuiFadeTime, 0.0f, aGuiFade};
	myStartPendingFlag = true;
	// Set here on every start, so a SetRect that should keep the world running has to come after
	// Start.
	myFreezeWorldFlag = true;
	myStopPendingFlag = false;
	return true;
}

bool PL3D_PauseMode::StartFromObjectiveInfo(const Ice* anInfo)
{
	if (!anInfo)
		return Start(0.5f, 1.0f, 4.0f, 1.0f, 1.0f, 1.0f);
	auto value = [anInfo](const char* aName) { return Ice::GetMemberValueFloat(Ice::FAIL_SILENT, aName, anInfo); };
	return Start(value("myTargetFadeLevel"), value("myFadeDownTime"), value("myTargetBlurLevel"), value("myBlurDownTime"),
		value("myGuiFade"), value("myGuiFadeTime"));
}

// A running picture stays active until the next PostFrame, so IsActive can still be true after
// this returns true.
bool PL3D_PauseMode::Stop()
{
	myStartPendingFlag = false;
	if (myActiveFlag)
		myStopPendingFlag = true;
	return myActiveFlag;
}

// Takes two corners, not a size: 10, 20, 330, 260 becomes a viewport of 320 x 240 in ApplyRect. It
// lifts the freeze at once and also for a start that is still pending.
void PL3D_PauseMode::SetRect(s32 aX0, s32 aY0, s32 aX1, s32 aY1)
{
	myRect[0] = aX0;
	myRect[1] = aY0;
	myRect[2] = aX1;
	myRect[3] = aY1;
	myFreezeWorldFlag = false;
	if (myFreezeSwitch)
		*myFreezeSwitch = false;
}

// Sets the switch directly and leaves myFreezeWorldFlag alone, so a pending start is not affected.
void PL3D_PauseMode::FreezeWorld()
{
	if (myFreezeSwitch)
		*myFreezeSwitch = true;
}

void PL3D_PauseMode::ApplyRect(QR_Camera& aCamera) const
{
	if (!myActiveFlag)
		return;
	aCamera.SetViewport(myRect[0], myRect[1], myRect[2] - myRect[0], myRect[3] - myRect[1], -1.0f);
	aCamera.UpdateProjection(-1.0f);
}

void PL3D_PauseMode::PrivSaveSwitches()
{
	const PL3D_World* world = PL3D_World::ourInstance;
	const PLCO_GameOptions* options = PL3D_World::ourGraphicsOptions;
	mySavedSwitches[0] = world ? world->myPostFXFlag : false;
	mySavedSwitches[1] = options ? options->myPostFXFlag.myValue : false;
	mySavedSwitches[2] = world ? world->myRenderSunFlag : true;
	mySavedSwitches[3] = PL3D_RenderTuning::ourTuning.myShadowsSoftEnabledFlag;
}

// The world may have gone since the save, so its switches are skipped then; the soft-shadow switch
// is global and is written back regardless.
void PL3D_PauseMode::PrivRestoreSwitches() const
{
	if (PL3D_World* world = PL3D_World::ourInstance)
	{
		world->myPostFXFlag = mySavedSwitches[0];
		world->myRenderSunFlag = mySavedSwitches[2];
	}
	// The PostFX option is the renderer owner's record, read-only here; the
	// pause picture never switches it, so its copy needs no writing back.
	PL3D_RenderTuning::ourTuning.myShadowsSoftEnabledFlag = mySavedSwitches[3];
}

void PL3D_PauseMode::PreFrame()
{
	if (!myActiveFlag)
		return;
	// The fades run on real time: the game's time stands still meanwhile.
	const f32 step = f32(QI_Time::ourRealElapsedTime.load(std::memory_order_relaxed));
	for (Fade* fade : {&myGuiFade, &myFadeLevel, &myBlurLevel})
		fade->Step(step);
	// The blur comes before the drawing, which shows the texture uploaded here.
	SetBlur(myBlurLevel.myCurrent);
	DrawPicture(1.0f, myFadeLevel.myCurrent);
	// Saved anew each frame, so a restore brings back the values of the latest PreFrame, not those
	// from the time of the capture.
	PrivSaveSwitches();
}

void PL3D_PauseMode::PostFrame()
{
	QR_Render* renderer = QR_Render::ourRenderer;
	QI_Time* clock = QI_Time::GetInstance();
	// 1.
	if (myActiveFlag && myGuiFade.myCurrent < 1.0f)
	{
		// Drawn a second time, now over the GUI, which shows through as the alpha falls: a GUI
		// fade of 0.25 draws the picture at 0.75.
		DrawPicture(1.0f - myGuiFade.myCurrent, myFadeLevel.myCurrent);
		PrivRestoreSwitches();
	}
	// 2.
	if (myStartPendingFlag)
	{
		// Runs after the step above, so the frame being captured is not covered by the picture
		// itself. A start and a stop are never both pending, as each request clears the other.
		myStartPendingFlag = false;
		if (myFreezeWorldFlag && myFreezeSwitch)
			*myFreezeSwitch = true;
		myActiveFlag = true;
		if (clock)
		{
			// Read before it is set to 0, or the stop would put back a standstill.
			mySavedTimeScale = clock->myTimeScale.load();
			clock->myTimeScale = 0.0f;
		}
		PrivSaveSwitches();
		// This copy fills the texture directly; the pixels read back below are what the blur works
		// on. If that reading fails, SetBlur does nothing and the sharp copy stays on show.
		if (renderer && myTexture)
			(void)renderer->BackbufferToTexture(myTexture, nullptr);
		// The capture the blur starts from each time.
		myAppliedBlur = -1.0f;
		myCaptureWidth = renderer ? renderer->mySettings.myWidth : 0;
		myCaptureHeight = renderer ? renderer->mySettings.myHeight : 0;
		// Negative sizes are raised to 0 first, as they would turn into huge values in size_t.
		myCapture.assign(size_t(std::max(myCaptureWidth, 0)) * size_t(std::max(myCaptureHeight, 0)), 0u);
		if (!renderer || myCapture.empty() || !renderer->ReadBackBuffer(myCapture.data(), false))
			myCapture.clear();
	}
	// 3.
	if (myStopPendingFlag)
	{
		if (myFreezeSwitch)
			*myFreezeSwitch = false;
		myActiveFlag = false;
		myStopPendingFlag = false;
		if (clock)
			clock->myTimeScale = mySavedTimeScale;
		PrivRestoreSwitches();
		myCapture.clear();
		myAppliedBlur = -1.0f;
	}
}

std::vector<f32> PL3D_PauseMode::BlurAmounts(f32 aLevel)
{
	std::vector<f32> amounts;
	if (aLevel <= 0.0f)
		return amounts;
	amounts.push_back(std::min(aLevel, 1.0f));
	// The strict comparison adds no empty pass for whole levels: 3.0 gives 1, 1, 1 and stops at b
	// = 3.
	for (s32 b = 1; f32(b) < aLevel; ++b)
		amounts.push_back(std::min(aLevel - f32(b), 1.0f));
	return amounts;
}

std::array<f32, 9> PL3D_PauseMode::BlurWeights(f32 anAmount)
{
	std::array<f32, 9> weights = {};
	// An amount of 0 would divide by zero below; the centre tap alone leaves the picture
	// unchanged.
	if (anAmount <= 0.0f)
	{
		weights[4] = 1.0f;
		return weights;
	}
	f32 sum = 0.0f;
	for (s32 i = 1; i <= 9; ++i)
	{
		const f32 t = f32(i - 5) / (2.0f * anAmount);
		weights[size_t(i - 1)] = std::pow(2.718f, -0.5f * t * t);
		sum += weights[size_t(i - 1)];
	}
	// The nine taps cut off the curve's tails, so without this division the picture would change
	// in brightness.
	for (f32& weight : weights)
		weight /= sum;
	return weights;
}

// Across and down passes together give a two-dimensional blur with 18 samples per pixel instead of
// 81.
void PL3D_PauseMode::BlurPass(std::vector<u32>& aPixels, s32 aWidth, s32 aHeight, bool aDownFlag, f32 anAmount)
{
	if (aWidth <= 0 || aHeight <= 0 || aPixels.size() < size_t(aWidth) * size_t(aHeight))
		return;
	const std::array<f32, 9> weights = BlurWeights(anAmount);
	// Reads come from a copy, because neighbours already written in this pass would otherwise be
	// blurred twice.
	const std::vector<u32> source = aPixels;
	for (s32 y = 0; y < aHeight; ++y)
	{
		for (s32 x = 0; x < aWidth; ++x)
		{
			f32 sum[3] = {0.0f, 0.0f, 0.0f};
			for (s32 k = 0; k < 9; ++k)
			{
				// At the edge the border pixel is repeated: for x = 0 the taps k = 0 to 4 all read
				// column 0, so the weights still sum to 1.
				const s32 sx = aDownFlag ? x : std::clamp(x + k - 4, 0, aWidth - 1);
				const s32 sy = aDownFlag ? std::clamp(y + k - 4, 0, aHeight - 1) : y;
				const u32 texel = source[size_t(sy) * size_t(aWidth) + size_t(sx)];
				for (s32 c = 0; c < 3; ++c)
					sum[c] += weights[size_t(k)] * f32((texel >> (16 - 8 * c)) & 0xFFu);
			}
			u32& out = aPixels[size_t(y) * size_t(aWidth) + size_t(x)];
			u32 value = out & 0xFF000000u;
			for (s32 c = 0; c < 3; ++c)
				value |= u32(std::clamp(s32(sum[c] + 0.5f), 0, 255)) << (16 - 8 * c);
			out = value;
		}
	}
}

void PL3D_PauseMode::SetBlur(f32 aLevel)
{
	QR_Render* renderer = QR_Render::ourRenderer;
	// Exact comparison is enough: a finished fade keeps the very same value, and the costly passes
	// stop. During the fade they run for each new level.
	if (aLevel == myAppliedBlur || myCapture.empty() || !myTexture || !renderer)
		return;
	myAppliedBlur = aLevel;
	std::vector<u32> pixels = myCapture;
	for (const f32 amount : BlurAmounts(aLevel))
	{
		BlurPass(pixels, myCaptureWidth, myCaptureHeight, false, amount);
		BlurPass(pixels, myCaptureWidth, myCaptureHeight, true, amount);
	}
	// The texture has the screen's size (a capture of another size, after a
	// change of resolution, is not shown blurred).
	if (myTexture->myWidth == myCaptureWidth && myTexture->myHeight == myCaptureHeight)
		renderer->UploadTexture(myTexture, pixels.data());
}

void PL3D_PauseMode::DrawPicture(f32 anAlpha, f32 aGrey)
{
	QR_Render* renderer = QR_Render::ourRenderer;
	if (!renderer || !myDisplaySurface)
		return;
	// Opaque: the picture copied whole, darkened by a black layer of
	// 1 - grey (the same as the picture times grey). The GL back end samples
	// no render target in a screen-space pass, so only the translucent
	// picture of the GUI's fade goes through the textured quad below.
	if (anAlpha >= 1.0f && renderer->TextureToBackbuffer(myTexture, nullptr))
	{
		// With a grey of 0.25 the black layer has alpha 0.75, so white 255 comes out near 64.
		PL3D_Overlay shade;
		shade.myColor = 0;
		shade.myAlpha = 1.0f - aGrey;
		if (shade.myAlpha > 0.0f)
			PL3D_Overlays::Draw(shade);
		return;
	}
	// The fractions are cut to bytes and packed with alpha on top: alpha 0.75 and grey 0.25 give
	// 191 and 63, so 0xBF3F3F3F.
	const u32 grey = u32(s32(255.0f * aGrey)) & 0xFFu;
	const u32 color = ((u32(s32(255.0f * anAlpha)) & 0xFFu) << 24) | (grey << 16) | (grey << 8) | grey;
	// Into the back buffer, whatever target the last world view left bound.
	(void)renderer->SetRenderTarget(nullptr, true, false);
	renderer->SetViewport(0, 0, renderer->mySettings.myWidth, renderer->mySettings.myHeight, 0.0f, 1.0f);
	(void)renderer->SetScreenSpaceMode(true);
	QR_RenderStates states;
	states.myCullMode = QR_CULL_NONE;
	states.myDepthTestFlag = false;
	states.myDepthFunction = QR_CMP_ALWAYS;
	states.myDepthWriteFlag = false;
	states.myFilterMethod = 1;
	(void)renderer->SetRenderStates(states, QR_RENDERSTATES_SCREEN_MASK);
	renderer->SetObjectConstants(myDisplaySurface, 0xFFFFFFFFu, -1.0f, -1);
	const f32 w = f32(renderer->mySettings.myWidth);
	const f32 h = f32(renderer->mySettings.myHeight);
	struct Vertex
	{
		f32 myX, myY, myZ, myW;
		u32 myColor;
		f32 myU, myV;
	};
	// The corners are moved by half a pixel but keep the full size: at a width of 640, x runs from
	// -0.5 to 639.5.
	const Vertex quad[4] = {{-0.5f, -0.5f, 0.5f, 1.0f, color, 0.0f, 0.0f}, {w - 0.5f, -0.5f, 0.5f, 1.0f, color, 1.0f, 0.0f},
		{-0.5f, h - 0.5f, 0.5f, 1.0f, color, 0.0f, 1.0f}, {w - 0.5f, h - 0.5f, 0.5f, 1.0f, color, 1.0f, 1.0f}};
	void* vertices = nullptr;
	u16* indices = nullptr;
	s32 base = 0;
	if (!renderer->DrawWithBaseIndex(s32(sizeof(Vertex)), &vertices, 4, &indices, 6, &base))
		return;
	std::memcpy(vertices, quad, sizeof(quad));
	// Two triangles share the edge 1-2. The base is added to each index: with a base of 100 they
	// are 100, 101, 102, 102, 101, 103.
	const u16 strip[6] = {0, 1, 2, 2, 1, 3};
	for (s32 k = 0; k < 6; ++k)
		indices[k] = u16(strip[k] + base);
	renderer->DrawIndexedBuffers(QR_PRIM_TRIANGLE_LIST, 4, 2);
}
