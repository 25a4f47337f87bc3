/*
 * Builds triangle meshes from ground model files and hands them out by reference count from one
 * cache. Acquire looks the name up and, on a miss, has PrivBuild copy the points and pass each
 * polygon's triangles to PrivAddTriangle, which also works out the footprint record. Points go in
 * before triangles, because the footprint is computed from the stored vertices. Release undoes one
 * Acquire and drops the mesh when the count reaches zero.
 */
#include "TVNO_GetYObjectShared.h"

#include "QC_Debug.h"
#include "QC_HashMap.h"
#include "QC_LwoObject.h"
#include "QC_Str.h"

#include <initializer_list>

namespace
{
	// The arrays grow by this many elements while the mesh is built.
	const s32 locGrowStep = 40;
	const float locThird = 0.33333334f;

	typedef QC_HashMap<const char*, TVNO_GetYObjectShared*> MeshCache;

	MeshCache& GetCache()
	{
		static MeshCache cache;
		return cache;
	}

	QC_Str<char> NormalisedName(const char* aModelFile)
	{
		QC_Str<char> name(aModelFile);
		name.MakeLower();
		(void)name.Replace("\\", "/");
		return name;
	}

	float locSharedMin(float a, float b) { return b < a ? b : a; }
	float locSharedMax(float a, float b) { return b > a ? b : a; }
}

TVNO_GetYObjectShared::TVNO_GetYObjectShared()
	: myReferenceCount(0)
{
	(void)myVertices.Init(locGrowStep, locGrowStep);
	(void)myIndices.Init(locGrowStep, locGrowStep);
	(void)myCells.Init(locGrowStep, locGrowStep);
}

TVNO_GetYObjectShared* TVNO_GetYObjectShared::Acquire(const char* aModelFile)
{
	const QC_Str<char> name = NormalisedName(aModelFile);
	MeshCache& cache = GetCache();
	TVNO_GetYObjectShared* shared = nullptr;
	if (cache.Find(name.GetText(), shared))
	{
		++shared->myReferenceCount;
		return shared;
	}
	shared = new TVNO_GetYObjectShared();
	shared->myReferenceCount = 1;
	// The mesh enters the cache only after a successful build, so a failed file leaves no entry
	// and a later Acquire tries it again.
	if (!shared->PrivBuild(aModelFile))
	{
		shared->myReferenceCount = 0;
		delete shared;
		return nullptr;
	}
	cache.GetOrAdd(name.GetText()) = shared;
	return shared;
}

void TVNO_GetYObjectShared::Release(TVNO_GetYObjectShared* aShared)
{
	if (!aShared)
		return;
	// The cache entry goes before the mesh is deleted, otherwise a later Acquire could find a
	// freed pointer.
	if (--aShared->myReferenceCount > 0)
		return;
	(void)GetCache().RemoveValue(aShared);
	delete aShared;
}

bool TVNO_GetYObjectShared::IsCached(const char* aModelFile)
{
	TVNO_GetYObjectShared* shared = nullptr;
	return GetCache().Find(NormalisedName(aModelFile).GetText(), shared);
}

bool TVNO_GetYObjectShared::PrivBuild(const char* aModelFile)
{
	QC_LwoObject* object = QC_LwoObject::Load(aModelFile);
	if (!object)
		return false;
	// One flag ends the loops below on failure, so the loaded object is freed in a single place.
	bool builtFlag = true;
	const QC_LwoLayer* layer = object->myLayers;
	const s32 pointCount = layer ? layer->myPoints.myCount : 0;
	// 65,536 points still pass, since the highest index is then 65,535, the largest u16.
	if (pointCount > ourMaxVertices)
	{
		QC_ERROR("Ground model %s has %d points, more than %d", aModelFile, pointCount, ourMaxVertices);
		builtFlag = false;
	}
	for (s32 i = 0; builtFlag && i < pointCount; ++i)
	{
		const f32* p = layer->myPoints.myPoints[i].myPosition;
		builtFlag = myVertices.Add(QC_Vector3f(p[0], p[1], p[2]));
	}
	const s32 polygonCount = layer && builtFlag ? layer->myPolygons.myCount : 0;
	for (s32 i = 0; builtFlag && i < polygonCount; ++i)
	{
		const QC_LwoPolygon& polygon = layer->myPolygons.myPolygons[i];
		// The polygon's corners are checked before its triangles are added: PrivAddTriangle
		// indexes the vertices unchecked, and the u16 cast would turn 65,536 into 0.
		for (s32 k = 0; builtFlag && k < polygon.myVertexCount; ++k)
		{
			const s32 point = polygon.myVertices[k].myPoint;
			if (point < 0 || point >= pointCount)
			{
				QC_ERROR("Ground model %s: polygon %d names point %d of %d", aModelFile, i, point, pointCount);
				builtFlag = false;
			}
		}
		// Corners 0 to 4 of a pentagon give (0, 1, 2), (0, 2, 3) and (0, 3, 4); a polygon with
		// fewer than three corners adds nothing.
		for (s32 k = 2; builtFlag && k < polygon.myVertexCount; ++k)
		{
			builtFlag = PrivAddTriangle(u16(polygon.myVertices[0].myPoint), u16(polygon.myVertices[k - 1].myPoint),
				u16(polygon.myVertices[k].myPoint));
		}
	}
	QC_LwoObject::Free(object);
	if (builtFlag && myCells.Count() == 0)
	{
		QC_ERROR("Ground model %s has no triangles", aModelFile);
		builtFlag = false;
	}
	if (!builtFlag)
		return false;
	(void)myVertices.Resize(myVertices.Count());
	(void)myIndices.Resize(myIndices.Count());
	(void)myCells.Resize(myCells.Count());
	return true;
}

bool TVNO_GetYObjectShared::PrivAddTriangle(u16 aFirst, u16 aSecond, u16 aThird)
{
	const QC_Vector3f* vertices = myVertices.GetData();
	const QC_Vector3f& a = vertices[aFirst];
	const QC_Vector3f& b = vertices[aSecond];
	const QC_Vector3f& c = vertices[aThird];
	TVNO_GetYObjectCell cell;
	// Corners with (x, z) of (0, 0), (6, 0) and (3, 3) give the centre (3, 1), squared distances
	// 10, 10 and 4, and so myRadius2 = 10.
	cell.myCentreX = (a.x + b.x + c.x) * locThird;
	cell.myCentreZ = (a.z + b.z + c.z) * locThird;
	cell.myRadius2 = 0.0f;
	for (const QC_Vector3f* corner : {&a, &b, &c})
	{
		const float dx = corner->x - cell.myCentreX;
		const float dz = corner->z - cell.myCentreZ;
		cell.myRadius2 = locSharedMax(cell.myRadius2, dx * dx + dz * dz);
	}
	cell.myMinX = locSharedMin(locSharedMin(a.x, b.x), c.x);
	cell.myMinZ = locSharedMin(locSharedMin(a.z, b.z), c.z);
	cell.myMaxX = locSharedMax(locSharedMax(a.x, b.x), c.x);
	cell.myMaxZ = locSharedMax(locSharedMax(a.z, b.z), c.z);
	return myIndices.Add(aFirst) && myIndices.Add(aSecond) && myIndices.Add(aThird) && myCells.Add(cell);
}
