#include "QR_Font.h"
#include "QR_FontTestRender.h"
#include "QR_Surface.h"
#include "QR_Texture.h"
#include "QR_View.h"

#include "LogCapture.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
	constexpr const char* FONT_SERIF_FACE = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";

	// A temporary folder with a glyph list and a copy of a system face, and
	// the font test renderer.
	class QR_FontTest : public ::testing::Test
	{
	protected:
		void SetUp() override { ASSERT_FALSE(myFolder.Path().empty()); }
		void TearDown() override { QR_Font::ourFallbackFace.Clear(); }

		// "<folder>/<aName>.txt" holding aCharacters on its first line; the
		// glyph list name.
		std::string GlyphList(const char* aName, const std::string& aCharacters)
		{
			TestTempFolder::Write(myFolder.File((std::string(aName) + ".txt").c_str()), aCharacters + "\nignored\n");
			return myFolder.File(aName);
		}
		// A copy of a system face as "<folder>/<aName>.ttf"; the face name.
		std::string Face(const char* aName, const char* aSystemFace)
		{
			std::filesystem::copy_file(aSystemFace, myFolder.File((std::string(aName) + ".ttf").c_str()));
			return myFolder.File(aName);
		}

		TestTempFolder myFolder;
		QR_FontTestRender myRender;
	};

	// The page texture a page instance shows.
	QR_Texture* FontPageTexture(const QR_Font& aFont, s32 aPage)
	{
		const QR_SurfaceInstance* instance = aFont.GetPage(aPage);
		if (!instance || instance->mySlots.empty() || instance->mySlots[0].myTextures.empty())
			return nullptr;
		return instance->mySlots[0].myTextures[0];
	}

	// The sum of the alpha of the texels in a glyph's rectangle on its page.
	u64 FontGlyphCoverage(const QR_Font& aFont, u8 aCharacter)
	{
		const QR_FontGlyph& glyph = aFont.myGlyphs[aCharacter];
		const QR_Texture* texture = FontPageTexture(aFont, glyph.myPage);
		if (!texture || !texture->myPixels)
			return 0;
		const u32* texels = reinterpret_cast<const u32*>(texture->myPixels);
		const s32 left = s32(glyph.myLeft * f32(texture->myWidth) + 0.5f);
		const s32 right = s32(glyph.myRight * f32(texture->myWidth) + 0.5f);
		const s32 top = s32(glyph.myTop * f32(texture->myHeight) + 0.5f);
		const s32 bottom = s32(glyph.myBottom * f32(texture->myHeight) + 0.5f);
		u64 sum = 0;
		for (s32 y = top; y < bottom; ++y)
			for (s32 x = left; x < right; ++x)
				sum += texels[y * texture->myWidth + x] >> 24;
		return sum;
	}
}

