/*
 * Builds a tree type from its model bytes, makes further trees that share the result, and computes
 * per tree the placement, level of detail, visibility and draw alphas. A source object owns the
 * type's template; instances borrow it and differ by size factor, position and state. Loading
 * comes first, then MakeInstance, SetPosition and SetLodDistances, since each reads what the one
 * before has set. In a frame UpdateLod has to run before IsVisible and the alpha getters, which
 * all read myLod. Colours and state words are also written to the owner forest's arrays under
 * myIndex.
 */
#include "TV3D_SpeedTreeObject.h"
#include "TV3D_SpeedTreeGroundShadow.h"

#include "CSpeedTreeRT.h"
#include "TV3D_SpeedTree.h"
#include "TV3D_SpeedTreeCells.h"
#include "TV3D_SpeedTreeDamage.h"
#include "TV3D_SpeedTreeForest.h"
#include "TV3D_SpeedTreeTemplateData.h"

#include "QC_Debug.h"
#include "QI_Time.h"
#include "QR_View.h"
#include "QC_Random.h"
#include "QF_File.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
	// The trees' numbers while no manager exists (tools and tests).
	QC_Rand15Sequence locObjectOwnSequence;

	// Numbers run from 0 to 32767, which is why callers divide by 32767. Each call moves the
	// shared sequence on, so adding or dropping a draw changes every later tree until the next
	// seed.
	s32 locObjectRandom()
	{
		return TV3D_SpeedTree::ourInstance ? TV3D_SpeedTree::ourInstance->NextRandom() : locObjectOwnSequence.Next();
	}

	// Must pick the same sequence as locObjectRandom, or a seed would not govern the numbers drawn
	// after it.
	void locObjectSeed(u32 aSeed)
	{
		if (TV3D_SpeedTree::ourInstance)
			TV3D_SpeedTree::ourInstance->SeedRandom(aSeed);
		else
			locObjectOwnSequence = QC_Rand15Sequence(aSeed);
	}

	// The billboard alpha of a standing tree in the main view.
	f32 locObjectBillboardAlpha(const TV3D_SpeedTreeObject& anObject)
	{
		if (anObject.myFlags & TV3D_SpeedTreeObject::FLAG_NO_WIND)
			return 0.0f;
		// The billboard fades out as the modelled tree comes in: at LOD 0.15 the factor is 0.5,
		// from 0.3 on it is 0. Results up to 0.4 count as 0, so a whole tree shows its billboard
		// only below about LOD 0.18. The secondary view leaves the LOD out.
		f32 v = anObject.myFade * anObject.myLeafAmount;
		const bool secondaryFlag = TV3D_SpeedTree::ourInstance && TV3D_SpeedTree::ourInstance->mySecondaryViewFlag;
		if (!secondaryFlag)
			v *= 1.0f - std::min(1.0f, anObject.myLod * 10.0f / 3.0f);
		return v <= 0.4f ? 0.0f : v;
	}

	u32 locObjectByte(f32 aValue)
	{
		// Truncates, so 0.5 gives 127, and clamps so that one channel cannot spill into its
		// neighbour in the packed colour.
		return u32(std::clamp(s32(aValue * 255.0f), 0, 255));
	}
}

TV3D_SpeedTreeObject::TV3D_SpeedTreeObject()
{
	// The first of an instance's two draws; its size factor takes the second.
	myRandomPhase = f32(locObjectRandom()) / 32767.0f;
	if (TV3D_SpeedTree::ourInstance)
		mySerialNumber = TV3D_SpeedTree::ourInstance->myTreeObjectCount++;
}

TV3D_SpeedTreeObject::~TV3D_SpeedTreeObject()
{
	// Instances hold the same template pointer and must leave it alone. A source therefore has to
	// outlive its instances, which the forest's deletion from last to first ensures, as the source
	// stands ahead of them in the list.
	if (!myIsInstanceFlag)
		delete myTemplate;
	delete myKitTree;
	delete myFallMotion;
	DeleteDamageModels();
	delete myDamage;
}

s32 TV3D_SpeedTreeObject::PrivRandom()
{
	return locObjectRandom();
}

