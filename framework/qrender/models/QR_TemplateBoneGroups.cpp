// Bone groups of a template: splitting the groups whose skinned mesh uses
// more bones than its vertex shader blends, and the rest-pose copies of the
// group meshes.
//
// A split builds pieces of triangles, each using no more bones than the
// shader blends: a piece starts at the remaining triangle with the highest
// first vertex, takes every triangle whose bones it already has, and grows by
// the nearest triangle that still fits. Every piece becomes a mesh of its own
// hung on copies of the group bones it uses; the group's bones keep their
// motions and lose mesh and group.
#include "QC_Debug.h"
#include "QR_Mesh.h"
#include "QR_ModelSupport.h"
#include "QR_Render.h"
#include "QR_Surface.h"
#include "QR_TemplateObject.h"
#include "QR_VertexFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{
	enum : u32
	{
		MAX_INFLUENCES = 4,
		REST_POSE_NAME_ATTEMPTS = 10,
	};

	// A new mesh named aBase, with "_" appended while the name is taken, at
	// most aAttempts names (0: no limit).
	QR_Mesh* PrivCreateFreeMesh(std::string aBase, u32 aAttempts)
	{
		for (u32 attempt = 0; aAttempts == 0 || attempt < aAttempts; ++attempt)
		{
			// With aAttempts 0 this length check is what ends the loop: each refused name grows by
			// one character, as in hull_0, hull_0_, hull_0__, until it passes MAX_NAME_LENGTH and
			// null is returned.
			if (aBase.size() > QR_Mesh::MAX_NAME_LENGTH)
				return nullptr;
			if (QR_Mesh* mesh = QR_Mesh::Create(aBase.c_str()))
				return mesh;
			aBase += "_";
		}
		return nullptr;
	}

	// A deep copy of the bone record (mesh reference added, paths cloned).
	QR_TemplateBone PrivCopyBone(const QR_TemplateBone& aSource)
	{
		// The plain assignment shares the source's pointers. Those that QR_FreeTemplateBone frees
		// or releases must get their own copy or reference below, or freeing both records would
		// free the same memory twice.
		QR_TemplateBone copy = aSource;
		copy.myName = QR_CopyModelText(aSource.myName);
		if (copy.myMesh)
			QR_Mesh::AddRef(copy.myMesh);
		copy.myMotions = new QR_TemplateMotion[aSource.myMotionCount ? aSource.myMotionCount : 1];
		for (u32 m = 0; m < aSource.myMotionCount; ++m)
		{
			// The motion is copied whole and then given its own path, since each bone record frees
			// the paths of its motions.
			copy.myMotions[m] = aSource.myMotions[m];
			copy.myMotions[m].myPath = QR_CloneModelPath(aSource.myMotions[m].myPath);
		}
		if (aSource.myOverrides)
		{
			copy.myOverrides = new QR_TextureOverride[aSource.myOverrideCount];
			for (u32 o = 0; o < aSource.myOverrideCount; ++o)
				copy.myOverrides[o] = aSource.myOverrides[o];
		}
		copy.mySurfaceDefinition = aSource.mySurfaceDefinition ? QR_CopyModelText(aSource.mySurfaceDefinition) : nullptr;
		return copy;
	}

	// A negative aSecond means that aFormat takes the text and one number only. snprintf cuts a
	// text that is too long for the buffer and still terminates it.
	std::string PrivFormat(const char* aFormat, const char* aText, s32 aFirst, s32 aSecond = -1)
	{
		char buffer[QR_Mesh::MAX_NAME_LENGTH + 64];
		if (aSecond < 0)
			std::snprintf(buffer, sizeof(buffer), aFormat, aText, aFirst);
		else
			std::snprintf(buffer, sizeof(buffer), aFormat, aText, aFirst, aSecond);
		return buffer;
	}
}

// One split of one bone group.
class QR_BoneGroupSplitter
{
public:
	// A splitter serves a single Split call: the collecting methods append to vectors that start
	// empty and are not cleared there.
	QR_BoneGroupSplitter(QR_TemplateObject* aTemplate, s32 aGroup, s32 aMaxBones)
		: myTemplate(aTemplate), myGroup(aGroup), myMaxBones(aMaxBones) {}

