// PL_LoadingScreen_StandIn: the loading screen of a match until the
// front-end screens' loading screen exists: one line of text with the
// loading task's progress, drawn by the GUI drawer each frame while the
// match loads.
//
// Threads: the main thread.
#pragma once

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
};
