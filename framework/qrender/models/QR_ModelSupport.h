// What the model code shares between its sources: owned text copies, the
// records that hang off templates (paths, particle definitions, lights), the
// level-of-detail bone masks of BONELODMESH blobs and the reading of the
// model file's parts.
#pragma once

#include "QC_Types.h"

class QC_ByteReader;
class QF_File;
class QR_Light;
class QR_Mesh;
class QR_SharedParticleData;
class QR_SplinePath;

// An owned (new[]) copy of the text.
char* QR_CopyModelText(const char* aText);

// Frees a motion path (its keys released) and sets the pointer to null.
void QR_FreeModelPath(QR_SplinePath*& aPath);
f32 QR_GetModelPathTimeScale(const QR_SplinePath* aPath);
// A new copy of the path (null for null).
QR_SplinePath* QR_CloneModelPath(const QR_SplinePath* aPath);
// A new two-key linear path at the zero pose, times 0 and 1.
QR_SplinePath* QR_NewZeroPosePath();
// A new static path of the rest pose (six channels of zero).
QR_SplinePath* QR_NewRestPath();
void QR_ReleaseModelParticleData(QR_SharedParticleData* aData);
void QR_FreeModelLight(QR_Light*& aLight);
// The shared particle definition of the name with one reference, or null.
QR_SharedParticleData* QR_GetModelParticleData(const char* aName);
// The light's surface instance (and texture); false when not obtained.
[[nodiscard]] bool QR_SetModelLightSurface(QR_Light& aLight, const char* aSurfaceName, const char* aTextureName);
// The light's projected texture; false when not obtained.
[[nodiscard]] bool QR_SetModelLightProjector(QR_Light& aLight, const char* aTextureName);

// A BONELODMESH text: "label _ label E label C m0 m1 ...": one integer mask
// per bone of the mesh; bit b (from myFirstBit up to the level end E - 1)
// says that level b - myFirstBit uses the bone.
struct QR_BoneLodMasks
{
	s32 myLevelEnd = 0; // E
	s32 myFirstBit = 0; // 1 when the mesh dropped its finest level
	u32 myBoneCount = 0; // C
	const u8* myText = nullptr;
	u32 myTextSize = 0;
};

// Reads E and C of the text (bounded by its size; no terminator needed).
// False when E - s exceeds the mesh's level count or C is over the limit of
// one mask byte per bone of a group.
[[nodiscard]] bool QR_ParseBoneLodMasks(const u8* aText, u32 aSize, const QR_Mesh* aMesh, QR_BoneLodMasks& aMasksOut);
// Replaces the mesh's masks: one byte array of C entries per level.
void QR_ApplyBoneLodMasks(const QR_BoneLodMasks& aMasks, QR_Mesh* aMesh);

// Reads one spline path block at the reader's position into a new path.
// aReader walks the file's bytes from file offset aBase; the path must end
// within the reader's bytes. False (nothing kept) when the block's counts do
// not fit their limits or the bytes left.
[[nodiscard]] bool QR_ReadModelPath(QF_File& aFile, QC_ByteReader& aReader, u32 aBase, QR_SplinePath*& aPathOut);
// The mesh flags of the optional-mesh classes that the renderer's settings
// switch off: QR_MESHFLAG_OPTIONAL_B without myRenderWindows,
// QR_MESHFLAG_OPTIONAL_A without myRenderDetails; 0 without a renderer.
u32 QR_GetHiddenMeshFlags();
// A mesh of these flags is hidden now: it is of a hidden optional class and
// does not keep its geometry (QR_MESHFLAG_KEEP_GEOMETRY).
bool QR_IsOptionalMeshHidden(u32 aMeshFlags);
// Reads one mesh block into an empty mesh from aReader, which covers exactly
// the block (file offset aBase); with prepare set, prepares it. A mesh of a
// hidden optional class (QR_GetHiddenMeshFlags) without
// QR_MESHFLAG_KEEP_GEOMETRY keeps its levels but its geometry becomes
// degenerate: three copies of vertex 0 and three zero indices a level (level
// j: vertices and indices 3j to 3j + 2), and it is marked replaced.
[[nodiscard]] bool QR_ReadMeshBlock(QF_File& aFile, QC_ByteReader& aReader, u32 aBase, QR_Mesh* aMesh, u32 aVersion,
	bool aPrepareFlag);
