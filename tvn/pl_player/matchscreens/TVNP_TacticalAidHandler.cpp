/*
 * Runs the tactical-aid menu on a fixed table of slots, a button-to-slot map for the current tab,
 * and one selected button. Presses, shortcut keys and the game's calls all end in SelectLevel,
 * which sets the choice, and PrivBeginPlacement, which hands the aid to the UI handler.
 * UsePlacement then pays for each placement, and the cooldown starts on the game's answer or when
 * a partly placed choice is dropped. SetCategory rebuilds the button map and must run after the
 * slot table changes. Update only draws the state; it does not make an aid ready.
 */
#include "TVNP_TacticalAidHandler.h"

#include "PLCO_ControllerOptions.h"
#include "PLCO_IGame.h"
#include "PLCO_SupportThing.h"
#include "PLP_Cursor.h"
#include "PLP_HudInput.h"
#include "PLP_TextFormat.h"
#include "PLP_UIHandler.h"
#include "TVNO_SupportManager.h"
#include "TVNP_SupportMarkerContainer.h"

#include "Ice.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QC_StrConvert.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_ProgressBar.h"
#include "QG_TextLabel.h"
#include "QI_Input.h"
#include "QI_Time.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
	// The two press bits tell HandleEvent left from right. PrivPress sends the same bits for
	// shortcut keys, so keys and mouse share one path.
	constexpr u32 locAidLeftPress = QG_Event::FLAG_BUTTON_DOWN;
	constexpr u32 locAidRightPress = QG_Event::FLAG_BUTTON_DOWN << 1;
	constexpr const char* locAidMenu = "myPlayState.myPlayer.myTacticalAidMenu";

	// Null text, going in or coming out of the conversion, becomes an empty string. The result is
	// a copy because the converted buffer dies with this function.
	std::u16string locAidWide(const char* aText)
	{
		QC_Str<char16_t> wide;
		QC_Utf8ToWide(wide, aText ? aText : "");
		return wide.GetText() ? wide.GetText() : u"";
	}

	// aFormat must take one %s followed by one floating-point value, in that order. The formatted
	// line is cut at 255 bytes.
	std::u16string locAidFormat(const char* aFormat, const std::u16string& aCaption, f32 aValue)
	{
		QC_Str<char> caption;
		QC_WideToUtf8(caption, aCaption.c_str());
		char line[256];
		std::snprintf(line, sizeof(line), aFormat, caption.GetText() ? caption.GetText() : "", double(aValue));
		return locAidWide(line);
	}

	void locAidState(QG_Widget* aWidget, s32 aState)
	{
		if (aWidget)
			aWidget->SetState(aState);
	}

	// Clamped to 0.001 .. 1 of the recharge done, in percent.
	f32 locAidRechargePercent(f32 aDuration, f32 aRemaining)
	{
		// With a duration of 60 and 45 seconds remaining this gives 100 * 15 / 60 = 25. An overdue
		// aid has a negative remainder and stops at 100, while one that has just started shows
		// 0.1. aDuration must not be zero; PrivUpdateButton hides the bar for such aids before it
		// gets here.
		return 100.0f * std::clamp((aDuration - aRemaining) / aDuration, 0.001f, 1.0f);
	}
}

TVNP_TacticalAidHandler::TVNP_TacticalAidHandler(QG_Manager* aManager, const Links& someLinks)
	: QG_ShortcutHandler(aManager, ourGuiName)
	, myLinks(someLinks)
{
	// The map has no initializer in the class, so it is filled here; -1 means that the button
	// shows no slot.
	for (s32& slot : myButtonSlots)
		slot = -1;
	// This points into the data tree of the links, which therefore has to outlive the handler. A
	// missing entry gives no tooltips by reference, only literal ones.
	myToolTips = Ice::GetMember(myLinks.myData, "myPlayState.myPlayer.myToolTips", Ice::FAIL_SILENT);
}

TVNP_TacticalAidHandler::~TVNP_TacticalAidHandler() = default;

// ---------------------------------------------------------------------------
// What the screen reads

const PLCO_SupportThing* TVNP_TacticalAidHandler::PrivThing(u32 anId) const
{
	// A hook replaces the support manager completely: when it returns null, the manager is not
	// asked as well.
	if (myLinks.myThingById)
		return myLinks.myThingById(anId);
	const TVNO_SupportManager* manager = TVNO_SupportManager::GetInstance();
	return manager ? manager->FindSupportThingById(anId) : nullptr;
}

const PLCO_SupportThing* TVNP_TacticalAidHandler::PrivThingOfTeam(s32 aNumber) const
{
	const s32 team = PrivTeam();
	if (myLinks.myThingOfTeam)
		return myLinks.myThingOfTeam(team, aNumber);
	const TVNO_SupportManager* manager = TVNO_SupportManager::GetInstance();
	return manager ? manager->GetSupportThingForTeam(team, aNumber) : nullptr;
}

s32 TVNP_TacticalAidHandler::PrivTeam() const
{
	// Without the hook the team is 0; PrivRole falls back to 0 in the same way.
	return myLinks.myTeam ? myLinks.myTeam() : 0;
}

u32 TVNP_TacticalAidHandler::PrivRole() const
{
	return myLinks.myRole ? myLinks.myRole() : 0;
}

bool TVNP_TacticalAidHandler::PrivReplaying() const
{
	return myLinks.myIsReplaying && myLinks.myIsReplaying();
}

f32 TVNP_TacticalAidHandler::GetRechargeFactor() const
{
	return myLinks.myRechargeFactor ? myLinks.myRechargeFactor() : 1.0f;
}

f32 TVNP_TacticalAidHandler::PrivBasePrice(const PLCO_SupportThing& aThing) const
{
	return aThing.GetLevelValue(0, PrivRole());
}

