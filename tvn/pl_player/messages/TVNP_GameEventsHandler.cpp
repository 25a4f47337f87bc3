// TVNP_GameEventsHandler: the game events screen (see the header).
#include "TVNP_GameEventsHandler.h"

#include "Ice.h"
#include "PLCO_PlayerInfo.h"
#include "PLP_TextFormat.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_TextLabel.h"
#include "QG_Widget.h"
#include "QI_Time.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
	// Seconds between the starts of two events raised close together, applied in AddScriptEvent.
	constexpr f32 locStartSpacing = 0.8f;
	constexpr f32 locSystemMessageSeconds = 10.0f;
	constexpr f32 locFlashSeconds = 3.5f;
	constexpr u32 locFlashColor = 0xFFFF0000;
	// Index of "myRequestMessageColor" in locColorKeys. System message events take this colour
	// although they are no typed message.
	constexpr u32 locRequestColorType = 7;
	// The objective type whose entries dock, the states in which an entry
	// docks, and those that end it.
	constexpr s32 locDockingObjectiveType = 0;

	// Indexed by message type, like locOutputOfType below, so a new type needs an entry in both
	// and in the checks against 9. The null at type 5 means no setting: PrivBindWidgets leaves
	// that type white.
	const char* const locColorKeys[9] = { "mySystemMessage", "myGameMessage", "myChatAll", "myChatTeam", "myTauntMessage", nullptr,
		"myCommandPointMessageColor", "myRequestMessageColor", "myDebugMessage" };
	const u32 locOutputOfType[9] = { TVNP_GameEventsHandler::OUTPUT_SYSTEM, TVNP_GameEventsHandler::OUTPUT_SYSTEM,
		TVNP_GameEventsHandler::OUTPUT_CHAT, TVNP_GameEventsHandler::OUTPUT_CHAT, TVNP_GameEventsHandler::OUTPUT_GAME,
		TVNP_GameEventsHandler::OUTPUT_SYSTEM, TVNP_GameEventsHandler::OUTPUT_GAME, TVNP_GameEventsHandler::OUTPUT_CHAT,
		TVNP_GameEventsHandler::OUTPUT_GAME };
	// Indexed by the OUTPUT_ values, as are locOutputLines and myOutputs, so the order here has to
	// follow that enum.
	const char* const locOutputLabels[3] = { "myText_MessageOutputSystem", "myText_MessageOutputGame", "myText_MessageOutputChat" };
	const s32 locOutputLines[3] = { 2, 3, 3 };

	// A missing setting reads as 0. For the three script event times this means the step takes no
	// time, which is why the divisions by them are guarded.
	f32 locEventSetting(const Ice* aSettings, const char* aPath)
	{
		const Ice* node = Ice::GetMember(aSettings, aPath, Ice::FAIL_SILENT);
		return node ? Ice::GetValueFloat(node) : 0.0f;
	}
	// A missing member gives 0, and a value outside 0 to 255 keeps just its low byte.
	u8 locEventByte(const Ice* aNode, const char* aMember)
	{
		return Ice::GetMember(aNode, aMember, Ice::FAIL_SILENT) ? u8(Ice::GetMemberValueInt(Ice::FAIL_SILENT, aMember, aNode)) : 0;
	}
	// Packs the four bytes as ARGB: myA 255 and myR 255 with myG and myB 0 give 0xFFFF0000.
	// Missing members count as 0, so a colour without myA has alpha 0.
	u32 locEventColor(const Ice* aNode)
	{
		return u32(locEventByte(aNode, "myA")) << 24 | u32(locEventByte(aNode, "myR")) << 16 | u32(locEventByte(aNode, "myG")) << 8 | locEventByte(aNode, "myB");
	}
	template <size_t N>
	void locEventCopy(char (&aField)[N], const char* aText)
	{
		// Cuts the text at FIELD_MAX characters or at the array's end, whichever comes first, and
		// ends it. Null becomes an empty text. Elements after the terminator are left as they
		// were, so the caller clears the record beforehand.
		std::snprintf(aField, std::min<size_t>(N, TVNP_GameEventsHandler::FIELD_MAX + 1), "%s", aText ? aText : "");
	}
	template <size_t N>
	void locEventCopy(char16_t (&aField)[N], const char16_t* aText, size_t aMax)
	{
		size_t n = 0;
		// The test n + 1 < N keeps one element for the terminator even when aMax is larger than
		// the field.
		for (; aText && aText[n] && n < aMax && n + 1 < N; ++n)
			aField[n] = aText[n];
		aField[n] = 0;
		// The rest of the field is zeroed, so no remains of a longer earlier text stay in it.
		for (size_t i = n + 1; i < N; ++i)
			aField[i] = 0;
	}
	// A text ended inside its field.
	template <typename C, size_t N>
	void locEventEnd(C (&aField)[N])
	{
		// Loaded bytes need not contain a terminator. Ending the field at its last element keeps
		// later string reads inside it, and a shorter text is not changed.
		aField[N - 1] = 0;
	}
	// Returns an empty text instead of null, so that callers can hand the result straight to
	// strcmp and to the copies.
	const char* locEventName(const Ice* anEntry, const char* aMember)
	{
		const char* value = Ice::GetMemberValue(anEntry, aMember, Ice::FAIL_SILENT);
		return value ? value : "";
	}
	void locEventShow(QG_Widget* aWidget, bool aShowFlag)
	{
		if (aWidget)
			aWidget->SetState(aShowFlag ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_HIDDEN);
	}
	void locSetLabelLine(QG_TextLabel* aLabel, const char16_t* aText)
	{
		if (!aLabel)
			return;
		// The colour is taken from the label's first line, since setting a text needs a colour
		// too. A label without lines gets opaque white.
		const u32 color = aLabel->myLines.empty() ? 0xFFFFFFFF : aLabel->myLines[0].myColor;
		aLabel->SetTextAndColor(aText ? aText : u"", color);
	}
}

TVNP_GameEventsHandler::TVNP_GameEventsHandler(QG_Manager* aManager, const Ice* aGuiSettings, Links someLinks)
	: QG_Handler(aManager, "GameEvents")
	, myLinks(std::move(someLinks))
{
	std::fill(std::begin(myColors), std::end(myColors), 0xFFFFFFFFu);
	// Cleared before LoadMembers, so that a game without saved records starts with empty texts and
	// zero counts of time. The arrays are registered as raw memory, which makes their bytes the
	// saved format.
	std::memset(myScriptEvents, 0, sizeof(myScriptEvents));
	std::memset(myPOLs, 0, sizeof(myPOLs));
	myRollInTime = locEventSetting(aGuiSettings, "myObjectiveGuiInfo.myScriptEventRollInStopTime");
	myTimeToLive = locEventSetting(aGuiSettings, "myObjectiveGuiInfo.myScriptEventTimeToLive");
	myFadeOutTime = locEventSetting(aGuiSettings, "myObjectiveGuiInfo.myScriptEventFadeOutTime");
	myCounterFormat = PLP_LocText(Ice::GetMember(aGuiSettings, "myObjectiveGuiInfo", Ice::FAIL_SILENT), "myCounterStringFormatting");
	// Just the node is kept here; PrivBindWidgets reads the colours from it on activation, so the
	// settings have to exist until then.
	myColorNode = Ice::GetMember(aGuiSettings, "myScreenMessageColors", Ice::FAIL_SILENT);
	(void)AddMemoryMember("myNumScriptEvents", &myNumScriptEvents);
	(void)AddMemoryMember("myScriptEvents", &myScriptEvents);
	(void)AddMemoryMember("myNumPOLs", &myNumPOLs);
	(void)AddMemoryMember("myPOLs", &myPOLs);
	(void)LoadMembers();
	// Has to follow LoadMembers and come before any other use of the records: the loaded counts
	// index fixed arrays and the loaded names are called as script functions. It asks myLinks for
	// the event lists, so the links must already be set.
	SanitizeLoadedRecords();
}

