/*
 * Walks the data nodes of unit types and support weapons and turns each matching entry into a heap
 * record whose id is the list's length at that moment. Both create functions first empty or set up
 * the list, then append through one helper that checks the size and takes over the new record.
 * Cloud data can nest, so a walk object with counters follows it recursively; deployables sit at a
 * fixed depth and need only plain loops. A failure stops the walk at once and is passed up as
 * false.
 */
#include "TVNO_TypeLists.h"

#include "Ice.h"
#include "PLCO_CloudType.h"
#include "PLCO_SupportThing.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeSet.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "TVNO_DeployableType.h"
#include "TVNO_SupportManager.h"

namespace
{
	struct DataTypes
	{
		u32 myCloud = QC_HashString("PP_Cloud");
		u32 myMultipleShooter = QC_HashString("MultipleShooter");
		u32 myStraightShooter = QC_HashString("StraightShooter");
		u32 myBallisticShooter = QC_HashString("BallisticShooter");
		u32 myHomingShooter = QC_HashString("HomingShooter");
		u32 myAutoCloudSpawner = QC_HashString("AutoCloudSpawner");
		u32 myDeath = QC_HashString("Death");
		u32 mySpecialAbility = QC_HashString("SpecialAbility");
		u32 myCloudAbility = QC_HashString("CloudAbility");
		u32 mySupportAbility = QC_HashString("SupportAbility");
	};

	// The hashes are computed on the first call and kept, so later type tests are plain integer
	// comparisons.
	const DataTypes& locTypes()
	{
		static const DataTypes types;
		return types;
	}

	template <typename T>
	void locPrepare(QC_GrowingArray<T*>& aList)
	{
		// Records a list still holds are its own: they go, the storage stays.
		if (aList.Capacity() > 0)
			aList.DeleteAll();
		else
			aList.Init(TVNO_TYPE_LIST_CAPACITY, TVNO_TYPE_LIST_CAPACITY);
	}

	// Takes ownership of aType whatever the outcome: on failure the record is deleted here, so
	// callers can pass a fresh allocation and must not touch it after false.
	template <typename T>
	bool locAppend(QC_GrowingArray<T*>& aList, T* aType)
	{
		// The count is tested first, so a list of 65536 records refuses the next one without
		// calling Add; ids stay within 0 to 65535.
		if (aList.Count() < TVNO_MAX_TYPES && aList.Add(aType))
			return true;
		delete aType;
		QC_ERROR("Failed to store type %u", aList.Count());
		return false;
	}

	// One walk over data for clouds, appending to a list. It counts every
	// member it looks at and the nesting of multiple shooters: data whose
	// references lead back into a shooter would otherwise nest without end
	// or branch out beyond any time, so a walk past either bound fails.
	class CloudWalk
	{
	public:
		enum : s32
		{
			// Both bounds are needed: with one multiple shooter in each of three slots, 16 levels
			// could still branch into 3^16, about 43 million, paths, which only the member count
			// cuts short.
			MAX_MEMBERS = 1 << 16,
			MAX_SHOOTER_NESTING = 16,
		};

		explicit CloudWalk(QC_GrowingArray<PLCO_CloudType*>& aList)
			: myList(aList)
		{
		}

		// Every "PP_Cloud" member of aNode, in order.
		bool ReadCloudDefinitions(const Ice* aNode)
		{
			const u32 count = Ice::GetNumMembers(aNode, true);
			for (u32 i = 0; i < count; ++i)
			{
				const Ice* member = Ice::GetMemberAtIndex(aNode, i);
				// Counted before the type test, so members that are no clouds use up the bound
				// too.
				if (!PrivCount())
					return false;
				// The id is read before the append, which makes it the record's index: with three
				// records in the list the new one gets id 3. Nothing may be inserted or removed in
				// between.
				if (Ice::GetType(member) == locTypes().myCloud && !locAppend(myList, new PLCO_CloudType(u32(myList.Count()), member)))
					return false;
			}
			return true;
		}

		// The clouds of every member of aNode (a parasite list, or a shooter
		// slot of a multiple shooter, which holds its shooter as a member).
		bool CollectClouds(const Ice* aNode)
		{
			// Recurses together with PrivCollectFromPart: this loop hands over each member, and a
			// multiple shooter there calls back here for its slots.
			const u32 count = Ice::GetNumMembers(aNode, true);
			for (u32 i = 0; i < count; ++i)
			{
				if (!PrivCount() || !PrivCollectFromPart(Ice::GetMemberAtIndex(aNode, i)))
					return false;
			}
			return true;
		}

	private:
		bool PrivCount()
		{
			// The counter runs over the whole walk, nested calls included: member 65536 still
			// passes, the next one fails.
			if (++myMembers <= MAX_MEMBERS)
				return true;
			QC_ERROR("The cloud data of a unit type or support weapon leads to more than %d members", s32(MAX_MEMBERS));
			return false;
		}

