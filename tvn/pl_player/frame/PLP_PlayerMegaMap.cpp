// The player view's strategic map: its state made with its links while
// the match loads, its options saved with the view, its frame (the clicks
// on the map) and its overlay drawn after the world.
#include "PLP_Player.h"

#include "Ice.h"
#include "PL3D_World.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_IGame.h"
#include "PLP_CameraManager.h"
#include "PLP_Cursor.h"
#include "PLP_MegaMapOverlay.h"
#include "PLP_MegaMapState.h"
#include "PLP_TvnCamera.h"
#include "PLP_UIHandler.h"
#include "PLP_UnitSelection.h"
#include "TVNP_CommandPoint.h"
#include "TVNP_PerimeterPoint.h"
#include "TVNP_VisualConfig.h"
#include "QC_Hash.h"
#include "QG_GuiDrawer.h"
#include "QG_Manager.h"
#include "QI_Time.h"
#include "QR_Render.h"

#include <cmath>

void PLP_Player::PrivCreateMegaMap()
{
	PLP_MegaMapState::Links links;
	links.myNow = [] { return f32(QI_Time::ourCurrentTime); };
	links.myIsSummaryActive = [this] { return myGuiManager && myGuiManager->FindActiveGui(s32(QC_HashString("Summary"))); };
	links.myIsCameraInTransition = [this] {
		const PLP_TvnCamera* camera = myCameraManager ? myCameraManager->GetCurrentCamera() : nullptr;
		return camera && !camera->IsFlyToDone();
	};
	links.myEnterMapOrderMode = [this] {
		if (!myUIHandler || myUIHandler->IsTacticalAidTargeting())
			return;
		const s32 mode = myUIHandler->GetOrderMode();
		if (mode == PLP_UIHandler::ORDER_DROP_ZONE || mode == PLP_UIHandler::ORDER_REQUEST)
			return;
		myUIHandler->ClearModesAndCloseMenus(false);
	};
	links.mySetWorldOverview = [this](bool anOnFlag) {
		if (PL3D_World* world = GetVisualWorld())
			world->SetMegamap3DState(anOnFlag);
	};
	links.mySetCameraOverview = [this](bool anOnFlag, f32 aBlendTime) {
		if (PLP_TvnCamera* camera = myCameraManager ? myCameraManager->GetCurrentCamera() : nullptr)
			camera->SetMegamapView(anOnFlag, aBlendTime);
	};
	links.myClearForeignSelection = [this] {
		if (mySelection && mySelection->GetCurrentSelection().Count() > 1 && mySelection->HasForeignUnits())
			mySelection->Clear();
	};
	links.myPlayerAction = [this](u32 anAction) {
		if (myGame)
			(void)myGame->PlayerAction(this, anAction);
	};
	links.myScreenToWorld = [this](f32 anX, f32 aY, f32 (&aPoint)[3]) {
		QC_Vector3f point;
		if (!ScreenToWorld(anX, aY, myCameraManager.get(), point))
			return false;
		aPoint[0] = point.x;
		aPoint[1] = point.y;
		aPoint[2] = point.z;
		return true;
	};
	links.myJumpCamera = [this](const f32 (&aPoint)[3], f32 anOffset) {
		PLP_TvnCamera* camera = myCameraManager ? myCameraManager->GetCurrentCamera() : nullptr;
		if (!camera)
			return;
		// Moved by the offset along the camera's horizontal heading; the
		// camera keeps its height above the ground there.
		const f32 heading = camera->GetHeading();
		const QC_Vector3f target(aPoint[0] + std::sin(heading) * anOffset, aPoint[1], aPoint[2] + std::cos(heading) * anOffset);
		camera->SetPosition(target, true, false, false);
	};
	links.myShowScreen = [this](bool anOnFlag) {
		if (!myUIHandler)
			return;
		if (anOnFlag)
			(void)myUIHandler->ActivateScreen("MegaMap");
		else
			(void)myUIHandler->DeactivateScreen("MegaMap");
	};
	links.myIsSpectator = [this] { return IsSpectator(); };
	links.myHasDeployed = [this] { return myUIHandler && myUIHandler->HasSetDropZone(); };
	// The drop-zone choice places the drop zone in the world (order mode
	// 14) and, when it ends, goes back to play (deploying when asked).
	links.myEnterChoice = [this] {
		if (!myUIHandler)
			return;
		myUIHandler->RememberOpenMenus();
		myUIHandler->EnterDropZoneMode();
	};
	links.myLeaveChoice = [this](bool aPlacedFlag, bool aDeployFlag, bool aCancelledFlag) {
		if (myUIHandler)
			myUIHandler->EnterPlayState(aPlacedFlag, aDeployFlag, aCancelledFlag);
	};
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	myMegaMap.reset(PLP_MegaMapState::Create(directory ? directory->GetDataRoot() : nullptr, myPlayerData, links));
	if (!myMegaMap)
		return;
	myMegaMap->LoadOptions(PLP_MegaMapState::GetOptionsPath().c_str());
}

