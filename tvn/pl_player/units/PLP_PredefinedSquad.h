// The squads of the local player's view: PLP_PredefinedSquad knows the ids
// of its member units and answers member-wide questions (who leads, where
// the squad stands, whether it can move, attack or enter a building) and
// gives squad-wide orders through the game's command interface, one command
// per member. Each member id resolves through the current client unit
// table; an id of 512 or more or an empty slot resolves to no unit, and
// every query here passes over such a member.
// A squad also keeps the formation slots its members were last sent to
// (matched to the group-move formation by offset from the centre), sends its
// members there, draws its route, and keeps its name, leader sounds,
// largest size, full-strength health and resupply state; the last four are
// saved with the container's dynamic members.
//
// Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "PLCO_SoundDescription.h"
#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

#include <string>
#include <vector>

class Ice;
class PLCO_IGame;
class PLCO_IPlayer;
class PLCO_PlayerInfo;
class PLCO_UnitType;
class PLP_Unit;
class PLP_UnitRelations;
class QS2_SoundInstance;
struct PLP_FormationSlot;

class PLP_PredefinedSquad : public PLCO_Persistent<PLP_PredefinedSquad>
{
public:
	static constexpr const char* ourPersistentTypeName = "PLP_PredefinedSquad";

	// anId: the saved instance a load makes the squad again from (0: new).
	explicit PLP_PredefinedSquad(s32 aSquadId, u32 anId = 0);
	~PLP_PredefinedSquad();
	PLP_PredefinedSquad(const PLP_PredefinedSquad&) = delete;
	PLP_PredefinedSquad& operator=(const PLP_PredefinedSquad&) = delete;

	// Member access.
	void AddMember(const PLP_Unit& aUnit);
	u32 GetMemberCount() const { return u32(myMembers.Count()); }
	u16 GetMemberId(u32 anIndex) const { return u16(myMembers[s32(anIndex)] & 0xFFFF); }
	PLP_Unit* GetMemberUnit(u32 anIndex) const;
	bool HasMember(u16 aUnit) const;
	void RemoveMember(u16 aUnit);
	void SetOwner(const PLCO_PlayerInfo* aRecord);

	// Who and where.
	PLP_Unit* GetLeader() const;
	// The first member whose unit lives, else the first member's unit.
	PLP_Unit* GetFirstAliveUnit() const;
	bool HasLeader() const;
	QC_Vector3f GetCenter() const;
	s32 GetPathType() const;
	s32 GetPathTypeMask() const;
	bool IsNear(const PLP_PredefinedSquad& anOther, f32 aSquaredDistance) const;
	bool IsAllCarriedBy(const PLP_Unit& aCarrier, const PLP_UnitRelations& aRelations) const;
	bool IsMostlyInForest() const;

	// Sizes and sums.
	f32 GetFormationWidth() const;
	f32 GetTotalHealth() const;
	f32 GetSlowestSpeed() const;
	u32 GetMaxQueuedOrderCount() const;
	f32 GetHitFlashValue() const;

	// Finding a member with a part.
	PLP_Unit* GetFreeContainableUnit() const;
	PLP_Unit* GetRepairerUnit() const;

	// Tests over all or any member.
	bool AllCanMove() const;
	bool AnyCanMove() const;
	bool AllAreResidents() const;
	bool WasHit() const;
	bool HasForeignMember(const PLCO_PlayerInfo* aLocalPlayer) const;
	// Without client shooters no member can attack a unit yet.
	bool CanAttackUnit(const PLP_Unit* aTarget) const;

	// Squad-wide commands, sent by aPlayer.
	void Stop(PLCO_IGame& aGame, PLCO_IPlayer* aPlayer, const PLCO_PlayerInfo* aLocalPlayer) const;
	void FollowUnit(PLCO_IGame& aGame, PLCO_IPlayer* aPlayer, const PLP_Unit& aLeader) const;
	bool SetFireBehaviour(PLCO_IGame& aGame, PLCO_IPlayer* aPlayer, const PLCO_PlayerInfo* aLocalPlayer, u8 aBehaviour) const;
	void Disband(PLCO_IGame& aGame, PLCO_IPlayer* aPlayer, const PLCO_PlayerInfo* aLocalPlayer) const;
	bool EnterBuilding(PLCO_IGame& aGame, PLCO_IPlayer* aPlayer, u32 aBuildingId, bool aFlag) const;
	// aRoutes: one point list (x, y, z each) per member position.
	void SetPatrolRoutes(PLCO_IGame& aGame, PLCO_IPlayer* aPlayer, const std::vector<std::vector<f32>>& aRoutes, bool aFlag,
		u32 anInteger, f32 aFloat) const;

