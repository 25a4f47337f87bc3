// PLG_AttackSubGroup: an order group, the units a player ordered to attack
// together as one sub-group (the game's AttackUnitsAsSubGroup and
// AttackBuildingAsSubGroup commands). The group does two things for its members:
//   - spreading: when a member's shooter cannot fire at a standing target
//     from where it is, every member gets its own attack place in rows in
//     front of the target (spaced 4 m for infantry, 20 m for helicopters,
//     10 m otherwise) and is sent there with an attack queued behind;
//   - following: in a group made of one squad, the members whose weapons
//     cannot hurt the target's class follow, 4 m behind, the last member
//     that can.
//
// Ownership: a group is made by CreateSpreadGroup or CreateSquadGroup and
// owned by its members: each member's PLG_Unit::myOrderGroup points to
// it (PLG_Unit::JoinOrderGroup), and PLG_Unit::LeaveOrderGroup deletes it
// with its last member. A unit belongs to at most one group. The unit
// container saves the groups with the units and makes them again on load
// (CreateLoadedGroup).
//
// A member without a mover takes no attack place and follows nobody; one
// without a weapon set counts as unable to hurt the target. Positions are
// world units. Main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class PLG_Unit;
class PLG_UnitContainer;
class TVNG_Agent;

class PLG_AttackSubGroup
{
public:
	enum : s32
	{
		INITIAL_CAPACITY = 5,
		// Path types with their own spacing.
		PATH_TYPE_INFANTRY = 0,
		PATH_TYPE_HELICOPTERS = 3,
	};
	enum : u16
	{
		NO_TARGET = 0xFFFF,
		FIRST_OTHER_AGENT_ID = 512,
	};
	// The distance at which followers follow their leader (world units).
	static constexpr f32 ourFollowRange = 4.0f;
	// The attack places' spacing by path type (world units).
	static constexpr f32 ourInfantrySpacing = 4.0f;
	static constexpr f32 ourHelicopterSpacing = 20.0f;
	static constexpr f32 ourOtherSpacing = 10.0f;

	// For units that do not all belong to one squad: spread armed, follow
	// mode off. Null when none of the ids names an existing unit. The units
	// (borrowed) come from aUnits, which must outlive the group.
	static PLG_AttackSubGroup* CreateSpreadGroup(PLG_UnitContainer& aUnits, u32 aCount, const u16* someUnitIds);
	// For units of one squad: spread disarmed, follow mode on; then, when
	// there is a target, the first one (an agent id: a unit below 512,
	// another agent of the agent container) decides who follows whom.
	static PLG_AttackSubGroup* CreateSquadGroup(PLG_UnitContainer& aUnits, u32 aCount, const u16* someUnitIds, u32 aTargetCount,
		const u16* someTargetIds);

	// A saved group again: its members (existing units of no group) in
	// their saved order and its two switches. Null when no id names a unit.
	static PLG_AttackSubGroup* CreateLoadedGroup(PLG_UnitContainer& aUnits, u32 aCount, const u16* someUnitIds, bool aSpreadArmedFlag,
		bool aFollowModeFlag)
	{
		return PrivCreate(aUnits, aCount, someUnitIds, aSpreadArmedFlag, aFollowModeFlag);
	}

	// From the shooter's unit-target frame: the unit the member attacks
	// moves. Nothing when the member has no group.
	static void OnTargetMoving(PLG_Unit& aMember, u16 aTargetId);
	// From the shooter targets: asks the member's group to spread around
	// the target. aPosition is the member's position, aDirection the
	// horizontal direction from the member to the target. False when the
	// member has no group, else SpreadAround's answer.
	static bool RequestSpread(PLG_Unit& aMember, u16 aTargetId, const QC_Vector3f& aPosition, const QC_Vector3f& aDirection);

	~PLG_AttackSubGroup() = default;
	PLG_AttackSubGroup(const PLG_AttackSubGroup&) = delete;
	PLG_AttackSubGroup& operator=(const PLG_AttackSubGroup&) = delete;

	// Hands each member with a mover an attack place around the target and
	// sends it there with an attack queued behind. False when spread is not
	// armed, the target (an agent id) does not exist or no member can move;
	// true (spread disarmed) once the places are handed out.
	bool SpreadAround(const QC_Vector3f& aPosition, const QC_Vector3f& aDirection, u16 aTargetId);
	// Arm spread; in follow mode the members that cannot hurt the target
	// follow one that can. Nothing at all while spread is armed.
	void AssignFollowersForUnit(u16 aTargetId);
	void AssignFollowersForBuilding(s32 aBuildingId);

	// The member list, in the order of the command's unit list. Only
	// PLG_Unit::JoinOrderGroup and LeaveOrderGroup change it, so that a
	// member's myOrderGroup and the list agree.
	void AddUnit(u16 aUnitId);
	// Removes the first entry equal to aUnitId.
	void RemoveUnit(u16 aUnitId);
	const QC_GrowingArray<u16>& GetMemberIds() const { return myMemberIds; }
	bool IsSpreadArmed() const { return mySpreadArmedFlag; }
	bool IsFollowMode() const { return myFollowModeFlag; }

	// The spacing of the attack places for a mover of aPathType.
	static f32 GetSpacing(s32 aPathType);
	// The path type a member moves on: its path handler's order override
	// when set, else its own; -1 without a mover.
	static s32 GetMemberPathType(const PLG_Unit& aMember);

private:
	PLG_AttackSubGroup(PLG_UnitContainer& aUnits, bool aSpreadArmedFlag, bool aFollowModeFlag);

	static PLG_AttackSubGroup* PrivCreate(PLG_UnitContainer& aUnits, u32 aCount, const u16* someUnitIds, bool aSpreadArmedFlag,
		bool aFollowModeFlag);
	// Arms spread; false when it was armed already or follow mode is off.
	bool PrivArmForFollowing();
	void PrivAssignFollowers(const TVNG_Agent& aTarget);
	// An agent id to its agent: a unit below 512, else the agent container's.
	TVNG_Agent* PrivFindAgent(u16 anId) const;
	// The point the places are searched around (see the source).
	QC_Vector3f PrivTargetPoint(const TVNG_Agent& aTarget, const PLG_Unit& aLastMember) const;
	void PrivSendToAttackPlace(PLG_Unit& aMember, TVNG_Agent& aTarget, const QC_Vector3f& aPlace, s32 aPathType);

	PLG_UnitContainer& myUnits;
	QC_GrowingArray<u16> myMemberIds;
	bool mySpreadArmedFlag;
	bool myFollowModeFlag;
};
