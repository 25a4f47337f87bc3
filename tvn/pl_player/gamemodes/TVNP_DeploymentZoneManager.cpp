/*
 * Turns area masks into zones of a detached zone manager. Command points only register their zone,
 * while the two starting areas are also put on the minimap, remembered in a list and given to a
 * team slot. Each set-up first takes down what that list holds and then fills it again, so it can
 * be repeated whenever a player joins or the sides change.
 */
#include "TVNP_DeploymentZoneManager.h"

#include "Ice.h"
#include "PLCO_TeamDefinitions.h"
#include "QC_Debug.h"
#include "TVNO_DeploymentZone.h"
#include "TVNO_DeploymentZoneManager.h"
#include "TVNP_CommandPoint.h"
#include "TVNP_GameMode.h"
#include "TVNP_ModeContext.h"

namespace
{
	const char* const locStartingMasks[2] = {"myStartingDeploymentAreaMaskTeam1", "myStartingDeploymentAreaMaskTeam2"};
}

TVNP_DeploymentZoneManager::TVNP_DeploymentZoneManager(const Links& someLinks)
	: myLinks(someLinks)
	, myZones(TVNO_DeploymentZoneManager::CreateDetached())
{
	(void)myShownZones.Init(5, 5);
}

TVNP_DeploymentZoneManager::~TVNP_DeploymentZoneManager() = default;

void TVNP_DeploymentZoneManager::OnAddCommandPoint(s32 anId, const TVNP_CommandPointContainer& somePoints)
{
	const TVNP_CommandPoint* point = somePoints.Find(anId);
	if (point && !point->GetDeploymentAreaMask().empty())
		(void)myZones->AddZone(point->GetDeploymentAreaMask().c_str());
}

void TVNP_DeploymentZoneManager::AddStartingZone(TVNO_DeploymentZone* aZone)
{
	if (!aZone)
		return;
	if (myLinks.myShowOnMinimap)
		myLinks.myShowOnMinimap(*aZone);
	(void)myShownZones.Add(aZone);
}

// The minimap marker is removed by the zone's name, so the listed zones must still exist here. The
// list is emptied only after the loop has used it.
void TVNP_DeploymentZoneManager::PrivHideStartingZones()
{
	for (TVNO_DeploymentZone* zone : myShownZones)
	{
		if (myLinks.myRemoveFromMinimap)
			myLinks.myRemoveFromMinimap(zone->GetName());
		const s32 index = myZones->FindZone(zone->GetName());
		myZones->RemoveZoneFromTeam(index, TVNO_DeploymentZoneManager::TEAM_NEUTRAL);
	}
	(void)myShownZones.SetSize(0);
}

bool TVNP_DeploymentZoneManager::SetupStartingAreas()
{
	const TVNP_ModeContext* context = myLinks.myContext;
	// Leaves before anything is hidden, so areas that are already shown stay as they are.
	if (context && context->myGameFirstFlag)
		return true;
	if (myLinks.mySetAreaColors)
		myLinks.mySetAreaColors(ourAreaColors);
	// Must come before the loop below, which appends to the same list. Otherwise the areas of the
	// last set-up would stay listed beside the new ones.
	PrivHideStartingZones();

	// The first team's area in slot 0, the second's in slot 1 (both in 0
	// when the match has one team id); swapped while the assault pause and
	// round 2 run, when the sides have changed.
	const PLCO_TeamDefinitions* teams = context ? context->myTeams : nullptr;
	// Without team definitions the teams count as different, which gives slots 0 and 1.
	const bool twoTeamsFlag = !teams || teams->GetTeam1Id() != teams->GetTeam2Id();
	myStartingSlots[0] = 0;
	myStartingSlots[1] = twoTeamsFlag ? 1 : 0;
	const s32 phase = context && context->myGameMode ? context->myGameMode->GetAssaultPhase() : TVNP_GameMode::PHASE_WAITING;
	// Slots 0 and 1 become 1 and 0. With a single team id both are 0 and the swap changes nothing.
	if (phase == TVNP_GameMode::PHASE_PAUSE || phase == TVNP_GameMode::PHASE_ROUND2)
	{
		const s32 first = myStartingSlots[0];
		myStartingSlots[0] = myStartingSlots[1];
		myStartingSlots[1] = first;
	}

	const Ice* stats = myLinks.myMissionStats ? myLinks.myMissionStats() : nullptr;
	for (s32 team = 0; team < 2; ++team)
	{
		// A team without a mask has no starting area (nothing to load).
		const char* mask = Ice::GetMemberValue(stats, locStartingMasks[team], Ice::FAIL_SILENT);
		// A missing or empty mask gives -1 and takes the same way out as a negative index from
		// AddZone; the other team is still set up.
		const s32 index = mask && mask[0] ? myZones->AddZone(mask) : -1;
		if (index < 0)
			continue;
		AddStartingZone(myZones->GetZone(index));
		myZones->AddZoneToTeam(index, myStartingSlots[team]);
	}
	return true;
}

bool TVNP_DeploymentZoneManager::OnPlayerJoinsTeam(u32 /*aSlot*/, s32 /*aTeam*/)
{
	return SetupStartingAreas();
}
