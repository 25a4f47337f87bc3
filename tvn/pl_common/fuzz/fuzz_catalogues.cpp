// libFuzzer target: any bytes as compiled game data read by the catalogues.
// The input is the data root and every file it names (its members
// "mySupportWeaponDatabase", "myDefensiveFortificationTypeFile" and
// "myBuildingTemplateFile" may all name "input.ice"); the support weapon
// catalogue, the fortification types and the cloud walk of every member
// (as a unit type's parts) read it. Built only with -DTVN_FUZZ=ON (make
// fuzz).
#include "Ice.h"
#include "PLCO_CloudType.h"
#include "PLCO_SupportThing.h"
#include "TVNO_FortificationTypes.h"
#include "TVNO_SupportManager.h"
#include "TVNO_TypeLists.h"

#include "FuzzFiles.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	FuzzWorkingFolder folder;
	if (!FuzzWriteInput(FuzzFolder() + "/input.ice", aData, aSize))
		return 0;
	IceOwner root(Ice::Create("input.ice"));
	if (!root.Get())
		return 0;

	if (TVNO_SupportManager::Create(root))
	{
		const TVNO_SupportManager& manager = *TVNO_SupportManager::GetInstance();
		if (manager.GetCount() > TVNO_SupportManager::MAX_THINGS)
			std::abort();
		for (s32 i = 0; i < manager.GetCount(); ++i)
		{
			if (manager.IndexOfSupportThing(manager.GetSupportWeaponForIndex(u32(i))) != i)
				std::abort();
		}
	}
	TVNO_SupportManager::Destroy();

	TVNO_FortificationTypes fortifications;
	if (fortifications.Init(root) && fortifications.GetCount() > fortifications.GetNumSlots() / 2 + 1)
		std::abort();

	QC_GrowingArray<PLCO_CloudType*> clouds;
	clouds.Init(TVNO_TYPE_LIST_CAPACITY, TVNO_TYPE_LIST_CAPACITY);
	for (u32 i = 0; i < Ice::GetNumMembers(root, true); ++i)
	{
		if (!TVNO_CollectClouds(clouds, Ice::GetMemberAtIndex(root, i)))
			break;
	}
	for (s32 i = 0; i < clouds.Count(); ++i)
	{
		if (clouds[i]->GetName() != u32(i))
			std::abort();
	}
	TVNO_DeleteTypeList(clouds);
	return 0;
}
