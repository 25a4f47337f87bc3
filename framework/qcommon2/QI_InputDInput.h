// The input back end: the input object over the platform's input source
// (QI_IInputSource). Create makes a device for every attached keyboard,
// mouse, joystick or gamepad and strategy controller, and the source then
// reports the window's messages to the hook functions below, which gather
// the typed text and the IME composition of the frame.
//
// Start-up, on the main thread, once the window exists:
//   QI_InputDInput::SetSource(&platformSource);  // the source outlives the input
//   if (!QI_InputDInput::Create(window)) ...      // logs why
// then QI_Input::GetInstance()->Update() once per frame, and
// QI_Input::Destroy() at exit. Main thread only.
#pragma once

#include "QI_Input.h"

#include <string>

class QI_IInputSource;

// One IME candidate list as the input method reports it.
struct QI_ImeCandidateList
{
	const char16_t* const* myCandidates = nullptr;
	s32 myCount = 0;
	s32 mySelection = 0;
	s32 myPageStart = 0;
	s32 myPageSize = 0;
};

class QI_InputDInput : public QI_Input
{
public:
	// The strategy controller is recognised by its USB ids.
	enum : u16
	{
		STRATEGY_CONTROLLER_VENDOR = 0x045E,
		STRATEGY_CONTROLLER_PRODUCT = 0x0033,
	};
	enum
	{
		// Characters of the candidate texts, terminators included.
		CANDIDATE_TEXT_LIMIT = CANDIDATE_BUFFER_SIZE - 1,
		MAX_CANDIDATE_PAGE_SIZE = 9,
	};

	// Installs the platform's input source (not owned); null removes it.
	static void SetSource(QI_IInputSource* aSource);
	// Builds the input object for the application's main window (an opaque
	// handle of the window layer). Failures are logged. Before the object is
	// made (no window, no source, the source does not open, an object
	// exists) there is no new object; afterwards the object stays even when
	// the result is false.
	[[nodiscard]] static bool Create(void* aWindow);

	~QI_InputDInput() override;

	void FlushText() override;
	bool SetImeEnabled(bool aEnabledFlag) override;

	// The window-message hook: the source calls these as its window reports
	// the messages. Without an input object they do nothing.
	// The application was activated or deactivated.
	static void OnActivateApp(bool aActiveFlag);
	// The input language is about to change, and has changed.
	static void OnInputLanguageChangeRequest();
	static void OnInputLanguageChange();
	// A key went down (key code as QI_Input::GetKeyName), repeats included.
	static void OnKeyDown(s32 aKeyCode);
	// A typed character (UTF-16 unit) or editing control character.
	static void OnChar(char16_t aCharacter);
	static void OnImeStartComposition();
	static void OnImeEndComposition();
	// A change of the composition: the finished text (null when none), the
	// text being composed (null when unchanged), and the cursor in it (-1
	// when not reported).
	static void OnImeComposition(const char16_t* aResult, const char16_t* aComposition, s32 aCursor);
	// The input method opened or changed its candidate lists.
	static void OnImeCandidates(const QI_ImeCandidateList* aLists, s32 aListCount);

	static bool IsImeAvailable() { return ourImeAvailableFlag; }
	static bool IsImeEnabled() { return ourImeEnabledFlag; }

private:
	QI_InputDInput();

	bool PrivInitCommon();
	bool PrivInit();
	void PrivEnumDevice(s32 aIndex);
	void PrivLoadIme();
	void PrivReadImeCandidates(const QI_ImeCandidateList& aList);
	// IME available and enabled, and a composition is open: typed keys and
	// characters belong to the input method.
	bool PrivComposing() const;

	// Text gathered by the hook since the last update.
	// TODO use the engine's wide string once it is merged.
	std::u16string myPendingText;
	std::u16string myPendingComposition;

	static QI_IInputSource* ourSource;
	static QI_InputDInput* ourBackEnd;
	static bool ourImeLoadedFlag;
	static bool ourImeAvailableFlag;
	static bool ourImeEnabledFlag;
};
