// The stencil shadow section of a shadow file.
#include "TV3D_ShadowStencilTemplate.h"

#include "QC_Debug.h"
#include "QF_File.h"
#include "TV3D_ShadowFileReader.h"
#include "TV3D_ShadowManager.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

namespace
{
	// Set while a companion is read: its own companion is refused, so a pair
	// naming each other (or a longer ring) cannot hold references on itself.
	bool locReadingCompanionFlag = false;

	// Keeps a null pointer from reaching the %s in the error text.
	const char* locModelShown(const char* aModelName) { return aModelName ? aModelName : "<null>"; }

	// A denormal becomes 0; an infinity, a NaN or a magnitude of 2^127 or
	// more fails.
	bool Verify(f32& aValue)
	{
		// A NaN fails every ordered comparison, so the size tests below would let it through; it
		// needs its own test.
		const f32 magnitude = std::fabs(aValue);
		if (std::isnan(aValue))
		{
			QC_ERROR("NaN!");
			return false;
		}
		if (std::isinf(aValue))
		{
			QC_ERROR("INF!");
			return false;
		}
		if (magnitude >= 0x1p127f)
		{
			QC_ERROR("Huge!");
			return false;
		}
		if (magnitude < FLT_MIN)
			aValue = 0.0f;
		return true;
	}

	// Stops at the first bad float. Good floats may be changed in place, since denormals are
	// flushed to 0.
	bool locVerifyTriple(f32* aXyz) { return Verify(aXyz[0]) && Verify(aXyz[1]) && Verify(aXyz[2]); }

	bool locReadTriples(TV3D_ShadowFileReader& aReader, u32 aCount, std::vector<f32>& aOut)
	{
		// The vector is sized before a byte is read, so the caller must have bounded aCount
		// already. On false it is left partly filled.
		aOut.resize(std::size_t(aCount) * 3);
		for (f32& value : aOut)
			if (!aReader.ReadF32(value))
				return false;
		return true;
	}
}

TV3D_ShadowStencilTemplate::TV3D_ShadowStencilTemplate()
{
	myType = TYPE_STENCIL;
}

TV3D_ShadowStencilTemplate::~TV3D_ShadowStencilTemplate()
{
	// myMemorySize stays 0 until Load has accepted every part, so destroying a refused template
	// subtracts nothing.
	TV3D_ShadowManager::AddTemplateMemory(-myMemorySize);
	if (myCompanion)
	{
		if (myCompanion->GetType() == TYPE_STENCIL)
		{
			auto* companion = static_cast<TV3D_ShadowStencilTemplate*>(myCompanion);
			// Several templates may name the same companion, and the last to take it overwrites
			// the back pointer. Only the one recorded there may clear it.
			if (companion->myCompanionUser == this)
				companion->myCompanionUser = nullptr;
		}
		myCompanion->Release();
	}
}

bool TV3D_ShadowStencilTemplate::PrivBroken(const char* aModelName, const char* aWhat) const
{
	QC_ERROR("ARTTEAM: Broken .sdw belonging to qrb '%s', %s - %s", locModelShown(aModelName), GetName(), aWhat);
	return false;
}

