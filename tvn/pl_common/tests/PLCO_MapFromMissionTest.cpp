// The map made from the demo mission's information: its playable area, sun
// and explosion types, and its props: the piers' ground model stands on the
// ground where each pier instance puts it, a prop whose death leaves a ground
// wreck raises the ground instead, and a prop that cannot be placed fails the
// map; its material map, and a deformable grid read from its own file, must
// match the height grid, and the material map holds at most 255 materials.
// A rigid ground holds its cells against craters, and the water level
// bounds how deep they sink.
#include "PLCO_DemoMapFixture.h"

#include "PLCO_IMapGround.h"
#include "PLCO_MapOverlay.h"
#include "QC_Hash.h"
#include "QC_Image.h"
#include "TVNO_GetYObjectShared.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{
	// Replaces the first aOld of aText with aNew; false when there is none.
	bool ReplaceFirst(std::string& aText, const std::string& aOld, const std::string& aNew)
	{
		const size_t at = aText.find(aOld);
		if (at == std::string::npos)
			return false;
		aText.replace(at, aOld.size(), aNew);
		return true;
	}

	// An edit of the harbor mission's copy: the first aMissionOld of the
	// mission and the first aTypesOld of the prop types it reads are replaced
	// (an empty text edits nothing).
	struct Variant
	{
		const char* myMissionOld;
		const char* myMissionNew;
		const char* myTypesOld;
		const char* myTypesNew;
	};

	// Writes the variant as the mission aName (and its prop types) into the
	// working folder; false when an edit finds nothing to replace.
	bool WriteVariant(const std::string& aName, const Variant& aVariant)
	{
		std::string mission = TestTempFolder::Read("maps/harbor/harbor.zadiv");
		std::string types = TestTempFolder::Read("proptypes.zadiv");
		if (!ReplaceFirst(mission, "myPropTypeDatabase proptypes.ice", "myPropTypeDatabase " + aName + ".ice")
			|| (aVariant.myMissionOld[0] && !ReplaceFirst(mission, aVariant.myMissionOld, aVariant.myMissionNew))
			|| (aVariant.myTypesOld[0] && !ReplaceFirst(types, aVariant.myTypesOld, aVariant.myTypesNew)))
			return false;
		TestTempFolder::Write("maps/harbor/" + aName + ".zadiv", mission);
		TestTempFolder::Write(aName + ".zadiv", types);
		return true;
	}

	// The pier's type also leaves a ground wreck of its deck when it dies.
	const char* const locWreckingPier = "myGetYModel maps/harbor/pier_gety.lwo\n\t\tmySlotFile maps/harbor/pier.lws\n"
										"\t\tmyDeathEffects\n\t\t{\n\t\t\tDeathEffect\n\t\t\t{\n"
										"\t\t\t\tmyGetYFile %s\n\t\t\t}\n\t\t}";

	std::string WreckingPier(const char* aWreckFile)
	{
		char text[512];
		std::snprintf(text, sizeof(text), locWreckingPier, aWreckFile);
		return text;
	}

	// Writes an aWidth x aHeight material map into the working folder and
	// the mission aName that names it. Texel k holds aTexel(k), its bytes A,
	// R, G, B from high to low, as the demo's map holds a material's name
	// hash. False when the image is not saved or the mission not edited.
	template <typename TexelOf>
	bool WriteMaterialVariant(const std::string& aName, s32 aWidth, s32 aHeight, TexelOf aTexel)
	{
		QC_Image* image = QC_Image::Create(32, aWidth, aHeight);
		if (!image)
			return false;
		for (s32 k = 0; k < aWidth * aHeight; ++k)
		{
			const u32 texel = aTexel(k);
			u8* p = image->myData + size_t(k) * 4;
			p[0] = u8(texel >> 24);
			p[1] = u8(texel >> 16);
			p[2] = u8(texel >> 8);
			p[3] = u8(texel);
		}
		const std::string file = "maps/harbor/" + aName + ".tga";
		const bool savedFlag = QC_ImageFactory::Save(QC_ImageFactory::GetInstance(), file.c_str(), image, 32);
		QC_Image::Delete(image);
		const std::string spawn = "myHitEffectsSpawnFile " + file;
		return savedFlag && WriteVariant(aName, {"myHitEffectsSpawnFile maps/harbor/materials.tga", spawn.c_str(), "", ""});
	}
}

