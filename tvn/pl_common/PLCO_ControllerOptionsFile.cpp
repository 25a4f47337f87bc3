// The bindings file of PLCO_ControllerOptions: reading bind lines and the
// mouse settings into the mappings, and writing them back with the comment
// lines for a person editing the file. The runtime mapping is in
// PLCO_ControllerOptions.cpp.
#include "PLCO_ControllerOptions.h"

#include "PLCO_Directory.h"
#include "PLCO_SettingsFile.h"
#include "QC_Ascii.h"
#include "QC_Debug.h"
#include "QC_StrConvert.h"
#include "QC_StringUtil.h"
#include "QI_Input.h"
#include "QI_InputDevice.h"

#include <cstdio>
#include <cstring>

namespace
{
	const char* const BINDINGS_FILE_NAME = "Controller Options - Divizizar.txt";
	const char* const UNBOUND_KEY_NAME = "key_0";
	const u32 NAME_BUFFER_SIZE = 128;

	// aText in ASCII lower case into aOut (cut to its size).
	void LowerCase(const char* aText, char (&aOut)[NAME_BUFFER_SIZE])
	{
		std::snprintf(aOut, sizeof(aOut), "%s", aText ? aText : "");
		for (char* at = aOut; *at; ++at)
			*at = QC_LowerAscii(*at);
	}

	// A device's display name for a comment line: printable ASCII kept, any
	// other character a space.
	void DisplayName(const char16_t* aName, char (&aOut)[NAME_BUFFER_SIZE])
	{
		u32 length = 0;
		for (; aName && aName[length] && length < NAME_BUFFER_SIZE - 1; ++length)
			aOut[length] = aName[length] >= 32 && aName[length] < 127 ? char(aName[length]) : ' ';
		aOut[length] = 0;
	}

	// Copies a token into a name buffer of 128 characters, cut at 127.
	void CopyToken(const char* aToken, char (&aOut)[NAME_BUFFER_SIZE])
	{
		std::snprintf(aOut, sizeof(aOut), "%s", aToken ? aToken : "");
	}

	// The inputs a bind line names: one input, or the two keys of a keyboard
	// combination, all of one device and kind.
	struct BindingInputs
	{
		s32 myDevice = -1;
		s32 myKind = PLCO_ControllerOptions::KIND_BUTTON_DOWN;
		s32 myKeys[2] = {0, 0};
		u32 myCount = 0;
	};

	// A mouse axis ('-' or '+' and its name) or a mouse button, by name
	// ignoring case; false when aBinding names neither (or there is no mouse).
	bool FindMouseInput(const char* aBinding, const QI_InputDevice* aMouse, s32 aMouseIndex, BindingInputs& anInputs)
	{
		if (!aMouse)
			return false;
		if (aBinding[0] == '+' || aBinding[0] == '-')
		{
			for (s32 axis = 0; axis < aMouse->GetAxisCount(); ++axis)
			{
				if (QC_EqualsNoCase(aBinding + 1, QI_Input::GetAxisName(axis)))
				{
					anInputs.myDevice = aMouseIndex;
					anInputs.myKind = aBinding[0] == '+' ? PLCO_ControllerOptions::KIND_AXIS_POSITIVE : PLCO_ControllerOptions::KIND_AXIS_NEGATIVE;
					anInputs.myKeys[0] = axis;
					anInputs.myCount = 1;
					return true;
				}
			}
		}
		for (s32 button = 0; button < aMouse->GetButtonCount(); ++button)
		{
			if (QC_EqualsNoCase(aBinding, QI_Input::GetMouseButtonName(button)))
			{
				anInputs.myDevice = aMouseIndex;
				anInputs.myKeys[0] = button;
				anInputs.myCount = 1;
				return true;
			}
		}
		return false;
	}

	// The binding's parts split at '+' and blanks: the first two names and
	// how many parts there were.
	struct BindingParts
	{
		char* myNames[2] = {nullptr, nullptr};
		u32 myCount = 0;
	};

