// The verdict of a checking script the tests run (numpy and Pillow readers
// of what a test wrote): its output when it exits with 0, else "FAIL
// (status n): " and its output. The script's error output is read too.
#pragma once

#include <cstdio>
#include <string>

inline std::string PL3D_ScriptVerdict(const std::string& aCommand)
{
	const std::string command = aCommand + " 2>&1";
	std::string result;
	FILE* pipe = popen(command.c_str(), "r");
	if (!pipe)
		return "FAIL: the reader did not start";
	char buffer[512];
	while (std::fgets(buffer, sizeof(buffer), pipe))
		result += buffer;
	const int status = pclose(pipe);
	return status == 0 ? result : "FAIL (status " + std::to_string(status) + "): " + result;
}
