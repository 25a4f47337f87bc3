// A GUI's input pass and the widget base: hit tests, overlapping widgets,
// capture, disabled and hidden widgets, the keyboard focus frame, and the
// focus callbacks.
#include "FakeInputSource.h"
#include "QG_TestSupport.h"

namespace
{
	// The script callback is a plain function without user data, so it finds the log of the
	// running test through this pointer. It must be set for as long as the callback is installed.
	QG_TestLog* ourCallbackLog = nullptr;

	// Records the GUI key codes it is given.
	class QG_KeyWidget : public QG_Widget
	{
	public:
		using QG_Widget::QG_Widget;
		// Claims each key by returning true, even the escape on which it gives up the focus from
		// inside the call.
		bool OnKey(s32 aKey) override
		{
			myKeys.push_back(aKey);
			if (aKey == QG_Manager::KEY_ESCAPE && myDropOnEscapeFlag)
				GetGui()->DropFocus(this);
			return true;
		}
		std::vector<s32> myKeys;
		bool myDropOnEscapeFlag = false;
	};

	// Counts its drawings in a log shared by the widgets of a test.
	class QG_CountingWidget : public QG_Widget
	{
	public:
		QG_CountingWidget(s32 anId, QG_Gui* aGui, std::vector<s32>& aLog) : QG_Widget(anId, aGui), myLog(aLog) {}
		void Draw() override { myLog.push_back(myId); }
		// A reference, so that widgets created during another widget's Draw append to the same
		// list. The vector must outlive every drawing.
		std::vector<s32>& myLog;
	};

	// On its first drawing adds counting widgets to its GUI (more than the
	// list holds) and takes the widget after it out of the GUI, as the
	// producer's camera array does in its drawing.
	class QG_RegrowingWidget : public QG_CountingWidget
	{
	public:
		using QG_CountingWidget::QG_CountingWidget;
		void Draw() override
		{
			QG_CountingWidget::Draw();
			QG_Gui* gui = GetGui();
			if (myDoneFlag || !gui)
				return;
			// Set before the list is changed, so a later drawing only logs the id and neither adds
			// the 40 widgets again nor looks for widget 10.
			myDoneFlag = true;
			for (s32 id = 100; id < 140; ++id)
				(void)gui->AddWidget(new QG_CountingWidget(id, gui, myLog));
			// Runs while the GUI is walking its children. The widget leaves the list before it is
			// deleted, so the list never holds a dangling pointer.
			if (QG_Widget* next = gui->GetBaseWidgetById(10, true))
			{
				(void)gui->myChildren.RemoveInOrder(next);
				delete next;
			}
		}
		bool myDoneFlag = false;
	};

	void LogWidgetCallback(const char* anEventName, QG_Gui*, s32 aWidgetId)
	{
		ourCallbackLog->push_back(std::string(anEventName) + " " + std::to_string(aWidgetId));
	}

	// A GUI "Panel" of widgets 1, 2, 3 made in code (authoring units), its
	// logging handler, and the widget callback logging into the same log.
	class QG_GuiTest : public QG_GuiTestBase
	{
	protected:
		// The handler is tied to the name "Panel" before the GUI of that name is created and
		// activated. Clearing the log at the end drops what activation wrote, so each test's
		// expected log starts with its own first frame.
		QG_GuiTest() : myHandler(&myManager, "Panel", myLog)
		{
			ourCallbackLog = &myLog;
			QG_Widget::SetScriptCallback(LogWidgetCallback);
			myGui = QG_Gui::Create("Panel", &myManager, 3);
			AddWidget(new QG_Widget(1, myGui), 100, 100, 200, 100);
			AddWidget(new QG_Widget(2, myGui), 200, 150, 200, 100);
			AddWidget(new QG_TestPressable(3, myGui), 600, 100, 100, 100);
			myManager.AddGui(myGui);
			EXPECT_TRUE(myManager.ActivateGui(myGui->myId, 0));
			myLog.clear();
		}
		// The body runs before the members are destroyed, so the callback is already uninstalled
		// when the manager goes and cannot reach the null log pointer.
		~QG_GuiTest() override
		{
			QG_Widget::SetScriptCallback(nullptr);
			ourCallbackLog = nullptr;
		}

