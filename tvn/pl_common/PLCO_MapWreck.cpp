// The ground wrecks of the map: the heap a prop's ground model leaves on the
// terrain, as a deformation that raises the cells under the model to its
// surface, with a texture mask of the cells it covers.
#include "PLCO_Map.h"

#include "PLCO_ConsoleDefaults.h"
#include "PLCO_Directory.h"
#include "PLCO_MapOverlay.h"
#include "QC_Debug.h"
#include "QC_Image.h"
#include "QC_ImageFactory.h"
#include "QC_Str.h"
#include "QF_File.h"
#include "TVNO_GetYObject.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace
{
	// Texel of a cell the model does not raise; a raised cell adds up to 127.
	constexpr u8 locFlatTexel = 127;
	// A rise of this many world units or more gives the full texel.
	constexpr float locFullRise = 8.0f;
	constexpr float locLeastRise = 0.1f;
	constexpr float locSegmentTop = 1000.0f;
	constexpr s32 locBlockSize = 64;
	constexpr s32 locBlocksPerSide = 8;

	// The pass counts read are kept within 0 and this, so that the margin
	// (their sum) stays in range whatever a console sets.
	constexpr s32 locMostPasses = 255;

	s32 locTuning(const char* aName)
	{
		return std::clamp(PLCO_ConsoleDefaults::GetInt(aName), 0, locMostPasses);
	}

	bool locFinite(const QC_Vector3f& aPoint)
	{
		return std::isfinite(aPoint.x) && std::isfinite(aPoint.y) && std::isfinite(aPoint.z);
	}

	// A model name as a single file name: only letters, digits, '.', '_' and
	// '-' are kept, every other byte becomes '_', and no two dots follow each
	// other, so the name can neither leave its folder nor climb out of it.
	std::string locFileSafeName(const char* aName)
	{
		std::string safe;
		for (const char* c = aName; *c; ++c)
		{
			const char ch = *c;
			const bool keptFlag = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9')
				|| ch == '.' || ch == '_' || ch == '-';
			if (!keptFlag || (ch == '.' && !safe.empty() && safe.back() == '.'))
				safe += '_';
			else
				safe += ch;
		}
		return safe;
	}

	// Saves one image of a wreck into the "temp" folder of the user folder
	// (the working folder's "temp" when there is no user folder).
	void locSaveDebugImage(const std::string& aFileName, QC_Image* anImage)
	{
		QC_Str<char> folder;
		std::string path = PLCO_Directory::GetDocumentsPath(folder, "temp/") ? std::string(static_cast<const char*>(folder)) : std::string("temp/");
		path += aFileName;
		if (!QF_File::CreatePath(path.c_str()) || !QC_ImageFactory::Save(QC_ImageFactory::GetInstance(), path.c_str(), anImage, -1))
			QC_ERROR("PLCO_Map::GetGroundWreck: could not write %s", path.c_str());
	}

	void locMarkBlock(u8 (&aFlags)[64], s32 aX, s32 aZ)
	{
		const s32 column = std::clamp(aX / locBlockSize, 0, locBlocksPerSide - 1);
		const s32 row = std::clamp(aZ / locBlockSize, 0, locBlocksPerSide - 1);
		aFlags[column + locBlocksPerSide * row] = 1;
	}

	// The console's pass counts of the two filters of each image, and the
	// margin of cells they may spread a wreck by.
	struct WreckPasses
	{
		s32 myModelExpands = locTuning("Ground.ObjectWreckGetYModelExpands");
		s32 myModelBlurs = locTuning("Ground.ObjectWreckGetYModelBlurs");
		s32 myTextureExpands = locTuning("Ground.ObjectWreckTextureExpands");
		s32 myTextureBlurs = locTuning("Ground.ObjectWreckTextureBlurs");

		s32 GetMargin() const { return myModelExpands + myModelBlurs + myTextureExpands + myTextureBlurs + 1; }
	};

	// A rectangle of cells: first column and row, and its size.
	struct CellBox
	{
		s32 myX;
		s32 myZ;
		s32 myWidth;
		s32 myHeight;
	};

	// The heights grid the model stands on.
	struct HeightGrid
	{
		const u16* myCells;
		s32 myWidth;
		s32 myHeight;
	};

	// Raises the texel of every cell of anArea (the image's size) that the
	// model stands above the ground by more than the least rise. aRisingOut
	// gets the bounding box of the raised cells in image coordinates; false
	// when no cell rises.
	bool locRaiseCells(QC_Image& aValues, const CellBox& anArea, const TVNO_GetYObject& anObject, const HeightGrid& aGround,
		CellBox& aRisingOut)
	{
		s32 low[2] = {anArea.myWidth, anArea.myHeight};
		s32 high[2] = {-1, -1};
		for (s32 i = 0; i < anArea.myHeight; ++i)
		{
			for (s32 j = 0; j < anArea.myWidth; ++j)
			{
				const float x = 3.0f * float(anArea.myX + j);
				const float z = 3.0f * float(anArea.myZ + i);
				QC_Vector3f hit;
				if (!anObject.IntersectSegment(QC_Vector3f(x, 0.0f, z), QC_Vector3f(x, locSegmentTop, z), hit))
					continue;
				const float ground = std::max(PLCO_Map::SampleHeightField(aGround.myCells, aGround.myWidth, aGround.myHeight, x, z), 0.0f);
				const float rise = hit.y - ground;
				if (!(rise > locLeastRise))
					continue;
				aValues.myData[j + i * anArea.myWidth] = u8(locFlatTexel + s32(127.0f * std::min(rise / locFullRise, 1.0f)));
				low[0] = std::min(low[0], j);
				low[1] = std::min(low[1], i);
				high[0] = std::max(high[0], j);
				high[1] = std::max(high[1], i);
			}
		}
		aRisingOut = {low[0], low[1], high[0] - low[0] + 1, high[1] - low[1] + 1};
		return high[0] >= 0;
	}

	// Spreads and softens the raised cells, then makes the texture mask (255
	// where a cell rose after spreading) and spreads and softens it. False
	// when a filter fails.
	bool locFilterImages(QC_Image& aValues, QC_Image& aMask, const WreckPasses& aPasses)
	{
		const s32 width = aValues.myWidth;
		const s32 height = aValues.myHeight;
		bool filteredFlag = (aPasses.myModelExpands == 0 || aValues.FillKeyedPixels(locFlatTexel, aPasses.myModelExpands))
			&& (aPasses.myModelBlurs == 0 || aValues.Blur(width, height, aPasses.myModelBlurs));
		for (s32 k = 0; k < aMask.mySize; ++k)
			aMask.myData[k] = aValues.myData[k] > locFlatTexel ? 255 : 0;
		return filteredFlag && (aPasses.myTextureExpands == 0 || aMask.FillKeyedPixels(0, aPasses.myTextureExpands))
			&& (aPasses.myTextureBlurs == 0 || aMask.Blur(width, height, aPasses.myTextureBlurs));
	}

	// The raised cells and the margin around them, within the image.
	CellBox locCropBox(const CellBox& aRising, s32 aMargin, s32 aWidth, s32 aHeight)
	{
		CellBox crop;
		crop.myX = std::max(aRising.myX - aMargin, 0);
		crop.myZ = std::max(aRising.myZ - aMargin, 0);
		crop.myWidth = std::min(aRising.myX + aRising.myWidth - 1 + aMargin, aWidth - 1) - crop.myX + 1;
		crop.myHeight = std::min(aRising.myZ + aRising.myHeight - 1 + aMargin, aHeight - 1) - crop.myZ + 1;
		return crop;
	}

	// Copies the cropped values (as signed changes around the flat texel) and
	// mask into the wreck.
	void locFillWreck(PLCO_MapOverlay& aWreck, const QC_Image& aValues, const QC_Image& aMask, const CellBox& aCrop)
	{
		s8* changes = aWreck.GetOwnChanges();
		aWreck.myTextureMask = new u8[size_t(aCrop.myWidth) * size_t(aCrop.myHeight)];
		for (s32 i = 0; i < aCrop.myHeight; ++i)
		{
			for (s32 j = 0; j < aCrop.myWidth; ++j)
			{
				const s32 from = (aCrop.myX + j) + (aCrop.myZ + i) * aValues.myWidth;
				changes[j + i * aCrop.myWidth] = s8(s32(aValues.myData[from]) - 128);
				aWreck.myTextureMask[j + i * aCrop.myWidth] = aMask.myData[from];
			}
		}
	}

	// Every block of the grid the wreck may change, with the margin around
	// each cell of anArea; cells of the grid's last row and column belong to
	// the last block.
	void locMarkChangedBlocks(PLCO_MapOverlay& aWreck, const CellBox& anArea, s32 aMargin, s32 aGridWidth, s32 aGridHeight)
	{
		for (s32 z = anArea.myZ; z < anArea.myZ + anArea.myHeight; ++z)
		{
			for (s32 x = anArea.myX; x < anArea.myX + anArea.myWidth; ++x)
			{
				locMarkBlock(aWreck.myChangedTiles, x, z);
				locMarkBlock(aWreck.myChangedTiles, std::min(x + aMargin, aGridWidth), z);
				locMarkBlock(aWreck.myChangedTiles, std::max(x - aMargin, 0), z);
				locMarkBlock(aWreck.myChangedTiles, x, std::min(z + aMargin, aGridHeight));
				locMarkBlock(aWreck.myChangedTiles, x, std::max(z - aMargin, 0));
			}
		}
	}
}

