// The program entry. It grows with the project: for now it reports its build
// and the options it was started with.
#include "QC_CommandLine.h"
#include "QC_Crash.h"
#include "QC_CrashDesktop.h"
#include "QC_Debug.h"
#include "QC_Fatal.h"

#include <cstdio>

namespace
{
	void PrintOptions()
	{
		u32 count = QC_CommandLine::GetSwitchCount();
		std::printf("Options (%u):\n", count);
		for (u32 i = 0; i < count; ++i)
		{
			char name[256];
			char value[256];
			bool hasValueFlag = false;
			if (!QC_CommandLine::GetSwitch(i, name, sizeof(name), value, sizeof(value), hasValueFlag))
				continue;
			if (hasValueFlag)
				std::printf("  -%s \"%s\"\n", name, value);
			else
				std::printf("  -%s\n", name);
		}
	}
}

int main(int aArgCount, char** aArgs)
{
	std::printf("Torvane tvn %s (built %s %s, 64-bit Linux)\n", TVN_VERSION, __DATE__, __TIME__);
	// The user folder comes later; until then only the working folder's
	// "tvncmdline.txt" stands in for missing arguments.
	if (!QC_CommandLine::ParseArguments(aArgCount, aArgs, nullptr))
	{
		std::fprintf(stderr, "The options could not be read\n");
		return 1;
	}
	PrintOptions();
	// The crash handler is in place since before main; settle how it ends.
	if (QC_CommandLine::IsPresent("noboom"))
	{
		QC_LOG("Disabling BOOOM box.");
		QC_SetNoCrashBoxFlag(true);
	}
	QC_SetFaultReporterDisabledFlag(false);
	QC_SetCrashCallback(RestoreDesktopOnCrash_PC);
	QC_CommandLine::Destroy();
	return 0;
}
