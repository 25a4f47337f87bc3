// PLP_Screens_StandIn: what the player view asks of the in-game screens
// that they do not offer yet: the combat screen's team flags, the
// reinforcement and order buttons' keys and the application's message box.
// It offers only what
// the player view's built events call and does nothing; where it answers, it
// answers as screens that are not shown: nothing offered, no message box
// list.
// Main thread only.
#pragma once

#include "QC_Types.h"


class PLP_Screens_StandIn
{
public:
	// Combat screen.
	// The two team flags: reset after a team change (aReplayFlag: to 1,
	// else each flag not 2 to 0), or both set to aValue.
	void ResetCombatTeamFlags(bool /*aReplayFlag*/) {}
	void SetCombatTeamFlags(s32 /*aValue*/) {}

	// The reinforcement menu's 10 buttons (the key of each button's unit
	// type, 0: none) and the order palette's 11 order buttons in use (each
	// order's key, 0: unused); the first button with aKey, -1 when none.
	s32 FindReinforcementButton(u32 aKey) const { return PrivFind(myReinforcementKeys, 10, aKey); }
	s32 FindOrderButton(u32 aKey) const { return PrivFind(myOrderKeys, 11, aKey); }
	u32 myReinforcementKeys[10] = {};
	u32 myOrderKeys[11] = {};

	// The application's message box (a popup system message of kind aKind).
	void ShowMessageBox(const char16_t* /*aText*/, s32 /*aKind*/) {}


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
