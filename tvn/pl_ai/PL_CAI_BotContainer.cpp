/*
 * Owns the computer players of a match, steps them in Update, and keeps what they share: support
 * weapons, terrain data, zone regions, bridge measurements, posts and queued move orders. Create
 * puts up the one instance, PrivInit reads the definitions and unit types, and after a load the
 * saved bots are made again. The map data comes later, in PrivSetUpMap, because its resolutions
 * are named by a bot's AI file. Saving writes typed records which CreateDynamicMember sorts back
 * by type name; records that arrive before their target exists wait in members until it is built.
 * Update runs the bots first, then the move-order queue, then the periodic review.
 */
#include "PL_CAI_BotContainer.h"
#include "PL_CAI_MilitaryBrain.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_Map.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_PersistenceManager.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_PlayerInfo.h"
#include "PL_CAI_EnemyGroup.h"
#include "PL_CAI_HexText.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_SupportThing.h"
#include "PLCO_TeamDefinitions.h"
#include "PLCO_TeamPair.h"
#include "PLG_Game.h"
#include "PL_AIPlayer.h"
#include "PL_CAI_AI.h"
#include "PL_CAI_AIFileValues.h"
#include "PL_CAI_BaseTypeContainer.h"
#include "PL_CAI_BaseUnit.h"
#include "PL_CAI_Type.h"
#include "PL_CAI_BaseUnit_AnalyzerComponent.h"
#include "PL_CAI_CommanderAI.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_MapSampleGrid.h"
#include "PL_CAI_MilitaryBrain.h"
#include "PL_CAI_Platoon.h"
#include "PL_CAI_TerrainBuildingData.h"
#include "PL_CAI_TerrainData.h"
#include "QC_Debug.h"
#include "QC_Random.h"
#include "QF_Path.h"
#include "QI_Time.h"
#include "TVNO_DeploymentZoneManager.h"
#include "TVNO_GameSetup.h"
#include "TVNO_NavMeshManager.h"
#include "TVNO_SupportManager.h"
#include "TVNG_Bridge.h"
#include "TVNG_GameObject_DestroyableContainer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
	// These names are part of the save format: PersistDynamicMembers writes them and
	// CreateDynamicMember compares against them. With one changed, records saved under the old
	// name are refused as an unknown type.
	constexpr const char* locBotRecordType = "PL_AIPlayer";
	constexpr const char* locDestroyedBuildingType = "PL_CAI_DestroyedBuildings";
	constexpr const char* locMoveOrderType = "PL_CAI_UnitMoveOrders";
	constexpr const char* locBridgeStateType = "PL_CAI_BridgeState";
	constexpr const char* locPPDistanceType = "PL_CAI_PPDistance";
	constexpr const char* locBridgeReportType = "PL_CAI_BridgeReport";
	constexpr const char* locSharedPostType = "PL_CAI_SharedPost";
	constexpr const char* locZoneRegionsType = "PL_CAI_ZoneRegions";
	// No more shared posts are taken back from a save than this.
	constexpr size_t locMaxSharedPosts = 4096;
	// A name's place here is its index in myOrderTexts. The names are looked up in the AI
	// definition as spelt, so a corrected spelling would find nothing and leave that text empty,
	// without a log entry.
	constexpr const char* locOrderTextNames[PL_CAI_BotContainer::ourNumOrderTexts] = { "myArtilleryBarageText", "myAttackAreaText",
		"myDefendAreaText", "myAntiAirText", "myAttentionText", "myBackupText", "myTABarrageText", "myTAOtherText", "myDefaultText" };
	// The place of a name is its index in myActivePlatoonCounts; PrivReadAIDefinitionTexts walks
	// the four with a fixed count, so a further name needs both changed.
	constexpr const char* locPlatoonCountNames[4] = { "myActiveAIsNumberOfPlatoonsForFPM", "myActiveAIsNumberOfPlatoonsForToW",
		"myActiveAIsNumberOfPlatoonsForAssault", "myActiveAIsNumberOfPlatoonsForTeamDeathMatch" };
	constexpr u32 locMaxNameLength = 24;
	constexpr f32 locBotNearDistance = 60.0f;
	constexpr s32 locGridSide = PL_CAI_TerrainData::ourGridSide;
	constexpr f32 locPi = 3.1415927f;

	// The one clock for the review period and the move-order times. Both are compared with values
	// that come back from a save, so they have to stay on the same clock.
	f32 locBotGameTime()
	{
		return QI_Time::ourCurrentTime;
	}

	// A file of the data folder named by a game-data member; null (not
	// logged) when the name is unusable.
	Ice* locOpen(const char* aName)
	{
		char path[Ice::MAX_FILE_NAME + 1];
		// Null, empty and names that JoinConfined refuses end the same way, so callers may pass
		// the result of a silent member lookup straight in.
		if (!aName || !*aName || !QF_Path::JoinConfined("", aName, path, sizeof(path)))
			return nullptr;
		return Ice::Create(path);
	}
}

// ---------------------------------------------------------------------------
// Support weapons

std::vector<PL_CAI_SupportWeapon::Circle> PL_CAI_SupportWeapon::GetDangerCircles() const
{
	// A circle is an offset along the length of the target area followed by a radius. The length
	// alone picks the case; the width plays no part here.
	const f32 length = myTargetAreaLength;
	// Written as a negated comparison so that a length that is not a number also lands here.
	// Without a length the area is round, and the larger of scatter and blast radius covers it.
	if (!(length > 0.0f))
		return { Circle{ 0.0f, std::max(f32(myDeviationRadius), myLargestBlastRadius) } };
	// A short strip gets one circle whose radius is the full length: 40 long gives radius 40 at
	// offset 0.
	if (length < 61.0f)
		return { Circle{ 0.0f, length } };
	std::vector<Circle> circles;
	if (length < 151.0f)
	{
		// Three circles that touch end to end, since their centres lie two radii apart. A length
		// of 120 gives step 20, centres at 10, 50 and 90, and cover from -10 to 110.
		const f32 step = length / 6.0f;
		for (f32 k : { 0.5f, 2.5f, 4.5f })
			circles.push_back(Circle{ step * k, step });
		return circles;
	}
	// Seven touching circles, three steps of cover reaching back behind the offset 0 and more. A
	// length of 200 gives step 20, centres from -50 to 190, and cover from -70 to 210.
	const f32 step = length * 0.1f;
	for (f32 k : { -2.5f, -0.5f, 1.5f, 3.5f, 5.5f, 7.5f, 9.5f })
		circles.push_back(Circle{ step * k, step });
	return circles;
}

