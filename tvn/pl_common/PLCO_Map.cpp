/*
 * Loads the ground of one mission and answers height, segment, cell and hit effect queries on it.
 * Create runs PrivInit, whose steps build on each other: the height grid fixes the size that later
 * tables must match, and explosion brushes are loaded before the hit effects that store indexes
 * into them. A thread-local pointer with a reference count decides how long the map lives. Height
 * queries start from a 16-bit grid and let ground objects and water raise the answer. Ground
 * objects are kept both in a list and in an area grid, and the two are changed together under the
 * change lock.
 */
#include "PLCO_Map.h"

#include "Ice.h"
#include "PLCO_MapOverlay.h"
#include "PLCO_MissionInfo.h"
#include "QC_Ascii.h"
#include "QC_ByteReader.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QC_Image.h"
#include "QC_ImageFactory.h"
#include "QF_File.h"
#include "TVNO_CollisionObject_Heightfield.h"
#include "TVNO_GetYObject.h"

#include <algorithm>
#include <mutex>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
	// The calling thread's map.
	thread_local PLCO_Map* locMap = nullptr;

	constexpr s32 locRawSide = 513;
	constexpr float locObjectGridMin = -1000.0f;
	constexpr float locObjectGridMax = 3000.0f;
	// Used only when the light has no myOverbrightFactor member; a factor of 0 in the data is kept
	// as 0.
	constexpr float locOverbrightDefault = 0.75f;
	constexpr float locDegrees = 3.14159265f / 180.0f;

	const char* locDefaultNormalsAtlas = "ground/explosionbrushes/explosion_atlas_normals.tga";
	const char* locDefaultHeightAtlas = "ground/explosionbrushes/explosion_atlas_gety.tga";
	const char* locDefaultAtlasText = "ground/explosionbrushes/explosion_atlas.txt";
	const char* locDefaultExplosionTypes = "ground/explosionbrushes/explosion_types.txt";

	const char* locText(const Ice* aNode, const char* aName, const char* aDefault)
	{
		// An absent member and an empty text are treated alike, so callers passing nullptr as the
		// default need only one test for "not given".
		const char* text = Ice::GetMemberValue(aNode, aName, Ice::FAIL_SILENT);
		return (text && text[0]) ? text : aDefault;
	}

	// A file name of the map data, or aDefault when it names none.
	const char* locName(const char* aName, const char* aDefault)
	{
		return (aName && aName[0]) ? aName : aDefault;
	}

	float locMapFloat(const Ice* aNode, const char* aName)
	{
		return Ice::GetValueFloat(Ice::GetMember(aNode, aName, Ice::FAIL_SILENT));
	}

	// Reads a whole file; false when it cannot be opened or read.
	bool locReadFile(const char* aName, std::vector<u8>& aBytes)
	{
		// Appends blocks of up to 16 KB until a read brings nothing more. What aBytes held before
		// is dropped only once the file is open.
		QF_File file;
		if (!file.Open(aName, QF_File::MODE_READ))
			return false;
		aBytes.clear();
		u8 block[16384];
		for (;;)
		{
			// The count goes in as the room in the block and comes back as the bytes read, so it
			// must be set again for each round.
			u32 count = sizeof(block);
			if (!file.ReadAvailable(block, count) || count == 0)
				break;
			aBytes.insert(aBytes.end(), block, block + count);
		}
		file.Close();
		return true;
	}

	// The texel of a 32-bit image as one value: A, R, G, B from high to low.
	u32 locTexel(const QC_Image* anImage, s32 anIndex)
	{
		// The first byte becomes the top one: bytes 1, 2, 3, 4 give 0x01020304. PrivLoadHitEffects
		// compares this value with name hashes, so changing the byte order would stop texels from
		// matching their materials.
		return QC_LoadU32BE(anImage->myData + size_t(anIndex) * 4);
	}
}

PLCO_Map::PLCO_Map() = default;

// Also runs on a map whose PrivInit failed half way, so it relies on the null defaults of the raw
// pointers and on lists that hold only finished entries.
PLCO_Map::~PLCO_Map()
{
	for (PLCO_MapOverlay* overlay : myAllOverlays)
		overlay->Release();
	for (TVNO_GetYObject* object : myGroundObjects)
	{
		// The object leaves the grid while it still exists; deleting it first would leave the grid
		// holding a dangling pointer during the removal.
		myObjectGrid.Remove(object);
		TVNO_GetYObject::DeleteInstance(object);
	}
	for (Brush& brush : myBrushes)
	{
		// Brush has no destructor and is copied by plain pointer, so the images of the brushes in
		// the list are freed here and nowhere else.
		QC_Image::Delete(brush.myHeights);
		QC_Image::Delete(brush.myNormals);
	}
	// The collision fields were built on the two grids, so they go before the arrays.
	delete myField;
	delete myDeformedField;
	delete[] myGrid;
	delete[] myDeformedGrid;
}

bool PLCO_Map::Create(const PLCO_MissionInfo& aMission)
{
	// With a map already current on this thread, aMission is not looked at: the caller shares the
	// existing map, even if it was made for another mission.
	if (locMap)
	{
		++locMap->myReferenceCount;
		return true;
	}
	PLCO_Map* map = new PLCO_Map();
	// The new map becomes current only after PrivInit succeeds. While PrivInit runs, GetInstance
	// still answers null, so code called from it cannot reach the map that way.
	if (!map->PrivInit(aMission))
	{
		delete map;
		return false;
	}
	map->myReferenceCount = 1;
	locMap = map;
	return true;
}

