// The argument tuple of a call of a client script function, as the host's
// script wrote it with repr(): "()", "(1,)", "(3, 2.5, 'pier', True)".
// Both ends read it here: the host's player object of a remote player turns
// it into typed wire values, and the client's table of host-callable
// functions checks it against a registration.
//
// The text is read as data by a bounded cursor, never executed: a tuple of
// plain literals (integers, floats, quoted texts with Python's escapes,
// True and False). Anything else (None, lists, objects, a text that is no
// tuple) is a failure result. Any thread; no state.
#pragma once

#include "QC_Types.h"

#include <string>
#include <vector>

struct PLCO_ScriptArgument
{
	// The letters of the argument types.
	enum Type : char
	{
		ARGUMENT_INT = 'i',
		ARGUMENT_FLOAT = 'f',
		ARGUMENT_TEXT = 's',
		ARGUMENT_BOOL = 'b',
	};
	Type myType = ARGUMENT_INT;
	// Integers, and 1 or 0 for True and False.
	s64 myInt = 0;
	f64 myFloat = 0.0;
	// UTF-8.
	std::string myText;
};

// Reads the first aSize bytes of aText as a tuple literal into someArguments;
// false (someArguments empty) when they are none.
[[nodiscard]] bool PLCO_ReadScriptArguments(const char* aText, u32 aSize, std::vector<PLCO_ScriptArgument>& someArguments);
