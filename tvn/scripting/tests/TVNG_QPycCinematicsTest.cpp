// tvn.game's cinematics on the players' views: the camera from a look-at
// point or from angles, spline moves with their types, script models with
// consecutive ids, the fade-in, and the movie lookups' errors.
#include "TVNG_ScriptFunctionsTestSupport.h"

namespace
{
	// Each test starts from a running game, sends Python expressions to tvn.game and then compares
	// the answers and the calls that the test players recorded. Scripts name players by ids that
	// start at 1 while the fixture counts slots from 0, so id 2 is Player(1).
	class TVNG_QPycCinematicsTest : public TVNG_ScriptFunctionsTest
	{
	protected:
		void SetUp() override
		{
			TVNG_ScriptFunctionsTest::SetUp();
			// A fatal failure in SetUp makes the test framework skip the test body, so no test
			// goes on to use a game that did not start.
			ASSERT_TRUE(StartGame()) << myLog.Joined();
		}
		// Joins one player's recorded calls in order with "|" between them and none in front of
		// the first. Comparing the whole text checks the arguments, the order and the absence of
		// further calls at once, and an empty text means the player received nothing.
		std::string Lines(u32 aSlot)
		{
			std::string text;
			for (const std::string& line : Player(aSlot).myLines)
				text += (text.empty() ? "" : "|") + line;
			return text;
		}
	};

	TEST_F(TVNG_QPycCinematicsTest, TheCameraAndTheModelsReachTheNamedPlayersView)
	{
		// The rows depend on their order: the model ids count up from 0 over the three creations,
		// so the refused one takes id 1 and the next gets 2, which the delete row then names.
		// Moving or adding a creation changes the ids after it and the recorded lines below.
		const TVNG_ScriptCase cases[] = {
			{"SetCamera(1, Vector3(1, 2, 3), Vector3(4, 5, 6))", "True"},
			// Angles (0, 0) look along +z; (0, pi/2) along -x.
			{"SetCameraNew(1, Vector3(10, 0, 0), Vector2(0, 0))", "True"},
			{"SetCameraNew(1, Vector3(10, 0, 0), Vector2(0, 1.5707964))", "True"},
			{"CameraSplineFromFile(1, 'pier.spline', 'ST_LOOK_AT', 1, 2, Vector3(0, 0, 0), Vector3(1, 1, 1))", "True"},
			{"CameraSplineFromFile(1, 'pier.spline', 'st_look_at', 1, 2, Vector3(0, 0, 0), Vector3(1, 1, 1))", "True"},
			// Consecutive ids; a refused creation still uses its id.
			{"CreateGenericModel(1, 'gull.qrb', Vector3(0, 0, 0), 5.0)", "0"},
			{"CreateGenericModel(1, 'refused.qrb', Vector3(0, 0, 0), 5.0)", "-1"},
			{"CreateGenericModel(1, 'gull.qrb', Vector3(0, 0, 0), 5.0, Vector3(0, 0, 1), 'gull', 'gull.spline')", "2"},
			{"DeleteGenericModel(1, 2)", "True"},
			{"FadeIn(0)", "True"},
		};
		ExpectCases(cases);
		// SetCameraNew arrives as a look-at point, the position plus the viewing direction: (10,
		// 0, 0) plus (0, 0, 1) gives (10, 0, 1), and plus (-1, 0, 0) gives (9, 0, 0). The spline
		// type is matched by case: 'ST_LOOK_AT' arrives as 3, 'st_look_at' as 0 without an error.
		// A fade-in time of 0 reaches the player as 0.100.
		EXPECT_EQ(Lines(0), "[slot 0] SetCameraFromScript(1.000, 2.000, 3.000, 4.000, 5.000, 6.000)"
							"|[slot 0] SetCameraFromScript(10.000, 0.000, 0.000, 10.000, 0.000, 1.000)"
							"|[slot 0] SetCameraFromScript(10.000, 0.000, 0.000, 9.000, 0.000, 0.000)"
							"|[slot 0] SetCameraSplineFromFileFromScript(\"pier.spline\", 3, 1.000, 2.000, 0.000, 0.000, 0.000)"
							"|[slot 0] SetCameraSplineFromFileFromScript(\"pier.spline\", 0, 1.000, 2.000, 0.000, 0.000, 0.000)"
							"|[slot 0] CreateGenericModelFromScript(\"gull.qrb\", 0)"
							"|[slot 0] CreateGenericModelFromScript(\"refused.qrb\", 1)"
							"|[slot 0] CreateGenericModelFromScript(\"gull.qrb\", 2)"
							"|[slot 0] DeleteGenericModel(2)"
							"|[slot 0] StartGameFadeIn(0.100)");
		// All the calls so far named player 1, so the second player's view must be untouched until
		// id 2 is used.
		EXPECT_EQ(Lines(1), "");
		EXPECT_EQ(Text("SetCamera(2, Vector3(1, 2, 3), Vector3(4, 5, 6))"), "True");
		EXPECT_EQ(Lines(1), "[slot 1] SetCameraFromScript(1.000, 2.000, 3.000, 4.000, 5.000, 6.000)");
	}

