// TVNVORN_AutomatchScore: how good a server is for the automatic match.
// With P players (at most 31) and ping T:
//
//   base     min(P, 12) * 20 + max(500 - 2T, 0)
//   contacts P times: each friend, clan member and acquaintance playing on
//            it adds its weight, then the per-player weight is added
//   map      200 unless the server's map is one the player dislikes
//
// The weights follow the preference slider s (0..1) of the online options:
//
//   s            friend  clan member  acquaintance  per player
//   <= 0.15      200     0            0             0
//   >  0.15      175     25           0             0
//   >  0.4       50      50           50            50
//   >  0.6       0       25           75            100
//   >  0.75      0       0            25            175
//   >  0.9       0       0            0             200
#pragma once

#include "QC_Types.h"
#include "QVH_IServerTrackerListener.h"

class QVH_OnlineOptions;

class TVNVORN_AutomatchScore
{
public:
	struct Weights
	{
		s32 myFriend;
		s32 myClanMember;
		s32 myAcquaintance;
		s32 myPerPlayer;
	};
	// How many contacts of each kind play on the server.
	struct Contacts
	{
		u32 myFriends = 0;
		u32 myClanMembers = 0;
		u32 myAcquaintances = 0;
	};

	// The weights of slider value aSlider.
	static Weights GetWeights(f32 aSlider);
	// aOptions null: the first row and the map bonus always.
	static s32 Score(const QVH_IServerTrackerListener::ServerInfo& aServer, const Contacts& aContacts,
		const QVH_OnlineOptions* aOptions);
};
