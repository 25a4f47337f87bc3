// PLP_FowSightTester: the fog of war's sight lines against the player view's
// line-of-sight objects (the buildings' and props' doubles): a segment that
// one of them blocks is not seen. The queries run on the fog of war's worker
// and share the container's change lock, which the main thread holds while
// it adds or removes doubles. The container is borrowed; it outlives the
// worker.
#pragma once

#include "TV3D_FowSightTester.h"
#include "TVNP_GameObjectContainer.h"

#include <shared_mutex>

class PLP_FowSightTester : public TV3D_FowSightTester
{
public:
	explicit PLP_FowSightTester(TVNP_GameObjectContainer& anObjects)
		: myObjects(anObjects)
	{
	}

	bool IsSightBlocked(const QC_Vector3f& aFrom, const QC_Vector3f& aTo) override
	{
		std::shared_lock<std::shared_mutex> lock(myObjects.GetChangeLock());
		return myObjects.IsSegmentObstructed(aFrom, aTo, 0, nullptr);
	}

private:
	TVNP_GameObjectContainer& myObjects;
};
