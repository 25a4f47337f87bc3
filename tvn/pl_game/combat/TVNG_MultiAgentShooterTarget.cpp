/*
 * Holds a packed array of owned targets in which slot 0 is the one under attack. AddAgent and,
 * during a load, CreateDynamicMember append at myCount, and IsValid moves the attack on by
 * deleting invalid entries from the front. Most slot operations only pass the call to slot 0 and
 * give a neutral answer when the list is empty.
 */
#include "TVNG_MultiAgentShooterTarget.h"

#include "PLCO_PersistenceManager.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLG_UnitShooterTarget.h"
#include "QC_Debug.h"
#include "TVNG_Agent.h"

#include <cstring>

// The array and the count must be set before LoadMembers runs, because restored entries are
// appended to them.
TVNG_MultiAgentShooterTarget::TVNG_MultiAgentShooterTarget(PLG_Shooter* aShooter, PLG_IShooterProjectiles* aProjectileContainer,
	u32 anInstanceId, bool aLOFRequiredFlag)
	: PLG_ShooterTarget(aShooter, aProjectileContainer)
	, PLCO_Persistent<TVNG_MultiAgentShooterTarget>(anInstanceId)
	, myTargets{}
	, myCount(0)
	, myLOFRequiredFlag(aLOFRequiredFlag)
	, myFirstTargetId(NO_TARGET)
{
	(void)LoadMembers();
}

TVNG_MultiAgentShooterTarget::~TVNG_MultiAgentShooterTarget()
{
	Clear();
}

TVNG_AgentShooterTarget* TVNG_MultiAgentShooterTarget::GetEntry(s32 anIndex) const
{
	return anIndex >= 0 && anIndex < myCount ? myTargets[anIndex] : nullptr;
}

bool TVNG_MultiAgentShooterTarget::AddAgent(TVNG_Agent* anAgent, bool aFollowFlag, bool aWasForceFireFlag)
{
	if (!anAgent)
		return false;
	if (myCount >= MAX_ENTRIES)
	{
		QC_LOG("TVNG_MultiAgentShooterTarget::AddAgent(): the list holds %d targets, agent %u left out", s32(MAX_ENTRIES),
			u32(anAgent->GetAgentId()));
		return false;
	}
	const u16 id = anAgent->GetAgentId();
	// List 5 with three entries gives 5 * 8 + 3 = 43, and list 6 starts at 48.
	const u32 instanceId = GetInstanceId() * MAX_ENTRIES + myCount;
	// Only the general form is told about forced fire; the unit form has no such parameter.
	TVNG_AgentShooterTarget* entry = id < FIRST_OTHER_AGENT_ID
		? new PLG_UnitShooterTarget(myShooter, myProjectileContainer, instanceId, myLOFRequiredFlag)
		: new TVNG_AgentShooterTarget(myShooter, myProjectileContainer, instanceId, myLOFRequiredFlag, aWasForceFireFlag);
	entry->SetTargetId(id);
	entry->SetFollowFlag(aFollowFlag);
	// The check needs the target id and follow flag set above. A refused entry is deleted before
	// it is stored, so the list stays as it was.
	if (!entry->IsValid(false))
	{
		delete entry;
		return false;
	}
	myTargets[myCount++] = entry;
	myFirstTargetId = myTargets[0]->GetTargetId();
	return true;
}

bool TVNG_MultiAgentShooterTarget::AddAgents(const QC_GrowingArray<TVNG_Agent*>& someAgents, bool aFollowFlag, bool aWasForceFireFlag)
{
	Clear();
	// Given ten agents, the last two are never tried and the result can still be true.
	const s32 count = someAgents.Count() < MAX_ENTRIES ? someAgents.Count() : s32(MAX_ENTRIES);
	for (s32 i = 0; i < count; ++i)
	{
		// Agents after a refused one are not tried, even if they would be valid.
		if (!AddAgent(someAgents[i], aFollowFlag, aWasForceFireFlag))
			return false;
	}
	return myCount > 0;
}

bool TVNG_MultiAgentShooterTarget::SetAgent(TVNG_Agent* anAgent, bool aFollowFlag, bool aWasForceFireFlag)
{
	// The old entries are gone even when the new agent is refused.
	Clear();
	(void)AddAgent(anAgent, aFollowFlag, aWasForceFireFlag);
	return myCount > 0;
}

void TVNG_MultiAgentShooterTarget::Clear()
{
	for (s32 i = 0; i < myCount; ++i)
	{
		delete myTargets[i];
		myTargets[i] = nullptr;
	}
	myCount = 0;
}

// The index must lie within 0 to myCount - 1; it is not checked here. Removing index 0 from A, B,
// C leaves B, C and a null slot, so the order of attack is kept.
void TVNG_MultiAgentShooterTarget::PrivRemoveAt(s32 anIndex)
{
	delete myTargets[anIndex];
	for (s32 i = anIndex + 1; i < myCount; ++i)
		myTargets[i - 1] = myTargets[i];
	myTargets[--myCount] = nullptr;
}

