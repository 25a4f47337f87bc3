// The UI handler on the real GUI manager with the demo's in-game GUIs (and a
// bare GUI for each other screen the layouts name), over a unit selection of
// the harbor's squads: the screens each layout request leaves shown, the
// escape chain's branches, the order modes the selection allows, the group
// keys with their double press and the pause key's "multipause" option.
#include "PLP_SelectionTestSupport.h"

#include "PLP_UIHandler.h"

#include "PLP_IngameGuiTestSupport.h"

#include "FakeInputSource.h"
#include "PL3D_PauseMode.h"
#include "PLCO_ControllerOptions.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_GameActions.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_RecordingPlayer.h"
#include "PLCO_TeamPair.h"
#include "PLP_Building.h"
#include "PLP_BuildingContainer.h"
#include "PLP_Container.h"
#include "PLP_Cursor.h"
#include "PLP_PredefinedSquad.h"
#include "QS2_Engine.h"
#include "QS2_MilesEngine.h"
#include "TVNO_PropTypeSet.h"
#include "TVNO_Request.h"
#include "TVNP_MessagesTestSupport.h"
#include "TVNP_Request.h"
#include "PLP_TangibleUI.h"
#include "PLP_Unit.h"
#include "PLP_UnitSelection.h"
#include "TVNP_SpecialAbility.h"
#include "PLP_ViewWidgets.h"
#include "QC_Hash.h"
#include "QG_Factory.h"
#include "QG_Gui.h"
#include "QG_GuiDrawer.h"
#include "QG_Manager.h"
#include "QI_Input.h"
#include "QI_InputDInput.h"
#include "QR_RecordingRender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
	using Actions = PLCO_GameActions;

	// The screens the layouts and the escape chain name, made bare where the
	// demo's GUI file does not hold them.
	const char* const locExtraGuis[] = { "GameEnd", "GameEndCameraFreedom", "MissionEnd", "MissionEnd_Stats", "Summary",
		"MatchMode_AssaultRound1", "MatchMode_AssaultRound2", "AssaultBar", "GameChat", "GameEvents", "SelectTeam",
		"SelectRole", "Team", "Spectator", "TacticalAids", "ScoreSheet", "ObjectiveBrowser", "FullscreenTipText",
		"Medal_Popup", "SaveReplay", "MegaMap", "VornholdAbuseReport", "VornholdIM_Ingame_WIP" };
	// Every screen whose state the tests read, in a fixed order.
	const char* const locDemoGuis[] = { "Combat", "OrderPalette", "MessageBox", "Singleplayer_Timer", "MiniMap",
		"Reinforcements_Menu", "Ingame_Main", "CamPosDebugInfo" };

	using Screens = std::vector<std::string>;
	const s32 locBoundActions[] = { Actions::CLOSE_OR_SKIP, Actions::PAUSE, Actions::ATTACK, Actions::MOVE,
		Actions::STOP_UNITS, Actions::CREATE_SQUAD_MODIFIER, Actions::STACK_MODIFIER, Actions::SELECT_SQUAD_0,
		Actions::SELECT_SQUAD_9, Actions::REINFORCEMENTS, Actions::TACTICAL_AID, Actions::OFFENSIVE_RECHARGABLE,
		Actions::DEFENSIVE_RECHARGABLE, Actions::VOIP_TALKBUTTON, Actions::ENTER_BUILDING, Actions::ENTER_UNIT,
		Actions::TOGGLE_REQUEST, Actions::RESUPPLY_SQUAD, Actions::CYCLE_BEHAVIOUR, Actions::CHANGE_FACTION };

	class PLP_UIHandlerTest : public PLP_SelectionTest
	{
	public:
		void SetUp() override
		{
			PLP_SelectionTest::SetUp();
			if (HasFatalFailure())
				return;
			PLP_LoadIngameGuis(myRender, myFactory, myManager);
			if (HasFatalFailure())
				return;
			// (Those the demo's file holds by now, as the chat panel and the
			// score sheet, are its own.)
			for (const char* name : locExtraGuis)
				if (!myManager->GetGuiById(s32(QC_HashString(name))))
					myManager->AddGui(new QG_Gui(name));
			// A scripted keyboard; each action the tests use bound to a key of
			// its own (the action's id + 1).
			QI_InputDInput::SetSource(&mySource);
			mySource.AddKeyboard();
			ASSERT_TRUE(QI_InputDInput::Create(FakeWindow()));
			myControls.ResetToDefaults();
			for (s32 action : locBoundActions)
				(void)myControls.SetMapping(action, false, 0, action + 1, PLCO_ControllerOptions::KIND_BUTTON_DOWN);
			myControls.SetReady(true);
		}
		void TearDown() override
		{
			myHandler.reset();
			PLP_ReleaseIngameGuis(myManager);
			QI_Input::Destroy();
			QI_InputDInput::SetSource(nullptr);
			QI_Time::ourCurrentTime = 0.0f;
			PLP_SelectionTest::TearDown();
		}
		// A handler of its own (no view), single player unless asked.
		PLP_UIHandler& MakeHandler(bool aMultiplayerFlag = false, bool anAssaultFlag = false, bool aMultipauseFlag = false,
			const std::function<void(PLP_UIHandler::Setup&)>& aChange = {})
		{
			myHandler.reset();
			(void)myManager->DeactivateAllGuis();
			PLP_UIHandler::Setup setup;
			setup.myGuiManager = myManager.get();
			setup.myControls = &myControls;
			setup.mySelection = mySelection.get();
			setup.myGame = &myGame;
			setup.myGuiFlags = myGuiFlags;
			setup.myTangibleData = TangibleData();
			setup.myTextData = Ice::GetMember(PLCO_DataDirectory::GetInstance()->GetDataRoot(), "myPlayState.myPlayer", Ice::FAIL_SILENT);
			setup.myMultiplayerFlag = aMultiplayerFlag;
			setup.myAssaultFlag = anAssaultFlag;
			setup.myMultipauseFlag = aMultipauseFlag;
			if (aChange)
				aChange(setup);
			myHandler.reset(PLP_UIHandler::Create(setup));
			EXPECT_NE(myHandler, nullptr) << myLog.Joined();
			EXPECT_EQ(PLP_UIHandler::GetInstance(), myHandler.get());
			return *myHandler;
		}
		// The queued texts of the frame that read aText, and the last one.
		static size_t QueuedTexts(const char16_t* aText, QG_DrawCommand* aLastOut = nullptr)
		{
			const QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
			size_t count = 0;
			for (const QG_DrawCommand& command : drawer->GetQueuedCommands(false))
				if (command.myKind == QG_DrawCommand::KIND_TEXT && drawer->GetCommandText(command) == aText)
				{
					++count;
					if (aLastOut)
						*aLastOut = command;
				}
			return count;
		}
		// The demo's in-world interface settings.
		static const Ice* TangibleData()
		{
			return Ice::GetMember(PLCO_DataDirectory::GetInstance()->GetDataRoot(), "myPlayState.myPlayer.myTangibleUI", Ice::FAIL_SILENT);
		}
		// The shown screens, the demo's first, then the others, each in its
		// list's order.
		Screens Shown()
		{
			Screens shown;
			for (const char* name : locDemoGuis)
				if (myManager->FindActiveGui(s32(QC_HashString(name))))
					shown.push_back(name);
			for (const char* name : locExtraGuis)
				if (myManager->FindActiveGui(s32(QC_HashString(name))))
					shown.push_back(name);
			return shown;
		}
		void Show(const char* aName) { ASSERT_TRUE(myManager->ActivateGui(s32(QC_HashString(aName)), 0)) << aName; }
		bool IsBlocked(const char* aName)
		{
			const QG_Gui* gui = myManager->GetGuiById(s32(QC_HashString(aName)));
			return gui && gui->myInputSuspendedFlag;
		}
		// One frame of input: the listed actions' keys go down (or up) first.
		void Keys(std::initializer_list<s32> someActions, bool aDownFlag)
		{
			for (s32 action : someActions)
				mySource.Device(0).PushButton(action + 1, aDownFlag);
			// The input update steps the frame clock; the tests set it.
			const f32 now = QI_Time::ourCurrentTime;
			QI_Input::GetInstance()->Update();
			QI_Time::ourCurrentTime = now;
			myControls.Update();
			myHandler->HandleInput();
			EXPECT_TRUE(myHandler->Update());
		}
		// A frame with the keys down, then one with them up.
		void Press(std::initializer_list<s32> someActions)
		{
			Keys(someActions, true);
			Keys(someActions, false);
		}
		void Request(s32 aRequest)
		{
			myHandler->RequestLayout(aRequest);
			EXPECT_TRUE(myHandler->Update());
			EXPECT_EQ(myHandler->GetLayoutRequest(), PLP_UIHandler::LAYOUT_NONE);
		}
		std::vector<s32> Group(s32 anIndex) { return Ids(mySelection->GetStoredSelection(anIndex).mySelection.mySquads); }
		size_t CountCalls(const char* aName) const { return size_t(std::count(myGame.myCalls.begin(), myGame.myCalls.end(), aName)); }

		QR_RecordingRender myRender;
		FakeInputSource mySource;
		QG_Factory myFactory;
		std::unique_ptr<QG_Manager> myManager;
		PLCO_ControllerOptions myControls;
		bool myGuiFlags[3] = { true, true, false };
		std::unique_ptr<PLP_UIHandler> myHandler;
	};

	const Screens locPlaySingle = { "Combat", "MessageBox", "Singleplayer_Timer", "MiniMap", "GameChat", "GameEvents" };
}

