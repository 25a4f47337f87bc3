// PL_AppState: what the application shows at a time: the idle state (menus
// over a movie backdrop), the play state (a match, a replay or a benchmark
// run) or the cutscene state. The application holds one or none and
// replaces it when it executes an event (PL_App::HandleEvent); entering a
// state deletes the previous one first.
//
// Threads: the main thread.
#pragma once

#include "PL_AppStateNavigator.h"

class QG_Manager;

class PL_AppState
{
public:
	explicit PL_AppState(QG_Manager* aGuiManager) : myGuiManager(aGuiManager) {}
	virtual ~PL_AppState() = default;
	PL_AppState(const PL_AppState&) = delete;
	PL_AppState& operator=(const PL_AppState&) = delete;

	// One frame's update; aConsoleClosedFlag is false while the console is
	// fully open. Returns the event for the application to execute.
	virtual PL_AppEvent Update(bool aConsoleClosedFlag) = 0;
	virtual void Render() = 0;
	// Deactivated (true) or active again (false).
	virtual void AppMinimized(bool /*aMinimizedFlag*/) {}
	// The data directory and game texts were reloaded (a mod change).
	virtual bool OnDataReloaded() { return true; }

protected:
	QG_Manager* myGuiManager;
};
