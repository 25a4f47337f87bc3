// Test helpers of the data library: a fresh working folder for data files,
// and a capture of the engine log lines.
#pragma once

#include "DataTestSupport.h"
#include "QC_Debug.h"
#include "ZadivLog.h"

// The Zadiv tests' fresh working folder.
using ZadivTestFolder = DataTest::TempWorkingFolder;

// A LogCapture of both tables with Zadiv's own progress lines switched on
// while it lives.
class ZadivTestLog : public LogCapture
{
public:
	ZadivTestLog()
		: myOldLoggingFlag(ZadivLog::GetLoggingFlag())
	{
		ZadivLog::SetLoggingFlag(true);
	}
	~ZadivTestLog() { ZadivLog::SetLoggingFlag(myOldLoggingFlag); }

private:
	bool myOldLoggingFlag;
};
