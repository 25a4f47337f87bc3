// The demo content's surfaces (data/surfaces and its folders) load at every surface detail
// level, and the pixel shaders of their HLSL passes compile through glslang's
// HLSL front end, the way the GL back end will take them.
#include "QR_HLSLTestSupport.h"
#include "QR_RenderD3D.h"
#include "QR_Surface.h"
#include "QR_SurfacePass.h"
#include "QR_SurfaceTestRender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
	void DemoSurfacesCollectHLSL(const QR_SurfacePass* aPass, const std::string& aTitle, std::vector<QR_HLSLTestProgram>& aOut)
	{
		if (!aPass)
			return;
		if (aPass->myHLSLFlag)
			aOut.push_back({aTitle + " " + aPass->myName, aPass->myShaderSource});
		for (const QR_SurfacePass* sub : aPass->mySubPasses)
			DemoSurfacesCollectHLSL(sub, aTitle, aOut);
	}
}

TEST(QR_DemoSurfaces, LoadAtEveryLevelAndTheirPixelShadersCompile)
{
	std::vector<std::string> files;
	for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(TVN_SOURCE_DIR) + "/data/surfaces"))
		if (entry.path().extension() == ".sur")
			files.push_back(entry.path().string());
	std::sort(files.begin(), files.end());
	ASSERT_FALSE(files.empty());

	std::vector<QR_HLSLTestProgram> programs;
	for (const std::string& file : files)
		for (s32 level = 0; level <= 3; ++level)
		{
			const std::string title = std::filesystem::path(file).filename().string() + " level " + std::to_string(level);
			SCOPED_TRACE(title);
			QR_SurfaceTestRender render;
			QR_SurfaceTestSetLevelDefines(render, level);
			QR_Surface surface;
			surface.myName = file;
			ASSERT_TRUE(QR_RenderD3D::LoadSurfaceFile(&surface));
			ASSERT_NE(surface.myNormalPass, nullptr);
			DemoSurfacesCollectHLSL(surface.myNormalPass, title, programs);
			DemoSurfacesCollectHLSL(surface.myFadePass, title, programs);
			for (const QR_SurfacePass* pass : surface.myPasses)
				DemoSurfacesCollectHLSL(pass, title, programs);
		}
	EXPECT_FALSE(programs.empty());
	QR_ExpectHLSLCompiles(programs, "frag");
}
