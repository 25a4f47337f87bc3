// TV3D_FowSightTester: what the fog of war asks of the world's sight-blocking
// objects: whether anything blocks the segment between two world points. The
// player view hands one over its line-of-sight object container. Called on
// the fog of war's worker thread (and on the main thread during the
// producer's synchronous steps, never at once); the implementation guards
// what the main thread changes.
#pragma once

#include "QC_Vector3.h"

class TV3D_FowSightTester
{
public:
	virtual ~TV3D_FowSightTester() = default;
	virtual bool IsSightBlocked(const QC_Vector3f& aFrom, const QC_Vector3f& aTo) = 0;
};