// Copies the figures of the support things into a flat table and rates how well their payloads
// cover the target area. A weapon without parasites still gets an entry, with no payloads.
void PL_CAI_BotContainer::PrivBuildSupportWeaponTable()
{
	// Emptied first, so a second call builds the table anew instead of doubling it. Pointers
	// handed out by FindSupportWeapon end here.
	mySupportWeapons.clear();
	const TVNO_SupportManager* support = TVNO_SupportManager::GetInstance();
	if (!support)
		return;
	for (s32 i = 0; i < support->GetCount(); ++i)
	{
		const PLCO_SupportThing* thing = support->GetSupportWeaponForIndex(u32(i));
		// Skipped gaps shift the later entries, so a position in this table is not the manager's
		// index; weapons are to be found by myId.
		if (!thing)
			continue;
		PL_CAI_SupportWeapon weapon;
		weapon.myId = thing->GetNameHash();
		weapon.myDeviationRadius = thing->GetDeviationRadius();
		weapon.myProjectileCount = thing->GetNumberOfProjectiles();
		weapon.myStartHeight = thing->GetStartHeight();
		weapon.mySpeed = thing->GetSpeed();
		weapon.myRateOfFire = thing->GetRateOfFire();
		weapon.myMarkerTimeToLive = thing->GetMarkerTimeToLive();
		weapon.myTargetAreaLength = thing->GetTargetAreaLength();
		weapon.myTargetAreaWidth = thing->GetTargetAreaWidth();
		weapon.myProjectileType = s32(thing->GetProjectileType());
		// The ground the projectiles are spread over: a rectangle when there is a length,
		// otherwise the circle of the deviation radius. A deviation of 10 gives about 314.
		const f32 area = weapon.myTargetAreaLength > 0.0f ? weapon.myTargetAreaLength * weapon.myTargetAreaWidth
														  : f32(weapon.myDeviationRadius) * f32(weapon.myDeviationRadius) * locPi;
		const Ice* parasites = thing->GetParasites();
		const u32 count = parasites ? Ice::GetNumMembers(parasites, true) : 0;
		for (u32 p = 0; p < count; ++p)
		{
			const Ice* parasite = Ice::GetMemberAtIndex(parasites, p);
			PL_CAI_SupportWeapon::Payload payload;
			if (Ice::IsType(parasite, "PP_BlastDamage"))
			{
				// Blast damage counts at three quarters and loses its fraction: 250 becomes 187.5
				// and is stored as 187.
				payload.myDamage = s32(Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myDamage", parasite) * 0.75f);
				payload.myRadius = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myBlastRadius", parasite);
				payload.myArmorPiercing = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myArmorPiercing", parasite);
				const f32 half = payload.myRadius / 2.0f;
				// The cap of 1 is on the share one projectile covers, not on the total, which can
				// pass 1. With blast radius 20 the half radius covers 314; on an area of 2000 that
				// is 0.157, and 8 projectiles give about 1.26. The floor of 0.1 keeps an area of
				// zero from dividing.
				weapon.myBlastEfficiency = f32(weapon.myProjectileCount) * std::min(1.0f, half * half * locPi / std::max(area, 0.1f));
				if (payload.myRadius > f32(weapon.myDeviationRadius))
					weapon.myLargestBlastRadius = payload.myRadius;
			}
			else if (Ice::IsType(parasite, "PP_DirectDamage"))
			{
				payload.myDamage = Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myDamage", parasite);
				payload.myArmorPiercing = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myArmorPiercing", parasite);
				// Here the cap is on the whole salvo, unlike the blast rating. Ten projectiles on
				// an area of 2000 give 120 / 2000 = 0.06.
				weapon.myDirectEfficiency = std::min(1.0f, f32(weapon.myProjectileCount) * 12.0f / std::max(area, 0.1f));
			}
			else if (Ice::IsType(parasite, "PP_UnitSpawner"))
				weapon.mySpawnedUnitType = Ice::GetMemberValue(parasite, "myUnitType", Ice::FAIL_SILENT);
			else if (Ice::IsType(parasite, "PP_Cloud"))
			{
				// The sign is turned round so that a loss of health reads as damage: a time to
				// live of 10 with a health change of -5 gives 50. A cloud that heals gets a
				// negative damage.
				payload.myDamage = -s32(Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myTimeToLive", parasite) *
										Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myHealthChange", parasite));
				payload.myRadius = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myRadius", parasite);
			}
			else
				continue;
			// A unit spawner sets nothing in the payload but still adds one with its default
			// values, so the number of payloads is not the number of damaging effects. Parasites
			// of other types were skipped above.
			weapon.myPayloads.push_back(payload);
		}
		mySupportWeapons.push_back(std::move(weapon));
	}
}

// Searches by name hash and gives null when there is no match. The pointer leads into the table
// and holds until PrivBuildSupportWeaponTable runs again.
const PL_CAI_SupportWeapon* PL_CAI_BotContainer::FindSupportWeapon(u32 anId) const
{
	for (const PL_CAI_SupportWeapon& weapon : mySupportWeapons)
	{
		if (weapon.myId == anId)
			return &weapon;
	}
	return nullptr;
}

// A plain search by id; null when nothing has it. The result points into the list, so a change of
// the list can leave it dangling.
const PL_CAI_TargetableObject* PL_CAI_BotContainer::FindTargetableObject(s32 anId) const
{
	for (const PL_CAI_TargetableObject& object : myTargetableObjects)
	{
		if (object.myId == anId)
			return &object;
	}
	return nullptr;
}

const PL_CAI_TargetablePosition* PL_CAI_BotContainer::FindTargetablePosition(s32 anId) const
{
	for (const PL_CAI_TargetablePosition& object : myTargetablePositions)
	{
		if (object.myId == anId)
			return &object;
	}
	return nullptr;
}

// Picks in two passes: first by counts, and when no object qualifies there, by the ratio of
// values. Null when the index is outside 0 to 2 or both passes find nothing.
const PL_CAI_TargetableObject* PL_CAI_BotContainer::ChooseTargetableObject(s32 anOwnIndex) const
{
	if (anOwnIndex < 0 || anOwnIndex > 2)
		return nullptr;
	// Index 0 is measured against 1; both 1 and 2 are measured against 0.
	const s32 other = anOwnIndex == 0 ? 1 : 0;
	const PL_CAI_TargetableObject* best = nullptr;
	for (const PL_CAI_TargetableObject& object : myTargetableObjects)
	{
		// An object must hold at least as many of the own side as of the other. With own against
		// other at 3 to 2 and 5 to 6, the first wins although 5 is the larger count. Equal counts
		// leave the earlier object in place.
		if (object.myFlag && object.myCounts[anOwnIndex] > 0 && object.myCounts[anOwnIndex] >= object.myCounts[other] &&
			(!best || object.myCounts[anOwnIndex] > best->myCounts[anOwnIndex]))
			best = &object;
	}
	if (best)
		return best;
	f32 bestRatio = 0.0f;
	for (const PL_CAI_TargetableObject& object : myTargetableObjects)
	{
		// The negated comparison also drops values that are not numbers. Equal values pass, so a
		// ratio of 1 is enough to be chosen.
		if (!object.myFlag || !(object.myValues[anOwnIndex] > 0.0f) || object.myValues[anOwnIndex] < object.myValues[other])
			continue;
		// The floor of 0.01 stands in for an opposing value of zero: 4 against 0 rates 400, which
		// beats 4 against 1.
		const f32 ratio = object.myValues[anOwnIndex] / std::max(object.myValues[other], 0.01f);
		if (!best || ratio > bestRatio)
		{
			best = &object;
			bestRatio = ratio;
		}
	}
	return best;
}

// ---------------------------------------------------------------------------
// Life

PL_CAI_BotContainer::PL_CAI_BotContainer(const Setup& aSetup)
	: myGame(aSetup.myGame)
	, myMission(aSetup.myMission)
	, myTeams(aSetup.myTeams)
	, myLastReviewTime(locBotGameTime())
	, mySkillLevel(aSetup.mySkillLevel)
{
	// The review's phase and its last factors go on after a load as they
	// would have.
	AddMemoryMember("myLastReviewTime", &myLastReviewTime);
	AddMemoryMember("myTeamFactors", &myTeamFactors);
	// The move orders' quota after a load is the one the match had.
	AddMemoryMember("myLastBotCreationTime", &myLastBotCreationTime);
	AddMemoryMember("myForceBridgeUpdateFlag", &myBridges.GetForceFlagMember());
	AddMemoryMember("myPeakPlatoonStrength", &myPeakPlatoonStrength);
	// Has to come after the registrations above, which tell it where the saved values go. Create
	// relies on the creation time being loaded by the time the constructor returns.
	LoadMembers();
}

// Gives the bots' slots back and takes down the global pointers, in an order that lets the bots
// end while those pointers still hold.
PL_CAI_BotContainer::~PL_CAI_BotContainer()
{
	for (const std::unique_ptr<PL_AIPlayer>& bot : myBots)
	{
		// Once detached, the game's player records are left alone, because the game may have ended
		// before this container.
		PLCO_PlayerInfo* record = myDetachedFlag ? nullptr : PrivRecord(bot->GetPlayerIndex());
		if (record)
			record->myReadyFlag = 0;
	}
	// Done by hand and not left to member destruction, so that ourInstance and the terrain data
	// are still there while the bots are destroyed.
	myBots.clear();
	if (ourInstance == this)
		ourInstance = nullptr;
	// myTerrain is freed after this body, and the global pointer to it would dangle. It is
	// compared first so that another owner's terrain data stays registered.
	if (myTerrain && PL_CAI_TerrainData::ourInstance == myTerrain.get())
		PL_CAI_TerrainData::ourInstance = nullptr;
}

// Replaces the running container with a new one. The old one goes first, so a failure leaves no
// container at all and not the former one.
PL_CAI_BotContainer* PL_CAI_BotContainer::Create(const Setup& aSetup)
{
	Destroy();
	if (!aSetup.myGame || !aSetup.myMission || !aSetup.myTeams)
	{
		QC_ERROR("PL_AIPlayerContainer::Create(): no game, match information or teams");
		return nullptr;
	}
	PL_CAI_BotContainer* container = new PL_CAI_BotContainer(aSetup);
	// Set before PrivInit, so that code called from there already finds the container.
	ourInstance = container;
	if (!container->PrivInit(aSetup))
	{
		// The destructor also takes ourInstance back to null.
		delete container;
		return nullptr;
	}
	if (PLCO_PersistenceManager::IsLoading())
	{
		// Making the saved bots again is no new creation for the quota.
		const f32 lastCreation = container->myLastBotCreationTime;
		container->PrivRecreateSavedBots();
		container->myLastBotCreationTime = lastCreation;
		// The loaded zones were given to their teams again: no news when the
		// saved regions had read them.
		TVNO_DeploymentZoneManager* zones = TVNO_DeploymentZoneManager::GetExisting();
		if (zones && container->myLoadedZonesReadFlag == 1)
			zones->ClearChanged();
	}
	return container;
}

void PL_CAI_BotContainer::Destroy()
{
	// Deleting a null pointer does nothing, so this can be called when there is no container, as
	// Create does at its start.
	delete dynamic_cast<PL_CAI_BotContainer*>(ourInstance);
	ourInstance = nullptr;
}

// Reads factions, AI definitions and unit types, then makes the bots the options ask for.
// Returning false makes Create throw the container away, so partly filled members need no clearing
// here.
bool PL_CAI_BotContainer::PrivInit(const Setup& aSetup)
{
	// The match's platoons and enemy groups are numbered from 0.
	PL_CAI_Platoon::ResetIdCounter();
	PL_CAI_EnemyGroup::ourNextId = 0;
	// A load keeps the saved options and bots.
	const bool loadingFlag = PLCO_PersistenceManager::IsLoading();
	// Set on a load as well, although the options themselves are then the saved ones; below it
	// decides whether the bot mode is written to the game settings.
	myHasBotOptionsFlag = aSetup.myBotOptions != nullptr;
	if (aSetup.myBotOptions && !loadingFlag)
		myBotOptions = *aSetup.myBotOptions;

	const Ice* stats = myMission->GetMissionStats();
	const char* first = Ice::GetMemberValue(stats, "myAllowedTeam1", Ice::FAIL_SILENT);
	const char* second = Ice::GetMemberValue(stats, "myAllowedTeam2", Ice::FAIL_SILENT);
	// Refused without a log entry, unlike the failures further down: a match that does not name
	// both teams gets no container.
	if (!first || !*first || !second || !*second)
		return false;
	PLCO_TeamPair factions;
	(void)PLCO_TeamDefinitions::ReadAllowedTeams(factions, stats, !myGame->IsSinglePlayer());
	myFactions[0] = factions.myFirstTeam;
	myFactions[1] = factions.mySecondTeam;

	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	// A missing directory or member becomes a null name, which locOpen turns into a null file, so
	// one check covers the three cases. The file is released when this method returns.
	IceOwner definitions(locOpen(directory ? Ice::GetMemberValue(directory->GetDataRoot(), "mySkirmishAIDefs", Ice::FAIL_SILENT) : nullptr));
	if (!definitions.Get())
	{
		QC_ERROR("PL_AIPlayerContainer::Init(): missing skirmish ai defs file");
		return false;
	}
	const Ice* list = Ice::GetMember(definitions, "myAIs", Ice::FAIL_SILENT);
	if (!list || Ice::GetNumMembers(list, true) == 0)
	{
		QC_ERROR("PL_AIPlayerContainer::Init(): invalid skirmish ai defs file");
		return false;
	}
	// The texts and platoon counts of the first definition serve for the whole match, whichever AI
	// file a bot uses.
	PrivReadAIDefinitionTexts(Ice::GetMemberAtIndex(list, 0));
	// No unit-type set is accepted and leaves myTypes null; a set whose types cannot be read is a
	// failure.
	if (const PLCO_UnitTypeSet* types = myGame->GetUnitTypes())
	{
		myTypes = PL_CAI_BaseTypeContainer::Create(*types);
		if (!myTypes)
		{
			QC_ERROR("PL_AIPlayerContainer::Init(): the AI unit types could not be made");
			return false;
		}
		// Once per container: the unit statistics every bot's fire-power
		// ratings rest on (they end with the types).
		PL_CAI_BaseUnit_AnalyzerComponent::Precalculate(*myTypes);
	}

	// On a load the bots come from the save instead, and Create makes them after this method has
	// succeeded.
	if (!loadingFlag && !ApplyBotOptions())
		return false;
	if (TVNO_GameSetup* settings = myMission->GetGameSettings(); settings && myHasBotOptionsFlag)
		settings->myBotMode = myBotOptions.myBotMode;
	PrivBuildSupportWeaponTable();
	myIsCampaignFlag = myGame->IsSinglePlayer();
	// Without this call the bridge list stays empty and RefreshBridgeDistances returns at once, so
	// a campaign match pays for no bridge measurements.
	if (!myIsCampaignFlag)
		SetupBridges();
	return true;
}

// Takes over what the definition holds and treats gaps as normal: a missing text becomes empty, a
// missing count keeps its default.
void PL_CAI_BotContainer::PrivReadAIDefinitionTexts(const Ice* aDefinition)
{
	for (u32 i = 0; i < ourNumOrderTexts; ++i)
	{
		const char16_t* text = Ice::GetMemberValueLocString(aDefinition, locOrderTextNames[i], Ice::FAIL_SILENT);
		myOrderTexts[i] = text ? text : u"";
	}
	for (u32 i = 0; i < 4; ++i)
	{
		const Ice* member = Ice::GetMember(aDefinition, locPlatoonCountNames[i], Ice::FAIL_SILENT);
		const s32 count = member ? Ice::GetValueInt(member) : 0;
		// Zero and negative counts are passed over as well, so the data cannot switch the platoons
		// of a mode off this way.
		if (count > 0)
			myActivePlatoonCounts[i] = count;
	}
}

// Makes the bots that CreateDynamicMember put aside. One that fails is logged and left out; the
// others are still made and the load goes on.
void PL_CAI_BotContainer::PrivRecreateSavedBots()
{
	const std::vector<SavedBot> saved = std::move(mySavedBots);
	// A vector that was moved from has no promised content, so it is emptied outright.
	mySavedBots.clear();
	for (const SavedBot& bot : saved)
	{
		// Slot 0 travels under its own id because the id 0 is refused on load; the other ids are
		// the slot numbers themselves.
		const u8 slot = u8(bot.myId == PL_AIPlayer::ourSlotZeroId ? 0 : bot.myId);
		if (!CreatePlayer(slot, bot.myTeam, bot.mySkillLevel, bot.myFile.c_str(), bot.myRole))
			QC_ERROR("PL_AIPlayerContainer::Create(): the saved bot of slot %u could not be made again", u32(slot));
	}
}

// Builds the sample grid, influence index and terrain data once for the whole match. The
// resolutions come from the constants file of the AI file given on the first call that succeeds;
// later bots share the result whatever their own file says.
bool PL_CAI_BotContainer::PrivSetUpMap(const Ice* anAIFile)
{
	// Doubles as the mark that the work is done, as it is set together with the grid and the
	// terrain data.
	if (myInfluenceIndex)
		return true;
	const char* constantsName = Ice::GetMemberValue(anAIFile, "ConstantsFile", Ice::FAIL_SILENT);
	IceOwner constantsFile(locOpen(constantsName));
	const Ice* constants = PL_CAI_FindValue(constantsFile.Get(), "Constants");
	const s32 influence = PL_CAI_IntValue(constants, "myInfluenceMapResolution");
	const s32 scout = PL_CAI_IntValue(constants, "myScoutMapResolution");
	const PLCO_Map* map = PLCO_Map::GetInstance();
	if (!map)
	{
		QC_ERROR("PL_AIPlayerContainer::CreatePlayer(): the match has no map for the AI's sample grid and terrain data");
		return false;
	}
	const f32 width = map->GetWorldSizeX();
	const f32 height = map->GetWorldSizeZ();
	std::unique_ptr<PL_CAI_MapSampleGrid> grid = PL_CAI_MapSampleGrid::Create(width, height);
	// The index is laid over the grid, so a failed grid leaves it null and the single check below
	// reports both.
	std::unique_ptr<PL_CAI_InfluenceCellIndex> index = grid ? PL_CAI_InfluenceCellIndex::Create(influence, *grid) : nullptr;
	if (!index)
	{
		QC_ERROR("PL_AIPlayerContainer::CreatePlayer(): no sample grid for the map (%f x %f) and influence resolution %d of '%s'", width, height,
			influence, constantsName ? constantsName : "");
		return false;
	}

	// The map names its analysis file: a path below the data folder, as the
	// data keeps file names with back slashes.
	const char* analysisFile = myMission->GetTerrainAnalysisFile();
	std::string analysisName = analysisFile ? analysisFile : "";
	std::replace(analysisName.begin(), analysisName.end(), '\\', '/');
	char cachePath[1024];
	char mapPath[1024];
	// Neither path is required. One that cannot be formed is passed on as null and the terrain
	// data is still asked for.
	const bool cacheFlag = !analysisName.empty() && PL_CAI_TerrainData::GetCachePath(analysisName.c_str(), cachePath, sizeof(cachePath));
	const bool mapFlag = !analysisName.empty() && QF_Path::JoinConfined(myMission->GetDataFolder(), analysisName.c_str(), mapPath, sizeof(mapPath));
	PL_CAI_TerrainBuildingData buildings;
	if (const TVNO_BuildingTypeSet* buildingTypes = myGame->GetBuildingTypes())
		(void)buildings.Load(*myMission, *buildingTypes);
	PL_CAI_TerrainSource source;
	source.myWidth = width;
	source.myHeight = height;
	source.myMaxX = width;
	source.myMaxZ = height;
	source.myMesh = TVNO_NavMeshManager::GetInstance();
	// Compared after the slashes were turned, so the exempt name is matched in its forward-slash
	// form.
	source.myExemptionFlag = analysisName == PL_CAI_TerrainData::ourExemptMapFile;
	std::copy(map->GetPlayableArea(), map->GetPlayableArea() + 4, source.myPlayableCells);
	buildings.FillSource(source);
	std::unique_ptr<PL_CAI_TerrainData> terrain(
		PL_CAI_TerrainData::Create(source, influence, scout, cacheFlag ? cachePath : nullptr, mapFlag ? mapPath : nullptr));
	if (!terrain)
	{
		QC_ERROR("PL_AIPlayerContainer::CreatePlayer(): no terrain data for the map with the resolutions %d and %d of '%s'", influence, scout,
			constantsName ? constantsName : "");
		return false;
	}
	// Nothing was stored before this point. An earlier return leaves myInfluenceIndex null, so the
	// next bot's creation can try again.
	mySampleGrid = std::move(grid);
	myInfluenceIndex = std::move(index);
	myTerrain = std::move(terrain);
	PL_CAI_TerrainData::ourInstance = myTerrain.get();
	// A loaded match's destroyed buildings leave the new terrain data again.
	for (s32 building : myDestroyedBuildings)
		myTerrain->OnBuildingDestroyed(building);
	// From here on the terrain data keeps the list of destroyed buildings, and saving reads it
	// from there.
	myDestroyedBuildings.clear();
	return true;
}

// ---------------------------------------------------------------------------
// The frame

bool PL_CAI_BotContainer::Update()
{
	// By index: a bot that leaves while the others step is gone from the
	// list, never a dangling entry.
	for (size_t i = 0; i < myBots.size(); ++i)
	{
		PL_AIPlayer* bot = myBots[i].get();
		if (!bot->GetAI())
			continue;
		// Comes before the step, so that the AI already acts on the points a load brought back.
		bot->TakeLoadedActionPoints();
		bot->GetAI()->Update();
		// A bot's error ends the frame at once: later bots, the move orders and the review are
		// left out, and the caller learns of it from the false.
		if (bot->HasError())
			return false;
	}
	// After the bots, so that orders they logged in this frame are already in the queue when it is
	// worked through.
	if (!myIsCampaignFlag)
		UpdateAIMoveOrders();
	// The time starts at the container's creation or comes from a save, so a new match has its
	// first review after one full period. The bots have stepped by now, which means the flags set
	// here are met in a later frame.
	if (locBotGameTime() - myLastReviewTime > ourReviewPeriod)
	{
		RequestReplanning();
		RequestPeakReports();
		myLastReviewTime = locBotGameTime();
		UpdateTeamFactors();
	}
	return true;
}

// Sets a flag and does no planning itself; the commander meets it in its own step. Bots without an
// AI, a commander or its data are passed over.
void PL_CAI_BotContainer::RequestReplanning()
{
	for (const std::unique_ptr<PL_AIPlayer>& bot : myBots)
	{
		PL_CAI_CommanderAI* commander = bot->GetAI() ? bot->GetAI()->GetCommander() : nullptr;
		if (commander && commander->GetData())
			commander->GetData()->myReplanningRequestFlag = true;
	}
}

void PL_CAI_BotContainer::RequestPeakReports()
{
	for (const std::unique_ptr<PL_AIPlayer>& bot : myBots)
	{
		PL_CAI_CommanderAI* commander = bot->GetAI() ? bot->GetAI()->GetCommander() : nullptr;
		if (commander && commander->GetData())
			commander->GetData()->myPeakReportRequestFlag = true;
	}
}

// The value can rise but not fall, and it is saved with the match. Zero, negative values and
// values that are not numbers leave it as it was.
void PL_CAI_BotContainer::RaisePeakPlatoonStrength(f32 aStrength)
{
	if (aStrength > 0.0f && aStrength > myPeakPlatoonStrength)
		myPeakPlatoonStrength = aStrength;
}

// Works out for both sides how many players there are per human. Two humans with three bots give 5
// / 2 = 2.5; a side without humans or without bots gets 1, which also keeps the division away from
// zero.
void PL_CAI_BotContainer::UpdateTeamFactors()
{
	s32 humans[2] = { 0, 0 };
	s32 bots[2] = { 0, 0 };
	for (u32 slot = 0; slot < ourNumSlots; ++slot)
	{
		const PLCO_PlayerInfo* record = PrivRecord(slot);
		if (!record || !record->myReadyFlag)
			continue;
		const s32 side = GetTeamIndex(record->myTeam);
		// The index 2 means neither team and would run past the two counters.
		if (side > 1)
			continue;
		// The extra test applies to humans alone; a ready bot counts without it.
		if (record->myPlayerType == PLCO_PlayerInfoTable::PLAYER_HUMAN && PrivIsCounted(*record))
			++humans[side];
		else if (record->myPlayerType == PLCO_PlayerInfoTable::PLAYER_AI)
			++bots[side];
	}
	for (s32 side = 0; side < 2; ++side)
		myTeamFactors[side] = humans[side] > 0 && bots[side] > 0 ? f32(humans[side] + bots[side]) / f32(humans[side]) : 1.0f;
}

// ---------------------------------------------------------------------------
// Queries

s32 PL_CAI_BotContainer::GetTeamIndex(s32 aTeam) const
{
	// Gives 0 or 1 for the two teams and 2 for anything else. Arrays with two entries need the 2
	// turned away first, as UpdateTeamFactors does.
	if (aTeam == myTeams->myFirstTeam)
		return 0;
	return aTeam == myTeams->mySecondTeam ? 1 : 2;
}

// The home position of the bot in the given slot. On failure both coordinates are overwritten with
// -1, so a caller cannot keep a default in them.
bool PL_CAI_BotContainer::GetBotPosition(s32 anAINumber, f32& anX, f32& aZ) const
{
	for (const std::unique_ptr<PL_AIPlayer>& bot : myBots)
	{
		if (s32(bot->GetPlayerIndex()) == anAINumber)
		{
			anX = bot->GetHomeX();
			aZ = bot->GetHomeZ();
			return true;
		}
	}
	anX = -1.0f;
	aZ = -1.0f;
	return false;
}

bool PL_CAI_BotContainer::IsBotNear(s32 aTeam, f32 anX, f32 aZ) const
{
	return std::any_of(myBots.begin(), myBots.end(), [&](const std::unique_ptr<PL_AIPlayer>& aBot) {
		// The distance is the sum of the two axis distances, not the straight line. Offsets of 35
		// and 30 add up to 65 and are not near, although the straight line is about 46. Exactly 60
		// is not near either.
		return aBot->IsTeam(aTeam) && std::fabs(anX - aBot->GetHomeX()) + std::fabs(aZ - aBot->GetHomeZ()) < locBotNearDistance;
	});
}

// Looks up a team's air-support report about one target and leaves other kinds of report aside.
// Without a report the outputs stay untouched, unlike in GetBotPosition.
bool PL_CAI_BotContainer::FindPositionReport(s32 aTeam, s32 aTargetId, f32& anX, f32& aZ, s32& aValue) const
{
	const PL_CAI_PositionReport* report = mySharedPosts.FindPositionReport(aTeam, PL_CAI_PositionReport::KIND_AIR_SUPPORT, aTargetId);
	if (!report)
		return false;
	anX = report->myPosition[0];
	aZ = report->myPosition[2];
	aValue = report->myReportedUnitId;
	return true;
}

bool PL_CAI_BotContainer::IsNearTeamDrop(s32 aTeamIndex, f32 anX, f32 aZ) const
{
	if (aTeamIndex != 0 && aTeamIndex != 1)
		return false;
	return IsBotNear(aTeamIndex == 0 ? myTeams->myFirstTeam : myTeams->mySecondTeam, anX, aZ);
}

// Computes the zone regions of both teams from the current terrain data. The bridge distances
// follow when that succeeds, with the bot of the given slot supplying the points to measure.
void PL_CAI_BotContainer::UpdateDeploymentRegions(u32 aBotSlot)
{
	TVNO_DeploymentZoneManager* zones = TVNO_DeploymentZoneManager::GetInstance();
	const PL_CAI_TerrainData* terrain = PL_CAI_TerrainData::ourInstance;
	if (!zones || !terrain || !zones->ComputeTeamZoneValues(*terrain, myZoneValues))
		return;
	RefreshBridgeDistances(aBotSlot);
}

void PL_CAI_BotContainer::RefreshTeamZoneValues(s32 aTeam)
{
	const auto bot = std::find_if(myBots.begin(), myBots.end(), [aTeam](const std::unique_ptr<PL_AIPlayer>& aBot) { return aBot->IsTeam(aTeam); });
	// Without a bot of that team the slot is one past the last. No bot has it, so the zone values
	// are still computed and the bridge distances are left as they are.
	UpdateDeploymentRegions(bot != myBots.end() ? (*bot)->GetPlayerIndex() : ourNumSlots);
}

// Tests whether the region under the position is among those listed for the team on that layer.
// Layers outside 0 to 3 and team indices other than 0 and 1 answer false.
bool PL_CAI_BotContainer::IsInDeploymentRegion(s32 aLayer, const QC_Vector3f& aPosition, s32 aTeamIndex) const
{
	if (aLayer < 0 || aLayer > 3 || aTeamIndex < 0 || aTeamIndex > 1)
		return false;
	const PL_CAI_TerrainData* terrain = PL_CAI_TerrainData::ourInstance;
	// Layer 3 is not read from the terrain: it has the single region 1, so there the position does
	// not matter. Without terrain data the other layers look for region 0.
	const s32 region = aLayer == 3 ? 1 : (terrain ? terrain->GetTerrainValue(aLayer, aPosition) : 0);
	const QC_GrowingArray<s16>& regions = myZoneValues.myIds[aTeamIndex][aLayer];
	return std::find(regions.begin(), regions.end(), region) != regions.end();
}

void PL_CAI_BotContainer::ResetOrderLists()
{
	// The shared position reports, status posts and claims go with the
	// missions the platoons give up.
	mySharedPosts.Clear(MissionPost::KEY_POSITION_REPORT);
	mySharedPosts.Clear(MissionPost::KEY_STATUS);
	mySharedPosts.Clear(MissionPost::KEY_CLAIM);
	for (const std::unique_ptr<PL_AIPlayer>& bot : myBots)
	{
		if (PL_CAI_CommanderAI* commander = bot->GetAI() ? bot->GetAI()->GetCommander() : nullptr)
			commander->ClearPlatoonMissions();
	}
}

// The bot of a slot, or null. The container keeps ownership, so the pointer must not be held past
// the bot's removal.
PL_AIPlayer* PL_CAI_BotContainer::GetBot(u32 aSlot) const
{
	for (const std::unique_ptr<PL_AIPlayer>& bot : myBots)
	{
		if (bot->GetPlayerIndex() == aSlot)
			return bot.get();
	}
	return nullptr;
}

bool PL_CAI_BotContainer::IsScriptDebugged(u32 aSlot) const
{
	return std::find(myScriptDebugList.begin(), myScriptDebugList.end(), s32(aSlot)) != myScriptDebugList.end();
}

// Keeps a slot from being listed twice, which RemoveScriptDebugged counts on: it takes out a
// single entry.
void PL_CAI_BotContainer::AddScriptDebugged(u32 aSlot)
{
	if (!IsScriptDebugged(aSlot))
		myScriptDebugList.push_back(s32(aSlot));
}

// Fills the gap with the last entry and shortens the list, so the order of the slots is not kept.
// A slot that is not listed changes nothing.
void PL_CAI_BotContainer::RemoveScriptDebugged(u32 aSlot)
{
	const auto found = std::find(myScriptDebugList.begin(), myScriptDebugList.end(), s32(aSlot));
	if (found == myScriptDebugList.end())
		return;
	*found = myScriptDebugList.back();
	myScriptDebugList.pop_back();
}

// ---------------------------------------------------------------------------
// The simulation's calls

void PL_CAI_BotContainer::SlotVacating(u32 aSlot)
{
	// The bot is disabled here but stays in the list; taking it out is left to SlotFreed.
	if (GetBot(aSlot))
	{
		QC_LOG("PL_AIPlayerContainer: the bot of slot %u is being removed from the match", aSlot);
		(void)DisableBot(aSlot);
	}
}

void PL_CAI_BotContainer::SlotFreed(u32 aSlot)
{
	(void)RemovePlayer(aSlot);
}

void PL_CAI_BotContainer::UnitGone(u16 aUnit)
{
	RemoveUnitMoveOrders(aUnit);
}

// Queued orders carry the slot of the player who gave them, so they must not outlive a change of
// owner.
void PL_CAI_BotContainer::UnitChangedOwner(u16 aUnit)
{
	RemoveUnitMoveOrders(aUnit);
}

// To be called while the bots still exist and before the game ends. The flag keeps the destructor
// from touching the game's player records.
void PL_CAI_BotContainer::DetachFromMatch()
{
	myDetachedFlag = true;
	// A bot deleted after the game sends no command to it.
	for (const std::unique_ptr<PL_AIPlayer>& bot : myBots)
	{
		if (PL_CAI_AI* ai = bot->GetAI())
			ai->GetWrapper().DetachFromGame();
	}
}

void PL_CAI_BotContainer::ConnectBotIfApplicable(u32 aSlot, s32 aPlayerType)
{
	// Only a human who left makes room for a bot; a bot that left was
	// kicked or failed.
	const PLCO_PlayerInfo* record = PrivRecord(aSlot);
	if (aPlayerType != PLCO_PlayerInfoTable::PLAYER_HUMAN || !record)
		return;
	(void)ConnectBotIfApplicable(record->myTeam, false);
}

// ---------------------------------------------------------------------------
// Persistence

bool PL_CAI_BotContainer::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	for (const std::unique_ptr<PL_AIPlayer>& bot : myBots)
	{
		PLCO_PersistentDynamicMember* record = aLump.PersistDynamicMember(locBotRecordType, bot->GetInstanceId());
		if (!record)
			return false;
		const PLCO_PlayerInfo* info = bot->GetPlayerInfo();
		record->AddStringParameter("myAIDefinitionFile", info ? info->myText.c_str() : "");
		record->AddIntParameter("myTeam", info ? info->myTeam : 0);
		record->AddUIntParameter("myRole", info ? info->myRoleId : 0);
		record->AddIntParameter("mySkillLevel", bot->GetSkillLevel());
	}
	// The buildings gone from the terrain data (those of a load not yet
	// applied while no bot has made it).
	std::vector<s32> destroyed = myDestroyedBuildings;
	// PrivSetUpMap empties the waiting list once it has applied it, so with terrain data present
	// the record has to come from there.
	if (myTerrain)
		destroyed.assign(myTerrain->GetDestroyedBuildings().begin(), myTerrain->GetDestroyedBuildings().end());
	for (size_t i = 0; i < destroyed.size(); ++i)
	{
		PLCO_PersistentDynamicMember* record = aLump.PersistDynamicMember(locDestroyedBuildingType, GetInstanceId() * 100 + u32(i));
		if (!record)
			return false;
		record->AddIntParameter("myBuildingId", destroyed[i]);
	}
	// The move orders: a restored order is never overdue, so its logged time
	// is written as such; it keeps the time before which it is not issued,
	// so that the loaded match issues it when the saved one would.
	const std::vector<PL_CAI_MoveOrder>& orders = myMoveOrders.GetOrders();
	for (size_t i = 0; i < orders.size(); ++i)
	{
		const PL_CAI_MoveOrder& order = orders[i];
		PLCO_PersistentDynamicMember* record = aLump.PersistDynamicMember(locMoveOrderType, GetInstanceId() * 100 + u32(i));
		if (!record)
			return false;
		record->AddIntParameter("myOwner", order.myOwnerSlot);
		record->AddIntParameter("myUnitId", order.myUnitId);
		record->AddIntParameter("myUnitSquadId", order.mySquadId);
		record->AddFloatParameter("myLoggedTimeStamp", PL_CAI_MoveOrderQueue::ourRestoredLoggedTime);
		record->AddFloatParameter("myX", order.myTarget.x);
		record->AddFloatParameter("myY", order.myTarget.y);
		record->AddFloatParameter("myZ", order.myTarget.z);
		record->AddFloatParameter("myHeading", order.myHeading);
		record->AddIntParameter("myQueueFlag", order.myQueueFlag ? 1 : 0);
		record->AddIntParameter("myMoveBackwardsFlag", order.myMoveBackwardsFlag ? 1 : 0);
		record->AddFloatParameter("myEarliestMoveTime", order.myEarliestMoveTime);
		record->AddFloatParameter("myMoveSpeed", order.myMoveSpeed);
	}
	u32 postIndex = 0;
	// CreateDynamicMember accepts the same range of keys. A new kind of shared post must lie
	// within it to be saved and loaded.
	for (s32 key = MissionPost::KEY_POSITION_REPORT; key <= MissionPost::KEY_CLAIM; ++key)
	{
		const PL_CAI_PostList* list = mySharedPosts.FindList(key);
		for (size_t i = 0; list && i < list->myPosts.size(); ++i)
		{
			// The counter runs on across the lists, so that posts with different keys do not share
			// a record id.
			PLCO_PersistentDynamicMember* record = aLump.PersistDynamicMember(locSharedPostType, GetInstanceId() * 100000 + postIndex++);
			if (!record)
				return false;
			record->AddIntParameter("myKey", key);
			record->AddStringParameter("myRecord", PL_CAI_MilitaryBrain::SharedPostText(list->myPosts[i]).c_str());
		}
	}
	if (!PrivPersistZoneRegions(aLump))
		return false;
	return PrivPersistBridges(aLump);
}

// Writes one record per team and layer, with the region ids as hex text: four digits for an id, so
// three ids make 12 characters.
bool PL_CAI_BotContainer::PrivPersistZoneRegions(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	const TVNO_DeploymentZoneManager* zones = TVNO_DeploymentZoneManager::GetExisting();
	// Tells whether the regions already reflect the zones. On a load Create clears the zone
	// manager's change mark only when this was 1.
	const bool readFlag = zones && !zones->IsChanged();
	for (s32 team = 0; team < TVNO_DeploymentZoneManager::NUM_TEAMS; ++team)
	{
		for (s32 layer = 0; layer < TVNO_DeploymentZoneManager::TerrainLayers::NUM_LAYERS; ++layer)
		{
			const QC_GrowingArray<s16>& ids = myZoneValues.myIds[team][layer];
			// The last part of the id packs team and layer: team 1, layer 2 gives 6, which
			// PrivRestoreZoneRegions splits again into 6 / 4 = 1 and 6 % 4 = 2. Both sides must
			// change together.
			PLCO_PersistentDynamicMember* record = aLump.PersistDynamicMember(locZoneRegionsType, GetInstanceId() * 100 + u32(team * 4 + layer));
			if (!record)
				return false;
			std::string text;
			PL_CAI_AppendHex(text, ids.GetData(), sizeof(s16) * size_t(ids.Count()));
			record->AddStringParameter("myIds", text.c_str());
			record->AddIntParameter("myZonesRead", readFlag ? 1 : 0);
		}
	}
	return true;
}

// Reads one team and layer back. The record is checked in full before the id list is resized, so a
// malformed length or flag leaves the list alone.
bool PL_CAI_BotContainer::PrivRestoreZoneRegions(const PLCO_PersistentDynamicMember& aMember)
{
	// Unsigned on purpose of the check below: an id smaller than the base wraps to a huge number
	// and fails the upper bound.
	const u32 index = aMember.GetKey() - GetInstanceId() * 100;
	const char* text = aMember.GetParameter("myIds");
	s32 readFlag = 0;
	const size_t length = text ? std::strlen(text) : 0;
	// Limits the text to ourMaxTerrainId ids, so that a damaged save cannot ask for an arbitrarily
	// large list.
	constexpr size_t maxLength = 2 * sizeof(s16) * size_t(PL_CAI_TerrainData::ourMaxTerrainId);
	if (index >= u32(TVNO_DeploymentZoneManager::NUM_TEAMS * TVNO_DeploymentZoneManager::TerrainLayers::NUM_LAYERS) || !text ||
		length % (2 * sizeof(s16)) != 0 || length > maxLength || !aMember.FindIntParameter("myZonesRead", readFlag) || (readFlag != 0 && readFlag != 1))
	{
		QC_ERROR("PL_AIPlayerContainer::CreateDynamicMember(): saved deployment regions %u name no team and layer or hold no id list", aMember.GetKey());
		return false;
	}
	QC_GrowingArray<s16>& ids = myZoneValues.myIds[index / 4][index % 4];
	const s32 count = s32(length / (2 * sizeof(s16)));
	if (!ids.SetSize(count) || !PL_CAI_ReadHex(text, ids.GetData(), sizeof(s16) * size_t(count)))
	{
		QC_ERROR("PL_AIPlayerContainer::CreateDynamicMember(): saved deployment regions %u hold no id list", aMember.GetKey());
		return false;
	}
	// The same flag is written into the records of one save, so it does not matter which is read
	// last.
	myLoadedZonesReadFlag = readFlag;
	return true;
}

bool PL_CAI_BotContainer::PrivPersistBridges(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	// The three kinds of record use the same ids; the type name keeps them apart.
	const u32 base = GetInstanceId() * 100;
	const std::vector<PL_CAI_Bridge>& bridges = myBridges.GetBridges();
	for (size_t i = 0; i < bridges.size(); ++i)
	{
		PLCO_PersistentDynamicMember* record = aLump.PersistDynamicMember(locBridgeStateType, base + u32(i));
		if (!record)
			return false;
		// The position is not saved, because SetupBridges adds the bridges from the map's objects
		// again and then puts the saved states on them.
		record->AddIntParameter("myPropId", bridges[i].myPropId);
		record->AddIntParameter("myState", bridges[i].myState);
	}
	const std::vector<PL_CAI_PPDistance>& distances = myBridges.GetPPDistances();
	for (size_t i = 0; i < distances.size(); ++i)
	{
		PLCO_PersistentDynamicMember* record = aLump.PersistDynamicMember(locPPDistanceType, base + u32(i));
		if (!record)
			return false;
		const PL_CAI_PPDistance& distance = distances[i];
		record->AddIntParameter("myPerimeterPointId", distance.myPerimeterPointId);
		record->AddFloatParameter("myCost0", distance.myCosts[0]);
		record->AddFloatParameter("myCost1", distance.myCosts[1]);
		record->AddFloatParameter("myChange0", distance.myChanges[0]);
		record->AddFloatParameter("myChange1", distance.myChanges[1]);
		record->AddIntParameter("myGrew0", distance.myGrewFlags[0] ? 1 : 0);
		record->AddIntParameter("myGrew1", distance.myGrewFlags[1] ? 1 : 0);
	}
	const std::vector<PL_CAI_BridgeReport>& reports = myBridges.GetBridgeReports();
	for (size_t i = 0; i < reports.size(); ++i)
	{
		PLCO_PersistentDynamicMember* record = aLump.PersistDynamicMember(locBridgeReportType, base + u32(i));
		if (!record)
			return false;
		const PL_CAI_BridgeReport& report = reports[i];
		record->AddIntParameter("myPropId", report.myPropId);
		record->AddFloatParameter("myShare0", report.myGrownShares[0]);
		record->AddFloatParameter("myShare1", report.myGrownShares[1]);
		record->AddFloatParameter("mySum0", report.myGrowthSums[0]);
		record->AddFloatParameter("mySum1", report.myGrowthSums[1]);
		record->AddIntParameter("myUnreachable0", report.myUnreachableCounts[0]);
		record->AddIntParameter("myUnreachable1", report.myUnreachableCounts[1]);
		record->AddIntParameter("myRepairable", report.myRepairableFlag ? 1 : 0);
	}
	return true;
}

// Sorts a saved record by type name. Some are applied at once; bots, destroyed buildings and
// bridge states are put aside, since what they belong to is not built yet. False refuses the
// record, with the cause logged here or by the helper for most types.
bool PL_CAI_BotContainer::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	const char* type = aMember.GetTypeName();
	if (std::strcmp(type, locBotRecordType) == 0)
	{
		// Instance ids 1 to 15 are the slots, 16 is slot 0.
		const u32 id = aMember.GetKey();
		const char* file = aMember.GetParameter("myAIDefinitionFile");
		s32 team = 0;
		if (id == 0 || id > PL_AIPlayer::ourSlotZeroId || !file || !*file || !aMember.FindIntParameter("myTeam", team))
		{
			QC_ERROR("PL_AIPlayerContainer::CreateDynamicMember(): a saved bot with the id %u, no AI definition file or no team is refused", id);
			return false;
		}
		// A second record with the same id would ask for two bots in one slot.
		if (std::any_of(mySavedBots.begin(), mySavedBots.end(), [id](const SavedBot& aBot) { return aBot.myId == id; }))
		{
			QC_ERROR("PL_AIPlayerContainer::CreateDynamicMember(): the bot %u is saved twice", id);
			return false;
		}
		const char* role = aMember.GetParameter("myRole");
		// The role is optional and becomes 0 when absent. It is parsed as unsigned because it was
		// written as such, so large values survive.
		mySavedBots.push_back(SavedBot{ id, file, team, role ? u32(std::strtoul(role, nullptr, 10)) : 0u, aMember.GetIntParameter("mySkillLevel") });
		return true;
	}
	if (std::strcmp(type, locDestroyedBuildingType) == 0)
	{
		// Held back until PrivSetUpMap has made the terrain data.
		myDestroyedBuildings.push_back(aMember.GetIntParameter("myBuildingId"));
		return true;
	}
	if (std::strcmp(type, locMoveOrderType) == 0)
		return PrivRestoreMoveOrder(aMember);
	if (std::strcmp(type, locZoneRegionsType) == 0)
		return PrivRestoreZoneRegions(aMember);
	if (std::strcmp(type, locBridgeStateType) == 0 || std::strcmp(type, locPPDistanceType) == 0 || std::strcmp(type, locBridgeReportType) == 0)
		return PrivRestoreBridgeRecord(aMember);
	if (std::strcmp(type, locSharedPostType) == 0)
	{
		MissionPost post(aMember.GetIntParameter("myKey"));
		// The key is tested before GetOrCreateList, so a record with a foreign key does not add a
		// list.
		PL_CAI_PostList* list = post.myKey >= MissionPost::KEY_POSITION_REPORT && post.myKey <= MissionPost::KEY_CLAIM ? &mySharedPosts.GetOrCreateList(post.myKey) : nullptr;
		// The size is tested before the text is parsed, so a full list turns further records away
		// without reading them.
		if (!list || list->myPosts.size() >= locMaxSharedPosts || !PL_CAI_MilitaryBrain::TakeSharedPost(aMember.GetParameter("myRecord"), post))
		{
			QC_ERROR("PL_AIPlayerContainer::CreateDynamicMember(): shared post %u names key %d, overfills its list or holds no usable record", aMember.GetKey(),
				post.myKey);
			return false;
		}
		list->myPosts.push_back(post);
		return true;
	}
	QC_ERROR("PL_AIPlayerContainer::CreateDynamicMember(): unknown record type '%s'", type);
	return false;
}

