/*
 * Turns a mesh's own vertices into the packed layout its shader key asks for, for the normal mesh
 * and the normal map. In each packer the size function fixes the output stride and the colour test
 * fixes where later fields start, so size, offsets and vertex program have to change together.
 * Nothing is kept between calls, and the caller provides a buffer of packed size times vertex
 * count. The remaining functions describe a layout, read a position back and decide whether a mesh
 * joins a group.
 */
#include "QR_MeshPacking.h"

#include "QR_VertexFormat.h"

#include <cmath>
#include <cstring>

namespace
{
	// Rounds half up and saturates instead of wrapping: 246.8 becomes 247, -2.5 becomes -2, 40000
	// becomes 32767. At scale 200 a coordinate therefore clamps beyond about 163.8, at 1200 beyond
	// about 27.3, and a texture coordinate at 1024 beyond about 32.
	s16 PackS16(f32 aValue)
	{
		f32 rounded = std::floor(aValue + 0.5f);
		if (rounded > 32767.0f)
			return 32767;
		if (rounded < -32768.0f)
			return -32768;
		return s16(rounded);
	}

	// Maps -1..1 to 0..255 and clamps what lies outside; 0 gives 127.5, which rounds to 128.
	u8 PackNormalByte(f32 aValue)
	{
		f32 scaled = (aValue + 1.0f) * 127.5f;
		if (scaled <= 0.0f)
			return 0;
		if (scaled >= 255.0f)
			return 255;
		return u8(scaled + 0.5f);
	}

	f32 ReadFloat(const u8* aPointer)
	{
		f32 value;
		std::memcpy(&value, aPointer, 4);
		return value;
	}

	void WriteFloat(u8* aPointer, f32 aValue) { std::memcpy(aPointer, &aValue, 4); }
	void WriteS16(u8* aPointer, s16 aValue) { std::memcpy(aPointer, &aValue, 2); }
	void WriteU16(u8* aPointer, u16 aValue) { std::memcpy(aPointer, &aValue, 2); }

	// The stored weights plus the implied last one, padded with zeros to (or
	// cut at) aCount and divided by their sum.
	void NormaliseWeights(const u8* aVertex, u32 aFormat, s32 aCount, f32 aWeightsOut[4])
	{
		// The implied weight lands in all[stored], so a format may store three weights at most.
		// With none stored the result is (1, 0, 0, 0).
		const s32 stored = QR_GetVertexBlendWeightCount(aFormat);
		f32 all[4] = {};
		f32 sum = 0.0f;
		for (s32 i = 0; i < stored; ++i)
		{
			all[i] = ReadFloat(aVertex + QR_GetVertexComponentOffset(aFormat, QR_VERTEXCOMP_WEIGHT1 * u32(i + 1)));
			sum += all[i];
		}
		all[stored] = 1.0f - sum;
		// Cutting drops weight, so the rest is scaled back to a sum of one: 0.5 and 0.3 stored
		// imply 0.2; kept at two, the sum is 0.8 and the result 0.625 and 0.375. A zero sum skips
		// the division.
		f32 kept = 0.0f;
		for (s32 i = 0; i < aCount; ++i)
			kept += all[i];
		for (s32 i = 0; i < 4; ++i)
			aWeightsOut[i] = i < aCount ? (kept != 0.0f ? all[i] / kept : all[i]) : 0.0f;
	}

	// The four index bytes; zeros without an index slot.
	void ReadIndices(const u8* aVertex, u32 aFormat, u8 anIndicesOut[4])
	{
		const s32 offset = QR_GetVertexComponentOffset(aFormat, QR_VERTEXCOMP_INDICES);
		if (offset < 0)
			std::memset(anIndicesOut, 0, 4);
		else
			std::memcpy(anIndicesOut, aVertex + offset, 4);
	}

