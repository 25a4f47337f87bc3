// PLP_Player: what the cinematic and scripted cameras ask of the player's
// active camera (the camera manager's current camera) and of the view (its
// units' chatter, whether it plays a replay), installed when the cameras are
// made. The links reach the live view through GetCurrent, so
// they answer nothing once the view is gone.
#include "PLP_Player.h"

#include "PLP_CameraManager.h"
#include "TV3D_CinematicCamera.h"
#include "TVNP_ScriptCamera.h"

namespace
{
	PLP_TvnCamera* locActiveCamera()
	{
		const PLP_Player* view = PLP_Player::GetCurrent();
		const PLP_CameraManager* cameras = view ? view->GetCameraManager() : nullptr;
		return cameras ? cameras->GetCurrentCamera() : nullptr;
	}

	// A path or a script puts the camera where it says, at any height.
	void locSetPose(const QC_Vector3f& aPosition, f32 aPitch, f32 aHeading)
	{
		if (PLP_TvnCamera* camera = locActiveCamera())
		{
			camera->SetPosition(aPosition, false, false, true);
			camera->SetPitchAndHeading(aPitch, aHeading);
		}
	}

	void locCinematicPose(const f32 (&aPosition)[3], f32 aPitch, f32 aHeading)
	{
		locSetPose(QC_Vector3f(aPosition[0], aPosition[1], aPosition[2]), aPitch, aHeading);
	}

	void locGetSpeeds(f32& aLowOut, f32& aHighOut)
	{
		const PLP_TvnCamera* camera = locActiveCamera();
		aLowOut = camera ? camera->myLowMoveSpeed : 0.0f;
		aHighOut = camera ? camera->myHighMoveSpeed : 0.0f;
	}

	void locSetSpeeds(f32 aLow, f32 aHigh)
	{
		if (PLP_TvnCamera* camera = locActiveCamera())
		{
			camera->myLowMoveSpeed = aLow;
			camera->myHighMoveSpeed = aHigh;
		}
	}

	bool locGetPose(QC_Vector3f& aPositionOut, f32& aPitchOut, f32& aHeadingOut, f32& aFovDegreesOut)
	{
		const PLP_TvnCamera* camera = locActiveCamera();
		if (!camera)
			return false;
		aPositionOut = camera->GetPosition();
		aPitchOut = camera->GetPitch();
		aHeadingOut = camera->GetHeading();
		aFovDegreesOut = camera->GetFov();
		return true;
	}

	void locUpdateCamera()
	{
		if (PLP_TvnCamera* camera = locActiveCamera())
			camera->Update();
	}

	// A scripted camera that takes the view silences the units' chatter
	// until it lets go.
	void locSetUnitVoices(bool anOnFlag)
	{
		PLP_Player* view = PLP_Player::GetCurrent();
		if (!view)
			return;
		if (anOnFlag)
			view->GetUnitFeedback().EnableChatter();
		else
			view->GetUnitFeedback().DisableChatter();
	}

	// Over a replay a scripted camera's release does not fade.
	bool locWatchingReplay()
	{
		const PLP_Player* view = PLP_Player::GetCurrent();
		return view && view->IsReplay();
	}
}

void PLP_Player::InstallCameraLinks()
{
	TV3D_CinematicCamera::ourLinks.myActiveCameraPose = &locCinematicPose;
	TV3D_CinematicCamera::ourLinks.myGetActiveCameraSpeeds = &locGetSpeeds;
	TV3D_CinematicCamera::ourLinks.mySetActiveCameraSpeeds = &locSetSpeeds;
	TVNP_ScriptCamera::ourLinks.myGetActivePose = &locGetPose;
	TVNP_ScriptCamera::ourLinks.mySetActivePose = &locSetPose;
	TVNP_ScriptCamera::ourLinks.myUpdateActiveCamera = &locUpdateCamera;
	TVNP_ScriptCamera::ourLinks.mySetUnitVoices = &locSetUnitVoices;
	TVNP_ScriptCamera::ourLinks.myWatchingReplay = &locWatchingReplay;
}
