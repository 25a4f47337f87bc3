// The wind field: its emitters, the two halves of each field and the
// hand-over of finished fields to the main thread.
#include "TV3D_WindSystem.h"

#include "TV3D_WindCalculationThread.h"
#include "TV3D_WindEmitter.h"

#include "Ice.h"
#include "QC_Debug.h"
#include "QC_Math.h"
#include "QT_Thread.h"

#include <algorithm>
#include <cstring>

namespace
{
	// Every wait polls: the first 100 polls only yield, then 1 ms apart.
	class locSpin
	{
	public:
		void Poll() { QT_Sleep(myPolls++ < 100 ? 0 : 1); }

	private:
		// Each wait makes its own locSpin, so the count starts at 0 and a short wait ends among
		// the yields.
		u32 myPolls = 0;
	};

	// Null counts as not running, so SwapBuffers(nullptr) looks once and never waits.
	bool locRuns(const QT_Thread* aThread)
	{
		return aThread && aThread->IsRunning() && !aThread->IsStopRequested();
	}

	// Not the opposite of locRuns: a null caller never stops, so Update(nullptr) waits for the
	// other half to the end.
	bool locStopping(const QT_Thread* aCaller)
	{
		return aCaller && aCaller->IsStopRequested();
	}
}

// Three buffers lie end to end in one block, two floats a cell: 65536 x 2 x 3 = 393216 floats,
// with buffer 2 starting at float 262144.
TV3D_WindSystem::TV3D_WindSystem(f32 aMapSizeX, f32 aMapSizeZ)
	: myBuffers(size_t(CELL_COUNT) * 2u * 3u, 0.0f)
	, myMapSizeX(aMapSizeX)
	, myMapSizeZ(aMapSizeZ)
{
	(void)myEmitters.Init(8, 8);
}

TV3D_WindSystem* TV3D_WindSystem::Create(const Ice* aWind, f32 aMapSizeX, f32 aMapSizeZ, f64 aTime)
{
	std::vector<TV3D_WindEmitter*> emitters;
	const u32 count = aWind ? Ice::GetNumMembers(aWind, true) : 0u;
	for (u32 i = 0; i < count; ++i)
		if (TV3D_WindEmitter* emitter = TV3D_WindEmitter::Load(Ice::GetMemberAtIndex(aWind, i), aTime))
			emitters.push_back(emitter);
	return Create(emitters, aMapSizeX, aMapSizeZ, aTime);
}

TV3D_WindSystem* TV3D_WindSystem::Create(const std::vector<TV3D_WindEmitter*>& someEmitters, f32 aMapSizeX,
	f32 aMapSizeZ, f64 aTime)
{
	if (!(aMapSizeX > 0.0f) || !(aMapSizeZ > 0.0f))
	{
		QC_ERROR("TV3D_WindSystem::Create(): the map is %g x %g; no wind field", double(aMapSizeX), double(aMapSizeZ));
		// The emitters were handed over with the call, so they are freed here too.
		for (TV3D_WindEmitter* emitter : someEmitters)
			delete emitter;
		return nullptr;
	}
	TV3D_WindSystem* system = new TV3D_WindSystem(aMapSizeX, aMapSizeZ);
	for (TV3D_WindEmitter* emitter : someEmitters)
		if (emitter && !system->myEmitters.Add(emitter))
		{
			QC_ERROR("TV3D_WindSystem::Create(): no room for the wind emitter of '%s'", emitter->GetPatternName().GetText());
			delete emitter;
		}
	// Until SetTime is called, updates advance the emitters to this time.
	system->myTime.store(aTime);
	system->myCalculationThread = new TV3D_WindCalculationThread(*system);
	// Without it the updater computes whole fields alone.
	if (!system->myCalculationThread->Start())
		QC_ERROR("TV3D_WindSystem::Create(): the wind calculation thread did not start");
	return system;
}

TV3D_WindSystem::~TV3D_WindSystem()
{
	// The thread first: after a stop in the middle of a field it may still be
	// reading the emitters.
	if (myCalculationThread)
		myCalculationThread->StopAndDelete();
	myCalculationThread = nullptr;
	for (TV3D_WindEmitter* emitter : myEmitters)
		delete emitter;
}

