// TVNP_IngameMenuOptionsHandler: the in-game options menu
// ("Ingame_Options"): the shared sidebar and three option-page buttons
// ("myButton_Controls", "myButton_Audio", "myButton_Game") that open the
// front end's option pages beside it (a page whose GUI this program does
// not have is shown but not clickable). Its events are ignored while direct
// fire owns the pointer. Main thread only.
#pragma once

#include "TVNP_IngameMenuBase.h"

class TVNP_IngameMenuOptionsHandler : public TVNP_IngameMenuBase
{
public:
	static constexpr const char* ourGuiName = "Ingame_Options";

	TVNP_IngameMenuOptionsHandler(QG_Manager* aManager, PLP_Player& aView, const Ice* aTexts);

	bool Activate() override;
	bool HandleEvent(QG_Event& anEvent) override;

protected:
	bool LookUpOwnButtons() override;
	bool HandleOwnEvent(QG_Event& anEvent) override;
	void MarkOpenPages() override;

private:
	QG_Button* myControls = nullptr;
	QG_Button* myAudio = nullptr;
	QG_Button* myGame = nullptr;
};
