// The model file reader (".qrb", little-endian). The whole file is read into
// memory and walked with the bounds-checked cursor, so every count is held
// against the bytes left (in 64 bits) before anything is allocated for it.
//
// | section                     | fields                                                            |
// |-----------------------------|-------------------------------------------------------------------|
// | header                      | u32: version in bits 24..31 (9 and later)                         |
// | bounds and bones            | f32 radius, 3 x f32 centre, u32 bone count (<= 1,000,000), bones  |
// | emitter references          | u32 count; each u32 bone, string definition, u32 animation id     |
// | expressions                 | u32 count; when > 0 one u32 skipped, then count strings (1024)    |
// | lights                      | u32 count; light records                                          |
// | animation table (v >= 13)   | u32 count, variant records, u32 count, start-offset records       |
// | blobs (v >= 14)             | u32 skipped, i32 count, blobs {string (8192), u32 size, bytes},   |
// |                             | u32 template flag word                                            |
//
// Bone: string name, f32 draw distance limit, 16 x f32 inverse rest matrix,
// i32 bone group, (v >= 11) u32 flags and 3 x f32 ground offset, upper and
// lower limit, u32 motion count, motions, mesh reference, texture overrides.
// Motion: u32 id, i32 parent, u32 animated, u32 remember, f32 blend, f32
// end, i32 next, u32 restart, (v >= 10) f32 H, f32 I, (v >= 13) u32
// variant fallback, path block. Mesh reference: u32 kind; 1: string name,
// u32 block size, mesh block; 2: string name; else nothing. Texture
// overrides: u32 count, u32 word, records {u32 kind, f32 fps, u32 frames,
// (kind <= 2) frame names}.
//
// A string of limit L is read up to and including its NUL, at most L - 1
// bytes; one that reaches the end of the file fails the read.
#include "QR_ModelFile.h"

#include "QC_ByteReader.h"
#include "QC_Debug.h"
#include "QC_Memory.h"
#include "QF_File.h"
#include "QR_Error.h"
#include "QR_Light.h"
#include "QR_Mesh.h"
#include "QR_ModelSupport.h"
#include "QR_Render.h"
#include "QR_Surface.h"
#include "QR_TemplateObject.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
	// The MIN_ values are floors: the fewest bytes one record can take in the oldest accepted
	// version, with empty strings and no optional parts. They may be too low for a newer record
	// but must not be too high, or a valid file would be refused. With 890 bytes left and 89 bytes
	// a bone, a count of 10 passes and 11 fails.
	enum : u32
	{
		STRING_LIMIT = 256,
		EXPRESSION_LIMIT = 1024,
		BLOB_NAME_LIMIT = 8192,
		MIN_BONE_BYTES = 1 + 4 + 64 + 4 + 4 + 4 + 8, // name, limit, matrix, group, motions, mesh kind, overrides
		MIN_MOTION_BYTES = 32 + 24, // fixed fields of version 9 and an empty path block
		MIN_OVERRIDE_BYTES = 12,
		// Bone word, the lone NUL of an empty name, animation id: 4 + 1 + 4.
		MIN_EMITTER_BYTES = 9,
		// Bone, type, colour, three path presence words, animation id: 36 bytes, which is what a
		// type 2 light takes before version 16.
		MIN_LIGHT_BYTES = 4 + 4 + 12 + 12 + 4,
		// Frame names of overrides of kind 3 and above are not stored in the
		// file, so nothing there bounds their count.
		MAX_UNSTORED_FRAME_NAMES = 4096,
	};
	// The counts the format leaves open are bounded only by the bytes left.
	constexpr u64 NO_COUNT_LIMIT = 0xFFFFFFFFu;

	// For words taken in bulk with ReadBytes, which do not pass through PrivU32 and so miss the
	// swap made there.
	void PrivSwapWords(bool aSwapFlag, f32* someWords, u32 aCount)
	{
		if (!aSwapFlag)
			return;
		for (u32 i = 0; i < aCount; ++i)
			QC_SwapBytes32(&someWords[i]);
	}
}

