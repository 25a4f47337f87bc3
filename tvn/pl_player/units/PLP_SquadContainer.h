// PLP_SquadContainer: the local player's squads, one PLP_PredefinedSquad per
// squad id, in creation order. The unit-create event adds every new unit to
// its squad, a unit's "Squad" data names its squad, and the unit-remove and
// unit-destroy events take members out (deleting the squads left empty
// unless the unit is replaced by a specialist).
//
// Saved with save games: one dynamic member per squad
// ("PLP_SquadContainer::mySquads", key squad id + 1, with "mySquadId" and
// the squad's saved instance), each squad with its own saved members; the
// members and slots are not saved (loaded units join their squads again).
//
// Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "PLP_PredefinedSquad.h"
#include "QC_Types.h"

#include <memory>
#include <vector>

class Ice;
class PLP_Unit;

class PLP_SquadContainer : public PLCO_Persistent<PLP_SquadContainer>
{
public:
	static constexpr const char* ourPersistentTypeName = "PLP_SquadContainer";

	PLP_SquadContainer();
	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

	PLP_PredefinedSquad* GetSquad(s32 aSquadId) const;
	// Adds the unit to its squad (made when absent); the member count, 0 for
	// a unit without a squad (squad id 0).
	u32 AddUnit(const PLP_Unit& aUnit);
	// Takes the unit out of its squad; with aDeleteEmptyFlag every squad
	// left without members is deleted.
	void RemoveUnit(const PLP_Unit& aUnit, bool aDeleteEmptyFlag);
	// The squad's name value from a unit's "Squad" data (the squad made when
	// absent); true.
	bool SetSquadData(s32 aSquadId, const Ice* aData, s32 aSquadName);
	// The unit is its squad's leader (GetLeader).
	bool IsSquadLeadUnit(const PLP_Unit& aUnit) const;
	u32 GetSquadCount() const { return u32(mySquads.size()); }
	const PLP_PredefinedSquad& GetSquadAt(u32 anIndex) const { return *mySquads[anIndex]; }

private:
	PLP_PredefinedSquad& PrivFindOrMake(s32 aSquadId);
	std::vector<std::unique_ptr<PLP_PredefinedSquad>> mySquads;
};
