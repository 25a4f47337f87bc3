// TVNVORN_ClanWarsSearch: the widgets that the clan wars sign-up page and
// the clan wars page share, found in either page's GUI by the same names:
// the team size list "myCombo_MaxPlayers" (don't care 0, 8, 5, 4, 2), the
// pro-rules list "myCombo_ProRules" (don't care -1, no 0, yes 1), the
// ladder-place inputs "myTextInput_From" / "myTextInput_To" (digits only,
// up to 5) with their labels, and the two map lists
// (TVNVORN_ClanWarsMapLists) with their buttons ("myButton_AddMap",
// "myButton_RemoveMap", "myButton_MoveUp", "myButton_MoveDown",
// "myButton_ClearAll"). They read and write a clan's sign-up settings
// (QVH_ClanColosseumSettings), and take the events both pages handle
// alike.
//
// The widgets belong to the page's GUI. Main thread only.
#pragma once

#include "QC_Types.h"
#include "TVNVORN_ClanWarsMapLists.h"

class Ice;
class QG_Button;
class QG_ComboBox;
class QG_Event;
class QG_Gui;
class QG_Manager;
class QG_TextInput;
class QG_Widget;
class QVH_ClanColosseumSettings;

class TVNVORN_ClanWarsSearch
{
public:
	static constexpr s32 PLACE_INPUT_LENGTH = 5;
	static constexpr u32 TEAM_SIZES = 5;

	// What HandleEvent did with an event.
	enum class Handled
	{
		NOT_MINE, // the page's (a click elsewhere)
		DONE, // taken (Tab, Return, a click that moved nothing)
		MAPS_CHANGED, // taken, and the wanted maps changed
		PRESS, // another button's press, the place inputs sanitised first
	};

	// The team sizes with their text keys, in the list's order.
	static u8 GetTeamSize(u32 anIndex);
	static const char* GetTeamSizeKey(u32 anIndex);
	// The text key of a team size (null for one not in the list).
	static const char* FindTeamSizeKey(u8 aTeamSize);

	// False, with "Failed to find widget '%s'", when one is missing.
	bool Find(QG_Gui& aGui);
	// The combo entries, the input limits and every local map available.
	void Setup(const Ice* aTexts);
	// A non-empty place input that reads as 0 becomes "1".
	void SanitisePlaces();
	// Tab between the two place inputs (only when one has the focus).
	void MoveFocus(QG_Manager& aManager);
	// The ladder-place labels and inputs and both pro-rules widgets hidden.
	void HideUnused(QG_Widget* aProRulesLabel, QG_Widget* aLadderLabel);
	// The widgets' settings; a missing text reads -1, an empty one 0.
	QVH_ClanColosseumSettings GetSettings() const;
	void SetSettings(const QVH_ClanColosseumSettings& aSettings);
	// Tab and Return sanitise the place inputs (Tab moves between them);
	// every press sanitises them first; the map buttons and two quick
	// clicks on a map edit the lists.
	Handled HandleEvent(const QG_Event& anEvent, QG_Manager& aManager);
	bool IsTeamSizeCombo(s32 aWidgetId) const;
	bool IsPlaceInput(s32 aWidgetId) const;

	TVNVORN_ClanWarsMapLists& GetMaps() { return myMaps; }
	QG_ComboBox* GetTeamSizes() const { return myTeamSizes; }
	QG_ComboBox* GetProRules() const { return myProRules; }
	QG_TextInput* GetFrom() const { return myFrom; }
	QG_TextInput* GetTo() const { return myTo; }

private:
	QG_ComboBox* myTeamSizes = nullptr;
	QG_ComboBox* myProRules = nullptr;
	QG_TextInput* myFrom = nullptr;
	QG_TextInput* myTo = nullptr;
	QG_Widget* myFromLabel = nullptr;
	QG_Widget* myToLabel = nullptr;
	QG_Button* myAddMap = nullptr;
	QG_Button* myRemoveMap = nullptr;
	QG_Button* myMoveUp = nullptr;
	QG_Button* myMoveDown = nullptr;
	QG_Button* myClearAll = nullptr;
	TVNVORN_ClanWarsMapLists myMaps;
};
