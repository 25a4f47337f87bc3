/*
 * Turns announced picture records into files on the disk and tells listeners when a picture can be
 * shown. A record goes through PrivAddPCC into a CacheItem, whose constructor either finds the
 * file already there or marks the item pending. Update drives the rest: the requester's transfers
 * call back into the items, and a timed step drops broken items and starts the next pending one.
 * The items' flags carry the state between these steps, and an item's myRequester is set only
 * while a transfer may still call it. Teardown deletes files by age.
 */
#include "QVH_PCCCache.h"

#include "QC_DDSLoader.h"
#include "QC_Debug.h"
#include "QF_File.h"
#include "QVH_Clock.h"
#include "QVH_IPCCContentReadyListener.h"
#include "QVH_LogEntry.h"

#include <cstring>
#include <dirent.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

QVH_PCCCache* QVH_PCCCache::ourInstance = nullptr;

namespace
{
constexpr size_t ROOT_PATH_LENGTH = 511;
constexpr const char* PCC_FOLDER = "pcc";

// "<root>/pcc", one separator between them.
std::string PccFolderOf(const std::string& aRoot)
{
	std::string folder = aRoot;
	if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
		folder += '/';
	return folder + PCC_FOLDER;
}
} // namespace

// ---------------------------------------------------------------------------
// Items

QVH_PCCCache::CacheItem::CacheItem(const QVH_PCCProtocol::PCCInfo& aRecord, QVH_PCCCache& aCache)
	: myContentId(aRecord.myContentId)
	, mySequenceNumber(aRecord.mySequenceNumber)
	, myContentType(aRecord.myContentType)
	, myAddress(aRecord.myAddress.GetText())
	, myCache(aCache)
{
	QC_LOG("New PCC cache item created %s, %u %u %u", myAddress.c_str(), myContentId, unsigned(myContentType), mySequenceNumber);
	char name[64];
	// Type 1, id 42 and sequence number 7 give "/001_000000000042_007.dds". With the sequence
	// number in the name, a newer version never takes the older version's file for its own.
	std::snprintf(name, sizeof(name), "/%03u_%012u_%03u.dds", unsigned(myContentType), myContentId, mySequenceNumber);
	myLocalFileName = PccFolderOf(aCache.myRootPath) + name;
	struct stat info;
	if (stat(myLocalFileName.c_str(), &info) == 0 && S_ISREG(info.st_mode))
	{
		myInCacheFlag = true;
		// PrivAddPCC appends the item only after this constructor returns, so during this call a
		// listener has the picture by the name it is handed, not yet by a look-up.
		aCache.PrivTellContentReady(myContentId, myContentType, myLocalFileName.c_str());
	}
	else
	{
		myPendingFlag = true;
	}
}

QVH_PCCCache::CacheItem::~CacheItem()
{
	QC_LOG("PCC cache item destroyed, %s %s %u %u %u", myAddress.c_str(), myLocalFileName.c_str(), myContentId, mySequenceNumber,
		unsigned(myContentType));
	// The requester was given this item as its handler, so a running transfer must let go of it
	// before the memory goes.
	if (myRequester)
		QN_NetRequester::RemoveHandler(myRequester, this);
	// A download cut here leaves only its partial file, which goes.
	myFile.Discard();
}

// Only marks the item, because this can run inside the item's own callbacks;
// PrivRemoveBrokenDownloads erases it later. Clearing myDownloadingFlag lets the queue move on to
// another item.
void QVH_PCCCache::CacheItem::PrivFail()
{
	myPendingFlag = false;
	myDownloadingFlag = false;
	myFile.Discard();
	myBrokenFlag = true;
}

void QVH_PCCCache::CacheItem::StartDownload()
{
	myDownloadingFlag = true;
	QC_LOG("PCC Starting download of %s, to %s %u, %u, %u", myAddress.c_str(), myLocalFileName.c_str(), myContentId, mySequenceNumber,
		unsigned(myContentType));
	// The partial file is opened before the request is made, so that ReceiveData has a file to
	// append to from the first piece on.
	if (!myFile.Open(myLocalFileName))
	{
		PrivFail();
		return;
	}
	myRequester = myCache.myRequester;
	if (!QN_NetRequester::Get(myAddress.c_str(), myRequester, this, 0))
	{
		// No transfer runs, so the destructor must find no requester to take a handler out of.
		myRequester = nullptr;
		PrivFail();
	}
}

bool QVH_PCCCache::CacheItem::ReceiveData(const void* aData, s32 aByteCount, s64 aTotalLength)
{
	return myFile.Append(aData, aByteCount, aTotalLength);
}

void QVH_PCCCache::CacheItem::RequestFailed(s32 aCode)
{
	// Cleared first, since the transfer is over and the destructor would otherwise remove a
	// handler for it.
	myRequester = nullptr;
	QC_LOG("Failed to fetch PCC file: \"%s\", error: %d", myAddress.c_str(), aCode);
	PrivFail();
}

