/*
 * Holds the grass vertex shader as one HLSL string and the vertex layout that feeds it, both
 * constant and handed out by pointer, so callers neither free nor change them. The shader turns a
 * blade's root into one of four corners, facing the camera, leaning with the ground and swayed by
 * wind, then derives texture coordinates, fog and a sun highlight. Text and layout have to change
 * together with TV3D_GrassQuad, whose bytes they interpret.
 */
#include "TV3D_GrassShaderText.h"

#include "QR_VertexElements.h"

namespace
{
	// The colour arrives as red, green, blue, alpha, so c.x is mySize, c.y myWindPhase, c.z
	// mySlopeX and c.w mySlopeZ. Size scales the whole corner offset, sway included, and the phase
	// blends two sways. Both sways need side at unit length, hence before it is multiplied by o.x.
	// The 0.0001 terms keep normalize from a zero vector and pow from a base of zero or less.
	// Registers become indices by subtracting 16 for corners and 26 for texcoords: 30 reads entry
	// 4. A slope byte of 127 decodes to about -0.004, practically level.
	const char* const locText
		= "HLSL(vs_2_0, main)\n"
		  "float4x4 myWorldToCamera : register(c0);\n"
		  "float4x4 myProjection : register(c4);\n"
		  "float4 myFogConstants : register(c8);\n"
		  "float4 myUnpackPos : register(c9);\n"
		  "float4 myTexGenConstants : register(c10);\n"
		  "float4 myCameraPos01 : register(c11);\n"
		  "float4 myWorldspaceUp : register(c12);\n"
		  "float4 myWorldspaceCameraAtGround : register(c13);\n"
		  "float4 myWorldspaceSlopePX : register(c14);\n"
		  "float4 myWorldspaceSlopePZ : register(c15);\n"
		  "float4 myVertexOffset[4] : register(c16);\n"
		  "float4 myFogConstants2 : register(c20);\n"
		  "float4 myCamspaceLightDirAndExponent : register(c21);\n"
		  "float4 myCamspaceDummyNormal : register(c22);\n"
		  "float4 mySunLightRGB : register(c23);\n"
		  "float4 myFallenScale : register(c24);\n"
		  "float4 myDownwashScale : register(c25);\n"
		  "float4 myTexcoords[64] : register(c26);\n"
		  "struct VSINPUT\n"
		  "{\n"
		  "\tfloat4 myPosition : POSITION;\n"
		  "\tfloat4 myColor : COLOR0;\n"
		  "\tfloat2 myTexcoord : TEXCOORD0;\n"
		  "};\n"
		  "struct VSOUT\n"
		  "{\n"
		  "\tfloat4 oPos : POSITION;\n"
		  "\tfloat oFog : FOG;\n"
		  "\tfloat4 oD0 : COLOR0;\n"
		  "\tfloat4 oT0 : TEXCOORD0;\n"
		  "\tfloat4 oT1 : TEXCOORD1;\n"
		  "\tfloat4 oT2 : TEXCOORD2;\n"
		  "\tfloat4 oT3 : TEXCOORD3;\n"
		  "\tfloat4 oT4 : TEXCOORD4;\n"
		  "\tfloat4 oT5 : TEXCOORD5;\n"
		  "};\n"
		  "VSOUT main(VSINPUT vsin)\n"
		  "{\n"
		  "\tVSOUT vsout = (VSOUT) 0;\n"
		  "\tfloat4 c = vsin.myColor;\n"
		  "\tfloat3 up = myWorldspaceUp.xyz;\n"
		  "\tfloat3 p = float3(vsin.myPosition.xyz) * myUnpackPos.xyz;\n"
		  "\tfloat3 toCam = myWorldspaceCameraAtGround.xyz - p;\n"
		  "\tfloat3 side = normalize(cross(toCam, up) + float3(0.0001, 0.0, 0.0));\n"
		  "\tint corner = clamp(int(vsin.myPosition.w) - 16, 0, 3);\n"
		  "\tfloat4 o = myVertexOffset[corner] * c.x;\n"
		  "\tfloat3 windA = side * o.z * c.y;\n"
		  "\tfloat3 windB = side * o.w * (1.0 - c.y);\n"
		  "\tside = side * o.x;\n"
		  "\tfloat3 slopeX = myWorldspaceSlopePX.xyz * (2.0 * c.z - 1.0);\n"
		  "\tfloat3 slopeZ = myWorldspaceSlopePZ.xyz * (2.0 * c.w - 1.0);\n"
		  "\tside = side - up * dot(side, slopeX);\n"
		  "\tside = side - up * dot(side, slopeZ);\n"
		  "\tfloat3 world = p + side + up * o.y + windA + windB;\n"
		  "\tfloat2 uv = world.xz * myTexGenConstants.xy;\n"
		  "\tvsout.oT1 = float4(uv, 0.0, 1.0);\n"
		  "\tvsout.oT3 = float4(uv, 0.0, 1.0);\n"
		  "\tvsout.oT4 = float4(uv * myFallenScale.zw + myFallenScale.xy, 0.0, 1.0);\n"
		  "\tvsout.oT5 = float4(uv * myDownwashScale.zw + myDownwashScale.xy, 0.0, 1.0);\n"
		  "\tvsout.oT2 = float4((myCameraPos01.xy - uv) * myCameraPos01.z * 0.5 + 0.5, 0.0, 1.0);\n"
		  "\tfloat4 view = mul(float4(world, 1.0), myWorldToCamera);\n"
		  "\tvsout.oPos = mul(view, myProjection);\n"
		  "\tfloat e = length(view.xyz) * myFogConstants.x + myFogConstants.y;\n"
		  "\te = e > 0.0 ? pow(e, myFogConstants2.z) : 0.0;\n"
		  "\tvsout.oFog = saturate(e * myFogConstants2.y + myFogConstants2.x);\n"
		  "\tint entry = clamp(int(vsin.myTexcoord.x) - 26, 0, 63);\n"
		  "\tvsout.oT0 = myTexcoords[entry];\n"
		  "\tfloat3 slope = mul(float4(slopeX + slopeZ, 0.0), myWorldToCamera).xyz;\n"
		  "\tfloat3 normal = normalize(myCamspaceDummyNormal.xyz - slope);\n"
		  "\tfloat3 halfway = normalize(-normalize(view.xyz) + myCamspaceLightDirAndExponent.xyz);\n"
		  "\tfloat shine = pow(max(dot(halfway, normal), 0.0001), myCamspaceLightDirAndExponent.w);\n"
		  "\tvsout.oD0 = float4(mySunLightRGB.rgb * shine, 1.0);\n"
		  "\treturn vsout;\n"
		  "}\n";

	// The entries follow the field order of TV3D_GrassQuad: 8 bytes from myX to myCornerRegister,
	// 4 colour bytes, then 4 bytes for myTextureRegister and myZero, 16 in all. The shader reads
	// only the first of the last pair. The END_STREAM entry closes the list, which carries no
	// count.
	constexpr QR_VertexElement locLayout[] = {{0, QR_DXGI_R16G16B16A16_SINT, QR_SEMANTIC_POSITION, 0},
		{0, QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_COLOR, 0}, {0, QR_DXGI_R16G16_SINT, QR_SEMANTIC_TEXCOORD, 0},
		{QR_VertexElement::END_STREAM, 0, 0, 0}};
}

const char* TV3D_GrassShaderText::Text()
{
	return locText;
}

const QR_VertexElement* TV3D_GrassShaderText::Layout()
{
	return locLayout;
}
