// QR_TemplateObject: the shared, read-only form of one model file (".qrb"):
// bounds, bones with their motions and meshes, emitter references,
// expression texts, lights, animation tables and named blobs. Every model
// instance (QR_MainObject) binds to one.
//
// Templates are cached by their normalised path (lower case, forward
// slashes, at most 255 characters) and reference counted. The cache and the
// list of all templates change only under the renderer's resource lock; the
// last Release takes the template out of both under that lock before it is
// destroyed, and GetTemplate adds its reference under the same lock, so a
// lookup never finds a template that is being destroyed. Files are read
// outside the lock: two threads asking for one new path both read it, the
// later insertion takes the cache entry and the other template stays alive
// for its holder without ever erasing the winner's entry.
//
// Any thread may request and release templates. After GetTemplate returns,
// the content does not change, except for CreateRestPoses, which appends
// bones under the resource lock: instances call it before they hold
// pointers into the bone array.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"

#include <atomic>

class QR_Mesh;
class QR_SharedParticleData;
class QR_SplinePath;
struct QR_TextureOverride;
class QR_Light;
class QC_ByteReader;

// A four-character animation id: its bytes, lowest address first.
constexpr u32 QR_MakeAnimationId(const char aText[5])
{
	return u32(u8(aText[0])) | (u32(u8(aText[1])) << 8) | (u32(u8(aText[2])) << 16) | (u32(u8(aText[3])) << 24);
}

// Template flag word.
enum : u32
{
	QR_TEMPLATEFLAG_PROJECTED_LIGHTS = 0x01, // every bone mesh's surface supports projected lights
	QR_TEMPLATEFLAG_REST_POSES = 0x02, // CreateRestPoses has run
	QR_TEMPLATEFLAG_OWN_LOD_DISTANCES = 0x04, // the model brings its own level-of-detail distances
	QR_TEMPLATEFLAG_LOD_COMPUTED = 0x08, // the world's automatic levels of detail are set
	QR_TEMPLATEFLAG_BONE_LOD_MESHES = 0x10, // BONELODMESH blobs are applied; instances keep idle counters
};

// Bone flag word: the file's bits and 0x08, 0x10 of the template code.
enum : u32
{
	QR_BONEFLAG_CLAMP_TO_GROUND = 0x01,
	QR_BONEFLAG_ALIGN_TO_GROUND = 0x02,
	QR_BONEFLAG_QUERY_EVERY_UPDATE = 0x04,
	QR_BONEFLAG_REST_POSE = 0x08, // a bone made by CreateRestPoses
	QR_BONEFLAG_GROUP_CONTINUES = 0x10, // same bone group as the previous bone
	QR_BONEFLAG_GROUND_MODE = 0x20,
	QR_BONEFLAG_FADE_AT_LIMIT = 0x40,
	QR_BONEFLAG_FOLLOW_PARENT = 0x80,
	QR_BONEFLAG_GROUND_ANY = 0x67, // some ground rule applies
};

// Load flags of GetTemplate and Read.
enum : u32
{
	QR_LOADFLAG_MESHES = 0x01,
	QR_LOADFLAG_EMITTERS = 0x02,
	QR_LOADFLAG_LIGHTS = 0x04,
	QR_LOADFLAG_TEXTURE_OVERRIDES = 0x10,
	QR_LOADFLAG_ALL = 0xFFFFFFFF,
};

// One animation of a bone.
struct QR_TemplateMotion
{
	u32 myAnimationId = 0;
	f32 myBlendTime = 0.0f; // seconds
	QR_SplinePath* myPath = nullptr; // owned; its time scale is 1 / length, its loop flag makes it cyclic
	f32 myEndTime = 0.0f; // seconds after which the motion is over
	s32 myNextIndex = -1; // -1 none, -2 the interrupted motion
	s32 myParentIndex = -1; // bone the motion is relative to, -1 the object
	bool myRestartFlag = false;
	bool myAnimatedFlag = false;
	bool myRememberFlag = false;
	f32 myValueH = 1.0f;
	f32 myValueI = 1.0f;
	u32 myVariantFallback = 0;
};

struct QR_TemplateBone
{
	char* myName = nullptr; // owned
	QR_TemplateMotion* myMotions = nullptr; // owned (new[])
	u32 myMotionCount = 0;
	QR_Mesh* myMesh = nullptr; // one reference
	f32 myDrawDistanceLimit = 1.0e15f; // squared
	s32 myBoneGroup = -1;
	f32 myInverseRest[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
	u32 myOverrideCount = 0;
	u32 myOverrideWord = 0;
	QR_TextureOverride* myOverrides = nullptr; // owned (new[])
	u32 myFlags = 0; // QR_BONEFLAG_...
	f32 myGroundOffset = 0.0f;
	f32 myUpperLimit = 0.0f;
	f32 myLowerLimit = 0.0f;
	char* mySurfaceDefinition = nullptr; // owned
};

struct QR_TemplateParticle
{
	QR_SharedParticleData* myData = nullptr; // one reference
	u32 myAnimationId = 0;
	s32 myBoneIndex = -1;
	f32 myStartOffset = 0.0f; // seconds
};

struct QR_TemplateLight
{
	QR_Light* myLight = nullptr; // owned
	u32 myAnimationId = 0;
	s32 myBoneIndex = -1;
	f32 myValue = 0.0f; // version 16: a finite value from 0 to 10, else 0
	u32 myExtraWord = 0; // version 16
};

struct QR_AnimationVariants
{
	u32 myAnimationId = 0;
	u32 myThresholdCount = 0;
	f32* myThresholds = nullptr; // owned (new[]), cumulative
	f32 myLength = 0.0f; // seconds; -2: the chosen variant's length
	// Per-frame choice of the follow-up (frame number, object id, chosen id).
	u32 myCacheFrame = 0;
	u32 myCacheObject = 0;
	u32 myCacheChosen = 0;
};

struct QR_AnimationStartOffset
{
	u32 myAnimationId = 0;
	f32 myLargestStart = 0.0f; // seconds
};

struct QR_TemplateBlob
{
	char* myName = nullptr; // owned
	u32 mySize = 0;
	u8* myData = nullptr; // owned (new[]); no terminator of its own
};

class QR_TemplateObject
{
public:
	enum : u32
	{
		MAX_NAME_LENGTH = 255,
		MAX_BONES = 1000000,
	};

