// The stencil shadow instance: its part states and their volumes.
#include "TV3D_ShadowStencilInstance.h"

#include "QC_Matrix44.h"
#include "QR_MainObject.h"
#include "TV3D_ShadowManager.h"
#include "TV3D_ShadowStencilTemplate.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace
{
	// A face whose normal lies this close to edge-on to the light counts as
	// unlit: it would add only zero-area triangles to the cap.
	constexpr f32 locEdgeOn = 1.0e-5f;
	// Marks a vertex that has no place in the volume yet. The builders limit the vertex count so
	// that no real slot reaches this value.
	constexpr u16 locNoSlot = 0xFFFF;
	constexpr s32 locStackSlots = 2048;

	f32 locDot(const f32* aA, const f32* aB) { return aA[0] * aB[0] + aA[1] * aB[1] + aA[2] * aB[2]; }

	// Brings a vector to length 1; a zero vector is left as it is.
	void locNormalise(f32 (&aV)[3])
	{
		const f32 length = std::sqrt(locDot(aV, aV));
		if (length > 0.0f)
			for (f32& c : aV)
				c /= length;
	}

	// Local (the matrix's space) to world orientation: x row0 + y row1 + z row2.
	void locRotate(const QC_Matrix44& aM, const f32* aLocal, f32* aOut)
	{
		// The translation row is left out, so the result is relative to the matrix's position.
		for (s32 k = 0; k < 3; ++k)
			aOut[k] = aLocal[0] * aM.m[0][k] + aLocal[1] * aM.m[1][k] + aLocal[2] * aM.m[2][k];
	}

	// World orientation to local: the transposed rotation.
	void locUnrotate(const QC_Matrix44& aM, const f32* aWorld, f32* aOut)
	{
		// The transposed matrix is the inverse only for a rotation without scale, so the part
		// matrices are taken to be that.
		for (s32 k = 0; k < 3; ++k)
			aOut[k] = aWorld[0] * aM.m[k][0] + aWorld[1] * aM.m[k][1] + aWorld[2] * aM.m[k][2];
	}

	f32 locDistance(const f32* aA, const f32* aB)
	{
		const f32 d[3] = {aA[0] - aB[0], aA[1] - aB[1], aA[2] - aB[2]};
		return std::sqrt(locDot(d, d));
	}

	bool locGround(const f32 (&aFrom)[3], const f32 (&aTo)[3], f32 (&aHit)[3])
	{
		// Without a ground function nothing is ever hit, and the terrain lengths below stay at the
		// full length.
		return TV3D_ShadowManager::ourGroundSegment && TV3D_ShadowManager::ourGroundSegment(aFrom, aTo, aHit);
	}

	// The terrain-limited length of a hard far vertex from the world point aW
	// along aDirection (unit) with the full length aFull.
	f32 locTerrainLength(const f32 (&aW)[3], const f32 (&aDirection)[3], f32 aFull)
	{
		const f32 far[3] = {aW[0] + aDirection[0] * aFull, aW[1] + aDirection[1] * aFull, aW[2] + aDirection[2] * aFull};
		// A short upright probe, from 50 above to 0.1 below, tells whether the vertex lies on or
		// under the ground.
		const f32 top[3] = {aW[0], aW[1] + 50.0f, aW[2]};
		const f32 bottom[3] = {aW[0], aW[1] - 0.1f, aW[2]};
		f32 probe[3];
		f32 hit[3];
		// For such a vertex the ray is traced back from the far end. If it meets no ground, or
		// ground within 1 unit of the probe's hit, there is no second surface and 20 units are
		// enough. Otherwise the volume keeps its full length to reach that other surface.
		if (locGround(top, bottom, probe))
		{
			// On or under the ground: the way back from the far end.
			if (!locGround(far, aW, hit) || locDistance(hit, probe) <= 1.0f)
				return 20.0f;
			return aFull;
		}
		if (!locGround(aW, far, hit))
			return aFull;
		const f32 first = locDistance(hit, aW);
		// Starts 1 % past the first hit, so that the second test does not find the same spot
		// again. A hit at 100 units restarts at 101.
		const f32 restart[3] = {aW[0] + (hit[0] - aW[0]) * 1.01f, aW[1] + (hit[1] - aW[1]) * 1.01f,
			aW[2] + (hit[2] - aW[2]) * 1.01f};
		f32 second[3];
		// With a single surface on the way the volume ends 20 units behind it: a hit at 30 gives
		// 50. A second surface more than 1 unit further on needs the full length, or it would get
		// no shadow.
		if (!locGround(restart, far, second) || locDistance(second, hit) <= 1.0f)
			return first + 20.0f;
		return aFull;
	}

	// The soft far vertex's length from the moved point aM.
	f32 locSoftTerrainLength(const f32 (&aM)[3], const f32 (&aDirection)[3], f32 aFull)
	{
		// The probe reaches 0.2 below the point, and a hit settles the length at once without
		// tracing back from the far end.
		const f32 top[3] = {aM[0], aM[1] + 50.0f, aM[2]};
		const f32 bottom[3] = {aM[0], aM[1] - 0.2f, aM[2]};
		f32 hit[3];
		if (locGround(top, bottom, hit))
			return 20.0f;
		const f32 far[3] = {aM[0] + aDirection[0] * aFull, aM[1] + aDirection[1] * aFull, aM[2] + aDirection[2] * aFull};
		// One hit is enough here; no second surface is looked for, unlike in locTerrainLength.
		if (locGround(aM, far, hit))
			return locDistance(hit, aM) + 20.0f;
		return aFull;
	}

	// The part's vertex-to-slot table: on the stack up to 2048 vertices,
	// else from the heap (empty when that fails).
	class locSlotTable
	{
	public:
		// Fills only the aCount entries in use. When the heap gives nothing Get returns null,
		// which both builders test before they use it.
		explicit locSlotTable(s32 aCount)
		{
			if (aCount <= locStackSlots)
				mySlots = myStack;
			else
			{
				myHeap = new (std::nothrow) u16[std::size_t(aCount)];
				mySlots = myHeap;
			}
			if (mySlots)
				std::fill(mySlots, mySlots + aCount, locNoSlot);
		}
		~locSlotTable() { delete[] myHeap; }
		// A copy would delete the heap block twice and could point into another object's stack
		// array.
		locSlotTable(const locSlotTable&) = delete;
		locSlotTable& operator=(const locSlotTable&) = delete;
		u16* Get() const { return mySlots; }

	private:
		u16 myStack[locStackSlots];
		u16* myHeap = nullptr;
		u16* mySlots = nullptr;
	};

	bool locKeysEqual(const f32 (&aKeys)[4], const f32 (&aNew)[4])
	{
		// Compares bits, not values: 0 and -0 count as different, which costs a rebuild but does
		// no harm to the volume.
		return std::memcmp(aKeys, aNew, sizeof(aKeys)) == 0;
	}
}