bool TV3D_SpeedTreeObject::Load(const char* aFileName, TV3D_SpeedTreeForest* anOwnerForest, const char* aBranchTexture,
	const char* aSideTexture, const char* aSideTextureMulti, const char* aSideNormalMap, const char* aSideNormalMapMulti,
	const char* aTopTexture, const char* aTopNormalMap, f32 aSize, f32 aSizeVariance)
{
	// 1. - 2.
	QF_File file;
	if (!aFileName || !file.Open(aFileName, QF_File::MODE_READ))
	{
		QC_LOG("TV3D_SpeedTreeObject::Load(\"%s\"): file not found", aFileName ? aFileName : "");
		return false;
	}
	std::vector<u8> bytes(file.GetSize());
	// An empty file skips the read and goes on with size 0, leaving the verdict to the kit's
	// loader.
	const bool readFlag = bytes.empty() || file.Read(bytes.data(), u32(bytes.size()));
	file.Close();
	if (!readFlag)
	{
		QC_LOG("TV3D_SpeedTreeObject::Load(\"%s\"): file not found", aFileName);
		return false;
	}
	if (!LoadFromMemory(aFileName, bytes.data(), u32(bytes.size()), anOwnerForest, aBranchTexture, aSize, aSizeVariance))
		return false;
	// 9. The billboard texture names (the textures load with the drawing).
	if (aSideTexture && aSideTexture[0])
	{
		// Stored only after LoadFromMemory, which creates the template. Without a side texture all
		// six names stay empty, and GetBillboardCorners then takes the kit's own texture
		// coordinates.
		const char* names[6] = {aSideTexture, aSideTextureMulti, aSideNormalMap, aSideNormalMapMulti, aTopTexture,
			aTopNormalMap};
		for (s32 i = 0; i < 6; ++i)
			myTemplate->myBillboardTextureNames[i] = names[i] ? names[i] : "";
	}
	return true;
}

