/*
 * Both Create overloads return null, so callers must check the result. Update reports the cutscene
 * as finished at once, and Render draws nothing.
 */
#include "PL_CutsceneState.h"

PL_CutsceneState* PL_CutsceneState::Create(QG_Manager* /*aGuiManager*/, PLCO_ControllerOptions* /*anInput*/,
	const char* /*aMovieFile*/, const char* /*aSubtitleFile*/)
{
	return nullptr;
}

PL_CutsceneState* PL_CutsceneState::Create(QG_Manager* /*aGuiManager*/, PLCO_ControllerOptions* /*anInput*/,
	const Ice* /*aMovieList*/)
{
	return nullptr;
}

PL_AppEvent PL_CutsceneState::Update(bool /*aConsoleClosedFlag*/)
{
	return EVENT_CUTSCENE_FINISHED;
}

void PL_CutsceneState::Render()
{
}
