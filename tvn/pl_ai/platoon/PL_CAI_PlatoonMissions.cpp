// Taking, bidding for, switching and finishing missions.
#include "PL_CAI_Platoon.h"

bool PL_CAI_Platoon::BidForMissions()
{
	return false;
}