// Acts on the calling thread's current map and does nothing without one. Each successful Create
// needs one Release, made while the same map is current.
void PLCO_Map::Release()
{
	if (!locMap || --locMap->myReferenceCount > 0)
		return;
	delete locMap;
	// Cleared so that the next Create on this thread builds a new map instead of counting up a
	// deleted one.
	locMap = nullptr;
}

PLCO_Map* PLCO_Map::GetInstance()
{
	return locMap;
}

// Reference counts stay as they are, so the caller has to keep the returned pointer and install it
// again later. Until then Create, Release and GetInstance on this thread work on aMap.
PLCO_Map* PLCO_Map::ExchangeCurrent(PLCO_Map* aMap)
{
	PLCO_Map* previous = locMap;
	locMap = aMap;
	return previous;
}

// Any failing step returns false at once and leaves what was already made to the destructor, which
// Create triggers by deleting the map.
bool PLCO_Map::PrivInit(const PLCO_MissionInfo& aMission)
{
	// The bounds are kept in cells; IsInsidePlayableArea multiplies them by 3 to compare with
	// world positions.
	myPlayableArea[0] = aMission.GetPlayfieldMinCellX();
	myPlayableArea[1] = aMission.GetPlayfieldMinCellZ();
	myPlayableArea[2] = aMission.GetPlayfieldMaxCellX();
	myPlayableArea[3] = aMission.GetPlayfieldMaxCellZ();
	if (!PrivSetEnvironment(aMission))
	{
		QC_ERROR("PLCO_Map::Init(): failed to set environment data");
		return false;
	}
	const char* heightFile = locName(aMission.GetHeightMapFile(), nullptr);
	if (!heightFile)
	{
		QC_ERROR("PLCO_Map::Init(): the mission names no myHeightMapFile");
		return false;
	}
	if (!LoadMapData(heightFile, myGrid, myWidth, myHeight))
		return false;
	// The world size counts one cell per sample, while the largest coordinate is the position of
	// the last sample: a width of 513 gives 1539 and 1536.
	myWorldSizeX = float(myWidth) * 3.0f;
	myWorldSizeZ = float(myHeight) * 3.0f;
	myLargestX = float(myWidth - 1) * 3.0f;
	myLargestZ = float(myHeight - 1) * 3.0f;
	myField = new TVNO_CollisionObject_Heightfield(myGrid, myWidth, myHeight, myLargestX, myLargestZ);
	if (!myObjectGrid.Init(locObjectGridMin, locObjectGridMin, locObjectGridMax, locObjectGridMax))
		return false;

	const char* deformedFile = locName(aMission.GetInvisibleHeightmapFile(), nullptr);
	if (deformedFile)
	{
		s32 width = 0;
		s32 height = 0;
		// Queries use myWidth and myHeight for both grids, so a deformable grid of another size
		// would be read with the wrong row length or past its end.
		if (!LoadMapData(deformedFile, myDeformedGrid, width, height) || width != myWidth || height != myHeight)
		{
			QC_ERROR("PLCO_Map::Init(): failed to load invisible heightmap");
			return false;
		}
	}
	else
	{
		myDeformedGrid = new u16[size_t(myWidth) * size_t(myHeight)];
		// The copy would take the ground objects' heights, but the props'
		// ground objects are made only in the next step: a new map has none
		// yet, so the copy is the base grid.
		std::memcpy(myDeformedGrid, myGrid, size_t(myWidth) * size_t(myHeight) * sizeof(u16));
	}
	myDeformedField = new TVNO_CollisionObject_Heightfield(myDeformedGrid, myWidth, myHeight, myLargestX, myLargestZ);
	// The order matters: PrivLoadHitEffects looks up crater images by name in myBrushes, so the
	// brushes must be there first. It also needs the grid size set above.
	if (!PrivAddHeightOverrides(aMission) || !PrivLoadExplosionBrushes(aMission) || !PrivLoadHitEffects(aMission))
		return false;
	PrivBuildWaterDistance();
	if (!PrivLoadRigidGround(aMission) || !PrivBuildTerrainMaps())
		return false;
	myOffsetMap.assign(size_t(myWidth) * size_t(myHeight), 0);
	return true;
}

// Prop instances (three layers): "myType" names the prop type. A type with
// "mySlotFile" whose first "myDeathEffects" entry names a "myGetYFile" leaves
// that ground wreck at the instance's place; otherwise a type with a
// "myGetYModel" stands on the ground as that model, placed by the instance's
// "myPosition" and "myHPB" (heading, pitch, bank in degrees).
bool PLCO_Map::PrivAddHeightOverrides(const PLCO_MissionInfo& aMission)
{
	for (s32 layer = 0; layer < PLCO_MissionInfo::NUM_PROP_LAYERS; ++layer)
	{
		const Ice* instances = aMission.GetPropInstances(layer);
		// The first instance that cannot be placed stops the whole load. Instances with neither a
		// wreck nor a model count as success.
		for (u32 k = 0; k < Ice::GetNumMembers(instances, true); ++k)
			if (!PrivAddHeightOverride(aMission, Ice::GetMemberAtIndex(instances, k)))
				return false;
	}
	return true;
}

