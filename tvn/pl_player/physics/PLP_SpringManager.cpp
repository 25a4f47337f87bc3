/*
 * Simulates vehicle suspension with two vertical springs per axle and turns their heights into a
 * frame for the vehicle. AddVehicle hands out an index that the other calls take, and
 * ComputeVehicleFrameAt sets the springs at rest on the ground. From then on ComputeVehicleFrame
 * and ApplyTurnForces give the springs ground targets and impulses, which the next Update works
 * off in fixed steps. A frame from ComputeVehicleFrame thus shows the heights the last Update
 * left. Points and vehicles live in shared arrays in which a negative type or axle count marks a
 * free entry.
 */
#include "PLP_SpringManager.h"

#include "QC_Debug.h"

#include <cmath>
#include <new>

namespace
{
	// The bump pattern: 64 heights, indexed by the cell's x and z.
	const u8 locBumps[64] = {118, 120, 93, 77, 163, 216, 163, 84, 30, 57, 176, 242, 230, 152, 42, 30, 39, 50, 126, 186,
		164, 156, 201, 229, 90, 253, 244, 238, 198, 145, 133, 65, 156, 244, 228, 118, 52, 140, 193, 161, 95, 82, 69, 77,
		157, 186, 203, 205, 125, 25, 7, 9, 16, 54, 114, 46, 27, 125, 167, 132, 78, 103, 111, 59};
	// The pattern works on positions in 24.8 fixed point: a coordinate must
	// lie within +-2^23 world units for it.
	constexpr f32 locBumpRange = 8388608.0f;

	struct Vec3
	{
		f32 x, y, z;
	};

	Vec3 locSub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
	Vec3 locCross(const Vec3& a, const Vec3& b)
	{
		return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
	}
	// Unit length; a zero vector stays zero.
	Vec3 locNormalise(const Vec3& a)
	{
		const f32 length = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
		return length > 0.0f ? Vec3{a.x / length, a.y / length, a.z / length} : a;
	}

	// The offset of axle anAxle of aCount along the vehicle: 1 (front) to -1
	// (back). A single axle sits at the centre (its offset would be 0 / 0).
	f32 locAxleOffset(s32 anAxle, s32 aCount)
	{
		// Three axles give 1, 0 and -1; four give 1, 1/3, -1/3 and -1.
		return aCount > 1 ? 1.0f - f32(anAxle) * 2.0f / f32(aCount - 1) : 0.0f;
	}

	// The frame holds its vectors as rows: three axes with a last value of 0, then the position
	// with 1.
	void locSetRow(PLP_SpringFrame& aFrame, s32 aRow, const Vec3& aValue, f32 aW)
	{
		aFrame.myRows[aRow][0] = aValue.x;
		aFrame.myRows[aRow][1] = aValue.y;
		aFrame.myRows[aRow][2] = aValue.z;
		aFrame.myRows[aRow][3] = aW;
	}

	PLP_SpringFrame locIdentity()
	{
		PLP_SpringFrame frame;
		for (s32 row = 0; row < 4; ++row)
		{
			for (s32 column = 0; column < 4; ++column)
				frame.myRows[row][column] = row == column ? 1.0f : 0.0f;
		}
		return frame;
	}
}

void PLP_SpringType::Derive()
{
	// Chosen so that the push cancels gravity exactly at the rest length. With rest length 0.08,
	// gravity -10 and push 20 the limit is 0.16; at 0.08 half of the push is left, 10, against
	// -10. The push must not be 0.
	myLimit = myRestLength / (1.0f + myGravity / myPushBack);
	myInverseLimit = 1.0f / myLimit;
}

bool PLP_SpringManager::Create(GroundQuery aQuery)
{
	// A second call keeps the existing manager and its ground query; the new aQuery is ignored.
	if (ourInstance)
		return true;
	ourInstance = new (std::nothrow) PLP_SpringManager(aQuery);
	return ourInstance != nullptr;
}

