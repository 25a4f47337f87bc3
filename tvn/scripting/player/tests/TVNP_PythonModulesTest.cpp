// The client script modules through the real interpreter, without a player
// view: every function's argument parsing (wrong types and counts raise, a
// sweep of odd arguments never crashes), the errors each module names, the
// GUI wrappers that refer to nothing, and the camera module on a script
// camera.
#include "TVNP_Python.h"

#include "LogCapture.h"
#include "QC_CommandLine.h"
#include "QR_Console.h"
#include "TVNP_ClientScriptTestSupport.h"
#include "QI_Time.h"
#include "TV3D_WarFilter.h"
#include "TVNP_ScriptCamera.h"
#include "TV3D_RAdeziPlayer.h"
#include "TestTempFolder.h"

#include <cmath>
#include <cstdio>
#include <fstream>

namespace
{
	// Each test gets its own host, running a one-line client.py, and one Python namespace in which
	// its Run and Text calls share names: what an earlier Run defines, such as cam or mp, is there
	// for the later ones of the same test. TearDown takes this apart in the reverse order.
	class TVNP_PythonModulesTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// StartHost registers the client modules, then starts the interpreter, then creates
			// the host. The namespace has to come after it, because its first code imports
			// tvn.player, ccamera and the other client modules.
			myHost = TVNP_ClientScriptTest::StartHost(myFolder.Path(), "x = 1\n");
			// A fatal failure here ends SetUp and skips the test body, but TearDown still runs, so
			// both pointers start as null and TearDown has to cope with a null host and namespace.
			ASSERT_NE(myHost, nullptr);
			myNamespace = TVNP_ClientScriptTest::NewNamespace();
		}
		void TearDown() override
		{
			// The namespace holds Python objects, so its reference is given up while the
			// interpreter still runs. Py_CLEAR does nothing on null.
			Py_CLEAR(myNamespace);
			// The host goes before the Python shutdown below, as it was made after the interpreter
			// started.
			delete myHost;
			myHost = nullptr;
			TVNO_PythonC::Shutdown();
			QC_CommandLine::Destroy();
		}
		// Gives "" when the code ran and otherwise the error as "Type: message", so comparing with
		// "" both checks success and shows the error in the failure text.
		std::string Run(const std::string& aCode) { return ScriptTest::Run(myNamespace, aCode); }
		// Gives the value of the expression as plain text, a string without quotes, so numbers,
		// tuples and booleans are compared as "84", "(0, 1, 2)" and "True".
		std::string Text(const std::string& anExpression) { return ScriptTest::Text(myNamespace, anExpression); }

		LogCapture myLog;
		// Members are destroyed after TearDown, so the folder with client.py is still there when
		// the host is deleted.
		TestTempFolder myFolder;
		TVNP_Python* myHost = nullptr;
		// An owned reference, released in TearDown.
		PyObject* myNamespace = nullptr;
	};

	TEST_F(TVNP_PythonModulesTest, TheModulesHaveTheirFunctionsUnderBothNames)
	{
		// The counts are strings because they are compared with what Text returns. They add up to
		// 84 + 46 + 7 + 6 + 4 = 147, which the argument sweep in the next test relies on: a
		// function added to a module changes both places.
		const struct
		{
			const char* myModule;
			// The name NewNamespace imported the module under. gui has no second one, so its row
			// compares the module with itself.
			const char* myShortName;
			const char* myCount;
		} modules[] = {
			{"tvn.player", "tvnp", "84"},
			{"tvn.player.camera", "ccamera", "46"},
			{"tvn.player.movieplayer", "cmovieplayer", "7"},
			{"tvn.player.sound", "csound", "6"},
			{"tvn.player.gui", "tvn.player.gui", "4"},
		};
		// Only built-in functions are listed, so classes such as MoverBase, the exceptions and the
		// WIDGETSTATUS constants do not enter the counts.
		ASSERT_EQ(Run("import types\n"
					  "def functions(aModule):\n"
					  "    return sorted(n for n, v in vars(aModule).items() if isinstance(v, types.BuiltinFunctionType) and n != 'flush')\n"),
			"");
		for (const auto& m : modules)
		{
			SCOPED_TRACE(m.myModule);
			// flush makes tvn.player a stream (with write); it is not counted.
			EXPECT_EQ(Text(std::string("len(functions(") + m.myModule + "))"), m.myCount);
			// Compares the sorted names, not the function objects, so it holds whether the two
			// names give one module or two with equal contents.
			EXPECT_EQ(Text(std::string("functions(") + m.myModule + ") == functions(" + m.myShortName + ")"), "True");
		}
		EXPECT_EQ(Text("tvn.player.MoverBase.__doc__"), "Player side Mover baseobject");
		// These are the values Widget.SetStatus takes; the error cases below check that 3, the
		// next one, is refused.
		EXPECT_EQ(Text("(gui.WIDGETSTATUS_ENABLED, gui.WIDGETSTATUS_DISABLED, gui.WIDGETSTATUS_HIDDEN)"), "(0, 1, 2)");
		EXPECT_EQ(Text("tvn.player.camera.__doc__"), "A Python wrapper around the camera");
	}

	// Odd arguments for every function of every module: each call raises the
	// interpreter's error or answers, and nothing is left pending.
	TEST_F(TVNP_PythonModulesTest, EveryFunctionRaisesOrAnswersForAnyArguments)
	{
		// SystemError is what the interpreter raises when a C function returns null without
		// setting an error, or a result with one set. It derives from Exception, so its clause has
		// to stand first or the general one would swallow it. The other exceptions count as a
		// proper answer. sorted() makes a list of the module's contents first, so a call that
		// changes the module cannot disturb the loop.
		ASSERT_EQ(Run("import types\n"
					  "calls = 0\n"
					  "system_errors = []\n"
					  "odd = [(), (None,), (object(),), ('x',), (1.5,), (-1,), (2**40,), ('x', 'y'), (1, 2, 3), ('a', 1, 2.0, None, (1,), [2], {}, b'z', 9)]\n"
					  "for module in (tvn.player, tvn.player.camera, tvn.player.movieplayer, tvn.player.sound, gui):\n"
					  "    for name, function in sorted(vars(module).items()):\n"
					  "        if not isinstance(function, types.BuiltinFunctionType) or name == 'flush':\n"
					  "            continue\n"
					  "        for arguments in odd:\n"
					  "            calls += 1\n"
					  "            try:\n"
					  "                function(*arguments)\n"
					  "            except SystemError as e:\n"
					  "                system_errors.append('%s%r: %s' % (name, arguments, e))\n"
					  "            except Exception:\n"
					  "                pass\n"),
			"");
		// 147 functions with the 10 argument tuples of odd each, 1470 calls. The exact number
		// shows that the filter skipped no function and that the loop ran to its end.
		EXPECT_EQ(Text("calls"), std::to_string(147 * 10));
		// A system error is a binding's fault, not the script's.
		EXPECT_EQ(Text("system_errors"), "[]");
		// An error left set by a binding would otherwise surface later, in some unrelated Python
		// call.
		EXPECT_EQ(PyErr_Occurred(), nullptr);
	}

	TEST_F(TVNP_PythonModulesTest, WrongArgumentsRaiseTheErrorsEachModuleNames)
	{
		// Only the start of the error is compared, up to the length of the expected text:
		// "TypeError" alone accepts any message, a longer text pins the wording too. The calls run
		// inside a lambda, which cannot hold an assignment, hence setattr and delattr for the
		// attributes. The two long event names mark the limit: 256 characters fail on the length,
		// while 255 pass that check and fail only on the missing player.
		const TVNP_ClientScriptTest::ErrorCase cases[] = {
			// tvn.player
			{"tvn.player.PrintText(1, 2, 3, 4)", "TypeError"},
			{"tvn.player.PrintText('a', 0.5)", "TypeError: function takes at least 4 arguments (2 given)"},
			{"tvn.player.PrintTextLoc('key', 0, 0.5, 0.5, 0)", "RuntimeError: The mission has no localised strings"},
			{"tvn.player.ShowTutorialHelper('one')", "TypeError"},
			{"tvn.player.SetActiveObjectiveInBrowser(1)", "ValueError: No objective 1 in the objective browser"},
			{"tvn.player.TutorialObjective('a', 'b', 1, 2, 'not a position')", "TypeError"},
			{"tvn.player.SendPlayerAction('end_of_cutscene')", "RuntimeError: Unknown player action end_of_cutscene"},
			{"tvn.player.SendPlayerEvent('x' * 256)", "RuntimeError: Event string exceeding maximum length of 255 characters. It's 256 characters long."},
			{"tvn.player.SendPlayerEvent('x', [1])", "TypeError: pyEventData have to be sent as a tuple. Not a list"},
			{"tvn.player.SendPlayerEvent('x' * 255)", "RuntimeError: Player not initialized"},
			{"tvn.player.CheckKeyDown(-1)", "ValueError: -1 is not a valid key code"},
			{"tvn.player.CheckMouseDown(256)", "ValueError: 256 is not a valid mouse button"},
			{"tvn.player.CheckMouseDown(0)", "no error"},
			{"tvn.player.CheckKeyPressed(30)", "Exception: Bad keyboard device."},
			{"tvn.player.SetCameraMode()", "TypeError: SetCameraMode() takes the mode (an integer) first"},
			{"tvn.player.SetCameraMode(0, 2.0)", "TypeError"},
			{"tvn.player.GetCameraPosition()", "RuntimeError: No game camera exists."},
			{"tvn.player.GetInstancePosition('pier')", "Exception: No such instance pier. Check your zadiv."},
			{"tvn.player.EnableDZModel(1, 1)", "RuntimeError: Effects container not initialized."},
			{"tvn.player.SetCommandPointVisible('cp', 1)", "ValueError: Cannot set active state of non existent commandpoint cp"},
			{"tvn.player.PlayMusicEvent('battle')", "RuntimeError: Player not initialized"},
			{"tvn.player.FadeIn(0, 1.0, 5)", "RuntimeError: PL3D_Render not initialized."},
			{"tvn.player.SetSoundVolumes(1.0, 1.0, 1.0)", "TypeError"},
			{"tvn.player.EnableTARestriction((0, 0, 0), 'corner')", "TypeError"},
			{"tvn.player.LoadCinematicCamera('intro')", "Exception: No valid TV3D_CinematicCamera!"},
			// tvn.player.camera without a script camera
			{"tvn.player.camera.GrabCamera()", "RuntimeError: No script camera exists."},
			{"tvn.player.camera.GrabCamera('bars')", "TypeError"},
			// tvn.player.sound
			{"tvn.player.sound.SetVolume('music', 0.5)", "ValueError: Application id provided non existant (music)"},
			{"tvn.player.sound.SetVolume('MUSIC')", "TypeError"},
			{"tvn.player.sound.AddTimedMute('MUSIC', 0, 1, 100, 5, 1)", "TypeError"},
			{"tvn.player.sound.Play(3)", "TypeError"},
			// tvn.player.movieplayer
			{"tvn.player.movieplayer.LoadRAdezi('myMovie', 'Intro')", "Exception: TVNP_PythonCMoviePlayer_LoadRAdezi() Invalid zadiv member myMovie"},
			{"tvn.player.movieplayer.PreStartMovieMusic('myMovie', 'Intro')", "Exception: TVNP_PythonCMoviePlayer_PreStartMovieMusic() Invalid zadiv member myMovie"},
			{"tvn.player.movieplayer.SetGetY('tank')", "TypeError"},
			// tvn.player.gui: finders, and wrappers that refer to nothing
			{"gui.FindGui('Harbor')", "UnknownGuiException: Found no gui named Harbor"},
			{"gui.FindTextLabel('Harbor', 'myLabel')", "UnknownGuiException: Found no gui named Harbor"},
			{"gui.FindWidget('Harbor')", "TypeError"},
			{"gui.Widget().SetPosition(0.5, 0.25)", "UnknownWidgetException: This widget no longer exists."},
			{"gui.Widget().SetPosition('a')", "TypeError: Widget position either have to be a Vector2 or a pair of floats."},
			{"gui.Widget().SetPosition('a', 'b')", "TypeError"},
			{"gui.Widget().SetSize(object())", "TypeError: Widget size either have to be a Vector2 or a pair of floats."},
			{"gui.Widget().SetStatus(3)", "TypeError: Widget status must be WIDGETSTATUS_ENABLED, WIDGETSTATUS_DISABLED or WIDGETSTATUS_HIDDEN."},
			{"gui.Button().SetText(3)", "TypeError: Text should be a string or unicode. Got a int"},
			{"gui.TextLabel().SetText('x', Vector2(1, 2))", "TypeError: Second argument have to be a Color. Got a tvn.common.math.Vector2."},
			{"gui.Gui().Activate()", "UnknownGuiException: This Gui refers to no GUI screen."},
			{"setattr(gui.Widget(), 'Size', (1, 2))", "TypeError: Widget size must be a Vector2"},
			{"setattr(gui.Color(), 'R', 256)", "TypeError: The individual components of an int should be int's in the 0-255 range. Value was 256."},
			{"setattr(gui.Color(), 'G', -1)", "TypeError: The individual components of an int should be int's in the 0-255 range. Value was -1."},
			{"setattr(gui.Color(), 'B', 'a')", "TypeError: The individual components of an int should be int's in the 0-255 range. Got a str."},
			{"delattr(gui.Color(), 'A')", "AttributeError: The attribute cannot be deleted."},
			// tvn.player.MoverBase without a mover
			{"tvn.player.MoverBase().InitSpringVehicle(1, 2)", "RuntimeError: This MoverBase belongs to no mover."},
			{"tvn.player.MoverBase().InitSpringVehicle('a')", "TypeError"},
			{"tvn.player.MoverBase().UpdatePhysVehicle()", "RuntimeError: This MoverBase belongs to no mover."},
		};
		// Each call is traced by its text and checked with EXPECT, so one wrong row does not hide
		// those after it.
		TVNP_ClientScriptTest::ExpectErrors(myNamespace, cases);
		// The widget exception catches the button's and the text label's.
		EXPECT_EQ(Text("issubclass(tvn.player.UnknownButtonException, tvn.player.UnknownWidgetException) and "
					   "issubclass(tvn.player.UnknownTextLabelException, tvn.player.UnknownWidgetException)"),
			"True");
		// A colour's components replace only their byte; True is 1.
		EXPECT_EQ(Run("c = gui.Color()\nc.R = 255\nc.A = True\nc.B = 7\n"), "");
		// G was never assigned, so its 0 is the value a new colour starts with, and setting its
		// neighbours left it alone.
		EXPECT_EQ(Text("(c.A, c.R, c.G, c.B)"), "(1, 255, 0, 7)");
	}

	TEST_F(TVNP_PythonModulesTest, TheCameraModuleFliesTheScriptCamera)
	{
		// The camera functions find this object through ourInstance, which its construction sets;
		// without a camera GrabCamera raises, as the error cases above show. It has to outlive the
		// script calls below.
		TVNP_ScriptCamera camera;
		ASSERT_EQ(TVNP_ScriptCamera::ourInstance, &camera);
		// The type error is taken before the grab on purpose: object() is no camera type either,
		// yet the message is about GrabCamera, so the held state is checked before the argument.
		// After the grab the same argument gives an AttributeError.
		ASSERT_EQ(Run("cam = tvn.player.camera\n"
					  "type_error = raises(lambda: cam.SetCameraType(object()))\n"
					  "cam.GrabCamera(1, 2.0, 0.1)\n"
					  "cam.ZoomTo(60)\n"
					  "cam.GoToPosition(Vector3(10, 20, 30), 2.5)\n"),
			"");
		EXPECT_EQ(Text("type_error"), "Exception: Call GrabCamera() before SetCameraType()");
		EXPECT_EQ(Text("cam.IsActive()"), "True");
		// The script gives the field of view in degrees and the camera keeps radians: 60 becomes
		// pi / 3, about 1.047.
		EXPECT_NEAR(camera.myFovTarget, 3.14159265f / 3.0f, 1e-5f);
		EXPECT_FLOAT_EQ(camera.myBarAmount, 0.1f);
		EXPECT_FLOAT_EQ(camera.myBarAspect, 2.0f);
		// The delayed move waits in the queue; the plain one sets the target.
		EXPECT_EQ(camera.myCommands.Count(), 1);
		// Nothing advances the camera between the calls, so the 2.5 of the delayed move cannot
		// have passed and the target must not be at 10 yet.
		EXPECT_NE(camera.myTargetPosition.x, 10.0f);
		ASSERT_EQ(Run("cam.GoToPosition(Vector3(10, 20, 30))\n"), "");
		EXPECT_FLOAT_EQ(camera.myTargetPosition.x, 10.0f);
		EXPECT_FLOAT_EQ(camera.myTargetPosition.z, 30.0f);

		// These need the camera held by the GrabCamera above. Unit 3 is refused with the same text
		// as 512 and -1: no player view exists here, so there is no unit to find.
		const TVNP_ClientScriptTest::ErrorCase cases[] = {
			{"cam.LookAtPositionNow(Vector3(1, 2, 3))", "TypeError"},
			{"cam.LookAtPositionNow(Vector3(1, 2, 3), 0)", "no error"},
			{"cam.GoToUnit(512, Vector3(0, 0, 0))", "ValueError: 512 is not a valid unit id"},
			{"cam.LookAtUnitNow(-1, Vector3(0, 0, 0))", "ValueError: -1 is not a valid unit id"},
			{"cam.GoToUnit(3, Vector3(0, 0, 0))", "ValueError: 3 is not a valid unit id"},
			{"cam.LookAtEffect(4, Vector3(0, 0, 0))", "ValueError: 4 is not a valid effect id"},
			{"cam.GoToProjectileNow(5, Vector3(0, 0, 0))", "ValueError: 5 is not a valid projectile id"},
			{"cam.GoToNamedProjectile('shell', 3, Vector3(0, 0, 0))", "ValueError: shell, 3 is not a valid projectile tracking name"},
			{"cam.LookAtNamedEffect('smoke', Vector3(0, 0, 0))", "ValueError: smoke is not a valid effect tracking name"},
			{"cam.SetCameraType(object())", "AttributeError"},
			{"cam.VelocityImpulse(Vector3(1, 0, 0))", "TypeError"},
			{"cam.BankImpulse(0.1, 1.0)", "no error"},
		};
		TVNP_ClientScriptTest::ExpectErrors(myNamespace, cases);

		// A whole camera type reaches the camera.
		ASSERT_EQ(Run("class CameraType:\n"
					  "    myMinPosTurbulence = [Vector3(0, 0, 0)] * 5\n"
					  "    myMaxPosTurbulence = [Vector3(1, 1, 1)] * 5\n"
					  "    myMinRotTurbulence = [Vector3(0, 0, 0)] * 5\n"
					  "    myMaxRotTurbulence = [Vector3(0.1, 0.1, 0.1)] * 5\n"
					  "    myMinTurbulenceTime = [1, 1, 1, 1, 1]\n"
					  "    myMaxTurbulenceTime = [2, 2, 2, 2, 2]\n"
					  "    myCamOffset = Vector3(0, 5, 0)\n"
					  "    myMaxSpeed = 42\n"
					  "    myMaxAcceleration = 10\n"
					  "    myAngularElasticity = 1\n"
					  "    myAngularDrag = 1\n"
					  "    myPositionalElasticity = 1\n"
					  "    myPositionalDrag = 1\n"
					  "    myZoomElasticity = 1\n"
					  "    myZoomDrag = 1\n"
					  "    myMaxRotationSpeed = 3\n"
					  "    myMaxRotationAcceleration = 3\n"
					  "    myBankScaleFactor = 0.5\n"
					  "cam.SetCameraType(CameraType())\n"),
			"");
		// The script gave the integer 42, so whole numbers are taken for the float members.
		EXPECT_FLOAT_EQ(camera.myType.myMaxSpeed, 42.0f);
		// Index 4 is the last of the five entries, which shows that the list is read to its end.
		EXPECT_FLOAT_EQ(camera.myType.myMaxTurbulenceTime[4], 2.0f);
		// The release undoes what GrabCamera set: the held flag, the bar amount of 0.1 and the
		// aspect of 2.0, which returns to the default.
		ASSERT_EQ(Run("cam.ReleaseCamera(0)\n"), "");
		EXPECT_FALSE(camera.myHeldFlag);
		EXPECT_FLOAT_EQ(camera.myBarAmount, 0.0f);
		EXPECT_FLOAT_EQ(camera.myBarAspect, TVNP_ScriptCamera::DEFAULT_BAR_ASPECT);
		// The same complete type was accepted while the camera was held, so the refusal comes from
		// the state and not from the argument.
		EXPECT_EQ(Text("raises(lambda: cam.SetCameraType(CameraType()))"), "Exception: Call GrabCamera() before SetCameraType()");
		EXPECT_EQ(PyErr_Occurred(), nullptr);
	}
}

