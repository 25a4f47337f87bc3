// The unit icons' tests over the harbor's unit types: a drawer that knows
// the demo skin's unit-icon prefabs by name and logs each prefab queued
// (index, rectangle in screen fractions, colour), and a pointer the test
// moves.
#pragma once

#include "PLP_UnitHarborTestSupport.h"

#include "QG_Device.h"
#include "QG_GuiDrawer.h"

#include <string>
#include <vector>

class PLP_IconTestDrawer : public QG_GuiDrawer
{
public:
	struct Queued
	{
		s32 myPrefab;
		f32 myRect[4];
		u32 myColor;
	};
	// Index = position + 1; 0 for an unknown name (as the drawer answers).
	s32 GetPrefabIndex(const char* aName) override
	{
		for (size_t i = 0; aName && i < myNames.size(); ++i)
			if (myNames[i] == aName)
				return s32(i + 1);
		return 0;
	}
	void DrawPrefab(const f32 aRect[4], s32 aPrefab, u32 aColor) override
	{
		myQueued.push_back({ aPrefab, { aRect[0], aRect[1], aRect[2], aRect[3] }, aColor });
	}
	size_t Count(const char* aName) const
	{
		const s32 index = const_cast<PLP_IconTestDrawer*>(this)->GetPrefabIndex(aName);
		size_t count = 0;
		for (const Queued& queued : myQueued)
			count += queued.myPrefab == index ? 1u : 0u;
		return count;
	}

	std::vector<std::string> myNames = { "UnitIconBack", "UnitIconBackSelected", "UnitIconPlate", "UnitIconHealth",
		"UnitIconReload", "UnitIconDot", "UnitIconDotBig", "UnitIconRank" };
	std::vector<Queued> myQueued;
};

class PLP_IconTestPointer : public QG_Device
{
public:
	void Draw() override {}
	u32 GetNumButtons() override { return 2; }
	bool IsButtonDown(u32) override { return false; }
	bool WasButtonPressed(u32) override { return false; }
	bool WasButtonReleased(u32) override { return false; }
	s32 GetWheelDirection() override { return 0; }
	f32 GetX() override { return myX; }
	f32 GetY() override { return myY; }
	void SetToolTip(const char16_t*) override {}
	void ClearToolTip() override {}
	QG_ToolTipInfo* GetToolTipInfo() override { return nullptr; }
	void Update() override {}

	f32 myX = -1.0f;
	f32 myY = -1.0f;
};