void PLP_SpringManager::Destroy()
{
	// Frame pointers handed out earlier point into the manager and end with it. A repeated call
	// does nothing.
	delete ourInstance;
	ourInstance = nullptr;
}

PLP_SpringManager::PLP_SpringManager(GroundQuery aQuery)
	: myGroundQuery(aQuery)
{
	(void)myTypes.Init(32, 16);
	(void)myPoints.Init(512, 256);
	(void)myVehicles.Init(256, 128);
	const PLP_SpringType types[3] = {
		{200.0f, 0.061f, -10.8f, 38.0f, 0.1f, 0.0f, 0.0f, 0.4f},
		{250.0f, 0.08f, -9.85f, 17.1f, 0.1f, 0.0f, 0.0f, 0.5f},
		{250.0f, 0.08f, -9.85f, 17.1f, 0.1f, 0.0f, 0.0f, 0.5f},
	};
	// Taken by value, so Derive fills in a copy before it is stored.
	for (PLP_SpringType type : types)
	{
		type.Derive();
		(void)myTypes.Add(type);
	}
}

f32 PLP_SpringManager::Bump(f32 anX, f32 aZ)
{
	// A position the fixed point cannot hold (off any map, or not a number:
	// a damaged replay or a host may send one) has no bump.
	if (!(std::fabs(anX) < locBumpRange) || !(std::fabs(aZ) < locBumpRange))
		return 0.0f;
	const s32 fixedX = s32(anX * 256.0f);
	const s32 fixedZ = s32(aZ * 256.0f);
	// The shift rounds down and the mask gives the matching positive fraction, so cells join
	// without a seam at 0: -0.5 becomes -128, which is cell -1 with fraction 128.
	const s32 cellX = fixedX >> 8;
	const s32 cellZ = fixedZ >> 8;
	const s32 fx = fixedX & 255;
	const s32 fz = fixedZ & 255;
	// Both factors are odd, so 64 cells in a row reach all 64 table entries and the pattern
	// repeats every 64 units along each axis. The mask also brings negative products into range.
	const s32 a = locBumps[(-27 * cellX) & 63];
	const s32 b = locBumps[(-27 * (cellX + 1)) & 63];
	const s32 c = locBumps[(23 * cellZ) & 63];
	const s32 d = locBumps[(23 * (cellZ + 1)) & 63];
	// Blends the four corner sums, weighted by the fractions. The weights total 255 x 255 and a
	// sum is at most 510, so v stays near 33 million, well inside 32 bits.
	const s32 v = (fx * (b + c) + (255 - fx) * (a + c)) * (255 - fz) + fz * (fx * (b + d) + (255 - fx) * (a + d));
	// Scales the blend to a height between -0.05 and 0.05.
	return f32(v / 4) / 8388608.0f * 0.1f - 0.05f;
}

PLP_SpringVehicle* PLP_SpringManager::PrivVehicle(s32 aVehicle)
{
	// An index that is out of range or belongs to a removed vehicle gives null, which the callers
	// treat as nothing to do.
	if (aVehicle < 0 || aVehicle >= myVehicles.Count() || myVehicles[aVehicle].myAxles < 0)
		return nullptr;
	return &myVehicles[aVehicle];
}

const PLP_SpringVehicle* PLP_SpringManager::GetVehicle(s32 aVehicle) const
{
	// The cast only shares the lookup; nothing is changed through it.
	return const_cast<PLP_SpringManager*>(this)->PrivVehicle(aVehicle);
}

