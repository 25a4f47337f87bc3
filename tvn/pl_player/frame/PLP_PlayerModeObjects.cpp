// The player view's game-mode objects: the client game mode and the command
// points (gamemodes/), the context they read, their creation with the match
// and their frame.
#include "PLP_Player.h"

#include "Ice.h"
#include "PL3D_ModelDesc.h"
#include "PL3D_Rep.h"
#include "PL3D_World.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_MissionInfo.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QC_Matrix33.h"
#include "QI_Time.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLP_EffectContainer.h"
#include "PLP_GenericModel.h"
#include "PLP_MapDrawer.h"
#include "MapRenderer.h"
#include "PLCO_Map.h"
#include "PLP_SpringManager.h"
#include "PLP_Unit.h"
#include "PLP_UnitFeedback.h"
#include "PLP_UnitContainer.h"
#include "TVNO_DeploymentZone.h"
#include "TVNO_DeploymentZoneManager.h"
#include "TVNO_FortificationTypes.h"
#include "TVNP_CNMH_Container.h"
#include "TVNP_CommandPoint.h"
#include "TVNP_DeploymentZoneManager.h"
#include "TVNP_GameMode.h"
#include "TVNP_SpecialAbility.h"
#include "TVNP_SupportMarkerContainer.h"
#include "TVNP_PerimeterPoint.h"
#include "TVNP_TimedMarkers.h"
#include "TVNP_Root.h"
#include "TVNP_VisualConfig.h"

#include <cstdio>

namespace
{
	// How long a text sent through the context's myPostGameEvent stays up; myShowMessage brings
	// its own duration instead.
	constexpr f32 locGameEventSeconds = 10.0f;

	// The minimap's icons of the timed markers, until the minimap screen
	// exists: markers of the view's minimap list, one per icon and place
	// (placing again replaces), refusing icons without a name.
	class locTimedIcons : public TVNP_MinimapIconSet
	{
	public:
		// Keeps a reference to the list, so the marker list has to outlive this object.
		explicit locTimedIcons(PLP_MapMarkerList& aMarkers) : myMarkers(aMarkers) {}
		s32 SetIcon(const char* aName, f32 anX, f32 aZ, f32 aWidth, f32, u32 aColor) override
		{
			// A refusal is reported as -1, which no accepted icon can return because SetIcon
			// clears the top bit of its ids.
			if (!aName || !aName[0])
				return -1;
			// The key joins name and place, so the same icon at another place is a marker of its
			// own. %g prints six significant digits: x values 123.4567 and 123.4568 both become
			// 123.457 and share one marker. snprintf cuts a key that is too long and still ends
			// it.
			char key[320];
			std::snprintf(key, sizeof(key), "timed:%s:%g:%g", aName, f64(anX), f64(aZ));
			const u32 hash = QC_HashString(key);
			PLP_MapMarker* marker = myMarkers.FindOrCreate(hash, QC_Vector3f(anX, 0.0f, aZ), aWidth, aName, 0, aColor);
			if (!marker)
				return -1;
			// Written again after the lookup so that a marker which was already in the list also
			// takes the new size and colour.
			marker->myRadius = aWidth;
			marker->myColor = aColor;
			// The id is the hash without its top bit, which keeps it non-negative: hash 0x80000005
			// gives id 5. RemoveIcon has to apply the same mask to find the marker again.
			return s32(hash & 0x7FFFFFFFu);
		}
		void RemoveIcon(s32 anId) override
		{
			// Gone at the list's next update.
			for (s32 i = 0; i < myMarkers.GetCount(); ++i)
			{
				PLP_MapMarker* marker = myMarkers.GetAt(i);
				// The id lacks the hash's top bit, so the stored name is masked before comparing.
				// The loop goes on after a match, and every marker with these 31 bits is ended.
				if (s32(marker->myName & 0x7FFFFFFFu) == anId)
				{
					marker->myDeleteWhenFlashFinishedFlag = 1;
					const f32 now = QI_Time::ourCurrentTime;
					// The time to die is kept above zero even while the clock still stands at
					// zero.
					marker->myTimeToDie = now > 0.0f ? now : 1e-6f;
				}
			}
		}

	private:
		PLP_MapMarkerList& myMarkers;
	};

