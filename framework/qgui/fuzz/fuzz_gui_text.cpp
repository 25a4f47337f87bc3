// libFuzzer target: any bytes as GUI text (UTF-16, two bytes a character,
// after a first byte that sets the wrapping width): the markup is parsed,
// stripped and written back, and the text measured and wrapped with a font
// of the system face on the font tests' recording renderer. Built only with
// -DTVN_FUZZ=ON (make fuzz).
#include "QG_Font.h"
#include "QG_TextMarkup.h"
#include "QR_FontTestRender.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	static QR_FontTestRender* ourRender = new QR_FontTestRender(512);
	static QG_Font* ourFont = []() -> QG_Font*
	{
		if (!QG_TTFFontCollection::Create() || !QG_TTFFontCollection::GetInstance()->AddFont("", 1, 0.0f))
			return nullptr;
		return QG_Font::Get(0.05f, 0xFFFFFFFFu, false);
	}();
	(void)ourRender;
	if (aSize < 1 || !ourFont)
		return 0;
	const f32 width = f32(aData[0]) / 255.0f;
	std::u16string text;
	for (size_t i = 1; i + 1 < aSize; i += 2)
	{
		const char16_t character = char16_t(aData[i] | (aData[i + 1] << 8));
		if (character != 0)
			text.push_back(character);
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
	(void)ourFont->GetTextWidth(text.c_str(), -1, true);
	std::vector<QC_Str<char16_t>> lines;
	(void)ourFont->WrapText(text.c_str(), width, lines, 0);
	return 0;
}
