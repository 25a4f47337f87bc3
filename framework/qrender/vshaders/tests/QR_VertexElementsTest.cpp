// Vertex input descriptions: element offsets and types from vertex formats
// and from explicit lists, in both device forms.
#include "QR_VertexElements.h"
#include "QR_VertexShaderKey.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	// usage, usage index, type (Direct3D 9), offset
	struct QR_ExpectedElement9
	{
		u8 myUsage;
		u8 myIndex;
		u8 myType;
		// Byte offset from the start of the vertex within its stream.
		u16 myOffset;
	};
}

// Builds both device forms from each format and compares them with one expected list. In the first
// row the position and normal take 12 bytes each, the colour 4 and the first set 8, which gives
// offsets 0, 12, 24, 28 and 36.
TEST(QR_VertexElements, FormatsGiveElementsAtTheLayoutOffsets)
{
	struct
	{
		u32 myFormat;
		bool myUByte4Flag;
		// Offsets cannot always be found by adding up the declared sizes: in the last row a
		// one-float weight at 12 is followed by a set at 20, not 16. In the two rows with indices,
		// UBYTE4 and SHORT2 both take 4 bytes, so the normal stays at 24.
		std::vector<QR_ExpectedElement9> myElements;
	} const cases[] = {
		// Position, normal, colour, two two-component sets.
		{0x1 | 0x8 | 0x10 | (2 << 6), true,
			{{QR_DECLUSAGE_POSITION, 0, QR_DECLTYPE_FLOAT3, 0}, {QR_DECLUSAGE_NORMAL, 0, QR_DECLTYPE_FLOAT3, 12},
				{QR_DECLUSAGE_COLOR, 0, QR_DECLTYPE_D3DCOLOR, 24}, {QR_DECLUSAGE_TEXCOORD, 0, QR_DECLTYPE_FLOAT2, 28},
				{QR_DECLUSAGE_TEXCOORD, 1, QR_DECLTYPE_FLOAT2, 36}}},
		// Two weights, indices, normal: the index type follows the device.
		{0x1 | (2 << 1) | 0x800 | 0x8, true,
			{{QR_DECLUSAGE_POSITION, 0, QR_DECLTYPE_FLOAT3, 0}, {QR_DECLUSAGE_BLENDWEIGHT, 0, QR_DECLTYPE_FLOAT2, 12},
				{QR_DECLUSAGE_BLENDINDICES, 0, QR_DECLTYPE_UBYTE4, 20}, {QR_DECLUSAGE_NORMAL, 0, QR_DECLTYPE_FLOAT3, 24}}},
		{0x1 | (2 << 1) | 0x800 | 0x8, false,
			{{QR_DECLUSAGE_POSITION, 0, QR_DECLTYPE_FLOAT3, 0}, {QR_DECLUSAGE_BLENDWEIGHT, 0, QR_DECLTYPE_FLOAT2, 12},
				{QR_DECLUSAGE_BLENDINDICES, 0, QR_DECLTYPE_SHORT2, 20}, {QR_DECLUSAGE_NORMAL, 0, QR_DECLTYPE_FLOAT3, 24}}},
		// Transformed position; second colour; three-component sets; the
		// further colour after the sets.
		{0x400 | 0x20, true, {{QR_DECLUSAGE_POSITIONT, 0, QR_DECLTYPE_FLOAT4, 0}, {QR_DECLUSAGE_COLOR, 1, QR_DECLTYPE_D3DCOLOR, 16}}},
		{0x1 | 0x10 | 0x80 | 0x2000 | 0x1000, true,
			{{QR_DECLUSAGE_POSITION, 0, QR_DECLTYPE_FLOAT3, 0}, {QR_DECLUSAGE_COLOR, 0, QR_DECLTYPE_D3DCOLOR, 12},
				{QR_DECLUSAGE_TEXCOORD, 0, QR_DECLTYPE_FLOAT3, 16}, {QR_DECLUSAGE_TEXCOORD, 1, QR_DECLTYPE_FLOAT3, 28},
				{QR_DECLUSAGE_COLOR, 1, QR_DECLTYPE_D3DCOLOR, 40}}},
		// One weight, four-component set.
		{0x1 | 0x2 | 0x40 | 0x4000, true,
			{{QR_DECLUSAGE_POSITION, 0, QR_DECLTYPE_FLOAT3, 0}, {QR_DECLUSAGE_BLENDWEIGHT, 0, QR_DECLTYPE_FLOAT1, 12},
				{QR_DECLUSAGE_TEXCOORD, 0, QR_DECLTYPE_FLOAT4, 20}}},
	};
	// The index type is chosen from the shared settings, which each row changes, so the original
	// values are kept for the end.
	QR_VertexShaderSettings saved = QR_VertexShaderSettings::ourSettings;
	for (const auto& testCase : cases)
	{
		SCOPED_TRACE(testing::Message() << std::hex << testCase.myFormat << " ubyte4 " << testCase.myUByte4Flag);
		QR_VertexShaderSettings::ourSettings.myUByte4Flag = testCase.myUByte4Flag;
		QR_VertexElement9 elements[QR_MAX_VERTEX_ELEMENTS];
		s32 count = QR_BuildVertexElements9(1, &testCase.myFormat, elements);
		// Must stop the test on a mismatch, because the loops below use count to index the
		// expected list.
		ASSERT_EQ(count, static_cast<s32>(testCase.myElements.size()));
		for (s32 i = 0; i < count; ++i)
		{
			EXPECT_EQ(elements[i].myStream, 0);
			EXPECT_EQ(elements[i].myUsage, testCase.myElements[i].myUsage) << i;
			EXPECT_EQ(elements[i].myUsageIndex, testCase.myElements[i].myIndex) << i;
			EXPECT_EQ(elements[i].myType, testCase.myElements[i].myType) << i;
			EXPECT_EQ(elements[i].myOffset, testCase.myElements[i].myOffset) << i;
		}
		// The returned count leaves out the closing entry, which is written at elements[count].
		// The array therefore needs room for one element more than the count.
		EXPECT_EQ(elements[count].myStream, 0xff);
		EXPECT_EQ(elements[count].myType, QR_DECLTYPE_UNUSED);

		// The Direct3D 10 form: same order, offsets and indices.
		QR_InputElement10 inputs[QR_MAX_VERTEX_ELEMENTS];
		ASSERT_EQ(QR_BuildInputElements10(1, &testCase.myFormat, inputs), count);
		for (s32 i = 0; i < count; ++i)
		{
			EXPECT_EQ(inputs[i].myAlignedByteOffset, testCase.myElements[i].myOffset) << i;
			EXPECT_EQ(inputs[i].mySemanticIndex, testCase.myElements[i].myIndex) << i;
			EXPECT_EQ(inputs[i].myInputSlot, 0u);
			EXPECT_EQ(inputs[i].myInputSlotClass, 0u);
		}
	}
	QR_VertexShaderSettings::ourSettings = saved;
}

