/*
 * Keeps the shared model templates: a cache finds them by path, a list holds every living one, and
 * reference counts decide when they go. GetTemplate returns a cached template with one more
 * reference, or reads a new one and caches it only after the read succeeded. Cache and list are
 * shared state, touched under the renderer's resource lock, which is not held during a read or a
 * deletion. AfterLoadSetups completes a template's bones in a fixed order: surface definitions,
 * level-of-detail masks, group splits, then the flags that depend on the final bone order.
 */
#include "QR_TemplateObject.h"

#include "QC_Ascii.h"
#include "QC_Debug.h"
#include "QC_HashMap.h"
#include "QR_Error.h"
#include "QR_Light.h"
#include "QR_Mesh.h"
#include "QR_ModelSupport.h"
#include "QR_Render.h"
#include "QR_Surface.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
	// The cache (normalised path to template) and the list of all templates
	// in order of construction; both under the resource lock.
	QC_HashMap<const char*, QR_TemplateObject*>& PrivCache()
	{
		static QC_HashMap<const char*, QR_TemplateObject*> ourCache;
		return ourCache;
	}

	QC_GrowingArray<QR_TemplateObject*>& PrivList()
	{
		static QC_GrowingArray<QR_TemplateObject*> ourList;
		return ourList;
	}

	// The caller must hold the resource lock, and no reference is added to the result.
	QR_TemplateObject* PrivFindCached(const char* aKey)
	{
		QR_TemplateObject* found = nullptr;
		if (!PrivCache().Find(aKey, found))
			return nullptr;
		return found;
	}

	// Takes the template out of the cache (only its own entry) and the list
	// (resource lock held).
	void PrivUnregister(QR_TemplateObject* aTemplate)
	{
		// The pointers are compared because a template can have a name without being the cached
		// one, for example after a failed read; its removal must not evict another template's
		// entry.
		if (aTemplate->myName && PrivFindCached(aTemplate->myName) == aTemplate)
			(void)PrivCache().RemoveKey(aTemplate->myName);
		QC_GrowingArray<QR_TemplateObject*>& list = PrivList();
		for (s32 i = list.Count() - 1; i >= 0; --i)
		{
			if (list[i] != aTemplate)
				continue;
			// The last entry fills the gap, so removing the first of A, B, C leaves C, B. Entries
			// behind the gap are not shifted.
			list[i] = list[list.Count() - 1];
			list.RemoveAtIndex(list.Count() - 1);
			break;
		}
		if (list.Count() == 0)
			list = QC_GrowingArray<QR_TemplateObject*>();
	}

	// The list grows to 1.5 x count + 8 entries, and to no fewer than 65.
	void PrivRegister(QR_TemplateObject* aTemplate)
	{
		QC_GrowingArray<QR_TemplateObject*>& list = PrivList();
		if (list.Count() == list.Capacity())
		{
			// The first growth computes 8 and is raised to 65; a full list of 65 grows to 65 + 32
			// + 8 = 105.
			s32 capacity = list.Count() + list.Count() / 2 + 8;
			if (capacity < 65)
				capacity = 65;
			(void)list.Init(capacity, capacity - list.Count());
		}
		(void)list.Add(aTemplate);
	}

	bool PrivStartsWith(const char* aText, const char* aPrefix)
	{
		return std::strncmp(aText, aPrefix, std::strlen(aPrefix)) == 0;
	}
}

// Frees what the record owns and gives up its mesh reference. Bone records are copied as plain
// values, so this must run on just one of the copies that share the pointers.
void QR_FreeTemplateBone(QR_TemplateBone& aBone)
{
	delete[] aBone.myName;
	if (aBone.myMesh)
		QR_Mesh::Release(aBone.myMesh);
	for (u32 m = 0; m < aBone.myMotionCount; ++m)
		QR_FreeModelPath(aBone.myMotions[m].myPath);
	delete[] aBone.myMotions;
	delete[] aBone.myOverrides;
	delete[] aBone.mySurfaceDefinition;
	aBone = QR_TemplateBone();
}

// A template enters the list on construction, before it has a name or any contents.
QR_TemplateObject::QR_TemplateObject()
{
	(void)myBlobs.Init(0, 2);
	QR_Render::EnterResourceLock();
	PrivRegister(this);
	QR_Render::LeaveResourceLock();
}