void TVNG_MultiAgentShooterTarget::SortByIncomingProjectiles()
{
	// Agents carry no counter of the projectiles flying at them yet, so every
	// existing agent counts 0: the sort only moves entries whose agent is
	// gone behind the others, keeping the order of the rest.
	TVNG_AgentShooterTarget* scratch[MAX_ENTRIES];
	s32 count = 0;
	// Pass 0 collects the entries whose agent exists, pass 1 the others. With B's agent gone, A,
	// B, C becomes A, C, B.
	for (s32 pass = 0; pass < 2; ++pass)
	{
		for (s32 i = 0; i < myCount; ++i)
		{
			const bool existsFlag = FindAgent(myTargets[i]->GetTargetId()) != nullptr;
			if (existsFlag == (pass == 0))
				scratch[count++] = myTargets[i];
		}
	}
	for (s32 i = 0; i < myCount; ++i)
		myTargets[i] = scratch[i];
}

bool TVNG_MultiAgentShooterTarget::IsValid(bool aQuick)
{
	// This changes the list: entry pointers taken earlier from GetEntry may be deleted here.
	// Checking stops at the first valid entry, so invalid ones further back stay until they reach
	// the front.
	while (myCount > 0)
	{
		if (myTargets[0]->IsValid(aQuick))
			return true;
		PrivRemoveAt(0);
	}
	return false;
}

QC_Vector3f TVNG_MultiAgentShooterTarget::GetPosition()
{
	// The origin returned for an empty list looks like a real position, so callers need IsValid
	// first.
	return myCount ? myTargets[0]->GetPosition() : QC_Vector3f(0.0f, 0.0f, 0.0f);
}

bool TVNG_MultiAgentShooterTarget::CanFireAt()
{
	return myCount && myTargets[0]->CanFireAt();
}

void TVNG_MultiAgentShooterTarget::OnCannotFire()
{
	if (myCount)
		myTargets[0]->OnCannotFire();
}

QC_Vector3f TVNG_MultiAgentShooterTarget::GetAimPosition(f32 aTime)
{
	return myCount ? myTargets[0]->GetAimPosition(aTime) : QC_Vector3f(0.0f, 0.0f, 0.0f);
}

f32 TVNG_MultiAgentShooterTarget::GetRadius()
{
	return myCount ? myTargets[0]->GetRadius() : 0.0f;
}

bool TVNG_MultiAgentShooterTarget::CreateHomingProjectile(const QC_Vector3f& aStart, const QC_Vector3f& aVelocity, s32 aShooterIndex,
	u8 aPlayerSlot, const Ice* aParasites, f32 aHomingValue)
{
	return myCount && myTargets[0]->CreateHomingProjectile(aStart, aVelocity, aShooterIndex, aPlayerSlot, aParasites, aHomingValue);
}

void TVNG_MultiAgentShooterTarget::ClearFollowFlag()
{
	// Every entry is told, not just the first, since the waiting ones move to the front later.
	for (s32 i = 0; i < myCount; ++i)
		myTargets[i]->ClearFollowFlag();
}

bool TVNG_MultiAgentShooterTarget::Resolve()
{
	return myCount && myTargets[0]->Resolve();
}

u8 TVNG_MultiAgentShooterTarget::GetOwnerPlayerSlot()
{
	return myCount ? myTargets[0]->GetOwnerPlayerSlot() : u8(NO_OWNER_SLOT);
}

bool TVNG_MultiAgentShooterTarget::SpreadAttackers()
{
	return myCount && myTargets[0]->SpreadAttackers();
}

bool TVNG_MultiAgentShooterTarget::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	for (s32 i = 0; i < myCount; ++i)
	{
		// Unit entries are saved under this same type name, so the record alone does not tell
		// which form to rebuild.
		if (!aLump.PersistDynamicMember(TVNG_AgentShooterTarget::ourPersistentTypeName, myTargets[i]->GetInstanceId()))
			return false;
	}
	return true;
}

// An entry comes back under the instance id it was saved with (the record's
// key), so that it finds its own stored members even when entries before it
// had been dropped, and a unit entry as a unit entry, so that the attack goes
// on as it would have.
bool TVNG_MultiAgentShooterTarget::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	if (std::strcmp(aMember.GetTypeName(), TVNG_AgentShooterTarget::ourPersistentTypeName) != 0)
		return false;
	if (myCount >= MAX_ENTRIES)
	{
		QC_ERROR("TVNG_MultiAgentShooterTarget::CreateDynamicMember(): more than %d saved targets in list %u", s32(MAX_ENTRIES),
			GetInstanceId());
		return false;
	}
	// Built in the general form first, because constructing it loads the saved target id that the
	// choice below depends on.
	TVNG_AgentShooterTarget* entry = new TVNG_AgentShooterTarget(myShooter, myProjectileContainer, aMember.GetKey(), myLOFRequiredFlag, false);
	if (entry->GetTargetId() < FIRST_OTHER_AGENT_ID)
	{
		// A unit entry goes on in the unit form it was saved from (which
		// leads and follows its unit), taking the same stored members.
		delete entry;
		entry = new PLG_UnitShooterTarget(myShooter, myProjectileContainer, aMember.GetKey(), myLOFRequiredFlag);
	}
	// Unlike AddAgent, this keeps the entry without a validity check; IsValid drops it later if it
	// is invalid once at the front.
	myTargets[myCount++] = entry;
	myFirstTargetId = myTargets[0]->GetTargetId();
	return true;
}