f32 TVNP_TacticalAidHandler::GetLevelPrice(const PLCO_SupportThing& aThing, s32 aLevel) const
{
	const u32 role = PrivRole();
	f32 price = 0.0f;
	// Sums the prices of all placements up to aLevel. With level values 100, 150 and 200, level 0
	// costs 100, level 1 costs 250 and level 2 costs 450. A level above the last is treated as the
	// last, and a negative one costs 0.
	for (s32 i = 0; i <= std::min(aLevel, s32(NUM_LEVELS) - 1); ++i)
		price += aThing.GetLevelValue(i, role);
	return price;
}

f32 TVNP_TacticalAidHandler::GetRefundAllowance(const PLCO_SupportThing& aThing, s32 aLevel) const
{
	const u32 role = PrivRole();
	const f32 first = aThing.GetLevelValue(0, role);
	f32 allowance = 0.0f;
	// With level values 100, 80 and 60, aLevel 2 gives max(20, 40) = 40; rising prices give 0.
	// aLevel is not clamped here, unlike in GetLevelPrice, so callers must pass a valid level.
	for (s32 i = 1; i <= aLevel; ++i)
		allowance = std::max(allowance, first - aThing.GetLevelValue(i, role));
	return allowance;
}

bool TVNP_TacticalAidHandler::PrivAffordable(const TVNP_TacticalAidSlot& aSlot, const PLCO_SupportThing& aThing, s32 aLevel) const
{
	// A recharging aid counts as unaffordable whatever the points, so its buttons are drawn
	// disabled as well.
	return aSlot.myReadyFlag && GetLevelPrice(aThing, aLevel) <= myPoints;
}

TVNP_TacticalAidSlot* TVNP_TacticalAidHandler::PrivButtonSlot(s32 aButton) const
{
	// Goes from button to slot through the current tab's map. The result is null for -1, for a
	// button beyond the visible ones, and for a slot emptied since the map was built, so every
	// caller has to check it.
	const s32 slot = GetButtonSlot(aButton);
	return slot >= 0 && aButton < myVisibleButtons ? mySlots[slot].get() : nullptr;
}

const TVNP_TacticalAidHandler::ButtonWidgets& TVNP_TacticalAidHandler::PrivButtonWidgets(s32 aButton) const
{
	// Callers get a reference, so an index out of range needs an object that lives on. This shared
	// one has only null widgets, which lets the getters return null without a range check of their
	// own.
	static const ButtonWidgets none;
	return aButton >= 0 && aButton < NUM_BUTTONS ? myButtons[aButton] : none;
}

QG_Button* TVNP_TacticalAidHandler::GetLevelButton(s32 aButton, s32 aLevel) const
{
	return aLevel >= 0 && aLevel < NUM_LEVELS ? PrivButtonWidgets(aButton).myLevels[aLevel] : nullptr;
}

QG_TextLabel* TVNP_TacticalAidHandler::GetLevelText(s32 aButton, s32 aLevel) const
{
	return aLevel >= 0 && aLevel < NUM_LEVELS ? PrivButtonWidgets(aButton).myTexts[aLevel] : nullptr;
}

QG_Button* TVNP_TacticalAidHandler::GetCategoryButton(s32 aCategory) const
{
	return aCategory >= 0 && aCategory < NUM_CATEGORIES ? myCategoryButtons[aCategory] : nullptr;
}

// ---------------------------------------------------------------------------
// Opening and the widgets

bool TVNP_TacticalAidHandler::CanOpen() const
{
	// An empty myMayOpen hook counts as permission; an empty replay hook counts as no replay.
	if (PrivReplaying() || (myLinks.myMayOpen && !myLinks.myMayOpen()))
		return false;
	for (const char* gui : { "SelectTeam", "SelectRole" })
	{
		if (myManager && myManager->FindActiveGui(s32(QC_HashString(gui))))
			return false;
	}
	return true;
}

bool TVNP_TacticalAidHandler::Activate()
{
	if (!CanOpen())
		return false;
	// The widgets are looked up at the first opening only. The flag is set after a complete
	// lookup, so a failed one is repeated at the next opening. Later openings keep the tab that
	// was last shown.
	if (!myWidgetsFoundFlag)
	{
		if (!PrivSetupButtons())
			return false;
		myWidgetsFoundFlag = true;
		SetCategory(0);
	}
	myPlacementStartedFlag = false;
	PLP_UIHandler* ui = PLP_UIHandler::GetInstance();
	// The order mode and cursor are restored only if the UI handler is still aiming an aid. The
	// choice is dropped in either case, so the menu opens with nothing selected.
	PrivEndPlacement(ui && ui->IsTacticalAidTargeting());
	PrivClearUiPlacement();
	(void)Update();
	if (myLinks.myGame)
		(void)myLinks.myGame->PlayerAction(myLinks.myPlayer, ACTION_MENU_OPENED);
	return true;
}

void TVNP_TacticalAidHandler::PrivReadTexts()
{
	const Ice* menu = Ice::GetMember(myLinks.myData, locAidMenu, Ice::FAIL_SILENT);
	myPriceText = PLP_LocText(menu, "myPrice");
	myDeploymentText = PLP_LocText(menu, "myDeploymentTime");
	myRechargeText = PLP_LocText(menu, "myRechargeTime");
	char name[48];
	for (s32 i = 0; i < NUM_LEVELS; ++i)
	{
		// The names in the data count from 1 while levels count from 0: level 0 reads
		// myPlacementCount1.
		std::snprintf(name, sizeof(name), "myPlacementCount%d", i + 1);
		myPlacementTexts[i] = PLP_LocText(menu, name);
	}
}

