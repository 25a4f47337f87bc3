// TVN_Launcher: the start-up launcher dialog. So far its controls: the
// button records the dialog takes over and the lookups by which its dialog
// procedure finds the control behind a command. The dialog itself (window,
// pictures, news, the online-service fetcher) is not built yet.
//
// Controls are known by our own widget ids (the window layer's, 0 = none)
// where the dialog once used window handles.
#pragma once

#include "QC_Types.h"

#include <memory>
#include <vector>

// One control the launcher drew itself.
struct TVN_LauncherButton
{
	enum State : s32
	{
		STATE_NORMAL = 0,
		STATE_HOVER = 1,
		STATE_GREYED = 2,
		STATE_HIDDEN = 3,
	};

	// The control's widget; 0 none.
	u32 myWidget = 0;
	// The dialog's control id.
	s32 myId = 0;
	State myState = STATE_NORMAL;

	// Normal and hover are the states in which the dialog acts on the
	// control's commands.
	bool IsActive() const { return myState == STATE_NORMAL || myState == STATE_HOVER; }
};

class TVN_Launcher
{
public:
	// Takes ownership of the record; answers it.
	TVN_LauncherButton* AddButton(std::unique_ptr<TVN_LauncherButton> aButton);
	s32 GetButtonCount() const { return s32(myButtons.size()); }

	// The first record of the control id / the widget, or null; widget 0
	// matches nothing.
	TVN_LauncherButton* FindButtonById(s32 anId) const;
	TVN_LauncherButton* FindButtonByWindow(u32 aWidget) const;
	// Whether the dialog carries out a command sent by the widget: always
	// for a widget that is none of its buttons, only while active for one of
	// them.
	bool AcceptsCommandFrom(u32 aWidget) const;

private:
	std::vector<std::unique_ptr<TVN_LauncherButton>> myButtons;
};
