/*
 * Lays a model's track as a ribbon of segments in a fixed ring buffer, each segment a left and a
 * right edge point put on the ground. Start empties the ring, then repeated Lay calls compare the
 * model's position with myLaidPosition, the end of the last full step. Full steps advance that
 * position and the ring, while a provisional head at the model is rewritten in place until it
 * becomes a full step. On each later full step the turn decides whether the ribbon breaks or its
 * inner edge is repaired, and crud colour and amount are blended from the terrain along the way.
 */
#include "TV3D_UnitTrackEmitter.h"

#include "QR_MainObject.h"
#include "TV3D_UnitTrackTerrainType.h"
#include "TV3D_UnitTracks.h"

#include <algorithm>
#include <cmath>

namespace
{
	f32 locHorizontalDistance(const QC_Vector3f& aFrom, const QC_Vector3f& aTo)
	{
		const f32 dx = aTo.x - aFrom.x;
		const f32 dz = aTo.z - aFrom.z;
		return std::sqrt(dx * dx + dz * dz);
	}

	// Horizontal unit vector at right angles to the direction. A purely vertical direction has no
	// such side, so a fixed one avoids dividing by zero.
	QC_Vector3f locSideOf(const QC_Vector3f& aDirection)
	{
		QC_Vector3f side(aDirection.z, 0.0f, -aDirection.x);
		const f32 length = side.Length();
		return length > 0.0f ? side * (1.0f / length) : QC_Vector3f(0.0f, 0.0f, 1.0f);
	}
}

// The ring size and the modulus get the same clamped capacity, so myIndex stays inside mySegments.
TV3D_UnitTrackEmitter::TV3D_UnitTrackEmitter(const QR_MainObject* aModel, f32 aWidth, TV3D_UnitTrackType* aType,
	bool aKeepHeadFlag, s32 aCapacity)
	: myHalfWidth(aWidth * 0.5f), myModel(aModel), myType(aType), myKeepHeadFlag(aKeepHeadFlag),
	  mySegments(size_t(std::max(aCapacity, MIN_CAPACITY))), myCapacity(std::max(aCapacity, MIN_CAPACITY))
{
	myLaidPosition = GetModelPosition();
}

QC_Vector3f TV3D_UnitTrackEmitter::GetModelPosition() const
{
	if (!myModel)
		return QC_Vector3f();
	return QC_Vector3f(myModel->myMatrix.m[3][0], myModel->myMatrix.m[3][1], myModel->myMatrix.m[3][2]);
}

void TV3D_UnitTrackEmitter::Start()
{
	if (myActiveFlag)
		return;
	myCount = 0;
	myIndex = 0;
	myLaidPosition = GetModelPosition();
	myPendingFlag = false;
	myBreakFlag = false;
	myActiveFlag = true;
}

// A distance of 4 gives w = 0.2; if the terrain's buildup equals the current amount, b is 0.12 and
// the colour moves 12% towards the terrain's. The colour is blended first because it needs the old
// amount.
void TV3D_UnitTrackEmitter::UpdateCrud(f32 aDistance, const QC_Vector3f& aPosition)
{
	const TV3D_UnitTrackTerrainType& terrain = TV3D_UnitTracks::GetTerrainType(aPosition);
	const f32 w = std::min(0.05f * aDistance, 1.0f);
	const f32 b = std::min(terrain.myCrudBuildup / myCrudAmount * w * 0.6f, 1.0f);
	for (s32 k = 0; k < 3; ++k)
		myCrudColor[k] = myCrudColor[k] * (1.0f - b) + terrain.myCrudColor[k] * b;
	// The floor keeps the divisor above zero for the next call.
	myCrudAmount = std::max((1.0f - w) * myCrudAmount + terrain.myCrudBuildup * w, 0.001f);
}

void TV3D_UnitTrackEmitter::PrivAdvance()
{
	myIndex = (myIndex + 1) % myCapacity;
	// Once the ring is full, the slot just entered held the oldest segment, and the texture offset
	// moves on by a quarter for it.
	if (++myCount > myCapacity)
	{
		myCount = myCapacity;
		myTextureOffset += 0.25f;
		while (myTextureOffset > 1.0f)
			myTextureOffset -= 1.0f;
	}
}

void TV3D_UnitTrackEmitter::PrivWriteSegment(
	const QC_Vector3f& aPoint, const QC_Vector3f& anOffset, const QC_Vector3f& aDirection)
{
	TV3D_UnitTrackSegment& segment = mySegments[size_t(myIndex)];
	segment.myLeft = aPoint + anOffset;
	segment.myRight = aPoint - anOffset;
	segment.myLeft.y = TV3D_UnitTracks::GetGroundHeight(segment.myLeft.x, segment.myLeft.z, &segment.myLeftNormal) + 0.25f;
	segment.myRight.y
		= TV3D_UnitTracks::GetGroundHeight(segment.myRight.x, segment.myRight.z, &segment.myRightNormal) + 0.25f;
	// Packed after both heights are set, since the tangent includes the slope between the edges.
	segment.myTangent = TV3D_UnitTracks::PackDirection(segment.myLeft - segment.myRight);
	for (s32 k = 0; k < 3; ++k)
		segment.myCrudColor[k] = myCrudColor[k];
	segment.myCrudAmount = myCrudAmount;
	segment.myBreakFlag = myBreakFlag;
	segment.myDirection = aDirection;
}

