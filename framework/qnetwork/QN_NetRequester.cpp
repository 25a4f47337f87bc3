/*
 * Carries each download through two lists: a request waits in myUnresolved until its host has been
 * looked up, then its URL goes to a libcurl easy handle on the shared multi handle and its handler
 * joins myActive until the transfer ends. Update drives all of this, so nothing moves between two
 * calls of it. The file-scope requester pointer lets a handler's destructor take the handler out
 * of both lists. A handler may delete itself in its failure and completion callbacks, so an entry
 * leaves its list before the handler is called.
 */
#include "QN_NetRequester.h"

#include "QC_Debug.h"
#include "QC_GrowingArray.h"
#include "QC_StaticString.h"
#include "QN_Curl.h"
#include "QN_Resolver.h"

#include <cstring>
#include <mutex>
#include <netinet/in.h>

struct QN_NetRequester::UnresolvedRequest
{
	QN_INetHandler* myHandler = nullptr;
	QC_StaticString<512> myHost;
	QC_StaticString<512> myUrl;
	s64 myResumeOffset = 0;
};

struct QN_NetRequester::Internals
{
	CURLM* myMulti = nullptr;
	s32 myReferences = 0;
	// Handlers whose transfer was started and has not been reported yet. Update compares the
	// length of this list with libcurl's count of running transfers.
	QC_GrowingArray<QN_INetHandler*> myActive;
	QC_GrowingArray<UnresolvedRequest> myUnresolved;
};

namespace
{
	QN_NetRequester* ourRequester = nullptr;
	QN_NetRequester::Limits ourLimits;
	// Serialises libcurl's shared DNS data between transfers.
	std::mutex ourShareMutex;

	void LockShare(CURL*, curl_lock_data, curl_lock_access, void*)
	{
		ourShareMutex.lock();
	}

	void UnlockShare(CURL*, curl_lock_data, void*)
	{
		ourShareMutex.unlock();
	}

	// The transfers speak these and no other protocols.
	const char* const ourProtocols = "http,https";
}

QN_INetHandler::QN_INetHandler() : myTransfer(nullptr), myShare(nullptr), myReceivedBytes(0)
{
}

QN_INetHandler::~QN_INetHandler()
{
	// libcurl wants an easy handle off its multi handle before it is freed. After the last Destroy
	// the pointer is null and this step is skipped.
	if (ourRequester)
		QN_NetRequester::RemoveHandler(ourRequester, this);
	// A transfer or a share exists only once libcurl is loaded.
	const QN_Curl* curl = QN_Curl::Get();
	if (myTransfer)
		curl->curl_easy_cleanup(static_cast<CURL*>(myTransfer));
	// Freed after the transfer, because libcurl refuses to free a share that an easy handle still
	// uses.
	if (myShare)
		curl->curl_share_cleanup(static_cast<CURLSH*>(myShare));
	myUrl.Clear();
}

void QN_NetRequester::SetLimits(const Limits& aLimits)
{
	// The timeouts are copied into a transfer when it starts, but PrivWrite reads myMaxBytes at
	// each piece, so a new size limit also applies to downloads under way.
	ourLimits = aLimits;
}

QN_NetRequester::QN_NetRequester() : myInternals(new Internals)
{
	myInternals->myActive.Init(8, 8);
	myInternals->myUnresolved.Init(8, 8);
}

QN_NetRequester::~QN_NetRequester()
{
	if (myInternals->myMulti)
		QN_Curl::Get()->curl_multi_cleanup(myInternals->myMulti);
	delete myInternals;
}

QN_NetRequester* QN_NetRequester::Create()
{
	if (ourRequester)
	{
		++ourRequester->myInternals->myReferences;
		return ourRequester;
	}
	QN_NetRequester* requester = new QN_NetRequester;
	// Without libcurl (its first load logged why) every request fails.
	if (const QN_Curl* curl = QN_Curl::Get())
	{
		// The program starts its own sockets; libcurl needs none of its
		// optional parts.
		curl->curl_global_init(CURL_GLOBAL_NOTHING);
		requester->myInternals->myMulti = curl->curl_multi_init();
	}
	requester->myInternals->myReferences = 1;
	ourRequester = requester;
	return requester;
}

