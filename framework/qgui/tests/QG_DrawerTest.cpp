#include "QG_Button.h"
#include "QG_Font.h"
#include "QG_GuiDrawer.h"
#include "QG_GlTestSupport.h"
#include "QG_TestSupport.h"
#include "QG_TextLabel.h"
#include "QG_TextMarkup.h"
#include "QG_WidgetDefinition.h"
#include "QR_Console.h"
#include "QR_Error.h"
#include "QR_FontTestRender.h"
#include "QR_GlTestContext.h"
#include "QR_MainObject.h"
#include "QR_RenderD3D10.h"
#include "QR_RenderFactory.h"
#include "QR_VertexShaderKey.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "LogCapture.h"
#include "QC_Image.h"
#include "QC_ImageFactory.h"
#include "QI_Input.h"
#include "QI_Time.h"
#include "QR_Texture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
	// The skin of the drawer tests: a plain and a nine-part prefab over the
	// Pillow-written texture, the system face, two fonts.
	const char* const DRAWER_SKIN = QG_TEST_SKIN("Demo", QG_TEST_PREFAB("Plain", 0, 0, 16, 16) R"(				PLP_Prefab ButtonUp
				{
					myStart
					{
						x 16
						z 0
					}
					myEnd
					{
						x 48
						z 32
					}
					myInnerStart
					{
						x 20
						z 4
					}
					myInnerEnd
					{
						x 44
						z 28
					}
				}
)", R"(			myFontData
			{
				PLP_FontFace Main
				{
					myHeightAdjustment 0
				}
			}
			myFonts
			{
				PLP_SkinFont Big
				{
					mySize 48
				}
				PLP_SkinFont Small
				{
					mySize 40
					myColorRed 200
					myColorGreen 100
					myColorBlue 50
				}
				PLP_SkinFont Shadowed
				{
					mySize 40
					myShadow 1
				}
			}
)");

	// The line texture where the drawer looks for it, in the working folder.
	void QG_DrawerCopyLineTexture()
	{
		std::filesystem::create_directories("ui/skins");
		std::filesystem::copy_file(TVN_GUI_FIXTURES "/line.tga", "ui/skins/line.tga",
			std::filesystem::copy_options::overwrite_existing);
	}

	// The shapes of the golden screen, right of and below the button and the
	// label: a framed rectangle, an arc, a solid and a dashed line.
	void QG_DrawerQueueShapes(QG_GuiDrawer& aDrawer)
	{
		const f32 rect[4] = {0.65f, 0.45f, 0.9f, 0.7f};
		aDrawer.DrawRect(rect, 2.0f, 0xFFFFFFFFu, 0xFF806020u);
		const f32 centre[2] = {0.8f, 0.2f};
		aDrawer.DrawArc(centre, 0.08f, 0.02f, 0.0f, 4.0f, 0xFF40C0FFu);
		const f32 solid[4] = {0.45f, 0.8f, 0.95f, 0.95f};
		aDrawer.DrawLine(solid, 0xFFFFFF00u, 3.0f);
		const f32 dashed[4] = {0.05f, 0.9f, 0.4f, 0.9f};
		aDrawer.DrawDashedLine(dashed, 0xFFFF4040u, 2.0f, 4.0f);
	}

	// Records every indexed draw of the dynamic buffers: vertices and indices.
	class QG_DumpRender : public QR_FontTestRender
	{
	public:
		QG_DumpRender()
		{
			mySettings.myWidth = 256;
			mySettings.myHeight = 192;
		}
		void SetCursorPosition(s32 aX, s32 aY) override { myCursorMoves.push_back({aX, aY}); }
		std::vector<std::pair<s32, s32>> myCursorMoves;
		void DrawIndexedVertexBuffer(QR_VertexBuffer* const* aStreams, QR_IndexBuffer* anIndexBuffer, s32 aType,
			s32 aVertexCount, s32 aPrimitiveCount) override
		{
			QR_FontTestRender::DrawIndexedVertexBuffer(aStreams, anIndexBuffer, aType, aVertexCount, aPrimitiveCount);
			const f32* vertices = DynamicVertices<f32>();
			const u16* indices = DynamicIndices();
			// 28-byte vertices have texture coordinates, 20-byte ones (arcs,
			// rectangles, the wireframe pass) only a colour.
			const s32 floats = myDynamicVertexBuffer->myStride / 4;
			std::ostringstream out;
			out << "draw " << aVertexCount << " " << aPrimitiveCount << "\n";
			for (s32 i = 0; i < aVertexCount; ++i)
			{
				const f32* v = vertices + i * floats;
				u32 color;
				std::memcpy(&color, v + 4, 4);
				char line[160];
				if (floats == 7)
					std::snprintf(line, sizeof(line), "v %.2f %.2f %08x %.4f %.4f\n", double(v[0]), double(v[1]), color,
						double(v[5]), double(v[6]));
				else
					std::snprintf(line, sizeof(line), "v %.2f %.2f %.2f %08x\n", double(v[0]), double(v[1]),
						double(v[2]), color);
				out << line;
			}
			out << "i";
			for (s32 i = 0; i < aPrimitiveCount * 3; ++i)
				out << " " << indices[i];
			out << "\n";
			myDump += out.str();
		}

		std::string myDump;
	};

	class QG_DrawerTest : public testing::Test
	{
	protected:
		QG_DrawerTest()
		{
			EXPECT_TRUE(myFolder.CompileSource("skin", DRAWER_SKIN));
			QG_DrawerCopyLineTexture();
			QG_GuiDrawer::SetInstance(nullptr);
			EXPECT_TRUE(QC_ImageFactory::Create());
			myDrawer = QG_GuiDrawer::Create("skin.ice");
		}
		~QG_DrawerTest() override
		{
			QG_GuiDrawer::Destroy();
			QC_ImageFactory::Destroy();
		}

		QG_Font* Font(const char* aName) { return myDrawer->GetFont(myDrawer->GetFontIndex(aName)); }

		QG_DumpRender myRender;
		QG_FixtureFolder myFolder;
		QG_GuiDrawer* myDrawer = nullptr;
	};

	std::string QG_DrawerJoin(const std::vector<QC_Str<char16_t>>& aLines)
	{
		std::string result;
		for (const QC_Str<char16_t>& line : aLines)
		{
			if (!result.empty())
				result += "|";
			for (const char16_t* c = line.GetText(); c && *c; ++c)
				result += *c < 128 ? char(*c) : '#';
		}
		return result;
	}
}

TEST_F(QG_DrawerTest, SkinGivesPrefabsAndFontsByName)
{
	ASSERT_NE(myDrawer, nullptr);
	EXPECT_EQ(myDrawer->GetPrefabIndex("ButtonUp"), 1);
	const QG_Prefab* up = myDrawer->GetPrefab(1);
	ASSERT_NE(up, nullptr);
	EXPECT_FALSE(up->myPlainFlag);
	EXPECT_TRUE(myDrawer->GetPrefab(0)->myPlainFlag);
	EXPECT_FLOAT_EQ(up->myInnerLeft, 4.0f / 64.0f);
	LogCapture log;
	EXPECT_EQ(myDrawer->GetPrefabIndex("Nothing"), 0);
	EXPECT_EQ(myDrawer->GetFontIndex("Nowhere"), 0);
	EXPECT_TRUE(log.Contains("MISSING PREFAB: Nothing"));
	EXPECT_TRUE(log.Contains("Could not find font \"Nowhere\", using #0"));
	EXPECT_EQ(myDrawer->GetFontIndex("Small"), 1);
	// The nine parts of ButtonUp (32 x 32 pixels, borders 4): corners 4 x 4,
	// edges 4 x 24 and 24 x 4, centre 24 x 24; an unknown prefab 1 x 1.
	const f32 parts[9][3] = {{0, 4, 4}, {1, 4, 4}, {2, 4, 4}, {3, 4, 4}, {4, 4, 24}, {5, 4, 24}, {6, 24, 4},
		{7, 24, 4}, {8, 24, 24}};
	for (s32 i = 0; i < 9; ++i)
	{
		f32 width = 0.0f, height = 0.0f;
		myDrawer->GetPrefabPartSize(1, s32(parts[i][0]), width, height);
		EXPECT_FLOAT_EQ(width, parts[i][1]) << i;
		EXPECT_FLOAT_EQ(height, parts[i][2]) << i;
	}
	f32 width = 0.0f, height = 0.0f;
	myDrawer->GetPrefabPartSize(7, 0, width, height);
	EXPECT_EQ(width + height, 2.0f);
	EXPECT_EQ(Font("Small")->GetColor(), 0xFFC86432u);
}

