/*
 * Reads and writes a clan's search settings through widgets that belong to a page's GUI. Find must
 * succeed before Setup, because Setup uses the combos and inputs without testing them. Afterwards
 * HandleEvent edits the map lists and corrects the place inputs, while GetSettings and SetSettings
 * carry values between the widgets and a settings object. Two tables tie each combo entry's text
 * key to the number stored as its item data, and that number, not the entry's position, is what
 * the settings hold.
 */
#include "TVNVORN_ClanWarsSearch.h"

#include "Ice.h"
#include "QC_Debug.h"
#include "QG_Button.h"
#include "QG_ComboBox.h"
#include "QG_EditableText.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_TextList.h"
#include "QVH_ClanColosseumSettings.h"
#include "TVNVORN_CommunityPage.h"

#include <string>
#include <utility>

namespace
{
	struct TeamSize
	{
		u8 mySize;
		const char* myKey;
	};
	// The order here is the combo's order, and Setup selects index 0, so the don't-care entry has
	// to stay first. The array bound comes from TEAM_SIZES; a new size needs both changed.
	const TeamSize locTeamSizes[TVNVORN_ClanWarsSearch::TEAM_SIZES] = {
		{0, "myClanStrings.DontCare"},
		{8, "myClanStrings.MatchChallenge8x8"},
		{5, "myClanStrings.MatchChallenge5x5"},
		{4, "myClanStrings.MatchChallenge4x4"},
		{2, "myClanStrings.MatchChallenge2x2"},
	};
	struct ProRule
	{
		s8 myValue;
		const char* myKey;
	};
	// Signed, because -1 stands for don't care while 0 is a real answer, "no".
	const ProRule locProRules[] = {
		{-1, "myClanStrings.UseProRulesDontCare"},
		{0, "myClanStrings.UseProRulesNo"},
		{1, "myClanStrings.UseProRulesYes"},
	};

	// A missing text -1, an empty one 0, else its leading digits.
	s32 locPlace(const QG_TextInput* anInput)
	{
		const char16_t* text = anInput ? anInput->GetText() : nullptr;
		if (!text)
			return -1;
		// The bound is tested before each step, so the largest value that can still grow is
		// 99999999, which becomes at most 999999999 and fits an s32. Reading stops at the first
		// other character: "12a" gives 12, and "a" gives 0.
		s32 place = 0;
		for (; *text >= u'0' && *text <= u'9' && place < 100000000; ++text)
			place = place * 10 + s32(*text - u'0');
		return place;
	}
} // namespace

u8 TVNVORN_ClanWarsSearch::GetTeamSize(u32 anIndex)
{
	return anIndex < TEAM_SIZES ? locTeamSizes[anIndex].mySize : 0;
}

const char* TVNVORN_ClanWarsSearch::GetTeamSizeKey(u32 anIndex)
{
	return anIndex < TEAM_SIZES ? locTeamSizes[anIndex].myKey : nullptr;
}

const char* TVNVORN_ClanWarsSearch::FindTeamSizeKey(u8 aTeamSize)
{
	// Size 0 finds the don't-care key like any other entry, while a size such as 3 falls through
	// to null.
	for (const TeamSize& size : locTeamSizes)
		if (size.mySize == aTeamSize)
			return size.myKey;
	return nullptr;
}