	// The getters' results are made printable by registering a small position module in
	// sys.modules, where Python's import looks first. Its class rounds to four decimals and adds
	// 0.0, which turns a negative zero into 0 and keeps "-0" out of the expected texts.
	TEST_F(TVNG_QPycCinematicsTest, TheCameraAPlayersViewReportedIsReadFromItsSlot)
	{
		// The game scripts' positions print their coordinates.
		ASSERT_EQ(Run("import sys, types\nposition = types.ModuleType('position')\n"
					  "class Position(object):\n"
					  "    def __init__(self, x, y, z): self.text = '(%g, %g, %g)' % tuple(round(v, 4) + 0.0 for v in (x, y, z))\n"
					  "    def __repr__(self): return self.text\n"
					  "position.Position = Position\nsys.modules['position'] = position\n"),
			"");
		// Slot 1 reports through the game's command interface as its view
		// does every frame; slot 0 never reported.
		ASSERT_TRUE(myGame->SetPlayerEntryValues(&Player(1), 640.0f, 60.0f, 720.0f));
		// The first angle is the pitch and the second the heading, both in radians, the same order
		// in which GetCameraRotation gives them back.
		ASSERT_TRUE(myGame->SetPlayerEntryFloat(&Player(1), 0.5f, 1.5707964f));
		// Takes a float in spite of its name; GetCameraHeightToGround gives this value back as
		// 40.0.
		ASSERT_TRUE(myGame->SetPlayerEntryInt(&Player(1), 40.0f));
		// GetCameraLookAt gives a direction, not a point: the position (640, 60, 720) is not
		// added. With pitch 0.5 the height is -sin(0.5) = -0.4794 and the level part cos(0.5) =
		// 0.8776, which the quarter turn puts wholly on x. A slot that never reported reads as
		// zeros, and its direction is therefore +z. Ids outside the match raise with the id as the
		// script wrote it.
		const TVNG_ScriptCase cases[] = {
			{"GetCameraPosition(2)", "(640, 60, 720)"},
			{"GetCameraRotation(2)", "(0.5, 1.5708, 0)"},
			// Pitch 0.5 down, heading a quarter turn towards +x.
			{"GetCameraLookAt(2)", "(0.8776, -0.4794, 0)"},
			{"GetCameraHeightToGround(2)", "40.0"},
			{"GetCameraNew(2)", "(( 640.0000, 60.0000, 720.0000 ), ( 0.5000, 1.5708 ))"},
			{"GetCameraPosition(1)", "(0, 0, 0)"},
			{"GetCameraLookAt(1)", "(0, 0, 1)"},
			{"GetCameraNew(1)", "(( 0.0000, 0.0000, 0.0000 ), ( 0.0000, 0.0000 ))"},
			{"GetCameraPosition(9)", "Exception: Bad player id 9."},
			{"GetCameraRotation(4)", "Exception: Bad player id 4."},
			{"GetCameraLookAt(17)", "Exception: Bad player id 17."},
			{"GetCameraHeightToGround(-1)", "Exception: Bad player id -1."},
			{"GetCameraNew(9)", "Exception: Bad player id 9."},
			{"GetCameraNew('pier')", "TypeError: 'str' object cannot be interpreted as an integer"},
			{"GetCameraPosition()", "TypeError: function takes exactly 1 argument (0 given)"},
		};
		ExpectCases(cases);
		// A sender that is not in the match leaves every slot as it was.
		TVNG_ScriptTestPlayer stranger(myMission.GetPlayerTable(), 5, myTeams, -1.0f);
		// The call answers true for the stranger too, so its result does not show whether anything
		// was stored; only reading the camera again does.
		EXPECT_TRUE(myGame->SetPlayerEntryValues(&stranger, 1.0f, 2.0f, 3.0f));
		EXPECT_EQ(Text("GetCameraPosition(2)"), "(640, 60, 720)");
	}

