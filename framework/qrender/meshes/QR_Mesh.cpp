// QR_Mesh: the name table and the list of all meshes, creation, release and
// destruction, copy, preparation through the vertex shader, release and
// reload around a device reset, vertex read-back and dropping the finest
// level of detail.
#include "QR_Mesh.h"

#include "QC_Ascii.h"
#include "QC_Debug.h"
#include "QC_HashMap.h"
#include "QC_Memory.h"
#include "QR_Render.h"
#include "QR_SplinePath.h"
#include "QR_Surface.h"
#include "QR_VertexFormat.h"

#include <cstring>

namespace
{
	// Guarded by the resource lock.
	QR_Mesh* ourFirstMesh = nullptr;
	// Counts the meshes in being, whether or not they are in the name table.
	s32 ourMeshCount = 0;
	s64 ourMeshMemory = 0;
	// Runs from 0 to 255 and then starts again, so a serial does not identify a mesh on its own.
	u32 ourNextSerial = 0;

	// Built on first use, so it does not depend on the order in which static objects are set up.
	// Entries are made under a mesh's own myName, and the code here drops an entry before that
	// string is freed or replaced.
	QC_HashMap<const char*, QR_Mesh*>& PrivTable()
	{
		static QC_HashMap<const char*, QR_Mesh*> ourTable;
		return ourTable;
	}

	// The texture-layer animation paths a mesh owns, in both slot arrays.
	template <typename Visit>
	void PrivForEachLayerPath(QR_MeshLayerData& aData, Visit aVisit)
	{
		// Slots are handed over by reference, so a visitor can replace or clear the pointer in
		// place.
		for (s32 p = 0; p < QR_MeshLayerData::PATH_SLOTS; ++p)
		{
			aVisit(aData.myPaths[p]);
			aVisit(aData.myFurtherPaths[p]);
		}
	}

	void PrivFreeLayerPaths(QR_MeshLayerData& aData)
	{
		PrivForEachLayerPath(aData, [](QR_SplinePath*& aPath) {
			if (!aPath)
				return;
			// The keys are freed through the path itself before it goes, and the slot is cleared
			// so that a second pass finds nothing to delete.
			aPath->FreeKeys();
			delete aPath;
			aPath = nullptr;
		});
	}

	// After a copy of the layer data: each path present becomes the copy's
	// own clone.
	void PrivCloneLayerPaths(QR_MeshLayerData& aData)
	{
		PrivForEachLayerPath(aData, [](QR_SplinePath*& aPath) {
			if (!aPath)
				return;
			// At this point the slot still holds the source's path. It is overwritten and not
			// deleted, because the source goes on owning it.
			QR_SplinePath* clone = new QR_SplinePath();
			clone->Clone(*aPath);
			aPath = clone;
		});
	}

	// The lower-cased name, cut to QR_Mesh::MAX_NAME_LENGTH characters.
	void PrivLowerName(const char* aName, char (&aNameOut)[QR_Mesh::MAX_NAME_LENGTH + 1])
	{
		// A null name gives an empty string. Names that differ only in case, or only past the
		// length limit, become the same name and so compete for one table entry.
		s32 length = 0;
		for (; aName && aName[length] && length < QR_Mesh::MAX_NAME_LENGTH; ++length)
			aNameOut[length] = QC_LowerAscii(aName[length]);
		aNameOut[length] = 0;
	}

	// The table's mesh of that name, or null (resource lock held).
	QR_Mesh* PrivFind(const char* aLowerName)
	{
		QR_Mesh* mesh = nullptr;
		if (!PrivTable().Find(aLowerName, mesh))
			return nullptr;
		return mesh;
	}

	// Drops the table entry of the mesh's name when it is this mesh's
	// (resource lock held).
	void PrivRemoveFromTable(QR_Mesh* aMesh)
	{
		// Another mesh may hold the entry for this name, since Create lists a mesh without
		// entering it and Prepare enters only the first of a name. Removing by name alone could
		// drop that other mesh.
		if (aMesh->myName && PrivFind(aMesh->myName) == aMesh)
			(void)PrivTable().RemoveKey(aMesh->myName);
	}

