// PLCO_ControllerOptions: the player's bindings of keys, mouse buttons and
// mouse axes to the 103 game actions (PLCO_GameActions), the mouse settings,
// and once per frame the state of every action computed from the input
// devices (QI_Input). It lives inside the player profile.
//
// Bindings ("mappings") hold up to four inputs; with two or more, every input
// but the last is a modifier that must hold and the last triggers. Inputs
// name a device by its position in the input manager's device list, a key
// code (the input layer's fixed table, QI_Input::GetKeyName), button or axis
// number, and a kind (KIND_...). The default keyboard bindings come from the
// "myKeyboardActions" list of the default settings file (PLCO_DefaultSettings);
// the mouse defaults are fixed.
//
// Each frame, after the input update, the application calls Update; game code
// then reads an action's flags and value by id (IsPressed, IsHeld, ...).
// Times are the frame clock's game seconds (QI_Time::ourCurrentTime).
//
// The bindings are stored in "Controller Options - Divizizar.txt" in the user
// folder (the layout is written out beside Save in
// PLCO_ControllerOptionsFile.cpp, which reads and writes it). The mouse
// sensitivity scales the program's own cursor; the desktop's pointer speed is
// never read or changed.
//
// Main thread only. Save and Load return false when the file cannot be
// written or read; nothing changes then.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Str.h"
#include "QC_Types.h"
#include "PLCO_GameActions.h"

class PLCO_SettingsFile;
class QI_InputDevice;

class PLCO_ControllerOptions
{
public:
	enum : s32
	{
		KIND_AXIS_NEGATIVE = 0, // the axis moved negatively this frame
		KIND_AXIS_POSITIVE = 1, // the axis moved positively this frame
		KIND_BUTTON_DOWN = 2,   // the key or button went down (held while down)
		KIND_BUTTON_UP = 3,     // the key or button went up (held while up)
	};
	enum : s32
	{
		MAX_INPUTS = 4,
		SENSITIVITY_COUNT = 10,
		DEFAULT_SENSITIVITY_INDEX = 4,
		MIN_MOUSE_SPEED = 1,
		MAX_MOUSE_SPEED = 20,
	};

	struct Input
	{
		s32 myDevice;
		s32 myInput;
		s32 myKind;
	};

	struct Mapping
	{
		s32 myActionId;
		Input myInputs[MAX_INPUTS];
		// 0 (unbound) to MAX_INPUTS.
		u32 myInputCount;
		// Game seconds of the last trigger and of the next auto-repeat; -1.0
		// until the first trigger.
		f32 myPressTime;
		f32 myRepeatTime;
		// False when an input lies beyond its device's axes or buttons.
		bool myEnabledFlag;
		// The binding came from the default settings file.
		bool myDefaultFlag;
	};

	struct Action
	{
		const char* myName;
		u32 myNameHash;
		// From the default settings file; empty until set.
		QC_Str<char16_t> myLocName;
		s32 myId;
	};

	// The action list, no flags, and the default bindings of every action
	// with the mouse and wheel defaults.
	PLCO_ControllerOptions();
	~PLCO_ControllerOptions();
	PLCO_ControllerOptions(const PLCO_ControllerOptions&) = delete;
	PLCO_ControllerOptions& operator=(const PLCO_ControllerOptions&) = delete;

	// The bindings file: "Controller Options - Divizizar.txt" in the user
	// folder. Returns aOut's text (empty without a user folder).
	static const char* GetFilePath(QC_Str<char>& aOut);
	[[nodiscard]] bool Save();
	[[nodiscard]] bool Save(const char* aPath);
	// Bind lines replace the action's binding; actions the file leaves out
	// keep theirs. Bind lines that no device can take are logged and kept
	// for the next Save, verbatim.
	[[nodiscard]] bool Load();
	[[nodiscard]] bool Load(const char* aPath);

