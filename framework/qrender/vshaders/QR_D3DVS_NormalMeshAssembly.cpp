// The normal-mesh program in vertex-shader assembly (vs_1_1, vs_2_0): one
// variant of a compiled record, each instruction on its own line.
//
// Registers: v0 position (v15 when already transformed), v1 weights, v2 bone
// indices, v3 normal, v10 colour, v11 second colour, v5.. texture sets; r9
// eye-space position, r8 eye-space normal, r11 unpacked position, r10
// unpacked normal, r0-r5 temporaries.
#include "QR_D3DVS_NormalMesh.h"

#include "QR_D3DVS_Assembly.h"

#include "QR_VertexFormat.h"

namespace
{
	// Bone i of a vertex uses component i of both the index and the weight register.
	const char* const ourComponents[4] = {"x", "y", "z", "w"};
	// Same order as the key's output codes: two colours, then eight texture outputs.
	const char* const ourOutputRegisters[QR_VSOUT_REGISTER_COUNT] = {
		"oD0", "oD1", "oT0", "oT1", "oT2", "oT3", "oT4", "oT5", "oT6", "oT7"};
}

// Writes the version line and the input declarations, and returns which inputs exist. Later steps
// go by this result and not by the vertex format, because a format can carry a colour that is not
// declared here.
QR_AsmInputs QR_WriteAsmHeader(const QR_VertexShaderKey& aKey, s32 aTransformedRegister, bool aTangentFlag, QR_ShaderText& aTextOut)
{
	const QR_VertexShaderSettings& settings = QR_VertexShaderSettings::ourSettings;
	QR_ShaderText& text = aTextOut;
	if (settings.myVersion >= QR_VertexShaderSettings::VERSION_2_0)
		text.AppendText("vs_2_0\n");
	else if (settings.myVersion == QR_VertexShaderSettings::VERSION_1_1)
		text.AppendText("vs_1_1\n");

	const bool uncompressedFlag = (aKey.myFlags & QR_VSKEY_UNCOMPRESSED) != 0;
	const bool windFlag = (aKey.myFlags & QR_VSKEY_WIND) != 0;
	QR_AsmInputs in;
	// In compression mode 1 the colour is declared only when wind or diffuse mode 3 reads it.
	// Otherwise myColorFlag stays false and the later steps take their substitutes for v10.
	const bool colorDeclaredFlag = uncompressedFlag || aKey.myCompressionMode == 0
		|| (aKey.myCompressionMode == 1 && (windFlag || aKey.myDiffuseMode == 3));
	for (u32 stream = 0; stream < aKey.myStreamCount && stream < QR_VertexShaderKey::MAX_STREAMS; ++stream)
	{
		u32 format = aKey.myStreamFormats[stream];
		if (stream == 0)
		{
			// Bits 6 to 9 of a format hold its number of texture sets. A value of 2 declares
			// texcoord0 in v5 and texcoord1 in v6. Only the first stream's count is kept for the
			// texture outputs.
			in.myFirstStreamFormat = format;
			in.myFirstStreamSets = static_cast<s32>((format >> 6) & 15);
		}
		if (format & QR_VERTEXFLAG_XYZ)
		{
			text.AppendText("dcl_position v0\n");
			in.myPositionFlag = true;
		}
		else if (format & QR_VERTEXFLAG_XYZRHW)
		{
			text.Append("dcl_position v%d\n", aTransformedRegister);
			in.myTransformedFlag = true;
		}
		if (format & QR_VERTEXFLAG_WEIGHTS_MASK)
			text.AppendText("dcl_blendweight v1\n");
		if (format & QR_VERTEXFLAG_INDICES)
		{
			text.AppendText("dcl_blendindices v2\n");
			in.myIndicesFlag = true;
		}
		if (format & QR_VERTEXFLAG_NORMAL)
		{
			text.AppendText("dcl_normal v3\n");
			in.myNormalFlag = true;
		}
		if ((format & QR_VERTEXFLAG_COLOR) && colorDeclaredFlag)
		{
			text.AppendText("dcl_color0 v10\n");
			in.myColorFlag = true;
		}
		if ((format & QR_VERTEXFLAG_COLOR3) || (aTangentFlag && (format & QR_VERTEXFLAG_COLOR2)))
		{
			text.AppendText("dcl_color1 v11\n");
			in.myColor2Flag = true;
		}
		for (u32 set = 0; set < ((format >> 6) & 15); ++set)
			text.Append("dcl_texcoord%u v%u\n", set, set + 5);
	}
	return in;
}

// vs_2_0 loads the address register with mova, an instruction vs_1_1 does not have; there a plain
// mov does it.
const char* QR_GetAsmAddressMove()
{
	return QR_VertexShaderSettings::ourSettings.myVersion >= QR_VertexShaderSettings::VERSION_2_0 ? "mova" : "mov";
}

