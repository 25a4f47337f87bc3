// Helpers of the libFuzzer targets that read the fuzzer's bytes as a saved
// stream: starting the load, and the save of what was loaded, which must
// load again.
#pragma once

#include "PLCO_PersistenceManager.h"
#include "PLCO_PersistenceStream.h"
#include "QF_File.h"

#include "FuzzFiles.h"

#include <cstdlib>
#include <string>

// The game clock that loads and saves read: fixed at aTime seconds.
inline void FuzzSetFixedClock(f32 aTime)
{
	static f32 ourTime = 0.0f;
	ourTime = aTime;
	PLCO_PersistenceManager::SetGameTimeReader([] { return ourTime; });
}

// Writes the bytes as a file and starts a load from it; false when they are
// no stream. The objects to load are built next, then FinishLoad.
inline bool FuzzStartLoad(const uint8_t* aData, size_t aSize)
{
	const std::string input = FuzzFolder() + "/input.bin";
	if (!FuzzWriteInput(input, aData, aSize))
		return false;
	QF_File file;
	if (!file.Open(input.c_str(), QF_File::MODE_READ))
		return false;
	const bool startedFlag = PLCO_PersistenceManager::StartLoad(input.c_str(), file);
	file.Close();
	return startedFlag;
}

// Saves every live persistent object; the path of the save.
inline std::string FuzzSave()
{
	const std::string output = FuzzFolder() + "/output.bin";
	QF_File file;
	if (file.Open(output.c_str(), QF_File::MODE_WRITE))
	{
		(void)PLCO_PersistenceManager::Save(output.c_str(), file);
		file.Close();
	}
	return output;
}

// What FuzzSave wrote loads again; aborts otherwise.
inline void FuzzCheckSaveLoads(const std::string& aPath)
{
	QF_File file;
	if (!file.Open(aPath.c_str(), QF_File::MODE_READ))
		std::abort();
	PLCO_PersistenceLoadedDatabases* databases = PLCO_PersistenceManager::LoadDatabases(file);
	if (!databases)
		std::abort();
	delete databases;
}
