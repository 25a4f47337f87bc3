/*
 * Translates start-up codes to the member names of the error texts, and renderer errors to
 * start-up codes. A renderer failure thus takes two steps: its number becomes a code, and the code
 * indexes the name table.
 */
#include "TVN_StartupCode.h"

namespace
{
	// Entries are placed by position alone, so the null entries at 4, 9, 10 and 13 must stay to
	// keep later names on their codes.
	const char* const locStartupCodeNames[TVN_STARTUP_CODE_COUNT] = {
		nullptr, // 0 no failure
		nullptr, // 1 the built-in text
		"InitCheckFailed",
		"TvnAlreadyRunning",
		nullptr,
		"RemoteSessionNotSupported",
		"FailedGeneralInit",
		"FailedInitDebug",
		"FailedLoadDirectory",
		nullptr,
		nullptr,
		"FailedInitInput",
		"FailedLoadProfiles",
		nullptr,
		"FailedInitVornhold",
		"FailedLoadInitGui",
		"FailedStartState",
		"DX9NotInstalled",
		"DX9NotWorking",
		"NoWorking3dCard",
		"DX9FailedInit",
		"NotEnoughGfxMemory",
		"Unknown3dEngineError",
		"FailedToStartGame",
		nullptr, // 24 the launcher was left with OK: no text
	};
}

const char* TVN_StartupCode::GetName(s32 aCode)
{
	// The code is signed, so both ends are checked: -1 and 25 give null.
	return aCode >= 0 && aCode < TVN_STARTUP_CODE_COUNT ? locStartupCodeNames[aCode] : nullptr;
}

s32 TVN_StartupCode::FromRendererError(s32 aRendererError)
{
	switch (aRendererError)
	{
	case 20:
		return TVN_STARTUP_DX9_NOT_INSTALLED;
	case 21:
		return TVN_STARTUP_DX9_NOT_WORKING;
	case 24:
		return TVN_STARTUP_NO_3D_CARD;
	case 14:
		return TVN_STARTUP_DX9_FAILED_INIT;
	case 16:
		return TVN_STARTUP_GFX_MEMORY;
	// Also takes 0, so call this for an actual error.
	default:
		return TVN_STARTUP_UNKNOWN_3D_ERROR;
	}
}