void TV3D_WindSystem::Update(const QT_Thread* aCaller)
{
	// Read once, so that one update takes all emitters to the same time even if SetTime runs
	// meanwhile.
	const f64 time = myTime.load(std::memory_order_acquire);
	for (TV3D_WindEmitter* emitter : myEmitters)
		emitter->Advance(time);
	PrivStep(aCaller);
}

// One step by what is full. From the start without swaps: field 1 goes straight into back buffer
// 1, field 2 into staging, and the third call only sleeps. After a swap buffer 0 is the back one,
// and the next call copies field 2 into it. False means a stop cut the field short and nothing was
// published.
bool TV3D_WindSystem::PrivStep(const QT_Thread* aCaller)
{
	const bool stagingFull = myStagingFull.load(std::memory_order_acquire) != 0;
	const bool backReady = myBackReady.load(std::memory_order_acquire) != 0;
	// Loaded after myBackReady: a cleared flag then guarantees that the flipped index is seen too.
	const s32 back = myFrontIndex.load(std::memory_order_acquire) ^ 1;
	if (!stagingFull && !backReady)
	{
		if (!PrivComputeField(back, aCaller))
			return false;
		myBackReady.store(1, std::memory_order_release);
		return true;
	}
	if (!stagingFull && backReady)
	{
		myStagingFull.store(1, std::memory_order_release);
		if (!PrivComputeField(2, aCaller))
		{
			myStagingFull.store(0, std::memory_order_release);
			return false;
		}
		// Not swapped meanwhile: the field stays in staging until a later step finds the back
		// buffer free.
		if (myBackReady.load(std::memory_order_acquire) != 0)
			return true;
		// The main thread swapped during the computation, so the index is read again; the one in
		// back now names the front buffer.
		PrivCopyStagingTo(myFrontIndex.load(std::memory_order_acquire) ^ 1);
		myBackReady.store(1, std::memory_order_release);
		myStagingFull.store(0, std::memory_order_release);
		return true;
	}
	if (stagingFull && !backReady)
	{
		PrivCopyStagingTo(back);
		myBackReady.store(1, std::memory_order_release);
		myStagingFull.store(0, std::memory_order_release);
		return true;
	}
	QT_Sleep(1);
	return true;
}

bool TV3D_WindSystem::PrivComputeField(s32 aBuffer, const QT_Thread* aCaller)
{
	// Cleared before the request, or the last field's 1 would end the wait below at once.
	myCalculationDone.store(0, std::memory_order_release);
	// Kept for the whole call, so the request and the choice of who computes the second half
	// agree.
	const bool helperFlag = locRuns(myCalculationThread);
	if (helperFlag)
		myCalculationThread->Request(aBuffer);
	ComputeRows(0, GRID_SIDE / 2, aBuffer);
	if (!helperFlag)
		ComputeRows(GRID_SIDE / 2, GRID_SIDE, aBuffer);
	else
	{
		// Only while the other half is still being computed and no one asks
		// this thread to stop.
		myWaitingFlag.store(true, std::memory_order_release);
		locSpin spin;
		while (myCalculationDone.load(std::memory_order_acquire) == 0)
		{
			if (locStopping(aCaller))
			{
				myWaitingFlag.store(false, std::memory_order_release);
				return false;
			}
			if (!locRuns(myCalculationThread) && myCalculationThread->GetRequestedBuffer() != -1)
			{
				// It ended before taking the request: the second half here.
				ComputeRows(GRID_SIDE / 2, GRID_SIDE, aBuffer);
				break;
			}
			spin.Poll();
		}
		myWaitingFlag.store(false, std::memory_order_release);
	}
	// Only finished fields get a number, counted from 1.
	mySerials[aBuffer] = myFieldCount.fetch_add(1, std::memory_order_acq_rel) + 1u;
	return true;
}

void TV3D_WindSystem::PrivCopyStagingTo(s32 aBuffer)
{
	std::memcpy(PrivBuffer(aBuffer), PrivBuffer(2), size_t(CELL_COUNT) * 2u * sizeof(f32));
	// A copy is the same field, so it keeps its number and the count stays.
	mySerials[aBuffer] = mySerials[2];
}

