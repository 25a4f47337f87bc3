// The player view's strategic map: its state made with its links while
// the match loads, its options saved with the view, its frame (the icon
// groups, the clicks on the map) and its overlay drawn after the world from
// the view's command points, drop zones, unit clusters and team requests.
#include "PLP_Player.h"

#include "Ice.h"
#include "PL3D_World.h"
#include "TV3D_CloudLayer.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_IGame.h"
#include "PLP_CameraManager.h"
#include "PLP_CombatGuiHandler.h"
#include "PLP_Cursor.h"
#include "PLP_MegaMapOverlay.h"
#include "PLP_MegaMapState.h"
#include "PLP_TvnCamera.h"
#include "PLP_UIHandler.h"
#include "PLP_UnitSelection.h"
#include "PLP_UnitWorldIcons.h"
#include "PLCO_Map.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_UnitType.h"
#include "PLP_Container.h"
#include "PLP_TextFormat.h"
#include "PLP_Unit.h"
#include "PLP_VoiceChat.h"
#include "TVNO_RoleManager.h"
#include "TVNP_CommandPoint.h"
#include "TVNP_CustomColorHandler.h"
#include "TVNP_Request.h"
#include "TVNP_UnitClusters.h"
#include "TVNP_PerimeterPoint.h"
#include "TVNP_VisualConfig.h"
#include "QC_Hash.h"
#include "QG_GuiDrawer.h"
#include "QG_Manager.h"
#include "QI_Time.h"
#include "QR_Render.h"

#include <cmath>

namespace
{
	// The ground height under a map point: ground objects and the height
	// field, or the water when higher.
	f32 locMegaMapGroundHeight(f32 anX, f32 aZ)
	{
		const PLCO_Map* map = PLCO_Map::GetInstance();
		if (!map)
			return 0.0f;
		f32 ground = 0.0f;
		if (!map->GetObjectY(anX, aZ, ground))
			ground = 0.0f;
		return std::max(ground, map->GetWaterLevel());
	}

	// The drop zones of the local team's players in the game that have a
	// known role (the local player's own once he deployed).
	void locMegaMapDropZones(const PLP_Player& aView, const PLP_MegaMapState& aState,
		std::vector<PLP_MegaMapOverlayLinks::DropZone>& aZones)
	{
		const PLCO_PlayerInfo* local = aView.GetPlayerTable().GetPlayer(aView.GetPlayerIndex());
		const TVNO_RoleManager* roles = TVNO_RoleManager::GetInstance();
		if (!local || !roles)
			return;
		const bool deployedFlag = aView.GetUIHandler() && aView.GetUIHandler()->HasSetDropZone();
		for (u32 slot = 0; slot < 16; ++slot)
		{
			const PLCO_PlayerInfo* record = aView.GetPlayerTable().GetPlayer(slot);
			const TVNO_RoleManager::PlayerRole* role = record ? roles->GetRole(record->myRoleId) : nullptr;
			QC_Vector3f position;
			if (!record || record->mySpectatorFlag || !record->myInGameFlag || !role || record->myTeam != local->myTeam ||
				(record == local && !deployedFlag) || !aView.GetDropZone(slot, position))
				continue;
			PLP_MegaMapOverlayLinks::DropZone zone;
			zone.mySlot = s32(slot);
			zone.myLocalFlag = record == local;
			zone.myPosition[0] = position.x;
			zone.myPosition[1] = position.y;
			zone.myPosition[2] = position.z;
			zone.myIcon = role->myDZIcon.GetText() ? role->myDZIcon.GetText() : "";
			zone.myColor = TVNP_VisualConfig::GetInstance().GetPlayerColor(*record);
			const std::u16string name = aView.GetDisplayName(u8(slot));
			const char16_t* roleName = role->myUIName.GetText();
			zone.myText = aView.IsMultiplayer()
				? PLP_FormatText(aState.GetDropZoneText(), {PLP_TextArg(name), PLP_TextArg(roleName ? roleName : u"")})
				: name;
			aZones.push_back(zone);
		}
	}

