// The mesh operations of the generated shaders: shared buffer groups, their
// device buffers and fills, drawing a mesh's level of detail, per-draw
// constants and position read-back.
#include "QR_D3DVS_Normalmap.h"

#include "QC_Debug.h"
#include "QR_Mesh.h"
#include "QR_MeshPacking.h"
#include "QR_ObjectLightInputs.h"
#include "QR_Surface.h"
#include "QR_View.h"

#include <algorithm>
#include <cstring>

namespace
{
	// The same count has to go to the packer and into the layout word; otherwise AddMesh could
	// take a packed copy for current although it was made with another count.
	s32 PrivRegistersPerBone(const QR_Mesh* aMesh)
	{
		return (aMesh->myLayerData.myStateFlags & QR_MESHLAYERS_BONE_COLOR) ? 4 : 3;
	}

	// Vertices the group's buffer spans: the end of its last placed mesh.
	s32 PrivGroupVertices(const QR_MeshBufferGroup& aGroup)
	{
		// A maximum rather than a sum, so that any space between placed meshes is counted: 100
		// vertices at 0 and 50 at 300 give 350. An empty group gives 0.
		s32 vertices = 0;
		for (const QR_Mesh* mesh : aGroup.myMeshes)
			vertices = std::max(vertices, s32(mesh->myBaseVertex + mesh->myVertexCount));
		return vertices;
	}
}

const QR_VertexShaderKey* QR_D3DVS_NormalMesh::GetMeshKey(const QR_Mesh* aMesh)
{
	return &aMesh->myKey;
}

// The sizes, the byte limit, the packing and the layout word are the parts QR_D3DVS_Normalmap
// defines anew; grouping, filling and drawing are written once, in terms of them.
s32 QR_D3DVS_NormalMesh::GetPackedVertexSize(const QR_Mesh* aMesh) const
{
	return QR_GetPackedVertexSize(aMesh->myKey, aMesh->myVertexFormat);
}

s32 QR_D3DVS_NormalMesh::GetGroupByteLimit() const
{
	return QR_NORMALMESH_GROUP_BYTES;
}

void QR_D3DVS_NormalMesh::PackVertices(const QR_Mesh* aMesh, const u8* aVertices, s32 aCount, u8* anOut) const
{
	QR_PackNormalMeshVertices(aMesh->myKey, aMesh->myVertexFormat, aVertices, aCount, PrivRegistersPerBone(aMesh),
		QR_VertexShaderSettings::ourSettings.myUByte4Flag, anOut);
}

u32 QR_D3DVS_NormalMesh::GetPackedLayout(const QR_Mesh* aMesh) const
{
	return QR_GetPackedLayoutWord(aMesh->myKey, GetPackedVertexSize(aMesh), PrivRegistersPerBone(aMesh),
		QR_VertexShaderSettings::ourSettings.myUByte4Flag);
}

s32 QR_D3DVS_Normalmap::GetPackedVertexSize(const QR_Mesh* aMesh) const
{
	return QR_GetNormalmapPackedVertexSize(aMesh->myKey, aMesh->myVertexFormat);
}

s32 QR_D3DVS_Normalmap::GetGroupByteLimit() const
{
	return QR_NORMALMAP_GROUP_BYTES;
}

void QR_D3DVS_Normalmap::PackVertices(const QR_Mesh* aMesh, const u8* aVertices, s32 aCount, u8* anOut) const
{
	const QR_VertexShaderSettings& settings = QR_VertexShaderSettings::ourSettings;
	QR_PackNormalmapVertices(aMesh->myKey, aMesh->myVertexFormat, aVertices, aCount, 3, settings.myHLSLFlag,
		settings.myUByte4Flag, anOut);
}

u32 QR_D3DVS_Normalmap::GetPackedLayout(const QR_Mesh* aMesh) const
{
	// The HLSL programs take bone numbers: a multiplier of 1.
	const QR_VertexShaderSettings& settings = QR_VertexShaderSettings::ourSettings;
	return QR_GetPackedLayoutWord(aMesh->myKey, GetPackedVertexSize(aMesh), settings.myHLSLFlag ? 1 : 3,
		settings.myUByte4Flag);
}

s32 QR_D3DVS_NormalMesh::PrivGroupBytes(const QR_MeshBufferGroup& aGroup) const
{
	// Counts the packed vertices of the meshes only, neither indices nor space between meshes. The
	// result is used both for the group's byte limit and for the allocation check.
	s32 bytes = 0;
	for (const QR_Mesh* mesh : aGroup.myMeshes)
		bytes += s32(mesh->myVertexCount) * GetPackedVertexSize(mesh);
	return bytes;
}

