/*
 * Fills a TV3D_PhysicsData from one of two sources: ReadFromIce walks a parsed Ice tree by member
 * name, and Read walks the chunks of a binary IFF form. Both first reset the object, so nothing of
 * an earlier load survives. The Ice readers replace missing members with defaults, while the IFF
 * readers depend on exact field order and drop a chunk whose payload is bad. In the IFF form,
 * order matters between chunks too, since element, event, hull and similar chunks attach to the
 * body read before them. ReleaseShapeData can later free the bulky shape data and keep the rest.
 */
#include "TV3D_PhysicsData.h"

#include "Ice.h"
#include "QC_Debug.h"
#include "QC_IffChunk.h"

#include <cstdlib>
#include <cstring>

namespace
{
	constexpr s32 locSilent = Ice::FAIL_SILENT;
	// Marks a joint whose type name is not known. ReadFromIce tests for it and leaves such a joint
	// out, so the value does not reach myJoints.
	constexpr s32 locNoJoint = -1;

	// A missing member reads as an empty string; the test is needed because a std::string must not
	// be built from null.
	std::string Text(const Ice* aNode, const char* aName)
	{
		const char* value = Ice::GetMemberValue(aNode, aName, locSilent);
		return value ? std::string(value) : std::string();
	}
	// The default applies only when the member is absent: a member that is present with the value
	// 0 gives 0, not aDefault.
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

