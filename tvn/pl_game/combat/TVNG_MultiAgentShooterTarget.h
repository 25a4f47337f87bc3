// The unit-list target of a shooter: up to 8 agent or unit targets attacked
// in order, each until it becomes invalid (IsValid drops the invalid ones
// from the front). The slot operations forward to the first entry; the
// shooter calls them only after IsValid answered true.
//
// Persistent type "TVNG_MultiAgentShooterTarget" with the shooter's instance
// id; it has no fixed members: each entry is saved as one dynamic member
// record of type "TVNG_AgentShooterTarget" keyed by the entry's instance id
// (the list's id x 8 + its place when added) and comes back under that id,
// a unit's entry in the unit form. The list owns its entries. Main thread
// only.
#pragma once

#include "PLCO_Persistent.h"
#include "PLG_ShooterTarget.h"
#include "QC_GrowingArray.h"

class TVNG_AgentShooterTarget;

class TVNG_MultiAgentShooterTarget : public PLG_ShooterTarget, public PLCO_Persistent<TVNG_MultiAgentShooterTarget>
{
public:
	static constexpr const char* ourPersistentTypeName = "TVNG_MultiAgentShooterTarget";
	enum : s32
	{
		MAX_ENTRIES = 8,
	};

	// Empty; takes its entries back when a load is running.
	TVNG_MultiAgentShooterTarget(PLG_Shooter* aShooter, PLG_IShooterProjectiles* aProjectileContainer, u32 anInstanceId,
		bool aLOFRequiredFlag);
	~TVNG_MultiAgentShooterTarget() override;

	// Appends a target for anAgent (the unit form for a unit); false when the
	// list is full, the agent is null or the new entry is not valid (then it
	// is not kept).
	bool AddAgent(TVNG_Agent* anAgent, bool aFollowFlag, bool aWasForceFireFlag);
	// Clears the list and adds the first 8 agents in order; false at the first
	// agent refused (the ones before it stay) or when the list stays empty.
	bool AddAgents(const QC_GrowingArray<TVNG_Agent*>& someAgents, bool aFollowFlag, bool aWasForceFireFlag);
	// Clears the list and adds the one agent; whether it was taken.
	bool SetAgent(TVNG_Agent* anAgent, bool aFollowFlag, bool aWasForceFireFlag);
	// Deletes every entry.
	void Clear();
	// Orders the entries by the projectiles already flying at their agents,
	// fewest first; entries whose agent is gone go last.
	void SortByIncomingProjectiles();

	s32 GetCount() const { return myCount; }
	// Null for an index out of range.
	TVNG_AgentShooterTarget* GetEntry(s32 anIndex) const;

	QC_Vector3f GetPosition() override;
	bool CanFireAt() override;
	void OnCannotFire() override;
	bool IsValid(bool aQuick) override;
	QC_Vector3f GetAimPosition(f32 aTime) override;
	f32 GetRadius() override;
	bool CreateHomingProjectile(const QC_Vector3f& aStart, const QC_Vector3f& aVelocity, s32 aShooterIndex, u8 aPlayerSlot,
		const Ice* aParasites, f32 aHomingValue) override;
	void ClearFollowFlag() override;
	bool Resolve() override;
	u16 GetTargetId() override { return myFirstTargetId; }
	u8 GetOwnerPlayerSlot() override;
	bool SpreadAttackers() override;

	// Persistence.
	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

private:
	void PrivRemoveAt(s32 anIndex);

	TVNG_AgentShooterTarget* myTargets[MAX_ENTRIES];
	u8 myCount;
	bool myLOFRequiredFlag;
	u16 myFirstTargetId;
};
