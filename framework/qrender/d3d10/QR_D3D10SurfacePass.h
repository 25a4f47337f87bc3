// The device data of a surface pass on the GL back end (made by
// QR_RenderD3D10::PrepareSurfacePass, freed by ReleaseSurfacePass): the
// pass's colour-write mask and its pixel shaders. Each shader is one the
// record owns or the renderer's fallback; the fog variant exists for the
// surfaces of the fog list only, the depth-target variant is compiled at the
// first draw that needs it.
#pragma once

#include "QR_RenderD3D10.h"

struct QR_D3D10PassData
{
	u8 myColorWriteMask = 15; // bit 0 red, 1 green, 2 blue, 3 alpha
	const QR_D3D10Shader* myPixelShader = nullptr;
	const QR_D3D10Shader* myFogShader = nullptr;
	const QR_D3D10Shader* myDepthShader = nullptr;
	bool myDepthCompiledFlag = false;
	std::unique_ptr<QR_D3D10Shader> myOwnedPixelShader;
	std::unique_ptr<QR_D3D10Shader> myOwnedFogShader;
	std::unique_ptr<QR_D3D10Shader> myOwnedDepthShader;
};
