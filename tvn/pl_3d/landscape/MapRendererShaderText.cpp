// The landscape's eight vertex shaders as HLSL text for the renderer's
// custom vertex-shader factory, and the vertex layouts they read.
//
// Every source reads the 43 constant registers the frame sets (c0 .. c42,
// MapRenderer::BuildVertexConstants and the view's matrices). Packed 4-byte
// fields arrive as B8G8R8A8 colours: a field whose bytes 0, 1, 2, 3 hold
// a, b, c, d reads as (c, b, a, d); the packed normal and tangent (x, y, z
// in bytes 0, 1, 2) are so read back as .zyx.
#include "MapRendererShaders.h"

#include "QR_VertexElements.h"

#include <string>

namespace
{
	// The first line is no HLSL statement but a header naming the profile and the entry point, so
	// this text has to come first in every source and each shader's entry function has to be
	// called main. Each matrix takes four registers, c0 to c3 and c4 to c7, and the array of 20
	// runs from c23 to c42. The registers are written out, so a shader that leaves some constants
	// unused still finds the others in their place.
	const char* const locConstants = "HLSL(vs_2_0, main)\n"
									 "float4x4 myWorldToCamera : register(c0);\n"
									 "float4x4 myProjection : register(c4);\n"
									 "float4 myFogConstants : register(c8);\n"
									 "float4 myLightVector : register(c9);\n"
									 "float4 myCameraPos : register(c10);\n"
									 "float4 myNearFarPlanes : register(c11);\n"
									 "float4 myUVScalarsC12 : register(c12);\n"
									 "float4 myUVScalarsC13 : register(c13);\n"
									 "float4 myPlayfield : register(c14);\n"
									 "float4 myFogConstants2 : register(c15);\n"
									 "float4 myHighendDetail3_Y_Mapping : register(c16);\n"
									 "float4 myHighendDetail3_X_Mapping : register(c17);\n"
									 "float4 myHighendDetail3_Z_Mapping : register(c18);\n"
									 "float4 myDetails3TileFactor : register(c19);\n"
									 "float4 myDetailStrengthFadeLength : register(c20);\n"
									 "float4 myExplosionFadeLength : register(c21);\n"
									 "float4 myExplosionData : register(c22);\n"
									 "float4 myExplosionUVs[20] : register(c23);\n";

	// The input structures: the low-end patch vertex with its colour stream,
	// the high-end one, and the whole-map mesh's.
	const char* const locLowendInput = "struct VSINPUT\n"
									   "{\n"
									   "\tfloat3 myPosition : POSITION;\n"
									   "\tfloat4 myNormal : NORMAL;\n"
									   "\tfloat2 myUV : TEXCOORD0;\n"
									   "\tfloat3 myWeights : TEXCOORD1;\n"
									   "\tfloat4 myLayerWeights : COLOR1;\n"
									   "\tfloat4 myColor : COLOR0;\n"
									   "};\n";
	// The colour is matched by its semantic and not by its stream, so this one structure serves
	// both the layout with a separate colour stream and the one with the colour inside the vertex.
	// The tangent travels as TEXCOORD1, and its w byte holds the sign of the binormal: 0 becomes
	// -1 and 255 becomes +1 after the scaling by 2 and the shift by -1.
	const char* const locHighendInput = "struct VSINPUT\n"
										"{\n"
										"\tfloat3 myPosition : POSITION;\n"
										"\tfloat4 myNormal : NORMAL;\n"
										"\tfloat2 myUV : TEXCOORD0;\n"
										"\tfloat4 myTangent : TEXCOORD1;\n"
										"\tfloat4 myColor : COLOR0;\n"
										"};\n";
	// The overview and deployment shaders read only these of either layout.
	const char* const locPlainInput = "struct VSINPUT\n"
									  "{\n"
									  "\tfloat3 myPosition : POSITION;\n"
									  "\tfloat2 myUV : TEXCOORD0;\n"
									  "\tfloat4 myColor : COLOR0;\n"
									  "};\n";
	// The mesh has no colour, hence no alpha to raise a vertex by: the shaders on this input use
	// the position as stored and cannot start with locRaisedMain, which reads vsin.myColor.
	const char* const locMeshInput = "struct VSINPUT\n"
									 "{\n"
									 "\tfloat3 myPosition : POSITION;\n"
									 "\tfloat2 myUV : TEXCOORD0;\n"
									 "};\n";