s32 PLP_SpringManager::AddVehicle(s32 anAxleCount, s32 aType, f32 aGroundParameter, f32 aHalfWidth, f32 aHalfLength)
{
	if (aType < 0 || aType >= myTypes.Count() || anAxleCount < 1 || anAxleCount > 64)
	{
		QC_ERROR("PLP_SpringManager::AddVehicle(): no spring type %d for %d axles", aType, anAxleCount);
		return -1;
	}
	// A vehicle's springs lie side by side in myPoints, with side 0 of axle n at 2n and side 1 at
	// 2n + 1 from its first point.
	const s32 springs = 2 * anAxleCount;
	// The first run of free points long enough, else new points at the end.
	s32 first = -1;
	for (s32 start = 0, run = 0; start + run < myPoints.Count(); )
	{
		// A used point ends the run and the search goes on behind it. Looking for two with used,
		// free, used, free, free, the run at 1 breaks at 2 and the one starting at 3 is taken.
		if (myPoints[start + run].myType >= 0)
		{
			start += run + 1;
			run = 0;
			continue;
		}
		if (++run == springs)
		{
			first = start;
			break;
		}
	}
	if (first < 0)
	{
		first = myPoints.Count();
		// The first point's index is stored in 16 bits, hence the bound.
		if (first + springs > 32767 || !myPoints.SetSize(first + springs))
			return -1;
	}
	for (s32 i = first; i < first + springs; ++i)
	{
		// A recycled point still carries its former vehicle's motion, so it is reset.
		myPoints[i] = PLP_SpringPoint();
		myPoints[i].myType = aType;
	}
	s32 slot = -1;
	// Slots of removed vehicles are used again, so an old index may come to name a different
	// vehicle.
	for (s32 i = 0; i < myVehicles.Count() && slot < 0; ++i)
		slot = myVehicles[i].myAxles < 0 ? i : -1;
	if (slot < 0)
	{
		if (!myVehicles.Add(PLP_SpringVehicle()))
		{
			// No vehicle will own these points, so they go back to the free ones.
			for (s32 i = first; i < first + springs; ++i)
				myPoints[i].myType = -1;
			return -1;
		}
		slot = myVehicles.Count() - 1;
	}
	PLP_SpringVehicle& vehicle = myVehicles[slot];
	vehicle.myFrame = locIdentity();
	vehicle.myAxles = s16(anAxleCount);
	vehicle.myFirstPoint = s16(first);
	vehicle.myHalfWidth = aHalfWidth;
	vehicle.myHalfLength = aHalfLength;
	vehicle.myGroundParameter = aGroundParameter;
	return slot;
}

void PLP_SpringManager::RemoveVehicle(s32 aVehicle)
{
	PLP_SpringVehicle* vehicle = PrivVehicle(aVehicle);
	if (!vehicle)
		return;
	// The points go first, since the loop needs the axle count that is overwritten after it.
	// Removing the same index again finds no vehicle.
	for (s32 i = 0; i < 2 * vehicle->myAxles; ++i)
		myPoints[vehicle->myFirstPoint + i].myType = -1;
	vehicle->myAxles = -1;
}

void PLP_SpringManager::PrivSpringPosition(const PLP_SpringVehicle& aVehicle, s32 anAxle, s32 aSide, f32 anX, f32 aZ,
	f32 aDirX, f32 aDirZ, f32& aXOut, f32& aZOut) const
{
	// The sideways direction is (aDirZ, -aDirX). Facing +z with half width 1 and half length 2,
	// the front springs lie at (x + 1, z + 2) for side 0 and (x - 1, z + 2) for side 1. The
	// direction should have unit length, or the footprint scales with it.
	const f32 along = aVehicle.myHalfLength * locAxleOffset(anAxle, aVehicle.myAxles);
	const f32 width = aSide == 0 ? aVehicle.myHalfWidth : -aVehicle.myHalfWidth;
	aXOut = anX + along * aDirX + width * aDirZ;
	aZOut = aZ + along * aDirZ - width * aDirX;
}

f32 PLP_SpringManager::PrivGround(const PLP_SpringVehicle& aVehicle, f32 anX, f32 aZ) const
{
	// Without a query the ground is flat at 0, and the bumps still apply.
	const f32 ground = myGroundQuery ? myGroundQuery(anX, aZ, aVehicle.myGroundParameter) : 0.0f;
	return ground + Bump(anX, aZ);
}

