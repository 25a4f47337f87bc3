/*
 * Answers which object a segment meets first and whether anything blocks it. Both queries fill
 * myResults with the grid's candidates along the segment, test those, and then test the water and
 * the ground, which are not in the grid. Until InitGroundAndWater has run, those two are null and
 * the queries use the grid alone.
 */
#include "TVNP_GameObjectContainer.h"

#include "Ice.h"
#include "PLCO_Map.h"
#include "PLCO_MissionInfo.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "TVNO_CollisionObject_Heightfield.h"
#include "TVNO_CollisionObject_Plane.h"
#include "TVNP_GameObject_Ground.h"

namespace
{
	// Squared distances keep their order without a root, but they may only be compared with other
	// squares: 100 units is 10000 here.
	f32 locDistance2(const QC_Vector3f& aFrom, const QC_Vector3f& aTo)
	{
		const QC_Vector3f d = aTo - aFrom;
		return d.x * d.x + d.y * d.y + d.z * d.z;
	}
}

TVNP_GameObjectContainer::TVNP_GameObjectContainer(f32 aMinX, f32 aMinZ, f32 aMaxX, f32 aMaxZ)
{
	if (!Init(aMinX, aMinZ, aMaxX, aMaxZ))
		QC_ERROR("TVNP_GameObjectContainer: the grid over (%.1f, %.1f)-(%.1f, %.1f) was refused", aMinX, aMinZ, aMaxX, aMaxZ);
	(void)myResults.Init(100, 100);
}

TVNP_GameObjectContainer::~TVNP_GameObjectContainer()
{
	PrivDeleteGroundAndWater();
}

// Also runs at the start of InitGroundAndWater, so a second call begins from nothing. The pointers
// must be cleared because the queries test them for null.
void TVNP_GameObjectContainer::PrivDeleteGroundAndWater()
{
	// The objects hold the shapes' references; the container's pointers only
	// name them.
	delete myGround;
	myGround = nullptr;
	delete myWater;
	myWater = nullptr;
	myHeightField = nullptr;
	myWaterPlane = nullptr;
}

void TVNP_GameObjectContainer::InitGroundAndWater(const Ice* aMaterials, const PLCO_Map& aMap, const PLCO_MissionInfo* aMission)
{
	PrivDeleteGroundAndWater();
	const char* waterMaterial = Ice::GetMemberValue(aMaterials, "myWaterMaterial", Ice::FAIL_SILENT);
	myWaterMaterial = QC_HashString(waterMaterial ? waterMaterial : "");
	myWaterPlane = new TVNO_CollisionObject_Plane(QC_Vector3f(0.0f, 1.0f, 0.0f), QC_Vector3f(0.0f, aMap.GetWaterLevel(), 0.0f), myWaterMaterial);
	myHeightField = new TVNO_CollisionObject_Heightfield(aMap.GetDeformedHeightMap(), aMap.GetWidth(), aMap.GetHeight(), aMap.GetLargestX(),
		aMap.GetLargestZ());
	// The shapes are made before the objects that wrap them. Without a mission the ground is still
	// created, with null for its three file names.
	myGround = new TVNP_GameObject_Ground(myHeightField, aMap.GetWidth(), aMap.GetHeight());
	(void)myGround->Init(aMission ? aMission->GetAutoPropColorMapFile() : nullptr, aMission ? aMission->GetHitEffectsSpawnFile() : nullptr,
		aMission ? aMission->GetHitEffectsColorTintFile() : nullptr);
	myWater = new TVNP_GameObject_Water(myWaterPlane);
}

bool TVNP_GameObjectContainer::FindClosestHit(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal,
	TVNP_GameObject*& anObject, u32& aMaterial, u32 aFlags, const TVNP_GameObject* anExcluded)
{
	(void)myResults.SetSize(0);
	CollectAlongSegment(aStart, anEnd, myResults);
	// Candidates whose position is 10000 units or more from the start are never tested, since the
	// limit is the square of that.
	f32 best = ourFarDistance2;
	bool hitFlag = false;
	for (TVNP_GameObject* candidate : myResults)
	{
		if (candidate == anExcluded || candidate->IsIgnored())
			continue;
		// Ordered by the candidate's position, so that the ray test runs
		// only for candidates nearer than the best so far.
		const f32 distance2 = locDistance2(aStart, *candidate->GetPosition());
		if (distance2 >= best)
			continue;
		if (candidate->IntersectRay(aStart, anEnd, aHit, aNormal, aMaterial, aFlags))
		{
			best = distance2;
			anObject = candidate;
			hitFlag = true;
		}
	}
	// The water and the ground write to locals first, so a hit farther away than the best object
	// leaves the outputs as they were.
	QC_Vector3f hit;
	QC_Vector3f normal;
	if (myWaterPlane && myWater && myWater->GetCollision().IntersectSegment(aStart, anEnd, hit, normal))
	{
		const f32 distance2 = locDistance2(aStart, hit);
		if (distance2 < best)
		{
			aHit = hit;
			aNormal = normal;
			aMaterial = myWaterMaterial;
			anObject = myWater;
			// The ground must now beat the water too: with the water hit at 20 units and the sea
			// bed at 25, 625 is not below 400 and the water stays the answer.
			best = distance2;
			hitFlag = true;
		}
	}
	if (myHeightField && myGround && myGround->GetCollision().IntersectSegment(aStart, anEnd, hit, normal))
	{
		if (locDistance2(aStart, hit) < best)
		{
			aHit = hit;
			aNormal = normal;
			anObject = myGround;
			aMaterial = myGround->GetMaterialAt(hit.x, hit.z);
			// The ground is the last test, so best needs no further update.
			return true;
		}
	}
	return hitFlag;
}

// Stops at the first blocker in whatever order the grid gives them, since nearness does not matter
// here. A null anExcluded leaves nothing out.
bool TVNP_GameObjectContainer::IsSegmentObstructed(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, u32 aFlags, const TVNP_GameObject* anExcluded)
{
	(void)myResults.SetSize(0);
	CollectAlongSegment(aStart, anEnd, myResults);
	for (TVNP_GameObject* candidate : myResults)
	{
		if (candidate != anExcluded && !candidate->IsIgnored() && candidate->IsSegmentBlocked(aStart, anEnd, aFlags))
			return true;
	}
	if (myWater && myWater->GetCollision().ContainsPoint(aStart, anEnd))
		return true;
	return myGround && myGround->GetCollision().ContainsPoint(aStart, anEnd);
}
