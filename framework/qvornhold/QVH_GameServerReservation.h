// A game server reserved for a clan match (message 58).
//
//   field               value
//   reservation cookie  u32
//   server id           u32 (0 none)
//   map count n         u8
//   maps                n x u64 map hash the server offers
#pragma once

#include "QVH_IStreamable.h"
#include "QC_HybridArray.h"
#include "QC_Types.h"

class QVH_GameServerReservation : public QVH_IStreamable
{
public:
	void ToStream(QN_WriteMessage& aMessage) const override;
	[[nodiscard]] bool FromStream(QN_ReadMessage& aMessage) override;

	u32 myCookie = 0;
	u32 myServerId = 0;
	QC_HybridArray<u64, 16> myMapHashes;
};
