// What the player container tells the match's containers that live above it
// (the units, the clouds) and the little it asks of them, so that it names
// none of them. Each container registers itself with its player container in
// its own place (PLG_PlayerContainer::SetListener) while it lives; the player
// container calls the registered ones in the order of their places. Main
// thread only.
#pragma once

#include "QC_Types.h"

class PLCO_BitArray;
class PLG_Player;

class PLG_IPlayerContainerListener
{
public:
	// The player of aRecord leaves the match; what it owns goes now, before
	// its record is deleted.
	virtual void PlayerLeaving(const PLG_Player* aRecord) = 0;
	// A score of aSquadId's squad (never the player container's NO_SQUAD)
	// earned anAmount: experience for the squad's units.
	virtual void SquadScored(s32 aSquadId, f32 anAmount) { (void)aSquadId, (void)anAmount; }
	// Sets the id of every unit of the match in someIds (a spectator who
	// sees everything).
	virtual void CollectUnitIds(PLCO_BitArray& someIds) const { (void)someIds; }

protected:
	~PLG_IPlayerContainerListener() = default;
};