TVNP_GameEventsHandler::~TVNP_GameEventsHandler()
{
	// The final positions are recorded while binding, so without a finished activation there is
	// nothing dependable to put back.
	if (!myActivatedFlag)
		return;
	// The widgets belong to the GUI and may stand halfway through a roll. PrivBindWidgets takes
	// the place where it finds a widget as its final one, so each goes back there for the next
	// handler that binds it.
	for (EventSlot* slots : { myScriptEventSlots, myPOLSlots })
	{
		const u32 count = slots == myScriptEventSlots ? MAX_SCRIPT_EVENTS : MAX_POLS;
		for (u32 i = 0; i < count; ++i)
		{
			if (slots[i].myButton)
				slots[i].myButton->SetPositionRaw(slots[i].myButtonFinal[0], slots[i].myButtonFinal[1]);
			if (slots[i].myLabel)
				slots[i].myLabel->SetPositionRaw(slots[i].myLabelFinal[0], slots[i].myLabelFinal[1]);
		}
	}
}

// ---------------------------------------------------------------------------
// Saved records

bool TVNP_GameEventsHandler::PrivIsKnownFunction(const char* aName, const char* aMember) const
{
	// Compares the name with the given member of each entry in the mission's list, then in the
	// common list. A list whose link is unset or returns null is skipped. An entry without the
	// member reads as an empty text and matches no real name.
	for (const Ice* list : { myLinks.myMissionScriptEvents ? myLinks.myMissionScriptEvents() : nullptr,
			 myLinks.myCommonScriptEvents ? myLinks.myCommonScriptEvents() : nullptr })
	{
		const u32 count = list ? Ice::GetNumMembers(list, true) : 0;
		for (u32 i = 0; i < count; ++i)
			if (std::strcmp(locEventName(Ice::GetMemberAtIndex(list, i), aMember), aName) == 0)
				return true;
	}
	return false;
}

void TVNP_GameEventsHandler::SanitizeLoadedRecords()
{
	SanitizeRecords(myScriptEvents, myNumScriptEvents, myPOLs, myNumPOLs, [this](const char* aName, bool aClientFlag) {
		// The two kinds are checked apart: a name that the lists know just as a server function is
		// not accepted as a client function.
		return PrivIsKnownFunction(aName, aClientFlag ? "myOnClickPythonClientFunction" : "myOnClickPythonServerFunction");
	});
}

void TVNP_GameEventsHandler::SanitizeRecords(ScriptEvent (&someEvents)[MAX_SCRIPT_EVENTS], u32& aNumEvents, ScriptEvent (&somePOLs)[MAX_POLS],
	u32& aNumPOLs, const std::function<bool(const char* aName, bool aClientFlag)>& aKnownFunction)
{
	// The counts bound the loops over the arrays, so a loaded count beyond the array size is cut
	// to it.
	aNumEvents = std::min<u32>(aNumEvents, MAX_SCRIPT_EVENTS);
	aNumPOLs = std::min<u32>(aNumPOLs, MAX_POLS);
	// Cleans one record. The texts are ended first because the name checks and the error messages
	// below read them as strings.
	auto sanitize = [&aKnownFunction](ScriptEvent& aRecord) {
		locEventEnd(aRecord.myClientFunction);
		locEventEnd(aRecord.myServerFunction);
		locEventEnd(aRecord.myText);
		locEventEnd(aRecord.myIcon);
		locEventEnd(aRecord.mySound);
		locEventEnd(aRecord.myWidgetToFlash);
		locEventEnd(aRecord.myButtonText);
		// An empty name is fine and means no call. Any other name has to be known, and without
		// aKnownFunction none is, so all names are dropped. The record stays and merely loses its
		// click action.
		if (aRecord.myClientFunction[0] && !(aKnownFunction && aKnownFunction(aRecord.myClientFunction, true)))
		{
			QC_ERROR("TVNP_GameEventsHandler: saved client function '%s' is no script event's, dropped", aRecord.myClientFunction);
			aRecord.myClientFunction[0] = 0;
		}
		if (aRecord.myServerFunction[0] && !(aKnownFunction && aKnownFunction(aRecord.myServerFunction, false)))
		{
			QC_ERROR("TVNP_GameEventsHandler: saved server function '%s' is no script event's, dropped", aRecord.myServerFunction);
			aRecord.myServerFunction[0] = 0;
		}
		// The update switches treat an unknown state as fading through their default case, but
		// other code compares with STATE_FADING itself. Storing the real value makes both agree.
		if (aRecord.myState > STATE_FADING)
			aRecord.myState = STATE_FADING;
	};
	// Goes over the whole arrays and not just the counted records, so unused places hold ended
	// texts as well.
	for (ScriptEvent& record : someEvents)
		sanitize(record);
	for (ScriptEvent& record : somePOLs)
		sanitize(record);
}

// ---------------------------------------------------------------------------
// Activation

