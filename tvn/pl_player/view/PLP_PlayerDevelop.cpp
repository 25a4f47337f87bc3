// PLP_Player: the per-frame drawing (Render) with the developer overlays the
// debug menu chooses, and the developer keys (TempInput): the debug menu
// shown and hidden, its presets, the world camera's field of view, and the
// player overlays latch. Every
// developer step is behind the "dev" switch.
#include "PLP_Player.h"
#include "PLP_SoundSources.h"

#include "PLP_EffectContainer.h"

#include "PL3D_Render.h"
#include "PL3D_World.h"
#include "PLCO_Map.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_Profile.h"
#include "PLP_BuildingContainer.h"
#include "PLP_CameraManager.h"
#include "PLP_MapAreaExporter.h"
#include "PLP_SoundUsageOverlay.h"
#include "PLP_UnitContainer.h"
#include "QC_Debug.h"
#include "QC_StrConvert.h"
#include "QF_UserFolders.h"
#include "QG_GuiDrawer.h"
#include "QI_Input.h"
#include "QI_InputDevice.h"
#include "QI_Time.h"
#include "QR_Camera.h"
#include "QR_Render.h"
#include "QS2_Engine.h"
#include "QT_Mutex.h"
#include "TVNP_FenceContainer.h"
#include "TVNP_PropContainer.h"

#include <algorithm>
#include <cstdio>
#include <numbers>
#include <string>

namespace
{
	// The DirectInput keys of the developer keys.
	enum : s32
	{
		KEY_BACK = 0x0E,
		KEY_LSHIFT = 0x2A,
		KEY_RSHIFT = 0x36,
		KEY_F4 = 0x3E,
		KEY_F9 = 0x43,
		KEY_SUBTRACT = 0x4A,
		KEY_ADD = 0x4E,
		KEY_RCONTROL = 0x9D,
	};
	// The developer field of view's bounds, radians: 140 and 3 degrees.
	constexpr f32 locWidestFov = 2.443461f;
	constexpr f32 locNarrowestFov = 0.05235988f;

	// The profile whose debug view flags the debug menu keeps.
	PLCO_Profile* locProfile = nullptr;
}

PLCO_Profile* PLP_Player::GetProfile()
{
	return locProfile;
}

void PLP_Player::SetProfile(PLCO_Profile* aProfile)
{
	locProfile = aProfile;
}

bool PLP_Player::TempInput()
{
	const QI_Input* input = QI_Input::GetInstance();
	const QI_InputDevice* keys = input ? input->FindDevice(QI_InputDevice::KIND_KEYBOARD) : nullptr;
	if (!keys)
		return true;
	if (keys->IsButtonDown(KEY_RSHIFT) && keys->WasButtonPressed(KEY_RCONTROL))
		myPlayerOverlaysFlag = !myPlayerOverlaysFlag;
	if (!keys->IsButtonDown(KEY_LSHIFT))
		return true;
	// The same key shows the panel and switches the views on, or hides it
	// and switches them off.
	if (keys->WasButtonPressed(KEY_BACK))
	{
		myDebugMenu.SetShown(true);
		myDebugMenu.SetActive(!myDebugMenu.IsActive());
	}
	const bool widenFlag = keys->IsButtonDown(KEY_SUBTRACT);
	const bool narrowFlag = keys->IsButtonDown(KEY_ADD);
	if (PL3D_Render* render = PL3D_Render::GetInstance(); render && (widenFlag || narrowFlag))
	{
		QR_Camera& camera = render->GetCamera();
		const f32 step = ourDevFovSpeed * (std::numbers::pi_v<f32> / 180.0f) * QI_Time::ourElapsedTime;
		if (widenFlag)
			camera.myFieldOfView = std::min(camera.myFieldOfView + step, locWidestFov);
		if (narrowFlag)
			camera.myFieldOfView = std::max(camera.myFieldOfView - step, locNarrowestFov);
		camera.UpdateProjection(0.0f);
	}
	// F4 to F7 the game, buildings, units and sound presets, F8 the map
	// view's, F9 the players'.
	static const s32 presets[] = { 0, 1, 2, 3, 5, 4 };
	for (s32 key = KEY_F4; key <= KEY_F9; ++key)
	{
		if (keys->WasButtonPressed(key))
			myDebugMenu.ApplyPreset(presets[key - KEY_F4], locProfile);
	}
	return true;
}

