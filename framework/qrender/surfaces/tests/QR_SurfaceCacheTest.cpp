/*
 * Exercises the shared list of surfaces and the instances made from them: lookup by name and
 * define text, texture overrides, random texture variants, slot bounds and the order of a full
 * reload. The tests write a small surface file into a temporary folder, make that the current
 * folder and load through a renderer that logs its calls. Random mode, reroll flag, current
 * instance and the texture request list are static, so the tests set, clear or restore them around
 * their checks. Each surface obtained is released again, since the list outlives a single test.
 */
#include "QF_TestSupport.h"
#include "QR_Surface.h"
#include "QR_SurfacePass.h"
#include "QR_SurfaceTestRender.h"
#include "TestTempFolder.h"

#include "QC_Random.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
	// A renderer whose LoadSurface reads the file without a version line.
	class CacheTestRender : public QR_SurfaceTestRender
	{
	public:
		bool LoadSurface(QR_Surface* aSurface) override
		{
			myLog.Add("LoadSurface %s", aSurface->myName.c_str());
			// Load fills the surface it is given, so a reload has to start from an empty one.
			aSurface->Clear();
			return QR_Surface::Load(aSurface, nullptr);
		}
	};

	// Two slots: the first names the high detail level, the second does not.
	const char* const CACHE_TEST_SURFACE = "DEFAULTTEXTURES\n{\nTEXTURE grass.tga USEONHIGH\nTEXTURE rock.tga\n}\n"
										   "SURFACESETTINGS\n{\nUSESRANDOMTEXTURES\n}\n"
										   "CONFIG\n{\nNORMALPASS\n{\nTEXTUREREMAP = (0,1)\n}\n}\n";

	// The order of the members matters: myCurrent is built from myFolder's path, and destruction
	// runs backwards, so the renderer goes first and the folder last.
	struct CacheTestWorld
	{
		CacheTestWorld() : myCurrent(myFolder.Path())
		{
			std::filesystem::create_directories(myFolder.File("surfaces/units"));
			std::filesystem::create_directories(myFolder.File("fx"));
			myFolder.Write(myFolder.File("surfaces/units/tank.sur"), CACHE_TEST_SURFACE);
			// Level 2 is the one USEONHIGH names, which makes slot 0 of the test surface differ
			// from slot 1.
			myRender.mySettings.mySurfacePerfSetting = 2;
		}

		TestTempFolder myFolder;
		QF_TestCurrentFolder myCurrent;
		CacheTestRender myRender;
	};

	// An override with a single still frame, given by name only.
	QR_TextureOverride CacheTestOverride(const char* aName)
	{
		QR_TextureOverride texture;
		texture.myFrameNames.push_back(aName);
		texture.myFrameCount = 1;
		return texture;
	}

	// The last texture request: "name alpha flags".
	std::string CacheTestLastRequest()
	{
		return QR_SurfaceTestRender::ourTextureRequests.empty() ? std::string() : QR_SurfaceTestRender::ourTextureRequests.back();
	}
}

