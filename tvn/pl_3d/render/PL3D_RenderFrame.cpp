// PL3D_Render: the world of a map and the composition of each frame.
#include "PL3D_Render.h"

#include "PL3D_ExplosionDebris.h"
#include "PL3D_MovieObjects.h"
#include "PL3D_PauseMode.h"
#include "PL3D_Primitives.h"
#include "PL3D_StatCommands.h"
#include "PL3D_Tweaker.h"
#include "Ice.h"
#include "QR_Surface.h"

#include "PL3D_Backdrop.h"
#include "PL3D_BinkMovieBackdrop.h"
#include "PL3D_GetY_VShader.h"
#include "PL3D_World.h"
#include "TV3D_BloomManager.h"
#include "TV3D_FogOfWar.h"

#include "PLCO_GameOptions.h"
#include "PLCO_MissionInfo.h"
#include "QC_Ascii.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QG_Font.h"
#include "QG_GuiDrawer.h"
#include "QR_Console.h"
#include "QI_Time.h"
#include "QR_MainObject.h"
#include "QR_Render.h"
#include "QR_Sprite.h"
#include "QR_Surface.h"
#include "QR_RenderD3D10.h"
#include "QR_Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{
	// The constructor enters the device lock and the destructor leaves it, so a function holding
	// one of these releases the lock on each of its return paths.
	struct locFrameDeviceLock
	{
		locFrameDeviceLock() { QR_Render::EnterDeviceLock(); }
		~locFrameDeviceLock() { QR_Render::LeaveDeviceLock(); }
		// A copy would leave the lock a second time in its destructor, so copying is ruled out.
		locFrameDeviceLock(const locFrameDeviceLock&) = delete;
		locFrameDeviceLock& operator=(const locFrameDeviceLock&) = delete;
	};

	// The next power of two of aValue: 1, 2, 4 ... 2048; above 2048, 4096.
	s32 locNextPowerOfTwo(s32 aValue)
	{
		// This test also bounds the loop below, which ends at 2048 at the latest. For example 1050
		// gives 2048, 2049 gives 4096, and zero or a negative value gives 1.
		if (aValue > 2048)
			return 4096;
		s32 size = 1;
		while (size < aValue)
			size *= 2;
		return size;
	}

	// The second screen's text when it cannot be created.
	const char* const locSecondScreenText =
		"The second screen could not be created.\n\nIf you only have one screen, this is nothing to worry about. "
		"Be aware though, that the pressvane is intended to be used with two screens and will not be usable for its "
		"intended purpose without a second screen.\n\nIf you have more than one screen, then please set the desktop "
		"resolution of both screens to be the same as the resolution used in the game. If one screen supports a "
		"higher resolution than the other, then lower it to the same value as the least capable screen, and set the "
		"resolution in-game to this lower value as well.";
}

