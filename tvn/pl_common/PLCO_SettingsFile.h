// The user's settings files (game options, key bindings, the player profile):
// text with one key and its value per line, lines ended by CR LF.
//
// Writing goes to memory and reaches the disk in Close, under a temporary
// name in the same folder that is then renamed over the old file, so a failed
// write never leaves a half-written or missing settings file. The folder of
// the file is created when missing. Numbers are written and read in the C
// locale, whatever locale the process runs in.
//
// Reading hands out whole lines: nothing is cut at "//" (a value may hold
// two slashes), and a line that is only a comment simply has "//" as its
// first token, which no reader claims. Lines longer than LINE_CAPACITY - 1
// bytes go on in the next line, as the file layer's line reader does.
//
// One object is one open file; it belongs to one thread at a time. Failures
// are false results, logged here.
#pragma once

#include "QC_Debug.h"
#include "QC_Types.h"
#include "QF_File.h"

class PLCO_SettingsFile
{
public:
	enum : u32
	{
		LINE_CAPACITY = 1024,
		MAX_TOKENS = 64,
	};

	PLCO_SettingsFile();
	~PLCO_SettingsFile();
	PLCO_SettingsFile(const PLCO_SettingsFile&) = delete;
	PLCO_SettingsFile& operator=(const PLCO_SettingsFile&) = delete;

	// Creates the folder of aPath when missing and opens the file for
	// replacing. False (logged) when the path is empty or the folder cannot be
	// made.
	[[nodiscard]] bool OpenForWriting(const char* aPath);
	// Formats one line in the C locale and appends CR LF. False when the line
	// is longer than LINE_CAPACITY - 1 bytes (any line ReadLine gives fits) or
	// memory runs out; the file then is not written by Close.
	bool WriteLine(const char* aFormat, ...) QC_PRINTF_FORMAT(2, 3);
	// Appends bytes as they are (a byte-order mark, a line built elsewhere).
	bool WriteBytes(const void* aBytes, u32 aCount);
	// Writes the file and renames it into place. False (logged, the old file
	// untouched) when a write failed before or the disk refused the file.
	[[nodiscard]] bool Close();

	// Opens an existing file for reading; false when it cannot be read.
	[[nodiscard]] bool OpenForReading(const char* aPath);
	// Reads the next line and splits it into tokens at spaces, tabs, CR and
	// LF (at most MAX_TOKENS; the rest of the line is not split). False at the
	// end of the file.
	bool ReadLine();
	// The last line read, as it stands in the file without its line end.
	const char* GetLine() const { return myLine; }
	u32 GetTokenCount() const { return myTokenCount; }
	// Null for an index at or beyond the count.
	const char* GetToken(u32 anIndex) const { return anIndex < myTokenCount ? myTokens[anIndex] : nullptr; }

	QF_File& GetFile() { return myFile; }

	// The leading integer of a text as atoi reads it (blanks, a sign, digits;
	// 0 when there are none); values beyond 32 bits wrap as an unsigned
	// number written with "%u" reads back.
	static s32 ParseInt(const char* aText);
	// The leading floating-point number of a text in the C locale (atof);
	// 0 when there is none; beyond the float range, the largest float.
	static f32 ParseFloat(const char* aText);

private:
	QF_File myFile;
	bool myFailedFlag;
	u32 myTokenCount;
	char myLine[LINE_CAPACITY];
	char mySplit[LINE_CAPACITY];
	char* myTokens[MAX_TOKENS];
};
