// PL3D_Environment: what surrounds a map: the sky model, the clouds and their
// fog border, the models that follow the camera (rain, snow), occasional
// world spawns, the map's base light and fog values and the weathers that
// change them with a cross-fade. One exists per loaded map (ourEnvironment):
// the player view makes and initialises it while the match loads and changes
// its weather on the game's weather events; the 3D world updates and draws it
// each frame and reads its light, fog, wind and shadow values; the world's
// destructor deletes it. Main thread (Init on the loading thread).
#pragma once

#include "QC_Types.h"

#include <string>
#include <vector>

class Ice;
class QR_Camera;
class QR_MainObject;
class QR_View;

// One weather type of the map's weather list.
struct PL3D_EnvironmentWeather
{
	u32 myNameHash = 0;
	std::string myFogBorderQRB;
	std::string myCloudQRB;
	std::string myCameraEffectQRB;
	std::string myWorldSpawnQRB;
	// Empty when the weather names none.
	std::string myAmbientSound;
	f32 myMinimumWorldSpawnTime = 0.0f;
	f32 myMaximumWorldSpawnTime = 0.0f;
	f32 myWorldSpawnLiveTime = 0.0f;
	// Seconds, at least 0.5.
	f32 myFadeInTime = 0.5f;
	f32 myFadeOutTime = 0.5f;
	f32 myAmbientColorModifier[3] = {0.0f, 0.0f, 0.0f};
	f32 mySunColorModifier[3] = {0.0f, 0.0f, 0.0f};
	f32 myFogColorModifier[3] = {0.0f, 0.0f, 0.0f};
	f32 myFogStart = 0.0f;
	f32 myFogEnd = 0.0f;
	f32 myShadowFactor = 0.0f;
	f32 myHaloFactor = 0.0f;
	f32 myWindFactor = 0.0f;

	// One entry of the weather list; aFarDistance places fog that names
	// neither start nor end.
	static PL3D_EnvironmentWeather Read(const Ice* anEntry, f32 aFarDistance);
};

// The values light and fog take: the map's base, the values in force and
// the target of a weather fade.
struct PL3D_EnvironmentValues
{
	f32 myAmbient[3] = {0.0f, 0.0f, 0.0f};
	f32 mySunColor[3] = {0.0f, 0.0f, 0.0f};
	f32 myFogColor[3] = {0.0f, 0.0f, 0.0f};
	f32 myFogStart = 0.0f;
	f32 myFogEnd = 0.0f;
	// The map's default when it names none.
	f32 myShadowFactor = 0.5f;
	f32 myHaloFactor = 0.0f;
	f32 myWindFactor = 0.0f;
};

struct PL3D_EnvironmentSpawn
{
	QR_MainObject* myModel = nullptr;
	f64 myExpiry = 0.0;
};

class PL3D_Environment
{
public:
	// The environment of the loaded map; null while none exists.
	static inline PL3D_Environment* ourEnvironment = nullptr;
	// Process-wide values the environment sets: the world's far distance and
	// far-plane scale (by "myOverrideFarplane"), and the wind vector the
	// wind field reads (x, y, z).
	static inline f32 ourFarDistance = 2500.0f;
	static inline f32 ourFarPlaneScale = 1.0f;
	static inline f32 ourWindVector[3] = {0.0f, 0.0f, 0.0f};

	PL3D_Environment() = default;
	~PL3D_Environment();
	PL3D_Environment(const PL3D_Environment&) = delete;
	PL3D_Environment& operator=(const PL3D_Environment&) = delete;

	// Replaces ourEnvironment with a new empty environment (the previous one
	// Create made deleted); Destroy deletes the one Create made (an
	// environment its owner pointed ourEnvironment at is left alone).
	static PL3D_Environment* Create();
	static void Destroy();

	// The map's "myEnvironment" node and its weather list ("myWeathers" of
	// the weather database); false (logged) when the sky model or the first
	// weather's fog border model cannot be made.
	bool Init(const Ice* anEnvironment, const Ice* aWeathers);
	// Starts the fade to the weather whose name hashes to aWeatherType; false
	// (logged) for an unknown weather or a cloud model that cannot be made.
	bool ChangeWeather(u32 aWeatherType);
	// The camera effect model (a file; empty: none) faded in over aFadeTime
	// seconds in place of the current one.
	bool ChangeCameraEffect(const char* aFile, f32 aFadeTime);

