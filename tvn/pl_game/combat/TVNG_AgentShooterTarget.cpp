/*
 * Holds a target as an id plus a pointer that is valid only right after Resolve, so the methods
 * that touch the agent resolve it first and have an answer ready for a missing one. IsTargetable
 * applies the rules for who may be attacked, and IsValid adds the line of fire on top. Position
 * queries fall back to the last stored position, while the follow methods turn the agent into a
 * place the shooter's unit can move to.
 */
#include "TVNG_AgentShooterTarget.h"

#include "PLG_AttackSubGroup.h"
#include "PLG_MatchContext.h"
#include "PLG_Mover.h"
#include "PLG_PlayerContainer.h"
#include "PLG_Shooter.h"
#include "PLG_Unit.h"
#include "PLG_UnitOrderParts.h"
#include "QI_Time.h"
#include "TVNO_NavMeshManager.h"

// LoadMembers comes last because it can only fill members that are already registered; the
// initialisers stand when nothing is loaded.
TVNG_AgentShooterTarget::TVNG_AgentShooterTarget(PLG_Shooter* aShooter, PLG_IShooterProjectiles* aProjectileContainer,
	u32 anInstanceId, bool aLOFRequiredFlag, bool aWasForceFireFlag)
	: PLG_ShooterTarget(aShooter, aProjectileContainer)
	, PLCO_Persistent<TVNG_AgentShooterTarget>(anInstanceId)
	, myTargetId(NO_TARGET)
	, myLOFRequiredFlag(aLOFRequiredFlag)
	, myFollowOutOfRangeTargetFlag(false)
	, myAgent(nullptr)
	, myTimeToNextOutOfRangeCheck(QI_Time::ourCurrentTime)
	, myOffsetTargetPosition(0.0f, 0.0f, 0.0f)
	, myWasForceFireFlag(aWasForceFireFlag)
{
	(void)AddMemoryMember("myFollowOutOfRangeTargetFlag", &myFollowOutOfRangeTargetFlag);
	(void)AddMemoryMember("myLOFRequiredFlag", &myLOFRequiredFlag);
	(void)AddMemoryMember("myTargetId", &myTargetId);
	(void)AddMemoryMember("myOffsetTargetPosition", &myOffsetTargetPosition);
	(void)AddMemoryMember("myWasForceFireFlag", &myWasForceFireFlag);
	// Despite its name this holds a point in game time, not a remaining duration; starting at the
	// current time makes the first check due at once.
	AddTimeMember("myTimeToNextOutOfRangeCheck", &myTimeToNextOutOfRangeCheck);
	(void)LoadMembers();
}

void TVNG_AgentShooterTarget::SetTargetId(u16 anId)
{
	// The id is kept even when no agent is found for it, so a later Resolve can still succeed.
	myTargetId = anId;
	(void)Resolve();
}

// The agent is looked up by id on every use rather than kept from an earlier
// step: an agent deleted in between is never touched.
bool TVNG_AgentShooterTarget::Resolve()
{
	myAgent = FindAgent(myTargetId);
	return myAgent != nullptr;
}

QC_Vector3f TVNG_AgentShooterTarget::GetPosition()
{
	if (Resolve())
		myOffsetTargetPosition = myAgent->GetWorldCentre();
	return myOffsetTargetPosition;
}

f32 TVNG_AgentShooterTarget::GetRadius()
{
	return Resolve() ? myAgent->GetRadius() : 0.0f;
}

u8 TVNG_AgentShooterTarget::GetOwnerPlayerSlot()
{
	PLG_MatchContext* game = PLG_MatchContext::Current();
	if (!game || !Resolve() || !myAgent->GetOwnerPlayer())
		return NO_OWNER_SLOT;
	const u32 slot = game->GetPlayers().FindSlot(myAgent->GetOwnerPlayer());
	// The comparison is made before narrowing to 8 bits; otherwise a result of 256 would turn into
	// slot 0.
	return slot < NO_OWNER_SLOT ? u8(slot) : u8(NO_OWNER_SLOT);
}

bool TVNG_AgentShooterTarget::CreateHomingProjectile(const QC_Vector3f& aStart, const QC_Vector3f& aVelocity, s32 aShooterIndex,
	u8 aPlayerSlot, const Ice* aParasites, f32 aHomingValue)
{
	if (!myProjectileContainer)
		return false;
	const PLG_IShooterProjectiles::Shot shot = PrivShot(aStart, aVelocity, aShooterIndex, aPlayerSlot, aParasites);
	// Ids below FIRST_OTHER_AGENT_ID belong to units and are passed on without a lookup. Any other
	// agent is handed over as the position of its centre at launch, so it must resolve.
	if (myTargetId < FIRST_OTHER_AGENT_ID)
		return myProjectileContainer->CreateHomingProjectileAtUnit(shot, myTargetId, aHomingValue);
	if (!Resolve())
		return false;
	return myProjectileContainer->CreateHomingProjectileAtPosition(shot, myAgent->GetWorldCentre(), aHomingValue);
}

bool TVNG_AgentShooterTarget::PrivIsTargetable(TVNG_Agent& anAgent, bool aUnitForm) const
{
	return IsTargetable(*myShooter, anAgent, aUnitForm, myWasForceFireFlag);
}

