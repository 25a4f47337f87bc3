/*
 * Times a strike's marker and aims its homing shells. Update waits for the marker time and hands
 * one filled marker to the manager; CreateSupportProjectile forwards other shells as they are and
 * gives homing ones a target and velocity through PrivChooseTarget. Both paths use the target
 * position and the owner's team. Each choice is added to myUsedTargets, so what a shell can pick
 * depends on the shells before it.
 */
#include "PLG_SupportGuide.h"

#include "PLCO_IPlayer.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_SupportThing.h"
#include "PLG_Game.h"
#include "PLG_Player.h"
#include "PLG_UnitContainer.h"
#include "QC_Random.h"
#include "QI_Time.h"
#include "TVNG_Agent.h"
#include "TVNG_AgentContainer.h"
#include "TVNG_SupportMarkerManager.h"

#include <algorithm>
#include <cmath>

namespace
{
	// The unit kinds of TVNG_Agent::GetUnitType.
	enum : s32
	{
		locAir = 0,
		locGround = 1,
		locInfantry = 2,
	};
	constexpr u16 locNoTarget = 65535;
}

PLG_SupportGuide::PLG_SupportGuide(const PLCO_SupportThing& aSupport, PLG_Player* anOwner, const QC_Vector3f& aTarget,
	const QC_Vector3f& aDirection, s32 anUpgradeLevel, PLG_ISupportProjectiles* aProjectiles)
	: mySupport(aSupport)
	, myOwner(anOwner)
	, myTarget(aTarget)
	, myDirection(aDirection)
	, myUpgradeLevel(anUpgradeLevel)
	, myProjectiles(aProjectiles)
	, myMarkerTime(QI_Time::ourCurrentTime + aSupport.GetMarkerTimeDelay())
	, myMarkerSentFlag(false)
{
	(void)myUsedTargets.Init(5, 5);
	// Scaled to unit length, so (3, 0, 4) becomes (0.6, 0, 0.8); a zero direction stays zero.
	const f32 length = myDirection.Length();
	if (length > 0.0f)
		myDirection.Set(myDirection.x / length, myDirection.y / length, myDirection.z / length);
}

void PLG_SupportGuide::Restore(const QC_Vector3f& aTarget, const QC_Vector3f& aDirection, s32 anUpgradeLevel, f32 aMarkerTime,
	bool aMarkerSentFlag)
{
	myTarget = aTarget;
	// Stored as given, without scaling: GetDirection hands out the vector the constructor has
	// already normalised.
	myDirection = aDirection;
	myUpgradeLevel = anUpgradeLevel;
	myMarkerTime = aMarkerTime;
	myMarkerSentFlag = aMarkerSentFlag;
}

s32 PLG_SupportGuide::PrivOwnerTeam() const
{
	const PLCO_PlayerInfo* info = myOwner && myOwner->myPlayer ? myOwner->myPlayer->GetPlayerInfo() : nullptr;
	return info ? info->myTeam : 0;
}

void PLG_SupportGuide::Update()
{
	TVNG_SupportMarkerManager* markers = TVNG_SupportMarkerManager::ourInstance;
	// While there is no manager the flag stays unset, so a later Update tries again.
	if (myMarkerSentFlag || QI_Time::ourCurrentTime < myMarkerTime || !markers)
		return;
	myMarkerSentFlag = true;
	TVNG_SupportMarkerManager::Marker marker;
	// The id is read before the counter advances, so the next marker gets a different one.
	marker.myId = markers->GetNextId();
	markers->AdvanceNextId();
	marker.myTimeLeft = mySupport.GetMarkerTimeToLive() + mySupport.GetTimeBeforeActivation();
	marker.myTeam = PrivOwnerTeam();
	marker.myPlayerSlot = myOwner && myOwner->myPlayer ? myOwner->myPlayer->GetPlayerIndex() : u32(TVNG_SupportMarkerManager::NO_PLAYER_SLOT);
	marker.mySupport = &mySupport;
	marker.myPosition = myTarget;
	marker.myValue = u32(myUpgradeLevel);
	marker.myDirection = myDirection;
	markers->AddMarker(marker);
}