bool TVNP_TacticalAidHandler::PrivSetupButtons()
{
	if (!myGui)
		return false;
	PrivReadTexts();
	const Ice* menu = Ice::GetMember(myLinks.myData, locAidMenu, Ice::FAIL_SILENT);
	bool foundFlag = true;
	char name[48];
	// Looks up whatever name the shared buffer holds at that moment, so each call needs its
	// snprintf directly before it. A miss only clears foundFlag and the search goes on, so one
	// attempt logs every missing widget.
	auto find = [this, &foundFlag, &name]<typename T>(T*& aWidget) {
		aWidget = myGui->GetWidget<T>(name, true);
		if (!aWidget)
		{
			QC_ERROR("Failed to find widget '%s'", name);
			foundFlag = false;
		}
	};
	for (s32 i = 0; i < NUM_CATEGORIES; ++i)
	{
		std::snprintf(name, sizeof(name), "myButton_Category%d", i);
		find(myCategoryButtons[i]);
		std::snprintf(name, sizeof(name), "myPlate_Category%d", i);
		find(myCategoryPlates[i]);
		char member[48];
		std::snprintf(member, sizeof(member), "myCategoryTooltipRef%d", i);
		if (const char* tooltip = Ice::GetMemberValue(menu, member, Ice::FAIL_SILENT); tooltip && myCategoryButtons[i])
		{
			// A reference into the tooltips, or the text itself.
			if (Ice::GetMember(myToolTips, tooltip, Ice::FAIL_SILENT))
				myCategoryButtons[i]->SetToolTip(PLP_LocText(myToolTips, tooltip).c_str());
			else
				myCategoryButtons[i]->SetToolTip(locAidWide(tooltip).c_str());
		}
		std::snprintf(member, sizeof(member), "myCategoryPrefab%d", i);
		if (const char* prefab = Ice::GetMemberValue(menu, member, Ice::FAIL_SILENT); prefab && myCategoryPlates[i])
			myCategoryPlates[i]->SetPrefab(prefab);
		locAidState(myCategoryButtons[i], QG_Widget::STATE_NORMAL);
		locAidState(myCategoryPlates[i], QG_Widget::STATE_NORMAL);
	}
	for (s32 i = 0; i < NUM_BUTTONS; ++i)
	{
		ButtonWidgets& button = myButtons[i];
		std::snprintf(name, sizeof(name), "myPlate_ButtonBG%d", i);
		find(button.myBackground);
		std::snprintf(name, sizeof(name), "myButton_TA%d", i);
		find(button.myAid);
		std::snprintf(name, sizeof(name), "myPlate_TA%d", i);
		find(button.myPlate);
		std::snprintf(name, sizeof(name), "myProgress_TA%d", i);
		find(button.myBar);
		// HandleEvent builds the tooltip from events that carry no press, so the aid and level
		// buttons have to report hovering.
		if (button.myAid)
			button.myAid->myReportHoverFlag = true;
		for (s32 level = 0; level < NUM_LEVELS; ++level)
		{
			std::snprintf(name, sizeof(name), "myButton_TA%d_%d", i, level);
			find(button.myLevels[level]);
			if (button.myLevels[level])
				button.myLevels[level]->myReportHoverFlag = true;
			std::snprintf(name, sizeof(name), "myText_TA%d_%d", i, level);
			find(button.myTexts[level]);
		}
	}
	// Until this is set the count is 0, and CycleCategory and SelectCategoryByKey do nothing. That
	// also keeps the modulo in CycleCategory from dividing by zero.
	myCategoryCount = NUM_CATEGORIES;
	return foundFlag;
}

// ---------------------------------------------------------------------------
// The tabs

void TVNP_TacticalAidHandler::SetCategory(s32 aCategory)
{
	if (aCategory < 0 || aCategory > NUM_CATEGORIES)
		return;
	myCurrentCategory = aCategory;
	// The old choice has to end before the map below changes. PrivEndPlacement finds its slot
	// through the selected button, which would afterwards stand for another aid.
	PrivEndPlacement(false);
	PrivClearUiPlacement();
	s32 next = 0;
	for (s32 slot = 0; slot < NUM_SLOTS; ++slot)
	{
		// Only the three tabs have buttons: an aid of another category
		// (logged when its slot was made) is never shown.
		if (!mySlots[slot] || mySlots[slot]->myCategory != aCategory || aCategory >= NUM_CATEGORIES)
			continue;
		if (next >= NUM_BUTTONS)
		{
			QC_ERROR("TVNP_TacticalAidHandler::SetCategory(): Too many tactical aids in one category");
			continue;
		}
		// Buttons are filled without gaps, in slot order. If slots 2, 5 and 9 belong to the tab,
		// buttons 0, 1 and 2 map to them and myVisibleButtons becomes 3.
		myButtonSlots[next] = slot;
		PrivSetButtonState(myButtons[next], QG_Widget::STATE_NORMAL);
		++next;
	}
	myVisibleButtons = next;
	for (s32 i = next; i < NUM_BUTTONS; ++i)
	{
		// Unused buttons lose their slot and are hidden, so no press or shortcut can reach an aid
		// of the previous tab.
		myButtonSlots[i] = -1;
		PrivSetButtonState(myButtons[i], QG_Widget::STATE_HIDDEN);
	}
}

void TVNP_TacticalAidHandler::PrivSetButtonState(ButtonWidgets& aButton, s32 aState)
{
	// The casts give the list a single element type, which the range-for over a braced list needs.
	// Null widgets are skipped in locAidState.
	for (QG_Widget* widget : { static_cast<QG_Widget*>(aButton.myBackground), static_cast<QG_Widget*>(aButton.myAid),
			 aButton.myPlate, static_cast<QG_Widget*>(aButton.myBar) })
		locAidState(widget, aState);
	for (s32 level = 0; level < NUM_LEVELS; ++level)
	{
		locAidState(aButton.myLevels[level], aState);
		locAidState(aButton.myTexts[level], aState);
	}
}