QR_TemplateObject::~QR_TemplateObject()
{
	for (QR_TemplateBlob* blob : myBlobs)
	{
		delete[] blob->myName;
		delete[] blob->myData;
		delete blob;
	}
	for (u32 b = 0; b < myBoneCount; ++b)
		QR_FreeTemplateBone(myBones[b]);
	delete[] myBones;
	for (u32 e = 0; e < myEmitterCount; ++e)
		QR_ReleaseModelParticleData(myEmitters[e].myData);
	delete[] myEmitters;
	for (u32 x = 0; x < myExpressionCount; ++x)
		delete[] myExpressions[x];
	delete[] myExpressions;
	for (u32 v = 0; v < myVariantCount; ++v)
		delete[] myVariants[v].myThresholds;
	delete[] myVariants;
	delete[] myStartOffsets;
	for (u32 l = 0; l < myLightCount; ++l)
		QR_FreeModelLight(myLights[l].myLight);
	delete[] myLights;
	// A template that never reached the cache (a failed read) or was created
	// and destroyed without a release is still in the list.
	QR_Render::EnterResourceLock();
	// After a Release this finds nothing more to remove.
	PrivUnregister(this);
	QR_Render::LeaveResourceLock();
	// The name goes last because PrivUnregister looks up the cache entry by it.
	delete[] myName;
}

// Makes the cache key: lower case, forward slashes and at most MAX_NAME_LENGTH characters, so
// Units\Tank.QRB becomes units/tank.qrb. A null path gives an empty key.
void QR_TemplateObject::NormalisePath(const char* aPath, char aKeyOut[MAX_NAME_LENGTH + 1])
{
	u32 length = 0;
	for (; aPath && aPath[length] && length < MAX_NAME_LENGTH; ++length)
	{
		const char c = QC_LowerAscii(aPath[length]);
		aKeyOut[length] = c == '\\' ? '/' : c;
	}
	aKeyOut[length] = 0;
}

QR_TemplateObject* QR_TemplateObject::GetTemplate(const char* aPath, u32 aLoadFlags)
{
	char key[MAX_NAME_LENGTH + 1];
	NormalisePath(aPath, key);
	QR_Render::EnterResourceLock();
	QR_TemplateObject* found = PrivFindCached(key);
	// The reference is added before the lock is left; otherwise a Release on another thread could
	// delete the template in between.
	if (found)
		found->myRefCount.fetch_add(1);
	QR_Render::LeaveResourceLock();
	if (found)
		return found;

	QR_TemplateObject* created = new QR_TemplateObject();
	created->myName = QR_CopyModelText(key);
	if (!Read(created, aLoadFlags))
	{
		delete created;
		// An error that the read has set itself is more precise and is kept; 34 is set only when
		// there is none.
		if (QR_Error::GetLastError() == 0)
			QR_SET_ERROR(34);
		return nullptr;
	}
	// Caching after the read keeps other threads from finding a template that is still being
	// filled.
	QR_Render::EnterResourceLock();
	PrivCache().GetOrAdd(key) = created;
	QR_Render::LeaveResourceLock();
	return created;
}

// Makes and caches a template without reading a file or running AfterLoadSetups; the caller fills
// it. Returns null when the key is already cached.
QR_TemplateObject* QR_TemplateObject::CreateEmpty(const char* aPath)
{
	char key[MAX_NAME_LENGTH + 1];
	u32 length = 0;
	for (; aPath && aPath[length] && length < MAX_NAME_LENGTH; ++length)
		key[length] = QC_LowerAscii(aPath[length]);
	key[length] = 0;
	QR_Render::EnterResourceLock();
	const bool takenFlag = PrivFindCached(key) != nullptr;
	QR_Render::LeaveResourceLock();
	if (takenFlag)
		return nullptr;
	QR_TemplateObject* created = new QR_TemplateObject();
	created->myName = QR_CopyModelText(key);
	created->myLitFlag = true;
	QR_Render::EnterResourceLock();
	PrivCache().GetOrAdd(key) = created;
	QR_Render::LeaveResourceLock();
	return created;
}

void QR_TemplateObject::AddRef(QR_TemplateObject* aTemplate)
{
	aTemplate->myRefCount.fetch_add(1);
}

void QR_TemplateObject::Release(QR_TemplateObject* aTemplate)
{
	if (!aTemplate)
		return;
	// The decrement and the unregistering happen under the lock that
	// GetTemplate's lookup holds while it adds its reference.
	QR_Render::EnterResourceLock();
	const bool lastFlag = aTemplate->myRefCount.fetch_sub(1) == 1;
	if (lastFlag)
		PrivUnregister(aTemplate);
	QR_Render::LeaveResourceLock();
	// Deletion waits until the lock is left, as the destructor enters the lock itself.
	if (lastFlag)
		delete aTemplate;
}

// Counts the list and not the cache, so templates still being read are included.
s32 QR_TemplateObject::GetTemplateCount()
{
	QR_Render::EnterResourceLock();
	const s32 count = PrivList().Count();
	QR_Render::LeaveResourceLock();
	return count;
}

