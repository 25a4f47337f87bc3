// A fresh folder for one test, under $TVN_TEST_TMP (or /tmp), removed with
// everything in it when the object goes.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class TestTempFolder
{
public:
	TestTempFolder()
	{
		const char* root = std::getenv("TVN_TEST_TMP");
		std::filesystem::path base = root && root[0] ? root : "/tmp";
		std::filesystem::create_directories(base);
		std::string pattern = (base / "tvnXXXXXX").string();
		if (mkdtemp(pattern.data()))
			myPath = pattern;
	}
	~TestTempFolder()
	{
		std::error_code ignored;
		if (!myPath.empty())
			std::filesystem::remove_all(myPath, ignored);
	}
	TestTempFolder(const TestTempFolder&) = delete;
	TestTempFolder& operator=(const TestTempFolder&) = delete;

	const std::string& Path() const { return myPath; }
	std::string File(const char* aName) const { return myPath + "/" + aName; }

	// Writes aText as the whole content of aPath, byte for byte.
	static void Write(const std::string& aPath, const std::string& aText)
	{
		std::ofstream(aPath, std::ios::binary) << aText;
	}
	// The whole content of aPath, byte for byte; empty when it cannot be read.
	static std::string Read(const std::string& aPath)
	{
		std::ifstream in(aPath, std::ios::binary);
		std::ostringstream text;
		text << in.rdbuf();
		return text.str();
	}

private:
	std::string myPath;
};
