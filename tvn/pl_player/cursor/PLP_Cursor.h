// PLP_Cursor: the one pointer device of the program, which the GUI and the
// game read: the pointer position as fractions of the window (0 at the left
// and top, 1 at the right and bottom), this frame's axis movement, the two
// buttons (0 left, 1 right) held, pressed and released this frame, the
// wheel, and the pointer's picture in one of 31 kinds that whoever owns the
// pointer this frame asks for (SetCursor; the kind returns to "Standard"
// after every update).
//
// With the system pointer (the default) the position is the window system's
// pointer over the program's window (ourWindowPointer), and the picture is
// the system pointer's image, switched between the frames of the hardware
// cursor file ("myHardwareMouseCursors"). With "oldmouse", and headless, the
// pointer is moved by the key bindings' cursor axes and drawn by the GUI
// drawer from the cursor set's prefabs ("myGuiMouse").
//
// The application makes the cursor once at start-up (Create) and keeps it
// for the whole run; GetInstance names it meanwhile. The window procedure
// queues the mouse button messages (QueueClick) and Update, once per frame
// after the input devices and the key bindings, takes them: a press and a
// release between two updates read pressed in the first and released in
// the next. The queue holds at most MAX_QUEUED_CLICKS + 1 clicks.
//
// Threads: QueueClick from any thread (under the cursor's lock); everything
// else on the main thread. Failures of Init are logged and make Create
// return null.
#pragma once

#include "QC_Types.h"
#include "QG_Device.h"

#include <memory>
#include <vector>

class Ice;
class PLCO_ControllerOptions;
class QG_ToolTip;
class QR_Render;
class QR_Texture;
class QT_Mutex;

// The cursor's information record: the screens fill it while the pointer
// hovers an item and the information box draws it. Its fields, in the
// information box's words: key mode = myRefSetFlag, text mode = myPlainFlag,
// key = myRef, headline = myText1, shortcut command = myRef1, description =
// myText2, instruction = myText3, unit mode = myRichFlag, unit state and
// hold-fire text = myText4 and myText5, unit image = myRef2, fact pictures
// and texts = myLineRefs and myLineTexts.
using PLP_TooltipInfo = QG_ToolTipInfo;

class PLP_Cursor : public QG_Device
{
public:
	// The kinds, named as the instances of the hardware cursor file.
	enum Kind : s32
	{
		KIND_STANDARD = 0,
		KIND_EXPLICIT = 1,
		KIND_ATTACK = 2,
		KIND_ATTACK_OOR = 3,
		KIND_ATTACK_OOLOF = 4,
		KIND_REPAIR = 5,
		KIND_ENTER = 6,
		KIND_SET_LZ = 7,
		KIND_SET_LZ_OOZ = 8,
		KIND_FOLLOW = 9,
		KIND_BACKWARDS = 10,
		KIND_SUPPORT_WEAPON = 11,
		KIND_SUPPORT_WEAPON_OOZ = 12,
		KIND_CANCEL = 13,
		KIND_CAM_LEFT = 14,
		KIND_CAM_RIGHT = 15,
		KIND_CAM_FORWARD = 16,
		KIND_CAM_BACKWARD = 17,
		KIND_CAM_ROTATE_LEFT = 18,
		KIND_CAM_ROTATE_RIGHT = 19,
		KIND_CAM_ROTATE_UP = 20,
		KIND_CAM_ROTATE_DOWN = 21,
		KIND_WAIT = 22,
		KIND_HIDDEN = 23,
		KIND_DIRECT_CONTROL = 24,
		KIND_MOVE_ALLOWED = 25,
		KIND_MOVE_NOT_ALLOWED = 26,
		KIND_POSSIBLE_TO_SELECT = 27,
		KIND_COVER_POSITION = 28,
		KIND_DEPLOY = 29,
		KIND_SUPPORT_WEAPON_NOT_ALLOWED = 30,
		KIND_COUNT = 31,
	};
	enum : u32
	{
		// A click is queued while the queue holds this many or fewer.
		MAX_QUEUED_CLICKS = 1000,
	};

	// One mouse button message of the window procedure, in window pixels.
	struct Click
	{
		bool myHandledFlag;
		s16 myX;
		s16 myY;
		s32 myButton; // 0 left, 1 right
		bool myDownFlag;
	};