bool PLCO_Map::PrivAddHeightOverride(const PLCO_MissionInfo& aMission, const Ice* anInstance)
{
	const char* typeName = locText(anInstance, "myType", "");
	// Types are looked up by the hash of the name, and an instance without a type name searches
	// with the hash of an empty text.
	const Ice* type = aMission.GetPropTypeByHash(QC_HashString(typeName));
	if (!type)
	{
		QC_ERROR("missing type information for %s", typeName);
		return false;
	}
	QC_Vector3f position;
	QC_Vector3f angles;
	Ice::GetPositionAndHPB(anInstance, position, angles);
	// The data gives degrees, while CreateInstanceFromAngles is handed radians.
	angles = angles * locDegrees;

	const char* slotFile = locText(type, "mySlotFile", nullptr);
	const Ice* deathEffects = Ice::GetMember(type, "myDeathEffects", Ice::FAIL_SILENT);
	// Only the first death effect is looked at, and only for types with a slot file. If it names a
	// wreck, the myGetYModel branch below is never reached.
	const char* wreckFile = slotFile ? locText(Ice::GetMemberAtIndex(deathEffects, 0), "myGetYFile", nullptr) : nullptr;
	if (wreckFile)
	{
		// This object only serves to shape the wreck. It is never added to the ground objects and
		// is deleted as soon as GetGroundWreck has read it.
		TVNO_GetYObject* object = TVNO_GetYObject::CreateInstanceFromAngles(angles.x, angles.y, angles.z, wreckFile, position);
		PLCO_MapOverlay* wreck = object ? GetGroundWreck(position, *object, wreckFile) : nullptr;
		TVNO_GetYObject::DeleteInstance(object);
		// Reached both when the model cannot be made and when GetGroundWreck answers null; either
		// one fails the load.
		if (!wreck)
		{
			QC_ERROR("Couldn't create ground wreck object from GetYModel. (model: %s)", wreckFile);
			return false;
		}
		AddOverlay(wreck);
		// GetGroundWreck handed over one reference and the map's list keeps its own, so the local
		// one is dropped here to avoid a leak.
		wreck->Release();
		return true;
	}
	const char* model = locText(type, "myGetYModel", nullptr);
	if (!model)
		return true;
	TVNO_GetYObject* object = TVNO_GetYObject::CreateInstanceFromAngles(angles.x, angles.y, angles.z, model, position);
	if (!object)
	{
		QC_ERROR("error in script for myGetYModel (%s).", model);
		return false;
	}
	AddGroundObject(object);
	// The pair only borrows the object that AddGroundObject has just taken over.
	// RemoveGroundObject erases the pair as well, so no pair outlives its object's place in the
	// map.
	myPropGroundObjects.push_back({object, Ice::GetName(anInstance)});
	return true;
}

bool PLCO_Map::PrivSetEnvironment(const PLCO_MissionInfo& aMission)
{
	const Ice* environment = aMission.GetEnvironment();
	myWaterLevel = locMapFloat(environment, "myWaterLevel");
	// An infinite or NaN water level would spoil every height clamped to water, so it fails the
	// load.
	if (!std::isfinite(myWaterLevel))
		return false;
	const Ice* light = Ice::GetMember(environment, "myDirectionalLight", Ice::FAIL_SILENT);
	const float heading = locMapFloat(light, "myDirection");
	const float elevation = locMapFloat(light, "myElevation") * locDegrees;
	// Turns the heading by half a circle and wraps it into 0 to 360. fmod keeps the sign of its
	// input, so a heading of -270 gives -90 and needs the added 360 to become 270.
	float b = std::fmod(heading + 180.0f, 360.0f);
	if (b < 0.0f)
		b += 360.0f;
	b *= locDegrees;
	// Heading and elevation become a vector pointing the way the light travels, downwards for a
	// positive elevation. Heading 90 with elevation 30 makes b 270 degrees and the direction about
	// (0.866, -0.5, 0).
	QC_Vector3f direction(-std::cos(elevation) * std::sin(b), -std::sin(elevation), -std::cos(elevation) * std::cos(b));
	const float length = direction.Length();
	// Written as a negated comparison so that a NaN length, from angles that are not numbers, is
	// refused along with zero.
	if (!(length > 0.0f))
		return false;
	myLight.myDirection = direction * (1.0f / length);
	myLight.myRed = locMapFloat(light, "myColor.myR") / 255.0f;
	myLight.myGreen = locMapFloat(light, "myColor.myG") / 255.0f;
	myLight.myBlue = locMapFloat(light, "myColor.myB") / 255.0f;
	const Ice* overbright = Ice::GetMember(light, "myOverbrightFactor", Ice::FAIL_SILENT);
	myLight.myOverbrightFactor = overbright ? Ice::GetValueFloat(overbright) : locOverbrightDefault;
	return true;
}