	// The bytes of vertex and index data a mesh holds in memory (its
	// device-format copy is counted on its own).
	s64 PrivDataBytes(const QR_Mesh* aMesh)
	{
		// 100 vertices of 32 bytes and 300 indices give 3200 + 600 = 3800. An array that is not in
		// memory counts nothing, even though its count stays set.
		return (aMesh->myVertexData ? s64(aMesh->myVertexCount) * aMesh->myVertexSize : 0)
			+ (aMesh->myIndexData ? s64(aMesh->myIndexCount) * s64(sizeof(u16)) : 0);
	}

	void PrivFreeLods(QR_Mesh* aMesh)
	{
		for (u32 l = 0; l < aMesh->myLodCount; ++l)
			delete[] aMesh->myLods[l].mySubRanges;
		delete[] aMesh->myLods;
		aMesh->myLods = nullptr;
		aMesh->myLodCount = 0;
	}

	// Walks myLodCount masks, so it has to run before PrivFreeLods sets that count to zero;
	// otherwise the single masks would leak.
	void PrivFreeBoneMasks(QR_Mesh* aMesh)
	{
		if (aMesh->myBoneMasks)
		{
			for (u32 l = 0; l < aMesh->myLodCount; ++l)
				delete[] aMesh->myBoneMasks[l];
			delete[] aMesh->myBoneMasks;
		}
		aMesh->myBoneMasks = nullptr;
		aMesh->myBoneMaskLength = 0;
	}

	// The entry is given back through the shader that made it, so this has to run before the mesh
	// lets go of its shader.
	void PrivReleaseCompiledEntry(QR_Mesh* aMesh)
	{
		if (aMesh->myCompiledEntry && aMesh->myVertexShader)
			aMesh->myVertexShader->ReleaseCompiledShader(aMesh->myCompiledEntry);
		aMesh->myCompiledEntry = nullptr;
	}

	template <typename T>
	T* PrivCopyArray(const T* aSource, u32 aCount)
	{
		if (!aSource || aCount == 0)
			return nullptr;
		// The copy is bytewise, so pointers inside the elements still point to the source's data
		// until the caller replaces them.
		T* copy = new T[aCount];
		std::memcpy(copy, aSource, sizeof(T) * aCount);
		return copy;
	}

	// Any scroll or rotation, a value above zero, or a path in either slot makes the layer
	// animated. Negative values do not count.
	bool PrivLayerIsAnimated(const QR_MeshLayerData& aData, s32 aLayer)
	{
		const QR_MeshLayerAnimation& layer = aData.myLayers[aLayer];
		if (layer.myScrollU != 0.0f || layer.myScrollV != 0.0f || layer.myRotationSpeed != 0.0f)
			return true;
		for (f32 value : layer.myValues)
			if (value > 0.0f)
				return true;
		return aData.myPaths[aLayer] || aData.myFurtherPaths[aLayer];
	}

	// Every vertex's first blend weight is at least 0.9 (vertex data in memory,
	// a format with weights).
	bool PrivAllVerticesOnOneBone(const QR_Mesh* aMesh)
	{
		const s32 offset = QR_GetVertexComponentOffset(aMesh->myVertexFormat, QR_VERTEXCOMP_WEIGHT1);
		if (!aMesh->myVertexData || offset < 0)
			return false;
		for (u32 v = 0; v < aMesh->myVertexCount; ++v)
		{
			f32 weight;
			std::memcpy(&weight, aMesh->myVertexData + size_t(v) * aMesh->myVertexSize + size_t(offset), sizeof(weight));
			// Written as a negated comparison so that a NaN weight also fails. The copy through
			// memcpy makes no demand on the alignment of the vertex data.
			if (!(weight >= 0.9f))
				return false;
		}
		return true;
	}
}

