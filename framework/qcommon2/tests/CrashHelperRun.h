// Starts the crash helper program on one scenario, with a user folder of its
// own as working folder, and waits for it to end. Its standard output and
// error output land in the folder as "out.txt" and "err.txt".
#pragma once

#include "TestTempFolder.h"

#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>

extern char** environ;

struct CrashHelperRun
{
	pid_t myProcessId = -1;
	int myStatus = -1;
	std::string myOut;
	std::string myErr;

	bool KilledBy(int aSignal) const { return WIFSIGNALED(myStatus) && WTERMSIG(myStatus) == aSignal; }
	bool ExitedWith(int aCode) const { return WIFEXITED(myStatus) && WEXITSTATUS(myStatus) == aCode; }
	bool DumpedCore() const { return WIFSIGNALED(myStatus) && WCOREDUMP(myStatus); }
};

inline CrashHelperRun RunCrashHelper(const char* aScenario, const TestTempFolder& aFolder)
{
	CrashHelperRun run;
	std::string out = aFolder.File("out.txt");
	std::string err = aFolder.File("err.txt");
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
	posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
	posix_spawn_file_actions_addchdir_np(&actions, aFolder.Path().c_str());
	const char* args[] = {TVN_CRASH_HELPER, aScenario, aFolder.Path().c_str(), nullptr};
	if (posix_spawn(&run.myProcessId, TVN_CRASH_HELPER, &actions, nullptr, const_cast<char**>(args), environ) == 0)
		waitpid(run.myProcessId, &run.myStatus, 0);
	posix_spawn_file_actions_destroy(&actions);
	run.myOut = TestTempFolder::Read(out);
	run.myErr = TestTempFolder::Read(err);
	return run;
}
