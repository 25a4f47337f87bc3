// PL_MultiplayerCombo: filling the multiplayer screens' combo boxes: the
// lines are replaced and one of them selected (an index out of range
// selects none).
#pragma once

#include "QG_ComboBox.h"
#include "QG_TextList.h"

#include <string>
#include <vector>

namespace PL_MultiplayerCombo
{
	inline void Fill(QG_ComboBox* aCombo, const std::vector<std::u16string>& someLines, s32 aSelected)
	{
		aCombo->GetList()->Clear();
		aCombo->ClearText();
		for (const std::u16string& line : someLines)
			aCombo->AddItem(line.c_str(), 0);
		if (aSelected >= 0 && aSelected < s32(someLines.size()))
			aCombo->SetSelectedIndex(aSelected);
	}

	// "1" to aLast.
	inline std::vector<std::u16string> Numbers(s32 aFirst, s32 aLast, s32 aStep = 1)
	{
		std::vector<std::u16string> lines;
		for (s32 value = aFirst; value <= aLast; value += aStep)
		{
			std::u16string line;
			for (char c : std::to_string(value))
				line.push_back(char16_t(c));
			lines.push_back(line);
		}
		return lines;
	}
}