	[[nodiscard]] bool Split();

private:
	// One bone of the group. Its place in myBones is its place among the group's bones in template
	// order, which is also its column in the mesh's bone masks.
	struct QR_SplitBone
	{
		u32 myBoneIndex = 0;
		std::vector<u8> myUsage; // per level
		bool myTakenFlag = false;
		// The subscript in myPieceBones while the bone belongs to the current piece, otherwise -1.
		s32 myPiecePosition = -1;
	};

	// One vertex of the group mesh with its blend indices already resolved to entries of myBones,
	// so that triangles of different levels can be compared although each level numbers its bones
	// on its own.
	struct QR_SplitVertex
	{
		f32 myPosition[3] = {0.0f, 0.0f, 0.0f};
		// Points into the group mesh's vertex data, so the group's bones must keep their mesh
		// references until the last piece is written.
		const u8* myBytes = nullptr;
		u32 myBones[MAX_INFLUENCES] = {}; // split-bone entries
		u32 myInfluenceCount = 0;
		s32 myPieceIndex = -2; // -2 not yet written
	};

	// A triangle's taken flag lasts for the whole split and assigns it to exactly one piece; the
	// taken flag of a bone is reset for each piece.
	struct QR_SplitTriangle
	{
		u32 myVertices[3] = {0, 0, 0};
		u32 myLevel = 0;
		bool myTakenFlag = false;
	};

	bool PrivCollectBones();
	bool PrivCollectGeometry();
	u32 PrivUntakenInfluences(const QR_SplitTriangle& aTriangle) const;
	void PrivTakeBones(const QR_SplitTriangle& aTriangle);
	void PrivBuildPiece();
	bool PrivMakePiece(s32 aPiece);
	std::vector<s32> PrivPalette(u32 aLevel) const;

	QR_TemplateObject* myTemplate;
	s32 myGroup;
	s32 myMaxBones;
	QR_Mesh* myMesh = nullptr; // the group mesh (the last group bone's)
	const u8* myVertexData = nullptr;
	u32 myLevelCount = 0;
	std::vector<QR_SplitBone> myBones;
	// For each level, the myBones entries used there in ascending order. A blend index stored in a
	// vertex of that level is a subscript of this list.
	std::vector<std::vector<u32>> myLevelBones;
	std::vector<QR_SplitVertex> myVertices;
	std::vector<QR_SplitTriangle> myTriangles;
	// Triangles that belong to no piece yet; Split runs until it reaches 0.
	u32 myRemaining = 0;
	// The current piece: its bones (split-bone entries) and its triangles
	// per level in taking order.
	std::vector<u32> myPieceBones;
	std::vector<std::vector<u32>> myPieceTriangles;
	// Finished bones of the pieces, owned here until Split either appends them to the template or
	// frees them.
	std::vector<QR_TemplateBone> myNewBones;
};

// Gathers the group's bones, which need not be neighbours in the template, and works out which
// levels use them. Returns false when no bone of the group has a mesh.
bool QR_BoneGroupSplitter::PrivCollectBones()
{
	for (u32 b = 0; b < myTemplate->myBoneCount; ++b)
	{
		const QR_TemplateBone& bone = myTemplate->myBones[b];
		if (bone.myBoneGroup != myGroup)
			continue;
		QR_SplitBone entry;
		entry.myBoneIndex = b;
		myBones.push_back(entry);
		if (bone.myMesh)
			myMesh = bone.myMesh;
	}
	if (!myMesh)
		return false;
	myLevelCount = myMesh->myLodCount;
	myLevelBones.assign(myLevelCount, {});
	for (u32 e = 0; e < myBones.size(); ++e)
	{
		myBones[e].myUsage.assign(myLevelCount, 1);
		for (u32 l = 0; l < myLevelCount; ++l)
		{
			// Without masks every bone counts as used on every level. With masks, a bone beyond
			// the mask length counts as unused. For example, usages 1, 0, 1 on a level give the
			// list 0, 2, so blend index 1 there means entry 2.
			if (myMesh->myBoneMasks)
				myBones[e].myUsage[l] = e < myMesh->myBoneMaskLength ? myMesh->myBoneMasks[l][e] : 0;
			if (myBones[e].myUsage[l])
				myLevelBones[l].push_back(e);
		}
	}
	return true;
}

