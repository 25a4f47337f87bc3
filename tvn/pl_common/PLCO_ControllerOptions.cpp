// The runtime side of PLCO_ControllerOptions: the action list, the mappings
// and their defaults, and the per-frame state of every action. The bindings
// file is read and written in PLCO_ControllerOptionsFile.cpp.
#include "PLCO_ControllerOptions.h"

#include "Ice.h"
#include "PLCO_DefaultSettings.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QC_StringUtil.h"
#include "QI_Input.h"
#include "QI_InputDevice.h"
#include "QI_Time.h"

#include <algorithm>
#include <cstring>

namespace
{
	const f32 SENSITIVITIES[PLCO_ControllerOptions::SENSITIVITY_COUNT] = {0.8f, 0.9f, 1.0f, 1.2f, 1.5f, 1.8f, 2.1f, 2.4f, 2.8f, 3.2f};
	const f32 DEFAULT_MOUSELOOK_SENSITIVITY = 10.0f;
	// A press at time 10.0 repeats at the first update from 10.25 on; each later repeat waits at
	// least 0.1 more, counted from the update that fired the last one.
	const f32 FIRST_REPEAT_DELAY = 0.25f;
	const f32 REPEAT_INTERVAL = 0.1f;
	const f32 MAX_HOLD_VALUE = 2.0f;

	// Key codes of the input layer's fixed table.
	enum : s32
	{
		KEY_ESCAPE = 1,
		KEY_1 = 2,
		KEY_0 = 11,
		KEY_LCTRL = 29,
		KEY_TILDE = 41,
		KEY_LSHIFT = 42,
		KEY_RSHIFT = 54,
		KEY_LALT = 56,
		KEY_RCTRL = 157,
		KEY_RALT = 184,
	};

	// Mouse objects of the input layer.
	enum : s32
	{
		MOUSE_AXIS_X = 0,
		MOUSE_AXIS_Y = 1,
		MOUSE_AXIS_WHEEL = 2,
		MOUSE_BUTTON_LEFT = 0,
		MOUSE_BUTTON_RIGHT = 1,
		MOUSE_BUTTON_MIDDLE = 2,
	};

	// The desktop applies a left-handed button swap before the program sees
	// the buttons, so the program never swaps them itself.
	const bool SYSTEM_SWAPS_MOUSE_BUTTONS = false;

	// Works because the digit codes form one run, from 1 at code 2 through 9 at 10 to 0 at 11.
	bool IsDigitKey(s32 aKey)
	{
		return aKey >= KEY_1 && aKey <= KEY_0;
	}

	bool IsModifierKey(s32 aKey)
	{
		return aKey == KEY_LCTRL || aKey == KEY_RCTRL || aKey == KEY_LSHIFT || aKey == KEY_RSHIFT || aKey == KEY_LALT || aKey == KEY_RALT;
	}
}

QI_InputDevice* PLCO_ControllerOptions::PrivGetDevice(s32 anIndex)
{
	QI_Input* input = QI_Input::GetInstance();
	return input ? input->GetDevice(anIndex) : nullptr;
}

PLCO_ControllerOptions::PLCO_ControllerOptions()
	: myMouseSensitivityIndex(DEFAULT_SENSITIVITY_INDEX)
	, myMouseSensitivity(SENSITIVITIES[DEFAULT_SENSITIVITY_INDEX])
	, myMouselookSensitivity(DEFAULT_MOUSELOOK_SENSITIVITY)
	, myInvertMouselookFlag(false)
	, myInvertMouseZoomFlag(false)
	, myReadyFlag(false)
	, myMouseSpeed(1 + DEFAULT_SENSITIVITY_INDEX * 19 / 9)
{
	myMappings.Init(PLCO_GameActions::COUNT, 16);
	myKeptLines.Init(4, 4);
	myUsedInputs.Init(16, 16);
	myForcedActions.Init(8, 8);
	// The order matters: the defaults look actions up in the list built here, and the flags need a
	// start value because the first frame copies myHeldFlags into the previous-frame flags.
	PrivBuildActionList();
	PrivClearFlags();
	SetDefaultActionMappings(nullptr, -1, true, true);
}

PLCO_ControllerOptions::~PLCO_ControllerOptions() = default;

