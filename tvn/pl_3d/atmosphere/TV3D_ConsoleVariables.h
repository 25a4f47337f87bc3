// TV3D_ConsoleVariables: how the atmosphere's objects take their console
// variables away when they go: out of every list that keeps a copy of a
// variable's address (the developer tweaker, once made, installs
// ourRemoveHook, which removes its own entries and then the console's), else
// out of the console alone. Main thread only.
#pragma once

#include "QR_Console.h"

struct TV3D_ConsoleVariables
{
	static void Remove(const char* aName)
	{
		if (ourRemoveHook)
			ourRemoveHook(aName);
		else if (QR_Console::ourConsole)
			QR_Console::ourConsole->Remove(aName);
	}

	static inline void (*ourRemoveHook)(const char* aName) = nullptr;
};