// Places the mesh in a group but creates no buffers; PrivCreateGroupBuffers does that on the first
// draw or in Reload. Returns false for a mesh with too many vertices or with a stale packed copy
// that cannot be rebuilt. Each path out after EnterDeviceLock has to leave the lock.
bool QR_D3DVS_NormalMesh::AddMesh(QR_Mesh* aMesh)
{
	if (aMesh->myVertexCount > u32(QR_GROUP_MAX_VERTICES))
	{
		QC_LOG("Mesh %s has %u vertices: 16-bit indices address at most %d", aMesh->myName, aMesh->myVertexCount,
			QR_GROUP_MAX_VERTICES);
		return false;
	}
	QR_Render::EnterDeviceLock();
	// A mesh prepared again leaves its old place first.
	if (aMesh->myBufferGroup)
		QR_MeshBufferGroup::RemoveMesh(aMesh->myBufferGroup, aMesh);
	// A packed copy made for another key (the wind flag, say, changed over a
	// device reset) would fill the buffer in the old layout: the vertex data
	// are read back and packed again, or the mesh is refused.
	if (aMesh->myDeviceVertexData && aMesh->myDeviceVertexLayout != GetPackedLayout(aMesh)
		&& !QR_Mesh::GetVertexData(aMesh))
	{
		QC_LOG("Mesh %s: its packed vertices no longer fit its key and its vertex data cannot be read back",
			aMesh->myName);
		QR_Render::LeaveDeviceLock();
		return false;
	}
	const s32 meshBytes = s32(aMesh->myVertexCount) * GetPackedVertexSize(aMesh);
	QR_D3DVS_MeshGroup* found = nullptr;
	// First fit: the first group that takes the mesh is used, even if a later one would be fuller.
	// A group that has lost all its meshes stays in the list and is offered again.
	for (QR_D3DVS_MeshGroup* record : myGroups)
	{
		const QR_MeshBufferGroup& group = *record->myGroup;
		const s32 count = group.myMeshes.Count();
		// Meshes of one entry share a format; meshes without an entry are
		// grouped by format, so that one stride serves the group.
		const bool sameEntryFlag = count > 0 && group.myMeshes[0]->myCompiledEntry == aMesh->myCompiledEntry
			&& group.myMeshes[0]->myVertexFormat == aMesh->myVertexFormat;
		if (QR_MeshFitsGroup(count, sameEntryFlag, PrivGroupBytes(group), PrivGroupVertices(group), meshBytes,
				s32(aMesh->myVertexCount),
				GetGroupByteLimit()))
		{
			found = record;
			break;
		}
	}
	if (!found)
	{
		// The record keeps the shader because the fill functions are static and get only the
		// record; PrivFillVertices needs the shader to pack in the right layout.
		found = new QR_D3DVS_MeshGroup;
		found->myShader = this;
		found->myGroup = new QR_MeshBufferGroup;
		myGroups.push_back(found);
	}
	QR_MeshBufferGroup::AddMesh(found->myGroup, aMesh);
	QR_Render::LeaveDeviceLock();
	return true;
}

// Writes the mesh's packed vertices to anOut, which must have room for the vertex count times the
// packed size. An existing packed copy is used as it is, so its layout must already have been
// checked, as AddMesh does. Returns false when there is no vertex data to pack.
bool QR_D3DVS_NormalMesh::PrivWriteMeshVertices(QR_Mesh* aMesh, u8* anOut)
{
	const s32 packedSize = GetPackedVertexSize(aMesh);
	const size_t packedBytes = size_t(aMesh->myVertexCount) * size_t(packedSize);
	if (aMesh->myDeviceVertexData)
	{
		std::memcpy(anOut, aMesh->myDeviceVertexData, packedBytes);
		return true;
	}
	const u8* vertices = QR_Mesh::GetVertexData(aMesh);
	if (!vertices)
		return false;
	// Packs straight into the buffer and keeps the source data. Meshes flagged for read-back
	// always go this way, so their unpacked vertices are not given up below.
	if (!QR_VertexShaderSettings::ourSettings.myKeepPackedCopiesFlag || (aMesh->myFlags & QR_MESHFLAG_READ_BACK))
	{
		PackVertices(aMesh, vertices, s32(aMesh->myVertexCount), anOut);
		return true;
	}
	// From here the packed copy replaces the source data, and later fills just copy it. It is
	// packed in system memory first and then copied out, since the copy has to outlive the lock on
	// the buffer.
	aMesh->myDeviceVertexData = new u8[packedBytes];
	aMesh->myDeviceVertexBytes = u32(packedBytes);
	// AddMesh compares this word with the current layout to notice a copy packed under another key
	// or other settings.
	aMesh->myDeviceVertexLayout = GetPackedLayout(aMesh);
	PackVertices(aMesh, vertices, s32(aMesh->myVertexCount), aMesh->myDeviceVertexData);
	delete[] aMesh->myVertexData;
	aMesh->myVertexData = nullptr;
	// The difference is negative when packing saves memory: 1000 vertices going from 48 to 28
	// bytes give 28000 - 48000 = -20000. The 64-bit signed casts keep that sign.
	QR_Mesh::AddMeshMemory(s64(packedBytes) - s64(aMesh->myVertexCount) * aMesh->myVertexSize);
	std::memcpy(anOut, aMesh->myDeviceVertexData, packedBytes);
	return true;
}

