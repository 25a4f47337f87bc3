// The "mission" mode of datatool: loads a mission the way a play mode does
// and prints what its players get (see datatool_mission.cpp).
#pragma once

// Prints the report of aMissionFile to the standard output; the exit status
// of datatool (0 done, 1 the mission or its unit types did not load).
int DataToolPrintMission(const char* aMissionFile);
