// libFuzzer target: any bytes as the body of a web page of the service (the
// news, the service status), in pieces as the requester hands them over.
// What is shown holds no control character but the line break and no markup
// tag. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "TVNVORN_WebText.h"

#include "QG_TextMarkup.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	auto body = std::make_unique<TVNVORN_WebText>();
	// The first byte sets the size of the pieces.
	const size_t piece = aSize ? size_t(aData[0]) + 1 : 1;
	for (size_t at = aSize ? 1 : 0; at < aSize; at += piece)
		body->Append(aData + at, s32(aSize - at < piece ? aSize - at : piece));
	const std::u16string text = body->GetText();
	if (text.size() > TVNVORN_WebText::CAPACITY)
		__builtin_trap();
	for (const char16_t character : text)
		if ((character < 0x20 && character != u'\n') || (character >= 0x7F && character < 0xA0))
			__builtin_trap();
	if (QG_StripMarkup(text.c_str(), s32(text.size())) != text)
		__builtin_trap();
	return 0;
}
