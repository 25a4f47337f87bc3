// The water's vertex shader texts.
#include "TV3D_WaterShaderText.h"

#include "QR_VertexElements.h"

namespace
{
	// Assembles the source of the water's vertex shaders from shared string pieces and supplies
	// the vertex layouts that go with them. The builders at the end join a header line, a constant
	// block, the input and output structs, helper functions and a main body, in that order,
	// because HLSL needs a name declared before it is used. The helpers find their constants by
	// name, so a constant block must declare what the helpers joined to it read, whatever
	// registers it puts them in. Some main bodies are split into a start and an end, and these
	// compile only when joined.
	const char* const locHeader = "HLSL (vs_1_1, main) \n";

	// The two matrices take four registers each, c0 to c3 and c4 to c7, so the first single vector
	// sits at c8 and the block ends at c47. The code that fills the registers goes by number, so
	// moving a line here means moving the upload with it.
	const char* const locHighEndConstants = "float4x4 myWorldToCamera : register(c0);\n"
											"float4x4 myProjection : register(c4);\n"
											"float4 myFogConstants : register(c8);\n"
											"float4 myLightVector : register(c9);\n"
											"float4 myCameraPos : register(c10);\n"
											"float4 c11 : register(c11);\n"
											"float4 myCameraDir : register(c12);\n"
											"float4 myMeshOffset : register(c13);\n"
											"float4 myZero_Half_Quarter : register(c14);\n"
											"float4 myFogConstants2 : register(c15);\n"
											"float4 myUnused16 : register(c16);\n"
											"float4 myWaveHeightsScaler : register(c17);\n"
											"float4 my2222 : register(c18);\n"
											"float4 my3333 : register(c19);\n"
											"float4 myWindVector1 : register(c20);\n"
											"float4 myWindVector2 : register(c21);\n"
											"float4 myUVScaleAndOffset1 : register(c22);\n"
											"float4 myUVScaleAndOffset2 : register(c23);\n"
											"float4 myUVScaleAndOffsetDepth : register(c24);\n"
											"float4 myFoamUVScaleAndOffset1 : register(c25);\n"
											"float4 myFoamUVScaleAndOffset2 : register(c26);\n"
											"float4 myUnused27 : register(c27);\n"
											"float4 myWaterForward : register(c28);\n"
											"float4 myWaterRight : register(c29);\n"
											"float4 myUVScaleAndOffset3 : register(c30);\n"
											"float4 myUVScaleAndOffset4 : register(c31);\n"
											"float4 myWaterForward2 : register(c32);\n"
											"float4 myWaterRight2 : register(c33);\n"
											"float4 myWaterForward3 : register(c34);\n"
											"float4 myWaterRight3 : register(c35);\n"
											"float4 myWaterForward4 : register(c36);\n"
											"float4 myWaterRight4 : register(c37);\n"
											"float4 myWaveFoamMaskForward1 : register(c38);\n"
											"float4 myWaveFoamMaskRight1 : register(c39);\n"
											"float4 myWaveFoamMaskScaleAndOffset1 : register(c40);\n"
											"float4 myWaveFoamMaskForward2 : register(c41);\n"
											"float4 myWaveFoamMaskRight2 : register(c42);\n"
											"float4 myWaveFoamMaskScaleAndOffset2 : register(c43);\n"
											"float4 myHeliFoamParams : register(c44);\n"
											"float4 myCloudShadowCenter : register(c45);\n"
											"float4 myCloudShadowOrto1 : register(c46);\n"
											"float4 myCloudShadowOrto2 : register(c47);\n";

	// Several names recur from the high-end block at other registers: myFogConstants2 is c9 here
	// and c15 there, myMeshOffset c11 here and c13 there. Constants laid out for one block
	// therefore can't be uploaded for the other. Both low-end passes share this block, so one
	// upload can serve the two.
	const char* const locLowEndConstants = "float4x4 myWorldToCamera : register(c0);\n"
										   "float4x4 myProjection : register(c4);\n"
										   "float4 myFogConstants : register(c8);\n"
										   "float4 myFogConstants2 : register(c9);\n"
										   "float4 myCameraPos : register(c10);\n"
										   "float4 myMeshOffset : register(c11);\n"
										   "float4 myWaveHeightsScaler : register(c12);\n"
										   "float4 myWindVector1 : register(c13);\n"
										   "float4 myWindVector2 : register(c14);\n"
										   "float4 myUVScaleAndOffset1 : register(c15);\n"
										   "float4 myWaterForward1 : register(c16);\n"
										   "float4 myWaterRight1 : register(c17);\n"
										   "float4 myUVScaleAndOffset2 : register(c18);\n"
										   "float4 myWaterForward2 : register(c19);\n"
										   "float4 myWaterRight2 : register(c20);\n"
										   "float4 myAlhaValues : register(c21);\n"
										   "float4 myFresnelValues : register(c22);\n"
										   "float4 myTanX : register(c23);\n"
										   "float4 myTanY : register(c24);\n";

