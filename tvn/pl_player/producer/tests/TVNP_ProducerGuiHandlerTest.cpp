// The producer screen's commands: "Producer.TimeScale" in a replay, in a
// hosted match whose humans spectate or play, on a joined client and with
// values that are not finite; the commands the destructor leaves; the team
// filter's kinds; the drawing cycle; the domination bar's percentages; the
// title line as a file name; the round and end screens over the broadcast;
// the follow command and button with the main camera on a walking unit.
#include "TVNP_ProducerScreenTestSupport.h"

#include "PLCO_Directory.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeSet.h"
#include "PLP_CameraManager.h"
#include "PLP_SquadContainer.h"
#include "PLP_TvnCamera.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "PLP_UnitSelection.h"
#include "QC_Hash.h"
#include "TVNP_ProducerCanvas.h"
#include "QF_File.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_Widget.h"
#include "TV3D_VideoRecorder.h"
#include "TVNO_StateManager.h"

#include <cmath>
#include <cstdio>

namespace
{
	class TVNP_ProducerGuiHandlerTest : public TVNP_ProducerScreenTest
	{
	};

	// A widget that counts its drawings.
	class locCountingWidget : public QG_Widget
	{
	public:
		using QG_Widget::QG_Widget;
		void Draw() override { ++myDraws; }
		s32 myDraws = 0;
	};

	std::string locNarrow(const std::u16string& aText)
	{
		std::string text;
		for (char16_t c : aText)
			text.push_back(c < 0x80 ? char(c) : '?');
		return text;
	}
}

// Each row: the match, the human's side, the line and the reply and scale
// that follow (from a scale of 1).
TEST_F(TVNP_ProducerGuiHandlerTest, TheTimeScaleChangesOnlyInAReplayOrWhenEveryHumanSpectates)
{
	enum Match { REPLAY, HOSTED, CLIENT, SINGLE_PLAYER };
	struct Row
	{
		Match myMatch;
		bool mySpectatingFlag;
		bool myBotSpectatingFlag;
		const char* myLine;
		const char* myReply;
		f32 myScale;
	};
	const char* const refused = "live game in progress - time scale changes are not allowed";
	const Row rows[] = {
		{ HOSTED, true, false, "Producer.TimeScale", "time scale: 1.00", 1.0f },
		{ REPLAY, false, false, "Producer.TimeScale -3", "setting time scaler to 0.00.", 0.0f },
		{ REPLAY, false, false, "Producer.TimeScale 2.5", "setting time scaler to 2.50.", 2.5f },
		{ HOSTED, true, false, "Producer.TimeScale 5", "setting time scaler to 5.00.", 5.0f },
		// A computer player not yet on a team is a spectator: the human's
		// choice alone counts.
		{ HOSTED, true, true, "Producer.TimeScale 5", "setting time scaler to 5.00.", 5.0f },
		{ HOSTED, false, true, "Producer.TimeScale 5", refused, 1.0f },
		{ HOSTED, false, false, "Producer.TimeScale 5", refused, 1.0f },
		{ CLIENT, true, false, "Producer.TimeScale 5", refused, 1.0f },
		// Its human plays a single-player match, whatever the table says.
		{ SINGLE_PLAYER, true, false, "Producer.TimeScale 5", refused, 1.0f },
		{ REPLAY, false, false, "Producer.TimeScale nan", "time scale must be a finite number", 1.0f },
		{ REPLAY, false, false, "Producer.TimeScale inf", "time scale must be a finite number", 1.0f },
		{ REPLAY, false, false, "Producer.TimeScale -infinity", "time scale must be a finite number", 1.0f },
	};
	TVNP_ProducerClientGame client{ false };
	struct SinglePlayerGame : PLCO_RecordingGame
	{
		SinglePlayerGame() : PLCO_RecordingGame(true) { mySinglePlayerFlag = true; }
	} single;
	for (const Row& row : rows)
	{
		SCOPED_TRACE(row.myLine);
		QI_Time::GetInstance()->myTimeScale = 1.0f;
		PLP_PlayerTestAccess::SetReplay(*myView, row.myMatch == REPLAY);
		PLCO_IGame* game = row.myMatch == CLIENT ? static_cast<PLCO_IGame*>(&client)
			: row.myMatch == SINGLE_PLAYER			 ? static_cast<PLCO_IGame*>(&single)
													 : &myGame;
		PLP_PlayerTestAccess::SetGame(*myView, game);
		myTable->GetPlayer(0)->mySpectatorFlag = row.mySpectatingFlag ? 1 : 0;
		myTable->GetPlayer(1)->mySpectatorFlag = row.myBotSpectatingFlag ? 1 : 0;
		EXPECT_EQ(Run(row.myLine), row.myReply);
		EXPECT_FLOAT_EQ(Scale(), row.myScale);
	}
}

