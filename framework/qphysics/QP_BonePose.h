// The bones of a model instance as a ragdoll (QP_Ragdoll) reads and drives
// them: names, hierarchy and world matrices at creation, and per-bone
// overrides afterwards. The model instance implements it; tests use a
// skeleton of their own.
#pragma once

#include "QC_Matrix44.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class QP_BonePose
{
public:
	virtual ~QP_BonePose() = default;
	// The index of the bone named aName (case-insensitive), -1 when missing.
	[[nodiscard]] virtual s32 FindBone(const char* aName) const = 0;
	// The parent of a bone, -1 for the root.
	[[nodiscard]] virtual s32 GetBoneParent(s32 aBone) const = 0;
	// The bone's world matrix: rows 0 to 2 the rotation, row 3 the position.
	[[nodiscard]] virtual QC_Matrix44 GetBoneWorldMatrix(s32 aBone) const = 0;
	// Overrides the bone's rotation with the quaternion (x, y, z, w), blended
	// in over aBlendTime seconds.
	virtual void SetBoneOverride(const float (&aRotation)[4], s32 aBone, float aBlendTime) = 0;
	// Overrides the bone's world position.
	virtual void SetBonePositionOverride(s32 aBone, const QC_Vector3f& aPosition) = 0;
};
