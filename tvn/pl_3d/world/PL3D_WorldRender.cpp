// One frame of the 3D world: the frame update that brings everything that
// follows the camera and the clock up to date, and the render order that
// prepares the targets, draws the water reflection, culls and updates the
// object lists and issues the passes in their fixed order. Every pass is
// wrapped in a named marker of the renderer so that frame captures show it.
// Passes of subsystems that do not exist yet keep their place (and their
// marker) and draw nothing.
#include "PL3D_World.h"
#include "PL3D_MovieObjects.h"
#include "PL3D_WorldLod.h"
#include "PL3D_WorldConsole.h"
#include "PL3D_WorldFrame.h"

#include "AutoProp.h"
#include "PL3D_DecalManager.h"
#include "PL3D_ExplosionDebris.h"
#include "MapRenderer.h"
#include "PL3D_Environment.h"
#include "PL3D_DeathObjects.h"
#include "PL3D_GetY_VShader.h"
#include "PL3D_Rep.h"
#include "TV3D_BloomManager.h"
#include "TV3D_FogOfWar.h"
#include "TV3D_WarFilter.h"
#include "TV3D_MoodManager.h"
#include "TV3D_SkyPasses.h"
#include "TV3D_SpeedTree.h"
#include "TV3D_GrassManager.h"
#include "TV3D_SpeedTreeVisibilityJob.h"
#include "TV3D_UnitTracks.h"
#include "TV3D_VerletIntegrator.h"
#include "TV3D_WanderingLight.h"
#include "PL3D_WindHooks.h"
#include "PL3D_WindSource.h"

#include "PLCO_GameOptions.h"
#include "PLCO_Map.h"
#include "QI_Time.h"
#include "QR_Camera.h"
#include "QR_D3DVS_NormalMesh.h"
#include "QR_DecalManager.h"
#include "QR_Light.h"
#include "QC_Debug.h"
#include "QR_MainObject.h"
#include "QR_GenericParticleEmittor.h"
#include "QR_Mesh.h"
#include "QR_ParticleRender.h"
#include "QR_ParticleScheduler.h"
#include "QR_Render.h"
#include "QR_RenderStates.h"
#include "QR_Texture.h"
#include "QR_View.h"
#include "QT_Supervisor.h"
#include "TV3D_PostFX.h"

#include <algorithm>
#include <iterator>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
	const PLCO_GameOptions& locRenderOptions()
	{
		static const PLCO_GameOptions defaults;
		return PL3D_World::ourGraphicsOptions ? *PL3D_World::ourGraphicsOptions : defaults;
	}

	f32 locDistanceSquared(const f32* aFrom, const f32* aTo)
	{
		const f32 dx = aFrom[0] - aTo[0];
		const f32 dy = aFrom[1] - aTo[1];
		const f32 dz = aFrom[2] - aTo[2];
		return dx * dx + dy * dy + dz * dz;
	}

	// The held object queue of the main view: the void objects' queue waits
	// here while the sunlight pass fills the view's own.
	std::vector<QR_ViewItem> locHeldQueue;

	// The renderer's device lock for the whole frame.
	class locDeviceLock
	{
	public:
		locDeviceLock() { QR_Render::EnterDeviceLock(); }
		~locDeviceLock() { QR_Render::LeaveDeviceLock(); }
		locDeviceLock(const locDeviceLock&) = delete;
		locDeviceLock& operator=(const locDeviceLock&) = delete;
	};
}

// --- Helpers of the frame ---

void PL3D_World::PrivInitFrameLists()
{
	for (QC_GrowingArray<PL3D_Rep*>* list : {&myFrameUnits, &myVisiblePropReps, &myFrameMegamapProps, &myFrameProjectiles,
			 &myFrameExplosions, &myFrameSurroundMeshes, &myVoidPropReps, &myFrameVoidUnits, &myFrameFarReps,
			 &myFrameActivatedReps})
		PL3D_ReadyList(*list, 64);
	for (QC_GrowingArray<PL3D_RoadPiece*>* list : {&myRoadPieces, &myRoadsPlain, &myRoadsOneLayer, &myRoadsTwoLayers})
		PL3D_ReadyList(*list, 16);
	PL3D_ReadyList(myVisibleCells, 256);
	PL3D_ReadyList(myHeatHazeRects, 16);
}

f32 PL3D_World::PrivGroundDarkness(const f32* aPosition, f32 /*aRadius*/)
{
	const PLCO_Map* map = PLCO_Map::GetInstance();
	if (!map)
		return 0.0f;
	const s32 cell[2] = {s32(aPosition[0] / 3.0f), s32(aPosition[2] / 3.0f)};
	return std::clamp(map->GetShadow(cell), 0.0f, 1.0f);
}

void PL3D_World::ComputeShadowColor(f32 (&aColorOut)[4], u32& aPackedOut, u32& anAlphaOut) const
{
	const PL3D_Environment* environment = PL3D_Environment::ourEnvironment;
	f32 s = environment ? environment->myCurrent.myShadowFactor : 0.0f;
	if (const QR_View* view = QR_View::ourCurrentView)
	{
		const f32 height = std::fabs(view->myCamera.myWorldMatrix.m[3][1]);
		if (height > 120.0f)
			s *= 1.0f - std::clamp((height - 120.0f) / 240.0f, 0.01f, 1.0f);
	}
	const s32* color = environment ? environment->myShadowColor : nullptr;
	for (s32 i = 0; i < 3; ++i)
		aColorOut[i] = color ? f32(color[i]) * (1.0f / 255.0f) : 0.0f;
	aColorOut[3] = s;
	if (!PL3D_RenderTuning::ourTuning.myShadowsSoftEnabledFlag)
	{
		for (s32 i = 0; i < 3; ++i)
			aColorOut[i] = aColorOut[i] * s + (1.0f - s);
		anAlphaOut = u32(s32(s * 255.0f)) << 24;
	}
	else
		anAlphaOut = 0;
	aPackedOut = (u32(s32(s * 255.0f)) << 24) | (u32(s32(aColorOut[0] * 255.0f)) << 16)
		| (u32(s32(aColorOut[1] * 255.0f)) << 8) | u32(s32(aColorOut[2] * 255.0f));
}

