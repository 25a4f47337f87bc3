// The logger. Walking a listener table takes no lock: a walker raises the
// table's busy counter, reads the count and the entries, and lowers it again.
// Registration, removal, shutdown and the load-progress bookkeeping take the
// listener lock; removal and shutdown first clear the active flags and then
// wait for the busy counters to reach 0, so no thread is inside a listener
// once it is released.
#include "QC_Debug.h"

#include "QC_CommandLine.h"
#include "QC_FileDebugListener.h"
#include "QC_StringUtil.h"
#include "QC_XmlErrorLog.h"
#include "QF_FullTransfer.h"
#include "QT_Mutex.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace
{
	using namespace QC_Debug;

	constexpr u32 FILE_PART_SIZE = 512;
	constexpr u32 PREFIX_SIZE = 4096;
	constexpr u32 BOX_TEXT_SIZE = 4096;
	constexpr u32 CONTEXT_LINE_SIZE = 600;
	constexpr u32 MEMBER_LINE_SIZE = 2048;
	// A line of recently read members is sent once it is longer than this.
	constexpr std::size_t MEMBER_LINE_LIMIT = 120;

	static_assert(QC_XmlErrorLog::MEMBER_COUNT == MEMBER_RING_SIZE, "the XML error log lists the whole member ring");

	const char* const ERROR_START = "***************  ERROR START *************";
	const char* const ERROR_END = "***************  ERROR END ***************\n";

	// Each entry, each count and each busy counter on its own cache line, so
	// that logging threads do not contend.
	struct alignas(64) ListenerEntry
	{
		std::atomic<QC_DebugListener*> myListener{nullptr};
		std::atomic<s32> myActive{0};
	};

	struct ListenerTable
	{
		ListenerEntry myEntries[MAX_LISTENERS];
		alignas(64) std::atomic<s32> myCount{0};
		alignas(64) std::atomic<s32> myBusy{0};
	};

	constinit ListenerTable ourLogTable;
	constinit ListenerTable ourErrorTable;

	// Error context. The texts are written without a lock; their last byte
	// is never written with anything but the terminator.
	constinit std::atomic<bool> ourTrackingFlag{false};
	char ourLastFile[FILE_NAME_SIZE];
	char ourLastIceFile[FILE_NAME_SIZE];
	char ourMembers[MEMBER_RING_SIZE][MEMBER_NAME_SIZE];
	constinit std::atomic<u32> ourMemberCounter{0};
	char ourLogFileName[LOG_FILE_NAME_SIZE];

	constinit std::atomic<bool> ourVerboseFlag{false};
	// "shhh": -1 until the first error report reads it.
	constinit std::atomic<s32> ourSilence{-1};
	constinit std::atomic<void*> ourMainWindow{nullptr};
	constinit std::atomic<SeriousErrorBoxHook> ourBoxHook{nullptr};
	constinit std::atomic<LineCallback> ourLineCallback{nullptr};
	constinit std::atomic<std::FILE*> ourChannels[CHANNEL_COUNT] = {};
	constinit std::atomic<QC_DebugListener*> ourProgressListener{nullptr};

	thread_local bool ourProgressMutedFlag = false;
	thread_local char ourLogBuffer[LOG_BUFFER_SIZE];

	// Open counts per file name and byte totals; guarded by the listener lock.
	struct FileOpenRecord
	{
		std::unordered_map<std::string, s32> myOpenCounts;
		u64 myAllBytes = 0;
		u64 myFirstOpenBytes = 0;
	};

	struct TimingEntry
	{
		std::string myName;
		s32 myCount;
		s32 mySum;
		s32 myMaximum;
		s32 myMinimum;
	};

	// Guarded by the statistics lock.
	struct Statistics
	{
		std::string myFileName;
		std::vector<TimingEntry> myEntries;
	};

	QT_Mutex& PrivListenerLock()
	{
		static QT_Mutex ourMutex;
		return ourMutex;
	}

	QT_Mutex& PrivStatisticsLock()
	{
		static QT_Mutex ourMutex;
		return ourMutex;
	}

	FileOpenRecord& PrivFileOpens()
	{
		static FileOpenRecord ourRecord;
		return ourRecord;
	}

	Statistics& PrivStatistics()
	{
		static Statistics ourStatistics;
		return ourStatistics;
	}

	// Holds a table's busy counter raised for a scope.
	class TableWalk
	{
	public:
		explicit TableWalk(ListenerTable& aTable) : myTable(aTable) { myTable.myBusy.fetch_add(1); }
		~TableWalk() { myTable.myBusy.fetch_sub(1); }
		TableWalk(const TableWalk&) = delete;
		TableWalk& operator=(const TableWalk&) = delete;

	private:
		ListenerTable& myTable;
	};

	// Calls aCall on every active listener of the table, in table order.
	template <typename Call>
	void PrivForEachActive(ListenerTable& aTable, Call aCall)
	{
		TableWalk walk(aTable);
		s32 count = aTable.myCount.load();
		for (s32 i = 0; i < count; ++i)
		{
			ListenerEntry& entry = aTable.myEntries[i];
			if (!entry.myActive.load())
				continue;
			if (QC_DebugListener* listener = entry.myListener.load())
				aCall(listener);
		}
	}

	void PrivWaitUntilIdle(ListenerTable& aTable)
	{
		while (aTable.myBusy.load() != 0)
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}

	// The file name of a source path, lower-cased: the text after the last
	// '/' or '\', or nothing when that text has no extension.
	void PrivFilePart(const char* aPath, char (&aPartOut)[FILE_PART_SIZE])
	{
		aPartOut[0] = 0;
		if (!aPath)
			return;
		const char* name = aPath;
		for (const char* at = aPath; *at; ++at)
			if (*at == '/' || *at == '\\')
				name = at + 1;
		const char* dot = std::strrchr(name, '.');
		if (!dot || dot[1] == 0)
			return;
		std::snprintf(aPartOut, FILE_PART_SIZE, "%s", name);
		for (char* at = aPartOut; *at; ++at)
			*at = QC_LowerAscii(*at);
	}

	bool PrivIsSilenced()
	{
		s32 silence = ourSilence.load(std::memory_order_relaxed);
		if (silence < 0)
		{
			silence = QC_CommandLine::IsPresent("shhh") ? 1 : 0;
			ourSilence.store(silence, std::memory_order_relaxed);
		}
		return silence != 0;
	}

	void PrivToFramedListeners(const char* aText)
	{
		PrivForEachActive(ourErrorTable, [aText](QC_DebugListener* aListener) {
			if (!aListener->mySkipErrorFramingFlag)
				aListener->DebugMessage(aText);
		});
	}

	bool PrivAddListener(ListenerTable& aTable, QC_DebugListener* aListener)
	{
		if (!aListener)
			return false;
		QT_MutexLock lock(PrivListenerLock());
		s32 count = aTable.myCount.load();
		for (s32 i = 0; i < count; ++i)
		{
			ListenerEntry& entry = aTable.myEntries[i];
			if (entry.myListener.load() == aListener)
			{
				entry.myActive.store(1);
				return true;
			}
		}
		for (s32 i = 0; i < count; ++i)
		{
			ListenerEntry& entry = aTable.myEntries[i];
			if (!entry.myListener.load())
			{
				entry.myListener.store(aListener);
				entry.myActive.store(1);
				return true;
			}
		}
		if (count >= s32(MAX_LISTENERS))
		{
			lock.Unlock();
			QC_ERROR("QC_Debug: the listener table is full (%u entries); listener refused", MAX_LISTENERS);
			return false;
		}
		// The entry is complete before the count lets walkers see it.
		aTable.myEntries[count].myListener.store(aListener);
		aTable.myEntries[count].myActive.store(1);
		aTable.myCount.store(count + 1);
		return true;
	}

	void PrivCloseChannels()
	{
		for (std::atomic<std::FILE*>& channel : ourChannels)
			if (std::FILE* file = channel.exchange(nullptr))
				std::fclose(file);
	}

	void PrivWriteStatistics()
	{
		QT_MutexLock lock(PrivStatisticsLock());
		Statistics& statistics = PrivStatistics();
		if (!statistics.myFileName.empty() && !statistics.myEntries.empty())
		{
			std::FILE* file = std::fopen(statistics.myFileName.c_str(), "wb");
			if (!file)
				QC_ERROR("Could not write the statistics file %s", statistics.myFileName.c_str());
			else
			{
				QC_FileDebugListener::WriteLine(file, "      NumberOf        Average            Min            Max, Statistics variable");
				for (const TimingEntry& entry : statistics.myEntries)
				{
					char line[LOG_BUFFER_SIZE];
					std::snprintf(line, sizeof(line), "%14d,%14d,%14d,%14d, %s", entry.myCount, entry.mySum / entry.myCount,
						entry.myMinimum, entry.myMaximum, entry.myName.c_str());
					QC_FileDebugListener::WriteLine(file, line);
				}
				std::fclose(file);
			}
		}
		statistics.myEntries.clear();
	}

	bool PrivCopyFile(const char* aSource, const char* aTarget)
	{
		int source = open(aSource, O_RDONLY | O_CLOEXEC);
		if (source < 0)
			return false;
		int target = open(aTarget, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
		if (target < 0)
		{
			close(source);
			return false;
		}
		bool okFlag = true;
		char buffer[4096];
		for (;;)
		{
			ssize_t got = read(source, buffer, sizeof(buffer));
			if (got < 0 && errno == EINTR)
				continue;
			if (got <= 0)
			{
				okFlag = got == 0;
				break;
			}
			if (!QF_WriteFully(target, buffer, u64(got)))
			{
				okFlag = false;
				break;
			}
		}
		close(source);
		if (close(target) != 0)
			okFlag = false;
		return okFlag;
	}
}

void QC_Debug::InternalPosTracer::operator()(const char* aFormat, ...) const
{
	if (!aFormat)
	{
		char ownFile[FILE_PART_SIZE];
		PrivFilePart(__FILE__, ownFile);
		Log("%s(%u): %s()", ownFile, u32(__LINE__), "operator ()");
		return;
	}
	bool errorFlag = myKind == KIND_ERROR;
	bool lineFlag = myKind == KIND_LOG || (myKind == KIND_VERBOSE && ourVerboseFlag.load(std::memory_order_relaxed));
	if (!errorFlag && (!lineFlag || !IsLogging()))
		return;

	char filePart[FILE_PART_SIZE];
	PrivFilePart(mySourceFile, filePart);
	char prefix[PREFIX_SIZE];
	const char* function = myFunction ? myFunction : "";
	if (function[0])
	{
		const char* colon = std::strrchr(function, ':');
		std::snprintf(prefix, sizeof(prefix), "%s(%u): %s(): ", filePart, myLine, colon ? colon + 1 : function);
	}
	else
		std::snprintf(prefix, sizeof(prefix), "%s(%u): ", filePart, myLine);

	va_list args;
	va_start(args, aFormat);
	if (errorFlag)
	{
		std::size_t length = std::strlen(prefix);
		std::snprintf(prefix + length, sizeof(prefix) - length, "Error ");
		char message[MESSAGE_SIZE];
		std::vsnprintf(message, MESSAGE_SIZE, aFormat, args);
		va_end(args);
		ReportError(message, prefix);
		return;
	}
	char line[MESSAGE_SIZE];
	std::size_t length = std::size_t(std::snprintf(line, sizeof(line), "%s", prefix));
	if (length >= sizeof(line))
		length = sizeof(line) - 1;
	std::vsnprintf(line + length, sizeof(line) - length, aFormat, args);
	va_end(args);
	Divizizar(line);
}

bool QC_Debug::IsLogging()
{
	return ourLogTable.myCount.load(std::memory_order_relaxed) != 0;
}

void QC_Debug::Log(const char* aFormat, ...)
{
	if (!aFormat || !IsLogging())
		return;
	va_list args;
	va_start(args, aFormat);
	std::vsnprintf(ourLogBuffer, LOG_BUFFER_SIZE, aFormat, args);
	va_end(args);
	Divizizar(ourLogBuffer);
}

void QC_Debug::ReportError(const char* aMessage, const char* aPrefix)
{
	TableWalk walk(ourErrorTable);
	if (!aMessage)
		aMessage = "";
	if (!aPrefix)
		aPrefix = "";

	char message[LOG_BUFFER_SIZE];
	bool cinematicsFlag = std::strncmp(aMessage, "ARTTEAM", 7) == 0
		&& (QC_StrStrI(aMessage, "cutscenes") || QC_StrStrI(aMessage, "cinematics"));
	if (cinematicsFlag)
		std::snprintf(message, sizeof(message), "CINTEAM%s", aMessage + 7);
	else
		std::snprintf(message, sizeof(message), "%s", aMessage);

	if (PrivIsSilenced())
		return;

	char fullLine[LOG_BUFFER_SIZE];
	std::snprintf(fullLine, sizeof(fullLine), "%s%s", aPrefix, message);
	char iceLine[CONTEXT_LINE_SIZE];
	std::snprintf(iceLine, sizeof(iceLine), "Last opened Ice File: %.512s", ourLastIceFile);
	char fileLine[CONTEXT_LINE_SIZE];
	std::snprintf(fileLine, sizeof(fileLine), "Last opened file: %.512s", ourLastFile);

	PrivForEachActive(ourErrorTable, [&](QC_DebugListener* aListener) {
		if (aListener->mySkipErrorFramingFlag)
		{
			aListener->DebugMessage(message);
			return;
		}
		aListener->DebugMessage(ERROR_START);
		aListener->DebugMessage(fullLine);
		aListener->DebugMessage(iceLine);
		aListener->DebugMessage(fileLine);
		aListener->DebugMessage("\tRecently accessed Ice members:");
	});

	// The ring from the latest member on, in slot order.
	char memberLine[MEMBER_LINE_SIZE] = "\t";
	u32 latest = ourMemberCounter.load() % MEMBER_RING_SIZE;
	for (u32 i = 0; i < MEMBER_RING_SIZE; ++i)
	{
		const char* member = ourMembers[(latest + i) % MEMBER_RING_SIZE];
		std::size_t length = std::strlen(memberLine);
		std::snprintf(memberLine + length, sizeof(memberLine) - length, "%.512s, ", member);
		if (std::strlen(memberLine) > MEMBER_LINE_LIMIT)
		{
			PrivToFramedListeners(memberLine);
			std::snprintf(memberLine, sizeof(memberLine), "\t");
		}
	}
	PrivToFramedListeners(memberLine);
	PrivToFramedListeners(ERROR_END);

	if (QC_XmlErrorLog::IsOpen())
	{
		const char* latestFirst[MEMBER_RING_SIZE];
		for (u32 i = 0; i < MEMBER_RING_SIZE; ++i)
			latestFirst[i] = ourMembers[(latest + MEMBER_RING_SIZE - i) % MEMBER_RING_SIZE];
		QC_XmlErrorLog::Report(message, aPrefix, iceLine, fileLine, latestFirst);
	}
}

void QC_Debug::Divizizar(const char* aText)
{
	if (!aText)
		return;
	PrivForEachActive(ourLogTable, [aText](QC_DebugListener* aListener) { aListener->DebugMessage(aText); });
}

bool QC_Debug::Init(const char* aDebugLogFileName)
{
	for (char* member : ourMembers)
		member[0] = 0;
	ourMemberCounter.store(0);
	ourLastFile[0] = 0;
	ourLastIceFile[0] = 0;
	ourTrackingFlag.store(true);
	{
		QT_MutexLock lock(PrivStatisticsLock());
		PrivStatistics().myFileName.clear();
	}
	PrivCloseChannels();
	ourSilence.store(-1);
	ourLogFileName[0] = 0;

	if (aDebugLogFileName && aDebugLogFileName[0])
	{
		QC_FileDebugListener* listener = new QC_FileDebugListener(aDebugLogFileName);
		if (!listener->IsOpen())
		{
			// No listener exists yet that could carry the message.
			std::fprintf(stderr, "QC_Debug::Init: the debug log '%s' cannot be opened\n", aDebugLogFileName);
			delete listener;
			return false;
		}
		std::snprintf(ourLogFileName, sizeof(ourLogFileName), "%.*s", int(sizeof(ourLogFileName) - 1), listener->GetFileName());
		if (!AddDebugListener(listener))
		{
			delete listener;
			return false;
		}
		if (!AddErrorListener(listener))
		{
			RemoveDebugListener(listener);
			delete listener;
			return false;
		}
	}
	ourVerboseFlag.store(QC_CommandLine::IsPresent("debugspam"));
	return true;
}

void QC_Debug::Shutdown()
{
	QT_MutexLock lock(PrivListenerLock());

	// Every registered listener once, log table first; then no walker may
	// reach them any more before they are deleted.
	QC_DebugListener* doomed[2 * MAX_LISTENERS];
	u32 doomedCount = 0;
	auto collect = [&](ListenerTable& aTable) {
		s32 count = aTable.myCount.load();
		for (s32 i = 0; i < count; ++i)
		{
			ListenerEntry& entry = aTable.myEntries[i];
			QC_DebugListener* listener = entry.myListener.load();
			bool activeFlag = entry.myActive.exchange(0) != 0;
			if (!listener || !activeFlag)
				continue;
			bool knownFlag = false;
			for (u32 k = 0; k < doomedCount; ++k)
				knownFlag = knownFlag || doomed[k] == listener;
			if (!knownFlag)
				doomed[doomedCount++] = listener;
		}
	};
	collect(ourLogTable);
	collect(ourErrorTable);
	PrivWaitUntilIdle(ourLogTable);
	PrivWaitUntilIdle(ourErrorTable);
	for (ListenerTable* table : {&ourLogTable, &ourErrorTable})
	{
		for (ListenerEntry& entry : table->myEntries)
			entry.myListener.store(nullptr);
		table->myCount.store(0);
	}
	for (u32 k = 0; k < doomedCount; ++k)
	{
		doomed[k]->Close();
		delete doomed[k];
	}

	delete ourProgressListener.exchange(nullptr);
	FileOpenRecord& opens = PrivFileOpens();
	opens.myOpenCounts.clear();
	opens.myAllBytes = 0;
	opens.myFirstOpenBytes = 0;
	PrivCloseChannels();
	lock.Unlock();
	PrivWriteStatistics();
}

bool QC_Debug::MakeDebugLogFileName(const char* aUserFolder, const char* aComputerName, char* aNameOut, u32 aNameSize)
{
	if (!aUserFolder || !aComputerName || !aNameOut || aNameSize == 0)
		return false;
	int length = std::snprintf(aNameOut, aNameSize, "%s/Debug/tvn_%s_debug.txt", aUserFolder, aComputerName);
	return length >= 0 && u32(length) < aNameSize;
}

bool QC_Debug::AddDebugListener(QC_DebugListener* aListener)
{
	return PrivAddListener(ourLogTable, aListener);
}

bool QC_Debug::AddErrorListener(QC_DebugListener* aListener)
{
	return PrivAddListener(ourErrorTable, aListener);
}

bool QC_Debug::RemoveDebugListener(QC_DebugListener* aListener)
{
	if (!aListener)
		return false;
	QT_MutexLock lock(PrivListenerLock());
	s32 count = ourLogTable.myCount.load();
	for (s32 i = 0; i < count; ++i)
	{
		ListenerEntry& entry = ourLogTable.myEntries[i];
		if (entry.myListener.load() != aListener)
			continue;
		entry.myActive.store(0);
		PrivWaitUntilIdle(ourLogTable);
		entry.myListener.store(nullptr);
	}
	return true;
}

void QC_Debug::FlushAll()
{
	PrivForEachActive(ourErrorTable, [](QC_DebugListener* aListener) { aListener->Flush(); });
	PrivForEachActive(ourLogTable, [](QC_DebugListener* aListener) { aListener->Flush(); });
	for (std::atomic<std::FILE*>& channel : ourChannels)
		QC_FileDebugListener::Commit(channel.load());
}

void QC_Debug::SeriousErrorBox(const char* aFormat, ...)
{
	char text[BOX_TEXT_SIZE] = "";
	if (aFormat)
	{
		va_list args;
		va_start(args, aFormat);
		std::vsnprintf(text, sizeof(text), aFormat, args);
		va_end(args);
	}
	Divizizar(text);
	if (SeriousErrorBoxHook hook = ourBoxHook.load())
		hook(ourMainWindow.load(), "Serious error!", text);
	else
		std::fprintf(stderr, "Serious error!\n%s\n", text);
}

void QC_Debug::SetMainWindow(void* aWindow)
{
	ourMainWindow.store(aWindow);
}

void QC_Debug::SetSeriousErrorBoxHook(SeriousErrorBoxHook aHook)
{
	ourBoxHook.store(aHook);
}

void QC_Debug::NoteFileOpened(const char* aFileName, bool aForWritingFlag, u64 aSize)
{
	if (!aFileName || !ourTrackingFlag.load(std::memory_order_relaxed))
		return;
	std::snprintf(ourLastFile, sizeof(ourLastFile), "%s", aFileName);
	if (aForWritingFlag || ourProgressMutedFlag || !ourProgressListener.load())
		return;

	QT_MutexLock lock(PrivListenerLock());
	QC_DebugListener* listener = ourProgressListener.load();
	if (!listener)
		return;
	std::string name = aFileName;
	for (char& c : name)
		c = c == '\\' ? '/' : QC_LowerAscii(c);
	FileOpenRecord& opens = PrivFileOpens();
	if (opens.myOpenCounts.empty())
		opens.myOpenCounts.reserve(4711);
	s32 openCount = ++opens.myOpenCounts[name];
	opens.myAllBytes += aSize;
	if (openCount == 1)
		opens.myFirstOpenBytes += aSize;

	char sizeText[64];
	if (aSize >= 1000000)
		std::snprintf(sizeText, sizeof(sizeText), "%3d.%03d.%03d", s32(aSize / 1000000), s32(aSize / 1000 % 1000), s32(aSize % 1000));
	else if (aSize >= 1000)
		std::snprintf(sizeText, sizeof(sizeText), "    %3d.%03d", s32(aSize / 1000), s32(aSize % 1000));
	else
		std::snprintf(sizeText, sizeof(sizeText), "        %3d", s32(aSize));
	char line[MESSAGE_SIZE];
	std::snprintf(line, sizeof(line), "FileOpen(%3d)(%4dM,%5dM): %s bytes in %4d millis - %s", openCount,
		s32(opens.myFirstOpenBytes >> 20), s32(opens.myAllBytes >> 20), sizeText, 0, name.c_str());
	listener->DebugMessage(line);
}

void QC_Debug::NoteIceFileOpened(const char* aIceFileName)
{
	if (aIceFileName && ourTrackingFlag.load(std::memory_order_relaxed))
		std::snprintf(ourLastIceFile, sizeof(ourLastIceFile), "%s", aIceFileName);
}

void QC_Debug::NoteIceMemberRead(const char* aMemberName)
{
	if (!aMemberName || !ourTrackingFlag.load(std::memory_order_relaxed))
		return;
	u32 slot = (ourMemberCounter.fetch_add(1) + 1) % MEMBER_RING_SIZE;
	std::snprintf(ourMembers[slot], MEMBER_NAME_SIZE, "%.511s", aMemberName);
}

void QC_Debug::LogToChannel(s32 aChannel, const char* aFormat, ...)
{
	if (aChannel < 0 || aChannel >= s32(CHANNEL_COUNT) || !aFormat)
		return;
	std::FILE* file = ourChannels[aChannel].load();
	if (!file)
		return;
	char text[LOG_BUFFER_SIZE];
	va_list args;
	va_start(args, aFormat);
	std::vsnprintf(text, sizeof(text), aFormat, args);
	va_end(args);
	QC_FileDebugListener::WriteLine(file, text);
	std::fflush(file);
	Divizizar(text);
}

bool QC_Debug::SetChannelFile(s32 aChannel, const char* aFileName)
{
	if (aChannel < 0 || aChannel >= s32(CHANNEL_COUNT))
		return false;
	std::FILE* file = nullptr;
	if (aFileName)
	{
		file = std::fopen(aFileName, "wb");
		if (!file)
		{
			QC_ERROR("Could not open the channel file %s", aFileName);
			return false;
		}
	}
	if (std::FILE* previous = ourChannels[aChannel].exchange(file))
		std::fclose(previous);
	return true;
}

s32 QC_Debug::LogToCallback(const char* aFormat, ...)
{
	LineCallback callback = ourLineCallback.load();
	if (!callback || !aFormat)
		return 0;
	char text[LOG_BUFFER_SIZE];
	va_list args;
	va_start(args, aFormat);
	std::vsnprintf(text, sizeof(text), aFormat, args);
	va_end(args);
	Divizizar(text);
	return callback(text);
}

void QC_Debug::SetLineCallback(LineCallback aCallback)
{
	ourLineCallback.store(aCallback);
}

void QC_Debug::SetLoadProgressListener(QC_DebugListener* aListener)
{
	QT_MutexLock lock(PrivListenerLock());
	QC_DebugListener* previous = ourProgressListener.exchange(aListener);
	if (previous && previous != aListener)
		delete previous;
}

bool QC_Debug::SetLoadProgressMuted(bool aMutedFlag)
{
	bool previousFlag = ourProgressMutedFlag;
	ourProgressMutedFlag = aMutedFlag;
	return previousFlag;
}

void QC_Debug::SendLoadProgress(const char* aText)
{
	if (!aText || ourProgressMutedFlag || !ourProgressListener.load())
		return;
	QT_MutexLock lock(PrivListenerLock());
	if (QC_DebugListener* listener = ourProgressListener.load())
		listener->DebugMessage(aText);
}

void QC_Debug::AddTiming(const char* aName, s32 aValue)
{
	if (!aName)
		return;
	QT_MutexLock lock(PrivStatisticsLock());
	Statistics& statistics = PrivStatistics();
	if (statistics.myFileName.empty())
		return;
	for (TimingEntry& entry : statistics.myEntries)
	{
		if (entry.myName != aName)
			continue;
		entry.myCount += 1;
		entry.mySum = s32(u32(entry.mySum) + u32(aValue));
		if (aValue > entry.myMaximum)
			entry.myMaximum = aValue;
		if (aValue < entry.myMinimum)
			entry.myMinimum = aValue;
		return;
	}
	statistics.myEntries.push_back(TimingEntry{aName, 1, aValue, aValue, aValue});
}

void QC_Debug::SetStatisticsFileName(const char* aFileName)
{
	QT_MutexLock lock(PrivStatisticsLock());
	PrivStatistics().myFileName = aFileName ? aFileName : "";
}

bool QC_Debug::CopyLogAsCrashLog()
{
	if (!ourLogFileName[0])
		return false;
	char source[LOG_FILE_NAME_SIZE];
	std::snprintf(source, sizeof(source), "%s", ourLogFileName);
	for (char* at = source; *at; ++at)
		if (*at == '\\')
			*at = '/';
	const char* slash = std::strrchr(source, '/');
	std::size_t folderLength = slash ? std::size_t(slash - source) + 1 : 0;
	char target[LOG_FILE_NAME_SIZE + 16];
	std::snprintf(target, sizeof(target), "%.*sCRASHLOG_%s", int(folderLength), source, source + folderLength);
	return PrivCopyFile(source, target);
}
