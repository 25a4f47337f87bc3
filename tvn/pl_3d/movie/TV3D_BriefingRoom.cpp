#include "TV3D_BriefingRoom.h"

#include "PL3D_Distort_VShader.h"
#include "PL3D_Render.h"
#include "PL3D_Tweaker.h"
#include "TV3D_BloomManager.h"
#include "TV3D_RAdeziPage.h"
#include "TV3D_ShadowInstance.h"
#include "TV3D_ShadowManager.h"

#include "QC_Ascii.h"
#include "QC_Debug.h"
#include "QM_Movie.h"
#include "QR_Console.h"
#include "QR_Light.h"
#include "QR_MainObject.h"
#include "QR_Render.h"
#include "QR_RenderStates.h"
#include "QR_Surface.h"
#include "QR_TemplateObject.h"
#include "QR_Texture.h"
#include "QR_View.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
	constexpr f32 locDegreesToRadians = 0.017453292f;
	constexpr const char* locCullVariable = "MovieCullProjected";

	// aVector turned about the vertical axis by anAngle radians.
	void locTurn(const f32 (&aVector)[3], f32 anAngle, f32 (&anOut)[3])
	{
		const f32 c = std::cos(anAngle);
		const f32 s = std::sin(anAngle);
		anOut[0] = aVector[0] * c + aVector[2] * s;
		anOut[1] = aVector[1];
		anOut[2] = aVector[2] * c - aVector[0] * s;
	}
}

TV3D_BriefingRoom::TV3D_BriefingRoom()
{
	SetSideLightParams("");
	if (ourCameraHooks.myCreate)
	{
		myScriptCamera = ourCameraHooks.myCreate();
		myScriptCameraDestroy = ourCameraHooks.myDestroy;
	}
	if (QR_Console::ourConsole)
		PL3D_AddConsoleVariable(locCullVariable, &MovieCullProjected);
	const PL3D_Render* owner = PL3D_Render::GetInstance();
	if (owner && owner->GetViewTexture())
		myHeatHazeSurface = PL3D_DistortionList::CreateHeatHazeSurface();
}

TV3D_BriefingRoom::~TV3D_BriefingRoom()
{
	PL3D_RemoveConsoleVariables(locCullVariable);
	ClearMovie();
	if (myCubeMap)
		myCubeMap->Release();
	delete myHeatHazeSurface;
	if (myScriptCamera && myScriptCameraDestroy)
		myScriptCameraDestroy(myScriptCamera);
}

bool TV3D_BriefingRoom::Init(const char* anEnvMap, const char* aBloomSetup, const char* aBloomFile)
{
	if (anEnvMap && *anEnvMap)
	{
		std::string name = anEnvMap;
		if (name.size() >= 5 && QC_CompareNoCase(name.c_str() + name.size() - 5, ".cube") == 0)
			name.resize(name.size() - 5);
		QR_Texture* cube = QR_Texture::GetTexture(name.c_str(), "$MAPENVMAP", QR_ALPHA_OPAQUE, CUBE_MAP_FLAGS, nullptr, -1);
		if (!cube)
			cube = QR_Texture::GetTexture(DEFAULT_CUBE_MAP, "$MAPENVMAP", QR_ALPHA_OPAQUE, CUBE_MAP_FLAGS, nullptr, -1);
		if (!cube)
		{
			QC_ERROR("WARNING: PL3D_World::LoadMapEnvmap(): Couldn't load map cubemap (file: %s)", name.c_str());
			return false;
		}
		if (myCubeMap)
			myCubeMap->Release();
		myCubeMap = cube;
	}
	TV3D_BloomManager* bloom = TV3D_BloomManager::ourInstance;
	if (aBloomSetup && *aBloomSetup && aBloomFile && *aBloomFile && bloom)
	{
		bloom->myEnabledFlag = true;
		bloom->Set(aBloomSetup, aBloomFile);
		bloom->CrossFadeTo(aBloomFile, aBloomSetup, 0.1f, 0.1f, 0.1f);
		myBloomAppliedFlag = true;
		myBloomSetup = aBloomSetup;
	}
	return true;
}

bool TV3D_BriefingRoom::LoadRAdezi(const char* aFile)
{
	auto movie = std::make_unique<QM_Movie>();
	if (!aFile || (!movie->LoadBinary(aFile) && !movie->Load(aFile)))
		return false;
	PrivDeleteMovie();
	myMovie = movie.release();
	// Movie models are forced to stencil shadows.
	TV3D_RAdeziPage::CreateModelShadows(*myMovie, true);
	return true;
}

