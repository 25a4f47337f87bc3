// QR_QualityDefines: which defines the quality settings put into the two
// define lists (QR_Render::SetQualityDefines applies them).
//
// The renderer's shader-define list names what the settings should not run:
// a surface configuration tagged with a present "PERF_..." level is skipped.
// Surface detail 0 keeps only the simplest configurations, 3 allows all; on
// the Direct3D 10 type the levels 0 and 1 select what level 2 does.
//
// The surface define list holds exactly one texture-quality define
// ("TEXQUAL_HIGH" for 0, "TEXQUAL_MED" for 1, "TEXQUAL_LOW" otherwise) and
// exactly one renderer define ("DX10_RENDER" on the Direct3D 10 type,
// "DX9_RENDER" otherwise).
#pragma once

#include "QC_Types.h"

class QR_QualityDefines
{
public:
	enum : s32
	{
		PERF_DEFINE_COUNT = 4,
		MAX_PERF_ADDED = 3,
		TEXTURE_DEFINE_COUNT = 3,
	};

	// Every level tag, all removed before the setting's tags are added.
	static const char* const ourPerfDefines[PERF_DEFINE_COUNT];
	// The three texture-quality defines, all removed before one is added.
	static const char* const ourTextureDefines[TEXTURE_DEFINE_COUNT];

	// The level tags a surface detail setting adds, in the order added;
	// returns their count (0 to MAX_PERF_ADDED). A setting below 0 counts as
	// 2.
	static s32 GetPerfDefines(s32 aSurfacePerfSetting, bool aDirect3D10Flag, const char* anOut[MAX_PERF_ADDED]);
	// The texture-quality define of a texture quality setting.
	static const char* GetTextureDefine(s32 aTextureQuality);
	// The renderer define to add, and the one to remove.
	static const char* GetRendererDefine(bool aDirect3D10Flag) { return aDirect3D10Flag ? "DX10_RENDER" : "DX9_RENDER"; }
	static const char* GetOtherRendererDefine(bool aDirect3D10Flag) { return aDirect3D10Flag ? "DX9_RENDER" : "DX10_RENDER"; }
};