	void ReadNormal(const u8* aVertex, u32 aFormat, f32 aNormalOut[3])
	{
		const s32 offset = QR_GetVertexComponentOffset(aFormat, QR_VERTEXCOMP_NORMAL);
		for (s32 i = 0; i < 3; ++i)
			aNormalOut[i] = offset < 0 ? (i == 2 ? 1.0f : 0.0f) : ReadFloat(aVertex + offset + 4 * i);
	}

	u32 ReadColor(const u8* aVertex, u32 aFormat)
	{
		const s32 offset = QR_GetVertexComponentOffset(aFormat, QR_VERTEXCOMP_COLOR);
		u32 color = 0xffffffff;
		if (offset >= 0)
			std::memcpy(&color, aVertex + offset, 4);
		return color;
	}

	// Texture set aSet as two 16-bit values times 1024; (0, 0) when missing.
	void WriteTexCoords(const u8* aVertex, u32 aFormat, s32 aSet, u8* anOut)
	{
		const s32 offset = aSet < QR_GetVertexTexCoordSets(aFormat)
			? QR_GetVertexComponentOffset(aFormat, QR_VERTEXCOMP_UV0 * u32(aSet + 1))
			: -1;
		for (s32 i = 0; i < 2; ++i)
			WriteS16(anOut + 2 * i, offset < 0 ? s16(0) : PackS16(ReadFloat(aVertex + offset + 4 * i) * 1024.0f));
	}

	bool IsUncompressed(const QR_VertexShaderKey& aKey)
	{
		return (aKey.myFlags & QR_VSKEY_UNCOMPRESSED) != 0;
	}

	// Copies the vertex and adjusts only its weights and bone indices.
	void PackUncompressed(const QR_VertexShaderKey& aKey, u32 aFormat, const u8* aVertex, s32 aSize,
		s32 aRegistersPerBone, bool aUByte4Flag, u8* anOut)
	{
		// The stride is unchanged, so fields not touched below keep the mesh's values, including a
		// stored weight beyond the padded count.
		std::memcpy(anOut, aVertex, size_t(aSize));
		const s32 stored = QR_GetVertexBlendWeightCount(aFormat);
		const s32 padded = aKey.myCompressionMode == 2 && aUByte4Flag ? 3 : 2;
		f32 weights[4];
		NormaliseWeights(aVertex, aFormat, padded, weights);
		for (s32 i = 0; i < stored && i < padded; ++i)
			WriteFloat(anOut + QR_GetVertexComponentOffset(aFormat, QR_VERTEXCOMP_WEIGHT1 * u32(i + 1)), weights[i]);
		const s32 offset = QR_GetVertexComponentOffset(aFormat, QR_VERTEXCOMP_INDICES);
		if (offset < 0)
			return;
		u8 indices[4];
		ReadIndices(aVertex, aFormat, indices);
		if (aUByte4Flag)
		{
			// The product has to fit a byte: with three registers a bone, 85 is the last index
			// that does (255).
			for (s32 i = 0; i < 4; ++i)
				anOut[offset + i] = u8(indices[i] * aRegistersPerBone);
			return;
		}
		// Without the four-byte form the slot holds two 16-bit indices, so its bytes are regrouped
		// before scaling.
		u16 pair[2];
		std::memcpy(pair, indices, 4);
		for (s32 i = 0; i < 2; ++i)
			WriteU16(anOut + offset + 2 * i, u16(pair[i] * aRegistersPerBone));
	}
}

bool QR_HasPackedColor(const QR_VertexShaderKey& aKey, u32 aMeshFormat)
{
	return (aMeshFormat & QR_VERTEXFLAG_COLOR) != 0
		&& ((aKey.myFlags & QR_VSKEY_WIND) != 0 || aKey.myDiffuseMode == 3);
}

