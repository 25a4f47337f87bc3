// libFuzzer target: any bytes as a page the terms screen downloaded (at
// most its buffer's size, no terminating zero), read as the screen shows
// it. What comes out must draw as plain text: no tag the GUI's markup
// takes, no control character but the line feed. Built only with
// -DTVN_FUZZ=ON (make fuzz).
#include "QG_TextMarkup.h"
#include "TVNVORN_DownloadedText.h"
#include "TVNVORN_LicenceScreenHandler.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	const u32 held = aSize < TVNVORN_LicenceScreenHandler::DOCUMENT_CAPACITY
		? u32(aSize)
		: TVNVORN_LicenceScreenHandler::DOCUMENT_CAPACITY;
	// The buffer as the screen holds it: exactly the bytes received.
	std::vector<u8> buffer(aData, aData + held);
	const std::u16string shown = TVNVORN_DecodeDownloadedText(buffer.data(), held);
	for (const char16_t character : shown)
		if (character != u'\n' && (character < 0x20 || (character >= 0x7F && character <= 0x9F)))
			__builtin_trap();
	std::vector<QG_StyledChar> styled;
	if (QG_ParseStyledText(shown.data(), s32(shown.size()), styled))
		__builtin_trap();
	return 0;
}
