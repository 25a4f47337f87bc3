// A segment against the meshes of a model instance as it was last updated:
// rigid meshes in their bone's frame, the one mesh of a skin group through
// the group's palette (inverse rest x bone world, as it is drawn). Used for
// picking and for shots against models.
#include "QR_MainObject.h"

#include "QR_MathUtil.h"
#include "QR_Mesh.h"
#include "QR_ModelSupport.h"
#include "QR_TemplateObject.h"
#include "QR_VertexFormat.h"

#include <cstring>
#include <vector>

namespace
{
	QC_Vector3f PrivTranslation(const QC_Matrix44& aMatrix)
	{
		return QC_Vector3f(aMatrix.m[3][0], aMatrix.m[3][1], aMatrix.m[3][2]);
	}

	// The triangles of level 0 (the finest) of a mesh with positions; null
	// vertices when the mesh has nothing to hit.
	struct PrivMeshGeometry
	{
		const u8* myVertices = nullptr;
		const u16* myIndices = nullptr;
		s32 myIndexCount = 0;
	};

	PrivMeshGeometry PrivGeometry(QR_Mesh* aMesh)
	{
		PrivMeshGeometry geometry;
		if (!aMesh || aMesh->myReplacedFlag || QR_IsOptionalMeshHidden(aMesh->myFlags)
			|| !(aMesh->myVertexFormat & QR_VERTEXFLAG_XYZ) || aMesh->myPrimitiveType != 0 || !aMesh->myIndexData
			|| aMesh->myLodCount == 0 || aMesh->myVertexCount == 0)
			return geometry;
		const QR_MeshLod& lod = aMesh->myLods[0];
		if (u64(lod.myFirstIndex) + lod.myIndexCount > aMesh->myIndexCount || lod.myIndexCount < 3)
			return geometry;
		geometry.myVertices = QR_Mesh::GetVertexData(aMesh);
		geometry.myIndices = aMesh->myIndexData + lod.myFirstIndex;
		geometry.myIndexCount = s32(lod.myIndexCount);
		return geometry;
	}
}

bool QR_MainObject::IntersectSegment(const QC_Vector3f& aStart, const QC_Vector3f& aDelta, QC_Vector3f& aHitOut,
	QC_Vector3f& aNormalOut)
{
	if (!myTemplate || !myBones)
		return false;
	const QC_Vector3f end = aStart + aDelta;
	if (QR_MathUtil::DistancePointToSegment(end, aStart, PrivTranslation(myMatrix)) > GetBoundingRadius(false))
		return false;
	if (!(myFlags & QR_OBJECTFLAG_BONE_FLAGS_VALID))
		ComputeBoneFlags();
	const u8 shown = QR_BONESTATE_ANIMATED | QR_BONESTATE_DRAWN;
	std::vector<QC_Matrix44> palette;
	for (u32 first = 0; first < myBoneCountAtBind;)
	{
		// The run of one skin group (a single bone outside groups); its
		// mesh is its first bone's.
		const s32 group = myTemplate->myBones[first].myBoneGroup;
		u32 last = first;
		while (group != -1 && last + 1 < myBoneCountAtBind && myTemplate->myBones[last + 1].myBoneGroup == group)
			++last;
		const u32 bone = first;
		first = last + 1;
		if ((myBoneFlags[bone] & shown) != shown)
			continue;
		QR_Mesh* mesh = myBones[bone].myMesh;
		const PrivMeshGeometry geometry = PrivGeometry(mesh);
		if (!geometry.myVertices)
			continue;
		const s32 stride = s32(mesh->myVertexSize);
		if (group == -1)
		{
			const QC_Matrix44& matrix = myBones[bone].myMatrix;
			if (QR_MathUtil::DistancePointToSegment(end, aStart, PrivTranslation(matrix)) > mesh->myRadius)
				continue;
			if (QR_MathUtil::SegmentHitsMesh(aStart, end, &matrix, geometry.myVertices, stride, geometry.myIndices,
					geometry.myIndexCount, aHitOut, aNormalOut))
				return true;
			continue;
		}
		// The palette as the group is drawn at its finest level: the bones
		// that level uses, in order.
		palette.clear();
		const u8* mask = mesh->myBoneMasks ? mesh->myBoneMasks[0] : nullptr;
		for (u32 b = bone; b <= last; ++b)
		{
			const u32 k = b - bone;
			if (mask && (k >= mesh->myBoneMaskLength || !mask[k]))
				continue;
			QC_Matrix44 inverseRest;
			std::memcpy(inverseRest.m, myTemplate->myBones[b].myInverseRest, sizeof(inverseRest.m));
			palette.emplace_back();
			QC_Matrix44::Multiply(palette.back(), inverseRest, myBones[b].myMatrix);
		}
		if (palette.empty())
			continue;
		const s32 indexOffset = QR_GetVertexComponentOffset(mesh->myVertexFormat, QR_VERTEXCOMP_INDICES);
		const bool hitFlag = indexOffset < 0
			? QR_MathUtil::SegmentHitsMesh(aStart, end, &palette[0], geometry.myVertices, stride, geometry.myIndices,
				  geometry.myIndexCount, aHitOut, aNormalOut)
			: QR_MathUtil::SegmentHitsSkinnedMesh(aStart, end, palette.data(), s32(palette.size()), geometry.myVertices,
				  stride, indexOffset, geometry.myIndices, geometry.myIndexCount, aHitOut, aNormalOut);
		if (hitFlag)
			return true;
	}
	return false;
}
