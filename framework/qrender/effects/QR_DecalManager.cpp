/*
 * Projects flat images onto ground, rigid mesh and skinned mesh triangles and draws them as extra
 * geometry. An add call finds where a ray meets the mesh, clips the triangles near the hit to a
 * box and stores the result as a decal in a group of a set. A set owns its groups, sorted by key,
 * and they own their decals. Render first fades and expires decals, then copies the visible ones
 * into the renderer's dynamic buffers. The clip arrays and the bone palette are shared members, so
 * their contents last only until the next add or draw.
 */
#include "QR_DecalManager.h"

#include "QC_Debug.h"
#include "QC_Matrix44.h"
#include "QI_Time.h"
#include "QR_D3DVS_NormalMesh.h"
#include "QR_MainObject.h"
#include "QR_MathUtil.h"
#include "QR_Render.h"
#include "QR_RenderStates.h"
#include "QR_Surface.h"
#include "QR_TemplateObject.h"
#include "QR_VertexShaderKey.h"
#include "QR_View.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
	const char* const DECAL_SURFACE = "surfaces/game/decal.sur";
	// Cosine of the widest angle between a triangle and the hit surface that still takes the
	// decal: 0.15 is about 81 degrees.
	constexpr f32 DECAL_MIN_FACING = 0.15f;
	constexpr u32 DECAL_OPAQUE_WHITE = 0xFFFFFFFFu;
	constexpr s32 DECAL_RECORD_BYTES = 80;

	struct QR_DecalVec
	{
		f32 x, y, z;
	};

	QR_DecalVec DecalVec(const f32* aValues) { return {aValues[0], aValues[1], aValues[2]}; }
	QR_DecalVec operator-(const QR_DecalVec& a, const QR_DecalVec& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
	QR_DecalVec operator+(const QR_DecalVec& a, const QR_DecalVec& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
	QR_DecalVec operator*(const QR_DecalVec& a, f32 s) { return {a.x * s, a.y * s, a.z * s}; }
	f32 Dot(const QR_DecalVec& a, const QR_DecalVec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
	QR_DecalVec Cross(const QR_DecalVec& a, const QR_DecalVec& b)
	{
		return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
	}
	f32 Length(const QR_DecalVec& a) { return std::sqrt(Dot(a, a)); }
	// Points are row vectors: row 3 of the matrix is the translation. A null matrix leaves the
	// point as it is, which ground vertices rely on.
	QR_DecalVec Transform(const QR_DecalVec& p, const QC_Matrix44* aMatrix)
	{
		if (!aMatrix)
			return p;
		const auto& m = aMatrix->m;
		return {p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0],
			p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
			p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2]};
	}
	void Store(f32* anOut, const QR_DecalVec& a)
	{
		anOut[0] = a.x;
		anOut[1] = a.y;
		anOut[2] = a.z;
	}
	// The palette of a skinned mesh and where a vertex keeps its bone byte.
	struct QR_DecalSkin
	{
		const QC_Matrix44* myPalette = nullptr;
		s32 myBoneByteOffset = -1;
	};

	// The position is the first 12 bytes of a vertex; memcpy reads it whatever alignment the
	// stride gives.
	QR_DecalVec BindCorner(const u8* aVertices, s32 aStride, u16 anIndex)
	{
		f32 position[3];
		std::memcpy(position, aVertices + size_t(anIndex) * size_t(aStride), sizeof(position));
		return DecalVec(position);
	}
	u8 BoneByte(const u8* aVertices, s32 aStride, u16 anIndex, const QR_DecalSkin& aSkin)
	{
		return aVertices[size_t(anIndex) * size_t(aStride) + size_t(aSkin.myBoneByteOffset)];
	}
	// A corner through the matrix, or through the palette entry its bone
	// byte names.
	QR_DecalVec Corner(const u8* aVertices, s32 aStride, u16 anIndex, const QC_Matrix44* aMatrix,
		const QR_DecalSkin& aSkin = {})
	{
		if (aSkin.myPalette)
			aMatrix = &aSkin.myPalette[BoneByte(aVertices, aStride, anIndex, aSkin)];
		return Transform(BindCorner(aVertices, aStride, anIndex), aMatrix);
	}

	QC_Vector3f DecalMathVec(const QR_DecalVec& a) { return QC_Vector3f(a.x, a.y, a.z); }

	// The ray from aStart to anEnd crosses the triangle from its front;
	// plane from corners 2, 1, 0.
	bool HitTriangle(const QR_DecalVec& aStart, const QR_DecalVec& anEnd, const QR_DecalVec c[3], QR_DecalHit& aHitOut,
		f32& aDistanceOut)
	{
		// Corners that run counter-clockwise seen from the front give a normal towards the viewer:
		// (0,0,0), (1,0,0), (0,1,0) gives +z. A triangle without area has no normal and cannot be
		// hit.
		QR_DecalVec normal = Cross(c[2] - c[0], c[2] - c[1]);
		const f32 length = Length(normal);
		if (length <= 0.0f)
			return false;
		normal = normal * (1.0f / length);
		const QR_DecalVec direction = anEnd - aStart;
		const f32 along = Dot(direction, normal);
		// A ray along the plane or out through the back does not hit. This also keeps the division
		// by along below from being one by zero.
		if (along >= 0.0f)
			return false;
		const f32 startSide = Dot(aStart - c[0], normal);
		const f32 endSide = Dot(anEnd - c[0], normal);
		if (startSide * endSide > 0.0f)
			return false;
		// With the ends on opposite sides, t lies between 0 and 1: a start 1 above the plane and
		// an end 3 below give along = -4 and t = 0.25.
		const f32 t = -startSide / along;
		const QR_DecalVec point = aStart + direction * t;
		// Inside the triangle: on the inner side of each edge.
		for (s32 e = 0; e < 3; ++e)
		{
			const QR_DecalVec edge = c[(e + 1) % 3] - c[e];
			if (Dot(Cross(edge, point - c[e]), normal) < 0.0f)
				return false;
		}
		Store(aHitOut.myPoint, point);
		Store(aHitOut.myNormal, normal);
		// The tangent points from the hit to corner 0, so the decal's rotation follows the
		// triangle. A hit exactly on that corner has no such direction and takes the x axis.
		QR_DecalVec tangent = c[0] - point;
		const f32 tangentLength = Length(tangent);
		tangent = tangentLength > 0.0f ? tangent * (1.0f / tangentLength) : QR_DecalVec{1.0f, 0.0f, 0.0f};
		Store(aHitOut.myTangent, tangent);
		aDistanceOut = Length(point - aStart);
		return true;
	}

	// Nearest hit (ground) or first hit (meshes); an equal distance later in
	// the list wins.
	bool HitTest(const f32 aRayStart[3], const f32 aRayEnd[3], const u8* aVertices, s32 aStride, const u16* anIndices,
		s32 anIndexCount, const QC_Matrix44* aMatrix, bool aNearestFlag, QR_DecalHit& aHitOut,
		const QR_DecalSkin& aSkin = {})
	{
		const QR_DecalVec start = DecalVec(aRayStart);
		const QR_DecalVec end = DecalVec(aRayEnd);
		bool hitFlag = false;
		f32 nearest = 0.0f;
		for (s32 t = 0; t + 2 < anIndexCount; t += 3)
		{
			const QR_DecalVec corners[3] = {Corner(aVertices, aStride, anIndices[t], aMatrix, aSkin),
				Corner(aVertices, aStride, anIndices[t + 1], aMatrix, aSkin),
				Corner(aVertices, aStride, anIndices[t + 2], aMatrix, aSkin)};
			QR_DecalHit hit;
			f32 distance = 0.0f;
			if (!HitTriangle(start, end, corners, hit, distance))
				continue;
			if (!aNearestFlag)
			{
				aHitOut = hit;
				return true;
			}
			if (!hitFlag || distance <= nearest)
			{
				aHitOut = hit;
				nearest = distance;
				hitFlag = true;
			}
		}
		return hitFlag;
	}

	f32 Now() { return QI_Time::ourCurrentTime.load(); }
}