	// What every landscape shader shares: the raise by the colour's alpha,
	// the projection and the fog factor (1 near, 0 fully fogged).
	const char* const locHelpers = "float3 LandscapeRaise(float3 aPosition, float4 aColor)\n"
								   "{\n"
								   "\treturn aPosition + float3(0.0, (aColor.a * 2.0 - 1.0) * myLightVector.w, 0.0);\n"
								   "}\n"
								   "float4 LandscapeView(float3 aPosition)\n"
								   "{\n"
								   "\treturn mul(float4(aPosition, 1.0), myWorldToCamera);\n"
								   "}\n"
								   "float LandscapeFog(float4 aView)\n"
								   "{\n"
								   "\tfloat t = saturate(length(aView.xyz) * myFogConstants.x + myFogConstants.y);\n"
								   "\tfloat f = pow(max(t, 0.00001), myFogConstants2.z);\n"
								   "\treturn saturate(f * myFogConstants2.y + myFogConstants2.x);\n"
								   "}\n"
								   "float2 LandscapeMapUV(float3 aPosition)\n"
								   "{\n"
								   "\treturn aPosition.xz * myUVScalarsC12.xy;\n"
								   "}\n";

	// The start of main for the shaders that raise the vertex by its colour's
	// alpha: the raised position, its view position and the projection.
	const char* const locRaisedMain = "VSOUT main(VSINPUT vsin)\n"
									  "{\n"
									  "\tVSOUT vsout = (VSOUT) 0;\n"
									  "\tfloat3 position = LandscapeRaise(vsin.myPosition, vsin.myColor);\n"
									  "\tfloat4 view = LandscapeView(position);\n"
									  "\tvsout.oPos = mul(view, myProjection);\n";

	// The highlight mirrors the direction to the camera about the normal and compares it with the
	// light. Red scales it: at 0 wreck is 1 and the highlight is gone, at 0.25 it is halved, from
	// 0.5 up it is full. The two squarings give a fourth power, so where the scaled view distance
	// is 0.5 only 0.0625 remains. The weights go out twice: colour outputs are clamped to 0..1, so
	// oD1 holds them halved and shifted by 0.5, while oT2 carries them unchanged.
	const std::string locLowendMain = std::string(locRaisedMain)
		+ "\tfloat3 normal = normalize(vsin.myNormal.zyx * 2.0 - 1.0);\n"
		  "\tfloat3 toCamera = normalize(myCameraPos.xyz - position);\n"
		  "\tfloat3 reflected = reflect(-toCamera, normal);\n"
		  "\tfloat wreck = saturate(1.0 - 2.0 * vsin.myColor.r);\n"
		  "\tfloat falloff = 1.0 - saturate(length(view.xyz) * myNearFarPlanes.y);\n"
		  "\tfalloff = falloff * falloff;\n"
		  "\tfalloff = falloff * falloff;\n"
		  "\tfloat shine = pow(saturate(dot(reflected, myLightVector.xyz)), 8.0);\n"
		  "\tfloat specular = shine * (1.0 - wreck) * saturate(vsin.myColor.a * myFogConstants.w) * falloff"
		  " * vsin.myLayerWeights.a;\n"
		  "\tvsout.oD0 = float4(vsin.myColor.rgb, LandscapeFog(view));\n"
		  "\tvsout.oD1 = float4(vsin.myWeights * 0.5 + 0.5, specular);\n"
		  "\tfloat2 ground = position.xz * myUVScalarsC12.z;\n"
		  "\tvsout.oT0 = float4(ground * myUVScalarsC13.x, ground * myUVScalarsC13.y);\n"
		  "\tvsout.oT1 = float4(vsin.myUV, ground * myUVScalarsC13.x * 0.0111);\n"
		  "\tvsout.oT2 = float4(vsin.myWeights, 0.0);\n"
		  "\tvsout.oT3 = vsin.myLayerWeights;\n"
		  "\treturn vsout;\n"
		  "}\n";

