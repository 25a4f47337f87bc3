#include "TVNVORN_ServerDetails.h"

#include "TVNVORN_Template.h"

#include <cmath>
#include <cstdio>

std::u16string TVNVORN_ServerDetails::GameTimeText(const char16_t* aFormat, f32 aSeconds)
{
	// A day of matches is far more than any game runs; the cap keeps the
	// conversion defined.
	constexpr f32 locLongest = 1.0e9f;
	const f32 seconds = (std::isfinite(aSeconds) && aSeconds > 0.0f) ? (aSeconds < locLongest ? aSeconds : locLongest) : 0.0f;
	const s32 whole = s32(seconds);
	char minutes[16];
	char rest[16];
	std::snprintf(minutes, sizeof(minutes), "%d", whole / 60);
	std::snprintf(rest, sizeof(rest), "%02d", whole % 60);
	const std::u16string minutesText(minutes, minutes + std::char_traits<char>::length(minutes));
	const std::u16string restText(rest, rest + std::char_traits<char>::length(rest));
	return TVNVORN_FillTemplate(aFormat, {{u"__MINUTES__", minutesText.c_str()}, {u"__SECONDS__", restText.c_str()}});
}