bool TV3D_SpeedTreeObject::LoadFromMemory(const char* aName, const u8* aData, u32 aSize,
	TV3D_SpeedTreeForest* anOwnerForest, const char* aBranchTexture, f32 aSizeValue, f32 aSizeVariance)
{
	// Replaces any earlier model. A failure after step 3 returns false with the new kit tree and
	// template still attached; the destructor frees them.
	delete myKitTree;
	myKitTree = new CSpeedTreeRT();
	if (!myKitTree->LoadTree(aData, aSize))
	{
		QC_LOG("TV3D_SpeedTreeObject::Load(\"%s\"): %s", aName ? aName : "", CSpeedTreeRT::GetCurrentError());
		return false;
	}
	// 3.
	if (!myIsInstanceFlag)
		delete myTemplate;
	myTemplate = new TV3D_SpeedTreeTemplateData();
	myTemplate->myOwnerForest = anOwnerForest;
	myTemplate->myObjectCount = 1;
	myTemplate->myFirstObjectIndex = myIndex;
	// 4.
	myKitTree->SetBranchLightingMethod(0);
	myKitTree->SetFrondLightingMethod(0);
	myKitTree->SetLeafLightingMethod(0);
	myKitTree->SetStaticLightingStyle(1);
	myKitTree->SetLeafLightingAdjustment(0.01f);
	const f32 material[13] = {1.0f, 1.0f, 1.0f, 0.5f, 0.5f, 0.5f};
	myKitTree->SetLeafMaterial(material);
	myKitTree->SetBranchWindMethod(1);
	myKitTree->SetFrondWindMethod(1);
	myKitTree->SetLeafWindMethod(1);
	myKitTree->SetNumLeafRockingGroups(1);
	myKitTree->SetLocalMatrices(0, 1);
	// 5.
	f32 size = aSizeValue;
	// Size 0 asks for 0.3 of the model's own size. This is settled first because the variance
	// limit depends on it: size 10 with variance 12 is cut to 9, which keeps instance factors
	// between 0.1 and 1.9 and so above zero.
	if (size == 0.0f)
		size = 0.3f * myKitTree->GetOwnSize();
	f32 variance = std::max(aSizeVariance, 0.0f);
	variance = std::min(variance, 0.9f * size);
	// The kit gets no variance of its own; RandomizeScale applies it per instance instead.
	myKitTree->SetTreeSize(size, 0.0f);
	myTemplate->mySize = size;
	myTemplate->mySizeVariance = variance;
	// Two zeros mean "no fixed distances" to SetLodDistances, which then works them out from the
	// tree's size.
	myTemplate->myFixedLodNear = 0.0f;
	myTemplate->myFixedLodFar = 0.0f;
	// 6.
	CSpeedTreeRT::ResetError();
	if (!myKitTree->Compute())
	{
		// Clears the kit's error so that a later load does not report this one.
		CSpeedTreeRT::ResetError();
		return false;
	}
	// 7.
	myKitTree->GetBoundingBox(myTemplate->myBoundingBox);
	// Entries 0 to 2 are the lower corner and 3 to 5 the upper, with y as height, so box[4] -
	// box[1] is the height throughout this file.
	const f32* box = myTemplate->myBoundingBox;
	f32 d0 = 0.0f, d1 = 0.0f;
	for (s32 k = 0; k < 3; ++k)
	{
		myTemplate->myCenter[k] = (box[k] + box[k + 3]) * 0.5f;
		d0 += (box[k] - myTemplate->myCenter[k]) * (box[k] - myTemplate->myCenter[k]);
		d1 += (box[k + 3] - myTemplate->myCenter[k]) * (box[k + 3] - myTemplate->myCenter[k]);
	}
	// Half the box's diagonal, so the sphere holds the whole box: corners (-3, 0, -4) and (3, 24,
	// 4) give the centre (0, 12, 0) and radius 13.
	myTemplate->myRadius = std::sqrt(std::max(d0, d1));
	// 8. The branch texture (its surface is made with the drawing).
	myTemplate->myBranchTexture = aBranchTexture ? aBranchTexture : "";
	// 10. - 11.
	RandomizeScale();
	// Needs the size factor from the step before. A height of 10 gives 0.5, and 20 or more gives
	// the full 1.
	myTemplate->myWindFactor = std::clamp((box[4] - box[1]) * mySizeFactor * 0.05f, 0.05f, 1.0f);
	// 12. The leaf cluster table, uploaded after the leaves' fixed
	// registers: refused when it would pass the last register.
	u32 floats = 0;
	(void)myKitTree->GetLeafBillboardTable(floats);
	// Each entry fills one register of four floats. The upload list below holds one entry more
	// than the table.
	const s32 entries = s32(floats / 4);
	if (!TV3D_SpeedTreeTemplateData::FitsVertexRegisters(entries))
	{
		QC_LOG("TV3D_SpeedTreeObject::Load(\"%s\"): a leaf cluster table of %d entries passes the %d vertex registers",
			aName ? aName : "", entries, s32(TV3D_SpeedTreeTemplateData::VERTEX_REGISTERS));
		return false;
	}
	myTemplate->myLeafClusterCount = entries;
	myTemplate->myLeafClusterTable.assign(size_t(entries) * 4, 0.0f);
	myTemplate->myLeafClusterUpload.assign(size_t(entries + 1) * 4, 0.0f);
	return true;
}

// The caller owns the result. With a seed the phase and size factor are repeatable, as nothing
// else draws between the seeding and RandomizeScale.
TV3D_SpeedTreeObject* TV3D_SpeedTreeObject::MakeInstance(u32 aSeed, TV3D_SpeedTreeObject& aSource)
{
	// 1.
	if (aSeed != 0)
		locObjectSeed(aSeed);
	// 2. - 3.
	TV3D_SpeedTreeObject* instance = new TV3D_SpeedTreeObject();
	instance->myIsInstanceFlag = true;
	instance->mySource = &aSource;
	instance->myKitTree = aSource.myKitTree ? aSource.myKitTree->MakeInstance() : nullptr;
	if (!instance->myKitTree || !aSource.myTemplate)
	{
		QC_LOG("TV3D_SpeedTreeObject:MakeInstance() failed.");
		// The instance flag is already set and the template pointer still null, so this delete
		// cannot touch the source's template.
		delete instance;
		return nullptr;
	}
	// 4.
	TV3D_SpeedTreeTemplateData* shared = aSource.myTemplate;
	// The index is the forest's next free slot, so the instance has to be appended before another
	// tree is, or its colours and state would land in a different tree's words.
	instance->myIndex = shared->myOwnerForest ? shared->myOwnerForest->GetTreeCount() : 0;
	instance->myTemplate = shared;
	++shared->myObjectCount;
	// 5.
	instance->RandomizeScale();
	return instance;
}

