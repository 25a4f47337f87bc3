// The widget factory: placement of the fixture's widgets at three aspect
// ratios, the keyword and flag members, and damaged GUI files refused with a
// log line.
#include "LogCapture.h"
#include "QC_CommandLine.h"
#include "QG_Button.h"
#include "QG_ComboBox.h"
#include "QG_EditableText.h"
#include "QG_TestSupport.h"
#include "QG_TextList.h"
#include "QR_Render.h"

namespace
{
	// The tests write the display aspect ratio, a static shared by the whole process, so the
	// fixture saves it on construction and puts it back on destruction. Most of them then compile
	// a small GUI source through myFixture, load the resulting .ice file into a manager of their
	// own and look the widgets up by the hash of the GUI's name. Positions are stored as fractions
	// of the screen, which is why the checks multiply by 1024 across and 768 down.
	class QG_FactoryTest : public QG_GuiTestBase
	{
	protected:
		// Runs even when an ASSERT has left the test early, so a later test does not inherit a
		// changed ratio.
		~QG_FactoryTest() override { QR_Render::ourDisplayAspectRatio = myAspectBefore; }

		QG_FixtureFolder myFixture;
		f32 myAspectBefore = QR_Render::ourDisplayAspectRatio;
	};

	// A GUI file holding one GUI "Box" with the given widget lines.
	std::string OneGuiFile(const std::string& aWidgets)
	{
		// The GUI is named Box so that the tests can find it with QC_HashString("Box"). aWidgets
		// lands inside the braces of myWidgets and therefore has to consist of complete widget
		// blocks.
		return "INCLUDE types/gui.zadiv\nGuiFile myGuiFile\n{\n\tmySkinFile skin.zadiv\n\tmyGuis\n\t{\n\t\tGui Box\n\t\t{\n"
			"\t\t\tmyName Box\n\t\t\tmyWidgets\n\t\t\t{\n" +
			aWidgets + "\t\t\t}\n\t\t}\n\t}\n}\n";
	}
}

TEST_F(QG_FactoryTest, WidgetsArePlacedByTheirAspectModeAtFourThirdsSixteenNinthsAndFour)
{
	// Expected left edges and widths in authoring units, for b = 1024 / (A x 768).
	struct Case
	{
		f32 myAspect;
		const char* myWidget;
		f32 myX;
		f32 myWidth;
	};
	// Play is authored at x 100 and width 200. At 16:9, b is 0.75, so centring gives (1024 - 768)
	// / 2 + 75 = 203, while Options stays at the left with 75 and Corner at the right with 256 +
	// 0.75 x 924 = 949. At aspect 4, b is 1/3 and the layout sits in the middle third, which
	// starts at 341.33: Play and Options both come to 341.33 + 33.33, and Corner to 341.33 + 308.
	// Background is stretched and keeps the full width.
	const Case cases[] = {
		{4.0f / 3.0f, "Background", 0.0f, 1024.0f},
		{4.0f / 3.0f, "Play", 100.0f, 200.0f},
		{4.0f / 3.0f, "Options", 100.0f, 200.0f},
		{4.0f / 3.0f, "Corner", 924.0f, 100.0f},
		{16.0f / 9.0f, "Background", 0.0f, 1024.0f},
		{16.0f / 9.0f, "Play", 203.0f, 150.0f},
		{16.0f / 9.0f, "Options", 75.0f, 150.0f},
		{16.0f / 9.0f, "Corner", 949.0f, 75.0f},
		{4.0f, "Background", 0.0f, 1024.0f},
		{4.0f, "Play", 374.6667f, 66.66667f},
		{4.0f, "Options", 374.6667f, 66.66667f},
		{4.0f, "Corner", 649.3333f, 33.33333f},
	};
	ASSERT_TRUE(myFixture.CompileTestSource("twogui"));
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "aspect " << c.myAspect << " widget " << c.myWidget);
		QR_Render::ourDisplayAspectRatio = c.myAspect;
		// A fresh manager per case loads the same compiled file again, so the rectangles come from
		// the aspect set just above and not from the case before.
		QG_Manager manager(myFactory);
		ASSERT_TRUE(manager.LoadScript("twogui.ice", false));
		// Loading records the aspect that the rectangles were computed for; AspectChanged later
		// compares against it.
		EXPECT_FLOAT_EQ(QG_Factory::GetRecordedAspect(), c.myAspect);
		const QG_Widget* widget = manager.GetGuiById(s32(QC_HashString("Menu")))->GetBaseWidget(c.myWidget, false);
		ASSERT_NE(widget, nullptr);
		EXPECT_NEAR(widget->myX * 1024.0f, c.myX, 0.01f);
		EXPECT_NEAR(widget->myWidth * 1024.0f, c.myWidth, 0.01f);
	}
}