void TVNP_TacticalAidHandler::PrivPress(QG_Widget* aWidget, u32 aFlags)
{
	if (!aWidget || !myManager)
		return;
	// Builds the event a real click would give and sends it through HandleEvent, so a key obeys
	// the same rules as the mouse, including the wait for a pending marker.
	QG_Event event(myManager, nullptr);
	event.SetGuiId(myGuiId);
	event.myWidgetId = aWidget->GetId();
	event.myFlags = aFlags;
	(void)HandleEvent(event);
}

void TVNP_TacticalAidHandler::SelectButtonByKey(s32 anIndex, bool aSecondaryFlag)
{
	// PrivUpdateButton disables aids that are recharging or too expensive, so their keys do
	// nothing. The key of an unused button is dropped later, because HandleEvent looks at visible
	// buttons only.
	QG_Button* button = GetAidButton(anIndex);
	if (!button || button->GetState() == QG_Widget::STATE_DISABLED)
		return;
	PrivPress(button, aSecondaryFlag ? locAidRightPress : locAidLeftPress);
}

void TVNP_TacticalAidHandler::CycleCategory(bool aBackwardsFlag)
{
	if (myCategoryCount <= 0)
		return;
	// One step back is taken as count - 1 steps forward, which keeps the modulo operand from going
	// negative. From tab 0 of 3, backwards gives (0 + 2) % 3 = 2.
	const s32 step = aBackwardsFlag ? myCategoryCount - 1 : 1;
	PrivPress(GetCategoryButton((myCurrentCategory + step) % myCategoryCount), locAidLeftPress);
}

void TVNP_TacticalAidHandler::SelectCategoryByKey(s32 anIndex)
{
	// Pressing the tab already shown would run SetCategory and drop the current choice, so its key
	// is ignored.
	if (anIndex == myCurrentCategory || myCategoryCount <= 0)
		return;
	// Clamped at both ends: a key below the first tab presses the first.
	PrivPress(GetCategoryButton(std::clamp(anIndex, 0, myCategoryCount - 1)), locAidLeftPress);
}

// ---------------------------------------------------------------------------
// The slots

std::unique_ptr<TVNP_TacticalAidSlot> TVNP_TacticalAidHandler::PrivNewSlot(const PLCO_SupportThing& aThing) const
{
	auto slot = std::make_unique<TVNP_TacticalAidSlot>();
	slot->mySupportThingId = aThing.GetNameHash();
	slot->myIconPrefab = aThing.GetGuiIconPrefab();
	slot->myBasePrice = PrivBasePrice(aThing);
	slot->myCategory = s32(aThing.GetCategory());
	// The ready time is set one full recharge ahead of now. It feeds the recharge bar only;
	// whether the aid can be used depends on myReadyFlag.
	slot->myReadyTime = QI_Time::ourCurrentTime + aThing.GetRechargeTime(GetRechargeFactor());
	return slot;
}

void TVNP_TacticalAidHandler::RebuildSlots(bool aRestrictedFlag)
{
	const u32 role = PrivRole();
	const s32 team = PrivTeam();
	for (s32 j = 0; j < NUM_SLOTS; ++j)
	{
		const PLCO_SupportThing* thing = PrivThingOfTeam(j);
		// The catalogue has no availability mark of its own: every thing
		// of the team is available.
		(void)aRestrictedFlag;
		// Slot j belongs to the team's j-th thing even when the role may not use it; the slot then
		// stays empty and later ones do not move up. StartUsingSupportThing relies on this
		// numbering.
		if (!thing || !thing->IsRoleAllowed(role) || thing->GetTeam() != team)
		{
			mySlots[j].reset();
			continue;
		}
		if (s32(thing->GetCategory()) < 0 || s32(thing->GetCategory()) >= s32(NUM_CATEGORIES))
			QC_ERROR("TVNP_TacticalAidHandler: tactical aid %u lies in category %d outside the tabs; not shown",
				thing->GetNameHash(), s32(thing->GetCategory()));
		// An existing slot is replaced, not updated, so its ready state, chosen level and ready
		// time start afresh.
		mySlots[j] = PrivNewSlot(*thing);
	}
	// Before the widgets are found there is nothing to map; the first Activate calls SetCategory
	// itself.
	if (myWidgetsFoundFlag)
		SetCategory(0);
}

void TVNP_TacticalAidHandler::AddSupportThing(u32 anId)
{
	const PLCO_SupportThing* thing = PrivThing(anId);
	if (!thing)
	{
		QC_ERROR("Support weapon id %u not found", anId);
		return;
	}
	// Takes the first empty slot. With all slots in use nothing is added, and an id that is
	// already present gets a second slot.
	for (std::unique_ptr<TVNP_TacticalAidSlot>& slot : mySlots)
	{
		if (slot)
			continue;
		slot = PrivNewSlot(*thing);
		// The game's additions show on the first tab.
		slot->myCategory = 0;
		break;
	}
	if (myWidgetsFoundFlag)
		SetCategory(0);
}

void TVNP_TacticalAidHandler::RemoveSupportThing(u32 anId)
{
	for (std::unique_ptr<TVNP_TacticalAidSlot>& slot : mySlots)
	{
		if (slot && slot->mySupportThingId == anId)
			slot.reset();
	}
	// The map still names the emptied slots, so it is rebuilt at once. This also returns the menu
	// to the first tab.
	if (myWidgetsFoundFlag)
		SetCategory(0);
}

