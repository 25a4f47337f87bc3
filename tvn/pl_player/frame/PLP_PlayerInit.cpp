// PLP_Player: loading the view for a match, in its fixed order, on the play
// mode's player-loading thread.
#include "PLP_Player.h"
#include "PLP_UIHandler.h"
#include "PLP_TangibleUI.h"
#include "PLP_UnitWorldIcons.h"
#include "TVNP_Request.h"
#include "TVNP_TacticalAidHandler.h"
#include "QS2_Engine.h"
#include "QC_CommandLine.h"
#include "PL3D_PauseMode.h"
#include "PLP_Physics.h"
#include "QP_Engine.h"

#include "PLP_ChatManager.h"

#include "AutoProp.h"
#include "PLP_CoverMap.h"
#include "Ice.h"
#include "PL3D_Environment.h"
#include "PL3D_Grass.h"
#include "PL3D_Render.h"
#include "PL3D_World.h"
#include "PLP_CameraManager.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_IGame.h"
#include "PLCO_Map.h"
#include "PLCO_GameOptions.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "QC_Debug.h"
#include "PLP_Building.h"
#include "PLP_BuildingContainer.h"
#include "PLP_EffectContainer.h"
#include "PLP_EffectWorld.h"
#include "QC_GrowingArray.h"
#include "QC_Str.h"
#include "QC_StrConvert.h"
#include "QI_Time.h"
#include "QR_Console.h"
#include "QR_Render.h"
#include "PLP_BuildingContainer.h"
#include "PLP_UnitContainer.h"
#include "PLP_UnitSelection.h"
#include "TV3D_WarFilter.h"
#include "TVNO_PropTypeSet.h"
#include "TVNP_AnimationManager.h"
#include "TVNO_DeployableType.h"
#include "TVNO_TypeLists.h"
#include "TVNP_GameObjectContainer.h"
#include "TVNP_PropContainer.h"
#include "TVNP_Prop.h"
#include "PLP_SoundSources.h"
#include "TVNP_SpecMeshContainer.h"
#include "TVNP_UnitClusters.h"
#include "PLP_MegaMapState.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
	// The client physics' fixed time step.
	constexpr f32 locPhysicsStep = 0.02f;

	const char* locText(const Ice* aNode, const char* aMember)
	{
		const char* value = Ice::GetMemberValue(aNode, aMember, Ice::FAIL_SILENT);
		return value ? value : "";
	}

	s32 locInt(const Ice* aNode, const char* aMember)
	{
		const Ice* member = Ice::GetMember(aNode, aMember, Ice::FAIL_SILENT);
		return member ? Ice::GetValueInt(member) : 0;
	}

	f32 locFloat(const Ice* aNode, const char* aMember)
	{
		const Ice* member = Ice::GetMember(aNode, aMember, Ice::FAIL_SILENT);
		return member ? Ice::GetValueFloat(member) : 0.0f;
	}

	const Ice* locGameData()
	{
		const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
		return directory ? directory->GetDataRoot() : nullptr;
	}
}

void PLP_Player::PrivRecordCall(const char* aName)
{
	if (ourCallRecord)
		ourCallRecord->push_back(aName);
}

PLP_OrderRestrictions& PLP_Player::GetOrderRestrictions()
{
	PLP_TangibleUI* tangible = myUIHandler ? myUIHandler->GetTangibleUI() : nullptr;
	return tangible ? tangible->GetRestrictions() : myOrderRestrictions;
}