// Stops at the first missing widget. Members looked up before it stay set and the map lists stay
// unbound, so after false the object is not ready for Setup.
bool TVNVORN_ClanWarsSearch::Find(QG_Gui& aGui)
{
	myTeamSizes = aGui.GetWidget<QG_ComboBox>("myCombo_MaxPlayers", false);
	myProRules = aGui.GetWidget<QG_ComboBox>("myCombo_ProRules", false);
	myFrom = aGui.GetWidget<QG_TextInput>("myTextInput_From", false);
	myTo = aGui.GetWidget<QG_TextInput>("myTextInput_To", false);
	myFromLabel = aGui.GetWidget<QG_Widget>("myTextLabel_From", false);
	myToLabel = aGui.GetWidget<QG_Widget>("myTextLabel_To", false);
	auto* available = aGui.GetWidget<QG_TextList>("myTextList_AvailableMaps", false);
	auto* wanted = aGui.GetWidget<QG_TextList>("myTextList_SelectedMaps", false);
	const std::pair<const void*, const char*> widgets[] = {{myTeamSizes, "myCombo_MaxPlayers"},
		{myProRules, "myCombo_ProRules"}, {myFrom, "myTextInput_From"}, {myTo, "myTextInput_To"},
		{myFromLabel, "myTextLabel_From"}, {myToLabel, "myTextLabel_To"}, {available, "myTextList_AvailableMaps"},
		{wanted, "myTextList_SelectedMaps"}};
	for (const auto& [widget, name] : widgets)
		if (!widget)
		{
			QC_LOG("Failed to find widget '%s'", name);
			return false;
		}
	// Holds the addresses of the members, so the loop below stores each button in its own field
	// while it checks it.
	const std::pair<QG_Button**, const char*> buttons[] = {{&myAddMap, "myButton_AddMap"}, {&myRemoveMap, "myButton_RemoveMap"},
		{&myMoveUp, "myButton_MoveUp"}, {&myMoveDown, "myButton_MoveDown"}, {&myClearAll, "myButton_ClearAll"}};
	for (const auto& [button, name] : buttons)
		if (!(*button = aGui.GetWidget<QG_Button>(name, false)))
		{
			QC_LOG("Failed to find widget '%s'", name);
			return false;
		}
	// There is no don't-care text yet; Setup binds the same two lists again once it has the texts.
	myMaps.Bind(available, wanted, nullptr);
	return true;
}

// Tab and Return are looked at first, then presses, then clicks on the map lists. PRESS tells the
// page to compare the event with its own buttons; after any other result the sign-up page does
// nothing more.
TVNVORN_ClanWarsSearch::Handled TVNVORN_ClanWarsSearch::HandleEvent(const QG_Event& anEvent, QG_Manager& aManager)
{
	if (anEvent.myFlags & (QG_Event::FLAG_TAB | QG_Event::FLAG_ENTER))
	{
		SanitisePlaces();
		if (anEvent.myFlags & QG_Event::FLAG_TAB)
			MoveFocus(aManager);
		return Handled::DONE;
	}
	if (anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN)
	{
		// Done before the button is known, so that a page acting on PRESS reads corrected places
		// from GetSettings.
		SanitisePlaces();
		if (TVNVORN_IsPressed(anEvent, myAddMap))
			myMaps.AddSelected();
		else if (TVNVORN_IsPressed(anEvent, myRemoveMap))
			myMaps.RemoveSelected();
		else if (TVNVORN_IsPressed(anEvent, myClearAll))
			myMaps.Reset();
		else if (TVNVORN_IsPressed(anEvent, myMoveUp))
			myMaps.MoveSelected(-1);
		else if (TVNVORN_IsPressed(anEvent, myMoveDown))
			myMaps.MoveSelected(1);
		else
			return Handled::PRESS;
		return Handled::MAPS_CHANGED;
	}
	QG_TextList* available = myMaps.GetAvailable();
	QG_TextList* wanted = myMaps.GetWantedList();
	// The null tests stand before the GetId calls because the lists are unknown until Find has
	// bound them.
	if (!(anEvent.myFlags & QG_Event::FLAG_BUTTON_DOWN) || !available || !wanted
		|| (anEvent.myWidgetId != available->GetId() && anEvent.myWidgetId != wanted->GetId()))
		return Handled::NOT_MINE;
	return myMaps.Click(anEvent.myWidgetId == available->GetId() ? available : wanted) ? Handled::MAPS_CHANGED : Handled::DONE;
}

// Adds the combo entries without clearing earlier ones, so it is meant to run once per set of
// widgets; the sign-up page keeps to that with its myWidgetsFlag.
void TVNVORN_ClanWarsSearch::Setup(const Ice* aTexts)
{
	myMaps.Bind(myMaps.GetAvailable(), myMaps.GetWantedList(), TVNVORN_OnlineText(aTexts, "myClanStrings.DontCare"));
	for (const TeamSize& size : locTeamSizes)
		myTeamSizes->AddItem(TVNVORN_OnlineText(aTexts, size.myKey), size.mySize);
	(void)myTeamSizes->SetSelectedIndex(0);
	for (const ProRule& rule : locProRules)
		myProRules->AddItem(TVNVORN_OnlineText(aTexts, rule.myKey), rule.myValue);
	(void)myProRules->SetSelectedIndex(0);
	for (QG_TextInput* input : {myFrom, myTo})
	{
		input->SetMaxLength(PLACE_INPUT_LENGTH);
		input->SetNumericOnly();
	}
	// Comes after the Bind above, so the lists are reset with the don't-care text already in
	// place.
	myMaps.Reset();
}