// At most aLimit - 1 characters are taken. With a limit of 256, 254 characters and their NUL
// consume 255 bytes; 255 characters without a NUL also consume 255, and whatever follows, even a
// NUL, is left for the next read. The text is cleared first, so a failed read leaves it empty.
bool QR_ReadModelString(QC_ByteReader& aReader, u32 aLimit, std::string& aTextOut)
{
	aTextOut.clear();
	const u32 most = aLimit - 1 < aReader.GetRemaining() ? aLimit - 1 : aReader.GetRemaining();
	const u8* at = aReader.GetCurrent();
	u32 length = 0;
	while (length < most && at[length] != 0)
		++length;
	// Stopping at most has two meanings: the limit was reached, which is accepted, or the bytes
	// ran out below the limit, which fails. The skip of one byte more than is left puts the reader
	// itself into its failed state, so later HasFailed tests see it too.
	if (length == most && length < aLimit - 1)
	{
		// The file ends before the terminator.
		(void)aReader.Skip(u64(most) + 1);
		return false;
	}
	aTextOut.assign(reinterpret_cast<const char*>(at), length);
	// The terminator is consumed when it lies within the limit.
	return aReader.Skip(length < aLimit - 1 ? length + 1 : length);
}

// Called before an array is allocated for a count from the file. The product is taken in 64 bits:
// 50,000,000 bones of 89 bytes make 4,450,000,000, which would wrap to 155,032,704 in 32 bits and
// could pass. Callers test HasFailed first, so that the count is one that was really read.
bool QR_ModelFileReader::PrivCountFits(u32 aCount, u64 aMinBytes, u64 aLimit, const char* aWhat)
{
	if (aCount > aLimit || u64(aCount) * aMinBytes > myReader.GetRemaining())
	{
		QC_LOG("Model %s: %s count %u does not fit (%u bytes left)", myFileName, aWhat, aCount,
			myReader.GetRemaining());
		return false;
	}
	return true;
}

u32 QR_ModelFileReader::PrivU32()
{
	u32 value = myReader.ReadU32LE();
	if (mySwapFlag)
		QC_SwapBytes32(&value);
	return value;
}

// Goes through PrivU32 so that floats get the same byte swap as integers; the memcpy moves the bit
// pattern without breaking the aliasing rules.
f32 QR_ModelFileReader::PrivF32()
{
	const u32 bits = PrivU32();
	f32 value;
	std::memcpy(&value, &bits, sizeof(value));
	return value;
}

bool QR_ModelFileReader::PrivString(u32 aLimit, std::string& aTextOut)
{
	if (QR_ReadModelString(myReader, aLimit, aTextOut))
		return true;
	QC_LOG("Model %s: string without terminator at the end of the file", myFileName);
	return false;
}

// The sections have no directory, so each must be read in file order and to its exact end for the
// next to start in the right place. Bones come before emitters for another reason too: the emitter
// check needs myBoneCount. On failure the parts read so far stay attached to the template; nothing
// is freed here.
bool QR_ModelFileReader::Read(QR_TemplateObject* aTemplate, u32 aLoadFlags)
{
	myTemplate = aTemplate;
	myLoadFlags = aLoadFlags;
	const u32 header = PrivU32();
	// The lower 24 bits are ignored: a header of 0x0E000000 gives version 14.
	myVersion = header >> 24;
	if (myReader.HasFailed())
	{
		QC_LOG("Model %s: no header", myFileName);
		return false;
	}
	if (myVersion < 9)
	{
		QR_SET_ERROR(8);
		QR_Error::SetErrorDetails("%s", myFileName);
		return false;
	}
	aTemplate->myLoadTag = QR_TemplateObject::ourLoadTag;
	if (!PrivReadBones() || !PrivReadEmitters() || !PrivReadExpressions() || !PrivReadLights())
		return false;
	if (myVersion >= 13 && !PrivReadAnimationTable())
		return false;
	if (myVersion >= 14 && !PrivReadBlobs())
		return false;
	// Catches reads whose result was not tested on the spot, before the setups run on the data.
	if (myReader.HasFailed())
	{
		QC_LOG("Model %s: the file ends early", myFileName);
		return false;
	}
	aTemplate->myLoadFlags = aLoadFlags;
	return QR_TemplateObject::AfterLoadSetups(aTemplate);
}

