/*
 * Turns a TrueType face and a list of characters into texture pages, and draws text from them as
 * batches of quads. GetFont looks for a font with the same normalised names and height, and
 * otherwise has PrivGenerate measure the glyphs, pack them into pages and fill the glyph table.
 * DrawText then reads that table for cell widths, page numbers and texture coordinates. Finished
 * fonts are linked in one list, which the destructor leaves again.
 */
#include "QR_Font.h"

#include "QR_Render.h"
#include "QR_Surface.h"
#include "QR_Texture.h"
#include "QR_View.h"

#include "QC_Ascii.h"
#include "QC_Debug.h"
#include "QC_StringUtil.h"
#include "QF_File.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdarg>
#include <cstring>
#include <string>

QC_Str<char> QR_Font::ourFallbackFace;

namespace
{
	// The first line of a glyph list holds up to this many characters.
	constexpr u32 locGlyphListSize = 8192;

	QR_Font* locFontList = nullptr;

	// Upper case, "\" as "/", the extension (after the last "." behind the
	// last "/") cut.
	QC_Str<char> locNormalisedName(const char* aName)
	{
		std::string name(aName ? aName : "");
		// The last dot counts only within the final path part: "fonts/v1.2/sans.ttf" becomes
		// "FONTS/V1.2/SANS", and "fonts/v1.2/sans" keeps its folder's dot because each "/" forgets
		// the dots before it.
		size_t dot = std::string::npos;
		for (size_t i = 0; i < name.size(); ++i)
		{
			if (name[i] == '\\')
				name[i] = '/';
			if (name[i] == '/')
				dot = std::string::npos;
			else if (name[i] == '.')
				dot = i;
			name[i] = QC_UpperAscii(name[i]);
		}
		if (dot != std::string::npos)
			name.resize(dot);
		return QC_Str<char>(name.c_str());
	}

	// A FreeType library and face over a file held in memory.
	struct locFace
	{
		// The face goes before the library that made it. The file's bytes outlast both, since
		// members are destroyed after this body has run.
		~locFace()
		{
			if (myFace)
				FT_Done_Face(myFace);
			if (myLibrary)
				FT_Done_FreeType(myLibrary);
		}

		// The face file's bytes stay in myFile while the face lives.
		bool Open(const char* aFileName)
		{
			if (!myFile.Open(aFileName, QF_File::MODE_READ) || !myFile.GetData())
				return false;
			// The library is made once and kept when a file turns out not to be a face, so the
			// next candidate can be tried with the same object.
			if (!myLibrary && FT_Init_FreeType(&myLibrary) != 0)
			{
				myLibrary = nullptr;
				return false;
			}
			if (FT_New_Memory_Face(myLibrary, myFile.GetData(), FT_Long(myFile.GetSize()), 0, &myFace) != 0)
			{
				myFace = nullptr;
				return false;
			}
			return true;
		}

		QF_File myFile;
		FT_Library myLibrary = nullptr;
		FT_Face myFace = nullptr;
	};

	// The page being filled.
	struct locPage
	{
		std::vector<u32> myTexels;
		s32 myX = 0;
		s32 myY = 0;
	};
}

QR_Font* QR_Font::GetFont(const char* aFaceName, const char* aGlyphListName, s32 aPixelHeight)
{
	const QC_Str<char> faceName = locNormalisedName(aFaceName);
	const QC_Str<char> glyphListName = locNormalisedName(aGlyphListName);
	for (QR_Font* font = locFontList; font; font = font->myNext)
		if (font->myFaceName == faceName && font->myGlyphListName == glyphListName && font->myPixelHeight == aPixelHeight)
		{
			font->AddRef();
			return font;
		}
	QR_Font* font = new QR_Font();
	font->myFaceName = faceName;
	font->myGlyphListName = glyphListName;
	font->myPixelHeight = aPixelHeight;
	if (!font->PrivGenerate())
	{
		// The font is not in the list yet; its destructor finds no link to cut and just frees the
		// pages made before the failure.
		delete font;
		return nullptr;
	}
	font->myNext = locFontList;
	locFontList = font;
	return font;
}