void PLP_Player::Render()
{
	if (myLoadingFlag)
		return;
	if (myFirstFrameFlag)
		(void)PrivCall("refresh viewport");
	QR_Render::EnterDeviceLock();
	// The units' developer overlay: only while the debug menu is open.
	PrivRecordCall("unit debug");
	if (myDeveloperFlag && myDebugMenu.IsActive() && myUnitTable)
		PrivDrawUnitsOverlay();
	// The effects' view reads its line while the menu is closed too.
	if (myDeveloperFlag && myDebugMenu.IsOn(0) && PrivCall("effect debug") && myEffects)
		myEffects->DebugDraw();
	(void)PrivCall("apply camera");
	PrivRecordCall("building slot markers");
	if (QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance(); drawer && myBuildings && GetVisualWorld())
		myBuildings->DrawSlotMarkers(*drawer, *GetVisualWorld(), PrivOwnTeam());
	(void)PrivCall("command point update");
	PrivRenderUIHandler();
	// The current camera's overlay: the direct-control crosshair.
	PrivRecordCall("camera overlay");
	if (myCameraManager)
		myCameraManager->DrawOverlay();
	// The bridges' health bars.
	PrivRecordCall("prop container render");
	if (QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance(); drawer && myProps && GetVisualWorld())
		myProps->DrawBridgeHealthBars(*drawer, *GetVisualWorld(), PrivOwnTeam());
	(void)PrivCall("unit groups render");
	PrivRenderMegaMap();
	if (myDeveloperFlag)
	{
		const bool openFlag = myDebugMenu.IsActive();
		struct Overlay
		{
			s32 myItem;
			const char* myCall;
			bool myLatchFlag;
		};
		static const Overlay overlays[] = {
			{ 15, "stats overlay", false },
			{ 21, "building debug", false },
			{ 23, "world debug", false },
			{ 25, "fence debug", false },
			{ 26, "prop debug", true },
			{ 22, "building debug details", true },
			{ 28, "sound usage overlay", true },
		};
		for (const Overlay& overlay : overlays)
		{
			if ((openFlag || (overlay.myLatchFlag && myPlayerOverlaysFlag)) && myDebugMenu.IsOn(overlay.myItem))
			{
				if (overlay.myItem == 15)
					DrawDebugInfo();
				else if (overlay.myItem == 28)
				{
					PrivRecordCall(overlay.myCall);
					PLP_DrawSoundUsageOverlay();
				}
				else if (PrivCall(overlay.myCall))
					PrivDrawObjectsOverlay(overlay.myItem);
			}
		}
		if (myLOSCheatFlag && PrivCall("ui shared state"))
		{
			PrivRecordCall("LOS Cheat enabled!");
			if (QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance())
			{
				const f32 rect[4] = { 0.5f, 0.0f, 1.0f, 1.0f };
				drawer->PrintTextA(0, rect, "LOS Cheat enabled!", 0xFFFFFFFFu, false);
			}
		}
		PrivRecordCall("debug menu");
		myDebugMenu.Render(PrivDebugMenuMeasure(), PrivScreenWidth(), PrivScreenHeight());
	}
	PrivUpdateMapAreaExporter();
	QR_Render::LeaveDeviceLock();
}

void PLP_Player::PrivDrawUnitsOverlay()
{
	PL3D_Render* render = PL3D_Render::GetInstance();
	if (!render || !render->GetPrimitives())
		return;
	PLP_Unit::DebugEntries entries;
	entries.myPhysicsRepFlag = myDebugMenu.IsOn(19);
	entries.myVisualRepFlag = myDebugMenu.IsOn(18);
	entries.myCrouchingFlag = myDebugMenu.IsOn(20);
	entries.myStressFlag = myDebugMenu.IsOn(29);
	myUnitTable->DrawDebug(entries, *render->GetPrimitives(), QG_GuiDrawer::GetInstance(), GetVisualWorld());
}

