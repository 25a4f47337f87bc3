// A virtual X server for the tests of the window layer (Debian's xvfb):
// the server picks a free display and writes its number to a pipe once it
// accepts clients, so nothing waits on the clock. DISPLAY and SDL's video
// driver point at it for the object's lifetime. Not started when Xvfb is
// not installed (IsRunning false: the test skips).
#pragma once

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

class QR_XvfbServer
{
public:
	QR_XvfbServer()
	{
		int pipeEnds[2];
		if (access("/usr/bin/Xvfb", X_OK) != 0 || pipe(pipeEnds) != 0)
			return;
		myPid = fork();
		if (myPid == 0)
		{
			close(pipeEnds[0]);
			// The server goes with the test, even when the test crashes.
			prctl(PR_SET_PDEATHSIG, SIGTERM);
			const std::string fd = std::to_string(pipeEnds[1]);
			// "-noreset": the server would reset when its last client leaves
			// and refuse the next test's connection meanwhile.
			execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
				"tcp", "-noreset", static_cast<char*>(nullptr));
			_exit(127);
		}
		close(pipeEnds[1]);
		// The number comes in more than one write: read up to its line end
		// before closing, or the server's next write fails and it exits.
		std::string number;
		char c = 0;
		while (myPid > 0 && read(pipeEnds[0], &c, 1) == 1 && c != '\n')
			number += c;
		close(pipeEnds[0]);
		if (!number.empty())
		{
			myDisplay = ":" + number;
			setenv("DISPLAY", myDisplay.c_str(), 1);
			setenv("SDL_VIDEODRIVER", "x11", 1);
		}
	}
	~QR_XvfbServer()
	{
		if (myPid > 0)
		{
			kill(myPid, SIGTERM);
			waitpid(myPid, nullptr, 0);
		}
	}

	bool IsRunning() const { return !myDisplay.empty(); }

private:
	pid_t myPid = -1;
	std::string myDisplay;
};