bool QR_D3DVS_NormalMesh::PrivFillIndices(void* aGroup)
{
	QR_MeshBufferGroup& group = *static_cast<QR_D3DVS_MeshGroup*>(aGroup)->myGroup;
	QR_Render* renderer = QR_Render::ourRenderer;
	u16* indices = nullptr;
	if (!renderer || !group.myIndexBuffer
		|| !renderer->LockIndexBuffer(group.myIndexBuffer, &indices, 0, s32(group.myIndexCount)))
		return false;
	// Mesh indices count from the mesh's own first vertex and are moved to its place in the group:
	// index 5 of a mesh based at vertex 1200 is stored as 1205. The sum must fit 16 bits, which is
	// why the group's vertex span is limited and not just the single mesh.
	for (const QR_Mesh* mesh : group.myMeshes)
		for (u32 i = 0; i < mesh->myIndexCount; ++i)
			indices[mesh->myFirstIndex + i] = u16(mesh->myIndexData[i] + mesh->myBaseVertex);
	renderer->UnlockIndexBuffer(group.myIndexBuffer);
	return true;
}

bool QR_D3DVS_NormalMesh::PrivFillVertices(void* aGroup)
{
	QR_D3DVS_MeshGroup& record = *static_cast<QR_D3DVS_MeshGroup*>(aGroup);
	QR_MeshBufferGroup& group = *record.myGroup;
	QR_Render* renderer = QR_Render::ourRenderer;
	if (!renderer || !group.myVertexBuffer || group.myMeshes.Count() == 0)
		return false;
	// The stride is that of the buffer, taken from the group's first mesh at creation, while each
	// mesh writes by its own packed size. The two must agree, or meshes would overlap or be read
	// out of step.
	const s32 stride = group.myVertexBuffer->myStride;
	const s32 vertexCount = PrivGroupVertices(group);
	void* pointer = nullptr;
	if (!renderer->LockVertexBuffer(group.myVertexBuffer, &pointer, 0, vertexCount, false))
		return false;
	bool resultFlag = true;
	for (QR_Mesh* mesh : group.myMeshes)
	{
		if (!record.myShader->PrivWriteMeshVertices(mesh, static_cast<u8*>(pointer) + size_t(mesh->myBaseVertex) * size_t(stride)))
		{
			QC_LOG("No vertex data to fill the buffer of mesh %s", mesh->myName);
			resultFlag = false;
			// A failure still goes through the unlock below; the buffer is then only partly
			// filled, and PrivCreateGroupBuffers drops it.
			break;
		}
	}
	renderer->UnlockVertexBuffer(group.myVertexBuffer);
	return resultFlag;
}

