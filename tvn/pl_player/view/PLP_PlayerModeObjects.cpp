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
#include "PLP_EffectContainer.h"
#include "PLP_GenericModel.h"
#include "PLP_MapDrawer.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "TVNO_FortificationTypes.h"
#include "TVNP_CNMH_Container.h"
#include "TVNP_CommandPoint.h"
#include "TVNP_GameMode.h"
#include "TVNP_PerimeterPoint.h"
#include "TVNP_TimedMarkers.h"
#include "TVNP_Root.h"
#include "TVNP_VisualConfig.h"

#include <cstdio>

namespace
{
	// How long, in seconds, a line posted through myPostGameEvent stays up; myShowMessage brings a
	// duration of its own.
	constexpr f32 locGameEventSeconds = 10.0f;

	// The minimap's icons of the timed markers, until the minimap screen
	// exists: markers of the view's minimap list, one per icon and place
	// (placing again replaces), refusing icons without a name.
	class locTimedIcons : public TVNP_MinimapIconSet
	{
	public:
		explicit locTimedIcons(PLP_MapMarkerList& aMarkers) : myMarkers(aMarkers) {}
		// The icon is keyed by its name and place, so the returned id can be found again later.
		// The unnamed parameter after the width is ignored, and the width alone sizes the marker.
		// Returns -1 when there is no name or no marker could be had.
		s32 SetIcon(const char* aName, f32 anX, f32 aZ, f32 aWidth, f32, u32 aColor) override
		{
			if (!aName || !aName[0])
				return -1;
			char key[320];
			// %g prints six significant digits, so two places that agree that far share one
			// marker: 123.4567 and 123.4568 both become 123.457.
			std::snprintf(key, sizeof(key), "timed:%s:%g:%g", aName, f64(anX), f64(aZ));
			const u32 hash = QC_HashString(key);
			PLP_MapMarker* marker = myMarkers.FindOrCreate(hash, QC_Vector3f(anX, 0.0f, aZ), aWidth, aName, 0, aColor);
			if (!marker)
				return -1;
			// Written whether the marker was found or newly made, so placing an icon again leaves
			// it with the latest size and colour.
			marker->myRadius = aWidth;
			marker->myColor = aColor;
			// The top bit is cleared to keep the id from going negative, which leaves -1 free to
			// mean failure. A hash of 0x80000005 is returned as 5.
			return s32(hash & 0x7FFFFFFFu);
		}
		void RemoveIcon(s32 anId) override
		{
			// Gone at the list's next update.
			for (s32 i = 0; i < myMarkers.GetCount(); ++i)
			{
				PLP_MapMarker* marker = myMarkers.GetAt(i);
				// The id lacks the hash's top bit, so the marker's name is masked the same way
				// before comparing. An id of -1 matches nothing, as a masked name is never
				// negative. The loop runs on after a match.
				if (s32(marker->myName & 0x7FFFFFFFu) == anId)
				{
					marker->myDeleteWhenFlashFinishedFlag = 1;
					const f32 now = QI_Time::ourCurrentTime;
					// The stored time stays above zero even when the clock still reads zero, as it
					// may at the start of a match.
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
		explicit locZoneModels(PLP_EffectContainer& anEffects) : myEffects(anEffects) {}
		Model Create(const char* aFile, const QC_Vector3f& aPosition, const QC_Vector3f& aDirection, f32 aTimeToLive) override
		{
			// The id counts up with every request: the first model gets 0x40000000, the next
			// 0x40000001. Finish relies on it, because the container deletes by id and not by
			// pointer.
			return myEffects.CreateGenericModel(aFile, aPosition, aTimeToLive, aDirection, nullptr, nullptr, myNextId++);
		}
		bool IsAlive(Model aModel) const override
		{
			const PLP_GenericModel* model = static_cast<const PLP_GenericModel*>(aModel);
			// The handle may outlast its model, so the container is asked first and HasEnded is
			// called only on a model it still knows. A model that is still held but has ended
			// counts as not alive.
			return myEffects.IsGenericModelAlive(model) && !model->HasEnded();
		}
		void Finish(Model aModel, f32) override
		{
			// Finishing a model that is already gone does nothing. The check has to come before
			// GetId, which reads the model itself. The duration the caller passes is not used.
			if (myEffects.IsGenericModelAlive(static_cast<const PLP_GenericModel*>(aModel)))
				myEffects.DeleteGenericModel(static_cast<const PLP_GenericModel*>(aModel)->GetId());
		}
		f32 GetGroundHeight(f32 anX, f32 aZ) const override { return PLP_MapDrawer::GetGroundHeight(anX, aZ); }

	private:
		PLP_EffectContainer& myEffects;
		s32 myNextId = 0x40000000;
	};

	// Callback for the fortification zones, with the view passed as the user pointer. True only
	// for a unit that is in the client table and whose owner is on the local player's team; a
	// negative id, an unknown unit or a missing player info gives false.
	bool locUnitKeepsEffect(s32 aUnit, void* aUser)
	{
		const PLP_Player* view = static_cast<const PLP_Player*>(aUser);
		const PLP_UnitContainer* units = PLP_UnitContainer::GetCurrent();
		const PLP_Unit* unit = units && aUnit >= 0 ? units->GetUnit(u16(aUnit)) : nullptr;
		const PLCO_PlayerInfo* own = view->GetPlayerInfo();
		return unit && unit->myOwner && own && unit->myOwner->myTeam == own->myTeam;
	}

	// A prop of the mission's prop-type table (by the hash of its name) at
	// the position, unturned; null when the type or the world is missing.
	PL3D_Rep* locCreateProp(const PLCO_MissionInfo* aMission, const char* aType, const QC_Vector3f& aPosition)
	{
		PL3D_World* world = PL3D_World::ourInstance;
		const Ice* type = aMission && aType ? aMission->GetPropTypeByHash(QC_HashString(aType)) : nullptr;
		if (!world || !type)
			return nullptr;
		PL3D_ModelDesc desc;
		PL3D_World::ReadPropModelDesc(desc, type);
		const f32 position[3] = {aPosition.x, aPosition.y, aPosition.z};
		return world->CreateProp(desc, position, QC_Matrix33(), nullptr);
	}
}

// Fills the context first, because the game mode and the command points are built from it, then
// copies the mode's settings back into it. Without a mission or a data directory the mode is still
// created, but Init is not run and those settings are not copied.
void PLP_Player::PrivInitModeObjects()
{
	myModeContext.myTeams = TVNP_Root::GetTeamDefinitions();
	myModeContext.myVisualConfig = &TVNP_VisualConfig::GetInstance();
	myModeContext.myNoMusicFlag = QC_CommandLine::IsPresent("nomusic");
	// Copied to a local so that the lambda below captures the mission pointer itself; a later
	// change of myMission does not reach it.
	const PLCO_MissionInfo* mission = myMission;
	myModeContext.myCreateProp = [mission](const char* aType, const QC_Vector3f& aPosition) {
		return locCreateProp(mission, aType, aPosition);
	};
	// This callback and the two after it capture the view, so the context must not be used once
	// the view is gone. All mode sounds go through the one slot.
	myModeContext.myPlaySound = [this](const char* aFile) { (void)PLP_2DAudio::PlaySound(myModeSoundSlot, aFile); };
	myModeContext.myPostGameEvent = [this](const char16_t* aText) { myScreens.AddGameEventLine(aText, locGameEventSeconds); };
	myModeContext.myShowMessage = [this](const char16_t* aText, f32 aSeconds) { myScreens.AddGameEventLine(aText, aSeconds); };

	myClientGameMode = std::make_unique<TVNP_GameMode>(myModeContext);
	// A plain pointer beside the owning myClientGameMode; it can be set only once the mode exists,
	// and must be set again if the mode is replaced.
	myModeContext.myGameMode = myClientGameMode.get();
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	if (mission && directory)
	{
		const char* name = mission->GetGameMode();
		name = name && name[0] ? name : "Domination";
		const Ice* texts = Ice::GetMember(directory->GetDataRoot(), "myGameMode", Ice::FAIL_SILENT);
		if (!myClientGameMode->Init(*mission, directory->GetGameModes(), name, myMultiplayerFlag, texts))
			QC_LOG("The game mode '%s' has no settings; the client keeps the defaults", name);
		// Copied even when Init failed, so the context then carries the values the mode object
		// holds by default.
		myModeContext.myTeam1DeploymentDirection = myClientGameMode->myTeam1DeploymentDirection;
		for (s32 i = 0; i < 4; ++i)
			myModeContext.myMapBounds[i] = myClientGameMode->myPlayArea[i];
		myModeContext.myToWLineAngle =
			Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myToWLineAngleRad", mission->GetMissionStats());
	}
	myClientCommandPoints = std::make_unique<TVNP_CommandPointContainer>(myModeContext);
	// Made before the marker list, which is constructed on it.
	myTimedIcons = std::make_unique<locTimedIcons>(myMapMarkers);
	myTimedMarkers = std::make_unique<TVNP_TimedMarkerList>(*myTimedIcons);
	RefreshModeContext();
}

void PLP_Player::AddTimedMarker(const char* anIcon, f32 anX, f32 aZ, f32 aStartSize, f32 aStartAlpha, f32 anEndSize,
	f32 anEndAlpha, f32 aDuration)
{
	if (myTimedMarkers)
		myTimedMarkers->AddTimedMarker(anIcon, anX, aZ, aStartSize, aStartAlpha, anEndSize, anEndAlpha, aDuration);
}

void PLP_Player::PrivInitFortifications()
{
	// The models and the container are made on the first call; a later call only runs Init again
	// on the same container. The effect container must exist by then, as it is dereferenced here.
	if (!myZoneModels)
	{
		myZoneModels = std::make_unique<locZoneModels>(*myEffects);
		myFortifications = std::make_unique<TVNP_CNMH_Container>(*myZoneModels);
	}
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	const Ice* info = directory ? Ice::GetMember(directory->GetDataRoot(), "myPlayState.myFortificationInfo", Ice::FAIL_SILENT) : nullptr;
	if (!myFortifications->Init(info))
		QC_LOG("No fortification settings (myPlayState.myFortificationInfo): the zones show no position effects");
}

void PLP_Player::PrivUpdateFortifications()
{
	if (!myFortifications)
		return;
	TVNP_CNMH_Container::FrameState state;
	state.myShowWorldMarkersFlag = myModeContext.myShowWorldMarkersFlag;
	state.myAssaultFlag = myClientGameMode && myClientGameMode->GetKind() == TVNO_GameMode::MODE_ASSAULT;
	state.myUnitKeepsEffect = &locUnitKeepsEffect;
	// locUnitKeepsEffect casts this pointer back to PLP_Player, so the two must change together.
	state.myUser = this;
	myFortifications->Update(state);
}

// Copies the view values that can change during a match. The event handlers below call it as well
// as the frame update, so an event handled between two frames does not work with the last frame's
// team.
void PLP_Player::RefreshModeContext()
{
	myModeContext.myLocalTeam = PrivOwnTeam();
	myModeContext.myReplayFlag = myReplayFlag;
}

bool PLP_Player::PrivUpdateModeObjects(f32 aFrameTime)
{
	RefreshModeContext();
	if (myTimedMarkers)
		myTimedMarkers->UpdateTimedMarkers(aFrameTime);
	// Without a game mode the result is true; otherwise it is whatever the mode's own update
	// returns.
	return !myClientGameMode || myClientGameMode->Update(aFrameTime);
}

void PLP_Player::PrivRefreshPerimeterPoints()
{
	RefreshModeContext();
	if (myClientCommandPoints)
		myClientCommandPoints->UpdatePerimeterPoints();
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
	const Ice* definition =
		myMission && aDefinition ? myMission->FindInstance(PLCO_MissionInfo::INSTANCES_AREA, aDefinition) : nullptr;
	data.Read(definition);
	if (const Ice* instance = myMission ? myMission->FindAreaInstance(u32(aName)) : nullptr)
	{
		// The instance overrides a field only where it has a value. With a capture order of 3 in
		// the definition, an instance order of 5 gives 5, while 0 counts as unset and keeps 3.
		TVNP_CommandPoint::Data own;
		own.Read(instance);
		data.myType = own.myType.empty() ? data.myType : own.myType;
		data.myDeploymentAreaMask = own.myDeploymentAreaMask.empty() ? data.myDeploymentAreaMask : own.myDeploymentAreaMask;
		data.myAssaultCaptureOrder = own.myAssaultCaptureOrder != 0 ? own.myAssaultCaptureOrder : data.myAssaultCaptureOrder;
	}
	// Set after both reads, so the event's position, owner and capturable state win over anything
	// the mission data gave.
	data.myPosition = aPosition;
	data.myOwner = aTeam;
	data.myCapturableFlag = aCapturableFlag;
	(void)myClientCommandPoints->Add(data, aName);
}

void PLP_Player::PrivClientAddPerimeterPoint(s32 aName, s32 aParent, const QC_Vector3f& aPosition, f32 aRadius, s32 aTeam)
{
	TVNP_CommandPoint* parent = myClientCommandPoints ? myClientCommandPoints->Find(aParent) : nullptr;
	const Ice* instance = myMission ? myMission->FindAreaInstance(u32(aName)) : nullptr;
	// The parent command point must have been added before its perimeter points, otherwise the
	// event is dropped. A repeated event for the same name is ignored.
	if (!parent || !instance || parent->FindPerimeterPoint(aName))
		return;
	RefreshModeContext();
	const char* type = Ice::GetMemberValue(instance, "myPerimeterPointType", Ice::FAIL_SILENT);
	const char* mapType = Ice::GetMemberValue(instance, "myPerimeterPointTypeMegaMap", Ice::FAIL_SILENT);
	// Every early return stands above this allocation, so a ring once made is always handed to its
	// parent.
	TVNP_PerimeterPoint* ring = new TVNP_PerimeterPoint(myModeContext, aPosition, aRadius, aName, type, mapType, aTeam, *parent);
	// The direction on the ground: x, and z kept in the second member.
	QC_Vector3f direction(Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myDirection.myX", instance), 0.0f,
		Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myDirection.myY", instance));
	const f32 length = direction.Length();
	// A zero vector is left as it is to avoid dividing by zero; it then fails the length test
	// below and becomes straight along z. For example, (3, 0, 4) has length 5 and becomes (0.6, 0,
	// 0.8), which passes.
	direction = length > 0.0f ? direction * (1.0f / length) : direction;
	if (direction.Length2() < 0.997f)
		direction = QC_Vector3f(0.0f, 0.0f, 1.0f);
	ring->SetDirection(direction);
	parent->AddPerimeterPoint(ring);
}

void PLP_Player::PrivClientCommandPointEvent(s32 aName, s32 aKind, s32 aValue)
{
	// The name may belong to a command point or to a perimeter point, so both are looked up and
	// each case uses the kind it needs. An unknown name changes nothing.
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
	case CLIENT_POINT_ACTIVE:
		if (point)
		{
			// Activation also sets the capturable state to the same value, whereas the capturable
			// event leaves the active state alone.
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
	// The zone hangs on a perimeter point, so that point's event has to be handled before this
	// one.
	TVNP_PerimeterPoint* ring = myClientCommandPoints ? myClientCommandPoints->FindPerimeterPoint(aPerimeterPoint) : nullptr;
	if (!myFortifications || !ring)
		return;
	const Ice* instance = myMission ? myMission->FindAreaInstance(u32(aZoneId)) : nullptr;
	if (!instance)
	{
		QC_ERROR("MAPTEAM: Failed to init FortificationPoint instance %u", u32(aZoneId));
		return;
	}
	const QC_Vector3f position = Ice::GetVector3(Ice::GetMember(instance, "myPosition", Ice::FAIL_SILENT));
	const char* typeName = Ice::GetMemberValue(instance, "mySpawnedAgentType", Ice::FAIL_SILENT);
	const TVNO_FortificationTypes* types = TVNP_Root::GetFortificationTypes();
	const TVNO_FortificationTypes::Type* type = types && typeName ? types->Find(QC_HashString(typeName)) : nullptr;
	TVNP_CNMH_Container::ModelFile timer;
	TVNP_CNMH_Container::ModelFile dropper;
	// An unknown type does not stop the zone: it is added with default model files and no agent
	// types.
	if (type)
	{
		timer = {type->myTimer.myModelFile.GetText() ? type->myTimer.myModelFile.GetText() : "", type->myTimer.myTimeToLive};
		dropper = {type->myDropper.myModelFile.GetText() ? type->myDropper.myModelFile.GetText() : "", type->myDropper.myTimeToLive};
	}
	(void)myFortifications->AddZone(ring, aZoneId, aLevel, position, timer, dropper, type ? type->mySpawnedAgentTypes : nullptr);
}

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
		if (const TVNP_CNMH_Container::Zone* zone = myFortifications->FindZone(aZone))
		{
			// The abort model of the zone's level in the global fortification
			// data (an offensive zone's: its entry of the mission's list).
			const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
			const Ice* list = zone->myOffensiveFlag
				? Ice::GetMember(myMission ? myMission->GetMissionStats() : nullptr, "myOffensiveFortifications", Ice::FAIL_SILENT)
				: Ice::GetMember(directory ? directory->GetDataRoot() : nullptr, "myCNMH_Fortifications", Ice::FAIL_SILENT);
			// Levels count from 1 and list entries from 0, so level 3 reads entry 2. Level 0 gives
			// -1, which finds no entry, and the abort goes ahead with an empty file name. An
			// offensive index is used unchanged.
			const s32 index = zone->myOffensiveFlag ? zone->myOffensiveIndex : zone->myLevel - 1;
			const Ice* entry = list && index >= 0 ? Ice::GetMemberAtIndex(list, u32(index)) : nullptr;
			const char* file = Ice::GetMemberValue(entry, "myAbortModel.myModelFile", Ice::FAIL_SILENT);
			myFortifications->Abort(aZone, {file ? file : "", Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myAbortModel.myTimeToLive", entry)});
		}
		break;
	case CLIENT_ZONE_PERCENTAGE:
		// The value packs two things: the low eight bits are the percentage and bit 8 is a flag.
		// 0x132 gives 50 with the flag set.
		myFortifications->UpdateBuildPercentage(aZone, aValue & 0xFF, (aValue & 0x100) != 0);
		break;
	case CLIENT_ZONE_OWNER:
		myFortifications->SetOffensiveOwner(aZone, aValue);
		break;
	default:
		break;
	}
}

void PLP_Player::PrivClientAddOffensiveFortification(const QC_Vector3f& aPosition, s32 anId, s32 anOffensiveId)
{
	// Unlike the zones above, an offensive one needs no perimeter point, only the container;
	// before that exists the event is dropped.
	if (myFortifications)
		(void)myFortifications->AddOffensiveZone(aPosition, anId, anOffensiveId);
}
