// PL_KeyBinder: the binding editor of the controls pages. It owns a list of
// buttons, each tied to a game action; every button shows its action's
// binding. A click starts a capture: the next key, two-key combination
// (modifier first), wheel turn or extra mouse button becomes the action's
// binding, Escape keeps the old one. A binding that another enabled action
// already has turns that action's button red and opens the conflict dialog
// (PL_OptionsControlsPopupHandler): Yes takes the key from the other
// action, No gives the edited action its previous binding back.
//
// A conflict found with no capture running (a bindings file with one key on
// two actions) shows red and asks once; No then changes nothing and the pair
// is not asked about again, nor shown red, once the next binding changes.
// Bindings whose device or code lies outside the input devices' tables show
// an empty text and take part in no conflict.
//
// The page that shows the binder calls Update every frame and Deactivate
// when it is left. Main thread only.
#pragma once

#include "PLCO_ControllerOptions.h"
#include "QC_GrowingArray.h"
#include "QC_Types.h"

#include <string>

class Ice;
class QG_Button;
class QG_Event;
class QG_Manager;
class PLP_Cursor;
struct PL_FrontEndContext;

class PL_KeyBinder
{
public:
	enum : u32
	{
		COLOUR_NORMAL = 0xFFFFFFFF,
		COLOUR_CAPTURING = 0xFFFFFF7F,
		COLOUR_CONFLICT = 0xFFFF0000,
	};

	// aManager: the GUI manager whose "OptionsControlsPopup" asks about
	// conflicts; aCursor: the cursor hidden during a capture (may be null).
	PL_KeyBinder(QG_Manager* aManager, PLP_Cursor* aCursor);

	// aTexts: the game text's "myOptions"; aButtons and anActions: aCount
	// buttons and their actions (null buttons are left out). Rewrites every
	// button's text.
	void Setup(const Ice* aTexts, PLCO_ControllerOptions* anOptions, QG_Button* const* aButtons, const s32* anActions,
		s32 aCount);
	// Starts the capture of aButton's action.
	void HandleClicked(QG_Button* aButton);
	// An activated event of one of the buttons starts its capture: true.
	bool HandleEvent(s32 aWidgetId);
	// Takes a conflict answer, runs a capture. Every frame.
	void Update();
	void SetButtonTexts();
	// Ends a running capture, keeping the old binding.
	void Deactivate();
	// The controls pages' first steps of an event: blocked in a match while
	// the in-game input is busy; Escape kept from the page during a capture
	// or a question; a press on aMouse or aCamera (either may be null)
	// shows the basic or advanced page. True when the event ends there.
	bool TakePageEvent(const PL_FrontEndContext& aContext, QG_Event& anEvent, const QG_Button* aMouse,
		const QG_Button* aCamera) const;

	bool IsCapturing() const { return myCaptureAction >= 0; }
	bool IsAsking() const { return myAskingFlag; }

	// The binding's text ("A", "LSHIFT+A", "Mouse wheel up", "Mouse button
	// 3"); empty for a device or code outside the tables. aTexts: "myOptions".
	static std::u16string MakeText(const PLCO_ControllerOptions::Mapping& aMapping, const Ice* aTexts);

private:
	struct Binding
	{
		s32 myActionId;
		PLCO_ControllerOptions::Input myFirst;
		PLCO_ControllerOptions::Input mySecond;
		u32 myCount;
	};
	static bool PrivIsValid(const PLCO_ControllerOptions::Mapping& aMapping);
	static bool PrivSameBinding(const PLCO_ControllerOptions::Mapping& aFirst, const PLCO_ControllerOptions::Mapping& aSecond);
	bool PrivIsDeclined(const PLCO_ControllerOptions::Mapping& aFirst, const PLCO_ControllerOptions::Mapping& aSecond) const;
	void PrivStartCapture(s32 anIndex);
	void PrivEndCapture(bool aRestoreEnabledFlag);
	void PrivApply();
	bool PrivCaptureKeyboard();
	bool PrivCaptureMouse();
	void PrivBind(s32 aDevice, s32 anInput, s32 aKind, s32 aSecondInput);
	void PrivTakeAnswer();

	QG_Manager* myManager;
	PLP_Cursor* myCursor;
	const Ice* myTexts = nullptr;
	PLCO_ControllerOptions* myOptions = nullptr;
	QC_GrowingArray<QG_Button*> myButtons;
	QC_GrowingArray<s32> myActions;
	// The action being captured (-1: none) and its mapping as it was.
	s32 myCaptureAction = -1;
	PLCO_ControllerOptions::Mapping mySaved = {};
	// The conflict being asked about: the action just bound and the mapping
	// (by position) that had the binding already.
	bool myAskingFlag = false;
	bool myAskedInCaptureFlag = false;
	s32 myNewAction = -1;
	s32 myOldIndex = -1;
	// The conflict declined with no capture running.
	Binding myDeclined = {-1, {}, {}, 0};
	s32 myDeclinedOther = -1;
	bool myCursorHiddenFlag = false;
	f32 myCursorX = 0.0f;
	f32 myCursorY = 0.0f;
};
