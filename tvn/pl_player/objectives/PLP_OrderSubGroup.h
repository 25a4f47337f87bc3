// PLP_OrderSubGroup: the squads of a multi-squad order that travel
// together: squads that share a path type they can all follow and stand
// close to each other (some member of one closer than 20 units to some
// member of another; 40 for a helicopter candidate of an attack). The
// selection fills sub-groups from its squads until none is left and gives
// each its order: an attack by two or more armed units goes to the game as
// one sub-group command, else unit by unit; a move sends the sub-group's
// formation slots in one formation command, or lets every squad move
// itself.
//
// Path types: 0 infantry, 1 vehicles, 2 amphibians, 3 helicopters, 4
// steering vehicles, 5; 6 means that no path type is common to the squads.
//
// Short-lived (one order); main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"

#include <vector>

class PLCO_IGame;
class PLCO_IPlayer;
class PLP_PredefinedSquad;
class PLP_SquadContainer;

class PLP_OrderSubGroup
{
public:
	enum : s32
	{
		NUM_PATH_TYPES = 6,
		NO_PATH_TYPE = 6,
	};

	PLP_OrderSubGroup();

	// Takes the next sub-group out of someRemaining (consumed); false when
	// nothing was left. aSameTypeFlag: an attack's grouping.
	bool Fill(const PLP_SquadContainer& aSquads, QC_GrowingArray<PLP_PredefinedSquad*>& someRemaining, bool aSameTypeFlag);
	// A filled sub-group, or null when nothing was left.
	static PLP_OrderSubGroup* Create(const PLP_SquadContainer& aSquads, QC_GrowingArray<PLP_PredefinedSquad*>& someRemaining,
		bool aSameTypeFlag);

	// The candidate can share the sub-group's path: with aSameTypeFlag its
	// path type is the first squad's; else some path type all of them can
	// follow remains.
	bool CanTake(const PLP_SquadContainer& aSquads, const PLP_PredefinedSquad& aCandidate, bool aSameTypeFlag) const;
	// The first path type of the choice order (3, 0, 2, 1, 4, 5) that every
	// squad can follow; NO_PATH_TYPE when none.
	s32 ChoosePathType(const PLP_SquadContainer& aSquads) const;
	// The slowest member speed of the sub-group's squads (0 without any).
	f32 GetSpeed(const PLP_SquadContainer& aSquads) const;

	// True when some unit of the sub-group takes part.
	bool AttackBuilding(PLCO_IGame& aGame, PLCO_IPlayer* aPlayer, const PLP_SquadContainer& aSquads, u32 aBuildingId,
		bool aQueuedFlag, bool anOrderValue) const;
	bool AttackUnits(PLCO_IGame& aGame, PLCO_IPlayer* aPlayer, const PLP_SquadContainer& aSquads,
		const std::vector<u16>& someTargets, bool aQueuedFlag, bool anOrderValue) const;
	// aPerSquadFlag: each squad moves itself to its slots; else one
	// formation command for the whole sub-group. someFlags: the order flags.
	void Move(PLCO_IGame& aGame, PLCO_IPlayer* aPlayer, const PLP_SquadContainer& aSquads, bool aPerSquadFlag, u32 someFlags) const;

	const QC_GrowingArray<s32>& GetSquadIds() const { return mySquadIds; }
	s32 GetPathType() const { return myPathType; }
	f32 GetSpeedValue() const { return mySpeed; }

	// The path types a unit of a path type can follow (bit per type).
	static u32 GetFollowMask(s32 aPathType);

private:
	// The armed member units, in squad and member order; a reloading
	// helicopter weapon starts its reload observation now.
	std::vector<u16> PrivCollectUnits(const PLP_SquadContainer& aSquads) const;
	u32 PrivCommonMask(const PLP_SquadContainer& aSquads) const;

	QC_GrowingArray<s32> mySquadIds;
	s32 myPathType = NO_PATH_TYPE;
	f32 mySpeed = 0.0f;
};