template <typename Visit>
void PLP_SpringManager::PrivForEachSpring(const PLP_SpringVehicle& aVehicle, f32 anX, f32 aZ, f32 aDirX, f32 aDirZ, Visit aVisit)
{
	for (s32 axle = 0; axle < aVehicle.myAxles; ++axle)
	{
		for (s32 side = 0; side < 2; ++side)
		{
			f32 x;
			f32 z;
			PrivSpringPosition(aVehicle, axle, side, anX, aZ, aDirX, aDirZ, x, z);
			aVisit(myPoints[aVehicle.myFirstPoint + 2 * axle + side], x, z);
		}
	}
}

const PLP_SpringFrame* PLP_SpringManager::ComputeVehicleFrameAt(s32 aVehicle, f32 anX, f32 aZ, f32 aDirX, f32 aDirZ)
{
	PLP_SpringVehicle* vehicle = PrivVehicle(aVehicle);
	if (!vehicle)
		return nullptr;
	// Clears all motion and puts the current and previous values at the same height, so a vehicle
	// placed anew neither bounces nor glides over from its old position.
	PrivForEachSpring(*vehicle, anX, aZ, aDirX, aDirZ, [&](PLP_SpringPoint& aPoint, f32 aSpringX, f32 aSpringZ) {
		const f32 ground = PrivGround(*vehicle, aSpringX, aSpringZ);
		aPoint.myAccumulator = 0.0f;
		aPoint.myVelocity = 0.0f;
		aPoint.myImpulse = 0.0f;
		aPoint.myTarget = aPoint.myPreviousTarget = aPoint.myGround = ground;
		aPoint.myPosition = aPoint.myPreviousPosition = aPoint.myOutput = ground + myTypes[aPoint.myType].myRestLength;
	});
	return PrivBuildFrame(*vehicle, anX, aZ, aDirX, aDirZ, true);
}

const PLP_SpringFrame* PLP_SpringManager::ComputeVehicleFrame(
	s32 aVehicle, f32 anX, f32 aZ, f32 aDirX, f32 aDirZ, f32 aForceX, f32 aForceZ)
{
	PLP_SpringVehicle* vehicle = PrivVehicle(aVehicle);
	if (!vehicle)
		return nullptr;
	PrivForEachSpring(*vehicle, anX, aZ, aDirX, aDirZ, [&](PLP_SpringPoint& aPoint, f32 aSpringX, f32 aSpringZ) {
		// Only the target changes here; PrivStep moves the spring towards it.
		aPoint.myTarget = PrivGround(*vehicle, aSpringX, aSpringZ);
		f32 outX = aSpringX - anX;
		f32 outZ = aSpringZ - aZ;
		// A spring exactly at the centre has no outward direction and so gets no impulse.
		const f32 length = std::sqrt(outX * outX + outZ * outZ);
		if (length > 0.0f)
		{
			outX /= length;
			outZ /= length;
		}
		// The part of the force that points outward from the centre to the spring, so springs on
		// opposite sides get opposite signs. It adds up until a step uses it.
		aPoint.myImpulse += (outX * aForceX + outZ * aForceZ) * myTypes[aPoint.myType].myLateral;
	});
	return PrivBuildFrame(*vehicle, anX, aZ, aDirX, aDirZ, false);
}

