// The normal-map shader: record matching, register bases, output lookup and
// the assembly text of each pass.
#include "QR_D3DVS_Normalmap.h"

#include "QC_Hash.h"
#include "QR_D3DVS_Assembly.h"

#include <cstring>

namespace
{
	// Lets a loop index pick a swizzle letter, so bone i reads weight and index component i.
	const char* const ourNMComponents[4] = {"x", "y", "z", "w"};
	// Indexed by the slot of an output code in the key: slots 0 and 1 are the two colour outputs,
	// slot 2 is oT0. GetOutputRegister's default layout adds 2 for this reason.
	const char* const ourNMRegisters[QR_VSOUT_REGISTER_COUNT] = {
		"oD0", "oD1", "oT0", "oT1", "oT2", "oT3", "oT4", "oT5", "oT6", "oT7"};

	// Some output has code 12, 20, 21, 22 or 23.
	bool PrivNeedsWorldBlock(const QR_VertexShaderKey& aKey)
	{
		for (u32 code : aKey.myOutputCodes)
			if (code == QR_VSOUT_WSREFLECTIONVECTOR || (code >= QR_VSOUT_WSCAMERAVECTOR && code <= QR_VSOUT_TANTOWORLD33ZAXIS))
				return true;
		return false;
	}

	// Animated sets, the world block, world-position and distance-fade outputs.
	s32 PrivTextureRegisters(const QR_VertexShaderKey& aKey)
	{
		// Set 0 takes five registers: two for the coordinate matrix and three for the matrix that
		// turns light vectors with the map. Set 1 takes the two coordinate rows.
		s32 registers = ((aKey.myTexSources[0] & QR_VSSRC_CONSTANTS) ? 5 : 0) + ((aKey.myTexSources[1] & QR_VSSRC_CONSTANTS) ? 2 : 0)
			+ (PrivNeedsWorldBlock(aKey) ? 3 : 0);
		// A world-position output takes three matrix rows plus a scale. The sizes here must equal
		// the steps by which WriteAssemblySource advances its register cursor, or the bone
		// matrices would overlap the texture block.
		for (u32 code : aKey.myOutputCodes)
			registers += code == QR_VSOUT_WORLDPOSUV01 ? 4 : (code == QR_VSOUT_DISTANCEFADE ? 1 : 0);
		return registers;
	}
}

bool QR_D3DVS_NM_CompiledVertexShader::Matches(const QR_VertexShaderKey& aKey) const
{
	// Of the second texture source just the constants bit counts, because that bit decides how
	// many registers are reserved. Two keys that differ in its other bits share one record.
	if (myKey.myStreamCount != aKey.myStreamCount || myKey.myCompressionMode != aKey.myCompressionMode
		|| myKey.myTexSources[0] != aKey.myTexSources[0] || myKey.myFogFlag != aKey.myFogFlag
		|| myKey.mySpecularMode != aKey.mySpecularMode || myKey.myDiffuseMode != aKey.myDiffuseMode
		|| myKey.myFlags != aKey.myFlags
		|| (myKey.myTexSources[1] & QR_VSSRC_CONSTANTS) != (aKey.myTexSources[1] & QR_VSSRC_CONSTANTS))
		return false;
	// Compared slot by slot, so the same codes in another order make a different shader.
	if (std::memcmp(myKey.myOutputCodes, aKey.myOutputCodes, sizeof(aKey.myOutputCodes)) != 0)
		return false;
	return std::memcmp(myKey.myStreamFormats, aKey.myStreamFormats, sizeof(aKey.myStreamFormats)) == 0;
}

bool QR_D3DVS_NM_CompiledVertexShader::HasVariant(s32 aVariant) const
{
	// Negative numbers are the base class's variants; this class answers for 0 up to
	// NM_VARIANT_COUNT - 1.
	if (aVariant < 0)
		return QR_D3DVS_CompiledVertexShaderData::HasVariant(aVariant);
	return aVariant < NM_VARIANT_COUNT;
}

bool QR_D3DVS_NM_CompiledVertexShader::NeedsWorldBlock() const
{
	return PrivNeedsWorldBlock(myKey);
}

s32 QR_D3DVS_NM_CompiledVertexShader::GetLastScreenOutput() const
{
	// Stays -1 when no slot has such a code, and the loop in WriteAssemblySource then runs zero
	// times.
	s32 last = -1;
	for (s32 r = 0; r < static_cast<s32>(QR_VSOUT_REGISTER_COUNT); ++r)
	{
		u32 code = myKey.myOutputCodes[r];
		if (code == QR_VSOUT_SCREENSPACEUV01 || code == QR_VSOUT_WORLDPOSUV01 || code == QR_VSOUT_DISTANCEFADE)
			last = r;
	}
	return last;
}

