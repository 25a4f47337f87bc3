// TV3D_SpeedTreeShaderText: the trees' vertex shaders as HLSL text for the
// renderer's custom shader factory, and the vertex layouts they read (the
// template's static buffers: branches and fronds 52 bytes, leaves 56 bytes,
// placed billboards 32 bytes with a second stream of 4-byte colours).
//
// Registers, all three: c0-c3 world to camera, c4-c7 the projection (both
// transposed), c8 the fog (-1 / range, end / range, 0, 0), c9 the light in
// camera space (towards the light), c10 the ambient colour, c11 the
// directional colour.
// Branches and fronds: c12-c15 the object's swayed world matrix, c16 the
// tint (rgb) and the draw's alpha.
// Leaves: c12-c15 the swayed world matrix, c16 the level alphas (x, y, z
// picked by the vertex's level colour red, green, blue) and the object's
// size in w, c17 the object's billboard colour, from c18 on the rocked leaf
// cluster table (a vertex names its entry as entry + 7).
// Billboards: c12 the camera's horizontal right axis, c13 the up axis, c14
// the horizontal forward axis, c15-c18 the type's four tilted corners.
//
// What they hand the tree surfaces' pixel shaders: COLOR0 the lit colour
// and alpha, TEXCOORD0 the texture coordinate, FOG the fog factor (1 near).
#pragma once

#include "QC_Types.h"

#include <string>

struct QR_VertexElement;

namespace TV3D_SpeedTreeShaderText
{
	enum : s32
	{
		BRANCH_REGISTERS = 17,
		LEAF_TABLE_REGISTER = 18,
		// The cluster entries the leaf text declares (18 + 238 = 256).
		LEAF_TABLE_ENTRIES = 238,
		BILLBOARD_REGISTERS = 19,
	};
	std::string Branches();
	std::string Leaves();
	std::string Billboards();
	const QR_VertexElement* BranchLayout();
	const QR_VertexElement* LeafLayout();
	const QR_VertexElement* BillboardLayout();
}
