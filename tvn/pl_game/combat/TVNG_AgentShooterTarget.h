// One agent (a unit, a building or another world object) a shooter attacks,
// named by its 16-bit agent id and looked up again whenever it is needed, so
// a target never holds on to a gone agent. An entry of the unit-list target
// (TVNG_MultiAgentShooterTarget); units usually get the unit form
// (PLG_UnitShooterTarget), which leads a moving unit.
//
// Persistent type "TVNG_AgentShooterTarget" (the unit form shares it);
// members, in registration order: "myFollowOutOfRangeTargetFlag" (1 byte),
// "myLOFRequiredFlag" (1), "myTargetId" (2), "myOffsetTargetPosition" (12),
// "myWasForceFireFlag" (1), "myTimeToNextOutOfRangeCheck" (time). The
// resolved agent is not saved: it is looked up from the id again.
// Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "PLG_ShooterTarget.h"

class TVNG_AgentShooterTarget : public PLG_ShooterTarget, public PLCO_Persistent<TVNG_AgentShooterTarget>
{
public:
	static constexpr const char* ourPersistentTypeName = "TVNG_AgentShooterTarget";

	// No target (0xFFFF); registers the members and takes them when a load
	// is running.
	TVNG_AgentShooterTarget(PLG_Shooter* aShooter, PLG_IShooterProjectiles* aProjectileContainer, u32 anInstanceId,
		bool aLOFRequiredFlag, bool aWasForceFireFlag);
	~TVNG_AgentShooterTarget() override = default;

	// Whether aShooter may hold anAgent as its target: the agent is enabled,
	// vulnerable, in the grid and alive for the shooter's team, of a class
	// the shooter can target, not friendly (a building is in the agent form,
	// any agent under force fire) and, when a unit, seen by the shooter's
	// team and outside buildings. aUnitForm: the unit form's tests (no owner
	// test, buildings never excused); else an agent without an owner player
	// needs aWasForceFire. The one test of every entry and of the orders'
	// target checks.
	static bool IsTargetable(const PLG_Shooter& aShooter, TVNG_Agent& anAgent, bool aUnitForm, bool aWasForceFire);

	// The unit-list target fills a new entry with these.
	void SetTargetId(u16 anId);
	void SetFollowFlag(bool aFollowFlag) { myFollowOutOfRangeTargetFlag = aFollowFlag; }

	QC_Vector3f GetPosition() override;
	bool CanFireAt() override;
	void OnCannotFire() override;
	bool IsValid(bool aQuick) override;
	QC_Vector3f GetAimPosition(f32) override { return GetPosition(); }
	f32 GetRadius() override;
	bool CreateHomingProjectile(const QC_Vector3f& aStart, const QC_Vector3f& aVelocity, s32 aShooterIndex, u8 aPlayerSlot,
		const Ice* aParasites, f32 aHomingValue) override;
	void ClearFollowFlag() override { myFollowOutOfRangeTargetFlag = false; }
	bool Resolve() override;
	u16 GetTargetId() override { return myTargetId; }
	u8 GetOwnerPlayerSlot() override;
	bool SpreadAttackers() override;

	QC_Vector3f GetFollowPosition();
	// The resolved agent (null when none is held or it is gone).
	TVNG_Agent* GetAgent() const { return myAgent; }
	bool GetFollowFlag() const { return myFollowOutOfRangeTargetFlag; }
	bool GetWasForceFireFlag() const { return myWasForceFireFlag; }
	f32 GetTimeToNextOutOfRangeCheck() const { return myTimeToNextOutOfRangeCheck; }

protected:
	QC_Vector3f PrivFollowDestination() override;
	// IsTargetable for this entry's shooter and force-fire flag.
	bool PrivIsTargetable(TVNG_Agent& anAgent, bool aUnitForm) const;
	// The attack-place spreading of the shooter unit's attack sub-group.
	bool PrivSpreadAround(const TVNG_Agent& anAgent) const;

	u16 myTargetId;
	bool myLOFRequiredFlag;
	bool myFollowOutOfRangeTargetFlag;
	TVNG_Agent* myAgent;
	f32 myTimeToNextOutOfRangeCheck;
	QC_Vector3f myOffsetTargetPosition;
	bool myWasForceFireFlag;
};
