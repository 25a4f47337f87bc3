// PLP_MessageIndicator: the combat HUD's message indicator, the button
// "myButton_Messages" of the GUI "Combat". It is shown while an online
// session is in a match (the session's link says so), flashes for
// ourFlashSeconds when told that instant messages wait (a second call while
// a flash runs is ignored, so a caller may tell it every frame), and a click
// on it opens the in-game contacts window through the session's link.
//
// The combat screen owns one and binds it to its button at each activation
// (a GUI without the button leaves it unbound: nothing is shown); while
// bound it is the process's indicator (GetInstance). Times are the frame
// clock's (QI_Time::ourCurrentTime, seconds). Main thread only.
#pragma once

#include "QC_Types.h"

#include <functional>

class QG_Button;

class PLP_MessageIndicator
{
public:
	static constexpr f32 ourFlashSeconds = 5.0f;
	// One flash cycle: the flash colour in its first half.
	static constexpr f32 ourFlashPeriod = 0.5f;
	static constexpr u32 ourFlashColor = 0xFFFFC040;

	// What the online session gives the HUD (a link left empty: no session,
	// the indicator is hidden and a click opens nothing).
	struct SessionLinks
	{
		// An online session exists and plays this match.
		std::function<bool()> myInSession;
		// Shows the in-game contacts window.
		std::function<void()> myOpenContacts;
	};
	static void SetSessionLinks(SessionLinks aLinks);

	// The indicator of the combat screen now shown, or null.
	static PLP_MessageIndicator* GetInstance() { return ourInstance; }

	PLP_MessageIndicator() = default;
	~PLP_MessageIndicator();
	PLP_MessageIndicator(const PLP_MessageIndicator&) = delete;
	PLP_MessageIndicator& operator=(const PLP_MessageIndicator&) = delete;

	// aButton (owned by its GUI) becomes the indicator's; null unbinds it.
	void Bind(QG_Button* aButton);
	QG_Button* GetButton() const { return myButton; }

	// Starts a flash of ourFlashSeconds from now; false (nothing changes)
	// while an earlier flash still runs.
	bool Flash();
	bool IsFlashing() const;
	// Once a frame: shown while in session, the flash colour in the first
	// half of each period of a running flash, else the button's own.
	void Update();
	// A click of aWidgetId: true when it was the indicator's (the contacts
	// window is opened when in session).
	bool HandleClick(s32 aWidgetId);

private:
	static bool PrivInSession();

	QG_Button* myButton = nullptr;
	u32 myRestColor = 0xFFFFFFFF;
	// Before any flash: a time no frame clock shows.
	f32 myFlashEndTime = -1.0f;

	static PLP_MessageIndicator* ourInstance;
	static SessionLinks ourLinks;
};
