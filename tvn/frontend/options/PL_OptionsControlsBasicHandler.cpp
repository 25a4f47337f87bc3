/*
 * Connects the basic controls page's sliders, check boxes and seven binding buttons with the
 * controller options and the live game options. PrivSetValues fills the widgets and
 * PrivStoreValues writes them back on activated events, while myBinder handles the binding
 * buttons. Widgets are looked up on every activation and may be missing, so each use tests for
 * null. Either options object may be null too, and its settings are then skipped.
 */
#include "PL_OptionsControlsBasicHandler.h"

#include "PL_FrontEndContext.h"
#include "PL_FrontEndWidgets.h"
#include "PL_OptionsPages.h"

#include "Ice.h"
#include "PLCO_ControllerOptions.h"
#include "PLCO_GameActions.h"
#include "PLCO_GameOptions.h"
#include "QG_Button.h"
#include "QG_CheckBox.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Slider.h"

#include <algorithm>

using namespace PL_FrontEndWidgets;

namespace
{
	using BasicOptions = PLCO_ControllerOptions;

	// Must stay in ascending order, because MouselookToSlider finds a position by counting the
	// smaller entries.
	const f32 locMouselookTable[PL_OptionsControlsBasicHandler::SENSITIVITY_POSITIONS] = {3.0f, 4.0f, 5.0f, 8.0f,
		10.0f, 15.0f, 20.0f, 25.0f, 30.0f, 35.0f};
	const char* const locBindingNames[PL_OptionsControlsBasicHandler::BINDING_COUNT] = {"MouseLook", "ForwardKey1",
		"BackKey1", "LeftKey1", "RightKey1", "UpKey1", "DownKey1"};
	// Runs parallel to locBindingNames: entry i is the action bound by the button of name i.
	// GetBindingActions also gives this list to the advanced page, which leaves these actions out.
	const s32 locBindingActions[PL_OptionsControlsBasicHandler::BINDING_COUNT] = {PLCO_GameActions::SWITCH_MOUSELOOK,
		PLCO_GameActions::CONTROL_FORWARD, PLCO_GameActions::CONTROL_BACK, PLCO_GameActions::CONTROL_LEFT,
		PLCO_GameActions::CONTROL_RIGHT, PLCO_GameActions::OFFENSIVE_RECHARGABLE, PLCO_GameActions::DEFENSIVE_RECHARGABLE};

	template <class T>
	T* locBasicFind(QG_Gui* aGui, const char* aName)
	{
		T* widget = nullptr;
		(void)Find(aGui, aName, widget);
		return widget;
	}

	// The action's first mapping on the mouse, or null.
	BasicOptions::Mapping* locBasicMouseMapping(BasicOptions& anOptions, s32 anAction)
	{
		s32 pad = -1;
		s32 keyboard = -1;
		s32 mouse = -1;
		BasicOptions::FindDevices(pad, keyboard, mouse);
		for (s32 i = 0; i < anOptions.GetMappingCount(); ++i)
		{
			BasicOptions::Mapping* mapping = anOptions.GetMapping(i);
			// The input count is tested before the first input is read, so a mapping without
			// inputs is passed over. Only the first input's device counts.
			if (mapping->myActionId == anAction && mapping->myInputCount > 0 && mapping->myInputs[0].myDevice == mouse)
				return mapping;
		}
		return nullptr;
	}
}

PL_OptionsControlsBasicHandler::PL_OptionsControlsBasicHandler(const PL_FrontEndContext& aContext, PLCO_GameOptions* aLive)
	: QG_Handler(aContext.myManager, "OptionsControlsBasic_WIP")
	, myContext(aContext)
	, myLive(aLive)
	, myBinder(aContext.myManager, aContext.myCursor)
{
}

const s32* PL_OptionsControlsBasicHandler::GetBindingActions()
{
	return locBindingActions;
}

// Gives the position of the first table entry that is not below the sensitivity. For 8 the entries
// 3, 4 and 5 are smaller, so the position is 3; for 12 it is 5, which SliderToMouselook turns into
// 15. Above 35 the count reaches 10 and is cut to the last position, 9.
s32 PL_OptionsControlsBasicHandler::MouselookToSlider(f32 aSensitivity)
{
	s32 position = 0;
	for (f32 entry : locMouselookTable)
		position += entry < aSensitivity ? 1 : 0;
	return std::min(position, s32(SENSITIVITY_POSITIONS) - 1);
}

