// The tab view: switching tabs shows one page and hides the others
// (widgets, a hideable screen, a whole GUI, a nested tab view), the buttons'
// prefabs follow the selection, and a GUI page gives up the keyboard focus
// before its handler is asked to let it go.
#include "QG_Button.h"
#include "QG_TabView.h"
#include "QG_TestSupport.h"

namespace
{
	constexpr s32 SELECTED = 11;
	constexpr s32 UNSELECTED = 12;

	class QG_LoggingScreen : public QG_IHideableScreen
	{
	public:
		explicit QG_LoggingScreen(QG_TestLog& aLog) : myLog(aLog) {}
		void Hide(bool aHideFlag) override { myLog.push_back(aHideFlag ? "screen hide" : "screen show"); }
		QG_TestLog& myLog;
	};

	class QG_TabViewTest : public QG_GuiTestBase
	{
	protected:
		QG_TabViewTest()
		{
			for (s32 i = 0; i < 5; ++i)
				myButtons.push_back(std::make_unique<QG_Button>(100 + i, nullptr));
		}

		// "n n s" for the three outer buttons' look: s selected, n not.
		std::string Looks(s32 aFirst, s32 aCount) const
		{
			std::string looks;
			for (s32 i = aFirst; i < aFirst + aCount; ++i)
				looks += myButtons[size_t(i)]->myUpPrefab == SELECTED ? "s" : "n";
			return looks;
		}

		std::vector<std::unique_ptr<QG_Button>> myButtons;
		QG_TestLog myLog;
	};
}

TEST_F(QG_TabViewTest, SwitchingTabsShowsOnePageAndHidesTheRest)
{
	// Outer tabs: widgets, a hideable screen, and a nested view of two
	// widget pages.
	QG_Widget first(1, nullptr), second(2, nullptr), innerA(3, nullptr), innerB(4, nullptr);
	QG_LoggingScreen screen(myLog);
	QG_TabView view;
	auto* widgets = new QG_TabView::Compound;
	widgets->AddWidget(&first);
	widgets->AddWidget(&second);
	auto* nested = new QG_TabView;
	auto* pageA = new QG_TabView::Compound;
	pageA->AddWidget(&innerA);
	auto* pageB = new QG_TabView::Compound;
	pageB->AddWidget(&innerB);
	nested->AddTab(pageA, myButtons[3].get(), SELECTED, UNSELECTED);
	nested->AddTab(pageB, myButtons[4].get(), SELECTED, UNSELECTED);
	view.AddTab(widgets, myButtons[0].get(), SELECTED, UNSELECTED);
	view.AddTab(new QG_TabView::HideableScreen(&screen), myButtons[1].get(), SELECTED, UNSELECTED);
	view.AddTab(nested, myButtons[2].get(), SELECTED, UNSELECTED);

	auto states = [&]() {
		std::string text;
		for (const QG_Widget* widget : {&first, &second, &innerA, &innerB})
			text += widget->myState == QG_Widget::STATE_HIDDEN ? "h" : "v";
		return text;
	};
	struct Step
	{
		const char* myTitle;
		s32 myClicked; // button index; -1 Show, -2 Hide
		bool myTakenFlag;
		s32 myCurrent;
		const char* myOuterLooks;
		const char* myInnerLooks;
		const char* myStates; // first, second, innerA, innerB
		QG_TestLog myScreenLog;
	};
	const Step steps[] = {
		{"show opens the first tab", -1, false, 0, "snn", "nn", "vvhh", {"screen hide"}},
		{"the screen tab", 1, true, 1, "nsn", "nn", "hhhh", {"screen show"}},
		{"the selected tab again: nobody takes it", 1, false, 1, "nsn", "nn", "hhhh", {}},
		{"the nested view shows its current page", 2, true, 2, "nns", "sn", "hhvh", {"screen hide"}},
		{"a nested tab switches inside the nested view only", 4, true, 2, "nns", "ns", "hhhv", {}},
		{"a widget that is no tab", -3, false, 2, "nns", "ns", "hhhv", {}},
		{"hide hides every page, nested ones too", -2, false, 2, "nnn", "nn", "hhhh", {"screen hide"}},
		{"show reopens the last tab", -1, false, 2, "nns", "ns", "hhhv", {"screen hide"}},
		{"back to the widgets", 0, true, 0, "snn", "nn", "vvhh", {"screen hide"}},
	};
	for (const Step& step : steps)
	{
		SCOPED_TRACE(step.myTitle);
		myLog.clear();
		bool takenFlag = false;
		if (step.myClicked == -1)
			view.Show();
		else if (step.myClicked == -2)
			view.Hide();
		else if (step.myClicked == -3)
			takenFlag = view.OnTabButton(&first);
		else
			takenFlag = view.OnTabButton(myButtons[size_t(step.myClicked)].get());
		EXPECT_EQ(takenFlag, step.myTakenFlag);
		EXPECT_EQ(view.myCurrentTab, step.myCurrent);
		EXPECT_EQ(Looks(0, 3), step.myOuterLooks);
		EXPECT_EQ(Looks(3, 2), step.myInnerLooks);
		EXPECT_EQ(states(), step.myStates);
		EXPECT_EQ(myLog, step.myScreenLog);
	}
}

TEST_F(QG_TabViewTest, AGuiPageDropsTheFocusBeforeItsHandlerIsAsked)
{
	QG_FixtureFolder fixture;
	ASSERT_TRUE(fixture.CompileTestSource("twogui"));
	QG_Manager manager(myFactory);
	ASSERT_TRUE(manager.LoadScript("twogui.ice", false));
	QG_LoggingHandler menu(&manager, "Menu", myLog);
	QG_LoggingHandler dialog(&manager, "Dialog", myLog);
	QG_TabView view;
	view.AddTab(new QG_TabView::DeactivatableScreen(&manager, &menu), myButtons[0].get(), SELECTED, UNSELECTED);
	view.AddTab(new QG_TabView::DeactivatableScreen(&manager, &dialog), myButtons[1].get(), SELECTED, UNSELECTED);
	view.Show();
	QG_Gui* menuGui = manager.GetGuiById(menu.GetGuiId());
	ASSERT_TRUE(menuGui->myActiveFlag);
	manager.myFocusWidget = menuGui->GetBaseWidget("Play", false);
	ASSERT_NE(manager.myFocusWidget, nullptr);
	// The menu's handler refuses: the GUI stays, but the focus is gone.
	menu.myDeactivateFlag = false;
	myLog.clear();
	EXPECT_TRUE(view.OnTabButton(myButtons[1].get()));
	EXPECT_EQ(manager.myFocusWidget, nullptr);
	EXPECT_TRUE(menuGui->myActiveFlag);
	EXPECT_EQ(myLog, QG_TestLog({"Menu Deactivate", "Dialog Activate"}));
	EXPECT_EQ(Looks(0, 2), "ns");
}
