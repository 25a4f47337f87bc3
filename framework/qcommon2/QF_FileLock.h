// The file-system lock: one process-wide re-entrant mutex that guards file
// objects and the list of mounted archives.
//
// The mutex is made by a static initialiser and destroyed by the matching
// static destructor. QF_FileLockState tells which of those has run (0 not yet
// made, 1 alive, 2 destroyed); file operations take the lock only while it is
// 1, so files used by other static objects before or after still work.
// Any thread may take the lock.
#pragma once

#include "QC_Types.h"

#include <atomic>

class QT_Mutex;

enum : s32
{
	QF_FILE_LOCK_NOT_MADE = 0,
	QF_FILE_LOCK_ALIVE = 1,
	QF_FILE_LOCK_DESTROYED = 2,
};

extern std::atomic<s32> QF_FileLockState;

// The mutex while it is alive, else null.
QT_Mutex* QF_GetFileLock();

// Holds the file-system lock for a scope (nothing while it is not alive).
class QF_FileLock
{
public:
	QF_FileLock();
	~QF_FileLock();
	QF_FileLock(const QF_FileLock&) = delete;
	QF_FileLock& operator=(const QF_FileLock&) = delete;

private:
	QT_Mutex* myMutex;
};
