// The trees' vertex shader texts.
#include "TV3D_SpeedTreeShaderText.h"

#include "QR_VertexElements.h"

namespace
{
	// Opens the text with the profile and the entry name, so it must stay in front; the entry
	// function of each text here is called main.
	const char* const locHeader = "HLSL (vs_1_1, main) \n";

	// Shared head of the texts that start with locHeader. It declares VSOUT and TreeFog, so it
	// must come before the main that uses them, and it takes c0 to c11, so a text's own registers
	// begin at c12. Vectors stand on the left of mul, which with HLSL's default packing reads a
	// matrix column from each register; that is why the matrices arrive transposed. TreeFog is
	// linear in the distance: with a range of 100 and an end of 300, a vertex 250 away gets -2.5 +
	// 3 = 0.5.
	const char* const locCommon = "float4x4 myWorldToCamera : register(c0);\n"
								  "float4x4 myProjection : register(c4);\n"
								  "float4 myFog : register(c8);\n"
								  "float4 myLight : register(c9);\n"
								  "float4 myAmbient : register(c10);\n"
								  "float4 myDirectional : register(c11);\n"
								  "struct VSOUT\n"
								  "{\n"
								  "\tfloat4 oPos : POSITION;\n"
								  "\tfloat oFog : FOG;\n"
								  "\tfloat4 oD0 : COLOR0;\n"
								  "\tfloat4 oT0 : TEXCOORD0;\n"
								  "\tfloat4 oT1 : TEXCOORD1;\n"
								  "};\n"
								  "float TreeFog(float3 aView)\n"
								  "{\n"
								  "\treturn saturate(length(aView) * myFog.x + myFog.y);\n"
								  "}\n";

	// The normal goes through the matrices with w 0, so their translation drops out, and is
	// normalized afterwards because the world matrix may scale. Diffuse runs from 0.25 to 1, so a
	// side turned from the light keeps a quarter of the directional colour. The two greens
	// multiply: 0.8 and 0.5 shade the vertex to 0.4.
	const char* const locBranches =
		"float4x4 myWorld : register(c12);\n"
		"float4 myTint : register(c16);\n"
		"struct VSINPUT\n"
		"{\n"
		"\tfloat3 myPosition : POSITION;\n"
		"\tfloat2 myWeights : BLENDWEIGHT;\n"
		"\tuint4 myBones : BLENDINDICES;\n"
		"\tfloat3 myNormal : NORMAL;\n"
		"\tfloat4 myShade : COLOR0;\n"
		"\tfloat2 myUV : TEXCOORD0;\n"
		"\tfloat4 myRoot : COLOR1;\n"
		"};\n"
		"VSOUT main(VSINPUT vsin)\n"
		"{\n"
		"\tVSOUT vsout = (VSOUT) 0;\n"
		"\tfloat4 world = mul(float4(vsin.myPosition, 1.0), myWorld);\n"
		"\tfloat4 view = mul(world, myWorldToCamera);\n"
		"\tvsout.oPos = mul(view, myProjection);\n"
		"\tfloat3 normal = normalize(mul(mul(float4(vsin.myNormal, 0.0), myWorld), myWorldToCamera).xyz);\n"
		"\tfloat diffuse = saturate(dot(normal, myLight.xyz)) * 0.75 + 0.25;\n"
		"\tfloat shade = vsin.myShade.g * vsin.myRoot.g;\n"
		"\tfloat3 light = (myAmbient.rgb + myDirectional.rgb * diffuse) * shade;\n"
		"\tvsout.oD0 = float4(light * myTint.rgb, myTint.a);\n"
		"\tvsout.oT0 = float4(vsin.myUV, 0.0, 1.0);\n"
		"\tvsout.oFog = TreeFog(view.xyz);\n"
		"\treturn vsout;\n"
		"}\n";

