// TVNP_ProducerStoredCameraWidget: the picture of one of the ten stored
// camera positions of the player's camera manager (index 0 to 9), read each
// time it is asked; the strategic-map view when the stored height is above
// 1000. Upper label "F5" to "F14" (white).
#pragma once

#include "TVNP_ProducerCameraWidget.h"

class TVNP_ProducerStoredCameraWidget : public TVNP_ProducerCameraWidget
{
public:
	static constexpr s32 ourSortKey = 0x01000000;

	TVNP_ProducerStoredCameraWidget(const CreateInfo& anInfo, s32 anIndex);

	bool GetCamera(TVNP_ProducerCameraState& aStateOut) override;
	bool GetUpperLabel(QC_Str<char16_t>& aTextOut, u32& aColourOut) override;
	s32 GetIndex() const { return myIndex; }

private:
	s32 myIndex;
	QC_Str<char16_t> myLabel;
};
