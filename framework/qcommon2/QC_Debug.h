// Logging: every line enters through a call-site record (kind, file, function,
// line) and is handed, with a position prefix, to the registered listeners.
// Errors are framed with the last opened files and data members read.
//
// Use the macros: QC_LOG("..."), QC_VERBOSE("...") (only with "debugspam"),
// QC_ERROR("..."). Formats are always literals of the caller: outside text is
// passed as a "%s" argument, never as the format. Any thread may log.
#pragma once

#include "QC_Types.h"

#include <cstdarg>

#define QC_PRINTF_FORMAT(fmtIndex, firstArg) __attribute__((format(printf, fmtIndex, firstArg)))

// The receiver of finished log lines. Listeners may be called from any thread.
class QC_DebugListener
{
public:
	virtual ~QC_DebugListener() {}
	virtual void DebugMessage(const char* aText) = 0;
	// Releases the listener's output; called before deletion at shutdown.
	virtual void Close() = 0;
	// Forces written output to the disk.
	virtual void Flush() = 0;

	// When set the listener receives an error as the bare message only.
	bool mySkipErrorFramingFlag = false;
};

namespace QC_Debug
{
	enum Kind : s32
	{
		KIND_LOG = 0,
		KIND_VERBOSE = 1,
		KIND_ERROR = 2,
	};

	class InternalPosTracer
	{
	public:
		InternalPosTracer(s32 aKind, const char* aSourceFile, const char* aFunction, u32 aLine)
			: myKind(aKind), mySourceFile(aSourceFile), myFunction(aFunction), myLine(aLine) {}

		void operator()(const char* aFormat, ...) const QC_PRINTF_FORMAT(2, 3);

		s32 myKind;
		const char* mySourceFile;
		const char* myFunction;
		u32 myLine;
	};

	void Log(const char* aFormat, ...) QC_PRINTF_FORMAT(1, 2);
	void ReportError(const char* aMessage, const char* aPrefix);
	void Divizizar(const char* aText);

	bool Init(const char* aDebugLogFileName);
	void Shutdown();

	// Registration does not pass ownership while the program runs; Shutdown
	// closes and deletes the listeners still registered (each exactly once).
	bool AddDebugListener(QC_DebugListener* aListener);
	bool AddErrorListener(QC_DebugListener* aListener);
	bool RemoveDebugListener(QC_DebugListener* aListener);
	void FlushAll();

	void NoteFileOpened(const char* aFileName, bool aForWritingFlag, u64 aSize);
	void NoteIceFileOpened(const char* aIceFileName);
	void NoteIceMemberRead(const char* aMemberName);
}

#define QC_LOG(...) ::QC_Debug::InternalPosTracer(::QC_Debug::KIND_LOG, __FILE__, __func__, __LINE__)(__VA_ARGS__)
#define QC_VERBOSE(...) ::QC_Debug::InternalPosTracer(::QC_Debug::KIND_VERBOSE, __FILE__, __func__, __LINE__)(__VA_ARGS__)
#define QC_ERROR(...) ::QC_Debug::InternalPosTracer(::QC_Debug::KIND_ERROR, __FILE__, __func__, __LINE__)(__VA_ARGS__)