QR_MeshBufferGroup::QR_MeshBufferGroup()
{
	myMeshes.Init(4, 4);
}

QR_MeshBufferGroup::~QR_MeshBufferGroup()
{
	// Each mesh forgets the group first, or its destructor would later ask a destroyed group to
	// remove it. Layout then runs on an empty list.
	for (QR_Mesh* mesh : myMeshes)
		mesh->myBufferGroup = nullptr;
	myMeshes.Clear();
	Layout(this);
}

QR_Mesh::QR_Mesh()
{
	myKey.myStreamCount = 1;
	// Derived from the default vertex format; code that changes the format has to set the size
	// along with it, as CopyFrom does.
	myVertexSize = u32(QR_GetVertexSize(myVertexFormat));
}

QR_Mesh::~QR_Mesh()
{
	// The order matters: masks go before the levels that count them, and the compiled entry before
	// the shader reference.
	PrivFreeBoneMasks(this);
	if (myBufferGroup)
		QR_MeshBufferGroup::RemoveMesh(myBufferGroup, this);
	PrivReleaseCompiledEntry(this);
	if (myVertexShader)
		myVertexShader->Release();
	myVertexShader = nullptr;

	QR_Render::EnterResourceLock();
	PrivRemoveFromTable(this);
	QR_Render::LeaveResourceLock();

	// What the mesh holds now: its vertex data or their device-format copy
	// (or both, or neither).
	const s64 bytes = PrivDataBytes(this) + s64(myDeviceVertexBytes);
	// The name can go only now, because the table entry was looked up by it. The byte total was
	// likewise taken while the arrays were still there.
	QC_DeleteCString(&myName);
	QC_DeleteCString(&mySourceFile);
	QC_DeleteCString(&myLabel);
	delete[] myVertexData;
	delete[] myIndexData;
	delete[] myDeviceVertexData;
	PrivFreeLods(this);
	PrivFreeLayerPaths(myLayerData);
	if (mySurface)
		QR_Surface::Release(mySurface);

	QR_Render::EnterResourceLock();
	// A mesh without a predecessor moves the list head only if it is the head; one that was never
	// linked must not cut off the list.
	if (myPrevious)
		myPrevious->myNext = myNext;
	else if (ourFirstMesh == this)
		ourFirstMesh = myNext;
	if (myNext)
		myNext->myPrevious = myPrevious;
	--ourMeshCount;
	QR_Render::LeaveResourceLock();
	AddMeshMemory(-bytes);
}

// Returns null when a mesh of that name is already in the table. The new mesh joins the list of
// all meshes at once but the table only at the end of Prepare, so GetMesh cannot find it before
// then.
QR_Mesh* QR_Mesh::Create(const char* aName)
{
	char name[MAX_NAME_LENGTH + 1];
	PrivLowerName(aName, name);
	QR_Mesh* mesh = nullptr;
	QR_Render::EnterResourceLock();
	if (!PrivFind(name))
	{
		mesh = new QR_Mesh;
		QC_CopyCString(&mesh->myName, name);
		mesh->mySerial = ourNextSerial;
		ourNextSerial = (ourNextSerial + 1) & 0xff;
		mesh->myNext = ourFirstMesh;
		if (ourFirstMesh)
			ourFirstMesh->myPrevious = mesh;
		ourFirstMesh = mesh;
		++ourMeshCount;
	}
	QR_Render::LeaveResourceLock();
	return mesh;
}

// Finds only meshes that Prepare has entered in the table. The reference is added under the same
// lock as the search, so the last Release cannot delete the mesh in between; the caller has to
// release it again.
QR_Mesh* QR_Mesh::GetMesh(const char* aName)
{
	char name[MAX_NAME_LENGTH + 1];
	PrivLowerName(aName, name);
	QR_Render::EnterResourceLock();
	QR_Mesh* mesh = PrivFind(name);
	if (mesh)
		mesh->myRefCount.fetch_add(1);
	QR_Render::LeaveResourceLock();
	return mesh;
}