bool TV3D_BriefingRoom::SetMovie(QM_Movie* aMovie)
{
	if (aMovie != myMovie)
		PrivDeleteMovie();
	myMovie = aMovie;
	return true;
}

void TV3D_BriefingRoom::ClearMovie()
{
	PrivDeleteMovie();
	if (myBloomAppliedFlag)
	{
		if (TV3D_BloomManager* bloom = TV3D_BloomManager::ourInstance)
			bloom->RemoveSetup(myBloomSetup.c_str());
		myBloomAppliedFlag = false;
		myBloomSetup.clear();
	}
}

void TV3D_BriefingRoom::PrivDeleteMovie()
{
	if (!myMovie)
		return;
	TV3D_RAdeziPage::DeleteModelShadows(*myMovie);
	myMovie->Unload();
	delete myMovie;
	myMovie = nullptr;
}

bool TV3D_BriefingRoom::PrivSoftShadowsAvailable()
{
	// The renderer owner has no soft-shadow object yet: soft shadows are
	// never available.
	return false;
}

void TV3D_BriefingRoom::Render()
{
	QR_Render* render = QR_Render::ourRenderer;
	if (!myMovie || !render || !myMovie->myView)
		return;
	QR_View& view = *myMovie->myView;
	// 1. Whether soft shadows can be drawn this frame.
	const bool softFlag = PrivSoftShadowsAvailable();
	// 2. The scripted camera, then the movie: it places its items, drives
	// the view's camera, adds its lights and begins the view's frame
	// (cleared to its background colour).
	if (ourCameraHooks.myUpdate)
		ourCameraHooks.myUpdate(myScriptCamera, view.myCamera);
	myMovie->Update(&view);
	// 3. The side light that follows the camera.
	PrivSetSideLight(view);
	(void)render->SetRenderStates(QR_RenderStates(), QR_RENDERSTATES_ALL);

	// 4. Ambient pass.
	myPassKind = PASS_AMBIENT;
	myRenderPass = AMBIENT_RENDER_PASS;
	myExclusionBits = 0;
	myCurrentLight = nullptr;
	PrivSubmitModels();
	view.RenderPass(0, true);

	// 5. A pass for each light. The list is copied: the view's own list is
	// walked again while each pass draws.
	myPassKind = PASS_LIGHT;
	myRenderPass = LIGHT_RENDER_PASS;
	myPassLights.assign(view.myLights.begin(), view.myLights.end());
	for (const QR_Light* viewLight : myPassLights)
	{
		if (viewLight->myType == 2 || viewLight->myType == QR_LIGHT_FLARE_ONLY)
			continue;
		// The scene owns its lights; the view only points at them.
		QR_Light* light = const_cast<QR_Light*>(viewLight);
		const QM_MovieItem* carrier = myMovie->FindLightItem(light);
		myExclusionBits = carrier ? carrier->myLightMask : 0;
		myCurrentLight = light;
		const s32 savedMask = light->myLightMask;
		light->myLightMask = MOVIE_LIGHT_MASK;
		f32 strength = 0.0f;
		const bool shadowKindFlag = light->myType == QR_LIGHT_DIRECTIONAL || light->myType == QR_LIGHT_POINT
			|| light->myType == QR_LIGHT_PROJECTOR;
		if ((softFlag || myForceShadowsFlag) && shadowKindFlag && (light->myFlags & QM_Movie::LIGHT_CASTS_SHADOWS))
		{
			PrivRenderShadows(view, *light, softFlag);
			strength = 1.0f;
		}
		for (s32 i = 0; i < 8; ++i)
			render->myCustomConstants[SHADOW_STRENGTH_CONSTANT + i / 4][i % 4] = strength;
		PrivSubmitModels();
		view.RenderPass(MOVIE_LIGHT_MASK, false);
		light->myLightMask = savedMask;
	}

	// 6. Final pass.
	myPassKind = PASS_FINAL;
	myRenderPass = FINAL_RENDER_PASS;
	myExclusionBits = ~0u;
	myCurrentLight = nullptr;
	PrivSubmitModels();
	view.RenderDepthSorted();
	view.RenderObjects();
	view.EndFrame(true);
	render->RenderLines(nullptr);
	// 7. The scripted camera's letterbox bars.
	if (ourCameraHooks.myRenderBars)
		ourCameraHooks.myRenderBars(myScriptCamera, view.myCamera);

	// 8. The post effects of the page's bloom set-up: the heat haze, then
	// the bloom step. The war filter's drawing waits for the atmosphere's
	// filter rendering.
	if (myBloomAppliedFlag)
	{
		PrivRenderHeatHaze(view);
		if (PL3D_Render* owner = PL3D_Render::GetInstance())
			owner->RenderBloom();
	}
	// The heat sub-meshes the passes queued belong to this frame alone.
	PL3D_DistortionList::Clear();
}

