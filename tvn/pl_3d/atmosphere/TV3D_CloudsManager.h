// TV3D_CloudsManager: the sky's cloud layers of a map, their vertex shader,
// the short cloud lights under them, when they are re-sorted and the light
// shafts that stream past them. One manager at a time (GetInstance).
//
// The world makes it at map load unless "noclouds" is given and builds it
// from the map's "myCloudsData" (CreateFromIce); every frame it moves the
// layers with the wind (Update, once a frame however often it is called),
// draws the layers of pass key 0 after the sky, 1 after the water and 2
// after the transparent objects (Render; layers are made with key 1), takes
// the layers' cover of the sun for the sun (mySunOcclusion, reset by the
// world) and draws the light shafts early in the frame. The vertex shader is
// HLSL text on every renderer type ("TVNCloudsHLSL"). Main thread only.
#pragma once

#include "TV3D_CloudHole.h"

#include "QC_Types.h"

#include <memory>
#include <vector>

class Ice;
class QR_CustomShader;
class QR_SurfaceInstance;
class QR_Texture;
class TV3D_CloudLayer;

class TV3D_CloudsManager
{
public:
	// Registers "Clouds_myReloadFlag", "Clouds_mySortRetriggerTimer",
	// "Clouds_mySortRetriggerDist" and the command "CloudsTestLighting".
	TV3D_CloudsManager();
	~TV3D_CloudsManager();
	TV3D_CloudsManager(const TV3D_CloudsManager&) = delete;
	TV3D_CloudsManager& operator=(const TV3D_CloudsManager&) = delete;

	// The newest manager alive, or null.
	static TV3D_CloudsManager* GetInstance();

	// Builds a layer of every "mySystemList" entry that reads and builds
	// (a refused one still takes its index), then CommonInit. A null node or
	// one without the list builds nothing and makes no shader.
	void CreateFromIce(const Ice* aNode, const f32 (&aLightDirection)[3]);
	// The vertex shader and, with it, the light-shaft targets and surface.
	void CommonInit();
	void Clear();
	// The wind step (wind x and z), once per renderer frame.
	void Update(const f32 (&aWind)[2]);
	// Draws the layers of pass key aPassKey with the sunlight's direction
	// (where it travels) and colour (0..1).
	void Render(const f32 (&aLightDirection)[3], const f32 (&aLightColor)[3], s32 aPassKey);
	// The shafts of the sun past the clouds into aDestination (null: the
	// manager's own "tvn_unpackedshaft"): the layers' silhouette, packed,
	// streaked towards the sun's place on the screen in four steps and
	// unpacked. aFade of 1 or more draws only the silhouette.
	void RenderLightShafts(QR_Texture* aDestination, const f32 (&aLightDirection)[3], f32 aFade, bool aSkipCloudsFlag);
	// The last shafts drawn (the destination of RenderLightShafts), or null.
	QR_Texture* GetShaftTexture() const { return myShaftResult; }
	void AddCloudLight(const TV3D_CloudHole& aLight) { myCloudLights.push_back(aLight); }
	// The lowest base height of the layers (a camera above it looks down on
	// the clouds); 1e30 without layers.
	f32 GetCloudAltitude() const;
	// The sort decision of a draw at aNow seconds from the camera at (x, z).
	bool DecideSort(f32 aNow, f32 aCameraX, f32 aCameraZ, s32 aPassKey);
	// Where the sun (opposite the light direction) lies on the current
	// view's screen, 0..1 with y down; false when it is behind the camera.
	static bool ProjectSun(const f32 (&aLightDirection)[3], f32 (&aScreenOut)[2]);

	f32 mySunOcclusion = 0.0f;
	f32 myWindSpeedScale = 1.0f;
	s32 myCreationTime = 0;
	s32 myLastUpdatedFrame = -1;
	s32 myLayerCounter = 0;
	bool myReloadFlag = false;
	bool myAlphaCapFlag = false;
	// The camera above the clouds at the frame's first and second tests
	// (the world's frame draws those layers last).
	bool myAboveFirstFlag = false;
	bool myAboveSecondFlag = false;
	QR_CustomShader* myVertexShader = nullptr; // owned
	std::vector<std::unique_ptr<TV3D_CloudLayer>> myLayers;
	f32 myLastSortPosition[2] = {100000.0f, 100000.0f};
	f32 myLastSortTime = -1000.0f;
	f32 mySortRetriggerTimer = 3.0f;
	f32 mySortRetriggerDist = 30.0f;
	// The cloud lights (flashes under the clouds).
	std::vector<TV3D_CloudHole> myCloudLights;
	QR_Texture* myShaftTextures[2] = {nullptr, nullptr}; // one reference each
	QR_Texture* myUnpackedShaftTexture = nullptr; // one reference
	QR_SurfaceInstance* myShaftSurface = nullptr; // owned
	f32 myLightDirection[3] = {0.0f, -1.0f, 0.0f};

	// The HLSL text of the clouds vertex shader.
	static const char* GetShaderText();

private:
	void PrivDrawShaftQuad(const char* aPass, QR_Texture* aSource, QR_Texture* aTarget, const f32 (&aCenter)[2],
		const f32 (&aStep)[2]);
	QR_Texture* myShaftResult = nullptr;
	static inline TV3D_CloudsManager* ourInstance = nullptr;
};
