/*
 * Builds a scout manager on the heap for the given commander data, using neither node data nor
 * wrapper.
 */
#include "PL_CAI_ScoutManager.h"

PL_CAI_Manager* PL_CAI_ScoutManager::Create(PL_CAI_CommanderAI_Data& aData, const Ice* /*aNodeData*/, PL_CAI_GameWrapper* /*aWrapper*/)
{
	return new PL_CAI_ScoutManager(&aData);
}