	// Every unit cluster of the players with a team (and the observer's) as
	// a squad: its units counted by category, their health, selection and
	// talking marks, the owner kind's colours and the cluster's destination.
	void locMegaMapSquads(const PLP_Player& aView, std::vector<PLP_MegaMapOverlayLinks::Squad>& aSquads)
	{
		const TVNP_UnitClusters* clusters = aView.GetUnitClusters();
		const PLCO_PlayerInfo* local = aView.GetPlayerTable().GetPlayer(aView.GetPlayerIndex());
		if (!clusters)
			return;
		const s32 localTeam = local ? local->myTeam : 0;
		const bool spectatorFlag = !local || local->mySpectatorFlag;
		const PLP_VoiceChat* voice = PLP_VoiceChat::GetCurrent();
		const PLP_UnitSelection* selection = aView.GetUnitSelection();
		const TVNP_VisualConfig& colours = TVNP_VisualConfig::GetInstance();
		// The combined types the local player has asked for stand out.
		const TVNP_Request* requests = aView.GetRequests();
		const std::array<bool, 9> asked = requests ? requests->GetOpenRequestCategories() : std::array<bool, 9>{};
		for (s32 list = 0; list < PLP_MegaMapState::NUM_ICON_LISTS; ++list)
		{
			const PLCO_PlayerInfo* record = aView.GetPlayerTable().GetPlayer(list < 16 ? u32(list) : 255u);
			if (!record || record->mySpectatorFlag || record->myTeam == 0)
				continue;
			const bool ownFlag = record == local;
			const QC_GrowingArray<TVNP_UnitCluster>& squads = clusters->GetClusterList(list);
			for (s32 i = 0; i < squads.Count(); ++i)
			{
				const TVNP_UnitCluster& cluster = squads[i];
				PLP_MegaMapOverlayLinks::Squad squad;
				squad.mySlot = list;
				squad.myOwnFlag = ownFlag;
				PLP_MegaMapOverlayLinks::SquadIcon icons[PLP_MegaMapState::NUM_UNIT_CATEGORIES];
				f32 health[PLP_MegaMapState::NUM_UNIT_CATEGORIES] = {};
				f32 maximum[PLP_MegaMapState::NUM_UNIT_CATEGORIES] = {};
				const PLP_Unit* first = nullptr;
				for (s32 k = 0; k < std::min(cluster.myUnitCount, TVNP_UnitCluster::ourMaxUnits); ++k)
				{
					const PLP_Unit* unit = cluster.myUnits[k];
					if (!unit || !unit->myUnitType)
						continue;
					const bool transportFlag = unit->myContainer && unit->myContainer->HoldsAnyUnit();
					const s32 category = transportFlag ? 8 : std::clamp(s32(unit->myUnitType->GetUnitCategory()), 0, 7);
					PLP_MegaMapOverlayLinks::SquadIcon& icon = icons[category];
					// The icon shows the combined type of its first unit (a
					// transport's holding units: 8); a request marks every
					// category that holds a unit of a type it asks for.
					const s32 combined = transportFlag ? 8 : std::clamp(s32(unit->myUnitType->GetCombinedType()), 0, 7);
					if (icon.myCount == 0)
					{
						icon.mySelectedFlag = selection && selection->ContainsUnit(selection->GetCurrentSelection(), *unit);
						icon.myCombinedType = combined;
					}
					icon.myHighlightFlag = icon.myHighlightFlag || asked[size_t(combined)];
					++icon.myCount;
					health[category] += f32(unit->myHealth);
					maximum[category] += f32(unit->myUnitType->GetHealth());
					squad.myAlliedFlag = unit->myOwner && unit->myOwner->myTeam == localTeam;
					icon.myTalkingFlag = icon.myTalkingFlag ||
						(voice && unit->myOwner && voice->IsPeerTalking(unit->myOwner->myVoiceKey));
					if (icon.myUnitCount < PLP_MegaMapIconGroup::MAX_UNITS)
						icon.myUnits[icon.myUnitCount++] = s32(unit->myId);
					if (!first)
						first = unit;
				}
				if (!first)
					continue;
				const s32 team = first->myOwner ? first->myOwner->myTeam : 0;
				for (s32 category = 0; category < PLP_MegaMapState::NUM_UNIT_CATEGORIES; ++category)
				{
					PLP_MegaMapOverlayLinks::SquadIcon& icon = icons[category];
					if (icon.myCount == 0)
						continue;
					icon.myCategory = category;
					icon.myHealth = maximum[category] > 0.0f ? health[category] / maximum[category] : 1.0f;
					icon.myColor = colours.GetRelationColor(TVNP_VisualConfig::SHADE_STANDARD, team);
					icon.myHighlightColor = colours.GetRelationColor(TVNP_VisualConfig::SHADE_HIGHLIGHT, team);
					icon.myTalkingFlag = icon.myTalkingFlag && (ownFlag || squad.myAlliedFlag);
					squad.myIcons.push_back(icon);
				}
				// A playing viewer follows his team's squads; a spectator those of
				// the teams he may watch.
				const bool watchedFlag = local && (local->mySpectatorMode == 2 || (local->mySpectatorMode == 1 && team == localTeam));
				squad.myFollowFlag = spectatorFlag ? watchedFlag : team == localTeam;
				squad.myMovingFlag = cluster.myHasSecondaryFlag;
				squad.myPosition[0] = cluster.myCentreX;
				squad.myPosition[1] = locMegaMapGroundHeight(cluster.myCentreX, cluster.myCentreZ);
				squad.myPosition[2] = cluster.myCentreZ;
				squad.myDestination[0] = cluster.mySecondaryX;
				squad.myDestination[1] = locMegaMapGroundHeight(cluster.mySecondaryX, cluster.mySecondaryZ);
				squad.myDestination[2] = cluster.mySecondaryZ;
				if (!ownFlag)
					squad.myOwnerName = aView.GetDisplayName(u8(list < 16 ? list : 255));
				aSquads.push_back(std::move(squad));
			}
		}
	}

