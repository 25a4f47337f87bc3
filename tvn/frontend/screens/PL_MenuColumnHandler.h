// PL_MenuColumnHandler: the common part of the multiplayer and options
// menus: a column of buttons looked up once in table order, the disabled
// single-player and tutorial entries, and the highlighted buttons that
// follow the sub screen shown beside the menu one frame after each switch
// the menu starts (the refresh flag).
#pragma once

#include "PL_FrontEndContext.h"
#include "QG_Handler.h"
#include "TVNVORN_GenericQuestion.h"

#include <vector>

class QG_Button;

class PL_MenuColumnHandler : public QG_Handler, public TVNVORN_GenericQuestion::GenericQuestionListener
{
public:
	// A button's highlight: the GUIs (up to two) whose activity selects it.
	struct Highlight
	{
		const char* myButton;
		const char* myGuis[2];
	};

	PL_MenuColumnHandler(const PL_FrontEndContext& aContext, const char* aGuiName, std::vector<const char*> aButtons,
		std::vector<Highlight> aHighlights);

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool Update() override;
	void OnQuestionResponse(s32 /*aKind*/) override {}

	bool IsRefreshPending() const { return myRefreshFlag; }
	// The looked-up button of aName; null before the first activation.
	QG_Button* GetButton(const char* aName) const;

protected:
	// The index in the button table of the button a pressed event is on;
	// -1 for none.
	s32 PrivPressedButton(const QG_Event& anEvent) const;
	// The switch a button starts, with the refresh flag it leaves.
	void PrivSwitch(const char* aMainGuiName, const char* aSubGuiName, bool aRefreshFlag);
	// The single-player entry's request: the resume screen when the current
	// campaign save exists, else the new campaign screen (the switch ignores
	// both).
	void PrivRequestSinglePlayer();

	PL_FrontEndContext myContext;
	bool myHasWidgetsFlag = false;
	bool myRefreshFlag = false;
	std::vector<const char*> myButtonNames;
	std::vector<QG_Button*> myButtons;
	std::vector<Highlight> myHighlights;
};