TEST_F(QR_FontTest, GlyphCellsHoldTheFacesAdvancesAndAllTheirInk)
{
	// Some of these glyphs overhang their advance or the line.
	const std::string characters = "HAjmoy09-%\xC5";
	const std::string face = Face("console", FONT_SERIF_FACE);
	// A character the face has no glyph for is left out, with a log line.
	LogCapture log;
	QR_Font* font = QR_Font::GetFont(face.c_str(), GlyphList("console", "HA\x01" + characters.substr(2)).c_str(), 18);
	ASSERT_NE(font, nullptr);
	EXPECT_EQ(log.CountContaining("has no glyph for character 1"), 1);
	EXPECT_EQ(font->myGlyphs[1].myWidth, -1);
	// The face named, not a fallback (the name is upper-cased; the file
	// layer finds it ignoring case).
	EXPECT_NE(std::string(font->GetFaceFile()).find("CONSOLE.ttf"), std::string::npos) << font->GetFaceFile();
	QR_FontReferenceFace reference(FONT_SERIF_FACE, 18);
	ASSERT_TRUE(reference.IsOpen());
	EXPECT_EQ(font->myGlyphHeight, reference.LineHeight(characters));
	s32 sum = 0;
	s32 overhangs = 0;
	for (char c : characters)
	{
		SCOPED_TRACE(std::string(1, c));
		const u8 character = u8(c);
		EXPECT_EQ(font->myGlyphs[character].myWidth, reference.CellWidth(character));
		// Not one texel of ink lost.
		EXPECT_EQ(FontGlyphCoverage(*font, character), reference.Coverage(character));
		sum += reference.CellWidth(character);
		overhangs += reference.CellWidth(character) > reference.Advance(character) ? 1 : 0;
	}
	EXPECT_GT(overhangs, 0);
	// The text measurement: the cells' widths, a blank as wide as "-".
	EXPECT_EQ(font->GetTextWidth(characters.c_str()), sum);
	EXPECT_EQ(font->GetTextWidth("H H"), 2 * reference.CellWidth('H') + reference.CellWidth('-'));
	EXPECT_EQ(font->GetFitCount(characters.c_str(), sum - 1), s32(characters.size()) - 1);
	// Every other character has no glyph.
	s32 glyphCount = 0;
	for (const QR_FontGlyph& glyph : font->myGlyphs)
		glyphCount += glyph.myWidth != -1 ? 1 : 0;
	EXPECT_EQ(glyphCount, s32(characters.size()));
	EXPECT_EQ(font->myGlyphs[u8('B')].myWidth, -1);
	EXPECT_EQ(font->GetTextWidth("BBB"), 0);

	// One page of the device's size, "INTERNAL_ALPHA" showing it.
	ASSERT_EQ(font->GetPageCount(), 1);
	ASSERT_NE(FontPageTexture(*font, 0), nullptr);
	EXPECT_EQ(FontPageTexture(*font, 0)->myWidth, 512);
	EXPECT_EQ(font->GetPage(0)->mySurface->myName, "INTERNAL_ALPHA");
	EXPECT_EQ(std::string(font->GetPageNames()[0]).rfind("generated_font_", 0), 0u);
	font->Release();
}

TEST_F(QR_FontTest, FontsOfTheSameNamesInAnyCaseOrSeparatorAreShared)
{
	const std::string list = GlyphList("shared", "ab");
	QR_Font* first = QR_Font::GetFont("Fonts/Console.ttf", list.c_str(), 12);
	ASSERT_NE(first, nullptr);
	std::string otherList = list;
	for (char& c : otherList)
		c = c == '/' ? '\\' : char(std::toupper(u8(c)));
	QR_Font* second = QR_Font::GetFont("FONTS\\CONSOLE", (otherList + ".TXT").c_str(), 12);
	EXPECT_EQ(second, first);
	EXPECT_EQ(first->GetRefCount(), 2);
	// Another height is another font.
	QR_Font* other = QR_Font::GetFont("fonts/console", list.c_str(), 13);
	ASSERT_NE(other, nullptr);
	EXPECT_NE(other, first);
	other->Release();
	second->Release();
	EXPECT_EQ(QR_Font::GetFirst(), first);
	first->Release();
	EXPECT_EQ(QR_Font::GetFirst(), nullptr);
}

TEST_F(QR_FontTest, FontsOfOneFaceAndHeightWithOtherGlyphListsShowTheirOwnGlyphs)
{
	// Same face and height: only the glyph lists tell the fonts apart, and
	// the page textures are shared by name in the texture cache.
	QR_Font* first = QR_Font::GetFont("face", GlyphList("first", "il").c_str(), 30);
	ASSERT_NE(first, nullptr);
	QR_Font* second = QR_Font::GetFont("face", GlyphList("second", "WM").c_str(), 30);
	ASSERT_NE(second, nullptr);
	ASSERT_NE(second, first);
	ASSERT_EQ(first->GetPageCount(), 1);
	ASSERT_EQ(second->GetPageCount(), 1);
	EXPECT_NE(std::string(first->GetPageNames()[0]), std::string(second->GetPageNames()[0]));
	EXPECT_NE(FontPageTexture(*first, 0), FontPageTexture(*second, 0));
	// Each page holds its own font's ink.
	QR_FontReferenceFace reference(QR_Font::SYSTEM_FACE, 30);
	for (const auto& [font, characters] : {std::pair{first, "il"}, std::pair{second, "WM"}})
		for (const char* at = characters; *at; ++at)
			EXPECT_EQ(FontGlyphCoverage(*font, u8(*at)), reference.Coverage(u8(*at))) << *at;
	second->Release();
	first->Release();
}

