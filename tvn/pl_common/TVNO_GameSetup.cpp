/*
 * Fills, empties and copies one match settings record. The constructor sets the defaults,
 * AssignSettings takes over the match rules of another record, and Clear drops texts and join data
 * at teardown. Copying is written out field by field because the class forbids plain assignment,
 * so a new member has to be added by hand wherever it should be set or copied. The team accessors
 * guard the two-entry action point arrays against other team indexes.
 */
#include "TVNO_GameSetup.h"

#include "PLCO_FixedText.h"

#include <algorithm>

// Members missing from this list start from their own initialisers: both strings empty, myJoinInfo
// with code -3, myOnlineJoin with one slot, myPlayType at PLAY_TYPE_NONE. The empty parentheses
// zero a whole array, so the fixed texts begin as empty strings and the action points as 0.
TVNO_GameSetup::TVNO_GameSetup()
	: myMaxPlayers(16)
	, myGameLengthFactor(1.0f)
	, myCarriedInteger(10000)
	, myScriptPlayerPercent(100)
	, myInitialTickets(1500)
	, myPlayerSlotValue(-1)
	, myRoleSelectionValue(-1)
	, myRequestCode(0)
	, myDifficultyLevel(0)
	, myRankedFlag(false)
	, myCarriedFlag(true)
	, myAPRegrowthRate(1)
	, myJoinAddress()
	, myJoinPassword()
	, myShortText()
	, myLongText()
	, myHostPort(48000)
	, myJoinPort(48000)
	, myPeerId(0)
	, myScriptedAPFactor(1.0f)
	, myZoneTickAPFactor(1.0f)
	, myUnitKilledAPFactor(1.0f)
	, myUnitLostAPFactor(1.0f)
	, myGameName()
	, myMapFlag(0)
	, myInitialAp()
	, myMaxAp()
	, myUnusedFactor(1.0f)
	, mySpectatorVoteFlag(false)
	, myAllowSpectatingFlag(true)
	, myTeamsAreLockedFlag(false)
	, myLockedSpectatorTeams()
	, mySpectatorChatFlag(false)
	, myAllowFreeSpectatingFlag(true)
	, myMapCycleFlag(false)
	, myIsClanMatchFlag(false)
	, myPresetTeamFlag(false)
	, myIsTournamentMatchFlag(false)
	, myTimedFlag(false)
	, myTimedCheckTime(120.0f)
	, myBotMode(0)
	, myUnitFlag(false)
	, myMatchModeFlag(false)
	, myFPMModeFlag(false)
	, myMatchReadyToStartFlag(false)
	, myKeepTeamsFlag(false)
	, myAssignTeamOnJoinFlag(false)
	, myIdleKickTime(0.0f)
	, myChatFloodWindow(0)
	, myChatFloodMaxLines(-1)
	, myChatFloodMuteTime(-1)
	, myRequestFloodWindow(0)
	, myRequestFloodMaxRequests(-1)
	, myRequestFloodBlockTime(-1)
	, myFriendlyFireKickScore(-1)
	, myAdminTagFlag(true)
	, myMinPlayersPerTeam(0)
	, myModId(0)
	, myRandomSeed(0)
	, myAdminPassword{}
	, myMaxAdminPasswordFailures(3)
	, myTeamBalanceFlag(false)
	, myTeamBalanceDelay(0.0f)
	, myHandicapFlag(false)
	, myESLFreeRoleFlag(false)
{
}

void TVNO_GameSetup::Clear()
{
	// Swapping with a temporary hands the old buffer to the temporary, which frees it at the end
	// of the statement; clear() could keep the capacity.
	std::string().swap(myMapName);
	std::u16string().swap(myWideText);
	// A zero in the first element is enough to make a fixed text empty.
	myGameName[0] = 0;
	myLongText[0] = 0;
	myJoinAddress[0] = 0;
	myJoinPassword[0] = 0;
	myPeerId = 0;
	// The peer id and this block are reset along with the texts. A fresh OnlineJoin asks for one
	// slot, so mySlotCount goes back to 1 and not to 0.
	myOnlineJoin = OnlineJoin();
	myShortText[0] = 0;
	myAdminPassword[0] = 0;
	myJoinInfo.myText[0] = 0;
}

