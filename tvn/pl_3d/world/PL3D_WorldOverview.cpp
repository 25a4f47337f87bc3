// The world's 3D overview (megamap) state, the fog of the main view, the void
// polygons and the per-cell decal fades.
#include "PL3D_World.h"

#include "MapRenderer.h"

#include "AutoProp.h"
#include "PL3D_Environment.h"
#include "PL3D_WorldSpaceVertices.h"
#include "TV3D_FogOfWar.h"
#include "TV3D_GrassManager.h"
#include "TV3D_MoodManager.h"
#include "TV3D_SpeedTree.h"

#include "PLCO_MapOverlay.h"
#include "QC_Debug.h"
#include "QR_DecalManager.h"
#include "QR_Light.h"
#include "QR_Mesh.h"
#include "QR_Render.h"
#include "QR_RenderStates.h"
#include "QR_View.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
	// A fog colour of the environment (blue, green, red bytes) through the
	// mood variable aName (red, green, blue on 0..255).
	void locMoodColor(TV3D_MoodManager& aMoods, const char* aName, const u8 (&aColor)[3], u8 (&aColorOut)[3])
	{
		const f32 current[3] = {f32(aColor[2]), f32(aColor[1]), f32(aColor[0])};
		f32 mood[3];
		aMoods.GetRGB(aName, current, mood);
		for (s32 i = 0; i < 3; ++i)
			aColorOut[2 - i] = u8(std::clamp(mood[i], 0.0f, 255.0f) + 0.5f);
	}

	// A void polygon vertex: the world position, the colour (white) and a
	// texture pair the depth-only draw never reads (the world-space vertices
	// of the default vertex shader, format 0x51).
	struct locVoidVertex
	{
		f32 myPosition[3];
		u32 myColor;
		f32 myUV[2];
	};
	static_assert(sizeof(locVoidVertex) == 24);

	void locNormalize(f32 (&aVector)[3])
	{
		const f32 length = std::sqrt(aVector[0] * aVector[0] + aVector[1] * aVector[1] + aVector[2] * aVector[2]);
		if (length > 0.0f)
			for (f32& component : aVector)
				component /= length;
	}
}

void PL3D_World::SetMegamap3DState(bool anOnFlag)
{
	PL3D_Environment* environment = PL3D_Environment::ourEnvironment;
	// A switch to the state in force changes nothing: switching on twice
	// would save the overview's own values and lose the normal ones.
	if (anOnFlag != myMegamap3DFlag)
	{
		if (anOnFlag)
		{
			myMegamapSaved.myNearPlane = ourGlobals.myNearPlane;
			myMegamapSaved.myFarPlane = ourGlobals.myFarPlane;
			if (myView)
			{
				myMegamapSaved.myLodDivisor = myView->myLodDivisor;
				myMegamapSaved.myFog[0] = myView->myFogStart;
				myMegamapSaved.myFog[1] = myView->myFogEnd;
				myMegamapSaved.myFog[2] = myView->myFogMinimum;
				myMegamapSaved.myFog[3] = myView->myFogExponent;
				const QR_Render* renderer = QR_Render::ourRenderer;
				myView->myLodDivisor = (renderer ? renderer->mySettings.myGlobalLodFudgeValue : 1.0f) * 0.1f;
			}
			ourGlobals.myNearPlane = 10.0f;
			ourGlobals.myFarPlane = 4000.0f;
			if (environment)
			{
				environment->myFogStart = 500.0f;
				environment->myFogEnd = 3750.0f;
				environment->myFogThreshold = 0.1f;
				environment->myFogExponent = 1.0f;
			}
		}
		else
		{
			ourGlobals.myNearPlane = myMegamapSaved.myNearPlane;
			ourGlobals.myFarPlane = myMegamapSaved.myFarPlane;
			if (myView)
				myView->myLodDivisor = myMegamapSaved.myLodDivisor;
			if (environment)
			{
				environment->myFogStart = myMegamapSaved.myFog[0];
				environment->myFogEnd = myMegamapSaved.myFog[1];
				environment->myFogThreshold = myMegamapSaved.myFog[2];
				environment->myFogExponent = myMegamapSaved.myFog[3];
			}
		}
	}
	myMegamap3DFlag = anOnFlag;
	if (myMapRenderer)
		myMapRenderer->myMegamap3DFlag = anOnFlag;
	if (TV3D_SpeedTree* trees = TV3D_SpeedTree::ourInstance)
		trees->mySecondaryViewFlag = trees->myTopViewFlag = anOnFlag;
	if (TV3D_FogOfWar* fogOfWar = TV3D_FogOfWar::GetInstance())
		fogOfWar->SetMegamapState(anOnFlag);
}