void PL3D_World::UpdateFillLight()
{
	if (!myFillLight || !mySunLight)
		return;
	const f32 a = myFillLightDirection * 3.14159265f / 180.0f;
	const f32 sx = mySunLight->myPosition[0];
	const f32 sz = mySunLight->myPosition[2];
	f32 direction[3] = {std::sin(a), 0.0f, std::cos(a)};
	if (std::fabs(sx) >= 0.001f || std::fabs(sz) >= 0.001f)
	{
		const f32 length = std::hypot(sx, sz);
		const f32 ux = sx / length;
		const f32 uz = sz / length;
		direction[0] = uz * std::sin(a) + ux * std::cos(a);
		direction[2] = uz * std::cos(a) - ux * std::sin(a);
	}
	const f32 length = std::hypot(direction[0], direction[2]);
	for (s32 i = 0; i < 3; ++i)
	{
		myFillLight->myDirection[i] = length > 0.0f ? direction[i] / length : direction[i];
		myFillLight->myColor[i] = f32(myFillLightColor[i]) / 255.0f;
	}
}

void PL3D_World::ActivateForFrame(PL3D_Rep* aRep)
{
	if (!aRep)
		return;
	PL3D_ReadyList(myFrameActivatedReps, 16);
	(void)myFrameActivatedReps.Add(aRep);
	aRep->myFlags |= PL3D_Rep::FLAG_ACTIVE;
}

void PL3D_World::ClearFrameLists()
{
	for (PL3D_Rep* rep : myFrameActivatedReps)
		rep->myFlags &= ~u32(PL3D_Rep::FLAG_ACTIVE);
	(void)myFrameActivatedReps.SetSize(0);
	for (QC_GrowingArray<PL3D_Rep*>* list : {&myFrameUnits, &myVisiblePropReps, &myFrameMegamapProps, &myFrameProjectiles,
			 &myFrameExplosions, &myFrameSurroundMeshes, &myVoidPropReps, &myFrameVoidUnits})
		(void)list->SetSize(0);
	// The death-effect draw list lives for one frame too, whatever drew it.
	(void)myDeathEffectDrawList.SetSize(0);
}

void PL3D_World::UpdateFrameRateStatistics(f32 aNow, f32 aFrameTime)
{
	FrameRateStatistics& stats = myFrameRate;
	switch (stats.myState)
	{
	case 0:
		stats.myStartTime = aNow;
		stats.myState = 1;
		break;
	case 1:
		if (aNow - stats.myStartTime > 5.0f)
			stats.myState = 2;
		break;
	default:
		++stats.myFrameCount;
		stats.myTotalTime += aFrameTime;
		++stats.myWindowFrames;
		stats.myWindowTime += aFrameTime;
		if (stats.myWindowTime > 1.0f)
		{
			const f32 rate = f32(stats.myWindowFrames) / stats.myWindowTime;
			if (myMinFramesPerSecond == 0.0f || rate < myMinFramesPerSecond)
				myMinFramesPerSecond = rate;
			if (rate > myMaxFramesPerSecond)
				myMaxFramesPerSecond = rate;
			stats.myWindowFrames = 0;
			stats.myWindowTime = 0.0f;
		}
		break;
	}
}

void PL3D_World::PrivDrawUnitsAndProps(s32 aPass, s32 aMask, const f32 (&aSunColor)[3], bool aFarOnlyFlag, bool aFarValue)
{
	const auto draw = [&](QC_GrowingArray<PL3D_Rep*>& aList, bool aPropFlag) {
		for (PL3D_Rep* rep : aList)
		{
			if (!rep->myModel || (rep->myFlags & PL3D_REP_FLAG_EXCLUDED))
				continue;
			if (aFarOnlyFlag && PrivIsFar(rep) != aFarValue)
				continue;
			if ((aMask & 4) && mySunLight)
			{
				const f32 radius = rep->myModel->myBoundingRadius * (aPropFlag ? 0.5f : 1.0f);
				const f32 b = (1.0f - PrivGroundDarkness(rep->myModel->myMatrix.m[3], radius)) * 0.75f + 0.25f;
				for (s32 i = 0; i < 3; ++i)
					mySunLight->myColor[i] = aSunColor[i] * b;
			}
			const s32 lodMask = rep->myModel->myLightMask;
			rep->myModel->myLightMask = lodMask & aMask;
			rep->myModel->Render(u32(aPass));
			rep->myModel->myLightMask = lodMask;
		}
	};
	if (myRenderPropsFlag)
		draw(myVisiblePropReps, true);
	if (myRenderUnitsFlag)
		draw(myFrameUnits, false);
	if (mySunLight)
		std::memcpy(mySunLight->myColor, aSunColor, sizeof(aSunColor));
}

void PL3D_World::PrivDrawVoid(QC_GrowingArray<PL3D_Rep*>& aList, bool aSwitchFlag, s32 aPass, const f32 (&aSunColor)[3])
{
	if (!aSwitchFlag)
		return;
	for (PL3D_Rep* rep : aList)
	{
		if (!rep->myModel || (rep->myFlags & PL3D_REP_FLAG_EXCLUDED))
			continue;
		if (mySunLight)
		{
			const f32 b = (1.0f - PrivGroundDarkness(rep->myModel->myMatrix.m[3], rep->myModel->myBoundingRadius)) * 0.75f
				+ 0.25f;
			for (s32 i = 0; i < 3; ++i)
				mySunLight->myColor[i] = aSunColor[i] * b;
		}
		rep->myModel->Render(u32(aPass));
	}
	if (mySunLight)
		std::memcpy(mySunLight->myColor, aSunColor, sizeof(aSunColor));
}

void PL3D_World::PrivDrawExplosions(const f32 (&aSunColor)[3], s32 aPass)
{
	if (!myRenderExplosionsFlag || !myView)
		return;
	if (mySunLight)
		std::memcpy(mySunLight->myColor, aSunColor, sizeof(aSunColor));
	const f32 divisor = myView->myLodDivisor;
	if (myMegamap3DFlag)
	{
		myView->myLodDivisor = 4.0f;
		myView->UpdateLodScale();
	}
	for (PL3D_Rep* rep : myFrameExplosions)
		if (rep->myModel && !(rep->myFlags & PL3D_REP_FLAG_EXCLUDED))
			rep->myModel->Render(u32(aPass));
	myView->myLodDivisor = divisor;
	myView->UpdateLodScale();
}

void PL3D_World::PrivAddSkyLights()
{
	// The lights the sky view gathered beyond the scene's own join the main
	// view, flagged 8.
	const size_t sceneLights = myScene ? myScene->myLights.size() : 0;
	for (size_t i = sceneLights; i < mySkyView->myLights.size(); ++i)
	{
		QR_Light* light = const_cast<QR_Light*>(mySkyView->myLights[i]);
		light->myFlags = 8;
		(void)myView->AddLight(light);
	}
}

bool PL3D_World::PrivIsFar(const PL3D_Rep* aRep) const
{
	return std::find(myFrameFarReps.begin(), myFrameFarReps.end(), aRep) != myFrameFarReps.end();
}

