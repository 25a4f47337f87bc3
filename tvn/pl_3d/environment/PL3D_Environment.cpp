/*
 * Runs the sky, clouds, fog, wind, camera effect and short-lived world models of a map from its
 * environment and weather data. Init reads the data into a base set of values and loads the
 * models, and ChangeWeather derives a target set from that base and starts a timed fade. Update
 * advances the fade, adopts the target at its end, colours the models and publishes the wind,
 * which UpdateModels then uses to turn the clouds. UpdateOverlays blends camera effects and
 * removes expired spawns, and has to follow Update, whose colours overwrite the alpha it sets. The
 * render methods draw the sky, the clouds and the overlays as separate steps. Models are owned
 * through raw pointers, so each replacement deletes the model it displaces.
 */
#include "PL3D_Environment.h"

#include "Ice.h"
#include "PLCO_Map.h"
#include "PLCO_MissionInfo.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QC_Matrix44.h"
#include "QI_Time.h"
#include "QR_Camera.h"
#include "QR_MainObject.h"
#include "QR_ParticleRender.h"
#include "QR_TemplateObject.h"
#include "QR_RenderStates.h"
#include "QR_Render.h"
#include "QR_View.h"
#include "TV3D_MoodManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
	// The first letter sits in the lowest byte.
	constexpr u32 locStand = u32('S') | u32('T') << 8 | u32('N') << 16 | u32('D') << 24;

	// A member's text; null when the member is missing or empty (a member the
	// data leaves out reads as absent).
	const char* locText(const Ice* aNode, const char* aName)
	{
		const char* text = aNode ? Ice::GetMemberValue(aNode, aName, Ice::FAIL_SILENT) : nullptr;
		return text && text[0] ? text : nullptr;
	}

	bool locHas(const Ice* aNode, const char* aName) { return locText(aNode, aName) != nullptr; }

	// A missing member and a written 0 both read as 0, so callers that must tell them apart ask
	// locHas first.
	f32 locFloat(const Ice* aNode, const char* aName)
	{
		const char* text = locText(aNode, aName);
		return text ? f32(std::atof(text)) : 0.0f;
	}

	// Three members of a node (e.g. myR, myG, myB) divided by aScale.
	void locTriple(const Ice* aNode, const char* aName, const char* const (&aMembers)[3], f32 aScale,
		f32 (&anOut)[3])
	{
		// A missing node leaves no gap: all three outputs are then set to 0.
		const Ice* node = aNode ? Ice::GetMember(aNode, aName, Ice::FAIL_SILENT) : nullptr;
		for (s32 i = 0; i < 3; ++i)
			anOut[i] = locFloat(node, aMembers[i]) / aScale;
	}

	constexpr const char* locRgb[3] = {"myR", "myG", "myB"};
	constexpr const char* locXyz[3] = {"myX", "myY", "myZ"};

	// A factor triple kept only when the member exists and not all three are
	// 0.
	void locFactors(const Ice* aNode, const char* aName, f32 (&anOut)[3])
	{
		const Ice* node = aNode ? Ice::GetMember(aNode, aName, Ice::FAIL_SILENT) : nullptr;
		if (!node)
			return;
		f32 read[3];
		locTriple(aNode, aName, locXyz, 1.0f, read);
		// One value other than 0 is enough to take the whole triple: (0, 0.5, 0) replaces all
		// three defaults, while (0, 0, 0) leaves them alone.
		if (read[0] != 0.0f || read[1] != 0.0f || read[2] != 0.0f)
			std::copy(read, read + 3, anOut);
	}

	void locStartStand(QR_MainObject* aModel)
	{
		if (aModel)
			(void)aModel->PlayAnimation(locStand, -1, false, false);
	}

	// Replaces whatever is in the colour's top byte, so colours from PackColor, which carry no
	// alpha, can be passed straight in.
	u32 locArgb(u32 aRgb, u32 anAlpha) { return (anAlpha & 0xFFu) << 24 | (aRgb & 0x00FFFFFFu); }
}

