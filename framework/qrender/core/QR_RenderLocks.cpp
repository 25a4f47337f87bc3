// The renderer-wide device and resource locks of QR_Render, their scoped
// release (QR_RenderLockRelease), and the renderer's resource callbacks.
#include "QR_Render.h"
#include "QR_RenderLockRelease.h"

#include "QC_Debug.h"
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

// The depths are the thread's own counters: the mutex itself is held once
// per outermost enter, so one unlock frees it and one lock takes it back.
QR_RenderLockRelease::QR_RenderLockRelease()
	: myDeviceDepth(ourDeviceDepth)
	, myResourceDepth(ourResourceDepth)
	, myRelockedFlag(false)
{
	if (myResourceDepth > 0)
	{
		ourResourceDepth = 0;
		PrivResourceMutex().Unlock();
	}
	if (myDeviceDepth > 0)
	{
		ourDeviceDepth = 0;
		PrivDeviceMutex().Unlock();
	}
}

QR_RenderLockRelease::~QR_RenderLockRelease()
{
	Relock();
}

void QR_RenderLockRelease::Relock()
{
	if (myRelockedFlag)
		return;
	myRelockedFlag = true;
	if (myDeviceDepth > 0)
	{
		PrivDeviceMutex().Lock();
		ourDeviceDepth = myDeviceDepth;
	}
	if (myResourceDepth > 0)
	{
		PrivResourceMutex().Lock();
		ourResourceDepth = myResourceDepth;
	}
}

s32 QR_RenderLockRelease::GetDeviceLockDepth() { return ourDeviceDepth; }
s32 QR_RenderLockRelease::GetResourceLockDepth() { return ourResourceDepth; }

void QR_Render::AddResourceCallback(QR_ResourceCallbackFunction aFunction, void* aUserValue)
{
	EnterDeviceLock();
	myResourceCallbacks.push_back({aFunction, aUserValue});
	LeaveDeviceLock();
}

bool QR_Render::RemoveResourceCallback(QR_ResourceCallbackFunction aFunction, void* aUserValue)
{
	const QR_ResourceCallback wanted = {aFunction, aUserValue};
	bool foundFlag = false;
	EnterDeviceLock();
	for (size_t i = 0; i < myResourceCallbacks.size(); ++i)
	{
		if (myResourceCallbacks[i] == wanted)
		{
			myResourceCallbacks[i] = myResourceCallbacks.back();
			myResourceCallbacks.pop_back();
			foundFlag = true;
			break;
		}
	}
	LeaveDeviceLock();
	return foundFlag;
}

// A callback may add or remove callbacks: the array is read by index and its
// size checked again at every step.
void QR_Render::CallResourceCallbacksReleased()
{
	EnterDeviceLock();
	for (size_t i = 0; i < myResourceCallbacks.size(); ++i)
	{
		const QR_ResourceCallback callback = myResourceCallbacks[i];
		callback.myFunction(0, callback.myUserValue);
	}
	LeaveDeviceLock();
}

bool QR_Render::CallResourceCallbacksRecreated()
{
	bool resultFlag = true;
	EnterDeviceLock();
	for (size_t i = 0; i < myResourceCallbacks.size(); ++i)
	{
		const QR_ResourceCallback callback = myResourceCallbacks[i];
		if (!callback.myFunction(1, callback.myUserValue))
		{
			QC_ERROR("myResourceCallbacks[%d].myFunction failed", s32(i));
			resultFlag = false;
			break;
		}
	}
	LeaveDeviceLock();
	return resultFlag;
}