// Every layout request from the play layout: the screens it leaves shown,
// in single player and in a multiplayer assault match where it differs.
TEST_F(PLP_UIHandlerTest, EachLayoutRequestShowsItsScreens)
{
	struct Case
	{
		s32 myRequest;
		bool myMultiplayerFlag;
		bool myAssaultFlag;
		std::function<void(PLP_UIHandlerTest&, PLP_UIHandler&)> myBefore;
		Screens myShown;
	};
	auto none = [](PLP_UIHandlerTest&, PLP_UIHandler&) {};
	const Screens playWithReinforcements = { "Combat", "MessageBox", "Singleplayer_Timer", "MiniMap", "Reinforcements_Menu",
		"GameChat", "GameEvents" };
	const Screens playWithTeam = { "Combat", "MessageBox", "Singleplayer_Timer", "MiniMap", "GameChat", "GameEvents", "Team" };
	const Screens playAssault = { "Combat", "MessageBox", "Singleplayer_Timer", "MiniMap", "AssaultBar", "GameChat", "GameEvents" };
	const Case cases[] = {
		{ 1, false, false, none, locPlaySingle },
		{ 1, true, true, none, playAssault },
		{ 2, false, false, none, { "MissionEnd" } },
		{ 2, true, false, none, { "GameEnd", "GameChat", "GameEvents" } },
		{ 3, false, false, none, { "GameEndCameraFreedom" } },
		{ 4, false, false, none, locPlaySingle },
		{ 4, true, true, none, { "Summary", "GameChat" } },
		{ 5, false, false, none,
			{ "Combat", "MessageBox", "Singleplayer_Timer", "MiniMap", "MatchMode_AssaultRound2", "GameChat", "GameEvents" } },
		{ 6, false, false, none, { "MessageBox" } },
		{ 7, true, false, none, { "GameChat", "SelectTeam" } },
		{ 8, true, false, none, { "GameChat", "SelectRole" } },
		{ 9, false, false, none, playWithReinforcements },
		{ 9, true, true, [](PLP_UIHandlerTest& t, PLP_UIHandler&) { t.Show("Summary"); },
			{ "Combat", "MessageBox", "Singleplayer_Timer", "MiniMap", "Summary", "AssaultBar", "GameChat", "GameEvents" } },
		{ 10, false, false, [](PLP_UIHandlerTest& t, PLP_UIHandler&) { t.Request(9); }, locPlaySingle },
		{ 11, false, false, [](PLP_UIHandlerTest& t, PLP_UIHandler&) { t.Request(9); }, playWithTeam },
		{ 12, false, false, [](PLP_UIHandlerTest& t, PLP_UIHandler&) { t.Request(11); }, locPlaySingle },
		{ 13, false, false, none, { "Ingame_Main" } },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "request " << c.myRequest << (c.myMultiplayerFlag ? " multiplayer" : ""));
		PLP_UIHandler& handler = MakeHandler(c.myMultiplayerFlag, c.myAssaultFlag);
		(void)myManager->DeactivateAllGuis();
		Request(PLP_UIHandler::LAYOUT_PLAY);
		c.myBefore(*this, handler);
		Request(c.myRequest);
		EXPECT_EQ(Shown(), c.myShown);
	}
}

// The flags the layouts leave: the play layout closes chat and menus, the
// in-game menu marks the GUI flags, a paused match's play layout keeps every
// GUI blocked, a team change that is not left asks its question in place of
// the team choice, and the reinforcements menu shown or remembered (before
// the strategic map) comes back with the play layout.
TEST_F(PLP_UIHandlerTest, LayoutsSetTheirFlags)
{
	PLP_UIHandler& handler = MakeHandler(true);
	handler.SetChatMode(PLP_UIHandler::CHAT_TEAM);
	Request(PLP_UIHandler::LAYOUT_INGAME_MENU);
	EXPECT_TRUE(handler.IsIngameMenuOpen());
	EXPECT_TRUE(myGuiFlags[PLP_UIHandler::GUI_FLAG_INGAME_MENU]);
	EXPECT_FALSE(handler.IsPlayLayout());
	Request(PLP_UIHandler::LAYOUT_PLAY);
	EXPECT_FALSE(handler.IsIngameMenuOpen());
	EXPECT_FALSE(myGuiFlags[PLP_UIHandler::GUI_FLAG_INGAME_MENU]);
	EXPECT_TRUE(handler.IsPlayLayout());
	EXPECT_EQ(handler.GetChatMode(), PLP_UIHandler::CHAT_CLOSED);

	handler.OnPauseStarted();
	Request(PLP_UIHandler::LAYOUT_PLAY);
	EXPECT_TRUE(IsBlocked("Combat"));
	handler.OnPauseEnded();
	EXPECT_FALSE(IsBlocked("Combat"));

	handler.SetNoTeamChangeLeft(true);
	Request(PLP_UIHandler::LAYOUT_TEAM);
	EXPECT_TRUE(handler.WasNoTeamChangeQuestionAsked());
	EXPECT_EQ(Shown(), Screens({ "Combat", "MessageBox", "Singleplayer_Timer", "MiniMap", "GameChat", "GameEvents" }));

	Show("Reinforcements_Menu");
	Request(PLP_UIHandler::LAYOUT_PLAY);
	EXPECT_TRUE(myManager->FindActiveGui(s32(QC_HashString("Reinforcements_Menu"))));
	// Remembered before the strategic map took the screen, the menu comes
	// back with the play layout, and is forgotten once restored.
	handler.RememberOpenMenus();
	(void)myManager->DeactivateGui(s32(QC_HashString("Reinforcements_Menu")));
	Request(PLP_UIHandler::LAYOUT_PLAY);
	EXPECT_TRUE(myManager->FindActiveGui(s32(QC_HashString("Reinforcements_Menu"))));
	handler.RestoreOpenMenus();
	(void)myManager->DeactivateGui(s32(QC_HashString("Reinforcements_Menu")));
	Request(PLP_UIHandler::LAYOUT_PLAY);
	EXPECT_FALSE(myManager->FindActiveGui(s32(QC_HashString("Reinforcements_Menu"))));
	// Assault round 2 without a team asks the team choice.
	PLP_UIHandler& fresh = MakeHandler(true);
	EXPECT_FALSE(fresh.HasJoinedTeam());
	Request(PLP_UIHandler::LAYOUT_ASSAULT_ROUND_2);
	EXPECT_TRUE(fresh.IsAssaultRound2());
	EXPECT_EQ(Shown(), Screens({ "GameChat", "SelectTeam" }));
}

// The play layout keeps the HUD; under the producer's screen the producer
// owns the layout and the HUD goes.
TEST_F(PLP_UIHandlerTest, ThePlayLayoutKeepsTheHudUnlessTheProducerScreenShows)
{
	MakeHandler();
	Request(PLP_UIHandler::LAYOUT_PLAY);
	EXPECT_TRUE(myManager->FindActiveGui(s32(QC_HashString("Combat"))));
	EXPECT_TRUE(myManager->FindActiveGui(s32(QC_HashString("MiniMap"))));
	myManager->AddGui(new QG_Gui("Producer"));
	Request(PLP_UIHandler::LAYOUT_PLAY);
	EXPECT_TRUE(myManager->FindActiveGui(s32(QC_HashString("Producer"))));
	EXPECT_FALSE(myManager->FindActiveGui(s32(QC_HashString("Combat"))));
	EXPECT_FALSE(myManager->FindActiveGui(s32(QC_HashString("MiniMap"))));
}

// A replay's play layout keeps its transport bar: the view opens the bar
// as the replay starts and asks for the play layout, which deactivates every
// screen first. A match that is no replay shows no bar, nor does a
// benchmark's replay, whose speed is the benchmark's.
TEST_F(PLP_UIHandlerTest, AReplaysPlayLayoutKeepsItsTransportBar)
{
	const s32 bar = s32(QC_HashString("ReplayControl"));
	if (!myManager->GetGuiById(bar))
		myManager->AddGui(new QG_Gui("ReplayControl"));
	const struct
	{
		const char* myCase;
		bool myReplayFlag;
		bool myBenchmarkFlag;
		bool myBarFlag;
	} cases[] = {
		{ "a replay", true, false, true },
		{ "a match", false, false, false },
		{ "a benchmark's replay", true, true, false },
	};
	for (const auto& entry : cases)
	{
		SCOPED_TRACE(entry.myCase);
		MakeHandler(true, false, false, [&entry](PLP_UIHandler::Setup& aSetup) {
			aSetup.myReplayFlag = entry.myReplayFlag;
			aSetup.myBenchmarkFlag = entry.myBenchmarkFlag;
		});
		if (entry.myReplayFlag)
			Show("ReplayControl");
		Request(PLP_UIHandler::LAYOUT_PLAY);
		EXPECT_EQ(myManager->FindActiveGui(bar), entry.myBarFlag);
		EXPECT_TRUE(myManager->FindActiveGui(s32(QC_HashString("Combat"))));
	}
}

