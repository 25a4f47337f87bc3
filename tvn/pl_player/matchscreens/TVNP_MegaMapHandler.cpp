// TVNP_MegaMapHandler: the strategic map's filter panel (see the header).
#include "TVNP_MegaMapHandler.h"

#include "TVNP_ScreenWidget.h"
#include "PLP_MegaMapState.h"
#include "PLP_Player.h"
#include "PLP_TangibleUI.h"

#include "QC_Debug.h"
#include "QG_Button.h"
#include "QG_CheckBox.h"
#include "QG_ComboBox.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_TextList.h"
#include "QG_Widget.h"

#include <string>

namespace
{
	// The check box of each filter (none for the grid size).
	constexpr const char* locFilterBoxes[PLP_MegaMapState::NUM_FILTERS] = {"myChkMoveArrows", "myChkMapGrid", nullptr,
		"myChkEnemies", "myChkAllies", "myChkOrderDetails", "myChkMyDrop", "myChkTeamDrop", "myChkLocationDetails",
		"myChkPlacedTAs", "myChkTADetails", "myChkCommandPoints", "myChkCommandPointsDetails", "myChkRequest",
		"myChkRequestDetails"};
	// Labels, item data and row order of the combo box all come from this table. Sync relies on a
	// row's index being the table's index: a filter value of 8 selects row 3.
	constexpr s32 locGridSizes[] = {2, 4, 6, 8, 10};
	constexpr s32 locClickable = 0;
	constexpr s32 locNotClickable = 1;
}

// The view is held by reference and must outlive the handler. The widget pointers stay null until
// Activate has looked them up; until then myWidgetsFoundFlag makes Sync and HandleEvent return
// early.
TVNP_MegaMapHandler::TVNP_MegaMapHandler(QG_Manager* aManager, PLP_Player& aView)
	: QG_Handler(aManager, ourGuiName)
	, myView(aView)
{
}

// Null for an index out of range, for the grid size and before the first activation, so a caller
// has to test the result.
QG_CheckBox* TVNP_MegaMapHandler::GetCheckBox(s32 aFilter) const
{
	return aFilter >= 0 && aFilter < PLP_MegaMapState::NUM_FILTERS ? myCheckBoxes[aFilter] : nullptr;
}

bool TVNP_MegaMapHandler::PrivFindWidgets()
{
	bool foundFlag = true;
	// W is deduced from the pointer passed in, so each lookup demands exactly the type its member
	// needs. The flag is shared: one failure clears it and the remaining names are still tried.
	auto find = [this, &foundFlag]<typename W>(W*& aWidget, const char* aName) {
		TVNP_FindScreenWidget(myGui, aName, aWidget, foundFlag);
	};
	for (s32 i = 0; i < PLP_MegaMapState::NUM_FILTERS; ++i)
	{
		// Clearing the slot first leaves the grid size's slot null, which the loops in Sync and
		// HandleEvent test for.
		myCheckBoxes[i] = nullptr;
		if (locFilterBoxes[i])
			find(myCheckBoxes[i], locFilterBoxes[i]);
	}
	find(myGridCombo, "myComboBoxGridResolution");
	find(myResetButton, "myButtonReset");
	return foundFlag;
}

bool TVNP_MegaMapHandler::Activate()
{
	// The result is kept in the member before it is judged, so after a failed activation events
	// and Sync do not touch pointers that may be null.
	myWidgetsFoundFlag = PrivFindWidgets();
	if (!myWidgetsFoundFlag)
		return false;
	Sync(true);
	return true;
}

