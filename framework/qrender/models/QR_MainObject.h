// QR_MainObject: one instance of a model template, what every unit,
// building, prop, projectile and cinematic actor on screen is. The template
// holds what is shared; the instance holds its world matrix, one bone state
// per template bone, its lights and expressions, its colour and flags, and
// the child objects (other main objects) the template's "ChildObject" blobs
// attach to its bones.
//
// The instance belongs to its creator (the 3D world, the cinematics player,
// effects); it is not reference counted. It holds one reference on its
// template and one on each bone mesh. Created, animated, updated, drawn and
// destroyed on the render thread; only the id counter and the template and
// mesh reference counts are shared with loading threads (atomics).
//
// Matrices are row-major 4x4 used with row vectors (p x M), translation in
// row 3; a bone's world matrix is its local matrix x its parent's world
// matrix. Times are the frame clock's game time in seconds.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Matrix44.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

#include <string>
#include <vector>

class QR_ExpFunc;
class QR_Light;
class QR_Mesh;
class QR_ParticleEmittor;
class QR_PoseBlend;
class QR_SharedParticleData;
class QR_SurfaceInstance;
class QR_TemplateObject;
class QR_Texture;
struct QR_TemplateMotion;

// Object flags (myFlags).
enum : u32
{
	QR_OBJECTFLAG_ANIMATED = 0x001, // a bone's current motion has animated channels
	QR_OBJECTFLAG_OVERRIDDEN = 0x002, // a bone has a rotation or position override
	QR_OBJECTFLAG_BOUNDS_DIRTY = 0x004, // the bounding radius must be recomputed
	QR_OBJECTFLAG_BONE_FLAGS_VALID = 0x008,
	QR_OBJECTFLAG_REST_POSE = 0x010,
	QR_OBJECTFLAG_USES_GROUND = 0x020,
	QR_OBJECTFLAG_GROUND_ENABLED = 0x040,
	QR_OBJECTFLAG_EFFECTS_BEYOND = 0x080, // lights and emitters reach well beyond the meshes
	QR_OBJECTFLAG_BONE_SPHERES = 0x100,
	QR_OBJECTFLAG_FROZEN = 0x200,
	QR_OBJECTFLAG_MOVED = 0x400, // treat as moved for the ground queries
	QR_OBJECTFLAG_FULL_RATE = 0x800,
};

// Per-bone flags (myBoneFlags).
enum : u8
{
	QR_BONESTATE_ANIMATED = 0x01,
	QR_BONESTATE_HAS_NEXT = 0x02,
	QR_BONESTATE_DRAWN = 0x04, // its mesh is drawn for its skin group and counts for the bounds
	QR_BONESTATE_EFFECTS = 0x08, // an active emitter or lit light hangs on it or below
	QR_BONESTATE_PARENT = 0x10, // parent of a bone that moves, or a child object hangs from it
};

// Child-object record flags.
enum : u32
{
	QR_CHILDFLAG_ACTIVE = 0x1,
	QR_CHILDFLAG_PENDING = 0x2,
	QR_CHILDFLAG_RELATIVE = 0x4,
};

// Flags of a queued model mesh (QR_MeshInstance::myFlags).
enum : u16
{
	QR_MESHITEM_NORMAL_MAP = 0x1, // the mesh's vertex shader is a normal-map one
	QR_MESHITEM_FAR = 0x2, // squared distance / radius squared above 64
	QR_MESHITEM_LAST_LEVEL_TEXTURES = 0x4,
	QR_MESHITEM_UNLIT = 0x8,
};

