// PL_MainScreenHandler: the main menu "Menu_Main": the multiplayer and
// options menus, the credits, and leaving the program after the exit
// confirmation. The single-player and tutorial entries are disabled. The
// version line reads "Torvane Pressvane (b34.01 126 <online protocol>)".
// An error waiting in the application's error list opens the error dialog
// over the menu.
#pragma once

#include "PL_FrontEndContext.h"
#include "QG_Handler.h"
#include "TVNVORN_GenericQuestion.h"

class QG_Button;
class QG_TextLabel;
class QG_Widget;

class PL_MainScreenHandler : public QG_Handler, public TVNVORN_GenericQuestion::GenericQuestionListener
{
public:
	explicit PL_MainScreenHandler(const PL_FrontEndContext& aContext);

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& anEvent) override;
	void OnQuestionResponse(s32 aKind) override;

	// 1 while the exit confirmation is open, -1 otherwise.
	s32 GetQuestionKind() const { return myQuestionKind; }
	// The version line's text after the first activation.
	const char16_t* GetVersionText() const { return myVersionText; }

private:
	PL_FrontEndContext myContext;
	bool myHasWidgetsFlag = false;
	s32 myQuestionKind = -1;
	QG_Button* mySingleplayerButton = nullptr;
	QG_Button* myMultiplayerButton = nullptr;
	QG_Button* myOptionsButton = nullptr;
	QG_Button* myTutorialButton = nullptr;
	QG_Button* myCreditsButton = nullptr;
	QG_Button* myExitButton = nullptr;
	QG_TextLabel* myVersionLabel = nullptr;
	QG_Widget* myLogoPlate = nullptr;
	char16_t myVersionText[128] = {};
};
