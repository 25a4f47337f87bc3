/*
 * Starts a new object with an empty cell range in each grid slot.
 */
#include "TVNG_GameObject.h"

TVNG_GameObject::TVNG_GameObject()
{
	for (QM_GridCellRange& range : myGridCellRanges)
		range = QM_GridFrame::ourEmptyRange;
}