TV3D_ShadowStencilInstance::TV3D_ShadowStencilInstance(
	QR_MainObject* aModel, TV3D_ShadowStencilTemplate* aTemplate, bool aSoftFlag)
	: TV3D_ShadowInstance(aModel, aTemplate)
{
	const std::size_t count = aTemplate ? aTemplate->GetParts().size() : 0;
	myParts.resize(count);
	for (std::size_t p = 0; p < count; ++p)
	{
		const TV3D_ShadowStencilPart& part = aTemplate->GetParts()[p];
		TV3D_ShadowStencilPartState& state = myParts[p];
		// The model's own matrix serves until RefreshBones points the part at its bone.
		state.mySource = aModel ? &aModel->myMatrix : nullptr;
		// Indices for 6 x (edges + faces); two vertices per part vertex (the
		// fast path's far point fits in the room of the second).
		state.myIndices.assign(std::size_t(6) * std::size_t(part.myEdgeCount + part.myFaceCount), 0);
		// Six floats per vertex hold a near and a far point, with three more to spare. For 100
		// vertices that is 603 floats, of which the fast path uses at most 303.
		state.myVertices.assign(std::size_t(part.myVertexCount) * 6 + 3, 0.0f);
		// Without the flag the array stays empty, and PrivBuildFull takes that as the sign to
		// build the hard volume alone.
		if (aSoftFlag)
			state.mySoftVertices.assign(std::size_t(part.myVertexCount) * 6, 0.0f);
	}
	myExtrusionLength = aTemplate ? aTemplate->myShadowLength : 0.0f;
}