void PLCO_ControllerOptions::PrivBuildActionList()
{
	myActions.Init(PLCO_GameActions::COUNT, 0);
	// Actions are added in id order, so an action's index equals its id; SetDefaultActionMappings
	// indexes the list by id and depends on this.
	for (s32 id = 0; id < PLCO_GameActions::COUNT; ++id)
	{
		Action action;
		action.myName = PLCO_GameActions::GetName(id);
		action.myNameHash = QC_HashString(action.myName);
		action.myId = id;
		myActions.Add(action);
	}
}

void PLCO_ControllerOptions::PrivClearFlags()
{
	for (s32 id = 0; id < PLCO_GameActions::COUNT; ++id)
	{
		myPressedFlags[id] = false;
		myHeldFlags[id] = false;
		myHeldBeforeFlags[id] = false;
		myReleasedFlags[id] = false;
		myPressedOrRepeatedFlags[id] = false;
		myAxisDrivenFlags[id] = false;
		myValues[id] = 0.0f;
	}
}

// ---------------------------------------------------------------------------
// Mappings

s32 PLCO_ControllerOptions::SetMapping(s32 anActionId, bool aDefaultFlag, s32 aDevice, s32 anInput, s32 aKind)
{
	Input input = {aDevice, anInput, aKind};
	return PrivSetMapping(anActionId, aDefaultFlag, &input, 1);
}

s32 PLCO_ControllerOptions::SetMapping(s32 anActionId, bool aDefaultFlag, s32 aDevice, s32 anInput, s32 aKind, s32 aSecondDevice, s32 aSecondInput, s32 aSecondKind)
{
	Input inputs[2] = {{aDevice, anInput, aKind}, {aSecondDevice, aSecondInput, aSecondKind}};
	return PrivSetMapping(anActionId, aDefaultFlag, inputs, 2);
}

// Replaces the first mapping of the action in place when it has as many inputs; otherwise that one
// is removed and the new one is appended. The order of aInputs counts: the last is the trigger,
// those before it are modifiers. aCount must fit myInputs; the callers pass 1 and 2. Gives the
// mapping's index, which a later removal can make stale, or -1 when there is no room.
s32 PLCO_ControllerOptions::PrivSetMapping(s32 anActionId, bool aDefaultFlag, const Input* aInputs, u32 aCount)
{
	Mapping mapping = {};
	mapping.myActionId = anActionId;
	for (u32 i = 0; i < aCount; ++i)
		mapping.myInputs[i] = aInputs[i];
	mapping.myInputCount = aCount;
	// No press seen yet. Until PrivUpdateRepeats records one, the hold value is at its cap for any
	// time from 0 on, and a held action repeats at once.
	mapping.myPressTime = -1.0f;
	mapping.myRepeatTime = -1.0f;
	mapping.myEnabledFlag = true;
	mapping.myDefaultFlag = aDefaultFlag;
	for (s32 i = 0; i < myMappings.Count(); ++i)
	{
		if (myMappings[i].myActionId != anActionId)
			continue;
		if (myMappings[i].myInputCount == aCount)
		{
			myMappings[i] = mapping;
			return i;
		}
		myMappings.RemoveAtIndex(i);
		break;
	}
	if (!myMappings.Add(mapping))
	{
		QC_ERROR("No room for the binding of action %d", anActionId);
		return -1;
	}
	return myMappings.Count() - 1;
}

// Appends without looking for an earlier mapping, so an action can have several; FindMapping,
// RemoveMapping and PrivSetMapping then deal with the first of them.
bool PLCO_ControllerOptions::AddMapping(s32 anActionId, s32 aDevice, s32 anInput)
{
	Mapping mapping = {};
	mapping.myActionId = anActionId;
	mapping.myInputs[0] = {aDevice, anInput, KIND_BUTTON_DOWN};
	mapping.myInputCount = 1;
	mapping.myPressTime = -1.0f;
	mapping.myRepeatTime = -1.0f;
	mapping.myEnabledFlag = true;
	mapping.myDefaultFlag = false;
	return myMappings.Add(mapping);
}

