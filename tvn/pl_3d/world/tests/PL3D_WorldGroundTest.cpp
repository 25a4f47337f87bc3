// The ground queries the world answers for the renderer's particles.
#include "PL3D_WorldTestSupport.h"

#include "PLCO_Map.h"
#include "QC_Image.h"
#include "QR_Texture.h"

#include <string>

// Particles against the ground: one that falls through the ground from above
// stops 0.002 above it with the ground's normal; one that starts under the
// ground, or any with the landscape switch off, goes on.
TEST_F(PL3D_WorldTest, ParticlesFallingThroughTheGroundStopOnIt)
{
	LoadWorld();
	const bool savedFlag = PL3D_World::ourGlobals.myParticlePhysicsLandscapeFlag;
	const f32 x = 900.0f;
	const f32 z = 600.0f;
	const f32 ground = myMap->GetY(myMap->GetHeightMap(), x, z, false, false);
	const struct
	{
		f32 myFromY;
		f32 myToY;
		bool mySwitchFlag;
		bool myHitFlag;
	} cases[] = {
		{ground + 5.0f, ground - 1.0f, true, true},
		{ground + 5.0f, ground + 1.0f, true, false},
		{ground - 2.0f, ground - 3.0f, true, false},
		{ground + 5.0f, ground - 1.0f, false, false},
	};
	for (const auto& c : cases)
	{
		PL3D_World::ourGlobals.myParticlePhysicsLandscapeFlag = c.mySwitchFlag;
		const f32 from[3] = {x - 0.5f, c.myFromY, z};
		const f32 to[3] = {x, c.myToY, z};
		f32 hit[3] = {};
		f32 normal[3] = {};
		EXPECT_EQ(PL3D_World::CollisionHook(from, to, hit, normal, 0), c.myHitFlag) << c.myFromY << " " << c.myToY;
		if (c.myHitFlag)
		{
			EXPECT_FLOAT_EQ(hit[1], ground + 0.002f);
			EXPECT_EQ(hit[0], x);
			EXPECT_GT(normal[1], 0.5f);
		}
	}
	PL3D_World::ourGlobals.myParticlePhysicsLandscapeFlag = savedFlag;
}

// The world loads the harbor's landscape from the mission's files: the
// level-of-detail file gives every tile its two coarser levels, the detail
// maps weigh the layers, and a crater leaves its mark.
TEST_F(PL3D_WorldTest, TheHarborLandscapeLoadsFromItsMissionFiles)
{
	PL3D_World& world = LoadWorld();
	const MapRenderer* landscape = world.GetMapRenderer();
	ASSERT_NE(landscape, nullptr);
	EXPECT_TRUE(landscape->myLandscapeMode == 1 || landscape->myLandscapeMode == 2) << landscape->myLandscapeMode;
	for (const MapPatch& patch : landscape->myPatches)
	{
		ASSERT_EQ(patch.myLevels[1].myVertexCount, 1089);
		ASSERT_EQ(patch.myLevels[2].myVertexCount, 289);
	}
	EXPECT_EQ(myLog.CountContaining("MAPTEAM: Missing detail map"), 0) << myLog.Joined();
	EXPECT_EQ(myLog.CountContaining("TVNLandscape: "), 1) << myLog.Joined();
	PL3D_Crater crater = {};
	crater.myPosition[0] = 600.0f;
	crater.myPosition[1] = 20.0f;
	crater.myPosition[2] = 600.0f;
	crater.myRadius = 12.0f;
	world.AddCrater(crater);
	EXPECT_EQ(world.GetMapRenderer()->myCraters.size(), 1u);
}

namespace
{
	std::string GroundConsoleReply(QR_Console& aConsole, const char* aLine)
	{
		const s32 first = aConsole.GetOutputLineCount();
		aConsole.ExecCommand(aLine, false);
		std::string text;
		for (s32 k = first; k < aConsole.GetOutputLineCount(); ++k)
			text += std::string(aConsole.GetOutputLine(k)) + "\n";
		return text;
	}
}