// Adds no reference: the result stays valid only as long as someone else holds one.
QR_TemplateObject* QR_TemplateObject::FindCached(const char* aPath)
{
	char key[MAX_NAME_LENGTH + 1];
	NormalisePath(aPath, key);
	QR_Render::EnterResourceLock();
	QR_TemplateObject* found = PrivFindCached(key);
	QR_Render::LeaveResourceLock();
	return found;
}

// Compares names with case and returns the first match. A miss returns -1 and also sets error 31.
s32 QR_TemplateObject::FindBone(const char* aName) const
{
	for (u32 b = 0; b < myBoneCount; ++b)
		if (myBones[b].myName && std::strcmp(myBones[b].myName, aName) == 0)
			return s32(b);
	QR_SET_ERROR(31);
	return -1;
}

// Unlike FindBone this ignores case and sets no error. The mesh is returned without a new
// reference.
QR_Mesh* QR_TemplateObject::FindMesh(const char* aMeshName) const
{
	for (u32 b = 0; b < myBoneCount; ++b)
	{
		const QR_Mesh* mesh = myBones[b].myMesh;
		if (mesh && mesh->myName && QC_EqualsNoCase(mesh->myName, aMeshName))
			return myBones[b].myMesh;
	}
	return nullptr;
}

// Appends to aList without clearing it; the blobs still belong to the template.
void QR_TemplateObject::FindBlobs(const char* aPrefix, QC_GrowingArray<QR_TemplateBlob*>& aList) const
{
	for (QR_TemplateBlob* blob : myBlobs)
		if (PrivStartsWith(blob->myName, aPrefix))
			(void)aList.Add(blob);
}

QR_TemplateBlob* QR_TemplateObject::FindPhysicsBlob() const
{
	for (QR_TemplateBlob* blob : myBlobs)
		if (std::strcmp(blob->myName, "physics") == 0)
			return blob;
	return nullptr;
}

// A path's length is the reciprocal of its time scale, and the longest path of the animation
// counts: scales 0.5 and 0.25 give 2 and 4, so 4 is returned. Paths of scale 0 are passed over,
// and without a usable path the result is 0.
f32 QR_TemplateObject::GetAnimationLength(u32 anAnimationId) const
{
	f32 length = 0.0f;
	for (u32 b = 0; b < myBoneCount; ++b)
		for (u32 m = 0; m < myBones[b].myMotionCount; ++m)
		{
			const QR_TemplateMotion& motion = myBones[b].myMotions[m];
			if (motion.myAnimationId != anAnimationId || !motion.myPath)
				continue;
			const f32 scale = QR_GetModelPathTimeScale(motion.myPath);
			if (scale != 0.0f && 1.0f / scale > length)
				length = 1.0f / scale;
		}
	return length;
}

bool QR_TemplateObject::HasOptionalMeshes() const
{
	for (u32 b = 0; b < myBoneCount; ++b)
		if (myBones[b].myMesh && (myBones[b].myMesh->myFlags & QR_MESHFLAG_OPTIONAL_A))
			return true;
	return false;
}

// Moves the records by plain copy, so the template owns their contents afterwards and the caller
// must not free them. Existing bones keep their indices, but pointers and references into the old
// array become invalid.
void QR_TemplateObject::PrivAppendBones(QR_TemplateObject* aTemplate, QR_TemplateBone* someBones, u32 aCount)
{
	QR_TemplateBone* bones = new QR_TemplateBone[aTemplate->myBoneCount + aCount];
	for (u32 b = 0; b < aTemplate->myBoneCount; ++b)
		bones[b] = aTemplate->myBones[b];
	for (u32 b = 0; b < aCount; ++b)
		bones[aTemplate->myBoneCount + b] = someBones[b];
	delete[] aTemplate->myBones;
	aTemplate->myBones = bones;
	aTemplate->myBoneCount += aCount;
}

// Old texts are cleared first, so a repeated call gives the same result. If several blobs name one
// bone, the last one wins.
void QR_TemplateObject::PrivApplySurfaceDefinitions(QR_TemplateObject* aTemplate)
{
	for (u32 b = 0; b < aTemplate->myBoneCount; ++b)
	{
		delete[] aTemplate->myBones[b].mySurfaceDefinition;
		aTemplate->myBones[b].mySurfaceDefinition = nullptr;
	}
	static const char PREFIX[] = "SURDEF_";
	for (QR_TemplateBlob* blob : aTemplate->myBlobs)
	{
		if (!PrivStartsWith(blob->myName, PREFIX))
			continue;
		// The rest of the blob's name is the bone's name: SURDEF_turret belongs to the bone
		// turret. A blob that names no bone is skipped.
		const s32 bone = aTemplate->FindBone(blob->myName + sizeof(PREFIX) - 1);
		if (bone < 0)
			continue;
		// The blob's data is bounded by its size, so the copy gets one more byte for the
		// terminator.
		char* text = new char[size_t(blob->mySize) + 1];
		if (blob->mySize)
			std::memcpy(text, blob->myData, blob->mySize);
		text[blob->mySize] = 0;
		QR_TemplateBone& target = aTemplate->myBones[bone];
		delete[] target.mySurfaceDefinition;
		target.mySurfaceDefinition = text;
	}
}