	// The cluster offset is added after the move to camera space, so a leaf card keeps facing the
	// viewer however the tree turns. Adding 0.5 rounds the float index before int() cuts it: 9.0
	// becomes entry 2, and the clamp keeps the index within the 238 declared entries, which end at
	// the last of 256 registers. That count must agree with LEAF_TABLE_ENTRIES. Facing is 1 when
	// the light comes from behind the viewer and 0 when looking into it. A pure green level colour
	// picks the alpha in y.
	const char* const locLeaves =
		"float4x4 myWorld : register(c12);\n"
		"float4 myLevelAlphas : register(c16);\n"
		"float4 myColor : register(c17);\n"
		"float4 myClusters[238] : register(c18);\n"
		"struct VSINPUT\n"
		"{\n"
		"\tfloat3 myPosition : POSITION;\n"
		"\tfloat2 myWeights : BLENDWEIGHT;\n"
		"\tuint4 myBones : BLENDINDICES;\n"
		"\tfloat4 myShade : COLOR0;\n"
		"\tfloat2 myUV : TEXCOORD0;\n"
		"\tfloat4 myCorner : TEXCOORD1;\n"
		"\tfloat4 myLevel : COLOR1;\n"
		"};\n"
		"VSOUT main(VSINPUT vsin)\n"
		"{\n"
		"\tVSOUT vsout = (VSOUT) 0;\n"
		"\tfloat4 world = mul(float4(vsin.myPosition, 1.0), myWorld);\n"
		"\tfloat4 view = mul(world, myWorldToCamera);\n"
		"\tint entry = clamp(int(vsin.myCorner.x + 0.5) - 7, 0, 237);\n"
		"\tview.xyz += myClusters[entry].xyz * vsin.myCorner.y * myLevelAlphas.w;\n"
		"\tvsout.oPos = mul(view, myProjection);\n"
		"\tfloat3 toLeaf = normalize(view.xyz);\n"
		"\tfloat facing = saturate(0.5 - 0.5 * dot(toLeaf, myLight.xyz));\n"
		"\tfloat height = vsin.myShade.a * 0.5 + 0.5;\n"
		"\tfloat3 light = (myAmbient.rgb + myDirectional.rgb * (0.55 + 0.45 * facing)) * height;\n"
		"\tfloat alpha = dot(vsin.myLevel.rgb, myLevelAlphas.xyz);\n"
		"\tvsout.oD0 = float4(light * myColor.rgb, alpha);\n"
		"\tvsout.oT0 = float4(vsin.myUV, 0.0, 1.0);\n"
		"\tvsout.oFog = TreeFog(view.xyz);\n"
		"\treturn vsout;\n"
		"}\n";

	// Corner numbers arrive as 3 to 6 and become 0 to 3; corners 1 and 2 take the image's right
	// edge, 2 and 3 its lower one. Sector starts are rounded to eighths, which absorbs the error
	// of the 8-bit blue: s 0.25 and blue 0.875 sum to 1.125, wrap to 0.125 and give start 0.125,
	// next 0.25. The outer frac turns a start rounded up to 1 back into 0. In the top view the
	// height uses the corner's y and z together, since a tilt moves part of the height into z.
	const char* const locBillboards =
		"float4 myRight : register(c12);\n"
		"float4 myUp : register(c13);\n"
		"float4 myForward : register(c14);\n"
		"float4 myCorners[4] : register(c15);\n"
		"float4 mySector : register(c19);\n"
		"float4 myTopRect : register(c20);\n"
		"struct VSINPUT\n"
		"{\n"
		"\tfloat3 myPosition : POSITION;\n"
		"\tfloat2 myUV : TEXCOORD0;\n"
		"\tfloat2 myCornerAndSize : TEXCOORD1;\n"
		"\tfloat4 myShade : COLOR0;\n"
		"\tfloat4 myColor : COLOR1;\n"
		"};\n"
		"VSOUT main(VSINPUT vsin)\n"
		"{\n"
		"\tVSOUT vsout = (VSOUT) 0;\n"
		"\tint corner = clamp(int(vsin.myCornerAndSize.x + 0.5) - 3, 0, 3);\n"
		"\tfloat4 c = myCorners[corner] * vsin.myCornerAndSize.y;\n"
		"\tfloat3 world = vsin.myPosition + myRight.xyz * c.x + myUp.xyz * c.y + myForward.xyz * c.z;\n"
		"\tif (mySector.w > 0.5)\n"
		"\t\tworld = vsin.myPosition + myRight.xyz * c.x + myForward.xyz * (abs(c.x) * (corner >= 2 ? -1.0 : 1.0))\n"
		"\t\t\t+ myUp.xyz * (length(myCorners[0].yz) * vsin.myCornerAndSize.y + 1.0);\n"
		"\tfloat4 view = mul(float4(world, 1.0), myWorldToCamera);\n"
		"\tvsout.oPos = mul(view, myProjection);\n"
		"\tfloat shade = vsin.myShade.r;\n"
		"\tfloat3 light = (myAmbient.rgb + myDirectional.rgb * 0.8) * shade;\n"
		"\tvsout.oD0 = float4(light * vsin.myColor.rgb, vsin.myColor.a);\n"
		"\tfloat across = (corner == 1 || corner == 2) ? 1.0 : 0.0;\n"
		"\tfloat down = corner >= 2 ? 1.0 : 0.0;\n"
		"\tfloat2 first = vsin.myUV;\n"
		"\tfloat2 second = vsin.myUV;\n"
		"\tfloat weight = 1.0;\n"
		"\tif (mySector.w > 0.5)\n"
		"\t{\n"
		"\t\tfirst = float2(lerp(myTopRect.x, myTopRect.z, across), lerp(myTopRect.y, myTopRect.w, down));\n"
		"\t\tsecond = first;\n"
		"\t}\n"
		"\telse if (mySector.x < 0.5)\n"
		"\t{\n"
		"\t\tfloat start = frac(floor(frac(mySector.y + vsin.myShade.b) * 8.0 + 0.5) * 0.125);\n"
		"\t\tfloat next = frac(start + 0.125);\n"
		"\t\tfirst = float2(start + across * 0.125, vsin.myUV.y);\n"
		"\t\tsecond = float2(next + across * 0.125, vsin.myUV.y);\n"
		"\t\tweight = mySector.z;\n"
		"\t}\n"
		"\tvsout.oT0 = float4(first, 0.0, 1.0);\n"
		"\tvsout.oT1 = float4(second, weight, 1.0);\n"
		"\tvsout.oFog = TreeFog(view.xyz);\n"
		"\treturn vsout;\n"
		"}\n";