bool TVNP_GameEventsHandler::PrivBindWidgets()
{
	if (!myGui)
		return false;
	// The labels are looked up and checked before any widget is changed, so a GUI lacking one of
	// them is left untouched.
	myVoteLabel = myGui->GetWidget<QG_TextLabel>("myText_MessageVote", false);
	bool okFlag = myVoteLabel != nullptr;
	for (u32 i = 0; i < NUM_OUTPUTS; ++i)
	{
		myOutputs[i].myLabel = myGui->GetWidget<QG_TextLabel>(locOutputLabels[i], false);
		okFlag = okFlag && myOutputs[i].myLabel;
	}
	myExtendedText = myGui->GetWidget<QG_TextLabel>("myExtendedGameText", false);
	myBalanceNotice = myGui->GetWidget<QG_TextLabel>("myText_Teambalance", false);
	if (!okFlag || !myExtendedText || !myBalanceNotice)
		return false;
	locEventShow(myExtendedText, false);
	locEventShow(myBalanceNotice, false);
	myVoteLabel->SetNumLines(2);
	for (u32 i = 0; i < NUM_OUTPUTS; ++i)
		myOutputs[i].myLabel->SetNumLines(locOutputLines[i]);
	for (u32 type = 0; type < 9; ++type)
		myColors[type] = locColorKeys[type] ? locEventColor(Ice::GetMember(myColorNode, locColorKeys[type], Ice::FAIL_SILENT)) : 0xFFFFFFFF;
	myVoteColor = locEventColor(Ice::GetMember(myColorNode, "myVoteMessage", Ice::FAIL_SILENT));
	// The message lists are empty at this point, so a refresh blanks the lines. In single player
	// AddMessage adds nothing, and the text of the layout would otherwise stay visible.
	if (myLinks.mySinglePlayer && myLinks.mySinglePlayer())
		for (Output& output : myOutputs)
			PrivRefreshOutput(output);
	const char* const voice[8] = { "myPlate_OutgoingVOIP", "myText_OutgoingVOIP", "myPlate_IncomingVOIP0", "myText_IncomingVOIP0",
		"myPlate_IncomingVOIP1", "myText_IncomingVOIP1", "myPlate_IncomingVOIP2", "myText_IncomingVOIP2" };
	for (u32 i = 0; i < 8; ++i)
	{
		myVoiceWidgets[i] = myGui->GetBaseWidget(voice[i], false);
		if (!myVoiceWidgets[i])
			return false;
		locEventShow(myVoiceWidgets[i], false);
		myVoiceWidgets[i]->myAlpha = 1.0f;
	}
	// These two plates serve as position markers: the place where raised events begin their roll
	// is read from them.
	QG_Widget* buttonStart = myGui->GetBaseWidget("myPlate_ScriptEventButtonStartPos", false);
	QG_Widget* labelStart = myGui->GetBaseWidget("myPlate_ScriptEventLabelStartPos", false);
	if (!buttonStart || !labelStart)
		return false;
	myButtonStartPosition[0] = buttonStart->myX;
	myButtonStartPosition[1] = buttonStart->myY;
	myLabelStartPosition[0] = labelStart->myX;
	myLabelStartPosition[1] = labelStart->myY;
	char name[48];
	// One loop binds both arrays: the indexes below MAX_SCRIPT_EVENTS are raised events and the
	// rest docked objective entries.
	for (u32 i = 0; i < MAX_SCRIPT_EVENTS + MAX_POLS; ++i)
	{
		const bool polFlag = i >= MAX_SCRIPT_EVENTS;
		EventSlot& slot = polFlag ? myPOLSlots[i - MAX_SCRIPT_EVENTS] : myScriptEventSlots[i];
		// Docked widgets are numbered against the slot order: slot 0, the newest entry, gets
		// number MAX_POLS - 1 and the last slot gets number 0.
		const u32 number = polFlag ? MAX_POLS - 1 - (i - MAX_SCRIPT_EVENTS) : i;
		std::snprintf(name, sizeof(name), polFlag ? "myButton_POL%u" : "myButton_ScriptEvent%u", number);
		slot.myButton = myGui->GetWidget<QG_Button>(name, false);
		std::snprintf(name, sizeof(name), polFlag ? "myText_POL%u" : "myText_ScriptEvent%u", number);
		slot.myLabel = myGui->GetWidget<QG_TextLabel>(name, false);
		if (!slot.myButton || !slot.myLabel)
			return false;
		// Read before anything moves the widgets. Activate binds first and rebuilds afterwards, so
		// these are still the layout's positions.
		slot.myButtonFinal[0] = slot.myButton->myX;
		slot.myButtonFinal[1] = slot.myButton->myY;
		slot.myLabelFinal[0] = slot.myLabel->myX;
		slot.myLabelFinal[1] = slot.myLabel->myY;
		// Each slot has its own start position because PrivDock later changes that of the docked
		// slots to wherever the entry comes from.
		std::copy(myButtonStartPosition, myButtonStartPosition + 2, slot.myButtonStart);
		std::copy(myLabelStartPosition, myLabelStartPosition + 2, slot.myLabelStart);
		locEventShow(slot.myButton, false);
		locEventShow(slot.myLabel, false);
		if (polFlag)
			slot.myLabel->SetNumLines(1);
	}
	return true;
}

bool TVNP_GameEventsHandler::Activate()
{
	// A second call changes nothing and succeeds. After a failed binding the flag stays false, so
	// a later call tries again.
	if (myActivatedFlag)
		return true;
	if (!PrivBindWidgets())
		return false;
	// Needs the bound widgets, as it replays the records into them.
	PrivRebuildFromSavedState();
	myActivatedFlag = true;
	return true;
}

void TVNP_GameEventsHandler::PrivRebuildFromSavedState()
{
	// Replays the records through AddScriptEvent and PrivDock so that the widgets get their
	// content the usual way. Both write into the member arrays, so the loop works from copies and
	// starts the members at zero.
	ScriptEvent events[MAX_SCRIPT_EVENTS];
	ScriptEvent pols[MAX_POLS];
	std::memcpy(events, myScriptEvents, sizeof(events));
	std::memcpy(pols, myPOLs, sizeof(pols));
	const u32 numEvents = myNumScriptEvents;
	const u32 numPOLs = myNumPOLs;
	myNumScriptEvents = 0;
	myNumPOLs = 0;
	const f32 now = QI_Time::ourCurrentTime;
	// PrivDock puts each new entry at index 0 and pushes the others up, so docking from the last
	// to the first restores the order. With three entries, 2, 1 and 0 are docked and entry 0 ends
	// in front.
	for (u32 i = numPOLs; i-- > 0;)
	{
		const ScriptEvent& saved = pols[i];
		(void)AddScriptEvent(saved.myText, saved.myIcon, saved.myInstanceName, saved.mySound, saved.myWidgetToFlash, saved.myClientFunction,
			saved.myServerFunction, false, saved.myKind, saved.myKey, saved.myButtonText);
		// PrivDock takes the event's position from its slot, which is why the entry has to be
		// raised as an event first. The event count is back at 0 before the next one, so each
		// passes through slot 0.
		PrivDock(myScriptEvents[myNumScriptEvents - 1], myNumScriptEvents - 1);
		// The raised event was only the way in.
		--myNumScriptEvents;
		locEventShow(myScriptEventSlots[myNumScriptEvents].myButton, false);
		locEventShow(myScriptEventSlots[myNumScriptEvents].myLabel, false);
	}
	for (u32 i = 0; i < myNumPOLs; ++i)
	{
		// The saved order: entry i was docked last of all for i = 0.
		const ScriptEvent& saved = pols[i];
		ScriptEvent& entry = myPOLs[i];
		EventSlot& slot = myPOLSlots[i];
		// With the start equal to the final position a restored entry does not roll in again: any
		// step in between gives the same place.
		std::copy(slot.myButtonFinal, slot.myButtonFinal + 2, slot.myButtonStart);
		std::copy(slot.myLabelFinal, slot.myLabelFinal + 2, slot.myLabelStart);
		if (saved.myState == STATE_FADING)
		{
			// The fade starts over with its full time, as the end time stored with the record
			// belongs to the clock at saving.
			entry.myState = STATE_FADING;
			entry.myEndTime = now + myFadeOutTime;
		}
		else
		{
			// A roll-in that ends now: the next update places the entry and turns it to
			// STATE_SHOWN.
			entry.myState = STATE_ROLLING_IN;
			entry.myEndTime = now;
		}
		locEventShow(slot.myButton, true);
	}
	for (u32 i = 0; i < numEvents; ++i)
	{
		const ScriptEvent& saved = events[i];
		(void)AddScriptEvent(saved.myText, saved.myIcon, saved.myInstanceName, saved.mySound, saved.myWidgetToFlash, saved.myClientFunction,
			saved.myServerFunction, false, saved.myKind, saved.myKey, saved.myButtonText);
		ScriptEvent& record = myScriptEvents[myNumScriptEvents - 1];
		EventSlot& slot = myScriptEventSlots[myNumScriptEvents - 1];
		// AddScriptEvent has set the record to waiting with fresh times; the saved state and span
		// replace those.
		record.myState = saved.myState;
		// The length between the saved times is carried over, not the times themselves. A record
		// saved with start 100 and end 103 and loaded at time 5 ends at 8. A length of zero or
		// less gives end time 0, which counts as reached.
		const f32 span = saved.myEndTime - saved.myStartTime;
		record.myStartTime = now;
		record.myEndTime = span > 0.0f ? now + span : 0.0f;
		// PrivBindScriptEvent has hidden the widgets, and the shown state in
		// PrivUpdateScriptEvents does not show them by itself.
		if (record.myState == STATE_ROLLING_IN || record.myState == STATE_SHOWN)
		{
			locEventShow(slot.myButton, true);
			locEventShow(slot.myLabel, true);
		}
		// In these two states the update does not place the widgets, so they are put at their
		// final position here; otherwise they would stay at the start of the roll.
		if (record.myState == STATE_SHOWN || record.myState == STATE_FADING)
		{
			slot.myButton->SetPositionRaw(slot.myButtonFinal[0], slot.myButtonFinal[1]);
			slot.myLabel->SetPositionRaw(slot.myLabelFinal[0], slot.myLabelFinal[1]);
		}
	}
}

