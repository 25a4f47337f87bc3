// TVNP_SpringMover: the mover of a spring-suspended vehicle. It starts the
// spring vehicle from its data ("myNumWheelPairs", "mySpringConfigId"),
// steps it every frame with the unit's motion (the base's spring update) and
// switches the unit's animation between driving ("WALK") and standing
// ("STND") when its speed crosses 0.5 world units a second. Owned by its
// unit. Main thread only.
#pragma once

#include "PLP_Mover.h"

class TVNP_SpringMover : public PLP_Mover
{
public:
	static constexpr f32 ourMovingSpeed = 0.5f;

	// A spring mover from aData (null for the data-less kind); null, logged
	// "ARTTEAM: Physics data is missing or broken!", when its spring vehicle
	// cannot be made.
	static TVNP_SpringMover* Create(PLP_Unit& aUnit, const Ice* aData);
	void Update() override;
	// Switches the animation on a crossing of the moving speed.
	void SetSpeed(f32 aSpeed);
	f32 GetLastSpeed() const { return myLastSpeed; }

private:
	explicit TVNP_SpringMover(PLP_Unit& aUnit) : PLP_Mover(aUnit) {}

	f32 myLastSpeed = 0.0f;
};