// The pointer leads into myMappings, so adding or removing mappings can invalidate it.
PLCO_ControllerOptions::Mapping* PLCO_ControllerOptions::FindMapping(s32 anActionId)
{
	for (s32 i = 0; i < myMappings.Count(); ++i)
	{
		if (myMappings[i].myActionId == anActionId)
			return &myMappings[i];
	}
	return nullptr;
}

const PLCO_ControllerOptions::Mapping* PLCO_ControllerOptions::FindMapping(s32 anActionId) const
{
	return const_cast<PLCO_ControllerOptions*>(this)->FindMapping(anActionId);
}

bool PLCO_ControllerOptions::RemoveMapping(s32 anActionId)
{
	for (s32 i = 0; i < myMappings.Count(); ++i)
	{
		if (myMappings[i].myActionId == anActionId)
			return myMappings.RemoveAtIndex(i);
	}
	return false;
}

const PLCO_ControllerOptions::Mapping* PLCO_ControllerOptions::GetMapping(s32 anIndex) const
{
	return anIndex >= 0 && anIndex < myMappings.Count() ? &myMappings[anIndex] : nullptr;
}

PLCO_ControllerOptions::Mapping* PLCO_ControllerOptions::GetMapping(s32 anIndex)
{
	return anIndex >= 0 && anIndex < myMappings.Count() ? &myMappings[anIndex] : nullptr;
}

const PLCO_ControllerOptions::Action* PLCO_ControllerOptions::FindAction(const char* aName) const
{
	if (!aName)
		return nullptr;
	for (s32 i = 0; i < myActions.Count(); ++i)
	{
		if (std::strcmp(myActions[i].myName, aName) == 0)
			return &myActions[i];
	}
	return nullptr;
}

const PLCO_ControllerOptions::Action* PLCO_ControllerOptions::FindActionById(s32 anId) const
{
	for (s32 i = 0; i < myActions.Count(); ++i)
	{
		if (myActions[i].myId == anId)
			return &myActions[i];
	}
	return nullptr;
}

// Slots 1 to 9 give the nine ids after SHORTCUT_1 and any other slot, such as 0 or 10, gives
// SHORTCUT_1 itself, so these ten ids must stay consecutive.
s32 PLCO_ControllerOptions::GetShortcutAction(s32 aSlot)
{
	if (aSlot >= 1 && aSlot <= 9)
		return PLCO_GameActions::SHORTCUT_1 + aSlot;
	return PLCO_GameActions::SHORTCUT_1;
}

// Gives the lowest device index of each kind, so a second keyboard or mouse is passed over; -1
// stands for a kind not found, and for all three without an input layer.
void PLCO_ControllerOptions::FindDevices(s32& aPadOut, s32& aKeyboardOut, s32& aMouseOut)
{
	aPadOut = -1;
	aKeyboardOut = -1;
	aMouseOut = -1;
	QI_Input* input = QI_Input::GetInstance();
	if (!input)
		return;
	for (s32 i = 0; i < input->GetDeviceCount(); ++i)
	{
		s32 kind = input->GetDevice(i)->GetKind();
		if (kind == QI_InputDevice::KIND_JOYSTICK && aPadOut < 0)
			aPadOut = i;
		else if (kind == QI_InputDevice::KIND_KEYBOARD && aKeyboardOut < 0)
			aKeyboardOut = i;
		else if (kind == QI_InputDevice::KIND_MOUSE && aMouseOut < 0)
			aMouseOut = i;
	}
}

// ---------------------------------------------------------------------------
// Defaults

