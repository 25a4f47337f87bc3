// Packed mesh vertices of the generated shaders.
#include "QR_MeshPacking.h"
#include "QR_VertexFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
	// Position, one weight, indices, normal, colour, two texture sets.
	constexpr u32 ourPackingFormat = QR_VERTEXFLAG_XYZ | 0x2 | QR_VERTEXFLAG_INDICES | QR_VERTEXFLAG_NORMAL | QR_VERTEXFLAG_COLOR | (2u << 6);

	// Mirrors the layout that ourPackingFormat describes, since the array is handed to the packer
	// as raw bytes: position at 0, weight at 12, indices at 16, normal at 20, colour at 32,
	// texture sets at 36.
	struct PackingVertex
	{
		f32 myPosition[3];
		f32 myWeight;
		u8 myIndices[4];
		f32 myNormal[3];
		u32 myColor;
		f32 myUV[4];
	};
	// 12 + 4 + 4 + 12 + 4 + 16 = 52; padding between the fields would break the cast to bytes.
	static_assert(sizeof(PackingVertex) == 52);

	// The values reach close to the 16-bit limit of 32767: 159 times 200 is 31800, and 31 times
	// 1024 is 31744. Larger ones would not fit the compact layout.
	std::vector<PackingVertex> PackingVertices()
	{
		return {
			{{1.0f, -2.5f, 0.125f}, 0.25f, {2, 5, 0, 0}, {0, 0, 1}, 0x80ff0000, {0.5f, -1.0f, 2.0f, 0.25f}},
			{{-30.0f, 45.3f, 12.77f}, 1.0f, {7, 1, 0, 0}, {1, 0, 0}, 0xff00ff00, {0.0f, 0.0f, 0.0f, 0.0f}},
			{{0.004f, 159.0f, -159.0f}, 0.6f, {0, 3, 0, 0}, {0, -1, 0}, 0x00000000, {31.0f, -31.0f, 1.0f, 1.0f}},
		};
	}

	QR_VertexShaderKey PackingKey(u32 aMode, u32 aFlags)
	{
		QR_VertexShaderKey key;
		key.myStreamCount = 1;
		key.myStreamFormats[0] = ourPackingFormat;
		key.myCompressionMode = aMode;
		key.myDiffuseMode = 1;
		key.myFlags = QR_VSKEY_PACKED_ALLOWED | aFlags;
		return key;
	}

	// Copies the bytes out, because a packed field can stand at an offset that is not aligned for
	// its type.
	f32 PackedFloat(const std::vector<u8>& aData, s32 anOffset)
	{
		f32 value;
		std::memcpy(&value, aData.data() + anOffset, 4);
		return value;
	}

	// Signed, for positions and texture coordinates; PackedU16 below reads the bone indices.
	s32 PackedS16(const std::vector<u8>& aData, s32 anOffset)
	{
		s16 value;
		std::memcpy(&value, aData.data() + anOffset, 2);
		return value;
	}

	s32 PackedU16(const std::vector<u8>& aData, s32 anOffset)
	{
		u16 value;
		std::memcpy(&value, aData.data() + anOffset, 2);
		return value;
	}

	std::vector<u8> Pack(const QR_VertexShaderKey& aKey, const std::vector<PackingVertex>& aVertices)
	{
		// Filled with 0xcd, so a byte the packer leaves out shows up as a wrong value and not as a
		// plausible 0.
		std::vector<u8> out(aVertices.size() * size_t(QR_GetPackedVertexSize(aKey, ourPackingFormat)), 0xcd);
		// The 3 is the factor for bone indices, and true says that the indices are four separate
		// bytes.
		QR_PackNormalMeshVertices(aKey, ourPackingFormat, reinterpret_cast<const u8*>(aVertices.data()),
			s32(aVertices.size()), 3, true, out.data());
		return out;
	}
}