// Builds the world and everything that lives with it: fog of war, bloom set-up and height texture.
// If either initialisation step fails, the world and the fog are taken down again and the result
// is null, so a caller never sees a half-built world.
PL3D_World* PL3D_Render::CreateWorld(const PLCO_Map* aMap, const Ice* anAutoPropData, const char* anEnvMapName,
	const char* aBloomFile, const char* aBloomName, const Ice* aWaterData)
{
	// A second call returns the existing world and ignores all of its arguments; another map needs
	// DestroyWorld first.
	if (myWorld)
		return myWorld;
	myWorld = new PL3D_World();
	// The debug shapes' default surface: the internal alpha surface with the
	// render data's line texture (blank without one).
	if (!myPrimitives->myDefaultSurface)
	{
		// The surface is made once and kept in the primitives object, so later worlds find it set
		// and skip this.
		const char* line = Ice::GetMemberValue(ourRenderFiles, "myLineSurface", Ice::FAIL_SILENT);
		myPrimitives->myDefaultSurface = line ? QR_Surface::GetInstanceWithTexture("INTERNAL_ALPHA", line)
											  : QR_Surface::GetSurfaceInstance("INTERNAL_ALPHA", 0, nullptr);
	}
	// The fog of war over the current mission's playable area (none without
	// a mission, or for an area without width or depth).
	if (const PLCO_MissionInfo* mission = PLCO_MissionInfo::GetCurrent())
	{
		const PLCO_MissionInfo::Bounds& bounds = mission->GetPlayfieldBounds();
		// The order is minimum x, minimum z, maximum x, maximum z. The area lies in the ground
		// plane, so no height is passed.
		const f32 area[4] = {bounds.myMinX, bounds.myMinZ, bounds.myMaxX, bounds.myMaxZ};
		(void)TV3D_FogOfWar::Create(area, myOptions);
	}
	// The auto props are set up only after Init has succeeded, because the second call is skipped
	// when the first one fails.
	if (!myWorld->Init(aMap, anEnvMapName, aWaterData) || !myWorld->InitAutoProps(anAutoPropData))
	{
		delete myWorld;
		myWorld = nullptr;
		TV3D_FogOfWar::Destroy();
		return nullptr;
	}
	// A null name and an empty one are both stored as an empty string, so the tests below need
	// only empty().
	myBloomSetupFile = aBloomFile && aBloomFile[0] ? aBloomFile : "";
	myBloomSetupName = aBloomName && aBloomName[0] ? aBloomName : "";
	TV3D_BloomManager* bloom = TV3D_BloomManager::ourInstance;
	if (myOptions && myOptions->myPostFXBloomFlag.myValue && bloom)
	{
		// A given file name is cut to 255 characters. Without one the manager keeps its present
		// file, and the next line makes that file the world's.
		if (!myBloomSetupFile.empty())
			bloom->myFileName = myBloomSetupFile.substr(0, 255);
		bloom->myWorldFile = bloom->myFileName;
		bloom->myWorldSetup = myBloomSetupName;
		if (!myBloomSetupName.empty())
			bloom->Set(myBloomSetupName.c_str(), "");
	}
	// The order matters: CreateHeightTexture allocates the pixel array, and UpdateHeightTexture
	// does nothing while that array is empty.
	CreateHeightTexture();
	UpdateHeightTexture();
	mySecondScreenHoldFlag = false;
	return myWorld;
}

void PL3D_Render::DestroyWorld()
{
	// Without a world nothing is torn down, so repeated calls do no harm.
	if (!myWorld)
		return;
	// The pause picture ends with its world.
	if (myPauseMode)
		(void)myPauseMode->Stop();
	TV3D_FogOfWar::Destroy();
	delete myWorld;
	myWorld = nullptr;
}

void PL3D_Render::StopWorldThreads()
{
	// The device lock is taken before the world is looked at, so no frame, which holds the same
	// lock throughout Render, is in progress while the debris is stopped.
	locFrameDeviceLock lock;
	if (ourInstance && ourInstance->myWorld)
		if (PL3D_ExplosionDebris* debris = ourInstance->myWorld->GetExplosionDebris())
			debris->Stop();
}

// Makes the render target that carries the main picture over to the second screen. The result is
// true even when no texture could be made; users of myViewTexture have to test it for null.
bool PL3D_Render::CreateViewTexture()
{
	QR_Render* render = QR_Render::ourRenderer;
	if (myViewTexture)
		myViewTexture->Release();
	myViewTexture = nullptr;
	if (!render)
		return true;
	// These members keep the screen's size even when the fallback below makes a texture of another
	// size.
	myViewTextureWidth = render->mySettings.myWidth;
	myViewTextureHeight = render->mySettings.myHeight;
	QR_TexturePicture picture;
	picture.myWidth = myViewTextureWidth;
	picture.myHeight = myViewTextureHeight;
	picture.myBitsPerPixel = 32;
	// The texture cache's parameter of a render target: the back buffer's
	// format.
	picture.myParameter = 10000;
	// The screen's own size, so that copying the picture in and out is a
	// plain copy, not a filtered stretch; a device whose limits refuse that
	// size gets the power-of-two size.
	myViewTexture = QR_Texture::GetTexture(
		"pl_3dview", nullptr, QR_ALPHA_OPAQUE, QR_TEXTURE_RENDER_TARGET | QR_TEXTURE_EXACT_SIZE, &picture, -1);
	if (!myViewTexture)
	{
		// The second attempt drops the exact-size flag. A 1680 x 1050 screen asks for 2048 x 2048,
		// and each side is then limited to the device's maximum, so a limit of 1024 gives 1024 x
		// 1024.
		picture.myWidth = std::min(locNextPowerOfTwo(myViewTextureWidth), render->myMaxTextureSize);
		picture.myHeight = std::min(locNextPowerOfTwo(myViewTextureHeight), render->myMaxTextureSize);
		myViewTexture =
			QR_Texture::GetTexture("pl_3dview", nullptr, QR_ALPHA_OPAQUE, QR_TEXTURE_RENDER_TARGET, &picture, -1);
	}
	return true;
}