bool PLP_Player::PrivCreateUIHandler()
{
	PrivDestroyUIHandler();
	if (!myGuiManager)
		return true;
	PLP_UIHandler::Setup setup;
	setup.myGuiManager = myGuiManager;
	setup.myControls = myControllerOptions;
	setup.mySelection = mySelection.get();
	setup.myPlayer = this;
	setup.myGame = myGame;
	setup.myGamePlayer = this;
	setup.myTextData = myPlayerData;
	setup.myTangibleData = Ice::GetMember(myPlayerData, "myTangibleUI", Ice::FAIL_SILENT);
	setup.myDataRoot = locGameData();
	setup.myGuiFlags = myGuiFlagsInUse;
	setup.myCamPosDebugInfo = myCamPosDebugInfo.get();
	setup.myMultiplayerFlag = myMultiplayerFlag;
	setup.myReplayFlag = myReplayFlag;
	setup.myMultipauseFlag = QC_CommandLine::IsPresent("multipause");
	setup.myAimedTacticalAid = [this]() -> const PLCO_SupportThing* {
		return myTacticalAidScreen && myUIHandler ? myTacticalAidScreen->FindOwnSupportThing(myUIHandler->GetTacticalAidId()) : nullptr;
	};
	setup.myCamPosDebugInfoFlag = QC_CommandLine::IsPresent("camposdebuginfo");
	setup.myBenchmarkFlag = QC_CommandLine::IsPresent("benchmark") || QC_CommandLine::IsPresent("benchmarksaveandexit");
	setup.myRequests = myRequests.get();
	// The squad icon under the cursor among the strategic map's icon groups.
	setup.myMapSquadIconUnit = [this](s32 anIconList, f32 anX, f32 aY) {
		return myMegaMap ? myMegaMap->FindIconUnit(anIconList, anX, aY) : -1;
	};
	myUIHandler = PLP_UIHandler::Create(setup);
	if (!myUIHandler)
		return false;
	// The bridges' health bars are the unit icons' single bars.
	if (PLP_UnitWorldIcons* icons = myUIHandler->GetUnitWorldIcons(); icons && myProps)
		myProps->myDrawSingleBar = [icons](const QC_Vector3f& aPosition, f32 aFraction, u32 aColor) {
			return icons->DrawSingleBar(aPosition, aFraction, aColor, PLP_UnitWorldIcons::BAR_HEALTH);
		};
	// The selection asks the handler whether a scripted camera owns the
	// screen, and ends its order mode.
	if (mySelection)
	{
		PLP_UnitSelection::Context& context = mySelection->GetContext();
		context.myCinematicFlag = [this]() { return myUIHandler && myUIHandler->IsCinematic(); };
		context.myClearOrderMode = [this]() {
			if (!myUIHandler)
				return;
			myUIHandler->ForceOrderMode(PLP_UIHandler::ORDER_NONE);
			myUIHandler->ClearOrderMode();
		};
	}
	return true;
}

void PLP_Player::PrivDestroyUIHandler()
{
	delete myUIHandler;
	myUIHandler = nullptr;
}

bool PLP_Player::PrivCall(const char* aName)
{
	PrivRecordCall(aName);
	return myStepFaults.Passes(aName);
}

void PLP_Player::PrivProgress(f32 aProgress)
{
	if (ourLoadingProgress)
		ourLoadingProgress(aProgress);
}

const char* PLP_Player::GetLandscapeSuffixOf(const char* aTextureSet)
{
	static const char* const sets[][2] = { { "Desert", "_desert" }, { "Winter", "_winter" }, { "Easter", "_easter" } };
	for (const auto& set : sets)
	{
		if (aTextureSet && std::strcmp(aTextureSet, set[0]) == 0)
			return set[1];
	}
	return "";
}

bool PLP_Player::StartPhysics()
{
	myPhysicsStep = locPhysicsStep;
	myPhysicsAccumulated = 0.0f;
	myPhysicsStartTime = QI_Time::ourCurrentTime;
	if (!PrivCall("create physics") || !PrivCall("init physics"))
	{
		QC_ERROR("Failed to start physics!");
		return false;
	}
	// The player side's physics world over the map; without it the view
	// goes without physics.
	myPhysics = std::make_unique<PLP_Physics>();
	if (!myPhysics->Init())
		myPhysics.reset();
	(void)PrivCall("physics water splash");
	if (myPhysics)
	{
		const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
		myPhysics->SetSplashModel(Ice::GetMemberValue(directory ? directory->GetDataRoot() : nullptr,
			"myPlayState.myPlayer.myPhysicsWaterSplashQRB", Ice::FAIL_SILENT));
	}
	(void)PrivCall("unit table has physics");
	return true;
}

void PLP_Player::PrivReadDropships(const Ice* aGameData)
{
	const Ice* models = Ice::GetMember(aGameData, "Dropship.mySpawnerModels", Ice::FAIL_SILENT);
	const Ice* stats = myMission ? myMission->GetMissionStats() : nullptr;
	const bool singleFlag = myGame && myGame->IsSinglePlayer();
	const char* allowed[2] = {
		locText(stats, singleFlag ? "myAllowedTeam1SinglePlayer" : "myAllowedTeam1"),
		locText(stats, singleFlag ? "myAllowedTeam2SinglePlayer" : "myAllowedTeam2"),
	};
	for (u32 team = 0; team < 2; ++team)
	{
		myDropshipModels[team].clear();
		if (!allowed[team][0])
			continue;
		for (s32 n = 1; n <= 4; ++n)
		{
			char name[96];
			std::snprintf(name, sizeof(name), "%s_%d", allowed[team], n);
			const char* model = Ice::GetMemberValue(models, name, Ice::FAIL_SILENT);
			if (model)
				myDropshipModels[team].push_back(model);
		}
	}
	myPlayerMarkerModel = locText(aGameData, "PlayerMarker.myModelFile");
	myCargoSpace[0] = locInt(aGameData, "Dropship.myCargoSpace1");
	myCargoSpace[1] = locInt(aGameData, "Dropship.myCargoSpace2");
	myCargoSpace[2] = locInt(aGameData, "Dropship.myCargoSpace3");
	if (!PrivCall("dropship sound"))
		QC_LOG("SOUNDTEAM: Failed to load drop ship sound");
	const char* spline = locText(aGameData, "Dropship.mySpawnerSplineObject");
	if (!PrivCall("dropship spline"))
		QC_LOG("ARTTEAM: Missing drop ship spline '%s'", spline);
	myDropshipDelayAfter = locFloat(aGameData, "Dropship.myDelayAfterSpawn");
	myDropshipDelayBefore = locFloat(aGameData, "Dropship.myDelayBeforeSpawn");
}

