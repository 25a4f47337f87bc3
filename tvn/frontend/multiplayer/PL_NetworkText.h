// PL_NetworkText: the multiplayer screens' handling of texts that come from
// the network (server, player and mod names, host addresses) or from a text
// input, and the bounded copies into the play settings' fixed fields.
//
// A network name loses every backslash (the column separator of the
// multi-column lists) and every colour or style tag of the GUI's markup
// before it is shown; the cleaning repeats until no tag is left, and what is
// left of a tag ("<#", "<*", "</", "<i", "<b") loses its "<", so a tag hidden
// inside another one does not survive. Any thread; no state.
#pragma once

#include "QC_Types.h"

#include <string>

class Ice;

namespace PL_NetworkText
{
	// aText without backslashes and without GUI markup; null gives "".
	std::u16string CleanName(const char16_t* aText);
	// aText without GUI markup (the cleaning of CleanName without its
	// backslash removal).
	std::u16string WithoutMarkup(std::u16string aText);
	// aText without backslashes.
	std::u16string WithoutBackslashes(const char16_t* aText);
	// Copies at most aCapacity - 1 units of aText and a terminator into
	// aBuffer (nothing when aCapacity is 0).
	template <class T>
	void CopyBounded(T* aBuffer, u32 aCapacity, const T* aText)
	{
		if (!aBuffer || aCapacity == 0)
			return;
		u32 length = 0;
		for (; aText && aText[length] && length + 1 < aCapacity; ++length)
			aBuffer[length] = aText[length];
		aBuffer[length] = 0;
	}
	// Each unit cut to its low byte, at most aCapacity - 1 of them.
	void CopyLowBytes(char* aBuffer, u32 aCapacity, const char16_t* aText);
	// UTF-16 of a narrow text (each byte one unit).
	std::u16string Widen(const char* aText);
	// Wide text as UTF-8, for logs.
	std::string Narrow(const char16_t* aText);
	// aFormat with its first "%s", "%d", "%i" or "%u" replaced by aValue
	// (no printf: a game text is never a format the program trusts).
	std::u16string FillIn(const std::u16string& aFormat, const std::u16string& aValue);
	// A localised member of aGameText ("myMultiplayerFrontend.myYes");
	// empty when missing.
	std::u16string GameText(const Ice* aGameText, const char* aPath);
}