// The array and its count are set together before the first record is read, so the two agree even
// when a later bone fails.
bool QR_ModelFileReader::PrivReadBones()
{
	myTemplate->myBoundRadius = PrivF32();
	for (f32& c : myTemplate->myBoundCentre)
		c = PrivF32();
	const u32 count = PrivU32();
	if (myReader.HasFailed() || !PrivCountFits(count, MIN_BONE_BYTES, QR_TemplateObject::MAX_BONES, "bone"))
		return false;
	myTemplate->myBones = new QR_TemplateBone[count];
	myTemplate->myBoneCount = count;
	for (u32 b = 0; b < count; ++b)
	{
		QR_TemplateBone& bone = myTemplate->myBones[b];
		if (!PrivReadBone(bone))
			return false;
		// One kept mesh with a diffuse mode other than 0 is enough to mark the whole template.
		// When meshes are not loaded, PrivReadMeshReference assigns none and this adds nothing.
		if (bone.myMesh && bone.myMesh->myKey.myDiffuseMode != 0)
			myTemplate->myLitFlag = true;
	}
	return true;
}

bool QR_ModelFileReader::PrivReadBone(QR_TemplateBone& aBone)
{
	std::string name;
	if (!PrivString(STRING_LIMIT, name))
		return false;
	aBone.myName = QR_CopyModelText(name.c_str());
	aBone.myDrawDistanceLimit = PrivF32();
	// The matrix comes in as raw bytes, so the swap that PrivF32 would have made has to follow as
	// a separate step.
	if (!myReader.ReadBytes(aBone.myInverseRest, sizeof(aBone.myInverseRest)))
		return false;
	PrivSwapWords(mySwapFlag, aBone.myInverseRest, 16);
	aBone.myBoneGroup = s32(PrivU32());
	if (myVersion >= 11)
	{
		// These two bits are not taken from the file, even if it has them set.
		aBone.myFlags = PrivU32() & ~u32(QR_BONEFLAG_REST_POSE | QR_BONEFLAG_GROUP_CONTINUES);
		aBone.myGroundOffset = PrivF32();
		aBone.myUpperLimit = PrivF32();
		aBone.myLowerLimit = PrivF32();
	}
	const u32 motions = PrivU32();
	// The count is held against the 56 bytes of a version 9 motion. Later versions add up to 12
	// bytes a motion, so this is a first filter and PrivReadMotion still tests for the end of the
	// data.
	if (myReader.HasFailed() || !PrivCountFits(motions, MIN_MOTION_BYTES, NO_COUNT_LIMIT, "motion"))
		return false;
	aBone.myMotions = new QR_TemplateMotion[motions];
	aBone.myMotionCount = motions;
	for (u32 m = 0; m < motions; ++m)
		if (!PrivReadMotion(aBone.myMotions[m]))
			return false;
	return PrivReadMeshReference(aBone) && PrivReadOverrides(aBone);
}

// The fields are read without a test after each one; a failure stays recorded in the reader and is
// seen once, before the path is read. The parent and next indices are signed, so a stored
// 0xFFFFFFFF becomes -1.
bool QR_ModelFileReader::PrivReadMotion(QR_TemplateMotion& aMotion)
{
	aMotion.myAnimationId = PrivU32();
	aMotion.myParentIndex = s32(PrivU32());
	aMotion.myAnimatedFlag = PrivU32() != 0;
	aMotion.myRememberFlag = PrivU32() != 0;
	aMotion.myBlendTime = PrivF32();
	aMotion.myEndTime = PrivF32();
	aMotion.myNextIndex = s32(PrivU32());
	aMotion.myRestartFlag = PrivU32() != 0;
	if (myVersion >= 10)
	{
		aMotion.myValueH = PrivF32();
		aMotion.myValueI = PrivF32();
	}
	if (myVersion >= 13)
		aMotion.myVariantFallback = PrivU32();
	// The 0 is the file position at which the reader's data begin. This reader covers the file
	// from its start; mesh blocks have a reader of their own and pass the block's start instead.
	if (myReader.HasFailed() || !QR_ReadModelPath(myFile, myReader, 0, aMotion.myPath))
	{
		QC_LOG("Model %s: bad motion path", myFileName);
		return false;
	}
	return true;
}