	// One key, or two joined by '+' (the same key twice is one), by name
	// ignoring case; further parts are ignored. Leaves anInputs unchanged when
	// a name is not a key (or there is no keyboard).
	void FindKeyboardInputs(const char* aBinding, const QI_InputDevice* aKeyboard, s32 aKeyboardIndex, BindingInputs& anInputs)
	{
		if (!aKeyboard)
			return;
		char parts[NAME_BUFFER_SIZE];
		CopyToken(aBinding, parts);
		BindingParts split;
		QC_SplitStringInPlace(parts, "+ \t\r\n", [](void* aContext, char* aPart) -> bool
		{
			BindingParts& found = *static_cast<BindingParts*>(aContext);
			if (found.myCount < 2)
				found.myNames[found.myCount] = aPart;
			++found.myCount;
			return true;
		}, &split);
		if (split.myCount == 1)
		{
			for (s32 key = 0; key < aKeyboard->GetButtonCount() && anInputs.myCount == 0; ++key)
			{
				if (QC_EqualsNoCase(aBinding, QI_Input::GetKeyName(key)))
				{
					anInputs.myKeys[0] = key;
					anInputs.myCount = 1;
				}
			}
		}
		else if (split.myCount >= 2)
		{
			s32 found[2] = {-1, -1};
			for (s32 key = 0; key < aKeyboard->GetButtonCount() && (found[0] < 0 || found[1] < 0); ++key)
			{
				const char* name = QI_Input::GetKeyName(key);
				if (found[0] < 0 && QC_EqualsNoCase(split.myNames[0], name))
					found[0] = key;
				if (found[1] < 0 && QC_EqualsNoCase(split.myNames[1], name))
					found[1] = key;
			}
			if (found[0] >= 0 && found[1] >= 0)
			{
				anInputs.myKeys[0] = found[0];
				anInputs.myKeys[1] = found[1];
				anInputs.myCount = found[0] == found[1] ? 1 : 2;
			}
		}
		if (anInputs.myCount > 0)
			anInputs.myDevice = aKeyboardIndex;
	}

	// The inputs go to anActionId: another action's equal binding is unbound
	// (a single combination starter key is shared instead). False when the
	// action itself has the equal binding already: everything stays as it is.
	bool UnbindEqualBindings(QC_GrowingArray<PLCO_ControllerOptions::Mapping>& aMappings, s32 anActionId, const BindingInputs& anInputs,
		s32 aKeyboard)
	{
		const u32 count = anInputs.myCount;
		if (count == 1 && anInputs.myDevice == aKeyboard && PLCO_ControllerOptions::IsComboStarterKey(anInputs.myKeys[0]))
			return true;
		for (s32 i = aMappings.Count() - 1; i >= 0; --i)
		{
			PLCO_ControllerOptions::Mapping& mapping = aMappings[i];
			if (mapping.myInputCount != count)
				continue;
			bool conflictFlag = true;
			for (u32 j = 0; j < count; ++j)
			{
				const PLCO_ControllerOptions::Input& input = mapping.myInputs[j];
				bool keyFlag = input.myInput == anInputs.myKeys[0] || (count == 2 && input.myInput == anInputs.myKeys[1]);
				if (input.myDevice != anInputs.myDevice || input.myKind != anInputs.myKind || !keyFlag)
					conflictFlag = false;
			}
			if (!conflictFlag)
				continue;
			if (mapping.myActionId == anActionId)
				return false;
			mapping.myInputCount = 0;
			mapping.myInputs[0].myInput = 0;
		}
		return true;
	}

	// One comment line per mapping: the action's name in lower case and its
	// localised name. A button-down default on a key or mouse button whose
	// action has no localised name is a data fault: reported, no line.
	void WriteActionComments(PLCO_SettingsFile& aFile, const PLCO_ControllerOptions& anOptions, s32 aKeyboard, s32 aMouse)
	{
		for (s32 i = 0; i < anOptions.GetMappingCount(); ++i)
		{
			const PLCO_ControllerOptions::Mapping& mapping = *anOptions.GetMapping(i);
			const PLCO_ControllerOptions::Action* action = anOptions.FindActionById(mapping.myActionId);
			if (!action)
				continue;
			if (action->myLocName.IsEmpty() && mapping.myInputCount == 1 && mapping.myEnabledFlag
				&& mapping.myInputs[0].myKind == PLCO_ControllerOptions::KIND_BUTTON_DOWN)
			{
				const PLCO_ControllerOptions::Input& input = mapping.myInputs[0];
				bool keyFlag = input.myDevice == aKeyboard && aKeyboard >= 0 && !PLCO_ControllerOptions::IsComboStarterKey(input.myInput);
				bool buttonFlag = input.myDevice == aMouse && aMouse >= 0 && action->myId != PLCO_GameActions::CURSOR_BUTTON_0
					&& action->myId != PLCO_GameActions::CURSOR_BUTTON_1;
				if (keyFlag || buttonFlag)
				{
					QC_ERROR("DESIGNTEAM: Missing default key mapping in ui/default_settings.zadiv: %u. (Give the action a myLocName in myKeyboardActions.)", u32(action->myId));
					continue;
				}
			}
			char name[NAME_BUFFER_SIZE];
			LowerCase(action->myName, name);
			QC_Str<char> locName;
			QC_WideToUtf8(locName, action->myLocName);
			aFile.WriteLine("// %s - %s", name, locName.GetText());
		}
	}
}

const char* PLCO_ControllerOptions::GetFilePath(QC_Str<char>& aOut)
{
	return PLCO_Directory::GetDocumentsFilePath(aOut, BINDINGS_FILE_NAME);
}