	// The input semantics must match locLayout. The high-end and both low-end mains share this
	// output struct, though the low-end ones leave TEXCOORD4 to TEXCOORD7 at zero.
	const char* const locInput = "struct VSINPUT\n"
								 "{\n"
								 "\tfloat4 myPosition : POSITION;\n"
								 "\tfloat4 myColor : COLOR0;\n"
								 "};\n"
								 "struct VSOUT\n"
								 "{\n"
								 "\tfloat4 oPos : POSITION;\n"
								 "\tfloat oFog : FOG;\n"
								 "\tfloat4 oD0 : COLOR0;\n"
								 "\tfloat4 oD1 : COLOR1;\n"
								 "\tfloat4 oT0 : TEXCOORD0;\n"
								 "\tfloat4 oT1 : TEXCOORD1;\n"
								 "\tfloat4 oT2 : TEXCOORD2;\n"
								 "\tfloat4 oT3 : TEXCOORD3;\n"
								 "\tfloat4 oT4 : TEXCOORD4;\n"
								 "\tfloat4 oT5 : TEXCOORD5;\n"
								 "\tfloat4 oT6 : TEXCOORD6;\n"
								 "\tfloat4 oT7 : TEXCOORD7;\n"
								 "};\n";

	// The fog factor (1 near, the threshold fully fogged) and the height of
	// the two waves at a point (zero at the crests' foot, never negative),
	// scaled by the openness in the vertex colour's blue.
	const char* const locFogHelper = "float WaterFog(float aDistance)\n"
									 "{\n"
									 "\tfloat t = aDistance * myFogConstants.x + myFogConstants.y;\n"
									 "\tfloat f = t > 0.0 ? pow(t, myFogConstants2.z) : 0.0;\n"
									 "\treturn saturate(f * myFogConstants2.y + myFogConstants2.x);\n"
									 "}\n";
	// The cubic 2d^3 - 3d^2 + d is zero with slope 1 at both d = 0 and d = 1, so the wave runs on
	// smoothly where frac wraps. Its lowest value is about -0.0962 near d = 0.789, which the added
	// 0.09622787 lifts to zero; its peak near d = 0.211 becomes about 0.192. WaterProject uses x
	// and z only, so raising a point leaves its texture coordinates where they were.
	const char* const locWaveHelpers = "float WaterWaves(float4 aPoint, float4 aColor)\n"
								   "{\n"
								   "\tfloat2 d = frac(float2(dot(myWindVector1, aPoint), dot(myWindVector2, aPoint)));\n"
								   "\tfloat2 f = d * (d * (2.0 * d - 3.0) + 1.0) + 0.09622787;\n"
								   "\treturn (f.x * myWaveHeightsScaler.x + f.y * myWaveHeightsScaler.y) * aColor.b;\n"
								   "}\n"
								   "float2 WaterProject(float4 aPoint, float4 aForward, float4 aRight)\n"
								   "{\n"
								   "\treturn float2(dot(aPoint.xz, aForward.xz), dot(aPoint.xz, aRight.xz));\n"
								   "}\n";

