// The wind field's values: three emitters at ten times against the numpy
// reference of tools/fixtures/wind_field_reference.py, the sampling between
// and beyond the cells, and the emitters that are left out or move on.
#include "TV3D_WindEmitter.h"
#include "TV3D_WindSystem.h"

#include "Ice.h"
#include "LogCapture.h"
#include "PL3D_ScriptVerdict.h"
#include "QC_Image.h"
#include "QC_ImageFactory.h"
#include "QC_Math.h"
#include "TestTempFolder.h"
#include "ZadivToIce.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
	std::string locReference(const std::string& aMode, const std::string& aFolder)
	{
		return PL3D_ScriptVerdict(std::string(TVN_SYSTEM_PYTHON) + " " + TVN_WIND_FIELD_REFERENCE + " " + aMode + " '" + aFolder + "'");
	}

	struct locScene
	{
		f32 mySizeX = 0.0f;
		f32 mySizeZ = 0.0f;
		std::vector<f64> myTimes;
		std::vector<TV3D_WindEmitter*> myEmitters;
	};

	// The script's scene: the map, the times and the emitters with their
	// cloud maps.
	bool locReadScene(const std::string& aFolder, locScene& aScene)
	{
		std::ifstream file(aFolder + "/scene.txt");
		std::string line;
		while (std::getline(file, line))
		{
			std::istringstream in(line);
			std::string kind;
			in >> kind;
			if (kind == "map")
				in >> aScene.mySizeX >> aScene.mySizeZ;
			else if (kind == "times")
				for (f64 time = 0.0; in >> time;)
					aScene.myTimes.push_back(time);
			else if (kind == "emitter")
			{
				TV3D_WindEmitter::Desc desc;
				s32 width = 0;
				s32 height = 0;
				std::string name;
				in >> desc.myExtentX >> desc.myExtentZ >> desc.myPositionX >> desc.myPositionZ >> desc.myAngle
					>> desc.myTranslationX >> desc.myTranslationZ >> desc.myUVAngleChange >> desc.myUVTranslationX
					>> desc.myUVTranslationZ >> width >> height >> name;
				std::vector<u8> pixels(size_t(width) * size_t(height));
				std::ifstream raw(aFolder + "/" + name, std::ios::binary);
				raw.read(reinterpret_cast<char*>(pixels.data()), std::streamsize(pixels.size()));
				TV3D_WindEmitter* emitter = TV3D_WindEmitter::Create(desc, name.c_str(), pixels.data(), width, height, 0.0);
				if (!raw || !emitter)
					return false;
				aScene.myEmitters.push_back(emitter);
			}
		}
		return aScene.mySizeX > 0.0f && aScene.myTimes.size() == 10u && aScene.myEmitters.size() == 3u;
	}

	const f32* locCell(const TV3D_WindSystem& aSystem, s32 anI, s32 aJ)
	{
		return aSystem.GetFrontBuffer() + (size_t(aJ) * TV3D_WindSystem::GRID_SIDE + size_t(anI)) * 2u;
	}

	std::unique_ptr<TV3D_WindEmitter> locEmitter(const TV3D_WindEmitter::Desc& aDesc, u8 aValue = 200, s32 aSide = 8)
	{
		const std::vector<u8> pixels(size_t(aSide) * size_t(aSide), aValue);
		return std::unique_ptr<TV3D_WindEmitter>(TV3D_WindEmitter::Create(aDesc, "test", pixels.data(), aSide, aSide, 0.0));
	}
}

