// TVNP_GameEventsHandler: the in-game screen of the GUI "GameEvents",
// present through a match. It shows three scrolling message outputs
// (system, game and chat lines, each showing its newest lines and emptied
// when its display time runs out; none in single player), the vote line and
// the game mode's extended text, up to four script events (icon buttons
// with a label that slide in, stay and fade out, raised by scripts,
// objectives, team requests, votes and instant messages) and up to three
// objective entries ("POLs") that dock into a short list and show their
// objective's counter until the objective is done. A click on an event runs
// its client and server script callbacks and, by its kind, moves the camera
// to a request or squad or opens the instant message.
//
// The script events and objective entries are saved with the game as the
// memory members "myNumScriptEvents", "myScriptEvents" (4 records of 2076
// bytes), "myNumPOLs" and "myPOLs" (3 records). A save is outside input: a
// load clamps the counts to 4 and 3, ends every text inside its field and
// keeps a client or server function name only when the mission's or the
// common script-event data name it; the records are rebuilt on the first
// activation after the load.
//
// What it needs of the view comes through its Links. Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "QC_Types.h"
#include "QG_Handler.h"

#include <functional>
#include <string>
#include <vector>

class Ice;
class PLCO_PlayerInfo;
class QG_Button;
class QG_TextLabel;
class QG_Widget;

class TVNP_GameEventsHandler : public QG_Handler, public PLCO_Persistent<TVNP_GameEventsHandler>
{
public:
	static constexpr const char* ourPersistentTypeName = "TVNP_GameEventsHandler";

	enum : u32
	{
		MAX_SCRIPT_EVENTS = 4,
		MAX_POLS = 3,
		NAME_LENGTH = 256,
		BUTTON_TEXT_LENGTH = 130,
		// The longest button text kept whole; a longer one is cut to 125
		// characters and "..." follows.
		BUTTON_TEXT_MAX = 128,
		// Names and texts are cut to this many characters.
		FIELD_MAX = 254,
	};
	enum : u32
	{
		STATE_WAITING = 0,
		STATE_ROLLING_IN = 1,
		STATE_SHOWN = 2,
		STATE_FADING = 3,
	};
	enum : u32
	{
		KIND_PLAIN = 0,
		KIND_REQUEST = 1,
		KIND_OBJECTIVE = 2,
		KIND_SQUAD = 3,
		KIND_INSTANT_MESSAGE = 4,
	};
	enum : u32
	{
		OUTPUT_SYSTEM = 0,
		OUTPUT_GAME = 1,
		OUTPUT_CHAT = 2,
		NUM_OUTPUTS = 3,
	};
	// The message types of AddMessage that the player view's chat lines
	// use (each type has its colour and its output).
	enum : u32
	{
		MESSAGE_SYSTEM = 0,
		MESSAGE_CHAT_ALL = 2,
		MESSAGE_CHAT_TEAM = 3,
		// A private line: the game output, in the taunt colour.
		MESSAGE_PRIVATE = 4,
	};

	// One script event or objective entry, saved byte for byte.
	struct ScriptEvent
	{
		u32 myInstanceName;
		char myClientFunction[NAME_LENGTH];
		char myServerFunction[NAME_LENGTH];
		char16_t myText[NAME_LENGTH];
		char myIcon[NAME_LENGTH];
		char mySound[NAME_LENGTH];
		char myWidgetToFlash[NAME_LENGTH];
		char16_t myButtonText[BUTTON_TEXT_LENGTH];
		u32 myState;
		f32 myStartTime;
		f32 myEndTime;
		u32 myKind;
		u32 myKey;
	};
	static_assert(sizeof(ScriptEvent) == 2076, "the saved record of a script event");

	// One line of a message output.
	struct Message
	{
		std::u16string myText;
		u32 myColor = 0xFFFFFFFF;
	};

	// An objective as the entries read it; myExistsFlag false: none.
	struct ObjectiveInfo
	{
		bool myExistsFlag = false;
		s32 myType = 0;
		s32 myState = 0;
		bool myDontShowInPOLFlag = false;
		s32 myCounter = 0;
		s32 myTotalCount = 0;
		std::u16string myText;
	};