// The escape key: the first branch of the chain that applies, one case a
// branch, each from the play layout.
TEST_F(PLP_UIHandlerTest, TheEscapeKeyTakesTheFirstBranchThatApplies)
{
	struct Case
	{
		const char* myName;
		bool myMultiplayerFlag;
		std::function<void(PLP_UIHandlerTest&, PLP_UIHandler&)> mySetUp;
		std::function<void(PLP_UIHandlerTest&, PLP_UIHandler&)> myCheck;
	};
	auto shown = [](PLP_UIHandlerTest& t, const char* aName) { return t.myManager->FindActiveGui(s32(QC_HashString(aName))); };
	const Case cases[] = {
		{ "1 the GUI is hidden", false, [](PLP_UIHandlerTest&, PLP_UIHandler& h) { h.ToggleGuiDrawing(); },
			[](PLP_UIHandlerTest& t, PLP_UIHandler& h) {
				EXPECT_TRUE(h.IsGuiShown());
				EXPECT_TRUE(t.myGuiFlags[PLP_UIHandler::GUI_FLAG_TOGGLED_ON]);
				EXPECT_EQ(h.GetLayoutRequest(), PLP_UIHandler::LAYOUT_NONE);
			} },
		{ "2 the camera-position screen", false, [](PLP_UIHandlerTest& t, PLP_UIHandler&) { t.Show("CamPosDebugInfo"); },
			[&](PLP_UIHandlerTest& t, PLP_UIHandler&) { EXPECT_FALSE(shown(t, "CamPosDebugInfo")); } },
		{ "3 a request being placed", false,
			[](PLP_UIHandlerTest&, PLP_UIHandler& h) { h.ForceOrderMode(PLP_UIHandler::ORDER_REQUEST); },
			[](PLP_UIHandlerTest&, PLP_UIHandler& h) { EXPECT_EQ(h.GetOrderMode(), PLP_UIHandler::ORDER_NONE); } },
		{ "4 an online pop-up", false, [](PLP_UIHandlerTest& t, PLP_UIHandler&) { t.Show("VornholdAbuseReport"); },
			[&](PLP_UIHandlerTest& t, PLP_UIHandler&) { EXPECT_FALSE(shown(t, "VornholdAbuseReport")); } },
		{ "5 the in-game menu (single player)", false,
			[](PLP_UIHandlerTest& t, PLP_UIHandler&) { t.Request(PLP_UIHandler::LAYOUT_INGAME_MENU); },
			[](PLP_UIHandlerTest& t, PLP_UIHandler& h) {
				EXPECT_FALSE(h.IsIngameMenuOpen());
				EXPECT_EQ(t.CountCalls("SetPauseState"), 1u) << "unpaused";
				EXPECT_EQ(h.GetLayoutRequest(), PLP_UIHandler::LAYOUT_PLAY);
			} },
		{ "5 the in-game menu before a team is joined", true,
			[](PLP_UIHandlerTest& t, PLP_UIHandler&) { t.Request(PLP_UIHandler::LAYOUT_INGAME_MENU); },
			[](PLP_UIHandlerTest&, PLP_UIHandler& h) { EXPECT_EQ(h.GetLayoutRequest(), PLP_UIHandler::LAYOUT_TEAM); } },
		{ "5 the in-game menu after the match", true,
			[](PLP_UIHandlerTest& t, PLP_UIHandler& h) {
				t.Request(PLP_UIHandler::LAYOUT_INGAME_MENU);
				h.SetMatchEnded(true);
			},
			[](PLP_UIHandlerTest&, PLP_UIHandler& h) { EXPECT_EQ(h.GetLayoutRequest(), PLP_UIHandler::LAYOUT_GAME_END); } },
		// 6: no benchmark or direct fire runs in these tests.
		{ "7 the strategic map over a set drop zone", false,
			[](PLP_UIHandlerTest& t, PLP_UIHandler& h) {
				t.Show("MegaMap");
				h.SetHasSetDropZone(true);
				h.ForceOrderMode(PLP_UIHandler::ORDER_DROP_ZONE);
			},
			[&](PLP_UIHandlerTest& t, PLP_UIHandler& h) {
				EXPECT_FALSE(shown(t, "MegaMap"));
				EXPECT_EQ(h.GetOrderMode(), PLP_UIHandler::ORDER_DROP_ZONE) << "the drop-zone branch comes later";
			} },
		{ "8 a drop zone being placed", false,
			[](PLP_UIHandlerTest&, PLP_UIHandler& h) {
				h.SetHasSetDropZone(true);
				h.ForceOrderMode(PLP_UIHandler::ORDER_DROP_ZONE);
			},
			[](PLP_UIHandlerTest&, PLP_UIHandler& h) {
				EXPECT_EQ(h.GetOrderMode(), PLP_UIHandler::ORDER_NONE);
				EXPECT_FALSE(h.HasSetDropZone());
				EXPECT_EQ(h.GetLayoutRequest(), PLP_UIHandler::LAYOUT_PLAY);
			} },
		{ "9 chat", false, [](PLP_UIHandlerTest&, PLP_UIHandler& h) { h.SetChatMode(PLP_UIHandler::CHAT_ALL); },
			[](PLP_UIHandlerTest& t, PLP_UIHandler& h) {
				EXPECT_EQ(h.GetChatMode(), PLP_UIHandler::CHAT_CLOSED);
				EXPECT_EQ(t.CountCalls("SetPauseState"), 0u);
			} },
		{ "10 the role choice is done", false,
			[](PLP_UIHandlerTest& t, PLP_UIHandler& h) {
				t.Show("SelectRole");
				h.SetHasSetDropZone(true);
			},
			[](PLP_UIHandlerTest&, PLP_UIHandler& h) { EXPECT_EQ(h.GetLayoutRequest(), PLP_UIHandler::LAYOUT_PLAY); } },
		{ "11 a full-screen tip", false,
			[](PLP_UIHandlerTest& t, PLP_UIHandler&) {
				t.Show("FullscreenTipText");
				t.Show("Reinforcements_Menu");
			},
			[&](PLP_UIHandlerTest& t, PLP_UIHandler&) {
				EXPECT_FALSE(shown(t, "FullscreenTipText"));
				EXPECT_TRUE(shown(t, "Reinforcements_Menu")) << "only the first closes";
			} },
		{ "12 a tactical aid being aimed", false,
			[](PLP_UIHandlerTest& t, PLP_UIHandler& h) {
				h.SetTacticalAidTargeting(true);
				h.ForceOrderMode(PLP_UIHandler::ORDER_ATTACK);
				t.Show("TacticalAids");
			},
			[&](PLP_UIHandlerTest& t, PLP_UIHandler& h) {
				EXPECT_EQ(h.GetOrderMode(), PLP_UIHandler::ORDER_NONE);
				EXPECT_FALSE(h.IsTacticalAidTargeting());
				EXPECT_TRUE(shown(t, "TacticalAids"));
			} },
		{ "13 the tactical aids", false, [](PLP_UIHandlerTest& t, PLP_UIHandler&) { t.Show("TacticalAids"); },
			[&](PLP_UIHandlerTest& t, PLP_UIHandler&) { EXPECT_FALSE(shown(t, "TacticalAids")); } },
		{ "13 the save-replay screen", false, [](PLP_UIHandlerTest& t, PLP_UIHandler&) { t.Show("SaveReplay"); },
			[&](PLP_UIHandlerTest& t, PLP_UIHandler&) { EXPECT_FALSE(shown(t, "SaveReplay")); } },
		{ "14 the strategic map", false, [](PLP_UIHandlerTest& t, PLP_UIHandler&) { t.Show("MegaMap"); },
			[&](PLP_UIHandlerTest& t, PLP_UIHandler&) { EXPECT_FALSE(shown(t, "MegaMap")); } },
		{ "15 an order mode", false, [](PLP_UIHandlerTest&, PLP_UIHandler& h) { h.ForceOrderMode(PLP_UIHandler::ORDER_MOVE); },
			[](PLP_UIHandlerTest&, PLP_UIHandler& h) {
				EXPECT_EQ(h.GetOrderMode(), PLP_UIHandler::ORDER_NONE);
				EXPECT_EQ(h.GetLayoutRequest(), PLP_UIHandler::LAYOUT_NONE);
			} },
		{ "16 the in-game menu opens (single player)", false, [](PLP_UIHandlerTest&, PLP_UIHandler&) {},
			[](PLP_UIHandlerTest& t, PLP_UIHandler& h) {
				EXPECT_EQ(h.GetLayoutRequest(), PLP_UIHandler::LAYOUT_INGAME_MENU);
				EXPECT_EQ(t.CountCalls("SetPauseState"), 1u) << "paused";
			} },
		{ "16 the in-game menu opens (multiplayer)", true, [](PLP_UIHandlerTest& t, PLP_UIHandler&) { t.Show("Summary"); },
			[&](PLP_UIHandlerTest& t, PLP_UIHandler& h) {
				EXPECT_EQ(h.GetLayoutRequest(), PLP_UIHandler::LAYOUT_INGAME_MENU);
				EXPECT_FALSE(shown(t, "Summary"));
				EXPECT_EQ(t.CountCalls("SetPauseState"), 0u);
			} },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		PLP_UIHandler& handler = MakeHandler(c.myMultiplayerFlag);
		Request(PLP_UIHandler::LAYOUT_PLAY);
		c.mySetUp(*this, handler);
		myGame.myCalls.clear();
		// The escape key itself, without the frame's update (which would
		// carry out the request).
		mySource.Device(0).PushButton(Actions::CLOSE_OR_SKIP + 1, true);
		QI_Input::GetInstance()->Update();
		myControls.Update();
		handler.HandleInput();
		c.myCheck(*this, handler);
		mySource.Device(0).PushButton(Actions::CLOSE_OR_SKIP + 1, false);
		QI_Input::GetInstance()->Update();
	}
}

// A screen that used the escape key walks the chain as the key does; the
// key with the GUI hidden only shows the GUI again.
TEST_F(PLP_UIHandlerTest, AScreensEscapeWalksTheChainOnce)
{
	PLP_UIHandler& handler = MakeHandler();
	Request(PLP_UIHandler::LAYOUT_PLAY);
	handler.ForceOrderMode(PLP_UIHandler::ORDER_MOVE);
	handler.ConsumeEscape();
	myControls.Update();
	handler.HandleInput();
	EXPECT_EQ(handler.GetOrderMode(), PLP_UIHandler::ORDER_NONE);
	myControls.Update();
	handler.HandleInput();
	EXPECT_EQ(handler.GetLayoutRequest(), PLP_UIHandler::LAYOUT_NONE) << "taken and cleared";
}

// SetOrderMode for every mode, over the local player's squads: entered when
// a selected squad's first unit allows it (a rifle squad attacks and moves,
// a truck moves, a repairer repairs), never for 2 and 11, carried out at once
// for 5 (the truck unloads; never a mode); 13 only with a drop zone and a
// ready spawner (no view here: never); the modes above 13 always. An
// entered mode blocks every GUI but the order screens. Another player's
// transport takes the orders only while it carries the player's own units.
TEST_F(PLP_UIHandlerTest, SetOrderModeEntersWhatTheSelectionAllows)
{
	ASSERT_NE(Squad(1, "pierRifles", 100.0f), nullptr);
	ASSERT_NE(Squad(2, "tideRunner", 120.0f), nullptr);
	ASSERT_NE(Squad(3, "pierRifles", 140.0f), nullptr);
	ASSERT_NE(Squad(4, "pierRifles", 160.0f, 200.0f, 1, myOther), nullptr);
	myTable->GetUnit(mySquads.GetSquad(3)->GetMemberId(0))->myIsRepairerFlag = true;
	ASSERT_NE(myTable->GetUnit(mySquads.GetSquad(2)->GetMemberId(0))->GetContainer(), nullptr) << "the truck carries";
	// Another player's trucks: one carries the player's own rifles.
	ASSERT_NE(Squad(5, "tideRunner", 180.0f, 200.0f, 1, myOther), nullptr);
	ASSERT_NE(Squad(6, "pierRifles", 180.0f, 210.0f), nullptr);
	ASSERT_NE(Squad(7, "tideRunner", 190.0f, 200.0f, 1, myOther), nullptr);
	ASSERT_TRUE(myRelations.AddRelation(2, mySquads.GetSquad(5)->GetMemberId(0), mySquads.GetSquad(6)->GetMemberId(0)));
	struct Case
	{
		s32 myMode;
		std::vector<s32> mySquads;
		s32 myResult;
	};
	const s32 none = PLP_UIHandler::ORDER_NONE;
	const Case cases[] = {
		{ 1, { 1 }, 1 },
		{ 1, { 4 }, none }, // another player's squad
		{ 2, { 1, 2, 3 }, none },
		{ 3, { 1 }, 3 },
		{ 3, { 2 }, 3 },
		{ 4, { 2 }, 4 },
		{ 5, { 1, 2 }, none },
		{ 5, { 5 }, none }, // another player's truck with the player's rifles unloads
		{ 3, { 5 }, 3 },
		{ 3, { 7 }, none }, // another player's truck without them
		{ 6, { 1 }, none },
		{ 6, { 1, 3 }, 6 },
		{ 7, { 1 }, 7 },
		{ 8, { 1 }, 8 },
		{ 11, { 1, 2, 3 }, none },
		{ 12, { 1, 2, 3 }, none }, // no bridge layer
		{ 13, { 1 }, none },
		{ 14, {}, 14 },
		{ 15, {}, 15 },
		{ 16, {}, 16 },
		{ 17, {}, 17 },
		{ 18, {}, 18 },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "mode " << c.myMode << " squads " << c.mySquads.size());
		mySelection->Clear();
		for (s32 id : c.mySquads)
			mySelection->SelectSquad(mySquads.GetSquad(id), false, false);
		PLP_UIHandler& handler = MakeHandler();
		Request(PLP_UIHandler::LAYOUT_PLAY);
		myGame.Forget();
		handler.SetOrderMode(c.myMode);
		EXPECT_EQ(handler.GetOrderMode(), c.myResult);
		EXPECT_EQ(CountCalls("ContainerUnloadAll"), c.myMode == 5 ? 1u : 0u);
		const bool enteredFlag = c.myResult != none;
		EXPECT_EQ(handler.AreGuisInputBlocked(), enteredFlag);
		EXPECT_EQ(IsBlocked("Singleplayer_Timer"), enteredFlag);
		EXPECT_FALSE(IsBlocked("Combat"));
		EXPECT_FALSE(IsBlocked("OrderPalette"));
	}
	// Leaving: ClearOrderMode unblocks at once, the next update completes it
	// (the stack mode ends there).
	mySelection->SelectSquad(mySquads.GetSquad(1), false, false);
	PLP_UIHandler& handler = MakeHandler();
	handler.SetOrderMode(PLP_UIHandler::ORDER_STACK);
	EXPECT_EQ(handler.GetOrderMode(), PLP_UIHandler::ORDER_STACK);
	handler.ClearOrderMode();
	EXPECT_FALSE(IsBlocked("Singleplayer_Timer"));
	EXPECT_TRUE(handler.Update());
	EXPECT_EQ(handler.GetOrderMode(), PLP_UIHandler::ORDER_NONE);
	EXPECT_FALSE(handler.AreGuisInputBlocked());
}

