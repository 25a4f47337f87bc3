// TVNP_MegaMapHandler: the strategic map's filter panel (GUI "MegaMap"):
// one check box for each display filter of the view's strategic map, the
// grid resolution's combo box ("2" to "10") and the reset button, which
// restores the defaults. The filters belong to the view's PLP_MegaMapState;
// the panel mirrors them in its widgets and writes the player's changes
// back. A detail box is clickable only while its main box is ticked. Events
// are ignored while the in-world interface is in direct fire.
//
// Every widget must exist with its type, else Activate fails ("Failed to
// find widget '%s'", every name tried). Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"

class PLP_Player;
class QG_Button;
class QG_CheckBox;
class QG_ComboBox;

class TVNP_MegaMapHandler : public QG_Handler
{
public:
	static constexpr const char* ourGuiName = "MegaMap";
	// The filters a check box edits, in the state's order (the grid size,
	// filter 2, has the combo box).
	static constexpr s32 NUM_CHECK_BOXES = 14;

	TVNP_MegaMapHandler(QG_Manager* aManager, PLP_Player& aView);

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& anEvent) override;

	// The widgets from the filters (aFromFiltersFlag), then the detail
	// boxes' states from their main boxes.
	void Sync(bool aFromFiltersFlag);
	QG_CheckBox* GetCheckBox(s32 aFilter) const;
	QG_ComboBox* GetGridCombo() const { return myGridCombo; }
	QG_Button* GetResetButton() const { return myResetButton; }

private:
	bool PrivFindWidgets();

	PLP_Player& myView;
	// By filter index; the grid size's slot stays empty.
	QG_CheckBox* myCheckBoxes[15] = {};
	QG_ComboBox* myGridCombo = nullptr;
	QG_Button* myResetButton = nullptr;
	bool myWidgetsFoundFlag = false;
};
