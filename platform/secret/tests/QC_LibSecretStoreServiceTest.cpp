// The store against a real Secret Service: Debian's gnome-keyring on a
// private session bus that the test starts itself (dbus-run-session), with a
// fresh login keyring in a temporary home, unlocked by a known password. It
// runs headless (no desktop, as root in CI). A service that cannot be started
// fails the test with the tools' own output.
#include "QC_LibSecretStore.h"
#include "QC_Str.h"
#include "SavedEnvironment.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
	const char* const KEYRING_PASSWORD = "torvane-test-keyring";

	// Starts the keyring in the session and reports the bus address, then
	// keeps the session open until the test closes its end of the pipe.
	const char* const SESSION_SCRIPT =
		"printf '%s' \"$TVN_TEST_KEYRING_PASSWORD\" | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1"
		" || { echo 'gnome-keyring-daemon could not start'; exit 1; }\n"
		"echo \"bus $DBUS_SESSION_BUS_ADDRESS\"\n"
		"exec cat >/dev/null\n";

	// A private session bus with gnome-keyring on it; while the object lives
	// the process's DBUS_SESSION_BUS_ADDRESS names it. Children the object
	// starts end when it goes (the session ends with its shell).
	class SecretServiceSession
	{
	public:
		explicit SecretServiceSession(const TestTempFolder& aHome)
		{
			std::string home = aHome.Path();
			std::string runtime = aHome.File("run");
			if (home.empty() || mkdir(runtime.c_str(), 0700) != 0)
			{
				myError = "no temporary home";
				return;
			}
			std::vector<std::string> variables;
			for (char** at = environ; *at; ++at)
			{
				std::string entry = *at;
				for (const char* dropped : {"DBUS_SESSION_BUS_ADDRESS=", "DISPLAY=", "HOME=", "XDG_RUNTIME_DIR=", "XDG_DATA_HOME=",
						 "XDG_CONFIG_HOME=", "GNOME_KEYRING_CONTROL="})
				{
					if (entry.rfind(dropped, 0) == 0)
						entry.clear();
				}
				if (!entry.empty())
					variables.push_back(entry);
			}
			variables.push_back("HOME=" + home);
			variables.push_back("XDG_RUNTIME_DIR=" + runtime);
			variables.push_back("XDG_DATA_HOME=" + home + "/data");
			variables.push_back("XDG_CONFIG_HOME=" + home + "/config");
			variables.push_back(std::string("TVN_TEST_KEYRING_PASSWORD=") + KEYRING_PASSWORD);
			Start(variables);
		}

		~SecretServiceSession()
		{
			if (myInput >= 0)
				close(myInput);
			if (myOutput >= 0)
				close(myOutput);
			if (myPid > 0)
			{
				int status = 0;
				waitpid(myPid, &status, 0);
			}
		}

		SecretServiceSession(const SecretServiceSession&) = delete;
		SecretServiceSession& operator=(const SecretServiceSession&) = delete;

		// Empty when the service runs; else what went wrong.
		const std::string& GetError() const { return myError; }

	private:
		void Start(const std::vector<std::string>& aVariables)
		{
			int toSession[2];
			int fromSession[2];
			if (pipe2(toSession, O_CLOEXEC) != 0 || pipe2(fromSession, O_CLOEXEC) != 0)
			{
				myError = std::string("no pipe: ") + std::strerror(errno);
				return;
			}
			posix_spawn_file_actions_t actions;
			posix_spawn_file_actions_init(&actions);
			posix_spawn_file_actions_adddup2(&actions, toSession[0], 0);
			posix_spawn_file_actions_adddup2(&actions, fromSession[1], 1);
			posix_spawn_file_actions_adddup2(&actions, fromSession[1], 2);
			std::vector<char*> environment;
			for (const std::string& variable : aVariables)
				environment.push_back(const_cast<char*>(variable.c_str()));
			environment.push_back(nullptr);
			const char* arguments[] = {"dbus-run-session", "--", "/bin/sh", "-c", SESSION_SCRIPT, nullptr};
			int spawned = posix_spawnp(&myPid, "dbus-run-session", &actions, nullptr, const_cast<char* const*>(arguments),
				environment.data());
			posix_spawn_file_actions_destroy(&actions);
			close(toSession[0]);
			close(fromSession[1]);
			myInput = toSession[1];
			myOutput = fromSession[0];
			if (spawned != 0)
			{
				myPid = 0;
				myError = std::string("dbus-run-session could not be started: ") + std::strerror(spawned);
				return;
			}
			// The session's first line naming the bus says it is ready; its
			// output ending first says it failed.
			std::string output;
			char buffer[256];
			for (;;)
			{
				std::size_t lineEnd = output.find('\n');
				while (lineEnd != std::string::npos)
				{
					std::string line = output.substr(0, lineEnd);
					output.erase(0, lineEnd + 1);
					if (line.rfind("bus unix:", 0) == 0)
					{
						setenv("DBUS_SESSION_BUS_ADDRESS", line.c_str() + 4, 1);
						unsetenv("DISPLAY");
						// Lines before it were the tools' warnings.
						myError.clear();
						return;
					}
					myError += line + "\n";
					lineEnd = output.find('\n');
				}
				ssize_t got = read(myOutput, buffer, sizeof(buffer));
				if (got < 0 && errno == EINTR)
					continue;
				if (got <= 0)
					break;
				output.append(buffer, std::size_t(got));
			}
			myError = "the secret service did not start:\n" + myError + output;
		}

		pid_t myPid = 0;
		int myInput = -1;
		int myOutput = -1;
		std::string myError;
		SavedEnvironment mySavedEnvironment{"DBUS_SESSION_BUS_ADDRESS", "DISPLAY"};
	};

	std::u16string Found(QC_LibSecretStore& aStore, const char* anAccount, bool& aFoundFlag)
	{
		QC_Str<char16_t> found = u"stale";
		aFoundFlag = aStore.Lookup(anAccount, found);
		return std::u16string(found.GetText() ? found.GetText() : u"");
	}
}

