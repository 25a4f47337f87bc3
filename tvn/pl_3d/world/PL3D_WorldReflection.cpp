// The water reflection pass: the world as seen in the water plane, drawn
// into "pl_waterreflection" before any other pass of the frame. Both cameras
// are mirrored in the plane, everything below the water is clipped by an
// oblique near plane, a reduced set of objects is drawn, and both cameras
// are restored from full copies.
#include "PL3D_World.h"
#include "PL3D_MovieObjects.h"
#include "PL3D_WorldFrame.h"

#include "MapRenderer.h"
#include "PL3D_DeathObjects.h"
#include "PL3D_Environment.h"
#include "PL3D_Rep.h"
#include "TV3D_SpeedTree.h"

#include "PLCO_GameOptions.h"
#include "PLCO_Map.h"
#include "QR_Camera.h"
#include "QR_Light.h"
#include "QR_MainObject.h"
#include "QR_Render.h"
#include "QR_RenderStates.h"
#include "QR_Texture.h"
#include "QR_View.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
	const PLCO_GameOptions& locReflectionOptions()
	{
		static const PLCO_GameOptions defaults;
		return PL3D_World::ourGraphicsOptions ? *PL3D_World::ourGraphicsOptions : defaults;
	}

	f32 locSign(f32 aValue)
	{
		return aValue > 0.0f ? 1.0f : (aValue < 0.0f ? -1.0f : 0.0f);
	}

	// Mirrors a camera in the horizontal plane at aWaterLevel: the position's
	// height is reflected, the right and forward axes lose their vertical
	// sign and up is rebuilt as forward x right, keeping the basis
	// right-handed as the renderer expects.
	void locMirror(QR_Camera& aCamera, f32 aWaterLevel)
	{
		f32(&m)[4][4] = aCamera.myWorldMatrix.m;
		m[3][1] = 2.0f * aWaterLevel - m[3][1];
		m[0][1] = -m[0][1];
		m[2][1] = -m[2][1];
		const f32* f = m[2];
		const f32* r = m[0];
		m[1][0] = f[1] * r[2] - f[2] * r[1];
		m[1][1] = f[2] * r[0] - f[0] * r[2];
		m[1][2] = f[0] * r[1] - f[1] * r[0];
	}
}

void PL3D_World::ApplyReflectionClipPlane(const QC_Matrix44& aViewMatrix, QC_Matrix44& aProjection) const
{
	const PLCO_Map* map = PLCO_Map::GetInstance();
	const f32 h = map ? map->GetWaterLevel() : 0.0f;
	// The water plane in view space: its normal is the view matrix applied to
	// (0, 1, 0), its distance taken at the point (0, h, 0).
	f32 n[3];
	f32 p[3];
	for (s32 i = 0; i < 3; ++i)
	{
		n[i] = aViewMatrix.m[1][i];
		p[i] = h * aViewMatrix.m[1][i] + aViewMatrix.m[3][i];
	}
	const f32 clip[4] = {n[0], n[1], n[2], -(n[0] * p[0] + n[1] * p[1] + n[2] * p[2])};
	// The corner of the view volume opposite the plane, and the third column
	// of the projection replaced by the scaled plane.
	const f32 q[4] = {locSign(clip[0]) / aProjection.m[0][0], locSign(clip[1]) / aProjection.m[1][1], 1.0f,
		(1.0f - aProjection.m[2][2]) / aProjection.m[3][2]};
	const f32 dot = clip[0] * q[0] + clip[1] * q[1] + clip[2] * q[2] + clip[3] * q[3];
	if (dot == 0.0f)
		return;
	const f32 a = 1.0f / dot;
	for (s32 row = 0; row < 4; ++row)
		aProjection.m[row][2] = clip[row] * a;
}

bool PL3D_World::PrivReflectionCulled(const QR_MainObject& aModel, f32 aRadius, s32 aCounter) const
{
	if (!myExtraReflectionCullingFlag)
		return false;
	const PLCO_Map* map = PLCO_Map::GetInstance();
	if (!map)
		return false;
	const f32* p = aModel.myMatrix.m[3];
	const f32 g = 6.0f * f32(map->GetWaterDistance(p[0], p[2]));
	if (g > 7.0f && myExtraReflectionCullingScale * g > p[1] + aRadius - map->GetWaterLevel())
	{
		++ourReflectionCullCounts[aCounter];
		return true;
	}
	return false;
}