void TV3D_SpeedTreeObject::RandomizeScale()
{
	// Returns without drawing a number, so source objects do not shift the sequence here. The size
	// test also guards the division below.
	if (!myIsInstanceFlag || !myTemplate || myTemplate->mySize == 0.0f)
	{
		mySizeFactor = 1.0f;
		return;
	}
	// Size 10 with variance 2 gives 0.8 for a draw of 0 and 1.2 for 32767.
	mySizeFactor = 1.0f
		+ (myTemplate->mySizeVariance / myTemplate->mySize) * (f32(PrivRandom()) * 2.0f / 32767.0f - 1.0f);
}

void TV3D_SpeedTreeObject::SetPosition(f32 aHeading, f32 anX, f32 anY, f32 aZ)
{
	// 1.
	myPosition[0] = anX;
	myPosition[1] = anY;
	myPosition[2] = aZ;
	// Infinite or undefined headings are ignored like NO_HEADING, and the tree keeps the one it
	// has.
	if (std::isfinite(aHeading) && aHeading < NO_HEADING)
		myHeading = aHeading;
	// 2.
	myCell = TV3D_SpeedTreeCellAt(anX, aZ);
	if (!(myFlags & FLAG_NO_BILLBOARDS))
	{
		const f32 d = HeadingInDegrees(myHeading);
		// The cast drops the fraction, so the heading goes down to the eighth below it, not to the
		// nearest: 100 degrees becomes 90 and 359 becomes 315. The rounding in HeadingInDegrees
		// keeps an already snapped heading from slipping an eighth lower when the tree is placed
		// again.
		myHeading = f32(s32(d / 360.0f * 8.0f)) * 45.0f * 0.0174532925f;
	}
	// 3.
	const f32 c = std::cos(myHeading) * mySizeFactor;
	const f32 s = std::sin(myHeading) * mySizeFactor;
	myBaseMatrix = QC_Matrix44();
	myBaseMatrix.m[0][0] = c;
	myBaseMatrix.m[0][1] = 0.0f;
	myBaseMatrix.m[0][2] = -s;
	myBaseMatrix.m[1][1] = mySizeFactor;
	myBaseMatrix.m[2][0] = s;
	myBaseMatrix.m[2][2] = c;
	myBaseMatrix.m[3][0] = anX;
	myBaseMatrix.m[3][1] = anY;
	myBaseMatrix.m[3][2] = aZ;
	// 4.
	if (myKitTree)
		myKitTree->SetTreePosition(anX, anY, aZ);
	myMatrixStaleFlag = true;
}

void TV3D_SpeedTreeObject::SetLodDistances(bool aForceFlag, f32 aFactor)
{
	if (!myTemplate)
		return;
	// 1. - 2. The world's factor read from the options is clamped: 0 would
	// make near and far one distance and the LOD undefined.
	if ((myTemplate->myFixedLodNear == 0.0f && myTemplate->myFixedLodFar == 0.0f) || aForceFlag)
	{
		// An undefined factor counts as 1.
		const f32 factor = std::isfinite(aFactor) ? std::clamp(aFactor, 0.01f, 100.0f) : 1.0f;
		const f32 k = std::clamp(TV3D_SpeedTreeWorldLodFactor() * factor, 0.01f, 100.0f);
		myLodNear = 10.0f * k;
		// With both factors 1, a tree 12 high and 10 wide gets near 10 and far 10 + 96 = 106; one
		// 100 high hits the cap and gets 510.
		myLodFar = myLodNear + std::min(std::max(8.0f * GetHeight(true), 8.0f * GetWidth()) * factor, 500.0f * k);
	}
	else
	{
		myLodNear = myTemplate->myFixedLodNear;
		myLodFar = myTemplate->myFixedLodFar;
	}
	// Applies to fixed distances too, so the LOD range does not collapse to zero.
	myLodFar = std::max(myLodFar, myLodNear + 1.0f);
	// 3.
	if (myKitTree)
		myKitTree->SetLodLimits(myLodNear, myLodFar);
	// 4.
	if (!myIsInstanceFlag)
		myTemplate->BuildLodTables(myLodNear, myLodFar);
}

