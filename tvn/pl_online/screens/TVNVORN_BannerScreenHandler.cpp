/*
 * Shows rotating banners on one plate. While active, Update drives the banner manager and calls
 * PickBanner once per interval; the picture comes back later through BannerReady.
 */
#include "TVNVORN_BannerScreenHandler.h"

#include "QC_Debug.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QVH_Clock.h"
#include "TVNVORN_BannerManager.h"

TVNVORN_BannerScreenHandler::TVNVORN_BannerScreenHandler(QG_Manager* aManager)
	: QG_Handler(aManager, "Vornhold_Banner")
{
}

TVNVORN_BannerScreenHandler::~TVNVORN_BannerScreenHandler()
{
	// The manager keeps plain pointers to its listeners, and it may already be gone.
	if (TVNVORN_BannerManager* banners = TVNVORN_BannerManager::GetInstance())
		banners->ForgetListener(this);
}

bool TVNVORN_BannerScreenHandler::Activate()
{
	// Looked up once and kept for later activations; without the plate the activation fails.
	if (!myPlate)
	{
		myPlate = myGui ? myGui->GetBaseWidget("myPlate_Banner", false) : nullptr;
		if (!myPlate)
			return false;
	}
	myActiveFlag = true;
	// The next update asks at once.
	myRequestedFlag = false;
	myLastRequestMs = 0;
	return true;
}

bool TVNVORN_BannerScreenHandler::Deactivate()
{
	if (myPlate)
		myPlate->ClearImage();
	myActiveFlag = false;
	myRequestedFlag = false;
	myLastRequestMs = 0;
	return true;
}

bool TVNVORN_BannerScreenHandler::Update()
{
	TVNVORN_BannerManager* banners = TVNVORN_BannerManager::GetInstance();
	if (!myActiveFlag || !banners)
		return true;
	// A failing manager closes this GUI, but the handler still returns true.
	if (!banners->Update())
	{
		QC_LOG("Banner manager failed");
		if (myManager)
		{
			(void)myManager->SetFocusWidget(nullptr);
			(void)myManager->DeactivateGui(myGuiId);
		}
		return true;
	}
	const u32 now = QVH_Clock::Get().GetMilliseconds();
	// The unsigned difference also holds when the clock wraps.
	if (myRequestedFlag && now - myLastRequestMs < myIntervalMs)
		return true;
	myRequestedFlag = true;
	myLastRequestMs = now;
	myIntervalMs = banners->GetRotationInterval();
	banners->PickBanner(this);
	return true;
}

void TVNVORN_BannerScreenHandler::BannerReady(const char* aPicturePath)
{
	// An answer may arrive after Deactivate, which does not withdraw the request.
	if (!myActiveFlag || !myPlate || !aPicturePath || !aPicturePath[0])
		return;
	(void)myPlate->SetImage(aPicturePath);
	if (TVNVORN_BannerManager* banners = TVNVORN_BannerManager::GetInstance())
		myIntervalMs = banners->GetRotationInterval();
}