QR_DecalManager::QR_DecalManager()
{
	myWorkPolygon.reserve(16);
	myClipOutput.reserve(16);
	myOutputVertices.reserve(32);
	myOutputIndices.reserve(32);
}

QR_DecalManager::~QR_DecalManager()
{
	for (QR_DecalSet* set : mySets)
		PrivDestroySet(set);
}

namespace
{
	// Decals and groups keep plain pointers to their models, so those of a model that goes away
	// must go too.
	void QR_DecalModelDestroyed(QR_MainObject* aModel)
	{
		if (QR_DecalManager::ourManager)
			QR_DecalManager::ourManager->RemoveModel(aModel);
	}
}

bool QR_DecalManager::Create()
{
	if (!ourManager)
	{
		ourManager = new QR_DecalManager();
		QR_MainObject::ourDestroyHook = &QR_DecalModelDestroyed;
	}
	return true;
}

void QR_DecalManager::Destroy()
{
	// Unhooked before the delete, because ourManager stays set while the destructor runs and the
	// hook would call into a half-deleted manager. A hook that other code has put in its place is
	// left alone.
	if (QR_MainObject::ourDestroyHook == &QR_DecalModelDestroyed)
		QR_MainObject::ourDestroyHook = nullptr;
	delete ourManager;
	ourManager = nullptr;
}

s32 QR_DecalManager::AddDecalSet(s32 anOverrideCount, const QR_TextureOverride* someOverrides)
{
	QR_SurfaceInstance* instance = QR_Surface::GetSurfaceInstance(DECAL_SURFACE, anOverrideCount, someOverrides);
	if (!instance)
	{
		QC_ERROR("Decals: cannot instance %s", DECAL_SURFACE);
		return -1;
	}
	return AddDecalSetWithInstance(instance, QR_VertexShader::GetVertexShader("NORMAL_MESH"));
}

// The set takes over the instance and the shader reference; PrivDestroySet deletes the one and
// releases the other. Without a shader or variant the set is still added, and PrivDrawSet skips
// the shader setup.
s32 QR_DecalManager::AddDecalSetWithInstance(QR_SurfaceInstance* anInstance, QR_VertexShader* aShader)
{
	QR_DecalSet* set = new QR_DecalSet();
	set->myInstance = anInstance;
	set->myVertexShader = aShader;
	if (aShader)
	{
		// Position, colour and one texture set (format 0x51), the set's
		// texture coordinates as they are, fogged.
		QR_VertexShaderKey key;
		key.myStreamCount = 1;
		key.myStreamFormats[0] = 0x51;
		key.myTexSourceCount = 1;
		key.myTexSources[0] = 0;
		key.myFogFlag = 1;
		set->myVariant = aShader->GetCompiledShader(key);
		if (!set->myVariant)
			QC_ERROR("Decals: the vertex shader %s has no entry for decal vertices", aShader->GetName());
	}
	set->myId = myNextSetId++;
	mySets.push_back(set);
	return set->myId;
}

QR_DecalSet* QR_DecalManager::FindSet(s32 aSetId) const
{
	for (QR_DecalSet* set : mySets)
	{
		if (set->myId == aSetId)
			return set;
	}
	return nullptr;
}

void QR_DecalManager::PrivDestroySet(QR_DecalSet* aSet)
{
	for (QR_DecalGroup* group : aSet->myGroups)
	{
		for (QR_Decal* decal : group->myDecals)
			delete decal;
		delete group;
	}
	delete aSet->myInstance;
	// The variant is given back through the shader, so this must come before the shader's own
	// reference is released.
	if (aSet->myVertexShader && aSet->myVariant)
		aSet->myVertexShader->ReleaseCompiledShader(aSet->myVariant);
	if (aSet->myVertexShader)
		aSet->myVertexShader->Release();
	delete aSet;
}

