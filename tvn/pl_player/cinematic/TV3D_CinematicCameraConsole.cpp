// The cinematic camera's console commands and variables. The commands stay
// registered after the camera is gone and act on the world's camera of the
// moment (TV3D_CinematicCamera::ourInstance): without one they succeed and
// do nothing. The variables "CinAutoRecordVideo" and "CinAutoRecordAudio"
// point into the camera, so the camera removes them with itself and the next
// camera registers them again; "gametime" points at the frame clock.
#include "TV3D_CinematicCamera.h"

#include "QR_Console.h"

#include "QI_Time.h"

#include <atomic>
#include <cstdio>

namespace
{
	static_assert(sizeof(std::atomic<f32>) == sizeof(f32), "the console reads the clock's game time as a float");

	bool locCinCamLoad(char* anArguments)
	{
		TV3D_CinematicCamera* camera = TV3D_CinematicCamera::ourInstance;
		if (!camera)
			return true;
		return camera->LoadCampath(anArguments);
	}

	bool locCinCamNew(char* anArguments)
	{
		TV3D_CinematicCamera* camera = TV3D_CinematicCamera::ourInstance;
		if (!camera)
			return true;
		if (!anArguments || !anArguments[0])
			return false;
		camera->myFileName = anArguments;
		camera->myPlayingFlag = false;
		camera->myEnabledFlag = true;
		camera->myShowPathFlag = true;
		camera->myDuration = 0.0f;
		camera->Clear();
		return true;
	}

	bool locCinCamSaveAs(char* anArguments)
	{
		TV3D_CinematicCamera* camera = TV3D_CinematicCamera::ourInstance;
		if (!camera)
			return true;
		if (!anArguments || !anArguments[0] || !camera->myEnabledFlag)
			return false;
		camera->myFileName = anArguments;
		camera->SaveCampath();
		return true;
	}

	bool locCinCamDisable(char* /*anArguments*/)
	{
		TV3D_CinematicCamera* camera = TV3D_CinematicCamera::ourInstance;
		if (!camera)
			return true;
		camera->Clear();
		camera->myEnabledFlag = false;
		return true;
	}

	bool locGetSelectedUnitId(char* anArguments)
	{
		TV3D_CinematicCamera* camera = TV3D_CinematicCamera::ourInstance;
		if (!camera || !anArguments)
			return true;
		const TV3D_CinematicCamera::Links& links = TV3D_CinematicCamera::ourLinks;
		const s32 unit = links.myFirstSelectedUnit ? links.myFirstSelectedUnit() : -1;
		if (unit >= 0)
			std::snprintf(anArguments, QR_Console::TEXT_SIZE, "%i", unit);
		return true;
	}
}

void TV3D_CinematicCamera::PrivRegisterConsole()
{
	QR_Console* console = QR_Console::ourConsole;
	if (!console)
		return;
	console->AddCommand("CinCamLoad", &locCinCamLoad, true, "campath");
	console->AddCommand("CinCamNew", &locCinCamNew);
	console->AddCommand("CinCamSaveAs", &locCinCamSaveAs);
	console->AddCommand("CinCamDisable", &locCinCamDisable);
	console->AddCommand("GetSelectedUnitId", &locGetSelectedUnitId);
	console->AddVariable("gametime", reinterpret_cast<f32*>(&QI_Time::ourCurrentTime));
	console->AddVariable("CinAutoRecordVideo", &myAutoRecordVideoFlag);
	console->AddVariable("CinAutoRecordAudio", &myAutoRecordAudioFlag);
}

void TV3D_CinematicCamera::PrivRemoveConsoleVariables()
{
	QR_Console* console = QR_Console::ourConsole;
	if (!console)
		return;
	// Only this camera's own entries: a later camera may have registered
	// the names again.
	for (const char* name : {"CinAutoRecordVideo", "CinAutoRecordAudio"})
	{
		QR_ConsoleVariable* variable = console->FindVariable(name);
		if (variable && (variable->myAddress == &myAutoRecordVideoFlag || variable->myAddress == &myAutoRecordAudioFlag))
			console->Remove(name);
	}
}