// ---------------------------------------------------------------------------
// Message outputs

u32 TVNP_GameEventsHandler::PrivColor(u32 aType) const
{
	// Unknown types are white. AddMessage sends them to the system output.
	return aType < 9 ? myColors[aType] : 0xFFFFFFFF;
}

void TVNP_GameEventsHandler::PrivRefreshOutput(Output& anOutput)
{
	QG_TextLabel* label = anOutput.myLabel;
	if (!label)
		return;
	const s32 lines = s32(label->myLines.size());
	const s32 count = s32(anOutput.myMessages.size());
	// Index of the first message to show, so that the newest ones fill the label. Five messages on
	// three lines give 2, and messages 2, 3 and 4 appear.
	s32 first = count - lines;
	if (first < 1)
	{
		for (s32 i = 0; i < lines; ++i)
			label->SetLine(i, u"", 0);
		first = 0;
	}
	for (s32 i = 0; i < lines && first + i < count; ++i)
		label->SetLine(i, anOutput.myMessages[size_t(first + i)].myText.c_str(), anOutput.myMessages[size_t(first + i)].myColor);
}

void TVNP_GameEventsHandler::PrivAppendLine(u32 anOutput, const char16_t* aText, u32 aColor, f32 aSeconds)
{
	Output& output = myOutputs[anOutput];
	output.myMessages.push_back({ aText ? aText : u"", aColor });
	// The output has one expiry for all its lines, set by the latest message. A 10 second message
	// at time 0 followed by a 3 second one at time 2 lets both vanish after time 5.
	output.myExpiry = QI_Time::ourCurrentTime + aSeconds;
	PrivRefreshOutput(output);
}

void TVNP_GameEventsHandler::AddMessage(u32 aType, const char16_t* aText, f32 aSeconds)
{
	// Single player shows no typed messages at all, whatever their output.
	if (myLinks.mySinglePlayer && myLinks.mySinglePlayer())
		return;
	PrivAppendLine(aType < 9 ? locOutputOfType[aType] : u32(OUTPUT_SYSTEM), aText, PrivColor(aType), aSeconds);
}

void TVNP_GameEventsHandler::SetExtendedGameText(const char16_t* aText)
{
	locSetLabelLine(myExtendedText, aText);
}

// ---------------------------------------------------------------------------
// Script events

bool TVNP_GameEventsHandler::AddScriptEvent(u32 anEventHash, u32 anInstanceName, const char16_t* aTextOverride, u32 aKind, u32 aKey,
	const char16_t* aButtonText)
{
	const Ice* entry = nullptr;
	// The mission's list comes first, so its entry wins over a common one with the same hash.
	for (const Ice* list : { myLinks.myMissionScriptEvents ? myLinks.myMissionScriptEvents() : nullptr,
			 myLinks.myCommonScriptEvents ? myLinks.myCommonScriptEvents() : nullptr })
		if (!entry && list)
			entry = Ice::GetMemberHashed(list, anEventHash);
	if (!entry)
	{
		QC_ERROR("Invalid script event %u", anEventHash);
		return false;
	}
	// Null takes the entry's own text, while an empty override counts as a text and stays empty.
	const std::u16string text = aTextOverride ? std::u16string(aTextOverride) : PLP_LocText(entry, "myString");
	const bool systemFlag = Ice::GetMember(entry, "myShowAsSysMessageFlag", Ice::FAIL_SILENT) &&
							Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myShowAsSysMessageFlag", entry) != 0;
	return AddScriptEvent(text.c_str(), locEventName(entry, "myIcon"), anInstanceName, locEventName(entry, "mySound"), locEventName(entry, "myGuiElementToFlash"),
		locEventName(entry, "myOnClickPythonClientFunction"), locEventName(entry, "myOnClickPythonServerFunction"), systemFlag, aKind, aKey, aButtonText);
}

void TVNP_GameEventsHandler::PrivPlaySound(const char* aSound, u32 anInstanceName, bool aSystemFlag)
{
	if (!aSound || !aSound[0])
		return;
	// An unset link is reported like a sound that cannot be played. An empty name above means no
	// sound and is no error.
	if (!myLinks.myPlaySound || !myLinks.myPlaySound(aSound))
		QC_ERROR(aSystemFlag ? "Invalid sound filename %s in system message script event %u" : "Invalid sound filename %s in script event %u",
			aSound, anInstanceName);
}

