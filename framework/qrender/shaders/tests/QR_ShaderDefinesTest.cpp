/*
 * Checks the renderer's shader-define list through direct adds and removes, then through
 * SetQualityDefines over a row of settings. Lists are compared as joined strings, so the order of
 * the entries is tested as well. The renderer type and the surface define list are static and
 * outlive the test, which therefore restores them at its end.
 */
#include "QR_RecordingRender.h"
#include "QR_SurfaceGlobalDefines.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
	// The renderer's shader defines in list order, separated by blanks.
	std::string locShaderDefines(const QR_Render& aRender)
	{
		std::string joined;
		for (const QR_ShaderDefine& define : aRender.myShaderDefines)
			joined += (joined.empty() ? "" : " ") + std::string(define.myName);
		return joined;
	}

	// Which of the given names the surface define list holds, blank-separated.
	std::string locSurfaceDefinesAmong(std::initializer_list<const char*> aNames)
	{
		// The result follows the order of aNames, not of the define list, whose order changes when
		// an entry is removed.
		std::string joined;
		for (const char* name : aNames)
			if (QR_SurfaceGlobalDefines::HasGlobalDefine(name))
				joined += (joined.empty() ? "" : " ") + std::string(name);
		return joined;
	}
}

TEST(QR_ShaderDefines, AddStoresUpperCaseCutTo31AndRemoveMovesTheLastIn)
{
	QR_RecordingRender render;
	EXPECT_TRUE(render.AddShaderDefine("extra_tag"));
	// Differs from the first only in case, so it adds nothing, yet the call still returns true.
	EXPECT_TRUE(render.AddShaderDefine("Extra_Tag"));
	EXPECT_EQ(locShaderDefines(render), "EXTRA_TAG");

	const char* longName = "a_forty_character_define_name_0123456789";
	ASSERT_EQ(std::string(longName).size(), 40u);
	EXPECT_TRUE(render.AddShaderDefine(longName));
	EXPECT_TRUE(render.AddShaderDefine("5tmu"));
	// The 40 characters are cut after the first 31, which end in "NAME_0".
	EXPECT_EQ(locShaderDefines(render), "EXTRA_TAG A_FORTY_CHARACTER_DEFINE_NAME_0 5TMU");
	// The long name finds the entry it made: no second entry, and it removes it.
	EXPECT_TRUE(render.AddShaderDefine(longName));
	EXPECT_EQ(render.myShaderDefines.size(), 3u);

	EXPECT_TRUE(render.RemoveShaderDefine("extra_TAG"));
	// The last entry, 5TMU, took the place of the removed first one, while the middle one stayed.
	EXPECT_EQ(locShaderDefines(render), "5TMU A_FORTY_CHARACTER_DEFINE_NAME_0");
	EXPECT_FALSE(render.RemoveShaderDefine("EXTRA_TAG"));
	// A mere prefix of an entry does not match.
	EXPECT_FALSE(render.RemoveShaderDefine("5TM"));
	EXPECT_TRUE(render.RemoveShaderDefine(longName));
	EXPECT_EQ(locShaderDefines(render), "5TMU");
}

TEST(QR_ShaderDefines, QualityDefinesFollowTheSettingsAndTheRendererType)
{
	struct Case
	{
		s32 myRendererType;
		s32 mySurfacePerfSetting;
		s32 myTextureQuality;
		const char* myShaderDefines;
		const char* mySurfaceDefines;
	};
	// Each case starts from the list the previous one left, so a level or
	// define of an earlier setting must be gone.
	const Case cases[] = {
		{QR_RENDERER_D3D9, 0, 0, "DISABLE PERF_MIDEND PERF_HIGHEND PERF_VERYHIGHEND", "TEXQUAL_HIGH DX9_RENDER"},
		{QR_RENDERER_D3D9, 1, 1, "DISABLE PERF_HIGHEND PERF_VERYHIGHEND", "TEXQUAL_MED DX9_RENDER"},
		{QR_RENDERER_D3D9, 2, 2, "DISABLE PERF_VERYHIGHEND", "TEXQUAL_LOW DX9_RENDER"},
		{QR_RENDERER_D3D9, 3, 7, "DISABLE", "TEXQUAL_LOW DX9_RENDER"},
		{QR_RENDERER_D3D10, 0, 0, "DISABLE PERF_VERYHIGHEND", "TEXQUAL_HIGH DX10_RENDER"},
		{QR_RENDERER_D3D10, 1, -1, "DISABLE PERF_VERYHIGHEND", "TEXQUAL_LOW DX10_RENDER"},
		{QR_RENDERER_D3D10, 3, 1, "DISABLE", "TEXQUAL_MED DX10_RENDER"},
		{QR_RENDERER_D3D10, -1, 0, "DISABLE PERF_VERYHIGHEND", "TEXQUAL_HIGH DX10_RENDER"},
		{QR_RENDERER_NO_DEVICE, 9, 0, "DISABLE", "TEXQUAL_HIGH DX9_RENDER"},
	};
	s32 oldRendererType = QR_Render::ourRendererType;
	QR_RecordingRender render;
	// PERF_LOWEND is removed by the first SetQualityDefines and not added back, which moves
	// DISABLE to the front. DISABLE is no level tag, so it stays there in every row.
	render.AddShaderDefine("PERF_LOWEND");
	render.AddShaderDefine("DISABLE");
	for (const Case& c : cases)
	{
		QR_Render::ourRendererType = c.myRendererType;
		render.mySettings.mySurfacePerfSetting = c.mySurfacePerfSetting;
		render.mySettings.myTextureQuality = c.myTextureQuality;
		render.SetQualityDefines();
		SCOPED_TRACE(testing::Message() << "type " << c.myRendererType << ", surface detail " << c.mySurfacePerfSetting);
		EXPECT_EQ(locShaderDefines(render), c.myShaderDefines);
		EXPECT_EQ(locSurfaceDefinesAmong({"TEXQUAL_HIGH", "TEXQUAL_MED", "TEXQUAL_LOW", "DX9_RENDER", "DX10_RENDER"}), c.mySurfaceDefines);
	}
	QR_Render::ourRendererType = oldRendererType;
	for (const char* name : {"TEXQUAL_HIGH", "TEXQUAL_MED", "TEXQUAL_LOW", "DX9_RENDER", "DX10_RENDER"})
		QR_SurfaceGlobalDefines::RemoveGlobalDefine(name);
}