// Rebuilds one queued order. Apart from the earliest move time, a missing value refuses the record
// rather than sending a unit to a half-read target.
bool PL_CAI_BotContainer::PrivRestoreMoveOrder(const PLCO_PersistentDynamicMember& aMember)
{
	s32 owner = -1;
	s32 unit = -1;
	s32 squad = 0;
	s32 queueFlag = 0;
	s32 backwardsFlag = 0;
	PL_CAI_MoveOrder order;
	// The owner starts at -1, so an absent one shows up as slot -1 in the log. Its range is
	// checked here, before it is narrowed to s8 below.
	if (!aMember.FindIntParameter("myOwner", owner) || !aMember.FindIntParameter("myUnitId", unit) || !aMember.FindIntParameter("myUnitSquadId", squad) ||
		!aMember.FindFloatParameter("myX", order.myTarget.x) || !aMember.FindFloatParameter("myY", order.myTarget.y) ||
		!aMember.FindFloatParameter("myZ", order.myTarget.z) || !aMember.FindFloatParameter("myHeading", order.myHeading) ||
		!aMember.FindIntParameter("myQueueFlag", queueFlag) || !aMember.FindIntParameter("myMoveBackwardsFlag", backwardsFlag) ||
		!aMember.FindFloatParameter("myMoveSpeed", order.myMoveSpeed) || owner < 0 || owner >= s32(ourNumSlots))
	{
		QC_ERROR("PL_AIPlayerContainer::CreateDynamicMember(): a saved move order lacks a value or names slot %d", owner);
		return false;
	}
	order.myOwnerSlot = s8(owner);
	order.myUnitId = unit;
	order.mySquadId = squad;
	order.myQueueFlag = queueFlag != 0;
	order.myMoveBackwardsFlag = backwardsFlag != 0;
	// A record without the time (or with -1) is due at once.
	f32 earliest = -1.0f;
	order.myEarliestMoveTime = aMember.FindFloatParameter("myEarliestMoveTime", earliest) ? earliest : -1.0f;
	return myMoveOrders.Restore(order);
}

