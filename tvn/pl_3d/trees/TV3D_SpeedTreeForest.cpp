/*
 * Builds a forest from its parsed data file and owns the resulting trees. Load notes the composite
 * textures, mounts the forest's archive, has CreateForest make the trees and finally sets their
 * level of detail distances. For each type CreateForest loads one source tree, fills the template
 * behind it with the type's settings and then makes the instances from that source. Trees sit in
 * one list beside three parallel lists of state and colours, and a tree's slot is its index, so
 * failed trees stay as null entries that walks over the list must skip.
 */
#include "TV3D_SpeedTreeForest.h"

#include "CSpeedTreeRT.h"
#include "TV3D_SpeedTree.h"
#include "TV3D_SpeedTreeCells.h"
#include "TV3D_SpeedTreeEffects.h"
#include "TV3D_SpeedTreeObject.h"
#include "TV3D_SpeedTreeTemplateData.h"

#include "Ice.h"
#include "QC_Debug.h"
#include "QF_PackedFile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
	constexpr s32 locForestSilent = Ice::FAIL_SILENT;

	// Never returns null: a missing member and the literal text "<empty>" both come back as "", so
	// callers can test the first character straight away.
	const char* locForestText(const Ice* aNode, const char* aName)
	{
		const char* value = Ice::GetMemberValue(aNode, aName, locForestSilent);
		return value && std::strcmp(value, "<empty>") != 0 ? value : "";
	}

	bool locForestHas(const Ice* aNode, const char* aName)
	{
		return Ice::GetMember(aNode, aName, locForestSilent) != nullptr;
	}

	// The special options, matched without regard to case.
	struct ForestOptions
	{
		bool myForcePushOverFlag = false;
		bool myNoBillboardsFlag = false;
		f32 myWindFactor = -1.0f;
		f32 myLodScale = 1.0f;
		f32 myFrondDistScale = 1.0f;
		f32 myBacklight = 1.0f;
	};

	// Keys are searched for anywhere in the lowercased text, the first match counts, and a key
	// without a readable number keeps its default. "LodScale=2.5 NoBillboards" gives a scale of
	// 2.5 and sets the billboard flag; the rest stay as they were.
	ForestOptions locForestReadOptions(const char* aText)
	{
		std::string text = aText ? aText : "";
		for (char& c : text)
			c = char(std::tolower(static_cast<unsigned char>(c)));
		ForestOptions options;
		auto number = [&text](const char* aKey, f32& aValue) {
			const size_t at = text.find(aKey);
			if (at == std::string::npos)
				return;
			f32 value = 0.0f;
			if (std::sscanf(text.c_str() + at + std::strlen(aKey), "%f", &value) == 1)
				aValue = value;
		};
		options.myForcePushOverFlag = text.find("forcepushover") != std::string::npos;
		options.myNoBillboardsFlag = text.find("nobillboards") != std::string::npos;
		number("windfactor=", options.myWindFactor);
		number("lodscale=", options.myLodScale);
		number("fronddistscale=", options.myFrondDistScale);
		number("backlight=", options.myBacklight);
		// The lower limit also keeps the later 1 / myLodScale finite: "lodscale=0" becomes 0.001,
		// with an inverse of 1000. The wind factor is not clamped, as -1 marks it as not given.
		options.myLodScale = std::clamp(options.myLodScale, 0.001f, 100.0f);
		options.myFrondDistScale = std::clamp(options.myFrondDistScale, 0.001f, 1.0f);
		options.myBacklight = std::clamp(options.myBacklight, 0.0f, 1.0f);
		return options;
	}

	// One tree's place, its colours and seed; members the type's own place
	// lacks are not read for its instances.
	struct ForestPlace
	{
		f32 myPosition[3] = {};
		f32 myHeading = TV3D_SpeedTreeObject::NO_HEADING;
		u32 myGroundColor = 0x00FFFFFFu;
		u32 myShadowValues = 0xFFFFu;
		u32 mySeed = 0;
		bool mySeedFlag = false;
	};

	// An instance's place: where its entry lacks a colour or shadow member
	// the type's own tree has, the own tree's value (anOwn).
	ForestPlace locForestReadPlace(const Ice* aNode, const Ice* aTypePlace, const ForestPlace* anOwn = nullptr)
	{
		// The type's own place decides which members count. It is passed as both aNode and
		// aTypePlace when read for itself, and then a missing heading stays NO_HEADING instead of
		// becoming 0.
		ForestPlace place;
		if (anOwn)
		{
			place.myGroundColor = anOwn->myGroundColor;
			place.myShadowValues = anOwn->myShadowValues;
		}
		place.myPosition[0] = Ice::GetMemberValueFloat(locForestSilent, "myX", aNode);
		place.myPosition[1] = Ice::GetMemberValueFloat(locForestSilent, "myY", aNode);
		place.myPosition[2] = Ice::GetMemberValueFloat(locForestSilent, "myZ", aNode);
		// Map headings are degrees; a type without headings places its
		// instances at heading 0.
		if (locForestHas(aTypePlace, "myHeading"))
			place.myHeading =
				TV3D_SpeedTreeObject::HeadingFromDegrees(Ice::GetMemberValueFloat(locForestSilent, "myHeading", aNode));
		else if (aNode != aTypePlace)
			place.myHeading = 0.0f;
		if (locForestHas(aTypePlace, "myGroundColor") && locForestHas(aNode, "myGroundColor"))
			place.myGroundColor = u32(Ice::GetMemberValueInt(locForestSilent, "myGroundColor", aNode)) & 0x00FFFFFFu;
		if (locForestHas(aTypePlace, "myShadowValues") && locForestHas(aNode, "myShadowValues"))
			place.myShadowValues = u32(Ice::GetMemberValueInt(locForestSilent, "myShadowValues", aNode)) & 0xFFFFu;
		place.mySeedFlag = locForestHas(aTypePlace, "mySeed");
		if (place.mySeedFlag)
			place.mySeed = u32(Ice::GetMemberValueInt(locForestSilent, "mySeed", aNode));
		return place;
	}

	void locForestApplyPlace(TV3D_SpeedTreeObject& aTree, const ForestPlace& aPlace, u32 aFlags)
	{
		// The shadow value holds two bytes: the high one goes into the top byte of the packed
		// colour, the low one becomes the shadowing at the top. Shadow 0x80FF with ground colour
		// 0x336699 gives 0x80336699 and 0xFF. The ground colour must have its top byte clear,
		// which the reader's mask ensures.
		aTree.myPackedColor = ((aPlace.myShadowValues >> 8) << 24) | aPlace.myGroundColor;
		aTree.myShadowingTop = u8(aPlace.myShadowValues & 0xFFu);
		aTree.myFlags = aFlags;
		aTree.SetPosition(aPlace.myHeading, aPlace.myPosition[0], aPlace.myPosition[1], aPlace.myPosition[2]);
	}
}

