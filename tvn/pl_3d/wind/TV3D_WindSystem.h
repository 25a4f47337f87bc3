// TV3D_WindSystem: the map's wind field, 256 x 256 horizontal wind vectors
// over the whole map, summed from the emitters of the map's "myWind" and
// computed over and over by two background threads: the caller of Update
// (the player view's "Wind main thread", rows 0 to 127 and every copy) and
// the system's own TV3D_WindCalculationThread (rows 128 to 255). Finished
// fields reach the main thread through two alternating buffers and a third
// staging one; SwapBuffers, once a frame, makes the newest the front one,
// which GetWind samples.
//
// Waits: SwapBuffers waits for a field only while the updater it is given
// runs and is not being stopped; Update waits for the calculation thread only
// while that runs (else it computes the second half itself) and its caller is
// not being stopped. A stop in the middle of a field leaves that field
// unfinished and returns at once.
//
// Threads: Create, SwapBuffers, GetWind, SetTime and the destruction on the
// main thread (GetWind also on a job the main thread waits for); Update on
// one background thread. The owner stops the updater before deleting.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"

#include <atomic>
#include <vector>

class Ice;
class QT_Thread;
template <typename T>
class QC_Vector3;
typedef QC_Vector3<float> QC_Vector3f;
class TV3D_WindCalculationThread;
class TV3D_WindEmitter;

class TV3D_WindSystem
{
public:
	static constexpr s32 GRID_SIDE = 256;
	static constexpr s32 CELL_COUNT = GRID_SIDE * GRID_SIDE;

	// Every member of aWind (null: none) an emitter, those that fail left
	// out; over a map of the world sizes; the calculation thread started.
	// Null when the map has no size.
	[[nodiscard]] static TV3D_WindSystem* Create(const Ice* aWind, f32 aMapSizeX, f32 aMapSizeZ, f64 aTime);
	// The same from emitters made already (owned from here on; nulls are
	// skipped).
	[[nodiscard]] static TV3D_WindSystem* Create(const std::vector<TV3D_WindEmitter*>& someEmitters, f32 aMapSizeX,
		f32 aMapSizeZ, f64 aTime);
	~TV3D_WindSystem();

	TV3D_WindSystem(const TV3D_WindSystem&) = delete;
	TV3D_WindSystem& operator=(const TV3D_WindSystem&) = delete;

	// Main thread: the time the next Update advances the emitters to.
	void SetTime(f64 aTime) { myTime.store(aTime, std::memory_order_release); }
	// Background: the emitters on to the set time, then one step of the
	// hand-over. aCaller (may be null) is the thread whose stop ends waits.
	void Update(const QT_Thread* aCaller);
	// Main thread: true when a newer field became the front one.
	bool SwapBuffers(const QT_Thread* anUpdater);
	// The front field's wind at a world position (y is 0).
	QC_Vector3f GetWind(const QC_Vector3f& aPosition) const;

	// The front field (x, z pairs, row by row) and its index.
	const f32* GetFrontBuffer() const { return PrivBuffer(myFrontIndex.load(std::memory_order_acquire)); }
	s32 GetFrontIndex() const { return myFrontIndex.load(std::memory_order_acquire); }
	s32 GetEmitterCount() const { return myEmitters.Count(); }
	const TV3D_WindEmitter* GetEmitter(s32 anIndex) const { return myEmitters[anIndex]; }
	TV3D_WindCalculationThread* GetCalculationThread() const { return myCalculationThread; }
	// Fields finished so far, and the number (1 on) of the front one.
	u64 GetFieldCount() const { return myFieldCount.load(std::memory_order_acquire); }
	u64 GetFrontSerial() const { return mySerials[GetFrontIndex()]; }
	// True while the updater waits for the calculation thread's half.
	bool IsWaitingForCalculation() const { return myWaitingFlag.load(std::memory_order_acquire); }

	// Rows [aFirst, aLast) of the field of the emitters as they are now into
	// buffer aBuffer (0 to 2); also the calculation thread's work.
	void ComputeRows(s32 aFirst, s32 aLast, s32 aBuffer);
	// Called by the calculation thread when its half is in.
	void SetCalculationDone() { myCalculationDone.store(1, std::memory_order_release); }

private:
	TV3D_WindSystem(f32 aMapSizeX, f32 aMapSizeZ);

	f32* PrivBuffer(s32 anIndex) { return myBuffers.data() + size_t(anIndex) * size_t(CELL_COUNT) * 2u; }
	const f32* PrivBuffer(s32 anIndex) const { return myBuffers.data() + size_t(anIndex) * size_t(CELL_COUNT) * 2u; }
	bool PrivComputeField(s32 aBuffer, const QT_Thread* aCaller);
	void PrivCopyStagingTo(s32 aBuffer);
	bool PrivStep(const QT_Thread* aCaller);

	QC_GrowingArray<TV3D_WindEmitter*> myEmitters; // owned
	TV3D_WindCalculationThread* myCalculationThread = nullptr; // owned
	std::vector<f32> myBuffers;
	// Each buffer's field number; a buffer's is written only by the thread
	// that may write the buffer.
	u64 mySerials[3] = {0, 0, 0};
	f32 myMapSizeX;
	f32 myMapSizeZ;
	std::atomic<s32> myFrontIndex{0};
	std::atomic<s32> myStagingFull{0};
	std::atomic<s32> myBackReady{0};
	std::atomic<s32> myCalculationDone{0};
	std::atomic<f64> myTime{0.0};
	std::atomic<u64> myFieldCount{0};
	std::atomic<bool> myWaitingFlag{false};
};
