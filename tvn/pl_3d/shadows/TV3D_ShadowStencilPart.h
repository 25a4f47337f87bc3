// TV3D_ShadowStencilPart: one closed mesh of a stencil shadow, bound to a
// bone of its model by name (empty, or a name with ".qrb" in it: the whole
// model). Positions, face normals and soft offset vectors are x, y, z
// triples; faces are three vertex indices. Every index (faces and edges)
// lies below its count: the reader refuses a file where one does not.
#pragma once

#include "QC_Types.h"

#include <vector>

struct TV3D_ShadowStencilEdge
{
	u16 myFaces[2] = {0, 0}; // the two faces that share the edge
	u16 myVertices[2] = {0, 0}; // its end points
};

struct TV3D_ShadowStencilPart
{
	char myBoneName[256] = {};
	s32 myFaceCount = 0;
	std::vector<f32> myFaceNormals;
	std::vector<u16> myFaces;
	s32 myVertexCount = 0;
	std::vector<f32> myPositions; // in the bone's space
	s32 myEdgeCount = 0;
	std::vector<TV3D_ShadowStencilEdge> myEdges;
	std::vector<f32> mySoftVectors;
};
