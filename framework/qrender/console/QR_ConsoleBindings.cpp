// QR_Console: key bindings (Bind, their firing in the frame step, the key
// freeing of FreeKey and FreeNumpad) and macros (recording, playing, the
// macros file).
//
// Key names are the console's own (not the input layer's binding-file
// names); their codes are the input layer's keyboard codes (DirectInput scan
// codes at a US layout's positions, 256-258 the combined modifiers). "ö" and
// "ä" are written in UTF-8, as all our text.
//
// The macros file, lines ending in CR LF:
//   <macros>
//   \t<macro name="NAME">          one per macro with at least one line
//   \t\t<c>LINE</c>                one per line, in order
//   \t</macro>
//   </macros>
// NAME and LINE are XML-escaped ("&", "<", ">", '"'), so any line survives a
// save and a load. The reader takes every child of the root that has a
// "name" attribute, whatever the element names, and its children's texts.
#include "QR_Console.h"

#include "QC_Ascii.h"
#include "QC_StringUtil.h"
#include "QC_Xml.h"
#include "QF_File.h"
#include "QI_Input.h"
#include "QI_InputDevice.h"

#include <cstdlib>
#include <cstring>

namespace
{
	// One name-to-code pair, shared by the three tables below. What the code means depends on the
	// table: a keyboard key code, a mouse button index or a mouse axis index.
	struct KeyName
	{
		const char* myName;
		s32 myCode;
	};

	// Several names may share a code ("*" and "numpadmul" are both 55), so the table maps names to
	// codes but not back. "return" (28) and "enter" (156) are different keys, and a binding to one
	// does not fire for the other. No name may contain "+", because Bind cuts its key text there;
	// hence "numpadplus".
	const KeyName ourKeyNames[] = {
		{"esc", 1}, {"1", 2}, {"2", 3}, {"3", 4}, {"4", 5}, {"5", 6}, {"6", 7}, {"7", 8}, {"8", 9}, {"9", 10}, {"0", 11},
		{"-", 12}, {"=", 13}, {"backspace", 14}, {"tab", 15},
		{"q", 16}, {"w", 17}, {"e", 18}, {"r", 19}, {"t", 20}, {"y", 21}, {"u", 22}, {"i", 23}, {"o", 24}, {"p", 25},
		{"[", 26}, {"]", 27}, {"return", 28},
		{"a", 30}, {"s", 31}, {"d", 32}, {"f", 33}, {"g", 34}, {"h", 35}, {"j", 36}, {"k", 37}, {"l", 38},
		{"\xC3\xB6", 39}, {"\xC3\xA4", 40}, {"tilde", 41}, {"backslash", 43},
		{"z", 44}, {"x", 45}, {"c", 46}, {"v", 47}, {"b", 48}, {"n", 49}, {"m", 50},
		{",", 51}, {".", 52}, {"/", 53}, {"rshift", 54}, {"*", 55}, {"space", 57}, {"capslock", 58},
		{"f1", 59}, {"f2", 60}, {"f3", 61}, {"f4", 62}, {"f5", 63}, {"f6", 64}, {"f7", 65}, {"f8", 66}, {"f9", 67}, {"f10", 68},
		{"numlock", 69}, {"scrollock", 70},
		{"numpad7", 71}, {"numpad8", 72}, {"numpad9", 73}, {"numpadminus", 74}, {"numpad4", 75}, {"numpad5", 76},
		{"numpad6", 77}, {"numpadplus", 78}, {"numpad1", 79}, {"numpad2", 80}, {"numpad3", 81}, {"numpad0", 82}, {"numpad.", 83},
		{"enter", 156}, {"rctrl", 157}, {"numpad,", 179}, {"numpaddiv", 181}, {"numpadmul", 55}, {"printscreen", 183},
		{"ralt", 184}, {"pause", 197}, {"home", 199}, {"up", 200}, {"pageup", 201}, {"left", 203}, {"right", 205},
		{"end", 207}, {"down", 208}, {"pagedown", 209}, {"ins", 210}, {"del", 211}, {"lwin", 219}, {"rwin", 220},
		{"append", 221}, {"shift", QI_Input::KEY_SHIFT}, {"alt", QI_Input::KEY_ALT}, {"ctrl", QI_Input::KEY_CTRL},
	};
	// Adding or removing a key name means changing this count too, so an entry lost in an edit
	// stops the build.
	static_assert(sizeof(ourKeyNames) / sizeof(ourKeyNames[0]) == 104);