void QR_Mesh::AddRef(QR_Mesh* aMesh)
{
	aMesh->myRefCount.fetch_add(1);
}

void QR_Mesh::Release(QR_Mesh* aMesh)
{
	if (!aMesh)
		return;
	// The device lock comes before the resource lock, as in ReloadAll, ReleaseAll and CopyFrom;
	// taking them the other way round elsewhere could deadlock. The destructor enters the resource
	// lock again while it is held here, so the lock has to allow that.
	QR_Render::EnterDeviceLock();
	QR_Render::EnterResourceLock();
	// fetch_sub returns the count before the subtraction, so 1 means that this was the last
	// reference.
	if (aMesh->myRefCount.fetch_sub(1) == 1)
		delete aMesh;
	QR_Render::LeaveResourceLock();
	QR_Render::LeaveDeviceLock();
}

// Completes the shader key from the mesh, its surface and the settings, then fetches the compiled
// shader and joins the shader's buffers. It can run again on the same mesh, as ReloadAll does.
// Only a missing vertex shader or a refused AddMesh returns false.
bool QR_Mesh::Prepare(QR_Mesh* aMesh)
{
	QR_VertexShader* shader = aMesh->myVertexShader;
	if (!shader)
	{
		QC_LOG("Mesh %s has no vertex shader", aMesh->myName);
		return false;
	}
	QR_VertexShaderKey& key = aMesh->myKey;
	QR_MeshLayerData& layers = aMesh->myLayerData;
	const QR_Render* renderer = QR_Render::ourRenderer;
	const bool lowestLevelFlag = renderer && renderer->mySettings.myMeshPerfSetting == 0;

	aMesh->myNormalMapFlag = std::strstr(shader->GetName(), "NORMAL_MAP") != nullptr;

	for (s32 t = 0; t < QR_MeshLayerData::ANIMATED_LAYERS && u32(t) < key.myTexSourceCount; ++t)
	{
		layers.myLayers[t].myScale = 1.0f;
		if (PrivLayerIsAnimated(layers, t))
		{
			// The bit is set or cleared on every run, so a layer whose animation was taken away
			// also loses its source from constants.
			key.myTexSources[t] |= QR_VSSRC_CONSTANTS;
			layers.myStateFlags |= QR_MESHLAYERS_ANIMATED;
		}
		else
			key.myTexSources[t] &= ~u32(QR_VSSRC_CONSTANTS);
	}

	key.myStreamFormats[0] = aMesh->myVertexFormat;
	if (aMesh->mySurface)
	{
		const QR_SurfaceVertexShaderDesc& desc = aMesh->mySurface->myVertexShaderDesc;
		for (u32 o = 0; o < QR_VSOUT_REGISTER_COUNT; ++o)
		{
			key.myOutputCodes[o] = u32(desc.myOutputs[o]);
			if (key.myOutputCodes[o] == QR_VSOUT_BONECOLOR)
				layers.myStateFlags |= QR_MESHLAYERS_BONE_COLOR;
		}
		// The bits that belong to the surface are cleared first, so options of an earlier surface
		// do not stay in the key.
		key.myFlags = (key.myFlags & ~u32(QR_VSKEY_SURFACE_OWNED)) | u32(desc.myOptionBits);
	}
	key.myFlags |= QR_VSKEY_PACKED_ALLOWED;

	// The weights are looked at once. The tested flag is set whatever the outcome, so later runs
	// keep the first answer even when the vertex data are no longer in memory.
	if (!(aMesh->myFlags & QR_MESHFLAG_ONE_BONE_TESTED))
	{
		if (key.myCompressionMode == 1 && PrivAllVerticesOnOneBone(aMesh))
			aMesh->myFlags |= QR_MESHFLAG_ONE_BONE;
		aMesh->myFlags |= QR_MESHFLAG_ONE_BONE_TESTED;
	}
	if ((lowestLevelFlag || (aMesh->myFlags & QR_MESHFLAG_ONE_BONE)) && !(aMesh->myFlags & QR_MESHFLAG_KEEP_GEOMETRY)
		&& key.myCompressionMode != 2)
	{
		key.myFlags |= QR_VSKEY_ONE_BONE;
		QR_Render::EnterResourceLock();
		++ourOneBoneSkinnedMeshCount;
		QR_Render::LeaveResourceLock();
	}

	u8 outputCodes[QR_VSOUT_REGISTER_COUNT];
	for (u32 o = 0; o < QR_VSOUT_REGISTER_COUNT; ++o)
		outputCodes[o] = u8(key.myOutputCodes[o]);
	shader->PrepareKey(outputCodes, key);

	// Both radius rules come after PrepareKey and read the compression mode as it stands then. A
	// radius of 20 gets fine positions, 100 neither flag, and 200 stays uncompressed if the mode
	// is 1 or 2.
	if (aMesh->myRadius < 25.0f)
		key.myFlags |= QR_VSKEY_FINE_POSITIONS;
	else
		key.myFlags &= ~u32(QR_VSKEY_FINE_POSITIONS);
	if (aMesh->myRadius > 160.0f && (key.myCompressionMode == 1 || key.myCompressionMode == 2))
		key.myFlags |= QR_VSKEY_UNCOMPRESSED;

	if (layers.myLightingValue <= 0.0f)
		layers.myLightingValue = 16.0f;
	// A format without vertex colours cannot feed mode 3, so both modes fall back to 1.
	if (!(aMesh->myVertexFormat & QR_VERTEXFLAG_COLOR))
	{
		if (key.myDiffuseMode == 3)
			key.myDiffuseMode = 1;
		if (key.mySpecularMode == 3)
			key.mySpecularMode = 1;
	}
	if (!renderer || renderer->myVertexShaderVersion < 0x200 || lowestLevelFlag)
		key.myFlags &= ~u32(QR_VSKEY_WIND);

	// The key must be final here, as it selects the compiled shader. The old entry is given back
	// first, so repeated runs do not pile up entries.
	PrivReleaseCompiledEntry(aMesh);
	aMesh->myCompiledEntry = shader->GetCompiledShader(key);
	if (!aMesh->myCompiledEntry)
		QC_ERROR("TECHTEAM: Couldn't create vshader for mesh: %s", aMesh->myName);

	QR_Render::EnterDeviceLock();
	const bool addedFlag = shader->AddMesh(aMesh);
	QR_Render::LeaveDeviceLock();
	if (!addedFlag)
	{
		QC_LOG("AllocMeshBuffers failed for mesh: %s", aMesh->myName);
		return false;
	}

	QR_Render::EnterResourceLock();
	// The first prepared mesh of a name keeps the entry. A second one is prepared all the same but
	// cannot be reached through GetMesh.
	if (aMesh->myName && !PrivFind(aMesh->myName))
		PrivTable().GetOrAdd(aMesh->myName) = aMesh;
	QR_Render::LeaveResourceLock();
	return true;
}