s32 QR_D3DVS_NM_CompiledVertexShader::GetTextureRegisters() const
{
	return PrivTextureRegisters(myKey);
}

s32 QR_D3DVS_NM_CompiledVertexShader::GetLightRegister() const
{
	// The light base is the same for each variant, so asking for the directional one serves the
	// projected and point cases too. Without wind the result is c8, or c9 when the fill light puts
	// its colour in between.
	return ComputeRegisterBases(VARIANT_DIRECTIONAL).myLightBase + ((myKey.myFlags & QR_VSKEY_FILLLIGHTINAMBPASS) ? 2 : 1);
}

QR_ShaderRegisterBases QR_D3DVS_NM_CompiledVertexShader::ComputeRegisterBases(s32 aVariant) const
{
	QR_ShaderRegisterBases bases;
	// The projection matrix ends at c6, so c7 is the first free register. Wind constants take c7
	// to c9 and push the rest to c10.
	const s32 first = 7 + ((myKey.myFlags & QR_VSKEY_WIND) ? 3 : 0);
	bases.myWindBase = 7;
	bases.myLightBase = bases.myTextureBase = bases.myBoneBase = first;
	// This variant reads no light or texture constants, so the bones start right at the first free
	// register.
	if (aVariant == SPECIAL_VCOL)
		return bases;
	if (aVariant == SPECIAL_WSPOSANDWSNORMAL)
	{
		// Leaves room for the three matrix rows that this variant reads at the texture base.
		bases.myBoneBase = first + 3;
		return bases;
	}
	const bool fillFlag = (myKey.myFlags & QR_VSKEY_FILLLIGHTINAMBPASS) != 0;
	// Registers ahead of the light itself: one whose alpha the outputs use, plus the fill colour
	// when there is a fill light.
	const s32 k = fillFlag ? 2 : 1;
	s32 lightRegisters = 0;
	if (aVariant == VARIANT_AMBIENT)
		lightRegisters = fillFlag ? 2 : 0;
	else if (aVariant == VARIANT_PROJECTED)
		lightRegisters = k + 5;
	else
		lightRegisters = k + 2;
	bases.myTextureBase = first + lightRegisters;
	bases.myBoneBase = bases.myTextureBase + GetTextureRegisters();
	return bases;
}

s32 QR_D3DVS_NM_CompiledVertexShader::GetUV0OutputRegisters(const char* aRegistersOut[3]) const
{
	// The shared register comes first, then the plain set 0 outputs in slot order. The count never
	// passes 3, the size of the caller's array.
	s32 count = 0;
	if (const char* uv0and1 = GetOutputRegister(QR_VSOUT_UV0AND1, 0))
		aRegistersOut[count++] = uv0and1;
	for (s32 n = 0; count < 3; ++n)
	{
		const char* r = GetOutputRegister(QR_VSOUT_UV0, n);
		if (!r)
			break;
		aRegistersOut[count++] = r;
	}
	return count;
}

const char* QR_D3DVS_NM_CompiledVertexShader::GetOutputRegister(u32 aCode, s32 anIndex) const
{
	// A key whose codes are all zero asks for the default layout further down; a single non-zero
	// code switches to the explicit one.
	bool anyFlag = false;
	for (u32 code : myKey.myOutputCodes)
		anyFlag = anyFlag || code != 0;
	if (anyFlag)
	{
		s32 found = 0;
		// The counter moves on matching slots alone, because && skips it otherwise. With set 0 in
		// slots 2 and 4, index 1 gives oT2.
		for (s32 r = 0; r < static_cast<s32>(QR_VSOUT_REGISTER_COUNT); ++r)
			if (myKey.myOutputCodes[r] == aCode && found++ == anIndex)
				return ourNMRegisters[r];
		return nullptr;
	}
	// Modes 1 to 3 need a third copy of set 0 in oT2 and the half vector in oT3; other modes get
	// null for both.
	const bool specularFlag = myKey.mySpecularMode >= 1 && myKey.mySpecularMode <= 3;
	switch (aCode)
	{
	case QR_VSOUT_UV0:
		if (anIndex == 0 || anIndex == 1 || (anIndex == 2 && specularFlag))
			return ourNMRegisters[2 + anIndex];
		return nullptr;
	case QR_VSOUT_LIGHTRGB: return anIndex == 0 ? "oD0" : nullptr;
	case QR_VSOUT_TSLIGHTVECTORBXHALF: return anIndex == 0 ? "oD1" : nullptr;
	case QR_VSOUT_TSHALFVECTOR: return anIndex == 0 && specularFlag ? "oT3" : nullptr;
	default: return nullptr;
	}
}