// Height map files, by extension:
//   "raw": 513 x 513 u16 little-endian, row by row, each row stored from the
//          largest x down to x = 0 (mirrored on load)
//   "r32": 513 x 513 f32 little-endian, sample = trunc(value * 65,535)
//   "tga": an 8-bit grey image of any size, sample = value * 256
bool PLCO_Map::LoadMapData(const char* aFileName, u16*& aGrid, s32& aWidth, s32& aHeight)
{
	const char* extension = QF_File::GetExtension(aFileName);
	const size_t rawCount = size_t(locRawSide) * size_t(locRawSide);
	u16* grid = nullptr;
	s32 width = locRawSide;
	s32 height = locRawSide;
	if (!std::strcmp(extension, "raw") || !std::strcmp(extension, "r32"))
	{
		// The second character tells "r32" from "raw", the only two extensions that get here.
		const bool floatFlag = extension[1] == '3';
		std::vector<u8> bytes;
		// A file must hold at least 263,169 samples, which is 526,338 bytes for raw and 1,052,676
		// for r32. Bytes beyond that are ignored.
		if (!locReadFile(aFileName, bytes) || bytes.size() < rawCount * (floatFlag ? 4 : 2))
		{
			QC_ERROR("PLCO_Map::LoadMapData failed to load %s", aFileName);
			return false;
		}
		grid = new u16[rawCount];
		for (s32 j = 0; j < locRawSide; ++j)
			for (s32 i = 0; i < locRawSide; ++i)
			{
				const size_t at = size_t(j) * locRawSide + size_t(i);
				u16 sample;
				if (floatFlag)
				{
					const float value = QC_LoadF32LE(&bytes[at * 4]);
					const float scaled = value * 65535.0f;
					// Clamped before the cast, because converting a float outside the u16 range is
					// undefined. A value of 0.5 gives 32,767, anything from 1 up gives 65,535, and
					// negative values and NaN give 0.
					sample = scaled >= 65535.0f ? 65535 : (scaled > 0.0f ? u16(scaled) : 0);
					grid[at] = sample;
				}
				else
				{
					sample = QC_LoadU16LE(&bytes[at * 2]);
					// The first sample of a stored row lands in column 512 and the last in column
					// 0.
					grid[size_t(j) * locRawSide + size_t(locRawSide - 1 - i)] = sample;
				}
			}
	}
	else if (!std::strcmp(extension, "tga"))
	{
		// Unlike the raw formats, the image sets the grid's size. The brightest grey, 255, becomes
		// 65,280, which is 127.5 world units at 512 per unit.
		QC_Image* image = QC_ImageFactory::LoadImage(aFileName, 8, -1, -1);
		if (!image || image->myWidth < 1 || image->myHeight < 1)
		{
			QC_Image::Delete(image);
			QC_ERROR("PLCO_Map::LoadMapData failed to load %s", aFileName);
			return false;
		}
		width = image->myWidth;
		height = image->myHeight;
		grid = new u16[size_t(width) * size_t(height)];
		for (size_t k = 0; k < size_t(width) * size_t(height); ++k)
			grid[k] = u16(image->myData[k] * 256);
		QC_Image::Delete(image);
	}
	else
	{
		QC_ERROR("PLCO_Map::LoadMapData only supports raw, r32 and tga: %s", aFileName);
		return false;
	}
	// The old grid is freed here, so aGrid must come in as null or as an array made with new[].
	delete[] aGrid;
	aGrid = grid;
	aWidth = width;
	aHeight = height;
	return true;
}