s32 QR_GetPackedVertexSize(const QR_VertexShaderKey& aKey, u32 aMeshFormat)
{
	if (IsUncompressed(aKey) || aKey.myCompressionMode == 0)
		return QR_GetVertexSize(aMeshFormat);
	if (aKey.myCompressionMode == 1)
		return QR_HasPackedColor(aKey, aMeshFormat) ? 36 : 32;
	return 48;
}

void QR_PackNormalMeshVertices(const QR_VertexShaderKey& aKey, u32 aMeshFormat, const u8* aVertices, s32 aCount,
	s32 aRegistersPerBone, bool aUByte4Flag, u8* anOut)
{
	const s32 inSize = QR_GetVertexSize(aMeshFormat);
	const s32 outSize = QR_GetPackedVertexSize(aKey, aMeshFormat);
	if (aKey.myCompressionMode == 0)
	{
		std::memcpy(anOut, aVertices, size_t(inSize) * size_t(aCount));
		return;
	}
	const bool colorFlag = QR_HasPackedColor(aKey, aMeshFormat);
	const f32 scale = (aKey.myFlags & QR_VSKEY_FINE_POSITIONS) ? 1200.0f : 200.0f;
	for (s32 v = 0; v < aCount; ++v)
	{
		const u8* in = aVertices + size_t(v) * size_t(inSize);
		u8* out = anOut + size_t(v) * size_t(outSize);
		if (IsUncompressed(aKey))
		{
			PackUncompressed(aKey, aMeshFormat, in, inSize, aRegistersPerBone, aUByte4Flag, out);
			continue;
		}
		std::memset(out, 0, size_t(outSize));
		const s32 bones = aKey.myCompressionMode == 1 ? 2 : 4;
		f32 weights[4];
		NormaliseWeights(in, aMeshFormat, bones, weights);
		u8 indices[4];
		ReadIndices(in, aMeshFormat, indices);
		f32 normal[3];
		ReadNormal(in, aMeshFormat, normal);
		const u32 color = ReadColor(in, aMeshFormat);
		// Alpha is the only part of the colour kept by the layouts without a colour field.
		const u8 normalBytes[4] = {
			PackNormalByte(normal[2]), PackNormalByte(normal[1]), PackNormalByte(normal[0]), u8(color >> 24)};
		if (aKey.myCompressionMode == 1)
		{
			for (s32 i = 0; i < 3; ++i)
				WriteS16(out + 2 * i, PackS16(ReadFloat(in + 4 * i) * scale));
			WriteS16(out + 6, s16(scale));
			WriteFloat(out + 8, weights[0]);
			WriteFloat(out + 12, weights[1]);
			// Scaled indices count registers, not bones: with three a bone, bone 5 starts 15
			// registers into the table. The multiplier has to equal the stride the constant upload
			// writes.
			WriteU16(out + 16, u16(indices[0] * aRegistersPerBone));
			WriteU16(out + 18, u16(indices[1] * aRegistersPerBone));
			// With a colour field of its own the alpha is not needed here, so three bytes are
			// copied and the fourth is set to 255.
			std::memcpy(out + 20, normalBytes, colorFlag ? 3 : 4);
			if (colorFlag)
			{
				out[23] = 0xff;
				std::memcpy(out + 24, &color, 4);
			}
			const s32 uv = colorFlag ? 28 : 24;
			WriteTexCoords(in, aMeshFormat, 0, out + uv);
			WriteTexCoords(in, aMeshFormat, 1, out + uv + 4);
			continue;
		}
		std::memcpy(out, in, 12);
		for (s32 i = 0; i < 4; ++i)
		{
			WriteFloat(out + 12 + 4 * i, weights[i]);
			WriteU16(out + 28 + 2 * i, u16(indices[i] * aRegistersPerBone));
		}
		std::memcpy(out + 36, normalBytes, 4);
		WriteTexCoords(in, aMeshFormat, 0, out + 40);
		WriteTexCoords(in, aMeshFormat, 1, out + 44);
	}
}