TEST(QR_MeshPacking, PackedPositionsReadBackWithinTheScale)
{
	ASSERT_EQ(QR_GetVertexSize(ourPackingFormat), s32(sizeof(PackingVertex)));
	struct Case
	{
		u32 myMode;
		u32 myFlags;
		s32 mySize;
		f32 myTolerance;
	};
	// Mode 1 stores positions in steps of 1/200, or 1/1200 with the fine flag; the other rows keep
	// floats and must match. The sizes add up as 8 + 8 + 4 + 4 + 8 = 32 for compact and 12 + 16 +
	// 8 + 4 + 8 = 48 for wide.
	const Case cases[] = {
		{1, 0, 32, 1.0f / 200},
		{1, QR_VSKEY_FINE_POSITIONS, 32, 1.0f / 1200},
		{2, 0, 48, 0.0f},
		{1, QR_VSKEY_UNCOMPRESSED, 52, 0.0f},
		{0, 0, 52, 0.0f},
	};
	const std::vector<PackingVertex> vertices = PackingVertices();
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "mode " << c.myMode << " flags 0x" << std::hex << c.myFlags);
		const QR_VertexShaderKey key = PackingKey(c.myMode, c.myFlags);
		ASSERT_EQ(QR_GetPackedVertexSize(key, ourPackingFormat), c.mySize);
		const std::vector<u8> packed = Pack(key, vertices);
		for (s32 v = 0; v < s32(vertices.size()); ++v)
		{
			f32 position[3];
			QR_GetPackedVertexPosition(key, packed.data(), c.mySize, v, position);
			// The fine scale covers small meshes only (radius below 25).
			if ((c.myFlags & QR_VSKEY_FINE_POSITIONS) && std::fabs(vertices[v].myPosition[1]) > 25.0f)
				continue;
			// Rounding to the nearest step is off by at most half of it: 0.004 times 200 is 0.8,
			// stored as 1 and read back as 0.005. The small addend allows for float error.
			for (s32 i = 0; i < 3; ++i)
				EXPECT_NEAR(position[i], vertices[v].myPosition[i], c.myTolerance * 0.5f + 1e-6f) << v << " " << i;
		}
	}
}

TEST(QR_MeshPacking, CompactLayoutHoldsTheFieldsAtTheirOffsets)
{
	const std::vector<PackingVertex> vertices = PackingVertices();
	std::vector<u8> packed = Pack(PackingKey(1, 0), vertices);
	// x = 1.0 stores 200, and w holds the scale itself.
	EXPECT_EQ(PackedS16(packed, 0), 200);
	// With the scale in w, x / w = 200 / 200 gives 1.0 back.
	EXPECT_EQ(PackedS16(packed, 6), 200);
	// One stored weight 0.25 packs as 0.25 and the implied 0.75.
	EXPECT_FLOAT_EQ(PackedFloat(packed, 8), 0.25f);
	EXPECT_FLOAT_EQ(PackedFloat(packed, 12), 0.75f);
	// Bone indices times three registers a bone.
	EXPECT_EQ(PackedU16(packed, 16), 6);
	EXPECT_EQ(PackedU16(packed, 18), 15);
	// Normal (0, 0, 1): bytes z, y, x, then the colour's alpha.
	EXPECT_EQ(packed[20], 255);
	// A component of 0 lies at the middle of the byte range, 127.5, and is stored as 128; 1 is
	// stored as 255.
	EXPECT_EQ(packed[21], 128);
	EXPECT_EQ(packed[22], 128);
	EXPECT_EQ(packed[23], 0x80);
	// Texture coordinates are stored times 1024, so 0.5 becomes 512 and -1.0 becomes -1024.
	EXPECT_EQ(PackedS16(packed, 24), 512);
	EXPECT_EQ(PackedS16(packed, 26), -1024);
	EXPECT_EQ(PackedS16(packed, 28), 2048);
	EXPECT_EQ(PackedS16(packed, 30), 256);
	// The second vertex: weight 1.0 leaves the implied one at 0; normal x = 1.
	EXPECT_FLOAT_EQ(PackedFloat(packed, 32 + 8), 1.0f);
	EXPECT_FLOAT_EQ(PackedFloat(packed, 32 + 12), 0.0f);
	// The second vertex starts at byte 32, and x is the last of the three normal bytes.
	EXPECT_EQ(packed[32 + 22], 255);

	// With wind the colour comes along: 36 bytes, colour at 24, sets after it.
	packed = Pack(PackingKey(1, QR_VSKEY_WIND), vertices);
	u32 color;
	std::memcpy(&color, packed.data() + 24, 4);
	EXPECT_EQ(color, 0x80ff0000u);
	EXPECT_EQ(PackedS16(packed, 28), 512);
	EXPECT_EQ(PackedS16(packed, 36 + 24 + 4), 0); // second vertex, set 0 v

	// Wide: floats, four weights, four indices, normal at 36, sets at 40.
	packed = Pack(PackingKey(2, 0), vertices);
	EXPECT_FLOAT_EQ(PackedFloat(packed, 12), 0.25f);
	EXPECT_FLOAT_EQ(PackedFloat(packed, 16), 0.75f);
	EXPECT_FLOAT_EQ(PackedFloat(packed, 20), 0.0f);
	EXPECT_EQ(PackedU16(packed, 30), 15);
	EXPECT_EQ(packed[36], 255);
	// Set 1 starts four bytes after set 0, at 44, and its u of 2.0 gives 2048.
	EXPECT_EQ(PackedS16(packed, 44), 2048);
}

