// The heartbeat a hosting server sends the service now and then: the map,
// the counts, the game time and who plays. FromStream stops at the first
// missing field and fails.
//
//   #  field                      type                 held in
//   1  map hash                   u64                  myMapHash
//   2  first further server word  u32                  myFirstServerWord
//   3  maximum players            byte                 myMaxPlayers
//   4  players                    byte                 myPlayerCount
//   5  game time                  float                myGameTime, seconds
//   6  four reserved words        raw block, 16 bytes  myReserved (a longer
//                                                      block fails; a shorter
//                                                      one leaves the rest 0)
//   7  per player: profile id     u32 (count = field 4)
//
// The players byte is not masked on the wire: a reader takes every
// profile id it announces but keeps no more than the 64 that fit, and its
// count says how many it kept; a writer sends no more than 64.
#pragma once

#include "QC_Types.h"
#include "QVH_IStreamable.h"

class QVH_TrackableServerFullInfo;

class QVH_TrackableServerHeartbeat : public QVH_IStreamable
{
public:
	static constexpr u32 MAX_PLAYERS = 64;
	static constexpr u32 RESERVED_WORDS = 4;

	QVH_TrackableServerHeartbeat();
	// The map, counts, game time and the valid players' profile ids of
	// anInfo; the reserved words zero.
	explicit QVH_TrackableServerHeartbeat(const QVH_TrackableServerFullInfo& anInfo);

	void ToStream(QN_WriteMessage& aMessage) const override;
	[[nodiscard]] bool FromStream(QN_ReadMessage& aMessage) override;

	u64 myMapHash;
	u32 myFirstServerWord;
	u8 myMaxPlayers;
	// The profile ids held (<= 64).
	u8 myPlayerCount;
	f32 myGameTime;
	u32 myReserved[RESERVED_WORDS];
	u32 myProfileIds[MAX_PLAYERS];
};
