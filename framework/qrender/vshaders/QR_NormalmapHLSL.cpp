// The normal-map program in HLSL: the same lines as the assembly form of
// QR_D3DVS_Normalmap.cpp, one statement per instruction group, with the
// registers named ("temp4f0" .. "temp4f4" for r0-r4, "transfXYZReg",
// "transfNormalReg", "transfTanXReg", "transfTanYReg" for r9, r8, r6, r5).
// Constants bind with "packoffset" on device generation 10, "register"
// otherwise; Direct3D 10 (renderer type 2) gets a "cbuffer cb1_static".
#include "QR_D3DVS_Assembly.h"
#include "QR_D3DVS_Normalmap.h"
#include "QR_VertexFormat.h"

namespace
{
	// Indexed by bone number while skinning and by matrix column in the dot products, so neither
	// index may pass 3.
	const char* const ourNMHLSLComponents[4] = {"x", "y", "z", "w"};
	// Runs parallel to myOutputCodes: the screen output loop uses one index for both the code and
	// the register name.
	const char* const ourNMHLSLRegisters[QR_VSOUT_REGISTER_COUNT] = {
		"oD0", "oD1", "oT0", "oT1", "oT2", "oT3", "oT4", "oT5", "oT6", "oT7"};

	// Matrix columns of a float4x3 / float4x2 constant, element by element:
	// glslang's HLSL front end fails on multi-element matrix swizzles.
	QC_Str<char> PrivColumn(const char* aMatrix, s32 aColumn, s32 aRows)
	{
		// With "myCamToWorldSpace", column 0 and 3 rows this gives "float3(myCamToWorldSpace._m00,
		// myCamToWorldSpace._m10, myCamToWorldSpace._m20)". Four rows add the translation element,
		// so the other operand of the dot product then needs a w.
		QC_Str<char> column;
		column.Format("float%d(", aRows);
		for (s32 row = 0; row < aRows; ++row)
		{
			QC_Str<char> element;
			element.Format("%s%s._m%d%d", row ? ", " : "", aMatrix, row, aColumn);
			column += element.GetText();
		}
		column += ")";
		return column;
	}
}