void TVNP_TacticalAidHandler::Reset()
{
	// Must come before the map and slots are cleared, since the chosen slot is found through them.
	// An aid with some of its placements already made starts its cooldown here.
	PrivEndPlacement(true);
	if (myManager && myManager->FindActiveGui(myGuiId))
		(void)myManager->DeactivateGui(myGuiId);
	for (s32 i = 0; i < NUM_BUTTONS; ++i)
		myButtonSlots[i] = -1;
	for (std::unique_ptr<TVNP_TacticalAidSlot>& slot : mySlots)
		slot.reset();
	if (myWidgetsFoundFlag)
		SetCategory(0);
	else
		myVisibleButtons = 0;
}

bool TVNP_TacticalAidHandler::SetReadyTime(u32 anId, f32 aTime)
{
	for (std::unique_ptr<TVNP_TacticalAidSlot>& slot : mySlots)
	{
		if (slot && slot->mySupportThingId == anId)
		{
			slot->myReadyTime = aTime;
			return true;
		}
	}
	return false;
}

void TVNP_TacticalAidHandler::SetReady(u32 anId)
{
	for (std::unique_ptr<TVNP_TacticalAidSlot>& slot : mySlots)
	{
		if (slot && slot->mySupportThingId == anId)
		{
			// This is the only place that makes an aid ready again; reaching myReadyTime does not.
			// PrivUpdateButton hides the recharge bar once the flag is set.
			slot->myReadyFlag = true;
			slot->myPlacedFlag = false;
			return;
		}
	}
}

void TVNP_TacticalAidHandler::ShiftReadyTimes(f32 aSeconds)
{
	for (std::unique_ptr<TVNP_TacticalAidSlot>& slot : mySlots)
	{
		// Only things that can still be looked up and belong to the player's current team are
		// shifted.
		const PLCO_SupportThing* thing = slot ? PrivThing(slot->mySupportThingId) : nullptr;
		if (thing && thing->GetTeam() == PrivTeam())
			slot->myReadyTime += aSeconds;
	}
}

const PLCO_SupportThing* TVNP_TacticalAidHandler::FindOwnSupportThing(u32 anId) const
{
	for (const std::unique_ptr<TVNP_TacticalAidSlot>& slot : mySlots)
	{
		if (slot && slot->mySupportThingId == anId)
			return PrivThing(anId);
	}
	return nullptr;
}

s32 TVNP_TacticalAidHandler::CountAffordable() const
{
	const u32 role = PrivRole();
	s32 count = 0;
	for (const std::unique_ptr<TVNP_TacticalAidSlot>& slot : mySlots)
	{
		const PLCO_SupportThing* thing = slot ? PrivThing(slot->mySupportThingId) : nullptr;
		// Both sides are cut to whole points before comparing: a price of 100.4 counts as
		// affordable with 100 points here, while PrivAffordable, which compares the exact values,
		// refuses it.
		if (thing && slot->myReadyFlag && thing->IsRoleAllowed(role) && s32(GetLevelPrice(*thing, 0)) <= s32(myPoints))
			++count;
	}
	return count;
}

// ---------------------------------------------------------------------------
// Choosing and placing

void TVNP_TacticalAidHandler::PrivClearUiPlacement()
{
	if (PLP_UIHandler* ui = PLP_UIHandler::GetInstance())
		ui->SetTacticalAidTargeting(false);
}

void TVNP_TacticalAidHandler::SelectLevel(s32 aButton, s32 aLevel, f32 anExtraPoints)
{
	PLP_UIHandler* ui = PLP_UIHandler::GetInstance();
	if (ui && !PrivReplaying())
		ui->ForceOrderMode(PLP_UIHandler::ORDER_NONE);
	TVNP_TacticalAidSlot* slot = aButton >= 0 ? PrivButtonSlot(aButton) : nullptr;
	const PLCO_SupportThing* thing = slot ? PrivThing(slot->mySupportThingId) : nullptr;
	// A negative level or button is how callers clear the choice: the placement ends, the order
	// mode is restored and nothing stays selected.
	if (!slot || !thing || aLevel < 0)
	{
		PrivEndPlacement(true);
		mySelectedButton = -1;
		PrivClearUiPlacement();
		return;
	}
	const s32 requested = std::min(aLevel, s32(NUM_LEVELS) - 1);
	s32 level = requested;
	// Walks down from the requested level to the highest one the points cover. With level values
	// 100, 150 and 200 and 300 points, a request for level 2 (450) settles on level 1 (250). If no
	// level fits, the requested one is kept.
	for (s32 n = requested; n >= 0; --n)
	{
		if (GetLevelPrice(*thing, n) <= myPoints + anExtraPoints)
		{
			level = n;
			break;
		}
	}
	// An aid that is not ready leaves the previous choice standing, so callers compare
	// mySelectedButton with their own button before recording a level.
	if (!slot->myReadyFlag)
		return;
	// Only the selected slot may carry a level above 0, so the slot chosen before gives up its
	// own.
	if (TVNP_TacticalAidSlot* previous = PrivButtonSlot(mySelectedButton); previous && previous != slot)
		previous->myLevel = 0;
	mySelectedButton = aButton;
	slot->myLevel = level;
}

void TVNP_TacticalAidHandler::PrivBeginPlacement()
{
	TVNP_TacticalAidSlot* slot = PrivButtonSlot(mySelectedButton);
	PLP_UIHandler* ui = PLP_UIHandler::GetInstance();
	// After a cleared choice there is no selected slot and this returns, which is why callers may
	// call it after SelectLevel whatever the outcome.
	if (!slot || !ui)
		return;
	ui->BeginTacticalAidPlacement(slot->mySupportThingId);
	// The mark records that there is something to undo; PrivEndPlacement restores the order mode,
	// cursor and update flags only while it is set.
	ui->SetTacticalAidPlacementMark(true);
	myPlacementStartedFlag = true;
	if (myManager)
	{
		// Only this menu and the minimap stay in use while the aid is placed.
		myManager->SetGuiUpdateFlags();
		(void)myManager->ResetGuiUpdateFlag(myGuiId);
		(void)myManager->ResetGuiUpdateFlag(s32(QC_HashString("MiniMap")));
	}
}

