// TV3D_PhysicsData: the physics description of a model as the client's
// physical representations read it: its rigid bodies with their collision
// elements, events, states, force actions, hull and compiled collision code,
// the joints between bodies, the timed explosions and the ragdolls. It comes
// from one of two sources: the IFF image a model template carries as its
// data block "physics" (Read), or a compiled data file, ".ice" (ReadFromIce).
//
// Neither reader fails: a member that is missing reads as its default, a
// list that is missing as empty; an IFF chunk that is unknown, or whose
// payload does not hold its fields, is logged and skipped. Values outside
// their ranges are kept as read; the users apply their own limits. The record
// owns its strings and buffers; it keeps neither the node nor the image.
//
// The IFF image: the body of a "FORM" chunk (its form type is skipped), then
// chunks up to its end: a four-character id, a big-endian 32-bit payload
// size, the payload and a pad byte when the size is odd. In payloads integers
// are big-endian unsigned 32-bit, floats big-endian IEEE singles, bytes
// unsigned, vectors three floats (x, y, z), strings NUL-terminated and padded
// to an even length. Body chunks apply to the body the latest BODY started
// (none yet: skipped).
//
//   id    payload, in order                                         effect
//   BODY  flags (int), name (str), mass, centre of mass (vec),      a new current body
//         rest friction, elasticity, interaction layer (byte),
//         water depth (byte), max collisions vs units (int),
//         touch-of-death time, root position (vec)
//   ELEM  type (byte), flags (int), position, rotation HPB,         an element of the body
//         extents (vecs), blocking mask (int), material (str)
//   EVNT  count (int), delay, radius, sound file (str), trigger     an event of the body
//         state (str), strength, type (int) [, extra value (int)]
//   EXPL  delay, random delay high, low, radius, strength,          an explosion
//         probability (floats), bone, state, sound file (strs)
//   HULL  key (int), transform rows 0-3 (vecs), then sub-chunks     the body's hull
//         vertices (size / 12 vecs), triangles (size / 6 of three
//         16-bit indices, each below the vertex count), planes
//         (size / 16 of a vec and a float)
//   JNT_  type (byte), body 1, body 2 (strs), break threshold,      a joint
//         position, axis (vecs) [, two floats]
//   MOPP  byte count (int), that many bytes                         the body's collision code
//                                                                   (stored, not interpreted)
//   PFAN  three vecs, six floats, two ints                          a record of the body
//   RAGD  nothing                                                   a ragdoll (no bones)
//   REPD  value (int)                                               the representation value
//   STAT  strings to the payload's end                              states, each cut to four
//   WRCK  wreck state, mesh bone (strs)                             both strings of the body
//
// A chunk whose payload ends before its fields, a string without its NUL, a
// MOPP count beyond the payload or a hull index at or past the vertex count
// makes the chunk bad: "Bad chunk (ID_%s) in IFF data, skipped." and nothing
// of it is kept. Another id: "Unknown chunk (ID_%s) in IFF data.".
//
// Members read from ".ice" (all lookups silent):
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
//   body         myRootPosition          {myX, myY, myZ} 0
//   body         myIsWreck, myWreckState integer, text   the wreck state only when myIsWreck is set
//   body         myMeshBone              text
//   body         myStates                list of texts   four-character names; others dropped
//   body         myElements              list            the collision elements
//   body         myEvents                list            contact events
//   body         myForceActions          list            force actions
//   element      myType                  integer         0 box, 1 sphere, 2 capsule, 3 convex, 4 cylinder
//   element      myNoPhysicsFlag         integer         non-zero: not physical
//   element      myPathingHullFlag       integer         1 (without myUseForCollisions): a pathing
//                                                        hull only, not physical
//   element      myUseForCollisions      integer         present: physical exactly when non-zero
//   element      myIsFence, myIsCutting, myIsAimTarget   integers   element flags
//   element      myIsBlocking            list of integers  a pathing hull blocks in every entry
//                                                        but those of 0 (all by default)
//   element      myMaterial              text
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
//   joint        myType                  integer or text 0 or "BALL_JOINT" ball and socket,
//                                                        1 or "HINGE_JOINT" hinge; another name: no joint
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