void TV3D_SpeedTreeObject::Reset()
{
	myFlags = myTemplate ? myTemplate->myDefaultFlags : 0u;
	myGameFlags = myLoadedGameFlags;
	myFade = 1.0f;
	myLeafAmount = 1.0f;
	// Comes after the flags and fade are restored, because the billboard alpha it packs depends on
	// both.
	SetBurnState(0.0f);
	delete myFallMotion;
	myFallMotion = nullptr;
	myMatrixStaleFlag = true;
	myFallStartTime = 0.0f;
	myFallDuration = -1.0f;
	myFallHeading = 0;
	TV3D_SpeedTreeForest* forest = myTemplate ? myTemplate->myOwnerForest : nullptr;
	if (forest && myIndex >= 0 && myIndex < forest->myTreeStates.Count())
		forest->myTreeStates[myIndex] = myIsInstanceFlag ? 16u : 0u;
}

void TV3D_SpeedTreeObject::SetBurnState(f32 anAmount)
{
	// 1.
	const f32 tint[3] = {1.0f - anAmount * 180.0f / 255.0f, 1.0f - anAmount * 185.0f / 255.0f,
		1.0f - anAmount * 190.0f / 255.0f};
	// Set before the alpha is worked out, which reads it. At amount 1 no leaves remain, the
	// billboard alpha is 0 and the tint is down to about 75, 70, 65 of 255.
	myLeafAmount = 1.0f - anAmount;
	// 2. - 3.
	const f32 alpha = locObjectBillboardAlpha(*this);
	myBillboardColor = (locObjectByte(alpha) << 24) | (locObjectByte(tint[0]) << 16) | (locObjectByte(tint[1]) << 8) | locObjectByte(tint[2]);
	TV3D_SpeedTreeForest* forest = myTemplate ? myTemplate->myOwnerForest : nullptr;
	if (forest && myIndex >= 0 && myIndex < forest->myTreeColorsA.Count() && myIndex < forest->myTreeColorsB.Count())
	{
		forest->myTreeColorsA[myIndex] = myBillboardColor;
		forest->myTreeColorsB[myIndex] = myBillboardColor;
	}
}

bool TV3D_SpeedTreeObject::GetBillboardCorners(const TV3D_SpeedTreeTemplateData& aTemplate,
	BillboardVertex (&someCornersOut)[4], bool aSkipFlag) const
{
	if (!myKitTree)
		return false;
	CSpeedTreeRT::Geometry geometry;
	myKitTree->GetGeometry(geometry, CSpeedTreeRT::GEOMETRY_BILLBOARDS);
	const TV3D_SpeedTreeForest* forest = aTemplate.myOwnerForest;
	// The forest's colour word wins over the tree's own; the latter serves a tree without a valid
	// slot.
	const u32 color = forest && myIndex >= 0 && myIndex < forest->myTreeColorsA.Count() ? forest->myTreeColorsA[myIndex]
																					  : myBillboardColor;
	if (aSkipFlag || (color >> 24) == 0 || !geometry.myBillboard.myVisibleFlag)
		return false;
	const bool topFlag = TV3D_SpeedTree::ourInstance && TV3D_SpeedTree::ourInstance->myTopViewFlag;
	f32 texCoords[8] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};
	if (aTemplate.myBillboardTextureNames[0].IsEmpty())
	{
		const f32* kitCoords = topFlag ? geometry.myBillboard.myTopTexCoords : geometry.myBillboard.myTexCoords;
		std::copy(kitCoords, kitCoords + 8, texCoords);
	}
	const f32 height = (aTemplate.myBoundingBox[4] - aTemplate.myBoundingBox[1]) * mySizeFactor;
	for (s32 c = 0; c < 4; ++c)
	{
		const f32* kit = geometry.myBillboard.myCoords + c * 3;
		const f32 corner[3] = {kit[0], topFlag ? kit[2] + height + 1.0f : kit[1], topFlag ? kit[1] : kit[2]};
		BillboardVertex& vertex = someCornersOut[c];
		// Only the translation of the world matrix is used, so the tree's heading does not turn
		// the quad.
		vertex.myPosition[0] = corner[0] * 0.667f * mySizeFactor + myWorldMatrix.m[3][0];
		vertex.myPosition[1] = corner[1] * mySizeFactor + myWorldMatrix.m[3][1];
		vertex.myPosition[2] = corner[2] * 0.667f * mySizeFactor + myWorldMatrix.m[3][2];
		vertex.myColor = color;
		vertex.myTexCoords[0] = texCoords[c * 2];
		vertex.myTexCoords[1] = texCoords[c * 2 + 1];
		vertex.myMask = 0xFFFFFFFFu;
	}
	return true;
}