TEST(QR_SurfaceCache, NamesAreNormalisedAndDefineTextsSelectSurfaces)
{
	CacheTestWorld world;
	// Backslashes become slashes and letters upper case, so this spelling and the one below lead
	// to the same surface.
	QR_Surface* first = QR_Surface::GetSurface("A", "Surfaces\\Units\\Tank.sur");
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(first->myName, "SURFACES/UNITS/TANK.SUR");
	QR_Surface* same = QR_Surface::GetSurface("A", "surfaces/units/tank.sur");
	EXPECT_EQ(same, first);
	QR_Surface* lower = QR_Surface::GetSurface("a", "surfaces/units/tank.sur");
	EXPECT_NE(lower, first); // define texts compare exactly here

	// An instance with "a" on the surface requested with "A" uses that surface.
	std::unique_ptr<QR_SurfaceInstance> instance(QR_Surface::GetInstance(first, 0, nullptr, "a"));
	ASSERT_NE(instance, nullptr);
	EXPECT_EQ(instance->mySurface, first);
	std::unique_ptr<QR_SurfaceInstance> variant(QR_Surface::GetInstance(first, 0, nullptr, "B"));
	ASSERT_NE(variant, nullptr);
	EXPECT_EQ(variant->mySurface->myDefineText, "B");
	// Only "B" made a variant; "a" was served by the surface itself, because this lookup ignores
	// case where GetSurface does not.
	EXPECT_EQ(first->myDefineVariants.size(), 1u);

	EXPECT_EQ(QR_Surface::GetSurface(nullptr, "surfaces/units/missing.sur"), nullptr);
	// Reload finds a surface by its name in the list and answers false for a name that is not
	// there.
	EXPECT_TRUE(QR_Surface::Reload("SURFACES/UNITS/TANK.SUR"));
	EXPECT_FALSE(QR_Surface::Reload("surfaces/units/other.sur"));
	// The instances point to their surfaces, so they go before the surfaces are released.
	instance.reset();
	variant.reset();
	QR_Surface::Release(lower);
	// same and first are one surface requested twice, so it takes two releases.
	QR_Surface::Release(same);
	QR_Surface::Release(first);
	EXPECT_TRUE(QR_Surface::ReloadAll()); // the list is empty again
}

TEST(QR_SurfaceCache, AnimatedOverridesCountTheFramesThatExist)
{
	CacheTestWorld world;
	// Frames 2 and 3 exist with different extensions, and frame 1 has no file at all. The named
	// frame counts anyway; the following numbers count only while a file is found.
	world.myFolder.Write(world.myFolder.File("fx/fire0002.dds"), "x");
	world.myFolder.Write(world.myFolder.File("fx/fire0003.tga"), "x");
	struct
	{
		// The name may carry an extension, but the frame names are expected without it.
		const char* myName;
		std::vector<std::string> myFrames;
		// 20 for a run of several frames, 1 for a single one.
		f32 myFramesPerSecond;
	} cases[] = {
		{"fx/fire0001.tga", {"fx/fire0001", "fx/fire0002", "fx/fire0003"}, 20.0f},
		{"fx/fire0002", {"fx/fire0002", "fx/fire0003"}, 20.0f},
		{"fx/fire1000.tga", {"fx/fire1000"}, 1.0f},
		{"fx/smoke.dds", {"fx/smoke"}, 1.0f},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.myName);
		QR_TextureOverride texture;
		EXPECT_TRUE(QR_TextureOverride::SetTexture(&texture, c.myName));
		EXPECT_EQ(texture.myFrameNames, c.myFrames);
		EXPECT_EQ(texture.myFrameCount, s32(c.myFrames.size()));
		EXPECT_EQ(texture.myFramesPerSecond, c.myFramesPerSecond);
	}
}