bool TVNP_GameEventsHandler::AddScriptEvent(const char16_t* aText, const char* anIcon, u32 anInstanceName, const char* aSound,
	const char* aWidgetToFlash, const char* aClientFunction, const char* aServerFunction, bool aSystemMessageFlag, u32 aKind, u32 aKey,
	const char16_t* aButtonText)
{
	const f32 now = QI_Time::ourCurrentTime;
	// A system message event becomes a line in the chat output and no record: it takes no slot,
	// cannot be clicked and is not saved. In single player just its sound remains.
	if (aSystemMessageFlag)
	{
		if (!myLinks.mySinglePlayer || !myLinks.mySinglePlayer())
			PrivAppendLine(OUTPUT_CHAT, aText, PrivColor(locRequestColorType), locSystemMessageSeconds);
		PrivPlaySound(aSound, anInstanceName, true);
		return true;
	}
	// Makes room by dropping the event at index 0, so the new record below always has a free
	// place.
	if (myNumScriptEvents >= MAX_SCRIPT_EVENTS)
		PrivDropOldestScriptEvent();
	ScriptEvent record;
	// Clears the parts of the fields that the copies do not write, since the records are saved as
	// raw memory.
	std::memset(&record, 0, sizeof(record));
	record.myInstanceName = anInstanceName;
	locEventCopy(record.myClientFunction, aClientFunction);
	locEventCopy(record.myServerFunction, aServerFunction);
	locEventCopy(record.myText, aText, FIELD_MAX);
	locEventCopy(record.myIcon, anIcon);
	locEventCopy(record.mySound, aSound);
	locEventCopy(record.myWidgetToFlash, aWidgetToFlash);
	// Null takes the event's text for the button too; an empty button text stays empty.
	const char16_t* buttonText = aButtonText ? aButtonText : aText;
	const size_t length = buttonText ? std::char_traits<char16_t>::length(buttonText) : 0;
	// A longer text is cut to 125 characters plus three dots, 128 in all. The 4 in the copy
	// includes the terminator, which lands at index 128.
	if (length > BUTTON_TEXT_MAX)
	{
		locEventCopy(record.myButtonText, buttonText, 125);
		std::copy_n(u"...", 4, record.myButtonText + 125);
	}
	else
	{
		locEventCopy(record.myButtonText, buttonText, BUTTON_TEXT_MAX);
	}
	record.myKind = aKind;
	record.myKey = aKey;
	record.myState = STATE_WAITING;
	record.myStartTime = now;
	// Staggers events raised together. With the last start at 10.0 and now at 10.3, the new one
	// starts at 10.8. The last start may itself lie ahead: at 11.6 the next becomes 12.4. An event
	// whose predecessor started 0.8 seconds ago or earlier starts at once.
	if (myNumScriptEvents > 0)
	{
		const f32 last = myScriptEvents[myNumScriptEvents - 1].myStartTime;
		if (last > now - locStartSpacing)
			record.myStartTime = last + locStartSpacing;
	}
	// The end of the roll-in, already fixed while the event waits. Leaving STATE_WAITING does not
	// set it again.
	record.myEndTime = record.myStartTime + myRollInTime;
	myScriptEvents[myNumScriptEvents] = record;
	// Reads the record from the array, so it has to be stored there first. The slot index is the
	// old count, hence the increment afterwards.
	PrivBindScriptEvent(myNumScriptEvents);
	++myNumScriptEvents;
	return true;
}

void TVNP_GameEventsHandler::PrivBindScriptEvent(u32 aSlot)
{
	// Fills the slot's widgets from its record and leaves them hidden at the start position; the
	// roll-in shows them. A slot without widgets keeps the record alone, and
	// PrivRebuildFromSavedState fills the widgets on activation.
	EventSlot& slot = myScriptEventSlots[aSlot];
	const ScriptEvent& record = myScriptEvents[aSlot];
	if (slot.myButton)
	{
		if (record.myIcon[0])
			(void)slot.myButton->SetPrefab(record.myIcon, record.myIcon, record.myIcon);
		slot.myButton->SetText(record.myButtonText);
		slot.myButton->SetPositionRaw(slot.myButtonStart[0], slot.myButtonStart[1]);
		// The slot's last user may have faded out and left a low alpha.
		slot.myButton->myAlpha = 1.0f;
		locEventShow(slot.myButton, false);
	}
	if (slot.myLabel)
	{
		locSetLabelLine(slot.myLabel, record.myText);
		slot.myLabel->SetPositionRaw(slot.myLabelStart[0], slot.myLabelStart[1]);
		slot.myLabel->myAlpha = 1.0f;
		locEventShow(slot.myLabel, false);
	}
}

// What a slot shows moves into another slot: icon, text, visibility and
// alpha of the button, text (the label's own colour kept), visibility and
// alpha of the label.
void TVNP_GameEventsHandler::PrivCopySlot(EventSlot& aTo, const EventSlot& aFrom)
{
	// Positions are not copied: they belong to the slot, and the moved content appears where the
	// target's widgets stand. Callers that want a movement set the positions themselves, as
	// PrivDock does.
	if (aTo.myButton && aFrom.myButton)
	{
		aTo.myButton->myUpPrefab = aFrom.myButton->myUpPrefab;
		aTo.myButton->myInsidePrefab = aFrom.myButton->myInsidePrefab;
		aTo.myButton->myDownPrefab = aFrom.myButton->myDownPrefab;
		aTo.myButton->myPrefab = aFrom.myButton->myPrefab;
		aTo.myButton->SetText(aFrom.myButton->GetText());
		aTo.myButton->SetState(aFrom.myButton->GetState());
		aTo.myButton->myAlpha = aFrom.myButton->myAlpha;
	}
	if (aTo.myLabel && aFrom.myLabel)
	{
		locSetLabelLine(aTo.myLabel, aFrom.myLabel->GetText());
		aTo.myLabel->SetState(aFrom.myLabel->GetState());
		aTo.myLabel->myAlpha = aFrom.myLabel->myAlpha;
	}
}

void TVNP_GameEventsHandler::PrivFade(EventSlot& aSlot, f32 anEndTime) const
{
	// Share of the fade still left. With a fade of 2 seconds ending at 10, the alpha at 9.5 is
	// 0.25. Callers handle a reached end time before calling, so the result does not go below 0.
	const f32 alpha = myFadeOutTime > 0.0f ? (anEndTime - QI_Time::ourCurrentTime) / myFadeOutTime : 0.0f;
	if (aSlot.myButton)
		aSlot.myButton->myAlpha = alpha;
	if (aSlot.myLabel)
		aSlot.myLabel->myAlpha = alpha;
}

void TVNP_GameEventsHandler::PrivDropOldestScriptEvent()
{
	// Moves each record down together with its widget content, lowest first, so none is
	// overwritten before it has moved. The freed last slot keeps its old look until
	// PrivBindScriptEvent fills it.
	for (u32 i = 1; i < myNumScriptEvents; ++i)
	{
		PrivCopySlot(myScriptEventSlots[i - 1], myScriptEventSlots[i]);
		myScriptEvents[i - 1] = myScriptEvents[i];
	}
	if (myNumScriptEvents > 0)
		--myNumScriptEvents;
}

void TVNP_GameEventsHandler::PrivPlace(EventSlot& aSlot, f32 anE)
{
	// anE is 1 at the start position and 0 at the final one. The updates pass the square of the
	// time left, which makes the movement fast at first and slow at its end: with half the time
	// left anE is 0.25, so three quarters of the way are done.
	if (aSlot.myButton)
		aSlot.myButton->SetPositionRaw(anE * aSlot.myButtonStart[0] + (1.0f - anE) * aSlot.myButtonFinal[0],
			anE * aSlot.myButtonStart[1] + (1.0f - anE) * aSlot.myButtonFinal[1]);
	if (aSlot.myLabel)
		aSlot.myLabel->SetPositionRaw(anE * aSlot.myLabelStart[0] + (1.0f - anE) * aSlot.myLabelFinal[0],
			anE * aSlot.myLabelStart[1] + (1.0f - anE) * aSlot.myLabelFinal[1]);
}