// The screen's commands and variables go with it; "Producer.TimeScale"
// stays and still answers, naming no screen.
TEST_F(TVNP_ProducerGuiHandlerTest, OnlyTheTimeScaleOutlivesTheScreen)
{
	const char* const screenNames[] = { "Producer.SpectateTeam", "Producer.ToggleUI", "Producer.ToggleDrawing",
		"Producer.ClearCanvas", "Producer.FollowSelectedUnit", "Producer.FullLayout", "Producer.ToggleRecording",
		"Producer.ResetCameras", "Producer.DivizizarStats", "Producer.LocalStats", "Producer.DivizizarCanvas",
		"Producer.DrawLocal", "Producer.VideoWidth", "Producer.VideoHeight", "Producer.VideoFrameRate" };
	for (const char* name : screenNames)
		EXPECT_TRUE(HasCommand(name)) << name;
	EXPECT_TRUE(HasCommand("Producer.TimeScale"));
	myBarHandler.reset();
	myScreen.reset();
	for (const char* name : screenNames)
		EXPECT_FALSE(HasCommand(name)) << name;
	ASSERT_TRUE(HasCommand("Producer.TimeScale"));
	EXPECT_EQ(Run("Producer.TimeScale 0.5"), "setting time scaler to 0.50.");
	EXPECT_EQ(Run("Producer.TimeScale"), "time scale: 0.50");
	// Without a screen the title line names the map alone.
	EXPECT_EQ(locNarrow(TVNP_ProducerGuiHandler::GetCurrentTitleLine()).rfind("KOMB on ", 0), 0u);
}

// Kinds 0 to 2 reach the game; 3 and -1 change nothing; the recording
// command starts the first free take and, given again, stops it.
TEST_F(TVNP_ProducerGuiHandlerTest, TheTeamFilterTakesKindsZeroToTwoOnly)
{
	EXPECT_EQ(Run("Producer.SpectateTeam 3"), "");
	EXPECT_EQ(Run("Producer.SpectateTeam -1"), "");
	EXPECT_EQ(GameCalls("SpectatorJoinTeam"), 0);
	EXPECT_EQ(Run("Producer.SpectateTeam 1"), "");
	EXPECT_EQ(GameCalls("SpectatorJoinTeam"), 1);
	EXPECT_EQ(Run("Producer.ToggleRecording"), "");
	EXPECT_TRUE(myScreen->IsRecording()) << myLog.Joined();
	EXPECT_EQ(Run("Producer.ToggleRecording"), "");
	EXPECT_FALSE(myScreen->IsRecording());
	QC_Str<char> take;
	PLCO_Directory::GetDocumentsFilePath(take, "Videos/Video0001.avi");
	EXPECT_TRUE(QF_File::GetFileInfo(take.GetText())) << take.GetText();
	EXPECT_TRUE(myLog.Contains("Finished recording video")) << myLog.Joined();
}

namespace
{
	std::string locProbeCodec(const std::string& aFile)
	{
		std::string out;
		FILE* pipe = popen(("ffprobe -v error -select_streams v:0 -show_entries stream=codec_name -of csv=p=0 '" + aFile + "' 2>&1").c_str(), "r");
		if (!pipe)
			return out;
		for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe))
			if (c != '\n')
				out += char(c);
		pclose(pipe);
		return out;
	}
}

