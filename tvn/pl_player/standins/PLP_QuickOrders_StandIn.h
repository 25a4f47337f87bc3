// PLP_QuickOrders_StandIn: the UI handler's quick orders that the order
// palette's buttons give until the UI handler carries them: blowing the
// squads' charges and resupplying squads. Each only
// counts its calls (the palette's tests read them). Main thread only.
#pragma once

#include "QC_Types.h"

class PLP_QuickOrders_StandIn
{
public:
	static void BlowSelectedSquads() { ++ourBlowCalls; }
	static void ResupplySelectedSquads() { ++ourResupplyCalls; }
	static void Forget() { ourBlowCalls = ourResupplyCalls = 0; }

	static inline u32 ourBlowCalls = 0;
	static inline u32 ourResupplyCalls = 0;
};