void PLP_Player::PrivDrawObjectsOverlay(s32 anItem)
{
	// The fences' lines and the props' names; the buildings' boxes and
	// model names.
	PL3D_Render* render = PL3D_Render::GetInstance();
	if (anItem == 25 && myFences && render && render->GetPrimitives())
		myFences->DrawDebug(*render->GetPrimitives());
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	if (anItem == 26 && myProps && drawer && GetVisualWorld())
		myProps->DrawPropNames(*drawer, *GetVisualWorld());
	if (anItem == 21 && myBuildings && render && render->GetPrimitives())
		myBuildings->DrawDebug(*render->GetPrimitives());
	if (anItem == 22 && myBuildings && drawer && GetVisualWorld())
		myBuildings->DrawNames(*drawer, *GetVisualWorld());
}

bool PLP_Player::StartMapAreaExport(const char* anExportPath)
{
	const PLCO_Map* map = PLCO_Map::GetInstance();
	if (myMapAreaExporter || !map)
		return false;
	const std::string mapName = PLP_MapAreaExporter::MapNameOf(myMission ? myMission->GetHeightMapFile() : nullptr);
	std::string path = anExportPath ? anExportPath : "";
	if (path.empty())
	{
		QC_Str<char> base;
		if (!QF_UserFolders::GetBase("XDG_DATA_HOME", "/.local/share", base))
			return false;
		path = std::string(base.GetText()) + "/Torvane/MapExport/" + (mapName.empty() ? "map" : mapName);
	}
	QC_Str<char16_t> wide;
	QC_Utf8ToWide(wide, path.c_str());
	PLP_MapAreaExporter::Links links;
	PL3D_Render* render = PL3D_Render::GetInstance();
	links.myWorld = render ? render->GetWorld() : myVisualWorld.get();
	links.myMap = map;
	links.myBuildings = myBuildings.get();
	links.myProps = myProps.get();
	links.myRender = render;
	links.myDrawer = QG_GuiDrawer::GetInstance();
	myMapAreaExporter = std::make_unique<PLP_MapAreaExporter>(path.c_str(), wide.GetText(), mapName.c_str(), links);
	QC_LOG("Map area export of the map '%s' to %s", mapName.c_str(), path.c_str());
	const PLP_Cursor* cursor = GetCursor();
	myMapAreaLeftHeldFlag = cursor && cursor->IsLeftHeld();
	myMapAreaRightHeldFlag = cursor && cursor->IsRightHeld();
	return true;
}

void PLP_Player::PrivUpdateMapAreaExporter()
{
	if (!myMapAreaExporter)
		return;
	PLP_MapAreaExporter::Frame frame;
	PLP_Cursor* cursor = GetCursor();
	frame.myCursorX = cursor ? cursor->GetX() : 0.5f;
	frame.myCursorY = cursor ? cursor->GetY() : 0.5f;
	// A click is a button going down this frame.
	const bool leftHeldFlag = cursor && cursor->IsLeftHeld();
	const bool rightHeldFlag = cursor && cursor->IsRightHeld();
	frame.myLeftClickFlag = leftHeldFlag && !myMapAreaLeftHeldFlag;
	frame.myRightClickFlag = rightHeldFlag && !myMapAreaRightHeldFlag;
	myMapAreaLeftHeldFlag = leftHeldFlag;
	myMapAreaRightHeldFlag = rightHeldFlag;
	frame.myNow = f32(QI_Time::ourRealCurrentTime.load());
	myMapAreaExporter->Update(frame);
	if (myMapAreaExporter->IsDone())
		myMapAreaExporter.reset();
}

void PLP_Player::DrawDebugInfo()
{
	PrivRecordCall("stats overlay");
	if (PrivCall("sound source markers") && mySoundSources)
		mySoundSources->DrawDebug();
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	if (!drawer)
		return;
	const StatsLines lines = GetStatsLines();
	const f32 lineHeight = drawer->GetFontLineHeight(0);
	f32 rect[4] = { 0.5f, 0.5f, 1.0f, 1.0f };
	for (const std::string& line : { lines.myPlace, lines.myEffects, lines.mySound })
	{
		drawer->PrintTextA(0, rect, line.c_str(), 0xFFFFFFFFu, false);
		rect[1] += lineHeight;
	}
}

