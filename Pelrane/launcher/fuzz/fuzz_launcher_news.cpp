// libFuzzer target: any bytes as the launcher's downloaded news. The first
// byte gives the size of the pieces the body arrives in (1 to 256 bytes);
// the rest is the body (UTF-16LE), handed to a news task piece by piece,
// completed, and painted in the news box of a launcher without data (no
// directory: its lookups answer nothing). Built only with -DTVN_FUZZ=ON
// (make fuzz).
#include "TVN_Launcher.h"
#include "TVN_LauncherFetcher.h"

#include "QC_Image.h"

#include <algorithm>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	if (aSize == 0)
		return 0;
	const size_t piece = size_t(aData[0]) + 1;
	TVN_Launcher launcher;
	{
		TVN_DownloadNewsTask task(&launcher, "");
		bool goingFlag = true;
		for (size_t at = 1; at < aSize && goingFlag; at += piece)
			goingFlag = task.ReceiveData(aData + at, s32(std::min(piece, aSize - at)), -1);
		if (goingFlag)
			task.RequestComplete();
		else
			task.RequestFailed(23);
	}
	std::unique_ptr<QC_Image, void (*)(QC_Image*)> canvas(
		TVN_Launcher::CreateCanvas(), [](QC_Image* anImage) { QC_Image::Delete(anImage); });
	if (canvas)
		launcher.Paint(*canvas);
	return 0;
}