		void AddWidget(QG_Widget* aWidget, f32 anX, f32 aY, f32 aWidth, f32 aHeight)
		{
			aWidget->SetPosition(anX, aY);
			aWidget->SetSize(aWidth, aHeight);
			EXPECT_TRUE(myGui->AddWidget(aWidget));
		}
		s32 Frame(f32 anX, f32 aY, bool aLeftFlag)
		{
			myDevice.Frame(anX, aY, aLeftFlag, false);
			return myManager.Update(&myDevice, true);
		}

		// The order of the members matters: the handler is built from the log and the manager, so
		// both must come before it, and they are destroyed after it.
		QG_TestLog myLog;
		QG_Manager myManager{myFactory};
		QG_LoggingHandler myHandler;
		QG_Gui* myGui = nullptr;
		QG_ScriptedDevice myDevice;
	};
}

TEST_F(QG_GuiTest, IsInsideIncludesTheRightAndBottomEdgesAndNeverHitsAHiddenWidget)
{
	struct Case
	{
		f32 myX;
		f32 myY;
		s32 myState;
		bool myInsideFlag;
	};
	// Widget 1 covers x 100 to 300 and y 100 to 200. The corner 300, 200 still counts as inside,
	// while half a unit past the right edge or before the left one does not.
	const Case cases[] = {
		{100, 100, QG_Widget::STATE_NORMAL, true},
		{300, 200, QG_Widget::STATE_NORMAL, true},
		{300.5f, 200, QG_Widget::STATE_NORMAL, false},
		{99.5f, 150, QG_Widget::STATE_NORMAL, false},
		{150, 150, QG_Widget::STATE_DISABLED, true},
		{150, 150, QG_Widget::STATE_HIDDEN, false},
	};
	QG_Widget* widget = myGui->GetBaseWidgetById(1, false);
	for (const Case& c : cases)
	{
		widget->SetState(c.myState);
		myDevice.Frame(c.myX, c.myY, false, false);
		EXPECT_EQ(widget->IsInside(&myDevice), c.myInsideFlag) << c.myX << " " << c.myY << " state " << c.myState;
	}
	EXPECT_FALSE(widget->IsInside(nullptr));
}

// Widgets 1 and 2 share x 200 to 300 and y 150 to 200. The point 250, 175 lies in both and goes to
// 2, which was added later. The second frame stays on widget 1, so it brings an event but no
// second gained callback, and the last one, over no widget, brings only the lost callback.
TEST_F(QG_GuiTest, TheLaterOfOverlappingWidgetsIsHoveredAndTheFocusCallbacksFireOncePerEntryAndExit)
{
	EXPECT_EQ(Frame(150, 120, false), QG_Manager::UPDATE_DONE);
	EXPECT_EQ(Frame(150, 125, false), QG_Manager::UPDATE_DONE);
	EXPECT_EQ(Frame(250, 175, false), QG_Manager::UPDATE_DONE);
	EXPECT_EQ(Frame(900, 700, false), QG_Manager::UPDATE_DONE);
	EXPECT_EQ(myLog, QG_TestLog({"OnWidgetGainedFocus 1", "Panel event 1 flags 0x1", "Panel event 1 flags 0x1",
		"OnWidgetLostFocus 1", "OnWidgetGainedFocus 2", "Panel event 2 flags 0x1", "OnWidgetLostFocus 2"}));
}

TEST_F(QG_GuiTest, APressedCapturingWidgetKeepsThePointerWhileTheLeftButtonIsHeld)
{
	EXPECT_EQ(Frame(650, 150, true), QG_Manager::UPDATE_DONE);
	EXPECT_EQ(myManager.myPressedWidget, myGui->GetBaseWidgetById(3, false));
	EXPECT_EQ(Frame(150, 120, true), QG_Manager::UPDATE_DONE);
	EXPECT_EQ(Frame(150, 120, false), QG_Manager::UPDATE_DONE);
	EXPECT_EQ(myManager.myPressedWidget, nullptr);
	EXPECT_EQ(Frame(150, 121, false), QG_Manager::UPDATE_DONE);
	// The pointer is over widget 1 in three of the four frames, yet widget 1 gets a single event:
	// the held frame and the release both go to widget 3. The 0x40 in 0x20043 is button 0 going
	// down, so it is absent from the 0x3 of the held frame.
	EXPECT_EQ(myLog, QG_TestLog({"OnWidgetGainedFocus 3", "Panel event 3 flags 0x20043", "Panel event 3 flags 0x3",
		"OnWidgetLostFocus 3", "Panel event 3 flags 0x801", "OnWidgetGainedFocus 1", "Panel event 1 flags 0x1"}));
}