// Leaves the bone holding one reference to a mesh, or none. Mesh names are shared between files,
// so a name may already belong to a mesh of another file; this file's mesh then goes under an
// alternative name made of both. Mesh "body" in file "car.qrb" becomes "body_car.qrb".
bool QR_ModelFileReader::PrivReadMeshReference(QR_TemplateBone& aBone)
{
	const u32 kind = PrivU32();
	// Other kinds have no further fields, so the bone simply gets no mesh.
	if (kind != 1 && kind != 2)
		return !myReader.HasFailed();
	std::string name;
	if (!PrivString(STRING_LIMIT, name))
		return false;
	const bool keepFlag = (myLoadFlags & QR_LOADFLAG_MESHES) != 0;
	const std::string alternative = name + "_" + myFileName;
	if (kind == 2)
	{
		if (!keepFlag)
			return true;
		aBone.myMesh = QR_Mesh::GetMesh(name.c_str());
		// A mesh of another file is used only when this file has none under the alternative name.
		// The reference that is not kept is released. An unknown name leaves the bone without a
		// mesh and does not fail the load.
		if (aBone.myMesh && !PrivFromThisFile(aBone.myMesh))
		{
			if (QR_Mesh* other = QR_Mesh::GetMesh(alternative.c_str()))
			{
				QR_Mesh::Release(aBone.myMesh);
				aBone.myMesh = other;
			}
		}
		return true;
	}
	const u32 blockSize = PrivU32();
	if (myReader.HasFailed() || blockSize > myReader.GetRemaining())
	{
		QC_LOG("Model %s: mesh block of %u bytes with %u left", myFileName, blockSize, myReader.GetRemaining());
		return false;
	}
	// The position must be taken before the skip, because it is stored in the mesh for reading it
	// back later. The block gets a reader of its own, limited to blockSize, so the main reader
	// lands on the overrides however much of the block is consumed, or when meshes are not wanted
	// at all.
	const u32 blockStart = myReader.GetPosition();
	QC_ByteReader block(myReader.GetCurrent(), blockSize);
	(void)myReader.Skip(blockSize);
	if (!keepFlag)
		return true;
	// A null from Create is taken to mean that the name is in use. The bone gets the new mesh
	// before it is read, so the mesh still has an owner if the read fails.
	if (QR_Mesh* created = QR_Mesh::Create(name.c_str()))
	{
		aBone.myMesh = created;
		return PrivReadMesh(block, created, blockStart);
	}
	QR_Mesh* existing = QR_Mesh::GetMesh(name.c_str());
	// Another bone, or an earlier load of this file, has already brought this mesh in; the block
	// is not read a second time.
	if (existing && PrivFromThisFile(existing))
	{
		aBone.myMesh = existing;
		return true;
	}
	// The name belongs to another file's mesh. The block has to be read into a mesh of its own
	// before the two can be compared, and from here on two references are held. Each way out
	// releases one and gives the other to the bone.
	if (QR_Mesh* created = QR_Mesh::Create(alternative.c_str()))
	{
		if (!PrivReadMesh(block, created, blockStart))
		{
			QR_Mesh::Release(created);
			aBone.myMesh = existing;
			return false;
		}
		if (existing && PrivSameMesh(existing, created))
		{
			QR_Mesh::Release(created);
			aBone.myMesh = existing;
		}
		else
		{
			if (existing)
				QR_Mesh::Release(existing);
			aBone.myMesh = created;
		}
		return true;
	}
	// The alternative exists as well, so it is taken as it is and the reference to the other
	// file's mesh is given back.
	aBone.myMesh = QR_Mesh::GetMesh(alternative.c_str());
	if (existing)
		QR_Mesh::Release(existing);
	return true;
}

// A mesh without a source file never matches. The names are compared exactly, including case, as
// PrivReadMesh stored them.
bool QR_ModelFileReader::PrivFromThisFile(const QR_Mesh* aMesh) const
{
	return aMesh->mySourceFile && std::strcmp(aMesh->mySourceFile, myFileName) == 0;
}

// Compares modes by value and surface and shader by address. Geometry and texture layers play no
// part, so meshes that differ in those alone count as the same and share the one already loaded.
bool QR_ModelFileReader::PrivSameMesh(const QR_Mesh* aFirst, const QR_Mesh* aSecond)
{
	return aFirst->myKey.myCompressionMode == aSecond->myKey.myCompressionMode
		&& aFirst->myKey.mySpecularMode == aSecond->myKey.mySpecularMode && aFirst->mySurface == aSecond->mySurface
		&& aFirst->myVertexShader == aSecond->myVertexShader;
}