// Prepares the main camera and the world for the next frame. The viewport comes first, then the
// projection, then the pause rectangle, and the world is updated last so that it sees the finished
// camera.
void PL3D_Render::UpdateCamera(bool aSecondScreenFlag)
{
	locFrameDeviceLock lock;
	if (TV3D_FogOfWar* fogOfWar = TV3D_FogOfWar::GetInstance())
		fogOfWar->UploadSnapshot();
	// The letterbox is left out while the world pass is suspended, even if it is switched on.
	const bool letterboxFlag = myLetterboxFlag && !myWorldPassSuspended;
	if (const QR_Render* render = QR_Render::ourRenderer)
	{
		const s32 width = render->mySettings.myWidth;
		const s32 height = render->mySettings.myHeight;
		// The letterbox size is the share of the height taken by each bar. With 0.125 and a height
		// of 1080 the view starts at row 135 and is 810 rows high, leaving 135 rows below.
		if (letterboxFlag)
			myCamera.SetViewport(0, s32(f32(height) * myLetterboxSize), width,
				s32((1.0f - 2.0f * myLetterboxSize) * f32(height)), -1.0f);
		else
			myCamera.SetViewport(0, 0, width, height, -1.0f);
		myCamera.UpdateProjection(-1.0f);
		// The pause picture's rectangle, while it is shown.
		if (myPauseMode)
			myPauseMode->ApplyRect(myCamera);
	}
	if (myWorld)
		myWorld->Update(myCamera);
	if (PL3D_GetY_VShader* getY = PL3D_GetY_VShader::ourInstance)
		getY->PurgeCache();
	// The request is only ever raised here; UpdateSecondScreen lowers it when it takes it up. A
	// caller that wants to keep the second screen therefore has to ask again for each frame, since
	// a drawn frame without a request releases the screen.
	if (aSecondScreenFlag)
		mySecondScreenRequestFlag = true;
}

// Clears the whole screen rectangle, not the camera's viewport, so letterbox bars are covered too.
// The renderer must exist, which Render has checked before it gets here.
void PL3D_Render::PrivClearTarget(u32 aFlags)
{
	QR_Render* render = QR_Render::ourRenderer;
	const s32 rect[4] = {0, 0, render->mySettings.myWidth, render->mySettings.myHeight};
	render->Clear(rect, aFlags, 0, 1.0f, 127);
}

// Draws the main screen's world, keeps a copy for the second screen and then lets the hooks queue
// the GUI. The flag is raised when a world picture was drawn, and Render hands it to
// UpdateSecondScreen as the condition for a second screen.
void PL3D_Render::PrivRenderWorldBlock(bool& aWorldPassFlag)
{
	QR_Render* render = QR_Render::ourRenderer;
	// Without the producer's screen the main screen shows the broadcast
	// picture itself, as when the producer mirrors it.
	myMirrorFlag = true;
	if (myMirrorFlag || mySecondScreenId < 0)
	{
		// While the pass is suspended the flag stays as it came in, false, so UpdateSecondScreen
		// releases the second screen for that frame.
		if (!myWorldPassSuspended)
		{
			RenderWorld();
			aWorldPassFlag = true;
		}
		// The picture is kept for the second screen when this frame draws
		// one (as UpdateSecondScreen will find it) and the screen does not
		// hold its picture; without one nothing reads it. (Copying it back to
		// the back buffer, which still holds it, is left out.)
		const bool secondScreenFlag = PrivSecondScreenWanted() && !mySecondScreenHoldFlag;
		if (myViewTexture && secondScreenFlag)
			(void)render->BackbufferToTexture(myViewTexture, nullptr);
	}
	if (!myMirrorFlag)
	{
		PrivClearTarget(QR_CLEAR_COLOR | QR_CLEAR_DEPTH | QR_CLEAR_STENCIL);
		aWorldPassFlag = true;
	}
	// The GUIs are queued here and drawn with the GUI drawer's flush.
	if (ourRenderGuiHook)
		ourRenderGuiHook(mySecondScreenId >= 0);
	if (ourProducerOverlaysHook)
		ourProducerOverlaysHook(false);
}