TV3D_ShadowStencilInstance::~TV3D_ShadowStencilInstance()
{
	// Takes the instance's bytes out of the total, so myMemorySize has to be the amount that was
	// added for it.
	TV3D_ShadowManager::AddInstanceMemory(-myMemorySize);
	// The companion is owned, so deleting an instance deletes the chain behind it as well.
	delete myCompanion;
}

TV3D_ShadowStencilTemplate* TV3D_ShadowStencilInstance::GetStencilTemplate() const
{
	// An unchecked cast: the instance must have been made with a stencil template.
	return static_cast<TV3D_ShadowStencilTemplate*>(myTemplate);
}

bool TV3D_ShadowStencilInstance::IsPartShown(s32 aPart) const
{
	if (aPart < 0 || aPart >= s32(myParts.size()))
		return false;
	const s32 bone = myParts[std::size_t(aPart)].myBoneIndex;
	// A part without a bone, or an instance without a model, counts as shown.
	if (bone < 0 || !myModel)
		return true;
	// The bone must exist in the current binding and carry a mesh; the range test comes first, as
	// it protects the array access.
	return bone < s32(myModel->myBoneCountAtBind) && myModel->myBones[bone].myMesh != nullptr;
}

void TV3D_ShadowStencilInstance::GetPartPosition(s32 aPart, f32 (&aOut)[3]) const
{
	// Zeros are the answer for a bad index or a part without a matrix.
	aOut[0] = aOut[1] = aOut[2] = 0.0f;
	if (aPart < 0 || aPart >= s32(myParts.size()) || !myParts[std::size_t(aPart)].mySource)
		return;
	const QC_Matrix44& m = *myParts[std::size_t(aPart)].mySource;
	aOut[0] = m.m[3][0];
	aOut[1] = m.m[3][1];
	aOut[2] = m.m[3][2];
}

void TV3D_ShadowStencilInstance::RefreshBones()
{
	for (TV3D_ShadowStencilPartState& state : myParts)
	{
		if (!myModel)
			continue;
		// The pointer goes into the model's bone array, so it has to be taken again when that
		// array changes. A bone index outside the binding falls back to the model's matrix.
		if (state.myBoneIndex >= 0 && state.myBoneIndex < s32(myModel->myBoneCountAtBind))
			state.mySource = &myModel->myBones[state.myBoneIndex].myMatrix;
		else
			state.mySource = &myModel->myMatrix;
	}
	// Follows the companions as long as they are stencil instances; a companion of another type
	// ends the walk.
	if (myCompanion && myCompanion->GetTemplate()
		&& myCompanion->GetTemplate()->GetType() == TV3D_ShadowTemplate::TYPE_STENCIL)
		static_cast<TV3D_ShadowStencilInstance*>(myCompanion)->RefreshBones();
	if (myModel)
		myBoneStamp = myModel->myBoneCountAtBind;
}