// Wrapping, markup and its failures, one row each: the text, the width
// (fraction of the screen width) and the wrapped lines joined by "|".
TEST_F(QG_DrawerTest, TextLayoutCases)
{
	ASSERT_NE(myDrawer, nullptr);
	QG_Font* font = Font("Big");
	ASSERT_NE(font, nullptr);
	const f32 wordWidth = font->GetTextWidth(u"abc d", -1, true);
	struct Case
	{
		const char16_t* myText;
		f32 myWidth;
		const char* myLines;
	};
	const Case cases[] = {
		// Two words where the first, the space and one letter fit: break at the space.
		{u"abc def", wordWidth, "abc|def"},
		{u"abc def", 1.0f, "abc def"},
		{u"one\ntwo", 1.0f, "one|two"},
		// A colour word wrapped keeps its colour on its own line, closed.
		{u"<#F00>abc def</> x", wordWidth, "<#F00>abc</>|<#F00>def</> x"},
		// Italic inside colour; every character on its own line keeps its
		// styles, each line closed.
		{u"<#0F0>a<i>b</>c</>", 1.0f, "<#0F0>a<i>b</>c</>"},
		{u"<i><#0F0>ab cd</></>", font->GetTextWidth(u"ab c", -1, true) * 0.99f, "<i><#0F0>ab</></>|<i><#0F0>cd</></>"},
		// No closing tag, a bad digit, an unterminated brightness: plain
		// text (the stray closing tag is still a tag).
		{u"<#F00>abcdef", 1.0f, "<#F00>abcdef"},
		{u"<#G00>abcdef</>", 1.0f, "<#G00>abcdef"},
		{u"<*0.5 abc</>", 1.0f, "<*0.5 abc"},
		// A brightness that is no finite number is plain text too.
		{u"<*nan>abc</>", 1.0f, "<*nan>abc"},
		{u"<*inf>abc</>", 1.0f, "<*inf>abc"},
		{u"<*-INF>abc</>", 1.0f, "<*-INF>abc"},
		{u"<*1e39>abc</>", 1.0f, "<*1e39>abc"},
		// A glyph wider than the whole width is dropped.
		{u"W", 0.001f, ""},
		// Ideographs break anywhere, but never before U+3002.
		{u"\u4E00\u4E01\u4E02\u3002", font->GetTextWidth(u"\u4E00\u4E01\u4E02", -1, true) * 0.99f, "##|##"},
	};
	for (const Case& item : cases)
	{
		std::vector<QC_Str<char16_t>> lines;
		EXPECT_TRUE(font->WrapText(item.myText, item.myWidth, lines, 0));
		std::string text;
		for (const char16_t* c = item.myText; *c; ++c)
			text += *c < 128 ? char(*c) : '#';
		EXPECT_EQ(QG_DrawerJoin(lines), item.myLines) << text;
	}
	// Markup widths: a stripped tag measures nothing.
	EXPECT_FLOAT_EQ(font->GetTextWidth(u"<#F00>ab</>", -1, true), font->GetTextWidth(u"ab", -1, true));
	EXPECT_TRUE(QG_CanBreakBetween(u' ', u'a'));
	EXPECT_FALSE(QG_CanBreakBetween(u'\u300C', u'\u4E00'));
}

// Wrapped lines keep every character's style whatever the nesting: a style
// that ends under another one (italic opened inside a colour, a colour
// changed under italic) closes the tags above it and opens again what still
// holds, since a closing tag ends the innermost one. Each text is wrapped at
// widths from two of its widest glyphs to the whole text (so that a line
// holds a word, long enough for its tags to count), and the styles of its
// visible characters, read back from the lines, must be those of the text.
TEST_F(QG_DrawerTest, WrappedLinesKeepTheStylesOfTheirCharacters)
{
	ASSERT_NE(myDrawer, nullptr);
	QG_Font* font = Font("Big");
	ASSERT_NE(font, nullptr);
	const char16_t* const texts[] = {
		u"<#F80>xx <i>yy zz</> ww</>",
		u"<i><#F80>aa bb</> cc dd</>",
		u"<#F80>aa <i>bb <#0F0>cc dd</> ee</> ff</>",
		u"<b><i>aa bb</> cc <*0.5>dd ee</> ff</>",
		u"<*0.5>aa <#00F>bb <i>cc</> dd</> ee</>",
	};
	auto visibleStyles = [](const char16_t* aText)
	{
		std::vector<QG_StyledChar> chars;
		(void)QG_ParseStyledText(aText, s32(std::char_traits<char16_t>::length(aText)), chars);
		std::string styles;
		for (const QG_StyledChar& styled : chars)
			if (!QG_IsWhiteSpace(styled.myCharacter))
				styles += QG_TestFormat("%c:%d:%08x:%.1f ", char(styled.myCharacter), styled.myStyle, styled.myColor,
					double(styled.myBrightness));
		return styles;
	};
	const f32 glyph = font->GetTextWidth(u"W", -1, true);
	for (const char16_t* text : texts)
	{
		const std::string expected = visibleStyles(text);
		const std::string name = QG_DrawerJoin({QC_Str<char16_t>(text)});
		const f32 whole = font->GetTextWidth(text, -1, true);
		for (f32 width = glyph * 2.1f; width < whole * 1.1f; width += glyph * 0.25f)
		{
			std::vector<QC_Str<char16_t>> lines;
			ASSERT_TRUE(font->WrapText(text, width, lines, 0));
			std::string styles;
			for (const QC_Str<char16_t>& line : lines)
				styles += visibleStyles(line.GetText());
			EXPECT_EQ(styles, expected) << name << " at " << width << ": " << QG_DrawerJoin(lines);
		}
	}
}

// Colours of drawn glyphs: a colour tag, brightness, the font colour.
TEST_F(QG_DrawerTest, MarkupColoursTheGlyphs)
{
	ASSERT_NE(myDrawer, nullptr);
	const f32 rect[4] = {0.1f, 0.1f, 0.9f, 0.2f};
	const f32 clip[4] = {0.0f, 0.0f, 1.0f, 1.0f};
	struct Case
	{
		const char16_t* myText;
		u32 myColor;
		f32 myAlphaScale;
		std::vector<u32> myColors; // per quad
	};
	const Case cases[] = {
		{u"<#F00>a</>b", 0xFF00FF00u, -1.0f, {0xFFFF0000u, 0xFF00FF00u}},
		{u"<*0.5>a</>b", 0x80FF8040u, -1.0f, {0x807F4020u, 0x80FF8040u}},
		{u"<#F00>ab", 0xFF00FF00u, -1.0f, std::vector<u32>(8, 0xFF00FF00u)},
		{u"ab", 0x00000000u, 0.5f, {0x7FFFFFFFu, 0x7FFFFFFFu}},
		// A scale above 1 saturates at opaque rather than wrapping round.
		{u"ab", 0x80FFFFFFu, 1.5f, {0xC0FFFFFFu, 0xC0FFFFFFu}},
		{u"ab", 0x80FFFFFFu, 2.0f, {0xFFFFFFFFu, 0xFFFFFFFFu}},
		{u"ab", 0xFFFFFFFFu, 1e9f, {0xFFFFFFFFu, 0xFFFFFFFFu}},
		// A brightness that is no number draws as the characters it is.
		{u"<*nan>a</>", 0xFF808080u, -1.0f, std::vector<u32>(7, 0xFF808080u)},
	};
	for (const Case& item : cases)
	{
		myRender.myDump.clear();
		myDrawer->PrintText(0, rect, item.myText, clip, item.myColor, item.myAlphaScale, true, false);
		myDrawer->Flush();
		std::vector<u32> colors;
		std::istringstream in(myRender.myDump);
		std::string line;
		s32 index = 0;
		while (std::getline(in, line))
		{
			f32 x, y;
			u32 color;
			if (std::sscanf(line.c_str(), "v %f %f %x", &x, &y, &color) == 3 && index++ % 4 == 0)
				colors.push_back(color);
		}
		EXPECT_EQ(colors, item.myColors);
	}
}

