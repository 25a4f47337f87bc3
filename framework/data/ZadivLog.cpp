/*
 * Formats each message into a fixed buffer and hands the finished text to the engine log as an
 * argument, so a '%' in it is not read as a format. ErrorAt and the parse error sink both end in
 * Error; Log alone depends on the shared flag.
 */
#include "ZadivLog.h"

#include "ParseTool.h"
#include "QC_StringUtil.h"

#include <atomic>

namespace
{
	std::atomic<bool> ourLoggingFlag(false);

	void PrivFormat(char (&aMessage)[ZadivLog::MESSAGE_SIZE], const char* aFormat, va_list aArgs)
	{
		// On a formatting failure the line is still written, with its prefix and an empty message.
		if (QC_VFormat(aMessage, sizeof(aMessage), aFormat, aArgs) < 0)
			aMessage[0] = 0;
	}

	class ZadivParseErrorSink : public QC_IParseErrorSink
	{
	public:
		void OnParseError(const char* aMessage) override { ZadivLog::Error("%s", aMessage); }
	};
}

QC_IParseErrorSink& ZadivLog::GetParseErrorSink()
{
	static ZadivParseErrorSink ourSink;
	return ourSink;
}

void ZadivLog::Error(const char* aFormat, ...)
{
	char message[MESSAGE_SIZE];
	va_list args;
	va_start(args, aFormat);
	PrivFormat(message, aFormat, args);
	va_end(args);
	QC_Debug::InternalPosTracer(QC_Debug::KIND_LOG, __FILE__, "ZadivLog::Error", __LINE__)("%s %s", "ERROR:", message);
}

void ZadivLog::ErrorAt(const ParseTool& aTool, const char* aFormat, ...)
{
	// Formatted here first and again by Error into a buffer of the same size, so a long file name
	// costs the end of a long message.
	char message[MESSAGE_SIZE];
	va_list args;
	va_start(args, aFormat);
	PrivFormat(message, aFormat, args);
	va_end(args);
	Error("(%s, line %d) %s", aTool.GetFileName(), aTool.GetLineNumber(), message);
}

void ZadivLog::Log(const char* aFormat, ...)
{
	if (!ourLoggingFlag.load(std::memory_order_relaxed))
		return;
	char message[MESSAGE_SIZE];
	va_list args;
	va_start(args, aFormat);
	PrivFormat(message, aFormat, args);
	va_end(args);
	QC_Debug::InternalPosTracer(QC_Debug::KIND_LOG, __FILE__, "ZadivLog::Log", __LINE__)("%s %s", "LOG:", message);
}

void ZadivLog::SetLoggingFlag(bool aLoggingFlag)
{
	ourLoggingFlag.store(aLoggingFlag, std::memory_order_relaxed);
}

bool ZadivLog::GetLoggingFlag()
{
	return ourLoggingFlag.load(std::memory_order_relaxed);
}
