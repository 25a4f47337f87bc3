// The strategy camera on the harbor, driven by injected keys, mouse moves
// and the wheel through the platform input: each input script against the
// pose it must leave; the limits at the map's edges and over the ground;
// the settings the options may not give.
#include "PLP_CameraTestSupport.h"

#include "PLCO_RecordingGame.h"
#include "PLP_CameraMath.h"

#include <cmath>
#include <functional>
#include <vector>

namespace
{
	const QC_Vector3f locStart(500.0f, 0.0f, 500.0f);

	class PLP_TvnCameraInputTest : public PLP_CameraTest
	{
	protected:
		// The main camera at locStart, 30 above its ground, pitch 0.8 and
		// the given heading, settled by one frame without input.
		void Place(f32 aHeading)
		{
			MakeManager();
			PLP_TvnCamera& camera = Main();
			camera.SetPitchAndHeading(0.8f, aHeading);
			camera.SetPosition(QC_Vector3f(locStart.x, Ground(camera, locStart.x, locStart.z) + 30.0f, locStart.z), false, false, false);
			Frame();
		}
	};
}

// Each script runs from the same pose; the check names what the camera's
// rules make of it.
TEST_F(PLP_TvnCameraInputTest, InputScriptsLeaveThePosesTheirRulesGive)
{
	struct Case
	{
		const char* myName;
		f32 myHeading;
		std::function<void(PLP_TvnCameraInputTest&)> myScript;
		std::function<void(const PLP_TvnCamera&, const QC_Vector3f&, f32, f32)> myCheck;
	};
	auto hold = [](s32 aKey, s32 aFrames) {
		return [aKey, aFrames](PLP_TvnCameraInputTest& aTest) {
			aTest.Key(aKey, true);
			aTest.Frames(aFrames);
			aTest.Key(aKey, false);
			aTest.Frame();
		};
	};
	const std::vector<Case> cases = {
		{"forward at heading 0 goes along +z", 0.0f, hold(KEY_W, 10),
			[](const PLP_TvnCamera& c, const QC_Vector3f& t0, f32, f32) {
				EXPECT_NEAR(c.GetTargetPosition().x, t0.x, 1e-3f);
				EXPECT_GT(c.GetTargetPosition().z, t0.z + 1.0f);
			}},
		{"back at heading 0 goes along -z", 0.0f, hold(KEY_S, 10),
			[](const PLP_TvnCamera& c, const QC_Vector3f& t0, f32, f32) {
				EXPECT_NEAR(c.GetTargetPosition().x, t0.x, 1e-3f);
				EXPECT_LT(c.GetTargetPosition().z, t0.z - 1.0f);
			}},
		{"right at heading 0 goes along +x", 0.0f, hold(KEY_D, 10),
			[](const PLP_TvnCamera& c, const QC_Vector3f& t0, f32, f32) {
				EXPECT_GT(c.GetTargetPosition().x, t0.x + 1.0f);
				EXPECT_NEAR(c.GetTargetPosition().z, t0.z, 1e-3f);
			}},
		{"left at heading 0 goes along -x", 0.0f, hold(KEY_A, 10),
			[](const PLP_TvnCamera& c, const QC_Vector3f& t0, f32, f32) {
				EXPECT_LT(c.GetTargetPosition().x, t0.x - 1.0f);
				EXPECT_NEAR(c.GetTargetPosition().z, t0.z, 1e-3f);
			}},
		{"forward at heading pi/2 goes along +x", PLP_CameraMath::ourPi / 2.0f, hold(KEY_W, 10),
			[](const PLP_TvnCamera& c, const QC_Vector3f& t0, f32, f32) {
				EXPECT_GT(c.GetTargetPosition().x, t0.x + 1.0f);
				EXPECT_NEAR(c.GetTargetPosition().z, t0.z, 1e-2f);
			}},
		{"the wheel towards the user lowers the camera to its clearance", 0.0f,
			[](PLP_TvnCameraInputTest& aTest) {
				for (s32 i = 0; i < 300; ++i)
				{
					aTest.Wheel(120);
					aTest.Frame();
				}
			},
			[](const PLP_TvnCamera& c, const QC_Vector3f&, f32, f32) {
				EXPECT_FLOAT_EQ(c.GetHeightAboveGround(), c.GetMinimumSurfaceClearance());
			}},
		{"the wheel away from the user raises the camera to its maximum", 0.0f,
			[](PLP_TvnCameraInputTest& aTest) {
				for (s32 i = 0; i < 300; ++i)
				{
					aTest.Wheel(-120);
					aTest.Frame();
				}
			},
			[](const PLP_TvnCamera& c, const QC_Vector3f&, f32, f32) {
				EXPECT_FLOAT_EQ(c.GetHeightAboveGround(), c.GetMaxHeight());
				EXPECT_FLOAT_EQ(c.GetMaxHeight(), 60.0f);
			}},
		{"with the zoom inverted the wheel away from the user lowers the camera", 0.0f,
			[](PLP_TvnCameraInputTest& aTest) {
				aTest.myOptions->SetInvertMouseZoomFlag(true);
				aTest.Wheel(-120);
				aTest.Frame();
			},
			[](const PLP_TvnCamera& c, const QC_Vector3f&, f32, f32) { EXPECT_LT(c.GetHeightAboveGround(), 30.0f); }},
		{"the cursor at the left edge turns the heading left", 0.0f,
			[](PLP_TvnCameraInputTest& aTest) {
				aTest.myCursor->SetPosition(0.0f, 0.5f);
				aTest.Frames(10);
			},
			[](const PLP_TvnCamera& c, const QC_Vector3f&, f32, f32 aHeading) {
				EXPECT_LT(c.GetTargetHeading(), aHeading - 0.1f);
				EXPECT_GT(c.GetEdgeRotateRamp(), 0.1f);
			}},
		{"the cursor at the top edge raises the view no further than its limit", 0.0f,
			[](PLP_TvnCameraInputTest& aTest) {
				aTest.myCursor->SetPosition(0.5f, 0.0f);
				aTest.Frames(200);
			},
			[](const PLP_TvnCamera& c, const QC_Vector3f&, f32, f32) {
				EXPECT_FLOAT_EQ(c.GetTargetPitch(), c.GetPitchMin());
			}},
		{"mouse-look turns by the mouse motion times the sensitivity", 0.0f,
			[](PLP_TvnCameraInputTest& aTest) {
				aTest.Key(KEY_M, true);
				aTest.Frame();
				aTest.MouseMove(100, -50);
				aTest.Frame();
			},
			[](const PLP_TvnCamera& c, const QC_Vector3f&, f32 aPitch, f32 aHeading) {
				// 100 counts are 0.1 screen units, -50 are -0.05.
				EXPECT_NEAR(c.GetTargetHeading(), aHeading + 0.1f, 1e-5f);
				EXPECT_NEAR(c.GetTargetPitch(), aPitch - 0.05f, 1e-5f);
				EXPECT_TRUE(c.IsMouseLooking());
			}},
		{"mouse-look turns the other way up with the inverted option", 0.0f,
			[](PLP_TvnCameraInputTest& aTest) {
				aTest.myOptions->SetInvertMouselookFlag(true);
				aTest.Key(KEY_M, true);
				aTest.Frame();
				aTest.MouseMove(0, -50);
				aTest.Frame();
			},
			[](const PLP_TvnCamera& c, const QC_Vector3f&, f32 aPitch, f32) {
				EXPECT_NEAR(c.GetTargetPitch(), aPitch + 0.05f, 1e-5f);
			}},
	};
	for (const Case& testCase : cases)
	{
		SCOPED_TRACE(testCase.myName);
		Place(testCase.myHeading);
		myCursor->SetPosition(0.5f, 0.5f);
		const QC_Vector3f target = Main().GetTargetPosition();
		const f32 pitch = Main().GetTargetPitch();
		const f32 heading = Main().GetTargetHeading();
		testCase.myScript(*this);
		testCase.myCheck(Main(), target, pitch, heading);
		EXPECT_TRUE(std::isfinite(Main().GetPosition().x) && std::isfinite(Main().GetPosition().y));
		Key(KEY_M, false);
		Frame();
		myOptions->SetInvertMouseZoomFlag(false);
		myOptions->SetInvertMouselookFlag(false);
		myCursor->SetPosition(0.5f, 0.5f);
	}
}