// Decodes the mesh into myVertices and myTriangles and checks every subscript taken from the mesh
// data, so that the later steps can use them unchecked. It relies on myLevelBones from
// PrivCollectBones.
bool QR_BoneGroupSplitter::PrivCollectGeometry()
{
	const u32 format = myMesh->myVertexFormat;
	const s32 indexOffset = QR_GetVertexComponentOffset(format, QR_VERTEXCOMP_INDICES);
	const s32 weights = QR_GetVertexBlendWeightCount(format);
	if (indexOffset < 0)
	{
		QC_ERROR("Mesh %s of a bone group has no blend indices", myMesh->myName);
		return false;
	}
	myVertexData = QR_Mesh::GetVertexData(myMesh);
	if (!myVertexData)
		return false;
	// A vertex stores one weight fewer than it has influences, because the last weight is what
	// remains to 1. A format without weights has one influence of full weight.
	const u32 influences = weights > 0 ? u32(weights) + 1 : 1;
	for (u32 l = 0; l < myLevelCount; ++l)
	{
		const QR_MeshLod& lod = myMesh->myLods[l];
		if (u64(myVertices.size()) + lod.myVertexCount > myMesh->myVertexCount)
		{
			QC_ERROR("Mesh %s: its levels hold more vertices than the mesh", myMesh->myName);
			return false;
		}
		for (u32 v = 0; v < lod.myVertexCount; ++v)
		{
			QR_SplitVertex vertex;
			// Vertices are taken back to back from the start of the buffer, so entry i of
			// myVertices is vertex i of the mesh, which is how the index data refers to it.
			vertex.myBytes = myVertexData + size_t(myVertices.size()) * myMesh->myVertexSize;
			std::memcpy(vertex.myPosition, vertex.myBytes, sizeof(vertex.myPosition));
			vertex.myInfluenceCount = influences;
			f32 sum = 0.0f;
			for (u32 j = 0; j < influences; ++j)
			{
				const u8 slot = vertex.myBytes[indexOffset + j];
				// The byte is a subscript of the level's bone list.
				if (slot >= myLevelBones[l].size())
				{
					QC_ERROR("Mesh %s: blend index %u of vertex %zu beyond the %zu bones of level %u", myMesh->myName,
						slot, myVertices.size(), myLevelBones[l].size(), l);
					return false;
				}
				f32 weight = 1.0f - sum;
				// Stored weights follow the 12 bytes of the position; the influence after the last
				// stored one keeps the remainder computed above.
				if (j < u32(weights))
					std::memcpy(&weight, vertex.myBytes + 12 + 4 * j, sizeof(weight));
				sum += weight;
				// An influence of almost no weight is redirected to the vertex's first bone, so
				// that it does not use up a bone of the piece. With stored weights 0.7 and 0.2995
				// the remainder is 0.0005, below 0.001, and the third influence takes the bone of
				// the first.
				vertex.myBones[j] = j > 0 && weight < 0.001f ? vertex.myBones[0] : myLevelBones[l][slot];
			}
			myVertices.push_back(vertex);
		}
	}
	for (u32 l = 0; l < myLevelCount; ++l)
	{
		const QR_MeshLod& lod = myMesh->myLods[l];
		// One or two indices left over at the end of a level form no triangle and are ignored: 8
		// indices give 2 triangles.
		for (u32 t = 0; t + 3 <= lod.myIndexCount; t += 3)
		{
			QR_SplitTriangle triangle;
			triangle.myLevel = l;
			for (u32 c = 0; c < 3; ++c)
			{
				triangle.myVertices[c] = myMesh->myIndexData[lod.myFirstIndex + t + c];
				if (triangle.myVertices[c] >= myVertices.size())
				{
					QC_ERROR("Mesh %s: an index of level %u names no vertex of the levels", myMesh->myName, l);
					return false;
				}
			}
			myTriangles.push_back(triangle);
		}
	}
	myRemaining = u32(myTriangles.size());
	return true;
}

// Counts influences rather than distinct bones: one untaken bone that all three corners use once
// counts as 3. The result is therefore an upper bound of the bones the triangle would add, and 0
// means exactly that the piece already has them all.
u32 QR_BoneGroupSplitter::PrivUntakenInfluences(const QR_SplitTriangle& aTriangle) const
{
	u32 count = 0;
	for (u32 vertex : aTriangle.myVertices)
	{
		const QR_SplitVertex& v = myVertices[vertex];
		for (u32 j = 0; j < v.myInfluenceCount; ++j)
			if (!myBones[v.myBones[j]].myTakenFlag)
				++count;
	}
	return count;
}