// Handles the three bridge record types; CreateDynamicMember sends no others, so whatever passes
// the first two tests is a report.
bool PL_CAI_BotContainer::PrivRestoreBridgeRecord(const PLCO_PersistentDynamicMember& aMember)
{
	const char* type = aMember.GetTypeName();
	if (std::strcmp(type, locBridgeStateType) == 0)
	{
		s32 prop = 0;
		s32 state = 0;
		// Checked here because the pair is applied later, in SetupBridges, where the result of
		// restoring it is ignored.
		if (!aMember.FindIntParameter("myPropId", prop) || !aMember.FindIntParameter("myState", state) || (state != 0 && state != 1))
		{
			QC_ERROR("PL_AIPlayerContainer::CreateDynamicMember(): a saved bridge lacks its id or has the state %d", state);
			return false;
		}
		mySavedBridgeStates.emplace_back(prop, state);
		return true;
	}
	s32 flags[2] = {0, 0};
	if (std::strcmp(type, locPPDistanceType) == 0)
	{
		PL_CAI_PPDistance distance;
		if (!aMember.FindIntParameter("myPerimeterPointId", distance.myPerimeterPointId) || !aMember.FindFloatParameter("myCost0", distance.myCosts[0]) ||
			!aMember.FindFloatParameter("myCost1", distance.myCosts[1]) || !aMember.FindFloatParameter("myChange0", distance.myChanges[0]) ||
			!aMember.FindFloatParameter("myChange1", distance.myChanges[1]) || !aMember.FindIntParameter("myGrew0", flags[0]) ||
			!aMember.FindIntParameter("myGrew1", flags[1]))
		{
			QC_ERROR("PL_AIPlayerContainer::CreateDynamicMember(): a saved perimeter-point distance lacks a value");
			return false;
		}
		distance.myGrewFlags[0] = flags[0] != 0;
		distance.myGrewFlags[1] = flags[1] != 0;
		// Goes straight into the tracker, unlike the bridge states, which have to wait until the
		// bridges themselves are added.
		myBridges.RestorePPDistance(distance);
		return true;
	}
	PL_CAI_BridgeReport report;
	s32 repairable = 0;
	if (!aMember.FindIntParameter("myPropId", report.myPropId) || !aMember.FindFloatParameter("myShare0", report.myGrownShares[0]) ||
		!aMember.FindFloatParameter("myShare1", report.myGrownShares[1]) || !aMember.FindFloatParameter("mySum0", report.myGrowthSums[0]) ||
		!aMember.FindFloatParameter("mySum1", report.myGrowthSums[1]) || !aMember.FindIntParameter("myUnreachable0", report.myUnreachableCounts[0]) ||
		!aMember.FindIntParameter("myUnreachable1", report.myUnreachableCounts[1]) || !aMember.FindIntParameter("myRepairable", repairable))
	{
		QC_ERROR("PL_AIPlayerContainer::CreateDynamicMember(): a saved bridge report lacks a value");
		return false;
	}
	report.myRepairableFlag = repairable != 0;
	myBridges.RestoreBridgeReport(report);
	return true;
}