void TV3D_ShadowStencilInstance::PrivLightVector(const f32 (&aPosition)[3], f32 (&aOut)[3]) const
{
	const TV3D_ShadowFrameLight& light = TV3D_ShadowManager::ourFrameLight;
	// The result points from the part towards the light. A point light is seen from the part's
	// position; for a directional light the travel direction is turned round.
	if (light.myPointFlag)
		for (s32 k = 0; k < 3; ++k)
			aOut[k] = light.myLightPosition[k] - aPosition[k];
	else
		for (s32 k = 0; k < 3; ++k)
			aOut[k] = -light.myLightDirection[k];
	locNormalise(aOut);
	// Holds the light up so that low light does not give very long, flat shadows. A level light
	// (1, 0, 0) becomes (1, 0.6, 0) and, made unit again, about (0.86, 0.51, 0), some 31 degrees
	// above the horizon. Light from below is raised the same way.
	if (TV3D_ShadowManager::ourSettings.myLightElevationClampFlag && aOut[1] < 0.6f)
	{
		aOut[1] = 0.6f;
		locNormalise(aOut);
	}
}

void TV3D_ShadowStencilInstance::PrivComputeSphere()
{
	const TV3D_ShadowStencilTemplate* shadow = GetStencilTemplate();
	// The bounds start inside out, so the first vertex sets both ends.
	f32 low[3] = {1.0e30f, 1.0e30f, 1.0e30f};
	f32 high[3] = {-1.0e30f, -1.0e30f, -1.0e30f};
	std::vector<f32> placed;
	for (std::size_t p = 0; p < myParts.size(); ++p)
	{
		const QC_Matrix44* source = myParts[p].mySource;
		if (!source)
			continue;
		const TV3D_ShadowStencilPart& part = shadow->GetParts()[p];
		for (s32 v = 0; v < part.myVertexCount; ++v)
		{
			f32 w[3];
			locRotate(*source, &part.myPositions[std::size_t(v) * 3], w);
			for (s32 k = 0; k < 3; ++k)
			{
				w[k] += source->m[3][k];
				low[k] = std::min(low[k], w[k]);
				high[k] = std::max(high[k], w[k]);
			}
			// The placed vertices are kept for the second pass, which needs the centre, and that
			// is known only after all of them were seen.
			placed.insert(placed.end(), w, w + 3);
		}
	}
	// Without a single placed vertex the radius stays as it was, so ChooseCapping tries again next
	// time.
	if (placed.empty())
		return;
	// A lower limit for the squared distance, which makes the radius at least about 0.32. It can
	// therefore not come out as 0, the value that stands for a sphere not yet measured.
	f32 largest = 0.1f;
	for (s32 k = 0; k < 3; ++k)
		mySphereCentre[k] = 0.5f * (low[k] + high[k]);
	for (std::size_t i = 0; i + 2 < placed.size(); i += 3)
	{
		const f32 d[3] = {placed[i] - mySphereCentre[0], placed[i + 1] - mySphereCentre[1],
			placed[i + 2] - mySphereCentre[2]};
		largest = std::max(largest, locDot(d, d));
	}
	mySphereRadius = std::sqrt(largest);
}

