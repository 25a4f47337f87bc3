// The game's debug renderer: the script debug screen keeps its last lines.
#include "PL_GameRenderer.h"

#include <gtest/gtest.h>

#include <string>

TEST(PL_GameRenderer, TheScriptDebugScreenKeepsItsLastHundredLines)
{
	PL_GameRenderer renderer;
	for (int i = 0; i < 130; ++i)
		renderer.DebugMessage(("line " + std::to_string(i)).c_str());
	renderer.DebugMessage(nullptr);
	ASSERT_EQ(renderer.GetScriptLines().size(), PL_GameRenderer::MAX_SCRIPT_LINES);
	EXPECT_EQ(renderer.GetScriptLines().front(), "line 31");
	EXPECT_EQ(renderer.GetScriptLines()[98], "line 129");
	EXPECT_EQ(renderer.GetScriptLines().back(), "");
}