TEST_F(QR_FontTest, FaceFallsBackToTheSettingThenToTheSystemFace)
{
	const std::string list = GlyphList("fallback", "W");
	QR_Font* system = QR_Font::GetFont("no/such/face", list.c_str(), 20);
	ASSERT_NE(system, nullptr);
	EXPECT_STREQ(system->GetFaceFile(), QR_Font::SYSTEM_FACE);
	EXPECT_EQ(system->myGlyphs[u8('W')].myWidth, QR_FontReferenceFace(QR_Font::SYSTEM_FACE, 20).CellWidth('W'));
	system->Release();

	QR_Font::ourFallbackFace = FONT_SERIF_FACE;
	QR_Font* setting = QR_Font::GetFont("no/such/face", list.c_str(), 20);
	ASSERT_NE(setting, nullptr);
	EXPECT_STREQ(setting->GetFaceFile(), FONT_SERIF_FACE);
	EXPECT_EQ(setting->myGlyphs[u8('W')].myWidth, QR_FontReferenceFace(FONT_SERIF_FACE, 20).CellWidth('W'));
	setting->Release();
}

TEST_F(QR_FontTest, FontsThatCannotBeMadeAreRefusedWithALogLine)
{
	LogCapture log;
	// The glyph list cannot be opened.
	EXPECT_EQ(QR_Font::GetFont("face", myFolder.File("missing").c_str(), 16), nullptr);
	EXPECT_EQ(log.CountContaining("cannot be opened"), 1);
	EXPECT_EQ(QR_Font::GetFont("face", GlyphList("zero", "a").c_str(), 0), nullptr);
	EXPECT_EQ(QR_Font::GetFirst(), nullptr);

	// With pages smaller than the glyph height, every glyph is too high.
	const s32 height = QR_FontReferenceFace(QR_Font::SYSTEM_FACE, 40).LineHeight("a");
	{
		QR_FontTestRender page(height);
		QR_Font* fits = QR_Font::GetFont("face", GlyphList("fits", "a").c_str(), 40);
		ASSERT_NE(fits, nullptr);
		fits->Release();
	}
	{
		QR_FontTestRender smaller(height - 1);
		log.Clear();
		EXPECT_EQ(QR_Font::GetFont("face", GlyphList("fits", "a").c_str(), 40), nullptr);
		EXPECT_EQ(log.CountContaining("pixels high do not fit a page"), 1);
	}
	// A glyph wider than the page: no DejaVu glyph is wider than the line is
	// high, URW Bookman's "\xC6" is (when that face is installed).
	const char* bookman = "/usr/share/fonts/opentype/urw-base35/URWBookman-Light.otf";
	if (std::filesystem::exists(bookman))
	{
		QR_FontReferenceFace reference(bookman, 40);
		const s32 bookmanHeight = reference.LineHeight("a\xC6");
		ASSERT_GT(reference.CellWidth(0xC6), bookmanHeight);
		QR_Font::ourFallbackFace = bookman;
		QR_FontTestRender page(bookmanHeight);
		log.Clear();
		EXPECT_EQ(QR_Font::GetFont("face", GlyphList("wide", "a\xC6").c_str(), 40), nullptr);
		EXPECT_EQ(log.CountContaining("pixels wide, more than a page"), 1);
	}
	EXPECT_EQ(QR_Font::GetFirst(), nullptr);
	QR_Render::ourRenderer = &myRender;
}