	TEST_F(TVNG_QPycCinematicsTest, ASoundIsBoundToAModelsBoneOnThePlayerNamed)
	{
		// False has two meanings here. For player 2 the call reaches the view, as its recorded
		// line shows, and comes back refused; for id 9 there is no view to call. Unlike the camera
		// functions, this one does not raise for a bad player id.
		const TVNG_ScriptCase cases[] = {
			{"BindGenericModelSoundToBone(1, 0, 'amb_waves', 'crate')", "True"},
			{"BindGenericModelSoundToBone(2, 3, 'amb_waves', 'mast')", "False"},
			// An id that names no player binds nothing.
			{"BindGenericModelSoundToBone(9, 0, 'amb_waves', 'crate')", "False"},
			{"BindGenericModelSoundToBone(1, 0, 'amb_waves')", "TypeError: function takes exactly 4 arguments (3 given)"},
		};
		ExpectCases(cases);
		EXPECT_EQ(Lines(0), "[slot 0] BindGenericModelSoundToBone(0, \"amb_waves\", \"crate\")");
		EXPECT_EQ(Lines(1), "[slot 1] BindGenericModelSoundToBone(3, \"amb_waves\", \"mast\")");
	}

	TEST_F(TVNG_QPycCinematicsTest, WrongPlayersArgumentsAndMoviesRaise)
	{
		// The messages are compared in full, and they differ between functions: SetCamera names
		// the bad id, while the spline, model and delete calls do not. The two GetMovieLength
		// errors come from separate steps, first finding the member by name and then the movie
		// inside it.
		const TVNG_ScriptCase cases[] = {
			{"SetCamera(9, Vector3(1, 2, 3), Vector3(4, 5, 6))", "Exception: Bad player id 9."},
			{"SetCamera(1, 'pier', Vector3(4, 5, 6))", "TypeError: a position (Vector3 or Position) is required, not str"},
			{"SetCamera(1, Vector3(1, 2, 3))", "TypeError: function takes exactly 3 arguments (2 given)"},
			{"SetCameraNew(1, Vector3(1, 2, 3), Vector3(0, 0, 0))", "TypeError: SetCameraNew() takes a Vector3 position and a Vector2 rotation (pitch, heading)"},
			{"CameraSplineFromFile(17, 'pier.spline', 'ST_POSITION', 1, 2, Vector3(0, 0, 0), Vector3(1, 1, 1))", "Exception: Bad player id."},
			{"CreateGenericModel(12, 'gull.qrb', Vector3(0, 0, 0), 5.0)", "Exception: Bad player id."},
			{"CreateGenericModel(1, 'gull.qrb', Vector3(0, 0, 0))", "TypeError: function takes at least 4 arguments (3 given)"},
			{"DeleteGenericModel(12, 0)", "Exception: Bad player id."},
			{"FadeIn('soon')", "TypeError: must be real number, not str"},
			{"GetMovieLength('myNoMovies', 'intro')", "Exception: Invalid zadiv member myNoMovies"},
			{"GetMovieLength('myCinematicsDataFile', 'intro')", "Exception: Invalid movie. Check your zadiv! (intro)"},
			{"GetNrOfScenesInMovie('myCinematicsDataFile', 'intro')", "Exception: Invalid movie name"},
			{"GetMovieLength('myCinematicsDataFile')", "TypeError: function takes at least 2 arguments (1 given)"},
		};
		ExpectCases(cases);
		// Several refused rows name the valid player 1, so an empty record shows that arguments
		// are checked before anything is sent to the view.
		EXPECT_EQ(Lines(0), "");
	}
}
