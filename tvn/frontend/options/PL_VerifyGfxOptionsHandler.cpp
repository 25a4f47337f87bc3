/*
 * Asks whether freshly applied graphics options should stay, and puts the backup back if not.
 * Activate starts the waiting time and takes the focus away from the page below, and Deactivate
 * returns it. Cancel, Escape and the timeout all go through Revert. Keeping and reverting both
 * raise the shared change flag, which makes the basic page reload its working copy.
 */
#include "PL_VerifyGfxOptionsHandler.h"

#include "PL_FrontEndContext.h"
#include "PL_FrontEndWidgets.h"
#include "PL_GraphicsOptionsState.h"
#include "PL_OptionsVisualAdvancedHandler.h"
#include "PL_OptionsVisualHandler.h"

#include "Ice.h"
#include "PLCO_OptionList.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_TextLabel.h"
#include "QI_Time.h"

using namespace PL_FrontEndWidgets;

PL_VerifyGfxOptionsHandler::PL_VerifyGfxOptionsHandler(const PL_FrontEndContext& aContext,
	std::shared_ptr<PL_GraphicsOptionsState> aState)
	: QG_Handler(aContext.myManager, "AcceptVideoSettings")
	, myContext(aContext)
	, myState(std::move(aState))
{
}

bool PL_VerifyGfxOptionsHandler::Activate()
{
	QG_Widget* warning = myGui ? FindBase(myGui, "Text2") : nullptr;
	if (warning)
	{
		const bool tooHighFlag = myContext.myOptionsTooHigh && myContext.myOptionsTooHigh(*myState->myLive);
		warning->SetState(tooHighFlag ? STATE_NORMAL : STATE_HIDDEN);
	}
	myShownTime = QI_Time::ourRealCurrentTime;
	myFocusWidget = nullptr;
	// SetFocusWidget hands back the previous holder, which is kept so that Deactivate can restore
	// it.
	if (myManager)
		myFocusWidget = myManager->SetFocusWidget(nullptr);
	return true;
}

bool PL_VerifyGfxOptionsHandler::Deactivate()
{
	if (myManager && myFocusWidget)
		(void)myManager->SetFocusWidget(myFocusWidget);
	myFocusWidget = nullptr;
	return true;
}

void PL_VerifyGfxOptionsHandler::PrivClose()
{
	if (!myManager)
		return;
	(void)myManager->DeactivateGui(GetGuiId());
	myManager->ResetGuiUpdateFlags();
}

bool PL_VerifyGfxOptionsHandler::Revert()
{
	*myState->myLive = myState->myBackup;
	// A failed set-up returns early: the screen stays open and the change flag is not raised by
	// this call.
	if (myContext.mySetupGraphics && !myContext.mySetupGraphics())
		return false;
	PrivClose();
	myState->myChangedFlag = true;
	// The advanced page may not be registered; the cast then yields null and there is nothing to
	// reload.
	if (auto* advanced = myManager
			? dynamic_cast<PL_OptionsVisualAdvancedHandler*>(myManager->GetHandler(Id("OptionsGraphicsAdvanced")))
			: nullptr)
		advanced->myReloadFlag = true;
	return true;
}

bool PL_VerifyGfxOptionsHandler::Update()
{
	// Strictly greater, so at exactly 15.0 seconds the screen still waits.
	if (QI_Time::ourRealCurrentTime - myShownTime > CONFIRM_SECONDS)
		return Revert();
	return true;
}

bool PL_VerifyGfxOptionsHandler::HandleEvent(QG_Event& anEvent)
{
	if ((anEvent.myFlags & FLAG_ESCAPE) && anEvent.myWidgetId == 0)
	{
		// Taken out of the event, so that whoever receives it next does not act on the same
		// Escape.
		anEvent.myFlags &= ~u32(FLAG_ESCAPE);
		return Revert();
	}
	if (!(anEvent.myFlags & FLAG_ACTIVATED))
		return true;
	if (anEvent.myWidgetId == Id("OKButton"))
	{
		PrivClose();
		// The backup still holds the options from before the apply, so this is true only when the
		// apply changed the flag.
		if (myState->myBackup.myDX10Flag.myValue != myState->myLive->myDX10Flag.myValue && myContext.myErrors)
		{
			const char16_t* text
				= Ice::GetMemberValueLocString(myContext.myGameText, "myErrors.myDx9ToDx10", Ice::FAIL_SILENT);
			(void)PLCO_OptionList::AddItem(text ? text : u"", myContext.myErrors, 19);
			if (myManager)
				(void)myManager->ActivateGui(Id("TvN_GenericErrorDialog"), QG_Event::NoGuiId());
		}
		myState->myChangedFlag = true;
		return true;
	}
	if (anEvent.myWidgetId == Id("CancelButton"))
		return Revert();
	return true;
}
