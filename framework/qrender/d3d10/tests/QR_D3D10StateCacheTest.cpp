/*
 * Asks one state cache for blend, rasterizer and depth-stencil objects and compares the pointers
 * it answers. For blend and rasterizer states a table of small changes is applied to fresh copies
 * of a base description, so a change that still gets the base's object names a field the lookup
 * missed. All lookups go into the same cache, which lets the count at the end check them together
 * before and after ReleaseAll.
 */
#include "QR_D3D10StateCache.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
	QR_D3D10BlendDesc StateCacheBlend()
	{
		QR_D3D10BlendDesc desc;
		// Zeroes the fields that are not set below as well, such as myBlendEnable, so descriptions
		// from separate calls agree in them.
		std::memset(&desc, 0, sizeof(desc));
		desc.mySrcBlend = desc.mySrcBlendAlpha = QR_D3D10_BLEND_ONE;
		desc.myDestBlend = desc.myDestBlendAlpha = QR_D3D10_BLEND_ZERO;
		desc.myBlendOp = desc.myBlendOpAlpha = QR_D3D10_BLEND_OP_ADD;
		std::memset(desc.myRenderTargetWriteMask, 15, sizeof(desc.myRenderTargetWriteMask));
		return desc;
	}

	QR_D3D10RasterizerDesc StateCacheRasterizer()
	{
		QR_D3D10RasterizerDesc desc;
		std::memset(&desc, 0, sizeof(desc));
		desc.myFillMode = QR_D3D10_FILL_SOLID;
		desc.myCullMode = QR_D3D10_CULL_BACK;
		desc.myDepthClipEnable = 1;
		return desc;
	}
}

// Equal descriptions share one object; any difference, also in the fields a
// key of a few fields would leave out, gives an object of its own.
TEST(QR_D3D10StateCache, EqualDescriptionsShareOneObjectAndAnyDifferenceMakesAnother)
{
	QR_D3D10StateCache cache;
	const QR_D3D10BlendDesc blend = StateCacheBlend();
	const QR_D3D10BlendState* first = cache.GetBlendState(blend);
	EXPECT_EQ(cache.GetBlendState(StateCacheBlend()), first);
	EXPECT_EQ(first->myDesc.mySrcBlend, QR_D3D10_BLEND_ONE);

	struct BlendChange
	{
		const char* myName;
		void (*myChange)(QR_D3D10BlendDesc&);
	};
	const BlendChange blendChanges[] = {
		{"alpha source factor", [](QR_D3D10BlendDesc& aDesc) { aDesc.mySrcBlendAlpha = 5; }},
		{"write mask of target 0", [](QR_D3D10BlendDesc& aDesc) { aDesc.myRenderTargetWriteMask[0] = 7; }},
		{"colour operation", [](QR_D3D10BlendDesc& aDesc) { aDesc.myBlendOp = 2; }},
		{"write mask of target 1", [](QR_D3D10BlendDesc& aDesc) { aDesc.myRenderTargetWriteMask[1] = 0; }},
		{"blending of target 3", [](QR_D3D10BlendDesc& aDesc) { aDesc.myBlendEnable[3] = 1; }},
	};
	for (const BlendChange& change : blendChanges)
	{
		QR_D3D10BlendDesc changed = StateCacheBlend();
		change.myChange(changed);
		EXPECT_NE(cache.GetBlendState(changed), first) << change.myName;
	}

	const QR_D3D10RasterizerState* raster = cache.GetRasterizerState(StateCacheRasterizer());
	struct RasterChange
	{
		const char* myName;
		void (*myChange)(QR_D3D10RasterizerDesc&);
	};
	const RasterChange rasterChanges[] = {
		{"scissor", [](QR_D3D10RasterizerDesc& aDesc) { aDesc.myScissorEnable = 1; }},
		{"front counter-clockwise", [](QR_D3D10RasterizerDesc& aDesc) { aDesc.myFrontCounterClockwise = 1; }},
		{"depth clip", [](QR_D3D10RasterizerDesc& aDesc) { aDesc.myDepthClipEnable = 0; }},
		{"bias clamp", [](QR_D3D10RasterizerDesc& aDesc) { aDesc.myDepthBiasClamp = 2.0f; }},
		// A bias and slope whose bits would cancel in a key of XORed fields.
		{"bias 1 with slope bits 1", [](QR_D3D10RasterizerDesc& aDesc) {
			// The base holds 0 in both fields, and 0 ^ 0 is 0; bias 1 with slope bits 1 gives 1 ^
			// 1, also 0. The bits are copied in because assigning 1.0f would store another
			// pattern.
			aDesc.myDepthBias = 1;
			u32 bits = 1;
			std::memcpy(&aDesc.mySlopeScaledDepthBias, &bits, 4);
		}},
	};
	for (const RasterChange& change : rasterChanges)
	{
		QR_D3D10RasterizerDesc changed = StateCacheRasterizer();
		change.myChange(changed);
		EXPECT_NE(cache.GetRasterizerState(changed), raster) << change.myName;
	}

	QR_D3D10DepthStencilDesc depth;
	std::memset(&depth, 0, sizeof(depth));
	const QR_D3D10DepthStencilState* depthState = cache.GetDepthStencilState(depth);
	// Alters the description after the first lookup, so the two differ in the back face alone.
	depth.myBackFace.myFunc = 3;
	EXPECT_NE(cache.GetDepthStencilState(depth), depthState);

	// One base and five changes for blend, the same for rasterizer, and two depth-stencil states
	// make 14. The repeated lookup of the base blend must not add a fifteenth.
	EXPECT_EQ(cache.GetCount(), 1u + 5u + 1u + 5u + 2u);
	cache.ReleaseAll();
	EXPECT_EQ(cache.GetCount(), 0u);
	// The pointers from before ReleaseAll are not used again; this lookup has to make a new
	// object, which brings the count from 0 to 1.
	EXPECT_EQ(cache.GetBlendState(StateCacheBlend())->myDesc.myRenderTargetWriteMask[7], 15);
	EXPECT_EQ(cache.GetCount(), 1u);
}
