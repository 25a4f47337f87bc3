// The Keelhost library's own leveled log: a line is formatted once on the
// calling thread and handed to each sink, which adds its own frame (time,
// thread, level name, file and line) and writes it out.
//
// Callers compare the level first (QKH_LOG does): a line of level L is
// produced only when the threshold is at least L. The library's levels: 2
// warnings, 3 a connection closing, 6 socket and connection life cycle, 8 a
// connection passing its grace check. The process's log starts with one
// sink, QKH_DebugLogSink, that hands lines to the framework's log, and the
// threshold 2, so warnings reach the debug log.
//
// Sinks are called from any thread that logs, one line at a time (under
// the log's lock, so RemoveSink returns only once no line is on its way to
// the sink). The log does not own the sinks added to it; they must outlive
// it or be removed first.
#pragma once

#include "QKH_HybridArray.h"

#include "QC_Debug.h"
#include "QC_Types.h"
#include "QT_Mutex.h"

#include <atomic>
#include <cstdarg>

class QKH_LogSink
{
public:
	// aLevelNames: one text per level number, aLevelCount of them (kept, not
	// copied). aMaxLineLength above 4 cuts longer lines, ending them in "...".
	QKH_LogSink(bool aTimeStampFlag, bool aFileAndLineFlag, s32 aMaxLineLength, const char* const* aLevelNames, s32 aLevelCount);
	virtual ~QKH_LogSink() {}

	virtual void Output(const char* aText) = 0;
	// Fills aBuffer (aSize bytes) with the framed line; the length written.
	virtual s32 Format(char* aBuffer, u32 aSize, const char* aTimeText, u32 aThreadId, const char* aLevelName,
		const char* aFileAndLine, const char* aMessage) = 0;

	bool WantsTimeStamp() const { return myTimeStampFlag; }
	bool WantsFileAndLine() const { return myFileAndLineFlag; }
	s32 GetMaxLineLength() const { return myMaxLineLength; }
	// The level's name, or "" for a level without one.
	const char* GetLevelName(s32 aLevel) const;

private:
	bool myTimeStampFlag;
	bool myFileAndLineFlag;
	s32 myMaxLineLength;
	const char* const* myLevelNames;
	s32 myLevelCount;
};

class QKH_Log
{
public:
	static constexpr u32 MESSAGE_BUFFER_SIZE = 32768;
	// Room a sink gets beyond the message for its frame.
	static constexpr u32 FRAME_ROOM = 150;
	static constexpr s32 LEVEL_WARNING = 2;

	// The process's log, with its debug-log sink.
	static QKH_Log& GetInstance();

	// A log without sinks and with threshold 0.
	QKH_Log() = default;
	QKH_Log(const QKH_Log&) = delete;
	QKH_Log& operator=(const QKH_Log&) = delete;

	s32 GetLevel() const { return myLevel.load(std::memory_order_relaxed); }
	void SetLevel(s32 aLevel) { myLevel.store(aLevel, std::memory_order_relaxed); }
	void AddSink(QKH_LogSink* aSink);
	void RemoveSink(QKH_LogSink* aSink);

	// A message that needs more than 32767 characters becomes the refusal
	// "Got logging request for something larger than buffer, refusing to log
	// it" at level 2.
	void Log(s32 aLevel, const char* aSourceFile, s32 aLine, const char* aFormat, ...) QC_PRINTF_FORMAT(5, 6);

private:
	void PrivOutput(QKH_LogSink& aSink, s32 aLevel, const char* aSourceFile, s32 aLine, const char* aMessage);

	QT_Mutex myLock;
	QKH_HybridArray<QKH_LogSink*, 2> mySinks;
	std::atomic<s32> myLevel{0};
};

// Hands each line to the framework's log, framed "<level>: <file> (<line>):
// <message>" without a time stamp (the framework's log has its own).
class QKH_DebugLogSink : public QKH_LogSink
{
public:
	QKH_DebugLogSink();
	void Output(const char* aText) override;
	s32 Format(char* aBuffer, u32 aSize, const char* aTimeText, u32 aThreadId, const char* aLevelName,
		const char* aFileAndLine, const char* aMessage) override;
};

#define QKH_LOG(aLevel, ...)                                                \
	do                                                                      \
	{                                                                       \
		QKH_Log& qkhLog = QKH_Log::GetInstance();                           \
		if (qkhLog.GetLevel() >= (aLevel))                                  \
			qkhLog.Log((aLevel), __FILE__, __LINE__, __VA_ARGS__);          \
	} while (false)