// The order keys: a key-held mode lasts while its key does and ends when it
// is released; a selection that allows nothing enters nothing.
TEST_F(PLP_UIHandlerTest, KeyHeldModesEndWithTheirKey)
{
	ASSERT_NE(Squad(2, "tideRunner", 120.0f), nullptr);
	mySelection->SelectSquad(mySquads.GetSquad(2), false, false);
	PLP_UIHandler& handler = MakeHandler();
	Request(PLP_UIHandler::LAYOUT_PLAY);
	Keys({ Actions::MOVE }, true);
	EXPECT_EQ(handler.GetOrderMode(), PLP_UIHandler::ORDER_MOVE);
	EXPECT_TRUE(handler.IsOrderModeByKey());
	Keys({}, true);
	EXPECT_EQ(handler.GetOrderMode(), PLP_UIHandler::ORDER_MOVE) << "held";
	Keys({ Actions::MOVE }, false);
	EXPECT_EQ(handler.GetOrderMode(), PLP_UIHandler::ORDER_NONE);
	EXPECT_FALSE(handler.IsOrderModeByKey());
	myGame.Forget();
	Press({ Actions::STOP_UNITS });
	EXPECT_EQ(CountCalls("StopSquad") + CountCalls("Stop"), 1u);
}

// The reinforcements key opens and closes the reinforcements menu through
// its layouts; the tactical-aid key shows its screen in place of it.
TEST_F(PLP_UIHandlerTest, ScreenKeysAskTheirLayouts)
{
	MakeHandler();
	Request(PLP_UIHandler::LAYOUT_PLAY);
	auto shown = [this](const char* aName) { return myManager->FindActiveGui(s32(QC_HashString(aName))); };
	Press({ Actions::REINFORCEMENTS });
	EXPECT_TRUE(shown("Reinforcements_Menu"));
	EXPECT_EQ(CountCalls("PlayerAction"), 1u) << "REINFORCEMENTS_SCREEN_PRESSED";
	Press({ Actions::TACTICAL_AID });
	EXPECT_TRUE(shown("TacticalAids"));
	EXPECT_FALSE(shown("Reinforcements_Menu"));
	Press({ Actions::TACTICAL_AID });
	EXPECT_FALSE(shown("TacticalAids"));
	Press({ Actions::REINFORCEMENTS });
	Press({ Actions::REINFORCEMENTS });
	EXPECT_FALSE(shown("Reinforcements_Menu"));
}

// The change-faction key brings the side choice in a multiplayer match, to
// a player on no team yet as to one playing; single player has none.
TEST_F(PLP_UIHandlerTest, TheChangeFactionKeyBringsTheSideChoiceAlsoBeforeATeam)
{
	const struct
	{
		const char* myName;
		bool myMultiplayerFlag;
		bool myPlayingFlag;
		bool mySideChoiceFlag;
	} cases[] = {
		{ "multiplayer, on no team yet", true, false, true },
		{ "multiplayer, on a team with a role", true, true, true },
		{ "single player", false, true, false },
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.myName);
		PLP_UIHandler& handler = MakeHandler(c.myMultiplayerFlag);
		if (c.myPlayingFlag)
		{
			handler.SetTeamJoined();
			handler.SetRoleChosen();
		}
		Request(PLP_UIHandler::LAYOUT_PLAY);
		Press({ Actions::CHANGE_FACTION });
		EXPECT_EQ(myManager->FindActiveGui(s32(QC_HashString("SelectTeam"))), c.mySideChoiceFlag) << Shown().size();
		EXPECT_EQ(myManager->FindActiveGui(s32(QC_HashString("Combat"))), !c.mySideChoiceFlag);
	}
}

// The group keys: the store modifier with a digit stores the selection as
// that group; the digit recalls it; a second press within 0.5 s moves the
// camera to it, a third starts over with a selection; a press after the
// window selects again; an empty group changes nothing.
TEST_F(PLP_UIHandlerTest, GroupKeysStoreRecallAndFocus)
{
	for (s32 id : { 2, 4, 5, 9 })
		ASSERT_NE(Squad(id, "pierRifles", 100.0f + f32(id) * 10.0f), nullptr);
	PLP_UIHandler& handler = MakeHandler();
	Request(PLP_UIHandler::LAYOUT_PLAY);
	mySelection->SelectSquad(mySquads.GetSquad(4), false, false);
	mySelection->SelectSquad(mySquads.GetSquad(9), false, false);
	myGame.Forget();
	Press({ Actions::CREATE_SQUAD_MODIFIER, Actions::SELECT_SQUAD_0 });
	EXPECT_EQ(Group(0), (std::vector<s32>{ 4, 9 }));
	EXPECT_EQ(mySelection->GetStoredSelection(0).myFormation, mySelection->GetFormationKind());
	EXPECT_EQ(handler.GetCurrentGroup(), 1);
	EXPECT_EQ(CountCalls("PlayerAction"), 1u) << "COMPANY_CREATED";

	mySelection->Clear();
	mySelection->SelectSquad(mySquads.GetSquad(2), false, false);
	handler.ClearCurrentGroup();
	QI_Time::ourCurrentTime = 200.0f;
	Press({ Actions::SELECT_SQUAD_0 });
	EXPECT_EQ(Selected(), (std::vector<s32>{ 4, 9 })) << "recalled, replacing";
	EXPECT_EQ(handler.GetCurrentGroup(), 1);
	EXPECT_EQ(handler.GetCameraFocusCount(), 0u);
	QI_Time::ourCurrentTime = 200.4f;
	Press({ Actions::SELECT_SQUAD_0 });
	EXPECT_EQ(handler.GetCameraFocusCount(), 1u) << "double press";
	QI_Time::ourCurrentTime = 200.45f;
	mySelection->Clear();
	Press({ Actions::SELECT_SQUAD_0 });
	EXPECT_EQ(handler.GetCameraFocusCount(), 1u) << "a third press selects";
	EXPECT_EQ(Selected(), (std::vector<s32>{ 4, 9 }));
	QI_Time::ourCurrentTime = 201.0f;
	Press({ Actions::SELECT_SQUAD_0 });
	EXPECT_EQ(handler.GetCameraFocusCount(), 1u) << "past the window";

	// Adding with the stack modifier; an empty group changes nothing.
	QI_Time::ourCurrentTime = 205.0f;
	mySelection->Clear();
	mySelection->SelectSquad(mySquads.GetSquad(5), false, false);
	Press({ Actions::STACK_MODIFIER, Actions::SELECT_SQUAD_0 });
	EXPECT_EQ(Selected(), (std::vector<s32>{ 5, 4, 9 }));
	Press({ Actions::SELECT_SQUAD_9 });
	EXPECT_EQ(Selected(), (std::vector<s32>{ 5, 4, 9 }));
	EXPECT_EQ(handler.GetCurrentGroup(), 1);
	// Storing needs a selection of the player's own.
	mySelection->Clear();
	Press({ Actions::CREATE_SQUAD_MODIFIER, Actions::SELECT_SQUAD_0 });
	EXPECT_EQ(Group(0), (std::vector<s32>{ 4, 9 }));
	// A group whose squad went to another player recalls without it.
	mySquads.GetSquad(9)->GetMemberUnit(0)->myOwner = myOther;
	QI_Time::ourCurrentTime = 210.0f;
	Press({ Actions::SELECT_SQUAD_0 });
	EXPECT_EQ(Selected(), (std::vector<s32>{ 4 }));
}

// The pause key pauses a single-player match, and a multiplayer match only
// with "multipause"; never without the renderer's pause mode or while it is
// on; the paused match's text follows the same option.
TEST_F(PLP_UIHandlerTest, ThePauseKeyFollowsTheMultipauseOption)
{
	struct Case
	{
		bool myMultiplayerFlag;
		bool myMultipauseFlag;
		size_t myPauses;
	};
	const Case cases[] = { { false, false, 1 }, { true, false, 0 }, { true, true, 1 } };
	bool freeze = false;
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.myMultiplayerFlag << c.myMultipauseFlag);
		PLP_UIHandler& handler = MakeHandler(c.myMultiplayerFlag, false, c.myMultipauseFlag);
		Request(PLP_UIHandler::LAYOUT_PLAY);
		myGame.myCalls.clear();
		Press({ Actions::PAUSE });
		EXPECT_EQ(CountCalls("SetPauseState"), 0u) << "no pause mode";
		{
			PL3D_PauseMode pause(&freeze);
			Press({ Actions::PAUSE });
			EXPECT_EQ(CountCalls("SetPauseState"), c.myPauses);
		}
		handler.OnPauseStarted();
		const size_t before = QueuedTexts(u"Game paused");
		handler.Render();
		EXPECT_EQ(QueuedTexts(u"Game paused"), before) << "the text lies over the GUIs, queued after them";
		handler.RenderOverGuis();
		handler.RenderOverGuis();
		EXPECT_EQ(handler.IsPauseTextShown(), c.myPauses == 1);
		QG_DrawCommand text;
		ASSERT_EQ(QueuedTexts(u"Game paused", &text), before + c.myPauses);
		if (c.myPauses == 1)
		{
			// Centred at the top of the screen.
			EXPECT_NEAR(text.myRect[0] + text.myRect[2], 1.0f, 1e-4f);
			EXPECT_LT(text.myRect[0], text.myRect[2]);
			EXPECT_EQ(text.myRect[1], 0.0f);
		}
		handler.OnPauseEnded();
		handler.Render();
		handler.RenderOverGuis();
		EXPECT_FALSE(handler.IsPauseTextShown());
		EXPECT_EQ(QueuedTexts(u"Game paused"), before + c.myPauses);
	}
}

// The pause blocks every GUI (not under the in-game menu) and its end
// unblocks them and asks the game end after a finished match.
TEST_F(PLP_UIHandlerTest, ThePauseBlocksTheScreens)
{
	PLP_UIHandler& handler = MakeHandler();
	Request(PLP_UIHandler::LAYOUT_PLAY);
	handler.OnPauseStarted();
	EXPECT_TRUE(IsBlocked("Combat"));
	EXPECT_TRUE(handler.IsPaused());
	handler.SetMatchEnded(true);
	handler.OnPauseEnded();
	EXPECT_FALSE(IsBlocked("Combat"));
	EXPECT_EQ(handler.GetLayoutRequest(), PLP_UIHandler::LAYOUT_GAME_END);
	Request(PLP_UIHandler::LAYOUT_INGAME_MENU);
	handler.OnPauseStarted();
	EXPECT_FALSE(IsBlocked("Ingame_Main")) << "the in-game menu keeps its input";
}