	QR_TemplateObject(const QR_TemplateObject&) = delete;
	QR_TemplateObject& operator=(const QR_TemplateObject&) = delete;

	// The template of the path with one reference: the cached one, or read
	// now (null on failure with the reader's renderer error, or 34 when none
	// was recorded).
	static QR_TemplateObject* GetTemplate(const char* aPath, u32 aLoadFlags);
	// A new empty template with one reference in the cache (lower-cased,
	// backslashes kept); null when the name is taken.
	static QR_TemplateObject* CreateEmpty(const char* aPath);
	static void AddRef(QR_TemplateObject* aTemplate);
	// Drops one reference; the last takes the template out of the cache and
	// the list under the resource lock and destroys it.
	static void Release(QR_TemplateObject* aTemplate);

	// Reads the template's file (by its name), then AfterLoadSetups.
	[[nodiscard]] static bool Read(QR_TemplateObject* aTemplate, u32 aLoadFlags);
	[[nodiscard]] static bool AfterLoadSetups(QR_TemplateObject* aTemplate);
	// Splits every bone group whose mesh uses more bones than its vertex
	// shader blends.
	[[nodiscard]] static bool CheckForBoneGroupSplits(QR_TemplateObject* aTemplate);
	// Appends one unskinned rest-pose copy of each bone group's mesh (once).
	[[nodiscard]] static bool CreateRestPoses(QR_TemplateObject* aTemplate);

	// -1 (error 31) when no bone has the name (exact comparison).
	s32 FindBone(const char* aName) const;
	// The mesh of the first bone whose mesh name equals the name ignoring
	// case; no reference added.
	QR_Mesh* FindMesh(const char* aMeshName) const;
	// Appends the blobs whose names begin with the prefix, in blob order.
	void FindBlobs(const char* aPrefix, QC_GrowingArray<QR_TemplateBlob*>& aList) const;
	QR_TemplateBlob* FindPhysicsBlob() const;
	// The largest 1 / time scale over the paths of the motions with the id.
	f32 GetAnimationLength(u32 anAnimationId) const;
	bool HasOptionalMeshes() const;

	// Templates alive, in the list of all templates (tests and statistics).
	static s32 GetTemplateCount();
	// The cached template of the path without a reference, or null (tests).
	static QR_TemplateObject* FindCached(const char* aPath);
	// The cache key of a path.
	static void NormalisePath(const char* aPath, char aKeyOut[MAX_NAME_LENGTH + 1]);

	// The current load tag, stored in each template read and or-ed into
	// each mesh's description flags (set by the road creation).
	static inline u32 ourLoadTag = 0;

	std::atomic<s32> myRefCount{1};
	char* myName = nullptr; // owned, normalised path
	f32 myBoundCentre[3] = {0.0f, 0.0f, 0.0f};
	f32 myBoundRadius = 1.0f;
	QR_TemplateBone* myBones = nullptr; // owned (new[])
	u32 myBoneCount = 0;
	QR_TemplateParticle* myEmitters = nullptr; // owned (new[])
	u32 myEmitterCount = 0;
	QR_TemplateLight* myLights = nullptr; // owned (new[])
	u32 myLightCount = 0;
	char** myExpressions = nullptr; // owned (new[]), each owned
	u32 myExpressionCount = 0;
	QR_AnimationVariants* myVariants = nullptr; // owned (new[])
	u32 myVariantCount = 0;
	QR_AnimationStartOffset* myStartOffsets = nullptr; // owned (new[])
	u32 myStartOffsetCount = 0;
	QC_GrowingArray<QR_TemplateBlob*> myBlobs; // owned
	u32 myFlags = 0; // QR_TEMPLATEFLAG_...
	// The automatic level of detail's sizes: the model's default size (0 when
	// the file gives none) and the size the world computed for it.
	f32 myDefaultSize = 0.0f;
	f32 myComputedSize = 0.0f;
	u32 myLoadTag = 0;
	bool myLitFlag = false;
	u8 myLightingMode = 0;
	u8 myPointLighting = 0;
	u32 myLoadFlags = QR_LOADFLAG_ALL;

private:
	// Constructed empty (one reference) and entered in the list of all
	// templates; destroyed by the last Release.
	QR_TemplateObject();
	~QR_TemplateObject();

	static bool PrivSetupBoneLodMeshes(QR_TemplateObject* aTemplate);
	static void PrivApplySurfaceDefinitions(QR_TemplateObject* aTemplate);
	// Appends bones (copied records; the template takes their ownership).
	static void PrivAppendBones(QR_TemplateObject* aTemplate, QR_TemplateBone* someBones, u32 aCount);

	friend class QR_ModelFileReader;
	friend class QR_BoneGroupSplitter;
};

// Frees what a bone record owns (its mesh reference released) and resets it.
void QR_FreeTemplateBone(QR_TemplateBone& aBone);