// Gives the group both buffers or none. Returns true at once when both exist and false for a group
// without meshes, which has no stride to take.
bool QR_D3DVS_NormalMesh::PrivCreateGroupBuffers(QR_D3DVS_MeshGroup& aGroup)
{
	QR_MeshBufferGroup& group = *aGroup.myGroup;
	QR_Render* renderer = QR_Render::ourRenderer;
	if (!renderer || group.myMeshes.Count() == 0)
		return false;
	if (group.myVertexBuffer && group.myIndexBuffer)
		return true;
	const s32 stride = GetPackedVertexSize(group.myMeshes[0]);
	const s32 bytes = PrivGroupBytes(group);
	// Indices are 16 bits wide, hence two bytes each.
	if (!renderer->CanAllocateBuffers(bytes, s32(group.myIndexCount) * 2))
		return false;
	bool resultFlag = false;
	// The renderer receives the fill function together with the address of the record, so the
	// record must stay alive and in place while the buffer can be refilled. myGroups stores
	// pointers, so growing it does not move a record.
	if (!group.myIndexBuffer)
		group.myIndexBuffer = renderer->CreateIndexBuffer(s32(group.myIndexCount), true, &PrivFillIndices, &aGroup);
	if (group.myIndexBuffer && PrivFillIndices(&aGroup))
	{
		if (!group.myVertexBuffer)
			group.myVertexBuffer = renderer->CreateVertexBuffer(stride, PrivGroupVertices(group), true, &PrivFillVertices, &aGroup);
		resultFlag = group.myVertexBuffer && PrivFillVertices(&aGroup);
	}
	// With one buffer missing or badly filled both are released and cleared, so that the next draw
	// starts over instead of using half a group.
	if (!resultFlag)
	{
		if (group.myVertexBuffer)
			renderer->ReleaseVertexBuffer(group.myVertexBuffer);
		if (group.myIndexBuffer)
			renderer->ReleaseIndexBuffer(group.myIndexBuffer);
		group.myVertexBuffer = nullptr;
		group.myIndexBuffer = nullptr;
	}
	return resultFlag;
}

// Draws a mesh that has no group by copying its range into the renderer's dynamic buffers. The
// vertices go in unpacked, in the mesh's own vertex size, so a mesh whose source data was replaced
// by a packed copy cannot be drawn this way and gives false.
bool QR_D3DVS_NormalMesh::DrawFromDynamicBuffers(QR_Render& aRender, const QR_Mesh* aMesh, const QR_MeshDrawRange& aRange)
{
	if (!aMesh->myVertexData || !aMesh->myIndexData)
		return false;
	void* vertices = nullptr;
	u16* indices = nullptr;
	s32 baseVertex = 0;
	if (!aRender.DrawWithBaseIndex(s32(aMesh->myVertexSize), &vertices, s32(aRange.myVertexCount), &indices,
			s32(aRange.myIndexCount), &baseVertex))
		return false;
	std::memcpy(vertices, aMesh->myVertexData + size_t(aRange.myFirstVertex) * aMesh->myVertexSize,
		size_t(aRange.myVertexCount) * aMesh->myVertexSize);
	// Only the range's vertices were copied, so indices are made relative to its first vertex and
	// then moved to where the copy landed: index 130 with first vertex 100 and base 40 becomes 70.
	for (u32 i = 0; i < aRange.myIndexCount; ++i)
		indices[i] = u16(aMesh->myIndexData[aRange.myFirstIndex + i] - aRange.myFirstVertex + u32(baseVertex));
	aRender.DrawIndexedBuffers(s32(aMesh->myPrimitiveType), s32(aRange.myVertexCount), aRange.myPrimitiveCount);
	return true;
}

bool QR_D3DVS_NormalMesh::DrawMesh(QR_Mesh* aMesh, f32 aDistance, u32 aRandom)
{
	QR_Render* renderer = QR_Render::ourRenderer;
	QR_MeshDrawRange range;
	if (!renderer || !QR_Mesh::GetDrawRange(aMesh, aDistance, aRandom, range))
		return false;
	QR_MeshBufferGroup* group = aMesh->myBufferGroup;
	if (!group)
		return DrawFromDynamicBuffers(*renderer, aMesh, range);
	// Buffers are missing before the first draw and after Unload, and are made here on demand. The
	// search is needed because the mesh knows only its group, while creation takes the record; a
	// group that belongs to another shader is not found, and the draw fails.
	if (!group->myVertexBuffer || !group->myIndexBuffer)
	{
		auto found = std::find_if(myGroups.begin(), myGroups.end(),
			[group](const QR_D3DVS_MeshGroup* aRecord) { return aRecord->myGroup == group; });
		if (found == myGroups.end() || !PrivCreateGroupBuffers(**found))
			return false;
	}
	QR_VertexBuffer* streams[1] = {group->myVertexBuffer};
	// The stored indices already include the mesh's base vertex, so the first vertex passed here
	// is a position in the whole buffer too: base 1200 and range start 100 give 1300.
	renderer->DrawIndexedVertexBufferRange(streams, group->myIndexBuffer, s32(aMesh->myPrimitiveType),
		s32(aMesh->myBaseVertex + range.myFirstVertex), s32(range.myVertexCount),
		s32(aMesh->myFirstIndex + range.myFirstIndex), range.myPrimitiveCount);
	return true;
}

