// The source of a GUI file of data/gui for the online screens' tests,
// without its skin line (the tests draw over their own drawer); empty when
// the file cannot be read.
#pragma once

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

// The demo's online texts (data/launcher/vornholdtext.zadiv over its two
// type files) compiled in aFixture's folder (a QG_FixtureFolder) as
// "vornholdtext.ice"; false when they do not compile.
template <typename Fixture>
bool TVNVORN_CompileOnlineTexts(Fixture& aFixture)
{
	for (const char* types : {"launcher.zadiv", "onlinetext.zadiv"})
		std::filesystem::copy_file(std::string(TVN_SOURCE_DIR "/data/types/") + types,
			aFixture.myFolder.Path() + "/types/" + types, std::filesystem::copy_options::overwrite_existing);
	std::ifstream file(TVN_SOURCE_DIR "/data/launcher/vornholdtext.zadiv");
	std::stringstream text;
	text << file.rdbuf();
	return aFixture.CompileSource("vornholdtext", text.str());
}
