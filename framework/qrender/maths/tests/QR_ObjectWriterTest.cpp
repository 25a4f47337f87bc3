// The LightWave variable-length index: its bytes, and a whole LWO2 object
// whose polygons use both forms read by assimp (an independent reader).
#include "QR_ObjectWriter.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
	// A first byte of FF marks the four-byte form, whose other three bytes hold the index. A
	// two-byte index must therefore not begin with FF, which makes FEFF the last short one, and
	// FFFFFF the largest index that fits.
	TEST(QR_ObjectWriter, WriteVXUsesTwoBytesBelowFF00AndFourFromIt)
	{
		struct
		{
			u32 myIndex;
			std::vector<u8> myBytes;
		} cases[] = {
			{0, {0x00, 0x00}},
			{0x1234, {0x12, 0x34}},
			{0xFEFF, {0xFE, 0xFF}},
			{0xFF00, {0xFF, 0x00, 0xFF, 0x00}},
			{0x123456, {0xFF, 0x12, 0x34, 0x56}},
			{0xFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF}},
		};
		for (const auto& entry : cases)
		{
			// A fresh writer for each case, since GetBytes returns everything written so far.
			QR_ObjectWriter writer;
			writer.WriteVX(entry.myIndex);
			EXPECT_EQ(writer.GetBytes(), entry.myBytes) << std::hex << entry.myIndex;
		}
	}

	// Appends the low 16 bits with the high byte first, as LightWave files are big-endian: 0x1234
	// becomes 12 34.
	void LwoAppendU2(std::vector<u8>& aBytes, u32 aValue)
	{
		aBytes.push_back(u8(aValue >> 8));
		aBytes.push_back(u8(aValue));
	}

	void LwoAppendU4(std::vector<u8>& aBytes, u32 aValue)
	{
		LwoAppendU2(aBytes, aValue >> 16);
		LwoAppendU2(aBytes, aValue & 0xFFFFu);
	}

	void LwoAppendFloat(std::vector<u8>& aBytes, float aValue)
	{
		// The bit pattern is copied, not the value converted: 1.0 becomes 3F 80 00 00.
		u32 bits;
		std::memcpy(&bits, &aValue, 4);
		LwoAppendU4(aBytes, bits);
	}

	void LwoAppendChunk(std::vector<u8>& aBytes, const char* anId, const std::vector<u8>& aBody)
	{
		aBytes.insert(aBytes.end(), anId, anId + 4);
		// The stored length is that of the body without the padding byte. A body of 7 bytes is
		// written with length 7 but takes 8, so the next chunk starts at an even offset.
		LwoAppendU4(aBytes, u32(aBody.size()));
		aBytes.insert(aBytes.end(), aBody.begin(), aBody.end());
		if (aBody.size() % 2 != 0)
			aBytes.push_back(0);
	}

	// The value after aKey on its line of "assimp info", blanks trimmed.
	std::string AssimpInfoValue(const std::string& anOutput, const char* aKey)
	{
		std::istringstream lines(anOutput);
		std::string line;
		while (std::getline(lines, line))
		{
			// Searching backwards from position 0 can only match at the start of the line, so a
			// key that appears further along does not count.
			if (line.rfind(aKey, 0) != 0)
				continue;
			// The search starts behind the key. A line with nothing but blanks after it gives an
			// empty string, which differs from the "missing" returned when no line has the key.
			const size_t start = line.find_first_not_of(' ', std::strlen(aKey));
			const size_t end = line.find_last_not_of(" \r");
			return start == std::string::npos ? std::string() : line.substr(start, end + 1 - start);
		}
		return "missing";
	}

	TEST(QR_ObjectWriter, PolygonsWithBothIndexFormsReadInAssimp)
	{
#ifndef TVN_ASSIMP_PROGRAM
		GTEST_SKIP() << "assimp (Debian's assimp-utils) was not found at configure time";
#else
		// 65300 points, all at the origin except those of the second triangle,
		// whose indices take the four-byte form.
		const u32 pointCount = 65300;
		std::vector<u8> points;
		for (u32 i = 0; i < pointCount; ++i)
		{
			// Point 65280 is FF00, the first index in the long form. The far triangle gets the
			// corners (10, 20, 30), (11, 20, 30) and (10, 21, 30), so a misread index would land
			// on the origin and change the bounds.
			const float x = i == 65281 ? 11.0f : i >= 65280 ? 10.0f : float(i == 2);
			const float y = i == 65299 ? 21.0f : i >= 65280 ? 20.0f : float(i == 1);
			LwoAppendFloat(points, x);
			LwoAppendFloat(points, y);
			LwoAppendFloat(points, i >= 65280 ? 30.0f : 0.0f);
		}
		const u32 faces[2][3] = {{0, 1, 2}, {65280, 65281, 65299}};
		std::vector<u8> polygonBody = {'F', 'A', 'C', 'E'};
		for (const auto& face : faces)
		{
			// Each polygon is its corner count in two bytes, followed by its indices in either
			// form.
			LwoAppendU2(polygonBody, 3);
			QR_ObjectWriter indices;
			for (u32 index : face)
				indices.WriteVX(index);
			polygonBody.insert(polygonBody.end(), indices.GetBytes().begin(), indices.GetBytes().end());
		}
		// Four bytes of type, then a count with three short indices, then a count with three long
		// ones: 26 bytes. A wrong choice of form shows here, before assimp is involved.
		ASSERT_EQ(polygonBody.size(), 4u + 2u + 6u + 2u + 12u);

		std::vector<u8> layer;
		// The layer's number and flags, its pivot at the origin, and an empty name, which is a
		// terminator and one byte to keep the length even.
		LwoAppendU2(layer, 0);
		LwoAppendU2(layer, 0);
		for (s32 i = 0; i < 3; ++i)
			LwoAppendFloat(layer, 0.0f);
		layer.push_back(0);
		layer.push_back(0);
		std::vector<u8> tags = {'D', 'e', 'f', 'a', 'u', 'l', 't', 0};
		std::vector<u8> body = {'L', 'W', 'O', '2'};
		LwoAppendChunk(body, "TAGS", tags);
		LwoAppendChunk(body, "LAYR", layer);
		LwoAppendChunk(body, "PNTS", points);
		LwoAppendChunk(body, "POLS", polygonBody);
		std::vector<u8> file;
		LwoAppendChunk(file, "FORM", body);

		TestTempFolder folder;
		const std::string path = folder.File("twoforms.lwo");
		{
			// The inner scope closes the stream, so the bytes are on disk before assimp opens the
			// file.
			std::ofstream out(path, std::ios::binary);
			out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
		}
		// The quotes keep a path with spaces in one piece, and the error output joins the rest so
		// that a failure shows assimp's own messages.
		const std::string command = std::string(TVN_ASSIMP_PROGRAM) + " info \"" + path + "\" 2>&1";
		FILE* pipe = popen(command.c_str(), "r");
		ASSERT_NE(pipe, nullptr);
		std::string output;
		char buffer[512];
		// The output is read to its end before pclose, or assimp could fail while still writing.
		while (std::fgets(buffer, sizeof(buffer), pipe))
			output += buffer;
		EXPECT_EQ(pclose(pipe), 0) << output;
		EXPECT_EQ(AssimpInfoValue(output, "Faces:"), "2") << output;
		// Only the six points that the triangles use count, not the 65300 in the file.
		EXPECT_EQ(AssimpInfoValue(output, "Vertices:"), "6") << output;
		// The far triangle's points set the bounding box: its four-byte
		// indices read back (assimp turns z for its right-handed frame).
		EXPECT_EQ(AssimpInfoValue(output, "Maximum point"), "(11.000000 21.000000 0.000000)") << output;
		EXPECT_EQ(AssimpInfoValue(output, "Minimum point"), "(0.000000 0.000000 -30.000000)") << output;
#endif
	}
}
