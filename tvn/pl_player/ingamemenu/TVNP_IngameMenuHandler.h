// TVNP_IngameMenuHandler: the in-game main menu ("Ingame_Main"), which the
// UI handler opens by its in-game menu layout request (Escape). Its sidebar
// (TVNP_IngameMenuBase) resumes the match and opens the options and exit
// menus. Opening it closes the chat's text entry. Main thread only.
#pragma once

#include "TVNP_IngameMenuBase.h"

class TVNP_IngameMenuHandler : public TVNP_IngameMenuBase
{
public:
	static constexpr const char* ourGuiName = "Ingame_Main";

	TVNP_IngameMenuHandler(QG_Manager* aManager, PLP_Player& aView, const Ice* aTexts);

	bool Activate() override;

protected:
	bool HandleOwnEvent(QG_Event& anEvent) override;
	void MarkOpenPages() override;
};