// Reads one weather entry. aFarDistance only serves as the fallback for the fog range, so it has
// to be final before the weathers are read.
PL3D_EnvironmentWeather PL3D_EnvironmentWeather::Read(const Ice* anEntry, f32 aFarDistance)
{
	PL3D_EnvironmentWeather weather;
	weather.myNameHash = Ice::GetName(anEntry);
	auto text = [anEntry](const char* aName) {
		const char* value = locText(anEntry, aName);
		return std::string(value ? value : "");
	};
	weather.myFogBorderQRB = text("myFogBorderQRB");
	weather.myCloudQRB = text("myCloudQRB");
	weather.myCameraEffectQRB = text("myCameraEffectQRB");
	weather.myWorldSpawnQRB = text("myWorldSpawnQRB");
	weather.myAmbientSound = text("myAmbientSound");
	weather.myMinimumWorldSpawnTime = locFloat(anEntry, "myMinimumWorldSpawnTime");
	weather.myMaximumWorldSpawnTime = locFloat(anEntry, "myMaximumWorldSpawnTime");
	weather.myWorldSpawnLiveTime = locFloat(anEntry, "myWorldSpawnLiveTime");
	// The lower limit of 0.5 s also covers a missing member and keeps ChangeWeather from dividing
	// by 0 when it inverts the time.
	weather.myFadeInTime = std::max(0.5f, locFloat(anEntry, "myFadeInTime"));
	weather.myFadeOutTime = std::max(0.5f, locFloat(anEntry, "myFadeOutTime"));
	locTriple(anEntry, "myAmbientColorModifier", locXyz, 1.0f, weather.myAmbientColorModifier);
	locTriple(anEntry, "mySunColorModifier", locXyz, 1.0f, weather.mySunColorModifier);
	locTriple(anEntry, "myFogColorModifier", locXyz, 1.0f, weather.myFogColorModifier);
	if (locHas(anEntry, "myFogStart"))
	{
		weather.myFogStart = locFloat(anEntry, "myFogStart");
		weather.myFogEnd = locFloat(anEntry, "myFogEnd");
	}
	// A range of 0 to 0 counts as not given, whether it was left out or written so. At a far
	// distance of 2500 the fog then runs from 1625 to 2500.
	if (weather.myFogStart == 0.0f && weather.myFogEnd == 0.0f)
	{
		weather.myFogStart = 0.65f * aFarDistance;
		weather.myFogEnd = aFarDistance;
	}
	weather.myShadowFactor = locFloat(anEntry, "myShadowFactor");
	weather.myHaloFactor = locFloat(anEntry, "myHaloFactor");
	weather.myWindFactor = locFloat(anEntry, "myWindFactor");
	return weather;
}

// Each global pointer is cleared only if it refers to this object, so deleting one environment
// does not unhook another that has taken its place.
PL3D_Environment::~PL3D_Environment()
{
	for (PL3D_EnvironmentSpawn& spawn : mySpawns)
		delete spawn.myModel;
	mySpawns.clear();
	for (QR_MainObject* model : {mySky, myOldClouds, myNewClouds, myFogBorder, myCameraEffect, myNextCameraEffect})
		delete model;
	if (ourEnvironment == this)
		ourEnvironment = nullptr;
	if (ourCreated == this)
		ourCreated = nullptr;
}

// Replaces an environment made earlier, so pointers to the old one are dead after this call. The
// new one has no data or models until Init has run.
PL3D_Environment* PL3D_Environment::Create()
{
	Destroy();
	ourCreated = new PL3D_Environment();
	ourEnvironment = ourCreated;
	return ourCreated;
}

void PL3D_Environment::Destroy()
{
	PL3D_Environment* created = ourCreated;
	// Cleared before the delete, so ourCreated never refers to an object that is being destroyed.
	// The destructor takes care of ourEnvironment.
	ourCreated = nullptr;
	delete created;
}

u32 PL3D_Environment::PackColor(const f32 (&aColor)[3])
{
	u32 packed = 0;
	for (s32 i = 0; i < 3; ++i)
		packed = packed << 8 | u32(std::clamp(s32(255.0f * aColor[i]), 0, 255));
	return packed;
}

// Returns null for an empty name as well as for a failed load, so a caller to whom the difference
// matters checks the name itself. The caller owns the model.
QR_MainObject* PL3D_Environment::PrivCreateModel(const char* aFile)
{
	if (!aFile || !aFile[0])
		return nullptr;
	QR_MainObject* model = QR_MainObject::Create(aFile, QR_LOADFLAG_ALL);
	locStartStand(model);
	return model;
}