// Each time: the emitters advanced by an update, the finished field swapped
// to the front and written for the reference; the last field then sampled at
// cell centres, between four cells and beyond the grid's edges.
TEST(TV3D_WindFieldTest, ThreeEmittersAtTenTimesGiveTheReferenceFieldAndItsBilinearSamples)
{
	TestTempFolder folder;
	ASSERT_EQ(locReference("write", folder.Path()).rfind("OK", 0), 0u);
	locScene scene;
	ASSERT_TRUE(locReadScene(folder.Path(), scene));
	std::unique_ptr<TV3D_WindSystem> system(TV3D_WindSystem::Create(scene.myEmitters, scene.mySizeX, scene.mySizeZ, 0.0));
	ASSERT_TRUE(system);
	for (size_t k = 0; k < scene.myTimes.size(); ++k)
	{
		system->SetTime(scene.myTimes[k]);
		system->Update(nullptr);
		ASSERT_TRUE(system->SwapBuffers(nullptr));
		std::ofstream out(folder.Path() + "/field_" + std::to_string(k) + ".f32", std::ios::binary);
		out.write(reinterpret_cast<const char*>(system->GetFrontBuffer()), std::streamsize(TV3D_WindSystem::CELL_COUNT * 2 * sizeof(f32)));
	}
	const std::string verdict = locReference("check", folder.Path());
	EXPECT_EQ(verdict.rfind("OK", 0), 0u) << verdict;
	RecordProperty("reference", verdict);

	const f32 cell = scene.mySizeX / 256.0f;
	auto wind = [&](f32 aGridX, f32 aGridZ) { return system->GetWind(QC_Vector3f((aGridX + 0.5f) * cell, 7.0f, (aGridZ + 0.5f) * cell)); };
	const QC_Vector3f centre = wind(100.0f, 120.0f);
	EXPECT_NEAR(centre.x, locCell(*system, 100, 120)[0], 1e-4f);
	EXPECT_NEAR(centre.z, locCell(*system, 100, 120)[1], 1e-4f);
	EXPECT_EQ(centre.y, 0.0f);
	const QC_Vector3f between = wind(100.5f, 120.5f);
	const f32 mean = 0.25f * (locCell(*system, 100, 120)[0] + locCell(*system, 101, 120)[0] + locCell(*system, 100, 121)[0] + locCell(*system, 101, 121)[0]);
	EXPECT_NEAR(between.x, mean, 1e-3f);
	// Before the first cell: cells 0 and 1 with the negative fraction; past
	// the last: 254 and 255 with the position's own.
	const QC_Vector3f before = wind(-0.25f, 40.0f);
	const f32 fx = -0.25f - f32(s32(-0.25f));
	EXPECT_NEAR(before.x, locCell(*system, 0, 40)[0] * (1.0f - fx) + locCell(*system, 1, 40)[0] * fx, 1e-3f);
	const QC_Vector3f past = wind(255.75f, 40.0f);
	EXPECT_NEAR(past.x, locCell(*system, 254, 40)[0] * (1.0f - 1.75f) + locCell(*system, 255, 40)[0] * 1.75f, 1e-3f);
	EXPECT_EQ(system->GetWind(QC_Vector3f(NAN, 0.0f, 0.0f)).x, 0.0f);
}

// Left out: no extent (a missing "myExtents" reads 0), a negative one, no
// picture, an empty picture; a system over a map without a size.
TEST(TV3D_WindFieldTest, EmittersWithoutExtentOrPictureAndMapsWithoutSizeAreLeftOut)
{
	const u8 pixels[4] = {1, 2, 3, 4};
	struct Case
	{
		f32 myExtentX;
		f32 myExtentZ;
		const u8* myPixels;
		s32 mySide;
	};
	const Case cases[] = {{0.0f, 10.0f, pixels, 2}, {10.0f, 0.0f, pixels, 2}, {-5.0f, 10.0f, pixels, 2},
		{NAN, 10.0f, pixels, 2}, {10.0f, 10.0f, nullptr, 2}, {10.0f, 10.0f, pixels, 0}};
	for (const Case& c : cases)
	{
		TV3D_WindEmitter::Desc desc;
		desc.myExtentX = c.myExtentX;
		desc.myExtentZ = c.myExtentZ;
		EXPECT_EQ(TV3D_WindEmitter::Create(desc, "cloud", c.myPixels, c.mySide, c.mySide, 0.0), nullptr) << c.myExtentX << " " << c.myExtentZ;
	}
	EXPECT_EQ(TV3D_WindSystem::Create(nullptr, 0.0f, 1536.0f, 0.0), nullptr);
	EXPECT_EQ(TV3D_WindEmitter::Load(nullptr, 0.0), nullptr);
}

// Without a pattern speed the wind blows along +z; the centre drifting past
// 2000 comes back 2500 lower; after a stall of minutes the scroll is still
// inside the picture and the far edge gives nothing.
TEST(TV3D_WindFieldTest, AnEmitterBlowsAlongZWithoutSpeedWrapsItsDriftAndKeepsItsScrollInThePictureAfterAStall)
{
	TV3D_WindEmitter::Desc still;
	still.myExtentX = 128.0f;
	still.myExtentZ = 128.0f;
	still.myPositionX = 1990.0f;
	still.myTranslationX = 20.0f;
	std::unique_ptr<TV3D_WindEmitter> emitter = locEmitter(still);
	ASSERT_TRUE(emitter);
	EXPECT_EQ(emitter->GetDirectionX(), 0.0f);
	EXPECT_EQ(emitter->GetDirectionZ(), 1.0f);
	emitter->Advance(1.0);
	EXPECT_DOUBLE_EQ(emitter->GetPositionX(), 2010.0 - 2500.0);

	TV3D_WindEmitter::Desc scrolling = still;
	scrolling.myPositionX = 0.0f;
	scrolling.myTranslationX = 0.0f;
	scrolling.myUVTranslationX = 7.0f;
	scrolling.myUVTranslationZ = -3.0f;
	std::unique_ptr<TV3D_WindEmitter> stalled = locEmitter(scrolling);
	ASSERT_TRUE(stalled);
	stalled->Advance(1000.0);
	EXPECT_GE(stalled->GetPatternOffsetU(), 0.0);
	EXPECT_LE(stalled->GetPatternOffsetU(), 8.0);
	EXPECT_GE(stalled->GetPatternOffsetV(), 0.0);
	EXPECT_LE(stalled->GetPatternOffsetV(), 8.0);
	f64 ax = 0.0;
	f64 az = 0.0;
	stalled->AddContribution(50.0, 0.0, ax, az);
	EXPECT_NEAR(std::hypot(ax, az), 72.0, 1e-4);
	ax = az = 0.0;
	// The far edge in x: u is the width exactly.
	stalled->AddContribution(128.0, 0.0, ax, az);
	EXPECT_EQ(ax, 0.0);
	EXPECT_EQ(az, 0.0);
}

