/*
 * Scatters small meshes over the height grid around the camera and draws them in batches that
 * share one surface. Create loads the types, meshes and 8-bit weight maps from a set file; in each
 * frame Collect then fills two fixed instance lists and Draw turns these into vertices. Nothing
 * placed is stored between frames: positions come from a random sequence seeded by the grid cell,
 * so the same ground grows the same props again. The ground must be set before weight maps are
 * added, because a map is accepted only at the grid's size. Darkening and craters thin the props
 * by lowering weights, which the next Collect reads.
 */
#include "AutoProp.h"

#include "Ice.h"
#include "PLCO_Map.h"
#include "PLCO_MissionInfo.h"
#include "QC_Image.h"
#include "QC_ImageFactory.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "QR_Camera.h"
#include "QR_Console.h"
#include "QR_Mesh.h"
#include "QR_Render.h"
#include "QR_Surface.h"
#include "QR_TemplateObject.h"
#include "QR_VertexFormat.h"
#include "QR_View.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace
{
	// Places within a cell as fractions of its 3 unit side: slot 6 is the centre, 1.5 units in on
	// both axes.
	const f32 locSnapPositions[AutoProp::SNAP_SLOTS][2] = {{0.15f, 0.15f}, {0.5f, 0.15f}, {0.85f, 0.15f},
		{0.33f, 0.33f}, {0.66f, 0.33f}, {0.15f, 0.5f}, {0.5f, 0.5f}, {0.85f, 0.5f}, {0.33f, 0.66f}, {0.66f, 0.66f},
		{0.15f, 0.85f}, {0.5f, 0.85f}, {0.85f, 0.85f}};
	// Each row names each slot once, and the second row is the first one reversed. The first row
	// starts with the centre and the four corners, so a thinly filled cell still looks spread out.
	const s32 locSnapOrders[2][AutoProp::SNAP_SLOTS] = {
		{6, 0, 2, 10, 12, 3, 8, 9, 4, 5, 7, 1, 11}, {11, 1, 7, 5, 4, 9, 8, 3, 12, 10, 2, 0, 6}};

	// The one format AddVariation accepts. Draw reads the position from the start of a vertex and
	// the UV at its offset; the normal is not carried over.
	const u32 locMeshFormat = QR_VERTEXFLAG_XYZ | QR_VERTEXFLAG_NORMAL | QR_VERTEXFLAG_UV1;
	// Half the diagonal of a 6 x 6 unit block, the root of 3 * 3 + 3 * 3; the distance tests
	// subtract it to get from a block's centre to its nearest point.
	const f32 locSqrt18 = 4.2426407f;

	// The layout written straight into the locked vertex buffer: 12 bytes of position, 4 of
	// colour, 8 of UV. Reordering the fields passes the size check below but breaks the drawing.
	struct locVertex
	{
		f32 myPosition[3];
		u32 myColor;
		f32 myUV[2];
	};
	static_assert(sizeof(locVertex) == AutoProp::VERTEX_SIZE, "an automatic prop vertex is 24 bytes");

	f32 locFadeClamp01(f32 aValue)
	{
		return aValue < 0.0f ? 0.0f : (aValue > 1.0f ? 1.0f : aValue);
	}

	// Row-vector 3 x 3 rotations.
	struct locRotation
	{
		f32 m[3][3];

		static locRotation Identity()
		{
			return {{{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}};
		}
		// Turns +z to (sin, 0, cos), so an angle from atan2(x, z) makes a model face along that
		// direction.
		static locRotation Heading(f32 anAngle)
		{
			const f32 c = std::cos(anAngle), s = std::sin(anAngle);
			return {{{c, 0.0f, -s}, {0.0f, 1.0f, 0.0f}, {s, 0.0f, c}}};
		}
		// A positive angle leans the up axis towards +z.
		static locRotation Tilt(f32 anAngle)
		{
			const f32 c = std::cos(anAngle), s = std::sin(anAngle);
			return {{{1.0f, 0.0f, 0.0f}, {0.0f, c, s}, {0.0f, -s, c}}};
		}
		// Tilts the up axis onto the ground normal: about z by the sine
		// -normal x, about x by the sine normal z.
		static locRotation Terrain(const f32 aNormal[3])
		{
			// The up axis ends as (normal x, cz * cx, cz * normal z): exact when the slope runs
			// along one axis, and close to the normal on gentle slopes. The clamp keeps a normal
			// slightly longer than one from giving a NaN.
			const f32 sz = -aNormal[0], cz = std::sqrt(std::max(0.0f, 1.0f - sz * sz));
			const f32 sx = aNormal[2], cx = std::sqrt(std::max(0.0f, 1.0f - sx * sx));
			const locRotation aroundZ = {{{cz, sz, 0.0f}, {-sz, cz, 0.0f}, {0.0f, 0.0f, 1.0f}}};
			const locRotation aroundX = {{{1.0f, 0.0f, 0.0f}, {0.0f, cx, sx}, {0.0f, -sx, cx}}};
			return aroundZ * aroundX;
		}
		// With row vectors the left factor acts first, so Tilt * Heading tilts in model space and
		// then turns.
		locRotation operator*(const locRotation& anOther) const
		{
			locRotation r;
			for (s32 i = 0; i < 3; ++i)
				for (s32 j = 0; j < 3; ++j)
					r.m[i][j] = m[i][0] * anOther.m[0][j] + m[i][1] * anOther.m[1][j] + m[i][2] * anOther.m[2][j];
			return r;
		}
	};

	// A float's bit pattern as an integer: the order of non-negative floats.
	s32 locBits(f32 aValue)
	{
		s32 bits;
		std::memcpy(&bits, &aValue, sizeof(bits));
		return bits;
	}
}

// The weights and counts of one 2 x 2 cell block while it is placed.
struct AutoProp::Block
{
	enum : s32
	{
		// Further types are ignored; as the list is sorted, those are the ones with the shortest
		// fade distance.
		MAX_TYPES = 64,
	};
	// The second index is the cell of the block: bit 0 is the column offset, bit 1 the row offset.
	f32 myWeights[MAX_TYPES][4];
	s32 myCounts[MAX_TYPES][4];
	// Counted per cell across the types, so that a second type goes on in the slot order where the
	// first stopped.
	s32 myPlaced[4];
};

AutoPropType::~AutoPropType()
{
	// Gives back the one reference per entry that AddVariation took.
	for (QR_Mesh* mesh : myMeshes)
		QR_Mesh::Release(mesh);
}

void AutoPropType::SetPropsPerTile(s32 aCount)
{
	// The limit depends on the distribution, which therefore has to be set first. A negative count
	// becomes 0.
	myPropsPerTile = u32(std::clamp(aCount, 0, myDistribution == SNAP ? 4 : 32));
}

void AutoPropType::SetFadeDistances(f32 aFadeDistance, f32 aFadeDistanceY, f32 aFadeInDistance)
{
	// The squares and inverses spare PrivColor roots and divisions for each prop. A vertical
	// distance that is missing, not positive or beyond the horizontal one falls back to the
	// horizontal: 40 with 0 gives 40, 40 with 20 keeps 20.
	myFadeDistance = aFadeDistance;
	myFadeDistanceSquared = aFadeDistance * aFadeDistance;
	myFadeDistanceY = (aFadeDistanceY > aFadeDistance || aFadeDistanceY <= 0.0f) ? aFadeDistance : aFadeDistanceY;
	myFadeInDistanceSquared = aFadeInDistance > 0.0f ? aFadeInDistance * aFadeInDistance : 0.0f;
	myInverseFadeDistanceSquared = myFadeDistanceSquared > 0.0f ? 1.0f / myFadeDistanceSquared : 0.0f;
	myInverseFadeDistanceYSquared = myFadeDistanceY > 0.0f ? 1.0f / (myFadeDistanceY * myFadeDistanceY) : 0.0f;
}

void AutoPropCreateData::Read(const Ice* aNode, AutoPropCreateData& aDataOut)
{
	// Starts from defaults, so a null node or a reused structure leaves no old entries behind.
	aDataOut = AutoPropCreateData();
	if (!aNode)
		return;
	// Two layouts are read: a node that holds a list along with its own file and set names, or a
	// node that is itself the list, with the names taken from the current mission.
	const Ice* list = Ice::GetMember(aNode, "myAutoPropTypeList", Ice::FAIL_SILENT);
	const PLCO_MissionInfo* mission = PLCO_MissionInfo::GetCurrent();
	const char* file = nullptr;
	const char* set = nullptr;
	if (list)
	{
		file = Ice::GetMemberValue(aNode, "myAutoPropFile", Ice::FAIL_SILENT);
		set = Ice::GetMemberValue(aNode, "myAutoPropSetName", Ice::FAIL_SILENT);
	}
	else
	{
		list = aNode;
		file = mission ? mission->GetAutoPropFile() : nullptr;
		set = mission ? mission->GetAutoPropSetName() : nullptr;
	}
	if (file && *file)
		aDataOut.myFileName = file;
	aDataOut.mySetName = set ? set : "";
	const u32 count = Ice::GetNumMembers(list, true);
	for (u32 i = 0; i < count && aDataOut.myEntryCount < MAX_ENTRIES; ++i)
	{
		const Ice* node = Ice::GetMemberAtIndex(list, i);
		const char* weightMap = Ice::GetMemberValue(node, "myWeightMap", Ice::FAIL_SILENT);
		// An entry without a weight map takes no place in the table, so MAX_ENTRIES limits the
		// accepted entries only.
		if (!weightMap || !*weightMap)
			continue;
		AutoPropCreateEntry& entry = aDataOut.myEntries[aDataOut.myEntryCount++];
		entry.myWeightMap = weightMap;
		const char* typeName = Ice::GetMemberValue(node, "myTypeName", Ice::FAIL_SILENT);
		// A missing name becomes a visible placeholder, which shows up in the error PrivReadTypes
		// logs when the set has no such type.
		entry.myTypeName = (typeName && *typeName) ? typeName : "ERROR_TYPE_NAME";
		const char* groundColor = Ice::GetMemberValue(node, "myUseGroundColorFlag", Ice::FAIL_SILENT);
		// On by default; only the text FALSE, in any case, turns it off.
		entry.myUseGroundColorFlag = !(groundColor && strcasecmp(groundColor, "FALSE") == 0);
		entry.myTint[0] = Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myColorTint.myR", node);
		entry.myTint[1] = Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myColorTint.myG", node);
		entry.myTint[2] = Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myColorTint.myB", node);
	}
}

const f32 (&AutoProp::GetSnapPositions())[SNAP_SLOTS][2]
{
	return locSnapPositions;
}

const s32 (&AutoProp::GetSnapOrders())[2][SNAP_SLOTS]
{
	return locSnapOrders;
}

bool AutoProp::StatisticsCommand(char* anArguments)
{
	// The answer overwrites the argument text, so the buffer must have room for TEXT_SIZE
	// characters.
	std::snprintf(anArguments, QR_Console::TEXT_SIZE, "AutoProps: rendered props: %d (verts: %d) MeshMem(%.1fmb) TexMem(%.2fmb)",
		ourStatistics.myProps, ourStatistics.myVertices, f64(ourStatistics.myMeshMemory) / 1048576.0,
		f64(ourStatistics.myTextureMemory) / 1048576.0);
	return true;
}

// The caller owns the result. A failed Init gives null, and the destructor then frees whatever had
// been loaded by that point.
AutoProp* AutoProp::Create(const AutoPropCreateData* aCreateData)
{
	AutoProp* autoProp = new AutoProp();
	if (!autoProp->Init(aCreateData))
	{
		delete autoProp;
		return nullptr;
	}
	return autoProp;
}

AutoProp::AutoProp()
{
	ourStatistics.myMeshMemory += s64(sizeof(AutoProp));
}

AutoProp::~AutoProp()
{
	// The surface, the types and the weight map images are owned here; the height grid is only
	// borrowed.
	delete mySurface;
	for (AutoPropType* type : myTypes)
		delete type;
	for (WeightMap& map : myWeightMaps)
		QC_Image::Delete(map.myImage);
	ourStatistics.myMeshMemory -= s64(sizeof(AutoProp));
}

void AutoProp::SetGround(const PLCO_Map* aMap)
{
	const s32 none[4] = {0, 0, 0, 0};
	if (aMap)
		SetGround(aMap->GetHeightMap(), aMap->GetWidth(), aMap->GetHeight(), aMap->GetWaterLevel(), aMap->GetPlayableArea());
	else
		SetGround(nullptr, 0, 0, 0.0f, none);
}

void AutoProp::SetGround(const u16* aHeights, s32 aWidth, s32 aHeight, f32 aWaterLevel, const s32 aPlayableArea[4])
{
	// Keeps the pointer without copying, so the heights must outlive their use here. Null gives a
	// grid of size zero, and Collect then places nothing.
	myHeights = aHeights;
	myGridWidth = aHeights ? aWidth : 0;
	myGridHeight = aHeights ? aHeight : 0;
	// World units between the first and last sample: 513 samples 3 units apart span 1536.
	myExtent[0] = f32(std::max(myGridWidth - 1, 0)) * 3.0f;
	myExtent[1] = f32(std::max(myGridHeight - 1, 0)) * 3.0f;
	myWaterLevel = aWaterLevel;
	std::memcpy(myPlayableArea, aPlayableArea, sizeof(myPlayableArea));
}

// The steps depend on their order: the ground gives the size that weight maps are checked against
// while the types are read, and the sort needs all the types. A missing set or an old format gives
// false, yet still passes the delete of the opened file at the end.
bool AutoProp::Init(const AutoPropCreateData* aCreateData)
{
	// 1.
	if (!aCreateData)
	{
		QC_ERROR("aCreateData == NULL");
		return false;
	}
	if (aCreateData->myFileName.empty())
	{
		QC_LOG("no autoprop file defined, ignoring...");
		return false;
	}
	Ice* file = Ice::Create(aCreateData->myFileName.c_str());
	if (!file)
	{
		QC_ERROR("failed to find autoprop TYPE SET file (%s)", aCreateData->myFileName.c_str());
		return false;
	}
	bool resultFlag = false;
	const Ice* set = Ice::GetMember(file, aCreateData->mySetName.c_str(), Ice::FAIL_SILENT);
	if (!set)
		QC_ERROR("failed get autoprop set (%s)", aCreateData->mySetName.c_str());
	else
	{
		// 2.
		SetGround(PLCO_Map::GetInstance());
		// 3.
		if (!Ice::GetMember(set, "myVersion", Ice::FAIL_SILENT) || !Ice::GetMember(set, "myAutoPropTypes", Ice::FAIL_SILENT))
			QC_ERROR("AutoProp::Init: OLD autoprop format, ignored!");
		else
		{
			const char* composite = Ice::GetMemberValue(set, "myCompositeTexture", Ice::FAIL_SILENT);
			myCompositeTexture = composite ? composite : "";
			// Drops the extension so that AddVariation can compare base names, whichever of the
			// two formats a mesh refers to.
			for (const char* extension : {".tga", ".dds"})
			{
				const size_t length = myCompositeTexture.size();
				if (length >= 4 && strcasecmp(myCompositeTexture.c_str() + length - 4, extension) == 0)
					myCompositeTexture.resize(length - 4);
			}
			if (Ice::GetMember(set, "myAlphaTestValue", Ice::FAIL_SILENT))
				myAlphaTestValue = Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myAlphaTestValue", set);
			// 4. and 5.
			resultFlag = PrivReadTypes(*aCreateData, Ice::GetMember(set, "myAutoPropTypes", Ice::FAIL_SILENT));
			// 6.
			mySeedMultiplier = 13;
			PrivSortTypes();
		}
	}
	Ice::Delete(file);
	return resultFlag;
}

bool AutoProp::PrivReadTypes(const AutoPropCreateData& aData, const Ice* aTypes)
{
	for (s32 e = 0; e < aData.myEntryCount && e < AutoPropCreateData::MAX_ENTRIES; ++e)
	{
		const AutoPropCreateEntry& entry = aData.myEntries[e];
		const Ice* type = Ice::GetMember(aTypes, entry.myTypeName.c_str(), Ice::FAIL_SILENT);
		if (!type)
		{
			QC_ERROR("AutoProp::Init(): AutoPropType (%s) not found in set file!", entry.myTypeName.c_str());
			// An unknown type costs only its own entry, whereas a sub type that fails to load
			// below makes the whole Init fail.
			continue;
		}
		if (entry.myWeightMap.empty())
			continue;
		const Ice* subTypes = Ice::GetMember(type, "mySubAutoPropTypes", Ice::FAIL_SILENT);
		const u32 count = Ice::GetNumMembers(subTypes, true);
		for (u32 i = 0; i < count; ++i)
		{
			if (!PrivReadSubType(entry, Ice::GetMemberAtIndex(subTypes, i)))
				return false;
		}
	}
	return true;
}

bool AutoProp::PrivReadSubType(const AutoPropCreateEntry& anEntry, const Ice* aSubType)
{
	AutoPropType* type = new AutoPropType();
	// Put in the list before it is filled, so that the destructor frees it if a later step fails.
	myTypes.push_back(type);
	type->myName = anEntry.myTypeName;
	// This is -1 when the map can't be used. PrivWeight reads that as weight 0, so the type stays
	// listed but places nothing.
	type->myWeightMapIndex = AddUniqueWeightmap(anEntry.myWeightMap.c_str());
	std::memcpy(type->myTint, anEntry.myTint, sizeof(type->myTint));
	type->myUseGroundColorFlag = anEntry.myUseGroundColorFlag;
	const char* distribution = Ice::GetMemberValue(aSubType, "myDistributionType", Ice::FAIL_SILENT);
	// EVEN unless the text is exactly SPREAD or SNAP. This must come before SetPropsPerTile, whose
	// limit depends on it.
	type->myDistribution = AutoPropType::EVEN;
	if (distribution && std::strcmp(distribution, "SPREAD") == 0)
		type->myDistribution = AutoPropType::SPREAD;
	else if (distribution && std::strcmp(distribution, "SNAP") == 0)
		type->myDistribution = AutoPropType::SNAP;
	type->SetPropsPerTile(Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myNumPropsOnTile", aSubType));
	const f32 fadeIn = Ice::GetMember(aSubType, "myFadeInDistance", Ice::FAIL_SILENT)
		? Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myFadeInDistance", aSubType)
		: 0.0f;
	type->SetFadeDistances(Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myFadeDistance", aSubType),
		Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myFadeDistanceInYDir", aSubType), fadeIn);
	const char* drawType = Ice::GetMemberValue(aSubType, "myDrawType", Ice::FAIL_SILENT);
	// A missing value and NORMAL both give 0; any other text gives 1, which makes the prop sway in
	// Draw.
	type->myDrawType = (!drawType || std::strcmp(drawType, "NORMAL") == 0) ? 0 : 1;
	if (Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myAlightToCameraHeading", aSubType) != 0)
		type->myAlignFlags |= AutoPropType::ALIGN_CAMERA_HEADING;
	if (Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myAlightToCameraPitch", aSubType) != 0)
		type->myAlignFlags |= AutoPropType::ALIGN_CAMERA_PITCH;
	if (Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myAlignToTerrainNormal", aSubType) != 0)
		type->myAlignFlags |= AutoPropType::ALIGN_TERRAIN;
	const char* surfaceType = Ice::GetMemberValue(aSubType, "mySurfaceType", Ice::FAIL_SILENT);
	type->myAlphaTestFlag = surfaceType && strcasecmp(surfaceType, "ALPHA_TEST") == 0;
	myLargestFadeDistance = std::max(myLargestFadeDistance, type->myFadeDistance);
	const Ice* files = Ice::GetMember(aSubType, "myVariationFiles", Ice::FAIL_SILENT);
	const u32 count = Ice::GetNumMembers(files, true);
	for (u32 i = 0; i < count; ++i)
	{
		// A variation is a file name, or a record naming it in "myFile".
		const Ice* file = Ice::GetMemberAtIndex(files, i);
		const char* name = Ice::GetMember(file, "myFile", Ice::FAIL_SILENT)
			? Ice::GetMemberValue(file, "myFile", Ice::FAIL_SILENT)
			: Ice::GetValue(file);
		if (!AddVariation(*type, name))
			return false;
	}
	return true;
}

bool AutoProp::AddVariation(AutoPropType& aType, const char* aModelFile)
{
	const char* name = aModelFile ? aModelFile : "";
	QR_TemplateObject* model = QR_TemplateObject::GetTemplate(name, QR_LOADFLAG_ALL);
	if (!model)
	{
		QC_ERROR("MAPTEAM: Autoprop: Failed to get model: %s.", name);
		return false;
	}
	// Only the mesh of the first bone is used; a model built from several bones shows just that
	// part.
	QR_Mesh* mesh = model->myBoneCount > 0 ? model->myBones[0].myMesh : nullptr;
	bool resultFlag = mesh != nullptr;
	if (!mesh)
		QC_ERROR("MAPTEAM: Autoprop: Failed to get model: %s.", name);
	if (resultFlag && mesh->myVertexFormat != locMeshFormat)
	{
		QC_ERROR("MAPTEAM: AutoProp (%s) Has wrong SURFACE or MESH (mesh->myVertexFormat != (QR_VERTEXFLAG_XYZ | "
				 "QR_VERTEXFLAG_NORMAL | QR_VERTEXFLAG_UV1))",
			name);
		resultFlag = false;
	}
	// A mesh larger than one batch could never be drawn.
	if (resultFlag && (mesh->myVertexCount > u32(BATCH_VERTICES) || mesh->myIndexCount > u32(BATCH_INDICES)))
	{
		QC_ERROR("MAPTEAM: AutoProp (%s) mesh of %u vertices and %u indices exceeds the batch of %d and %d", name,
			mesh->myVertexCount, mesh->myIndexCount, s32(BATCH_VERTICES), s32(BATCH_INDICES));
		resultFlag = false;
	}
	// The shared surface, from the first mesh of all.
	const char* texture = nullptr;
	if (mesh && mesh->mySurface && !mesh->mySurface->myDefaultTextures.empty()
		&& !mesh->mySurface->myDefaultTextures[0].myFrameNames.empty())
		texture = mesh->mySurface->myDefaultTextures[0].myFrameNames[0].c_str();
	if (resultFlag && !mySurface)
	{
		// The first accepted mesh decides the texture for all the props, since Draw sets one
		// surface for everything. A later mesh with another texture is only logged and is drawn
		// with this surface.
		mySurface = QR_Surface::GetInstanceWithTexture("surfaces/autoprop.sur",
			texture ? texture : myCompositeTexture.c_str());
		if (!mySurface)
		{
			QC_ERROR("MAPTEAM: Autoprop texture for model %s missing or surfance/autoprop.sur missing", name);
			resultFlag = false;
		}
	}
	else if (resultFlag && texture && !myCompositeTexture.empty())
	{
		std::string base = texture;
		for (const char* extension : {".tga", ".dds"})
		{
			if (base.size() >= 4 && strcasecmp(base.c_str() + base.size() - 4, extension) == 0)
				base.resize(base.size() - 4);
		}
		if (strcasecmp(base.c_str(), myCompositeTexture.c_str()) != 0)
			QC_LOG("WARNING: AutoProp::Init(): Autoprop use different texture than composite texture in ice file (%s)!",
				name);
	}
	if (resultFlag)
	{
		// Our own reference must be taken before the template is released below, as the template's
		// may be the only other one.
		QR_Mesh::AddRef(mesh);
		aType.myMeshes.push_back(mesh);
		const f32 down[3] = {0.0f, -1.0f, 0.0f};
		// Done once here because Draw copies the indices in their stored order for every instance.
		if (mesh->myIndexData && mesh->myIndexCount >= 3)
			QR_Mesh::SortTriangles(0, down, mesh, mesh->myIndexCount);
		// Widens the culling sphere of a block, so that a prop reaching out of its block is not
		// cut off at the screen's edge.
		myLargestMeshRadius = std::max(myLargestMeshRadius, QR_Mesh::GetRadius(mesh));
	}
	QR_TemplateObject::Release(model);
	return resultFlag;
}

// Takes ownership of the type. The two maxima have to follow, as Collect takes its search radius
// from one and its culling from the other.
void AutoProp::AddType(AutoPropType* aType)
{
	myTypes.push_back(aType);
	myLargestFadeDistance = std::max(myLargestFadeDistance, aType->myFadeDistance);
	for (QR_Mesh* mesh : aType->myMeshes)
		myLargestMeshRadius = std::max(myLargestMeshRadius, QR_Mesh::GetRadius(mesh));
	mySeedMultiplier = 13;
	PrivSortTypes();
}

// Farthest fade distance first. The types that the distance d rules out in PrivCollectBlock are
// then at the end of the list, and dropping them does not shift the random sequence of those
// before them as the camera moves away.
void AutoProp::PrivSortTypes()
{
	// Neighbours swap while the later one is larger (a stable order).
	std::stable_sort(myTypes.begin(), myTypes.end(),
		[](const AutoPropType* a, const AutoPropType* b) { return a->myFadeDistance > b->myFadeDistance; });
}

s32 AutoProp::AddUniqueWeightmap(const char* aFileName)
{
	for (size_t i = 0; i < myWeightMaps.size(); ++i)
	{
		// Types naming the same file share one image, so an edit to the weights reaches them all.
		if (myWeightMaps[i].myName == aFileName)
			return s32(i);
	}
	QC_Image* image = QC_ImageFactory::LoadImage(aFileName, 8, -1, -1);
	if (!image)
	{
		QC_LOG("AutoProp::Init(): Prop appearance map %s not found.", aFileName);
		return -1;
	}
	return AddWeightmap(image, aFileName);
}

// Takes the image over in either case: it is kept in the list, or deleted when refused. It needs
// one texel per height sample, because the same column and row index both.
s32 AutoProp::AddWeightmap(QC_Image* anImage, const char* aName)
{
	if (anImage->myBitsPerPixel != 8 || anImage->myWidth != myGridWidth || anImage->myHeight != myGridHeight)
	{
		QC_ERROR("AutoProp::Init(): Prop appearance map %s is %d x %d, the height grid %d x %d; not used.", aName,
			anImage->myWidth, anImage->myHeight, myGridWidth, myGridHeight);
		QC_Image::Delete(anImage);
		return -1;
	}
	myWeightMaps.push_back({anImage, aName});
	return s32(myWeightMaps.size()) - 1;
}

// The weight from 0 to 1; a texel of 51 gives 0.2. An unusable map and a cell off the image count
// as 0, so callers need no checks of their own.
f32 AutoProp::PrivWeight(s32 aMap, s32 aColumn, s32 aRow) const
{
	if (aMap < 0 || size_t(aMap) >= myWeightMaps.size())
		return 0.0f;
	const QC_Image* image = myWeightMaps[size_t(aMap)].myImage;
	if (aColumn < 0 || aRow < 0 || aColumn >= image->myWidth || aRow >= image->myHeight)
		return 0.0f;
	return f32(image->myData[size_t(aRow) * size_t(image->myWidth) + size_t(aColumn)]) / 255.0f;
}

s32 AutoProp::Render()
{
	const QR_View* view = QR_View::ourCurrentView;
	if (!view)
		return 0;
	const QC_Matrix44& world = view->myCamera.myWorldMatrix;
	// The camera matrix holds the position in row 3 and the viewing direction in row 2.
	const f32 camera[3] = {world.m[3][0], world.m[3][1], world.m[3][2]};
	const f32 direction[3] = {world.m[2][0], world.m[2][1], world.m[2][2]};
	Collect(camera, view);
	return Draw(camera, direction);
}

s32 AutoProp::Collect(const f32 aCamera[3], const QR_View* aView)
{
	// Cleared before any early return, so that Draw can't show the instances of an earlier frame.
	myInstanceCounts[0] = myInstanceCounts[1] = 0;
	// 1.
	const f32 r = myLargestFadeDistance;
	if (myTypes.empty() || r <= 0.0f || !myHeights)
		return 0;
	// The searched rectangle is the square around the camera cut by the playable area and the
	// grid, all in world units; the playable area is given in cells.
	const f32 minX = std::max({aCamera[0] - r, f32(myPlayableArea[0]) * 3.0f, 0.0f});
	const f32 maxX = std::min({aCamera[0] + r, f32(myPlayableArea[2]) * 3.0f, myExtent[0]});
	const f32 minZ = std::max({aCamera[2] - r, f32(myPlayableArea[1]) * 3.0f, 0.0f});
	const f32 maxZ = std::min({aCamera[2] + r, f32(myPlayableArea[3]) * 3.0f, myExtent[1]});
	if (minX >= maxX || minZ >= maxZ)
		return 0;
	// 2. Blocks of 2 x 2 cells start at odd cells.
	s32 firstColumn = s32(minX / 3.0f - 0.999f);
	const s32 lastColumn = s32(maxX / 3.0f + 0.999f);
	s32 firstRow = s32(minZ / 3.0f - 0.999f);
	const s32 lastRow = s32(maxZ / 3.0f + 0.999f);
	// Rounds to an odd cell whatever the camera's position, so that blocks, and with them their
	// seeds, stay fixed on the ground. A lower edge of 30 gives column 9, while 33 and 36 both
	// give 11.
	firstColumn = (firstColumn & ~1) + 1;
	firstRow = (firstRow & ~1) + 1;
	for (s32 row = firstRow; row <= lastRow; row += 2)
	{
		for (s32 column = firstColumn; column <= lastColumn; column += 2)
		{
			// False means that one of the instance lists is full, which ends the walk; a culled or
			// empty block returns true.
			if (!PrivCollectBlock(column, row, aCamera, aView))
				return myInstanceCounts[0] + myInstanceCounts[1];
		}
	}
	return myInstanceCounts[0] + myInstanceCounts[1];
}

bool AutoProp::PrivCollectBlock(s32 aColumn, s32 aRow, const f32 aCamera[3], const QR_View* aView)
{
	// The block's cells must lie on the grid.
	if (aColumn < 0 || aRow < 0 || aColumn + 1 >= myGridWidth || aRow + 1 >= myGridHeight)
		return true;
	// 3.
	const size_t w = size_t(myGridWidth);
	// Heights are stored in 1/512 units, so the mean of four is their sum over 2048: four samples
	// of 5120 give 10.
	const u32 sum = u32(myHeights[size_t(aRow) * w + size_t(aColumn)]) + myHeights[size_t(aRow) * w + size_t(aColumn) + 1]
		+ myHeights[size_t(aRow + 1) * w + size_t(aColumn)] + myHeights[size_t(aRow + 1) * w + size_t(aColumn) + 1];
	const f32 centre[3] = {3.0f * f32(aColumn) + 3.0f, f32(sum) * (1.0f / 2048.0f), 3.0f * f32(aRow) + 3.0f};
	if (aView)
	{
		const QC_Matrix44& m = aView->myCullViewProjection;
		f32 clip[4];
		for (s32 k = 0; k < 4; ++k)
			clip[k] = centre[0] * m.m[0][k] + centre[1] * m.m[1][k] + centre[2] * m.m[2][k] + m.m[3][k];
		// 1.42 is just above the root of 2, so the sphere reaches the corners of the block, with
		// the largest mesh added.
		if (aView->myCamera.IsSphereCulled(clip, (myLargestMeshRadius + 3.0f) * 1.42f))
			return true;
	}
	// 4.
	const f32 dx = centre[0] - aCamera[0], dy = centre[1] - aCamera[1], dz = centre[2] - aCamera[2];
	// A low estimate of the distance to the block's nearest point, so that no block is dropped too
	// early: with the centre 50 away it is (50 - 4.24) * 0.95, about 43.5. Each prop gets its
	// exact test in PrivPlace.
	const f32 d = (std::sqrt(dx * dx + dy * dy + dz * dz) - locSqrt18) * 0.95f;
	// The same estimate with the horizontal part counted at a quarter, matching the weighted
	// distance stored per instance for the vertical fade.
	const f32 dY = (std::sqrt(dy * dy + (0.25f * dz) * (0.25f * dz) + (0.25f * dx) * (0.25f * dx)) - 0.25f * locSqrt18) * 0.95f;
	// 5.
	Block block;
	// Types skipped as too far must keep zero weights and counts, as the loops below run over all
	// of them.
	std::memset(&block, 0, sizeof(block));
	const s32 typeCount = std::min(s32(myTypes.size()), s32(Block::MAX_TYPES));
	f32 total = 0.0f;
	for (s32 t = 0; t < typeCount; ++t)
	{
		const AutoPropType& type = *myTypes[size_t(t)];
		if (d > type.myFadeDistance || dY > type.myFadeDistanceY)
			continue;
		for (s32 q = 0; q < 4; ++q)
		{
			block.myWeights[t][q] = PrivWeight(type.myWeightMapIndex, aColumn + (q & 1), aRow + (q >> 1));
			total += block.myWeights[t][q];
		}
	}
	if (total <= 0.0f)
		return true;
	// 6.
	for (s32 t = 0; t < typeCount; ++t)
	{
		f32* weights = block.myWeights[t];
		const f32 j = weights[0] + weights[1] + weights[2] + weights[3];
		// Four full weights and 8 props per tile give 0.275 * 4 * 8 + 0.25 = 9.05, so 9 props. A
		// small sum rounds down to none.
		const s32 count = s32(0.275f * j * f32(myTypes[size_t(t)]->myPropsPerTile) + 0.25f);
		if (count <= 0)
			continue;
		// The cells are used up in order, each prop taking this share. For those 9 props it is 5 /
		// 9, so two props exhaust each cell.
		const f32 share = 1.25f * j / f32(count);
		for (s32 p = 0; p < count; ++p)
		{
			s32 q = 0;
			while (q < 4 && weights[q] <= 0.0f)
				++q;
			// The shares add up to 1.25 times the weights, so all cells can run out before the
			// last prop. The rest goes to the first cell: the 9 props end as 3, 2, 2 and 2.
			if (q == 4)
				q = 0;
			++block.myCounts[t][q];
			weights[q] -= share;
		}
	}
	PrivPlace(block, aColumn, aRow, aCamera);
	return myInstanceCounts[0] < MAX_INSTANCES && myInstanceCounts[1] < MAX_INSTANCES;
}

// Turns the counts into instances. The seed depends only on the cell, the grid width and a fixed
// multiplier, never on the camera, which keeps props from jumping between frames.
void AutoProp::PrivPlace(Block& aBlock, s32 aColumn, s32 aRow, const f32 aCamera[3])
{
	// 7.
	u32 k = ((u32(aRow) * u32(myGridWidth) + u32(aColumn)) * u32(mySeedMultiplier) * 7921u + 1u) & 0xFFFFu;
	if (aRow % 3 == 0)
		++k;
	if (aColumn % 3 == 0)
		++k;
	const s32 typeCount = std::min(s32(myTypes.size()), s32(Block::MAX_TYPES));
	const f32 r = myLargestFadeDistance;
	// Counts the props of all types in this block, dropped ones included, and feeds the random
	// steps below.
	s32 i = 0;
	for (s32 t = 0; t < typeCount; ++t)
	{
		const AutoPropType& type = *myTypes[size_t(t)];
		for (s32 q = 0; q < 4; ++q)
		{
			for (; aBlock.myCounts[t][q] > 0; --aBlock.myCounts[t][q], ++i)
			{
				// 8.
				const u32 n = 17u * u32(i);
				const size_t variations = type.myMeshes.size();
				// Picks the variation with the state left by the previous prop, before it
				// advances. A type without meshes still uses up its random numbers and is dropped
				// further down.
				QR_Mesh* mesh = variations > 0 ? type.myMeshes[k % variations] : nullptr;
				// Two steps of a 16-bit generator, mapped below to the range -1 to 1. The second
				// value becomes the state for the next prop.
				const u32 r1 = (k * 7921u + n + 18u) & 0xFFFFu;
				const u32 r2 = (r1 * 7921u + n + 18u) & 0xFFFFu;
				const f32 u1 = f32(r1) / 65535.0f * 2.0f - 1.0f;
				const f32 u2 = f32(r2) / 65535.0f * 2.0f - 1.0f;
				k = r2;
				const s32 quadrantColumn = q & 1, quadrantRow = q >> 1;
				const f32 qx = 3.0f * f32(aColumn) + 3.0f * f32(quadrantColumn);
				const f32 qz = 3.0f * f32(aRow) + 3.0f * f32(quadrantRow);
				// SNAP leaves the prop on the cell's corner, which is a height sample.
				f32 x = qx, z = qz;
				if (type.myDistribution == AutoPropType::EVEN)
				{
					const s32 slot = locSnapOrders[r2 % 2][aBlock.myPlaced[q] % SNAP_SLOTS];
					// The slot within the 3 unit cell plus up to 0.3 of jitter. Both axes take the
					// same value, so the shift is diagonal: slot 6 with 0.5 lands 1.65 in on each.
					x = qx + 3.0f * locSnapPositions[slot][0] + 0.3f * u1;
					z = qz + 3.0f * locSnapPositions[slot][1] + 0.3f * u1;
				}
				else if (type.myDistribution == AutoPropType::SPREAD)
				{
					// Around the middle of the cell and at least 0.3 from its edges.
					x = qx + 1.5f + 1.2f * u1;
					z = qz + 1.5f + 1.2f * u2;
				}
				// 9.
				QC_Vector3f normal(0.0f, 1.0f, 0.0f);
				f32 y = PLCO_Map::SampleHeightFieldAndNormal(myHeights, myGridWidth, myGridHeight, x, z, normal);
				// Ground at or below zero counts as flat at height 0, so a terrain-aligned prop
				// stands upright there.
				if (y <= 0.0f)
				{
					y = 0.0f;
					normal = QC_Vector3f(0.0f, 1.0f, 0.0f);
				}
				// Counted before the tests that can drop the prop, just as the random state has
				// already advanced. Otherwise the props after it would move when this one went out
				// of range.
				++aBlock.myPlaced[q];
				// 10.
				const f32 dx = x - aCamera[0], dy = y - aCamera[1], dz = z - aCamera[2];
				const f32 horizontal = dx * dx + dz * dz;
				const f32 distance = horizontal + dy * dy;
				if (!mesh || y <= myWaterLevel || distance >= r * r || distance >= type.myFadeDistanceSquared)
					continue;
				const s32 list = type.myAlphaTestFlag ? LIST_ALPHA_TESTED : LIST_BLENDED;
				// There is always room: PrivCollectBlock lets the walk go on only while both lists
				// have space, and the check below returns as soon as one fills up.
				AutoPropInstance& instance = myInstances[list][myInstanceCounts[list]++];
				instance.myPosition[0] = x;
				instance.myPosition[1] = y;
				instance.myPosition[2] = z;
				instance.myNormal[0] = normal.x;
				instance.myNormal[1] = normal.y;
				instance.myNormal[2] = normal.z;
				instance.myMesh = mesh;
				// Points into the owned type list, so types must not be deleted between Collect
				// and Draw.
				instance.myType = &type;
				instance.myDistanceSquared = distance;
				instance.myHorizontalDistanceSquared = horizontal;
				instance.myWeightedDistanceSquared = (0.25f * dx) * (0.25f * dx) + (0.25f * dz) * (0.25f * dz) + dy * dy;
				if (myInstanceCounts[list] >= MAX_INSTANCES)
					return;
			}
		}
	}
}

// Packs the vertex colour with alpha in the top byte, then red, green and blue: the tint scaled by
// the ground's brightness, and the fades as alpha.
u32 AutoProp::PrivColor(const AutoPropInstance& anInstance) const
{
	const AutoPropType& type = *anInstance.myType;
	// 5.
	const u32 ground = type.myUseGroundColorFlag && ourGroundColour
		? ourGroundColour(anInstance.myPosition[0], anInstance.myPosition[2])
		: 0xFFFFFFFFu;
	// Three times the luminance, so a ground grey of 85 leaves the tint about as it is. White,
	// also used when there is no ground colour, triples it: a tint of 100 is clamped to 255.
	const f32 b = (0.3f * f32((ground >> 16) & 0xFF) + 0.59f * f32((ground >> 8) & 0xFF) + 0.11f * f32(ground & 0xFF)) * 3.0f / 255.0f;
	u32 channels[3];
	for (s32 c = 0; c < 3; ++c)
		channels[c] = u32(std::clamp(s32(f32(type.myTint[c]) * b), 0, 255));
	// 6.
	f32 k = locFadeClamp01(1.0f - anInstance.myHorizontalDistanceSquared * type.myInverseFadeDistanceSquared);
	// Fades the prop out near the camera as well: alpha grows from 0 at the camera to full at the
	// fade-in distance, and the smaller of the two fades counts.
	if (type.myFadeInDistanceSquared > 0.0f)
		k = std::min(k, locFadeClamp01(anInstance.myHorizontalDistanceSquared / type.myFadeInDistanceSquared));
	const f32 l = locFadeClamp01(1.0f - anInstance.myWeightedDistanceSquared * type.myInverseFadeDistanceYSquared);
	// The stronger fade wins. With a fade distance of 40, a prop 20 away on level ground has 1 -
	// 400 / 1600 = 0.75, giving 191.
	const u32 alpha = u32(std::min(k, l) * 255.0f);
	return (alpha << 24) | (channels[0] << 16) | (channels[1] << 8) | channels[2];
}

s32 AutoProp::Draw(const f32 aCamera[3], const f32 aCameraDirection[3])
{
	(void)aCamera;
	QR_Render* renderer = QR_Render::ourRenderer;
	// 1.
	if (!renderer || myInstanceCounts[0] + myInstanceCounts[1] == 0)
		return 0;
	// Farthest first, the order in which see-through props must be drawn over each other. Squared
	// distances are never negative, so their bit patterns compare like the numbers.
	std::sort(myInstances[0], myInstances[0] + myInstanceCounts[0], [](const AutoPropInstance& a, const AutoPropInstance& b) {
		return locBits(a.myDistanceSquared) > locBits(b.myDistanceSquared);
	});
	// 2.
	const f32 heading = std::atan2(aCameraDirection[0], aCameraDirection[2]);
	// Follows the camera's pitch by two thirds: looking 30 degrees down leans the props 20 degrees
	// away from the viewer. The clamp keeps asin from returning a NaN for a direction slightly
	// longer than one.
	const f32 tilt = -0.6667f * std::asin(std::clamp(aCameraDirection[1], -1.0f, 1.0f));
	const f32 now = QI_Time::ourCurrentTime.load(std::memory_order_relaxed);
	// 3.
	renderer->SetAlphaReference(myAlphaTestValue);
	locVertex* vertices = nullptr;
	u16* indices = nullptr;
	s32 baseVertex = 0, pendingVertices = 0, pendingIndices = 0, drawnVertices = 0, drawn = 0;
	auto lock = [&]() {
		void* pointer = nullptr;
		// Reset before the request, so that after a failed lock the final flush has nothing left
		// to draw a second time.
		pendingVertices = pendingIndices = 0;
		if (!renderer->DrawWithBaseIndex(VERTEX_SIZE, &pointer, BATCH_VERTICES, &indices, BATCH_INDICES, &baseVertex))
			return false;
		vertices = static_cast<locVertex*>(pointer);
		return true;
	};
	// Draws what has been written but leaves the counts alone; a lock must follow before more is
	// written.
	auto flush = [&]() {
		if (pendingIndices > 0)
			renderer->DrawIndexedBuffers(QR_PRIM_TRIANGLE_LIST, pendingVertices, pendingIndices / 3);
		drawnVertices += pendingVertices;
	};
	if (!lock())
		return 0;
	QR_SurfaceInstance::ourNamedPassSelector = -1;
	renderer->SetObjectConstants(mySurface, 0xFFFFFFFFu, now, -1);
	// No type has this value, so the first instance always builds its rotation.
	u32 previousFlags = ~0u;
	locRotation rotation = locRotation::Identity();
	// 4.
	for (s32 list = 0; list < 2; ++list)
	{
		if (list == LIST_ALPHA_TESTED && myInstanceCounts[list] > 0)
		{
			// Props already written belong to the previous pass and must be drawn before the
			// selector changes for the alpha-tested list.
			if (pendingVertices > 0)
			{
				flush();
				if (!lock())
					break;
			}
			QR_SurfaceInstance::ourNamedPassSelector = 0;
			renderer->SetObjectConstants(mySurface, 0xFFFFFFFFu, now, -1);
		}
		for (s32 p = 0; p < myInstanceCounts[list]; ++p)
		{
			const AutoPropInstance& instance = myInstances[list][p];
			QR_Mesh* mesh = instance.myMesh;
			const u8* source = QR_Mesh::GetVertexData(mesh);
			if (!source)
			{
				QC_ERROR("TECHTEAM: Autoprop cannot find mesh->myVerts. Mesh: %s", mesh->myName ? mesh->myName : "");
				flush();
				QR_SurfaceInstance::ourNamedPassSelector = -1;
				return drawn;
			}
			const s32 vertexCount = s32(mesh->myVertexCount), indexCount = s32(mesh->myIndexCount);
			if (vertexCount > BATCH_VERTICES || indexCount > BATCH_INDICES)
				continue; // refused at Init; never overflows the lock
			// Starts a new batch when either buffer would overflow. A mesh that passed the check
			// above always fits into an empty one.
			if (pendingVertices + vertexCount > BATCH_VERTICES || pendingIndices + indexCount > BATCH_INDICES)
			{
				flush();
				if (!lock())
				{
					QR_SurfaceInstance::ourNamedPassSelector = -1;
					return drawn;
				}
			}
			// 5. and 6.
			const u32 color = PrivColor(instance);
			// 7.
			const AutoPropType& type = *instance.myType;
			// Heading and tilt are the same for the whole call, so neighbours with equal flags
			// share the rotation. Terrain alignment needs the normal of each instance and is
			// always rebuilt.
			if (type.myAlignFlags != previousFlags || (type.myAlignFlags & AutoPropType::ALIGN_TERRAIN))
			{
				const u32 flags = type.myAlignFlags;
				rotation = locRotation::Identity();
				if ((flags & AutoPropType::ALIGN_CAMERA_HEADING) && (flags & AutoPropType::ALIGN_CAMERA_PITCH))
					rotation = locRotation::Tilt(tilt) * locRotation::Heading(heading);
				else if (flags & AutoPropType::ALIGN_CAMERA_PITCH)
					rotation = locRotation::Tilt(tilt);
				else if (flags & AutoPropType::ALIGN_CAMERA_HEADING)
					rotation = locRotation::Heading(heading);
				if (flags & AutoPropType::ALIGN_TERRAIN)
					rotation = rotation * locRotation::Terrain(instance.myNormal);
				previousFlags = flags;
			}
			// 8.
			f32 swayX = 0.0f, swayZ = 0.0f;
			if (type.myDrawType == 1 && vertexCount > 0)
			{
				// The phase comes from the mesh's first vertex in model space, so a mesh bends as
				// a whole and all its instances sway in step.
				f32 first[3];
				std::memcpy(first, source, sizeof(first));
				const f32 w = ourWindStrength * 0.025f;
				swayX = std::sin(first[0] * 0.8f + now) * w;
				swayZ = std::sin(now + first[2] * 0.6f) * w;
			}
			const s32 uvOffset = QR_GetVertexComponentOffset(mesh->myVertexFormat, QR_VERTEXCOMP_UV0);
			for (s32 v = 0; v < vertexCount; ++v)
			{
				const u8* in = source + size_t(v) * mesh->myVertexSize;
				f32 position[3];
				std::memcpy(position, in, sizeof(position));
				// The shift grows with height, so the foot at 0 stays on the ground. At a wind
				// strength of 4 the factor is 0.1, and a vertex 2 units up moves by at most 0.2.
				position[0] += position[1] * swayX;
				position[2] += position[1] * swayZ;
				locVertex& out = vertices[pendingVertices + v];
				for (s32 c = 0; c < 3; ++c)
					out.myPosition[c] = position[0] * rotation.m[0][c] + position[1] * rotation.m[1][c]
						+ position[2] * rotation.m[2][c] + instance.myPosition[c];
				out.myColor = color;
				if (uvOffset >= 0)
					std::memcpy(out.myUV, in + uvOffset, sizeof(out.myUV));
				else
					out.myUV[0] = out.myUV[1] = 0.0f;
			}
			// Mesh indices start at 0, so both the start of the batch and the vertices already in
			// it are added: index 5 with a base of 1000 and 24 pending becomes 1029. The sum has
			// to fit into 16 bits.
			for (s32 n = 0; n < indexCount; ++n)
				indices[pendingIndices + n] = u16(mesh->myIndexData[n] + baseVertex + pendingVertices);
			pendingVertices += vertexCount;
			pendingIndices += indexCount;
			++drawn;
		}
	}
	// 9.
	flush();
	// Put back on each way out after it was set, as the selector is shared with other surfaces.
	QR_SurfaceInstance::ourNamedPassSelector = -1;
	ourStatistics.myVertices += drawnVertices;
	// Adds the collected instances, while the return value counts those written to a batch.
	ourStatistics.myProps += myInstanceCounts[0] + myInstanceCounts[1];
	return drawn;
}

// Clears the weights where the darkening exceeds 32, looking only at the changed blocks. The old
// weights are not kept, so lighter ground later does not bring the props back.
void AutoProp::ClearUnderDarkening(const u8* aDarkness, s32 aRowLength, const u8* aChangedFlags)
{
	if (!aDarkness || !aChangedFlags)
		return;
	for (s32 block = 0; block < 64; ++block)
	{
		if (!aChangedFlags[block])
			continue;
		// The flags form an 8 x 8 grid of blocks with 64 texels a side: block 10 starts at x 128,
		// z 64. The darkness must cover each weight map at the same texel scale, as the loops stop
		// only at the image's size.
		const s32 blockX = (block % 8) * 64, blockZ = (block / 8) * 64;
		for (WeightMap& map : myWeightMaps)
		{
			QC_Image* image = map.myImage;
			for (s32 z = blockZ; z < blockZ + 64 && z < image->myHeight; ++z)
			{
				for (s32 x = blockX; x < blockX + 64 && x < image->myWidth; ++x)
				{
					if (aDarkness[size_t(z) * size_t(aRowLength) + size_t(x)] > 32)
						image->myData[size_t(z) * size_t(image->myWidth) + size_t(x)] = 0;
				}
			}
		}
	}
}

// The crater is given as x, y, z, inner and outer radius. Weights vanish inside the inner radius
// and recover towards the outer one; repeated craters multiply.
void AutoProp::RemoveAroundCrater(const f32 aCrater[5])
{
	const f32 x = aCrater[0], y = aCrater[1], z = aCrater[2], inner = aCrater[3], outer = aCrater[4];
	for (WeightMap& map : myWeightMaps)
	{
		QC_Image* image = map.myImage;
		// Cells that the circle can touch, kept inside the image: x 30 with radius 9 gives columns
		// 7 to 12. Column 13 lies exactly at the radius and would be skipped anyway.
		const s32 firstColumn = std::max(s32((x - outer) / 3.0f), 0);
		const s32 endColumn = std::min(s32((x + outer) / 3.0f + 0.5f), image->myWidth);
		const s32 firstRow = std::max(s32((z - outer) / 3.0f), 0);
		const s32 endRow = std::min(s32((z + outer) / 3.0f + 0.5f), image->myHeight);
		for (s32 row = firstRow; row < endRow; ++row)
		{
			for (s32 column = firstColumn; column < endColumn; ++column)
			{
				// The height in world units, from samples of 1/512. Taking it into the distance
				// spares weights far above or below the blast.
				const f32 cellY = myHeights && column < myGridWidth && row < myGridHeight
					? f32(myHeights[size_t(row) * size_t(myGridWidth) + size_t(column)]) / 512.0f
					: 0.0f;
				const f32 dx = 3.0f * f32(column) - x, dy = cellY - y, dz = 3.0f * f32(row) - z;
				const f32 d = std::sqrt(dx * dx + dy * dy + dz * dz);
				if (d >= outer)
					continue;
				u8& texel = image->myData[size_t(row) * size_t(image->myWidth) + size_t(column)];
				// The division can't be by zero: here the distance is at least the inner and below
				// the outer radius, so the two differ.
				const f32 factor = d < inner ? 0.0f : (d - inner) / (outer - inner);
				const s32 value = s32(f32(texel) * factor);
				// Small remainders are cleared. With radii 4 and 8 and a distance of 6 the factor
				// is 0.5: a weight of 200 becomes 100, while 60 becomes 30 and so 0.
				texel = u8(value < 32 ? 0 : value);
			}
		}
	}
}
