/*
 * Parses a packed tree model from memory, scales it to a requested size and hands out pointers to
 * branch, frond, leaf and billboard geometry. LoadTree reads the bytes through a bounds-checked
 * reader into a Model, Compute derives scaled copies and a bounding box from it, and GetGeometry
 * then picks detail levels from those copies. MakeInstance makes further trees that share the same
 * Model, so a Compute or DeleteTransientData on one affects them all. The camera and the error
 * text are shared by all trees; SetCamera has to run before ComputeLodLevel or a billboard request
 * for these to follow the current view.
 */
#include "CSpeedTreeRT.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
	// One text for all trees. A later success does not clear it, so after a good load it can still
	// hold an earlier failure until ResetError is called.
	std::string locKitError;

	constexpr char locKitMagic[8] = {'T', 'V', 'N', 'T', 'R', 'E', 'E', '\0'};

	struct KitPart
	{
		std::vector<f32> myPositions, myNormals, myTexCoords;
		// Each level is its own index list into the one vertex set above, so changing level never
		// changes the vertices.
		std::vector<std::vector<u16>> myLevels;
	};

	// Per leaf: three centre floats, one cluster index and eight texture floats (u and v for four
	// corners). The arrays run in parallel, and the size of myClusters is the leaf count.
	struct KitLeafLevel
	{
		f32 myAdjustment = 1.0f;
		std::vector<f32> myCentres;
		std::vector<s32> myClusters;
		std::vector<f32> myTexCoords;
	};

	// Reads the model's numbers with every read bounded by the bytes left.
	class KitReader
	{
	public:
		KitReader(const u8* aData, u32 aSize) : myData(aData), mySize(aSize) {}

		// Only the first failure writes the text; later ones leave it alone, so callers may fail
		// again with a broader reason and the precise one survives. A file of 5 bytes thus reports
		// that it ends early, not that it is no tree model. It returns false so that callers can
		// return its result directly.
		bool Fail(const char* aReason)
		{
			if (myOkFlag)
			{
				char text[160];
				std::snprintf(text, sizeof(text), "tree model: %s at byte %u", aReason, myPosition);
				locKitError = text;
			}
			myOkFlag = false;
			return false;
		}
		bool Bytes(void* aTarget, u32 aCount)
		{
			if (!myOkFlag)
				return false;
			// The position never passes the size, so this subtraction cannot wrap; adding aCount
			// to the position instead could overflow for a large count.
			if (mySize - myPosition < aCount)
				return Fail("the file ends early");
			std::memcpy(aTarget, myData + myPosition, aCount);
			myPosition += aCount;
			return true;
		}
		bool U32(u32& aValue)
		{
			u8 b[4];
			if (!Bytes(b, 4))
				return false;
			// Assembled byte by byte, lowest first, so the result does not depend on the machine's
			// byte order: 01 02 00 00 gives 513.
			aValue = u32(b[0]) | (u32(b[1]) << 8) | (u32(b[2]) << 16) | (u32(b[3]) << 24);
			return true;
		}
		bool U16(u16& aValue)
		{
			u8 b[2];
			if (!Bytes(b, 2))
				return false;
			aValue = u16(b[0] | (b[1] << 8));
			return true;
		}
		bool F32(f32& aValue)
		{
			u32 bits = 0;
			if (!U32(bits))
				return false;
			std::memcpy(&aValue, &bits, 4);
			// Infinities and NaNs stop here, so the size checks and the bounds need not deal with
			// them in the input.
			if (!std::isfinite(aValue))
				return Fail("a number is not finite");
			return true;
		}
		bool Floats(std::vector<f32>& aValues, u32 aCount)
		{
			// Allocates before reading, so the count must already have been checked against the
			// bytes left, as both callers do through Count.
			aValues.resize(aCount);
			for (f32& value : aValues)
				if (!F32(value))
					return false;
			return true;
		}
		// A count of at most aLimit elements of anElementSize bytes that
		// the bytes left can hold.
		bool Count(u32& aCount, u32 aLimit, u32 anElementSize, const char* aWhat)
		{
			if (!U32(aCount))
				return false;
			if (aCount > aLimit)
				return Fail(aWhat);
			// Checked before the caller allocates, so a small file cannot ask for a huge array.
			// The product is taken in 64 bits because it could wrap in 32.
			if (u64(aCount) * anElementSize > u64(mySize - myPosition))
				return Fail("a count the file cannot hold");
			return true;
		}
		bool AtEnd() const { return myPosition == mySize; }
		bool Ok() const { return myOkFlag; }

	private:
		const u8* myData;
		u32 mySize;
		u32 myPosition = 0;
		bool myOkFlag = true;
	};

	bool locKitReadPart(KitReader& aReader, KitPart& aPart)
	{
		u32 vertices = 0;
		// 32 bytes a vertex: three position, three normal and two texture floats of 4 bytes each.
		if (!aReader.Count(vertices, CSpeedTreeRT::MAX_VERTICES, 32, "more vertices than 16-bit indices reach"))
			return false;
		aPart.myPositions.resize(size_t(vertices) * 3);
		aPart.myNormals.resize(size_t(vertices) * 3);
		aPart.myTexCoords.resize(size_t(vertices) * 2);
		for (u32 v = 0; v < vertices; ++v)
		{
			// The results can be ignored because a failed reader stays failed: the remaining reads
			// do nothing and the next Count returns false.
			for (u32 k = 0; k < 3; ++k)
				(void)aReader.F32(aPart.myPositions[v * 3 + k]);
			for (u32 k = 0; k < 3; ++k)
				(void)aReader.F32(aPart.myNormals[v * 3 + k]);
			for (u32 k = 0; k < 2; ++k)
				(void)aReader.F32(aPart.myTexCoords[v * 2 + k]);
		}
		u32 levels = 0;
		// 4 bytes is the least a level can take, namely its own index count with no indices after
		// it.
		if (!aReader.Count(levels, CSpeedTreeRT::MAX_LODS, 4, "more than 8 levels"))
			return false;
		aPart.myLevels.resize(levels);
		for (std::vector<u16>& level : aPart.myLevels)
		{
			u32 indices = 0;
			if (!aReader.Count(indices, CSpeedTreeRT::MAX_LEVEL_INDICES, 2, "more than 65535 indices in a level"))
				return false;
			if (indices % 3 != 0)
				return aReader.Fail("an index count that is not whole triangles");
			level.resize(indices);
			for (u16& index : level)
			{
				if (!aReader.U16(index))
					return false;
				// Keeps every stored index inside the vertex arrays. With no vertices at all, only
				// empty levels pass.
				if (index >= vertices)
					return aReader.Fail("an index past the vertices");
			}
		}
		return aReader.Ok();
	}
}