// Composes one frame from back to front: background or world, GUI, overlays, texts, bitmaps and
// console, then the second screen. The device lock is held from start to end, and later steps draw
// over earlier ones, so moving a call changes what covers what.
void PL3D_Render::Render(bool aDrawContentFlag, bool aLoadingFlag)
{
	locFrameDeviceLock lock;
	QR_Render* render = QR_Render::ourRenderer;
	if (!render)
		return;
	// The clocks are read once, so everything that uses these two values within the frame works
	// with the same time.
	ourExpressionTime = QI_Time::ourCurrentTime.load();
	ourExpressionElapsed = QI_Time::ourElapsedTime.load();
	QR_Console* console = QR_Console::ourConsole;
	if (console)
		console->Update();
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	// When the frame cannot begin, the queues filled for it still have to be emptied; otherwise
	// they would grow with each dropped frame and appear together later.
	if (!render->BeginDraw(true))
	{
		// The frame is dropped: so are its bitmaps and its debug shapes.
		PrivDrawAppBitmaps(false);
		myPrimitives->ClearPrimitiveBatches();
		return;
	}
	// The frame's counters start again (the console above printed the last
	// frame's).
	PL3D_StatCommands::BeginFrame();
	// It stays false when the frame is a backdrop, a loading screen or a plain clear, and then no
	// second screen is drawn.
	bool worldPassFlag = false;
	// The pause picture is the frame's background while it is shown.
	if (myPauseMode)
		myPauseMode->PreFrame();
	// The first match wins: no content clears the screen, a backdrop hides the world, and a
	// missing or loading world clears the screen again. The world is drawn only in the last
	// branch.
	if (!aDrawContentFlag)
		PrivClearTarget(QR_CLEAR_COLOR | QR_CLEAR_DEPTH | QR_CLEAR_STENCIL);
	else if (myBackdrop)
		myBackdrop->Render();
	else if (!myWorld || aLoadingFlag)
		PrivClearTarget(QR_CLEAR_COLOR | QR_CLEAR_DEPTH | QR_CLEAR_STENCIL);
	else
	{
		if (ourProducerBeforeRenderHook)
			ourProducerBeforeRenderHook();
		PrivRenderWorldBlock(worldPassFlag);
	}
	// The tweaker's list goes with the GUI; the overlays of layer 0 lie over
	// the world and the GUI, those of layer 1 over everything.
	if (PL3D_Tweaker* tweaker = PL3D_Tweaker::GetInstance())
	{
		tweaker->Update();
		tweaker->Render();
	}
	// This layer is drawn before the GUI drawer's flush, layer 1 after it.
	UpdateOverlays(0);
	RenderFrameRate(aLoadingFlag);
	if (drawer)
	{
		render->BeginPerfEvent(0xFFFFFFFF, L"Render gui drawer");
		drawer->Flush();
		render->EndPerfEvent();
	}
	if (myPauseMode)
		myPauseMode->PostFrame();
	UpdateOverlays(1);
	// A presentation's timed texts lie over every overlay.
	if (PL3D_MovieObjects* moviePlayer = PL3D_MovieObjects::ourInstance)
		moviePlayer->RenderTexts();
	PrivDrawAppBitmaps(true);
	if (myDebugTexture)
		(void)myDebugTexture->Draw(0.0f, 0.0f);
	if (console)
		console->Draw();
	// A deferred screenshot from TakeScreenshot is saved here, after the console and before
	// another screen is selected, so it shows the complete main screen. Emptying the name makes it
	// a single picture.
	if (myScreenshotName[0])
	{
		(void)render->SaveScreenshot(myScreenshotName, myScreenshotQualityFlag, true);
		myScreenshotName[0] = 0;
	}
	// A true result means that the second screen is selected and its scene is open. The lines
	// below must therefore close the scene and select screen 0 again, even when RenderSecondScreen
	// draws nothing because the picture is held.
	if (UpdateSecondScreen(worldPassFlag))
	{
		RenderSecondScreen();
		mySecondScreenDrawingFlag = false;
		render->EndScene();
		(void)render->SelectScreen(0);
		// A second screen of another size needs the GUI drawer set back to the main resolution;
		// with equal sizes there is nothing to change.
		if (mySecondScreenOwnSizeFlag && drawer)
			drawer->ChangeResolution(true);
	}
	render->EndDraw(true);
}

