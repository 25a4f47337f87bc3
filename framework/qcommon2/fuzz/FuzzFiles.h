// Helpers shared by the libFuzzer targets: one private folder per run, the
// fuzzer's bytes written out as a file that the code under test opens, the
// objects a target makes once, a load-save-load round of a settings file,
// and a target's own defaults of libFuzzer's options.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <unistd.h>
#include <vector>

// A folder made once per process in memory (/dev/shm: the file layer's
// syncs cost nothing there), else under /tmp ("/tmp" itself when none can be
// made); a folder made goes again when the process exits normally.
inline const std::string& FuzzFolder()
{
	// The name stays in a plain array, which outlives the string for the
	// removal at exit.
	static char ourMade[32] = "/dev/shm/tvnfuzzXXXXXX";
	static const std::string ourFolder = [] {
		if (!mkdtemp(ourMade))
		{
			std::snprintf(ourMade, sizeof(ourMade), "/tmp/tvnfuzzXXXXXX");
			if (!mkdtemp(ourMade))
				return std::string("/tmp");
		}
		std::atexit([] {
			std::error_code error;
			std::filesystem::remove_all(ourMade, error);
		});
		return std::string(ourMade);
	}();
	return ourFolder;
}

// Writes the bytes as the whole of aPath; false when the file cannot be written.
inline bool FuzzWriteInput(const std::string& aPath, const uint8_t* aData, size_t aSize)
{
	FILE* file = std::fopen(aPath.c_str(), "wb");
	if (!file)
		return false;
	bool writtenFlag = std::fwrite(aData, 1, aSize, file) == aSize;
	return std::fclose(file) == 0 && writtenFlag;
}

// The fuzz folder as the working folder while the object lives, for code that
// opens names relative to it. The old one comes back after each input, so
// that libFuzzer's own relative paths (corpus, artifacts) stay right.
class FuzzWorkingFolder
{
public:
	FuzzWorkingFolder()
		: FuzzWorkingFolder(FuzzFolder().c_str())
	{
	}
	// aFolder as the working folder instead.
	explicit FuzzWorkingFolder(const char* aFolder)
		: myOldFolder(getcwd(nullptr, 0))
	{
		myChangedFlag = myOldFolder && chdir(aFolder) == 0;
	}
	~FuzzWorkingFolder()
	{
		if (myChangedFlag && chdir(myOldFolder) != 0)
			std::abort();
		std::free(myOldFolder);
	}
	FuzzWorkingFolder(const FuzzWorkingFolder&) = delete;
	FuzzWorkingFolder& operator=(const FuzzWorkingFolder&) = delete;

	bool IsChanged() const { return myChangedFlag; }

private:
	char* myOldFolder;
	bool myChangedFlag;
};

// Removes aFolder (a copy of data a target made) when the process exits
// normally, as the targets' shared objects are never destroyed.
inline void FuzzRemoveAtExit(const std::string& aFolder)
{
	static std::vector<std::string> ourFolders;
	if (ourFolders.empty())
		std::atexit([] {
			std::error_code error;
			for (const std::string& folder : ourFolders)
				std::filesystem::remove_all(folder, error);
		});
	ourFolders.push_back(aFolder);
}

// The one T of the process, made at the first call. Its construction may
// move the working folder (into a copy of data it makes); libFuzzer's own
// comes back after it, since its corpus paths are relative to it. Never
// destroyed: a target's shared objects live to the end of the process.
template <class T>
T& FuzzMakeOnce()
{
	static T* ourObject = [] {
		const std::filesystem::path folder = std::filesystem::current_path();
		T* object = new T();
		std::filesystem::current_path(folder);
		return object;
	}();
	return *ourObject;
}

// For LLVMFuzzerInitialize: libFuzzer options ("-max_len=6000000") that the
// target takes unless its command line gives the same option. They go
// before the corpus folders.
inline void FuzzDefaultOptions(int* anArgCount, char*** someArguments, std::initializer_list<const char*> someOptions)
{
	static std::vector<std::string> ourOptions;
	static std::vector<char*> ourArguments;
	ourArguments.assign(*someArguments, *someArguments + *anArgCount);
	ourOptions.clear();
	for (const char* option : someOptions)
	{
		const char* equals = std::strchr(option, '=');
		const size_t nameLength = equals ? size_t(equals - option) + 1 : std::strlen(option);
		bool givenFlag = false;
		for (int i = 1; i < *anArgCount; ++i)
			givenFlag = givenFlag || std::strncmp((*someArguments)[i], option, nameLength) == 0;
		if (!givenFlag)
			ourOptions.push_back(option);
	}
	for (size_t i = 0; i < ourOptions.size(); ++i)
		ourArguments.insert(ourArguments.begin() + 1 + i, ourOptions[i].data());
	*anArgCount = int(ourArguments.size());
	ourArguments.push_back(nullptr);
	*someArguments = ourArguments.data();
}

// The bytes as the file aName of a settings object T (Load(path), Save(path)):
// loads them over T's defaults, saves the result beside them and loads that
// again, which must work. Returns the object that loaded the input (null when
// it did not load) for further questions; the caller deletes it.
template <class T>
T* FuzzLoadSaveLoad(const uint8_t* aData, size_t aSize, const char* aName)
{
	const std::string input = FuzzFolder() + "/" + aName;
	if (!FuzzWriteInput(input, aData, aSize))
		return nullptr;
	T* loaded = new T;
	if (!loaded->Load(input.c_str()))
	{
		delete loaded;
		return nullptr;
	}
	const std::string copy = input + ".saved";
	T again;
	if (loaded->Save(copy.c_str()) && !again.Load(copy.c_str()))
		std::abort();
	return loaded;
}