void TV3D_ShadowStencilInstance::ChooseCapping()
{
	const TV3D_ShadowStencilTemplate* shadow = GetStencilTemplate();
	// The template's flag decides alone, without any look at the camera.
	if (shadow->myAlwaysCappedFlag)
	{
		myPass = PASS_CAPPED;
		return;
	}
	f32 centre[3] = {};
	f32 radius = 0.0f;
	if (myModelBoundsFlag && myModel)
	{
		centre[0] = myModel->myMatrix.m[3][0];
		centre[1] = myModel->myMatrix.m[3][1];
		centre[2] = myModel->myMatrix.m[3][2];
		radius = myModel->GetBoundingRadius(false);
	}
	else
	{
		// The sphere is measured at the first need and then kept, as its radius is no longer 0.
		if (mySphereRadius == 0.0f)
			PrivComputeSphere();
		std::memcpy(centre, mySphereCentre, sizeof(centre));
		radius = mySphereRadius;
	}
	const TV3D_ShadowFrameLight& light = TV3D_ShadowManager::ourFrameLight;
	f32 along[3];
	// Points away from the light, the way the shadow runs, which is opposite to PrivLightVector.
	if (light.myPointFlag)
		for (s32 k = 0; k < 3; ++k)
			along[k] = centre[k] - light.myLightPosition[k];
	else
		std::memcpy(along, light.myLightDirection, sizeof(along));
	locNormalise(along);
	const f32 length = 0.75f * myExtrusionLength;
	// The camera's distance from the segment centre .. centre + along x length.
	const f32 toCamera[3] = {light.myCamera[0] - centre[0], light.myCamera[1] - centre[1], light.myCamera[2] - centre[2]};
	// The direction has unit length, so the dot product is the distance along the segment. The
	// inner max keeps the upper limit from falling below the lower one, which clamp does not
	// allow.
	const f32 t = std::clamp(locDot(toCamera, along), 0.0f, std::max(length, 0.0f));
	const f32 nearest[3] = {centre[0] + along[0] * t, centre[1] + along[1] * t, centre[2] + along[2] * t};
	const f32 distance = locDistance(light.myCamera, nearest);
	// Close to the volume the camera may be inside it, where counting by the depth pass goes wrong
	// and the capped pass is needed. A radius of 4 makes the limit 2 x (4 + 1) = 10 units from the
	// segment.
	myPass = distance < 2.0f * (radius + 1.0f) ? PASS_CAPPED : PASS_DEPTH;
}

void TV3D_ShadowStencilInstance::Update(s32 aFirstPart)
{
	const s32 count = s32(myParts.size());
	// A negative part means all parts; an index past the end leaves the loop empty.
	const s32 first = aFirstPart < 0 ? 0 : aFirstPart;
	const s32 last = aFirstPart < 0 ? count : std::min(aFirstPart + 1, count);
	const bool fastFlag = TV3D_ShadowManager::ourFrameLight.myFullPath == -1;
	for (s32 p = first; p < last; ++p)
	{
		// A part that is hidden or has no matrix is passed over, and its last volume stays in its
		// state untouched.
		if (!myParts[std::size_t(p)].mySource || !IsPartShown(p))
			continue;
		if (fastFlag)
			PrivBuildFast(p);
		else
			PrivBuildFull(p);
	}
}

