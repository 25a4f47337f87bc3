// PL3D_BinkMovieBackdrop_StandIn: the idle state's backdrop movie until the
// render layer's movie backdrop (PL3D_BinkMovieBackdrop) is in this branch.
// It plays nothing: it is made when the movie file exists (the real
// backdrop is null when its movie cannot be opened) and never ends.
//
// Threads: the main thread.
#pragma once

#include "QF_File.h"

#include <string>

class PL3D_BinkMovieBackdrop_StandIn
{
public:
	// Null when the movie file does not exist.
	static PL3D_BinkMovieBackdrop_StandIn* Create(const char* aMovieFile, const char* /*aSubtitleFile*/, float /*aVolume*/)
	{
		if (!aMovieFile || !QF_File::GetFileInfo(aMovieFile))
			return nullptr;
		return new PL3D_BinkMovieBackdrop_StandIn(aMovieFile);
	}
	virtual ~PL3D_BinkMovieBackdrop_StandIn() = default;

	bool IsFinished() { return false; }
	const std::string& GetMovieFile() const { return myMovieFile; }

private:
	explicit PL3D_BinkMovieBackdrop_StandIn(const char* aMovieFile) : myMovieFile(aMovieFile) {}
	std::string myMovieFile;
};