	// Follows locCommon without registers of its own, as the positions are already in the world.
	// TEXCOORD1 repeats the coordinate with weight 1, so a blend of two images by that weight
	// yields the one image.
	const char* const locProcessorBillboards = "struct VSINPUT\n"
											   "{\n"
											   "\tfloat3 myPosition : POSITION;\n"
											   "\tfloat4 myColor : COLOR0;\n"
											   "\tfloat2 myUV : TEXCOORD0;\n"
											   "};\n"
											   "VSOUT main(VSINPUT vsin)\n"
											   "{\n"
											   "\tVSOUT vsout = (VSOUT) 0;\n"
											   "\tfloat4 view = mul(float4(vsin.myPosition, 1.0), myWorldToCamera);\n"
											   "\tvsout.oPos = mul(view, myProjection);\n"
											   "\tfloat3 light = myAmbient.rgb + myDirectional.rgb * 0.8;\n"
											   "\tvsout.oD0 = float4(light * vsin.myColor.rgb, vsin.myColor.a);\n"
											   "\tvsout.oT0 = float4(vsin.myUV, 0.0, 1.0);\n"
											   "\tvsout.oT1 = float4(vsin.myUV, 1.0, 1.0);\n"
											   "\tvsout.oFog = TreeFog(view.xyz);\n"
											   "\treturn vsout;\n"
											   "}\n";

	// Carries its own head because c8 to c10 mean something else here than in locCommon. The slot
	// is rounded and clamped to the 64 tree constants, which fill c11 to c74 and so make up
	// GROUND_SHADOW_REGISTERS, 75. The offset is scaled by the vertex's weight, so a vertex with
	// weight 0 stays where it was built.
	const char* const locGroundShadows = "HLSL (vs_1_1, main) \n"
										 "float4x4 ourWorldToCamera : register(c0);\n"
										 "float4x4 ourProjection : register(c4);\n"
										 "float4 ourFourConstants : register(c8);\n"
										 "float4 ourCamPos : register(c9);\n"
										 "float4 ourWorldPosTo01Scale : register(c10);\n"
										 "float4 ourTreeConstants[64] : register(c11);\n"
										 "struct VSINPUT\n"
										 "{\n"
										 "\tfloat3 myPosition : POSITION;\n"
										 "\tfloat4 myShadow : TEXCOORD0;\n"
										 "\tfloat4 myAlpha : COLOR0;\n"
										 "};\n"
										 "struct VSOUT\n"
										 "{\n"
										 "\tfloat4 oPos : POSITION;\n"
										 "\tfloat4 oD0 : COLOR0;\n"
										 "\tfloat4 oT0 : TEXCOORD0;\n"
										 "};\n"
										 "VSOUT main(VSINPUT vsin)\n"
										 "{\n"
										 "\tVSOUT vsout = (VSOUT) 0;\n"
										 "\tint slot = clamp(int(vsin.myShadow.z + 0.5), 0, 63);\n"
										 "\tfloat3 world = vsin.myPosition + ourTreeConstants[slot].xyz * vsin.myShadow.w;\n"
										 "\tfloat4 view = mul(float4(world, 1.0), ourWorldToCamera);\n"
										 "\tvsout.oPos = mul(view, ourProjection);\n"
										 "\tvsout.oD0 = float4(1.0, 1.0, 1.0, vsin.myAlpha.a);\n"
										 "\tvsout.oT0 = float4(vsin.myShadow.xy, 0.0, 1.0);\n"
										 "\treturn vsout;\n"
										 "}\n";