// Appends to a local text in the order the HLSL needs it: constants, inputs, fog function, then
// main with the transform first, because the later outputs read the transf registers. Flags taken
// from the key and the variant decide which lines are written, so a declaration and the lines
// using it must stay under matching conditions.
void QR_D3DVS_NM_CompiledVertexShader::WriteHLSLSource(s32 aVariant, QR_ShaderText& aTextOut) const
{
	const QR_VertexShaderKey& key = myKey;
	const QR_VertexShaderSettings& settings = QR_VertexShaderSettings::ourSettings;
	QR_ShaderText text;
	const QR_ShaderRegisterBases bases = ComputeRegisterBases(aVariant);
	const s32 W = bases.myWindBase;
	const s32 L = bases.myLightBase;
	const s32 T = bases.myTextureBase;
	const s32 B = bases.myBoneBase;
	const bool d3d10Flag = settings.myRendererType == 2;
	const char* binding = settings.myDeviceGeneration == 10 ? "packoffset" : "register";
	const bool uncompressedFlag = (key.myFlags & QR_VSKEY_UNCOMPRESSED) != 0;
	const bool windFlag = (key.myFlags & QR_VSKEY_WIND) != 0;
	const bool fillFlag = (key.myFlags & QR_VSKEY_FILLLIGHTINAMBPASS) != 0;
	// Packed vertices (every mode unless uncompressed) carry the normal as
	// bytes and the texture coordinates as 16-bit values; only mode 1 packs
	// the position too.
	const bool packedFlag = !uncompressedFlag && (key.myFlags & QR_VSKEY_PACKED_ALLOWED);
	const bool lightFlag = aVariant >= VARIANT_DIRECTIONAL && aVariant < NM_VARIANT_COUNT;
	const s32 light = GetLightRegister();
	// Null means the key does not ask for that output; callers test the result before writing any
	// line for it.
	auto out = [&](u32 aCode, s32 anIndex = 0) { return GetOutputRegister(aCode, anIndex); };
	auto declare = [&](const char* aType, const char* aName, s32 aRegister) {
		text.Append("\t%s %s : %s(c%d); \n", aType, aName, binding, aRegister);
	};

	// What the declarations make available (the assembly header decides).
	QR_ShaderText unused;
	// Called for its returned input flags; the assembly text it writes is dropped. Taking the
	// flags from there keeps both forms agreed on which vertex elements exist.
	const QR_AsmInputs in = QR_WriteAsmHeader(key, 9, true, unused);

	// Constants.
	text.AppendText(d3d10Flag ? "cbuffer cb1_static { \n" : "// cb1_static \n");
	declare("float4", "ourZeroTwoOneHalf", 0);
	declare("float4", "ourScaleAndFog1", 1);
	declare("float4", "ourScaleSmallAndFog2", 2);
	// A float4x4 fills four registers, so the fixed constants take c0 to c6.
	declare("float4x4", "ourProjection", 3);
	if (windFlag)
	{
		declare("float4", "myWindConst1", W);
		declare("float4", "myWindConst2", W + 1);
		declare("float4", "myWindConst3", W + 2);
	}
	if (aVariant >= 0 && (lightFlag || fillFlag))
	{
		// Declared for the light variants even without a fill light, because the light pass reads
		// its alpha as the overbright value.
		declare("float4", "myFillLightDirAndOverbright", L);
		if (fillFlag)
			declare("float4", "myFillLightColor", L + 1);
		if (lightFlag)
		{
			declare("float4", "myLightDirOrPosAndInvRadius", light);
			declare("float4", "myLightRGB", light + 1);
			if (aVariant == VARIANT_PROJECTED)
				declare("float4x3", "myLightProjectionMatrix", light + 2);
		}
	}
	// The texture constants are packed from T without gaps, so the order of these blocks fixes the
	// registers. With both sets animated and a world block, myUV0Transform is at T, myUV0InvRotate
	// at T+2, myUV1Transform at T+5 and myCamToWorldSpace at T+7. Adding or moving a block shifts
	// what follows it.
	s32 next = T;
	if (aVariant == SPECIAL_WSPOSANDWSNORMAL)
		declare("float4x3", "myCamToWorldMatrix", T);
	else if (aVariant >= 0)
	{
		if (IsSet0Animated())
		{
			declare("float4x2", "myUV0Transform", next);
			declare("float4x3", "myUV0InvRotate", next + 2);
			// Two registers for the float4x2 and three for the float4x3.
			next += 5;
		}
		if (IsSet1Animated())
		{
			declare("float4x2", "myUV1Transform", next);
			next += 2;
		}
		if (NeedsWorldBlock())
		{
			declare("float4x3", "myCamToWorldSpace", next);
			next += 3;
		}
		// Walks the outputs in key order, so that order also decides which of these constants
		// comes first.
		for (u32 code : key.myOutputCodes)
			if (code == QR_VSOUT_WORLDPOSUV01)
			{
				declare("float4x3", "myWorldUV01Matrix", next);
				declare("float4", "myWorldUV01InvMapSize", next + 3);
				next += 4;
			}
			else if (code == QR_VSOUT_DISTANCEFADE)
				declare("float4", "myDistanceFade", next++);
	}
	// GetBoneCapacity sizes the array from its base register and the constant registers available.
	// Rigid meshes use element 0.
	text.Append("\tfloat4x3 myBones[%d] : %s(c%d); \n", GetBoneCapacity(B, settings.myConstantRegisters), binding, B);
	if (d3d10Flag)
		text.AppendText("}; \n");

	// Inputs.
	text.AppendText("struct VSINPUT \n{ \n");
	// The second test keeps a too large stream count from reading past the format array.
	for (u32 s = 0; s < key.myStreamCount && s < QR_VertexShaderKey::MAX_STREAMS; ++s)
	{
		const u32 format = key.myStreamFormats[s];
		if (format & (QR_VERTEXFLAG_XYZ | QR_VERTEXFLAG_XYZRHW))
			text.AppendText("\tfloat4 myPos : POSITION; \n");
		if (format & QR_VERTEXFLAG_WEIGHTS_MASK)
			text.AppendText("\tfloat4 myWeights : BLENDWEIGHT; \n");
		if (format & QR_VERTEXFLAG_INDICES)
			text.AppendText("\tfloat4 myBoneIndices : BLENDINDICES; \n");
		if (format & QR_VERTEXFLAG_NORMAL)
			text.AppendText("\tfloat3 myNormal : NORMAL; \n");
		if ((format & QR_VERTEXFLAG_COLOR) && in.myColorFlag)
			text.AppendText("\tfloat4 myDiffuse : COLOR0; \n");
		if (format & (QR_VERTEXFLAG_COLOR2 | QR_VERTEXFLAG_COLOR3))
			text.AppendText("\tfloat4 myTanspace : COLOR1; \n");
		// Bits 6 to 9 of the format hold the number of texture sets: a value of 2 there declares
		// TEXCOORD0 and TEXCOORD1.
		for (u32 set = 0; set < ((format >> 6) & 15); ++set)
			text.Append("\tfloat2 myTexcoord%u : TEXCOORD%u; \n", set, set);
	}
	text.AppendText("}; \n");
	// lit() returns in z the power of its second argument, or 0 when that argument is negative, so
	// the scaled distance cannot feed a negative base to the exponent. With fogC1 (-0.01, 1) and
	// thresInvThresExp (0, 1, 2), a distance of 50 gives 0.5, then 0.25; a distance of 200 gives
	// 0.
	if (key.myFogFlag)
		text.AppendText("float fog(float dist, float2 fogC1, float3 thresInvThresExp) \n{ \n"
						"\tfloat temp = dist * fogC1.x + fogC1.y; \n"
						"\ttemp = lit(temp, temp, thresInvThresExp.z).z; \n"
						"\treturn temp * thresInvThresExp.y + thresInvThresExp.x; \n} \n");

	// Clearing vsout gives a defined value to components no later line writes, such as zw of a
	// register that carries one texture set.
	text.AppendText("// Code start \nVSOUT main(VSINPUT vsin) \n{ \n\tVSOUT vsout = (VSOUT) 0; \n");
	text.AppendText("\tfloat4 temp4f0, temp4f1, temp4f2, temp4f3, temp4f4; \n");
	text.AppendText("\tfloat4 transfXYZReg = 0, transfNormalReg = 0, transfTanXReg = 0, transfTanYReg = 0; \n");
	const char* color = d3d10Flag ? "vsin.myDiffuse.zyxw" : "vsin.myDiffuse";

	// Position, normal and tangent (handedness in w).
	const char* P = "vsin.myPos";
	// From here on P names the position to read, so skinning, the rigid transform and the wind all
	// see the unscaled value. The scale multiplies w as well, and the bone matrices use w for
	// their translation, so the stored w has to come out as 1.
	if (packedFlag && key.myCompressionMode == 1 && in.myPositionFlag)
	{
		text.Append("\tfloat4 pos = vsin.myPos * %s; \n",
			(key.myFlags & QR_VSKEY_FINE_POSITIONS) ? "ourScaleSmallAndFog2.w" : "ourScaleAndFog1.x");
		P = "pos";
	}
	if (in.myNormalFlag)
	{
		// Maps 0..1 to a signed range: with y = 2 and z = 1, an input of 0 gives -1 and 0.5 gives
		// 0. The components are reversed on Direct3D 9 here, while the vertex colour is reversed
		// on Direct3D 10, so the two choices cannot share one swizzle.
		if (packedFlag)
			text.Append("\tfloat3 normal  = (vsin.myNormal.%s * ourZeroTwoOneHalf.y) - ourZeroTwoOneHalf.z; \n",
				d3d10Flag ? "xyz" : "zyx");
		else
			text.AppendText("\tfloat3 normal  = vsin.myNormal.xyz; \n");
	}
	else
		text.AppendText("\tfloat3 normal  = float3(0, 0, 0); \n");
	// The tangent is unpacked from bytes whether or not the rest of the vertex is packed. Without
	// one, xyz is zero, which makes the binormal zero too, and w is 1.
	if (in.myColor2Flag)
		text.Append("\tfloat4 tanXReg = (vsin.myTanspace.%s * ourZeroTwoOneHalf.y) - ourZeroTwoOneHalf.z; \n",
			d3d10Flag ? "xyzw" : "zyxw");
	else
		text.AppendText("\tfloat4 tanXReg = float4(0, 0, 0, 1); \n");

	// Transform: position, normal, tangent, binormal.
	auto writeBinormal = [&]() {
		// Reads the transformed normal and tangent, so it has to follow the lines that complete
		// both. The sign in tanXReg.w flips the binormal on mirrored texture mapping.
		text.Append("\t%s.xyz = cross(%s.xyz, %s.xyz) * %s.w; \n", "transfTanYReg", "transfNormalReg", "transfTanXReg", "tanXReg");
	};
	if (in.myPositionFlag)
	{
		s32 positionBones = 0;
		s32 normalBones = 0;
		QR_GetSkinBones(key, positionBones, normalBones);
		// Without an index element there is nothing to pick bones with, so such a mesh takes the
		// rigid path even if the key gives it bones.
		const bool skinnedFlag = positionBones > 0 && in.myIndicesFlag;
		if (!skinnedFlag)
		{
			text.AppendText("\t// Transform rigid \n");
			text.Append("\ttransfXYZReg.xyz = mul(%s, myBones[0]); \n", P);
			// The float3x3 cast drops the translation row, which must not move a direction.
			text.AppendText("\ttransfNormalReg.xyz = mul(normal, (float3x3) myBones[0]); \n");
			text.AppendText("\ttransfTanXReg.xyz = mul(tanXReg.xyz, (float3x3) myBones[0]); \n");
			writeBinormal();
		}
		else
		{
			text.Append("\t// Transform skinned(numBoneWeights: %d, numNormalWeights: %d) \n", positionBones, normalBones);
			// Declared in the skinned branch alone; the wind lines may name boneIndex just when
			// skinnedFlag is set.
			text.AppendText("\tint boneIndex; \n");
			const bool packedWeightsFlag = !uncompressedFlag && positionBones > 1 && key.myCompressionMode == 1;
			for (s32 i = 0; i < positionBones; ++i)
			{
				const char* c = ourNMHLSLComponents[i];
				QC_Str<char> weight;
				if (packedWeightsFlag)
				{
					// The weight stays in temp4f0.w for the whole pass of the loop. The lines
					// below write temp4f0.xyz and must leave w alone until the position has been
					// weighted.
					text.Append("\ttemp4f0.w = vsin.myWeights.%s * ourScaleAndFog1.y; \n", c);
					weight = "temp4f0.w";
				}
				else
					weight.Format("vsin.myWeights.%s", c);
				// The indices address registers; a bone takes three.
				text.Append("\tboneIndex = (int) vsin.myBoneIndices.%s / 3; \n", c);
				// Normal and tangent may blend fewer bones than the position does; the first
				// normalBones of the same weights are used.
				if (i < normalBones)
				{
					// With three normal bones, the first starts the sums in temp4f3 and temp4f4,
					// the second adds to them and the third writes the totals to transfNormalReg
					// and transfTanXReg.
					const bool lastNormalFlag = i == normalBones - 1;
					if (normalBones == 1)
					{
						// A single bone is applied at full strength, without reading a weight.
						text.AppendText("\ttransfNormalReg.xyz = mul(normal, (float3x3) myBones[boneIndex]); \n");
						text.AppendText("\ttransfTanXReg.xyz = mul(tanXReg.xyz, (float3x3) myBones[boneIndex]); \n");
					}
					else
					{
						text.AppendText("\ttemp4f0.xyz = mul(normal, (float3x3) myBones[boneIndex]); \n");
						text.AppendText("\ttemp4f1.xyz = mul(tanXReg.xyz, (float3x3) myBones[boneIndex]); \n");
						if (i == 0)
						{
							text.Append("\ttemp4f3.xyz = temp4f0.xyz * %s; \n", weight.GetText());
							text.Append("\ttemp4f4.xyz = temp4f1.xyz * %s; \n", weight.GetText());
						}
						else
						{
							text.Append("\t%s.xyz = temp4f0.xyz * %s + temp4f3.xyz; \n", lastNormalFlag ? "transfNormalReg" : "temp4f3", weight.GetText());
							text.Append("\t%s.xyz = temp4f1.xyz * %s + temp4f4.xyz; \n", lastNormalFlag ? "transfTanXReg" : "temp4f4", weight.GetText());
						}
					}
					if (lastNormalFlag)
						writeBinormal();
				}
				if (positionBones == 1)
					text.Append("\ttransfXYZReg.xyz = mul(%s, myBones[boneIndex]); \n", P);
				else
				{
					// Reuses temp4f0.xyz, so the normal lines of this bone must come first. The
					// position sum is kept apart in temp4f2.
					text.Append("\ttemp4f0.xyz = mul(%s, myBones[boneIndex]); \n", P);
					if (i == 0)
						text.Append("\ttemp4f2.xyz = temp4f0.xyz * %s; \n", weight.GetText());
					else
						text.Append("\t%s.xyz = temp4f0.xyz * %s + temp4f2.xyz; \n", i == positionBones - 1 ? "transfXYZReg" : "temp4f2", weight.GetText());
				}
			}
		}

		// The phase comes from the position before the bones, so neighbouring vertices sway
		// slightly out of step. frac and abs turn it into a triangle wave: a phase of 3.25 gives
		// 0.25, then -0.5, then half of myWindConst2.w; a phase of 3.5 gives no sway.
		if (windFlag && in.myNormalFlag)
		{
			text.AppendText("\t// Wind \n");
			text.AppendText("\ttemp4f1.x = length(myWindConst1.xyz); \n");
			text.Append("\ttemp4f1.x += dot(%s.xyz, myWindConst2.xyz); \n", P);
			text.AppendText("\ttemp4f1.x = temp4f1.x * myWindConst1.w; \n");
			text.AppendText("\ttemp4f1.y = frac(temp4f1.x); \n");
			text.AppendText("\ttemp4f1.z = temp4f1.y * 2.0 - 1.0; \n");
			text.AppendText("\ttemp4f1.y = abs(temp4f1.z) * myWindConst2.w; \n");
			if (in.myColorFlag)
			{
				// The vertex colour holds the sway direction, mapped from 0..1 to -1..1. A vector
				// shorter than 0.5 is zeroed by the step, so vertices painted near mid grey stay
				// in place.
				text.Append("\ttemp4f0.xyz = %s.xyz * 2.0 - 1.0; \n", color);
				text.AppendText("\ttemp4f0.w = length(temp4f0.xyz); \n");
				text.AppendText("\ttemp4f0.xyzw *= step(0.5, temp4f0.w); \n");
			}
			else
				text.AppendText("\ttemp4f0.xyzw = float4(0, 1, 0, 1); \n");
			// After the skinning loop boneIndex holds the last bone, so the first one is fetched
			// again to turn the sway direction.
			if (skinnedFlag)
				text.AppendText("\tboneIndex = (int) vsin.myBoneIndices.x / 3; \n");
			text.Append("\ttemp4f2.xyz = mul(temp4f0.xyz, (float3x3) myBones[%s]); \n", skinnedFlag ? "boneIndex" : "0");
			text.AppendText("\ttransfXYZReg.xyz = transfXYZReg.xyz + temp4f2.xyz * temp4f1.y; \n");
			// temp4f0.w is the length of the sway direction, so a vertex that does not move keeps
			// the direction of its normal. The position line has to come first because it needs
			// the wave without this factor.
			text.AppendText("\ttemp4f1.y = temp4f1.y * temp4f0.w; \n");
			text.AppendText("\ttemp4f2.xyz = transfNormalReg.xyz + myWindConst3.xyz * temp4f1.y; \n");
			text.AppendText("\ttransfNormalReg.xyz = normalize(temp4f2.xyz); \n");
		}
		// The transforms write xyz alone, leaving w at its initial 0. It must be 1 before the
		// projection and before the later products with four-row matrices, or their translation
		// would be lost.
		text.AppendText("\ttransfXYZReg.w = 1; \n\tvsout.oPos = mul(transfXYZReg, ourProjection); \n");
	}
	else
	{
		// No bones and no projection apply here: the position is passed on as stored, and the
		// normal and tangent registers keep their initial zeros.
		text.AppendText("\ttransfXYZReg = vsin.myPos; \n");
		text.AppendText("\tvsout.oPos = vsin.myPos; \n");
	}

	// Special variants.
	if (aVariant == SPECIAL_VCOL)
	{
		text.AppendText("\t// Special config (vertex.color and texcoord0) \n");
		if (in.myColorFlag)
			text.Append("\tvsout.oD0 = %s; \n", color);
		else
			text.AppendText("\tvsout.oD0 = float4(1, 1, 1, 1); \n");
		if (in.myFirstStreamSets > 0)
			text.AppendText(packedFlag ? "\tvsout.oT0.xy = vsin.myTexcoord0.xy * ourScaleAndFog1.yy; \n"
									   : "\tvsout.oT0.xy = vsin.myTexcoord0.xy; \n");
	}
	else if (aVariant == SPECIAL_WSPOSANDWSNORMAL)
	{
		text.AppendText("\t// Special config (worldspace pos and normal) \n");
		// transfXYZReg carries w = 1 for a transformed position, so the translation applies; the
		// normal is turned by the 3x3 part.
		text.AppendText("\tvsout.oT0.xyz = mul(transfXYZReg, myCamToWorldMatrix); \n");
		text.AppendText("\tvsout.oT1.xyz = mul(transfNormalReg.xyz, (float3x3) myCamToWorldMatrix); \n");
		text.AppendText("\tvsout.oD0 = float4(1, 1, 1, 1); \n");
	}
	else
	{
		// Fog.
		if (key.myFogFlag)
		{
			text.AppendText("\t// Fog \n");
			// A transformed position is relative to the camera, so its length is the viewing
			// distance. A position passed through unchanged has just its z to offer as depth.
			if (in.myPositionFlag)
				text.AppendText("\tvsout.oFog = fog(length(transfXYZReg.xyz), ourScaleAndFog1.zw, ourScaleSmallAndFog2.xyz); \n");
			else
				text.AppendText("\tvsout.oFog = fog(transfXYZReg.z, ourScaleAndFog1.zw, ourScaleSmallAndFog2.xyz); \n");
		}

		// Vertex colour.
		if (const char* r = out(QR_VSOUT_VERTEXCOLOR))
		{
			// With wind the colour's rgb is a sway direction and must not tint the mesh, so white
			// is written and the stored alpha kept.
			if (in.myColorFlag && windFlag)
			{
				text.Append("\tvsout.%s.rgb = float3(1, 1, 1); \n", r);
				text.Append("\tvsout.%s.a = %s.a; \n", r, color);
			}
			else if (in.myColorFlag)
				text.Append("\tvsout.%s = %s; \n", r, color);
			else
				text.Append("\tvsout.%s = float4(1, 1, 1, 1); \n", r);
		}

		// Texture sets.
		const char* S = packedFlag ? "ourScaleAndFog1.y" : "1.0";
		const char* uv0Registers[3] = {};
		// One texture set can feed up to three registers, each getting the same coordinates.
		const s32 uv0Count = GetUV0OutputRegisters(uv0Registers);
		if (uv0Count > 0 && in.myFirstStreamSets > 0)
		{
			if (!IsSet0Animated())
			{
				for (s32 n = 0; n < uv0Count; ++n)
					text.Append("\tvsout.%s.xy = vsin.myTexcoord0.xy * %s; \n", uv0Registers[n], S);
			}
			else
			{
				text.Append("\ttemp4f0.xy = vsin.myTexcoord0.xy * %s; \n", S);
				// A z of 1 brings in the third matrix row as the scroll offset: an identity matrix
				// with the offset (0.1, 0) moves (0.25, 0.5) to (0.35, 0.5).
				text.AppendText("\ttemp4f0.z = 1; \n");
				text.AppendText("\ttemp4f1.xy = mul(temp4f0.xyz, (float3x2) myUV0Transform); \n");
				for (s32 n = 0; n < uv0Count; ++n)
					text.Append("\tvsout.%s.xy = temp4f1.xy; \n", uv0Registers[n]);
			}
		}
		const char* uv1 = out(QR_VSOUT_UV1);
		// Must be chosen before uv1 falls back to the shared register. A register of its own takes
		// set 1 in xy; the shared one has set 0 in xy, so set 1 goes to zw.
		const char* uv1Half = uv1 ? "xy" : "zw";
		if (!uv1)
			uv1 = out(QR_VSOUT_UV0AND1);
		if (uv1 && in.myFirstStreamSets > 0)
		{
			// A mesh with one texture set uses set 0 for both.
			const s32 set1 = in.myFirstStreamSets >= 2 ? 1 : 0;
			if (!IsSet1Animated())
				text.Append("\tvsout.%s.%s = vsin.myTexcoord%d.xy * %s; \n", uv1, uv1Half, set1, S);
			else
			{
				text.Append("\ttemp4f0.xy = vsin.myTexcoord%d.xy * %s; \n", set1, S);
				text.AppendText("\ttemp4f0.z = 1; \n");
				text.AppendText("\ttemp4f1.xy = mul(temp4f0.xyz, (float3x2) myUV1Transform); \n");
				text.Append("\tvsout.%s.%s = temp4f1.xy; \n", uv1, uv1Half);
			}
		}

		// World block.
		if (NeedsWorldBlock())
		{
			// The camera sits at the origin of this space, so the negated position points from the
			// vertex to it. Turning it by the 3x3 part gives the world direction.
			if (const char* r = out(QR_VSOUT_WSCAMERAVECTOR))
				text.Append("\tvsout.%s.xyz = mul(-transfXYZReg.xyz, (float3x3) myCamToWorldSpace); \n", r);
			const char* rows[3] = {out(QR_VSOUT_TANTOWORLD33XAXIS), out(QR_VSOUT_TANTOWORLD33YAXIS), out(QR_VSOUT_TANTOWORLD33ZAXIS)};
			// The matrix is written when all three rows have a register. Each row is one frame
			// axis turned to world space: a dot product with matrix column c gives its component
			// c.
			if (rows[0] && rows[1] && rows[2])
			{
				const char* const frame[3] = {"transfTanXReg", "transfTanYReg", "transfNormalReg"};
				for (s32 row = 0; row < 3; ++row)
					for (s32 c = 0; c < 3; ++c)
						text.Append("\tvsout.%s.%s = dot(%s.xyz, %s); \n", rows[row], ourNMHLSLComponents[c], frame[row],
							PrivColumn("myCamToWorldSpace", c, 3).GetText());
			}
			if (const char* r = out(QR_VSOUT_WSREFLECTIONVECTOR))
			{
				text.AppendText("\ttemp4f0.xyz = reflect(transfXYZReg.xyz, transfNormalReg.xyz); \n");
				text.Append("\tvsout.%s.xyz = mul(temp4f0.xyz, (float3x3) myCamToWorldSpace); \n", r);
			}
		}

		// Screen, world-position and distance-fade outputs.
		const s32 lastScreen = GetLastScreenOutput();
		// The index picks both the output code and its register, so codes handled elsewhere fall
		// through to the default. A negative last index writes nothing.
		for (s32 r = 0; r <= lastScreen; ++r)
		{
			const char* reg = ourNMHLSLRegisters[r];
			switch (key.myOutputCodes[r])
			{
			case QR_VSOUT_SCREENSPACEUV01:
				text.AppendText("\ttemp4f0 = mul(transfXYZReg, ourProjection); \n");
				// Leaves the divide by w to the reader of the output: xy becomes x + w and y + w,
				// and w becomes 2w. With x = 1 and w = 4 that is 5 / 8 = 0.625, the same as 0.25 *
				// 0.5 + 0.5.
				text.AppendText("\ttemp4f1 = temp4f0.xyww; \n\ttemp4f1.w = temp4f1.w + temp4f1.w; \n"
								"\ttemp4f1.xy = temp4f1.xy + temp4f0.w; \n");
				text.Append("\tvsout.%s = temp4f1; \n", reg);
				break;
			case QR_VSOUT_WORLDPOSUV01:
				text.AppendText("\t// Worldpos UV [0,1] \n");
				text.AppendText("\ttemp4f0.xyz = mul(transfXYZReg, myWorldUV01Matrix); \n");
				// The map lies in the world's xz plane: x = 512 with an inverse size of 1/1024
				// gives 0.5.
				text.Append("\tvsout.%s.xy = temp4f0.xz * myWorldUV01InvMapSize.xy; \n", reg);
				break;
			case QR_VSOUT_DISTANCEFADE:
				text.AppendText("\t// Distancefade UV [0,1] \n");
				// A linear ramp clamped to 0..1: with the constants -0.01 and 2, it is 1 up to a
				// distance of 100, 0.5 at 150 and 0 from 200 on.
				text.AppendText("\ttemp4f0.x = length(transfXYZReg.xyz) * myDistanceFade.x + myDistanceFade.y; \n");
				text.Append("\tvsout.%s = saturate(temp4f0.xxxx); \n", reg);
				break;
			default:
				break;
			}
		}

		// Fill light.
		if (fillFlag)
		{
			// Writes all of oT1 after the texture outputs, replacing what they put there, so a key
			// with a fill light needs that register free. Surfaces facing away get 0 through the
			// max.
			text.AppendText("\t// Fill light (always to oT1) \n");
			text.AppendText("\ttemp4f0 = max(dot(myFillLightDirAndOverbright.xyz, transfNormalReg.xyz), 0); \n");
			text.AppendText("\tvsout.oT1 = temp4f0 * myFillLightColor; \n");
		}

		if (aVariant == VARIANT_AMBIENT)
		{
			text.AppendText("\t// Ambience pass color output \n");
			if (key.myDiffuseMode == 3 && in.myColorFlag)
				text.Append("\tvsout.oD0 = %s; \n", color);
			else
				text.AppendText("\tvsout.oD0 = 1; \n");
			text.AppendText("\tvsout.oD1 = 0; \n");
		}
		else
			WriteHLSLLightPassPriv(aVariant, in.myColorFlag, color, text);
	}
	text.AppendText("\treturn vsout; \n}\t// end of main \n");
	// Comes last because it takes the finished text and puts the VSOUT declaration in front of it.
	QR_WriteOutputStruct(text.GetText(), aTextOut);
}

