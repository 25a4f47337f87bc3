/*
 * Moves maps between a list of available ones and a list of wanted ones, with each row's data
 * holding the map's hash. The two text lists are themselves the state: GetWanted reads the choice
 * back from the rows. Bind comes first, then Reset or SetWanted fills the lists. After a fill or a
 * move, the wanted list holds either real maps or the single DONT_CARE row.
 */
#include "TVNVORN_ClanWarsMapLists.h"

#include "QC_Str.h"
#include "QG_TextList.h"

TVNVORN_ClanWarsMapLists::MapSource TVNVORN_ClanWarsMapLists::ourSource;

void TVNVORN_ClanWarsMapLists::Bind(QG_TextList* anAvailable, QG_TextList* aWanted, const char16_t* aDontCareText)
{
	myAvailable = anAvailable;
	myWanted = aWanted;
	myDontCareText = aDontCareText ? aDontCareText : u"";
}

bool TVNVORN_ClanWarsMapLists::PrivStartsWithDontCare() const
{
	// Looking at row 0 is enough, because EnsureDontCare adds the placeholder to an empty list.
	return myWanted->GetItemCount() > 0 && myWanted->GetItemData(0) == DONT_CARE;
}

void TVNVORN_ClanWarsMapLists::EnsureDontCare()
{
	if (myWanted && myWanted->GetItemCount() == 0)
		(void)myWanted->AddItem(0, DONT_CARE, myDontCareText.c_str());
}

void TVNVORN_ClanWarsMapLists::Reset()
{
	if (!myAvailable || !myWanted)
		return;
	myAvailable->Clear();
	myWanted->Clear();
	for (const Map& map : GetLocalMaps())
		(void)myAvailable->AddItem(0, intptr_t(map.myHash), map.myName.c_str());
	EnsureDontCare();
}

void TVNVORN_ClanWarsMapLists::PrivMove(QG_TextList* aFrom, s32 aRow, QG_TextList* aTo)
{
	QC_Str<char16_t> text;
	if (aRow < 0 || aRow >= aFrom->GetItemCount() || !aFrom->GetItemText(aRow, text))
		return;
	const intptr_t data = aFrom->GetItemData(aRow);
	// The placeholder goes before the map is added; removed afterwards, it would shift the rows
	// and make the index in added wrong.
	if (aTo == myWanted && PrivStartsWithDontCare())
		(void)myWanted->RemoveItem(0);
	const s32 added = aTo->AddItem(0, data, text.GetText());
	(void)aFrom->RemoveItem(aRow);
	(void)aTo->SetSelectedIndex(added);
	aTo->ScrollToBottom();
	// Moving the last wanted map out leaves that list empty, so the placeholder returns.
	EnsureDontCare();
}

void TVNVORN_ClanWarsMapLists::AddSelected()
{
	if (myAvailable && myWanted)
		PrivMove(myAvailable, myAvailable->GetSelectedIndex(), myWanted);
}

void TVNVORN_ClanWarsMapLists::RemoveSelected()
{
	if (!myAvailable || !myWanted)
		return;
	const s32 row = myWanted->GetSelectedIndex();
	// The placeholder is no map and must not reach the available list.
	if (row >= 0 && myWanted->GetItemData(row) != DONT_CARE)
		PrivMove(myWanted, row, myAvailable);
}

void TVNVORN_ClanWarsMapLists::MoveSelected(s32 aStep)
{
	if (!myWanted)
		return;
	const s32 row = myWanted->GetSelectedIndex();
	const s32 other = row + aStep;
	// The test of row is needed besides that of other: with nothing selected, -1 + 1 would give
	// the valid row 0.
	if (row < 0 || other < 0 || other >= myWanted->GetItemCount())
		return;
	struct Row
	{
		QC_Str<char16_t> myText;
		intptr_t myData;
	};
	std::vector<Row> rows;
	for (s32 at = 0; at < myWanted->GetItemCount(); ++at)
	{
		Row copy{QC_Str<char16_t>(), myWanted->GetItemData(at)};
		(void)myWanted->GetItemText(at, copy.myText);
		rows.push_back(copy);
	}
	// Exchanges two rows, text and data together: row 2 with step -1 trades places with row 1. The
	// selection then follows the moved map, so a repeated step carries it on.
	std::swap(rows[size_t(row)], rows[size_t(other)]);
	myWanted->Clear();
	for (const Row& copy : rows)
		(void)myWanted->AddItem(0, copy.myData, copy.myText.GetText());
	(void)myWanted->SetSelectedIndex(other);
	myWanted->SetScrollPosition(other);
}

// Keeps the order of aMaps. A hash without an available row is skipped, and an empty vector leaves
// the placeholder.
void TVNVORN_ClanWarsMapLists::SetWanted(const std::vector<u64>& aMaps)
{
	if (!myAvailable || !myWanted)
		return;
	Reset();
	for (u64 hash : aMaps)
		for (s32 at = 0; at < myAvailable->GetItemCount(); ++at)
			if (u64(myAvailable->GetItemData(at)) == hash)
			{
				PrivMove(myAvailable, at, myWanted);
				// PrivMove has just shortened the list being walked, so the search stops here.
				break;
			}
}

// An unbound list or the placeholder alone gives an empty vector.
std::vector<u64> TVNVORN_ClanWarsMapLists::GetWanted() const
{
	std::vector<u64> maps;
	for (s32 at = 0; myWanted && at < myWanted->GetItemCount(); ++at)
		if (myWanted->GetItemData(at) != DONT_CARE)
			maps.push_back(u64(myWanted->GetItemData(at)));
	return maps;
}

bool TVNVORN_ClanWarsMapLists::Click(const QG_TextList* aList)
{
	if (!aList || (aList != myAvailable && aList != myWanted))
		return false;
	const bool availableFlag = aList == myAvailable;
	TVNVORN_RowClicks& clicks = availableFlag ? myAvailableClicks : myWantedClicks;
	const s32 row = aList->GetSelectedIndex();
	if (row < 0)
		return false;
	if (!clicks.Click(u32(row)))
		return false;
	// Cleared before the move, because afterwards the same row number can stand for another map.
	clicks.myClickedFlag = false;
	if (availableFlag)
		AddSelected();
	else
		RemoveSelected();
	// Also true for the placeholder, where RemoveSelected changes nothing.
	return true;
}