bool QR_ModelFileReader::PrivReadMesh(QC_ByteReader& aBlock, QR_Mesh* aMesh, u32 aBlockStart)
{
	// The mesh frees its texts with QC_DeleteCString.
	QC_CopyCString(&aMesh->mySourceFile, myFileName);
	// Together with the source file name, the version and position are what QR_ReadModelMeshBack
	// takes to find and decode this block again.
	aMesh->myFileVersion = myVersion;
	aMesh->myFilePosition = aBlockStart;
	// Preparing is switched off here because the finest level may still be dropped and the memory
	// counted; Prepare runs last, on the final geometry.
	if (!QR_ReadMeshBlock(myFile, aBlock, aBlockStart, aMesh, myVersion, false))
	{
		QC_LOG("Model %s: mesh %s cannot be read", myFileName, aMesh->myName);
		return false;
	}
	// A replaced mesh has one degenerate triangle a level: nothing to drop.
	if (QR_Mesh::ourDropFinestLevelFlag && !aMesh->myReplacedFlag)
		(void)QR_Mesh::DropFinestLevel(aMesh);
	// Counted after the drop, from the sizes the mesh has then. 1000 vertices of 32 bytes and 3000
	// indices add 32,000 + 6,000 = 38,000 bytes. The casts keep the products in 64 bits.
	QR_Mesh::AddMeshMemory(s64(aMesh->myVertexSize) * aMesh->myVertexCount + 2 * s64(aMesh->myIndexCount));
	return QR_Mesh::Prepare(aMesh);
}

// The records are walked even when overrides are not wanted, since the next bone starts right
// after them.
bool QR_ModelFileReader::PrivReadOverrides(QR_TemplateBone& aBone)
{
	const u32 count = PrivU32();
	const u32 word = PrivU32();
	if (myReader.HasFailed() || !PrivCountFits(count, MIN_OVERRIDE_BYTES, NO_COUNT_LIMIT, "texture override"))
		return false;
	const bool keepFlag = (myLoadFlags & QR_LOADFLAG_TEXTURE_OVERRIDES) != 0;
	if (keepFlag && count)
	{
		aBone.myOverrides = new QR_TextureOverride[count];
		aBone.myOverrideCount = count;
		aBone.myOverrideWord = word;
	}
	for (u32 o = 0; o < count; ++o)
	{
		const u32 kind = PrivU32();
		const f32 fps = PrivF32();
		const u32 frames = PrivU32();
		// For kinds above 2 the frame count is not backed by bytes in the file, so it needs a
		// fixed bound before the names are resized.
		if (myReader.HasFailed() || (kind > 2 && frames > MAX_UNSTORED_FRAME_NAMES))
			return false;
		std::vector<std::string> names;
		if (kind <= 2)
		{
			// One byte a name, its NUL, is the least a stored frame takes.
			if (!PrivCountFits(frames, 1, NO_COUNT_LIMIT, "frame name"))
				return false;
			names.resize(frames);
			for (std::string& frame : names)
				if (!PrivString(STRING_LIMIT, frame))
					return false;
		}
		else
			names.resize(frames);
		// Without the load flag myOverrides was not allocated for these records, so nothing may be
		// stored past this point.
		if (!keepFlag)
			continue;
		QR_TextureOverride& target = aBone.myOverrides[o];
		target.myKind = s32(kind);
		target.myFramesPerSecond = fps;
		target.myFrameCount = s32(frames);
		target.myFrameNames = std::move(names);
	}
	return true;
}

