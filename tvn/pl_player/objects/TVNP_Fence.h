// TVNP_Fence: a thin part of a prop (a fence, a railing, a post) that falls
// over when a vehicle drives into it or an explosion goes off nearby. It
// moves two nodes of its owner's model: the position node (the body's mesh
// bone) and the animated node (the body's name), which plays "HUR1" when
// knocked and is then posed by the fall: pitch towards the side it was
// pushed to (forward along the model's third axis), roll up to 0.5 radians,
// speed growing by 20 a second up to 6, until its tip (three half-lengths
// along its up axis) comes within 0.8 of the ground.
//
// The owner prop is borrowed and must outlive the fence (the fence
// container owns the fences). Main thread only.
#pragma once

#include "QC_Matrix33.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class PLP_Unit;
class TVNP_Prop;

class TVNP_Fence
{
public:
	// A fence of aOwner's model; null when the owner has no representation
	// or its model lacks the position node.
	[[nodiscard]] static TVNP_Fence* Create(TVNP_Prop& anOwner, const char* anAnimatedNode, const char* aPositionNode,
		const QC_Matrix33& anElementRotation, f32 aHalfLength);
	virtual ~TVNP_Fence() = default;

	// Pushed from aFrom: falls after aDelay seconds, starting at aSpeed.
	virtual void KnockOver(const QC_Vector3f& aFrom, f32 aSpeed, f32 aDelay);
	virtual void KnockOverByBlast(const QC_Vector3f& aFrom, f32 aSpeed, f32 aDelay) { KnockOver(aFrom, aSpeed, aDelay); }
	// One frame of the fall; false once it lies on the ground.
	virtual bool UpdateFall(f32 aFrameTime);
	// Whether the unit's shape touches the segment between the end points.
	virtual bool OverlapsUnit(const PLP_Unit& aUnit) const;
	// Whether the tip, turned by aRotation, comes within 0.8 of the ground.
	virtual bool TouchesGround(const QC_Matrix33& aRotation) const;

	TVNP_Prop& GetOwner() const { return myOwner; }
	const QC_Vector3f& GetPosition() const { return myPosition; }
	const QC_Vector3f& GetEndA() const { return myEndA; }
	const QC_Vector3f& GetEndB() const { return myEndB; }
	f32 GetPitch() const { return myPitch; }
	f32 GetRoll() const { return myRoll; }
	f32 GetRestHeight() const { return myRestHeight; }
	f32 GetFallStartTime() const { return myFallStartTime; }
	bool FallsForward() const { return myFallForwardFlag; }
	bool RollsRight() const { return myRollRightFlag; }
	// The ground under the fence changed: it sits on the terrain there.
	void Reseat();
	bool HasPositionNode() const { return myPositionNode >= 0; }

	// The cell of the grid it is listed in (x, z).
	s32 myCell[2] = { -1, -1 };

protected:
	TVNP_Fence(TVNP_Prop& anOwner, s32 aPositionNode, s32 anAnimatedNode, const QC_Matrix33& anElementRotation, f32 aHalfLength);
	// The current pose of the animated node: the captured rotation turned by
	// the fall.
	QC_Matrix33 PrivFallRotation() const;
	// The higher of the terrain and the ground objects under (x, z), at
	// least 0.
	static f32 PrivGroundHeight(f32 anX, f32 aZ);

	TVNP_Prop& myOwner;
	s32 myPositionNode;
	s32 myAnimatedNode;
	QC_Vector3f myPosition;
	f32 myHalfLength;
	bool myFallForwardFlag = false;
	bool myRollRightFlag = false;
	f32 myPitch = 0.0f;
	f32 myRoll = 0.0f;
	f32 mySpeed = 0.0f;
	QC_Vector3f myEndA;
	QC_Vector3f myEndB;
	f32 myRestHeight = 0.0f;
	f32 myFallStartTime = 0.0f;
	QC_Matrix33 myElementRotation;
	QC_Matrix33 myCapturedRotation;
	f32 myHeading = 0.0f;
};
