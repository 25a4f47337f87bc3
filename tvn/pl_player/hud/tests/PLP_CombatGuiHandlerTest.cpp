// The combat screen on the demo's "Combat" GUI over the harbor's squads:
// the screens it opens beside it, the squad buttons of the stored groups
// and their clicks, the drop ship's countdown and the core systems' states.
#include "PLP_HudTestSupport.h"

#include "PLP_CombatGuiHandler.h"
#include "PLCO_RecordingPlayer.h"
#include "PLCO_TeamPair.h"
#include "QG_Button.h"
#include "QG_ProgressBar.h"
#include "QG_TextLabel.h"
#include "QI_Time.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace
{
	class PLP_CombatGuiHandlerTest : public PLP_HudTest
	{
	protected:
		void SetUp() override
		{
			PLP_HudTest::SetUp();
			if (HasFatalFailure())
				return;
			for (const char* name : { "GameChat", "GameEvents", "InformationBox", "HelpBox", "FirstTimeTips", "TacticalAids", "MegaMap" })
				myManager->AddGui(new QG_Gui(name));
			PLP_CombatGuiHandler::Setup setup;
			setup.myGuiManager = myManager.get();
			setup.mySelection = mySelection.get();
			setup.myData = PlayerData();
			setup.myGame = &myGame;
			myPlayer = std::make_unique<PLCO_RecordingPlayer>(myBuilder->GetMission().GetPlayerTable(), u8(0), myTeams, -1.0f);
			setup.myPlayer = myPlayer.get();
			myCombat.reset(PLP_CombatGuiHandler::Create(setup));
			ASSERT_NE(myCombat, nullptr);
			EXPECT_EQ(PLP_CombatGuiHandler::GetInstance(), myCombat.get());
		}
		void TearDown() override
		{
			myCombat.reset();
			myPlayer.reset();
			EXPECT_EQ(PLP_CombatGuiHandler::GetInstance(), nullptr);
			PLP_HudTest::TearDown();
		}
		std::u16string Text(const char* aWidget)
		{
			const QG_TextLabel* label = dynamic_cast<QG_TextLabel*>(Widget("Combat", aWidget));
			return label && label->GetText() ? label->GetText() : u"";
		}
		s32 State(const char* aGui, const char* aWidget)
		{
			const QG_Widget* widget = Widget(aGui, aWidget);
			return widget ? widget->GetState() : -1;
		}

		PLCO_TeamPair myTeams;
		std::unique_ptr<PLCO_RecordingPlayer> myPlayer;
		std::unique_ptr<PLP_CombatGuiHandler> myCombat;
	};
}

// The combat screen opens the screens beside it (those loaded) and closes
// them with itself.
TEST_F(PLP_CombatGuiHandlerTest, TheCombatScreenOpensAndClosesTheScreensBesideIt)
{
	ASSERT_TRUE(Activate("Combat")) << myLog.Joined();
	EXPECT_EQ(myCombat->GetSquadButtonCount(), 10);
	for (const char* gui : { "GameChat", "GameEvents", "InformationBox", "HelpBox", "FirstTimeTips", "OrderPalette" })
		EXPECT_TRUE(IsActive(gui)) << gui;
	EXPECT_FALSE(IsActive("TacticalAids"));
	ASSERT_TRUE(myManager->DeactivateGui(s32(QC_HashString("Combat"))));
	for (const char* gui : { "GameChat", "GameEvents", "InformationBox", "HelpBox", "FirstTimeTips", "OrderPalette" })
		EXPECT_FALSE(IsActive(gui)) << gui;
}

// A GUI with seven squad buttons activates with seven and says so once.
TEST_F(PLP_CombatGuiHandlerTest, AGuiWithFewerSquadButtonsActivatesWithThoseItHas)
{
	for (const char* squad : { "Squad08", "Squad09", "Squad10" })
		RemoveWidget("Combat", squad);
	ASSERT_TRUE(Activate("Combat")) << myLog.Joined();
	EXPECT_EQ(myCombat->GetSquadButtonCount(), 7);
	EXPECT_EQ(myLog.CountContaining("less squad buttons found than max!"), 1) << myLog.Joined();
}