// The key ramp starts low, never falls below 0.1, and the half-speed toggle
// halves the move speed.
TEST_F(PLP_TvnCameraInputTest, TheKeyRampStaysWithinItsRangeAndTheToggleHalvesTheSpeed)
{
	Place(0.0f);
	EXPECT_FLOAT_EQ(Main().GetKeyMoveRamp(), 0.1f);
	Key(KEY_W, true);
	Frames(100);
	EXPECT_FLOAT_EQ(Main().GetKeyMoveRamp(), 1.0f);
	Key(KEY_W, false);
	Frames(100);
	EXPECT_FLOAT_EQ(Main().GetKeyMoveRamp(), 0.1f);
	const f32 full = Main().GetMoveSpeed();
	Key(KEY_NUMPAD_DECIMAL, true);
	Frame();
	EXPECT_FALSE(PLP_TvnCamera::ourHalfSpeedToggleFlag);
	EXPECT_FLOAT_EQ(Main().GetMoveSpeed(), full * 0.5f);
	Key(KEY_NUMPAD_DECIMAL, false);
	Frame();
	EXPECT_FALSE(PLP_TvnCamera::ourHalfSpeedToggleFlag);
}

// Flying into each edge of the map: the position never leaves the bounds,
// and the camera keeps its clearance over every ground it crosses (the
// harbor's cliffs and quays included) and its maximum height.
TEST_F(PLP_TvnCameraInputTest, TheLimitsHoldAtTheMapsEdgesAndOverTheGround)
{
	const struct
	{
		f32 myHeading;
		const char* myName;
	} directions[] = {{0.0f, "north"}, {PLP_CameraMath::ourPi / 2.0f, "east"}, {PLP_CameraMath::ourPi, "south"}, {-PLP_CameraMath::ourPi / 2.0f, "west"}};
	for (const auto& direction : directions)
	{
		SCOPED_TRACE(direction.myName);
		Place(direction.myHeading);
		f32 low[2];
		f32 high[2];
		Main().GetBounds(low, high);
		Key(KEY_W, true);
		for (s32 i = 0; i < 400; ++i)
		{
			Frame();
			const QC_Vector3f& p = Main().GetPosition();
			ASSERT_GE(p.x, low[0]);
			ASSERT_LE(p.x, high[0]);
			ASSERT_GE(p.z, low[1]);
			ASSERT_LE(p.z, high[1]);
			ASSERT_GE(p.y, Ground(Main(), p.x, p.z) + Main().GetMinimumSurfaceClearance() - 1e-3f) << i;
			ASSERT_LE(Main().GetHeightAboveGround(), Main().GetMaxHeight());
		}
		Key(KEY_W, false);
		Frame();
		// At the edge the target lies on it or is pushed back inside.
		const f32 reached[2] = {Main().GetPosition().x, Main().GetPosition().z};
		EXPECT_TRUE(reached[0] == low[0] || reached[0] == high[0] || reached[1] == low[1] || reached[1] == high[1]
			|| Main().GetBorderWarningStart() > 0.0f);
	}
}