void PL3D_World::MarkFarObjects()
{
	PL3D_ReadyList(myFrameFarReps, 64);
	(void)myFrameFarReps.SetSize(0);
	if (!myView)
		return;
	const f32* eye = myView->myCamera.myWorldMatrix.m[3];
	for (QC_GrowingArray<PL3D_Rep*>* list : {&myVisiblePropReps, &myFrameUnits})
	{
		for (PL3D_Rep* rep : *list)
		{
			if (!rep->myModel)
				continue;
			const f32 distance = std::sqrt(locDistanceSquared(eye, rep->myModel->myMatrix.m[3]));
			if ((distance - rep->myModel->myBoundingRadius) * myView->myLodScale > 500.0f)
				(void)myFrameFarReps.Add(rep);
		}
	}
}

// --- The frame update ---

void PL3D_World::Update(const QR_Camera& aCamera)
{
	// The world's cameras run every frame: a camera path that plays drives
	// the frame's camera.
	QR_Camera frameCamera(aCamera);
	RunCameras(frameCamera);
	// 1.
	PL3D_Environment* environment = PL3D_Environment::ourEnvironment;
	if (!myInitializedFlag || !myView || !mySkyView || !environment)
		return;
	// 2. The environment (the movie player is a later subsystem).
	environment->Update(frameCamera);
	// 3.
	myView->myCamera = frameCamera;
	mySkyView->myCamera = frameCamera;
	myView->myAmbientColor = environment->myAmbientColor;
	const f32 specular = environment->myGlobalSpecModifier;
	// 4. Moods.
	if (TV3D_MoodManager* moods = TV3D_MoodManager::GetInstance())
	{
		moods->Update();
		const PLCO_Map* map = PLCO_Map::GetInstance();
		if (map && mySunLight)
		{
			// The map's sun colour (which the console's light commands
			// change) as the environment's weather tints it: by how far the
			// weather has moved the environment's sun colour from the map's
			// colour it started from.
			const PLCO_Map::DirectionalLight& sun = map->GetDirectionalLight();
			const f32 colour[3] = {sun.myRed, sun.myGreen, sun.myBlue};
			for (s32 i = 0; i < 3; ++i)
			{
				const f32 base = environment->myBase.mySunColor[i];
				const f32 tint = base > 0.0f ? environment->myCurrent.mySunColor[i] / base : 1.0f;
				mySunLight->myColor[i] = colour[i] * tint;
			}
		}
		if (moods->myEnabledFlag && mySunLight)
		{
			// Red, green, blue on 0..255.
			const f32 current[3] = {
				mySunLight->myColor[0] * 255.0f, mySunLight->myColor[1] * 255.0f, mySunLight->myColor[2] * 255.0f};
			f32 mood[3];
			moods->GetRGB("mySun.myColor", current, mood);
			for (s32 i = 0; i < 3; ++i)
				mySunLight->myColor[i] = mood[i] / 255.0f;
			const u32 packed = myView->myAmbientColor;
			const f32 ambient[3] = {f32((packed >> 16) & 0xFF), f32((packed >> 8) & 0xFF), f32(packed & 0xFF)};
			moods->GetRGB("mySun.myAmbientColor", ambient, mood);
			u32 channels[3];
			for (s32 i = 0; i < 3; ++i)
				channels[i] = u32(std::clamp(mood[i], 0.0f, 255.0f) + 0.5f);
			myView->myAmbientColor = (packed & 0xFF000000u) | (channels[0] << 16) | (channels[1] << 8) | channels[2];
		}
		// g. - h.
		PrivUpdateMoodSetups(*moods);
		TV3D_SkyPasses::ReadMoods(mySun, myClouds);
	}
	// 5. The verlet wires step on the frame clock, seen from the camera.
	if (myRenderVerletFlag)
	{
		PL3D_Marker marker(L"Update verlet cloth");
		if (myVerletIntegrator)
		{
			myVerletIntegrator->SetView(myView);
			myVerletIntegrator->Update();
		}
	}
	// 6. The war filter follows the camera.
	if (TV3D_WarFilter* warFilter = TV3D_WarFilter::GetInstance())
	{
		const f32* eye = frameCamera.myWorldMatrix.m[3];
		const f32 position[3] = {eye[0], eye[1], eye[2]};
		warFilter->Update(position);
	}
	// 7.
	ApplyFogSettings();
	// 8. - 9.
	myView->myCamera.SetNearFar(ourGlobals.myNearPlane, ourGlobals.myFarPlane);
	BuildViewMatrices(*myView);
	// 10.
	PrivSetSkyPlanes();
	BuildViewMatrices(*mySkyView);
	// 11.
	myView->myLightScale = std::max(specular, -1.0f) + 1.0f;
	// 12.
	myView->Activate();
	UpdateDeathObjects();
	// The representations on the fading list take their step.
	UpdateFadingReps(QI_Time::ourCurrentTime.load(std::memory_order_relaxed),
		QI_Time::ourElapsedTime.load(std::memory_order_relaxed));
	// The extra light's point takes its step.
	TV3D_UpdateWanderingLight(QI_Time::ourCurrentTime.load(std::memory_order_relaxed),
		QI_Time::ourElapsedTime.load(std::memory_order_relaxed));
	// Meshes whose material asks for it (key flag 0x20000) take the point
	// through their shaders' wind block.
	std::copy(std::begin(TV3D_WanderingLightPosition), std::end(TV3D_WanderingLightPosition),
		std::begin(QR_D3DVS_NormalMesh::ourWindReference));
	QR_View::ourCurrentView = nullptr;
}

