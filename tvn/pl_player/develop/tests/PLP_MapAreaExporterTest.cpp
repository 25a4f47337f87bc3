// The map-area export tool: how an area's landscape is cut into chunks and
// objects are named, the tool's phases as the clicks drive it, and the files
// of an export of the harbor around its warehouses on GL (headless), read
// back by an independent reader (tools/fixtures/check_map_area_export.py).
#include "PLP_MapAreaExporter.h"

#include "PL3D_RenderFrameFixture.h"

#include "PL3D_World.h"
#include "PL3D_Rep.h"
#include "QR_MainObject.h"
#include "PLCO_DataDirectory.h"
#include "PLP_BuildingContainer.h"
#include "PLP_Building.h"
#include "TVNO_PropTypeSet.h"
#include "TVNP_GameObjectContainer.h"
#include "TVNP_GameObject_Static.h"
#include "TVNP_PropContainer.h"

#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace
{
	std::string locRead(const std::string& aPath)
	{
		std::ifstream file(aPath, std::ios::binary);
		std::stringstream text;
		text << file.rdbuf();
		return text.str();
	}

	s32 locCount(const std::string& aText, const std::string& aPart)
	{
		s32 count = 0;
		for (size_t at = aText.find(aPart); at != std::string::npos; at = aText.find(aPart, at + 1))
			++count;
		return count;
	}
}

TEST(PLP_MapAreaExporter, AnAreaOfManyPointsIsCutIntoChunksThatShareARow)
{
	const struct
	{
		s32 myFirstRow;
		s32 myEndRow;
		s32 myColumns;
		std::vector<std::pair<s32, s32>> myChunks;
	} cases[] = {
		// 300 x 300 points: 218 rows hold at most 65535; the second chunk
		// starts on the first one's last row.
		{0, 300, 300, {{0, 218}, {217, 300}}},
		{10, 20, 10, {{10, 20}}},
		// Exactly 65535 points fit one chunk.
		{0, 255, 257, {{0, 255}}},
		// 513 columns, the whole map: 127 rows a chunk.
		{0, 513, 513, {{0, 127}, {126, 253}, {252, 379}, {378, 505}, {504, 513}}},
		// No columns or rows: nothing.
		{0, 10, 0, {}},
		{5, 5, 10, {}},
	};
	for (const auto& c : cases)
		EXPECT_EQ(PLP_MapAreaExporter::SplitLandscapeRows(c.myFirstRow, c.myEndRow, c.myColumns), c.myChunks)
			<< c.myFirstRow << ".." << c.myEndRow << " x " << c.myColumns;
}

TEST(PLP_MapAreaExporter, ObjectNamesTakeTheModelsFileNameAndCountOnAcrossExports)
{
	const std::string first = PLP_MapAreaExporter::MakeObjectName("models/harbor/warehouse.qrb");
	const s32 number = std::stoi(first.substr(first.size() - 3));
	EXPECT_EQ(first.substr(0, first.size() - 3), "warehouse_");
	char expected[64];
	std::snprintf(expected, sizeof(expected), "crate_%03d", number + 1);
	EXPECT_EQ(PLP_MapAreaExporter::MakeObjectName("models\\props\\crate.qrb"), expected);
	std::snprintf(expected, sizeof(expected), "pier_%03d", number + 2);
	// Cut at the first ':' or '.', then after the last separator.
	EXPECT_EQ(PLP_MapAreaExporter::MakeObjectName("models/pier:LOD1.qrb"), expected);
	std::snprintf(expected, sizeof(expected), "_%03d", number + 3);
	EXPECT_EQ(PLP_MapAreaExporter::MakeObjectName(""), expected);
}

TEST(PLP_MapAreaExporter, TheMapsNameIsTheFolderOfItsHeightMapWhicheverSeparatorItsNameUses)
{
	// The data directory hands out its names with backslashes: the harbor's
	// height map comes as "maps\harbor\height.tga".
	const struct
	{
		const char* myFile;
		const char* myName;
	} cases[] = {
		{ "maps\\harbor\\height.tga", "harbor" },
		{ "maps/harbor/height.tga", "harbor" },
		{ "maps/harbor\\height.tga", "harbor" },
		{ "harbor\\height.tga", "harbor" },
		{ "height.tga", "" },
		{ "", "" },
		{ nullptr, "" },
	};
	for (const auto& c : cases)
		EXPECT_EQ(PLP_MapAreaExporter::MapNameOf(c.myFile), c.myName) << (c.myFile ? c.myFile : "(null)");
}

