// PL_FrameShot: a finished frame written as a PNG file. A part of the frame
// (the benchmark) asks for the frame being made; the application writes it
// once the frame is drawn (PL_App::RenderFrame), read back from the
// renderer, as a PNG (QC_WritePng: the same pixels always give the same
// bytes).
//
// Threads: the main thread.
#pragma once

#include "QC_Types.h"

#include <string>

namespace PL_FrameShot
{
	// The frame being made goes to aPath (a later request of the same frame
	// replaces it).
	void Request(std::string aPath);
	// Writes the requested frame from the renderer's buffer; true when one
	// was written, false (logged) when the read or the write failed or none
	// was asked for.
	bool WritePending();
}
