// libFuzzer target: any bytes as the texts of a multi-column list (UTF-16,
// two bytes a character): the text up to the first line feed is the
// "myColumns" set-up, every further line a row (rows come from the network in
// server lists). The columns are parsed, every cell read, the rows sorted by
// every column both ways, and every cell checked as an image name. No drawer:
// the list measures nothing. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "QG_MultiColumnTextList.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	std::u16string text;
	for (size_t i = 0; i + 1 < aSize; i += 2)
	{
		const char16_t character = char16_t(aData[i] | (aData[i + 1] << 8));
		if (character != 0)
			text.push_back(character);
	}
	QG_MultiColumnTextList list(1, nullptr);
	list.myRectWidth = 400.0f;
	const size_t columnsEnd = text.find(u'\n');
	list.SetupInitialColumnsFromZadiv(text.substr(0, columnsEnd).c_str());
	for (size_t at = columnsEnd; at != std::u16string::npos && at < text.size();)
	{
		const size_t end = text.find(u'\n', at + 1);
		const std::u16string row = text.substr(at + 1, end == std::u16string::npos ? std::u16string::npos : end - at - 1);
		(void)list.AddItem(0xFFFFFFFFu, 0, row.c_str());
		at = end;
	}
	const s32 columns = list.GetColumnCount() < 8 ? list.GetColumnCount() : 8;
	for (s32 c = 0; c < columns; ++c)
	{
		list.SetColumnType(c, c % 4, c % 5);
		for (s32 row = 0; row < list.GetItemCount(); ++row)
		{
			QC_Str<char16_t> cell;
			if (!list.GetColumnText(list.myItems[size_t(row)].GetText(), c, cell))
				continue;
			std::string name;
			for (const char16_t* character = cell.GetText(); *character && name.size() < 255; ++character)
				name.push_back(char(*character & 0xFF));
			(void)QG_MultiColumnTextList::IsAcceptedImageName(name.c_str());
		}
		list.SortByColumn(c, false);
		list.SortByColumn(c, true);
	}
	if (list.GetItemCount() > 0)
	{
		(void)list.SetSelectedIndex(0);
		QC_Str<char16_t> second;
		(void)list.GetSelectedSecondColumn(second);
		(void)list.AddItemSorted(0, list.myItems[0].GetText());
	}
	return 0;
}