// Runs before PrivAdvance, so segment 0 is still the previous one. aTurn is the cosine between the
// old and new sides: 1 is straight on, below 0 is a reversal. A turn of 0.3 breaks the ribbon if
// the last was 0.5, but after 0.95 it is repaired with strength 1.1.
void TV3D_UnitTrackEmitter::PrivTurn(f32 aTurn, const QC_Vector3f& anOffset)
{
	if (myCount <= 1)
		return;
	if (aTurn < 0.0f || (aTurn < 0.5f && myLastTurn < 0.6f))
	{
		myBreakFlag = true;
		GetSegment(0).myBreakFlag = true;
		GetSegment(1).myBreakFlag = true;
	}
	else if (aTurn < 0.9f)
	{
		RepairFoldBack(GetSegment(1).myDirection.Dot(anOffset), 1.4f - aTurn);
		mySmoothingPendingFlag = true;
	}
	else if (mySmoothingPendingFlag && myCount > 2)
	{
		RepairFoldBack(GetSegment(2).myDirection.Dot(anOffset), 1.2f);
		mySmoothingPendingFlag = false;
	}
}

void TV3D_UnitTrackEmitter::Lay()
{
	const QC_Vector3f position = GetModelPosition();
	const bool frozenFlag = myModel && (myModel->myFlags & QR_OBJECTFLAG_FROZEN) != 0;
	// A frozen model counts as not moved; myLaidPosition stays, so the distance is still measured
	// from there afterwards.
	myMoved = frozenFlag ? 0.0f : (position - myLaidPosition).Length();
	if (myMoved >= SEGMENT_LENGTH)
	{
		// 1. - 2.
		UpdateCrud(locHorizontalDistance(myCrudSamplePosition, position), position);
		myCrudSamplePosition = position;
		const QC_Vector3f dir = (position - myLaidPosition) * (1.0f / myMoved);
		const QC_Vector3f side = locSideOf(dir);
		const f32 turn = side.Dot(mySide);
		mySide = side;
		const QC_Vector3f step = dir * SEGMENT_LENGTH;
		const QC_Vector3f offset = side * myHalfWidth;
		// 3. The pending head becomes the first full step.
		if (myPendingFlag)
		{
			// Overwrites the head's slot without advancing. With a head pending and 2.5 segment
			// lengths moved, this lays one step, the loop one more, and a new head covers the last
			// half.
			myLaidPosition += step;
			PrivWriteSegment(myLaidPosition, offset, dir);
			myPendingFlag = false;
		}
		// 4. The full steps left after it, then the head at the model. The
		// steps are counted after the pending one and the head is a segment
		// of its own, so a model standing still lays nothing more (with the
		// pending step counted twice and the last step at the model, the
		// next frame laid again).
		const s32 steps = s32((position - myLaidPosition).Length() / SEGMENT_LENGTH);
		for (s32 k = 0; k < steps; ++k)
		{
			myLaidPosition += step;
			myBreakFlag = false;
			PrivTurn(turn, offset);
			myLastTurn = turn;
			PrivAdvance();
			PrivWriteSegment(myLaidPosition, offset, dir);
		}
		if ((position - myLaidPosition).Length() > 0.01f)
		{
			PrivAdvance();
			PrivWriteSegment(position, offset, dir);
			myPendingFlag = true;
		}
		return;
	}
	// myLaidPosition is left alone here, so short moves add up until a full step is reached.
	if (myMoved > 0.01f && locHorizontalDistance(myCrudSamplePosition, position) > 0.1f)
	{
		UpdateCrud(locHorizontalDistance(myCrudSamplePosition, position), position);
		myCrudSamplePosition = position;
		const QC_Vector3f dir = (position - myLaidPosition) * (1.0f / myMoved);
		const QC_Vector3f offset = locSideOf(dir) * myHalfWidth;
		// The head is a pending segment of its own: a full step that left
		// none is not overwritten.
		if (myCount == 0)
		{
			myIndex = (myIndex + 1) % myCapacity;
			myCount = 1;
		}
		else if (!myPendingFlag)
			PrivAdvance();
		myPendingFlag = true;
		PrivWriteSegment(position, offset, dir);
	}
}

// Older edge points that the newer one has fallen behind are pulled onto it, going back at most
// five segments and never across a break.
void TV3D_UnitTrackEmitter::RepairFoldBack(f32 aSide, f32 aStrength)
{
	const bool leftFlag = aSide < 0.0f;
	auto edge = [leftFlag](TV3D_UnitTrackSegment& aSegment) -> QC_Vector3f& {
		return leftFlag ? aSegment.myLeft : aSegment.myRight;
	};
	auto repack = [](TV3D_UnitTrackSegment& aSegment) {
		aSegment.myTangent = TV3D_UnitTracks::PackDirection(aSegment.myLeft - aSegment.myRight);
	};
	const s32 steps = std::min(myCount - 1, 5);
	TV3D_UnitTrackSegment* newer = &GetSegment(0);
	for (s32 k = 1; k <= steps; ++k)
	{
		TV3D_UnitTrackSegment& older = GetSegment(k);
		if (older.myBreakFlag)
			return;
		QC_Vector3f d = edge(*newer) - edge(older);
		f32 test = older.myDirection.Dot(d);
		if (k == 1)
		{
			if (test >= 0.0f)
				return;
			// Only the newest point is pushed forward; if that already clears the fold, the older
			// ones stay put.
			edge(*newer) += newer->myDirection * aStrength;
			repack(*newer);
			d = edge(*newer) - edge(older);
			test = older.myDirection.Dot(d);
		}
		if (test >= 0.0f)
			return;
		// d is newer minus older, so the two points now coincide.
		edge(older) += d;
		repack(older);
		newer = &older;
	}
}
