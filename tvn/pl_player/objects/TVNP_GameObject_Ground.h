// TVNP_GameObject_Ground: the terrain as a client world object, so that the
// object container can answer it as the thing a segment hit, with the
// ground material under a point (impacts play that material's effects) and
// a tint colour per ground cell. Its shape is the map's height field.
//
// Cell maps: width x height 32-bit words, row-major (x + width * z); bits
// 24..31 the cell's material index, bits 0..23 a colour (red 16..23, green
// 8..15, blue 0..7). The tint map is the primary map itself, or a separate
// copy whose colours come from the tint file. The material list maps index
// i to a material id (name hash); entry 0 is "GROUND_DEFAULT", at most 255
// entries.
//
// At most one ground lives at a time: it is the current ground from its
// construction to its destruction. Owned by the object container. Main
// thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "TVNP_GameObject_Static.h"

#include <vector>

class TVNO_CollisionObject_Heightfield;

class TVNP_GameObject_Ground : public TVNP_GameObject_Static
{
public:
	static constexpr s32 ourDefaultSide = 513;
	static constexpr s32 ourMaxMaterials = 255;

	// aField: the height field (held by reference); the height grid's size
	// in samples (3 world units each) sets the world's extent that the maps
	// cover. Maps and material list empty.
	TVNP_GameObject_Ground(TVNO_CollisionObject_Heightfield* aField, s32 aGridWidth, s32 aGridHeight);
	~TVNP_GameObject_Ground() override;

	static TVNP_GameObject_Ground* GetCurrent() { return ourCurrent; }

	// Loads the colour map (24-bit image), the material map (one 32-bit
	// material id per pixel) and the tint map; names may be null. Files that
	// do not load are skipped; without a colour and a material map the maps
	// are 513 x 513 of the default material in white. Always true.
	bool Init(const char* aColourMapFile, const char* aMaterialMapFile, const char* aTintMapFile);
	// The material id under world (x, z), clamped onto the maps, and, with
	// aColour, the cell's tint with alpha 0xff. 0 when there are no maps or
	// the cell's index lies beyond the list.
	u32 GetMaterialAt(f32 anX, f32 aZ, u32* aColour = nullptr) const;

	const char* GetClassName() const override { return "TVNP_GameObject_Ground"; }
	const char* GetMaterialName() const override { return "Ground"; }
	// The flags value 16 never hits the ground.
	bool IntersectRay(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal, u32& aMaterial,
		u32 aFlags) const override;
	bool IsSegmentBlocked(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, u32 aFlags) const override;

	s32 GetMapWidth() const { return myWidth; }
	s32 GetMapHeight() const { return myHeight; }
	const QC_GrowingArray<u32>& GetMaterials() const { return myMaterials; }
	bool HasSeparateTintMap() const { return !myTint.empty(); }

private:
	// Sets the maps up for w x h, or checks that they have that size.
	bool PrivSetUpMaps(s32 aWidth, s32 aHeight);
	bool PrivLoadColours(const char* aFile);
	bool PrivLoadMaterials(const char* aFile);
	void PrivLoadTint(const char* aFile);
	const u32* PrivTintMap() const { return myTint.empty() ? myPrimary.data() : myTint.data(); }

	std::vector<u32> myPrimary;
	std::vector<u32> myTint; // empty: the primary map is the tint map
	s32 myWidth = 0;
	s32 myHeight = 0;
	f32 myScaleX = 0.0f;
	f32 myScaleZ = 0.0f;
	s32 myGridWidth;
	s32 myGridHeight;
	QC_GrowingArray<u32> myMaterials;

	static inline TVNP_GameObject_Ground* ourCurrent = nullptr;
};