void TVNP_TacticalAidHandler::PrivStartCooldown(TVNP_TacticalAidSlot& aSlot, const PLCO_SupportThing& aThing, u32 anId)
{
	// Readiness is taken away before the game is told, so the aid cannot be chosen again until
	// SetReady. anId goes to the game as given and may differ from the id in the slot.
	aSlot.myReadyFlag = false;
	aSlot.myPlacedFlag = false;
	aSlot.myReadyTime = QI_Time::ourCurrentTime + aThing.GetRechargeTime(GetRechargeFactor());
	if (myLinks.myGame)
		(void)myLinks.myGame->StartSupportThingCooldown(myLinks.myPlayer, anId);
}

void TVNP_TacticalAidHandler::PrivEndPlacement(bool aRestoreFlag)
{
	PLP_UIHandler* ui = PLP_UIHandler::GetInstance();
	// Clearing the mark inside this block makes repeated calls harmless: the second finds nothing
	// to restore. A locked cursor keeps its shape.
	if (aRestoreFlag && ui && ui->HasTacticalAidPlacementMark())
	{
		if (!PrivReplaying())
			ui->ForceOrderMode(PLP_UIHandler::ORDER_NONE);
		ui->ClearOrderMode();
		ui->SetTacticalAidPlacementMark(false);
		if (myManager)
			myManager->ResetGuiUpdateFlags();
		if (PLP_Cursor* cursor = PLP_Cursor::GetInstance(); cursor && !cursor->IsLocked())
			cursor->SetCursor(-1, PLP_Cursor::KIND_STANDARD, true);
	}
	TVNP_TacticalAidSlot* slot = PrivButtonSlot(mySelectedButton);
	const PLCO_SupportThing* thing = slot ? PrivThing(slot->mySupportThingId) : nullptr;
	// myPlacedFlag together with myReadyFlag means that some placements were made and the rest are
	// being given up, so the recharge starts now. After a complete series UsePlacement has cleared
	// both flags, and the cooldown waits for OnSupportThingUsed.
	if (slot && thing && slot->myReadyFlag && slot->myPlacedFlag)
		PrivStartCooldown(*slot, *thing, slot->mySupportThingId);
	if (slot)
	{
		slot->myLevel = 0;
		slot->myPlacedFlag = false;
	}
	mySelectedButton = -1;
}

bool TVNP_TacticalAidHandler::UsePlacement(u32 anId, const QC_Vector3f& aPosition, const QC_Vector3f& aDirection)
{
	const PLCO_SupportThing* thing = PrivThing(anId);
	if (TVNP_SupportMarkerContainer* markers = PrivMarkers(); thing && markers)
	{
		// The marker appears before the choice is checked, so it shows even when this returns
		// false. The pending flag then holds back menu presses until the game answers with used or
		// not used.
		markers->ReplaceCurrentMarker(*thing, myLinks.mySlot ? myLinks.mySlot() : 0u, aPosition, aDirection);
		myMarkerPendingFlag = true;
	}
	TVNP_TacticalAidSlot* slot = PrivButtonSlot(mySelectedButton);
	if (!thing || !slot || slot->mySupportThingId != anId)
		return false;
	const u32 role = PrivRole();
	const s32 chosen = slot->myLevel;
	const s32 selected = slot->mySelectedLevel;
	if (chosen > 0)
	{
		slot->myPlacedFlag = true;
		// mySelectedLevel stays at the level first chosen while myLevel counts down, so their
		// difference is the number of placements already paid. With level values 100, 150 and 200,
		// 450 points and level 2 chosen, the three calls charge 100, 150 and 200 and end at 0.
		myPoints = std::max(0.0f, myPoints - thing->GetLevelValue(selected - chosen, role));
		const s32 button = mySelectedButton;
		// Selects the next lower level for the remaining placements. The allowance is added to the
		// points for the affordability check only; it is not credited to the player.
		SelectLevel(button, chosen - 1, GetRefundAllowance(*thing, chosen - 1));
		PrivBeginPlacement();
		return true;
	}
	// Both flags go before PrivEndPlacement, which would otherwise start the cooldown itself
	// before the game has accepted the last placement.
	slot->myPlacedFlag = false;
	myPoints = std::max(0.0f, myPoints - thing->GetLevelValue(selected, role));
	slot->mySelectedLevel = 0;
	slot->myReadyFlag = false;
	PrivEndPlacement(true);
	return true;
}

void TVNP_TacticalAidHandler::OnSupportThingUsed(u32 anId)
{
	if (TVNP_SupportMarkerContainer* markers = PrivMarkers(); markers && myMarkerPendingFlag)
		markers->RemoveCurrentMarker();
	myMarkerPendingFlag = false;
	// An answer to one of several placements leaves the choice standing;
	// the answer to the last one starts the recharge.
	if (mySelectedButton >= 0)
		return;
	// Reached only with no choice standing, so the aid is searched by id among the buttons of the
	// current tab. The first match starts its cooldown.
	for (s32 i = 0; i < myVisibleButtons; ++i)
	{
		TVNP_TacticalAidSlot* slot = PrivButtonSlot(i);
		const PLCO_SupportThing* thing = slot && slot->mySupportThingId == anId ? PrivThing(anId) : nullptr;
		if (!thing)
			continue;
		PLP_UIHandler* ui = PLP_UIHandler::GetInstance();
		PrivStartCooldown(*slot, *thing, ui && ui->GetTacticalAidId() ? ui->GetTacticalAidId() : anId);
		break;
	}
	PrivEndPlacement(true);
	PrivClearUiPlacement();
}