	// Binds the default keyboard bindings of the actions in aFilter (aFilter
	// Count < 0: every action; the localised names of all actions are set
	// anyway), with the mouse and wheel defaults when asked, then disables
	// mappings whose inputs lie beyond their devices. Sets ready.
	void SetDefaultActionMappings(const s32* aFilter, s32 aFilterCount, bool aMouseDefaultsFlag, bool aWheelDefaultsFlag);
	// Removes every mapping, then every default.
	void ResetToDefaults();

	// The action's first mapping becomes this binding (overwritten in place
	// when it has as many inputs, else removed and appended), enabled.
	// Returns its position.
	s32 SetMapping(s32 anActionId, bool aDefaultFlag, s32 aDevice, s32 anInput, s32 aKind);
	s32 SetMapping(s32 anActionId, bool aDefaultFlag, s32 aDevice, s32 anInput, s32 aKind, s32 aSecondDevice, s32 aSecondInput, s32 aSecondKind);
	// Appends a one-input KIND_BUTTON_DOWN mapping without looking for the
	// action's existing one. False when memory runs out.
	bool AddMapping(s32 anActionId, s32 aDevice, s32 anInput);
	// The action's first mapping, or null.
	Mapping* FindMapping(s32 anActionId);
	const Mapping* FindMapping(s32 anActionId) const;
	// Removes the action's first mapping (later ones move up); false when
	// there is none.
	bool RemoveMapping(s32 anActionId);
	s32 GetMappingCount() const { return myMappings.Count(); }
	// Null when out of range.
	const Mapping* GetMapping(s32 anIndex) const;
	Mapping* GetMapping(s32 anIndex);

	// By exact (case-sensitive) name, or null.
	const Action* FindAction(const char* aName) const;
	// Null for an id outside 0 to 102.
	const Action* FindActionById(s32 anId) const;
	// The action of shortcut slot n: SHORTCUT_1 + n for n from 1 to 9,
	// SHORTCUT_1 for any other n.
	static s32 GetShortcutAction(s32 aSlot);
	// Positions of the first joystick, keyboard and mouse in the input
	// manager's device list; -1 for none (or no input manager).
	static void FindDevices(s32& aPadOut, s32& aKeyboardOut, s32& aMouseOut);

	// Once per frame, after the input update.
	void Update();
	// The next Update reports the action as pressed with the value 2.0.
	void ForceAction(s32 anActionId);
	// The action reads not held until the next Update (the cursor shown
	// again ends mouse-look's hold); nothing for an unknown id.
	void ClearHeld(s32 anActionId);

	// Per-action state of the last Update; false or 0 for an id out of range.
	bool IsPressed(s32 anActionId) const;
	bool IsHeld(s32 anActionId) const;
	bool WasHeld(s32 anActionId) const;
	bool IsReleased(s32 anActionId) const;
	bool IsPressedOrRepeated(s32 anActionId) const;
	bool IsAxisDriven(s32 anActionId) const;
	// Hold strength 0.0 to 2.0 (grows by 2 per second held), or an axis's
	// movement.
	f32 GetValue(s32 anActionId) const;

	// Update does nothing while not ready (the controls screen clears it while
	// it captures a key).
	bool IsReady() const { return myReadyFlag; }
	void SetReady(bool aReadyFlag) { myReadyFlag = aReadyFlag; }

	// CURSOR_BUTTON_0 is bound to a mouse button other than button 0.
	bool IsCursorButtonSwapped() const;
	// The key code of the first button-down input of TOGGLE_CONSOLE's
	// mapping; 0 when none.
	s32 GetConsoleToggleKey() const;

