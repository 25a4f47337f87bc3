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
#include <functional>
#include <regex>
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

	// Loads every demo surface at every surface detail level and hands it to
	// aVisit with its title ("<file> level <n>", also the failures' trace).
	void DemoSurfacesLoadEach(const std::function<void(const QR_Surface&, const std::string&)>& aVisit)
	{
		std::vector<std::string> files;
		for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(TVN_SOURCE_DIR) + "/data/surfaces"))
			if (entry.path().extension() == ".sur")
				files.push_back(entry.path().string());
		std::sort(files.begin(), files.end());
		ASSERT_FALSE(files.empty());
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
				aVisit(surface, title);
			}
	}

	// Every sampler the pass's own code reads (the declarations the loader
	// puts before it name every stage the pass binds) has a stage, and the
	// slot that stage reads is one the surface's instances keep.
	void DemoSurfacesExpectSlotsKept(const QR_Surface& aSurface, const QR_SurfacePass* aPass)
	{
		if (!aPass)
			return;
		if (aPass->myHLSLFlag)
		{
			static const std::regex locDeclaration("sampler(2D|CUBE) sampler[0-9]+ : register\\(s[0-9]+\\);");
			static const std::regex locSampler("\\bsampler([0-9]+)\\b");
			const std::string code = std::regex_replace(aPass->myShaderSource, locDeclaration, "");
			for (auto it = std::sregex_iterator(code.begin(), code.end(), locSampler); it != std::sregex_iterator(); ++it)
			{
				const size_t sampler = std::stoul((*it)[1].str());
				const s32 slot = !aPass->myRemapFlag ? s32(sampler)
					: sampler < aPass->myTextureRemap.size() ? aPass->myTextureRemap[sampler]
															  : -1;
				EXPECT_TRUE(slot >= 0 && slot < aSurface.myNumMaxUsedTextures)
					<< aPass->myName << " reads sampler" << sampler << ", the instances keep "
					<< aSurface.myNumMaxUsedTextures << " slots (a remap names them)";
			}
		}
		for (const QR_SurfacePass* variant : aPass->myLightVariants)
			DemoSurfacesExpectSlotsKept(aSurface, variant);
		for (const QR_SurfacePass* sub : aPass->mySubPasses)
			DemoSurfacesExpectSlotsKept(aSurface, sub);
	}
}

TEST(QR_DemoSurfaces, LoadAtEveryLevelAndTheirPixelShadersCompile)
{
	std::vector<QR_HLSLTestProgram> programs;
	DemoSurfacesLoadEach([&programs](const QR_Surface& aSurface, const std::string& aTitle) {
		DemoSurfacesCollectHLSL(aSurface.myNormalPass, aTitle, programs);
		DemoSurfacesCollectHLSL(aSurface.myFadePass, aTitle, programs);
		for (const QR_SurfacePass* pass : aSurface.myPasses)
			DemoSurfacesCollectHLSL(pass, aTitle, programs);
	});
	EXPECT_FALSE(programs.empty());
	QR_ExpectHLSLCompiles(programs, "frag");
}

// A surface with default textures binds a pass's samplers from its
// instance's slots, and an instance keeps only the slots some pass's remap
// names: a sampler past them reads no texture (the ground's detail texture,
// the unit tracks' terrain texture and the wakes' noise did so).
TEST(QR_DemoSurfaces, EverySamplerTheirPassesReadHasATextureSlot)
{
	DemoSurfacesLoadEach([](const QR_Surface& aSurface, const std::string&) {
		if (aSurface.myDefaultTextureCount == 0)
			return;
		DemoSurfacesExpectSlotsKept(aSurface, aSurface.myNormalPass);
		DemoSurfacesExpectSlotsKept(aSurface, aSurface.myFadePass);
		for (const QR_SurfacePass* pass : aSurface.myPasses)
			DemoSurfacesExpectSlotsKept(aSurface, pass);
	});
}