	// The pointer over the program's window: its position and the window's
	// drawable size in pixels; false while the pointer is not over the
	// window (the position then stays). Installed by the program's start-up
	// in a window; null headless.
	using WindowPointer = bool (*)(s32& aXOut, s32& aYOut, s32& aWidthOut, s32& aHeightOut);
	static WindowPointer ourWindowPointer;

	// Makes the cursor and runs Init; null (logged) when Init fails. The
	// result becomes the process's cursor (GetInstance). aRender: the
	// renderer that shows the system pointer (may be null); aSystemPointer
	// Flag: the window system's pointer is the cursor (false with
	// "oldmouse" and headless).
	static PLP_Cursor* Create(QR_Render* aRender, PLCO_ControllerOptions* aControllerOptions, const Ice* aCursorData,
		bool aSystemPointerFlag);
	// The cursor made by Create, or null.
	static PLP_Cursor* GetInstance() { return ourInstance; }

	// A cursor reading aControllerOptions (may be null: no axes, no
	// buttons), with no cursor set read yet (Init reads it).
	PLP_Cursor(QR_Render* aRender, PLCO_ControllerOptions* aControllerOptions, bool aSystemPointerFlag);
	~PLP_Cursor() override;
	PLP_Cursor(const PLP_Cursor&) = delete;
	PLP_Cursor& operator=(const PLP_Cursor&) = delete;

	// The tooltip and the information record, the cursor set of aCursorData
	// ("myGuiMouse") and the hardware cursor file it names; false (logged)
	// at the first failure.
	[[nodiscard]] bool Init(PLCO_ControllerOptions* aControllerOptions, const Ice* aCursorData);

	// ---- the pointer device

	// Draws the pointer of this frame's kind (nothing while disabled or for
	// "Hidden") and the tooltip.
	void Draw() override;
	// Always 2.
	u32 GetNumButtons() override { return 2; }
	// False for other buttons and while disabled.
	bool IsButtonDown(u32 aButton) override;
	bool WasButtonPressed(u32 aButton) override;
	bool WasButtonReleased(u32 aButton) override;
	// -1 when the wheel moved up this frame, 1 down, else 0.
	s32 GetWheelDirection() override;
	f32 GetX() override { return myX; }
	f32 GetY() override { return myY; }
	void SetToolTip(const char16_t* aText) override;
	// Frees the tooltip's lines while it is shown.
	void ClearToolTip() override;
	// The information record.
	QG_ToolTipInfo* GetToolTipInfo() override { return myInfoBox.get(); }
	PLP_TooltipInfo* GetInfoBox() { return myInfoBox.get(); }
	// Once per frame, after the input devices and the key bindings. The
	// position ends in the console tweaker's cursor (PL3D_Tweaker::myCursor)
	// when a tweaker exists; where the tweaker put its cursor back since (a
	// drag holds the pointer still), the next update starts from there.
	void Update() override;

	// ---- the owners of the pointer

	// Unless locked: this frame's kind (0 to 30), its override frame (-1
	// none) and whether it is drawn in its colour.
	void SetCursor(s32 aFrameOverride, s32 aKind, bool aColouredFlag);
	s32 GetKind() const { return myKind; }
	s32 GetFrameOverride() const { return myFrameOverride; }
	// A kind was set since the last update.
	bool IsSetThisFrame() const { return mySetThisFrameFlag; }
	// While locked the kind does not change.
	void SetLocked(bool aLockedFlag) { myLockedFlag = aLockedFlag; }
	bool IsLocked() const { return myLockedFlag; }

	// Disabling keeps the position (and reads (1, 1), no button), enabling
	// puts it back; with the system pointer its display count follows.
	void SetEnabled(bool anEnableFlag);
	bool IsEnabled() const { return myEnabledFlag; }
	// Forces the system pointer shown or hidden; showing ends mouse-look's
	// hold of the pointer.
	void ShowPointer(bool aShowFlag);
	bool IsPointerShown() const { return myPointerShownFlag; }
	// The window system's pointer is the cursor (else the program draws its
	// own); the start-up's choice ("oldmouse", headless).
	bool IsSystemPointer() const { return mySystemPointerFlag; }
	void SetSystemPointer(bool aSystemPointerFlag) { mySystemPointerFlag = aSystemPointerFlag; }
	// Frees the tooltip's lines.
	void ClearTooltipText();

