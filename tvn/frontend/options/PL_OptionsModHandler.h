// PL_OptionsModHandler: the mod page "Options_SelectMod": the installed mods
// with the active one marked, Set Mod and No Mod. A switch is posted to the
// application (EVENT_SET_ACTIVE_MOD), which runs it in its next update: the
// reload destroys the screen set, this handler with it, so it never runs
// inside this handler's own event. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"

class QG_Button;
class QG_MultiColumnTextList;
struct PL_FrontEndContext;

class PL_OptionsModHandler : public QG_Handler
{
public:
	explicit PL_OptionsModHandler(const PL_FrontEndContext& aContext);

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;

	void FillModList();

private:
	// Posts the switch to aModId; false when it is no mod of the list.
	bool PrivPostSwitch(u32 aModId);

	const PL_FrontEndContext& myContext;
	bool mySetUpFlag = false;
	QG_Button* mySetModButton = nullptr;
	QG_Button* myNoModButton = nullptr;
	QG_MultiColumnTextList* myModList = nullptr;
};
