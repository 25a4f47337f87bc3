// PLG_TickBalance: the tick balance of the domination and assault modes.
// Each team starts with the same number of ticks; once a second the team
// holding more active command points takes ticks from the other, at a rate
// the data's "myDominationTickRateSpline" shapes by the leading team's lead.
// The mode that owns it runs Step every frame and reads the ticks; a team
// that holds every tick has won (the mode's rule).
//
// Persistence: the type "PLG_TickBalance" with "myExtraTime",
// "myNumberOfTicksPerTeam", "myTotalNumberOfTicks", "myTeam1Ticks",
// "myTeam2Ticks", "myDeltaTick" and "myNextTickTime" (a time member). The
// command points, the player container and the rate spline are not saved.
//
// Teams: team ids 1 and 2. Times are game seconds of QI_Time. Main thread
// only.
#pragma once

#include "PLCO_Persistent.h"
#include "QC_Types.h"

#include <functional>

class PLG_PlayerContainer;
class TVNG_CommandPointContainer;

class PLG_TickBalance : public PLCO_Persistent<PLG_TickBalance>
{
public:
	static constexpr const char* ourPersistentTypeName = "PLG_TickBalance";

	// One point (x, y) of the rate spline.
	struct SplinePoint
	{
		f32 myX;
		f32 myY;
	};
	// The three values the players are shown after each tick (the team-1
	// and team-2 values and the change); empty: the balance's own ticks.
	using DisplayValues = std::function<void(s32& aTeam1Value, s32& aTeam2Value, s32& aDelta)>;

	// Both teams start with aTicksPerTeam; the rate spline is read from the
	// data root (PLCO_DataDirectory) when it has one. Borrowed: the command
	// points and the players (either may be null: no points count, nobody is
	// told). While a save game loads the saved members replace the start.
	PLG_TickBalance(const TVNG_CommandPointContainer* aCommandPoints, PLG_PlayerContainer* aPlayers, s32 aTicksPerTeam);
	~PLG_TickBalance() override;

	// The per-frame step: clears the delta tick, then, once now is past the
	// next tick time, moves the ticks and tells the players.
	void Step();
	// The rate spline S(x) over the four points' y values placed at 0, 1/3,
	// 2/3 and 1.
	f32 EvaluateSpline(f32 anX) const;
	// The match settings switch that makes every point count at the full
	// rate (1 when set); a balance made in a game starts with the game
	// settings' match-mode flag.
	void SetLinearRateFlag(bool aFlag) { myLinearRateFlag = aFlag; }
	void SetDisplayValues(DisplayValues aValues) { myDisplayValues = std::move(aValues); }
	void SetSplinePoints(const SplinePoint somePoints[4]);

	s32 GetExtraTime() const { return myExtraTime; }
	void SetExtraTime(s32 anExtraTime) { myExtraTime = anExtraTime; }
	s32 GetTicksPerTeam() const { return myNumberOfTicksPerTeam; }
	s32 GetTotalTicks() const { return myTotalNumberOfTicks; }
	s32 GetTeam1Ticks() const { return myTeam1Ticks; }
	s32 GetTeam2Ticks() const { return myTeam2Ticks; }
	s32 GetDeltaTick() const { return myDeltaTick; }
	f32 GetNextTickTime() const { return myNextTickTime; }

protected:
	// The tick weight of the points a team holds (0: none held).
	s32 PrivCount(s32 aTeam) const;

	s32 myExtraTime;
	const TVNG_CommandPointContainer* myCommandPoints;
	PLG_PlayerContainer* myPlayers;
	s32 myNumberOfTicksPerTeam;
	s32 myTotalNumberOfTicks;
	SplinePoint mySpline[4];
	s32 myTeam1Ticks;
	s32 myTeam2Ticks;
	s32 myDeltaTick;
	f32 myNextTickTime;
	bool myLinearRateFlag;
	DisplayValues myDisplayValues;
};