// Turns the model about the vertical axis and moves it to aPosition. Heading 0 points its z axis
// along +z and a quarter turn, pi / 2, along +x. A null model is accepted, so callers need no
// check.
void PL3D_Environment::PrivPlace(QR_MainObject* aModel, const f32 (&aPosition)[3], f32 aHeading)
{
	if (!aModel)
		return;
	QC_Matrix44 matrix;
	const f32 c = std::cos(aHeading);
	const f32 s = std::sin(aHeading);
	matrix.m[0][0] = c;
	matrix.m[0][2] = -s;
	matrix.m[2][0] = s;
	matrix.m[2][2] = c;
	matrix.m[3][0] = aPosition[0];
	matrix.m[3][1] = aPosition[1];
	matrix.m[3][2] = aPosition[2];
	aModel->Update(matrix, false);
}

// Returns false when the fog border the first weather names, or the sky, cannot be loaded. A
// missing camera effect does not fail it. The numbered steps depend on each other: the far
// distance feeds the fog defaults, and the base values must be complete before they are copied to
// the current and target sets.
bool PL3D_Environment::Init(const Ice* anEnvironment, const Ice* aWeathers)
{
	// 4 (first, as the weathers' default fog reads the far distance).
	myOverrideFarplane = locFloat(anEnvironment, "myOverrideFarplane");
	// Without the member, the shared far distance and scale keep the values they have. A value up
	// to 0.5 selects the defaults, and a larger one is clamped: 3000 gives a scale of 2, while
	// 10000 would give 6.67 and is held at 4.
	if (locHas(anEnvironment, "myOverrideFarplane"))
	{
		if (myOverrideFarplane <= 0.5f)
		{
			ourFarDistance = 2500.0f;
			ourFarPlaneScale = 1.5f;
		}
		else
		{
			ourFarDistance = std::clamp(myOverrideFarplane, 100.0f, 10000.0f);
			ourFarPlaneScale = std::clamp(ourFarDistance / 1500.0f, 0.1f, 4.0f);
		}
	}
	const f32 far = ourFarDistance;
	// 1.
	myWeathers.clear();
	const u32 count = Ice::GetNumMembers(aWeathers, true);
	for (u32 k = 0; k < count; ++k)
		myWeathers.push_back(PL3D_EnvironmentWeather::Read(Ice::GetMemberAtIndex(aWeathers, k), far));
	// 2.
	if (!myWeathers.empty() && !myWeathers[0].myFogBorderQRB.empty())
	{
		// Only the first weather's border is used, and a later change of weather keeps it.
		myFogBorder = PrivCreateModel(myWeathers[0].myFogBorderQRB.c_str());
		if (!myFogBorder)
		{
			QC_ERROR("PL3D_Environment::Init failed to get cloud border '%s'", myWeathers[0].myFogBorderQRB.c_str());
			return false;
		}
	}
	// 3.
	const char* sky = locText(anEnvironment, "mySkyModel");
	mySkyModel = sky ? sky : "";
	locTriple(anEnvironment, "myLightAmbient", locRgb, 255.0f, myAmbientLight);
	locFactors(anEnvironment, "myRelativeSunLightCrater", myRelativeSunLightCrater);
	locFactors(anEnvironment, "myRelativeAmbLightCrater", myRelativeAmbLightCrater);
	locFactors(anEnvironment, "myRelativeSunLightParticle", myRelativeSunLightParticle);
	locFactors(anEnvironment, "myRelativeAmbLightParticle", myRelativeAmbLightParticle);
	// The particles' light relative to the sun's and the ambient light.
	if (QR_Render* renderer = QR_Render::ourRenderer; renderer && renderer->myParticleBatcher)
	{
		std::copy(myRelativeSunLightParticle, myRelativeSunLightParticle + 3, renderer->myParticleBatcher->myRelativeSun);
		std::copy(myRelativeAmbLightParticle, myRelativeAmbLightParticle + 3,
			renderer->myParticleBatcher->myRelativeAmbient);
	}
	f32 fogColor[3];
	locTriple(anEnvironment, "myFogColor", locRgb, 255.0f, fogColor);
	myFogStart = 0.0f;
	myFogEnd = 0.0f;
	if (locHas(anEnvironment, "myFogStart"))
	{
		myFogStart = locFloat(anEnvironment, "myFogStart");
		myFogEnd = locFloat(anEnvironment, "myFogEnd");
	}
	if (myFogStart == 0.0f && myFogEnd == 0.0f)
	{
		myFogStart = 0.65f * far;
		myFogEnd = far;
	}
	if (locHas(anEnvironment, "myFogThreshold"))
	{
		myFogThreshold = locFloat(anEnvironment, "myFogThreshold");
		myFogExponent = locFloat(anEnvironment, "myFogExponent");
		// Also catches a threshold given without an exponent, which reads as 0.
		if (myFogExponent <= 0.2f)
			myFogExponent = 2.0f;
	}
	myOverrideDeployZBias = locFloat(anEnvironment, "myOverrideDeployZBias");
	// 5. - 6.
	const PLCO_Map* map = PLCO_Map::GetInstance();
	// An environment that names no sky ends here too, as an empty name gives no model.
	mySky = PrivCreateModel(mySkyModel.c_str());
	if (!mySky)
	{
		QC_ERROR("MAPTEAM: Failed to get skybox '%s'", mySkyModel.c_str());
		return false;
	}
	// The middle of the map: cells are 3 units wide, so half the width is 1.5 per cell, and 512
	// cells give 768. UpdateModels moves the sky relative to this point.
	mySkyBasePosition[0] = map ? 1.5f * f32(map->GetWidth()) : 0.0f;
	mySkyBasePosition[1] = 0.0f;
	mySkyBasePosition[2] = map ? 1.5f * f32(map->GetHeight()) : 0.0f;
	f32 heading = 0.0f;
	if (map)
	{
		const QC_Vector3f& sun = map->GetDirectionalLight().myDirection;
		// With the sun almost straight overhead its horizontal direction is too short to give a
		// useful heading, so the sky stays at 0.
		if (!(-sun.y > 0.95f))
		{
			const f32 length = std::hypot(sun.x, sun.z);
			const f32 z = length > 0.0f ? sun.z / length : 1.0f;
			// acos yields only 0 to pi, so the sign of x picks the side. A horizontal direction of
			// (-1, 0) has z = 0, which gives pi / 2, and the negative x turns it into -pi / 2.
			heading = std::acos(std::clamp(z, -1.0f, 1.0f));
			if (sun.x < 0.0f)
				heading = -heading;
		}
	}
	PrivPlace(mySky, mySkyBasePosition, heading);
	mySkyRadius = mySky->GetBoundingRadius(true);
	// 7.
	std::copy(myAmbientLight, myAmbientLight + 3, myBase.myAmbient);
	if (map)
	{
		const PLCO_Map::DirectionalLight& light = map->GetDirectionalLight();
		myBase.mySunColor[0] = light.myRed;
		myBase.mySunColor[1] = light.myGreen;
		myBase.mySunColor[2] = light.myBlue;
	}
	std::copy(fogColor, fogColor + 3, myBase.myFogColor);
	myBase.myFogStart = myFogStart;
	myBase.myFogEnd = myFogEnd;
	myBase.myShadowFactor = locHas(anEnvironment, "myShadowFactor") ? locFloat(anEnvironment, "myShadowFactor") : 0.5f;
	myBase.myHaloFactor = myWeathers.empty() ? 1.0f : myWeathers[0].myHaloFactor;
	myBase.myWindFactor = myWeathers.empty() ? 1.0f : myWeathers[0].myWindFactor;
	// Current and target start out equal to the base, so the environment is in a settled state
	// before the first change of weather.
	myCurrent = myBase;
	myTarget = myBase;
	// 8.
	for (s32 i = 0; i < 3; ++i)
		myShadowColor[i] = s32(locFloat(Ice::GetMember(anEnvironment, "myShadowColor", Ice::FAIL_SILENT), locRgb[i]));
	myFogColor = PackColor(fogColor);
	f32 sunFog[3];
	locTriple(anEnvironment, "mySunFogColor", locRgb, 255.0f, sunFog);
	mySunFogColor = PackColor(sunFog);
	// Black stands for not given here, so the fog towards the sun takes the ordinary fog colour.
	if (mySunFogColor == 0)
		mySunFogColor = myFogColor;
	myGlobalSpecModifier = locFloat(anEnvironment, "myGlobalSpecModifier");
	myAmbientColor = PackColor(myAmbientLight);
	const PLCO_MissionInfo* mission = PLCO_MissionInfo::GetCurrent();
	const Ice* wind = mission ? Ice::GetMember(mission->GetMissionStats(), "myWindDirection", Ice::FAIL_SILENT) : nullptr;
	const f32 windX = locFloat(wind, "myX");
	const f32 windZ = locFloat(wind, "myZ");
	const f32 windLength = std::hypot(windX, windZ);
	// Data of (3, 4) gives the direction (0.6, 0.8) and strength 5. Without a mission or a wind
	// the members keep their initial values, and the division by 0 is avoided.
	if (windLength > 0.0f)
	{
		// The direction's length is the wind's strength.
		myWindDirectionX = windX / windLength;
		myWindDirectionZ = windZ / windLength;
		myWindStrength = windLength;
	}
	myScaledWindStrength = myWindStrength * myBase.myWindFactor;
	// 9.
	if (TV3D_MoodManager* moods = TV3D_MoodManager::GetInstance())
		moods->RegisterVariable(TV3D_MoodVariable("mySky.myColor", MOOD_DATATYPE_RGB), true);
	const char* effect = mission ? mission->GetCameraEffectObject() : nullptr;
	myDefaultCameraEffectObject = effect ? effect : "";
	// A fade time of 0 makes the effect current at once, so the first frame does not blend it in.
	if (!myDefaultCameraEffectObject.empty())
		(void)ChangeCameraEffect(myDefaultCameraEffectObject.c_str(), 0.0f);
	// 10.
	const f32 density = locFloat(anEnvironment, "myCloudShadowDensity");
	if (density != 0.0f)
	{
		myCloudShadowDensity = density;
		myCloudShadowExtraCloudsFlag = locFloat(anEnvironment, "myCloudShadowExtraClouds") != 0.0f;
	}
	const struct
	{
		const char* myName;
		f32* myValue;
	} shafts[] = {{"myLightShaftIntensity", &myLightShaftIntensity}, {"myLightShaftMultiplier", &myLightShaftMultiplier},
		{"myLightShaftCutoff", &myLightShaftCutoff}, {"myLightShaftCloudAltitude", &myLightShaftCloudAltitude},
		{"myLightShaftSunDirDependency", &myLightShaftSunDirDependency}, {"myLightShaftDarkening", &myLightShaftDarkening}};
	for (const auto& shaft : shafts)
	{
		const f32 value = locFloat(anEnvironment, shaft.myName);
		// A 0 or a missing member leaves the built-in value, so the data cannot set any of these
		// to 0.
		if (value != 0.0f)
			*shaft.myValue = value;
	}
	// A negative density asks for the default shadows. This stands after the loop because it also
	// replaces a cutoff read there.
	if (myCloudShadowDensity < 0.0f)
	{
		myCloudShadowDensity = 0.45f;
		myCloudShadowDefaultFlag = true;
		myLightShaftCutoff = 2.0f;
	}
	PrivApplyCurrent();
	return true;
}

