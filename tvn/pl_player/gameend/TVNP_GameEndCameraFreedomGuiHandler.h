// TVNP_GameEndCameraFreedomGuiHandler: the one-button screen (GUI
// "GameEndCameraFreedom") shown while the player flies the camera freely
// over the finished battlefield. Its "myButton_Exit" asks the UI handler
// for the game end layout (request 2) and leaves the voice chat to the game
// end screen; any other way out of this screen opens the voice chat to all
// at once. The button is looked up at the first successful activation (a
// missing one logs "Failed to find widget '%s'" and fails it). Main thread
// only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"

class Ice;
class PLP_Player;
class QG_Button;

class TVNP_GameEndCameraFreedomGuiHandler : public QG_Handler
{
public:
	static constexpr const char* ourGuiName = "GameEndCameraFreedom";
	static constexpr u32 ourActionFlag = 0x20000;

	// aTexts: the GUI texts node, kept for the screen family.
	TVNP_GameEndCameraFreedomGuiHandler(QG_Manager* aManager, PLP_Player& aView, const Ice* aTexts);
	~TVNP_GameEndCameraFreedomGuiHandler() override;

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override { return true; }

	bool IsLeavePending() const { return myLeavePendingFlag; }
	QG_Button* GetExitButton() const { return myExit; }

private:
	PLP_Player& myView;
	const Ice* myTexts;
	QG_Button* myExit = nullptr;
	bool myLookedUpFlag = false;
	bool myLeavePendingFlag = true;
	bool myShownFlag = false;
};