TVNO_GameSetup& TVNO_GameSetup::AssignSettings(const TVNO_GameSetup& aSource)
{
	// std::copy must not be given a destination that starts inside its source range, which the
	// array copies below would do for the same record.
	if (&aSource == this)
		return *this;
	myMaxPlayers = aSource.myMaxPlayers;
	myGameLengthFactor = aSource.myGameLengthFactor;
	myCarriedInteger = aSource.myCarriedInteger;
	myScriptPlayerPercent = aSource.myScriptPlayerPercent;
	myInitialTickets = aSource.myInitialTickets;
	myRoleSelectionValue = aSource.myRoleSelectionValue;
	myRankedFlag = aSource.myRankedFlag;
	myCarriedFlag = aSource.myCarriedFlag;
	myAPRegrowthRate = aSource.myAPRegrowthRate;
	myWideText = aSource.myWideText;
	// The fixed texts are arrays, which cannot be assigned with =, hence the helper.
	PLCO_AssignFixedText(myLongText, aSource.myLongText);
	myScriptedAPFactor = aSource.myScriptedAPFactor;
	myZoneTickAPFactor = aSource.myZoneTickAPFactor;
	myUnitKilledAPFactor = aSource.myUnitKilledAPFactor;
	myUnitLostAPFactor = aSource.myUnitLostAPFactor;
	PLCO_AssignFixedText(myGameName, aSource.myGameName);
	myMapName = aSource.myMapName;
	std::copy(aSource.myInitialAp, aSource.myInitialAp + 2, myInitialAp);
	std::copy(aSource.myMaxAp, aSource.myMaxAp + 2, myMaxAp);
	// The two sets of marks in the header differ: myAllowFreeSpectatingFlag and myAdminTagFlag
	// carry only S, so this record keeps its own values for them.
	mySpectatorVoteFlag = aSource.mySpectatorVoteFlag;
	myAllowSpectatingFlag = aSource.myAllowSpectatingFlag;
	myTeamsAreLockedFlag = aSource.myTeamsAreLockedFlag;
	std::copy(aSource.myLockedSpectatorTeams, aSource.myLockedSpectatorTeams + 2, myLockedSpectatorTeams);
	myIsClanMatchFlag = aSource.myIsClanMatchFlag;
	myPresetTeamFlag = aSource.myPresetTeamFlag;
	myIsTournamentMatchFlag = aSource.myIsTournamentMatchFlag;
	myTimedFlag = aSource.myTimedFlag;
	myTimedCheckTime = aSource.myTimedCheckTime;
	myBotMode = aSource.myBotMode;
	myMatchModeFlag = aSource.myMatchModeFlag;
	myFPMModeFlag = aSource.myFPMModeFlag;
	myKeepTeamsFlag = aSource.myKeepTeamsFlag;
	myAssignTeamOnJoinFlag = aSource.myAssignTeamOnJoinFlag;
	myMinPlayersPerTeam = aSource.myMinPlayersPerTeam;
	myModId = aSource.myModId;
	myRandomSeed = aSource.myRandomSeed;
	myTeamBalanceFlag = aSource.myTeamBalanceFlag;
	myTeamBalanceDelay = aSource.myTeamBalanceDelay;
	myHandicapFlag = aSource.myHandicapFlag;
	myESLFreeRoleFlag = aSource.myESLFreeRoleFlag;

	// The arrays and the text need element-wise copies, so each member of the block is listed; one
	// added to JoinInfo needs its own line here.
	const JoinInfo& join = aSource.myJoinInfo;
	std::copy(join.myValues, join.myValues + 3, myJoinInfo.myValues);
	std::copy(join.myBytes, join.myBytes + 3, myJoinInfo.myBytes);
	PLCO_AssignFixedText(myJoinInfo.myText, join.myText);
	myJoinInfo.myShortValue = join.myShortValue;
	myJoinInfo.myCode = join.myCode;
	std::copy(join.myFurtherValues, join.myFurtherValues + 2, myJoinInfo.myFurtherValues);
	myJoinInfo.myLastValue = join.myLastValue;
	return *this;
}

s32 TVNO_GameSetup::GetTeamInitialAP(s32 aTeamIndex) const
{
	// The arrays have two entries, so index 2 would already read past the end. With initial points
	// of 30 and 40, index 1 gives 40, while 2 and -1 give 0.
	return (aTeamIndex == 0 || aTeamIndex == 1) ? myInitialAp[aTeamIndex] : 0;
}

s32 TVNO_GameSetup::GetTeamMaxAP(s32 aTeamIndex) const
{
	return (aTeamIndex == 0 || aTeamIndex == 1) ? myMaxAp[aTeamIndex] : 0;
}

void TVNO_GameSetup::SetTeamMaxAP(s32 aTeamIndex, s32 aValue)
{
	// The value is stored as given, without comparing it with the team's initial points.
	if (aTeamIndex == 0 || aTeamIndex == 1)
		myMaxAp[aTeamIndex] = aValue;
}