TV3D_SpeedTreeForest::TV3D_SpeedTreeForest()
{
	(void)myTrees.Init(64, 128);
	(void)myTreeStates.Init(32, 256);
	(void)myTreeColorsA.Init(32, 256);
	(void)myTreeColorsB.Init(32, 256);
}

// CreateForest adds a source before its instances, so walking backwards deletes the instances
// first. Each tree leaves its cell before it is deleted, or the cell would keep a dangling
// pointer.
TV3D_SpeedTreeForest::~TV3D_SpeedTreeForest()
{
	// Instances first, so that each source object outlives its instances.
	for (s32 i = myTrees.Count() - 1; i >= 0; --i)
	{
		if (myTrees[i] && myTrees[i]->myCell)
			TV3D_SpeedTreeUnregisterFromCell(*myTrees[i]->myCell, myTrees[i]);
		delete myTrees[i];
	}
	myTrees.SetSize(0);
	// The name is stored only after a successful mount, so an archive that was not mounted is not
	// unmounted here.
	if (!myPackedFiles.IsEmpty())
		(void)QF_PackedFile::Unmount(myPackedFiles);
}

// Takes ownership only when it returns true; on false the caller must delete the tree. A null tree
// is accepted and holds a slot.
bool TV3D_SpeedTreeForest::AddTree(TV3D_SpeedTreeObject* aTree)
{
	if (!myTrees.Add(aTree))
		return false;
	const bool okFlag = myTreeStates.Add(aTree && aTree->IsInstance() ? 0x10u : 0u) && myTreeColorsA.Add(0xFFFFFFFFu)
		&& myTreeColorsB.Add(0xFFFFFFFFu);
	if (!okFlag)
	{
		// Keep the four lists one length: the tree goes.
		myTrees.SetSize(myTrees.Count() - 1);
		// The chain of adds stops at the first failure, so the lists may differ by one. With 10
		// trees and a failure in the first colour list, the states have 11 entries and both colour
		// lists 10; all are cut back to 10.
		myTreeStates.SetSize(std::min(myTreeStates.Count(), myTrees.Count()));
		myTreeColorsA.SetSize(std::min(myTreeColorsA.Count(), myTrees.Count()));
		myTreeColorsB.SetSize(std::min(myTreeColorsB.Count(), myTrees.Count()));
	}
	return okFlag;
}

