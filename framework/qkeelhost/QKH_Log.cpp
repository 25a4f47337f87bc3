#include "QKH_Log.h"

#include "QT_Thread.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace
{
	const char* const ourRefusal = "Got logging request for something larger than buffer, refusing to log it";

	const char* const ourDebugLevelNames[] = {
		"Keelhost 0", "Keelhost 1", "Keelhost warning", "Keelhost close", "Keelhost 4",
		"Keelhost 5", "Keelhost socket", "Keelhost 7", "Keelhost grace",
	};

	// The name after the last path separator; empty when there is none.
	const char* FileNamePart(const char* aSourceFile)
	{
		const char* last = nullptr;
		for (const char* at = aSourceFile ? aSourceFile : ""; *at; ++at)
		{
			if (*at == '\\' || *at == '/')
				last = at;
		}
		return last ? last + 1 : "";
	}
}

QKH_LogSink::QKH_LogSink(bool aTimeStampFlag, bool aFileAndLineFlag, s32 aMaxLineLength, const char* const* aLevelNames, s32 aLevelCount)
	: myTimeStampFlag(aTimeStampFlag)
	, myFileAndLineFlag(aFileAndLineFlag)
	, myMaxLineLength(aMaxLineLength)
	, myLevelNames(aLevelNames)
	, myLevelCount(aLevelCount)
{
}

const char* QKH_LogSink::GetLevelName(s32 aLevel) const
{
	if (aLevel < 0 || aLevel >= myLevelCount || !myLevelNames[aLevel])
		return "";
	return myLevelNames[aLevel];
}

QKH_Log& QKH_Log::GetInstance()
{
	// Never destroyed: workers may log until the process ends.
	static QKH_Log* ourInstance = []() {
		QKH_Log* log = new QKH_Log();
		log->AddSink(new QKH_DebugLogSink());
		log->SetLevel(LEVEL_WARNING);
		return log;
	}();
	return *ourInstance;
}

void QKH_Log::Log(s32 aLevel, const char* aSourceFile, s32 aLine, const char* aFormat, ...)
{
	std::vector<char> message(MESSAGE_BUFFER_SIZE);
	va_list args;
	va_start(args, aFormat);
	int length = std::vsnprintf(message.data(), message.size(), aFormat, args);
	va_end(args);
	const char* text = message.data();
	if (length < 0 || u32(length) >= MESSAGE_BUFFER_SIZE)
	{
		text = ourRefusal;
		aLevel = LEVEL_WARNING;
	}
	QT_MutexLock lock(myLock);
	for (s32 i = 0; i < mySinks.Count(); ++i)
		PrivOutput(*mySinks[i], aLevel, aSourceFile, aLine, text);
}

void QKH_Log::AddSink(QKH_LogSink* aSink)
{
	QT_MutexLock lock(myLock);
	mySinks.Add(aSink);
}

void QKH_Log::RemoveSink(QKH_LogSink* aSink)
{
	QT_MutexLock lock(myLock);
	mySinks.Remove(aSink);
}

void QKH_Log::PrivOutput(QKH_LogSink& aSink, s32 aLevel, const char* aSourceFile, s32 aLine, const char* aMessage)
{
	char timeText[41] = "";
	if (aSink.WantsTimeStamp())
	{
		std::time_t now = std::time(nullptr);
		std::tm local;
		if (localtime_r(&now, &local))
			std::strftime(timeText, sizeof(timeText), "%Y-%m-%d %H:%M:%S", &local);
	}
	char fileAndLine[300] = "";
	if (aSink.WantsFileAndLine())
		std::snprintf(fileAndLine, sizeof(fileAndLine), "%s (%d)", FileNamePart(aSourceFile), aLine);

	u32 size = u32(std::strlen(aMessage)) + FRAME_ROOM;
	std::vector<char> line(size, '\0');
	s32 written = aSink.Format(line.data(), size, timeText, QT_GetCurrentThreadId(), aSink.GetLevelName(aLevel), fileAndLine, aMessage);
	if (written < 0)
		written = 0;
	if (u32(written) >= size)
		written = s32(size - 1);
	line[written] = '\0';
	s32 maxLength = aSink.GetMaxLineLength();
	if (maxLength > 4 && maxLength < written)
	{
		line[maxLength] = '\0';
		std::memcpy(&line[maxLength - 3], "...", 3);
	}
	aSink.Output(line.data());
}

QKH_DebugLogSink::QKH_DebugLogSink()
	: QKH_LogSink(false, true, 0, ourDebugLevelNames, s32(QC_ArraySize(ourDebugLevelNames)))
{
}

void QKH_DebugLogSink::Output(const char* aText)
{
	QC_Debug::Log("%s", aText);
}

s32 QKH_DebugLogSink::Format(char* aBuffer, u32 aSize, const char*, u32, const char* aLevelName, const char* aFileAndLine,
	const char* aMessage)
{
	int length = std::snprintf(aBuffer, aSize, "%s: %s: %s", aLevelName, aFileAndLine, aMessage);
	return length < 0 ? 0 : length;
}