TEST_F(QR_FontTest, GlyphsPackIntoRowsAndPagesAndTextDrawsOneBatchPerPageChange)
{
	// Glyphs over half a page high: one row a page.
	const s32 pixelHeight = 240;
	QR_FontReferenceFace reference(QR_Font::SYSTEM_FACE, pixelHeight);
	const std::string characters = "ABCDE";
	const s32 lineHeight = reference.LineHeight(characters);
	ASSERT_GT(lineHeight * 2, 512);
	ASSERT_LE(lineHeight, 512);
	QR_Font* font = QR_Font::GetFont("face", GlyphList("big", characters).c_str(), pixelHeight);
	ASSERT_NE(font, nullptr);

	// The packing, worked out from FreeType's advances.
	s32 page = 0;
	s32 x = 0;
	for (char c : characters)
	{
		SCOPED_TRACE(std::string(1, c));
		const s32 width = reference.CellWidth(u8(c));
		if (c != characters[0] && x + width > 512)
		{
			++page;
			x = 0;
		}
		const QR_FontGlyph& glyph = font->myGlyphs[u8(c)];
		EXPECT_EQ(glyph.myPage, page);
		EXPECT_FLOAT_EQ(glyph.myLeft, f32(x) / 512.0f);
		EXPECT_FLOAT_EQ(glyph.myRight, f32(x + width) / 512.0f);
		EXPECT_FLOAT_EQ(glyph.myTop, 0.0f);
		EXPECT_FLOAT_EQ(glyph.myBottom, f32(lineHeight) / 512.0f);
		x += width;
	}
	ASSERT_EQ(font->GetPageCount(), page + 1);
	ASSERT_GE(font->GetPageCount(), 2);
	// Every page but the last is named after the face, the glyph list and
	// the height, the last as generated.
	const std::vector<QC_Str<char>>& names = font->GetPageNames();
	const std::string list = font->GetGlyphListName();
	EXPECT_EQ(std::string(names[0]), "FACE_" + list + "_240__0");
	EXPECT_EQ(std::string(names.back()), "generated_font_FACE_" + list + "_240_" + std::to_string(page));
	for (s32 i = 0; i < font->GetPageCount(); ++i)
		EXPECT_EQ(FontPageTexture(*font, i)->myName, names[size_t(i)]);

	// A text that goes back and forth between pages: one batch per change.
	const char* text = "AEAEA";
	s32 changes = 0;
	s32 current = -1;
	for (const char* at = text; *at; ++at)
		if (font->myGlyphs[u8(*at)].myPage != current)
		{
			current = font->myGlyphs[u8(*at)].myPage;
			++changes;
		}
	ASSERT_GT(changes, 1);
	myRender.Calls().clear();
	font->DrawText(0.0f, 0.0f, text);
	EXPECT_EQ(s32(myRender.CallsStartingWith("SetObjectConstants instance 0xffffffff").size()), changes);
	EXPECT_EQ(s32(myRender.CallsStartingWith("DrawIndexedVertexBuffer dynvb dynib type=0 vertices=4 primitives=2").size()),
		changes);
	font->Release();
}

namespace
{
	struct FontTestVertex
	{
		f32 myX, myY, myZ, myRhw;
		u32 myColor;
		f32 myU, myV;
	};
}

