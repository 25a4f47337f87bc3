/*
 * Keeps the table of input devices, drives them once per frame and turns key, axis and button
 * codes into names. Update advances the clock, then the devices in the order they were added, and
 * then has FlushText deliver the text; a back end overrides FlushText and SetImeEnabled, which do
 * next to nothing here. Destroy tears everything down in a fixed order: devices, input object,
 * clock. The name functions need no instance, as they read constant tables and fall back to static
 * buffers.
 */
#include "QI_Input.h"

#include "QI_InputDevice.h"
#include "QI_Time.h"

#include <array>
#include <cstdio>

QI_Input* QI_Input::ourInstance = nullptr;

namespace
{
	struct KeyName
	{
		s32 myCode;
		const char* myName;
	};

	// The names of the key codes (DirectInput scan codes, and the combined
	// modifier buttons 256-258). Key-binding files store these.
	const KeyName KEY_NAMES[] = {
		{1, "ESCAPE"}, {2, "1"}, {3, "2"}, {4, "3"}, {5, "4"}, {6, "5"}, {7, "6"}, {8, "7"}, {9, "8"},
		{10, "9"}, {11, "0"}, {12, "MINUS"}, {13, "EQUAL"}, {14, "BACKSPACE"}, {15, "TAB"},
		{16, "Q"}, {17, "W"}, {18, "E"}, {19, "R"}, {20, "T"}, {21, "Y"}, {22, "U"}, {23, "I"}, {24, "O"}, {25, "P"},
		{26, "LBRACKET"}, {27, "RBRACKET"}, {28, "RETURN"}, {29, "LCTRL"},
		{30, "A"}, {31, "S"}, {32, "D"}, {33, "F"}, {34, "G"}, {35, "H"}, {36, "J"}, {37, "K"}, {38, "L"},
		{39, "SEMICOLON"}, {40, "VERDO"}, {41, "TILDE"}, {42, "LSHIFT"}, {43, "BACKSLASH"},
		{44, "Z"}, {45, "X"}, {46, "C"}, {47, "V"}, {48, "B"}, {49, "N"}, {50, "M"},
		{51, "COMMA"}, {52, "DOT"}, {53, "SLASH"}, {54, "RSHIFT"}, {55, "NUMPADMUL"}, {56, "LALT"},
		{57, "SPACE"}, {58, "CAPSLOCK"},
		{59, "F1"}, {60, "F2"}, {61, "F3"}, {62, "F4"}, {63, "F5"}, {64, "F6"}, {65, "F7"}, {66, "F8"},
		{67, "F9"}, {68, "F10"}, {69, "NUMLOCK"}, {70, "SCROLLLOCK"},
		{71, "NUMPAD7"}, {72, "NUMPAD8"}, {73, "NUMPAD9"}, {74, "NUMPADMINUS"}, {75, "NUMPAD4"},
		{76, "NUMPAD5"}, {77, "NUMPAD6"}, {78, "NUMPADPLUS"}, {79, "NUMPAD1"}, {80, "NUMPAD2"},
		{81, "NUMPAD3"}, {82, "NUMPAD0"}, {83, "NUMPADDOT"},
		{156, "ENTER"}, {157, "RCTRL"}, {179, "NUMPADCOMMA"}, {181, "NUMPADDIV"}, {183, "PRTSCR"},
		{184, "RALT"}, {197, "PAUSE"}, {199, "HOME"}, {200, "UP"}, {201, "PAGEUP"}, {203, "LEFT"},
		{205, "RIGHT"}, {207, "END"}, {208, "DOWN"}, {209, "PAGEDOWN"}, {210, "INS"}, {211, "DEL"},
		{219, "LWIN"}, {220, "RWIN"}, {221, "APPMENU"},
		{256, "SHIFT"}, {257, "ALT"}, {258, "CTRL"},
	};

	// The last entry is returned like the others: axis 3 gives "NUM_AXIS", while axis 4 is
	// formatted as "axis_4".
	const char* const AXIS_NAMES[] = {"X", "Y", "WHEEL", "NUM_AXIS"};
	const char* const MOUSE_BUTTON_NAMES[] = {
		"LBUTTON", "RBUTTON", "MBUTTON", "TBUTTON", "BUTTON_4", "BUTTON_5", "BUTTON_6", "BUTTON_7",
		"BUTTON_8", "BUTTON_9", "BUTTON_10", "BUTTON_11", "BUTTON_12", "BUTTON_13", "BUTTON_14", "NUM_BUTTONS",
	};

	typedef std::array<const char*, QI_Input::KEYBOARD_BUTTON_COUNT> KeyNameIndex;