void PL3D_World::PrivDrawLit(QR_MainObject& aModel, f32 aRadius, f32 aStrength, const f32 (&aSunColor)[3], u32 aPassMask)
{
	if (mySunLight)
	{
		const f32 b = (1.0f - PrivGroundDarkness(aModel.myMatrix.m[3], aRadius)) * aStrength;
		for (s32 i = 0; i < 3; ++i)
			mySunLight->myColor[i] = aSunColor[i] * b;
	}
	aModel.Render(aPassMask);
}

void PL3D_World::RenderWaterReflection()
{
	QR_Render* renderer = QR_Render::ourRenderer;
	const PLCO_Map* map = PLCO_Map::GetInstance();
	if (!myView || !mySkyView || !renderer)
		return;
	++myReflectionPassCount;
	const PLCO_GameOptions& options = locReflectionOptions();
	const f32 waterLevel = map ? map->GetWaterLevel() : 0.0f;

	// 1.
	const QC_Matrix44 mainWorld = myView->myCamera.myWorldMatrix;
	f32 sunColor[3] = {};
	if (mySunLight)
		std::memcpy(sunColor, mySunLight->myColor, sizeof(sunColor));
	const bool effectsFlag = options.myWaterReflectEffects.myValue;
	const u32 passMask = effectsFlag ? 0xFFFFFFFFu : u32(-5);
	const bool getYFlag = ourGetYReflectionFlag;
	ourGetYReflectionFlag = true;
	for (s32& count : ourReflectionCullCounts)
		count = 0;
	const QR_Camera mainCopy = myView->myCamera;
	const QR_Camera skyCopy = mySkyView->myCamera;

	// 2.
	// The reflection's size: the texture's, as the loading made it while the
	// device has not told it.
	s32 width = myView->myCamera.myViewportWidth;
	s32 height = myView->myCamera.myViewportHeight;
	if (myWaterReflectionTexture)
	{
		const s32 loaded = ourSuperScreenshotFlag ? 1024 : s32(options.myWaterReflectionSize.myValue);
		width = myWaterReflectionTexture->myWidth > 0 ? myWaterReflectionTexture->myWidth : loaded;
		height = myWaterReflectionTexture->myHeight > 0 ? myWaterReflectionTexture->myHeight : loaded;
	}
	for (QR_View* view : {myView, mySkyView})
	{
		view->myCamera.SetViewport(0, 0, width, height, 0.0f);
		locMirror(view->myCamera, waterLevel);
	}

	// 3.
	if (myWaterReflectionTexture)
		(void)renderer->SetRenderTarget(myWaterReflectionTexture, true, false);
	else
	{
		(void)renderer->SetRenderTarget(nullptr, true, false);
		myView->Activate();
	}
	mySkyView->BeginFrame(false, 0);
	{
		const QR_Camera& camera = myView->myCamera;
		const s32 rect[4] = {camera.myViewportX, camera.myViewportY, camera.myViewportX + camera.myViewportWidth,
			camera.myViewportY + camera.myViewportHeight};
		renderer->Clear(rect, 7, 0xFF444444u, 1.0f, 0);
	}
	mySkyView->Activate();
	myView->BeginFrame(false, 0);

	// 4. The clipped projections.
	for (QR_View* view : {myView, mySkyView})
	{
		QR_Camera& camera = view->myCamera;
		QC_Matrix44 projection = camera.myProjection;
		const f32 aspect = camera.myViewportWidth > 0 ? f32(camera.myViewportHeight) / f32(camera.myViewportWidth) : 1.0f;
		projection.m[1][1] = projection.m[1][1] / aspect * 0.75f;
		ApplyReflectionClipPlane(view->myViewMatrix, projection);
		for (s32 row = 0; row < 4; ++row)
		{
			projection.m[row][0] *= camera.myProjectionXScale;
			projection.m[row][1] *= camera.myProjectionYScale;
			projection.m[row][0] += camera.myProjectionXOffset * projection.m[row][3];
			projection.m[row][1] += -camera.myProjectionYOffset * aspect * projection.m[row][3];
		}
		camera.myProjection = projection;
		BuildViewMatrices(*view);
	}

	// 5.
	PrivAddSkyLights();
	myView->Activate();

	// 6. The forest has no trees to mirror until it exists.
	UpdateCellVisibility();

	// 7. - 8. Gathering.
	std::vector<QR_MainObject*> gathered;
	const auto accept = [&](PL3D_Rep* aRep) {
		aRep->UpdateVisible();
		gathered.push_back(aRep->myModel);
	};
	const auto active = [](const PL3D_Rep* aRep) {
		return aRep && aRep->myModel && (aRep->myFlags & PL3D_Rep::FLAG_ACTIVE) && aRep->myModel->IsVisible();
	};
	if (options.myWaterReflectUnits.myValue && myRenderUnitsFlag && !myMegamap3DFlag)
		for (PL3D_Rep* rep : myUnitReps)
			if (active(rep) && !PrivReflectionCulled(*rep->myModel, rep->myModel->GetBoundingRadius(false), REFLECTION_CULL_UNITS))
				accept(rep);
	if (options.myWaterReflectProps.myValue && myRenderPropsFlag)
		for (PL3D_WorldCell* cell : myVisibleCells)
			for (PL3D_Rep* rep : cell->myReps)
				if (active(rep) && (!myMegamap3DFlag || (rep->myFlags & PL3D_Rep::FLAG_MEGAMAP))
					&& !PrivReflectionCulled(*rep->myModel, rep->myModel->myBoundingRadius, REFLECTION_CULL_PROPS))
					accept(rep);
	if (!myMegamap3DFlag && options.myWaterReflectProps.myValue)
		for (PL3D_Rep* rep : myExplosionReps)
			if (active(rep) && !PrivReflectionCulled(*rep->myModel, rep->myModel->myBoundingRadius, REFLECTION_CULL_PROPS))
				accept(rep);
	if (!myMegamap3DFlag && myRenderSurrMeshesFlag)
		for (PL3D_Rep* rep : mySurroundMeshReps)
			if (active(rep))
				accept(rep);
	// The special meshes but the surround meshes, which their own list
	// gathered above.
	if (myRenderPropsFlag)
		for (PL3D_Rep* rep : mySpecialMeshReps)
			if (rep && rep->myKind != PL3D_Rep::KIND_SURROUND_MESH && active(rep)
				&& (!myMegamap3DFlag || (rep->myFlags & PL3D_Rep::FLAG_MEGAMAP)))
				accept(rep);
	// An in-map movie page's models, when the page asks for their mirror
	// image.
	PL3D_MovieObjects* movie = PL3D_MovieObjects::ourInstance;
	if (options.myWaterReflectProps.myValue && movie && movie->RendersWaterReflections())
	{
		movie->UpdateModelsForReflection();
		movie->RenderModels(3, -1);
	}
	(void)myDeathEffectDrawList.SetSize(0);
	if (effectsFlag && myRenderDeathEffectsFlag && !myMegamap3DFlag)
		CollectDeathObjects();
	if (myRenderProjectilesFlag && !myMegamap3DFlag)
	{
		for (PL3D_Rep* rep : myProjectileReps)
		{
			if (!active(rep) || PrivReflectionCulled(*rep->myModel, rep->myModel->myBoundingRadius, REFLECTION_CULL_PROJECTILES))
				continue;
			rep->UpdateVisible();
			PrivDrawLit(*rep->myModel, rep->myModel->myBoundingRadius * 0.5f, 1.0f, sunColor, passMask);
		}
	}

	// 9. Sky: the environment's sky and clouds in the mirrored sky view.
	if (myRenderSkyboxFlag)
	{
		mySkyView->Activate();
		if (PL3D_Environment* environment = PL3D_Environment::ourEnvironment)
		{
			environment->RenderSky(*mySkyView);
			environment->RenderClouds(*mySkyView);
		}
		mySkyView->RenderDepthSorted();
		mySkyView->RenderObjects();
		mySkyView->RenderZFeatherPass(mySkyView->myFlareLights);
		myView->Activate();
	}

	// 10.
	{
		PL3D_Marker marker(L"Render landscape (reflection)");
		if (myRenderLandscapeFlag && !myMegamap3DFlag && myMapRenderer)
		{
			TuneLandscape();
			myMapRenderer->Render(true);
		}
	}

	// 11. The gathered objects, then the lists are empty again.
	for (QR_MainObject* model : gathered)
		PrivDrawLit(*model, model->myBoundingRadius * 0.5f, 1.0f, sunColor, passMask);
	gathered.clear();
	if (mySunLight)
		std::memcpy(mySunLight->myColor, sunColor, sizeof(sunColor));

	// 12. The death effects, with the same culling.
	for (PL3D_DeathObject* object : myDeathEffectDrawList)
	{
		QR_MainObject* model = object->myModel;
		if (!model || PrivReflectionCulled(*model, model->GetBoundingRadius(false), REFLECTION_CULL_DEATH_EFFECTS))
			continue;
		PrivDrawLit(*model, model->GetBoundingRadius(false), 1.0f, sunColor, passMask);
	}
	(void)myDeathEffectDrawList.SetSize(0);
	if (mySunLight)
		std::memcpy(mySunLight->myColor, sunColor, sizeof(sunColor));
	// 13. The trees in the secondary view: their billboards.
	if (TV3D_SpeedTree* trees = TV3D_SpeedTree::ourInstance)
		trees->RenderSecondaryView();

	// 14. The sun direction into the first light, and the opaque objects
	// flushed.
	myView->Activate();
	{
		PL3D_Marker marker(L"Force Flush Opaque Objects");
		myView->RenderPass(-1, false);
	}

	// 16.
	myView->RenderDepthSorted();
	myView->RenderObjects();
	myView->RenderZFeatherPass(myView->myFlareLights);

	// 17.
	if (!myMegamap3DFlag)
		DrawReflectionBackdrop(mainCopy.myFarPlane);

	// 18.
	myView->myCamera = mainCopy;
	mySkyView->myCamera = skyCopy;
	myView->myCamera.UpdateProjection(0.0f);
	mySkyView->myCamera.UpdateProjection(0.0f);
	BuildViewMatrices(*myView);
	BuildViewMatrices(*mySkyView);
	(void)mainWorld;
	ourGetYReflectionFlag = getYFlag;
}