const PLP_SpringFrame* PLP_SpringManager::PrivBuildFrame(
	PLP_SpringVehicle& aVehicle, f32 anX, f32 aZ, f32 aDirX, f32 aDirZ, bool aRestFlag)
{
	// Groups: front first, front second, back first, back second.
	Vec3 sums[4] = {};
	s32 counts[4] = {};
	const s32 axles = aVehicle.myAxles;
	for (s32 axle = 0; axle < axles; ++axle)
	{
		// A middle axle counts for both ends: of three, 0 and 1 are front, 1 and 2 back. A single
		// axle is in both.
		const bool frontFlag = axle < (axles + 1) / 2;
		const bool backFlag = axle >= axles / 2;
		for (s32 side = 0; side < 2; ++side)
		{
			const PLP_SpringPoint& point = myPoints[aVehicle.myFirstPoint + 2 * axle + side];
			f32 x;
			f32 z;
			PrivSpringPosition(aVehicle, axle, side, anX, aZ, aDirX, aDirZ, x, z);
			const f32 height = aRestFlag ? point.myOutput : point.myOutput - myTypes[point.myType].myRestLength;
			for (s32 group = 0; group < 4; ++group)
			{
				const bool inFlag = (group < 2 ? frontFlag : backFlag) && (group & 1) == side;
				if (!inFlag)
					continue;
				sums[group].x += x;
				sums[group].y += height;
				sums[group].z += z;
				++counts[group];
			}
		}
	}
	for (s32 group = 0; group < 4; ++group)
	{
		// No count is 0, because AddVehicle demands at least one axle and both halves then hold
		// one.
		const f32 scale = 1.0f / f32(counts[group]);
		sums[group] = {sums[group].x * scale, sums[group].y * scale, sums[group].z * scale};
	}
	const Vec3 front = {(sums[0].x + sums[1].x) * 0.5f, (sums[0].y + sums[1].y) * 0.5f, (sums[0].z + sums[1].z) * 0.5f};
	const Vec3 back = {(sums[2].x + sums[3].x) * 0.5f, (sums[2].y + sums[3].y) * 0.5f, (sums[2].z + sums[3].z) * 0.5f};
	const Vec3 first = {(sums[0].x + sums[2].x) * 0.5f, (sums[0].y + sums[2].y) * 0.5f, (sums[0].z + sums[2].z) * 0.5f};
	const Vec3 second = {(sums[1].x + sums[3].x) * 0.5f, (sums[1].y + sums[3].y) * 0.5f, (sums[1].z + sums[3].z) * 0.5f};
	Vec3 forward = locNormalise(locSub(front, back));
	// A single axle has no length: it looks along its direction.
	if (forward.x == 0.0f && forward.y == 0.0f && forward.z == 0.0f)
		forward = locNormalise(Vec3{aDirX, 0.0f, aDirZ});
	// Facing +z, second minus first points to -x, and its cross product with forward gives +y. The
	// side axis is then built from up and forward, so the three rows are perpendicular even when
	// the corners are twisted against each other.
	const Vec3 up = locNormalise(locCross(locSub(second, first), forward));
	const Vec3 side = locNormalise(locCross(up, forward));
	const f32 height = (sums[0].y + sums[1].y + sums[2].y + sums[3].y) * 0.25f;
	locSetRow(aVehicle.myFrame, 0, side, 0.0f);
	locSetRow(aVehicle.myFrame, 1, up, 0.0f);
	locSetRow(aVehicle.myFrame, 2, forward, 0.0f);
	locSetRow(aVehicle.myFrame, 3, Vec3{anX, height, aZ}, 1.0f);
	// Points at the vehicle's own frame, which its next compute call overwrites.
	return &aVehicle.myFrame;
}

void PLP_SpringManager::ApplyTurnForces(
	s32 aVehicle, f32 aPositiveGain, f32 aNegativeGain, f32 aDirX, f32 aDirZ, f32 aForceX, f32 aForceZ)
{
	PLP_SpringVehicle* vehicle = PrivVehicle(aVehicle);
	if (!vehicle)
		return;
	for (s32 axle = 0; axle < vehicle->myAxles; ++axle)
	{
		const f32 l = locAxleOffset(axle, vehicle->myAxles);
		// Here x is the factor for aForceZ and z the one for aForceX. Facing +z with force (1, 0),
		// the front axle gets p = -0.707 on side 0 and 0.707 on side 1, so one side is pressed
		// down and the other lifted.
		const Vec3 radials[2] = {
			locNormalise(Vec3{l * aDirZ + aDirX, 0.0f, l * aDirX - aDirZ}),
			locNormalise(Vec3{l * aDirZ - aDirX, 0.0f, l * aDirX + aDirZ}),
		};
		for (s32 side = 0; side < 2; ++side)
		{
			const f32 p = aForceZ * radials[side].x + aForceX * radials[side].z;
			// The sign of p picks the gain, so the two directions can differ in strength.
			myPoints[vehicle->myFirstPoint + 2 * axle + side].myImpulse += p * (p >= 0.0f ? aPositiveGain : aNegativeGain);
		}
	}
}