// A squad button shows while its group holds squads; a click recalls the
// group, a second click within 0.5 s looks at it, a click after that
// recalls it again; the group modifier's click stores the selection.
TEST_F(PLP_CombatGuiHandlerTest, ASquadButtonRecallsItsGroupAndADoubleClickLooksAtIt)
{
	ASSERT_TRUE(Activate("Combat")) << myLog.Joined();
	ASSERT_NE(Squad(2, "pierRifles", 120.0f, 200.0f, 3), nullptr);
	ASSERT_NE(Squad(5, "pierRifles", 160.0f, 200.0f, 2), nullptr);
	Select({ 2 });
	myHandler->StoreGroup(3);
	mySelection->Clear();
	ASSERT_TRUE(myCombat->Update());
	EXPECT_EQ(State("Combat", "Squad03"), QG_Widget::STATE_NORMAL);
	EXPECT_EQ(State("Combat", "Squad01"), QG_Widget::STATE_HIDDEN);
	// The current group's button is light green.
	EXPECT_EQ(Widget("Combat", "Squad03")->myColor, PLP_CombatGuiHandler::ourCurrentGroupColor);
	EXPECT_EQ(Widget("Combat", "Squad01")->myColor, PLP_CombatGuiHandler::ourSquadColor);

	QI_Time::ourCurrentTime = 10.0f;
	EXPECT_TRUE(Send(*myCombat, "Combat", "Squad03", ourLeftDown));
	EXPECT_EQ(Selected(), (std::vector<s32>{ 2 }));
	const u32 focused = myHandler->GetCameraFocusCount();
	QI_Time::ourCurrentTime = 10.4f;
	EXPECT_TRUE(Send(*myCombat, "Combat", "Squad03", ourLeftDown));
	EXPECT_EQ(myHandler->GetCameraFocusCount(), focused + 1);
	// Later the click recalls the group again, replacing the selection.
	Select({ 5 });
	QI_Time::ourCurrentTime = 11.0f;
	EXPECT_TRUE(Send(*myCombat, "Combat", "Squad03", ourLeftDown));
	EXPECT_EQ(Selected(), (std::vector<s32>{ 2 }));
	EXPECT_EQ(myHandler->GetCameraFocusCount(), focused + 1);
}

// A drop ship of 60 s whose countdown starts 10 s late: 20 s to its
// landing, counted to 00 at the half, then 30 s back; then it is gone.
TEST_F(PLP_CombatGuiHandlerTest, TheDropShipCountsItsArrivalThenItsReturn)
{
	ASSERT_TRUE(Activate("Combat")) << myLog.Joined();
	QI_Time::ourCurrentTime = 100.0f;
	myCombat->StartDropShipCountdown(60.0f, 10.0f);
	EXPECT_FALSE(myCombat->WillOpenReinforcements());
	struct Step
	{
		f32 myTime;
		const char16_t* myText;
		s32 myProgress;
		s32 myState;
	};
	const Step steps[] = {
		{ 100.0f, u"20", 33, QG_Widget::STATE_NORMAL },
		{ 110.0f, u"10", 66, QG_Widget::STATE_NORMAL },
		{ 120.0f, u"30", 100, QG_Widget::STATE_NORMAL },
		{ 135.0f, u"15", 50, QG_Widget::STATE_NORMAL },
		{ 150.5f, u"", 50, QG_Widget::STATE_HIDDEN },
	};
	for (const Step& step : steps)
	{
		SCOPED_TRACE(step.myTime);
		QI_Time::ourCurrentTime = step.myTime;
		ASSERT_TRUE(myCombat->Update());
		EXPECT_EQ(Text("myText_DropShipTime"), step.myText);
		EXPECT_EQ(static_cast<QG_ProgressBar*>(Widget("Combat", "myProgress_DropShipProgress"))->myValue, step.myProgress);
		EXPECT_EQ(State("Combat", "myPlate_DropShip"), step.myState);
	}
	EXPECT_FALSE(myCombat->IsDropShipCountdownActive());
	// A countdown already over does not start.
	myCombat->StartDropShipCountdown(60.0f, 60.0f);
	EXPECT_FALSE(myCombat->IsDropShipCountdownActive());
}