// Every refusal here leaves myCompanion null and returns normally, so a bad companion does not
// fail the load.
void TV3D_ShadowStencilTemplate::PrivTakeCompanion(const char* aPath, const char* aModelName)
{
	if (QF_File::NamesEqual(aPath, GetName()))
	{
		QC_ERROR("ARTTEAM: Shadow file '%s' names itself as its companion; it has none", GetName());
		return;
	}
	if (locReadingCompanionFlag)
	{
		QC_ERROR("ARTTEAM: Shadow companion '%s' names a companion of its own ('%s'); it has none", GetName(), aPath);
		return;
	}
	// Stays set only for the duration of Get. If Get loads the file, the nested Load comes back to
	// this function with the flag set and is turned away above.
	locReadingCompanionFlag = true;
	TV3D_ShadowTemplate* companion = Get(aPath, aModelName);
	locReadingCompanionFlag = false;
	if (!companion)
		return;
	// The flag cannot help when the companion was loaded earlier on its own, with its companion
	// already attached, so the result is tested as well.
	const bool ownCompanionFlag = companion->GetType() == TYPE_STENCIL
		&& static_cast<TV3D_ShadowStencilTemplate*>(companion)->myCompanion;
	if (companion == this || ownCompanionFlag)
	{
		QC_ERROR("ARTTEAM: Shadow companion '%s' of '%s' has a companion of its own; not used", aPath, GetName());
		companion->Release();
		return;
	}
	// The reference from Get is kept here and given back in the destructor. The back pointer set
	// below holds no reference.
	myCompanion = companion;
	if (companion->GetType() == TYPE_STENCIL)
		static_cast<TV3D_ShadowStencilTemplate*>(companion)->myCompanionUser = this;
}

bool TV3D_ShadowStencilTemplate::PrivReadSettings(TV3D_ShadowFileReader& aReader, const char* aModelName, bool& aCompanionNamedFlag)
{
	char companion[TV3D_ShadowFileReader::MAX_STRING_LENGTH + 1];
	u32 softFlag = 0;
	u32 flags = 0;
	// The reads follow the order of the fields in the section, so they cannot be rearranged.
	// Numbers are stored as found; Load replaces those of 0 or less by defaults.
	if (!aReader.ReadF32(mySwitchDistance) || !aReader.ReadString(companion) || !aReader.ReadU32(softFlag)
		|| !aReader.ReadU32(flags) || !aReader.ReadF32(mySoftDistance) || !aReader.ReadF32(mySoftOffsetLength)
		|| !aReader.ReadF32(myShadowLength))
		return PrivBroken(aModelName, "file too short");
	mySoftFlag = softFlag != 0;
	myAlwaysCappedFlag = (flags & FLAG_ALWAYS_CAPPED) != 0;
	myUnusedFlag = (flags & FLAG_UNUSED) != 0;
	myPartLodsFlag = (flags & FLAG_PART_LODS) != 0;
	// Records that a name was present, even if the companion is then refused: Load still picks the
	// 100 companion switch distance in that case.
	aCompanionNamedFlag = companion[0] != 0;
	if (aCompanionNamedFlag)
		PrivTakeCompanion(companion, aModelName);
	return true;
}

// Reads name, positions, edges, face normals, face indices and, from version 4, soft vectors, in
// that order. Index values are not examined here; PrivCheckPart must pass before the part is used.
bool TV3D_ShadowStencilTemplate::PrivReadPart(TV3D_ShadowFileReader& aReader, s32 aVersion, const char* aModelName, TV3D_ShadowStencilPart& aPart)
{
	u32 count = 0;
	if (!aReader.ReadString(aPart.myBoneName) || !aReader.ReadU32(count))
		return PrivBroken(aModelName, "file too short");
	if (count > u32(MAX_PART_VERTICES))
		return PrivBroken(aModelName, "too many vertices");
	// Each count is bounded by the bytes left before anything is sized by it.
	if (u64(count) * 12 > aReader.BytesLeft() || !locReadTriples(aReader, count, aPart.myPositions))
		return PrivBroken(aModelName, "file too short");
	// Stored now because count is reused for the edges and then the faces.
	aPart.myVertexCount = s32(count);
	// An edge takes four 16-bit values, 8 bytes. The product is formed in 64 bits: 0x20000000
	// edges would give 0 in 32 bits and pass the test.
	if (!aReader.ReadU32(count) || u64(count) * 8 > aReader.BytesLeft())
		return PrivBroken(aModelName, "file too short");
	aPart.myEdges.resize(count);
	for (TV3D_ShadowStencilEdge& edge : aPart.myEdges)
		if (!aReader.ReadU16(edge.myFaces[0]) || !aReader.ReadU16(edge.myFaces[1]) || !aReader.ReadU16(edge.myVertices[0])
			|| !aReader.ReadU16(edge.myVertices[1]))
			return PrivBroken(aModelName, "file too short");
	aPart.myEdgeCount = s32(count);
	// A face takes 18 bytes, 12 for its normal and 6 for its three indices. The normals of all
	// faces come first, then the indices of all faces.
	if (!aReader.ReadU32(count) || u64(count) * 18 > aReader.BytesLeft() || !locReadTriples(aReader, count, aPart.myFaceNormals))
		return PrivBroken(aModelName, "file too short");
	aPart.myFaces.resize(std::size_t(count) * 3);
	for (u16& index : aPart.myFaces)
		if (!aReader.ReadU16(index))
			return PrivBroken(aModelName, "file too short");
	aPart.myFaceCount = s32(count);
	if (aVersion >= 4 && !locReadTriples(aReader, u32(aPart.myVertexCount), aPart.mySoftVectors))
		return PrivBroken(aModelName, "file too short");
	return true;
}

