/*
 * Runs a list of movies in which the backdrop pointer is the playing state: a null or finished
 * backdrop makes Update start the next entry, and a skip merely drops the backdrop. Both Create
 * functions turn their input into entries and hand them to the constructor, which also hides the
 * cursor; the destructor shows it again. Update goes through the list once, front to back, while
 * Render only clears the target and leaves the movie to the render layer.
 */
#include "PL_CutsceneState.h"

#include "PL3D_Backdrop.h"
#include "PL3D_Render.h"

#include "Ice.h"
#include "PLCO_ControllerOptions.h"
#include "PLCO_GameActions.h"
#include "QC_Ascii.h"
#include "QC_Debug.h"
#include "QF_File.h"
#include "QR_Render.h"
#include "QR_RenderD3D10.h"

#include <new>

namespace
{
	// The renderer's system cursor display count, moved by one.
	bool locShowCursor(bool aShowFlag)
	{
		// The cast also gives null when there is no renderer, so false means that no count was
		// moved and none has to be moved back.
		QR_RenderD3D10* render = dynamic_cast<QR_RenderD3D10*>(QR_Render::ourRenderer);
		if (!render)
			return false;
		(void)render->ShowCursor(aShowFlag);
		return true;
	}
}

PL_CutsceneState* PL_CutsceneState::Create(QG_Manager* aGuiManager, PLCO_ControllerOptions* anInput,
	const char* aMovieFile, const char* aSubtitleFile)
{
	std::vector<Entry> entries;
	entries.push_back({aMovieFile ? aMovieFile : "", aSubtitleFile ? aSubtitleFile : ""});
	return new (std::nothrow) PL_CutsceneState(aGuiManager, anInput, std::move(entries));
}

PL_CutsceneState* PL_CutsceneState::Create(QG_Manager* aGuiManager, PLCO_ControllerOptions* anInput,
	const Ice* aMovieList)
{
	// A leaf has no members.
	const u32 count = aMovieList ? Ice::GetNumMembers(aMovieList, true) : 0;
	if (count == 0)
		return nullptr;
	std::vector<Entry> entries(count);
	for (u32 i = 0; i < count; ++i)
	{
		const Ice* member = Ice::GetMemberAtIndex(aMovieList, i);
		const char* movie = Ice::GetMemberValue(member, "myCutsceneFile", Ice::FAIL_SILENT);
		const char* subtitles = Ice::GetMemberValue(member, "mySubtitlesFile", Ice::FAIL_SILENT);
		entries[i].myMovieFile = movie ? movie : "";
		entries[i].mySubtitleFile = subtitles ? subtitles : "";
	}
	// The name is compared without regard to case and the search stops at the first match, so a
	// second splash entry in the list keeps its movie.
	if (QF_File::GetFileInfo(ourAlternativeSplashMovie))
		for (Entry& entry : entries)
			if (QC_CompareNoCase(entry.myMovieFile.c_str(), "movies/splashscreen.bik") == 0)
			{
				entry.myMovieFile = ourAlternativeSplashMovie;
				break;
			}
	return new (std::nothrow) PL_CutsceneState(aGuiManager, anInput, std::move(entries));
}

PL_CutsceneState::PL_CutsceneState(QG_Manager* aGuiManager, PLCO_ControllerOptions* anInput,
	std::vector<Entry> anEntries)
	: PL_AppState(aGuiManager)
	, myInput(anInput)
	, myEntries(std::move(anEntries))
{
	myCursorHiddenFlag = locShowCursor(false);
}

PL_CutsceneState::~PL_CutsceneState()
{
	myBackdrop.reset();
	if (myCursorHiddenFlag)
		(void)locShowCursor(true);
}

PL_AppEvent PL_CutsceneState::Update(bool aConsoleClosedFlag)
{
	if (!myBackdrop || myBackdrop->IsFinished())
	{
		myBackdrop.reset();
		// A movie that cannot be played is skipped: the next one starts in
		// this update.
		while (!myBackdrop)
		{
			// Stays true once the list is used up, so each later update reports the end again.
			if (myNextEntry >= myEntries.size())
				return EVENT_CUTSCENE_FINISHED;
			const Entry& entry = myEntries[myNextEntry];
			PL3D_Render* render = PL3D_Render::GetInstance();
			if (render)
				myBackdrop.reset(render->SetBackdrop(entry.myMovieFile.c_str(),
					entry.mySubtitleFile.empty() ? nullptr : entry.mySubtitleFile.c_str()));
			if (!myBackdrop)
				QC_LOG("PL_CutsceneState::Update: cannot play the movie '%s', skipped", entry.myMovieFile.c_str());
			// Counts failed entries too, or the loop would try the same one forever. With three
			// entries of which the second fails, the index goes from 1 to 3 in one update and the
			// third plays, at index 3 - 1 = 2.
			++myNextEntry;
		}
		return EVENT_OK;
	}
	// The playing entry is the one started last.
	const Entry& playing = myEntries[myNextEntry - 1];
	// The backdrop is only dropped here; the next entry starts, or the end is reported, in the
	// following update.
	if (aConsoleClosedFlag && playing.myMovieFile != ourAlternativeSplashMovie && PrivIsSkipPressed())
		myBackdrop.reset();
	return EVENT_OK;
}

bool PL_CutsceneState::PrivIsSkipPressed() const
{
	return myInput &&
		(myInput->IsPressed(PLCO_GameActions::CLOSE_OR_SKIP) || myInput->IsPressed(PLCO_GameActions::CURSOR_BUTTON_0));
}

void PL_CutsceneState::Render()
{
	QR_Render* render = QR_Render::ourRenderer;
	if (!render)
		return;
	const s32 whole[4] = {0, 0, render->mySettings.myWidth, render->mySettings.myHeight};
	render->Clear(whole, QR_CLEAR_COLOR | QR_CLEAR_DEPTH | QR_CLEAR_STENCIL, 0, 1.0f, 127);
}
