// TVNVORN_PlayerText: texts that other players wrote (chat lines, room
// names, player names) made safe to show in the GUI's lists and labels,
// whose drawing reads "<#RGB>...</>" markup (QG_TextMarkup.h).
//
// Plain: every control character (below 32, and 127) taken out, then the
// markup as the multiplayer screens take it out of network names
// (PL_NetworkText::WithoutMarkup: every tag, again until none is left, and
// what is left of one loses its "<"). Cell: the plain text
// with each backslash (the column separator of the multi-column lists)
// made a slash. No state; any thread.
#pragma once

#include <string>

namespace TVNVORN_PlayerText
{
	// Null gives "".
	std::u16string Plain(const char16_t* aText);
	std::u16string Cell(const char16_t* aText);
	// aText without every occurrence of aMarker, removed again until none
	// is left (removing one must not join another).
	std::u16string WithoutMarker(const std::u16string& aText, const std::u16string& aMarker);
	// At most aLength characters of aText.
	std::u16string Cut(const std::u16string& aText, size_t aLength);
} // namespace TVNVORN_PlayerText
