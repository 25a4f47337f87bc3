/*
 * Starts the connection factory pointer at null; no factory is made here.
 */
#include "TVNR_ClientFactory.h"

TVNR_ClientFactory* TVNR_ClientFactory::ourInstance = nullptr;