// Appends to the body of main, relying on the transf and temp registers already declared and
// filled there. temp4f0 starts as the light vector and temp4f1 becomes that vector in tangent
// space; later temp4f0 is overwritten with the normalized vector and the falloff in w, which the
// colour and vector outputs read. Moving a block across these steps changes what it reads.
void QR_D3DVS_NM_CompiledVertexShader::WriteHLSLLightPassPriv(s32 aVariant, bool aColorFlag, const char* aColor, QR_ShaderText& aText) const
{
	const QR_VertexShaderKey& key = myKey;
	QR_ShaderText& text = aText;
	auto out = [&](u32 aCode) { return GetOutputRegister(aCode, 0); };
	const bool directionalFlag = aVariant == VARIANT_DIRECTIONAL;
	text.AppendText("\t// Light pass \n");
	// For a directional light the constant is the vector itself. Otherwise the vector runs from
	// the vertex to the light and keeps its length, which the falloff needs.
	if (directionalFlag)
		text.AppendText("\ttemp4f0 = myLightDirOrPosAndInvRadius; \n");
	else
		text.AppendText("\ttemp4f0.xyz = myLightDirOrPosAndInvRadius.xyz - transfXYZReg.xyz; \n");
	if (const char* r = out(QR_VSOUT_VERTEXLIGHTCALC))
	{
		text.AppendText("\ttemp4f1.x = dot(normalize(temp4f0.xyz), transfNormalReg.xyz); \n");
		// The full range keeps light from behind: a dot product of -0.5 gives 0.25 here but 0 with
		// the clamp.
		if (key.myFlags & QR_VSKEY_DIFFUSEFULLDOT3RANGE)
			text.Append("\tvsout.%s = temp4f1.x * 0.5 + 0.5; \n", r);
		else
			text.Append("\tvsout.%s = max(temp4f1.x, 0); \n", r);
		// Has to follow the line above, which spreads the scalar over all four components.
		text.Append("\tvsout.%s.a = myFillLightDirAndOverbright.a; \n", r);
	}
	if (const char* r = out(QR_VSOUT_FRESNELTERM))
	{
		text.AppendText("\ttemp4f1.w = dot(normalize(-transfXYZReg.xyz), transfNormalReg.xyz); \n");
		// Strongest at grazing angles: a dot product of 0.2 gives 0.8, squared 0.64, while a
		// surface seen head on gives 0.
		text.AppendText("\ttemp4f1.w = 1 - abs(temp4f1.w); \n");
		text.Append("\tvsout.%s = pow(temp4f1.w, 2.0); \n", r);
	}
	text.AppendText("\ttemp4f1.x = dot(temp4f0.xyz, transfTanXReg.xyz); \n");
	text.AppendText("\ttemp4f1.y = dot(temp4f0.xyz, transfTanYReg.xyz); \n");
	text.AppendText("\ttemp4f1.z = dot(temp4f0.xyz, transfNormalReg.xyz); \n");
	const char* attenuation = out(QR_VSOUT_ATTENUATION);
	if (attenuation)
	{
		// The same values a point light gives at zero offset, so a directional light does not
		// fade.
		if (directionalFlag)
			text.Append("\tvsout.%s.xyzw = float4(0.5, 0.5, 0, 0); \n", attenuation);
		else
		{
			// Scales the offset by the inverse radius: an offset of (5, 0, -5) with radius 10
			// gives xy = (0.75, 0.5) and z = 0.25. Squaring z makes both sides of the surface fade
			// alike.
			text.AppendText("\ttemp4f0.xyz = temp4f1.xyz * myLightDirOrPosAndInvRadius.w; \n");
			text.Append("\tvsout.%s.xy = temp4f0.xy * 0.5 + 0.5; \n", attenuation);
			text.Append("\tvsout.%s.z = temp4f0.z * temp4f0.z; \n", attenuation);
			text.Append("\tvsout.%s.w = 0; \n", attenuation);
		}
	}
	// Follows the attenuation output, which needs the unrotated offset. An animated set 0 turns
	// the normal map, so the light vector is turned to match.
	if (IsSet0Animated())
		text.AppendText("\ttemp4f1.xyz = mul(temp4f1.xyz, (float3x3) myUV0InvRotate); \n");
	text.AppendText("\ttemp4f0.xyz = normalize(temp4f1.xyz); \n");
	// The falloff goes to w unless the light has none or the attenuation output already carries
	// it; applying both would darken twice. It is 1 minus the squared distance over the squared
	// radius: 0.75 at half the radius, 0 at the radius and beyond.
	if (directionalFlag || attenuation)
		text.AppendText("\ttemp4f0.w = 1; \n");
	else
	{
		text.AppendText("\ttemp4f2.xyz = temp4f1.xyz * myLightDirOrPosAndInvRadius.w; \n");
		text.AppendText("\ttemp4f0.w = max(1 - dot(temp4f2.xyz, temp4f2.xyz), 0); \n");
	}
	if (const char* r = out(QR_VSOUT_LIGHTRGB))
	{
		if (key.myDiffuseMode == 3 && aColorFlag)
			text.Append("\tvsout.%s.rgb = myLightRGB.rgb * %s.rgb * temp4f0.w; \n", r, aColor);
		else
			text.Append("\tvsout.%s.rgb = myLightRGB.rgb * temp4f0.w; \n", r);
		// The alpha carries either the falloff, the vertex alpha or 1, tested in that order.
		if (key.myFlags & QR_VSKEY_CUSTOM02)
			text.Append("\tvsout.%s.a = temp4f0.w; \n", r);
		else if (key.myDiffuseMode == 3 && aColorFlag)
			text.Append("\tvsout.%s.a = %s.a; \n", r, aColor);
		else
			text.Append("\tvsout.%s.a = 1; \n", r);
	}
	const bool overbrightFlag = (key.myFlags & (QR_VSKEY_OVERBRIGHT | QR_VSKEY_OVERBRIGHTHALF)) != 0;
	if (const char* r = out(QR_VSOUT_TSLIGHTVECTORBXHALF))
	{
		// Packs the vector into 0..1, w included, so a falloff of 0 arrives as 0.5. With
		// overbright the next line replaces that alpha.
		text.Append("\tvsout.%s = temp4f0 * 0.5 + 0.5; \n", r);
		if (overbrightFlag)
			text.Append("\tvsout.%s.a = myFillLightDirAndOverbright.a; \n", r);
	}
	if (const char* r = out(QR_VSOUT_TSLIGHTVECTOR))
	{
		text.Append("\tvsout.%s = temp4f0; \n", r);
		if (overbrightFlag)
			text.Append("\tvsout.%s.a = myFillLightDirAndOverbright.a; \n", r);
	}
	const char* cameraVector = out(QR_VSOUT_TSCAMERAVECTOR);
	// The half vector is written inside this block, so it needs a specular mode of 1 to 3 or a
	// camera vector output.
	if ((key.mySpecularMode >= 1 && key.mySpecularMode <= 3) || cameraVector)
	{
		text.AppendText("\ttemp4f2.x = dot(-transfXYZReg.xyz, transfTanXReg.xyz); \n");
		text.AppendText("\ttemp4f2.y = dot(-transfXYZReg.xyz, transfTanYReg.xyz); \n");
		text.AppendText("\ttemp4f2.z = dot(-transfXYZReg.xyz, transfNormalReg.xyz); \n");
		text.AppendText("\ttemp4f2.xyz = normalize(temp4f2.xyz); \n");
		if (cameraVector)
			text.Append("\tvsout.%s = temp4f2; \n", cameraVector);
		if (const char* r = out(QR_VSOUT_TSHALFVECTOR))
		{
			// temp4f0 was already turned by myUV0InvRotate, so the camera vector has to be turned
			// too before the two can be added. The sum is not normalized.
			if (IsSet0Animated())
				text.Append("\tvsout.%s.xyz = mul(temp4f2.xyz, (float3x3) myUV0InvRotate) + temp4f0.xyz; \n", r);
			else
				text.Append("\tvsout.%s.xyz = temp4f2.xyz + temp4f0.xyz; \n", r);
			text.Append("\tvsout.%s.w = 0; \n", r);
		}
	}
	const u32 inverseCodes[3] = {QR_VSOUT_INVTANSPACE0, QR_VSOUT_INVTANSPACE1, QR_VSOUT_INVTANSPACE2};
	for (s32 column = 0; column < 3; ++column)
		if (const char* r = out(inverseCodes[column]))
			text.Append("\tvsout.%s.xyz = float3(transfTanXReg.%s, transfTanYReg.%s, transfNormalReg.%s); \n", r,
				ourNMHLSLComponents[column], ourNMHLSLComponents[column], ourNMHLSLComponents[column]);
	if (const char* r = out(QR_VSOUT_LIGHTPROJECTION))
	{
		if (aVariant == VARIANT_PROJECTED)
			for (s32 c = 0; c < 3; ++c)
				text.Append("\tvsout.%s.%s = dot(transfXYZReg, %s); \n", r, c == 2 ? "zw" : ourNMHLSLComponents[c],
					PrivColumn("myLightProjectionMatrix", c, 4).GetText());
		else
			text.Append("\tvsout.%s = 0.5; \n", r);
	}
}