TEST(QC_LibSecretStore, ARealServiceKeepsReplacesAndForgetsSecretsPerAccount)
{
	TestTempFolder home;
	SecretServiceSession session(home);
	ASSERT_EQ(session.GetError(), "");

	QC_LibSecretStore store;
	const char* const player = "player@example.com";
	const char* const other = "m\xC3\xBCller@example.com";
	bool foundFlag = false;

	// Nothing is kept yet.
	EXPECT_EQ(Found(store, player, foundFlag), u"");
	EXPECT_FALSE(foundFlag);

	ASSERT_TRUE(store.Store(player, u"first secret"));
	EXPECT_EQ(Found(store, player, foundFlag), u"first secret");
	EXPECT_TRUE(foundFlag);

	// A second store replaces the secret of that account only.
	const char16_t* const nonAscii = u"p\u00E4ssw\u00F6rd \u65E5\u672C \U0001F512";
	ASSERT_TRUE(store.Store(other, nonAscii));
	ASSERT_TRUE(store.Store(player, u"second secret"));
	EXPECT_EQ(Found(store, player, foundFlag), u"second secret");
	EXPECT_TRUE(foundFlag);
	EXPECT_EQ(Found(store, other, foundFlag), nonAscii);
	EXPECT_TRUE(foundFlag);

	// Removing forgets that account's secret and leaves the other; removing
	// again still leaves none kept.
	EXPECT_TRUE(store.Remove(player));
	EXPECT_EQ(Found(store, player, foundFlag), u"");
	EXPECT_FALSE(foundFlag);
	EXPECT_TRUE(store.Remove(player));
	EXPECT_EQ(Found(store, other, foundFlag), nonAscii);
	EXPECT_TRUE(foundFlag);
}
