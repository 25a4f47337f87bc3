/*
 * Looks up a page's tab buttons in its GUI and turns events on them into calls on the profile
 * pop-up. Find must fill the list before HandleEvent can match anything, and the button pointers
 * it keeps must outlive that use.
 */
#include "TVNVORN_ProfileTabs.h"

#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "TVNVORN_ProfilePopUpScreenHandler.h"

const char* TVNVORN_ProfileTabs::GetButtonName(Page aPage)
{
	switch (aPage)
	{
	case MEDALS:
		return "myTab_Medals";
	case BADGES:
		return "myTab_Badges";
	case STATS:
		return "myTab_Stats";
	case GUESTBOOK:
		return "myTab_Guestbook";
	}
	return "";
}

bool TVNVORN_ProfileTabs::Find(QG_Gui* aGui, std::initializer_list<Page> aPages)
{
	// A repeated call replaces the earlier tabs; after a failure, those found before the missing
	// button stay listed.
	myTabs.clear();
	if (!aGui)
		return false;
	for (Page page : aPages)
	{
		QG_Button* button = aGui->GetWidget<QG_Button>(GetButtonName(page), false);
		if (!button)
			return false;
		myTabs.push_back({page, button});
	}
	return true;
}

bool TVNVORN_ProfileTabs::HandleEvent(const QG_Event& anEvent)
{
	const s32 over = (anEvent.myFlags & QG_Event::FLAG_POINTER_OVER) ? anEvent.myWidgetId : 0;
	// Over ids 0, 5, 5, 0, 5 only the second and last events count as entering, so resting on a
	// tab doesn't repeat the request.
	const bool enteredFlag = over != 0 && over != myOverId;
	// Stored before the early return, so the pointer is tracked even without a pop-up.
	myOverId = over;
	TVNVORN_ProfilePopUpScreenHandler* popUp = TVNVORN_ProfilePopUpScreenHandler::GetInstance();
	if (!popUp)
		return false;
	for (const Tab& tab : myTabs)
	{
		if (anEvent.myWidgetId != tab.myButton->GetId())
			continue;
		// Tested before entering, so an event that does both only shows the page.
		if (anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN)
		{
			switch (tab.myPage)
			{
			case MEDALS:
				popUp->ShowMedals();
				break;
			case BADGES:
				popUp->ShowBadges();
				break;
			case STATS:
				popUp->ShowStats();
				break;
			case GUESTBOOK:
				popUp->ShowGuestbook();
				break;
			}
			return true;
		}
		if (enteredFlag)
			switch (tab.myPage)
			{
			case MEDALS:
				popUp->RequestMedals();
				break;
			case BADGES:
				popUp->RequestBadges();
				break;
			case STATS:
				popUp->RequestStats();
				break;
			case GUESTBOOK:
				popUp->RequestGuestbook();
				break;
			}
	}
	return false;
}