	// The high-end outputs; the crater shader replaces the detail-3
	// coordinates by its craters' atlas coordinates.
	const std::string locHighendMain =
		"float2 LandscapeDetail3(float3 aPosition, int aChannel)\n"
		"{\n"
		"\tfloat2 uv = aPosition.xz * myHighendDetail3_Y_Mapping[aChannel] + aPosition.zy * myHighendDetail3_X_Mapping[aChannel]\n"
		"\t\t+ aPosition.xy * myHighendDetail3_Z_Mapping[aChannel];\n"
		"\treturn uv * myDetails3TileFactor[aChannel] * myUVScalarsC12.z;\n"
		"}\n"
		+ std::string(locRaisedMain)
		+ "\tvsout.oD0 = float4(vsin.myColor.rgb, vsin.myColor.a * myFogConstants.w);\n"
		  "\tvsout.oT0 = float4(vsin.myUV, LandscapeMapUV(position) + myCameraPos.ww);\n"
		  "\tfloat2 ground = position.xz * myUVScalarsC12.z;\n"
		  "\tvsout.oT1 = float4(ground * myUVScalarsC13.x, ground * myUVScalarsC13.y);\n"
		  "\tvsout.oT2 = float4(LandscapeDetail3(position, 0), LandscapeDetail3(position, 1));\n"
		  "\tvsout.oT3 = float4(LandscapeDetail3(position, 2), LandscapeDetail3(position, 3));\n"
		  "\tfloat3 normal = normalize(vsin.myNormal.zyx * 2.0 - 1.0);\n"
		  "\tvsout.oT4 = float4(normal, LandscapeFog(view));\n"
		  "\tfloat3 tangent = normalize(vsin.myTangent.zyx * 2.0 - 1.0);\n"
		  "\tfloat3 binormal = cross(normal, tangent) * (vsin.myTangent.w * 2.0 - 1.0);\n"
		  "\tfloat3 toCamera = myCameraPos.xyz - position;\n"
		  "\tfloat distance = length(toCamera);\n"
		  "\tfloat3 halfway = normalize(myLightVector.xyz + toCamera / max(distance, 0.001));\n"
		  "\tvsout.oT5 = float4(dot(halfway, tangent), dot(halfway, binormal), dot(halfway, normal),"
		  " (myDetailStrengthFadeLength.x - distance) * myDetailStrengthFadeLength.y);\n"
		  "\treturn vsout;\n"
		  "}\n";

