// PL_GameRenderer: the application's debug renderer, through which the
// simulation, the rules and the computer AI draw their developer views. The
// world primitives (ground circles, lines, world texts, bitmaps, spheres and
// boxes) go to the 3D world renderer and do nothing while there is none
// (the program has no world renderer yet); the printed texts are the lines
// of the script debug screen, of which the last MAX_SCRIPT_LINES are kept.
//
// Main thread only.
#pragma once

#include "TVNO_NullDebugRenderer.h"

#include <deque>
#include <string>

class PL_GameRenderer : public TVNO_NullDebugRenderer
{
public:
	static constexpr size_t MAX_SCRIPT_LINES = 100;

	// A line of the script debug screen; the oldest goes beyond the limit.
	void DebugMessage(const char* aText) override;

	const std::deque<std::string>& GetScriptLines() const { return myScriptLines; }

private:
	std::deque<std::string> myScriptLines;
};
