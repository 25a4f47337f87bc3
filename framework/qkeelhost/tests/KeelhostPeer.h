// Runs tools/fixtures/keelhost_peer.py (an independent Keelhost peer on
// loopback) for a test: the peer's port, and the lines it prints. The peer
// ends when the test closes its standard input (at destruction).
#pragma once

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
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
		if (pipe2(toPeer, O_CLOEXEC) != 0 || pipe2(fromPeer, O_CLOEXEC) != 0)
			return;
		// posix_spawn, not fork: the test process runs worker threads.
		posix_spawn_file_actions_t actions;
		posix_spawn_file_actions_init(&actions);
		posix_spawn_file_actions_adddup2(&actions, toPeer[0], 0);
		posix_spawn_file_actions_adddup2(&actions, fromPeer[1], 1);
		std::string script = std::string(TVN_SOURCE_DIR) + "/tools/fixtures/keelhost_peer.py";
		std::string kind(aKind);
		char* arguments[] = {const_cast<char*>("python3"), script.data(), kind.data(), nullptr};
		if (posix_spawn(&myChild, "/usr/bin/python3", &actions, nullptr, arguments, environ) != 0)
			myChild = -1;
		posix_spawn_file_actions_destroy(&actions);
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