// ---------------------------------------------------------------------------
// Move orders

namespace
{
	// The game's side of the move-order queue: its command interface, and
	// a slot's player while it is not leaving.
	class locIssuer final : public PL_CAI_MoveOrderQueue::Issuer
	{
	public:
		// Borrows the game; the object lives for one pass of UpdateAIMoveOrders and must not be
		// kept beyond it.
		explicit locIssuer(PLG_Game& aGame) : myGame(aGame) {}
		PLCO_IGame& GetCommands() override { return myGame; }
		PLCO_IPlayer* GetOwner(s32 aSlot) override
		{
			const PLG_PlayerContainer& players = myGame.GetPlayers();
			// The range is tested first because the later calls take the slot as an index. A
			// player about to leave counts as absent, so no order is given in that name.
			if (aSlot < 0 || u32(aSlot) >= PL_CAI_BotContainer::ourNumSlots || !players.IsPresent(u32(aSlot)) || players.IsLeavePending(u32(aSlot)))
				return nullptr;
			return players.GetSlot(u32(aSlot))->myPlayer;
		}

	private:
		PLG_Game& myGame;
	};
}

s32 PL_CAI_BotContainer::PrivOwnerSlot(const PLCO_IPlayer* anOwner) const
{
	// A null giver is mapped to one past the last slot and so takes the same error path as a
	// stranger to the match.
	const u32 slot = anOwner ? myGame->GetPlayers().FindSlot(anOwner) : ourNumSlots;
	if (slot >= ourNumSlots)
	{
		QC_ERROR("PL_AIPlayerContainer::LogMoveOrder(): the giver of a move order is no player of the match; the order is dropped");
		return -1;
	}
	return s32(slot);
}