void PL3D_World::PrivUpdateMoodSetups(const TV3D_MoodManager& aMoods)
{
	// g. The mood whose set-ups apply: every frame the target of a timed
	// transition; with the blend driven from outside, only when it crosses
	// 0.45 upwards (the target) or 0.55 downwards (the previous mood).
	const f32 d = aMoods.myBlendLength;
	const f32 b = aMoods.myBlendFactor;
	bool chosenFlag = false;
	s32 m = -1;
	if (d >= 0.0f)
	{
		chosenFlag = true;
		m = aMoods.myCurrentFrame;
	}
	else if (myLastMoodBlend < 0.45f && b >= 0.45f)
	{
		chosenFlag = true;
		m = aMoods.myCurrentFrame;
	}
	else if (myLastMoodBlend > 0.55f && b <= 0.55f)
	{
		chosenFlag = true;
		m = aMoods.myPreviousFrame;
	}
	myLastMoodBlend = b;
	if (!aMoods.myEnabledFlag || !chosenFlag)
		return;

	// h. The bloom set-up.
	TV3D_BloomManager* bloom = TV3D_BloomManager::ourInstance;
	if (m != myBloomSetupIndex && bloom && bloom->myEnabledFlag && myPostFXFlag && locRenderOptions().myPostFXBloomFlag.myValue)
	{
		if (m < 0)
		{
			myBloomSetupIndex = m;
			const f32 t = d >= 0.0f ? d * 0.5f : 5.0f;
			bloom->CrossFadeTo(bloom->myWorldFile.c_str(), bloom->myWorldSetup.c_str(), t, 0.0f, t);
		}
		else if (const TV3D_MoodVariable* entry = aMoods.FindVariable(m, "myBloom.mySetup"); entry && entry->myEnabledFlag)
		{
			myBloomSetupIndex = m;
			f32 fadeOut = entry->myDecimals[1] > 0.0f ? entry->myDecimals[1] : 5.0f;
			f32 fadeIn = fadeOut;
			if (d >= 0.0f)
			{
				fadeOut = (entry->myDecimals[0] + 1.0f) * d * 0.5f;
				fadeIn = d - fadeOut;
			}
			bloom->CrossFadeTo(entry->myUseEnvParamsFlag ? bloom->myWorldFile.c_str() : entry->myFile0.c_str(),
				entry->myUseEnvParamsFlag ? bloom->myWorldSetup.c_str() : entry->myText0.c_str(), fadeOut, 0.0f, fadeIn);
		}
	}

	// h. The camera-effect object.
	PL3D_Environment* environment = PL3D_Environment::ourEnvironment;
	if (m != myCameraEffectSetupIndex && environment)
	{
		if (m < 0)
		{
			myCameraEffectSetupIndex = m;
			(void)environment->ChangeCameraEffect(environment->myDefaultCameraEffectObject.c_str(), d >= 0.0f ? d * 0.5f : 10.0f);
		}
		else if (const TV3D_MoodVariable* entry = aMoods.FindVariable(m, "myCameraEffectObject.mySetup");
				 entry && entry->myEnabledFlag)
		{
			myCameraEffectSetupIndex = m;
			const f32 fade = d >= 0.0f ? (entry->myDecimals[0] + 1.0f) * d * 0.5f : (entry->myDecimals[1] > 0.0f ? entry->myDecimals[1] : 10.0f);
			const std::string file = entry->myUseEnvParamsFlag ? environment->myDefaultCameraEffectObject : entry->myFile0;
			(void)environment->ChangeCameraEffect(file.c_str(), fade);
		}
	}
}

// --- The render order ---

