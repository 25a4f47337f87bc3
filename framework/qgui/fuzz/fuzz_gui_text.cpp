// libFuzzer target: any bytes as GUI text. The first byte sets the wrapping
// width, the second the font (bit 0), the markup flag of the drawn text
// (bit 1) and the most lines (bits 2 and 3); every further byte is one
// character of a small alphabet (ASCII, the white space and the line
// breaking marks, a few ideographs), except 0xFF, which takes the next two
// bytes as any UTF-16 unit. The markup is parsed, written back and stripped,
// the text measured, wrapped, and drawn with its lines by the drawer on the
// font tests' recording renderer.
//
// The renderer, the font collection and a drawer with a plain and a
// shadowed font are made once per process; each input is one frame (the
// frame counter advances, so the glyph sets drop glyphs as a running GUI
// does). With the small alphabet the glyphs are soon all cached and an input
// costs no glyph texture. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "QC_Hash.h"
#include "QG_Font.h"
#include "QG_GuiDrawer.h"
#include "QG_TextMarkup.h"
#include "QI_Time.h"
#include "QR_FontTestRender.h"

#include <string>
#include <vector>

namespace
{
	// ASCII from the space on, the white space, and the non-ASCII marks and
	// ideographs of the line breaking rules.
	std::u16string locAlphabet()
	{
		std::u16string alphabet = u"\t\n\r";
		for (char16_t c = 0x20; c < 0x7F; ++c)
			alphabet.push_back(c);
		alphabet += u"\uFF08\u3010\u300C\u2018\u201C\uFF04\uFFE5\u3002\u3001\u30FC\uFF09\uFF0C\u00B7\u201D\u2026"
					u"\u2019\u00B0\u2013\u2014\u4E00\u4E8C\u4E09\u3042\uAC00\u1100\uFF21\u00E9\u00C4";
		return alphabet;
	}

	struct locSetup
	{
		locSetup()
		{
			myRender = new QR_FontTestRender(512);
			if (!QG_TTFFontCollection::Create() || !QG_TTFFontCollection::GetInstance()->AddFont("", 1, 0.0f))
				return;
			myDrawer = new QG_GuiDrawer();
			QG_GuiDrawer::SetInstance(myDrawer);
			myReadyFlag = myDrawer->AddFont(QC_HashString("Plain"), 16, 255, 255, 255, false)
				&& myDrawer->AddFont(QC_HashString("Shadow"), 24, 240, 200, 100, true);
		}

		QR_FontTestRender* myRender = nullptr;
		QG_GuiDrawer* myDrawer = nullptr;
		bool myReadyFlag = false;
	};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	static const locSetup ourSetup;
	static const std::u16string ourAlphabet = locAlphabet();
	if (aSize < 2 || !ourSetup.myReadyFlag)
		return 0;
	QI_Time::ourFrameCounter.fetch_add(1);
	QG_GuiDrawer* drawer = ourSetup.myDrawer;
	const f32 width = f32(aData[0]) / 255.0f;
	const s32 fontIndex = aData[1] & 1;
	const bool markupFlag = (aData[1] & 2) != 0;
	const s32 maxLines = (aData[1] >> 2) & 3;
	std::u16string text;
	for (size_t i = 2; i < aSize; ++i)
	{
		if (aData[i] != 0xFF)
			text.push_back(ourAlphabet[aData[i] % ourAlphabet.size()]);
		else if (i + 2 < aSize)
		{
			const char16_t character = char16_t(aData[i + 1] | (aData[i + 2] << 8));
			if (character != 0)
				text.push_back(character);
			i += 2;
		}
	}

	std::vector<QG_StyledChar> chars;
	std::u16string markup;
	if (QG_ParseStyledText(text.c_str(), s32(text.size()), chars))
	{
		QG_MarkupWriter writer;
		for (const QG_StyledChar& styled : chars)
			writer.Change(styled, markup);
		writer.Close(markup);
	}
	(void)QG_StripMarkup(text.c_str(), s32(text.size()));
	QG_Font* font = drawer->GetFont(fontIndex);
	(void)font->GetTextWidth(text.c_str(), -1, true);
	std::vector<QC_Str<char16_t>> lines;
	(void)font->WrapText(text.c_str(), width, lines, maxLines);

	const f32 clip[4] = {0.0f, 0.0f, 1.0f, 1.0f};
	f32 rect[4] = {0.05f, 0.05f, 0.05f + width, 0.1f};
	drawer->PrintText(fontIndex, rect, text.c_str(), clip, 0xFF80C0FFu, 0.75f, markupFlag, false);
	for (const QC_Str<char16_t>& line : lines)
	{
		rect[1] += drawer->GetFontLineHeight(fontIndex);
		drawer->PrintText(fontIndex, rect, line.GetText(), clip, 0, -1.0f, true, true);
	}
	drawer->Flush();
	// The recording renderer's notes of this frame go with it, so that an
	// input leaves the heap as it found it (libFuzzer scans for leaks after
	// every input that does not).
	std::vector<std::string>().swap(ourSetup.myRender->Calls());
	std::vector<std::pair<f32, f32>>().swap(ourSetup.myRender->myDrawOrigins);
	std::vector<u8>().swap(ourSetup.myRender->myPlainDrawBytes);
	return 0;
}