f32 PL_OptionsControlsBasicHandler::SliderToMouselook(s32 aPosition)
{
	return locMouselookTable[std::clamp(aPosition, 0, s32(SENSITIVITY_POSITIONS) - 1)];
}

bool PL_OptionsControlsBasicHandler::Activate()
{
	myMouseSens = locBasicFind<QG_Slider>(myGui, "MouseSensSlider");
	myMouselookSens = locBasicFind<QG_Slider>(myGui, "MouseLookSensSlider");
	myCameraMove = locBasicFind<QG_Slider>(myGui, "CameraMoveSpeed");
	myCameraRotate = locBasicFind<QG_Slider>(myGui, "CameraRotateSpeed");
	myCameraHeight = locBasicFind<QG_Slider>(myGui, "mySlider_MaximumCameraHeight");
	myLeftHand = locBasicFind<QG_CheckBox>(myGui, "LeftHand");
	myInvertMouselook = locBasicFind<QG_CheckBox>(myGui, "InvertMouseLook");
	myInvertWheel = locBasicFind<QG_CheckBox>(myGui, "InvertMouseWheel");
	myMouseButton = locBasicFind<QG_Button>(myGui, "myButton_Mouse");
	myCameraButton = locBasicFind<QG_Button>(myGui, "myButton_Camera");
	for (s32 i = 0; i < BINDING_COUNT; ++i)
		myBindings[i] = locBasicFind<QG_Button>(myGui, locBindingNames[i]);
	// Setup takes the button array as it is, null entries included, so the buttons must be looked
	// up before it.
	myBinder.Setup(Ice::GetMember(myContext.myGameText, "myOptions", Ice::FAIL_SILENT), myContext.myControllerOptions,
		myBindings, locBindingActions, BINDING_COUNT);
	PrivSetValues();
	return true;
}

void PL_OptionsControlsBasicHandler::PrivSetValues()
{
	BasicOptions* options = myContext.myControllerOptions;
	if (!options)
		return;
	if (myLeftHand)
	{
		// No left-handed option is stored: the state is read from the bindings. The box is checked
		// when the primary cursor action's first mouse mapping is a press of input 1.
		const BasicOptions::Mapping* primary = locBasicMouseMapping(*options, PLCO_GameActions::CURSOR_BUTTON_0);
		myLeftHand->SetChecked(primary && primary->myInputs[0].myKind == BasicOptions::KIND_BUTTON_DOWN
			&& primary->myInputs[0].myInput == 1);
	}
	if (myInvertMouselook)
		myInvertMouselook->SetChecked(options->GetInvertMouselookFlag());
	if (myInvertWheel)
		myInvertWheel->SetChecked(options->GetInvertMouseZoomFlag());
	auto show = [](QG_Slider* aSlider, s32 aValue) {
		if (!aSlider)
			return;
		aSlider->SetValue(aValue);
		aSlider->UpdateKnobPosition();
	};
	show(myMouselookSens, MouselookToSlider(options->GetMouselookSensitivity()));
	show(myMouseSens, options->GetMouseSensitivityIndex());
	if (myLive)
	{
		show(myCameraMove, s32(myLive->myCameraMoveSpeedModifier));
		show(myCameraRotate, s32(myLive->myCameraRotateSpeedModifier));
		show(myCameraHeight, s32(myLive->myCameraMaxHeight));
	}
}

// Changes the action's first mouse mapping in place, cutting a combination down to the single
// button, and adds a mapping only if there is none. Needs non-null controller options, which
// PrivStoreValues has checked.
void PL_OptionsControlsBasicHandler::PrivSetCursorButton(s32 anAction, s32 aButton)
{
	BasicOptions& options = *myContext.myControllerOptions;
	if (BasicOptions::Mapping* mapping = locBasicMouseMapping(options, anAction))
	{
		mapping->myInputCount = 1;
		mapping->myInputs[0].myInput = aButton;
		mapping->myInputs[0].myKind = BasicOptions::KIND_BUTTON_DOWN;
		return;
	}
	s32 pad = -1;
	s32 keyboard = -1;
	s32 mouse = -1;
	BasicOptions::FindDevices(pad, keyboard, mouse);
	if (mouse >= 0)
		(void)options.AddMapping(anAction, mouse, aButton);
}