// What a model's view item draws: the mesh of a bone, or of the first bone
// of a skin group with a palette of the group's bones. One per bone state,
// rewritten when the bone is queued; it lives as long as the instance.
class QR_MeshInstance
{
public:
	class QR_MainObject* myObject = nullptr;
	struct QR_MainObjectBone* myBone = nullptr;
	const struct QR_TemplateBone* myTemplateBone = nullptr;
	QR_Mesh* myMesh = nullptr;
	s32 myFirstBone = 0; // of the palette
	s32 myPaletteLength = 0; // bones of the skin group, 0 ungrouped
	f32 myDistance = 0.0f; // squared distance x the view's LOD scale
	f32 myDepthOffset = 0.0f;
	u16 myFlags = 0; // QR_MESHITEM_...
};

// One bone's state.
struct QR_MainObjectBone
{
	QC_Matrix44 myMatrix; // world
	f32* myRates = nullptr; // owned (new[]): time scale of each motion's path
	QR_PoseBlend* myBlend = nullptr; // owned
	f32* myRotationOverride = nullptr; // owned, 9 floats
	f32* myPositionOverride = nullptr; // owned, 3 floats
	f32 myStartTime = 0.0f;
	QR_Mesh* myMesh = nullptr; // one reference
	QR_SurfaceInstance* mySurfaceInstance = nullptr; // owned
	u32 mySortKey = 0;
	s32 myAnimation = 0;
	s32 myResumeAnimation = 0;
	f32 myResumeTime = 0.0f;
	u32 myColor = 0xFFFFFFFF;
	f32* myGround = nullptr; // owned: height, normal x, y, z
	s32 myRandomSet = -1;
	bool myColorSetFlag = false;
	QR_MeshInstance myDrawRecord;
};

// What a "ChildObject" text describes.
struct QR_ChildObjectDescription
{
	char myName[256] = {};
	char myParentBone[256] = {};
	char myActivateState[16] = {};
	f32 myRelativePos[3] = {0.0f, 0.0f, 0.0f};
	f32 myRelativeHPB[3] = {0.0f, 0.0f, 0.0f}; // radians
	f32 myScale[3] = {1.0f, 1.0f, 1.0f};
	u32 myInitialFlags = 0;
	f32 myActivateDelay = 0.0f; // seconds
};

struct QR_ChildObject
{
	QR_ChildObjectDescription myDescription;
	class QR_MainObject* myObject = nullptr; // owned
	u32 myFlags = 0; // QR_CHILDFLAG_...
	s32 myParentBoneIndex = -1;
	f32 myScale[3] = {1.0f, 1.0f, 1.0f};
	QC_Matrix44 myRelativeMatrix;
	f32 myActivateTime = 0.0f;
};

// An object's animation state, for saving and restoring (owned by the
// caller of QR_MainObject::SaveAnimationState).
struct QR_SavedAnimationState
{
	struct Bone
	{
		std::string myBoneName;
		f32 myPosition[3] = {0.0f, 0.0f, 0.0f};
		bool myHasPositionFlag = false;
		f32 myRotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
		bool myHasRotationFlag = false;
		u32 myAnimationId = 0; // upper case
		f32 myElapsed = 0.0f; // seconds since the motion started
	};

	std::string myModelName;
	std::vector<Bone> myBones;
};

struct QR_MainObjectLight
{
	QR_Light* myLight = nullptr; // owned; a copy of the template light without its paths
	f32 myStartTime = -1.0f; // -1 off, else the game time its animation started
};

class QR_MainObject
{
public:
	enum : s32
	{
		// A chain of child objects deeper than this is cut (a template that
		// names itself as its child).
		MAX_CHILD_DEPTH = 8,
	};

	QR_MainObject();
	// Binds the template (the result of the binding is ignored).
	explicit QR_MainObject(QR_TemplateObject* aTemplate);
	~QR_MainObject();
	QR_MainObject(const QR_MainObject&) = delete;
	QR_MainObject& operator=(const QR_MainObject&) = delete;

	// A new instance of the model file, or null when its template cannot be
	// had or bound.
	static QR_MainObject* Create(const char* aPath, u32 aLoadFlags);