// Ground and rigid mesh decals pass no model and share one group per key. Skinned decals get a
// group per key, model and bone range, because PrivDrawSet builds one palette for a whole group.
QR_DecalGroup* QR_DecalManager::PrivFindOrAddGroup(QR_DecalSet& aSet, s32 aKey, QR_MainObject* aModel,
	s32 aFirstBone, s32 aLastBone)
{
	const u8 kind = aModel ? 1 : 0;
	for (QR_DecalGroup* group : aSet.myGroups)
	{
		if (group->myKey != aKey || group->myKind != kind)
			continue;
		if (kind == 0 ||
			(group->myModel == aModel && group->myFirstBone == aFirstBone && group->myLastBone == aLastBone))
			return group;
	}
	QR_DecalGroup* group = new QR_DecalGroup();
	group->myKey = aKey;
	if (kind == 1)
	{
		group->myKind = 1;
		group->myModel = aModel;
		group->myFirstBone = aFirstBone;
		group->myLastBone = aLastBone;
	}
	// After the groups of an equal key.
	auto at = std::upper_bound(aSet.myGroups.begin(), aSet.myGroups.end(), aKey,
		[](s32 aValue, const QR_DecalGroup* aGroup) { return aValue < aGroup->myKey; });
	aSet.myGroups.insert(at, group);
	return group;
}

// A short life fades over its last 85 percent, a longer one over 2.5: lifetime 2 gives 1.7,
// lifetime 10 gives 2.5.
f32 QR_DecalManager::GetFadeLength(f32 aLifetime)
{
	return std::min(2.5f, 0.85f * aLifetime);
}

// No decal is deleted here. The chosen one starts to fade and UpdateFades deletes it when its time
// is up, so the set's count does not drop at once.
void QR_DecalManager::PrivRecycleOldestDecal(QR_DecalSet& aSet)
{
	const f32 now = Now();
	QR_Decal* oldest = nullptr;
	for (QR_DecalGroup* group : aSet.myGroups)
	{
		for (size_t d = group->myDecals.size(); d-- > 0;)
		{
			QR_Decal* decal = group->myDecals[d];
			if (decal->myLifetime == -1.0f)
				continue;
			// This one is already fading; choosing it again would restart its fade instead of
			// making room sooner.
			if (now - decal->myStartTime + GetFadeLength(decal->myLifetime) > decal->myLifetime)
				continue;
			if (!oldest || decal->myStartTime < oldest->myStartTime)
				oldest = decal;
		}
	}
	if (oldest)
	{
		StartFadeOut(*oldest);
		return;
	}
	// No timed decal is left to start fading, so the first one found is taken. Groups can be
	// empty, as the add methods create the group before they know whether the ray hits.
	for (QR_DecalGroup* group : aSet.myGroups)
	{
		if (!group->myDecals.empty())
		{
			QR_Decal* first = group->myDecals[0];
			// A permanent decal needs a real lifetime first: with -1, GetFade would stay at 1 and
			// the decal would not expire.
			first->myLifetime = 10.0f;
			StartFadeOut(*first);
			return;
		}
	}
}

void QR_DecalManager::PrivAddOutputVertex(const QR_DecalVertex& aVertex)
{
	const s32 count = s32(myOutputVertices.size());
	// The search goes back over at most ourVertexReuseMaxTraverse vertices, which bounds its cost;
	// a match further back is stored again. Only the position is compared, so a reused vertex
	// keeps the texture coordinates and bone of the one stored first.
	const s32 stop = std::max(0, count - ourVertexReuseMaxTraverse);
	for (s32 i = count - 1; i >= stop; --i)
	{
		const QR_DecalVertex& old = myOutputVertices[size_t(i)];
		if (old.myX == aVertex.myX && old.myY == aVertex.myY && old.myZ == aVertex.myZ)
		{
			myOutputIndices.push_back(u16(i));
			return;
		}
	}
	myOutputIndices.push_back(u16(count));
	myOutputVertices.push_back(aVertex);
}

// Entry 0 belongs to aFirstBone: bones 4 to 6 fill entries 0 to 2, and the bone byte of a vertex
// counts from there. On false the old palette is still in place, so callers must stop.
bool QR_DecalManager::PrivBuildPalette(const QR_MainObject& aModel, s32 aFirstBone, s32 aLastBone)
{
	if (!aModel.myTemplate || aFirstBone < 0 || aLastBone < aFirstBone || aLastBone >= s32(aModel.myBoneCountAtBind))
		return false;
	myPalette.resize(size_t(aLastBone - aFirstBone + 1));
	for (s32 b = aFirstBone; b <= aLastBone; ++b)
	{
		QC_Matrix44 inverseRest;
		std::memcpy(inverseRest.m, aModel.myTemplate->myBones[b].myInverseRest, sizeof(inverseRest.m));
		// The inverse rest matrix takes a vertex from the bind pose into the bone's space, and the
		// current matrix takes it from there to its present place.
		QC_Matrix44::Multiply(myPalette[size_t(b - aFirstBone)], inverseRest, aModel.myBones[b].myMatrix);
	}
	myPaletteSize = s32(myPalette.size());
	return true;
}