TEST_F(QG_FactoryTest, WithoutMiddleScreenCentringEdgeWidgetsStayAtTheOuterEdges)
{
	QR_Render::ourDisplayAspectRatio = 4.0f;
	// No GUI is loaded here, so the aspect has to be recorded by hand before PlaceX is called.
	QG_Factory::RecordAspect();
	const char* arguments[] = {"tvn", "-dontcentergui"};
	ASSERT_TRUE(QC_CommandLine::ParseArguments(2, arguments, nullptr));
	// At aspect 4 a 4:3 layout is 1024 / 3 = 341.33 units wide. With the switch, the left edge is
	// 0 and the right-hand layout starts at 1024 - 341.33 = 682.67.
	EXPECT_NEAR(QG_Factory::PlaceX(QG_WidgetDefinition::ASPECT_LEFT, 0.0f), 0.0f, 0.001f);
	EXPECT_NEAR(QG_Factory::PlaceX(QG_WidgetDefinition::ASPECT_RIGHT, 0.0f), 682.6667f, 0.001f);
	// Clearing drops the switch for later tests too. The next check shows that PlaceX follows the
	// change without a new RecordAspect: the left edge moves to the middle third.
	QC_CommandLine::Clear();
	EXPECT_NEAR(QG_Factory::PlaceX(QG_WidgetDefinition::ASPECT_LEFT, 0.0f), 341.3333f, 0.001f);
}

TEST_F(QG_FactoryTest, AspectChangesAboveOneHundredthAreReported)
{
	QR_Render::ourDisplayAspectRatio = 1.6f;
	QG_Factory::RecordAspect();
	// 0.005 away from the recorded 1.6 is tolerated; the 1.62 below is 0.02 away and counts as a
	// change.
	QR_Render::ourDisplayAspectRatio = 1.605f;
	EXPECT_FALSE(QG_Factory::AspectChanged());
	QR_Render::ourDisplayAspectRatio = 1.62f;
	EXPECT_TRUE(QG_Factory::AspectChanged());
}

