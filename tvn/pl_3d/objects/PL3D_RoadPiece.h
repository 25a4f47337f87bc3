// PL3D_RoadPiece: one piece of a road, made by PL3D_World::CreateRoad from
// the road's model split per ground cell: its representation (kind 5), its
// cell, and how the road passes draw it. The world keeps the pieces in its
// road lists (every piece, and the plain, one-layer and two-layer lists;
// pieces with the z-write flag stand at the front of their list) and
// deletes them; the frame's road culling rewrites the enabled flag.
#pragma once

#include "QC_Types.h"

class PL3D_Rep;

struct PL3D_RoadPiece
{
	PL3D_Rep* myRep = nullptr;
	s32 myCell[2] = {};
	// Rewritten every frame with the piece's visibility.
	bool myEnabledFlag = false;
	bool myZWriteFlag = false;
	bool myStaticFlag = false;
};