// Takes down the few values the queue needs from a unit. A unit without a type gets the speed 0.
PL_CAI_MoveOrderUnit PL_CAI_BotContainer::MoveOrderUnitOf(const PL_CAI_BaseUnit& aUnit)
{
	PL_CAI_MoveOrderUnit unit;
	unit.myId = aUnit.myId;
	unit.mySquadId = aUnit.mySquadId;
	unit.myPosition = aUnit.myPosition;
	unit.mySpeed = aUnit.myType ? aUnit.myType->mySpeed : 0.0f;
	return unit;
}

void PL_CAI_BotContainer::LogGroupMove(const std::vector<const PL_CAI_BaseUnit*>& someUnits, const std::vector<QC_Vector3f>& someTargets, bool aQueueFlag,
	bool aMoveBackwardsFlag, const PLCO_IPlayer* anOwner, f32 anEarliestMoveTime, f32 aHeading)
{
	// Units and targets belong together by index. With unequal lists the pairing cannot be known,
	// so the whole group is dropped.
	if (someUnits.size() != someTargets.size())
	{
		QC_ERROR("PL_AIPlayerContainer::LogGroupMove(): %u units and %u targets; nothing is logged", u32(someUnits.size()), u32(someTargets.size()));
		return;
	}
	std::vector<PL_CAI_MoveOrderUnit> units;
	std::vector<QC_Vector3f> targets;
	for (size_t i = 0; i < someUnits.size(); ++i)
	{
		// A null unit drops out together with its target, which keeps the pairs aligned: units A,
		// null, C with targets 1, 2, 3 become A to 1 and C to 3.
		if (!someUnits[i])
			continue;
		units.push_back(MoveOrderUnitOf(*someUnits[i]));
		targets.push_back(someTargets[i]);
	}
	LogGroupMove(units.data(), targets.data(), s32(units.size()), aQueueFlag, aMoveBackwardsFlag, anOwner, anEarliestMoveTime, aHeading);
}