// Held through a shared pointer by the loaded tree and its instances. The unscaled data is kept
// apart from the scaled, so Compute can run again at another size without scaling twice, as long
// as DeleteTransientData has not dropped it.
struct CSpeedTreeRT::Model
{
	f32 myOwnSize = 0.0f;
	// As read (freed by DeleteTransientData).
	bool myLoadedFlag = false;
	KitPart myBranches, myFronds;
	std::vector<f32> myClusterTable;
	std::vector<KitLeafLevel> myLeaves;
	f32 myBillboardSize[2] = {};
	std::vector<f32> mySectors; // 4 per sector
	f32 myTopRect[4] = {};
	// Computed at the tree's size.
	bool myComputedFlag = false;
	KitPart myScaledBranches, myScaledFronds;
	std::vector<f32> myScaledTable;
	std::vector<KitLeafLevel> myScaledLeaves;
	std::vector<f32> myAdjustments;
	f32 myScaledBillboard[2] = {};
	f32 myBox[6] = {};
};

CSpeedTreeRT::CSpeedTreeRT() = default;
CSpeedTreeRT::~CSpeedTreeRT() = default;

// Everything is read into a new Model that replaces myModel only at the very end, so a failed load
// leaves the tree with its previous one. Instances made earlier keep the old Model alive. Compute
// must follow before any geometry is available.
bool CSpeedTreeRT::LoadTree(const u8* aData, u32 aSize)
{
	auto model = std::make_shared<Model>();
	KitReader reader(aData, aSize);
	char magic[8] = {};
	u32 version = 0;
	if (!aData || !reader.Bytes(magic, 8) || std::memcmp(magic, locKitMagic, 8) != 0)
		return reader.Fail("not a tree model");
	if (!reader.U32(version))
		return false;
	if (version != VERSION)
		return reader.Fail("a version other than 1");
	if (!reader.F32(model->myOwnSize))
		return false;
	// Compute divides by this size, so zero must not get through.
	if (!(model->myOwnSize > 0.0f))
		return reader.Fail("a size that is not above 0");
	if (!locKitReadPart(reader, model->myBranches) || !locKitReadPart(reader, model->myFronds))
		return false;
	u32 clusters = 0;
	if (!reader.Count(clusters, MAX_CLUSTERS, 64, "more than 1024 leaf clusters")
		|| !reader.Floats(model->myClusterTable, clusters * 16))
		return false;
	u32 leafLevels = 0;
	// 8 bytes is the least a leaf level can take: its adjustment and its leaf count.
	if (!reader.Count(leafLevels, MAX_LEAF_LODS, 8, "more than 4 leaf levels"))
		return false;
	model->myLeaves.resize(leafLevels);
	u32 allLeaves = 0;
	for (KitLeafLevel& level : model->myLeaves)
	{
		u32 leaves = 0;
		if (!reader.F32(level.myAdjustment))
			return false;
		if (!(level.myAdjustment > 0.0f))
			return reader.Fail("a leaf size adjustment that is not above 0");
		if (!reader.Count(leaves, MAX_LEAVES, 32, "more than 16383 leaves in a level"))
			return false;
		// Four vertices a leaf in one buffer of 16-bit indices.
		allLeaves += leaves;
		// The sum over the levels is limited as well as each level: 16383 leaves make 65532
		// vertices, which 16-bit indices still reach. Two levels of 10000 leaves each pass alone
		// but fail together.
		if (allLeaves > MAX_LEAVES)
			return reader.Fail("more than 16383 leaves in all levels");
		level.myCentres.resize(size_t(leaves) * 3);
		level.myClusters.resize(leaves);
		level.myTexCoords.resize(size_t(leaves) * 8);
		for (u32 i = 0; i < leaves; ++i)
		{
			u32 cluster = 0;
			f32 rect[4] = {};
			for (u32 k = 0; k < 3; ++k)
				(void)reader.F32(level.myCentres[i * 3 + k]);
			if (!reader.U32(cluster))
				return false;
			// Compute uses this index to address 16 floats in the cluster table without checking
			// again.
			if (cluster >= clusters)
				return reader.Fail("a leaf's cluster past the table");
			for (f32& value : rect)
				(void)reader.F32(value);
			level.myClusters[i] = s32(cluster);
			// Expands two opposite corners into four, going round the card: (0,1), (2,1), (2,3),
			// (0,3). A rect of 0, 0, 0.5, 1 becomes (0,0), (0.5,0), (0.5,1), (0,1).
			const f32 corners[8] = {rect[0], rect[1], rect[2], rect[1], rect[2], rect[3], rect[0], rect[3]};
			std::copy(corners, corners + 8, level.myTexCoords.begin() + std::ptrdiff_t(i) * 8);
		}
		if (!reader.Ok())
			return false;
	}
	u32 sectors = 0;
	if (!reader.F32(model->myBillboardSize[0]) || !reader.F32(model->myBillboardSize[1]))
		return false;
	if (!(model->myBillboardSize[0] > 0.0f) || !(model->myBillboardSize[1] > 0.0f))
		return reader.Fail("a billboard size that is not above 0");
	if (!reader.Count(sectors, MAX_SECTORS, 16, "more than 8 billboard sectors"))
		return false;
	// GetGeometry clamps its sector to the count less one and reads that entry, so at least one
	// must exist.
	if (sectors == 0)
		return reader.Fail("no billboard sector");
	if (!reader.Floats(model->mySectors, sectors * 4))
		return false;
	for (f32& value : model->myTopRect)
		if (!reader.F32(value))
			return false;
	if (!reader.AtEnd())
		return reader.Fail("bytes after the model");
	model->myLoadedFlag = true;
	myModel = std::move(model);
	return true;
}