// Adds the triangle's missing bones to the piece. The order in which they are added fixes their
// positions, on which the palette, the masks and the order of the new template bones all depend.
void QR_BoneGroupSplitter::PrivTakeBones(const QR_SplitTriangle& aTriangle)
{
	for (u32 vertex : aTriangle.myVertices)
	{
		const QR_SplitVertex& v = myVertices[vertex];
		for (u32 j = 0; j < v.myInfluenceCount; ++j)
		{
			QR_SplitBone& bone = myBones[v.myBones[j]];
			if (bone.myTakenFlag)
				continue;
			bone.myTakenFlag = true;
			bone.myPiecePosition = s32(myPieceBones.size());
			myPieceBones.push_back(v.myBones[j]);
		}
	}
}

// Selects the bones and triangles of the next piece; PrivMakePiece then turns them into a mesh. At
// least one triangle must remain, since the seed is used as a subscript without a check.
void QR_BoneGroupSplitter::PrivBuildPiece()
{
	for (QR_SplitVertex& vertex : myVertices)
		vertex.myPieceIndex = -2;
	for (QR_SplitBone& bone : myBones)
	{
		bone.myTakenFlag = false;
		bone.myPiecePosition = -1;
	}
	myPieceBones.clear();
	myPieceTriangles.assign(myLevelCount, {});
	s32 seed = -1;
	// Height is the second coordinate of a triangle's first vertex. The comparison is strict, so
	// the earliest of equally high triangles becomes the seed.
	for (u32 t = 0; t < myTriangles.size(); ++t)
		if (!myTriangles[t].myTakenFlag
			&& (seed < 0 || myVertices[myTriangles[t].myVertices[0]].myPosition[1]
				> myVertices[myTriangles[u32(seed)].myVertices[0]].myPosition[1]))
			seed = s32(t);
	// The reference point stays at the first seed while seed moves on, so growth is measured from
	// where the piece began and not from the triangle added last.
	const f32* reference = myVertices[myTriangles[u32(seed)].myVertices[0]].myPosition;
	for (;;)
	{
		// Once its bones are taken, the seed triangle itself counts 0 untaken influences and is
		// taken by the scan below. Each piece thus takes at least one triangle, which is why the
		// loop in Split ends.
		PrivTakeBones(myTriangles[u32(seed)]);
		s32 best = -1;
		u32 bestCount = 0;
		f32 bestDistance = 100000.0f;
		for (u32 t = 0; t < myTriangles.size(); ++t)
		{
			QR_SplitTriangle& triangle = myTriangles[t];
			if (triangle.myTakenFlag)
				continue;
			const u32 count = PrivUntakenInfluences(triangle);
			if (count == 0)
			{
				triangle.myTakenFlag = true;
				myPieceTriangles[triangle.myLevel].push_back(t);
				--myRemaining;
				continue;
			}
			// The bones already taken plus the upper bound must fit. With a limit of 20 and 18
			// bones taken, a triangle that counts 2 can be chosen and one that counts 3 is left
			// for a later pass or piece.
			if (myPieceBones.size() + count > u32(myMaxBones))
				continue;
			const f32* p = myVertices[triangle.myVertices[0]].myPosition;
			const f32 d = std::sqrt((p[0] - reference[0]) * (p[0] - reference[0])
				+ (p[1] - reference[1]) * (p[1] - reference[1]) + (p[2] - reference[2]) * (p[2] - reference[2]));
			if (d < bestDistance)
			{
				bestDistance = d;
				best = s32(t);
				bestCount = count;
			}
		}
		if (best < 0 || myPieceBones.size() + bestCount > u32(myMaxBones))
			return;
		seed = best;
	}
}

// Maps each position in the piece to the blend index it has on this level. Used bones are numbered
// in order and an unused one repeats the number before it: usages 1, 0, 1 give 0, 0, 1. The first
// bone has index 0 even where the level does not use it.
std::vector<s32> QR_BoneGroupSplitter::PrivPalette(u32 aLevel) const
{
	std::vector<s32> palette(myPieceBones.size(), 0);
	s32 next = 0;
	for (u32 k = 0; k < myPieceBones.size(); ++k)
	{
		if (k == 0 || myBones[myPieceBones[k]].myUsage[aLevel])
			palette[k] = next++;
		else
			palette[k] = palette[k - 1];
	}
	return palette;
}