	// Binds a template (one reference taken); false when one is bound or a
	// bone's surface instance cannot be made (error 34).
	[[nodiscard]] bool SetTemplate(QR_TemplateObject* aTemplate);
	// Creates and attaches one child from its description; false (error 32,
	// "file: %s") when its model cannot be had.
	bool AddChildObject(const QR_ChildObjectDescription& aDescription, const char* aPath);
	// Parses a "ChildObject" text of aSize bytes (no terminator needed) into
	// the description and the model path (up to 255 characters).
	static void ParseChildObject(const u8* aText, u32 aSize, QR_ChildObjectDescription& aDescriptionOut,
		char aPathOut[256]);

	void SetColor(u32 anRgb, s32 aBoneIndex);
	void SetAlpha(u32 anAlpha, s32 aBoneIndex);
	// The instance's custom texture: a picture of its own beside what its
	// template's surfaces show (a player's picture on his units). The
	// instance holds one reference on the texture of the file (no fallback
	// texture) and gives back the one it held before; a null or empty name,
	// no renderer, or a file whose texture cannot be had leaves it none.
	// True when it holds the file's texture.
	bool SetCustomTexture(const char* aFileName);
	QR_Texture* GetCustomTexture() const { return myCustomTexture; }
	s32 GetBoneIndex(const char* aName) const;
	bool GetBoneMatrix(s32 aBoneIndex, QC_Matrix44& aMatrixOut) const;
	bool SetBonePositionOverride(const f32 aPosition[3], s32 aBoneIndex);
	void ClearBoneOverride(s32 aBoneIndex);
	bool IsBoneInSkinGroup(s32 aBoneIndex) const;
	void Freeze();
	void Unfreeze();
	bool SetRestPoseMode(bool anOnFlag);
	void ComputeBoneFlags();

	// Animation control.
	bool PlayAnimation(u32 anId, s32 aBoneIndex, bool aKeepFlag, bool aTriggerFlag);
	bool PlayAnimationAtTime(u32 anId, f32 aTime, s32 aBoneIndex, bool aKeepFlag, bool aTriggerFlag);
	void PlayAnimationOnAncestors(s32 aBoneIndex, u32 anId, f32 aTime);
	s32 ChooseNextAnimation(const QR_TemplateMotion& anEnding, s32 aBoneIndex);
	bool SetBoneOverride(const f32 aRotation[9], s32 aBoneIndex, f32 aBlendTime);
	f32 GetAnimationLength(u32 anId) const;
	bool GetBoneRestPose(s32 aBoneIndex, QC_Matrix44& aMatrixOut) const;
	QR_SavedAnimationState* SaveAnimationState() const;
	bool RestoreAnimationState(const QR_SavedAnimationState& aState);

	// The per-frame update (P: the matrix that bones without a parent hang
	// from).
	void Update(const QC_Matrix44& aParent, bool aWithLightsFlag);
	void UpdateScaled(const f32 aScale[3]);
	void UpdateLights(const QC_Matrix44& aMatrix);
	void ComputeBoundingRadius();

	// Queues the meshes in the current view: pass mask 0x1 opaque lit
	// meshes, 0x8 with 0x1 also opaque unlit ones, 0x2 transparent ones,
	// 0x4 the particle emitters. Objects marked myDrawImmediately draw their
	// meshes at once through the renderer (default render states first
	// unless myKeepRenderStates) instead of queueing them.
	void Render(u32 aPassMask);
	// The object's or an active child's bounding sphere touches the view's
	// view volume.
	bool IsVisible() const;
	f32 GetBoundingRadius(bool aWithEffectsFlag) const;
	// Places every emitter under its owner (its bone, or the object) for an
	// object that is not drawn this frame.
	void UpdateEmitters();
	// The segment from aStart to aStart + aDelta (world units) against the
	// meshes as last updated (QR_MainObjectIntersect.cpp): the first hit of
	// the bones in template order, crossing a triangle from its front, gives
	// the point and the triangle's plane normal. False, outputs untouched,
	// when the segment passes farther from the object's position than its
	// bounding radius or hits nothing. Meshes without geometry, hidden
	// optional meshes and bones not shown are passed over; a skin group is
	// tested once, skinned with its palette.
	[[nodiscard]] bool IntersectSegment(const QC_Vector3f& aStart, const QC_Vector3f& aDelta, QC_Vector3f& aHitOut,
		QC_Vector3f& aNormalOut);