	// Each of the ten slots is a pair of constants, the square on the map at 2k and its atlas
	// rectangle at 2k + 1. Reach is a diamond distance, 0 at the square's centre, 0.5 at the
	// middle of an edge and 1 at a corner; with slot.z = 32 the margin adds 0.09375. A vertex
	// inside no slot with w below 0.5 is lowered by myFogConstants2.w, so the view position must
	// be computed after the loop, which is why locRaisedMain is not used. Clamping e keeps the
	// coordinates within the slot's own rectangle.
	const char* const locCraterMain =
		"float2 LandscapeCraterUV(float2 aMapUV, int aSlot, inout float anInside)\n"
		"{\n"
		"\tfloat4 slot = myExplosionUVs[2 * aSlot];\n"
		"\tfloat4 atlas = myExplosionUVs[2 * aSlot + 1];\n"
		"\tfloat2 e = (aMapUV - slot.xy) * slot.z;\n"
		"\tfloat reach = abs(e.x - 0.5) + abs(e.y - 0.5);\n"
		"\tif (slot.w < 0.5 && reach < 1.0 + 1.5 * slot.z / 512.0)\n"
		"\t\tanInside = 1.0;\n"
		"\treturn saturate(e) * atlas.zw + atlas.xy;\n"
		"}\n"
		"VSOUT main(VSINPUT vsin)\n"
		"{\n"
		"\tVSOUT vsout = (VSOUT) 0;\n"
		"\tfloat3 position = LandscapeRaise(vsin.myPosition, vsin.myColor);\n"
		"\tfloat2 mapUV = LandscapeMapUV(position) + myCameraPos.ww;\n"
		"\tfloat inside = 0.0;\n"
		"\tfloat2 uv[10];\n"
		"\tfor (int k = 0; k < 10; ++k)\n"
		"\t\tuv[k] = LandscapeCraterUV(mapUV, k, inside);\n"
		"\tposition.y -= (1.0 - inside) * myFogConstants2.w;\n"
		"\tfloat4 view = LandscapeView(position);\n"
		"\tvsout.oPos = mul(view, myProjection);\n"
		"\tfloat distance = length(myCameraPos.xyz - position);\n"
		"\tvsout.oD0 = float4(vsin.myColor.rgb, saturate((myExplosionFadeLength.x - distance) * myExplosionFadeLength.y));\n"
		"\tvsout.oT0 = float4(vsin.myUV, mapUV);\n"
		"\tvsout.oT1 = float4(normalize(vsin.myNormal.zyx * 2.0 - 1.0), LandscapeFog(view));\n"
		"\tvsout.oT2 = float4(uv[0], uv[1]);\n"
		"\tvsout.oT3 = float4(uv[2], uv[3]);\n"
		"\tvsout.oT4 = float4(uv[4], uv[5]);\n"
		"\tvsout.oT5 = float4(uv[6], uv[7]);\n"
		"\tvsout.oT6 = float4(uv[8], uv[9]);\n"
		"\treturn vsout;\n"
		"}\n";

	// The vertex is drawn at its stored height: the colour's alpha is not read here, so the ground
	// lacks the raise the other patch shaders apply. Both the fog and the second coordinate pair
	// start from that same unraised position.
	const char* const locMegamapMain = "VSOUT main(VSINPUT vsin)\n"
									   "{\n"
									   "\tVSOUT vsout = (VSOUT) 0;\n"
									   "\tfloat4 view = LandscapeView(vsin.myPosition);\n"
									   "\tvsout.oPos = mul(view, myProjection);\n"
									   "\tvsout.oD0 = float4(vsin.myColor.rgb, LandscapeFog(view));\n"
									   "\tvsout.oT0 = float4(vsin.myUV, LandscapeMapUV(vsin.myPosition) * myUVScalarsC13.w);\n"
									   "\treturn vsout;\n"
									   "}\n";

	// Only the alpha of the vertex colour matters here, for the raise: 0 lowers the vertex by
	// myLightVector.w, 1 lifts it by as much. Sharing locRaisedMain with the low-end and high-end
	// shaders gives the same position for the same vertex. The raise changes y alone and the map
	// coordinates use x and z, so they do not shift with it.
	const std::string locDeploymentMain = std::string(locRaisedMain)
		+ "\tvsout.oD0 = float4(1.0, 1.0, 1.0, LandscapeFog(view));\n"
		  "\tfloat2 mapUV = LandscapeMapUV(position);\n"
		  "\tvsout.oT0 = float4(mapUV, mapUV * myUVScalarsC13.z);\n"
		  "\treturn vsout;\n"
		  "}\n";

	// The clip position is written a second time as a texture coordinate, because a pixel shader
	// of this generation cannot read the POSITION output. It is passed undivided: z / w has to be
	// formed per pixel, since the quotient taken at the vertices would not interpolate correctly.
	const char* const locDepthMain = "VSOUT main(VSINPUT vsin)\n"
									 "{\n"
									 "\tVSOUT vsout = (VSOUT) 0;\n"
									 "\tvsout.oPos = mul(LandscapeView(vsin.myPosition), myProjection);\n"
									 "\tvsout.oT0 = vsout.oPos;\n"
									 "\treturn vsout;\n"
									 "}\n";

