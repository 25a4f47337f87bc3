// What hears of a blast that may break the hold on what stands near it: the
// command points, whose perimeter points near a breaking blast look at their
// owner again. The game names the one listener of a match
// (PLG_Game::GetBlastListener); a projectile that bursts with its break flag
// set tells it. Positions and radii are world units. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

class PLG_IBlastListener
{
public:
	// A breaking blast of a shot of aBlastTeam burst at aPosition with
	// aRadius. Its news travels at aNewsSpeed world units a second (at least
	// 1), so what stands farther away hears of it later.
	virtual void BreakingBlast(const QC_Vector3f& aPosition, f32 aRadius, s32 aBlastTeam, f32 aNewsSpeed) = 0;

protected:
	~PLG_IBlastListener() = default;
};
