/*
 * Keeps the single medal pop-up: GetOrCreate makes it on first use, and the base class does the
 * display with the GUI, widget and placeholder names given here.
 */
#include "TVNVORN_ProfileMedalPopUpScreenHandler.h"

TVNVORN_ProfileMedalPopUpScreenHandler* TVNVORN_ProfileMedalPopUpScreenHandler::ourInstance = nullptr;
TVNVORN_DecorationPopUpScreenHandler::Templates TVNVORN_ProfileMedalPopUpScreenHandler::ourTemplates;

TVNVORN_ProfileMedalPopUpScreenHandler::TVNVORN_ProfileMedalPopUpScreenHandler(QG_Manager* aManager)
	: TVNVORN_DecorationPopUpScreenHandler(aManager, "VornholdMedalsPOPUP_WIP", "Medal", u"__MEDALNAME__",
		u"__MEDALINFO__", u"__MEDALNEXT__", ourTemplates)
{
	ourInstance = this;
}

TVNVORN_ProfileMedalPopUpScreenHandler::~TVNVORN_ProfileMedalPopUpScreenHandler()
{
	if (ourInstance == this)
		ourInstance = nullptr;
}

TVNVORN_ProfileMedalPopUpScreenHandler* TVNVORN_ProfileMedalPopUpScreenHandler::GetOrCreate(QG_Manager* aManager)
{
	if (!ourInstance)
		(void)new TVNVORN_ProfileMedalPopUpScreenHandler(aManager);
	// The constructor has stored the new object in ourInstance, so the result of new is not
	// needed; the destructor empties it again.
	return ourInstance;
}

void TVNVORN_ProfileMedalPopUpScreenHandler::DestroyInstance()
{
	delete ourInstance;
}
