// The functions of the client script that the host may call, and the check
// of each call the host sends (the game event ClientPythonCommand: a
// function name and the text of its argument tuple, as the host's script
// wrote it with repr()).
//
// The client script registers each function it offers to the host, with the
// types of its arguments. A call runs only when its function is registered,
// its name does not start with "_", and its argument text is a tuple of
// plain literals (integers, floats, quoted texts, True, False) whose count
// and types match the registration; an integer is taken where a float is
// expected, and 1 or 0 where a truth value is (the wire has none). The text
// is read as data (PLCO_ScriptArguments), never executed.
//
// Failures are results (logged by the caller); main thread only.
#pragma once

#include "PLCO_ScriptArguments.h"
#include "QC_Types.h"

#include <string>
#include <vector>

class PLP_ClientCommands
{
public:
	enum : u32
	{
		MAX_FUNCTIONS = 64,
		MAX_ARGUMENTS = 16,
		MAX_NAME_LENGTH = 63,
		// Longer argument texts are refused unread.
		MAX_ARGUMENT_TEXT = 4096,
	};
	// The letters of a registration's argument types, and the typed values
	// of a call.
	using ArgumentType = PLCO_ScriptArgument::Type;
	static constexpr ArgumentType ARGUMENT_INT = PLCO_ScriptArgument::ARGUMENT_INT;
	static constexpr ArgumentType ARGUMENT_FLOAT = PLCO_ScriptArgument::ARGUMENT_FLOAT;
	static constexpr ArgumentType ARGUMENT_TEXT = PLCO_ScriptArgument::ARGUMENT_TEXT;
	static constexpr ArgumentType ARGUMENT_BOOL = PLCO_ScriptArgument::ARGUMENT_BOOL;
	using Argument = PLCO_ScriptArgument;
	enum Result : u32
	{
		CALL_OK,
		// No such name, or a name starting with "_".
		CALL_NOT_REGISTERED,
		// The argument text is not a tuple of plain literals.
		CALL_BAD_ARGUMENTS,
		// Count or types differ from the registration.
		CALL_WRONG_ARGUMENTS,
	};

	// aSignature: one letter of ArgumentType per argument ("" for none).
	// False (logged) for an empty name, one starting with "_", longer than
	// MAX_NAME_LENGTH or with other characters than letters, digits and
	// "_", for an unknown letter or more than MAX_ARGUMENTS, and when the
	// table is full. Registering a name again replaces its signature.
	bool Register(const char* aName, const char* aSignature);
	void Clear() { myFunctions.clear(); }
	bool IsRegistered(const char* aName) const;

	// Checks a call from the host; on CALL_OK someArguments holds the typed
	// values (converted to the registered types).
	Result Check(const char* aName, const char* anArgumentText, std::vector<Argument>& someArguments) const;
	// Reads a tuple literal; false when it is none.
	static bool ParseArguments(const char* anArgumentText, std::vector<Argument>& someArguments);

private:
	struct Function
	{
		std::string myName;
		std::string mySignature;
	};
	const Function* PrivFind(const char* aName) const;

	std::vector<Function> myFunctions;
};
