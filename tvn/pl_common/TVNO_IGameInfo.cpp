/*
 * Starts the interface with its hosted flag cleared; the destructor is defaulted.
 */
#include "TVNO_IGameInfo.h"

TVNO_IGameInfo::TVNO_IGameInfo()
	: myHostedFlag(false)
{
}

TVNO_IGameInfo::~TVNO_IGameInfo() = default;