// The common end of both overloads. An empty group returns quietly, before the giver is looked up;
// an unknown giver loses the whole group, with a log entry.
void PL_CAI_BotContainer::LogGroupMove(const PL_CAI_MoveOrderUnit* someUnits, const QC_Vector3f* someTargets, s32 aCount, bool aQueueFlag,
	bool aMoveBackwardsFlag, const PLCO_IPlayer* anOwner, f32 anEarliestMoveTime, f32 aHeading)
{
	if (aCount <= 0)
		return;
	const s32 slot = PrivOwnerSlot(anOwner);
	if (slot >= 0)
		myMoveOrders.LogGroupMove(someUnits, someTargets, aCount, aQueueFlag, aMoveBackwardsFlag, slot, anEarliestMoveTime, aHeading, locBotGameTime());
}

void PL_CAI_BotContainer::RemoveUnitMoveOrders(u16 aUnitId)
{
	myMoveOrders.RemoveUnitMoveOrders(aUnitId);
}

void PL_CAI_BotContainer::UpdateAIMoveOrders()
{
	locIssuer issuer(*myGame);
	// The queue also gets the time of the last bot creation for its quota; Create puts the saved
	// value back after a load, so remade bots do not shift it.
	myMoveOrders.UpdateAIMoveOrders(issuer, locBotGameTime(), myLastBotCreationTime);
}