bool QR_BoneGroupSplitter::PrivMakePiece(s32 aPiece)
{
	// A triangle whose corners use more bones than the shader blends makes a
	// piece too large: splitting it again would never end.
	if (myPieceBones.size() > u32(myMaxBones))
	{
		QC_ERROR("Mesh %s: a triangle uses more than the %d bones its shader blends", myMesh->myName, myMaxBones);
		return false;
	}
	// The new group lies above every group of the template and of the pieces made so far, so it
	// collides with none: with groups 0 and 3 the first piece gets 4 and the next 5. The sum is 64
	// bits wide because a group may already be INT32_MAX.
	s64 newGroup = 0;
	for (u32 b = 0; b < myTemplate->myBoneCount; ++b)
		if (s64(myTemplate->myBones[b].myBoneGroup) + 1 > newGroup)
			newGroup = s64(myTemplate->myBones[b].myBoneGroup) + 1;
	for (const QR_TemplateBone& bone : myNewBones)
		if (s64(bone.myBoneGroup) + 1 > newGroup)
			newGroup = s64(bone.myBoneGroup) + 1;
	if (newGroup > INT32_MAX)
		return false;

	QR_Mesh* piece = PrivCreateFreeMesh(PrivFormat("%s_%d", myMesh->myName, aPiece), 0);
	if (!piece)
		return false;
	QR_Mesh::CopyFrom(piece, myMesh, piece->myName);
	delete[] piece->mySourceFile;
	piece->mySourceFile = nullptr;
	// Size of the data copied from the group mesh, noted before the counts change. The memory
	// total is later corrected by the difference: 100 vertices of 32 bytes and 300 indices are
	// 3800 bytes, a piece of 40 and 90 is 1460, so -2340 is added.
	const s64 copiedBytes = s64(piece->myVertexCount) * piece->myVertexSize + 2 * s64(piece->myIndexCount);

	const s32 indexOffset = QR_GetVertexComponentOffset(myMesh->myVertexFormat, QR_VERTEXCOMP_INDICES);
	std::vector<u8> vertices;
	std::vector<u16> indices;
	u32 written = 0;
	for (u32 l = 0; l < myLevelCount; ++l)
	{
		const std::vector<s32> palette = PrivPalette(l);
		QR_MeshLod& lod = piece->myLods[l];
		lod.myFirstVertex = written;
		lod.myFirstIndex = u32(indices.size());
		for (u32 t : myPieceTriangles[l])
			for (u32 vertexIndex : myTriangles[t].myVertices)
			{
				QR_SplitVertex& vertex = myVertices[vertexIndex];
				// A vertex is written at its first use and shared by later triangles. Its bytes
				// are copied unchanged except for the blend indices, which must name the piece's
				// bones instead of the group's.
				if (vertex.myPieceIndex < 0)
				{
					vertex.myPieceIndex = s32(written++);
					const size_t at = vertices.size();
					vertices.insert(vertices.end(), vertex.myBytes, vertex.myBytes + myMesh->myVertexSize);
					for (u32 j = 0; j < vertex.myInfluenceCount; ++j)
						vertices[at + size_t(indexOffset) + j] =
							u8(palette[u32(myBones[vertex.myBones[j]].myPiecePosition)]);
				}
				indices.push_back(u16(vertex.myPieceIndex));
			}
		lod.myVertexCount = written - lod.myFirstVertex;
		lod.myIndexCount = u32(indices.size()) - lod.myFirstIndex;
		// The triangles now stand in taking order, so the kind and the sub-ranges copied from the
		// group mesh are not kept.
		lod.myKind = QR_MESHLOD_PLAIN;
		delete[] lod.mySubRanges;
		lod.mySubRanges = nullptr;
		lod.mySubRangeCount = 0;
	}
	delete[] piece->myVertexData;
	delete[] piece->myIndexData;
	piece->myVertexCount = written;
	piece->myVertexData = new u8[vertices.size() + 1];
	std::memcpy(piece->myVertexData, vertices.data(), vertices.size());
	piece->myIndexCount = u32(indices.size());
	piece->myIndexData = new u16[indices.size() + 1];
	std::memcpy(piece->myIndexData, indices.data(), indices.size() * sizeof(u16));
	QR_Mesh::AddMeshMemory(s64(vertices.size()) + 2 * s64(indices.size()) - copiedBytes);

	if (piece->myBoneMasks)
	{
		for (u32 l = 0; l < myLevelCount; ++l)
		{
			delete[] piece->myBoneMasks[l];
			piece->myBoneMasks[l] = new u8[myPieceBones.size()];
			// The first bone is marked as used to agree with PrivPalette, which reserves index 0
			// for it. Usages 0, 1, 1 give the palette 0, 1, 2 and must give three set bytes.
			for (u32 k = 0; k < myPieceBones.size(); ++k)
				piece->myBoneMasks[l][k] = k == 0 ? 1 : myBones[myPieceBones[k]].myUsage[l];
		}
		piece->myBoneMaskLength = u32(myPieceBones.size());
	}

	// The copies are appended in the order of myPieceBones, because masks and blend indices
	// identify a bone by its place within the group.
	for (u32 k = 0; k < myPieceBones.size(); ++k)
	{
		const u32 source = myBones[myPieceBones[k]].myBoneIndex;
		QR_TemplateBone bone = PrivCopyBone(myTemplate->myBones[source]);
		delete[] bone.myName;
		bone.myName = QR_CopyModelText(PrivFormat("%s_%d", myTemplate->myBones[source].myName, aPiece).c_str());
		if (bone.myMesh)
			QR_Mesh::Release(bone.myMesh);
		bone.myMesh = piece;
		QR_Mesh::AddRef(piece);
		bone.myBoneGroup = s32(newGroup);
		for (u32 m = 0; m < bone.myMotionCount; ++m)
		{
			// Each copy gets a zero pose relative to its source bone as parent, so it follows that
			// bone, which keeps the real motions. The source's index stays valid because new bones
			// are only appended behind the existing ones.
			QR_FreeModelPath(bone.myMotions[m].myPath);
			bone.myMotions[m].myPath = QR_NewZeroPosePath();
			bone.myMotions[m].myParentIndex = s32(source);
		}
		myNewBones.push_back(bone);
	}
	// The bones hold the piece's references now.
	QR_Mesh::Release(piece);
	return QR_Mesh::Prepare(piece);
}

