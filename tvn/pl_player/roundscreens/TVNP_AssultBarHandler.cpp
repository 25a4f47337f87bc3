// TVNP_AssultBarHandler: the assault strip (see the header).
#include "TVNP_AssultBarHandler.h"

#include "PLP_TextFormat.h"
#include "TVNP_ScreenWidget.h"

#include "Ice.h"
#include "QC_Debug.h"
#include "QG_Device.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_TextLabel.h"

#include <climits>
#include <cstdio>
#include <string>

namespace
{
	// The values index both locToolTipNames and myToolTips, which Activate fills by position. A
	// new entry therefore has to go to the same place in the enum and in the name list, and the
	// array size and the loop bound of 10 have to grow with it.
	enum ToolTip : s32
	{
		TIP_TAKEN,
		TIP_FALLEN,
		TIP_CONTESTED,
		TIP_FRIENDLY_UNCAPTURED,
		TIP_ENEMY_UNCAPTURED,
		TIP_DISABLED,
		TIP_TIME_TO_HOLD,
		TIP_TIME_TO_WIN,
		TIP_INSTANT_LOOSE,
		TIP_INSTANT_WIN,
	};
	const char* const locToolTipNames[] = { "myToolTipTaken", "myToolTipFallen", "myToolTipContested",
		"myToolTipFrendlyUncaptured", "myToolTipEnemyUncaptured", "myToolTipDisabled", "myToolTipTimeToHold",
		"myToolTipTimeToWin", "myToolTipInstantLoose", "myToolTipInstantWin" };

	void locShow(QG_Widget* aWidget, s32 aState)
	{
		if (aWidget)
			aWidget->SetState(aState);
	}

	// Widens byte by byte without decoding, which is enough for the digits, colon and minus sign
	// of the clock texts. The step through u8 keeps a byte above 127 from being sign-extended into
	// a wrong code unit.
	std::u16string locWide(const char* aText)
	{
		std::u16string wide;
		for (; *aText; ++aText)
			wide += char16_t(u8(*aText));
		return wide;
	}
}

TVNP_AssultBarHandler::TVNP_AssultBarHandler(QG_Manager* aManager, const Ice* aData, QG_Device* aCursor,
	TVNP_RoundSource aSource, Flasher aFlasher)
	: QG_Handler(aManager, ourGuiName)
	, myData(aData)
	, myCursor(aCursor)
	, mySource(std::move(aSource))
	, myFlasher(std::move(aFlasher))
{
}

// Looks everything up before judging the result, so one run covers all the widgets. myFoundFlag is
// set only at the very end: a failed activation is tried afresh the next time, and until one
// succeeds Update and HandleEvent return early, which is why they can use the widget pointers
// without testing them.
bool TVNP_AssultBarHandler::Activate()
{
	if (myFoundFlag)
		return true;
	bool foundFlag = true;
	char name[32];
	for (s32 i = 0; i < ourNumItems; ++i)
	{
		std::snprintf(name, sizeof(name), "myPlate_Arrow%d", i);
		TVNP_FindScreenWidget(myGui, name, myArrows[i], foundFlag);
		std::snprintf(name, sizeof(name), "myPlate_Flag%d", i);
		TVNP_FindScreenWidget(myGui, name, myFlags[i], foundFlag);
		std::snprintf(name, sizeof(name), "myPlate_Overlay%d", i);
		TVNP_FindScreenWidget(myGui, name, myOverlays[i], foundFlag);
		std::snprintf(name, sizeof(name), "myText_Time%d", i);
		TVNP_FindScreenWidget(myGui, name, myTimes[i], foundFlag);
	}
	TVNP_FindScreenWidget(myGui, "myPlate_Background", myBackground, foundFlag);
	TVNP_FindScreenWidget(myGui, "myPlate_Border", myBorder, foundFlag);
	TVNP_FindScreenWidget(myGui, "myPlate_RoundTime", myRoundTimePlate, foundFlag);
	TVNP_FindScreenWidget(myGui, "myText_RoundTime", myRoundTime, foundFlag);
	if (!foundFlag)
		return false;
	for (s32 i = 0; i < ourNumItems; ++i)
	{
		// HandleEvent matches events against the ids of arrows and flags only, so just these two
		// kinds are asked to report hovering.
		myArrows[i]->myReportHoverFlag = true;
		myFlags[i]->myReportHoverFlag = true;
	}
	const Ice* settings = Ice::GetMember(myData, "myPlayState.myPlayer.myTangibleUI.myAssultBar", Ice::FAIL_SILENT);
	auto text = [settings](const char* aMember) {
		const char* value = Ice::GetMemberValue(settings, aMember, Ice::FAIL_SILENT);
		// A std::string must not be built from a null pointer, so a missing member becomes an
		// empty name.
		return std::string(value ? value : "");
	};
	myInstantWinPrefab = text("myInstantWinPrefab");
	myDefendArrowPrefab = text("myDefendArrowPrefab");
	myAttackArrowPrefab = text("myAttackArrowPrefab");
	myDisabledFlagPrefab = text("myDisabledFlagPrefab");
	myFlashSpeed = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myFlashSpeed", settings);
	for (s32 i = 0; i < 10; ++i)
		myToolTips[i] = PLP_LocText(settings, locToolTipNames[i]);
	myFoundFlag = true;
	return true;
}

