// TV3D_PhysicsData: the physics description of a model as the client's
// physical representations read it (a compiled data file, ".ice"): its rigid
// bodies with their collision elements, events, states and force actions,
// the joints between bodies, the timed explosions and the ragdolls.
//
// Read fills the record from a data node and never fails: a member that is
// missing reads as its default, a list that is missing as empty. Values
// outside their ranges are kept as read; the users apply their own limits.
// The record owns its strings; it does not keep the node.
//
// Members read (all lookups silent):
//
//   where        member                  kind            default / meaning
//   root         myVariantCount          integer         1 (values below 1 read as 1)
//   root         myRigidBodies           list of bodies  the bodies, in order
//   root         myJoints                list of joints
//   root         myExplosions            list            timed explosions
//   root         myRagDolls              list            ragdoll definitions
//   body         myName                  text            also the bone the body drives
//   body         myIsDynamic             integer         non-zero: the body moves (flag bit 0)
//   body         myObjectIsCg            integer         non-zero: carries the whole model (bit 1)
//   body         myWeight                float           1
//   body         myCenterOfGravity       {myX, myY, myZ} 0
//   body         myFriction              float           0.5
//   body         myElasticity            float           0.3
//   body         myInteractionLayer      integer         0
//   body         myWaterDepth            integer         2
//   body         myMaxVsUnitCollisions   integer         0
//   body         myTouchOfDeathTime      float           0 (seconds)
//   body         myIsWreck, myWreckState integer, text   the wreck state only when myIsWreck is set
//   body         myMeshBone              text
//   body         myStates                list of texts
//   body         myElements              list            the collision elements
//   body         myEvents                list            contact events
//   body         myForceActions          list            force actions
//   element      myType                  integer         0 box, 1 sphere, 2 capsule, 3 convex, 4 cylinder
//   element      myNoPhysicsFlag         integer         non-zero: not physical
//   element      myPathingHullFlag       integer         1 (without myUseForCollisions): a pathing
//                                                        hull only, not physical
//   element      myUseForCollisions      integer         present: physical exactly when non-zero
//   element      myPos, myRotHPB         {myX, myY, myZ} position; heading, pitch, bank (radians)
//   element      myExtents               {myX, myY, myZ} half extents of a box
//   element      myRadius, myLength      float           sphere, capsule, cylinder
//   element      myVertices              list of xyz     convex points
//   event        myType                  integer         0 hit event, else impact event
//   event        myTriggerState          text            four-character animation, "NONE" none
//   event        mySoundFilename         text
//   event        myRadius, myStrength    float
//   event        myCount, myDelay        integer, float
//   event        myJointFlags            integer         bit 0 breaks ball joints, bit 1 hinges
//   force action myVariant, myFlags      integer
//   force action myMinDelay .. myMaxDecay floats         the ranges drawn at random
//   force action myForceFactor           float
//   force action myOffset, myMinForce, myMaxForce xyz
//   joint        myType                  integer         0 ball and socket, 1 hinge
//   joint        myRB1, myRB2            text            body names (none: the world)
//   joint        myPos, myVector1        xyz             pivot, hinge axis
//   joint        myValue1, myValue2      float           hinge limits (degrees)
//   joint        myBreakThreshold        float
//   explosion    myState, mySoundFile, myBone   texts
//   explosion    myDelay, myDelayRndLo, myDelayRndHi, myRadius, myStrength, myProbability   floats
//   ragdoll      myBones                 list of {myEndBone, myStartBone, myRadius}
//   ragdoll      myLinks                 list of {myPivotBone, mySecondBone, myFirst, mySecond}
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

#include <string>
#include <vector>

class Ice;

struct TV3D_PhysicsData
{
	enum : s32
	{
		ELEMENT_BOX = 0,
		ELEMENT_SPHERE = 1,
		ELEMENT_CAPSULE = 2,
		ELEMENT_CONVEX = 3,
		ELEMENT_CYLINDER = 4,
	};
	enum : u32
	{
		BODY_DYNAMIC = 1,
		BODY_OBJECT_IS_CG = 2,
	};

	struct Element
	{
		s32 myType = ELEMENT_BOX;
		bool myNoPhysicsFlag = false;
		QC_Vector3f myPosition;
		QC_Vector3f myHeadingPitchBank;
		QC_Vector3f myHalfExtents;
		f32 myRadius = 0.0f;
		f32 myLength = 0.0f;
		std::vector<QC_Vector3f> myVertices;
	};
	struct Event
	{
		s32 myType = 0;
		std::string myTriggerState;
		std::string mySoundFile;
		f32 myRadius = 0.0f;
		f32 myStrength = 0.0f;
		s32 myCount = 0;
		f32 myDelay = 0.0f;
		u32 myJointFlags = 0;
	};
	struct ForceAction
	{
		s32 myVariant = 0;
		u32 myFlags = 0;
		f32 myMinDelay = 0.0f;
		f32 myMaxDelay = 0.0f;
		f32 myMinDuration = 0.0f;
		f32 myMaxDuration = 0.0f;
		f32 myMinDecay = 0.0f;
		f32 myMaxDecay = 0.0f;
		f32 myForceFactor = 0.0f;
		QC_Vector3f myOffset;
		QC_Vector3f myMinForce;
		QC_Vector3f myMaxForce;
	};
	struct RigidBody
	{
		u32 myFlags = 0; // BODY_...
		std::string myName;
		f32 myWeight = 1.0f;
		QC_Vector3f myCentreOfGravity;
		f32 myFriction = 0.5f;
		f32 myElasticity = 0.3f;
		s32 myInteractionLayer = 0;
		s32 myWaterDepth = 2;
		s32 myMaxVsUnitCollisions = 0;
		f32 myTouchOfDeathTime = 0.0f;
		std::string myWreckState;
		std::string myMeshBone;
		std::vector<std::string> myStates;
		std::vector<Element> myElements;
		std::vector<Event> myEvents;
		std::vector<ForceAction> myForceActions;
		// Some element takes part in collisions.
		[[nodiscard]] bool HasPhysicalElement() const;
	};
	struct Joint
	{
		s32 myType = 0;
		std::string myBody1;
		std::string myBody2;
		QC_Vector3f myPosition;
		QC_Vector3f myAxis;
		f32 myValue1 = 0.0f;
		f32 myValue2 = 0.0f;
		f32 myBreakThreshold = 0.0f;
	};
	struct Explosion
	{
		std::string myState;
		std::string mySoundFile;
		std::string myBone;
		f32 myDelay = 0.0f;
		f32 myDelayRandomLow = 0.0f;
		f32 myDelayRandomHigh = 0.0f;
		f32 myRadius = 0.0f;
		f32 myStrength = 0.0f;
		f32 myProbability = 0.0f;
	};
	struct RagdollBone
	{
		std::string myEndBone;
		std::string myStartBone;
		f32 myRadius = 0.1f;
	};
	struct RagdollLink
	{
		std::string myPivotBone;
		std::string mySecondBone;
		s32 myFirst = 0;
		s32 mySecond = 0;
	};
	struct Ragdoll
	{
		std::vector<RagdollBone> myBones;
		std::vector<RagdollLink> myLinks;
	};

	s32 myVariantCount = 1;
	std::vector<RigidBody> myRigidBodies;
	std::vector<Joint> myJoints;
	std::vector<Explosion> myExplosions;
	std::vector<Ragdoll> myRagdolls;

	// Replaces the record's content by what aRoot describes (null: empty).
	void Read(const Ice* aRoot);
};
