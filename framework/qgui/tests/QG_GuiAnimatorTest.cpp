// The GUI animator: a script's keyframes interpolated at play positions
// forwards and backwards, the later of two keyframes at one time, "*:" with
// relative properties, comments, lengths, the frame step's limit and the
// malformed "set" lines.
#include "LogCapture.h"
#include "QG_GuiAnimator.h"
#include "QG_TestSupport.h"
#include "QI_Time.h"

namespace
{
	// "Left" (100, 100, 200 x 50) and "Right" (500, 100, 200 x 50).
	const char* const ANIMATION_SCRIPT = R"(
[start]
set length 0
set time 0.5
*: position_rel 10 0
set time 1
Left: position 0 100 alpha 0
Left: position 20 100
[other]
/* Right: alpha 0 */
set width 512
Left: size 50 25)";

	// A GUI with two plain widgets, built in code so that the animator can be driven without a GUI
	// file. Tests load a script into an animator, choose or start an animation and read
	// myAnimCurrent, the animated rectangle, which is kept apart from the authored one.
	class QG_GuiAnimatorTest : public QG_GuiTestBase
	{
	protected:
		QG_GuiAnimatorTest() : myManager(myFactory)
		{
			myGui = QG_Gui::Create("Anim", &myManager, 2);
			myLeft = PrivAdd("Left", 100);
			myRight = PrivAdd("Right", 500);
			myManager.AddGui(myGui);
		}

		// The widget's id is the hash of its name, the same scheme the GUI lookup uses. Position
		// and size are given in authoring units, so an x of 100 is stored as 100 / 1024.
		QG_Widget* PrivAdd(const char* aName, f32 anX)
		{
			QG_Widget* widget = new QG_Widget(s32(QC_HashString(aName)), myGui);
			widget->SetPosition(anX, 100);
			widget->SetSize(200, 50);
			EXPECT_TRUE(myGui->AddWidget(widget));
			return widget;
		}

		QG_Manager myManager;
		QG_Gui* myGui = nullptr;
		QG_Widget* myLeft = nullptr;
		QG_Widget* myRight = nullptr;
		QG_GuiAnimator myAnimator;
		QG_TestLog myLog;
	};
}

TEST_F(QG_GuiAnimatorTest, KeyframesAtPlayPositions)
{
	myAnimator.LoadAnimations(myGui, ANIMATION_SCRIPT);
	struct Case
	{
		const char* myTitle;
		const char* myAnimation;
		bool myReverseFlag;
		f32 myTime;
		// Left and Right have separate animated flags because an animation may have a track for
		// only one of them, as "other" has.
		f32 myLeftX, myLeftWidth, myLeftAlpha; // authoring units
		bool myLeftAnimatedFlag;
		f32 myRightX;
		bool myRightAnimatedFlag;
	};
	// Left: 110 at 0.5 (relative to its base), 20 at 1 (the later keyframe
	// of that time). Right: 510 at 0.5, its only keyframe.
	const Case cases[] = {
		{"the start is the base", "start", false, 0.0f, 100, 200, 1, true, 500, true},
		{"halfway to the first keyframe", "start", false, 0.25f, 105, 200, 1, true, 502.5f, true},
		{"between two keyframes", "start", false, 0.75f, 65, 200, 1, true, 507.5f, true},
		{"the end", "start", false, 1.0f, 20, 200, 1, true, 510, true},
		{"reversed, the start is the end", "start", true, 0.0f, 20, 200, 1, true, 510, true},
		{"reversed, the end is the base", "start", true, 1.0f, 100, 200, 1, true, 500, true},
		{"sizes in the set width; the comment adds nothing", "other", false, 1.0f, 100, 100, 1, true, 500, false},
		{"an animation without tracks", "missing", false, 0.5f, 100, 200, 1, false, 500, false},
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myTitle);
		myAnimator.SetAnimation(test.myAnimation);
		myAnimator.myReverseFlag = test.myReverseFlag;
		myAnimator.myTime = test.myTime;
		// The time is set directly, without Step, so neither the step limit nor the frame time
		// plays a part. The last case also shows that a widget without a track is put back to its
		// base, since "other" has just left Left's width at 100.
		myAnimator.ApplyAll(myGui);
		EXPECT_NEAR(myLeft->myAnimCurrent.myX * 1024.0f, test.myLeftX, 0.001f);
		EXPECT_NEAR(myLeft->myAnimCurrent.myWidth * 1024.0f, test.myLeftWidth, 0.001f);
		EXPECT_NEAR(myLeft->myAnimCurrent.myAlpha, test.myLeftAlpha, 1e-6f);
		EXPECT_EQ(myLeft->myAnimatedFlag, test.myLeftAnimatedFlag);
		EXPECT_NEAR(myRight->myAnimCurrent.myX * 1024.0f, test.myRightX, 0.001f);
		EXPECT_EQ(myRight->myAnimatedFlag, test.myRightAnimatedFlag);
		// The authored rectangle stays.
		EXPECT_NEAR(myLeft->myX * 1024.0f, 100.0f, 0.001f);
	}
	// Three lines of the script touch Left in "start", but two share time 1 and leave a single
	// keyframe.
	ASSERT_EQ(myAnimator.myTracks[myLeft]["start"].size(), 2u);
	EXPECT_NEAR(myLeft->myAnimCurrent.myY * 768.0f, 100.0f, 0.001f);
}