// The compressor options of a recording are stored in "Video Options.bin"
// (44 bytes, pointer fields 0) and name the next recording's codec; a file
// of another length counts as none.
TEST_F(TVNP_ProducerGuiHandlerTest, TheStoredCompressorOptionsNameTheNextRecordingsCodec)
{
	QC_Str<char> optionsPath;
	PLCO_Directory::GetDocumentsFilePath(optionsPath, "Video Options.bin");
	const std::string options = optionsPath.GetText();
	// One recording started and stopped: the codec of its file.
	auto record = [&](bool aShowOptionsFlag) {
		EXPECT_TRUE(myScreen->ToggleRecording(aShowOptionsFlag)) << myLog.Joined();
		const std::string file = myScreen->myRecorder ? myScreen->myRecorder->GetSettings().myFileName : std::string();
		EXPECT_TRUE(myScreen->ToggleRecording(false));
		return locProbeCodec(file);
	};
	std::remove(options.c_str());
	EXPECT_FALSE(myScreen->LoadVideoOptions());
	EXPECT_EQ(record(false), "mpeg4");
	const std::string stored = TestTempFolder::Read(options);
	ASSERT_EQ(stored.size(), 44u);
	EXPECT_EQ(stored.substr(0, 8), "vidsXVID");
	EXPECT_EQ(stored[20], 8);
	EXPECT_EQ(stored.substr(24, 16), std::string(16, '\0'));

	// Stored options of FFV1 are used; the dialog's request passes them by.
	std::string ffv1 = stored;
	ffv1.replace(4, 4, "FFV1");
	TestTempFolder::Write(options, ffv1);
	ASSERT_TRUE(myScreen->LoadVideoOptions());
	EXPECT_EQ(record(false), "ffv1");
	EXPECT_EQ(TestTempFolder::Read(options).substr(4, 4), "FFV1");
	EXPECT_EQ(record(true), "mpeg4");
	for (size_t size : {43u, 45u})
	{
		TestTempFolder::Write(options, ffv1.substr(0, 43) + std::string(size - 43, 'F'));
		ASSERT_TRUE(myScreen->LoadVideoOptions());
		EXPECT_EQ(record(false), "mpeg4") << size;
	}
}

// Off, local, local and broadcast, then cleared: three cycles end off.
TEST_F(TVNP_ProducerGuiHandlerTest, ThreeDrawingTogglesEndWithBothFlagsOff)
{
	const bool expected[3][2] = { { true, false }, { true, true }, { false, false } };
	for (const auto& flags : expected)
	{
		myScreen->ToggleDrawing();
		EXPECT_EQ(myScreen->myDrawLocalFlag, flags[0]);
		EXPECT_EQ(myScreen->myDivizizarCanvasFlag, flags[1]);
	}
	EXPECT_FALSE(myScreen->IsGuiActive()) << "drawing hides the camera array";
	myScreen->ToggleUI();
	EXPECT_TRUE(myScreen->IsGuiActive());
}