// Fills the output arrays with the parts of the triangles inside a cube of side aSize around the
// hit. They stay empty if nothing lies inside, and the callers then make no decal. For a skinned
// mesh PrivBuildPalette must have run first, since the corners are posed through myPalette.
void QR_DecalManager::PrivClipToBox(const QR_DecalHit& aHit, f32 aSize, const u8* aVertices, s32 aStride,
	const u16* anIndices, s32 anIndexCount, const QC_Matrix44* aMatrix, s32 aBoneByteOffset)
{
	QR_DecalSkin skin;
	if (aBoneByteOffset >= 0)
	{
		skin.myPalette = myPalette.data();
		skin.myBoneByteOffset = aBoneByteOffset;
	}
	myOutputVertices.clear();
	myOutputIndices.clear();
	const QR_DecalVec hit = DecalVec(aHit.myPoint);
	const QR_DecalVec normal = DecalVec(aHit.myNormal);
	const QR_DecalVec tangent = DecalVec(aHit.myTangent);
	const QR_DecalVec binormal = Cross(normal, tangent);
	const f32 half = aSize * 0.5f;
	struct Plane
	{
		QR_DecalVec myNormal;
		f32 myD;
	};
	// Inside: normal . P + d >= 0, for |axis . (P - H)| <= h.
	const QR_DecalVec axes[3] = {tangent, binormal, normal};
	Plane planes[6];
	for (s32 a = 0; a < 3; ++a)
	{
		// Two planes per axis. With the hit at x = 5 on an x axis and a half size of 1, the first
		// holds 6 - x >= 0 and the second x - 4 >= 0.
		planes[a * 2] = {axes[a] * -1.0f, Dot(axes[a], hit) + half};
		planes[a * 2 + 1] = {axes[a], half - Dot(axes[a], hit)};
	}
	for (s32 t = 0; t + 2 < anIndexCount; t += 3)
	{
		const u16 triangle[3] = {anIndices[t], anIndices[t + 1], anIndices[t + 2]};
		const QR_DecalVec c[3] = {Corner(aVertices, aStride, triangle[0], aMatrix, skin),
			Corner(aVertices, aStride, triangle[1], aMatrix, skin), Corner(aVertices, aStride, triangle[2], aMatrix, skin)};
		QR_DecalVec face = Cross(c[0] - c[1], c[0] - c[2]);
		// The tiny term avoids a division by zero; a triangle without area gets a zero normal and
		// fails the facing test.
		face = face * (1.0f / std::sqrt(Dot(face, face) + 1e-30f));
		if (Dot(face, normal) < DECAL_MIN_FACING)
			continue;
		const QR_DecalVec centre = (c[0] + c[1] + c[2]) * (1.0f / 3.0f);
		const f32 radius = std::max({Length(c[0] - centre), Length(c[1] - centre), Length(c[2] - centre)});
		// A cheap sphere test before the clipping. The cube's corners lie about 0.87 x aSize from
		// the hit, so a margin of aSize does not reject a triangle that touches the cube.
		if (Length(hit - centre) > radius + aSize)
			continue;
		myWorkPolygon.clear();
		for (const QR_DecalVec& corner : c)
			myWorkPolygon.push_back(QR_DecalVertex{corner.x, corner.y, corner.z, DECAL_OPAQUE_WHITE, 0.0f, 0.0f, 0});
		bool droppedFlag = false;
		for (const Plane& plane : planes)
		{
			const size_t n = myWorkPolygon.size();
			// A convex polygon gains at most one corner per plane, so a triangle cut by six planes
			// ends with at most 9 and fits here; the vector takes over beyond 16.
			f32 values[16];
			std::vector<f32> many;
			f32* value = values;
			if (n > 16)
			{
				many.resize(n);
				value = many.data();
			}
			s32 inside = 0;
			for (size_t i = 0; i < n; ++i)
			{
				value[i] = Dot(plane.myNormal, DecalVec(&myWorkPolygon[i].myX)) + plane.myD;
				inside += value[i] >= 0.0f ? 1 : 0;
			}
			if (inside == 0)
			{
				droppedFlag = true;
				break;
			}
			if (size_t(inside) == n)
				continue;
			myClipOutput.clear();
			for (size_t i = 0; i < n; ++i)
			{
				const size_t next = (i + 1) % n;
				if (value[i] >= 0.0f)
					myClipOutput.push_back(myWorkPolygon[i]);
				const QR_DecalVec from = DecalVec(&myWorkPolygon[i].myX);
				const QR_DecalVec edge = DecalVec(&myWorkPolygon[next].myX) - from;
				const f32 along = Dot(plane.myNormal, edge);
				// A corner exactly on the plane has value 0: it is kept above and adds no
				// crossing, so it is not doubled. Values 3 and -1 give along = -4 and a cut at
				// 0.75 of the edge.
				if (value[i] * value[next] < 0.0f && along != 0.0f)
				{
					const QR_DecalVec cross = from + edge * (-value[i] / along);
					myClipOutput.push_back(QR_DecalVertex{cross.x, cross.y, cross.z, DECAL_OPAQUE_WHITE, 0.0f, 0.0f, 0});
				}
			}
			myWorkPolygon.swap(myClipOutput);
		}
		if (droppedFlag || myWorkPolygon.size() < 3)
			continue;
		for (QR_DecalVertex& vertex : myWorkPolygon)
		{
			const QR_DecalVec p = DecalVec(&vertex.myX);
			// Both coordinates run from 0 to 1 across the cube, V against the binormal. With aSize
			// 2, a point 0.5 from the hit along both tangent and binormal gets U = 0.75 and V =
			// 0.25.
			vertex.myU = (Dot(tangent, p) + half - Dot(tangent, hit)) / aSize;
			vertex.myV = (-Dot(binormal, p) + Dot(binormal, hit) + half) / aSize;
			if (!skin.myPalette)
				continue;
			// Back into bind space with the triangle's weights; the bone of
			// the heaviest corner (corner 0, then 1, on ties).
			f32 weights[3];
			vertex.myBone = 0;
			if (!QR_MathUtil::Barycentric(DecalMathVec(c[0]), DecalMathVec(c[1]), DecalMathVec(c[2]), DecalMathVec(p), weights))
				continue;
			const s32 heaviest = weights[0] >= weights[1] && weights[0] >= weights[2] ? 0 : (weights[1] >= weights[2] ? 1 : 2);
			vertex.myBone = BoneByte(aVertices, aStride, triangle[heaviest], skin);
			// The weights come from the posed triangle but are applied to its bind corners, so
			// PrivDrawSet can pose the vertex afresh with the palette of the frame it draws.
			const QR_DecalVec bind = BindCorner(aVertices, aStride, triangle[0]) * weights[0] +
				BindCorner(aVertices, aStride, triangle[1]) * weights[1] +
				BindCorner(aVertices, aStride, triangle[2]) * weights[2];
			Store(&vertex.myX, bind);
		}
		// A fan around corner 0: five corners give the triangles 0 1 2, 0 2 3 and 0 3 4.
		for (size_t j = 2; j < myWorkPolygon.size(); ++j)
		{
			PrivAddOutputVertex(myWorkPolygon[0]);
			PrivAddOutputVertex(myWorkPolygon[j - 1]);
			PrivAddOutputVertex(myWorkPolygon[j]);
		}
	}
}

