// Host-name lookups on one thread of the library's own: callers hand a name
// and a callback and get the answer later, on the resolver thread, in the
// order asked. A dotted IPv4 address is answered without a lookup; other
// names go through getaddrinfo (IPv4). A failed lookup answers with no
// address and length 0.
//
// The process has one resolver (GetInstance, alive for the whole run); its
// thread starts with the first request and is stopped and joined at exit.
// Any thread may call Resolve. The callback must not keep the name.
#pragma once

#include "QKH_HybridArray.h"

#include "QT_Mutex.h"
#include "QT_Thread.h"

#include "QC_Types.h"

#include <netinet/in.h>

class QKH_Resolver
{
public:
	class Callback
	{
	public:
		virtual ~Callback() {}
		// anAddress: family AF_INET, port 0; null with length 0 when the
		// lookup failed.
		virtual void OnResolveComplete(const char* aHostName, const sockaddr_in* anAddress, u32 anAddressLength) = 0;
	};

	class ResolveThread : public QT_Thread
	{
	public:
		struct Request
		{
			// Owned by the request (QC_CopyCString).
			char* myName = nullptr;
			Callback* myCallback = nullptr;
			bool operator==(const Request& anOther) const;
		};

		ResolveThread();
		~ResolveThread() override;
		void Run() override;
		void Add(const Request& aRequest);

	private:
		QT_Mutex myLock;
		QT_Event myEvent;
		QKH_HybridArray<Request, 10> myQueue;
	};

	static QKH_Resolver& GetInstance();

	QKH_Resolver() = default;
	// Stops the thread and waits for it.
	~QKH_Resolver();
	QKH_Resolver(const QKH_Resolver&) = delete;
	QKH_Resolver& operator=(const QKH_Resolver&) = delete;

	void Resolve(const char* aHostName, Callback* aCallback);

private:
	ResolveThread* myThread = nullptr;
	QT_Mutex myLock;
};