// Gives Update and HandleEvent one common mapping from command points to items. An item is the
// point's order number less the smallest one, so orders 3, 4 and 5 fill items 0, 1 and 2 whatever
// their sequence in the list.
TVNP_AssultBarHandler::Layout TVNP_AssultBarHandler::PrivLayout(const TVNP_RoundFacts& someFacts, bool aTooltipFlag) const
{
	Layout layout;
	for (s32& point : layout.myPoints)
		point = -1;
	const s32 count = s32(someFacts.myPoints.size());
	layout.myCount = count < ourNumItems ? count : ourNumItems;
	// With no points this start value is never used, since the loop that subtracts it does not
	// run.
	s32 smallest = INT_MAX;
	for (const TVNP_RoundPoint& point : someFacts.myPoints)
		smallest = point.myOrder < smallest ? point.myOrder : smallest;
	for (s32 i = 0; i < count; ++i)
	{
		// Subtracted in 64 bits, because two order numbers far apart could overflow 32 bits.
		const s64 position = s64(someFacts.myPoints[size_t(i)].myOrder) - smallest;
		// One point a position, and no more positions than items.
		if (position < 0 || position >= layout.myCount || layout.myPoints[position] >= 0)
			continue;
		// The first point in the list keeps a position. Orders 1, 2 and 2 fill items 0 and 1 and
		// leave item 2 at -1; with orders 1, 2 and 5 the last would be position 4 of 3 and is left
		// out.
		layout.myPoints[position] = i;
		if (someFacts.myPoints[size_t(i)].myActiveFlag)
			layout.myCurrent = s32(position);
	}
	// Among several active points the last in list order counts.
	for (s32 i = count - 1; i >= 0; --i)
	{
		if (!someFacts.myPoints[size_t(i)].myActiveFlag)
			continue;
		// An active point that got no item is passed over, and the search goes on with the one
		// before it in the list.
		for (s32 v = 0; v < layout.myCount; ++v)
			if (layout.myPoints[v] == i)
			{
				layout.myCurrent = v;
				// Ends the outer loop as well, since the break leaves only the inner one.
				i = -1;
				break;
			}
	}
	layout.myNoActiveFlag = layout.myCurrent < 0;
	// The strip shows the deciding marks in states 2 and 3, the tooltips speak of them in state 3
	// only. In state 2 a hovered item therefore gets its ordinary text.
	const bool pointsFlag = aTooltipFlag ? someFacts.myState == 3 : (someFacts.myState == 2 || someFacts.myState == 3);
	layout.myDecidingFlag = pointsFlag;
	if (pointsFlag)
	{
		// Three first-round times make item 1 the time point and item 2 the instant point. One
		// time gives -1 and 0, so no item carries a time; an empty list gives -2 and -1, which
		// puts every item behind the instant point.
		const s32 l1 = s32(someFacts.myRound1Times.size());
		layout.myTimePoint = l1 - 2;
		layout.myInstantPoint = l1 - 1;
	}
	return layout;
}