// The core systems: the minimap closed and opened, the reinforcements
// hidden (their widgets too, and the palette's resupply), the tactical aids
// disabled; leaving an available system ends an order mode. A hold for the
// drop zone disables the reinforcements and the aids until its release,
// unless the game set a state meanwhile.
TEST_F(PLP_CombatGuiHandlerTest, TheCoreSystemsStatesReachTheirScreensAndWidgets)
{
	ASSERT_TRUE(Activate("Combat")) << myLog.Joined();
	ASSERT_TRUE(Activate("MiniMap"));
	myCombat->SetCoreSystemState(PLP_CombatGuiHandler::SYSTEM_MINIMAP, PLP_CombatGuiHandler::SYSTEM_HIDDEN);
	EXPECT_FALSE(IsActive("MiniMap"));
	myCombat->SetCoreSystemState(PLP_CombatGuiHandler::SYSTEM_MINIMAP, PLP_CombatGuiHandler::SYSTEM_AVAILABLE);
	EXPECT_TRUE(IsActive("MiniMap"));

	myHandler->ForceOrderMode(PLP_UIHandler::ORDER_MOVE);
	myCombat->SetCoreSystemState(PLP_CombatGuiHandler::SYSTEM_REINFORCEMENTS, PLP_CombatGuiHandler::SYSTEM_HIDDEN);
	EXPECT_EQ(myHandler->GetOrderMode(), PLP_UIHandler::ORDER_NONE);
	EXPECT_TRUE(myCombat->AreReinforcementsHidden());
	EXPECT_FALSE(IsActive("Reinforcements_Menu"));
	ASSERT_TRUE(myCombat->Update());
	for (const char* widget : { "myText_CurrentAP", "myButton_Reinforcements", "myPlate_DropShip" })
		EXPECT_EQ(State("Combat", widget), QG_Widget::STATE_HIDDEN) << widget;
	myCombat->SetCoreSystemState(PLP_CombatGuiHandler::SYSTEM_REINFORCEMENTS, PLP_CombatGuiHandler::SYSTEM_AVAILABLE);
	EXPECT_FALSE(myCombat->AreReinforcementsHidden());
	EXPECT_TRUE(IsActive("Reinforcements_Menu"));

	myCombat->SetCoreSystemState(PLP_CombatGuiHandler::SYSTEM_TACTICAL_AIDS, PLP_CombatGuiHandler::SYSTEM_DISABLED);
	ASSERT_TRUE(myCombat->Update());
	EXPECT_EQ(State("Combat", "myButton_TacticalAids"), QG_Widget::STATE_DISABLED);
	EXPECT_EQ(myCombat->GetCoreSystemState(PLP_CombatGuiHandler::SYSTEM_TACTICAL_AIDS), PLP_CombatGuiHandler::SYSTEM_DISABLED);

	// Held for the drop zone: both disabled until the release makes them
	// available; a state the game sets in between stays.
	const auto states = [this] {
		return std::pair(myCombat->GetCoreSystemState(PLP_CombatGuiHandler::SYSTEM_REINFORCEMENTS),
			myCombat->GetCoreSystemState(PLP_CombatGuiHandler::SYSTEM_TACTICAL_AIDS));
	};
	constexpr s32 available = PLP_CombatGuiHandler::SYSTEM_AVAILABLE;
	constexpr s32 disabled = PLP_CombatGuiHandler::SYSTEM_DISABLED;
	myCombat->HoldForDropZone();
	EXPECT_EQ(states(), std::pair(disabled, disabled));
	EXPECT_FALSE(IsActive("Reinforcements_Menu"));
	myCombat->ReleaseDropZoneHold();
	EXPECT_EQ(states(), std::pair(available, available));
	EXPECT_TRUE(IsActive("Reinforcements_Menu"));
	myCombat->HoldForDropZone();
	myCombat->SetCoreSystemState(PLP_CombatGuiHandler::SYSTEM_TACTICAL_AIDS, PLP_CombatGuiHandler::SYSTEM_HIDDEN);
	EXPECT_FALSE(myCombat->IsHeldForDropZone());
	myCombat->ReleaseDropZoneHold();
	EXPECT_EQ(states(), std::pair(disabled, s32(PLP_CombatGuiHandler::SYSTEM_HIDDEN)));
}

