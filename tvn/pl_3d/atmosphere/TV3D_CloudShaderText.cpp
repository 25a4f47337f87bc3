// The clouds vertex shader as HLSL text, the same on every renderer type.
// Registers: c0..c3 world to camera, c4..c7 the projection, c8 the fog
// constants (z 1 for the view's w, w 256 for the corner index), c9..c12 the
// four corner offsets of the noise, c13 the camera position. The corner
// index arrives as a B8G8R8A8 colour whose second byte reads as .y.
#include "TV3D_CloudsManager.h"

const char* TV3D_CloudsManager::GetShaderText()
{
	return "HLSL(vs_2_0, main)\n"
		   "float4x4 myWorldToCamera : register(c0);\n"
		   "float4x4 myProjection : register(c4);\n"
		   "float4 myFogConstants : register(c8);\n"
		   "float4 myNoiseUV[4] : register(c9);\n"
		   "float4 myCameraPos : register(c13);\n"
		   "struct VSINPUT\n"
		   "{\n"
		   "\tfloat3 myPosition : POSITION;\n"
		   "\tfloat4 myColor : COLOR0;\n"
		   "\tfloat2 myShapeUV : TEXCOORD0;\n"
		   "\tfloat2 myNoiseUV : TEXCOORD1;\n"
		   "\tfloat4 myCorner : TEXCOORD2;\n"
		   "\tfloat4 myShapeFactors : TEXCOORD3;\n"
		   "};\n"
		   "struct VSOUT\n"
		   "{\n"
		   "\tfloat4 oPos : POSITION;\n"
		   "\tfloat4 oD0 : COLOR0;\n"
		   "\tfloat4 oT0 : TEXCOORD0;\n"
		   "\tfloat4 oT1 : TEXCOORD1;\n"
		   "\tfloat4 oT2 : TEXCOORD2;\n"
		   "\tfloat4 oT3 : TEXCOORD3;\n"
		   "};\n"
		   "VSOUT main(VSINPUT vsin)\n"
		   "{\n"
		   "\tVSOUT vsout = (VSOUT) 0;\n"
		   "\tfloat4 view = mul(float4(vsin.myPosition, 1.0), myWorldToCamera);\n"
		   "\tview.w = myFogConstants.z;\n"
		   "\tvsout.oPos = mul(view, myProjection);\n"
		   "\tvsout.oD0 = vsin.myColor;\n"
		   "\tvsout.oT0 = float4(vsin.myShapeUV, 0.0, 0.0);\n"
		   "\tint corner = (int) min(vsin.myCorner.y * myFogConstants.w, 3.0);\n"
		   "\tvsout.oT1 = float4(vsin.myNoiseUV + myNoiseUV[corner].xy, 0.0, 0.0);\n"
		   "\tvsout.oT2 = vsin.myShapeFactors;\n"
		   "\tvsout.oT3 = float4(myCameraPos.xyz - vsin.myPosition, 0.0);\n"
		   "\treturn vsout;\n"
		   "}\n";
}
