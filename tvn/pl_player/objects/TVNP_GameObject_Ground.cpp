/*
 * Builds the ground's cell maps from up to three image files and answers material and tint lookups
 * by world position. Init loads colours first, then materials, then the tint; the first image that
 * loads fixes the map size, and a later one of another size is left out. Each cell packs a
 * material index above a 24-bit colour, so the loaders mask their own bits and keep the others.
 * Lookups scale world x and z to cells and read the tint map, which carries the same indices as
 * the primary map. The current-ground pointer lets the unit tracks' hook, which captures nothing,
 * reach the living ground.
 */
#include "TVNP_GameObject_Ground.h"

#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QC_Image.h"
#include "QC_ImageFactory.h"
#include "TVNO_CollisionObject_Heightfield.h"
#include "TV3D_UnitTracks.h"

#include <algorithm>
#include <strings.h>

namespace
{
	constexpr u32 locWhite = 0x00FFFFFFu;
	constexpr u32 locColourBits = 0x00FFFFFFu;

	// A pixel's first three bytes as a cell colour.
	u32 locColour(const u8* aPixel)
	{
		return (u32(aPixel[0]) << 16) | (u32(aPixel[1]) << 8) | u32(aPixel[2]);
	}

	QC_Image* locLoad(const char* aFile, s32 aBitsPerPixel)
	{
		return aFile && aFile[0] ? QC_ImageFactory::LoadImage(aFile, aBitsPerPixel, -1, -1) : nullptr;
	}
}

// The grid size is kept because PrivSetUpMaps needs it later to turn world units into cells.
TVNP_GameObject_Ground::TVNP_GameObject_Ground(TVNO_CollisionObject_Heightfield* aField, s32 aGridWidth, s32 aGridHeight)
	: TVNP_GameObject_Static(aField)
	, myGridWidth(aGridWidth)
	, myGridHeight(aGridHeight)
{
	(void)myMaterials.Init(8, 8);
	ourCurrent = this;
	// The unit tracks read their mud from the ground's material under them.
	TV3D_UnitTracks::ourMaterialAtHook = [](f32 anX, f32 aZ) { return ourCurrent ? ourCurrent->GetMaterialAt(anX, aZ) : 0u; };
}

// Clears the pointer and the hook only while this ground is still the current one, so a ground
// built later keeps its own registration.
TVNP_GameObject_Ground::~TVNP_GameObject_Ground()
{
	if (ourCurrent == this)
	{
		ourCurrent = nullptr;
		TV3D_UnitTracks::ourMaterialAtHook = nullptr;
	}
}

bool TVNP_GameObject_Ground::PrivSetUpMaps(s32 aWidth, s32 aHeight)
{
	// Maps that already exist are never resized; this call then just reports whether the new image
	// fits them cell for cell.
	if (!myPrimary.empty())
		return aWidth == myWidth && aHeight == myHeight;
	if (aWidth <= 0 || aHeight <= 0)
		return false;
	myWidth = aWidth;
	myHeight = aHeight;
	// Cells per world unit; a grid of one sample or none covers nothing.
	const f32 extentX = f32(myGridWidth - 1) * 3.0f;
	const f32 extentZ = f32(myGridHeight - 1) * 3.0f;
	// Example: 513 samples span 512 * 3 = 1536 units, so a map 1024 cells wide gets 1024 / 1536,
	// about 0.667 cells per unit.
	myScaleX = extentX > 0.0f ? f32(aWidth) / extentX : 0.0f;
	myScaleZ = extentZ > 0.0f ? f32(aHeight) / extentZ : 0.0f;
	// White with index 0 in the top byte, which is the GROUND_DEFAULT entry added below; that
	// entry has to be the first in the list.
	myPrimary.assign(size_t(aWidth) * size_t(aHeight), locWhite);
	(void)myMaterials.SetSize(0);
	(void)myMaterials.Add(QC_HashString("GROUND_DEFAULT"));
	return true;
}

bool TVNP_GameObject_Ground::PrivLoadColours(const char* aFile)
{
	QC_Image* image = locLoad(aFile, 24);
	bool setFlag = false;
	if (image && PrivSetUpMaps(image->myWidth, image->myHeight))
	{
		// The size check above makes k a valid pixel index; three bytes per pixel follow from the
		// 24 bits asked for.
		for (size_t k = 0; k < myPrimary.size(); ++k)
			myPrimary[k] = (myPrimary[k] & ~locColourBits) | locColour(image->myData + k * 3);
		setFlag = true;
	}
	QC_Image::Delete(image);
	return setFlag;
}

