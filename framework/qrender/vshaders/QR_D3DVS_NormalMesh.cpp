// The normal-mesh shader's key preparation, compiled-program cache, register
// bases and bone limits.
#include "QR_D3DVS_NormalMesh.h"

#include "QC_Hash.h"
#include "QR_Mesh.h"

#include <atomic>
#include <cstring>

namespace
{
	// Atomic because GetCompiledShader draws a serial before it takes the resource lock again.
	std::atomic<u32> ourNextSerial{1};

	bool PrivHasBoneColor(const QR_VertexShaderKey& aKey)
	{
		for (u32 code : aKey.myOutputCodes)
			if (code == QR_VSOUT_BONECOLOR)
				return true;
		return false;
	}

	// ComputeRegisterBases places the bone table by this sum and GetMaxBonesForKey subtracts it,
	// so the two must keep using the same count. The second loop bound stops a source count above
	// the array size from reading past its end.
	s32 PrivSourceRegisters(const QR_VertexShaderKey& aKey)
	{
		s32 registers = 0;
		for (u32 n = 0; n < aKey.myTexSourceCount && n < QR_VertexShaderKey::MAX_TEX_SOURCES; ++n)
			registers += QR_GetTexSourceRegisters(aKey.myTexSources[n]);
		return registers;
	}
}

QR_D3DVS_CompiledVertexShaderData::~QR_D3DVS_CompiledVertexShaderData() = default;

void QR_D3DVS_CompiledVertexShaderData::SetKey(const QR_VertexShaderKey& aKey)
{
	myKey = aKey;
	// Matches compares this copy, not the list in myKey, so a change to the working list does not
	// keep the record from being found.
	myMatchSourceCount = aKey.myTexSourceCount;
	std::memcpy(myMatchSources, aKey.myTexSources, sizeof(myMatchSources));
	myBoneColorFlag = PrivHasBoneColor(aKey);
}

bool QR_D3DVS_CompiledVertexShaderData::Matches(const QR_VertexShaderKey& aKey) const
{
	if (std::memcmp(myKey.myOutputCodes, aKey.myOutputCodes, sizeof(aKey.myOutputCodes)) != 0)
		return false;
	if (myKey.myStreamCount != aKey.myStreamCount || myKey.myCompressionMode != aKey.myCompressionMode
		|| myKey.myDiffuseMode != aKey.myDiffuseMode || myKey.myDiffuseExtra != aKey.myDiffuseExtra
		|| myKey.mySpecularMode != aKey.mySpecularMode || myKey.mySpecularExtra != aKey.mySpecularExtra
		|| myMatchSourceCount != aKey.myTexSourceCount || myKey.myFogFlag != aKey.myFogFlag || myKey.myFlags != aKey.myFlags)
		return false;
	// Slots past the source and stream counts are compared too. Callers must fill unused slots the
	// same way each time, or keys for the same program get separate entries.
	for (u32 n = 0; n < QR_VertexShaderKey::MAX_TEX_SOURCES; ++n)
		if (myMatchSources[n] != aKey.myTexSources[n])
			return false;
	for (u32 stream = 0; stream < QR_VertexShaderKey::MAX_STREAMS; ++stream)
		if (myKey.myStreamFormats[stream] != aKey.myStreamFormats[stream])
			return false;
	return true;
}

QR_ShaderRegisterBases QR_D3DVS_CompiledVertexShaderData::ComputeRegisterBases(s32 aVariant) const
{
	QR_ShaderRegisterBases bases;
	bool windFlag = (myKey.myFlags & QR_VSKEY_WIND) != 0;
	s32 first = 7 + (windFlag ? 3 : 0);
	bases.myWindBase = 7;
	if (aVariant == SPECIAL_VCOL)
	{
		bases.myLightBase = bases.myTextureBase = bases.myBoneBase = first;
		return bases;
	}
	if (aVariant == SPECIAL_WSPOSANDWSNORMAL)
	{
		// The three registers at the texture base hold the matrix that the variant's text applies
		// to position and normal, so the bone table starts after them.
		bases.myLightBase = bases.myTextureBase = first;
		bases.myBoneBase = first + 3;
		return bases;
	}
	bases.myLightBase = first;
	bool specularFlag = myKey.mySpecularMode != 0;
	s32 lightRegisters = 0;
	// The block is one ambience register plus two registers per light, or three with specular: 1 +
	// 2 = 3 and 1 + 4 = 5, or 4 and 7. With wind, specular and variant 3, the light base is 10 and
	// the texture base 10 + 7 = 17. An unlit key has no block at all.
	if (myKey.myDiffuseMode != 0)
	{
		if (aVariant == 0)
			lightRegisters = 1;
		else if (aVariant <= 2)
			lightRegisters = specularFlag ? 4 : 3;
		else
			lightRegisters = specularFlag ? 7 : 5;
	}
	bases.myTextureBase = bases.myLightBase + lightRegisters;
	bases.myBoneBase = bases.myTextureBase + PrivSourceRegisters(myKey);
	return bases;
}

