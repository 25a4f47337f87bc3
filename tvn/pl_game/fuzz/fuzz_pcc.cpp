// libFuzzer target: any bytes as an answer of the player-created-content
// service to a container with two players; every location stored must fit
// its item. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLG_PlayerContainer.h"
#include "PLG_RecordingPlayer.h"

#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	PLCO_PlayerInfoTable table;
	PLCO_TeamPair teams;
	PLG_RecordingPlayer first(table, 0, teams, -1.0f);
	PLG_RecordingPlayer second(table, 1, teams, -1.0f);
	table.GetPlayer(0)->myProfileId = 0;
	table.GetPlayer(1)->myProfileId = 0x01010101;
	std::unique_ptr<PLG_PlayerContainer> container = std::make_unique<PLG_PlayerContainer>(table);
	for (PLG_RecordingPlayer* player : { &first, &second })
	{
		if (PLG_Player* record = container->AddPlayer(player))
			record->myActiveFlag = true;
	}
	container->OnPCCAnswer(aData, static_cast<u32>(aSize > 0xffffffu ? 0xffffffu : aSize));
	for (u32 i = 0; i < 2; ++i)
	{
		if (table.GetPlayer(i)->myOwnContent.myLocation.size() > PLG_PlayerContainer::PCC_ITEM_SIZE - 9)
			std::abort();
	}
	return 0;
}
