// The fog of war: the module, the gather, the worker's sweep and the
// snapshot packing. The drawing is in TV3D_FogOfWarRender.cpp.
#include "TV3D_FogOfWar.h"

#include "PLCO_GameOptions.h"
#include "PLCO_Map.h"
#include "QC_Debug.h"
#include "QT_Thread.h"
#include "TV3D_FowSightTester.h"
#include "TVNP_FowThread.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <shared_mutex>

namespace
{
	// The row index's buckets by x.
	constexpr s32 locBucketCount = 160;
	// Positions spread over the first 128 buckets; the 32 above them only take what spills out of
	// full ones. With 512 records at most seven buckets are full when a record is placed, so a
	// spill from bucket 127 ends at 134 at the latest and no record is dropped.
	constexpr s32 locBucketSpan = 128;
	constexpr s32 locBucketCapacity = 64;
	// Sight lines start and end this far above the unit and the cell.
	constexpr f32 locEyeRaise = 4.0f;

	// Stays squared to save the root, so whatever it is compared with must be squared too: sight
	// radii are multiplied out, and the move and merge thresholds are squared distances.
	f32 locDistance2(const f32 (&a)[3], const f32 (&b)[3])
	{
		const f32 dx = a[0] - b[0];
		const f32 dy = a[1] - b[1];
		const f32 dz = a[2] - b[2];
		return dx * dx + dy * dy + dz * dz;
	}
}

// A circle excludes its rim, a rectangle includes its edges. The rectangle starts at its position
// and runs forward from there, with half the width to each side. At angle 0 lateral is dx and
// forward is dz: with width 10 and length 20 the offset (5, 20) is inside and (0, -1) is not. Any
// other shape contains nothing.
bool TV3D_LOSArea::Contains(f32 aX, f32 aZ) const
{
	const f32 dx = aX - myX;
	const f32 dz = aZ - myZ;
	if (myShape == SHAPE_CIRCLE)
		return myRadius * myRadius > dx * dx + dz * dz;
	if (myShape != SHAPE_RECTANGLE)
		return false;
	// The offset turned by minus the angle.
	const f32 s = std::sin(-myAngle);
	const f32 c = std::cos(-myAngle);
	const f32 lateral = dz * s + dx * c;
	const f32 forward = dz * c - dx * s;
	return -myWidth * 0.5f <= lateral && lateral <= myWidth * 0.5f && 0.0f <= forward && forward <= myLength;
}

TV3D_FogOfWar::Quality TV3D_FogOfWar::QualityFor(bool aQuadCoreFlag)
{
	// 512 / 8 = 64 blocks a side, so 4096 blocks let one pass cover the whole grid if the budget
	// lasts. The thresholds of 2.0 are squared, about 1.4 units.
	if (aQuadCoreFlag)
		return Quality{512, 4096, 500000000u, true, 2.0f, 2.0f};
	// 128 / 8 = 16 blocks a side make 256 blocks, so at 80 per pass a sweep takes at least four
	// passes. The squared thresholds stand for 2 units of movement and 4 units between twins.
	return Quality{128, 80, 5000u, false, 4.0f, 16.0f};
}

TV3D_FogOfWar* TV3D_FogOfWar::Create(const f32 (&aPlayableArea)[4], const PLCO_GameOptions* anOptions)
{
	// The old module goes before the new area is checked, so a refused area leaves no instance at
	// all.
	Destroy();
	const f32 width = aPlayableArea[2] - aPlayableArea[0];
	const f32 depth = aPlayableArea[3] - aPlayableArea[1];
	// Cells are placed by the area's size: none (or a reversed or unreadable
	// one) would divide by zero.
	if (!(width > 0.0f) || !(depth > 0.0f) || !std::isfinite(width) || !std::isfinite(depth))
	{
		QC_ERROR("TV3D_FogOfWar::Create(): the playable area (%g, %g) - (%g, %g) has no width or depth; no fog of war",
			aPlayableArea[0], aPlayableArea[1], aPlayableArea[2], aPlayableArea[3]);
		return nullptr;
	}
	const bool quadFlag = anOptions && anOptions->myQuadCoreLineOfSight.myValue == 1;
	ourInstance = new TV3D_FogOfWar(QualityFor(quadFlag), aPlayableArea);
	ourInstance->PrivCreateRenderObjects();
	return ourInstance;
}