// The reinforcements button asks for the menu, and closes it when open; a
// right press on the screen leaves an order mode.
TEST_F(PLP_CombatGuiHandlerTest, TheReinforcementsButtonAsksForTheMenuAndARightPressLeavesAnOrderMode)
{
	ASSERT_TRUE(Activate("Combat")) << myLog.Joined();
	EXPECT_TRUE(Send(*myCombat, "Combat", "myButton_Reinforcements", ourLeftDown));
	EXPECT_EQ(myHandler->GetLayoutRequest(), PLP_UIHandler::LAYOUT_OPEN_REINFORCEMENTS);
	ASSERT_TRUE(Activate("Reinforcements_Menu"));
	EXPECT_TRUE(Send(*myCombat, "Combat", "myButton_Reinforcements", ourLeftDown));
	EXPECT_EQ(myHandler->GetLayoutRequest(), PLP_UIHandler::LAYOUT_CLOSE_REINFORCEMENTS);

	myHandler->ForceOrderMode(PLP_UIHandler::ORDER_ATTACK);
	EXPECT_TRUE(Send(*myCombat, "Combat", "myPlate_CombatBar", ourRightHeld));
	EXPECT_EQ(myHandler->GetOrderMode(), PLP_UIHandler::ORDER_NONE);
}

// The requisition points: a rise jumps, a fall counts down over several
// frames with the down sound's steps and reaches the new value within
// 2.5 s; the penalty shows as "-%d" while it is not 0.
TEST_F(PLP_CombatGuiHandlerTest, TheCountersJumpUpCountDownAndShowThePenalty)
{
	QI_Time::ourElapsedTime = 0.1f;
	QI_Time::ourCurrentTime = 5.0f;
	ASSERT_TRUE(Activate("Combat")) << myLog.Joined();
	ASSERT_TRUE(myPlayer->SetAP(500, 0, 2.0f));
	ASSERT_TRUE(myCombat->Update());
	EXPECT_EQ(Text("myText_CurrentAP"), u"0500");
	// The tactical-aid points count up from 0 a step at a time.
	EXPECT_EQ(Text("myText_TacticalAids"), u"0");
	QI_Time::ourCurrentTime += 0.1f;
	ASSERT_TRUE(myCombat->Update());
	EXPECT_EQ(State("Combat", "myTextLabel_Penalty"), QG_Widget::STATE_HIDDEN);
	EXPECT_EQ(State("Combat", "myPlate_PenaltyBG"), QG_Widget::STATE_HIDDEN);

	ASSERT_TRUE(myPlayer->SetAP(350, 0, -1.0f));
	s32 frames = 0;
	s32 last = 500;
	while (myCombat->GetCreditsCounter().myShownCurrent != 350 && frames < 40)
	{
		QI_Time::ourCurrentTime += 0.1f;
		ASSERT_TRUE(myCombat->Update());
		const s32 shown = myCombat->GetCreditsCounter().myShownCurrent;
		EXPECT_LE(shown, last);
		EXPECT_GE(shown, 350);
		last = shown;
		++frames;
	}
	EXPECT_GT(frames, 2);
	EXPECT_LE(frames, 25);
	EXPECT_EQ(Text("myText_CurrentAP"), u"0350");
	// The tactical-aid points counted up to their 2 meanwhile.
	EXPECT_EQ(Text("myText_TacticalAids"), u"2");

	ASSERT_TRUE(myPlayer->SetAPPenalty(12, false));
	ASSERT_TRUE(myCombat->Update());
	EXPECT_EQ(Text("myTextLabel_Penalty"), u"-12");
	EXPECT_EQ(State("Combat", "myTextLabel_Penalty"), QG_Widget::STATE_NORMAL);
	EXPECT_EQ(State("Combat", "myPlate_PenaltyBG"), QG_Widget::STATE_NORMAL);
}