	const KeyNameIndex& PrivKeyNameIndex()
	{
		// Built on the first call and kept. The braces set every slot to null, so a code that
		// KEY_NAMES lacks stays null and GetKeyName can tell it from a named one. Each code in the
		// table must lie below KEYBOARD_BUTTON_COUNT, because it is used as an index without a
		// check.
		static const KeyNameIndex index = []
		{
			KeyNameIndex names{};
			for (const KeyName& key : KEY_NAMES)
				names[std::size_t(key.myCode)] = key.myName;
			return names;
		}();
		return index;
	}

	// The input layer runs on the main thread only, so one buffer per
	// function is enough.
	char ourKeyNameBuffer[64];
	char ourAxisNameBuffer[64];
	char ourMouseButtonNameBuffer[64];
}

QI_Input::QI_Input() = default;

QI_Input::~QI_Input() = default;

void QI_Input::Destroy()
{
	QI_Input* input = ourInstance;
	if (!input)
		return;
	// Devices go before the input object: the back end's destructor closes the input source, which
	// requires that its devices are already deleted.
	for (s32 i = 0; i < input->myDeviceCount; ++i)
	{
		delete input->myDevices[i];
		input->myDevices[i] = nullptr;
	}
	input->myDeviceCount = 0;
	delete input;
	ourInstance = nullptr;
	QI_Time::Destroy();
}

bool QI_Input::AddDevice(QI_InputDevice* aDevice)
{
	if (myDeviceCount >= MAX_DEVICES)
		return false;
	myDevices[myDeviceCount++] = aDevice;
	return true;
}

void QI_Input::FlushText()
{
}

void QI_Input::AcquireAll()
{
	// The flag starts out true, so AcquireAll does nothing on a new input object until
	// UnacquireAll has run once. Repeated activation messages likewise reach the devices only
	// once.
	if (myAcquiredFlag)
		return;
	for (s32 i = 0; i < myDeviceCount; ++i)
		myDevices[i]->Acquire();
	myAcquiredFlag = true;
}

void QI_Input::UnacquireAll()
{
	if (!myAcquiredFlag)
		return;
	for (s32 i = 0; i < myDeviceCount; ++i)
		myDevices[i]->Unacquire();
	myAcquiredFlag = false;
}

bool QI_Input::SetImeEnabled(bool)
{
	return true;
}

void QI_Input::Update()
{
	myActivityFlag = false;
	if (QI_Time* clock = QI_Time::GetInstance())
		clock->Update();
	for (s32 i = 0; i < myDeviceCount; ++i)
	{
		myDevices[i]->Update();
		if (myDevices[i]->HadActivity())
			myActivityFlag = true;
	}
	// The text lasts one frame. With the FlushText of this class it simply stays empty; an
	// override fills it with what was gathered since the last update.
	myTypedText.clear();
	FlushText();
}

QI_InputDevice* QI_Input::FindDevice(s32 aKind) const
{
	for (s32 i = 0; i < myDeviceCount; ++i)
	{
		if (myDevices[i]->GetKind() == aKind)
			return myDevices[i];
	}
	return nullptr;
}

QI_InputDevice* QI_Input::GetDevice(s32 aIndex) const
{
	return aIndex >= 0 && aIndex < myDeviceCount ? myDevices[aIndex] : nullptr;
}

const char* QI_Input::GetKeyName(s32 aKeyCode)
{
	// Code 2 gives "1", the key's label. Code 84 is in range but has no name, so it gives
	// "key_84", as an out-of-range -1 gives "key_-1".
	if (aKeyCode >= 0 && aKeyCode < KEYBOARD_BUTTON_COUNT)
	{
		const char* name = PrivKeyNameIndex()[std::size_t(aKeyCode)];
		if (name)
			return name;
	}
	std::snprintf(ourKeyNameBuffer, sizeof(ourKeyNameBuffer), "key_%d", aKeyCode);
	return ourKeyNameBuffer;
}

const char* QI_Input::GetAxisName(s32 aAxis)
{
	if (aAxis >= 0 && aAxis < s32(QC_ArraySize(AXIS_NAMES)))
		return AXIS_NAMES[aAxis];
	std::snprintf(ourAxisNameBuffer, sizeof(ourAxisNameBuffer), "axis_%d", aAxis);
	return ourAxisNameBuffer;
}

const char* QI_Input::GetMouseButtonName(s32 aButton)
{
	if (aButton >= 0 && aButton < s32(QC_ArraySize(MOUSE_BUTTON_NAMES)))
		return MOUSE_BUTTON_NAMES[aButton];
	std::snprintf(ourMouseButtonNameBuffer, sizeof(ourMouseButtonNameBuffer), "button_%d", aButton);
	return ourMouseButtonNameBuffer;
}
