// Runs one of the reference scripts under tools/fixtures with Debian's
// /usr/bin/python3 and hands back what it printed, so a test can compare the
// engine's reading or writing with an independent reader.
#pragma once

#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <vector>

struct PythonResult
{
	int myExitCode = -1;
	std::string myOutput;
};

// aScript is a file name under tools/fixtures; aArguments are file names the
// test made (no shell quoting is needed for them).
inline PythonResult RunPythonReference(const char* aScript, const std::vector<std::string>& aArguments)
{
	std::string command = std::string("/usr/bin/python3 ") + TVN_SOURCE_DIR + "/tools/fixtures/" + aScript;
	for (const std::string& argument : aArguments)
		command += " '" + argument + "'";
	command += " 2>&1";
	PythonResult result;
	std::FILE* pipe = popen(command.c_str(), "r");
	if (!pipe)
		return result;
	char buffer[4096];
	std::size_t got;
	while ((got = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
		result.myOutput.append(buffer, got);
	int status = pclose(pipe);
	result.myExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	return result;
}