// A stroke released and the button pressed again before the next frame, as
// the cursor reads a quick click: held throughout, pressed again. The
// stroke ends at the release: a press over the bar draws nothing (the click
// only changes the pencil), one elsewhere starts a new stroke with a dot;
// an arrow is committed and a new one begun.
TEST_F(TVNP_ProducerGuiHandlerTest, APressInTheFrameOfTheReleaseEndsTheStroke)
{
	const struct
	{
		u32 myButton;
		bool myOverBarFlag;
		s32 myNewSegments;
	} rows[] = { { 0, true, 0 }, { 0, false, 1 }, { 1, true, 1 }, { 1, false, 1 } };
	for (const auto& row : rows)
	{
		SCOPED_TRACE(testing::Message() << "button " << row.myButton << (row.myOverBarFlag ? " over the bar" : ""));
		myScreen->ClearCanvas();
		myScreen->ToggleDrawing();
		myPointer.myX = 0.3f;
		myPointer.myY = 0.4f;
		myPointer.Press(row.myButton);
		myScreen->UpdateDrawing(&myPointer);
		const TVNP_ProducerCanvas* canvas = myScreen->GetCanvas();
		ASSERT_NE(canvas, nullptr);
		myPointer.Settle();
		myPointer.myX = 0.5f;
		myPointer.myY = 0.55f;
		myScreen->UpdateDrawing(&myPointer);
		const s32 drawn = canvas->GetSegmentCount();
		EXPECT_EQ(drawn, row.myButton == 0 ? 2 : 0);
		if (row.myOverBarFlag)
			PointAt(10);
		else
		{
			myPointer.myX = 0.7f;
			myPointer.myY = 0.2f;
		}
		myPointer.Press(row.myButton);
		myScreen->UpdateDrawing(&myPointer);
		ASSERT_EQ(canvas->GetSegmentCount(), drawn + row.myNewSegments);
		if (row.myButton == 0 && !row.myOverBarFlag)
		{
			const TVNP_ProducerCanvas::Segment& dot = canvas->GetSegment(drawn);
			EXPECT_FLOAT_EQ(dot.myStartX, 0.7f);
			EXPECT_FLOAT_EQ(dot.myStartY, 0.2f);
			EXPECT_FLOAT_EQ(dot.myEndX, 0.7f);
		}
		if (row.myButton == 1)
		{
			const TVNP_ProducerCanvas::Segment& arrow = canvas->GetSegment(drawn);
			EXPECT_FLOAT_EQ(arrow.myEndX, 0.5f) << "the arrow ends at its release";
			EXPECT_EQ(canvas->HasPendingArrow(), !row.myOverBarFlag);
		}
		// The release ends the new stroke (a new arrow is committed).
		myPointer.Release(row.myButton);
		myScreen->UpdateDrawing(&myPointer);
		EXPECT_EQ(canvas->GetSegmentCount(), drawn + row.myNewSegments + (row.myButton == 1 && !row.myOverBarFlag ? 1 : 0));
		myPointer.Settle();
	}
}

TEST_F(TVNP_ProducerGuiHandlerTest, TheDominationPercentagesRoundToWholeNumbers)
{
	const struct
	{
		f32 myShare;
		const char* myLeft;
		const char* myRight;
	} rows[] = { { 0.496f, "50%", "50%" }, { 0.504f, "50%", "50%" }, { 0.995f, "100%", "0%" }, { 0.0f, "0%", "100%" } };
	for (const auto& row : rows)
	{
		myScreen->UpdatePercentTexts(row.myShare);
		EXPECT_EQ(locNarrow(myScreen->GetLeftPercentText()), row.myLeft) << row.myShare;
		EXPECT_EQ(locNarrow(myScreen->GetRightPercentText()), row.myRight) << row.myShare;
	}
}

// The title line keeps its text; as a file name it loses what would leave
// the folder or break the name, and is cut.
TEST_F(TVNP_ProducerGuiHandlerTest, TheTitleLineBecomesASafeFileName)
{
	const struct
	{
		std::u16string myTitle;
		std::u16string myName;
	} rows[] = {
		{ u"KOMB US vs. USSR on Harbor", u"KOMB US vs. USSR on Harbor" },
		{ u"KOMB ../../etc/x vs. a\\b on C:", u"KOMB .__.__etc_x vs. a_b on C_" },
		{ u"KOMB \u0001\n\t vs. \u007F", u"KOMB ___ vs. _" },
		{ u"..", u"KOMB" },
		{ u"", u"KOMB" },
		{ u"Kl\u00E4rung", u"Kl\u00E4rung" },
	};
	for (const auto& row : rows)
		EXPECT_EQ(TVNP_ProducerGuiHandler::MakeFileNameSafe(row.myTitle), row.myName) << locNarrow(row.myTitle);
	const std::u16string longName = TVNP_ProducerGuiHandler::MakeFileNameSafe(std::u16string(500, u'x'));
	EXPECT_EQ(longName.size(), TVNP_ProducerGuiHandler::MAX_FILE_NAME_LENGTH);
	// The screen's own line names both teams and the map.
	const std::string title = locNarrow(myScreen->GetTitleLine());
	EXPECT_EQ(title.rfind("KOMB ", 0), 0u) << title;
	EXPECT_NE(title.find(" vs. "), std::string::npos) << title;
	EXPECT_NE(title.find(" on "), std::string::npos) << title;
}

