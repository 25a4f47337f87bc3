// PL_OptionsPages: the steps the options pages share: showing a page beside
// the options menu (in a match, in the in-game options menu) and asking one
// of their Yes / No questions of "myPopupBoxes". Main thread only.
#pragma once

#include "TVNVORN_GenericQuestion.h"

struct PL_FrontEndContext;

namespace PL_OptionsPages
{
	// aPage beside "Menu_Options", or beside "Ingame_Options" in a match.
	void ShowPage(const PL_FrontEndContext& aContext, const char* aPage);
	// The question "myPopupBoxes.<aPopupBox>" with Yes and No, answered to
	// aListener.
	void Ask(const PL_FrontEndContext& aContext, const char* aPopupBox,
		TVNVORN_GenericQuestion::GenericQuestionListener* aListener);
}