TEST(QR_SurfaceCache, RandomVariantsFollowTheModeAndTheEnginesGenerator)
{
	CacheTestWorld world;
	QR_Surface* surface = QR_Surface::GetSurface(nullptr, "surfaces/units/tank.sur");
	ASSERT_NE(surface, nullptr);
	const s32 savedMode = QR_Surface::ourRandomMode;
	// Repeats the engine's sequence from seed 1, so that the number the reroll draws can be
	// predicted.
	QC_Rand15Sequence engine(1);
	// A mode of 0 or more picks variant mode % count + 1: mode 7 of 5 gives 3, mode 8 gives 4 and
	// mode 0 gives 1. Mode -1 leaves the name as it is. A count of 0 leaves nothing to pick from,
	// and the instance is refused.
	struct
	{
		s32 myMode;
		bool myRerollFlag;
		const char* myName;
		const char* myLoaded; // null: refused
	} cases[] = {
		{-1, false, "tree_rand3of5", "tree_rand3of5"},
		{7, false, "tree_rand3of5", "tree_rand3of5"},
		{8, false, "tree_rand3of5", "tree_rand4of5"},
		{0, false, "tree_rand3of5", "tree_rand1of5"},
		{7, false, "tree_RAND2OF3", "tree_RAND2OF3"}, // "_rand" itself is found in lower case only
		{7, false, "tree_rand1of0", nullptr},
		{1, true, "tree_rand1of9", nullptr},
	};
	const s32 drawn = engine.Next() + 1;
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.myName);
		QR_Surface::ourRandomMode = c.myMode;
		QR_Surface::ourRerollFlag = c.myRerollFlag;
		// Emptied for each case, so that the last request cannot come from the case before.
		QR_SurfaceTestRender::ourTextureRequests.clear();
		// The name under test goes to slot 1, because slot 0 keeps the surface's own texture at
		// this detail level.
		QR_TextureOverride overrides[2] = {{}, CacheTestOverride(c.myName)};
		std::unique_ptr<QR_SurfaceInstance> instance(QR_Surface::GetInstance(surface, 2, overrides, nullptr));
		if (c.myRerollFlag)
		{
			ASSERT_NE(instance, nullptr);
			// A reroll happens once: the flag is cleared and the drawn number stays behind as the
			// mode.
			EXPECT_FALSE(QR_Surface::ourRerollFlag);
			EXPECT_EQ(QR_Surface::ourRandomMode, drawn);
			std::string expected = "tree_rand" + std::to_string(drawn % 9 + 1) + "of9 0 0x1";
			EXPECT_EQ(CacheTestLastRequest(), expected);
			continue;
		}
		if (!c.myLoaded)
		{
			EXPECT_EQ(instance, nullptr);
			continue;
		}
		ASSERT_NE(instance, nullptr);
		EXPECT_EQ(CacheTestLastRequest(), std::string(c.myLoaded) + " 0 0x1");
	}
	// Both are static and would otherwise carry over into later tests.
	QR_Surface::ourRandomMode = savedMode;
	QR_Surface::ourRerollFlag = false;
	QR_Surface::Release(surface);
}

TEST(QR_SurfaceCache, OverridesYieldToTheDetailLevelsTextureAndSlotsAreBounded)
{
	CacheTestWorld world;
	QR_Surface* surface = QR_Surface::GetSurface(nullptr, "surfaces/units/tank.sur");
	ASSERT_NE(surface, nullptr);
	ASSERT_EQ(surface->myNumMaxUsedTextures, 2);
	QR_TextureOverride overrides[2] = {CacheTestOverride("sand"), CacheTestOverride("gravel")};
	std::unique_ptr<QR_SurfaceInstance> instance(QR_Surface::GetInstance(surface, 2, overrides, nullptr));
	ASSERT_NE(instance, nullptr);
	// Slot 0 names the current level (USEONHIGH at level 2): the surface's own.
	EXPECT_EQ(instance->mySlots[0].myTextures[0], surface->myDefaultInstance.mySlots[0].myTextures[0]);
	// One reference is held by the surface's default instance and one by this instance.
	EXPECT_EQ(instance->mySlots[0].myTextures[0]->GetRefCount(), 2);
	EXPECT_NE(instance->mySlots[1].myTextures[0], surface->myDefaultInstance.mySlots[1].myTextures[0]);

	QR_Texture* texture = QR_SurfaceTestRender::MakeTexture("spare");
	ASSERT_NE(texture, nullptr);
	// Two slots mean indices 0 and 1. A refused texture gains no reference.
	EXPECT_FALSE(instance->SetTexture(2, texture));
	EXPECT_EQ(texture->GetRefCount(), 1);
	EXPECT_TRUE(instance->SetTexture(1, texture));
	// The slot takes a reference of its own, so the caller still has to release the one from
	// MakeTexture.
	EXPECT_EQ(texture->GetRefCount(), 2);
	texture->Release();
	// Destroying the current instance has to reset this static pointer, or it would be left
	// dangling.
	QR_SurfaceInstance::ourCurrentInstance = instance.get();
	instance.reset();
	EXPECT_EQ(QR_SurfaceInstance::ourCurrentInstance, nullptr);
	QR_Surface::Release(surface);
}

