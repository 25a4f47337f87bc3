/*
 * Turns a model's physics description into boxes and cylinders for path finding. Create builds the
 * object and deletes it again when Init refuses. Init picks one body, then walks its elements,
 * doing two things at once: it records those that PrivReadFlags accepts, and it gathers in one set
 * of half sizes the reach of all boxes and cylinders. That reach decides whether the body has any
 * size and becomes a single substitute box when no element was recorded.
 */
#include "TVNO_PathingHull.h"

#include "Ice.h"
#include "QC_Debug.h"
#include "TVNO_CollisionObject.h"
#include "TVNO_CollisionObject_Hierarchy.h"

#include <cmath>

namespace
{
	constexpr s32 locTypeBox = 0;
	constexpr s32 locTypeCylinder = 1;

	QC_Vector3f locReadVector(const Ice* aNode, const char* anX, const char* aY, const char* aZ)
	{
		return QC_Vector3f(Ice::GetMemberValueFloat(Ice::FAIL_LOG, anX, aNode), Ice::GetMemberValueFloat(Ice::FAIL_LOG, aY, aNode),
			Ice::GetMemberValueFloat(Ice::FAIL_LOG, aZ, aNode));
	}

	// Only ever raises the value, so the order of the elements does not affect the gathered half
	// sizes.
	void locRaise(float& aValue, float aAtLeast)
	{
		if (aAtLeast > aValue)
			aValue = aAtLeast;
	}
}

TVNO_PathingHull::TVNO_PathingHull()
{
	myCylinders.Init(0, 4);
	myBoxes.Init(0, 4);
}

TVNO_PathingHull* TVNO_PathingHull::Create(const Ice* aDescription)
{
	TVNO_PathingHull* hull = new TVNO_PathingHull();
	if (!hull->Init(aDescription))
	{
		delete hull;
		return nullptr;
	}
	return hull;
}

bool TVNO_PathingHull::PrivReadFlags(const Ice* anElement, u8& aCutting, u8 (&aLayers)[ourLayerFlagCount])
{
	const Ice* flag = Ice::GetMember(anElement, "myPathingHullFlag", Ice::FAIL_SILENT);
	// On false the outputs are left untouched, which is why Init clears them before the call.
	if (!flag || Ice::GetValueInt(flag) != 1)
		return false;
	const Ice* cutting = Ice::GetMember(anElement, "myIsCutting", Ice::FAIL_SILENT);
	aCutting = cutting && Ice::GetValueInt(cutting) == 1 ? 1 : 0;
	// Flags the list does not mention stay set, and the first one is set whatever the list says. A
	// list of 0, 1 gives the six flags 1, 0, 1, 1, 1, 1.
	for (u8& layer : aLayers)
		layer = 1;
	const Ice* blocking = Ice::GetMember(anElement, "myIsBlocking", Ice::FAIL_SILENT);
	const u32 entries = blocking ? Ice::GetNumMembers(blocking, true) : 0;
	// One entry for each of layer flags 2 to 6; further entries have no flag to set.
	for (u32 i = 0; i < entries && i + 1 < u32(ourLayerFlagCount); ++i)
		aLayers[i + 1] = Ice::GetValueInt(Ice::GetMemberAtIndex(blocking, i)) != 0 ? 1 : 0;
	return true;
}