TEST_F(DemoMap, PiersStandOnTheGroundWhereTheirInstancesPutThem)
{
	// pierEast: 30 x 6 deck along x at (415.5, 1201.5), top 6; pierSouth
	// turned by a heading of 90 degrees, so along z, at (349.5, 1255.5), top 7.
	struct Case
	{
		float myX;
		float myZ;
		bool myOnDeckFlag;
		float myTop;
	} cases[] = {
		{415.5f, 1201.5f, true, 6.0f},
		{427.5f, 1203.0f, true, 6.0f},
		{415.5f, 1213.5f, false, 0.0f},
		{349.5f, 1267.5f, true, 7.0f},
		{361.5f, 1255.5f, false, 0.0f},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "at " << c.myX << ", " << c.myZ);
		const float ground = myMap->GetGroundY(c.myX, c.myZ, false, false);
		float top = -1.0f;
		ASSERT_EQ(myMap->GetObjectY(c.myX, c.myZ, top), c.myOnDeckFlag);
		if (!c.myOnDeckFlag)
		{
			EXPECT_FLOAT_EQ(myMap->GetGroundY(c.myX, c.myZ, false, true), ground);
			continue;
		}
		ASSERT_LT(ground, c.myTop);
		EXPECT_FLOAT_EQ(top, c.myTop);
		EXPECT_FLOAT_EQ(myMap->GetGroundY(c.myX, c.myZ, false, true), c.myTop);
		// The deformable grid was copied before the props were placed.
		const size_t cell = size_t(c.myX / 3.0f) + size_t(c.myZ / 3.0f) * 513;
		EXPECT_EQ(myMap->GetDeformedHeightMap()[cell], myMap->GetHeightMap()[cell]);
	}

	ASSERT_EQ(myMap->GetGroundObjectCount(), 2);
	const std::vector<PLCO_Map::PropGroundObject>& props = myMap->GetPropGroundObjects();
	ASSERT_EQ(props.size(), 2u);
	EXPECT_EQ(props[0].myInstanceId, QC_HashString("pierEast"));
	EXPECT_EQ(props[1].myInstanceId, QC_HashString("pierSouth"));
	EXPECT_NE(props[0].myObject, props[1].myObject);
	EXPECT_TRUE(TVNO_GetYObjectShared::IsCached("maps/harbor/pier_gety.lwo"));

	// A projectile mover sees the deck through the ground interface.
	const PLCO_IMapGround& ground = *myMap;
	EXPECT_FLOAT_EQ(ground.GetWaterLevel(), 4.0f);
	QC_Vector3f hit;
	ASSERT_TRUE(ground.IntersectSegment(QC_Vector3f(415.5f, 20.0f, 1201.5f), QC_Vector3f(415.5f, -1.0f, 1201.5f),
		PLCO_IMapGround::INTERSECT_GROUND | PLCO_IMapGround::INTERSECT_OBJECTS, hit));
	EXPECT_NEAR(hit.y, 6.0f, 1e-4f);
	ASSERT_TRUE(ground.IntersectSegment(QC_Vector3f(415.5f, 20.0f, 1201.5f), QC_Vector3f(415.5f, -1.0f, 1201.5f),
		PLCO_IMapGround::INTERSECT_WATER, hit));
	EXPECT_NEAR(hit.y, 4.0f, 1e-4f);
}