bool QR_TemplateObject::PrivSetupBoneLodMeshes(QR_TemplateObject* aTemplate)
{
	static const char PREFIX[] = "BONELODMESH";
	for (QR_TemplateBlob* blob : aTemplate->myBlobs)
	{
		if (!PrivStartsWith(blob->myName, PREFIX))
			continue;
		// One separator character follows the prefix.
		const char* meshName = std::strlen(blob->myName) > 12 ? blob->myName + 12 : "";
		QR_Mesh* mesh = aTemplate->FindMesh(meshName);
		if (!mesh)
		{
			QR_SET_ERROR(33);
			QR_Error::SetErrorDetails("QRB: %s, MESHNAME: %s", aTemplate->myName, meshName);
			return false;
		}
		QR_BoneLodMasks masks;
		if (!QR_ParseBoneLodMasks(blob->myData, blob->mySize, mesh, masks))
		{
			QC_ERROR("TECHTEAM: BONELODMESH of mesh %s covers %d levels, the mesh has %u (QRB: %s)", meshName,
				masks.myLevelEnd - masks.myFirstBit, mesh->myLodCount, aTemplate->myName);
			return false;
		}
		QR_ApplyBoneLodMasks(masks, mesh);
	}
	return true;
}

// The order matters: masks must be in place before the split check counts them, and surface
// definitions must be set before a split, because the split copies them to bones whose new names
// no blob would match.
bool QR_TemplateObject::AfterLoadSetups(QR_TemplateObject* aTemplate)
{
	// The flag is assumed and then cleared by any mesh whose surface does not take projected
	// lights; a template without such a mesh keeps it.
	aTemplate->myFlags |= QR_TEMPLATEFLAG_PROJECTED_LIGHTS;
	for (u32 b = 0; b < aTemplate->myBoneCount; ++b)
	{
		const QR_Mesh* mesh = aTemplate->myBones[b].myMesh;
		if (mesh && mesh->mySurface && !mesh->mySurface->myProjectedLightsFlag)
			aTemplate->myFlags &= ~u32(QR_TEMPLATEFLAG_PROJECTED_LIGHTS);
	}
	PrivApplySurfaceDefinitions(aTemplate);
	if ((aTemplate->myFlags & QR_TEMPLATEFLAG_BONE_LOD_MESHES) && !PrivSetupBoneLodMeshes(aTemplate))
	{
		QC_ERROR("TECHTEAM: SetupBoneLodMeshes() failed for QRB: %s", aTemplate->myName);
		return false;
	}
	if (!CheckForBoneGroupSplits(aTemplate))
	{
		QC_ERROR("TECHTEAM: CheckForBoneGroupSplits() failed for QRB: %s", aTemplate->myName);
		return false;
	}
	for (u32 b = 0; b < aTemplate->myBoneCount; ++b)
	{
		QR_TemplateBone& bone = aTemplate->myBones[b];
		// The fade at the limit divides by the lower limit. Mended here, while
		// the template is read, not by the instances that share it.
		if ((bone.myFlags & QR_BONEFLAG_FADE_AT_LIMIT) && std::fabs(bone.myLowerLimit) < 0.01f)
		{
			bone.myLowerLimit = 0.01f;
			QC_ERROR("ARTTEAM: QRB \"%s\" bone: \"%s\" has GetY: Fade out at limit but Constraint down is 0.0. Remove "
					 "fade out check!",
				aTemplate->myName, bone.myName);
		}
		// Only the direct neighbour counts: with groups 2, 2, -1, 2 the second bone continues its
		// group and the fourth does not.
		const bool continuesFlag =
			bone.myBoneGroup != -1 && b > 0 && aTemplate->myBones[b - 1].myBoneGroup == bone.myBoneGroup;
		if (continuesFlag)
			bone.myFlags |= QR_BONEFLAG_GROUP_CONTINUES;
		else
			bone.myFlags &= ~u32(QR_BONEFLAG_GROUP_CONTINUES);
	}
	return true;
}
