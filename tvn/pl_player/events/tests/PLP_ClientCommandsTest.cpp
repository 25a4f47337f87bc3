/*
 * Checks the gate between a call sent by the host, a function name and the text of an argument
 * tuple, and the functions registered for such calls. Register stores a name with one type letter
 * per argument; Check looks the name up, reads the tuple and fits the values to those letters. The
 * tests cover the result for each kind of call, the typed values a good call delivers, and the
 * limits on registration.
 */
#include "PLP_ClientCommands.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(PLP_ClientCommandsTest, OnlyRegisteredPublicFunctionsWithMatchingPlainArgumentsAreCalled)
{
	LogCapture log;
	PLP_ClientCommands commands;
	ASSERT_TRUE(commands.Register("ShowTip", "s"));
	// One letter per argument: f a float, i an integer, b a truth value, s a text.
	ASSERT_TRUE(commands.Register("SetVolumes", "ffib"));
	ASSERT_TRUE(commands.Register("Ping", ""));
	struct Case
	{
		const char* myName;
		const char* myFunction;
		const char* myArguments;
		PLP_ClientCommands::Result myResult;
	};
	// CALL_BAD_ARGUMENTS means the text could not be read as a tuple of plain values,
	// CALL_WRONG_ARGUMENTS that it was read but does not fit the letters. Seventeen integers for
	// Ping give the first, although Ping takes none, because the limit on values applies while
	// reading; two texts for ShowTip give the second.
	const Case cases[] = {
		{ "a text", "ShowTip", "('myTips.myFirst',)", PLP_ClientCommands::CALL_OK },
		{ "floats, an int taken as a float, a bool", "SetVolumes", "(0.5, 1, -3, True)", PLP_ClientCommands::CALL_OK },
		{ "no arguments", "Ping", "()", PLP_ClientCommands::CALL_OK },
		{ "a truth value as the integer the wire carries", "SetVolumes", "(0.5, 1, -3, 1)", PLP_ClientCommands::CALL_OK },
		{ "another integer for a truth value", "SetVolumes", "(0.5, 1, -3, 2)", PLP_ClientCommands::CALL_WRONG_ARGUMENTS },
		{ "more arguments than any registration", "Ping", "(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17)",
			PLP_ClientCommands::CALL_BAD_ARGUMENTS },
		{ "a function the script does not offer", "os", "('rm -rf /',)", PLP_ClientCommands::CALL_NOT_REGISTERED },
		{ "a private name", "_ShowTip", "('x',)", PLP_ClientCommands::CALL_NOT_REGISTERED },
		{ "a dunder", "__import__", "('os',)", PLP_ClientCommands::CALL_NOT_REGISTERED },
		{ "a dotted name", "ShowTip.__globals__", "('x',)", PLP_ClientCommands::CALL_NOT_REGISTERED },
		{ "no name", nullptr, "()", PLP_ClientCommands::CALL_NOT_REGISTERED },
		{ "code in the arguments", "ShowTip", "(__import__('os').system('x'),)", PLP_ClientCommands::CALL_BAD_ARGUMENTS },
		{ "a list", "ShowTip", "(['x'],)", PLP_ClientCommands::CALL_BAD_ARGUMENTS },
		{ "an unterminated text", "ShowTip", "('x,)", PLP_ClientCommands::CALL_BAD_ARGUMENTS },
		{ "text after the tuple", "Ping", "(); x", PLP_ClientCommands::CALL_BAD_ARGUMENTS },
		{ "no tuple", "Ping", "", PLP_ClientCommands::CALL_BAD_ARGUMENTS },
		{ "no argument text", "Ping", nullptr, PLP_ClientCommands::CALL_BAD_ARGUMENTS },
		{ "an integer too large", "SetVolumes", "(0.5, 1, 99999999999999999999, True)", PLP_ClientCommands::CALL_BAD_ARGUMENTS },
		{ "infinity", "SetVolumes", "(1e999, 1, 1, True)", PLP_ClientCommands::CALL_BAD_ARGUMENTS },
		{ "one argument too many", "ShowTip", "('a', 'b')", PLP_ClientCommands::CALL_WRONG_ARGUMENTS },
		{ "a float for an int", "SetVolumes", "(0.5, 1, 2.5, True)", PLP_ClientCommands::CALL_WRONG_ARGUMENTS },
		{ "an int for a text", "ShowTip", "(3,)", PLP_ClientCommands::CALL_WRONG_ARGUMENTS },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		std::vector<PLP_ClientCommands::Argument> arguments;
		EXPECT_EQ(commands.Check(c.myFunction, c.myArguments, arguments), c.myResult);
		// A refused call must hand back no values, even when the tuple itself was read, as with
		// ('a', 'b').
		if (c.myResult != PLP_ClientCommands::CALL_OK)
		{
			EXPECT_TRUE(arguments.empty());
		}
	}
}