// Starts the fade to the weather whose name hash is given; an unknown hash changes nothing and
// returns false. The values in force stay as they are until Update finds the fade complete.
bool PL3D_Environment::ChangeWeather(u32 aWeatherType)
{
	// 1.
	s32 found = -1;
	for (size_t k = 0; k < myWeathers.size() && found < 0; ++k)
		if (myWeathers[k].myNameHash == aWeatherType)
			found = s32(k);
	if (found < 0)
	{
		QC_LOG("ERROR: PL3D_Environment::ChangeWeather() - Invalid weathertype requested: %d", s32(aWeatherType));
		return false;
	}
	myCurrentWeather = found;
	const PL3D_EnvironmentWeather& weather = myWeathers[size_t(found)];
	QC_LOG("Changing weather");
	// 2.
	if (!weather.myCloudQRB.empty())
	{
		// If an earlier fade is still running, its incoming clouds are dropped here and the old
		// ones stay until this fade ends.
		delete myNewClouds;
		myNewClouds = PrivCreateModel(weather.myCloudQRB.c_str());
		if (!myNewClouds)
			return false;
	}
	// 3.
	myFadingFlag = true;
	// Stored as a rate so that Update only multiplies: a fade of 4 s gives 0.25 per second.
	myInverseFadeInTime = 1.0f / weather.myFadeInTime;
	myFadeStartTime = f64(QI_Time::ourCurrentTime.load());
	// Negative means no spawn is planned, so the new weather draws a waiting time from its own
	// limits.
	myNextWorldSpawnTime = -1.0;
	// 4.
	myTarget = myBase;
	// Scaled from the base and not from the current values, so changing weather again and again
	// does not pile up the modifiers. The fog range, shadow and wind below are taken over as the
	// weather gives them.
	for (s32 i = 0; i < 3; ++i)
	{
		myTarget.myAmbient[i] = myBase.myAmbient[i] * weather.myAmbientColorModifier[i];
		myTarget.mySunColor[i] = myBase.mySunColor[i] * weather.mySunColorModifier[i];
		myTarget.myFogColor[i] = myBase.myFogColor[i] * weather.myFogColorModifier[i];
	}
	myTarget.myFogStart = weather.myFogStart;
	myTarget.myFogEnd = weather.myFogEnd;
	myTarget.myShadowFactor = weather.myShadowFactor;
	myTarget.myHaloFactor = myBase.myHaloFactor * weather.myHaloFactor;
	myTarget.myWindFactor = weather.myWindFactor;
	return true;
}

