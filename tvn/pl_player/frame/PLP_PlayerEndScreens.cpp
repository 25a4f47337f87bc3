// PLP_Player: the end screens of a single-player mission and of a benchmark
// run, made with the in-game screens.
#include "PLP_Player.h"

#include "PLP_ChatManager.h"
#include "TVNP_BenchmarkGuiHandler.h"
#include "TVNP_SPGameEndGuiHandler.h"
#include "TVNP_SPGameEndSplashScreenHandler.h"
#include "TVNP_SPStatsHandler.h"
#include "TVNP_SinglePlayerMedalPopupHandler.h"

#include "QC_Hash.h"
#include "QG_Manager.h"

#include <cstring>
#include <memory>

bool PLP_Player::PrivCreateMissionEndScreen(const char* aClassName)
{
	// The headlines, pictures and statistics texts are the player data's,
	// the difficulty names and the questions the game text's.
	const PLP_ChatManager* chat = PLP_ChatManager::GetInstance();
	const Ice* gameText = chat ? chat->GetGameText() : nullptr;
	std::unique_ptr<QG_Handler> screen;
	if (std::strcmp(aClassName, "TVNP_BenchmarkGuiHandler") == 0)
		screen = std::make_unique<TVNP_BenchmarkGuiHandler>(myGuiManager, this);
	else if (std::strcmp(aClassName, "TVNP_SPGameEndSplashScreenHandler") == 0)
		screen = std::make_unique<TVNP_SPGameEndSplashScreenHandler>(myGuiManager, this, myPlayerData);
	else if (std::strcmp(aClassName, "TVNP_SPGameEndGuiHandler") == 0)
	{
		// Its medals open the medal pop-up, made here unless it exists.
		const s32 popup = s32(QC_HashString(TVNP_SinglePlayerMedalPopupHandler::ourGuiName));
		if (myGuiManager && !myGuiManager->GetHandler(popup))
			myEndScreens.push_back(std::make_unique<TVNP_SinglePlayerMedalPopupHandler>(myGuiManager));
		screen = std::make_unique<TVNP_SPGameEndGuiHandler>(myGuiManager, this, myPlayerData, gameText);
	}
	else if (std::strcmp(aClassName, "TVNP_SPStatsHandler") == 0)
		screen = std::make_unique<TVNP_SPStatsHandler>(myGuiManager, this, myPlayerData, myUnitTypes);
	else
		return false;
	myEndScreens.push_back(std::move(screen));
	return true;
}
