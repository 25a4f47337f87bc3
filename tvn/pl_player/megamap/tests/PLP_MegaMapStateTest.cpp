// The strategic map's state: its settings, the filters with their options
// file (written and read back byte for byte, bad lines clamped or skipped),
// the grid references against an independent table, the double click, the
// typewriter, opening and closing, and the drop-zone choice.
#include "PLP_MegaMapState.h"

#include "Ice.h"
#include "LogCapture.h"
#include "PLCO_DefaultSettings.h"
#include "TestTempFolder.h"
#include "ZadivToIce.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
	// The schema for the test data. Filters declares just three of the filters, so data built on
	// it can't give the others a value; the reset test relies on that to reach the built-in
	// defaults.
	const char* const locTypes =
		"CLASS Color\n{\n\tNUMBER myA\n\tNUMBER myR\n\tNUMBER myG\n\tNUMBER myB\n}\n"
		"CLASS StrategicMap\n{\n\tDECIMAL myUnitIconScale\n\tDECIMAL myDZIconScale\n\tDECIMAL myArrowIconScale\n"
		"\tTEXT myIconUnitDestinationArrow\n\tTEXT myIconUnitDestinationArrowHead\n\tColor myDZTextColor\n\tColor myRequestTextColor\n}\n"
		"CLASS CameraManager\n{\n\tDECIMAL myCameraMiniMapOffsetDistance\n}\n"
		"CLASS Player\n{\n\tCameraManager myCameraManager\n}\n"
		"CLASS PlayState\n{\n\tStrategicMap myStrategicMap\n\tPlayer myPlayer\n}\n"
		"CLASS ObjectiveInfo\n{\n\tDECIMAL myTargetIndicatorLetterDelayTime\n}\n"
		"CLASS Filters\n{\n\tNUMBER FILTER_SHOW_GRID\n\tNUMBER FILTER_NUM_GRID_ELEMENTS\n\tNUMBER FILTER_SHOW_PLAYER_NAMES\n}\n";
	// Each value differs from its neighbours, so a setting read from the wrong member shows. The
	// colour bytes 255, 16, 32, 48 come back packed as 0xFF102030, and the offset 120 comes back
	// as -120.
	const char* const locDirectory =
		"INCLUDE types.zadiv\n"
		"PlayState myPlayState\n{\n\tmyStrategicMap\n\t{\n\t\tmyUnitIconScale 0.75\n\t\tmyDZIconScale 0.25\n\t\tmyArrowIconScale 0.5\n"
		"\t\tmyIconUnitDestinationArrow ArrowBody\n\t\tmyIconUnitDestinationArrowHead ArrowHead\n"
		"\t\tmyDZTextColor\n\t\t{\n\t\t\tmyA 255\n\t\t\tmyR 16\n\t\t\tmyG 32\n\t\t\tmyB 48\n\t\t}\n\t}\n"
		"\tmyPlayer\n\t{\n\t\tmyCameraManager\n\t\t{\n\t\t\tmyCameraMiniMapOffsetDistance 120\n\t\t}\n\t}\n}\n"
		"ObjectiveInfo myObjectiveGuiInfo\n{\n\tmyTargetIndicatorLetterDelayTime 0.02\n}\n";
	// Grid off and six cells differ from the built-in 1 and 4, so a reset that ignored this data
	// would fail the test.
	const char* const locDefaults =
		"INCLUDE types.zadiv\n"
		"Filters myMegaMapFilterDefaults\n{\n\tFILTER_SHOW_GRID 0\n\tFILTER_NUM_GRID_ELEMENTS 6\n\tFILTER_SHOW_PLAYER_NAMES 1\n}\n";

	std::string locRead(const std::string& aPath)
	{
		// Binary mode keeps the "\r\n" line ends as they are on disk, which the byte for byte
		// comparisons need. A file that can't be opened gives an empty string.
		std::ifstream file(aPath, std::ios::binary);
		std::stringstream text;
		text << file.rdbuf();
		return text.str();
	}

	// Runs the state against recorded links instead of a view: clock, summary and transition are
	// plain members a test sets, while actions, blends and jumps are collected in vectors it then
	// checks. The links reach the state through Create, so a test that adds or replaces one calls
	// Make() again before using it.
	class PLP_MegaMapStateTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			myOldFolder = std::filesystem::current_path();
			// The data files are written and opened by relative names, so the working folder has
			// to be the temporary one before the first Write.
			std::filesystem::current_path(myFolder.Path());
			// Only .zadiv texts are written, yet directory.ice is asked for; the converter has to
			// be installed before Ice::Create for that name to resolve.
			ZadivToIce::Install();
			Write("types.zadiv", locTypes);
			Write("directory.zadiv", locDirectory);
			myDirectory.reset(Ice::Create("directory.ice"));
			ASSERT_NE(myDirectory.get(), nullptr) << myLog.Joined();
			// Captures this and reads myNow when called, so a test moves the clock by assigning
			// the member, without making the state again.
			myLinks.myNow = [this] { return myNow; };
			myLinks.myPlayerAction = [this](u32 anAction) { myActions.push_back(anAction); };
			myLinks.myIsSummaryActive = [this] { return mySummaryFlag; };
			myLinks.myIsCameraInTransition = [this] { return myTransitionFlag; };
			myLinks.mySetCameraOverview = [this](bool anOnFlag, f32 aBlend) {
				myCameraOverviewFlag = anOnFlag;
				myBlends.push_back(aBlend);
			};
			// Maps screen fractions 0 to 1 straight onto a map 1536 units wide: a click at x =
			// 0.57 lands at 0.57 * 1536 = 875.52. It always hits the ground, so no test here
			// covers a click that misses it.
			myLinks.myScreenToWorld = [](f32 anX, f32 aY, f32 (&aPoint)[3]) {
				aPoint[0] = anX * 1536.0f;
				aPoint[1] = 0.0f;
				aPoint[2] = aY * 1536.0f;
				return true;
			};
			// Keeps just the x of the target and the latest offset; the number of entries in
			// myJumps is the number of jumps.
			myLinks.myJumpCamera = [this](const f32 (&aPoint)[3], f32 anOffset) {
				myJumps.push_back(aPoint[0]);
				myJumpOffset = anOffset;
			};
			Make();
		}
		void TearDown() override
		{
			// Torn down against the order of creation: the state goes before the directory it was
			// made from, and the global default settings let go of myDefaults before that data is
			// deleted.
			myState.reset();
			PLCO_DefaultSettings::Set(nullptr);
			myDefaults.reset();
			myDirectory.reset();
			ZadivToIce::Uninstall();
			std::error_code ignored;
			// Leaves the temporary folder while it still exists, as myFolder is destroyed only
			// after TearDown. The error code overload keeps a failure here from throwing out of
			// the teardown.
			std::filesystem::current_path(myOldFolder, ignored);
		}
		// Replaces whatever the file held, so a loop can write the same name again for each case.
		// Binary, so that "\r\n" in a text reaches the reader unchanged.
		static void Write(const std::string& aName, const std::string& aText) { std::ofstream(aName, std::ios::binary) << aText; }
		void Make()
		{
			// Create runs before reset deletes the previous state, so for a moment both exist. The
			// new state starts without the filters, clicks and open flag of the old one, but the
			// recorded vectors are the fixture's and keep their entries.
			myState.reset(PLP_MegaMapState::Create(myDirectory.get(), nullptr, myLinks));
			ASSERT_NE(myState, nullptr) << myLog.Joined();
		}
		std::string Path(const char* aName) const { return myFolder.Path() + "/" + aName; }

		LogCapture myLog;
		TestTempFolder myFolder;
		std::filesystem::path myOldFolder;
		// Ice objects are released through Ice::Delete, hence the deleter in the type; it stays in
		// place when reset hands over a new object.
		std::unique_ptr<Ice, void (*)(Ice*)> myDirectory{nullptr, &Ice::Delete};
		std::unique_ptr<Ice, void (*)(Ice*)> myDefaults{nullptr, &Ice::Delete};
		PLP_MegaMapState::Links myLinks;
		std::unique_ptr<PLP_MegaMapState> myState;
		f32 myNow = 10.0f;
		bool mySummaryFlag = false;
		bool myTransitionFlag = false;
		bool myCameraOverviewFlag = false;
		// In the order sent. The toggle tests see 6 when the map opens and 7 when it closes; a
		// refused or repeated toggle adds nothing.
		std::vector<u32> myActions;
		std::vector<f32> myBlends;
		std::vector<f32> myJumps;
		f32 myJumpOffset = 0.0f;
	};

	TEST_F(PLP_MegaMapStateTest, InitReadsTheMapsSettingsAndFailsWithoutThem)
	{
		EXPECT_FLOAT_EQ(myState->GetUnitIconScale(), 0.75f);
		EXPECT_FLOAT_EQ(myState->GetDropZoneIconScale(), 0.25f);
		EXPECT_EQ(myState->GetArrowImage(), "ArrowBody");
		EXPECT_EQ(myState->GetArrowHeadImage(), "ArrowHead");
		EXPECT_EQ(myState->GetDropZoneTextColor(), 0xFF102030u);
		// The sign is turned on reading: 120 in the data is -120 here, and the same -120 reaches
		// myJumpCamera on a double click.
		EXPECT_FLOAT_EQ(myState->GetCameraOffset(), -120.0f);

		// Valid data that merely lacks myPlayState, so that Create fails on the missing settings
		// and not on a file it can't parse.
		Write("empty.zadiv", "INCLUDE types.zadiv\nObjectiveInfo myObjectiveGuiInfo\n{\n}\n");
		std::unique_ptr<Ice, void (*)(Ice*)> empty(Ice::Create("empty.ice"), &Ice::Delete);
		ASSERT_NE(empty.get(), nullptr);
		// Cleared after the data is loaded, so the message found below can come only from the
		// failed Create.
		myLog.Clear();
		EXPECT_EQ(PLP_MegaMapState::Create(empty.get(), nullptr, myLinks), nullptr);
		EXPECT_TRUE(myLog.Contains("myPlayState.myStrategicMap")) << myLog.Joined();
	}

	TEST_F(PLP_MegaMapStateTest, ResetTakesTheDefaultsDataAndTheBuiltInDefaultsForWhatItLacks)
	{
		// No default settings are set yet, so every filter has to come from the built-in table.
		myState->ResetFilters();
		for (s32 i = 0; i < PLP_MegaMapState::NUM_FILTERS; ++i)
			EXPECT_EQ(myState->GetFilter(i), PLP_MegaMapState::GetBuiltInDefault(i)) << PLP_MegaMapState::GetFilterName(i);

		Write("defaults.zadiv", locDefaults);
		myDefaults.reset(Ice::Create("defaults.ice"));
		ASSERT_NE(myDefaults.get(), nullptr) << myLog.Joined();
		PLCO_DefaultSettings::Set(myDefaults.get());
		myState->ResetFilters();
		EXPECT_EQ(myState->GetFilter(PLP_MegaMapState::FILTER_SHOW_GRID), 0);
		EXPECT_EQ(myState->GetGridSize(), 6);
		EXPECT_EQ(myState->GetFilter(PLP_MegaMapState::FILTER_SHOW_PLAYER_NAMES), 1);
		// These two aren't declared in the test's Filters class, so they show the fallback works
		// for each filter by itself, even while other values come from the data.
		EXPECT_EQ(myState->GetFilter(PLP_MegaMapState::FILTER_SHOW_DEST_ARROWS), 1);
		EXPECT_EQ(myState->GetFilter(PLP_MegaMapState::FILTER_SHOW_REQUEST_NAMES), 0);
	}

	TEST_F(PLP_MegaMapStateTest, SavedOptionsAreFifteenLinesAndAnEmptyOneAndReadBackTheSame)
	{
		// Alternating 0 and 1 makes a swap of neighbouring on/off lines visible, and 10 for the
		// grid shows that a value of two digits survives. Index 1 gives 1, index 2 the 10, index 3
		// again 1.
		for (s32 i = 0; i < PLP_MegaMapState::NUM_FILTERS; ++i)
			myState->SetFilter(i, i == PLP_MegaMapState::FILTER_NUM_GRID_ELEMENTS ? 10 : i % 2);
		const std::string path = Path(PLP_MegaMapState::OPTIONS_FILE_NAME);
		ASSERT_TRUE(myState->SaveOptions(path.c_str())) << myLog.Joined();
		const std::string expected =
			"FILTER_SHOW_DEST_ARROWS 0\r\nFILTER_SHOW_GRID 1\r\nFILTER_NUM_GRID_ELEMENTS 10\r\nFILTER_SHOW_ENEMIES 1\r\n"
			"FILTER_SHOW_ALLIES 0\r\nFILTER_SHOW_PLAYER_NAMES 1\r\nFILTER_SHOW_DZ 0\r\nFILTER_SHOW_ALLY_DZ 1\r\n"
			"FILTER_SHOW_DZ_INFO 0\r\nFILTER_SHOW_TAS 1\r\nFILTER_SHOW_TA_INFO 0\r\nFILTER_SHOW_CPS 1\r\n"
			"FILTER_SHOW_CP_NAMES 0\r\nFILTER_SHOW_REQUESTS 1\r\nFILTER_SHOW_REQUEST_NAMES 0\r\n\r\n";
		EXPECT_EQ(locRead(path), expected);
		// The text is written to a file with .tmp added and then renamed; after a good save
		// nothing of it may remain.
		EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

		// Saving also clears the changed mark, although SetFilter was called for every filter
		// before it.
		EXPECT_FALSE(myState->HaveOptionsChanged());
		// A new state holds none of the values set above, so what the loop below finds must have
		// come from the file.
		Make();
		myState->LoadOptions(path.c_str());
		// Unchanged since loading: the view has nothing to write.
		EXPECT_FALSE(myState->HaveOptionsChanged());
		myState->SetFilter(PLP_MegaMapState::FILTER_SHOW_GRID, 0);
		EXPECT_TRUE(myState->HaveOptionsChanged());
		// Puts the loaded value back, as both the loop and the second save expect the file's
		// content.
		myState->SetFilter(PLP_MegaMapState::FILTER_SHOW_GRID, 1);
		for (s32 i = 0; i < PLP_MegaMapState::NUM_FILTERS; ++i)
			EXPECT_EQ(myState->GetFilter(i), i == PLP_MegaMapState::FILTER_NUM_GRID_ELEMENTS ? 10 : i % 2) << i;
		ASSERT_TRUE(myState->SaveOptions(path.c_str()));
		EXPECT_EQ(locRead(path), expected);
	}

	TEST_F(PLP_MegaMapStateTest, BadOptionLinesAreSkippedAndTheGridSizeIsClampedOnReading)
	{
		struct Case
		{
			const char* myValue;
			s32 myGridSize;
		};
		// The grid size is kept within 1 to 26: -5 becomes 1, and 27 becomes 26. A 0 isn't clamped
		// to 1 but gives the default 4. The value with twenty digits doesn't fit an s32 and must
		// still end at 26 instead of wrapping.
		const Case cases[] = {{"0", 4}, {"-5", 1}, {"2147483647", 26}, {"99999999999999999999", 26}, {"27", 26}, {"1", 1}, {"26", 26}};
		const std::string path = Path("options.txt");
		for (const Case& c : cases)
		{
			// An unknown name of 600 characters; the lines after it must still be read as lines of
			// their own.
			const std::string longName(600, 'F');
			Write(path, "UNKNOWN_FILTER 0\r\n" + longName + " 0\r\nFILTER_SHOW_GRID\r\nFILTER_SHOW_CPS x\r\n"
					"FILTER_SHOW_ENEMIES 0 // a comment\r\nFILTER_SHOW_ALLIES 7\r\nFILTER_SHOW_ALLIES 0\r\n"
					"FILTER_NUM_GRID_ELEMENTS " + std::string(c.myValue) + "\r\n\r\n");
			myState->LoadOptions(path.c_str());
			EXPECT_EQ(myState->GetGridSize(), c.myGridSize) << c.myValue;
			// The stored filter itself is clamped, not just what GetGridSize returns, so a later
			// save can't write the bad number back.
			EXPECT_EQ(myState->GetFilter(PLP_MegaMapState::FILTER_NUM_GRID_ELEMENTS), c.myGridSize) << c.myValue;
			// Lines without a number keep the defaults; the last of two wins.
			EXPECT_EQ(myState->GetFilter(PLP_MegaMapState::FILTER_SHOW_GRID), 1);
			EXPECT_EQ(myState->GetFilter(PLP_MegaMapState::FILTER_SHOW_CPS), 1);
			// The text after the number on this line is ignored, and the 0 before it counts.
			EXPECT_EQ(myState->GetFilter(PLP_MegaMapState::FILTER_SHOW_ENEMIES), 0);
			EXPECT_EQ(myState->GetFilter(PLP_MegaMapState::FILTER_SHOW_ALLIES), 0);
		}
		// A missing file keeps the defaults.
		myState->SetFilter(PLP_MegaMapState::FILTER_SHOW_GRID, 0);
		myState->LoadOptions(Path("missing.txt").c_str());
		// The 0 set just before is gone: loading starts from the defaults even when there is then
		// nothing to read.
		EXPECT_EQ(myState->GetFilter(PLP_MegaMapState::FILTER_SHOW_GRID), 1);
	}

	TEST_F(PLP_MegaMapStateTest, AFailedSaveIsLoggedAndKeepsNoTemporaryFile)
	{
		// The parent folder doesn't exist, so already the temporary file can't be created.
		const std::string path = Path("no such folder/options.txt");
		myLog.Clear();
		EXPECT_FALSE(myState->SaveOptions(path.c_str()));
		EXPECT_TRUE(myLog.Contains("Could not write the strategic map's options")) << myLog.Joined();
		// A folder in the file's place: the temporary is written, the rename
		// fails, and the temporary goes.
		const std::string folder = Path("options as folder");
		// The inner folder makes the target non-empty, and finding it again below proves that the
		// failed save removed nothing from it.
		std::filesystem::create_directories(folder + "/inside");
		EXPECT_FALSE(myState->SaveOptions(folder.c_str()));
		EXPECT_FALSE(std::filesystem::exists(folder + ".tmp"));
		EXPECT_TRUE(std::filesystem::is_directory(folder + "/inside"));
	}

	TEST_F(PLP_MegaMapStateTest, GridReferencesMatchTheIndependentTableForEverySize)
	{
		// The expected names come from a separate Python model, so an error in the C++ arithmetic
		// isn't repeated in the expectation. Each line holds the grid size, x, z and the name.
		const std::string command = std::string(TVN_SYSTEM_PYTHON) + " " + TVN_MEGAMAP_GRID_MODEL;
		FILE* pipe = popen(command.c_str(), "r");
		ASSERT_NE(pipe, nullptr);
		char line[128];
		s32 rows = 0;
		while (std::fgets(line, sizeof(line), pipe))
		{
			s32 n = 0, x = 0, z = 0;
			char expected[16] = {};
			// %15s leaves room for the terminating zero in the 16 characters of expected; the two
			// must be changed together.
			ASSERT_EQ(std::sscanf(line, "%d %d %d %15s", &n, &x, &z, expected), 4) << line;
			myState->SetFilter(PLP_MegaMapState::FILTER_NUM_GRID_ELEMENTS, n);
			EXPECT_EQ(PLP_MegaMapGridReference(*myState, f32(x), f32(z), nullptr), expected) << "n " << n << " x " << x << " z " << z;
			++rows;
		}
		// The exit status and the row count guard the loop above: a script that fails or prints
		// nothing would otherwise pass without a single comparison.
		EXPECT_EQ(pclose(pipe), 0);
		EXPECT_EQ(rows, 25 * 36);
		// Near a command point its name follows.
		myState->SetFilter(PLP_MegaMapState::FILTER_NUM_GRID_ELEMENTS, 4);
		// With 4 cells each is 1536 / 4 = 384 units wide, so 1535 lies in the last cell both ways.
		// Column numbers fall as x grows and letters run back to A as z grows, giving A1 here and
		// D4 at the origin. An empty name adds no " - ".
		EXPECT_EQ(PLP_MegaMapGridReference(*myState, 1535.0f, 1535.0f, "Harbor"), "A1 - Harbor");
		EXPECT_EQ(PLP_MegaMapGridReference(*myState, 0.0f, 0.0f, ""), "D4");
	}

	TEST_F(PLP_MegaMapStateTest, ADoubleClickJumpsTheCameraAndClosesTheMapOnlyWhenCloseInTimeAndPlace)
	{
		struct Case
		{
			f32 myDelay;
			f32 myDistance;
			bool myJumpFlag;
		};
		// The pairs close in on the limits from both sides: the time limit lies between 0.29 and
		// 0.31 s, the distance limit between 0.07 and 0.08 of the screen. Cases two and three each
		// break just one of them.
		const Case cases[] = {{0.29f, 0.07f, true}, {0.31f, 0.0f, false}, {0.0f, 0.08f, false}, {0.29f, 0.0f, true}};
		for (const Case& c : cases)
		{
			// Every case clicks at 20 s, so the state is made anew to keep the clicks of one case
			// from pairing with those of the next.
			Make();
			PLP_ToggleMegaMap(myState.get(), true, 0.5f, false);
			ASSERT_TRUE(myState->IsOpen());
			// Opening has already recorded an action and a blend; cleared, the vectors hold only
			// what the clicks cause.
			myActions.clear();
			myBlends.clear();
			myJumps.clear();
			EXPECT_FALSE(myState->HandleClick(20.0f, 0.5f, 0.5f, false));
			EXPECT_EQ(myState->HandleClick(20.0f + c.myDelay, 0.5f + c.myDistance, 0.5f, false), c.myJumpFlag) << c.myDelay << " " << c.myDistance;
			EXPECT_EQ(myState->IsOpen(), !c.myJumpFlag);
			if (c.myJumpFlag)
			{
				ASSERT_EQ(myJumps.size(), 1u);
				// The jump goes to the point of the second click: (0.5 + 0.07) * 1536 = 875.52 in
				// the first case, not the 768 of the first click.
				EXPECT_FLOAT_EQ(myJumps[0], (0.5f + c.myDistance) * 1536.0f);
				EXPECT_FLOAT_EQ(myJumpOffset, -120.0f);
				EXPECT_EQ(myActions, std::vector<u32>{7});
				EXPECT_EQ(myBlends, std::vector<f32>{0.5f});
			}
			else
				EXPECT_TRUE(myJumps.empty());
		}
		// A hovered request and the drop-zone choice block the double click.
		Make();
		PLP_ToggleMegaMap(myState.get(), true, 0.5f, false);
		// Two clicks 0.1 s apart at one place would count as a double click; only the last
		// argument, the hovered request, stops them.
		EXPECT_FALSE(myState->HandleClick(30.0f, 0.5f, 0.5f, true));
		EXPECT_FALSE(myState->HandleClick(30.1f, 0.5f, 0.5f, true));
		EXPECT_TRUE(myState->IsOpen());
	}

	TEST_F(PLP_MegaMapStateTest, TheMapOpensAndClosesUnlessSummaryOrACameraTransitionHoldsIt)
	{
		PLP_ToggleMegaMap(myState.get(), true, 0.5f, false);
		EXPECT_TRUE(myState->IsOpen());
		EXPECT_TRUE(myCameraOverviewFlag);
		PLP_ToggleMegaMap(myState.get(), true, 0.5f, false);
		// The second call found the map open already, so the action was sent once.
		EXPECT_EQ(myActions, std::vector<u32>{6});
		// A running transition holds the map unless forced.
		myTransitionFlag = true;
		PLP_ToggleMegaMap(myState.get(), false, 0.5f, false);
		EXPECT_TRUE(myState->IsOpen());
		PLP_ToggleMegaMap(myState.get(), false, 0.5f, true);
		EXPECT_FALSE(myState->IsOpen());
		EXPECT_FALSE(myCameraOverviewFlag);
		// "Summary" holds it even when forced.
		mySummaryFlag = true;
		PLP_ToggleMegaMap(myState.get(), true, 0.5f, true);
		EXPECT_FALSE(myState->IsOpen());
		// Neither the toggle held by the transition nor the one held by the summary left an action
		// behind.
		EXPECT_EQ(myActions, (std::vector<u32>{6, 7}));
		// The producer's corner map: shown while mini visible.
		EXPECT_FALSE(myState->IsShown());
		// The corner map is shown without being open: IsShown covers both forms, while IsOpen was
		// false just above.
		myState->SetMini(true, true);
		EXPECT_TRUE(myState->IsShown());
		myState->SetMini(false, true);
		EXPECT_FALSE(myState->IsShown());
	}

	TEST_F(PLP_MegaMapStateTest, TheDropZoneChoiceOpensTheMapAndLeavingItKeepsAMapThePlayerHadOpened)
	{
		bool deployedFlag = false;
		std::vector<bool> deployOrders;
		myLinks.myHasDeployed = [&deployedFlag] { return deployedFlag; };
		// Keeps only the middle flag, whether leaving the choice orders a deployment.
		myLinks.myLeaveChoice = [&deployOrders](bool, bool aDeployFlag, bool) { deployOrders.push_back(aDeployFlag); };
		Make();
		// Not opened before: the choice opens the map, leaving closes it.
		PLP_MegaMapChooseDropZone(myState.get(), true);
		EXPECT_TRUE(myState->IsChoosingDropZone());
		EXPECT_TRUE(myState->IsOpen());
		// No toggle during the choice.
		PLP_ToggleMegaMap(myState.get(), false, 0.5f, true);
		// Even the forced toggle is refused; during the choice only LeaveDropZoneChoice closes the
		// map.
		EXPECT_TRUE(myState->IsOpen());
		myState->LeaveDropZoneChoice(true, false);
		EXPECT_FALSE(myState->IsChoosingDropZone());
		EXPECT_FALSE(myState->IsOpen());
		// Opening and closing for the choice send the same 6 and 7 as a toggle, each followed by
		// an action of the choice itself.
		EXPECT_EQ(myActions, (std::vector<u32>{6, 43, 7, 46}));
		EXPECT_EQ(deployOrders, std::vector<bool>{true});

		// Opened by the player before: it stays open and no action is sent.
		myActions.clear();
		deployedFlag = true;
		PLP_ToggleMegaMap(myState.get(), true, 0.5f, false);
		PLP_MegaMapChooseDropZone(myState.get(), true);
		myState->LeaveDropZoneChoice(false, true);
		EXPECT_TRUE(myState->IsOpen());
		// The 6 is from the player's own toggle. There is no 7, as the map was never closed.
		EXPECT_EQ(myActions, (std::vector<u32>{6, 44}));
		// A cancelled choice gives no deployment.
		EXPECT_EQ(deployOrders, (std::vector<bool>{true, false}));
		// A spectator does not choose.
		myLinks.myIsSpectator = [] { return true; };
		Make();
		PLP_MegaMapChooseDropZone(myState.get(), true);
		EXPECT_FALSE(myState->IsChoosingDropZone());
	}

	// A drop zone placed closes the map at once and sends the camera to it:
	// 4.5 s the first time, 1.5 s once one had been placed; a cancelled
	// choice, or one over a map the player had opened, moves no camera.
	TEST_F(PLP_MegaMapStateTest, APlacedDropZoneClosesTheMapAtOnceAndSendsTheCameraThere)
	{
		bool placedFlag = false;
		std::vector<f32> moves;
		myLinks.myHasDeployed = [&placedFlag] { return placedFlag; };
		// Once set, the flag stays set, and myHasDeployed reads it. The first move still takes 4.5
		// s, so the state has to ask myHasDeployed before it calls this link; asked afterwards,
		// the first placement would already count as a later one.
		myLinks.myLeaveChoice = [&placedFlag](bool aPlacedFlag, bool, bool) { placedFlag = placedFlag || aPlacedFlag; };
		myLinks.myCameraToDropZone = [&moves](f32 aSeconds) { moves.push_back(aSeconds); };
		Make();
		PLP_MegaMapChooseDropZone(myState.get(), false);
		// Drops the blend of the opening, so the 0 below can only be that of the closing.
		myBlends.clear();
		myState->LeaveDropZoneChoice(true, false);
		EXPECT_EQ(myBlends, std::vector<f32>{0.0f}) << "closed at once";
		EXPECT_FALSE(myCameraOverviewFlag);
		EXPECT_EQ(moves, std::vector<f32>{4.5f});
		PLP_MegaMapChooseDropZone(myState.get(), false);
		myState->LeaveDropZoneChoice(true, false);
		EXPECT_EQ(moves, (std::vector<f32>{4.5f, 1.5f}));
		PLP_MegaMapChooseDropZone(myState.get(), false);
		myState->LeaveDropZoneChoice(false, true);
		PLP_ToggleMegaMap(myState.get(), true, 0.5f, false);
		PLP_MegaMapChooseDropZone(myState.get(), false);
		myState->LeaveDropZoneChoice(true, false);
		// Still the two moves from above: the third choice was cancelled, and the fourth placed a
		// zone over a map opened by the toggle.
		EXPECT_EQ(moves.size(), 2u);
	}

	TEST_F(PLP_MegaMapStateTest, TheTypewriterRevealsALetterPerDelayAndRestartsAfterAnUntypedFrame)
	{
		const std::u16string text = u"0123456789";
		myState->SetLetterDelay(0.02f);
		myNow = 1.0f;
		// The first call only starts the clock, so no letter shows yet.
		EXPECT_EQ(myState->TypeText(text), u"");
		myNow = 1.105f;
		// 0.105 s / 0.02 s = 5.25, rounded down to 5 letters. The odd times keep clear of whole
		// multiples, where float rounding could tip the count.
		EXPECT_EQ(myState->TypeText(text).size(), 5u);
		myNow = 1.2001f;
		EXPECT_EQ(myState->TypeText(text), text);
		// A frame without typed text restarts the next one.
		myState->BeginTypingFrame();
		myState->EndTypingFrame();
		myNow = 1.21f;
		// The clock starts over at 1.21. Had it run on from 1.0, 0.21 / 0.02 would show all ten
		// letters.
		EXPECT_EQ(myState->TypeText(text).size(), 0u);
		// A tiny delay reveals the whole text, never beyond it.
		myState->SetLetterDelay(1e-30f);
		myNow = 50.0f;
		// 48.79 s / 1e-30 is about 4.9e31 letters, beyond any integer type, so the count has to be
		// limited to the text's length before it is converted.
		EXPECT_EQ(myState->TypeText(text), text);
		myState->SetLetterDelay(0.0f);
		// A delay of zero can't be divided by; it stands for showing the text at once.
		EXPECT_EQ(myState->TypeText(u"abc"), u"abc");
	}

	// The blink clock: started by the first frame with requests, each
	// second one shown half and one lowering step; no requests stop it.
	// A request with three blinks thus outlines its cell during three
	// half-seconds.
	TEST_F(PLP_MegaMapStateTest, TheBlinkClockShowsTheFirstHalfOfEachSecondAndLowersOnceInTheSecond)
	{
		myNow = 20.25f;
		EXPECT_EQ(myState->StepBlink(false), PLP_MegaMapState::BLINK_NONE);
		EXPECT_FALSE(myState->IsBlinkRunning());
		s32 blinks = 3;
		s32 shownFrames = 0;
		// Frames every 0.1 s for five seconds.
		for (s32 frame = 0; frame < 50; ++frame)
		{
			// Worked out from the frame number, not summed up, so rounding errors don't build up
			// over the 50 frames.
			myNow = 20.25f + 0.1f * f32(frame);
			const PLP_MegaMapState::BlinkStep step = myState->StepBlink(true);
			// Counts only while blinks are left, so the last two of the five seconds add nothing
			// even though the clock keeps giving BLINK_SHOW.
			if (step == PLP_MegaMapState::BLINK_SHOW && blinks > 0)
				++shownFrames;
			if (step == PLP_MegaMapState::BLINK_LOWER && blinks > 0)
				--blinks;
		}
		EXPECT_TRUE(myState->IsBlinkRunning());
		EXPECT_EQ(blinks, 0);
		// Three shown halves of six frames each (phase 0 to 0.5 inclusive).
		EXPECT_GE(shownFrames, 15);
		// A range, since the frame at phase 0.5 may round to either side: 3 * 5 = 15 without it, 3
		// * 6 = 18 with it.
		EXPECT_LE(shownFrames, 18);
		EXPECT_EQ(myState->StepBlink(false), PLP_MegaMapState::BLINK_NONE);
		EXPECT_FALSE(myState->IsBlinkRunning());
	}

	// The icon groups of a frame: the unit under a point of a list's group
	// (edges included), none off the groups or in another list.
	TEST_F(PLP_MegaMapStateTest, TheIconGroupUnderAPointNamesItsFirstUnit)
	{
		PLP_MegaMapIconGroup group;
		group.myRect[0] = 0.4f;
		group.myRect[1] = 0.4f;
		group.myRect[2] = 0.5f;
		group.myRect[3] = 0.45f;
		group.myUnits[0] = 77;
		group.myUnitCount = 1;
		myState->AddIconGroup(PLP_MegaMapState::OBSERVER_ICON_LIST, group);
		// One past the last list: the group must be dropped without writing out of bounds, and the
		// lookup in that list below finds nothing.
		myState->AddIconGroup(PLP_MegaMapState::NUM_ICON_LISTS, group);
		// Exactly the lower right corner of the rectangle, which still counts as inside.
		EXPECT_EQ(myState->FindIconUnit(PLP_MegaMapState::OBSERVER_ICON_LIST, 0.5f, 0.45f), 77);
		EXPECT_EQ(myState->FindIconUnit(PLP_MegaMapState::OBSERVER_ICON_LIST, 0.51f, 0.45f), -1);
		EXPECT_EQ(myState->FindIconUnit(0, 0.45f, 0.42f), -1);
		EXPECT_EQ(myState->FindIconUnit(PLP_MegaMapState::NUM_ICON_LISTS, 0.45f, 0.42f), -1);
		myState->ClearIconGroups();
		// A point well inside the group's rectangle, so the -1 can only come from the clearing.
		EXPECT_EQ(myState->FindIconUnit(PLP_MegaMapState::OBSERVER_ICON_LIST, 0.45f, 0.42f), -1);
	}
}