// With true the widgets are rebuilt from the state, as on opening and after a reset. With false
// only the clickable states are worked out again, from the ticks in the widgets and not from the
// state, so this part also runs without a map.
void TVNP_MegaMapHandler::Sync(bool aFromFiltersFlag)
{
	const PLP_MegaMapState* map = myView.GetMegaMap();
	if (!myWidgetsFoundFlag)
		return;
	if (aFromFiltersFlag && map)
	{
		// Without the clearing each further activation would append five more rows.
		if (QG_TextList* list = myGridCombo->GetList())
			list->Clear();
		for (s32 size : locGridSizes)
		{
			const std::string text = std::to_string(size);
			// The digits are ASCII, so widening them character by character is enough. The size
			// itself travels as the item data, which HandleEvent reads back.
			myGridCombo->AddItem(std::u16string(text.begin(), text.end()).c_str(), size);
		}
		(void)myGridCombo->SetSelectedIndex(1);
		for (s32 i = 0; i < PLP_MegaMapState::NUM_FILTERS; ++i)
		{
			if (myCheckBoxes[i])
				myCheckBoxes[i]->SetChecked(map->GetFilter(i) != 0);
		}
		// A size the combo box does not offer keeps "4" shown, and the filter.
		for (s32 k = 0; k < s32(std::size(locGridSizes)); ++k)
		{
			if (locGridSizes[k] == map->GetFilter(PLP_MegaMapState::FILTER_NUM_GRID_ELEMENTS))
				(void)myGridCombo->SetSelectedIndex(k);
		}
	}
	auto ticked = [this](s32 aFilter) { return myCheckBoxes[aFilter]->IsChecked(); };
	auto clickable = [](QG_Widget* aWidget, bool aFlag) { aWidget->SetState(aFlag ? locClickable : locNotClickable); };
	// These lines read the ticks, so they must follow the loop that sets them. The names box hangs
	// on two main boxes: with enemies unticked and allies ticked it stays clickable. Only its
	// state changes here; its own tick and filter are kept.
	clickable(myCheckBoxes[PLP_MegaMapState::FILTER_SHOW_PLAYER_NAMES],
		ticked(PLP_MegaMapState::FILTER_SHOW_ENEMIES) || ticked(PLP_MegaMapState::FILTER_SHOW_ALLIES));
	clickable(myCheckBoxes[PLP_MegaMapState::FILTER_SHOW_DZ_INFO],
		ticked(PLP_MegaMapState::FILTER_SHOW_DZ) || ticked(PLP_MegaMapState::FILTER_SHOW_ALLY_DZ));
	clickable(myCheckBoxes[PLP_MegaMapState::FILTER_SHOW_TA_INFO], ticked(PLP_MegaMapState::FILTER_SHOW_TAS));
	clickable(myCheckBoxes[PLP_MegaMapState::FILTER_SHOW_CP_NAMES], ticked(PLP_MegaMapState::FILTER_SHOW_CPS));
	clickable(myGridCombo, ticked(PLP_MegaMapState::FILTER_SHOW_GRID));
	clickable(myCheckBoxes[PLP_MegaMapState::FILTER_SHOW_REQUEST_NAMES], ticked(PLP_MegaMapState::FILTER_SHOW_REQUESTS));
}

bool TVNP_MegaMapHandler::HandleEvent(QG_Event& anEvent)
{
	// Direct fire owns the mouse.
	const PLP_TangibleUI* tangible = PLP_TangibleUI::GetCurrent();
	// Leaving here comes before CancelWorldMouseInput, so during direct fire this panel does not
	// cancel the world's mouse input.
	if (!myWidgetsFoundFlag || (tangible && tangible->GetDirectFireState() == PLP_TangibleUI::DIRECT_FIRE_ON))
		return true;
	myView.CancelWorldMouseInput();
	PLP_MegaMapState* map = myView.GetMegaMap();
	const s32 id = anEvent.myWidgetId;
	if (map && (anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN))
	{
		for (s32 i = 0; i < PLP_MegaMapState::NUM_FILTERS; ++i)
		{
			// The box's tick is read after the press was taken and stored as 1 or 0; the null test
			// skips the grid size's slot.
			if (myCheckBoxes[i] && id == myCheckBoxes[i]->GetId())
				map->SetFilter(i, myCheckBoxes[i]->IsChecked() ? 1 : 0);
		}
		if (id == myResetButton->GetId())
		{
			// The state is reset first, then Sync(true) copies the defaults into the widgets; the
			// other way round the panel would keep showing the old values.
			map->ResetFilters();
			Sync(true);
		}
	}
	if (map && (anEvent.myFlags & QG_Event::FLAG_SELECTION_CHANGED) && id == myGridCombo->GetId())
	{
		const s32 selected = myGridCombo->GetSelectedIndex();
		// The range test covers an empty selection as well. What is stored is the row's item data
		// and not its index: row 4 stores 10.
		if (selected >= 0 && selected < myGridCombo->GetItemCount())
			map->SetFilter(PLP_MegaMapState::FILTER_NUM_GRID_ELEMENTS, s32(myGridCombo->GetItemData(selected)));
	}
	// Runs after any event that gets this far, so a main box just ticked or unticked changes its
	// detail box at once.
	Sync(false);
	return true;
}
