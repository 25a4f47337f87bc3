// PL_MenuSingleplayerHandler: the single-player menu "Menu_Singleplayer".
// The menu is not offered (the switch ignores requests for it): every
// operation accepts and does nothing.
#pragma once

#include "PL_FrontEndContext.h"
#include "QG_Handler.h"
#include "TVNVORN_GenericQuestion.h"

class PL_MenuSingleplayerHandler : public QG_Handler, public TVNVORN_GenericQuestion::GenericQuestionListener
{
public:
	explicit PL_MenuSingleplayerHandler(const PL_FrontEndContext& aContext);
	bool Activate() override { return true; }
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& /*anEvent*/) override { return true; }
	void OnQuestionResponse(s32 /*aKind*/) override {}
};
