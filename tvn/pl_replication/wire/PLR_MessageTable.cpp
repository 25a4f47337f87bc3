/*
 * Describes the field layout of every network message as data and walks such a layout on behalf of
 * a visitor. A field string is first compiled into a flat vector of tokens; PrivRun then steps
 * through the tokens, calls the visitor for each field and repeats a group as often as the visitor
 * says. The walker itself touches no message bytes, so one row can drive sizing, writing and
 * reading alike. WalkFields joins the two steps and shares one map of compiled rows between all
 * calls, filled on the first call and only read after that. The lookup functions return pointers
 * into the constant tables, which the caller must not free.
 */
#include "PLR_MessageTable.h"

#include <string_view>
#include <unordered_map>
#include <vector>

namespace
{
	// Ties the spelling of a token to its kind. A new PLR_WireKind needs an entry in the array
	// below, otherwise a row that uses it does not compile and WalkFields returns false for that
	// row.
	struct KindName
	{
		const char* myName;
		PLR_WireKind myKind;
	};
	constexpr KindName ourKindNames[] = {
		{"BL", PLR_WireKind::BL}, {"CH", PLR_WireKind::CH}, {"UC", PLR_WireKind::UC}, {"SH", PLR_WireKind::SH},
		{"US", PLR_WireKind::US}, {"IN", PLR_WireKind::IN}, {"UI", PLR_WireKind::UI}, {"I6", PLR_WireKind::I6},
		{"FL", PLR_WireKind::FL}, {"AN", PLR_WireKind::AN}, {"P3", PLR_WireKind::P3}, {"V2", PLR_WireKind::V2},
		{"V3", PLR_WireKind::V3}, {"BV", PLR_WireKind::BV}, {"S", PLR_WireKind::S}, {"W", PLR_WireKind::W},
		{"HDR", PLR_WireKind::HDR}, {"POS", PLR_WireKind::POS}, {"ARGS", PLR_WireKind::ARGS},
	};

	// Compares the whole token, case included, so the order of the names does not matter: "S"
	// cannot be taken for "SH" or the other way round. aKindOut is left unwritten when nothing
	// matches, so the result must be checked before the kind is used.
	bool PrivParseKind(std::string_view aToken, PLR_WireKind& aKindOut)
	{
		for (const KindName& name : ourKindNames)
		{
			if (aToken == name.myName)
			{
				aKindOut = name.myKind;
				return true;
			}
		}
		return false;
	}

	// Returns the position of the first aClose after anOpen, without counting nested openings. A
	// list inside a list, or a brace group inside a brace group, would therefore end at the inner
	// bracket; rows must not nest groups of the same sort. Without a closing character the group
	// runs to the end of the string.
	size_t PrivMatchingClose(std::string_view aFields, size_t anOpen, char aClose)
	{
		size_t close = aFields.find(aClose, anOpen);
		return close == std::string_view::npos ? aFields.size() : close;
	}

	// A row's field list compiled once: one token per field; a list's count
	// and the frame header's shooter group hold the index after their group.
	struct Token
	{
		// The shape decides where PrivRun gets its repeat count: FIELD has none, LIST asks the
		// visitor for a field of myKind and uses its value, HEADER_GROUP takes HeaderCount() and
		// consumes no field of its own.
		enum Shape : u8
		{
			FIELD,
			LIST,
			HEADER_GROUP,
		};
		PLR_WireKind myKind;
		Shape myShape;
		// Index just past the group's last token in the same vector, which is where the walk goes
		// on after the repeats. It stays 0 for a FIELD, where it is not read. Being a u16, it
		// limits a program to 65535 tokens.
		u16 myEnd;
	};
	struct Program
	{
		// After a failed compile this can still hold the tokens that came before the bad one, so
		// it may be run only when myValidFlag is true.
		std::vector<Token> myTokens;
		bool myValidFlag = false;
	};

