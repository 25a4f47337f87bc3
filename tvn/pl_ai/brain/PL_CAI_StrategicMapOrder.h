// An order a human teammate gives the bot on the strategic map, as the
// mission generators read it. The order types the generators answer: 2, 4,
// 5 and 9 hold an area (mySpOrderType 0 a scripted hold zone, 1 a scripted
// hold line, any other a plain hold), 7 artillery, 8 anti-air, 10 air
// escort. Positions are (x, z) of the ground plane in myPosition's x and z.
// Kill zones and move stripes come from mission scripts: a mission takes
// no more than its record holds (PL_CAI_Mission::MAX_POINTS). Main thread
// only.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

#include <vector>

struct PL_CAI_StrategicMap_Order
{
	struct Circle
	{
		f32 myX = 0.0f;
		f32 myY = 0.0f;
		f32 myRadius = 0.0f;
	};
	struct Point
	{
		f32 myX = 0.0f;
		f32 myY = 0.0f;
	};

	s32 myOrderType = 0;
	s32 myOrderId = -1;
	s32 mySpOrderType = -1;
	QC_Vector3f myPosition;
	f32 myHoldAreaRadius = 0.0f;
	s32 myWantedRoleHelp = 0;
	std::vector<Circle> myKillZones;
	// Centre (-1, -1) for none.
	Circle myMoveAreaZone{ -1.0f, -1.0f, 0.0f };
	std::vector<Point> myMoveAreaStripes;
	f32 myMoveAreaStripesWidth = 0.0f;
	bool myUseSpreadOutPositions = false;
	bool myUseHeightAdv = false;
	bool myUseFlanking = false;
};
