// TVNVORN_BannerScreenHandler: the service's banners one after the other on
// the plate "myPlate_Banner" of GUI "Vornhold_Banner", which the online main
// menu shows beside its pages. The banner manager (TVNVORN_BannerManager)
// owns the banners and the rotation interval; each activation asks it for a
// banner at once, then one per interval (online clock, QVH_Clock). A banner
// that becomes ready after the screen went is not shown. Made by the session
// after the banner manager; main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"
#include "TVNVORN_IBannerListener.h"

class QG_Widget;

class TVNVORN_BannerScreenHandler : public QG_Handler, public TVNVORN_IBannerListener
{
public:
	explicit TVNVORN_BannerScreenHandler(QG_Manager* aManager);
	~TVNVORN_BannerScreenHandler() override;

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event&) override { return true; }
	bool Update() override;
	void BannerReady(const char* aPicturePath) override;

	u32 GetInterval() const { return myIntervalMs; }
	bool IsActive() const { return myActiveFlag; }

private:
	QG_Widget* myPlate = nullptr;
	bool myActiveFlag = false;
	u32 myLastRequestMs = 0;
	bool myRequestedFlag = false;
	u32 myIntervalMs = 60000;
};
