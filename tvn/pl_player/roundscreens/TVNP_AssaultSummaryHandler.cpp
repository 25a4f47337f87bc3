// TVNP_AssaultSummaryHandler: the assault summary (see the header).
#include "TVNP_AssaultSummaryHandler.h"

#include "PLP_TextFormat.h"
#include "PLP_UIHandler.h"
#include "TVNP_AssaultWaitHandler.h"
#include "TVNP_ScreenWidget.h"

#include "Ice.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QG_Event.h"
#include "QG_Manager.h"
#include "QG_TextLabel.h"
#include "QI_Time.h"

#include <cmath>
#include <cstdio>

namespace
{
	// Shows, for each command point and round, whether it was captured or held and at what time,
	// and leads on to the next screen when closed. Activate looks the labels up once, fetches the
	// facts from the round source and fills the team, point, round time and status labels. Update
	// then keeps the countdown running, a button press closes the screen, and Deactivate fetches
	// the facts again to choose between the wait screen's layout and the end screen. The end time
	// set from outside drives the countdown and is passed on to the wait screen.
	enum SummaryText : s32
	{
		ASSAULTING,
		DEFENDING,
		ASSAULT_CAPTURED,
		ASSAULT_DEFENDED,
		DEFEND_CAPTURED,
		DEFEND_DEFENDED,
		CAP_TIME,
		DEF_TIME,
		DISABLED_TIME,
		DISABLED,
		ROUND_COMPLETION,
		ROUND_STARTS_IN,
		CLICK_TO_CONTINUE,
	};
	// The order must match the enum, since Create stores name i as text i.
	const char* const locSummaryTextNames[] = { "myAssaultingText", "myDefendingText", "myAssaultCapturedText",
		"myAssaultDefendedText", "myDefendCapturedText", "myDefendDefendedText", "myCapTimeText", "myDefTimeText",
		"myDisabledTimeText", "myDisabledText", "myRoundCompletionText", "myRoundStartsInText", "myClickToContinueText" };
	// The position in this table is the second index of myPointLabels, so a reordering here would
	// put texts into the wrong labels.
	const char* const locPointFormats[] = { "CPNAME0%d", "ROUND_ONE_CPSTATUS_0%d", "ROUND_ONE_CAPTURETIME_0%d",
		"ROUND_TWO_CPSTATUS_0%d", "ROUND_TWO_CAPTURETIME_0%d" };

	// Null is accepted because the labels of a point may be missing from the GUI.
	void locState(QG_TextLabel* aLabel, bool aShownFlag)
	{
		if (aLabel)
			aLabel->SetState(aShownFlag ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_HIDDEN);
	}
}

TVNP_AssaultSummaryHandler* TVNP_AssaultSummaryHandler::Create(QG_Manager* aManager, const Ice* aTexts,
	TVNP_RoundSource aSource, TVNP_AssaultWaitHandler* aWaitScreen)
{
	const Ice* node = Ice::GetMember(aTexts, "myGameModeAssault", Ice::FAIL_SILENT);
	// Without a texts node at all (a view made without the game text) the
	// screen shows empty texts; a texts node without the block is an error.
	if (aTexts && !node)
	{
		QC_ERROR("The assault screens' texts \"myGameModeAssault\" are missing");
		return nullptr;
	}
	auto* screen = new TVNP_AssaultSummaryHandler(aManager, std::move(aSource), aWaitScreen);
	for (s32 i = 0; i < 13; ++i)
		screen->myTexts[i] = PLP_LocText(node, locSummaryTextNames[i]);
	return screen;
}

TVNP_AssaultSummaryHandler::TVNP_AssaultSummaryHandler(QG_Manager* aManager, TVNP_RoundSource aSource,
	TVNP_AssaultWaitHandler* aWaitScreen)
	: QG_Handler(aManager, ourGuiName)
	, mySource(std::move(aSource))
	, myWaitScreen(aWaitScreen)
{
}

u32 TVNP_AssaultSummaryHandler::PrivSecondsLeft() const
{
	// Rounding up keeps a started second visible: 4.2 seconds left shows 5, and 0 appears only
	// when the end time is reached.
	const f32 left = myEndTime - QI_Time::ourCurrentTime;
	return left > 0.0f ? u32(std::ceil(left)) : 0u;
}