// A target 30 units inside the minimum x bound, with the position further
// inside, is pushed back inwards by 4 (50 / 30 - 1) by the clamp of its
// placement.
TEST_F(PLP_TvnCameraInputTest, ATargetNearTheBoundIsPushedBackInwards)
{
	MakeManager();
	PLP_TvnCamera& camera = Main();
	camera.SetPosition(QC_Vector3f(100.0f, 40.0f, 500.0f), false, false, false);
	camera.SetPosition(QC_Vector3f(30.0f, 40.0f, 500.0f), true, true, true);
	EXPECT_NEAR(camera.GetTargetPosition().x, 30.0f + 4.0f * (50.0f / 30.0f - 1.0f), 1e-3f);
}

// Angles given to SetPitchAndHeading are wrapped and clamped.
TEST_F(PLP_TvnCameraInputTest, PitchAndHeadingAreClampedAndWrapped)
{
	MakeManager();
	PLP_TvnCamera& camera = Main();
	camera.SetPitchAndHeading(9.0f, 3.5f);
	EXPECT_FLOAT_EQ(camera.GetTargetHeading(), 3.5f - 2.0f * PLP_CameraMath::ourPi);
	EXPECT_FLOAT_EQ(camera.GetTargetPitch(), camera.GetPitchMax());
	EXPECT_FLOAT_EQ(camera.GetHeading(), camera.GetTargetHeading());
}

