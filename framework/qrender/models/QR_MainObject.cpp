/*
 * Builds live model instances from shared templates and keeps their per-instance state.
 * SetTemplate takes a reference on the template, then gives the instance its own bones, emitters,
 * expressions, lights and child objects; PrivRelease undoes this and drops the reference last.
 * Children are read from text blobs in the template and made through Create, so binding recurses
 * down a tree of objects. Colour, alpha and freezing are set on an object and passed to its
 * children. ComputeBoneFlags condenses animation, lights and children into one byte of marks per
 * bone, which stays valid until its object flag is cleared.
 */
#include "QR_MainObject.h"

#include "QC_Ascii.h"
#include "QC_Debug.h"
#include "QC_Random.h"
#include "QI_Time.h"
#include "QR_Error.h"
#include "QR_Expression.h"
#include "QR_Light.h"
#include "QR_Mesh.h"
#include "QR_ModelSupport.h"
#include "QR_PoseBlend.h"
#include "QR_Render.h"
#include "QR_Surface.h"
#include "QR_TemplateObject.h"
#include "QR_Texture.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
	std::atomic<u32> ourObjectCounter{0};
	// Child objects being created on this thread, for the depth limit.
	thread_local s32 ourChildDepth = 0;
	// One sequence per thread: draws need no lock, but a seed reaches only the thread that sets
	// it.
	thread_local QC_Rand15Sequence ourRandom;

	// The value of "key=" at its first occurrence in the text, in a format
	// of sscanf; the text is a terminated copy.
	bool PrivScan(const char* aText, const char* aKey, const char* aFormat, void* aFirst, void* aSecond = nullptr,
		void* aThird = nullptr)
	{
		// The format repeats the key, so sscanf starts at the key itself. Values it doesn't reach
		// keep what they held: "relativePos=1;2" sets x and y and leaves z.
		const char* at = std::strstr(aText, aKey);
		if (!at)
			return false;
		return std::sscanf(at, aFormat, aFirst, aSecond, aThird) > 0;
	}

	void PrivSetRgb(u32& aColor, u32 anRgb)
	{
		// The alpha byte survives: 0x80112233 with 0x00FF00 becomes 0x8000FF00.
		aColor = (aColor & 0xFF000000u) | (anRgb & 0x00FFFFFFu);
	}

	void PrivSetAlpha(u32& aColor, u32 anAlpha)
	{
		// Only the low byte of the alpha counts, so 0x1FF sets 0xFF. The colour bytes survive.
		aColor = (aColor & 0x00FFFFFFu) | ((anAlpha & 0xFFu) << 24);
	}
}

f32 QR_MainObject::GetRandom()
{
	// The divisor makes 1.0 a possible result, for a draw of 32767. Code that scales this to an
	// index must allow for it.
	return f32(ourRandom.Next()) / 32767.0f;
}

void QR_MainObject::SeedRandom(u32 aSeed)
{
	ourRandom = QC_Rand15Sequence(aSeed);
}

u32 QR_MainObject::UpperCaseId(u32 anId)
{
	u32 result = 0;
	for (s32 b = 0; b < 4; ++b)
	{
		// The byte is read as signed, so values from 0x80 up are negative and pass unchanged.
		// Every value from 0x61 to 0x7F drops by 32, not just letters: 'a' (0x61) becomes 'A'
		// (0x41), and '{' (0x7B) becomes '[' (0x5B).
		s32 c = s8(u8(anId >> (8 * b)));
		if (c > 0x60)
			c -= 32;
		result |= u32(u8(c)) << (8 * b);
	}
	return result;
}

u32 QR_MainObject::VariantId(u32 anId, u32 aVariant)
{
	// Bits 0 to 3 of the variant each pick one byte of the id, lowest byte first, and add 32 to
	// it. Variant 5 turns 0x41424344 into 0x41624364. The mask keeps a byte that overflows from
	// carrying into its neighbour.
	u32 result = anId;
	for (u32 b = 0; b < 4; ++b)
		if (aVariant & (1u << b))
		{
			const u32 byte = ((result >> (8 * b)) + 32) & 0xFF;
			result = (result & ~(0xFFu << (8 * b))) | (byte << (8 * b));
		}
	return result;
}

