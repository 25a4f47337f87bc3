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
// the horizontal forward axis, c15-c18 the type's four tilted corners, c19
// the sector constants (0.125, the camera's sector start s, its weight w, 0)
// or (1, 0, 1, 0) for the vertex's own image, w 1 for the top view's image,
// c20 the top image's rectangle (u0, v0, u1, v1): in the top view the quad
// lies flat one unit above the tree's top, as wide as it is long. With sectors the image is
// the one of s less the tree's own eighth (the vertex colour's blue is 1 -
// eighth x 0.125), blended with the next by w.
// Processor-built billboards (mode 6): the common registers only; the
// vertices lie in the world with their colour and image coordinates.
//
// What they hand the tree surfaces' pixel shaders: COLOR0 the lit colour
// and alpha, TEXCOORD0 the texture coordinate, FOG the fog factor (1 near);
// the billboards TEXCOORD1 the second image's coordinate and in z the first
// image's weight.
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
		BILLBOARD_REGISTERS = 21,
		GROUND_SHADOW_REGISTERS = 75,
	};
	std::string Branches();
	std::string Leaves();
	std::string Billboards();
	std::string ProcessorBillboards();
	const QR_VertexElement* BranchLayout();
	const QR_VertexElement* LeafLayout();
	const QR_VertexElement* BillboardLayout();
	const QR_VertexElement* ProcessorBillboardLayout();
	// The ground shadows ("TreeShadowShaderHLSL"): c0-c3 world to camera,
	// c4-c7 the projection (transposed), c8 (1, 0.4, 2.5, 10), c9 the camera
	// position, c10 (1/1536, 1/1536, 0, 0), from c11 one (wind offset, 1) per
	// tree of the batch; a vertex moves by its tree's offset times its offset
	// weight. Streams: the 28-byte shadow vertices, then 4-byte colours whose
	// alpha is the tree's shadow alpha. Hands on COLOR0 (white, that alpha)
	// and TEXCOORD0 (u, v).
	std::string GroundShadows();
	const QR_VertexElement* GroundShadowLayout();
}
