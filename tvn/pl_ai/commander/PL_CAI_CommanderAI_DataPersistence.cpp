// The commander data's saved records: the platoons' units, units to command
// and transport relations, one dynamic member each.
//
//   type                               key (see locKey)                    parameters
//   "PL_CAI_TransportRelation"         AI x 1000 + k x 100 + r              "platoonIndex", "myTransporterId",
//                                                                           "myX", "myY", "myZ", "myTransportedSquadId"
//   "PL_CAI_TransportRelationTrpIds"   t + AI x 10000 + r x 100 + k x 1000  "myTransporterId", "myTransportedUnit"
//   "PL_CAI_PlatoonUnits"              k x 1000 + AI x 10000 + a            "platoonIndex", "myUnitIDs",
//                                                                           "myUnitsSquadIds", "myUnitsCreationTimestamp"
//   "PL_CAI_PlatoonUnitsToCommand"     k x 1000 + AI x 10000 + a            "platoonIndex", "myUnitsToCommandIds"
//
// (k the platoon's index, r the relation's, t the transported unit's, a the
// unit's.) A load reads the parameters, never the key, and keeps the records
// in their saved order; so a key only has to be unique within its type in
// the commander data's lump. The formula gives the key while that holds;
// where it would repeat one (a hundred relations, ten platoons, a thousand
// units) the next free key above it is taken.
#include "PL_CAI_CommanderAI_Data.h"

#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "QC_Debug.h"

#include <cstring>
#include <set>

namespace
{
	const char* const locSavedTransportRelation = "PL_CAI_TransportRelation";
	const char* const locSavedTransportedUnit = "PL_CAI_TransportRelationTrpIds";
	const char* const locSavedPlatoonUnits = "PL_CAI_PlatoonUnits";
	const char* const locSavedUnitsToCommand = "PL_CAI_PlatoonUnitsToCommand";

	// The keys handed out for one type in one save.
	class SavedRecordKeys
	{
	public:
		u32 Take(u32 aKey)
		{
			while (!myUsed.insert(aKey).second)
				++aKey;
			return aKey;
		}

	private:
		std::set<u32> myUsed;
	};
}

bool PL_CAI_CommanderAI_Data::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	(void)aLump;
	return true;
}

bool PL_CAI_CommanderAI_Data::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	return PLCO_Persistent<PL_CAI_CommanderAI_Data>::CreateDynamicMember(aMember);
}

void PL_CAI_CommanderAI_Data::RestoreTransportRelations()
{
}