// Rewrites the scaled arrays in the shared Model. Pointers obtained earlier from GetGeometry or
// the leaf getters, by this tree or an instance, must be fetched again afterwards.
bool CSpeedTreeRT::Compute()
{
	if (!myModel || !myModel->myLoadedFlag)
	{
		locKitError = "tree model: nothing loaded to compute";
		return false;
	}
	Model& m = *myModel;
	// A requested size of 10 for a model of own size 4 scales by 2.5. A size of zero or below
	// keeps the model's own size.
	const f32 scale = mySize > 0.0f ? mySize / m.myOwnSize : 1.0f;
	// Only positions are multiplied; normals and texture coordinates do not change under a uniform
	// scale.
	auto scalePart = [scale](const KitPart& aFrom, KitPart& aTo) {
		aTo = aFrom;
		for (f32& value : aTo.myPositions)
			value *= scale;
	};
	scalePart(m.myBranches, m.myScaledBranches);
	scalePart(m.myFronds, m.myScaledFronds);
	m.myScaledTable = m.myClusterTable;
	for (f32& value : m.myScaledTable)
		value *= scale;
	m.myScaledLeaves = m.myLeaves;
	m.myAdjustments.clear();
	for (KitLeafLevel& level : m.myScaledLeaves)
	{
		for (f32& value : level.myCentres)
			value *= scale;
		// The adjustment is a ratio applied to cluster corners that are already scaled, so it is
		// copied as it is; scaling it too would enlarge the cards twice.
		m.myAdjustments.push_back(level.myAdjustment);
	}
	m.myScaledBillboard[0] = m.myBillboardSize[0] * scale;
	m.myScaledBillboard[1] = m.myBillboardSize[1] * scale;
	// Bounds: every branch and frond vertex and every leaf card's corner.
	f32 box[6] = {1e30f, 1e30f, 1e30f, -1e30f, -1e30f, -1e30f};
	// The box holds the minimum x, y, z and then the maximum. It starts inside out, so the first
	// point sets both ends.
	auto grow = [&box](f32 anX, f32 aY, f32 aZ) {
		const f32 p[3] = {anX, aY, aZ};
		for (s32 k = 0; k < 3; ++k)
		{
			box[k] = std::min(box[k], p[k]);
			box[k + 3] = std::max(box[k + 3], p[k]);
		}
	};
	for (const KitPart* part : {&m.myScaledBranches, &m.myScaledFronds})
		for (size_t v = 0; v + 2 < part->myPositions.size(); v += 3)
			grow(part->myPositions[v], part->myPositions[v + 1], part->myPositions[v + 2]);
	for (const KitLeafLevel& level : m.myScaledLeaves)
		for (size_t i = 0; i < level.myClusters.size(); ++i)
			for (s32 c = 0; c < 4; ++c)
			{
				// A cluster is four corners of four floats, of which the first three are used as
				// an offset from the leaf's centre. Corner 2 of cluster 3 starts at float 3 * 16 +
				// 2 * 4 = 56.
				const f32* corner = &m.myScaledTable[size_t(level.myClusters[i]) * 16 + size_t(c) * 4];
				grow(level.myCentres[i * 3] + corner[0] * level.myAdjustment,
					level.myCentres[i * 3 + 1] + corner[1] * level.myAdjustment,
					level.myCentres[i * 3 + 2] + corner[2] * level.myAdjustment);
			}
	// Still inside out means no point was added, so a model without vertices or leaves gets a box
	// of zeros.
	if (box[0] > box[3])
		std::fill(box, box + 6, 0.0f);
	std::copy(box, box + 6, m.myBox);
	m.myComputedFlag = true;
	return true;
}

