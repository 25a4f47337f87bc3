#include "ParseTool.h"

#include "QC_Debug.h"
#include "QC_StringUtil.h"
#include "QF_File.h"
#include "QT_Mutex.h"

#include <cstring>

namespace
{
	// Room of one line read through QF_File::ReadLine, terminator included.
	constexpr u32 LINE_BUFFER_SIZE = 8192;

	// Sets the process-wide comment-URL switch of the file layer while it
	// lives. Tools reading on several threads share one count, so the switch
	// stays set until the last of them is done, and then gets back the value
	// found by the first.
	class CommentUrlScope
	{
	public:
		CommentUrlScope()
		{
			QT_MutexLock lock(PrivLock());
			if (ourReaderCount++ == 0)
				ourPreviousFlag = QF_File::ourCommentUrlFlag.exchange(true);
		}
		~CommentUrlScope()
		{
			QT_MutexLock lock(PrivLock());
			if (--ourReaderCount == 0)
				QF_File::ourCommentUrlFlag.store(ourPreviousFlag);
		}

	private:
		static QT_Mutex& PrivLock()
		{
			static QT_Mutex ourLock;
			return ourLock;
		}

		static inline s32 ourReaderCount = 0;
		static inline bool ourPreviousFlag = false;
	};
}

ParseTool::ParseTool(QC_IParseErrorSink* anErrorSink)
	: myFile(new QF_File())
	, myErrorSink(anErrorSink)
	, myLineNumber(-1)
{
}

ParseTool::~ParseTool()
{
	Close();
	delete myFile;
}

bool ParseTool::Open(const char* aFileName)
{
	if (IsOpen())
		Close();
	if (!myFile->Open(aFileName, QF_File::MODE_READ))
	{
		char message[1024];
		QC_Format(message, sizeof(message), "ParseTool::Open(): Failed to open '%s'", aFileName ? aFileName : "");
		if (myErrorSink)
			myErrorSink->OnParseError(message);
		else
			QC_ERROR("%s", message);
		return false;
	}
	myFileName = aFileName;
	myLineNumber = -1;
	return true;
}

void ParseTool::Close()
{
	if (myFile->IsOpen())
		myFile->Close();
	myFileName.Clear();
	myLineNumber = -1;
}

bool ParseTool::IsOpen() const
{
	return myFile->IsOpen();
}

const u8* ParseTool::GetFileData() const
{
	return myFile->IsOpen() ? myFile->GetData() : nullptr;
}

u32 ParseTool::GetFileSize() const
{
	return myFile->IsOpen() ? myFile->GetSize() : 0;
}

bool ParseTool::AtEnd() const
{
	return QC_FileAtEnd(*myFile);
}

bool ParseTool::PrivReadLine(QC_Str<char>& aLine)
{
	if (AtEnd())
	{
		aLine.Clear();
		return false;
	}
	char buffer[LINE_BUFFER_SIZE];
	buffer[0] = 0;
	CommentUrlScope urlScope;
	myFile->ReadLine(buffer, sizeof(buffer));
	aLine = buffer;
	// The file layer leaves blanks on a last line that has no line end, and
	// after a peek at that line it no longer skips leading ones: the
	// language drops both on every line.
	aLine.TrimLeft();
	aLine.TrimRight();
	return true;
}

bool ParseTool::ReadLine(QC_Str<char>& aLine)
{
	if (!PrivReadLine(aLine))
		return false;
	++myLineNumber;
	return true;
}

bool ParseTool::PeekLine(QC_Str<char>& aLine)
{
	u32 start = myFile->GetPosition();
	if (!PrivReadLine(aLine))
		return false;
	myFile->Seek(s32(start), 0);
	return true;
}

void ParseTool::SplitLine(const char* aLine, QC_Str<char>& aWordOut, QC_Str<char>& aRestOut)
{
	if (!aLine)
		aLine = "";
	std::size_t length = std::strlen(aLine);
	if (length > 0 && aLine[0] == '"' && aLine[length - 1] == '"')
	{
		aWordOut = aLine;
		aRestOut.Clear();
		return;
	}
	const char* separator = std::strchr(aLine, ' ');
	if (!separator)
		separator = std::strchr(aLine, '\t');
	if (!separator)
	{
		aWordOut = aLine;
		aRestOut.Clear();
		return;
	}
	aWordOut = QC_Str<char>::FromSpan(aLine, s32(separator - aLine));
	aRestOut = separator + 1;
}

void ParseTool::GetFirstWord(const char* aLine, QC_Str<char>& aWordOut)
{
	QC_Str<char> rest;
	SplitLine(aLine, aWordOut, rest);
}

void ParseTool::GetRest(const char* aLine, QC_Str<char>& aRestOut)
{
	QC_Str<char> word;
	SplitLine(aLine, word, aRestOut);
}

bool QC_FileAtEnd(const ParseTool& aTool)
{
	return aTool.AtEnd();
}