void PL3D_World::Render()
{
	QR_Render* renderer = QR_Render::ourRenderer;
	// 1.
	if (!myInitializedFlag || !renderer || !myView || !mySkyView)
		return;
	// 2.
	locDeviceLock lock;
	const PLCO_GameOptions& options = locRenderOptions();
	PL3D_RenderTuning& tuning = PL3D_RenderTuning::ourTuning;
	QR_RenderSettings& settings = renderer->mySettings;

	// 3. Colour correction, applied only when a value changed.
	const f32 correction[5] = {myBrightnessRed, myBrightnessGreen, myBrightnessBlue, myContrast, myGamma};
	if (!std::equal(correction, correction + 5, ourAppliedColorCorrection))
	{
		const f32 display[4] = {correction[0], correction[1], correction[2], correction[4]};
		renderer->SetGamma(display);
		std::copy(correction, correction + 5, ourAppliedColorCorrection);
	}

	// 4. Frame start: the particles' frame (the emitters spawn and simulate
	// on the game's clock, one frame number a render, so that a replay
	// drawn at a fixed step draws the same particles), then the explosion
	// debris starts its cycle with the view.
	(void)renderer->SetRenderStates(QR_RenderStates(), -1);
	const f32 particleStep = QI_Time::ourElapsedTime;
	QR_ParticleClock::ourStep = particleStep;
	QR_ParticleClock::ourTime = QI_Time::ourCurrentTime;
	++QR_ParticleClock::ourFrame;
	if (renderer->myParticleBatcher)
		renderer->myParticleBatcher->Update(particleStep);
	if (myExplosionDebris)
		myExplosionDebris->Update(myView);
	myView->Activate();
	f32 shadowColor[4];
	u32 packedShadow = 0;
	u32 alphaShadow = 0;
	ComputeShadowColor(shadowColor, packedShadow, alphaShadow);

	// 5. The frame's flags.
	const bool stencilShadows = options.myShadowQuality.myValue == 1 && shadowColor[3] > 0.0f && !ourReducedEffectsFlag;
	const bool softShadows = stencilShadows && tuning.myShadowsSoftEnabledFlag && myPostFXFlag && myShadowsEnableFlag
		&& TV3D_PostFX::ourInstance && TV3D_PostFX::ourInstance->IsCreated();
	const bool depthPass = softShadows && myDepthTexture && !ourNoDepthPassFlag && !myMegamap3DFlag;
	const bool cloudShadows = depthPass && options.myCloudShadowsFlag.myValue;
	const bool zFeather = settings.myZFeather;
	if (!depthPass && myDepthTexture)
		settings.myZFeather = false;

	// 6. Target preparation.
	if (myClearRTsAtBeginningOfFrameFlag)
	{
		// Every render target of the world is cleared (several GPUs keep
		// them apart otherwise).
		for (QR_Texture* target : {myWaterReflectionTexture, my3DViewTexture, myDepthTexture, myDepthTextureAA,
				 myCloudShadowTexture, myPackedCloudShadowTexture, myLightShaftTexture, myLightShaft2Texture,
				 myUnpackedShaftTexture})
		{
			if (!target || (target == myDepthTextureAA && myDepthTextureAA == myDepthTexture))
				continue;
			(void)renderer->SetRenderTarget(target, false, false);
			const s32 rect[4] = {0, 0, target->myWidth > 0 ? target->myWidth : settings.myWidth,
				target->myHeight > 0 ? target->myHeight : settings.myHeight};
			renderer->Clear(rect, 1, 0, 1.0f, 0);
		}
	}
	(void)renderer->SetRenderTarget(mySceneTarget, true, false);
	myView->Activate();
	renderer->SetViewport(0, 0, settings.myWidth, settings.myHeight, 0.0f, 1.0f);
	if (ourWireframeFlag)
		(void)renderer->SetWireframe(true);

	// 7. The water reflection.
	if (myRenderReflectionFlag && myWaterReflectionTexture && options.myWaterQuality.myValue > 0)
	{
		PL3D_Marker marker(L"Render water reflection");
		const f32 divisor = myView->myLodDivisor;
		myView->myLodDivisor = settings.myGlobalLodFudgeValue * 0.5f;
		// Meshes laid on the ground are not reflected.
		PL3D_GetY_VShader::ourSuppressFlag = true;
		RenderWaterReflection();
		PL3D_GetY_VShader::ourSuppressFlag = false;
		myView->myLodDivisor = divisor;
		if (!myPostFXFlag)
		{
			(void)renderer->SetRenderTarget(mySceneTarget, true, false);
			myView->Activate();
		}
	}
	// 9. The depth pass and the cloud shadows' drawing wait for their
	// subsystems; the cloud shadow's frame is set (the water reads it) and
	// the light shafts draw their targets here.
	if (cloudShadows)
		UpdateCloudShadowFrame();
	TV3D_SkyFrame sky;
	if (const PL3D_Environment* skyEnvironment = PL3D_Environment::ourEnvironment; skyEnvironment && mySunLight)
	{
		std::memcpy(sky.myLightDirection, mySunLight->myPosition, sizeof(sky.myLightDirection));
		std::memcpy(sky.myLightColor, mySunLight->myColor, sizeof(sky.myLightColor));
		sky.myWind[0] = skyEnvironment->myWindDirectionX * skyEnvironment->myWindStrength;
		sky.myWind[1] = skyEnvironment->myWindDirectionZ * skyEnvironment->myWindStrength;
		sky.myCameraHeight = myView->myCamera.myWorldMatrix.m[3][1];
		sky.myMegamapFlag = myMegamap3DFlag;
		sky.myShaftCutoff = skyEnvironment->myLightShaftCutoff;
		sky.myShaftIntensity = skyEnvironment->myLightShaftIntensity;
	}
	TV3D_SkyPasses::RenderLightShafts(myClouds, sky);
	// 10. The particles: with ParticleThreading and the worker pool, the
	// emitters updated from here on simulate as jobs of the pool, twelve to a
	// job, until step 44 waits for them.
	QT_Supervisor* particlePool = ourGlobals.myParticleThreadingFlag ? QT_Supervisor::GetProcessSupervisor() : nullptr;
	if (particlePool)
		QR_ParticleScheduler::SetSupervisor(particlePool);
	// 11.
	if (myPostFXFlag)
	{
		(void)renderer->SetRenderTarget(mySceneTarget, true, false);
		myView->Activate();
	}
	// 12. The fog of war's picture fades towards its newest snapshot (not in
	// a secondary render).
	TV3D_FogOfWar* fogOfWar = TV3D_FogOfWar::GetInstance();
	if (fogOfWar && !ourReducedEffectsFlag)
	{
		PL3D_Marker marker(L"Fog of war mix");
		fogOfWar->UpdateMix();
	}

	// 13. The views.
	mySkyView->BeginFrame(false, 0);
	mySkyView->Activate();
	PL3D_Environment* environment = PL3D_Environment::ourEnvironment;
	if (environment)
		environment->UpdateModels(myView->myCamera);
	myView->BeginFrame(false, 0);
	PrivAddSkyLights();
	myView->Activate();

	// 14.
	{
		PL3D_Marker marker(L"UpdateBeatdownMap");
		if (myTracks && myRenderTracksFlag && !myMegamap3DFlag)
			myTracks->Update();
	}

	// 15. The clear: the background colour with the shadow's alpha.
	{
		const QR_Camera& camera = myView->myCamera;
		const s32 rect[4] = {camera.myViewportX, camera.myViewportY, camera.myViewportX + camera.myViewportWidth,
			camera.myViewportY + camera.myViewportHeight};
		renderer->Clear(rect, 7, (myView->myFogColor & 0x00FFFFFFu) | (alphaShadow & 0xFF000000u), 1.0f, 32);
	}

	// 16. Bookkeeping.
	PL3D_MovieObjects* movie = PL3D_MovieObjects::ourInstance;
	if (movie)
		movie->UpdateModelsAndEmitters(myView);
	std::memcpy(myFrameCameraPosition, myView->myCamera.myWorldMatrix.m[3], sizeof(myFrameCameraPosition));
	UpdateCellVisibility();
	// The trees' frame update; their visibility walk runs as a job of the
	// worker pool with SpeedTreeThreading, waited for before the tree passes.
	if (TV3D_SpeedTree* trees = TV3D_SpeedTree::ourInstance)
	{
		trees->Update();
		trees->RegisterUnits();
		(void)TV3D_SpeedTreeVisibilityJob::Start(*trees, myView,
			ourGlobals.mySpeedTreeThreadingFlag ? QT_Supervisor::GetProcessSupervisor() : nullptr, mySpeedTreeJobs.myCount);
	}
	if (TV3D_SpeedTree::ourInstance)
		LoadPendingModels();
	if (environment)
		environment->UpdateOverlays(QI_Time::ourElapsedTime);

	// 17. The object lists, and the wind sources' places for the grass wind
	// the grass and the water draw.
	PrivCollectFrameLists(stencilShadows);
	PL3D_WindSource::AddAllToGrassWind();

	// 18. The sky.
	if (myRenderSkyboxFlag)
	{
		{
			PL3D_Marker marker(L"Update/Render sky box");
			mySkyView->Activate();
			if (environment)
			{
				environment->RenderSky(*mySkyView);
				environment->RenderClouds(*mySkyView);
			}
		}
		PL3D_Marker marker(L"End sky view");
		mySkyView->myLights.clear();
		mySkyView->RenderDepthSorted();
		mySkyView->RenderObjects();
		mySkyView->RenderZFeatherPass(mySkyView->myFlareLights);
	}
	// 19. - 20. The clouds' first layers and the sun disc.
	myView->Activate();
	TV3D_SkyPasses::RenderFirst(myClouds, mySun, sky);

	// 21. The surround meshes.
	if (myRenderSurrMeshesFlag)
	{
		s32 queued = 0;
		s32 sorted = 0;
		myView->GetQueueSizes(queued, sorted);
		if (queued > 0)
		{
			if (ourSurroundWarningCount < 3)
			{
				++ourSurroundWarningCount;
				const QR_ViewItem& first = myView->myObjectQueue.front();
				const QR_Mesh* mesh = first.myMesh ? first.myMesh->myMesh : nullptr;
				QC_ERROR("TECHTEAM: Objects in view cache before surround mesh, firstobj[0]=%s",
					mesh && mesh->myName ? mesh->myName : "MESH == NULL (probably PE)");
			}
			myView->myObjectQueue.clear();
		}
		for (PL3D_Rep* rep : myFrameSurroundMeshes)
			if (rep->myModel)
				rep->myModel->Render(0xFFFFFFFFu);
		PL3D_Marker marker(L"Draw all cache objects (surround mesh pass)");
		myView->RenderPass(-1, true);
		myView->RenderObjects();
	}

	// 22. The void objects.
	f32 sunColor[3] = {};
	if (mySunLight)
		std::memcpy(sunColor, mySunLight->myColor, sizeof(sunColor));
	PrivDrawVoid(myVoidPropReps, myRenderPropsFlag, 11, sunColor);
	{
		PL3D_Marker marker(L"Draw all void objects");
		myView->RenderPass(-1, true);
	}
	PrivDrawVoid(myFrameVoidUnits, myRenderUnitsFlag, 11, sunColor);
	{
		PL3D_Marker marker(L"Draw all void objects");
		myView->RenderPass(-1, true);
	}
	std::swap(myView->myObjectQueue, locHeldQueue);
	PrivDrawVoid(myFrameVoidUnits, myRenderUnitsFlag, 4, sunColor);
	PrivDrawVoid(myVoidPropReps, myRenderPropsFlag, 6, sunColor);
	RenderVoidPolygons();

	// 23. The sunlight pass, with the stencil shadows started before it.
	if (stencilShadows && myShadowsEnableFlag)
		PrivStartStencilShadows(softShadows);
	const s32 renderPass = tuning.myRenderUnitPropsPass;
	const bool farSplit = tuning.myOptimizeRenderingOfFarObjectsFlag && stencilShadows && !cloudShadows;
	if (farSplit)
		MarkFarObjects();
	const s32 objectPass = stencilShadows ? 9 : -1;
	const s32 viewPass = stencilShadows ? 4 : -1;
	const u32 ambient = myView->myAmbientColor;
	if (stencilShadows)
		myView->myAmbientColor = ambient & 0xFF000000u;
	if (renderPass == 0 || renderPass == 1)
	{
		PrivDrawUnitsAndProps(objectPass, viewPass, sunColor, farSplit, false);
		PrivDrawExplosions(sunColor, objectPass);
		if (movie)
			movie->RenderModels(objectPass, viewPass);
	}
	myView->myAmbientColor = ambient;
	LoadPendingModels();
	UpdateDecalCellFades();
	{
		QR_RenderStates states;
		if (stencilShadows)
		{
			states.myBlendOverrideFlag = true;
			states.mySrcBlend = QR_BLEND_ONE;
			states.myDestBlend = QR_BLEND_ZERO;
		}
		(void)renderer->SetRenderStates(states, QR_RENDERSTATES_BLEND);
		PL3D_Marker marker(L"Draw all cache objects (sunlight pass)");
		myView->RenderPass(viewPass, !stencilShadows);
	}
	(void)renderer->SetRenderStates(QR_RenderStates(), QR_RENDERSTATES_BLEND);
	if (farSplit && (renderPass == 0 || renderPass == 1))
	{
		PrivDrawUnitsAndProps(9, 4, sunColor, true, true);
		PL3D_Marker marker(L"Draw all cache objects (sunlight pass)");
		myView->RenderPass(4, true);
	}

	// 24. The death objects and the projectiles.
	RenderDeathEffects(0xFFFFFFFFu);
	if (myRenderProjectilesFlag)
		PrivDrawVoid(myFrameProjectiles, true, -1, sunColor);
	{
		PL3D_Marker marker(L"Draw all death objects");
		myView->RenderPass(-1, true);
	}

	// 26. - 28.
	{
		PL3D_Marker marker(L"Render speed trees");
		if (TV3D_SpeedTree* trees = TV3D_SpeedTree::ourInstance)
		{
			TV3D_SpeedTreeVisibilityJob::Wait(*trees, mySpeedTreeJobs.myCount);
			trees->RenderPasses();
		}
	}
	{
		PL3D_Marker marker(L"Render grass");
		if (myRenderGrassFlag && TV3D_GrassManager::GetInstance())
			TV3D_GrassManager::GetInstance()->Render(myRenderTracksFlag && !myMegamap3DFlag);
	}
	{
		PL3D_Marker marker(L"Render landscape (normal)");
		if (myRenderLandscapeFlag && myMapRenderer)
		{
			TuneLandscape();
			myMapRenderer->Render(false);
		}
	}
	// The trees' ground shadows lie on the landscape.
	if (TV3D_SpeedTree::ourInstance)
		TV3D_SpeedTree::ourInstance->RenderShadows();

	// 29. The two-layer roads and the roads' depth.
	if (!myRoadsDisableAllFlag)
	{
		RenderTwoLayerRoads(true);
		RenderRoadDepthPass();
	}
	if (myPostFXFlag)
	{
		QR_RenderStates states;
		states.myColorWriteMask = 7;
		(void)renderer->SetRenderStates(states, QR_RENDERSTATES_COLOR_WRITE);
	}

	// 30.
	{
		PL3D_Marker marker(L"Render tracks");
		if (myTracks && myRenderTracksFlag && !myMegamap3DFlag)
			myTracks->Render(ourGlobals.myUnitTracksFadeDistance);
	}

	// 32. Shadows.
	if (myShadowsEnableFlag)
	{
		{
			PL3D_Marker marker(L"Render blob shadows");
			PrivRenderBlobShadows(packedShadow);
		}
		if (stencilShadows)
		{
			PL3D_Marker marker(L"Render stencil shadows");
			// The hard fill blends its colour towards white by the colour's
			// strength. The soft switch off, the colour is blended already
			// and goes at full strength; the switch on, it is the soft
			// composite's unblended colour, blended by the fill when this
			// frame cannot blur (no post effects): never the bare shadow
			// colour, which would draw the shadows and the shadowed sides of
			// the casters black.
			PrivRenderStencilShadows(tuning.myShadowsSoftEnabledFlag ? packedShadow : packedShadow | 0xFF000000u);
		}
	}

	// 34.
	{
		PL3D_Marker marker(L"Sun");
		TV3D_SkyPasses::RenderSunOcclusion(mySun);
	}

	// 35. Soft shadows.
	if (softShadows)
	{
		PL3D_Marker marker(L"Blur soft shadows");
		if (my3DViewTexture)
			(void)renderer->BackbufferToTexture(my3DViewTexture, nullptr);
		PrivBlurSoftShadows(shadowColor);
	}

	// 36. The lighting passes of the roads.
	if (!myRoadsDisableAllFlag)
	{
		RenderTwoLayerRoads(false);
		RenderRoadLayers(softShadows);
	}

	// 37. The lighting passes (stencil shadows only) and the final colour.
	if (stencilShadows)
	{
		QR_RenderStates states;
		states.myBlendOverrideFlag = true;
		states.mySrcBlend = QR_BLEND_SRC_ALPHA;
		states.myDestBlend = QR_BLEND_ONE;
		states.myDepthWriteFlag = false;
		(void)renderer->SetRenderStates(states, -1);
		if (renderPass == 0 || renderPass == 2)
		{
			PrivDrawUnitsAndProps(1, -5, sunColor, false, false);
			PrivDrawExplosions(sunColor, 1);
			if (movie)
				movie->RenderModels(1, -5);
		}
		{
			PL3D_Marker marker(L"Draw all cache objects (ambience & point lights)");
			myView->RenderPass(-5, true);
		}
		(void)renderer->SetRenderStates(QR_RenderStates(), QR_RENDERSTATES_BLEND | QR_RENDERSTATES_DEPTH);
		if (renderPass == 0 || renderPass == 3)
		{
			PrivDrawUnitsAndProps(6, -1, sunColor, false, false);
			PrivDrawExplosions(sunColor, 6);
			if (movie)
				movie->RenderModels(6, -1);
		}
	}

	// 38.
	{
		PL3D_Marker marker(L"Render decals");
		if (myRenderDecalsFlag && PL3D_DecalManager::GetInstance())
			PL3D_DecalManager::GetInstance()->Update();
		if (myRenderDecalsFlag && QR_DecalManager::ourManager)
			QR_DecalManager::ourManager->Render(myView);
	}

	// 39.
	{
		PL3D_Marker marker(L"Render water");
		RenderWater();
	}
	{
		QR_RenderStates states;
		states.myCullMode = QR_CULL_NONE;
		states.myDepthWriteFlag = false;
		(void)renderer->SetRenderStates(states, -1);
	}
	// 40. The clouds' second layers.
	TV3D_SkyPasses::RenderSecond(myClouds, sky);

	// 41. - 42.
	{
		PL3D_Marker marker(L"Render verlet cloth");
		if (myRenderVerletFlag && myVerletIntegrator)
			myVerletIntegrator->Render();
	}
	{
		PL3D_Marker marker(L"Render autoprops");
		if (myAutoProps && myRenderAutopropsFlag && !myMegamap3DFlag)
		{
			// The props sway in the wind field's wind where the camera is
			// (still off the field or without one).
			const QC_Matrix44& camera = myView->myCamera.myWorldMatrix;
			f32 wind = 0.0f;
			if (PL3D_WindHooks::ourHasWind && PL3D_WindHooks::ourWind
				&& PL3D_WindHooks::ourHasWind(camera.m[3][0], camera.m[3][1], camera.m[3][2]))
				wind = PL3D_WindHooks::ourWind().Length();
			AutoProp::ourWindStrength = wind;
			(void)myAutoProps->Render();
		}
	}
	// 43. The explosion debris (its cycle ran while the world drew).
	if (myExplosionDebris)
		myExplosionDebris->Render();

	// 43. The environment's camera effect and world spawns.
	if (environment)
		environment->RenderOverlays(*myView);

	// 44. The particle jobs: the emitters still waiting for a full job
	// simulate here, every posted job has ended before the transparent
	// objects (the particles among them) are drawn, and the emitters updated
	// later in the frame simulate at once.
	if (particlePool)
	{
		QR_ParticleScheduler::FinishSimulations();
		QR_ParticleScheduler::SetSupervisor(nullptr);
	}

	// 45. The transparent objects.
	{
		PL3D_Marker marker(L"Draw all transparent objects");
		std::swap(myView->myObjectQueue, locHeldQueue);
		myView->RenderObjects();
		RenderVoidPolygons();
		std::swap(myView->myObjectQueue, locHeldQueue);
		myView->RenderDepthSorted();
		myView->RenderObjects();
	}
	myView->RenderZFeatherPass(myView->myFlareLights);
	// 46. - 48. The clouds' last layers, the light shafts and the flares.
	TV3D_SkyPasses::RenderLast(myClouds, sky);
	PrivRenderLightShafts(sky);
	TV3D_SkyPasses::RenderFlares(mySun);

	// 49. The strategic map's 3D state darkens what the viewer does not see.
	if (myMegamap3DFlag && fogOfWar)
	{
		PL3D_Marker marker(L"Fog of war overlay");
		fogOfWar->RenderOverlay();
	}

	// 50. Post effects: with the bloom or the war filter to draw, the
	// picture is copied for them first; then the heat haze draws its
	// distortions, the war filter grades the picture and the renderer
	// owner's bloom step runs.
	if (!ourReducedEffectsFlag)
	{
		const TV3D_BloomManager* bloom = TV3D_BloomManager::ourInstance;
		const bool bloomFlag = myPostFXFlag && options.myPostFXBloomFlag.myValue && bloom && bloom->myEnabledFlag;
		TV3D_WarFilter* warFilter = TV3D_WarFilter::GetInstance();
		const bool nonMultisampledFlag = tuning.myNonAAPostFxFlag;
		const bool warFilterFlag = warFilter && warFilter->IsActive();
		const bool copyFlag = (bloomFlag || warFilterFlag) && my3DViewTexture && myPostFXFlag;
		if (copyFlag)
		{
			if (nonMultisampledFlag)
				(void)renderer->ResolveScreen(true, true);
			// The distortion pass finds the picture copied already.
			my3DViewFreshFlag = renderer->BackbufferToTexture(my3DViewTexture, nullptr);
		}
		RenderDistortions();
		if (copyFlag && warFilterFlag)
		{
			PL3D_Marker marker(L"War filter");
			warFilter->Render();
		}
		if (copyFlag && nonMultisampledFlag)
			(void)renderer->ResolveScreen(false, true);
		if (ourRenderBloomHook)
			ourRenderBloomHook();
	}
	// The strategic map's 3D state's scan lines over the finished picture.
	if (myMegamap3DFlag && fogOfWar)
	{
		PL3D_Marker marker(L"Fog of war interlace");
		myView->Activate();
		fogOfWar->RenderInterlace();
	}

	// 51. Debug displays: the reflection and the depth texture drawn over
	// two thirds of the view.
	myView->Activate();
	{
		const QR_Camera& camera = myView->myCamera;
		const s32 rect[4] = {0, 0, camera.myViewportWidth * 2 / 3, camera.myViewportHeight * 2 / 3};
		if (tuning.myDebugDisplayReflectionFlag && myWaterReflectionTexture)
			(void)renderer->TextureToBackbuffer(myWaterReflectionTexture, rect);
		if (tuning.myDebugDisplayDepthTextureFlag && myDepthTexture)
			(void)renderer->TextureToBackbuffer(myDepthTexture, rect);
	}

	// 53.
	{
		PL3D_Marker marker(L"End main view");
		myView->myLights.clear();
		myView->RenderDepthSorted();
		myView->RenderObjects();
		myView->RenderZFeatherPass(myView->myFlareLights);
	}
	// The camera path and the script camera's bars, in the main view.
	if (myCameras && ourCameraHooks.myRender)
		ourCameraHooks.myRender(myCameras);
	QR_View::ourCurrentView = nullptr;

	// 55.
	if (ourWireframeFlag)
		(void)renderer->SetWireframe(false);

	// 56.
	if (PL3D_AutolodSettings::ourRecalculateLodFlag)
		RecalculateAutoLod();
	UpdateFrameRateStatistics(QR_Render::ourRendererTime, ourFrameTime);
	ClearFrameLists();
	// The recorders take the finished frame and the sound mixed so far.
	if (myCameras && ourCameraHooks.myFrameEnd)
		ourCameraHooks.myFrameEnd(myCameras);

	// 58.
	settings.myZFeather = zFeather;
}