void PLCO_ControllerOptions::SetDefaultActionMappings(const s32* aFilter, s32 aFilterCount, bool aMouseDefaultsFlag, bool aWheelDefaultsFlag)
{
	// Set before the early return, so Update evaluates mappings even when neither keyboard nor
	// mouse was found.
	myReadyFlag = true;
	s32 pad = -1;
	s32 keyboard = -1;
	s32 mouse = -1;
	FindDevices(pad, keyboard, mouse);
	if (keyboard < 0 && mouse < 0)
		return;

	const Ice* defaults = PLCO_DefaultSettings::Get();
	const Ice* list = keyboard >= 0 && defaults ? Ice::GetMember(defaults, "myKeyboardActions", Ice::FAIL_LOG) : nullptr;
	u32 entryCount = Ice::GetNumMembers(list, true);
	for (u32 i = 0; i < entryCount; ++i)
	{
		const Ice* entry = Ice::GetMemberAtIndex(list, i);
		const char* name = Ice::GetMemberValue(entry, "myAction", Ice::FAIL_LOG);
		const char16_t* locName = Ice::GetMemberValueLocString(entry, "myLocName", Ice::FAIL_SILENT);
		s32 key1 = Ice::GetMemberValueInt(Ice::FAIL_LOG, "myKey1", entry);
		s32 key2 = Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myKey2", entry);
		const Action* action = FindAction(name);
		if (!action)
		{
			QC_LOG("Found no name mapping for '%s'", name ? name : "<null>");
			continue;
		}
		// Stored before the filter is applied, so an action that is filtered out still gets its
		// myLocName.
		myActions[action->myId].myLocName = locName ? locName : u"";
		// A negative count lets all entries through. Otherwise the id must be in the filter: with
		// {5, 7} and count 2, action 5 is set and action 6 skipped, while a count of 0 or a null
		// filter skips them all.
		if (aFilterCount >= 0 && !(aFilter && std::find(aFilter, aFilter + aFilterCount, action->myId) != aFilter + aFilterCount))
			continue;
		// With two keys, key1 becomes the modifier that has to be down and key2 the trigger.
		if (key2 != 0)
			SetMapping(action->myId, true, keyboard, key1, KIND_BUTTON_DOWN, keyboard, key2, KIND_BUTTON_DOWN);
		else
			SetMapping(action->myId, true, keyboard, key1, KIND_BUTTON_DOWN);
	}

	// Comes after the keyboard entries, so for the actions that the mouse helpers set, the mouse
	// binding replaces one from the list.
	if (mouse >= 0)
	{
		if (aMouseDefaultsFlag)
			PrivSetMouseDefaults(mouse);
		if (aWheelDefaultsFlag)
			PrivSetWheelDefaults(mouse);
	}
	PrivValidateMappings();
}

void PLCO_ControllerOptions::PrivSetMouseDefaults(s32 aMouse)
{
	const s32 MOUSE_ACTIONS[] = {
		PLCO_GameActions::SWITCH_MOUSELOOK, PLCO_GameActions::CURSOR_LEFT, PLCO_GameActions::CURSOR_RIGHT,
		PLCO_GameActions::CURSOR_UP, PLCO_GameActions::CURSOR_DOWN, PLCO_GameActions::CURSOR_BUTTON_0,
		PLCO_GameActions::CURSOR_BUTTON_1,
	};
	for (s32 action : MOUSE_ACTIONS)
		RemoveMapping(action);
	s32 primary = SYSTEM_SWAPS_MOUSE_BUTTONS ? MOUSE_BUTTON_RIGHT : MOUSE_BUTTON_LEFT;
	s32 secondary = SYSTEM_SWAPS_MOUSE_BUTTONS ? MOUSE_BUTTON_LEFT : MOUSE_BUTTON_RIGHT;
	SetMapping(PLCO_GameActions::SWITCH_MOUSELOOK, false, aMouse, MOUSE_BUTTON_MIDDLE, KIND_BUTTON_DOWN);
	SetMapping(PLCO_GameActions::CURSOR_LEFT, false, aMouse, MOUSE_AXIS_X, KIND_AXIS_NEGATIVE);
	SetMapping(PLCO_GameActions::CURSOR_RIGHT, false, aMouse, MOUSE_AXIS_X, KIND_AXIS_POSITIVE);
	SetMapping(PLCO_GameActions::CURSOR_UP, false, aMouse, MOUSE_AXIS_Y, KIND_AXIS_NEGATIVE);
	SetMapping(PLCO_GameActions::CURSOR_DOWN, false, aMouse, MOUSE_AXIS_Y, KIND_AXIS_POSITIVE);
	SetMapping(PLCO_GameActions::CURSOR_BUTTON_0, false, aMouse, primary, KIND_BUTTON_DOWN);
	SetMapping(PLCO_GameActions::CURSOR_BUTTON_1, false, aMouse, secondary, KIND_BUTTON_DOWN);
	myInvertMouselookFlag = false;
	myInvertMouseZoomFlag = false;
	SetMouseSensitivity(DEFAULT_SENSITIVITY_INDEX);
	myMouselookSensitivity = DEFAULT_MOUSELOOK_SENSITIVITY;
}