// Switches to another camera effect, or to none if the name is null or empty. Removing the effect
// counts as success; false means that a named model did not load.
bool PL3D_Environment::ChangeCameraEffect(const char* aFile, f32 aFadeTime)
{
	myCameraEffectObject = aFile ? aFile : "";
	myCameraEffectFadeTime = aFadeTime;
	++myCameraEffectChangeCount;
	QR_MainObject* model = PrivCreateModel(myCameraEffectObject.c_str());
	if (aFadeTime == 0.0f)
	{
		// No blend: the new model (or none) is current at once.
		delete myCameraEffect;
		myCameraEffect = model;
	}
	else
	{
		delete myNextCameraEffect;
		myNextCameraEffect = model;
		// Starts invisible; UpdateOverlays raises its alpha while it lowers that of the current
		// effect. With no new model the current effect simply fades out.
		if (model)
			model->SetAlpha(0, -1);
		// A progress below 1 is what sets the blend in UpdateOverlays going.
		myCameraEffectFadeProgress = 0.0f;
	}
	return myCameraEffectObject.empty() || model;
}

// Init and the end of a fade both publish through here, which keeps the packed colours in step
// with myCurrent. The sun colour, shadow and halo factors are not copied and stay in myCurrent.
void PL3D_Environment::PrivApplyCurrent()
{
	// The values in force as the renderers read them.
	std::copy(myCurrent.myAmbient, myCurrent.myAmbient + 3, myAmbientLight);
	myAmbientColor = PackColor(myCurrent.myAmbient);
	myFogColor = PackColor(myCurrent.myFogColor);
	myFogStart = myCurrent.myFogStart;
	myFogEnd = myCurrent.myFogEnd;
	myScaledWindStrength = myWindStrength * myCurrent.myWindFactor;
}

