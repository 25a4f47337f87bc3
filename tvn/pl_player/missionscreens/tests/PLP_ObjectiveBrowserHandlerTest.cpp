// The objective browser over the harbor's single-player objectives in every
// state: the lines of both lists by group with their separators, icons and
// colours; choosing lines and stepping with previous and next (over the
// separators, wrapping between the lists); the sound played quieter while it
// is open; the script functions an objective and the closing name.
#include "TVNP_MissionScreensTestSupport.h"

#include "PLP_ObjectiveBrowserHandler.h"
#include "PLP_Objectives.h"
#include "PLP_ClientScriptLink.h"
#include "PLP_SilentSoundEngine.h"
#include "QC_StrConvert.h"
#include "QG_MultiColumnTextList.h"
#include "QI_Time.h"
#include "QS2_Utility.h"

#include <cmath>

#include <string>
#include <vector>

namespace
{
	using Objectives = PLP_Objectives;

	// A client script host that records the functions called; a name in
	// myMissing answers as a missing function.
	class RecordingScriptHost : public PLP_ClientScriptHost
	{
	public:
		bool RunCommand(const char*, const std::vector<PLP_ClientCommands::Argument>&) override { return true; }
		bool OnStartCameraSweepScript(bool) override { return true; }
		s32 CallScriptedEventNoArgs(const char*) override { return CALL_NOTHING; }
		bool CallScriptedEvent(const char* aName) override
		{
			myCalls.push_back(aName);
			return myMissing != aName;
		}
		bool CallScriptedEvent(const char* aName, s32) override { return CallScriptedEvent(aName); }
		std::vector<std::string> myCalls;
		std::string myMissing;
	};

	class PLP_ObjectiveBrowserHandlerTest : public TVNP_MissionScreensTest
	{
	protected:
		void SetUp() override
		{
			TVNP_MissionScreensTest::SetUp();
			PLP_ClientScriptHost::ourHost = &myHost;
		}
		void TearDown() override
		{
			PLP_ClientScriptHost::ourHost = nullptr;
			QS2_Engine::ourEngine = nullptr;
			TVNP_MissionScreensTest::TearDown();
		}
		static u32 Hash(const char* aName) { return QC_HashString(aName); }
		// The harbor's objectives, one or more in each state; the pier
		// counts 2 of 3.
		void SetObjectives(PLP_Player& aView)
		{
			struct Step
			{
				const char* myName;
				s32 myType;
				s32 myState;
			};
			const Step steps[] = {
				{ "holdThePier", Objectives::OBJECTIVE_TYPE_PRIMARY, Objectives::OBJECTIVE_STATE_NEW },
				{ "clearTheQuay", Objectives::OBJECTIVE_TYPE_PRIMARY, Objectives::OBJECTIVE_STATE_COMPLETED },
				{ "takeTheDepot", Objectives::OBJECTIVE_TYPE_PRIMARY, Objectives::OBJECTIVE_STATE_FAILED },
				{ "guardTheCranes", Objectives::OBJECTIVE_TYPE_PRIMARY, Objectives::OBJECTIVE_STATE_CANCELED },
				{ "saveTheLighthouse", Objectives::OBJECTIVE_TYPE_SECONDARY, Objectives::OBJECTIVE_STATE_NEW },
				{ "sinkTheBarge", Objectives::OBJECTIVE_TYPE_SECONDARY, Objectives::OBJECTIVE_STATE_COMPLETED },
				{ "scoutTheBeach", Objectives::OBJECTIVE_TYPE_SECONDARY, Objectives::OBJECTIVE_STATE_NEW },
			};
			for (const Step& step : steps)
			{
				const u32 total = std::string(step.myName) == "holdThePier" ? 3 : 0;
				ASSERT_TRUE(aView.SetObjective(Hash(step.myName), total, true, -1, 0.0f, 0.0f, 0.0f,
					Objectives::OBJECTIVE_STATE_NEW, step.myType)) << step.myName << myLog.Joined();
				if (step.myState != Objectives::OBJECTIVE_STATE_NEW)
					ASSERT_TRUE(aView.SetObjective(Hash(step.myName), total, true, -1, 0.0f, 0.0f, 0.0f, step.myState,
						step.myType)) << step.myName;
			}
			ASSERT_TRUE(aView.UpdateObjective(Hash("holdThePier"), Hash("holdThePier"), 2, true, -1, 0.0f, 0.0f, 0.0f,
				Objectives::OBJECTIVE_TYPE_PRIMARY));
		}
		QG_MultiColumnTextList* List(const char* aName)
		{
			return Widget<QG_MultiColumnTextList>("ObjectiveBrowser", aName);
		}
		static std::string Text(const QG_TextList& aList, s32 aLine)
		{
			QC_Str<char16_t> wide;
			if (!aList.GetItemText(aLine, wide))
				return "?";
			QC_Str<char> text;
			QC_WideToUtf8(text, wide.GetText());
			return text.GetText() ? text.GetText() : "";
		}
		// The current objective's name, as the details show it first.
		std::string Shown() { return Text(*Widget<QG_TextList>("ObjectiveBrowser", "myTextList_ObjectiveDetails"), 0); }
		static std::string Current(const PLP_Player& aView)
		{
			const Objectives::Objective* current = aView.GetObjectives().GetCurrentEvent();
			QC_Str<char> text;
			QC_WideToUtf8(text, current ? current->myDescription.c_str() : u"");
			return text.GetText() ? text.GetText() : "";
		}