	// The zeroed VSOUT gives a value to outputs the body doesn't write. The w of 1.0 in q matters
	// to WaterWaves: the dot product then adds each wind vector's w as a phase offset. The lookup
	// point starts equal to q and parts from it only in locHighEndWaves.
	const char* const locHighEndMainStart = "VSOUT main(VSINPUT vsin)\n"
											"{\n"
											"\tVSOUT vsout = (VSOUT) 0;\n"
											"\tfloat4 q = float4(vsin.myPosition.xyz + myMeshOffset.xyz, 1.0);\n"
											"\tfloat4 lookup = q;\n";
	// The height is taken once, from the unraised point, and used for both changes. The drawn
	// point goes up by it while the lookup point goes the other way by a share of it, so TEXCOORD4
	// differs from the drawn position where there are waves. This piece has to stand between the
	// start and the end of main, which reads both points.
	const char* const locHighEndWaves = "\tfloat raise = WaterWaves(q, vsin.myColor);\n"
										"\tq.y += raise;\n"
										"\tlookup.y -= raise * myZero_Half_Quarter.w;\n";
	// Layers 3 and 4 swap their two projections with .yx and take their offsets as .wz, so the
	// right-hand projection pairs with scale x and offset w. myHeliFoamParams is packed the other
	// way round from the scale-and-offset constants: scale in zw, offset in xy. The cloud shadow
	// factor 0.00025 is 1/4000, so with unit axes a point 2000 units from the centre along an axis
	// lands on 0 or 1 and the centre on 0.5. COLOR1 maps a direction's -1 to 1 onto the colour
	// range 0 to 1.
	const char* const locHighEndMainEnd =
		"\tfloat2 layer1 = WaterProject(q, myWaterForward, myWaterRight);\n"
		"\tfloat2 layer2 = WaterProject(q, myWaterForward2, myWaterRight2);\n"
		"\tfloat2 layer3 = WaterProject(q, myWaterForward3, myWaterRight3).yx;\n"
		"\tfloat2 layer4 = WaterProject(q, myWaterForward4, myWaterRight4).yx;\n"
		"\tvsout.oT0 = float4(layer1 * myUVScaleAndOffset1.xy + myUVScaleAndOffset1.zw,\n"
		"\t\tlayer3 * myUVScaleAndOffset3.xy + myUVScaleAndOffset3.wz);\n"
		"\tvsout.oT1 = float4(layer2 * myUVScaleAndOffset2.xy + myUVScaleAndOffset2.zw,\n"
		"\t\tlayer4 * myUVScaleAndOffset4.xy + myUVScaleAndOffset4.wz);\n"
		"\tvsout.oT5 = float4(layer1 * myFoamUVScaleAndOffset1.xy + myFoamUVScaleAndOffset1.zw,\n"
		"\t\tlayer1 * myFoamUVScaleAndOffset2.xy + myFoamUVScaleAndOffset2.zw);\n"
		"\tvsout.oT7 = float4(\n"
		"\t\tWaterProject(q, myWaveFoamMaskForward1, myWaveFoamMaskRight1) * myWaveFoamMaskScaleAndOffset1.xy\n"
		"\t\t\t+ myWaveFoamMaskScaleAndOffset1.zw,\n"
		"\t\tWaterProject(q, myWaveFoamMaskForward2, myWaveFoamMaskRight2) * myWaveFoamMaskScaleAndOffset2.xy\n"
		"\t\t\t+ myWaveFoamMaskScaleAndOffset2.zw);\n"
		"\tvsout.oT2 = float4(q.xz * myUVScaleAndOffsetDepth.xy, vsin.myColor.a, 1.0);\n"
		"\tfloat2 heli = float2(q.x * myHeliFoamParams.z + myHeliFoamParams.x, q.z * myHeliFoamParams.w + myHeliFoamParams.y);\n"
		"\tfloat3 toCentre = myCloudShadowCenter.xyz - q.xyz;\n"
		"\tvsout.oT6 = float4(heli, dot(toCentre, myCloudShadowOrto1.xyz) * 0.00025 + 0.5,\n"
		"\t\tdot(toCentre, myCloudShadowOrto2.xyz) * 0.00025 + 0.5);\n"
		"\tfloat3 toCamera = myCameraPos.xyz - q.xyz;\n"
		"\tfloat distance = length(toCamera);\n"
		"\tvsout.oT3 = float4(toCamera, distance);\n"
		"\tvsout.oD1 = float4(normalize(toCamera) * 0.5 + 0.5, 1.0);\n"
		"\tfloat4 view = mul(float4(q.xyz, 1.0), myWorldToCamera);\n"
		"\tvsout.oPos = mul(view, myProjection);\n"
		"\tvsout.oT4 = mul(mul(float4(lookup.xyz, 1.0), myWorldToCamera), myProjection);\n"
		"\tvsout.oD0 = vsin.myColor;\n"
		"\tvsout.oFog = WaterFog(distance);\n"
		"\treturn vsout;\n"
		"}\n";

