// PL_LoadingScreen_StandIn: the loading screen of a match until the
// front-end screens' loading screen exists: one line of text with the
// loading task's progress, drawn by the GUI drawer each frame while the
// match loads, and the screen's end once the match has loaded, which hands
// the match to the player view.
//
// Threads: the main thread.
#pragma once

#include "PLP_Player.h"
#include "QC_Debug.h"
#include "QC_Types.h"
#include "QG_GuiDrawer.h"

#include <cstdio>

class PL_LoadingScreen_StandIn
{
public:
	// The line "Loading... N%" near the bottom of the screen; nothing
	// without a GUI drawer.
	static void Draw(s32 aPercent)
	{
		QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
		if (!drawer)
			return;
		char line[32];
		std::snprintf(line, sizeof(line), "Loading... %d%%", int(aPercent));
		const f32 rect[4] = {0.4f, 0.9f, 0.6f, 0.95f};
		drawer->PrintTextA(0, rect, line, 0xFFFFFFFFu, false);
	}

	// The screen's end, in the mode's update that collects the finished
	// loading task. Loading complete: the view takes no input while the
	// screen would wait for the user. This screen shows no continue prompt,
	// so its end is the user's continue (Continue, at once). False when the
	// view's in-game screens could not be made (logged); the match plays on
	// without them.
	static bool Complete(PLP_Player& aView)
	{
		aView.SetInputEnabled(false);
		return Continue(aView);
	}

	// The user continues: the view takes input again, is no longer loading
	// (it draws and steps its wind from now on) and makes its in-game
	// screens with the GUIs a match starts with. A view that keeps its core
	// (made without its player data, as headless runs make it) has none to
	// make.
	static bool Continue(PLP_Player& aView)
	{
		aView.SetInputEnabled(true);
		aView.SetLoadingDone();
		if (!aView.IsInitialised() || aView.SetUpGuis())
			return true;
		QC_ERROR("Failed to init player's GUIs");
		return false;
	}
};
