/*
 * Finds the user's folders by trying an environment variable first and falling back to the home
 * folder, which itself comes from HOME or the password database. A relative or empty value counts
 * as unset, and each output is written only once a path has been found.
 */
#include "QF_UserFolders.h"

#include "QC_Str.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

const char* QF_UserFolders::GetAbsoluteVariable(const char* aVariable)
{
	const char* value = std::getenv(aVariable);
	return value && value[0] == '/' ? value : nullptr;
}

bool QF_UserFolders::GetHome(QC_Str<char>& aOut)
{
	if (const char* home = GetAbsoluteVariable("HOME"))
	{
		aOut = home;
		return true;
	}
	passwd entry;
	passwd* found = nullptr;
	char buffer[4096];
	// getpwuid_r also returns 0 when the user has no entry and then leaves found null, so both are
	// tested before pw_dir is read.
	if (getpwuid_r(geteuid(), &entry, buffer, sizeof(buffer), &found) == 0 && found && found->pw_dir && found->pw_dir[0] == '/')
	{
		aOut = found->pw_dir;
		return true;
	}
	return false;
}

bool QF_UserFolders::GetBase(const char* aVariable, const char* aBelowHome, QC_Str<char>& aOut)
{
	if (const char* value = GetAbsoluteVariable(aVariable))
	{
		aOut = value;
		return true;
	}
	QC_Str<char> home;
	if (!GetHome(home))
		return false;
	aOut = home;
	aOut += aBelowHome;
	return true;
}

bool QF_UserFolders::GetCacheFolder(const char* aKind, QC_Str<char>& aOut)
{
	QC_Str<char> root;
	if (!GetBase("XDG_CACHE_HOME", "/.cache", root))
		return false;
	root += "/Torvane/";
	root += aKind;
	aOut = root;
	return true;
}
