// A pointer for the information box's tests: it only carries an
// information record, which the test fills as a screen would.
#pragma once

#include "QG_Device.h"

class PLP_RecordPointer : public QG_Device
{
public:
	void Draw() override {}
	u32 GetNumButtons() override { return 2; }
	bool IsButtonDown(u32) override { return false; }
	bool WasButtonPressed(u32) override { return false; }
	bool WasButtonReleased(u32) override { return false; }
	s32 GetWheelDirection() override { return 0; }
	f32 GetX() override { return 0.5f; }
	f32 GetY() override { return 0.5f; }
	void SetToolTip(const char16_t*) override {}
	void ClearToolTip() override {}
	QG_ToolTipInfo* GetToolTipInfo() override { return &myInfo; }
	void Update() override {}

	QG_ToolTipInfo myInfo{ this };
};