void PL3D_World::AddCrater(const PL3D_Crater& aCrater)
{
	// 1. - 2. The ground mark (the landscape keeps each mark it makes in its
	// ground-darkening list), and the trees a new mark reaches, which the
	// forest damages once the ground has changed. The local player keeps no
	// list of the marks: nothing would read it.
	PLCO_MapOverlay* heightOverlay = nullptr;
	if (myMapRenderer)
	{
		const MapGroundDarkening mark = {{aCrater.myPosition[0], aCrater.myPosition[1], aCrater.myPosition[2]},
			aCrater.myEffectKind, aCrater.myType, aCrater.myRadius, aCrater.myOuterRadius};
		(void)myMapRenderer->AddGroundDarkening(mark, &heightOverlay);
	}
	if (TV3D_SpeedTree::ourInstance && heightOverlay)
		TV3D_SpeedTree::ourInstance->AddCrater(*heightOverlay);
	// 3. The grass goes inside half the radius and thins out to the rim.
	if (TV3D_GrassManager* grass = TV3D_GrassManager::GetInstance())
		grass->RemoveInCrater(QC_Vector3f(aCrater.myPosition[0], aCrater.myPosition[1], aCrater.myPosition[2]),
			aCrater.myRadius * 0.5f, aCrater.myRadius);
	// 4.
	// The weights thin from half the radius out to the rim.
	if (myAutoProps)
	{
		const f32 crater[5] = {aCrater.myPosition[0], aCrater.myPosition[1], aCrater.myPosition[2],
			aCrater.myRadius * 0.5f, aCrater.myRadius};
		myAutoProps->RemoveAroundCrater(crater);
	}
	// 5. The client ground object's record of craters of the map's crater
	// types is left out: the map data keeps no crater type table.
	// The client props the crater throws away, and those its sinking ground
	// lowers.
	if (ourCraterHook)
		ourCraterHook(aCrater, heightOverlay, ourCraterHookContext);
	if (heightOverlay)
		heightOverlay->Release();
}

void PL3D_World::ApplyFogSettings()
{
	const PL3D_Environment* environment = PL3D_Environment::ourEnvironment;
	if (!environment || !myView)
		return;
	// 1. The camera's horizontal forward direction (row 2 of its matrix).
	const QC_Matrix44& camera = myView->myCamera.myWorldMatrix;
	f32 forward[3] = {camera.m[2][0], 0.0f, camera.m[2][2]};
	locNormalize(forward);
	// 2. Towards the sun, its height weighted down.
	f32 toSun[3] = {0.0f, 0.0f, 0.0f};
	if (mySunLight)
	{
		toSun[0] = -mySunLight->myPosition[0];
		toSun[1] = -mySunLight->myPosition[1] * 0.25f;
		toSun[2] = -mySunLight->myPosition[2];
	}
	locNormalize(toSun);
	// 3.
	const f32 dot = forward[0] * toSun[0] + forward[1] * toSun[1] + forward[2] * toSun[2];
	const f32 w = std::clamp((dot + 1.0f) * 0.5f, 0.0f, 1.0f);
	// 4. A mood overrides the environment only while it is active and the
	// overview is off; a manager without moods never is.
	// The environment's colours are packed 0x00RRGGBB; here blue, green, red.
	const u32 fog = environment->myFogColor;
	const u32 fogToSun = environment->mySunFogColor;
	const u8 fogColor[3] = {u8(fog), u8(fog >> 8), u8(fog >> 16)};
	const u8 fogColorToSun[3] = {u8(fogToSun), u8(fogToSun >> 8), u8(fogToSun >> 16)};
	u8 color[3] = {fogColor[0], fogColor[1], fogColor[2]};
	u8 colorToSun[3] = {fogColorToSun[0], fogColorToSun[1], fogColorToSun[2]};
	f32 start = environment->myFogStart;
	f32 end = environment->myFogEnd;
	f32 threshold = environment->myFogThreshold;
	f32 exponent = environment->myFogExponent;
	TV3D_MoodManager* moods = TV3D_MoodManager::GetInstance();
	if (moods && !myMegamap3DFlag && moods->myEnabledFlag)
	{
		locMoodColor(*moods, "myFog.myColor", fogColor, color);
		locMoodColor(*moods, "myFog.myColor2Sun", fogColorToSun, colorToSun);
		start = moods->GetDecimal("myFog.myFogStart", start);
		end = moods->GetDecimal("myFog.myFogEnd", end);
		threshold = moods->GetDecimal("myFog.myFogThreshold", threshold);
		exponent = moods->GetDecimal("myFog.myFogExponent", exponent);
	}
	// 5.
	myView->myFogStart = start;
	myView->myFogEnd = end;
	myView->myFogMinimum = std::clamp(threshold, 0.0f, 1.0f);
	myView->myFogExponent = std::clamp(exponent, 0.2f, 8.0f);
	// 6. Stored blue, green, red; packed 0x00RRGGBB.
	u32 channels[3];
	for (s32 i = 0; i < 3; ++i)
		channels[i] = u32(s32(f32(color[i]) * (1.0f - w) + f32(colorToSun[i]) * w));
	myView->myFogColor = (channels[2] << 16) | (channels[1] << 8) | channels[0];
}

