// The grass vertex shader: HLSL, the same text on every renderer type (the
// GL back end reads the Direct3D 10 form), and its vertex layout (position
// four signed 16-bit integers, colour four normalised bytes blue, green,
// red, alpha, texture coordinate two signed 16-bit integers; 16 bytes).
// Registers as the layer's constants (TV3D_GrassLayer::PrivFillConstants).
// Pure.
#pragma once

struct QR_VertexElement;

namespace TV3D_GrassShaderText
{
	const char* Text();
	const QR_VertexElement* Layout();
}