void PLCO_ControllerOptions::PrivSetWheelDefaults(s32 aMouse)
{
	// The wheel is an axis, so its two directions serve as two separate actions.
	RemoveMapping(PLCO_GameActions::CONTROL_UP);
	RemoveMapping(PLCO_GameActions::CONTROL_DOWN);
	SetMapping(PLCO_GameActions::CONTROL_UP, false, aMouse, MOUSE_AXIS_WHEEL, KIND_AXIS_NEGATIVE);
	SetMapping(PLCO_GameActions::CONTROL_DOWN, false, aMouse, MOUSE_AXIS_WHEEL, KIND_AXIS_POSITIVE);
}

// Disables a mapping when one of its inputs doesn't exist on its device; the mapping stays in the
// list but Update skips it. Nothing here enables it again, while setting the mapping anew does, as
// a new mapping starts enabled.
void PLCO_ControllerOptions::PrivValidateMappings()
{
	for (s32 i = 0; i < myMappings.Count(); ++i)
	{
		Mapping& mapping = myMappings[i];
		for (u32 j = 0; j < mapping.myInputCount && j < MAX_INPUTS; ++j)
		{
			const Input& input = mapping.myInputs[j];
			const QI_InputDevice* device = PrivGetDevice(input.myDevice);
			bool axisFlag = input.myKind == KIND_AXIS_NEGATIVE || input.myKind == KIND_AXIS_POSITIVE;
			// A missing device has limit 0, which fails any input number. Otherwise the limit is
			// the axis or button count: on a mouse with 3 buttons, 2 passes and 3 is rejected.
			s32 limit = !device ? 0 : (axisFlag ? device->GetAxisCount() : device->GetButtonCount());
			if (input.myInput < 0 || input.myInput >= limit)
				mapping.myEnabledFlag = false;
		}
	}
}

void PLCO_ControllerOptions::ResetToDefaults()
{
	// Emptied first, so bindings of actions without a default disappear too; with no keyboard and
	// no mouse the list then stays empty.
	myMappings.SetSize(0);
	SetDefaultActionMappings(nullptr, -1, true, true);
}

// ---------------------------------------------------------------------------
// The frame update

void PLCO_ControllerOptions::Update()
{
	// Runs before the ready check, so old presses don't linger while no mappings are evaluated.
	// The later steps build on each other: mappings set the flags, forced actions go on top, and
	// the repeats read the result. List order matters too, since a combination claims its keys
	// just for mappings evaluated after it.
	PrivStartFrame();
	if (!myReadyFlag)
		return;

	f32 now = QI_Time::ourCurrentTime.load(std::memory_order_relaxed);
	for (s32 i = 0; i < myMappings.Count(); ++i)
	{
		Mapping& mapping = myMappings[i];
		if (mapping.myEnabledFlag && mapping.myInputCount >= 1 && mapping.myInputCount <= MAX_INPUTS)
			PrivEvaluateMapping(mapping, now);
	}
	PrivApplyForcedActions();
	PrivUpdateRepeats(now);
}

void PLCO_ControllerOptions::PrivStartFrame()
{
	myUsedInputs.SetSize(0);
	for (s32 id = 0; id < PLCO_GameActions::COUNT; ++id)
	{
		myHeldBeforeFlags[id] = myHeldFlags[id];
		// Provisional: PrivUpdateRepeats takes it back for actions still held, so what remains was
		// held last frame and is not held now.
		myReleasedFlags[id] = myHeldFlags[id];
		myPressedFlags[id] = false;
		myHeldFlags[id] = false;
		myPressedOrRepeatedFlags[id] = false;
		myAxisDrivenFlags[id] = false;
		myValues[id] = 0.0f;
	}
}

