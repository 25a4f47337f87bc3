/*
 * Carries one drop from pending to delivered or cancelled. Init reads the delays and, outside a
 * load, resets the state; Update then polls the clock and calls Spawn once mySpawnTime has passed,
 * SpawnNow skips that wait, and Cancel ends the drop with a refund. These steps meet in
 * myIsSpawningFlag, which Spawn and Cancel clear. Plain members are saved through the
 * constructor's registrations, payload entries through the two dynamic-member methods. The owner's
 * player may be null, so it is fetched through PrivOwnerPlayer and tested before use.
 */
#include "PLG_Spawner.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_IPlayer.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeSet.h"
#include "PLG_Game.h"
#include "PLG_Player.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "TVNG_Python.h"

#include <cmath>
#include <cstring>

namespace
{
	const char* const locPayloadMember = "PLG_Spawner::myPayload";
	// The map middle the drops come towards, and the script player's drop.
	constexpr f32 locMiddle = 768.0f;
	const f32 locScriptSpawnPosition[3] = { 750.0f, 20.0f, 750.0f };
	// The action a finished drop reports for its owner.
	constexpr u32 locUnitsDeployedAction = 5;

	// A missing directory, data root or "Dropship" node gives 0 instead of an error, so callers
	// need no check of their own.
	f32 locDropshipValue(const char* aMember)
	{
		const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
		const Ice* root = directory ? directory->GetDataRoot() : nullptr;
		const Ice* dropship = root ? Ice::GetMember(root, "Dropship", Ice::FAIL_SILENT) : nullptr;
		return dropship ? Ice::GetMemberValueFloat(Ice::FAIL_SILENT, aMember, dropship) : 0.0f;
	}
}

PLG_Spawner::PLG_Spawner(u32 anId, PLG_Player* anOwner, const PLCO_UnitTypeSet* aUnitTypes, bool aCostDisabledFlag,
	s32 aScriptKey, bool anInvulnerableFlag, bool aScriptFlag)
	: PLCO_Persistent<PLG_Spawner>(anId)
	, myUnitTypes(aUnitTypes)
	, myPythonKey(aScriptKey)
	, myOwner(anOwner)
	, myCostDisabledFlag(aCostDisabledFlag ? 1 : 0)
	, mySpawnsInvulnerableFlag(anInvulnerableFlag)
	, mySpawnSource(aScriptFlag ? SOURCE_SCRIPT : SOURCE_PLAYER)
{
	myPayload.Init(15, 15);
	myNextSpawnAvailableTime = QI_Time::ourCurrentTime;
	// Registration follows the starting values and precedes LoadMembers, so a load can overwrite
	// the defaults. Points on the game clock are registered as time members; the delays are
	// durations and go in as plain memory.
	AddTimeMember("myNextSpawnAvailableTime", &myNextSpawnAvailableTime);
	AddMemoryMember("mySpawnPosition", &mySpawnPosition);
	AddMemoryMember("mySpawnDirection", &mySpawnDirection);
	AddMemoryMember("myRallyPointDiff", &myRallyPointDiff);
	AddTimeMember("mySpawnTime", &mySpawnTime);
	AddMemoryMember("myDelayAfterSpawn", &myDelayAfterSpawn);
	AddMemoryMember("myDelayBeforeSpawn", &myDelayBeforeSpawn);
	AddMemoryMember("myLastCost", &myLastCost);
	AddMemoryMember("myIsSpawningFlag", &myIsSpawningFlag);
	AddMemoryMember("myIsEnabledFlag", &myIsEnabledFlag);
	AddMemoryMember("myCostDisabledFlag", &myCostDisabledFlag);
	AddMemoryMember("myIsDirectionSetFlag", &myIsDirectionSetFlag);
	AddMemoryMember("myTeam", &myTeam);
	AddMemoryMember("mySpawnSource", &mySpawnSource);
	AddMemoryMember("myPythonKey", &myPythonKey);
	(void)LoadMembers();
}

PLG_Spawner::~PLG_Spawner() = default;