void QN_NetRequester::Destroy()
{
	// With two users the first Destroy takes the count from 2 to 1 and returns; the second reaches
	// 0 and goes on. Without a requester nothing happens.
	if (!ourRequester || --ourRequester->myInternals->myReferences > 0)
		return;
	QN_NetRequester* requester = ourRequester;
	const QN_Curl* curl = QN_Curl::Get();
	// Handlers that live on must not reach into the deleted requester.
	for (QN_INetHandler* handler : requester->myInternals->myActive)
	{
		if (handler->myTransfer)
			curl->curl_multi_remove_handle(requester->myInternals->myMulti, static_cast<CURL*>(handler->myTransfer));
	}
	ourRequester = nullptr;
	delete requester;
	if (curl)
		curl->curl_global_cleanup();
}

void QN_NetRequester::GetHostOfUrl(const char* aUrl, QC_Str<char, 512>& aHostOut)
{
	QC_StaticString<512> url;
	url.Assign(aUrl);
	const char* start = url.GetText();
	if (const char* scheme = std::strstr(start, "://"))
		start = scheme + 3;
	// After the scheme, "host.test:80/a" has its first ':' at index 9, so the host is "host.test".
	// Without a ':' strcspn returns the whole length, the character there is 0, and the host ends
	// at the first '/' or at the end of the text.
	size_t length = std::strcspn(start, ":");
	if (start[length] == 0)
		length = std::strcspn(start, "/");
	QC_StaticString<512> host;
	std::memcpy(host.GetBuffer(), start, length);
	host.GetBuffer()[length] = 0;
	aHostOut = host;
}

// Only queues the request: no lookup or transfer starts before the next Update, so the handler is
// not called from inside Get.
bool QN_NetRequester::Get(const char* aUrl, QN_NetRequester* aRequester, QN_INetHandler* aHandler, s64 aResumeOffset)
{
	if (!aRequester)
	{
		QC_LOG("QN_NetRequester not initialized!");
		return false;
	}
	QC_LOG("adding %s to resolve queue", aUrl);
	UnresolvedRequest request;
	request.myHandler = aHandler;
	request.myUrl.Assign(aUrl);
	request.myResumeOffset = aResumeOffset;
	GetHostOfUrl(aUrl, request.myHost);
	QC_LOG("resolving: %s", request.myHost.GetText());
	if (!aRequester->myInternals->myUnresolved.Add(request))
	{
		QC_ERROR("No room to queue %s", aUrl);
		return false;
	}
	return true;
}

bool QN_NetRequester::GetFormatted(const char* aHost, const char* aPath, QN_NetRequester* aRequester, QN_INetHandler* aHandler)
{
	QC_StaticString<1024> url;
	url.Format("http://%s:%d/%s", aHost, 80, aPath);
	return Get(url, aRequester, aHandler, 0);
}

void QN_NetRequester::PrivResolve()
{
	QC_GrowingArray<UnresolvedRequest>& unresolved = myInternals->myUnresolved;
	// The index moves on only past a pending entry; after a removal the same index is looked at
	// again. The count is read anew each time because a callback can shorten or lengthen the list.
	for (s32 i = 0; i < unresolved.Count();)
	{
		sockaddr_in address = {};
		// The address goes no further, since libcurl is given the URL and not the address. The
		// lookup decides whether the request waits, fails or starts.
		const s32 state = QN_Resolver::Resolve(unresolved[i].myHost, 80, address);
		if (state == QN_Resolver::PENDING)
		{
			++i;
			continue;
		}
		// Out of the list before the handler hears of it: it may delete
		// itself, which takes its other requests out too.
		const UnresolvedRequest request = unresolved[i];
		unresolved.RemoveAtIndex(i);
		if (state == QN_Resolver::RESOLVED)
		{
			QC_LOG("resolved %s, continue to downloading: %s", request.myHost.GetText(), request.myUrl.GetText());
			PrivStartTransfer(request.myHandler, request.myUrl, request.myResumeOffset);
		}
		else
		{
			QC_LOG("failed to resolve %s, aborting: %s", request.myHost.GetText(), request.myUrl.GetText());
			request.myHandler->RequestFailed(4);
		}
	}
}

