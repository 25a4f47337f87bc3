// TVNO_PathingHull: the navigation footprint of a model, read from its
// physics description (the Ice description the collision hierarchy reads):
// boxes and cylinders, each with a flag that says whether it cuts the mesh
// and six flags for the path layers. The game side turns the boxes into
// hulls. Built once by Create and read by its owner; one thread at a time.
//
// The description's members read here:
//   member                 where    kind               lookup  use
//   myRigidBodies          root     list of bodies     logged  the first static pathing body is used
//   myHasPathing           body     integer            logged  1: a pathing body
//   myIsDynamic            body     integer            logged  non-zero: refused with an error
//   myName                 body     text               logged  named in that error
//   myRootPosition         body     {myX, myY, myZ}    silent  added to every element position
//   myElements             body     list of elements   logged  in order
//   myType                 element  integer            logged  0 box, 1 cylinder, else skipped
//   myRotHPB.myX/myY/myZ   element  floats (radians)   logged  heading, pitch, bank (boxes)
//   myPos.myX/myY/myZ      element  floats             logged  centre within the body
//   myExtents.myX/myY/myZ  element  floats             logged  half sizes; a cylinder's radius is myX
//   myPathingHullFlag      element  integer            silent  1: the element gives a record
//   myIsCutting            element  integer            silent  1: the record cuts the mesh
//   myIsBlocking           element  list of integers   silent  entry i sets layer flag i + 2 (at most five)
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Matrix33.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class Ice;

class TVNO_PathingHull
{
public:
	static constexpr s32 ourLayerFlagCount = 6;

	struct Box
	{
		QC_Vector3f myPosition;
		QC_Vector3f myHalfExtents;
		QC_Matrix33 myRotation;
		u8 myIsCutting;
		u8 myLayerFlags[ourLayerFlagCount];
	};
	struct Cylinder
	{
		QC_Matrix33 myRotation;
		QC_Vector3f myPosition;
		float myRadius;
		u8 myIsCutting;
		u8 myLayerFlags[ourLayerFlagCount];
	};

	TVNO_PathingHull();

	// A new pathing hull (owned by the caller), or null when the description
	// has no static pathing body or all its elements have zero size.
	[[nodiscard]] static TVNO_PathingHull* Create(const Ice* aDescription);
	[[nodiscard]] bool Init(const Ice* aDescription);

	QC_GrowingArray<Cylinder> myCylinders;
	QC_GrowingArray<Box> myBoxes;

private:
	// Reads the record flags of an element whose myPathingHullFlag is 1;
	// false for any other element.
	static bool PrivReadFlags(const Ice* anElement, u8& aCutting, u8 (&aLayers)[ourLayerFlagCount]);
};