// Explosion atlas text (lower-cased before parsing):
//   atlassize: <columns> <rows>
//   "<name>" <x> <y> <width> <height>      (atlas cells; one line per brush)
bool PLCO_Map::PrivLoadExplosionBrushes(const PLCO_MissionInfo& aMission)
{
	const char* normalsFile = locName(aMission.GetExplosionBrushNormalAndAlphaLowres(), locDefaultNormalsAtlas);
	const char* heightFile = locName(aMission.GetExplosionBrushGetY(), locDefaultHeightAtlas);
	const char* atlasFile = locName(aMission.GetExplosionBrushAtlasUVs(), locDefaultAtlasText);
	myExplosionTypesFile = locName(aMission.GetExplosionBrushTypes(), locDefaultExplosionTypes);
	QC_Image* normals = QC_ImageFactory::LoadImage(normalsFile, 32, -1, -1);
	if (!normals)
	{
		QC_ERROR("MAPTEAM: Couldn't load explosion brush atlas myExplosionBrushNormalAndAlphaLowres file: \"%s\"!", normalsFile);
		return false;
	}
	QC_Image* heights = QC_ImageFactory::LoadImage(heightFile, 8, -1, -1);
	bool okFlag = true;
	std::vector<u8> text;
	// Both images are cut with the same pixel rectangles, so they must have equal sizes. The
	// checks run as one chain and only the first failure is logged.
	if (!heights)
	{
		QC_ERROR("MAPTEAM: Couldn't load explosion brush atlas myExplosionBrushGetY file: \"%s\"!", heightFile);
		okFlag = false;
	}
	else if (heights->myWidth != normals->myWidth || heights->myHeight != normals->myHeight)
	{
		QC_ERROR("MAPTEAM: Explosion brush atlas for normals and gety doesn't match (myExplosionBrushGetY and myExplosionBrushNormalAndAlphaLowres) files: '%s' and '%s'", heightFile, normalsFile);
		okFlag = false;
	}
	else if (!locReadFile(atlasFile, text))
	{
		QC_ERROR("MAPTEAM: Couldn't open atlas file '%s'", atlasFile);
		okFlag = false;
	}
	if (okFlag)
	{
		// Lower-casing lets the keyword match in any case. It also changes the brush names, which
		// is why PrivLoadHitEffects compares them without regard to case.
		std::string all(text.begin(), text.end());
		for (char& c : all)
			c = QC_LowerAscii(c);
		size_t start = 0;
		while (start < all.size())
		{
			// A last line without a line break ends at the end of the text, and the start then
			// moves past it and stops the loop.
			size_t end = all.find('\n', start);
			if (end == std::string::npos)
				end = all.size();
			const std::string line = all.substr(start, end - start);
			start = end + 1;
			s32 columns = 0;
			s32 rows = 0;
			char name[256];
			s32 x, y, w, h;
			// The size line has to come before the brush lines, since those are skipped while
			// either atlas dimension is not positive. A later size line applies to the brushes
			// after it.
			if (std::sscanf(line.c_str(), "atlassize: %d %d", &columns, &rows) == 2)
			{
				myAtlasColumns = columns;
				myAtlasRows = rows;
			}
			else if (std::sscanf(line.c_str(), "\"%255[^\"]\" %d %d %d %d", name, &x, &y, &w, &h) == 5)
			{
				if (myAtlasColumns <= 0 || myAtlasRows <= 0 || x < 0 || y < 0 || w <= 0 || h <= 0)
					continue;
				// Cells become pixels through the atlas size: with 8 columns and rows on a 512 x
				// 512 image a cell is 64 pixels, so "2 1 2 2" cuts 128 x 128 pixels starting at
				// (128, 64).
				const float cw = float(normals->myWidth) / float(myAtlasColumns);
				const float ch = float(normals->myHeight) / float(myAtlasRows);
				// Pixels far beyond any image are cut before truncation, which
				// is undefined past the s32 range; the crop cuts them further.
				auto pixel = [](s32 aCells, float aCellPixels) { return s32(std::min(float(aCells) * aCellPixels, 1.0e9f)); };
				const s32 px = pixel(x, cw);
				const s32 py = pixel(y, ch);
				const s32 pw = pixel(w, cw);
				const s32 ph = pixel(h, ch);
				Brush brush;
				brush.myName = name;
				brush.myAtlasCells[0] = x;
				brush.myAtlasCells[1] = y;
				brush.myAtlasCells[2] = w;
				brush.myAtlasCells[3] = h;
				brush.myHeights = QC_Image::Crop(heights, px, py, pw, ph);
				brush.myNormals = QC_Image::Crop(normals, px, py, pw, ph);
				// A brush that is not kept must free whichever of its crops was made, as nothing
				// else will. The line is skipped without failing the load.
				if (!brush.myHeights || !brush.myNormals || brush.myHeights->myWidth < 1 || brush.myHeights->myHeight < 1)
				{
					QC_Image::Delete(brush.myHeights);
					QC_Image::Delete(brush.myNormals);
					continue;
				}
				myBrushes.push_back(brush);
			}
		}
		if (myBrushes.empty())
		{
			QC_ERROR("MAPTEAM: Explosion brush missing, needs at least 1 on both server and client (map zadiv: myExplosionBrushGetY and myExplosionBrushNormalAndAlphaLowres)");
			okFlag = false;
		}
	}
	// The brushes keep their own crops, so the full atlases are released on success and failure
	// alike.
	QC_Image::Delete(normals);
	QC_Image::Delete(heights);
	return okFlag;
}

