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

	const s32 modelExpands = locTuning("Ground.ObjectWreckGetYModelExpands");
	const s32 modelBlurs = locTuning("Ground.ObjectWreckGetYModelBlurs");
	const s32 textureExpands = locTuning("Ground.ObjectWreckTextureExpands");
	const s32 textureBlurs = locTuning("Ground.ObjectWreckTextureBlurs");
	const s32 margin = modelExpands + modelBlurs + textureExpands + textureBlurs + 1;

	s32 lowCell[2];
	s32 highCell[2];
	WorldToCell(anObject.GetWorldMin(), lowCell);
	WorldToCell(anObject.GetWorldMax(), highCell);
	const s32 firstColumn = std::max(lowCell[0] - margin, 0);
	const s32 firstRow = std::max(lowCell[1] - margin, 0);
	const s32 width = std::min(highCell[0] + margin, myWidth) - firstColumn;
	const s32 height = std::min(highCell[1] + margin, myHeight) - firstRow;
	if (width <= 0 || height <= 0)
		return nullptr;

	QC_Image* values = QC_Image::Create(8, width, height);
	if (!values)
	{
		QC_ERROR("PLCO_Map::GetGroundWreck: no image of %d x %d cells for %s", width, height, aModelName);
		return nullptr;
	}
	std::fill(values->myData, values->myData + values->mySize, locFlatTexel);
	s32 risingLow[2] = {width, height};
	s32 risingHigh[2] = {-1, -1};
	for (s32 i = 0; i < height; ++i)
	{
		for (s32 j = 0; j < width; ++j)
		{
			const float x = 3.0f * float(firstColumn + j);
			const float z = 3.0f * float(firstRow + i);
			QC_Vector3f hit;
			if (!anObject.IntersectSegment(QC_Vector3f(x, 0.0f, z), QC_Vector3f(x, locSegmentTop, z), hit))
				continue;
			const float ground = std::max(SampleHeightField(myDeformedGrid, myWidth, myHeight, x, z), 0.0f);
			const float rise = hit.y - ground;
			if (!(rise > locLeastRise))
				continue;
			values->myData[j + i * width] = u8(locFlatTexel + s32(127.0f * std::min(rise / locFullRise, 1.0f)));
			risingLow[0] = std::min(risingLow[0], j);
			risingLow[1] = std::min(risingLow[1], i);
			risingHigh[0] = std::max(risingHigh[0], j);
			risingHigh[1] = std::max(risingHigh[1], i);
		}
	}
	if (risingHigh[0] < 0)
	{
		QC_Image::Delete(values);
		return nullptr;
	}

	QC_Image* mask = QC_Image::Clone(values);
	bool filteredFlag = mask != nullptr;
	if (filteredFlag)
	{
		filteredFlag = (modelExpands == 0 || values->FillKeyedPixels(locFlatTexel, modelExpands))
			&& (modelBlurs == 0 || values->Blur(width, height, modelBlurs));
		for (s32 k = 0; k < mask->mySize; ++k)
			mask->myData[k] = values->myData[k] > locFlatTexel ? 255 : 0;
		filteredFlag = filteredFlag && (textureExpands == 0 || mask->FillKeyedPixels(0, textureExpands))
			&& (textureBlurs == 0 || mask->Blur(width, height, textureBlurs));
	}
	if (!filteredFlag)
	{
		QC_ERROR("PLCO_Map::GetGroundWreck: could not filter the images of %s", aModelName);
		QC_Image::Delete(values);
		QC_Image::Delete(mask);
		return nullptr;
	}

	const s32 cropX = std::max(risingLow[0] - margin, 0);
	const s32 cropZ = std::max(risingLow[1] - margin, 0);
	const s32 cropWidth = std::min(risingHigh[0] + margin, width - 1) - cropX + 1;
	const s32 cropHeight = std::min(risingHigh[1] + margin, height - 1) - cropZ + 1;

	if (PLCO_ConsoleDefaults::GetFlag("Ground.ObjectWreckDebugWriteMapsToDisk"))
	{
		const std::string fileName = locFileSafeName(aModelName) + suffix;
		locSaveDebugImage(fileName + ".tga", values);
		locSaveDebugImage(fileName + "_tex.tga", mask);
	}

	PLCO_MapOverlay* wreck = nullptr;
	if (cropWidth > 1 || cropHeight > 1)
	{
		wreck = PLCO_MapOverlay::CreateCached(name.c_str(), PLCO_MapOverlay::KIND_GROUND_WRECK, cropWidth, cropHeight);
		wreck->myFirstColumn = firstColumn + cropX;
		wreck->myFirstRow = firstRow + cropZ;
		s8* changes = wreck->GetOwnChanges();
		wreck->myTextureMask = new u8[size_t(cropWidth) * size_t(cropHeight)];
		for (s32 i = 0; i < cropHeight; ++i)
		{
			for (s32 j = 0; j < cropWidth; ++j)
			{
				const s32 from = (cropX + j) + (cropZ + i) * width;
				changes[j + i * cropWidth] = s8(s32(values->myData[from]) - 128);
				wreck->myTextureMask[j + i * cropWidth] = mask->myData[from];
			}
		}
		// Every block of the grid the wreck may change, with the margin around
		// each cell; cells of the grid's last row and column belong to the last
		// block.
		for (s32 z = firstRow; z < firstRow + height; ++z)
		{
			for (s32 x = firstColumn; x < firstColumn + width; ++x)
			{
				locMarkBlock(wreck->myChangedTiles, x, z);
				locMarkBlock(wreck->myChangedTiles, std::min(x + margin, myWidth), z);
				locMarkBlock(wreck->myChangedTiles, std::max(x - margin, 0), z);
				locMarkBlock(wreck->myChangedTiles, x, std::min(z + margin, myHeight));
				locMarkBlock(wreck->myChangedTiles, x, std::max(z - margin, 0));
			}
		}
	}
	QC_Image::Delete(values);
	QC_Image::Delete(mask);
	return wreck;
}
