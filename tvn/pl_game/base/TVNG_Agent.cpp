/*
 * Builds agents and answers the questions about their team and owner. No owner is set here;
 * SetOwner of a derived class has to do that.
 */
#include "TVNG_Agent.h"

#include "PLCO_IPlayer.h"
#include "PLG_Player.h"

TVNG_Agent::TVNG_Agent(TVNO_CollisionObject* aShape, const QC_Vector3f& aPosition, u32 anObjectId)
	: TVNG_GameObject_Static(aShape)
	, myAgentId(NO_AGENT)
	, myOwner(nullptr)
	, myOwnerPlayer(nullptr)
	, myObjectId(anObjectId)
	, myHealth(0)
	, myLosFlag(false)
	, myLosCounter(0)
	, myUnitValue(0.0f)
	, myScriptEventMask(0)
{
	myCollision.SetPosition(aPosition);
}

PLG_Player* TVNG_Agent::GetOwner() const
{
	// The cast is unchecked and relies on the stored record being a PLG_Player; null stays null.
	return static_cast<PLG_Player*>(myOwner);
}

bool TVNG_Agent::IsFriendlyToPlayer(const PLCO_IPlayer* aPlayer) const
{
	if (!aPlayer || myTeam == 0)
		return true;
	return aPlayer->IsTeam(myTeam);
}

bool TVNG_Agent::IsOwnedByTeamOf(const PLG_Player* anOwner) const
{
	if (!anOwner || anOwner->myDisconnectedFlag)
		return true;
	// A record without a player gives false, unlike a null record.
	return anOwner->myPlayer && anOwner->myPlayer->IsTeam(myTeam);
}

bool TVNG_Agent::IsFriendlyTo(const TVNO_GameObject* anOther) const
{
	return !AreEnemyTeams(myTeam, anOther ? anOther->GetTeam() : 0);
}

void TVNG_Agent::SetLosFlag(bool aFlag)
{
	// The count has no floor: a false before its true gives -1, the true then only 0, and the flag
	// stays clear.
	myLosCounter += aFlag ? 1 : -1;
	myLosFlag = myLosCounter > 0;
}
