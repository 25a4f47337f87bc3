// TVNP_DominationBarHandler: the domination bar's screen (see the header).
#include "TVNP_DominationBarHandler.h"

#include "PLP_DominationBar.h"
#include "PLP_TextFormat.h"
#include "TVNP_ScreenWidget.h"

#include "QC_Debug.h"
#include "QG_Gui.h"
#include "QG_TextLabel.h"

#include <cstdio>
#include <string>

// Turns the match facts into a lead shown on one side and a clock. Each Update asks the source for
// fresh facts, lets CountSegments net the held weights, cuts the result to the available segments
// and shows that many from index 0 on. The bar widget is left to two callbacks: one prepares it
// during activation, the other feeds it on each update. Activate does its work once and afterwards
// repeats the stored result, while Update does not look at that result but tests each widget
// pointer itself.
TVNP_DominationBarHandler::TVNP_DominationBarHandler(QG_Manager* aManager, const Ice* aTexts, TVNP_RoundSource aSource,
	std::function<bool(PLP_DominationBar&)> aSetupBar, std::function<void(PLP_DominationBar&)> aFrameBar)
	: QG_Handler(aManager, ourGuiName)
	, myTexts(aTexts)
	, mySource(std::move(aSource))
	, mySetupBar(std::move(aSetupBar))
	, myFrameBar(std::move(aFrameBar))
{
}

bool TVNP_DominationBarHandler::Activate()
{
	if (mySetUpFlag)
		return myReadyFlag;
	// Not retried: the look-ups run once.
	mySetUpFlag = true;
	char name[32];
	for (s32 side = 0; side < 2; ++side)
		for (s32 i = 0; i < ourNumSegments; ++i)
		{
			std::snprintf(name, sizeof(name), side == 0 ? "DominationLeft%d" : "DominationRight%d", i);
			mySegments[side][i] = myGui ? myGui->GetBaseWidget(name, true) : nullptr;
			if (!mySegments[side][i])
				QC_ERROR("Failed to find widget '%s'", name);
		}
	bool foundFlag = true;
	TVNP_FindScreenWidget(myGui, "MapTime", myTimeLabel, foundFlag);
	TVNP_FindScreenWidget(myGui, "myDominationBar", myBar, foundFlag);
	// Only the bar decides the outcome; Update can do without the time label and any of the
	// segments.
	if (!myBar)
		return false;
	if (mySetupBar && !mySetupBar(*myBar))
	{
		QC_ERROR("The domination bar could not be set up");
		return false;
	}
	myReadyFlag = true;
	return true;
}

// Depends on nothing but the facts, and at most one output is above 0: own points of weight 3 and
// 2 against one of 4 give 1 on the left and 0 on the right.
void TVNP_DominationBarHandler::CountSegments(const TVNP_RoundFacts& someFacts, s32& aLeftOut, s32& aRightOut)
{
	aLeftOut = aRightOut = 0;
	if (someFacts.myModeKind == 1 || someFacts.myModeKind == 2 || !someFacts.myPlatesShownFlag)
		return;
	s32 own = 0;
	s32 other = 0;
	for (const TVNP_RoundPoint& point : someFacts.myPoints)
	{
		if (!point.myActiveFlag || point.myOwner == 0)
			continue;
		// With a local team, its points count for the left and those of any other owner for the
		// right. Without one, the second team takes the left and the first team the right.
		if (someFacts.myLocalTeam != 0)
			(point.myOwner == someFacts.myLocalTeam ? own : other) += point.myWeight;
		else if (point.myOwner == someFacts.mySecondTeam)
			own += point.myWeight;
		else if (point.myOwner == someFacts.myFirstTeam)
			other += point.myWeight;
	}
	if (own > other)
		aLeftOut = own - other;
	else if (other > own)
		aRightOut = other - own;
}

bool TVNP_DominationBarHandler::Update()
{
	TVNP_RoundFacts facts;
	if (mySource)
		mySource(facts);
	if (myBar && myFrameBar)
		myFrameBar(*myBar);
	CountSegments(facts, myLeft, myRight);
	// CountSegments gives no negative lead, so only the upper end needs a limit.
	myLeft = myLeft < ourNumSegments ? myLeft : ourNumSegments;
	myRight = myRight < ourNumSegments ? myRight : ourNumSegments;
	for (s32 i = 0; i < ourNumSegments; ++i)
	{
		if (mySegments[0][i])
			mySegments[0][i]->SetState(i < myLeft ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_HIDDEN);
		if (mySegments[1][i])
			mySegments[1][i]->SetState(i < myRight ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_HIDDEN);
	}
	std::u16string text;
	if (facts.myClockRunningFlag)
	{
		// The fraction is dropped: 125.9 gives 2:05, and 0.9 counts as 0, which shows 0:00 or, in
		// single player, nothing.
		const s32 seconds = s32(facts.myTimeValue);
		if (seconds >= 1)
		{
			char clock[32];
			std::snprintf(clock, sizeof(clock), " %d:%02d", seconds / 60, seconds % 60);
			text = PLP_LocText(myTexts, "myMultiplayerFrontend.myTimeLimit");
			text.append(clock, clock + std::char_traits<char>::length(clock));
		}
		else if (!facts.mySinglePlayerFlag)
			text = u"0:00";
	}
	// Set even when the text is empty, so a stopped clock clears the label.
	if (myTimeLabel)
		myTimeLabel->SetText(text.c_str());
	QG_Widget* divider = myGui ? myGui->GetBaseWidget("myPlate_FlagDivider", true) : nullptr;
	if (!divider)
		QC_ERROR("Failed to find widget '%s'", "myPlate_FlagDivider");
	else if (myBar && myBar->GetSplitPoint()[0] > 0.0f)
		divider->SetPositionRaw(myBar->GetSplitPoint()[0] - divider->myWidth * 0.5f, divider->myY);
	return true;
}
