// Vertex formats: sizes and component offsets over a table of formats.
#include "QR_VertexFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace
{
	// Offsets of the components a case checks; -1 = absent.
	struct QR_FormatCase
	{
		u32 myFormat;
		s32 mySize;
		s32 myUVComponents;
		std::vector<std::pair<u32, s32>> myOffsets; // component code, offset
	};
}

TEST(QR_VertexFormat, SizesAndOffsetsFollowTheLayoutRules)
{
	const QR_FormatCase cases[] = {
		// Position, normal, colour, one texture set.
		{0x1 | 0x8 | 0x10 | 0x40, 36, 2, {{1, 0}, {8, 12}, {16, 24}, {64, 28}, {128, -1}, {1024, -1}, {32, -1}}},
		// Two weights and blend indices.
		{0x1 | 0x4 | 0x800 | 0x8, 36, 2, {{2, 12}, {4, 16}, {6, -1}, {2048, 20}, {8, 24}}},
		// Weights without the indices bit keep the index slot; code 2048 is absent.
		{0x1 | 0x6 | 0x8, 40, 2, {{2, 12}, {4, 16}, {6, 20}, {2048, -1}, {8, 28}}},
		// Screen-space position.
		{0x400 | 0x10 | 0x40, 28, 2, {{1, -1}, {1024, 0}, {16, 16}, {64, 20}}},
		// Both position bits: three floats.
		{0x1 | 0x400 | 0x10, 16, 2, {{1, 0}, {1024, 0}, {16, 12}}},
		// Four-component texture sets win over three.
		{0x1 | 0x80 | 0x2000 | 0x4000, 44, 4, {{64, 12}, {128, 28}, {192, -1}}},
		{0x1 | 0x80 | 0x2000, 36, 3, {{64, 12}, {128, 24}}},
		// Second colour and the further colour after the texture sets.
		{0x1 | 0x10 | 0x20 | 0x40 | 0x1000, 32, 2, {{16, 12}, {32, 16}, {64, 20}, {4096, 28}}},
		{0x1 | 0x40, 20, 2, {{4096, -1}, {16, -1}}},
		// Eight texture sets: the last with a code is 512; sets 9 and 10 count in the size.
		{0x1 | (10u << 6), 12 + 10 * 8, 2, {{512, 12 + 7 * 8}, {576, -1}}},
		// Blend indices without weights take four bytes and the normal follows them.
		{0x1 | 0x800 | 0x8, 28, 2, {{2048, 12}, {8, 16}}},
		// Codes that name no component.
		{0x1 | 0x8 | 0x10 | 0x40, 36, 2, {{0, -1}, {3, -1}, {65, -1}, {8192, -1}}},
		{0, 0, 2, {{1, -1}}},
	};
	for (const QR_FormatCase& formatCase : cases)
	{
		SCOPED_TRACE(::testing::Message() << "format 0x" << std::hex << formatCase.myFormat);
		EXPECT_EQ(QR_GetVertexSize(formatCase.myFormat), formatCase.mySize);
		EXPECT_EQ(QR_GetVertexUVComponents(formatCase.myFormat), formatCase.myUVComponents);
		for (const auto& [component, offset] : formatCase.myOffsets)
			EXPECT_EQ(QR_GetVertexComponentOffset(formatCase.myFormat, component), offset) << "component " << component;
	}
}

TEST(QR_VertexFormat, PresentComponentsNeitherOverlapNorPassTheVertexEnd)
{
	// Every mix of components: the byte ranges of the components a format
	// has are disjoint and inside the vertex, so sizes and layouts agree.
	const u32 codes[] = {1, 1024, 2, 4, 6, 2048, 8, 16, 32, 64, 128, 192, 4096};
	for (u32 bits = 0; bits < (1u << 9); ++bits)
	{
		const u32 format = (bits & 0x1) | ((bits & 0x2) ? 0x400u : 0u) | ((bits & 0xC) >> 1)
			| ((bits & 0x10) ? 0x800u : 0u) | ((bits & 0x20) ? 0x8u : 0u) | ((bits & 0x40) ? 0x10u : 0u)
			| ((bits & 0x80) ? 0x1000u : 0u) | ((bits & 0x100) ? 0xC0u : 0u);
		SCOPED_TRACE(::testing::Message() << "format 0x" << std::hex << format);
		const s32 size = QR_GetVertexSize(format);
		std::vector<std::pair<s32, s32>> ranges;
		for (u32 code : codes)
		{
			const s32 offset = QR_GetVertexComponentOffset(format, code);
			if (offset < 0 || (code == 1024 && (format & 0x1)))
				continue;
			s32 componentSize = 4;
			if (code == 1 || code == 8)
				componentSize = 12;
			else if (code == 1024)
				componentSize = 16;
			else if (code >= 64 && code <= 512)
				componentSize = 8;
			ranges.push_back({offset, offset + componentSize});
		}
		std::sort(ranges.begin(), ranges.end());
		for (size_t i = 0; i < ranges.size(); ++i)
		{
			EXPECT_LE(ranges[i].second, size);
			if (i > 0)
			{
				EXPECT_LE(ranges[i - 1].second, ranges[i].first)
					<< "components at " << std::dec << ranges[i - 1].first << " and " << ranges[i].first << " overlap";
			}
		}
	}
}
