// The "catalog" mode of datatool: loads the catalogues a match builds from
// the game data and a mission, and prints them (see datatool_catalog.cpp).
#pragma once

// Prints the catalogues of aMissionFile to the standard output; the exit
// status of datatool (0 done, 1 something did not load).
int DataToolPrintCatalog(const char* aMissionFile);
