// The in-world interface's drop-zone placing (order mode 14).
#include "PLP_TangibleUI.h"

bool PLP_TangibleUI::UpdateDropZoneMode()
{
	// The pick comes first because the tests below use its flags and myGroundPoint.
	const u32 flags = PickUnderCursor(true, -1);
	if (PrivButtonPressed(1))
	{
		if (myLinks.myCancelDropZone)
			myLinks.myCancelDropZone();
		return true;
	}
	// Without a deployment zone link any ground will do. Cancelling was handled above, so it wins
	// when both buttons go down together.
	const bool insideFlag = (flags & PICK_GROUND) && (!myLinks.myIsInDeploymentZone || myLinks.myIsInDeploymentZone(myGroundPoint));
	if (!insideFlag)
	{
		myCursorKind = CURSOR_SET_LZ_OOZ;
		return true;
	}
	myCursorKind = CURSOR_SET_LZ;
	if (PrivButtonPressed(0) && myLinks.myPlaceDropZone)
		myLinks.myPlaceDropZone(myGroundPoint);
	return true;
}
