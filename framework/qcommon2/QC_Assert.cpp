/*
 * Records the failed expression and its location before walking the stack, so they are reported
 * even when no stack walker exists.
 */
#include "QC_Assert.h"

#include "QC_Crash.h"
#include "QC_Debug.h"
#include "QC_StackWalker.h"

#include <cstdio>

bool QC_Assert(const char* aSourceFile, s32 aLine, const char* aExpression)
{
	// A null passed for %s is undefined behaviour, so null texts become empty ones before either
	// format uses them.
	if (!aSourceFile)
		aSourceFile = "";
	if (!aExpression)
		aExpression = "";
	QC_ERROR("%s(%d): Assert failed (%s)", aSourceFile, aLine, aExpression);

	char line[QC_Debug::MESSAGE_SIZE];
	std::snprintf(line, sizeof(line), "%s(%d): Assert failed (%s)\n", aSourceFile, aLine, aExpression);
	QC_AppendCrashLog(line);

	if (QC_StackWalker* walker = QC_GetStackWalker())
	{
		char trace[QC_StackWalker::OUTPUT_SIZE];
		walker->WalkStack(trace, sizeof(trace), nullptr);
		QC_ERROR("%.4000s", trace);
		walker->WalkStack(trace, sizeof(trace), nullptr);
		QC_Debug::Log("%s", trace);
	}
	return false;
}