// Every definition is looked up even when emitters are not wanted, so a missing one fails the load
// in either case.
bool QR_ModelFileReader::PrivReadEmitters()
{
	const u32 count = PrivU32();
	if (myReader.HasFailed() || !PrivCountFits(count, MIN_EMITTER_BYTES, NO_COUNT_LIMIT, "emitter"))
		return false;
	const bool keepFlag = (myLoadFlags & QR_LOADFLAG_EMITTERS) != 0;
	if (keepFlag && count)
	{
		myTemplate->myEmitters = new QR_TemplateParticle[count];
		myTemplate->myEmitterCount = count;
	}
	std::string name;
	for (u32 e = 0; e < count; ++e)
	{
		const u32 bone = PrivU32();
		if (!PrivString(STRING_LIMIT, name))
			return false;
		const u32 animation = PrivU32();
		if (myReader.HasFailed())
			return false;
		// The instances place the emitter under this bone (all ones: the
		// object itself).
		if (bone != 0xFFFFFFFFu && bone >= myTemplate->myBoneCount)
		{
			QC_LOG("Model %s: emitter %s on bone %u of %u", myFileName, name.c_str(), bone, myTemplate->myBoneCount);
			return false;
		}
		QR_SharedParticleData* data = QR_GetModelParticleData(name.c_str());
		if (!data)
		{
			QC_LOG("Model %s: particle definition %s not found", myFileName, name.c_str());
			return false;
		}
		// The lookup gave a reference that nobody will hold, so it is handed back at once.
		if (!keepFlag)
		{
			QR_ReleaseModelParticleData(data);
			continue;
		}
		QR_TemplateParticle& reference = myTemplate->myEmitters[e];
		reference.myData = data;
		reference.myBoneIndex = s32(bone);
		reference.myAnimationId = animation;
	}
	// A run of references on one bone and animation starts 0.1 s apart.
	for (u32 e = 0; e < myTemplate->myEmitterCount; ++e)
	{
		const QR_TemplateParticle& reference = myTemplate->myEmitters[e];
		for (u32 later = e + 1; later < myTemplate->myEmitterCount; ++later)
		{
			QR_TemplateParticle& next = myTemplate->myEmitters[later];
			if (next.myBoneIndex == reference.myBoneIndex && next.myAnimationId == reference.myAnimationId)
			{
				next.myStartOffset = reference.myStartOffset + 0.1f;
				break;
			}
		}
	}
	return true;
}

bool QR_ModelFileReader::PrivReadExpressions()
{
	const u32 count = PrivU32();
	if (myReader.HasFailed() || !PrivCountFits(count, 1, NO_COUNT_LIMIT, "expression"))
		return false;
	// The word skipped below is stored only with a count above 0, so an empty section must return
	// before it.
	if (count == 0)
		return true;
	(void)PrivU32();
	// The pointers start as null, so after a failed string the remaining entries are null and not
	// garbage.
	myTemplate->myExpressions = new char*[count]();
	myTemplate->myExpressionCount = count;
	std::string text;
	for (u32 x = 0; x < count; ++x)
	{
		if (!PrivString(EXPRESSION_LIMIT, text))
			return false;
		myTemplate->myExpressions[x] = QR_CopyModelText(text.c_str());
	}
	return true;
}

bool QR_ModelFileReader::PrivReadLights()
{
	const u32 count = PrivU32();
	if (myReader.HasFailed() || !PrivCountFits(count, MIN_LIGHT_BYTES, NO_COUNT_LIMIT, "light"))
		return false;
	const bool keepFlag = (myLoadFlags & QR_LOADFLAG_LIGHTS) != 0;
	if (keepFlag && count)
	{
		myTemplate->myLights = new QR_TemplateLight[count];
		myTemplate->myLightCount = count;
	}
	for (u32 l = 0; l < count; ++l)
	{
		// Each light is read into a local entry, so that every record is parsed the same way. It
		// then passes to the template or is freed; a half-read light is freed here too, as it has
		// not reached the template.
		QR_TemplateLight entry;
		if (!PrivReadLight(entry))
		{
			QR_FreeModelLight(entry.myLight);
			return false;
		}
		if (keepFlag)
			myTemplate->myLights[l] = entry;
		else
			QR_FreeModelLight(entry.myLight);
	}
	return true;
}

bool QR_ModelFileReader::PrivReadVector(f32 aVectorOut[3])
{
	for (s32 i = 0; i < 3; ++i)
		aVectorOut[i] = PrivF32();
	return !myReader.HasFailed();
}