// Runs after the mappings, so that evaluating them can't overwrite the forced press. The press
// lasts one frame, with the value at its cap and myHeldFlags untouched; unknown ids are dropped
// when the list is emptied.
void PLCO_ControllerOptions::PrivApplyForcedActions()
{
	for (s32 i = 0; i < myForcedActions.Count(); ++i)
	{
		s32 id = myForcedActions[i];
		if (PrivIsKnownAction(id))
		{
			myPressedFlags[id] = true;
			myValues[id] = MAX_HOLD_VALUE;
		}
	}
	myForcedActions.SetSize(0);
}

void PLCO_ControllerOptions::PrivUpdateRepeats(f32 aNow)
{
	for (s32 i = 0; i < myMappings.Count(); ++i)
	{
		Mapping& mapping = myMappings[i];
		s32 id = mapping.myActionId;
		if (id < 0 || id >= PLCO_GameActions::COUNT)
			continue;
		if (myPressedFlags[id])
		{
			// Also the start point for the hold value in PrivEvaluateMapping. An axis counts as
			// pressed in each frame it moves, and so restarts both times.
			mapping.myPressTime = aNow;
			mapping.myRepeatTime = aNow + FIRST_REPEAT_DELAY;
			myPressedOrRepeatedFlags[id] = true;
		}
		else if (myHeldFlags[id] && aNow >= mapping.myRepeatTime)
		{
			mapping.myRepeatTime = aNow + REPEAT_INTERVAL;
			myPressedOrRepeatedFlags[id] = true;
		}
		if (myHeldFlags[id])
			myReleasedFlags[id] = false;
	}
}

// Checks the inputs before the last, which is the trigger; a single-input mapping has no modifiers
// and passes. aModifierPressedFlag reports a button modifier that went down this frame and has
// meaning only when the result is true, as the loop can stop early.
bool PLCO_ControllerOptions::PrivModifiersHold(const Mapping& aMapping, bool& aModifierPressedFlag)
{
	aModifierPressedFlag = false;
	// Written as i + 1 because the count is unsigned: 0 - 1 would wrap to a huge bound.
	for (u32 i = 0; i + 1 < aMapping.myInputCount; ++i)
	{
		const Input& modifier = aMapping.myInputs[i];
		const QI_InputDevice* device = PrivGetDevice(modifier.myDevice);
		if (!device)
			return false;
		switch (modifier.myKind)
		{
		case KIND_BUTTON_DOWN:
			if (!device->IsButtonDown(modifier.myInput))
				return false;
			if (device->WasButtonPressed(modifier.myInput))
				aModifierPressedFlag = true;
			break;
		case KIND_BUTTON_UP:
			if (device->IsButtonDown(modifier.myInput))
				return false;
			break;
		case KIND_AXIS_POSITIVE:
		case KIND_AXIS_NEGATIVE:
		{
			const QI_InputAxis* axis = device->GetAxis(modifier.myInput);
			f32 delta = axis ? axis->myDelta : 0.0f;
			if (modifier.myKind == KIND_AXIS_POSITIVE ? !(delta > 0.0f) : !(delta < 0.0f))
				return false;
			break;
		}
		default:
			return false;
		}
	}
	return true;
}

