// PLCO_ConsoleDefaults: the tuning variables that game code reads by name
// before a console exists to register them, with their default values in one
// table (see the .cpp). Game code asks for a value when it needs it; tests
// and, later, the console change values through the setters.
//
// Names are compared exactly. Asking for a name that is not in the table, or
// for a variable of the other type, logs an error and gives 0 / false; a
// setter then logs and returns false with nothing changed.
//
// Threads: main thread only (plain values, no lock).
#pragma once

#include "QC_Types.h"

class PLCO_ConsoleDefaults
{
public:
	[[nodiscard]] static s32 GetInt(const char* aName);
	[[nodiscard]] static bool GetFlag(const char* aName);
	static bool SetInt(const char* aName, s32 aValue);
	static bool SetFlag(const char* aName, bool aValue);
	// Puts every variable back to its default.
	static void Reset();
};