void PLP_Player::PrivReadAutoProps()
{
	if (!myAutoPropTypes)
		myAutoPropTypes = std::make_unique<AutoPropCreateData>();
	AutoPropCreateData::Read(myMission ? myMission->GetAutoPropTypeList() : nullptr, *myAutoPropTypes);
	const char* setName = myMission ? myMission->GetAutoPropSetName() : nullptr;
	myAutoPropSetName = setName && setName[0] ? setName : "ERR_PROP_SET";
}

bool PLP_Player::PrivCreateVisualWorld()
{
	QC_LOG("Creating visual world...");
	PL3D_Render* render = PL3D_Render::GetInstance();
	if (!render && !QR_Render::ourRenderer)
	{
		QC_ERROR("Failed to create PL3D_Render instance!");
		return false;
	}
	// The map's render settings the world and the war filter read.
	const Ice* mapData = myMission ? myMission->GetMapData() : nullptr;
	const char* warFilter = locText(mapData, "myWarFilterFile");
	myWarFilterFile = warFilter[0] ? warFilter : "effects/bloom/warfilter.ini";
	const Ice* waterData = Ice::GetMember(mapData, "myWaterData", Ice::FAIL_SILENT);
	const Ice* autoProps = myMission ? myMission->GetAutoPropTypeList() : nullptr;
	PrivRecordCall("create visual world");
	if (render)
	{
		// The renderer owner makes and keeps the world; the overview map's
		// folder is the mission's name.
		const char16_t* name =
			Ice::GetMemberValueLocString(myMission ? myMission->GetMissionStats() : nullptr, "myName", Ice::FAIL_SILENT);
		QC_Str<char> utf8;
		if (name)
			QC_WideToUtf8(utf8, name);
		render->SetOverviewMapName(name ? std::string(utf8.GetText()) : std::string());
		myRenderWorld = render->CreateWorld(PLCO_Map::GetInstance(), autoProps, nullptr, nullptr, nullptr, waterData);
		if (!myRenderWorld)
		{
			QC_ERROR("Failed to create visual world");
			return false;
		}
		return true;
	}
	// Without a renderer owner the view makes the world's fog of war too.
	if (myMission && !TV3D_FogOfWar::GetInstance())
	{
		const PLCO_MissionInfo::Bounds& bounds = myMission->GetPlayfieldBounds();
		const f32 area[4] = {bounds.myMinX, bounds.myMinZ, bounds.myMaxX, bounds.myMaxZ};
		myOwnFogOfWarFlag = TV3D_FogOfWar::Create(area, PL3D_World::ourGraphicsOptions) != nullptr;
	}
	myVisualWorld = std::make_unique<PL3D_World>();
	if (!myVisualWorld->Init(PLCO_Map::GetInstance(), nullptr, waterData))
	{
		QC_ERROR("Failed to create visual world");
		return false;
	}
	(void)myVisualWorld->InitAutoProps(autoProps);
	return true;
}

bool PLP_Player::PrivCreateProps()
{
	if (!myMission)
		return true;
	myProps.reset();
	myPropTypes.reset(TVNO_PropTypeSet::Create(myMission, locGameData()));
	if (!myPropTypes)
		return false;
	myProps.reset(TVNP_PropContainer::Create(myObjects.get(), myLineOfSightObjects.get(), *myMission, *myPropTypes, myFences.get()));
	// A projectile's flight that strikes a world object first hands it the
	// impact (the object grid's query).
	myEffects->GetContext().myObjectImpact = [this](const PLP_Projectile& aProjectile, const QC_Vector3f& aFrom, const QC_Vector3f& aTo,
												   QC_Vector3f& aHitOut) {
		return myObjects->StrikeObject(aProjectile, aFrom, aTo, *myEffects, aHitOut);
	};
	// The deployables the game may create: their types by the unit types.
	myDeployableTypes.DeleteAll();
	if (myUnitTypes && !TVNO_CreateDeployableTypes(myDeployableTypes, *myUnitTypes))
		QC_LOG("PLP_Player: the deployable types could not be read");
	return myProps != nullptr;
}

