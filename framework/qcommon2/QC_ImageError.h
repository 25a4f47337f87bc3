// The result codes of the image loaders, savers and the image factory.
// QC_ImageFactory::GetErrorText gives each code's fixed text.
#pragma once

#include "QC_Types.h"

enum QC_ImageError : s32
{
	QC_IMAGE_OK = 0,
	QC_IMAGE_FILE_NOT_FOUND = 1, // not found, or could not be created
	QC_IMAGE_CORRUPT = 2,
	QC_IMAGE_UNSUPPORTED = 3,
	QC_IMAGE_OUT_OF_MEMORY = 4,
	QC_IMAGE_BAD_ARGUMENTS = 5, // depth or size missing or invalid (RAW, R32)
	QC_IMAGE_INTERNAL = 6,
	QC_IMAGE_NO_FILTER = 7, // no loader or saver for the extension
};
