/*
 * Turns polled mouse state into cursor motion and button edges by comparing with held flags kept
 * between calls, so a second call in one frame loses the edges and moves twice.
 */
#include "PLP_CursorInput_StandIn.h"

#include "QI_Input.h"
#include "QI_InputAxis.h"
#include "QI_InputButton.h"
#include "QI_InputDevice.h"

#include <algorithm>

void PLP_CursorInput_StandIn::Update()
{
	myDeltaX = 0.0f;
	myDeltaY = 0.0f;
	myRightReleasedFlag = false;
	myLeftPressedFlag = false;
	const QI_Input* input = QI_Input::GetInstance();
	QI_InputDevice* mouse = nullptr;
	for (s32 i = 0; input && i < input->GetDeviceCount() && !mouse; ++i)
	{
		QI_InputDevice* device = input->GetDevice(i);
		if (device && device->GetKind() == QI_InputDevice::KIND_MOUSE)
			mouse = device;
	}
	// Without a mouse, position and held flags keep their last values.
	if (!mouse)
		return;
	if (const QI_InputAxis* x = mouse->GetAxis(0))
		myDeltaX = x->myDelta * myUnitsPerCount;
	if (const QI_InputAxis* y = mouse->GetAxis(1))
		myDeltaY = y->myDelta * myUnitsPerCount;
	// Only the position is clamped: 0.9 plus 0.3 stops at 1.0, while the delta stays 0.3.
	myX = std::clamp(myX + myDeltaX, 0.0f, 1.0f);
	myY = std::clamp(myY + myDeltaY, 0.0f, 1.0f);
	const QI_InputButton* left = mouse->GetButton(0);
	const QI_InputButton* right = mouse->GetButton(1);
	const bool leftHeld = left && left->myDownFlag && !left->myBlockedFlag;
	myLeftPressedFlag = leftHeld && !myLeftHeldFlag;
	myLeftHeldFlag = leftHeld;
	// A blocked button counts as up, so blocking a held right button reports a release.
	const bool rightHeld = right && right->myDownFlag && !right->myBlockedFlag;
	myRightReleasedFlag = myRightHeldFlag && !rightHeld;
	myRightHeldFlag = rightHeld;
}
