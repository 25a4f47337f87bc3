// PL_LoadingBannerScreenHandler: the online banner over the loading screen
// ("Vornhold_Loading_Banner"), shown and hidden with it. No banner is
// requested while no server of the online service is being joined.
#pragma once

#include "PL_FrontEndContext.h"
#include "QG_Handler.h"

class QG_Widget;

class PL_LoadingBannerScreenHandler : public QG_Handler
{
public:
	explicit PL_LoadingBannerScreenHandler(const PL_FrontEndContext& aContext);

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& /*anEvent*/) override { return true; }
	// Shows a downloaded banner.
	void OnBannerReady(const char* aFileName);

private:
	PL_FrontEndContext myContext;
	QG_Widget* myBannerPlate = nullptr;
	u32 myLastBannerTime = 0;
	u32 myBannerInterval = 60000;
	bool myIsActiveFlag = false;
};
