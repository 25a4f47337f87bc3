// TVNP_TutorialHelperHandler: the tutorial missions' overlay (GUI
// "TutorialHelper"): eight key hints for moving and panning the camera, a
// lesson message from the mission's texts and the lesson buttons Restart,
// Skip, Next and Finish. The first three are reported to the mission script
// as player actions; Finish leaves the match: every GUI closes, the game is
// unpaused, then the view asks to leave it.
//
// The mission script shows and hides the elements (ShowElement, HideAll)
// and sets the message (SetMessage). The first activation binds the
// fourteen widgets ("Failed to find widget '%s'" fails it) and hides them.
// What it needs of the view comes through its Links. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"

#include <functional>

class Ice;
class QG_Button;
class QG_TextLabel;
class QG_Widget;

class TVNP_TutorialHelperHandler : public QG_Handler
{
public:
	static constexpr const char* ourGuiName = "TutorialHelper";
	enum : u32
	{
		ACTION_CLICKED_RESTART_LESSON = 16,
		ACTION_CLICKED_SKIP_LESSON = 17,
		ACTION_CLICKED_NEXT_LESSON = 18,
	};
	enum : s32
	{
		HINT_COUNT = 8,
		ELEMENT_MESSAGE = 8,
		ELEMENT_COUNT = 13,
	};

	struct Links
	{
		// PLCO_IGame::PlayerAction, SetPauseState and ExitGame for the local
		// player.
		std::function<void(u32 anAction)> myPlayerAction;
		std::function<void(bool aPausedFlag)> mySetPauseState;
		std::function<void()> myExitGame;
		// The view's leave timer: the match is left 1.25 s later at the
		// latest, should the game not answer the exit.
		std::function<void()> myArmMenuDelay;
		// The running mission's "myLocStrings" (null: none).
		std::function<const Ice*()> myLocStrings;
		// The in-world interface owns the pointer; the view cancels the
		// world's mouse input of this frame.
		std::function<bool()> myPointerBusy;
		std::function<void()> myCancelWorldMouseInput;
	};

	TVNP_TutorialHelperHandler(QG_Manager* aManager, Links someLinks);

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override { return true; }

	// Hides the hints, the message and the buttons.
	void HideAll();
	// Shows one element: 0 to 7 the hints, 8 the message plate with its
	// label, 9 Restart, 10 Skip, 11 Next, 12 Finish; other values nothing.
	void ShowElement(s32 anElement);
	// The message label gets the mission's text of aKey; nothing when the
	// mission has no texts.
	void SetMessage(const char* aKey);

private:
	Links myLinks;
	QG_Widget* myHints[HINT_COUNT] = {};
	QG_Widget* myMessagePlate = nullptr;
	QG_TextLabel* myMessage = nullptr;
	// Restart, Skip, Next, Finish.
	QG_Button* myButtons[4] = {};
	bool myActivatedFlag = false;
};