	// A formation slot a member was sent to.
	struct FormationSlot
	{
		QC_Vector3f myPosition;
		f32 myRadius = 0.0f;
		f32 myHeading = 0.0f;
		s32 myOnCoverFlag = 0;
	};
	// The ground height at a point (terrain or object tops, not below the
	// map's lowest height).
	using GroundHeight = f32 (*)(f32 anX, f32 aZ);
	// Matches the members to aSlots by their offsets from the squad's centre
	// and the slots' centroid; no slots when there are fewer than members.
	void AssignFormationSlots(const QC_GrowingArray<PLP_FormationSlot>& someSlots, GroundHeight aGroundHeight);
	const std::vector<FormationSlot>& GetSlots() const { return mySlots; }
	bool HasMarkedSlot() const { return myMarkedSlotFlag; }
	// Sends every member to its slot (one member: to the first slot) with
	// the order flags someFlags (their path-type bits choose the path).
	void MoveToPositions(PLCO_IGame& aGame, PLCO_IPlayer* aPlayer, bool aQueuedFlag, u32 someFlags, f32 aSpeed) const;
	// The route's points: the leader (raised by the route height), its move
	// target, its queued waypoints and the last member's slot, each on the
	// ground plus the route height. Empty without a leader.
	std::vector<QC_Vector3f> GetRoute(GroundHeight aGroundHeight) const;
	// Draws the route as ground lines of width 1 in aColor; the number of
	// lines drawn.
	u32 DrawRoute(u32 aColor, GroundHeight aGroundHeight) const;

	s32 mySquadId;
	// Saved: "myInitialMemberCount", "mySquadName", "myIsResupplying",
	// "myMaxHealth".
	s32 myInitialMemberCount = 0;
	f32 myMaxHealth = 0.0f;
	s32 mySquadName = 0;
	const PLCO_UnitType* myUnitType = nullptr;
	bool myLeaderFlag = false;
	u8 myIsResupplying = 0;
	f32 myRouteHeight = 1.0f;
	// The leader's four feedback sounds, from the squad data's
	// "mySquadLeaderStartMovingFeedback", "mySquadLeaderStopMovingFeedback",
	// "myGetOutOfHereFeedback" and "myAllAboardFeedback".
	enum LeaderSound : s32
	{
		SOUND_START_MOVING,
		SOUND_STOP_MOVING,
		SOUND_GET_OUT,
		SOUND_ALL_ABOARD,
		NUM_LEADER_SOUNDS,
	};
	// aWhich's sound description from aDescription (null: the sound is
	// empty) and, with a sound engine, an instance of its managed sound in
	// place of the one before; a sound the managed sounds lack stays empty.
	void SetLeaderSound(s32 aWhich, const Ice* aDescription);
	// Places aWhich's sound at aPosition and plays it (fading in over
	// 0.3 s); false when the squad has no such sound.
	bool PlayLeaderSound(s32 aWhich, const QC_Vector3f& aPosition);
	const PLCO_SoundDescription& GetLeaderSoundDescription(s32 aWhich) const { return myLeaderSoundDescriptions[aWhich]; }
	QS2_SoundInstance* GetLeaderSound(s32 aWhich) const { return myLeaderSounds[aWhich]; }

private:
	QC_GrowingArray<u32> myMembers;
	std::vector<FormationSlot> mySlots;
	bool myMarkedSlotFlag = false;
	PLCO_SoundDescription myLeaderSoundDescriptions[NUM_LEADER_SOUNDS];
	QS2_SoundInstance* myLeaderSounds[NUM_LEADER_SOUNDS] = {}; // owned
};