void PLP_SpringManager::Update(f32 aFrameTime)
{
	// Derived anew on each call, so the limits match the types' present fields before a spring
	// uses them.
	for (PLP_SpringType& type : myTypes)
		type.Derive();
	for (PLP_SpringPoint& point : myPoints)
	{
		// A free point's type is -1 and must not be used as an index.
		if (point.myType >= 0)
			PrivStep(point, myTypes[point.myType], aFrameTime);
	}
}

void PLP_SpringManager::PrivStep(PLP_SpringPoint& aPoint, const PLP_SpringType& aType, f32 aFrameTime)
{
	aPoint.myAccumulator += aFrameTime;
	// Whole steps only; the remainder stays in the accumulator. At a rate of 200, a frame of 1/60
	// s gives 3 steps and leaves about 0.0017 s.
	const s32 steps = s32(aPoint.myAccumulator * aType.myRate);
	if (steps > 0)
	{
		const f32 h = 1.0f / aType.myRate;
		// Spreads the ground's change evenly over the steps, so the last one ends at the target
		// and the spring meets a slope instead of a jump.
		const f32 rise = (aPoint.myTarget - aPoint.myGround) / f32(steps);
		f32 ground = aPoint.myGround;
		f32 position = aPoint.myPosition;
		f32 previous = position;
		f32 velocity = aPoint.myVelocity;
		for (s32 i = 0; i < steps; ++i)
		{
			previous = position;
			ground += rise;
			const f32 length = position - ground;
			velocity += aType.myGravity * h;
			// At the limit or above it the push has faded out, and only gravity acts.
			if (length < aType.myLimit)
			{
				const f32 push = aType.myPushBack * h;
				if (length < 0.0f)
				{
					// Below the ground: it snaps up, with the ground's own rise as
					// its speed, kept between the push and a sane bound.
					const f32 groundSpeed = (aPoint.myTarget - aPoint.myPreviousTarget) / aFrameTime;
					if (groundSpeed <= push)
						velocity = push;
					else if (groundSpeed >= 10.0f)
						velocity = push < 0.0f ? 0.0f : push;
					else
						velocity = groundSpeed;
					position = ground;
				}
				else
				{
					// Runs from 0 at the ground to 1 at the limit, so the push weakens as the
					// spring extends.
					const f32 e = std::fmax(0.0f, length * aType.myInverseLimit);
					// The impulse is shared out among the steps, so its total does not grow with
					// their number.
					const f32 f = aPoint.myImpulse / f32(steps) + velocity;
					// Damping is strongest at the rest length, where q is 1, and gone at zero or
					// twice that length. With a damping of 0.5 a step keeps half the speed at rest
					// length and 0.875 of it at half that length.
					const f32 q = 1.0f - std::fabs(length - aType.myRestLength) / aType.myRestLength;
					const f32 pushed = (1.0f - e) * push + f;
					velocity = q > 0.0f ? (1.0f - q * q * aType.myDamping) * pushed : pushed;
				}
			}
			position += velocity * h;
		}
		aPoint.myPreviousPosition = previous;
		aPoint.myPosition = position;
		aPoint.myVelocity = velocity;
		aPoint.myGround = ground;
		aPoint.myAccumulator -= f32(steps) * h;
		// Cleared only when a step ran; a frame too short for one carries the impulse over to the
		// next.
		aPoint.myImpulse = 0.0f;
	}
	// Blends the last two positions by the unused part of a step, which keeps the output smooth
	// when frames and steps do not line up. From 1.0 to 1.2 with a quarter step left over, it is
	// 1.05.
	aPoint.myOutput = aPoint.myPreviousPosition + (aPoint.myPosition - aPoint.myPreviousPosition) * aType.myRate * aPoint.myAccumulator;
	aPoint.myPreviousTarget = aPoint.myTarget;
}