bool PLCO_Map::PrivLoadHitEffects(const PLCO_MissionInfo& aMission)
{
	const char* spawnFile = locName(aMission.GetHitEffectsSpawnFile(), nullptr);
	QC_Image* image = spawnFile ? QC_ImageFactory::LoadImage(spawnFile, 32, -1, -1) : nullptr;
	if (!image)
	{
		QC_ERROR("MAPTEAM: couldn't load the hit effect spawn map '%s'", spawnFile ? spawnFile : "");
		return false;
	}
	// Each texel describes the grid cell with the same index, so the image must have exactly the
	// size of the loaded height grid.
	if (image->myWidth != myWidth || image->myHeight != myHeight)
	{
		QC_Image::Delete(image);
		QC_ERROR("MAPTEAM: hiteffectspawnmap is not 513x513!");
		return false;
	}
	// Index 0 is the default ground. The other entries are texel values taken directly as material
	// hashes, in the order they first appear in the image.
	myMaterials.assign(1, QC_HashString("GROUND_DEFAULT"));
	myMaterialMap.assign(size_t(myWidth) * size_t(myHeight), 0);
	bool tooManyFlag = false;
	// The map, the texels and their count are read once: a byte store could
	// alias them, and re-reading them for every texel is most of the loop.
	u8* const materialMap = myMaterialMap.data();
	const s32 texels = myWidth * myHeight;
	u32 previousTexel = 0;
	u8 previousMaterial = 0;
	for (s32 k = 0; k < texels; ++k)
	{
		const u32 texel = locTexel(image, k);
		// Neighbouring texels mostly share their material: the previous
		// texel's answers without a search.
		if (k > 0 && texel == previousTexel)
		{
			materialMap[k] = previousMaterial;
			continue;
		}
		u8 material = 0; // the default material when the list has no room
		auto found = std::find(myMaterials.begin(), myMaterials.end(), texel);
		if (found != myMaterials.end())
			material = u8(found - myMaterials.begin());
		else if (s32(myMaterials.size()) < ourMaxMaterials)
		{
			material = u8(myMaterials.size());
			myMaterials.push_back(texel);
		}
		else
			tooManyFlag = true;
		materialMap[k] = material;
		previousTexel = texel;
		previousMaterial = material;
	}
	QC_Image::Delete(image);
	if (tooManyFlag)
		QC_ERROR("TOO MANY MATERIALS IN %s", spawnFile);

	const char* effectsFile = locName(aMission.GetMapText("myHitEffectsFile"), nullptr);
	Ice* root = effectsFile ? Ice::Create(effectsFile) : nullptr;
	if (!root)
	{
		QC_ERROR("MAPTEAM: couldn't load the hit effects file '%s'", effectsFile ? effectsFile : "");
		return false;
	}
	const Ice* list = Ice::GetMember(root, "myHitEffects", Ice::FAIL_SILENT);
	for (u32 e = 0; e < Ice::GetNumMembers(list, true); ++e)
	{
		const Ice* effectNode = Ice::GetMemberAtIndex(list, e);
		HitEffect effect;
		// The index is the place this effect is about to take in myHitEffects, so it must be noted
		// before the push below. If a name occurs twice, the later effect wins; without one the
		// index stays -1.
		effect.myName = locText(effectNode, "myName", "");
		if (effect.myName == "NUKE")
			myNukeHitEffect = s32(myHitEffects.size());
		else if (effect.myName == "NAPALM")
			myNapalmHitEffect = s32(myHitEffects.size());
		const Ice* entries = Ice::GetMember(effectNode, "myHitEffects", Ice::FAIL_SILENT);
		for (u32 n = 0; n < Ice::GetNumMembers(entries, true); ++n)
		{
			const Ice* entryNode = Ice::GetMemberAtIndex(entries, n);
			HitEffectEntry entry;
			entry.myMaterial = QC_HashString(locText(entryNode, "myMaterial", ""));
			entry.myMinRadius = locMapFloat(entryNode, "myCraterMinRadius");
			entry.myMaxRadius = locMapFloat(entryNode, "myCraterMaxRadius");
			const Ice* images = Ice::GetMember(entryNode, "myCraterImages", Ice::FAIL_SILENT);
			for (u32 m = 0; m < Ice::GetNumMembers(images, true); ++m)
			{
				const char* imageName = Ice::GetValue(Ice::GetMemberAtIndex(images, m));
				if (!imageName)
					continue;
				s32 found = -1;
				// The first brush with the name wins. An unknown name is logged and left out, and
				// an entry that ends up with no brush makes no crater.
				for (size_t b = 0; b < myBrushes.size() && found < 0; ++b)
					if (QC_EqualsNoCase(myBrushes[b].myName.c_str(), imageName))
						found = s32(b);
				if (found < 0)
					QC_ERROR("ARTTEAM: Hit effect: %s uses crater brush: %s, which doesn't exist in crater atlas!", effect.myName.c_str(), imageName);
				else
					entry.myBrushes.push_back(found);
			}
			effect.myEntries.push_back(entry);
		}
		myHitEffects.push_back(effect);
	}
	Ice::Delete(root);
	return true;
}

// Rigid ground image (half or full grid size): channel R / 2 is the per-cell
// rigidity at the image's size; channel G, reduced to 256 x 256 by the
// greatest of each 2 x 2 block when wider than 256, the coarse rigidity.
bool PLCO_Map::PrivLoadRigidGround(const PLCO_MissionInfo& aMission)
{
	myCoarseRigidity.assign(256 * 256, 0);
	const char* file = locName(aMission.GetRigidGroundFile(), nullptr);
	// A mission without this image is valid: all ground then has rigidity 0, held at 256 x 256.
	if (!file)
	{
		myRigidityWidth = 256;
		myRigidityHeight = 256;
		myRigidity.assign(256 * 256, 0);
		return true;
	}
	QC_Image* image = QC_ImageFactory::LoadImage(file, 32, -1, -1);
	if (!image || image->myWidth < 1 || image->myHeight < 1)
	{
		QC_Image::Delete(image);
		QC_ERROR("PLCO_Map::Init(): failed to load the rigid ground %s", file);
		return false;
	}
	myRigidityWidth = image->myWidth;
	myRigidityHeight = image->myHeight;
	myRigidity.assign(size_t(myRigidityWidth) * size_t(myRigidityHeight), 0);
	// A 513 wide image is halved, so columns 0 and 1 share coarse column 0, and column 512 would
	// map to 256. The bounds check below drops such overhang.
	const s32 step = image->myWidth > 256 ? 2 : 1;
	for (s32 y = 0; y < image->myHeight; ++y)
		for (s32 x = 0; x < image->myWidth; ++x)
		{
			const u8* p = image->myData + (size_t(x) + size_t(y) * size_t(image->myWidth)) * 4;
			// Halving brings the byte into 0 to 127, so it fits a signed 8-bit value as well.
			myRigidity[size_t(x) + size_t(y) * size_t(myRigidityWidth)] = u8(p[1] / 2);
			const s32 cx = x / step;
			const s32 cy = y / step;
			if (cx < 256 && cy < 256)
			{
				u8& coarse = myCoarseRigidity[size_t(cx) + size_t(cy) * 256];
				coarse = std::max(coarse, p[2]);
			}
		}
	QC_Image::Delete(image);
	return true;
}

float PLCO_Map::SampleHeightField(const u16* aGrid, s32 aWidth, s32 aHeight, float aX, float aZ)
{
	return TVNO_CollisionObject_Heightfield::SampleHeight(aGrid, aWidth, aHeight, aX, aZ, nullptr);
}