// Yields 0 to 32767 and steps mySeed, relying on unsigned overflow to wrap. The same seed gives
// the same run of spawn times and places.
u32 PL3D_Environment::PrivRandom()
{
	mySeed = mySeed * 214013u + 2531011u;
	return (mySeed >> 16) & 0x7FFFu;
}

// Has to run before UpdateModels in a frame, which reads both the wind and the alpha set here.
void PL3D_Environment::Update(const QR_Camera& aCamera)
{
	const f64 now = f64(QI_Time::ourCurrentTime.load());
	// 1.
	f32 progress = 1.0f;
	// A negative start time means that no fade runs; progress then stays at 1.
	if (myFadeStartTime >= 0.0)
	{
		const f32 p = f32(now - myFadeStartTime) * myInverseFadeInTime;
		if (p >= 1.0f)
		{
			myFadeStartTime = -1.0;
			progress = 1.0f;
			// The new clouds become the old ones, so that the next change of weather has something
			// to fade out.
			if (myNewClouds)
			{
				delete myOldClouds;
				myOldClouds = myNewClouds;
				myNewClouds = nullptr;
			}
			myCurrent = myTarget;
			myFadingFlag = false;
			PrivApplyCurrent();
		}
		else
			progress = p;
	}
	myFadeProgress = progress;
	// 2.
	const f32 camera[3] = {aCamera.myWorldMatrix.m[3][0], aCamera.myWorldMatrix.m[3][1], aCamera.myWorldMatrix.m[3][2]};
	PrivPlace(myCameraEffect, camera, 0.0f);
	PrivPlace(myNextCameraEffect, camera, 0.0f);
	// 3.
	if (mySky)
		mySky->SetColor(locArgb(myFogColor, 255), -1);
	const bool fadeFlag = myFadeStartTime >= 0.0;
	// At a progress of 0.25 the new clouds get alpha 63 and the old ones 255 - 63 = 192, so the
	// two always add up to 255.
	const u32 fading = locArgb(myFogColor, fadeFlag ? u32(255.0f * progress) : 255u);
	if (myOldClouds)
		myOldClouds->SetColor(locArgb(myFogColor, fadeFlag ? 255u - u32(255.0f * progress) : 255u), -1);
	for (QR_MainObject* model : {myNewClouds, myCameraEffect, myNextCameraEffect})
		if (model)
			model->SetColor(fading, -1);
	for (PL3D_EnvironmentSpawn& spawn : mySpawns)
		spawn.myModel->SetColor(fading, -1);
	if (myFogBorder)
		myFogBorder->SetColor(locArgb(myFogColor, 255), -1);
	// 4. Spawns run while the current weather names a spawn model and no
	// fade runs (under the guard as written no spawn would ever happen).
	if (!fadeFlag && myCurrentWeather >= 0 && !myWeathers[size_t(myCurrentWeather)].myWorldSpawnQRB.empty())
		PrivUpdateSpawns(camera);
	// 5.
	ourWindVector[0] = myWindDirectionX * myScaledWindStrength;
	ourWindVector[1] = 0.0f;
	ourWindVector[2] = myWindDirectionZ * myScaledWindStrength;
}

