// Logging: every line enters through a call-site record (kind, file, function,
// line) and is handed, with a position prefix "file(line): function(): ", to
// the registered listeners. Errors are framed with the last opened files and
// the data members read most recently.
//
// Use the macros: QC_LOG("..."), QC_VERBOSE("...") (only with "debugspam"),
// QC_ERROR("..."). Formats are always literals of the caller: outside text is
// passed as a "%s" argument, never as the format. Any thread may log, and
// listeners are called on the logging thread.
//
// Listener ownership: registering a listener does not hand it over while the
// program runs, but Shutdown closes and deletes (with delete) every listener
// still registered in either table, exactly once even when it sits in both.
// So register only listeners made with new, and delete yourself only one you
// have taken back with RemoveDebugListener and never registered with
// AddErrorListener (the error table has no removal). A refused registration
// (false) leaves the listener with the caller.
#pragma once

#include "QC_Types.h"

#include <cstdarg>

#define QC_PRINTF_FORMAT(fmtIndex, firstArg) __attribute__((format(printf, fmtIndex, firstArg)))

// The receiver of finished log lines. Listeners may be called from any thread,
// also after their removal has begun (never after RemoveDebugListener returns).
class QC_DebugListener
{
public:
	virtual ~QC_DebugListener() {}
	// One finished line, without line end.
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

	// Room of the fixed texts (terminator included).
	constexpr u32 MESSAGE_SIZE = 16384;
	constexpr u32 LOG_BUFFER_SIZE = 32768;
	constexpr u32 FILE_NAME_SIZE = 256;
	constexpr u32 MEMBER_NAME_SIZE = 512;
	constexpr u32 MEMBER_RING_SIZE = 4;
	constexpr u32 LOG_FILE_NAME_SIZE = 260;
	constexpr u32 MAX_LISTENERS = 32;
	constexpr u32 CHANNEL_COUNT = 10;

	// One call site. The source file's last path component gives the file
	// part (lower-cased); a function text gives its part after the last ':'.
	class InternalPosTracer
	{
	public:
		InternalPosTracer(s32 aKind, const char* aSourceFile, const char* aFunction, u32 aLine)
			: myKind(aKind), mySourceFile(aSourceFile), myFunction(aFunction), myLine(aLine) {}

		// A null format logs the logger's own position instead.
		void operator()(const char* aFormat, ...) const QC_PRINTF_FORMAT(2, 3);

		s32 myKind;
		const char* mySourceFile;
		const char* myFunction;
		u32 myLine;
	};

	// A line without position prefix to the log listeners (formatted in the
	// calling thread's buffer); nothing while no log listener was registered.
	void Log(const char* aFormat, ...) QC_PRINTF_FORMAT(1, 2);
	// Frames an error for the error listeners: the message and its prefix.
	void ReportError(const char* aMessage, const char* aPrefix);
	// A finished text to every active log listener, unchanged.
	void Divizizar(const char* aText);

	// Resets the error context and channels, opens the log file listener when
	// aDebugLogFileName is neither null nor empty, and reads "debugspam";
	// "shhh" is read at the next error report. Parse the option list first.
	// False, with a message on the standard error stream, when the log file
	// cannot be opened; false also when the file listener could not be
	// registered.
	[[nodiscard]] bool Init(const char* aDebugLogFileName);
	// Closes and deletes the listeners still registered, the load-progress
	// listener and the channels, and writes the timing statistics.
	void Shutdown();
	// The debug log's name "<user folder>/Debug/tvn_<computer>_debug.txt".
	// False when it does not fit aNameSize.
	[[nodiscard]] bool MakeDebugLogFileName(const char* aUserFolder, const char* aComputerName, char* aNameOut, u32 aNameSize);

	// False while no log listener has been registered since the start or the
	// last Shutdown: QC_LOG and Log drop their lines then, so work done only
	// to build log lines may be skipped.
	bool IsLogging();

