// TVNVORN_ProfileMedalPopUpScreenHandler: the medal pop-up (GUI
// "VornholdMedalsPOPUP_WIP"), opened by a press on a medal of the profile
// medals page or of the clan overview; both share the one process-wide
// instance (GetInstance): whichever comes first creates it with
// GetOrCreate, and it lives until DestroyInstance. What it shows:
// TVNVORN_DecorationPopUpScreenHandler.
#pragma once

#include "TVNVORN_DecorationPopUpScreenHandler.h"

class TVNVORN_ProfileMedalPopUpScreenHandler : public TVNVORN_DecorationPopUpScreenHandler
{
public:
	explicit TVNVORN_ProfileMedalPopUpScreenHandler(QG_Manager* aManager);
	~TVNVORN_ProfileMedalPopUpScreenHandler() override;

	static TVNVORN_ProfileMedalPopUpScreenHandler* GetInstance() { return ourInstance; }
	// The instance, created over aManager when there is none.
	static TVNVORN_ProfileMedalPopUpScreenHandler* GetOrCreate(QG_Manager* aManager);
	// Destroys the instance (nothing when there is none).
	static void DestroyInstance();

private:
	static TVNVORN_ProfileMedalPopUpScreenHandler* ourInstance;
	static Templates ourTemplates;
};