// The type decides which fields follow the paths. Type 0 has a direction; type 2 has nothing;
// types 1, 3 and 4 have position, range and surface names; 3 and 4 add a direction and three
// parameters; 4 adds the projector fields. Allocating the light first lets the caller free it
// after any failure.
bool QR_ModelFileReader::PrivReadLight(QR_TemplateLight& anEntry)
{
	anEntry.myLight = new QR_Light();
	QR_Light& light = *anEntry.myLight;
	light.myLightMask = 2;
	anEntry.myBoneIndex = s32(PrivU32());
	const u32 type = PrivU32();
	// An unknown type has an unknown layout, so the rest of the file could not be followed.
	if (myReader.HasFailed() || type > 4)
	{
		QC_LOG("Model %s: light type %u", myFileName, type);
		return false;
	}
	light.myType = s32(type);
	if (!PrivReadVector(light.myColor))
		return false;
	if (myVersion >= 16)
	{
		const f32 value = PrivF32();
		// Values that are not finite or lie outside 0 to 10 become 0 and do not fail the load:
		// 12.5 gives 0, while 10 is kept.
		anEntry.myValue = std::isfinite(value) && value >= 0.0f && value <= 10.0f ? value : 0.0f;
		anEntry.myExtraWord = PrivU32();
	}
	QR_SplinePath** paths[3] = {&light.myRangePath, &light.myColorPath, &light.myPositionPath};
	for (QR_SplinePath** path : paths)
	{
		// A path follows when the word is exactly 1; any other value means none.
		const u32 present = PrivU32();
		if (myReader.HasFailed() || (present == 1 && !QR_ReadModelPath(myFile, myReader, 0, *path)))
			return false;
	}
	if (type == 0 && !PrivReadVector(light.myDirection))
		return false;
	if (type == 1 || type >= 3)
	{
		if (!PrivReadVector(light.myPosition))
			return false;
		if (type >= 3 && !PrivReadVector(light.myDirection))
			return false;
		light.myRange = PrivF32();
		if (type >= 3)
			for (s32 c = 0; c < 3; ++c)
				light.myParameters[c] = PrivF32();
		std::string surface, texture;
		if (!PrivString(STRING_LIMIT, surface))
			return false;
		// The texture string exists in the file only after a surface name that is not empty.
		// Reading it regardless would swallow the start of the next field.
		if (!surface.empty() && !PrivString(STRING_LIMIT, texture))
			return false;
		if (type == 4)
		{
			light.myParameters[3] = PrivF32();
			light.myShadowParameter = PrivF32();
			f32 projector[3];
			std::string projected;
			if (!PrivReadVector(projector) || !PrivString(STRING_LIMIT, projected))
				return false;
			if (!projected.empty() && !QR_SetModelLightProjector(light, projected.c_str()))
				return false;
		}
		if (!surface.empty() && !QR_SetModelLightSurface(light, surface.c_str(), texture.c_str()))
			return false;
	}
	anEntry.myAnimationId = PrivU32();
	return !myReader.HasFailed();
}

bool QR_ModelFileReader::PrivReadAnimationTable()
{
	u32 count = PrivU32();
	// A variant takes at least 12 bytes: animation id, threshold count and length.
	if (myReader.HasFailed() || !PrivCountFits(count, 12, NO_COUNT_LIMIT, "animation variant"))
		return false;
	myTemplate->myVariants = count ? new QR_AnimationVariants[count] : nullptr;
	myTemplate->myVariantCount = count;
	for (u32 v = 0; v < count; ++v)
	{
		QR_AnimationVariants& variants = myTemplate->myVariants[v];
		variants.myAnimationId = PrivU32();
		const u32 thresholds = PrivU32();
		if (myReader.HasFailed() || !PrivCountFits(thresholds, 4, NO_COUNT_LIMIT, "threshold"))
			return false;
		// At least one element is allocated, so a variant without thresholds still has a valid
		// array.
		variants.myThresholds = new f32[thresholds ? thresholds : 1];
		variants.myThresholdCount = thresholds;
		for (u32 t = 0; t < thresholds; ++t)
			variants.myThresholds[t] = PrivF32();
		variants.myLength = PrivF32();
	}
	count = PrivU32();
	if (myReader.HasFailed() || !PrivCountFits(count, 8, NO_COUNT_LIMIT, "start offset"))
		return false;
	myTemplate->myStartOffsets = count ? new QR_AnimationStartOffset[count] : nullptr;
	myTemplate->myStartOffsetCount = count;
	for (u32 s = 0; s < count; ++s)
	{
		myTemplate->myStartOffsets[s].myAnimationId = PrivU32();
		myTemplate->myStartOffsets[s].myLargestStart = PrivF32();
	}
	return !myReader.HasFailed();
}

