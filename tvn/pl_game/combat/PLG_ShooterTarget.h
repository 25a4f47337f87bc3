// What a shooter attacks: the abstract target a shooter (PLG_Shooter) asks
// about the thing it fires at. Every shooter owns two targets, a position
// target (PLG_PositionShooterTarget) and a unit-list target
// (TVNG_MultiAgentShooterTarget) whose entries are agent and unit targets
// (TVNG_AgentShooterTarget, PLG_UnitShooterTarget); its current target is one
// of the two or none.
//
// A target answers where the thing is (GetPosition, and GetAimPosition with
// lead for a moving unit), whether the shooter may fire at it now (CanFireAt)
// and whether it is still worth attacking (IsValid), who owns it, and makes
// the homing projectiles aimed at it. When the shooter cannot fire, its
// OnCannotFire either drops the target from the shooter or, for an ordered
// target of a shooter that can move and fire, moves the shooter's unit (or
// the transport it rides in) to a place from which it can.
//
// The concrete targets are persistent (each under its own type name) so an
// attack survives a save and a replay.
//
// Ownership: the shooter owns its targets; a target only borrows its shooter
// (which outlives it), the projectile container (null while the match has
// none: no homing shot is made) and the agents it resolves by id each time.
// Positions are world metres, times game seconds. Main thread only.
#pragma once

#include "PLG_ShooterServices.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class Ice;
class PLG_Shooter;
class PLG_Unit;
class TVNG_Agent;

class PLG_ShooterTarget
{
public:
	enum : u16
	{
		NO_TARGET = 0xFFFF,
	};
	enum : u8
	{
		// The player slot of a target without owner (the slot count).
		NO_OWNER_SLOT = 16,
	};
	enum : s32
	{
		// The unit ids; agent ids from here on are other agents.
		FIRST_OTHER_AGENT_ID = 512,
	};

	PLG_ShooterTarget(PLG_Shooter* aShooter, PLG_IShooterProjectiles* aProjectileContainer);
	virtual ~PLG_ShooterTarget() = default;
	PLG_ShooterTarget(const PLG_ShooterTarget&) = delete;
	PLG_ShooterTarget& operator=(const PLG_ShooterTarget&) = delete;

	virtual QC_Vector3f GetPosition() = 0;
	virtual bool CanFireAt() = 0;
	// Drops the target from the shooter or moves the unit into a place to
	// fire from (the follow of an ordered target).
	virtual void OnCannotFire() = 0;
	// aQuick leaves out the line-of-fire test.
	virtual bool IsValid(bool aQuick) = 0;
	// The point to aim at for a projectile that arrives aTime seconds from now.
	virtual QC_Vector3f GetAimPosition(f32 aTime) = 0;
	// World metres.
	virtual f32 GetRadius() = 0;
	// A homing shot at the target; false when it cannot be made.
	virtual bool CreateHomingProjectile(const QC_Vector3f& aStart, const QC_Vector3f& aVelocity, s32 aShooterIndex, u8 aPlayerSlot,
		const Ice* aParasites, f32 aHomingValue) = 0;
	virtual void ClearFollowFlag() {}
	// Looks the target up again; false when it is gone.
	virtual bool Resolve() { return true; }
	virtual u16 GetTargetId() { return NO_TARGET; }
	// The slot of the player owning the target, NO_OWNER_SLOT when none.
	virtual u8 GetOwnerPlayerSlot() = 0;
	// Asks the shooter unit's attack sub-group to spread its members around the
	// target; true when the group took attack places.
	virtual bool SpreadAttackers() { return false; }

	// A random point within aRadius of GetPosition, horizontally.
	QC_Vector3f GetRandomPointNear(f32 aRadius);

	PLG_Shooter* GetShooter() const { return myShooter; }
	PLG_IShooterProjectiles* GetProjectileContainer() const { return myProjectileContainer; }

	// The agent of an id: ids below 512 the unit table, 0xFFFF none, others
	// the game's agent table; null when there is none.
	static TVNG_Agent* FindAgent(u16 anId);
	// The unit of an id below 512; null otherwise.
	static PLG_Unit* FindUnit(u16 anId);

protected:
	// The out-of-range follow shared by every kind. The kind gives its
	// destination (D), its follow flag and check time, and whether it is a
	// unit, agent or position target.
	enum FollowKind : s32
	{
		FOLLOW_POSITION,
		FOLLOW_AGENT,
		FOLLOW_UNIT,
	};
	void PrivCannotFire(FollowKind aKind, bool aFollowFlag, f32& aNextCheckTime);
	// The follow place of the kind (the flank, middle or fallback place around
	// the target's current position aTarget).
	QC_Vector3f PrivFollowPosition(FollowKind aKind, const QC_Vector3f& aTarget);
	// The destination of the follow of an agent target.
	virtual QC_Vector3f PrivFollowDestination() { return GetPosition(); }
	// The followed unit of a unit target; null for the other kinds.
	virtual PLG_Unit* PrivFollowedUnit() { return nullptr; }
	// Clears the shooter's target and attack state (the drop of an
	// unfollowed target).
	void PrivDropFromShooter();
	// One homing shot of the shooter's unit with the shooter's forest flag.
	PLG_IShooterProjectiles::Shot PrivShot(const QC_Vector3f& aStart, const QC_Vector3f& aVelocity, s32 aShooterIndex, u8 aPlayerSlot,
		const Ice* aParasites) const;

	PLG_Shooter* myShooter;
	PLG_IShooterProjectiles* myProjectileContainer;
};