f32 TV3D_SpeedTreeObject::HeadingInDegrees(f32 aRadians)
{
	// In thousandths of a degree, so that a whole turn given in radians
	// reads 360.
	f32 d = std::nearbyint(aRadians * 57.2957795f * 1000.0f) / 1000.0f;
	if (!std::isfinite(d))
		d = 0.0f;
	if (d < 0.0f || d > 360.0f)
	{
		// Exactly 360 does not come here. 450 gives 90, -90 gives 270 and 720 gives 0.
		d = std::fmod(d, 360.0f);
		if (d < 0.0f)
			d += 360.0f;
	}
	return d;
}

f32 TV3D_SpeedTreeObject::GetWidth() const
{
	if (!myTemplate)
		return 0.0f;
	const f32* box = myTemplate->myBoundingBox;
	return std::max(box[3] - box[0], box[5] - box[2]) * mySizeFactor;
}

f32 TV3D_SpeedTreeObject::GetHeight(bool aScaledFlag) const
{
	if (!myTemplate)
		return 0.0f;
	const f32 height = myTemplate->myBoundingBox[4] - myTemplate->myBoundingBox[1];
	return aScaledFlag ? height * mySizeFactor : height;
}

void TV3D_SpeedTreeObject::GetScaledCenter(f32 (&aCenterOut)[3]) const
{
	// Relative to the foot of the tree, without its heading; zeros when there is no template.
	for (s32 k = 0; k < 3; ++k)
		aCenterOut[k] = myTemplate ? myTemplate->myCenter[k] * mySizeFactor : 0.0f;
}

f32 TV3D_SpeedTreeObject::ComputeLod() const
{
	if (!myTemplate)
		return 0.0f;
	const f32 height = myTemplate->myBoundingBox[4] - myTemplate->myBoundingBox[1];
	// 1.
	if ((myFlags & FLAG_FIXED_LOD) && height > 15.0f)
		return 0.4f;
	// 2.
	const TV3D_SpeedTree* manager = TV3D_SpeedTree::ourInstance;
	const f32 camera[3] = {manager ? manager->myCameraPosition[0] : 0.0f, manager ? manager->myCameraPosition[1] : 0.0f,
		manager ? manager->myCameraPosition[2] : 0.0f};
	const f32 dx = myPosition[0] - camera[0], dz = myPosition[2] - camera[2];
	const f32 d = std::sqrt(dx * dx + dz * dz) * myTemplate->myLodDistanceScaleInverse;
	// 3.
	const f32 range = std::max(myLodFar - myLodNear, 0.001f);
	// Falls off in a straight line: near 10, far 110 and distance 60 give t = 0.5.
	const f32 t = std::clamp((d - myLodNear) / range, 0.0f, 1.0f);
	// 4.
	const f32 v = std::clamp((std::fabs(myPosition[1] - camera[1]) - height * mySizeFactor) * 0.0125f, 0.0f, 1.0f);
	// 5.
	f32 lod = (1.0f - 0.75f * v) * (1.0f - t);
	// Weighs the shadowing bytes: both at 255 leave the LOD as it is, both at 0 cut it to a
	// quarter.
	if (lod > 0.0f)
		lod *= (f32(myShadowingBottom) / 255.0f + f32(myShadowingTop) / 255.0f * 0.5f + 0.5f) * 0.5f;
	return lod;
}