	// Appends the tokens of aFields to aTokensOut and calls itself for the inside of each group.
	// "US UC[US]" gives three tokens: 0 is US as FIELD, 1 is UC as LIST with myEnd 3, 2 is the
	// inner US as FIELD. An empty string adds nothing and succeeds, which is what messages without
	// fields rely on. An unknown token at any depth makes the whole compile fail.
	bool PrivCompile(std::string_view aFields, std::vector<Token>& aTokensOut)
	{
		size_t i = 0;
		while (i < aFields.size())
		{
			if (aFields[i] == ' ')
			{
				++i;
				continue;
			}
			if (aFields[i] == '{')
			{
				const size_t close = PrivMatchingClose(aFields, i, '}');
				// The group's token is remembered by index and not by reference, because the
				// recursive call pushes to the same vector and may move its storage.
				const size_t at = aTokensOut.size();
				// HDR only fills the slot here: PrivRun never hands the kind of a HEADER_GROUP to
				// the visitor.
				aTokensOut.push_back({PLR_WireKind::HDR, Token::HEADER_GROUP, 0});
				if (!PrivCompile(aFields.substr(i + 1, close - i - 1), aTokensOut))
					return false;
				// The end is known only once the inside has been compiled. Since the recursion
				// appends to the one shared vector, the size is already an absolute index and
				// needs no offset.
				aTokensOut[at].myEnd = u16(aTokensOut.size());
				// When no closing brace was found, close equals the string's size, so this moves
				// past the end and the loop stops.
				i = close + 1;
				continue;
			}
			size_t end = i;
			// Only a space or '[' ends a token. A list's bracket must follow its count kind
			// directly, as in "UC[US]", while a '{' needs a space before it or it would become
			// part of the preceding token's name.
			while (end < aFields.size() && aFields[end] != ' ' && aFields[end] != '[')
				++end;
			PLR_WireKind kind;
			// A stray bracket ends up here too: a '[' with no kind before it gives an empty token
			// and a loose ']' a token of its own, and neither is in the name table.
			if (!PrivParseKind(aFields.substr(i, end - i), kind))
				return false;
			if (end < aFields.size() && aFields[end] == '[')
			{
				const size_t close = PrivMatchingClose(aFields, end, ']');
				const size_t at = aTokensOut.size();
				// The kind of a LIST is that of its count, not of its elements; the elements
				// follow as tokens of their own up to myEnd.
				aTokensOut.push_back({kind, Token::LIST, 0});
				if (!PrivCompile(aFields.substr(end + 1, close - end - 1), aTokensOut))
					return false;
				aTokensOut[at].myEnd = u16(aTokensOut.size());
				i = close + 1;
				continue;
			}
			aTokensOut.push_back({kind, Token::FIELD, 0});
			i = end;
		}
		return true;
	}

	// Treats a null field list like an empty one, which gives a valid program without tokens.
	Program PrivMakeProgram(const char* aFields)
	{
		Program program;
		program.myValidFlag = PrivCompile(aFields ? aFields : "", program.myTokens);
		return program;
	}

	// Runs the tokens from aBegin up to, but not including, anEnd. For "US UC[US]" with the values
	// 7, 2, 10, 11 it visits US (7), then UC (2) as the list's count, runs tokens 2 to 3 twice for
	// 10 and 11, and continues at index 3, the end. The first false from the visitor ends the walk
	// at every level of recursion, so no later field is visited.
	bool PrivRun(const std::vector<Token>& someTokens, size_t aBegin, size_t anEnd, PLR_FieldVisitor& aVisitor)
	{
		for (size_t i = aBegin; i < anEnd;)
		{
			const Token& token = someTokens[i];
			if (token.myShape == Token::FIELD)
			{
				if (!aVisitor.Field(token.myKind, nullptr))
					return false;
				++i;
				continue;
			}
			// Signed and starting at 0: a count of 0, or a negative one from a signed count kind
			// such as IN, runs the group no times and the walk goes on behind it.
			s64 count = 0;
			// HeaderCount() reports what the visitor kept from an earlier field, so HDR has to
			// stand before the brace group in a row, as it does in UnitFrameFull.
			if (token.myShape == Token::HEADER_GROUP)
				count = aVisitor.HeaderCount();
			else if (!aVisitor.Field(token.myKind, &count))
				return false;
			// Each pass runs the same tokens again; the visitor moves on through its own data, so
			// it sees the groups one after another.
			for (s64 k = 0; k < count; ++k)
				if (!PrivRun(someTokens, i + 1, token.myEnd, aVisitor))
					return false;
			// Skips the group's tokens even when the count was 0; otherwise they would be visited
			// once more as plain fields.
			i = token.myEnd;
		}
		return true;
	}