bool QR_D3DVS_CompiledVertexShaderData::HasVariant(s32 aVariant) const
{
	if (aVariant == SPECIAL_VCOL)
		return (myKey.myFlags & QR_VSKEY_SPECIAL_VCOL) != 0;
	if (aVariant == SPECIAL_WSPOSANDWSNORMAL)
		return (myKey.myFlags & QR_VSKEY_SPECIAL_WSPOSANDWSNORMAL) != 0;
	if (aVariant == 0)
		return true;
	return aVariant > 0 && aVariant < VARIANT_COUNT && myKey.myDiffuseMode != 0;
}

QR_ShaderRegisterBases* QR_D3DVS_CompiledVertexShaderData::GetVariant(s32 aVariant)
{
	if (!HasVariant(aVariant))
		return nullptr;
	// Special variants count down from -1, so -1 maps to slot 0 and -2 to slot 1. HasVariant has
	// already refused numbers outside both arrays.
	return aVariant >= 0 ? &myVariants[aVariant] : &mySpecialVariants[-aVariant - 1];
}

QR_D3DVS_NormalMesh::QR_D3DVS_NormalMesh()
	: QR_VertexShader("NORMAL_MESH", 0)
{
}

QR_D3DVS_NormalMesh::QR_D3DVS_NormalMesh(const char* aName)
	: QR_VertexShader(aName, 0)
{
}

QR_D3DVS_NormalMesh::~QR_D3DVS_NormalMesh()
{
	// Deleting a group takes its meshes out and releases its buffers.
	for (QR_D3DVS_MeshGroup* record : myGroups)
	{
		delete record->myGroup;
		delete record;
	}
	// Entries go whatever their reference count, so nobody may use or release one after the shader
	// is destroyed.
	for (QR_VertexShaderEntry* entry : myEntries)
	{
		delete entry->myData;
		delete entry;
	}
}

// A field added to the key has to be added here, to the array size and to Matches. Hashing a field
// that Matches ignores would make the lookup miss equal keys.
u32 QR_D3DVS_NormalMesh::HashKey(const QR_VertexShaderKey& aKey) const
{
	// Every field the match compares, without padding bytes.
	u32 words[1 + QR_VertexShaderKey::MAX_STREAMS + 6 + QR_VertexShaderKey::MAX_TEX_SOURCES + QR_VSOUT_REGISTER_COUNT + 2];
	u32 n = 0;
	words[n++] = aKey.myStreamCount;
	for (u32 format : aKey.myStreamFormats)
		words[n++] = format;
	words[n++] = aKey.myCompressionMode;
	words[n++] = aKey.myDiffuseMode;
	words[n++] = aKey.myDiffuseExtra;
	words[n++] = aKey.mySpecularMode;
	words[n++] = aKey.mySpecularExtra;
	words[n++] = aKey.myTexSourceCount;
	for (u32 source : aKey.myTexSources)
		words[n++] = source;
	for (u32 code : aKey.myOutputCodes)
		words[n++] = code;
	words[n++] = aKey.myFogFlag;
	words[n++] = aKey.myFlags;
	return QC_HashBytes(words, static_cast<s32>(n * sizeof(u32)));
}

// Returns an entry with one reference for the caller, to be given back through
// ReleaseCompiledShader, or null when the record or one of its variants cannot be created.
// Compilation runs outside the resource lock, and a failed record never enters the list.
QR_VertexShaderEntry* QR_D3DVS_NormalMesh::GetCompiledShader(const QR_VertexShaderKey& aKey)
{
	u32 hash = HashKey(aKey);
	QR_Render::EnterResourceLock();
	for (QR_VertexShaderEntry* entry : myEntries)
	{
		// Equal hashes do not make equal keys: the stored key decides.
		if (entry->myKeyHash == hash && entry->myData->Matches(aKey))
		{
			++entry->myRefCount;
			QR_Render::LeaveResourceLock();
			return entry;
		}
	}
	QR_Render::LeaveResourceLock();

	QR_D3DVS_CompiledVertexShaderData* data = CreateCompiledData();
	if (!data)
		return nullptr;
	data->SetKey(aKey);
	if (!data->CreateVariants())
	{
		delete data;
		return nullptr;
	}

	QR_VertexShaderEntry* entry = new QR_VertexShaderEntry;
	entry->myData = data;
	entry->myKeyHash = hash;
	entry->mySerial = ourNextSerial.fetch_add(1);
	QR_Render::EnterResourceLock();
	// Finds the smallest free index by rescanning until a pass meets no clash. One pass is not
	// enough: with 0, 2, 1 in the list, the first pass ends at 2, because the 2 was passed while
	// the candidate was still 1. The second pass moves on to 3 and the third confirms it.
	for (bool usedFlag = true; usedFlag;)
	{
		usedFlag = false;
		for (const QR_VertexShaderEntry* other : myEntries)
		{
			if (other->myIndex == entry->myIndex)
			{
				++entry->myIndex;
				usedFlag = true;
			}
		}
	}
	myEntries.push_back(entry);
	QR_Render::LeaveResourceLock();
	return entry;
}

