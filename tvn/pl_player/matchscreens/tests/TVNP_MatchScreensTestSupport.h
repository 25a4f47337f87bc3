// A hosted harbor match for the match screens' tests: a view in slot 1 over
// the demo's in-game GUIs, with its unit selection and UI handler (the rest
// of the view's loading is not needed), clicked through the GUI manager's
// own input pass (TVNP_ClickWidget). A derived test makes the screens it
// needs.
#pragma once

#include "PLP_BarModelFake.h"
#include "PLP_HarborMatchTestSupport.h"
#include "PLP_PlayerTestAccess.h"
#include "PLP_TangibleTestSupport.h"
#include "PLP_UIHandler.h"
#include "TVNP_MessagesTestSupport.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_RecordingPlayer.h"
#include "PLG_Game.h"
#include "QC_StrConvert.h"
#include "QG_Gui.h"
#include "QG_Handler.h"
#include "QG_Manager.h"
#include "QG_TextLabel.h"
#include "QG_Widget.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A left click (down, then up) at a point of aWidget (fractions of its
// size), aFrame run after each step of the pointer.
template <typename F>
void TVNP_ClickWidget(const QG_Widget& aWidget, PLP_TestPointer& aPointer, F aFrame, f32 anX = 0.5f, f32 aY = 0.5f)
{
	aPointer.myX = aWidget.myX + aWidget.myWidth * anX;
	aPointer.myY = aWidget.myY + aWidget.myHeight * aY;
	aPointer.Settle();
	aFrame();
	aPointer.Press(0);
	aFrame();
	aPointer.Release(0);
	aFrame();
	aPointer.Settle();
	aFrame();
}

class TVNP_MatchScreensTest : public PLP_HarborMatchTest
{
protected:
	void TearDown() override
	{
		myUpdate = nullptr;
		DropScreens();
		if (myView)
			myView->GetUnitTable().DeleteAllUnits();
		myBuilder.reset();
		myOthers.clear();
		myView.reset();
		myGuis.reset();
		QG_DrawerModel::ourGetModel = nullptr;
		PLP_HarborMatchTest::TearDown();
	}
	// The derived test's screens go before the view.
	virtual void DropScreens() {}
	// The game data's player node ("myPlayState.myPlayer").
	static const Ice* PlayerData()
	{
		return Ice::GetMember(PLCO_DataDirectory::GetInstance()->GetDataRoot(), "myPlayState.myPlayer", Ice::FAIL_SILENT);
	}
	// The match with the view in slot 1 added and loaded; no team yet.
	void BuildMatch()
	{
		ASSERT_NE(BuildHarborMatch(false), nullptr) << myLog.Joined();
		myGuis = std::make_unique<TVNP_MessagesGuis>();
		ASSERT_TRUE(myGuis->IsLoaded()) << myLog.Joined();
		// The UI handler's domination-bar models.
		PLP_BarModelFake::Install();
		myView = std::make_unique<PLP_Player>(HostedViewSetup(1));
		myView->SetGuiManager(myGuis->GetManager());
		PLP_PlayerTestAccess::SetPlayerData(*myView, PlayerData());
		ASSERT_TRUE(PLP_PlayerTestAccess::CreateUnitSelection(*myView)) << myLog.Joined();
		ASSERT_TRUE(PLP_PlayerTestAccess::CreateUIHandler(*myView)) << myLog.Joined();
		ASSERT_NE(myView->GetUIHandler(), nullptr);
		PLG_Game* game = myBuilder->GetGame();
		ASSERT_TRUE(game->AddPlayer(myView.get()));
		ASSERT_TRUE(game->PlayerHaveFinishedLoading(myView.get()));
	}
	// Another player of the match in aSlot, on aTeam (kept in myOthers): a
	// recording player, so that the view's unit table stays the current one.
	void AddOther(u8 aSlot, s32 aTeam)
	{
		myOthers.push_back(
			std::make_unique<PLCO_RecordingPlayer>(myBuilder->GetMission().GetPlayerTable(), aSlot, myBuilder->GetTeams(), -1.0f));
		PLCO_IPlayer* other = myOthers.back().get();
		PLG_Game* game = myBuilder->GetGame();
		ASSERT_TRUE(game->AddPlayer(other));
		ASSERT_TRUE(game->PlayerHaveFinishedLoading(other));
		ASSERT_TRUE(game->PlayerJoinTeam(other, aTeam, false, false));
	}
	// One frame: the manager's input pass, the test's screen update (when
	// set), then the UI handler's pending layout request.
	void Frame()
	{
		(void)myGuis->GetManager()->Update(&myPointer, true);
		if (myUpdate)
			myUpdate();
		myView->GetUIHandler()->CarryOutLayoutRequest();
	}
	// A left click (down, then up) at a point of a widget of aGui
	// (fractions of its size).
	void Click(const char* aGui, const char* aWidget, f32 anX = 0.5f, f32 aY = 0.5f)
	{
		QG_Widget* widget = myGuis->Widget(aGui, aWidget);
		ASSERT_NE(widget, nullptr) << aWidget;
		TVNP_ClickWidget(*widget, myPointer, [this] { Frame(); }, anX, aY);
	}
	std::string Label(const char* aGui, const char* aWidget) { return myGuis->Label(aGui, aWidget); }
	s32 State(const char* aGui, const char* aWidget) { return myGuis->Widget(aGui, aWidget)->GetState(); }

	std::unique_ptr<TVNP_MessagesGuis> myGuis;
	std::unique_ptr<PLP_Player> myView;
	std::vector<std::unique_ptr<PLCO_RecordingPlayer>> myOthers;
	PLP_TestPointer myPointer;
	// The shown screen's per-frame update the test runs (null: none).
	std::function<void()> myUpdate;
};