// Works in two phases: one call draws the time of the next spawn, and the first call at or after
// that time creates it and clears the time again. It indexes myWeathers unchecked, so the caller
// must make sure a current weather is set.
void PL3D_Environment::PrivUpdateSpawns(const f32 (&aCamera)[3])
{
	const PL3D_EnvironmentWeather& weather = myWeathers[size_t(myCurrentWeather)];
	const f64 now = f64(QI_Time::ourCurrentTime.load());
	if (myNextWorldSpawnTime < 0.0)
	{
		const u32 k = PrivRandom() & 2047u;
		// k runs from 0 to 2047, so both limits can be reached: with 10 to 20 s, k = 0 gives 10, k
		// = 2047 gives 20 and k = 1023 about 15.
		myNextWorldSpawnTime = now + weather.myMinimumWorldSpawnTime
			+ (weather.myMaximumWorldSpawnTime - weather.myMinimumWorldSpawnTime) * f64(k) / 2047.0;
		return;
	}
	if (now < myNextWorldSpawnTime)
		return;
	// Cleared before the load, so a model that cannot be loaded is tried again after a new waiting
	// time and not on every frame.
	myNextWorldSpawnTime = -1.0;
	QR_MainObject* model = PrivCreateModel(weather.myWorldSpawnQRB.c_str());
	if (!model)
		return;
	// Offsets run from -400 to 399 on each axis. The height stays 0 if there is no map to stand
	// on.
	f32 at[3] = {aCamera[0] + f32(s32(PrivRandom() % 800u) - 400), 0.0f, aCamera[2] + f32(s32(PrivRandom() % 800u) - 400)};
	if (const PLCO_Map* map = PLCO_Map::GetInstance())
		at[1] = map->GetY(map->GetHeightMap(), at[0], at[2], false, false);
	PrivPlace(model, at, 0.0f);
	// The list owns the model from here on, until UpdateOverlays finds it expired or the
	// destructor runs.
	mySpawns.push_back({model, now + weather.myWorldSpawnLiveTime});
}

void PL3D_Environment::UpdateModels(const QR_Camera& aCamera)
{
	const f32 x = aCamera.myWorldMatrix.m[3][0];
	const f32 z = aCamera.myWorldMatrix.m[3][2];
	if (mySky)
	{
		// The sky shifts against the camera by a share of its distance from the map's middle. With
		// a factor of 0.1 and the middle at 768, a camera at 868 puts the sky at 758.
		const f32 at[3] = {mySkyBasePosition[0] - mySkyboxMoveFactor * (x - mySkyBasePosition[0]), 0.0f,
			mySkyBasePosition[2] - mySkyboxMoveFactor * (z - mySkyBasePosition[2])};
		// Starts from the present matrix to keep the heading Init gave the sky; only the position
		// is replaced.
		QC_Matrix44 matrix = mySky->myMatrix;
		matrix.m[3][0] = at[0];
		matrix.m[3][1] = at[1];
		matrix.m[3][2] = at[2];
		mySky->Update(matrix, false);
	}
	const f32 zero[3] = {0.0f, 0.0f, 0.0f};
	// Fully transparent models are left where they are. The heading points the z axis of the
	// others against the wind vector.
	for (QR_MainObject* model : {myOldClouds, myNewClouds, myFogBorder})
		if (model && (model->myColor >> 24) != 0)
			PrivPlace(model, zero, std::atan2(-ourWindVector[0], -ourWindVector[2]));
}

