// TVNG_SupportMarkerManager: the smoke markers that announce incoming
// support strikes. The team that called a strike always sees its marker;
// another team sees it while one of its smoke-detecting units (an observer:
// a unit whose seer has "myDetectSmoke") has the marker's position within
// its view range (ground plane). Markers expire after their time.
//
// One manager per match, published in ourInstance while it lives. The
// support shooters add markers with the manager's next id and advance it;
// seers add and remove themselves as observers. Players are reached through
// the player container (slots 0 to 15 that are present and not leaving);
// units through the unit container (PLG_UnitContainer::ourInstance).
//
// Ownership: the markers are the manager's; the support weapon data and
// the player container are borrowed. Main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class PLCO_SupportThing;
class PLG_PlayerContainer;
class PLG_Seer;
class PLG_Unit;

class TVNG_SupportMarkerManager
{
public:
	enum : u32
	{
		NO_PLAYER_SLOT = 255,
	};

	struct Marker
	{
		u32 myId = 0;
		// Seconds left.
		f32 myTimeLeft = 0.0f;
		s32 myTeam = 0;
		u32 myPlayerSlot = NO_PLAYER_SLOT;
		const PLCO_SupportThing* mySupport = nullptr;
		QC_Vector3f myPosition;
		// Passed through to the players (the weapon's upgrade level).
		u32 myValue = 0;
		QC_Vector3f myDirection;
	};

	explicit TVNG_SupportMarkerManager(PLG_PlayerContainer& aPlayers);
	~TVNG_SupportMarkerManager();
	TVNG_SupportMarkerManager(const TVNG_SupportMarkerManager&) = delete;
	TVNG_SupportMarkerManager& operator=(const TVNG_SupportMarkerManager&) = delete;

	// Tells the players who may see it and keeps it.
	void AddMarker(const Marker& aMarker);
	// aUnit's seer detects smoke: the other teams now see the markers in
	// its range.
	void AddObserver(const PLG_Unit& aUnit, const PLG_Seer& aSeer);
	// The observer goes: markers nobody of another team sees any more are
	// stopped for that team's players.
	void RemoveObserver(u16 aUnitId);
	// Counts the markers down by the frame step (seconds); expired ones go.
	void Update(f32 aFrameStep);
	// Whether an observer of a team other than aTeam has aPosition within
	// its seer's view range.
	bool IsSeenByOtherTeam(s32 aTeam, const QC_Vector3f& aPosition) const;

	// The id the next marker takes; the caller advances it.
	u32 GetNextId() const { return myNextId; }
	void AdvanceNextId() { ++myNextId; }
	// The counter itself, which the game saves with its own record so that
	// a loaded match numbers its markers on.
	u32* GetNextIdField() { return &myNextId; }
	s32 GetMarkerCount() const { return myMarkers.Count(); }
	const Marker& GetMarker(s32 anIndex) const { return *myMarkers[anIndex]; }
	s32 GetObserverCount() const { return myObservers.Count(); }

	static TVNG_SupportMarkerManager* ourInstance;

private:
	bool PrivSendMarker(u32 aSlot, const Marker& aMarker) const;
	// The team of the player in aSlot when it is present and not leaving;
	// false otherwise.
	bool PrivActiveTeam(u32 aSlot, s32& aTeam) const;

	PLG_PlayerContainer& myPlayers;
	QC_GrowingArray<u16> myObservers;
	QC_GrowingArray<Marker*> myMarkers;
	u32 myNextId;
};
