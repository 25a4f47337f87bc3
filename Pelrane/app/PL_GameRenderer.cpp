/*
 * Keeps the newest script debug lines, storing null text as an empty line.
 */
#include "PL_GameRenderer.h"

void PL_GameRenderer::DebugMessage(const char* aText)
{
	myScriptLines.emplace_back(aText ? aText : "");
	while (myScriptLines.size() > MAX_SCRIPT_LINES)
		myScriptLines.pop_front();
}
