// PL3D_RoadPiece_StandIn: one piece of a road (the road representations of
// the 3D world, PL3D_RoadPiece) until road pieces are built: what the frame's
// road culling and the road passes read and write of one. The world keeps
// them in its road lists (PL3D_World::GetRoadPieces and the plain, one-layer
// and two-layer lists); pieces with the z-write flag stand at the front of
// their list. PL3D_RoadPiece replaces it.
#pragma once

#include "QC_Types.h"

class PL3D_Rep;

struct PL3D_RoadPiece_StandIn
{
	PL3D_Rep* myRep = nullptr;
	s32 myCell[2] = {};
	// Rewritten every frame with the piece's visibility.
	bool myEnabledFlag = false;
	bool myZWriteFlag = false;
	bool myStaticFlag = false;
};