bool TVNP_AssaultSummaryHandler::Activate()
{
	if (!myFoundFlag)
	{
		bool foundFlag = true;
		const char* const names[] = { "PHASE_ONE_TEAM", "PHASE_TWO_TEAM", "RoundTime01", "RoundTime02", "StatusString" };
		for (s32 i = 0; i < 5; ++i)
			TVNP_FindScreenWidget(myGui, names[i], myLabels[i], foundFlag);
		if (!foundFlag)
			return false;
		char name[48];
		for (s32 point = 0; point < ourNumPoints; ++point)
			for (s32 kind = 0; kind < 5; ++kind)
			{
				std::snprintf(name, sizeof(name), locPointFormats[kind], point + 1);
				// The names count from 1, so point 0 reads "CPNAME01". A missing widget, or one
				// that is not a text label, leaves null here, and the code that fills the points
				// checks for that.
				myPointLabels[point][kind] = dynamic_cast<QG_TextLabel*>(myGui->GetBaseWidget(name, false));
			}
		myFoundFlag = true;
	}
	TVNP_RoundFacts facts;
	if (mySource)
		mySource(facts);
	// Both team lines follow from the role in round one, because the sides swap for round two.
	const bool attackedFlag = facts.AttackedInRoundOne();
	myLabels[0]->SetText(myTexts[attackedFlag ? ASSAULTING : DEFENDING].c_str());
	myLabels[1]->SetText(myTexts[attackedFlag ? DEFENDING : ASSAULTING].c_str());
	for (s32 point = 1; point <= ourNumPoints; ++point)
		PrivFillPoint(facts, point);
	const size_t l1 = facts.myRound1Times.size();
	const size_t l2 = facts.myRound2Times.size();
	// Entry 0 of the times belongs to the whole round; the entries from 1 on belong to the command
	// points of the same index.
	if (l1 > 0)
		PrivShow(myLabels[2], myTexts[ROUND_COMPLETION], &myTexts[ROUND_COMPLETION], facts.myRound1Times[0]);
	if (l2 > 0)
		PrivShow(myLabels[3], myTexts[ROUND_COMPLETION], &myTexts[ROUND_COMPLETION], facts.myRound2Times[0]);
	else
		locState(myLabels[3], false);
	if (facts.IsPhaseOne())
		myLabels[4]->SetText(PLP_FormatText(myTexts[ROUND_STARTS_IN], { PLP_TextArg(s32(PrivSecondsLeft() % 60)) }).c_str());
	else
		myLabels[4]->SetText(myTexts[CLICK_TO_CONTINUE].c_str());
	return true;
}

void TVNP_AssaultSummaryHandler::PrivShow(QG_TextLabel* aLabel, const std::u16string& aText, const std::u16string* aTimeFormat,
	f32 aTime)
{
	// With a time format the plain text is ignored and the minutes and seconds are filled in;
	// without one the text is shown as it stands. Showing the label again undoes an earlier
	// hiding.
	if (!aLabel)
		return;
	if (aTimeFormat)
		aLabel->SetText(
			PLP_FormatText(*aTimeFormat, { PLP_TextArg(TVNP_Minutes(aTime)), PLP_TextArg(TVNP_Seconds(aTime)) }).c_str());
	else
		aLabel->SetText(aText.c_str());
	locState(aLabel, true);
}