// Turns the clip result into a decal that the group owns. The arrays are copied, so the next clip
// can reuse them. myDecalCount rises with the list, and code that removes decals must lower it in
// step.
QR_Decal* QR_DecalManager::PrivMakeDecal(QR_DecalSet& aSet, QR_DecalGroup& aGroup, s32 aKey, f32 aSize,
	const f32 aPoint[3], const f32 anAtlasOrigin[2], const f32 anAtlasEnd[2], f32 aLifetime)
{
	QR_Decal* decal = new QR_Decal();
	decal->myKey = aKey;
	decal->mySet = &aSet;
	decal->mySize = aSize;
	decal->myStartTime = Now();
	decal->myLifetime = aLifetime;
	std::memcpy(decal->myPosition, aPoint, sizeof(decal->myPosition));
	decal->myVertices = myOutputVertices;
	decal->myIndices = myOutputIndices;
	for (QR_DecalVertex& vertex : decal->myVertices)
	{
		// From 0..1 across the decal into its part of the texture: an origin of 0.5 and an end of
		// 0.75 turn U = 0.5 into 0.625.
		vertex.myU = anAtlasOrigin[0] + vertex.myU * (anAtlasEnd[0] - anAtlasOrigin[0]);
		vertex.myV = anAtlasOrigin[1] + vertex.myV * (anAtlasEnd[1] - anAtlasOrigin[1]);
		vertex.myColor = DECAL_OPAQUE_WHITE;
	}
	aGroup.myDecals.push_back(decal);
	++aSet.myDecalCount;
	return decal;
}

bool QR_DecalManager::AddGroundDecal(s32 aSetId, const f32 aRayStart[3], const f32 aRayEnd[3], const f32* aVertices,
	const u16* anIndices, s32 anIndexCount, s32 aKey, f32 aSize, const f32 anAtlasOrigin[2], const f32 anAtlasEnd[2],
	f32 aLifetime)
{
	QR_DecalSet* set = FindSet(aSetId);
	if (!set)
		return false;
	QR_DecalGroup* group = PrivFindOrAddGroup(*set, aKey);
	if (set->myDecalCount > set->myMaxDecalCount)
		PrivRecycleOldestDecal(*set);
	const u8* vertices = reinterpret_cast<const u8*>(aVertices);
	QR_DecalHit hit;
	// Ground vertices are three packed floats used without a matrix, hence the stride of 12. The
	// nearest hit counts, whatever the order of the triangles.
	if (!HitTest(aRayStart, aRayEnd, vertices, 12, anIndices, anIndexCount, nullptr, true, hit))
		return false;
	PrivClipToBox(hit, aSize, vertices, 12, anIndices, anIndexCount, nullptr);
	if (myOutputVertices.empty() || myOutputIndices.empty())
		return false;
	PrivMakeDecal(*set, *group, aKey, aSize, hit.myPoint, anAtlasOrigin, anAtlasEnd, aLifetime);
	return true;
}

// With aHitOnlyFlag the hit goes back through aHit and no decal is made; with aUseGivenHitFlag a
// non-null aHit replaces the ray test. A hit found on one mesh can thus be projected onto another.
// The ray test takes the first hit in index order, not the nearest.
bool QR_DecalManager::AddMeshDecal(s32 aSetId, const f32 aRayStart[3], const f32 aRayEnd[3], QR_MainObject* aModel,
	s32 aBone, const void* aVertices, s32 aStride, const u16* anIndices, s32 anIndexCount, s32 aKey, f32 aSize,
	const f32 anAtlasOrigin[2], const f32 anAtlasEnd[2], f32 aLifetime, bool aHitOnlyFlag, bool aUseGivenHitFlag,
	QR_DecalHit* aHit)
{
	QR_DecalSet* set = FindSet(aSetId);
	if (!set || !aModel)
		return false;
	QR_DecalGroup* group = PrivFindOrAddGroup(*set, aKey);
	if (set->myDecalCount > set->myMaxDecalCount)
		PrivRecycleOldestDecal(*set);
	// The update comes before the bone matrices are read below; a model whose colour has a top
	// byte of 0 is read as it stands.
	if ((aModel->myColor >> 24) != 0)
		aModel->Update(aModel->myMatrix, true);
	QC_Matrix44 bone;
	if (!aModel->GetBoneMatrix(aBone, bone))
		return false;
	const u8* vertices = static_cast<const u8*>(aVertices);
	QR_DecalHit hit;
	if (aUseGivenHitFlag && aHit)
		hit = *aHit;
	else if (!HitTest(aRayStart, aRayEnd, vertices, aStride, anIndices, anIndexCount, &bone, false, hit))
		return false;
	if (aHitOnlyFlag)
	{
		if (aHit)
			*aHit = hit;
		return true;
	}
	PrivClipToBox(hit, aSize, vertices, aStride, anIndices, anIndexCount, &bone);
	if (myOutputVertices.empty() || myOutputIndices.empty())
		return false;
	group->myModel = aModel;
	QR_Decal* decal = PrivMakeDecal(*set, *group, aKey, aSize, hit.myPoint, anAtlasOrigin, anAtlasEnd, aLifetime);
	decal->myModel = aModel;
	decal->myFirstBone = aBone;
	// The -1 marks the decal as rigid: PrivDrawSet then moves it by myFirstBone alone.
	decal->myLastBone = -1;
	// Into the bone's local space: ((P - R3) . R0, (P - R3) . R1, (P - R3) . R2).
	const QR_DecalVec rows[3] = {DecalVec(bone.m[0]), DecalVec(bone.m[1]), DecalVec(bone.m[2])};
	// The dot products undo the bone matrix as long as its rows are perpendicular unit vectors.
	// With an unrotated bone at x = 10, a vertex at x = 12 is stored as 2, and PrivDrawSet adds
	// the 10 back.
	const QR_DecalVec origin = DecalVec(bone.m[3]);
	for (QR_DecalVertex& vertex : decal->myVertices)
	{
		const QR_DecalVec relative = DecalVec(&vertex.myX) - origin;
		vertex.myX = Dot(relative, rows[0]);
		vertex.myY = Dot(relative, rows[1]);
		vertex.myZ = Dot(relative, rows[2]);
		vertex.myBone = aBone;
	}
	return true;
}