// Draws the world from the main camera, then the queued debug shapes. Both the main screen and an
// unmirrored second screen come through here.
void PL3D_Render::RenderWorld()
{
	if (ourDebugKeysHook)
		ourDebugKeysHook();
	if (!myWorld)
		return;
	// The camera is set on each call, because RenderExtraView and the overview export point the
	// world at cameras of their own.
	myWorld->SetCamera(myCamera);
	myWorld->Render();
	PrivRenderPrimitiveBatches();
	myExtraViewPrepared = false;
	// Flushing now draws what was queued during the world pass before the frame's GUI is queued,
	// so the GUI ends up on top.
	if (QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance())
		drawer->Flush();
}

// Draws the world a second time from another camera with the costly features switched off.
// Everything changed for it is put back at the end, except the two frame counters, which move on,
// and the prepared flag, which RenderWorld clears.
void PL3D_Render::RenderExtraView(const QR_Camera& aCamera, f32 aLodFactor)
{
	QR_Render* render = QR_Render::ourRenderer;
	// All conditions are tested before any state is changed, so an early return has nothing to
	// restore.
	if (myBackdrop || !myWorld || myWorldPassSuspended || !render)
		return;
	locFrameDeviceLock lock;
	myExtraViewPrepared = true;
	// The previous values are kept rather than assumed false, so a view drawn from inside a
	// second-screen pass does not end that pass.
	const bool drawingFlag = mySecondScreenDrawingFlag;
	const bool extraFlag = myExtraViewFlag;
	mySecondScreenDrawingFlag = true;
	myExtraViewFlag = true;
	PL3D_World& world = *myWorld;
	// Both loops take their length from this array, so a further switch needs only an entry here
	// to be cleared and restored.
	bool* const switches[] = {&world.myRenderReflectionFlag, &world.myRenderAutopropsFlag, &world.myRenderGrassFlag,
		&world.myRenderCloudsFlag, &world.myRenderSunFlag, &world.myRenderTracksFlag, &world.myRenderDecalsFlag,
		&world.myShadowsEnableFlag, &world.myPostFXFlag};
	bool saved[sizeof(switches) / sizeof(switches[0])];
	for (size_t i = 0; i < sizeof(switches) / sizeof(switches[0]); ++i)
	{
		saved[i] = *switches[i];
		*switches[i] = false;
	}
	const f32 lod = render->mySettings.myGlobalLodFudgeValue;
	// The factor scales the present value: a setting of 1.5 with a factor of 0.5 draws this view
	// with 0.75, and the saved 1.5 comes back afterwards.
	render->mySettings.myGlobalLodFudgeValue = lod * aLodFactor;
	world.SetCamera(aCamera);
	if (ourDebugKeysHook)
		ourDebugKeysHook();
	world.Render();
	PrivRenderPrimitiveBatches();
	if (QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance())
		drawer->Flush();
	world.SetCamera(myCamera);
	// The view was a frame of its own for the per-frame caches.
	++QR_MainObject::ourRenderFrame;
	QI_Time::ourFrameCounter.fetch_add(1);
	render->mySettings.myGlobalLodFudgeValue = lod;
	for (size_t i = 0; i < sizeof(switches) / sizeof(switches[0]); ++i)
		*switches[i] = saved[i];
	mySecondScreenDrawingFlag = drawingFlag;
	myExtraViewFlag = extraFlag;
}

// PrivRenderWorldBlock and UpdateSecondScreen share this test, so the picture is copied in the
// frames that show it. The request must not be cleared between those two calls, or they would
// disagree.
bool PL3D_Render::PrivSecondScreenWanted() const
{
	return ExtraViewPort && mySecondScreenRequestFlag && !ourNoMonitorFlag;
}