PLCO_MapOverlay* PLCO_Map::GetGroundWreck(const QC_Vector3f& aPosition, const TVNO_GetYObject& anObject, const char* aModelName)
{
	if (!aModelName || !aModelName[0])
	{
		QC_ERROR("PLCO_Map::GetGroundWreck: no model name");
		return nullptr;
	}
	if (!locFinite(aPosition) || !locFinite(anObject.GetWorldMin()) || !locFinite(anObject.GetWorldMax()))
	{
		QC_ERROR("PLCO_Map::GetGroundWreck: the place of %s is not a number", aModelName);
		return nullptr;
	}
	s32 cell[2];
	WorldToCell(aPosition, cell);
	char suffix[64];
	std::snprintf(suffix, sizeof(suffix), "_pos(%d,%d)", cell[0], cell[1]);
	const std::string name = std::string(aModelName) + suffix;
	if (PLCO_MapOverlay* cached = PLCO_MapOverlay::FindCached(name.c_str()))
		return cached;

	// The cells under the model's box and the margin the filters may spread.
	const WreckPasses passes;
	const s32 margin = passes.GetMargin();
	s32 lowCell[2];
	s32 highCell[2];
	WorldToCell(anObject.GetWorldMin(), lowCell);
	WorldToCell(anObject.GetWorldMax(), highCell);
	CellBox area;
	area.myX = std::max(lowCell[0] - margin, 0);
	area.myZ = std::max(lowCell[1] - margin, 0);
	area.myWidth = std::min(highCell[0] + margin, myWidth) - area.myX;
	area.myHeight = std::min(highCell[1] + margin, myHeight) - area.myZ;
	if (area.myWidth <= 0 || area.myHeight <= 0)
		return nullptr;

	QC_Image* values = QC_Image::Create(8, area.myWidth, area.myHeight);
	if (!values)
	{
		QC_ERROR("PLCO_Map::GetGroundWreck: no image of %d x %d cells for %s", area.myWidth, area.myHeight, aModelName);
		return nullptr;
	}
	std::fill(values->myData, values->myData + values->mySize, locFlatTexel);
	CellBox rising;
	if (!locRaiseCells(*values, area, anObject, HeightGrid{myDeformedGrid, myWidth, myHeight}, rising))
	{
		QC_Image::Delete(values);
		return nullptr;
	}

	QC_Image* mask = QC_Image::Clone(values);
	if (!mask || !locFilterImages(*values, *mask, passes))
	{
		QC_ERROR("PLCO_Map::GetGroundWreck: could not filter the images of %s", aModelName);
		QC_Image::Delete(values);
		QC_Image::Delete(mask);
		return nullptr;
	}
	const CellBox crop = locCropBox(rising, margin, area.myWidth, area.myHeight);

	if (PLCO_ConsoleDefaults::GetFlag("Ground.ObjectWreckDebugWriteMapsToDisk"))
	{
		const std::string fileName = locFileSafeName(aModelName) + suffix;
		locSaveDebugImage(fileName + ".tga", values);
		locSaveDebugImage(fileName + "_tex.tga", mask);
	}

	PLCO_MapOverlay* wreck = nullptr;
	if (crop.myWidth > 1 || crop.myHeight > 1)
	{
		wreck = PLCO_MapOverlay::CreateCached(name.c_str(), PLCO_MapOverlay::KIND_GROUND_WRECK, crop.myWidth, crop.myHeight);
		wreck->myFirstColumn = area.myX + crop.myX;
		wreck->myFirstRow = area.myZ + crop.myZ;
		locFillWreck(*wreck, *values, *mask, crop);
		locMarkChangedBlocks(*wreck, area, margin, myWidth, myHeight);
	}
	QC_Image::Delete(values);
	QC_Image::Delete(mask);
	return wreck;
}