	// Registration keeps one entry per listener and reuses freed entries. False
	// for a null listener and when the table's 32 entries are taken (the
	// refusal is logged as an error).
	[[nodiscard]] bool AddDebugListener(QC_DebugListener* aListener);
	[[nodiscard]] bool AddErrorListener(QC_DebugListener* aListener);
	// Takes the listener out of the log table (not the error table) without
	// deleting it; when it returns, no thread is inside the listener for the
	// log table. Never call it from inside a listener. False only for null.
	bool RemoveDebugListener(QC_DebugListener* aListener);
	// Flush on every error listener, then every log listener, then commits the
	// open channel files to the disk.
	void FlushAll();

	// The "Serious error!" message: broadcast to the log listeners, then shown
	// through the box hook, or written to the error output without one.
	void SeriousErrorBox(const char* aFormat, ...) QC_PRINTF_FORMAT(1, 2);
	// The main window that a box hides while it shows (opaque handle).
	void SetMainWindow(void* aWindow);
	// Shows a box titled aTitle over (hiding) aMainWindow, which may be null.
	typedef void (*SeriousErrorBoxHook)(void* aMainWindow, const char* aTitle, const char* aText);
	// Installed by the platform layer at start-up; null removes it.
	void SetSeriousErrorBoxHook(SeriousErrorBoxHook aHook);

	// Error context, recorded while tracking is on (from Init). The file
	// layer notes every successful open, the data reader every file and
	// member it reads. Names are cut to 255 (files) or 511 (members)
	// characters.
	void NoteFileOpened(const char* aFileName, bool aForWritingFlag, u64 aSize);
	void NoteIceFileOpened(const char* aIceFileName);
	void NoteIceMemberRead(const char* aMemberName);

	// Channel files 0 to 9: a line to an open channel is written, flushed and
	// broadcast to the log listeners; nothing happens on a closed channel.
	void LogToChannel(s32 aChannel, const char* aFormat, ...) QC_PRINTF_FORMAT(2, 3);
	// Opens channel aChannel on aFileName (replacing the file), or closes it
	// for a null name. False when the index is out of range or the file does
	// not open.
	bool SetChannelFile(s32 aChannel, const char* aFileName);

	// The line callback: a formatted line is broadcast and handed to it, and
	// its result returned; 0 without a callback.
	typedef s32 (*LineCallback)(const char* aText);
	s32 LogToCallback(const char* aFormat, ...) QC_PRINTF_FORMAT(1, 2);
	void SetLineCallback(LineCallback aCallback);

	// The load-progress listener receives a line for every file opened for
	// reading, and the texts given to SendLoadProgress, unless the calling
	// thread muted it. The logger owns it: setting another deletes the
	// previous one, and Shutdown deletes it. Set it before other threads log.
	void SetLoadProgressListener(QC_DebugListener* aListener);
	// Sets the calling thread's mute flag; returns the previous one.
	bool SetLoadProgressMuted(bool aMutedFlag);
	void SendLoadProgress(const char* aText);

	// Timing statistics, kept only while a statistics file is named (from
	// SetStatisticsFileName, cleared by Init) and written at Shutdown.
	void AddTiming(const char* aName, s32 aValue);
	void SetStatisticsFileName(const char* aFileName);

	// Copies the debug log to "CRASHLOG_" + its name, in its folder. False
	// without a debug log or when the copy fails. Safe inside a crash handler.
	[[nodiscard]] bool CopyLogAsCrashLog();
}

#define QC_LOG(...) ::QC_Debug::InternalPosTracer(::QC_Debug::KIND_LOG, __FILE__, __func__, __LINE__)(__VA_ARGS__)
#define QC_VERBOSE(...) ::QC_Debug::InternalPosTracer(::QC_Debug::KIND_VERBOSE, __FILE__, __func__, __LINE__)(__VA_ARGS__)
#define QC_ERROR(...) ::QC_Debug::InternalPosTracer(::QC_Debug::KIND_ERROR, __FILE__, __func__, __LINE__)(__VA_ARGS__)
