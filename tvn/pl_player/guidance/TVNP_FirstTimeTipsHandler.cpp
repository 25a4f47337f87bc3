// TVNP_FirstTimeTipsHandler: the first-time tips (see the header).
#include "TVNP_FirstTimeTipsHandler.h"

#include "PLP_TextFormat.h"
#include "TVNP_ScreenWidget.h"

#include "Ice.h"
#include "PLCO_GameOptions.h"
#include "QG_TextLabel.h"
#include "QG_Widget.h"
#include "QI_Time.h"

namespace
{
	// Shows short tips one at a time, each triggered by a time or by a points threshold. Arm sets
	// the due times, Update polls them and the points and calls ShowTip, and ShowTip sets the
	// text, the saved flag and the hide time. The widgets change state only in Update, so a tip
	// becomes visible at the update after ShowTip. The arrays here are indexed by tip number and
	// must keep the order of the enum.
	const char* const locTextKeys[TVNP_FirstTimeTipsHandler::TIP_COUNT] = { "myMoveCameraText", "myDeployUnitsText", "myGiveOrderText",
		"myDropTAText" };
	const char* const locDelayKeys[3] = { "myMoveCameraTime", "myDeployUnitsTime", "myGiveOrderTime" };

	// A missing member reads as 0: a tip without a delay is due at once.
	f32 locFloat(const Ice* aNode, const char* aKey)
	{
		return Ice::GetMember(aNode, aKey, Ice::FAIL_SILENT) ? Ice::GetMemberValueFloat(Ice::FAIL_SILENT, aKey, aNode) : 0.0f;
	}
}

TVNP_FirstTimeTipsHandler::TVNP_FirstTimeTipsHandler(QG_Manager* aManager, Links someLinks)
	: QG_Handler(aManager, ourGuiName)
	, myLinks(std::move(someLinks))
{
}

bool TVNP_FirstTimeTipsHandler::Activate()
{
	if (myActivatedFlag)
		return true;
	bool foundFlag = true;
	TVNP_FindScreenWidget(myGui, "myPlate_BG", myPlate, foundFlag);
	TVNP_FindScreenWidget(myGui, "myText_TipText", myLabel, foundFlag);
	if (!foundFlag)
		return false;
	myActivatedFlag = true;
	myPlate->SetState(QG_Widget::STATE_HIDDEN);
	myLabel->SetState(QG_Widget::STATE_HIDDEN);
	myPointsThreshold = locFloat(myLinks.mySettings ? myLinks.mySettings() : nullptr, "myDropTAPoints");
	return true;
}

// Does not check aTip, so callers must pass a valid index. Without options a tip counts as not
// flagged, and ShowTip then refuses it.
bool TVNP_FirstTimeTipsHandler::PrivFlagged(s32 aTip) const
{
	const PLCO_GameOptions* options = myLinks.myOptions ? myLinks.myOptions() : nullptr;
	return options && options->myDisableFirstTimeTipFlags[aTip];
}

void TVNP_FirstTimeTipsHandler::Arm(s32 aFirstTip)
{
	const Ice* settings = myLinks.mySettings ? myLinks.mySettings() : nullptr;
	if (aFirstTip < 0 || aFirstTip > TIP_GIVE_ORDER || !settings || PrivFlagged(aFirstTip))
		return;
	const f32 now = QI_Time::ourCurrentTime;
	// Every delay counts from the same moment, not from the tip before. Arm(1) at time 100 with
	// delays of 5 and 10 sets 105 and 110 and leaves tip 0 alone.
	for (s32 tip = aFirstTip; tip <= TIP_GIVE_ORDER; ++tip)
		myArmTimes[tip] = now + locFloat(settings, locDelayKeys[tip]);
}

void TVNP_FirstTimeTipsHandler::ShowTip(s32 aTip)
{
	PLCO_GameOptions* options = myLinks.myOptions ? myLinks.myOptions() : nullptr;
	if (aTip < 0 || aTip >= TIP_COUNT || !options || options->myDisableHelpTipsFlag || options->myDisableFirstTimeTipFlags[aTip] ||
		myShowingFlag || !myLabel)
		return;
	const Ice* settings = myLinks.mySettings ? myLinks.mySettings() : nullptr;
	myLabel->SetText(PLP_LocText(settings, locTextKeys[aTip]).c_str());
	// Flagged when it starts to show, not when it ends, so a tip cut short does not come back.
	options->myDisableFirstTimeTipFlags[aTip] = true;
	if (myLinks.mySaveOptions)
		myLinks.mySaveOptions();
	myShowingFlag = true;
	myHideTime = QI_Time::ourCurrentTime + locFloat(settings, "myTipVisibleTime");
}

bool TVNP_FirstTimeTipsHandler::Update()
{
	if (!myActivatedFlag || (myLinks.mySinglePlayer && myLinks.mySinglePlayer()))
		return true;
	const f32 now = QI_Time::ourCurrentTime;
	// Nothing else is examined while a tip shows. If one shows until 108, a single tip due at 105
	// waits until the update after the hiding one.
	if (myShowingFlag)
	{
		const bool shownFlag = now <= myHideTime;
		myPlate->SetState(shownFlag ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_HIDDEN);
		myLabel->SetState(shownFlag ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_HIDDEN);
		myShowingFlag = shownFlag;
		return true;
	}
	for (s32 tip = 0; tip < TIP_COUNT; ++tip)
	{
		if (PrivFlagged(tip))
			continue;
		if (tip < TIP_DROP_TACTICAL_AID)
		{
			// Zero means not armed; clearing the time before the call keeps the tip from firing
			// again until the next Arm.
			if (myArmTimes[tip] != 0.0f && now >= myArmTimes[tip])
			{
				myArmTimes[tip] = 0.0f;
				ShowTip(tip);
			}
		}
		else if (myLinks.myTacticalAidPoints && myLinks.myTacticalAidPoints() >= myPointsThreshold)
			ShowTip(tip);
	}
	return true;
}
