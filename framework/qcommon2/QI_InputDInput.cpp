/*
 * Connects the platform's input source to the input manager. Create opens the installed source,
 * enumerates its devices into the table and sets up the input method. After that the static On...
 * hooks gather characters, navigation keys and compositions in pending buffers, and FlushText
 * publishes these once per frame, so readers see stable text between updates. Hooks that arrive
 * while no back end exists are ignored. Three static flags steer the input method: loaded (the
 * platform offers one), available (the current layout uses it) and enabled (a text field wants
 * it).
 */
#include "QI_InputDInput.h"

#include "QC_Debug.h"
#include "QI_IInputSource.h"
#include "QI_IInputSourceDevice.h"
#include "QI_InputDInputDevice.h"
#include "QI_Time.h"
#include "QC_Random.h"

#include <ctime>

QI_IInputSource* QI_InputDInput::ourSource = nullptr;
// The same object as ourInstance, held by its own type so that the static hooks can reach the
// pending buffers.
QI_InputDInput* QI_InputDInput::ourBackEnd = nullptr;
bool QI_InputDInput::ourImeLoadedFlag = false;
bool QI_InputDInput::ourImeAvailableFlag = false;
bool QI_InputDInput::ourImeEnabledFlag = false;

namespace
{
	struct NavigationKey
	{
		s32 myKeyCode;
		char16_t myCode;
	};

	const NavigationKey NAVIGATION_KEYS[] = {
		{203, QI_Input::CHAR_LEFT},
		{205, QI_Input::CHAR_RIGHT},
		{200, QI_Input::CHAR_UP},
		{208, QI_Input::CHAR_DOWN},
		{199, QI_Input::CHAR_HOME},
		{207, QI_Input::CHAR_END},
		{211, QI_Input::CHAR_DELETE},
		{201, QI_Input::CHAR_PAGE_UP},
		{209, QI_Input::CHAR_PAGE_DOWN},
	};

	s32 PrivDeviceKind(const QI_InputSourceDeviceInfo& aInfo)
	{
		// The ids are compared before the type, so this controller gets its own kind whatever type
		// the platform reports for it.
		if (aInfo.myVendorId == QI_InputDInput::STRATEGY_CONTROLLER_VENDOR && aInfo.myProductId == QI_InputDInput::STRATEGY_CONTROLLER_PRODUCT)
			return QI_InputDevice::KIND_STRATEGY_CONTROLLER;
		switch (aInfo.myType)
		{
		case QI_INPUT_DEVICE_KEYBOARD: return QI_InputDevice::KIND_KEYBOARD;
		case QI_INPUT_DEVICE_MOUSE: return QI_InputDevice::KIND_MOUSE;
		case QI_INPUT_DEVICE_JOYSTICK:
		case QI_INPUT_DEVICE_GAMEPAD: return QI_InputDevice::KIND_JOYSTICK;
		// Negative means no kind fits; PrivEnumDevice then skips the device without opening it.
		default: return -1;
		}
	}
}

void QI_InputDInput::SetSource(QI_IInputSource* aSource)
{
	ourSource = aSource;
}

QI_InputDInput::QI_InputDInput() = default;

bool QI_InputDInput::Create(void* aWindow)
{
	if (ourInstance)
	{
		QC_LOG("No instance");
		return false;
	}
	if (!aWindow)
	{
		QC_LOG("No window");
		return false;
	}
	if (!ourSource)
	{
		QC_LOG("No dinput.dll");
		return false;
	}
	if (!ourSource->Open(aWindow))
	{
		QC_LOG("No QI_DirectInputCreateEx");
		return false;
	}

	QI_InputDInput* input = new QI_InputDInput();
	// Both pointers are set before the initialisation steps, because PrivLoadIme calls
	// OnInputLanguageChange, which returns at once while ourBackEnd is null.
	ourInstance = input;
	ourBackEnd = input;
	if (!input->PrivInitCommon())
	{
		QC_LOG("No miidi->InitCommon");
		return false;
	}
	if (!input->PrivInit())
	{
		QC_LOG("No miidi->Init");
		return false;
	}
	input->PrivLoadIme();
	// PrivLoadIme has just cleared the enabled flag, so this finds nothing to change and returns
	// true.
	return input->SetImeEnabled(false);
}