float PLCO_Map::SampleHeightFieldAndNormal(const u16* aGrid, s32 aWidth, s32 aHeight, float aX, float aZ, QC_Vector3f& aNormal)
{
	return TVNO_CollisionObject_Heightfield::SampleHeight(aGrid, aWidth, aHeight, aX, aZ, &aNormal);
}

float PLCO_Map::GetY(const u16* aGrid, float aX, float aZ, bool aClampToWaterFlag, bool anIncludeObjectsFlag) const
{
	float y = SampleHeightField(aGrid, myWidth, myHeight, aX, aZ);
	if (anIncludeObjectsFlag)
	{
		float objectY = 0.0f;
		// Without an object the height falls back to 0, which cannot raise the result, as unsigned
		// samples give no ground below 0.
		if (!GetObjectY(aX, aZ, objectY))
			objectY = 0.0f;
		// An object can only raise the answer: over ground at 10, a top at 14 gives 14, while one
		// at 6 leaves 10.
		y = std::max(y, objectY);
	}
	if (aClampToWaterFlag)
		y = std::max(y, myWaterLevel);
	return y;
}

float PLCO_Map::GetGroundY(float aX, float aZ, bool aClampToWaterFlag, bool anIncludeObjectsFlag) const
{
	// Reads the deformable grid, so craters and wrecks already applied show in the result.
	return GetY(myDeformedGrid, aX, aZ, aClampToWaterFlag, anIncludeObjectsFlag);
}

float PLCO_Map::GetYAndNormal(const u16* aGrid, float aX, float aZ, QC_Vector3f* aNormal, bool aClampToWaterFlag, bool anIncludeObjectsFlag) const
{
	// A null grid answers 0 and does not write aNormal.
	if (!aGrid)
		return 0.0f;
	if (!aNormal)
		return GetY(aGrid, aX, aZ, aClampToWaterFlag, anIncludeObjectsFlag);
	float y = SampleHeightFieldAndNormal(aGrid, myWidth, myHeight, aX, aZ, *aNormal);
	if (anIncludeObjectsFlag)
	{
		float objectY = 0.0f;
		QC_Vector3f objectNormal;
		// The normal always belongs to the surface that supplied the height, so it is replaced
		// only when the object is strictly higher than the ground.
		if (GetObjectY(aX, aZ, objectY, &objectNormal) && objectY > y)
		{
			y = objectY;
			*aNormal = objectNormal;
		}
	}
	// Under water the surface counts, so the height becomes the water level and the normal points
	// straight up.
	if (aClampToWaterFlag && y < myWaterLevel)
	{
		y = myWaterLevel;
		*aNormal = QC_Vector3f(0.0f, 1.0f, 0.0f);
	}
	return y;
}

float PLCO_Map::GetYWithWaterDepth(float aX, float aZ, float aDepth) const
{
	// Gives the height of something that may sink at most aDepth below the water. With water at 20
	// and a depth of 3, ground at 12 gives 17 and ground at 25 gives 25.
	return std::max(GetY(myDeformedGrid, aX, aZ, false, true), myWaterLevel - aDepth);
}

bool PLCO_Map::WorldToCell(const QC_Vector3f& aPosition, s32 aCell[2]) const
{
	const float third = 0.33333334f;
	const float fx = aPosition.x * third;
	const float fz = aPosition.z * third;
	// Truncation of values beyond s32 is undefined: clamp the floats first.
	// A coordinate that is not a number takes cell 0.
	aCell[0] = !(fx > 0.0f) ? 0 : (fx >= float(myWidth - 1) ? myWidth - 1 : s32(fx));
	// The cell is filled in even when the result is false: a z of 100 gives row 33, and a z of -5
	// gives row 0 together with false.
	aCell[1] = !(fz > 0.0f) ? 0 : (fz >= float(myHeight - 1) ? myHeight - 1 : s32(fz));
	return aPosition.x >= 0.0f && aPosition.x <= myLargestX && aPosition.z >= 0.0f && aPosition.z <= myLargestZ;
}

bool PLCO_Map::IsInsidePlayableArea(float aX, float aZ) const
{
	const float cell = 3.0f;
	return aX >= float(myPlayableArea[0]) * cell && aZ >= float(myPlayableArea[1]) * cell && aX <= float(myPlayableArea[2]) * cell &&
		aZ <= float(myPlayableArea[3]) * cell;
}

bool PLCO_Map::GetObjectY(float aX, float aZ, float& aHeight, QC_Vector3f* aNormal) const
{
	// Only the objects listed for this area of the grid are asked, so an object missing from
	// myObjectGrid is not found here even if it is in myGroundObjects.
	const TVNO_ObjectGrid::ObjectList* objects = myObjectGrid.GetCellObjects(aX, aZ);
	if (!objects)
		return false;
	bool foundFlag = false;
	const QC_Vector3f point(aX, 0.0f, aZ);
	for (s32 k = 0; k < objects->Count(); ++k)
	{
		const TVNO_GetYObject* object = (*objects)[k];
		float y = 0.0f;
		QC_Vector3f normal;
		const bool hitFlag = aNormal ? object->GetYAndNormal(point, y, normal) : object->GetY(point, y);
		// The found flag makes the first hit count whatever aHeight held on entry. Without any
		// hit, aHeight and aNormal keep their values.
		if (hitFlag && (!foundFlag || y > aHeight))
		{
			aHeight = y;
			if (aNormal)
				*aNormal = normal;
			foundFlag = true;
		}
	}
	return foundFlag;
}