	// Both low-end passes begin with this text, so they compute the same position for the same
	// vertex and constants, and the second pass lands on the first. It leaves q, toCamera, camera,
	// alpha and layer1 as locals for the piece that follows, so renaming one of them breaks that
	// piece.
	const char* const locLowEndMainStart = "VSOUT main(VSINPUT vsin)\n"
										   "{\n"
										   "\tVSOUT vsout = (VSOUT) 0;\n"
										   "\tfloat4 q = float4(vsin.myPosition.xyz + myMeshOffset.xyz, 1.0);\n"
										   "\tq.y += WaterWaves(q, vsin.myColor);\n"
										   "\tfloat3 toCamera = myCameraPos.xyz - q.xyz;\n"
										   "\tfloat3 camera = normalize(toCamera);\n"
										   "\tfloat alpha = saturate(vsin.myColor.a * myAlhaValues.x - myAlhaValues.y);\n"
										   "\tfloat2 layer1 = WaterProject(q, myWaterForward1, myWaterRight1) * myUVScaleAndOffset1.xy\n"
										   "\t\t+ myUVScaleAndOffset1.zw;\n"
										   "\tvsout.oPos = mul(mul(float4(q.xyz, 1.0), myWorldToCamera), myProjection);\n";
	// The x, y and z parts of TEXCOORD1 to TEXCOORD3 form a matrix by rows: its first column comes
	// from myTanY, its middle one points straight up and its third comes from myTanX.
	// myAlhaValues.z scales only the horizontal rows. The Fresnel base falls as camera.y rises
	// when myFresnelValues.z is positive: with x and z both 1, it is 1 at the horizon, 0.5 at
	// camera.y = 0.5 and 0 straight above. The saturate keeps the base of pow from going negative.
	const char* const locLowEndMain =
		"\tvsout.oT0 = float4(layer1, 0.0, 1.0);\n"
		"\tvsout.oT1 = float4(myTanY.x * myAlhaValues.z, 0.0, myTanX.x * myAlhaValues.z, camera.x);\n"
		"\tvsout.oT2 = float4(myTanY.y, 1.0, myTanX.y, camera.y);\n"
		"\tvsout.oT3 = float4(myTanY.z * myAlhaValues.z, 0.0, myTanX.z * myAlhaValues.z, camera.z);\n"
		"\tvsout.oFog = WaterFog(length(toCamera));\n"
		"\tfloat fresnel = pow(saturate(myFresnelValues.x - camera.y * myFresnelValues.z), myFresnelValues.y);\n"
		"\tvsout.oD0 = float4(fresnel, fresnel, fresnel, alpha);\n"
		"\tvsout.oD1 = float4(camera * 0.5 + 0.5, fresnel * 0.5 + 0.5);\n"
		"\treturn vsout;\n"
		"}\n";
	// Adds the second ripple layer and passes the depth alpha in all four parts of TEXCOORD2. The
	// fog output is a constant 1.0, the unfogged value, so this pass adds no fog of its own.
	const char* const locLowEndPass2Main =
		"\tfloat2 layer2 = WaterProject(q, myWaterForward2, myWaterRight2) * myUVScaleAndOffset2.xy\n"
		"\t\t+ myUVScaleAndOffset2.zw;\n"
		"\tvsout.oT0 = float4(layer1, 0.0, 1.0);\n"
		"\tvsout.oT1 = float4(layer2, 0.0, 1.0);\n"
		"\tvsout.oT2 = float4(alpha, alpha, alpha, alpha);\n"
		"\tvsout.oD0 = vsin.myColor;\n"
		"\tvsout.oD1 = float4(camera * 0.5 + 0.5, 1.0);\n"
		"\tvsout.oFog = 1.0;\n"
		"\treturn vsout;\n"
		"}\n";

	// Twelve bytes of position and four of colour, 16 per vertex. In B8G8R8A8 blue is the lowest
	// byte and alpha the highest, which decides what the shader reads as myColor.b and myColor.a.
	// The END_STREAM entry closes the list and must stay last.
	constexpr QR_VertexElement locLayout[] = {{0, QR_DXGI_R32G32B32_FLOAT, QR_SEMANTIC_POSITION, 0},
		{0, QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_COLOR, 0}, {QR_VertexElement::END_STREAM, 0, 0, 0}};

