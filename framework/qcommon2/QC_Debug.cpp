// Placeholder logger: errors go to the error output until the listener
// tables are built.
#include "QC_Debug.h"

#include <cstdio>

void QC_Debug::InternalPosTracer::operator()(const char* aFormat, ...) const
{
	if (myKind != KIND_ERROR || !aFormat)
		return;
	char message[16384];
	va_list args;
	va_start(args, aFormat);
	vsnprintf(message, sizeof(message), aFormat, args);
	va_end(args);
	std::fprintf(stderr, "%s(%u): %s(): Error %s\n", mySourceFile, myLine, myFunction, message);
}

void QC_Debug::Log(const char*, ...) {}
void QC_Debug::ReportError(const char* aMessage, const char* aPrefix) { std::fprintf(stderr, "%s%s\n", aPrefix, aMessage); }
void QC_Debug::Divizizar(const char*) {}
bool QC_Debug::Init(const char*) { return true; }
void QC_Debug::Shutdown() {}
bool QC_Debug::AddDebugListener(QC_DebugListener* aListener) { return aListener != nullptr; }
bool QC_Debug::AddErrorListener(QC_DebugListener* aListener) { return aListener != nullptr; }
bool QC_Debug::RemoveDebugListener(QC_DebugListener* aListener) { return aListener != nullptr; }
void QC_Debug::FlushAll() {}
void QC_Debug::NoteFileOpened(const char*, bool, u64) {}
void QC_Debug::NoteIceFileOpened(const char*) {}
void QC_Debug::NoteIceMemberRead(const char*) {}