// Gives the number of bones blended for position and normal; zero means no skinning. Mode 1 blends
// two bones for the position but turns the normal by the first alone. Mode 2 on uncompressed
// vertices gives 3 and 3 with myUByte4Flag, else 2 and 2, and the one-bone flag cuts either mode
// to 1 and 1.
void QR_GetSkinBones(const QR_VertexShaderKey& aKey, s32& aPositionBonesOut, s32& aNormalBonesOut)
{
	aPositionBonesOut = aNormalBonesOut = 0;
	if (aKey.myCompressionMode == 1)
	{
		aPositionBonesOut = 2;
		aNormalBonesOut = 1;
	}
	else if (aKey.myCompressionMode == 2)
		aPositionBonesOut = aNormalBonesOut = !(aKey.myFlags & QR_VSKEY_UNCOMPRESSED)
			? 4
			: (QR_VertexShaderSettings::ourSettings.myUByte4Flag ? 3 : 2);
	if (aPositionBonesOut > 0 && (aKey.myFlags & QR_VSKEY_ONE_BONE))
		aPositionBonesOut = aNormalBonesOut = 1;
}

void QR_WriteAsmFog(bool aPositionFlag, s32 aTransformedRegister, QR_ShaderText& aTextOut)
{
	if (aPositionFlag)
	{
		// The reciprocal of the reciprocal square root gives the distance from the eye.
		aTextOut.Append("dp3 r1.x, %s.xyz, %s.xyz\n", "r9", "r9");
		aTextOut.AppendText("rsq r1.x, r1.x\nrcp r1.x, r1.x\n");
		// The scaled distance fills every component of r1, so lit raises it to the exponent in w
		// and returns 0 when it is not positive. The result is then mapped to the range from the
		// fog minimum to 1: a factor of 0.5, exponent 2 and minimum 0.2 give 0.25 * 0.8 + 0.2 =
		// 0.4.
		aTextOut.AppendText("mad r1.xyzw, r1.x, c1.z, c1.w\nmov r1.w, c2.z\nlit r2, r1\nmad oFog, r2.z, c2.y, c2.x\n");
	}
	else
		aTextOut.Append("mad oFog, v%d.z, c1.z, c1.w\n", aTransformedRegister);
}

// Adds a wave-driven offset to the eye-space position in r9. It leaves the scaled wave in r1.y and
// the bend strength in r0.w, which the caller reads for the normal, so nothing may overwrite these
// two in between.
void QR_WriteAsmWindBend(s32 aWindBase, const char* aPosition, s32 aBoneBase, bool aSkinnedFlag, bool aColorFlag,
	const char* aThreshold, const char* anUp, QR_ShaderText& aTextOut)
{
	QR_ShaderText& text = aTextOut;
	const s32 W = aWindBase;
	text.Append("dp3 r1.x, c%d.xyz, c%d.xyz\n", W, W);
	text.AppendText("rsq r1.x, r1.x\nrcp r1.x, r1.x\n");
	text.Append("dp3 r1.y, %s.xyz, c%d.xyz\n", aPosition, W + 1);
	text.AppendText("add r1.x, r1.x, r1.y\n");
	text.Append("mul r1.x, r1.x, c%d.w\n", W);
	// Twice the fraction less one, made positive, is a triangle wave: fractions 0, 0.25, 0.5 and
	// 0.75 give 1, 0.5, 0 and 0.5. The w of the second wind register then scales it.
	text.AppendText("frc r1.y, r1.x\nmad r1.z, r1.y, c0.y, -c0.z\nabs r1.y, r1.z\n");
	text.Append("mul r1.y, r1.y, c%d.w\n", W + 1);
	if (aColorFlag)
	{
		// The colour holds a bend direction mapped to 0..1, and its length is the strength. With a
		// threshold of 0.5, (0.5, 0.5, 1) becomes (0, 0, 1) and bends, while mid-grey becomes a
		// zero vector and sge clears it.
		text.AppendText("mad r0.xyz, v10.xyz, c0.y, -c0.z\ndp3 r0.w, r0.xyz, r0.xyz\nrsq r0.w, r0.w\n"
						"rcp r0.w, r0.w\n");
		text.Append("sge r2.x, r0.w, %s\nmul r0.xyzw, r0.xyzw, r2.x\n", aThreshold);
	}
	else
		text.Append("mov r0.xyzw, %s\n", anUp);
	if (aSkinnedFlag)
	{
		// A skinned vertex turns the bend by its first bone only, even where its position blends
		// several.
		text.Append("%s a0.x, %s.x\n", QR_GetAsmAddressMove(), "v2");
		text.Append("m3x3 r2.xyz, r0.xyz, c[a0.x + %d]\n", aBoneBase);
	}
	else
		text.Append("m3x3 r2.xyz, r0.xyz, c%d\n", aBoneBase);
	text.AppendText("mul r2.xyz, r2.xyz, r1.y\n");
	text.Append("add %s.xyz, %s.xyz, r2.xyz\n", "r9", "r9");
}

