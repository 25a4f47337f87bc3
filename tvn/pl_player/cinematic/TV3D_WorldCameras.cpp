/*
 * Supplies plain functions that the 3D world and the briefing room call through hook tables,
 * passing back the opaque pointer that the create function returned. In a world's frame the update
 * poses the lent frame camera, the render step draws the path and bars, and the frame end feeds
 * the recorders. The scripted camera's update waits on the bar amount left by an earlier render
 * step, so a cinematic grab progresses only when both run.
 */
#include "TV3D_WorldCameras.h"

#include "PL3D_Render.h"
#include "PL3D_World.h"
#include "TV3D_BriefingRoom.h"

#include "QI_Time.h"
#include "QR_Camera.h"
#include "QR_Render.h"

namespace
{
	void* locWorldCamerasCreate()
	{
		return new TV3D_WorldCameras();
	}

	// Returns true when these cameras decide the view this frame. The cinematic camera runs
	// second, so where both write the frame camera, its pose is the one that stays.
	bool locWorldCamerasUpdate(void* aCameras, QR_Camera& aFrameCamera)
	{
		TV3D_WorldCameras& cameras = *static_cast<TV3D_WorldCameras*>(aCameras);
		cameras.myScript.SetMainCamera(&aFrameCamera);
		cameras.myCinematic.SetMainCamera(&aFrameCamera);
		// A path that ends this frame still sets its last pose.
		const bool wasPlayingFlag = cameras.myCinematic.myPlayingFlag;
		// A released camera must still run while it fades, because Update is what ends FADE_AFTER
		// and restores the saved view.
		if (cameras.myScript.myHeldFlag || cameras.myScript.myFadeState != TVNP_ScriptCamera::FADE_NONE)
			(void)cameras.myScript.Update();
		cameras.myCinematic.Update();
		// The frame's camera lives only for this call.
		cameras.myScript.SetMainCamera(nullptr);
		cameras.myCinematic.SetMainCamera(nullptr);
		const TVNP_ScriptCamera& script = cameras.myScript;
		// FADE_AFTER counts although the camera is no longer held: Apply keeps writing the
		// scripted pose until the fade ends.
		const bool driveFlag = wasPlayingFlag || cameras.myCinematic.myPlayingFlag || cameras.myCinematic.myFreeModeFlag
			|| (script.myHeldFlag && script.myActiveFlag) || script.myFadeState == TVNP_ScriptCamera::FADE_AFTER;
		// The renderer's main camera takes the pose too, for whoever reads it
		// this frame.
		PL3D_Render* render = PL3D_Render::GetInstance();
		if (driveFlag && render && &render->GetCamera() != &aFrameCamera)
			render->GetCamera() = aFrameCamera;
		return driveFlag;
	}

	void locWorldCamerasRender(void* aCameras)
	{
		TV3D_WorldCameras& cameras = *static_cast<TV3D_WorldCameras*>(aCameras);
		cameras.myCinematic.DrawPath();
		// The bars are measured against the whole screen: the frame's camera
		// is the letterboxed one, and the scripted camera's own has no
		// viewport at all.
		QR_Camera screen;
		if (const QR_Render* render = QR_Render::ourRenderer)
			screen.SetViewport(0, 0, render->mySettings.myWidth, render->mySettings.myHeight, -1.0f);
		cameras.myScript.SetMainCamera(&screen);
		// Runs without a held camera too, so that the bars can slide out after a release.
		cameras.myScript.RenderBars(f32(QI_Time::ourRealElapsedTime.load()));
		cameras.myScript.SetMainCamera(nullptr);
	}

	void locWorldCamerasFrameEnd(void* aCameras)
	{
		TV3D_CinematicCamera& camera = static_cast<TV3D_WorldCameras*>(aCameras)->myCinematic;
		// Both calls return at once when their recorder is idle.
		camera.myAudioRecorder.FlushCapturedAudio();
		camera.myVideoRecorder.RecordInternal();
	}

	void locWorldCamerasDestroy(void* aCameras)
	{
		delete static_cast<TV3D_WorldCameras*>(aCameras);
	}

	// The briefing room's scripted camera: its own, else the process-wide
	// one.
	void* locRoomCameraCreate()
	{
		// Null stands for the shared camera: locRoomCamera turns it into ourInstance, and the
		// destroy hook's delete of null does nothing, so a room never frees a camera it did not
		// make.
		return TVNP_ScriptCamera::ourInstance ? nullptr : new TVNP_ScriptCamera();
	}

	TVNP_ScriptCamera* locRoomCamera(void* aCamera)
	{
		return aCamera ? static_cast<TVNP_ScriptCamera*>(aCamera) : TVNP_ScriptCamera::ourInstance;
	}

	void locRoomCameraUpdate(void* aCamera, QR_Camera& aViewCamera)
	{
		TVNP_ScriptCamera* camera = locRoomCamera(aCamera);
		if (!camera || !camera->myHeldFlag)
			return;
		camera->SetMainCamera(&aViewCamera);
		(void)camera->Update();
		camera->SetMainCamera(nullptr);
	}

	void locRoomCameraRenderBars(void* aCamera, QR_Camera& aViewCamera)
	{
		TVNP_ScriptCamera* camera = locRoomCamera(aCamera);
		if (!camera)
			return;
		camera->SetMainCamera(&aViewCamera);
		camera->RenderBars(f32(QI_Time::ourRealElapsedTime.load()));
		camera->SetMainCamera(nullptr);
	}

	void locRoomCameraDestroy(void* aCamera)
	{
		delete static_cast<TVNP_ScriptCamera*>(aCamera);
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
	TV3D_BriefingRoomCameraHooks& room = TV3D_BriefingRoom::ourCameraHooks;
	room.myCreate = &locRoomCameraCreate;
	room.myUpdate = &locRoomCameraUpdate;
	room.myRenderBars = &locRoomCameraRenderBars;
	room.myDestroy = &locRoomCameraDestroy;
}

// Only the tables are replaced; cameras already handed out are not deleted here.
void TV3D_RemoveWorldCameras()
{
	PL3D_World::ourCameraHooks = PL3D_WorldCameraHooks();
	TV3D_BriefingRoom::ourCameraHooks = TV3D_BriefingRoomCameraHooks();
}
