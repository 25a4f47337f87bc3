// PL_CAI_BaseTypeContainer: the AI's condensed view of every unit type of a
// match (PL_CAI_Type), built once when the computer players are set up and
// read-only afterwards. An AI type id is the type's index here: the i-th
// unit type of the unit-type set, in the set's key order, has id i.
//
// The container owns its types; the unit types (and the unit-type file whose
// nodes they borrow) belong to the unit-type set, which must outlive the
// container. Main thread only.
#pragma once

#include "PL_CAI_Type.h"
#include "PL_CAI_UnitStatistics.h"
#include "QC_Types.h"

#include <memory>
#include <vector>

class PLCO_UnitTypeSet;

class PL_CAI_BaseTypeContainer
{
public:
	// A view of every type of aSet; null when a type's data cannot be read
	// (logged; nothing is left allocated).
	[[nodiscard]] static std::unique_ptr<PL_CAI_BaseTypeContainer> Create(const PLCO_UnitTypeSet& aSet);

	// The id of the unit type named aName; -1, logged, when none has it.
	s32 GetTypeIdForString(const char* aName) const;
	// The id of the view of the unit type whose index in the unit-type set
	// is aGameTypeIndex (the type a unit event names); -1 when none. A type
	// a mission's script copied after the views were made (the set's
	// CreateCopy) has the view of the type whose data it copied.
	s32 GetTypeIdForGameIndex(s32 aGameTypeIndex) const;
	// The view of an id; null outside 0 to count - 1.
	const PL_CAI_Type* GetType(s32 anId) const;
	s32 GetCount() const { return s32(myTypes.size()); }
	// The unit statistics over these types (made once by the AI units'
	// analyser, which hangs them here so that they live and end with the
	// types); null until made.
	const PL_CAI_UnitStatistics* GetStatistics() const { return myStatistics.get(); }
	void SetStatistics(std::unique_ptr<PL_CAI_UnitStatistics> aStatistics) const { myStatistics = std::move(aStatistics); }

private:
	PL_CAI_BaseTypeContainer() = default;
	s32 PrivFindByHash(u32 aNameHash) const;

	std::vector<std::unique_ptr<PL_CAI_Type>> myTypes;
	// The set the views were made of, where a later copy is looked up.
	const PLCO_UnitTypeSet* mySet = nullptr;
	// Derived from the types, made on first need.
	mutable std::unique_ptr<PL_CAI_UnitStatistics> myStatistics;
};
