/*
 * Create allocates a backdrop and has Init open its movie, so a caller gets either a playable
 * object or null. Render then places the movie, draws it and queues its subtitles, and IsFinished
 * compares the movie's frame counter with its length.
 */
#include "PL3D_BinkMovieBackdrop.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "QC_CommandLine.h"
#include "QG_BinkMovie.h"
#include "QG_GuiDrawer.h"
#include "QR_Render.h"

#include <new>

PL3D_BinkMovieBackdrop* PL3D_BinkMovieBackdrop::Create(const char* aMovieFile, const char* aSubtitleFile,
	f32 aVolume)
{
	PL3D_BinkMovieBackdrop* backdrop = new (std::nothrow) PL3D_BinkMovieBackdrop();
	if (backdrop && !backdrop->Init(aMovieFile, aSubtitleFile, aVolume))
	{
		delete backdrop;
		return nullptr;
	}
	return backdrop;
}

PL3D_BinkMovieBackdrop::~PL3D_BinkMovieBackdrop()
{
	delete myMovie;
}

bool PL3D_BinkMovieBackdrop::Init(const char* aMovieFile, const char* aSubtitleFile, f32 aVolume)
{
	s32 soundTrack = 0;
	if (const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance())
		soundTrack = Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myBinkSoundtrackId", directory->GetDataRoot());
	myMovie = new (std::nothrow) QG_BinkMovie(soundTrack);
	if (!myMovie || !myMovie->Init(aMovieFile, aSubtitleFile))
	{
		// A movie that was allocated but failed to open is freed here and the pointer nulled,
		// because the destructor deletes myMovie again when Create drops the backdrop.
		delete myMovie;
		myMovie = nullptr;
		return false;
	}
	if (!QC_CommandLine::IsPresent("nosound"))
		myMovie->SetVolume(aVolume);
	return true;
}

void PL3D_BinkMovieBackdrop::Render()
{
	QR_Render* render = QR_Render::ourRenderer;
	if (!myMovie || !render)
		return;
	// The whole screen, the movie's aspect kept (placed anew each frame, so
	// that a change of resolution needs nothing more).
	const f32 wholeScreen[4] = {0.0f, 0.0f, 1.0f, 1.0f};
	myMovie->Place(wholeScreen, true);
	(void)render->SetScreenSpaceMode(true);
	(void)myMovie->Render(true);
	if (QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance())
		myMovie->QueueTexts(*drawer, wholeScreen, true);
}

bool PL3D_BinkMovieBackdrop::IsFinished()
{
	// Without a movie this stays false, so such a backdrop never reports its end.
	return myMovie && myMovie->myFrameCount >= myMovie->GetMovieFrameCount();
}