// Takes the part non-const because the float checks write denormals back as 0.
bool TV3D_ShadowStencilTemplate::PrivCheckPart(TV3D_ShadowStencilPart& aPart, s32 aVersion, const char* aModelName) const
{
	const u32 vertices = u32(aPart.myVertexCount);
	for (s32 face = 0; face < aPart.myFaceCount; ++face)
	{
		if (!locVerifyTriple(&aPart.myFaceNormals[std::size_t(face) * 3]))
			return PrivBroken(aModelName, "bad poly normals");
		for (s32 corner = 0; corner < 3; ++corner)
			if (aPart.myFaces[std::size_t(face) * 3 + corner] >= vertices)
				return PrivBroken(aModelName, "bad indices");
	}
	for (s32 vertex = 0; vertex < aPart.myVertexCount; ++vertex)
	{
		// Before version 4 mySoftVectors is still empty here, so the version test must come before
		// it is indexed.
		if (!locVerifyTriple(&aPart.myPositions[std::size_t(vertex) * 3])
			|| (aVersion >= 4 && !locVerifyTriple(&aPart.mySoftVectors[std::size_t(vertex) * 3])))
			return PrivBroken(aModelName, "bad vertex data");
	}
	// The volume builders index faces and vertices through the edges.
	for (const TV3D_ShadowStencilEdge& edge : aPart.myEdges)
		if (edge.myFaces[0] >= u32(aPart.myFaceCount) || edge.myFaces[1] >= u32(aPart.myFaceCount) || edge.myVertices[0] >= vertices
			|| edge.myVertices[1] >= vertices)
			return PrivBroken(aModelName, "bad indices");
	return true;
}

// Gives each vertex an offset against the summed normals of its faces, mySoftOffsetLength long.
// With a length of 8, a vertex whose only face has normal (0, 1, 0) gets (0, -8, 0).
void TV3D_ShadowStencilTemplate::PrivBuildSoftVectors(TV3D_ShadowStencilPart& aPart) const
{
	aPart.mySoftVectors.assign(std::size_t(aPart.myVertexCount) * 3, 0.0f);
	for (s32 face = 0; face < aPart.myFaceCount; ++face)
	{
		const u16* corners = &aPart.myFaces[std::size_t(face) * 3];
		const f32* normal = &aPart.myFaceNormals[std::size_t(face) * 3];
		for (s32 corner = 0; corner < 3; ++corner)
		{
			// A face counts once for a vertex it names twice.
			if ((corner > 0 && corners[corner] == corners[0]) || (corner == 2 && corners[2] == corners[1]))
				continue;
			f32* sum = &aPart.mySoftVectors[std::size_t(corners[corner]) * 3];
			for (s32 axis = 0; axis < 3; ++axis)
				sum[axis] -= normal[axis];
		}
	}
	for (s32 vertex = 0; vertex < aPart.myVertexCount; ++vertex)
	{
		f32* soft = &aPart.mySoftVectors[std::size_t(vertex) * 3];
		const f32 length = std::sqrt(soft[0] * soft[0] + soft[1] * soft[1] + soft[2] * soft[2]);
		// When the normals cancel out or no face uses the vertex, the division is avoided and the
		// vector stays zero.
		const f32 scale = length > 0.0f ? mySoftOffsetLength / length : mySoftOffsetLength;
		for (s32 axis = 0; axis < 3; ++axis)
			soft[axis] *= scale;
	}
}