QR_Font* QR_Font::GetFirst()
{
	return locFontList;
}

QR_Font::~QR_Font()
{
	// Walking the links instead of the fonts lets the head and a later entry be cut out in the
	// same way.
	for (QR_Font** link = &locFontList; *link; link = &(*link)->myNext)
		if (*link == this)
		{
			*link = myNext;
			break;
		}
	for (QR_SurfaceInstance* page : myPages)
		delete page;
}

// Works in two passes. The first loads each listed glyph to find the cell height they all share;
// the second renders them again and packs them, since no row can be placed before that height is
// known.
bool QR_Font::PrivGenerate()
{
	if (myPixelHeight <= 0)
	{
		QC_LOG("Font %s: pixel height %d", myFaceName.GetText(), myPixelHeight);
		return false;
	}
	// The named face, the fallback setting, the system's face.
	locFace face;
	const QC_Str<char> candidates[3] = {myFaceName + ".ttf", ourFallbackFace, QC_Str<char>(SYSTEM_FACE)};
	bool openFlag = false;
	// A candidate that opens as a file but is no face also passes the turn to the next one.
	for (const QC_Str<char>& candidate : candidates)
		if (!candidate.IsEmpty() && face.Open(candidate))
		{
			myFaceFile = candidate;
			openFlag = true;
			break;
		}
	if (!openFlag)
	{
		QC_LOG("Font %s: no face can be read (%s.ttf, the fallback face, %s)", myFaceName.GetText(),
			myFaceName.GetText(), SYSTEM_FACE);
		return false;
	}
	if (FT_Set_Pixel_Sizes(face.myFace, 0, FT_UInt(myPixelHeight)) != 0)
	{
		QC_LOG("Font %s: the face %s has no size %d", myFaceName.GetText(), myFaceFile.GetText(), myPixelHeight);
		return false;
	}

	char glyphList[locGlyphListSize] = "";
	{
		QF_File listFile;
		const QC_Str<char> listFileName = myGlyphListName + ".txt";
		if (!listFile.Open(listFileName, QF_File::MODE_READ))
		{
			QC_LOG("Font %s: the glyph list %s cannot be opened", myFaceName.GetText(), listFileName.GetText());
			return false;
		}
		(void)listFile.ReadLine(glyphList, sizeof(glyphList));
	}

	s32 pageSize = MAX_PAGE_SIZE;
	if (QR_Render::ourRenderer && QR_Render::ourRenderer->myMaxTextureSize < pageSize)
		pageSize = QR_Render::ourRenderer->myMaxTextureSize;
	// The glyphs the face has, and the rows their ink covers: the line from
	// ascender to descender, and beyond it where a glyph reaches further.
	const FT_Size_Metrics& metrics = face.myFace->size->metrics;
	// FreeType gives these metrics in 64ths of a pixel, and adding 63 rounds up. An ascender of
	// 725 gives 12 rows and a descender of -171 gives 3, so the line starts out 15 rows high.
	const s32 ascender = s32((metrics.ascender + 63) >> 6);
	s32 top = 0;
	s32 bottom = ascender + s32((-metrics.descender + 63) >> 6);
	std::vector<u8> characters;
	for (const char* at = glyphList; *at; ++at)
	{
		const u8 character = u8(*at);
		const FT_UInt index = FT_Get_Char_Index(face.myFace, FT_ULong(character));
		// Index 0 means that the face lacks the character. It is logged and left out, and the font
		// is still made.
		if (index == 0 || FT_Load_Glyph(face.myFace, index, FT_LOAD_RENDER) != 0)
		{
			QC_LOG("Font %s: the face %s has no glyph for character %d", myFaceName.GetText(), myFaceFile.GetText(),
				s32(character));
			continue;
		}
		const FT_GlyphSlot slot = face.myFace->glyph;
		// The advance is rounded to the nearest pixel. Leaving out glyphs without one keeps every
		// packed cell at least a pixel wide.
		if (((slot->advance.x + 32) >> 6) <= 0)
			continue;
		characters.push_back(character);
		const s32 inkTop = ascender - slot->bitmap_top;
		if (inkTop < top)
			top = inkTop;
		if (inkTop + s32(slot->bitmap.rows) > bottom)
			bottom = inkTop + s32(slot->bitmap.rows);
	}
	// With an ascender of 12 and a bottom of 15, a glyph whose bitmap_top is 14 moves top to -2:
	// cells become 17 high and the baseline lies 14 rows down.
	myGlyphHeight = bottom - top;
	const s32 baseline = ascender - top;
	if (myGlyphHeight > pageSize)
	{
		QC_LOG("Font %s: glyphs %d pixels high do not fit a page of %d", myFaceName.GetText(), myGlyphHeight, pageSize);
		return false;
	}

	locPage page;
	bool placedFlag = false;
	// Finishes the page: its texture and instance, and the texture
	// coordinates of its glyphs.
	auto finishPage = [&](bool aLastFlag) -> bool
	{
		// Equals the myPage stored in this page's glyphs, because the packing loop reads the same
		// count before the page is added below.
		const s32 index = s32(myPages.size());
		QC_Str<char> name;
		// The texture cache shares textures by name: the glyph list is part
		// of it, or a font of the same face and height with other glyphs
		// would show this one's pages.
		if (aLastFlag)
			name.Format("generated_font_%s_%s_%d_%d", myFaceName.GetText(), myGlyphListName.GetText(), myPixelHeight,
				index);
		else
			name.Format("%s_%s_%d__%d", myFaceName.GetText(), myGlyphListName.GetText(), myPixelHeight, index);
		QR_TexturePicture picture;
		picture.myWidth = pageSize;
		picture.myHeight = pageSize;
		picture.myBitsPerPixel = 32;
		picture.myPixels = page.myTexels.data();
		QR_Texture* texture = QR_Texture::GetTexture(name, nullptr, QR_ALPHA_OPAQUE,
			QR_TEXTURE_FROM_PICTURE | QR_TEXTURE_NO_MIPS | QR_TEXTURE_NO_DDS | QR_TEXTURE_NO_SKIP, &picture, -1);
		if (!texture)
		{
			QC_LOG("Font %s: the page texture %s cannot be made", myFaceName.GetText(), name.GetText());
			return false;
		}
		const f32 width = f32(texture->myWidth > 0 ? texture->myWidth : pageSize);
		const f32 height = f32(texture->myHeight > 0 ? texture->myHeight : pageSize);
		QR_SurfaceInstance* instance = QR_Surface::GetInstanceWithTexture("INTERNAL_ALPHA", name);
		// Our reference is held until the instance has been looked up by the texture's name.
		texture->Release();
		if (!instance)
		{
			QC_LOG("Font %s: no instance of INTERNAL_ALPHA shows the page %s", myFaceName.GetText(), name.GetText());
			return false;
		}
		myPages.push_back(instance);
		myPageNames.push_back(name);
		// Only this page's glyphs are scaled from texels to fractions; those of earlier pages
		// already have been, and a second division would spoil them.
		for (QR_FontGlyph& glyph : myGlyphs)
			if (glyph.myWidth != -1 && glyph.myPage == index)
			{
				glyph.myLeft /= width;
				glyph.myRight /= width;
				glyph.myTop /= height;
				glyph.myBottom /= height;
			}
		page.myTexels.clear();
		return true;
	};

	for (const u8 character : characters)
	{
		if (FT_Load_Glyph(face.myFace, FT_Get_Char_Index(face.myFace, FT_ULong(character)), FT_LOAD_RENDER) != 0)
		{
			QC_LOG("Font %s: the glyph of character %d cannot be rendered again", myFaceName.GetText(), s32(character));
			return false;
		}
		const FT_GlyphSlot slot = face.myFace->glyph;
		// The cell runs over the advance and over any ink beyond it, so no
		// ink is cut; the glyph's origin lies inkLeft pixels into it.
		const s32 advance = s32((slot->advance.x + 32) >> 6);
		// A glyph with advance 8, bitmap_left -2 and a bitmap 12 wide has inkLeft 2 and inkRight
		// 10, so its cell is 12 wide.
		const s32 inkLeft = slot->bitmap_left < 0 ? -slot->bitmap_left : 0;
		const s32 inkRight = slot->bitmap_left + s32(slot->bitmap.width);
		const s32 width = inkLeft + (inkRight > advance ? inkRight : advance);
		if (width > pageSize)
		{
			QC_LOG("Font %s: the glyph of character %d is %d pixels wide, more than a page of %d",
				myFaceName.GetText(), s32(character), width, pageSize);
			return false;
		}

		// Packing: rows of the glyph height, a new page when the row does
		// not fit; the first glyph starts a page.
		if (placedFlag && page.myX + width > pageSize)
		{
			page.myX = 0;
			page.myY += myGlyphHeight;
		}
		if (!placedFlag || page.myY + myGlyphHeight > pageSize)
		{
			// The full page must become a texture before its texels are wiped. This also raises
			// the page count, so the current glyph is recorded on the new page.
			if (placedFlag && !finishPage(false))
				return false;
			page.myTexels.assign(size_t(pageSize) * size_t(pageSize), 0);
			page.myX = 0;
			page.myY = 0;
		}
		placedFlag = true;

		// The coverage becomes the alpha of white texels; the baseline lies
		// baseline pixels below the cell's top.
		const FT_Bitmap& bitmap = slot->bitmap;
		for (s32 row = 0; row < s32(bitmap.rows); ++row)
		{
			const s32 y = baseline - slot->bitmap_top + row;
			if (y < 0 || y >= myGlyphHeight)
				continue;
			// Rows are stepped by pitch, as FreeType may pad them beyond the bitmap's width.
			const u8* source = bitmap.buffer + row * bitmap.pitch;
			for (s32 column = 0; column < s32(bitmap.width); ++column)
			{
				const s32 x = inkLeft + slot->bitmap_left + column;
				if (x < 0 || x >= width || source[column] == 0)
					continue;
				page.myTexels[size_t(page.myY + y) * size_t(pageSize) + size_t(page.myX + x)] =
					(u32(source[column]) << 24) | 0x00FFFFFFu;
			}
		}
		QR_FontGlyph& glyph = myGlyphs[character];
		glyph.myLeft = f32(page.myX);
		glyph.myTop = f32(page.myY);
		glyph.myRight = f32(page.myX + width);
		glyph.myBottom = f32(page.myY + myGlyphHeight);
		// The width stays in pixels for moving the pen, while the four edges become fractions when
		// the page is finished.
		glyph.myWidth = width;
		glyph.myPage = s32(myPages.size());
		page.myX += width;
	}
	// With no glyph placed there is no page to finish, and the font still counts as made.
	return !placedFlag || finishPage(true);
}

