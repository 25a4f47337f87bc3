#include "TV3D_PhysicsData.h"

#include "Ice.h"

namespace
{
	constexpr s32 locSilent = Ice::FAIL_SILENT;

	std::string Text(const Ice* aNode, const char* aName)
	{
		const char* value = Ice::GetMemberValue(aNode, aName, locSilent);
		return value ? std::string(value) : std::string();
	}
	s32 Int(const Ice* aNode, const char* aName, s32 aDefault = 0)
	{
		return Ice::GetMember(aNode, aName, locSilent) ? Ice::GetMemberValueInt(locSilent, aName, aNode) : aDefault;
	}
	f32 Float(const Ice* aNode, const char* aName, f32 aDefault = 0.0f)
	{
		return Ice::GetMember(aNode, aName, locSilent) ? Ice::GetMemberValueFloat(locSilent, aName, aNode) : aDefault;
	}
	QC_Vector3f Vector(const Ice* aNode, const char* aName)
	{
		const Ice* member = Ice::GetMember(aNode, aName, locSilent);
		return member ? Ice::GetVector3(member) : QC_Vector3f(0.0f, 0.0f, 0.0f);
	}
	// Calls aRead for every member of the list aName of aNode, in order.
	template <typename Reader>
	void ForEach(const Ice* aNode, const char* aName, Reader aRead)
	{
		const Ice* list = Ice::GetMember(aNode, aName, locSilent);
		const u32 count = Ice::GetNumMembers(list, true);
		for (u32 i = 0; i < count; ++i)
			if (const Ice* item = Ice::GetMemberAtIndex(list, i))
				aRead(item);
	}

	TV3D_PhysicsData::Element ReadElement(const Ice* aNode)
	{
		TV3D_PhysicsData::Element element;
		element.myType = Int(aNode, "myType");
		bool physicalFlag = Int(aNode, "myNoPhysicsFlag") == 0;
		if (Ice::GetMember(aNode, "myUseForCollisions", locSilent))
			physicalFlag = physicalFlag && Int(aNode, "myUseForCollisions") != 0;
		else if (Int(aNode, "myPathingHullFlag") == 1)
			physicalFlag = false;
		element.myNoPhysicsFlag = !physicalFlag;
		element.myPosition = Vector(aNode, "myPos");
		element.myHeadingPitchBank = Vector(aNode, "myRotHPB");
		element.myHalfExtents = Vector(aNode, "myExtents");
		element.myRadius = Float(aNode, "myRadius");
		element.myLength = Float(aNode, "myLength");
		ForEach(aNode, "myVertices", [&](const Ice* aVertex) { element.myVertices.push_back(Ice::GetVector3(aVertex)); });
		return element;
	}

	TV3D_PhysicsData::Event ReadEvent(const Ice* aNode)
	{
		TV3D_PhysicsData::Event event;
		event.myType = Int(aNode, "myType");
		event.myTriggerState = Text(aNode, "myTriggerState");
		event.mySoundFile = Text(aNode, "mySoundFilename");
		event.myRadius = Float(aNode, "myRadius");
		event.myStrength = Float(aNode, "myStrength");
		event.myCount = Int(aNode, "myCount");
		event.myDelay = Float(aNode, "myDelay");
		event.myJointFlags = u32(Int(aNode, "myJointFlags"));
		return event;
	}

	TV3D_PhysicsData::ForceAction ReadForceAction(const Ice* aNode)
	{
		TV3D_PhysicsData::ForceAction action;
		action.myVariant = Int(aNode, "myVariant");
		action.myFlags = u32(Int(aNode, "myFlags"));
		action.myMinDelay = Float(aNode, "myMinDelay");
		action.myMaxDelay = Float(aNode, "myMaxDelay");
		action.myMinDuration = Float(aNode, "myMinDuration");
		action.myMaxDuration = Float(aNode, "myMaxDuration");
		action.myMinDecay = Float(aNode, "myMinDecay");
		action.myMaxDecay = Float(aNode, "myMaxDecay");
		action.myForceFactor = Float(aNode, "myForceFactor");
		action.myOffset = Vector(aNode, "myOffset");
		action.myMinForce = Vector(aNode, "myMinForce");
		action.myMaxForce = Vector(aNode, "myMaxForce");
		return action;
	}