void QR_D3DVS_NormalMesh::ReleaseCompiledShader(QR_VertexShaderEntry* anEntry)
{
	if (!anEntry)
		return;
	// The device lock is taken outside the resource lock. Code that needs both must keep this
	// order, or two threads can block each other.
	QR_Render::EnterDeviceLock();
	QR_Render::EnterResourceLock();
	if (--anEntry->myRefCount <= 0)
	{
		std::erase(myEntries, anEntry);
		// The current entry is a plain pointer without a reference of its own, so it would dangle
		// after the delete.
		if (myCurrentEntry == anEntry)
			myCurrentEntry = nullptr;
		delete anEntry->myData;
		delete anEntry;
	}
	QR_Render::LeaveResourceLock();
	QR_Render::LeaveDeviceLock();
}

// Codes 0 and 1 belong to the two colour outputs and the rest to the texture outputs. Codes
// without a case leave the key's own source word as it was.
void QR_D3DVS_NormalMesh::PrepareKey(const u8* anOutputCodes, QR_VertexShaderKey& aKey)
{
	if (anOutputCodes[0] == QR_VSOUT_NOLIGHTCALC)
	{
		aKey.myDiffuseMode = 0;
		aKey.myDiffuseExtra = 0;
	}
	if (anOutputCodes[1] == QR_VSOUT_NOLIGHTCALC)
	{
		aKey.mySpecularMode = 0;
		aKey.mySpecularExtra = 0;
	}
	u32 count = 0;
	for (u32 t = 0; t < QR_VertexShaderKey::MAX_TEX_SOURCES; ++t)
	{
		u32& word = aKey.myTexSources[t];
		switch (anOutputCodes[2 + t])
		{
		case QR_VSOUT_UV0: word = 0 | (word & QR_VSSRC_CONSTANTS); break;
		case QR_VSOUT_UV1: word = 1 | (word & QR_VSSRC_CONSTANTS); break;
		case QR_VSOUT_WSREFLECTIONVECTOR: word = 0x1000d; break;
		case QR_VSOUT_TEXPROJECTION: word = 0x1000c; break;
		case QR_VSOUT_TEXPROJECTIONWDIV: word = 0x1000c | QR_VSSRC_PROJECTED; break;
		case QR_VSOUT_SCREENSPACEUV01: word = 0x5000b; break;
		case QR_VSOUT_WORLDPOSUV01: word = 0x10015; break;
		case QR_VSOUT_DISTANCEFADE: word = 0x10018; break;
		case QR_VSOUT_BONECOLOR: word = 0x17; break;
		default: continue;
		}
		// This is the highest replaced slot plus one, not the number of replacements: a single
		// code for slot 3 gives 4. The key's source count is then raised to it if lower, but never
		// reduced.
		count = t + 1;
	}
	if (aKey.myTexSourceCount < count)
		aKey.myTexSourceCount = count;
}

s32 QR_D3DVS_NormalMesh::GetMaxBonesForKey(const QR_VertexShaderKey& aKey)
{
	s32 registers = QR_VertexShaderSettings::ourSettings.myConstantRegisters;
	if (aKey.myFlags & QR_VSKEY_WIND)
		registers -= 3;
	// Seven fixed registers plus the largest light block of ComputeRegisterBases: 7 + 1, 7 + 5 or
	// 7 + 7. With 256 registers, diffuse light only, no wind and no source registers, 244 remain,
	// which gives 81 bones of three registers, or 61 when the bone colour adds a fourth.
	registers -= aKey.myDiffuseMode == 0 ? 8 : (aKey.mySpecularMode == 0 ? 12 : 14);
	registers -= PrivSourceRegisters(aKey);
	return registers / (PrivHasBoneColor(aKey) ? 4 : 3);
}

s32 QR_D3DVS_NormalMesh::GetMaxBones(const QR_Mesh* aMesh)
{
	const QR_VertexShaderKey* key = aMesh ? GetMeshKey(aMesh) : nullptr;
	if (!key)
		return QR_VertexShaderSettings::ourSettings.myVersion < QR_VertexShaderSettings::VERSION_2_0 ? 25 : 75;
	return GetMaxBonesForKey(*key);
}

void QR_D3DVS_NormalMesh::CommitConstants() {}
