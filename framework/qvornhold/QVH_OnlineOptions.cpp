/*
 * Holds the player's online settings in one shared object, sets them to defaults by group, and
 * packs the content and messaging settings into one word and back. Create must come before
 * GetInstance, which returns null until then and after Destroy.
 */
#include "QVH_OnlineOptions.h"

#include <cstring>
#include <new>

QVH_OnlineOptions* QVH_OnlineOptions::ourInstance = nullptr;

namespace
{
constexpr u32 DEFAULT_PINGS_PER_SECOND = 10;
} // namespace

QVH_OnlineOptions* QVH_OnlineOptions::Create()
{
	// A second call returns the existing object with its settings untouched. A failed allocation
	// gives null instead of throwing, so callers have to check.
	if (!ourInstance)
		ourInstance = new (std::nothrow) QVH_OnlineOptions();
	return ourInstance;
}

void QVH_OnlineOptions::Destroy()
{
	delete ourInstance;
	ourInstance = nullptr;
}

QVH_OnlineOptions* QVH_OnlineOptions::GetInstance()
{
	return ourInstance;
}

void QVH_OnlineOptions::ResetGeneralDefaults()
{
	myShowContentFlag = true;
	myShowMyContentFlag = true;
	myShowFriendsContentFlag = true;
	myShowOthersContentFlag = true;
	myShowClanContentFlag = true;
	myPreferenceSlider = 0.3f;
	myDislikedMaps.RemoveAll();
	myAnyGameModeFlag = false;
	myDominationFlag = true;
	myAssaultFlag = false;
	myTugOfWarFlag = false;
	myRankBalance = RANK_BALANCE_ONLY;
}

void QVH_OnlineOptions::ResetMessagingDefaults()
{
	myMessagesFromFriends = 1;
	myMessagesFromClanMembers = 1;
	myMessagesFromAcquaintances = 1;
	myMessagesFromEveryone = 1;
	myMessagesWhilePlaying = 1;
	myMessagesByEmail = 0;
	myGroupInvitesFromFriendsOnly = 0;
	myClanInvitesFromFriendsOnly = 0;
	myServerInvitesFromFriendsOnly = 1;
}

void QVH_OnlineOptions::ResetNetworkDefaults()
{
	myDownloadSetting = 1;
	myConnectionSetting = 1;
	myNetworkFlag = false;
}

// The last server name and the ping rate belong to no group and are reset only here.
void QVH_OnlineOptions::ResetAll()
{
	ResetGeneralDefaults();
	ResetMessagingDefaults();
	ResetNetworkDefaults();
	std::memset(myLastServerName, 0, sizeof(myLastServerName));
	myPingsPerSecond = DEFAULT_PINGS_PER_SECOND;
}

u32 QVH_OnlineOptions::GetCommunicationOptions() const
{
	// The position in this array is the bit number, and SetCommunicationOptions must use the same
	// order. Example: after ResetAll bits 0 to 9 and 13 are set, which gives 1023 + 8192 = 9215.
	const bool bits[] = {
		myShowContentFlag,
		myShowMyContentFlag,
		myShowFriendsContentFlag,
		myShowOthersContentFlag,
		myShowClanContentFlag,
		myMessagesFromFriends != 0,
		myMessagesFromClanMembers != 0,
		myMessagesFromAcquaintances != 0,
		myMessagesFromEveryone != 0,
		myMessagesWhilePlaying != 0,
		myMessagesByEmail != 0,
		myGroupInvitesFromFriendsOnly != 0,
		myClanInvitesFromFriendsOnly != 0,
		myServerInvitesFromFriendsOnly != 0,
	};
	u32 word = 0;
	for (u32 bit = 0; bit < sizeof(bits) / sizeof(bits[0]); ++bit)
	{
		if (bits[bit])
			word |= 1u << bit;
	}
	return word;
}

// Bits 14 and up are ignored. Messaging settings come back as 0 or 1, whatever nonzero value they
// had when packed.
void QVH_OnlineOptions::SetCommunicationOptions(u32 aWord)
{
	auto bit = [aWord](u32 anIndex) { return (aWord >> anIndex) & 1u; };
	myShowContentFlag = bit(0) != 0;
	myShowMyContentFlag = bit(1) != 0;
	myShowFriendsContentFlag = bit(2) != 0;
	myShowOthersContentFlag = bit(3) != 0;
	myShowClanContentFlag = bit(4) != 0;
	myMessagesFromFriends = bit(5);
	myMessagesFromClanMembers = bit(6);
	myMessagesFromAcquaintances = bit(7);
	myMessagesFromEveryone = bit(8);
	myMessagesWhilePlaying = bit(9);
	myMessagesByEmail = bit(10);
	myGroupInvitesFromFriendsOnly = bit(11);
	myClanInvitesFromFriendsOnly = bit(12);
	myServerInvitesFromFriendsOnly = bit(13);
}

void QVH_OnlineOptions::SetPingsPerSecond(s32 aValue)
{
	// The limits are cast to signed so that -5 is raised to the minimum; compared as unsigned it
	// would be 4294967291 and end at the maximum.
	if (aValue < s32(MIN_PINGS_PER_SECOND))
		aValue = s32(MIN_PINGS_PER_SECOND);
	if (aValue > s32(MAX_PINGS_PER_SECOND))
		aValue = s32(MAX_PINGS_PER_SECOND);
	myPingsPerSecond = u32(aValue);
}