// ---------------------------------------------------------------------------
// Bridges

void PL_CAI_BotContainer::SetupBridges()
{
	// The game made its destroyable objects from the map's prop instances
	// in map order; a bridge is one whose type kills the path when it falls
	// and can be repaired.
	const TVNG_GameObject_DestroyableContainer* destroyables = myGame->GetDestroyables();
	if (!destroyables)
		return;
	for (s32 i = 0; i < destroyables->Count(); ++i)
	{
		// Objects that are not bridges give null and are skipped. The object id serves as the prop
		// id that saved states and reports refer to.
		const TVNG_Bridge* bridge = dynamic_cast<const TVNG_Bridge*>(destroyables->GetObject(i));
		if (!bridge)
			continue;
		const QC_Vector3f* position = bridge->GetPosition();
		myBridges.AddBridge(s32(bridge->GetObjectId()), position ? *position : QC_Vector3f());
	}
	// A load goes on with the states the bots last measured.
	for (const auto& [prop, state] : mySavedBridgeStates)
		(void)myBridges.RestoreBridgeState(prop, state);
	// Used up: a further call must not lay old states over what has been measured since.
	mySavedBridgeStates.clear();
}

// Collects the perimeter points of the bot's visible zones, the places path costs are measured
// for. A bot without an AI gives an empty list.
std::vector<PL_CAI_MeasuredPoint> PL_CAI_BotContainer::PrivMeasuredPoints(const PL_AIPlayer& aBot)
{
	std::vector<PL_CAI_MeasuredPoint> points;
	const PL_CAI_AI* ai = aBot.GetAI();
	if (!ai)
		return points;
	for (const std::unique_ptr<PL_CAI_Zone>& zone : ai->GetZones())
	{
		if (zone->myIsHiddenFlag)
			continue;
		for (const PL_CAI_PerimeterPoint& point : zone->myPerimeterPoints)
			points.push_back(PL_CAI_MeasuredPoint{point.myId, point.myPosition});
	}
	return points;
}

void PL_CAI_BotContainer::ReportBridgeState(s32 aPropId, s32 aState, const PL_AIPlayer& aBot)
{
	// Made for each call and not kept, so that it works with the terrain data and navigation mesh
	// of the moment.
	PL_CAI_PathCostMeasure measure(PL_CAI_TerrainData::ourInstance, TVNO_NavMeshManager::GetInstance());
	myBridges.ReportBridgeState(aPropId, aState, PrivMeasuredPoints(aBot), measure);
}

// Measures the path costs again from one bot's points without a change of bridge state. With no
// bridges or no bot in the slot nothing happens, which RefreshTeamZoneValues relies on.
void PL_CAI_BotContainer::RefreshBridgeDistances(u32 aBotSlot)
{
	const PL_AIPlayer* bot = GetBot(aBotSlot);
	if (myBridges.GetBridges().empty() || !bot)
		return;
	PL_CAI_PathCostMeasure measure(PL_CAI_TerrainData::ourInstance, TVNO_NavMeshManager::GetInstance());
	myBridges.RefreshBridgeDistances(PrivMeasuredPoints(*bot), measure);
}