// Returns null until Compute has succeeded. The caller owns the new tree. Position and current
// detail level are not copied, so each instance needs its own SetTreePosition.
CSpeedTreeRT* CSpeedTreeRT::MakeInstance() const
{
	if (!myModel || !myModel->myComputedFlag)
		return nullptr;
	CSpeedTreeRT* instance = new CSpeedTreeRT();
	instance->myModel = myModel;
	instance->mySettings = mySettings;
	instance->mySize = mySize;
	instance->myLodNear = myLodNear;
	instance->myLodFar = myLodFar;
	return instance;
}

// Frees the unscaled arrays for every tree sharing the Model, after which Compute fails until a
// new LoadTree. The billboard size, sectors and top rectangle stay because GetGeometry still reads
// them. Before Compute it does nothing, so the only copy cannot be lost.
void CSpeedTreeRT::DeleteTransientData()
{
	if (!myModel || !myModel->myComputedFlag)
		return;
	Model& m = *myModel;
	m.myLoadedFlag = false;
	m.myBranches = KitPart();
	m.myFronds = KitPart();
	m.myClusterTable.clear();
	m.myLeaves.clear();
}

void CSpeedTreeRT::SetLeafMaterial(const f32 (&aMaterial)[13])
{
	std::copy(aMaterial, aMaterial + 13, mySettings.myLeafMaterial);
}