	// The fortification zones' models: the effect container's generic
	// models (ids of their own), ended through the container (its "DEAD"
	// state and one second's fade).
	class locZoneModels : public TVNP_ZoneModels
	{
	public:
		// Holds the effect container by reference; PrivMakeModeObjects passes *myEffects, so the
		// effects must exist before and outlive this object.
		explicit locZoneModels(PLP_EffectContainer& anEffects) : myEffects(anEffects) {}
		Model Create(const char* aFile, const QC_Vector3f& aPosition, const QC_Vector3f& aDirection, f32 aTimeToLive) override
		{
			// Ids count up from the start value of myNextId, the first model getting 0x40000000
			// and the second 0x40000001. The returned pointer is the zone's handle, handed back
			// later to IsAlive and Finish.
			return myEffects.CreateGenericModel(aFile, aPosition, aTimeToLive, aDirection, nullptr, nullptr, myNextId++);
		}
		bool IsAlive(Model aModel) const override
		{
			const PLP_GenericModel* model = static_cast<const PLP_GenericModel*>(aModel);
			// The container is asked first, by pointer alone. A handle may outlast its model, so
			// HasEnded may be called only once the container still knows the model; swapping the
			// two tests would read a model that is gone.
			return myEffects.IsGenericModelAlive(model) && !model->HasEnded();
		}
		void Finish(Model aModel, f32) override
		{
			// Same check as in IsAlive: GetId reads the model, so a handle the container no longer
			// knows is ignored. The time argument is unused, since the container decides the fade.
			if (myEffects.IsGenericModelAlive(static_cast<const PLP_GenericModel*>(aModel)))
				myEffects.DeleteGenericModel(static_cast<const PLP_GenericModel*>(aModel)->GetId());
		}
		f32 GetGroundHeight(f32 anX, f32 aZ) const override { return PLP_MapDrawer::GetGroundHeight(anX, aZ); }

	private:
		PLP_EffectContainer& myEffects;
		s32 myNextId = 0x40000000;
	};

	// Callback for the fortification update: true when the unit exists and its owner is on the
	// view's own team. aUser has to be the PLP_Player that PrivUpdateFortifications puts into
	// myUser, as the cast is unchecked. A missing container, unit, owner or own player record
	// gives false.
	bool locUnitKeepsEffect(s32 aUnit, void* aUser)
	{
		const PLP_Player* view = static_cast<const PLP_Player*>(aUser);
		const PLP_UnitContainer* units = PLP_UnitContainer::GetCurrent();
		// The sign is tested before the cast; without that, -1 would turn into slot 65535.
		const PLP_Unit* unit = units && aUnit >= 0 ? units->GetUnit(u16(aUnit)) : nullptr;
		const PLCO_PlayerInfo* own = view->GetPlayerInfo();
		return unit && unit->myOwner && own && unit->myOwner->myTeam == own->myTeam;
	}

	// A prop of the mission's prop-type table (by the hash of its name) at
	// the position, unturned; null when the type or the world is missing.
	PL3D_Rep* locCreateProp(const PLCO_MissionInfo* aMission, const char* aType, const QC_Vector3f& aPosition)
	{
		PL3D_World* world = PL3D_World::ourInstance;
		// A null mission or name stops here, before anything is hashed. The caller has to expect a
		// null prop, as the world may not exist when the mode asks for one.
		const Ice* type = aMission && aType ? aMission->GetPropTypeByHash(QC_HashString(aType)) : nullptr;
		if (!world || !type)
			return nullptr;
		PL3D_ModelDesc desc;
		PL3D_World::ReadPropModelDesc(desc, type);
		const f32 position[3] = {aPosition.x, aPosition.y, aPosition.z};
		return world->CreateProp(desc, position, QC_Matrix33(), nullptr);
	}

	// The enemy aircraft (movement class 3 or 4, another team's, shown)
	// within aRadius of aCentre, on the ground plane.
	void locEnemyAircraft(const PLP_Player& aView, const QC_Vector3f& aCentre, f32 aRadius, std::vector<QC_Vector3f>& someTargets)
	{
		const PLCO_PlayerInfo* own = aView.GetPlayerInfo();
		const PLP_UnitContainer& units = aView.GetUnitTable();
		for (u16 id = 0; id < PLP_UnitContainer::NUM_SLOTS; ++id)
		{
			const PLP_Unit* unit = units.GetUnit(id);
			if (!unit || (unit->myMoverClass != 3 && unit->myMoverClass != 4) || !unit->IsModelShown())
				continue;
			// A unit is passed over as friendly when both its owner and the view's own record are
			// known and the teams match. An aircraft without an owner therefore counts as a
			// target, and so does any shown aircraft while the view has no player record.
			if (own && unit->myOwner && unit->myOwner->myTeam == own->myTeam)
				continue;
			const f32 dx = unit->myPosition.x - aCentre.x;
			const f32 dz = unit->myPosition.z - aCentre.z;
			// Compares squares to spare the root, and the edge counts as inside: with a radius of
			// 50, an offset of 30 and 40 gives 900 + 1600 = 2500, which is still accepted. Height
			// plays no part.
			if (dx * dx + dz * dz <= aRadius * aRadius)
				someTargets.push_back(unit->myPosition);
		}
	}

