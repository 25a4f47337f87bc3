/*
 * Each state switch returns false and ignores its arguments, so a caller must not expect a new app
 * state from these calls.
 */
#include "PL_App.h"

#include "PL_AppState.h"

bool PL_App::SetIdleState(const Ice* /*aSong*/, const char* /*aBackdropFile*/, const char* /*aGuiName*/,
	const char* /*aSubScreenName*/, bool /*aBackdropGuiFlag*/)
{
	return false;
}

bool PL_App::SetPlayState(const void* /*aCampaignStep*/, const char* /*aText*/)
{
	return false;
}

bool PL_App::SetReplayState()
{
	return false;
}

bool PL_App::SetPlayStateFinishedLoading()
{
	return false;
}

bool PL_App::SetReplayStateFinishedLoading()
{
	return false;
}
