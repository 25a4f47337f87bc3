// libFuzzer target: any bytes as a save-game file. Reads its entry as the
// save list does, then checks its header and reads the progress as a load
// does. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "QF_File.h"
#include "TVNO_SaveGameManager.h"

#include "FuzzFiles.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	const std::string input = FuzzFolder() + "/input.sav";
	if (!FuzzWriteInput(input, aData, aSize))
		return 0;

	delete TVNO_SaveGameManager::SaveGame::CreateFromFile(input.c_str());

	QF_File file;
	if (!file.Open(input.c_str(), QF_File::MODE_READ))
		return 0;
	TVNO_SaveGameManager::SaveGame* save = new TVNO_SaveGameManager::SaveGame;
	s32 difficulty = 0;
	QC_GrowingArray<u32> medals;
	if (TVNO_SaveGameManager::SaveGame::ValidateHeader(file, *save))
	{
		save->MakeFilePath(FuzzFolder().c_str());
		if (TVNO_SaveGameManager::SaveGame::ReadProgress(file, difficulty, medals))
		{
			u32 streamSize = 0;
			(void)file.Read(&streamSize, sizeof(streamSize));
		}
	}
	delete save;
	return 0;
}
