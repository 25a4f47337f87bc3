/*
 * Shows a movie as a menu backdrop by loading it into a private briefing room and passing each
 * draw on to that room, with the camera fitted to the device at load and on settings changes.
 */
#include "PL3D_RAdeziBackdrop.h"

#include "TV3D_BriefingRoom.h"

#include "QC_Ascii.h"
#include "QM_Movie.h"
#include "QR_Render.h"
#include "QR_View.h"

#include <cstring>

PL3D_RAdeziBackdrop* PL3D_RAdeziBackdrop::Create(const char* aMovieFile)
{
	PL3D_RAdeziBackdrop* backdrop = new PL3D_RAdeziBackdrop();
	if (!backdrop->Init(aMovieFile))
	{
		delete backdrop;
		return nullptr;
	}
	return backdrop;
}

bool PL3D_RAdeziBackdrop::IsInEngineMovieName(const char* aName)
{
	const size_t length = aName ? std::strlen(aName) : 0;
	// A bare ".movie" (length 6) is refused; "a.MOVIE" (7) is compared from offset 1 and matches.
	// Null counts as length 0.
	return length > 6 && QC_CompareNoCase(aName + length - 6, ".movie") == 0;
}

PL3D_RAdeziBackdrop::PL3D_RAdeziBackdrop() = default;

PL3D_RAdeziBackdrop::~PL3D_RAdeziBackdrop() = default;

bool PL3D_RAdeziBackdrop::Init(const char* aMovieFile)
{
	myRoom = std::make_unique<TV3D_BriefingRoom>();
	if (!myRoom->Init("", "", "") || !myRoom->LoadRAdezi(aMovieFile))
	{
		myRoom.reset();
		return false;
	}
	// Borrowed: the room deletes the movie, so fetch this again if the room's movie is replaced.
	myMovie = myRoom->GetMovie();
	OnSettingsChanged();
	return true;
}

void PL3D_RAdeziBackdrop::OnSettingsChanged()
{
	const QR_Render* render = QR_Render::ourRenderer;
	if (!myMovie || !render || !myMovie->myView)
		return;
	QR_Camera& camera = myMovie->myView->myCamera;
	camera.SetViewport(0, 0, render->mySettings.myWidth, render->mySettings.myHeight, 0.0f);
	camera.UpdateProjection(0.0f);
}

void PL3D_RAdeziBackdrop::Render()
{
	if (myRoom)
		myRoom->Render();
}
