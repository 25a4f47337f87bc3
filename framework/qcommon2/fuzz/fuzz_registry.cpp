// libFuzzer target: any bytes as the registry settings file ("registry.txt"
// under a private XDG_CONFIG_HOME). Reads values of several keys, stores one
// and reads it back, which must give what was stored. Built only with
// -DTVN_FUZZ=ON (make fuzz).
#include "QC_Registry.h"

#include "FuzzFiles.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace
{
	const char* const ourKeys[] = {"SOFTWARE\\Quarrow\\Torvane", "SOFTWARE\\Quarrow", "SOFTWARE", "a\\b\\c", ""};
	const char* const ourNames[] = {"InstallPath", "Version", "Language", "", "x"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	static const std::string ourFile = [] {
		const std::string config = FuzzFolder() + "/config";
		std::error_code error;
		std::filesystem::create_directories(config + "/Torvane", error);
		setenv("XDG_CONFIG_HOME", config.c_str(), 1);
		return config + "/Torvane/registry.txt";
	}();
	if (!FuzzWriteInput(ourFile, aData, aSize))
		return 0;

	QC_Registry registry;
	for (const char* key : ourKeys)
	{
		if (!registry.SetKey(key, false))
			continue;
		for (const char* name : ourNames)
		{
			(void)registry.GetValueType(name);
			(void)registry.GetString(name, "none");
		}
	}
	if (registry.SetKey("SOFTWARE\\Quarrow\\Torvane", true) && registry.SetString("Version", "1.0 fuzz"))
	{
		const char* value = registry.GetString("Version", "none");
		if (std::strcmp(value, "1.0 fuzz") != 0)
			std::abort();
	}
	return 0;
}
