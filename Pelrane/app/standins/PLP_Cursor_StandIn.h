// PLP_Cursor_StandIn: the in-game cursor until the in-game input exists. It
// keeps what the window procedure hands it: the clicks, queued while its
// position is live and while the queue holds 1000 clicks or fewer (so it
// can reach 1001), under its lock.
//
// Threads: the window procedure (main thread) adds; any thread may read.
#pragma once

#include "QC_Types.h"
#include "QG_Device.h"

#include <mutex>
#include <vector>

class PLP_Cursor_StandIn : public QG_Device
{
public:
	struct Click
	{
		s16 myX;
		s16 myY;
		s32 myButton; // 0 left, 1 right
		bool myDownFlag;
	};
	enum : u32
	{
		MAX_QUEUED_CLICKS = 1000,
	};

	static PLP_Cursor_StandIn* Create() { return new PLP_Cursor_StandIn(); }

	// False when the click was dropped.
	bool AddClick(s16 aX, s16 aY, s32 aButton, bool aDownFlag)
	{
		std::lock_guard<std::mutex> lock(myLock);
		if (!myLiveFlag || myClicks.size() > MAX_QUEUED_CLICKS)
			return false;
		myClicks.push_back({aX, aY, aButton, aDownFlag});
		return true;
	}
	u32 GetQueuedClickCount()
	{
		std::lock_guard<std::mutex> lock(myLock);
		return u32(myClicks.size());
	}
	void SetLive(bool aLiveFlag) { myLiveFlag = aLiveFlag; }
	// The frame's update: without the in-game input there is nothing to move.
	void Update() override {}

	// ---- the pointer device the GUI reads (the application's frame)

	// The cursor of the application: the render layer, the controller
	// options and the root's "myGuiMouse" are what the real cursor takes.
	static PLP_Cursor_StandIn* Create(const void* /*aRender*/, const void* /*aControllerOptions*/, const void* /*aGuiMouse*/)
	{
		return new PLP_Cursor_StandIn();
	}
	void Draw() override {}
	u32 GetNumButtons() override { return 2; }
	bool IsButtonDown(u32 aButton) override { return aButton == 0 && myLeftButtonDownFlag; }
	bool WasButtonPressed(u32 /*aButton*/) override { return false; }
	bool WasButtonReleased(u32 /*aButton*/) override { return false; }
	s32 GetWheelDirection() override { return 0; }
	f32 GetX() override { return 0.5f; }
	f32 GetY() override { return 0.5f; }
	void SetToolTip(const char16_t* /*aText*/) override {}
	void ClearToolTip() override {}
	QG_ToolTipInfo* GetToolTipInfo() override { return nullptr; }
	// Without the in-game input no button is ever held but in tests.
	bool myLeftButtonDownFlag = false;

	// ---- the cutscene state's hand-over

	bool IsLive() const { return myLiveFlag; }
	// Keeps the position for the next state that makes it live again: the
	// stand-in has no position to keep.
	void SavePosition() {}

	// ---- the menu and match states' hand-over

	// Makes the saved position current again.
	void RestorePosition() {}

private:
	std::mutex myLock;
	std::vector<Click> myClicks;
	bool myLiveFlag = true;
};