	// Index 0 to 9 (others are clamped): the sensitivity 0.8 .. 3.2 of the
	// table, and the pointer speed 1 + index * 19 / 9 (SetMouseSpeed).
	void SetMouseSensitivity(s32 anIndex);
	// The pointer speed 1 to 20 (clamped) of the program's own cursor, 10
	// meaning unscaled. With "oldmouse" (the hardware cursor off) nothing
	// changes. True.
	bool SetMouseSpeed(s32 aSpeed);
	s32 GetMouseSpeed() const { return myMouseSpeed; }
	// The desktop's pointer speed is never read here: -1.
	static s32 GetSystemMouseSpeed();
	s32 GetMouseSensitivityIndex() const { return myMouseSensitivityIndex; }
	f32 GetMouseSensitivity() const { return myMouseSensitivity; }
	f32 GetMouselookSensitivity() const { return myMouselookSensitivity; }
	void SetMouselookSensitivity(f32 aSensitivity) { myMouselookSensitivity = aSensitivity; }
	bool GetInvertMouselookFlag() const { return myInvertMouselookFlag; }
	void SetInvertMouselookFlag(bool anInvertFlag) { myInvertMouselookFlag = anInvertFlag; }
	bool GetInvertMouseZoomFlag() const { return myInvertMouseZoomFlag; }
	void SetInvertMouseZoomFlag(bool anInvertFlag) { myInvertMouseZoomFlag = anInvertFlag; }

	// Keys that start combinations (Escape, tilde, the Ctrl, Shift and Alt
	// keys, the digits): a one-key binding on one never takes the key from
	// another action.
	static bool IsComboStarterKey(s32 aKey);
	// Pairs that the controls screen does not take as a combination: a Ctrl
	// key with a digit, two of the Ctrl, Shift and Alt keys, two digits.
	static bool IsPairedKeys(s32 aFirst, s32 aSecond);

private:
	static bool PrivIsKnownAction(s32 anActionId) { return anActionId >= 0 && anActionId < PLCO_GameActions::COUNT; }
	// The input manager's device at anIndex; null without one.
	static QI_InputDevice* PrivGetDevice(s32 anIndex);
	void PrivBuildActionList();
	void PrivClearFlags();
	s32 PrivSetMapping(s32 anActionId, bool aDefaultFlag, const Input* aInputs, u32 aCount);
	void PrivSetMouseDefaults(s32 aMouse);
	void PrivSetWheelDefaults(s32 aMouse);
	void PrivValidateMappings();
	void PrivLoadBinding(const char* aLine, const char* anActionName, const char* aBinding, s32 aKeyboard, s32 aMouse);
	// The steps of Update: clear this frame's flags (keeping what held
	// before), evaluate the mappings, apply forced actions, then the press
	// times and auto-repeats.
	void PrivStartFrame();
	void PrivApplyForcedActions();
	void PrivUpdateRepeats(f32 aNow);
	// Every input of aMapping but the last holds; aModifierPressedFlag tells
	// whether one of them went down this frame.
	static bool PrivModifiersHold(const Mapping& aMapping, bool& aModifierPressedFlag);
	void PrivEvaluateMapping(Mapping& aMapping, f32 aNow);
	bool PrivIsUsed(const Input& anInput) const;
	void PrivWriteBindLine(PLCO_SettingsFile& aFile, const Mapping& aMapping, s32 aKeyboard, s32 aMouse) const;
	void PrivWriteAvailableBindings(PLCO_SettingsFile& aFile, s32 aKeyboard, s32 aMouse) const;

	QC_GrowingArray<Mapping> myMappings;
	bool myPressedFlags[PLCO_GameActions::COUNT];
	bool myHeldFlags[PLCO_GameActions::COUNT];
	bool myHeldBeforeFlags[PLCO_GameActions::COUNT];
	bool myReleasedFlags[PLCO_GameActions::COUNT];
	bool myPressedOrRepeatedFlags[PLCO_GameActions::COUNT];
	bool myAxisDrivenFlags[PLCO_GameActions::COUNT];
	f32 myValues[PLCO_GameActions::COUNT];
	s32 myMouseSensitivityIndex;
	f32 myMouseSensitivity;
	f32 myMouselookSensitivity;
	bool myInvertMouselookFlag;
	bool myInvertMouseZoomFlag;
	bool myReadyFlag;
	QC_GrowingArray<Action> myActions;
	QC_GrowingArray<QC_Str<char>> myKeptLines;
	QC_GrowingArray<Input> myUsedInputs;
	QC_GrowingArray<s32> myForcedActions;
	// The program's own pointer speed, 1 to 20.
	s32 myMouseSpeed;
};