// Builds all pieces before it touches the template, so a failure on the way frees the new bones
// and leaves the template's bones as they were.
bool QR_BoneGroupSplitter::Split()
{
	if (!PrivCollectBones() || !PrivCollectGeometry())
		return false;
	for (s32 piece = 0; myRemaining > 0; ++piece)
	{
		PrivBuildPiece();
		if (!PrivMakePiece(piece))
		{
			for (QR_TemplateBone& bone : myNewBones)
				QR_FreeTemplateBone(bone);
			return false;
		}
	}
	// The mesh references are dropped only now, since the collected vertices pointed into the
	// mesh's data while the pieces were built.
	for (const QR_SplitBone& entry : myBones)
	{
		QR_TemplateBone& bone = myTemplate->myBones[entry.myBoneIndex];
		if (bone.myMesh)
			QR_Mesh::Release(bone.myMesh);
		bone.myMesh = nullptr;
		bone.myBoneGroup = -1;
	}
	QR_TemplateObject::PrivAppendBones(myTemplate, myNewBones.data(), u32(myNewBones.size()));
	return true;
}

// Looks for the first group whose mesh needs more bones than its shader blends, splits it and
// starts again. Returns false only when a split fails.
bool QR_TemplateObject::CheckForBoneGroupSplits(QR_TemplateObject* aTemplate)
{
	// Group values are the file's: any 32-bit value, so they are keys, not
	// subscripts.
	struct Group
	{
		u32 myCount = 0;
		QR_Mesh* myMesh = nullptr;
	};
	std::map<s32, Group> groups;
	for (u32 b = 0; b < aTemplate->myBoneCount; ++b)
	{
		const QR_TemplateBone& bone = aTemplate->myBones[b];
		if (!bone.myMesh || bone.myBoneGroup < 0)
			continue;
		Group& group = groups[bone.myBoneGroup];
		++group.myCount;
		// The last bone's mesh stands for the group, the same choice that PrivCollectBones makes.
		group.myMesh = bone.myMesh;
	}
	for (const auto& [g, group] : groups)
	{
		QR_Mesh* mesh = group.myMesh;
		if (!mesh->myVertexShader)
			continue;
		const s32 blendable = mesh->myVertexShader->GetMaxBones(mesh);
		// The level with the most set mask bytes decides, if that is fewer than the group's bones.
		// A group of 30 bones whose levels use 24 and 10 needs 24, so a shader that blends 24
		// causes no split.
		s32 used = -1;
		if (mesh->myBoneMasks)
			for (u32 l = 0; l < mesh->myLodCount; ++l)
			{
				s32 set = 0;
				for (u32 k = 0; k < mesh->myBoneMaskLength; ++k)
					set += mesh->myBoneMasks[l][k] ? 1 : 0;
				if (set > used)
					used = set;
			}
		s32 bones = s32(group.myCount);
		if (used != -1 && used < bones)
			bones = used;
		if (blendable >= bones || mesh->myReplacedFlag)
			continue;
		QR_BoneGroupSplitter splitter(aTemplate, g, blendable);
		if (!splitter.Split())
			return false;
		// The split has replaced the bone array and added groups, so the collected map is out of
		// date and the search starts afresh.
		return CheckForBoneGroupSplits(aTemplate);
	}
	return true;
}