TEST_F(DemoMap, APropThatCannotBePlacedFailsTheMap)
{
	// Each case edits a copy of the harbor mission (and of the prop types it
	// reads); this test makes its own maps. Compiled file names keep the
	// data's '\\' separators.
	const std::string gone = WreckingPier("maps/harbor/gone.lwo");
	struct Case
	{
		Variant myVariant;
		const char* myMessage;
	} cases[] = {
		{{"myType pier", "myType raft", "", ""}, "missing type information for raft"},
		{{"", "", "myGetYModel maps/harbor/pier_gety.lwo", "myGetYModel maps/harbor/nothing.lwo"},
			"error in script for myGetYModel (maps\\harbor\\nothing.lwo)."},
		{{"", "", "myGetYModel maps/harbor/pier_gety.lwo", gone.c_str()},
			"Couldn't create ground wreck object from GetYModel. (model: maps\\harbor\\gone.lwo)"},
	};
	PLCO_Map::Release();
	myMap = nullptr;
	int index = 0;
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myMessage);
		const std::string name = "broken" + std::to_string(index++);
		ASSERT_TRUE(WriteVariant(name, c.myVariant));
		myLog.Clear();
		std::unique_ptr<PLCO_MissionInfo> variant = ReadMission(("maps/harbor/" + name + ".ice").c_str());
		ASSERT_NE(variant, nullptr) << myLog.Joined();
		EXPECT_FALSE(PLCO_Map::Create(*variant));
		EXPECT_EQ(PLCO_Map::GetInstance(), nullptr);
		EXPECT_EQ(myLog.CountContaining(c.myMessage), 1) << myLog.Joined();
	}
	ASSERT_TRUE(PLCO_Map::Create(*ourMission));
	myMap = PLCO_Map::GetInstance();
}

TEST_F(DemoMap, APropWhoseDeathLeavesAWreckRaisesTheGroundInsteadOfStandingOnIt)
{
	// The piers' type keeps its ground model but also names a slot file and a
	// death effect with the same model, so each pier leaves a ground wreck.
	// pierEast moves onto the hill's flank (ground under water never rises),
	// its deck 8 above the ground there.
	const std::string wrecking = WreckingPier("maps/harbor/pier_gety.lwo");
	ASSERT_TRUE(WriteVariant("wrecking", {"myPosition.myX 415.5\n\t\t\t\tmyPosition.myY 6.0\n\t\t\t\tmyPosition.myZ 1201.5",
											 "myPosition.myX 1081.5\n\t\t\t\tmyPosition.myY 68.0\n\t\t\t\tmyPosition.myZ 601.5",
											 "myGetYModel maps/harbor/pier_gety.lwo", wrecking.c_str()}));
	const float before = myMap->GetGroundY(1081.5f, 601.5f, false, false);
	ASSERT_LT(before, 61.0f);
	ASSERT_NO_FATAL_FAILURE(RemakeMap("maps/harbor/wrecking.ice"));

	EXPECT_EQ(myMap->GetGroundObjectCount(), 0);
	EXPECT_TRUE(myMap->GetPropGroundObjects().empty());
	// The deck placed to make each wreck is let go again.
	EXPECT_FALSE(TVNO_GetYObjectShared::IsCached("maps/harbor/pier_gety.lwo"));
	EXPECT_EQ(myMap->GetActiveOverlayCount(), 2);
	for (s32 step = 0; step < PLCO_MapOverlay::ourStepCount; ++step)
		Step();
	EXPECT_EQ(myMap->GetActiveOverlayCount(), 0);
	// The flank rose towards the deck, by at most the largest change (6).
	const float after = myMap->GetGroundY(1081.5f, 601.5f, false, false);
	EXPECT_GT(after, before + 4.0f);
	EXPECT_LE(after, before + 6.0f);
}