size_t QN_NetRequester::PrivWrite(char* aData, size_t aSize, size_t aCount, void* aHandlerPointer)
{
	QN_INetHandler* handler = static_cast<QN_INetHandler*>(aHandlerPointer);
	const size_t bytes = aSize * aCount;
	// Counted before the test, so exactly myMaxBytes passes and one byte more stops the download.
	// This catches bodies sent without an announced length, which CURLOPT_MAXFILESIZE_LARGE cannot
	// refuse beforehand.
	handler->myReceivedBytes += s64(bytes);
	if (handler->myReceivedBytes > ourLimits.myMaxBytes)
	{
		QC_LOG("Stopping %s: more than %lld bytes", handler->myUrl.GetText(), static_cast<long long>(ourLimits.myMaxBytes));
		// A return value other than the byte count makes libcurl end the transfer with its write
		// error, which PrivReportFinished passes to RequestFailed.
		return 0;
	}
	curl_off_t total = -1;
	if (QN_Curl::Get()->curl_easy_getinfo(static_cast<CURL*>(handler->myTransfer), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total) != CURLE_OK)
		total = -1;
	return handler->ReceiveData(aData, s32(bytes), s64(total)) ? bytes : 0;
}

bool QN_NetRequester::PrivStartTransfer(QN_INetHandler* aHandler, const char* aUrl, s64 aResumeOffset)
{
	const QN_Curl* curl = QN_Curl::Get();
	CURL* transfer = curl && myInternals->myMulti ? curl->curl_easy_init() : nullptr;
	if (!transfer)
		return false;
	if (aHandler->myTransfer)
	{
		// A handler has one transfer at most. The old one leaves the multi handle and the active
		// list before it is freed; otherwise a handler with a running transfer would be listed
		// twice.
		PrivDetachTransfer(aHandler);
		curl->curl_easy_cleanup(static_cast<CURL*>(aHandler->myTransfer));
	}
	aHandler->myTransfer = transfer;
	aHandler->myUrl = aUrl;
	aHandler->myReceivedBytes = 0;
	// The chain stops at the first option libcurl refuses, and the request is then dropped. The
	// casts matter: curl_easy_setopt takes variable arguments, so each number must have the type
	// its option expects, long or curl_off_t. CURLOPT_FAILONERROR turns HTTP answers of 400 and
	// above into failures instead of body data.
	bool okFlag = curl->curl_easy_setopt(transfer, CURLOPT_URL, aUrl) == CURLE_OK &&
				  curl->curl_easy_setopt(transfer, CURLOPT_WRITEFUNCTION, PrivWrite) == CURLE_OK &&
				  curl->curl_easy_setopt(transfer, CURLOPT_WRITEDATA, aHandler) == CURLE_OK &&
				  curl->curl_easy_setopt(transfer, CURLOPT_RESUME_FROM_LARGE, curl_off_t(aResumeOffset)) == CURLE_OK &&
				  curl->curl_easy_setopt(transfer, CURLOPT_FAILONERROR, 1L) == CURLE_OK &&
				  curl->curl_easy_setopt(transfer, CURLOPT_FORBID_REUSE, 1L) == CURLE_OK &&
				  curl->curl_easy_setopt(transfer, CURLOPT_PROTOCOLS_STR, ourProtocols) == CURLE_OK &&
				  curl->curl_easy_setopt(transfer, CURLOPT_REDIR_PROTOCOLS_STR, ourProtocols) == CURLE_OK &&
				  curl->curl_easy_setopt(transfer, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
				  curl->curl_easy_setopt(transfer, CURLOPT_CONNECTTIMEOUT, long(ourLimits.myConnectTimeoutSeconds)) == CURLE_OK &&
				  curl->curl_easy_setopt(transfer, CURLOPT_LOW_SPEED_LIMIT, 1L) == CURLE_OK &&
				  curl->curl_easy_setopt(transfer, CURLOPT_LOW_SPEED_TIME, long(ourLimits.myStallSeconds)) == CURLE_OK &&
				  curl->curl_easy_setopt(transfer, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(ourLimits.myMaxBytes)) == CURLE_OK;
	if (okFlag)
	{
		// The share is kept for the handler's later transfers. libcurl refuses to change a share
		// in use, so the old transfer has to be freed before this point.
		if (!aHandler->myShare)
			aHandler->myShare = curl->curl_share_init();
		CURLSH* share = static_cast<CURLSH*>(aHandler->myShare);
		okFlag = share && curl->curl_share_setopt(share, CURLSHOPT_LOCKFUNC, LockShare) == CURLSHE_OK &&
				 curl->curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, UnlockShare) == CURLSHE_OK &&
				 curl->curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS) == CURLSHE_OK &&
				 curl->curl_easy_setopt(transfer, CURLOPT_SHARE, share) == CURLE_OK;
	}
	okFlag = okFlag && curl->curl_multi_add_handle(myInternals->myMulti, transfer) == CURLM_OK;
	if (okFlag)
		okFlag = myInternals->myActive.Add(aHandler);
	if (!okFlag)
	{
		// The request is dropped; the handler hears nothing of it.
		curl->curl_multi_remove_handle(myInternals->myMulti, transfer);
		curl->curl_easy_cleanup(transfer);
		aHandler->myTransfer = nullptr;
	}
	return okFlag;
}