	// Each frame: the fade, the models' colours and the world spawns, and the
	// wind (the world's update); the sky's placement (after the view started
	// its frame); the camera effect's fade and the spawns' expiry (during the
	// render, aFrameTime seconds since the last frame).
	void Update(const QR_Camera& aCamera);
	void UpdateModels(const QR_Camera& aCamera);
	void UpdateOverlays(f32 aFrameTime);
	// Drawing: the sky and the clouds in the sky pass and the reflection, the
	// camera effect and the world spawns late in the frame.
	void RenderSky(QR_View& aView);
	void RenderClouds(QR_View& aView);
	void RenderOverlays(QR_View& aView);

	// Packs red, green and blue 0..1 as 0x00RRGGBB (each trunc(255 x)).
	static u32 PackColor(const f32 (&aColor)[3]);

	std::vector<PL3D_EnvironmentWeather> myWeathers;
	QR_MainObject* mySky = nullptr;
	QR_MainObject* myOldClouds = nullptr;
	QR_MainObject* myNewClouds = nullptr;
	QR_MainObject* myFogBorder = nullptr;
	QR_MainObject* myCameraEffect = nullptr;
	QR_MainObject* myNextCameraEffect = nullptr;
	std::vector<PL3D_EnvironmentSpawn> mySpawns;
	f32 myCameraEffectFadeTime = 0.0f;
	f32 myCameraEffectFadeProgress = 1.0f;
	f64 myFadeStartTime = -1.0;
	f32 myInverseFadeInTime = 0.0f;
	f32 myFadeProgress = 0.0f;
	f64 myNextWorldSpawnTime = -1.0;
	s32 myCurrentWeather = -1;
	PL3D_EnvironmentValues myBase;
	PL3D_EnvironmentValues myCurrent;
	PL3D_EnvironmentValues myTarget;
	bool myFadingFlag = false;
	std::string mySkyModel;
	f32 mySkyRadius = 0.0f;
	f32 mySkyboxMoveFactor = 20.0f;
	f32 mySkyBasePosition[3] = {0.0f, 0.0f, 0.0f};
	f32 myFogStart = 0.0f;
	f32 myFogEnd = 0.0f;
	// 0x00RRGGBB.
	u32 myFogColor = 0;
	u32 mySunFogColor = 0;
	f32 myFogThreshold = 0.0f;
	f32 myFogExponent = 2.0f;
	f32 myAmbientLight[3] = {0.0f, 0.0f, 0.0f};
	// 0x00RRGGBB.
	u32 myAmbientColor = 0;
	s32 myShadowColor[3] = {0, 0, 0};
	f32 myGlobalSpecModifier = 0.0f;
	f32 myWindDirectionX = 0.0f;
	f32 myWindDirectionZ = 0.0f;
	f32 myWindStrength = 5.0f;
	f32 myScaledWindStrength = 5.0f;
	f32 myRelativeSunLightCrater[3] = {1.0f, 1.0f, 1.0f};
	f32 myRelativeAmbLightCrater[3] = {1.0f, 1.0f, 1.0f};
	f32 myRelativeSunLightParticle[3] = {1.0f, 1.0f, 1.0f};
	f32 myRelativeAmbLightParticle[3] = {1.0f, 1.0f, 1.0f};
	f32 myOverrideFarplane = 0.0f;
	f32 myOverrideDeployZBias = 0.0f;
	f32 myCloudShadowDensity = 0.35f;
	bool myCloudShadowExtraCloudsFlag = false;
	bool myCloudShadowDefaultFlag = false;
	f32 myLightShaftIntensity = 0.2f;
	f32 myLightShaftMultiplier = 1.0f;
	f32 myLightShaftCutoff = 0.3f;
	f32 myLightShaftCloudAltitude = 300.0f;
	f32 myLightShaftSunDirDependency = 0.7f;
	f32 myLightShaftDarkening = 0.2f;
	// The map's camera effect model (the moods' default) and the last change
	// asked for, with its cross-fade time.
	std::string myDefaultCameraEffectObject;
	std::string myCameraEffectObject;
	s32 myCameraEffectChangeCount = 0;
	// The random generator of the world spawns (15 bits a draw).
	u32 mySeed = 12345u;

private:
	static inline PL3D_Environment* ourCreated = nullptr;

	static QR_MainObject* PrivCreateModel(const char* aFile);
	static void PrivPlace(QR_MainObject* aModel, const f32 (&aPosition)[3], f32 aHeading);
	void PrivApplyCurrent();
	void PrivUpdateSpawns(const f32 (&aCamera)[3]);
	u32 PrivRandom();
};
