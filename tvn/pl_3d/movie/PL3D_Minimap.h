// PL3D_Minimap: the picture of the in-game minimap. The map's top-down
// picture, the icons, lines and blips the minimap screen places on it each
// frame, and the outline of the camera's view cone, drawn into a rectangle of
// the screen either fixed (a half turn) or turning with the camera.
//
// The minimap widget (PLP_MiniMap) owns one, loads it and sets its screen
// rectangle; the widget draws it through the GUI drawer at its flush, under
// the renderer's device lock. Positions are world x and z; the window is the
// part of the world the minimap shows this frame (see UpdateWindow).
//
// The elements are placed in the unrotated window (fractions of it, times 2
// minus 1) and turned about the window's centre by the minimap's rotation,
// as the original's minimap camera turns them; here the turn is applied to
// the vertices and the viewport is the scissor rectangle.
//
// Main thread only.
#pragma once

#include "QC_Types.h"

#include <string>
#include <unordered_map>
#include <vector>

class Ice;
class PLCO_Map;
class QG_GuiDrawer;
class QR_SurfaceInstance;
class QR_Texture;

class PL3D_Minimap
{
public:
	struct Blip
	{
		f32 myX = 0.0f;
		f32 myZ = 0.0f;
		f32 mySize = 0.0f; // world units
		u32 myColor = 0;
	};
	struct Icon
	{
		s32 myId = -1;
		QR_Texture* myTexture = nullptr; // borrowed from the cache
		f32 myX = 0.0f;
		f32 myZ = 0.0f;
		f32 myWidth = 0.0f;
		f32 myHeight = 0.0f;
		f32 myAngle = 0.0f; // radians
		u32 myColor = 0;
		bool myFlag = false;
	};
	struct Line
	{
		s32 myIconId = -1;
		u32 myColor = 0;
		f32 myX1 = 0.0f;
		f32 myZ1 = 0.0f;
		f32 myX2 = 0.0f;
		f32 myZ2 = 0.0f;
	};
	// The settings shared by every minimap.
	struct Settings
	{
		s32 mySurroundMeshSpaceStatic = 0;
		s32 mySurroundMeshSpaceRotating = 256;
		f32 myZoomStatic = 1.0f;
		f32 myZoomRotating = 1.0f;
		f32 myGamma = 1.0f;
		f32 myBrightness = 0.0f;
		f32 myContrast = 1.0f;
	};
	static Settings ourSettings;
	// The minimap the renderer draws into the GUI this frame: set by the
	// minimap widget while it draws, cleared when it goes.
	static inline PL3D_Minimap* ourCurrent = nullptr;
	// Tests' override of whether the minimap turns with the camera; null:
	// the renderer owner's game options decide.
	static inline bool (*ourIsRotatingHook)() = nullptr;

	static constexpr s32 BATCH_VERTICES = 1024;
	static constexpr s32 RESERVED_VERTICES = 1536;
	// Texture flags of the map picture and the icons.
	static constexpr u32 TEXTURE_FLAGS = 0x2000;
	// The largest map picture kept at its own size.
	static constexpr s32 MAX_MAP_PICTURE = 256;
	// The renderer's custom constant (QR_Render::myCustomConstants) that
	// holds the map picture's settings while the map is drawn: gamma,
	// brightness, contrast and 0; the map surface's pixel shader reads it
	// ("CUSTOM13").
	static constexpr s32 PICTURE_CONSTANT = 13;
	// The fog of war's mix ("pl_tvnfowmix", the map surface's second
	// texture) over the map: the constant that takes the map picture's
	// coordinates to the playable area's (u' = x + z u, v' = y + w v,
	// "CUSTOM14"), and the one whose first value is how much of the hidden
	// ground the mix darkens (1 while the fog of war exists, else 0;
	// "CUSTOM15").
	static constexpr s32 FOG_MAPPING_CONSTANT = 14;
	static constexpr s32 FOG_AMOUNT_CONSTANT = 15;
	// The fog of war's mix the map surface reads (null: none bound).
	const QR_Texture* GetFogTexture() const;
	static constexpr f32 HALF_TURN = 3.1415923f;

	PL3D_Minimap();
	~PL3D_Minimap();
	PL3D_Minimap(const PL3D_Minimap&) = delete;
	PL3D_Minimap& operator=(const PL3D_Minimap&) = delete;

	// Init once (false with "Failed in minimap init."), then the map picture.
	bool Load(const Ice* aSettings, QG_GuiDrawer* aDrawer, const char* aMapPicture, const Ice* aData);
	// First-time set-up: the surfaces named by aData ("myMinimapSurface",
	// "myMinimapBlipSurface", "myMinimapIconSurface",
	// "myMinimapViewConeSurface"), the dynamic buffer room and the shared
	// settings (reset, then read from aSettings when given).
	bool Init(const Ice* aData, QG_GuiDrawer* aDrawer, const Ice* aSettings);
	// The minimap surface of a map picture; false when it cannot be made.
	bool LoadMapTexture(const char* aName);
	// The size of the map picture the last LoadMapTexture loaded (0 none).
	const s32* GetMapPictureSize() const { return myMapPictureSize; }
	bool IsInitialised() const { return myInitialisedFlag; }

