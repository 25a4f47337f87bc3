/*
 * Walks the source once and copies each line behind its number. A last line without a newline gets
 * one, a closing newline adds no extra line, and null gives an empty listing.
 */
#include "QR_ShaderListing.h"

#include "QC_Types.h"

#include <cstdio>
#include <cstring>

std::string QR_NumberShaderLines(const char* aSource)
{
	std::string listing;
	if (!aSource)
		return listing;
	s32 number = 0;
	for (const char* line = aSource; *line;)
	{
		const char* end = std::strchr(line, '\n');
		size_t length = end ? size_t(end - line) : std::strlen(line);
		const char* next = end ? end + 1 : line + length;
		if (length > 0 && line[length - 1] == '\r')
			--length;
		char prefix[16];
		std::snprintf(prefix, sizeof(prefix), "%2d: ", ++number);
		listing += prefix;
		listing.append(line, length);
		listing += '\n';
		line = next;
	}
	return listing;
}