// The broadcast picture shows the game end and assault round screens that
// are up, unless kept from drawing; a producer's own screen keeps the
// assault bar from drawing itself (the producer's bars draw it).
TEST_F(TVNP_ProducerGuiHandlerTest, TheBroadcastDrawsTheRoundAndEndScreensThatAreUp)
{
	QG_Manager* manager = myGuis->GetManager();
	locCountingWidget* widgets[4] = {};
	const char* const names[4] = { "GameEnd", "Summary", "MatchMode_AssaultRound1", "AssaultBar" };
	for (s32 i = 0; i < 4; ++i)
	{
		QG_Gui* gui = manager->GetGuiById(s32(QC_HashString(names[i])));
		if (!gui)
		{
			gui = new QG_Gui(names[i]);
			manager->AddGui(gui);
		}
		widgets[i] = new locCountingWidget(s32(QC_HashString("counter")) + i, gui);
		ASSERT_TRUE(gui->AddWidget(widgets[i]));
	}
	ASSERT_TRUE(myGuis->Activate("Summary"));
	ASSERT_TRUE(myGuis->Activate("MatchMode_AssaultRound1"));
	ASSERT_TRUE(myGuis->Activate("AssaultBar"));
	myGuis->GetGui("MatchMode_AssaultRound1")->myHiddenFlag = true;
	myScreen->DrawDivizizarOverlays();
	EXPECT_EQ(widgets[0]->myDraws, 0) << "the game end screen is not up";
	EXPECT_EQ(widgets[1]->myDraws, 1);
	EXPECT_EQ(widgets[2]->myDraws, 0) << "kept from drawing";

	myScreen->UpdateBeforeRender();
	EXPECT_TRUE(myGuis->GetGui("AssaultBar")->myHiddenFlag);
	manager->Draw();
	EXPECT_EQ(widgets[3]->myDraws, 0);
	myScreen->SetAssaultBarNoDraw(false);
	manager->Draw();
	EXPECT_EQ(widgets[3]->myDraws, 1);
}

namespace
{
	// The producer's screens over a loaded view (its cameras and its unit
	// selection) with the game's unit types: a computer player's squad on the
	// harbor to follow.
	class TVNP_ProducerFollowTest : public TVNP_ProducerGuiHandlerTest
	{
	protected:
		void SetUp() override
		{
			TVNP_ProducerGuiHandlerTest::SetUp();
			if (HasFatalFailure())
				return;
			myTypes = PLCO_UnitTypeSet::Create(const_cast<PLCO_MissionInfo*>(ourMission), nullptr, nullptr, true);
			ASSERT_NE(myTypes, nullptr) << myLog.Joined();
			// The units' states, as the game loads them.
			ASSERT_TRUE(TVNO_StateManager::Create(ourMission->GetUnitStatesFile())) << myLog.Joined();
			myStatesFlag = true;
			myBarHandler.reset();
			myScreen.reset();
			PLP_Player& view = MakeView(true, false, nullptr, myTypes);
			PLP_PlayerTestAccess::SetGame(view, &myGame);
			myTable->GetPlayer(0)->Set(1, 0, u"Producer", "", PLCO_PlayerInfoTable::PLAYER_HUMAN, 0, -1, false);
			myTable->GetPlayer(0)->mySpectatorFlag = 1;
			myTable->GetPlayer(1)->Set(1, 2, u"Bot", "", PLCO_PlayerInfoTable::PLAYER_AI, 0, -1, false);
			ASSERT_TRUE(view.Init(PlayerData(), nullptr, false, true)) << myLog.Joined();
			ASSERT_NE(view.GetCameraManager(), nullptr);
			ASSERT_NE(view.GetUnitSelection(), nullptr);
			MakeScreens();
		}
		void TearDown() override
		{
			myBarHandler.reset();
			myScreen.reset();
			myView.reset();
			if (myStatesFlag)
				TVNO_StateManager::Destroy();
			if (myTypes)
				PLCO_UnitTypeSet::Destroy(myTypes);
			myTypes = nullptr;
			TVNP_ProducerGuiHandlerTest::TearDown();
		}
		// A rifleman of the computer player (slot 1, team 2) in aSquad at
		// (x, z) on the ground.
		void Create(u16 anId, s32 aSquad, f32 anX, f32 aZ)
		{
			const PLCO_UnitType* rifles = myTypes->GetUnitTypeByName("pierRifles");
			ASSERT_NE(rifles, nullptr);
			const f32 y = Camera().GetGround(anX, aZ);
			ASSERT_TRUE(myView->UnitCreate(0, 1, 2, anId, rifles->GetIndex(), anX, y, aZ, 0.0f, rifles->GetHealth(), 2, 0.0f, 1,
				aSquad, -1, 255, false, 0))
				<< myLog.Joined();
		}
		PLP_TvnCamera& Camera() const { return *myView->GetCameraManager()->GetMainCamera(); }
		// Frames of the view's cameras: the unit table copied, the cameras
		// moved by a twentieth of a second of the game and of the clock.
		void Frames(s32 aCount)
		{
			for (s32 i = 0; i < aCount; ++i)
			{
				QI_Time::ourElapsedTime = 0.05f;
				QI_Time::ourRealElapsedTime = 0.05;
				myView->UpdateCameras();
			}
			QI_Time::ourElapsedTime = 0.0f;
			QI_Time::ourRealElapsedTime = 0.0;
		}