void QR_Font::DrawText(f32 aX, f32 aY, const char* aText)
{
	QR_Render* render = QR_Render::ourRenderer;
	if (!aText || !aText[0] || !render)
		return;
	if (const QR_View* view = QR_View::ourCurrentView)
	{
		aX += f32(view->myCamera.myViewportX);
		aY += f32(view->myCamera.myViewportY);
	}
	(void)render->SetScreenSpaceMode(true);
	const f32 top = aY - 0.5f;
	const f32 bottom = aY + f32(myGlyphHeight) - 0.5f;
	f32 pen = aX - 0.5f;

	struct Vertex
	{
		f32 myX, myY, myZ, myRhw;
		u32 myColor;
		f32 myU, myV;
	};
	static_assert(sizeof(Vertex) == VERTEX_SIZE);

	s32 batchPage = -1;
	Vertex* vertices = nullptr;
	u16* indices = nullptr;
	s32 baseVertex = 0;
	s32 quadCount = 0;
	auto drawBatch = [&]()
	{
		if (quadCount > 0)
			render->DrawIndexedBufferRange(QR_IndexedDraw{render->myDynamicVertexBuffer, render->myDynamicIndexBuffer, 0,
				quadCount * 4, quadCount * 2});
		quadCount = 0;
	};

	for (const char* at = aText; *at; ++at)
	{
		const u8 character = u8(*at);
		if (character == ' ')
		{
			pen += f32(GetAdvance(character));
			continue;
		}
		if (character == '\t')
		{
			// Tab stops are counted from the screen's left edge, not from the start of the text.
			// Adding 0.5 undoes the pen's half-pixel shift: with a tab width of 32, a pen at 39.5
			// counts as 40 and moves 24 on to 63.5.
			if (myTabWidth > 0)
				pen += f32(myTabWidth - s32(pen + 0.5f) % myTabWidth);
			continue;
		}
		const QR_FontGlyph& glyph = myGlyphs[character];
		if (glyph.myWidth == -1)
			continue;
		if (glyph.myPage != batchPage)
		{
			// Waiting quads belong to the old page, so they are drawn before the constants and
			// buffer room change.
			drawBatch();
			if (glyph.myPage < 0 || glyph.myPage >= s32(myPages.size()))
				return;
			render->SetObjectConstants(myPages[size_t(glyph.myPage)], myColor, -1.0f, -1);
			// Each remaining character needs at most one quad, so this room lasts to the end of
			// the text, whatever is skipped.
			const s32 rest = s32(QC_StrLen(at));
			void* vertexPointer = nullptr;
			if (!render->DrawWithBaseIndex(VERTEX_SIZE, &vertexPointer, rest * 4, &indices, rest * 6, &baseVertex))
				return;
			vertices = static_cast<Vertex*>(vertexPointer);
			batchPage = glyph.myPage;
		}
		const f32 right = pen + f32(glyph.myWidth);
		Vertex* quad = vertices + quadCount * 4;
		quad[0] = Vertex{pen, top, 0.5f, 1.0f, myColor, glyph.myLeft, glyph.myTop};
		quad[1] = Vertex{right, top, 0.5f, 1.0f, myColor, glyph.myRight, glyph.myTop};
		quad[2] = Vertex{right, bottom, 0.5f, 1.0f, myColor, glyph.myRight, glyph.myBottom};
		quad[3] = Vertex{pen, bottom, 0.5f, 1.0f, myColor, glyph.myLeft, glyph.myBottom};
		// Indices count from the start of the vertex buffer: with baseVertex 100, the third quad
		// starts at 108 and uses 108, 109, 110, 108, 110, 111.
		const u16 first = u16(baseVertex + quadCount * 4);
		u16* quadIndices = indices + quadCount * 6;
		const u16 pattern[6] = {0, 1, 2, 0, 2, 3};
		for (s32 i = 0; i < 6; ++i)
			quadIndices[i] = u16(first + pattern[i]);
		++quadCount;
		pen = right + f32(myExtraSpacing);
	}
	drawBatch();
}

void QR_Font::DrawTextFormat(f32 aX, f32 aY, const char* aFormat, ...)
{
	char text[FORMAT_SIZE];
	va_list arguments;
	va_start(arguments, aFormat);
	const s32 length = QC_VFormat(text, FORMAT_SIZE, aFormat, arguments);
	va_end(arguments);
	if (length > 0)
		DrawText(aX, aY, text);
}