QI_InputDInput::~QI_InputDInput()
{
	// The input method is closed while the source is still open. QI_Input::Destroy has deleted the
	// devices by now, as Close requires.
	if (ourImeEnabledFlag && ourSource)
		ourSource->SetImeOpen(false);
	ourImeEnabledFlag = false;
	ourImeAvailableFlag = false;
	ourImeLoadedFlag = false;
	myPendingComposition.clear();
	myComposition.clear();
	if (ourSource)
		ourSource->Close();
	if (ourBackEnd == this)
		ourBackEnd = nullptr;
}

bool QI_InputDInput::PrivInitCommon()
{
	// A clock that already exists is kept; one is created only when there is none.
	if (!QI_Time::GetInstance() && !QI_Time::Create())
		return false;
	// The engine's generator stands in for the C library's rand().
	myRandomSeed = s32(std::time(nullptr));
	QC_SeedRand(u32(myRandomSeed));
	return true;
}

bool QI_InputDInput::PrivInit()
{
	s32 count = ourSource->GetDeviceCount();
	if (count < 0)
		return false;
	for (s32 i = 0; i < count; ++i)
		PrivEnumDevice(i);
	return true;
}

void QI_InputDInput::PrivEnumDevice(s32 aIndex)
{
	// Checked before the device is opened, so attached devices beyond the table's size are left
	// alone.
	if (myDeviceCount >= MAX_DEVICES)
		return;
	QI_InputSourceDeviceInfo info;
	if (!ourSource->GetDeviceInfo(aIndex, info))
		return;
	s32 kind = PrivDeviceKind(info);
	if (kind < 0)
		return;
	QI_InputDInputDevice* device = QI_InputDInputDevice::Create(*ourSource, ourSource->CreateDevice(aIndex), kind, info.myName);
	if (device && !AddDevice(device))
		delete device;
}

void QI_InputDInput::PrivLoadIme()
{
	ourImeLoadedFlag = ourSource->LoadIme();
	ourImeAvailableFlag = false;
	ourImeEnabledFlag = false;
	OnInputLanguageChange();
}

bool QI_InputDInput::SetImeEnabled(bool aEnabledFlag)
{
	if (!ourImeLoadedFlag)
	{
		ourImeEnabledFlag = false;
		return true;
	}
	// The source is told only about a change, so a text field may repeat the same request every
	// frame.
	if (aEnabledFlag != ourImeEnabledFlag)
	{
		ourImeEnabledFlag = aEnabledFlag;
		ourSource->SetImeOpen(aEnabledFlag);
	}
	return true;
}

void QI_InputDInput::FlushText()
{
	// The composition is copied and stays pending, since it lasts over several frames until a hook
	// changes it. The typed text is cleared after the copy, or the same characters would be
	// delivered again next frame.
	myComposition = myPendingComposition;
	myTypedText = myPendingText;
	myPendingText.clear();
}

bool QI_InputDInput::PrivComposing() const
{
	// While this holds, OnKeyDown and OnChar drop their input: the keys are editing the
	// composition and must not reach the typed text as well.
	return ourImeAvailableFlag && ourImeEnabledFlag && !myPendingComposition.empty();
}

void QI_InputDInput::OnActivateApp(bool aActiveFlag)
{
	if (!ourBackEnd)
		return;
	if (aActiveFlag)
		ourBackEnd->AcquireAll();
	else
		ourBackEnd->UnacquireAll();
}

void QI_InputDInput::OnInputLanguageChangeRequest()
{
	if (!ourBackEnd || !ourImeAvailableFlag)
		return;
	// Composition and candidate messages are ignored from here until OnInputLanguageChange has
	// looked at the new layout.
	ourImeAvailableFlag = false;
	ourBackEnd->myPendingComposition.clear();
}

void QI_InputDInput::OnInputLanguageChange()
{
	if (!ourBackEnd)
		return;
	// The enabled flag outlives a change of layout, so it is applied again when the new layout
	// uses an input method.
	ourImeAvailableFlag = ourImeLoadedFlag && ourSource->IsImeLayout();
	if (ourImeAvailableFlag)
		ourSource->SetImeOpen(ourImeEnabledFlag);
}