QR_MainObject::QR_MainObject()
{
	std::memset(myPrevMatrix.m, 0, sizeof(myPrevMatrix.m));
	// fetch_add returns the old value, so ids start at 1, and objects made on different threads
	// get different ones.
	myId = ourObjectCounter.fetch_add(1) + 1;
	// Consecutive ids start at different counts (1 to 9, then 0), which spreads the countdowns of
	// objects created together.
	myUpdateCountdown = s32(myId % 10);
	// One behind the current frame, so a new object doesn't look as if it had been updated in this
	// frame.
	myLastUpdateFrame = s32(ourRenderFrame) - 1;
}

// A failed bind goes unreported here. Create calls SetTemplate itself so that it can test the
// result.
QR_MainObject::QR_MainObject(QR_TemplateObject* aTemplate) : QR_MainObject()
{
	(void)SetTemplate(aTemplate);
}

QR_MainObject::~QR_MainObject()
{
	// The hook runs before anything is freed, so it still sees the template, bones and children.
	// Children are deleted in PrivRelease, and each then runs the hook for itself.
	if (ourDestroyHook)
		ourDestroyHook(this);
	PrivRelease();
	(void)SetCustomTexture(nullptr);
}

bool QR_MainObject::SetCustomTexture(const char* aFileName)
{
	// Stays null for a null or empty name or without a renderer. The call then just removes the
	// current texture and returns false, so false doesn't always mean a failed load. A failed load
	// removes the old texture too.
	QR_Texture* texture = nullptr;
	if (aFileName && aFileName[0] && QR_Render::ourRenderer)
		texture = QR_Texture::GetTexture(aFileName, nullptr, QR_ALPHA_OPAQUE, QR_TEXTURE_NO_FALLBACK, nullptr, -1);
	if (myCustomTexture)
		myCustomTexture->Release();
	myCustomTexture = texture;
	return texture != nullptr;
}

QR_MainObject* QR_MainObject::Create(const char* aPath, u32 aLoadFlags)
{
	QR_TemplateObject* found = QR_TemplateObject::GetTemplate(aPath, aLoadFlags);
	if (!found)
		return nullptr;
	QR_MainObject* object = new QR_MainObject();
	const bool boundFlag = object->SetTemplate(found);
	// SetTemplate took its own reference, so the one from GetTemplate is dropped whether or not
	// the bind worked. After a failure, deleting the object drops the other.
	QR_TemplateObject::Release(found);
	if (!boundFlag)
	{
		delete object;
		return nullptr;
	}
	return object;
}

// Frees all that SetTemplate built, and also copes with a bind that stopped halfway. The
// expression and light counts are read from the template, so it must be released after those
// arrays. Pointers are nulled as they go, which makes a second call harmless.
void QR_MainObject::PrivRelease()
{
	if (myChildren)
	{
		for (s32 c = myChildren->Count() - 1; c >= 0; --c)
		{
			delete (*myChildren)[c]->myObject;
			delete (*myChildren)[c];
		}
		delete myChildren;
		myChildren = nullptr;
	}
	if (myTemplate)
	{
		// Uses the count taken at bind time, the size myBones was allocated with, because
		// rest-pose bones may have been appended to the shared template since.
		for (u32 b = 0; myBones && b < myBoneCountAtBind; ++b)
		{
			QR_MainObjectBone& bone = myBones[b];
			delete bone.myBlend;
			delete[] bone.myRotationOverride;
			delete[] bone.myPositionOverride;
			delete[] bone.myRates;
			delete bone.mySurfaceInstance;
			if (bone.myMesh)
				QR_Mesh::Release(bone.myMesh);
			delete[] bone.myGround;
		}
		delete[] myBones;
		myBones = nullptr;
		PrivReleaseEmitters();
		for (u32 x = 0; myExpressions && x < myTemplate->myExpressionCount; ++x)
			delete myExpressions[x];
		delete[] myExpressions;
		myExpressions = nullptr;
		for (u32 l = myTemplate->myLightCount; myLights && l-- > 0;)
		{
			// The surface instance and the texture are the template light's.
			myLights[l].myLight->myFlare = nullptr;
			myLights[l].myLight->myProjectorTexture = nullptr;
			delete myLights[l].myLight;
		}
		delete[] myLights;
		myLights = nullptr;
		delete[] myRandomSetStates;
		myRandomSetStates = nullptr;
		QR_TemplateObject::Release(myTemplate);
		myTemplate = nullptr;
	}
	delete[] myBoneFlags;
	myBoneFlags = nullptr;
	delete[] myBoneIdleFrames;
	myBoneIdleFrames = nullptr;
	delete[] myBoneParents;
	myBoneParents = nullptr;
}

