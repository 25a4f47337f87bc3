// The renderer's shader-define list and the quality levels that fill it.
//
// The list names what the machine or the settings cannot or should not run:
// a surface configuration whose header names a present entry is skipped.
// Entries hold up to 31 characters in upper case and are compared ignoring
// case. A name is cut to its first 31 characters before it is compared as
// well as when it is stored, so that a longer name finds the entry it made.
#include "QR_Render.h"

#include "QC_Ascii.h"
#include "QR_SurfaceGlobalDefines.h"

namespace
{
	constexpr u32 locMaxDefineLength = sizeof(QR_ShaderDefine::myName) - 1;

	// The level tags, lowest demand first; SetQualityDefines removes them all
	// and adds back those above the surface detail setting.
	const char* const locPerfDefines[] = {"PERF_LOWEND", "PERF_MIDEND", "PERF_HIGHEND", "PERF_VERYHIGHEND"};
	// Texture quality 0, 1, and every other value.
	const char* const locTextureDefines[] = {"TEXQUAL_HIGH", "TEXQUAL_MED", "TEXQUAL_LOW"};

	s32 locFindDefine(const std::vector<QR_ShaderDefine>& aDefines, const char* aName)
	{
		for (size_t i = 0; i < aDefines.size(); ++i)
			if (QC_CompareNoCaseN(aDefines[i].myName, aName, locMaxDefineLength) == 0)
				return s32(i);
		return -1;
	}
}

bool QR_Render::AddShaderDefine(const char* aDefine)
{
	EnterDeviceLock();
	if (locFindDefine(myShaderDefines, aDefine) < 0)
	{
		QR_ShaderDefine define = {};
		for (u32 i = 0; i < locMaxDefineLength && aDefine[i]; ++i)
			define.myName[i] = QC_UpperAscii(aDefine[i]);
		myShaderDefines.push_back(define);
	}
	LeaveDeviceLock();
	return true;
}

bool QR_Render::RemoveShaderDefine(const char* aDefine)
{
	EnterDeviceLock();
	s32 index = locFindDefine(myShaderDefines, aDefine);
	if (index >= 0)
	{
		myShaderDefines[size_t(index)] = myShaderDefines.back();
		myShaderDefines.pop_back();
	}
	LeaveDeviceLock();
	return index >= 0;
}

void QR_Render::SetQualityDefines()
{
	// Surface detail 0 keeps only the simplest configurations, 3 allows all;
	// on the Direct3D 10 type the levels 0 and 1 select what level 2 does.
	bool direct3D10Flag = ourRendererType == QR_RENDERER_D3D10;
	for (const char* define : locPerfDefines)
		RemoveShaderDefine(define);
	s32 setting = mySettings.mySurfacePerfSetting;
	if (setting == 0 && !direct3D10Flag)
		AddShaderDefine(locPerfDefines[1]);
	if ((setting == 0 || setting == 1) && !direct3D10Flag)
		AddShaderDefine(locPerfDefines[2]);
	if (setting < 3)
		AddShaderDefine(locPerfDefines[3]);

	// Exactly one texture-quality define and one renderer define.
	for (const char* define : locTextureDefines)
		QR_SurfaceGlobalDefines::RemoveGlobalDefine(define);
	s32 quality = mySettings.myTextureQuality;
	QR_SurfaceGlobalDefines::AddGlobalDefine(locTextureDefines[quality == 0 ? 0 : quality == 1 ? 1 : 2]);
	QR_SurfaceGlobalDefines::AddGlobalDefine(direct3D10Flag ? "DX10_RENDER" : "DX9_RENDER");
	QR_SurfaceGlobalDefines::RemoveGlobalDefine(direct3D10Flag ? "DX9_RENDER" : "DX10_RENDER");
}
