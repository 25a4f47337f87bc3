/*
 * Wraps a cell grid of world objects and answers segment and height queries on it. The constructor
 * builds the grid and lists the forest as a global member, so the walks along a segment meet it as
 * well as the objects passed to Add. The segment queries hand a callback to the grid's walk, whose
 * return value decides whether the walk goes on, while GetHighestTop gathers a list in myResult
 * first and sweeps a sphere against each entry.
 */
#include "PLG_ObjectGrid.h"

#include "QC_Debug.h"
#include "TVNG_GameObject_Forest.h"

namespace
{
	// How far above the point the sphere of GetHighestTop starts.
	constexpr f32 locTopProbeHeight = 200.0f;
}

template <s32 N>
PLG_ObjectGridOf<N>::PLG_ObjectGridOf(const QC_Vector3f& aMin, const QC_Vector3f& aMax, s32 aCellsPerSide)
	: myForest(new TVNG_GameObject_Forest())
{
	if (!myGrid.Init(aMin.x, aMin.z, aMax.x, aMax.z, aCellsPerSide))
		QC_ERROR("PLG_ObjectGrid::PLG_ObjectGrid(): the grid was refused; it lists the forest only");
	(void)myResult.Init(100, 100);
	(void)myGrid.GetGlobalObjects().Add(myForest);
}

template <s32 N>
PLG_ObjectGridOf<N>::~PLG_ObjectGridOf()
{
	(void)myGrid.GetGlobalObjects().RemoveCyclic(myForest);
	// Deleted only after leaving the global list, because myGrid is destroyed after this body and
	// must not hold a dangling pointer.
	delete myForest;
}

template <s32 N>
void PLG_ObjectGridOf<N>::Add(TVNG_GameObject* anObject)
{
	myGrid.Add(anObject);
}

template <s32 N>
void PLG_ObjectGridOf<N>::Remove(TVNG_GameObject* anObject)
{
	myGrid.Remove(anObject);
}

template <s32 N>
typename PLG_ObjectGridOf<N>::Grid& PLG_ObjectGridOf<N>::GetGrid()
{
	return myGrid;
}

template <s32 N>
TVNG_GameObject_Forest* PLG_ObjectGridOf<N>::GetForest() const
{
	return myForest;
}

template <s32 N>
bool PLG_ObjectGridOf<N>::IsSegmentBlocked(const QC_Vector3f& aFrom, const QC_Vector3f& aTo, bool aLineOfSightFlag, const TVNO_GameObject* aLooker)
{
	const u32 flags = aLineOfSightFlag ? TVNG_GameObject_Forest::ourLineOfSightFlag : 0u;
	return myGrid.VisitAlongSegment(aFrom, aTo, [&](const TVNG_GameObject* anObject)
	{
		return !anObject->GetIgnoreLineTestsFlag() && anObject->TouchesSegment(aFrom, aTo, flags, aLooker);
	});
}

template <s32 N>
bool PLG_ObjectGridOf<N>::FindFirstHit(const QC_Vector3f& aFrom, const QC_Vector3f& aTo, QC_Vector3f& aHit, QC_Vector3f& aNormal,
	TVNG_GameObject*& anObject, const TVNO_GameObject* aFilter)
{
	// 1e8 is a squared distance, so an object whose position is 10000 units or more from aFrom is
	// not tested.
	f32 best = ourFarDistance2;
	return FindFirstHitFrom(aFrom, aTo, aHit, aNormal, anObject, aFilter, best);
}

template <s32 N>
bool PLG_ObjectGridOf<N>::FindFirstHitFrom(const QC_Vector3f& aFrom, const QC_Vector3f& aTo, QC_Vector3f& aHit, QC_Vector3f& aNormal,
	TVNG_GameObject*& anObject, const TVNO_GameObject* aFilter, f32& aBest2) const
{
	bool foundFlag = false;
	(void)myGrid.VisitAlongSegment(aFrom, aTo, [&](TVNG_GameObject* aCandidate)
	{
		if (PLG_TestFirstHitCandidate(aCandidate, aFrom, aTo, aHit, aNormal, anObject, aFilter, aBest2))
			foundFlag = true;
		// False keeps the walk going after a hit: an object met later may have its position nearer
		// aFrom.
		return false;
	});
	return foundFlag;
}

template <s32 N>
f32 PLG_ObjectGridOf<N>::GetHighestTop(const QC_Vector3f& aPoint, f32 aRadius)
{
	f32 top = aPoint.y;
	(void)myResult.SetSize(0);
	myGrid.FindInRadius(myResult, aPoint, 2.0f * aRadius + 20.0f);
	const QC_Vector3f above(aPoint.x, aPoint.y + locTopProbeHeight, aPoint.z);
	for (s32 i = 0; i < myResult.Count(); ++i)
	{
		const TVNG_GameObject* object = myResult[i];
		const s32 kind = object->GetObjectType();
		if (kind != 0 && kind != 2)
			continue;
		QC_Vector3f contact;
		QC_Vector3f normal;
		// The sphere's centre stops one radius above what it touches, hence the subtraction. With
		// aPoint.y 40 and radius 5 the sweep starts at 240; a centre stopped at 47 gives a top of
		// 42.
		if (object->IntersectThickSegment(above, aPoint, aRadius, contact, normal, 0, nullptr) && contact.y - aRadius > top)
			top = contact.y - aRadius;
	}
	return top;
}

// The member bodies are in this source file, so another slot number needs its own instantiation
// here and an extern line in the header.
template class PLG_ObjectGridOf<TVNG_GameObject::GRID_SLOT_OBJECTS>;
template class PLG_ObjectGridOf<TVNG_GameObject::GRID_SLOT_PROP_OBJECTS>;