bool TVNO_PathingHull::Init(const Ice* aDescription)
{
	QC_Vector3f half;
	const Ice* bodies = Ice::GetMember(aDescription, "myRigidBodies", Ice::FAIL_LOG);
	const Ice* body = nullptr;
	const u32 bodyCount = bodies ? Ice::GetNumMembers(bodies, true) : 0;
	// Stops at the first body accepted; bodies after it are not looked at, not even to report a
	// dynamic one.
	for (u32 i = 0; i < bodyCount && !body; ++i)
	{
		const Ice* candidate = Ice::GetMemberAtIndex(bodies, i);
		if (Ice::GetMemberValueInt(Ice::FAIL_LOG, "myHasPathing", candidate) != 1)
			continue;
		const Ice* dynamic = Ice::GetMember(candidate, "myIsDynamic", Ice::FAIL_LOG);
		// A missing myIsDynamic counts as static. A dynamic body is reported and passed over, and
		// the search goes on, so a later static one can still be used.
		if (dynamic && Ice::GetValueInt(dynamic) != 0)
		{
			const char* name = Ice::GetMemberValue(candidate, "myName", Ice::FAIL_LOG);
			QC_ERROR("ARTTEAM: Physics prop '%s' has AI Path hull! Removed from AI path.", name ? name : "");
			continue;
		}
		body = candidate;
	}
	if (!body)
		return false;

	QC_Vector3f root;
	if (const Ice* rootNode = Ice::GetMember(body, "myRootPosition", Ice::FAIL_SILENT))
		root = locReadVector(rootNode, "myX", "myY", "myZ");
	const Ice* elements = Ice::GetMember(body, "myElements", Ice::FAIL_LOG);
	const u32 elementCount = elements ? Ice::GetNumMembers(elements, true) : 0;
	for (u32 i = 0; i < elementCount; ++i)
	{
		const Ice* element = Ice::GetMemberAtIndex(elements, i);
		const s32 type = Ice::GetMemberValueInt(Ice::FAIL_LOG, "myType", element);
		if (type != locTypeBox && type != locTypeCylinder)
			continue;
		// Positions are moved by the body's root, so records and gathered half sizes are both
		// relative to the model's origin.
		const QC_Vector3f position = locReadVector(element, "myPos.myX", "myPos.myY", "myPos.myZ") + root;
		u8 cutting = 0;
		u8 layers[ourLayerFlagCount] = {};
		const bool recordFlag = PrivReadFlags(element, cutting, layers);
		if (type == locTypeBox)
		{
			const QC_Vector3f angles = locReadVector(element, "myRotHPB.myX", "myRotHPB.myY", "myRotHPB.myZ");
			Box box;
			box.myRotation = TVNO_CollisionObject_Hierarchy::RotationFromHeadingPitchBank(angles.x, angles.y, angles.z);
			box.myPosition = position;
			box.myHalfExtents = locReadVector(element, "myExtents.myX", "myExtents.myY", "myExtents.myZ");
			const QC_Vector3f v = TVNO_CollisionObject::DirectionToParent(box.myHalfExtents, box.myRotation);
			// The reach is measured from the origin, not from the box's centre, and holds for both
			// sides. With no rotation, a centre at x = 2 and a half size of 1 give 1 and 3, so
			// half.x becomes at least 3.
			locRaise(half.x, std::fmax(std::fabs(position.x - v.x), std::fabs(position.x + v.x)));
			locRaise(half.y, std::fmax(std::fabs(position.y - v.y), std::fabs(position.y + v.y)));
			locRaise(half.z, std::fmax(std::fabs(position.z - v.z), std::fabs(position.z + v.z)));
			// An element without the record flag has already widened the half sizes above; it only
			// adds no record of its own.
			if (recordFlag)
			{
				box.myIsCutting = cutting;
				for (s32 k = 0; k < ourLayerFlagCount; ++k)
					box.myLayerFlags[k] = layers[k];
				myBoxes.Add(box);
			}
		}
		else
		{
			Cylinder cylinder;
			cylinder.myPosition = position;
			cylinder.myRadius = Ice::GetMemberValueFloat(Ice::FAIL_LOG, "myExtents.myX", element);
			locRaise(half.x, cylinder.myRadius);
			locRaise(half.y, cylinder.myRadius);
			locRaise(half.z, cylinder.myRadius);
			if (recordFlag)
			{
				cylinder.myIsCutting = cutting;
				for (s32 k = 0; k < ourLayerFlagCount; ++k)
					cylinder.myLayerFlags[k] = layers[k];
				myCylinders.Add(cylinder);
			}
		}
	}
	// Reached with zero when the body has no box or cylinder, or only ones without size. Records
	// added above do not prevent the refusal; Create then deletes them with the hull.
	if (half.x + half.y + half.z == 0.0f)
		return false;
	// One recorded element is enough to suppress this substitute, which blocks on all six layers
	// and does not cut.
	if (myBoxes.Count() == 0 && myCylinders.Count() == 0)
	{
		Box box;
		box.myHalfExtents = half;
		box.myIsCutting = 0;
		for (u8& layer : box.myLayerFlags)
			layer = 1;
		myBoxes.Add(box);
	}
	return true;
}