// The message indicator shows only in an online session; told to flash it
// flashes 5 s on the frame clock (lit in the first half of each 0.5 s), a
// second call meanwhile changes nothing; its click opens the contacts.
TEST_F(PLP_CombatGuiHandlerTest, TheMessageIndicatorFlashesFiveSecondsInSessionAndItsClickOpensTheContacts)
{
	bool sessionFlag = false;
	int opened = 0;
	PLP_MessageIndicator::SessionLinks links;
	links.myInSession = [&sessionFlag] { return sessionFlag; };
	links.myOpenContacts = [&opened] { ++opened; };
	PLP_MessageIndicator::SetSessionLinks(std::move(links));
	QI_Time::ourCurrentTime = 20.0f;
	ASSERT_TRUE(Activate("Combat")) << myLog.Joined();
	PLP_MessageIndicator* indicator = PLP_MessageIndicator::GetInstance();
	ASSERT_EQ(indicator, &myCombat->GetMessageIndicator());
	const u32 rest = Widget("Combat", "myButton_Messages")->myColor;
	ASSERT_NE(rest, PLP_MessageIndicator::ourFlashColor);

	// No session: hidden, and a click (were it to arrive) opens nothing.
	ASSERT_TRUE(myCombat->Update());
	EXPECT_EQ(State("Combat", "myButton_Messages"), QG_Widget::STATE_HIDDEN);
	EXPECT_TRUE(Send(*myCombat, "Combat", "myButton_Messages", ourLeftDown));
	EXPECT_EQ(opened, 0);
	sessionFlag = true;
	ASSERT_TRUE(myCombat->Update());
	EXPECT_EQ(State("Combat", "myButton_Messages"), QG_Widget::STATE_NORMAL);
	EXPECT_EQ(Widget("Combat", "myButton_Messages")->myColor, rest);

	struct Frame
	{
		f32 myTime;
		bool myFlashAnswer; // what Flash() answers in this frame
		bool myLitFlag;
	};
	const Frame frames[] = {
		{ 20.0f, true, true },
		{ 20.1f, false, true },
		{ 20.3f, false, false },
		{ 20.6f, false, true },
		// Told again meanwhile: the flash still ends at 25.
		{ 23.0f, false, true },
		{ 24.8f, false, false },
		{ 25.0f, true, true },
		{ 29.9f, false, false },
		{ 30.1f, true, true },
	};
	for (const Frame& frame : frames)
	{
		QI_Time::ourCurrentTime = frame.myTime;
		EXPECT_EQ(indicator->Flash(), frame.myFlashAnswer) << frame.myTime;
		ASSERT_TRUE(myCombat->Update());
		EXPECT_EQ(Widget("Combat", "myButton_Messages")->myColor == PLP_MessageIndicator::ourFlashColor, frame.myLitFlag)
			<< frame.myTime;
	}
	// Left alone the flash ends with the button's own colour.
	QI_Time::ourCurrentTime = 35.2f;
	ASSERT_TRUE(myCombat->Update());
	EXPECT_FALSE(indicator->IsFlashing());
	EXPECT_EQ(Widget("Combat", "myButton_Messages")->myColor, rest);

	EXPECT_TRUE(Send(*myCombat, "Combat", "myButton_Messages", ourLeftDown));
	EXPECT_EQ(opened, 1);
	// Only a click opens: the pointer passing over does not.
	EXPECT_TRUE(Send(*myCombat, "Combat", "myButton_Messages", QG_Event::FLAG_POINTER_OVER));
	EXPECT_EQ(opened, 1);
	ASSERT_TRUE(myManager->DeactivateGui(s32(QC_HashString("Combat"))));
	EXPECT_EQ(PLP_MessageIndicator::GetInstance(), nullptr);
	PLP_MessageIndicator::SetSessionLinks({});
}