// The fixture screen: a nine-part button with a centred text and a wrapped,
// colour-marked label, drawn through the recording renderer; the draws
// match the golden dump.
TEST_F(QG_DrawerTest, ButtonAndLabelDrawTheGoldenDump)
{
	ASSERT_NE(myDrawer, nullptr);
	QG_Button button(1, nullptr);
	(void)button.SetPrefab("ButtonUp", "ButtonUp", "ButtonUp");
	button.SetPositionRaw(0.1f, 0.1f);
	button.SetSizeRaw(0.5f, 0.2f);
	button.myFont = myDrawer->GetFontIndex("Big");
	button.SetText(u"Play");
	QG_TextLabel label(2, nullptr);
	label.myFont = myDrawer->GetFontIndex("Small");
	label.SetPositionRaw(0.1f, 0.5f);
	label.SetSizeRaw(0.25f, 0.1f);
	label.SetTextAndColor(u"Hold the <#F80>harbor</> until dawn", 0xFFFFFFFFu);
	button.Draw();
	label.Draw();
	QG_DrawerQueueShapes(*myDrawer);
	myRender.myDump.clear();
	myDrawer->Flush();
	const std::string golden = TVN_TEST_DIR "/data/drawer.golden.txt";
	std::ifstream in(golden);
	std::stringstream expected;
	expected << in.rdbuf();
	const std::string actual = (std::filesystem::temp_directory_path() / "drawer.actual.txt").string();
	if (expected.str() != myRender.myDump)
		std::ofstream(actual) << myRender.myDump;
	EXPECT_TRUE(expected.str() == myRender.myDump) << "the draws differ from " << golden << ", see " << actual;
	// Three wrapped lines, all drawn though the box is one line high.
	f32 height = 0.0f;
	EXPECT_EQ(label.GetTextHeight(&height), 3);
}

// A prefab rectangle with x0 = x1 is not queued; inverted ones widen by 1.25.
TEST_F(QG_DrawerTest, PrefabRectangles)
{
	ASSERT_NE(myDrawer, nullptr);
	const f32 empty[4] = {0.5f, 0.1f, 0.5f, 0.2f};
	myDrawer->DrawPrefab(empty, 0, 0xFFFFFFFFu);
	myRender.myDump.clear();
	myDrawer->Flush();
	EXPECT_EQ(myRender.myDump, "");
	// 130 nine-part prefabs: two batches, 128 and 2.
	const f32 rect[4] = {0.1f, 0.1f, 0.5f, 0.5f};
	for (s32 i = 0; i < 130; ++i)
		myDrawer->DrawPrefab(rect, 1, 0xFFFFFFFFu);
	myRender.myDump.clear();
	myDrawer->Flush();
	EXPECT_NE(myRender.myDump.find("draw 2048 2304"), std::string::npos);
	EXPECT_NE(myRender.myDump.find("draw 32 36\n"), std::string::npos);
}

// The glyph atlas, for the Pillow check: a DDS header over the DXT3 blocks
// and a table of glyph rectangles (written only when asked).
TEST_F(QG_DrawerTest, GlyphAtlasWritesItsDds)
{
	const char* folder = std::getenv("QG_ATLAS_FOLDER");
	if (!folder)
		GTEST_SKIP() << "run by check_glyph_atlas.py";
	ASSERT_NE(myDrawer, nullptr);
	QG_Font* font = Font("Big");
	const char16_t* text = u"Hold the harbor until dawn! 0123456789 WAVjgq";
	EXPECT_GT(font->GetTextWidth(text, -1, false), 0.0f);
	const QG_GlyphSet* set = font->GetCache()->GetGlyphSet();
	std::ofstream dds(std::string(folder) + "/atlas.dds", std::ios::binary);
	u32 header[32] = {};
	header[0] = 0x20534444; // "DDS "
	header[1] = 124;
	header[2] = 0x1 | 0x2 | 0x4 | 0x1000 | 0x80000;
	header[3] = u32(set->myTextureHeight);
	header[4] = u32(set->myTextureWidth);
	header[5] = u32(set->myBlocks.size());
	header[19] = 32;
	header[20] = 0x4; // four-character code
	header[21] = 0x33545844; // "DXT3"
	header[27] = 0x1000;
	dds.write(reinterpret_cast<const char*>(header), sizeof(header));
	dds.write(reinterpret_cast<const char*>(set->myBlocks.data()), std::streamsize(set->myBlocks.size()));
	std::ofstream table(std::string(folder) + "/atlas.txt");
	table << QG_TTFFontCollection::GetInstance()->GetFaceFile(0) << " "
		  << QG_TTFFontCollection::GetInstance()->GetPixelSize() << "\n";
	for (const QG_Glyph& glyph : set->myGlyphs)
		if (glyph.myBitmapFlag && glyph.myWidth > 0)
			table << glyph.myCharacter << " " << glyph.myTextureX << " " << glyph.myTextureY << " " << glyph.myWidth
				  << " " << glyph.myHeight << "\n";
}

// A late text queued before a prefab is drawn after it; a 3000-character
// text grows the text buffer once, with its log line.
TEST_F(QG_DrawerTest, LateTextsAndTheTextBuffer)
{
	ASSERT_NE(myDrawer, nullptr);
	const f32 rect[4] = {0.1f, 0.1f, 0.5f, 0.5f};
	myDrawer->PrintText(0, rect, u"late", rect, 0xFFFFFFFFu, -1.0f, false, true);
	myDrawer->DrawPrefab(rect, 0, 0xFFFFFFFFu);
	myRender.myDump.clear();
	myDrawer->Flush();
	EXPECT_EQ(myRender.myDump.rfind("draw 4 2\n", 0), 0u) << myRender.myDump.substr(0, 40);
	EXPECT_NE(myRender.myDump.find("draw 16 8\n"), std::string::npos);

	const std::u16string text(3000, u'x');
	LogCapture log;
	myDrawer->PrintText(0, rect, text.c_str(), rect, 0xFFFFFFFFu, -1.0f, false, false);
	myDrawer->PrintText(0, rect, text.c_str(), rect, 0xFFFFFFFFu, -1.0f, false, false);
	EXPECT_EQ(log.CountContaining("Allocating new text cache with size 6144. Length of string is 3000."), 1);
	myDrawer->Flush();
}

// Glyphs that would need a texture over 512 x 512 are refused with a log
// line while the rest is cached; once the earlier glyphs are older than 3
// frames they make room instead.
TEST_F(QG_DrawerTest, GlyphCacheKeepsItsTextureWithinTheLimit)
{
	ASSERT_NE(myDrawer, nullptr);
	QG_Font* font = QG_Font::Get(1.0f, 0xFFFFFFFFu, false);
	ASSERT_NE(font, nullptr);
	const char16_t* text = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
	LogCapture log;
	EXPECT_GT(font->GetTextWidth(text, -1, false), 0.0f);
	const QG_GlyphSet* set = font->GetCache()->GetGlyphSet();
	EXPECT_LE(set->myTextureWidth, QG_FontCache::MAX_TEXTURE_SIZE);
	EXPECT_LE(set->myTextureHeight, QG_FontCache::MAX_TEXTURE_SIZE);
	EXPECT_GT(log.CountContaining("the glyph texture would exceed 512 x 512"), 0);
	EXPECT_NE(font->GetCache()->GetGlyph(u'A'), nullptr);
	EXPECT_EQ(font->GetCache()->GetGlyph(u'9'), nullptr);

	QI_Time::ourFrameCounter += 10;
	LogCapture later;
	EXPECT_GT(font->GetTextWidth(u"9", -1, false), 0.0f);
	EXPECT_NE(font->GetCache()->GetGlyph(u'9'), nullptr);
	EXPECT_EQ(later.CountContaining("refused"), 0);
	font->Release();
}

// A font with the shadow flag draws each text twice: first the shadow, one
// pixel right and down, near black with the same alpha.
TEST_F(QG_DrawerTest, ShadowedTextsDrawTheShadowFirst)
{
	ASSERT_NE(myDrawer, nullptr);
	const f32 rect[4] = {0.1f, 0.1f, 0.5f, 0.5f};
	myDrawer->PrintText(myDrawer->GetFontIndex("Shadowed"), rect, u"Ab", rect, 0x80FF8040u, -1.0f, false, false);
	myRender.myDump.clear();
	myDrawer->Flush();
	std::istringstream in(myRender.myDump);
	std::vector<std::array<f32, 2>> corners;
	std::vector<u32> colors;
	for (std::string line; std::getline(in, line);)
	{
		f32 x, y;
		u32 color;
		if (std::sscanf(line.c_str(), "v %f %f %x", &x, &y, &color) == 3)
		{
			corners.push_back({x, y});
			colors.push_back(color);
		}
	}
	ASSERT_EQ(corners.size(), 16u);
	for (size_t i = 0; i < 8; ++i)
	{
		EXPECT_EQ(corners[i][0], corners[i + 8][0] + 1.0f);
		EXPECT_EQ(corners[i][1], corners[i + 8][1] + 1.0f);
		EXPECT_EQ(colors[i], 0x80010101u);
		EXPECT_EQ(colors[i + 8], 0x80FF8040u);
	}
}