	const KeyName ourMouseButtonNames[] = {{"lmouse", 0}, {"rmouse", 1}, {"mmouse", 2}, {"tmouse", 3}};
	// The two directions of an axis share its index. Bind reads the direction from the typed name,
	// so a new axis name must contain "up" or "down".
	const KeyName ourMouseAxisNames[] = {
		{"mouse_x_up", 0}, {"mouse_x_down", 0}, {"mouse_y_up", 1}, {"mouse_y_down", 1}, {"mouse_wheel_up", 2}, {"mouse_wheel_down", 2},
	};

	// Linear search ignoring case; the first match wins. Failure is -1 and not 0, since 0 is a
	// valid code ("lmouse", "mouse_x_up"), so callers must test for >= 0.
	template <size_t Count>
	s32 PrivFindName(const KeyName (&aTable)[Count], const char* aName)
	{
		for (const KeyName& key : aTable)
			if (QC_EqualsNoCase(key.myName, aName))
				return key.myCode;
		return -1;
	}

	// The keys FreeNumpad withholds: the digits, plus and minus.
	const s32 ourNumpadKeys[] = {82, 79, 80, 81, 75, 76, 77, 71, 72, 73, 78, 74};

	// Null when the input layer does not exist or has no such device; each caller checks before
	// use.
	QI_InputDevice* PrivDevice(s32 aKind)
	{
		QI_Input* input = QI_Input::GetInstance();
		return input ? input->FindDevice(aKind) : nullptr;
	}

	// Escaping "&" itself is what makes the round trip exact: a line holding the literal text
	// "&lt;" is saved as "&amp;lt;" and comes back as "&lt;", not as "<".
	void PrivAppendEscaped(QC_Str<char>& aOut, const char* aText)
	{
		for (const char* at = aText; *at; ++at)
		{
			switch (*at)
			{
			case '&': aOut += "&amp;"; break;
			case '<': aOut += "&lt;"; break;
			case '>': aOut += "&gt;"; break;
			case '"': aOut += "&quot;"; break;
			default: aOut.AppendChar(*at); break;
			}
		}
	}

	// The XML reader decodes nothing: the five named entities are undone
	// here; any other "&" stays as it is.
	QC_Str<char> PrivUnescaped(const QC_Xml::Text& aText)
	{
		static const struct
		{
			const char* myEntity;
			char myCharacter;
		} entities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
		QC_Str<char> out;
		const char* at = aText.myStart;
		// A text without a start gives an empty range, so the loop is skipped and the result is
		// empty.
		const char* end = at ? at + aText.myLength : at;
		while (at < end)
		{
			bool decodedFlag = false;
			if (*at == '&')
				for (const auto& entity : entities)
				{
					const s32 length = s32(std::strlen(entity.myEntity));
					// The length is compared first so that the memory compare stays inside the
					// span, which ends at myLength and not at a terminator.
					if (end - at >= length && std::memcmp(at, entity.myEntity, size_t(length)) == 0)
					{
						out.AppendChar(entity.myCharacter);
						// Moving past the whole entity keeps decoding to a single pass: "&amp;lt;"
						// yields "&", then "lt;" is copied as it stands.
						at += length;
						decodedFlag = true;
						break;
					}
				}
			if (!decodedFlag)
				out.AppendChar(*at++);
		}
		return out;
	}
}

// Registered without a user value: the keyboard is the input layer's.
bool QR_ConsoleFreeNumpad(char* anArguments)
{
	// The number must be read before the reply is formatted, because both use the same buffer.
	// Text that does not start with a number counts as 0 and lifts the block.
	const bool blockFlag = std::strtol(anArguments, nullptr, 10) != 0;
	if (QI_InputDevice* keyboard = PrivDevice(QI_InputDevice::KIND_KEYBOARD))
		for (s32 code : ourNumpadKeys)
			if (QI_InputButton* button = keyboard->GetButton(code))
				button->myBlockedFlag = blockFlag;
	QC_Format(anArguments, QR_Console::TEXT_SIZE, "Numpad lock: %s", blockFlag ? "On" : "Off");
	return true;
}