// The ability keys over engineer squads (their first offensive ability, the
// mine, takes a target): the offensive key held puts the handler
// in the target mode and its release leaves it; the defensive key enters its
// mode for a ready defensive ability and not for a processing one (which it
// deploys); a
// selection of riflemen (no abilities) changes nothing.
TEST_F(PLP_UIHandlerTest, TheAbilityKeysFollowTheSquadsAbilities)
{
	// The units get their ability parts as the view's units do.
	const auto factory = PLP_Unit::ourSpecialAbilityFactory;
	PLP_Unit::ourSpecialAbilityFactory = [](const Ice* anEntry, PLP_Unit& aUnit) -> PLP_UnitParasite* {
		return TVNP_SpecialAbility::Create(anEntry, aUnit);
	};
	ASSERT_NE(Squad(1, "dockEngineers", 100.0f), nullptr);
	ASSERT_NE(Squad(2, "pierRifles", 140.0f), nullptr);
	PLP_Unit::ourSpecialAbilityFactory = factory;
	TVNP_AbstractAbility::ourCommands = { &myGame, nullptr, {} };
	PLP_Unit* engineer = mySquads.GetSquad(1)->GetMemberUnit(0);
	auto* abilities = static_cast<TVNP_SpecialAbility*>(engineer->GetSpecialAbility());
	ASSERT_NE(abilities, nullptr);
	// The keys take the unit's first offensive and first defensive ability.
	TVNP_AbstractAbility* mine = nullptr;
	TVNP_AbstractAbility* digIn = nullptr;
	for (s32 i = 0; i < abilities->Count(); ++i)
	{
		TVNP_AbstractAbility*& first = abilities->GetAt(i)->IsDefensive() ? digIn : mine;
		if (!first)
			first = abilities->GetAt(i);
	}
	ASSERT_TRUE(digIn && mine);
	ASSERT_EQ(mine, abilities->Find(QC_HashString("harborMine")));
	ASSERT_FALSE(mine->NeedsNoTarget());
	PLP_UIHandler& handler = MakeHandler();
	Request(PLP_UIHandler::LAYOUT_PLAY);

	// Riflemen only: nothing.
	mySelection->SelectSquad(mySquads.GetSquad(2), false, false);
	myGame.Forget();
	Press({ Actions::OFFENSIVE_RECHARGABLE });
	Press({ Actions::DEFENSIVE_RECHARGABLE });
	EXPECT_EQ(handler.GetOrderMode(), PLP_UIHandler::ORDER_NONE);
	EXPECT_EQ(myGame.myActions, std::vector<u32>{ PLP_UIHandler::ACTION_CLICKED_SPECIAL_ABILITY }) << "the release's report";

	mySelection->Clear();
	mySelection->SetActiveUnitType(nullptr);
	mySelection->SelectSquad(mySquads.GetSquad(1), false, false);
	mine->Enable();
	Keys({ Actions::OFFENSIVE_RECHARGABLE }, true);
	EXPECT_EQ(handler.GetOrderMode(), PLP_UIHandler::ORDER_OFFENSIVE_ABILITY);
	Keys({ Actions::OFFENSIVE_RECHARGABLE }, false);
	EXPECT_EQ(handler.GetOrderMode(), PLP_UIHandler::ORDER_NONE) << "the release leaves the mode";

	digIn->Enable();
	myGame.Forget();
	Press({ Actions::DEFENSIVE_RECHARGABLE });
	// Its mode's first frame uses an ability that needs no target and
	// leaves.
	ASSERT_TRUE(digIn->NeedsNoTarget());
	EXPECT_EQ(handler.GetOrderMode(), PLP_UIHandler::ORDER_NONE);
	// The game hears the click, then the selection's use of a (defensive)
	// ability.
	EXPECT_EQ(myGame.myActions, (std::vector<u32>{ PLP_UIHandler::ACTION_CLICKED_SPECIAL_ABILITY, 23, 40 }));
	// A processing one enters no mode (it is deployed).
	handler.ForceOrderMode(PLP_UIHandler::ORDER_NONE);
	digIn->StartProcessing(30.0f);
	myGame.Forget();
	Press({ Actions::DEFENSIVE_RECHARGABLE });
	EXPECT_EQ(handler.GetOrderMode(), PLP_UIHandler::ORDER_NONE);
	EXPECT_TRUE(myGame.myActions.empty());
	TVNP_AbstractAbility::ourCommands = {};
}

// A scripted camera takes the screen: the order mode ends, the selection
// empties, the message box layout is up and only the skip key counts (the
// cutscene skipped); giving it back restores the selection and asks the play
// layout.
TEST_F(PLP_UIHandlerTest, AScriptedCameraTakesTheInputUntilReleased)
{
	ASSERT_NE(Squad(1, "pierRifles", 100.0f), nullptr);
	mySelection->SelectSquad(mySquads.GetSquad(1), false, false);
	PLP_UIHandler& handler = MakeHandler();
	Request(PLP_UIHandler::LAYOUT_PLAY);
	handler.ForceOrderMode(PLP_UIHandler::ORDER_MOVE);
	handler.ResetInput();
	EXPECT_TRUE(handler.IsCinematic());
	EXPECT_EQ(handler.GetOrderMode(), PLP_UIHandler::ORDER_NONE);
	EXPECT_TRUE(mySelection->GetCurrentSelection().IsEmpty());
	EXPECT_EQ(Shown(), Screens({ "MessageBox" }));
	myGame.Forget();
	Press({ Actions::REINFORCEMENTS });
	EXPECT_EQ(Shown(), Screens({ "MessageBox" })) << "no other key counts";
	Press({ Actions::CLOSE_OR_SKIP });
	ASSERT_EQ(myGame.myActions.size(), 1u);
	EXPECT_EQ(myGame.myActions[0], PLP_UIHandler::ACTION_SKIP_CUTSCENE);
	handler.ReleaseScriptCamera();
	EXPECT_FALSE(handler.IsCinematic());
	EXPECT_EQ(Selected(), (std::vector<s32>{ 1 }));
	EXPECT_TRUE(handler.Update());
	EXPECT_EQ(Shown(), locPlaySingle);
}

// The observers are told in order; the first that fails stops the walk.
TEST_F(PLP_UIHandlerTest, AFailingObserverStopsTheAnnouncement)
{
	struct Counting : PLP_UIHandler::Observer
	{
		bool myResult = true;
		u32 myCalls = 0;
		bool OnUIHandlerChanged() override
		{
			++myCalls;
			return myResult;
		}
	};
	PLP_UIHandler& handler = MakeHandler();
	Counting first, failing, last;
	failing.myResult = false;
	handler.AddObserver(&first);
	handler.AddObserver(&failing);
	handler.AddObserver(&last);
	EXPECT_FALSE(handler.UpdateObservers());
	EXPECT_EQ(first.myCalls, 1u);
	EXPECT_EQ(failing.myCalls, 1u);
	EXPECT_EQ(last.myCalls, 0u);
	EXPECT_EQ(myLog.CountContaining("PL_UIHandler::UpdateObservers failed."), 1) << myLog.Joined();
	handler.RemoveObserver(&failing);
	EXPECT_TRUE(handler.UpdateObservers());
	EXPECT_EQ(last.myCalls, 1u);
}

// Without a GUI manager no handler is made (without key bindings it reads
// no keys); the destructor clears the
// process-wide pointer and draws the GUI again.
TEST_F(PLP_UIHandlerTest, CreateNeedsTheGuiManager)
{
	PLP_UIHandler::Setup setup;
	setup.myControls = &myControls;
	EXPECT_EQ(PLP_UIHandler::Create(setup), nullptr);
	EXPECT_EQ(PLP_UIHandler::GetInstance(), nullptr);
	PLP_UIHandler& handler = MakeHandler();
	handler.ToggleGuiDrawing();
	EXPECT_FALSE(myGuiFlags[PLP_UIHandler::GUI_FLAG_DRAWN]);
	myHandler.reset();
	EXPECT_TRUE(myGuiFlags[PLP_UIHandler::GUI_FLAG_DRAWN]);
	EXPECT_EQ(PLP_UIHandler::GetInstance(), nullptr);
}


// The handler draws with the GUI's drawer, or makes one from the tangible-UI
// node's skin; with neither no handler is made.
TEST_F(PLP_UIHandlerTest, InitTakesOrMakesTheDrawer)
{
	QG_GuiDrawer* guiDrawer = QG_GuiDrawer::GetInstance();
	ASSERT_NE(guiDrawer, nullptr) << "the GUI file's skin";
	EXPECT_EQ(MakeHandler().GetDrawer(), guiDrawer);
	myHandler.reset();

	QG_GuiDrawer::SetInstance(nullptr);
	PLP_UIHandler::Setup setup;
	setup.myGuiManager = myManager.get();
	setup.mySelection = mySelection.get();
	EXPECT_EQ(PLP_UIHandler::Create(setup), nullptr);
	EXPECT_TRUE(myLog.Contains("QG_GuiDrawer::Create(): failed to load")) << myLog.Joined();
	EXPECT_EQ(QG_GuiDrawer::GetInstance(), nullptr);
	PLP_UIHandler& handler = MakeHandler();
	ASSERT_NE(handler.GetDrawer(), nullptr) << "made from \"mySkinFile\"";
	EXPECT_NE(handler.GetDrawer(), guiDrawer);
	EXPECT_EQ(QG_GuiDrawer::GetInstance(), handler.GetDrawer());
	myHandler.reset();
	QG_GuiDrawer::Destroy();
	QG_GuiDrawer::SetInstance(guiDrawer);
}

