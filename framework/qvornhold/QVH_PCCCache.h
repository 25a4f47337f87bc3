// QVH_PCCCache: the process's store of player-created content (profile and
// clan pictures). The service and the game host announce pictures by
// records (QVH_PCCProtocol::PCCInfo: id, type, sequence number, web
// address); the cache keeps one item per picture version, finds pictures
// already on the disk from earlier sessions, downloads the others over HTTP
// one at a time (a queue step every 500 ms, run by the messaging service's
// update), tells its content-ready listeners when a picture is there, and at
// teardown removes the pictures of its folder older than seven days.
//
// Pictures live in "<root>/pcc/TTT_IIIIIIIIIIII_SSS.dds" (type, id and
// sequence number in decimal, unsigned, at least 3, 12 and 3 digits). The
// addresses come from the service and from any match's host, so a picture
// is written under "<name>.part", refused beyond 1 MiB, must read back as
// a DDS picture (QC_DDSLoader) and only then is renamed to its name: a
// partial or foreign body never counts as cached. A download whose file
// cannot be made, that fails, or that does not read as a picture marks its
// item broken; the next queue step removes it, and the picture is fetched
// again only when a record for it is added anew.
//
// Without the HTTP requester the cache is disabled and does nothing.
//
// One instance (Create ... Destroy, from login to the session's end).
// Listeners are not owned; screens take themselves out before they go.
// Main thread only: the requester calls the items back from its Update.
#pragma once

#include "QC_Types.h"
#include "QN_NetRequester.h"
#include "QVH_ListenerList.h"
#include "QVH_PartialFile.h"
#include "QVH_PCCProtocol.h"

#include <memory>
#include <string>
#include <vector>

class QVH_IPCCContentReadyListener;

class QVH_PCCCache
{
public:
	static constexpr u32 UPDATE_INTERVAL_MS = 500;
	static constexpr s64 MAX_PICTURE_BYTES = s64(1) << 20;
	static constexpr s64 KEEP_SECONDS = 604800;

	class CacheItem : public QN_INetHandler
	{
	public:
		CacheItem(const QVH_PCCProtocol::PCCInfo& aRecord, QVH_PCCCache& aCache);
		// Cancels a running download and removes its partial file; a
		// complete picture stays on the disk.
		~CacheItem() override;

		bool ReceiveData(const void* aData, s32 aByteCount, s64 aTotalLength) override;
		void RequestFailed(s32 aCode) override;
		void RequestComplete() override;

		void StartDownload();

		u32 GetContentId() const { return myContentId; }
		u32 GetSequenceNumber() const { return mySequenceNumber; }
		u8 GetContentType() const { return myContentType; }
		const char* GetAddress() const { return myAddress.c_str(); }
		const char* GetLocalFileName() const { return myLocalFileName.c_str(); }
		bool IsInCache() const { return myInCacheFlag; }
		bool IsPending() const { return myPendingFlag; }
		bool IsDownloading() const { return myDownloadingFlag; }
		bool IsBroken() const { return myBrokenFlag; }

	private:
		friend class QVH_PCCCache;
		// Removes the partial file; broken, no longer pending.
		void PrivFail();

		u32 myContentId;
		u32 mySequenceNumber;
		u8 myContentType;
		std::string myAddress;
		std::string myLocalFileName;
		bool myInCacheFlag = false;
		QN_NetRequester* myRequester = nullptr;
		QVH_PartialFile myFile{MAX_PICTURE_BYTES};
		bool myBrokenFlag = false;
		QVH_PCCCache& myCache;
		bool myPendingFlag = false;
		bool myDownloadingFlag = false;
	};

	// Makes the instance over aRootPath (the content download folder; cut
	// to 511 characters); an existing one is returned unchanged.
	static QVH_PCCCache* Create(const char* aRootPath);
	static void Destroy();
	static QVH_PCCCache* GetInstance() { return ourInstance; }

	// Logs the record and, with an enabled cache, adds it: older versions
	// of the same id and type go, a withdrawn one (empty address) replaces
	// the item, an outdated record adds nothing.
	static void AddPCC(const QVH_PCCProtocol::PCCInfo& aRecord);
	// The local file of the first item with that id and type whose picture
	// is on the disk, else null.
	const char* PrivGetInCache(u32 aContentId, u8 aContentType) const;
	// The same while the instance exists and is enabled, else null: the
	// one look-up of the screens and the view that show a cached picture.
	static const char* FindInEnabledCache(u32 aContentId, u8 aContentType);
	// False without an enabled cache.
	static bool AddContentReadyListener(QVH_IPCCContentReadyListener* aListener);
	static void RemoveContentReadyListener(QVH_IPCCContentReadyListener* aListener);
	// The requester's transfers, then every 500 ms the queue step.
	static void Update();

	bool IsDisabled() const { return myDisabledFlag; }
	const char* GetRootPath() const { return myRootPath.c_str(); }
	s32 GetItemCount() const { return s32(myItems.size()); }
	const CacheItem& GetItem(s32 anIndex) const { return *myItems[size_t(anIndex)]; }

	// The requester the items download through; tests lower its limits.
	QN_NetRequester* GetRequester() const { return myRequester; }

private:
	explicit QVH_PCCCache(const char* aRootPath);
	~QVH_PCCCache();

	void PrivAddPCC(const QVH_PCCProtocol::PCCInfo& aRecord);
	void PrivRemoveBrokenDownloads();
	void PrivStartNextDownload();
	void PrivRemoveOldFiles();
	void PrivTellContentReady(u32 aContentId, u8 aContentType, const char* aLocalFileName);

	std::string myRootPath;
	bool myDisabledFlag = false;
	std::vector<std::unique_ptr<CacheItem>> myItems;
	QVH_ListenerList<QVH_IPCCContentReadyListener> myContentReadyListeners{16};
	QN_NetRequester* myRequester = nullptr;
	u32 myUpdateInterval = UPDATE_INTERVAL_MS;
	u32 myLastUpdateTime = 0;

	static QVH_PCCCache* ourInstance;
};