// Creates the second screen when needed, selects it and opens its scene. True obliges the caller
// to draw, end the scene and select the main screen again; an unwanted screen is released.
bool PL3D_Render::UpdateSecondScreen(bool aFrameDrawnFlag)
{
	QR_Render* render = QR_Render::ourRenderer;
	const bool wantedFlag = aFrameDrawnFlag && PrivSecondScreenWanted();
	if (!wantedFlag || !render)
	{
		PrivReleaseSecondScreen();
		return false;
	}
	mySecondScreenRequestFlag = false;
	if (!mySecondScreenCreatedFlag)
	{
		// A size of 0 means the main screen's, separately for each side: with 1280 and 0 beside a
		// 1680 x 1050 screen the result is 1280 x 1050. The values are read only at creation, so a
		// change takes effect once the screen has been released and made again.
		const s32 width = ExtraViewPortWidth != 0 ? ExtraViewPortWidth : render->mySettings.myWidth;
		const s32 height = ExtraViewPortHeight != 0 ? ExtraViewPortHeight : render->mySettings.myHeight;
		mySecondScreenOwnSizeFlag = width != render->mySettings.myWidth || height != render->mySettings.myHeight;
		// Only the Direct3D 10 renderer takes a size for the extra screen; any other is given just
		// a number.
		QR_RenderD3D10* device = dynamic_cast<QR_RenderD3D10*>(render);
		mySecondScreenId = device ? device->CreateExtraScreen(width, height) : render->CreateExtraScreen(0);
		if (mySecondScreenId < 0)
		{
			if (!QC_CommandLine::IsPresent("nodualscreennag"))
				PrivErrorBox(locSecondScreenText);
			// Switching the feature off keeps the attempt and its message box from coming back
			// with each frame. It stays off until ExtraViewPort is set again.
			ExtraViewPort = false;
			return false;
		}
		// An overview pose, looking almost straight down at the map.
		mySecondScreenCamera = myCamera;
		// The first angle is half a turn and the second 85.5 degrees downwards. The rows come out
		// near (-1, 0, 0) for right, (0, 0.08, -1) for up and (0, -1, -0.08) for forward.
		const f32 a = 3.1415927f;
		const f32 b = 1.4922565f;
		f32(&m)[4][4] = mySecondScreenCamera.myWorldMatrix.m;
		const f32 rows[3][3] = {{std::cos(a), 0.0f, -std::sin(a)},
			{std::sin(a) * std::sin(b), std::cos(b), std::cos(a) * std::sin(b)},
			{std::sin(a) * std::cos(b), -std::sin(b), std::cos(a) * std::cos(b)}};
		for (u32 r = 0; r < 3; ++r)
			for (u32 c = 0; c < 3; ++c)
				m[r][c] = rows[r][c];
		// The camera stands back along z to make up for its tilt: from height 1200 the view moves
		// about 94 units towards smaller z, so it meets height 0 near z = 789, close to the middle
		// at 768.
		m[3][0] = 768.0f;
		m[3][1] = 1200.0f;
		m[3][2] = 883.2f;
		mySecondScreenCamera.SetViewport(0, 0, width, height, -1.0f);
		// The angle is 85 degrees in radians. It is set before UpdateProjection, which builds the
		// projection from it.
		mySecondScreenCamera.SetFieldOfView(1.4835299f);
		mySecondScreenCamera.UpdateProjection(-1.0f);
		mySecondScreenCameraSetFlag = true;
		// The flag is raised last, so a failed creation leaves it down and PrivReleaseSecondScreen
		// has no screen to release.
		mySecondScreenCreatedFlag = true;
	}
	if (!render->SelectScreen(mySecondScreenId))
	{
		// A screen that cannot be selected is released, not forgotten: the
		// next wanted frame makes a new one, and the old one must not stay
		// open beside it.
		PrivReleaseSecondScreen();
		return false;
	}
	if (!render->BeginScene())
		return false;
	mySecondScreenDrawingFlag = true;
	return true;
}

// Can be called in each frame that has no second screen: the renderer is asked to release only a
// screen that was created. The id of -1 also tells the GUI hook that there is none.
void PL3D_Render::PrivReleaseSecondScreen()
{
	if (mySecondScreenCreatedFlag && QR_Render::ourRenderer)
		QR_Render::ourRenderer->ReleaseScreen(mySecondScreenId);
	mySecondScreenCreatedFlag = false;
	mySecondScreenId = -1;
}

void PL3D_Render::RenderSecondScreen()
{
	// Leaving without drawing keeps the picture the second screen already has.
	if (mySecondScreenHoldFlag)
		return;
	QR_Render* render = QR_Render::ourRenderer;
	if (myMirrorFlag && myViewTexture)
		(void)render->TextureToBackbuffer(myViewTexture, nullptr);
	else
	{
		// The flag is lowered so that the world is drawn as for the main screen, and raised again
		// because Render expects to be the one that ends the second-screen pass.
		mySecondScreenDrawingFlag = false;
		RenderWorld();
		mySecondScreenDrawingFlag = true;
	}
	// The broadcast picture's overlays.
	if (ourProducerOverlaysHook)
		ourProducerOverlaysHook(true);
}

