// libFuzzer target: any bytes as a deployment zone mask or as a saved match
// holding the deployment zones. The first byte chooses: even, the rest is a
// mask image ("zone.tga") that a zone loads and two team images combine;
// odd, the rest is a saved stream that the zone manager loads, then saves
// and loads again. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "QC_ImageFactory.h"
#include "TVNO_DeploymentZone.h"
#include "TVNO_DeploymentZoneManager.h"

#include "FuzzPersistence.h"

#include <string>

namespace
{
	f32 ourClock = 10.0f;
	f32 ReadClock() { return ourClock; }

	void FuzzMask(const uint8_t* aData, size_t aSize)
	{
		FuzzWorkingFolder folder;
		if (!folder.IsChanged() || !FuzzWriteInput(FuzzFolder() + "/zone.tga", aData, aSize))
			return;
		TVNO_DeploymentZoneManager& zones = *TVNO_DeploymentZoneManager::GetInstance();
		const s32 index = zones.AddZone("zone.tga");
		zones.AddZoneToTeam(index, 0);
		zones.AddZoneToTeam(index, 1);
		(void)zones.GetTeamImage(0);
		(void)zones.IsInsideZone(QC_Vector3f(100.0f, 0.0f, 100.0f), 1);
		(void)zones.RemoveZone("zone.tga");
		TVNO_DeploymentZoneManager::DestroyInstance();
	}

	void FuzzSavedZones(const uint8_t* aData, size_t aSize)
	{
		if (!FuzzStartLoad(aData, aSize))
			return;
		{
			FuzzWorkingFolder folder;
			TVNO_DeploymentZoneManager::DestroyInstance();
			(void)TVNO_DeploymentZoneManager::GetInstance();
		}
		(void)PLCO_PersistenceManager::FinishLoad();
		TVNO_DeploymentZoneManager& zones = *TVNO_DeploymentZoneManager::GetInstance();
		for (s32 team = 0; team < 2; ++team)
			(void)zones.GetTeamImage(team);
		const std::string saved = FuzzSave();
		TVNO_DeploymentZoneManager::DestroyInstance();
		FuzzCheckSaveLoads(saved);
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	static bool ourReadyFlag = [] {
		PLCO_PersistenceManager::SetGameTimeReader(&ReadClock);
		PLCO_PersistentInstanceManager<TVNO_DeploymentZoneManager>::Register();
		PLCO_PersistentInstanceManager<TVNO_DeploymentZone>::Register();
		return QC_ImageFactory::Create();
	}();
	if (!ourReadyFlag || aSize == 0)
		return 0;
	if ((aData[0] & 1) == 0)
		FuzzMask(aData + 1, aSize - 1);
	else
		FuzzSavedZones(aData + 1, aSize - 1);
	return 0;
}
