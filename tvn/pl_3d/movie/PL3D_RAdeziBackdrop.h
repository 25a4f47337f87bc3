// PL3D_RAdeziBackdrop: a menu backdrop that shows an in-engine movie in a
// briefing room of its own. Made for a backdrop name ending in ".movie";
// it never finishes. The room owns the movie.
//
// Main thread only.
#pragma once

#include "PL3D_Backdrop.h"

#include <memory>

class QM_Movie;
class TV3D_BriefingRoom;

class PL3D_RAdeziBackdrop : public PL3D_Backdrop
{
public:
	// The backdrop of a movie file; null when the movie cannot be loaded.
	static PL3D_RAdeziBackdrop* Create(const char* aMovieFile);
	// True when a backdrop name asks for an in-engine movie (".movie", any
	// case).
	static bool IsInEngineMovieName(const char* aName);

	PL3D_RAdeziBackdrop();
	~PL3D_RAdeziBackdrop() override;

	bool Init(const char* aMovieFile);
	// The movie's view takes the whole device and its camera's projection
	// is recomputed.
	void OnSettingsChanged() override;
	void Render() override;
	bool IsFinished() override { return false; }
	TV3D_BriefingRoom* GetRoom() const { return myRoom.get(); }

private:
	QM_Movie* myMovie = nullptr; // the room's
	std::unique_ptr<TV3D_BriefingRoom> myRoom;
};
