// QR_RenderStates: the one description of fixed-function device state that
// drawing code hands to the renderer (culling, depth, stencil, colour
// writes, blending, the eight samplers). Build one on the stack, change the
// fields you care about and apply it with QR_Render::SetRenderStates(block,
// mask); the mask picks the groups that are sent, the rest of the device
// state stays. Every back end remembers what it last sent and sends only
// changes.
//
// Every byte of a block is defined: the constructor zeroes the whole block
// (padding too) before it sets the defaults, so fields without a default are
// 0 and two blocks built alike compare equal byte for byte (the back ends'
// state-object caches hash and compare whole blocks).
//
// Codes: comparisons and stencil operations are numbered from 0 here; the
// device value of a comparison, stencil operation or cull mode is code + 1
// (the Direct3D 9 numbering). Blend factors use that numbering directly.
#pragma once

#include "QC_Types.h"

// Comparison codes (depth and stencil functions).
enum QR_CompareCode : s32
{
	QR_CMP_NEVER = 0,
	QR_CMP_LESS = 1,
	QR_CMP_EQUAL = 2,
	QR_CMP_LESS_EQUAL = 3,
	QR_CMP_GREATER = 4,
	QR_CMP_NOT_EQUAL = 5,
	QR_CMP_GREATER_EQUAL = 6,
	QR_CMP_ALWAYS = 7,
};

enum QR_CullCode : s32
{
	QR_CULL_NONE = 0,
	QR_CULL_CLOCKWISE = 1,
	QR_CULL_COUNTER_CLOCKWISE = 2,
};

enum QR_StencilOpCode : s32
{
	QR_STENCIL_KEEP = 0,
	QR_STENCIL_ZERO = 1,
	QR_STENCIL_REPLACE = 2,
	QR_STENCIL_INCREMENT_CLAMP = 3,
	QR_STENCIL_DECREMENT_CLAMP = 4,
	QR_STENCIL_INVERT = 5,
	QR_STENCIL_INCREMENT_WRAP = 6,
	QR_STENCIL_DECREMENT_WRAP = 7,
};

enum QR_BlendFactor : s32
{
	QR_BLEND_ZERO = 1,
	QR_BLEND_ONE = 2,
	QR_BLEND_SRC_COLOR = 3,
	QR_BLEND_INV_SRC_COLOR = 4,
	QR_BLEND_SRC_ALPHA = 5,
	QR_BLEND_INV_SRC_ALPHA = 6,
	QR_BLEND_DEST_ALPHA = 7,
	QR_BLEND_INV_DEST_ALPHA = 8,
	QR_BLEND_DEST_COLOR = 9,
	QR_BLEND_INV_DEST_COLOR = 10,
	QR_BLEND_SRC_ALPHA_SAT = 11,
};

// Group bits of the mask of QR_Render::SetRenderStates (0x8 has no group).
enum : s32
{
	QR_RENDERSTATES_CULL = 0x1,
	QR_RENDERSTATES_DEPTH = 0x2,
	QR_RENDERSTATES_STENCIL = 0x4,
	QR_RENDERSTATES_COLOR_WRITE = 0x10,
	QR_RENDERSTATES_SAMPLERS = 0x20,
	QR_RENDERSTATES_BLEND = 0x40,
	QR_RENDERSTATES_ALL = -1,
	// Every group but stencil and colour writes: the drawing paths that must
	// not disturb them.
	QR_RENDERSTATES_SCREEN_MASK = -21,
};

// Sampler filters of a filter method.
enum QR_SamplerFilter : s32
{
	QR_FILTER_NONE = 0,
	QR_FILTER_POINT = 1,
	QR_FILTER_LINEAR = 2,
	QR_FILTER_ANISOTROPIC = 3,
};

struct QR_RenderStates
{
	// The defaults; the filter method and the level-of-detail bias come from
	// the renderer in use (5 and 0.0 without one).
	QR_RenderStates();

	// The minification and mip-map filters of a filter method: 6 is
	// anisotropic with linear mips; otherwise linear minification for odd
	// values, point for even, and mips none up to 1, point for 2 and 3,
	// linear from 4.
	static void GetFilters(s32 aFilterMethod, s32& aMinFilterOut, s32& aMipFilterOut);

	// Group 0x1.
	s32 myCullMode; // QR_CullCode, default counter-clockwise
	// Group 0x2.
	bool myDepthTestFlag; // default on
	s32 myDepthFunction; // QR_CompareCode, default less or equal
	bool myDepthWriteFlag; // default on; only while the depth test is on
	f32 myDepthBias; // sent when the device supports depth bias
	f32 mySlopeScaleDepthBias;
	// Group 0x4.
	bool myStencilTestFlag;
	bool myTwoSidedStencilFlag; // counter-clockwise faces use the CCW fields
	s32 myStencilFunction; // QR_CompareCode
	s32 myStencilRef; // 0..255
	s32 myStencilMask; // read mask
	s32 myStencilWriteMask;
	s32 myStencilPass; // QR_StencilOpCode
	s32 myStencilFail;
	s32 myStencilDepthFail;
	s32 myCCWStencilFunction;
	s32 myCCWStencilPass;
	s32 myCCWStencilFail;
	s32 myCCWStencilDepthFail;
	// Group 0x10: bits 1 red, 2 green, 4 blue, 8 alpha; default 7.
	s32 myColorWriteMask;
	// Group 0x20.
	s32 mySamplerAddress[8]; // per sampler: bit 0 wraps U, 1 V, 2 W (else clamp); default 7
	s32 myFilterMethod; // of all eight samplers, see GetFilters
	f32 myMipMapLodBias; // of all eight samplers, when the device supports it
	// Group 0x40. With the override set: source one and destination zero
	// switch blending off, anything else switches it on with these factors;
	// surface passes drawn afterwards keep it. Applied with the override
	// clear, the group hands blending back to the surface passes.
	s32 mySrcBlend; // QR_BlendFactor
	s32 myDestBlend;
	bool myBlendOverrideFlag;
	s32 myAlphaSrcBlend; // used when separate alpha blending is set
	s32 myAlphaDestBlend;
	bool mySeparateAlphaBlendFlag;
};
