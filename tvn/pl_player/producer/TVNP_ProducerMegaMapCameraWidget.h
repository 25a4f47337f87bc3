// TVNP_ProducerMegaMapCameraWidget: the strategic map's view: the main
// camera's strategic-map camera settings as they were when the widget was
// made, always with the strategic-map flag. No labels.
#pragma once

#include "TVNP_ProducerCameraState.h"
#include "TVNP_ProducerCameraWidget.h"

class TVNP_ProducerMegaMapCameraWidget : public TVNP_ProducerCameraWidget
{
public:
	static constexpr s32 ourSortKey = 0x02000000;

	explicit TVNP_ProducerMegaMapCameraWidget(const CreateInfo& anInfo);

	// The strategic map's view of aCamera: straight down on the map's
	// middle from its strategic-map height, north up, with its strategic-map
	// field of view; false without a camera.
	static bool GetOverview(const PLP_TvnCamera* aCamera, TVNP_ProducerCameraState& aStateOut);

	// False when there was no main camera to copy.
	bool GetCamera(TVNP_ProducerCameraState& aStateOut) override;

private:
	TVNP_ProducerCameraState myState;
	bool myValidFlag = false;
};
