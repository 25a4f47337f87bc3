// A placed world object that belongs to a team and a player and can be
// attacked and owned: units and buildings. It is named by a 16-bit agent id
// (a unit's id 0 to 511, a building's id 512 to 65534 in the agent
// container, 65535 none) and carries the owner, the object id it was made
// with (a building's id of the map's prop instance), its health, a counted
// line-of-sight switch and the mask of the script events it raises.
//
// Teams: 0 means none. Two teams are friendly unless both are set and
// differ; an agent of team 0 is friendly to everyone.
//
// Ownership: the owner record and player are the match's (the player
// container's); the agent only points at them. The record is kept as its
// persistent base, so that a persistent agent can save it as a reference
// (type and instance id); it is only ever a PLG_Player. Main thread only.
#pragma once

#include "TVNG_GameObject_Static.h"

class PLCO_PersistentBase;
class PLG_Player;

class TVNG_Agent : public TVNG_GameObject_Static
{
public:
	enum : u16
	{
		NO_AGENT = 65535,
	};
	enum : u32
	{
		// Bits of the script event mask.
		SCRIPT_EVENT_OWN_DAMAGE = 1,
		SCRIPT_EVENT_MAKING_DAMAGE = 2,
		SCRIPT_EVENT_BUILDING_DAMAGE = 4,
	};

	// Takes a reference on aShape (may be null) and stands at aPosition; no
	// agent id, no owner, health 0, line of sight clear, no script events.
	TVNG_Agent(TVNO_CollisionObject* aShape, const QC_Vector3f& aPosition, u32 anObjectId);
	~TVNG_Agent() override = default;

	f32 GetHeading() const override { return GetFacing(); }

	// World units squared.
	virtual f32 GetRadiusSquared() const = 0;
	virtual s32 GetId() const { return static_cast<s32>(myObjectId); }
	// Radians.
	virtual f32 GetFacing() const = 0;
	virtual void SetFacing(f32 aFacing) = 0;
	virtual f32 GetTargetPriority() const { return 10.0f; }
	virtual bool IsAvailable(s32 aValue) const = 0;
	virtual bool IsFriendlyTeam(s32 aTeam) const { return !AreEnemyTeams(myTeam, aTeam); }
	// True for a null player and for an agent of team 0; otherwise whether
	// the player's team (its entry in the match's player table) is the
	// agent's.
	virtual bool IsFriendlyToPlayer(const PLCO_IPlayer* aPlayer) const;
	// True for a null record and for a record of a player gone from the
	// match; otherwise whether the record's player is of the agent's team
	// (team 0 compared as it is).
	virtual bool IsOwnedByTeamOf(const PLG_Player* anOwner) const;
	// A null object counts as of no team.
	virtual bool IsFriendlyTo(const TVNO_GameObject* anOther) const;
	virtual bool IsBuilding() const { return false; }
	virtual bool IsEnemyTeam(s32 aTeam) const { return AreEnemyTeams(myTeam, aTeam); }
	virtual bool IsNeutral() const { return myTeam == 0; }
	virtual bool IsPrisoner() const { return false; }
	// 0 "AIR", 1 "GROUND", 2 "INFANTRY", 3 "HEAVYARMOR".
	virtual s32 GetUnitType() const = 0;
	virtual PLG_Player* GetOwner() const;
	virtual PLCO_IPlayer* GetOwnerPlayer() const { return myOwnerPlayer; }
	virtual void SetOwner(PLG_Player* anOwner) = 0;
	// A unit also passes it on to the building or transport that holds it.
	virtual void SetCollisionIgnoredWithHost(bool) {}
	virtual bool IsInvulnerable() const { return false; }
	virtual bool IsVisibleToTeam(s32) const { return true; }

	// Both teams set and different.
	static bool AreEnemyTeams(s32 aTeam, s32 anOtherTeam) { return aTeam != 0 && anOtherTeam != 0 && aTeam != anOtherTeam; }

	u16 GetAgentId() const { return myAgentId; }
	void SetAgentId(u16 anAgentId) { myAgentId = anAgentId; }
	s32 GetHealth() const { return myHealth; }
	// Counted: true adds one, false takes one away; set while above 0.
	void SetLosFlag(bool aFlag);
	bool GetLosFlag() const { return myLosFlag; }
	s32 GetLosCounter() const { return myLosCounter; }
	u32 GetScriptEventMask() const { return myScriptEventMask; }
	void SetScriptEventMask(u32 aMask) { myScriptEventMask = aMask; }

protected:
	u16 myAgentId;
	PLCO_PersistentBase* myOwner;
	PLCO_IPlayer* myOwnerPlayer;
	u32 myObjectId;
	s32 myHealth;
	bool myLosFlag;
	s32 myLosCounter;
	// Used by units only.
	f32 myUnitValue;
	u32 myScriptEventMask;
};
