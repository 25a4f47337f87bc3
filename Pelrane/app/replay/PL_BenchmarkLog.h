// PL_BenchmarkLog: the samples of one benchmark run and their binary log.
//
// Log file, little-endian, fields packed:
//   offset    size  field
//   0         4     number of samples N (s32)
//   4         4     elapsed measurement time, seconds (f32)
//   8 + 16i   4     frame time of sample i, seconds (f32)
//   12 + 16i  4     draw calls of sample i (u32)
//   16 + 16i  4     particles of sample i (u32)
//   20 + 16i  4     active physics bodies of sample i (u32)
// Read back, N is refused when negative or larger than the file's bytes hold.
//
// The logs lie in the documents folder's "Benchmark Log" folder, named by
// the local time "%Y-%m-%d-%H-%M-%S.log". The ghost run to compare with is
// "ghostrun.log" when present, else the greatest name (byte order) ending in
// ".log". Plain values; main thread.
#pragma once

#include "QC_Types.h"

#include <string>
#include <vector>

class PL_BenchmarkLog
{
public:
	struct Sample
	{
		f32 myFrameTime = 0.0f;
		u32 myDrawCalls = 0;
		u32 myParticles = 0;
		u32 myActiveBodies = 0;
	};

	std::vector<Sample> mySamples;
	f32 myElapsed = 0.0f;

	// Writes the log to aPath (a temporary file renamed over it); nothing
	// without samples. False (logged) when it cannot be written.
	[[nodiscard]] bool Write(const char* aPath) const;
	// False (logged) when the file is missing, short, or its count lies.
	[[nodiscard]] bool Read(const char* aPath);

	// The folder of the logs, with its final '/'; created when missing.
	// Empty when the documents folder is unavailable.
	static std::string GetFolder();
	// "%Y-%m-%d-%H-%M-%S.log" of the local time.
	static std::string MakeFileName();
	// The ghost run's file in aFolder (see above); empty when none.
	static std::string FindGhostRun(const char* aFolder);
};
