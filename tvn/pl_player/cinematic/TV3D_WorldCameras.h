// The cameras that live as long as a 3D world on the player side: the
// cinematic camera (camera paths) and the scripted camera (client scripts).
// TV3D_InstallWorldCameras installs PL3D_World's camera hooks, so that every
// world made afterwards makes both in its constructor, runs them with the
// frame's camera (a playing path or a held script camera then decides the
// view), draws the path and the bars after its main view, hands the finished
// frame to the recorders and deletes both with itself; it also installs the
// briefing room's scripted camera hooks (TV3D_BriefingRoom::ourCameraHooks).
// The player library's root installs them once a run. Main thread (the world's constructor and
// destructor run where the world is made).
#pragma once

#include "TV3D_CinematicCamera.h"
#include "TVNP_ScriptCamera.h"

struct TV3D_WorldCameras
{
	TV3D_CinematicCamera myCinematic;
	TVNP_ScriptCamera myScript;
};

void TV3D_InstallWorldCameras();
void TV3D_RemoveWorldCameras();
