// TV3D_UnitTrackEmitter: the track one tracked unit leaves: a ring of
// segments laid every 1.5 units behind the unit's model (the newest one, the
// head, follows the model between full steps), coloured by the mud picked up
// from the ground crossed. The tracks module makes and owns it; the unit's
// representation keeps the pointer and stops and starts it as the unit is
// hidden and shown (a start empties the ring). Main thread.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"
#include "TV3D_UnitTrackSegment.h"

#include <vector>

class QR_MainObject;
struct TV3D_UnitTrackType;

class TV3D_UnitTrackEmitter
{
public:
	static constexpr f32 SEGMENT_LENGTH = 1.5f;
	static constexpr s32 MIN_CAPACITY = 2;

	// aCapacity below MIN_CAPACITY is raised to it.
	TV3D_UnitTrackEmitter(const QR_MainObject* aModel, f32 aWidth, TV3D_UnitTrackType* aType, bool aKeepHeadFlag,
		s32 aCapacity);

	// A start of a stopped emitter empties the ring and lays from the model's
	// position on; a stop keeps the ring but lays and draws nothing.
	void Start();
	void Stop() { myActiveFlag = false; }
	bool IsActive() const { return myActiveFlag; }

	// Follows the model: full segments for each 1.5 units moved, else the
	// head moved onto the model. Nothing while the model is frozen (0x200).
	void Lay();
	// Mixes the mud of the ground at aPosition into the track's after a
	// distance aDistance crossed.
	void UpdateCrud(f32 aDistance, const QC_Vector3f& aPosition);
	// The turn smoothing: from the head back over up to five older segments
	// (never across a break), the chosen edge (aSide below 0: left, else
	// right) of each older segment that lies ahead of it along its direction
	// is pulled onto the newer one's, so a turning unit's inner edge does not
	// fold back over itself; the head's edge first moves by its direction x
	// aStrength.
	void RepairFoldBack(f32 aSide, f32 aStrength);

	s32 GetCount() const { return myCount; }
	s32 GetCapacity() const { return myCapacity; }
	// anAge 0 is the newest segment, GetCount() - 1 the oldest.
	const TV3D_UnitTrackSegment& GetSegment(s32 anAge) const { return mySegments[size_t(PrivIndex(anAge))]; }
	TV3D_UnitTrackSegment& GetSegment(s32 anAge) { return mySegments[size_t(PrivIndex(anAge))]; }
	QC_Vector3f GetModelPosition() const;

	QC_Vector3f myLaidPosition;
	QC_Vector3f mySide{0.0f, 0.0f, 1.0f};
	QC_Vector3f myCrudSamplePosition;
	f32 myHalfWidth = 0.0f;
	f32 myMoved = 0.0f;
	const QR_MainObject* myModel = nullptr;
	s32 myFadeInLength = 20;
	TV3D_UnitTrackType* myType = nullptr;
	bool myActiveFlag = true;
	bool myPendingFlag = false;
	bool myKeepHeadFlag = false;
	f32 myCrudAmount = 0.01f;
	f32 myTextureOffset = 0.0f;
	f32 myCrudColor[3] = {0.4f, 0.4f, 0.2f};
	bool myBreakFlag = false;
	f32 myLastTurn = 1.0f;
	bool mySmoothingPendingFlag = false;

private:
	s32 PrivIndex(s32 anAge) const { return ((myIndex - anAge) % myCapacity + myCapacity) % myCapacity; }
	void PrivAdvance();
	void PrivWriteSegment(const QC_Vector3f& aPoint, const QC_Vector3f& anOffset, const QC_Vector3f& aDirection);
	void PrivTurn(f32 aTurn, const QC_Vector3f& anOffset);

	std::vector<TV3D_UnitTrackSegment> mySegments;
	s32 myCapacity = 0;
	s32 myCount = 0;
	s32 myIndex = 0;
};
