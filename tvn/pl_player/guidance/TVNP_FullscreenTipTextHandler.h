// TVNP_FullscreenTipTextHandler: a mission's full-screen tip page (GUI
// "FullscreenTipText"): heading, text and picture of one member of the
// mission's "myTipTexts", with a check box that switches help tips off in
// the profile ("myDisableHelpTipsFlag"). While it is open the game view is
// paused, faded and blurred behind it, unless the objective browser is
// open and holds that pause already; closing it ends the pause only then.
//
// Every activation binds the four widgets ("Failed to find widget '%s'"
// fails it), frees the pointer, pauses the view, refreshes the page, makes
// the UI handler leave its modes and menus and hides the help box. What it
// needs of the view comes through its Links. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"

#include <functional>

class Ice;
class PLCO_GameOptions;
class QG_CheckBox;
class QG_TextLabel;
class QG_TextList;
class QG_Widget;

class TVNP_FullscreenTipTextHandler : public QG_Handler
{
public:
	static constexpr const char* ourGuiName = "FullscreenTipText";

	struct Links
	{
		// The running mission's "myTipTexts" (null: none).
		std::function<const Ice*()> myTipTexts;
		// The profile's options (null: none) and their saving.
		std::function<PLCO_GameOptions*()> myOptions;
		std::function<void()> mySaveOptions;
		// "ObjectiveBrowser" is active.
		std::function<bool()> myObjectiveBrowserActive;
		// The pointer visible and free.
		std::function<void()> myFreeCursor;
		// The view's pause (paused, faded and blurred) and its end.
		std::function<void()> myStartViewPause;
		std::function<void()> myEndViewPause;
		// PLP_UIHandler::ClearModesAndCloseMenus and the help box's Hide.
		std::function<void()> myClearModesAndCloseMenus;
		std::function<void()> myHideHelpBox;
		std::function<bool()> myPointerBusy;
		std::function<void()> myCancelWorldMouseInput;
	};

	TVNP_FullscreenTipTextHandler(QG_Manager* aManager, Links someLinks);

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override { return true; }

	// Takes the tip whose name hashes to aNameHash; false, the page as it
	// was, when the mission has no such tip.
	bool ShowTip(u32 aNameHash);

	const Ice* GetTip() const { return myTip; }

private:
	void PrivRefresh();

	Links myLinks;
	const Ice* myTip = nullptr;
	QG_TextLabel* myHeading = nullptr;
	QG_TextList* myText = nullptr;
	QG_Widget* myPicture = nullptr;
	QG_CheckBox* myDisableTips = nullptr;
};