void QN_NetRequester::PrivReportFinished()
{
	const QN_Curl* curl = QN_Curl::Get();
	s32 messagesLeft = 0;
	while (CURLMsg* message = curl->curl_multi_info_read(myInternals->myMulti, &messagesLeft))
	{
		if (message->msg != CURLMSG_DONE)
			continue;
		QN_INetHandler* handler = nullptr;
		QC_GrowingArray<QN_INetHandler*>& active = myInternals->myActive;
		for (s32 i = 0; i < active.Count() && !handler; ++i)
		{
			if (active[i]->myTransfer == message->easy_handle)
			{
				handler = active[i];
				// The last entry takes its place. Out of the list before the
				// handler hears of it: it may delete itself.
				active[i] = active[active.Count() - 1];
				active.RemoveAtIndex(active.Count() - 1);
			}
		}
		if (!handler)
			continue;
		// Copied before the callback: a handler that deletes itself removes its easy handle, after
		// which the message may no longer be read.
		const CURLcode code = message->data.result;
		if (code != CURLE_OK)
		{
			QC_LOG("Error (%d) while performing: %s", s32(code), curl->curl_easy_strerror(code));
			handler->RequestFailed(s32(code));
		}
		else
			handler->RequestComplete();
	}
}

bool QN_NetRequester::Update(QN_NetRequester* aRequester)
{
	if (!aRequester)
	{
		QC_LOG("QN_NetRequester not initialized!");
		return false;
	}
	aRequester->PrivResolve();
	if (!aRequester->myInternals->myMulti)
		return true;
	const QN_Curl* curl = QN_Curl::Get();
	int running = 0;
	const CURLMcode result = curl->curl_multi_perform(aRequester->myInternals->myMulti, &running);
	// A difference means that some listed transfer has ended: with 3 handlers listed and 2
	// transfers running, one report is due.
	if (running != aRequester->myInternals->myActive.Count())
		aRequester->PrivReportFinished();
	if (result != CURLM_OK && result != CURLM_CALL_MULTI_PERFORM)
		QC_LOG("Error updating curl: %s", curl->curl_multi_strerror(result));
	return true;
}

void QN_NetRequester::RemoveHandler(QN_NetRequester* aRequester, QN_INetHandler* aHandler)
{
	if (!aRequester)
		return;
	// A handler that goes while its host is still being resolved is
	// forgotten, so that no deleted handler is called.
	QC_GrowingArray<UnresolvedRequest>& unresolved = aRequester->myInternals->myUnresolved;
	// Runs backwards, so that a removal moves only entries already checked.
	for (s32 i = unresolved.Count() - 1; i >= 0; --i)
	{
		if (unresolved[i].myHandler == aHandler)
			unresolved.RemoveAtIndex(i);
	}
	aRequester->PrivDetachTransfer(aHandler);
}

void QN_NetRequester::PrivDetachTransfer(QN_INetHandler* aHandler)
{
	if (!myInternals->myMulti || !aHandler->myTransfer)
		return;
	// Done even when the handler is no longer listed, as after its transfer was reported. The easy
	// handle itself stays in myTransfer, for the caller to free.
	QN_Curl::Get()->curl_multi_remove_handle(myInternals->myMulti, static_cast<CURL*>(aHandler->myTransfer));
	QC_GrowingArray<QN_INetHandler*>& active = myInternals->myActive;
	for (s32 i = 0; i < active.Count(); ++i)
	{
		if (active[i] == aHandler)
		{
			active[i] = active[active.Count() - 1];
			active.RemoveAtIndex(active.Count() - 1);
			break;
		}
	}
}

s32 QN_NetRequester::GetUnresolvedCount() const
{
	return myInternals->myUnresolved.Count();
}

s32 QN_NetRequester::GetActiveCount() const
{
	return myInternals->myActive.Count();
}
