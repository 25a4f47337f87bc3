#include "PLG_UnitParasiteRegistry.h"

#include "Ice.h"
#include "QC_Debug.h"
#include "QC_Hash.h"

namespace
{
	typedef PLG_UnitParasiteRegistry R;

	R::Entry* locFind(u32 aNameHash)
	{
		// The name hashes are made on first use.
		static const bool ourHashedFlag = []
		{
			for (R::Entry& entry : R::GetEntries())
				entry.myNameHash = QC_HashString(entry.myName);
			return true;
		}();
		(void)ourHashedFlag;
		for (R::Entry& entry : R::GetEntries())
		{
			if (entry.myNameHash == aNameHash)
				return &entry;
		}
		return nullptr;
	}
}

bool PLG_UnitParasiteRegistry::IsReadElsewhere(u32 aBlockNameHash)
{
	static const char* const ourNames[] = {"Squad", "Containable", "CPC_Containable", "ZoneCapturer", "Armor", "SoundSource",
		"EngineSoundSource", "AimerSoundSource", "AutoCloudSpawner", "ImmuneVsDamage", "EMPTY_ORDER_SLOT"};
	for (const char* name : ourNames)
	{
		if (QC_HashString(name) == aBlockNameHash)
			return true;
	}
	return false;
}

bool PLG_UnitParasiteRegistry::CheckUnitTypeEntries(u32 aUnitTypeNameHash, const Ice* someParasites)
{
	const u32 count = Ice::GetNumMembers(someParasites, true);
	for (u32 i = 0; i < count; ++i)
	{
		const u32 type = Ice::GetType(Ice::GetMemberAtIndex(someParasites, i));
		if (!locFind(type) && !IsReadElsewhere(type))
		{
			QC_ERROR("PLG_UnitParasiteRegistry: unit type 0x%08x: entry of type 0x%08x makes no part", aUnitTypeNameHash, type);
			return false;
		}
	}
	return true;
}

const PLG_UnitParasiteRegistry::Entry* PLG_UnitParasiteRegistry::Find(u32 aBlockNameHash)
{
	return locFind(aBlockNameHash);
}

bool PLG_UnitParasiteRegistry::Register(const char* aBlockName, Factory aFactory)
{
	Entry* entry = locFind(QC_HashString(aBlockName ? aBlockName : ""));
	if (!entry || entry->myRefusedFlag)
	{
		QC_ERROR("PLG_UnitParasiteRegistry::Register(): %s makes no unit part", aBlockName ? aBlockName : "");
		return false;
	}
	entry->myFactory = aFactory;
	return true;
}
