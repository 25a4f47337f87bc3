// PLP_Player: the end screens of a single-player mission and of a benchmark
// run, made with the in-game screens.
#include "PLP_Player.h"

#include "TVNP_BenchmarkGuiHandler.h"

#include <cstring>
#include <memory>

bool PLP_Player::PrivCreateEndScreen(const char* aClassName)
{
	std::unique_ptr<QG_Handler> screen;
	if (std::strcmp(aClassName, "TVNP_BenchmarkGuiHandler") == 0)
		screen = std::make_unique<TVNP_BenchmarkGuiHandler>(myGuiManager, this);
	else
		return false;
	myEndScreens.push_back(std::move(screen));
	return true;
}
