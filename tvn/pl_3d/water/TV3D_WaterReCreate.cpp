// The water's mesh re-creation at run time and its vertex lighting: the
// full mesh built with the shore refined and lit against the terrain, the
// low-detail mesh without refinement, both index lists put in vertex-cache
// order (meshoptimizer, on every renderer type) and the device buffers
// made again.
#include "TV3D_Water.h"

#include "PLCO_Map.h"
#include "QC_Debug.h"
#include "QR_Render.h"
#include "TV3D_WaterMeshBuilder.h"

#include <meshoptimizer.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace
{
	// The device lock for the whole re-creation, left on every way out.
	struct locDeviceLock
	{
		locDeviceLock() { QR_Render::EnterDeviceLock(); }
		~locDeviceLock() { QR_Render::LeaveDeviceLock(); }
		locDeviceLock(const locDeviceLock&) = delete;
		locDeviceLock& operator=(const locDeviceLock&) = delete;
	};

	u32 locChannel(f32 aValue)
	{
		const f32 value = std::floor(aValue);
		return u32(std::clamp(std::isfinite(value) ? value : 0.0f, 0.0f, 255.0f));
	}

	void locOptimize(QC_GrowingArray<u16>& anIndices, s32 aVertexCount)
	{
		if (anIndices.Count() < 3 || aVertexCount <= 0)
			return;
		meshopt_optimizeVertexCache(anIndices.GetData(), anIndices.GetData(), std::size_t(anIndices.Count()), std::size_t(aVertexCount));
	}

	s64 locMilliseconds()
	{
		return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
	}
}

u32 TV3D_Water::LightVertex(f32 aX, f32 aZ, f32 aWaterLevel, const QC_Vector3f& aLightDirection)
{
	TV3D_WaterGetGroundYObject& ground = *myGroundYObject;
	// 1. Lit from the water, or from just above ground standing higher.
	const f32 g = ground.GetGroundY(aX, aZ, false);
	const f32 y0 = g > aWaterLevel ? g + 0.1f : aWaterLevel;
	const QC_Vector3f p(aX, y0, aZ);
	// 2. - 3. The sun: rays towards a point 1000 units up the light, lowered
	// step by step.
	f32 light = 1.0f;
	const QC_Vector3f far = p + aLightDirection * -1000.0f;
	for (s32 k = -40; k <= 150; k += 10)
	{
		const QC_Vector3f target(far.x, far.y - f32(k), far.z);
		if (target.y < y0)
			break;
		if (ground.IsSegmentBlocked(p, target, true))
			light -= 0.018f;
	}
	// 4. The sky: seven directions at four heights.
	for (f32 height : {100.0f, 150.0f, 200.0f, 250.0f})
		for (s32 i = 0; i < 7; ++i)
		{
			const f32 angle = f32(i) * 0.89757144f;
			const QC_Vector3f target(aX + 500.0f * std::cos(angle), y0 + height, aZ + 500.0f * std::sin(angle));
			if (ground.IsSegmentBlocked(p, target, true))
				light -= 0.008f;
		}
	// 5. Openness: the two narrowest of five widths through the vertex.
	const QC_Vector3f origin(aX, aWaterLevel + 1.0f, aZ);
	f32 widths[5];
	for (s32 i = 0; i < 5; ++i)
	{
		const f32 angle = f32(i) * 0.62831855f;
		const QC_Vector3f d(std::cos(angle), 0.0f, std::sin(angle));
		widths[i] = ground.GetFreeDistance(origin, d, 50.0f) + ground.GetFreeDistance(origin, d * -1.0f, 50.0f);
	}
	std::sort(std::begin(widths), std::end(widths));
	const f32 openness = (widths[0] + widths[1]) / 90.0f;
	// 6. - 7.
	const f32 depth = (aWaterLevel - g) * 0.1f + 0.5f;
	const u32 lit = locChannel(light * 255.99f);
	return (locChannel(depth * 255.0f) << 24) | (lit << 16) | (lit << 8) | locChannel(openness * 255.0f);
}

bool TV3D_Water::ReCreateWaterMesh()
{
	const PLCO_Map* map = PLCO_Map::GetInstance();
	const QC_Vector3f light = map ? map->GetDirectionalLight().myDirection : QC_Vector3f(0.0f, -1.0f, 0.0f);
	return ReCreateWaterMesh(map ? map->GetWaterLevel() : myWaterY, light);
}

bool TV3D_Water::PrivReCreateFail()
{
	PrivEmptyMeshes();
	ReleaseBuffers();
	return false;
}

bool TV3D_Water::ReCreateWaterMesh(f32 aWaterLevel, const QC_Vector3f& aLightDirection)
{
	const locDeviceLock lock;
	// 1. - 2.
	if (!myProgressObject)
		myProgressObject = &myDefaultProgressObject;
	myProgressObject->Reset();
	QC_LOG("Building water mesh ...");
	const s64 start = locMilliseconds();
	ourSwitches.myReCreateWaterMeshFlag = false;
	// 3. The full mesh; a failed build leaves the old meshes.
	TV3D_WaterMeshBuilder builder(*this, aWaterLevel);
	builder.Reset(true, aWaterLevel, 0.5f);
	if (!builder.BuildWaterMesh())
		return false;
	// 4. - 7.
	PrivEmptyMeshes();
	QC_LOG("  Water: Calculating Lighting");
	const QR_VertexWelder& welder = builder.myWelder;
	const s32 count = welder.GetVertexCount();
	const f32 step = 0.3f / f32(count + 1);
	myMeshVerts.Reserve(count);
	for (s32 i = 0; i < count; ++i)
	{
		if (!myProgressObject->Step(step))
			return PrivReCreateFail();
		TV3D_WaterMeshPoint point;
		welder.GetVertex(i, &point);
		TV3D_WaterVertex vertex;
		vertex.myX = point.myX;
		vertex.myY = aWaterLevel;
		vertex.myZ = point.myZ;
		vertex.myColor = LightVertex(point.myX, point.myZ, aWaterLevel, aLightDirection);
		if (!myMeshVerts.Add(vertex))
			return PrivReCreateFail();
	}
	myMeshIndices.Reserve(welder.GetIndexCount());
	for (s32 i = 0; i < welder.GetIndexCount(); ++i)
		if (!myMeshIndices.Add(u16(u32(welder.GetIndex(i)) & 0xFFFFu)))
			return PrivReCreateFail();
	// 8.
	QC_LOG("  Water: Optimizing Index List");
	locOptimize(myMeshIndices, myMeshVerts.Count());
	// 9. - 11. The low-detail mesh, white.
	builder.myWelder.Clear();
	builder.Reset(false, aWaterLevel, 0.2f);
	if (!builder.BuildWaterMesh() || !builder.CopyMesh(myLowMeshVerts, myLowMeshIndices))
		return PrivReCreateFail();
	QC_LOG("  Water: Optimizing Index List (No Subdivide)");
	locOptimize(myLowMeshIndices, myLowMeshVerts.Count());
	// 12. - 13.
	ReleaseBuffers();
	myBuffersDirtyFlag = true;
	CreateBuffers();
	FillBuffers();
	QC_LOG("Entire water mesh built.  Verts: %d.  Tris: %d.  (Low: %d verts, %d tris)   (total %d millis).", myMeshVerts.Count(),
		myMeshIndices.Count() / 3, myLowMeshVerts.Count(), myLowMeshIndices.Count() / 3, s32(locMilliseconds() - start));
	return true;
}
