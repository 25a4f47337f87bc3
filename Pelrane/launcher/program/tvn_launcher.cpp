// tvn_launcher: the start-up launcher on its own, run from the data folder.
// It shows the launcher (skipped, and said so, for benchmarks and without a
// display) and ends with status 0: quietly when the user closed it, with
// the line "Launcher: the game starts" when the entry would go on.
#include "TVN_Launcher.h"
#include "TVN_LauncherWindow.h"

#include "PLCO_Directory.h"
#include "QC_Debug.h"
#include "QC_CommandLine.h"
#include "ZadivToIce.h"

#include <cstdio>
#include <cstring>

namespace
{
	// The log's lines on standard output (the program keeps no log file).
	class TVN_LauncherLogToStdout : public QC_DebugListener
	{
	public:
		void DebugMessage(const char* aText) override
		{
			std::fputs(aText, stdout);
			const size_t length = std::strlen(aText);
			if (length == 0 || aText[length - 1] != '\n')
				std::fputc('\n', stdout);
			std::fflush(stdout);
		}
		void Close() override {}
		void Flush() override { std::fflush(stdout); }
	};
}

int main(int aArgCount, char** aArgs)
{
	static TVN_LauncherLogToStdout ourLog;
	(void)QC_Debug::AddDebugListener(&ourLog);
	if (!QC_CommandLine::ParseArguments(aArgCount, aArgs, nullptr))
		std::fputs("The command-line file could not be read\n", stderr);
	PLCO_Directory::SetProductNames();
	ZadivToIce::Install();
	TVN_Launcher::ourShowDialog = &TVN_LauncherWindow::ShowDialog;
	const s32 result = TVN_Launcher::Run();
	QC_Debug::RemoveDebugListener(&ourLog);
	if (result == TVN_Launcher::RESULT_CLOSED)
		return 0;
	std::printf("Launcher: the game starts\n");
	return 0;
}