void TV3D_ShadowStencilInstance::PrivBuildFast(s32 aPart)
{
	TV3D_ShadowStencilPartState& state = myParts[std::size_t(aPart)];
	const TV3D_ShadowStencilTemplate* shadow = GetStencilTemplate();
	const TV3D_ShadowStencilPart& part = shadow->GetParts()[std::size_t(aPart)];
	const QC_Matrix44& m = *state.mySource;
	const f32 position[3] = {m.m[3][0], m.m[3][1], m.m[3][2]};
	f32 light[3];
	PrivLightVector(position, light);
	// The cheap signature of a build: three matrix elements and the sum of the light vector. The
	// position is missing because the vertices are relative to it, so a part that only moves under
	// a directional light keeps its volume.
	const f32 keys[4] = {m.m[0][0], m.m[1][1], m.m[2][2], light[0] + light[1] + light[2]};
	const void* stamp = TV3D_ShadowManager::ourFrameLight.myStamp;
	// An empty volume does not count as built. The path is compared too, as both builders write
	// the same arrays in different layouts.
	if (locKeysEqual(state.myHardKeys, keys) && state.myLightStamp == stamp && state.myIndexCount > 0
		&& state.myBuiltPath == -1)
		return;
	state.myBuiltPath = -1;
	// The counts are cleared before the tests below can leave, so a build that is given up leaves
	// nothing to draw. The cap and side counts stay 0 on this path.
	state.myIndexCount = 0;
	state.myVertexCount = 0;
	state.myCapIndexCount = 0;
	state.mySideIndexCount = 0;
	const locSlotTable table(part.myVertexCount);
	u16* slots = table.Get();
	// Slot 0 is the far point, so the vertices take slots from 1 up to the vertex count, which
	// must stay below locNoSlot.
	if (!slots || part.myVertexCount >= 0xFFFF
		|| state.myVertices.size() < std::size_t(part.myVertexCount + 1) * 3)
		return;
	f32 local[3];
	// Turning the light into the part's space once saves turning every face normal into the world.
	locUnrotate(m, light, local);
	const f32 length = shadow->myShadowLength;
	f32* vertices = state.myVertices.data();
	// Under a directional light all sides may meet in one far point, so the volume is a cone. It
	// lies relative to the part: with the light at (0, 1, 0) and a length of 100 it is (0, -100,
	// 0).
	for (s32 k = 0; k < 3; ++k)
		vertices[k] = -light[k] * length;
	s32 vertexCount = 1;
	u16* indices = state.myIndices.data();
	const s32 capacity = s32(state.myIndices.size());
	s32 indexCount = 0;
	// Gives the vertex's slot and places it at its first use, so vertices that touch neither a lit
	// face nor the outline are not transformed.
	auto slotOf = [&](u16 aVertex) {
		if (slots[aVertex] == locNoSlot)
		{
			slots[aVertex] = u16(vertexCount);
			locRotate(m, &part.myPositions[std::size_t(aVertex) * 3], &vertices[std::size_t(vertexCount) * 3]);
			++vertexCount;
		}
		return slots[aVertex];
	};
	std::vector<u8> lit(std::size_t(part.myFaceCount), 0);
	for (s32 f = 0; f < part.myFaceCount; ++f)
	{
		// The normal and the light vector point the same way on a lit face; faces turned away or
		// edge-on are skipped.
		if (locDot(&part.myFaceNormals[std::size_t(f) * 3], local) < locEdgeOn)
			continue;
		lit[std::size_t(f)] = 1;
		const u16* face = &part.myFaces[std::size_t(f) * 3];
		// The constructor made room for 6 indices per face and edge, and this path writes at most
		// 3, so the test is a guard for the array's end.
		if (indexCount + 3 > capacity)
			break;
		const u16 p = slotOf(face[0]);
		const u16 q = slotOf(face[1]);
		const u16 r = slotOf(face[2]);
		// The corners go in as p, r, q, the reverse of the face's own order.
		indices[indexCount++] = p;
		indices[indexCount++] = r;
		indices[indexCount++] = q;
	}
	for (const TV3D_ShadowStencilEdge& edge : part.myEdges)
	{
		// An edge lies on the outline when exactly one of its two faces is lit. Both face numbers
		// must be valid, since they index lit directly.
		const bool firstLit = lit[edge.myFaces[0]] != 0;
		if (firstLit == (lit[edge.myFaces[1]] != 0) || indexCount + 3 > capacity)
			continue;
		const u16 a = slotOf(edge.myVertices[0]);
		const u16 b = slotOf(edge.myVertices[1]);
		// The side triangle runs to the far point in slot 0. The edge is turned round when the
		// second face is the lit one, so that all sides wind the same way.
		indices[indexCount++] = firstLit ? a : b;
		indices[indexCount++] = firstLit ? b : a;
		indices[indexCount++] = 0;
	}
	state.myVertexCount = vertexCount;
	state.myIndexCount = indexCount;
	// Stored after the build is complete, so that the next update can compare with what the arrays
	// really hold.
	std::memcpy(state.myHardKeys, keys, sizeof(keys));
	state.myLightStamp = stamp;
}

