/*
 * Holds one pending path, empty when nothing is asked for, until the next write uses it up.
 */
#include "PL_FrameShot.h"

#include "QC_Debug.h"
#include "QC_Image.h"
#include "QC_PngWriter.h"
#include "QR_Render.h"

namespace
{
	std::string locPendingPath;
}

void PL_FrameShot::Request(std::string aPath)
{
	locPendingPath = std::move(aPath);
}

bool PL_FrameShot::WritePending()
{
	if (locPendingPath.empty())
		return false;
	// Taken before the read, so a failed shot is dropped, not retried.
	const std::string path = std::move(locPendingPath);
	// A moved-from string's content is unspecified, so it is emptied explicitly.
	locPendingPath.clear();
	QR_Render* render = QR_Render::ourRenderer;
	QC_Image* image = render ? render->GetScreenImage(false) : nullptr;
	if (!image)
	{
		QC_ERROR("PL_FrameShot: the frame for %s could not be read", path.c_str());
		return false;
	}
	const bool writtenFlag = QC_WritePng(path.c_str(), *image);
	QC_Image::Delete(image);
	return writtenFlag;
}
