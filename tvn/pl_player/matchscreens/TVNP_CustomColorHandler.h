// TVNP_CustomColorHandler: the custom colour dialog (GUI
// "CustomColorPicker") in which the local user gives another player one of
// eight custom colours. The opener (the strategic map's right click on a
// team mate's drop zone, the score sheet) names the player slot with
// SetPlayerSlot (0 to 15, 255 the observer record; -1 no player) before it
// activates the GUI. The eight check boxes show the colours on their border
// plates (the user's stored custom colour, else the visual configuration's
// colour set); at most one is ticked. OK stores the ticked colour's number
// (1 to 8, 0 when none is ticked) in the match's custom colour table for the
// player and closes the dialog; Cancel closes it. With no player (-1, or a
// slot the table does not hold) the header stays as it was and OK stores
// nothing. While the dialog is open the UI handler treats the keys as typed
// text and the in-world interface runs reduced.
//
// Every widget must exist with its type, else Activate fails ("Failed to
// find widget '%s'") and is tried again at the next opening. Main thread
// only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"

class Ice;
class PLCO_PlayerInfo;
class PLP_Player;
class QG_Button;
class QG_CheckBox;
class QG_TextLabel;
class QG_Widget;

class TVNP_CustomColorHandler : public QG_Handler
{
public:
	static constexpr const char* ourGuiName = "CustomColorPicker";
	static constexpr s32 NUM_COLORS = 8;
	static constexpr s32 NO_PLAYER = -1;

	// aTextData: the node that holds "myTUIText" (the header's text).
	TVNP_CustomColorHandler(QG_Manager* aManager, PLP_Player& aView, const Ice* aTextData);

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;

	void SetPlayerSlot(s32 aSlot) { myPlayerSlot = aSlot; }
	s32 GetPlayerSlot() const { return myPlayerSlot; }
	// The ticked box, 0 to 7; -1 none.
	s32 GetSelectedColor() const { return mySelectedColor; }
	QG_CheckBox* GetCheckBox(s32 anIndex) const;
	QG_Widget* GetColorPlate(s32 anIndex) const;
	QG_TextLabel* GetHeader() const { return myHeader; }
	QG_Button* GetOkButton() const { return myOkButton; }
	QG_Button* GetCancelButton() const { return myCancelButton; }

private:
	bool PrivFindWidgets();
	// The record of myPlayerSlot; null for no player.
	PLCO_PlayerInfo* PrivPlayer() const;
	void PrivClose();

	PLP_Player& myView;
	const Ice* myTextData = nullptr;
	QG_CheckBox* myCheckBoxes[NUM_COLORS] = {};
	QG_Widget* myColorPlates[NUM_COLORS] = {};
	QG_Widget* myBackground = nullptr;
	QG_TextLabel* myHeader = nullptr;
	QG_Button* myOkButton = nullptr;
	QG_Button* myCancelButton = nullptr;
	bool myWidgetsFoundFlag = false;
	s32 myPlayerSlot = NO_PLAYER;
	s32 mySelectedColor = -1;
};
