// PL_OptionsGameHandler: the game page "OptionsGame": the interface
// switches of the live options (rotating minimap, help tips, health bars,
// tutorial, objective texts, the laptop overlay's battery and wireless
// indicators, the laptop power mode, mood changes) and the two icon-scale
// sliders, written into the live options at every change and saved with
// the profile when the page is left. Without a system battery the two power
// boxes are disabled and cleared. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"
#include "TVNVORN_GenericQuestion.h"

class PLCO_GameOptions;
class QG_CheckBox;
class QG_Slider;
struct PL_FrontEndContext;

class PL_OptionsGameHandler : public QG_Handler, public TVNVORN_GenericQuestion::GenericQuestionListener
{
public:
	enum : s32
	{
		CHECK_COUNT = 9,
	};

	// aLive: the live options (not owned).
	PL_OptionsGameHandler(const PL_FrontEndContext& aContext, PLCO_GameOptions* aLive);

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override { return true; }
	void OnQuestionResponse(s32 aKind) override;

	void ResetToDefaults();

	// An icon scale as its slider shows it and a slider position as the
	// scale it stores (clamped to 0 .. 10).
	static s32 ScaleToSlider(f32 aScale);
	static f32 SliderToScale(s32 aValue);

private:
	bool* PrivField(s32 aCheck) const;
	void PrivFill();
	void PrivApplyPowerRule();

	const PL_FrontEndContext& myContext;
	PLCO_GameOptions* myLive;
	bool mySetUpFlag = false;
	QG_CheckBox* myChecks[CHECK_COUNT] = {};
	QG_Slider* myWorldScaleSlider = nullptr;
	QG_Slider* myBarScaleSlider = nullptr;
};