// Init loads both teams' domination-bar models into the drawer and fails
// when one cannot be made; Render draws the local team's model left of the
// split at its share of the balance (an even balance without a view), the
// other right of it, a pixel of the overlay resolution apart, in the
// standing animation; nothing while the GUI is hidden.
TEST_F(PLP_UIHandlerTest, TheDominationBarSplitsAtTheBalance)
{
	PLP_UIHandler& handler = MakeHandler();
	ASSERT_GE(handler.GetDominationModel(0), 0);
	ASSERT_GE(handler.GetDominationModel(1), 0);
	EXPECT_NE(handler.GetDominationModel(0), handler.GetDominationModel(1));
	EXPECT_EQ(handler.GetDominationAnimation(), -1);
	auto models = []() {
		std::vector<QG_DrawCommand> found;
		for (const QG_DrawCommand& command : QG_GuiDrawer::GetInstance()->GetQueuedCommands(false))
			if (command.myKind == QG_DrawCommand::KIND_MODEL)
				found.push_back(command);
		return found;
	};
	const size_t before = models().size();
	handler.Render();
	const std::vector<QG_DrawCommand> drawn = models();
	ASSERT_EQ(drawn.size(), before + 2);
	const f32 split = 0.325f + (0.67f - 0.325f) * 0.5f;
	const f32 expected[2][4] = { { 0.325f, 0.005f, split - 1.0f / 1024.0f, 0.043f },
		{ split + 1.0f / 1024.0f, 0.005f, 0.67f, 0.043f } };
	for (s32 side = 0; side < 2; ++side)
		for (s32 i = 0; i < 4; ++i)
			EXPECT_NEAR(drawn[before + size_t(side)].myRect[i], expected[side][i], 1e-5f) << side << " " << i;
	EXPECT_EQ(handler.GetDominationAnimation(), 0) << "STND";
	handler.ToggleGuiDrawing();
	handler.Render();
	EXPECT_EQ(models().size(), before + 2) << "GUI hidden";

	// A team model that cannot be made fails Init.
	myHandler.reset();
	QG_GuiDrawer* guiDrawer = QG_GuiDrawer::GetInstance();
	QG_GuiDrawer::SetInstance(nullptr);
	QG_DrawerModel::ourGetModel = nullptr;
	PLP_UIHandler::Setup setup;
	setup.myGuiManager = myManager.get();
	setup.mySelection = mySelection.get();
	setup.myTangibleData = TangibleData();
	EXPECT_EQ(PLP_UIHandler::Create(setup), nullptr);
	EXPECT_EQ(PLP_UIHandler::GetInstance(), nullptr);
	QG_GuiDrawer::Destroy();
	QG_GuiDrawer::SetInstance(guiDrawer);
}

// The handler makes the in-world interface: without the tangible-UI node's
// marker files no handler is made; with them the interface lives as long as
// the handler.
TEST_F(PLP_UIHandlerTest, InitMakesTheInWorldInterfaceOrFails)
{
	PLP_UIHandler::Setup setup;
	setup.myGuiManager = myManager.get();
	setup.myControls = &myControls;
	setup.mySelection = mySelection.get();
	EXPECT_EQ(PLP_UIHandler::Create(setup), nullptr) << "no marker files";
	EXPECT_TRUE(myLog.Contains("DESIGNTEAM: No filename set for group select marker model, can't load")) << myLog.Joined();
	EXPECT_EQ(PLP_TangibleUI::GetCurrent(), nullptr);
	EXPECT_EQ(PLP_UIHandler::GetInstance(), nullptr);

	PLP_UIHandler& handler = MakeHandler();
	ASSERT_NE(handler.GetTangibleUI(), nullptr);
	EXPECT_EQ(PLP_TangibleUI::GetCurrent(), handler.GetTangibleUI());
	EXPECT_FALSE(handler.IsPointerBusy());
	myHandler.reset();
	EXPECT_EQ(PLP_TangibleUI::GetCurrent(), nullptr);
}

namespace
{
	// The game of the quick orders: which unit enters which building and
	// which squad boards which transport.
	class PLP_QuickOrderGame : public PLP_SelectionRecordingGame
	{
	public:
		PLP_QuickOrderGame() : PLP_SelectionRecordingGame(false) {}
		bool ResidentEnterBuilding(PLCO_IPlayer* aPlayer, u16 aUnitId, u32 aBuildingId, bool aQueuedFlag, bool aFlag) override
		{
			(void)PLP_SelectionRecordingGame::ResidentEnterBuilding(aPlayer, aUnitId, aBuildingId, aQueuedFlag, aFlag);
			myEntries.push_back({ aUnitId, aBuildingId });
			return true;
		}
		bool ContainerLoad(PLCO_IPlayer* aPlayer, u16 aContainerUnitId, u16 aUnitId, bool aQueuedFlag) override
		{
			(void)PLP_SelectionRecordingGame::ContainerLoad(aPlayer, aContainerUnitId, aUnitId, aQueuedFlag);
			myLoads.push_back({ aContainerUnitId, aUnitId });
			return true;
		}
		bool ResupplySquad(PLCO_IPlayer* aPlayer, u16 aSquadId) override
		{
			(void)PLP_SelectionRecordingGame::ResupplySquad(aPlayer, aSquadId);
			myResupplied.push_back(aSquadId);
			return true;
		}
		bool BlowerBlow(PLCO_IPlayer* aPlayer, u16 aUnitId) override
		{
			(void)PLP_SelectionRecordingGame::BlowerBlow(aPlayer, aUnitId);
			myBlown.push_back(aUnitId);
			return true;
		}
		std::vector<std::pair<u16, u32>> myEntries;
		std::vector<std::pair<u16, u16>> myLoads;
		std::vector<u16> myResupplied;
		std::vector<u16> myBlown;
	};

	// The request types' data: the 14 types, of which "REQ_DEFENDHERE" (5)
	// and the custom "REQ_WRITETOPOS" (13) are placed, on allies, and
	// "REQ_ATTENTION" (2) is not placed.
	std::unique_ptr<Ice, void (*)(Ice*)> locRequestData()
	{
		const char* const keys[] = { "REQ_SORRY", "REQ_THANKYOU", "REQ_ATTENTION", "REQ_IMGOINGHERE", "REQ_ADVANCEHERE",
			"REQ_DEFENDHERE", "REQ_CEASEFIRE", "REQ_NEEDARTILLERY", "REQ_NEEDANTIAIR", "REQ_NEEDGROUNDSUPPORT",
			"REQ_NEEDAIRSUPPORT", "REQ_NEEDREPAIRS", "REQ_TACAID", "REQ_WRITETOPOS" };
		std::string types = "CLASS RequestType\n{\n\tNUMBER myIsPersistingFlag\n\tNUMBER myCanBePlacedOnAlliesFlag\n}\n"
							"CLASS RequestTypes\n{\n";
		std::string root = "INCLUDE types.zadiv\nPlayState myPlayState\n{\n\tmyStrategicMap\n\t{\n\t\tmyTag 1\n\t}\n}\n"
						   "RequestTypes myRequests\n{\n";
		for (s32 type = 0; type < 14; ++type)
		{
			types += std::string("\tRequestType ") + keys[type] + "\n";
			root += std::string("\t") + keys[type] + "\n\t{\n\t\tmyIsPersistingFlag " + (type == 5 || type == 13 ? "1" : "0") +
				"\n\t\tmyCanBePlacedOnAlliesFlag 1\n\t}\n";
		}
		types += "}\nCLASS StrategicMap\n{\n\tNUMBER myTag\n}\nCLASS PlayState\n{\n\tStrategicMap myStrategicMap\n}\n";
		root += "}\n";
		TVNP_MessagesDataFolder folder;
		TVNP_MessagesDataFolder::Write("types.zadiv", types);
		return TVNP_MessagesDataFolder::Read("requests", root);
	}

	// The requests the game was sent.
	class PLP_RequestGame : public PLP_SelectionRecordingGame
	{
	public:
		PLP_RequestGame() : PLP_SelectionRecordingGame(false) {}
		bool SendRequest(PLCO_IPlayer*, s32 aType, s32 aTargetUnitId, f32 aX, f32 aZ, u32 anAid, const char16_t* aText) override
		{
			mySent.push_back({ aType, aTargetUnitId, aX, aZ, anAid, aText != nullptr });
			return true;
		}
		struct Sent
		{
			s32 myType;
			s32 myUnit;
			f32 myX;
			f32 myZ;
			u32 myAid;
			bool myTextFlag;
		};
		std::vector<Sent> mySent;
	};

	bool locRequestWindowPointer(s32& aX, s32& aY, s32& aWidth, s32& aHeight)
	{
		aX = 512;
		aY = 384;
		aWidth = 1025;
		aHeight = 769;
		return true;
	}
}

// "ENTER_BUILDING" over infantry squads near a building with room for all
// but one: the larger squads enter the nearest building with room, the
// smallest stays; "ENTER_UNIT" boards the larger squad onto the selected
// transport even though another is nearer, the next squad onto the nearest
// one left within reach; nothing is sent for squads with no room in reach.
TEST_F(PLP_UIHandlerTest, TheQuickEnterAndBoardOrdersSendTheLargerSquadsFirst)
{
	std::unique_ptr<TVNO_BuildingTypeSet> types(
		TVNO_BuildingTypeSet::Create(&myBuilder->GetMission(), PLCO_DataDirectory::GetInstance()->GetDataRoot()));
	ASSERT_NE(types, nullptr);
	PLP_BuildingContainer buildings(nullptr, nullptr, nullptr, myBuilder->GetMission());
	ASSERT_TRUE(buildings.Init(*types));
	const PLP_Building* office = buildings.FindBuilding(s32(QC_HashString("harborOffice")));
	ASSERT_NE(office, nullptr);
	const s32 slots = office->GetSlotCount();
	ASSERT_GE(slots, 1);
	PLP_QuickOrderGame game;
	mySelection->GetContext().myGame = &game;
	// 80 from the office, 89 from the fish market beside it: only the office
	// is in reach. Squads of slots + 1 down to 1 riflemen.
	const QC_Vector3f& at = *office->GetPosition();
	for (s32 i = 0; i <= slots; ++i)
	{
		PLP_PredefinedSquad* squad = Squad(10 + i, "pierRifles", at.x, at.z - 80.0f, slots + 1 - i);
		ASSERT_NE(squad, nullptr);
		for (u32 m = 0; m < squad->GetMemberCount(); ++m)
			squad->GetMemberUnit(m)->SetTeam(myOwner->myTeam);
	}
	// Selected smallest first.
	for (s32 i = slots; i >= 0; --i)
		mySelection->SelectSquad(mySquads.GetSquad(10 + i), false, false);
	MakeHandler(false, false, false, [&buildings](PLP_UIHandler::Setup& aSetup) { aSetup.myBuildings = &buildings; });
	Request(PLP_UIHandler::LAYOUT_PLAY);
	Press({ Actions::ENTER_BUILDING });
	size_t expected = 0;
	for (s32 i = 0; i < slots; ++i)
		expected += size_t(slots + 1 - i);
	EXPECT_EQ(game.myEntries.size(), expected) << "every member of the entering squads";
	for (const auto& [unit, building] : game.myEntries)
	{
		EXPECT_EQ(building, u32(office->GetName()));
		EXPECT_FALSE(mySquads.GetSquad(10 + slots)->HasMember(unit)) << "the smallest squad stays";
	}
	EXPECT_EQ(myHandler->GetOrderMode(), PLP_UIHandler::ORDER_NONE) << "carried out at once";

	// Boarding: a selected truck 50 away, another 10 away.
	mySelection->Clear();
	PLP_PredefinedSquad* big = Squad(30, "pierRifles", 100.0f, 500.0f, 2);
	PLP_PredefinedSquad* small = Squad(31, "pierRifles", 100.0f, 505.0f, 1);
	PLP_PredefinedSquad* selectedTruck = Squad(32, "tideRunner", 150.0f, 500.0f);
	PLP_PredefinedSquad* nearTruck = Squad(33, "tideRunner", 110.0f, 500.0f);
	PLP_PredefinedSquad* farTruck = Squad(34, "tideRunner", 300.0f, 500.0f);
	ASSERT_TRUE(big && small && selectedTruck && nearTruck && farTruck);
	for (PLP_PredefinedSquad* squad : { big, small, selectedTruck, nearTruck, farTruck })
		for (u32 m = 0; m < squad->GetMemberCount(); ++m)
			squad->GetMemberUnit(m)->SetTeam(myOwner->myTeam);
	ASSERT_GE(selectedTruck->GetMemberUnit(0)->GetContainer()->myCapacity, 2u);
	for (PLP_PredefinedSquad* squad : { small, selectedTruck, big })
		mySelection->SelectSquad(squad, false, false);
	Press({ Actions::ENTER_UNIT });
	const std::vector<std::pair<u16, u16>> loads = { { selectedTruck->GetMemberId(0), u16(big->mySquadId) },
		{ nearTruck->GetMemberId(0), u16(small->mySquadId) } };
	EXPECT_EQ(game.myLoads, loads);
	mySelection->GetContext().myGame = &myGame;
}