	// This text brings its own VSOUT, as its texture coordinate is a float2 and locOutputs writes
	// float4 only. It must therefore be joined with an empty output text, or the structure would
	// be defined twice.
	const char* const locBamLodMain = "struct VSOUT\n"
									  "{\n"
									  "\tfloat4 oPos : POSITION;\n"
									  "\tfloat4 oD0 : COLOR0;\n"
									  "\tfloat2 oT0 : TEXCOORD0;\n"
									  "};\n"
									  "VSOUT main(VSINPUT vsin)\n"
									  "{\n"
									  "\tVSOUT vsout = (VSOUT) 0;\n"
									  "\tvsout.oPos = mul(LandscapeView(vsin.myPosition), myProjection);\n"
									  "\tvsout.oD0 = float4(1.0, 1.0, 1.0, 1.0);\n"
									  "\tvsout.oT0 = vsin.myUV;\n"
									  "\treturn vsout;\n"
									  "}\n";

	// The output structure: the colours, then the texture coordinate
	// registers, all float4.
	std::string locOutputs(s32 aColors, s32 aTexcoords)
	{
		// The structure is left open here; the loops add the members and the return closes it.
		std::string text = "struct VSOUT\n{\n\tfloat4 oPos : POSITION;\n";
		// The index serves as both the member's suffix and the semantic's number, so oD1 is always
		// COLOR1. A count of 0 adds no line, as for the depth shader, which writes no colour.
		for (s32 k = 0; k < aColors; ++k)
			text += "\tfloat4 oD" + std::to_string(k) + " : COLOR" + std::to_string(k) + ";\n";
		// A count of 7 declares oT0 to oT6, the crater shader's set. The count has to cover the
		// highest register that main writes, or the source will not compile.
		for (s32 k = 0; k < aTexcoords; ++k)
			text += "\tfloat4 oT" + std::to_string(k) + " : TEXCOORD" + std::to_string(k) + ";\n";
		return text + "};\n";
	}

	// The order of the parts is fixed, since HLSL wants names declared before use: the helpers
	// read the constants, and main needs both structures and the helpers.
	std::string locSource(const char* anInput, const std::string& anOutputs, const std::string& aMain)
	{
		// The first operand is made a std::string because two plain character pointers cannot be
		// added.
		return std::string(locConstants) + anInput + locHelpers + anOutputs + aMain;
	}

	// The layouts are handed on as bare pointers without a length, so this element marks where
	// each one ends and has to stay last. The elements name a stream, format and semantic but no
	// byte offset, so their order within a stream must follow the vertex's fields: in mode 0 the
	// colour comes before the layer weights.
	constexpr QR_VertexElement locEnd = {QR_VertexElement::END_STREAM, 0, 0, 0};
	// Mode 1: 40 bytes and the colour stream.
	const QR_VertexElement locLowendLayout[] = {{0, QR_DXGI_R32G32B32_FLOAT, QR_SEMANTIC_POSITION, 0},
		{0, QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_NORMAL, 0}, {0, QR_DXGI_R32G32_FLOAT, QR_SEMANTIC_TEXCOORD, 0},
		{0, QR_DXGI_R32G32B32_FLOAT, QR_SEMANTIC_TEXCOORD, 1}, {0, QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_COLOR, 1},
		{1, QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_COLOR, 0}, locEnd};
	// Mode 0: 44 bytes, the colour inside.
	const QR_VertexElement locLowendStreamedLayout[] = {{0, QR_DXGI_R32G32B32_FLOAT, QR_SEMANTIC_POSITION, 0},
		{0, QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_NORMAL, 0}, {0, QR_DXGI_R32G32_FLOAT, QR_SEMANTIC_TEXCOORD, 0},
		{0, QR_DXGI_R32G32B32_FLOAT, QR_SEMANTIC_TEXCOORD, 1}, {0, QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_COLOR, 0},
		{0, QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_COLOR, 1}, locEnd};
	// Mode 2: 28 bytes and the colour stream.
	const QR_VertexElement locHighendLayout[] = {{0, QR_DXGI_R32G32B32_FLOAT, QR_SEMANTIC_POSITION, 0},
		{0, QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_NORMAL, 0}, {0, QR_DXGI_R32G32_FLOAT, QR_SEMANTIC_TEXCOORD, 0},
		{0, QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_TEXCOORD, 1}, {1, QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_COLOR, 0}, locEnd};
	// Mode 3: 32 bytes, the colour inside.
	const QR_VertexElement locHighendStreamedLayout[] = {{0, QR_DXGI_R32G32B32_FLOAT, QR_SEMANTIC_POSITION, 0},
		{0, QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_NORMAL, 0}, {0, QR_DXGI_R32G32_FLOAT, QR_SEMANTIC_TEXCOORD, 0},
		{0, QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_TEXCOORD, 1}, {0, QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_COLOR, 0}, locEnd};
	// The whole-map mesh: 20 bytes.
	const QR_VertexElement locMeshLayout[] = {{0, QR_DXGI_R32G32B32_FLOAT, QR_SEMANTIC_POSITION, 0},
		{0, QR_DXGI_R32G32_FLOAT, QR_SEMANTIC_TEXCOORD, 0}, locEnd};
}