bool QR_Mesh::ReloadAll()
{
	bool resultFlag = true;
	QR_Render::EnterDeviceLock();
	QR_Render::EnterResourceLock();
	// Stops at the first mesh that fails, so those after it in the list stay unprepared.
	for (QR_Mesh* mesh = ourFirstMesh; mesh && resultFlag; mesh = mesh->myNext)
		resultFlag = Prepare(mesh);
	QR_Render::LeaveResourceLock();
	QR_Render::LeaveDeviceLock();
	if (!resultFlag)
		QC_LOG("ReloadAll failed!");
	return resultFlag;
}

// Gives up only the compiled entries and the places in buffer groups. Shader, surface, key and
// data stay with each mesh, which is what lets ReloadAll prepare them again.
void QR_Mesh::ReleaseAll()
{
	QR_Render::EnterDeviceLock();
	QR_Render::EnterResourceLock();
	for (QR_Mesh* mesh = ourFirstMesh; mesh; mesh = mesh->myNext)
	{
		PrivReleaseCompiledEntry(mesh);
		if (mesh->myBufferGroup)
			QR_MeshBufferGroup::RemoveMesh(mesh->myBufferGroup, mesh);
	}
	QR_Render::LeaveResourceLock();
	QR_Render::LeaveDeviceLock();
}