void TV3D_FogOfWar::Destroy()
{
	if (!ourInstance)
		return;
	TV3D_FogOfWar* module = ourInstance;
	// Cleared first, so GetInstance already returns null while the render objects are released.
	// Nothing here waits for a worker: its last Step must be over before this call.
	ourInstance = nullptr;
	module->PrivReleaseRenderObjects();
	delete module;
}

TV3D_FogOfWar::TV3D_FogOfWar(const Quality& aQuality, const f32 (&aPlayableArea)[4])
	: myQuality(aQuality)
	, myMinX(aPlayableArea[0])
	, myMinZ(aPlayableArea[1])
	, myMaxX(aPlayableArea[2])
	, myMaxZ(aPlayableArea[3])
{
	const s32 n = myQuality.myGridSize;
	for (s32 buffer = 0; buffer < 2; ++buffer)
	{
		// Both buffers get their full size here and are not resized later. The buckets and the
		// candidate list hold pointers into them, which a reallocation would break.
		myRecords[buffer].resize(NUM_RECORDS);
		for (s32 k = 0; k < NUM_RECORDS; ++k)
			myRecords[buffer][k].myIndex = k;
	}
	myGrid.assign(size_t(n) * size_t(n), CELL_HIDDEN);
	myRowIndex.reserve(size_t(n));
	myCandidates.reserve(size_t(n));
	// DXT1 takes 8 bytes per 4 x 4 cells, half a byte per cell: 8192 bytes for the 128 grid,
	// 131072 for the 512 one.
	myStaging.assign(size_t(n) * size_t(n) / 2, 0);
	myActiveAreas.reserve(4);
	myPendingAreas.reserve(4);
}

TV3D_FogOfWar::~TV3D_FogOfWar() = default;

void TV3D_FogOfWar::SetTester(TV3D_FowSightTester* aTester)
{
	// Waits for a running Step, so the tester can't change in the middle of a pass.
	std::lock_guard<std::mutex> lock(myStepLock);
	myTester = aTester;
}

void TV3D_FogOfWar::SetMap(const PLCO_Map* aMap)
{
	std::lock_guard<std::mutex> lock(myStepLock);
	myMap = aMap;
}

// ---------------------------------------------------------------------------
// Main thread

void TV3D_FogOfWar::AddArea(const TV3D_LOSArea& anArea, f32 aNow)
{
	TV3D_LOSArea area = anArea;
	// Replaces whatever end time the caller's area carried.
	area.myEndTime = aNow + AREA_LIFETIME;
	myPendingAreas.push_back(area);
}

// An end time of 0 means no end: PrivInsideArea keeps such an area revealing and Step doesn't
// delete it.
void TV3D_FogOfWar::SetAreaEndTime(s32 anId, f32 anEndTime)
{
	bool pendingFlag = false;
	for (TV3D_LOSArea& area : myPendingAreas)
		if (area.myId == anId)
		{
			area.myEndTime = anEndTime;
			pendingFlag = true;
		}
	// An area already handed over learns it with the next gather.
	if (!pendingFlag)
		myPendingEndTimes.push_back({anId, anEndTime});
}

