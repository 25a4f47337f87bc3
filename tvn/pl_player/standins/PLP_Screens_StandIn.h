// PLP_Screens_StandIn: what the player view asks of the in-game screens
// that they do not offer yet: the key of each reinforcement button's unit
// type and of each order palette button's order, by which the scripts'
// button flashes find their button. It answers as screens with no keys: no
// button (-1) unless a test sets one. Main thread only.
#pragma once

#include "QC_Types.h"

class PLP_Screens_StandIn
{
public:
	// The reinforcement menu's 10 buttons (the key of each button's unit
	// type, 0: none) and the order palette's 11 order buttons in use (each
	// order's key, 0: unused); the first button with aKey, -1 when none.
	s32 FindReinforcementButton(u32 aKey) const { return PrivFind(myReinforcementKeys, 10, aKey); }
	s32 FindOrderButton(u32 aKey) const { return PrivFind(myOrderKeys, 11, aKey); }
	u32 myReinforcementKeys[10] = {};
	u32 myOrderKeys[11] = {};

private:
	static s32 PrivFind(const u32* someKeys, s32 aCount, u32 aKey)
	{
		for (s32 i = 0; i < aCount; ++i)
		{
			if (aKey != 0 && someKeys[i] == aKey)
				return i;
		}
		return -1;
	}
};