// Returns the mesh's own array, which the caller must not free. Data that are no longer in memory
// are read again from the source file, and null means that there is no file, no reader, or that
// the reading failed.
const u8* QR_Mesh::GetVertexData(QR_Mesh* aMesh)
{
	if (aMesh->myVertexData)
		return aMesh->myVertexData;
	if (!aMesh->mySourceFile)
		return nullptr;
	if (!ourReadBackFunction)
	{
		QC_LOG("No model reader to read mesh %s back from %s", aMesh->myName, aMesh->mySourceFile);
		return nullptr;
	}
	if (!ourReadBackFunction(aMesh, aMesh->mySourceFile, aMesh->myFileVersion, aMesh->myFilePosition))
	{
		QC_LOG("Mesh %s could not be read back from %s", aMesh->myName, aMesh->mySourceFile);
		return nullptr;
	}
	// The device-format copy goes once the plain vertices are back, and its bytes leave the total
	// before the vertex bytes join it.
	FreeDeviceVertexData(aMesh);
	AddMeshMemory(s64(aMesh->myVertexCount) * aMesh->myVertexSize);
	aMesh->myFlags |= QR_MESHFLAG_READ_BACK;
	return aMesh->myVertexData;
}

// Can be called again without effect: the pointer is null by then and the byte count zero, so
// nothing is subtracted twice.
void QR_Mesh::FreeDeviceVertexData(QR_Mesh* aMesh)
{
	delete[] aMesh->myDeviceVertexData;
	aMesh->myDeviceVertexData = nullptr;
	AddMeshMemory(-s64(aMesh->myDeviceVertexBytes));
	aMesh->myDeviceVertexBytes = 0;
	aMesh->myDeviceVertexLayout = 0;
}

