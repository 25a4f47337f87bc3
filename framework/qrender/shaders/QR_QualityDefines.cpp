/*
 * Maps numeric quality settings to define names held in two fixed tables; callers get pointers to
 * string literals, which they must not free.
 */
#include "QR_QualityDefines.h"

const char* const QR_QualityDefines::ourPerfDefines[PERF_DEFINE_COUNT] = {"PERF_LOWEND", "PERF_MIDEND", "PERF_HIGHEND", "PERF_VERYHIGHEND"};

const char* const QR_QualityDefines::ourTextureDefines[TEXTURE_DEFINE_COUNT] = {"TEXQUAL_HIGH", "TEXQUAL_MED", "TEXQUAL_LOW"};

s32 QR_QualityDefines::GetPerfDefines(s32 aSurfacePerfSetting, bool aDirect3D10Flag, const char* anOut[MAX_PERF_ADDED])
{
	s32 count = 0;
	if (aSurfacePerfSetting >= 3)
		return count;
	// On the Direct3D 9 type, setting 0 adds three tags, 1 adds two, and 2 or a negative value
	// only the last.
	if (aSurfacePerfSetting == 0 && !aDirect3D10Flag)
		anOut[count++] = ourPerfDefines[1];
	if ((aSurfacePerfSetting == 0 || aSurfacePerfSetting == 1) && !aDirect3D10Flag)
		anOut[count++] = ourPerfDefines[2];
	anOut[count++] = ourPerfDefines[3];
	return count;
}

const char* QR_QualityDefines::GetTextureDefine(s32 aTextureQuality)
{
	if (aTextureQuality == 0)
		return ourTextureDefines[0];
	if (aTextureQuality == 1)
		return ourTextureDefines[1];
	return ourTextureDefines[2];
}