	// The window procedure's mouse button message, in window pixels: queued
	// while enabled and while the queue holds MAX_QUEUED_CLICKS or fewer.
	// False when dropped.
	bool QueueClick(s32 aX, s32 aY, s32 aButton, bool aDownFlag);
	u32 GetQueuedClickCount() const;

	// ---- what the cameras read

	// This frame's axis movement, in the axes' units (screen fractions).
	f32 GetMoveX() const { return myMoveX; }
	f32 GetMoveY() const { return myMoveY; }
	// Puts the pointer at a position (mouse-look holds it in place).
	void SetPosition(f32 aX, f32 aY);
	bool IsLeftHeld() const { return myButtons[0].myHeldFlag; }
	bool WasLeftPressed() const { return myButtons[0].myPressedFlag; }
	bool IsRightHeld() const { return myButtons[1].myHeldFlag; }
	bool WasRightReleased() const { return myButtons[1].myReleasedFlag; }

	// ---- the cursor set as read (tests and the drawer)

	// The kind's drawer prefab and ARGB colour; its hardware frame count.
	s32 GetPrefab(s32 aKind) const;
	u32 GetColour(s32 aKind) const;
	u32 GetFrameCount(s32 aKind) const;
	// The box the kind's picture is drawn in: left, top, width, height.
	void GetBox(s32 aKind, f32 aRectOut[4]) const;

	// The file name of the frame n of a numbered sequence whose name ends in
	// "0000.<ext>" (aName's prefix, n padded to 4 digits, the extension);
	// false when aName is not a numbered sequence.
	static bool MakeFrameName(const char* aName, u32 aFrame, char* aNameOut, u32 aSize);

private:
	struct Button
	{
		bool myHeldFlag = false;
		bool myPressedFlag = false;
		bool myReleasedFlag = false;
		bool myHeldLastFlag = false;
	};
	struct KindData
	{
		std::vector<QR_Texture*> myFrames;
		std::vector<QR_Texture*> myOverrides;
		f32 myAnimationTime = 0.0f;
		bool myCentredFlag = false;
		s32 myPrefab = 0;
		u32 myColour = 0xFFFFFFFFu;
	};

	[[nodiscard]] bool PrivReadCursorSet(const Ice* aCursorData);
	[[nodiscard]] bool PrivReadHardwareCursors(const char* aFileName);
	// Loads the instance's frames into aFrames; false when none loads.
	static bool PrivLoadCursorGfx(const Ice* anInstance, std::vector<QR_Texture*>& aFrames);
	static QR_Texture* PrivLoadTexture(const char* aName);
	void PrivTakeClicks();
	void PrivDisplayCount(bool aShowFlag);
	const char* PrivFrameName(s32 aKind) const;

	static PLP_Cursor* ourInstance;

	QR_Render* myRender;
	PLCO_ControllerOptions* myControllerOptions;
	bool mySystemPointerFlag;
	s32 myKind = 0;
	s32 myFrameOverride = -1;
	f32 myX = 0.5f;
	f32 myY = 0.5f;
	f32 myMoveX = 0.0f;
	f32 myMoveY = 0.0f;
	s32 myPixelX = -1;
	s32 myPixelY = -1;
	f32 mySavedX = 0.5f;
	f32 mySavedY = 0.5f;
	// The position the last update handed to the tweaker.
	f32 myTweakerCursor[2] = {-1.0f, -1.0f};
	bool myEnabledFlag = true;
	bool myLockedFlag = false;
	bool mySetThisFrameFlag = false;
	bool myColouredFlag = false;
	bool myPointerShownFlag = true;
	Button myButtons[2];
	KindData myKinds[KIND_COUNT];
	u32 myFrameIndex = 0;
	f32 myNextFrameTime = 0.0f;
	bool myPulseUpFlag = true;
	f32 myPulseAlpha = 0.5f;
	std::vector<Click> myClicks;
	std::unique_ptr<QT_Mutex> myLock;
	std::unique_ptr<QG_ToolTip> myToolTip;
	bool myToolTipShownFlag = false;
	std::unique_ptr<PLP_TooltipInfo> myInfoBox;
};
