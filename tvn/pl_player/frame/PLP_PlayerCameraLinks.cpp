// PLP_Player: what the cinematic and scripted cameras ask of the player's
// active camera (the camera manager's current camera) and of the view (its
// units' chatter, the selection's first unit, whether it plays a replay, the projectiles and support
// aircraft it shows, its client objects' line tests), installed when the
// cameras are made. The links reach the live view through GetCurrent, so
// they answer nothing once the view is gone.
#include "PLP_Player.h"
#include "PLP_UIHandler.h"

#include "PLCO_Map.h"
#include "PLCO_ProjectileMover.h"
#include "PLP_CameraManager.h"
#include "PLP_EffectContainer.h"
#include "PLP_MegaMapState.h"
#include "PLP_Projectile.h"
#include "PLP_SupportWeaponMarker.h"
#include "PLP_Unit.h"
#include "PLP_UnitSelection.h"
#include "TV3D_CinematicCamera.h"
#include "TVNP_GameObject.h"
#include "TVNP_GameObjectContainer.h"
#include "TVNP_GameObject_Ground.h"
#include "TVNP_ScriptCamera.h"

#include <algorithm>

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

	// A projectile in flight: where its mover has it and how fast it goes.
	bool locProjectile(s32 anId, QC_Vector3f& aPositionOut, QC_Vector3f& aVelocityOut)
	{
		const PLP_Player* view = PLP_Player::GetCurrent();
		const PLP_Projectile* projectile = view && anId >= 0 ? view->GetEffects().FindProjectile(u32(anId)) : nullptr;
		const PLCO_ProjectileMover* mover = projectile ? projectile->GetMover() : nullptr;
		if (!mover)
			return false;
		aPositionOut = mover->GetPosition();
		aVelocityOut = mover->GetVelocity();
		return true;
	}

	// A support weapon's aircraft along its flight path.
	bool locEffect(s32 anId, QC_Vector3f& aPositionOut)
	{
		const PLP_Player* view = PLP_Player::GetCurrent();
		const PLP_Effect* effect = view ? view->GetEffects().FindScriptEffect(anId) : nullptr;
		if (!effect)
			return false;
		aPositionOut = static_cast<const PLP_SupportWeaponMarker*>(effect)->GetPosition();
		return true;
	}

	// The first client object on the segment and its top: the top of its
	// box about its position, the hit point itself for the ground and the
	// water (and never below the hit).
	bool locSegmentHit(const QC_Vector3f& aFrom, const QC_Vector3f& aTo, QC_Vector3f& aHitOut, f32& aTopOut)
	{
		const PLP_Player* view = PLP_Player::GetCurrent();
		if (!view)
			return false;
		TVNP_GameObjectContainer& objects = view->GetObjectContainer();
		QC_Vector3f hit;
		QC_Vector3f normal;
		TVNP_GameObject* object = nullptr;
		u32 material = 0;
		if (!objects.FindClosestHit(aFrom, aTo, hit, normal, object, material, 0, nullptr))
			return false;
		aHitOut = hit;
		aTopOut = hit.y;
		const bool terrainFlag = object == static_cast<const TVNP_GameObject*>(objects.GetGround())
			|| object == static_cast<const TVNP_GameObject*>(objects.GetWater());
		if (object && !terrainFlag)
			aTopOut = std::max(hit.y, object->GetPosition()->y + object->GetHalfExtents().y);
		return true;
	}

	// A cinematic script camera takes the screen from the UI handler, or gives
	// it back.
	void locSetInterfaceCinematic(bool anOnFlag)
	{
		PLP_Player* view = PLP_Player::GetCurrent();
		PLP_UIHandler* handler = view ? view->GetUIHandler() : nullptr;
		if (!handler)
			return;
		if (anOnFlag)
			handler->ResetInput();
		else
			handler->ReleaseScriptCamera();
	}

	// The strategic map as the scripted camera sees it: 1 while it chooses a
	// drop zone, 2 open, 0 closed (or no map).
	s32 locStrategicMapState()
	{
		const PLP_Player* view = PLP_Player::GetCurrent();
		const PLP_MegaMapState* map = view ? view->GetMegaMap() : nullptr;
		if (!map)
			return 0;
		if (map->IsChoosingDropZone())
			return 1;
		return map->IsOpen() ? 2 : 0;
	}

	// The scripted camera closes the strategic map when it grabs the screen
	// (a drop-zone choice is cancelled) and reopens it in that state when it
	// lets go.
	void locSetStrategicMapState(s32 aState)
	{
		PLP_Player* view = PLP_Player::GetCurrent();
		PLP_MegaMapState* map = view ? view->GetMegaMap() : nullptr;
		if (!map)
			return;
		if (aState == 1)
			PLP_MegaMapChooseDropZone(map, false);
		else if (aState == 2)
			PLP_ToggleMegaMap(map, true, 0.5f, true);
		else
		{
			map->LeaveDropZoneChoice(false, true);
			PLP_ToggleMegaMap(map, false, 0.5f, true);
		}
	}

	// The first living unit of the selection's first squad; -1 without one.
	s32 locFirstSelectedUnit()
	{
		const PLP_Player* view = PLP_Player::GetCurrent();
		const PLP_UnitSelection* selection = view ? view->GetUnitSelection() : nullptr;
		const PLP_Unit* unit = selection ? selection->GetFirstUnit() : nullptr;
		return unit ? s32(unit->myId) : -1;
	}

	// The free camera walks on the map: the ground, the top of the highest
	// ground object there, or the water when it is higher; 0 without a map.
	f32 locFreeCameraFloor(f32 anX, f32 aZ)
	{
		const PLCO_Map* map = PLCO_Map::GetInstance();
		return map ? map->GetGroundY(anX, aZ, true, true) : 0.0f;
	}
}

void PLP_Player::InstallCameraLinks()
{
	TV3D_CinematicCamera::ourLinks.myFirstSelectedUnit = &locFirstSelectedUnit;
	TV3D_CinematicCamera::ourLinks.myActiveCameraPose = &locCinematicPose;
	TV3D_CinematicCamera::ourLinks.myGetActiveCameraSpeeds = &locGetSpeeds;
	TV3D_CinematicCamera::ourLinks.mySetActiveCameraSpeeds = &locSetSpeeds;
	TV3D_CinematicCamera::ourLinks.myFloorHeight = &locFreeCameraFloor;
	TVNP_ScriptCamera::ourLinks.myGetActivePose = &locGetPose;
	TVNP_ScriptCamera::ourLinks.mySetActivePose = &locSetPose;
	TVNP_ScriptCamera::ourLinks.myUpdateActiveCamera = &locUpdateCamera;
	TVNP_ScriptCamera::ourLinks.mySetUnitVoices = &locSetUnitVoices;
	TVNP_ScriptCamera::ourLinks.mySetInterfaceCinematic = &locSetInterfaceCinematic;
	TVNP_ScriptCamera::ourLinks.myWatchingReplay = &locWatchingReplay;
	TVNP_ScriptCamera::ourLinks.myProjectile = &locProjectile;
	TVNP_ScriptCamera::ourLinks.myEffect = &locEffect;
	TVNP_ScriptCamera::ourLinks.mySegmentHit = &locSegmentHit;
	TVNP_ScriptCamera::ourLinks.myStrategicMapState = &locStrategicMapState;
	TVNP_ScriptCamera::ourLinks.mySetStrategicMapState = &locSetStrategicMapState;
}