// "RESUPPLY_SQUAD": the local player's infantry squads short of men, the
// dearest first, each as far as the credits beyond the reserved ones pay (a
// rifle costs 150 for a squad of three); a squad whose full size is 0 is
// no candidate, nor one that is being resupplied; nothing while the
// reinforcements are hidden.
TEST_F(PLP_UIHandlerTest, ResupplyTakesTheDearestSquadsTheCreditsPayFor)
{
	PLP_PredefinedSquad* dear = Squad(40, "pierRifles", 100.0f, 300.0f, 1);    // two men short: 100
	PLP_PredefinedSquad* cheap = Squad(41, "pierRifles", 120.0f, 300.0f, 2);   // one man short: 50
	PLP_PredefinedSquad* sizeless = Squad(42, "pierRifles", 140.0f, 300.0f, 1); // full size 0
	PLP_PredefinedSquad* busy = Squad(43, "pierRifles", 160.0f, 300.0f, 1);
	PLP_PredefinedSquad* foreign = Squad(44, "pierRifles", 180.0f, 300.0f, 1, myOther);
	ASSERT_TRUE(dear && cheap && sizeless && busy && foreign);
	dear->myInitialMemberCount = cheap->myInitialMemberCount = busy->myInitialMemberCount = foreign->myInitialMemberCount = 3;
	sizeless->myInitialMemberCount = 0;
	busy->myIsResupplying = 1;
	PLCO_TeamPair teams;
	PLCO_RecordingPlayer player(myBuilder->GetMission().GetPlayerTable(), u8(0), teams, -1.0f);
	PLP_QuickOrderGame game;
	MakeHandler(false, false, false, [&](PLP_UIHandler::Setup& aSetup) {
		aSetup.myGame = &game;
		aSetup.myGamePlayer = &player;
	});
	Request(PLP_UIHandler::LAYOUT_PLAY);
	for (s32 id : { 43, 42, 41, 40 })
		mySelection->SelectSquad(mySquads.GetSquad(id), false, false);
	struct Case
	{
		s32 myCredits;
		s32 myReserved;
		std::vector<u16> myResupplied;
	};
	const Case cases[] = {
		{ 80, 0, { 41 } },      // only the cheaper fits, though it comes second
		{ 150, 0, { 40, 41 } }, // both
		{ 130, 0, { 40 } },     // the dearer first; the rest is too little
		{ 150, 60, { 41 } },    // the reserved credits are not spent
		{ 40, 0, {} },
	};
	for (const Case& c : cases)
	{
		ASSERT_TRUE(player.SetAP(c.myCredits, 0, -1.0f));
		myHandler->SetReservedCredits(c.myReserved);
		game.myResupplied.clear();
		Press({ Actions::RESUPPLY_SQUAD });
		EXPECT_EQ(game.myResupplied, c.myResupplied) << c.myCredits << " credits, " << c.myReserved << " reserved";
	}
	// (The key gives no orders to a selection with another player's
	// squads; the palette's button does, for the player's own only.)
	ASSERT_TRUE(player.SetAP(1000, 0, -1.0f));
	myHandler->SetReservedCredits(0);
	mySelection->Clear();
	mySelection->SelectSquad(foreign, false, false);
	mySelection->SelectSquad(cheap, false, false);
	game.myResupplied.clear();
	myHandler->ResupplySelectedSquads();
	EXPECT_EQ(game.myResupplied, (std::vector<u16>{ 41 }));
	myHandler->SetReinforcementsHidden(true);
	game.myResupplied.clear();
	myHandler->ResupplySelectedSquads();
	EXPECT_TRUE(game.myResupplied.empty());
}

// Blowing: every unit of the selected squads that carries charges blows
// them, two in a squad two orders. "CYCLE_BEHAVIOUR" holds the fire of a
// selection that fires and frees it otherwise; the palette's stop is the
// selection's stop.
TEST_F(PLP_UIHandlerTest, BlowAndTheFireBehaviourActOnEveryUnit)
{
	PLP_PredefinedSquad* sappers = Squad(50, "pierRifles", 100.0f, 300.0f, 3);
	ASSERT_NE(sappers, nullptr);
	sappers->GetMemberUnit(0)->myHasBlowerFlag = true;
	sappers->GetMemberUnit(2)->myHasBlowerFlag = true;
	PLP_QuickOrderGame game;
	mySelection->GetContext().myGame = &game;
	MakeHandler(false, false, false, [&](PLP_UIHandler::Setup& aSetup) { aSetup.myGame = &game; });
	mySelection->SelectSquad(sappers, false, false);
	myHandler->BlowSelectedSquads();
	EXPECT_EQ(game.myBlown, (std::vector<u16>{ sappers->GetMemberId(0), sappers->GetMemberId(2) }));

	Request(PLP_UIHandler::LAYOUT_PLAY);
	for (u32 m = 0; m < sappers->GetMemberCount(); ++m)
		sappers->GetMemberUnit(m)->myFireBehaviour = 2;
	game.Forget();
	Press({ Actions::CYCLE_BEHAVIOUR });
	EXPECT_EQ(std::count(game.myCalls.begin(), game.myCalls.end(), "SetUnitFireBehaviour"), 3) << "hold fire, each unit";
	EXPECT_EQ(std::count(game.myCalls.begin(), game.myCalls.end(), "Stop"), 0);
	mySelection->GetContext().myGame = &myGame;
}

// Group questions: a selection of group 4's squads in another order makes
// group 4 current; a selection no group holds leaves the current group;
// the size and the membership of a group; a hit member marks the group; a
// formation given goes to the selection and the current group, "none" only
// to the group.
TEST_F(PLP_UIHandlerTest, TheSelectionMatchesItsGroupInAnyOrder)
{
	for (s32 id : { 2, 4, 5 })
		ASSERT_NE(Squad(id, "pierRifles", 100.0f + f32(id) * 10.0f), nullptr);
	PLP_UIHandler& handler = MakeHandler();
	Select({ 2, 4, 5 });
	handler.StoreGroup(4);
	handler.ClearCurrentGroup();
	mySelection->Clear();
	Select({ 5, 2, 4 });
	EXPECT_TRUE(handler.MatchSelectionToGroup());
	EXPECT_EQ(handler.GetCurrentGroup(), 4);
	mySelection->Clear();
	Select({ 5, 2 });
	EXPECT_FALSE(handler.MatchSelectionToGroup());
	EXPECT_EQ(handler.GetCurrentGroup(), 4);

	EXPECT_EQ(handler.GetGroupSize(4), 3);
	EXPECT_EQ(handler.GetGroupSize(0), 0);
	EXPECT_EQ(handler.GetGroupSize(11), 0);
	EXPECT_TRUE(handler.IsSquadInGroup(3, 5));
	EXPECT_FALSE(handler.IsSquadInGroup(3, 9));
	EXPECT_FALSE(handler.IsSquadInGroup(10, 5));
	EXPECT_FALSE(handler.HasGroupTakenDamage(4));
	mySquads.GetSquad(5)->GetMemberUnit(0)->myWasHitFlag = true;
	EXPECT_TRUE(handler.HasGroupTakenDamage(4));
	EXPECT_FALSE(handler.HasGroupTakenDamage(1));

	handler.SetFormation(PLP_UIHandler::FORMATION_BOX);
	EXPECT_EQ(mySelection->GetFormationKind(), PLP_UIHandler::FORMATION_BOX);
	EXPECT_EQ(mySelection->GetStoredSelection(3).myFormation, PLP_UIHandler::FORMATION_BOX);
	handler.SetFormation(PLP_UIHandler::FORMATION_NONE);
	EXPECT_EQ(mySelection->GetFormationKind(), PLP_UIHandler::FORMATION_BOX);
	EXPECT_EQ(mySelection->GetStoredSelection(3).myFormation, PLP_UIHandler::FORMATION_NONE);
	handler.SetSpectator(true);
	handler.SetFormation(PLP_UIHandler::FORMATION_LINE);
	EXPECT_EQ(mySelection->GetFormationKind(), PLP_UIHandler::FORMATION_BOX) << "a spectator sets none";
}