bool PLCO_ControllerOptions::Load()
{
	QC_Str<char> path;
	return Load(GetFilePath(path));
}

bool PLCO_ControllerOptions::Load(const char* aPath)
{
	PLCO_SettingsFile file;
	if (!file.OpenForReading(aPath))
		return false;
	s32 pad = -1;
	s32 keyboard = -1;
	s32 mouse = -1;
	FindDevices(pad, keyboard, mouse);
	myKeptLines.SetSize(0);
	while (file.ReadLine())
	{
		if (file.GetTokenCount() < 2)
			continue;
		const char* first = file.GetToken(0);
		if (file.GetTokenCount() >= 3 && std::strcmp(first, "bind") == 0)
		{
			char actionName[NAME_BUFFER_SIZE];
			char binding[NAME_BUFFER_SIZE];
			CopyToken(file.GetToken(1), actionName);
			CopyToken(file.GetToken(2), binding);
			if (actionName[0] && binding[0])
				PrivLoadBinding(file.GetLine(), actionName, binding, keyboard, mouse);
		}
		else if (std::strcmp(first, "mouse_sensitivity") == 0)
			SetMouseSensitivity(PLCO_SettingsFile::ParseInt(file.GetToken(1)));
		else if (std::strcmp(first, "mouselook_sensitivity") == 0)
			myMouselookSensitivity = PLCO_SettingsFile::ParseFloat(file.GetToken(1));
		else if (std::strcmp(first, "invert_mouselook") == 0)
			myInvertMouselookFlag = PLCO_SettingsFile::ParseInt(file.GetToken(1)) != 0;
		else if (std::strcmp(first, "invert_mousezoom") == 0)
			myInvertMouseZoomFlag = PLCO_SettingsFile::ParseInt(file.GetToken(1)) != 0;
	}
	return true;
}

void PLCO_ControllerOptions::PrivLoadBinding(const char* aLine, const char* anActionName, const char* aBinding, s32 aKeyboard, s32 aMouse)
{
	char upper[NAME_BUFFER_SIZE];
	CopyToken(anActionName, upper);
	for (char* at = upper; *at; ++at)
		*at = QC_UpperAscii(*at);
	const Action* action = FindAction(upper);
	if (!action)
	{
		QC_LOG("Could not find name mapping for action '%s', skipping", anActionName);
		return;
	}

	// What the binding names: one mouse input, one key, or a combination.
	BindingInputs inputs;
	if (!FindMouseInput(aBinding, PrivGetDevice(aMouse), aMouse, inputs))
		FindKeyboardInputs(aBinding, PrivGetDevice(aKeyboard), aKeyboard, inputs);
	if (inputs.myCount == 0)
	{
		QC_LOG("unable to find device for '%s'", aLine);
		myKeptLines.Add(QC_Str<char>(aLine));
		return;
	}
	if (!UnbindEqualBindings(myMappings, action->myId, inputs, aKeyboard))
		return;
	if (inputs.myCount == 2)
		SetMapping(action->myId, false, inputs.myDevice, inputs.myKeys[0], inputs.myKind, inputs.myDevice, inputs.myKeys[1], inputs.myKind);
	else
		SetMapping(action->myId, false, inputs.myDevice, inputs.myKeys[0], inputs.myKind);
}

bool PLCO_ControllerOptions::Save()
{
	QC_Str<char> path;
	return Save(GetFilePath(path));
}

// The bindings file "Controller Options - Divizizar.txt": plain text without
// a byte-order mark, lines ended by CR LF, in this order:
//
//   bind <action> <input>      one per mapping whose action exists, in mapping
//                              order; the action's name in lower case; the
//                              input: "key_0" for an unbound mapping; a key
//                              name ("w") or two joined by '+' ("lctrl+p"); a
//                              mouse button name ("lbutton"); '-' or '+' and a
//                              mouse axis name ("-x", "+wheel"). Inputs of
//                              other devices and button-up kinds get no line.
//   <kept lines>               bind lines read before that no device took,
//                              as they were
//   (empty line)
//   mouse_sensitivity <0-9>
//   mouselook_sensitivity <%.1f>
//   invert_mouselook <0|1>
//   invert_mousezoom <0|1>
//   (two empty lines)
//   "//" comment lines: every mapping's action and localised name, then the
//   keyboard's key names and the mouse's axis and button names with their
//   display names, for a person editing the file; then an empty line.
//
// Reading takes "bind" lines of three or more tokens and the four settings
// by their first token; every other line (the comments among them, whose
// first token is "//") is ignored.
bool PLCO_ControllerOptions::Save(const char* aPath)
{
	PLCO_SettingsFile file;
	if (!file.OpenForWriting(aPath))
		return false;
	s32 pad = -1;
	s32 keyboard = -1;
	s32 mouse = -1;
	FindDevices(pad, keyboard, mouse);

	for (s32 i = 0; i < myMappings.Count(); ++i)
		PrivWriteBindLine(file, myMappings[i], keyboard, mouse);
	for (s32 i = 0; i < myKeptLines.Count(); ++i)
		file.WriteLine("%s", myKeptLines[i].GetText());
	file.WriteLine("%s", "");
	file.WriteLine("mouse_sensitivity %d", myMouseSensitivityIndex);
	file.WriteLine("mouselook_sensitivity %.1f", double(myMouselookSensitivity));
	file.WriteLine("invert_mouselook %d", myInvertMouselookFlag ? 1 : 0);
	file.WriteLine("invert_mousezoom %d", myInvertMouseZoomFlag ? 1 : 0);
	file.WriteLine("%s", "");
	file.WriteLine("%s", "");
	file.WriteLine("%s", "// --------- Available Actions ----------");

	WriteActionComments(file, *this, keyboard, mouse);
	file.WriteLine("%s", "");
	file.WriteLine("%s", "// available bindings");
	PrivWriteAvailableBindings(file, keyboard, mouse);
	file.WriteLine("%s", "");
	return file.Close();
}