TEST_F(DemoMap, TheMissionInformationGivesThePlayableAreaTheSunAndTheExplosionTypes)
{
	const s32* area = myMap->GetPlayableArea();
	EXPECT_EQ(area[0], ourMission->GetPlayfieldMinCellX());
	EXPECT_EQ(area[1], ourMission->GetPlayfieldMinCellZ());
	EXPECT_EQ(area[2], ourMission->GetPlayfieldMaxCellX());
	EXPECT_EQ(area[3], ourMission->GetPlayfieldMaxCellZ());
	EXPECT_EQ(area[2], 500);
	// Heading 90, elevation 45: the sun shines down towards +x.
	const PLCO_Map::DirectionalLight& sun = myMap->GetDirectionalLight();
	EXPECT_NEAR(sun.myDirection.x, 0.70710678f, 1e-5f);
	EXPECT_NEAR(sun.myDirection.y, -0.70710678f, 1e-5f);
	EXPECT_NEAR(sun.myDirection.z, 0.0f, 1e-5f);
	EXPECT_FLOAT_EQ(sun.myGreen, 238.0f / 255.0f);
	EXPECT_FLOAT_EQ(sun.myOverbrightFactor, 0.5f);
	EXPECT_STREQ(myMap->GetExplosionTypesFile(), "maps\\harbor\\explosion_types.txt");
}

TEST_F(DemoMap, AMaterialMapOfAnotherSizeThanTheHeightGridFailsTheMap)
{
	struct Case
	{
		s32 myWidth;
		s32 myHeight;
	} cases[] = {{512, 512}, {513, 512}, {512, 513}, {514, 514}};
	PLCO_Map::Release();
	myMap = nullptr;
	const u32 ground = QC_HashString("GROUND_DEFAULT");
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.myWidth << " x " << c.myHeight);
		const std::string name = "size" + std::to_string(c.myWidth) + "x" + std::to_string(c.myHeight);
		ASSERT_TRUE(WriteMaterialVariant(name, c.myWidth, c.myHeight, [ground](s32) { return ground; }));
		myLog.Clear();
		std::unique_ptr<PLCO_MissionInfo> variant = ReadMission(("maps/harbor/" + name + ".ice").c_str());
		ASSERT_NE(variant, nullptr) << myLog.Joined();
		EXPECT_FALSE(PLCO_Map::Create(*variant));
		EXPECT_EQ(PLCO_Map::GetInstance(), nullptr);
		EXPECT_EQ(myLog.CountContaining("MAPTEAM: hiteffectspawnmap is not 513x513!"), 1) << myLog.Joined();
	}
	ASSERT_TRUE(PLCO_Map::Create(*ourMission));
	myMap = PLCO_Map::GetInstance();
}

TEST_F(DemoMap, MaterialsBeyondTheListsRoomFallBackToTheDefaultAndAreReportedOnce)
{
	// 300 distinct materials in the first samples, repeated over the rest of
	// the map. The list starts with the default ground, so the first 254 new
	// ones find room (indices 1 to 254) and the last 46 do not.
	const s32 distinct = 300;
	const s32 fitting = 254;
	const auto texelOf = [](s32 k) { return 0xA5000000u + u32(k % 300) * 0x10203u; };
	const u32 ground = QC_HashString("GROUND_DEFAULT");
	for (s32 k = 0; k < distinct; ++k)
		ASSERT_NE(texelOf(k), ground) << k;
	ASSERT_TRUE(WriteMaterialVariant("many", 513, 513, texelOf));
	myLog.Clear();
	ASSERT_NO_FATAL_FAILURE(RemakeMap("maps/harbor/many.ice"));

	EXPECT_EQ(myLog.CountContaining("TOO MANY MATERIALS IN"), 1) << myLog.Joined();
	EXPECT_EQ(myLog.CountEndingWith("TOO MANY MATERIALS IN maps\\harbor\\many.tga"), 1) << myLog.Joined();
	ASSERT_EQ(myMap->GetMaterialCount(), 255);
	EXPECT_EQ(myMap->GetMaterialHash(0), ground);
	for (s32 index = 1; index < 255; ++index)
		EXPECT_EQ(myMap->GetMaterialHash(index), texelOf(index - 1)) << index;
	s32 wrongCells = 0;
	for (s32 k = 0; k < 513 * 513; ++k)
	{
		const s32 material = k % distinct;
		const u8 expected = material < fitting ? u8(material + 1) : 0;
		if (myMap->GetCellMaterial(k % 513, k / 513) != expected)
		{
			if (++wrongCells <= 5)
				ADD_FAILURE() << "sample " << k << ": material " << s32(myMap->GetCellMaterial(k % 513, k / 513))
							  << ", expected " << s32(expected);
		}
	}
	EXPECT_EQ(wrongCells, 0);
}