void PL_OptionsControlsBasicHandler::PrivStoreValues(s32 aWidgetId)
{
	BasicOptions* options = myContext.myControllerOptions;
	if (!options)
		return;
	// Only an event of this box itself swaps the buttons. Otherwise moving any slider would
	// overwrite the cursor bindings. Checked puts CURSOR_BUTTON_0 on input 1 and CURSOR_BUTTON_1
	// on input 0; unchecked puts them the other way round.
	if (myLeftHand && aWidgetId == myLeftHand->GetId())
	{
		const bool leftFlag = myLeftHand->IsChecked();
		PrivSetCursorButton(PLCO_GameActions::CURSOR_BUTTON_0, leftFlag ? 1 : 0);
		PrivSetCursorButton(PLCO_GameActions::CURSOR_BUTTON_1, leftFlag ? 0 : 1);
	}
	// From here on every widget is stored, whichever one sent the event.
	if (myInvertMouselook)
		options->SetInvertMouselookFlag(myInvertMouselook->IsChecked());
	if (myInvertWheel)
		options->SetInvertMouseZoomFlag(myInvertWheel->IsChecked());
	if (myMouseSens)
		options->SetMouseSensitivity(std::clamp(myMouseSens->GetValue(), 0, s32(SENSITIVITY_POSITIONS) - 1));
	if (myMouselookSens)
		options->SetMouselookSensitivity(SliderToMouselook(myMouselookSens->GetValue()));
	if (!myLive)
		return;
	// Negative values are raised to 0 before the conversion to u32, where -1 would become
	// 4294967295.
	if (myCameraMove)
		myLive->myCameraMoveSpeedModifier = u32(std::max(myCameraMove->GetValue(), 0));
	if (myCameraRotate)
		myLive->myCameraRotateSpeedModifier = u32(std::max(myCameraRotate->GetValue(), 0));
	if (myCameraHeight)
		myLive->myCameraMaxHeight = u32(std::max(myCameraHeight->GetValue(), 0));
}

bool PL_OptionsControlsBasicHandler::HandleEvent(QG_Event& anEvent)
{
	// The binder looks at the event first, so that during a capture or a conflict question it can
	// keep Escape from the page.
	if (myBinder.TakePageEvent(myContext, anEvent, myMouseButton, myCameraButton))
		return true;
	if (!(anEvent.myFlags & FLAG_ACTIVATED))
		return true;
	if (anEvent.myWidgetId == Id("myButton_Default"))
	{
		// Only opens the question; the reset happens in OnQuestionResponse after a Yes. Returning
		// here keeps this click from storing the widgets.
		PL_OptionsPages::Ask(myContext, "myResetDefaults", this);
		return true;
	}
	(void)myBinder.HandleEvent(anEvent.myWidgetId);
	PrivStoreValues(anEvent.myWidgetId);
	return true;
}

bool PL_OptionsControlsBasicHandler::Update()
{
	myBinder.Update();
	return true;
}

void PL_OptionsControlsBasicHandler::OnQuestionResponse(s32 aKind)
{
	if (aKind == TVNVORN_GenericQuestion::KIND_YES)
		ResetToDefaults();
}

void PL_OptionsControlsBasicHandler::ResetToDefaults()
{
	if (myLive)
	{
		myLive->myCameraRotateSpeedModifier = 3;
		myLive->myCameraMoveSpeedModifier = 3;
		myLive->myCameraMaxHeight = 60;
	}
	// Restores the mappings of the seven actions that have a button on this page.
	if (myContext.myControllerOptions)
		myContext.myControllerOptions->SetDefaultActionMappings(locBindingActions, BINDING_COUNT, true, false);
	// Both calls follow the resets because they read the options: the first rewrites the binding
	// texts, the second moves the sliders and check boxes. Without them the page would show old
	// values, and the next event would store those again.
	myBinder.SetButtonTexts();
	PrivSetValues();
}

bool PL_OptionsControlsBasicHandler::Deactivate()
{
	// Ends a running capture before the save, so that the profile gets the old binding back rather
	// than a half-finished one.
	myBinder.Deactivate();
	if (myContext.mySaveProfile)
		(void)myContext.mySaveProfile();
	return true;
}
