// The automatic level of detail of a new model instance: the model's size,
// each mesh's size, and from them and the category's settings the meshes'
// switch and fade distances, shared by every instance of the template.
#include "PL3D_World.h"
#include "PL3D_WorldLod.h"

#include "MapRenderer.h"
#include "PL3D_DeathObjects.h"
#include "PL3D_Rep.h"

#include "QR_MainObject.h"
#include "QR_Mesh.h"
#include "QR_TemplateObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
	// Mesh flags the automatic level of detail reads (the model file's).
	constexpr u32 locDetailMesh = 0x80;
	constexpr u32 locWindowMesh = 0x100;
	// Such a mesh takes its distances from the size of the whole object instead of its own.
	constexpr u32 locKeepObjectSize = 0x200;
	constexpr u32 locNeverFade = 0x1000;
	// Draw limits are squared distances, so this stands for roughly 32 million units, in practice
	// no limit.
	constexpr f32 locNoFade = 1.0e15f;

	// The scale and the three percents of a mesh of a category.
	struct locScale
	{
		// Multiplied by a mesh's size to give a distance, which ApplyAutoLod then squares.
		f32 myScale;
		f32 myPercents[3];
	};

	// The size passed in is that of the whole object and only picks between large and small
	// settings. Props, units, map models and infantry also distinguish detail and window meshes;
	// the remaining kinds use one scale for all their meshes and share the common percents.
	locScale locCategory(s32 aKind, f32 aSize, u32 aMeshFlags)
	{
		const PL3D_AutolodSettings& a = PL3D_AutolodSettings::ourSettings;
		const f32 factor = a.myObjectLodDistanceFactor;
		const bool detailFlag = (aMeshFlags & locDetailMesh) != 0;
		const bool windowFlag = (aMeshFlags & locWindowMesh) != 0;
		// Only the percents of this entry are ever copied; its zero scale is a filler.
		const locScale other = {0.0f, {a.myOtherLod2Percent, a.myOtherLod3Percent, a.myOtherLod4Percent}};
		auto pick = [&](f32 aPlain, f32 aDetail, f32 aWindow, f32 aLod2, f32 aLod3, f32 aLod4) {
			// Detail wins when a mesh carries both flags, and only the detail scale is multiplied
			// by the distance factor.
			const f32 scale = detailFlag ? aDetail * factor : windowFlag ? aWindow : aPlain;
			return locScale{scale, {aLod2, aLod3, aLod4}};
		};
		switch (aKind)
		{
		case PL3D_World::AUTOLOD_PROP:
			// A size equal to the threshold counts as small. ApplyAutoLod repeats this comparison
			// for its distance cap, so the two must stay in step.
			if (aSize > a.myPropsLargeThreshhold)
				return pick(a.myPropsLargeScale, a.myPropsLargeDetailScale, a.myPropsLargeWindowScale, a.myPropsLargeLod2Percent,
					a.myPropsLargeLod3Percent, a.myPropsLargeLod4Percent);
			return pick(a.myPropsSmallScale, a.myPropsSmallDetailScale, a.myPropsSmallWindowScale, a.myPropsSmallLod2Percent,
				a.myPropsSmallLod3Percent, a.myPropsSmallLod4Percent);
		case PL3D_World::AUTOLOD_UNIT:
		case PL3D_World::AUTOLOD_MAP_MODEL:
			return pick(a.myUnitScale, a.myUnitDetailScale, a.myUnitWindowScale, a.myUnitLod2Percent, a.myUnitLod3Percent,
				a.myUnitLod4Percent);
		case PL3D_World::AUTOLOD_INFANTRY:
			return pick(a.myInfantryScale, a.myInfantryDetailScale, a.myInfantryWindowScale, a.myInfantryLod2Percent,
				a.myInfantryLod3Percent, a.myInfantryLod4Percent);
		case PL3D_World::AUTOLOD_DEATH:
			return {aSize > a.myDeathLargeThreshold ? a.myDeathLargeScale : a.myDeathSmallScale, {other.myPercents[0],
				other.myPercents[1], other.myPercents[2]}};
		case PL3D_World::AUTOLOD_PROJECTILE:
			return {a.myProjectileScale, {other.myPercents[0], other.myPercents[1], other.myPercents[2]}};
		case PL3D_World::AUTOLOD_EXPLOSION:
			return {a.myExplosionScale, {other.myPercents[0], other.myPercents[1], other.myPercents[2]}};
		case PL3D_World::AUTOLOD_WRECK_PART:
			return {a.myWreckFxScale, {other.myPercents[0], other.myPercents[1], other.myPercents[2]}};
		case PL3D_World::AUTOLOD_SLOT_PART:
			return {a.mySlotRepScale, {other.myPercents[0], other.myPercents[1], other.myPercents[2]}};
		// Add-on props end up here, as does any kind without a case of its own.
		default:
			return {a.myAddonPropScale, {other.myPercents[0], other.myPercents[1], other.myPercents[2]}};
		}
	}

	// A mesh whose vertices the renderer kept (positions first) can be
	// measured.
	bool locMeasurable(const QR_Mesh* aMesh)
	{
		// Twelve bytes are the three floats read per vertex, and at least one level must exist
		// because the measuring indexes the last one.
		return aMesh && aMesh->myVertexData && aMesh->myVertexSize >= 12 && aMesh->myLodCount > 0;
	}
}