TEST_F(DemoMap, TheDeformableGridComesFromItsOwnFileOfTheGridsSize)
{
	// The material map (513 x 513) read as a height file differs from the
	// harbor's heights; the brush atlas (64 x 32) is of another size.
	struct Case
	{
		const char* myFile;
		bool myMadeFlag;
	} cases[] = {
		{"maps/harbor/materials.tga", true},
		{"maps/harbor/explosion_atlas_gety.tga", false},
	};
	PLCO_Map::Release();
	myMap = nullptr;
	int index = 0;
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myFile);
		const std::string name = "invisible" + std::to_string(index++);
		const std::string line = std::string("myHeightMapFile maps/harbor/height.tga\n\tmyInvisibleHeightmapFile ") + c.myFile;
		ASSERT_TRUE(WriteVariant(name, {"myHeightMapFile maps/harbor/height.tga", line.c_str(), "", ""}));
		myLog.Clear();
		std::unique_ptr<PLCO_MissionInfo> variant = ReadMission(("maps/harbor/" + name + ".ice").c_str());
		ASSERT_NE(variant, nullptr) << myLog.Joined();
		ASSERT_EQ(PLCO_Map::Create(*variant), c.myMadeFlag) << myLog.Joined();
		if (!c.myMadeFlag)
		{
			EXPECT_EQ(PLCO_Map::GetInstance(), nullptr);
			EXPECT_EQ(myLog.CountContaining("PLCO_Map::Init(): failed to load invisible heightmap"), 1) << myLog.Joined();
			continue;
		}
		myMap = PLCO_Map::GetInstance();
		const u16* base = myMap->GetHeightMap();
		const u16* deformable = myMap->GetDeformedHeightMap();
		const size_t count = 513 * 513;
		EXPECT_FALSE(std::equal(base, base + count, deformable));
		const float x = 900.0f;
		const float z = 600.0f;
		EXPECT_EQ(myMap->GetGroundY(x, z, false, false), PLCO_Map::SampleHeightField(deformable, 513, 513, x, z));
		PLCO_Map::Release();
		myMap = nullptr;
	}
	ASSERT_TRUE(PLCO_Map::Create(*ourMission));
	myMap = PLCO_Map::GetInstance();
}