// Fills one instance bone from its template bone. On false the bone is left partly filled, and
// PrivRelease cleans it up.
bool QR_MainObject::PrivBindBone(u32 aBone)
{
	const QR_TemplateBone& source = myTemplate->myBones[aBone];
	QR_MainObjectBone& bone = myBones[aBone];
	bone.myMesh = source.myMesh;
	if (bone.myMesh)
		QR_Mesh::AddRef(bone.myMesh);
	// Such a bone gets no surface instance of its own, and so never takes the transparent sort key
	// below either.
	const bool skinnedFlag = IsBoneInSkinGroup(s32(aBone)) && (source.myFlags & QR_BONEFLAG_GROUP_CONTINUES);
	if (bone.myMesh && bone.myMesh->mySurface && !bone.myMesh->myReplacedFlag && !skinnedFlag)
	{
		bone.mySurfaceInstance =
			QR_Surface::GetInstance(bone.myMesh->mySurface, s32(source.myOverrideCount), source.myOverrides, nullptr);
		if (!bone.mySurfaceInstance)
		{
			// An error already set by the surface code is more precise, so it is kept.
			if (QR_Error::GetLastError() == 0)
				QR_SET_ERROR(34);
			return false;
		}
	}
	bone.myRates = new f32[source.myMotionCount ? source.myMotionCount : 1];
	for (u32 m = 0; m < source.myMotionCount; ++m)
		bone.myRates[m] = QR_GetModelPathTimeScale(source.myMotions[m].myPath);
	// Bones sort by their mesh's compiled entry and buffer group (stable
	// small identifiers: the mesh's serial and group address bits).
	if (bone.myMesh && bone.myMesh->myCompiledEntry)
		bone.mySortKey = ((bone.myMesh->mySerial & 0xFF) << 20)
			| (u32((reinterpret_cast<uintptr_t>(bone.myMesh->myBufferGroup) >> 4) & 0xFFF) << 8);
	// A bone on a blended surface ("SORT") is transparent: it is drawn with
	// the distance-sorted items, over what lies behind it, rather than with
	// the opaque ones before the ground is drawn.
	const QR_Surface* surface = bone.mySurfaceInstance ? bone.mySurfaceInstance->mySurface : nullptr;
	const QR_VertexShader* vertexShader = bone.myMesh ? bone.myMesh->myVertexShader : nullptr;
	// This key is above all the opaque ones, which reach at most 0x0FFFFF00. For example, serial
	// 0x123 and a group at address 0xABC0 give 0x023ABC00. A shader whose flags are exactly 128
	// keeps the opaque key even on a blended surface.
	if (bone.myMesh && bone.myMesh->myCompiledEntry && surface && surface->mySortFlag
		&& !(vertexShader && vertexShader->GetFlags() == 128))
		bone.mySortKey = 0x80000000u;
	// A single bone that uses the ground is enough to flag the whole object.
	if (source.myFlags & QR_BONEFLAG_GROUND_ANY)
	{
		if (!bone.myGround)
			bone.myGround = new f32[4]();
		myFlags |= QR_OBJECTFLAG_USES_GROUND;
	}
	return true;
}