// A call that returns early loses nothing of the areas and end times: they stay in the pending
// lists for the next gather. The units are read afresh each time.
void TV3D_FogOfWar::GatherUnits(const TV3D_FowUnitSample* someSlots, const TV3D_FowViewer& aViewer, f32 aNow)
{
	// The worker has not taken the previous gather yet.
	if (myRecordsReadyFlag.load(std::memory_order_acquire) == 1)
		return;
	// While the ready flag is 0 the worker uses only the current buffer, so the other one belongs
	// to this thread until the flag is raised.
	const s32 back = myCurrent.load(std::memory_order_acquire) ^ 1;
	std::vector<TV3D_FowUnitRecord>& records = myRecords[back];
	for (s32 slot = 0; slot < NUM_RECORDS; ++slot)
	{
		TV3D_FowUnitRecord& record = records[slot];
		const TV3D_FowUnitSample* sample = someSlots ? &someSlots[slot] : nullptr;
		if (!sample || !sample->myPresentFlag)
		{
			record.myUnitId = -1;
			continue;
		}
		// A record whose slot holds another unit than before starts again.
		if (record.IsFree() || u16(record.myUnitId) != sample->myUnitId)
		{
			// The record is compared with what this same buffer held two gathers ago, so a new
			// unit normally starts again in two gathers running, once per buffer. The far last
			// position makes it count as moved at the end of the sweep, and the fresh flag keeps
			// PrivTakeGather from copying the worker's older state over these values.
			record.myUnitId = s16(sample->myUnitId);
			record.myLastPosition[0] = record.myLastPosition[1] = record.myLastPosition[2] = 10000.0f;
			record.myMargin = 0.0f;
			record.myMovedCounter = 2;
			record.myFreshFlag = 1;
		}
		record.myIndex = slot;
		record.myTeam = sample->myTeam;
		record.myFriendlyFlag = sample->myFriendlyFlag ? 1 : 0;
		record.mySightRadius = sample->mySightRadius;
		std::memcpy(record.myPosition, sample->myPosition, sizeof(record.myPosition));
	}
	// The areas and end times go over with the records.
	HandOver& handOver = myHandOver[back];
	// The worker emptied its lists when it took the last gather, so the swap hands the entries
	// over without copying and gives their storage back for reuse.
	handOver.myAreas.swap(myPendingAreas);
	myPendingAreas.clear();
	handOver.myEndTimes.swap(myPendingEndTimes);
	myPendingEndTimes.clear();
	handOver.myViewer = aViewer;
	handOver.myTime = aNow;
	// Must stay last: the release publishes everything written above, and from here on the back
	// buffer is the worker's.
	myRecordsReadyFlag.exchange(1, std::memory_order_acq_rel);
}

// ---------------------------------------------------------------------------
// Worker

void TV3D_FogOfWar::ThreadStep(TVNP_FowThread& aThread, void* anArgument)
{
	(void)aThread;
	if (anArgument)
		static_cast<TV3D_FogOfWar*>(anArgument)->Step();
	QT_Sleep(1);
}

void TV3D_FogOfWar::Invalidate()
{
	std::lock_guard<std::mutex> lock(myStepLock);
	for (TV3D_FowUnitRecord& record : myRecords[myCurrent.load()])
	{
		// The count drops by one at the end of each sweep, so 2 lasts through the rest of the
		// running sweep and the whole of the next. With 1, blocks already passed in this sweep
		// would miss the test.
		record.myMovedCounter = 2;
		record.myMargin = 0.0f;
	}
}

void TV3D_FogOfWar::PrivTakeGather()
{
	const s32 previous = myCurrent.load(std::memory_order_relaxed);
	const s32 current = previous ^ 1;
	// What the worker alone keeps of a unit goes with it into the new
	// buffer, so that a unit that stands still keeps its cells.
	std::vector<TV3D_FowUnitRecord>& records = myRecords[current];
	const std::vector<TV3D_FowUnitRecord>& older = myRecords[previous];
	for (s32 slot = 0; slot < NUM_RECORDS; ++slot)
	{
		TV3D_FowUnitRecord& record = records[slot];
		const TV3D_FowUnitRecord& before = older[slot];
		// Only the same unit in the same slot inherits the state. Without the copy the buffer
		// would bring back values from two gathers ago.
		if (!record.IsFree() && !record.myFreshFlag && before.myUnitId == record.myUnitId)
		{
			std::memcpy(record.myLastPosition, before.myLastPosition, sizeof(record.myLastPosition));
			record.myMovedCounter = before.myMovedCounter;
			record.myMargin = before.myMargin;
		}
		record.myFreshFlag = 0;
	}
	HandOver& handOver = myHandOver[current];
	for (const TV3D_LOSArea& area : handOver.myAreas)
		myActiveAreas.push_back(area);
	handOver.myAreas.clear();
	for (const EndTimeChange& change : handOver.myEndTimes)
		for (TV3D_LOSArea& area : myActiveAreas)
			if (area.myId == change.myId)
				area.myEndTime = change.myEndTime;
	handOver.myEndTimes.clear();
	myViewer = handOver.myViewer;
	myTime = handOver.myTime;
	// Has to come before the flag is cleared: GatherUnits derives its back buffer from this index,
	// and with the old value it would write into the records the worker now reads.
	myCurrent.store(current, std::memory_order_release);
	// The main thread may fill the other buffer from here on.
	myRecordsReadyFlag.exchange(0, std::memory_order_acq_rel);
}

