// The platform's input source over SDL2 (see QI_IInputSource.h): the system
// keyboard and mouse and every SDL joystick, read from SDL's events, with
// the typed text and input-method composition of SDL's text events.
//
// Start-up, once the window layer has initialised SDL's video and made the
// main window, on the main thread:
//   static QI_SdlInputSource source;
//   QI_InputDInput::SetSource(&source);
//   QI_InputDInput::Create(sdlWindow);      // opens the source
// The window layer's event pump (SDL_PollEvent) must run on the main thread
// every frame before QI_Input::Update: the source watches the events as SDL
// queues them (SDL_AddEventWatch) and leaves them in the queue for the pump.
// Joysticks are polled by their own update.
//
// While open, the source reports the window's focus, keys, characters and
// composition to the QI_InputDInput hook. Keys map to key codes through the
// fixed table of QI_SdlKeyTable.h. Control characters of the editing keys are
// made from key presses (SDL's text events carry none): backspace 8
// (control+backspace 127), tab 9, enter 13, escape 27.
#pragma once

#include "QI_IInputSource.h"
#include "QI_IInputSourceDevice.h"

#include <vector>

class QI_SdlInputDevice;
union SDL_Event;

class QI_SdlInputSource : public QI_IInputSource
{
public:
	QI_SdlInputSource();
	~QI_SdlInputSource() override;
	QI_SdlInputSource(const QI_SdlInputSource&) = delete;
	QI_SdlInputSource& operator=(const QI_SdlInputSource&) = delete;

	// aWindow is the SDL_Window of the main window; SDL's video must be
	// running. Starts the joystick subsystem (without it, no joysticks),
	// the event watch and text input. False when already open, without
	// video or without a window.
	bool Open(void* aWindow) override;
	void Close() override;
	// The keyboard, the mouse, then the joysticks attached when counted.
	s32 GetDeviceCount() override;
	bool GetDeviceInfo(s32 aIndex, QI_InputSourceDeviceInfo& aInfoOut) override;
	[[nodiscard]] QI_IInputSourceDevice* CreateDevice(s32 aIndex) override;
	bool ReadPauseKeyPressed() override;
	// SDL reports any input method through its text-editing events, so one
	// is always there; it can only be ignored, not closed, so switching it
	// off makes its finished text arrive as typed characters.
	bool LoadIme() override;
	bool IsImeLayout() override;
	void SetImeOpen(bool aOpenFlag) override;

	// For the devices: the window has the focus (devices can be acquired),
	// the immediate key and button states, and their leaving.
	bool IsFocused() const { return myFocusedFlag; }
	const QI_InputKeyboardState& GetKeyboardState() const { return myKeys; }
	const QI_InputMouseState& GetMouseState() const { return myMouse; }
	void RemoveDevice(QI_SdlInputDevice* aDevice);

private:
	static int PrivWatch(void* aUserData, SDL_Event* aEvent);
	void PrivHandleEvent(const SDL_Event& aEvent);
	void PrivHandleKey(const SDL_Event& aEvent);
	void PrivHandleMouse(const SDL_Event& aEvent);
	void PrivHandleText(const char* aText);
	void PrivHandleEditing(const char* aText, s32 aStart);
	void PrivHandleWindow(const SDL_Event& aEvent);
	void PrivToDevices(s32 aKind, s32 aJoystickId, QI_InputSourceObject aObject, s32 aIndex, s32 aData);
	// The current SDL device index of a joystick counted before; -1 when it
	// is gone.
	s32 PrivJoystickIndex(s32 aIndex) const;

	bool myOpenFlag = false;
	bool myJoysticksFlag = false;
	u32 myWindowId = 0;
	bool myFocusedFlag = true;
	bool myPauseFlag = false;
	bool myImeOpenFlag = false;
	bool myComposingFlag = false;
	QI_InputKeyboardState myKeys;
	QI_InputMouseState myMouse;
	// Instance ids of the joysticks, in the order GetDeviceCount found them.
	std::vector<s32> myJoystickIds;
	std::vector<QI_SdlInputDevice*> myDevices;
};
