// IceLocDecoder: the table of localised texts of one compiled data file, read
// from the ".loc" file beside the ".ice" file.
//
// The ".loc" file:
//   bytes      meaning
//   3          EF BB BF, the UTF-8 byte-order mark
//   lines      "key" TAB "text" line-end; line i (from 0) is the text whose
//              Ice value is i. Lines end with LF (a CR before it is ignored);
//              the last byte of a file with lines is LF.
//   key        ASCII, up to 255 characters, the text's dotted place in the
//              data; the reader does not use it
//   text       UTF-8 up to the first CR, LF or NUL; "\n" (backslash, 'n')
//              stands for a line break (read as a space and a LF); a text
//              beginning with "<empty>" is the empty text; a text written
//              empty is an error
//
// The table lives in the Ice file's block; its texts are one more allocation
// that it owns (count pointers followed by the NUL-terminated UTF-16 texts),
// freed by Free (Ice::Delete calls it). Loading belongs to one thread; a
// loaded table is read from any thread.
#pragma once

#include "QC_Types.h"

class IceLocDecoder
{
public:
	IceLocDecoder() : myCount(0), myEntries(nullptr) {}
	~IceLocDecoder() { Free(); }
	IceLocDecoder(const IceLocDecoder&) = delete;
	IceLocDecoder& operator=(const IceLocDecoder&) = delete;

	// Reads the ".loc" file of aIceFileName (its name up to the last '.',
	// then ".loc") into aTable, replacing what it held. False with nothing
	// logged when the file is missing or lacks the byte-order mark; false
	// with an error line for a damaged file. A failed load leaves the table
	// empty.
	[[nodiscard]] static bool Load(IceLocDecoder& aTable, const char* aIceFileName);
	// Frees the texts; the table is empty afterwards.
	void Free();

	u32 GetCount() const { return myCount; }
	// Null when aIndex is not below the count.
	const char16_t* GetText(u32 aIndex) const { return aIndex < myCount ? myEntries[aIndex] : nullptr; }

private:
	u32 myCount;
	char16_t** myEntries;
};
