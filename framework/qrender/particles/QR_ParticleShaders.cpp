// The particle batcher's four vertex shaders: the two lit ones (normal-mapped
// and six-point-lit particles) and the two of the particle shadow pass, made
// through the renderer's custom vertex-shader factory.
#include "QR_ParticleRender.h"

#include "QR_CustomShader.h"
#include "QR_Render.h"
#include "QR_VertexElements.h"

#include <string>

namespace
{
	// The registers both lit shaders read and what they share: the view-space
	// position, its projection, the fog, the particle's axes in the view
	// plane, the cluster term, the soft-edge depth and the map coordinates.
	const char* const locLitHeader = "HLSL (vs_1_1, main)\n"
									 "float4x4 myProjection : register(c0);\n"
									 "float4 myFogConstants : register(c4);\n"
									 "float4 myFogConstants2 : register(c5);\n"
									 "float4 mySunVector : register(c6);\n"
									 "float4 myPePos : register(c7);\n"
									 "float4 myUseClusterLight : register(c8);\n"
									 "float4x4 myWorldToCam : register(c9);\n"
									 "float4 myInvMapSize : register(c13);\n"
									 "struct VSINPUT\n"
									 "{\n"
									 "\tfloat4 myPosition : POSITION;\n"
									 "\tfloat4 myColor : COLOR0;\n"
									 "\tfloat4 myUV : TEXCOORD0;\n"
									 "\tfloat4 myUp : TEXCOORD1;\n"
									 "};\n";

	// Statements pasted into the body of both lit shaders, so they rely on the names vsin and
	// vsout there and declare locals (fog, front, right, up, flip, k, uv) that the two tails read;
	// renaming one means changing all three texts. pow runs only for t above 0, because a negative
	// base has no defined result. The axis in myUp is a signed 16-bit pair, 32767 standing for
	// 1.0, and up is rebuilt from right and front so the three axes are perpendicular. myUp.w of 0
	// gives flip -1 and 2 gives +1. Map coordinates arrive times 256, so 128 becomes 0.5.
	const char* const locLitCommon = "\tfloat4 worldPos = float4(vsin.myPosition.xyz, 1.0);\n"
									 "\tfloat4 p = mul(worldPos, myWorldToCam);\n"
									 "\tvsout.oPos = mul(p, myProjection);\n"
									 "\tfloat d = length(p.xyz);\n"
									 "\tfloat t = d * myFogConstants.x + myFogConstants.y;\n"
									 "\tfloat f = t > 0.0 ? pow(t, myFogConstants2.z) : 0.0;\n"
									 "\tfloat fog = f * myFogConstants2.y + myFogConstants2.x;\n"
									 "\tvsout.oFog = fog;\n"
									 "\tfloat3 front = p.xyz / d;\n"
									 "\tfloat3 up0 = float3(vsin.myUp.x / 32767.0, vsin.myUp.y / 32767.0, 0.0);\n"
									 "\tfloat3 right = normalize(cross(front, up0));\n"
									 "\tfloat3 up = cross(right, front);\n"
									 "\tfloat flip = vsin.myUp.w - 1.0;\n"
									 "\tfloat k = dot(normalize(p.xyz - myPePos.xyz), mySunVector.xyz) * myUseClusterLight.x"
									 " + myUseClusterLight.y;\n"
									 "\tfloat2 uv = vsin.myUV.xy / 256.0;\n"
									 "\tvsout.oT4 = float4(worldPos.xyz, vsout.oPos.w * 0.0001);\n"
									 "\tvsout.oT5 = float2(worldPos.x, worldPos.z) * myInvMapSize.xy;\n"
									 "\tvsout.oD0 = vsin.myColor;\n";

	// The sun direction is expressed in the particle's own right, up and front axes and moved from
	// -1..1 to 0..1, since it travels as a texture coordinate beside the normal map: a sun at
	// right angles to an axis gives 0.5, one along it 1.0 or 0.0. flip mirrors only the right
	// axis, which keeps the light on the correct side of a mirrored particle.
	const std::string locNormalMappedSource = std::string(locLitHeader)
		+ "struct VSOUT\n"
		  "{\n"
		  "\tfloat4 oPos : POSITION;\n"
		  "\tfloat4 oD0 : COLOR0;\n"
		  "\tfloat2 oT0 : TEXCOORD0;\n"
		  "\tfloat2 oT1 : TEXCOORD1;\n"
		  "\tfloat3 oT2 : TEXCOORD2;\n"
		  "\tfloat oT3 : TEXCOORD3;\n"
		  "\tfloat4 oT4 : TEXCOORD4;\n"
		  "\tfloat2 oT5 : TEXCOORD5;\n"
		  "\tfloat oFog : FOG;\n"
		  "};\n"
		  "VSOUT main(VSINPUT vsin)\n"
		  "{\n"
		  "\tVSOUT vsout = (VSOUT) 0;\n"
		+ locLitCommon
		+ "\tvsout.oT0 = uv;\n"
		  "\tvsout.oT1 = uv;\n"
		  "\tfloat3 sun = mySunVector.xyz;\n"
		  "\tvsout.oT2 = float3(dot(right, -sun) * flip * 0.5 + 0.5, dot(up, -sun) * 0.5 + 0.5,"
		  " dot(front, -sun) * 0.5 + 0.5);\n"
		  "\tvsout.oT3 = k;\n"
		  "\treturn vsout;\n"
		  "}\n";