TEST_F(QG_GuiAnimatorTest, ActivationPlaysStartBackwardsInLimitedSteps)
{
	myAnimator.LoadAnimations(myGui, ANIMATION_SCRIPT);
	// Activation plays "start" in reverse: the widgets begin at the end of the script and arrive
	// at their authored places.
	myAnimator.PlayOnActivate(myGui);
	EXPECT_EQ(myAnimator.myState, QG_GuiAnimator::STATE_PLAYING);
	EXPECT_EQ(myAnimator.myLength, 1.0f) << "a length of 0 is 1";
	EXPECT_NEAR(myLeft->myAnimCurrent.myX * 1024.0f, 20.0f, 0.001f) << "applied at once, from the end";
	// A frame of a whole second advances 0.075 s.
	myAnimator.Step(myGui, 1.0f);
	EXPECT_NEAR(myAnimator.myTime, 0.075f, 1e-6f);
	// Together with the first step this is 21 x 0.075 = 1.575 s, well past the length of 1, so the
	// time must stop exactly at the length. The state stays at playing even then.
	for (s32 i = 0; i < 20; ++i)
		myAnimator.Step(myGui, 1.0f);
	EXPECT_EQ(myAnimator.myTime, 1.0f);
	EXPECT_EQ(myAnimator.myState, QG_GuiAnimator::STATE_PLAYING);
	EXPECT_NEAR(myLeft->myAnimCurrent.myX * 1024.0f, 100.0f, 0.001f);

	// Without a script every widget draws at its authored place.
	QG_GuiAnimator empty;
	// Left was last moved by the other animator and still has its animated flag set, so this also
	// checks that the flag is cleared.
	empty.LoadAnimations(myGui, "");
	empty.PlayOnActivate(myGui);
	EXPECT_FALSE(myLeft->myAnimatedFlag);
	EXPECT_NEAR(myLeft->myAnimCurrent.myX * 1024.0f, 100.0f, 0.001f);
}