// Takes the same steps and flags as AddMeshDecal, but poses each corner by its own bone and stores
// the decal's vertices in bind space.
bool QR_DecalManager::AddSkinnedMeshDecal(const f32 aRayStart[3], const f32 aRayEnd[3], QR_MainObject* aModel,
	const void* aVertices, s32 aStride, s32 aBoneByteOffset, const u16* anIndices, s32 anIndexCount, s32 aFirstBone,
	s32 aLastBone, s32 aSetId, s32 aKey, f32 aSize, const f32 anAtlasOrigin[2], const f32 anAtlasEnd[2],
	f32 aLifetime, bool aHitOnlyFlag, bool aUseGivenHitFlag, QR_DecalHit* aHit)
{
	QR_DecalSet* set = FindSet(aSetId);
	if (!set || !aModel || aBoneByteOffset < 0 || aBoneByteOffset >= aStride)
		return false;
	QR_DecalGroup* group = PrivFindOrAddGroup(*set, aKey, aModel, aFirstBone, aLastBone);
	if (set->myDecalCount > set->myMaxDecalCount)
		PrivRecycleOldestDecal(*set);
	if ((aModel->myColor >> 24) != 0)
		aModel->Update(aModel->myMatrix, true);
	if (!PrivBuildPalette(*aModel, aFirstBone, aLastBone))
	{
		QC_LOG("Decals: bones %d..%d are not bones of the model; no decal", aFirstBone, aLastBone);
		return false;
	}
	// Every corner is read through the palette entry its bone byte names.
	const u8* vertices = static_cast<const u8*>(aVertices);
	const QR_DecalSkin skin{myPalette.data(), aBoneByteOffset};
	// A bone byte can be as high as 255 whatever the palette holds, and HitTest and PrivClipToBox
	// index the palette without a check. One vertex out of range refuses the whole decal.
	for (s32 i = 0; i < anIndexCount; ++i)
	{
		const u8 bone = BoneByte(vertices, aStride, anIndices[i], skin);
		if (bone >= myPalette.size())
		{
			QC_LOG("Decals: vertex %d names bone %d outside the palette of %d bones; no decal", s32(anIndices[i]),
				s32(bone), myPaletteSize);
			return false;
		}
	}
	QR_DecalHit hit;
	if (aUseGivenHitFlag && aHit)
		hit = *aHit;
	else if (!HitTest(aRayStart, aRayEnd, vertices, aStride, anIndices, anIndexCount, nullptr, false, hit, skin))
		return false;
	if (aHitOnlyFlag)
	{
		if (aHit)
			*aHit = hit;
		return true;
	}
	PrivClipToBox(hit, aSize, vertices, aStride, anIndices, anIndexCount, nullptr, aBoneByteOffset);
	if (myOutputVertices.empty() || myOutputIndices.empty())
		return false;
	QR_Decal* decal = PrivMakeDecal(*set, *group, aKey, aSize, hit.myPoint, anAtlasOrigin, anAtlasEnd, aLifetime);
	decal->myModel = aModel;
	decal->myFirstBone = aFirstBone;
	decal->myLastBone = aLastBone;
	return true;
}

// Reaches the groups of this key that exist now, in all sets. A factor of 0 or less keeps the
// former one, so visibility can be changed alone.
void QR_DecalManager::SetKeyState(s32 aKey, bool aVisibleFlag, f32 aFadeFactor)
{
	for (QR_DecalSet* set : mySets)
	{
		for (QR_DecalGroup* group : set->myGroups)
		{
			if (group->myKey != aKey)
				continue;
			group->myVisibleFlag = aVisibleFlag;
			if (aFadeFactor > 0.0f)
				group->myFadeFactor = aFadeFactor;
		}
	}
}

void QR_DecalManager::RemoveKey(QR_DecalSet* aSet, s32 aKey)
{
	auto& groups = aSet->myGroups;
	// Backwards, so that an erase does not shift groups still to be visited.
	for (size_t g = groups.size(); g-- > 0;)
	{
		if (groups[g]->myKey != aKey)
			continue;
		aSet->myDecalCount -= s32(groups[g]->myDecals.size());
		for (QR_Decal* decal : groups[g]->myDecals)
			delete decal;
		delete groups[g];
		groups.erase(groups.begin() + std::ptrdiff_t(g));
	}
}

void QR_DecalManager::RemoveKeyFromAllSets(s32 aKey)
{
	for (QR_DecalSet* set : mySets)
		RemoveKey(set, aKey);
}

void QR_DecalManager::RemoveModel(const QR_MainObject* aModel)
{
	for (QR_DecalSet* set : mySets)
	{
		auto& groups = set->myGroups;
		for (size_t g = groups.size(); g-- > 0;)
		{
			QR_DecalGroup* group = groups[g];
			auto& decals = group->myDecals;
			for (size_t d = decals.size(); d-- > 0;)
			{
				if (decals[d]->myModel != aModel)
					continue;
				delete decals[d];
				decals.erase(decals.begin() + std::ptrdiff_t(d));
				--set->myDecalCount;
			}
			// The model's own decals are already erased and counted off above, so the size here
			// covers just those left and none is subtracted twice.
			if (group->myModel == aModel)
			{
				for (QR_Decal* decal : decals)
					delete decal;
				set->myDecalCount -= s32(decals.size());
				delete group;
				groups.erase(groups.begin() + std::ptrdiff_t(g));
			}
		}
	}
}

// Swapping with an empty vector gives the memory back, which clear() would not. The arrays grow
// again on the next add.
void QR_DecalManager::FreeWorkArrays()
{
	std::vector<QR_DecalVertex>().swap(myWorkPolygon);
	std::vector<QR_DecalVertex>().swap(myClipOutput);
	std::vector<QR_DecalVertex>().swap(myOutputVertices);
	std::vector<u16>().swap(myOutputIndices);
}