// Expects "1 space" or "0 space": the number sets or lifts the block, and all after the first
// blank is the key name. The user value is not used.
bool QR_ConsoleFreeKey(char* anArguments, uintptr_t)
{
	const char* blank = std::strchr(anArguments, ' ');
	if (!blank)
	{
		QC_Format(anArguments, QR_Console::TEXT_SIZE, "usage: FreeKey <1/0> <keyname>");
		return true;
	}
	const bool blockFlag = std::strtol(anArguments, nullptr, 10) != 0;
	// Taken out of the buffer before the reply overwrites it, since the reply names the key.
	const QC_Str<char> name(blank + 1);
	const s32 found = QR_Console::FindKeyCode(name);
	const s32 code = found < 0 ? 0 : found;
	if (QI_InputDevice* keyboard = PrivDevice(QI_InputDevice::KIND_KEYBOARD))
		if (QI_InputButton* button = keyboard->GetButton(code))
			button->myBlockedFlag = blockFlag;
	QC_Format(anArguments, QR_Console::TEXT_SIZE, "%s toggled.", name.GetText());
	return true;
}

// Searches the keyboard table only, so "lmouse" gives -1. Null is treated as an empty name, which
// matches nothing.
s32 QR_Console::FindKeyCode(const char* aName)
{
	return PrivFindName(ourKeyNames, aName ? aName : "");
}

// Parses "key+key command" into a local binding and touches the list only once every piece is
// known. For "ctrl+f5 Clear" the piece "ctrl" sets the CTRL modifier, "f5" sets code 63 and the
// command is "Clear". Without a command the key is unbound.
bool QR_Console::Bind(const char* aText, QC_Str<char>& aReply)
{
	const char* text = aText ? aText : "";
	const char* blank = std::strchr(text, ' ');
	const QC_Str<char> keyText = blank ? QC_Str<char>::FromSpan(text, s32(blank - text)) : QC_Str<char>(text);
	const char* command = blank ? blank : "";
	while (*command == ' ')
		++command;

	QR_ConsoleBinding binding;
	binding.myKeyText = keyText;
	binding.myCommand = command;
	// Points into keyText, which must therefore stay unchanged until the loop ends.
	const char* token = keyText;
	for (bool firstFlag = true;; firstFlag = false)
	{
		const char* plus = std::strchr(token, '+');
		const s32 length = plus ? s32(plus - token) : s32(QC_StrLen(token));
		// No table name is near 200 characters, so a cut piece is unknown either way; the cut only
		// shortens the name in the error reply.
		const QC_Str<char> name = QC_Str<char>::FromSpan(token, firstFlag || length <= 200 ? length : 200);
		s32 code = -1;
		if (QC_EqualsNoCase(name, "release"))
			binding.myReleaseFlag = true;
		else if ((code = PrivFindName(ourKeyNames, name)) >= 0)
		{
			if (code == QI_Input::KEY_SHIFT)
				binding.myModifiers |= QR_ConsoleBinding::SHIFT;
			else if (code == QI_Input::KEY_ALT)
				binding.myModifiers |= QR_ConsoleBinding::ALT;
			else if (code == QI_Input::KEY_CTRL)
				binding.myModifiers |= QR_ConsoleBinding::CTRL;
			else
				binding.myCode = code;
		}
		else if ((code = PrivFindName(ourMouseButtonNames, name)) >= 0)
		{
			binding.myMouseButtonFlag = true;
			binding.myCode = code;
		}
		else if ((code = PrivFindName(ourMouseAxisNames, name)) >= 0)
		{
			binding.myMouseAxisFlag = true;
			binding.myCode = code;
			// As typed: "MOUSE_WHEEL_UP" says neither direction.
			binding.myDirection = std::strstr(name, "up") ? 1 : std::strstr(name, "down") ? -1 : 0;
		}
		else
		{
			// An empty piece ends here too, as in "ctrl+" or an empty text. The existing bindings
			// are still untouched at this point.
			aReply.Format("bind <key> <command>: unknown key %s", name.GetText());
			return false;
		}
		if (!plus)
			break;
		token = plus + 1;
	}

	// Runs for binding and unbinding alike, so a key combination has at most one command. Going
	// backwards keeps the remaining indices valid after an erase.
	for (size_t i = myBindings.size(); i-- > 0;)
		if (myBindings[i].IsSameKey(binding))
			myBindings.erase(myBindings.begin() + std::ptrdiff_t(i));
	aReply.Clear();
	if (binding.myCommand.IsEmpty())
	{
		if (myEchoFlag)
			aReply.Format("unbound %s.", keyText.GetText());
		return true;
	}
	// A key bound anew goes to the end of the list, which matters when several bindings could fire
	// in one frame: the earliest in the list wins.
	myBindings.push_back(binding);
	if (myEchoFlag)
		aReply.Format("bound '%s' to %s.", binding.myCommand.GetText(), keyText.GetText());
	return true;
}

