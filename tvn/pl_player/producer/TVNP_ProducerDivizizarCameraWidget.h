// TVNP_ProducerDivizizarCameraWidget: the broadcast picture in the producer's
// camera array. Its camera is the current game camera now; it never renders
// its frame cache itself: the producer screen copies the finished broadcast
// frame into it (GetInstance()->GetFrameCache()). Upper label "Recording"
// (red) while the producer screen records, else "Live" (white). One at a
// time, published in GetInstance from construction to destruction.
#pragma once

#include "TVNP_ProducerCameraWidget.h"

class TVNP_ProducerDivizizarCameraWidget : public TVNP_ProducerCameraWidget
{
public:
	static constexpr s32 ourSortKey = 0x0F000000;

	static TVNP_ProducerDivizizarCameraWidget* GetInstance() { return ourInstance; }

	explicit TVNP_ProducerDivizizarCameraWidget(const CreateInfo& anInfo);
	~TVNP_ProducerDivizizarCameraWidget() override;

	bool GetCamera(TVNP_ProducerCameraState& aStateOut) override;
	bool GetUpperLabel(QC_Str<char16_t>& aTextOut, u32& aColourOut) override;
	// Sets countdown and period to 0x0FFFFFFF: true.
	bool SkipFrameCacheRender() override;

private:
	static inline TVNP_ProducerDivizizarCameraWidget* ourInstance = nullptr;
};