	// Host-to-client messages, in id order.
	const PLR_MessageDesc ourHostMessages[] = {
		{0, "DisconnectError", "S"},
		{1, "PlayerEntersGame", "UC IN W UC UC IN UC UC UI UI UI UC UC"},
		{2, "UnitCreate", "UI UC IN US IN V3 FL IN UC FL UC IN IN UC UC IN"},
		{3, "UpdateLOS", "BV"},
		{4, "StartUnitFrames", ""},
		{5, "UnitFrameFull", "HDR POS AN AN AN AN {AN AN UC}"},
		{6, "UnitFrameNoChange", "US"},
		{7, "UnitFrameHeadingPositionChange", "HDR POS AN"},
		{8, "UnitFramePositionChange", "HDR POS"},
		{9, "UnitFrameHeadingChange", "US AN"},
		{10, "UnitFrameShooterChange", "US AN AN AN UC[UC AN AN UC UC]"},
		{11, "ChangeAP", "IN"},
		{12, "SetAP", "IN IN FL"},
		{13, "SetCurrentAP", "IN"},
		{14, "SetAPPenalty", "IN"},
		{15, "SetMaxAP", "IN"},
		{16, "ChangeHonors", "FL"},
		{17, "ChangeRegrowth", "IN"},
		{18, "AddApRegrowth", "IN"},
		{19, "PlayerLeavesGame", "UC FL"},
		{20, "PlayerReceiveChat", "UC W UC"},
		{21, "PlayerReceiveChatPrivate", "UC W"},
		{22, "ProjectileStraightCreate", "UI V3 V3 US US"},
		{23, "ProjectileBallisticCreate", "UI V3 V3 US US"},
		{24, "ProjectileHomingCreateTarget", "UI V3 V3 US FL US US"},
		{25, "ProjectileHomingCreatePosition", "UI V3 V3 US FL V3 US"},
		{26, "ProjectileStraightSupportCreate", "UI IN V3 V3 UI"},
		{27, "ProjectileBallisticSupportCreate", "UI IN V3 V3 UI"},
		{28, "ProjectileHomingSupportCreate_Unit", "UI IN V3 V3 FL US UI"},
		{29, "ProjectileHomingSupportCreate_Position", "UI IN V3 V3 FL V3 UI"},
		{30, "ProjectileDestroyAll", ""},
		{31, "AntiMissile", "UI"},
		{32, "AddCommandPoint", "IN S V3 IN UC"},
		{33, "AddPerimeterPoint", "IN IN V3 FL IN"},
		{34, "SetCommandPointCapturable", "IN UC"},
		{35, "SetCommandPointOwner", "IN IN"},
		{36, "SetPerimeterPointOwner", "IN IN"},
		{37, "SetCommandPointActive", "IN IN"},
		{38, "SetRoundInfo", "IN[FL] IN[FL]"},
		{39, "AddCNMH_Zone", "IN IN IN"},
		{40, "StartCNMH_Timer", "IN IN"},
		{41, "StartCNMH_Arrival", "IN IN"},
		{42, "StartCNMH_Delivery", "IN IN"},
		{43, "AbortCNMH", "IN IN"},
		{44, "UpdateCNMH_BuildPercentage", "IN CH IN"},
		{45, "AddOffensiveFortificationPoint", "V3 IN IN"},
		{46, "OffensiveFortificationSetOwner", "IN UC"},
		{47, "PlayerChooseRole", "FL"},
		{48, "PlayerSetRole", "UC IN"},
		{49, "PlayerSetESLFreeRole", "UC UC"},
		{50, "BuildingCreate", "IN V3 V3 UI UC UI IN IN"},
		{51, "UnitRemove", "US UC"},
		{52, "UnitDestroy", "US US UI V3 FL"},
		{53, "UnitHealth", "US IN UC"},
		{54, "UnitSetOwner", "US UC"},
		{55, "SetState_Unit", "US IN FL"},
		{56, "UnitSetImmovable", "US UC"},
		{57, "UnitClearOrderQueue", "US"},
		{58, "MoverIsMoving", "US V3 FL CH"},
		{59, "MoverQueued", "US V3 FL FL"},
		{60, "MoverCantMove", "US V3 FL"},
		{61, "MoverIsFollowing", "US US"},
		{62, "MoverCantFollow", "US US"},
		{63, "MoverHalted", "US"},
		{64, "UnitStopped", "US"},
		{65, "UnitCantStop", "US"},
		{66, "UnitSetLongMoveTarget", "US V2"},
		{67, "SendTATaunt", "UC UC UI UI"},
		{68, "ShooterIsAttackingTarget", "US US"},
		{69, "ShooterIsAttackingTargetList", "US UC[US]"},
		{70, "ShooterCantAttackTarget", "US US"},
		{71, "ShooterCantAttackTargetList", "US UC[US]"},
		{72, "ShooterIsAttackingPosition", "US V3"},
		{73, "ShooterCantAttackPosition", "US V3"},
		{74, "ShooterAcquiredTarget", "US US"},
		{75, "ShooterAttackQueued", "US V3"},
		{76, "SwitchShooter", "US UC"},
		{77, "SpawnerSetPayload", "US"},
		{78, "SpawnerCantSetPayload", "US"},
		{79, "ContainerWillLoad", "US US V3"},
		{80, "ContainerCantLoad", "US US"},
		{81, "ContainerCantUnload", "US US"},
		{82, "ContainerCantUnloadAll", "US"},
		{83, "ContainerWillUnloadAllQueued", "US"},
		{84, "UnitWillLoadQueued", "US US"},
		{85, "ResidentWillEnterBuilding", "US IN V3"},
		{86, "ResidentCantEnterBuilding", "US IN"},
		{87, "ResidentWillEnterBuildingQueued", "US IN"},
		{88, "BlowerBlew", "US"},
		{89, "RepairerWillRepair", "US US"},
		{90, "RepairerWillRepairQueued", "US US"},
		{91, "RepairerCantRepair", "US US"},
		{92, "BridgeLayerWillLayBridge", "US FL V3"},
		{93, "BridgeLayerCantLayBridge", "US"},
		{94, "BridgeLayerQueued", "US"},
		{95, "BridgeLayerWillRemoveBridge", "US"},
		{96, "BridgeLayerCantRemoveBridge", "US"},
		{97, "BridgeIsBridge", "US"},
		{98, "UnitSetFireBehaviour", "US UC"},
		{99, "SupportThingUsed", "UI V3 BL"},
		{100, "SupportThingNotUsed", "UI"},
		{101, "SupportThingReady", "UI"},
		{102, "SupportThingSpawned", "UI V3 UI IN V3 UC"},
		{103, "SupportThingSpawnedDelayed", "UI V3 UI IN V3 FL"},
		{104, "SupportThingFeedback", "UI IN"},
		{105, "SupportThingMarker", "UI UI V3 UI IN V3 FL"},
		{106, "SupportMarkerStop", "UI"},
		{107, "SupportMarkerSuccess", "UI UI"},
		{108, "ResupplyBegin", "UC US V3"},
		{109, "ResupplyReady", "US"},
		{110, "ResupplyCanceled", "UC US"},
		{111, "ResupplyFinished", "US"},
		{112, "MapSignal", "UC V3"},
		{113, "CreateCloud", "UI V3 FL FL IN"},
		{114, "SetWeatherEffect", "S"},
		{115, "SetScore", "UC IN"},
		{116, "SetScoreAtGameEnd", "UC IN IN UI UI UI UI UI UI UI UI UI UI UI"},
		{117, "SetExperienceLevel", "US UC"},
		{118, "UnitSetMaxSpeedModifier", "US FL"},
		{119, "PlayerStartGame", ""},
		{120, "PlayerStartGameTime", ""},
		{121, "AddDeployementZone", "S"},
		{122, "RemoveDeployementZone", "S"},
		{123, "AddDeployementZoneToTeam", "S IN"},
		{124, "RemoveDeploymentZoneFromTeam", "S IN"},
		{125, "GameDataFloat", "UC FL"},
		{126, "GameDataInt", "UC IN"},
		{127, "SetUnitPrisonerFlag", "UI UC"},
		{128, "TeamWins", "IN UC"},
		{129, "StatsReported", ""},
		{130, "SetPauseState", "UC"},
		{131, "CreateUnitRelation", "UC US US"},
		{132, "DestroyUnitRelationsSpecific", "UC US US"},
		{133, "DestroyUnitRelationsAll", "US"},
		{134, "CreateBuildingRelation", "UC US IN"},
		{135, "DestroyBuildingRelationsSpecific", "UC US IN"},
		{136, "DestroyBuildingRelationsAll", "US"},
		{137, "Error", ""},
		{138, "BuildingDamage", "IN IN IN UC"},
		{139, "BuildingSetSlotState", "IN IN UC US"},
		{140, "PropDamage", "IN IN UC"},
		{141, "RepairablePropDamage", "IN IN IN IN UC"},
		{142, "EndLoadingWait", "UC"},
		{143, "UpdateBalanceFactor", "FL"},
		{144, "RequestStartingUnits", ""},
		{145, "SpawnExplosion", "V3 FL FL FL FL"},
		{146, "SpawnExplosionWithCrater", "V3 FL FL FL FL SH"},
		{147, "PlayerSpawnerAvailable", "UC"},
		{148, "PlayerSpawnerDeployed", "V3 V3 UC UI UC[UI] FL"},
		{149, "PlayerSpawnerSetPosition", "V3 UC"},
		{150, "PlayerSpawning", ""},
		{151, "PlayerSpawnerSpawningDone", "IN[IN]"},
		{152, "PlayerRemoveAllSpawners", ""},
		{153, "UpdateTickSpeed", "IN"},
		{154, "SpectatorJoinedTeam", "UC IN UC"},
		{155, "PlayerJoinedTeam", "UC IN IN"},
		{156, "SendMatchReadyCheck", ""},
		{157, "MatchStarting", "FL"},
		{158, "PlayerSetsReady", "UC"},
		{159, "MakeVote", "UC IN UI IN FL S"},
		{160, "VoteEnded", "IN UI IN FL IN"},
		{161, "Vote", "UC IN"},
		{162, "SetDirectControl", "UC US UC"},
		{163, "ExitDirectControl", "US"},
		{164, "DirectControlSwitched", "UC US"},
		{165, "ExitDirectControlOther", "US"},
		{166, "UnitSetTeam", "US IN"},
		{167, "AddLOSArea", "IN IN V2 FL V2 FL IN FL"},
		{168, "SetLOSAreaTimeToDie", "IN FL"},
		{169, "PlayerShowSystemMessage", "UC IN UC W"},
		{170, "PlayerShowMessageBox", "IN IN IN V3 IN"},
		{171, "PlayerHideMessageBox", "FL"},
		{172, "PlayerPurgeMessageQueue", ""},
		{173, "ShowPlayerGiveTANotification", "UC UC US"},
		{174, "PlayerShowTimedMessageBox2", "S FL IN"},
		{175, "PlayerShowAutomaticMessageBox2", "S IN"},
		{176, "PlayerShowButtonMessageBox2", "S IN"},
		{177, "PlayerPurgeMessageQueue2", ""},
		{178, "PlayerFlashWidget", "S FL UI"},
		{179, "PlayerSetWidgetStatus", "S IN"},
		{180, "PlayerClientPythonCommand", "S S ARGS"},
		{181, "GameControllerStartGame", "W S W IN IN IN UC IN IN IN IN IN IN UI UI UI IN IN IN IN BL S UC"},
		{182, "MapCycleNotice", ""},
		{183, "GameControllerMotdSegment", "W"},
		{184, "SpeedTreeStateChange", "UC US SH UC UC"},
		{185, "NukeGroundEffect", "V3 FL FL IN IN"},
		{186, "SetQrbState", "S S"},
		{187, "ShowMinimapIcon", "S V3 FL FL FL FL FL"},
		{188, "SetCameraFromScript", "V3 V3"},
		{189, "SetCameraSplineFromFileFromScript", "S IN FL FL V3 V3"},
		{190, "SetObjective", "UI UI UC IN FL FL FL IN IN"},
		{191, "UpdateObjective", "UI UI UI UC IN FL FL FL IN"},
		{192, "AddSubObjective", "UI IN FL FL FL"},
		{193, "RemoveSubObjective", "UI IN CH"},
		{194, "CreateGenericModelFromScript", "S V3 FL V3 S S IN"},
		{195, "DeleteGenericModelFromScript", "IN"},
		{196, "ShowTimer", "UC S FL"},
		{197, "AddSupportWeapons", "UI"},
		{198, "RemoveSupportWeapons", "UI"},
		{199, "ClearSupportWeapons", ""},
		{200, "CutPathingHull", "CH IN[V2]"},
		{201, "AddPathingHull", "CH IN[V2]"},
		{202, "BurnForest", "V2 FL"},
		{203, "BlinkUnit", "US CH FL FL"},
		{204, "ResumeDispand", "SH"},
		{205, "SetDestructionCell", "IN FL"},
		{206, "ClearMapCycle", ""},
		{207, "AddToMapCycle", "I6"},
		{208, "RemoveAllWarfilters", ""},
		{209, "ShutdownImminentWarning", "UI"},
		{210, "SetCoreSystemState", "IN IN"},
		{211, "PlayerAddScriptEvent", "IN IN"},
		{212, "RequestSent", "UI UI UC FL IN V2 UI W"},
		{213, "RequestAccepted", "UI UC"},
		{214, "EnableSpecialAbility", "SH IN"},
		{215, "SpecialAbilityStartProcessing", "SH IN FL"},
		{216, "ResetSpecialAbility", "SH IN FL"},
		{217, "PendingSpecialAbility", "SH IN"},
		{218, "SetPlayerLANName", "UC W"},
		{219, "DeployableCreate", "IN UC IN V3 FL IN"},
		{220, "DeployableDamaged", "IN IN"},
		{221, "SetShooterNumRounds", "US US US"},
		{222, "SetShooterAmmoType", "US US UI"},
		{223, "PCCInfo", "UI UI UC S"},
		{224, "SaveClientStateForUnit", "US"},
		{225, "RestoreClientStateForUnit", "US US"},
		{226, "BotModeChanged", "UI"},
		{227, "SetServerAdmin", "UC UC"},
		{228, "SetPresetTeams", "IN[UC IN]"},
		{229, "UpdateRankBalanceValues", "IN[FL]"},
		{230, "UpdateRankBalanceInfo", "FL FL IN FL FL"},
	};

