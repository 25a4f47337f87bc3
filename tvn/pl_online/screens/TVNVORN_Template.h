// The label templates of the online screens: a text with placeholders
// ("__PROFILENAME__", "__PLAYERNAME__", "__CLANNAME__", ...) that are filled
// at run time. The template is read once from start to end and each
// placeholder replaced where it stands; what is put in is never read again,
// so a player named "__CLANNAME__" stays so named.
#pragma once

#include <initializer_list>
#include <string>

struct TVNVORN_TemplateValue
{
	const char16_t* myPlaceholder;
	const char16_t* myValue; // null is empty
};

// aTemplate (null is empty) with every placeholder of aValues replaced; at
// one place the first placeholder of aValues that matches wins.
std::u16string TVNVORN_FillTemplate(const char16_t* aTemplate, std::initializer_list<TVNVORN_TemplateValue> aValues);
