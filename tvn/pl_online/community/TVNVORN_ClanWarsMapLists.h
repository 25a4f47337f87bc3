// TVNVORN_ClanWarsMapLists: the two map lists that both clan wars pages
// edit: the available list (every local map not wanted, its 64-bit hash as
// row data) and the wanted list (the wanted maps in the order of
// preference, or the single "don't care" row of data -1 when none is
// wanted). Adding, removing, moving a wanted map up or down, clearing, and
// the double click that moves a map to the other list (TVNVORN_RowClicks:
// two clicks on the same row less than 500 ms apart).
//
// The local maps come from one source for the process (SetMapSource; the
// session reads the application's map list). The lists are the page's
// widgets, not owned. Main thread only.
#pragma once

#include "QC_Types.h"
#include "TVNVORN_RowClicks.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QG_TextList;

class TVNVORN_ClanWarsMapLists
{
public:
	static constexpr intptr_t DONT_CARE = -1;

	struct Map
	{
		std::u16string myName;
		u64 myHash = 0;
	};
	using MapSource = std::function<std::vector<Map>()>;

	static void SetMapSource(MapSource aSource) { ourSource = std::move(aSource); }
	// The local maps now (none without a source).
	static std::vector<Map> GetLocalMaps() { return ourSource ? ourSource() : std::vector<Map>(); }

	void Bind(QG_TextList* anAvailable, QG_TextList* aWanted, const char16_t* aDontCareText);
	// Every local map available, nothing wanted.
	void Reset();
	// The wanted list gets the "don't care" row when it is empty.
	void EnsureDontCare();
	void AddSelected();
	void RemoveSelected();
	// aStep -1 up, +1 down; the moved map stays selected.
	void MoveSelected(s32 aStep);
	// The wanted maps become aMaps in their order, each taken from the
	// available list (a map not local is left out).
	void SetWanted(const std::vector<u64>& aMaps);
	std::vector<u64> GetWanted() const;
	// A click on aList (either of the two); true when it moved a map.
	bool Click(const QG_TextList* aList);

	QG_TextList* GetAvailable() const { return myAvailable; }
	QG_TextList* GetWantedList() const { return myWanted; }

private:
	void PrivMove(QG_TextList* aFrom, s32 aRow, QG_TextList* aTo);
	bool PrivStartsWithDontCare() const;

	QG_TextList* myAvailable = nullptr;
	QG_TextList* myWanted = nullptr;
	std::u16string myDontCareText;
	TVNVORN_RowClicks myAvailableClicks;
	TVNVORN_RowClicks myWantedClicks;

	static MapSource ourSource;
};