namespace
{
	// write prints on the in-game console, cut at 246 characters; a text
	// starting with a new line prints nothing.
	// The movie module drives the process's movie player; ReleaseScriptCam
	// gives the scripted camera back through the player (its links), or
	// itself when no player exists, once either way.
	TEST_F(TVNP_PythonModulesTest, TheMovieModuleDrivesTheProcesssMoviePlayer)
	{
		TVNP_ScriptCamera camera;
		// Static, so that the lambda below can count in it without a capture. It keeps its value
		// between runs in one process, hence the reset on the next line.
		static s32 ourReleases;
		ourReleases = 0;
		// The links are shared by the whole process. Starting from empty ones leaves the release
		// link as the only one this test sets.
		TV3D_RAdeziPlayer::ourLinks = TV3D_RAdeziPlayer::Links();
		TV3D_RAdeziPlayer::ourLinks.myReleaseScriptCamera = [] { ++ourReleases; };
		// No movie player exists yet, so ReleaseScriptCam has to release the held camera itself,
		// without the link.
		ASSERT_EQ(Run("mp = tvn.player.movieplayer\n"
					  "tvn.player.camera.GrabCamera(1, 2.0, 0.5)\n"
					  "mp.ReleaseScriptCam()\n"),
			"");
		EXPECT_FALSE(camera.myHeldFlag);
		EXPECT_FLOAT_EQ(camera.myBarAmount, 0.0f);
		{
			// From here on the module finds this player through GetInstance, and the release goes
			// through it to the link. The block ends its life before the last count is checked.
			TV3D_RAdeziPlayer player;
			ASSERT_EQ(TV3D_RAdeziPlayer::GetInstance(), &player);
			ASSERT_EQ(Run("mp.PreloadRAdezi('movies/none.ice')\n"
						  "mp.ReleaseScriptCam()\n"
						  "mp.SetGetY('tank', 1)\n"),
				"");
			EXPECT_EQ(player.GetPreloadedFile(), "movies/none.ice");
			EXPECT_FALSE(player.DrivesCamera());
			// One release, from the call made with the player. Had the earlier call without a
			// player used the link as well, this would be 2.
			EXPECT_EQ(ourReleases, 1);
			ASSERT_EQ(Run("mp.ControlScriptCam('intro')\nmp.UnloadRAdezi()\n"), "");
			// The unload came after ControlScriptCam, so unloading a movie does not give the
			// camera back.
			EXPECT_TRUE(player.DrivesCamera());
		}
		// The player was destroyed while it still drove the camera, and that did not call the
		// release link.
		EXPECT_EQ(ourReleases, 1);
		// Takes the counting lambda out again, so that later tests in the process do not call it.
		TV3D_RAdeziPlayer::ourLinks = TV3D_RAdeziPlayer::Links();
	}

