// The process-wide current game: set by the game's constructor and cleared by
// its destructor, so that one process can build many games one after the
// other. Services of the rules, the units, the scripts and the remote console
// reach the match through it. Null while no game exists. Main thread only.
#pragma once

class PLG_Game;

struct TVNG_Root
{
	static PLG_Game* ourGame;
};