// Starts a movie as the frame's background. A null or unsuitable name clears the present backdrop
// and returns null, which is also the way to switch it off.
PL3D_Backdrop* PL3D_Render::SetBackdrop(const char* aMovieFile, const char* aSubtitleFile)
{
	// The backdrop held belongs to the state that set it: it is not deleted
	// here (its owner's deletion would be a second one).
	myBackdrop = nullptr;
	const size_t length = aMovieFile ? std::strlen(aMovieFile) : 0;
	// The name must be longer than its extension, in any letter case: "a.BIK" is accepted and
	// ".bik" alone is not. The length test also keeps the pointer arithmetic inside the string.
	if (length <= 4 || QC_CompareNoCase(aMovieFile + length - 4, ".bik") != 0)
		return nullptr;
	bool subtitlesFlag = true;
	f32 volume = 1.0f;
	if (myOptions)
	{
		subtitlesFlag = myOptions->myShowCutsceneSubtitles > 0;
		// The option counts in tenths, so a setting of 7 plays at 0.7; without options the movie
		// plays at full volume.
		volume = f32(myOptions->myMovieVolume) * 0.1f;
	}
	myBackdrop = PL3D_BinkMovieBackdrop::Create(aMovieFile, subtitlesFlag ? aSubtitleFile : nullptr, volume);
	return myBackdrop;
}

// Queues a bitmap for the coming frame only; PrivDrawAppBitmaps draws and discards the queue. The
// rectangle is left, top, right, bottom as shares of the screen, and unusable input is dropped
// without a message.
void PL3D_Render::AddAppBitmap(const u32* aPixels, s32 aWidth, s32 aHeight, const f32 aRect[4])
{
	QR_Render* render = QR_Render::ourRenderer;
	if (!render || !aPixels || aWidth <= 0 || aHeight <= 0)
		return;
	char name[32];
	// The name comes from the place in the queue, so numbering starts at 0 again after each frame
	// and the same few texture names are used over and over.
	std::snprintf(name, sizeof(name), "PL_APPBITMAP%d", s32(myAppBitmaps.size()));
	QR_TexturePicture picture;
	picture.myWidth = aWidth;
	picture.myHeight = aHeight;
	picture.myBitsPerPixel = 32;
	picture.myPixels = const_cast<u32*>(aPixels);
	QR_Texture* texture = QR_Texture::GetTexture(name, nullptr, QR_ALPHA_BLEND,
		QR_TEXTURE_FROM_PICTURE | QR_TEXTURE_NO_MIPS | QR_TEXTURE_NO_DDS | QR_TEXTURE_NO_SKIP, &picture, -1);
	if (!texture)
		return;
	// The surface finds the texture by its name, so the reference taken above is held until this
	// call is done.
	QR_SurfaceInstance* instance = QR_Surface::GetInstanceWithTexture("INTERNAL_ALPHA", name);
	texture->Release();
	if (!instance)
		return;
	AppBitmap bitmap;
	bitmap.mySprite = QR_Sprite::Create(instance);
	if (!bitmap.mySprite)
		return;
	bitmap.mySprite->myOwnedFlag = true;
	const f32 width = f32(render->mySettings.myWidth);
	const f32 height = f32(render->mySettings.myHeight);
	bitmap.myX = width * aRect[0];
	bitmap.myY = height * aRect[1];
	// On a screen 1600 wide, 0.25 to 0.75 gives x = 400 and a width of 801. A right edge that is
	// not beyond the left one gives the bitmap's own width in pixels; the height follows the same
	// rule.
	bitmap.myWidth = aRect[2] - aRect[0] > 0.0f ? width * (aRect[2] - aRect[0]) + 1.0f : f32(aWidth);
	bitmap.myHeight = aRect[3] - aRect[1] > 0.0f ? height * (aRect[3] - aRect[1]) + 1.0f : f32(aHeight);
	bitmap.myTextureWidth = aWidth;
	bitmap.myTextureHeight = aHeight;
	myAppBitmaps.push_back(bitmap);
}