// The maximum height comes from the user's option in a network match; the
// update divides by it and by its distance from the clearance, so an option
// of 0, or one not above the clearance, is refused for the single-player 60.
TEST_F(PLP_TvnCameraInputTest, AMaximumHeightNotAboveTheClearanceIsRefused)
{
	const struct
	{
		u32 myOption;
		bool myMultiplayerFlag;
		f32 myExpected;
	} cases[] = {{0, true, 60.0f}, {4, true, 60.0f}, {3, true, 60.0f}, {100, true, 100.0f}, {0, false, 60.0f}, {100, false, 60.0f}};
	for (const auto& testCase : cases)
	{
		SCOPED_TRACE(testCase.myOption);
		myGameOptions.myCameraMaxHeight = testCase.myOption;
		myLinks.myMultiplayerFlag = testCase.myMultiplayerFlag;
		Place(0.0f);
		EXPECT_FLOAT_EQ(Main().GetMinimumSurfaceClearance(), 4.0f);
		EXPECT_FLOAT_EQ(Main().GetMaxHeight(), testCase.myExpected);
		Wheel(120);
		Frames(3);
		EXPECT_TRUE(std::isfinite(Main().GetPosition().y));
		EXPECT_TRUE(std::isfinite(Main().GetMoveSpeedNow()));
	}
}

// Placing the camera so that it frames a point: at the camera's own ground
// point, straight below it, the view has no heading and the camera keeps
// its own; at the map's centre there is no direction to stand back along.
TEST_F(PLP_TvnCameraInputTest, FramingAPointBelowTheCameraKeepsItsHeading)
{
	Place(1.0f);
	PLP_TvnCamera& camera = Main();
	const QC_Vector3f here = camera.GetPosition();
	camera.FramePoint(QC_Vector3f(here.x, Ground(camera, here.x, here.z), here.z));
	EXPECT_FLOAT_EQ(camera.GetTargetHeading(), 1.0f);
	EXPECT_FLOAT_EQ(camera.GetTargetPitch(), PLP_CameraMath::ourPi / 2.0f);

	const QC_Vector3f centre(PLP_TvnCamera::ourMegamapCentre, 0.0f, PLP_TvnCamera::ourMegamapCentre);
	camera.FramePoint(centre);
	const QC_Vector3f& target = camera.GetTargetPosition();
	EXPECT_TRUE(std::isfinite(target.x) && std::isfinite(target.z));
	EXPECT_LT(target.z, centre.z);
}

