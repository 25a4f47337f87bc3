#pragma once
// Values of an AI file or the AI constants file as the AI reads them: a
// missing section or member reads 0 (a switch reads off) and logs nothing, so
// a file names only what it sets. The callers check the values that must not
// be 0 themselves, with their own messages.

#include "Ice.h"

inline const Ice* PL_CAI_FindValue(const Ice* aSection, const char* aName)
{
	return Ice::GetMember(aSection, aName, Ice::FAIL_SILENT);
}

inline s32 PL_CAI_IntValue(const Ice* aSection, const char* aName)
{
	return Ice::GetValueInt(PL_CAI_FindValue(aSection, aName));
}

inline f32 PL_CAI_FloatValue(const Ice* aSection, const char* aName)
{
	return Ice::GetValueFloat(PL_CAI_FindValue(aSection, aName));
}

// A switch is on exactly when its integer value is 1.
inline bool PL_CAI_SwitchValue(const Ice* aSection, const char* aName)
{
	return PL_CAI_IntValue(aSection, aName) == 1;
}
