#include "QKH_Resolver.h"

#include "QC_Assert.h"
#include "QC_Memory.h"

#include <arpa/inet.h>
#include <cstring>
#include <netdb.h>
#include <sys/socket.h>

QKH_Resolver& QKH_Resolver::GetInstance()
{
	static QKH_Resolver ourInstance;
	return ourInstance;
}

QKH_Resolver::~QKH_Resolver()
{
	QT_MutexLock lock(myLock);
	if (myThread)
	{
		myThread->StopAndDelete();
		myThread = nullptr;
	}
}

void QKH_Resolver::Resolve(const char* aHostName, Callback* aCallback)
{
	QT_MutexLock lock(myLock);
	if (!myThread)
	{
		myThread = new ResolveThread();
		myThread->SetSystemThreadName("Keelhost - Resolver");
		if (!myThread->Start())
		{
			delete myThread;
			myThread = nullptr;
			aCallback->OnResolveComplete(aHostName, nullptr, 0);
			return;
		}
	}
	ResolveThread::Request request;
	QC_CopyCString(&request.myName, aHostName ? aHostName : "");
	if (!request.myName)
	{
		QC_Assert(__FILE__, __LINE__, "strdup failed");
		return;
	}
	request.myCallback = aCallback;
	myThread->Add(request);
}

bool QKH_Resolver::ResolveThread::Request::operator==(const Request& anOther) const
{
	return std::strcmp(myName ? myName : "", anOther.myName ? anOther.myName : "") == 0 && myCallback == anOther.myCallback;
}

QKH_Resolver::ResolveThread::ResolveThread()
{
	myEvent.Create();
}

QKH_Resolver::ResolveThread::~ResolveThread()
{
	while (myQueue.Count() > 0)
	{
		Request request = myQueue.Pop();
		QC_DeleteCString(&request.myName);
	}
	myEvent.Close();
}

void QKH_Resolver::ResolveThread::Add(const Request& aRequest)
{
	QT_MutexLock lock(myLock);
	myQueue.Add(aRequest);
	if (myQueue.Count() == 1)
		myEvent.Set();
}

void QKH_Resolver::ResolveThread::Run()
{
	while (!IsStopRequested())
	{
		bool signalledFlag = false;
		myEvent.Wait(100, signalledFlag);
		if (!signalledFlag)
			continue;
		Request request;
		{
			QT_MutexLock lock(myLock);
			if (myQueue.Count() == 0)
			{
				myEvent.Reset();
				continue;
			}
			request = myQueue[0];
			myQueue.RemoveAtIndex(0);
			if (myQueue.Count() == 0)
				myEvent.Reset();
		}
		sockaddr_in address = {};
		address.sin_family = AF_INET;
		bool foundFlag = inet_pton(AF_INET, request.myName, &address.sin_addr) == 1;
		if (!foundFlag)
		{
			addrinfo hints = {};
			hints.ai_family = AF_INET;
			hints.ai_socktype = SOCK_STREAM;
			addrinfo* result = nullptr;
			if (request.myName[0] != '\0' && getaddrinfo(request.myName, nullptr, &hints, &result) == 0 && result)
			{
				address.sin_addr = reinterpret_cast<const sockaddr_in*>(result->ai_addr)->sin_addr;
				foundFlag = true;
			}
			if (result)
				freeaddrinfo(result);
		}
		if (foundFlag)
			request.myCallback->OnResolveComplete(request.myName, &address, sizeof(address));
		else
			request.myCallback->OnResolveComplete(request.myName, nullptr, 0);
		QC_DeleteCString(&request.myName);
	}
}