	TV3D_PhysicsData::RigidBody ReadBody(const Ice* aNode)
	{
		TV3D_PhysicsData::RigidBody body;
		if (Int(aNode, "myIsDynamic") != 0)
			body.myFlags |= TV3D_PhysicsData::BODY_DYNAMIC;
		if (Int(aNode, "myObjectIsCg") != 0)
			body.myFlags |= TV3D_PhysicsData::BODY_OBJECT_IS_CG;
		body.myName = Text(aNode, "myName");
		body.myWeight = Float(aNode, "myWeight", 1.0f);
		body.myCentreOfGravity = Vector(aNode, "myCenterOfGravity");
		body.myFriction = Float(aNode, "myFriction", 0.5f);
		body.myElasticity = Float(aNode, "myElasticity", 0.3f);
		body.myInteractionLayer = Int(aNode, "myInteractionLayer");
		body.myWaterDepth = Int(aNode, "myWaterDepth", 2);
		body.myMaxVsUnitCollisions = Int(aNode, "myMaxVsUnitCollisions");
		body.myTouchOfDeathTime = Float(aNode, "myTouchOfDeathTime");
		if (Int(aNode, "myIsWreck") != 0)
			body.myWreckState = Text(aNode, "myWreckState");
		body.myMeshBone = Text(aNode, "myMeshBone");
		ForEach(aNode, "myStates", [&](const Ice* aState) {
			if (const char* value = Ice::GetValue(aState))
				body.myStates.emplace_back(value);
		});
		ForEach(aNode, "myElements", [&](const Ice* anElement) { body.myElements.push_back(ReadElement(anElement)); });
		ForEach(aNode, "myEvents", [&](const Ice* anEvent) { body.myEvents.push_back(ReadEvent(anEvent)); });
		ForEach(aNode, "myForceActions", [&](const Ice* anAction) { body.myForceActions.push_back(ReadForceAction(anAction)); });
		return body;
	}

	TV3D_PhysicsData::Joint ReadJoint(const Ice* aNode)
	{
		TV3D_PhysicsData::Joint joint;
		joint.myType = Int(aNode, "myType");
		joint.myBody1 = Text(aNode, "myRB1");
		joint.myBody2 = Text(aNode, "myRB2");
		joint.myPosition = Vector(aNode, "myPos");
		joint.myAxis = Vector(aNode, "myVector1");
		joint.myValue1 = Float(aNode, "myValue1");
		joint.myValue2 = Float(aNode, "myValue2");
		joint.myBreakThreshold = Float(aNode, "myBreakThreshold");
		return joint;
	}

	TV3D_PhysicsData::Explosion ReadExplosion(const Ice* aNode)
	{
		TV3D_PhysicsData::Explosion explosion;
		explosion.myState = Text(aNode, "myState");
		explosion.mySoundFile = Text(aNode, "mySoundFile");
		explosion.myBone = Text(aNode, "myBone");
		explosion.myDelay = Float(aNode, "myDelay");
		explosion.myDelayRandomLow = Float(aNode, "myDelayRndLo");
		explosion.myDelayRandomHigh = Float(aNode, "myDelayRndHi");
		explosion.myRadius = Float(aNode, "myRadius");
		explosion.myStrength = Float(aNode, "myStrength");
		explosion.myProbability = Float(aNode, "myProbability");
		return explosion;
	}

	TV3D_PhysicsData::Ragdoll ReadRagdoll(const Ice* aNode)
	{
		TV3D_PhysicsData::Ragdoll ragdoll;
		ForEach(aNode, "myBones", [&](const Ice* aBone) {
			TV3D_PhysicsData::RagdollBone bone;
			bone.myEndBone = Text(aBone, "myEndBone");
			bone.myStartBone = Text(aBone, "myStartBone");
			bone.myRadius = Float(aBone, "myRadius", 0.1f);
			ragdoll.myBones.push_back(bone);
		});
		ForEach(aNode, "myLinks", [&](const Ice* aLink) {
			TV3D_PhysicsData::RagdollLink link;
			link.myPivotBone = Text(aLink, "myPivotBone");
			link.mySecondBone = Text(aLink, "mySecondBone");
			link.myFirst = Int(aLink, "myFirst");
			link.mySecond = Int(aLink, "mySecond");
			ragdoll.myLinks.push_back(link);
		});
		return ragdoll;
	}
}

bool TV3D_PhysicsData::RigidBody::HasPhysicalElement() const
{
	for (const Element& element : myElements)
		if (!element.myNoPhysicsFlag)
			return true;
	return false;
}

void TV3D_PhysicsData::Read(const Ice* aRoot)
{
	*this = TV3D_PhysicsData();
	if (!aRoot)
		return;
	myVariantCount = Int(aRoot, "myVariantCount", 1);
	if (myVariantCount < 1)
		myVariantCount = 1;
	ForEach(aRoot, "myRigidBodies", [&](const Ice* aBody) { myRigidBodies.push_back(ReadBody(aBody)); });
	ForEach(aRoot, "myJoints", [&](const Ice* aJoint) { myJoints.push_back(ReadJoint(aJoint)); });
	ForEach(aRoot, "myExplosions", [&](const Ice* anExplosion) { myExplosions.push_back(ReadExplosion(anExplosion)); });
	ForEach(aRoot, "myRagDolls", [&](const Ice* aRagdoll) { myRagdolls.push_back(ReadRagdoll(aRagdoll)); });
}
