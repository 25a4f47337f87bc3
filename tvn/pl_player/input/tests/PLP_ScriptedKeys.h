// A scripted keyboard with key bindings for the in-game input's view tests:
// Bind maps an action to a key of its own, Push moves that key and updates
// the input devices and the bindings, as the program's frame does before
// the view runs. One at a time (it owns the process's input while it lives).
// The input makes the process's frame clock when there is none, and each
// Push runs that clock's frame on the wall clock; the clock, and the frame
// times it published, go with the input (QI_Input::Destroy).
#pragma once

#include "FakeInputSource.h"
#include "PLCO_ControllerOptions.h"
#include "QI_Input.h"
#include "QI_InputDInput.h"

class PLP_ScriptedKeys
{
public:
	PLP_ScriptedKeys()
	{
		QI_InputDInput::SetSource(&mySource);
		mySource.AddKeyboard();
		myReadyFlag = QI_InputDInput::Create(FakeWindow());
		myControls.ResetToDefaults();
	}
	~PLP_ScriptedKeys()
	{
		QI_Input::Destroy();
		QI_InputDInput::SetSource(nullptr);
	}
	PLP_ScriptedKeys(const PLP_ScriptedKeys&) = delete;
	PLP_ScriptedKeys& operator=(const PLP_ScriptedKeys&) = delete;

	// The input devices were made.
	bool IsReady() const { return myReadyFlag; }
	void Bind(s32 anAction, s32 aKey)
	{
		(void)myControls.SetMapping(anAction, false, 0, aKey, PLCO_ControllerOptions::KIND_BUTTON_DOWN);
		myControls.SetReady(true);
	}
	void Push(s32 aKey, bool aDownFlag)
	{
		mySource.Device(0).PushButton(aKey, aDownFlag);
		QI_Input::GetInstance()->Update();
		myControls.Update();
	}
	PLCO_ControllerOptions& GetControls() { return myControls; }

private:
	FakeInputSource mySource;
	PLCO_ControllerOptions myControls;
	bool myReadyFlag = false;
};