	// Declares its own VSINPUT and VSOUT, so it can't be joined with locInput, which defines the
	// same names. c8 and c9 are both there because WaterFog reads both fog constants.
	const char* const locTrail = "float4x4 myWorldToCamera : register(c0);\n"
								 "float4x4 myProjection : register(c4);\n"
								 "float4 myFogConstants : register(c8);\n"
								 "float4 myFogConstants2 : register(c9);\n"
								 "float4 myNoiseScale : register(c10);\n"
								 "struct VSINPUT\n"
								 "{\n"
								 "\tfloat4 myPosition : POSITION;\n"
								 "\tfloat4 myColor : COLOR0;\n"
								 "\tfloat2 myFoamUV : TEXCOORD0;\n"
								 "\tfloat2 myNoiseUV : TEXCOORD1;\n"
								 "};\n"
								 "struct VSOUT\n"
								 "{\n"
								 "\tfloat4 oPos : POSITION;\n"
								 "\tfloat oFog : FOG;\n"
								 "\tfloat4 oD0 : COLOR0;\n"
								 "\tfloat4 oT0 : TEXCOORD0;\n"
								 "\tfloat4 oT1 : TEXCOORD1;\n"
								 "};\n";
	// Fog distance is the length of the view-space position, so no camera position is needed among
	// the constants; this holds as long as myWorldToCamera only rotates and moves. There is no
	// wave displacement here, so strips are drawn at the height their vertices carry.
	const char* const locTrailMain = "VSOUT main(VSINPUT vsin)\n"
								 "{\n"
								 "\tVSOUT vsout = (VSOUT) 0;\n"
								 "\tfloat4 view = mul(float4(vsin.myPosition.xyz, 1.0), myWorldToCamera);\n"
								 "\tvsout.oPos = mul(view, myProjection);\n"
								 "\tvsout.oD0 = vsin.myColor;\n"
								 "\tvsout.oT0 = float4(vsin.myFoamUV, 0.0, 1.0);\n"
								 "\tvsout.oT1 = float4(vsin.myNoiseUV * myNoiseScale.x, 0.0, 1.0);\n"
								 "\tvsout.oFog = WaterFog(length(view.xyz));\n"
								 "\treturn vsout;\n"
								 "}\n";

	// The two texture coordinate entries differ only in their last number, the semantic index,
	// which ties them to TEXCOORD0 (foam) and TEXCOORD1 (noise) in locTrail. A vertex is 12 + 4 +
	// 8 + 8 = 32 bytes.
	constexpr QR_VertexElement locTrailLayout[] = {{0, QR_DXGI_R32G32B32_FLOAT, QR_SEMANTIC_POSITION, 0},
		{0, QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_COLOR, 0}, {0, QR_DXGI_R32G32_FLOAT, QR_SEMANTIC_TEXCOORD, 0},
		{0, QR_DXGI_R32G32_FLOAT, QR_SEMANTIC_TEXCOORD, 1}, {QR_VertexElement::END_STREAM, 0, 0, 0}};
}

std::string TV3D_WaterShaderText::HighEnd(bool aWavesFlag)
{
	// The leading std::string makes the chain work, since two plain character pointers can't be
	// added. The parentheses are needed as well, because + binds tighter than the conditional.
	// Without waves WaterWaves is still defined but not called, and TEXCOORD4 equals the output
	// position.
	return std::string(locHeader) + locHighEndConstants + locInput + locFogHelper + locWaveHelpers + locHighEndMainStart
		+ (aWavesFlag ? locHighEndWaves : "") + locHighEndMainEnd;
}

std::string TV3D_WaterShaderText::LowEnd()
{
	// Reads constants by the low-end register numbers, although its input vertices are the same as
	// the high-end shader's.
	return std::string(locHeader) + locLowEndConstants + locInput + locFogHelper + locWaveHelpers + locLowEndMainStart + locLowEndMain;
}

std::string TV3D_WaterShaderText::LowEndPass2()
{
	return std::string(locHeader) + locLowEndConstants + locInput + locFogHelper + locWaveHelpers + locLowEndMainStart + locLowEndPass2Main;
}

const QR_VertexElement* TV3D_WaterShaderText::Layout()
{
	// Points to a constant array that lasts as long as the program; the caller must not free it.
	return locLayout;
}

std::string TV3D_WaterShaderText::Trail()
{
	// Leaves out locWaveHelpers, whose wind and wave constants locTrail doesn't declare; joining
	// it would stop the text from compiling.
	return std::string(locHeader) + locTrail + locFogHelper + locTrailMain;
}

const QR_VertexElement* TV3D_WaterShaderText::TrailLayout()
{
	return locTrailLayout;
}
