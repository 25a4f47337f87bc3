// The unit icons' tests over the harbor's unit types: a drawer that knows
// the demo skin's unit-icon prefabs by name and logs each prefab queued
// (index, rectangle in screen fractions, colour); the pointer is the
// in-world interface's tests' (PLP_TestPointer).
#pragma once

#include "PLP_TangibleTestSupport.h"
#include "PLP_UnitHarborTestSupport.h"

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
		"UnitIconReload", "UnitIconDot", "UnitIconDotBig", "UnitIconRank", "UnitTypeInfantry", "UnitTypeTank" };
	std::vector<Queued> myQueued;
};