	// Elements name a stream and a format but no byte offset, so their order must follow the
	// vertex in memory: 12 + 8 + 4 + 12 + 4 + 8 + 4 = 52 bytes. An element put in or taken out
	// shifts those behind it. END_STREAM closes the list, as the accessors return a bare pointer
	// without a count.
	constexpr QR_VertexElement locBranchLayout[] = {{0, QR_DXGI_R32G32B32_FLOAT, QR_SEMANTIC_POSITION, 0},
		{0, QR_DXGI_R32G32_FLOAT, QR_SEMANTIC_BLENDWEIGHT, 0}, {0, QR_DXGI_R8G8B8A8_UINT, QR_SEMANTIC_BLENDINDICES, 0},
		{0, QR_DXGI_R32G32B32_FLOAT, QR_SEMANTIC_NORMAL, 0}, {0, QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_COLOR, 0},
		{0, QR_DXGI_R32G32_FLOAT, QR_SEMANTIC_TEXCOORD, 0}, {0, QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_COLOR, 1},
		{QR_VertexElement::END_STREAM, 0, 0, 0}};
	constexpr QR_VertexElement locLeafLayout[] = {{0, QR_DXGI_R32G32B32_FLOAT, QR_SEMANTIC_POSITION, 0},
		{0, QR_DXGI_R32G32_FLOAT, QR_SEMANTIC_BLENDWEIGHT, 0}, {0, QR_DXGI_R8G8B8A8_UINT, QR_SEMANTIC_BLENDINDICES, 0},
		{0, QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_COLOR, 0}, {0, QR_DXGI_R32G32_FLOAT, QR_SEMANTIC_TEXCOORD, 0},
		{0, QR_DXGI_R32G32B32A32_FLOAT, QR_SEMANTIC_TEXCOORD, 1}, {0, QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_COLOR, 1},
		{QR_VertexElement::END_STREAM, 0, 0, 0}};
	// COLOR1 comes from stream 1, so the colours can change without touching the 32-byte vertices
	// of stream 0.
	constexpr QR_VertexElement locBillboardLayout[] = {{0, QR_DXGI_R32G32B32_FLOAT, QR_SEMANTIC_POSITION, 0},
		{0, QR_DXGI_R32G32_FLOAT, QR_SEMANTIC_TEXCOORD, 0}, {0, QR_DXGI_R32G32_FLOAT, QR_SEMANTIC_TEXCOORD, 1},
		{0, QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_COLOR, 0}, {1, QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_COLOR, 1},
		{QR_VertexElement::END_STREAM, 0, 0, 0}};
	constexpr QR_VertexElement locProcessorBillboardLayout[] = {{0, QR_DXGI_R32G32B32_FLOAT, QR_SEMANTIC_POSITION, 0},
		{0, QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_COLOR, 0}, {0, QR_DXGI_R32G32_FLOAT, QR_SEMANTIC_TEXCOORD, 0},
		{0, QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_COLOR, 1}, {QR_VertexElement::END_STREAM, 0, 0, 0}};
	constexpr QR_VertexElement locGroundShadowLayout[] = {{0, QR_DXGI_R32G32B32_FLOAT, QR_SEMANTIC_POSITION, 0},
		{0, QR_DXGI_R32G32B32A32_FLOAT, QR_SEMANTIC_TEXCOORD, 0}, {1, QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_COLOR, 0},
		{QR_VertexElement::END_STREAM, 0, 0, 0}};
}

std::string TV3D_SpeedTreeShaderText::Branches()
{
	// The first operand must be a std::string, as two plain character pointers cannot be added.
	return std::string(locHeader) + locCommon + locBranches;
}

std::string TV3D_SpeedTreeShaderText::Leaves()
{
	return std::string(locHeader) + locCommon + locLeaves;
}

std::string TV3D_SpeedTreeShaderText::Billboards()
{
	return std::string(locHeader) + locCommon + locBillboards;
}

const QR_VertexElement* TV3D_SpeedTreeShaderText::BranchLayout()
{
	// The array has static storage: the pointer stays valid for the whole run and is not the
	// caller's to free.
	return locBranchLayout;
}

const QR_VertexElement* TV3D_SpeedTreeShaderText::LeafLayout()
{
	return locLeafLayout;
}

const QR_VertexElement* TV3D_SpeedTreeShaderText::BillboardLayout()
{
	return locBillboardLayout;
}

std::string TV3D_SpeedTreeShaderText::GroundShadows()
{
	// Returned alone, since this text already contains the profile line and its own declarations.
	return locGroundShadows;
}

const QR_VertexElement* TV3D_SpeedTreeShaderText::GroundShadowLayout()
{
	return locGroundShadowLayout;
}

std::string TV3D_SpeedTreeShaderText::ProcessorBillboards()
{
	return std::string(locHeader) + locCommon + locProcessorBillboards;
}

const QR_VertexElement* TV3D_SpeedTreeShaderText::ProcessorBillboardLayout()
{
	return locProcessorBillboardLayout;
}
