/*
 * Holds the tables of fixed names and turns them into the hash globals that other code compares
 * against. Single names are hashed directly, and lists go through one helper that fills a hash
 * array index for index from its name array. The names are pointers to string literals and the
 * hashes start as constant zeros, so both are ready before any run-time initialiser, and no later
 * initialisation of these globals can overwrite what Compute stored. Until Compute has run, the
 * hashes read 0.
 */
#include "TVN_NameHashes.h"

#include "QC_Hash.h"

const char* const TVN_NameHashes::ourGenericErrorDialogName = "TvN_GenericErrorDialog";
// One text feeds three globals, so changing it changes what the screens, the button and the
// handlers all compare with.
const char* const TVN_NameHashes::ourNoGuiName = "QG_NOTAGUI";
// The four-letter text, not a null pointer; the hash is case-sensitive, so "null" would not match
// it.
const char* const TVN_NameHashes::ourNullName = "NULL";
const char* const TVN_NameHashes::ourIceVersionName = "ice0010";

// A name's position is its index in ourRecordedEvents: "UnitFrame" is 0, "PlayerJoinedTeam" 1 and
// "MatchStarting" 4. Inserting or moving a name therefore shifts the index of those after it,
// though their hash values stay the same. The list has 59 rows of three and a last row of two, 179
// in all, and must change together with RECORDED_EVENT_COUNT; an extra name alone does not
// compile. The spelling is part of the match with recorded data, so a corrected or recased name
// would no longer be recognised.
const char* const TVN_NameHashes::ourRecordedEventNames[] = {
	"UnitFrame", "PlayerJoinedTeam", "SpectatorJoinedTeam",
	"SendMatchReadyCheck", "MatchStarting", "MakeVote",
	"VoteEnded", "Vote", "SupportThingSpawned",
	"SupportThingSpawnedDelayed", "SupportThingFeedback", "SupportThingMarker",
	"SupportThingMarkerStopped", "RequestStartingUnits", "UpdateBalanceFactor",
	"UpdateTickSpeed", "PlayerError", "PlayerEntersGame",
	"PlayerLeavesGame", "PlayerReceiveChat", "PlayerReceiveChatPrivate",
	"PlayerReceiveSystemMessage", "ProjectileStraightCreate", "ProjectileBallisticCreate",
	"ProjectileHomingTargetCreate", "ProjectileHomingUnitCreate", "ProjectileStraightSupportCreate",
	"ProjectileBallisticSupportCreate", "ProjectileHomingSupportCreate_Unit", "ProjectileHomingSupportCreate_Position",
	"DestroyAllProjectiles", "CreateGenericModelFromScript", "DeleteGenericModel",
	"AntiProjectile", "AddCommandPoint", "AddPerimeterPoint",
	"SetCommandPointCapturable", "SetCommandPointOwner", "SetPerimeterPointOwner",
	"SetCommandPointActive", "SetRoundInfo", "AddCNMH_Zone",
	"StartCNMH_Timer", "StartCNMH_Arrival", "StartCNMH_Delivery",
	"BlinkUnit", "ResumeDispand", "AbortCNMH",
	"UpdateCNMH_BuildPercentage", "AddOffensiveFortificationPoint", "OffensiveFortificationSetOwner",
	"ShowSystemMessage", "ShowPlayerGiveTANotification", "ShowMessageBox",
	"HideMessageBox", "PurgeMessageBoxQueue", "SetWidgetStatus",
	"PlayerChooseRole", "PlayerSetRole", "BuildingCreate",
	"BuildingDamaged", "SpeedTreeStateChange", "NukeGroundEffectBeforeJoin",
	"SetObjective", "UpdateObjective", "AddSubObjectiveMarker",
	"RemoveSubObjectiveMarker", "ShowTimer", "BuildingSetSlotState",
	"DeployableCreate", "DeployableDamaged", "DivizizarLongMove",
	"SendTATaunt", "SetMaxAP", "PropDamaged",
	"UnitCreate", "UnitRemove", "UnitDestroy",
	"UnitHealth", "UnitSetOwner", "UnitSetTeam",
	"UpdateLOS", "ClearOrderQueue", "MoverIsMoving",
	"MoverQueued", "MoverCantMove", "MoverIsFollowing",
	"MoverCantFollow", "MoverHalted", "UnitStopped",
	"UnitCantStop", "ShooterIsAttacking_Pos", "ShooterCantAttack_Pos",
	"ShooterIsAttacking_Unit", "ShooterIsAttacking_UnitList", "ShooterCantAttack_Unit",
	"ShooterCantAttack_UnitList", "ShooterAcquiredTarget", "ShooterQueuedAttack",
	"SwitchShooter", "SpawnerSetPayload", "SpawnerCantSetPayload",
	"ContainerWillLoad", "ContainerCantLoad", "ContainerCantUnload",
	"ContainerCantUnloadAll", "UnitWillLoadQueued", "ContainerWillUnloadAllQueued",
	"ResidentWillEnterBuilding", "ResidentWillEnterBuildingQueued", "ResidentCantEnterBuilding",
	"BlowerBlew", "RepairerWillRepair", "RepairerWillRepairQueued",
	"RepairerCantRepair", "BridgeLayerWillLayBridge", "BridgeLayerWillRemoveBridge",
	"UnitSetFireBehaviour", "SupportThingUsed", "SupportThingNotUsed",
	"SupportThingReady", "MapSignal", "SetWeatherEffect",
	"AddAIUnitObjective", "CreateCloud", "TeamWins",
	"SetScore", "SetScoreAtGameEnd", "SetExperienceLevel",
	"SetGameModeData_Float", "SetGameModeData_Int", "SetUnitPrisoner",
	"StartGameLogic", "StartGameTime", "SpawnExplosion",
	"SpawnExplosionWithCrater", "SetPauseState", "HostShuttingDown",
	"CreateUnitRelation", "DestroyUnitRelations", "DestroyUnitRelations_Unit",
	"CreateBuildingRelation", "DestroyBuildingRelations", "DestroyBuildingRelations_Unit",
	"SpawnerAvailable", "SpawnerDeployed", "RemoveAllWarfilters",
	"ShutdownImminentWarning", "SetState_Unit", "AddScriptEvent",
	"SpawnerSetPosition", "SpawnerSpawning", "SpawnerSpawningDone",
	"RemoveAllSpawners", "RequestSent", "RequestAccepted",
	"SetPlayerLANName", "SetShooterNumRounds", "SetShooterAmmoType",
	"CameraPosition", "CameraOrientation", "EnableSpecialAbility",
	"SpecialAbilityStartProcessing", "ResetSpecialAbility", "SpecialAbilityPending",
	"SetCoreSystemState", "ChangeHonors", "SaveClientStateForUnit",
	"RestoreClientStateForUnit", "BotModeChanged", "ResupplyBegin",
	"ResupplyCanceled", "ResupplyFinished", "RepairablePropDamaged",
	"AllowJoinTeamScreenWithStayOnTeam", "SetServerAdmin", "PlayCommentaryOverlay",
	"PlayVOIPOverlay", "PlayMusicOverlay",
};

