// libFuzzer target: any bytes as a saved match holding squad definitions and
// the squad container's counter. Loads them, saves what was loaded and loads
// that again. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "PLCO_PersistenceManager.h"
#include "PLCO_PersistenceStream.h"
#include "QF_File.h"
#include "TVNG_SquadContainer.h"
#include "TVNG_SquadDefinition.h"
#include "TVNG_SquadDefinitionManager.h"

#include "FuzzFiles.h"

#include <cstdlib>
#include <string>

namespace
{
	f32 ourClock = 10.0f;
	f32 ReadClock() { return ourClock; }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	static bool ourReadyFlag = [] {
		PLCO_PersistenceManager::SetGameTimeReader(&ReadClock);
		PLCO_PersistentInstanceManager<TVNG_SquadDefinitionManager>::Register();
		PLCO_PersistentInstanceManager<TVNG_SquadDefinition>::Register();
		PLCO_PersistentInstanceManager<TVNG_SquadContainer>::Register();
		return true;
	}();
	(void)ourReadyFlag;

	const std::string input = FuzzFolder() + "/input.bin";
	if (!FuzzWriteInput(input, aData, aSize))
		return 0;
	{
		QF_File file;
		if (!file.Open(input.c_str(), QF_File::MODE_READ))
			return 0;
		const bool startedFlag = PLCO_PersistenceManager::StartLoad(input.c_str(), file);
		file.Close();
		if (!startedFlag)
			return 0;
	}
	TVNG_SquadDefinitionManager* definitions = new TVNG_SquadDefinitionManager();
	TVNG_SquadContainer* squads = new TVNG_SquadContainer();
	(void)PLCO_PersistenceManager::FinishLoad();
	for (s32 i = 0; i < definitions->GetCount(); ++i)
	{
		const TVNG_SquadDefinition* definition = definitions->GetDefinition(i);
		if (definitions->FindDefinition(definition->GetUnitTypeId()) != definition)
			std::abort();
	}
	(void)squads->TakeNextSquadId();

	const std::string output = FuzzFolder() + "/output.bin";
	{
		QF_File file;
		if (file.Open(output.c_str(), QF_File::MODE_WRITE))
		{
			(void)PLCO_PersistenceManager::Save(output.c_str(), file);
			file.Close();
		}
	}
	delete squads;
	delete definitions;

	// What was saved loads again.
	QF_File file;
	if (!file.Open(output.c_str(), QF_File::MODE_READ))
		std::abort();
	PLCO_PersistenceLoadedDatabases* databases = PLCO_PersistenceManager::LoadDatabases(file);
	if (!databases)
		std::abort();
	delete databases;
	return 0;
}
