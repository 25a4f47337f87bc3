/*
 * Answers the segment tests for forest by asking the navigation mesh's ground grid, with one
 * shared check behind all four. No geometry of its own is involved, so the thickness is ignored
 * and thick and thin tests agree.
 */
#include "TVNG_GameObject_Forest.h"

#include "TVNO_NavMeshManager.h"

TVNG_GameObject_Forest::TVNG_GameObject_Forest()
	: myPosition(0.0f, 0.0f, 0.0f)
{
}

bool TVNG_GameObject_Forest::PrivBlocks(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, u32 aFlags, const TVNO_GameObject* anAsker) const
{
	// The cheap exits come before the ground query. Only bit 0 of the flags matters: 5 goes on to
	// the query, 6 returns false at once.
	if (anAsker == this || GetIgnoreLineTestsFlag() || (aFlags & ourLineOfSightFlag) == 0)
		return false;
	const TVNO_NavMeshManager* ground = TVNO_NavMeshManager::GetInstance();
	return ground && !ground->IsLineOfSightClear(aStart, anEnd);
}

bool TVNG_GameObject_Forest::IntersectThickSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, f32, QC_Vector3f&, QC_Vector3f&,
	u32 aFlags, const TVNO_GameObject* anAsker) const
{
	return PrivBlocks(aStart, anEnd, aFlags, anAsker);
}

bool TVNG_GameObject_Forest::IntersectSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f&, QC_Vector3f&, u32 aFlags,
	const TVNO_GameObject* anAsker) const
{
	return PrivBlocks(aStart, anEnd, aFlags, anAsker);
}

bool TVNG_GameObject_Forest::TouchesThickSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, f32, u32 aFlags,
	const TVNO_GameObject* anAsker) const
{
	return PrivBlocks(aStart, anEnd, aFlags, anAsker);
}

bool TVNG_GameObject_Forest::TouchesSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, u32 aFlags, const TVNO_GameObject* anAsker) const
{
	return PrivBlocks(aStart, anEnd, aFlags, anAsker);
}
