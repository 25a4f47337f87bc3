// TVNP_SinglePlayerMedalPopupHandler: one campaign medal (GUI "Medal_Popup"):
// its picture, name and description and a close button. The opener sets the
// medal to show (SetMedal, not owned, may be none), refreshes the pop-up and
// activates its GUI; a refresh while the GUI is closed changes nothing, so
// the next activation shows the medal set last.
//
// Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"

class QG_Button;
class QG_TextLabel;
class QG_Widget;
class TVNO_Medal;

class TVNP_SinglePlayerMedalPopupHandler : public QG_Handler
{
public:
	static constexpr const char* ourGuiName = "Medal_Popup";

	explicit TVNP_SinglePlayerMedalPopupHandler(QG_Manager* aManager);

	void SetMedal(const TVNO_Medal* aMedal) { myMedal = aMedal; }
	const TVNO_Medal* GetMedal() const { return myMedal; }
	// Shows the medal (or empties the pop-up) while its GUI is active.
	void Refresh();

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override { return true; }

private:
	QG_Button* myCloseButton = nullptr;
	QG_Widget* myMedalPlate = nullptr;
	QG_TextLabel* myNameLabel = nullptr;
	QG_TextLabel* myInfoLabel = nullptr;
	const TVNO_Medal* myMedal = nullptr;
};