// Adds one motionless bone with its own mesh copy for each run of neighbouring bones of one group.
// Returns true at once when the template already has them, and false when it has no groups or a
// step fails.
bool QR_TemplateObject::CreateRestPoses(QR_TemplateObject* aTemplate)
{
	QR_Render::EnterResourceLock();
	const bool doneFlag = (aTemplate->myFlags & QR_TEMPLATEFLAG_REST_POSES) != 0;
	QR_Render::LeaveResourceLock();
	if (doneFlag)
		return true;
	std::vector<QR_TemplateBone> copies;
	const auto fail = [&copies]() {
		for (QR_TemplateBone& bone : copies)
			QR_FreeTemplateBone(bone);
		return false;
	};
	bool groupFlag = false;
	for (u32 j = 0; j < aTemplate->myBoneCount;)
	{
		const s32 group = aTemplate->myBones[j].myBoneGroup;
		u32 k = j;
		// Runs cover neighbours only. Groups -1, 2, 2, 5 give the runs 1 to 2 and 3 to 3, so two
		// copies are made, with names ending in _restpose_1_2 and _restpose_3_3.
		while (k + 1 < aTemplate->myBoneCount && aTemplate->myBones[k + 1].myBoneGroup == group)
			++k;
		if (group == -1)
		{
			j = k + 1;
			continue;
		}
		groupFlag = true;
		const QR_TemplateBone& first = aTemplate->myBones[j];
		if (!first.myMesh)
		{
			QC_ERROR("TECHTEAM: bone group %d of %s has no mesh on its first bone %s", group, aTemplate->myName,
				first.myName);
			return fail();
		}
		QR_TemplateBone copy = PrivCopyBone(first);
		for (u32 m = 0; m < copy.myMotionCount; ++m)
		{
			QR_FreeModelPath(copy.myMotions[m].myPath);
			copy.myMotions[m].myPath = QR_NewRestPath();
			copy.myMotions[m].myParentIndex = -1;
		}
		delete[] copy.myName;
		copy.myName = QR_CopyModelText(PrivFormat("%s_restpose_%d_%d", first.myName, s32(j), s32(k)).c_str());
		copy.myBoneGroup = -1;
		QR_Mesh::Release(copy.myMesh);
		copy.myMesh = nullptr;
		// Stored before its mesh is made, with the mesh pointer null, so that fail() can free the
		// record at any later step.
		copies.push_back(copy);
		QR_Mesh* mesh = PrivCreateFreeMesh(std::string(first.myMesh->myName) + "_restpose", REST_POSE_NAME_ATTEMPTS);
		if (!mesh)
			return fail();
		QR_Mesh::CopyFrom(mesh, first.myMesh, mesh->myName);
		mesh->myKey.myCompressionMode = 0;
		copies.back().myFlags |= QR_BONEFLAG_REST_POSE;
		copies.back().myMesh = mesh;
		if (!QR_Mesh::Prepare(mesh))
			return fail();
		j = k + 1;
	}
	if (!groupFlag)
		return false;
	// Published under the lock; a thread that made them meanwhile wins.
	QR_Render::EnterResourceLock();
	const bool raceLostFlag = (aTemplate->myFlags & QR_TEMPLATEFLAG_REST_POSES) != 0;
	if (!raceLostFlag)
	{
		PrivAppendBones(aTemplate, copies.data(), u32(copies.size()));
		aTemplate->myFlags |= QR_TEMPLATEFLAG_REST_POSES;
	}
	QR_Render::LeaveResourceLock();
	// The other thread's bones are in place, so these copies are freed; the call still succeeds.
	if (raceLostFlag)
		fail();
	return true;
}