// Binds once: an object that already has a template refuses another. On a failed bone it returns
// false with the template still set, so the object should be deleted, as Create does.
bool QR_MainObject::SetTemplate(QR_TemplateObject* aTemplate)
{
	if (myTemplate || !aTemplate)
		return false;
	// Set and referenced before the bones are bound, since PrivBindBone reads myTemplate and
	// PrivRelease drops the reference even after a failed bind.
	myTemplate = aTemplate;
	QR_TemplateObject::AddRef(aTemplate);
	myBoneCountAtBind = u16(aTemplate->myBoneCount);
	myBones = new QR_MainObjectBone[aTemplate->myBoneCount ? aTemplate->myBoneCount : 1];
	for (u32 b = 0; b < aTemplate->myBoneCount; ++b)
		if (!PrivBindBone(b))
			return false;
	PrivCreateEmitters();
	if (aTemplate->myExpressionCount)
	{
		// Zeroed, so that an expression which is never parsed stays null and can still be deleted.
		myExpressions = new QR_ExpFunc*[aTemplate->myExpressionCount]();
		QR_ExpContext* context = QR_ExpContext::Get();
		for (u32 x = 0; context && x < aTemplate->myExpressionCount; ++x)
		{
			// Parsing works on a copy, which leaves the shared template's text alone. Text beyond
			// 1023 characters is cut off.
			char text[1024];
			std::snprintf(text, sizeof(text), "%s", aTemplate->myExpressions[x]);
			(void)context->Parse(text, myExpressions[x]);
		}
	}
	if (aTemplate->myLightCount)
	{
		myLights = new QR_MainObjectLight[aTemplate->myLightCount];
		for (u32 l = 0; l < aTemplate->myLightCount; ++l)
		{
			// Each instance has its own copy of the light, to change freely. The path pointers are
			// cleared on the copy, while the flare and projector texture stay shared until
			// PrivRelease detaches them.
			myLights[l].myLight = new QR_Light(*aTemplate->myLights[l].myLight);
			myLights[l].myLight->myPositionPath = nullptr;
			myLights[l].myLight->myColorPath = nullptr;
			myLights[l].myLight->myRangePath = nullptr;
			// A negative start time means the light is off; ComputeBoneFlags ignores it until the
			// time is 0 or more.
			myLights[l].myStartTime = -1.0f;
		}
	}
	if (aTemplate->myVariantCount)
	{
		myRandomSetStates = new f32[2 * aTemplate->myVariantCount];
		for (u32 s = 0; s < 2 * aTemplate->myVariantCount; ++s)
			myRandomSetStates[s] = -1.0f;
	}
	myBoundingRadius = aTemplate->myBoundRadius;
	PrivBindChildren();
	myFlags |= QR_OBJECTFLAG_BOUNDS_DIRTY;
	(void)PlayAnimation(0, -1, false, true);
	return true;
}

// Reads one child from each "ChildObject" blob. A child that can't be created is left out, and the
// parent still binds.
void QR_MainObject::PrivBindChildren()
{
	QC_GrowingArray<QR_TemplateBlob*> blobs;
	(void)blobs.Init(4, 4);
	myTemplate->FindBlobs("ChildObject", blobs);
	for (QR_TemplateBlob* blob : blobs)
	{
		if (!blob->myData)
		{
			QC_LOG("ChildObject data is null, %s", myTemplate->myName);
			continue;
		}
		QR_ChildObjectDescription description;
		char path[256];
		ParseChildObject(blob->myData, blob->mySize, description, path);
		(void)AddChildObject(description, path);
	}
}

