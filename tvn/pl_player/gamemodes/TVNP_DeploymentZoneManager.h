// TVNP_DeploymentZoneManager: the deployment zones as the client shows them.
// It registers the deployment area of every command point, sets up the two
// teams' starting areas (swapped during the assault pause and round 2) and
// hands them to the map renderer's colours and the minimap.
//
// The zones live in a zone manager of the client's own
// (TVNO_DeploymentZoneManager::CreateDetached), never the thread's current
// one: on a host the view runs beside the match, whose manager decides where
// units may deploy, and what the client adds for its display must not change
// it. The view's deployment-zone events act on the same client manager.
//
// Team slots are the zone manager's team indexes (0 the first team, 1 the
// second). Owned by the player view; main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"

#include <functional>
#include <memory>

class Ice;
class TVNO_DeploymentZone;
class TVNO_DeploymentZoneManager;
class TVNP_CommandPointContainer;
struct TVNP_ModeContext;

class TVNP_DeploymentZoneManager
{
public:
	// The map renderer's three deployment-area colours (ARGB) as the starting
	// areas set them: the first team's, the second team's, the shared one.
	static constexpr u32 ourAreaColors[3] = {0xFFFF00FFu, 0xFF60FF60u, 0xFFFF00FFu};

	// What the manager reads of the view and where it shows zones; every
	// hook may be empty.
	struct Links
	{
		// Team ids, the client game mode's assault phase, the game's first flag.
		const TVNP_ModeContext* myContext = nullptr;
		// The mission's "myMissionStats" node (the starting-area masks).
		std::function<const Ice*()> myMissionStats;
		// Shows a zone on the minimap under the hash of its name.
		std::function<void(const TVNO_DeploymentZone& aZone)> myShowOnMinimap;
		// Removes the minimap marker of a zone name.
		std::function<void(const char* aZoneName)> myRemoveFromMinimap;
		// Sets the map renderer's three deployment-area colours.
		std::function<void(const u32 someColors[3])> mySetAreaColors;
	};

	explicit TVNP_DeploymentZoneManager(const Links& someLinks);
	~TVNP_DeploymentZoneManager();
	TVNP_DeploymentZoneManager(const TVNP_DeploymentZoneManager&) = delete;
	TVNP_DeploymentZoneManager& operator=(const TVNP_DeploymentZoneManager&) = delete;

	// Registers the deployment area mask of the client command point anId
	// (nothing when there is none or it names no mask).
	void OnAddCommandPoint(s32 anId, const TVNP_CommandPointContainer& somePoints);
	// Shows the zone on the minimap and keeps it among the shown zones.
	void AddStartingZone(TVNO_DeploymentZone* aZone);
	// The starting areas of both teams, set up again (the ones shown before
	// leave their teams and the minimap first). Nothing while the game's
	// first flag is set. Always true.
	bool SetupStartingAreas();
	// The local player or a spectator joined a team: the starting areas are
	// set up again. False when that fails.
	bool OnPlayerJoinsTeam(u32 aSlot, s32 aTeam);

	// The client's zones (the view's zone events and the display read them).
	TVNO_DeploymentZoneManager& GetZones() const { return *myZones; }
	const QC_GrowingArray<TVNO_DeploymentZone*>& GetShownZones() const { return myShownZones; }
	// The slot of each team's starting area in the last set-up (the first
	// team's, the second's).
	s32 GetStartingSlot(s32 aTeamIndex) const { return myStartingSlots[aTeamIndex & 1]; }

private:
	void PrivHideStartingZones();

	Links myLinks;
	std::unique_ptr<TVNO_DeploymentZoneManager> myZones;
	QC_GrowingArray<TVNO_DeploymentZone*> myShownZones;
	s32 myStartingSlots[2] = {0, 1};
};
