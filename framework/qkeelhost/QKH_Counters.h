// The library's counters in the statistics context "Keelhost", made on first
// use (safe from any thread) in this order, all QKH_SimpleCounterStat:
//
//   NumActiveConnections        nothing changes it; stays 0
//   NumGracePeriodConnections   accepted connections in their grace period
//   NumActiveThreads            workers busy with a completion
//   NumGracePeriodsExpired      connections closed for a missed grace period
//   NumRegisteredConnections    sockets registered with the I/O core
//   NumAllocatedBuffers         write buffers ever taken from the heap
//   NumFreeBuffers              write buffers in the pool
//   NumCheckedOutBuffers        write buffers in use
//
// The write-buffer pool and the I/O core both reach them here, so either may
// come first.
#pragma once

class QKH_SimpleCounterStat;

struct QKH_Counters
{
	static const QKH_Counters& Get();

	QKH_SimpleCounterStat* myNumActiveConnections;
	QKH_SimpleCounterStat* myNumGracePeriodConnections;
	QKH_SimpleCounterStat* myNumActiveThreads;
	QKH_SimpleCounterStat* myNumGracePeriodsExpired;
	QKH_SimpleCounterStat* myNumRegisteredConnections;
	QKH_SimpleCounterStat* myNumAllocatedBuffers;
	QKH_SimpleCounterStat* myNumFreeBuffers;
	QKH_SimpleCounterStat* myNumCheckedOutBuffers;
};