void QR_D3DVS_NM_CompiledVertexShader::WriteAssemblySource(s32 aVariant, QR_ShaderText& aTextOut) const
{
	const QR_VertexShaderKey& key = myKey;
	QR_ShaderText& text = aTextOut;
	// Text is appended from here on, so whatever an earlier call left in the buffer has to go
	// first.
	text.Clear();
	const QR_ShaderRegisterBases bases = ComputeRegisterBases(aVariant);
	const s32 W = bases.myWindBase;
	const s32 L = bases.myLightBase;
	const s32 T = bases.myTextureBase;
	const s32 B = bases.myBoneBase;
	const bool uncompressedFlag = (key.myFlags & QR_VSKEY_UNCOMPRESSED) != 0;
	const bool windFlag = (key.myFlags & QR_VSKEY_WIND) != 0;
	const bool fillFlag = (key.myFlags & QR_VSKEY_FILLLIGHTINAMBPASS) != 0;
	// Packed vertices (every mode unless uncompressed) carry the normal as
	// bytes and the texture coordinates as 16-bit values; only mode 1 packs
	// the position too.
	const bool packedFlag = !uncompressedFlag && (key.myFlags & QR_VSKEY_PACKED_ALLOWED);
	auto out = [&](u32 aCode, s32 anIndex = 0) { return GetOutputRegister(aCode, anIndex); };

	// 1. Version line and declarations, the tangent frame on v11.
	const char* mova = QR_GetAsmAddressMove();
	// The returned flags tell which inputs the streams supply, and the later steps choose their
	// instructions by them.
	QR_AsmInputs in = QR_WriteAsmHeader(key, 9, true, text);

	// 2. Position, normal r10 and tangent r7 (handedness in w).
	const char* P = "v0";
	if (!uncompressedFlag && (key.myFlags & QR_VSKEY_PACKED_ALLOWED) && key.myCompressionMode == 1 && in.myPositionFlag)
	{
		text.Append("mul r11, v0, %s\n", (key.myFlags & QR_VSKEY_FINE_POSITIONS) ? "c2.w" : "c1.x");
		P = "r11";
	}
	// Maps a byte read as 0..1 to -1..1 by 2v - 1, with the component order reversed: 0 gives -1
	// and 1 gives 1.
	text.AppendText(packedFlag ? "mad r10, v3.zyx, c0.y, -c0.z\n" : "mov r10, v3.xyz\n");
	// The tangent is unpacked whatever the compression flags say. Its w goes through the same
	// mapping, so a stored 0 or 1 becomes a handedness of -1 or 1.
	text.AppendText("mad r7, v11.zyxw, c0.y, -c0.z\n");

	// 3. Transform: position r9, normal r8, tangent r6, binormal r5.
	auto writeBinormal = [&]() {
		// Cross product of normal and tangent, with the sign from the handedness. It reads r8 and
		// r6, so it may be emitted only after both have their final values.
		text.Append("mul %s, %s.zxy, %s.yzx\n", "r5", "r8", "r6");
		text.Append("mad %s, %s.yzx, %s.zxy, -%s\n", "r5", "r8", "r6", "r5");
		text.Append("mul %s, %s, %s.w\n", "r5", "r5", "r7");
	};
	if (in.myPositionFlag)
	{
		s32 positionBones = 0;
		s32 normalBones = 0;
		QR_GetSkinBones(key, positionBones, normalBones);
		// Bone weights without an index stream cannot choose matrices, so such vertices take the
		// single matrix at the bone base.
		const bool skinnedFlag = positionBones > 0 && in.myIndicesFlag;
		if (!skinnedFlag)
		{
			text.Append("m4x3 %s.xyz, %s, c%d\n", "r9", P, B);
			text.Append("m3x3 %s.xyz, %s, c%d\n", "r8", "r10", B);
			text.Append("m3x3 %s.xyz, %s, c%d\n", "r6", "r7", B);
			writeBinormal();
		}
		else
		{
			// Weights stored as 16-bit values are unpacked per bone.
			const bool packedWeightsFlag = !uncompressedFlag && positionBones > 1 && key.myCompressionMode == 1;
			// The blend keeps running sums in r2 (position), r3 (normal) and r4 (tangent). The
			// first bone starts each sum, and the last writes the result to r9, r8 and r6.
			for (s32 i = 0; i < positionBones; ++i)
			{
				const char* c = ourNMComponents[i];
				QC_Str<char> weight;
				if (packedWeightsFlag)
				{
					// The weight can wait in r0.w because the matrix products below write r0.xyz
					// only. Widening their write masks would destroy it.
					text.Append("mul r0.w, %s.%s, c1.y\n", "v1", c);
					weight = "r0.w";
				}
				else
					weight.Format("v1.%s", c);
				// The index is not scaled, so it counts registers, not bones. With the bone base
				// at 10, an index of 6 makes m4x3 read c16 to c18.
				text.Append("%s a0.x, %s.%s\n", mova, "v2", c);
				if (i < normalBones)
				{
					// Normals may blend fewer bones than the position, so their sum can be
					// complete before the loop ends; the binormal follows at once.
					const bool lastNormalFlag = i == normalBones - 1;
					// A lone bone goes straight to the final registers and its weight is ignored;
					// the position does the same below.
					if (normalBones == 1)
					{
						text.Append("m3x3 %s.xyz, %s, c[a0.x + %d]\n", "r8", "r10", B);
						text.Append("m3x3 %s.xyz, %s, c[a0.x + %d]\n", "r6", "r7", B);
					}
					else
					{
						text.Append("m3x3 r0.xyz, %s, c[a0.x + %d]\n", "r10", B);
						text.Append("m3x3 r1.xyz, %s, c[a0.x + %d]\n", "r7", B);
						if (i == 0)
						{
							text.Append("mul r3.xyz, r0.xyz, %s\n", weight.GetText());
							text.Append("mul r4.xyz, r1.xyz, %s\n", weight.GetText());
						}
						else
						{
							text.Append("mad %s.xyz, r0.xyz, %s, r3.xyz\n", lastNormalFlag ? "r8" : "r3", weight.GetText());
							text.Append("mad %s.xyz, r1.xyz, %s, r4.xyz\n", lastNormalFlag ? "r6" : "r4", weight.GetText());
						}
					}
					if (lastNormalFlag)
						writeBinormal();
				}
				if (positionBones == 1)
					text.Append("m4x3 %s.xyz, %s, c[a0.x + %d]\n", "r9", P, B);
				else
				{
					text.Append("m4x3 r0.xyz, %s, c[a0.x + %d]\n", P, B);
					if (i == 0)
						text.Append("mul r2.xyz, r0.xyz, %s\n", weight.GetText());
					else
						text.Append("mad %s.xyz, r0.xyz, %s, r2.xyz\n", i == positionBones - 1 ? "r9" : "r2", weight.GetText());
				}
			}
		}

		if (windFlag && in.myNormalFlag)
		{
			// Here c0 is (0, 2, 1, 0.5): the threshold is c0.w, straight up c0.xzxz.
			QR_WriteAsmWindBend(W, P, B, skinnedFlag, in.myColorFlag, "c0.w", "c0.xzxz", text);
			// The bend strength in r1.y, scaled by r0.w, pushes the normal along the third wind
			// constant, and the result is brought back to unit length. Tangent and binormal keep
			// their values.
			text.AppendText("mul r1.y, r1.y, r0.w\n");
			text.Append("mul r2.xyz, c%d.xyz, r1.y\n", W + 2);
			text.Append("add r2.xyz, %s.xyz, r2.xyz\n", "r8");
			text.AppendText("dp3 r2.w, r2, r2\nrsq r2.w, r2.w\n");
			text.Append("mul %s.xyz, r2.xyz, r2.w\n", "r8");
		}
		// The transforms write xyz only, so w must be set to 1 before the projection. The light
		// projection's dp4 rows rely on it later as well.
		text.Append("mov %s.w, c0.z\nm4x4 oPos, %s, c3\n", "r9", "r9");
	}
	else
		text.AppendText("mov oPos, v9\n");

	// 4. Special variants.
	if (aVariant == SPECIAL_VCOL)
	{
		text.AppendText(in.myColorFlag ? "mov oD0, v10\n" : "mov oD0, c0.zzzz\n");
		if (in.myFirstStreamSets > 0)
			text.AppendText(packedFlag ? "mul oT0.xy, v5.xy, c1.yy\n" : "mov oT0.xy, v5.xy\n");
		// Returning here skips fog, light and the other outputs.
		return;
	}
	if (aVariant == SPECIAL_WSPOSANDWSNORMAL)
	{
		// For this variant the texture base holds a three-row matrix, which takes position and
		// normal out of the space of r9.
		text.Append("m4x3 oT0.xyz, %s, c%d\n", "r9", T);
		text.Append("m3x3 oT1.xyz, %s, c%d\n", "r8", T);
		text.AppendText("mov oD0, c0.zzzz\n");
		return;
	}

	// 5. Fog.
	if (key.myFogFlag)
		QR_WriteAsmFog(in.myPositionFlag, 9, text);

	// 6. Vertex colour.
	if (const char* r = out(QR_VSOUT_VERTEXCOLOR))
	{
		// With wind, just the alpha of the vertex colour goes through and rgb becomes 1.
		if (in.myColorFlag && windFlag)
		{
			text.Append("mov %s.rgb, c0.zzz\n", r);
			text.Append("mov %s.a, v10.a\n", r);
		}
		else if (in.myColorFlag)
			text.Append("mov %s, v10\n", r);
		else
			text.Append("mov %s, c0.zzzz\n", r);
	}

	// 7. Texture sets.
	const char* S = packedFlag ? "c1.y" : "c0.z";
	const char* uv0Registers[3] = {};
	const s32 uv0Count = GetUV0OutputRegisters(uv0Registers);
	if (uv0Count > 0)
	{
		if (!IsSet0Animated())
		{
			for (s32 n = 0; n < uv0Count; ++n)
				text.Append("mul %s.xy, v5.xy, %s\n", uv0Registers[n], S);
		}
		else
		{
			text.AppendText(packedFlag ? "mul r0.xy, v5.xy, c1.yy\n" : "mov r0.xy, v5.xy\n");
			// A third component of 1 makes the last column of each matrix row act as an offset: u'
			// = a*u + b*v + t.
			text.AppendText("mov r0.z, c0.z\n");
			text.Append("m3x2 r1.xy, r0.xyz, c%d\n", T);
			for (s32 n = 0; n < uv0Count; ++n)
				text.Append("mov %s.xy, r1.xy\n", uv0Registers[n]);
		}
	}
	// Cursor through the texture block; each step moves it past what it used. With T = 10, both
	// sets animated and a world block, set 1 sits at c15, the world rows at c17 to c19, and the
	// next output starts at c20.
	s32 next = T + (IsSet0Animated() ? 5 : 0);
	const char* uv1 = out(QR_VSOUT_UV1);
	// Set 1 fills xy of its own register, or zw of the one it shares with set 0. The xyxy swizzles
	// below put u and v in the right place for either half.
	const char* uv1Half = uv1 ? "xy" : "zw";
	if (!uv1)
		uv1 = out(QR_VSOUT_UV0AND1);
	if (uv1)
	{
		// A first stream with fewer than two sets has no second one to read, so set 1 repeats set
		// 0 from v5.
		const s32 set1 = in.myFirstStreamSets >= 2 ? 6 : 5;
		if (!IsSet1Animated())
			text.Append("mul %s.%s, v%d.xyxy, %s\n", uv1, uv1Half, set1, S);
		else
		{
			if (packedFlag)
				text.Append("mul r0.xy, v%d.xy, c1.yy\n", set1);
			else
				text.Append("mov r0.xy, v%d.xy\n", set1);
			text.AppendText("mov r0.z, c0.z\n");
			text.Append("m3x2 r1.xy, r0.xyz, c%d\n", next);
			text.Append("mov %s.%s, r1.xyxy\n", uv1, uv1Half);
		}
	}
	// Advances even if no output uses set 1, because PrivTextureRegisters reserves the two
	// registers from the key's flag alone.
	next += IsSet1Animated() ? 2 : 0;

	// 8. World block.
	if (NeedsWorldBlock())
	{
		const s32 world = next;
		if (const char* r = out(QR_VSOUT_WSCAMERAVECTOR))
			text.Append("m3x3 %s.xyz, -%s, c%d\n", r, "r9", world);
		const char* rows[3] = {out(QR_VSOUT_TANTOWORLD33XAXIS), out(QR_VSOUT_TANTOWORLD33YAXIS), out(QR_VSOUT_TANTOWORLD33ZAXIS)};
		// The three rows are written together or not at all. Each holds one axis of the tangent
		// frame turned by the world rows.
		if (rows[0] && rows[1] && rows[2])
		{
			const char* const frame[3] = {"r6", "r5", "r8"};
			for (s32 row = 0; row < 3; ++row)
				for (s32 c = 0; c < 3; ++c)
					text.Append("dp3 %s.%s, %s, c%d\n", rows[row], ourNMComponents[c], frame[row], world + c);
		}
		if (const char* r = out(QR_VSOUT_WSREFLECTIONVECTOR))
		{
			// With E = -position, this builds 2(N.E)N - E, then turns it by the world rows. For N
			// = (0,0,-1) and position (0,0,5) the dot product is 5 and the result (0,0,-5),
			// straight back.
			text.Append("mov r1, -%s\n", "r9");
			text.Append("dp3 r0, %s.xyz, r1.xyz\n", "r8");
			text.AppendText("add r0.w, r0.w, r0.w\n");
			text.Append("mul r0, %s.xyz, r0.w\n", "r8");
			text.AppendText("sub r0, r0, r1\n");
			text.Append("dp3 %s.x, r0, c%d\n", r, world);
			text.Append("dp3 %s.y, r0, c%d\n", r, world + 1);
			text.Append("dp3 %s.zw, r0, c%d\n", r, world + 2);
		}
		next += 3;
	}

	// 9. Screen, world-position and distance-fade outputs.
	const s32 lastScreen = GetLastScreenOutput();
	// Slots are visited in rising order and each takes its constants from the cursor, so the
	// constants must be laid out in slot order too.
	for (s32 r = 0; r <= lastScreen; ++r)
	{
		const char* reg = ourNMRegisters[r];
		switch (key.myOutputCodes[r])
		{
		case QR_VSOUT_SCREENSPACEUV01:
			text.Append("m4x4 r0, %s, c3\n", "r9");
			// Gives (x + w, y + w, w, 2w), which a projective lookup divides into 0..1: x = 0 and
			// w = 4 give 4 / 8 = 0.5.
			text.AppendText("mov r1, r0.xyww\nadd r1.w, r1.w, r1.w\nadd r1.xy, r1, r0.w\n");
			text.Append("mov %s, r1\n", reg);
			break;
		case QR_VSOUT_WORLDPOSUV01:
			text.Append("m4x3 r0.xyz, %s, c%d\n", "r9", next);
			text.Append("mul %s.xy, r0.xz, c%d.xy\n", reg, next + 3);
			next += 4;
			break;
		case QR_VSOUT_DISTANCEFADE:
			text.Append("dp3 r0.x, %s.xyz, %s.xyz\n", "r9", "r9");
			// The reciprocal of the inverse root is the distance d. The fade is d * scale +
			// offset, held to 0..1: with -0.1 and 2, a distance of 15 gives 0.5 and one of 5 gives
			// 1.
			text.AppendText("rsq r0.x, r0.x\nrcp r0.x, r0.x\n");
			text.Append("mad r0.x, r0.x, c%d.x, c%d.y\n", next, next);
			text.AppendText("max r0.x, r0.x, c0.x\n");
			text.Append("min %s.xyzw, r0.xxxx, c0.zzzz\n", reg);
			next += 1;
			break;
		default:
			break;
		}
	}

	// 10. Fill light, always to oT1.
	if (fillFlag)
	{
		// Comes after the texture steps and writes the whole register, so it replaces anything
		// they put in oT1.
		text.Append("dp3 r0, c%d.xyz, %s.xyz\n", L, "r8");
		text.AppendText("max r0, r0, c0.x\n");
		text.Append("mul oT1, r0, c%d\n", L + 1);
	}

	// 11. The ambient pass ends here.
	if (aVariant == VARIANT_AMBIENT)
	{
		text.AppendText(key.myDiffuseMode == 3 ? "mov oD0, v10\n" : "mov oD0, c0.z\n");
		text.AppendText("mov oD1, c0.x\n");
		return;
	}

	// 12. The light pass.
	const s32 light = GetLightRegister();
	const bool directionalFlag = aVariant == VARIANT_DIRECTIONAL;
	// The vector to a positioned light keeps its length here, since the falloff below needs it.
	if (directionalFlag)
		text.Append("mov r0, c%d\n", light);
	else
		text.Append("sub r0.xyz, c%d.xyz, %s.xyz\n", light, "r9");
	if (const char* r = out(QR_VSOUT_VERTEXLIGHTCALC))
	{
		// Normalises into r1 so that r0 survives for the tangent-space step.
		text.AppendText("dp3 r1.w, r0.xyz, r0.xyz\nrsq r1.w, r1.w\nmul r1.xyz, r0.xyz, r1.w\n");
		text.Append("dp3 r1.x, r1.xyz, %s.xyz\n", "r8");
		// The full range maps the dot product by 0.5d + 0.5, so a surface edge-on to the light
		// gets 0.5; otherwise values below 0 are cut to 0.
		if (key.myFlags & QR_VSKEY_DIFFUSEFULLDOT3RANGE)
			text.Append("mad %s, r1.x, c0.w, c0.w\n", r);
		else
			text.Append("max %s, r1.x, c0.x\n", r);
		// Must follow the line above, which writes all four components.
		text.Append("mov %s.a, c%d.a\n", r, L);
	}
	if (const char* r = out(QR_VSOUT_FRESNELTERM))
	{
		text.Append("dp3 r1.w, %s.xyz, %s.xyz\n", "r9", "r9");
		text.AppendText("rsq r1.w, r1.w\n");
		text.Append("mul r1.xyz, -%s.xyz, r1.w\n", "r9");
		text.Append("dp3 r1.w, r1.xyz, %s.xyz\n", "r8");
		// max(x, -x) is the absolute value, so both sides of a surface act alike. The term is (1 -
		// |V.N|) squared: 0.5 gives 0.25, and a head-on view gives 0.
		text.AppendText("max r1.w, r1.w, -r1.w\nsub r1.w, c0.z, r1.w\n");
		text.Append("mul %s, r1.w, r1.w\n", r);
	}
	// Brings the light vector into tangent space, in r1. From here r0 is free for scratch use.
	text.Append("dp3 r1.x, r0.xyz, %s.xyz\n", "r6");
	text.Append("dp3 r1.y, r0.xyz, %s.xyz\n", "r5");
	text.Append("dp3 r1.z, r0.xyz, %s.xyz\n", "r8");
	const char* attenuation = out(QR_VSOUT_ATTENUATION);
	if (attenuation)
	{
		// The value (0.5, 0.5, 0, 0) is what a zero offset from the light would give, so a
		// directional light does not fade.
		if (directionalFlag)
			text.Append("mov %s.xyzw, c0.wwxx\n", attenuation);
		else
		{
			// Scales the offset by the light's w, then maps x and y to 0..1 and squares z. It uses
			// r1 before the turn for an animated set 0.
			text.Append("mul r0.xyz, r1.xyz, c%d.w\n", light);
			text.Append("mad %s.xy, r0.xyz, c0.w, c0.w\n", attenuation);
			text.Append("mul %s.z, r0.z,r0.z\n", attenuation);
		}
	}
	if (IsSet0Animated())
	{
		// The light vector has to turn with the animated map. The copy is needed because m3x3
		// expands to one dp3 per row, and writing r1.x in place would spoil the input of the next
		// rows.
		text.AppendText("mov r0.xyz, r1.xyz\n");
		text.Append("m3x3 r1.xyz, r0.xyz, c%d\n", T + 2);
	}
	// The unit vector goes to r0, while r1 keeps its length for the falloff.
	text.AppendText("dp3 r0.w, r1.xyz, r1.xyz\nrsq r0.w, r0.w\nmul r0.xyz, r1.xyz, r0.w\n");
	// r0.w carries the falloff to the colour and vector outputs. It is 1 when the light has none
	// or when the attenuation output already carries it.
	if (directionalFlag || attenuation)
		text.AppendText("mov r0.w, c0.z\n");
	else
	{
		// Falloff is 1 - (distance * w) squared, not below 0. With w = 0.1, a distance of 5 gives
		// 0.75 and 10 or more gives 0.
		text.Append("mul r2.xyz, r1.xyz, c%d.w\n", light);
		text.AppendText("dp3 r2.w, r2.xyz, r2.xyz\nsub r2.w, c0.z, r2.w\nmax r0.w, r2.w, c0.x\n");
	}
	if (const char* r = out(QR_VSOUT_LIGHTRGB))
	{
		if (key.myDiffuseMode == 3)
		{
			// The unpacked tangent in r7 is no longer needed, so the register can be reused.
			text.Append("mul r7.rgb, c%d, v10\n", light + 1);
			text.Append("mul %s.rgb, r7, r0.w\n", r);
		}
		else
			text.Append("mul %s.rgb, c%d, r0.w\n", r, light + 1);
		// This flag wins over diffuse mode 3, so alpha then carries the falloff rather than the
		// vertex alpha.
		if (key.myFlags & QR_VSKEY_CUSTOM02)
			text.Append("mov %s.a, r0.w\n", r);
		else if (key.myDiffuseMode == 3)
			text.Append("mov %s.a, v10.a\n", r);
		else
			text.Append("mov %s.a, c0.z\n", r);
	}
	const bool overbrightFlag = (key.myFlags & (QR_VSKEY_OVERBRIGHT | QR_VSKEY_OVERBRIGHTHALF)) != 0;
	if (const char* r = out(QR_VSOUT_TSLIGHTVECTORBXHALF))
	{
		// Packs -1..1 into 0..1 for a colour register. The falloff in w is packed too, 0.75
		// becoming 0.875, unless an overbright flag replaces it.
		text.Append("mad %s, r0, c0.w, c0.w\n", r);
		if (overbrightFlag)
			text.Append("mov %s.a, c%d.a\n", r, L);
	}
	if (const char* r = out(QR_VSOUT_TSLIGHTVECTOR))
	{
		text.Append("mov %s, r0\n", r);
		if (overbrightFlag)
			text.Append("mov %s.a, c%d.a\n", r, L);
	}
	const char* cameraVector = out(QR_VSOUT_TSCAMERAVECTOR);
	if ((key.mySpecularMode >= 1 && key.mySpecularMode <= 3) || cameraVector)
	{
		// The viewer is at the origin of the space of r9, so -r9 points to it; the three products
		// take that vector into tangent space.
		text.Append("dp3 r2.x, -%s.xyz, %s.xyz\n", "r9", "r6");
		text.Append("dp3 r2.y, -%s.xyz, %s.xyz\n", "r9", "r5");
		text.Append("dp3 r2.z, -%s.xyz, %s.xyz\n", "r9", "r8");
		text.AppendText("dp3 r2.w, r2.xyz, r2.xyz\nrsq r2.w, r2.w\nmul r2.xyz, r2.xyz, r2.w\n");
		if (cameraVector)
			text.Append("mov %s, r2\n", cameraVector);
		if (const char* r = out(QR_VSOUT_TSHALFVECTOR))
		{
			// r0 was already turned for the animated set, so the view vector must be turned the
			// same way before the two are added. The camera vector output keeps the unturned one.
			if (IsSet0Animated())
			{
				text.Append("m3x3 r3.xyz, r2.xyz, c%d\n", T + 2);
				text.Append("add %s.xyz, r3.xyz, r0.xyz\n", r);
			}
			else
				text.Append("add %s.xyz, r2.xyz, r0.xyz\n", r);
			text.Append("mov %s.w, c0.x\n", r);
		}
	}
	const u32 inverseCodes[3] = {QR_VSOUT_INVTANSPACE0, QR_VSOUT_INVTANSPACE1, QR_VSOUT_INVTANSPACE2};
	// Each output gathers one component of tangent, binormal and normal, so a dp3 with a
	// tangent-space vector gives that component in the space of r9.
	for (s32 column = 0; column < 3; ++column)
	{
		if (const char* r = out(inverseCodes[column]))
		{
			text.Append("mov %s.x, %s.%s\n", r, "r6", ourNMComponents[column]);
			text.Append("mov %s.y, %s.%s\n", r, "r5", ourNMComponents[column]);
			text.Append("mov %s.z, %s.%s\n", r, "r8", ourNMComponents[column]);
		}
	}
	if (const char* r = out(QR_VSOUT_LIGHTPROJECTION))
	{
		if (aVariant == VARIANT_PROJECTED)
		{
			text.Append("dp4 %s.x, %s, c%d\n", r, "r9", light + 2);
			text.Append("dp4 %s.y, %s, c%d\n", r, "r9", light + 3);
			// The third row goes to both z and w, so w can serve as the divisor of a projective
			// lookup.
			text.Append("dp4 %s.zw, %s, c%d\n", r, "r9", light + 4);
		}
		else
			text.Append("mov %s, c0.w\n", r);
	}
}