void PLP_Player::PrivCreateBuildings()
{
	myBuildingRelations.SetOccupants(nullptr);
	myBuildings.reset();
	myBuildingTypes.reset();
	if (!myMission)
		return;
	myBuildingTypes.reset(TVNO_BuildingTypeSet::Create(myMission, locGameData()));
	myBuildings = std::make_unique<PLP_BuildingContainer>(myObjects.get(), myLineOfSightObjects.get(), myProps.get(), *myMission);
	// The buildings' empty slots are the unit icons' empty-slot icons.
	if (PLP_UnitWorldIcons* icons = myUIHandler ? myUIHandler->GetUnitWorldIcons() : nullptr)
		myBuildings->GetMarkerLook().myDrawEmptySlot = [icons](const f32 (&aPoint)[2], f32 aDistance) { icons->DrawEmptySlot(aPoint, aDistance); };
	// The buildings tell the game of the local player's garrisons and take
	// the occupants of the building relations.
	myBuildings->SetGameLinks(myGame, this, myUnitTable.get());
	myBuildingRelations.SetOccupants(myBuildings.get());
	// A selected squad that enters a building leaves the selection; the
	// last one leaves the building selected.
	myBuildings->SetUnitEnteredHandler([this](PLP_Building& aBuilding, u16 aUnit) {
		if (myUIHandler)
			myUIHandler->SelectSquadOfUnit(&aBuilding, aUnit);
	});
	// A type the mission lacks ends the buildings there; the match goes on.
	if (myBuildingTypes)
		(void)myBuildings->Init(*myBuildingTypes);
}

bool PLP_Player::PrivCreateUnitSelection(const Ice* aTangibleData)
{
	PLP_UnitSelection::Context context;
	context.mySquads = mySquads.get();
	context.myGame = myGame;
	context.myPlayer = this;
	context.myLocalPlayer = PrivLocalRecord();
	context.myFeedback = myUnitFeedback.get();
	context.mySquadSelectedFlag = &mySquadSelectedFlag;
	// The order markers are the view's effects (made before the selection).
	context.myEffects = myEffects ? &myEffects->GetContext() : nullptr;
	context.myDataRoot = locGameData();
	// The group moves' infantry takes the map's cover points.
	context.myCoverMap = myCoverMap.get();
	// The attack-building and enter-building markers stand on the client
	// building of the order's key.
	context.myBuildingPlace = [this](u32 aBuildingKey, QC_Vector3f& aPositionOut, f32& aRadiusOut, PL3D_Rep*& aModelOut) {
		const PLP_Building* building = myBuildings ? myBuildings->FindBuilding(s32(aBuildingKey)) : nullptr;
		if (!building || !building->GetPosition())
			return false;
		aPositionOut = *building->GetPosition();
		aRadiusOut = building->GetRadius();
		aModelOut = building->GetModel();
		return true;
	};
	context.myAssignedOwner = [this](u32 anAssignmentKey) { return GetAssignedOwner(anAssignmentKey); };
	mySelection.reset(PLP_UnitSelection::Create(aTangibleData, context));
	return mySelection != nullptr;
}

bool PLP_Player::PrivCreateSpecMeshes()
{
	if (!myMission)
		return true;
	mySpecMeshes.reset(TVNP_SpecMeshContainer::Create(GetVisualWorld(), myMission->GetSpecMeshes()));
	return mySpecMeshes != nullptr;
}

void PLP_Player::PrivReadResupplyAndMarker(const Ice* aGameData)
{
	const Ice* resupply = Ice::GetMember(aGameData, "myResupplyInfo", Ice::FAIL_SILENT);
	myDropAnimation.myFadeOutTime = locFloat(resupply, "myDropAnimationFadeOutTime");
	myDropAnimation.myDelay = locFloat(resupply, "myDropDelay");
	myDropAnimation.myAnimation = locText(resupply, "myDropAnimation");
	const Ice* marker = Ice::GetMember(aGameData, "myEnterBuildingMarker", Ice::FAIL_SILENT);
	if (!marker)
	{
		QC_LOG("No enter building marker found at DIRECTORYROOT.myEnterBuildingMarker");
		return;
	}
	myEnterBuildingMarkerEffect = locText(marker, "myEffectQRB");
	myEnterBuildingMarkerTimeToLive = locFloat(marker, "myTimetolive");
}

