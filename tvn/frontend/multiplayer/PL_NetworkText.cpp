/*
 * Converts and filters texts between the game's UTF-16 strings, narrow strings and fixed buffers.
 * CleanName chains the two filters, CopyLowBytes ends in CopyBounded, and the functions returning
 * strings hand out their own copies.
 */
#include "PL_NetworkText.h"

#include "Ice.h"
#include "QC_Str.h"
#include "QC_StrConvert.h"
#include "QG_TextMarkup.h"

#include <cstring>
#include <utility>

std::u16string PL_NetworkText::WithoutBackslashes(const char16_t* aText)
{
	std::u16string text;
	for (const char16_t* c = aText; c && *c; ++c)
		if (*c != u'\\')
			text.push_back(*c);
	return text;
}

std::u16string PL_NetworkText::CleanName(const char16_t* aText)
{
	// Backslashes go first: removing them could otherwise join a tag.
	return WithoutMarkup(WithoutBackslashes(aText));
}

std::u16string PL_NetworkText::WithoutMarkup(std::u16string aText)
{
	std::u16string text = std::move(aText);
	// Removing one tag can join the pieces of another around it, so stripping repeats until a pass
	// leaves the length unchanged.
	for (;;)
	{
		std::u16string stripped = QG_StripMarkup(text.c_str(), s32(text.size()));
		if (stripped.size() == text.size())
			break;
		text.swap(stripped);
	}
	// What is left of a tag (one cut open by a nested one, or without its
	// closing tag) loses its opening bracket, so no later text can close it.
	std::u16string clean;
	for (size_t at = 0; at < text.size(); ++at)
	{
		const char16_t next = at + 1 < text.size() ? text[at + 1] : 0;
		if (text[at] == u'<' && (next == u'#' || next == u'*' || next == u'/' || next == u'i' || next == u'b'))
			continue;
		clean.push_back(text[at]);
	}
	return clean;
}

void PL_NetworkText::CopyLowBytes(char* aBuffer, u32 aCapacity, const char16_t* aText)
{
	std::string bytes;
	// Units above 0xFF lose their high byte: 0x0141 becomes 0x41.
	for (const char16_t* c = aText; c && *c; ++c)
		bytes.push_back(char(u8(*c & 0xFF)));
	CopyBounded(aBuffer, aCapacity, bytes.c_str());
}

std::u16string PL_NetworkText::Widen(const char* aText)
{
	std::u16string text;
	// Going through u8 prevents sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9.
	for (const char* c = aText; c && *c; ++c)
		text.push_back(char16_t(u8(*c)));
	return text;
}

std::string PL_NetworkText::Narrow(const char16_t* aText)
{
	QC_Str<char> text;
	QC_WideToUtf8(text, aText ? aText : u"");
	return text.GetText() ? text.GetText() : "";
}

std::u16string PL_NetworkText::GameText(const Ice* aGameText, const char* aPath)
{
	const char16_t* text = aGameText ? Ice::GetMemberValueLocString(aGameText, aPath, Ice::FAIL_SILENT) : nullptr;
	return text ? text : u"";
}

std::u16string PL_NetworkText::FillIn(const std::u16string& aFormat, const std::u16string& aValue)
{
	// Moving on by two skips "%%" as a pair, so in "100%% of %s" only the "%s" is replaced. The
	// inserted value is not searched again, and a lone "%" at the end stays.
	for (size_t at = aFormat.find(u'%'); at != std::u16string::npos && at + 1 < aFormat.size(); at = aFormat.find(u'%', at + 2))
	{
		const char16_t kind = aFormat[at + 1];
		if (kind == u's' || kind == u'd' || kind == u'i' || kind == u'u')
			return aFormat.substr(0, at) + aValue + aFormat.substr(at + 2);
	}
	return aFormat;
}