// Blocks are processed only when a new gather has arrived. The block position is kept between
// passes, so a sweep resumes where the last pass stopped, with newer unit positions.
void TV3D_FogOfWar::Step()
{
	std::lock_guard<std::mutex> lock(myStepLock);
	myCost = 0;
	if (myRecordsReadyFlag.load(std::memory_order_acquire) == 1)
	{
		PrivTakeGather();
		const s32 n = myQuality.myGridSize;
		// The buffers have just changed places, and the candidate pointers still lead into the old
		// one. The rebuild also marks them as outdated.
		PrivBuildRowIndex();
		for (s32 block = 0; block < myQuality.myBlocksPerPass; ++block)
		{
			PrivProcessBlock();
			myCandidatesBuiltFlag = false;
			myBlockColumn += BLOCK;
			if (myBlockColumn >= n)
			{
				myBlockColumn = 0;
				myBlockRow += BLOCK;
				if (myBlockRow >= n)
				{
					myBlockRow = 0;
					// Done only between sweeps, so that every block of a sweep has its turn before
					// a unit's count goes down.
					PrivUpdateMovedCounters();
					PrivPackSnapshot();
					mySweepCount.fetch_add(1);
				}
				PrivBuildRowIndex();
			}
			// Checked after a block, so each pass makes progress however small the budget. With
			// 5000, some fifty successful sight tests at 101 each use it up.
			if (myCost > myQuality.myPassBudget)
				break;
		}
	}
	// Areas more than 5 s past their end go (the last takes the place).
	for (s32 k = s32(myActiveAreas.size()) - 1; k >= 0; --k)
	{
		const TV3D_LOSArea& area = myActiveAreas[size_t(k)];
		if (area.myEndTime != 0.0f && area.myEndTime + AREA_GRACE < myTime)
		{
			// The loop runs downwards, so the entry moved in here has been checked already.
			myActiveAreas[size_t(k)] = myActiveAreas.back();
			myActiveAreas.pop_back();
		}
	}
}

// Picks the records whose sight reaches the current row of blocks in z, sorts them into buckets by
// x so that twins need only be sought nearby, and keeps the slots of those that remain.
void TV3D_FogOfWar::PrivBuildRowIndex()
{
	std::vector<TV3D_FowUnitRecord>& records = myRecords[myCurrent.load(std::memory_order_relaxed)];
	const s32 n = myQuality.myGridSize;
	myCost += u32(records.size());
	const f32 cellZ = (myMaxZ - myMinZ) / f32(n);
	const f32 rowCentre = myMinZ + f32(myBlockRow + BLOCK / 2) * cellZ;
	const f32 halfHeight = f32(BLOCK / 2) * cellZ;
	// With 8-byte pointers this takes 80 KB of the worker's stack. Entries are not initialised;
	// only the first counts[bucket] of each bucket are valid.
	TV3D_FowUnitRecord* buckets[locBucketCount][locBucketCapacity];
	s32 counts[locBucketCount] = {};
	for (TV3D_FowUnitRecord& record : records)
	{
		if (record.IsFree() || !(record.mySightRadius + halfHeight > std::fabs(record.myPosition[2] - rowCentre)))
			continue;
		// For an area from x = 0 to 1280, a unit at 25 gives 2.5 and goes to bucket 2. Units
		// outside the area land in the edge buckets, unreadable positions in bucket 0.
		const f32 place = (record.myPosition[0] - myMinX) / (myMaxX - myMinX) * f32(locBucketSpan);
		s32 bucket = std::isfinite(place) ? s32(std::clamp(std::floor(place), 0.0f, f32(locBucketSpan - 1))) : 0;
		while (bucket < locBucketCount && counts[bucket] >= locBucketCapacity)
			++bucket;
		if (bucket < locBucketCount)
			buckets[bucket][counts[bucket]++] = &record;
	}
	// Near twins: only the one with the larger sight (on a tie the higher)
	// stays.
	const f32 merge = myQuality.myMergeThreshold;
	auto removeAt = [&](s32 aBucket, s32 anEntry) {
		buckets[aBucket][anEntry] = buckets[aBucket][counts[aBucket] - 1];
		--counts[aBucket];
	};
	for (s32 bucket = 0; bucket < locBucketCount - 1; ++bucket)
	{
		// The inner loops may remove several entries of this bucket, so the next entry is also
		// capped by the current count.
		for (s32 entry = counts[bucket] - 1; entry >= 0; entry = std::min(entry - 1, counts[bucket] - 1))
		{
			s32 at = entry;
			TV3D_FowUnitRecord* a = buckets[bucket][at];
			bool lostFlag = false;
			// Looking one bucket ahead is enough: pairs with the previous bucket were compared
			// when that one had its turn.
			for (s32 other = bucket; other <= bucket + 1 && !lostFlag; ++other)
			{
				for (s32 j = counts[other] - 1; j >= 0; --j)
				{
					TV3D_FowUnitRecord* b = buckets[other][j];
					if (b == a || !(locDistance2(a->myPosition, b->myPosition) < merge))
						continue;
					// On equal sight and equal height a loses, so one of two identical twins still
					// remains.
					const bool aWinsFlag = a->mySightRadius > b->mySightRadius
						|| (a->mySightRadius == b->mySightRadius && a->myPosition[1] > b->myPosition[1]);
					if (!aWinsFlag)
					{
						removeAt(bucket, at);
						lostFlag = true;
						break;
					}
					// The bucket's last entry takes b's place; that may be a.
					const bool movesAFlag = other == bucket && at == counts[bucket] - 1;
					// With a at 4, the last of five entries, and b at 1, a moves to 1. Its place
					// must follow, or a later removal would drop some other record.
					removeAt(other, j);
					if (movesAFlag)
						at = j;
				}
			}
		}
	}
	myRowIndex.clear();
	for (s32 bucket = 0; bucket < locBucketCount; ++bucket)
		for (s32 entry = 0; entry < counts[bucket]; ++entry)
			myRowIndex.push_back(buckets[bucket][entry]->myIndex);
	myCandidatesBuiltFlag = false;
}