bool TVNP_AssultBarHandler::Update()
{
	if (!myFoundFlag)
		return true;
	TVNP_RoundFacts facts;
	if (mySource)
		mySource(facts);
	const Layout layout = PrivLayout(facts, false);
	const s32 n = layout.myCount;
	// 1. The layout, centred.
	const f32 a = myArrows[0]->myWidth;
	const f32 f = myFlags[0]->myWidth;
	const f32 s = a + f;
	// The strip is n pairs of arrow and flag with one arrow's width as margin at each end, centred
	// on 0.5. With a = 0.02, f = 0.03 and n = 4 the total is 0.24 and x0 is 0.40: the plates run
	// from 0.38 to 0.62, the first arrow stands at 0.40 and the last flag ends at 0.60.
	const f32 total = 2.0f * a + f32(n) * s;
	const f32 x0 = a + (0.5f - total / 2.0f);
	for (s32 v = 0; v < ourNumItems; ++v)
	{
		myArrows[v]->SetPositionRaw(x0 + f32(v) * s, myArrows[v]->myY);
		for (QG_Widget* widget : { myFlags[v], myOverlays[v], static_cast<QG_Widget*>(myTimes[v]) })
			widget->SetPositionRaw(a + x0 + f32(v) * s, widget->myY);
	}
	for (QG_Widget* plate : { myBackground, myBorder })
	{
		plate->SetPositionRaw(x0 - a, plate->myY);
		plate->SetWidthRaw(total);
	}
	const bool hasInstantFlag = layout.myDecidingFlag;
	const std::string& arrowPrefab = facts.IsAttackingNow() ? myAttackArrowPrefab : myDefendArrowPrefab;
	const s32 l1 = s32(facts.myRound1Times.size());
	// Any value but 2 counts as side 1, which keeps 3 - localSide and the prefab index below
	// within their two values.
	const s32 localSide = facts.myLocalSide == 2 ? 2 : 1;
	for (s32 v = 0; v < ourNumItems; ++v)
	{
		// Items past the count and items without a point both end up as -1 and are hidden whole.
		const s32 index = v < n ? layout.myPoints[v] : -1;
		if (index < 0)
		{
			for (QG_Widget* widget : { myArrows[v], myFlags[v], myOverlays[v], static_cast<QG_Widget*>(myTimes[v]) })
				locShow(widget, QG_Widget::STATE_HIDDEN);
			continue;
		}
		const TVNP_RoundPoint& point = facts.myPoints[size_t(index)];
		// Hidden first, so the time shows only if the time-point branch below turns it on again in
		// this update.
		locShow(myTimes[v], QG_Widget::STATE_HIDDEN);
		// The owner's flag; an uncaptured point shows the side that holds it
		// for now (the defenders).
		s32 flagSide = point.myOwner == facts.myFirstTeam ? 1 : point.myOwner == facts.mySecondTeam ? 2 : 0;
		// A local player of side 2 who attacks gives 3 - 2 = 1, the defending side; one who
		// defends gives side 2 itself.
		if (flagSide == 0)
			flagSide = facts.IsDefendingNow() ? localSide : 3 - localSide;
		myFlags[v]->SetPrefab(facts.myFlagPrefabs[flagSide - 1].c_str());
		// Without an active item every item counts as before the current one.
		const bool beforeFlag = layout.myNoActiveFlag || v < layout.myCurrent;
		// Tested first, so an item behind the instant point is disabled even when it is the active
		// one. With the instant point at 1, items 2 and up take this branch.
		if (hasInstantFlag && v > layout.myInstantPoint)
		{
			myFlags[v]->SetPrefab(myDisabledFlagPrefab.c_str());
			locShow(myFlags[v], QG_Widget::STATE_DISABLED);
			locShow(myArrows[v], QG_Widget::STATE_HIDDEN);
		}
		else if (beforeFlag)
		{
			locShow(myFlags[v], QG_Widget::STATE_NORMAL);
			myArrows[v]->SetPrefab(arrowPrefab.c_str());
			locShow(myArrows[v], QG_Widget::STATE_DISABLED);
		}
		else if (v == layout.myCurrent)
		{
			locShow(myFlags[v], QG_Widget::STATE_NORMAL);
			myArrows[v]->SetPrefab(arrowPrefab.c_str());
			locShow(myArrows[v], QG_Widget::STATE_NORMAL);
			// The flasher is called only when the current item changes, not on each update. The
			// arrow that flashed before gets 0.1 seconds more to run out, the new one flashes
			// without end.
			if (v != myFlashingItem)
			{
				if (myFlasher && myFlashingItem >= 0)
					myFlasher(myArrows[myFlashingItem], 0.1f, myFlashSpeed);
				if (myFlasher)
					myFlasher(myArrows[v], 0.0f, myFlashSpeed);
				myFlashingItem = v;
			}
		}
		else
		{
			locShow(myFlags[v], QG_Widget::STATE_NORMAL);
			locShow(myArrows[v], QG_Widget::STATE_HIDDEN);
		}
		if (v == layout.myTimePoint)
		{
			// When the list has one entry more than there are items, the instant point lies past
			// the strip and the time to beat is the clock itself. Otherwise it is the last
			// first-round time less the time already used: with 600 first, 240 last and the clock
			// at 500, 240 - (600 - 500) leaves 140.
			f32 m = 0.0f;
			if (l1 == n + 1)
				m = facts.myTimeValue;
			else if (l1 >= 1)
				m = f32(s32(facts.myRound1Times[size_t(l1 - 1)])) - (facts.myRound1Times[0] - facts.myTimeValue);
			char text[32];
			if (m > 0.0f)
			{
				std::snprintf(text, sizeof(text), "-%d:%02d", TVNP_Minutes(m), TVNP_Seconds(m));
				myTimes[v]->SetText(locWide(text).c_str());
				locShow(myTimes[v], QG_Widget::STATE_NORMAL);
			}
			else if (!beforeFlag)
			{
				// Once the time is used up, an item at or after the current one stays at zero,
				// while one before it shows no time.
				myTimes[v]->SetText(u"-0:00");
				locShow(myTimes[v], QG_Widget::STATE_NORMAL);
			}
		}
		if (v == layout.myInstantPoint)
		{
			myOverlays[v]->SetPrefab(myInstantWinPrefab.c_str());
			locShow(myOverlays[v], QG_Widget::STATE_NORMAL);
		}
		else
			locShow(myOverlays[v], QG_Widget::STATE_HIDDEN);
	}
	char clock[32];
	std::snprintf(clock, sizeof(clock), "%d:%02d", TVNP_Minutes(facts.myTimeValue), TVNP_Seconds(facts.myTimeValue));
	myRoundTime->SetText(locWide(clock).c_str());
	return true;
}