void QI_InputDInput::OnKeyDown(s32 aKeyCode)
{
	if (!ourBackEnd || aKeyCode == 0 || ourBackEnd->PrivComposing())
		return;
	for (const NavigationKey& key : NAVIGATION_KEYS)
	{
		if (key.myKeyCode == aKeyCode)
		{
			ourBackEnd->myPendingText += key.myCode;
			return;
		}
	}
}

void QI_InputDInput::OnChar(char16_t aCharacter)
{
	if (!ourBackEnd || aCharacter == 0 || ourBackEnd->PrivComposing())
		return;
	ourBackEnd->myPendingText += aCharacter;
}

void QI_InputDInput::OnImeStartComposition()
{
	if (ourBackEnd)
		ourBackEnd->myPendingComposition.clear();
}

void QI_InputDInput::OnImeEndComposition()
{
	if (ourBackEnd)
		ourBackEnd->myPendingComposition.clear();
}

void QI_InputDInput::OnImeComposition(const char16_t* aResult, const char16_t* aComposition, s32 aCursor)
{
	if (!ourBackEnd || !ourImeAvailableFlag || !ourImeEnabledFlag)
		return;
	QI_InputDInput& input = *ourBackEnd;
	// The finished text is handled before the new composition. When one message carries both,
	// clearing afterwards would wipe the composition that has just begun.
	if (aResult)
	{
		// Appended, not replacing: an input method may finish several texts
		// within one frame (one per syllable), and none may be lost.
		input.myPendingText += aResult;
		input.myPendingComposition.clear();
	}
	if (aComposition)
		input.myPendingComposition = aComposition;
	// A negative cursor means the end of the text: with a composition of 3 units, -1 becomes 3.
	// The old candidates no longer fit the changed text, so their count is reset.
	input.myCompositionCursor = aCursor >= 0 ? aCursor : s32(input.myPendingComposition.size());
	input.myCandidateCount = 0;
}

void QI_InputDInput::OnImeCandidates(const QI_ImeCandidateList* aLists, s32 aListCount)
{
	if (!ourBackEnd || !ourImeAvailableFlag || !ourImeEnabledFlag || !aLists)
		return;
	// Each list replaces the one before it, so the last list is what remains.
	for (s32 i = 0; i < aListCount; ++i)
		ourBackEnd->PrivReadImeCandidates(aLists[i]);
}

void QI_InputDInput::PrivReadImeCandidates(const QI_ImeCandidateList& aList)
{
	myCandidateCount = 0;
	myCandidateSelection = aList.mySelection;
	myCandidatePageStart = aList.myPageStart;
	myCandidatePageSize = aList.myPageSize >= 1 && aList.myPageSize <= MAX_CANDIDATE_PAGE_SIZE ? aList.myPageSize : MAX_CANDIDATE_PAGE_SIZE;

	// The candidates one after another, each terminated, while they fit.
	s32 used = 0;
	for (s32 i = 0; i < aList.myCount && aList.myCandidates; ++i)
	{
		// A null candidate is stored as an empty text and still counted, which keeps the later
		// indices in step with the selection.
		const char16_t* candidate = aList.myCandidates[i] ? aList.myCandidates[i] : u"";
		s32 length = 0;
		while (candidate[length])
			++length;
		// The 1 is for the terminator. "ab" and "c" take 3 + 2 units, leaving used at 5 and the
		// count at 2. The first text that does not fit ends the loop, so no text is stored in
		// part.
		if (used + length + 1 > CANDIDATE_TEXT_LIMIT)
			break;
		for (s32 c = 0; c < length; ++c)
			myCandidates[used + c] = candidate[c];
		used += length;
		myCandidates[used++] = 0;
		++myCandidateCount;
	}
	myCandidates[used] = 0;

	// The selection is checked against the candidates stored, which may be fewer than the list
	// held. A valid selection outside the page moves the page to start at it: with page start 0
	// and a stored page size of 5, selection 7 makes the page start 7.
	if (myCandidateSelection < 0 || myCandidateSelection >= myCandidateCount)
	{
		myCandidateSelection = 0;
		myCandidatePageStart = 0;
	}
	else if (myCandidateSelection < myCandidatePageStart || myCandidateSelection >= myCandidatePageStart + myCandidatePageSize)
		myCandidatePageStart = myCandidateSelection;
}