void TV3D_WindSystem::ComputeRows(s32 aFirst, s32 aLast, s32 aBuffer)
{
	// The cells are square along x and z on a square map; along z this uses
	// the map's own size, as GetWind does.
	const f64 cellX = f64(myMapSizeX) / f64(GRID_SIDE);
	const f64 cellZ = f64(myMapSizeZ) / f64(GRID_SIDE);
	f32* buffer = PrivBuffer(aBuffer);
	for (s32 j = aFirst; j < aLast; ++j)
	{
		// Sampled at the cell's centre: on a map 1536 long a cell is 6 units, so row 0 lies at z =
		// 3.
		const f64 z = (f64(j) + 0.5) * cellZ;
		for (s32 i = 0; i < GRID_SIDE; ++i)
		{
			const f64 x = (f64(i) + 0.5) * cellX;
			f64 ax = 0.0;
			f64 az = 0.0;
			for (const TV3D_WindEmitter* emitter : myEmitters)
				emitter->AddContribution(x, z, ax, az);
			f32* cell = buffer + (size_t(j) * size_t(GRID_SIDE) + size_t(i)) * 2u;
			cell[0] = f32(ax * 0.33);
			cell[1] = f32(az * 0.33);
		}
	}
}

// The flag is tested before the updater, so a field already finished is still swapped in after the
// updater stopped.
bool TV3D_WindSystem::SwapBuffers(const QT_Thread* anUpdater)
{
	locSpin spin;
	while (myBackReady.load(std::memory_order_acquire) == 0)
	{
		if (!locRuns(anUpdater))
			return false;
		spin.Poll();
	}
	// The index flips before the flag clears; the other way round the updater could take the old
	// index and write into the front buffer.
	myFrontIndex.store(myFrontIndex.load(std::memory_order_relaxed) ^ 1, std::memory_order_release);
	myBackReady.store(0, std::memory_order_release);
	return true;
}

QC_Vector3f TV3D_WindSystem::GetWind(const QC_Vector3f& aPosition) const
{
	// The half cell undoes the centre offset of ComputeRows: with cells of 6 units, x = 3 gives 0,
	// exactly cell 0.
	const f32 gx = aPosition.x / (myMapSizeX / f32(GRID_SIDE)) - 0.5f;
	const f32 gz = aPosition.z / (myMapSizeZ / f32(GRID_SIDE)) - 0.5f;
	// Written as negated comparisons so that NaN fails as well; the bound also keeps the casts to
	// s32 in range.
	if (!(std::abs(gx) < 1.0e6f) || !(std::abs(gz) < 1.0e6f))
		return QC_Vector3f(0.0f, 0.0f, 0.0f);
	s32 i = s32(gx);
	s32 j = s32(gz);
	const f32 fx = gx - f32(i);
	const f32 fz = gz - f32(j);
	i = std::clamp(i, 0, GRID_SIDE - 2);
	j = std::clamp(j, 0, GRID_SIDE - 2);
	const f32* buffer = GetFrontBuffer();
	auto cell = [&](s32 aI, s32 aJ) { return buffer + (size_t(aJ) * size_t(GRID_SIDE) + size_t(aI)) * 2u; };
	const f32* c00 = cell(i, j);
	const f32* c10 = cell(i + 1, j);
	const f32* c01 = cell(i, j + 1);
	const f32* c11 = cell(i + 1, j + 1);
	// Bilinear weights, which add up to 1: midway between four centres each is 0.25.
	const f32 w00 = (1.0f - fx) * (1.0f - fz);
	const f32 w10 = fx * (1.0f - fz);
	const f32 w01 = (1.0f - fx) * fz;
	const f32 w11 = fx * fz;
	return QC_Vector3f(c00[0] * w00 + c10[0] * w10 + c01[0] * w01 + c11[0] * w11, 0.0f,
		c00[1] * w00 + c10[1] * w10 + c01[1] * w01 + c11[1] * w11);
}