// A map's "myWind" written as map data: the emitter with its cloud map
// counts, the one whose cloud map is missing and the one without
// "myExtents" are left out with a line each.
TEST(TV3D_WindFieldTest, TheMapsWindListKeepsTheEmittersWhoseCloudMapLoadsAndThatHaveAnExtent)
{
	// In a folder of its own with the image factory and the data compiler,
	// put back however the test ends.
	struct Surroundings
	{
		Surroundings()
		{
			std::filesystem::current_path(myFolder.Path());
			ZadivToIce::Install();
		}
		~Surroundings()
		{
			ZadivToIce::Uninstall();
			if (myFactoryFlag)
				QC_ImageFactory::Destroy();
			std::error_code ignored;
			std::filesystem::current_path(myOldFolder, ignored);
		}
		TestTempFolder myFolder;
		std::filesystem::path myOldFolder = std::filesystem::current_path();
		bool myFactoryFlag = !QC_ImageFactory::GetInstance() && QC_ImageFactory::Create();
	} surroundings;
	LogCapture log;
	{
		const std::vector<u8> pixels(4u * 4u, 228);
		QC_Image* image = QC_Image::CreateFromData(4, 4, 8, pixels.data());
		ASSERT_NE(image, nullptr);
		EXPECT_TRUE(QC_ImageFactory::Save(QC_ImageFactory::GetInstance(), "cloud.tga", image, 8));
		QC_Image::Delete(image);
		const char* vector = "{\n\t\tmyX %s\n\t\tmyY 0.0\n\t\tmyZ %s\n\t}\n";
		auto member = [&](const char* aName, const char* anX, const char* aZ) {
			char text[128];
			std::snprintf(text, sizeof(text), vector, anX, aZ);
			return std::string("\t") + aName + "\n\t" + text;
		};
		const std::string centre = member("myPosition", "768.0", "768.0") + member("myUVTranslation", "0.0", "5.0");
		std::ofstream("types.zadiv", std::ios::binary)
			<< "CLASS MapVector\n{\n\tDECIMAL myX\n\tDECIMAL myY\n\tDECIMAL myZ\n}\n"
			   "CLASS WindEmitter\n{\n\tMapVector myExtents\n\tMapVector myPosition\n\tDECIMAL myAngle\n"
			   "\tMapVector myPositionTranslation\n\tDECIMAL myUVAngleChange\n\tMapVector myUVTranslation\n\tTEXT myCloudMap\n}\n"
			   "SCRIPTCLASS WindEmitterList\n{\n\tWindEmitter\n}\n";
		std::ofstream("wind.zadiv", std::ios::binary)
			<< "INCLUDE types.zadiv\nWindEmitterList myWind\n{\n"
			<< "WindEmitter good\n{\n" << member("myExtents", "800.0", "800.0") << centre << "\tmyCloudMap cloud.tga\n}\n"
			<< "WindEmitter lost\n{\n" << member("myExtents", "800.0", "800.0") << centre << "\tmyCloudMap nowhere.tga\n}\n"
			<< "WindEmitter flat\n{\n" << centre << "\tmyCloudMap cloud.tga\n}\n"
			<< "}\n";
		IceOwner root(Ice::Create("wind.ice"));
		const Ice* wind = Ice::GetMember(root.Get(), "myWind", Ice::FAIL_LOG);
		ASSERT_NE(wind, nullptr) << log.Joined();
		std::unique_ptr<TV3D_WindSystem> system(TV3D_WindSystem::Create(wind, 1536.0f, 1536.0f, 0.0));
		ASSERT_TRUE(system);
		ASSERT_EQ(system->GetEmitterCount(), 1) << log.Joined();
		EXPECT_STREQ(system->GetEmitter(0)->GetPatternName().GetText(), "cloud.tga");
		EXPECT_TRUE(log.Contains("nowhere.tga")) << log.Joined();
		EXPECT_TRUE(log.Contains("extents 0 x 0")) << log.Joined();
		// The one emitter's wind: (228 - 128) x 0.33 along +z.
		system->Update(nullptr);
		ASSERT_TRUE(system->SwapBuffers(nullptr));
		EXPECT_NEAR(system->GetWind(QC_Vector3f(700.0f, 0.0f, 900.0f)).z, 33.0f, 1e-4f);
	}
}
