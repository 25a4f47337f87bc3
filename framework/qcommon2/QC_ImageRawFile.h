// Reading of headerless pixel files, shared by the RAW and R32 loaders: an
// image of the given depth and size filled with the file's first bytes, the
// rest zero. Sets *aCodeOut to a QC_ImageError code.
#pragma once

#include "QC_Types.h"

class QC_Image;

[[nodiscard]] QC_Image* QC_ImageReadRawFile(const char* aPath, s32 aBitsPerPixel, s32 aWidth, s32 aHeight, s32* aCodeOut);
