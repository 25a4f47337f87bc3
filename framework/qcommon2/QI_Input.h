// The input manager: the process's input devices, the text typed during the
// last frame, and the input method (IME) state for text fields.
//
// There is one input object for the process, made by the back end's Create
// (QI_InputDInput::Create) after the window exists and reached through
// GetInstance (null before Create and after Destroy). The application calls
// Update once per frame, at the start of the frame; everything else reads
// keys, buttons and text between updates. Main thread only.
//
// Typed text is UTF-16. Besides the typed characters it holds the control
// characters of the editing keys (8 backspace, 9 tab, 13 enter, 27 escape,
// 127 control+backspace) and these navigation codes: 1 left, 2 right, 3 up,
// 4 down, 5 home, 6 end, 7 delete, 0x80 page up, 0x81 page down.
#pragma once

#include "QC_Types.h"

#include <string>

class QI_InputDevice;

class QI_Input
{
public:
	enum
	{
		MAX_DEVICES = 32,
		CANDIDATE_BUFFER_SIZE = 2048,
		DEFAULT_CANDIDATE_PAGE_SIZE = 9,
	};
	// Navigation codes in the typed text.
	enum : char16_t
	{
		CHAR_LEFT = 1,
		CHAR_RIGHT = 2,
		CHAR_UP = 3,
		CHAR_DOWN = 4,
		CHAR_HOME = 5,
		CHAR_END = 6,
		CHAR_DELETE = 7,
		CHAR_PAGE_UP = 0x80,
		CHAR_PAGE_DOWN = 0x81,
	};
	// Key codes of the keyboard's combined modifier buttons (either key of
	// the pair).
	enum : s32
	{
		KEY_SHIFT = 256,
		KEY_ALT = 257,
		KEY_CTRL = 258,
		KEYBOARD_BUTTON_COUNT = 259,
	};

	// The process's input object, or null.
	static QI_Input* GetInstance() { return ourInstance; }
	// Deletes every device, then the input object, and clears the instance.
	static void Destroy();

	virtual ~QI_Input();
	QI_Input(const QI_Input&) = delete;
	QI_Input& operator=(const QI_Input&) = delete;

	// Moves the text gathered since the last update into the typed text and
	// the composition.
	virtual void FlushText();
	// When not acquired: acquires every device and notes it; UnacquireAll
	// the reverse. Called when the application is activated and deactivated.
	virtual void AcquireAll();
	virtual void UnacquireAll();
	// Switches the input method on or off for text entry; always true. It
	// stays off where the platform has none.
	virtual bool SetImeEnabled(bool aEnabledFlag);
	// Once per frame: updates every device in order, then the text.
	virtual void Update();

	// The first device of the kind (QI_InputDevice::Kind) in enumeration
	// order, or null.
	QI_InputDevice* FindDevice(s32 aKind) const;
	s32 GetDeviceCount() const { return myDeviceCount; }
	// Null when out of range.
	QI_InputDevice* GetDevice(s32 aIndex) const;

	// Text of the last frame, terminated; valid until the next Update.
	const char16_t* GetTypedText() const { return myTypedText.c_str(); }
	// The IME composition being edited, terminated; empty when none.
	const char16_t* GetComposition() const { return myComposition.c_str(); }
	s32 GetCompositionCursor() const { return myCompositionCursor; }
	s32 GetCandidateCount() const { return myCandidateCount; }
	s32 GetCandidateSelection() const { return myCandidateSelection; }
	s32 GetCandidatePageStart() const { return myCandidatePageStart; }
	s32 GetCandidatePageSize() const { return myCandidatePageSize; }
	// The candidates one after another, each terminated.
	const char16_t* GetCandidates() const { return myCandidates; }
	// Some button was down or some axis moved during the last update.
	bool HadActivity() const { return myActivityFlag; }
	// The time value the random generator was seeded with.
	s32 GetRandomSeed() const { return myRandomSeed; }

	// Names stored in key-binding files: fixed, whatever the keyboard
	// layout. Names that the tables lack are formatted ("key_%d",
	// "axis_%d", "button_%d") into one buffer per function, valid until
	// the next call of that function.
	static const char* GetKeyName(s32 aKeyCode);
	static const char* GetAxisName(s32 aAxis);
	static const char* GetMouseButtonName(s32 aButton);

protected:
	QI_Input();
	// Appends a device, which the input then owns. False (the device is not
	// taken) when the table is full.
	bool AddDevice(QI_InputDevice* aDevice);

	static QI_Input* ourInstance;

	bool myAcquiredFlag = true;
	s32 myRandomSeed = 0;
	QI_InputDevice* myDevices[MAX_DEVICES] = {};
	s32 myDeviceCount = 0;
	// TODO use the engine's wide string once it is merged.
	std::u16string myTypedText;
	std::u16string myComposition;
	s32 myCompositionCursor = 0;
	s32 myCandidateCount = 0;
	s32 myCandidateSelection = 0;
	s32 myCandidatePageStart = 0;
	s32 myCandidatePageSize = DEFAULT_CANDIDATE_PAGE_SIZE;
	char16_t myCandidates[CANDIDATE_BUFFER_SIZE] = {};
	bool myActivityFlag = false;
};