void QR_Mesh::CopyFrom(QR_Mesh* aMesh, const QR_Mesh* aSource, const char* aName)
{
	// Copying a mesh onto itself would free the very data that it is about to copy.
	if (aMesh == aSource)
		return;
	char name[MAX_NAME_LENGTH + 1];
	PrivLowerName(aName, name);
	QR_Render::EnterDeviceLock();
	QR_Render::EnterResourceLock();

	// What the mesh held goes; its identity stays.
	if (aMesh->myBufferGroup)
		QR_MeshBufferGroup::RemoveMesh(aMesh->myBufferGroup, aMesh);
	PrivReleaseCompiledEntry(aMesh);
	if (aMesh->myVertexShader)
		aMesh->myVertexShader->Release();
	if (aMesh->mySurface)
		QR_Surface::Release(aMesh->mySurface);
	PrivFreeBoneMasks(aMesh);
	PrivFreeLods(aMesh);
	// Counted before the arrays go. The device-format copy is left out, because
	// FreeDeviceVertexData takes its own bytes off the total.
	const s64 heldBytes = PrivDataBytes(aMesh);
	delete[] aMesh->myVertexData;
	delete[] aMesh->myIndexData;
	FreeDeviceVertexData(aMesh);

	// Only a mesh that held its table entry is entered under the new name, and only if that name
	// is free. The old entry goes before the name string is replaced.
	const bool listedFlag = aMesh->myName && PrivFind(aMesh->myName) == aMesh;
	if (listedFlag)
		PrivRemoveFromTable(aMesh);
	QC_CopyCString(&aMesh->myName, name);
	if (listedFlag && !PrivFind(name))
		PrivTable().GetOrAdd(aMesh->myName) = aMesh;

	QC_CopyCString(&aMesh->mySourceFile, aSource->mySourceFile);
	QC_CopyCString(&aMesh->myLabel, aSource->myLabel);
	aMesh->myKey = aSource->myKey;
	// The mesh's own paths are freed before the assignment overwrites their pointers. Until the
	// cloning that follows, both meshes point to the source's paths.
	PrivFreeLayerPaths(aMesh->myLayerData);
	aMesh->myLayerData = aSource->myLayerData;
	PrivCloneLayerPaths(aMesh->myLayerData);
	aMesh->mySurface = aSource->mySurface;
	if (aMesh->mySurface)
		QR_Surface::AddRef(aMesh->mySurface);
	aMesh->myVertexShader = aSource->myVertexShader;
	if (aMesh->myVertexShader)
		aMesh->myVertexShader->AddRef();
	aMesh->myRadius = aSource->myRadius;
	aMesh->myVertexSize = aSource->myVertexSize;
	aMesh->myVertexCount = aSource->myVertexCount;
	aMesh->myVertexData = PrivCopyArray(aSource->myVertexData, aSource->myVertexCount * aSource->myVertexSize);
	aMesh->myVertexFormat = aSource->myVertexFormat;
	aMesh->myIndexCount = aSource->myIndexCount;
	aMesh->myIndexData = PrivCopyArray(aSource->myIndexData, aSource->myIndexCount);
	aMesh->myPrimitiveType = aSource->myPrimitiveType;
	aMesh->myFlags = aSource->myFlags;
	aMesh->myLodCount = aSource->myLodCount;
	aMesh->myLods = PrivCopyArray(aSource->myLods, aSource->myLodCount);
	// After the bytewise copy the levels still share the source's sub-ranges. Each one gets its
	// own array here, or both meshes would delete the same memory.
	for (u32 l = 0; l < aMesh->myLodCount; ++l)
		aMesh->myLods[l].mySubRanges =
			PrivCopyArray(aSource->myLods[l].mySubRanges, aSource->myLods[l].mySubRangeCount);
	if (aSource->myBoneMasks && aSource->myLodCount > 0)
	{
		aMesh->myBoneMaskLength = aSource->myBoneMaskLength;
		aMesh->myBoneMasks = new u8*[aSource->myLodCount];
		for (u32 l = 0; l < aSource->myLodCount; ++l)
			aMesh->myBoneMasks[l] = PrivCopyArray(aSource->myBoneMasks[l], aSource->myBoneMaskLength);
	}
	aMesh->myNormalMapFlag = aSource->myNormalMapFlag;
	aMesh->myReplacedFlag = aSource->myReplacedFlag;
	aMesh->myFileVersion = aSource->myFileVersion;
	aMesh->myFilePosition = aSource->myFilePosition;
	// The data given up leave the mesh memory, the copies join it.
	AddMeshMemory(PrivDataBytes(aMesh) - heldBytes);

	QR_Render::LeaveResourceLock();
	QR_Render::LeaveDeviceLock();
}

