// A typed line of a command that takes a secret (the administrator's
// password) reaches the log without its arguments; the handler still gets
// them, and other typed lines are logged whole.
#include "QR_Console.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
	std::string locSecretArguments;

	bool locSecret(char* anArguments)
	{
		locSecretArguments = anArguments;
		anArguments[0] = 0;
		return true;
	}
}

TEST(QR_ConsoleSecretTest, ATypedSecretIsRunButNotLogged)
{
	QR_Console console;
	console.AddCommand("Login", locSecret);
	console.AddCommand("Echo", locSecret);
	console.SetSecretArguments("Login");
	LogCapture log;
	console.ExecCommand("login hunter2", true);
	EXPECT_EQ(locSecretArguments, "hunter2");
	console.ExecCommand("Echo hello", true);
	EXPECT_FALSE(log.Contains("hunter2")) << log.Joined();
	EXPECT_EQ(log.CountEndingWith("ExecCommand: login (arguments not logged)"), 1) << log.Joined();
	EXPECT_EQ(log.CountEndingWith("ExecCommand: Echo hello"), 1) << log.Joined();
	// Registering the name again makes a plain command.
	console.AddCommand("Login", locSecret);
	console.ExecCommand("Login open", true);
	EXPECT_EQ(log.CountEndingWith("ExecCommand: Login open"), 1) << log.Joined();
}
