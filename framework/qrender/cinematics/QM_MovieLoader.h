// The background key loader of a streamed QMBF movie: internal to the movie
// (QM_MovieBinary.cpp runs it, QM_Movie.cpp reads what it published).
//
// The loader thread touches only this record: the open file and, per
// streamed path, the key array with its stride and count. It fills keys in
// order and publishes the count of keys that have arrived with a release
// store; readers load it with acquire and read no key at or past it.
// Ownership: the movie and the thread each hold one share; the last to let
// go frees the record (and the key arrays when the movie gave them up).
#pragma once

#include "QC_Types.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

class QF_File;
class QR_SplinePath;

struct QM_MovieStream
{
	const QR_SplinePath* myPath = nullptr; // identity only; never read by the loader
	float* myKeys = nullptr;
	u32 myStride = 0;
	u32 myKeyCount = 0;
	std::atomic<u32> myLoaded{0};
};

struct QM_MovieLoader
{
	QF_File* myFile = nullptr; // owned
	std::unique_ptr<QM_MovieStream[]> myStreams;
	u32 myStreamCount = 0;
	f32 myLength = 0.0f;
	std::atomic<f32> myRequestedTime{0.0f};
	std::atomic<f32> myLoadedTime{0.0f};
	std::atomic<bool> myStopFlag{false};
	std::atomic<bool> myDoneFlag{false};
	// The key arrays belong to the record (the movie gave them up).
	std::atomic<bool> myOwnsKeysFlag{false};
	std::atomic<s32> myShares{2};
	std::mutex myMutex;
	std::condition_variable myWake;

	// Reads one chunk of a stream at the file's position: u32 count n (the
	// file's byte order); when n > 0, u32 first key index (which must be the
	// count that arrived so far, n keys fitting the array and the file) and
	// n x stride floats as stored. False on a damaged or short chunk.
	[[nodiscard]] static bool ReadChunk(QF_File& aFile, QM_MovieStream& aStream);
	// The thread's body (a pooled-thread task).
	static void Run(void* aLoader);
	// Lets go of one share; the last frees the record.
	static void Release(QM_MovieLoader* aLoader);
	~QM_MovieLoader();
};
