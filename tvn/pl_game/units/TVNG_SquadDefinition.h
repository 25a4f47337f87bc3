// TVNG_SquadDefinition: what a squad of one leading unit type consisted of
// the first time the match created one: the member unit types and each
// member's share of the leader's credit value, entry i of both lists
// belonging together. Resupply uses it to rebuild a squad's missing members.
//
// Owned by TVNG_SquadDefinitionManager, which keeps one per leading type for
// the rest of the match; saved with the match. Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "QC_GrowingArray.h"
#include "QC_Types.h"

class TVNG_SquadDefinition : public PLCO_Persistent<TVNG_SquadDefinition>
{
public:
	static constexpr const char* ourPersistentTypeName = "TVNG_SquadDefinition";

	// An empty definition for the leading unit type index aUnitTypeId, which
	// takes its saved members while a load runs. Its persistent instance id
	// is aUnitTypeId + 1 (instance id 0 would mean "any free id").
	explicit TVNG_SquadDefinition(s32 aUnitTypeId);
	~TVNG_SquadDefinition() override;

	// Appends a member: its unit type index and its cost.
	void AddMember(s32 aUnitTypeId, s32 aCost);

	s32 GetUnitTypeId() const { return myUnitTypeId; }
	const QC_GrowingArray<s32>& GetUnitTypeIds() const { return myUnitTypeIds; }
	const QC_GrowingArray<s32>& GetUnitCosts() const { return myUnitCosts; }

	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

private:
	s32 myUnitTypeId;
	QC_GrowingArray<s32> myUnitTypeIds;
	QC_GrowingArray<s32> myUnitCosts;
};
