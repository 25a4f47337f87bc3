// PL_FrameShot: a finished frame written as a PNG file. A part of the frame
// (the benchmark) asks for the frame being made; the application writes it
// once the frame is drawn (PL_App::RenderFrame), read back from the
// renderer. The PNG is 8-bit RGB with one IDAT chunk, filter 0 on every row,
// deflated at level 9: the same pixels always give the same bytes.
//
// Threads: the main thread.
#pragma once

#include "QC_Types.h"

#include <string>

class QC_Image;

namespace PL_FrameShot
{
	// The frame being made goes to aPath (a later request of the same frame
	// replaces it).
	void Request(std::string aPath);
	// Writes the requested frame from the renderer's buffer; true when one
	// was written, false (logged) when the read or the write failed or none
	// was asked for.
	bool WritePending();
	// aImage as a PNG: 24 bits (R, G, B) or 32 (A, R, G, B), top row first.
	// False (logged) for another depth or when the file cannot be written.
	[[nodiscard]] bool WritePng(const char* aPath, const QC_Image& anImage);
}