void QR_MainObject::ParseChildObject(const u8* aText, u32 aSize, QR_ChildObjectDescription& aDescriptionOut,
	char aPathOut[256])
{
	// The blob has no terminator of its own: scan a terminated copy.
	enum : u32
	{
		MAX_TEXT = 4096,
	};
	char text[MAX_TEXT + 1];
	// Text past 4096 bytes is ignored; the buffer has one more byte for the terminator.
	const u32 length = aSize < MAX_TEXT ? aSize : MAX_TEXT;
	std::memcpy(text, aText, length);
	text[length] = 0;
	// Reset first, so keys missing from the text keep their defaults. An empty quoted value does
	// too, because the scan needs at least one character between the quotes.
	aDescriptionOut = QR_ChildObjectDescription();
	aPathOut[0] = 0;
	QR_ChildObjectDescription& d = aDescriptionOut;
	(void)PrivScan(text, "name=", "name=\"%255[^\"]\"", d.myName);
	(void)PrivScan(text, "file=", "file=\"%255[^\"]\"", aPathOut);
	(void)PrivScan(text, "parentBone=", "parentBone=\"%255[^\"]\"", d.myParentBone);
	(void)PrivScan(text, "activateState=", "activateState=\"%15[^\"]\"", d.myActivateState);
	(void)PrivScan(text, "activateDelay=", "activateDelay=%f", &d.myActivateDelay);
	(void)PrivScan(text, "relativePos=", "relativePos=%f;%f;%f", &d.myRelativePos[0], &d.myRelativePos[1],
		&d.myRelativePos[2]);
	(void)PrivScan(text, "relativeHPB=", "relativeHPB=%f;%f;%f", &d.myRelativeHPB[0], &d.myRelativeHPB[1],
		&d.myRelativeHPB[2]);
	(void)PrivScan(text, "scale=", "scale=%f;%f;%f", &d.myScale[0], &d.myScale[1], &d.myScale[2]);
}

bool QR_MainObject::AddChildObject(const QR_ChildObjectDescription& aDescription, const char* aPath)
{
	if (!myChildren)
	{
		myChildren = new QC_GrowingArray<QR_ChildObject*>();
		(void)myChildren->Init(1, 2);
	}
	QR_ChildObject* child = new QR_ChildObject();
	child->myDescription = aDescription;
	std::memcpy(child->myScale, aDescription.myScale, sizeof(child->myScale));
	if (aDescription.myParentBone[0])
	{
		// Case matters here, unlike in GetBoneIndex. A name that isn't found raises no error and
		// leaves the default parent index.
		for (u32 b = 0; b < myTemplate->myBoneCount; ++b)
			if (std::strcmp(myTemplate->myBones[b].myName, aDescription.myParentBone) == 0)
			{
				child->myParentBoneIndex = s32(b);
				break;
			}
	}
	// A template that names itself (directly or through others) as its
	// child would create children without end.
	if (ourChildDepth < MAX_CHILD_DEPTH)
	{
		// Create binds the new object's own children through this method again, so the counter
		// holds the nesting depth on this thread. It must go down again after each Create, or
		// siblings would count as deeper levels.
		++ourChildDepth;
		child->myObject = Create(aPath, QR_LOADFLAG_ALL);
		--ourChildDepth;
	}
	else
		QC_ERROR("ARTTEAM: child objects of %s nest deeper than %d", myTemplate->myName, s32(MAX_CHILD_DEPTH));
	// Reached both when loading fails and when the depth limit is hit. Since such a child is never
	// stored, every entry in myChildren has an object, and the loops over the children rely on
	// that.
	if (!child->myObject)
	{
		QR_SET_ERROR(32);
		QR_Error::SetErrorDetails("file: %s", aPath);
		delete child;
		return false;
	}
	child->myFlags = aDescription.myInitialFlags;
	// With a state name given, the child gets neither flag here and isn't started. Without one it
	// starts at once or waits for its delay: 2.5 seconds at time 10 gives an activation time of
	// 12.5.
	if (!aDescription.myActivateState[0])
	{
		if (aDescription.myActivateDelay > 0.0f)
		{
			child->myFlags |= QR_CHILDFLAG_PENDING;
			child->myActivateTime = QI_Time::ourCurrentTime.load() + aDescription.myActivateDelay;
		}
		else
			child->myFlags |= QR_CHILDFLAG_ACTIVE;
		(void)child->myObject->PlayAnimation(0, -1, false, true);
	}
	const f32* p = aDescription.myRelativePos;
	const f32* hpb = aDescription.myRelativeHPB;
	// With position and angles all zero, no matrix is built and the flag stays off. The scale has
	// no part in this; it is kept in myScale.
	const bool moveFlag = !(p[0] == 0.0f && p[1] == 0.0f && p[2] == 0.0f && hpb[0] == 0.0f && hpb[1] == 0.0f
		&& hpb[2] == 0.0f);
	if (moveFlag)
	{
		child->myFlags |= QR_CHILDFLAG_RELATIVE;
		// The angles are in radians. For row vectors the matrix applies bank, then pitch, then
		// heading, with the position in the last row. A heading of a quarter turn alone gives a
		// first row of (0, 0, -1) and a third of (1, 0, 0), so the z axis turns onto x.
		const f32 sh = std::sin(hpb[0]), ch = std::cos(hpb[0]);
		const f32 sp = std::sin(hpb[1]), cp = std::cos(hpb[1]);
		const f32 sb = std::sin(hpb[2]), cb = std::cos(hpb[2]);
		f32(&m)[4][4] = child->myRelativeMatrix.m;
		m[0][0] = ch * cb + sh * sp * sb, m[0][1] = cp * sb, m[0][2] = ch * sp * sb - sh * cb, m[0][3] = 0.0f;
		m[1][0] = sh * sp * cb - ch * sb, m[1][1] = cp * cb, m[1][2] = ch * sp * cb + sh * sb, m[1][3] = 0.0f;
		m[2][0] = sh * cp, m[2][1] = -sp, m[2][2] = ch * cp, m[2][3] = 0.0f;
		m[3][0] = p[0], m[3][1] = p[1], m[3][2] = p[2], m[3][3] = 1.0f;
	}
	(void)myChildren->Add(child);
	return true;
}