	// a and b hold the light on the two opposite sides of each axis. saturate cuts the negative
	// half, so at most one of each pair is above zero. Dividing k by the sum of all six keeps the
	// total weight at k: light along one axis has the sum 1 and leaves k as it is, light halfway
	// between two axes has 0.707 + 0.707 = 1.414 and k shrinks by that factor. b shares its
	// register with the value from myUp.z, where 255 stands for 1.0.
	const std::string locSixLightSource = std::string(locLitHeader)
		+ "struct VSOUT\n"
		  "{\n"
		  "\tfloat4 oPos : POSITION;\n"
		  "\tfloat4 oD0 : COLOR0;\n"
		  "\tfloat4 oD1 : COLOR1;\n"
		  "\tfloat3 oT0 : TEXCOORD0;\n"
		  "\tfloat2 oT1 : TEXCOORD1;\n"
		  "\tfloat2 oT2 : TEXCOORD2;\n"
		  "\tfloat4 oT3 : TEXCOORD3;\n"
		  "\tfloat4 oT4 : TEXCOORD4;\n"
		  "\tfloat2 oT5 : TEXCOORD5;\n"
		  "\tfloat2 oT6 : TEXCOORD6;\n"
		  "\tfloat oFog : FOG;\n"
		  "};\n"
		  "VSOUT main(VSINPUT vsin)\n"
		  "{\n"
		  "\tVSOUT vsout = (VSOUT) 0;\n"
		+ locLitCommon
		+ "\tvsout.oT0 = float3(uv, saturate(fog));\n"
		  "\tvsout.oT1 = uv;\n"
		  "\tvsout.oT2 = uv;\n"
		  "\tvsout.oT6 = vsin.myUV.zw / 256.0;\n"
		  "\tfloat3 sun = mySunVector.xyz;\n"
		  "\tfloat3 a = saturate(float3(dot(right, -sun) * flip, dot(up, sun), dot(front, -sun)));\n"
		  "\tfloat3 b = saturate(float3(dot(-right, -sun) * flip, dot(-up, sun), dot(-front, -sun)));\n"
		  "\tvsout.oT3 = float4(a, k / (a.x + a.y + a.z + b.x + b.y + b.z));\n"
		  "\tvsout.oD1 = float4(b, vsin.myUp.z / 255.0);\n"
		  "\treturn vsout;\n"
		  "}\n";

	// The shadow shaders: seen from the sun, 2000 world units either side of
	// the centre fill the target; TEXCOORD1 carries the height.
	std::string locShadowSource(bool aTwoSetsFlag)
	{
		// The registers c0 to c3 are filled by one upload in RenderShadows, in this order: centre,
		// right axis, up axis, scale. Both variants must keep the same registers, because that
		// upload is not repeated when the shader changes between emitters.
		std::string text = "HLSL (vs_1_1, main)\n"
						   "float4 myCamPos : register(c0);\n"
						   "float4 myOrto1 : register(c1);\n"
						   "float4 myOrto2 : register(c2);\n"
						   "float4 myScale : register(c3);\n"
						   "struct VSINPUT\n"
						   "{\n"
						   "\tfloat4 myPosition : POSITION;\n"
						   "\tfloat4 myColor : COLOR0;\n";
		// The input has to agree with the vertex layout given to locCreate: two sets of four
		// 16-bit integers for the wide layout, one pair of floats for the narrow one.
		text += aTwoSetsFlag ? "\tfloat4 myUV : TEXCOORD0;\n\tfloat4 myUp : TEXCOORD1;\n" : "\tfloat2 myUV : TEXCOORD0;\n";
		// The position is projected without perspective: w is fixed at 1 and depth at 0.5, so only
		// the offsets along the two axes count.
		text += "};\n"
				"struct VSOUT\n"
				"{\n"
				"\tfloat4 oPos : POSITION;\n"
				"\tfloat4 oD0 : COLOR0;\n"
				"\tfloat2 oT0 : TEXCOORD0;\n"
				"\tfloat2 oT1 : TEXCOORD1;\n"
				"};\n"
				"VSOUT main(VSINPUT vsin)\n"
				"{\n"
				"\tVSOUT vsout = (VSOUT) 0;\n"
				"\tfloat3 q = vsin.myPosition.xyz - myCamPos.xyz;\n"
				"\tvsout.oPos = float4(dot(q, myOrto1.xyz) * myScale.x, -dot(q, myOrto2.xyz) * myScale.x, 0.5, 1.0);\n";
		// The 16-bit coordinates are stored times 256 and are scaled back here; the float ones are
		// used as they are.
		text += aTwoSetsFlag ? "\tvsout.oT0 = vsin.myUV.xy / 256.0;\n" : "\tvsout.oT0 = vsin.myUV;\n";
		// The world height goes into both components, shifted by 4 and divided by 255: height -4
		// gives 0.0 and height 251 gives 1.0.
		text += "\tvsout.oT1 = (vsin.myPosition.yy + 4.0) / 255.0;\n"
				"\tvsout.oD0 = vsin.myColor;\n"
				"\treturn vsout;\n"
				"}\n";
		return text;
	}

