// The source of a GUI file of data/gui for the online screens' tests,
// without its skin line (the tests draw over their own drawer); empty when
// the file cannot be read.
#pragma once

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
