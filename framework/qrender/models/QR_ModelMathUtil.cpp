/*
 * Shifts a template by adding the offset to its stored vertex positions and its bounding centre.
 * It walks the bones, passes over meshes already handled and edits the rest in place.
 */
#include "QR_ModelMathUtil.h"

#include "QC_Debug.h"
#include "QR_Mesh.h"
#include "QR_TemplateObject.h"
#include "QR_VertexFormat.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Its error lines name the operation, not the helper that found the fault.
#define QR_OFFSET_ERROR(...) \
	::QC_Debug::InternalPosTracer(::QC_Debug::KIND_ERROR, __FILE__, "QR_MathUtil::OffsetMeshVerts", __LINE__)(__VA_ARGS__)

bool QR_MathUtil::OffsetMeshVerts(const QC_Vector3f& anOffset, QR_TemplateObject* aTemplate)
{
	std::vector<QR_Mesh*> done;
	for (u32 b = 0; b < aTemplate->myBoneCount; ++b)
	{
		const QR_TemplateBone& bone = aTemplate->myBones[b];
		QR_Mesh* mesh = bone.myMesh;
		if (!mesh || std::find(done.begin(), done.end(), mesh) != done.end())
			continue;
		// Recorded before the checks, so a shared mesh is moved or reported once. Without the
		// list, an offset of 5 would move a mesh on two bones by 10. The first bone that uses a
		// mesh decides the bone group test.
		done.push_back(mesh);
		if (bone.myBoneGroup != -1 || (mesh->myVertexFormat & QR_VERTEXFLAG_INDICES))
		{
			QR_OFFSET_ERROR("TECHTEAM: OffsetMeshVerts in skinned mesh, will not offset.");
			continue;
		}
		if (!(mesh->myVertexFormat & QR_VERTEXFLAG_XYZ))
		{
			QR_OFFSET_ERROR("TECHTEAM: OffsetMeshVerts, no position data to offset.");
			continue;
		}
		u8* vertices = const_cast<u8*>(QR_Mesh::GetVertexData(mesh));
		if (!vertices)
		{
			QR_OFFSET_ERROR("TECHTEAM: OffsetMeshVerts called and myVerts==NULL. Mesh: %s", mesh->myName);
			continue;
		}
		for (u32 v = 0; v < mesh->myVertexCount; ++v)
		{
			f32 position[3];
			u8* at = vertices + size_t(v) * mesh->myVertexSize;
			std::memcpy(position, at, sizeof(position));
			position[0] += anOffset.x;
			position[1] += anOffset.y;
			position[2] += anOffset.z;
			std::memcpy(at, position, sizeof(position));
		}
	}
	// Moved once per call, even when some meshes were left alone above.
	aTemplate->myBoundCentre[0] += anOffset.x;
	aTemplate->myBoundCentre[1] += anOffset.y;
	aTemplate->myBoundCentre[2] += anOffset.z;
	return true;
}