// The sources are built anew on each call and owned by the result, while the names and layouts
// point to static data and need no release. Three of the main texts are strings constructed at
// program start, so a call from another file's static initialiser could come before they exist.
std::vector<MapShaderText> MapShaderText::AllShaders(s32 aMode)
{
	// Any value other than 0, 1 or 2 gets the layout of mode 3. All four layouts hold position,
	// first texture coordinate and colour 0, the three inputs locPlainInput asks for, so the same
	// source fits whichever is chosen.
	const QR_VertexElement* drawLayout = aMode == 0 ? locLowendStreamedLayout
		: aMode == 1                               ? locLowendLayout
		: aMode == 2                               ? locHighendLayout
												   : locHighendStreamedLayout;
	// The low-end and high-end sources each appear twice, with only the layout differing: colour
	// from stream 1 or from within the vertex. The counts given to locOutputs must match what each
	// main writes, such as oD0, oD1 and oT0 to oT3 for the low end. The crater shader has no
	// second entry and reads its colour from stream 1 whatever aMode is.
	return {
		{MapRenderer::SHADER_LOWEND, "MapRendererHLSL", locSource(locLowendInput, locOutputs(2, 4), locLowendMain), locLowendLayout},
		{MapRenderer::SHADER_LOWEND_EDITORS, "MapLowendEditorsHLSL", locSource(locLowendInput, locOutputs(2, 4), locLowendMain),
			locLowendStreamedLayout},
		{MapRenderer::SHADER_HIGHEND, "MapHighendHLSL", locSource(locHighendInput, locOutputs(1, 6), locHighendMain), locHighendLayout},
		{MapRenderer::SHADER_HIGHEND_EDITORS, "MapHighendEditorsHLSL", locSource(locHighendInput, locOutputs(1, 6), locHighendMain),
			locHighendStreamedLayout},
		{MapRenderer::SHADER_DEPTH, "BamLodDepthTextureHLSL", locSource(locMeshInput, locOutputs(0, 1), locDepthMain), locMeshLayout},
		{MapRenderer::SHADER_CRATERS, "MapTexturedExplosionsHLSL", locSource(locHighendInput, locOutputs(1, 7), locCraterMain),
			locHighendLayout},
		{MapRenderer::SHADER_MEGAMAP, "MapRendererMegamap", locSource(locPlainInput, locOutputs(1, 1), locMegamapMain), drawLayout},
		{MapRenderer::SHADER_DEPLOYMENT, "MapDeployZoneHLSL", locSource(locPlainInput, locOutputs(1, 1), locDeploymentMain), drawLayout},
	};
}

// This shader stays out of AllShaders and carries SHADER_COUNT in place of a slot, so code that
// files shaders by mySlot must treat it apart.
MapShaderText MapShaderText::BamLodBase()
{
	// The output text is empty because locBamLodMain declares its own. The layout is the one the
	// depth shader reads, so both can draw the same mesh.
	return {MapRenderer::SHADER_COUNT, "BamLodBaseHLSL", locSource(locMeshInput, std::string(), locBamLodMain), locMeshLayout};
}
