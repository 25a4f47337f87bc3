// TVNP_MatchMode_ReadyScreenHandler: the ready button of a match-mode
// server's ready check (GUI "MatchMode_Ready"). A press on "myButton_Ready"
// sends PlayerSetMatchReady for the local player; when the game takes it the
// screen closes and the UI handler's pending ready check is cleared, else
// the event handler answers false. The button is looked up at each
// activation; a missing one fails it ("Failed to find widget '%s'").
//
// Main thread only.
#pragma once

#include "QG_Handler.h"

class PLP_Player;
class QG_Button;

class TVNP_MatchMode_ReadyScreenHandler : public QG_Handler
{
public:
	static constexpr const char* ourGuiName = "MatchMode_Ready";

	TVNP_MatchMode_ReadyScreenHandler(QG_Manager* aManager, PLP_Player& aView);

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override { return true; }

private:
	PLP_Player& myView;
	QG_Button* myReadyButton = nullptr;
};
