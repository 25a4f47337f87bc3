// The user's folders on Linux: the home folder and the XDG base folders
// (configuration, cache, data). Reads the environment and the password
// database; keeps no state, so any thread may call it.
#pragma once

#include "QC_StrFwd.h"

class QF_UserFolders
{
public:
	// The home folder: HOME when it holds an absolute path, else the password
	// database's entry for the effective user. False, out untouched, when
	// neither gives an absolute path.
	[[nodiscard]] static bool GetHome(QC_Str<char>& aOut);

	// The value of aVariable (for example "XDG_CONFIG_HOME") when it holds an
	// absolute path, else the home folder followed by aBelowHome (for example
	// "/.config"). False, out untouched, without either.
	[[nodiscard]] static bool GetBase(const char* aVariable, const char* aBelowHome, QC_Str<char>& aOut);

	// The program's own cache folder for aKind ("ice", "ai", ...):
	// <XDG cache base>/Torvane/<aKind>, without a closing "/". False, out
	// untouched, without a cache base.
	[[nodiscard]] static bool GetCacheFolder(const char* aKind, QC_Str<char>& aOut);

	// aVariable's value when it holds an absolute path, else null.
	static const char* GetAbsoluteVariable(const char* aVariable);
};