void TVNP_TacticalAidHandler::OnSupportThingNotUsed(u32 anId)
{
	if (TVNP_SupportMarkerContainer* markers = PrivMarkers(); markers && myMarkerPendingFlag)
		markers->RemoveCurrentMarker();
	myMarkerPendingFlag = false;
	// A refused use makes the aid ready again at once. The points taken in UsePlacement are not
	// returned here.
	SetReady(anId);
}

bool TVNP_TacticalAidHandler::StartUsingSupportThing(u32 anId)
{
	s32 index = -1;
	const PLCO_SupportThing* thing = nullptr;
	for (s32 j = 0; j < NUM_SLOTS && index < 0; ++j)
	{
		// The number in the team's catalogue doubles as the slot index, as laid out by
		// RebuildSlots.
		const PLCO_SupportThing* candidate = PrivThingOfTeam(j);
		if (candidate && candidate->GetNameHash() == anId)
		{
			index = j;
			thing = candidate;
		}
	}
	if (!thing)
	{
		QC_ERROR("Support weapon id %u not found", anId);
		return false;
	}
	TVNP_TacticalAidSlot* slot = mySlots[index].get();
	if (!thing->IsRoleAllowed(PrivRole()) || thing->GetTeam() != PrivTeam() || !slot || !slot->myReadyFlag
		|| PrivBasePrice(*thing) > myPoints || slot->myCategory < 0 || slot->myCategory >= NUM_CATEGORIES)
		return false;
	// A closed menu is opened first, because the buttons have to be mapped before one can be
	// selected.
	if (myManager && !myManager->FindActiveGui(myGuiId) && !myManager->ActivateGui(myGuiId, 0))
		return false;
	if (!myWidgetsFoundFlag)
		return false;
	SetCategory(slot->myCategory);
	slot->myLevel = 0;
	slot->mySelectedLevel = 0;
	for (s32 i = 0; i < myVisibleButtons; ++i)
	{
		// SetCategory has just filled the map, so the button showing this slot can be searched
		// for. An aid that got no button in its tab is not found, and the call fails.
		if (myButtonSlots[i] == index)
		{
			SelectLevel(i, 0, 0.0f);
			PrivBeginPlacement();
			return true;
		}
	}
	return false;
}

// ---------------------------------------------------------------------------
// Events and the frame

void TVNP_TacticalAidHandler::PrivShowTooltip(s32 aButton, const PLCO_SupportThing& aThing, s32 aLevel)
{
	QG_Button* button = GetAidButton(aButton);
	if (!button)
		return;
	const s32 level = std::clamp(aLevel, 0, s32(NUM_LEVELS) - 1);
	std::u16string text = aThing.GetGuiName() ? std::u16string(aThing.GetGuiName()) : u"";
	text += u" - " + myPlacementTexts[level];
	text += u"\n" + locAidFormat("%s %.0f", myPriceText, GetLevelPrice(aThing, level));
	text += u"\n" + locAidFormat("%s %.0f", myDeploymentText, aThing.GetTimeBeforeActivation());
	text += u"\n" + locAidFormat("%s %.0f", myRechargeText, aThing.GetRechargeTime(GetRechargeFactor()));
	if (myLinks.myKeys)
	{
		// The button index is added to the first key action: button 3 looks up action 28 + 3 = 31.
		// If several inputs are bound, the last is named, and only if it is a button input.
		const PLCO_ControllerOptions::Mapping* mapping = myLinks.myKeys->FindMapping(FIRST_KEY_ACTION + aButton);
		if (mapping && mapping->myInputCount > 0)
		{
			const PLCO_ControllerOptions::Input& input = mapping->myInputs[mapping->myInputCount - 1];
			if (input.myKind == PLCO_ControllerOptions::KIND_BUTTON_DOWN || input.myKind == PLCO_ControllerOptions::KIND_BUTTON_UP)
				text += u" (" + locAidWide(QI_Input::GetKeyName(input.myInput)) + u")";
		}
	}
	button->SetToolTip(text.c_str());
	for (QG_Button* levelButton : myButtons[aButton].myLevels)
	{
		if (levelButton)
			levelButton->SetToolTip(text.c_str());
	}
}

bool TVNP_TacticalAidHandler::HandleEvent(QG_Event& anEvent)
{
	if (!myWidgetsFoundFlag)
		return true;
	const u32 flags = anEvent.myFlags;
	const bool leftFlag = (flags & locAidLeftPress) != 0;
	const bool rightFlag = (flags & locAidRightPress) != 0;
	// Any press takes the mouse for the HUD, even one that is ignored further down.
	if (leftFlag || rightFlag)
		PLP_HudTakeMouse();
	// The tabs take their press even over an empty tab (which would
	// otherwise hold the menu on it); the aids wait for a pending marker.
	if (leftFlag && !myMarkerPendingFlag)
	{
		for (s32 category = 0; category < NUM_CATEGORIES; ++category)
		{
			if (myCategoryButtons[category] && anEvent.myWidgetId == myCategoryButtons[category]->GetId())
			{
				SetCategory(category);
				return true;
			}
		}
	}
	// While a marker waits for the game's answer, a press must not change the choice that the
	// answer refers to.
	if (myMarkerPendingFlag || myVisibleButtons <= 0)
		return true;
	for (s32 i = 0; i < myVisibleButtons; ++i)
	{
		TVNP_TacticalAidSlot* slot = PrivButtonSlot(i);
		const PLCO_SupportThing* thing = slot ? PrivThing(slot->mySupportThingId) : nullptr;
		if (!thing)
			continue;
		const ButtonWidgets& button = myButtons[i];
		if (button.myAid && anEvent.myWidgetId == button.myAid->GetId())
		{
			const bool selectedFlag = i == mySelectedButton;
			// An event without a press is hovering: it refreshes the tooltip and, over the
			// selected aid, starts its placement again.
			if (!leftFlag && !rightFlag)
			{
				PrivShowTooltip(i, *thing, slot->myLevel);
				if (selectedFlag)
					PrivBeginPlacement();
				return true;
			}
			s32 level = 0;
			// On the selected aid a left press adds a placement and a right press removes one.
			// From level 0 a right press gives -1, which clears the choice; from level 2 a left
			// press gives 3, which SelectLevel limits to 2.
			if (selectedFlag)
				level = slot->myLevel + (leftFlag ? 1 : -1);
			else if (rightFlag)
				return true;
			SelectLevel(i, level, 0.0f);
			// Records the level the series starts from, which UsePlacement needs to price each
			// placement. The check skips this when SelectLevel refused the aid because it was not
			// ready.
			if (level >= 0 && mySelectedButton == i)
				slot->mySelectedLevel = slot->myLevel;
			PrivBeginPlacement();
			return true;
		}
		for (s32 level = 0; level < NUM_LEVELS; ++level)
		{
			if (!button.myLevels[level] || anEvent.myWidgetId != button.myLevels[level]->GetId())
				continue;
			PrivShowTooltip(i, *thing, level);
			if (!leftFlag)
				return true;
			// Pressing the level already chosen on the selected aid clears the choice, so the
			// level buttons work as toggles.
			const s32 wanted = i == mySelectedButton && slot->myLevel == level ? -1 : level;
			SelectLevel(i, wanted, 0.0f);
			if (wanted >= 0 && mySelectedButton == i)
				slot->mySelectedLevel = slot->myLevel;
			PrivBeginPlacement();
			return true;
		}
	}
	return true;
}