	struct Links
	{
		// A single-player match: no message lines.
		std::function<bool()> mySinglePlayer;
		// The mission's and the common script-event data (lists of entries
		// keyed by the hash of their names).
		std::function<const Ice*()> myMissionScriptEvents;
		std::function<const Ice*()> myCommonScriptEvents;
		// A widget of a screen flashed; false when no such widget.
		std::function<bool(const char* aGui, const char* aWidget, f32 aSeconds, u32 aColor)> myFlashWidget;
		// A sound file played; false when it cannot be registered.
		std::function<bool(const char* aFile)> myPlaySound;
		// PLCO_IGame::EventStringDone for the local player.
		std::function<void(u32 anInstanceName)> myEventStringDone;
		std::function<ObjectiveInfo(u32 aKey)> myObjective;
		// The click callbacks: the client script function (with the key for
		// objectives) and the game's server scripted event; false when the
		// function does not exist.
		std::function<bool(const char* aFunction, bool aWithKeyFlag, u32 aKey)> myCallClientFunction;
		std::function<bool(const char* aFunction, bool aWithKeyFlag, u32 aKey)> myCallServerFunction;
		// A multiplayer match (no server calls).
		std::function<bool()> myMultiplayer;
		std::function<bool()> myReplaying;
		std::function<bool()> myPointerBusy;
		std::function<void()> myCancelWorldMouseInput;
		// The kinds' own click actions: a request's (camera, tactical aid),
		// a squad's (camera), an instant message's (the contacts screen).
		std::function<void(u32 aRequestId)> myRequestClicked;
		std::function<void(u32 aSquadId)> mySquadClicked;
		std::function<void(u32 aSender)> myInstantMessageClicked;
		// The profile's option to show the objective texts always.
		std::function<bool()> myAlwaysShowObjectiveText;
		// The pointer in screen fractions.
		std::function<void(f32& anX, f32& aY)> myPointer;
		// The voice chat's talk-to flag of a peer (its voice id): the local
		// player speaks to that peer directly while it is set.
		std::function<void(s32 aVoiceKey, bool aTalkToFlag)> mySetTalkTo;
	};

	// aGuiSettings: the GUI settings ("myObjectiveGuiInfo",
	// "myScreenMessageColors").
	TVNP_GameEventsHandler(QG_Manager* aManager, const Ice* aGuiSettings, Links someLinks);
	~TVNP_GameEventsHandler() override;

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;

	// A line of message type aType (0 to 8) for aSeconds; nothing in single
	// player.
	void AddMessage(u32 aType, const char16_t* aText, f32 aSeconds);
	// A script event defined in data, found by its name hash; false (logged)
	// when no data names it.
	bool AddScriptEvent(u32 anEventHash, u32 anInstanceName, const char16_t* aTextOverride, u32 aKind, u32 aKey,
		const char16_t* aButtonText);
	// A script event of explicit fields (any may be null). Always true.
	bool AddScriptEvent(const char16_t* aText, const char* anIcon, u32 anInstanceName, const char* aSound, const char* aWidgetToFlash,
		const char* aClientFunction, const char* aServerFunction, bool aSystemMessageFlag, u32 aKind, u32 aKey,
		const char16_t* aButtonText);
	void ReplaceObjectiveKey(u32 anOldKey, u32 aNewKey);
	// The events of an objective or message end (they fade and lose their
	// callbacks). Always true.
	bool RemoveScriptEvent(u32 anId);
	void SetExtendedGameText(const char16_t* aText);
	void SetVoteText(const char16_t* aText) { myVoteText = aText ? aText : u""; }
	void CallPythonScriptedEvent(const char* aClientFunction, const char* aServerFunction, u32 aKind, u32 aKey);
	// The voice-chat talk target follows the selection: someOwners are the
	// owner records of every selected unit (null: no owner). When they are
	// all one human player of aLocal's team other than aLocal, with a voice
	// id, that player becomes the target (his talk-to flag set, the previous
	// target's cleared); any other selection clears the target.
	void UpdateVoiceTarget(const std::vector<const PLCO_PlayerInfo*>& someOwners, const PLCO_PlayerInfo* aLocal);
	// Clears the current target's talk-to flag and forgets it.
	void ClearVoiceTarget();
	// The target's voice id; 0 without one.
	s32 GetVoiceTarget() const { return myVoiceTarget; }

