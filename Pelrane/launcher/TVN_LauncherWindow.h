// TVN_LauncherWindow: the launcher's own window (platform/window's picture
// window) and its loop: the window's events go to the launcher, its timer
// ticks every 10 ms, its picture is painted and shown, until the launcher
// ends. The program installs ShowDialog as TVN_Launcher::ourShowDialog.
#pragma once

#include "QC_Types.h"

class TVN_Launcher;

namespace TVN_LauncherWindow
{
	// The launcher's result; RESULT_NOT_CREATED when the window cannot open.
	s32 ShowDialog(TVN_Launcher& aLauncher);
}
