// TV3D_WaterShaderText: the water's vertex shaders as HLSL text for the
// renderer's custom shader factory ("HLSL (vs_1_1, main) " on the first
// line) and the vertex layout they read (TV3D_WaterVertex: the position and
// the colour word). The high-end text ("tvnwater", or without the wave
// displacement "tvnwater_noywaves") reads 48 constant registers, the two
// low-end texts ("tvnwater" and "tvnwater_lowpass2") 25; TV3D_Water fills
// them before each draw.
//
// What they hand the water surface's pixel shaders, high-end: COLOR0 the
// vertex colour (lighting, openness, depth), COLOR1 the direction to the
// camera as a colour, FOG the fog factor (1 near), TEXCOORD0 ripple layers
// 1 and 3, TEXCOORD1 layers 2 and 4, TEXCOORD2 the depth map's coordinate
// with the vertex depth in z, TEXCOORD3 the vector to the camera and its
// length, TEXCOORD4 the screen position (clip space), TEXCOORD5 the two foam
// layers, TEXCOORD6 the camera foam and the cloud shadow, TEXCOORD7 the two
// wave-foam masks. Low-end: TEXCOORD0 layer 1, TEXCOORD1 to TEXCOORD3 the
// tangent frame with the camera direction in w, COLOR0 the Fresnel term and
// the depth alpha; its second pass TEXCOORD0 and 1 layers 1 and 2 and
// TEXCOORD2 the depth alpha.
#pragma once

#include <string>

struct QR_VertexElement;

namespace TV3D_WaterShaderText
{
	std::string HighEnd(bool aWavesFlag);
	std::string LowEnd();
	std::string LowEndPass2();
	const QR_VertexElement* Layout();
	// The wakes' vertex shader ("tvnwatertrail", 11 registers: c0 to c8 the
	// view rows, c9 the fog, c10 the noise scale in x) and its layout
	// (TV3D_WaterTrailVertex). It hands COLOR0 the vertex colour, TEXCOORD0
	// the foam coordinates, TEXCOORD1 the noise coordinates and FOG the fog
	// factor.
	std::string Trail();
	const QR_VertexElement* TrailLayout();
}