		PLCO_UnitTypeSet* myTypes = nullptr;
		bool myStatesFlag = false;
	};
}

// The follow button sticks the main camera to the first selected squad's
// first unit, which it then keeps in the same place of the picture while
// the unit walks; pressed again it lets the unit go. Nothing selected,
// nothing is followed.
TEST_F(TVNP_ProducerFollowTest, TheMainCameraMovesWithTheSelectedSquadsUnit)
{
	Create(20, 7, 600.0f, 600.0f);
	Create(21, 7, 604.0f, 600.0f);
	PLP_TvnCamera& camera = Camera();
	camera.SetPitchAndHeading(0.9f, 0.0f);
	camera.SetPosition(QC_Vector3f(400.0f, camera.GetGround(400.0f, 400.0f) + 60.0f, 400.0f), false, false, false);
	Frames(1);

	EXPECT_FALSE(myScreen->FollowSelectedUnit()) << "nothing is selected";
	EXPECT_EQ(camera.GetFollowedUnit(), -1);

	PLP_UnitSelection& selection = *myView->GetUnitSelection();
	selection.SelectSquad(myView->GetSquads().GetSquad(7), false, false);
	ASSERT_TRUE(myScreen->FollowSelectedUnit());
	EXPECT_EQ(camera.GetFollowedUnit(), 20);
	Frames(20);
	const QC_Vector3f start = camera.GetPosition();
	EXPECT_LT(std::hypot(start.x - 600.0f, start.z - 600.0f), 120.0f) << "the camera went to the unit";

	// The unit walks 30 m east and 20 m north; the camera comes along.
	PLP_Unit& unit = *myView->GetUnitTable().GetUnit(20);
	unit.SetPosition(QC_Vector3f(630.0f, camera.GetGround(630.0f, 620.0f), 620.0f));
	Frames(60);
	EXPECT_EQ(camera.GetFollowedUnit(), 20);
	const QC_Vector3f moved = camera.GetPosition();
	EXPECT_NEAR(moved.x - start.x, 30.0f, 1.0f);
	EXPECT_NEAR(moved.z - start.z, 20.0f, 1.0f);

	// The button: following, it lets go; then it follows again.
	Click(4);
	EXPECT_EQ(camera.GetFollowedUnit(), -1);
	Click(4);
	EXPECT_EQ(camera.GetFollowedUnit(), 20);

	// With the selection emptied the command lets the unit go too.
	selection.Clear();
	EXPECT_FALSE(myScreen->FollowSelectedUnit());
	EXPECT_EQ(camera.GetFollowedUnit(), -1);
}
