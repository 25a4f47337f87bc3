// QR_SurfaceGlobalDefinesStandIn: the process-wide global define list of the
// surfaces' preprocessor ("@ifdef" names), held here until the surfaces
// exist; their QR_Surface::AddGlobalDefine and RemoveGlobalDefine take it
// over. Names are compared exactly (case matters). Empty at start.
//
// No lock of its own: its owners change it from the main thread, and the
// surfaces read it while they load under the device lock.
#pragma once

#include "QC_Types.h"

class QR_SurfaceGlobalDefinesStandIn
{
public:
	// Appends a copy of the name unless an equal entry exists.
	static void AddGlobalDefine(const char* aName);
	// Removes the first equal entry by moving the last entry into its place;
	// false when the name is absent.
	static bool RemoveGlobalDefine(const char* aName);
	[[nodiscard]] static bool HasGlobalDefine(const char* aName);
};