	// A player's colour: the visual configuration's own, friendly or enemy
	// player colour by the slot's team.
	u32 locPlayerColor(const PLP_Player& aView, u32 aPlayer)
	{
		const TVNP_VisualConfig& colors = TVNP_VisualConfig::GetInstance();
		const PLCO_PlayerInfo* own = aView.GetPlayerInfo();
		// The player table is asked for slots 0 to 15 here; a higher number has no record and ends
		// at the neutral colour.
		const PLCO_PlayerInfo* record = aPlayer < 16 ? aView.GetPlayerTable().GetPlayer(aPlayer) : nullptr;
		// Has to come before the team test, because the own record is also on the own team and
		// would otherwise get the friendly colour.
		if (record && record == own)
			return colors.mySelfPlayerColors.myStandardColor;
		if (record && own && record->myTeam == own->myTeam)
			return colors.myFriendlyPlayerColors.myStandardColor;
		// Reached by players of another team, and by any known player while the view has no record
		// of its own; both get the enemy colour. Without a record the colour is neutral.
		return record ? colors.myEnemyPlayerColors.myStandardColor : colors.myNeutralPlayerColors.myStandardColor;
	}

	// A deployment zone's minimap marker: the zone's mask image over the
	// middle of its tiles, as wide as the tiles it covers.
	void locShowZoneOnMinimap(PLP_MapMarkerList& someMarkers, const TVNO_DeploymentZone& aZone)
	{
		constexpr s32 side = TVNO_DeploymentZone::MASK_SIDE;
		// The bounds start inside out, so the first covered tile sets all four. If the mask has no
		// covered tile, maximum stays at -1 and the function leaves without a marker.
		s32 minimum[2] = {side, side};
		s32 maximum[2] = {-1, -1};
		for (s32 z = 0; z < side; ++z)
		{
			for (s32 x = 0; x < side; ++x)
			{
				if (aZone.GetMaskValue(x, z) == 0)
					continue;
				minimum[0] = x < minimum[0] ? x : minimum[0];
				minimum[1] = z < minimum[1] ? z : minimum[1];
				maximum[0] = x > maximum[0] ? x : maximum[0];
				maximum[1] = z > maximum[1] ? z : maximum[1];
			}
		}
		const PLCO_Map* map = PLCO_Map::GetInstance();
		if (maximum[0] < 0 || !map)
			return;
		// World size of one mask tile along x and z. Multiplying tile numbers by it gives world
		// positions, with tile 0 starting at the world's origin.
		const f32 tile[2] = {map->GetWorldSizeX() / f32(side), map->GetWorldSizeZ() / f32(side)};
		// The + 1 counts the last tile's far edge. Tiles 10 to 13 along x cover 10 to 14 in tile
		// units, so the centre is (10 + 13 + 1) * 0.5 = 12 tiles.
		const QC_Vector3f centre(f32(minimum[0] + maximum[0] + 1) * 0.5f * tile[0], 0.0f,
			f32(minimum[1] + maximum[1] + 1) * 0.5f * tile[1]);
		// Half the covered width along x: tiles 10 to 13 are four tiles, so the radius is two
		// tiles and the marker reaches from 10 to 14. The marker's key is the hash of the zone's
		// name.
		const f32 radius = 0.5f * f32(maximum[0] - minimum[0] + 1) * tile[0];
		(void)someMarkers.FindOrCreate(QC_HashString(aZone.GetName()), centre, radius, aZone.GetName(), 0, 0xFFFFFFFFu);
	}
}

