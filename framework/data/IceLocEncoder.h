// IceLocEncoder: collects the localised texts of one compiled data file while
// it is written, and writes them as the ".loc" file beside it (the layout is
// described in IceLocDecoder.h).
//
// Keys name each text's place in the data (prefix '.' name); values are
// narrow texts in Windows-1252. Line i of the written file is the text that
// AddLocString numbered i. On saving, each controller button tag ("[[A]]",
// "[[RSB]]" ...) becomes its one private-use character, which the font draws
// as the button's picture, and the text is written as UTF-8; an empty text
// is written as "<empty>", the form the reader takes for it.
//
// The encoder owns its records. One thread at a time (the conversion runs
// under the Ice lock).
#pragma once

#include "QC_List.h"
#include "QC_Str.h"

class IceLocEncoder
{
public:
	struct KeyValue
	{
		QC_Str<char> myKey;
		QC_Str<char> myValue;
	};

	enum : u32
	{
		MAX_KEY_LENGTH = 255,
	};

	IceLocEncoder() = default;
	~IceLocEncoder();
	IceLocEncoder(const IceLocEncoder&) = delete;
	IceLocEncoder& operator=(const IceLocEncoder&) = delete;

	// Appends the text aValue under the key aPrefix '.' aName (aName alone
	// without a prefix) and returns its line index.
	s32 AddLocString(const char* aPrefix, const char* aName, const char* aValue);
	// False, with an error line, at the first key longer than 255 characters
	// or holding a byte of 128 or more.
	[[nodiscard]] bool ValidateKeyValues() const;
	// Writes the ".loc" file beside aIceFileName (its name up to the last
	// '.', then ".loc"). False, logged, when a key is invalid, the name has no
	// extension, a text does not fit its UTF-8 buffer (twice its byte length)
	// or the file cannot be written; an old file is then left as it was.
	[[nodiscard]] bool Save(const char* aIceFileName) const;

	s32 GetCount() const { return myKeyValues.Count(); }

private:
	QC_List<KeyValue*> myKeyValues;
};