void TV3D_BriefingRoom::PrivRenderHeatHaze(QR_View& aView)
{
	QR_Render* render = QR_Render::ourRenderer;
	const PL3D_Render* owner = PL3D_Render::GetInstance();
	QR_Texture* target = owner ? owner->GetViewTexture() : nullptr;
	if (!render || !target)
		return;
	if (!myHeatHazeSurface)
		myHeatHazeSurface = PL3D_DistortionList::CreateHeatHazeSurface();
	// The owner makes its target again when the settings change; the
	// surface samples the one of the moment.
	if (!myHeatHazeSurface || !myHeatHazeSurface->SetTexture(0, target))
		return;
	if (PL3D_DistortionList::Items().Count() > 0)
	{
		// The room's picture goes into the target; the meshes show it
		// displaced where they stand.
		(void)render->BackbufferToTexture(target, nullptr);
		aView.Activate();
		render->BeginPerfEvent(0xFFFFFFFFu, L"Render distortions");
		const QR_RenderStates states;
		PL3D_DistortionList::Draw(myHeatHazeSurface, &states);
		render->EndPerfEvent();
	}
	(void)render->SetRenderStates(QR_RenderStates(), QR_RENDERSTATES_ALL);
	// The particle system queues no heat particles: nothing more to draw.
}

void TV3D_BriefingRoom::PrivSetSideLight(QR_View& aView) const
{
	const QR_Camera& camera = aView.myCamera;
	const f32* forward = camera.myWorldMatrix.m[2];
	const f32 back[3] = {-forward[0], -forward[1], -forward[2]};
	f32 direction[3];
	locTurn(back, mySideLight[4] * locDegreesToRadians, direction);
	const f32 half = camera.myFieldOfView * 0.5f;
	const f32 angles[2] = {-half, half};
	for (s32 index = 0; index < 2; ++index)
	{
		f32 turned[3];
		locTurn(direction, angles[index], turned);
		aView.myRimLightData[index][0] = turned[0];
		aView.myRimLightData[index][1] = -forward[1];
		aView.myRimLightData[index][2] = turned[2];
		aView.myRimLightData[index][3] = 1.0f;
	}
	aView.myRimLightData[2][0] = mySideLight[0];
	aView.myRimLightData[2][1] = mySideLight[1];
	aView.myRimLightData[2][2] = mySideLight[2];
	aView.myRimLightData[2][3] = mySideLight[3] * 16.0f;
}

bool TV3D_BriefingRoom::IsInProjectorCone(const QR_Light& aLight, const QR_MainObject& aModel, bool aShadowFlag)
{
	const f32 extents = std::sqrt(aLight.myParameters[0] * aLight.myParameters[0] + aLight.myParameters[1] * aLight.myParameters[1]);
	const f32 angle = extents * 90.0f * locDegreesToRadians * 0.5f;
	const f32 factor = 1.0f + (aShadowFlag ? std::tan(3.1415927f - angle + 0.001f) : std::tan(1.5707964f - angle - 0.001f));
	const f32 pullBack = aModel.GetBoundingRadius(false) * factor;
	const f32* direction = aLight.myDirection;
	f32 centre[3];
	const f32* bound = aModel.myTemplate ? aModel.myTemplate->myBoundCentre : nullptr;
	for (s32 axis = 0; axis < 3; ++axis)
	{
		centre[axis] = aModel.myMatrix.m[3][axis];
		if (bound)
			centre[axis] += bound[0] * aModel.myMatrix.m[0][axis] + bound[1] * aModel.myMatrix.m[1][axis]
				+ bound[2] * aModel.myMatrix.m[2][axis];
	}
	f32 toModel[3];
	f32 lengthSquared = 0.0f;
	for (s32 axis = 0; axis < 3; ++axis)
	{
		toModel[axis] = centre[axis] - (aLight.myPosition[axis] - direction[axis] * pullBack);
		lengthSquared += toModel[axis] * toModel[axis];
	}
	// A centre on the apex itself is inside.
	if (lengthSquared <= 0.0f)
		return true;
	const f32 length = std::sqrt(lengthSquared);
	const f32 dot = (direction[0] * toModel[0] + direction[1] * toModel[1] + direction[2] * toModel[2]) / length;
	return !(std::cos(angle) > dot);
}