TEST(QR_MeshPacking, MissingComponentsPackAsDefaults)
{
	// Position and one texture set only: normal (0, 0, 1), white alpha,
	// set 1 (0, 0), weights (1, 0), indices 0.
	constexpr u32 format = QR_VERTEXFLAG_XYZ | (1u << 6);
	const f32 vertex[5] = {0.5f, 0.5f, 0.5f, 0.25f, 0.75f};
	QR_VertexShaderKey key = PackingKey(1, 0);
	// Replaces the two-set format that PackingKey filled in, so the key agrees with the format
	// passed to the packer.
	key.myStreamFormats[0] = format;
	std::vector<u8> packed(32, 0xcd);
	QR_PackNormalMeshVertices(key, format, reinterpret_cast<const u8*>(vertex), 1, 4, true, packed.data());
	EXPECT_FLOAT_EQ(PackedFloat(packed, 8), 1.0f);
	EXPECT_FLOAT_EQ(PackedFloat(packed, 12), 0.0f);
	EXPECT_EQ(PackedU16(packed, 16), 0);
	EXPECT_EQ(packed[20], 255);
	EXPECT_EQ(packed[23], 255);
	EXPECT_EQ(PackedS16(packed, 24), 256);
	EXPECT_EQ(PackedS16(packed, 28), 0);
	EXPECT_EQ(PackedS16(packed, 30), 0);
}

TEST(QR_MeshPacking, UncompressedVerticesOnlyAdjustWeightsAndIndices)
{
	const std::vector<PackingVertex> vertices = PackingVertices();
	const QR_VertexShaderKey key = PackingKey(2, QR_VSKEY_UNCOMPRESSED);
	std::vector<u8> packed(vertices.size() * sizeof(PackingVertex));
	QR_PackNormalMeshVertices(key, ourPackingFormat, reinterpret_cast<const u8*>(vertices.data()), 1, 3, false,
		packed.data());
	PackingVertex out;
	std::memcpy(&out, packed.data(), sizeof(out));
	EXPECT_EQ(std::memcmp(out.myPosition, vertices[0].myPosition, 12), 0);
	EXPECT_FLOAT_EQ(out.myWeight, 0.25f);
	// Without four-byte components the index bytes are two 16-bit values.
	u16 pair[2];
	std::memcpy(pair, out.myIndices, 4);
	// On a little-endian machine bytes 2 and 5 read as 5 * 256 + 2 = 1282, and times 3 that is
	// 3846, or 15 * 256 + 6. Both indices still come out tripled, as neither product overflows its
	// byte.
	EXPECT_EQ(pair[0], (5 * 256 + 2) * 3);
	EXPECT_EQ(pair[1], 0);
	EXPECT_EQ(out.myColor, vertices[0].myColor);
}
