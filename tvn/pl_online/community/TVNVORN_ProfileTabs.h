// TVNVORN_ProfileTabs: the tab buttons by which a page of the profile pop-up
// leads to the others ("myTab_Medals", "myTab_Badges", "myTab_Stats",
// "myTab_Guestbook"). The mouse entering a tab asks for that page's data for
// the viewed profile, so that it is there when the tab is pressed; a press
// shows the page. Both go through the profile pop-up
// (TVNVORN_ProfilePopUpScreenHandler::GetInstance).
#pragma once

#include "QC_Types.h"

#include <initializer_list>
#include <vector>

class QG_Button;
class QG_Event;
class QG_Gui;

class TVNVORN_ProfileTabs
{
public:
	enum Page
	{
		MEDALS,
		BADGES,
		STATS,
		GUESTBOOK,
	};

	// The button of each of aPages in aGui, in that order; false at the first
	// that is missing ("Failed to find widget '%s'").
	bool Find(QG_Gui* aGui, std::initializer_list<Page> aPages);
	// True when anEvent was a tab's press (the page has been shown).
	bool HandleEvent(const QG_Event& anEvent);

	static const char* GetButtonName(Page aPage);

private:
	struct Tab
	{
		Page myPage;
		QG_Button* myButton;
	};
	std::vector<Tab> myTabs;
	s32 myOverId = 0; // the widget the pointer was over at the last event
};
