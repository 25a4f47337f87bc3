// TVNG_SquadDefinitionManager: the match's squad definitions, at most one per
// leading unit type, in the order the squads were first created. The game
// owns the one manager; squad creation asks it for a new definition and fills
// it only when it gets one. Saved with the match. Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "QC_GrowingArray.h"
#include "QC_Types.h"

class TVNG_SquadDefinition;

class TVNG_SquadDefinitionManager : public PLCO_Persistent<TVNG_SquadDefinitionManager>
{
public:
	static constexpr const char* ourPersistentTypeName = "TVNG_SquadDefinitionManager";

	// Empty; takes its saved definitions while a load runs.
	TVNG_SquadDefinitionManager();
	// Deletes every definition, the last first.
	~TVNG_SquadDefinitionManager() override;

	// A new empty definition for the leading unit type index aUnitTypeId,
	// owned by the manager; null, and nothing changed, when that type has one
	// already.
	TVNG_SquadDefinition* CreateDefinition(s32 aUnitTypeId);
	// The definition of the leading unit type index, or null.
	const TVNG_SquadDefinition* FindDefinition(s32 aUnitTypeId) const;

	s32 GetCount() const { return mySquadDefinitions.Count(); }
	const TVNG_SquadDefinition* GetDefinition(s32 anIndex) const;

	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	// Takes a saved definition; false (logged) for another member type or a
	// second definition of one leading type.
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

private:
	QC_GrowingArray<TVNG_SquadDefinition*> mySquadDefinitions;
};