// Falls from 1 to 0 over the last part of the life. With lifetime 10 the fade starts at age 7.5,
// and age 8.75 gives 1 - 1.25 / 2.5 = 0.5.
f32 QR_DecalManager::GetFade(const QR_Decal& aDecal)
{
	if (aDecal.myLifetime == -1.0f)
		return 1.0f;
	const f32 fade = GetFadeLength(aDecal.myLifetime);
	const f32 age = Now() - aDecal.myStartTime;
	if (age + fade <= aDecal.myLifetime)
		return 1.0f;
	return 1.0f - (age - (aDecal.myLifetime - fade)) / fade;
}

// Moves the start back until the age is just past the point where the fade begins: lifetime 10
// gives an age of 7.501, with 2.499 left. The extra 0.001 makes PrivRecycleOldestDecal count the
// decal as fading.
void QR_DecalManager::StartFadeOut(QR_Decal& aDecal)
{
	aDecal.myStartTime = Now() - aDecal.myLifetime + GetFadeLength(aDecal.myLifetime) - 0.001f;
}

void QR_DecalManager::FadeOutNear(const f32 aPoint[3], f32 aRadius)
{
	const QR_DecalVec point = DecalVec(aPoint);
	for (QR_DecalSet* set : mySets)
		for (QR_DecalGroup* group : set->myGroups)
			for (QR_Decal* decal : group->myDecals)
			{
				// Half the size is added so that a decal reaching into the radius counts too:
				// radius 3 and size 2 catch centres closer than 4.
				if (Length(DecalVec(decal->myPosition) - point) < aRadius + decal->mySize * 0.5f)
					StartFadeOut(*decal);
			}
}

// Counts stored elements, not reserved capacity: a decal of 4 vertices and 6 indices is 112 + 12 +
// 80 = 204 bytes.
s64 QR_DecalManager::GetMemoryUsage() const
{
	s64 bytes = 0;
	for (const QR_DecalSet* set : mySets)
		for (const QR_DecalGroup* group : set->myGroups)
			for (const QR_Decal* decal : group->myDecals)
				bytes += s64(decal->myVertices.size()) * 28 + s64(decal->myIndices.size()) * 2 + DECAL_RECORD_BYTES;
	return bytes;
}

// Works once per render frame, so with several views the first camera decides the distance fade
// for all of them.
void QR_DecalManager::UpdateFades(const f32 aCameraPosition[3])
{
	const u32 frame = QR_MainObject::ourRenderFrame;
	if (myFadedOnceFlag && frame == myLastFadedFrame)
		return;
	myFadedOnceFlag = true;
	myLastFadedFrame = frame;
	ourTotalCount = 0;
	for (QR_DecalSet* set : mySets)
		ourTotalCount += set->myDecalCount;
	const QR_DecalVec camera = DecalVec(aCameraPosition);
	const f32 now = Now();
	for (QR_DecalSet* set : mySets)
	{
		for (QR_DecalGroup* group : set->myGroups)
		{
			const bool culledFlag = !group->myVisibleFlag || (group->myModel && group->myModel->myDrawnMeshCount == 0);
			// Groups that are not drawn are visited one frame in 64, so their expired decals still
			// go. Key 5 has its turn in frames 5, 69 and 133, and keys with other low bits have
			// theirs in other frames.
			if (culledFlag && ((u32(group->myKey) ^ frame) & 63) != 0)
				continue;
			auto& decals = group->myDecals;
			for (size_t d = decals.size(); d-- > 0;)
			{
				QR_Decal* decal = decals[d];
				const f32 lifetime = decal->myLifetime;
				if (lifetime != -1.0f && now > decal->myStartTime + lifetime)
				{
					delete decal;
					// The last decal fills the gap. The loop runs backwards, so that decal has
					// been visited already and none is missed, but the order in the group changes.
					decals[d] = decals.back();
					decals.pop_back();
					--set->myDecalCount;
					continue;
				}
				if (culledFlag)
				{
					decal->myHiddenFlag = true;
					continue;
				}
				const bool wasHiddenFlag = decal->myHiddenFlag;
				decal->myHiddenFlag = false;
				f32 alpha = GetFade(*decal) * group->myFadeFactor;
				const f32 distance = Length(DecalVec(decal->myPosition) - camera);
				// Between the two distances the alpha falls to 0. If the scale were 10 and the
				// base 5, a decal of size 2 would fade from 25 to 34 and have half its alpha at
				// 29.5.
				const f32 nearFade = decal->mySize * ourFadeDistScale + ourFadeDistBase;
				const f32 farFade = nearFade + 0.2f * decal->mySize * ourFadeDistScale + ourFadeDistBase;
				if (distance > farFade)
					decal->myHiddenFlag = true;
				else if (distance > nearFade)
					alpha *= 1.0f - (distance - nearFade) / (farFade - nearFade);
				// At full alpha the vertices are not rewritten, except when the decal was hidden
				// and may still carry an older alpha.
				if (!decal->myHiddenFlag && (alpha < 0.999f || wasHiddenFlag))
				{
					// A group factor above 1 could push the alpha out of range, and it must fit
					// the top byte: 0.5 gives 127 and the colour 0x7FFFFFFF.
					alpha = std::clamp(alpha, 0.0f, 1.0f);
					const u32 color = (u32(s32(alpha * 255.0f)) << 24) | 0x00FFFFFFu;
					for (QR_DecalVertex& vertex : decal->myVertices)
						vertex.myColor = color;
				}
			}
		}
	}
}

