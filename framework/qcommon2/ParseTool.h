// ParseTool: reads a text data file line by line for the data compiler and
// the other line-based readers, keeping the file name and the number of the
// last line read for the readers' error messages, and splits a line into its
// first word and the rest.
//
// Lines come from QF_File::ReadLine: leading and trailing blanks, "//"
// comments, empty lines and comment-only lines are dropped; while ParseTool
// reads, "//" right after ':' is no comment, so addresses survive. The line
// number is -1 after opening and counts the lines returned, so the first
// line read is line 0.
//
// The tool owns its file and name; the error sink it is given must outlive
// it. One thread at a time. Open reports a missing file to the sink and
// returns false; reads return false when the file is not open or at its end.
#pragma once

#include "QC_Str.h"

class QF_File;

// Where a tokenizer reports its errors, one message (without a trailing line
// break) per call. The reader that owns the language decides how they are
// logged.
class QC_IParseErrorSink
{
public:
	virtual void OnParseError(const char* aMessage) = 0;

protected:
	~QC_IParseErrorSink() = default;
};

class ParseTool
{
public:
	// Without a sink, errors go to the engine log as error lines.
	explicit ParseTool(QC_IParseErrorSink* anErrorSink = nullptr);
	~ParseTool();
	ParseTool(const ParseTool&) = delete;
	ParseTool& operator=(const ParseTool&) = delete;

	// Closes an open file first. Reports "ParseTool::Open(): Failed to open
	// '%s'" and returns false when the file cannot be opened for reading.
	[[nodiscard]] bool Open(const char* aFileName);
	void Close();

	// The next line with content into aLine, and the line number raised by
	// one. False (aLine emptied) when the file is not open or at its end.
	bool ReadLine(QC_Str<char>& aLine);
	// The line that the next ReadLine will return, without consuming or
	// counting it. False (aLine emptied) when not open or at the end.
	bool PeekLine(QC_Str<char>& aLine);

	// True when the file is not open or everything has been read.
	bool AtEnd() const;
	bool IsOpen() const;
	// The name given to Open; empty when closed.
	const char* GetFileName() const { return myFileName.GetText(); }
	// The open file's whole content as read at Open (null when closed), and
	// its size.
	const u8* GetFileData() const;
	u32 GetFileSize() const;
	s32 GetLineNumber() const { return myLineNumber; }

	// Splitting a line: a line that begins and ends with '"' is one word
	// (quotes kept) with an empty rest. Otherwise the word ends at the first
	// space or, when there is none, at the first tab; that one character is
	// dropped and everything after it is the rest (further blanks included).
	// Without space or tab the line is one word and the rest is empty. A null
	// line counts as empty. The outputs may not alias the line.
	static void SplitLine(const char* aLine, QC_Str<char>& aWordOut, QC_Str<char>& aRestOut);
	static void GetFirstWord(const char* aLine, QC_Str<char>& aWordOut);
	static void GetRest(const char* aLine, QC_Str<char>& aRestOut);

private:
	bool PrivReadLine(QC_Str<char>& aLine);

	QF_File* myFile;
	QC_IParseErrorSink* myErrorSink;
	QC_Str<char> myFileName;
	s32 myLineNumber;
};

// True when the tool's file is not open or everything has been read.
bool QC_FileAtEnd(const ParseTool& aTool);

// Other names used by callers for the tokenizer and its splitting.
using QC_TextFile = ParseTool;
inline void QC_SplitFirstWord(const char* aLine, QC_Str<char>& aWordOut, QC_Str<char>& aRestOut)
{
	ParseTool::SplitLine(aLine, aWordOut, aRestOut);
}
inline void QC_GetFirstWord(const char* aLine, QC_Str<char>& aWordOut)
{
	ParseTool::GetFirstWord(aLine, aWordOut);
}
inline void QC_GetRestOfLine(const char* aLine, QC_Str<char>& aRestOut)
{
	ParseTool::GetRest(aLine, aRestOut);
}
