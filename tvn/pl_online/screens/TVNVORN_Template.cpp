/*
 * Walks the template once from left to right, at each position either putting in a value or
 * copying one character.
 */
#include "TVNVORN_Template.h"

std::u16string TVNVORN_FillTemplate(const char16_t* aTemplate, std::initializer_list<TVNVORN_TemplateValue> aValues)
{
	const std::u16string text = aTemplate ? aTemplate : u"";
	std::u16string result;
	for (size_t at = 0; at < text.size();)
	{
		bool replaced = false;
		for (const TVNVORN_TemplateValue& value : aValues)
		{
			const std::u16string placeholder = value.myPlaceholder ? value.myPlaceholder : u"";
			// An empty placeholder would match at each position without moving forward, and the
			// loop would never end.
			if (!placeholder.empty() && text.compare(at, placeholder.size(), placeholder) == 0)
			{
				result += value.myValue ? value.myValue : u"";
				at += placeholder.size();
				replaced = true;
				break;
			}
		}
		if (!replaced)
			result.push_back(text[at++]);
	}
	return result;
}