void CSpeedTreeRT::SetLocalMatrices(s32 aStart, s32 aCount)
{
	mySettings.myLocalMatrixStart = aStart;
	mySettings.myLocalMatrixCount = aCount;
}

// Takes effect at the next Compute; geometry already computed keeps its size. The variance is
// ignored.
void CSpeedTreeRT::SetTreeSize(f32 aSize, f32 /*aVariance*/)
{
	mySize = aSize;
}

// Used for the distance in ComputeLodLevel; the geometry handed out stays relative to the tree's
// own origin.
void CSpeedTreeRT::SetTreePosition(f32 anX, f32 anY, f32 aZ)
{
	myPosition[0] = anX;
	myPosition[1] = anY;
	myPosition[2] = aZ;
}

void CSpeedTreeRT::SetLodLevel(f32 aLevel)
{
	// The finite test comes first because clamp would let a NaN through, and PrivLevel converts
	// the level to an integer.
	myLodLevel = std::isfinite(aLevel) ? std::clamp(aLevel, 0.0f, 1.0f) : 1.0f;
}

void CSpeedTreeRT::SetLodLimits(f32 aNear, f32 aFar)
{
	myLodNear = aNear;
	myLodFar = aFar;
}

void CSpeedTreeRT::GetLodLimits(f32& aNearOut, f32& aFarOut) const
{
	aNearOut = myLodNear;
	aFarOut = myLodFar;
}

// Falls linearly from 1 at the near limit to 0 at the far one: with limits 100 and 500, a distance
// of 300 gives 1 - 200 / 400 = 0.5. Distances outside the limits are clamped by SetLodLevel, and
// limits that are equal or reversed give 1.
void CSpeedTreeRT::ComputeLodLevel()
{
	f32 d2 = 0.0f;
	for (s32 k = 0; k < 3; ++k)
		d2 += (ourCameraPosition[k] - myPosition[k]) * (ourCameraPosition[k] - myPosition[k]);
	const f32 range = myLodFar - myLodNear;
	SetLodLevel(range > 0.0f ? 1.0f - (std::sqrt(d2) - myLodNear) / range : 1.0f);
}

