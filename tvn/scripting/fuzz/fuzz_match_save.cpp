// libFuzzer target: any bytes as a whole saved match of the harbor, loaded
// the way the game loads a save: the load starts, the match is built from
// the mission (map, navigation mesh, every type, the game mode and the
// server script host) and takes its state from the save, the saved slots
// get their players and the load finishes. A load that finished is played
// on for three seconds. A refused save must leave nothing behind that
// breaks the next match. Seeds: saves of the matchsim scenarios taken at
// several steps. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "FuzzHarborMatch.h"

#include "PLCO_PersistenceManager.h"
#include "QF_File.h"
#include "QI_Time.h"

#include <cstring>
#include <string>
#include <vector>

// The process starts (and builds its first match) here, before the first
// input's time limit runs. A saved harbor match is about 1.1 MB (the
// statistics records alone take 0.9 MB): inputs may be larger than
// libFuzzer's default of 1 MB.
extern "C" int LLVMFuzzerInitialize(int* anArgCount, char*** someArguments)
{
	(void)FuzzHarborMatch::StartProcess();
	FuzzDefaultOptions(anArgCount, someArguments, {"-max_len=2000000", FuzzHarborMatch::ourLeakOption});
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	(void)FuzzHarborMatch::StartProcess();
	const std::string input = FuzzFolder() + "/match.save";
	if (!FuzzWriteInput(input, aData, aSize))
		return 0;
	FuzzWorkingFolder data(TVN_FUZZ_MATCH_DATA);
	// The loaded match runs on the frame clock of the save's moment.
	QI_Time::ourCurrentTime = 60.0f;
	QI_Time::ourElapsedTime = 0.0f;
	{
		QF_File file;
		const bool startedFlag = file.Open(input.c_str(), QF_File::MODE_READ) && PLCO_PersistenceManager::StartLoad(input.c_str(), file);
		file.Close();
		if (!startedFlag)
			return 0;
	}
	FuzzHarborMatch match;
	const bool builtFlag = match.Build();
	if (!PLCO_PersistenceManager::FinishLoad() || !builtFlag)
		return 0;
	match.RestoreOwners();
	for (s32 step = 0; step < 30; ++step)
	{
		if (match.Step() != PLG_Game::GAME_RUNNING)
			break;
	}
	return 0;
}
