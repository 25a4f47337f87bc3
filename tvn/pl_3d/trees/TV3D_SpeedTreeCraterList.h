// TV3D_SpeedTreeCraterList: the trees a new crater reaches, held by the tree
// manager until the crater's ground change has been made and every tree of
// it has sunk away or been let go (TV3D_SpeedTree::UpdateCraters). It keeps
// a reference on the crater's ground mark while it lives.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"

class PLCO_MapOverlay;
class TV3D_SpeedTreeObject;

struct TV3D_SpeedTreeCraterList
{
	TV3D_SpeedTreeCraterList() { (void)myTrees.Init(2, 8); }

	PLCO_MapOverlay* myMark = nullptr; // one reference held
	QC_GrowingArray<TV3D_SpeedTreeObject*> myTrees;
	// -1 until the ground change is made.
	f32 myStartTime = -1.0f;
};
