// libFuzzer target: any bytes (as UTF-16 units) as a chat line or a room
// name from another player: the line as the chat shows it holds no markup
// tag and no control character, a list cell no backslash, a text without
// the group marker keeps none, the group order reader and the group room
// name check take anything. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "TVNVORN_PlayerText.h"
#include "TVNVORN_TvNChatScreenHandler.h"

#include "QG_TextMarkup.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	std::u16string text;
	for (size_t at = 0; at + 1 < aSize; at += 2)
		text.push_back(char16_t(aData[at] | (aData[at + 1] << 8)));
	const std::u16string plain = TVNVORN_PlayerText::Plain(text.c_str());
	if (QG_StripMarkup(plain.c_str(), s32(plain.size())) != plain)
		__builtin_trap();
	for (const char16_t character : plain)
		if (character < 0x20 || character == 0x7F)
			__builtin_trap();
	if (TVNVORN_PlayerText::Cell(text.c_str()).find(u'\\') != std::u16string::npos)
		__builtin_trap();
	if (TVNVORN_PlayerText::WithoutMarker(text, u"_%GANG%_").find(u"_%GANG%_") != std::u16string::npos)
		__builtin_trap();
	(void)TVNVORN_TvNChatScreenHandler::ReadGangOrder(text);
	// The name checked is the text up to its first NUL, as a room name is.
	if (TVNVORN_TvNChatScreenHandler::IsGangRoomName(text.c_str())
		&& std::char_traits<char16_t>::length(text.c_str()) > TVNVORN_TvNChatScreenHandler::ROOM_NAME_LENGTH)
		__builtin_trap();
	return 0;
}