// Index for index with ourRoles: "FPM_ROLE" is entry 2, so its hash lands in ourRoles[2].
const char* const TVN_NameHashes::ourRoleNames[] = {
	"SINGLEPLAYER_ROLE", "SINGLEPLAYER_ROLE_USSR", "FPM_ROLE",
};

// Fifteen rows of four and one last name make the 61 of UNIT_BEHAVIOUR_COUNT. Names with different
// prefixes or underscores are separate entries, since the whole text is hashed: "Container" and
// "ControlPointContainer" have nothing in common for a lookup.
const char* const TVN_NameHashes::ourUnitBehaviourNames[] = {
	"InfantryMover", "InfantryNonMover", "VehicleMover", "SteeringMover",
	"VehicleNonMover", "TankMover", "TankNonMover", "HoverMover",
	"HoverNonMover", "WalkerMover", "WaterMover", "CopterMover",
	"PythonMover", "NonShooter", "StraightShooter", "BallisticShooter",
	"HomingShooter", "PythonShooter", "Containable", "Container",
	"EngineSoundSource", "Armor", "Seer", "TargetAcquirer",
	"Stealth", "ZoneCapturer", "Regenerator", "Resident",
	"Blower", "Repairer", "BlowerTrigger", "AntiMissile",
	"AutoCloudSpawner", "EMPTY_ORDER_SLOT", "ImmuneVsDamage", "Death",
	"ChaoticNeutral", "SelfDestruct", "Landable", "SupportMoverGround",
	"SupportMoverAir", "TankDirectControlMover", "VehicleDirectControlMover", "AimerSoundSource",
	"InfantryDirectControlMover", "CopterDirectControlMover", "MultipleShooter", "Squad",
	"AmphibiousTankMover", "ControlPointContainer", "CPC_Containable", "BridgeLayer",
	"DirectFireMode_Parasite", "SpecialAbility", "PP_DirectDamage", "PP_ForestDestroyer",
	"PP_BlastDamage", "PP_UnitSpawner", "PP_Cloud", "PP_BloomBurner",
	"RandomShooter",
};

