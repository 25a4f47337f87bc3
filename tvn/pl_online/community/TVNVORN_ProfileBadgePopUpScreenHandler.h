// TVNVORN_ProfileBadgePopUpScreenHandler: the badge pop-up (GUI
// "VornholdBadgesPOPUP_WIP"), opened by a press on a badge of the profile
// badges page, which owns it. One process-wide instance (GetInstance). What
// it shows: TVNVORN_DecorationPopUpScreenHandler.
#pragma once

#include "TVNVORN_DecorationPopUpScreenHandler.h"

class TVNVORN_ProfileBadgePopUpScreenHandler : public TVNVORN_DecorationPopUpScreenHandler
{
public:
	explicit TVNVORN_ProfileBadgePopUpScreenHandler(QG_Manager* aManager);
	~TVNVORN_ProfileBadgePopUpScreenHandler() override;

	static TVNVORN_ProfileBadgePopUpScreenHandler* GetInstance() { return ourInstance; }

private:
	static TVNVORN_ProfileBadgePopUpScreenHandler* ourInstance;
	static Templates ourTemplates;
};