bool PLP_Player::InitAnimationTables()
{
	if (!TVNP_AnimationManager::Init(myAnimationSets, locText(locGameData(), "myUnitAnimationTablesFile")))
		return false;
	// The infantry the table makes from now on plays the set's entries.
	myInfantryAnimations.SetSet(TVNP_AnimationManager::FindAnimationTable(myAnimationSets));
	myUnitTable->SetAnimationTable(myInfantryAnimations.GetSet() ? &myInfantryAnimations : nullptr);
	return true;
}

PLP_Player* PLP_Player::Create(const Setup& aSetup, const Ice* aPlayerData, const Ice* aGameTypeData, bool aFlag,
	bool aMultiplayerFlag)
{
	PLP_Player* view = new PLP_Player(aSetup);
	if (!view->Init(aPlayerData, aGameTypeData, aFlag, aMultiplayerFlag))
	{
		delete view;
		return nullptr;
	}
	// The loading filled the physics world with the map's bodies in the order
	// it met them: the broad phase reorders its handles once before play.
	if (QP_Engine* world = view->myPhysics ? view->myPhysics->GetWorld() : nullptr)
	{
		view->PrivRecordCall("defragment broad phase");
		world->DefragmentBroadPhase();
	}
	return view;
}

bool PLP_Player::Init(const Ice* aPlayerData, const Ice* aGameTypeData, bool /*aFlag*/, bool aMultiplayerFlag)
{
	const Ice* gameData = locGameData();
	const Ice* mapData = myMission ? myMission->GetMapData() : nullptr;
	const bool singleFlag = myGame && myGame->IsSinglePlayer();

	// 1. The replay recorder.
	if (!PrivCall("create demo recorder"))
	{
		QC_ERROR("Failed to create demo recorder!");
		return false;
	}
	// 2. The player data; a single-player game starts with its sound
	// categories silent.
	myPlayerData = aPlayerData;
	myGameTypeData = aGameTypeData;
	if (singleFlag)
		(void)PrivCall("silence sound categories");
	// 3. The multiplayer flag.
	myMultiplayerFlag = aMultiplayerFlag;
	EnableAutoMoods(aMultiplayerFlag);
	if (myNetworkPlayFlag)
		PrivRecordCall("lights black");
	myEventLighting.Start(myMultiplayerFlag);
	// 4. The console's clock and extrapolation entries.
	PrivRegisterLoadingCommands();
	myCommandsRegisteredFlag = myCommandsRegisteredFlag || QR_Console::ourConsole != nullptr;
	// 6. The client physics.
	if (!StartPhysics())
		return false;
	// 7. The game mode.
	PrivRecordCall("init game mode");
	PrivInitModeObjects();
	// 8. The landscape texture set.
	const char* textureSet = locText(myMission ? myMission->GetMissionStats() : nullptr, "myLandscapeTextureSet");
	ourLandscapeSuffix = GetLandscapeSuffixOf(textureSet);
	// 9. The drop ships; 10. the automatic props.
	PrivReadDropships(gameData);
	PrivReadAutoProps();
	// 11. The visual world.
	PrivProgress(30.0f);
	if (!PrivCreateVisualWorld())
		return false;
	// 12. The environment, with the map's environment data and weathers.
	if (!PrivCall("create environment") || !PL3D_Environment::Create())
	{
		QC_ERROR("Failed to create environment");
		return false;
	}
	if (!PrivCall("init environment")
		|| !PL3D_Environment::ourEnvironment->Init(
			myMission ? myMission->GetEnvironment() : nullptr, myMission ? myMission->GetWeathers() : nullptr))
	{
		QC_ERROR("Failed to init environment");
		return false;
	}
	// The far distance the environment's data set is the world's.
	PL3D_World::ourGlobals.myFarPlane = PL3D_Environment::ourFarDistance;
	PrivProgress(35.0f);
	// 13. Trees and grass.
	PrivRecordCall("speedtrees");
	const char* forest = myMission ? myMission->GetSpeedTreeForest() : nullptr;
	if (!GetVisualWorld()->InitAndLoadSpeedTrees(forest && forest[0] ? forest : nullptr))
	{
		QC_ERROR("Speedtrees failed!");
		return false;
	}
	QC_GrowingArray<TV3D_GrassLayerDesc> grass;
	(void)grass.Init(2, 2);
	PL3D_ReadGrassTypes(Ice::GetMember(mapData, "myGrassData", Ice::FAIL_SILENT), grass);
	PrivRecordCall("grass");
	(void)GetVisualWorld()->LoadGrassLayers(grass);
	// A loading save game's world changes: its felled trees and craters.
	GetVisualWorld()->RestoreSavedChanges();
	(void)PrivCall("refresh viewport");
	PrivProgress(45.0f);
	// 14. The drop ships' models.
	QC_LOG("Preloading dropships...");
	PrivRecordCall("preload dropships");
	for (const std::vector<std::string>& models : myDropshipModels)
	{
		for (const std::string& model : models)
		{
			if (!model.empty())
				(void)PrivPrecacheModel(model.c_str());
		}
	}
	if (!myPlayerMarkerModel.empty())
		(void)PrivPrecacheModel(myPlayerMarkerModel.c_str());
	// 15. Sounds.
	QC_LOG("Loading sounds...");
	if (!PrivCall("init sounds") || !InitSounds())
	{
		QC_ERROR("Failed to load sounds!");
		return false;
	}
	// 16. Props.
	QC_LOG("Creating props...");
	PrivRecordCall("create props");
	if (!PrivCreateProps())
	{
		QC_ERROR("Failed to create props!");
		return false;
	}
	(void)PrivCall("physics props");
	// 17. Roads and scenery.
	QC_LOG("Creating roads and scenery...");
	PrivRecordCall("create special meshes");
	if (!PrivCreateSpecMeshes())
	{
		QC_ERROR("Failed to create roads and scenery!");
		return false;
	}
	PrivProgress(60.0f);
	// 18. The match's models.
	QC_LOG("Precaching objects...");
	PrivRecordCall("precache objects");
	if (!PrecacheObjects())
	{
		QC_ERROR("Failed to precache objects");
		return false;
	}
	PrivProgress(75.0f);
	// 19. Effects.
	QC_LOG("Initing effects...");
	if (!PrivCall("init effects") || !InitEffects())
	{
		QC_ERROR("Failed to init effects!");
		return false;
	}
	PrivProgress(90.0f);
	// 20. The unit selection.
	const Ice* tangibleData = Ice::GetMember(myPlayerData, "myTangibleUI", Ice::FAIL_SILENT);
	if (!tangibleData)
	{
		QC_ERROR("Failed to find myTangibleUI data!");
		return false;
	}
	if (!PrivCall("create unit selection") || !PrivCreateUnitSelection(tangibleData))
	{
		QC_ERROR("Failed to create unit selection!");
		return false;
	}
	// The team requests, and the message screens when the view has its GUI
	// manager already.
	if (!InitMessages())
		return false;
	PrivProgress(99.5f);
	// 21. The UI handler (no message of its own).
	PrivRecordCall("create ui handler");
	if (!PrivCreateUIHandler())
		return false;
	// 22. The cameras.
	PrivRecordCall("create camera manager");
	if (!PrivCreateCameraManager())
	{
		QC_ERROR("Failed to create camera!");
		return false;
	}
	// 23. The cover map, beside the mission's path file. Data files name
	// their folders with either separator, so the folder ends at the last
	// of either.
	const char* pathFile = myMission ? myMission->GetPathFile() : nullptr;
	const std::string path = pathFile ? pathFile : "";
	const size_t slash = path.find_last_of("/\\");
	myCoverMapFile = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "coverfile.nnn";
	// A missing or short file leaves the points read so far.
	PrivRecordCall("load cover map");
	(void)myCoverMap->Load(myCoverMapFile.c_str());
	// The ground and the water join the main object container.
	PrivRecordCall("game object materials");
	if (const PLCO_Map* map = PLCO_Map::GetInstance())
		myObjects->InitGroundAndWater(Ice::GetMember(gameData, "myMaterials", Ice::FAIL_SILENT), *map, myMission);
	if (!IsSpectator())
		(void)PrivCall("player marker effect");
	PrivRecordCall("init building container");
	PrivCreateBuildings();
	// 24. Unit groups, mega map and requests.
	PrivRecordCall("create unit group manager");
	myUnitClusters = std::make_unique<TVNP_UnitClusters>(GetPlayerTable(), PrivLocalRecord());
	// Without its data the view has no strategic map (logged).
	PrivRecordCall("init mega map");
	PrivCreateMegaMap();
	if (!PrivCall("init request"))
	{
		QC_ERROR("Failed to init request");
		return false;
	}
	// 25. Command points, war filter, drop animation and the building marker.
	PrivRecordCall("init cnmh container");
	PrivInitFortifications();
	PrivInitWarFilter(gameData);
	PrivReadResupplyAndMarker(gameData);
	// 26. The late console entries and the user's console file; the
	// recording starts unless a replay plays; the start-up objects.
	PrivRegisterLateCommands();
	// The producer's commands are there for the user's console file.
	(void)PrivCreateProducerScreen("TVNP_ProducerGuiHandler");
	RunAutoExec();
	if (!myReplayFlag)
	{
		PrivRecordCall("start recording");
		PLP_DemoRecorder::Header header;
		header.myMapFile = myReplayMapFile.c_str();
		header.myRecordingSlot = myPlayerIndex;
		header.myFPMModeFlag = myFPMModeFlag;
		header.myMatchModeFlag = myMatchModeFlag;
		header.myTournamentMatchFlag = myTournamentMatchFlag;
		header.myClanMatchFlag = myClanMatchFlag;
		header.myGameName = myReplayGameName.c_str();
		myDemoRecorder.SetMultiplayer(myMultiplayerFlag);
		if (!myDemoRecorder.StartRecording(header))
			QC_LOG("PLP_Player::Init(): the recording could not start");
	}
	(void)PrivCall("start deployables");
	// 27. The geiger sounds, with a sound engine.
	if (PrivCall("sound engine"))
	{
		PrivReleaseGeigerSounds();
		myGeigerSingleSound = QS2_Engine::CreateSoundFromFile("sound/interface/geiger_single.wav", 0, nullptr, 0);
		myGeigerLoopedSound = QS2_Engine::CreateSoundFromFile("sound/interface/geiger_looped.wav", 0, nullptr, 0);
	}
	// 28. The world's saved members; the chat queue.
	(void)PrivCall("load persistent world members");
	if (!PrivCall("create temp chat queue"))
	{
		QC_ERROR("Failed to create tempchat message queue!");
		return false;
	}
	{
		const PLP_ChatManager* chat = PLP_ChatManager::GetInstance();
		const Ice* texts = chat ? chat->GetGameText() : nullptr;
		myChatToTeamPrefix = PLP_ChatManager::GetText(texts, "myChat.myChatToTeamPrefix");
		myChatToAllPrefix = PLP_ChatManager::GetText(texts, "myChat.myChatToAllPrefix");
	}
	// 29. Deployment zones, animation tables, the developer view.
	if (!PrivCall("deployment zone manager"))
	{
		QC_ERROR("Failed to create deployment zone manager!");
		return false;
	}
	// The infantry's animation tables (a failure ends the loading without a
	// line of its own).
	PrivRecordCall("init animation tables");
	if (!InitAnimationTables())
		return false;
	if (myDeveloperFlag && !(PrivCall("init debug view") && myDebugMenu.Build(aPlayerData, GetProfile())))
	{
		QC_ERROR("Failed to create debug view!");
		return false;
	}
	// 30. The destruction mood's scale.
	myGlobalDestructionMultiplier = locFloat(mapData, "myGlobalDestructionMultiplier");
	if (!(myGlobalDestructionMultiplier > 0.0f))
		myGlobalDestructionMultiplier = 1.0f;
	(void)PrivCall("mood manager options");
	// 31. and 32. The wind field and the fog of war with their threads.
	if (!PrivStartThreads())
		return false;
	myInitFlag = true;
	PrivCreateMessageScreens();
	return true;
}

