/*
 * Gathers a downloaded page in a fixed byte buffer and turns it into text on demand: Append fills
 * the buffer, GetText hands the held bytes to Decode, and Decode widens them to UTF-16 and passes
 * them through MakeShowable. Nothing is decoded while blocks arrive, so a character or tag split
 * between two blocks is whole again when it is read. Building the request address is separate and
 * keeps no state.
 */
#include "TVNVORN_WebText.h"

#include "QG_TextMarkup.h"

#include <cstring>

bool TVNVORN_WebText::MakeUrl(const char16_t* anAddress, QC_StaticString<512>& aUrlOut)
{
	// The text is an address: its characters are ASCII; any other one
	// cannot be requested and is left for the requester to refuse.
	std::string address;
	for (const char16_t* at = anAddress; at && *at; ++at)
		address.push_back(*at < 0x80 ? char(*at) : '?');
	return MakeUrl(address.c_str(), aUrlOut);
}

bool TVNVORN_WebText::MakeUrl(const char* anAddress, QC_StaticString<512>& aUrlOut)
{
	// Emptied before the check, so a refused address never leaves an earlier one in the output.
	aUrlOut.Assign("");
	if (!anAddress || !*anAddress)
		return false;
	const std::string address = anAddress;
	aUrlOut.Assign((address.find("://") == std::string::npos ? "http://" + address : address).c_str());
	return true;
}

std::u16string TVNVORN_WebText::Decode(const u8* aBytes, u32 aCount)
{
	std::u16string text;
	if (aCount >= 2 && aBytes[0] == 0xFF && aBytes[1] == 0xFE)
	{
		// Both bytes of a pair must be held: with aCount 5, bytes 2 and 3 are read and byte 4 is
		// left.
		for (u32 at = 2; at + 1 < aCount; at += 2)
		{
			const char16_t character = char16_t(aBytes[at] | (aBytes[at + 1] << 8));
			if (character == 0)
				break;
			text.push_back(character);
		}
	}
	else
	{
		for (u32 at = 0; at < aCount && aBytes[at] != 0; ++at)
			text.push_back(char16_t(aBytes[at]));
	}
	return MakeShowable(text);
}

std::u16string TVNVORN_WebText::MakeShowable(const std::u16string& aText)
{
	// Control characters first: taking them out could join a tag. A tab
	// is a blank.
	std::u16string text;
	for (const char16_t character : aText)
	{
		const bool control = character < 0x20 || (character >= 0x7F && character < 0xA0);
		if (character == u'\t')
			text.push_back(u' ');
		else if (!control || character == u'\n')
			text.push_back(character);
	}
	for (;;)
	{
		std::u16string stripped = QG_StripMarkup(text.c_str(), s32(text.size()));
		if (stripped == text)
			return text;
		text.swap(stripped);
	}
}

void TVNVORN_WebText::Append(const void* aData, s32 aByteCount)
{
	if (!aData || aByteCount <= 0)
		return;
	// Cannot wrap, as myCount never passes CAPACITY: with 65,000 bytes held, a block of 1,000
	// finds room for 536, and later blocks add 0.
	const u32 room = CAPACITY - myCount;
	const u32 taken = u32(aByteCount) < room ? u32(aByteCount) : room;
	std::memcpy(myBytes + myCount, aData, taken);
	myCount += taken;
}

std::u16string TVNVORN_WebText::GetText() const
{
	return Decode(myBytes, myCount);
}
