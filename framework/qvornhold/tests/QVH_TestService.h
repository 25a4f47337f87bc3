// The loopback test service (tools/onlinesvc) as a process of its own for
// one test: started with its command line, scripted over its control socket
// (one JSON line a request, one back), stopped when the object goes (its
// standard input closes and it ends by itself).
//
//     QVH_TestService service({"--listen", "127.0.0.1:0"});
//     std::string reply = service.Request(R"({"op": "wait_client"})");
//     QVH_TestService::Field(reply, "client")   // "1"
//
// Every wait is bounded: the service's own replies carry their timeouts,
// and the control socket gives up after 20 s.
#pragma once

#include "QC_Types.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

class QVH_TestService
{
public:
	explicit QVH_TestService(std::vector<std::string> anArguments = {"--listen", "127.0.0.1:0"})
	{
		signal(SIGPIPE, SIG_IGN);
		int input[2];
		int output[2];
		if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0)
			return;
		std::string script = std::string(TVN_SOURCE_DIR) + "/tools/onlinesvc/onlinesvc.py";
		std::vector<std::string> words = {"/usr/bin/python3", script};
		words.insert(words.end(), anArguments.begin(), anArguments.end());
		std::vector<char*> argv;
		for (std::string& word : words)
			argv.push_back(word.data());
		argv.push_back(nullptr);
		posix_spawn_file_actions_t actions;
		posix_spawn_file_actions_init(&actions);
		posix_spawn_file_actions_adddup2(&actions, input[0], 0);
		posix_spawn_file_actions_adddup2(&actions, output[1], 1);
		if (posix_spawn(&myProcess, argv[0], &actions, nullptr, argv.data(), environ) != 0)
			myProcess = 0;
		posix_spawn_file_actions_destroy(&actions);
		close(input[0]);
		close(output[1]);
		myInput = input[1];
		myOutput = output[0];
		std::string first;
		if (myProcess <= 0 || !PrivReadLine(myOutput, first, 20000))
			return;
		myStartLine = first;
		myControlPort = u16(std::stoi(Field(first, "control")));
		// The ports of "listen": [["127.0.0.1", 1234], ...].
		size_t at = first.find("\"listen\"");
		while (at != std::string::npos && (at = first.find(", ", at + 1)) != std::string::npos)
		{
			myPorts.push_back(u16(std::stoi(first.substr(at + 2))));
			at = first.find(']', at);
		}
		myControl = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
		sockaddr_in address = {};
		address.sin_family = AF_INET;
		address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		address.sin_port = htons(myControlPort);
		if (connect(myControl, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
		{
			close(myControl);
			myControl = -1;
		}
	}

	~QVH_TestService()
	{
		if (myControl >= 0)
			close(myControl);
		if (myInput >= 0)
			close(myInput);
		if (myOutput >= 0)
			close(myOutput);
		// It ends once its input is closed; one that does not within 10 s
		// is killed.
		for (int turn = 0; myProcess > 0; ++turn)
		{
			int status = 0;
			if (waitpid(myProcess, &status, turn < 10000 ? WNOHANG : 0) != 0)
				break;
			if (turn == 10000 - 1)
				kill(myProcess, SIGKILL);
			poll(nullptr, 0, 1);
		}
	}

	QVH_TestService(const QVH_TestService&) = delete;
	QVH_TestService& operator=(const QVH_TestService&) = delete;

	bool IsRunning() const { return myControl >= 0; }
	u16 GetPort(size_t anIndex = 0) const { return anIndex < myPorts.size() ? myPorts[anIndex] : 0; }

	// One request, its reply line ("" when the service is gone).
	std::string Request(const std::string& aJson)
	{
		if (myControl < 0)
			return "";
		std::string line = aJson + "\n";
		if (send(myControl, line.data(), line.size(), MSG_NOSIGNAL) != ssize_t(line.size()))
			return "";
		std::string reply;
		return PrivReadLine(myControl, reply, 20000) ? reply : "";
	}

	// A request whose reply must say "ok": true.
	std::string Must(const std::string& aJson)
	{
		std::string reply = Request(aJson);
		EXPECT_NE(std::string::npos, reply.find("\"ok\": true")) << aJson << " -> " << reply;
		return reply;
	}

	// The first value of "aKey" in a reply: a string's text or a number's
	// digits ("" when absent).
	static std::string Field(const std::string& aReply, const char* aKey)
	{
		std::string pattern = std::string("\"") + aKey + "\": ";
		size_t at = aReply.find(pattern);
		if (at == std::string::npos)
			return "";
		at += pattern.size();
		if (aReply[at] == '"')
		{
			size_t end = aReply.find('"', at + 1);
			return aReply.substr(at + 1, end - at - 1);
		}
		size_t end = aReply.find_first_of(",}]", at);
		return aReply.substr(at, end - at);
	}

	// Runs aStep (one client update) until aDone answers true, at most
	// aLimitMs; each turn waits a millisecond on poll.
	static bool PumpUntil(const std::function<void()>& aStep, const std::function<bool()>& aDone, int aLimitMs = 10000)
	{
		for (int turn = 0; turn < aLimitMs; ++turn)
		{
			aStep();
			if (aDone())
				return true;
			poll(nullptr, 0, 1);
		}
		return aDone();
	}

private:
	static bool PrivReadLine(int aFile, std::string& aLineOut, int aLimitMs)
	{
		aLineOut.clear();
		for (;;)
		{
			pollfd entry = {aFile, POLLIN, 0};
			if (poll(&entry, 1, aLimitMs) <= 0)
				return false;
			char byte = 0;
			ssize_t got = read(aFile, &byte, 1);
			if (got <= 0)
				return false;
			if (byte == '\n')
				return true;
			aLineOut += byte;
		}
	}

	pid_t myProcess = 0;
	int myInput = -1;
	int myOutput = -1;
	int myControl = -1;
	u16 myControlPort = 0;
	std::vector<u16> myPorts;
	std::string myStartLine;
};