bool PLP_Player::PrivCreateCameraManager()
{
	PLP_TvnCamera::Context context;
	context.myControllerOptions = myControllerOptions;
	context.myGameOptions = myGameOptions;
	context.myCursor = GetCursor();
	context.myUnits = &myCameraUnits;
	if (const PLCO_Map* map = PLCO_Map::GetInstance())
	{
		context.myMapMax[0] = map->GetLargestX();
		context.myMapMax[1] = map->GetLargestZ();
	}
	PLP_CameraManager::ViewLinks links;
	links.myGame = myGame;
	links.myLocalPlayer = this;
	links.myMultiplayerFlag = myMultiplayerFlag;
	links.myIsStrategicMapOpen = [this] { return myMegaMap && myMegaMap->IsOpen(); };
	links.myIsPausePictureOn = [] { return PL3D_PauseMode::GetInstance() && PL3D_PauseMode::GetInstance()->IsActive(); };
	links.myIsCameraSweepOn = [this] { return myCameraSweepFlag; };
	links.myCameraSweep = [this] { (void)SetCameraSweep(false); };
	links.myScreenToWorld = [this](f32 aX, f32 aY, QC_Vector3f& aPoint) { return ScreenToWorld(aX, aY, myCameraManager.get(), aPoint); };
	links.myRenderTargetAspect = [] { return QR_Render::ourRenderer ? QR_Render::GetAspectRatio() : 4.0f / 3.0f; };
	links.myWorldToScreen = [this](const QC_Vector3f& aPoint, f32 (&aScreenOut)[2]) { return myEffectWorld && myEffectWorld->WorldToScreen(aPoint, aScreenOut); };
	links.myProgressColor = [](f32 aProgress) { return GetProgressColor(aProgress); };
	links.myCollectBuildings = [this](f32 anX, f32 aZ, f32 aRadius, QC_GrowingArray<PLP_CameraObstacle*>& aListOut) {
		(void)aListOut.SetSize(0);
		if (!myBuildings)
			return;
		for (PLP_Building* building : myBuildings->GetBuildingsInRadius(anX, aZ, aRadius))
			(void)aListOut.Add(building);
	};
	QC_Str<char> positionsFile;
	PLP_CameraManager::GetPositionsFilePath(locText(myMission ? myMission->GetMissionStats() : nullptr, "myName"), positionsFile);
	myCameraManager.reset(PLP_CameraManager::Create(Ice::GetMember(myPlayerData, "myCameraManager", Ice::FAIL_SILENT), context,
		links, positionsFile.GetText()));
	if (!myCameraManager)
		return false;
	InstallCameraLinks();
	PLP_TvnCamera* camera = myCameraManager->GetCurrentCamera();
	// A loaded save game puts the camera back where it was saved.
	if (mySavedCameraFlag)
	{
		camera->SetPosition(QC_Vector3f(mySavedCamera[0], mySavedCamera[1], mySavedCamera[2]), false, false, false);
		camera->SetPitchAndHeading(mySavedCamera[3], mySavedCamera[4]);
		return true;
	}
	// A new match opens with the strategy camera over the field: a new
	// camera has no chosen height and would sink to its clearance, looking
	// at the horizon. It takes half its maximum height above the ground
	// under it (30 units by default, below the grass's fade) and looks down
	// midway between the pitch limits of that height, towards the middle of
	// its bounds (not along the map's edge); the keys, the minimap and the
	// unit groups keep that height when they move it.
	const QC_Vector3f at = camera->GetPosition();
	const f32 height = camera->GetOpeningHeight();
	camera->SetPosition(QC_Vector3f(at.x, camera->GetGround(at.x, at.z) + height, at.z), false, false, false);
	f32 low[2];
	f32 high[2];
	camera->GetBounds(low, high);
	const f32 toMiddleX = (low[0] + high[0]) * 0.5f - camera->GetPosition().x;
	const f32 toMiddleZ = (low[1] + high[1]) * 0.5f - camera->GetPosition().z;
	const f32 heading = toMiddleX * toMiddleX + toMiddleZ * toMiddleZ > 1.0f ? std::atan2(toMiddleX, toMiddleZ) : camera->GetTargetHeading();
	f32 lowest = 0.0f;
	f32 highest = 0.0f;
	camera->GetPitchLimits(camera->GetHeightAboveGround(), lowest, highest);
	camera->SetPitchAndHeading((lowest + highest) * 0.5f, heading);
	return true;
}