bool PLCO_Map::IntersectSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, u32 aFlags, QC_Vector3f& aHit) const
{
	bool hitFlag = false;
	float best = 0.0f;
	// Keeps the point nearest the start, comparing squared lengths since only their order matters.
	// On a tie the surface tested first stays, and aHit is untouched until something is hit.
	auto consider = [&](const QC_Vector3f& aPoint) {
		const float distance = (aPoint - aStart).Length2();
		if (!hitFlag || distance < best)
		{
			best = distance;
			aHit = aPoint;
			hitFlag = true;
		}
	};
	QC_Vector3f point;
	if ((aFlags & INTERSECT_GROUND) && myField && myField->IntersectSegment(aStart, anEnd, point, nullptr))
		consider(point);
	if (aFlags & INTERSECT_DEFORMED_GROUND)
	{
		if (myDeformedField->IntersectSegment(aStart, anEnd, point, nullptr))
			consider(point);
	}
	if (aFlags & INTERSECT_OBJECTS)
	{
		// A list without a grow step would take no object.
		TVNO_ObjectGrid::ObjectList objects;
		(void)objects.Init(16, 16);
		// The grid only supplies candidates near the segment; each is then tested exactly, as
		// several may be hit and the nearest one counts.
		myObjectGrid.CollectAlongSegment(aStart, anEnd, objects);
		for (s32 k = 0; k < objects.Count(); ++k)
			if (objects[k]->IntersectSegment(aStart, anEnd, point))
				consider(point);
	}
	// Water is hit only from above. The strict comparisons also keep the divisor positive: from y
	// 30 to y 10 with water at 25, t is 5 / 20 = 0.25.
	if ((aFlags & INTERSECT_WATER) && aStart.y > myWaterLevel && anEnd.y < myWaterLevel)
	{
		const float t = (aStart.y - myWaterLevel) / (aStart.y - anEnd.y);
		consider(aStart + (anEnd - aStart) * t);
	}
	return hitFlag;
}

bool PLCO_Map::IntersectSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, bool anIncludeWaterFlag) const
{
	// Tests the base ground, not the deformed one, so craters do not affect the hit.
	return IntersectSegment(aStart, anEnd, INTERSECT_GROUND | INTERSECT_OBJECTS | (anIncludeWaterFlag ? INTERSECT_WATER : 0u), aHit);
}

void PLCO_Map::AddGroundObject(TVNO_GetYObject* anObject)
{
	if (!anObject || std::find(myGroundObjects.begin(), myGroundObjects.end(), anObject) != myGroundObjects.end())
		return;
	// The list and the area grid change under one exclusive lock, so a reader sharing it never
	// sees an object in only one of them.
	std::unique_lock<std::shared_mutex> lock(myChangeLock);
	myGroundObjects.push_back(anObject);
	myObjectGrid.Add(anObject);
}

// The object is forgotten, not deleted: afterwards the map no longer frees it and the caller has
// to. An object the map does not hold is ignored.
void PLCO_Map::RemoveGroundObject(TVNO_GetYObject* anObject)
{
	auto found = std::find(myGroundObjects.begin(), myGroundObjects.end(), anObject);
	if (found == myGroundObjects.end())
		return;
	std::unique_lock<std::shared_mutex> lock(myChangeLock);
	myGroundObjects.erase(found);
	myObjectGrid.Remove(anObject);
	myPropGroundObjects.erase(std::remove_if(myPropGroundObjects.begin(), myPropGroundObjects.end(),
								  [anObject](const PropGroundObject& aPair) { return aPair.myObject == anObject; }),
		myPropGroundObjects.end());
}

bool PLCO_Map::GetHitEffect(s32 aHitEffectIndex, const QC_Vector3f& aPosition, HitEffectResult& aResult) const
{
	if (aHitEffectIndex < 0 || aHitEffectIndex >= s32(myHitEffects.size()))
		return false;
	const HitEffect& effect = myHitEffects[size_t(aHitEffectIndex)];
	s32 cell[2];
	// Positions outside the grid make no crater, although WorldToCell would still supply a clamped
	// cell.
	if (effect.myEntries.empty() || !WorldToCell(aPosition, cell))
		return false;
	const u32 material = myMaterials[GetCellMaterial(cell[0], cell[1])];
	// The effect's first entry serves every material without an entry of its own, so the order in
	// the effects file matters.
	const HitEffectEntry* entry = &effect.myEntries[0];
	for (const HitEffectEntry& candidate : effect.myEntries)
		if (candidate.myMaterial == material)
		{
			entry = &candidate;
			break;
		}
	if (!entry->MakesCraters())
		return false;
	// Brush and radius vary with the cell instead of a random number, so the same place always
	// gives the same crater.
	const s32 spread = cell[0] + cell[1];
	aResult.myPosition = aPosition;
	aResult.myHitEffectIndex = aHitEffectIndex;
	aResult.myBrushIndex = entry->myBrushes[size_t(spread) % entry->myBrushes.size()];
	// The remainder of 11 gives steps from 0 to 1.0. Cell (100, 57) has spread 157 and remainder
	// 3, so radii 4 to 8 give 5.2, the outer radius is 7.8, and of three brushes number 1 is
	// taken.
	aResult.myRadius = entry->myMinRadius + float(spread % 11) * 0.1f * (entry->myMaxRadius - entry->myMinRadius);
	aResult.myOuterRadius = 1.5f * aResult.myRadius;
	return true;
}
