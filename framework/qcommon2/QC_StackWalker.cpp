// Frames are found with the unwinder of the C++ runtime (the unwind tables
// of every module, which also lead through a signal handler's frame back
// into the interrupted code) and named with elfutils' libdwfl, which reads
// the symbol tables and the DWARF line tables of the modules on disk. The
// module list is read when the walker is made; a walk that meets an address
// outside every known module reads it once more (a module loaded later).
//
// No separate debug files are searched: the standard search of libdwfl may
// ask a debuginfod server over the network, which a crash must never do.
#include "QC_StackWalker.h"

#include "QC_SignalContext.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <elfutils/libdwfl.h>
#include <sched.h>
#include <unistd.h>
#include <unwind.h>

namespace
{
	// Frames collected before the start frame is found: a signal handler
	// and the walker add a few frames above the ones reported.
	constexpr u32 COLLECT_SIZE = QC_StackWalker::MAX_FRAMES + 64;
	constexpr u32 NAME_SIZE = 1024;
	constexpr u32 LINE_SIZE = 2 * NAME_SIZE + 64;

	struct CollectedFrame
	{
		u64 myAddress;
		u64 myFrameAddress;
		// The address is the instruction itself (the interrupted one), not a
		// return address.
		bool myExactFlag;
	};

	struct Collection
	{
		CollectedFrame myFrames[COLLECT_SIZE];
		u32 myCount;
	};

	_Unwind_Reason_Code PrivCollect(_Unwind_Context* aContext, void* aCollection)
	{
		Collection& collection = *static_cast<Collection*>(aCollection);
		if (collection.myCount >= COLLECT_SIZE)
			return _URC_END_OF_STACK;
		int beforeInstructionFlag = 0;
		_Unwind_Ptr address = _Unwind_GetIPInfo(aContext, &beforeInstructionFlag);
		if (address == 0)
			return _URC_END_OF_STACK;
		CollectedFrame& frame = collection.myFrames[collection.myCount++];
		frame.myAddress = u64(address);
		frame.myFrameAddress = u64(_Unwind_GetCFA(aContext));
		frame.myExactFlag = beforeInstructionFlag != 0;
		return _URC_NO_REASON;
	}

	int PrivNoSeparateDebugInfo(Dwfl_Module*, void**, const char*, Dwarf_Addr, const char*, const char*, GElf_Word, char**)
	{
		return -1;
	}

	char* ourDebugInfoPath = nullptr;
	const Dwfl_Callbacks ourCallbacks = {
		dwfl_linux_proc_find_elf,
		PrivNoSeparateDebugInfo,
		nullptr,
		&ourDebugInfoPath,
	};

	bool PrivReportModules(Dwfl* aDwfl)
	{
		dwfl_report_begin_add(aDwfl);
		bool okFlag = dwfl_linux_proc_report(aDwfl, getpid()) == 0;
		return dwfl_report_end(aDwfl, nullptr, nullptr) == 0 && okFlag;
	}

	const char* PrivBaseName(const char* aPath)
	{
		const char* slash = std::strrchr(aPath, '/');
		return slash ? slash + 1 : aPath;
	}

	std::atomic<QC_StackWalker*> ourWalker{nullptr};
}

QC_StackWalker::QC_StackWalker()
	: myDwfl(dwfl_begin(&ourCallbacks))
	, myBusyFlag(false)
	, myOutput(nullptr)
	, myOutputSize(0)
	, myOutputLength(0)
{
	if (myDwfl && !PrivReportModules(myDwfl))
	{
		dwfl_end(myDwfl);
		myDwfl = nullptr;
	}
	// The unwinder finds its tables on first use; do that now rather than
	// in a crash.
	Collection collection;
	collection.myCount = 0;
	_Unwind_Backtrace(PrivCollect, &collection);
}

QC_StackWalker::~QC_StackWalker()
{
	QC_StackWalker* self = this;
	ourWalker.compare_exchange_strong(self, nullptr);
	if (myDwfl)
		dwfl_end(myDwfl);
}

__attribute__((noinline)) bool QC_StackWalker::WalkStack(char* aOutput, u32 aOutputSize, const ucontext_t* aContext)
{
	if (!aOutput || aOutputSize == 0)
		return false;
	aOutput[0] = 0;
	void* caller = __builtin_return_address(0);

	bool expectedFlag = false;
	bool ownerFlag = myBusyFlag.compare_exchange_strong(expectedFlag, true);
	while (!ownerFlag && !aContext)
	{
		sched_yield();
		expectedFlag = false;
		ownerFlag = myBusyFlag.compare_exchange_weak(expectedFlag, true);
	}

	if (!ownerFlag)
	{
		// Another walk holds the symbols and the walker's cursor: list bare
		// addresses with a cursor of our own.
		Collection collection;
		collection.myCount = 0;
		_Unwind_Backtrace(PrivCollect, &collection);
		u64 start = QC_GetContextInstruction(aContext);
		u32 first = 0;
		while (first < collection.myCount && collection.myFrames[first].myAddress != start)
			++first;
		if (first == collection.myCount)
			first = 0;
		u32 length = 0;
		for (u32 i = first; i < collection.myCount && i - first < MAX_FRAMES; ++i)
		{
			char line[LINE_SIZE];
			s32 lineLength = std::snprintf(line, sizeof(line), "%p (%s): %s: %s\n",
				reinterpret_cast<void*>(collection.myFrames[i].myAddress), "(module-name not available)",
				"(filename not available)", "(function-name not available)");
			if (lineLength < 0 || length + u32(lineLength) >= aOutputSize)
				break;
			std::memcpy(aOutput + length, line, std::size_t(lineLength) + 1);
			length += u32(lineLength);
		}
		return length > 0;
	}

	myOutput = aOutput;
	myOutputSize = aOutputSize;
	myOutputLength = 0;
	PrivWalk(aContext, caller, myDwfl != nullptr);
	bool foundFlag = myOutputLength > 0;
	myOutput = nullptr;
	myOutputSize = 0;
	myBusyFlag.store(false);
	return foundFlag;
}