#include <array>
#include <memory>
#include <string>
#include <vector>

class Ice;
class QC_IffChunk;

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
	// Element flags.
	enum : u32
	{
		ELEMENT_PHYSICAL = 0x1,
		ELEMENT_PATHING_HULL = 0x2,
		ELEMENT_USED_FOR_COLLISIONS = 0x4,
		ELEMENT_FENCE = 0x8,
		ELEMENT_CUTTING = 0x10,
		ELEMENT_AIM_TARGET = 0x20,
	};

	struct Element
	{
		s32 myType = ELEMENT_BOX;
		u32 myFlags = 0; // ELEMENT_...
		bool myNoPhysicsFlag = false; // ELEMENT_PHYSICAL clear
		QC_Vector3f myPosition;
		QC_Vector3f myHeadingPitchBank;
		QC_Vector3f myHalfExtents;
		f32 myRadius = 0.0f;
		f32 myLength = 0.0f;
		std::string myMaterial;
		// Bit j: blocks in the j-th entry of its blocking list.
		u32 myBlockingMask = 0;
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
		u32 myExtraValue = 0;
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
	// A convex hull as the model's exporter computed it.
	struct Hull
	{
		Hull();
		u32 myKey = 0;
		f32 myTransform[4][4]; // rows 0 to 3 read, fourth column 0, 0, 0, 1
		std::vector<QC_Vector3f> myVertices;
		std::vector<std::array<u32, 3>> myTriangles; // each index below the vertex count
		std::vector<std::array<f32, 4>> myPlanes;
	};
	struct PfanRecord
	{
		QC_Vector3f myVectors[3];
		f32 myValues[6] = {};
		u32 myWords[2] = {};
	};
	struct Body
	{
		u32 myFlags = 0; // BODY_...
		std::string myName;
		f32 myWeight = 1.0f;
		QC_Vector3f myCentreOfGravity;
		f32 myFriction = 0.5f;
		f32 myElasticity = 0.3f;
		s32 myInteractionLayer = 0;
		s32 myWaterDepth = 2;
		u32 myMaxVsUnitCollisions = 0;
		f32 myTouchOfDeathTime = 0.0f;
		QC_Vector3f myRootPosition;
		std::unique_ptr<Hull> myHull; // null: none
		// The other physics kit's compiled collision code, kept as read and
		// never interpreted; null: none.
		std::unique_ptr<std::vector<u8>> myMoppCode;
		std::string myWreckState;
		std::string myMeshBone;
		std::vector<std::string> myStates;
		std::vector<Element> myElements;
		std::vector<Event> myEvents;
		std::vector<ForceAction> myForceActions;
		std::vector<PfanRecord> myPfanRecords;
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
		f32 myFurther[2] = {}; // the IFF joint's two trailing floats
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
	// An IFF image's ragdoll carries no bones.
	struct Ragdoll
	{
		std::vector<RagdollBone> myBones;
		std::vector<RagdollLink> myLinks;
	};

	u32 myRepresentation = 1;
	s32 myVariantCount = 1;
	std::vector<Body> myRigidBodies;
	std::vector<Joint> myJoints;
	std::vector<Explosion> myExplosions;
	std::vector<Ragdoll> myRagdolls;

	// Replaces the record's content by what the IFF image of aForm describes
	// (a "FORM" chunk: its body, from the form type on). Always true.
	bool Read(QC_IffChunk aForm);
	// Replaces the record's content by what aRoot describes (null: empty).
	// Always true.
	bool ReadFromIce(const Ice* aRoot);
	// Frees every body's hull and collision code; the rest stays.
	void ReleaseShapeData();
	// The HULL payload at aChunk's position; null (logged by Read) when it
	// does not hold its fields or an index lies at or past the vertex count.
	static std::unique_ptr<Hull> ReadHull(QC_IffChunk& aChunk);
};
