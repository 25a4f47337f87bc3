// Runs tools/fixtures/keelhost_peer.py (an independent Keelhost peer on
// loopback) for a test: the peer's port, and the lines it prints. The peer
// ends when the test closes its standard input (at destruction).
#pragma once

#include <csignal>
#include <poll.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

class KeelhostPeer
{
public:
	explicit KeelhostPeer(const char* aKind)
	{
		int toPeer[2];
		int fromPeer[2];
		if (pipe(toPeer) != 0 || pipe(fromPeer) != 0)
			return;
		myChild = fork();
		if (myChild == 0)
		{
			dup2(toPeer[0], 0);
			dup2(fromPeer[1], 1);
			close(toPeer[1]);
			close(fromPeer[0]);
			std::string script = std::string(TVN_SOURCE_DIR) + "/tools/fixtures/keelhost_peer.py";
			execl("/usr/bin/python3", "python3", script.c_str(), aKind, static_cast<char*>(nullptr));
			_exit(127);
		}
		close(toPeer[0]);
		close(fromPeer[1]);
		myInput = toPeer[1];
		// Read unbuffered, byte by byte, so that poll sees every line.
		myOutput = fdopen(fromPeer[0], "r");
		std::string line = ReadLine();
		if (line.rfind("PORT ", 0) == 0)
			myPort = std::atoi(line.c_str() + 5);
	}
	~KeelhostPeer()
	{
		if (myInput >= 0)
			close(myInput);
		if (myOutput)
			fclose(myOutput);
		if (myChild > 0)
			waitpid(myChild, nullptr, 0);
	}
	KeelhostPeer(const KeelhostPeer&) = delete;
	KeelhostPeer& operator=(const KeelhostPeer&) = delete;

	// 0 when the peer did not start.
	int GetPort() const { return myPort; }
	// The next line the peer prints, without its line end; "" at its end or
	// when none comes within 20 seconds (a broken run).
	std::string ReadLine()
	{
		std::string text;
		if (!myOutput)
			return text;
		int handle = fileno(myOutput);
		char character;
		for (;;)
		{
			pollfd wait = {handle, POLLIN, 0};
			if (poll(&wait, 1, 20000) != 1 || read(handle, &character, 1) != 1)
				return text;
			if (character == '\n')
				return text;
			text += character;
		}
	}

private:
	pid_t myChild = -1;
	int myInput = -1;
	std::FILE* myOutput = nullptr;
	int myPort = 0;
};