// The landscape's commands answer for the loaded landscape, give their usage
// without arguments, and "Ground.WriteGetYMap" writes the crater depths as
// bytes flipped to unsigned.
TEST_F(PL3D_WorldTest, LandscapeCommandsReportAndWriteTheCraterDepths)
{
	EXPECT_EQ(GroundConsoleReply(myConsole, "Ground.LandscapeMode").find("Landscape mode"), std::string::npos);
	PL3D_World& world = LoadWorld();
	const MapRenderer* landscape = world.GetMapRenderer();
	ASSERT_NE(landscape, nullptr);
	const char* const modes[4] = {"Landscape mode: Editor (lowend)", "Landscape mode: Lowend", "Landscape mode: Highend",
		"Landscape mode: Editor (Highend)"};
	EXPECT_NE(GroundConsoleReply(myConsole, "Ground.LandscapeMode").find(modes[landscape->myLandscapeMode]), std::string::npos);
	EXPECT_NE(GroundConsoleReply(myConsole, "Ground.Stats").find("LandscapeStats: numFullResTex(0/64) MeshMem("), std::string::npos);
	EXPECT_NE(GroundConsoleReply(myConsole, "Ground.PreviewLowendDetails").find("usage: LandscapePreviewLowendDetails <0 or 1>"),
		std::string::npos);
	EXPECT_NE(GroundConsoleReply(myConsole, "Ground.PreviewLowendDetails 1").find("Previewing lowend details: on"), std::string::npos);
	EXPECT_NE(GroundConsoleReply(myConsole, "Ground.PreviewLowendDetails 0").find("Previewing lowend details: off"), std::string::npos);
	EXPECT_NE(GroundConsoleReply(myConsole, "Ground.WriteGetYMap").find("usage: Ground.WriteGetYMap filename.tga"), std::string::npos);

	PL3D_Crater crater = {};
	crater.myPosition[0] = 900.0f;
	crater.myPosition[2] = 900.0f;
	crater.myRadius = 30.0f;
	world.AddCrater(crater);
	for (s32 step = 0; step < 40; ++step)
		Step();
	(void)GroundConsoleReply(myConsole, "Ground.WriteGetYMap getymap.tga");
	QC_Image* image = QC_ImageFactory::LoadImage("getymap.tga", 8, -1, -1);
	ASSERT_NE(image, nullptr) << myLog.Joined();
	ASSERT_EQ(image->myWidth, myMap->GetWidth());
	s32 deformed = 0;
	for (s32 z = 0; z < image->myHeight; ++z)
	{
		for (s32 x = 0; x < image->myWidth; ++x)
		{
			ASSERT_EQ(image->myData[size_t(z) * size_t(image->myWidth) + size_t(x)], u8(myMap->GetOffset(x, z) + 128)) << x << ", " << z;
			deformed += myMap->GetOffset(x, z) != 0 ? 1 : 0;
		}
	}
	EXPECT_GT(deformed, 0);
	QC_Image::Delete(image);
}

// The landscape's textures: the low-end modes load the two detail textures
// (gray when the map names none) and the deployment textures; the tile
// textures keep their slots; a reload releases what it had.
TEST_F(PL3D_WorldTest, LandscapeTexturesAreLoadedByModeAndReleased)
{
	PL3D_World& world = LoadWorld();
	MapRenderer* landscape = world.GetMapRenderer();
	ASSERT_NE(landscape, nullptr);
	const s32 before = QR_Texture::GetCount();
	MapLandscapeDesc desc;
	desc.myDetailTextures[0] = "textures/smoke.tga";
	desc.myDetailTextures[1] = "textures/no_such_detail.tga";
	myLog.Clear();
	EXPECT_TRUE(landscape->ReloadDetailsAndWeightTexture(desc));
	EXPECT_FALSE(myLog.Contains("MAPTEAM: Failed to load (1st) detail texture.")) << myLog.Joined();
	EXPECT_TRUE(myLog.Contains("MAPTEAM: Failed to load (2nd) detail texture."));
	EXPECT_FALSE(myLog.Contains("highend weights texture"));
	EXPECT_NE(landscape->myGroundTextures[0], nullptr);
	EXPECT_EQ(landscape->myGroundTextures[3], nullptr);
	// The low-end modes ask for the wreck texture only with a pixel shader
	// version above 0 (the demo names none: its default is missing).
	EXPECT_FALSE(myLog.Contains("MAPTEAM: Failed to load wreck texture."));
	desc.myUsePixelShaderVersion = 1;
	myLog.Clear();
	EXPECT_TRUE(landscape->ReloadDetailsAndWeightTexture(desc));
	EXPECT_TRUE(myLog.Contains("MAPTEAM: Failed to load wreck texture.")) << myLog.Joined();
	EXPECT_FALSE(myLog.Contains("wreck objects texture"));
	landscape->myLandscapeMode = 3;
	myLog.Clear();
	EXPECT_TRUE(landscape->ReloadDetailsAndWeightTexture(MapLandscapeDesc()));
	EXPECT_TRUE(myLog.Contains("MAPTEAM: Failed to load (1st) highend weights texture.")) << myLog.Joined();
	EXPECT_TRUE(myLog.Contains("MAPTEAM: Fail to load explosion wreck texture 1."));
	EXPECT_LE(QR_Texture::GetCount(), before);
}