TEST_F(DemoMap, ACraterNeverSinksACellBelowAWaterFloorThatLiesBetweenTwoSamples)
{
	// The crater's deepest cell sinks by 16 units (512 in samples) in its first
	// step over the harbor's water. With the water raised so that the floor,
	// (water level + 1.5) x 512, lies half a sample above where that cell
	// would land, the cell stays where it is.
	const QC_Vector3f centre(900.0f, 0.0f, 600.0f);
	PLCO_MapOverlay* brush = myMap->GetExplosionBrush(0, 30.0f);
	ASSERT_NE(brush, nullptr);
	PLCO_MapOverlay* crater = myMap->GetCrater(30.0f, 0, centre, brush);
	ASSERT_NE(crater, nullptr);
	s32 deepest = 0;
	for (s32 k = 1; k < crater->myWidth * crater->myHeight; ++k)
		if (crater->myChanges[k] < crater->myChanges[deepest])
			deepest = k;
	const size_t cell = size_t(crater->myFirstColumn + deepest % crater->myWidth) + size_t(crater->myFirstRow + deepest / crater->myWidth) * 513;
	const s32 sample = myMap->GetHeightMap()[cell];
	myMap->AddOverlay(crater);
	Step();
	ASSERT_EQ(s32(myMap->GetHeightMap()[cell]), sample - 512);
	crater->Release();
	brush->Release();

	char water[64];
	std::snprintf(water, sizeof(water), "myWaterLevel %.10f", (double(sample - 512) + 0.5) / 512.0 - 1.5);
	ASSERT_TRUE(WriteVariant("risen", {"myWaterLevel 4.0", water, "", ""}));
	ASSERT_NO_FATAL_FAILURE(RemakeMap("maps/harbor/risen.ice"));
	ASSERT_EQ((myMap->GetWaterLevel() + 1.5f) * 512.0f, float(sample - 512) + 0.5f);
	brush = myMap->GetExplosionBrush(0, 30.0f);
	ASSERT_NE(brush, nullptr);
	crater = myMap->GetCrater(30.0f, 0, centre, brush);
	ASSERT_NE(crater, nullptr);
	myMap->AddOverlay(crater);
	Step();
	EXPECT_EQ(s32(myMap->GetHeightMap()[cell]), sample);
	EXPECT_EQ(s32(myMap->GetDeformedHeightMap()[cell]), sample);
	crater->Release();
	brush->Release();
}

TEST_F(DemoMap, RigidGroundHoldsEveryCellOfItsBlocksAgainstACrater)
{
	// A rigid ground of the grid's size whose second channel (G) is 255 from
	// texel column 300 on: the coarse blocks of 2 x 2 texels from there allow
	// no change, so a crater across column 300 sinks only the cells before it.
	const s32 side = 513;
	const s32 rigidFrom = 300;
	QC_Image* image = QC_Image::Create(32, side, side);
	ASSERT_NE(image, nullptr);
	for (s32 z = 0; z < side; ++z)
		for (s32 x = 0; x < side; ++x)
			image->myData[(size_t(x) + size_t(z) * side) * 4 + 2] = x < rigidFrom ? 0 : 255; // A, R, G, B
	const bool savedFlag = QC_ImageFactory::Save(QC_ImageFactory::GetInstance(), "maps/harbor/rigid.tga", image, 32);
	QC_Image::Delete(image);
	ASSERT_TRUE(savedFlag);
	ASSERT_TRUE(WriteVariant("rigid", {"myExplosionBrushTypes maps/harbor/explosion_types.txt",
										  "myExplosionBrushTypes maps/harbor/explosion_types.txt\n\tmyRigidGroundFile maps/harbor/rigid.tga", "", ""}));
	ASSERT_NO_FATAL_FAILURE(RemakeMap("maps/harbor/rigid.ice"));

	ASSERT_NO_FATAL_FAILURE(DigCrater(QC_Vector3f(900.0f, 0.0f, 600.0f)));
	const PLCO_MapOverlay* crater = myCrater;
	ASSERT_LT(crater->myFirstColumn, rigidFrom);
	ASSERT_GT(crater->myFirstColumn + crater->myWidth, rigidFrom + 1);
	s32 deepestBefore = 0;
	for (s32 z = crater->myFirstRow; z < crater->myFirstRow + crater->myHeight; ++z)
		for (s32 x = crater->myFirstColumn; x < crater->myFirstColumn + crater->myWidth; ++x)
		{
			if (x < rigidFrom)
				deepestBefore = std::min(deepestBefore, s32(myMap->GetOffset(x, z)));
			else
				EXPECT_EQ(myMap->GetOffset(x, z), 0) << x << ", " << z;
		}
	EXPECT_LT(deepestBefore, -16);
}
