// Copies the demo data's sources (data/ of the repository) into a test's own
// folder. Compiled outputs (".ice", ".loc", ".hash") that a run of the program
// left beside the sources are not copied: a copy gets a new time stamp, so a
// stale compiled file could look newer than its source.
#pragma once

#include <filesystem>
#include <string>

inline void PLCO_CopyDemoSources(const std::string& aTarget)
{
	namespace fs = std::filesystem;
	const fs::path source = fs::path(TVN_SOURCE_DIR) / "data";
	fs::create_directories(aTarget);
	for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source))
	{
		const fs::path relative = fs::relative(entry.path(), source);
		if (entry.is_directory())
		{
			fs::create_directories(fs::path(aTarget) / relative);
			continue;
		}
		const std::string extension = entry.path().extension().string();
		if (extension == ".ice" || extension == ".loc" || extension == ".hash")
			continue;
		fs::copy_file(entry.path(), fs::path(aTarget) / relative, fs::copy_options::overwrite_existing);
	}
}