PLP_Player::StatsLines PLP_Player::GetStatsLines() const
{
	StatsLines lines;
	char text[128];
	// The place under the cursor and its depth: the top of the ground
	// objects or the height field there, whichever is higher, under the
	// water level.
	QC_Vector3f hit;
	const PLCO_Map* map = PLCO_Map::GetInstance();
	PLP_Cursor* cursor = GetCursor();
	if (map && cursor && ScreenToWorld(cursor->GetX(), cursor->GetY(), myCameraManager.get(), hit))
	{
		f32 objects = 0.0f;
		if (!map->GetObjectY(hit.x, hit.z, objects))
			objects = 0.0f;
		const u16* grid = map->GetDeformedHeightMap() ? map->GetDeformedHeightMap() : map->GetHeightMap();
		const f32 field = grid ? PLCO_Map::SampleHeightField(grid, map->GetWidth(), map->GetHeight(), hit.x, hit.z) : 0.0f;
		const f32 depth = std::max(objects, field) - map->GetWaterLevel();
		std::snprintf(text, sizeof(text), "%.1f %.1f %.1f (depth %.1f)", double(hit.x), double(hit.y), double(hit.z), double(depth));
		lines.myPlace = text;
	}
	else
		lines.myPlace = "outside world";
	std::snprintf(text, sizeof(text), "Effects: %d", myEffects ? myEffects->GetEffects().Count() : 0);
	lines.myEffects = text;
	// The sound engine's channels that play: every playing instance of a
	// sound holds its channels.
	if (QS2_Engine::ourEngine)
	{
		s32 channels = 0;
		{
			QT_MutexLock lock(QS2_Engine::GetSoundLock());
			for (const QS2_Sound* sound = QS2_Engine::GetFirstSound(); sound; sound = sound->myNext)
				channels += s32(sound->myPlayingCount) * std::max(sound->myChannelCount, 0);
		}
		std::snprintf(text, sizeof(text), "Sound channels: %d", channels);
		lines.mySound = text;
	}
	else
		lines.mySound = "Sound disabled.";
	return lines;
}

PLP_DebugMenu::Measure PLP_Player::PrivDebugMenuMeasure() const
{
	// The fonts measure in fractions of the screen already. Without a GUI
	// drawer or its font the panel still takes clicks: its lines then
	// measure as labels of text size 0.0075 (two hundredths high, 0.0075
	// wide per character).
	PLP_DebugMenu::Measure measure;
	const QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	measure.myLineHeight = drawer ? drawer->GetFontLineHeight(myDebugMenu.GetFont()) : 0.0f;
	if (!(measure.myLineHeight > 0.0f))
	{
		measure.myLineHeight = 0.02f;
		measure.myWidth = [](const char16_t* aText, void*) {
			f32 width = 0.0f;
			for (; aText && *aText; ++aText)
				width += 0.0075f;
			return width;
		};
		return measure;
	}
	measure.myContext = const_cast<PLP_Player*>(this);
	measure.myWidth = [](const char16_t* aText, void* aContext) {
		const PLP_Player* view = static_cast<const PLP_Player*>(aContext);
		const QG_GuiDrawer* guiDrawer = QG_GuiDrawer::GetInstance();
		return guiDrawer ? guiDrawer->GetTextWidth(view->myDebugMenu.GetFont(), aText, -1) : 0.0f;
	};
	return measure;
}

f32 PLP_Player::PrivScreenWidth()
{
	const QR_Render* render = QR_Render::ourRenderer;
	return render ? f32(render->mySettings.myWidth) : 0.0f;
}

f32 PLP_Player::PrivScreenHeight()
{
	const QR_Render* render = QR_Render::ourRenderer;
	return render ? f32(render->mySettings.myHeight) : 0.0f;
}
