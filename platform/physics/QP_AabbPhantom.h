// A box phantom (type code 7): a box in the world that reports every rigid
// body entering it (kind 4) to the body's collision listeners, with the
// body's position, speed and direction of motion; leaving reports nothing.
// Entries are found after each step by comparing the box's overlaps (by the
// bodies' boxes) with those of the step before. It enters the world at once
// through QP_Engine::Insert and leaves it with its destruction.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Vector3.h"
#include "QP_Object.h"

class btGhostObject;
class btBoxShape;
class btCollisionObject;
class btDiscreteDynamicsWorld;
class QP_Engine;

struct QP_AabbPhantomInfo
{
	QC_Vector3f myCentre;
	QC_Vector3f myHalfExtents;
	u32 myFilterInfo = 0;
};

class QP_AabbPhantom : public QP_Object
{
public:
	QP_AabbPhantom();
	// False when already created or the half extents are not positive.
	bool Create(const QP_AabbPhantomInfo& anInfo);
	[[nodiscard]] btGhostObject* GetKitPhantom() const { return myPhantom; }

	// The direction an entering body reports: its velocity divided by its
	// speed, but (x, y, 1) normalised when the three components add up to
	// less than 0.9; zero for a body at rest.
	[[nodiscard]] static QC_Vector3f EntryDirection(const QC_Vector3f& aVelocity);

private:
	friend class QP_Engine;

	~QP_AabbPhantom() override;

	btBoxShape* myBox = nullptr;
	btGhostObject* myPhantom = nullptr;
	QP_Engine* myEngine = nullptr;
	btDiscreteDynamicsWorld* myWorld = nullptr;
	// The object ids of the bodies overlapping the box after the last step
	// (ids: the kit reuses a freed body's address for the next one).
	QC_GrowingArray<u64> myInside;
};