void PL3D_Environment::UpdateOverlays(f32 aFrameTime)
{
	if (myCameraEffectFadeProgress < 1.0f)
	{
		// A fade time that is not positive completes the blend in a single step and avoids the
		// division.
		myCameraEffectFadeProgress += myCameraEffectFadeTime > 0.0f ? aFrameTime / myCameraEffectFadeTime : 1.0f;
		if (myCameraEffectFadeProgress >= 1.0f)
		{
			// The next effect may be null, in which case the old one is removed and nothing takes
			// its place.
			delete myCameraEffect;
			myCameraEffect = myNextCameraEffect;
			myNextCameraEffect = nullptr;
			if (myCameraEffect)
				myCameraEffect->SetAlpha(255, -1);
		}
		else
		{
			if (myCameraEffect)
				myCameraEffect->SetAlpha(u32((1.0f - myCameraEffectFadeProgress) * 255.0f) & 0xFFu, -1);
			if (myNextCameraEffect)
				myNextCameraEffect->SetAlpha(u32(myCameraEffectFadeProgress * 255.0f) & 0xFFu, -1);
		}
	}
	const f64 now = f64(QI_Time::ourCurrentTime.load());
	for (size_t k = 0; k < mySpawns.size();)
	{
		if (mySpawns[k].myExpiry <= now)
		{
			delete mySpawns[k].myModel;
			// The last spawn fills the gap, as their order does not matter. k is not advanced,
			// because the spawn moved here has yet to be checked.
			mySpawns[k] = mySpawns.back();
			mySpawns.pop_back();
			continue;
		}
		++k;
	}
}

void PL3D_Environment::RenderSky(QR_View& aView)
{
	QR_Render* renderer = QR_Render::ourRenderer;
	if (renderer)
		(void)renderer->SetRenderStates(QR_RenderStates(), -1);
	u32 sky = 0xFF7F7F7Fu;
	if (TV3D_MoodManager* moods = TV3D_MoodManager::GetInstance())
	{
		// Given to GetRGB as the fallback; cut to whole numbers it is 127, or 0x7F, the same grey
		// as when there is no mood manager.
		const f32 grey[3] = {127.5f, 127.5f, 127.5f};
		f32 color[3];
		moods->GetRGB("mySky.myColor", grey, color);
		u32 channels[3];
		for (s32 i = 0; i < 3; ++i)
			channels[i] = u32(std::clamp(color[i], 0.0f, 255.0f));
		sky = 0xFF000000u | channels[0] << 16 | channels[1] << 8 | channels[2];
	}
	if (mySky)
	{
		// Replaces the fog tint Update gave the sky, so the sky is drawn in the mood's colour.
		mySky->SetColor(sky, -1);
		mySky->Render(0xFFFFFFFFu);
	}
	aView.RenderObjects();
}

void PL3D_Environment::RenderClouds(QR_View& aView)
{
	// The clouds get a RenderObjects call of their own before the fog border is handed over, which
	// keeps the two in separate steps.
	for (QR_MainObject* model : {myOldClouds, myNewClouds})
		if (model)
			model->Render(0xFFFFFFFFu);
	aView.RenderObjects();
	if (myFogBorder)
		myFogBorder->Render(0xFFFFFFFFu);
	aView.RenderDepthSorted();
	aView.RenderObjects();
	aView.RenderZFeatherPass(aView.myFlareLights);
}

void PL3D_Environment::RenderOverlays(QR_View& aView)
{
	if (!myCameraEffect)
		return;
	const u32 ambient = aView.myAmbientColor;
	// White ambient light for the overlays, so the scene's ambient colour does not tint them; the
	// alpha byte is kept. The view is shared with later drawing, so the old value has to be put
	// back at the end.
	aView.myAmbientColor = 0x00FFFFFFu | (ambient & 0xFF000000u);
	for (PL3D_EnvironmentSpawn& spawn : mySpawns)
		if (spawn.myModel->IsVisible())
			spawn.myModel->Render(0xFFFFFFFFu);
	myCameraEffect->Render(0xFFFFFFFFu);
	if (myNextCameraEffect)
		myNextCameraEffect->Render(0xFFFFFFFFu);
	aView.RenderObjects();
	aView.myAmbientColor = ambient;
}
