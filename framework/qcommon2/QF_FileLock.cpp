/*
 * The mutex lives in raw static storage, built and destroyed by ourLockRegistration alone.
 */
#include "QF_FileLock.h"

#include "QT_Mutex.h"

#include <new>

std::atomic<s32> QF_FileLockState{QF_FILE_LOCK_NOT_MADE};

namespace
{
	alignas(QT_Mutex) unsigned char ourLockStorage[sizeof(QT_Mutex)];

	QT_Mutex* PrivLockObject()
	{
		return std::launder(reinterpret_cast<QT_Mutex*>(ourLockStorage));
	}

	// Makes the lock during static initialisation and retires it at exit.
	struct QF_FileLockRegistration
	{
		QF_FileLockRegistration()
		{
			new (ourLockStorage) QT_Mutex(0);
			QF_FileLockState.store(QF_FILE_LOCK_ALIVE);
		}
		~QF_FileLockRegistration()
		{
			// The state leaves ALIVE before the mutex is destroyed, so later callers get null
			// instead of a dead object.
			QF_FileLockState.store(QF_FILE_LOCK_DESTROYED);
			PrivLockObject()->~QT_Mutex();
		}
	};

	QF_FileLockRegistration ourLockRegistration;
}

QT_Mutex* QF_GetFileLock()
{
	return QF_FileLockState.load() == QF_FILE_LOCK_ALIVE ? PrivLockObject() : nullptr;
}

QF_FileLock::QF_FileLock()
	: myMutex(QF_GetFileLock())
{
	if (myMutex)
		myMutex->Lock();
}

QF_FileLock::~QF_FileLock()
{
	// The pointer kept since construction decides, so an unlock matches the lock taken.
	if (myMutex)
		myMutex->Unlock();
}
