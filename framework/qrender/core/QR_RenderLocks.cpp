// The renderer-wide device and resource locks of QR_Render.
#include "QR_Render.h"

#include "QT_Mutex.h"

namespace
{
	QT_Mutex& PrivDeviceMutex()
	{
		static QT_Mutex ourMutex;
		return ourMutex;
	}

	QT_Mutex& PrivResourceMutex()
	{
		static QT_Mutex ourMutex;
		return ourMutex;
	}

	// The calling thread's depth in each lock; 0 while it does not hold it.
	thread_local int ourDeviceDepth = 0;
	thread_local int ourResourceDepth = 0;

	void PrivEnter(QT_Mutex& aMutex, int& aDepth)
	{
		if (aDepth < 1)
		{
			aMutex.Lock();
			aDepth = 1;
		}
		else
			++aDepth;
	}

	void PrivLeave(QT_Mutex& aMutex, int& aDepth)
	{
		if (--aDepth <= 0)
		{
			aDepth = 0;
			aMutex.Unlock();
		}
	}

}

void QR_Render::EnterDeviceLock() { PrivEnter(PrivDeviceMutex(), ourDeviceDepth); }
void QR_Render::LeaveDeviceLock() { PrivLeave(PrivDeviceMutex(), ourDeviceDepth); }
void QR_Render::EnterResourceLock() { PrivEnter(PrivResourceMutex(), ourResourceDepth); }
void QR_Render::LeaveResourceLock() { PrivLeave(PrivResourceMutex(), ourResourceDepth); }
