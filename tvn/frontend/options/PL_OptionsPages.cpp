/*
 * Shared helpers that choose by context: a current PLP_Player sends the page to the in-game menu,
 * otherwise the context's screen switch shows it. Without the switch or the question object, the
 * call does nothing.
 */
#include "PL_OptionsPages.h"

#include "PL_FrontEndContext.h"
#include "PL_ScreenSwitch.h"

#include "PLP_Player.h"

void PL_OptionsPages::ShowPage(const PL_FrontEndContext& aContext, const char* aPage)
{
	if (PLP_Player* view = PLP_Player::GetCurrent())
		(void)view->SwitchIngameMenu("Ingame_Options", aPage);
	else if (aContext.mySwitch)
		aContext.mySwitch->SwitchGui("Menu_Options", aPage);
}

void PL_OptionsPages::Ask(const PL_FrontEndContext& aContext, const char* aPopupBox,
	TVNVORN_GenericQuestion::GenericQuestionListener* aListener)
{
	if (aContext.myQuestions)
		aContext.myQuestions->AskPopupBox(aContext.myGameText, aPopupBox, TVNVORN_GenericQuestion::KIND_YES,
			TVNVORN_GenericQuestion::KIND_NONE, TVNVORN_GenericQuestion::KIND_NO, aListener, 0, true);
}
