// Stack traces for assertion and crash reports. A walk lists the frames of
// the calling thread, from the caller of WalkStack on or, inside a crash
// signal handler, from the interrupted instruction (the handler's saved
// context) on, at most 64 frames, one line per frame:
//
//   "<source file> (<line>): <function>\n"                when the source is known
//   "<address> (<module>): (filename not available): <function>\n"   otherwise
//
// with "(module-name not available)" and "(function-name not available)" for
// what is unknown. Names come from the symbol tables and debug sections of
// the loaded files themselves; nothing is fetched from elsewhere.
//
// One walker serves the process (QC_CreateStackWalker), and it lives until
// static destruction. Walks follow one another: a walk for the calling thread
// waits for a running one; a walk with a crash context never waits, and
// lists bare addresses when another walk is running.
#pragma once

#include "QC_Types.h"

#include <atomic>

struct Dwfl;
struct ucontext_t;

class QC_StackWalker
{
public:
	static constexpr u32 OUTPUT_SIZE = 8192;
	static constexpr u32 MAX_FRAMES = 64;

	// What is known of one frame; unknown texts are null.
	struct Frame
	{
		u64 myAddress;
		const char* myModule;
		const char* mySourceFile;
		s32 mySourceLine;
		const char* myFunction;
	};

	// Prepares the symbols of the loaded modules.
	QC_StackWalker();
	virtual ~QC_StackWalker();
	QC_StackWalker(const QC_StackWalker&) = delete;
	QC_StackWalker& operator=(const QC_StackWalker&) = delete;

	// Clears aOutput (aOutputSize bytes, terminator included) and writes the
	// frame lines into it; a line goes in only when it fits whole. aContext is
	// the ucontext_t a signal handler received, or null. False when no frame
	// was found.
	bool WalkStack(char* aOutput, u32 aOutputSize, const ucontext_t* aContext);

protected:
	// One frame: formats its line and appends it.
	virtual void FormatFrame(const Frame& aFrame);
	// A fault of the walk itself (an endless call stack); ignored.
	virtual void OnEngineError(const char* aText);
	// Appends aText to the output when it fits whole.
	virtual void AppendText(const char* aText);

private:
	void PrivWalk(const ucontext_t* aContext, void* aCallerAddress, bool aSymbolsFlag);
	void PrivDescribe(u64 aAddress, bool aExactFlag, bool aSymbolsFlag);

	Dwfl* myDwfl;
	std::atomic<bool> myBusyFlag;
	char* myOutput;
	u32 myOutputSize;
	u32 myOutputLength;
};

// Creates the process's walker once and returns it (later calls return the
// same one).
QC_StackWalker* QC_CreateStackWalker();
// The walker, or null before QC_CreateStackWalker.
QC_StackWalker* QC_GetStackWalker();