void PL3D_World::DrawReflectionBackdrop(f32 aFar)
{
	QR_Render* renderer = QR_Render::ourRenderer;
	if (!renderer || !myView)
		return;
	const QC_Matrix44& world = myView->myCamera.myWorldMatrix;
	f32 corners[4][3];
	for (s32 i = 0; i < 3; ++i)
	{
		const f32 centre = world.m[3][i] + world.m[2][i] * 0.75f * aFar;
		const f32 right = world.m[0][i] * 3.0f * aFar;
		const f32 up = world.m[1][i] * 3.0f * aFar;
		corners[0][i] = centre - right + up;
		corners[1][i] = centre + right + up;
		corners[2][i] = centre - right - up;
		corners[3][i] = centre + right - up;
	}
	static constexpr u16 QUAD_INDICES[6] = {0, 1, 2, 1, 2, 3};
	struct Vertex
	{
		f32 myPosition[3];
		u32 myColor;
	};
	for (s32 draw = 0; draw < 2; ++draw)
	{
		QR_RenderStates states;
		states.myCullMode = QR_CULL_NONE;
		states.myDepthWriteFlag = false;
		states.myDepthTestFlag = draw == 1;
		states.myColorWriteMask = 8;
		states.myBlendOverrideFlag = true;
		states.mySrcBlend = QR_BLEND_ONE;
		states.myDestBlend = QR_BLEND_ZERO;
		(void)renderer->SetRenderStates(states, -1);
		void* vertexPointer = nullptr;
		u16* indices = nullptr;
		s32 baseVertex = 0;
		if (!renderer->DrawWithBaseIndex(s32(sizeof(Vertex)), &vertexPointer, 4, &indices, 6, &baseVertex))
			return;
		Vertex* vertices = static_cast<Vertex*>(vertexPointer);
		for (s32 v = 0; v < 4; ++v)
		{
			std::memcpy(vertices[v].myPosition, corners[v], sizeof(corners[v]));
			vertices[v].myColor = 0xFFFFFFFFu;
		}
		for (s32 i = 0; i < 6; ++i)
			indices[i] = u16(baseVertex + QUAD_INDICES[i]);
		renderer->DrawIndexedBuffers(QR_PRIM_TRIANGLE_LIST, 4, 2);
	}
}