// Empties the queue in either case; the flag decides only whether the bitmaps are shown first.
// Sprites are destroyed here, so the entries must not be used afterwards.
void PL3D_Render::PrivDrawAppBitmaps(bool aDrawFlag)
{
	for (AppBitmap& bitmap : myAppBitmaps)
	{
		if (aDrawFlag)
			(void)bitmap.mySprite->DrawRegion(std::floor(bitmap.myX), std::floor(bitmap.myY), std::floor(bitmap.myWidth),
				std::floor(bitmap.myHeight), 0.0f, 0.0f, f32(bitmap.myTextureWidth), f32(bitmap.myTextureHeight), true);
		QR_Sprite::Destroy(bitmap.mySprite);
	}
	myAppBitmaps.clear();
}

namespace
{
	// Prints in font 0 from a position given in shares of the screen, with the rectangle running
	// to the right and bottom edges. The drawer is used untested, so callers have to check for it
	// first.
	void locPrintAt(f32 anX, f32 aY, u32 aColor, const char* aText)
	{
		QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
		const f32 rect[4] = {anX, aY, 1.0f, 1.0f};
		drawer->PrintTextA(0, rect, aText, aColor, false);
	}
}

// Prints formatted text at a point of the world, projected through the world's present camera. A
// point that is not on the screen prints nothing.
void PL3D_Render::PrintWorldText(u32 aColor, const f32 (&aPosition)[3], const char* aFormat, ...)
{
	char text[4096];
	va_list arguments;
	va_start(arguments, aFormat);
	// Text longer than 4095 characters is cut, not overrun.
	std::vsnprintf(text, sizeof(text), aFormat, arguments);
	va_end(arguments);
	if (!text[0] || !QG_GuiDrawer::GetInstance() || !myWorld)
		return;
	f32 screen[2];
	f32 depth = 0.0f;
	if (myWorld->WorldToScreen(aPosition, screen, depth) != PL3D_World::SCREEN_ON)
		return;
	locPrintAt(screen[0], screen[1], aColor, text);
}

void PL3D_Render::PrintShadowedText(const f32 (&aPosition)[2], u32 aShadowColor, u32 aColor, const char* aFormat, ...)
{
	char text[4096];
	va_list arguments;
	va_start(arguments, aFormat);
	std::vsnprintf(text, sizeof(text), aFormat, arguments);
	va_end(arguments);
	if (!text[0] || !QG_GuiDrawer::GetInstance())
		return;
	// A shadow colour with alpha 0 means no shadow. The shadow goes first so that the text covers
	// it; its offset of 0.002 is about three pixels across on a screen 1680 wide.
	if ((aShadowColor >> 24) != 0)
		locPrintAt(aPosition[0] + 0.002f, aPosition[1] + 0.002f, aShadowColor, text);
	locPrintAt(aPosition[0], aPosition[1], aColor, text);
}

void PL3D_Render::PrintScreenText(const f32 (&aPosition)[2], u32 aColor, const char* aFormat, ...)
{
	char text[4096];
	va_list arguments;
	va_start(arguments, aFormat);
	std::vsnprintf(text, sizeof(text), aFormat, arguments);
	va_end(arguments);
	if (!text[0] || !QG_GuiDrawer::GetInstance())
		return;
	locPrintAt(aPosition[0], aPosition[1], aColor, text);
}

// Turns a position and two angles in radians into the camera's world matrix. Heading 0 and pitch 0
// look along +z, and a positive pitch looks down. The projection is not touched.
void PL3D_Render::PlaceCamera(QR_Camera& aCamera, const f32 (&aPosition)[3], f32 aHeading, f32 aPitch)
{
	const f32 forward[3] = {std::cos(aPitch) * std::sin(aHeading), -std::sin(aPitch), std::cos(aPitch) * std::cos(aHeading)};
	// The right vector depends on the heading alone, so the camera never rolls and the vector
	// stays defined when looking straight down.
	const f32 right[3] = {std::cos(aHeading), 0.0f, -std::sin(aHeading)};
	// This is forward x right. Both are unit vectors at right angles, so no normalising is needed:
	// with both angles 0, (0, 0, 1) x (1, 0, 0) gives (0, 1, 0).
	const f32 up[3] = {forward[1] * right[2] - forward[2] * right[1], forward[2] * right[0] - forward[0] * right[2],
		forward[0] * right[1] - forward[1] * right[0]};
	f32(&m)[4][4] = aCamera.myWorldMatrix.m;
	for (u32 i = 0; i < 3; ++i)
	{
		// The rows are right, up, forward and position; the fourth column keeps what it had.
		m[0][i] = right[i];
		m[1][i] = up[i];
		m[2][i] = forward[i];
		m[3][i] = aPosition[i];
	}
}