// Two formats in one call become two input slots. The first gives two elements and the second
// three, hence 5, and offsets start again at 0 in slot 1.
TEST(QR_VertexElements, Direct3D10NamesAndFormats)
{
	const u32 formats[2] = {0x400 | 0x10, 0x1 | 0x4 | 0x800};
	QR_VertexShaderSettings saved = QR_VertexShaderSettings::ourSettings;
	// Without UByte4 support the indices become two 16-bit integers, which the last expected row
	// checks.
	QR_VertexShaderSettings::ourSettings.myUByte4Flag = false;
	QR_InputElement10 inputs[QR_MAX_VERTEX_ELEMENTS];
	ASSERT_EQ(QR_BuildInputElements10(2, formats, inputs), 5);
	// Restored as soon as the elements are built, since the comparisons below read just the local
	// arrays.
	QR_VertexShaderSettings::ourSettings = saved;
	struct
	{
		const char* myName;
		u32 myFormat;
		u32 mySlot;
		u32 myOffset;
	} const expected[] = {
		{"POSITION", QR_DXGI_R32G32B32A32_FLOAT, 0, 0}, // transformed position
		{"COLOR", QR_DXGI_R8G8B8A8_UNORM, 0, 16},
		{"POSITION", QR_DXGI_R32G32B32_FLOAT, 1, 0},
		{"BLENDWEIGHT", QR_DXGI_R32G32_FLOAT, 1, 12},
		{"BLENDINDICES", QR_DXGI_R16G16_SINT, 1, 20},
	};
	for (s32 i = 0; i < 5; ++i)
	{
		EXPECT_STREQ(inputs[i].mySemanticName, expected[i].myName) << i;
		EXPECT_EQ(inputs[i].myFormat, expected[i].myFormat) << i;
		EXPECT_EQ(inputs[i].myInputSlot, expected[i].mySlot) << i;
		EXPECT_EQ(inputs[i].myAlignedByteOffset, expected[i].myOffset) << i;
	}
}