	// A random number in [0, 1] of the calling thread's own generator
	// (seeded with SeedRandom; 1 until then).
	static f32 GetRandom();
	static void SeedRandom(u32 aSeed);
	// Upper-cases an id: each byte above 0x60 (as a signed byte) loses 32.
	static u32 UpperCaseId(u32 anId);
	// The id of variant v of a random set: 32 added to byte k for bit k of v.
	static u32 VariantId(u32 anId, u32 aVariant);

	// Renderer-wide values of the update: the renderer frame counter (one
	// on per rendered frame, by the device back end's BeginScene of the main
	// screen; the decal manager reads it too), the update-rate switch and
	// the force-update switch, the level-of-detail tunables and the
	// skipped-update counter.
	static inline u32 ourRenderFrame = 0;
	static inline bool ourUpdateRateFlag = true;
	static inline bool ourForceUpdateFlag = false;
	static inline f32 ourUpdateLODBase = 40.0f;
	static inline f32 ourUpdateLODScale = 16.0f;
	static inline u32 ourSkippedUpdates = 0;
	// "PerMeshCullingRadius": objects with a larger bounding radius cull
	// their ungrouped meshes one by one.
	static inline f32 ourPerMeshCullingRadius = 500.0f;
	// The depth offset factor of the items (0 normally).
	static inline f32 ourDepthOffsetFactor = 0.0f;
	// The 3D world's ground queries: (position, mode) -> height and
	// (position, out normal, mode) -> height.
	typedef f32 (*GroundHeightFunction)(const f32 aPosition[3], s32 aMode);
	typedef f32 (*GroundNormalFunction)(const f32 aPosition[3], f32 aNormalOut[3], s32 aMode);
	static inline GroundHeightFunction ourGroundHeight = nullptr;
	static inline GroundNormalFunction ourGroundNormal = nullptr;
	// Called at the start of every instance's destruction (the decals that
	// sit on the instance go with it); null none.
	typedef void (*DestroyHook)(QR_MainObject* anObject);
	static inline DestroyHook ourDestroyHook = nullptr;
	// Makes an emitter of a particle definition (the definition keeps the
	// caller's reference); installed by the emitters' layer (effects). Null:
	// instances make no emitters.
	typedef QR_ParticleEmittor* (*EmitterFactory)(QR_SharedParticleData* aData);
	static inline EmitterFactory ourEmitterFactory = nullptr;

	QC_Matrix44 myMatrix;
	QC_Matrix44 myPrevMatrix;
	u32 myId = 0;
	s32 myUpdateCountdown = 0;
	s32 myLastUpdateFrame = 0;
	QR_MainObjectBone* myBones = nullptr; // owned (new[]), one per template bone
	QR_ParticleEmittor** myEmitters = nullptr; // owned (new[]), one per template reference, each owned or null
	QR_ExpFunc** myExpressions = nullptr; // owned (new[]), each owned
	QR_MainObjectLight* myLights = nullptr; // owned (new[])
	QR_TemplateObject* myTemplate = nullptr; // one reference
	f32* myRandomSetStates = nullptr; // owned (new[]): (start, duration) per variants record
	u8* myBoneFlags = nullptr; // owned (new[])
	u32 myColor = 0xFF000000;
	s32 myLightMask = -1;
	bool myDrawImmediately = false;
	bool myKeepRenderStates = false;
	bool myNoDistanceCull = false;
	u16 myBoneCountAtBind = 0;
	u32 myFlags = QR_OBJECTFLAG_GROUND_ENABLED;
	f32 myBoundingRadius = 0.0f;
	f32 myBoneBoundsRatio = 10.0f;
	u16 myDrawnMeshCount = 1;
	u16 myDrawnParticleCount = 1;
	u32 myUpdateCount = 0;
	u8* myBoneIdleFrames = nullptr; // owned (new[])
	s16* myBoneParents = nullptr; // owned (new[])
	QC_GrowingArray<QR_ChildObject*>* myChildren = nullptr; // owned, each record owned

private:
	QR_Texture* myCustomTexture = nullptr; // one reference