namespace
{
	// The game's camera reports: the actions and the statistics sent.
	class PLP_CameraReportGame : public PLCO_RecordingGame
	{
	public:
		PLP_CameraReportGame() : PLCO_RecordingGame(false) {}
		bool PlayerAction(PLCO_IPlayer* /*aPlayer*/, u32 anActionIndex) override
		{
			myActions.push_back(anActionIndex);
			return true;
		}
		bool SendCameraStatistics(PLCO_IPlayer* /*aPlayer*/, f32 aValue0, f32 aValue1, f32 aValue2, s32 aCount3, f32 aValue4, f32 aValue5,
			f32 aValue6, s32 aCount7, f32 aValue8, s32 aCount9, f32 aValue10, s32 aCount11, f32 aValue12, s32 aCount13) override
		{
			mySent.push_back({aValue0, aValue1, aValue2, f32(aCount3), aValue4, aValue5, aValue6, f32(aCount7), aValue8, f32(aCount9),
				aValue10, f32(aCount11), aValue12, f32(aCount13)});
			return true;
		}
		// The last camera report: position, pitch, heading, height.
		bool SetPlayerEntryValues(PLCO_IPlayer* /*aPlayer*/, f32 anX, f32 aY, f32 aZ) override
		{
			myReport[0] = anX;
			myReport[1] = aY;
			myReport[2] = aZ;
			return true;
		}
		bool SetPlayerEntryFloat(PLCO_IPlayer* /*aPlayer*/, f32 aPitch, f32 aHeading) override
		{
			myReport[3] = aPitch;
			myReport[4] = aHeading;
			return true;
		}
		bool SetPlayerEntryInt(PLCO_IPlayer* /*aPlayer*/, f32 aHeightAboveGround) override
		{
			myReport[5] = aHeightAboveGround;
			++myReports;
			return true;
		}
		std::vector<u32> myActions;
		std::vector<std::vector<f32>> mySent;
		f32 myReport[6] = {};
		s32 myReports = 0;
	};
}

// Every frame the game hears the local player's camera: where it stands,
// its pitch and heading, and its height above the ground.
TEST_F(PLP_TvnCameraInputTest, EveryFrameTheGameHearsTheLocalPlayersCamera)
{
	PLP_CameraReportGame game;
	myLinks.myGame = &game;
	Place(1.0f);
	const s32 before = game.myReports;
	Key(KEY_W, true);
	Frames(3);
	Key(KEY_W, false);
	EXPECT_EQ(game.myReports, before + 3);
	const PLP_TvnCamera& camera = Main();
	const f32 expected[6] = {camera.GetPosition().x, camera.GetPosition().y, camera.GetPosition().z, camera.GetPitch(), camera.GetHeading(),
		camera.GetHeightAboveGround()};
	for (u32 i = 0; i < 6; ++i)
		EXPECT_EQ(game.myReport[i], expected[i]) << i;
	EXPECT_NEAR(game.myReport[5], 30.0f, 1e-3f);
	EXPECT_NEAR(game.myReport[4], 1.0f, 1e-3f);
}

// With mouse-look a right click shorter than 0.25 s flies to the clicked
// point; held longer, the map is dragged and no flight starts.
TEST_F(PLP_TvnCameraInputTest, AShortRightClickFliesToThePointAndALongOneDragsTheMap)
{
	const QC_Vector3f clicked(600.0f, 0.0f, 800.0f);
	myLinks.myScreenToWorld = [clicked](f32, f32, QC_Vector3f& aPoint) {
		aPoint = clicked;
		return true;
	};
	Place(0.0f);
	Key(KEY_M, true);
	Frame();
	RightButton(true);
	Frames(2);
	RightButton(false);
	const f32 y = Main().GetPosition().y;
	Frame();
	// Stands back from the point by its height along its heading (0: -z).
	EXPECT_NEAR(Main().GetTargetPosition().x, clicked.x, 1e-3f);
	EXPECT_NEAR(Main().GetTargetPosition().z, clicked.z - y, 0.5f);

	Place(0.0f);
	Key(KEY_M, true);
	Frame();
	const QC_Vector3f before = Main().GetTargetPosition();
	RightButton(true);
	Frames(6);
	MouseMove(100, 0);
	Frame();
	RightButton(false);
	Frame();
	// Dragged by 0.1 screen units times 160 to the right, not flown.
	EXPECT_NEAR(Main().GetPosition().x, before.x + 16.0f, 0.5f);
	EXPECT_NEAR(Main().GetTargetPosition().z, before.z, 0.5f);
	Key(KEY_M, false);
}