void TVNP_GameEventsHandler::PrivUpdateScriptEvents()
{
	const f32 now = QI_Time::ourCurrentTime;
	// The index is advanced at the end of the body, so that a removal can go on with the record
	// that moved into the same place.
	for (u32 i = 0; i < myNumScriptEvents;)
	{
		ScriptEvent& record = myScriptEvents[i];
		EventSlot& slot = myScriptEventSlots[i];
		// Looked up afresh each frame, as the objective can change while its event shows. Other
		// kinds get a default ObjectiveInfo, and the tests below rely on its myExistsFlag.
		const ObjectiveInfo objective = record.myKind == KIND_OBJECTIVE && myLinks.myObjective ? myLinks.myObjective(record.myKey) : ObjectiveInfo();
		switch (record.myState)
		{
		case STATE_WAITING:
			if (now < record.myStartTime)
				break;
			// Brings the text of an entry already docked under this key up to date as the event
			// starts. Without such an entry the call does nothing.
			if (objective.myExistsFlag && objective.myType == locDockingObjectiveType && objective.myState == 4)
				PrivSetCounterText(record.myKey);
			record.myState = STATE_ROLLING_IN;
			if (record.myWidgetToFlash[0])
			{
				// The name is split at the first dot into GUI and widget: "Menu.myPlate" means
				// myPlate in the GUI Menu. A name without a dot is looked for in Combat.
				std::string gui = "Combat";
				std::string widget = record.myWidgetToFlash;
				const size_t dot = widget.find('.');
				if (dot != std::string::npos)
				{
					gui = widget.substr(0, dot);
					widget = widget.substr(dot + 1);
				}
				if (!myLinks.myFlashWidget || !myLinks.myFlashWidget(gui.c_str(), widget.c_str(), locFlashSeconds, locFlashColor))
					QC_ERROR("Invalid widget name %s in script event %u", record.myWidgetToFlash, record.myInstanceName);
			}
			PrivPlaySound(record.mySound, record.myInstanceName, false);
			break;
		case STATE_ROLLING_IN:
			if (now >= record.myEndTime)
			{
				record.myState = STATE_SHOWN;
				// Counted from this frame and not from the planned end of the roll-in, so a late
				// frame does not shorten the display.
				record.myEndTime = now + myTimeToLive;
				PrivPlace(slot, 0.0f);
			}
			else
			{
				const f32 left = myRollInTime > 0.0f ? (record.myEndTime - now) / myRollInTime : 0.0f;
				// The squared time left slows the widgets down as they arrive; PrivPlace does the
				// mixing.
				PrivPlace(slot, left * left);
				locEventShow(slot.myButton, true);
				locEventShow(slot.myLabel, true);
			}
			break;
		case STATE_SHOWN:
			if (now < record.myEndTime)
				break;
			if (objective.myExistsFlag && objective.myType == locDockingObjectiveType && !objective.myDontShowInPOLFlag)
			{
				// A key gets one docked entry: in states 3 and 4 an objective that is already
				// docked is left alone.
				bool dockedFlag = false;
				for (u32 p = 0; p < myNumPOLs; ++p)
					dockedFlag = dockedFlag || myPOLs[p].myKey == record.myKey;
				if ((objective.myState == 3 || objective.myState == 4) && !dockedFlag)
					PrivDock(record, i);
				else if (objective.myState <= 2 || objective.myState == 5)
					PrivFadePOL(record.myKey);
			}
			// The raised event fades whether or not it was docked; PrivDock has taken a copy.
			record.myState = STATE_FADING;
			record.myEndTime = now + myFadeOutTime;
			break;
		default:
			if (now >= record.myEndTime)
			{
				// Reported once per finished event, after its fade and before its record is
				// overwritten.
				if (myLinks.myEventStringDone)
					myLinks.myEventStringDone(record.myInstanceName);
				const u32 last = myNumScriptEvents - 1;
				const u32 count = myNumScriptEvents;
				// The later records move down one slot, as a fifth event does.
				myNumScriptEvents = i + 1;
				for (u32 k = i + 1; k < count; ++k)
				{
					myScriptEvents[k - 1] = myScriptEvents[k];
					PrivCopySlot(myScriptEventSlots[k - 1], myScriptEventSlots[k]);
				}
				// Its content now stands one slot lower, or it was the removed event itself, so
				// this slot must not show any more.
				locEventShow(myScriptEventSlots[last].myButton, false);
				locEventShow(myScriptEventSlots[last].myLabel, false);
				myNumScriptEvents = count - 1;
				// The index stays, as the next record has moved to i and still needs its update in
				// this frame.
				continue;
			}
			PrivFade(slot, record.myEndTime);
			break;
		}
		++i;
	}
}

// ---------------------------------------------------------------------------
// Objective entries

void TVNP_GameEventsHandler::PrivDock(const ScriptEvent& anEvent, u32 aSlot)
{
	const f32 now = QI_Time::ourCurrentTime;
	// A copy, so that shifting myPOLs cannot change the event even if the caller passed one of
	// those entries.
	const ScriptEvent event = anEvent;
	// Highest index that receives an entry. With two docked, 1 moves to 2 and 0 to 1. When the
	// list is full, the entry in the last place is overwritten.
	const u32 top = std::min<u32>(myNumPOLs, MAX_POLS - 1);
	// Runs downwards so that each entry is read before it is replaced. With nothing docked top is
	// 0 and the loop is skipped.
	for (u32 j = top; j >= 1; --j)
	{
		ScriptEvent& entry = myPOLs[j];
		entry = myPOLs[j - 1];
		EventSlot& to = myPOLSlots[j];
		const EventSlot& from = myPOLSlots[j - 1];
		PrivCopySlot(to, from);
		// The moved entry rolls on from where the widgets stand now.
		if (from.myButton)
		{
			to.myButtonStart[0] = from.myButton->myX;
			to.myButtonStart[1] = from.myButton->myY;
		}
		if (from.myLabel)
		{
			to.myLabelStart[0] = from.myLabel->myX;
			to.myLabelStart[1] = from.myLabel->myY;
		}
		// A fading entry keeps its state and end time; rolling in again would bring back an entry
		// that is on its way out.
		if (entry.myState != STATE_FADING)
		{
			entry.myState = STATE_ROLLING_IN;
			entry.myStartTime = now;
			entry.myEndTime = now + myRollInTime;
		}
	}
	ScriptEvent& entry = myPOLs[0];
	entry = event;
	// Update handles docked entries after the raised events, so an entry docked during the frame
	// leaves this state in the same Update. Its button is shown once the roll-in is processed.
	entry.myState = STATE_WAITING;
	entry.myStartTime = now;
	entry.myEndTime = now + myRollInTime;
	EventSlot& slot = myPOLSlots[0];
	// The new entry begins where the event's widgets stand, so it seems to slide from the event
	// into its dock. An aSlot out of range falls back to slot 0.
	const EventSlot& source = myScriptEventSlots[aSlot < MAX_SCRIPT_EVENTS ? aSlot : 0];
	if (slot.myButton)
	{
		if (entry.myIcon[0])
			(void)slot.myButton->SetPrefab(entry.myIcon, entry.myIcon, entry.myIcon);
		// A docked button shows just its icon; the text goes to the label.
		slot.myButton->SetText(u"");
		slot.myButtonStart[0] = source.myButton ? source.myButton->myX : myButtonStartPosition[0];
		slot.myButtonStart[1] = source.myButton ? source.myButton->myY : myButtonStartPosition[1];
		slot.myButton->SetPositionRaw(slot.myButtonStart[0], slot.myButtonStart[1]);
		slot.myButton->myAlpha = 1.0f;
		locEventShow(slot.myButton, false);
	}
	if (slot.myLabel)
	{
		locSetLabelLine(slot.myLabel, u"");
		slot.myLabelStart[0] = source.myLabel ? source.myLabel->myX : myLabelStartPosition[0];
		slot.myLabelStart[1] = source.myLabel ? source.myLabel->myY : myLabelStartPosition[1];
		slot.myLabel->SetPositionRaw(slot.myLabelStart[0], slot.myLabelStart[1]);
		slot.myLabel->myAlpha = 1.0f;
		locEventShow(slot.myLabel, false);
	}
	myNumPOLs = std::min<u32>(myNumPOLs + 1, MAX_POLS);
	// Has to follow the increment of myNumPOLs, because it searches just the counted entries.
	PrivSetCounterText(entry.myKey);
}

