// ZadivLog: the error and progress lines of the Zadiv compiler and of the
// line tokenizer, handed to the engine log (QC_Debug) as ordinary lines.
//
// Error writes "ERROR: <message>"; ErrorAt puts the tokenizer's file name
// and line counter in front of the message: "ERROR: (<file>, line <n>) ...".
// Log writes "LOG: <message>" only while Zadiv logging is switched on (it is
// off unless SetLoggingFlag turns it on). Messages are cut at 1023
// characters. Any thread may call these: each formats into a buffer on the
// caller's stack.
//
// GetParseErrorSink is the sink that the Zadiv readers give their line
// tokenizers: it writes each error of the tokenizer as Error does.
#pragma once

#include "QC_Debug.h"

class ParseTool;
class QC_IParseErrorSink;

class ZadivLog
{
public:
	enum : u32
	{
		MESSAGE_SIZE = 1024,
	};

	static void Error(const char* aFormat, ...) QC_PRINTF_FORMAT(1, 2);
	static void ErrorAt(const ParseTool& aTool, const char* aFormat, ...) QC_PRINTF_FORMAT(2, 3);
	static void Log(const char* aFormat, ...) QC_PRINTF_FORMAT(1, 2);

	static QC_IParseErrorSink& GetParseErrorSink();

	static void SetLoggingFlag(bool aLoggingFlag);
	static bool GetLoggingFlag();
};