void TVNP_AssaultSummaryHandler::PrivFillPoint(const TVNP_RoundFacts& someFacts, s32 anIndex)
{
	QG_TextLabel* const* labels = myPointLabels[anIndex - 1];
	const TVNP_RoundPoint* point = someFacts.FindIndex(anIndex);
	// A point the facts do not know hides its whole row, so nothing from an earlier activation
	// stays visible.
	if (!point)
	{
		for (s32 kind = 0; kind < 5; ++kind)
			locState(labels[kind], false);
		return;
	}
	if (labels[0])
	{
		labels[0]->SetText(point->myName.c_str());
		locState(labels[0], true);
	}
	const size_t i = size_t(anIndex);
	const size_t l1 = someFacts.myRound1Times.size();
	const size_t l2 = someFacts.myRound2Times.size();
	const bool attackedFlag = someFacts.AttackedInRoundOne();
	// Round one.
	s32 status = DISABLED;
	s32 format = DISABLED_TIME;
	f32 time = 0.0f;
	bool timedFlag = false;
	// As entry 0 is the round's own, the size of the list is also the index of the first point not
	// captured. With 4 entries, points 1 to 3 were captured, point 4 was held, and points 5 to 7
	// count as disabled. An empty list makes every point disabled, since indices start at 1.
	if (i < l1)
	{
		status = attackedFlag ? ASSAULT_CAPTURED : DEFEND_CAPTURED;
		format = attackedFlag ? CAP_TIME : DEF_TIME;
		time = someFacts.myRound1Times[i];
		timedFlag = true;
	}
	else if (i == l1)
	{
		status = attackedFlag ? ASSAULT_DEFENDED : DEFEND_DEFENDED;
		// For a held point the two time texts trade places, because holding is the defender's
		// success: an attacker now gets the defence text and a defender the capture text.
		format = attackedFlag ? DEF_TIME : CAP_TIME;
		time = someFacts.myFloat4;
		timedFlag = true;
	}
	PrivShow(labels[1], myTexts[status], nullptr, 0.0f);
	PrivShow(labels[2], myTexts[format], timedFlag ? &myTexts[format] : nullptr, time);
	// Round two, only in phase two.
	if (someFacts.IsPhaseOne() || someFacts.myState == 0)
	{
		// These labels may still hold texts from an earlier activation, so they are hidden and not
		// merely skipped.
		locState(labels[3], false);
		locState(labels[4], false);
		return;
	}
	// Round two uses the player's present role, not the one from round one.
	const bool attackingFlag = someFacts.IsAttackingNow();
	status = DISABLED;
	format = DISABLED_TIME;
	timedFlag = false;
	if (i < l2)
	{
		status = attackingFlag ? ASSAULT_CAPTURED : DEFEND_CAPTURED;
		format = attackingFlag ? CAP_TIME : DEF_TIME;
		time = someFacts.myRound2Times[i];
		timedFlag = true;
	}
	else if (i < l1)
	{
		// Only points captured in round one can count as held in round two. With 4 entries for
		// round one and 2 for round two, point 1 was captured, points 2 and 3 were held, and point
		// 4 onwards is disabled. Held points show the whole time of round one, entry 0.
		status = attackingFlag ? ASSAULT_DEFENDED : DEFEND_DEFENDED;
		format = attackingFlag ? DEF_TIME : CAP_TIME;
		time = someFacts.myRound1Times[0];
		timedFlag = true;
	}
	PrivShow(labels[3], myTexts[status], nullptr, 0.0f);
	PrivShow(labels[4], myTexts[format], timedFlag ? &myTexts[format] : nullptr, time);
}

bool TVNP_AssaultSummaryHandler::Update()
{
	// Until an activation has succeeded the status label may be null.
	if (!myFoundFlag)
		return true;
	TVNP_RoundFacts facts;
	if (mySource)
		mySource(facts);
	// State 4 keeps the text Activate chose; in the other states the countdown is written anew on
	// each update.
	if (facts.myState != 4)
		myLabels[4]->SetText(PLP_FormatText(myTexts[ROUND_STARTS_IN], { PLP_TextArg(s32(PrivSecondsLeft() % 60)) }).c_str());
	return true;
}

bool TVNP_AssaultSummaryHandler::HandleEvent(QG_Event& anEvent)
{
	if (anEvent.myFlags & QG_Event::FLAG_BUTTON_DOWN)
		TVNP_CloseScreenGui(myManager, myGuiId);
	return true;
}

bool TVNP_AssaultSummaryHandler::Deactivate()
{
	TVNP_RoundFacts facts;
	if (mySource)
		mySource(facts);
	// The state is read at closing time, since the round may have moved on while the summary was
	// open.
	if (facts.myState == 2 || facts.myState == 3)
	{
		if (myWaitScreen)
		{
			// The wait screen gets the end time before its layout is requested, so it counts down
			// to the same moment as this screen. Clearing the unknown time makes it show the
			// seconds. Without a wait screen the layout is still requested.
			myWaitScreen->SetEndTime(myEndTime);
			myWaitScreen->SetUnknownTime(false);
		}
		if (PLP_UIHandler* ui = PLP_UIHandler::GetInstance())
			ui->RequestLayout(PLP_UIHandler::LAYOUT_ASSAULT_ROUND_2);
	}
	else if (facts.myState == 4 && myManager)
		(void)myManager->ActivateGui(s32(QC_HashString("GameEnd")), 0);
	return true;
}