void TVNP_GameEventsHandler::PrivSetCounterText(u32 aKey)
{
	for (u32 p = 0; p < myNumPOLs; ++p)
	{
		if (myPOLs[p].myKey != aKey)
			continue;
		// Fills the first entry with this key and then stops. Without the link a default
		// ObjectiveInfo supplies the text.
		const ObjectiveInfo objective = myLinks.myObjective ? myLinks.myObjective(aKey) : ObjectiveInfo();
		EventSlot& slot = myPOLSlots[p];
		std::u16string text = objective.myText;
		// The counter format is used once either number is set: 0 of 5 is formatted, while 0 and 0
		// give the plain text.
		if (objective.myCounter != 0 || objective.myTotalCount != 0)
			text = PLP_FormatText(myCounterFormat, { PLP_TextArg(objective.myText), PLP_TextArg(objective.myCounter),
													   PLP_TextArg(objective.myTotalCount) });
		locSetLabelLine(slot.myLabel, text.c_str());
		if (slot.myButton)
			slot.myButton->SetText(u"");
		// Hidden until the pointer is over the button, which PrivUpdatePOLs checks each frame.
		if (!(myLinks.myAlwaysShowObjectiveText && myLinks.myAlwaysShowObjectiveText()))
			locEventShow(slot.myLabel, false);
		return;
	}
}

void TVNP_GameEventsHandler::PrivFadePOL(u32 aKey)
{
	for (u32 p = 0; p < myNumPOLs; ++p)
	{
		// An entry already fading keeps its end time, so repeated calls do not prolong the fade.
		if (myPOLs[p].myKey == aKey && myPOLs[p].myState != STATE_FADING)
		{
			myPOLs[p].myState = STATE_FADING;
			myPOLs[p].myEndTime = QI_Time::ourCurrentTime + myFadeOutTime;
		}
	}
}

void TVNP_GameEventsHandler::PrivRemovePOL(u32 anIndex)
{
	// Closes the gap by moving the later entries down. anIndex has to be below myNumPOLs, since
	// the count is lowered in any case.
	for (u32 k = anIndex + 1; k < myNumPOLs; ++k)
	{
		myPOLs[k - 1] = myPOLs[k];
		PrivCopySlot(myPOLSlots[k - 1], myPOLSlots[k]);
	}
	--myNumPOLs;
	locEventShow(myPOLSlots[myNumPOLs].myButton, false);
	locEventShow(myPOLSlots[myNumPOLs].myLabel, false);
}

void TVNP_GameEventsHandler::PrivUpdatePOLs()
{
	const f32 now = QI_Time::ourCurrentTime;
	const bool alwaysFlag = myLinks.myAlwaysShowObjectiveText && myLinks.myAlwaysShowObjectiveText();
	// Stands for no pointer: a button at coordinates from 0 up does not contain this point. The
	// link overwrites both values.
	f32 pointer[2] = { -1.0f, -1.0f };
	if (myLinks.myPointer)
		myLinks.myPointer(pointer[0], pointer[1]);
	for (u32 p = 0; p < myNumPOLs;)
	{
		ScriptEvent& entry = myPOLs[p];
		EventSlot& slot = myPOLSlots[p];
		// A waiting entry is left out because its widgets are still hidden.
		if (entry.myState != STATE_WAITING && slot.myButton)
		{
			const QG_Button& button = *slot.myButton;
			const bool overFlag = pointer[0] >= button.myX && pointer[0] <= button.myX + button.myWidth && pointer[1] >= button.myY &&
								  pointer[1] <= button.myY + button.myHeight;
			locEventShow(slot.myLabel, alwaysFlag || overFlag);
		}
		if (entry.myKind == KIND_OBJECTIVE && entry.myState != STATE_FADING && myLinks.myObjective)
		{
			const ObjectiveInfo objective = myLinks.myObjective(entry.myKey);
			// An objective entry stays docked while its objective exists in state 3 or 4 and
			// starts to fade on anything else. Entries of other kinds are not checked.
			if (!objective.myExistsFlag || (objective.myState != 3 && objective.myState != 4))
			{
				entry.myState = STATE_FADING;
				entry.myEndTime = now + myFadeOutTime;
			}
		}
		switch (entry.myState)
		{
		case STATE_WAITING:
			if (now >= entry.myStartTime)
				entry.myState = STATE_ROLLING_IN;
			break;
		case STATE_ROLLING_IN:
			if (now >= entry.myEndTime)
			{
				// A shown entry has no time limit. It remains until its objective changes, it is
				// removed or newer entries push it out.
				entry.myEndTime = 0.0f;
				entry.myState = STATE_SHOWN;
				PrivPlace(slot, 0.0f);
			}
			else
			{
				const f32 left = myRollInTime > 0.0f ? (entry.myEndTime - now) / myRollInTime : 0.0f;
				PrivPlace(slot, left * left);
				locEventShow(slot.myButton, true);
			}
			break;
		case STATE_SHOWN:
			// Repeated each frame because PrivRemovePOL can move a shown entry into a slot whose
			// widgets stand elsewhere, and the content is copied without a position.
			PrivPlace(slot, 0.0f);
			break;
		default:
			if (now >= entry.myEndTime)
			{
				PrivRemovePOL(p);
				// PrivRemovePOL has moved the next entry to p, so the index stays.
				continue;
			}
			PrivFade(slot, entry.myEndTime);
			break;
		}
		++p;
	}
}

void TVNP_GameEventsHandler::ReplaceObjectiveKey(u32 anOldKey, u32 aNewKey)
{
	// A raised event follows the new key and can dock under it when its time is up, while the
	// entry docked under the old key fades out.
	for (u32 i = 0; i < myNumScriptEvents; ++i)
		if (myScriptEvents[i].myKind == KIND_OBJECTIVE && myScriptEvents[i].myKey == anOldKey)
			myScriptEvents[i].myKey = aNewKey;
	PrivFadePOL(anOldKey);
}