void QR_D3DVS_Normalmap::PrepareKey(const u8* anOutputCodes, QR_VertexShaderKey& aKey)
{
	QR_VertexShader::PrepareKey(anOutputCodes, aKey);
}

u32 QR_D3DVS_Normalmap::HashKey(const QR_VertexShaderKey& aKey) const
{
	// Only what the normal-map match compares.
	u32 words[7 + QR_VSOUT_REGISTER_COUNT + QR_VertexShaderKey::MAX_STREAMS];
	u32 n = 0;
	words[n++] = aKey.myStreamCount;
	words[n++] = aKey.myCompressionMode;
	words[n++] = aKey.myTexSources[0];
	words[n++] = aKey.myFogFlag;
	words[n++] = aKey.mySpecularMode;
	words[n++] = aKey.myDiffuseMode;
	// Folding the set 1 bit into the flags can make two different keys hash alike, which Matches
	// then tells apart. Keys that match still hash the same, as they must.
	words[n++] = aKey.myFlags ^ (aKey.myTexSources[1] & QR_VSSRC_CONSTANTS);
	for (u32 code : aKey.myOutputCodes)
		words[n++] = code;
	for (u32 format : aKey.myStreamFormats)
		words[n++] = format;
	return QC_HashBytes(words, static_cast<s32>(n * sizeof(u32)));
}

s32 QR_D3DVS_Normalmap::GetMaxBonesForKey(const QR_VertexShaderKey& aKey, bool aProjectedLightsFlag)
{
	// c0-c6, the light block of the pass (with the fill light one more) and
	// the texture block, as ComputeRegisterBases lays them out.
	s32 boneBase = aProjectedLightsFlag ? 13 : 10;
	if (aKey.myFlags & QR_VSKEY_FILLLIGHTINAMBPASS)
		boneBase += 1;
	if (aKey.myFlags & QR_VSKEY_WIND)
		boneBase += 3;
	boneBase += PrivTextureRegisters(aKey);
	return QR_D3DVS_NM_CompiledVertexShader::GetBoneCapacity(boneBase,
		QR_VertexShaderSettings::ourSettings.myConstantRegisters);
}