// Cuts level 0 out of the vertex and index arrays and moves the other levels down by one. All
// checks come before the first change, so a false return leaves the mesh as it was.
bool QR_Mesh::DropFinestLevel(QR_Mesh* aMesh)
{
	if ((aMesh->myFlags & QR_MESHFLAG_KEEP_GEOMETRY) || aMesh->myLodCount < 2)
		return false;
	for (u32 l = 0; l < aMesh->myLodCount; ++l)
		if (aMesh->myLods[l].myKind == QR_MESHLOD_SUBRANGES)
			return false;

	// Level 0 must hold the first vertices and indices, every later level and
	// every remaining index must lie after them, or the rebase below would
	// wrap indices and first places.
	const QR_MeshLod& finest = aMesh->myLods[0];
	const u32 droppedVertices = finest.myVertexCount;
	const u32 droppedIndices = finest.myIndexCount;
	bool validFlag = aMesh->myVertexData && aMesh->myIndexData && finest.myFirstVertex == 0
		&& finest.myFirstIndex == 0 && droppedVertices <= aMesh->myVertexCount && droppedIndices <= aMesh->myIndexCount;
	for (u32 l = 1; validFlag && l < aMesh->myLodCount; ++l)
	{
		const QR_MeshLod& lod = aMesh->myLods[l];
		// The sums are made in 64 bits, since a large start plus a count could wrap in 32 and pass
		// the test.
		validFlag = lod.myFirstVertex >= droppedVertices && lod.myFirstIndex >= droppedIndices
			&& u64(lod.myFirstVertex) + lod.myVertexCount <= aMesh->myVertexCount
			&& u64(lod.myFirstIndex) + lod.myIndexCount <= aMesh->myIndexCount;
	}
	for (u32 i = droppedIndices; validFlag && i < aMesh->myIndexCount; ++i)
		validFlag = aMesh->myIndexData[i] >= droppedVertices && aMesh->myIndexData[i] < aMesh->myVertexCount;
	if (!validFlag)
	{
		QC_LOG("Mesh %s: the finest level does not lead its vertices and indices; kept", aMesh->myName);
		return false;
	}

	const u32 vertexCount = aMesh->myVertexCount - droppedVertices;
	const u32 indexCount = aMesh->myIndexCount - droppedIndices;
	u8* vertices = PrivCopyArray(aMesh->myVertexData + size_t(droppedVertices) * aMesh->myVertexSize,
		vertexCount * aMesh->myVertexSize);
	u16* indices = new u16[indexCount > 0 ? indexCount : 1];
	// With 60 vertices dropped, index 75 becomes 15. The check above made sure that no index is
	// below 60, so the subtraction cannot wrap.
	for (u32 i = 0; i < indexCount; ++i)
		indices[i] = u16(aMesh->myIndexData[droppedIndices + i] - droppedVertices);
	delete[] aMesh->myVertexData;
	delete[] aMesh->myIndexData;
	aMesh->myVertexData = vertices;
	aMesh->myIndexData = indices;
	aMesh->myVertexCount = vertexCount;
	aMesh->myIndexCount = indexCount;

	delete[] aMesh->myLods[0].mySubRanges;
	for (u32 l = 1; l < aMesh->myLodCount; ++l)
	{
		// Moves the sub-range pointer along with the level. The old last place keeps a stale copy
		// of it, which the lower level count puts out of reach, so it is not freed twice.
		aMesh->myLods[l - 1] = aMesh->myLods[l];
		aMesh->myLods[l - 1].myFirstVertex -= droppedVertices;
		aMesh->myLods[l - 1].myFirstIndex -= droppedIndices;
	}
	if (aMesh->myBoneMasks)
	{
		// Masks are kept per level, so they have to shift in step with the levels.
		delete[] aMesh->myBoneMasks[0];
		for (u32 l = 1; l < aMesh->myLodCount; ++l)
			aMesh->myBoneMasks[l - 1] = aMesh->myBoneMasks[l];
	}
	--aMesh->myLodCount;
	aMesh->myFlags |= QR_MESHFLAG_FINEST_DROPPED;
	return true;
}

s32 QR_Mesh::GetMeshCount()
{
	QR_Render::EnterResourceLock();
	const s32 count = ourMeshCount;
	QR_Render::LeaveResourceLock();
	return count;
}

s64 QR_Mesh::GetMeshMemory()
{
	// Read under the lock that AddMeshMemory writes under, so a 64-bit value is not seen half
	// changed.
	QR_Render::EnterResourceLock();
	const s64 bytes = ourMeshMemory;
	QR_Render::LeaveResourceLock();
	return bytes;
}

// Takes a signed change and enters the resource lock itself, also for callers that hold it
// already. The total never drops below zero.
void QR_Mesh::AddMeshMemory(s64 aBytes)
{
	QR_Render::EnterResourceLock();
	ourMeshMemory += aBytes;
	if (ourMeshMemory < 0)
		ourMeshMemory = 0;
	QR_Render::LeaveResourceLock();
}
