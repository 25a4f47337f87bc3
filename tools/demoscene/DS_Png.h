// DS_Png: writes a captured frame as an 8-bit RGB PNG file (one IDAT chunk,
// filter 0 on every row, deflated through QC_Compress at level 9), so that
// the same pixels always give the same bytes.
#pragma once

#include "QC_Types.h"

class QC_Image;

// aImage: a screen image of QR_Render::GetScreenImage (32 bits: A, R, G, B
// per pixel) or a 24-bit one (R, G, B), top row first. False, logged, when the file cannot be written.
[[nodiscard]] bool DS_WritePng(const char* aPath, const QC_Image& aImage);
