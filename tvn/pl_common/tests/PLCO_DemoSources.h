// The demo data (data/ of the repository) in a test's own folder.
//
// Under ctest the fixture demo_data has written a ready copy of it
// (tools/fixtures/ready_demo_data.py; TVN_DEMO_DATA names it): the sources
// without the compiled forms a run of the program left beside them, each
// Zadiv source compiled once, every file stamped with one time long past. A
// test's copy then takes its sources and other text files as copies of its
// own (with that time), and the bulk of the data (pictures, sounds, models,
// the map's binary files) and the compiled forms as hard links to the ready
// copy's files: a few milliseconds, where copying everything and compiling
// each source again took most of a short test. A source the test changes
// is newer than its compiled form and compiles anew as it loads. The linked
// files are shared with every other test: a test replaces one (removes it,
// then writes it) and never writes one in place, which the fixtures check as
// they end (PLCO_CheckDemoCopy).
//
// Without the ready copy (a test binary run by hand) the sources are copied
// and compile on first load, as they do with aSourcesOnlyFlag. Compiled
// outputs (".ice", ".loc", ".hash") that a run of the program left beside the
// sources are never copied: a copy gets a new time stamp, so a stale compiled
// file could look newer than its source.
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// The ready copy of the demo data; empty when the test runs without it.
inline std::filesystem::path PLCO_ReadyDemoData()
{
	const char* ready = std::getenv("TVN_DEMO_DATA");
	return ready && ready[0] ? std::filesystem::path(ready) : std::filesystem::path();
}

// Whether a file of the ready copy is linked into a test's copy: the
// compiled forms and the bulky binary kinds. Any other file is copied.
inline bool PLCO_IsSharedDemoFile(const std::filesystem::path& aPath)
{
	static const char* const ourSharedExtensions[] = { ".ice", ".loc", ".hash", ".tga", ".wav", ".qrb", ".p3f", ".p3b", ".nnn",
		".bin", ".bik", ".mkv", ".lwo", ".tvndemo" };
	const std::string extension = aPath.extension().string();
	for (const char* shared : ourSharedExtensions)
		if (extension == shared)
			return true;
	return false;
}

inline void PLCO_CopyDemoSources(const std::string& aTarget, bool aSourcesOnlyFlag = false)
{
	namespace fs = std::filesystem;
	const fs::path ready = aSourcesOnlyFlag ? fs::path() : PLCO_ReadyDemoData();
	const fs::path source = ready.empty() ? fs::path(TVN_SOURCE_DIR) / "data" : ready;
	fs::create_directories(aTarget);
	for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source))
	{
		const fs::path target = fs::path(aTarget) / entry.path().lexically_relative(source);
		if (entry.is_directory())
		{
			fs::create_directories(target);
			continue;
		}
		if (!ready.empty())
		{
			std::error_code error;
			if (PLCO_IsSharedDemoFile(entry.path()))
			{
				fs::create_hard_link(entry.path(), target, error);
				if (error == std::errc::file_exists && fs::remove(target, error))
					fs::create_hard_link(entry.path(), target, error);
				if (!error)
					continue;
			}
			// The test's own (or the copy is on another file system), with
			// the ready copy's time.
			fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
			fs::last_write_time(target, entry.last_write_time());
			continue;
		}
		const std::string extension = entry.path().extension().string();
		if (extension == ".ice" || extension == ".loc" || extension == ".hash")
			continue;
		fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
	}
}

// The files of aCopy (made by PLCO_CopyDemoSources) that are still links to
// the ready copy but were written in place since it was made: every other
// test's copy got the same change. Relative to aCopy; empty when there are
// none or the copy is not linked. (A file the test linked itself counts as
// well once it is written.)
inline std::vector<std::string> PLCO_DemoFilesWrittenInPlace(const std::string& aCopy)
{
	namespace fs = std::filesystem;
	std::vector<std::string> written;
	const fs::path ready = PLCO_ReadyDemoData();
	struct stat readyFolder;
	if (ready.empty() || stat(ready.c_str(), &readyFolder) != 0)
		return written;
	std::error_code error;
	for (fs::recursive_directory_iterator it(aCopy, error), end; !error && it != end; it.increment(error))
	{
		// A linked file (more than one name) of the ready copy has its
		// folder's time until it is written.
		struct stat own;
		if (lstat(it->path().c_str(), &own) != 0 || !S_ISREG(own.st_mode) || own.st_nlink < 2)
			continue;
		if (own.st_mtim.tv_sec != readyFolder.st_mtim.tv_sec || own.st_mtim.tv_nsec != readyFolder.st_mtim.tv_nsec)
			written.push_back(it->path().lexically_relative(aCopy).string());
	}
	return written;
}

// Stops the process when aCopy has files of the ready copy that were
// written in place (PLCO_DemoFilesWrittenInPlace): the other tests that run
// now or later would read them. A fixture calls it before its copy goes.
inline void PLCO_CheckDemoCopy(const std::string& aCopy)
{
	const std::vector<std::string> written = PLCO_DemoFilesWrittenInPlace(aCopy);
	if (written.empty())
		return;
	for (const std::string& file : written)
		std::fprintf(stderr, "'%s' of the shared demo data (%s) was written in place: a test must replace the file instead\n",
			file.c_str(), PLCO_ReadyDemoData().c_str());
	std::abort();
}