// Elements are placed in list order, each at the end of what its own stream holds so far. The
// lists carry no offsets and end at an entry whose stream is 255.
TEST(QR_VertexElements, ExplicitListsKeepARunningOffsetPerStream)
{
	const QR_VertexElement packed[] = {{0, QR_DXGI_R16G16B16A16_SINT, QR_SEMANTIC_POSITION, 0},
		{0, QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_NORMAL, 0}, {0, QR_DXGI_R16G16_SINT, QR_SEMANTIC_TEXCOORD, 0x301},
		{255, 0, 0, 0}};
	std::vector<QR_VertexElement9> elements9 = QR_ElementsToD3D9(packed);
	// The Direct3D 9 result includes the closing entry, so three elements give four, at 8 bytes
	// each. The Direct3D 10 result for the same list has three because that form has no closing
	// entry.
	ASSERT_EQ(elements9.size(), 4u);
	EXPECT_EQ(elements9.size() * sizeof(QR_VertexElement9), 32u);
	// Four 16-bit integers take 8 bytes and the packed normal 4, so the third element starts at
	// 12.
	const u16 offsets[] = {0, 8, 12};
	const u8 types[] = {QR_DECLTYPE_SHORT4, QR_DECLTYPE_D3DCOLOR, QR_DECLTYPE_SHORT2};
	const u8 usages[] = {QR_DECLUSAGE_POSITION, QR_DECLUSAGE_NORMAL, QR_DECLUSAGE_TEXCOORD};
	for (s32 i = 0; i < 3; ++i)
	{
		EXPECT_EQ(elements9[i].myOffset, offsets[i]) << i;
		EXPECT_EQ(elements9[i].myType, types[i]) << i;
		EXPECT_EQ(elements9[i].myUsage, usages[i]) << i;
	}
	EXPECT_EQ(elements9[2].myUsageIndex, 1); // low byte only
	EXPECT_EQ(elements9[3].myStream, 0xff);

	std::vector<QR_InputElement10> elements10 = QR_ElementsToD3D10(packed);
	ASSERT_EQ(elements10.size(), 3u);
	EXPECT_EQ(elements10[1].myFormat, static_cast<u32>(QR_DXGI_R8G8B8A8_UNORM)); // colour byte order read as RGBA
	EXPECT_STREQ(elements10[1].mySemanticName, "NORMAL");
	EXPECT_EQ(elements10[2].myAlignedByteOffset, 12u);

	// Stream 1 sits between two elements of stream 0 to show that the offsets are kept apart: the
	// colour lands at 12, right after the three-float position, and the 8 bytes of the other
	// stream do not count.
	const QR_VertexElement twoStreams[] = {{0, QR_DXGI_R32G32B32_FLOAT, QR_SEMANTIC_POSITION, 0},
		{1, QR_DXGI_R32G32_FLOAT, QR_SEMANTIC_TEXCOORD, 0}, {0, QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_COLOR, 0}, {255, 0, 0, 0}};
	elements10 = QR_ElementsToD3D10(twoStreams);
	ASSERT_EQ(elements10.size(), 3u);
	EXPECT_EQ(elements10[0].myAlignedByteOffset, 0u);
	EXPECT_EQ(elements10[1].myAlignedByteOffset, 0u);
	EXPECT_EQ(elements10[1].myInputSlot, 1u);
	EXPECT_EQ(elements10[2].myAlignedByteOffset, 12u);

	// A transformed position given in a list keeps its own name on
	// Direct3D 10 (only the vertex-format layouts call it "POSITION").
	const QR_VertexElement transformed[] = {{0, QR_DXGI_R32G32B32A32_FLOAT, QR_SEMANTIC_POSITIONT, 0},
		{0, QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_COLOR, 0}, {255, 0, 0, 0}};
	elements10 = QR_ElementsToD3D10(transformed);
	ASSERT_EQ(elements10.size(), 2u);
	EXPECT_STREQ(elements10[0].mySemanticName, "POSITIONT");
	// The transformed position has four floats, so the colour follows at 16 instead of 12.
	EXPECT_EQ(elements10[1].myAlignedByteOffset, 16u);
	EXPECT_EQ(QR_ElementsToD3D9(transformed)[0].myUsage, QR_DECLUSAGE_POSITIONT);

	// A list with nothing but its end marker still gives Direct3D 9 one closing entry of 8 bytes,
	// while the Direct3D 10 list is empty.
	const QR_VertexElement empty[] = {{255, 0, 0, 0}};
	EXPECT_EQ(QR_ElementsToD3D9(empty).size() * sizeof(QR_VertexElement9), 8u);
	EXPECT_TRUE(QR_ElementsToD3D10(empty).empty());
}
