#include "TVNVORN_DownloadedText.h"

#include "QG_TextMarkup.h"

#include <string>

namespace
{
	constexpr u32 locMaxPasses = 8;

	// C0 and C1 controls and DEL; a line feed stays a line break.
	bool locIsDropped(char16_t aCharacter)
	{
		if (aCharacter == u'\n')
			return false;
		return aCharacter < 0x20 || (aCharacter >= 0x7F && aCharacter <= 0x9F);
	}
}

std::u16string TVNVORN_DecodeDownloadedText(const u8* aBytes, u32 aCount)
{
	std::u16string decoded;
	if (!aBytes)
		return decoded;
	if (aCount >= 2 && aBytes[0] == 0xFF && aBytes[1] == 0xFE)
	{
		decoded.reserve((aCount - 2) / 2);
		for (u32 at = 2; at + 1 < aCount; at += 2)
			decoded.push_back(char16_t(aBytes[at] | (aBytes[at + 1] << 8)));
	}
	else
	{
		decoded.reserve(aCount);
		for (u32 at = 0; at < aCount; ++at)
			decoded.push_back(char16_t(aBytes[at]));
	}
	// Controls first, so that none splits a tag that would form again.
	std::u16string shown;
	shown.reserve(decoded.size());
	for (const char16_t character : decoded)
		if (!locIsDropped(character))
			shown.push_back(character);
	// Tags nested in tags form again when the inner ones go: strip until
	// nothing changes, and drop the opening marks of a text that keeps
	// forming tags.
	for (u32 pass = 0;; ++pass)
	{
		std::u16string plain = QG_StripMarkup(shown.data(), s32(shown.size()));
		if (plain.size() == shown.size())
			break;
		shown.swap(plain);
		if (pass == locMaxPasses)
		{
			std::erase(shown, u'<');
			break;
		}
	}
	return shown;
}