// Two results come out: the return value is the volume of this mesh's own box, while the box
// passed in is widened to include it, so that successive calls build the box of the whole object.
// A mesh spanning 2 by 3 by 4 returns 24; one that can't be measured returns -1 and leaves the box
// alone.
f32 PL3D_World::MeasureMeshVolume(const QR_Mesh* aMesh, f32 (&aBox)[3][2])
{
	if (!locMeasurable(aMesh))
		return -1.0f;
	// The box starts inside out so that the first vertex sets both ends. With no vertex in range
	// each extent stays -20000 and the product is negative, which callers treat as no volume.
	f32 own[3][2] = {{10000.0f, -10000.0f}, {10000.0f, -10000.0f}, {10000.0f, -10000.0f}};
	const QR_MeshLod& coarsest = aMesh->myLods[aMesh->myLodCount - 1];
	const u32 last = std::min(coarsest.myFirstVertex + coarsest.myVertexCount, aMesh->myVertexCount);
	for (u32 v = coarsest.myFirstVertex; v < last; ++v)
	{
		f32 position[3];
		// Copying the bytes avoids reading floats through a pointer that the vertex stride may
		// leave misaligned.
		std::memcpy(position, aMesh->myVertexData + size_t(v) * aMesh->myVertexSize, sizeof(position));
		for (s32 k = 0; k < 3; ++k)
		{
			own[k][0] = std::min(own[k][0], position[k]);
			own[k][1] = std::max(own[k][1], position[k]);
		}
	}
	for (s32 k = 0; k < 3; ++k)
	{
		aBox[k][0] = std::min(aBox[k][0], own[k][0]);
		aBox[k][1] = std::max(aBox[k][1], own[k][1]);
	}
	return (own[0][1] - own[0][0]) * (own[1][1] - own[1][0]) * (own[2][1] - own[2][0]);
}

