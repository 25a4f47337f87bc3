/*
 * Builds a complete tree of rectangles up front and then only moves cloud pointers in and out of
 * the nodes' lists. Insert descends by geometry and Remove searches by pointer, so a cloud is
 * filed by the circle it had at insertion and must be removed before it is deleted.
 */
#include "PLG_CloudQuadTree.h"

#include "QC_Debug.h"
#include "TVNO_QuadTree.h"

#include <new>

namespace
{
	const s32 locCloudRoom = 20;
	const s32 locCloudStep = 20;
}

PLG_CloudQuadTree* PLG_CloudQuadTree::Create(const QC_Vector2f& aMin, const QC_Vector2f& aMax)
{
	PLG_CloudQuadTree* root = new (std::nothrow) PLG_CloudQuadTree(aMin, aMax, true);
	if (root && root->PrivSubdivide(NUM_LEVELS_BELOW_ROOT))
		return root;
	QC_ERROR("PLG_CloudQuadTree::Create(): out of memory");
	// A half-built tree can be deleted because children not yet made are still null.
	delete root;
	return nullptr;
}

PLG_CloudQuadTree::PLG_CloudQuadTree(const QC_Vector2f& aMin, const QC_Vector2f& aMax, bool aRootFlag)
	: myChildren()
	, myLeafFlag(true)
	, myRootFlag(aRootFlag)
	, myMin(aMin)
	, myMax(aMax)
{
	(void)myClouds.Init(locCloudRoom, locCloudStep);
	const QC_Vector2f centre = myMin + (myMax - myMin) * 0.5f;
	// Half the diagonal: a 6 by 8 rectangle gives 5.
	myRadius = (myMax - centre).Length();
}

PLG_CloudQuadTree::~PLG_CloudQuadTree()
{
	for (PLG_CloudQuadTree*& child : myChildren)
	{
		delete child;
		child = nullptr;
	}
}

bool PLG_CloudQuadTree::PrivSubdivide(s32 aLevels)
{
	if (aLevels <= 0)
		return true;
	const QC_Vector2f centre = myMin + (myMax - myMin) * 0.5f;
	// Both arrays use one order: low x low z, high x low z, low x high z, high x high z.
	const QC_Vector2f lows[4] = {myMin, QC_Vector2f(centre.x, myMin.y), QC_Vector2f(myMin.x, centre.y), centre};
	const QC_Vector2f highs[4] = {centre, QC_Vector2f(myMax.x, centre.y), QC_Vector2f(centre.x, myMax.y), myMax};
	myLeafFlag = false;
	for (s32 i = 0; i < 4; ++i)
	{
		myChildren[i] = new (std::nothrow) PLG_CloudQuadTree(lows[i], highs[i], false);
		if (!myChildren[i] || !myChildren[i]->PrivSubdivide(aLevels - 1))
			return false;
	}
	return true;
}

bool PLG_CloudQuadTree::Insert(PLG_Cloud* aCloud, const QC_Vector2f& aCentre, f32 aRadius)
{
	if (!TVNO_CircleInsideRectangle(aCentre, aRadius, myMin, myMax))
	{
		if (!myRootFlag)
			return false;
		(void)myClouds.Add(aCloud);
		return true;
	}
	if (!myLeafFlag)
	{
		// A circle that crosses a centre line fits no child and stays in this node, however small
		// it is.
		for (PLG_CloudQuadTree* child : myChildren)
		{
			if (child->Insert(aCloud, aCentre, aRadius))
				return true;
		}
	}
	(void)myClouds.Add(aCloud);
	return true;
}

bool PLG_CloudQuadTree::Remove(const PLG_Cloud* aCloud)
{
	if (myClouds.RemoveCyclic(const_cast<PLG_Cloud*>(aCloud)))
		return true;
	// Leaves have null children, hence the test.
	for (PLG_CloudQuadTree* child : myChildren)
	{
		if (child && child->Remove(aCloud))
			return true;
	}
	return false;
}
