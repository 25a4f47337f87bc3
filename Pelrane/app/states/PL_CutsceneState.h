// PL_CutsceneState: plays a list of movies full screen, one after the
// other, each with an optional subtitle file, as the render layer's backdrop
// (PL3D_Render::SetBackdrop), then reports EVENT_CUTSCENE_FINISHED.
// A press of "CLOSE_OR_SKIP" or of the cursor's first button skips the
// playing movie, except the alternative splash movie
// "movies/splashscreen_esrb1_trial.bik", which always plays to its end.
//
// A movie that cannot be played is logged and skipped; a list whose every
// movie fails ends as one that played.
//
// The system cursor is hidden while the state exists (the renderer's
// display count lowered at creation and raised again by the destruction).
//
// Threads: the main thread.
#pragma once

#include "PL_AppState.h"

#include <memory>
#include <string>
#include <vector>

class Ice;
class PL3D_Backdrop;
class PLCO_ControllerOptions;

class PL_CutsceneState : public PL_AppState
{
public:
	// The movie that replaces "movies/splashscreen.bik" in a list when the
	// file exists.
	static constexpr const char* ourAlternativeSplashMovie = "movies/splashscreen_esrb1_trial.bik";

	struct Entry
	{
		std::string myMovieFile;
		std::string mySubtitleFile; // empty: none
	};

	// One movie with its subtitle file (empty or null for none); null on
	// failure.
	static PL_CutsceneState* Create(QG_Manager* aGuiManager, PLCO_ControllerOptions* anInput, const char* aMovieFile,
		const char* aSubtitleFile);
	// The movies listed by a game-data node (each member's "myCutsceneFile"
	// and "mySubtitlesFile", empty when missing); null for no node or a node
	// without members.
	static PL_CutsceneState* Create(QG_Manager* aGuiManager, PLCO_ControllerOptions* anInput, const Ice* aMovieList);

	~PL_CutsceneState() override;

	// Starts the next movie when none plays or the playing one has ended
	// (EVENT_CUTSCENE_FINISHED after the last), or skips the playing one on a
	// press while the console is not fully open (aConsoleClosedFlag).
	PL_AppEvent Update(bool aConsoleClosedFlag) override;
	// Clears the whole render target (colour, depth and stencil).
	void Render() override;

	const std::vector<Entry>& GetEntries() const { return myEntries; }
	// The backdrop of the playing movie, or null between movies.
	PL3D_Backdrop* GetBackdrop() const { return myBackdrop.get(); }
	// The index of the next entry to start: the playing movie's entry is the
	// one before it.
	u32 GetNextEntry() const { return myNextEntry; }

private:
	PL_CutsceneState(QG_Manager* aGuiManager, PLCO_ControllerOptions* anInput, std::vector<Entry> anEntries);
	bool PrivIsSkipPressed() const;

	PLCO_ControllerOptions* myInput; // not owned
	std::vector<Entry> myEntries;
	u32 myNextEntry = 0;
	std::unique_ptr<PL3D_Backdrop> myBackdrop;
	// The renderer's cursor display count was lowered by this state.
	bool myCursorHiddenFlag = false;
};