void QR_DecalManager::PrivDrawSet(QR_DecalSet& aSet)
{
	QR_Render* renderer = QR_Render::ourRenderer;
	if (aSet.myVertexShader && aSet.myVariant)
	{
		// Decal vertices are in world space: the view matrix alone.
		(void)aSet.myVertexShader->Activate(aSet.myVariant);
		if (QR_View::ourCurrentView)
			QR_View::ourCurrentWorldView = &QR_View::ourCurrentView->myViewMatrix;
		QR_D3DVS_NormalMesh::UseWorldSpaceInputs(aSet.myVertexShader);
		(void)aSet.myVertexShader->SetConstants(nullptr);
	}
	renderer->SetObjectConstants(aSet.myInstance, DECAL_OPAQUE_WHITE, -1.0f, -1);
	QR_VertexBuffer* vertexBuffer = renderer->myDynamicVertexBuffer;
	QR_IndexBuffer* indexBuffer = renderer->myDynamicIndexBuffer;
	QR_DecalVertex* vertices = nullptr;
	u16* indices = nullptr;
	s32 baseVertex = 0;
	s32 vertexCount = 0;
	s32 indexCount = 0;
	bool openFlag = false;
	// Draws what the batch holds and closes it, so that the next decal locks the buffers anew.
	auto flush = [&]() {
		if (openFlag && indexCount > 0)
		{
			QR_VertexBuffer* streams[1] = {vertexBuffer};
			renderer->DrawIndexedVertexBuffer(streams, indexBuffer, QR_PRIM_TRIANGLE_LIST, vertexCount, indexCount / 3);
		}
		openFlag = false;
		vertexCount = 0;
		indexCount = 0;
	};
	const u32 frame = QR_MainObject::ourRenderFrame;
	for (QR_DecalGroup* group : aSet.myGroups)
	{
		bool drawFlag = group->myVisibleFlag && !(group->myModel && group->myModel->myDrawnMeshCount == 0);
		// Blinks the groups, four frames on and four off, whatever their visibility says.
		if (ourCullDisplayFlag)
			drawFlag = (frame & 7) >= 4;
		if (!drawFlag || group->myDecals.empty())
			continue;
		// The shared palette must be this group's before its decals are posed below. Posing
		// happens here on the CPU, so decals of several groups and models can share one draw call.
		if (group->myKind == 1 && !(group->myModel && PrivBuildPalette(*group->myModel, group->myFirstBone,
										group->myLastBone)))
			continue;
		for (QR_Decal* decal : group->myDecals)
		{
			if (decal->myHiddenFlag)
				continue;
			const s32 count = s32(decal->myVertices.size());
			const s32 indexTotal = s32(decal->myIndices.size());
			if (count > MAX_BATCH_VERTICES || indexTotal > MAX_BATCH_INDICES)
			{
				// Skipped, not the end of the frame: the other decals still draw.
				QC_LOG("Decals: a decal of %d vertices is over the batch of %d; not drawn", count, MAX_BATCH_VERTICES);
				continue;
			}
			if (openFlag && (vertexCount + count > MAX_BATCH_VERTICES || indexCount + indexTotal > MAX_BATCH_INDICES))
				flush();
			if (!openFlag)
			{
				// No batch is open at this point, so the early returns leave nothing undrawn that
				// was already copied.
				if (!vertexBuffer || !indexBuffer)
					return;
				vertexBuffer->myStride = s32(sizeof(QR_DecalVertex));
				void* vertexPointer = nullptr;
				if (!renderer->LockDynamicBuffers(vertexBuffer, indexBuffer, &vertexPointer, MAX_BATCH_VERTICES, &indices,
						MAX_BATCH_INDICES, &baseVertex))
					return;
				vertices = static_cast<QR_DecalVertex*>(vertexPointer);
				openFlag = true;
			}
			// Rigid mesh decals go with their bone, skinned ones with the
			// palette entry of each vertex.
			const bool skinnedFlag = decal->myModel && decal->myLastBone != -1;
			QC_Matrix44 bone;
			const bool movedFlag =
				!skinnedFlag && decal->myModel && decal->myModel->GetBoneMatrix(decal->myFirstBone, bone);
			for (s32 v = 0; v < count; ++v)
			{
				QR_DecalVertex vertex = decal->myVertices[size_t(v)];
				if (skinnedFlag)
					Store(&vertex.myX, Transform(DecalVec(&vertex.myX), &myPalette[size_t(vertex.myBone)]));
				else if (movedFlag)
					Store(&vertex.myX, Transform(DecalVec(&vertex.myX), &bone));
				vertices[vertexCount + v] = vertex;
			}
			// Stored indices count from the decal's first vertex. Index 2 becomes 142 with 40
			// vertices already in the batch and a base vertex of 100.
			for (s32 i = 0; i < indexTotal; ++i)
				indices[indexCount + i] = u16(decal->myIndices[size_t(i)] + vertexCount + baseVertex);
			vertexCount += count;
			indexCount += indexTotal;
			ourVertexCount += count;
			ourTriangleCount += indexTotal / 3;
		}
	}
	flush();
}

void QR_DecalManager::Render(QR_View* aView)
{
	QR_Render* renderer = QR_Render::ourRenderer;
	if (!renderer)
		return;
	QR_RenderStates states;
	states.myDepthWriteFlag = false;
	f32 savedNear = 0.0f;
	f32 savedFar = 0.0f;
	f32 camera[3] = {0.0f, 0.0f, 0.0f};
	if (aView)
	{
		savedNear = aView->myCamera.myNearPlane;
		savedFar = aView->myCamera.myFarPlane;
		// Both planes move out by the same distance: near 0.5, far 1000 and a bias of 0.01 give
		// 0.505 and 1000.005. In a standard depth range a positive bias gives a point a slightly
		// smaller depth, so decals win against the surface they lie on.
		aView->myCamera.SetNearFar(savedNear * (1.0f + ourZPlaneZBias), savedFar + savedNear * ourZPlaneZBias);
		std::memcpy(camera, aView->myCamera.myWorldMatrix.m[3], sizeof(camera));
	}
	ourVertexCount = 0;
	ourTriangleCount = 0;
	renderer->SetRenderStates(states, -1);
	// Must precede the drawing, which uses the hidden flags and vertex colours set here. Without a
	// view the distances are measured from the origin.
	UpdateFades(camera);
	for (QR_DecalSet* set : mySets)
		PrivDrawSet(*set);
	if (aView)
	{
		// The saved planes go back, so the bias touches nothing drawn after the decals.
		aView->myCamera.SetNearFar(savedNear, savedFar);
	}
}