// Runs at most once per block, and only when a cell of it needs a new owner. A block whose cells
// all keep their units never pays for it.
void TV3D_FogOfWar::PrivBuildCandidates()
{
	std::vector<TV3D_FowUnitRecord>& records = myRecords[myCurrent.load(std::memory_order_relaxed)];
	const s32 n = myQuality.myGridSize;
	myCost += u32(myRowIndex.size());
	const f32 cellX = (myMaxX - myMinX) / f32(n);
	const f32 cellZ = (myMaxZ - myMinZ) / f32(n);
	const f32 centreX = myMinX + f32(myBlockColumn + BLOCK / 2) * cellX;
	const f32 centreZ = myMinZ + f32(myBlockRow + BLOCK / 2) * cellZ;
	const f32 halfDiagonal = std::sqrt(f32(BLOCK / 2) * cellX * f32(BLOCK / 2) * cellX + f32(BLOCK / 2) * cellZ * f32(BLOCK / 2) * cellZ);
	myCandidates.clear();
	for (s32 index : myRowIndex)
	{
		TV3D_FowUnitRecord& record = records[size_t(index)];
		const f32 dx = record.myPosition[0] - centreX;
		const f32 dz = record.myPosition[2] - centreZ;
		// Negative when the sight circle reaches the circle around the block. A unit 30 away with
		// sight 25 and a half diagonal of 11 gives -6 and stays. Height is left out, which can
		// only let in too many: PrivSees measures the full distance.
		const f32 margin = std::sqrt(dx * dx + dz * dz) - (record.mySightRadius + halfDiagonal);
		if (margin < 0.0f)
		{
			record.myMargin = margin;
			myCandidates.push_back(&record);
		}
	}
	myCost += 3u * u32(myCandidates.size());
	// The units covering the block most deeply come first, as they are the likeliest to see any of
	// its cells.
	std::stable_sort(myCandidates.begin(), myCandidates.end(),
		[](const TV3D_FowUnitRecord* a, const TV3D_FowUnitRecord* b) { return a->myMargin < b->myMargin; });
	myCandidatesBuiltFlag = true;
}