void PLP_Player::PrivDestroyMegaMap()
{
	if (!myMegaMap)
		return;
	if (myMegaMap->HaveOptionsChanged())
		(void)myMegaMap->SaveOptions(PLP_MegaMapState::GetOptionsPath().c_str());
	myMegaMap.reset();
}

void PLP_Player::PrivRenderMegaMap()
{
	PrivRecordCall("mega map render");
	if (!myMegaMap)
		return;
	// A left click released on the map: the double click's jump.
	PLP_Cursor* cursor = GetCursor();
	if (myMegaMap->IsOpen() && cursor && cursor->WasButtonReleased(0))
		(void)myMegaMap->HandleClick(f32(QI_Time::ourCurrentTime), cursor->GetX(), cursor->GetY(), false);
	PLP_MegaMapOverlayLinks links;
	links.myDrawer = QG_GuiDrawer::GetInstance();
	links.myWorld = GetVisualWorld();
	if (QR_Render::ourRenderer)
	{
		links.myScreenSize[0] = f32(QR_Render::ourRenderer->mySettings.myWidth);
		links.myScreenSize[1] = f32(QR_Render::ourRenderer->mySettings.myHeight);
	}
	// The shown command points with perimeter points are named while the
	// filter is on, or while the cursor's ground point lies in one of their
	// perimeter points' circles, in their owners' highlight (no owner:
	// white).
	links.myPointNames = [this, cursor](std::vector<PLP_MegaMapOverlayLinks::PointName>& aNames) {
		const TVNP_CommandPointContainer* points = myClientCommandPoints.get();
		if (!points)
			return;
		const bool allFlag = myMegaMap->IsFilterOn(PLP_MegaMapState::FILTER_SHOW_CP_NAMES);
		QC_Vector3f ground;
		const bool groundFlag = !allFlag && cursor && ScreenToWorld(cursor->GetX(), cursor->GetY(), myCameraManager.get(), ground);
		if (!allFlag && !groundFlag)
			return;
		for (s32 i = 0; i < points->Count(); ++i)
		{
			const TVNP_CommandPoint* point = points->Get(i);
			if (!point || !point->myShownFlag || point->GetPerimeterPointCount() == 0)
				continue;
			bool hoveredFlag = false;
			for (s32 k = 0; !allFlag && !hoveredFlag && k < point->GetPerimeterPointCount(); ++k)
			{
				const TVNP_PerimeterPoint* ring = point->GetPerimeterPoint(k);
				const f32 dx = ring ? ring->GetPosition().x - ground.x : 0.0f;
				const f32 dz = ring ? ring->GetPosition().z - ground.z : 0.0f;
				hoveredFlag = ring && dx * dx + dz * dz <= ring->GetRadiusSquared();
			}
			if (!allFlag && !hoveredFlag)
				continue;
			PLP_MegaMapOverlayLinks::PointName name;
			name.myName = point->GetUiName();
			name.myPosition[0] = point->GetPosition().x;
			name.myPosition[1] = point->GetPosition().y;
			name.myPosition[2] = point->GetPosition().z;
			name.myColor = point->GetOwner() > 0
				? TVNP_VisualConfig::GetInstance().GetRelationColor(TVNP_VisualConfig::SHADE_HIGHLIGHT, point->GetOwner())
				: 0xFFFFFFFFu;
			aNames.push_back(name);
		}
	};
	PLP_DrawMegaMap(*myMegaMap, links);
}