	// The screen rectangle (fractions of the device).
	void SetViewport(f32 anX, f32 aY, f32 aWidth, f32 aHeight);
	const f32* GetViewport() const { return myViewport; }
	// The viewport in pixels (x, y, width, height) of the last SetViewport.
	const s32* GetPixelViewport() const { return myPixelViewport; }

	// Draws the frame: nothing without a renderer, a world with a view and a
	// map.
	void Render();

	void AddBlip(f32 anX, f32 aZ, f32 aSize, u32 aColor);
	void ClearBlips() { myBlips.clear(); }
	s32 AddIcon(f32 anX, f32 aZ, bool aFlag, const char* aTexture, f32 aWidth, f32 aHeight, u32 aColor, f32 anAngle);
	s32 AddIconSquare(f32 anX, f32 aZ, bool aFlag, const char* aTexture, f32 aSize, u32 aColor);
	void AddIconLine(s32 anIconId, f32 anX, f32 aZ);
	void RemoveIcon(s32 anIconId);
	void ClearIcons();
	QR_Texture* GetIconTexture(const char* aName);
	bool PreloadIconTexture(const char* aName) { return GetIconTexture(aName) != nullptr; }
	void SetViewCone(f32 anX, f32 aZ, f32 aHeading, f32 aPitch, f32 aFieldOfView);
	void ClearViewCone() { myViewConeSetFlag = false; }

	// Screen point (-1..1, y down) to world; true inside the round map.
	bool MinimapToWorld(f32 anX, f32 aY, f32& aWorldX, f32& aWorldZ) const;
	// World to unrotated fractions of the window.
	void WorldToMinimap(f32 anX, f32 aZ, f32& aFractionX, f32& aFractionZ) const;
	// World to the map picture's coordinates, each clamped to [0, 1].
	static void MapTexCoord(const PLCO_Map& aMap, f32 anX, f32 aZ, f32& aU, f32& aV);
	// Whether the local player's minimap turns with the camera: the game
	// options' rotating-minimap switch (fixed without options).
	static bool IsRotating();

	// The window of a frame for a camera at (aCameraX, aCameraZ) with the
	// heading aHeading (radians, atan2 of its forward x and z): zoom, size,
	// centre and rotation (steps 2 to 8 of the frame).
	void UpdateWindow(const PLCO_Map& aMap, f32 aCameraX, f32 aCameraZ, f32 aHeading);
	f32 GetWindowCentreX() const { return myWindowCentre[0]; }
	f32 GetWindowCentreZ() const { return myWindowCentre[1]; }
	f32 GetWindowWidth() const { return myWindowSize[0]; }
	f32 GetWindowHeight() const { return myWindowSize[1]; }
	f32 GetZoom() const { return myZoom; }
	f32 GetRotation() const { return myRotation; }
	// Where a world point lands on the screen this frame (pixels of the
	// device, y down), as the frame places it.
	void WorldToScreen(f32 anX, f32 aZ, f32& aPixelX, f32& aPixelY) const;

	const std::vector<Blip>& GetBlips() const { return myBlips; }
	const std::vector<Icon>& GetIcons() const { return myIcons; }
	const std::vector<Line>& GetLines() const { return myLines; }

private:
	struct CachedTexture
	{
		QR_Texture* myTexture = nullptr; // one reference
		QR_SurfaceInstance* mySurface = nullptr; // owned: the icon surface showing it
	};

	void PrivFractionToScreen(f32 aFractionX, f32 aFractionZ, f32& aPixelX, f32& aPixelY) const;
	void PrivDrawMap();
	void PrivDrawIcons();
	void PrivDrawLines(const std::vector<Line>& someLines, u32 aColorOverride, bool anOverrideFlag);
	void PrivDrawBlips();
	void PrivDrawViewCone();
	void PrivReleaseSurfaces();

	std::vector<Blip> myBlips;
	std::vector<Icon> myIcons;
	std::vector<Line> myLines;
	std::unordered_map<std::string, CachedTexture> myIconTextures;
	std::string myMapSurfaceName;
	f32 myViewport[4] = {0.1f, 0.1f, 0.3f, 0.3f};
	s32 myPixelViewport[4] = {0, 0, 0, 0};
	s32 myMapPictureSize[2] = {0, 0};
	f32 myWindowCentre[2] = {0.0f, 0.0f};
	f32 myWindowSize[2] = {0.0f, 0.0f};
	QG_GuiDrawer* myDrawer = nullptr;
	const Ice* myData = nullptr;
	QR_SurfaceInstance* myMapSurface = nullptr;
	QR_SurfaceInstance* myBlipSurface = nullptr;
	QR_SurfaceInstance* myIconSurface = nullptr;
	QR_SurfaceInstance* myViewConeSurface = nullptr;
	u32 myDeviceWidth = 0;
	u32 myDeviceHeight = 0;
	f32 myZoom = 1.0f;
	f32 myZoomReciprocal = 1.0f;
	f32 myHeading = 0.0f;
	f32 myRotation = -HALF_TURN;
	f32 myMapExtent[2] = {0.0f, 0.0f};
	f32 myPlayableStart[2] = {0.0f, 0.0f};
	f32 myPlayableSize[2] = {1.0f, 1.0f};
	bool myInitialisedFlag = false;
	bool myViewConeSetFlag = false;
	f32 myViewCone[5] = {}; // heading, pitch, field of view, x, z
	static inline s32 ourNextIconId = 0;
};