void PLCO_ControllerOptions::PrivWriteBindLine(PLCO_SettingsFile& aFile, const Mapping& aMapping, s32 aKeyboard, s32 aMouse) const
{
	const Action* action = FindActionById(aMapping.myActionId);
	if (!action)
		return;
	char name[NAME_BUFFER_SIZE];
	LowerCase(action->myName, name);
	if (aMapping.myInputCount == 0)
	{
		aFile.WriteLine("bind %s %s", name, UNBOUND_KEY_NAME);
		return;
	}
	const Input& first = aMapping.myInputs[0];
	char input[NAME_BUFFER_SIZE];
	if (first.myDevice == aKeyboard && aKeyboard >= 0 && first.myKind == KIND_BUTTON_DOWN)
	{
		LowerCase(QI_Input::GetKeyName(first.myInput), input);
		if (aMapping.myInputCount == 1)
		{
			aFile.WriteLine("bind %s %s", name, input);
			return;
		}
		char second[NAME_BUFFER_SIZE];
		LowerCase(QI_Input::GetKeyName(aMapping.myInputs[1].myInput), second);
		aFile.WriteLine("bind %s %s+%s", name, input, second);
	}
	else if (first.myDevice == aMouse && aMouse >= 0)
	{
		if (first.myKind == KIND_BUTTON_DOWN)
		{
			LowerCase(QI_Input::GetMouseButtonName(first.myInput), input);
			aFile.WriteLine("bind %s %s", name, input);
		}
		else if (first.myKind == KIND_AXIS_NEGATIVE || first.myKind == KIND_AXIS_POSITIVE)
		{
			LowerCase(QI_Input::GetAxisName(first.myInput), input);
			aFile.WriteLine("bind %s %c%s", name, first.myKind == KIND_AXIS_NEGATIVE ? '-' : '+', input);
		}
	}
}

void PLCO_ControllerOptions::PrivWriteAvailableBindings(PLCO_SettingsFile& aFile, s32 aKeyboard, s32 aMouse) const
{
	char name[NAME_BUFFER_SIZE];
	char display[NAME_BUFFER_SIZE];
	const QI_InputDevice* keyboard = PrivGetDevice(aKeyboard);
	if (keyboard && keyboard->GetButtonCount() > 0)
	{
		aFile.WriteLine("%s", "// keyboard (use <key>+<key> for binding combo keys):");
		for (s32 key = 0; key < keyboard->GetButtonCount(); ++key)
		{
			LowerCase(QI_Input::GetKeyName(key), name);
			DisplayName(keyboard->GetButton(key)->myName, display);
			aFile.WriteLine("// %s - %s", name, display);
		}
	}
	const QI_InputDevice* mouse = PrivGetDevice(aMouse);
	if (!mouse)
		return;
	aFile.WriteLine("%s", "// mouse:");
	if (mouse->GetAxisCount() > 0)
	{
		aFile.WriteLine("%s", "// --- axis ---");
		for (s32 axis = 0; axis < mouse->GetAxisCount(); ++axis)
		{
			LowerCase(QI_Input::GetAxisName(axis), name);
			DisplayName(mouse->GetAxis(axis)->myName, display);
			aFile.WriteLine("// %s - %s", name, display);
		}
	}
	if (mouse->GetButtonCount() > 0)
	{
		aFile.WriteLine("%s", "// --- buttons ---");
		for (s32 button = 0; button < mouse->GetButtonCount(); ++button)
		{
			LowerCase(QI_Input::GetMouseButtonName(button), name);
			DisplayName(mouse->GetButton(button)->myName, display);
			aFile.WriteLine("// %s - %s", name, display);
		}
	}
}
