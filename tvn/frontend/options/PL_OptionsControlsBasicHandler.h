// PL_OptionsControlsBasicHandler: the basic controls page
// "OptionsControlsBasic_WIP": mouse and mouse-look sensitivity, the camera
// speeds and maximum height, left-handed mouse, the two invert switches and
// seven binding buttons run by a key binder (PL_KeyBinder). Values go
// straight into the current profile's options at every change; the profile
// is saved when the page is left. A widget the GUI lacks is logged and left
// out; the page works with the ones it has. Main thread only.
#pragma once

#include "PL_KeyBinder.h"
#include "QC_Types.h"
#include "QG_Handler.h"
#include "TVNVORN_GenericQuestion.h"

class PLCO_ControllerOptions;
class PLCO_GameOptions;
class QG_Button;
class QG_CheckBox;
class QG_Slider;
struct PL_FrontEndContext;

class PL_OptionsControlsBasicHandler : public QG_Handler, public TVNVORN_GenericQuestion::GenericQuestionListener
{
public:
	enum : s32
	{
		BINDING_COUNT = 7,
		SENSITIVITY_POSITIONS = 10,
	};

	// aLive: the live game options (not owned).
	PL_OptionsControlsBasicHandler(const PL_FrontEndContext& aContext, PLCO_GameOptions* aLive);

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;
	void OnQuestionResponse(s32 aKind) override;

	void ResetToDefaults();
	PL_KeyBinder& GetBinder() { return myBinder; }

	// The mouse-look slider's position for a sensitivity (the number of
	// table entries below it) and the sensitivity of a position (clamped
	// to the table).
	static s32 MouselookToSlider(f32 aSensitivity);
	static f32 SliderToMouselook(s32 aPosition);
	// The actions of the seven binding buttons, in button order.
	static const s32* GetBindingActions();

private:
	void PrivSetValues();
	void PrivStoreValues(s32 aWidgetId);
	void PrivSetCursorButton(s32 anAction, s32 aButton);

	const PL_FrontEndContext& myContext;
	PLCO_GameOptions* myLive;
	PL_KeyBinder myBinder;
	QG_Slider* myMouseSens = nullptr;
	QG_Slider* myMouselookSens = nullptr;
	QG_Slider* myCameraMove = nullptr;
	QG_Slider* myCameraRotate = nullptr;
	QG_Slider* myCameraHeight = nullptr;
	QG_CheckBox* myLeftHand = nullptr;
	QG_CheckBox* myInvertMouselook = nullptr;
	QG_CheckBox* myInvertWheel = nullptr;
	QG_Button* myMouseButton = nullptr;
	QG_Button* myCameraButton = nullptr;
	QG_Button* myBindings[BINDING_COUNT] = {};
};