TEST_F(QG_FactoryTest, KeywordsAndFlagsAreReadByTheirRules)
{
	struct Case
	{
		const char* myMembers;
		s32 myState;
		bool myIgnoreFlag;
	};
	// Only the upper-case TRUE sets the ignore flag; "true" and "True" leave it off. A missing
	// myStatus gives state 0, but a word that is neither Enabled nor Disabled, such as Off, gives
	// 2, the same as Hidden.
	const Case cases[] = {
		{"", 0, false},
		{"myStatus Enabled\nmyIgnoreEvents TRUE\n", 0, true},
		{"myStatus Disabled\nmyIgnoreEvents true\n", 1, false},
		{"myStatus Hidden\nmyIgnoreEvents True\n", 2, false},
		{"myStatus Off\n", 2, false},
	};
	QR_Render::ourDisplayAspectRatio = 4.0f / 3.0f;
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myMembers);
		ASSERT_TRUE(myFixture.CompileSource("keywords", OneGuiFile(std::string("PLP_Plate Plate\n{\nmyWidth 0\n") +
			c.myMembers + "}\n")));
		QG_Manager manager(myFactory);
		ASSERT_TRUE(manager.LoadScript("keywords.ice", false));
		const QG_Widget* plate = manager.GetGuiById(s32(QC_HashString("Box")))->GetBaseWidget("Plate", false);
		ASSERT_NE(plate, nullptr);
		EXPECT_EQ(plate->myState, c.myState);
		EXPECT_EQ(plate->myIgnoreEventsFlag, c.myIgnoreFlag);
		// The authored width of 0 is raised to one unit, 1/1024 of the screen.
		EXPECT_FLOAT_EQ(plate->myWidth, 1.0f / 1024.0f);
	}

	struct AspectCase
	{
		const char* myText;
		s32 myMode;
	};
	// Text that matches no keyword falls through to the right-hand mode: "R" gives 3 just as
	// "Right" does.
	const AspectCase aspects[] = {{"Stretch", 0}, {"Centre", 1}, {"Left", 2}, {"Right", 3}, {"R", 3}, {"", 3}};
	for (const AspectCase& c : aspects)
	{
		ASSERT_TRUE(myFixture.CompileSource("aspect", std::string("TEXT myAspect \"") + c.myText + "\"\n"));
		IceOwner file(Ice::Create("aspect.ice"));
		QG_WidgetDefinition definition;
		EXPECT_EQ(QG_Factory::ReadAttribute(Ice::GetMember(file, "myAspect", Ice::FAIL_LOG), definition), c.myMode)
			<< c.myText;
	}
}

TEST_F(QG_FactoryTest, DamagedOrIncompleteGuiFilesAreRefusedWithALogLine)
{
	std::string manyWidgets;
	// The <= makes one definition more than the limit, so the file is just over it. The loop for
	// the GUIs below does the same.
	for (s32 i = 0; i <= QG_Manager::MAX_WIDGETS_PER_GUI; ++i)
		manyWidgets += "PLP_Plate W" + std::to_string(i) + "\n{\n}\n";
	std::string manyGuis = "INCLUDE types/gui.zadiv\nGuiFile myGuiFile\n{\n\tmySkinFile skin.zadiv\n\tmyGuis\n\t{\n";
	for (s32 i = 0; i <= QG_Manager::MAX_GUIS_PER_FILE; ++i)
		manyGuis += "Gui G" + std::to_string(i) + "\n{\nmyName G" + std::to_string(i) + "\nmyWidgets\n{\n}\n}\n";
	manyGuis += "\t}\n}\n";

	struct Case
	{
		const char* myName;
		std::string mySource;
		const char* myLine;
	};
	// The expected lines are fragments, matched anywhere in the captured log. The second case
	// declares its own classes, because its GUI class must lack the myWidgets member altogether;
	// they come from nolist.zadiv, which has to be written before the loop compiles that source.
	const Case cases[] = {
		{"no skin", "INCLUDE types/gui.zadiv\nGuiContextMenu myGuiFile\n{\n\tmyFont Small\n}\n",
			"QG_Manager: no mySkinFile in GUI zadiv"},
		{"no widget list", "INCLUDE types/gui.zadiv\nINCLUDE nolist.zadiv\nFile myGuiFile\n{\n\tmySkinFile s\n\tmyGuis\n\t{\n"
			"\t\tNoList Box\n\t\t{\n\t\t\tmyName Box\n\t\t}\n\t}\n}\n",
			"Couldn't find member 'myWidgets'"},
		{"unregistered kind", OneGuiFile("PLP_RefGroup Skipped\n{\n}\nPLP_Button Press\n{\n}\n"),
			"unknown / unsupported widget type"},
		{"too many widgets", OneGuiFile(manyWidgets), "widget definitions, at most 1024"},
		{"too many guis", manyGuis, "GUIs, at most 256"},
	};
	// GUI definitions without a widget list.
	TestTempFolder::Write("nolist.zadiv", "CLASS NoList\n{\n\tTEXT myName\n}\nSCRIPTCLASS Lists\n{\n\tNoList\n}\n"
		"CLASS File\n{\n\tTEXT mySkinFile\n\tLists myGuis\n}\n");
	// Only the plain widget: "PLP_Button" stays unregistered.
	QG_Factory plainFactory;
	plainFactory.RegisterKind<QG_Widget>("PLP_Plate");
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		// The source has to compile, since the refusal under test belongs to the loader and not to
		// the converter.
		ASSERT_TRUE(myFixture.CompileSource("damaged", c.mySource));
		LogCapture capture;
		QG_Manager manager(plainFactory);
		EXPECT_FALSE(manager.LoadScript("damaged.ice", false));
		// A refused file leaves no GUI behind in the manager.
		EXPECT_EQ(manager.GetGuiCount(), 0);
		EXPECT_TRUE(capture.Contains(c.myLine)) << capture.Joined();
	}

	// A file cut short is refused by the data layer.
	ASSERT_TRUE(myFixture.CompileTestSource("twogui"));
	// The file is compiled properly first and then cut to half its bytes, so the damage is in the
	// binary form that LoadScript reads.
	const std::string whole = TestTempFolder::Read("twogui.ice");
	TestTempFolder::Write("twogui.ice", whole.substr(0, whole.size() / 2));
	QG_Manager manager(plainFactory);
	EXPECT_FALSE(manager.LoadScript("twogui.ice", false));
	EXPECT_EQ(manager.GetGuiCount(), 0);
}

