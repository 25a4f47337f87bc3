// The Direct3D 10 state descriptions the back end's render-state shadow
// holds, in the published field order and numbering (D3D10_RASTERIZER_DESC,
// D3D10_BLEND_DESC, D3D10_DEPTH_STENCIL_DESC), and the GL state each maps
// onto (QR_D3D10ApplyStates.cpp). Every byte is defined (zeroed before the
// fields are set), so two equal descriptions compare equal as bytes.
#pragma once

#include "QC_Types.h"

// Published values used by the back end.
enum : s32
{
	QR_D3D10_FILL_WIREFRAME = 2,
	QR_D3D10_FILL_SOLID = 3,
	QR_D3D10_CULL_NONE = 1,
	QR_D3D10_CULL_FRONT = 2,
	QR_D3D10_CULL_BACK = 3,
	QR_D3D10_COMPARISON_LESS = 2,
	QR_D3D10_COMPARISON_ALWAYS = 8,
	QR_D3D10_STENCIL_OP_KEEP = 1,
	QR_D3D10_BLEND_ZERO = 1,
	QR_D3D10_BLEND_ONE = 2,
	QR_D3D10_BLEND_OP_ADD = 1,
};

struct QR_D3D10RasterizerDesc
{
	s32 myFillMode;
	s32 myCullMode;
	s32 myFrontCounterClockwise;
	s32 myDepthBias; // in units of the depth format's resolution
	f32 myDepthBiasClamp;
	f32 mySlopeScaledDepthBias;
	s32 myDepthClipEnable;
	s32 myScissorEnable;
	s32 myMultisampleEnable;
	s32 myAntialiasedLineEnable;
};

struct QR_D3D10BlendDesc
{
	s32 myAlphaToCoverageEnable;
	s32 myBlendEnable[8];
	s32 mySrcBlend;
	s32 myDestBlend;
	s32 myBlendOp;
	s32 mySrcBlendAlpha;
	s32 myDestBlendAlpha;
	s32 myBlendOpAlpha;
	u8 myRenderTargetWriteMask[8]; // bits red 1, green 2, blue 4, alpha 8
};

struct QR_D3D10StencilFaceDesc
{
	s32 myFailOp;
	s32 myDepthFailOp;
	s32 myPassOp;
	s32 myFunc;
};

struct QR_D3D10DepthStencilDesc
{
	s32 myDepthEnable;
	s32 myDepthWriteMask; // 0 none, 1 all
	s32 myDepthFunc;
	s32 myStencilEnable;
	u8 myStencilReadMask;
	u8 myStencilWriteMask;
	u8 myPadding[2];
	QR_D3D10StencilFaceDesc myFrontFace;
	QR_D3D10StencilFaceDesc myBackFace;
};

// Sends a description to the GL context current on the calling thread. The
// depth bias is glPolygonOffset's units (one unit is the depth format's
// resolution, as in Direct3D); the clamp needs GL 4.6 and is not sent.
void QR_D3D10ApplyRasterizer(const QR_D3D10RasterizerDesc& aDesc);
void QR_D3D10ApplyBlend(const QR_D3D10BlendDesc& aDesc);
void QR_D3D10ApplyDepthStencil(const QR_D3D10DepthStencilDesc& aDesc, u8 aStencilReference);