TEST_F(QG_GuiAnimatorTest, ScriptTextCases)
{
	struct Case
	{
		const char* myTitle;
		const char* myScript;
		const char* myLogLine; // null: none
		size_t myLeftKeyframes;
		f32 myLength;
	};
	// The number in a log line is the token's index from 0: in "[a] set length" the keyword is
	// token 2. In these literals "\\n" is a backslash and an n in the script, which split tokens
	// as a line break would; so does the \r form. The \t form does not: "Left:\tsize" stays one
	// token and names no widget, while "2\tx" is still read as the number 2.
	const Case cases[] = {
		{"set before any section is skipped", "set length 4 [a] Left: alpha 0.5", nullptr, 1, 1.0f},
		{"a set without its number", "[a] set length", "token(2) - malformed set 'length' in script", 0, 1.0f},
		{"a set without a keyword", "[a] set", "token(1) - malformed set statement in script", 0, 1.0f},
		{"an unknown set keyword takes one token", "[a] set speed 7 Left: alpha 0.5", nullptr, 1, 1.0f},
		{"a property without its numbers", "[a] Left: position 4", nullptr, 0, 1.0f},
		{"an unknown widget's properties are ignored", "[a] Nobody: position 4 4 set length 3", nullptr, 0, 3.0f},
		{"escapes split tokens", "[a]\\nLeft:\\nsize 5 5\\nset\\rlength 2\\tx", nullptr, 1, 2.0f},
		{"an escaped backslash before n stays a backslash", "[a]\\\\nLeft: size 5 5", nullptr, 0, 1.0f},
		{"a tab escape is no escape", "[a] Left:\\tsize 5 5", nullptr, 0, 1.0f},
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myTitle);
		LogCapture log;
		QG_GuiAnimator animator;
		animator.LoadAnimations(myGui, test.myScript);
		// Selecting the section is what brings its length into myLength, which is checked below.
		animator.SetAnimation("a");
		// Checked in both directions, so a case without an expected line also fails if something
		// is reported as malformed.
		EXPECT_EQ(log.Contains("malformed"), test.myLogLine != nullptr) << testing::PrintToString(log.Lines());
		if (test.myLogLine)
		{
			EXPECT_TRUE(log.Contains(test.myLogLine)) << testing::PrintToString(log.Lines());
		}
		// The index operators add an empty track where the script made none, so a count of 0 can
		// be compared without a lookup first.
		EXPECT_EQ(animator.myTracks[myLeft]["a"].size(), test.myLeftKeyframes);
		EXPECT_EQ(animator.myLength, test.myLength);
	}
}

TEST_F(QG_GuiAnimatorTest, AGuiFileScriptPlaysFromActivationAndDrawsAtTheAnimatedPlace)
{
	QG_FixtureFolder fixture;
	ASSERT_TRUE(fixture.CompileSource("animated", R"(INCLUDE types/gui.zadiv
GuiFile myGuiFile
{
	mySkinFile gui/skins/test.zadiv
	myGuis
	{
		Gui Slide
		{
			myName Slide
			myAnimationScript "[start] set length 0.15 Panel: position_rel -200 0"
			myWidgets
			{
				PLP_Plate Panel
				{
					myPrefab MenuBack
					myXPos 300
					myYPos 100
					myWidth 200
					myHeight 100
				}
			}
		}
	}
}
)"));
	QG_Manager manager(myFactory);
	ASSERT_TRUE(manager.LoadScript("animated.ice", false));
	QG_LoggingHandler handler(&manager, "Slide", myLog);
	QG_Gui* gui = manager.GetGuiById(s32(QC_HashString("Slide")));
	ASSERT_NE(gui, nullptr);
	ASSERT_NE(gui->myAnimator, nullptr);
	// Lengths are kept per section name, so the file's 0.15 is found under "start" before anything
	// has played.
	EXPECT_EQ(gui->myAnimator->myLengths["start"], 0.15f);
	ASSERT_TRUE(manager.ActivateGui(gui->myId, QG_Event::NoGuiId()));
	const f32 savedElapsed = QI_Time::ourElapsedTime.load();
	// The frame time is set to exactly the step limit, so two updates cover the 0.15 s with
	// nothing cut off. It is a global value and is restored at the end of the test.
	QI_Time::ourElapsedTime = 0.075f;
	QG_ScriptedDevice device;
	// The panel slides in from 200 to the left over 0.15 s: two frames of 0.075 s.
	const char* const expected[] = {"prefab 1 100.0 100.0 300.0 200.0 0xffffffff",
		"prefab 1 200.0 100.0 400.0 200.0 0xffffffff", "prefab 1 300.0 100.0 500.0 200.0 0xffffffff"};
	for (const char* line : expected)
	{
		myDrawer.myLog.clear();
		// Drawing comes before the update, so the first line shows the place applied by the
		// activation itself, before any time has passed.
		manager.Draw();
		EXPECT_EQ(myDrawer.myLog, QG_TestLog({line}));
		(void)manager.Update(&device, true);
	}
	QI_Time::ourElapsedTime = savedElapsed;
}
