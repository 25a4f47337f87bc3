// QG_Event: the input event of one GUI update, handed to widgets and to the
// screen handler of the GUI (QG_Handler::HandleEvent).
//
// The manager builds one event per frame; each GUI's input pass fills the
// widget id and the flags. Copying an event keeps the manager, device, GUI
// id, suspended flag and both pressed widgets, and clears the widget id, the
// flags and the list flag.
#pragma once

#include "QC_Types.h"

class QG_Device;
class QG_Manager;
class QG_Widget;

class QG_Event
{
public:
	enum : u32
	{
		FLAG_POINTER_OVER = 1,
		FLAG_BUTTON_HELD = 2, // << button, buttons 0 to 4
		FLAG_BUTTON_DOWN = 64, // << button: went down this frame
		FLAG_BUTTON_UP = 2048, // << button: went up this frame
		FLAG_SELECTION_CHANGED = 65536,
		FLAG_PRESS_TAKEN = 131072, // the widget took the press: the click
		FLAG_CHANGE_NOTIFY = 262144,
		FLAG_TAB = 524288,
		FLAG_ESCAPE = 1048576, // the handler clears it to take the escape
		FLAG_ENTER = 2097152,
	};

	// The hash of "QG_NOTAGUI", the id of no GUI.
	static s32 NoGuiId();

	QG_Event(QG_Manager* aManager, QG_Device* aDevice);
	QG_Event(const QG_Event& anOther);
	QG_Event& operator=(const QG_Event& anOther);

	s32 GetGuiId() const { return myGuiId; }
	void SetGuiId(s32 aGuiId) { myGuiId = aGuiId; }
	// Activates a GUI on behalf of the event's GUI; nothing for no GUI. A
	// failure is logged.
	void ActivateGui(s32 aGuiId);
	// Deactivates the event's GUI, asking its handler; the keyboard focus in
	// it is dropped silently. A failure is logged.
	void DeactivateCurrentGui();

	s32 myWidgetId = 0;
	u32 myFlags = 0;
	bool mySuspendedFlag = false;
	QG_Widget* myPressedWidget = nullptr;
	QG_Widget* myNewPressedWidget = nullptr;
	QG_Manager* myManager;
	QG_Device* myDevice;
	bool myOverListFlag = false;
	s32 myGuiId;
};
