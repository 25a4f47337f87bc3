// TV3D_CinematicCamera_StandIn: the benchmark's camera path while the
// replay mode's view has no 3D world (and so no cinematic camera). It loads no path: a path file that exists is
// taken, one that does not is refused (logged); once started it plays until
// the benchmark's replay has no events left (the mode asks the replay too),
// with no demo offset. Main thread only.
#pragma once

#include "PL_BenchmarkMode.h"
#include "QC_Debug.h"
#include "QF_File.h"

class TV3D_CinematicCamera_StandIn : public PL_BenchmarkMode::CameraPath
{
public:
	bool LoadCampath(const char* aFile) override
	{
		myLoadedFlag = aFile && QF_File::GetFileInfo(aFile);
		if (!myLoadedFlag)
			QC_LOG("TV3D_CinematicCamera::LoadCampath(): '%s' not found", aFile ? aFile : "");
		return myLoadedFlag;
	}
	void Start() override { myPlayingFlag = myLoadedFlag; }
	bool IsPlaying() const override { return myPlayingFlag; }
	f32 GetDemoOffset() const override { return 0.0f; }

private:
	bool myLoadedFlag = false;
	bool myPlayingFlag = false;
};
