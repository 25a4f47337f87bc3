// TVNG_PerimeterPoint: one circular area of a command point (the score
// settings' "minizone"). Once a second its command point has it Evaluate
// the units standing in it: from them it decides its own owner, whether it
// is occupied, whether its owner fortifies it (the owner's team alone in
// it, with a unit that may fortify, while the command point has an owner)
// and how much each player contributes (the capture value of its units).
//
// It owns the fortification points of its area and runs their build
// levels: only the fortifications of the current level build; the next
// level starts when every fortification of the current one has left the
// idle and timer states. "FreezeFortifications" from a script stops the
// fortifications' events, scores and level changes; the owner still
// changes.
//
// The id is the name hash of the mission object's name; it is also the
// persistent instance id. Persistence: the type "TVNG_PerimeterPoint"; each
// fortification point is a dynamic member "TVNG_FortificationPoint" with the
// integer parameters "myId" and "myLevel". The current level, the owner
// re-check time, the frozen flag and the working data are not saved.
//
// Teams are team ids (0 none); times game seconds. Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class PLCO_IPlayer;
class PLG_Unit;
class TVNG_CommandPoint;
class TVNG_FortificationPoint;

class TVNG_PerimeterPoint : public PLCO_Persistent<TVNG_PerimeterPoint>
{
public:
	static constexpr const char* ourPersistentTypeName = "TVNG_PerimeterPoint";

	enum : s32
	{
		NUM_PLAYER_SLOTS = 16,
	};

	// A point of aCommandPoint (not owned) owned by aTeam. While a save
	// game loads the saved members and fortification points replace these
	// and the current level is chosen again.
	TVNG_PerimeterPoint(s32 anId, TVNG_CommandPoint* aCommandPoint, const QC_Vector3f& aPosition, f32 aRadius, s32 aTeam);
	// Deletes the fortification points.
	~TVNG_PerimeterPoint() override;

	// The once-per-second evaluation run by the command point.
	void Evaluate();
	// The quick owner re-check after a blast that may break command points;
	// run by the command point at every update.
	void RecheckOwner();
	// Adds the fortification point of the mission object aName at aLevel;
	// false (logged) when the level has one already or it cannot be made.
	bool AddFortificationPoint(const char* aName, s32 aLevel);
	// Owner = aTeam, state = (aTeam != 0), told to all players and raised
	// as "OnPerimeterPointCaptured".
	void SetOwner(s32 aTeam);
	// One of the fortification points is repairing, dropping or done.
	bool IsFortificationInProgress() const;
	// Chooses the level that builds now; nothing while frozen.
	void SelectCurrentLevel(bool aStartTimersFlag);
	// The unit of a fortification point went away.
	void OnFortificationDestroyed(s32 aLevel, s32 aFortificationId);
	// A fortification point's build progress: scores and the players'
	// build percentage; nothing while frozen.
	void ReportBuildProgress(s32 aFortificationId, s32 aPercentage, s32 anOwner, f32 aProgressStep);
	// The capture value of aPlayer's slot at the current evaluation; 0 for
	// a player without a slot.
	s32 GetPlayerSlotValue(const PLCO_IPlayer* aPlayer) const;
	// Every fortification point in the timer state goes back to idle.
	void ReleaseFortifications();
	void DebugDraw() const;

	// A blast that may break command points: the owner is looked at again
	// at aTime, unless an earlier re-check is pending.
	void RequestOwnerRecheck(f32 aTime);
	void FreezeFortifications(bool aFrozenFlag) { myFortificationsFrozenFlag = aFrozenFlag; }
	bool AreFortificationsFrozen() const { return myFortificationsFrozenFlag; }

	s32 GetId() const { return myId; }
	TVNG_CommandPoint* GetCommandPoint() const { return myCommandPoint; }
	const QC_Vector3f& GetPosition() const { return myPosition; }
	f32 GetRadius() const { return myRadius; }
	s32 GetTeam() const { return myTeam; }
	s32 GetInternalState() const { return myInternalState; }
	bool IsOccupied() const { return myIsOccupiedFlag; }
	bool IsFortified() const { return myIsFortifiedFlag; }
	s32 GetCurrentLevel() const { return myCurrentLevel; }
	s32 GetMaxFortificationLevel() const { return myMaxFortificationLevel; }
	f32 GetOwnerRecheckTime() const { return myOwnerRecheckTime; }
	s32 GetCaptureTotal() const { return myCaptureTotal; }
	s32 GetNumFortificationPoints() const { return myFortificationPoints.Count(); }
	// Null outside 0 .. count - 1.
	TVNG_FortificationPoint* GetFortificationPoint(s32 anIndex) const;
	TVNG_FortificationPoint* FindFortificationPoint(s32 anId) const;
	// The working data of the last evaluation: the units standing in it and
	// the distinct players owning them (valid until the next evaluation).
	const QC_GrowingArray<PLG_Unit*>& GetUnits() const { return myUnits; }
	const QC_GrowingArray<PLCO_IPlayer*>& GetOwners() const { return myOwners; }

	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	// Makes a saved fortification point again; false (logged) for another
	// type or a point that cannot be made.
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

private:
	// The alive units within the radius that take part in the game logic.
	void PrivCollectUnits(QC_GrowingArray<PLG_Unit*>& aUnits) const;
	void PrivResetTimers();
	void PrivUpdateFortifications();
	void PrivClearSlotValues();
	void PrivRelease();
	void PrivAppend(TVNG_FortificationPoint* aPoint);

	s32 myId;
	TVNG_CommandPoint* myCommandPoint;
	QC_Vector3f myPosition;
	f32 myRadius;
	s32 myTeam;
	s32 myInternalState;
	bool myIsOccupiedFlag;
	bool myIsFortifiedFlag;
	s32 myMaxFortificationLevel;
	s32 myCurrentLevel;
	f32 myOwnerRecheckTime;
	bool myFortificationsFrozenFlag;
	QC_GrowingArray<TVNG_FortificationPoint*> myFortificationPoints;
	QC_GrowingArray<PLG_Unit*> myUnits;
	QC_GrowingArray<PLCO_IPlayer*> myOwners;
	// The number of distinct teams among the units of the last evaluation.
	s32 myTeamCount;
	s32 myCaptureTotal;
	s32 mySlotValues[NUM_PLAYER_SLOTS];
};