bool TV3D_ShadowStencilTemplate::Load(TV3D_ShadowFileReader& aReader, s32 aVersion, const char* aModelName)
{
	bool companionNamedFlag = false;
	// Older sections have no settings block: the distances keep their initial -1 and get the
	// defaults further down.
	if (aVersion < 4)
		mySoftFlag = true;
	else if (!PrivReadSettings(aReader, aModelName, companionNamedFlag))
		return false;

	u32 partCount = 0;
	// A part takes at least its name's terminator and three counts.
	if (!aReader.ReadU32(partCount) || u64(partCount) * 13 > aReader.BytesLeft())
		return PrivBroken(aModelName, "file too short");
	myParts.reserve(partCount);
	for (u32 i = 0; i < partCount; ++i)
	{
		TV3D_ShadowStencilPart part;
		if (!PrivReadPart(aReader, aVersion, aModelName, part) || !PrivCheckPart(part, aVersion, aModelName))
			return false;
		// Edges are left out of this maximum; it covers faces and vertices only.
		myLargestPartSize = std::max({myLargestPartSize, part.myFaceCount, part.myVertexCount});
		myParts.push_back(std::move(part));
	}

	// The defaults are filled in before the soft vectors are built, because PrivBuildSoftVectors
	// scales by mySoftOffsetLength, which is still -1 for older files.
	if (mySwitchDistance <= 0.0f)
		mySwitchDistance = companionNamedFlag ? COMPANION_SWITCH_DISTANCE : TV3D_ShadowManager::ourDefaultSwitchDistance;
	if (mySoftDistance <= 0.0f)
		mySoftDistance = DEFAULT_SOFT_DISTANCE;
	if (mySoftOffsetLength <= 0.0f)
		mySoftOffsetLength = DEFAULT_SOFT_OFFSET_LENGTH;
	if (myShadowLength <= 0.0f)
		myShadowLength = DEFAULT_SHADOW_LENGTH;

	// Per vertex 12 bytes of position and 12 of soft vector, per edge 8, per face 18, and 36 per
	// part. The sum is 64-bit and clamped, so the s32 total cannot wrap.
	s64 memory = BASE_MEMORY;
	for (TV3D_ShadowStencilPart& part : myParts)
	{
		if (aVersion < 4)
			PrivBuildSoftVectors(part);
		memory += s64(part.myVertexCount) * 24 + s64(part.myEdgeCount) * 8 + s64(part.myFaceCount) * 18 + 36;
	}
	myMemorySize = memory > INT_MAX ? INT_MAX : s32(memory);
	TV3D_ShadowManager::AddTemplateMemory(myMemorySize);

	// Applies to vectors read from the file and to built ones, so it must follow the build. At the
	// default shadow length of 200 the factor is 1.25, which turns an offset of 8 into 10.
	const f32 softScale = myShadowLength * 0.005f * 1.25f;
	for (TV3D_ShadowStencilPart& part : myParts)
		for (f32& value : part.mySoftVectors)
			value *= softScale;

	if (myCompanion && myCompanion->GetType() == TYPE_STENCIL)
	{
		auto* companion = static_cast<TV3D_ShadowStencilTemplate*>(myCompanion);
		// Both levels change between hard and soft at the same distance. A companion shared by
		// several templates keeps the value of the last one loaded.
		if (companion->mySoftDistance != mySoftDistance)
			companion->mySoftDistance = mySoftDistance;
	}
	return true;
}