void QR_Console::PrivFireBindings()
{
	// The modifiers are read from the keyboard, so without one the mouse bindings do not fire
	// either.
	QI_InputDevice* keyboard = PrivDevice(QI_InputDevice::KIND_KEYBOARD);
	if (!keyboard)
		return;
	QI_InputDevice* mouse = PrivDevice(QI_InputDevice::KIND_MOUSE);
	u32 held = 0;
	if (keyboard->IsButtonDown(QI_Input::KEY_SHIFT))
		held |= QR_ConsoleBinding::SHIFT;
	if (keyboard->IsButtonDown(QI_Input::KEY_CTRL))
		held |= QR_ConsoleBinding::CTRL;
	if (keyboard->IsButtonDown(QI_Input::KEY_ALT))
		held |= QR_ConsoleBinding::ALT;

	for (const QR_ConsoleBinding& binding : myBindings)
	{
		// The modifiers must match exactly: a binding of plain "f5" stays quiet while shift is
		// held, and "shift+f5" needs shift alone.
		if (binding.myModifiers != held)
			continue;
		bool fireFlag = false;
		if (binding.myMouseButtonFlag)
			fireFlag = mouse && (binding.myReleaseFlag ? mouse->WasButtonReleased(binding.myCode) : mouse->WasButtonPressed(binding.myCode));
		else if (binding.myMouseAxisFlag)
		{
			const QI_InputAxis* axis = mouse ? mouse->GetAxis(binding.myCode) : nullptr;
			// The sign of this frame's movement must agree with the direction. An axis at rest, or
			// a binding with direction 0, does not fire.
			fireFlag = axis && ((axis->myDelta < 0.0f && binding.myDirection == -1) || (axis->myDelta > 0.0f && binding.myDirection == 1));
		}
		else if (QI_InputButton* button = keyboard->GetButton(binding.myCode))
		{
			// Bindings see the keys FreeKey withholds from the game; the key
			// stays free once it fired.
			const bool blockedFlag = button->myBlockedFlag;
			button->myBlockedFlag = false;
			fireFlag = binding.myReleaseFlag ? keyboard->WasButtonReleased(binding.myCode) : keyboard->WasButtonPressed(binding.myCode);
			// Nothing fired, so the key is withheld again as before; otherwise merely having a
			// binding would free it.
			if (!fireFlag)
				button->myBlockedFlag = blockedFlag;
		}
		if (fireFlag)
		{
			// A copy: the command may change the bindings.
			const QC_Str<char> command = binding.myCommand;
			ExecLine(command, false);
			// Leaving at once is required as well as limiting the frame to one binding: the
			// command may have changed myBindings, and the loop's iterators would no longer hold.
			return;
		}
	}
}

// The comparison respects case, so "Jump" and "jump" are two macros.
s32 QR_Console::PrivFindMacro(const char* aName) const
{
	for (size_t i = 0; i < myMacros.size(); ++i)
		if (myMacros[i].myName == aName)
			return s32(i);
	return -1;
}