bool TVNP_GameEventsHandler::RemoveScriptEvent(u32 anId)
{
	const f32 now = QI_Time::ourCurrentTime;
	// Ends a record by fading it, so the update removes it later. As KIND_PLAIN it is no longer
	// looked up as an objective and cannot dock, and without function names a click during the
	// fade calls nothing.
	auto end = [this, now](ScriptEvent& aRecord) {
		if (aRecord.myState != STATE_FADING)
		{
			aRecord.myState = STATE_FADING;
			aRecord.myEndTime = now + myFadeOutTime;
		}
		aRecord.myKind = KIND_PLAIN;
		aRecord.myClientFunction[0] = 0;
		aRecord.myServerFunction[0] = 0;
	};
	// Raised events are matched by instance name, but the docked entries below by objective key.
	// In each list the first match is ended, and finding none still returns true.
	for (u32 i = 0; i < myNumScriptEvents; ++i)
		if (myScriptEvents[i].myInstanceName == anId)
		{
			end(myScriptEvents[i]);
			break;
		}
	for (u32 p = 0; p < myNumPOLs; ++p)
		if (myPOLs[p].myKind == KIND_OBJECTIVE && myPOLs[p].myKey == anId)
		{
			end(myPOLs[p]);
			break;
		}
	return true;
}

// ---------------------------------------------------------------------------
// Input and frame

bool TVNP_GameEventsHandler::HandleEvent(QG_Event& anEvent)
{
	// The in-world interface owns the pointer, so the world's mouse input is left as it is.
	if (myLinks.myPointerBusy && myLinks.myPointerBusy())
		return true;
	if (myLinks.myCancelWorldMouseInput)
		myLinks.myCancelWorldMouseInput();
	// Other events on the widgets just keep the mouse from the world.
	if (!(anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN))
		return true;
	ScriptEvent* record = nullptr;
	bool scriptEventFlag = false;
	// Finds the record by its slot's button, as records and slots share their index. Raised events
	// are searched before docked ones.
	for (u32 i = 0; !record && i < myNumScriptEvents; ++i)
		if (myScriptEventSlots[i].myButton && myScriptEventSlots[i].myButton->GetId() == anEvent.myWidgetId)
		{
			record = &myScriptEvents[i];
			scriptEventFlag = true;
		}
	for (u32 p = 0; !record && p < myNumPOLs; ++p)
		if (myPOLSlots[p].myButton && myPOLSlots[p].myButton->GetId() == anEvent.myWidgetId)
			record = &myPOLs[p];
	if (!record)
		return true;
	// A copy, because RemoveScriptEvent below clears the function names and the kind in the
	// record, and both are still needed for the call at the end.
	const ScriptEvent clicked = *record;
	switch (clicked.myKind)
	{
	case KIND_REQUEST:
		if (myLinks.myRequestClicked)
			myLinks.myRequestClicked(clicked.myKey);
		break;
	case KIND_SQUAD:
		if (myLinks.mySquadClicked)
			myLinks.mySquadClicked(clicked.myKey);
		break;
	case KIND_INSTANT_MESSAGE:
		if (!scriptEventFlag)
			break;
		if (myLinks.myInstantMessageClicked)
			myLinks.myInstantMessageClicked(clicked.myKey);
		(void)RemoveScriptEvent(clicked.myInstanceName);
		// Ends the other events with the same key as well. RemoveScriptEvent starts a fade and
		// leaves the count alone, so the loop can go on over the same array.
		for (u32 i = 0; i < myNumScriptEvents; ++i)
			if (myScriptEvents[i].myKind == KIND_INSTANT_MESSAGE && myScriptEvents[i].myKey == clicked.myKey)
				(void)RemoveScriptEvent(myScriptEvents[i].myInstanceName);
		break;
	default:
		break;
	}
	// A replay skips the script functions; the clicks reported through the links above are not
	// held back.
	if (!(myLinks.myReplaying && myLinks.myReplaying()))
		CallPythonScriptedEvent(clicked.myClientFunction, clicked.myServerFunction, clicked.myKind, clicked.myKey);
	return true;
}

void TVNP_GameEventsHandler::UpdateVoiceTarget(const std::vector<const PLCO_PlayerInfo*>& someOwners, const PLCO_PlayerInfo* aLocal)
{
	const PLCO_PlayerInfo* owner = someOwners.empty() ? nullptr : someOwners.front();
	// True for an empty list as well, which the owner test below rules out. Owners A, A give A,
	// while A, B give no target.
	const bool oneOwnerFlag =
		std::all_of(someOwners.begin(), someOwners.end(), [owner](const PLCO_PlayerInfo* anOwner) { return anOwner == owner; });
	// Only a human team mate with a voice id can be spoken to.
	const bool mateFlag = oneOwnerFlag && owner && aLocal && owner != aLocal && owner->myPlayerType == 0 &&
		owner->myTeam == aLocal->myTeam && owner->myVoiceKey != 0 && owner->myVoiceKey != -1;
	const s32 target = mateFlag ? owner->myVoiceKey : 0;
	// The old target is released before a new one is set, so two are not held at once.
	if (target != myVoiceTarget)
		ClearVoiceTarget();
	if (target == 0)
		return;
	myVoiceTarget = target;
	// Sent on each call while the target holds, not just when it changes.
	if (myLinks.mySetTalkTo)
		myLinks.mySetTalkTo(target, true);
}

void TVNP_GameEventsHandler::ClearVoiceTarget()
{
	// Uses the remembered target, so the release reaches the one that was set. With none set
	// nothing is sent, and calling it twice does no harm.
	if (myVoiceTarget != 0 && myLinks.mySetTalkTo)
		myLinks.mySetTalkTo(myVoiceTarget, false);
	myVoiceTarget = 0;
}

void TVNP_GameEventsHandler::CallPythonScriptedEvent(const char* aClientFunction, const char* aServerFunction, u32 aKind, u32 aKey)
{
	// Tells the called function whether aKey is an objective's key; for other kinds the key is
	// passed along with the flag false.
	const bool keyFlag = aKind == KIND_OBJECTIVE;
	if (aClientFunction && aClientFunction[0] && myLinks.myCallClientFunction &&
		!myLinks.myCallClientFunction(aClientFunction, keyFlag, aKey))
		QC_ERROR("Invalid python client function with the name %s", aClientFunction);
	// In multiplayer the server function is not called from here. An unset link skips the call
	// without an error.
	if (aServerFunction && aServerFunction[0] && !(myLinks.myMultiplayer && myLinks.myMultiplayer()) && myLinks.myCallServerFunction &&
		!myLinks.myCallServerFunction(aServerFunction, keyFlag, aKey))
		QC_ERROR("Invalid python server function with the name %s", aServerFunction);
}

bool TVNP_GameEventsHandler::Update()
{
	// Raised events go first, so that an entry docked in this frame is handled by PrivUpdatePOLs
	// right away.
	PrivUpdateScriptEvents();
	PrivUpdatePOLs();
	const f32 now = QI_Time::ourCurrentTime;
	// A hide time of 0 means that no notice is waiting to be hidden.
	if (myBalanceNoticeHideTime > 0.0f && now > myBalanceNoticeHideTime)
	{
		locEventShow(myBalanceNotice, false);
		myBalanceNoticeHideTime = 0.0f;
	}
	if (myVoteLabel)
		myVoteLabel->SetTextAndColor(myVoteText.c_str(), myVoteColor);
	for (Output& output : myOutputs)
	{
		// Clears the whole output at once. An empty one is skipped, so its label is not rewritten
		// each frame after the expiry.
		if (output.myExpiry < now && !output.myMessages.empty())
		{
			output.myMessages.clear();
			PrivRefreshOutput(output);
		}
	}
	return true;
}
