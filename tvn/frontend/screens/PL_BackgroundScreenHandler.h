// PL_BackgroundScreenHandler: the background screen "Menu_Background" behind
// the menus (all but the main menu): the logo plate and an exit button that
// asks the exit confirmation and posts "EVENT_EXIT_APP" on Yes.
#pragma once

#include "PL_FrontEndContext.h"
#include "QG_Handler.h"
#include "TVNVORN_GenericQuestion.h"

class QG_Button;
class QG_Widget;

class PL_BackgroundScreenHandler : public QG_Handler, public TVNVORN_GenericQuestion::GenericQuestionListener
{
public:
	explicit PL_BackgroundScreenHandler(const PL_FrontEndContext& aContext);

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& anEvent) override;
	void OnQuestionResponse(s32 aKind) override;

private:
	PL_FrontEndContext myContext;
	bool myHasWidgetsFlag = false;
	QG_Button* myExitButton = nullptr;
	QG_Widget* myLogoPlate = nullptr;
};