TEST_F(QR_FontTest, DrawTextWritesOneQuadPerGlyphAdvancingByTheGlyphWidths)
{
	QR_Font* font = QR_Font::GetFont("face", GlyphList("draw", "ab-").c_str(), 16);
	ASSERT_NE(font, nullptr);
	font->myExtraSpacing = 1;
	font->myTabWidth = 40;
	font->myColor = 0xFF102030;
	const QR_FontGlyph& a = font->myGlyphs[u8('a')];
	const QR_FontGlyph& b = font->myGlyphs[u8('b')];
	const s32 dash = font->myGlyphs[u8('-')].myWidth;

	// "a", blank, "b", a character without glyph, a tab, "a".
	myRender.Calls().clear();
	font->DrawTextFormat(10.0f, 20.0f, "a %sz\t%c", "b", 'a');
	const std::vector<std::string> expected = {
		"SetRenderStates -21 depth=7",
		"SetObjectConstants instance 0xff102030 -1 -1",
		"LockDynamicBuffers dynvb dynib 24 36 stride=28",
		"DrawIndexedVertexBuffer dynvb dynib type=0 vertices=12 primitives=6",
	};
	std::vector<std::string> calls;
	for (const std::string& call : myRender.Calls())
		if (call.rfind("SetRenderStates", 0) == 0 || call.rfind("SetObjectConstants", 0) == 0
			|| call.rfind("LockDynamicBuffers", 0) == 0 || call.rfind("DrawIndexed", 0) == 0)
			calls.push_back(call);
	EXPECT_EQ(calls, expected);

	const FontTestVertex* vertices = myRender.DynamicVertices<FontTestVertex>();
	const f32 top = 19.5f;
	const f32 bottom = 20.0f + f32(font->myGlyphHeight) - 0.5f;
	const f32 penA = 9.5f;
	const f32 penB = penA + f32(a.myWidth + 1) + f32(dash);
	const f32 afterB = penB + f32(b.myWidth + 1);
	// The tab moves to the next multiple of 40.
	const f32 penTab = afterB + f32(40 - s32(afterB + 0.5f) % 40);
	const struct
	{
		f32 myPen;
		const QR_FontGlyph* myGlyph;
	} quads[] = {{penA, &a}, {penB, &b}, {penTab, &a}};
	for (s32 q = 0; q < 3; ++q)
	{
		SCOPED_TRACE(q);
		const FontTestVertex* quad = vertices + q * 4;
		const f32 right = quads[q].myPen + f32(quads[q].myGlyph->myWidth);
		const f32 xs[4] = {quads[q].myPen, right, right, quads[q].myPen};
		const f32 ys[4] = {top, top, bottom, bottom};
		const f32 us[4] = {quads[q].myGlyph->myLeft, quads[q].myGlyph->myRight, quads[q].myGlyph->myRight,
			quads[q].myGlyph->myLeft};
		const f32 vs[4] = {quads[q].myGlyph->myTop, quads[q].myGlyph->myTop, quads[q].myGlyph->myBottom,
			quads[q].myGlyph->myBottom};
		for (s32 v = 0; v < 4; ++v)
		{
			EXPECT_FLOAT_EQ(quad[v].myX, xs[v]);
			EXPECT_FLOAT_EQ(quad[v].myY, ys[v]);
			EXPECT_FLOAT_EQ(quad[v].myZ, 0.5f);
			EXPECT_FLOAT_EQ(quad[v].myRhw, 1.0f);
			EXPECT_EQ(quad[v].myColor, 0xFF102030u);
			EXPECT_FLOAT_EQ(quad[v].myU, us[v]);
			EXPECT_FLOAT_EQ(quad[v].myV, vs[v]);
		}
		const u16* indices = myRender.DynamicIndices() + q * 6;
		const u16 first = u16(q * 4);
		EXPECT_EQ(std::vector<u16>(indices, indices + 6),
			(std::vector<u16>{first, u16(first + 1), u16(first + 2), first, u16(first + 2), u16(first + 3)}));
	}

	// Within the active view's viewport.
	{
		QR_View view(nullptr);
		view.myCamera.myViewportX = 100;
		view.myCamera.myViewportY = 50;
		QR_View::ourCurrentView = &view;
		font->DrawText(10.0f, 20.0f, "b");
		QR_View::ourCurrentView = nullptr;
		EXPECT_FLOAT_EQ(vertices[0].myX, 109.5f);
		EXPECT_FLOAT_EQ(vertices[0].myY, 69.5f);
	}

	// An empty text draws nothing.
	myRender.Calls().clear();
	font->DrawText(0.0f, 0.0f, "");
	EXPECT_TRUE(myRender.Calls().empty());
	font->Release();
}
