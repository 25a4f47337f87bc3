// TVNP_ProducerSupportCameraWidget: the picture of one tactical aid while it
// lasts: camera 0 a fixed view of the target from a random side (the
// engine's rand, QC_Rand15), camera 1 the tracking camera of the aid's
// delivery while one applies. Upper label the aid's name (yellow), lower the
// seconds left, corner the owner's or the owning team's name in the team
// colour. It flashes yellow for 0.75 s after it was made and darkens to
// black over the 5 s after the aid's end, when the camera array removes it.
#pragma once

#include "TVNP_ProducerCameraState.h"
#include "TVNP_ProducerCameraWidget.h"
#include "TVNP_ProducerSupportEvent.h"

class TVNP_ProducerSupportCameraWidget : public TVNP_ProducerCameraWidget
{
public:
	static constexpr s32 ourSortKey = 0x08000000;

	// aCreationFlag: the creation time is now (else -1: no flash).
	TVNP_ProducerSupportCameraWidget(const CreateInfo& anInfo, const TVNP_ProducerSupportEvent& anEvent, bool aCreationFlag);

	bool GetCamera(TVNP_ProducerCameraState& aStateOut) override;
	bool GetSecondCamera(TVNP_ProducerCameraState& aStateOut) override;
	// Camera 1 also makes the main camera track the aid.
	bool JumpTo(s32 aCamera) override;
	bool GetFocusPoint(QC_Vector3f& aPointOut) override;
	bool GetUpperLabel(QC_Str<char16_t>& aTextOut, u32& aColourOut) override;
	bool GetLowerLabel(QC_Str<char16_t>& aTextOut, u32& aColourOut) override;
	bool GetCornerLabel(QC_Str<char16_t>& aTextOut, u32& aColourOut) override;
	void GetTint(f32 (&aColourOut)[4]) override;
	void GetFlashColour(f32 (&aColourOut)[4]) override;

	const TVNP_ProducerSupportEvent& GetEvent() const { return myEvent; }
	f32 GetEndTime() const { return myEvent.myEndTime; }
	f32 GetCreationTime() const { return myCreationTime; }

	// Camera 0 of an aid, before the camera floor: from the strike direction
	// and four draws in 0 to 1 (the two sideways offsets, the distance, the
	// height).
	static void ComputeView(const TVNP_ProducerSupportEvent& anEvent, const f32 (&aDraws)[4],
		TVNP_ProducerCameraState& aStateOut);

private:
	TVNP_ProducerSupportEvent myEvent;
	TVNP_ProducerCameraState myState;
	f32 myCreationTime;
};
