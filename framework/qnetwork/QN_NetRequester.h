// QN_NetRequester: HTTP and HTTPS downloads without blocking the frame.
// Callers queue a GET of a URL with a handler (QN_INetHandler); each Update
// first asks the host-name resolver (QN_Resolver) for the hosts of the
// queued requests, then runs the transfers through libcurl's multi
// interface and reports data, failure and completion to the handlers. One
// requester is shared by all its users, counted by references.
//
// URLs come from data and from servers, so a transfer speaks http and https
// only (a file URL or any other scheme fails with libcurl's
// unsupported-protocol code), gives up on a connection that does not open
// or a transfer that stalls, and stops a download beyond the size limit (a
// failure with libcurl's code). A host that does not resolve fails with
// code 4.
//
// Ownership: handlers belong to their callers. A handler may be deleted at
// any time, in RequestFailed and RequestComplete too (never inside
// ReceiveData, while libcurl runs its transfer): its destructor takes its
// transfer and its requests still waiting for their host out of the
// requester.
//
// Threads: everything runs on the thread that calls Update (the main
// thread); only the name lookups run on the resolver's thread.
#pragma once

#include "QC_StaticString.h"
#include "QC_Str.h"

#include <cstddef>
#include "QC_Types.h"

class QN_NetRequester;

class QN_INetHandler
{
public:
	QN_INetHandler();
	// Removes the handler from the requester (its transfer and its waiting
	// requests) and frees its transfer.
	virtual ~QN_INetHandler();
	QN_INetHandler(const QN_INetHandler&) = delete;
	QN_INetHandler& operator=(const QN_INetHandler&) = delete;

	// A piece of the body; aTotalLength is the download's length as the
	// server gave it, -1 when unknown. False stops the transfer (it then
	// fails with libcurl's write-error code).
	virtual bool ReceiveData(const void* aData, s32 aByteCount, s64 aTotalLength) = 0;
	// The request ended without success: a libcurl result code, or 4 when
	// the host name did not resolve.
	virtual void RequestFailed(s32 aCode) = 0;
	virtual void RequestComplete() = 0;

	const char* GetUrl() const { return myUrl.GetText(); }

private:
	friend class QN_NetRequester;

	// The libcurl easy handle (CURL*), null before the transfer starts.
	void* myTransfer;
	QC_Str<char> myUrl;
	// The libcurl share handle (CURLSH*).
	void* myShare;
	// Body bytes received so far, against the size limit.
	s64 myReceivedBytes;
};

class QN_NetRequester
{
public:
	// Limits of every transfer; tests lower them.
	struct Limits
	{
		s32 myConnectTimeoutSeconds = 30;
		// A transfer slower than 1 byte a second for this long is given up.
		s32 myStallSeconds = 60;
		s64 myMaxBytes = s64(1) << 30;
	};
	static void SetLimits(const Limits& aLimits);

	// The one requester, made on the first call (libcurl started) and
	// counted on later ones.
	static QN_NetRequester* Create();
	// The last reference deletes the requester and ends libcurl.
	static void Destroy();

	// Queues a GET of aUrl for aHandler, starting at byte aResumeOffset. False
	// (logged) without a requester.
	static bool Get(const char* aUrl, QN_NetRequester* aRequester, QN_INetHandler* aHandler, s64 aResumeOffset);
	// Get of "http://<host>:80/<path>".
	static bool GetFormatted(const char* aHost, const char* aPath, QN_NetRequester* aRequester, QN_INetHandler* aHandler);
	// Resolves, runs the transfers once and reports what ended. False
	// (logged) only without a requester.
	static bool Update(QN_NetRequester* aRequester);
	// Takes aHandler's transfer and waiting requests out of aRequester.
	static void RemoveHandler(QN_NetRequester* aRequester, QN_INetHandler* aHandler);

	// The host of a URL as a request keeps it: after "://" when there is
	// one, before the first ':' or, without one, before the first '/'.
	static void GetHostOfUrl(const char* aUrl, QC_Str<char, 512>& aHostOut);
	// Requests waiting for their host, and running transfers.
	s32 GetUnresolvedCount() const;
	s32 GetActiveCount() const;

private:
	struct UnresolvedRequest;
	struct Internals;

	QN_NetRequester();
	~QN_NetRequester();

	// libcurl's write callback: a piece of aHandler's body.
	static size_t PrivWrite(char* aData, size_t aSize, size_t aCount, void* aHandler);
	bool PrivStartTransfer(QN_INetHandler* aHandler, const char* aUrl, s64 aResumeOffset);
	// Detaches the handler's transfer and takes it out of the active list.
	void PrivDetachTransfer(QN_INetHandler* aHandler);
	void PrivResolve();
	void PrivReportFinished();

	Internals* myInternals;
};