namespace
{
	// Notes the device releases and texture preparations too, and can refuse
	// every surface load.
	class ReloadTestRender : public CacheTestRender
	{
	public:
		bool LoadSurface(QR_Surface* aSurface) override
		{
			if (!myFailSurfaceLoadsFlag)
				return CacheTestRender::LoadSurface(aSurface);
			// The refused attempt is logged too, so a test can tell a failed load from one that
			// was not tried.
			myLog.Add("LoadSurface %s refused", aSurface->myName.c_str());
			return false;
		}
		void ReleaseSurface(QR_Surface* aSurface) override { myLog.Add("ReleaseSurface %s", aSurface->myName.c_str()); }
		// Answers success without any device work; only the log line matters.
		bool PrepareTexture(QR_Texture* aTexture, const u32* const*, s32, s32) override
		{
			myLog.Add("PrepareTexture %s", aTexture->myName.GetText());
			return true;
		}
		void ReleaseTexture(QR_Texture* aTexture) override { myLog.Add("ReleaseTexture %s", aTexture->myName.GetText()); }

		// The position of the first line that starts with aPrefix; -1 when none does.
		s32 FirstLine(const std::string& aPrefix) const
		{
			// rfind with position 0 can match only at the start of the line, which makes it a
			// prefix test.
			for (size_t i = 0; i < myLog.myLines.size(); ++i)
				if (myLog.myLines[i].rfind(aPrefix, 0) == 0)
					return s32(i);
			return -1;
		}

		// Switched on after the first load, so that a surface already in the list fails when it
		// reloads.
		bool myFailSurfaceLoadsFlag = false;
	};
}

TEST(QR_SurfaceCache, ReloadSurfacesAndTexturesReloadsSurfacesFirstAndStopsAtAFailedSurface)
{
	TestTempFolder folder;
	QF_TestCurrentFolder current(folder.Path());
	std::filesystem::create_directories(folder.File("surfaces/units"));
	folder.Write(folder.File("surfaces/units/tank.sur"), CACHE_TEST_SURFACE);
	ReloadTestRender render;
	QR_Surface* surface = QR_Surface::GetSurface(nullptr, "surfaces/units/tank.sur");
	ASSERT_NE(surface, nullptr);
	QR_Texture* texture = QR_SurfaceTestRender::MakeTexture("tex/reload");
	ASSERT_NE(texture, nullptr);

	// Drops the lines of the first load and of MakeTexture, leaving only what the reload does.
	render.myLog.myLines.clear();
	EXPECT_TRUE(render.ReloadSurfacesAndTextures());
	const s32 releaseSurface = render.FirstLine("ReleaseSurface SURFACES/UNITS/TANK.SUR");
	const s32 loadSurface = render.FirstLine("LoadSurface SURFACES/UNITS/TANK.SUR");
	const s32 releaseTexture = render.FirstLine("ReleaseTexture tex/reload");
	const s32 prepareTexture = render.FirstLine("PrepareTexture tex/reload");
	// A missing line gives -1, so this check and the rising chain after it prove that all four
	// lines exist and stand in order.
	EXPECT_GE(releaseSurface, 0);
	EXPECT_GT(loadSurface, releaseSurface);
	EXPECT_GT(releaseTexture, loadSurface);
	EXPECT_GT(prepareTexture, releaseTexture);

	// A surface that does not load again: false, and the textures are left alone.
	render.myFailSurfaceLoadsFlag = true;
	render.myLog.myLines.clear();
	EXPECT_FALSE(render.ReloadSurfacesAndTextures());
	// The load was tried and refused; the two checks below show that the reload ended before any
	// texture was touched.
	EXPECT_GE(render.FirstLine("LoadSurface SURFACES/UNITS/TANK.SUR"), 0);
	EXPECT_EQ(render.FirstLine("ReleaseTexture"), -1);
	EXPECT_EQ(render.FirstLine("PrepareTexture"), -1);

	render.myFailSurfaceLoadsFlag = false;
	texture->Release();
	QR_Surface::Release(surface);
}