// Builds the mode objects in the order of their dependencies: the context's links, the game mode
// that takes the context, then the command points, markers, fortifications and zones. Many of the
// lambdas capture this view, so the view must outlive whatever may still call them. myEffects has
// to exist already, as it is dereferenced here.
void PLP_Player::PrivMakeModeObjects()
{
	myModeContext.myTeams = TVNP_Root::GetTeamDefinitions();
	myModeContext.myVisualConfig = &TVNP_VisualConfig::GetInstance();
	myModeContext.myNoMusicFlag = QC_CommandLine::IsPresent("nomusic");
	// Reads myMission when a prop is asked for, not now, so a mission set after this call is still
	// found.
	myModeContext.myCreateProp = [this](const char* aType, const QC_Vector3f& aPosition) {
		return locCreateProp(myMission, aType, aPosition);
	};
	// All mode sounds share the one slot myModeSoundSlot.
	myModeContext.myPlaySound = [this](const char* aFile) { (void)PLP_2DAudio::PlaySound(myModeSoundSlot, aFile); };
	myModeContext.myPostGameEvent = [this](const char16_t* aText) { PostGameEvent(aText, locGameEventSeconds, 6); };
	myModeContext.myShowMessage = [this](const char16_t* aText, f32 aSeconds) { PostGameEvent(aText, aSeconds); };
	myModeContext.myOnAssaultPhase = [this](s32 aPhase) { SetAssaultState(aPhase); };
	myClientGameMode = std::make_unique<TVNP_GameMode>(myModeContext);
	// Set between the two constructions: the command point container is built with a context that
	// already names the game mode. The context holds a plain pointer, while myClientGameMode keeps
	// the ownership.
	myModeContext.myGameMode = myClientGameMode.get();
	myClientCommandPoints = std::make_unique<TVNP_CommandPointContainer>(myModeContext);
	// The icons must be made before the list that draws through them, and must live as long as it
	// does. The zone models and the fortification container below are tied in the same way.
	myTimedIcons = std::make_unique<locTimedIcons>(myMapMarkers);
	myTimedMarkers = std::make_unique<TVNP_TimedMarkerList>(*myTimedIcons);
	myZoneModels = std::make_unique<locZoneModels>(*myEffects);
	myFortifications = std::make_unique<TVNP_CNMH_Container>(*myZoneModels);
	// The unit table gets a plain pointer; the container itself remains owned by this view.
	if (myUnitTable)
		myUnitTable->SetFortifications(myFortifications.get());
	TVNP_DeploymentZoneManager::Links zoneLinks;
	zoneLinks.myContext = &myModeContext;
	// Looks the mission up at each call and falls back to the current mission while the view has
	// none; the result is null if neither exists.
	zoneLinks.myMissionStats = [this]() {
		const PLCO_MissionInfo* mission = myMission ? myMission : PLCO_MissionInfo::GetCurrent();
		return mission ? mission->GetMissionStats() : nullptr;
	};
	zoneLinks.myShowOnMinimap = [this](const TVNO_DeploymentZone& aZone) { locShowZoneOnMinimap(myMapMarkers, aZone); };
	zoneLinks.myRemoveFromMinimap = [this](const char* aZoneName) { RemoveZoneMarker(aZoneName); };
	zoneLinks.mySetAreaColors = [](const u32 someColors[3]) {
		// Without a world or a map renderer the pointer is null and the loop below ends before its
		// first step, so the colours are dropped.
		MapRenderer* map = PL3D_World::ourInstance ? PL3D_World::ourInstance->GetMapRenderer() : nullptr;
		for (s32 i = 0; map && i < 3; ++i)
			map->myDeployColors[i] = someColors[i];
	};
	myClientZones = std::make_unique<TVNP_DeploymentZoneManager>(zoneLinks);
	// The spring suspension the vehicle movers drive, on the map's ground
	// (one manager a process: a view keeps one made before it).
	if (!PLP_SpringManager::GetInstance())
	{
		// The flag records that this view made the shared manager. PrivReleaseSpringManager relies
		// on it, so that a view which found a manager already there does not destroy it. A failed
		// creation is logged and the setup goes on.
		if (PLP_SpringManager::Create([](f32 anX, f32 aZ, f32) { return PLP_MapDrawer::GetGroundHeight(anX, aZ); }))
			myOwnSpringManagerFlag = true;
		else
			QC_ERROR("Failed to init spring manager");
	}
	// A static hook shared by all units. The lambda captures nothing, so unlike the links around
	// it, it does not depend on this view's lifetime.
	PLP_Unit::ourSpecialAbilityFactory = [](const Ice* anEntry, PLP_Unit& aUnit) -> PLP_UnitParasite* {
		return TVNP_SpecialAbility::Create(anEntry, aUnit);
	};
	// The command lambda below hands its line straight to the feedback as a phase. These checks
	// stop the build if the two enums drift apart, which would otherwise play the wrong phase
	// unnoticed.
	static_assert(s32(TVNP_AbilityCommands::LINE_READY) == PLP_UnitFeedback::ABILITY_READY, "the abilities' lines are the feedback's phases");
	static_assert(s32(TVNP_AbilityCommands::LINE_USED) == PLP_UnitFeedback::ABILITY_USED, "the abilities' lines are the feedback's phases");
	// Taken as a plain pointer for the lambda below, which uses it without a null check. The
	// feedback must therefore exist before an ability sends a line, and stay alive as long as the
	// links are set.
	PLP_UnitFeedback* const feedback = myUnitFeedback.get();
	// One set of links for all abilities: a view that makes its objects later replaces the earlier
	// view's. PrivReleaseAbilityLinks has to run before this view goes away, because both myPlayer
	// and the lambda point into it.
	TVNP_AbstractAbility::ourCommands = {myGame, this, [feedback](PLP_Unit& aUnit, bool aDefensiveFlag, TVNP_AbilityCommands::Line aLine) {
		if (aDefensiveFlag)
			feedback->PlayDefensiveAbilityFeedback(aUnit, aLine);
		else
			feedback->PlayOffensiveAbilityFeedback(aUnit, aLine);
	}};
	TVNP_SupportMarkerContainer::Links markerLinks;
	markerLinks.myModels = myEffects.get();
	markerLinks.myAirTargets = [this](const QC_Vector3f& aCentre, f32 aRadius, std::vector<QC_Vector3f>& someTargets) {
		locEnemyAircraft(*this, aCentre, aRadius, someTargets);
	};
	markerLinks.myPlayerColor = [this](u32 aPlayer) { return locPlayerColor(*this, aPlayer); };
	markerLinks.myLocalPlayer = [this]() { return u32(myPlayerIndex); };
	markerLinks.myPlayerName = [this](u32 aPlayer) -> const char16_t* {
		// The slot is checked before the table is asked, as in locPlayerColor. The name returned
		// belongs to the player record and is not a copy.
		const PLCO_PlayerInfo* record = aPlayer < 16 ? GetPlayerTable().GetPlayer(aPlayer) : nullptr;
		return record ? record->myName : nullptr;
	};
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	// The data root is null when there is no data directory; the container is made in either case.
	mySupportMarkers = std::make_unique<TVNP_SupportMarkerContainer>(markerLinks, directory ? directory->GetDataRoot() : nullptr);
	// Dereferences myClientZones without a check, which holds because the zones were made above
	// and the lambda looks them up when it is called.
	myModeContext.mySetupStartingAreas = [this]() { (void)myClientZones->SetupStartingAreas(); };
	RefreshModeContext();
}

