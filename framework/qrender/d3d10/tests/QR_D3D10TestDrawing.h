// Shared by the GL back end's drawing tests (renderer types 1 and 2): a
// vertex of position and colour with its input elements and a vertex shader
// tinting it by register 3, and one frame of a surface instance over the
// whole target.
#pragma once

#include "QR_RenderD3D10.h"
#include "QR_RenderStates.h"
#include "QR_VertexElements.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// A vertex: position in clip space and a colour stored B8G8R8A8.
struct QR_GlTestColourVertex
{
	f32 myX, myY, myZ;
	u32 myColour; // 0xAARRGGBB
};

inline const QR_InputElement10 theGlTestColourElements[] = {
	{"POSITION", 0, QR_DXGI_R32G32B32_FLOAT, 0, 0, 0, 0},
	{"COLOR", 0, QR_DXGI_B8G8R8A8_UNORM, 0, 12, 0, 0},
};

// Written for Direct3D 9 registers: the vertex colour times the tint of c3,
// which the adaptation moves to c21 (vertex register 3 of
// SetVertexShaderConstants).
inline const char* const theGlTestTintVertexSource =
	"cbuffer cb0\n"
	"{\n"
	"\tfloat4 myTint : packoffset(c3);\n"
	"};\n"
	"struct VSINPUT\n"
	"{\n"
	"\tfloat4 myPos : POSITION;\n"
	"\tfloat4 myColour : COLOR0;\n"
	"};\n"
	"struct VSOUT\n"
	"{\n"
	"\tfloat4 oPos : POSITION;\n"
	"\tfloat4 oD0 : COLOR0;\n"
	"};\n"
	"VSOUT main(VSINPUT vsin)\n"
	"{\n"
	"\tVSOUT vsout = (VSOUT) 0;\n"
	"\tvsout.oPos = vsin.myPos;\n"
	"\tvsout.oD0 = vsin.myColour * myTint;\n"
	"\treturn vsout;\n"
	"}\n";

// One frame: aBackground, then a quad over the whole target drawn with
// anInstance in aColour through the dynamic buffer aRing and aVertexShader;
// aCorner(x, y, u, v) makes each corner's vertex (u from 0 at the left to 1
// at the right). The pixels read back.
template <class MakeCorner>
std::vector<u32> QR_GlTestDrawInstanceQuad(QR_RenderD3D10& aRender, QR_D3D10Shader* aVertexShader,
	QR_D3D10InputLayout* aLayout, QR_VertexBuffer* aRing, QR_SurfaceInstance* anInstance, u32 aColour,
	u32 aBackground, MakeCorner aCorner)
{
	EXPECT_TRUE(aRender.BeginScene());
	QR_RenderStates states;
	states.myCullMode = QR_CULL_NONE;
	states.myDepthTestFlag = false;
	aRender.SetRenderStates(states, QR_RENDERSTATES_ALL);
	aRender.SetVertexShader(aVertexShader, aLayout);
	aRender.Clear(nullptr, QR_CLEAR_COLOR, aBackground, 1.0f, 0);
	aRender.SetObjectConstants(anInstance, aColour, 0.0f, -1);
	void* pointer = nullptr;
	EXPECT_TRUE(aRender.LockDynamicVertexBuffer(aRing, &pointer, 6, nullptr));
	const decltype(aCorner(0.0f, 0.0f, 0.0f, 0.0f)) corners[6] = {aCorner(-1, 1, 0, 0), aCorner(1, 1, 1, 0),
		aCorner(-1, -1, 0, 1), aCorner(-1, -1, 0, 1), aCorner(1, 1, 1, 0), aCorner(1, -1, 1, 1)};
	std::memcpy(pointer, corners, sizeof(corners));
	QR_VertexBuffer* streams[1] = {aRing};
	aRender.DrawVertexBuffer(streams, 0, 6);
	aRender.EndScene();
	std::vector<u32> pixels(size_t(aRender.mySettings.myWidth * aRender.mySettings.myHeight));
	EXPECT_TRUE(aRender.ReadBackBuffer(pixels.data(), false));
	return pixels;
}