f32 TV3D_FogOfWar::PrivCellHeight(f32 aX, f32 aZ) const
{
	if (!myMap)
		return 0.0f;
	// The main thread changes ground objects and heights under the map's
	// change lock.
	std::shared_lock<std::shared_mutex> lock(myMap->GetChangeLock());
	f32 objectY = 0.0f;
	if (!myMap->GetObjectY(aX, aZ, objectY))
		objectY = 0.0f;
	const u16* grid = myMap->GetDeformedHeightMap() ? myMap->GetDeformedHeightMap() : myMap->GetHeightMap();
	const f32 terrainY = PLCO_Map::SampleHeightField(grid, myMap->GetWidth(), myMap->GetHeight(), aX, aZ);
	// The highest surface counts, so a cell over deep water is tested at the water level and one
	// under a ground object at the object's top.
	return std::max(std::max(objectY, terrainY), myMap->GetWaterLevel());
}

// The checks run from cheap to costly: side and vision mode, then distance, and the sight line
// last. The cost grows along the way, which is how Step notices an expensive pass.
bool TV3D_FogOfWar::PrivSees(const TV3D_FowUnitRecord& aRecord, f32 aX, f32 aY, f32 aZ)
{
	if (aRecord.myTeam == 0)
		return false;
	if (!myViewer.myVisionModeFlag)
	{
		if (!aRecord.myFriendlyFlag)
			return false;
	}
	else if (myViewer.myVisionMode == 0 || (myViewer.myVisionMode == 1 && !aRecord.myFriendlyFlag))
		return false;
	++myCost;
	const f32 point[3] = {aX, aY, aZ};
	if (!(aRecord.mySightRadius * aRecord.mySightRadius > locDistance2(aRecord.myPosition, point)))
		return false;
	if (myQuality.myRayTestFlag && myTester)
	{
		const QC_Vector3f from(aRecord.myPosition[0], aRecord.myPosition[1] + locEyeRaise, aRecord.myPosition[2]);
		const QC_Vector3f to(aX, aY + locEyeRaise, aZ);
		if (myTester->IsSightBlocked(from, to))
			return false;
	}
	myCost += 100;
	return true;
}

bool TV3D_FogOfWar::PrivInsideArea(f32 aX, f32 aZ) const
{
	for (const TV3D_LOSArea& area : myActiveAreas)
		if ((area.myEndTime == 0.0f || myTime < area.myEndTime) && area.Contains(aX, aZ))
			return true;
	return false;
}

void TV3D_FogOfWar::PrivProcessBlock()
{
	myCost += 64;
	std::vector<TV3D_FowUnitRecord>& records = myRecords[myCurrent.load(std::memory_order_relaxed)];
	const s32 n = myQuality.myGridSize;
	const f32 cellX = (myMaxX - myMinX) / f32(n);
	const f32 cellZ = (myMaxZ - myMinZ) / f32(n);
	for (s32 row = myBlockRow; row < myBlockRow + BLOCK; ++row)
	{
		for (s32 column = myBlockColumn; column < myBlockColumn + BLOCK; ++column)
		{
			s16& cell = myGrid[size_t(row) * size_t(n) + size_t(column)];
			const f32 x = myMinX + f32(column) * cellX;
			const f32 z = myMinZ + f32(row) * cellZ;
			bool heightFlag = false;
			f32 y = 0.0f;
			// Looked up at most once per cell and only when a test needs it, since PrivCellHeight
			// takes the map's lock. A cell kept by a unit that stands still never asks.
			auto height = [&]() {
				if (!heightFlag)
				{
					y = PrivCellHeight(x, z);
					heightFlag = true;
				}
				return y;
			};
			// A cell is a unit's only while it names one of the records;
			// anything else at or past the count is hidden.
			const bool heldUnitFlag = cell >= 0 && cell < NUM_RECORDS;
			// The flag remembers what the cell held on entry, even if it is hidden just below. An
			// owner whose moved count is 0 keeps its cell untested; a slot taken over by another
			// unit comes with a fresh count and is tested.
			if (heldUnitFlag)
			{
				const TV3D_FowUnitRecord& owner = records[size_t(cell)];
				if (owner.IsFree())
					cell = CELL_HIDDEN;
				else if (owner.myMovedCounter != 0 && !PrivSees(owner, x, height(), z))
					cell = CELL_HIDDEN;
			}
			else if (cell != CELL_AREA)
				cell = CELL_HIDDEN;
			if (cell != CELL_HIDDEN && cell != CELL_AREA)
				continue;
			if (!myCandidatesBuiltFlag)
				PrivBuildCandidates();
			s32 position = 0;
			bool claimedFlag = false;
			for (; position < s32(myCandidates.size()); ++position)
			{
				TV3D_FowUnitRecord* candidate = myCandidates[size_t(position)];
				// A cell that no unit held was already refused by the units that stand still, so
				// only moved ones are tried. A cell that has just lost its owner tries them all,
				// because a still unit may have seen it all along behind that owner.
				if (!heldUnitFlag && candidate->myMovedCounter == 0)
					continue;
				if (!PrivSees(*candidate, x, height(), z))
					continue;
				cell = s16(candidate->myIndex);
				// The finder moves to the front, as it probably sees the next cell too: A, B, C
				// with a hit on C becomes C, A, B.
				std::rotate(myCandidates.begin(), myCandidates.begin() + position, myCandidates.begin() + position + 1);
				claimedFlag = true;
				break;
			}
			myCost += u32(position);
			if (!claimedFlag)
				cell = PrivInsideArea(x, z) ? CELL_AREA : CELL_HIDDEN;
		}
	}
}