bool QR_ModelFileReader::PrivReadBlobs()
{
	(void)PrivU32();
	const s32 count = s32(PrivU32());
	// The count is signed. A negative one means no blobs: it skips the size check, where its
	// unsigned form would be huge, the loop does not run, and reading goes on with the flag word.
	// Five bytes are an empty name and the size.
	if (myReader.HasFailed() || (count > 0 && !PrivCountFits(u32(count), 5, NO_COUNT_LIMIT, "blob")))
		return false;
	std::string name;
	for (s32 b = 0; b < count; ++b)
	{
		if (!PrivString(BLOB_NAME_LIMIT, name))
			return false;
		const u32 size = PrivU32();
		// Checked before the buffer is allocated, which is also why the result of the later
		// ReadBytes can be ignored.
		if (myReader.HasFailed() || size > myReader.GetRemaining())
		{
			QC_LOG("Model %s: blob %s of %u bytes with %u left", myFileName, name.c_str(), size,
				myReader.GetRemaining());
			return false;
		}
		QR_TemplateBlob* blob = new QR_TemplateBlob;
		blob->myName = QR_CopyModelText(name.c_str());
		blob->mySize = size;
		blob->myData = new u8[size ? size : 1];
		(void)myReader.ReadBytes(blob->myData, size);
		(void)myTemplate->myBlobs.Add(blob);
	}
	// These two bits are masked out and so never come from the file.
	myTemplate->myFlags = PrivU32() & ~u32(QR_TEMPLATEFLAG_PROJECTED_LIGHTS | QR_TEMPLATEFLAG_REST_POSES);
	return !myReader.HasFailed();
}

// A file without data gets a reader of 0 bytes, so the first read fails and Read reports a missing
// header. The reader works directly on the file's memory, so aFile must outlive this object.
QR_ModelFileReader::QR_ModelFileReader(QF_File& aFile, const char* aFileName)
	: myFile(aFile), myReader(aFile.GetData(), aFile.GetData() ? aFile.GetSize() : 0), myFileName(aFileName)
{
}

// Error 7 stands for a file that cannot be opened; a version that is too old sets 8 in the reader.
// The file object stays open for the whole read because the cursor points into its data.
bool QR_TemplateObject::Read(QR_TemplateObject* aTemplate, u32 aLoadFlags)
{
	// Dropped vertex data come back through this reader (loading threads
	// read templates at once).
	QR_Render::EnterResourceLock();
	if (QR_Mesh::ourReadBackFunction != QR_ReadModelMeshBack)
		QR_Mesh::ourReadBackFunction = QR_ReadModelMeshBack;
	QR_Render::LeaveResourceLock();
	QF_File file;
	if (!file.Open(aTemplate->myName, QF_File::MODE_READ))
	{
		QR_SET_ERROR(7);
		QR_Error::SetErrorDetails("%s", aTemplate->myName);
		return false;
	}
	QR_ModelFileReader reader(file, aTemplate->myName);
	return reader.Read(aTemplate, aLoadFlags);
}

// aVersion and aFilePosition must be those stored by PrivReadMesh: the version decides which
// fields the block has, and the position is where the block itself begins, after its size word.
bool QR_ReadModelMeshBack(QR_Mesh* aMesh, const char* aFileName, u32 aVersion, u32 aFilePosition)
{
	QF_File file;
	if (!file.Open(aFileName, QF_File::MODE_READ) || !file.GetData() || aFilePosition > file.GetSize())
		return false;
	// The block's size is not known here, so the reader runs to the end of the file; the block's
	// own counts tell where it stops.
	QC_ByteReader reader(file.GetData() + aFilePosition, file.GetSize() - aFilePosition);
	// Only the geometry is taken again: a scratch mesh reads the block.
	QR_Mesh* scratch = QR_Mesh::Create(nullptr);
	if (!scratch)
		return false;
	// The vertex data are taken only if their count and vertex size equal what the mesh already
	// records. Otherwise the mesh stays untouched and the call returns false.
	const bool readFlag = QR_ReadMeshBlock(file, reader, aFilePosition, scratch, aVersion, false)
		&& scratch->myVertexCount == aMesh->myVertexCount && scratch->myVertexSize == aMesh->myVertexSize;
	if (readFlag)
	{
		// The new array changes owner. Clearing the scratch mesh's pointer keeps the Release below
		// from freeing the array that aMesh now uses.
		delete[] aMesh->myVertexData;
		aMesh->myVertexData = scratch->myVertexData;
		scratch->myVertexData = nullptr;
		scratch->myVertexCount = 0;
	}
	QR_Mesh::Release(scratch);
	return readFlag;
}
