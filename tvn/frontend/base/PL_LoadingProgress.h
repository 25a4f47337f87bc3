// PL_LoadingProgress: the global loading-progress callback. The loading
// code (on the play mode's loading thread) reports a percentage; the
// loading screen installs the callback while it runs and clears it when it
// stops. The pointer is atomic: a report racing with the screen's
// deactivation calls either the screen's callback or nothing.
#pragma once

#include "QC_Types.h"

namespace PL_LoadingProgress
{
	using Callback = void (*)(f32 aPercent);

	// Installs aCallback (null clears it).
	void SetCallback(Callback aCallback);
	Callback GetCallback();
	// Calls the installed callback, if any, with aPercent.
	void Report(f32 aPercent);
}
