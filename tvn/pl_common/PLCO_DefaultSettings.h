// The default settings file: the compiled data file named by the data root's
// "myDefaultSettingsFile" (default volumes, interface switches, the default
// key bindings "myKeyboardActions", ...). Start-up loads it and the profile
// manager owns it; this is the one process-wide pointer through which the
// options and bindings read it. The pointer is not owned here: the owner
// clears it (Set(nullptr)) before it deletes the file.
//
// Main thread only.
#pragma once

class Ice;

class PLCO_DefaultSettings
{
public:
	// The loaded file's root, or null when none is loaded.
	static const Ice* Get();
	static void Set(const Ice* aRoot);
};