		bool PrivCollectFromPart(const Ice* aPart)
		{
			const DataTypes& types = locTypes();
			const u32 type = Ice::GetType(aPart);
			if (type == types.myMultipleShooter)
			{
				// The outermost shooter arrives with nesting 0 and the sixteenth with 15, so the
				// seventeenth level is the first refused.
				if (myNesting >= MAX_SHOOTER_NESTING)
				{
					QC_ERROR("Multiple shooters nest deeper than %d levels", s32(MAX_SHOOTER_NESTING));
					return false;
				}
				// A missing shooter has no members and adds nothing.
				++myNesting;
				// The order of the three slots fixes the ids of their clouds, so it must stay the
				// same on host and clients. The first failing slot skips the others.
				const bool resultFlag = CollectClouds(Ice::GetMember(aPart, "myPrimaryShooter", Ice::FAIL_SILENT))
					&& CollectClouds(Ice::GetMember(aPart, "mySecondaryShooter", Ice::FAIL_SILENT))
					&& CollectClouds(Ice::GetMember(aPart, "mySpecialAbilityShooter", Ice::FAIL_SILENT));
				// Undone after a failure as well, so the counter measures depth and not the number
				// of shooters: two neighbours on one level do not add up.
				--myNesting;
				return resultFlag;
			}
			if (type == types.myStraightShooter || type == types.myBallisticShooter || type == types.myHomingShooter)
			{
				const Ice* ammoTypes = Ice::GetMember(aPart, "myAmmoTypes", Ice::FAIL_SILENT);
				const u32 count = Ice::GetNumMembers(ammoTypes, true);
				for (u32 i = 0; i < count; ++i)
				{
					// The ammunition entry is counted here and its parasites again inside
					// ReadCloudDefinitions, so entries without parasites also use up the bound.
					if (!PrivCount()
						|| !ReadCloudDefinitions(Ice::GetMember(Ice::GetMemberAtIndex(ammoTypes, i), "myParasites", Ice::FAIL_SILENT)))
						return false;
				}
				return true;
			}
			// These parts hold their clouds as direct members, so the part itself is the node to
			// read.
			if (type == types.myAutoCloudSpawner || type == types.myDeath)
				return ReadCloudDefinitions(aPart);
			if (type == types.mySpecialAbility)
			{
				const Ice* abilities = Ice::GetMember(aPart, "mySpecialAbilities", Ice::FAIL_SILENT);
				const u32 count = Ice::GetNumMembers(abilities, true);
				for (u32 i = 0; i < count; ++i)
				{
					const Ice* ability = Ice::GetMemberAtIndex(abilities, i);
					if (!PrivCount() || (Ice::GetType(ability) == types.myCloudAbility && !ReadCloudDefinitions(ability)))
						return false;
				}
			}
			// Other part types, and special abilities read to their end, count as success; a part
			// without clouds is no error.
			return true;
		}

		QC_GrowingArray<PLCO_CloudType*>& myList;
		s32 myMembers = 0;
		s32 myNesting = 0;
	};
}

bool TVNO_CollectClouds(QC_GrowingArray<PLCO_CloudType*>& aList, const Ice* aParasites)
{
	// Each call starts a new walk with its counters at zero, so the member bound applies to one
	// unit type and not to the whole list.
	return CloudWalk(aList).CollectClouds(aParasites);
}

bool TVNO_CreateCloudTypes(QC_GrowingArray<PLCO_CloudType*>& aList, const PLCO_UnitTypeSet& aUnitTypes,
	const TVNO_SupportManager* aSupportManager)
{
	locPrepare(aList);
	const s32 numThings = aSupportManager ? aSupportManager->GetCount() : 0;
	for (s32 i = 0; i < numThings; ++i)
	{
		// Only direct cloud members are read here; shooters among a support weapon's parasites are
		// not followed.
		if (!CloudWalk(aList).ReadCloudDefinitions(aSupportManager->GetSupportWeaponForIndex(u32(i))->GetParasites()))
			return false;
	}
	QC_GrowingArray<PLCO_UnitType*> unitTypes;
	aUnitTypes.CollectUnitTypes(unitTypes);
	for (const PLCO_UnitType* unitType : unitTypes)
	{
		if (!TVNO_CollectClouds(aList, unitType->GetParasites()))
			return false;
	}
	return true;
}

bool TVNO_CreateDeployableTypes(QC_GrowingArray<TVNO_DeployableType*>& aList, const PLCO_UnitTypeSet& aUnitTypes)
{
	locPrepare(aList);
	const DataTypes& types = locTypes();
	QC_GrowingArray<PLCO_UnitType*> unitTypes;
	aUnitTypes.CollectUnitTypes(unitTypes);
	for (const PLCO_UnitType* unitType : unitTypes)
	{
		const Ice* parasites = unitType->GetParasites();
		const u32 numParasites = Ice::GetNumMembers(parasites, true);
		for (u32 i = 0; i < numParasites; ++i)
		{
			const Ice* parasite = Ice::GetMemberAtIndex(parasites, i);
			if (Ice::GetType(parasite) != types.mySpecialAbility)
				continue;
			const Ice* abilities = Ice::GetMember(parasite, "mySpecialAbilities", Ice::FAIL_SILENT);
			const u32 numAbilities = Ice::GetNumMembers(abilities, true);
			for (u32 j = 0; j < numAbilities; ++j)
			{
				const Ice* ability = Ice::GetMemberAtIndex(abilities, j);
				if (Ice::GetType(ability) != types.mySupportAbility)
					continue;
				const Ice* deployable = Ice::GetMember(ability, "myDeployable", Ice::FAIL_SILENT);
				// The record is made even when the ability has no "myDeployable" member, so such
				// an entry still takes up an id.
				if (!locAppend(aList, new TVNO_DeployableType(u32(aList.Count()), deployable)))
					return false;
			}
		}
	}
	return true;
}

TVNO_DeployableType* TVNO_FindDeployableTypeByData(const QC_GrowingArray<TVNO_DeployableType*>& aList, const Ice* aData)
{
	for (TVNO_DeployableType* type : aList)
	{
		// Compares node addresses, not contents: an equal definition at another node does not
		// match.
		if (type->GetData() == aData)
			return type;
	}
	return nullptr;
}
