#include "TV3D_WorldCameras.h"

#include "PL3D_Render.h"
#include "PL3D_World.h"

#include "QI_Time.h"

namespace
{
	void* locWorldCamerasCreate()
	{
		return new TV3D_WorldCameras();
	}

	bool locWorldCamerasUpdate(void* aCameras, QR_Camera& aFrameCamera)
	{
		TV3D_WorldCameras& cameras = *static_cast<TV3D_WorldCameras*>(aCameras);
		cameras.myScript.SetMainCamera(&aFrameCamera);
		cameras.myCinematic.SetMainCamera(&aFrameCamera);
		if (cameras.myScript.myHeldFlag || cameras.myScript.myFadeState != TVNP_ScriptCamera::FADE_NONE)
			(void)cameras.myScript.Update();
		cameras.myCinematic.Update();
		// The frame's camera lives only for this call.
		cameras.myScript.SetMainCamera(nullptr);
		cameras.myCinematic.SetMainCamera(nullptr);
		const TVNP_ScriptCamera& script = cameras.myScript;
		const bool driveFlag = cameras.myCinematic.myPlayingFlag || cameras.myCinematic.myFreeModeFlag
			|| (script.myHeldFlag && script.myActiveFlag) || script.myFadeState == TVNP_ScriptCamera::FADE_AFTER;
		// The renderer's main camera takes the pose too, for whoever reads it
		// this frame.
		PL3D_Render* render = PL3D_Render::GetInstance();
		if (driveFlag && render && &render->GetCamera() != &aFrameCamera)
			render->GetCamera() = aFrameCamera;
		return driveFlag;
	}

	// The scripted camera's bars shrink the 3D viewport at full size.
	void locWorldCamerasLetterbox(bool anOnFlag, f32 aSize)
	{
		if (PL3D_Render* render = PL3D_Render::GetInstance())
		{
			render->myLetterboxFlag = anOnFlag;
			if (anOnFlag)
				render->myLetterboxSize = aSize;
		}
	}

	void locWorldCamerasRender(void* aCameras)
	{
		TV3D_WorldCameras& cameras = *static_cast<TV3D_WorldCameras*>(aCameras);
		cameras.myCinematic.DrawPath();
		cameras.myScript.RenderBars(f32(QI_Time::ourRealElapsedTime.load()));
	}

	void locWorldCamerasFrameEnd(void* aCameras)
	{
		TV3D_CinematicCamera& camera = static_cast<TV3D_WorldCameras*>(aCameras)->myCinematic;
		camera.myAudioRecorder.FlushCapturedAudio();
		camera.myVideoRecorder.RecordInternal();
	}

	void locWorldCamerasDestroy(void* aCameras)
	{
		delete static_cast<TV3D_WorldCameras*>(aCameras);
	}
}

void TV3D_InstallWorldCameras()
{
	PL3D_WorldCameraHooks& hooks = PL3D_World::ourCameraHooks;
	hooks.myCreate = &locWorldCamerasCreate;
	hooks.myUpdate = &locWorldCamerasUpdate;
	hooks.myRender = &locWorldCamerasRender;
	hooks.myFrameEnd = &locWorldCamerasFrameEnd;
	hooks.myDestroy = &locWorldCamerasDestroy;
	TVNP_ScriptCamera::ourLinks.mySetLetterbox = &locWorldCamerasLetterbox;
}

void TV3D_RemoveWorldCameras()
{
	PL3D_World::ourCameraHooks = PL3D_WorldCameraHooks();
	TVNP_ScriptCamera::ourLinks.mySetLetterbox = nullptr;
}
