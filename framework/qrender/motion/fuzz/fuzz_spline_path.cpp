// libFuzzer target: any bytes as a motion. The first byte chooses the
// reader: even, a model file's spline path block (odd second byte: big-endian
// file); odd, a LightWave motion block whose channel count is the byte's
// bits 1 to 4 less 1 (-1: the block names its channels). A path that loads is
// evaluated across and past its length.
// Built only with -DTVN_FUZZ=ON (make fuzz).
#include "QC_Matrix44.h"
#include "QF_File.h"
#include "QR_LoadSpline.h"
#include "QR_SplinePath.h"

#include "FuzzFiles.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	if (aSize < 2)
		return 0;
	const std::string input = FuzzFolder() + "/input.motion";
	if (!FuzzWriteInput(input, aData + 2, aSize - 2))
		return 0;
	QF_File file;
	const u32 swapped = (aData[1] & 1) ? u32(QF_File::MODE_SWAPPED) : 0u;
	if (!file.Open(input.c_str(), QF_File::MODE_READ | swapped))
		return 0;
	QR_SplinePath path;
	bool loadedFlag;
	if ((aData[0] & 1) == 0)
		loadedFlag = path.Read(file);
	else
		loadedFlag = LoadMovieLW6Motion(&path, file, s32((aData[0] >> 1) & 15) - 1) >= 0.0f;
	if (loadedFlag)
	{
		volatile float sum = 0.0f;
		for (float time = -1.0f; time < 40.0f; time += 0.37f)
		{
			QC_Matrix44 matrix;
			path.GetMatrix(time, matrix);
			sum = sum + matrix.m[3][0];
		}
	}
	path.FreeKeys();
	return 0;
}
