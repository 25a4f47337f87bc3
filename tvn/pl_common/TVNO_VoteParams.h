// The parameters of a vote as a request carries them: two integers, a float
// and a text (the target of the vote: a player id, a team, a map name). The
// text is owned and copied with the record. Plain data, main thread only.
#pragma once

#include "QC_Types.h"

#include <string>

struct TVNO_VoteParams
{
	u32 myValueUInt = 0;
	s32 myValueInt = 0;
	f32 myValueFloat = 0.0f;
	std::string myText;
};