TEST(PLP_ClientCommandsTest, ArgumentsArriveTypedAsTheHostsReprWroteThem)
{
	PLP_ClientCommands commands;
	ASSERT_TRUE(commands.Register("F", "isfb"));
	std::vector<PLP_ClientCommands::Argument> arguments;
	ASSERT_EQ(commands.Check("F", "(-12, 'it\\'s \\xe9\\u20ac\\n', 2.5e1, False)", arguments), PLP_ClientCommands::CALL_OK);
	ASSERT_EQ(arguments.size(), 4u);
	EXPECT_EQ(arguments[0].myInt, -12);
	EXPECT_EQ(arguments[1].myText, "it's \xc3\xa9\xe2\x82\xac\n");
	// 2.5e1 is exactly 25 in binary, so an exact comparison holds.
	EXPECT_EQ(arguments[2].myFloat, 25.0);
	EXPECT_EQ(arguments[3].myType, PLP_ClientCommands::ARGUMENT_BOOL);
	EXPECT_EQ(arguments[3].myInt, 0);
	// A text in double quotes, as repr() writes one holding a quote.
	ASSERT_TRUE(commands.Register("G", "s"));
	// The vector still holds the four values of the call before; the text at index 0 shows that
	// Check replaces them rather than appending.
	ASSERT_EQ(commands.Check("G", "(\"don't\",)", arguments), PLP_ClientCommands::CALL_OK);
	EXPECT_EQ(arguments[0].myText, "don't");
}

TEST(PLP_ClientCommandsTest, RegistrationsRefuseNamesTheHostMayNotCallAndABoundedTable)
{
	LogCapture log;
	PLP_ClientCommands commands;
	// Each of these six calls breaks one rule: a leading underscore, an empty name, a dot, a
	// leading digit, an unknown type letter, and a name one character too long. None may use up a
	// place, since the loop below needs all MAX_FUNCTIONS of them.
	EXPECT_FALSE(commands.Register("_Hidden", ""));
	EXPECT_FALSE(commands.Register("", ""));
	EXPECT_FALSE(commands.Register("a.b", ""));
	EXPECT_FALSE(commands.Register("9lives", ""));
	EXPECT_FALSE(commands.Register("F", "x"));
	EXPECT_FALSE(commands.Register(std::string(PLP_ClientCommands::MAX_NAME_LENGTH + 1, 'a').c_str(), ""));
	for (u32 i = 0; i < PLP_ClientCommands::MAX_FUNCTIONS; ++i)
		EXPECT_TRUE(commands.Register(("F" + std::to_string(i)).c_str(), "i"));
	EXPECT_FALSE(commands.Register("OneTooMany", ""));
	// A name registered again takes its new argument types.
	EXPECT_TRUE(commands.Register("F0", "s"));
	std::vector<PLP_ClientCommands::Argument> arguments;
	// F0 was first registered with "i", so a text passes only if the new letters replaced the old.
	// The table was full by then, so registering a known name again takes no new place.
	EXPECT_EQ(commands.Check("F0", "('x',)", arguments), PLP_ClientCommands::CALL_OK);
	EXPECT_FALSE(commands.IsRegistered("OneTooMany"));
}