// Both the vertex size and the field offsets follow from this answer. The scan starts at output 2
// because 0 and 1 are the colour registers.
bool QR_HasNormalmapPackedColor(const QR_VertexShaderKey& aKey, u32 aMeshFormat)
{
	if (!(aMeshFormat & QR_VERTEXFLAG_COLOR))
		return false;
	if ((aKey.myFlags & QR_VSKEY_WIND) != 0 || aKey.myDiffuseMode == 3)
		return true;
	for (u32 o = 2; o < QR_VSOUT_REGISTER_COUNT; ++o)
		if (aKey.myOutputCodes[o] == QR_VSOUT_VERTEXCOLOR)
			return true;
	return false;
}

s32 QR_GetNormalmapPackedVertexSize(const QR_VertexShaderKey& aKey, u32 aMeshFormat)
{
	if (IsUncompressed(aKey))
		return QR_GetVertexSize(aMeshFormat);
	if (aKey.myCompressionMode == 0)
		return 32;
	if (aKey.myCompressionMode == 1)
		return QR_HasNormalmapPackedColor(aKey, aMeshFormat) ? 36 : 32;
	return 64;
}

void QR_PackNormalmapVertices(const QR_VertexShaderKey& aKey, u32 aMeshFormat, const u8* aVertices, s32 aCount,
	s32 aRegistersPerBone, bool aBoneNumbersFlag, bool aUByte4Flag, u8* anOut)
{
	const s32 inSize = QR_GetVertexSize(aMeshFormat);
	const s32 outSize = QR_GetNormalmapPackedVertexSize(aKey, aMeshFormat);
	const s32 boneScale = aBoneNumbersFlag ? 1 : aRegistersPerBone;
	const u32 mode = aKey.myCompressionMode;
	// Modes 0 and 2 always have a colour field, filled with white when the mesh has none; only
	// mode 1 can leave it out.
	const bool colorFlag = mode != 1 || QR_HasNormalmapPackedColor(aKey, aMeshFormat);
	const f32 scale = (aKey.myFlags & QR_VSKEY_FINE_POSITIONS) ? 1200.0f : 200.0f;
	const s32 tangentOffset = QR_GetVertexComponentOffset(aMeshFormat, QR_VERTEXCOMP_COLOR2);
	// Offsets of normal, colour, tangent and texture set 0 by mode.
	const s32 normalAt = mode == 0 ? 12 : (mode == 1 ? 16 : 36);
	// Each offset builds on the one before: normal, colour, tangent and texture set 0 sit at 16,
	// 20, 20, 24 in mode 1 without colour and at 16, 20, 24, 28 with it.
	const s32 colorAt = normalAt + 4;
	const s32 tangentAt = colorFlag ? colorAt + 4 : colorAt;
	const s32 uvAt = tangentAt + 4;
	for (s32 v = 0; v < aCount; ++v)
	{
		const u8* in = aVertices + size_t(v) * size_t(inSize);
		u8* out = anOut + size_t(v) * size_t(outSize);
		if (IsUncompressed(aKey))
		{
			PackUncompressed(aKey, aMeshFormat, in, inSize, boneScale, aUByte4Flag, out);
			continue;
		}
		// Clearing first gives defined bytes where nothing is written: the tangent of a format
		// without a second colour word, and the last eight bytes in mode 2, whose fields end at 56
		// of 64.
		std::memset(out, 0, size_t(outSize));
		if (mode == 1)
		{
			for (s32 i = 0; i < 3; ++i)
				WriteS16(out + 2 * i, PackS16(ReadFloat(in + 4 * i) * scale));
			WriteS16(out + 6, s16(scale));
		}
		else
			std::memcpy(out, in, 12);
		if (mode != 0)
		{
			const s32 bones = mode == 1 ? 2 : 4;
			f32 weights[4];
			NormaliseWeights(in, aMeshFormat, bones, weights);
			u8 indices[4];
			ReadIndices(in, aMeshFormat, indices);
			const s32 indicesAt = mode == 1 ? 12 : 28;
			for (s32 i = 0; i < bones; ++i)
			{
				if (mode == 1)
					WriteU16(out + 8 + 2 * i, u16(PackS16(weights[i] * 1024.0f)));
				else
					WriteFloat(out + 12 + 4 * i, weights[i]);
				WriteU16(out + indicesAt + 2 * i, u16(indices[i] * boneScale));
			}
		}
		f32 normal[3];
		ReadNormal(in, aMeshFormat, normal);
		for (s32 i = 0; i < 3; ++i)
		{
			const f32 byte = (normal[i] * 0.5f + 0.5f) * 255.0f;
			out[normalAt + i] = byte <= 0.0f ? u8(0) : (byte >= 255.0f ? u8(255) : u8(byte + 0.5f));
		}
		out[normalAt + 3] = 255;
		if (colorFlag)
		{
			const u32 color = ReadColor(in, aMeshFormat);
			std::memcpy(out + colorAt, &color, 4);
		}
		if (tangentOffset >= 0)
			std::memcpy(out + tangentAt, in + tangentOffset, 4);
		WriteTexCoords(in, aMeshFormat, 0, out + uvAt);
		WriteTexCoords(in, aMeshFormat, 1, out + uvAt + 4);
	}
}

