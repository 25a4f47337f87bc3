// PLP_CursorInput_StandIn: the in-game cursor (PLP_Cursor) as the cameras
// use it, until the in-game input exists: its position in screen units
// (0 .. 1, origin top left), its motion this frame, the two buttons, the
// cursor shape with its lock, and putting it back to a position.
//
// Update reads the first mouse of the platform input (QI_Input, which tests
// drive through a scripted input source): the X and Y axis movements,
// scaled by myUnitsPerCount, move the position (kept within the screen);
// buttons 0 and 1 are the left and right button. Main thread only.
#pragma once

#include "QC_Types.h"

class PLP_CursorInput_StandIn
{
public:
	// Once per frame after the input update.
	void Update();

	f32 GetX() const { return myX; }
	f32 GetY() const { return myY; }
	// The motion of this frame's update, screen units.
	f32 GetDeltaX() const { return myDeltaX; }
	f32 GetDeltaY() const { return myDeltaY; }
	void SetPosition(f32 aX, f32 aY)
	{
		myX = aX;
		myY = aY;
	}
	bool IsLeftHeld() const { return myLeftHeldFlag; }
	// The left button went down in this frame's update.
	bool WasLeftPressed() const { return myLeftPressedFlag; }
	bool IsRightHeld() const { return myRightHeldFlag; }
	bool WasRightReleased() const { return myRightReleasedFlag; }

	// The cursor's shape (the cursor table's index) and its redraw; a locked
	// cursor keeps its shape.
	bool IsLocked() const { return myLockedFlag; }
	void SetLocked(bool aLockedFlag) { myLockedFlag = aLockedFlag; }
	void SetShape(s32 aShape)
	{
		myShape = aShape;
		myRedrawFlag = true;
	}
	s32 GetShape() const { return myShape; }

	// The system pointer shown or hidden (the renderer's cursor visibility).
	void ShowSystemPointer(bool aShownFlag) { mySystemPointerShownFlag = aShownFlag; }
	bool IsSystemPointerShown() const { return mySystemPointerShownFlag; }

	// Screen units per unit of the mouse axes' scaled movement.
	f32 myUnitsPerCount = 1.0f;

private:
	f32 myX = 0.5f;
	f32 myY = 0.5f;
	f32 myDeltaX = 0.0f;
	f32 myDeltaY = 0.0f;
	bool myLeftHeldFlag = false;
	bool myLeftPressedFlag = false;
	bool myRightHeldFlag = false;
	bool myRightReleasedFlag = false;
	bool myLockedFlag = false;
	bool myRedrawFlag = false;
	bool mySystemPointerShownFlag = true;
	s32 myShape = 0;
};
