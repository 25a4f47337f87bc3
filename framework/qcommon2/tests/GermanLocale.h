// Switches the process to a German locale (a decimal comma) compiled for the
// test with localedef into a temporary folder, and back when the object goes.
// IsActive is false when no such locale could be made: the caller skips.
// Tests run in parallel processes, so the folder is this object's own.
#pragma once

#include "TestTempFolder.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>

extern char** environ;

class GermanLocale
{
public:
	GermanLocale()
	{
		std::string output = myFolder.File("de_DE.UTF-8");
		const char* argv[] = {"localedef", "-i", "de_DE", "-f", "UTF-8", output.c_str(), nullptr};
		pid_t child;
		if (posix_spawnp(&child, "localedef", nullptr, nullptr, const_cast<char**>(argv), environ) == 0)
			waitpid(child, &myLocaledefStatus, 0);
		setenv("LOCPATH", myFolder.Path().c_str(), 1);
		const char* previous = std::setlocale(LC_ALL, nullptr);
		mySaved = previous ? previous : "C";
		if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
			return;
		// Only a locale in which the C library writes a comma shows anything.
		char check[16];
		std::snprintf(check, sizeof(check), "%.1f", 0.5);
		myActiveFlag = std::strcmp(check, "0,5") == 0;
	}
	~GermanLocale()
	{
		std::setlocale(LC_ALL, mySaved.c_str());
		unsetenv("LOCPATH");
	}
	GermanLocale(const GermanLocale&) = delete;
	GermanLocale& operator=(const GermanLocale&) = delete;

	bool IsActive() const { return myActiveFlag; }
	int GetLocaledefStatus() const { return myLocaledefStatus; }

private:
	TestTempFolder myFolder;
	std::string mySaved;
	int myLocaledefStatus = -1;
	bool myActiveFlag = false;
};
