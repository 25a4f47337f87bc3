// The water tests' numpy model (tools/fixtures/water_reference.py): its
// verdict on a file the test wrote, "OK: ..." or "FAIL: ...".
#pragma once

#include <cstdio>
#include <string>

inline std::string TV3D_RunWaterReference(const std::string& aMode, const std::string& aPath)
{
	const std::string command = std::string(TVN_SYSTEM_PYTHON) + " " + TVN_WATER_REFERENCE + " " + aMode + " '" + aPath + "' 2>&1";
	std::string result;
	FILE* pipe = popen(command.c_str(), "r");
	if (!pipe)
		return "FAIL: the model did not start";
	char buffer[512];
	while (std::fgets(buffer, sizeof(buffer), pipe))
		result += buffer;
	const int status = pclose(pipe);
	return status == 0 ? result : "FAIL (status " + std::to_string(status) + "): " + result;
}