TEST_F(QG_FactoryTest, ReloadingRefreshesTheRectanglesAndFailsAGuiWhoseWidgetWasRenamed)
{
	ASSERT_TRUE(myFixture.CompileSource("reload", OneGuiFile("PLP_Plate Plate\n{\nmyXPos 10\nmyWidth 20\n}\n")));
	QG_Manager manager(myFactory);
	ASSERT_TRUE(manager.LoadScript("reload.ice", false));
	// This pointer is used again after the reload: a reload updates the existing widget in place
	// and does not replace it.
	QG_Widget* plate = manager.GetGuiById(s32(QC_HashString("Box")))->GetBaseWidget("Plate", false);
	ASSERT_NE(plate, nullptr);

	ASSERT_TRUE(myFixture.CompileSource("reload", OneGuiFile("PLP_Plate Plate\n{\nmyXPos 512\nmyWidth 256\n}\n")));
	manager.RequestReload();
	// The request is carried out by the next Update. The new numbers are 512 / 1024 = 0.5 and 256
	// / 1024 = 0.25.
	EXPECT_EQ(manager.Update(nullptr, false), QG_Manager::UPDATE_DONE);
	EXPECT_FLOAT_EQ(plate->myX, 0.5f);
	EXPECT_FLOAT_EQ(plate->myWidth, 0.25f);

	LogCapture capture;
	ASSERT_TRUE(myFixture.CompileSource("reload", OneGuiFile("PLP_Plate Renamed\n{\n}\n")));
	// With the reload flag set, definitions are matched by name to widgets that already exist. The
	// GUI has no widget called Renamed, so the load fails with the same log line as an
	// unregistered kind.
	EXPECT_FALSE(manager.LoadScript("reload.ice", true));
	EXPECT_TRUE(capture.Contains("unknown / unsupported widget type")) << capture.Joined();
}