// The archive has to be mounted before CreateForest, which loads the models and trees it may hold.
// The distances come last because they are set on trees that must already exist.
bool TV3D_SpeedTreeForest::Load(const char* aCompositeShadowMap, const Ice* aForestData, const char* aCompositeMap)
{
	// 1.
	myTextureNames[0] = aCompositeMap ? aCompositeMap : "";
	myTextureNames[1] = "surfaces/dummy_normalmap_flat.tga";
	myTextureNames[2] = aCompositeShadowMap ? aCompositeShadowMap : "";
	// 3. The forest's archive, searched before the disk.
	const char* packed = locForestText(aForestData, "myPackedFiles");
	if (packed[0] && QF_PackedFile::Mount(packed, true))
		myPackedFiles = packed;
	// 4. - 5. (the tree surface and the pass shaders come with the drawing)
	if (!CreateForest(aForestData))
		return false;
	ApplyLodDistances();
	return true;
}

bool TV3D_SpeedTreeForest::CreateForest(const Ice* aForestData)
{
	const Ice* types = Ice::GetMember(aForestData, "mySpeedTrees", locForestSilent);
	const u32 typeCount = Ice::GetNumMembers(types, true);
	const bool simpleFlag = TV3D_SpeedTree::ourInstance && TV3D_SpeedTree::ourInstance->mySimpleModeFlag;
	s32 loaded = 0;
	TV3D_SpeedTreeTemplateData* previous = nullptr;
	// 2. The root stubs, the file's when it names them.
	const char* stub = locForestText(aForestData, "myTreeStubQRB");
	myRootStubModels[0] = stub[0] ? stub : "speedtrees/effect_models/Speedtree_Roots/Speedtree_Roots.qrb";
	myRootStubModels[1] = stub[0] ? locForestText(aForestData, "myTreeStubBurnedQRB")
								  : "speedtrees/effect_models/Speedtree_Roots/Speedtree_Roots_Burned.qrb";
	if (typeCount > 0)
		for (const QC_Str<char>& name : myRootStubModels)
			TV3D_SpeedTreePrecacheModel(name.GetText());
	// A type takes one slot for its own tree and one for each instance. With 3 instances the first
	// type fills slots 0 to 3 and the next type's own tree gets index 4.
	for (u32 t = 0; t < typeCount; ++t)
	{
		const Ice* type = Ice::GetMemberAtIndex(types, t);
		const Ice* ownPlace = Ice::GetMember(type, "myPosition", locForestSilent);
		const Ice* instances = Ice::GetMember(type, "myInstancePositions", locForestSilent);
		const u32 instanceCount = Ice::GetNumMembers(instances, true);
		// 1.
		const char* fileName = locForestText(type, "myFilename");
		const char* burnModel = locForestText(type, "myBurnModel");
		// Without a burn model the push-over and explosion models are dropped too, even if the
		// file names them.
		const bool burnFlag = burnModel[0] != 0;
		const char* pushOverModel = burnFlag ? locForestText(type, "myPushOverModel") : "";
		const char* explodeModel = burnFlag ? locForestText(type, "myExplodeModel") : "";
		const Ice* bird = Ice::GetMember(type, "myBirdEffect", locForestSilent);
		const char* birdModel = locForestText(bird, "myBirdFilename");
		const char* sideTexture = locForestText(type, "myBBSideTexture");
		const bool sideFlag = sideTexture[0] != 0;
		for (const char* model : {burnModel, pushOverModel, explodeModel, birdModel})
			TV3D_SpeedTreePrecacheModel(model);
		const f32 size = Ice::GetMemberValueFloat(locForestSilent, "mySize", type);
		const f32 variance = Ice::GetMemberValueFloat(locForestSilent, "mySizeVariance", type);
		// 3.
		const ForestOptions options = locForestReadOptions(locForestText(type, "mySpecialOptions"));
		// 4.
		TV3D_SpeedTreeObject* own = new TV3D_SpeedTreeObject();
		// The index is read before the tree is added, so it equals the slot AddTree will give it.
		own->myIndex = GetTreeCount();
		const bool okFlag = own->Load(fileName, this, locForestText(type, "myBranchTexture"), sideTexture,
			sideFlag ? locForestText(type, "myBBSideTextureMulti") : "", sideFlag ? locForestText(type, "myBBSideNormalmap") : "",
			sideFlag ? locForestText(type, "myBBSideNormalmapMulti") : "", sideFlag ? locForestText(type, "myBBTopTexture") : "",
			sideFlag ? locForestText(type, "myBBTopNormalmap") : "", size, variance);
		// 5. A failed type keeps its slots as null trees, so that the trees
		// after it keep the game's indices.
		if (!okFlag)
		{
			QC_ERROR("Failed to load speedtree forest: %s", fileName);
			delete own;
			// The loop includes instanceCount itself: the extra slot stands for the type's own
			// tree, so 3 instances leave 4 nulls.
			for (u32 i = 0; i <= instanceCount; ++i)
				(void)AddTree(nullptr);
			continue;
		}
		TV3D_SpeedTreeTemplateData& shared = *own->GetTemplate();
		// 6.
		u32 cleared = 0;
		// Bits gathered here are removed at the end, so they win over whichever flag group the
		// height selects.
		if (!burnFlag)
			cleared |= 1u << 3;
		if (!birdModel[0])
			cleared |= 1u << 8;
		if (simpleFlag)
			cleared |= (1u << 1) | (1u << 8);
		const f32 height = shared.myBoundingBox[4] - shared.myBoundingBox[1];
		// A tree 3 units high starts with 0x10E, or with 0x31C if push-over is forced. One 40
		// units high starts with 0x31C and gains bit 12, giving 0x131C. Without a burn model bit 3
		// then goes, turning 0x10E into 0x106.
		u32 flags = height < 5.0f && !options.myForcePushOverFlag ? (1u << 1) | (1u << 2) | (1u << 3) | (1u << 8)
																  : (1u << 2) | (1u << 3) | (1u << 4) | (1u << 8) | (1u << 9);
		if (height > 35.0f)
			flags |= 1u << 12;
		if (options.myNoBillboardsFlag)
			flags |= 1u << 13;
		flags &= ~cleared;
		shared.myDefaultFlags = flags;
		// 7.
		if (options.myWindFactor != -1.0f)
			shared.myWindFactor = options.myWindFactor;
		// A scale of 1 leaves the template's own values alone. Otherwise scale and inverse must be
		// set together to stay in step.
		if (options.myLodScale != 1.0f)
		{
			shared.myLodDistanceScale = options.myLodScale;
			shared.myLodDistanceScaleInverse = 1.0f / options.myLodScale;
		}
		shared.myFrondFadeRange = options.myFrondDistScale;
		shared.myBacklightFactor = options.myBacklight;
		shared.myPushOverModel = pushOverModel;
		shared.myBurnModel = burnModel;
		shared.myExplodeModel = explodeModel;
		shared.myShadowTextureName = locForestText(type, "myRenderedShadowTexture");
		shared.myBirdModel = birdModel;
		const f32 birdDistance = Ice::GetMemberValueFloat(locForestSilent, "myDistanceToUnit", bird);
		const f32 birdOffset = Ice::GetMemberValueFloat(locForestSilent, "myOffsetPercOfTreeHeight", bird);
		const f32 birdFade = Ice::GetMemberValueFloat(locForestSilent, "myFadeTime", bird);
		// Zero stands for a missing value, so a 0 written in the file also gets the default.
		shared.myBirdDistance = birdDistance != 0.0f ? birdDistance : 20.0f;
		shared.myBirdHeightFraction = birdOffset != 0.0f ? birdOffset : 0.75f;
		shared.myBirdFadeTime = birdFade != 0.0f ? birdFade : 12.0f;
		shared.myNames[0] = fileName;
		// 8. - 9. The damage bits of each place are those the game reads
		// for it, so that an explosion changes a tree here as it does there.
		const bool placeFlagsFlag = locForestHas(ownPlace, "myBitFlags");
		const ForestPlace place = locForestReadPlace(ownPlace, ownPlace);
		locForestApplyPlace(*own, place, flags);
		// The type's own tree gets its bits from the burn model alone; a myBitFlags member on its
		// place only decides whether the instances' entries are read for theirs.
		own->SetGameFlags(burnFlag ? 12u : 4u, burnFlag);
		if (!AddTree(own))
		{
			delete own;
			continue;
		}
		++loaded;
		// Links the last loaded template to this type's tree. Failed types are passed over, and
		// the last template in the chain is not given a link here.
		if (previous)
			previous->myNextTypeIndex = own->myIndex;
		previous = &shared;
		// 10. Instances: a failed one keeps its slot as a null tree.
		for (u32 i = 0; i < instanceCount; ++i)
		{
			const Ice* entry = Ice::GetMemberAtIndex(instances, i);
			const ForestPlace at = locForestReadPlace(entry, ownPlace, &place);
			// Whether seeds come from the file is settled by the type's own place. Without a seed
			// there, each instance draws a random one, so its seed can differ from one load to the
			// next.
			const u32 seed = at.mySeedFlag ? at.mySeed
										   : u32(TV3D_SpeedTree::ourInstance ? TV3D_SpeedTree::ourInstance->NextRandom() : 0);
			TV3D_SpeedTreeObject* instance = TV3D_SpeedTreeObject::MakeInstance(seed, *own);
			u32 gameFlags = 12u;
			if (placeFlagsFlag)
			{
				// An entry whose bits are missing or 0 falls back to 12, the same value used when
				// the type has no bits at all.
				gameFlags = u32(Ice::GetMemberValueInt(locForestSilent, "myBitFlags", entry));
				if (gameFlags == 0)
					gameFlags = 12u;
			}
			if (instance)
			{
				locForestApplyPlace(*instance, at, flags);
				instance->SetGameFlags(gameFlags, burnFlag);
			}
			// A null instance is added as well, to keep its slot. If adding fails, the delete does
			// nothing for null and frees a real instance the list did not take.
			if (!AddTree(instance))
				delete instance;
		}
		// 11.
		own->GetKitTree()->DeleteTransientData();
	}
	// 13. Every tree in its cell.
	for (TV3D_SpeedTreeObject* tree : myTrees)
		if (tree && tree->myCell)
			TV3D_SpeedTreeRegisterInCell(*tree->myCell, tree);
	// 14.
	for (TV3D_SpeedTreeObject* tree : myTrees)
		if (tree && !tree->IsInstance())
			(void)tree->GetTemplate()->CreateGPUBuffers(*tree);
	// Counts the types' own trees, not instances. One loaded type is enough for success even if
	// others failed; a forest without types makes Load fail.
	return loaded > 0;
}

// Covers source trees and instances alike, and takes the distance scale as it stands at the time
// of the call.
void TV3D_SpeedTreeForest::ApplyLodDistances()
{
	for (TV3D_SpeedTreeObject* tree : myTrees)
		if (tree)
			tree->SetLodDistances(false, TV3D_SpeedTreeDistanceScale());
}