void QR_MainObject::SetColor(u32 anRgb, s32 aBoneIndex)
{
	// Index -1 means the whole object and its children at every depth, active or not. Other
	// indices touch one bone of this object, and those out of range are ignored.
	if (aBoneIndex == -1)
	{
		PrivSetRgb(myColor, anRgb);
		for (s32 c = 0; myChildren && c < myChildren->Count(); ++c)
			(*myChildren)[c]->myObject->SetColor(anRgb, -1);
		return;
	}
	if (aBoneIndex < 0 || aBoneIndex >= s32(myBoneCountAtBind))
		return;
	PrivSetRgb(myBones[aBoneIndex].myColor, anRgb);
	// Marks the bone as having its own colour. SetAlpha doesn't set this.
	myBones[aBoneIndex].myColorSetFlag = true;
}

void QR_MainObject::SetAlpha(u32 anAlpha, s32 aBoneIndex)
{
	if (aBoneIndex == -1)
	{
		PrivSetAlpha(myColor, anAlpha);
		for (s32 c = 0; myChildren && c < myChildren->Count(); ++c)
			(*myChildren)[c]->myObject->SetAlpha(anAlpha, -1);
		return;
	}
	if (aBoneIndex < 0 || aBoneIndex >= s32(myBoneCountAtBind))
		return;
	PrivSetAlpha(myBones[aBoneIndex].myColor, anAlpha);
}

s32 QR_MainObject::GetBoneIndex(const char* aName) const
{
	// The first match wins, ignoring case. Without a template the result is -1, which SetColor and
	// SetAlpha take to mean the whole object, so check it before passing it on.
	for (u32 b = 0; myTemplate && b < myTemplate->myBoneCount; ++b)
		if (QC_EqualsNoCase(myTemplate->myBones[b].myName, aName))
			return s32(b);
	return -1;
}

bool QR_MainObject::GetBoneMatrix(s32 aBoneIndex, QC_Matrix44& aMatrixOut) const
{
	if (aBoneIndex < 0 || aBoneIndex >= s32(myBoneCountAtBind))
		return false;
	aMatrixOut = myBones[aBoneIndex].myMatrix;
	return true;
}

bool QR_MainObject::SetBonePositionOverride(const f32 aPosition[3], s32 aBoneIndex)
{
	if (aBoneIndex < 0 || aBoneIndex >= s32(myBoneCountAtBind))
		return false;
	QR_MainObjectBone& bone = myBones[aBoneIndex];
	// Allocated on first use and then reused; a null pointer means the bone has no override.
	if (!bone.myPositionOverride)
		bone.myPositionOverride = new f32[3];
	std::memcpy(bone.myPositionOverride, aPosition, 3 * sizeof(f32));
	return true;
}

void QR_MainObject::ClearBoneOverride(s32 aBoneIndex)
{
	if (aBoneIndex < 0 || aBoneIndex >= s32(myBoneCountAtBind))
		return;
	// Only the rotation override goes; a position override stays.
	delete[] myBones[aBoneIndex].myRotationOverride;
	myBones[aBoneIndex].myRotationOverride = nullptr;
}