// An early return writes nothing, which leaves the values cleared by PrivStartFrame or those set
// by an earlier mapping of the same action.
void PLCO_ControllerOptions::PrivEvaluateMapping(Mapping& aMapping, f32 aNow)
{
	s32 id = aMapping.myActionId;
	if (id < 0 || id >= PLCO_GameActions::COUNT)
		return;

	bool modifierPressedFlag = false;
	if (!PrivModifiersHold(aMapping, modifierPressedFlag))
		return;

	const Input& trigger = aMapping.myInputs[aMapping.myInputCount - 1];
	if (trigger.myDevice < 0)
		return;
	const QI_InputDevice* device = PrivGetDevice(trigger.myDevice);
	if (!device)
		return;
	// Grows by 2 per second from the press: with myPressTime 10.0, the value is 0.6 at 10.3 and
	// stays at 2.0 from 11.0 on.
	f32 holdValue = std::min(MAX_HOLD_VALUE, (aNow - aMapping.myPressTime) * 2.0f);
	switch (trigger.myKind)
	{
	case KIND_BUTTON_DOWN:
	{
		bool downFlag = device->IsButtonDown(trigger.myInput);
		// A key that a held combination uses this frame fires nothing else.
		if (downFlag && PrivIsUsed(trigger))
			break;
		myHeldFlags[id] = downFlag;
		// The second half makes the order of keys irrelevant: with Ctrl+1, pressing Ctrl while 1
		// is already down fires as well. The value stays 0 in the frame of the press.
		myPressedFlags[id] = device->WasButtonPressed(trigger.myInput) || (downFlag && modifierPressedFlag);
		if (downFlag && !myPressedFlags[id])
			myValues[id] = holdValue;
		// Claims modifiers and trigger alike, so a later single binding on either is held back.
		// The check above looks at triggers, not modifiers, so two combinations can share Ctrl.
		if (downFlag && aMapping.myInputCount >= 2)
		{
			for (u32 i = 0; i < aMapping.myInputCount; ++i)
				myUsedInputs.Add(aMapping.myInputs[i]);
		}
		break;
	}
	case KIND_BUTTON_UP:
	{
		// Reversed sense: the action counts as held while the button is up and as pressed in the
		// frame it is released.
		bool downFlag = device->IsButtonDown(trigger.myInput);
		myPressedFlags[id] = device->WasButtonReleased(trigger.myInput);
		myHeldFlags[id] = !downFlag;
		if (!downFlag && !myPressedFlags[id])
			myValues[id] = holdValue;
		break;
	}
	case KIND_AXIS_POSITIVE:
	case KIND_AXIS_NEGATIVE:
	{
		const QI_InputAxis* axis = device->GetAxis(trigger.myInput);
		f32 delta = axis ? axis->myDelta : 0.0f;
		bool movedFlag = trigger.myKind == KIND_AXIS_POSITIVE ? delta > 0.0f : delta < 0.0f;
		// An axis has no lasting down state, so a frame with movement is pressed and held at once,
		// and the value is the size of the movement, without the cap. Without movement nothing is
		// written.
		if (movedFlag)
		{
			myPressedFlags[id] = true;
			myHeldFlags[id] = true;
			myAxisDrivenFlags[id] = true;
			myValues[id] = delta < 0.0f ? -delta : delta;
		}
		break;
	}
	default:
		break;
	}
}

bool PLCO_ControllerOptions::PrivIsUsed(const Input& anInput) const
{
	for (s32 i = 0; i < myUsedInputs.Count(); ++i)
	{
		const Input& used = myUsedInputs[i];
		if (used.myDevice == anInput.myDevice && used.myInput == anInput.myInput && used.myKind == anInput.myKind)
			return true;
	}
	return false;
}

// Takes effect in the next Update that gets past the ready check, not at once.
void PLCO_ControllerOptions::ForceAction(s32 anActionId)
{
	myForcedActions.Add(anActionId);
}

// This also suppresses the release: the next frame start copies the cleared flag, so IsReleased
// and WasHeld are false then. A key still down sets the flag again.
void PLCO_ControllerOptions::ClearHeld(s32 anActionId)
{
	if (PrivIsKnownAction(anActionId))
		myHeldFlags[anActionId] = false;
}

bool PLCO_ControllerOptions::IsPressed(s32 anActionId) const
{
	return PrivIsKnownAction(anActionId) && myPressedFlags[anActionId];
}

bool PLCO_ControllerOptions::IsHeld(s32 anActionId) const
{
	return PrivIsKnownAction(anActionId) && myHeldFlags[anActionId];
}

bool PLCO_ControllerOptions::WasHeld(s32 anActionId) const
{
	return PrivIsKnownAction(anActionId) && myHeldBeforeFlags[anActionId];
}

bool PLCO_ControllerOptions::IsReleased(s32 anActionId) const
{
	return PrivIsKnownAction(anActionId) && myReleasedFlags[anActionId];
}

bool PLCO_ControllerOptions::IsPressedOrRepeated(s32 anActionId) const
{
	return PrivIsKnownAction(anActionId) && myPressedOrRepeatedFlags[anActionId];
}

bool PLCO_ControllerOptions::IsAxisDriven(s32 anActionId) const
{
	return PrivIsKnownAction(anActionId) && myAxisDrivenFlags[anActionId];
}

f32 PLCO_ControllerOptions::GetValue(s32 anActionId) const
{
	return PrivIsKnownAction(anActionId) ? myValues[anActionId] : 0.0f;
}