void TVNP_TacticalAidHandler::PrivUpdateButton(s32 aButton)
{
	TVNP_TacticalAidSlot* slot = PrivButtonSlot(aButton);
	const PLCO_SupportThing* thing = slot ? PrivThing(slot->mySupportThingId) : nullptr;
	if (!thing)
		return;
	ButtonWidgets& button = myButtons[aButton];
	const bool selectedFlag = aButton == mySelectedButton;
	for (s32 level = 0; level < NUM_LEVELS; ++level)
	{
		const f32 price = GetLevelPrice(*thing, level);
		const bool affordableFlag = PrivAffordable(*slot, *thing, level);
		if (level == 0 && button.myAid)
		{
			if (slot->myIconPrefab && slot->myIconPrefab[0])
				(void)button.myAid->SetPrefab(slot->myIconPrefab, slot->myIconPrefab, slot->myIconPrefab);
			button.myAid->myAlpha = affordableFlag ? 1.0f : ourUnaffordableAlpha;
			button.myAid->SetState(affordableFlag ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_DISABLED);
			button.myAid->mySelectedFlag = affordableFlag && selectedFlag;
		}
		const u32 color = affordableFlag ? 0xFFFFFFFF : ourDisabledColor;
		if (QG_Button* levelButton = button.myLevels[level])
		{
			levelButton->SetState(affordableFlag ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_DISABLED);
			// All levels up to the chosen one light up: with level 1 chosen, the buttons for one
			// and two placements are both marked.
			levelButton->mySelectedFlag = affordableFlag && selectedFlag && slot->myLevel >= level;
			levelButton->SetTextColor(color);
		}
		if (QG_TextLabel* text = button.myTexts[level])
		{
			char digits[32];
			std::snprintf(digits, sizeof(digits), "%.0f", double(price));
			text->SetText(locAidWide(digits).c_str());
			text->SetTextColor(color);
		}
	}
	QG_ProgressBar* bar = button.myBar;
	if (!bar)
		return;
	const f32 duration = thing->GetRechargeTime(GetRechargeFactor());
	// This also keeps a zero duration away from the division in locAidRechargePercent.
	if (slot->myReadyFlag || duration <= 0.001f)
	{
		bar->SetState(QG_Widget::STATE_HIDDEN);
		return;
	}
	const f32 value = locAidRechargePercent(duration, slot->myReadyTime - QI_Time::ourCurrentTime);
	// A value outside the bar's own range leaves the bar as it was. Otherwise the fraction is cut
	// off, so 25.9 is shown as 25.
	if (value >= f32(bar->myMinValue) && value <= f32(bar->myMaxValue))
	{
		bar->SetState(QG_Widget::STATE_NORMAL);
		bar->myValue = s32(value);
	}
}

bool TVNP_TacticalAidHandler::Update()
{
	if (!myWidgetsFoundFlag)
		return true;
	const bool hideTabsFlag = myLinks.myGame && myLinks.myGame->GetCreationFlag();
	for (s32 category = 0; category < NUM_CATEGORIES; ++category)
	{
		if (myCategoryButtons[category])
			myCategoryButtons[category]->mySelectedFlag = category == myCurrentCategory;
		// Looks through the whole slot table, not just the visible buttons, since each tab must
		// know whether it holds an aid. A tab without one keeps the state it has.
		bool holdsFlag = false;
		for (const std::unique_ptr<TVNP_TacticalAidSlot>& slot : mySlots)
			holdsFlag = holdsFlag || (slot && slot->myCategory == category);
		if (hideTabsFlag)
		{
			locAidState(myCategoryButtons[category], QG_Widget::STATE_HIDDEN);
			locAidState(myCategoryPlates[category], QG_Widget::STATE_HIDDEN);
		}
		else if (holdsFlag)
		{
			locAidState(myCategoryButtons[category], QG_Widget::STATE_NORMAL);
			locAidState(myCategoryPlates[category], QG_Widget::STATE_NORMAL);
		}
	}
	// Runs after the tabs and overrides the plain normal state that SetCategory gave the aid and
	// level buttons with their affordable, selected or disabled look.
	for (s32 i = 0; i < myVisibleButtons; ++i)
		PrivUpdateButton(i);
	return true;
}
