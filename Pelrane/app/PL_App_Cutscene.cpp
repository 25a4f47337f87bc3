/*
 * Both cutscene entry points return false and ignore their arguments.
 */
#include "PL_App.h"

#include "PL_CutsceneState.h"

bool PL_App::SetCutsceneState(const Ice* /*aMovieList*/)
{
	return false;
}

bool PL_App::SetCutsceneStateForMovie(const char* /*aMovieFile*/, const char* /*aSubtitleFile*/)
{
	return false;
}