	// Read access for the view and the tests.
	u32 GetScriptEventCount() const { return myNumScriptEvents; }
	const ScriptEvent& GetScriptEvent(u32 anIndex) const { return myScriptEvents[anIndex < MAX_SCRIPT_EVENTS ? anIndex : 0]; }
	u32 GetPOLCount() const { return myNumPOLs; }
	const ScriptEvent& GetPOL(u32 anIndex) const { return myPOLs[anIndex < MAX_POLS ? anIndex : 0]; }
	const std::vector<Message>& GetMessages(u32 anOutput) const { return myOutputs[anOutput < NUM_OUTPUTS ? anOutput : 0].myMessages; }
	bool IsActivated() const { return myActivatedFlag; }
	// The saved records made safe after a load (see the header's top).
	void SanitizeLoadedRecords();
	// The same for records and counts of any origin: aKnownFunction answers
	// whether a client (aClientFlag) or server function name may stay.
	static void SanitizeRecords(ScriptEvent (&someEvents)[MAX_SCRIPT_EVENTS], u32& aNumEvents, ScriptEvent (&somePOLs)[MAX_POLS],
		u32& aNumPOLs, const std::function<bool(const char* aName, bool aClientFlag)>& aKnownFunction);

private:
	struct EventSlot
	{
		QG_Button* myButton = nullptr;
		QG_TextLabel* myLabel = nullptr;
		f32 myButtonFinal[2] = {};
		f32 myLabelFinal[2] = {};
		f32 myButtonStart[2] = {};
		f32 myLabelStart[2] = {};
	};
	struct Output
	{
		QG_TextLabel* myLabel = nullptr;
		std::vector<Message> myMessages;
		f32 myExpiry = 0.0f;
	};

	bool PrivBindWidgets();
	void PrivRefreshOutput(Output& anOutput);
	void PrivAppendLine(u32 anOutput, const char16_t* aText, u32 aColor, f32 aSeconds);
	void PrivDropOldestScriptEvent();
	static void PrivCopySlot(EventSlot& aTo, const EventSlot& aFrom);
	// The slot's alpha while it fades out until anEndTime.
	void PrivFade(EventSlot& aSlot, f32 anEndTime) const;
	void PrivBindScriptEvent(u32 aSlot);
	void PrivUpdateScriptEvents();
	void PrivUpdatePOLs();
	void PrivDock(const ScriptEvent& anEvent, u32 aSlot);
	void PrivFadePOL(u32 aKey);
	void PrivSetCounterText(u32 aKey);
	void PrivRemovePOL(u32 anIndex);
	void PrivRebuildFromSavedState();
	void PrivPlace(EventSlot& aSlot, f32 anE);
	void PrivPlaySound(const char* aSound, u32 anInstanceName, bool aSystemFlag);
	bool PrivIsKnownFunction(const char* aName, const char* aMember) const;
	u32 PrivColor(u32 aType) const;

	Links myLinks;
	bool myActivatedFlag = false;
	QG_TextLabel* myVoteLabel = nullptr;
	Output myOutputs[NUM_OUTPUTS];
	QG_TextLabel* myExtendedText = nullptr;
	QG_TextLabel* myBalanceNotice = nullptr;
	f32 myBalanceNoticeHideTime = 0.0f;
	std::u16string myVoteText;
	u32 myColors[9];
	u32 myVoteColor = 0xFFFFFFFF;
	const Ice* myColorNode = nullptr;
	EventSlot myScriptEventSlots[MAX_SCRIPT_EVENTS];
	u32 myNumScriptEvents = 0;
	ScriptEvent myScriptEvents[MAX_SCRIPT_EVENTS];
	EventSlot myPOLSlots[MAX_POLS];
	u32 myNumPOLs = 0;
	ScriptEvent myPOLs[MAX_POLS];
	f32 myButtonStartPosition[2] = {};
	f32 myLabelStartPosition[2] = {};
	f32 myRollInTime = 1.0f;
	f32 myTimeToLive = 5.0f;
	f32 myFadeOutTime = 0.5f;
	std::u16string myCounterFormat;
	QG_Widget* myVoiceWidgets[8] = {};
	s32 myVoiceTarget = 0;
};
