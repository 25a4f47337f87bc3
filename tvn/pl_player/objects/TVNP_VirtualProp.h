// TVNP_VirtualProp: the model-less double of a prop or building, placed with
// the same type, position and rotation, kept in the line-of-sight object
// container so that the fog of war tests sight lines against map objects
// without their models. Kind 4 (a prop); no model. In state 3 (destroyed:
// a building that starts in ruins) it blocks and hits nothing.
//
// Owned by the prop container; the prop type is borrowed. Main thread, but
// the fog of war's worker tests sight lines against it (its state is atomic).
#pragma once

#include "PLCO_Named.h"
#include "TVNP_GameObject_Meshed.h"

#include <atomic>
#include <string>

class TVNO_PropType;

class TVNP_VirtualProp : public PLCO_Named<int>, public TVNP_GameObject_Meshed
{
public:
	enum : s32
	{
		STATE_DESTROYED = 3,
	};

	// Constructs and places it (Init); null when that fails.
	static TVNP_VirtualProp* Create(TVNO_PropType& aType, const QC_Matrix33& aRotation, s32 anId, const QC_Vector3f& aPosition);

	TVNP_VirtualProp(TVNO_PropType& aType, s32 anId);
	// The type's shape (a box of its bounds for a type without one) at the
	// position with the rotation. Always true.
	virtual bool Init(const QC_Vector3f& aPosition, const QC_Matrix33& aRotation);

	s32 GetObjectType() const override { return 4; }
	bool IntersectSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal) const override;
	bool IntersectRay(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal, u32& aMaterial,
		u32 aFlags) const override;
	bool IsSegmentBlocked(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, u32 aFlags) const override;

	TVNO_PropType& GetType() const { return myType; }
	s32 GetVirtualState() const { return myVirtualState.load(std::memory_order_relaxed); }
	// Marks the double of a building that starts in ruins (state 3).
	void SetCreationValue() { myVirtualState.store(STATE_DESTROYED, std::memory_order_relaxed); }

private:
	TVNO_PropType& myType;
	std::string myPropName;
	std::atomic<s32> myVirtualState{0};
};