void CSpeedTreeRT::GetBoundingBox(f32 (&aBoxOut)[6]) const
{
	for (s32 k = 0; k < 6; ++k)
		aBoxOut[k] = myModel && myModel->myComputedFlag ? myModel->myBox[k] : 0.0f;
}

f32 CSpeedTreeRT::GetOwnSize() const
{
	return myModel ? myModel->myOwnSize : 0.0f;
}

s32 CSpeedTreeRT::GetNumBranchLodLevels() const
{
	return myModel && myModel->myComputedFlag ? s32(myModel->myScaledBranches.myLevels.size()) : 0;
}

s32 CSpeedTreeRT::GetNumFrondLodLevels() const
{
	return myModel && myModel->myComputedFlag ? s32(myModel->myScaledFronds.myLevels.size()) : 0;
}

s32 CSpeedTreeRT::GetNumLeafLodLevels() const
{
	return myModel && myModel->myComputedFlag ? s32(myModel->myScaledLeaves.size()) : 0;
}

// The count is in floats, 16 to a cluster. The pointer refers to the shared Model and is not the
// caller's to free.
const f32* CSpeedTreeRT::GetLeafBillboardTable(u32& aFloatCountOut) const
{
	aFloatCountOut = 0;
	if (!myModel || !myModel->myComputedFlag)
		return nullptr;
	aFloatCountOut = u32(myModel->myScaledTable.size());
	return myModel->myScaledTable.data();
}

const f32* CSpeedTreeRT::GetLeafLodSizeAdjustments() const
{
	return myModel && myModel->myComputedFlag ? myModel->myAdjustments.data() : nullptr;
}

// A request of zero or more is returned unchecked, so callers must test it against the count. A
// negative one means choose by the current detail level.
s32 CSpeedTreeRT::PrivLevel(s32 aRequested, s32 aCount) const
{
	if (aRequested >= 0)
		return aRequested;
	// With 4 levels, a detail of 1 gives index 0, 0.5 gives 2, and 0 gives 4, which is held to 3.
	// With no levels the result is -1, which callers reject.
	return std::min(aCount - 1, s32((1.0f - myLodLevel) * f32(aCount)));
}