	TEST_F(TVNP_PythonModulesTest, WritePrintsOnTheConsole)
	{
		QR_Console console;
		// The console in use is kept and put back at the end, because the local one dies with this
		// test and ourConsole would then point at a dead object. Only EXPECT is used in between,
		// so a failed check still reaches the restore.
		QR_Console* previous = QR_Console::ourConsole;
		QR_Console::ourConsole = &console;
		console.ClearOutput();
		// Python's print writes its text and the ending new line separately, so dropping a lone
		// new line avoids empty console lines. The call still answers True, as it does for the
		// text that is cut below.
		EXPECT_EQ(Text("tvn.player.write('\\n')"), "True");
		EXPECT_EQ(console.GetOutputLineCount(), 0);
		EXPECT_EQ(Text("tvn.player.write('abc')"), "True");
		EXPECT_EQ(Text("tvn.player.write('x' * 300)"), "True");
		std::string printed;
		// The lines are joined before the comparison, so the check does not depend on where the
		// console breaks a long text.
		for (s32 i = 0; i < console.GetOutputLineCount(); ++i)
			printed += console.GetOutputLine(i);
		// Of the 300 characters 246 remain, so the whole output is 3 + 246 = 249 characters long.
		EXPECT_EQ(printed, "abc" + std::string(246, 'x'));
		QR_Console::ourConsole = previous;
	}
}

