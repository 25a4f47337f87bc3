// Test helpers of the font tests: a recording renderer that stands in as the
// global renderer with its dynamic buffers, whose system surface
// "INTERNAL_ALPHA" has one texture slot (as the device back ends give it),
// and FreeType's own view of a face, asked without the font code.
#pragma once

#include "QR_RecordingRender.h"
#include "QR_Surface.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

class QR_FontTestRender : public QR_RecordingRender
{
public:
	explicit QR_FontTestRender(s32 aMaxTextureSize = 512)
	{
		myMaxTextureSize = aMaxTextureSize;
		(void)ReserveDynamicIndexBuffer(DYNAMIC_INDEX_COUNT);
		(void)ReserveDynamicVertexBuffer(DYNAMIC_VERTEX_BYTES);
		QR_Render::ourRenderer = this;
	}
	~QR_FontTestRender() override { QR_Render::ourRenderer = nullptr; }

	bool LoadSurface(QR_Surface* aSurface) override
	{
		if (std::strncmp(aSurface->myName.c_str(), "INTERNAL_ALPHA", 14) == 0)
		{
			aSurface->myNumMaxUsedTextures = 1;
			aSurface->myDefaultTextures.resize(1);
			aSurface->myDefaultInstance.mySlots.resize(1);
			aSurface->myQualityFlags.assign(1, 0);
		}
		return true;
	}

	// Notes where each indexed draw of 28-byte vertices (the font's) starts:
	// its first vertex's position.
	void DrawIndexedVertexBuffer(QR_VertexBuffer* const* aStreams, QR_IndexBuffer* anIndexBuffer, s32 aType,
		s32 aVertexCount, s32 aPrimitiveCount) override
	{
		QR_RecordingRender::DrawIndexedVertexBuffer(aStreams, anIndexBuffer, aType, aVertexCount, aPrimitiveCount);
		if (aStreams[0] == myDynamicVertexBuffer && myDynamicVertexBuffer->myStride == 28)
		{
			const f32* first = DynamicVertices<f32>();
			myDrawOrigins.push_back({first[0], first[1]});
		}
	}

	std::vector<std::pair<f32, f32>> myDrawOrigins;

	// Keeps the vertex bytes of the last draw without indices.
	void DrawVertexBuffer(QR_VertexBuffer* const* aStreams, s32 aType, s32 aVertexCount) override
	{
		QR_RecordingRender::DrawVertexBuffer(aStreams, aType, aVertexCount);
		const auto* buffer = static_cast<const QR_RecordingVertexBuffer*>(aStreams[0]);
		myPlainDrawBytes.assign(buffer->myData.begin(), buffer->myData.begin() + aVertexCount * buffer->myStride);
	}

	std::vector<u8> myPlainDrawBytes;

	// The vertices and indices of the last locked dynamic buffers.
	template <typename Vertex>
	const Vertex* DynamicVertices() const
	{
		return reinterpret_cast<const Vertex*>(
			static_cast<const QR_RecordingVertexBuffer*>(myDynamicVertexBuffer)->myData.data());
	}
	const u16* DynamicIndices() const
	{
		return reinterpret_cast<const u16*>(
			static_cast<const QR_RecordingIndexBuffer*>(myDynamicIndexBuffer)->myData.data());
	}

	// The log lines that begin with aPrefix.
	std::vector<std::string> CallsStartingWith(const char* aPrefix) const
	{
		std::vector<std::string> lines;
		for (const std::string& line : myLog.myLines)
			if (line.rfind(aPrefix, 0) == 0)
				lines.push_back(line);
		return lines;
	}
};

// FreeType's answers for one face at one pixel height: the hinted advance
// of a character (FT_Get_Advance, rounded to whole pixels), the cell that
// holds its advance and its rendered ink, the rows a set of characters
// covers (the line from ascender to descender, and any ink beyond it), and
// the coverage a character's rendered bitmap sums to.
class QR_FontReferenceFace
{
public:
	QR_FontReferenceFace(const char* aPath, s32 aPixelHeight)
	{
		if (FT_Init_FreeType(&myLibrary) != 0)
			return;
		if (FT_New_Face(myLibrary, aPath, 0, &myFace) != 0)
		{
			myFace = nullptr;
			return;
		}
		(void)FT_Set_Pixel_Sizes(myFace, 0, FT_UInt(aPixelHeight));
	}
	~QR_FontReferenceFace()
	{
		if (myFace)
			FT_Done_Face(myFace);
		if (myLibrary)
			FT_Done_FreeType(myLibrary);
	}
	QR_FontReferenceFace(const QR_FontReferenceFace&) = delete;
	QR_FontReferenceFace& operator=(const QR_FontReferenceFace&) = delete;

	bool IsOpen() const { return myFace != nullptr; }
	s32 Advance(u8 aCharacter) const
	{
		FT_Fixed advance = 0;
		if (FT_Get_Advance(myFace, FT_Get_Char_Index(myFace, aCharacter), FT_LOAD_DEFAULT, &advance) != 0)
			return -1;
		return s32((advance + 0x8000) >> 16);
	}
	s32 CellWidth(u8 aCharacter) const
	{
		if (FT_Load_Char(myFace, aCharacter, FT_LOAD_RENDER) != 0)
			return -1;
		const s32 left = myFace->glyph->bitmap_left;
		const s32 right = left + s32(myFace->glyph->bitmap.width);
		const s32 advance = Advance(aCharacter);
		return (left < 0 ? -left : 0) + (right > advance ? right : advance);
	}
	s32 LineHeight(const std::string& aCharacters) const
	{
		const FT_Size_Metrics& metrics = myFace->size->metrics;
		const s32 ascender = s32((metrics.ascender + 63) / 64);
		s32 top = 0;
		s32 bottom = ascender + s32((-metrics.descender + 63) / 64);
		for (char c : aCharacters)
		{
			if (FT_Load_Char(myFace, u8(c), FT_LOAD_RENDER) != 0)
				continue;
			top = std::min(top, ascender - myFace->glyph->bitmap_top);
			bottom = std::max(bottom, ascender - myFace->glyph->bitmap_top + s32(myFace->glyph->bitmap.rows));
		}
		return bottom - top;
	}
	u64 Coverage(u8 aCharacter) const
	{
		if (FT_Load_Char(myFace, aCharacter, FT_LOAD_RENDER) != 0)
			return 0;
		const FT_Bitmap& bitmap = myFace->glyph->bitmap;
		u64 sum = 0;
		for (u32 row = 0; row < bitmap.rows; ++row)
			for (u32 column = 0; column < bitmap.width; ++column)
				sum += bitmap.buffer[s64(row) * bitmap.pitch + column];
		return sum;
	}

private:
	FT_Library myLibrary = nullptr;
	FT_Face myFace = nullptr;
};