// Fills only the parts named in the mask and leaves the others as they were. The branch, frond and
// leaf arrays are pointers into the shared Model, while billboard data is copied.
void CSpeedTreeRT::GetGeometry(Geometry& aGeometry, s32 aMask, s32 aBranchLevel, s32 aFrondLevel,
	s32 aLeafLevel) const
{
	// Without computed data the whole structure is reset, whatever the mask says, so no stale
	// pointers remain in it.
	if (!myModel || !myModel->myComputedFlag)
	{
		aGeometry = Geometry();
		return;
	}
	const Model& m = *myModel;
	auto fillStrips = [this](const KitPart& aPart, s32 aLevel, Strips& aStrips) {
		aStrips = Strips();
		aStrips.myVertexCount = s32(aPart.myPositions.size() / 3);
		aStrips.myPositions = aPart.myPositions.data();
		aStrips.myNormals = aPart.myNormals.data();
		aStrips.myTexCoords = aPart.myTexCoords.data();
		const s32 level = PrivLevel(aLevel, s32(aPart.myLevels.size()));
		// A missing or empty level still gets the vertex arrays but no strip.
		if (level >= 0 && level < s32(aPart.myLevels.size()) && !aPart.myLevels[size_t(level)].empty())
		{
			aStrips.myStripCount = 1;
			aStrips.myStripLength = s32(aPart.myLevels[size_t(level)].size());
			aStrips.myStrip = aPart.myLevels[size_t(level)].data();
		}
	};
	if (aMask & GEOMETRY_BRANCHES)
		fillStrips(m.myScaledBranches, aBranchLevel, aGeometry.myBranches);
	if (aMask & GEOMETRY_FRONDS)
		fillStrips(m.myScaledFronds, aFrondLevel, aGeometry.myFronds);
	if (aMask & GEOMETRY_LEAVES)
	{
		aGeometry.myLeaves = Leaves();
		const s32 level = PrivLevel(aLeafLevel, s32(m.myScaledLeaves.size()));
		if (level >= 0 && level < s32(m.myScaledLeaves.size()))
		{
			const KitLeafLevel& leaves = m.myScaledLeaves[size_t(level)];
			aGeometry.myLeaves.myLeafCount = s32(leaves.myClusters.size());
			aGeometry.myLeaves.myCentres = leaves.myCentres.data();
			aGeometry.myLeaves.myClusterIndices = leaves.myClusters.data();
			aGeometry.myLeaves.myTexCoords = leaves.myTexCoords.data();
			aGeometry.myLeaves.mySizeAdjustment = leaves.myAdjustment;
		}
	}
	if (aMask & GEOMETRY_BILLBOARDS)
	{
		Billboard& board = aGeometry.myBillboard;
		board.myVisibleFlag = IsBillboardVisible();
		// Across the line of sight, in the horizontal plane.
		f32 rx = ourCameraDirection[2], rz = -ourCameraDirection[0];
		const f32 length = std::sqrt(rx * rx + rz * rz);
		// When the camera looks straight up or down, the horizontal part vanishes and cannot be
		// normalised, so the card is laid along x.
		if (length > 1e-6f)
		{
			rx /= length;
			rz /= length;
		}
		else
		{
			rx = 1.0f;
			rz = 0.0f;
		}
		const f32 halfWidth = m.myScaledBillboard[0] * 0.5f;
		const f32 height = m.myScaledBillboard[1];
		// Top left, top right, bottom right, bottom left, matching the order of the texture
		// corners below. The base sits at height 0.
		const f32 corners[12] = {-rx * halfWidth, height, -rz * halfWidth, rx * halfWidth, height, rz * halfWidth,
			rx * halfWidth, 0.0f, rz * halfWidth, -rx * halfWidth, 0.0f, -rz * halfWidth};
		std::copy(corners, corners + 12, board.myCoords);
		// The sector: the camera's bearing from the tree, eighths from +z
		// turning towards +x.
		f32 bearing = std::atan2(ourCameraDirection[0], ourCameraDirection[2]) * 57.2957795f;
		if (bearing < 0.0f)
			bearing += 360.0f;
		const s32 sectors = s32(m.mySectors.size() / 4);
		// With 8 sectors, a direction along -x has bearing -90, turned into 270, and 270 / 360 * 8
		// gives sector 6. The clamp catches a tiny negative bearing that rounds to exactly 360 and
		// would give sector 8.
		board.mySector = std::clamp(s32(bearing / 360.0f * f32(sectors)), 0, sectors - 1);
		const f32* rect = &m.mySectors[size_t(board.mySector) * 4];
		const f32 side[8] = {rect[0], rect[1], rect[2], rect[1], rect[2], rect[3], rect[0], rect[3]};
		std::copy(side, side + 8, board.myTexCoords);
		const f32* top = m.myTopRect;
		const f32 topCorners[8] = {top[0], top[1], top[2], top[1], top[2], top[3], top[0], top[3]};
		std::copy(topCorners, topCorners + 8, board.myTopTexCoords);
	}
}

void CSpeedTreeRT::SetCamera(const f32 (&aPosition)[3], const f32 (&aDirection)[3])
{
	std::copy(aPosition, aPosition + 3, ourCameraPosition);
	std::copy(aDirection, aDirection + 3, ourCameraDirection);
}

void CSpeedTreeRT::GetCamera(f32 (&aPositionOut)[3], f32 (&aDirectionOut)[3])
{
	std::copy(ourCameraPosition, ourCameraPosition + 3, aPositionOut);
	std::copy(ourCameraDirection, ourCameraDirection + 3, aDirectionOut);
}

// The pointer is into the shared text, so copy it if it must outlive the next failure or reset.
const char* CSpeedTreeRT::GetCurrentError()
{
	return locKitError.c_str();
}

void CSpeedTreeRT::ResetError()
{
	locKitError.clear();
}