// The results go into the template and its meshes, not into the instance. The first instance
// therefore decides for all later ones, including the kind used, until ourRecalculateLodFlag lets
// the work run again.
void PL3D_World::ApplyAutoLod(QR_TemplateObject* aTemplate, QR_MainObject* anInstance, f32 aParticleScale, s32 aKind,
	f32 aSizeFactor)
{
	(void)aParticleScale; // the instances' emitters carry no cull distance to set
	if (!aTemplate || !anInstance)
		return;
	if ((aTemplate->myFlags & QR_TEMPLATEFLAG_LOD_COMPUTED) && !PL3D_AutolodSettings::ourRecalculateLodFlag)
		return;
	const PL3D_AutolodSettings& a = PL3D_AutolodSettings::ourSettings;
	// The file's default size; the bounding radius where it gives none.
	const f32 defaultSize = aTemplate->myDefaultSize > 0.0f ? aTemplate->myDefaultSize : aTemplate->myBoundRadius;
	// The index runs through both the instance's bones and the array sized by the template, so the
	// smaller count bounds it.
	const u32 bones = std::min<u32>(aTemplate->myBoneCount, anInstance->myBoneCountAtBind);
	// 2. The object's size.
	std::vector<f32> volumes(aTemplate->myBoneCount, -1.0f);
	f32 size = 0.0f;
	if (a.myUseVolume)
	{
		f32 box[3][2] = {{10000.0f, -10000.0f}, {10000.0f, -10000.0f}, {10000.0f, -10000.0f}};
		bool measuredFlag = false;
		for (u32 b = 0; b < bones; ++b)
		{
			const QR_Mesh* mesh = anInstance->myBones[b].myMesh;
			if (!locMeasurable(mesh))
				continue;
			volumes[b] = MeasureMeshVolume(mesh, box);
			measuredFlag = true;
		}
		const f32 volume = (box[0][1] - box[0][0]) * (box[1][1] - box[1][0]) * (box[2][1] - box[2][0]);
		// The cube root turns the volume into an edge length: a box of 2 by 4 by 8 has volume 64
		// and size 4. If the measured meshes held no vertices the box is still inside out, its
		// volume is negative, and the default size is used.
		size = measuredFlag && volume >= 0.0f ? std::cbrt(volume) : defaultSize;
	}
	else
	{
		const f32* position = anInstance->myMatrix.m[3];
		for (u32 b = 0; b < bones; ++b)
		{
			const QR_Mesh* mesh = anInstance->myBones[b].myMesh;
			if (!mesh)
				continue;
			const f32* centre = anInstance->myBones[b].myMatrix.m[3];
			const f32 dx = centre[0] - position[0];
			const f32 dy = centre[1] - position[1];
			const f32 dz = centre[2] - position[2];
			// Without volumes, the size is the farthest reach of any mesh from the instance's
			// origin: a bone 3 units away with a mesh radius of 2 gives 5. It depends on the pose
			// the bones have at this moment.
			size = std::max(size, std::sqrt(dx * dx + dy * dy + dz * dz) + mesh->myRadius);
		}
	}
	// Reached with 0 when no mesh was found, or when the box is flat along an axis and so has no
	// volume.
	if (size <= 0.0f)
		size = defaultSize;
	aTemplate->myComputedSize = size;
	// 3. - 5. Each mesh entry's size, scale and distances.
	for (u32 b = 0; b < aTemplate->myBoneCount; ++b)
	{
		// This loop covers every template bone, even those the instance lacks. Their volumes are
		// still -1, so where a mesh's own size is wanted they fall back to its radius.
		QR_TemplateBone& entry = aTemplate->myBones[b];
		QR_Mesh* mesh = entry.myMesh;
		const u32 flags = mesh ? mesh->myFlags : 0;
		f32 meshSize = size;
		if (aKind == AUTOLOD_ADDON_PROP)
			meshSize = aSizeFactor;
		else if (aKind != AUTOLOD_WRECK_PART && aKind != AUTOLOD_SLOT_PART && mesh && !(flags & (locKeepObjectSize | locDetailMesh)))
			meshSize = a.myUseVolume && volumes[b] > 0.0f ? std::cbrt(volumes[b]) : mesh->myRadius;
		const locScale category = locCategory(aKind, size, flags);
		// Squared distance: scale 10 and mesh size 3 give 900, and the draw limit of 1260 below
		// corresponds to about 35.5 units. Entries without a mesh receive a limit too, from the
		// size chosen above.
		const f32 base = category.myScale * meshSize * category.myScale * meshSize;
		entry.myDrawDistanceLimit = 1.4f * base;
		if (!mesh)
			continue;
		SetLodDistances(mesh, category.myPercents, base);
		const bool detailOrWindowFlag = (flags & (locDetailMesh | locWindowMesh)) != 0;
		if (aKind == AUTOLOD_PROP && size > a.myPropsLargeThreshhold)
		{
			// The setting is a plain distance and is squared to match the level distances: 200
			// becomes 40000.
			const f32 cap = a.myPropsMaxLod4Distance * a.myPropsMaxLod4Distance;
			for (u32 l = 0; l < mesh->myLodCount; ++l)
				mesh->myLods[l].myDistance = std::min(mesh->myLods[l].myDistance, cap);
			if (!detailOrWindowFlag)
				entry.myDrawDistanceLimit = locNoFade;
		}
		if ((aKind == AUTOLOD_UNIT || aKind == AUTOLOD_MAP_MODEL) && (flags & locNeverFade))
			entry.myDrawDistanceLimit = locNoFade;
		// On map models plain meshes are never limited, flagged or not. Detail and window meshes
		// keep their computed limit unless the never-fade flag lifted it above.
		if (aKind == AUTOLOD_MAP_MODEL && !detailOrWindowFlag)
			entry.myDrawDistanceLimit = locNoFade;
	}
	aTemplate->myFlags |= QR_TEMPLATEFLAG_LOD_COMPUTED;
}

