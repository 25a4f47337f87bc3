// PLG_CloudQuadTree: a fixed four-level quad tree over the ground plane
// (x, z) in which the cloud container files its clouds by their circles, so
// that area tests visit only the clouds of the nodes they touch.
//
// The tree is built whole by Create: the root and four levels below it (256
// leaves), each node split at its centre into four children. A cloud goes to
// the deepest node whose rectangle holds its circle wholly; a cloud that no
// node holds, even one wholly outside, stays in the root's own list. The tree
// does not own the clouds. Main thread only; nothing is locked.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector2f.h"

class PLG_Cloud;

class PLG_CloudQuadTree
{
public:
	typedef QC_GrowingArray<PLG_Cloud*> CloudList;

	enum : s32
	{
		NUM_LEVELS_BELOW_ROOT = 4,
	};

	// The tree over the rectangle aMin to aMax (x, z in world units); null
	// (logged) when memory runs out, with nothing left behind. The caller
	// deletes the tree.
	[[nodiscard]] static PLG_CloudQuadTree* Create(const QC_Vector2f& aMin, const QC_Vector2f& aMax);
	// Deletes the children, the deepest first; the clouds stay.
	~PLG_CloudQuadTree();
	PLG_CloudQuadTree(const PLG_CloudQuadTree&) = delete;
	PLG_CloudQuadTree& operator=(const PLG_CloudQuadTree&) = delete;

	// Files aCloud by its circle (aCentre x and z, aRadius in world units).
	// True when a node listed it: always at the root.
	bool Insert(PLG_Cloud* aCloud, const QC_Vector2f& aCentre, f32 aRadius);
	// Takes aCloud out of the node that lists it (the last entry of that
	// node takes its place); false when no node lists it.
	bool Remove(const PLG_Cloud* aCloud);

	const PLG_CloudQuadTree* GetChild(s32 anIndex) const { return anIndex >= 0 && anIndex < 4 ? myChildren[anIndex] : nullptr; }
	const CloudList& GetClouds() const { return myClouds; }
	bool IsLeaf() const { return myLeafFlag; }
	bool IsRoot() const { return myRootFlag; }
	const QC_Vector2f& GetMin() const { return myMin; }
	const QC_Vector2f& GetMax() const { return myMax; }
	// Distance from the rectangle's centre to its maximum corner.
	f32 GetRadius() const { return myRadius; }

private:
	PLG_CloudQuadTree(const QC_Vector2f& aMin, const QC_Vector2f& aMax, bool aRootFlag);
	// Splits this leaf, then each new child aLevels - 1 times more; false
	// when memory ran out (what was made stays attached for the destructor).
	bool PrivSubdivide(s32 aLevels);

	PLG_CloudQuadTree* myChildren[4];
	bool myLeafFlag;
	bool myRootFlag;
	CloudList myClouds;
	QC_Vector2f myMin;
	QC_Vector2f myMax;
	f32 myRadius;
};
