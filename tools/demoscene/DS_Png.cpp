/*
 * Hands path and image straight to QC_WritePng and returns its result unchanged.
 */
#include "DS_Png.h"

#include "QC_PngWriter.h"

bool DS_WritePng(const char* aPath, const QC_Image& aImage)
{
	return QC_WritePng(aPath, aImage);
}