TEST_F(QG_GuiTest, ADisabledWidgetIsHitButNotToldAndReportsHoverOnlyWhenAsked)
{
	QG_Widget* widget = myGui->GetBaseWidgetById(1, false);
	widget->SetState(QG_Widget::STATE_DISABLED);
	EXPECT_EQ(Frame(150, 120, true), QG_Manager::UPDATE_DONE);
	widget->myReportHoverFlag = true;
	EXPECT_EQ(Frame(150, 120, true), QG_Manager::UPDATE_DONE);
	myManager.SetGuiUpdateFlags();
	widget->SetState(QG_Widget::STATE_NORMAL);
	EXPECT_EQ(Frame(150, 120, false), QG_Manager::UPDATE_DONE);
	// No gained callback appears at all, not even after the widget is normal again, because the
	// pointer never left it. The press on the disabled widget reaches the handler without a widget
	// id, and the hover report carries 0x1 alone although the button is held.
	EXPECT_EQ(myLog, QG_TestLog({"Panel event none flags 0x43", "Panel event 1 flags 0x1", "Panel event 1 flags 0x1"}));
}

TEST_F(QG_GuiTest, WhileTheFocusWidgetIsInTheGuiAPointerThatOnlyRestsDoesNotReachTheHandler)
{
	myManager.SetFocusWidget(myGui->GetBaseWidgetById(3, false));
	EXPECT_EQ(Frame(150, 120, false), QG_Manager::UPDATE_DONE);
	myManager.SetFocusWidget(nullptr);
	EXPECT_EQ(Frame(150, 121, false), QG_Manager::UPDATE_DONE);
	// The first frame still fires the gained callback for widget 1; only the handler's event is
	// held back. Once the focus widget is cleared, the next frame delivers the event without a
	// second callback.
	EXPECT_EQ(myLog, QG_TestLog({"OnWidgetGainedFocus 1", "Panel event 1 flags 0x1"}));
}

TEST_F(QG_GuiTest, AGuiAboveThatHoldsThePointerKeepsItFromTheGuiBelowWhichStillUpdates)
{
	QG_TestLog aboveLog;
	QG_LoggingHandler aboveHandler(&myManager, "Above", aboveLog);
	QG_Gui* above = QG_Gui::Create("Above", &myManager, 1);
	QG_Widget* cover = new QG_Widget(9, above);
	cover->SetSize(1024, 768);
	ASSERT_TRUE(above->AddWidget(cover));
	myManager.AddGui(above);
	ASSERT_TRUE(myManager.ActivateGui(above->myId, 0));
	EXPECT_EQ(Frame(150, 120, false), QG_Manager::UPDATE_DONE);
	EXPECT_EQ(aboveLog, QG_TestLog({"Above Activate", "Above event 9 flags 0x1"}));
	// The widget callback is shared by all GUIs and writes to the fixture's log, so the entry for
	// widget 9 lands here. What matters is that no "Panel event" follows, though widget 1 lies
	// under the pointer.
	EXPECT_EQ(myLog, QG_TestLog({"OnWidgetGainedFocus 9"}));
}

TEST_F(QG_GuiTest, OnlyTheFirstFiveButtonsOfADeviceAreRead)
{
	// Eight buttons held since the last frame: a sixth one read would show as
	// "button 0 went down" (64).
	myDevice.myButtonCount = 8;
	for (s32 i = 0; i < 8; ++i)
		myDevice.myDown[i] = true;
	myDevice.Frame(900, 700, true, true);
	// Frame takes only two buttons, so the other six are set by hand. For the same reason the test
	// calls the manager's Update directly: the fixture's Frame would script the buttons anew.
	for (s32 i = 2; i < 8; ++i)
		myDevice.myDown[i] = true;
	QG_Widget* everywhere = new QG_Widget(7, myGui);
	everywhere->SetSize(1024, 768);
	ASSERT_TRUE(myGui->AddWidget(everywhere));
	EXPECT_EQ(myManager.Update(&myDevice, true), QG_Manager::UPDATE_DONE);
	// 0x3f is 1 plus the five held bits 2, 4, 8, 16 and 32. A sixth button would add 64 and give
	// 0x7f.
	EXPECT_EQ(myLog, QG_TestLog({"OnWidgetGainedFocus 7", "Panel event 7 flags 0x3f"}));
}