	// Client-to-host commands, in id order.
	const PLR_MessageDesc ourCommands[] = {
		{232, "SendChat", "W UC"},
		{233, "SendChatPrivate", "W UC"},
		{235, "Stop", "US"},
		{236, "StopSquad", "US"},
		{237, "MoveToPosition", "US V3 FL FL UC UC SH"},
		{238, "FormationMoveToPosition", "FL UC UC US UC IN[US V2 FL]"},
		{239, "MoveSquadToPosition", "UI V3 FL FL UC UC US"},
		{240, "MoverFollow", "US US FL"},
		{241, "SetPatrolRoute", "US SH[V3] FL FL UC UC"},
		{242, "DivizizarLongMove", "US V2"},
		{243, "AttackPosition", "US UC V3"},
		{244, "AttackUnit", "US UC US"},
		{245, "AttackUnitsAsSubGroup", "UC[US] UC UC UC[US]"},
		{246, "AttackUnitWithSquad", "US US"},
		{247, "AttackUnits", "US UC UC UC[US]"},
		{248, "AttackBuilding", "US UC UC UC[IN]"},
		{249, "AttackBuildingAsSubGroup", "UC[US] UC UC UI"},
		{250, "BuildingAttackUnits", "IN UC[US]"},
		{251, "BuildingAttackBuilding", "IN IN"},
		{252, "StopAttacking", "US"},
		{253, "DirectAttackShoot", "US UC"},
		{254, "DirectAttackAim", "US V3"},
		{255, "DirectAttackAimUnit", "US US"},
		{256, "SpawnerStartSpawn", "UC"},
		{257, "SpawnerSetRallyPoint", "V3"},
		{258, "SpawnerSetSpawnPosition", "V3"},
		{259, "DirectAttackMode", "US UC"},
		{260, "SquadLoadContainer", "US US UC"},
		{261, "ContainerLoad", "US US UC"},
		{262, "ContainerUnload", "US US UC"},
		{263, "ContainerUnloadAll", "US UC"},
		{264, "ResidentEnterBuilding", "US IN UC UC"},
		{265, "SpawnerSetPayload", "UC[IN]"},
		{266, "BlowerBlow", "US"},
		{267, "RepairerRepair", "US US UC"},
		{268, "LayBridge", "US V3 FL UC"},
		{269, "SetUnitFireBehaviour", "US UC"},
		{270, "SetUnitOwner", "US UC"},
		{271, "UseSupportThing", "UI V3 V3"},
		{272, "StartSupportThingCooldown", "UI"},
		{273, "MapSignal", "V3"},
		{274, "GameExitGame", ""},
		{275, "PlayerHaveFinishedLoading", ""},
		{276, "PlayerEvent", "S S ARGS"},
		{277, "MessageBoxClosed", "IN"},
		{278, "EventStringDone", "IN"},
		{279, "SetPauseState", "UC"},
		{280, "DeployStartingUnits", "SH[IN]"},
		{281, "PlayerSetRole", "IN"},
		{282, "PlayerSetESLFreeRole", "UC"},
		{283, "PlayerJoinTeam", "IN"},
		{284, "SpectatorJoinTeam", "IN"},
		{285, "MakeVote", "IN UI IN FL S"},
		{286, "Vote", "IN"},
		{287, "EnterDirectControlModeForUnit", "US"},
		{288, "SwitchDirectControlUnit", "US"},
		{289, "PlayerSetMatchReady", ""},
		{290, "CancelResupplySquad", "US"},
		{291, "ResupplySquad", "US"},
		{292, "GiveAllyTA", "IN UC"},
		{293, "UnitClearOrderQueue", "US"},
		{294, "SendRequest", "UI IN V2 UI W"},
		{295, "AcceptRequest", "UI"},
		{296, "UseSpecialAbility", "SH IN"},
		{297, "UseSpecialAbilityForPosition", "SH IN V3 V3"},
		{298, "UseSpecialAbilityForUnit", "SH IN SH"},
		{299, "UseSpecialAbilityForBuilding", "SH IN IN"},
		{300, "UseSpecialAbilityForProp", "SH IN IN"},
		{301, "EndProcessingSpecialAbility", "SH IN"},
		{302, "SetPlayerLANName", "W"},
		{303, "DisbandUnit", "US"},
		{304, "SendCameraStatistics", "FL FL FL IN FL FL FL IN FL IN FL IN FL IN"},
		{305, "Reserved", ""},
		{306, "AdminPassword", "W"},
		{307, "Acknowledge", ""},
		{320, "PlayerInfo", "UC W"},
	};

