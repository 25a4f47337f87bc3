// PLP_CopterMover: the mover of a helicopter. The simulation flies the
// helicopter and reports its place, heading, pitch and bank (the game
// unit's look pitch and roll) in the unit frames; the unit keeps the body's
// pitch and bank (PLP_Unit::GetPitch, GetBank). The
// mover puts the model at the unit's place (its flying height included)
// every frame, turned by the unit's heading, and eases the model's pitch
// and bank towards the unit's, at most pi radians a second and slower
// within pi / 10 of the target, never past it, the short way round. It also
// samples the velocity once a frame.
//
// Data: the unit type's "CopterMover" entry, "myDimensions" (myX, myY, myZ;
// 1, 1, 1 when all are missing) and the type's "myRadius", from which three
// rotor-disc probe points are derived. Owned by its unit. Main thread only.
#pragma once

#include "PLP_Mover.h"

class PLP_CopterMover : public PLP_Mover
{
public:
	// The probe points (x, z) as fractions of the radius divided by 1.41.
	static constexpr f32 ourProbePoints[3][2] = { { -0.45f, 0.85f }, { 0.45f, 0.85f }, { 0.0f, -0.85f } };

	// Never fails: a mover at the unit's place, level.
	static PLP_CopterMover* Create(PLP_Unit& aUnit, const Ice* aData);
	void Update() override;

	// Radians in [0, 2 pi).
	f32 GetPitch() const { return myPitch; }
	f32 GetBank() const { return myBank; }
	// Probe point anIndex (0..2) as (x, z) in world units.
	const f32* GetProbePoint(s32 anIndex) const { return myProbePoints[anIndex]; }

private:
	explicit PLP_CopterMover(PLP_Unit& aUnit) : PLP_Mover(aUnit) {}
	void PrivReadShape(const Ice* aData);

	// Six values of the flight presentation, fixed at creation (0.35, then
	// 43, 3.5, 2.5, 190.4 and 172 degrees in radians); the model's pose
	// above does not use them.
	static constexpr f32 ourTuning[6] = { 0.35f, 0.7504916f, 0.061086524f, 0.043633234f, 3.3231068f, 3.0019665f };
	f32 myProbePoints[3][2] = {};
	f32 myPitch = 0.0f;
	f32 myBank = 0.0f;
};