void PL3D_World::RenderVoidPolygons()
{
	QR_Render* renderer = QR_Render::ourRenderer;
	if (!renderer || !myView)
	{
		myVoidPolygons.SetSize(0);
		return;
	}
	// 1. The planes pushed out by the z-bias. The void shader (VOID_SHADER)
	// only hands its meshes to this list; the polygons draw in world space
	// through the default vertex shader, not with whatever shader drew last.
	QR_Camera& camera = myView->myCamera;
	const f32 nearPlane = camera.myNearPlane;
	const f32 farPlane = camera.myFarPlane;
	const f32 bias = nearPlane * myVoidPolygonZBias;
	camera.SetNearFar(nearPlane + bias, farPlane + bias);
	// 2. Depth only.
	QR_RenderStates depthOnly;
	depthOnly.myDepthTestFlag = true;
	depthOnly.myDepthWriteFlag = true;
	depthOnly.myColorWriteMask = 0;
	(void)renderer->SetRenderStates(depthOnly, -1);
	// 3.
	if (myVoidPolygons.Count() > 0)
	{
		QR_VertexShaderEntry* entry = PL3D_BeginWorldSpaceVertices(0x51);
		locVoidVertex* vertices = nullptr;
		u16* indices = nullptr;
		s32 baseVertex = 0;
		s32 pendingVertices = 0;
		s32 pendingIndices = 0;
		auto lock = [&]() {
			void* vertexPointer = nullptr;
			if (!renderer->DrawWithBaseIndex(s32(sizeof(locVoidVertex)), &vertexPointer, VOID_BATCH_VERTICES, &indices,
					VOID_BATCH_INDICES, &baseVertex))
			{
				QC_ERROR("RenderVoidPolygons failed to lock vertexbuffer");
				return false;
			}
			vertices = static_cast<locVoidVertex*>(vertexPointer);
			pendingVertices = pendingIndices = 0;
			return true;
		};
		auto flush = [&]() {
			if (pendingIndices > 0)
				renderer->DrawIndexedBuffers(QR_PRIM_TRIANGLE_LIST, pendingVertices, pendingIndices / 3);
		};
		bool lockedFlag = lock();
		for (s32 r = 0; lockedFlag && r < myVoidPolygons.Count(); ++r)
		{
			const PL3D_VoidPolygon& record = myVoidPolygons[r];
			QR_Mesh* mesh = record.myMesh;
			const u8* meshVertices = mesh ? QR_Mesh::GetVertexData(mesh) : nullptr;
			if (record.myVertexCount > VOID_BATCH_VERTICES || record.myIndexCount > VOID_BATCH_INDICES)
			{
				QC_ERROR("RenderVoidPolygons: a void polygon of %d vertices and %d indices exceeds the batch of %d "
						 "and %d; not drawn",
					record.myVertexCount, record.myIndexCount, VOID_BATCH_VERTICES, VOID_BATCH_INDICES);
				continue;
			}
			if (!meshVertices || !mesh->myIndexData || mesh->myVertexSize < 12 || record.myFirstVertex < 0
				|| record.myVertexCount < 0 || record.myFirstIndex < 0 || record.myIndexCount < 0
				|| s64(record.myFirstVertex) + record.myVertexCount > s64(mesh->myVertexCount)
				|| s64(record.myFirstIndex) + record.myIndexCount > s64(mesh->myIndexCount))
			{
				QC_ERROR("RenderVoidPolygons: a void polygon reaches outside its mesh; not drawn");
				continue;
			}
			if (pendingVertices + record.myVertexCount > VOID_BATCH_VERTICES
				|| pendingIndices + record.myIndexCount > VOID_BATCH_INDICES)
			{
				flush();
				if (!(lockedFlag = lock()))
					break;
			}
			const QC_Matrix44& m = record.myMatrix;
			for (s32 v = 0; v < record.myVertexCount; ++v)
			{
				f32 p[3];
				std::memcpy(p, meshVertices + size_t(record.myFirstVertex + v) * mesh->myVertexSize, sizeof(p));
				locVoidVertex& out = vertices[pendingVertices + v];
				for (s32 k = 0; k < 3; ++k)
					out.myPosition[k] = p[0] * m.m[0][k] + p[1] * m.m[1][k] + p[2] * m.m[2][k] + m.m[3][k];
				out.myColor = 0xFFFFFFFFu;
				out.myUV[0] = out.myUV[1] = 0.0f;
			}
			for (s32 i = 0; i < record.myIndexCount; ++i)
			{
				// An index outside the record's vertices is drawn as its
				// first vertex rather than reading another record's.
				s32 index = s32(mesh->myIndexData[record.myFirstIndex + i]) - record.myFirstVertex;
				if (index < 0 || index >= record.myVertexCount)
					index = 0;
				indices[pendingIndices + i] = u16(baseVertex + pendingVertices + index);
			}
			pendingVertices += record.myVertexCount;
			pendingIndices += record.myIndexCount;
		}
		if (lockedFlag)
			flush();
		PL3D_EndWorldSpaceVertices(entry);
	}
	// 4.
	(void)renderer->SetRenderStates(QR_RenderStates(), -1);
	myVoidPolygons.SetSize(0);
	camera.SetNearFar(nearPlane, farPlane);
}