// A reload at another aspect places a drop-down list's parts with the box:
// its field over it and its list below it, kept at the right edge.
TEST_F(QG_FactoryTest, AReloadAtAnotherAspectMovesTheDropDownsFieldAndListWithTheBox)
{
	ASSERT_TRUE(myFixture.CompileSource("dropdown", OneGuiFile("PLP_ComboBox Cells\n{\nmyXPos 924\nmyYPos 100\n"
															   "myWidth 84\nmyHeight 28\nmyListHeight 140\n"
															   "myAspect Right\n}\n")));
	QR_Render::ourDisplayAspectRatio = 4.0f / 3.0f;
	QG_Manager manager(myFactory);
	ASSERT_TRUE(manager.LoadScript("dropdown.ice", false));
	// The cast gives access to the parts that the box makes for itself; the GUI file names only
	// the box.
	auto* box = dynamic_cast<QG_ComboBox*>(manager.GetGuiById(s32(QC_HashString("Box")))->GetBaseWidget("Cells", false));
	ASSERT_NE(box, nullptr);
	EXPECT_NEAR(box->GetButton()->myX * 1024.0f, 924.0f, 0.01f);
	EXPECT_NEAR(box->GetList()->myX * 1024.0f, 924.0f, 0.01f);

	QR_Render::ourDisplayAspectRatio = 16.0f / 9.0f;
	// Confirms that the recorded aspect is still 4:3, so the move checked below comes from the
	// reload.
	ASSERT_TRUE(QG_Factory::AspectChanged());
	manager.RequestReload();
	EXPECT_EQ(manager.Update(nullptr, false), QG_Manager::UPDATE_DONE);
	// b = 0.75: x = 1024 - 1024 b + b 924, width b 84.
	const f32 x = 256.0f + 0.75f * 924.0f;
	for (const QG_Widget* part : {static_cast<const QG_Widget*>(box), static_cast<const QG_Widget*>(box->GetButton()),
			 static_cast<const QG_Widget*>(box->GetTextInput()), static_cast<const QG_Widget*>(box->GetList())})
	{
		EXPECT_NEAR(part->myX * 1024.0f, x, 0.01f);
		EXPECT_NEAR(part->myWidth * 1024.0f, 63.0f, 0.01f);
	}
	// The aspect changes only the horizontal placement. The list starts at the bottom of the
	// field, 100 + 28 = 128.
	EXPECT_NEAR(box->GetButton()->myY * 768.0f, 100.0f, 0.01f);
	EXPECT_NEAR(box->GetList()->myY * 768.0f, 128.0f, 0.01f);
}

TEST_F(QG_FactoryTest, TheDemoGuiCompilesAndLoadsItsTwoScreensWithTheirCentredWidgets)
{
	QR_Render::ourDisplayAspectRatio = 16.0f / 9.0f;
	std::filesystem::create_directories("gui");
	// The copy lets the converter write demo.ice under the working directory instead of the source
	// tree. Without options copy_file fails on an existing target, so the folder must not hold a
	// demo.zadiv yet.
	std::filesystem::copy_file(TVN_SOURCE_DIR "/data/gui/demo.zadiv", "gui/demo.zadiv");
	ASSERT_TRUE(ZadivToIce::Priv_ConvertZadivToIce("gui/demo.zadiv", "gui/demo.ice"));
	QG_Manager manager(myFactory);
	ASSERT_TRUE(manager.LoadScript("gui/demo.ice", false));
	ASSERT_EQ(manager.GetGuiCount(), 2);
	QG_Gui* menu = manager.GetGuiById(s32(QC_HashString("MainMenu")));
	ASSERT_NE(menu, nullptr);
	EXPECT_EQ(menu->GetWidgetCount(), 3);
	const QG_Widget* play = menu->GetBaseWidget("Play", false);
	ASSERT_NE(play, nullptr);
	// Centred at 16:9: 128 + 0.75 x 412, width 0.75 x 200.
	EXPECT_NEAR(play->myX * 1024.0f, 437.0f, 0.01f);
	EXPECT_NEAR(play->myWidth * 1024.0f, 150.0f, 0.01f);
	EXPECT_EQ(std::u16string(play->myToolTip.GetText()), u"Start a skirmish on the harbor");
	EXPECT_NE(manager.GetGuiById(s32(QC_HashString("QuitDialog"))), nullptr);
	// The GUI's own font name is read from the file along with its widgets.
	EXPECT_EQ(std::string(menu->myFont.GetText()), "Small");
}
