// libFuzzer target: any bytes as a generated font's files: the first byte
// the pixel height (1 to 64), the bytes up to the first line feed the glyph
// list's line, the rest the face file. The font is generated through
// QR_Font::GetFont with the font tests' recording renderer (pages of 128 x
// 128, so that glyphs also spill over rows and pages and are refused),
// drawn once with its glyph list as text and released. A face FreeType
// refuses falls back to the system face. Built only with -DTVN_FUZZ=ON
// (make fuzz).
#include "QR_Font.h"
#include "QR_FontTestRender.h"

#include "FuzzFiles.h"

#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	static QR_FontTestRender* ourRender = new QR_FontTestRender(128);
	if (aSize < 1)
		return 0;
	const s32 pixelHeight = aData[0] % 64 + 1;
	const std::string rest(reinterpret_cast<const char*>(aData) + 1, aSize - 1);
	const size_t lineEnd = rest.find('\n');
	const std::string list = rest.substr(0, lineEnd);
	const std::string face = lineEnd == std::string::npos ? std::string() : rest.substr(lineEnd + 1);
	const std::string folder = FuzzFolder();
	if (!FuzzWriteInput(folder + "/face.ttf", reinterpret_cast<const uint8_t*>(face.data()), face.size())
		|| !FuzzWriteInput(folder + "/list.txt", reinterpret_cast<const uint8_t*>(list.data()), list.size()))
		return 0;
	ourRender->Calls().clear();
	if (QR_Font* font = QR_Font::GetFont((folder + "/face").c_str(), (folder + "/list").c_str(), pixelHeight))
	{
		font->DrawText(3.0f, 4.0f, list.c_str());
		font->Release();
	}
	std::remove((folder + "/face.ttf").c_str());
	std::remove((folder + "/list.txt").c_str());
	return 0;
}