void TVNVORN_ClanWarsSearch::SanitisePlaces()
{
	// Only typed text that reads 0 is changed: "0" and "000" become "1", "07" stays and reads 7.
	// An empty input is left alone, as it means that no place was given.
	for (QG_TextInput* input : {myFrom, myTo})
		if (input && input->GetText() && *input->GetText() && locPlace(input) == 0)
			input->SetText(u"1");
}

void TVNVORN_ClanWarsSearch::MoveFocus(QG_Manager& aManager)
{
	// The else matters: once the focus has gone to myTo, a second independent test would find it
	// there and send it straight back.
	if (myFrom && myFrom->HasFocus())
		(void)aManager.SetFocusWidget(myTo);
	else if (myTo && myTo->HasFocus())
		(void)aManager.SetFocusWidget(myFrom);
}

void TVNVORN_ClanWarsSearch::HideUnused(QG_Widget* aProRulesLabel, QG_Widget* aLadderLabel)
{
	// The casts give all entries one type, which the braced list needs. Hidden widgets still
	// count, as GetSettings goes on reading their values. A page that sets all its widgets to
	// normal must call this afterwards, or they show again.
	for (QG_Widget* widget : {static_cast<QG_Widget*>(myFrom), static_cast<QG_Widget*>(myTo), myFromLabel, myToLabel,
			 static_cast<QG_Widget*>(myProRules), aProRulesLabel, aLadderLabel})
		if (widget)
			widget->SetState(QG_Widget::STATE_HIDDEN);
}

QVH_ClanColosseumSettings TVNVORN_ClanWarsSearch::GetSettings() const
{
	QVH_ClanColosseumSettings settings;
	settings.myLadderPlaceFrom = locPlace(myFrom);
	settings.myLadderPlaceTo = locPlace(myTo);
	// The casts undo any widening of the item data, so a stored -1 comes back as -1 for the pro
	// rules.
	settings.myTeamSize = myTeamSizes ? u8(myTeamSizes->GetSelectedItemData()) : 0;
	settings.myProRules = myProRules ? s8(myProRules->GetSelectedItemData()) : 0;
	for (u64 map : myMaps.GetWanted())
		(void)settings.myWantedMaps.Add(map);
	return settings;
}

void TVNVORN_ClanWarsSearch::SetSettings(const QVH_ClanColosseumSettings& aSettings)
{
	const s32 places[] = {aSettings.myLadderPlaceFrom, aSettings.myLadderPlaceTo};
	QG_TextInput* inputs[] = {myFrom, myTo};
	for (u32 at = 0; at < 2; ++at)
	{
		if (!inputs[at])
			continue;
		std::u16string text;
		// Only places above 0 are written. Both 0 and -1 clear the input, so the difference
		// between them is lost here; 12 becomes "12".
		if (places[at] > 0)
			for (char digit : std::to_string(places[at]))
				text.push_back(char16_t(digit));
		inputs[at]->SetText(text.c_str());
	}
	// A size that matches no entry leaves the current selection as it was, and the same goes for
	// the pro rules below. Comparing item data rather than indexes keeps this independent of the
	// table's order.
	for (s32 at = 0; myTeamSizes && at < myTeamSizes->GetItemCount(); ++at)
		if (u8(myTeamSizes->GetItemData(at)) == aSettings.myTeamSize)
			(void)myTeamSizes->SetSelectedIndex(at);
	for (s32 at = 0; myProRules && at < myProRules->GetItemCount(); ++at)
		if (s8(myProRules->GetItemData(at)) == aSettings.myProRules)
			(void)myProRules->SetSelectedIndex(at);
	// Copied one by one in the same order, since the order of the wanted maps is part of the
	// settings.
	std::vector<u64> maps;
	for (s32 at = 0; at < aSettings.myWantedMaps.Count(); ++at)
		maps.push_back(aSettings.myWantedMaps[at]);
	myMaps.SetWanted(maps);
}

bool TVNVORN_ClanWarsSearch::IsTeamSizeCombo(s32 aWidgetId) const
{
	return myTeamSizes && aWidgetId == myTeamSizes->GetId();
}

bool TVNVORN_ClanWarsSearch::IsPlaceInput(s32 aWidgetId) const
{
	return (myFrom && aWidgetId == myFrom->GetId()) || (myTo && aWidgetId == myTo->GetId());
}