void QR_Console::StartMacro(const char* aName, QC_Str<char>& aReply)
{
	aReply.Clear();
	if (!aName || !aName[0])
		return;
	// Recording always goes to the last macro in the list, so a second recording cannot start
	// inside the first. A name already taken is refused rather than overwritten.
	if (myRecordingFlag || PrivFindMacro(aName) >= 0)
	{
		aReply = "usage: RecordMacro <name>";
		return;
	}
	myMacros.emplace_back();
	myMacros.back().myName = aName;
	myRecordingFlag = true;
	aReply.Format("*** recording macro '%s'...", aName);
}

// Only stops the appending. The macro stays in the list even without lines, and its name stays
// taken.
void QR_Console::EndMacro(QC_Str<char>& aReply)
{
	myRecordingFlag = false;
	aReply = "*** stopped recording macro.";
}

void QR_Console::RunMacro(const char* aName, QC_Str<char>& aReply)
{
	const char* name = aName ? aName : "";
	// Playing the macro being recorded would append each line to the list
	// being played, without end.
	if (myRecordingFlag && !myMacros.empty() && myMacros.back().myName == name)
	{
		aReply.Format("*** can't play '%s' while recording it", name);
		return;
	}
	const s32 index = PrivFindMacro(name);
	if (index >= 0)
	{
		// A copy: a line may record or load macros.
		const std::vector<QC_Str<char>> lines = myMacros[size_t(index)].myLines;
		// Lines run one after another through ExecCommand, whose nesting limit also ends a macro
		// that plays itself.
		for (const QC_Str<char>& line : lines)
			ExecCommand(line, false);
	}
	aReply.Format("*** playing '%s'", name);
}

void QR_Console::SaveMacros(const char* aFileName, QC_Str<char>& aReply)
{
	const char* name = aFileName ? aFileName : "";
	QC_Str<char> text("<macros>\r\n");
	for (const QR_ConsoleMacro& macro : myMacros)
	{
		// Macros without lines are left out of the file, so they do not come back on load.
		if (macro.myLines.empty())
			continue;
		text += "\t<macro name=\"";
		PrivAppendEscaped(text, macro.myName);
		text += "\">\r\n";
		for (const QC_Str<char>& line : macro.myLines)
		{
			text += "\t\t<c>";
			PrivAppendEscaped(text, line);
			text += "</c>\r\n";
		}
		text += "\t</macro>\r\n";
	}
	text += "</macros>\r\n";

	QF_File file;
	bool savedFlag = file.Open(name, QF_File::MODE_WRITE | QF_File::MODE_REPLACE);
	// The whole text is built beforehand and written in one call; the write is skipped when
	// opening failed.
	savedFlag = savedFlag && file.Write(text.GetText(), text.GetLength());
	// Close stands first so that it runs even after a failed write, and a failing close also
	// counts as a failed save.
	savedFlag = file.Close() && savedFlag;
	if (savedFlag)
		aReply.Format("saved macros to %s.", name);
	else
		aReply.Format("%s: failed to save macros", name);
}

void QR_Console::LoadMacros(const char* aFileName, QC_Str<char>& aReply)
{
	const char* name = aFileName ? aFileName : "";
	QC_Xml::Document document;
	// The checks run in this order: an empty name is refused before any parsing, and the root is
	// asked for only after a successful parse. On failure the macros in memory stay as they are.
	if (!name[0] || !document.ParseFile(name) || !document.GetRoot())
	{
		aReply.Format("%s: failed to load macros", name);
		return;
	}
	const QC_Xml::Element& root = *document.GetRoot();
	for (s32 i = 0; i < root.GetChildCount(); ++i)
	{
		const QC_Xml::Element& element = *root.GetChild(i);
		if (!element.FindAttribute("name"))
			continue;
		QR_ConsoleMacro macro;
		macro.myName = PrivUnescaped(element.GetAttributeValue("name"));
		// Macros already in memory win over those in the file, so loading the same file twice adds
		// nothing. Of two equal names within one file the first is kept.
		if (PrivFindMacro(macro.myName) >= 0)
			continue;
		for (s32 j = 0; j < element.GetChildCount(); ++j)
			macro.myLines.push_back(PrivUnescaped(element.GetChild(j)->GetText()));
		myMacros.push_back(macro);
	}
	aReply.Format("loaded macros from %s.", name);
}