u32 QR_GetPackedLayoutWord(const QR_VertexShaderKey& aKey, s32 aPackedVertexSize, s32 aBoneIndexScale,
	bool aUByte4Flag)
{
	// From bit 0 up: size (16 bits), mode (2), uncompressed, fine positions, index multiplier (3),
	// four-byte form. Size 36, mode 1 and multiplier 3 without flags give 0x310024.
	return u32(aPackedVertexSize & 0xffff) | ((aKey.myCompressionMode & 0x3) << 16) | (IsUncompressed(aKey) ? 1u << 18 : 0)
		| ((aKey.myFlags & QR_VSKEY_FINE_POSITIONS) ? 1u << 19 : 0) | (u32(aBoneIndexScale & 0x7) << 20)
		| (aUByte4Flag ? 1u << 23 : 0);
}

void QR_GetPackedVertexPosition(const QR_VertexShaderKey& aKey, const u8* aPackedVertices, s32 aPackedVertexSize,
	s32 anIndex, f32 aPositionOut[3])
{
	const u8* vertex = aPackedVertices + size_t(anIndex) * size_t(aPackedVertexSize);
	if (IsUncompressed(aKey) || aKey.myCompressionMode != 1)
	{
		std::memcpy(aPositionOut, vertex, 12);
		return;
	}
	// The scale comes from the key, not from the stored fourth component, so the key must be the
	// one used for packing. The result carries the rounding: 1.234 at 200 is stored as 247 and
	// comes back as 1.235.
	const f32 scale = (aKey.myFlags & QR_VSKEY_FINE_POSITIONS) ? 1200.0f : 200.0f;
	s16 values[3];
	std::memcpy(values, vertex, 6);
	for (s32 i = 0; i < 3; ++i)
		aPositionOut[i] = f32(values[i]) / scale;
}

bool QR_MeshFitsGroup(s32 aGroupMeshCount, bool aSameEntryFlag, s32 aGroupBytes, s32 aGroupVertices, s32 aMeshBytes,
	s32 aMeshVertices, s32 aByteLimit)
{
	// An empty group takes any mesh, even one above the limits, so a large mesh still gets a
	// group.
	if (aGroupMeshCount == 0)
		return true;
	// The byte limit is exclusive and the vertex limit inclusive: 65535 vertices use indices up to
	// 65534.
	return aSameEntryFlag && aGroupBytes + aMeshBytes < aByteLimit
		&& aGroupVertices + aMeshVertices <= QR_GROUP_MAX_VERTICES;
}
