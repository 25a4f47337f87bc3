#include "TVNP_ProducerCameraLinks.h"

#include "PL3D_Render.h"
#include "PL3D_World.h"
#include "PLCO_SupportThing.h"
#include "PLCO_TeamDefinitions.h"
#include "PLP_CameraManager.h"
#include "PLP_MegaMapState.h"
#include "PLP_Player.h"
#include "PLP_SupportCameraPose.h"
#include "PLP_TvnCamera.h"
#include "PLP_UnitFeedback.h"
#include "TVNP_CommandPoint.h"
#include "TVNP_ProducerCameraState.h"
#include "TVNP_ProducerSupportEvent.h"
#include "TVNP_Root.h"

namespace
{
	PLP_CameraManager* locCameraManager()
	{
		PLP_Player* player = PLP_Player::GetCurrent();
		return player ? player->GetCameraManager() : nullptr;
	}

	PLP_TvnCamera* locPlayerMainCamera()
	{
		PLP_CameraManager* manager = locCameraManager();
		return manager ? manager->GetMainCamera() : nullptr;
	}

	PLP_MegaMapState* locMegaMap()
	{
		PLP_Player* player = PLP_Player::GetCurrent();
		return player ? player->GetMegaMap() : nullptr;
	}

	PL3D_World* locWorld()
	{
		PL3D_Render* render = PL3D_Render::GetInstance();
		return render ? render->GetWorld() : nullptr;
	}

	// What a render of the other strategic-map state changed, to give back.
	struct MegamapRenderBackup
	{
		bool myActiveFlag = false;
		bool myWorldFlag = false;
		bool myMiniFlag = false;
		bool myMiniVisibleFlag = false;
	};
	MegamapRenderBackup ourMegamapBackup;
}

TVNP_ProducerCameraLinks TVNP_ProducerCameraLinks::MakeFromPlayer()
{
	TVNP_ProducerCameraLinks links;
	links.myCameraManager = [] { return locCameraManager(); };
	links.myCameraFloor = [](f32 anX, f32 aZ) {
		const PLP_TvnCamera* camera = locPlayerMainCamera();
		return camera ? camera->GetGround(anX, aZ) : 0.0f;
	};
	links.myIsMegamapShown = [] {
		const PLP_MegaMapState* state = locMegaMap();
		return state && state->IsShown();
	};
	links.myToggleMegamap = [](bool anOpenFlag, f32 aBlendTime) {
		if (PLP_MegaMapState* state = locMegaMap(); state && state->IsOpen() != anOpenFlag)
			PLP_ToggleMegaMap(state, anOpenFlag, aBlendTime, false);
	};
	links.myBeginMegamapRender = [](bool anOnFlag) {
		MegamapRenderBackup& backup = ourMegamapBackup;
		backup.myActiveFlag = true;
		if (PL3D_World* world = locWorld())
		{
			backup.myWorldFlag = world->myMegamap3DFlag;
			world->SetMegamap3DState(anOnFlag);
		}
		if (PLP_MegaMapState* state = locMegaMap())
		{
			backup.myMiniFlag = state->IsMini();
			backup.myMiniVisibleFlag = state->IsShown();
			state->SetMini(true, anOnFlag);
		}
	};
	links.myEndMegamapRender = [] {
		MegamapRenderBackup& backup = ourMegamapBackup;
		if (!backup.myActiveFlag)
			return;
		backup.myActiveFlag = false;
		if (PL3D_World* world = locWorld())
			world->SetMegamap3DState(backup.myWorldFlag);
		if (PLP_MegaMapState* state = locMegaMap())
			state->SetMini(backup.myMiniFlag, backup.myMiniVisibleFlag);
	};
	links.myTeamIdInSlot = [](s32 aSlot) {
		const PLCO_TeamDefinitions* teams = TVNP_Root::GetTeamDefinitions();
		if (!teams)
			return aSlot + 1;
		return aSlot == 0 ? teams->GetTeam1Id() : teams->GetTeam2Id();
	};
	links.myCommandPoints = [](std::vector<TVNP_CommandPoint*>& aPoints) {
		PLP_Player* player = PLP_Player::GetCurrent();
		const TVNP_CommandPointContainer* container = player ? player->GetClientCommandPoints() : nullptr;
		if (!container)
			return;
		for (s32 i = 0; i < container->Count(); ++i)
			aPoints.push_back(container->Get(i));
	};
	links.myAnnounceSupport = [](const PLCO_SupportThing& aType) {
		if (PLP_Player* player = PLP_Player::GetCurrent())
			(void)player->GetUnitFeedback().PlayDeployedFeedback(aType);
	};
	links.mySupportTrackingCamera = [](const TVNP_ProducerSupportEvent& anEvent, TVNP_ProducerCameraState& aStateOut) {
		if (!anEvent.mySupportType)
			return false;
		QC_Vector3f position;
		f32 angles[2];
		if (!PLP_GetSupportCameraPose(*anEvent.mySupportType, anEvent.myEndTime, anEvent.myTarget, anEvent.myStrikeDirection,
				position, angles))
			return false;
		aStateOut.myPosition = position;
		aStateOut.myPitch = angles[0];
		aStateOut.myHeading = angles[1];
		if (const PLP_TvnCamera* camera = locPlayerMainCamera())
			aStateOut.myFov = camera->GetFovForHeight(position, false);
		return true;
	};
	return links;
}