void TV3D_FogOfWar::PrivUpdateMovedCounters()
{
	std::vector<TV3D_FowUnitRecord>& records = myRecords[myCurrent.load(std::memory_order_relaxed)];
	myCost += u32(records.size());
	for (TV3D_FowUnitRecord& record : records)
	{
		if (record.IsFree())
			continue;
		// Measured from where the unit last counted as moved, so slow drift adds up. With the
		// threshold 4.0, steps of 0.5 per sweep count at the fifth, 2.5 units away.
		if (locDistance2(record.myPosition, record.myLastPosition) > myQuality.myMoveThreshold)
		{
			std::memcpy(record.myLastPosition, record.myPosition, sizeof(record.myLastPosition));
			record.myMovedCounter = 1;
		}
		else if (record.myMovedCounter != 0)
			--record.myMovedCounter;
	}
}

// The size must be a multiple of 4, and the output must hold half a byte per cell.
void TV3D_FogOfWar::PackGrid(const s16* aGrid, s32 aSize, u8* aBlocksOut)
{
	u8* out = aBlocksOut;
	for (s32 groupRow = 0; groupRow < aSize / 4; ++groupRow)
	{
		for (s32 groupColumn = 0; groupColumn < aSize / 4; ++groupColumn)
		{
			// Colour 0 = 0xFFFE below colour 1 = 0xFFFF: the three-colour mode
			// with index 3 transparent black.
			const u32 colours = 0xFFFFFFFEu;
			u32 indices = 0;
			for (s32 r = 0; r < 4; ++r)
			{
				// Row 1, cell 2 of a group shifts by 8 + 4 = 12 and sets 0x3000 when hidden. A
				// cell revealed by an area holds 32767, which isn't negative, so it stays white.
				const s16* row = aGrid + size_t(groupRow * 4 + r) * size_t(aSize) + size_t(groupColumn * 4);
				for (s32 c = 0; c < 4; ++c)
					if (row[c] < 0)
						indices |= 3u << (8 * r + 2 * c);
			}
			// Written byte by byte, lowest first, so the result doesn't depend on the machine's
			// byte order.
			for (s32 b = 0; b < 4; ++b)
				out[b] = u8(colours >> (8 * b));
			for (s32 b = 0; b < 4; ++b)
				out[4 + b] = u8(indices >> (8 * b));
			out += 8;
		}
	}
}

// A sweep that ends while the last snapshot is still waiting isn't packed. Nothing is queued: the
// next sweep to find the flag clear packs the grid as it is then.
void TV3D_FogOfWar::PrivPackSnapshot()
{
	if (mySnapshotReadyFlag.load(std::memory_order_acquire) == 1)
		return;
	const s32 k = mySnapshotIndex.load(std::memory_order_relaxed) ^ 1;
	// The index changes even if the texture turns out to be missing, so the next attempt tries the
	// other one.
	mySnapshotIndex.store(k, std::memory_order_relaxed);
	// With textures made, the one to fill must exist; without a renderer the
	// snapshot is packed for its readers all the same.
	if (myRenderObjectsFlag && !mySnapshotTextures[k])
		return;
	PackGrid(myGrid.data(), myQuality.myGridSize, myStaging.data());
	// The release makes the staging bytes and the index visible to whoever sees the flag, so both
	// must be written before it.
	mySnapshotReadyFlag.exchange(1, std::memory_order_acq_rel);
}