bool QR_MainObject::IsBoneInSkinGroup(s32 aBoneIndex) const
{
	if (!myTemplate || aBoneIndex < 0 || aBoneIndex >= s32(myTemplate->myBoneCount))
		return false;
	if (myTemplate->myBones[aBoneIndex].myBoneGroup != -1)
		return true;
	// A bone outside any group still counts if a later bone in a group names it as parent. With
	// bone 5 in a group and its parent bone 2 in none, bone 2 gives true. Only the first motion's
	// parent is looked at, not that of the current animation.
	for (u32 b = u32(aBoneIndex) + 1; b < myTemplate->myBoneCount; ++b)
	{
		const QR_TemplateBone& later = myTemplate->myBones[b];
		if (later.myMotionCount && later.myMotions[0].myParentIndex == aBoneIndex && later.myBoneGroup != -1)
			return true;
	}
	return false;
}

void QR_MainObject::Freeze()
{
	myFlags |= QR_OBJECTFLAG_FROZEN;
	// Sets the flag on active children directly instead of calling Freeze on them, so their own
	// children aren't reached.
	for (s32 c = 0; myChildren && c < myChildren->Count(); ++c)
		if ((*myChildren)[c]->myFlags & QR_CHILDFLAG_ACTIVE)
			(*myChildren)[c]->myObject->myFlags |= QR_OBJECTFLAG_FROZEN;
}

void QR_MainObject::Unfreeze()
{
	myFlags &= ~u32(QR_OBJECTFLAG_FROZEN);
	for (s32 c = 0; myChildren && c < myChildren->Count(); ++c)
		if ((*myChildren)[c]->myFlags & QR_CHILDFLAG_ACTIVE)
			(*myChildren)[c]->myObject->myFlags &= ~u32(QR_OBJECTFLAG_FROZEN);
}

bool QR_MainObject::SetRestPoseMode(bool anOnFlag)
{
	if (!myTemplate)
		return false;
	if (!anOnFlag)
		myFlags &= ~u32(QR_OBJECTFLAG_REST_POSE);
	else
	{
		// The rest-pose bones are appended to the shared template: only
		// before the bone states of this instance point into it.
		if (!QR_TemplateObject::CreateRestPoses(myTemplate) || !(myTemplate->myFlags & QR_TEMPLATEFLAG_REST_POSES))
			return false;
		myFlags |= QR_OBJECTFLAG_REST_POSE;
	}
	// The marks depend on the rest-pose flag just changed, so they must be computed again.
	myFlags &= ~u32(QR_OBJECTFLAG_BONE_FLAGS_VALID);
	myLastUpdateFrame = 0;
	// An object with zero alpha isn't updated now; the new pose waits for a later Update.
	if (myColor >> 24)
		Update(myMatrix, false);
	return true;
}

