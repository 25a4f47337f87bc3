// TVNP_ProducerCommandPointCameraWidget: a fixed view of one command point:
// from above and behind its centre (the mean of the point and its perimeter
// points), far enough back to see its parts. Upper label the point's name,
// grey while it is inactive, else the owning team's colour, or without an
// owner yellow while its perimeter points have mixed owners and white
// otherwise. Its focus point is the centre. The command point belongs to the
// view and must outlive the widget (the camera array lives as long as the
// producer's GUI of the match).
#pragma once

#include "TVNP_ProducerCameraState.h"
#include "TVNP_ProducerCameraWidget.h"

class TVNP_CommandPoint;

class TVNP_ProducerCommandPointCameraWidget : public TVNP_ProducerCameraWidget
{
public:
	static constexpr s32 ourSortKey = 0x03000000;

	// anIndex: the point's place in the player's order, from 1.
	TVNP_ProducerCommandPointCameraWidget(const CreateInfo& anInfo, TVNP_CommandPoint* aPoint, s32 anIndex);

	bool GetCamera(TVNP_ProducerCameraState& aStateOut) override;
	bool GetFocusPoint(QC_Vector3f& aPointOut) override;
	bool GetUpperLabel(QC_Str<char16_t>& aTextOut, u32& aColourOut) override;

	// The centre and the camera of a point whose parts lie at aParts (the
	// radius at least 10), before the camera floor.
	static void ComputeView(const QC_Vector3f* aParts, s32 aCount, QC_Vector3f& aCentreOut,
		TVNP_ProducerCameraState& aStateOut);

private:
	TVNP_CommandPoint* myPoint;
	TVNP_ProducerCameraState myState;
	QC_Vector3f myCentre;
};