		RecordingScriptHost myHost;
	};
}

// Each list: open objectives (last set first), then completed, failed and
// cancelled, each later group after one blank separator; every line is
// "<icon>\<name>" in its state's colour, the open counter formatted.
TEST_F(PLP_ObjectiveBrowserHandlerTest, TheListsHoldEachStateGroupAfterASeparatorWithItsIconAndColour)
{
	PLP_Player& view = StartMatch(false);
	SetObjectives(view);
	ASSERT_TRUE(Open("ObjectiveBrowser")) << myLog.Joined();
	ASSERT_NE(view.GetObjectiveBrowser(), nullptr);
	EXPECT_TRUE(view.GetObjectiveBrowser()->IsShown());
	struct Line
	{
		const char* myText;
		u32 myColor;
		bool myObjectiveFlag;
	};
	const std::vector<Line> primary = {
		{ "gui/icons/objective_open.tga\\Hold the pier (2/3)", 0xFFFFFFFF, true },
		{ "", 0xFF00FF00, false },
		{ "gui/icons/objective_completed.tga\\Clear the quay", 0xFF00FF00, true },
		{ "", 0xFFFF0000, false },
		{ "gui/icons/objective_failed.tga\\Take the depot", 0xFFFF0000, true },
		{ "", 0xFF808080, false },
		{ "gui/icons/objective_canceled.tga\\Guard the cranes", 0xFF808080, true },
	};
	const std::vector<Line> secondary = {
		{ "gui/icons/objective_open.tga\\Scout the beach", 0xFFFFFFFF, true },
		{ "gui/icons/objective_open.tga\\Save the lighthouse", 0xFFFFFFFF, true },
		{ "", 0xFF00FF00, false },
		{ "gui/icons/objective_completed.tga\\Sink the barge", 0xFF00FF00, true },
	};
	for (const auto& [name, lines] : { std::pair{ "myMultiColumn_PrimaryObjectives", primary },
			 std::pair{ "myMultiColumn_SecondaryObjectives", secondary } })
	{
		QG_MultiColumnTextList* list = List(name);
		ASSERT_NE(list, nullptr) << name;
		ASSERT_EQ(list->GetItemCount(), s32(lines.size())) << name;
		for (s32 i = 0; i < s32(lines.size()); ++i)
		{
			EXPECT_EQ(Text(*list, i), lines[size_t(i)].myText) << name << " " << i;
			EXPECT_EQ(list->GetItemData(i) != 0, lines[size_t(i)].myObjectiveFlag) << name << " " << i;
		}
	}
	// The pier (updated last) is current: its line is selected and its
	// details shown; the step buttons are clickable.
	EXPECT_EQ(List("myMultiColumn_PrimaryObjectives")->GetSelectedIndex(), 0);
	EXPECT_EQ(List("myMultiColumn_SecondaryObjectives")->GetSelectedIndex(), -1);
	QG_TextList* details = Widget<QG_TextList>("ObjectiveBrowser", "myTextList_ObjectiveDetails");
	ASSERT_EQ(details->GetItemCount(), 3);
	EXPECT_EQ(Text(*details, 0), "Hold the pier");
	EXPECT_EQ(Text(*details, 1), "");
	EXPECT_EQ(Text(*details, 2), "Keep the pier until the tide turns.");
	EXPECT_EQ(Widget("ObjectiveBrowser", "myButton_NextObjective")->GetState(), QG_Widget::STATE_NORMAL);
	// The opening and readiness reach the game, the closing too.
	ASSERT_TRUE(Close("ObjectiveBrowser"));
	EXPECT_FALSE(view.GetObjectiveBrowser()->IsShown());
}