// Writes the whole program in one pass. The transform leaves the eye-space position in r9 and the
// normal in r8 for the fog, texture and colour steps, so its place in the order is fixed. The
// other temporaries are reused freely and hold their values only within a step, unless noted.
void QR_D3DVS_CompiledVertexShaderData::WriteAssemblySource(s32 aVariant, QR_ShaderText& aTextOut) const
{
	const QR_VertexShaderKey& key = myKey;
	QR_ShaderText& text = aTextOut;
	text.Clear();

	// The register numbers are written into the text as literals, so constants must be uploaded by
	// the same bases.
	QR_ShaderRegisterBases bases = ComputeRegisterBases(aVariant);
	const s32 W = bases.myWindBase;
	const s32 L = bases.myLightBase;
	const s32 T = bases.myTextureBase;
	const s32 B = bases.myBoneBase;
	s32 lights = 0;
	s32 directional = 0;
	QR_GetVariantLights(aVariant, lights, directional);

	const bool uncompressedFlag = (key.myFlags & QR_VSKEY_UNCOMPRESSED) != 0;
	const bool windFlag = (key.myFlags & QR_VSKEY_WIND) != 0;
	// Only mode 1 stores scaled positions. In mode 2 the normals and texture sets are packed, but
	// the position is read as it is.
	const bool packedPositionFlag = !uncompressedFlag && (key.myFlags & QR_VSKEY_PACKED_ALLOWED) && key.myCompressionMode == 1;
	const bool packedFlag = !uncompressedFlag && (key.myFlags & QR_VSKEY_PACKED_ALLOWED)
		&& (key.myCompressionMode == 1 || key.myCompressionMode == 2);

	// 1.-2. Version line and declarations.
	const char* mova = QR_GetAsmAddressMove();
	QR_AsmInputs in = QR_WriteAsmHeader(key, 15, false, text);

	// 3.-5. Position, normal and alpha sources.
	const char* P = in.myPositionFlag ? "v0" : "v15";
	if (packedPositionFlag && in.myPositionFlag)
	{
		// A stored 400 becomes 2 with c1.x (1/200) and about 0.33 with c2.w (1/1200). The scaling
		// covers w as well, and the transform multiplies the translation by w, so the stored w
		// must scale to 1 for the translation to count in full.
		text.Append("mul r11, v0, %s\n", (key.myFlags & QR_VSKEY_FINE_POSITIONS) ? "c2.w" : "c1.x");
		P = "r11";
	}
	const bool packedNormalFlag = packedFlag && in.myNormalFlag;
	const char* N = "v3";
	if (packedNormalFlag)
	{
		// Maps the stored 0..1 back to -1..1: 0.75 becomes 0.5.
		text.AppendText("mad r10, v3, c0.y, -c0.z\n");
		N = "r10";
	}
	// Output alpha comes from the vertex colour, else from the spare fourth component of a packed
	// normal, else from the constant 1.
	const char* A = in.myColorFlag ? "v10.w" : (packedNormalFlag ? "v3.w" : "c0.z");

	// 6. Needs.
	const u32 sourceCount = key.myTexSourceCount < QR_VertexShaderKey::MAX_TEX_SOURCES ? key.myTexSourceCount
																						   : QR_VertexShaderKey::MAX_TEX_SOURCES;
	bool needsNormalFlag = lights > 0 || aVariant == SPECIAL_WSPOSANDWSNORMAL;
	s32 s17 = -1;
	s32 s18 = -1;
	// The transform must know these needs before the texture outputs are written. If a bone source
	// appears more than once, the last one counts.
	for (u32 n = 0; n < sourceCount; ++n)
	{
		u32 code = key.myTexSources[n] & QR_VSSRC_CODE_MASK;
		if (code == QR_VSSRC_EYE_NORMAL || code == QR_VSSRC_EYE_REFLECTION || code == QR_VSSRC_WORLD_REFLECTION)
			needsNormalFlag = true;
		if (code == QR_VSSRC_BONE_POSITION_OFFSET)
			s17 = static_cast<s32>(n);
		if (code == QR_VSSRC_BONE_CENTRE_NORMAL)
			s18 = static_cast<s32>(n);
	}
	// The upper bits of a source word choose the texture set that carries its bone data, counted
	// from v5.
	auto inputOf = [&](s32 aSource) { return 5 + static_cast<s32>(key.myTexSources[aSource] >> QR_VSSRC_INPUT_SHIFT); };
	const char* O = nullptr;
	for (u32 r = 0; r < QR_VSOUT_REGISTER_COUNT && !O; ++r)
		if (key.myOutputCodes[r] == QR_VSOUT_BONECOLOR)
			O = ourOutputRegisters[r];
	const bool cutOutFlag = in.myColorFlag && (key.myFlags & QR_VSKEY_CUSTOM02);
	// A normal built from a bone centre replaces the vertex normal, so skinning the latter would
	// be wasted.
	const bool normalWantedFlag = in.myNormalFlag && needsNormalFlag && s18 < 0;

	// 7. Transform.
	if (in.myPositionFlag)
	{
		s32 positionBones = 0;
		s32 normalBones = 0;
		QR_GetSkinBones(key, positionBones, normalBones);
		// Without bone indices there is nothing to skin with.
		const bool skinnedFlag = positionBones > 0 && in.myIndicesFlag;

		if (!skinnedFlag)
		{
			// Without skinning, the bone base holds the object's single matrix.
			text.Append("m4x3 %s.xyz, %s, c%d\n", "r9", P, B);
			if (normalWantedFlag)
				text.Append("m3x3 %s.xyz, %s, c%d\n", "r8", N, B);
			if (O)
				text.Append("mov %s, c%d\n", O, B + 3);
		}
		else
		{
			for (s32 i = 0; i < positionBones; ++i)
			{
				const char* c = ourComponents[i];
				const bool lastFlag = i == positionBones - 1;
				// The index goes into a0.x unscaled, so the vertices must store register offsets
				// and not bone numbers; a bone takes three registers, or four with a colour.
				text.Append("%s a0.x, %s.%s\n", mova, "v2", c);
				if (i < normalBones && normalWantedFlag)
				{
					if (normalBones == 1)
						text.Append("m3x3 %s.xyz, %s, c[a0.x + %d]\n", "r8", N, B);
					else
					{
						// The first bone starts the sum in r3, and the last one writes straight to
						// r8. The weights are used as given, so they have to add up to 1.
						text.Append("m3x3 %s.xyz, %s, c[a0.x + %d]\n", "r0", N, B);
						if (i == 0)
							text.Append("mul r3.xyz, r0.xyz, %s.%s\n", "v1", c);
						else
							text.Append("mad %s.xyz, r0.xyz, %s.%s, r3.xyz\n", i == normalBones - 1 ? "r8" : "r3", "v1", c);
					}
				}
				if (O)
				{
					// The bone colour is the fourth register of each bone. One bone copies it,
					// QR_VSKEY_CUSTOM01 takes the smallest value per component over the bones, and
					// otherwise the colours are blended by weight.
					if (positionBones == 1)
						text.Append("mov %s.xyz, c[a0.x + %d]\n", O, B + 3);
					else if (key.myFlags & QR_VSKEY_CUSTOM01)
					{
						if (i == 0)
							text.Append("mov r4.xyzw, c[a0.x + %d]\n", B + 3);
						else
							text.Append("min %s.xyzw, c[a0.x + %d], r4\n", lastFlag ? O : "r4", B + 3);
					}
					else if (i == 0)
						text.Append("mul r4.xyz, c[a0.x + %d], %s.%s\n", B + 3, "v1", c);
					else
						text.Append("mad %s.xyz, c[a0.x + %d], %s.%s, r4\n", lastFlag ? O : "r4", B + 3, "v1", c);
				}
				if (positionBones == 1)
					text.Append("m4x3 %s.xyz, %s, c[a0.x + %d]\n", "r9", P, B);
				else
				{
					// With two bones, r2 becomes the first position times v1.x, and r9 the second
					// times v1.y plus r2. A third or fourth bone adds further sums in r2 before
					// the last writes r9.
					text.Append("m4x3 %s.xyz, %s, c[a0.x + %d]\n", "r0", P, B);
					if (i == 0)
						text.Append("mul r2.xyz, r0.xyz, %s.%s\n", "v1", c);
					else
						text.Append("mad %s.xyz, r0.xyz, %s.%s, r2.xyz\n", lastFlag ? "r9" : "r2", "v1", c);
				}
			}
		}

		if (s17 >= 0)
		{
			s32 k = inputOf(s17);
			// The x of the input selects a register in the bone table and y scales its vector,
			// which shifts the eye-space position.
			text.Append("%s a0.x, v%d.x\n", mova, k);
			text.Append("mul r1.xyz, c[a0.x + %d], v%d.y\n", B, k);
			// Squaring 0.5 three times gives 1/256. A vertex alpha of zero falls below that and
			// cancels the shift, while the smallest non-zero 8-bit alpha, 1/255, keeps it.
			if (cutOutFlag)
				text.AppendText("mul r2.w, c0.x, c0.x\nmul r2.w, r2.w, r2.w\nmul r2.w, r2.w, r2.w\n"
								"sge r1.w, v10.w, r2.w\nmul r1.xyz, r1.xyz, r1.w\n");
			text.Append("add %s.xyz, %s.xyz, r1.xyz\n", "r9", "r9");
		}
		if (s18 >= 0)
		{
			// The normal points from the vector in the bone table to the vertex. It is taken after
			// the shift above, so it follows the moved position, and is normalised below.
			text.Append("%s a0.x, v%d.x\n", mova, inputOf(s18));
			text.Append("sub %s.xyz, %s.xyz, c[a0.x + %d]\n", "r8", "r9", B);
		}

		const bool windNormalFlag = windFlag && in.myNormalFlag;
		if (windNormalFlag)
		{
			// c0 is (0.5, 2, 1, 0): the threshold is c0.x, straight up c0.wzwz.
			QR_WriteAsmWindBend(W, P, B, skinnedFlag, in.myColorFlag, "c0.x", "c0.wzwz", text);
			// With c0 as (0.5, 2, 1, 0), c0.wzwz reads (0, 1, 0, 1): a unit y direction with
			// strength 1 for vertices without a colour.
			if (needsNormalFlag)
			{
				// r0.w still holds the bend strength and r1.y the wave from the bend, so the
				// normal leans along the third wind register in step with the position.
				text.AppendText("mul r1.y, r1.y, r0.w\n");
				text.Append("mul r2.xyz, c%d.xyz, r1.y\n", W + 2);
				text.Append("add %s.xyz, %s.xyz, r2.xyz\n", "r8", "r8");
			}
		}

		// A zero normal keeps later steps from reading an unwritten r8. It is not normalised, as
		// the condition below needs a bone centre or a vertex normal.
		if (needsNormalFlag && !in.myNormalFlag && s18 < 0)
			text.Append("mov %s, c0.wwww\n", "r8");
		if (s18 >= 0 || (windNormalFlag && needsNormalFlag)
			|| (in.myNormalFlag && needsNormalFlag && (key.myFlags & QR_VSKEY_NORMALIZENORMALS)))
		{
			text.Append("dp3 %s.w, %s, %s\n", "r8", "r8", "r8");
			text.Append("rsq %s.w, %s.w\n", "r8", "r8");
			text.Append("mul %s.xyz, %s.xyz, %s.w\n", "r8", "r8", "r8");
		}
		// The steps before wrote only xyz. The projection, and every later four-component product
		// with r9, needs w to be 1.
		text.Append("mov %s.w, c0.z\n", "r9");
		text.Append("m4x4 oPos, %s, c3\n", "r9");
	}
	else
		text.AppendText("mov oPos, v15\n");

	// 8. Special variants end here.
	if (aVariant == SPECIAL_VCOL)
	{
		text.AppendText("mov oD0, c0.zzzz\n");
		return;
	}
	if (aVariant == SPECIAL_WSPOSANDWSNORMAL)
	{
		// Takes position and normal from eye to world space by the matrix at the texture base, so
		// it must follow the transform that writes r9 and r8.
		text.Append("m4x3 oT0.xyz, %s, c%d\n", "r9", T);
		text.Append("m3x3 oT1.xyz, %s, c%d\n", "r8", T);
		text.AppendText("mov oD0, c0.zzzz\n");
		return;
	}

	// 9. Fog.
	if (key.myFogFlag)
		QR_WriteAsmFog(in.myPositionFlag, 15, text);

	// 10. Texture outputs.
	static const char* const ourSwizzles[5] = {"xy", "xy", "xy", "xyz", "xyzw"};
	// Fewer than three components still write xy. The component count must be 0 to 4 to stay
	// inside the table.
	const char* swizzle = ourSwizzles[QR_GetVertexUVComponents(in.myFirstStreamFormat)];
	// Counts the constant registers used so far. It advances by the same function that
	// ComputeRegisterBases sums, also for sources that write nothing: sources needing 2, 3 and 1
	// registers start at T, T + 2 and T + 5.
	s32 d = 0;
	for (u32 n = 0; n < sourceCount; ++n)
	{
		const u32 word = key.myTexSources[n];
		const u32 code = word & QR_VSSRC_CODE_MASK;
		const bool constantsFlag = (word & QR_VSSRC_CONSTANTS) != 0;
		const s32 c = T + d;
		switch (code)
		{
		case QR_VSSRC_EYE_POSITION:
			if (word & QR_VSSRC_NORMALISED)
			{
				text.Append("dp3 r1.w, %s, %s\n", "r9", "r9");
				text.AppendText("rsq r1.w, r1.w\n");
				text.Append("mul oT%u.xyz, %s, r1.w\n", n, "r9");
			}
			else
				text.Append("mov oT%u.xyz, %s.xyz\n", n, "r9");
			break;
		case QR_VSSRC_EYE_NORMAL:
			text.Append("mov oT%u.xyz, %s.xyz\n", n, "r8");
			break;
		case QR_VSSRC_EYE_REFLECTION:
			// Reflects the unit vector to the eye, E, as 2(N.E)N - E. With N (0, 0, 1) and E (0,
			// 0.6, 0.8) the result is (0, -0.6, 0.8).
			text.Append("mov r1, -%s\n", "r9");
			text.AppendText("dp3 r0.w, r1, r1\nrsq r0.w, r0.w\nmul r1.xyz, r1, r0.w\n");
			text.Append("dp3 r0, %s.xyz, r1.xyz\n", "r8");
			text.AppendText("add r0.w, r0.w, r0.w\n");
			text.Append("mul r0, %s.xyz, r0.w\n", "r8");
			text.Append("sub oT%u, r0, r1\n", n);
			break;
		case QR_VSSRC_SCREEN_POSITION:
		case QR_VSSRC_SCREEN_MATRIX:
			if (code == QR_VSSRC_SCREEN_POSITION)
				text.Append("m4x4 r0, %s, c3\n", "r9");
			else
				text.Append("m4x4 r0, %s, c%d\n", "r9", c);
			// Builds (x + w, y + w, w, 2w), so that the projective divide gives 0 at x = -w and 1
			// at x = w.
			text.AppendText("mov r1, r0.xyww\nadd r1.w, r1.w, r1.w\nadd r1.xy, r1, r0.w\n");
			text.Append("mov oT%u, r1\n", n);
			break;
		case QR_VSSRC_PROJECTED_TEXTURE:
			text.Append("dp4 oT%u.x, %s, c%d\n", n, "r9", c);
			text.Append("dp4 oT%u.y, %s, c%d\n", n, "r9", c + 1);
			// The third row goes to both z and w, so w is there as the divisor of a projected
			// lookup.
			text.Append("dp4 oT%u.zw, %s, c%d\n", n, "r9", c + 2);
			break;
		case QR_VSSRC_WORLD_REFLECTION:
			// The eye vector is not normalised here, so the reflected vector keeps its length;
			// only the direction matters to a cube-map lookup.
			text.Append("mov r1, -%s\n", "r9");
			text.Append("dp3 r0, %s.xyz, r1.xyz\n", "r8");
			text.AppendText("add r0.w, r0.w, r0.w\n");
			text.Append("mul r0, %s.xyz, r0.w\n", "r8");
			text.AppendText("sub r0, r0, r1\n");
			text.Append("dp3 oT%u.x, r0, c%d\n", n, c);
			text.Append("dp3 oT%u.y, r0, c%d\n", n, c + 1);
			text.Append("dp3 oT%u.zw, r0, c%d\n", n, c + 2);
			break;
		case QR_VSSRC_SPHERICAL_LIGHT:
			// Normalises the vector from the centre to the vertex, takes its cosine with the
			// second register's direction, and applies the scale and offset of the third.
			text.Append("sub r0, %s, c%d\n", "r9", c);
			text.AppendText("dp3 r0.w, r0, r0\nrsq r0.w, r0.w\nmul r0, r0, r0.w\n");
			text.Append("dp3 r0.xyz, r0, c%d\n", c + 1);
			text.Append("mad oT%u, r0, c%d.x, c%d.y\n", n, c + 2, c + 2);
			break;
		case QR_VSSRC_BONE_UV_OFFSET:
		{
			s32 k = inputOf(static_cast<s32>(n));
			// The same input register carries the coordinates in xy, the bone table offset in z
			// and its scale in w.
			text.Append("%s a0.x, v%d.z\n", mova, k);
			text.Append("mul r1.xy, c[a0.x + %d], v%d.w\n", B, k);
			text.Append("add oT%u.xy, v%d.xy, r1.xy\n", n, k);
			break;
		}
		case QR_VSSRC_BONE_POSITION_OFFSET:
		case QR_VSSRC_BONE_CENTRE_NORMAL:
			// The transform has already used these sources; the output is set to zero so that it
			// still has a value.
			text.Append("mov oT%u.xy, c0.ww\n", n);
			break;
		case QR_VSSRC_OBJECT_POSITION:
			text.Append("mov oT%u.xyz, v0\n", n);
			break;
		case QR_VSSRC_WORLD_POSITION:
			if (constantsFlag)
				text.Append("m4x3 oT%u.xyz, %s, c%d\n", n, "r9", c);
			break;
		case QR_VSSRC_WORLD_UV01:
			if (constantsFlag)
			{
				text.Append("m4x3 r0.xyz, %s, c%d\n", "r9", c);
				// World x and z serve as the coordinates, scaled by the fourth register after the
				// matrix.
				text.Append("mul oT%u.xy, r0.xz, c%d.xy\n", n, c + 3);
			}
			break;
		case QR_VSSRC_SCREEN_BLEND:
			// x' = (x + w) / 2w of the projected position; a blend of the two
			// rows by x', normalised and mapped to 0..1.
			text.Append("mov r1, %s\n", "r9");
			text.AppendText("mov r1.w, c0.z\nm4x4 r0, r1, c3\nadd r0.x, r0.x, r0.w\nadd r0.w, r0.w, r0.w\n"
							"rcp r0.w, r0.w\nmul r0.x, r0.x, r0.w\nsub r0.y, c0.z, r0.x\n");
			// At the left edge x' is 0 and the first row counts alone; at the right edge x' is 1
			// and only the second does.
			text.Append("mul r2.xyz, c%d.xyz, r0.y\n", c);
			text.Append("mad r2.xyz, c%d.xyz, r0.x, r2.xyz\n", c + 1);
			text.AppendText("dp3 r2.w, r2.xyz, r2.xyz\nrsq r2.w, r2.w\nmul r2.xyz, r2.xyz, r2.w\nmov r2.w, c0.z\n");
			text.Append("mad oT%u.xyz, r2, c0.x, c0.x\n", n);
			break;
		case QR_VSSRC_BONE_COLOR:
			break; // written by the transform
		case QR_VSSRC_DISTANCE_FADE:
			if (constantsFlag)
			{
				text.Append("dp3 r0.x, %s.xyz, %s.xyz\n", "r9", "r9");
				text.AppendText("rsq r0.x, r0.x\nrcp r0.x, r0.x\n");
				// Scale and offset turn the distance into a fade, clamped to 0..1. With scale
				// -0.01 and offset 2, a distance of 150 gives 0.5 and 250 gives -0.5, which
				// becomes 0.
				text.Append("mad r0.x, r0.x, c%d.x, c%d.y\n", c, c);
				text.AppendText("max r0.x, r0.x, c0.w\n");
				text.Append("min oT%u.xyzw, r0.xxxx, c0.zzzz\n", n);
			}
			break;
		case QR_VSSRC_SOFT_PARTICLE:
			if (constantsFlag)
			{
				text.Append("m4x3 oT%u.xyz, %s, c%d\n", n, "r9", c);
				text.Append("sub oT%u.w, %s.x, %s.x\n", n, "r9", "r9");
			}
			break;
		// The check is on the source's slot, not on the set it names. With two sets in the first
		// stream, slot 1 with code 1 reads v6, while slot 2 falls back to v5. With no sets at all,
		// the position in v0 serves as coordinates.
		default:
		{
			// A vertex texture set.
			s32 input = static_cast<s32>(n) < in.myFirstStreamSets ? 5 + static_cast<s32>(code)
																	 : (in.myFirstStreamSets == 0 ? 0 : 5);
			if (!constantsFlag)
			{
				// Packed coordinates are multiplied by 1/1024, so a stored 512 reads as 0.5.
				if (packedFlag)
					text.Append("mul oT%u.%s, v%d.%s, c1.yyyy\n", n, swizzle, input, swizzle);
				else
					text.Append("mov oT%u.%s, v%d.%s\n", n, swizzle, input, swizzle);
			}
			else if (packedFlag)
			{
				// The scaling would also shrink the third component, so it is set back to 1; the
				// matrix rows multiply their translation by it. Unpacked two-component inputs get
				// that 1 from w, which Direct3D fills in by default.
				text.Append("mul r0.xyz, v%d.xyw, c1.yyy\n", input);
				text.AppendText("mov r0.z, c0.z\n");
				text.Append("m3x2 oT%u.xy, r0.xyz, c%d\n", n, c);
			}
			else
				text.Append("m3x2 oT%u.xy, v%d.xyw, c%d\n", n, input, c);
			break;
		}
		}
		d += QR_GetTexSourceRegisters(word);
	}

	// 11. Colour outputs.
	bool secondColorWrittenFlag = false;
	if ((!in.myNormalFlag && s18 < 0) || key.myDiffuseMode == 0)
	{
		// With wind, the colour's rgb holds the bend direction and not a colour, so white is
		// written and only alpha is kept.
		if (in.myColorFlag && windFlag)
			text.AppendText("mov oD0.rgb, c0.zzz\nmov oD0.a, v10.a\n");
		else if (in.myColorFlag)
			text.AppendText("mov oD0, v10\n");
		else
			text.AppendText("mov oD0, c0.zzzz\n");
	}
	else
	{
		const bool specularFlag = key.mySpecularMode >= 1 && key.mySpecularMode <= 3;
		// lit takes the specular exponent from r5.w, stored with the first light's specular
		// colour. Without specular, r5 starts at zero so that lit gives no highlight.
		if (specularFlag)
			text.Append("mov r5.w, c%d.w\n", L + 3);
		else
			text.AppendText("mov r5.xyzw, c0.w\n");
		text.AppendText("mov r4, c0.wwww\n");
		for (s32 i = 0; i < lights; ++i)
		{
			// The stride matches the light block of ComputeRegisterBases. Directional lights come
			// first in the loop, so they must be uploaded before the point lights.
			const s32 g = specularFlag ? 3 * i : 2 * i;
			const s32 position = L + g + 1;
			const s32 colour = L + g + 2;
			const bool directionalFlag = i < directional;
			if (directionalFlag)
				text.Append("mov r0, c%d\n", position);
			else
			{
				text.Append("sub r1.xyz, c%d.xyz, %s.xyz\n", position, "r9");
				text.AppendText("dp3 r0.w, r1, r1\nrsq r0.w, r0.w\nmul r0.xyz, r1, r0.w\n");
				text.Append("mul r1.xyz, r1.xyz, c%d.w\n", position);
				// The falloff is 1 minus the squared scaled distance, never below 0. With a w of
				// 0.1, a light 5 units away keeps 1 - 0.25 = 0.75 and one 10 units away adds
				// nothing. The direction is scaled by it, so the dot products carry the falloff.
				text.AppendText("dp3 r1.w, r1.xyz, r1.xyz\nsub r0.w, c0.z, r1.w\nmax r0.w, r0.w, c0.w\nmul r0.xyz, r0.xyz, r0.w\n");
			}
			text.Append("dp3 r5.x, %s.xyz, r0.xyz\n", "r8");
			// Moves the cosine from -1..1 to 0..1, so faces turned away still get some light: -0.5
			// becomes 0.25.
			if (directionalFlag && (key.myFlags & QR_VSKEY_DIFFUSEFULLDOT3RANGE))
				text.AppendText("mad r5.x, r5.x, c0.x, c0.x\n");
			if (specularFlag)
			{
				text.Append("dp3 r1.w, -%s, -%s\n", "r9", "r9");
				text.AppendText("rsq r1.w, r1.w\n");
				text.Append("mul r1.xyz, -%s, r1.w\n", "r9");
				// The eye vector is scaled by r0.w to match the light vector, which keeps the half
				// vector midway between them. For a directional light, r0.w is the w of its
				// direction register.
				text.AppendText("mul r1.xyz, r1.xyz, r0.w\nadd r2.xyz, r1.xyz, r0.xyz\ndp3 r2.w, r2.xyz, r2.xyz\n"
								"rsq r2.w, r2.w\nmul r2.xyz, r2.xyz, r2.w\n");
				text.Append("dp3 r5.y, %s.xyz, r2.xyz\n", "r8");
			}
			// lit clamps the diffuse term at 0 and gives no specular where the surface faces away.
			text.AppendText("lit r2, r5\n");
			if (i == 0)
				text.Append("mul r3.xyz, r2.y, c%d.xyz\n", colour);
			else
				text.Append("mad r3.xyz, r2.y, c%d.xyz, r3.xyz\n", colour);
			if (specularFlag)
			{
				if (i == 0)
					text.Append("mul r4.xyz, r2.z, c%d.xyz\n", L + g + 3);
				else
					text.Append("mad r4.xyz, r2.z, c%d.xyz, r4.xyz\n", L + g + 3);
			}
			// Overbright goes out in the second colour's alpha, and only the first light feeds it,
			// with the w of its colour register as the factor.
			if (i == 0 && (key.myFlags & (QR_VSKEY_OVERBRIGHT | QR_VSKEY_OVERBRIGHTHALF)))
				text.Append("mul r4.w, c%d.w, r2.y\n", L + 2);
		}
		const bool noAmbienceFlag = (key.myFlags & QR_VSKEY_NOAMBIENCEINLIGHTCALC) != 0;
		if (lights > 0)
		{
			if (key.myDiffuseMode == 3)
			{
				if (noAmbienceFlag)
					text.AppendText("mul oD0.xyz, r3.xyz, v10.xyz\n");
				else
				{
					text.Append("add r0.xyz, r3.xyz, c%d.xyz\n", L);
					text.AppendText("mul oD0.xyz, r0.xyz, v10.xyz\n");
				}
			}
			else if (noAmbienceFlag)
				text.AppendText("mov oD0.xyz, r3.xyz\n");
			else
				text.Append("add oD0.xyz, r3.xyz, c%d.xyz\n", L);
			// With no specular the second vertex colour passes through in rgb, and alpha still
			// carries the overbright value.
			if (in.myColor2Flag && key.mySpecularMode == 0)
				text.AppendText("mov oD1.xyz, v11\nmov oD1.w, r4.w\n");
			else if (key.mySpecularMode == 3)
				text.AppendText("mul oD1, r4.xyzw, v10.xyzw\n");
			else
				text.AppendText("mov oD1, r4.xyzw\n");
			secondColorWrittenFlag = true;
		}
		else
		{
			// Without lights only the ambience register is left. The second colour is cleared
			// first, and a declared v11 still overwrites it at the end.
			text.AppendText("mov oD1, c0.wwww\n");
			if (key.myDiffuseMode == 3)
				text.Append("mul oD0.xyz, c%d.xyz, v10\n", L);
			else
				text.Append("mov oD0.xyz, c%d.xyz\n", L);
		}
		text.Append("mov oD0.w, %s\n", A);
	}

	// 12. Second colour.
	if (in.myColor2Flag && !secondColorWrittenFlag)
		text.AppendText("mov oD1, v11\n");
}
