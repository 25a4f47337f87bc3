// The water's parameters read from a map's water data (compiled from
// ".zadiv" text in a fresh folder): nothing read without the normal and
// height map's name, missing numbers as 0 or their own value, the wave
// members only with "myWaveHeight1", an alpha exponent of 0 mended, and the
// low-end values copied and overridden.
#include "TV3D_WaterParams.h"

#include "Ice.h"
#include "TestTempFolder.h"
#include "ZadivToIce.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
	// The water data of a class holding just the members given ("NAME
	// VALUE" lines; a value with a dot or a digit is a DECIMAL, else a FILE).
	class WaterDataFolder
	{
	public:
		WaterDataFolder()
			: myOldFolder(std::filesystem::current_path())
		{
			std::filesystem::current_path(myFolder.Path());
			ZadivToIce::Install();
		}
		~WaterDataFolder()
		{
			Ice::Delete(myData);
			ZadivToIce::Uninstall();
			std::error_code ignored;
			std::filesystem::current_path(myOldFolder, ignored);
		}
		const Ice* Data(const std::string& aStem, const std::vector<std::pair<std::string, std::string>>& someMembers)
		{
			std::string type = aStem + "Water";
			type[0] = char(std::toupper(static_cast<unsigned char>(type[0])));
			std::string types = "CLASS " + type + "\n{\n";
			std::string values;
			for (const auto& [name, value] : someMembers)
			{
				const bool numberFlag = value.find_first_of("0123456789") == 0 || value[0] == '-';
				types += std::string("\t") + (numberFlag ? "DECIMAL " : "TEXT ") + name + "\n";
				values += "\t" + name + " " + (numberFlag ? value : "\"" + value + "\"") + "\n";
			}
			std::ofstream(aStem + "_types.zadiv", std::ios::binary) << types + "}\n";
			std::ofstream(aStem + ".zadiv", std::ios::binary)
				<< "INCLUDE " + aStem + "_types.zadiv\n" + type + " myWaterData\n{\n" + values + "}\n";
			Ice::Delete(myData);
			myData = Ice::Create((aStem + ".ice").c_str());
			return Ice::GetMember(myData, "myWaterData", Ice::FAIL_LOG);
		}

	private:
		TestTempFolder myFolder;
		std::filesystem::path myOldFolder;
		Ice* myData = nullptr;
	};
}

TEST(TV3D_WaterParamsTest, TheMapsWaterDataIsReadByTheRulesOfMissingMembersWavesAndTheLowEndSet)
{
	WaterDataFolder folder;
	TV3D_WaterParams params;
	TV3D_WaterNames names;

	// Without the normal and height map's name nothing is read.
	const Ice* unnamed = folder.Data("unnamed", {{"myAlphaExponent", "3.0"}, {"myWaterMeshFile", "lake.watermesh"}});
	ASSERT_NE(unnamed, nullptr);
	params.Read(unnamed, true, names);
	EXPECT_FLOAT_EQ(params.myAlphaExponent, 10.0f);
	EXPECT_TRUE(names.myWaterMeshFile.empty());

	// An alpha exponent of 0 is mended; wave lengths without "myWaveHeight1"
	// keep their defaults; other missing numbers read 0 or their own value.
	const Ice* named = folder.Data("named", {{"myWaterSurface_NormalAndHeight", "water/normals.tga"},
		{"myAlphaExponent", "0.0"}, {"myReflectionStrength", "0.9"}, {"myWaveLength1", "9.0"},
		{"myMeanReflectionDist", "0.000001"}, {"myWaterMeshFile", "lake.watermesh"}, {"myWaterSurface_NormalMask", ""}});
	ASSERT_NE(named, nullptr);
	params.SetDefaults();
	names = TV3D_WaterNames();
	params.Read(named, true, names);
	EXPECT_EQ(names.myNormalAndHeight, "water/normals.tga");
	EXPECT_EQ(names.myWaterMeshFile, "lake.watermesh");
	EXPECT_EQ(names.myNormalMask, "surfaces/dummy.dds") << "an empty mask keeps its default";
	EXPECT_FLOAT_EQ(params.myAlphaExponent, 10.0f);
	EXPECT_FLOAT_EQ(params.myReflectionStrength, 0.5f);
	EXPECT_FLOAT_EQ(params.myWaveReflection, 0.5f);
	EXPECT_FLOAT_EQ(params.myReflectedColorScaleAlpha, 1.0f);
	EXPECT_FLOAT_EQ(params.myWaveLength[0], 5.7f);
	EXPECT_FLOAT_EQ(params.myMeanReflectionDist, 100.0f) << "a distance not above 0.00001 is not used";
	EXPECT_FLOAT_EQ(params.mySpecExponent, 0.0f);
	EXPECT_FLOAT_EQ(params.myFresnelScale, 1.0f);
	EXPECT_FLOAT_EQ(params.myLowAlphaExponent, 10.0f) << "the low-end set copies the main one";

	// The waves with "myWaveHeight1"; the low-end override and the low-end
	// normal map of a water that is not high-end ("<empty>" names none).
	const Ice* low = folder.Data("low", {{"myWaterSurface_NormalAndHeight", "water/normals.tga"}, {"myWaveHeight1", "0.3"},
		{"myWaveLength1", "9.0"}, {"myAlphaExponent", "6.0"}, {"myLowEndValuesOverride", "1.0"}, {"myLowWaterScale1", "0.5"},
		{"myLowWaterSurface_Normal", "water/low.tga"}});
	ASSERT_NE(low, nullptr);
	params.SetDefaults();
	names = TV3D_WaterNames();
	params.Read(low, false, names);
	EXPECT_FLOAT_EQ(params.myWaveHeight[0], 0.3f);
	EXPECT_FLOAT_EQ(params.myWaveLength[0], 9.0f);
	EXPECT_FLOAT_EQ(params.myWaveLength[1], 0.0f);
	EXPECT_FLOAT_EQ(params.myLowWaterScale[0], 0.5f);
	EXPECT_FLOAT_EQ(params.myLowWaterScale[1], 0.0f);
	EXPECT_FLOAT_EQ(params.myLowAlphaExponent, 10.0f) << "missing, its own value";
	EXPECT_FLOAT_EQ(params.myLowFresnelScale, 1.0f);
	EXPECT_EQ(names.myNormalAndHeight, "water/low.tga");
	names = TV3D_WaterNames();
	params.Read(low, true, names);
	EXPECT_EQ(names.myNormalAndHeight, "water/normals.tga") << "the high-end water keeps its map";
	const Ice* empty = folder.Data("empty", {{"myWaterSurface_NormalAndHeight", "water/normals.tga"},
		{"myLowWaterSurface_Normal", "<empty>"}});
	names = TV3D_WaterNames();
	params.Read(empty, false, names);
	EXPECT_EQ(names.myNormalAndHeight, "water/normals.tga");
}