// As an example of the hash, "GUI" has the bytes 71, 85 and 73. Adler-32's low sum starts at 1 and
// goes 72, 157, 230; its high sum adds up those values to 72, 229, 459. With the high sum in the
// upper 16 bits the result is 0x01CB00E6.
const char* const TVN_NameHashes::ourSoundCategoryNames[] = {
	"GUI", "SOUNDEFFECT", "AMBIENT", "MUSIC",
	"VOICE", "UNITFEEDBACK", "GAMEMODE_WARNING",
};

const char* const TVN_NameHashes::ourKeyBuildingBehaviourNames[] = {
	"KBP_Protector", "KBP_UnitUnlocker", "KBP_Healer", "KBP_SupportUnlocker",
};

namespace
{
	// Count is deduced from both arrays, so a hash array and a name array of different lengths do
	// not compile, and the loop needs no run-time length check.
	template <u32 Count>
	void locHashNames(u32 (&aHashes)[Count], const char* const (&aNames)[Count])
	{
		// Each entry must be a real string, as its pointer goes to the hash function unchecked.
		for (u32 i = 0; i < Count; ++i)
			aHashes[i] = QC_HashString(aNames[i]);
	}
}

// Must run before the first comparison with any of these globals. It makes plain assignments from
// constant names and keeps no state of its own, which is why a repeated run is harmless. A new
// name needs its own line here, or its hash stays 0.
void TVN_NameHashes::Compute()
{
	ourGenericErrorDialog = QC_HashString(ourGenericErrorDialogName);
	locHashNames(ourRecordedEvents, ourRecordedEventNames);
	// The same text is hashed three times into separate globals, so the three values are equal and
	// each user reads its own copy.
	ourNoGuiForScreens = QC_HashString(ourNoGuiName);
	ourNoGuiForButton = QC_HashString(ourNoGuiName);
	ourNoGuiForHandlers = QC_HashString(ourNoGuiName);
	locHashNames(ourRoles, ourRoleNames);
	locHashNames(ourUnitBehaviours, ourUnitBehaviourNames);
	locHashNames(ourSoundCategories, ourSoundCategoryNames);
	ourNull = QC_HashString(ourNullName);
	ourIceVersion = QC_HashString(ourIceVersionName);
	locHashNames(ourKeyBuildingBehaviours, ourKeyBuildingBehaviourNames);
}
