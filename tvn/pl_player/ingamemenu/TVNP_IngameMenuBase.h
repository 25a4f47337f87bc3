// TVNP_IngameMenuBase: the sidebar of buttons the in-game menus share
// ("myButton_Resume" to "myButton_Exit"), a GUI screen that asks its
// confirmations through the generic question dialog. Its first successful
// activation binds the sidebar and the menu's own buttons; a missing one is
// logged "Failed to find widget '%s'" and the activation answers false, so
// the menu does not open. Every activation sets the sidebar's states for
// the match (replay, multiplayer, game over) and marks the open page on the
// next update. Switching pages goes through PLP_Player::SwitchIngameMenu.
//
// In single player Restart (asked first) and Load are clickable, Save and
// the objectives until the game is over; the tutorial map saves and loads
// nothing; a network match or a replay allows none of them. The bot
// options are the host's; a bot or option page without its GUI is not
// opened beside the menu. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"
#include "TVNVORN_GenericQuestion.h"

class Ice;
class PLP_Player;
class QG_Button;

class TVNP_IngameMenuBase : public QG_Handler, public TVNVORN_GenericQuestion::GenericQuestionListener
{
public:
	enum SidebarButton : s32
	{
		BUTTON_RESUME,
		BUTTON_RESTART,
		BUTTON_SAVE,
		BUTTON_LOAD,
		BUTTON_OBJECTIVES,
		BUTTON_BOT_OPTIONS,
		BUTTON_OPTIONS,
		BUTTON_EXIT,
		NUM_SIDEBAR_BUTTONS,
	};
	// Input flags of an event: a click (the left button went down this
	// frame) and a widget's action.
	static constexpr u32 ourClickFlag = 0x40;
	static constexpr u32 ourActionFlag = 0x20000;

	// aTexts: the GUI texts node the questions read ("myPopupBoxes...").
	TVNP_IngameMenuBase(QG_Manager* aManager, const char* aGuiName, PLP_Player& aView, const Ice* aTexts);

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool Update() override;
	bool HandleEvent(QG_Event& anEvent) override;
	void OnQuestionResponse(s32 aKind) override;

	// The sidebar button (null before the first activation).
	QG_Button* GetSidebarButton(s32 aButton) const;
	bool IsSetUp() const { return mySetUpFlag; }

protected:
	// Binds the menu's own buttons (after the sidebar's); false when one is
	// missing.
	virtual bool LookUpOwnButtons() { return true; }
	// The menu's own buttons and the sidebar's Exit; true when the event was
	// one of them.
	virtual bool HandleOwnEvent(QG_Event& anEvent) = 0;
	// Marks the buttons of the open pages (the refresh of Update).
	virtual void MarkOpenPages() {}
	// Binds aButton to the widget aName of the menu's GUI; false (logged)
	// when missing.
	bool FindButton(const char* aName, QG_Button*& aButton);
	// Whether the GUI manager has the GUI aName (a page built in this
	// program).
	bool HasGui(const char* aName) const;
	// Marks aButton selected while the GUI aGui is shown.
	void MarkWhileShown(QG_Button* aButton, const char* aGui);
	// Asks the question of the popup box aBox ("myPopupBoxes.<aBox>") with
	// Yes and No.
	void AskYesNo(const char* aBox);
	void SetRefresh(bool aFlag) { myRefreshFlag = aFlag; }
	// Asks the restart question ("myPopupBoxes.myRestartMap").
	virtual void AskRestart();
	// The client game mode's state is past the match (above 1).
	bool IsGameOver() const;
	// The match plays the data root's "myTutorialMap".
	bool IsTutorialMap() const;

	PLP_Player& myView;
	const Ice* myTexts;
	QG_Button* mySidebar[NUM_SIDEBAR_BUTTONS] = {};

private:
	void PrivUpdateSidebarStates();

	bool mySetUpFlag = false;
	bool myRefreshFlag = false;
};
