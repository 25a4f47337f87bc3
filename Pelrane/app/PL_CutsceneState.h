// PL_CutsceneState: plays a list of movies full screen, one after the
// other, each with an optional subtitle file, then reports
// EVENT_CUTSCENE_FINISHED. A press skips the playing movie.
//
// Threads: the main thread.
#pragma once

#include "PL_AppState.h"

class Ice;
class PLCO_ControllerOptions;

class PL_CutsceneState : public PL_AppState
{
public:
	// One movie with its subtitle file (empty for none); null on failure.
	static PL_CutsceneState* Create(QG_Manager* aGuiManager, PLCO_ControllerOptions* anInput, const char* aMovieFile,
		const char* aSubtitleFile);
	// The movies listed by a game-data node (each member's "myCutsceneFile"
	// and "mySubtitlesFile"); null on failure.
	static PL_CutsceneState* Create(QG_Manager* aGuiManager, PLCO_ControllerOptions* anInput, const Ice* aMovieList);

	PL_AppEvent Update(bool aConsoleClosedFlag) override;
	void Render() override;

private:
	using PL_AppState::PL_AppState;
};
