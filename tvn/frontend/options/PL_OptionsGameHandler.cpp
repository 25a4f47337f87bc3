/*
 * Ties nine check boxes and two sliders to fields of the live options, which must exist before
 * Activate can succeed. One index links a box, its widget name and its option field, so filling
 * and storing are plain loops. Activate finds the widgets once and sets mySetUpFlag; HandleEvent
 * and the refill after a reset depend on that flag. Edits go straight into the live options, and
 * leaving the page saves the profile.
 */
#include "PL_OptionsGameHandler.h"

#include "PL_FrontEndContext.h"
#include "PL_FrontEndWidgets.h"
#include "PL_OptionsPages.h"

#include "PL3D_Render.h"
#include "PLCO_GameOptions.h"
#include "PLP_Player.h"
#include "PLP_UIHandler.h"
#include "QC_System.h"
#include "QG_CheckBox.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Slider.h"

#include <algorithm>

using namespace PL_FrontEndWidgets;

namespace
{
	enum : s32
	{
		locGameShowBattery = 5,
		locGameLaptop = 6,
	};
	// Same order as the fields in PrivField, and the index constants above point into it: 5 is
	// "myCheck_ShowBattery", 6 is "myCheck_Laptop". A new box has to go into both arrays at the
	// same place.
	const char* const locGameCheckNames[PL_OptionsGameHandler::CHECK_COUNT] = {"myCheck_RotatingMinimap", "myCheck_ToolTips",
		"myCheck_Healthbars", "myCheck_SkipTutorial", "myCheck_Objectives", "myCheck_ShowBattery", "myCheck_Laptop",
		"myCheck_ShowWireless", "myCheck_MoodChanges"};
}

PL_OptionsGameHandler::PL_OptionsGameHandler(const PL_FrontEndContext& aContext, PLCO_GameOptions* aLive)
	: QG_Handler(aContext.myManager, "OptionsGame")
	, myContext(aContext)
	, myLive(aLive)
{
}

s32 PL_OptionsGameHandler::ScaleToSlider(f32 aScale)
{
	// Scale 0.5 is position 0 and 1.5 is position 10. The small addend keeps float error from
	// losing a step to truncation: 0.7f gives about 1.9999999, which would become 1 without it and
	// becomes 2 with it.
	return s32((aScale - 0.5f) * 10.0f + 0.0001f);
}

f32 PL_OptionsGameHandler::SliderToScale(s32 aValue)
{
	return f32(std::clamp(aValue, 0, 10)) * 0.1f + 0.5f;
}

bool* PL_OptionsGameHandler::PrivField(s32 aCheck) const
{
	// Needs a non-null myLive and an index from 0 to CHECK_COUNT - 1; neither is tested here.
	PLCO_GameOptions& o = *myLive;
	bool* const fields[CHECK_COUNT] = {&o.myRotatingMinimapFlag, &o.myDisableHelpTipsFlag, &o.myShowAllHealthbarsFlag,
		&o.mySkipTutorialFlag, &o.myAlwaysShowObjectiveTextFlag, &o.myShowBatteryLevelsFlag, &o.myACOfflineMode,
		&o.myShowWirelessFlag, &o.myUseMoodChangesFlag};
	return fields[aCheck];
}

void PL_OptionsGameHandler::PrivFill()
{
	for (s32 i = 0; i < CHECK_COUNT; ++i)
		myChecks[i]->SetChecked(*PrivField(i));
	myWorldScaleSlider->SetValue(ScaleToSlider(myLive->myUnitWorldIconScale));
	myWorldScaleSlider->UpdateKnobPosition();
	myBarScaleSlider->SetValue(ScaleToSlider(myLive->myUnitBarIconScale));
	myBarScaleSlider->UpdateKnobPosition();
}