	// The 32-byte layout of the lit particles and the two-set shadows, and
	// the 24-byte layout of the one-set shadows.
	const QR_VertexElement locWideLayout[] = {{0, QR_DXGI_R32G32B32_FLOAT, QR_SEMANTIC_POSITION, 0},
		{0, QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_COLOR, 0}, {0, QR_DXGI_R16G16B16A16_SINT, QR_SEMANTIC_TEXCOORD, 0},
		{0, QR_DXGI_R16G16B16A16_SINT, QR_SEMANTIC_TEXCOORD, 1}, {QR_VertexElement::END_STREAM, 0, 0, 0}};
	// Position 12 bytes, colour 4 and two floats 8 make 24; the wide layout has two sets of four
	// 16-bit values instead, 16 bytes, and so makes 32.
	const QR_VertexElement locNarrowLayout[] = {{0, QR_DXGI_R32G32B32_FLOAT, QR_SEMANTIC_POSITION, 0},
		{0, QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_COLOR, 0}, {0, QR_DXGI_R32G32_FLOAT, QR_SEMANTIC_TEXCOORD, 0},
		{QR_VertexElement::END_STREAM, 0, 0, 0}};

	// A shader of the active back end; null without a factory for it or when
	// it does not build (logged by the shader).
	QR_CustomShader* locCreate(const char* aName, const std::string& aText, const QR_VertexElement* aLayout,
		s32 aLayoutBytes, bool aFogFlag)
	{
		// The caller owns the result and frees it through PrivReleaseShaders.
		QR_CustomShader* shader = QR_CustomShader::Create();
		if (shader && !shader->Init(aName, aText.c_str(), aLayout, aLayoutBytes, aFogFlag))
		{
			// A shader that did not build is dropped at once, so a field that is not null holds
			// one whose Init succeeded.
			delete shader;
			shader = nullptr;
		}
		return shader;
	}
}

// The returned pointers stay valid for the whole run, as they point into strings that are never
// changed. The lit texts are globals of this file, so this must not be called from the
// initialisation of another file's globals.
const char* QR_ParticleRender::GetShaderSource(ShaderKind aKind)
{
	// Built on the first call, whichever kind is asked for, and kept from then on.
	static const std::string shadowOneSet = locShadowSource(false);
	static const std::string shadowTwoSets = locShadowSource(true);
	switch (aKind)
	{
	case SHADER_NORMALMAPPED:
		return locNormalMappedSource.c_str();
	case SHADER_SIXLIGHT:
		return locSixLightSource.c_str();
	case SHADER_SHADOW_ONESET:
		return shadowOneSet.c_str();
	// Serves SHADER_SHADOW_TWOSETS and also a value outside the enum, so the result is never null.
	default:
		return shadowTwoSets.c_str();
	}
}

// Reports no failure: a shader that could not be made leaves its field null, and users have to
// test for that. The fields are overwritten without a delete, so PrivReleaseShaders must run
// before a second call.
void QR_ParticleRender::PrivCreateShaders(bool aShadowFlag)
{
	// The last argument asks for fog: true for the lit shaders, which write oFog, false for the
	// shadow shaders, whose output has no fog.
	myNormalMappedShader = locCreate("NormalMappedParticleVertexShader", GetShaderSource(SHADER_NORMALMAPPED),
		locWideLayout, s32(sizeof(locWideLayout)), true);
	mySixLightShader = locCreate("SixPointLightParticleVertexShader", GetShaderSource(SHADER_SIXLIGHT), locWideLayout,
		s32(sizeof(locWideLayout)), true);
	// Without the shadow pass the two shadow fields keep their null.
	if (!aShadowFlag)
		return;
	myShadowShaderTwoSets = locCreate("Shadow2UVParticleVertexShader", GetShaderSource(SHADER_SHADOW_TWOSETS),
		locWideLayout, s32(sizeof(locWideLayout)), false);
	myShadowShaderOneSet = locCreate("Shadow1UVParticleVertexShader", GetShaderSource(SHADER_SHADOW_ONESET),
		locNarrowLayout, s32(sizeof(locNarrowLayout)), false);
}

void QR_ParticleRender::PrivReleaseShaders()
{
	// Deleting null does nothing and the fields are cleared afterwards, so this may run after a
	// partial creation or twice in a row.
	for (QR_CustomShader** shader : {&myNormalMappedShader, &mySixLightShader, &myShadowShaderOneSet, &myShadowShaderTwoSets})
	{
		delete *shader;
		*shader = nullptr;
	}
}