// The team-request model of the match: its key opens the menu once while
// held (multiplayer); a placed type's request is cancelled by the right
// button, and the left button sends it at the ground under the pointer with
// the selected tactical aid and closes the menu; over the strategic map a
// type that takes units searches the icon lists of the players it may
// target, the observer's being the 17th list (16), and sends the squad
// found there at (0, 0).
TEST_F(PLP_UIHandlerTest, APlacedRequestGoesWhereTheLeftButtonPoints)
{
	std::unique_ptr<Ice, void (*)(Ice*)> data = locRequestData();
	ASSERT_NE(data, nullptr);
	TVNO_Request::Init(data.get());
	ASSERT_TRUE(TVNO_Request::IsPersisting(TVNO_Request::REQ_DEFENDHERE));
	std::vector<bool> requestGui;
	TVNP_Request::Links links;
	links.mySetRequestGui = [&requestGui](bool aShowFlag) {
		requestGui.push_back(aShowFlag);
		return true;
	};
	std::unique_ptr<TVNP_Request> model = TVNP_Request::Create(data.get(), links);
	ASSERT_NE(model, nullptr) << myLog.Joined();
	TVNP_Request& requests = *model;
	PLP_Cursor::ourWindowPointer = &locRequestWindowPointer;
	PLP_Cursor cursor(nullptr, nullptr, true);
	PLP_RequestGame game;
	std::vector<s32> searched;
	PLCO_PlayerInfoTable& players = myBuilder->GetMission().GetPlayerTable();
	PLP_UIHandler& handler = MakeHandler(true, false, false, [&](PLP_UIHandler::Setup& aSetup) {
		aSetup.myRequests = &requests;
		aSetup.myGame = &game;
		aSetup.myPlayers = &players;
		aSetup.myScreenToWorld = [](f32 anX, f32 aY, QC_Vector3f& aPoint) {
			aPoint = QC_Vector3f(anX * 1000.0f, 0.0f, aY * 1000.0f);
			return true;
		};
		aSetup.myMapSquadIconUnit = [&searched](s32 aList, f32, f32) {
			searched.push_back(aList);
			return aList == 16 ? 42 : -1;
		};
	});
	Request(PLP_UIHandler::LAYOUT_PLAY);
	handler.SetTeamJoined();
	handler.SetRoleChosen();
	// The request key opens the menu once while held, its release closes it.
	Keys({ Actions::TOGGLE_REQUEST }, true);
	Keys({}, true);
	EXPECT_TRUE(requests.IsMenuVisible());
	EXPECT_EQ(requestGui, std::vector<bool>{ true });
	Keys({ Actions::TOGGLE_REQUEST }, false);
	EXPECT_FALSE(requests.IsMenuVisible());
	auto choose = [&](u32 aType) {
		requests.SetMenuVisible(true);
		requests.SelectType(aType);
		requests.SetSelectedTacticalAid(7);
	};
	auto click = [&](s32 aButton) {
		ASSERT_TRUE(cursor.QueueClick(512, 384, aButton, true));
		cursor.Update();
		Keys({}, true);
		ASSERT_TRUE(cursor.QueueClick(512, 384, aButton, false));
		cursor.Update();
		Keys({}, true);
	};
	// Nothing selected: a click places nothing.
	click(0);
	EXPECT_TRUE(game.mySent.empty());
	// A type that is not placed places nothing.
	choose(TVNO_Request::REQ_ATTENTION);
	click(0);
	EXPECT_TRUE(game.mySent.empty());
	// A custom request opens the text entry and is not sent without its
	// text; with it, it is.
	choose(TVNO_Request::REQ_WRITETOPOS);
	EXPECT_TRUE(handler.Update());
	EXPECT_TRUE(handler.IsChatInputOpen());
	click(0);
	EXPECT_TRUE(game.mySent.empty());
	handler.CloseChatInput(u"Mines here");
	click(0);
	ASSERT_EQ(game.mySent.size(), 1u);
	EXPECT_TRUE(game.mySent[0].myTextFlag);
	EXPECT_EQ(game.mySent[0].myType, s32(TVNO_Request::REQ_WRITETOPOS));
	handler.CloseChatInput(u"");
	game.mySent.clear();
	// Cancelled.
	choose(TVNO_Request::REQ_DEFENDHERE);
	EXPECT_TRUE(handler.Update());
	EXPECT_EQ(handler.GetOrderMode(), PLP_UIHandler::ORDER_REQUEST);
	click(1);
	EXPECT_TRUE(game.mySent.empty());
	EXPECT_FALSE(requests.IsMenuVisible());
	EXPECT_EQ(requests.GetSelectedType(), u32(TVNP_Request::NO_TYPE));
	EXPECT_EQ(handler.GetOrderMode(), PLP_UIHandler::ORDER_NONE);
	// In the world.
	choose(TVNO_Request::REQ_DEFENDHERE);
	click(0);
	ASSERT_EQ(game.mySent.size(), 1u);
	EXPECT_EQ(game.mySent[0].myType, s32(TVNO_Request::REQ_DEFENDHERE));
	EXPECT_EQ(game.mySent[0].myUnit, -1);
	EXPECT_NEAR(game.mySent[0].myX, 500.0f, 1.0f);
	EXPECT_NEAR(game.mySent[0].myZ, 500.0f, 1.0f);
	EXPECT_EQ(game.mySent[0].myAid, 7u);
	EXPECT_FALSE(game.mySent[0].myTextFlag);
	EXPECT_FALSE(requests.IsMenuVisible());
	EXPECT_EQ(requests.GetSelectedType(), u32(TVNP_Request::NO_TYPE)) << "the menu closed";
	EXPECT_TRUE(searched.empty()) << "no strategic map";
	// On the strategic map: the friendly slots' lists, then the observer's
	// (on the local team here), never a list 255.
	Show("MegaMap");
	players.GetPlayer(255)->myTeam = myOwner->myTeam;
	choose(TVNO_Request::REQ_DEFENDHERE);
	click(0);
	ASSERT_EQ(game.mySent.size(), 2u);
	EXPECT_EQ(game.mySent[1].myUnit, 42);
	EXPECT_EQ(game.mySent[1].myX, 0.0f);
	EXPECT_EQ(game.mySent[1].myZ, 0.0f);
	ASSERT_FALSE(searched.empty());
	EXPECT_EQ(searched.back(), 16);
	for (s32 list : searched)
	{
		EXPECT_LE(list, 16);
		if (list < 16)
		{
			EXPECT_EQ(players.GetPlayer(u32(list))->myTeam, myOwner->myTeam) << "a friendly slot";
		}
	}
	PLP_Cursor::ourWindowPointer = nullptr;
}

// The pause pauses the sound engine and its end resumes it; the talk key is
// held while its binding is.
TEST_F(PLP_UIHandlerTest, ThePauseHoldsTheSoundAndTheTalkKeyFollowsItsBinding)
{
	QS2_MilesEngine::ourRenderOnDemandFlag = true;
	ASSERT_TRUE(QS2_MilesEngine::Create("", 2, nullptr));
	PLP_UIHandler& handler = MakeHandler();
	Request(PLP_UIHandler::LAYOUT_PLAY);
	handler.OnPauseStarted();
	EXPECT_TRUE(QS2_Engine::ourEngine->myPausedFlag);
	handler.OnPauseEnded();
	EXPECT_FALSE(QS2_Engine::ourEngine->myPausedFlag);
	QS2_Engine::Shutdown();
	QS2_MilesEngine::ourRenderOnDemandFlag = false;

	Keys({ Actions::VOIP_TALKBUTTON }, true);
	EXPECT_TRUE(handler.IsPushToTalkHeld());
	Keys({ Actions::VOIP_TALKBUTTON }, false);
	EXPECT_FALSE(handler.IsPushToTalkHeld());
}

// While a benchmark plays the escape key changes nothing past the branches
// before the direct fire: the strategic map stays and no menu opens.
TEST_F(PLP_UIHandlerTest, TheEscapeKeyKeepsABenchmarksScreen)
{
	for (const bool benchmarkFlag : { true, false })
	{
		SCOPED_TRACE(benchmarkFlag);
		PLP_UIHandler& handler =
			MakeHandler(false, false, false, [benchmarkFlag](PLP_UIHandler::Setup& aSetup) { aSetup.myBenchmarkFlag = benchmarkFlag; });
		handler.SetHasSetDropZone(true);
		Request(PLP_UIHandler::LAYOUT_PLAY);
		Show("MegaMap");
		Keys({ Actions::CLOSE_OR_SKIP }, true);
		Keys({ Actions::CLOSE_OR_SKIP }, false);
		EXPECT_EQ(myManager->FindActiveGui(s32(QC_HashString("MegaMap"))), benchmarkFlag);
		EXPECT_EQ(handler.GetLayoutRequest(), PLP_UIHandler::LAYOUT_NONE);
	}
}

// Direct fire through the UI handler: the interface's request to take the
// selected half-track of nobody's that the game handed to the player reaches the game at the end of the fade;
// once the game confirms, the escape key leaves it (behind the fade) before
// any later branch of the escape chain, and the game hears the leave.
TEST_F(PLP_UIHandlerTest, TheEscapeKeyLeavesADirectFire)
{
	PLCO_PlayerInfoTable& players = myBuilder->GetMission().GetPlayerTable();
	PLP_PredefinedSquad* gun = Squad(60, "duneHalftrack", 300.0f, 300.0f, 1, players.GetPlayer(PLCO_PlayerInfoTable::ourObserverIndex));
	ASSERT_NE(gun, nullptr);
	ASSERT_NE(gun->GetMemberUnit(0)->myDirectFireMode, nullptr);
	myAssignedUnits[gun->GetMemberUnit(0)->GetAssignmentKey()] = myOwner;
	PLP_UIHandler& handler = MakeHandler(false, false, false, [&players](PLP_UIHandler::Setup& aSetup) { aSetup.myPlayers = &players; });
	Request(PLP_UIHandler::LAYOUT_PLAY);
	handler.SetHasSetDropZone(true);
	mySelection->SelectSquad(gun, false, false);
	PLP_TangibleUI& tangible = *handler.GetTangibleUI();
	ASSERT_TRUE(tangible.CanToggleDirectFire());
	auto fade = [this] {
		for (s32 i = 0; i < 5; ++i)
		{
			QI_Time::ourElapsedTime = 0.05f;
			EXPECT_TRUE(myHandler->Update());
		}
	};
	myGame.Forget();
	tangible.StartOverlayFade();
	fade();
	EXPECT_EQ(CountCalls("SetDirectFireMode"), 1u);
	tangible.OnDirectControlConfirmed(u8(0));
	ASSERT_EQ(tangible.GetDirectFireState(), PLP_TangibleUI::DIRECT_FIRE_ON);

	Show("MegaMap");
	myGame.Forget();
	Press({ Actions::CLOSE_OR_SKIP });
	fade();
	EXPECT_EQ(CountCalls("SetDirectFireMode"), 1u) << "the leave";
	EXPECT_TRUE(myManager->FindActiveGui(s32(QC_HashString("MegaMap")))) << "the later branches wait";
	tangible.OnUnitLeftDirectFire(gun->GetMemberId(0));
	EXPECT_EQ(tangible.GetDirectFireState(), PLP_TangibleUI::DIRECT_FIRE_OFF);
}

// The tactical-aid menu's choice: the placement begins with the aid's id
// (player action 10); each placement the aim makes goes to the menu first,
// then to the game, with the strike's direction from the first point to the
// second.
TEST_F(PLP_UIHandlerTest, ATacticalAidsPlacementGoesToTheMenuThenToTheGame)
{
	PLP_UIHandler& handler = MakeHandler();
	std::vector<std::string> order;
	QC_Vector3f placed;
	QC_Vector3f direction;
	handler.SetTacticalAidPlacer([&](u32 anId, const QC_Vector3f& aPosition, const QC_Vector3f& aDirection) {
		order.push_back("menu " + std::to_string(anId));
		placed = aPosition;
		direction = aDirection;
		EXPECT_EQ(CountCalls("UseSupportThing"), order.size() - 1) << "the menu pays before the game fires";
		return true;
	});
	myGame.Forget();
	handler.BeginTacticalAidPlacement(77u);
	EXPECT_TRUE(handler.IsTacticalAidTargeting());
	EXPECT_EQ(handler.GetTacticalAidId(), 77u);
	EXPECT_EQ(myGame.myActions, std::vector<u32>{ PLP_UIHandler::ACTION_TACTICAL_AID_PLACEMENT_BEGUN });

	handler.UseSupportWeapon(QC_Vector3f(100.0f, 5.0f, 200.0f), QC_Vector3f(103.0f, 5.0f, 204.0f));
	EXPECT_EQ(order, std::vector<std::string>{ "menu 77" });
	EXPECT_EQ(CountCalls("UseSupportThing"), 1u);
	EXPECT_FLOAT_EQ(placed.x, 100.0f);
	EXPECT_FLOAT_EQ(direction.x, 0.6f);
	EXPECT_FLOAT_EQ(direction.z, 0.8f);
	// One point for both: straight ahead.
	handler.UseSupportWeapon(placed, placed);
	EXPECT_FLOAT_EQ(direction.z, 1.0f);
}