void QR_D3DVS_NormalMesh::GetVertexPosition(const QR_Mesh* aMesh, s32 anIndex, f32 aPositionOut[3])
{
	// The packed copy is asked first because the source data is deleted when such a copy is made.
	if (aMesh->myDeviceVertexData)
	{
		QR_GetPackedVertexPosition(aMesh->myKey, aMesh->myDeviceVertexData, GetPackedVertexSize(aMesh), anIndex,
			aPositionOut);
		return;
	}
	if (aMesh->myVertexData)
	{
		// Twelve bytes are three floats: an unpacked vertex must begin with its position.
		std::memcpy(aPositionOut, aMesh->myVertexData + size_t(anIndex) * aMesh->myVertexSize, 12);
		return;
	}
	aPositionOut[0] = aPositionOut[1] = aPositionOut[2] = 0.0f;
}

// Gives up device objects only: groups, mesh placement and packed copies stay, so Reload can build
// the same buffers again. The pointers are cleared even without a renderer, since a pointer left
// behind would make PrivCreateGroupBuffers believe that buffer exists.
void QR_D3DVS_NormalMesh::Unload()
{
	QR_Render::EnterDeviceLock();
	for (QR_VertexShaderEntry* entry : myEntries)
		entry->myData->Unload();
	QR_Render* renderer = QR_Render::ourRenderer;
	for (QR_D3DVS_MeshGroup* record : myGroups)
	{
		QR_MeshBufferGroup& group = *record->myGroup;
		if (renderer && group.myVertexBuffer)
			renderer->ReleaseVertexBuffer(group.myVertexBuffer);
		if (renderer && group.myIndexBuffer)
			renderer->ReleaseIndexBuffer(group.myIndexBuffer);
		group.myVertexBuffer = nullptr;
		group.myIndexBuffer = nullptr;
	}
	QR_Render::LeaveDeviceLock();
}

// Rebuilds the shader variants first and then the group buffers, stopping at the first failure.
// The device lock is taken before the resource lock and left after it. InvalidateState takes the
// device lock again inside, so the lock must allow nested entry by the same thread.
bool QR_D3DVS_NormalMesh::Reload()
{
	QR_Render::EnterDeviceLock();
	QR_Render::EnterResourceLock();
	InvalidateState();
	bool resultFlag = true;
	for (QR_VertexShaderEntry* entry : myEntries)
	{
		if (!entry->myData->CreateVariants())
		{
			resultFlag = false;
			break;
		}
	}
	for (QR_D3DVS_MeshGroup* record : myGroups)
	{
		if (!resultFlag)
			break;
		// Empty groups are skipped, because PrivCreateGroupBuffers returns false for them and
		// would fail the whole reload.
		if (record->myGroup->myMeshes.Count() > 0)
			resultFlag = PrivCreateGroupBuffers(*record);
	}
	QR_Render::LeaveResourceLock();
	QR_Render::LeaveDeviceLock();
	return resultFlag;
}

void QR_D3DVS_NormalMesh::InvalidateState()
{
	QR_Render::EnterDeviceLock();
	myConstants.Invalidate();
	// Without a current entry SetConstants returns false, so an entry has to be selected again
	// before constants can be set.
	myCurrentEntry = nullptr;
	QR_Render::LeaveDeviceLock();
}

void QR_D3DVS_NormalMesh::UseWorldSpaceInputs(QR_VertexShader* aShader)
{
	auto* generated = dynamic_cast<QR_D3DVS_NormalMesh*>(aShader);
	const QR_View* view = QR_View::ourCurrentView;
	if (!generated || !view)
		return;
	QR_NormalMeshConstantInputs& inputs = generated->myConstantInputs;
	// Copies: the shader keeps its inputs after the view is gone (the GUI
	// drawer's model view goes with the drawer), and a later draw without
	// an object reads them again.
	static QC_Matrix44 ourWorldSpaceView;
	// Both matrices are shared by all generated shaders, and the inputs hold pointers to them: a
	// call for one shader also changes what the others see if they were set up here before.
	static QC_Matrix44 ourWorldSpaceProjection;
	ourWorldSpaceView = view->myViewMatrix;
	ourWorldSpaceProjection = QR_View::ourCurrentProjection ? *QR_View::ourCurrentProjection : view->myCamera.myRenderProjection;
	inputs.myObjectToEye = &ourWorldSpaceView.m[0][0];
	inputs.myProjection = &ourWorldSpaceProjection.m[0][0];
	// No bones: draws that use these inputs are rigid.
	inputs.myBones = nullptr;
	inputs.myBoneColors = nullptr;
	inputs.myBoneCount = 0;
	std::memcpy(inputs.myCameraToWorld, &view->myCamera.myWorldMatrix.m[0][0], sizeof(inputs.myCameraToWorld));
	inputs.myFogStart = view->myFogStart;
	inputs.myFogEnd = view->myFogEnd;
	inputs.myFogMinimum = view->myFogMinimum;
	inputs.myFogExponent = view->myFogExponent;
}

