// The landscape's vertex shaders as the renderer's custom shader factory
// takes them: a name, the HLSL source and the vertex layout it reads
// (MapRendererShaderText.cpp).
#pragma once

#include "MapRenderer.h"

#include <string>
#include <vector>

struct QR_VertexElement;

struct MapShaderText
{
	s32 mySlot; // MapRenderer::ShaderSlot
	const char* myName;
	std::string mySource;
	const QR_VertexElement* myLayout;

	// The eight shaders; the overview and deployment shaders read the
	// layout of aMode's patches.
	static std::vector<MapShaderText> AllShaders(s32 aMode);
	// The whole-map mesh's base shader: its texture coordinates and white
	// for the whole-map surface.
	static MapShaderText BamLodBase();
};
