// TVNG_CommandPoint: one capturable zone of the map, made of one or more
// perimeter points (TVNG_PerimeterPoint). A team takes a neutral point when
// its units, and only its units, stand in every perimeter point; the point
// goes neutral again as soon as the other team contests one of them. The
// owner drives the game modes, the tick balance, the deployment zones and
// the score.
//
// The point is named by an integer id (PLCO_Named), the key by which
// scripts, modes and players know it; it is also its persistent instance id.
// It owns its perimeter points, which own their fortification points.
//
// Update is run by TVNG_CommandPointContainer once per game step: every
// perimeter point's quick owner re-check each step, the capture evaluation
// once per second. The capture evaluation tells the players, raises the
// script events "OnPerimeterPointCaptured", "OnZoneTaken" and
// "OnCommandPointCaptured" (format "ii") and calls the game mode's
// OnSetCommandPointOwner. A capture reaches the mode twice (first with the
// team index 0, 1 or 2 for none, then with the team id) and raises
// "OnZoneTaken" and "OnCommandPointCaptured" twice each; scripts rely on it.
//
// Persistence: the type "TVNG_CommandPoint"; each perimeter point is a
// dynamic member "TVNG_PerimeterPoint" with the integer parameter "myName".
// Teams are team ids (1, 2; 0 none). Times are game seconds of
// QI_Time::ourCurrentTime. Main thread only.
#pragma once

#include "PLCO_Named.h"
#include "PLCO_Persistent.h"
#include "QC_GrowingArray.h"
#include "QC_Str.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class PLCO_IPlayer;
class PLG_Unit;
class TVNG_FortificationPoint;
class TVNG_PerimeterPoint;

class TVNG_CommandPoint : public PLCO_Named<int>, public PLCO_Persistent<TVNG_CommandPoint>
{
public:
	static constexpr const char* ourPersistentTypeName = "TVNG_CommandPoint";

	enum : s32
	{
		STATE_NEUTRAL = 0,
		STATE_HELD = 1,
		// The team index of no team (OnSetCommandPointOwner).
		NO_TEAM_INDEX = 2,
	};

	// A point owned by aTeam (0: none; it then starts neutral) whose
	// evaluation starts now. While a save game loads, the saved members
	// replace these values and the saved perimeter points are made again.
	TVNG_CommandPoint(s32 anId, const char* aDefinition, const QC_Vector3f& aPosition, f32 aTicketTime, s32 aTeam,
		const char* aDeploymentZoneName);
	// Deletes the perimeter points.
	~TVNG_CommandPoint() override;

	// The per-step update (see the class comment).
	void Update();
	// Hands the point and all its perimeter points to aTeam (0: none),
	// telling the players, the scripts and the game mode.
	void SetOwner(s32 aTeam);
	// Each changes the flag and tells all players.
	void SetActive(bool anActiveFlag);
	void SetCapturable(bool aCapturableFlag);
	// Appends a perimeter point (owned from now on) and tells all players;
	// false for null.
	bool AddPerimeterPoint(TVNG_PerimeterPoint* aPoint);
	// Describes the point, its perimeter and fortification points and its
	// flags to a player who joins; false at the first refused event.
	bool ReportCreation(PLCO_IPlayer& aPlayer) const;
	void DebugDraw() const;

	TVNG_PerimeterPoint* FindPerimeterPoint(s32 anId) const;
	TVNG_FortificationPoint* FindFortificationPoint(s32 anId) const;
	// Null outside 0 .. count - 1.
	TVNG_PerimeterPoint* GetPerimeterPoint(s32 anIndex) const;
	s32 GetNumPerimeterPoints() const { return myPerimeterPoints.Count(); }

	s32 GetId() const { return GetName(); }
	s32 GetTeam() const { return myTeam; }
	s32 GetInternalState() const { return myInternalState; }
	bool IsCapturable() const { return myIsCapturableFlag; }
	bool IsActive() const { return myIsActiveFlag; }
	const QC_Vector3f& GetPosition() const { return myPosition; }
	const char* GetDefinition() const { return myDefinition.GetText(); }
	f32 GetTicketTime() const { return myTicketTime; }
	f32 GetNextTicketTime() const { return myNextTicketTime; }
	f32 GetNextUpdateTime() const { return myNextUpdateTime; }
	s32 GetNumUniquePlayersHoldingZone() const { return myNumUniquePlayersHoldingZone; }
	s32 GetAssaultCaptureOrder() const { return myAssaultCaptureOrder; }
	s32 GetToWCaptureOrder() const { return myToWCaptureOrder; }
	// The definition's "myTickWeight": how much the point counts in the
	// tick balance (0: once).
	s32 GetTickWeight() const { return myTickWeight; }
	const char* GetDeploymentZoneName() const { return myDeploymentZoneName.GetText(); }
	// The working lists of the last capture: the capturing players and
	// their units (valid until the next evaluation).
	const QC_GrowingArray<PLCO_IPlayer*>& GetCapturingPlayers() const { return myCapturingPlayers; }
	const QC_GrowingArray<PLG_Unit*>& GetCapturingUnits() const { return myCapturingUnits; }

	// The capture orders and the tick weight of the definition (not saved;
	// a loaded point reads them again from its definition).
	void ReadCaptureOrders();

	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	// Makes a saved perimeter point again; false (logged) for another type.
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

	// The team index of a team id: 0 or 1 for the playing teams, 2 for none.
	static s32 TeamIndexOf(s32 aTeam);

private:
	void PrivCapture(s32 aTeam);
	void PrivCreditCapture();
	void PrivReleaseFortifications();

	QC_Vector3f myPosition;
	bool myIsCapturableFlag;
	s32 myTeam;
	s32 myInternalState;
	f32 myNextUpdateTime;
	f32 myNextTicketTime;
	f32 myTicketTime;
	s32 myNumUniquePlayersHoldingZone;
	QC_Str<char> myDefinition;
	bool myIsActiveFlag;
	s32 myAssaultCaptureOrder;
	s32 myToWCaptureOrder;
	s32 myTickWeight;
	QC_Str<char> myDeploymentZoneName;
	QC_GrowingArray<TVNG_PerimeterPoint*> myPerimeterPoints;
	QC_GrowingArray<PLCO_IPlayer*> myCapturingPlayers;
	QC_GrowingArray<PLG_Unit*> myCapturingUnits;
};