void TV3D_SpeedTreeObject::UpdateLod()
{
	const TV3D_SpeedTree* manager = TV3D_SpeedTree::ourInstance;
	const f32 lod = manager && manager->mySecondaryViewFlag ? 0.0f : std::clamp(ComputeLod(), 0.0f, 1.0f);
	// Clamping does not remove an undefined value, so it is replaced here before it reaches the
	// kit.
	myLod = std::isfinite(lod) ? lod : 0.0f;
	if (myKitTree)
		myKitTree->SetLodLevel(myLod);
}

bool TV3D_SpeedTreeObject::IsVisible()
{
	// 1.
	if (!myVisibleFlag || !myMayBeVisibleFlag || !TV3D_SpeedTreeCellVisible(myCell))
		return myVisibleFlag = false;
	// 2. - 3.
	myVisibleFlag = myLod <= 0.0f || TestViewVolume();
	return myVisibleFlag;
}

bool TV3D_SpeedTreeObject::TestViewVolume() const
{
	const TV3D_SpeedTree* manager = TV3D_SpeedTree::ourInstance;
	// The manager's culling view takes precedence over the current one; with neither, the tree
	// counts as outside.
	const QR_View* view = manager && manager->myCullView ? manager->myCullView : QR_View::ourCurrentView;
	if (!view || !myTemplate)
		return false;
	const f32 local[3] = {myTemplate->myCenter[0] * mySizeFactor, myTemplate->myCenter[1] * mySizeFactor,
		myTemplate->myCenter[2] * mySizeFactor};
	f32 centre[3];
	for (s32 k = 0; k < 3; ++k)
		centre[k] = local[0] * myBaseMatrix.m[0][k] + local[1] * myBaseMatrix.m[1][k] + local[2] * myBaseMatrix.m[2][k]
			+ myBaseMatrix.m[3][k];
	const QC_Matrix44& m = view->myCullViewProjection;
	f32 clip[4];
	for (s32 k = 0; k < 4; ++k)
		clip[k] = centre[0] * m.m[0][k] + centre[1] * m.m[1][k] + centre[2] * m.m[2][k] + m.m[3][k];
	return !view->myCamera.IsSphereCulled(clip, myTemplate->myRadius * mySizeFactor);
}

f32 TV3D_SpeedTreeObject::GetFrondAlpha() const
{
	if (!myTemplate)
		return 0.0f;
	const bool fewLeavesFlag = myTemplate->myLeafCount == 0 || myLeafAmount <= 0.5f;
	// Fronds start at LOD 1 - c and are full r x c later. A fade range of 0.5 on a leafy tree
	// starts at 0.75 and is full near 0.83; with few leaves it starts at 0.525 and is full near
	// 0.57.
	const f32 c = myTemplate->myFrondFadeRange * (fewLeavesFlag ? 0.95f : 0.5f);
	const f32 r = fewLeavesFlag ? 0.1f : 0.333f;
	const f32 d = myLod - (1.0f - c);
	if (d <= 0.0f || c <= 0.0f)
		return 0.0f;
	// A leafy tree held at the fixed LOD draws no fronds.
	if ((myFlags & FLAG_FIXED_LOD) && myTemplate->myLeafCount > 0 && myLeafAmount > 0.5f)
		return 0.0f;
	return myFade * std::clamp(d / (r * c), 0.0f, 1.0f);
}

f32 TV3D_SpeedTreeObject::GetBranchAlpha() const
{
	// Full from LOD 0.15, while the billboard is still fading, so the two overlap. Below about
	// 0.015 an unfaded tree's branches are dropped.
	const f32 a = myFade * std::min(1.0f, myLod * 20.0f / 3.0f);
	return a < 0.1f ? 0.0f : a;
}

f32 TV3D_SpeedTreeObject::GetBillboardAlpha() const
{
	return locObjectBillboardAlpha(*this);
}