	// An element is physical unless myNoPhysicsFlag is set, and collision use or the pathing hull
	// can then still take that away. myNoPhysicsFlag in the result and the ELEMENT_PHYSICAL bit
	// come from the same bool, so they stay opposites.
	TV3D_PhysicsData::Element ReadElement(const Ice* aNode)
	{
		TV3D_PhysicsData::Element element;
		element.myType = Int(aNode, "myType");
		bool physicalFlag = Int(aNode, "myNoPhysicsFlag") == 0;
		// When present, myUseForCollisions decides alone and the pathing hull test is not reached.
		// A pathing hull with myUseForCollisions 1 stays physical; the same hull without that
		// member does not.
		if (Ice::GetMember(aNode, "myUseForCollisions", locSilent))
			physicalFlag = physicalFlag && Int(aNode, "myUseForCollisions") != 0;
		else if (Int(aNode, "myPathingHullFlag") == 1)
			physicalFlag = false;
		element.myNoPhysicsFlag = !physicalFlag;
		element.myFlags = (physicalFlag ? TV3D_PhysicsData::ELEMENT_PHYSICAL : 0u)
			| (Int(aNode, "myPathingHullFlag") != 0 ? TV3D_PhysicsData::ELEMENT_PATHING_HULL : 0u)
			| (Int(aNode, "myUseForCollisions") != 0 ? TV3D_PhysicsData::ELEMENT_USED_FOR_COLLISIONS : 0u)
			| (Int(aNode, "myIsFence") != 0 ? TV3D_PhysicsData::ELEMENT_FENCE : 0u)
			| (Int(aNode, "myIsCutting") != 0 ? TV3D_PhysicsData::ELEMENT_CUTTING : 0u)
			| (Int(aNode, "myIsAimTarget") != 0 ? TV3D_PhysicsData::ELEMENT_AIM_TARGET : 0u);
		// A pathing hull blocks in every entry of its list but those set to 0.
		if ((element.myFlags & TV3D_PhysicsData::ELEMENT_PATHING_HULL) != 0)
		{
			// Starts with all bits set so that entries the list lacks count as blocking. The list
			// 1, 0, 1 clears only bit 1 and gives 0xFFFFFFFD.
			element.myBlockingMask = ~0u;
			const Ice* blocking = Ice::GetMember(aNode, "myIsBlocking", locSilent);
			const u32 count = Ice::GetNumMembers(blocking, true);
			// The mask has 32 bits and a shift by 32 or more is undefined, so further entries are
			// ignored.
			for (u32 j = 0; j < count && j < 32; ++j)
			{
				const Ice* value = Ice::GetMemberAtIndex(blocking, j);
				if (value && Ice::GetValueInt(value) == 0)
					element.myBlockingMask &= ~(1u << j);
			}
		}
		element.myMaterial = Text(aNode, "myMaterial");
		element.myPosition = Vector(aNode, "myPos");
		element.myHeadingPitchBank = Vector(aNode, "myRotHPB");
		element.myHalfExtents = Vector(aNode, "myExtents");
		element.myRadius = Float(aNode, "myRadius");
		element.myLength = Float(aNode, "myLength");
		// Radius, length and vertices come only from the Ice tree; locReadElement does not fill
		// them.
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

	// Weight, friction, elasticity and water depth have defaults other than zero, so a body that
	// leaves them out gets 1, 0.5, 0.3 and 2.
	TV3D_PhysicsData::Body ReadBody(const Ice* aNode)
	{
		TV3D_PhysicsData::Body body;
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
		body.myMaxVsUnitCollisions = u32(Int(aNode, "myMaxVsUnitCollisions"));
		body.myTouchOfDeathTime = Float(aNode, "myTouchOfDeathTime");
		body.myRootPosition = Vector(aNode, "myRootPosition");
		// The wreck state is taken only from a body marked as a wreck; otherwise it stays as
		// constructed, even if the member is there.
		if (Int(aNode, "myIsWreck") != 0)
			body.myWreckState = Text(aNode, "myWreckState");
		body.myMeshBone = Text(aNode, "myMeshBone");
		ForEach(aNode, "myStates", [&](const Ice* aState) {
			// A state is a four-character animation id: other names are dropped.
			const char* value = Ice::GetValue(aState);
			// The length test comes after the null test, as strlen needs a string. The IFF reader
			// differs: it cuts longer names to four characters instead of dropping them.
			if (value && std::strlen(value) == 4)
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
		// The type by number, or by its name; another name is no joint
		// (locNoJoint).
		const char* type = Ice::GetMemberValue(aNode, "myType", locSilent);
		// True only if strtol used at least one character and stopped at the end of the text: "12"
		// is a number, "12x" and "" are not.
		auto isNumber = [](const char* aText) {
			char* end = nullptr;
			(void)std::strtol(aText, &end, 10);
			return end != aText && *end == 0;
		};
		// Known names are tried first, then any other text that is not a number is refused.
		// "HINGE_JOINT" gives 1, "3" gives 3, and a missing type falls through to Int and gives 0.
		if (type && std::strcmp(type, "BALL_JOINT") == 0)
			joint.myType = 0;
		else if (type && std::strcmp(type, "HINGE_JOINT") == 0)
			joint.myType = 1;
		else if (type && *type && !isNumber(type))
			joint.myType = locNoJoint;
		else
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

	// Links are read apart from bones and their myFirst and mySecond are stored as found, with no
	// check against the number of bones.
	TV3D_PhysicsData::Ragdoll ReadRagdoll(const Ice* aNode)
	{
		TV3D_PhysicsData::Ragdoll ragdoll;
		ForEach(aNode, "myBones", [&](const Ice* aBone) {
			TV3D_PhysicsData::RagdollBone bone;
			bone.myEndBone = Text(aBone, "myEndBone");
			bone.myStartBone = Text(aBone, "myStartBone");
			// A bone without a radius gets 0.1 rather than zero.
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

// ---------------------------------------------------------------------------
// The IFF image

namespace
{
	// Being constexpr, it can be used in case labels. The array of five accepts only literals of
	// four characters plus the NUL; another length does not compile.
	constexpr u32 locId(const char (&anId)[5]) { return QC_IffId(anId[0], anId[1], anId[2], anId[3]); }

	// The four characters of an id, first letter first.
	struct locIdText
	{
		// Takes the highest byte first: 0x424F4459 becomes "BODY". Bytes outside printable ASCII
		// turn into '?', which keeps a damaged id readable in the log.
		explicit locIdText(u32 anId)
		{
			for (s32 i = 0; i < 4; ++i)
			{
				const char c = char((anId >> (24 - 8 * i)) & 0xFF);
				myText[i] = c >= 0x20 && c < 0x7F ? c : '?';
			}
			myText[4] = 0;
		}
		char myText[5];
	};

	// The fields of one payload, every read bounded by it: a field that the
	// payload no longer holds, or a string without its NUL, marks the
	// payload bad and reads as 0 or empty.
	class locPayload
	{
	public:
		// Keeps a reference, so reads advance the caller's own chunk, and that chunk must outlive
		// this object.
		explicit locPayload(QC_IffChunk& aChunk) : myChunk(aChunk) {}

		bool IsBad() const { return myBadFlag; }
		// For callers that find a fault by a test of their own, such as a count that is too large.
		void SetBad() { myBadFlag = true; }
		bool HasMore() const { return myChunk.GetRemaining() > 0; }
		u32 GetRemaining() const { return myChunk.GetRemaining(); }
		const u8* GetPosition() const { return myChunk.GetPosition(); }

		// Since a failed read gives zero and the bad mark stays, the record readers can fetch all
		// their fields in a row and leave one IsBad test to the caller.
		u8 Byte() { return PrivHolds(1) ? myChunk.ReadU8() : u8(0); }
		u32 Word() { return PrivHolds(4) ? myChunk.ReadU32() : 0u; }
		f32 Float()
		{
			// The four bytes are read as a word and copied bit for bit, which avoids an aliasing
			// violation. A failed read gives zero bits, that is 0.0f.
			const u32 bits = Word();
			f32 value;
			std::memcpy(&value, &bits, sizeof(value));
			return value;
		}
		QC_Vector3f Vector()
		{
			QC_Vector3f value(0.0f, 0.0f, 0.0f);
			// Separate statements fix the order x, y, z; as constructor arguments the three reads
			// could run in any order.
			value.x = Float();
			value.y = Float();
			value.z = Float();
			return value;
		}
		std::string String()
		{
			// The NUL is searched for within the remaining bytes before ReadString runs, so the
			// string cannot run past the payload. With no bytes left the search fails and the
			// payload turns bad.
			if (myBadFlag || !std::memchr(myChunk.GetPosition(), 0, myChunk.GetRemaining()))
			{
				myBadFlag = true;
				return std::string();
			}
			return std::string(myChunk.ReadString());
		}

	private:
		bool PrivHolds(u32 aCount)
		{
			// The mark is tested first, so after one failure a shorter field that would still fit
			// is refused as well; it would be read from the wrong place.
			if (!myBadFlag && myChunk.GetRemaining() >= aCount)
				return true;
			myBadFlag = true;
			return false;
		}

		QC_IffChunk& myChunk;
		bool myBadFlag = false;
	};

	// The order of the reads is the layout of the chunk and must not change. States, elements and
	// wreck data are not in it; they follow in chunks of their own.
	TV3D_PhysicsData::Body locReadBody(locPayload& aPayload)
	{
		TV3D_PhysicsData::Body body;
		body.myFlags = aPayload.Word();
		body.myName = aPayload.String();
		body.myWeight = aPayload.Float();
		body.myCentreOfGravity = aPayload.Vector();
		body.myFriction = aPayload.Float();
		body.myElasticity = aPayload.Float();
		body.myInteractionLayer = aPayload.Byte();
		body.myWaterDepth = aPayload.Byte();
		body.myMaxVsUnitCollisions = aPayload.Word();
		body.myTouchOfDeathTime = aPayload.Float();
		body.myRootPosition = aPayload.Vector();
		return body;
	}

	TV3D_PhysicsData::Element locReadElement(locPayload& aPayload)
	{
		TV3D_PhysicsData::Element element;
		element.myType = aPayload.Byte();
		element.myFlags = aPayload.Word();
		// Derived from the stored bit, because HasPhysicalElement looks at this bool and not at
		// myFlags.
		element.myNoPhysicsFlag = (element.myFlags & TV3D_PhysicsData::ELEMENT_PHYSICAL) == 0;
		element.myPosition = aPayload.Vector();
		element.myHeadingPitchBank = aPayload.Vector();
		element.myHalfExtents = aPayload.Vector();
		element.myBlockingMask = aPayload.Word();
		element.myMaterial = aPayload.String();
		return element;
	}

	TV3D_PhysicsData::Event locReadEvent(locPayload& aPayload)
	{
		TV3D_PhysicsData::Event event;
		event.myCount = s32(aPayload.Word());
		event.myDelay = aPayload.Float();
		event.myRadius = aPayload.Float();
		event.mySoundFile = aPayload.String();
		event.myTriggerState = aPayload.String();
		event.myStrength = aPayload.Float();
		event.myType = s32(aPayload.Word());
		// An optional last word: without it the event is still good and myExtraValue keeps its
		// initial value. One to three left-over bytes mark the payload bad, and the event is
		// dropped.
		if (!aPayload.IsBad() && aPayload.HasMore())
			event.myExtraValue = aPayload.Word();
		return event;
	}

	TV3D_PhysicsData::Explosion locReadExplosion(locPayload& aPayload)
	{
		TV3D_PhysicsData::Explosion explosion;
		explosion.myDelay = aPayload.Float();
		// The high bound comes before the low one in the chunk.
		explosion.myDelayRandomHigh = aPayload.Float();
		explosion.myDelayRandomLow = aPayload.Float();
		explosion.myRadius = aPayload.Float();
		explosion.myStrength = aPayload.Float();
		explosion.myProbability = aPayload.Float();
		explosion.myBone = aPayload.String();
		explosion.myState = aPayload.String();
		explosion.mySoundFile = aPayload.String();
		return explosion;
	}

	TV3D_PhysicsData::Joint locReadJoint(locPayload& aPayload)
	{
		TV3D_PhysicsData::Joint joint;
		// A byte gives 0 to 255, so it cannot equal locNoJoint, and Read needs no such filter.
		joint.myType = aPayload.Byte();
		joint.myBody1 = aPayload.String();
		joint.myBody2 = aPayload.String();
		joint.myBreakThreshold = aPayload.Float();
		joint.myPosition = aPayload.Vector();
		joint.myAxis = aPayload.Vector();
		// The two further values are optional, but only as a pair: with four bytes left the second
		// read fails and the whole joint is dropped.
		if (!aPayload.IsBad() && aPayload.HasMore())
		{
			joint.myFurther[0] = aPayload.Float();
			joint.myFurther[1] = aPayload.Float();
		}
		return joint;
	}

	TV3D_PhysicsData::PfanRecord locReadPfan(locPayload& aPayload)
	{
		TV3D_PhysicsData::PfanRecord record;
		for (QC_Vector3f& vector : record.myVectors)
			vector = aPayload.Vector();
		for (f32& value : record.myValues)
			value = aPayload.Float();
		for (u32& word : record.myWords)
			word = aPayload.Word();
		return record;
	}

	// Copies a counted block of bytes. A count of 0 gives an empty vector, not null, so the body
	// then holds code of length zero.
	std::unique_ptr<std::vector<u8>> locReadMopp(locPayload& aPayload)
	{
		const u32 count = aPayload.Word();
		// The count is checked against what is left before any copying: a count of 10 with 6 bytes
		// left marks the payload bad and gives null.
		if (aPayload.IsBad() || count > aPayload.GetRemaining())
		{
			aPayload.SetBad();
			return nullptr;
		}
		return std::make_unique<std::vector<u8>>(aPayload.GetPosition(), aPayload.GetPosition() + count);
	}

	void locReadStates(locPayload& aPayload, std::vector<std::string>& aStates)
	{
		// Names are collected aside first, so a chunk whose last string has no NUL adds none of
		// them. Good chunks append, so several for one body add up.
		std::vector<std::string> states;
		while (!aPayload.IsBad() && aPayload.HasMore())
			states.push_back(aPayload.String().substr(0, 4));
		if (!aPayload.IsBad())
			aStates.insert(aStates.end(), states.begin(), states.end());
	}

	// High byte first, whatever the machine: the bytes 1, 2 give 258. Reading single bytes also
	// needs no alignment.
	u32 locLoadU16(const u8* aData) { return (u32(aData[0]) << 8) | u32(aData[1]); }
}

TV3D_PhysicsData::Hull::Hull()
{
	// Starts as the identity, because ReadHull overwrites only the first three columns; the last
	// one keeps 0, 0, 0, 1 from here.
	for (s32 row = 0; row < 4; ++row)
		for (s32 column = 0; column < 4; ++column)
			myTransform[row][column] = row == column ? 1.0f : 0.0f;
	// This only sets capacity aside; a larger hull still fits by growing the arrays.
	myVertices.reserve(128);
	myTriangles.reserve(256);
	myPlanes.reserve(256);
}

// Reads a key and twelve floats, then three nested chunks that must come in a fixed order. Any
// fault gives null, so a caller gets a complete hull or none.
std::unique_ptr<TV3D_PhysicsData::Hull> TV3D_PhysicsData::ReadHull(QC_IffChunk& aChunk)
{
	auto hull = std::make_unique<Hull>();
	locPayload payload(aChunk);
	hull->myKey = payload.Word();
	for (s32 row = 0; row < 4; ++row)
	{
		const QC_Vector3f value = payload.Vector();
		hull->myTransform[row][0] = value.x;
		hull->myTransform[row][1] = value.y;
		hull->myTransform[row][2] = value.z;
	}
	if (payload.IsBad())
		return nullptr;
	// Vertices, triangles and planes, their ids not checked.
	QC_IffChunk parts[3];
	// The position alone tells the parts apart. An empty or missing one, planes included, fails
	// the hull.
	for (QC_IffChunk& part : parts)
	{
		part = aChunk.NextChunk();
		if (part.IsEmpty())
			return nullptr;
	}
	// A vertex takes 12 bytes, and left-over bytes are ignored: 30 bytes give 2 vertices.
	const u32 vertices = parts[0].GetRemaining() / 12;
	for (u32 i = 0; i < vertices; ++i)
	{
		f32 xyz[3];
		parts[0].ReadVector(xyz);
		hull->myVertices.emplace_back(xyz[0], xyz[1], xyz[2]);
	}
	// Triangles are read through a raw pointer that does not advance the chunk. The loop stays
	// inside the part because its count is the size divided by the 6 bytes of three 16-bit
	// indices.
	const u8* indices = parts[1].GetPosition();
	const u32 vertexCount = u32(hull->myVertices.size());
	const u32 triangles = parts[1].GetRemaining() / 6;
	for (u32 i = 0; i < triangles; ++i, indices += 6)
	{
		const std::array<u32, 3> triangle = {locLoadU16(indices), locLoadU16(indices + 2), locLoadU16(indices + 4)};
		// Checked against the vertices read above, so these must come first. With 8 vertices,
		// index 7 passes and index 8 rejects the whole hull.
		for (const u32 index : triangle)
			if (index >= vertexCount)
				return nullptr;
		hull->myTriangles.push_back(triangle);
	}
	// A plane is four floats, 16 bytes: a vector and then the distance, whose bits are copied as
	// in locPayload::Float.
	const u32 planes = parts[2].GetRemaining() / 16;
	for (u32 i = 0; i < planes; ++i)
	{
		f32 xyz[3];
		parts[2].ReadVector(xyz);
		const u32 bits = parts[2].ReadU32();
		f32 distance;
		std::memcpy(&distance, &bits, sizeof(distance));
		hull->myPlanes.push_back({xyz[0], xyz[1], xyz[2], distance});
	}
	return hull;
}

// Returns true in every case: an empty form gives empty data, and bad or unknown chunks are logged
// and skipped while the rest loads.
bool TV3D_PhysicsData::Read(QC_IffChunk aForm)
{
	*this = TV3D_PhysicsData();
	if (aForm.IsEmpty())
		return true;
	(void)aForm.ReadU32(); // the form type
	// The body that following chunks belong to; null until the first good BODY chunk.
	Body* current = nullptr;
	for (QC_IffChunk chunk = aForm.NextChunk(); !chunk.IsEmpty(); chunk = aForm.NextChunk())
	{
		const u32 id = chunk.GetId();
		locPayload payload(chunk);
		// Stays true for chunks that belong to a body; the cases that store into the object itself
		// clear it.
		bool bodyChunkFlag = true;
		switch (id)
		{
		case locId("BODY"):
		{
			bodyChunkFlag = false;
			Body body = locReadBody(payload);
			if (!payload.IsBad())
			{
				myRigidBodies.push_back(std::move(body));
				// Taken anew after each push, as a growing vector can move its bodies and leave
				// the old pointer dangling.
				current = &myRigidBodies.back();
			}
			break;
		}
		case locId("EXPL"):
		{
			bodyChunkFlag = false;
			Explosion explosion = locReadExplosion(payload);
			if (!payload.IsBad())
				myExplosions.push_back(std::move(explosion));
			break;
		}
		case locId("JNT_"):
		{
			bodyChunkFlag = false;
			Joint joint = locReadJoint(payload);
			if (!payload.IsBad())
				myJoints.push_back(std::move(joint));
			break;
		}
		case locId("RAGD"):
			bodyChunkFlag = false;
			// Adds an empty ragdoll without reading the payload, so bones and links come only from
			// the Ice tree.
			myRagdolls.emplace_back();
			break;
		case locId("REPD"):
		{
			bodyChunkFlag = false;
			const u32 value = payload.Word();
			if (!payload.IsBad())
				myRepresentation = value;
			break;
		}
		// Listed only to keep them from the unknown-chunk branch; they are read in the second
		// switch, once a body is known to exist.
		case locId("ELEM"):
		case locId("EVNT"):
		case locId("HULL"):
		case locId("MOPP"):
		case locId("PFAN"):
		case locId("STAT"):
		case locId("WRCK"):
			break;
		default:
			QC_LOG("Unknown chunk (ID_%s) in IFF data.", locIdText(id).myText);
			// Continues the chunk loop, not the switch, so an unknown chunk is logged once and
			// skips the test for a bad payload.
			continue;
		}
		// A body chunk that comes before any good body is passed over without a log line.
		if (bodyChunkFlag && current)
		{
			switch (id)
			{
			case locId("ELEM"):
			{
				Element element = locReadElement(payload);
				if (!payload.IsBad())
					current->myElements.push_back(std::move(element));
				break;
			}
			case locId("EVNT"):
			{
				Event event = locReadEvent(payload);
				if (!payload.IsBad())
					current->myEvents.push_back(std::move(event));
				break;
			}
			// ReadHull wraps the chunk in a payload of its own, whose bad mark is not seen here,
			// so a null result is passed on by hand. A failed hull leaves an earlier one in place;
			// a good one replaces it.
			case locId("HULL"):
				if (std::unique_ptr<Hull> hull = ReadHull(chunk))
					current->myHull = std::move(hull);
				else
					payload.SetBad();
				break;
			case locId("MOPP"):
				if (std::unique_ptr<std::vector<u8>> code = locReadMopp(payload))
					current->myMoppCode = std::move(code);
				break;
			case locId("PFAN"):
			{
				const PfanRecord record = locReadPfan(payload);
				if (!payload.IsBad())
					current->myPfanRecords.push_back(record);
				break;
			}
			case locId("STAT"):
				locReadStates(payload, current->myStates);
				break;
			case locId("WRCK"):
			{
				// Both strings are read before either is stored, so a bad second string does not
				// leave the body with half the change.
				std::string wreckState = payload.String();
				std::string meshBone = payload.String();
				if (!payload.IsBad())
				{
					current->myWreckState = std::move(wreckState);
					current->myMeshBone = std::move(meshBone);
				}
				break;
			}
			default:
				break;
			}
		}
		// The one place where bad payloads are reported; by now the cases above have already kept
		// their data out of the object.
		if (payload.IsBad())
			QC_LOG("Bad chunk (ID_%s) in IFF data, skipped.", locIdText(id).myText);
	}
	return true;
}

// Frees the hull and the MOPP code of each body. Elements, states, joints and the rest stay
// usable, but both pointers are null afterwards.
void TV3D_PhysicsData::ReleaseShapeData()
{
	for (Body& body : myRigidBodies)
	{
		body.myHull.reset();
		body.myMoppCode.reset();
	}
}

// ---------------------------------------------------------------------------
// Common

bool TV3D_PhysicsData::Body::HasPhysicalElement() const
{
	// One physical element is enough; a body without elements gives false.
	for (const Element& element : myElements)
		if (!element.myNoPhysicsFlag)
			return true;
	return false;
}

// A null root is no failure: it leaves the object empty and returns true, as Read does for an
// empty form.
bool TV3D_PhysicsData::ReadFromIce(const Ice* aRoot)
{
	*this = TV3D_PhysicsData();
	if (!aRoot)
		return true;
	myVariantCount = Int(aRoot, "myVariantCount", 1);
	// Keeps the count at 1 or more, so a stored 0 or negative number counts as one variant.
	if (myVariantCount < 1)
		myVariantCount = 1;
	ForEach(aRoot, "myRigidBodies", [&](const Ice* aBody) { myRigidBodies.push_back(ReadBody(aBody)); });
	ForEach(aRoot, "myJoints", [&](const Ice* aJoint) {
		// Joints are the one list filtered here, so an index into myJoints can differ from the
		// joint's place in the Ice list.
		TV3D_PhysicsData::Joint joint = ReadJoint(aJoint);
		if (joint.myType != locNoJoint)
			myJoints.push_back(std::move(joint));
	});
	ForEach(aRoot, "myExplosions", [&](const Ice* anExplosion) { myExplosions.push_back(ReadExplosion(anExplosion)); });
	ForEach(aRoot, "myRagDolls", [&](const Ice* aRagdoll) { myRagdolls.push_back(ReadRagdoll(aRagdoll)); });
	return true;
}
