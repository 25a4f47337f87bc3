// Files of the libFuzzer targets: one private folder per run, and the
// fuzzer's bytes written out as a file that the code under test opens.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

// A folder made once per process under /tmp ("/tmp" itself when none can be made).
inline const std::string& FuzzFolder()
{
	static const std::string ourFolder = [] {
		char pattern[] = "/tmp/tvnfuzzXXXXXX";
		const char* made = mkdtemp(pattern);
		return std::string(made ? made : "/tmp");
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
		: myOldFolder(getcwd(nullptr, 0))
	{
		myChangedFlag = myOldFolder && chdir(FuzzFolder().c_str()) == 0;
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