	constexpr u32 ourNumHostMessages = sizeof(ourHostMessages) / sizeof(ourHostMessages[0]);
	constexpr u32 ourNumCommands = sizeof(ourCommands) / sizeof(ourCommands[0]);
	// FindHostMessage uses the id as the array index. This check catches a missing or additional
	// row, but it compares only the number of rows, so a row must also be placed at the index
	// equal to its myId.
	static_assert(ourNumHostMessages == PLR_MessageTable::ourLastHostMessage + 1, "one row per host message id");

	// Linear search by id, needed for the commands because their ids have gaps: 235 sits at index
	// 2, not 3, since 234 has no row.
	const PLR_MessageDesc* PrivFind(const PLR_MessageDesc* someRows, u32 aCount, u16 anId)
	{
		for (u32 i = 0; i < aCount; ++i)
			if (someRows[i].myId == anId)
				return &someRows[i];
		return nullptr;
	}
}

const PLR_MessageDesc* PLR_MessageTable::FindHostMessage(u16 anId)
{
	// Ids are unsigned, so the upper bound is the only one to check before indexing.
	return anId <= ourLastHostMessage ? &ourHostMessages[anId] : nullptr;
}

const PLR_MessageDesc* PLR_MessageTable::FindCommand(u16 anId)
{
	// Turns away ids outside the command range without a search. Ids inside the range but in a
	// gap, such as 310, still go through PrivFind and come back null.
	if (anId < ourFirstCommand || anId > ourLastCommand)
		return nullptr;
	return PrivFind(ourCommands, ourNumCommands, anId);
}