void PL3D_World::UpdateDecalCellFades()
{
	if (!myCells)
		return;
	const f32 cullDistance = myDecalGridCellCullDist;
	const f32 fadeStart = 0.85f * cullDistance;
	const s32 cellCount = myCellCountX * myCellCountZ;
	for (s32 i = 0; i < cellCount && i < myCellValues.Count(); ++i)
	{
		PL3D_WorldCell& cell = myCells[i];
		f32 fade = 1.0f;
		bool visibleFlag = true;
		if (!cell.myFlag || cell.myCameraDistance > cullDistance)
		{
			fade = 0.0f;
			visibleFlag = false;
		}
		else if (cell.myCameraDistance > fadeStart)
			fade = std::clamp(1.0f - (cell.myCameraDistance - fadeStart) / (cullDistance - fadeStart), 0.0001f, 1.0f);
		if (fade != myCellValues[i])
		{
			myCellValues[i] = fade;
			if (QR_DecalManager* decals = QR_DecalManager::ourManager)
				decals->SetKeyState(DECAL_CELL_GROUP + i, visibleFlag, fade);
		}
	}
}

void PL3D_World::RemoveCellDecals()
{
	QR_DecalManager* decals = QR_DecalManager::ourManager;
	if (!decals)
	{
		QC_ERROR("TECHTEAM: QR_DecalManager was destroyed too early!");
		return;
	}
	const s32 cellCount = myCellCountX * myCellCountZ;
	for (s32 i = 0; i < cellCount; ++i)
		for (QR_DecalSet* set : decals->mySets)
			decals->RemoveKey(set, DECAL_CELL_GROUP + i);
}