// Destroys the shared manager if this view made it. The flag is cleared afterwards, so a second
// call does nothing.
void PLP_Player::PrivReleaseSpringManager()
{
	if (myOwnSpringManagerFlag)
		PLP_SpringManager::Destroy();
	myOwnSpringManagerFlag = false;
}

void PLP_Player::PrivReleaseAbilityLinks()
{
	// Clears the links if they are still this view's. Another view may have set its own since, and
	// those must survive the end of this one.
	if (TVNP_AbstractAbility::ourCommands.myPlayer == this)
		TVNP_AbstractAbility::ourCommands = {};
}

// Sends the deployment image to the map renderer when the zones have changed since the last call.
// PrivUpdateModeObjects calls it each frame, so the changed flag is what spares an upload per
// frame.
void PLP_Player::PrivShowClientZones()
{
	TVNO_DeploymentZoneManager& zones = myClientZones->GetZones();
	if (!zones.IsChanged())
		return;
	// The own side's image (a spectator's or a player's without team: the
	// first side's); tiles outside its zones hold the empty value.
	const s32 team = PrivOwnTeam();
	// Side 1 needs a team other than 0 whose index is 1; whatever else PrivTeamIndex returns ends
	// at side 0, so the side is always 0 or 1.
	const s32 side = team != 0 && PrivTeamIndex(team) == 1 ? 1 : 0;
	const u8* image = zones.GetTeamImage(side);
	if (MapRenderer* map = PL3D_World::ourInstance ? PL3D_World::ourInstance->GetMapRenderer() : nullptr)
		map->UpdateDeploymentMask(image, u8(TVNO_DeploymentZoneManager::EMPTY_TILE));
	zones.ClearChanged();
}

// Loads the mission's mode settings into the game mode and copies what other mode objects need
// into the context. It belongs after PrivMakeModeObjects: without a game mode, a mission or a data
// directory the loading is skipped and just the context is refreshed.
void PLP_Player::PrivInitModeObjects()
{
	const PLCO_MissionInfo* mission = myMission;
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	if (mission && directory && myClientGameMode)
	{
		const char* name = mission->GetGameMode();
		// A mission that names no mode, by null or by an empty text, is played as Domination.
		name = name && name[0] ? name : "Domination";
		const Ice* texts = Ice::GetMember(directory->GetDataRoot(), "myGameMode", Ice::FAIL_SILENT);
		// A failed Init is logged and not fatal; the copies below then take the values the game
		// mode holds by default.
		if (!myClientGameMode->Init(*mission, directory->GetGameModes(), name, myMultiplayerFlag, texts))
			QC_LOG("The game mode '%s' has no settings; the client keeps the defaults", name);
		// Copied after Init, since the direction and the play area are read from the game mode's
		// own members.
		myModeContext.myTeam1DeploymentDirection = myClientGameMode->myTeam1DeploymentDirection;
		for (s32 i = 0; i < 4; ++i)
			myModeContext.myMapBounds[i] = myClientGameMode->myPlayArea[i];
		myModeContext.myToWLineAngle =
			Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myToWLineAngleRad", mission->GetMissionStats());
	}
	RefreshModeContext();
}

// Passes the marker on to the timed list, whose sizes and alphas then run under
// UpdateTimedMarkers. A call before PrivMakeModeObjects has made the list is dropped.
void PLP_Player::AddTimedMarker(const char* anIcon, f32 anX, f32 aZ, f32 aStartSize, f32 aStartAlpha, f32 anEndSize,
	f32 anEndAlpha, f32 aDuration)
{
	if (myTimedMarkers)
		myTimedMarkers->AddTimedMarker(anIcon, anX, aZ, aStartSize, aStartAlpha, anEndSize, anEndAlpha, aDuration);
}

void PLP_Player::PrivInitFortifications()
{
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	const Ice* info = directory ? Ice::GetMember(directory->GetDataRoot(), "myPlayState.myFortificationInfo", Ice::FAIL_SILENT) : nullptr;
	// Init is called even when info is null, so that missing settings end in the same log line as
	// refused ones. Without a container nothing is tried or logged.
	if (myFortifications && !myFortifications->Init(info))
		QC_LOG("No fortification settings (myPlayState.myFortificationInfo): the zones show no position effects");
}

