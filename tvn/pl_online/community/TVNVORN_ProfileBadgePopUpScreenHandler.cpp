/*
 * Supplies the shared decoration pop-up with the badge GUI, its placeholder names and a static
 * template store, and registers the object as the current instance.
 */
#include "TVNVORN_ProfileBadgePopUpScreenHandler.h"

TVNVORN_ProfileBadgePopUpScreenHandler* TVNVORN_ProfileBadgePopUpScreenHandler::ourInstance = nullptr;
TVNVORN_DecorationPopUpScreenHandler::Templates TVNVORN_ProfileBadgePopUpScreenHandler::ourTemplates;

TVNVORN_ProfileBadgePopUpScreenHandler::TVNVORN_ProfileBadgePopUpScreenHandler(QG_Manager* aManager)
	: TVNVORN_DecorationPopUpScreenHandler(aManager, "VornholdBadgesPOPUP_WIP", "Badge", u"__BADGENAME__",
		u"__BADGEINFO__", u"__BADGENEXT__", ourTemplates)
{
	ourInstance = this;
}

TVNVORN_ProfileBadgePopUpScreenHandler::~TVNVORN_ProfileBadgePopUpScreenHandler()
{
	// A newer instance that has registered itself since stays registered.
	if (ourInstance == this)
		ourInstance = nullptr;
}