// Only completed primaries and no open one: the list starts with the
// separator. A single objective leaves the step buttons unclickable.
TEST_F(PLP_ObjectiveBrowserHandlerTest, OnlyCompletedObjectivesStartWithTheSeparator)
{
	PLP_Player& view = StartMatch(false);
	ASSERT_TRUE(view.SetObjective(Hash("clearTheQuay"), 0, true, -1, 0.0f, 0.0f, 0.0f, Objectives::OBJECTIVE_STATE_NEW,
		Objectives::OBJECTIVE_TYPE_PRIMARY));
	ASSERT_TRUE(view.SetObjective(Hash("clearTheQuay"), 0, true, -1, 0.0f, 0.0f, 0.0f,
		Objectives::OBJECTIVE_STATE_COMPLETED, Objectives::OBJECTIVE_TYPE_PRIMARY));
	ASSERT_TRUE(Open("ObjectiveBrowser")) << myLog.Joined();
	QG_MultiColumnTextList* primary = List("myMultiColumn_PrimaryObjectives");
	ASSERT_EQ(primary->GetItemCount(), 2);
	EXPECT_EQ(Text(*primary, 0), "");
	EXPECT_EQ(primary->GetItemData(0), 0);
	EXPECT_EQ(Text(*primary, 1), "gui/icons/objective_completed.tga\\Clear the quay");
	EXPECT_EQ(List("myMultiColumn_SecondaryObjectives")->GetItemCount(), 0);
	EXPECT_EQ(Widget("ObjectiveBrowser", "myButton_NextObjective")->GetState(), QG_Widget::STATE_DISABLED);
	EXPECT_EQ(Widget("ObjectiveBrowser", "myButton_PreviousObjective")->GetState(), QG_Widget::STATE_DISABLED);
}

// Choosing lines, previous and next: separators are passed over, next on
// the last secondary line wraps to the first primary and previous back; a
// completed objective is looked at but the details keep the objective
// shown before; a chosen separator stands for the line after it.
TEST_F(PLP_ObjectiveBrowserHandlerTest, StepsPassTheSeparatorsAndWrapBetweenTheLists)
{
	PLP_Player& view = StartMatch(false);
	SetObjectives(view);
	ASSERT_TRUE(Open("ObjectiveBrowser")) << myLog.Joined();
	QG_MultiColumnTextList* primary = List("myMultiColumn_PrimaryObjectives");
	QG_MultiColumnTextList* secondary = List("myMultiColumn_SecondaryObjectives");
	// The secondary's last line (the barge, completed) chosen: the primary
	// selection goes, the pier stays current and shown.
	Choose("ObjectiveBrowser", "myMultiColumn_SecondaryObjectives", 3);
	EXPECT_EQ(primary->GetSelectedIndex(), -1);
	EXPECT_EQ(secondary->GetSelectedIndex(), 3);
	EXPECT_EQ(Current(view), "Hold the pier");
	EXPECT_EQ(Shown(), "Hold the pier");
	struct Step
	{
		const char* myButton;
		s32 myPrimaryLine;
		s32 mySecondaryLine;
		const char* myShown;
	};
	const Step steps[] = {
		// Wraps from the last secondary to the first primary.
		{ "myButton_NextObjective", 0, -1, "Hold the pier" },
		// Back over the wrap.
		{ "myButton_PreviousObjective", -1, 3, "Hold the pier" },
		{ "myButton_PreviousObjective", -1, 1, "Save the lighthouse" },
		{ "myButton_PreviousObjective", -1, 0, "Scout the beach" },
		// Into the primary list's end, over no separator.
		{ "myButton_PreviousObjective", 6, -1, "Guard the cranes" },
		// Over the separator before the cancelled group.
		{ "myButton_PreviousObjective", 4, -1, "Take the depot" },
		{ "myButton_NextObjective", 6, -1, "Guard the cranes" },
		// Past the primary end into the secondary list.
		{ "myButton_NextObjective", -1, 0, "Scout the beach" },
	};
	for (const Step& step : steps)
	{
		Send("ObjectiveBrowser", step.myButton);
		EXPECT_EQ(primary->GetSelectedIndex(), step.myPrimaryLine) << step.myButton << " " << step.myShown;
		EXPECT_EQ(secondary->GetSelectedIndex(), step.mySecondaryLine) << step.myButton << " " << step.myShown;
		EXPECT_EQ(Shown(), step.myShown) << step.myButton;
	}
	// The separator before the failed group chosen: the depot is taken.
	Choose("ObjectiveBrowser", "myMultiColumn_PrimaryObjectives", 3);
	EXPECT_EQ(Current(view), "Take the depot");
	EXPECT_EQ(secondary->GetSelectedIndex(), -1);
	EXPECT_EQ(primary->GetSelectedIndex(), 4);
}

