// The source of a GUI file of data/gui for the online screens' tests,
// without its skin line (the tests draw over their own drawer); empty when
// the file cannot be read. TVNVORN_CompileOnlineTexts compiles the demo's
// online texts into a GUI fixture's folder.
#pragma once

#include "Ice.h"
#include "QG_TestSupport.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

inline std::string TVNVORN_OnlineGuiSource(const char* aFile)
{
	std::ifstream file(std::string(TVN_SOURCE_DIR "/data/gui/") + aFile);
	std::stringstream text;
	text << file.rdbuf();
	std::string source = text.str();
	const size_t skin = source.find("\tmySkinFile");
	if (skin == std::string::npos)
		return std::string();
	source.erase(skin, source.find('\n', skin) + 1 - skin);
	return source;
}

// data/launcher/vornholdtext.zadiv with the types it needs, compiled in
// aFixture's folder as "vornholdtext.ice" and read; null when it fails. The
// caller deletes the file (Ice::DeleteOwned).
inline Ice* TVNVORN_CompileOnlineTexts(QG_FixtureFolder& aFixture)
{
	for (const char* types : {"launcher.zadiv", "onlinetext.zadiv"})
		std::filesystem::copy_file(
			std::string(TVN_SOURCE_DIR "/data/types/") + types, aFixture.myFolder.Path() + "/types/" + types,
			std::filesystem::copy_options::overwrite_existing);
	std::ifstream file(TVN_SOURCE_DIR "/data/launcher/vornholdtext.zadiv");
	std::stringstream text;
	text << file.rdbuf();
	return aFixture.CompileSource("vornholdtext", text.str()) ? Ice::Create("vornholdtext.ice") : nullptr;
}