// Builds facts and layout anew instead of keeping those of the last Update, so the tooltip tells
// the state at the moment of the event. Events from other widgets fall through the loop without
// effect.
bool TVNP_AssultBarHandler::HandleEvent(QG_Event& anEvent)
{
	if (!myFoundFlag || !myCursor)
		return true;
	TVNP_RoundFacts facts;
	if (mySource)
		mySource(facts);
	const Layout layout = PrivLayout(facts, true);
	for (s32 i = 0; i < layout.myCount; ++i)
	{
		if (anEvent.myWidgetId != myFlags[i]->GetId() && anEvent.myWidgetId != myArrows[i]->GetId())
			continue;
		if (layout.myPoints[i] < 0)
			return true;
		const TVNP_RoundPoint& point = facts.myPoints[size_t(layout.myPoints[i])];
		// An unowned point is never the player's own, even while the local team is 0 too.
		const bool ownFlag = point.myOwner != 0 && point.myOwner == facts.myLocalTeam;
		const bool beforeFlag = layout.myNoActiveFlag || i < layout.myCurrent;
		std::u16string text;
		if (layout.myDecidingFlag && i > layout.myInstantPoint)
			text = myToolTips[TIP_DISABLED];
		else if (beforeFlag)
			text = myToolTips[ownFlag ? TIP_TAKEN : TIP_FALLEN];
		else if (i == layout.myCurrent)
			text = myToolTips[TIP_CONTESTED];
		else
			text = myToolTips[ownFlag ? TIP_FRIENDLY_UNCAPTURED : TIP_ENEMY_UNCAPTURED];
		// The two deciding tests come after the general choice and replace its text. The time text
		// gives way on an item already passed, whereas the instant text applies wherever its item
		// stands.
		if (layout.myDecidingFlag && i == layout.myTimePoint && !beforeFlag)
			text = myToolTips[ownFlag ? TIP_TIME_TO_HOLD : TIP_TIME_TO_WIN];
		if (layout.myDecidingFlag && i == layout.myInstantPoint)
			text = myToolTips[ownFlag ? TIP_INSTANT_LOOSE : TIP_INSTANT_WIN];
		if (QG_ToolTipInfo* info = myCursor->GetToolTipInfo())
			info->SetTexts(point.myName.c_str(), text.c_str(), nullptr);
		return true;
	}
	return true;
}