// "myDimmedVolumePercentage" 40: categories 0 and 1 fade to 60 percent of
// their volume while the browser is open and back when it closes.
TEST_F(PLP_ObjectiveBrowserHandlerTest, TheMatchPlaysQuieterWhileTheBrowserIsOpen)
{
	PLP_SilentSoundEngine engine;
	QS2_Engine::ourEngine = &engine;
	engine.SetCategoryVolume(0, 0.8f, 0.0f, false);
	engine.SetCategoryVolume(1, 1.0f, 0.0f, false);
	PLP_Player& view = StartMatch(false);
	SetObjectives(view);
	EXPECT_FLOAT_EQ(view.GetObjectiveBrowser()->GetDimFactor(), 0.6f);
	auto fadeOut = [&] {
		QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 2.0f;
		engine.Update();
	};
	ASSERT_TRUE(Open("ObjectiveBrowser")) << myLog.Joined();
	fadeOut();
	EXPECT_FLOAT_EQ(engine.GetCategoryVolume(0), 0.48f);
	EXPECT_FLOAT_EQ(engine.GetCategoryVolume(1), 0.6f);
	ASSERT_TRUE(Close("ObjectiveBrowser"));
	fadeOut();
	EXPECT_FLOAT_EQ(engine.GetCategoryVolume(0), 0.8f);
	EXPECT_FLOAT_EQ(engine.GetCategoryVolume(1), 1.0f);
	// The view and the sounds it registered go while their engine is there.
	myView.reset();
	QS2_Utility::DestroyAll();
	QS2_Engine::ourEngine = nullptr;
}

// The dim factor from the percentage, kept within 0 .. 1.
TEST(PLP_ObjectiveBrowserDimFactorTest, TheDimFactorStaysWithinZeroAndOne)
{
	struct Case
	{
		f32 myPercentage;
		f32 myFactor;
	};
	for (const Case& entry : { Case{ 40.0f, 0.6f }, Case{ 0.0f, 1.0f }, Case{ 100.0f, 0.0f }, Case{ 250.0f, 0.0f },
			 Case{ -50.0f, 1.0f }, Case{ std::nanf(""), 1.0f } })
		EXPECT_FLOAT_EQ(PLP_ObjectiveBrowserHandler::DimFactor(entry.myPercentage), entry.myFactor) << entry.myPercentage;
}

// An objective's client script function is called when it is shown; the
// browser's closing function when it closes; a missing one is logged.
TEST_F(PLP_ObjectiveBrowserHandlerTest, TheClientScriptFunctionsAreCalled)
{
	PLP_Player& view = StartMatch(false);
	SetObjectives(view);
	ASSERT_TRUE(Open("ObjectiveBrowser")) << myLog.Joined();
	myHost.myCalls.clear();
	// The depot names its function.
	Choose("ObjectiveBrowser", "myMultiColumn_PrimaryObjectives", 4);
	EXPECT_EQ(myHost.myCalls, std::vector<std::string>{ "OnDepotObjectiveClicked" });
	myHost.myMissing = "OnDepotObjectiveClicked";
	Choose("ObjectiveBrowser", "myMultiColumn_PrimaryObjectives", 4);
	EXPECT_TRUE(myLog.Contains("Invalid python client function name OnDepotObjectiveClicked in objective Take the depot"));
	ASSERT_TRUE(Close("ObjectiveBrowser"));

	// The game data names the closing function.
	myHost.myCalls.clear();
	ASSERT_TRUE(Open("ObjectiveBrowser"));
	myHost.myMissing = "OnObjectiveBrowserClosed";
	ASSERT_TRUE(Close("ObjectiveBrowser"));
	EXPECT_EQ(myHost.myCalls.back(), "OnObjectiveBrowserClosed");
	EXPECT_TRUE(myLog.Contains("Invalid on objective browser close python client function name OnObjectiveBrowserClosed"));
}