void TV3D_ShadowStencilInstance::PrivBuildFull(s32 aPart)
{
	TV3D_ShadowStencilPartState& state = myParts[std::size_t(aPart)];
	const TV3D_ShadowStencilTemplate* shadow = GetStencilTemplate();
	const TV3D_ShadowStencilPart& part = shadow->GetParts()[std::size_t(aPart)];
	const TV3D_ShadowFrameLight& frame = TV3D_ShadowManager::ourFrameLight;
	const TV3D_ShadowSettings& settings = TV3D_ShadowManager::ourSettings;
	const QC_Matrix44& m = *state.mySource;
	const f32 position[3] = {m.m[3][0], m.m[3][1], m.m[3][2]};
	f32 light[3];
	PrivLightVector(position, light);
	const f32 keys[4] = {m.m[0][0], m.m[1][1], m.m[2][2], light[0] + light[1] + light[2]};
	const bool partSoftFlag = aPart >= 0 && (myParts[std::size_t(aPart)].mySoftFlag || mySoftFlag);
	// The part or the whole instance may ask for softness, but the setting must be on and the soft
	// array must have been allocated.
	const bool softFlag = partSoftFlag && settings.mySoftEnabledFlag && !state.mySoftVertices.empty();
	// The soft keys count only when a soft volume is wanted, because a hard build leaves the soft
	// vertices as they were.
	const bool equalFlag = locKeysEqual(state.myHardKeys, keys) && (!softFlag || locKeysEqual(state.mySoftKeys, keys))
		&& state.myLightStamp == frame.myStamp && state.myIndexCount > 0 && state.myBuiltPath == 0;
	bool terrainFlag = false;
	if (equalFlag)
	{
		++state.myUnchangedCount;
		// The terrain cut takes up to three ground tests for a hard vertex, so it waits until the
		// part was found unchanged five times in a row. The count then runs on past 5, so the cut
		// is done once per rest; a change sets it back to 0.
		if (state.myUnchangedCount != 5 || myModelBoundsFlag || !settings.myCullAgainstTerrainFlag || frame.myPointFlag)
			return;
		terrainFlag = true;
	}
	else
		state.myUnchangedCount = 0;
	state.myBuiltPath = 0;
	const f32 full = shadow->myShadowLength;
	// A part that changed goes back to the full length at once, as an earlier terrain cut no
	// longer fits it.
	if (!terrainFlag)
		myExtrusionLength = full;
	state.myIndexCount = 0;
	state.myVertexCount = 0;
	state.myCapIndexCount = 0;
	state.mySideIndexCount = 0;
	state.mySoftVertexCount = 0;
	// Two volume slots per vertex: more than 32767 vertices cannot be
	// indexed with 16 bits (the renderer draws at most 16384 anyway).
	const locSlotTable table(part.myVertexCount);
	u16* slots = table.Get();
	if (!slots || part.myVertexCount > 32767 || state.myVertices.size() < std::size_t(part.myVertexCount) * 6)
		return;
	f32 local[3];
	locUnrotate(m, light, local);
	const f32 direction[3] = {-light[0], -light[1], -light[2]};
	f32* vertices = state.myVertices.data();
	f32* soft = softFlag ? state.mySoftVertices.data() : nullptr;
	s32 pairCount = 0;
	f32 longest = 0.0f;
	// Gives the even slot of the vertex's near point; the far point is the slot after it. The
	// third vertex placed gets 4 and 5.
	auto slotOf = [&](u16 aVertex) -> u16 {
		if (slots[aVertex] != locNoSlot)
			return slots[aVertex];
		const u16 slot = u16(pairCount * 2);
		slots[aVertex] = slot;
		f32* nearVertex = &vertices[std::size_t(slot) * 3];
		f32* farVertex = nearVertex + 3;
		locRotate(m, &part.myPositions[std::size_t(aVertex) * 3], nearVertex);
		// Point lights and ground tests need the real place in the world, while the stored
		// vertices leave the part's position out.
		const f32 world[3] = {nearVertex[0] + position[0], nearVertex[1] + position[1], nearVertex[2] + position[2]};
		f32 along[3] = {direction[0], direction[1], direction[2]};
		if (frame.myPointFlag)
		{
			// From a point light every vertex has its own ray, so the volume widens with distance.
			for (s32 k = 0; k < 3; ++k)
				along[k] = world[k] - frame.myLightPosition[k];
			locNormalise(along);
		}
		const f32 length = terrainFlag ? locTerrainLength(world, along, full) : full;
		longest = std::max(longest, length);
		for (s32 k = 0; k < 3; ++k)
			farVertex[k] = nearVertex[k] + along[k] * length;
		if (soft)
		{
			// The soft vertices use the same slots as the hard ones, so one index list serves
			// both. The near points are equal; the far point is moved by the turned soft vector
			// before it is extruded.
			f32* softNear = &soft[std::size_t(slot) * 3];
			f32* softFar = softNear + 3;
			f32 offset[3];
			locRotate(m, &part.mySoftVectors[std::size_t(aVertex) * 3], offset);
			const f32 moved[3] = {world[0] + offset[0], world[1] + offset[1], world[2] + offset[2]};
			const f32 softLength = terrainFlag ? locSoftTerrainLength(moved, along, full) : full;
			for (s32 k = 0; k < 3; ++k)
			{
				softNear[k] = nearVertex[k];
				softFar[k] = nearVertex[k] + offset[k] + along[k] * softLength;
			}
		}
		++pairCount;
		return slot;
	};
	u16* indices = state.myIndices.data();
	const s32 capacity = s32(state.myIndices.size());
	s32 indexCount = 0;
	std::vector<u8> lit(std::size_t(part.myFaceCount), 0);
	for (s32 f = 0; f < part.myFaceCount; ++f)
	{
		// A face for which six indices no longer fit stays unlit, so the edge loop treats it like
		// a face turned away from the light.
		if (locDot(&part.myFaceNormals[std::size_t(f) * 3], local) < locEdgeOn || indexCount + 6 > capacity)
			continue;
		lit[std::size_t(f)] = 1;
		const u16* face = &part.myFaces[std::size_t(f) * 3];
		const u16 p = slotOf(face[0]);
		const u16 q = slotOf(face[1]);
		const u16 r = slotOf(face[2]);
		// The near cap is wound in reverse and the far cap in the face's order, one slot further
		// on, so that the two ends face opposite ways.
		const u16 cap[6] = {p, r, q, u16(p + 1), u16(q + 1), u16(r + 1)};
		std::memcpy(&indices[indexCount], cap, sizeof(cap));
		indexCount += 6;
	}
	// All caps come before the sides, so the two counts split the list into two unbroken ranges.
	state.myCapIndexCount = indexCount;
	for (const TV3D_ShadowStencilEdge& edge : part.myEdges)
	{
		const bool firstLit = lit[edge.myFaces[0]] != 0;
		if (firstLit == (lit[edge.myFaces[1]] != 0) || indexCount + 6 > capacity)
			continue;
		const u16 na = slotOf(edge.myVertices[0]);
		const u16 nb = slotOf(edge.myVertices[1]);
		const u16 fa = u16(na + 1);
		const u16 fb = u16(nb + 1);
		// Two triangles join the edge's near and far points. The second row is the same quad wound
		// the other way, for an edge whose second face is the lit one.
		const u16 side[2][6] = {{na, nb, fa, nb, fb, fa}, {na, fa, nb, nb, fa, fb}};
		std::memcpy(&indices[indexCount], side[firstLit ? 0 : 1], sizeof(side[0]));
		indexCount += 6;
	}
	state.mySideIndexCount = indexCount - state.myCapIndexCount;
	state.myIndexCount = indexCount;
	state.myVertexCount = pairCount * 2;
	state.mySoftVertexCount = soft ? pairCount * 2 : 0;
	// The sweep now reaches only as far as the longest hard vertex; if no vertex was placed it
	// stays at the full length.
	if (terrainFlag)
		myExtrusionLength = longest > 0.0f ? longest : full;
	std::memcpy(state.myHardKeys, keys, sizeof(keys));
	// Left alone by a hard build, so these keys describe the last build that really wrote the soft
	// vertices.
	if (softFlag)
		std::memcpy(state.mySoftKeys, keys, sizeof(keys));
	state.myLightStamp = frame.myStamp;
}