bool TV3D_BriefingRoom::PrivIsSubmitted(const QM_MovieItem& anItem, const QR_MainObject& aModel, bool aShadowFlag) const
{
	const bool lightPassFlag = myPassKind == PASS_LIGHT;
	if (lightPassFlag && (anItem.myLightMask & myExclusionBits) != 0)
		return false;
	if (!aShadowFlag && !aModel.IsVisible())
		return false;
	if (MovieCullProjected && lightPassFlag && myCurrentLight && myCurrentLight->myType == QR_LIGHT_PROJECTOR
		&& !IsInProjectorCone(*myCurrentLight, aModel, aShadowFlag))
		return false;
	return true;
}

void TV3D_BriefingRoom::PrivSubmitModels()
{
	for (QM_MovieItem* item : myMovie->myItems)
	{
		QR_MainObject* model = item->myType == QM_ITEM_MODEL ? item->GetMainObject() : nullptr;
		if (!model || !item->myActive || !PrivIsSubmitted(*item, *model, false))
			continue;
		model->myLightMask = MOVIE_LIGHT_MASK;
		model->Render(myRenderPass);
		model->myLightMask = -1;
	}
}

void TV3D_BriefingRoom::PrivRenderShadows(QR_View& aView, QR_Light& aLight, bool aSoftFlag)
{
	QR_Render* render = QR_Render::ourRenderer;
	TV3D_ShadowManager* manager = TV3D_ShadowManager::GetInstance();
	if (manager)
		for (QM_MovieItem* item : myMovie->myItems)
		{
			const QR_MainObject* model = item->myType == QM_ITEM_MODEL ? item->GetMainObject() : nullptr;
			TV3D_ShadowInstance* shadow = TV3D_RAdeziPage::GetModelShadow(*item);
			if (model && shadow && PrivIsSubmitted(*item, *model, true))
				TV3D_ShadowManager::AddForRendering(shadow, manager, -1);
		}
	const QR_Camera& camera = aView.myCamera;
	const s32 rect[4] = {camera.myViewportX, camera.myViewportY, camera.myViewportX + camera.myViewportWidth,
		camera.myViewportY + camera.myViewportHeight};
	render->Clear(rect, QR_CLEAR_STENCIL, 0, 1.0f, 0);
	// Soft shadows would begin their target for rect here and be applied
	// with strength 0.5 after the stencil shadows; they are never available
	// (PrivSoftShadowsAvailable).
	(void)aSoftFlag;
	bool& clampFlag = TV3D_ShadowManager::ourSettings.myLightElevationClampFlag;
	const bool savedSunFlag = clampFlag;
	clampFlag = false;
	if (manager)
	{
		// The room's light: a point light from its position, else along its
		// direction.
		TV3D_ShadowLight light;
		for (s32 k = 0; k < 3; ++k)
		{
			light.myPosition[k] = aLight.myPosition[k];
			light.myDirection[k] = aLight.myDirection[k];
		}
		light.myPointFlag = aLight.myType == QR_LIGHT_POINT ? 1 : 0;
		TV3D_ShadowManager::RenderStencil_Start(manager, light);
		TV3D_ShadowManager::RenderStencil(manager, light, 0xFF000000u, false);
	}
	clampFlag = savedSunFlag;
	(void)render->SetRenderStates(QR_RenderStates(), QR_RENDERSTATES_ALL);
}

void TV3D_BriefingRoom::SetSideLightParams(const char* aParameters)
{
	f32 values[5] = {1.0f, 1.0f, 1.0f, 1.0f, 0.0f};
	if (aParameters)
		(void)std::sscanf(aParameters, "%f %f %f %f %f", &values[0], &values[1], &values[2], &values[3], &values[4]);
	for (s32 i = 0; i < 3; ++i)
		if (values[i] > 1.0f)
			values[i] *= 0.003921568859f;
	std::memcpy(mySideLight, values, sizeof(values));
}