// The count and the pointer belong together: the array has no end marker, so callers must stop at
// aCountOut.
const PLR_MessageDesc* PLR_MessageTable::GetHostMessages(u32& aCountOut)
{
	aCountOut = ourNumHostMessages;
	return ourHostMessages;
}

const PLR_MessageDesc* PLR_MessageTable::GetCommands(u32& aCountOut)
{
	aCountOut = ourNumCommands;
	return ourCommands;
}

// Compiling comes before walking, so a list with an unknown token returns false before the visitor
// has seen a single field. A visitor that stops midway also gives false, but by then it has
// handled the earlier fields. An empty list, or a null one, visits nothing and returns true.
bool PLR_MessageTable::WalkFields(const char* aFields, PLR_FieldVisitor& aVisitor)
{
	// Every row's program, compiled on first use (thread-safe); a field list
	// that is no row's is compiled for the call.
	static const std::unordered_map<const char*, Program> ourPrograms = [] {
		// Keyed by the address of the field string, not by its text, so a lookup hashes one
		// pointer. Rows with equal text may share an address; emplace then keeps the first
		// program, which is identical to the later one.
		std::unordered_map<const char*, Program> programs;
		for (const PLR_MessageDesc& row : ourHostMessages)
			programs.emplace(row.myFields, PrivMakeProgram(row.myFields));
		for (const PLR_MessageDesc& row : ourCommands)
			programs.emplace(row.myFields, PrivMakeProgram(row.myFields));
		return programs;
	}();
	// Passing a row's own myFields pointer finds the ready program. A copy of the same text at
	// another address misses the map and is compiled again, with the same result.
	const auto found = ourPrograms.find(aFields);
	if (found != ourPrograms.end())
		return found->second.myValidFlag && PrivRun(found->second.myTokens, 0, found->second.myTokens.size(), aVisitor);
	const Program program = PrivMakeProgram(aFields);
	return program.myValidFlag && PrivRun(program.myTokens, 0, program.myTokens.size(), aVisitor);
}
