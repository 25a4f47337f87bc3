// libFuzzer target: any bytes as the player profile file ("Player
// Profile.txt" in the documents folder of a private home), with its account
// lines. Loads them, saves the profile and loads it again. Built only with
// -DTVN_FUZZ=ON (make fuzz).
#include "PLCO_Directory.h"
#include "PLCO_Profile.h"
#include "QC_Str.h"

#include "FuzzFiles.h"

#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	static std::string ourPath = [] {
		const std::string home = FuzzFolder() + "/home";
		std::error_code error;
		std::filesystem::create_directories(home, error);
		setenv("HOME", home.c_str(), 1);
		unsetenv("XDG_DOCUMENTS_DIR");
		unsetenv("XDG_CONFIG_HOME");
		PLCO_Directory::SetProductNames();
		QC_Str<char> path;
		std::string file = PLCO_Directory::GetDocumentsFilePath(path, "Player Profile.txt");
		std::filesystem::create_directories(std::filesystem::path(file).parent_path(), error);
		return file;
	}();
	if (ourPath.empty() || !FuzzWriteInput(ourPath, aData, aSize))
		return 0;

	PLCO_Profile profile(nullptr);
	if (profile.Load() && profile.Save())
	{
		PLCO_Profile again(nullptr);
		if (!again.Load())
			std::abort();
	}
	return 0;
}