TEST_F(QG_GuiTest, TypedCharactersReachTheFocusWidgetAsGuiKeysAndATabMarksTheHoveredWidget)
{
	FakeInputSource source;
	source.AddMouse();
	QI_InputDInput::SetSource(&source);
	ASSERT_TRUE(QI_InputDInput::Create(FakeWindow()));
	QI_InputDInput::OnChar(u'a');
	QI_InputDInput::OnChar(QI_Input::CHAR_LEFT);
	QI_InputDInput::OnChar(9);
	// The characters are queued by OnChar, and Update has to run before GetTypedText can hand them
	// out.
	QI_Input::GetInstance()->Update();

	QG_KeyWidget* field = new QG_KeyWidget(8, myGui);
	field->SetPosition(0, 700);
	field->SetSize(100, 20);
	ASSERT_TRUE(myGui->AddWidget(field));
	myManager.SetFocusWidget(field);
	for (const char16_t* typed = QI_Input::GetInstance()->GetTypedText(); *typed; ++typed)
		myManager.AddKey(QG_Manager::TranslateKey(*typed));
	EXPECT_EQ(Frame(150, 120, false), QG_Manager::UPDATE_DONE);
	EXPECT_EQ(field->myKeys, std::vector<s32>({'a', -96, -90}));
	// The field takes all three keys, the tab included, while the pointer rests on widget 1. A
	// resting pointer alone would not reach the handler while a focus widget is set; the tab's
	// 0x80000, added to 0x1, makes this event go through.
	EXPECT_EQ(myLog, QG_TestLog({"OnWidgetGainedFocus 1", "Panel event 1 flags 0x80001"}));

	// The input object goes first, while the source it was created with, a local of this test, is
	// still set and alive.
	QI_Input::Destroy();
	QI_InputDInput::SetSource(nullptr);
}

TEST_F(QG_GuiTest, AFocusWidgetThatDropsTheFocusOnEscapeLetsTheEscapeReachTheTopmostGuiTooInTheSameUpdate)
{
	QG_KeyWidget* field = new QG_KeyWidget(8, myGui);
	ASSERT_TRUE(myGui->AddWidget(field));
	field->myDropOnEscapeFlag = true;
	myManager.SetFocusWidget(field);
	myManager.AddKey(QG_Manager::KEY_ESCAPE);
	// No device is passed, so the queued key is the only input of this update.
	EXPECT_EQ(myManager.Update(nullptr, false), QG_Manager::UPDATE_DONE);
	EXPECT_EQ(field->myKeys, std::vector<s32>({QG_Manager::KEY_ESCAPE}));
	EXPECT_FALSE(myManager.IsFocusWidget(field));
	// The field's OnKey returned true, yet the same key also arrives here without a widget id,
	// because the focus was dropped during the call.
	EXPECT_EQ(myLog, QG_TestLog({"Panel event none flags 0x100000"}));
}

TEST_F(QG_GuiTest, AWidgetThatAddsAndRemovesWidgetsOfItsGuiWhileItIsDrawnLeavesTheDrawingSound)
{
	std::vector<s32> drawn;
	ASSERT_TRUE(myGui->AddWidget(new QG_RegrowingWidget(9, myGui, drawn)));
	ASSERT_TRUE(myGui->AddWidget(new QG_CountingWidget(10, myGui, drawn)));
	myGui->Draw();
	// The widget taken out is not drawn; those added are, in the same pass.
	std::vector<s32> expected = {9};
	for (s32 id = 100; id < 140; ++id)
		expected.push_back(id);
	EXPECT_EQ(drawn, expected);
	// The fixture's 3 widgets, the regrowing one and the 40 added make 44; widget 10 is gone.
	EXPECT_EQ(myGui->GetWidgetCount(), 3 + 1 + 40);
}