bool PLG_SupportGuide::CreateSupportProjectile(const Shell& aShell)
{
	// Without a projectile service the shell counts as handled and the answer is true.
	if (aShell.myKind != PLCO_SupportThing::PROJECTILE_HOMING)
		return !myProjectiles || myProjectiles->CreateSupportProjectile(aShell);
	QC_Vector3f position;
	const u16 target = PrivChooseTarget(position);
	if (target == locNoTarget)
		return true;
	Shell shell = aShell;
	shell.myTargetId = target;
	const QC_Vector3f toTarget(position.x - shell.myStart.x, position.y - shell.myStart.y, position.z - shell.myStart.z);
	const f32 length = toTarget.Length();
	// The shell is aimed at where the unit stands now, with no lead. For an offset of (30, 0, 40)
	// and speed 100 the length is 50 and the scale 2, giving (60, 0, 80). A shell already at the
	// target gets zero velocity.
	const f32 scale = length > 0.0f ? mySupport.GetSpeed() / length : 0.0f;
	shell.myVelocity.Set(toTarget.x * scale, toTarget.y * scale, toTarget.z * scale);
	return !myProjectiles || myProjectiles->CreateSupportProjectile(shell);
}

u16 PLG_SupportGuide::PrivChooseTarget(QC_Vector3f& aPosition)
{
	PLG_Game* game = PLG_Game::GetCurrent();
	if (!game || game->AreAllUnitsDisabled())
		return locNoTarget;
	// One list serves every guide and is set up on the first call. Its agent pointers are used
	// only within this call.
	static QC_GrowingArray<TVNG_Agent*> ourCandidates;
	static const bool ourReadyFlag = ourCandidates.Init(10, 10);
	(void)ourReadyFlag;
	// The inner radius of 0 turns the ring into a full disc.
	game->GetAgents().QueryRing(ourCandidates, myTarget, 0.0f, f32(mySupport.GetDeviationRadius()));
	const s32 team = PrivOwnerTeam();
	s32 i = 0;
	while (i < ourCandidates.Count())
	{
		const TVNG_Agent* agent = ourCandidates[i];
		const s32 kind = agent->GetUnitType();
		// Ids from MAX_UNITS upwards are not taken as units. A kind other than the three named
		// ones passes all the kind tests.
		const bool dropFlag = agent->GetAgentId() >= PLG_UnitContainer::MAX_UNITS || agent->GetTeam() == team ||
			(kind == locInfantry && !mySupport.CanTargetInfantry()) || (kind == locGround && !mySupport.CanTargetGroundUnits()) ||
			(kind == locAir && !mySupport.CanTargetAirUnits()) || std::find(myUsedTargets.begin(), myUsedTargets.end(), agent->GetAgentId()) != myUsedTargets.end();
		if (!dropFlag)
		{
			++i;
			continue;
		}
		// The last candidate takes the dropped one's place and is looked at
		// next.
		ourCandidates[i] = ourCandidates[ourCandidates.Count() - 1];
		(void)ourCandidates.SetSize(ourCandidates.Count() - 1);
	}
	if (ourCandidates.Count() == 0)
		return locNoTarget;
	// With 4 candidates a draw of 0.6 gives 2.4, so index 2. The clamp covers a draw of 1.0, which
	// would give 4, one past the end.
	s32 index = s32(QC_Random::GetFloat() * f32(ourCandidates.Count()));
	if (index >= ourCandidates.Count())
		index = ourCandidates.Count() - 1;
	// The choice is remembered for this guide's lifetime: with three suitable units in range, a
	// fourth homing shell finds none.
	const TVNG_Agent* chosen = ourCandidates[index];
	(void)myUsedTargets.Add(chosen->GetAgentId());
	aPosition = *chosen->GetPosition();
	return chosen->GetAgentId();
}