void PL_OptionsGameHandler::PrivApplyPowerRule()
{
	if (QC_HasBattery())
		return;
	// The option fields are cleared along with the boxes, so the saved options agree with what the
	// page shows.
	for (s32 check : {locGameShowBattery, locGameLaptop})
	{
		myChecks[check]->SetState(STATE_DISABLED);
		myChecks[check]->SetChecked(false);
		*PrivField(check) = false;
	}
}

bool PL_OptionsGameHandler::Activate()
{
	if (!myLive)
		return false;
	// Widgets are looked up and filled only once. On later visits just box 3, the skip-tutorial
	// switch, is read again from the options.
	if (mySetUpFlag)
	{
		myChecks[3]->SetChecked(myLive->mySkipTutorialFlag);
		return true;
	}
	bool foundFlag = true;
	for (s32 i = 0; i < CHECK_COUNT; ++i)
		foundFlag = Find(myGui, locGameCheckNames[i], myChecks[i]) && foundFlag;
	foundFlag = Find(myGui, "mySlider_UnitWorldScaleModifier", myWorldScaleSlider) && foundFlag;
	foundFlag = Find(myGui, "mySlider_UnitBarScaleModifier", myBarScaleSlider) && foundFlag;
	if (!foundFlag)
		return false;
	// Set only when all widgets were found, which lets the other methods use the pointers without
	// null tests. After a failure the next Activate searches again.
	mySetUpFlag = true;
	PrivFill();
	PrivApplyPowerRule();
	return true;
}

bool PL_OptionsGameHandler::HandleEvent(QG_Event& anEvent)
{
	if (PLP_UIHandler* ui = PLP_UIHandler::GetInstance())
	{
		if (ui->AreGuisInputBlocked())
			return true;
		ui->CaptureMouse();
	}
	if (!mySetUpFlag || !(anEvent.myFlags & FLAG_ACTIVATED))
		return true;
	for (s32 i = 0; i < CHECK_COUNT; ++i)
	{
		if (anEvent.myWidgetId != myChecks[i]->GetId())
			continue;
		*PrivField(i) = myChecks[i]->IsChecked();
		if (i == locGameLaptop)
			if (PL3D_Render* render = PL3D_Render::GetInstance())
			{
				// The renderer's options get the new mode before PowerStatusUpdate runs, so the
				// update can see it.
				if (PLCO_GameOptions* options = render->GetOptions())
					options->myACOfflineMode = myLive->myACOfflineMode;
				render->PowerStatusUpdate();
			}
		return true;
	}
	if (anEvent.myWidgetId == Id("myButton_Default"))
	{
		PL_OptionsPages::Ask(myContext, "myResetDefaults", this);
		return true;
	}
	// Any other activation stores both sliders, whichever moved. Scales therefore snap to steps of
	// 0.1: a stored 0.73 is shown at position 2 and written back as 0.7.
	myLive->myUnitWorldIconScale = SliderToScale(myWorldScaleSlider->GetValue());
	myLive->myUnitBarIconScale = SliderToScale(myBarScaleSlider->GetValue());
	return true;
}

void PL_OptionsGameHandler::OnQuestionResponse(s32 aKind)
{
	if (aKind == TVNVORN_GenericQuestion::KIND_YES)
		ResetToDefaults();
}

void PL_OptionsGameHandler::ResetToDefaults()
{
	if (!myLive)
		return;
	myLive->ResetToDefaults(false, true, false);
	// The options are reset even before the page has been set up; only the refill needs the
	// widgets.
	if (!mySetUpFlag)
		return;
	PrivFill();
	PrivApplyPowerRule();
}

bool PL_OptionsGameHandler::Deactivate()
{
	if (myContext.mySaveProfile)
		(void)myContext.mySaveProfile();
	// In a match the mood changes follow the switch at once.
	if (PLP_Player* view = PLP_Player::GetCurrent())
		if (myLive)
			view->EnableAutoMoods(myLive->myUseMoodChangesFlag);
	return true;
}