// ---------------------------------------------------------------------------
// The saved camera

namespace
{
	const char* const locSavedCameraType = "PLP_Player::camera";
	const char* const locSavedCameraNames[5] = {"myPositionX", "myPositionY", "myPositionZ", "myOrientationX", "myOrientationY"};
}

bool PLP_Player::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locSavedCameraType, GetInstanceId());
	if (!member)
		return true;
	if (const PLP_TvnCamera* camera = myCameraManager ? myCameraManager->GetCurrentCamera() : nullptr)
	{
		const QC_Vector3f& position = camera->GetPosition();
		const f32 values[5] = {position.x, position.y, position.z, camera->GetPitch(), camera->GetHeading()};
		for (u32 i = 0; i < 5; ++i)
			mySavedCamera[i] = values[i];
	}
	for (u32 i = 0; i < 5; ++i)
		member->AddFloatParameter(locSavedCameraNames[i], mySavedCamera[i]);
	return true;
}

bool PLP_Player::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	if (std::strcmp(aMember.GetTypeName(), locSavedCameraType) != 0)
		return false;
	for (u32 i = 0; i < 5; ++i)
	{
		mySavedCamera[i] = aMember.GetFloatParameter(locSavedCameraNames[i]);
	}
	mySavedCameraFlag = true;
	return true;
}

// The war filter starts the match without areas or effects: the map's (or
// the default) presets, the mission's base grade for the post-effect
// quality and the game's blur tuning.
void PLP_Player::PrivInitWarFilter(const Ice* aGameData)
{
	PrivRecordCall("load war filter presets");
	TV3D_WarFilter* filter = TV3D_WarFilter::GetInstance();
	if (!filter)
		return;
	filter->Reset();
	if (!filter->LoadPresets(myWarFilterFile.c_str()))
		QC_ERROR("Failed to load the war filter presets '%s'", myWarFilterFile.c_str());
	const PLCO_GameOptions* options = PL3D_World::ourGraphicsOptions;
	const bool highFlag = options && options->myPostFXBloomFlag.myValue;
	filter->ReadBaseValues(!myMission               ? nullptr
			: highFlag ? myMission->GetHighendPostEffectData()
					   : myMission->GetLowendPostEffectData());
	filter->ReadBlurSettings(aGameData);
}
