// TVNG_CommandPointContainer: every command point of a match, in the order
// they were added. The game owns the one container and runs its Update once
// per game step while the mode is not over and the match is past its
// pre-match phase; the mission script adds the points (and through them
// their perimeter and fortification points). Points are never removed
// during a match.
//
// The container also keeps the fortification types (TVNO_FortificationTypes)
// the fortification points are made from, read from the data root on first
// use.
//
// Persistence: the type "TVNG_CommandPointContainer"; each point is a
// dynamic member "TVNG_CommandPoint" with the integer parameter "myName".
// Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "PLG_PlayerContainer.h"
#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"
#include "TVNO_FortificationTypes.h"

class PLCO_IPlayer;
class PLG_Unit;
class TVNG_CommandPoint;
class TVNG_FortificationPoint;
class TVNG_PerimeterPoint;

class TVNG_CommandPointContainer : public PLCO_Persistent<TVNG_CommandPointContainer>
{
public:
	static constexpr const char* ourPersistentTypeName = "TVNG_CommandPointContainer";

	// Empty; takes its saved points while a load runs.
	TVNG_CommandPointContainer();
	// Deletes the points.
	~TVNG_CommandPointContainer() override;

	// Adds a point of the mission's command point definition aDefinition
	// (an area instance of the mission). The owner is the game mode's
	// default owner when it names one, else aTeam. True without change when
	// the id exists already; false (logged) for an unknown definition.
	bool AddCommandPoint(s32 anId, const char* aDefinition, const QC_Vector3f& aPosition, f32 aTicketTime, s32 aTeam,
		const char* aDeploymentZoneName);
	// Every point's Update, in list order.
	void Update();
	void DebugDraw() const;
	// Every point's ReportCreation in list order; false at the first failure.
	bool ReportCreation(PLCO_IPlayer& aPlayer) const;

	s32 GetCount() const { return myCommandPoints.Count(); }
	// Null outside 0 .. count - 1.
	TVNG_CommandPoint* GetCommandPoint(s32 anIndex) const;
	TVNG_CommandPoint* FindCommandPoint(s32 anId) const;
	TVNG_PerimeterPoint* FindPerimeterPoint(s32 anId) const;
	TVNG_FortificationPoint* FindFortificationPoint(s32 anId) const;
	TVNG_CommandPoint* FindByToWCaptureOrder(s32 anOrder) const;
	// Points both active and capturable.
	s32 CountActiveCapturable() const;
	// Points owned by aTeam; 0 counts every point.
	s32 CountOwnedBy(s32 aTeam) const;

	// The fortification types, read from the data root on the first call
	// (logged when they cannot be read; the table then stays empty).
	const TVNO_FortificationTypes& GetFortificationTypes();

	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	// Makes a saved point again; false (logged) for another type.
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

	// The container of the current game; null without a game.
	static TVNG_CommandPointContainer* GetCurrent();
	// Raises a script event with two integers ("ii") when the match has a
	// server script host.
	static void RaiseScriptEvent(const char* anEventName, s32 aFirst, s32 aSecond);
	// The same with three integers ("iii").
	static void RaiseScriptEvent(const char* anEventName, s32 aFirst, s32 aSecond, s32 aThird);
	// The units a capture or fortification score is shared among, as the
	// player container takes them (aScoredOut is emptied first); answers the
	// score factor of their types (0 without units).
	static f32 DescribeScoredUnits(const QC_GrowingArray<PLG_Unit*>& someUnits, QC_GrowingArray<PLG_PlayerContainer::ScoredUnit>& aScoredOut);

private:
	QC_GrowingArray<TVNG_CommandPoint*> myCommandPoints;
	TVNO_FortificationTypes myFortificationTypes;
	bool myFortificationTypesReadFlag;
};
