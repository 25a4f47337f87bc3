/*
 * Starts the current game pointer at null, before any game exists.
 */
#include "TVNG_Root.h"

PLG_Game* TVNG_Root::ourGame = nullptr;
