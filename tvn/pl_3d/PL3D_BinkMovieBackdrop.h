// PL3D_BinkMovieBackdrop: a pre-rendered movie as the backdrop, full screen
// (its aspect kept), with the subtitles of its subtitle file, through the
// GUI's movie widget (QG_BinkMovie over the FFmpeg movie layer). It plays on
// the sound track named by the data root's "myBinkSoundtrackId" (0 when
// absent) and has finished once its current frame has reached its frame
// count.
//
// Threads: the main thread.
#pragma once

#include "PL3D_Backdrop.h"

class QG_BinkMovie;

class PL3D_BinkMovieBackdrop : public PL3D_Backdrop
{
public:
	// The backdrop of the movie with its subtitle file (null: none) at the
	// volume (clamped to 0 .. 1; not applied with "nosound"); null when the
	// movie cannot be opened.
	static PL3D_BinkMovieBackdrop* Create(const char* aMovieFile, const char* aSubtitleFile, f32 aVolume);

	PL3D_BinkMovieBackdrop() = default;
	~PL3D_BinkMovieBackdrop() override;

	[[nodiscard]] bool Init(const char* aMovieFile, const char* aSubtitleFile, f32 aVolume);
	// Decodes the frame due into the movie's texture and draws it, then
	// queues the due subtitle with the GUI drawer (drawn at its flush).
	void Render() override;
	bool IsFinished() override;

	QG_BinkMovie* GetMovie() const { return myMovie; }

private:
	QG_BinkMovie* myMovie = nullptr; // owned
};
