// The messages' tests: a fresh working folder into which a test writes its
// Zadiv data, compiled to ".ice" on the way (Ice::Create("x.ice") reads
// "x.zadiv"), and the owner of a data root read from it.
#pragma once

#include "Ice.h"
#include "TestTempFolder.h"
#include "ZadivToIce.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

class TVNP_MessagesDataFolder
{
public:
	TVNP_MessagesDataFolder()
	{
		myOldFolder = std::filesystem::current_path();
		std::filesystem::current_path(myFolder.Path());
		ZadivToIce::Install();
	}
	~TVNP_MessagesDataFolder()
	{
		ZadivToIce::Uninstall();
		std::error_code ignored;
		std::filesystem::current_path(myOldFolder, ignored);
	}
	TVNP_MessagesDataFolder(const TVNP_MessagesDataFolder&) = delete;
	TVNP_MessagesDataFolder& operator=(const TVNP_MessagesDataFolder&) = delete;

	static void Write(const std::string& aName, const std::string& aText) { std::ofstream(aName, std::ios::binary) << aText; }
	// aText written as "<aName>.zadiv" and read back; null when it does not
	// compile.
	static std::unique_ptr<Ice, void (*)(Ice*)> Read(const std::string& aName, const std::string& aText)
	{
		Write(aName + ".zadiv", aText);
		return std::unique_ptr<Ice, void (*)(Ice*)>(Ice::Create((aName + ".ice").c_str()), &Ice::Delete);
	}

private:
	TestTempFolder myFolder;
	std::filesystem::path myOldFolder;
};
