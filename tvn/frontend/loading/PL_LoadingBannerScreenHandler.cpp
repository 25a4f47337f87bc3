/*
 * Shows downloaded banners on the loading screen's plate: Activate looks the plate up once and
 * opens it for images, OnBannerReady fills it while the screen is active, and Deactivate clears
 * it.
 */
#include "PL_LoadingBannerScreenHandler.h"

#include "PL_FrontEndWidgets.h"
#include "QG_Widget.h"

PL_LoadingBannerScreenHandler::PL_LoadingBannerScreenHandler(const PL_FrontEndContext& aContext)
	: QG_Handler(aContext.myManager, "Vornhold_Loading_Banner")
	, myContext(aContext)
{
}

bool PL_LoadingBannerScreenHandler::Activate()
{
	if (!myBannerPlate && !PL_FrontEndWidgets::Find(myGui, "myPlate_Banner", myBannerPlate))
		return false;
	myIsActiveFlag = true;
	myLastBannerTime = 0;
	return true;
}

bool PL_LoadingBannerScreenHandler::Deactivate()
{
	if (myBannerPlate)
		myBannerPlate->ClearImage();
	myIsActiveFlag = false;
	return true;
}

void PL_LoadingBannerScreenHandler::OnBannerReady(const char* aFileName)
{
	// A download can end after the screen has closed; such a late banner is dropped, as is a null
	// or empty name.
	if (myIsActiveFlag && myBannerPlate && aFileName && *aFileName)
		(void)myBannerPlate->SetImage(aFileName);
}
