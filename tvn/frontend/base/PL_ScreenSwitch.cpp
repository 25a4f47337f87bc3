#include "PL_ScreenSwitch.h"

#include "QC_Hash.h"
#include "QG_Event.h"
#include "QG_Manager.h"

namespace
{
	s32 locSwitchId(const char* aName)
	{
		return s32(QC_HashString(aName ? aName : ""));
	}
}

void PL_ScreenSwitch::SwitchGui(const char* aMainGuiName, const char* aSubGuiName)
{
	if (!myManager)
		return;
	const s32 background = locSwitchId("Menu_Background");
	s32 main = locSwitchId(aMainGuiName);
	s32 sub = locSwitchId(aSubGuiName);
	// The single-player menu is not offered: its requests change nothing.
	if (main == locSwitchId("Menu_Singleplayer"))
	{
		main = ourNoGuiId;
		sub = ourNoGuiId;
	}

	// A menu is never shown under the screens of a join or of a match's
	// loading: a join refused or a match ended before it loaded comes back
	// to the menus with them still up (the loading screen lies above the
	// menus and would take their clicks).
	if (main != ourNoGuiId)
	{
		(void)myManager->DeactivateGui(locSwitchId("Loading"));
		(void)myManager->DeactivateGui(locSwitchId("Connecting"));
	}

	if (main == locSwitchId("Menu_Main"))
	{
		(void)myManager->DeactivateGui(background);
		if (myCurrentSubGuiId != ourNoGuiId)
			(void)myManager->DeactivateGui(myCurrentSubGuiId);
	}
	else if (main != ourNoGuiId)
		(void)myManager->ActivateGui(background, QG_Event::NoGuiId());

	if (main != myCurrentMainGuiId || !myManager->FindActiveGui(myCurrentMainGuiId))
	{
		if (myCurrentMainGuiId != ourNoGuiId && main != ourNoGuiId)
			(void)myManager->DeactivateGui(myCurrentMainGuiId);
		if (main != ourNoGuiId)
		{
			(void)myManager->ActivateGui(main, QG_Event::NoGuiId());
			myCurrentMainGuiId = main;
		}
	}

	if (sub == myCurrentSubGuiId && myManager->FindActiveGui(myCurrentSubGuiId))
		return;
	if (myCurrentSubGuiId != ourNoGuiId && sub == ourNoGuiId)
		return;
	myOpenedFromSubGuiId = myCurrentSubGuiId != ourNoGuiId && myManager->FindActiveGui(myCurrentSubGuiId)
		? myCurrentSubGuiId
		: ourNoGuiId;
	if (myCurrentSubGuiId != ourNoGuiId)
		(void)myManager->DeactivateGui(myCurrentSubGuiId);
	if (sub != ourNoGuiId)
	{
		(void)myManager->ActivateGui(sub, QG_Event::NoGuiId());
		myCurrentSubGuiId = sub;
	}
}