// Texture names: one texture for names differing only in letter case,
// slash direction and extension; empty and overlong names load nothing.
TEST_F(QG_DrawerTest, TexturesAreFoundByTheirNormalisedNames)
{
	ASSERT_NE(myDrawer, nullptr);
	const std::string image = TVN_GUI_FIXTURES "/guiimage.tga";
	std::string other = TVN_GUI_FIXTURES "\\GUIIMAGE.dds";
	const s32 index = myDrawer->LoadTexture(image.c_str());
	EXPECT_EQ(index, 0);
	for (char& c : other)
		c = c == '/' ? '\\' : c;
	EXPECT_EQ(myDrawer->LoadTexture(other.c_str()), index);
	EXPECT_EQ(myDrawer->LoadTexture(""), -1);
	EXPECT_EQ(myDrawer->LoadTexture(std::string(QG_GuiDrawer::MAX_NAME_LENGTH + 1, 'a').c_str()), -1);
	const f32 rect[4] = {0.25f, 0.5f, 0.5f, 0.75f};
	myDrawer->DrawTexture(rect, index, 0xFFFFFFFFu, 0.0f);
	myDrawer->DrawTexture(rect, index + 1, 0xFFFFFFFFu, 0.0f);
	myRender.myDump.clear();
	myDrawer->Flush();
	EXPECT_EQ(myRender.myDump, "draw 4 2\n"
		"v 63.50 95.50 ffffffff 0.0000 0.0000\n"
		"v 127.50 95.50 ffffffff 1.0000 0.0000\n"
		"v 127.50 143.50 ffffffff 1.0000 1.0000\n"
		"v 63.50 143.50 ffffffff 0.0000 1.0000\n"
		"i 0 1 2 0 2 3\n");
}

// The demo GUI with its skin: every prefab and font it names is in the skin,
// and its main menu draws.
TEST(QG_DemoSkinTest, DemoGuiFindsEveryPrefabAndFontOfItsSkin)
{
	QG_DumpRender render;
	QG_FixtureFolder folder;
	std::filesystem::create_directories("gui/skins");
	for (const char* file : {"gui/demo.zadiv", "gui/skins/demo.zadiv", "gui/skins/demo.tga"})
		std::filesystem::copy_file(std::string(TVN_SOURCE_DIR "/data/") + file, file);
	ZadivToIce::Install();
	ASSERT_TRUE(QC_ImageFactory::Create());
	QG_GuiDrawer::SetInstance(nullptr);
	{
		QG_Factory factory;
		factory.RegisterDefaultKinds();
		QG_Manager manager(factory);
		LogCapture log;
		ASSERT_TRUE(manager.LoadScript("gui/demo.ice", false)) << log.Joined();
		ASSERT_NE(QG_GuiDrawer::GetInstance(), nullptr);
		EXPECT_TRUE(manager.ActivateGui(s32(QC_HashString("MainMenu")), 0));
		manager.Draw();
		QG_GuiDrawer::GetInstance()->Flush();
		EXPECT_EQ(log.CountContaining("MISSING PREFAB"), 0) << log.Joined();
		EXPECT_EQ(log.CountContaining("Could not find font"), 0) << log.Joined();
		// In queue order: the title plate and the first button (one prefab
		// batch), its text with its shadow, the second button, its text.
		std::istringstream in(render.myDump);
		std::string draws;
		for (std::string line; std::getline(in, line);)
			if (line.rfind("draw ", 0) == 0)
				draws += line.substr(5) + "|";
		EXPECT_EQ(draws, "32 36|16 8|16 8|16 18|16 8|16 8|");
	}
	QG_GuiDrawer::Destroy();
	QC_ImageFactory::Destroy();
	ZadivToIce::Uninstall();
}

// The label's alignment from its definition (names in any letter case), its
// colours, and its wrap kept while text, font and width stay.
TEST_F(QG_DrawerTest, LabelAlignsColoursAndKeepsItsWrap)
{
	ASSERT_NE(myDrawer, nullptr);
	struct Case
	{
		const char* myHAlign;
		const char* myVAlign;
		s32 myState;
		f32 myX; // of the text in pixels
		f32 myY;
		u32 myColor;
	};
	QG_Font* font = Font("Small");
	const f32 textWidth = font->GetTextWidth(u"Hi", -1, true) * 256.0f;
	const f32 lineHeight = font->GetLineHeight() * 192.0f;
	// The label: x 64 .. 192, y 96 .. 144 pixels.
	const Case cases[] = {
		{"", "", QG_Widget::STATE_NORMAL, 64.0f, 96.0f, 0x80FF0000u},
		{"center", "bottom", QG_Widget::STATE_NORMAL, 128.0f - textWidth / 2.0f, 144.0f - lineHeight, 0x80FF0000u},
		{"RIGHT", "Center", QG_Widget::STATE_DISABLED, 192.0f - textWidth, 120.0f - lineHeight / 2.0f, 0xA0FF0000u},
	};
	for (const Case& item : cases)
	{
		SCOPED_TRACE(std::string(item.myHAlign) + "/" + item.myVAlign);
		QG_WidgetDefinition definition;
		definition.myXPos = 256.0f;
		definition.myYPos = 384.0f;
		definition.myWidth = 512.0f;
		definition.myHeight = 192.0f;
		definition.myHAlign = item.myHAlign;
		definition.myVAlign = item.myVAlign;
		definition.myFont = "Small";
		definition.myStatus = item.myState;
		definition.myText = u"Hi";
		QG_TextLabel label(1, nullptr);
		ASSERT_TRUE(label.Init(definition));
		EXPECT_EQ(label.GetTextColor(), 0u);
		label.SetTextColor(0x80FF0000u);
		label.Draw();
		const s32 key = label.myLines[0].myLayoutKey;
		label.Draw();
		EXPECT_EQ(label.myLines[0].myLayoutKey, key);
		myRender.myDump.clear();
		myDrawer->Flush();
		std::istringstream in(myRender.myDump);
		std::string line;
		while (std::getline(in, line) && line.rfind("v ", 0) != 0)
		{
		}
		f32 x = 0.0f, y = 0.0f;
		u32 color = 0;
		ASSERT_EQ(std::sscanf(line.c_str(), "v %f %f %x", &x, &y, &color), 3);
		// The first glyph's quad starts within its left bearing and top
		// offset of the text's pixel position.
		EXPECT_NEAR(x, f32(s32(item.myX + 0.5f)), 2.0f);
		EXPECT_NEAR(y, f32(s32(item.myY + 0.5f)), f32(lineHeight));
		EXPECT_GE(y, f32(s32(item.myY + 0.5f)) - 1.0f);
		EXPECT_EQ(color, item.myColor);
		label.SetSizeRaw(0.25f, 0.25f);
		label.myLines[0].Wrap(label.myFont, label.GetWidth());
		EXPECT_NE(label.myLines[0].myLayoutKey, key);
	}
}