void PLG_Spawner::PrivReadDelays()
{
	myDelayAfterSpawn = locDropshipValue("myDelayAfterSpawn");
	myDelayBeforeSpawn = locDropshipValue("myDelayBeforeSpawn");
}

void PLG_Spawner::Init()
{
	// Read before the load test below, so the delays come from the current data even when a save
	// held other values.
	PrivReadDelays();
	const TVNG_Python* script = TVNG_Python::ourInstance;
	// Reset would empty a restored payload and forget its pending time, so a loaded spawner keeps
	// its state.
	if (PLCO_PersistenceManager::IsLoading() || (script && script->IsLoadedFromSave()))
		return;
	Reset();
	const PLCO_IPlayer* owner = PrivOwnerPlayer();
	if (owner && owner->GetPlayerIndex() == 255)
		SetSpawnPosition(locScriptSpawnPosition[0], locScriptSpawnPosition[1], locScriptSpawnPosition[2]);
}

void PLG_Spawner::Reset()
{
	myLastCost = 0;
	// Update and ReportToPlayer take a time of 0 or less as no drop scheduled.
	mySpawnTime = -1.0f;
	myIsSpawningFlag = 0;
	myNextSpawnAvailableTime = QI_Time::ourCurrentTime;
	PrivReadDelays();
	myPayload.SetSize(0);
}

void PLG_Spawner::SetSpawnPosition(f32 aX, f32 aY, f32 aZ)
{
	mySpawnPosition[0] = aX;
	mySpawnPosition[1] = aY;
	mySpawnPosition[2] = aZ;
	// An offset chosen for the old position is not carried over to the new one.
	myRallyPointDiff[0] = myRallyPointDiff[1] = myRallyPointDiff[2] = 0.0f;
}

bool PLG_Spawner::IsAvailable() const
{
	return !myIsSpawningFlag && QI_Time::ourCurrentTime >= myNextSpawnAvailableTime && myIsEnabledFlag;
}

bool PLG_Spawner::Update()
{
	// The comparison is strict: with mySpawnTime at 40.0, a frame at exactly 40.0 still waits and
	// the next later one delivers.
	if (mySpawnTime > 0.0f && QI_Time::ourCurrentTime > mySpawnTime && myIsSpawningFlag)
	{
		// Cleared here because Spawn resets only the flag, not the time.
		mySpawnTime = -1.0f;
		(void)Spawn();
	}
	return true;
}

bool PLG_Spawner::SpawnNow()
{
	if (!myIsSpawningFlag)
		return false;
	// Time 0 has already passed, so IsAvailable no longer waits on the clock once Spawn has
	// cleared the flag.
	myNextSpawnAvailableTime = 0.0f;
	mySpawnTime = -1.0f;
	(void)Spawn();
	return true;
}

// Tests neither the flag nor the time; Update and SpawnNow do that before calling. An empty
// payload still reports the action and ends the pending state.
bool PLG_Spawner::Spawn()
{
	PLCO_IPlayer* owner = PrivOwnerPlayer();
	if (owner && myPayload.Count() > 0)
		(void)owner->SpawnerSpawning();
	// The unit container has no free unit ids yet, so no creation is tried:
	// every entry fails and its cost goes back to the owner.
	while (myPayload.Count() > 0)
	{
		const PLCO_UnitType* type = myPayload[0];
		QC_ERROR("PLG_Spawner::Spawn(): failed to spawn unit of type %d", type ? type->GetIndex() : -1);
		if (owner && type)
			(void)owner->AddApRegrowth(PrivCostOf(*type));
		// The last entry fills the front slot and the end is cut off, so nothing is shifted but
		// the order changes: A, B, C is handled as A, C, B.
		myPayload[0] = myPayload[myPayload.Count() - 1];
		myPayload.RemoveAtIndex(myPayload.Count() - 1);
	}
	if (PLG_Game* game = PLG_Game::GetCurrent(); game && owner)
		(void)game->PlayerAction(owner, locUnitsDeployedAction);
	myIsSpawningFlag = 0;
	return true;
}