// Collects this frame's state for the fortification zones and updates them. It takes
// myShowWorldMarkersFlag from the context as it stands and does not refresh the context itself.
void PLP_Player::PrivUpdateFortifications()
{
	if (!myFortifications)
		return;
	TVNP_CNMH_Container::FrameState state;
	state.myShowWorldMarkersFlag = myModeContext.myShowWorldMarkersFlag;
	state.myAssaultFlag = myClientGameMode && myClientGameMode->GetKind() == TVNO_GameMode::MODE_ASSAULT;
	// The callback and its user pointer belong together: locUnitKeepsEffect casts myUser back to
	// PLP_Player, so another object here would be misread.
	state.myUnitKeepsEffect = &locUnitKeepsEffect;
	state.myUser = this;
	myFortifications->Update(state);
}

// Renews the context fields that can change during a match: the own team, whether there is a world
// to place models in, and the replay flag. The event handlers that create points or change their
// state call it first, so that the mode objects work with the present team and not the last
// frame's.
void PLP_Player::RefreshModeContext()
{
	myModeContext.myLocalTeam = PrivOwnTeam();
	myModeContext.myModelsFlag = PL3D_World::ourInstance != nullptr;
	myModeContext.myReplayFlag = myReplayFlag;
}

// The frame step of the mode objects. The context is refreshed first because the steps after it
// may read it. Timed markers, zones and support markers run even without a game mode. Returns the
// game mode's own Update result, or true if there is no game mode.
bool PLP_Player::PrivUpdateModeObjects(f32 aFrameTime)
{
	RefreshModeContext();
	if (myTimedMarkers)
		myTimedMarkers->UpdateTimedMarkers(aFrameTime);
	PrivShowClientZones();
	if (mySupportMarkers)
		mySupportMarkers->Update();
	if (!myClientGameMode)
		return true;
	const bool updatedFlag = myClientGameMode->Update(aFrameTime);
	// A side that dominates blinks the lights while it does.
	const s32 domination = myClientGameMode->GetDominationState();
	// The state is read after Update, so it is this frame's. StartEffect is called again in each
	// frame the domination lasts; in any other state neither effect is started.
	if (domination == TVNP_GameMode::DOMINATION_LOCAL)
		myEventLighting.StartEffect(PLP_EventLighting::EFFECT_TEAM_DOMINATES);
	else if (domination == TVNP_GameMode::DOMINATION_OTHER)
		myEventLighting.StartEffect(PLP_EventLighting::EFFECT_ENEMY_DOMINATES);
	return updatedFlag;
}

void PLP_Player::RefreshCommandPoints(bool aFlag)
{
	if (myClientCommandPoints)
		myClientCommandPoints->SetBigFlags(aFlag);
}

// Brings command points and minimap in line with the own team, for instance after it changed. The
// context must be refreshed before RefreshAll, and the minimap markers come last because they are
// built from the refreshed points.
void PLP_Player::PrivRefreshPerimeterPoints()
{
	RefreshModeContext();
	if (!myClientCommandPoints)
		return;
	(void)myClientCommandPoints->RefreshAll();
	// The minimap's markers: ours and the enemy's follow the own team.
	PLP_CommandPoints::RefreshMarkers(myMapMarkers, *myClientCommandPoints, PrivOwnTeam());
}

// ---------------------------------------------------------------------------
// The command point and game-mode events' hand-over to the client objects.

void PLP_Player::PrivClientAddCommandPoint(
	s32 aName, const char* aDefinition, const QC_Vector3f& aPosition, s32 aTeam, bool aCapturableFlag)
{
	if (!myClientCommandPoints)
		return;
	RefreshModeContext();
	// The sounds and texts are the definition's; the flag model, mask and
	// capture order the point's own instance's where it names them.
	TVNP_CommandPoint::Data data;
	const PLCO_MissionInfo* mission = myMission ? myMission : PLCO_MissionInfo::GetCurrent();
	const Ice* definition =
		mission && aDefinition ? mission->FindInstance(PLCO_MissionInfo::INSTANCES_AREA, aDefinition) : nullptr;
	// The definition is read first as the base. It is null if the mission or the definition's name
	// is missing, and the point is still added with what the event supplies.
	data.Read(definition);
	if (const Ice* instance = mission ? mission->FindAreaInstance(u32(aName)) : nullptr)
	{
		// Read into a second Data so that a field the instance leaves out does not wipe the
		// definition's value.
		TVNP_CommandPoint::Data own;
		own.Read(instance);
		data.myType = own.myType.empty() ? data.myType : own.myType;
		data.myDeploymentAreaMask = own.myDeploymentAreaMask.empty() ? data.myDeploymentAreaMask : own.myDeploymentAreaMask;
		// Zero means that the instance names no order: with 2 in the definition, an instance value
		// of 0 leaves 2 and an instance value of 3 gives 3.
		data.myAssaultCaptureOrder = own.myAssaultCaptureOrder != 0 ? own.myAssaultCaptureOrder : data.myAssaultCaptureOrder;
	}
	// Position, owner and capturable state come from the event and are written after both reads,
	// so they win over anything the mission data holds.
	data.myPosition = aPosition;
	data.myOwner = aTeam;
	data.myCapturableFlag = aCapturableFlag;
	(void)myClientCommandPoints->Add(data, aName);
}