void PL3D_World::PrivCollectFrameLists(bool aStencilShadowsFlag)
{
	const bool shadowsFlag = myShadowsEnableFlag;
	if (myShadowsCinEnableFlag)
		myShadowsEnableFlag = false;
	// The shadows are queued with stencil shadows; the queueing reads
	// Shadows.Enable, off here while cinematic shadows are on.
	const bool queueShadowsFlag = aStencilShadowsFlag;
	const auto activeModel = [](const PL3D_Rep* aRep) {
		return aRep && aRep->myModel && (aRep->myFlags & PL3D_Rep::FLAG_ACTIVE);
	};
	// What hangs off a unit, a prop or a general object.
	const auto attachments = [&](PL3D_Rep* aRep) {
		if (aRep->myWreckParts && aRep->myWreckParts->myFlag)
			UpdateWreckParts(*aRep->myWreckParts, aRep->myModel);
		if (aRep->myAddons)
			UpdateAddonReps(*aRep->myAddons, aStencilShadowsFlag);
		if (aRep->mySlots)
			UpdateSlotParts(*aRep->mySlots);
	};

	// Units.
	if (myRenderUnitsFlag)
	{
		for (PL3D_Rep* rep : myUnitReps)
		{
			if (!activeModel(rep))
				continue;
			if (rep->myModel->IsVisible() && !myMegamap3DFlag)
			{
				(void)((rep->myFlags & PL3D_Rep::FLAG_VOID) ? myFrameVoidUnits : myFrameUnits).Add(rep);
				rep->UpdateVisible();
				if (queueShadowsFlag)
					QueueShadow(rep, true);
				if (rep->myWreckParts && rep->myWreckParts->myFlag)
					UpdateWreckParts(*rep->myWreckParts, rep->myModel);
			}
			else
			{
				rep->UpdateHidden();
				if (queueShadowsFlag)
					QueueShadow(rep, false);
			}
		}
	}

	// Props of the visible cells; the others get the hidden update.
	if (myRenderPropsFlag)
	{
		for (PL3D_WorldCell* cell : myVisibleCells)
		{
			for (PL3D_Rep* rep : cell->myReps)
			{
				if (!activeModel(rep))
					continue;
				// A hidden prop (a bridge's variant waiting for its repair)
				// is not drawn.
				const bool visibleFlag = rep->IsVisibleFlag() && rep->myModel->IsVisible();
				if (visibleFlag)
				{
					if (myMegamap3DFlag && (rep->myFlags & PL3D_Rep::FLAG_MEGAMAP))
						(void)myFrameMegamapProps.Add(rep);
					(void)((rep->myFlags & PL3D_Rep::FLAG_VOID) ? myVoidPropReps : myVisiblePropReps).Add(rep);
					rep->UpdateVisible();
				}
				else
					rep->UpdateHidden();
				if (queueShadowsFlag)
					QueueShadow(rep, visibleFlag);
				attachments(rep);
			}
		}
		for (s32 i = 0; myCells && i < myCellCountX * myCellCountZ; ++i)
			if (!myCells[i].myFlag)
				for (PL3D_Rep* rep : myCells[i].myReps)
					if (activeModel(rep))
						rep->UpdateHidden();
	}

	// Explosions.
	if (myRenderExplosionsFlag)
	{
		for (PL3D_Rep* rep : myExplosionReps)
		{
			if (!activeModel(rep))
				continue;
			if (rep->myModel->IsVisible())
			{
				(void)myFrameExplosions.Add(rep);
				if (rep->GetAlpha() != 0)
					rep->myModel->Update(rep->myModel->myMatrix, true);
			}
			else
				rep->UpdateHidden();
		}
	}

	// The general list: surround meshes (kind 6) and the other entries; an
	// invisible prop-like object (kind 7) is updated every 30th frame only,
	// spread by its model's phase.
	for (PL3D_Rep* rep : mySpecialMeshReps)
	{
		if (!activeModel(rep))
			continue;
		const bool visibleFlag = rep->myModel->IsVisible();
		if (rep->myKind == PL3D_Rep::KIND_SURROUND_MESH)
		{
			if (visibleFlag && myRenderSurrMeshesFlag)
				(void)myFrameSurroundMeshes.Add(rep);
			else
				rep->UpdateHidden();
			continue;
		}
		const bool shownFlag = myRenderPropsFlag
			&& (rep->myKind != PL3D_Rep::KIND_MODEL || !myMegamap3DFlag || (rep->myFlags & PL3D_Rep::FLAG_MEGAMAP));
		if (visibleFlag && shownFlag)
		{
			(void)myVisiblePropReps.Add(rep);
			rep->UpdateVisible();
		}
		else if (rep->myKind == PL3D_Rep::KIND_MODEL && myRenderPropsFlag
			&& QR_MainObject::ourRenderFrame % 30 == rep->myModel->myId % 30 && rep->GetAlpha() != 0)
			rep->myModel->Update(rep->myModel->myMatrix, false);
		else
			rep->UpdateHidden();
		if (queueShadowsFlag)
			QueueShadow(rep, visibleFlag && shownFlag);
		attachments(rep);
	}

	// Road pieces: the passes draw only those this marks.
	PrivCullRoads();

	// Death effects: the draw list is the frame's, filled afresh.
	(void)myDeathEffectDrawList.SetSize(0);
	if (myRenderDeathEffectsFlag)
		CollectDeathObjects();

	// Projectiles.
	if (myRenderProjectilesFlag)
	{
		for (PL3D_Rep* rep : myProjectileReps)
		{
			if (!activeModel(rep))
				continue;
			if (rep->myModel->IsVisible())
			{
				(void)myFrameProjectiles.Add(rep);
				rep->UpdateVisible();
			}
			else
				rep->UpdateHidden();
		}
	}
	myShadowsEnableFlag = shadowsFlag;
	// With stencil shadows the in-engine movie's models queue theirs.
	if (queueShadowsFlag && PL3D_MovieObjects::ourInstance)
		PL3D_MovieObjects::ourInstance->RenderShadowReps();
}