	// The team requests whose position is known, with their types' looks.
	void locMegaMapRequests(const PLP_Player& aView, std::vector<PLP_MegaMapOverlayLinks::Request>& aRequests)
	{
		const TVNP_Request* requests = aView.GetRequests();
		if (!requests)
			return;
		for (const std::unique_ptr<TVNP_Request::Request>& request : requests->GetRequests())
		{
			QC_Vector3f position;
			if (!request || !requests->GetRequestPosition(*request, position))
				continue;
			const TVNP_Request::TypeRecord& type = requests->GetTypeRecord(request->myType);
			PLP_MegaMapOverlayLinks::Request entry;
			entry.myId = request->myId;
			entry.myPosition[0] = position.x;
			entry.myPosition[1] = position.y;
			entry.myPosition[2] = position.z;
			entry.myPrefab = type.myIconPrefab;
			entry.myColor = type.myColor;
			entry.myScale = type.myMegaMapIconScale;
			entry.myText = requests->BuildInfoString(*request, false);
			entry.myBlinks = s32(request->myHighlight);
			entry.myAcceptableFlag = request->mySender != aView.GetPlayerIndex() && !request->myAcceptedByMeFlag;
			aRequests.push_back(entry);
		}
	}
}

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
		// The map's view takes the camera from a move that runs.
		if (anOnFlag)
			StopCameraTransition();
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
	links.myCameraToDropZone = [this](f32 aSeconds) { PlaceCameraAtStart(aSeconds, false); };
	// The drop-zone choice places the drop zone in the world (order mode
	// 14) and, when it ends, goes back to play (deploying when asked).
	// The clouds thin out over the map while the drop zone is chosen.
	links.myEnterChoice = [this] {
		if (!myUIHandler)
			return;
		myUIHandler->RememberOpenMenus();
		// Only the map's own screens lie over the world while the drop zone
		// is chosen: the HUD, the game events' lines and the open menus go
		// (the play layout brings them back when the choice ends), the help
		// box and the message box stay for the choice's hints.
		if (myGuiManager)
		{
			(void)myGuiManager->DeactivateAllGuis();
			(void)myUIHandler->ActivateScreen("HelpBox");
			(void)myUIHandler->ActivateScreen("MessageBox");
		}
		myUIHandler->EnterDropZoneMode();
		const PL3D_World* world = GetVisualWorld();
		if (world && world->HasClouds())
		{
			myCloudAlphaCapBeforeChoice = TV3D_CloudLayer::ourAlphaCap;
			TV3D_CloudLayer::ourAlphaCap = TV3D_CloudLayer::DROP_ZONE_ALPHA_CAP;
		}
	};
	links.myLeaveChoice = [this](bool aPlacedFlag, bool aDeployFlag, bool aCancelledFlag) {
		const PL3D_World* world = GetVisualWorld();
		if (world && world->HasClouds())
			TV3D_CloudLayer::ourAlphaCap = myCloudAlphaCapBeforeChoice;
		// A drop zone placed lets the menus a role chosen before it held back
		// go, before the play layout reopens them.
		if (aPlacedFlag && myCombatScreen)
			myCombatScreen->ReleaseDropZoneHold();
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

void PLP_Player::MakeMegaMapLinks(PLP_MegaMapOverlayLinks& aLinksOut, PLP_Cursor* aCursor)
{
	if (!myMegaMap)
		return;
	aLinksOut.myDrawer = QG_GuiDrawer::GetInstance();
	aLinksOut.myWorld = GetVisualWorld();
	if (QR_Render::ourRenderer)
	{
		aLinksOut.myScreenSize[0] = f32(QR_Render::ourRenderer->mySettings.myWidth);
		aLinksOut.myScreenSize[1] = f32(QR_Render::ourRenderer->mySettings.myHeight);
	}
	// The shown command points with perimeter points are named while the
	// filter is on, or while the cursor's ground point lies in one of their
	// perimeter points' circles, in their owners' highlight (no owner:
	// white).
	aLinksOut.myPointNames = [this, aCursor](std::vector<PLP_MegaMapOverlayLinks::PointName>& aNames) {
		const TVNP_CommandPointContainer* points = myClientCommandPoints.get();
		if (!points)
			return;
		const bool allFlag = myMegaMap->IsFilterOn(PLP_MegaMapState::FILTER_SHOW_CP_NAMES);
		QC_Vector3f ground;
		const bool groundFlag = !allFlag && aCursor && ScreenToWorld(aCursor->GetX(), aCursor->GetY(), myCameraManager.get(), ground);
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
	if (aCursor)
	{
		aLinksOut.myCursor[0] = aCursor->GetX();
		aLinksOut.myCursor[1] = aCursor->GetY();
		aLinksOut.myLeftPressedFlag = aCursor->WasButtonPressed(0);
		aLinksOut.myRightPressedFlag = aCursor->WasButtonPressed(1);
	}
	const s32 mode = myUIHandler ? myUIHandler->GetOrderMode() : PLP_UIHandler::ORDER_NONE;
	aLinksOut.myAllDropZonesFlag = mode == PLP_UIHandler::ORDER_LANDING_ZONE || mode == PLP_UIHandler::ORDER_DROP_ZONE;
	aLinksOut.myDropZones = [this](std::vector<PLP_MegaMapOverlayLinks::DropZone>& aZones) { locMegaMapDropZones(*this, *myMegaMap, aZones); };
	aLinksOut.myOpenColorPicker = [this](s32 aSlot) {
		if (!myGuiManager || !myCustomColorScreen)
			return;
		myCustomColorScreen->SetPlayerSlot(aSlot);
		(void)myGuiManager->ActivateGui(s32(QC_HashString(TVNP_CustomColorHandler::ourGuiName)), 0);
	};
	aLinksOut.mySquads = [this](std::vector<PLP_MegaMapOverlayLinks::Squad>& aSquads) { locMegaMapSquads(*this, aSquads); };
	// The squads' rows are the HUD's full unit icons.
	if (PLP_UnitWorldIcons* icons = myUIHandler ? myUIHandler->GetUnitWorldIcons() : nullptr)
		icons->LinkMegaMap(aLinksOut);
	aLinksOut.myRequests = [this](std::vector<PLP_MegaMapOverlayLinks::Request>& aRequests) { locMegaMapRequests(*this, aRequests); };
	aLinksOut.myRequestHoverAllowedFlag = !(myUIHandler && myUIHandler->IsTacticalAidTargeting()) &&
		(!mySelection || mySelection->GetCurrentSelection().Count() == 0 || mySelection->HasForeignUnits());
	aLinksOut.myLowerRequestBlinks = [this] {
		if (!myRequests)
			return;
		for (const std::unique_ptr<TVNP_Request::Request>& request : myRequests->GetRequests())
			if (request && request->myHighlight > 0)
				--request->myHighlight;
	};
	aLinksOut.myResetCursor = [aCursor] {
		if (aCursor)
			aCursor->SetCursor(-1, PLP_Cursor::KIND_STANDARD, true);
	};
	aLinksOut.myAcceptRequest = [this](u32 anId) {
		if (myGame)
			(void)myGame->AcceptRequest(this, anId);
	};
}

void PLP_Player::PrivRenderMegaMap()
{
	PrivRecordCall("mega map render");
	if (!myMegaMap)
		return;
	PLP_Cursor* cursor = GetCursor();
	PLP_MegaMapOverlayLinks links;
	MakeMegaMapLinks(links, cursor);
	// The frame's icon groups, then a left click released on the map: the
	// double click's jump, unless a request was hovered last frame.
	PLP_MegaMapUpdate(*myMegaMap, links);
	if (myMegaMap->IsOpen() && cursor && cursor->WasButtonReleased(0))
		(void)myMegaMap->HandleClick(f32(QI_Time::ourCurrentTime), cursor->GetX(), cursor->GetY(), myMegaMap->IsRequestHovered());
	PLP_DrawMegaMap(*myMegaMap, links);
}
