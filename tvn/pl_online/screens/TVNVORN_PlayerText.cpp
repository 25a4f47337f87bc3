/*
 * Filters foreign text for display; Cell builds on Plain and keeps the length Plain gives, since
 * it swaps characters one for one.
 */
#include "TVNVORN_PlayerText.h"

#include "PL_NetworkText.h"

#include <utility>

std::u16string TVNVORN_PlayerText::Plain(const char16_t* aText)
{
	std::u16string text;
	for (const char16_t* at = aText; at && *at; ++at)
		if (*at >= 32 && *at != 127)
			text.push_back(*at);
	return PL_NetworkText::WithoutMarkup(std::move(text));
}

std::u16string TVNVORN_PlayerText::Cell(const char16_t* aText)
{
	std::u16string text = Plain(aText);
	for (char16_t& character : text)
		if (character == u'\\')
			character = u'/';
	return text;
}

std::u16string TVNVORN_PlayerText::WithoutMarker(const std::u16string& aText, const std::u16string& aMarker)
{
	std::u16string text = aText;
	// An empty marker would be found at 0 every time, and the loop below would never end.
	if (aMarker.empty())
		return text;
	// Each search starts again at the front: with marker "ab", "aabb" becomes "ab" and then "".
	for (size_t at = text.find(aMarker); at != std::u16string::npos; at = text.find(aMarker))
		text.erase(at, aMarker.size());
	return text;
}

std::u16string TVNVORN_PlayerText::Cut(const std::u16string& aText, size_t aLength)
{
	return aText.size() > aLength ? aText.substr(0, aLength) : aText;
}
