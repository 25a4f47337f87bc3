// The renderer owner's console commands that report settings and camera
// values and switch world features at run time: "QR_Settings",
// "QR_InternalBufferSizes", "CameraPos", "CameraFov", "CameraHeading",
// "DisableAllPL3D", "LimitLoddedPEUpdates" and "Time.Clock". The renderer
// owner's set-up registers them with its main camera (kept by address).
// Handlers write their reply into the console's argument buffer.
// Main thread only.
#pragma once

#include "QC_Types.h"

#include <ctime>

class QR_Camera;
class QR_Console;

namespace PL3D_StatCommands
{
	void Register(QR_Console& aConsole, const QR_Camera* aMainCamera);
	// "%i-%s-%s %s:%s:%s": the year, then month, day, hour, minute and
	// second as two digits each.
	void FormatClock(const std::tm& aTime, char* aText, u32 aSize);
}
