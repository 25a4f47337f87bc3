#pragma once
// Reads the text tables the fixture scripts write for reference values: a
// line "<entry tag> <name>" starts an entry, every other line "<tag> values..."
// belongs to the entry started last (lines before the first entry are
// skipped). The caller's reader takes the tag and the rest of the line.
#include "QC_Types.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

template <typename T>
void QC_ReadTableValues(std::istringstream& aLine, T* aValues, s32 aCount)
{
	for (s32 index = 0; index < aCount; ++index)
		aLine >> aValues[index];
}

// anEntryName is a member pointer to the entry's std::string name.
template <typename Entry, typename LineReader>
std::vector<Entry> QC_ReadTaggedTable(const char* aPath, const char* anEntryTag, std::string Entry::*anEntryName, LineReader aLineReader)
{
	std::vector<Entry> entries;
	std::ifstream file(aPath);
	std::string text;
	while (std::getline(file, text))
	{
		std::istringstream line(text);
		std::string tag;
		line >> tag;
		if (tag == anEntryTag)
		{
			entries.emplace_back();
			line >> entries.back().*anEntryName;
		}
		else if (!entries.empty())
			aLineReader(entries.back(), tag, line);
	}
	return entries;
}