	// The release steps of destruction; they leave the instance unbound.
	void PrivRelease();
	bool PrivBindBone(u32 aBone);
	void PrivBindChildren();
	// Playing an animation from aTime (anAtTimeFlag) or from its start: a
	// variant of its random set, then every chosen bone and the children.
	bool PrivPlay(u32 anId, f32 aTime, bool anAtTimeFlag, s32 aBoneIndex, bool aKeepFlag, bool aTriggerFlag);
	// Step 3 of playing an animation on one bone.
	bool PrivPlayOnBone(u32 aBone, u32 anId, u32 aBaseId, s32 aSet, u32 aVariant, f32 aTime, bool anAtTimeFlag,
		bool aKeepFlag, bool aTriggerFlag);
	void PrivPlayOnChildren(u32 anId, f32 aTime, s32 aBoneIndex, bool anAtTimeFlag);
	void PrivSwitchLights(u32 aBone, const QR_TemplateMotion& aMotion);
	// The emitters of the template's references (QR_MainObjectEmitters.cpp):
	// made at binding and released with the instance; started or stopped
	// when a bone's motion changes, started again when a cycle wraps; placed
	// under their bones when drawn (mask 0x4) or by UpdateEmitters.
	void PrivCreateEmitters();
	void PrivReleaseEmitters();
	void PrivSwitchEmitters(u32 aBone, const QR_TemplateMotion& aMotion, bool aTriggerFlag);
	void PrivRestartLoopEmitters(u32 aBone, const QR_TemplateMotion& aMotion);
	void PrivRenderEmitters();
	void PrivMarkEmitterBones();
	// The farthest reach (distance from the object's translation to an
	// emitter's plus its radius) over the emitters (the active ones only
	// with anActiveOnlyFlag); 0 when none.
	f32 PrivEmitterReach(bool anActiveOnlyFlag) const;
	// The world matrix of the reference's owner: its bone, or the object.
	const QC_Matrix44& PrivEmitterOwnerMatrix(u32 anEmitter) const;
	bool PrivDecideUpdate();
	void PrivUpdateBone(u32 aBone, const QC_Matrix44& aParent, const f32 aPreviousTranslation[3], bool aMovedFlag,
		bool aPartialFlag);
	void PrivApplyGround(u32 aBone, bool aMovedFlag);
	void PrivUpdateChildren(bool aWithLightsFlag);
	void PrivLocalPose(u32 aBone, const QR_TemplateMotion& aMotion, QC_Matrix44& aLocalOut);
	// The bone's draw record for the drawn bone (the first of its skin group)
	// up to the bone aLast.
	QR_MeshInstance& PrivFillDrawRecord(u32 aDrawn, u32 aLast, s32 aGroupStart, f32 aDistance);
	// Draws the mesh at once through its vertex shader and the renderer.
	void PrivDrawMeshNow(u32 aDrawn, u32 aLast, s32 aGroupStart, f32 aDistance, u32 aColor, u32 aLevel,
		const struct QR_LightSet* aLightSet);
	void PrivQueueMesh(u32 aDrawn, u32 aLast, s32 aGroupStart, f32 aDistance, u32 aColor, u32 aLevel,
		const struct QR_LightSet* aLightSet);
};
