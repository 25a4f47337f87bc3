// What the network code knows of a joining player when it gives the player a
// slot: the values of its connection request, kept until the player's record
// in the shared player table is filled from them
// (PLCO_PlayerInfoTable::SetFromJoinRecord). A plain value; the network code
// owns it.
#pragma once

#include "PLCO_PlayerInfo.h"
#include "QC_Types.h"

#include <string>

struct PLR_PlayerJoinRecord
{
	char16_t myName[PLCO_PlayerInfo::ourMaxNameLength + 1] = {};
	s32 myTeam = 0;
	std::string myText;
	// The four identity values of the connection request.
	s32 myProfileId = 0;  // online profile id, 0 when not logged in
	s32 myRank = 0;       // index of the player's rank in the rank values
	s32 myClanId = 0;     // 0 without clan
	s32 myClanRank = 0;   // the player's rank within the clan (one byte)
	u8 myAdminFlag = 0;
};