TEST(PLP_MapAreaExporter, ClicksChooseTheCentreAndAreaAndARightClickCancelsWithoutExport)
{
	TestTempFolder folder;
	const std::string path = folder.Path() + "/area";
	PLP_MapAreaExporter::Frame frame;
	const auto step = [&frame](PLP_MapAreaExporter& anExporter, f32 aNow, bool aLeftFlag, bool aRightFlag) {
		frame.myNow = aNow;
		frame.myLeftClickFlag = aLeftFlag;
		frame.myRightClickFlag = aRightFlag;
		anExporter.Update(frame);
	};
	{
		// Cancelled while choosing the centre: the error, two seconds of bar,
		// done, and no file.
		PLP_MapAreaExporter exporter(path.c_str(), u"area", "harbor", {});
		step(exporter, 1.0f, false, false);
		EXPECT_EQ(exporter.GetPrintedLines().front(), u"Select center point:");
		step(exporter, 1.1f, false, true);
		EXPECT_EQ(exporter.GetStatusText(), u"Cancelled by user.");
		step(exporter, 1.2f, false, false);
		EXPECT_EQ(exporter.GetPrintedLines().front(), u"Error!");
		step(exporter, 1.3f, false, false); // the frame the export would run in
		step(exporter, 3.2f, false, false);
		EXPECT_FALSE(exporter.IsDone());
		step(exporter, 3.4f, false, false);
		EXPECT_TRUE(exporter.IsDone());
		EXPECT_FALSE(std::filesystem::exists(path + "/information.txt"));
	}
	{
		// Centre, area (a right click in between goes back to the centre),
		// one frame of "Exporting to", the export, the bar, done.
		PLP_MapAreaExporter exporter(path.c_str(), u"area", "harbor", {});
		step(exporter, 1.0f, true, false);
		step(exporter, 1.1f, false, false);
		EXPECT_EQ(exporter.GetPrintedLines().front(), u"Select area by clicking the mouse.");
		step(exporter, 1.2f, false, true);
		step(exporter, 1.3f, false, false);
		EXPECT_EQ(exporter.GetPrintedLines().front(), u"Select center point:");
		step(exporter, 1.4f, true, false);
		step(exporter, 1.5f, true, false);
		step(exporter, 1.6f, false, false);
		EXPECT_EQ(exporter.GetPrintedLines().front(), u"Exporting to");
		EXPECT_FALSE(std::filesystem::exists(path + "/information.txt"));
		step(exporter, 1.7f, false, false);
		EXPECT_TRUE(std::filesystem::exists(path + "/information.txt"));
		EXPECT_TRUE(std::filesystem::exists(path + ".lws"));
		step(exporter, 3.6f, false, false);
		EXPECT_FALSE(exporter.IsDone());
		step(exporter, 3.8f, false, false);
		EXPECT_TRUE(exporter.IsDone());
	}
	{
		// An export folder that cannot be written: the error and no scene.
		const std::string blocked = folder.Path() + "/file";
		std::ofstream(blocked) << "not a folder";
		PLP_MapAreaExporter exporter((blocked + "/area").c_str(), u"blocked", "harbor", {});
		exporter.SetArea(QC_Vector3f(100.0f, 0.0f, 100.0f), 10.0f, 10.0f);
		exporter.Export();
		EXPECT_TRUE(exporter.HasError());
		EXPECT_EQ(exporter.GetStatusText(), u"Couldn't write info file.");
		EXPECT_FALSE(std::filesystem::exists(blocked + "/area.lws"));
	}
}