// Works in passes whose order matters: marks from emitters, lights, motions and children are set
// first, then carried up to the parent bones.
void QR_MainObject::ComputeBoneFlags()
{
	if (!myTemplate)
		return;
	const u32 count = myBoneCountAtBind;
	if (!myBoneFlags)
		myBoneFlags = new u8[count ? count : 1];
	// The passes below only add marks, so old ones must go first.
	std::memset(myBoneFlags, 0, count);
	if (myTemplate->myFlags & QR_TEMPLATEFLAG_BONE_LOD_MESHES)
	{
		if (!myBoneIdleFrames)
			myBoneIdleFrames = new u8[count ? count : 1];
		if (!myBoneParents)
			myBoneParents = new s16[count ? count : 1];
		for (u32 b = 0; b < count; ++b)
		{
			myBoneIdleFrames[b] = 0;
			const QR_TemplateBone& bone = myTemplate->myBones[b];
			myBoneParents[b] = bone.myMotionCount ? s16(bone.myMotions[myBones[b].myAnimation].myParentIndex) : -1;
		}
	}
	else
	{
		delete[] myBoneIdleFrames;
		myBoneIdleFrames = nullptr;
	}
	PrivMarkEmitterBones();
	for (u32 l = 0; myLights && l < myTemplate->myLightCount; ++l)
	{
		const s32 bone = myTemplate->myLights[l].myBoneIndex;
		const QR_Light& light = *myLights[l].myLight;
		const bool litFlag = myLights[l].myStartTime >= 0.0f;
		const bool blackFlag = light.myColor[0] < 0.002f && light.myColor[1] < 0.002f && light.myColor[2] < 0.002f;
		// A light marks its bone only if it is on, not almost black, and has a range of at least
		// 0.1. Type 0 is exempt from the range test.
		if (bone >= 0 && bone < s32(count) && litFlag && !blackFlag && !(light.myRange < 0.1f && light.myType != 0))
			myBoneFlags[bone] |= QR_BONESTATE_EFFECTS;
	}
	for (u32 b = 0; b < count; ++b)
	{
		const QR_TemplateBone& bone = myTemplate->myBones[b];
		if (!bone.myMotionCount)
			continue;
		const QR_TemplateMotion& motion = bone.myMotions[myBones[b].myAnimation];
		if (motion.myAnimatedFlag)
			myBoneFlags[b] |= QR_BONESTATE_ANIMATED;
		if (motion.myNextIndex != -1)
			myBoneFlags[b] |= QR_BONESTATE_HAS_NEXT;
		if (myBones[b].myMesh && myBones[b].myMesh->myCompiledEntry && motion.myAnimatedFlag)
		{
			const s32 group = bone.myBoneGroup;
			// In a run of neighbouring bones of one group, only the first and last are marked:
			// with bones 4 to 6 in group 2, that is 4 and 6. Bones without a group are marked
			// singly. The tests for the first and last index come first and keep the neighbour
			// lookups inside the array.
			if (group == -1 || b == 0 || b + 1 == count || myTemplate->myBones[b - 1].myBoneGroup != group
				|| myTemplate->myBones[b + 1].myBoneGroup != group)
				myBoneFlags[b] |= QR_BONESTATE_DRAWN;
		}
		if (myTemplate->myFlags & QR_TEMPLATEFLAG_REST_POSES)
		{
			// In rest-pose mode the grouped bones lose their animated mark; otherwise the
			// rest-pose bones do. The drawn mark was decided above from the motion itself, so it
			// stays.
			const bool clearFlag = (myFlags & QR_OBJECTFLAG_REST_POSE) ? bone.myBoneGroup != -1
																	   : (bone.myFlags & QR_BONEFLAG_REST_POSE) != 0;
			if (clearFlag)
				myBoneFlags[b] &= u8(~QR_BONESTATE_ANIMATED);
		}
	}
	for (s32 c = 0; myChildren && c < myChildren->Count(); ++c)
	{
		const QR_ChildObject* child = (*myChildren)[c];
		if ((child->myFlags & QR_CHILDFLAG_ACTIVE) && child->myParentBoneIndex >= 0)
			myBoneFlags[child->myParentBoneIndex] |= QR_BONESTATE_PARENT;
	}
	// Runs from the last bone to the first so that one pass climbs a whole chain, provided parents
	// come before their children. If bone 7 is animated with parent 3, whose parent is 0, then 7
	// marks 3, and 3 in turn marks 0.
	for (u32 b = count; b-- > 0;)
	{
		const QR_TemplateBone& bone = myTemplate->myBones[b];
		if (!bone.myMotionCount)
			continue;
		const s32 parent = bone.myMotions[myBones[b].myAnimation].myParentIndex;
		if (parent < 0 || parent >= s32(count))
			continue;
		if (myBoneFlags[b] & (QR_BONESTATE_ANIMATED | QR_BONESTATE_HAS_NEXT | QR_BONESTATE_EFFECTS | QR_BONESTATE_PARENT))
			myBoneFlags[parent] |= QR_BONESTATE_PARENT;
		if (myBoneFlags[b] & QR_BONESTATE_EFFECTS)
			myBoneFlags[parent] |= QR_BONESTATE_EFFECTS;
	}
	myFlags |= QR_OBJECTFLAG_BONE_FLAGS_VALID;
}