void QC_StackWalker::PrivWalk(const ucontext_t* aContext, void* aCallerAddress, bool aSymbolsFlag)
{
	Collection collection;
	collection.myCount = 0;
	_Unwind_Backtrace(PrivCollect, &collection);

	u64 start = aContext ? QC_GetContextInstruction(aContext) : u64(reinterpret_cast<std::uintptr_t>(aCallerAddress));
	u32 first = 0;
	while (first < collection.myCount && collection.myFrames[first].myAddress != start)
		++first;
	if (first == collection.myCount)
	{
		// The unwinder did not reach the start: report the interrupted
		// instruction alone rather than the handler's own frames.
		if (aContext)
			PrivDescribe(start, true, aSymbolsFlag);
		return;
	}

	for (u32 i = first; i < collection.myCount && i - first < MAX_FRAMES; ++i)
	{
		const CollectedFrame& frame = collection.myFrames[i];
		if (i > first && frame.myAddress == collection.myFrames[i - 1].myAddress
			&& frame.myFrameAddress == collection.myFrames[i - 1].myFrameAddress)
		{
			OnEngineError("StackWalk64-Endless-Callstack!");
			break;
		}
		PrivDescribe(frame.myAddress, frame.myExactFlag || (aContext && i == first), aSymbolsFlag);
	}
}

void QC_StackWalker::PrivDescribe(u64 aAddress, bool aExactFlag, bool aSymbolsFlag)
{
	Frame frame = {aAddress, nullptr, nullptr, 0, nullptr};
	char moduleName[NAME_SIZE];
	char functionName[NAME_SIZE];
	char sourceFile[NAME_SIZE];
	// A return address points after the call; the call itself is a byte
	// earlier and belongs to the right line and function.
	Dwarf_Addr lookup = aExactFlag ? aAddress : aAddress - 1;

	Dwfl_Module* module = aSymbolsFlag ? dwfl_addrmodule(myDwfl, lookup) : nullptr;
	if (aSymbolsFlag && !module && PrivReportModules(myDwfl))
		module = dwfl_addrmodule(myDwfl, lookup);
	if (module)
	{
		if (const char* name = dwfl_module_info(module, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr))
		{
			std::snprintf(moduleName, sizeof(moduleName), "%s", PrivBaseName(name));
			frame.myModule = moduleName;
		}
		if (const char* symbol = dwfl_module_addrname(module, lookup))
		{
			int status = -1;
			char* demangled = abi::__cxa_demangle(symbol, nullptr, nullptr, &status);
			std::snprintf(functionName, sizeof(functionName), "%s", status == 0 && demangled ? demangled : symbol);
			std::free(demangled);
			frame.myFunction = functionName;
		}
		if (Dwfl_Line* line = dwfl_module_getsrc(module, lookup))
		{
			int lineNumber = 0;
			const char* file = dwfl_lineinfo(line, nullptr, &lineNumber, nullptr, nullptr, nullptr);
			if (file)
			{
				std::snprintf(sourceFile, sizeof(sourceFile), "%s", file);
				frame.mySourceFile = sourceFile;
				frame.mySourceLine = lineNumber;
			}
		}
	}
	FormatFrame(frame);
}

void QC_StackWalker::FormatFrame(const Frame& aFrame)
{
	char line[LINE_SIZE];
	const char* function = aFrame.myFunction ? aFrame.myFunction : "(function-name not available)";
	if (aFrame.mySourceFile)
		std::snprintf(line, sizeof(line), "%s (%d): %s\n", aFrame.mySourceFile, aFrame.mySourceLine, function);
	else
		std::snprintf(line, sizeof(line), "%p (%s): %s: %s\n", reinterpret_cast<void*>(aFrame.myAddress),
			aFrame.myModule ? aFrame.myModule : "(module-name not available)", "(filename not available)", function);
	AppendText(line);
}

void QC_StackWalker::OnEngineError(const char*)
{
}

void QC_StackWalker::AppendText(const char* aText)
{
	if (!myOutput || !aText)
		return;
	std::size_t length = std::strlen(aText);
	if (myOutputLength + length >= myOutputSize)
		return;
	std::memcpy(myOutput + myOutputLength, aText, length + 1);
	myOutputLength += u32(length);
}

QC_StackWalker* QC_CreateStackWalker()
{
	static QC_StackWalker ourProcessWalker;
	QC_StackWalker* walker = &ourProcessWalker;
	ourWalker.store(walker);
	return walker;
}

QC_StackWalker* QC_GetStackWalker()
{
	return ourWalker.load();
}