void QVH_PCCCache::CacheItem::RequestComplete()
{
	myRequester = nullptr;
	myPendingFlag = false;
	myDownloadingFlag = false;
	if (!myFile.IsOpen())
		return;
	// Only a picture the bounded reader takes is kept.
	QC_DDSLoader reader;
	if (!myFile.CommitPicture(&reader))
	{
		PrivFail();
		return;
	}
	QC_LOG("PCC download completed: %s, %s, %u, %u, %u", myAddress.c_str(), myLocalFileName.c_str(), myContentId, mySequenceNumber,
		unsigned(myContentType));
	// Set before the listeners are told, so that a look-up made from inside ContentReady already
	// finds the picture.
	myInCacheFlag = true;
	// Last: a listener may add records that delete this item.
	myCache.PrivTellContentReady(myContentId, myContentType, myLocalFileName.c_str());
}

// ---------------------------------------------------------------------------
// The cache

QVH_PCCCache::QVH_PCCCache(const char* aRootPath)
	: myRootPath(aRootPath ? aRootPath : "")
{
	QVH_LOG_ENTRY();
	if (myRootPath.size() > ROOT_PATH_LENGTH)
		myRootPath.resize(ROOT_PATH_LENGTH);
	myItems.reserve(128);
	// Counting from now puts the first queue step a full interval after creation.
	myLastUpdateTime = QVH_Clock::Get().GetMilliseconds();
	myRequester = QN_NetRequester::Create();
	if (!myRequester)
		myDisabledFlag = true;
}

QVH_PCCCache::~QVH_PCCCache()
{
	QVH_LOG_ENTRY();
	PrivRemoveOldFiles();
	// The items go before the requester, because an item cut in mid-download still calls
	// RemoveHandler on it in its destructor.
	myItems.clear();
	if (myRequester)
		QN_NetRequester::Destroy();
}

QVH_PCCCache* QVH_PCCCache::Create(const char* aRootPath)
{
	if (!ourInstance)
		ourInstance = new (std::nothrow) QVH_PCCCache(aRootPath);
	return ourInstance;
}

void QVH_PCCCache::Destroy()
{
	QVH_PCCCache* cache = ourInstance;
	// The pointer is cleared before the deletion, so static calls made while the cache is torn
	// down find no instance.
	ourInstance = nullptr;
	delete cache;
}

void QVH_PCCCache::AddPCC(const QVH_PCCProtocol::PCCInfo& aRecord)
{
	QC_LOG("PCC Adding pcc, %s, %u %u %u", aRecord.myAddress.GetText(), aRecord.myContentId, aRecord.mySequenceNumber,
		unsigned(aRecord.myContentType));
	if (ourInstance && !ourInstance->myDisabledFlag)
		ourInstance->PrivAddPCC(aRecord);
}

// Compares the record with the items of the same id and type. With an item at sequence 5, a record
// at 7 erases it and is added, one at 5 with an address keeps the item and its download, one at 5
// without an address erases it, and one at 3 changes nothing.
void QVH_PCCCache::PrivAddPCC(const QVH_PCCProtocol::PCCInfo& aRecord)
{
	bool knownFlag = false;
	// The index moves on only past items that stay: erasing shifts the next item into slot i, and
	// stepping then would skip it.
	for (size_t i = 0; i < myItems.size();)
	{
		CacheItem& item = *myItems[i];
		if (item.myContentId != aRecord.myContentId || item.myContentType != aRecord.myContentType)
		{
			++i;
			continue;
		}
		const char* how = nullptr;
		if (item.mySequenceNumber < aRecord.mySequenceNumber)
		{
			how = "PCC Purging old item: %s %s %u %u %u";
		}
		else if (item.mySequenceNumber == aRecord.mySequenceNumber)
		{
			if (!aRecord.myAddress.IsEmpty())
			{
				knownFlag = true;
				++i;
				continue;
			}
			how = "PCC removing revoked item: %s %s %u %u %u";
		}
		else
		{
			QC_LOG("PCC Got outdated data from DS: %s %s %u %u %u", item.GetAddress(), item.GetLocalFileName(), item.myContentId,
				item.mySequenceNumber, unsigned(item.myContentType));
			return;
		}
		QC_LOG(how, item.GetAddress(), item.GetLocalFileName(), item.myContentId, item.mySequenceNumber, unsigned(item.myContentType));
		myItems.erase(myItems.begin() + s64(i));
	}
	if (knownFlag)
		return;
	std::unique_ptr<CacheItem> item(new (std::nothrow) CacheItem(aRecord, *this));
	if (item)
		myItems.push_back(std::move(item));
}

const char* QVH_PCCCache::FindInEnabledCache(u32 aContentId, u8 aContentType)
{
	const QVH_PCCCache* cache = ourInstance;
	return cache && !cache->IsDisabled() ? cache->PrivGetInCache(aContentId, aContentType) : nullptr;
}