namespace
{
	// The war filter: switched by the script, an area of a named preset, and
	// the camera shake's pulse (b the strength, a the duration).
	TEST_F(TVNP_PythonModulesTest, TheWarFilterTakesTheScriptsAreasSwitchAndShake)
	{
		TV3D_WarFilter filter;
		TV3D_WarFilterPreset preset;
		// Stored in capitals while the script asks for 'war', so the preset must be found without
		// regard to case.
		std::snprintf(preset.myName, sizeof(preset.myName), "%s", "WAR");
		ASSERT_TRUE(filter.myPresets.Add(preset));
		// A time other than zero, so that the start of the shake can be told from an unset value.
		QI_Time::ourCurrentTime = 12.0f;
		// The area with the unknown preset name 'nothing' raises no error and adds nothing, which
		// is why one area is expected from two calls.
		ASSERT_EQ(Run("tvn.player.EnableWarFilter(1)\n"
					  "tvn.player.AddArea(Vector3(1, 2, 3), 'war')\n"
					  "tvn.player.AddArea(Vector3(1, 2, 3), 'nothing')\n"
					  "tvn.player.Shake(2.0, 0.5)\n"),
			"");
		EXPECT_TRUE(filter.myEnabledFlag);
		// Has to be an ASSERT, since the next lines index the first area.
		ASSERT_EQ(filter.myAreas.Count(), 1);
		EXPECT_FLOAT_EQ(filter.myAreas[0].myPosition[2], 3.0f);
		EXPECT_FLOAT_EQ(filter.myAreas[0].myAge, 0.0f);
		EXPECT_FLOAT_EQ(filter.myFlashStart, 12.0f);
		EXPECT_FLOAT_EQ(filter.myFlashIntensity, 0.5f);
		EXPECT_FLOAT_EQ(filter.myFlashDuration, 2.0f);
		ASSERT_EQ(Run("tvn.player.EnableWarFilter(0)\n"), "");
		EXPECT_FALSE(filter.myEnabledFlag);
		// The clock is shared by the process, so it is set back to zero for the tests that follow.
		QI_Time::ourCurrentTime = 0.0f;
	}
}
