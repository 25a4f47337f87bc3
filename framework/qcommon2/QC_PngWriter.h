// QC_WritePng: an image written as an 8-bit RGB PNG file (one IDAT chunk,
// filter 0 on every row, deflated through QC_Compress at level 9), so that
// the same pixels always give the same bytes. The frames the demo scene and
// the program's benchmark write.
#pragma once

#include "QC_Types.h"

class QC_Image;

// anImage: 32 bits (A, R, G, B per pixel, as QR_Render::GetScreenImage gives
// it) or 24 (R, G, B), top row first. False, logged, for another depth, an
// empty image or a file that cannot be written.
[[nodiscard]] bool QC_WritePng(const char* aPath, const QC_Image& anImage);