const char* QVH_PCCCache::PrivGetInCache(u32 aContentId, u8 aContentType) const
{
	for (const std::unique_ptr<CacheItem>& item : myItems)
	{
		// Pending, running and broken items do not match, so a caller gets null until the download
		// has been committed.
		if (item->myContentId == aContentId && item->myContentType == aContentType && item->myInCacheFlag)
		{
			QC_LOG("PCC item %s, %s, %u, %u, %u found in cache", item->GetAddress(), item->GetLocalFileName(), item->myContentId,
				item->mySequenceNumber, unsigned(item->myContentType));
			return item->GetLocalFileName();
		}
	}
	return nullptr;
}

bool QVH_PCCCache::AddContentReadyListener(QVH_IPCCContentReadyListener* aListener)
{
	if (!ourInstance || ourInstance->myDisabledFlag || !aListener)
		return false;
	ourInstance->myContentReadyListeners.Add(aListener);
	return true;
}

void QVH_PCCCache::RemoveContentReadyListener(QVH_IPCCContentReadyListener* aListener)
{
	if (ourInstance)
		ourInstance->myContentReadyListeners.Remove(aListener);
}

void QVH_PCCCache::PrivTellContentReady(u32 aContentId, u8 aContentType, const char* aLocalFileName)
{
	// The name is copied: a listener may delete the item that holds it.
	const std::string name = aLocalFileName;
	myContentReadyListeners.ForEach(
		[&](QVH_IPCCContentReadyListener& aListener) { aListener.ContentReady(aContentId, aContentType, name.c_str()); });
}

void QVH_PCCCache::Update()
{
	QVH_PCCCache* cache = ourInstance;
	if (!cache || cache->myDisabledFlag)
		return;
	(void)QN_NetRequester::Update(cache->myRequester);
	// A finished transfer reaches the listeners from inside the requester's update, and one of
	// them may destroy the cache; the saved pointer is used further only while it is still the
	// instance.
	if (ourInstance != cache)
		return;
	const u32 now = QVH_Clock::Get().GetMilliseconds();
	// The unsigned difference stays right when the millisecond counter wraps: from 4294967200 to
	// 300 it is 396, still too early, and at 404 it reaches 500.
	if (now - cache->myLastUpdateTime < cache->myUpdateInterval)
		return;
	cache->myLastUpdateTime = now;
	cache->PrivRemoveBrokenDownloads();
	cache->PrivStartNextDownload();
}

void QVH_PCCCache::PrivRemoveBrokenDownloads()
{
	for (size_t i = 0; i < myItems.size();)
	{
		CacheItem& item = *myItems[i];
		if (!item.myBrokenFlag)
		{
			++i;
			continue;
		}
		QC_LOG("PCC removing broken download: %s, %s, %u, %u, %u", item.GetAddress(), item.GetLocalFileName(), item.myContentId,
			item.mySequenceNumber, unsigned(item.myContentType));
		myItems.erase(myItems.begin() + s64(i));
	}
}

void QVH_PCCCache::PrivStartNextDownload()
{
	// myPendingFlag stays set while an item downloads, so without this first pass the second loop
	// would start the running item again.
	for (const std::unique_ptr<CacheItem>& item : myItems)
	{
		if (item->myDownloadingFlag)
			return;
	}
	for (const std::unique_ptr<CacheItem>& item : myItems)
	{
		if (item->myPendingFlag)
		{
			// Items start in the order they were added. When a start fails at once, the next
			// pending item still waits for the following queue step.
			item->StartDownload();
			return;
		}
	}
}

// Age counts from the file's last modification, not its last showing, so a picture in daily use
// also goes once it is more than 604800 seconds old and is then downloaded again when next
// announced. A missing folder means there is nothing to delete.
void QVH_PCCCache::PrivRemoveOldFiles()
{
	const std::string folder = PccFolderOf(myRootPath);
	DIR* listing = opendir(folder.c_str());
	if (!listing)
		return;
	const s64 now = QVH_Clock::Get().GetSeconds();
	while (const dirent* entry = readdir(listing))
	{
		const std::string path = folder + "/" + entry->d_name;
		struct stat info;
		if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
			continue;
		// Pictures, and the partial files a session cut off left behind.
		const char* extension = QF_File::GetExtension(entry->d_name);
		// Three characters are compared, so longer extensions that begin with "dds" match too;
		// SUFFIX + 1 leaves out the dot.
		const bool pictureFlag = extension && std::strncmp(extension, "dds", 3) == 0;
		const bool partFlag = extension && std::strcmp(extension, QVH_PartialFile::SUFFIX + 1) == 0;
		if (!pictureFlag && !partFlag)
			continue;
		if (now - s64(info.st_mtime) > KEEP_SECONDS)
		{
			QC_LOG("deleting old PCC file");
			(void)unlink(path.c_str());
		}
	}
	closedir(listing);
}
