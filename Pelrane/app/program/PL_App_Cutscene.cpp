#include "PL_App.h"

#include "PL_CutsceneState.h"
#include "PLCO_ProfileManager.h"
#include "PLP_Cursor.h"
#include "PLP_SoundTrack.h"
#include "QC_Debug.h"
#include "QR_Render.h"
#include "TVN_PCWindow.h"

namespace
{
	// An enabled cursor hands over: disabled, it keeps its position and
	// lowers the system pointer's display count. A cursor handed over
	// already (one cutscene after another) stays as it is, so that the one
	// enable of the next menu or match makes the system pointer visible
	// again.
	void locHandOverCursor(PLP_Cursor* aCursor)
	{
		if (aCursor && aCursor->IsEnabled())
			aCursor->SetEnabled(false);
	}
}

bool PL_App::SetCutsceneState(const Ice* aMovieList)
{
	locHandOverCursor(myCursor.get());
	myAppState.reset();
	myIdleBackdropFlag = false;
	myLoadedFlag = false;
	myAppState.reset(PL_CutsceneState::Create(myGuiManager.get(), &myProfiles->GetControllerOptions(), aMovieList));
	if (!myAppState)
	{
		QC_LOG("failed to create state.");
		return false;
	}
	return true;
}

bool PL_App::SetCutsceneStateForMovie(const char* aMovieFile, const char* aSubtitleFile)
{
	locHandOverCursor(myCursor.get());
	myAppState.reset();
	myIdleBackdropFlag = false;
	myLoadedFlag = false;
	if (mySoundTrack)
	{
		// A playing track fades out over a second; the track state and the
		// paused tracks go either way.
		if (mySoundTrack->GetInstance())
			(void)mySoundTrack->FadeOut(1.0f);
		mySoundTrack->Stop(1.0f);
	}
	myAppState.reset(
		PL_CutsceneState::Create(myGuiManager.get(), &myProfiles->GetControllerOptions(), aMovieFile, aSubtitleFile));
	if (!myAppState)
	{
		QC_LOG("failed to create state.");
		return false;
	}
	return true;
}