void PLG_Spawner::Cancel()
{
	if (!myIsSpawningFlag)
		return;
	PLCO_IPlayer* owner = PrivOwnerPlayer();
	// The refund is the sum kept in myLastCost, not a new pricing of the payload, and it is zeroed
	// afterwards so that it cannot be paid twice.
	if (!myCostDisabledFlag && owner)
		(void)owner->ChangeAP(myLastCost);
	myLastCost = 0;
	myIsSpawningFlag = 0;
}

bool PLG_Spawner::ReportToPlayer(PLCO_IPlayer& aPlayer) const
{
	const f32 now = QI_Time::ourCurrentTime;
	if (!(mySpawnTime > 0.0f && mySpawnTime > now))
		return true;
	f32 direction[3];
	GetSpawnDirection(direction);
	u32 types[15];
	// The count is capped to fit the fixed array: of 18 entries the first 15 are told. A null
	// entry is sent as type 0. The player gets the time left, not the clock time: a drop due at
	// 40.0 and reported at 31.5 sends 8.5.
	const u32 count = static_cast<u32>(myPayload.Count() < 15 ? myPayload.Count() : 15);
	for (u32 i = 0; i < count; ++i)
		types[i] = myPayload[static_cast<s32>(i)] ? static_cast<u32>(myPayload[static_cast<s32>(i)]->GetIndex()) : 0u;
	(void)aPlayer.SpawnerDeployed(PrivOwnerSlot(), myTeam, mySpawnPosition[0], mySpawnPosition[1], mySpawnPosition[2],
		direction[0], direction[1], direction[2], count, types, mySpawnTime - now, 0);
	return true;
}

void PLG_Spawner::GetSpawnDirection(f32 aDirection[3]) const
{
	if (myIsDirectionSetFlag)
	{
		for (u32 i = 0; i < 3; ++i)
			aDirection[i] = mySpawnDirection[i];
		return;
	}
	// Height plays no part. From (750, 20, 750) both differences are 18 and the length is about
	// 25.46, which gives roughly (0.707, 0, 0.707). The length tests below avoid a division by
	// zero at the middle.
	const f32 x = locMiddle - mySpawnPosition[0];
	const f32 z = locMiddle - mySpawnPosition[2];
	const f32 length = std::sqrt(x * x + z * z);
	aDirection[0] = length > 0.0f ? x / length : 0.0f;
	aDirection[1] = 0.0f;
	aDirection[2] = length > 0.0f ? z / length : 0.0f;
}

s32 PLG_Spawner::PrivCostOf(const PLCO_UnitType& aType) const
{
	const PLCO_IPlayer* owner = PrivOwnerPlayer();
	const PLCO_PlayerInfo* info = owner ? owner->GetPlayerInfo() : nullptr;
	// Without an owner or player info the cost is that of role 0.
	return aType.GetCostForRole(info ? info->myRoleId : 0);
}

PLCO_IPlayer* PLG_Spawner::PrivOwnerPlayer() const
{
	return myOwner ? myOwner->myPlayer : nullptr;
}

u8 PLG_Spawner::PrivOwnerSlot() const
{
	const PLCO_IPlayer* owner = PrivOwnerPlayer();
	return owner ? owner->GetPlayerIndex() : 255;
}

bool PLG_Spawner::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	for (s32 i = 0; i < myPayload.Count(); ++i)
	{
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locPayloadMember, static_cast<u32>(i + 1));
		if (!member)
			return false;
		// A null entry is written as -1, keeping the keys without gaps.
		member->AddIntParameter("unitType", myPayload[i] ? myPayload[i]->GetIndex() : -1);
	}
	return true;
}

// False means only that the member is of another kind. An entry whose type is not found is logged
// and dropped but still answers true, so it does not count as a failure.
bool PLG_Spawner::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	if (std::strcmp(aMember.GetTypeName(), locPayloadMember) != 0)
		return false;
	const PLCO_UnitType* type = myUnitTypes ? myUnitTypes->GetUnitTypeByIndex(aMember.GetIntParameter("unitType")) : nullptr;
	if (!type)
	{
		QC_ERROR("PLG_Spawner: a saved payload entry names no unit type (%d)", aMember.GetIntParameter("unitType"));
		return true;
	}
	myPayload.Add(type);
	return true;
}