// Templates flagged as bringing their own distances are left untouched, and a null instance or one
// without a template is ignored.
void PL3D_World::ApplyInstanceAutoLod(QR_MainObject* anInstance, f32 aParticleScale, s32 aKind, f32 aSizeFactor)
{
	QR_TemplateObject* model = anInstance ? anInstance->myTemplate : nullptr;
	if (model && !(model->myFlags & QR_TEMPLATEFLAG_OWN_LOD_DISTANCES))
		ApplyAutoLod(model, anInstance, aParticleScale, aKind, aSizeFactor);
}

// Templates that are already computed change only while ourRecalculateLodFlag is set, which this
// method does not do itself. With it set, a template used in several lists is computed again for
// each rep, and the last kind applied stays.
void PL3D_World::RecalculateAutoLod()
{
	const PL3D_AutolodSettings& a = PL3D_AutolodSettings::ourSettings;
	auto apply = [](PL3D_Rep* aRep, f32 aScale, s32 aKind) {
		if (aRep)
			ApplyInstanceAutoLod(aRep->myModel, aScale, aKind, 1.0f);
	};
	// 1. Units (infantry by class).
	for (s32 k = 0; k < myUnitReps.Count(); ++k)
		apply(myUnitReps[k], a.myUnitParticleScale, myUnitReps[k] && myUnitReps[k]->myClass == 6 ? AUTOLOD_INFANTRY : AUTOLOD_UNIT);
	// 2. The props of every cell, then the props kept beside the cells.
	for (s32 cell = 0; myCells && cell < myCellCountX * myCellCountZ; ++cell)
	{
		for (s32 k = 0; k < myCells[cell].myReps.Count(); ++k)
			apply(myCells[cell].myReps[k], a.myPropsParticleScale, AUTOLOD_PROP);
	}
	for (s32 k = 0; k < myPropReps.Count(); ++k)
		apply(myPropReps[k], a.myPropsParticleScale, AUTOLOD_PROP);
	// 3.
	for (s32 k = 0; k < myExplosionReps.Count(); ++k)
		apply(myExplosionReps[k], a.myExplosionParticleScale, AUTOLOD_EXPLOSION);
	for (s32 k = 0; k < myProjectileReps.Count(); ++k)
		apply(myProjectileReps[k], a.myProjectileParticleScale, AUTOLOD_PROJECTILE);
	// Death objects hold their model directly rather than through a rep, so they bypass the helper
	// above.
	for (s32 k = 0; k < myDeathObjects.Count(); ++k)
	{
		if (myDeathObjects[k])
			ApplyInstanceAutoLod(myDeathObjects[k]->myModel, a.myDeathParticleScale, AUTOLOD_DEATH, 1.0f);
	}
	for (s32 k = 0; k < myModelReps.Count(); ++k)
		apply(myModelReps[k], a.myUnitParticleScale, AUTOLOD_UNIT);
	// 4. The wires' distance and the landscape's distance scale.
	ourGlobals.myWireDistance = a.myPropsWiresScale;
	if (myMapRenderer)
		myMapRenderer->SetDistanceScale(a.myLandscapeScale);
}