// Creates a perimeter point and hangs it on its command point. The parent must have been added
// before, otherwise the event is dropped without a message.
void PLP_Player::PrivClientAddPerimeterPoint(s32 aName, s32 aParent, const QC_Vector3f& aPosition, f32 aRadius, s32 aTeam)
{
	TVNP_CommandPoint* parent = myClientCommandPoints ? myClientCommandPoints->Find(aParent) : nullptr;
	const PLCO_MissionInfo* mission = myMission ? myMission : PLCO_MissionInfo::GetCurrent();
	const Ice* instance = mission ? mission->FindAreaInstance(u32(aName)) : nullptr;
	// The last test makes a repeated event harmless: a point the parent already has under this
	// name is not made twice.
	if (!parent || !instance || parent->FindPerimeterPoint(aName))
		return;
	RefreshModeContext();
	const char* type = Ice::GetMemberValue(instance, "myPerimeterPointType", Ice::FAIL_SILENT);
	const char* mapType = Ice::GetMemberValue(instance, "myPerimeterPointTypeMegaMap", Ice::FAIL_SILENT);
	// Made with a bare new and handed to the parent at the end. There is no return between the
	// two, so the object cannot be left without a holder on the way.
	TVNP_PerimeterPoint* ring = new TVNP_PerimeterPoint(myModeContext, aPosition, aRadius, aName, type, mapType, aTeam, *parent);
	// The direction on the ground: x, and z kept in the second member.
	QC_Vector3f direction(Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myDirection.myX", instance), 0.0f,
		Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myDirection.myY", instance));
	// The length is tested before dividing, so a zero vector stays zero. (3, 0, 4) has length 5
	// and becomes (0.6, 0, 0.8).
	const f32 length = direction.Length();
	direction = length > 0.0f ? direction * (1.0f / length) : direction;
	// After the scaling the squared length is about 1, or 0 where no direction was given. The
	// limit slightly below 1 leaves room for rounding, and the zero case falls back to the z axis.
	if (direction.Length2() < 0.997f)
		direction = QC_Vector3f(0.0f, 0.0f, 1.0f);
	ring->SetDirection(direction);
	parent->AddPerimeterPoint(ring);
}

// Applies a state change to a command point or a perimeter point. The name is looked up in both
// sets and the kind decides which result is used; an event for an unknown name or of an unknown
// kind has no effect beyond the context refresh.
void PLP_Player::PrivClientCommandPointEvent(s32 aName, s32 aKind, s32 aValue)
{
	TVNP_CommandPoint* point = myClientCommandPoints ? myClientCommandPoints->Find(aName) : nullptr;
	TVNP_PerimeterPoint* ring = myClientCommandPoints ? myClientCommandPoints->FindPerimeterPoint(aName) : nullptr;
	RefreshModeContext();
	switch (aKind)
	{
	case CLIENT_POINT_OWNER:
		if (point)
			point->SetOwner(aValue, true);
		break;
	case CLIENT_RING_OWNER:
		if (ring)
			ring->SetOwner(aValue);
		break;
	case CLIENT_POINT_CAPTURABLE:
		if (point)
			point->SetCapturable(aValue != 0);
		break;
	// Sets both states from the one value, so switching a point off also makes it uncapturable.
	// CLIENT_POINT_CAPTURABLE leaves the active state alone.
	case CLIENT_POINT_ACTIVE:
		if (point)
		{
			point->SetCapturable(aValue != 0);
			point->SetActive(aValue != 0);
		}
		break;
	default:
		break;
	}
}

// ---------------------------------------------------------------------------
// The fortification events' hand-over to the fortification zones.

void PLP_Player::PrivClientAddFortificationZone(s32 aPerimeterPoint, s32 aZoneId, s32 aLevel)
{
	TVNP_PerimeterPoint* ring = myClientCommandPoints ? myClientCommandPoints->FindPerimeterPoint(aPerimeterPoint) : nullptr;
	// The zone hangs on its perimeter point, so that point's event must have come first; without
	// it the zone is dropped silently. A zone missing from the mission data is logged as an error
	// instead.
	if (!myFortifications || !ring)
		return;
	const PLCO_MissionInfo* mission = myMission ? myMission : PLCO_MissionInfo::GetCurrent();
	const Ice* instance = mission ? mission->FindAreaInstance(u32(aZoneId)) : nullptr;
	if (!instance)
	{
		QC_ERROR("MAPTEAM: Failed to init FortificationPoint instance %u", u32(aZoneId));
		return;
	}
	const QC_Vector3f position = Ice::GetVector3(Ice::GetMember(instance, "myPosition", Ice::FAIL_SILENT));
	const char* typeName = Ice::GetMemberValue(instance, "mySpawnedAgentType", Ice::FAIL_SILENT);
	const TVNO_FortificationTypes* types = TVNP_Root::GetFortificationTypes();
	// An unknown type is no reason to give up: the zone is then added with default model files and
	// without a list of agent types.
	const TVNO_FortificationTypes::Type* type = types && typeName ? types->Find(QC_HashString(typeName)) : nullptr;
	TVNP_CNMH_Container::ModelFile timer;
	TVNP_CNMH_Container::ModelFile dropper;
	if (type)
	{
		// GetText may return null for a file that is not set, so an empty text takes its place.
		// The same goes for the dropper.
		timer = {type->myTimer.myModelFile.GetText() ? type->myTimer.myModelFile.GetText() : "", type->myTimer.myTimeToLive};
		dropper = {type->myDropper.myModelFile.GetText() ? type->myDropper.myModelFile.GetText() : "", type->myDropper.myTimeToLive};
	}
	(void)myFortifications->AddZone(ring, aZoneId, aLevel, position, timer, dropper, type ? type->mySpawnedAgentTypes : nullptr);
}

// Forwards a fortification event to its zone. The meaning of aValue depends on the kind: a packed
// percentage, an owner, or nothing for the timer, arrival, delivery and abort.
void PLP_Player::PrivClientFortificationEvent(s32 aKind, s32 aZone, s32 aValue)
{
	if (!myFortifications)
		return;
	switch (aKind)
	{
	case CLIENT_ZONE_TIMER:
		myFortifications->StartTimer(aZone);
		break;
	case CLIENT_ZONE_ARRIVAL:
		myFortifications->StartArrival(aZone);
		break;
	case CLIENT_ZONE_DELIVERY:
		myFortifications->StartDelivery(aZone);
		break;
	case CLIENT_ZONE_ABORT:
		// The zone is looked up first because its kind and level decide which abort model is used;
		// an unknown zone is skipped.
		if (const TVNP_CNMH_Container::Zone* zone = myFortifications->FindZone(aZone))
		{
			// The abort model of the zone's level in the global fortification
			// data (an offensive zone's: its entry of the mission's list).
			const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
			const Ice* list = zone->myOffensiveFlag
				? Ice::GetMember(myMission ? myMission->GetMissionStats() : nullptr, "myOffensiveFortifications", Ice::FAIL_SILENT)
				: Ice::GetMember(directory ? directory->GetDataRoot() : nullptr, "myCNMH_Fortifications", Ice::FAIL_SILENT);
			// Levels count from 1 and list entries from 0, so level 3 reads entry 2. Level 0 gives
			// -1, which the next line turns into no entry. An offensive zone carries its list
			// index directly.
			const s32 index = zone->myOffensiveFlag ? zone->myOffensiveIndex : zone->myLevel - 1;
			const Ice* entry = list && index >= 0 ? Ice::GetMemberAtIndex(list, u32(index)) : nullptr;
			const char* file = Ice::GetMemberValue(entry, "myAbortModel.myModelFile", Ice::FAIL_SILENT);
			// Abort is called even when no entry or file was found, with an empty file name, so
			// the zone itself is still told to end.
			myFortifications->Abort(aZone, {file ? file : "", Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myAbortModel.myTimeToLive", entry)});
		}
		break;
	case CLIENT_ZONE_PERCENTAGE:
		// The value packs two things: the low eight bits are the percentage and bit 8 is a
		// separate flag. 0x132 gives 0x32 = 50 with the flag set, 0x32 gives 50 without it.
		myFortifications->UpdateBuildPercentage(aZone, aValue & 0xFF, (aValue & 0x100) != 0);
		break;
	case CLIENT_ZONE_OWNER:
		myFortifications->SetOffensiveOwner(aZone, aValue);
		break;
	default:
		break;
	}
}

// Unlike PrivClientAddFortificationZone this needs no perimeter point and no mission instance; the
// position comes with the event.
void PLP_Player::PrivClientAddOffensiveFortification(const QC_Vector3f& aPosition, s32 anId, s32 anOffensiveId)
{
	if (myFortifications)
		(void)myFortifications->AddOffensiveZone(aPosition, anId, anOffensiveId);
}

// Hands one mode value to the game mode. anIntFlag tells which of the two arguments is valid, and
// the other is ignored. Data arriving before the game mode exists is dropped, not kept for later.
void PLP_Player::PrivClientGameModeData(u8 aType, s32 anInt, f32 aFloat, bool anIntFlag)
{
	if (!myClientGameMode)
		return;
	RefreshModeContext();
	if (anIntFlag)
		(void)myClientGameMode->SetDataInt(aType, anInt);
	else
		(void)myClientGameMode->SetDataFloat(aType, aFloat);
}

f32 PLP_Player::PrivTimeLeft() const
{
	// Reads the game mode's time value as it stands, and zero before there is a game mode, so
	// callers need no check of their own.
	return myClientGameMode ? myClientGameMode->myTimeValue : 0.0f;
}

// Starts the mode's logic on the client. Without a game mode the call does nothing, so it has to
// come after PrivMakeModeObjects to take effect.
void PLP_Player::PrivClientGameModeStart()
{
	if (myClientGameMode)
		(void)myClientGameMode->StartGameLogic();
}