// The camera tells the game of its zooms and moves, and reports its use
// once per match.
TEST_F(PLP_TvnCameraInputTest, TheGameHearsZoomsMovesAndTheStatisticsOnce)
{
	PLP_CameraReportGame game;
	myLinks.myGame = &game;
	Place(0.0f);
	Wheel(120);
	Frame();
	Wheel(-120);
	Frame();
	EXPECT_EQ(game.myActions, (std::vector<u32>{28, 29}));
	// Keys and a screen edge in the same frames: one camera move.
	game.myActions.clear();
	myCursor->SetPosition(1.0f, 0.5f);
	Key(KEY_W, true);
	Frame();
	Key(KEY_W, false);
	myCursor->SetPosition(0.5f, 0.5f);
	Frame();
	EXPECT_EQ(game.myActions, (std::vector<u32>{27}));

	// Two runs of mouse-look: 0.1 and then 0.05 + 0.05 screen units.
	Key(KEY_M, true);
	Frame();
	MouseMove(100, 0);
	Frame();
	Key(KEY_M, false);
	Frame();
	Key(KEY_M, true);
	MouseMove(50, 0);
	Frame();
	MouseMove(0, 50);
	Frame();
	Key(KEY_M, false);
	Frame();
	Main().SendCameraStatistics();
	Main().SendCameraStatistics();
	ASSERT_EQ(game.mySent.size(), 1u);
	const std::vector<f32>& sent = game.mySent[0];
	EXPECT_NEAR(sent[0], 0.2f, 1e-5f); // mouse-look total
	EXPECT_NEAR(sent[1], 0.1f, 1e-5f); // its mean amount per run
	EXPECT_FLOAT_EQ(sent[3], 2.0f);    // two runs
	EXPECT_NEAR(sent[2], 2.0f * ourFrame, 1e-5f); // mean duration: 2 frames each
	EXPECT_GT(sent[4], 0.0f);          // the edge turned
	EXPECT_FLOAT_EQ(sent[13], 1.0f);   // one run of key moves
}

// In a window the cursor is the system pointer: the window's last pixel is
// the screen's edge (else the right and bottom edges never turned the
// camera), the motion stays the mouse axes' (mouse-look keeps its
// sensitivity), and the pointer off the window leaves the cursor where it
// was.
TEST_F(PLP_TvnCameraInputTest, InAWindowTheCursorIsThePointerAndItsLastPixelTurnsTheCamera)
{
	static s32 ourPointer[2] = {0, 0};
	static bool ourOverFlag = true;
	struct Restore
	{
		~Restore() { PLP_Cursor::ourWindowPointer = nullptr; }
	} restore;
	PLP_Cursor::ourWindowPointer = [](s32& aX, s32& aY, s32& aWidth, s32& aHeight) {
		if (!ourOverFlag)
			return false;
		aX = ourPointer[0];
		aY = ourPointer[1];
		aWidth = 641;
		aHeight = 481;
		return true;
	};
	UseSystemPointer();
	Place(0.0f);
	const f32 heading = Main().GetTargetHeading();
	ourPointer[0] = 640;
	ourPointer[1] = 240;
	MouseMove(64, 0);
	Frame();
	EXPECT_FLOAT_EQ(myCursor->GetX(), 1.0f);
	EXPECT_FLOAT_EQ(myCursor->GetY(), 0.5f);
	EXPECT_FLOAT_EQ(myCursor->GetMoveX(), 0.064f);
	Frames(9);
	EXPECT_GT(Main().GetTargetHeading(), heading + 0.1f) << "the right edge turns the heading right";

	ourOverFlag = false;
	MouseMove(-300, 0);
	Frame();
	EXPECT_FLOAT_EQ(myCursor->GetX(), 1.0f) << "off the window the cursor stays";
	ourOverFlag = true;
}