bool TVNP_GameObject_Ground::PrivLoadMaterials(const char* aFile)
{
	QC_Image* image = locLoad(aFile, 32);
	bool setFlag = false;
	if (image && PrivSetUpMaps(image->myWidth, image->myHeight))
	{
		bool fullFlag = false;
		for (size_t k = 0; k < myPrimary.size(); ++k)
		{
			// The pixel's bytes in order form the material id, as the map
			// reads the same file.
			const u8* p = image->myData + k * 4;
			// Bytes 12 34 56 78 (hex) give the id 0x12345678, whatever the machine's byte order.
			const u32 id = (u32(p[0]) << 24) | (u32(p[1]) << 16) | (u32(p[2]) << 8) | u32(p[3]);
			// Searching before adding lets ids already listed keep their index even when the list
			// is full.
			const u32* found = std::find(myMaterials.begin(), myMaterials.end(), id);
			s32 index = found != myMaterials.end() ? s32(found - myMaterials.begin()) : -1;
			if (index < 0 && myMaterials.Count() < ourMaxMaterials)
				index = myMaterials.AddUnique(id);
			if (index < 0)
			{
				fullFlag = true;
				// The list ends at index 254, so 255 marks a cell without a listed material;
				// GetMaterialAt answers 0 for it.
				index = 255;
			}
			myPrimary[k] = (myPrimary[k] & locColourBits) | (u32(index) << 24);
		}
		if (fullFlag)
			QC_ERROR("Too many materials in %s", aFile);
		setFlag = true;
	}
	QC_Image::Delete(image);
	return setFlag;
}

// Has to run after the materials are loaded: it copies their indices into the tint map, starting
// from white. A file that is missing or of the wrong size leaves that white copy in place.
void TVNP_GameObject_Ground::PrivLoadTint(const char* aFile)
{
	myTint.resize(myPrimary.size());
	for (size_t k = 0; k < myPrimary.size(); ++k)
		myTint[k] = (myPrimary[k] & ~locColourBits) | locWhite;
	QC_Image* image = locLoad(aFile, 24);
	if (!image)
		return;
	if (image->myWidth == myWidth && image->myHeight == myHeight)
	{
		for (size_t k = 0; k < myTint.size(); ++k)
			myTint[k] = (myTint[k] & ~locColourBits) | locColour(image->myData + k * 3);
	}
	else
		QC_ERROR("%s has incorrect size", aFile);
	QC_Image::Delete(image);
}

bool TVNP_GameObject_Ground::Init(const char* aColourMapFile, const char* aMaterialMapFile, const char* aTintMapFile)
{
	myPrimary.clear();
	myTint.clear();
	(void)myMaterials.SetSize(0);
	const bool coloursFlag = PrivLoadColours(aColourMapFile);
	const bool materialsFlag = PrivLoadMaterials(aMaterialMapFile);
	if (!coloursFlag && !materialsFlag)
		(void)PrivSetUpMaps(ourDefaultSide, ourDefaultSide);
	// Names compared only when both exist; otherwise the tint is a map of
	// its own.
	const bool sharedFlag = aColourMapFile && aTintMapFile && strcasecmp(aColourMapFile, aTintMapFile) == 0;
	// With one file for both, myTint stays empty and PrivTintMap falls back to the primary map. A
	// null tint name still makes a separate, white tint map.
	if (!sharedFlag)
		PrivLoadTint(aTintMapFile);
	return true;
}

u32 TVNP_GameObject_Ground::GetMaterialAt(f32 anX, f32 aZ, u32* aColour) const
{
	if (myPrimary.empty())
		return 0;
	// Truncated toward zero, then clamped onto the maps.
	const f32 fx = anX * myScaleX;
	const f32 fz = aZ * myScaleZ;
	// The range is checked before the conversion, so a huge value is never cast, and a NaN, the
	// one value unequal to itself, lands in cell 0. At 0.667 cells per unit and width 1024, x =
	// 301 gives cell 200, -5 gives 0 and 2000 gives 1023.
	const s32 x = fx <= 0.0f || fx != fx ? 0 : (fx >= f32(myWidth - 1) ? myWidth - 1 : s32(fx));
	const s32 z = fz <= 0.0f || fz != fz ? 0 : (fz >= f32(myHeight - 1) ? myHeight - 1 : s32(fz));
	const u32 cell = PrivTintMap()[size_t(x) + size_t(myWidth) * size_t(z)];
	if (aColour)
		*aColour = (cell & locColourBits) | 0xFF000000u;
	const s32 index = s32(cell >> 24);
	return index < myMaterials.Count() ? myMaterials[index] : 0;
}

bool TVNP_GameObject_Ground::IntersectRay(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal,
	u32& aMaterial, u32 aFlags) const
{
	// Compares the whole value, not a bit: combined with other flags it still lets the ground be
	// hit.
	if (aFlags == ourIgnoreGroundFlags)
		return false;
	return TVNP_GameObject_Static::IntersectRay(aStart, anEnd, aHit, aNormal, aMaterial, aFlags);
}

bool TVNP_GameObject_Ground::IsSegmentBlocked(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, u32 aFlags) const
{
	if (aFlags == ourIgnoreGroundFlags)
		return false;
	return TVNP_GameObject_Static::IsSegmentBlocked(aStart, anEnd, aFlags);
}
