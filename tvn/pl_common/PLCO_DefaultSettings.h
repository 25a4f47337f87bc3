// The default settings file: the compiled data file named by the data root's
// "myDefaultSettingsFile" (default volumes, interface switches, the default
// key bindings "myKeyboardActions", ...). Start-up loads it and hands it over
// with Set; this is the one process-wide pointer through which the options
// and bindings read it. The profile manager owns the file from then on: its
// destructor calls Release, which clears the pointer and deletes the file.
//
// Main thread only.
#pragma once

class Ice;

class PLCO_DefaultSettings
{
public:
	// The loaded file's root, or null when none is loaded.
	static const Ice* Get();
	// Makes aRoot (null for none) the default settings file. A file set
	// before is neither deleted nor read any more.
	static void Set(Ice* aRoot);
	// Clears the pointer and deletes the file it named (nothing when none).
	static void Release();
};