bool PLCO_ControllerOptions::IsCursorButtonSwapped() const
{
	// Looks at the binding, not at a system setting: any mouse button but the left counts, so the
	// middle one gives true as well.
	const Mapping* mapping = FindMapping(PLCO_GameActions::CURSOR_BUTTON_0);
	if (!mapping)
		return false;
	for (u32 i = 0; i < mapping->myInputCount && i < MAX_INPUTS; ++i)
	{
		const Input& input = mapping->myInputs[i];
		const QI_InputDevice* device = PrivGetDevice(input.myDevice);
		if (input.myKind == KIND_BUTTON_DOWN && device && device->GetKind() == QI_InputDevice::KIND_MOUSE && input.myInput != MOUSE_BUTTON_LEFT)
			return true;
	}
	return false;
}

// The code of the first button input in the mapping, or 0 when the action is unbound or has no
// such input.
s32 PLCO_ControllerOptions::GetConsoleToggleKey() const
{
	const Mapping* mapping = FindMapping(PLCO_GameActions::TOGGLE_CONSOLE);
	if (!mapping)
		return 0;
	for (u32 i = 0; i < mapping->myInputCount && i < MAX_INPUTS; ++i)
	{
		const Input& input = mapping->myInputs[i];
		if (input.myKind == KIND_BUTTON_DOWN && input.myDevice >= 0)
			return input.myInput;
	}
	return 0;
}

// ---------------------------------------------------------------------------
// Mouse settings and key sets

void PLCO_ControllerOptions::SetMouseSensitivity(s32 anIndex)
{
	s32 index = std::clamp<s32>(anIndex, 0, SENSITIVITY_COUNT - 1);
	myMouseSensitivityIndex = index;
	myMouseSensitivity = SENSITIVITIES[index];
	// Spreads indexes 0 to 9 over speeds 1 to 20 in whole numbers, multiplying before dividing: 0
	// gives 1, 2 gives 1 + 38 / 9 = 5, and 9 gives 20. The constructor uses the same formula.
	SetMouseSpeed(1 + index * 19 / 9);
}

bool PLCO_ControllerOptions::SetMouseSpeed(s32 aSpeed)
{
	// The switch keeps the speed at its present value; the call reports true all the same.
	if (QC_CommandLine::IsPresent("oldmouse"))
		return true;
	myMouseSpeed = std::clamp<s32>(aSpeed, MIN_MOUSE_SPEED, MAX_MOUSE_SPEED);
	return true;
}

s32 PLCO_ControllerOptions::GetSystemMouseSpeed()
{
	return -1;
}

// Accepts the input layer's general Ctrl, Shift and Alt codes as well as the left and right ones;
// digits come in through the default branch.
bool PLCO_ControllerOptions::IsComboStarterKey(s32 aKey)
{
	switch (aKey)
	{
	case KEY_ESCAPE:
	case KEY_TILDE:
	case QI_Input::KEY_CTRL:
	case KEY_LCTRL:
	case KEY_RCTRL:
	case QI_Input::KEY_SHIFT:
	case KEY_LSHIFT:
	case KEY_RSHIFT:
	case QI_Input::KEY_ALT:
	case KEY_LALT:
	case KEY_RALT:
		return true;
	default:
		return IsDigitKey(aKey);
	}
}

// The order of the two keys doesn't matter. Digits pair with Ctrl or another digit, modifiers with
// one another: 29 (left Ctrl) with 2 is a pair, 42 (left Shift) with 2 is not.
bool PLCO_ControllerOptions::IsPairedKeys(s32 aFirst, s32 aSecond)
{
	bool firstCtrlFlag = aFirst == KEY_LCTRL || aFirst == KEY_RCTRL;
	bool secondCtrlFlag = aSecond == KEY_LCTRL || aSecond == KEY_RCTRL;
	if ((firstCtrlFlag && IsDigitKey(aSecond)) || (secondCtrlFlag && IsDigitKey(aFirst)))
		return true;
	if (IsModifierKey(aFirst) && IsModifierKey(aSecond))
		return true;
	return IsDigitKey(aFirst) && IsDigitKey(aSecond);
}