namespace
{
	// The sum of FreeType's coverage of a character rendered as the glyph
	// cache renders it (light hinting); -1 when it cannot be rendered.
	s64 QG_ReferenceCoverage(const char* aFace, s32 aPixels, char16_t aCharacter)
	{
		FT_Library library = nullptr;
		FT_Face face = nullptr;
		s64 sum = -1;
		if (FT_Init_FreeType(&library) == 0 && FT_New_Face(library, aFace, 0, &face) == 0
			&& FT_Set_Pixel_Sizes(face, 0, FT_UInt(aPixels)) == 0
			&& FT_Load_Char(face, FT_ULong(aCharacter), FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0)
		{
			const FT_Bitmap& bitmap = face->glyph->bitmap;
			sum = 0;
			for (u32 row = 0; row < bitmap.rows; ++row)
				for (u32 column = 0; column < bitmap.width; ++column)
					sum += bitmap.buffer[s32(row) * bitmap.pitch + s32(column)];
		}
		if (face)
			FT_Done_Face(face);
		if (library)
			FT_Done_FreeType(library);
		return sum;
	}
}

// Character ranges give codes to a second face; a later range overrides an
// earlier one where they overlap; other codes keep face 0.
TEST(QG_FontRangeTest, RangesPickTheFaceOfTheirCharacters)
{
	QG_DumpRender render;
	QG_FixtureFolder folder;
	const std::string serif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
	ASSERT_TRUE(folder.CompileSource("ranges", std::string(R"(INCLUDE types/gui.zadiv
SkinFile mySkinFile
{
	mySkins
	{
		PLP_Skin Ranges
		{
			myFileName )" TVN_GUI_FIXTURES R"(/guiskin.tga
			myPrefabs
			{
				PLP_Prefab Plain
				{
					myEnd
					{
						x 16
						z 16
					}
				}
			}
			myFontData
			{
				PLP_FontFace Main
				{
					myHeightAdjustment 0
				}
				PLP_FontFace Serif
				{
					myFont )") + serif + R"(
				}
			}
			myFontRanges
			{
				PLP_FontRange First
				{
					myStartCharacter 0x41
					myEndCharacter 68
					myFont Serif
				}
				PLP_FontRange Second
				{
					myStartCharacter 0x42
					myEndCharacter 0x43
					myFont Main
				}
			}
			myFonts
			{
				PLP_SkinFont Big
				{
					mySize 96
				}
			}
		}
	}
}
)"));
	ASSERT_TRUE(QC_ImageFactory::Create());
	QG_GuiDrawer::SetInstance(nullptr);
	QG_GuiDrawer* drawer = QG_GuiDrawer::Create("ranges.ice");
	ASSERT_NE(drawer, nullptr);
	QG_Font* font = drawer->GetFont(0);
	EXPECT_GT(font->GetTextWidth(u"ABCD", -1, false), 0.0f);
	const s32 pixels = QG_TTFFontCollection::GetInstance()->GetPixelSize();
	const char* sans = QG_TTFFontCollection::SYSTEM_FACE;
	struct Case
	{
		char16_t myCharacter;
		const char* myFace;
	};
	const Case cases[] = {{u'A', serif.c_str()}, {u'B', sans}, {u'C', serif.c_str()}, {u'D', sans}};
	for (const Case& item : cases)
	{
		const QG_Glyph* glyph = font->GetCache()->GetGlyph(item.myCharacter);
		ASSERT_NE(glyph, nullptr);
		s64 sum = 0;
		for (const u8 value : glyph->myBitmap)
			sum += value;
		EXPECT_EQ(sum, QG_ReferenceCoverage(item.myFace, pixels, item.myCharacter)) << char(item.myCharacter);
	}
	// The two faces differ on each of these, so the check tells them apart.
	for (const Case& item : cases)
		EXPECT_NE(QG_ReferenceCoverage(serif.c_str(), pixels, item.myCharacter),
			QG_ReferenceCoverage(sans, pixels, item.myCharacter));
	QG_GuiDrawer::Destroy();
	QC_ImageFactory::Destroy();
}

// Skin numbers beyond their types: a font size and colours written with an
// exponent read as integers the way the data layer reads them (their
// leading digits),
// and a prefab whose corners are no number or beyond an integer loads and
// draws (its vertices are whatever the float arithmetic gives). No
// conversion of such a number to an integer is undefined, which the
// sanitizer build checks.
TEST(QG_SkinNumbersTest, NumbersBeyondTheirTypesLoadAndDraw)
{
	QG_DumpRender render;
	QG_FixtureFolder folder;
	ASSERT_TRUE(folder.CompileSource("wild",
		QG_TEST_SKIN("Wild", QG_TEST_PREFAB("Plain", 0, 0, 16, 16) QG_TEST_PREFAB("Nan", 0, 0, nan, 16)
				QG_TEST_PREFAB("Far", -1e30, 0, 1e30, 16),
			"			myFontData\n			{\n				PLP_FontFace Main\n				{\n				}\n			}\n"
			"			myFonts\n			{\n				PLP_SkinFont Big\n				{\n"
			"					mySize 96e10\n					myColorRed 255e10\n					myColorGreen -1e10\n"
			"					myColorBlue 7\n				}\n			}\n")));
	ASSERT_TRUE(QC_ImageFactory::Create());
	QG_GuiDrawer::SetInstance(nullptr);
	QG_GuiDrawer* drawer = QG_GuiDrawer::Create("wild.ice");
	ASSERT_NE(drawer, nullptr);
	ASSERT_NE(drawer->GetFont(0), nullptr);
	EXPECT_EQ(drawer->GetFont(0)->GetColor(), 0xFFFFFF07u);
	EXPECT_GT(drawer->GetFontLineHeight(0), 0.0f);
	const f32 rect[4] = {0.25f, 0.25f, 0.5f, 0.5f};
	for (const char* name : {"Nan", "Far"})
		drawer->DrawPrefab(rect, drawer->GetPrefabIndex(name), 0xFFFFFFFFu);
	drawer->PrintText(0, rect, u"Ab", rect, 0, -1.0f, true, false);
	render.myDump.clear();
	drawer->Flush();
	EXPECT_NE(render.myDump.find("draw"), std::string::npos);
	QG_GuiDrawer::Destroy();
	QC_ImageFactory::Destroy();
}

// A render-size change drops that frame's queue; the next frame draws at the
// new size with glyphs rendered for the new height.
TEST_F(QG_DrawerTest, ARenderSizeChangeDropsOneFrame)
{
	ASSERT_NE(myDrawer, nullptr);
	const f32 rect[4] = {0.5f, 0.5f, 0.75f, 0.75f};
	const f32 lineHeight = myDrawer->GetFontLineHeight(0);
	auto frame = [&]()
	{
		myDrawer->DrawPrefab(rect, 0, 0xFFFFFFFFu);
		myDrawer->PrintText(0, rect, u"Hi", rect, 0xFFFFFFFFu, -1.0f, false, false);
		myRender.myDump.clear();
		myDrawer->Flush();
		return myRender.myDump;
	};
	EXPECT_EQ(frame().rfind("draw 4 2\nv 127.50 95.50", 0), 0u);
	myRender.mySettings.myWidth = 512;
	myRender.mySettings.myHeight = 384;
	// The frame of the change is one black rectangle with its border.
	const std::string black = frame();
	EXPECT_EQ(black.rfind("draw 4 2\nv -0.50 -0.50 0.50 ff000000\nv 511.50 -0.50 0.50 ff000000\n", 0), 0u) << black;
	EXPECT_NE(black.find("draw 8 8\nv -1.00 -1.00 0.49 ff000000\n"), std::string::npos) << black;
	const std::string drawn = frame();
	EXPECT_EQ(drawn.rfind("draw 4 2\nv 255.50 191.50", 0), 0u) << drawn.substr(0, 60);
	EXPECT_NE(drawn.find("draw 8 4\n"), std::string::npos);
	EXPECT_NEAR(myDrawer->GetFontLineHeight(0), lineHeight, 2.0f / 384.0f);
	EXPECT_EQ(myDrawer->GetScreenHeight(), 384);
}

namespace
{
	// The drawer over the GL back end (type 2, headless) on a 256 x 192
	// screen; the surfaces of the data folder (the device's set-up loads system
	// and game ones) are copied into the fixture folder the test runs in.
	class QG_DrawerGlTest : public QG_GlDrawerTestBase
	{
	protected:
		void SetUp() override
		{
			ASSERT_NO_FATAL_FAILURE(StartRenderer("skin", DRAWER_SKIN, 256, 192));
			QG_DrawerCopyLineTexture();
			ASSERT_NO_FATAL_FAILURE(CreateDrawer("skin"));
		}
	};
}

// The golden dump's screen (the nine-part button with its text, the wrapped,
// colour-marked label) drawn on the GL back end; the frame goes to
// TVN_GOLDEN_FOLDER for check_golden_images.py. Run alone, the test checks
// that the button's and the text's pixels are there.
TEST_F(QG_DrawerGlTest, ButtonAndLabelDrawOnTheGlBackEnd)
{
	QG_Button button(1, nullptr);
	(void)button.SetPrefab("ButtonUp", "ButtonUp", "ButtonUp");
	button.SetPositionRaw(0.1f, 0.1f);
	button.SetSizeRaw(0.5f, 0.2f);
	button.myFont = myDrawer->GetFontIndex("Big");
	button.SetText(u"Play");
	QG_TextLabel label(2, nullptr);
	label.myFont = myDrawer->GetFontIndex("Small");
	label.SetPositionRaw(0.1f, 0.5f);
	label.SetSizeRaw(0.25f, 0.1f);
	label.SetTextAndColor(u"Hold the <#F80>harbor</> until dawn", 0xFFFFFFFFu);

	ASSERT_TRUE(myRender->BeginScene());
	myRender->Clear(nullptr, QR_CLEAR_COLOR | QR_CLEAR_DEPTH, 0xff203040u, 1.0f, 0);
	button.Draw();
	label.Draw();
	QG_DrawerQueueShapes(*myDrawer);
	myDrawer->Flush();
	std::vector<u32> pixels(256 * 192);
	EXPECT_TRUE(myRender->ReadBackBuffer(pixels.data(), false));
	if (const char* folder = std::getenv("TVN_GOLDEN_FOLDER"); folder && folder[0])
	{
		EXPECT_TRUE(myRender->SaveScreenshot((std::string(folder) + "/drawer.bmp").c_str(), false, true));
	}
	myRender->EndScene();

	s32 changed = 0;
	for (u32 pixel : pixels)
		changed += pixel != 0xff203040u ? 1 : 0;
	// The button covers 128 x 38 pixels; the text adds more.
	EXPECT_GT(changed, 128 * 30);
}

namespace
{
	// The draws of a dump: their vertex and primitive counts.
	std::vector<std::pair<s32, s32>> QG_DrawerDraws(const std::string& aDump)
	{
		std::vector<std::pair<s32, s32>> draws;
		std::istringstream in(aDump);
		for (std::string line; std::getline(in, line);)
		{
			s32 vertices = 0, primitives = 0;
			if (std::sscanf(line.c_str(), "draw %d %d", &vertices, &primitives) == 2)
				draws.push_back({vertices, primitives});
		}
		return draws;
	}

	// The input's IME state, set by the test.
	class QG_DrawerImeInput : public QI_Input
	{
	public:
		QG_DrawerImeInput(const std::u16string& aCandidates, s32 aCount, s32 aSelection)
		{
			std::memcpy(myCandidates, aCandidates.data(), aCandidates.size() * sizeof(char16_t));
			myCandidateCount = aCount;
			myCandidateSelection = aSelection;
			myCandidatePageSize = 4;
			ourInstance = this;
		}
		~QG_DrawerImeInput() override { ourInstance = nullptr; }
	};
}

// Lines, dashes, arcs and rectangles: what is queued and how many vertices
// and triangles each draws.
TEST_F(QG_DrawerTest, ShapeCommandsQueueAndDrawTheirGeometry)
{
	ASSERT_NE(myDrawer, nullptr);
	using Draws = std::vector<std::pair<s32, s32>>;
	struct Case
	{
		const char* myName;
		std::function<void(QG_GuiDrawer&)> myQueue;
		Draws myExpected;
	};
	const f32 tiny[4] = {0.5f, 0.5f, 0.504f, 0.504f};
	const f32 across[4] = {0.0f, 0.5f, 1.0f, 0.5f};
	const f32 rect[4] = {0.25f, 0.25f, 0.75f, 0.75f};
	const f32 centre[2] = {0.5f, 0.5f};
	const Case cases[] = {
		{"a line under 0.005 both ways", [&](QG_GuiDrawer& d) { d.DrawLine(tiny, 0xFFFFFFFFu, 2.0f); }, {}},
		{"a line of alpha 0", [&](QG_GuiDrawer& d) { d.DrawLine(across, 0x00FFFFFFu, 2.0f); }, {}},
		{"a solid line: three quads", [&](QG_GuiDrawer& d) { d.DrawLine(across, 0xFFFFFFFFu, 2.0f); }, {{8, 6}}},
		{"256 pixels in dashes of 2", [&](QG_GuiDrawer& d) { d.DrawDashedLine(across, 0xFFFFFFFFu, 1.0f, 2.0f); },
			{{64 * 4, 64 * 2}}},
		{"dashes of 0.4 pixels", [&](QG_GuiDrawer& d) { d.DrawDashedLine(across, 0xFFFFFFFFu, 1.0f, 0.4f); }, {}},
		{"dashes longer than the line", [&](QG_GuiDrawer& d) { d.DrawDashedLine(across, 0xFFFFFFFFu, 1.0f, 200.0f); },
			{}},
		{"a full circle: 63 steps", [&](QG_GuiDrawer& d) { d.DrawArc(centre, 0.1f, 0.02f, 0.0f, 6.2831853f, 0xFFFFFFFFu); },
			{{128, 126}}},
		{"an arc of 10 radians stops at 64 steps",
			[&](QG_GuiDrawer& d) { d.DrawArc(centre, 0.1f, 0.02f, 0.0f, 10.0f, 0xFFFFFFFFu); }, {{130, 128}}},
		{"an arc ending where it starts", [&](QG_GuiDrawer& d) { d.DrawArc(centre, 0.1f, 0.02f, 1.0f, 1.0f, 0xFFFFFFFFu); },
			{}},
		{"a rectangle, fill and border", [&](QG_GuiDrawer& d) { d.DrawRect(rect, 2.0f, 0xFFFFFFFFu, 0xFF000000u); },
			{{4, 2}, {8, 8}}},
		{"a rectangle, border only", [&](QG_GuiDrawer& d) { d.DrawRect(rect, 2.0f, 0xFFFFFFFFu, 0x00FFFFFFu); },
			{{8, 8}}},
		{"a rectangle of no alpha", [&](QG_GuiDrawer& d) { d.DrawRect(rect, 2.0f, 0x00FFFFFFu, 0x00FFFFFFu); }, {}},
	};
	for (const Case& c : cases)
	{
		c.myQueue(*myDrawer);
		myRender.myDump.clear();
		myDrawer->Flush();
		EXPECT_EQ(QG_DrawerDraws(myRender.myDump), c.myExpected) << c.myName;
	}
	// 1000 pixels of dashes of 2 are capped at 128 dashes.
	myRender.mySettings.myWidth = 1000;
	myDrawer->ChangeResolution(true);
	myDrawer->DrawDashedLine(across, 0xFFFFFFFFu, 1.0f, 2.0f);
	myRender.myDump.clear();
	myDrawer->Flush();
	EXPECT_EQ(QG_DrawerDraws(myRender.myDump), Draws({{128 * 4, 128 * 2}}));
}

// A full circle closes: its last ring points are its first; the ring is round
// in pixels on a wide screen.
TEST_F(QG_DrawerTest, ArcsCloseAndStayRoundInPixels)
{
	ASSERT_NE(myDrawer, nullptr);
	const f32 centre[2] = {0.5f, 0.5f};
	myDrawer->DrawArc(centre, 0.25f, 0.0f, 0.0f, 6.2831853f, 0xFFFFFFFFu);
	myRender.myDump.clear();
	myDrawer->Flush();
	std::vector<std::array<f32, 2>> points;
	std::istringstream in(myRender.myDump);
	for (std::string line; std::getline(in, line);)
	{
		f32 x, y, z;
		if (std::sscanf(line.c_str(), "v %f %f %f", &x, &y, &z) == 3)
			points.push_back({x, y});
	}
	ASSERT_EQ(points.size(), 128u);
	EXPECT_NEAR(points.front()[0], points.back()[0], 0.01f);
	EXPECT_NEAR(points.front()[1], points.back()[1], 0.01f);
	for (const std::array<f32, 2>& point : points)
		EXPECT_NEAR(std::hypot(point[0] - 128.0f, point[1] - 96.0f), 64.0f, 0.01f);
}

// With the wireframe on, every prefab batch is drawn a second time, white at
// alpha 0x5F on whole pixels; toggling again turns it off.
TEST_F(QG_DrawerTest, TheWireframeDrawsEveryPrefabTwice)
{
	ASSERT_NE(myDrawer, nullptr);
	const f32 rect[4] = {0.25f, 0.25f, 0.75f, 0.75f};
	myDrawer->ToggleWireframe();
	myDrawer->DrawPrefab(rect, 0, 0xFF102030u);
	myRender.myDump.clear();
	myDrawer->Flush();
	EXPECT_EQ(myRender.myDump, "draw 4 2\n"
		"v 63.50 47.50 ff102030 0.0000 0.0000\n"
		"v 191.50 47.50 ff102030 0.2500 0.0000\n"
		"v 191.50 143.50 ff102030 0.2500 0.2500\n"
		"v 63.50 143.50 ff102030 0.0000 0.2500\n"
		"i 0 1 2 0 2 3\n"
		"draw 4 2\n"
		"v 64.00 48.00 0.50 5fffffff\n"
		"v 192.00 48.00 0.50 5fffffff\n"
		"v 192.00 144.00 0.50 5fffffff\n"
		"v 64.00 144.00 0.50 5fffffff\n"
		"i 0 1 2 0 2 3\n");
	myDrawer->ToggleWireframe();
	myDrawer->DrawPrefab(rect, 0, 0xFF102030u);
	myRender.myDump.clear();
	myDrawer->Flush();
	EXPECT_EQ(QG_DrawerDraws(myRender.myDump).size(), 1u);
}

// Textures from images: a name already loaded is replaced in its slot, a new
// one appended; an empty name or an image of 16 bits makes none. Their sizes
// follow the screen, and the authored size the first screen.
TEST_F(QG_DrawerTest, TexturesFromImagesReplaceTheirNamesake)
{
	ASSERT_NE(myDrawer, nullptr);
	QC_Image* small = QC_Image::Create(32, 8, 4);
	QC_Image* large = QC_Image::Create(24, 64, 48);
	QC_Image* deep = QC_Image::Create(16, 4, 4);
	ASSERT_TRUE(small && large && deep);
	small->SetData(std::vector<u8>(8 * 4 * 4, 0xFF).data());
	large->SetData(std::vector<u8>(64 * 48 * 3, 0x80).data());
	const s32 first = myDrawer->SetTextureFromImage("portrait", small);
	EXPECT_EQ(first, 0);
	EXPECT_EQ(myDrawer->SetTextureFromImage("flag", small), 1);
	EXPECT_EQ(myDrawer->SetTextureFromImage("portrait", large), first);
	EXPECT_EQ(myDrawer->SetTextureFromImage("Portrait", large), 2) << "names compare with their case";
	EXPECT_EQ(myDrawer->SetTextureFromImage("", large), -1);
	EXPECT_EQ(myDrawer->SetTextureFromImage("deep", deep), -1);
	f32 size[2] = {};
	ASSERT_TRUE(myDrawer->GetTextureSize(first, size));
	EXPECT_FLOAT_EQ(size[0], 64.0f / 256.0f);
	EXPECT_FLOAT_EQ(size[1], 48.0f / 192.0f);
	myRender.mySettings.myWidth = 512;
	myDrawer->ChangeResolution(true);
	ASSERT_TRUE(myDrawer->GetTextureAuthoredSize(first, size));
	EXPECT_FLOAT_EQ(size[0], 64.0f / 256.0f * 0.5f);
	EXPECT_FLOAT_EQ(size[1], 48.0f / 192.0f);
	EXPECT_FALSE(myDrawer->GetTextureSize(3, size));
	myDrawer->ClearTextures();
	EXPECT_FALSE(myDrawer->GetTextureSize(0, size));
	QC_Image::Delete(small);
	QC_Image::Delete(large);
	QC_Image::Delete(deep);
}

// The IME candidate box: the page's candidates numbered under the
// composition, the selected one yellow; near the bottom edge the box opens
// above the composition.
// The hardware cursor is moved to the render-size pixel of the fractions,
// truncated: the render size, not the drawer's own, which lags behind a
// resolution change until the drawer follows it.
TEST_F(QG_DrawerTest, TheCursorPositionBecomesARenderPixel)
{
	ASSERT_NE(myDrawer, nullptr);
	myRender.mySettings.myWidth = 800;
	myRender.mySettings.myHeight = 600;
	myDrawer->SetCursorPosition(0.5f, 0.25f);
	myDrawer->SetCursorPosition(0.9999f, 0.0f);
	EXPECT_EQ((std::vector<std::pair<s32, s32>>{{400, 150}, {799, 0}}), myRender.myCursorMoves);
}

TEST_F(QG_DrawerTest, TheImeBoxListsThePageAndOpensAboveNearTheBottom)
{
	ASSERT_NE(myDrawer, nullptr);
	const std::u16string candidates(u"one\0two\0three\0", 14);
	QG_DrawerImeInput input(candidates, 3, 1);
	const f32 lineHeight = myDrawer->GetFontLineHeight(0);
	const f32 boxHeight = 4.0f * lineHeight + 0.06f;
	struct Case
	{
		const char* myName;
		f32 myComposition[4];
		f32 myExpectedTop;
	};
	const Case cases[] = {
		{"below the composition", {0.2f, 0.1f, 0.6f, 0.15f}, 0.15f},
		{"above it near the bottom", {0.2f, 0.9f, 0.6f, 0.95f}, 0.9f - boxHeight},
	};
	for (const Case& c : cases)
	{
		myDrawer->ShowImeCandidates(c.myComposition, 0);
		myRender.myDump.clear();
		myDrawer->Flush();
		const std::vector<std::pair<s32, s32>> draws = QG_DrawerDraws(myRender.myDump);
		ASSERT_EQ(draws.size(), 4u) << c.myName << ": the box and three texts";
		f32 x = 0.0f, y = 0.0f;
		ASSERT_EQ(std::sscanf(myRender.myDump.c_str(), "draw 4 2\nv %f %f", &x, &y), 2) << c.myName;
		EXPECT_EQ(y, f32(s32(c.myExpectedTop * 192.0f)) - 0.5f) << c.myName;
		EXPECT_NE(myRender.myDump.find("ffffff00"), std::string::npos) << c.myName << ": the selection";
	}
	myDrawer->HideImeCandidates();
	myRender.myDump.clear();
	myDrawer->Flush();
	EXPECT_EQ(myRender.myDump, "");
}

// A resolution change that keeps the glyphs switches each cache to a glyph
// set of the new height; going back reuses the first set and its glyphs.
TEST_F(QG_DrawerTest, AResolutionChangeKeepsTheGlyphSetsOfEachHeight)
{
	ASSERT_NE(myDrawer, nullptr);
	QG_FontCache* cache = myDrawer->GetFont(0)->GetCache();
	ASSERT_GT(myDrawer->GetTextWidth(0, u"Keep", 4), 0.0f);
	QG_GlyphSet* first = cache->GetGlyphSet();
	const size_t glyphs = first->myGlyphs.size();
	const QR_SurfaceInstance* surface = first->mySurface;
	ASSERT_NE(surface, nullptr);
	myRender.mySettings.myWidth = 512;
	myRender.mySettings.myHeight = 384;
	myDrawer->ChangeResolution(true);
	QG_GlyphSet* second = cache->GetGlyphSet();
	EXPECT_NE(second, first);
	EXPECT_EQ(second->myScreenHeight, 384u);
	EXPECT_TRUE(second->myGlyphs.empty());
	EXPECT_GT(myDrawer->GetFontLineHeight(0), 0.0f);
	myRender.mySettings.myWidth = 256;
	myRender.mySettings.myHeight = 192;
	myDrawer->ChangeResolution(true);
	EXPECT_EQ(cache->GetGlyphSet(), first);
	EXPECT_EQ(first->myGlyphs.size(), glyphs);
	EXPECT_EQ(first->mySurface, surface);
	LogCapture log;
	EXPECT_GT(myDrawer->GetTextWidth(0, u"Keep", 4), 0.0f);
	EXPECT_EQ(log.CountContaining("Rebuilding font cache"), 0);
	EXPECT_EQ(first->myGlyphs.size(), glyphs);
}

// "FontStyle" walks the hinting modes and flushes the glyphs;
// "FlushFontCache" flushes them. A new font collection registers both with
// the console.
TEST_F(QG_DrawerTest, TheFontConsoleCommandsCycleTheHintingAndFlush)
{
	ASSERT_NE(myDrawer, nullptr);
	QG_GuiDrawer::Destroy();
	QR_Console console;
	QR_Console::ourConsole = &console;
	myDrawer = QG_GuiDrawer::Create("skin.ice");
	ASSERT_NE(myDrawer, nullptr);
	const s32 oldMode = QG_TTFFontCollection::ourHintingMode;
	QG_FontCache* cache = myDrawer->GetFont(0)->GetCache();
	for (const char* expected : {"full hint.", "autohint.", "light hint."})
	{
		ASSERT_GT(myDrawer->GetTextWidth(0, u"ab", 2), 0.0f);
		EXPECT_FALSE(cache->GetGlyphSet()->myGlyphs.empty());
		console.ExecCommand("FontStyle", false);
		ASSERT_GT(console.GetOutputLineCount(), 0);
		EXPECT_NE(std::string(console.GetOutputLine(console.GetOutputLineCount() - 1)).find(expected),
			std::string::npos) << expected;
		EXPECT_TRUE(cache->GetGlyphSet()->myGlyphs.empty());
	}
	EXPECT_EQ(QG_TTFFontCollection::ourHintingMode, oldMode);
	ASSERT_GT(myDrawer->GetTextWidth(0, u"ab", 2), 0.0f);
	console.ExecCommand("FlushFontCache", false);
	EXPECT_NE(std::string(console.GetOutputLine(console.GetOutputLineCount() - 1)).find("*flush*"), std::string::npos);
	EXPECT_TRUE(cache->GetGlyphSet()->myGlyphs.empty());
	QG_GuiDrawer::Destroy();
	myDrawer = nullptr;
	QR_Console::ourConsole = nullptr;
}

// Under the texture-variant switch the skin texture loads as its "_v2" file;
// the same name under the same switch is kept, a changed switch reloads.
TEST_F(QG_DrawerTest, TheVariantSwitchLoadsTheV2SkinTexture)
{
	ASSERT_NE(myDrawer, nullptr);
	const char* skin = TVN_GUI_FIXTURES "/guiskin.tga";
	EXPECT_EQ(myDrawer->GetSkinTextureWidth(), 64.0f);
	QG_GuiDrawer::ourSkinTextureV2Flag = true;
	EXPECT_TRUE(myDrawer->SetSkinTexture(skin));
	EXPECT_EQ(myDrawer->GetSkinTextureWidth(), 128.0f);
	EXPECT_STREQ(QR_Texture::GetNameSuffix(false), "");
	QG_GuiDrawer::ourSkinTextureV2Flag = false;
	std::string upper = skin;
	for (char& c : upper)
		c = char(std::toupper(u8(c)));
	EXPECT_TRUE(myDrawer->SetSkinTexture(skin));
	EXPECT_EQ(myDrawer->GetSkinTextureWidth(), 64.0f);
	EXPECT_TRUE(myDrawer->SetSkinTexture(upper.c_str())) << "the loaded name in capitals is kept";
	EXPECT_EQ(myDrawer->GetSkinTextureWidth(), 64.0f);
}

namespace
{
	// A movie that logs what the drawer asks of it.
	class QG_DrawerLoggingVideo : public QG_DrawerVideo
	{
	public:
		void Release() override { myLog.push_back("release"); }
		void Place(const f32 aRect[4], bool aKeepAspectFlag) override
		{
			char line[64];
			std::snprintf(line, sizeof(line), "place %.2f %.2f %d", double(aRect[0]), double(aRect[3]), aKeepAspectFlag);
			myLog.push_back(line);
		}
		bool IsPaused() const override { return myPausedFlag; }
		void Pause(bool aPauseFlag) override
		{
			myPausedFlag = aPauseFlag;
			myLog.push_back(aPauseFlag ? "pause" : "resume");
		}
		void SetVolume(f32 aVolume) override
		{
			char line[32];
			std::snprintf(line, sizeof(line), "volume %.2f", double(aVolume));
			myLog.push_back(line);
		}
		void SetFrame(s32 aFrame) override { myLog.push_back("frame " + std::to_string(aFrame)); }
		void Render() override { myLog.push_back("render"); }

		std::vector<std::string> myLog;
		bool myPausedFlag = false;
	};

	// A model entry over an instance without a template (it neither animates
	// nor draws, but shows where the drawer put it).
	class QG_DrawerTestModel : public QG_DrawerModel
	{
	public:
		void Release() override { ++myReleases; }
		QR_MainObject* GetObject() override { return &myObject; }

		QR_MainObject myObject;
		s32 myReleases = 0;
	};

	QG_DrawerLoggingVideo* ourQG_DrawerVideo = nullptr;
	QG_DrawerTestModel* ourQG_DrawerModel = nullptr;
	std::vector<std::string> ourQG_DrawerOpened;

	struct QG_DrawerOverlay : public QG_CustomDrawer
	{
		void Draw(void* anArgument) override { myValues.push_back(*static_cast<s32*>(anArgument)); }
		std::vector<s32> myValues;
	};
}

// Video commands: the movie is placed, paused or resumed only on a change
// (always paused under the global pause), its volume clamped, then rendered;
// a video is registered once per name and released with the drawer.
TEST_F(QG_DrawerTest, VideoCommandsDriveTheirMovie)
{
	ASSERT_NE(myDrawer, nullptr);
	QG_DrawerLoggingVideo video;
	ourQG_DrawerVideo = &video;
	ourQG_DrawerOpened.clear();
	QG_DrawerVideo::ourGetVideo = [](const char* aName) -> QG_DrawerVideo*
	{
		ourQG_DrawerOpened.push_back(aName);
		return std::string(aName) == "intro.bik" ? ourQG_DrawerVideo : nullptr;
	};
	EXPECT_EQ(myDrawer->AddVideo("intro.bik"), 0);
	EXPECT_EQ(myDrawer->AddVideo("intro.bik"), 0);
	EXPECT_EQ(myDrawer->AddVideo("missing.bik"), -1);
	EXPECT_EQ(myDrawer->AddVideo(""), -1);
	EXPECT_EQ(ourQG_DrawerOpened, std::vector<std::string>({"intro.bik", "missing.bik"}));
	const f32 rect[4] = {0.25f, 0.25f, 0.75f, 0.5f};
	const f32 empty[4] = {0.5f, 0.25f, 0.5f, 0.5f};
	myDrawer->DrawVideo(rect, 0, 1.5f, false, true);
	myDrawer->DrawVideo(empty, 0, 1.0f, false, false);
	myDrawer->DrawVideo(rect, 1, 1.0f, false, false);
	myDrawer->Flush();
	EXPECT_EQ(video.myLog, std::vector<std::string>({"place 0.25 0.50 1", "volume 1.00", "render"}));
	video.myLog.clear();
	myDrawer->DrawVideo(rect, 0, -1.0f, true, false);
	myDrawer->Flush();
	QG_DrawerVideo::ourGlobalPauseFlag = true;
	myDrawer->DrawVideo(rect, 0, 0.5f, false, false);
	myDrawer->Flush();
	QG_DrawerVideo::ourGlobalPauseFlag = false;
	myDrawer->SetVideoFrame(0, 12);
	EXPECT_EQ(video.myLog, std::vector<std::string>({"place 0.25 0.50 0", "pause", "volume 0.00", "render",
		"place 0.25 0.50 0", "volume 0.50", "render", "frame 12"}));
	video.myLog.clear();
	QG_GuiDrawer::Destroy();
	myDrawer = nullptr;
	EXPECT_EQ(video.myLog, std::vector<std::string>({"release"}));
	QG_DrawerVideo::ourGetVideo = nullptr;
}

// Model commands: the instance stands at the position, turned by the heading
// about the vertical axis or oriented by the matrix given, in the command's
// colour, marked as updated the frame before; nothing draws for an empty
// rectangle. World overlays call the custom drawer with 6.
TEST_F(QG_DrawerTest, ModelCommandsPlaceTheirInstanceAndOverlaysCallTheCustomDrawer)
{
	ASSERT_NE(myDrawer, nullptr);
	QG_DrawerTestModel model;
	ourQG_DrawerModel = &model;
	QG_DrawerModel::ourGetModel = [](const char*) -> QG_DrawerModel* { return ourQG_DrawerModel; };
	const s32 index = myDrawer->AddModel("tank.qrb");
	ASSERT_EQ(index, 0);
	EXPECT_EQ(myDrawer->GetModelObject(index), &model.myObject);
	EXPECT_EQ(myDrawer->GetModelObject(1), nullptr);
	const f32 rect[4] = {0.25f, 0.25f, 0.75f, 0.75f};
	const f32 position[3] = {1.0f, 2.0f, 3.0f};
	QR_MainObject::ourRenderFrame = 40;
	myDrawer->DrawModel(rect, position, index, 1.5707963f, 0.2f, 0.8f, 0x80FFFFFFu, 0xFF202020u, nullptr);
	myDrawer->Flush();
	const QC_Matrix44& placed = model.myObject.myMatrix;
	EXPECT_NEAR(placed.m[0][0], 0.0f, 1e-6f);
	EXPECT_NEAR(placed.m[0][2], -1.0f, 1e-6f);
	EXPECT_NEAR(placed.m[2][0], 1.0f, 1e-6f);
	EXPECT_EQ(placed.m[3][0], 1.0f);
	EXPECT_EQ(placed.m[3][2], 3.0f);
	EXPECT_EQ(model.myObject.myColor, 0x80FFFFFFu);
	EXPECT_EQ(model.myObject.myLastUpdateFrame, 39);
	// A rotation by 90 degrees about the vertical axis, as a matrix, comes
	// back through the quaternion.
	const f32 turn[9] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f};
	const f32 half[9] = {-1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, -1.0f};
	for (const f32* matrix : {turn, half})
	{
		myDrawer->DrawModelWithMatrix(position, rect, index, matrix, 0.0f, 0.8f, 0xFFFFFFFFu, 0u);
		myDrawer->Flush();
		for (s32 r = 0; r < 3; ++r)
			for (s32 c = 0; c < 3; ++c)
				EXPECT_NEAR(model.myObject.myMatrix.m[r][c], matrix[r * 3 + c], 1e-6f) << r << c;
	}
	model.myObject.myColor = 0;
	const f32 empty[4] = {0.5f, 0.5f, 0.5f, 0.75f};
	myDrawer->DrawModel(empty, position, index, 0.0f, 0.0f, 0.8f, 0xFFFFFFFFu, 0u, nullptr);
	myDrawer->Flush();
	EXPECT_EQ(model.myObject.myColor, 0u);

	QG_DrawerOverlay overlay;
	myDrawer->DrawWorldOverlay(rect);
	myDrawer->Flush();
	myDrawer->SetCustomDrawer(&overlay);
	myDrawer->DrawWorldOverlay(rect);
	myDrawer->DrawWorldOverlay(rect);
	myDrawer->Flush();
	EXPECT_EQ(overlay.myValues, std::vector<s32>({6, 6}));
	QG_GuiDrawer::Destroy();
	myDrawer = nullptr;
	EXPECT_EQ(model.myReleases, 1);
	QG_DrawerModel::ourGetModel = nullptr;
}