TEST_F(PL3D_RenderFrameTest, TheMapAreaExportWritesTheHarborsLandscapeBuildingsAndPropsAroundTheCentre)
{
	PL3D_World* world = myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr);
	ASSERT_NE(world, nullptr) << myLog.Joined();
	const Ice* data = PLCO_DataDirectory::GetInstance()->GetDataRoot();
	std::unique_ptr<TVNO_PropTypeSet> propTypes(TVNO_PropTypeSet::Create(ourMission, data));
	std::unique_ptr<TVNO_BuildingTypeSet> buildingTypes(TVNO_BuildingTypeSet::Create(ourMission, data));
	ASSERT_TRUE(propTypes && buildingTypes) << myLog.Joined();
	const f32 low = TVNP_GameObjectContainer::ourWorldMin, high = TVNP_GameObjectContainer::ourWorldMax;
	TVNP_GameObjectContainer main(low, low, high, high);
	TVNP_GameObjectContainer lineOfSight(low, low, high, high);
	std::unique_ptr<TVNP_PropContainer> props(TVNP_PropContainer::Create(&main, &lineOfSight, *ourMission, *propTypes));
	ASSERT_NE(props, nullptr) << myLog.Joined();
	PLP_BuildingContainer buildings(&main, &lineOfSight, props.get(), *ourMission);
	ASSERT_TRUE(buildings.Init(*buildingTypes)) << myLog.Joined();
	ASSERT_GE(buildings.GetBuildings().Count(), 2);

	// The area reaching 150 units around a point 120 north of the first
	// building, so that the piers' props are inside.
	const QC_Vector3f centre = *buildings.GetBuildings()[0]->GetPosition() + QC_Vector3f(0.0f, 0.0f, 120.0f);
	TestTempFolder folder;
	const std::string path = folder.Path() + "/harbor_area";
	PLP_MapAreaExporter::Links links;
	links.myWorld = world;
	links.myMap = myMap;
	links.myBuildings = &buildings;
	links.myProps = props.get();
	PLP_MapAreaExporter exporter(path.c_str(), u"harbor_area", "harbor", links);
	exporter.SetArea(centre, 150.0f, 150.0f);
	ASSERT_GE(s32(exporter.GetSelectedBuildings().size()), 1);
	exporter.Export();
	ASSERT_FALSE(exporter.HasError()) << myLog.Joined();

	const std::string info = locRead(path + "/information.txt");
	EXPECT_EQ(info.rfind("Position: ", 0), 0u) << info;
	EXPECT_NE(info.find("Extents: 150.000000 1000.000000 150.000000\r\n"), std::string::npos) << info;
	EXPECT_EQ(locCount(info, "\t"), s32(exporter.GetSelectedBuildings().size())) << info;
	// One landscape chunk of 101 x 101 points; the buildings and props
	// within reach with at least one layer.
	s32 landscapes = 0, buildingFiles = 0, layers = 0;
	for (const PLP_MapAreaExporter::ObjectFile& file : exporter.GetObjectFiles())
	{
		EXPECT_TRUE(std::filesystem::exists(file.myPath)) << file.myPath;
		landscapes += file.myPath.find("/Landscape") != std::string::npos;
		buildingFiles += file.myPath.find("/Buildings/") != std::string::npos;
		layers += file.myLayerCount;
	}
	EXPECT_EQ(landscapes, 1);
	s32 modelled = 0;
	for (const TVNP_GameObject_Static* building : exporter.GetSelectedBuildings())
		modelled += building->GetModel() && building->GetModel()->myModel;
	EXPECT_EQ(buildingFiles, modelled);
	EXPECT_GT(s32(exporter.GetObjectFiles().size()), landscapes + buildingFiles);
	const std::string scene = locRead(path + ".lws");
	EXPECT_EQ(scene.rfind("LWSC\r\n3\r\n\r\n", 0), 0u);
	EXPECT_EQ(locCount(scene, "LoadObjectLayer "), layers);
	EXPECT_EQ(locCount(scene, "AddNullObject "), 5);
	EXPECT_NE(scene.find("AddNullObject harbor_area\r\n"), std::string::npos);
	props.reset();

	// Every file read back apart.
	const std::string command = std::string(TVN_SYSTEM_PYTHON) + " " + TVN_MAP_AREA_READER + " '" + path + "' harbor 2>&1";
	FILE* pipe = popen(command.c_str(), "r");
	ASSERT_NE(pipe, nullptr);
	std::string output;
	char buffer[512];
	while (std::fgets(buffer, sizeof(buffer), pipe))
		output += buffer;
	EXPECT_EQ(pclose(pipe), 0) << output;
	EXPECT_NE(output.find("map area export: "), std::string::npos) << output;
}