// Collects the object's light, texture and wind inputs, lets Build choose the variant and the
// register range, then sets the shader and sends the range. Needs a current entry.
bool QR_D3DVS_NormalMesh::SetConstants(const QR_DrawObjectRecord* anObject)
{
	QR_Render* renderer = QR_Render::ourRenderer;
	if (!myCurrentEntry || !renderer)
		return false;
	QR_SetObjectLightInputs(myConstantInputs, anObject, myObjectLights);
	QR_SetTextureSetInputs(myConstantInputs, anObject, &myCurrentEntry->myData->myKey, myTextureSetRows);
	QR_SetObjectWindInputs(myConstantInputs, anObject, ourWindReference);
	s32 variant = 0;
	s32 first = 0;
	s32 end = 0;
	if (!myConstants.Build(*myCurrentEntry->myData, myConstantInputs,
			QR_VertexShaderSettings::ourSettings.myConstantRegisters, variant, first, end))
		return false;
	if (!SetDeviceShader(variant))
	{
		// What Build cached was not sent.
		myConstants.Invalidate();
		return false;
	}
	// The range excludes its end: first 4 and end 10 send six registers.
	renderer->SetVertexShaderConstants(first, myConstants.GetRegister(first), end - first);
	CommitConstants();
	return true;
}

// This class has a constant cache of its own beside the base's; both must be dropped, or values
// the device no longer holds would pass as sent.
void QR_D3DVS_Normalmap::InvalidateState()
{
	QR_D3DVS_NormalMesh::InvalidateState();
	myNormalmapConstants.Invalidate();
}

bool QR_D3DVS_Normalmap::SetConstants(const QR_DrawObjectRecord* anObject)
{
	QR_Render* renderer = QR_Render::ourRenderer;
	if (!myCurrentEntry || !renderer)
		return false;
	QR_SetObjectLightInputs(myConstantInputs, anObject, myObjectLights);
	const QR_View* view = QR_View::ourCurrentView;
	QR_SetNormalmapPassInputs(myConstantInputs, anObject, QR_View::ourShaderLight, view ? view->myFillLight : nullptr,
		myProjectorRows);
	QR_SetTextureSetInputs(myConstantInputs, anObject, nullptr, myTextureSetRows);
	QR_SetObjectWindInputs(myConstantInputs, anObject, ourWindReference);
	s32 variant = 0;
	// The cast is unchecked: each entry of this shader must hold a
	// QR_D3DVS_NM_CompiledVertexShader.
	const auto& record = static_cast<const QR_D3DVS_NM_CompiledVertexShader&>(*myCurrentEntry->myData);
	// Unlike the base's Build, Upload gets the renderer and sends the constants itself, so only
	// the shader remains to be set.
	if (!myNormalmapConstants.Upload(*renderer, record, myConstantInputs,
			QR_VertexShaderSettings::ourSettings.myConstantRegisters, variant))
		return false;
	return SetDeviceShader(variant);
}

// Without a mesh the answer is a flat limit by shader version, 27 below 2.0 and 75 from there on.
// With one it depends on the key and on whether the surface takes projected lights; a mesh without
// a surface counts as taking none.
s32 QR_D3DVS_Normalmap::GetMaxBones(const QR_Mesh* aMesh)
{
	const QR_VertexShaderKey* key = aMesh ? GetMeshKey(aMesh) : nullptr;
	if (!key)
		return QR_VertexShaderSettings::ourSettings.myVersion < QR_VertexShaderSettings::VERSION_2_0 ? 27 : 75;
	return GetMaxBonesForKey(*key, aMesh->mySurface && aMesh->mySurface->myProjectedLightsFlag);
}