bool TVNG_AgentShooterTarget::IsTargetable(const PLG_Shooter& aShooter, TVNG_Agent& anAgent, bool aUnitForm, bool aWasForceFire)
{
	const PLG_Unit* unit = aShooter.GetUnit();
	if (anAgent.IsDisabled() || anAgent.IsInvulnerable())
		return false;
	// The agent form refuses ownerless objects unless the target was set up with force fire, which
	// keeps neutral world objects from being held as ordinary targets.
	if (!aUnitForm && !aWasForceFire && !anAgent.GetOwnerPlayer())
		return false;
	if (anAgent.GetLosFlag() || anAgent.IsExcludedFromGrid())
		return false;
	// A unit only while it is alive.
	if (!anAgent.IsAvailable(unit->GetTeam()))
		return false;
	if (aUnitForm)
	{
		// The cast is unchecked: a caller passing aUnitForm must hand in a real PLG_Unit. A unit
		// tested in the agent form skips this building check.
		const PLG_Unit* target = static_cast<const PLG_Unit*>(&anAgent);
		const PLG_OrderResident* resident = target->GetOrderResident();
		if (resident && resident->IsInsideBuilding())
			return false;
	}
	if (!aShooter.CanTargetClass(anAgent))
		return false;
	// A friendly agent passes in two cases only: it is a building tested in the agent form, or the
	// shooter's own force-fire flag is set now. aWasForceFire does not help here.
	if (anAgent.IsFriendlyTo(unit) && !((!aUnitForm && anAgent.IsBuilding()) || aShooter.myForceFireFlag))
		return false;
	// Visibility is asked of unit ids only, so a building stays targetable while the team cannot
	// see it.
	if (anAgent.GetAgentId() < FIRST_OTHER_AGENT_ID && !anAgent.IsVisibleToTeam(unit->GetTeam()))
		return false;
	return true;
}

bool TVNG_AgentShooterTarget::IsValid(bool aQuick)
{
	if (!Resolve() || !PrivIsTargetable(*myAgent, false))
		return false;
	// While the shooter may follow, a blocked line of fire does not end the target, since moving
	// can clear it.
	if (aQuick || !myLOFRequiredFlag || myFollowOutOfRangeTargetFlag || myShooter->myForceFireFlag)
		return true;
	return myShooter->HasLineOfFireToAgent(myAgent, 0.0f, true);
}

bool TVNG_AgentShooterTarget::CanFireAt()
{
	if (!myLOFRequiredFlag)
		return true;
	if (!Resolve())
		return false;
	return myShooter->HasLineOfFireToAgent(myAgent, 0.0f, false) || myShooter->myForceFireFlag;
}

void TVNG_AgentShooterTarget::OnCannotFire()
{
	PrivCannotFire(FOLLOW_AGENT, myFollowOutOfRangeTargetFlag, myTimeToNextOutOfRangeCheck);
}

bool TVNG_AgentShooterTarget::SpreadAttackers()
{
	return Resolve() && PrivSpreadAround(*myAgent);
}

bool TVNG_AgentShooterTarget::PrivSpreadAround(const TVNG_Agent& anAgent) const
{
	PLG_Unit* unit = myShooter->GetUnit();
	const QC_Vector3f position = *unit->GetPosition();
	QC_Vector3f direction = *anAgent.GetPosition() - position;
	direction.y = 0.0f;
	// An agent directly above or below leaves a zero vector once the height is dropped, and that
	// cannot be normalised.
	if (direction.Length() > 0.0f)
		direction.Normalize();
	return PLG_AttackSubGroup::RequestSpread(*unit, anAgent.GetAgentId(), position, direction);
}

QC_Vector3f TVNG_AgentShooterTarget::PrivFollowDestination()
{
	if (!Resolve())
		return myOffsetTargetPosition;
	QC_Vector3f centre = myAgent->GetWorldCentre();
	// The destination is a ground point for the mesh query, so the height is cleared.
	centre.y = 0.0f;
	PLG_Unit* unit = myShooter->GetUnit();
	const PLG_Mover* mover = PLG_Mover::Of(*unit);
	const s32 layer = mover ? mover->GetPathType() : 0;
	const TVNO_NavMeshManager* mesh = TVNO_NavMeshManager::GetInstance();
	// Without a mesh or a matching layer nothing can be tested, and the centre is used as it is. A
	// centre that is blocked, as inside a building's footprint, is swapped for the building's
	// access point as seen from the unit's position.
	if (!mesh || !mesh->HasLayer(layer) || mesh->IsPositionFree(centre, layer))
		return centre;
	if (const PLG_OrderBuilding* building = dynamic_cast<const PLG_OrderBuilding*>(myAgent))
		return building->GetAccessPoint(*unit->GetPosition());
	// No nearest-point query of the mesh yet: the path search takes the
	// unit as near as it can get.
	return centre;
}

QC_Vector3f TVNG_AgentShooterTarget::GetFollowPosition()
{
	// The GetPosition argument also refreshes the stored position that PrivFollowDestination falls
	// back on.
	return PrivFollowPosition(FOLLOW_AGENT, GetPosition());
}
